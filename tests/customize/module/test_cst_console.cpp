// The customisation module in the console host with the tool-box GUI (TvxGUIMode "0"): the first
// start's default tabs, and the tab dialog reached through the tool box's menu item "タブの編集"
// (a right click on the tool box, then menu item 32781). The registry is read after the run ends,
// when the tool box has written back what it reloaded; the saved drawing is read by ezdxf.
#include <gtest/gtest.h>

#include <cstdlib>
#include <string>
#include <vector>

#include "host.h"
#include "test_support.h"

namespace {

// The same profile key in two forms. This one starts with the hive name because it is pasted into
// the section headers of a .reg file, while kProfileW omits it because RegOpenKeyExW takes the
// hive as a separate handle. Both must name the same key, or the tests would seed one place and
// read another.
const std::string kProfile = "HKEY_CURRENT_USER\\Software\\VELMOR SYSTEMS Inc.\\Tolvex\\2019\\TvxStd";
const std::wstring kProfileW = L"Software\\VELMOR SYSTEMS Inc.\\Tolvex\\2019\\TvxStd";
const char kMenu[] = ">> mouse right Tolvex2019 60,700\n>> menu 32781\n";

// dxf and db are paths, not contents, and out holds the text of stdout and stderr together. status
// stays -1 until the program has been run.
struct CstRun {
  int status = -1;
  std::string out, dxf, db;
};

// Runs the program once on files named after the test run: the .reg to import, the script, the
// saved drawing, the registry and the output. A test that runs twice therefore needs two names, or
// the second run would start from the first one's registry file. extraReg follows the cfg section,
// so it has to open with a section header of its own.
CstRun Tvxcad(const std::string& name, const std::string& script, const std::string& extraReg = "") {
  CstRun r;
  std::string dir = tvxtest::SandboxDir();
  std::string reg = tvxtest::WriteFile(dir + "/" + name + ".reg",
                                       "REGEDIT4\n\n[" + kProfile + "\\cfg]\n\"TvxGUIMode\"=\"0\"\n\n" + extraReg);
  std::string scr = tvxtest::WriteFile(dir + "/" + name + ".scr", "TVX_StartTb\n" + script);
  r.dxf = dir + "/" + name + ".dxf";
  r.db = dir + "/" + name + ".db";
  std::string out = dir + "/" + name + ".out";
  // The output is redirected before 2>&1, so error text lands in the same file. Input from
  // /dev/null means a script that runs out of lines meets end of file rather than waiting on the
  // terminal.
  std::string cmd = "'" + tvxtest::BinDir() + "/tvxcad' --registry '" + r.db + "' --reg-import '" + reg +
                    "' --script '" + scr + "' --save '" + r.dxf + "' > '" + out + "' 2>&1 < /dev/null";
  // std::system returns the wait status on Linux, not the plain exit code. The tests therefore
  // compare it just with 0, which means a normal exit with code 0.
  r.status = std::system(cmd.c_str());
  r.out = tvxtest::ReadFile(out);
  return r;
}

// The registry a run left, open in this process while the object lives.
class Left {
 public:
  // EXPECT is used because ASSERT contains a return statement that a constructor cannot hold. The
  // readers below are static and take no registry argument, so they depend on a Left being alive.
  // Tests with two runs put the first Left in a block of its own, so that it closes before the
  // next one opens.
  explicit Left(const CstRun& r) { EXPECT_EQ(tvx_registry_open(r.db.c_str()), ERROR_SUCCESS); }
  ~Left() { tvx_registry_close(); }
  // Gives -1 for a missing key, a missing value and a value that is not a REG_DWORD alike. A test
  // can thus expect -1 to show that a value is absent.
  static long Dword(const std::wstring& sub, const wchar_t* name) {
    HKEY h = nullptr;
    if (RegOpenKeyExW(HKEY_CURRENT_USER, (kProfileW + sub).c_str(), 0, KEY_READ, &h) != ERROR_SUCCESS) return -1;
    DWORD v = 0, size = sizeof v, type = 0;
    bool ok = RegQueryValueExW(h, name, nullptr, &type, reinterpret_cast<BYTE*>(&v), &size) == ERROR_SUCCESS;
    RegCloseKey(h);
    return ok && type == REG_DWORD ? static_cast<long>(v) : -1;
  }
  static std::string Text(const std::wstring& sub, const wchar_t* name) {
    HKEY h = nullptr;
    if (RegOpenKeyExW(HKEY_CURRENT_USER, (kProfileW + sub).c_str(), 0, KEY_READ, &h) != ERROR_SUCCESS) return "<no key>";
    wchar_t buf[512] = L"";
    DWORD size = sizeof buf;
    LONG rc = RegQueryValueExW(h, name, nullptr, nullptr, reinterpret_cast<BYTE*>(buf), &size);
    RegCloseKey(h);
    return rc == ERROR_SUCCESS ? tvx_to_utf8(buf) : "<none>";
  }
  static bool Exists(const std::wstring& sub) {
    HKEY h = nullptr;
    if (RegOpenKeyExW(HKEY_CURRENT_USER, (kProfileW + sub).c_str(), 0, KEY_READ, &h) != ERROR_SUCCESS) return false;
    RegCloseKey(h);
    return true;
  }
  // Builds the path below the profile for a tab of set 00, for example 9 gives
  // \Settings\User00\Tab09. Tests that look at other sets spell the path out.
  static std::wstring Tab(int t) {
    wchar_t k[64];
    swprintf(k, 64, L"\\Settings\\User00\\Tab%02d", t);
    return k;
  }
  static std::string Caption(int t) { return Text(Tab(t), L"TabText"); }
};

bool Has(const std::string& text, const std::string& part) {
  return text.find(part) != std::string::npos;
}

// Loads the saved drawing with ezdxf and expects its audit to list no errors. The ASSERT leaves
// only this helper, so the calling test goes on to its registry checks even when the script fails.
void ExpectDrawingAudits(const CstRun& r, const std::string& name) {
  std::string out;
  ASSERT_EQ(tvxtest::RunEzdxf(name, "import sys, ezdxf\nprint('errors', len(ezdxf.readfile(sys.argv[1]).audit().errors))\n",
                              r.dxf, out),
            0)
      << out;
  EXPECT_TRUE(Has(out, "errors 0\n")) << out;
}

// The index is the default tab number. Captions are compared byte for byte, so the half-width dots
// and kana have to stay as they are.
const char* const kCaptions[8] = {"下書･上書", "作成", "編集", "文字･情報", "寸法", "便利･実用", "ファイル", "設定"};

// Starts with no Settings key at all, so every value read here was stored by the run itself. The
// two messages looked for in the output would mean that the module or its images had not been
// found.
TEST(CstConsole, AFreshProfileGetsTheCatalogueTabs) {
  CstRun r = Tvxcad("fresh", ">> inspect TvxToolBox1\nLINE 0,0 10,0\n\n");
  ASSERT_EQ(r.status, 0) << r.out;
  EXPECT_FALSE(Has(r.out, "DLL が初期化されていません.")) << r.out;
  EXPECT_FALSE(Has(r.out, "AutoCAD のﾘｿｰｽが見つかりません.")) << r.out;
  ExpectDrawingAudits(r, "fresh");
  Left left(r);
  // 3501 is 0xdad, the same number the seeded registries of the later tests give as Version.
  EXPECT_EQ(Left::Dword(L"\\Settings", L"Version"), 3501);
  // Tab 6 has 19 buttons, the size of its catalogue list without the drawing-management entries;
  // with them the list would have 25.
  const long counts[8] = {18, 26, 30, 19, 26, 6, 19, 9};
  const long colors[8] = {10, 40, 70, 100, 130, 210, 160, 190};
  for (int t = 0; t < 8; ++t) {
    EXPECT_EQ(Left::Caption(t), kCaptions[t]);
    EXPECT_EQ(Left::Dword(Left::Tab(t), L"BtnLot"), counts[t]) << t;
    EXPECT_EQ(Left::Dword(Left::Tab(t), L"Color"), colors[t]) << t;
  }
  // A button is stored as one text of five lines: a kind, the bitmap, the caption, the description
  // and the macro. A separator has the same shape, with _SEP_ in the last four lines.
  EXPECT_EQ(Left::Text(Left::Tab(1), L"Btn15"), "3\n_SEP_\n_SEP_\n_SEP_\n_SEP_");
  EXPECT_EQ(Left::Text(Left::Tab(6), L"Btn02"), "3\nTB_603.BMP\n名前を付けて保存\n名前を付けて保存を実行します\n^C^CTVX_SAVE");
  EXPECT_EQ(Left::Dword(L"\\Settings\\User00", L"TabLot"), 8);
}

// Row 1 is moved up with 5024, which swaps rows 0 and 1. Row 3 is still 文字･情報 after that, and 5022
// removes it.
TEST(CstConsole, TabDialogMovesRemovesAndKeepsTheButtons) {
  CstRun r = Tvxcad("move", std::string(kMenu) + ">> select 5010 1\n>> press 5024\n>> select 5010 3\n>> press 5022\n>> ok\n");
  ASSERT_EQ(r.status, 0) << r.out;
  ExpectDrawingAudits(r, "move");
  Left left(r);
  // 作成 moved above 下書･上書 with its buttons; 文字･情報 removed, the rest renumbered.
  EXPECT_EQ(Left::Dword(L"\\Settings\\User00", L"TabLot"), 7);
  const char* expected[7] = {"作成", "下書･上書", "編集", "寸法", "便利･実用", "ファイル", "設定"};
  for (int t = 0; t < 7; ++t) EXPECT_EQ(Left::Caption(t), expected[t]) << t;
  // The tabs after the removed one move down by one number, so the old last key has to be deleted
  // as well as the count lowered.
  EXPECT_FALSE(Left::Exists(Left::Tab(7)));
  // 26 buttons and colour 40 belonged to tab 1 in a fresh profile. Finding them under tab 0 shows
  // that the move carries the tab's values along, not just its caption.
  EXPECT_EQ(Left::Dword(Left::Tab(0), L"BtnLot"), 26);
  EXPECT_EQ(Left::Text(Left::Tab(0), L"Btn00"), "3\nTB_201.BMP\nポリライン\nポリラインを実行します\n^C^CTVX_PLINE");
  EXPECT_EQ(Left::Dword(Left::Tab(1), L"BtnLot"), 18);
  EXPECT_EQ(Left::Dword(Left::Tab(0), L"Color"), 40);
}

TEST(CstConsole, EveryRowRemovedLeavesTheRegistryAsItWas) {
  std::string script = kMenu;
  // Row 0 is removed eight times because the rows below move up after each removal. OK then brings
  // the message that no tab is left, which the last script line answers.
  for (int i = 0; i < 8; ++i) script += ">> select 5010 0\n>> press 5022\n";
  script += ">> ok\n>> msgbox ok\n";
  CstRun r = Tvxcad("none", script);
  ASSERT_EQ(r.status, 0) << r.out;
  // The doubled backslash is intended: the output shows the message's line break as the two
  // characters \n.
  EXPECT_TRUE(Has(r.out, "有効なﾀﾌﾞがありません.\\n(※変更はｷｬﾝｾﾙされます)")) << r.out;
  Left left(r);
  EXPECT_EQ(Left::Dword(L"\\Settings\\User00", L"TabLot"), 8);
  for (int t = 0; t < 8; ++t) EXPECT_EQ(Left::Caption(t), kCaptions[t]);
}

// The seeded set claims two tabs but has the keys Tab00 and Tab09, so Tab09 lies outside its
// count. A reset that walked just the counted tabs would leave it behind.
TEST(CstConsole, DefaultResetsTheSetAndAColourComesFromTheColourDialog) {
  // A ninth tab registered earlier; the reset removes it.
  std::string reg = "[" + kProfile + "\\Settings]\n\"Current\"=dword:00000000\n\"Version\"=dword:00000dad\n\n[" +
                    kProfile + "\\Settings\\User00]\n\"TabLot\"=dword:00000002\n\"InitAllTab\"=dword:00000001\n\n[" +
                    kProfile + "\\Settings\\User00\\Tab00]\n\"Enabled\"=dword:00000001\n\"TabText\"=\"mine\"\n"
                    "\"BtnLot\"=dword:00000000\n\n[" +
                    kProfile + "\\Settings\\User00\\Tab09]\n\"Enabled\"=dword:00000001\n\"TabText\"=\"extra\"\n"
                    "\"BtnLot\"=dword:00000000\n\n";
  // The answers stand in the order in which the dialogs ask: yes confirms the reset of 5026, and
  // the colour line answers the dialog that 5021 opens. The row is selected after the reset, so
  // the colour goes to tab 2 of the new default tabs.
  CstRun r = Tvxcad("reset",
                 std::string(kMenu) + ">> press 5026\n>> msgbox yes\n>> select 5010 2\n>> check 5800 1\n>> press 5021\n"
                                      ">> color 5\n>> ok\n",
                 reg);
  ASSERT_EQ(r.status, 0) << r.out;
  ExpectDrawingAudits(r, "reset");
  Left left(r);
  EXPECT_EQ(Left::Dword(L"\\Settings", L"TabMode"), 0);
  EXPECT_EQ(Left::Dword(L"\\Settings\\User00", L"TabLot"), 8);
  // Tab09 is the key that was seeded; the others up to 15 show that the reset creates nothing past
  // the eight defaults.
  for (int t = 8; t < 16; ++t) EXPECT_FALSE(Left::Exists(Left::Tab(t))) << t;
  for (int t = 0; t < 8; ++t) EXPECT_EQ(Left::Caption(t), kCaptions[t]);
  // Colour 5 of AutoCAD's colour dialog: table position 4, blue.
  EXPECT_EQ(Left::Dword(Left::Tab(2), L"PalOuter"), 0xFF0000);
  EXPECT_EQ(Left::Dword(Left::Tab(2), L"Color"), 4);
  EXPECT_EQ(Left::Dword(Left::Tab(2), L"BtnLot"), 30);
}


// Two user sets, 00 "abc" (current, with a tab and a toolbar key) and 02 "zzz".
std::string TwoSets() {
  // Number 01 is left free between the two sets, so a new set can show whether gaps are filled.
  // The caption "mine" and the TB1 key mark set 00, since a rebuilt set would not have that
  // caption.
  return "[" + kProfile + "\\Settings]\n\"Current\"=dword:00000000\n\"Version\"=dword:00000dad\n\n[" + kProfile +
         "\\Settings\\User00]\n\"Name\"=\"abc\"\n\"TabLot\"=dword:00000001\n\"InitAllTab\"=dword:00000001\n\n[" +
         kProfile + "\\Settings\\User00\\Tab00]\n\"Enabled\"=dword:00000001\n\"TabText\"=\"mine\"\n"
         "\"BtnLot\"=dword:00000000\n\n[" + kProfile + "\\Settings\\User00\\TB1]\n\"BtnUse\"=dword:00000000\n\n[" +
         kProfile + "\\Settings\\User02]\n\"Name\"=\"zzz\"\n\"TabLot\"=dword:00000001\n\"InitAllTab\"=dword:00000001\n\n";
}
const char kSets[] = ">> mouse right Tolvex2019 60,700\n>> menu 32784\n";

// B takes the gap at 01 and C takes 03, because 02 is in use. Selecting B before OK makes Current
// 1. Set 00 has a single tab, so the count of 8 in the new sets shows that they get the default
// tabs and are not copies of the current set.
TEST(CstConsole, NewSetsTakeTheFreeNumbersAndTheSelectedOneBecomesCurrent) {
  CstRun r = Tvxcad("newsets",
                 std::string(kSets) + ">> set 5001 B\n>> press 5020\n>> set 5001 C\n>> press 5020\n>> select 5010 B\n>> ok\n",
                 TwoSets());
  ASSERT_EQ(r.status, 0) << r.out;
  ExpectDrawingAudits(r, "newsets");
  Left left(r);
  EXPECT_EQ(Left::Dword(L"\\Settings", L"Current"), 1);
  EXPECT_EQ(Left::Text(L"\\Settings\\User01", L"Name"), "B");
  EXPECT_EQ(Left::Text(L"\\Settings\\User03", L"Name"), "C");
  for (const wchar_t* set : {L"\\Settings\\User01", L"\\Settings\\User03"}) {
    EXPECT_EQ(Left::Dword(set, L"TabLot"), 8);
    EXPECT_EQ(Left::Text(std::wstring(set) + L"\\Tab06", L"TabText"), "ファイル");
  }
  EXPECT_EQ(Left::Text(L"\\Settings\\User00", L"Name"), "abc");
  EXPECT_EQ(Left::Text(L"\\Settings\\User00\\Tab00", L"TabText"), "mine");
}

// The list holds "abc" and "zzz", and "ABC" is refused, so names are compared without regard to
// case. After the current set is deleted, the remaining one keeps its number 02 and Current
// follows it; sets are not renumbered the way tabs are.
TEST(CstConsole, ARenameToAListedNameIsRefusedAndADeletedSetGoesWithItsKeys) {
  CstRun r = Tvxcad("sets",
                 std::string(kSets) + ">> set 5001 ABC\n>> press 5021\n>> msgbox ok\n>> select 5010 abc\n>> press 5022\n"
                                      ">> ok\n",
                 TwoSets());
  ASSERT_EQ(r.status, 0) << r.out;
  EXPECT_TRUE(Has(r.out, "[ABC] は,既に登録されています.")) << r.out;
  Left left(r);
  EXPECT_FALSE(Left::Exists(L"\\Settings\\User00"));
  EXPECT_EQ(Left::Dword(L"\\Settings", L"Current"), 2);
  EXPECT_EQ(Left::Text(L"\\Settings\\User02", L"Name"), "zzz");
}

// OK without any change must not rebuild the set. The caption "mine" and the TB1 key would show it
// if the defaults had been written over them.
TEST(CstConsole, SwitchingToTheCurrentSetKeepsIt) {
  CstRun r = Tvxcad("same", std::string(kSets) + ">> ok\n", TwoSets());
  ASSERT_EQ(r.status, 0) << r.out;
  Left left(r);
  EXPECT_EQ(Left::Dword(L"\\Settings", L"Current"), 0);
  EXPECT_EQ(Left::Text(L"\\Settings\\User00", L"Name"), "abc");
  EXPECT_EQ(Left::Text(L"\\Settings\\User00\\Tab00", L"TabText"), "mine");
  EXPECT_TRUE(Left::Exists(L"\\Settings\\User00\\TB1"));
}

// Without a window to tell (HWND 0) the tool box does not reload, and writes its own copies of the
// tabs it shows back at its end: the stored change shows on a tab beyond the ones it holds.
TEST(CstConsole, CustomQtWithoutAWindowStillStoresTheTabs) {
  // Row 8 is the first one past the eight tabs, so 5020 adds a tab there. It starts enabled and
  // without buttons, and 250 is the default colour of slot 8. The two later commands are covered
  // just by the exit status and the audit.
  CstRun r = Tvxcad("customqt",
                    "TVX_CUSTOMQT\n>> select 5010 8\n>> set 5032 mine\n>> press 5020\n>> ok\nCUSTOMDRAFT\n"
                    "TVX_CUSTOMTAB\n>> cancel\n");
  ASSERT_EQ(r.status, 0) << r.out;
  ExpectDrawingAudits(r, "customqt");
  Left left(r);
  EXPECT_EQ(Left::Dword(L"\\Settings\\User00", L"TabLot"), 9);
  EXPECT_EQ(Left::Caption(8), "mine");
  EXPECT_EQ(Left::Dword(Left::Tab(8), L"Enabled"), 1);
  EXPECT_EQ(Left::Dword(Left::Tab(8), L"BtnLot"), 0);
  EXPECT_EQ(Left::Dword(Left::Tab(8), L"Color"), 250);
  for (int t = 0; t < 8; ++t) EXPECT_EQ(Left::Caption(t), kCaptions[t]);
}

// CUSTOMQT while a GUI runs: the GUI names its window as the Settings value HWND, reloads on the
// notification, and what its panels write back at exit is the edited set: 便利･実用 removed and tab 0
// renamed, in the tool-box GUI and in the tab-bar GUI.
TEST(CstConsole, CustomQtEditsSurviveTheGuiThatIsRunning) {
  // Tvxcad already writes a TvxGUIMode of "0", and the section passed here repeats it further down
  // the .reg file. The "1" of the second case thus relies on the later value replacing the earlier
  // one.
  const struct {
    const char* name;
    const char* mode;
  } guis[] = {{"qtbox", "0"}, {"qttabbar", "1"}};
  for (const auto& gui : guis) {
    SCOPED_TRACE(gui.name);
    // Row 5 is removed first, then row 0 gets a new caption. On a row that holds a tab 5020
    // changes that tab, whereas on the empty row of the previous test it added one.
    CstRun r = Tvxcad(gui.name,
                      "TVX_CUSTOMQT\n>> select 5010 5\n>> press 5022\n>> select 5010 0\n>> set 5032 図面\n"
                      ">> press 5020\n>> ok\n",
                      "[" + kProfile + "\\cfg]\n\"TvxGUIMode\"=\"" + gui.mode + "\"\n\n");
    ASSERT_EQ(r.status, 0) << r.out;
    Left left(r);
    EXPECT_EQ(Left::Dword(L"\\Settings\\User00", L"TabLot"), 7);
    const char* expected[7] = {"図面", "作成", "編集", "文字･情報", "寸法", "ファイル", "設定"};
    for (int t = 0; t < 7; ++t) EXPECT_EQ(Left::Caption(t), expected[t]) << t;
    // ファイル moved from number 6 to 5 and brought its 19 buttons with it.
    EXPECT_EQ(Left::Dword(Left::Tab(5), L"BtnLot"), 19);
    EXPECT_FALSE(Left::Exists(Left::Tab(7)));
    // The window is gone with the GUI.
    EXPECT_EQ(Left::Dword(L"\\Settings", L"HWND"), -1);
  }
}

// ---- the button dialog, the image dialog and the snap toolbar ----

const std::string kA = "3\nTB_101.BMP\nA\nAa\n^C^CA";
// Like kA, each of these differs from the others in all lines but the kind, so a wrong order or a
// mix of two buttons shows up in a comparison.
const std::string kB = "3\nTB_102.BMP\nB\nBb\n^C^CB";
const std::string kC = "3\nTB_103.BMP\nC\nCc\n^C^CC";
const std::string kD = "3\nTB_104.BMP\nD\nDd\n^C^CD";

// A text value for a .reg file: the import reads CP932 bytes, and only hex(1) carries line feeds.
std::string RegText(const std::string& name, const std::string& utf8) {
  // Each byte of the CP932 text becomes two hex digits and a comma, and the closing 00 is the
  // string's terminator. "A", line feed, "B" gives hex(1):41,0a,42,00.
  std::string ansi = tvx_wide_to_ansi(tvx_utf8_to_wide(utf8));
  std::string line = "\"" + name + "\"=hex(1):";
  char byte[8];
  // The bytes must be unsigned: a signed one of 0x80 or more would be widened to a negative int
  // and printed with leading f digits.
  for (unsigned char c : ansi) {
    std::snprintf(byte, sizeof byte, "%02x,", c);
    line += byte;
  }
  return line + "00\n";
}

// A set of eight tabs (none stored) and Tab09 beyond them with these values ("" for a missing one),
// opened by CUSTOMTAB.
std::string TabNine(const std::vector<std::string>& buttons, const std::string& caption = "mine") {
  // Result is 9, the number of the tab that CUSTOMTAB is to open, and HWND is 0, so there is no
  // window to notify.
  std::string reg = "[" + kProfile + "\\Settings]\n\"Current\"=dword:00000000\n\"Version\"=dword:00000dad\n"
                    "\"Result\"=dword:00000009\n\"HWND\"=dword:00000000\n\n[" +
                    kProfile + "\\Settings\\User00]\n\"TabLot\"=dword:00000008\n\"InitAllTab\"=dword:00000001\n\n[" +
                    kProfile + "\\Settings\\User00\\Tab09]\n" + RegText("TabText", caption);
  // An empty string still uses up a number: A, "", B writes Btn00 and Btn02 and a BtnLot of 3,
  // which leaves a gap inside the count.
  int n = 0;
  for (const std::string& b : buttons) {
    char name[16];
    std::snprintf(name, sizeof name, "Btn%02d", n++);
    if (!b.empty()) reg += RegText(name, b);
  }
  // BtnLot comes last but still has to fall in the Tab09 section, so nothing may open another
  // section before it. The count is written in hex, as the dword form of a .reg file requires.
  char lot[64];
  std::snprintf(lot, sizeof lot, "\"BtnLot\"=dword:%08x\n\n", n);
  return reg + lot;
}

std::vector<std::string> NineButtons() {
  std::vector<std::string> out;
  long lot = Left::Dword(Left::Tab(9), L"BtnLot");
  for (long i = 0; i < lot; ++i) {
    wchar_t name[16];
    swprintf(name, 16, L"Btn%02ld", i);
    out.push_back(Left::Text(Left::Tab(9), name));
  }
  return out;
}

const std::string kSep = "3\n_SEP_\n_SEP_\n_SEP_\n_SEP_";

// The separator goes in before the selected row 0 and pushes the others down. In the second run
// 5022 is pressed twice with one selection, because row 0 stays selected: A goes, then B. C and D
// are written to Btn00 and Btn01, while Btn02 and Btn03 keep their old C and D.
TEST(CstConsole, ButtonDialogInsertsASeparatorAndDeletesRowsOfATabBeyondTheSet) {
  CstRun r = Tvxcad("btnsep", "CUSTOMTAB\n>> select 5010 0\n>> press 5023\n>> ok\n", TabNine({kA, kB, kC}));
  ASSERT_EQ(r.status, 0) << r.out;
  ExpectDrawingAudits(r, "btnsep");
  {
    Left left(r);
    EXPECT_EQ(NineButtons(), (std::vector<std::string>{kSep, kA, kB, kC}));
  }
  // Two rows deleted: the new count, the values above it stay stored.
  CstRun d = Tvxcad("btndel", "CUSTOMTAB\n>> select 5010 0\n>> press 5022\n>> press 5022\n>> ok\n",
                    TabNine({kA, kB, kC, kD}));
  ASSERT_EQ(d.status, 0) << d.out;
  Left left(d);
  EXPECT_EQ(NineButtons(), (std::vector<std::string>{kC, kD}));
  EXPECT_EQ(Left::Text(Left::Tab(9), L"Btn02"), kC);
  EXPECT_EQ(Left::Text(Left::Tab(9), L"Btn03"), kD);
}

// With 5028 the list is emptied, OK is refused, and cancelling leaves the stored buttons
// untouched. In the second run the defaults of 5027 are found through the caption: tab 9 has no
// defaults of its own, yet as 編集 it gets the 30 buttons of tab 2.
TEST(CstConsole, ButtonDialogRefusesAnEmptyTabAndRestoresTheDefaults) {
  CstRun r = Tvxcad("btnall", "CUSTOMTAB\n>> press 5028\n>> msgbox yes\n>> ok\n>> msgbox ok\n>> cancel\n",
                    TabNine({kA, kB}));
  ASSERT_EQ(r.status, 0) << r.out;
  EXPECT_TRUE(Has(r.out, "ﾎﾞﾀﾝを2個以上登録してください.")) << r.out;
  {
    Left left(r);
    EXPECT_EQ(NineButtons(), (std::vector<std::string>{kA, kB}));
  }
  CstRun d = Tvxcad("btndef", "CUSTOMTAB\n>> press 5027\n>> msgbox yes\n>> ok\n", TabNine({kA, kB}, "編集"));
  ASSERT_EQ(d.status, 0) << d.out;
  Left left(d);
  std::vector<std::string> buttons = NineButtons();
  // ASSERT, because the next line reads the first element.
  ASSERT_EQ(buttons.size(), 30u);
  EXPECT_EQ(buttons[0], "3\nTB_301.BMP\n切取コピー\n切取コピーを実行します\n^C^CTVX_DETAIL");
}

TEST(CstConsole, ButtonDialogLoadsATabWithoutItsDrawingManagementButtons) {
  const std::string kDornel = "3\nTB_618.BMP\nDornelで開く\nDornelで開きます\n^C^CDRNOPEN";
    // Of the six entries two survive. The separator goes along with the drawing-management button
    // after it, and the missing value and the definition cut off after its second line are
    // dropped.
    CstRun r = Tvxcad("btndrn", "CUSTOMTAB\n>> ok\n", TabNine({kA, kB, kSep, kDornel, "", "3\nTB"}));
  ASSERT_EQ(r.status, 0) << r.out;
  Left left(r);
  EXPECT_EQ(NineButtons(), (std::vector<std::string>{kA, kB}));
}

// The tool box's "ボタンの編集" on a shown tab: the tool box reloads the tab, so its copy written
// back at the end is the edited one.
TEST(CstConsole, ButtonDialogThroughTheToolBoxSurvivesTheRun) {
  // Tab 0 goes from 18 to 19 buttons, and the former first button is now Btn01.
  CstRun r = Tvxcad("btnbox", ">> mouse right Frame_ToolBox1 5,5\n>> menu 32775\n>> select 5010 0\n>> press 5023\n>> ok\n");
  ASSERT_EQ(r.status, 0) << r.out;
  ExpectDrawingAudits(r, "btnbox");
  Left left(r);
  EXPECT_EQ(Left::Dword(Left::Tab(0), L"BtnLot"), 19);
  EXPECT_EQ(Left::Text(Left::Tab(0), L"Btn00"), kSep);
  EXPECT_EQ(Left::Text(Left::Tab(0), L"Btn01"), "3\nTB_101.BMP\n相対角度線\n相対角度線を実行します\n^C^CTVX_LINELA");
}

// Chooses the image source and then the tab within it. One image is selected there without a
// further line, which is why the tests below get a bitmap without selecting one.
const char kUserImages[] = ">> select 5032 Tolvex\n>> select 5034 \"Tab09 : ﾕｰｻﾞｰ設定\"\n";

// Row 2 is the place after the two existing buttons, so the new one is appended. 5021 in the image
// dialog takes the whole button with its texts and macro. OK takes the image alone, so the second
// run fills in the fields itself and adds the button with the 5021 of the button dialog.
TEST(CstConsole, ImageDialogAddsAButtonOrTakesTheImageOnly) {
  CstRun r = Tvxcad("imgadd", std::string("CUSTOMTAB\n>> select 5010 2\n>> press 5020\n") + kUserImages +
                                  ">> press 5021\n>> ok\n",
                    TabNine({kA, kB}));
  ASSERT_EQ(r.status, 0) << r.out;
  ExpectDrawingAudits(r, "imgadd");
  {
    Left left(r);
    EXPECT_EQ(NineButtons(), (std::vector<std::string>{kA, kB,
                                                       "3\nTB_802.BMP\n下書ﾓｰﾄﾞ\n下書モードの切り替え\n'TVXCHGDRAFTM"}));
  }
  CstRun o = Tvxcad("imgonly", std::string("CUSTOMTAB\n>> select 5010 2\n>> press 5020\n") + kUserImages +
                                   ">> ok\n>> set 5001 Tip\n>> set 5002 Desc\n>> set 5003 ^C^CLINE\n>> press 5021\n>> ok\n",
                    TabNine({kA, kB}));
  ASSERT_EQ(o.status, 0) << o.out;
  Left left(o);
  EXPECT_EQ(NineButtons(),
            (std::vector<std::string>{kA, kB, "3\nTB_802.BMP\nTip\nDesc\n^C^CLINE"}));
}

// The first refusal comes from a source where nothing is selected. For the second, "add" extends
// the selection to two images, which OK cannot reduce to one. Two cancels are needed, one for each
// open dialog.
TEST(CstConsole, ImageDialogRefusesNoChoiceAndSeveralImagesForTheImageOnly) {
  CstRun r = Tvxcad("imgno", std::string("CUSTOMTAB\n>> select 5010 2\n>> press 5020\n>> select 5032 AutoCAD\n"
                                         ">> press 5021\n>> msgbox ok\n") +
                                 kUserImages + ">> select 5010 1 add\n>> ok\n>> msgbox ok\n>> cancel\n>> cancel\n",
                     TabNine({kA, kB}));
  ASSERT_EQ(r.status, 0) << r.out;
  EXPECT_TRUE(Has(r.out, "ﾎﾞﾀﾝが選択されていません.")) << r.out;
  EXPECT_TRUE(Has(r.out, "ｲﾒｰｼﾞ決定のみの場合,複数選択はできません.")) << r.out;
  Left left(r);
  EXPECT_EQ(NineButtons(), (std::vector<std::string>{kA, kB}));
}

const char kAids[] = ">> mouse right 作図補助 5,5\n>> menu 32775\n";

long Tb1(const wchar_t* name) {
  return Left::Dword(L"\\Settings\\User00\\TB1", name);
}

// BtnLot counts all entries and BtnUse those switched on. Switching off the first button moves the
// others up by one, so 25 goes from Btn28 to Btn27, and button 0 ends up behind the used ones in
// Btn28.
TEST(CstConsole, SnapToolbarSwitchesNonOffAndResets) {
  CstRun r = Tvxcad("snapoff", std::string(kAids) + ">> press 5022\n>> ok\n");
  ASSERT_EQ(r.status, 0) << r.out;
  ExpectDrawingAudits(r, "snapoff");
  {
    Left left(r);
    EXPECT_EQ(Tb1(L"BtnLot"), 29);
    EXPECT_EQ(Tb1(L"BtnUse"), 28);
    EXPECT_EQ(Tb1(L"Btn00"), 1);
    EXPECT_EQ(Tb1(L"Btn27"), 25);
    EXPECT_EQ(Tb1(L"Btn28"), 0);
  }
  // "初期化" then OK: the default layout again.
  CstRun d = Tvxcad("snapreset", std::string(kAids) + ">> press 5022\n>> press 5024\n>> ok\n");
  ASSERT_EQ(d.status, 0) << d.out;
  Left left(d);
  EXPECT_EQ(Tb1(L"BtnUse"), 29);
  EXPECT_EQ(Tb1(L"Btn00"), 0);
  EXPECT_EQ(Tb1(L"Btn28"), 25);
}

// 5023 inserts a separator or, on a row that holds one, removes it. Row 13 is a separator, so
// inserting at row 12 would put two side by side and is refused. Removing it lowers BtnLot too,
// from 29 to 28, unlike a button that is merely switched off.
TEST(CstConsole, SnapToolbarRefusesASeparatorBesideAnotherAndRemovesOne) {
  CstRun r = Tvxcad("snapsep", std::string(kAids) + ">> select 5010 12\n>> press 5023\n>> msgbox ok\n"
                                                    ">> select 5010 13\n>> press 5023\n>> ok\n");
  ASSERT_EQ(r.status, 0) << r.out;
  EXPECT_TRUE(Has(r.out, "この位置にはｾﾊﾟﾚｰﾀを挿入できません.")) << r.out;
  Left left(r);
  EXPECT_EQ(Tb1(L"BtnLot"), 28);
  EXPECT_EQ(Tb1(L"BtnUse"), 28);
  EXPECT_EQ(Tb1(L"Btn13"), 13);
}

}  // namespace
