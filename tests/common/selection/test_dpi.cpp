// The module's DPI record, the monitor DPI query and the dialog font re-created at a DPI.
#include <cstring>
#include <vector>

#include "mfc/resources.h"
#include "selection_fixture.h"

namespace selectiontest {
namespace {

// ---- DPI record -------------------------------------------------------------------------------

TEST(DpiRecord, ModuleRecordScalesNothingUntilInitialised) {
  EXPECT_EQ(g_tvxDpi.m_nMode, 0);
  EXPECT_EQ(g_tvxDpi.m_nFirstPercent, 0);
  EXPECT_EQ(g_tvxDpi.Scale(96), 96);
}

TEST(DpiRecord, ScalesByTheFirstOrTheCurrentPercent) {
  tvx_app_start();
  CTvxDpi dpi{};
  tvx_set_screen_dpi(144);
  EXPECT_EQ(dpi.Init(nullptr), 150);
  EXPECT_EQ(dpi.m_nDpiX, 144);
  EXPECT_EQ(dpi.m_nMode, 1);
  EXPECT_EQ(dpi.Scale(96), 144);
  // A later initialisation at another DPI keeps the first percent for mode 1.
  tvx_set_screen_dpi(96);
  EXPECT_EQ(dpi.Init(nullptr), 100);
  EXPECT_EQ(dpi.m_nFirstPercent, 150);
  EXPECT_EQ(dpi.Scale(96), 144);
  dpi.m_nMode = 2;
  EXPECT_EQ(dpi.Scale(96), 96);
  dpi.m_nMode = 0;
  EXPECT_EQ(dpi.Scale(97), 97);
  tvx_app_quit();
}

TEST(DpiRecord, MonitorDpiComesFromShcoreOnlyWhenItIsLoaded) {
  tvx_app_start();
  tvx_set_screen_dpi(96);
  int x = 0, y = 0;
  Tvx_GetDpi(nullptr, &x, &y);
  EXPECT_EQ(x, 96);
  EXPECT_EQ(y, 96);
  EXPECT_EQ(GetModuleHandleW(L"Shcore.dll"), nullptr) << "looked up, never loaded";

  std::wstring path = tvx_from_utf8(tvxtest::TestBinDir() + "/common_selection/Shcore.dll");
  HMODULE shcore = LoadLibraryW(path.c_str());
  ASSERT_NE(shcore, nullptr);
  Tvx_GetDpi(nullptr, &x, &y);
  EXPECT_EQ(x, 120);
  EXPECT_EQ(y, 132);
  // Without the export the screen's DPI is used again.
  tvx_hide_export(L"Shcore.dll", "GetDpiForMonitor");
  Tvx_GetDpi(nullptr, &x, &y);
  EXPECT_EQ(x, 96);
  tvx_unhide_all();
  FreeLibrary(shcore);
  tvx_app_quit();
}

// ---- dialog templates -------------------------------------------------------------------------

void Put16(std::vector<BYTE>& b, unsigned v) {
  b.push_back(static_cast<BYTE>(v & 0xFF));
  b.push_back(static_cast<BYTE>(v >> 8));
}
void Put32(std::vector<BYTE>& b, DWORD v) {
  Put16(b, v & 0xFFFF);
  Put16(b, v >> 16);
}
void PutStr(std::vector<BYTE>& b, const wchar_t* s) {
  for (; *s; ++s) Put16(b, *s);
  Put16(b, 0);
}

// A plain-form template: header, menu, class, caption, optional font, then `items` entries of
// 18 bytes after alignment.
std::vector<BYTE> PlainTemplate(DWORD style, const wchar_t* caption, int pointSize, const wchar_t* face) {
  std::vector<BYTE> b;
  Put32(b, style);
  Put32(b, 0);
  Put16(b, 0);  // no items
  for (int v : {0, 0, 160, 80}) Put16(b, v);
  Put16(b, 0xFFFF);  // menu by ordinal
  Put16(b, 7);
  Put16(b, 0);  // class
  PutStr(b, caption);
  if (style & DS_SETFONT) {
    Put16(b, static_cast<unsigned>(pointSize) & 0xFFFF);
    PutStr(b, face);
  }
  return b;
}

TEST(DlgTemplate, FontAndFirstEntryOfBothForms) {
  struct Case {
    const char* name;
    std::vector<BYTE> bytes;
    int pointSize, weight;
    bool italic, hasMenu, extended;
    const wchar_t* face;
  };
  TvxDlgTemplate ex;
  ex.caption = L"Ab";
  ex.font = L"MS UI Gothic";
  ex.pointSize = 10;
  ex.weight = 700;
  ex.italic = true;
  TvxDlgTemplate exNoFont = ex;
  exNoFont.style &= ~static_cast<DWORD>(DS_SETFONT);
  std::vector<Case> cases = {
      {"extended", tvx_dialog_template_bytes(ex), 10, 700, true, false, true, L"MS UI Gothic"},
      {"extended without font", tvx_dialog_template_bytes(exNoFont), 8, 400, false, false, true, L"Tahoma"},
      {"plain", PlainTemplate(WS_POPUP | DS_SETFONT, L"Abc", 9, L"Arial"), 9, 0, false, true, false,
       L"Arial"},
      {"plain, negative size", PlainTemplate(WS_POPUP | DS_SETFONT, L"A", -11, L"X"), 11, 0, false, true,
       false, L"X"},
      {"plain without font", PlainTemplate(WS_POPUP, L"Abc", 0, L""), 8, 400, false, true, false, L"Tahoma"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    TvxDlgFontDesc font;
    Tvx_ReadDlgTemplateFont(c.bytes.data(), &font);
    EXPECT_EQ(font.pointSize, c.pointSize);
    EXPECT_EQ(font.weight, c.weight);
    EXPECT_EQ(font.italic, c.italic);
    EXPECT_EQ(font.hasMenu, c.hasMenu);
    EXPECT_EQ(font.extended, c.extended);
    EXPECT_EQ(std::wstring(font.faceName), c.face);
    // With no entries the first entry is the aligned end of the header.
    size_t end = (c.bytes.size() + 3) & ~size_t{3};
    EXPECT_EQ(Tvx_DlgTemplateFirstItem(c.bytes.data()) - c.bytes.data(), static_cast<ptrdiff_t>(end));
  }
}

// ---- attaching a dialog -------------------------------------------------------------------------

constexpr UINT kTemplateId = 4711;

class DlgFontTest : public ::testing::Test {
 protected:
  void SetUp() override {
    tvx_app_start();
    TvxDlgTemplate t;
    t.id = kTemplateId;
    t.caption = L"Scaled";
    t.cx = 200;
    t.cy = 100;
    t.items = {{1, L"Button", L"OK", BS_PUSHBUTTON, 10, 20, 50, 14},
               {1001, L"Edit", L"", ES_AUTOHSCROLL, 10, 40, 100, 12},
               {1002, L"Static", L"label", 0, 120, 8, 60, 9}};
    tvx_register_dialog(L"", t);
    ASSERT_TRUE(dialog_.Create(kTemplateId));
  }
  void TearDown() override {
    dialog_.DestroyWindow();
    tvx_app_quit();
  }
  static LONG FontHeight(HFONT font) {
    LOGFONTW lf{};
    return GetObjectW(font, sizeof lf, &lf) ? lf.lfHeight : 0;
  }
  static HFONT FontOf(HWND hwnd) { return reinterpret_cast<HFONT>(SendMessageW(hwnd, WM_GETFONT, 0, 0)); }
  static RECT ChildRect(HWND dialog, int id) {
    RECT r{};
    HWND child = GetDlgItem(dialog, id);
    GetWindowRect(child, &r);
    POINT tl{r.left, r.top}, br{r.right, r.bottom};
    ScreenToClient(dialog, &tl);
    ScreenToClient(dialog, &br);
    return RECT{tl.x, tl.y, br.x, br.y};
  }
  CDialog dialog_;
};

TEST_F(DlgFontTest, LaysTheDialogOutInTheScaledFont) {
  // Base units of the text model: (extent / 36 + 1) / 2 wide, the font height high.
  struct Case {
    double dpi;
    LONG height;
    int clientW, clientH;
    RECT ok;
  };
  const Case cases[] = {
      {96, -12, 400, 150, {20, 30, 120, 51}},   // base units 8 x 12
      {144, -18, 600, 225, {30, 45, 180, 77}},  // base units 12 x 18
  };
  HWND hwnd = dialog_.GetSafeHwnd();
  HFONT original = FontOf(hwnd);
  for (const Case& c : cases) {
    SCOPED_TRACE(c.dpi);
    CTvxDlgFont font;
    font.Attach(nullptr, hwnd, kTemplateId, c.dpi);
    EXPECT_EQ(font.m_hDialog, hwnd);
    EXPECT_EQ(font.m_hPrevFont, original);
    EXPECT_EQ(FontOf(hwnd), font.m_hScaledFont);
    EXPECT_EQ(FontHeight(font.m_hScaledFont), c.height);
    RECT client{};
    GetClientRect(hwnd, &client);
    EXPECT_EQ(client.right - client.left, c.clientW);
    EXPECT_EQ(client.bottom - client.top, c.clientH);
    RECT ok = ChildRect(hwnd, 1);
    EXPECT_EQ(ok.left, c.ok.left);
    EXPECT_EQ(ok.top, c.ok.top);
    EXPECT_EQ(ok.right, c.ok.right);
    EXPECT_EQ(ok.bottom, c.ok.bottom);
    for (int id : {1, 1001, 1002}) EXPECT_EQ(FontOf(GetDlgItem(hwnd, id)), font.m_hScaledFont) << id;
  }
  // Each attachment ended with its member: the previous font is back everywhere.
  EXPECT_EQ(FontOf(hwnd), original);
  for (int id : {1, 1001, 1002}) EXPECT_EQ(FontOf(GetDlgItem(hwnd, id)), original) << id;
}

TEST_F(DlgFontTest, AttachingTwiceKeepsOneScaledFont) {
  HWND hwnd = dialog_.GetSafeHwnd();
  HFONT original = FontOf(hwnd);
  CTvxDlgFont font;
  font.Attach(nullptr, hwnd, kTemplateId, 144);
  HFONT first = font.m_hScaledFont;
  font.Attach(nullptr, hwnd, kTemplateId, 96);
  EXPECT_NE(font.m_hScaledFont, first);
  LOGFONTW lf{};
  EXPECT_EQ(GetObjectW(first, sizeof lf, &lf), 0) << "the first scaled font was deleted";
  EXPECT_EQ(font.m_hPrevFont, original) << "the previous font is the one before the first attach";
  font.Detach();
  EXPECT_EQ(font.m_hDialog, nullptr);
  EXPECT_EQ(font.m_hScaledFont, nullptr);
  EXPECT_EQ(FontOf(hwnd), original);
  font.Detach();  // detached: nothing happens
  EXPECT_EQ(FontOf(hwnd), original);
}

TEST_F(DlgFontTest, MissingTemplateRaisesInvalidArgument) {
  CTvxDlgFont font;
  bool raised = false;
  try {
    font.Attach(nullptr, dialog_.GetSafeHwnd(), 999, 96);
  } catch (CException* e) {
    raised = true;
    e->Delete();
  }
  EXPECT_TRUE(raised);
  EXPECT_EQ(font.m_hDialog, nullptr);
}

}  // namespace
}  // namespace selectiontest
