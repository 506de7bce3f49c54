// The module's DPI record, the monitor DPI query and the dialog font re-created at a DPI.
#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "mfc/resources.h"
#include "selection_fixture.h"

namespace selectiontest {
namespace {

// ---- DPI record -------------------------------------------------------------------------------

TEST(DpiRecord, ModuleRecordScalesNothingUntilInitialised) {
  // The tests below initialise only records of their own, so this one keeps its zero state.
  EXPECT_EQ(g_tvxDpi.m_nMode, 0);
  EXPECT_EQ(g_tvxDpi.m_nFirstPercent, 0);
  EXPECT_EQ(g_tvxDpi.Scale(96), 96);
}

TEST(DpiRecord, ScalesByTheFirstOrTheCurrentPercent) {
  tvx_app_start();
  CTvxDpi dpi{};
  tvx_set_screen_dpi(144);
  // Init returns the current percent: 144 * 100 / 96 = 150. It also switches the zeroed record to
  // mode 1, which scales by the first percent, so 96 becomes 144.
  EXPECT_EQ(dpi.Init(nullptr), 150);
  EXPECT_EQ(dpi.m_nDpiX, 144);
  EXPECT_EQ(dpi.m_nMode, 1);
  EXPECT_EQ(dpi.Scale(96), 144);
  // A later initialisation at another DPI keeps the first percent for mode 1.
  tvx_set_screen_dpi(96);
  // Now the first percent is 150 and the current one 100. Mode 1 still gives 144 for 96, mode 2
  // uses the current percent and gives 96, and mode 0 passes values through.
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
  // With Shcore.dll not loaded, the answer is the screen's DPI set above.
  Tvx_GetDpi(nullptr, &x, &y);
  EXPECT_EQ(x, 96);
  EXPECT_EQ(y, 96);
  EXPECT_EQ(GetModuleHandleW(L"Shcore.dll"), nullptr) << "looked up, never loaded";

  std::wstring path = tvx_from_utf8(tvxtest::TestBinDir() + "/common_selection/Shcore.dll");
  HMODULE shcore = LoadLibraryW(path.c_str());
  ASSERT_NE(shcore, nullptr);
  // The loaded double answers with two different numbers, neither of them 96, so swapped axes or a
  // silent fallback would show.
  Tvx_GetDpi(nullptr, &x, &y);
  EXPECT_EQ(x, 120);
  EXPECT_EQ(y, 132);
  // Without the export the screen's DPI is used again.
  tvx_hide_export(L"Shcore.dll", "GetDpiForMonitor");
  Tvx_GetDpi(nullptr, &x, &y);
  EXPECT_EQ(x, 96);
  // The hidden export and the loaded module are state of the whole process, so both are undone
  // before the test ends.
  tvx_unhide_all();
  FreeLibrary(shcore);
  tvx_app_quit();
}

TEST(DpiRecord, UnscaleUndoesScaleInEachMode) {
  struct Row {
    // Results are rounded to nearest, halves away from zero: at 150 %, 3 gives 4.5 and so 5, and
    // -3 gives -5. Unscaling 16 gives 10.67 and so 11. Rows 2 to 5 tell the modes apart by their
    // different percents.
    int mode, first, current, value, scaled, unscaled;
  } rows[] = {{0, 150, 200, 16, 16, 16},  {1, 150, 200, 16, 24, 11}, {1, 150, 200, 24, 36, 16},
              {2, 150, 200, 16, 32, 8},   {2, 150, 150, 24, 36, 16}, {1, 150, 150, 3, 5, 2},
              {1, 150, 150, -3, -5, -2},  {1, 125, 125, 5, 6, 4}};
  for (const Row& r : rows) {
    SCOPED_TRACE(testing::Message() << r.mode << " " << r.value);
    // The record takes the current percent before the first one, the reverse of the order in Row.
    CTvxDpi dpi{96, 96, r.current, r.first, r.mode};
    EXPECT_EQ(dpi.Scale(r.value), r.scaled);
    EXPECT_EQ(dpi.Unscale(r.value), r.unscaled);
    // The value is doubled before it is rounded. At 150 %, 3 gives Scale(6) = 9, while doubling
    // Scale(3) would give 10.
    EXPECT_EQ(dpi.ScaleTwice(r.value), dpi.Scale(2 * r.value));
  }
  CTvxDpi dpi{144, 144, 150, 150, 1};
  RECT rc{10, 20, 30, 41};
  EXPECT_EQ(dpi.ScaleRect(&rc), 1);
  // The bottom edge is the rounding case: 41 * 1.5 = 61.5 becomes 62, and 62 / 1.5 = 41.33 goes
  // back to 41.
  EXPECT_EQ((std::vector<LONG>{rc.left, rc.top, rc.right, rc.bottom}), (std::vector<LONG>{15, 30, 45, 62}));
  EXPECT_EQ(dpi.UnscaleRect(&rc), 1);
  EXPECT_EQ((std::vector<LONG>{rc.left, rc.top, rc.right, rc.bottom}), (std::vector<LONG>{10, 20, 30, 41}));
  SIZE size{16, 7};
  POINT point{-16, 9};
  dpi.ScaleSize(&size);
  dpi.ScalePoint(&point);
  EXPECT_EQ(size.cx, 24);
  // 7 * 1.5 = 10.5 is rounded up to 11, and likewise the y of the point from 13.5 to 14.
  EXPECT_EQ(size.cy, 11);
  EXPECT_EQ(point.x, -24);
  EXPECT_EQ(point.y, 14);
  // Before initialisation the record passes everything unchanged.
  CTvxDpi none{};
  EXPECT_EQ(none.Unscale(24), 24);
}

// ---- bitmaps, image lists, icons ----------------------------------------------------------------

// A 24-bit .bmp of the size, cells of `cell` pixels painted with the colours in turn.
std::string WriteBmp(const std::string& name, int width, int height, int cell, const std::vector<COLORREF>& colours,
                     LONG perMetreX, LONG perMetreY) {
  // Bitmap rows are padded to a multiple of 4 bytes: a width of 5 needs 15 bytes and takes 16, a
  // width of 4 needs exactly 12.
  const int stride = (width * 3 + 3) & ~3;
  std::vector<BYTE> b;
  // Writes the low byte first, as the file format requires, whatever the byte order of the
  // machine.
  auto put16 = [&](unsigned v) {
    b.push_back(static_cast<BYTE>(v));
    b.push_back(static_cast<BYTE>(v >> 8));
  };
  auto put32 = [&](DWORD v) {
    put16(v & 0xFFFF);
    put16(v >> 16);
  };
  put16('B' | ('M' << 8));
  // 54 is the 14-byte file header plus the 40-byte info header, and also the offset of the pixels
  // written below. A 4 x 2 image gives 54 + 12 * 2 = 78 bytes.
  put32(static_cast<DWORD>(54 + stride * height));
  put32(0);
  put32(54);
  put32(40);
  put32(static_cast<DWORD>(width));
  // A positive height means that rows are stored bottom up. All rows are alike here, so the order
  // makes no difference.
  put32(static_cast<DWORD>(height));
  put16(1);
  put16(24);
  put32(0);
  put32(static_cast<DWORD>(stride * height));
  put32(static_cast<DWORD>(perMetreX));
  put32(static_cast<DWORD>(perMetreY));
  put32(0);
  put32(0);
  for (int y = 0; y < height; ++y) {
    for (int x = 0; x < width; ++x) {
      // With cells of 2 pixels and two colours, x = 0 and 1 take the first, 2 and 3 the second,
      // and wider images start again with the first.
      const COLORREF c = colours[static_cast<std::size_t>(x / cell) % colours.size()];
      // A 24-bit bitmap stores blue first, then green and red.
      b.push_back(GetBValue(c));
      b.push_back(GetGValue(c));
      b.push_back(GetRValue(c));
    }
    for (int pad = width * 3; pad < stride; ++pad) b.push_back(0);
  }
  const std::string path = tvxtest::SandboxDir() + "/" + name;
  FILE* f = std::fopen(path.c_str(), "wb");
  std::fwrite(b.data(), 1, b.size(), f);
  std::fclose(f);
  return path;
}

COLORREF PixelOf(HBITMAP bitmap, int x, int y) {
  HDC dc = CreateCompatibleDC(nullptr);
  // A bitmap can be selected into only one device context at a time, so the caller must have
  // deselected it, and it is deselected again here before the context is deleted.
  HGDIOBJ old = SelectObject(dc, bitmap);
  const COLORREF c = GetPixel(dc, x, y);
  SelectObject(dc, old);
  DeleteDC(dc);
  return c & 0xFFFFFF;
}

class DpiImages : public ::testing::Test {
 protected:
  void SetUp() override { tvx_app_start(); }
  void TearDown() override {
    tvx_clear_resources();
    tvx_app_quit();
  }
};

TEST_F(DpiImages, BitmapResolutionTurnsIntoDpi) {
  struct Row {
    // DPI is pixels per metre * 0.0254, rounded: 5669 gives 143.99 and so 144, 3937 gives 100.
    // Zero, meaning no resolution stored, gives 96, and so does 2000, which would be only 51.
    LONG perMetreX, perMetreY;
    int dpiX, dpiY;
  } rows[] = {{0, 0, 96, 96}, {3780, 2000, 96, 96}, {5669, 7559, 144, 192}, {3937, 3937, 100, 100}};
  UINT id = 300;
  for (const Row& r : rows) {
    SCOPED_TRACE(r.perMetreX);
    // A new id for each row keeps it from finding the bitmap of the row before.
    ++id;
    tvx_register_bitmap_file(L"", id, WriteBmp("res" + std::to_string(id) + ".bmp", 4, 4, 4, {RGB(1, 2, 3)},
                                               r.perMetreX, r.perMetreY));
    int x = -1, y = -1;
    EXPECT_TRUE(CTvxDpi::GetBitmapResourceDpi(nullptr, MAKEINTRESOURCE(id), &x, &y));
    EXPECT_EQ(x, r.dpiX);
    EXPECT_EQ(y, r.dpiY);
  }
  int x = -1, y = -1;
  // A missing resource reports failure and sets both results to 0; starting at -1 shows that they
  // were written.
  EXPECT_FALSE(CTvxDpi::GetBitmapResourceDpi(nullptr, MAKEINTRESOURCE(999), &x, &y));
  EXPECT_EQ(x, 0);
  EXPECT_EQ(y, 0);
}

// A strip of three 16 x 16 images (red, green, blue) stored at 96 DPI, loaded for each monitor.
TEST_F(DpiImages, ImageListHoldsTheImagesAtTheMonitorDpi) {
  const COLORREF red = RGB(255, 0, 0), green = RGB(0, 255, 0), blue = RGB(0, 0, 255);
  tvx_register_bitmap_file(L"", 121, WriteBmp("strip.bmp", 48, 16, 16, {red, green, blue}, 0, 0));
  struct Row {
    int monitorDpi, imageWidth, imageSize;
  } rows[] = {{96, 16, 16}, {192, 32, 32}, {144, 24, 24}};
  for (const Row& r : rows) {
    SCOPED_TRACE(r.monitorDpi);
    // The percent follows from the DPI: 144 * 100 / 96 = 150. The 48-pixel strip then has to
    // become 72 pixels wide, three images of 24.
    CTvxDpi dpi{r.monitorDpi, r.monitorDpi, r.monitorDpi * 100 / 96, r.monitorDpi * 100 / 96, 1};
    HIMAGELIST list = dpi.LoadImageList(nullptr, MAKEINTRESOURCE(121), r.imageWidth, 1, CLR_NONE, IMAGE_BITMAP, 0);
    ASSERT_NE(list, nullptr);
    int cx = 0, cy = 0;
    ImageList_GetIconSize(list, &cx, &cy);
    EXPECT_EQ(cx, r.imageSize);
    EXPECT_EQ(cy, r.imageSize);
    EXPECT_EQ(ImageList_GetImageCount(list), 3);
    // Each image keeps its own colour up to its edges.
    HDC screen = GetDC(nullptr);
    // The bitmap is made for the screen's context; one made for a fresh memory context would be
    // monochrome and lose the colours.
    HBITMAP canvas = CreateCompatibleBitmap(screen, r.imageSize, r.imageSize);
    ReleaseDC(nullptr, screen);
    const COLORREF expected[] = {red, green, blue};
    for (int i = 0; i < 3; ++i) {
      HDC dc = CreateCompatibleDC(nullptr);
      HGDIOBJ old = SelectObject(dc, canvas);
      ImageList_Draw(list, i, dc, 0, 0, ILD_NORMAL);
      // The canvas has to leave this context before PixelOf selects it into its own.
      SelectObject(dc, old);
      DeleteDC(dc);
      // For 24 pixels this looks at x = 0, 12 and 23. The outer two would show a neighbour's
      // colour if scaling blended across the image borders.
      for (int x : {0, r.imageSize / 2, r.imageSize - 1}) EXPECT_EQ(PixelOf(canvas, x, r.imageSize / 2), expected[i]) << i << " " << x;
    }
    DeleteObject(canvas);
    ImageList_Destroy(list);
  }
  CTvxDpi dpi{144, 144, 150, 150, 1};
  EXPECT_EQ(dpi.LoadImageList(nullptr, MAKEINTRESOURCE(998), 24, 1, CLR_NONE, IMAGE_BITMAP, 0), nullptr);
}

TEST_F(DpiImages, BitmapScalingRefusesWhatItCannotDraw) {
  const COLORREF grey = RGB(192, 192, 192), black = RGB(0, 0, 0);
  tvx_register_bitmap_file(L"", 130, WriteBmp("grey.bmp", 4, 2, 2, {grey, black}, 0, 0));
  struct Row {
    const char* name;
    int newWidth, newHeight, sourceWidth, sourceHeight;
    // In each row one thing is wrong: no target size, a source width of 0, or a bitmap width of 4
    // that is not a multiple of the source width 3.
    int result;
  } rows[] = {{"no size", 0, 0, 4, 2, 0}, {"no source", 8, 4, 0, 2, 0}, {"not a multiple", 8, 4, 3, 2, 0}};
  for (const Row& r : rows) {
    SCOPED_TRACE(r.name);
    CBitmap bitmap;
    ASSERT_TRUE(bitmap.Attach(LoadImageW(nullptr, MAKEINTRESOURCE(130), IMAGE_BITMAP, 0, 0, 0)));
    const HGDIOBJ before = bitmap.m_hObject;
    EXPECT_EQ(CTvxDpi::ScaleBitmap(&bitmap, r.newWidth, r.newHeight, r.sourceWidth, r.sourceHeight, CLR_NONE, 0),
              r.result);
    // A refused call must leave the original bitmap in the object.
    EXPECT_EQ(bitmap.m_hObject, before);
  }
  EXPECT_EQ(CTvxDpi::ScaleBitmap(nullptr, 8, 4, 4, 2, CLR_NONE, 0), 0);

  // At 200 % the grey half is left out and shows the background.
  CTvxDpi dpi{192, 192, 200, 200, 1};
  CBitmap bitmap;
  ASSERT_TRUE(bitmap.Attach(LoadImageW(nullptr, MAKEINTRESOURCE(130), IMAGE_BITMAP, 0, 0, 0)));
  // Grey is passed as the transparent colour and white as the background. The 4 x 2 image becomes
  // 8 x 4, so x = 0 to 3 turn white and x = 4 to 7 stay black.
  EXPECT_EQ(dpi.ScaleBitmapToDpi(&bitmap, grey, RGB(255, 255, 255)), 1);
  BITMAP bm{};
  bitmap.GetBitmap(&bm);
  EXPECT_EQ(bm.bmWidth, 8);
  EXPECT_EQ(bm.bmHeight, 4);
  const HBITMAP scaled = static_cast<HBITMAP>(bitmap.m_hObject);
  EXPECT_EQ(PixelOf(scaled, 1, 1), RGB(255, 255, 255));
  EXPECT_EQ(PixelOf(scaled, 6, 1), black);
}

TEST_F(DpiImages, StripCellsTakeTheNewSize) {
  tvx_register_bitmap_file(L"", 131, WriteBmp("cells.bmp", 8, 4, 4, {RGB(255, 0, 0), RGB(0, 0, 255)}, 0, 0));
  CBitmap bitmap;
  ASSERT_TRUE(bitmap.Attach(LoadImageW(nullptr, MAKEINTRESOURCE(131), IMAGE_BITMAP, 0, 0, 0)));
  const HGDIOBJ before = bitmap.m_hObject;
  // The arguments are cell width, cell height, cells across and cells down. The 8 x 4 strip
  // already has two 4 x 4 cells, so the call succeeds and keeps the same bitmap.
  EXPECT_EQ(CTvxDpi::ScaleImageStrip(&bitmap, 4, 4, 2, 1), 1);  // already that size
  EXPECT_EQ(bitmap.m_hObject, before);
  // A height of 0 keeps the proportions: 4 * 6 / 4 = 6. Two cells of 6 make the strip 12 wide, so
  // the colours must change exactly between x = 5 and x = 6.
  EXPECT_EQ(CTvxDpi::ScaleImageStrip(&bitmap, 6, 0, 2, 1), 1);  // the height follows
  BITMAP bm{};
  bitmap.GetBitmap(&bm);
  EXPECT_EQ(bm.bmWidth, 12);
  EXPECT_EQ(bm.bmHeight, 6);
  const HBITMAP scaled = static_cast<HBITMAP>(bitmap.m_hObject);
  EXPECT_EQ(PixelOf(scaled, 5, 3), RGB(255, 0, 0));
  EXPECT_EQ(PixelOf(scaled, 6, 3), RGB(0, 0, 255));
  EXPECT_EQ(CTvxDpi::ScaleImageStrip(&bitmap, 6, 6, 0, 1), 0);
}

TEST_F(DpiImages, IconsAreRedrawnAtTheScaledSize) {
  HDC screen = GetDC(nullptr);
  ICONINFO info{};
  info.fIcon = TRUE;
  info.hbmMask = CreateBitmap(16, 16, 1, 1, nullptr);
  info.hbmColor = CreateCompatibleBitmap(screen, 16, 16);
  ReleaseDC(nullptr, screen);
  HICON icon = CreateIconIndirect(&info);
  // The icon holds its own copies of both bitmaps, so these can go as soon as it exists.
  DeleteObject(info.hbmMask);
  DeleteObject(info.hbmColor);
  ASSERT_NE(icon, nullptr);
  CTvxDpi dpi{144, 144, 150, 150, 1};
  // The icon is passed by address, and all that follows uses the handle found there after the
  // call. 16 pixels at 150 % make 24.
  EXPECT_EQ(dpi.ScaleIconToDpi(&icon), 1);
  ICONINFO scaled{};
  ASSERT_TRUE(GetIconInfo(icon, &scaled));
  BITMAP bm{};
  GetObjectW(scaled.hbmColor, sizeof bm, &bm);
  EXPECT_EQ(bm.bmWidth, 24);
  EXPECT_EQ(bm.bmHeight, 24);
  // GetIconInfo hands out new copies of the bitmaps, which the caller has to delete.
  DeleteObject(scaled.hbmMask);
  DeleteObject(scaled.hbmColor);
  DestroyIcon(icon);
  HICON none = nullptr;
  EXPECT_EQ(dpi.ScaleIconToDpi(&none), 0);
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
  // The terminator is written for an empty string too, so an empty text still takes 2 bytes.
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
  // The word 0xFFFF says that an ordinal follows instead of a name. This is why the plain cases
  // expect hasMenu to be true.
  Put16(b, 0xFFFF);  // menu by ordinal
  Put16(b, 7);
  Put16(b, 0);  // class
  PutStr(b, caption);
  // Size and face exist only with this style bit, so a reader that ignored it would take the bytes
  // after the caption for a font.
  if (style & DS_SETFONT) {
    // A size of -11 is stored as 0xFFF5; the reader has to take it as signed and drop the sign to
    // report 11.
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
  // Only the style bit is removed; the font fields keep their values. The reader must then give
  // its defaults: 8 points, weight 400, Tahoma.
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
    // Entries start on a multiple of 4 bytes. The plain template with "A" and "X" has 34 bytes, so
    // its first entry would be at 36; the one with "Abc" and no font ends at 32 and needs no
    // padding.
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
    // The dialog has to be destroyed while the host is still running.
    dialog_.DestroyWindow();
    tvx_app_quit();
  }
  static LONG FontHeight(HFONT font) {
    LOGFONTW lf{};
    // Yields 0 when the handle is no longer a font; a real height here is negative.
    return GetObjectW(font, sizeof lf, &lf) ? lf.lfHeight : 0;
  }
  static HFONT FontOf(HWND hwnd) { return reinterpret_cast<HFONT>(SendMessageW(hwnd, WM_GETFONT, 0, 0)); }
  static RECT ChildRect(HWND dialog, int id) {
    RECT r{};
    HWND child = GetDlgItem(dialog, id);
    GetWindowRect(child, &r);
    // GetWindowRect answers in screen coordinates, so both corners are converted to the dialog's
    // client area.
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
    // Dialog units become pixels as x * base width / 4 and y * base height / 8. At 96 DPI the
    // client area is 200 * 8 / 4 = 400 by 100 * 12 / 8 = 150. At 144 DPI the button ends at 34 *
    // 18 / 8 = 76.5, rounded to 77.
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
    // Local to the pass, so its destructor puts the original font back before the next case
    // attaches. That is why m_hPrevFont equals original each time.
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
  // GetObjectW returns 0 for a handle that has been deleted.
  EXPECT_EQ(GetObjectW(first, sizeof lf, &lf), 0) << "the first scaled font was deleted";
  // Had the second attach remembered the first scaled font, Detach would give the dialog a font
  // that no longer exists.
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
    // No dialog is registered under 999, so the template cannot be found.
    font.Attach(nullptr, dialog_.GetSafeHwnd(), 999, 96);
  } catch (CException* e) {
    raised = true;
    // MFC exceptions are caught by pointer, and the handler has to release them with Delete.
    e->Delete();
  }
  EXPECT_TRUE(raised);
  // The failed attach must leave the member detached, so that its destructor has nothing to
  // restore.
  EXPECT_EQ(font.m_hDialog, nullptr);
}

}  // namespace
}  // namespace selectiontest
