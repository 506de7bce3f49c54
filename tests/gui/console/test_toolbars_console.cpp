// The tool-box GUI's toolbars as a user meets them in the console host: StartTb lays the six bars
// into host toolbars, Reset puts them back in their places, tb hides them, the drawing-aids buttons
// change the host's variables, the bar's layout lives in the registry, its menu greys what does
// not apply.
#include <gtest/gtest.h>

#include <cstdlib>
#include <sstream>
#include <string>
#include <vector>

#include "host.h"
#include "mfc/host_toolbars.h"
#include "mfc/toolbar_defs.h"
#include "test_support.h"

namespace {

const char kProfile[] = "HKEY_CURRENT_USER\\Software\\VELMOR SYSTEMS Inc.\\Tolvex\\2019\\TvxStd";

// Each test keeps its own registry across its runs.
std::string RegistryDb() {
  return tvxtest::SandboxDir() + "/" + ::testing::UnitTest::GetInstance()->current_test_info()->name() + ".db";
}

struct ConsoleRun {
  int status = -1;
  std::string out;
};

// One tvxcad run with the tool-box GUI; the registry is kept between the runs of a test.
ConsoleRun Tvxcad(const std::string& name, const std::string& script, const std::string& extraReg = "") {
  std::string dir = tvxtest::SandboxDir();
  std::string reg = std::string("REGEDIT4\n\n[") + kProfile + "\\cfg]\n\"TvxGUIMode\"=\"0\"\n" + extraReg;
  tvxtest::WriteFile(dir + "/" + name + ".reg", reg);
  std::string scr = tvxtest::WriteFile(dir + "/" + name + ".scr", script);
  std::string out = dir + "/" + name + ".out";
  std::string cmd = "'" + tvxtest::BinDir() + "/tvxcad' --registry '" + RegistryDb() + "' --reg-import '" + dir +
                    "/" + name + ".reg' --script '" + scr + "' > '" + out + "' 2>&1 < /dev/null";
  ConsoleRun r;
  r.status = std::system(cmd.c_str());
  r.out = tvxtest::ReadFile(out);
  return r;
}

bool Has(const std::string& text, const std::string& part) {
  return text.find(part) != std::string::npos;
}

// The lines of one `>> inspect` report that follow the marker line (the first report after it).
std::vector<std::string> Report(const std::string& out, const std::string& after, const std::string& window) {
  std::vector<std::string> lines;
  size_t at = out.find(after);
  if (at == std::string::npos) return lines;
  std::istringstream in(out.substr(at));
  std::string line;
  bool started = false;
  while (std::getline(in, line)) {
    bool inspect = line.rfind("[UI] inspect: ", 0) == 0;
    if (!started && inspect && Has(line, "\"" + window + "\"")) started = true;
    if (started && !inspect) break;
    if (started) lines.push_back(line.substr(14));
  }
  return lines;
}

std::string Joined(const std::vector<std::string>& lines) {
  std::string s;
  for (const std::string& l : lines) s += l + "\n";
  return s;
}

// The values the echo of `(getvar "NAME")` was followed by, in order.
std::vector<std::string> Values(const std::string& out, const std::string& var) {
  std::vector<std::string> values;
  std::string echo = "(getvar \"" + var + "\")\n";
  for (size_t at = out.find(echo); at != std::string::npos; at = out.find(echo, at + 1)) {
    size_t start = at + echo.size();
    values.push_back(out.substr(start, out.find('\n', start) - start));
  }
  return values;
}

const char* const kBars[] = {"作図補助", "表示モード", "画面操作", "図形選択", "尺度", "線種"};

// A DWORD of the sandbox registry that tvxcad used, or -1.
long long RegDword(const std::wstring& key, const wchar_t* name) {
  tvx_registry_open(RegistryDb().c_str());
  HKEY k = nullptr;
  if (RegOpenKeyExW(HKEY_CURRENT_USER, key.c_str(), 0, KEY_READ, &k) != ERROR_SUCCESS) return -1;
  DWORD v = 0, type = 0, size = 4;
  LONG r = RegQueryValueExW(k, name, nullptr, &type, reinterpret_cast<BYTE*>(&v), &size);
  RegCloseKey(k);
  return r == ERROR_SUCCESS && type == REG_DWORD ? static_cast<long long>(static_cast<LONG>(v)) : -1;
}

const std::wstring kProfileKey = L"Software\\VELMOR SYSTEMS Inc.\\Tolvex\\2019\\TvxStd";

}  // namespace

TEST(ToolbarsConsole, StartTbLaysTheSixBarsIntoHostToolbarsAndFillsTheHostedOnes) {
  std::string script = "TVX_StartTb\n";
  for (const char* bar : kBars) script += std::string(">> inspect ") + bar + "\n";
  ConsoleRun r = Tvxcad("starttb", script);
  ASSERT_EQ(r.status, 0) << r.out;
  for (const char* bar : kBars) {
    std::string report = Joined(Report(r.out, "TVX_StartTb", bar));
    EXPECT_TRUE(Has(report, std::string("host toolbar \"") + bar + "\" group TX_TB visible")) << bar << "\n" << r.out;
  }
  // Overlay bars lie in their host toolbar's window; hosted bars have the host's buttons and macros.
  EXPECT_TRUE(Has(Joined(Report(r.out, "TVX_StartTb", "作図補助")), "ToolbarWindow32 \"作図補助\" id 5557 visible"));
  EXPECT_TRUE(Has(Joined(Report(r.out, "TVX_StartTb", "尺度")), "ToolbarWindow32 \"尺度\" id 5561 visible"));
  std::string view = Joined(Report(r.out, "TVX_StartTb", "画面操作"));
  EXPECT_TRUE(Has(view, "item 3 \"図面範囲ｽﾞｰﾑ\" macro \"'tvx_TB3Job\\n\"")) << view;
  EXPECT_TRUE(Has(view, "item 7 \"再作図\" macro \"^C^C_.REGEN\\n\"")) << view;
  EXPECT_FALSE(Has(view, "item 11")) << view;
  std::string selection = Joined(Report(r.out, "TVX_StartTb", "図形選択"));
  EXPECT_TRUE(Has(selection, "item 0 \"窓選択\" macro \"_Window\\n\"")) << selection;
  EXPECT_TRUE(Has(selection, "item 10 \"ｵﾌﾞｼﾞｪｸﾄ選択ﾌｨﾙﾀ\" macro \"'FILTER\\n\"")) << selection;
}

TEST(ToolbarsConsole, ResetAnsweredNoChangesNothingAndYesPutsEveryBarInItsPlace) {
  std::string script =
      "TVX_StartTb\n-TOOLBAR 尺度 L\n\n-TOOLBAR 画面操作 T\n\nTVX_Reset\n>> msgbox no\n>> inspect 尺度\n"
      ">> inspect 画面操作\nTVX_Reset\n>> msgbox yes\n";
  for (const char* bar : kBars) script += std::string(">> inspect ") + bar + "\n";
  ConsoleRun r = Tvxcad("reset", script);
  ASSERT_EQ(r.status, 0) << r.out;
  EXPECT_TRUE(Has(r.out, "[UI] message box \"全ボタンの初期化\": vuvevirﾒﾆｭｰ、各 ﾂｰﾙﾊﾞｰ の ﾎﾞﾀﾝ を初期化します。"))
      << r.out;
  EXPECT_TRUE(Has(Joined(Report(r.out, "-> No", "尺度")), "dock left")) << r.out;
  EXPECT_TRUE(Has(Joined(Report(r.out, "-> No", "画面操作")), "dock top")) << r.out;
  const struct {
    const char* bar;
    const char* dock;
  } kPlaces[] = {{"作図補助", "dock bottom"}, {"表示モード", "dock top"}, {"画面操作", "dock right"},
                 {"図形選択", "dock right"},  {"尺度", "dock top"},       {"線種", "dock top"}};
  for (const auto& p : kPlaces)
    EXPECT_TRUE(Has(Joined(Report(r.out, "-> Yes", p.bar)), p.dock)) << p.bar << "\n" << r.out;
}

// A reset docks the tool box left with four columns, whatever it had: they are what the next save
// writes.
TEST(ToolbarsConsole, ResetGivesTheToolBoxFourColumns) {
  const std::string seven = std::string("[") + kProfile + "\\TvxGUI]\n\"Columns\"=dword:00000007\n";
  ConsoleRun r = Tvxcad("columns-kept", "TVX_StartTb\n", seven);
  ASSERT_EQ(r.status, 0) << r.out;
  EXPECT_EQ(RegDword(kProfileKey + L"\\TvxGUI", L"Columns"), 7) << r.out;
  r = Tvxcad("columns-reset", "TVX_StartTb\nTVX_Reset\n>> msgbox yes\n", seven);
  ASSERT_EQ(r.status, 0) << r.out;
  EXPECT_EQ(RegDword(kProfileKey + L"\\TvxGUI", L"Columns"), 4) << r.out;
  EXPECT_EQ(RegDword(kProfileKey + L"\\TvxGUI", L"NowDocking"), 1) << r.out;
}

TEST(ToolbarsConsole, TbWithEveryBoxClearedHidesTheBarsAndTheToolBox) {
  std::string script = "TVX_StartTb\nTVX_tb\n";
  for (int id = 1006; id <= 1012; ++id) script += ">> check " + std::to_string(id) + " 0\n";
  script += ">> ok\n";
  ConsoleRun r = Tvxcad("tb", script);
  ASSERT_EQ(r.status, 0) << r.out;
  // What the host keeps of its toolbars at the end, and the tool box's setting.
  for (const char* bar : kBars) {
    std::wstring key = std::wstring(TVX_TOOLBAR_PROFILE_KEY) + L"\\TX_TB\\" + tvx_from_utf8(bar);
    EXPECT_EQ(RegDword(key, L"Visible"), 0) << bar << "\n" << r.out;
  }
  EXPECT_EQ(RegDword(kProfileKey + L"\\TvxGUI", L"Visible"), 0) << r.out;

  // Cancel changes nothing.
  r = Tvxcad("tb-cancel", "TVX_StartTb\nTVX_tb\n>> check 1011 1\n>> cancel\n");
  ASSERT_EQ(r.status, 0) << r.out;
  EXPECT_EQ(RegDword(std::wstring(TVX_TOOLBAR_PROFILE_KEY) + L"\\TX_TB\\尺度", L"Visible"), 0) << r.out;
}

TEST(ToolbarsConsole, DrawingAidButtonsChangeTheHostVariables) {
  const char* script =
      "TVX_StartTb\n"
      "(setvar \"OSMODE\" 0)\n>> tbpress 作図補助 3902\n(getvar \"OSMODE\")\n>> tbpress 作図補助 3902\n(getvar \"OSMODE\")\n"
      "(setvar \"OSMODE\" 16417)\n>> tbpress 作図補助 3904\n(getvar \"OSMODE\")\n"
      "(setvar \"OSMODE\" 0)\n>> tbpress 作図補助 3901\n(getvar \"OSMODE\")\n"
      "(setvar \"OSMODE\" 33)\n>> tbpress 作図補助 3901\n(getvar \"OSMODE\")\n"
      "(setvar \"GRIDMODE\" 1)\n(setvar \"SNAPMODE\" 0)\n>> tbpress 作図補助 3922\n(getvar \"GRIDMODE\")\n"
      "(getvar \"SNAPMODE\")\n"
      ">> tbpress 作図補助 3926\n(getvar \"DRAGMODE\")\n>> tbpress 作図補助 3926\n(getvar \"DRAGMODE\")\n"
      // The snap lock types the configuration module's transparent command with its answer.
      ">> tbpress 作図補助 3924\n(getvar \"ORTHOMODE\")\n";
  ConsoleRun r = Tvxcad("aids", script);
  ASSERT_EQ(r.status, 0) << r.out;
  EXPECT_EQ(Values(r.out, "OSMODE"), (std::vector<std::string>{"1", "0", "2", "0", "16417"})) << r.out;
  EXPECT_EQ(Values(r.out, "GRIDMODE"), std::vector<std::string>{"1"}) << r.out;
  EXPECT_EQ(Values(r.out, "SNAPMODE"), std::vector<std::string>{"1"}) << r.out;
  EXPECT_EQ(Values(r.out, "DRAGMODE"), (std::vector<std::string>{"0", "2"})) << r.out;
  EXPECT_TRUE(Has(r.out, "'DragMode\nオプションを入力 [オン(ON)/オフ(OFF)/自動(A)] <自動>: of\n")) << r.out;
  EXPECT_TRUE(Has(r.out, "コマンド: 'SnapLockMode\nSNAPLOCKMODE の新しい値 <1>: 1\n")) << r.out;
  EXPECT_EQ(Values(r.out, "ORTHOMODE"), std::vector<std::string>{"0"}) << r.out;
}

TEST(ToolbarsConsole, TheResetOfTheLayoutWritesTheDefaultAndAnInvalidStoredOneIsReplaced) {
  ConsoleRun r = Tvxcad("tb1-reset", "TVX_StartTb\n>> mouse right 作図補助 5,5\n>> menu 32776\n>> msgbox yes\n");
  ASSERT_EQ(r.status, 0) << r.out;
  EXPECT_TRUE(Has(r.out, "「作図補助」のボタン配置を初期状態に戻します。")) << r.out;
  std::wstring tb1 = kProfileKey + L"\\Settings\\User00\\TB1";
  EXPECT_EQ(RegDword(tb1, L"BtnUse"), 29);
  EXPECT_EQ(RegDword(tb1, L"Btn00"), 0);
  EXPECT_EQ(RegDword(tb1, L"Btn13"), -1);
  EXPECT_EQ(RegDword(tb1, L"Btn28"), 25);

  // Stored layouts that are refused: one button only, an image number out of range, more than 100
  // entries. A valid one of three buttons is taken.
  const struct {
    const char* name;
    std::string values;
    size_t entries;
  } kCases[] = {
      {"one-button", "\"BtnUse\"=dword:00000002\n\"Btn00\"=dword:00000001\n\"Btn01\"=dword:ffffffff\n", 29},
      {"out-of-range", "\"BtnUse\"=dword:00000002\n\"Btn00\"=dword:00000001\n\"Btn01\"=dword:0000001a\n", 29},
      {"too-many", "\"BtnUse\"=dword:00000065\n", 29},
      {"valid", "\"BtnUse\"=dword:00000004\n\"Btn00\"=dword:00000001\n\"Btn01\"=dword:ffffffff\n"
                "\"Btn02\"=dword:00000002\n\"Btn03\"=dword:00000013\n", 4},
  };
  for (const auto& c : kCases) {
    std::string reg = std::string("[") + kProfile + "\\Settings]\n\"Current\"=dword:00000000\n[" + kProfile +
                      "\\Settings\\User00\\TB1]\n" + c.values;
    if (std::string(c.name) == "too-many")
      for (int i = 0; i < 101; ++i) {
        char line[48];
        std::snprintf(line, sizeof line, "\"Btn%02d\"=dword:00000001\n", i);
        reg += line;
      }
    r = Tvxcad(std::string("tb1-") + c.name, "TVX_StartTb\n>> inspect 作図補助\n", reg);
    ASSERT_EQ(r.status, 0) << r.out;
    std::vector<std::string> report = Report(r.out, "TVX_StartTb", "作図補助");
    size_t entries = 0;
    bool inControl = false;
    for (const std::string& line : report) {
      if (Has(line, "ToolbarWindow32 \"作図補助\"")) inControl = true;
      if (inControl && (Has(line, "  button ") || Has(line, "  separator"))) ++entries;
    }
    EXPECT_EQ(entries, c.entries) << c.name << "\n" << Joined(report);
  }
}

TEST(ToolbarsConsole, TheBarMenuGreysWhatDoesNotApply) {
  // A hosted bar docks left from its menu, floats once and then cannot float again; an overlay bar
  // docks only along the top or bottom. (The left-docked bar is clicked below the top dock row.)
  ConsoleRun r = Tvxcad("menu",
                        "TVX_StartTb\n>> mouse right 画面操作 5,100\n>> menu 32773\n>> inspect 画面操作\n"
                        ">> mouse right 画面操作 5,100\n>> menu 32770\n>> inspect 画面操作\n"
                        ">> mouse right 画面操作 10,10\n>> menu 32770\n"
                        ">> mouse right 作図補助 5,5\n>> menu 32773\n>> mouse right 作図補助 5,5\n>> menu 32774\n");
  ASSERT_EQ(r.status, 0) << r.out;
  EXPECT_TRUE(Has(Joined(Report(r.out, "TVX_StartTb", "画面操作")), "dock left")) << r.out;
  EXPECT_TRUE(Has(Joined(Report(r.out, "dock left", "画面操作")), "dock floating")) << r.out;
  std::string greyed = r.out.substr(r.out.find("dock floating"));
  EXPECT_TRUE(Has(greyed, "[UI] menu item greyed: 32770\n[UI] menu item greyed: 32773\n[UI] menu item greyed: 32774"))
      << r.out;
  EXPECT_FALSE(Has(r.out.substr(0, r.out.find("dock floating")), "menu item greyed")) << r.out;
}
