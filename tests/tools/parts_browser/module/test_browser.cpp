// The parts and symbol browser in a session: base folders and their root texts, the list's files,
// select and cancel with SelFile, the size cycle, the preselected last name, stale base folders
// and links that lead back up the tree.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "host.h"
#include "module_session.h"
#include "test_support.h"
#include "tvxcad_run.h"
#include "win/win.h"

namespace {

namespace fs = std::filesystem;

using GetCmn = int (*)(const wchar_t*, wchar_t*, const wchar_t*);
using SetCmn = int (*)(const wchar_t*, const wchar_t*);
using GetLoc = int (*)(AcApDocument*, const wchar_t*, wchar_t*, const wchar_t*);

class Browser : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_EQ(tvxtest::UseFreshRegistry(), ERROR_SUCCESS);
    tvx_events_push(L"");
    ASSERT_NE(tvx_doc_new(), nullptr);
    ASSERT_NO_FATAL_FAILURE(tvxtest::LoadModules({L"TvxParts.arx"}));
    lib_ = tvxtest::SandboxDir() + "/LIB/PARTS";
    for (const char* f : {"/M10/A.dwg", "/M10/B.DWG", "/M10/c.dwg", "/M10/X.dwgx", "/M10/  .dwg", "/M12/D.dwg"})
      tvxtest::WriteFile(lib_ + f, "x");
    tvxtest::WriteFile(lib_ + "/M10/A.sld", std::string("AutoCAD Slide\r\n\x1a\0V\x02", 20));
    Set(L"TvxParts/DefLot", L"1");
    Set(L"TvxParts/DefDir01", L"C:\\LIB\\PARTS\\");
  }
  void TearDown() override {
    tvx_app_quit();
    tvxtest::FreeLeftModules();
  }
  static HMODULE Hub() { return GetModuleHandleW(L"TvxDll.arx"); }
  static std::wstring Get(const wchar_t* key) {
    auto get = reinterpret_cast<GetCmn>(reinterpret_cast<void*>(GetProcAddress(Hub(), "dll_tvx_getcfgCmn")));
    wchar_t out[256] = L"";
    get(key, out, L"<unset>");
    return out;
  }
  static void Set(const wchar_t* key, const wchar_t* value) {
    auto set = reinterpret_cast<SetCmn>(reinterpret_cast<void*>(GetProcAddress(Hub(), "dll_tvx_setcfgCmn")));
    ASSERT_NE(set, nullptr);
    set(key, value);
  }
  static std::wstring SelFile(const wchar_t* key = L"TvxParts/SelFile") {
    auto get = reinterpret_cast<GetLoc>(reinterpret_cast<void*>(GetProcAddress(Hub(), "dll_tvx_getcfgLoc")));
    wchar_t out[256] = L"";
    // The store keeps no empty text: an emptied SelFile reads as its default.
    get(curDoc(), key, out, L"");
    return out;
  }
  static std::string Run(const std::wstring& script) {
    tvx_transcript_clear();
    tvx_events_push(script);
    EXPECT_EQ(tvx_command_loop(), RTNORM) << tvx_to_utf8(tvx_command_loop_error());
    return tvx_to_utf8(tvx_transcript());
  }
  std::string lib_;
};

TEST_F(Browser, SelectWritesSelFileAndCancelEmptiesIt) {
  std::string t = Run(L"TVX_SELPARTS\n>> select 5052 PARTS(C:\\LIB\\PARTS)/M10\n>> select 5053 A.dwg\n>> press 1\n");
  EXPECT_NE(t.find("\n選択ﾌｧｲﾙ : [C:\\LIB\\PARTS\\M10\\A.dwg]"), std::string::npos) << t;
  EXPECT_EQ(SelFile(), L"C:\\LIB\\PARTS\\M10\\A.dwg");
  EXPECT_EQ(Get(L"TvxParts/DefPath"), L"C:\\LIB\\PARTS\\M10\\");
  t = Run(L"TVX_SELPARTS\n>> press 2\n");
  EXPECT_NE(t.find("\n選択ﾌｧｲﾙ : []"), std::string::npos) << t;
  EXPECT_EQ(SelFile(), L"");
}

TEST_F(Browser, NothingSelectedKeepsTheDialogOpen) {
  std::string t = Run(L"TVX_SELSYMBOL\n>> press 1\n>> press 2\n");
  EXPECT_NE(t.find("選択されていません -> OK"), std::string::npos) << t;
  EXPECT_NE(t.find("\n選択ﾌｧｲﾙ : []"), std::string::npos) << t;
  EXPECT_EQ(SelFile(L"TvxSymbol/SelFile"), L"");
}

TEST_F(Browser, TheListTakesDrawingsOnlyAndCountsThem) {
  std::string t = Run(L"TVX_SELPARTS\n>> select 5052 PARTS(C:\\LIB\\PARTS)/M10\n>> select 5053 c.dwg\n"
                      L">> inspect 部品・記号配置\n>> press 2\n");
  EXPECT_NE(t.find("(   3 /   3 )"), std::string::npos) << t;
  // X.dwgx is no drawing of the list: selecting it is refused.
  t = Run(L"TVX_SELPARTS\n>> select 5052 PARTS(C:\\LIB\\PARTS)/M10\n>> select 5053 X.dwgx\n>> press 2\n");
  EXPECT_NE(t.find("event not applicable to \"部品・記号配置\": select 5053 X.dwgx"), std::string::npos) << t;
}

TEST_F(Browser, SizeCyclesAndTheLastNameIsPreselected) {
  const struct {
    int presses;
    const wchar_t* size;
  } cases[] = {{1, L"2"}, {1, L"3"}, {1, L"0"}, {1, L"1"}};
  Run(L"TVX_SELPARTS\n>> select 5052 PARTS(C:\\LIB\\PARTS)/M10\n>> select 5053 B.DWG\n>> press 1\n");
  for (const auto& c : cases) {
    // Opens on M10 with B.DWG chosen already: select takes it at once.
    std::string t = Run(L"TVX_SELPARTS\n>> press 5021\n>> press 1\n");
    EXPECT_NE(t.find("[C:\\LIB\\PARTS\\M10\\B.DWG]"), std::string::npos) << t;
    EXPECT_EQ(Get(L"TvxParts/DispSize"), c.size);
  }
  // The other mode preselects it too when its folder holds it.
  Set(L"TvxSymbol/DefLot", L"1");
  Set(L"TvxSymbol/DefDir01", L"C:\\LIB\\PARTS\\M10\\");
  std::string t = Run(L"TVX_SELSYMBOL\n>> press 1\n");
  EXPECT_NE(t.find("[C:\\LIB\\PARTS\\M10\\B.DWG]"), std::string::npos) << t;
}

TEST_F(Browser, StaleBaseFoldersAreDroppedAndRootTextsNameTheFolder) {
  fs::create_directories(tvxtest::SandboxDir() + "/drive/ROOTSUB");
  TvxDrive d;
  d.root = tvxtest::SandboxDir() + "/drive";
  tvx_set_drive(L'D', d);
  Set(L"TvxParts/DefLot", L"3");
  Set(L"TvxParts/DefDir02", L"C:\\GONE\\");
  Set(L"TvxParts/DefDir03", L"D:\\");
  std::string t = Run(L"TVX_SELPARTS\n>> select 5052 D:/ROOTSUB\n>> select 5052 PARTS(C:\\LIB\\PARTS)/M12\n"
                      L">> select 5053 D.dwg\n>> press 1\n");
  EXPECT_NE(t.find("[C:\\LIB\\PARTS\\M12\\D.dwg]"), std::string::npos) << t;
  EXPECT_EQ(Get(L"TvxParts/DefLot"), L"2");
  EXPECT_EQ(Get(L"TvxParts/DefDir01"), L"C:\\LIB\\PARTS\\");
  EXPECT_EQ(Get(L"TvxParts/DefDir02"), L"D:\\");
  EXPECT_EQ(Get(L"TvxParts/DefDir03"), L"<unset>");
  tvx_reset_drives();
}

TEST_F(Browser, WithoutBaseFoldersTheDefaultBesideTheGuiIsSaved) {
  Set(L"TvxParts/DefLot", L"0");
  Run(L"TVX_SELPARTS\n>> press 2\n");
  EXPECT_EQ(Get(L"TvxParts/DefLot"), L"1");
  std::wstring base = Get(L"TvxParts/DefDir01");
  EXPECT_EQ(base.substr(base.size() - 13), L"\\BLOCK\\PARTS\\") << tvx_to_utf8(base);
}

// A link back up the tree is not followed: the dialog opens and its folders are there once.
TEST_F(Browser, ALinkBackUpTheTreeIsNotFollowed) {
  fs::create_directory_symlink(lib_, lib_ + "/M12/loop");
  std::string t = Run(L"TVX_SELPARTS\n>> select 5052 PARTS(C:\\LIB\\PARTS)/M12\n>> select 5053 D.dwg\n>> press 1\n");
  EXPECT_NE(t.find("[C:\\LIB\\PARTS\\M12\\D.dwg]"), std::string::npos) << t;
  t = Run(L"TVX_SELPARTS\n>> select 5052 PARTS(C:\\LIB\\PARTS)/M12/loop\n>> press 2\n");
  EXPECT_NE(t.find("event not applicable to \"部品・記号配置\": select 5052"), std::string::npos) << t;
}

TEST_F(Browser, BaseFoldersAreAddedOutsideOnlyAndRemovedAfterOk) {
  tvxtest::WriteFile(tvxtest::SandboxDir() + "/OTHER/E.dwg", "x");
  std::string t = Run(
      L"TVX_SELPARTS\n>> press 5022\n>> folder C:\\LIB\\PARTS\\M12\n"
      L">> press 5022\n>> folder C:\\OTHER\n>> select 5053 E.dwg\n>> press 1\n");
  EXPECT_NE(t.find("[C:\\OTHER\\E.dwg]"), std::string::npos) << t;
  // The folder inside a base folder was only selected; the one outside became the second base.
  EXPECT_EQ(Get(L"TvxParts/DefLot"), L"2");
  EXPECT_EQ(Get(L"TvxParts/DefDir02"), L"C:\\OTHER\\");
  t = Run(L"TVX_SELPARTS\n>> select 5052 OTHER(C:\\OTHER)\n>> press 5023\n>> msgbox cancel\n"
          L">> press 5023\n>> msgbox ok\n>> press 2\n");
  EXPECT_NE(t.find("ﾌｫﾙﾀﾞ[C:\\OTHER\\]を \\n削除します。よろしいですか？ -> Cancel"), std::string::npos) << t;
  EXPECT_EQ(Get(L"TvxParts/DefLot"), L"1");
  EXPECT_EQ(Get(L"TvxParts/DefDir02"), L"<unset>");
}

TEST_F(Browser, TheExportAnswersOneAndTheGroupGoesAtUnload) {
  auto sel = reinterpret_cast<int (*)(int)>(
      reinterpret_cast<void*>(GetProcAddress(GetModuleHandleW(L"TvxParts.arx"), "dll_tvx_sel_ps")));
  ASSERT_NE(sel, nullptr);
  tvx_events_clear();
  tvx_transcript_clear();
  tvx_events_push(L">> select 5052 PARTS(C:\\LIB\\PARTS)/M10\n>> select 5053 A.dwg\n>> press 1\n");
  EXPECT_EQ(sel(1), 1);
  EXPECT_EQ(SelFile(), L"C:\\LIB\\PARTS\\M10\\A.dwg") << tvx_to_utf8(tvx_transcript());
  for (const wchar_t* name : {L"TVX_SELPARTS", L"TVX_SELSYMBOL"}) {
    AcEdCommand* c = acedRegCmds->lookupGlobalCmd(name);
    ASSERT_NE(c, nullptr);
    EXPECT_STREQ(c->groupName(), L"TVX_PARTS");
    EXPECT_STREQ(c->localName(), name);
    EXPECT_EQ(c->commandFlags(), 0);
  }
  ASSERT_EQ(acedArxUnload(L"TvxParts.arx"), RTNORM);
  EXPECT_EQ(acedRegCmds->lookupGlobalCmd(L"TVX_SELPARTS"), nullptr);
}

// A whole session: the choice printed, the drawing saved, and ezdxf reads it.
TEST(BrowserConsole, ASessionChoosesAndSaves) {
  tvxtest::WriteFile(tvxtest::SandboxDir() + "/LIB/PARTS/M10/A.dwg", "x");
  edittest::TvxcadRun run = edittest::RunTvxcad(
      "browse",
      "(tvx_setcfgcmn \"TvxParts/DefLot\" \"1\")\n(tvx_setcfgcmn \"TvxParts/DefDir01\" \"C:\\\\LIB\\\\PARTS\\\\\")\n"
      "TVX_SELPARTS\n>> select 5052 PARTS(C:\\LIB\\PARTS)/M10\n>> select 5053 A.dwg\n>> press 1\nLINE 0,0 10,0 \n",
      {}, 60);
  ASSERT_EQ(run.status, 0) << run.transcript;
  EXPECT_NE(run.transcript.find("選択ﾌｧｲﾙ : [C:\\LIB\\PARTS\\M10\\A.dwg]"), std::string::npos) << run.transcript;
  EXPECT_EQ(edittest::EzdxfAudit(run.dxf), "");
  EXPECT_EQ(edittest::ReadDrawing(run.dxf), std::vector<std::string>{"LINE 0,0 10,0"});
}

}  // namespace
namespace {

// The screen rectangle `inspect` reports for the line holding `what`.
RECT Inspected(const std::string& transcript, const std::string& what) {
  RECT r{};
  const size_t at = transcript.find(what);
  if (at == std::string::npos) return r;
  const size_t end = transcript.find('\n', at);
  const std::string line = transcript.substr(at, end - at);
  int left = 0, top = 0, right = 0, bottom = 0;
  std::sscanf(line.c_str() + line.rfind(' ') + 1, "%d,%d,%d,%d", &left, &top, &right, &bottom);
  return RECT{left, top, right, bottom};
}

// A press on the hidden splitter bar drags it: its left edge follows the pointer, the tree ends and
// the list starts where it is released, and select stores the bar's place; a drag far to the left stops 64 pixels
// from the client's edge.
TEST_F(Browser, TheSplitterBarDragsTheTreeAndListApart) {
  const std::string before = Run(L"TVX_SELPARTS\n>> inspect 部品・記号配置\n>> press 2\n");
  const RECT window = Inspected(before, "#32770 \"部品・記号配置\""), bar = Inspected(before, "id 5057 hidden"),
             tree = Inspected(before, "id 5052 visible");
  ASSERT_GT(bar.right, bar.left) << before;
  const int ox = window.left + GetSystemMetrics(SM_CXFRAME);
  const int oy = window.top + GetSystemMetrics(SM_CXFRAME) + GetSystemMetrics(SM_CYCAPTION);
  const int x = (bar.left + bar.right) / 2 - ox, y = (bar.top + bar.bottom) / 2 - oy;
  auto point = [&](int px) { return tvx_from_utf8(std::to_string(px) + "," + std::to_string(y)); };
  const std::string after =
      Run(L"TVX_SELPARTS\n>> mouse down 部品・記号配置 " + point(x) + L"\n>> mouse drag 部品・記号配置 " + point(x + 30) +
          L"\n>> mouse up 部品・記号配置 " + point(x + 50) + L"\n>> inspect 部品・記号配置\n"
          L">> select 5052 PARTS(C:\\LIB\\PARTS)/M10\n>> select 5053 A.dwg\n>> press 1\n");
  const int moved = x + 50 - (bar.left - ox);  // the bar's left edge follows the pointer
  EXPECT_EQ(Inspected(after, "id 5052 visible").right, tree.right + moved) << after;
  EXPECT_EQ(Inspected(after, "id 5053 visible").left, bar.right + moved) << after;
  EXPECT_NE(after.find("id 5057 hidden"), std::string::npos) << after;
  EXPECT_EQ(Get(L"TvxParts/SplitXPos"), std::to_wstring(bar.left - ox + moved));
  const std::string left = Run(L"TVX_SELPARTS\n>> mouse down 部品・記号配置 " + point(x + 50) +
                               L"\n>> mouse up 部品・記号配置 " + point(5) + L"\n>> inspect 部品・記号配置\n>> press 2\n");
  EXPECT_EQ(Inspected(left, "id 5052 visible").right, ox + 64) << left;
}

// The window's small icon, the tree's folder pictures and the picture of a drawing without a slide
// are the module's own.
TEST_F(Browser, PicturesOfTheModule) {
  HINSTANCE inst = GetModuleHandleW(L"TvxParts.arx");
  ASSERT_NE(inst, nullptr);
  Run(L"TVX_SELPARTS\n>> press 2\n");
  for (UINT id : {111u, 112u}) {
    HICON icon = static_cast<HICON>(LoadImageW(inst, MAKEINTRESOURCE(id), IMAGE_ICON, 16, 16, 0));
    EXPECT_NE(icon, nullptr) << id;
    if (icon) DestroyIcon(icon);
  }
  HANDLE strip = LoadImageW(inst, MAKEINTRESOURCE(572), IMAGE_BITMAP, 0, 0, 0);
  ASSERT_NE(strip, nullptr);
  BITMAP info{};
  GetObjectW(strip, sizeof info, &info);
  EXPECT_EQ(info.bmWidth, 48);
  EXPECT_EQ(info.bmHeight, 16);
  DeleteObject(strip);
}

}  // namespace
