// The shell's system image lists: one small and one large list with an image per icon index,
// drawn here on a 16 x 16 grid (doubled for the large list).
#include <cstdint>
#include <vector>

#include "mfc/commctrl.h"
#include "mfc/gdi.h"
#include "win/shell.h"

namespace {

// Cells that no drawing step paints keep this colour, and ImageList_AddMasked masks them out, so
// an icon must not use it as a visible colour.
constexpr COLORREF kClear = RGB(255, 0, 255);  // the lists' transparent colour

// A square canvas of 16 x 16 cells, each `s_` x `s_` pixels. Nothing is clipped: coordinates must
// stay within 0..15, since a larger x runs into the next pixel row and a larger y past the buffer.
class Grid {
 public:
  explicit Grid(int scale) : s_(scale), px_(static_cast<std::size_t>(16 * scale) * 16 * scale, Argb(kClear)) {}
  // Fills the grid cells x0..x1, y0..y1 (inclusive).
  void Fill(int x0, int y0, int x1, int y1, COLORREF c) {
    // The + 1 comes before the scaling so the last cell is covered whole: at scale 2, cells 3..4
    // fill pixels 6..9.
    for (int y = y0 * s_; y < (y1 + 1) * s_; ++y)
      for (int x = x0 * s_; x < (x1 + 1) * s_; ++x) px_[static_cast<std::size_t>(y) * 16 * s_ + x] = Argb(c);
  }
  void Frame(int x0, int y0, int x1, int y1, COLORREF c) {
    Fill(x0, y0, x1, y0, c);
    Fill(x0, y1, x1, y1, c);
    Fill(x0, y0, x0, y1, c);
    Fill(x1, y0, x1, y1, c);
  }
  void Box(int x0, int y0, int x1, int y1, COLORREF fill, COLORREF edge) {
    Fill(x0, y0, x1, y1, fill);
    // The edge goes on last and takes the outermost cells, so a box two cells high shows no fill.
    Frame(x0, y0, x1, y1, edge);
  }
  HBITMAP Bitmap() const { return CreateBitmap(16 * s_, 16 * s_, 1, 32, px_.data()); }

 private:
  // COLORREF keeps red in the low byte, the pixels keep blue there: RGB(255, 0, 0) is 0x000000FF
  // and becomes 0xFFFF0000.
  static uint32_t Argb(COLORREF c) { return 0xFF000000u | (GetRValue(c) << 16) | (GetGValue(c) << 8) | GetBValue(c); }
  int s_;
  std::vector<uint32_t> px_;
};

const COLORREF kEdge = RGB(64, 64, 64), kWhite = RGB(255, 255, 255), kGrey = RGB(170, 170, 170),
               kYellow = RGB(250, 210, 60), kPale = RGB(255, 236, 150), kBlue = RGB(40, 90, 210),
               kSky = RGB(120, 175, 240), kGreen = RGB(40, 170, 60);

void Sheet(Grid& g) {
  g.Box(3, 1, 12, 14, kWhite, kEdge);
  g.Box(10, 1, 12, 3, RGB(220, 220, 220), kEdge);
}
void Folder(Grid& g, bool open) {
  g.Fill(1, 3, 6, 4, RGB(220, 160, 40));
  g.Box(1, 4, 14, 13, kYellow, kEdge);
  if (open) g.Box(3, 7, 15, 13, kPale, kEdge);
}
void Drive(Grid& g) {
  g.Box(1, 6, 14, 11, kGrey, kEdge);
  g.Fill(11, 9, 12, 9, kGreen);
}
void Monitor(Grid& g, COLORREF screen) {
  g.Box(1, 2, 14, 11, screen, kEdge);
  g.Fill(6, 12, 9, 12, kEdge);
  g.Fill(4, 13, 11, 13, kEdge);
}

void Draw(Grid& g, int index) {
  switch (index) {
    case kTvxIconFile: Sheet(g); break;
    case kTvxIconFolder: Folder(g, false); break;
    case kTvxIconFolderOpen: Folder(g, true); break;
    case kTvxIconDrive: Drive(g); break;
    case kTvxIconCdDrive:
      Drive(g);
      // Drawn after the drive because the two overlap in rows 6 and 7.
      g.Box(4, 2, 9, 7, kSky, kEdge);
      break;
    case kTvxIconRemovable:
      g.Box(3, 5, 12, 12, kGrey, kEdge);
      g.Fill(5, 7, 10, 7, kEdge);
      break;
    case kTvxIconNetDrive:
      Drive(g);
      g.Fill(7, 12, 8, 14, kEdge);
      g.Fill(3, 14, 12, 14, kEdge);
      break;
    case kTvxIconComputer: Monitor(g, kSky); break;
    case kTvxIconDesktop:
      Monitor(g, kBlue);
      g.Box(3, 4, 5, 6, kYellow, kEdge);
      g.Box(3, 8, 5, 9, kWhite, kEdge);
      break;
    case kTvxIconControlPanel:
      g.Box(1, 2, 14, 13, RGB(220, 220, 220), kEdge);
      for (int x : {4, 8, 11}) g.Fill(x, 4, x, 11, kEdge);
      g.Box(3, 5, 5, 6, kBlue, kEdge);
      g.Box(7, 8, 9, 9, kBlue, kEdge);
      g.Box(10, 6, 12, 7, kBlue, kEdge);
      break;
    case kTvxIconDrawing:
      Sheet(g);
      g.Frame(5, 6, 10, 11, kBlue);
      g.Fill(5, 6, 10, 6, kBlue);
      g.Fill(8, 12, 11, 12, kGrey);
      break;
    // An index without a case leaves the grid all kClear, giving a fully transparent image.
    default: break;
  }
}

}  // namespace

// Each size is built on its first request and then shared by all callers, so they must not destroy
// it. The result is 0 if creation fails, and the next call tries again.
DWORD_PTR tvx_shell_system_image_list(bool small) {
  static HIMAGELIST lists[2] = {nullptr, nullptr};
  HIMAGELIST& list = lists[small ? 1 : 0];
  if (!list) {
    const int scale = small ? 1 : 2;
    list = ImageList_Create(16 * scale, 16 * scale, ILC_COLOR32 | ILC_MASK, kTvxIconCount, 0);
    // Images are added in enum order, which makes each image's index equal its TvxShellIcon value.
    for (int i = 0; list && i < kTvxIconCount; ++i) {
      Grid g(scale);
      Draw(g, i);
      HBITMAP b = g.Bitmap();
      ImageList_AddMasked(list, b, kClear);
      // The list holds its own copy of the pixels, so the bitmap is released in each round.
      DeleteObject(b);
    }
  }
  return reinterpret_cast<DWORD_PTR>(list);
}
