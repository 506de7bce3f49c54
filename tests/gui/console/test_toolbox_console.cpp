// The tool box as a user drives it in the console host: TvxGUIMode "0" and a user set imported
// into the registry, buttons pressed, the window inspected and pictured, the registry read after
// the run and the saved drawing read by ezdxf.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "host.h"
#include "test_support.h"

namespace {

const std::string kProfile = "HKEY_CURRENT_USER\\Software\\VELMOR SYSTEMS Inc.\\Tolvex\\2019\\TvxStd";
const std::wstring kProfileW = L"Software\\VELMOR SYSTEMS Inc.\\Tolvex\\2019\\TvxStd";

// A REGEDIT4 text value with line feeds: hex(1), the bytes in the system code page.
std::string Multi(const std::wstring& text) {
  std::string bytes;
  int n = WideCharToMultiByte(CP_ACP, 0, text.c_str(), -1, nullptr, 0, nullptr, nullptr);
  bytes.resize(static_cast<size_t>(n));
  WideCharToMultiByte(CP_ACP, 0, text.c_str(), -1, bytes.data(), n, nullptr, nullptr);
  std::string out = "hex(1):";
  char buf[4];
  for (size_t i = 0; i < bytes.size(); ++i) {
    std::snprintf(buf, sizeof buf, "%02x", static_cast<unsigned char>(bytes[i]));
    out += (i ? "," : "") + std::string(buf);
  }
  return out;
}

// A tab record: its caption, its colour (a colour-table index) and its definitions.
std::string Tab(int tab, const char* caption, int color, const std::vector<std::wstring>& defs) {
  char key[64];
  std::snprintf(key, sizeof key, "\\Settings\\User00\\Tab%02d]\n", tab);
  std::string s = "[" + kProfile + key + "\"Enabled\"=dword:00000001\n\"TabText\"=\"" + caption + "\"\n";
  std::snprintf(key, sizeof key, "\"Color\"=dword:%08x\n", static_cast<unsigned>(color));
  s += key;
  std::snprintf(key, sizeof key, "\"BtnLot\"=dword:%08x\n", static_cast<unsigned>(defs.size()));
  s += key;
  for (size_t i = 0; i < defs.size(); ++i) {
    std::snprintf(key, sizeof key, "\"Btn%02d\"=", static_cast<int>(i));
    s += key + Multi(defs[i]) + "\n";
  }
  return s + "\n";
}

std::string GuiMode0() {
  return "REGEDIT4\n\n[" + kProfile + "\\cfg]\n\"TvxGUIMode\"=\"0\"\n\n";
}

// A user set of three tabs: the buttons under test, a tab of one button, and 5 / separator / 3.
std::string UserSet() {
  std::string s = GuiMode0();
  s += "[" + kProfile + "\\Settings]\n\"Current\"=dword:00000000\n\n";
  s += "[" + kProfile + "\\Settings\\User00]\n\"Name\"=\"mine\"\n\"TabLot\"=dword:00000003\n"
       "\"InitAllTab\"=dword:00000001\n\n";
  s += Tab(0, "Buttons", 10, {L"3\nTB_101.BMP\n設定1\nhelp\nUSERI1 3", L"3\nTB_709.BMP\n設定2\nhelp\n^C^CUSERI2;5;",
               L"3\nTB_101.BMP\n設定3\nhelp--\nUSERI3 7",
               L"3\nTB_101.BMP\n設定4\nhelp\n$M=$(if,$(getvar,tilemode),USERI4 1,USERI4 2)",
               L"3\nTB_709.BMP\n削除\nhelp\n^C^C.ERASE"});
  s += Tab(1, "Short", 50, {L"3\nTB_101.BMP\n線\nhelp\nLINE"});
  std::vector<std::wstring> rows;
  for (int i = 0; i < 5; ++i) rows.push_back(L"3\nTB_101.BMP\nB\nhelp\nLINE");
  rows.push_back(L"3\n_SEP_\n_SEP_\n_SEP_\n_SEP_");
  for (int i = 0; i < 3; ++i) rows.push_back(L"3\nTB_802.BMP\nC\nhelp\nLINE");
  s += Tab(2, "Rows", 90, rows);
  return s;
}

struct ConsoleRun {
  int status = -1;
  std::string out, dxf, dir;
};

ConsoleRun Tvxcad(const std::string& name, const std::string& reg, const std::string& script, bool save = true) {
  ConsoleRun r;
  r.dir = tvxtest::SandboxDir();
  std::string regFile = tvxtest::WriteFile(r.dir + "/" + name + ".reg", reg);
  std::string scr = tvxtest::WriteFile(r.dir + "/" + name + ".scr", script);
  r.dxf = r.dir + "/" + name + ".dxf";
  std::string out = r.dir + "/" + name + ".out";
  std::string cmd = "'" + tvxtest::BinDir() + "/tvxcad' --registry '" + r.dir + "/" + name + ".db' --reg-import '" +
                    regFile + "' --script '" + scr + (save ? "' --save '" + r.dxf : std::string()) + "' > '" + out +
                    "' 2>&1 < /dev/null";
  r.status = std::system(cmd.c_str());
  r.out = tvxtest::ReadFile(out);
  return r;
}

// The registry a run left, opened in this process.
class RunRegistry {
 public:
  RunRegistry(const ConsoleRun& r, const std::string& name) {
    EXPECT_EQ(tvx_registry_open((r.dir + "/" + name + ".db").c_str()), ERROR_SUCCESS);
  }
  static bool Dword(const std::wstring& key, const wchar_t* name, DWORD* out) {
    HKEY h = nullptr;
    if (RegOpenKeyExW(HKEY_CURRENT_USER, (kProfileW + key).c_str(), 0, KEY_READ, &h) != ERROR_SUCCESS) return false;
    DWORD size = sizeof *out, type = 0;
    bool ok = RegQueryValueExW(h, name, nullptr, &type, reinterpret_cast<BYTE*>(out), &size) == ERROR_SUCCESS;
    RegCloseKey(h);
    return ok && type == REG_DWORD;
  }
  static std::wstring Text(const std::wstring& fullKey, const wchar_t* name) {
    HKEY h = nullptr;
    if (RegOpenKeyExW(HKEY_CURRENT_USER, fullKey.c_str(), 0, KEY_READ, &h) != ERROR_SUCCESS) return L"<no key>";
    wchar_t buf[256] = L"";
    DWORD size = sizeof buf;
    LONG rc = RegQueryValueExW(h, name, nullptr, nullptr, reinterpret_cast<BYTE*>(buf), &size);
    RegCloseKey(h);
    return rc == ERROR_SUCCESS ? buf : L"<none>";
  }
};

bool Has(const std::string& text, const std::string& part) {
  return text.find(part) != std::string::npos;
}

TEST(ToolBoxConsole, ButtonsPressedInspectedPicturedAndTheRegistryAfter) {
  // The docked tool box's picture stays for review.
  std::string review = tvxtest::TestBinDir() + "/../review/gui";
  std::filesystem::create_directories(review);
  const std::string picture = review + "/toolbox_docked.png";
  std::filesystem::remove(picture);
  const std::string script =
      ">> snapshot Tolvex2019 " + picture + "\n"
      ">> inspect TvxToolBox3\n"
      ">> tbpress TvxToolBox1 2101\n"
      ">> tbpress TvxToolBox1 2102\n"
      ">> tbpress TvxToolBox1 2103\n"
      ">> tbpress TvxToolBox1 2104\n"
      "LINE 0,0 100,0\n\n"
      ">> click left 50,0\n"
      ">> tbpress TvxToolBox1 2105\n"
      ">> mouse right Tolvex2019 60,700\n"
      ">> menu 32775\n"
      "tvxdbset\n"
      ">> check 1006 1\n"
      ">> ok\n";
  ConsoleRun r = Tvxcad("buttons", UserSet(), script);
  ASSERT_EQ(r.status, 0) << r.out;
  // The panel of 5 buttons, a separator and 3 buttons shows rows of 4, 1 and 3.
  EXPECT_TRUE(Has(r.out, "[UI] inspect:   rows 4 1 3\n")) << r.out;
  EXPECT_TRUE(Has(r.out, "[UI] menu item greyed: 32775")) << r.out;
  std::ifstream png(picture, std::ios::binary);
  char magic[4] = {};
  png.read(magic, 4);
  EXPECT_EQ(std::string(magic + 1, 3), "PNG");

  const char* check = R"(import sys, ezdxf
doc = ezdxf.readfile(sys.argv[1])
print("errors", len(doc.audit().errors))
print("users", " ".join(str(doc.header.get("$USERI%d" % i, 0)) for i in range(1, 5)))
print("lines", len(doc.modelspace().query("LINE")))
)";
  std::string dxf;
  ASSERT_EQ(tvxtest::RunEzdxf("toolbox_buttons", check, r.dxf, dxf), 0) << dxf;
  EXPECT_TRUE(Has(dxf, "errors 0\n")) << dxf;
  // Mode 2, mode 0, "--" in the help (nothing), the DIESEL choice by TILEMODE 1.
  EXPECT_TRUE(Has(dxf, "users 3 5 0 1\n")) << dxf << r.out;
  // The pre-picked line went with ".ERASE".
  EXPECT_TRUE(Has(dxf, "lines 0\n")) << dxf << r.out;

  RunRegistry opened(r, "buttons");
  DWORD v = 0;
  EXPECT_TRUE(RunRegistry::Dword(L"\\Settings\\User00\\Tab01", L"BtnLot", &v));
  EXPECT_EQ(v, 2u);  // the one button and the cancel button that fills a short tab
  EXPECT_TRUE(RunRegistry::Dword(L"\\TvxGUI", L"Columns", &v));
  EXPECT_EQ(v, 4u);
  EXPECT_TRUE(RunRegistry::Dword(L"\\TvxGUI", L"Visible", &v));
  EXPECT_EQ(v, 1u);
  EXPECT_TRUE(RunRegistry::Dword(L"\\TvxGUI", L"Bold", &v));
  EXPECT_EQ(v, 1u);
  EXPECT_FALSE(RunRegistry::Dword(L"\\TvxGUI", L"RbtnMode", &v));
}

TEST(ToolBoxConsole, AFirstStartWithoutASetWritesSetZeroAndColumnsAreLimited) {
  std::string reg = GuiMode0() + "[" + kProfile + "\\TvxGUI]\n\"Columns\"=dword:00000019\n\n";
  ConsoleRun r = Tvxcad("first", reg, ">> inspect Tolvex2019\n");
  ASSERT_EQ(r.status, 0) << r.out;
  EXPECT_TRUE(Has(r.out, "[UI] inspect: AfxControlBar \"Tolvex2019\" id 6101 visible")) << r.out;
  RunRegistry opened(r, "first");
  DWORD v = 99;
  EXPECT_TRUE(RunRegistry::Dword(L"\\Settings", L"Current", &v));
  EXPECT_EQ(v, 0u);
  EXPECT_EQ(RunRegistry::Text(kProfileW + L"\\Settings\\User00", L"Name"), L"初期設定01");
  EXPECT_TRUE(RunRegistry::Dword(L"\\Settings\\User00", L"TabLot", &v));
  EXPECT_EQ(v, 8u);
  EXPECT_TRUE(RunRegistry::Dword(L"\\Settings\\User00", L"InitAllTab", &v));
  EXPECT_EQ(v, 1u);
  // The saved columns are limited to 10.
  EXPECT_TRUE(RunRegistry::Dword(L"\\TvxGUI", L"Columns", &v));
  EXPECT_EQ(v, 10u);
}

// Closing the last drawing is the save the mask suppresses; the tool box is hidden then, so leaving
// the program saves nothing either.
TEST(ToolBoxConsole, ANonZeroRegMaskBecomesZeroAndNothingElseIsSaved) {
  std::string reg = UserSet() +
                    "[HKEY_CURRENT_USER\\Software\\VB and VBA Program Settings\\Dornel2019\\Settings]\n"
                    "\"RegMask\"=\"1\"\n\n[" + kProfile + "\\TvxGUI]\n\"Columns\"=dword:00000019\n\n";
  ConsoleRun r = Tvxcad("regmask", reg, "CLOSE\n", false);
  ASSERT_EQ(r.status, 0) << r.out;
  RunRegistry opened(r, "regmask");
  EXPECT_EQ(RunRegistry::Text(L"Software\\VB and VBA Program Settings\\Dornel2019\\Settings", L"RegMask"), L"0");
  DWORD v = 0;
  EXPECT_TRUE(RunRegistry::Dword(L"\\TvxGUI", L"Columns", &v));
  EXPECT_EQ(v, 25u);  // as imported: not saved
  EXPECT_FALSE(RunRegistry::Dword(L"\\TvxGUI", L"Visible", &v));
}

}  // namespace
