// The command dialog's own painting as recorded on its window: outline and frame, the shadowed
// title, the tab label, and the previews of the placement dialogs (slide and drawing thumbnail).
#include <cstdio>
#include <filesystem>
#include <fstream>

#include "cmddlg_fixture.h"
#include "gui_resources.h"
#include "tvx_dlgdriver.h"

namespace {

// Gives the tests one way to look at the dialog: force a full repaint, take the recorded drawing
// operations, then narrow them by kind or by text. The assertions work on that recording and not
// on pixels.
class CmdDlgPaint : public CmdDlgFixture {
 protected:
  // Invalidating the whole window comes first, because UpdateWindow sends WM_PAINT only when there
  // is an update region. It sends it directly, not through the queue, so painting has finished
  // before the operations are read.
  static std::vector<TvxGdiOp> Paint() {
    ::InvalidateRect(Dlg()->m_hWnd, nullptr, TRUE);
    ::UpdateWindow(Dlg()->m_hWnd);
    return tvx_window_paint_ops(Dlg()->m_hWnd);
  }
  // Keeps the matching operations in paint order, so an index can tell what was drawn first from
  // what was drawn over it.
  static std::vector<TvxGdiOp> OpsOf(const std::vector<TvxGdiOp>& ops, const char* kind) {
    std::vector<TvxGdiOp> out;
    for (const TvxGdiOp& op : ops)
      if (op.kind == kind) out.push_back(op);
    return out;
  }
  static std::vector<std::wstring> Texts(const std::vector<TvxGdiOp>& ops) {
    std::vector<std::wstring> out;
    for (const TvxGdiOp& op : OpsOf(ops, "TextOut")) out.push_back(op.text);
    return out;
  }
  static std::string Sandbox() { return tvxtest::SandboxDir(); }
};

TEST_F(CmdDlgPaint, TheOutlineIsFilledAndFramedAndTheTitleIsShadowed) {
  Load(L"CMDCHAMFER");
  std::vector<TvxGdiOp> ops = Paint();
  std::vector<TvxGdiOp> polygons = OpsOf(ops, "Polygon");
  ASSERT_FALSE(polygons.empty());
  // Stops the test here on a wrong count, since the loop below indexes eight points.
  ASSERT_EQ(polygons[0].pts.size(), 8u);
  for (int i = 0; i < 8; ++i) {
    EXPECT_EQ(polygons[0].pts[i].x, Dlg()->m_outline[i].x) << i;
    EXPECT_EQ(polygons[0].pts[i].y, Dlg()->m_outline[i].y) << i;
  }
  EXPECT_EQ(polygons[0].brushColor, Dlg()->m_crColor);
  // The fill has no pen of its own; the border is the separate FrameRgn operation checked next.
  EXPECT_EQ(polygons[0].penStyle, PS_NULL);
  std::vector<TvxGdiOp> frames = OpsOf(ops, "FrameRgn");
  ASSERT_EQ(frames.size(), 1u);
  EXPECT_EQ(frames[0].color, RGB(0, 0, 0));
  // The title without its brackets, black then white one unit up and left; the tab label.
  std::vector<TvxGdiOp> titles;
  for (const TvxGdiOp& op : OpsOf(ops, "TextOut"))
    if (op.text == L"C面取") titles.push_back(op);
  ASSERT_EQ(titles.size(), 2u);
  EXPECT_EQ(titles[0].textColor, RGB(0, 0, 0));
  EXPECT_EQ(titles[1].textColor, RGB(255, 255, 255));
  // Black minus white is plus one unit on both axes, which puts the white text up and to the left
  // of its shadow.
  EXPECT_EQ(titles[0].pts[0].x - titles[1].pts[0].x, Tvx_DispUnit(1));
  EXPECT_EQ(titles[0].pts[0].y - titles[1].pts[0].y, Tvx_DispUnit(1));
  EXPECT_NE(std::find(Texts(ops).begin(), Texts(ops).end(), L"コマンド"), Texts(ops).end());
}

TEST_F(CmdDlgPaint, TitlesLoseTheirBrackets) {
  struct Case {
    const wchar_t* text;
    const wchar_t* drawn;  // null: no title
  } cases[] = {{L"[X]", L"X"}, {L"[]", nullptr}, {L"[寸法]", L"寸法"}};
  Load(L"CMDCHAMFER");
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    ::SetWindowTextW(Dlg()->m_hTitle, c.text);
    std::vector<std::wstring> texts = Texts(Paint());
    EXPECT_EQ(std::count(texts.begin(), texts.end(), L"コマンド"), 1);
    // A title adds two text operations, shadow and face, to the single tab label: 3 with a title,
    // 1 for "[]", which is empty once its brackets are gone.
    EXPECT_EQ(texts.size(), c.drawn ? 3u : 1u);
    if (c.drawn) {
      EXPECT_EQ(std::count(texts.begin(), texts.end(), c.drawn), 2);
    }
  }
}

// Lines drawn inside the preview-path control.
int LinesInPreview(const std::vector<TvxGdiOp>& ops, const CRect& box) {
  int n = 0;
  for (const TvxGdiOp& op : ops)
    if (op.kind == "LineTo" || op.kind == "Polyline")
      for (const POINT& p : op.pts)
        if (p.x >= box.left && p.x <= box.right && p.y >= box.top && p.y <= box.bottom) {
          // Counts operations, not points: one vertex inside the box, edges included, is enough. A
          // line that crosses the box with both ends outside is not counted.
          ++n;
          break;
        }
  return n;
}

TEST_F(CmdDlgPaint, ASlideNamedInThePreviewIsDrawnIntoIt) {
  // The empty string answers the next-point prompt and ends LINE, so the slide made next has a
  // line in it.
  ASSERT_EQ(acedCommandS(RTSTR, L"_LINE", RTSTR, L"0,0", RTSTR, L"100,50", RTSTR, L"", RTNONE), RTNORM);
  const std::wstring slide = tvx_from_utf8(Sandbox() + "/mark.sld");
  ASSERT_EQ(acedCommandS(RTSTR, L"_MSLIDE", RTSTR, slide.c_str(), RTNONE), RTNORM);
  Load(L"CMDSYMBOL");
  ASSERT_NE(Dlg()->m_hPreviewPath, nullptr);
  CRect box;
  ::GetWindowRect(Dlg()->m_hPreviewPath, &box);
  ::MapWindowPoints(nullptr, Dlg()->m_hWnd, reinterpret_cast<LPPOINT>(&box), 2);
  // The order matters: the text file follows the slide that was drawn, so its case also shows that
  // the earlier picture does not stay in the preview.
  struct Case {
    std::wstring path;
    bool drawn;
  } cases[] = {
      {L"DWGVIEW", false},
      {tvx_from_utf8(Sandbox() + "/none.sld"), false},
      {slide, true},
      {tvx_from_utf8(Sandbox() + "/mark.txt"), false},
  };
  // This file has to exist before the loop, so that its case differs from the missing none.sld.
  std::ofstream(Sandbox() + "/mark.txt") << "not a preview";
  for (const Case& c : cases) {
    SCOPED_TRACE(tvx_to_utf8(c.path));
    ASSERT_TRUE(TvxDlgSetTextById(2, c.path.c_str()));
    EXPECT_EQ(LinesInPreview(Paint(), box) > 0, c.drawn);
  }
}

// A drawing file whose image directory names a bitmap thumbnail.
void WriteDrawing(const std::string& path, const char* version, int width, int height) {
  std::string b(0x200, '\0');
  b.replace(0, 6, version);
  // Writes the value lowest byte first, whatever the byte order of the machine running the test.
  auto put32 = [&](std::size_t at, std::uint32_t v) {
    for (int i = 0; i < 4; ++i) b[at + i] = static_cast<char>((v >> (8 * i)) & 0xFF);
  };
  const std::uint32_t dir = 0x40, start = 0x80;
  // Rows of a bitmap are padded to a multiple of four bytes: width 801 gives a stride of 804,
  // while 64 stays 64.
  const int colors = 4, stride = (width + 3) & ~3;
  // Info header, colour table and pixels together: 64 by 40 gives 40 + 16 + 2560 = 2616 bytes.
  const std::uint32_t size = 40 + colors * 4 + static_cast<std::uint32_t>(stride * height);
  put32(13, dir);
  put32(dir + 31, start);
  put32(dir + 35, size);
  // Grows the file to the end of the image. The added bytes are zero, so each pixel refers to
  // colour entry 0.
  b.resize(start + size, '\0');
  put32(start, 40);
  put32(start + 4, static_cast<std::uint32_t>(width));
  put32(start + 8, static_cast<std::uint32_t>(height));
  b[start + 12] = 1;  // planes
  b[start + 14] = 8;  // bits per pixel
  // States the number of colours used; left at zero, an 8-bit bitmap would mean a table of 256
  // entries and the pixels would be looked for further on.
  put32(start + 32, colors);
  const std::uint32_t table = start + 40;
  for (int i = 0; i < colors; ++i) put32(table + 4 * i, 0x00FFFFFF);  // white, entry 2 black
  put32(table + 8, 0);
  std::ofstream(path, std::ios::binary) << b;
}

TEST_F(CmdDlgPaint, ADrawingThumbnailIsReadOnceAndDrawnIntoThePreview) {
  Load(L"CMDPARTS");
  // Widths 800 and 801 stand on either side of the accepted limit. The refused files come after
  // accepted ones, so they also show that the previous thumbnail is let go.
  struct Case {
    const char* name;
    const char* version;
    int width;
    bool drawn;
  } cases[] = {
      {"new.dwg", "AC1015", 64, true},  {"lower.dwg", "AC1018", 800, true},
      {"old.dwg", "AC1009", 64, false}, {"wide.dwg", "AC1015", 801, false},
      {"bad.dwg", "ACxx15", 64, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const std::string path = Sandbox() + "/" + c.name;
    WriteDrawing(path, c.version, c.width, 40);
    ASSERT_TRUE(TvxDlgSetTextById(2, tvx_from_utf8(path).c_str()));
    std::vector<TvxGdiOp> drawn = OpsOf(Paint(), "StretchDIBits");
    ASSERT_EQ(drawn.size(), c.drawn ? 1u : 0u);
    EXPECT_EQ(Dlg()->m_hPreviewMem != nullptr, c.drawn);
    // Nothing was drawn for a refused file, so there is no first operation to inspect.
    if (!c.drawn) continue;
    EXPECT_EQ(CRect(drawn[0].rc), Dlg()->m_rcPreview);
    EXPECT_EQ(CRect(drawn[0].src), CRect(0, 0, c.width, 40));
    // The first black entry of the colour table took the place of entry 0.
    auto* bytes = static_cast<const BYTE*>(::GlobalLock(Dlg()->m_hPreviewMem));
    // Entry 0 starts right behind the 40-byte header; its three colour bytes were written as white
    // and are now black.
    EXPECT_EQ(bytes[40] | bytes[41] | bytes[42], 0);
    // Entry 2 starts at 40 + 2 * 4 = 48. It was black and is now white, so the two entries were
    // exchanged.
    EXPECT_EQ(bytes[48], 0xFF);
    ::GlobalUnlock(Dlg()->m_hPreviewMem);
  }
  // The same path is drawn from memory, even once the file is gone.
  const std::string kept = Sandbox() + "/new.dwg";
  ASSERT_TRUE(TvxDlgSetTextById(2, tvx_from_utf8(kept).c_str()));
  // The last case left no thumbnail in memory, so this paint reads the file again and fills the
  // memory that the next paint relies on.
  ASSERT_EQ(OpsOf(Paint(), "StretchDIBits").size(), 1u);
  // The new content carries the version refused for old.dwg above, so reading the file again would
  // leave the preview without a bitmap.
  std::ofstream(kept, std::ios::trunc) << "AC1009";
  EXPECT_EQ(OpsOf(Paint(), "StretchDIBits").size(), 1u);
}

}  // namespace

namespace {

TEST_F(CmdDlgPaint, PushTilesShowTheirStateAndHiddenOnesTheBodyColour) {
  UseTemplate(5512, {{4001, L"Button", L"", BS_AUTORADIOBUTTON | WS_GROUP, 8, 20, 20, 20},
                     {4002, L"Button", L"", BS_AUTORADIOBUTTON, 30, 20, 20, 20},
                     {4003, L"Button", L"", BS_AUTORADIOBUTTON, 52, 20, 20, 20}});
  Load(L"CMDDIMCHAM");
  ASSERT_EQ(Dlg()->m_tiles.size(), 3u);
  ASSERT_EQ(Eval(L"(Tvxads_SetTile 2 1)"), L"nil");
  ASSERT_EQ(Eval(L"(Tvxads_ShowTile 3 0)"), L"nil");
  // Gives the control's rectangle in the dialog's client coordinates, to compare with the recorded
  // rectangles.
  auto rectOf = [](int id) {
    CRect r;
    ::GetWindowRect(Item(id), &r);
    ::MapWindowPoints(nullptr, Dlg()->m_hWnd, reinterpret_cast<LPPOINT>(&r), 2);
    return r;
  };
  std::vector<TvxGdiOp> ops = Paint();
  // The tile numbers used above count from 1: tile 2 is control 4002, pushed, and tile 3 is
  // control 4003, hidden.
  struct Case {
    int id;
    const char* kind;
    UINT pushed;
  } cases[] = {{4001, "DrawFrameControl", 0}, {4002, "DrawFrameControl", DFCS_PUSHED}, {4003, "FillRect", 0}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.id);
    int found = 0;
    for (const TvxGdiOp& op : OpsOf(ops, c.kind)) {
      // Other parts of the dialog may use the same kind of operation; only an exact match of the
      // rectangle ties one to this tile.
      if (CRect(op.rc) != rectOf(c.id)) continue;
      ++found;
      if (c.kind == std::string("DrawFrameControl"))
        EXPECT_EQ(op.flags & DFCS_PUSHED, c.pushed);
      else
        EXPECT_EQ(op.color, ::GetSysColor(COLOR_BTNFACE));
    }
    EXPECT_EQ(found, 1);
  }
}

// Every tile of the dialogs with self-drawn tiles has its picture and paints it; the dialogs stay
// as pictures for review.
TEST_F(CmdDlgPaint, EveryTileShowsItsPicture) {
  struct Case {
    const wchar_t* key;
    const char* file;
    std::size_t tiles;
    bool firstOnly;  // the state tiles that all draw the first tile's pictures
  } cases[] = {{L"CMDDOT", "points", 20, false},    {L"CMDTOUEI", "projection", 8, false},
               {L"CMDRECTANG", "rectangle", 10, false}, {L"CMDWAKU", "frame", 8, false},
               {L"CMDOVAL", "oval", 4, false},      {L"CMDTEXT", "text", 13, true},
               {L"CMDDIMCHAM", "dimcham", 3, false}, {L"CMDDIMLDR", "leader", 3, false},
               {L"CMDDIMBAL", "balloon", 3, false},  {L"CMDARCHG", "arrows", 9, false},
               {L"CMDARCHGSTD", "arrows_std", 7, false}};
  const std::string review = tvxtest::TestBinDir() + "/../review/gui";
  std::filesystem::create_directories(review);
  Tvx_CreateResource();  // what the GUI registers as it loads
  for (const Case& c : cases) {
    SCOPED_TRACE(tvx_to_utf8(c.key));
    Load(c.key);
    ASSERT_EQ(Dlg()->m_tiles.size(), c.tiles);
    for (CDlgRBtn* t : Dlg()->m_tiles) {
      // The other tiles of such a dialog have no pictures of their own to check; the DrawIcon
      // count below still includes them.
      if (c.firstOnly && t != Dlg()->m_tiles.front()) continue;
      EXPECT_NE(t->m_hIcon[0], nullptr) << t->m_nId;
      // Only a tile with a nonzero style needs the second picture.
      if (t->m_nStyle != 0) EXPECT_NE(t->m_hIcon[1], nullptr) << t->m_nId;
    }
    // A lower bound, so further icons in the same paint do not fail the test.
    EXPECT_GE(OpsOf(Paint(), "DrawIcon").size(), c.tiles);
    EXPECT_TRUE(tvx_render_window_png(Dlg()->m_hWnd, review + "/tiles_" + c.file + ".png"));
    // Unloads this dialog before the next key is loaded, so each round starts without the previous
    // one's tiles.
    ASSERT_EQ(Eval(L"(Tvxads_UnloadDlg)"), L"nil");
  }
  Tvx_DeleteResource();
}

}  // namespace
