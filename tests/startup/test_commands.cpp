// Start-up commands: annotation-scale switches, About box, and the one-time profile export.
#include <map>

#include "startup_fixture.h"

namespace startuptest {
namespace {

using GetCmn = int (*)(const wchar_t*, wchar_t*, const wchar_t*);
using SetCmn = int (*)(const wchar_t*, const wchar_t*);

std::wstring Cmn(const wchar_t* key) {
  auto get = reinterpret_cast<GetCmn>(
      reinterpret_cast<void*>(GetProcAddress(GetModuleHandleW(L"TvxDll.arx"), "dll_tvx_getcfgCmn")));
  wchar_t out[256] = L"";
  if (!get) return L"(no hub)";
  get(key, out, L"(unset)");
  return out;
}

void SetCmnText(const wchar_t* key, const wchar_t* value) {
  auto set = reinterpret_cast<SetCmn>(
      reinterpret_cast<void*>(GetProcAddress(GetModuleHandleW(L"TvxDll.arx"), "dll_tvx_setcfgCmn")));
  ASSERT_NE(set, nullptr);
  set(key, value);
}

TEST_F(StartupTest, SwitchCommandsStoreOnOrOff) {
  ASSERT_EQ(Start(), RTNORM);
  struct Case {
    const wchar_t* command;
    const wchar_t* key;
    const wchar_t* before;  // stored text before the command
    const wchar_t* answer;  // "" is Enter
    const wchar_t* shown;
    const wchar_t* after;
  } cases[] = {
      {L"TVX_CANNOSYNC", L"CannoScaleSync", L"0", L"on", L"OFF", L"1"},
      {L"TVX_CANNOSYNC", L"CannoScaleSync", L"1", L"OF", L"ON", L"0"},
      {L"TVX_CANNOSYNC", L"CannoScaleSync", L"1", L"", L"ON", L"1"},
      {L"TVX_CANNOSYNC", L"CannoScaleSync", L"2", L"1", L"OFF", L"1"},
      {L"TVX_RESETCANNO", L"ResetCannoSclae", L"0", L"ON", L"OFF", L"1"},
      {L"TVX_RESETCANNO", L"ResetCannoSclae", L"1", L"0", L"ON", L"0"},
      {L"TVX_RESETCANNO", L"ResetCannoSclae", L"1", L"OFF", L"ON", L"0"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(tvx_to_utf8(std::wstring(c.command) + L" " + c.answer));
    SetCmnText(c.key, c.before);
    tvx_transcript_clear();
    Type(std::wstring(c.command) + L"\n" + c.answer + L"\n");
    std::wstring prompt = std::wstring(L"\n") + c.key + L"の現在の値 <\"" + c.shown + L"\"> ";
    EXPECT_NE(tvx_transcript().find(prompt), std::wstring::npos) << tvx_to_utf8(tvx_transcript());
    EXPECT_EQ(Cmn(c.key), c.after);
  }
}

TEST_F(StartupTest, AboutBoxShowsProductVersionAndUser) {
  SetStr(std::wstring(kProfileKey) + L"\\User Info", L"Person", L"山田");
  SetStr(std::wstring(kProfileKey) + L"\\User Info", L"Company", L"Example Works");
  WriteIni(
      "[ProductInfo]\r\nProductName_Full=Tolvex\r\nProductName_Short=Tolvex\r\n"
      "ProductVersion=01.02.03\r\nDornelSupport=0\r\n");
  ASSERT_EQ(Start(), RTNORM);
  // The box is read while it is shown, then closed with OK.
  std::map<int, std::wstring> seen;
  tvx_set_ui_event_source([&seen](std::wstring& verb, std::vector<std::wstring>& args) {
    HWND dlg = tvx_current_modal_dialog();
    if (!dlg || !seen.empty()) return false;
    seen[0] = tvx_window_text(dlg);
    for (int id : {1004, 1005, 1009, 1012}) seen[id] = tvx_window_text(GetDlgItem(dlg, id));
    // The picture beside the texts: bitmap 107 of the module, as the template names it.
    for (HWND c = GetWindow(dlg, GW_CHILD); c; c = GetWindow(c, GW_HWNDNEXT)) {
      if ((GetWindowLongW(c, GWL_STYLE) & SS_TYPEMASK) != SS_BITMAP) continue;
      BITMAP bm{};
      HANDLE image = reinterpret_cast<HANDLE>(SendMessageW(c, STM_GETIMAGE, IMAGE_BITMAP, 0));
      if (image && GetObjectW(image, sizeof bm, &bm)) seen[107] = std::to_wstring(bm.bmWidth) + L"x" + std::to_wstring(bm.bmHeight);
    }
    verb = L"ok";
    args.clear();
    return true;
  });
  tvx_transcript_clear();
  // Run straight from the command table: the command loop hands modal dialogs the event stream.
  AcEdCommand* ver = acedRegCmds->lookupLocalCmd(L"VER");
  ASSERT_NE(ver, nullptr);
  ver->functionAddr()();
  EXPECT_EQ(Boxes().size(), 0u);
  EXPECT_EQ(seen[0], L"Tolvex　ﾊﾞｰｼﾞｮﾝ情報");
  EXPECT_EQ(seen[1012], L"Rev 01.02.03");
  EXPECT_EQ(seen[1005], L"山田");
  EXPECT_EQ(seen[1004], L"Example Works");
  EXPECT_EQ(seen[1009], L"<< 警告 >>\r\n\r\n") << tvx_to_utf8(tvx_transcript());
  EXPECT_EQ(seen[107], L"100x245");
}

// The logo strip the box paints at the place of control 1011: where, how big, and its pixels.
struct LogoPaint {
  bool painted = false;
  POINT at{};
  int w = 0, h = 0;
  std::vector<BYTE> bgra;
  int Count(COLORREF c) const {
    int n = 0;
    for (size_t i = 0; i + 3 < bgra.size(); i += 4)
      if (RGB(bgra[i + 2], bgra[i + 1], bgra[i]) == c) ++n;
    return n;
  }
  COLORREF At(int x, int y) const {
    size_t i = (static_cast<size_t>(y) * w + x) * 4;
    return RGB(bgra[i + 2], bgra[i + 1], bgra[i]);
  }
};

LogoPaint ShowAboutAndPaint(POINT* placeOut) {
  LogoPaint logo;
  tvx_set_ui_event_source([&](std::wstring& verb, std::vector<std::wstring>& args) {
    HWND dlg = tvx_current_modal_dialog();
    if (!dlg) return false;
    if (!logo.painted) {
      InvalidateRect(dlg, nullptr, TRUE);
      UpdateWindow(dlg);
      for (const TvxGdiOp& op : tvx_window_paint_ops(dlg)) {
        if (op.kind != "BitBlt" || !op.image) continue;
        logo.painted = true;
        logo.at = {op.rc.left, op.rc.top};
        logo.w = op.imageW;
        logo.h = op.imageH;
        logo.bgra = *op.image;
      }
      RECT r{};
      GetWindowRect(GetDlgItem(dlg, 1011), &r);
      POINT p{r.left, r.top};
      ScreenToClient(dlg, &p);
      *placeOut = p;
      logo.painted = true;
    }
    verb = L"ok";
    args.clear();
    return true;
  });
  acedRegCmds->lookupGlobalCmd(L"TVX_ABOUT")->functionAddr()();
  tvx_set_ui_event_source(nullptr);
  return logo;
}

TEST_F(StartupTest, AboutBoxPaintsTheLogoStrip) {
  const COLORREF face = GetSysColor(COLOR_BTNFACE);
  struct Case {
    const char* name;
    bool stored;  // the stored strip unchanged, or the name painted over it
  } cases[] = {{"Tolvex", true}, {"TOLVEX", true}, {"VELMORCADX", false}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    WriteIni(std::string("[ProductInfo]\r\nProductName_Full=") + c.name + "\r\nProductName_Short=" + c.name +
             "\r\nProductVersion=01.02.03\r\nDornelSupport=0\r\n");
    ASSERT_EQ(Start(), RTNORM);
    POINT place{-1, -1};
    LogoPaint logo = ShowAboutAndPaint(&place);
    ASSERT_TRUE(logo.painted);
    ASSERT_EQ(logo.w, 186);
    ASSERT_EQ(logo.h, 23);
    EXPECT_EQ(logo.at.x, place.x);
    EXPECT_EQ(logo.at.y, place.y);
    EXPECT_GT(logo.Count(RGB(0, 0, 255)), 20);  // the name
    EXPECT_GT(logo.Count(RGB(255, 0, 0)), 5);   // the year
    // The stored strip has a navy rule near its foot; a painted one is button face there.
    EXPECT_EQ(logo.At(185, 21) == RGB(0, 0, 128), c.stored);
    if (!c.stored) EXPECT_EQ(logo.At(185, 21), face);
    ASSERT_EQ(acedArxUnload(L"TvxStartUp.arx"), RTNORM);
  }
}

TEST_F(StartupTest, ProfileExportRunsOnceAndLeavesItsMarker) {
  SetStr(L"Software\\TvxCad\\R23.0\\Profiles\\TvxStd\\General", L"FileDialog", L"1");
  ASSERT_EQ(Start(), RTNORM);
  std::string marker = appDir_ + "/TvxArgUpdated.txt";
  std::string profile = appDir_ + "/TvxStd.ARG";
  // The first drawing close exports; a second close in the same run does not.
  AcApDocument* second = tvx_doc_new();
  ASSERT_NE(second, nullptr);
  tvx_doc_close(second);
  std::string text = tvxtest::ReadFile(profile);
  EXPECT_EQ(text.rfind("REGEDIT4", 0), 0u) << text;
  EXPECT_NE(text.find("[HKEY_CURRENT_USER\\Software\\TvxCad\\R23.0\\Profiles\\TvxStd\\General]"),
            std::string::npos);
  // Text mode in the ANSI code page: CP932 bytes and CR LF.
  std::string marked = tvxtest::ReadFile(marker);
  EXPECT_FALSE(marked.empty());
  EXPECT_EQ(marked.substr(marked.size() - 2), "\r\n");
  std::remove(profile.c_str());
  AcApDocument* third = tvx_doc_new();
  tvx_doc_close(third);
  EXPECT_EQ(tvxtest::ReadFile(profile), "");
}

TEST_F(StartupTest, MarkerFromAnEarlierInstallationSuppressesTheExport) {
  SetStr(L"Software\\TvxCad\\R23.0\\Profiles\\TvxStd\\General", L"FileDialog", L"1");
  tvxtest::WriteFile(appDir_ + "/TvxArgUpdated.txt", "old\r\n");
  ASSERT_EQ(Start(), RTNORM);
  AcApDocument* second = tvx_doc_new();
  tvx_doc_close(second);
  EXPECT_EQ(tvxtest::ReadFile(appDir_ + "/TvxStd.ARG"), "");
  EXPECT_EQ(tvxtest::ReadFile(appDir_ + "/TvxArgUpdated.txt"), "old\r\n");
}

}  // namespace
}  // namespace startuptest

namespace startuptest {
namespace {

TEST_F(StartupTest, ClickOnTheLogoOpensTheMovieBesideTheGui) {
  tvxtest::WriteFile(appDir_ + "/Resource/VELMOR.AVI", "movie");
  ASSERT_EQ(Start(), RTNORM);  // installs TvxGUI.ARX beside the start-up module
  tvx_shell_clear_records();
  bool clicked = false;
  tvx_set_ui_event_source([&clicked](std::wstring& verb, std::vector<std::wstring>& args) {
    HWND dlg = tvx_current_modal_dialog();
    if (!dlg) return false;
    if (!clicked) {
      clicked = true;
      RECT r{};
      GetWindowRect(GetDlgItem(dlg, 1011), &r);
      POINT p{(r.left + r.right) / 2, (r.top + r.bottom) / 2};
      ScreenToClient(dlg, &p);
      SendMessageW(dlg, WM_LBUTTONUP, 0, MAKELPARAM(p.x, p.y));
      // A click elsewhere does nothing.
      SendMessageW(dlg, WM_LBUTTONUP, 0, MAKELPARAM(1, 1));
    }
    verb = L"ok";
    args.clear();
    return true;
  });
  acedRegCmds->lookupGlobalCmd(L"TVX_ABOUT")->functionAddr()();
  ASSERT_EQ(tvx_shell_records().size(), 1u);
  std::wstring file = tvx_shell_records()[0].file;
  EXPECT_EQ(file.substr(file.size() - 19), L"Resource\\VELMOR.AVI");
  EXPECT_EQ(tvx_shell_records()[0].show, SW_SHOWNORMAL);
}

}  // namespace
}  // namespace startuptest
