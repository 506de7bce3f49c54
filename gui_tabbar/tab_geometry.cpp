// Sizes and geometry of the tab bar and its palette.
#include <cwchar>

#include "mfc/host_toolbars.h"
#include "tabbar.h"
#include "tvx_settings.h"
#include "tvx_statics.h"

namespace {
const TCHAR* const kDefaultTabs[7] = {L"下書･上書", L"作成", L"編集", L"文字･情報", L"寸法", L"便利･実用", L"ファイル"};
}  // namespace

int Tvx_TabD(int n) {
  return g_tvxDpi.Scale(n);
}

int Tvx_TabS(int n) {
  return Tvx_TabD(n) * (Tvx_IsLargeToolbarButtons() ? 2 : 1);
}

// The comparison is exact. A null or unknown caption gives kTvxNoCaptionIndex.
int Tvx_DefaultTabNumber(const TCHAR* caption) {
  for (int i = 0; i < 7; ++i)
    if (caption && wcscmp(caption, kDefaultTabs[i]) == 0) return i;
  return kTvxNoCaptionIndex;
}

// Mode 2, also the default for a missing setting, gives style 1, the text list. Mode 1 and
// anything at or below 0 give style 0.
int Tvx_TabStyleFromMode() {
  int mode = Tvx_GetCfgCmnInt(L"TvxGUIMode", 2);
  return mode > 0 ? mode - 1 : 0;
}

// The current tab takes two shares, hence count + 1. A length of 404 with 7 tabs gives 400 / 8 =
// 50. Callers treat a unit below 2 as no room for tabs.
int Tvx_TabUnit(int length, int count) {
  if (count <= 0) return 0;
  return (length - 4) / (count + 1);
}

int Tvx_TabHitLength(int unit, bool current) {
  if (unit < 2) return 0;
  return current ? 2 * unit - 2 : unit - 1;
}

// With a unit of 50 another tab is 49 long and the current one 98, or 117 with large buttons
// (117.6 cut off).
int Tvx_TabPaintLength(int unit, bool current, bool large) {
  if (unit < 2) return 0;
  if (!current) return unit - 1;
  return static_cast<int>(2.0 * (unit - 1) * (large ? 1.2 : 1.0));
}

// With length 404, 7 tabs and tab 2 current, tabs 0 and 1 end at 49 and 98 and tab 2 at 196, so
// position 120 is tab 2. Space after the last tab gives -1.
int Tvx_TabHitTest(int pos, int length, int count, int current) {
  int unit = Tvx_TabUnit(length, count);
  if (unit < 2 || pos < 0) return -1;
  int start = 0;
  for (int i = 0; i < count; ++i) {
    int len = Tvx_TabHitLength(unit, i == current);
    if (pos < start + len) return i;
    start += len;
  }
  return -1;
}

// t is the bar's screen rectangle, c its client area. Tabs before the current one are one unit
// long, so unit * current is its offset. tabCount must not be -1.
CRect Tvx_PalettePlace(int side, const CRect& t, const CRect& c, CSize extent, int tabCount, int current,
                       bool listStyle, CSize list) {
  int unitX = (c.Width() - Tvx_TabD(4)) / (tabCount + 1);
  int unitY = (c.Height() - Tvx_TabD(4)) / (tabCount + 1);
  CSize size = listStyle ? list : CSize(extent.cx + Tvx_TabD(8), extent.cy + Tvx_TabD(8));
  int left = 0, top = 0;
  switch (side) {
    case 1:
      left = t.right - Tvx_TabD(4);
      top = t.top + Tvx_TabD(4) + unitY * current;
      break;
    case 2:
      left = t.left - (listStyle ? list.cx : extent.cx + Tvx_TabD(8));
      top = t.top + Tvx_TabD(4) + unitY * current;
      break;
    case 4:
      left = t.left + unitX * current;
      top = listStyle ? t.top + Tvx_TabD(4) - list.cy : t.top - extent.cy - Tvx_TabD(4);
      break;
    default:  // 0 floating, 3 top
      left = t.left + unitX * current;
      top = t.top + c.Height() - (side != 0 ? Tvx_TabD(7) : 0);
      break;
  }
  return CRect(left, top, left + size.cx, top + size.cy);
}

// The low limit is applied last, so a window larger than the area keeps its start visible: size
// 1200 in 0..1000 lands at 0.
int Tvx_CmdDlgClampToArea(int pos, int size, int low, int high) {
  if (pos + size > high) pos = high - size;
  if (pos < low) pos = low;
  return pos;
}

bool Tvx_RepaintsOnMove(DWORD major, DWORD minor) {
  return major > 5 && minor > 0;
}

bool Tvx_CommandKeepsPalette(const CString& upperName) {
  static const TCHAR* const kKeep[] = {L"TVX_SETOBJSC", L"TVX_RDALL",  L"TVX_PRLYR", L"TVX_OBJON", L"TVX_OBJOFF",
                                       L"TVX_CHGOBJLT", L"DYNSELMODE", L"HIGHLIGHT", L"DRAGMODE",  L"REGEN",
                                       L"U",            L"UNDO",       L"REDO"};
  for (const TCHAR* keep : kKeep)
    if (upperName == keep) return true;
  return false;
}
