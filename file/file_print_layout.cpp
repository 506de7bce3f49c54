// One printed page of the file list, drawn alike into the preview bitmap and onto the printer: the
// header (page number, folder, logo), the column heads between two rules, one row per drawing.
#include <algorithm>

#include "file_print.h"

namespace {

// The order is the column index shared by m_nColumn, widths and cols in DrawPage, so moving a
// heading here would put it over another column's data.
const TCHAR* const kHeads[5] = {L"名前", L"サイズ", L"更新日時", L"図面サイズ", L"備考"};

// Inside the box, its right and bottom edges being outside.
bool Inside(const RECT& r, int x, int y) {
  return x >= r.left && x < r.right && y >= r.top && y < r.bottom;
}
// Two opposite corners are enough for a box whose left and top do not exceed its right and bottom.
// Since Inside excludes the far edges, a box ending at x = 100 fails in a page box with right =
// 100, while one ending at 99 passes.
bool CornersInside(const RECT& r, const RECT& box) {
  return Inside(r, box.left, box.top) && Inside(r, box.right, box.bottom);
}

}  // namespace

// A missing list or an unmapped column (-1) reads as empty text, so callers need no check of their
// own. Text is held to 511 characters plus the terminator.
CString CPrtDlg::ItemText(int item, int column) {
  CListCtrl* list = m_src ? m_src->GetListWindow() : nullptr;
  if (!list || column < 0) return CString();
  TCHAR buffer[512];
  buffer[0] = 0;
  list->GetItemText(item, column, buffer, 512);
  return CString(buffer);
}

bool CPrtDlg::IsPrintedItem(int index) {
  CString size = ItemText(index, m_nColumn[1]);
  // A size cell holding nothing but blanks must count as empty, or its item would pass the folder
  // test below.
  size.TrimRight();
  if (size.IsEmpty()) return false;  // a folder
  CString name = ItemText(index, m_nColumn[0]);
  int dot = name.ReverseFind(L'.');
  // The displayed name may carry no extension; the source's file name is then tried before the
  // item is rejected.
  if (dot < 0) {
    name = m_src->GetItemFileName(index);
    dot = name.ReverseFind(L'.');
    if (dot < 0) return false;
  }
  // The dot stays in, because the entries of m_ext begin with one: "plan.v2.dwg" gives ".dwg".
  CString ext = name.Mid(dot);
  for (INT_PTR i = 0; i < m_ext.GetSize(); ++i)
    if (ext.CompareNoCase(m_ext[i]) == 0) return true;
  return false;
}

// Returns 0 when the list, a DC or the fit of the columns is lacking, and 1 once the header and
// heads are done, even if the page has no rows. The preview's memory DC must exist for printing
// too, since the fit is measured on it.
int CPrtDlg::DrawPage(BOOL preview, CDC* dc, int page) {
  CListCtrl* list = m_src ? m_src->GetListWindow() : nullptr;
  if (!list || !list->GetSafeHwnd() || !dc || !m_pMemDC) return 0;
  const TvxPrintUnits u = Tvx_PrintUnits(dc);
  const int top = m_nMargin[0], bottom = m_nMargin[1], left = m_nMargin[2], right = m_nMargin[3];
  const double mdpx = m_pMemDC->GetDeviceCaps(LOGPIXELSX) / 25.4;

  RECT box{};
  double pitch = 0;
  if (preview) {
    const double dpx = dc->GetDeviceCaps(LOGPIXELSX) / 25.4, dpy = dc->GetDeviceCaps(LOGPIXELSY) / 25.4;
    box = RECT{static_cast<int>(left * dpx), static_cast<int>(top * dpy),
               m_nBmpW - static_cast<int>(right * dpx) - 1, m_nBmpH - static_cast<int>(bottom * dpy) - 1};
    RECT paper{0, 0, m_nBmpW - 1, m_nBmpH - 1};
    dc->FillSolidRect(&paper, RGB(191, 191, 191));
    RECT printable{static_cast<int>(m_nUnprintable[2] * dpx), static_cast<int>(m_nUnprintable[0] * dpy),
                   static_cast<int>(m_nBmpW - m_nUnprintable[3] * dpx),
                   static_cast<int>(m_nBmpH - m_nUnprintable[1] * dpy)};
    dc->FillSolidRect(&printable, RGB(255, 255, 255));
    dc->DrawFocusRect(&box);
    const int rows = m_nRowsPerPage + 3;
    // The header and heads take three pitches and the rows share the rest evenly: 40 rows in a box
    // 860 pixels high give 860 / 43 = 20 pixels each.
    pitch = rows > 0 ? static_cast<double>(box.bottom - box.top) / rows : u.line;
  } else {
    const int hs = dc->GetDeviceCaps(HORZSIZE), vs = dc->GetDeviceCaps(VERTSIZE);
    const double sx = hs > 0 ? static_cast<double>(dc->GetDeviceCaps(HORZRES)) / hs : 0;
    const double sy = vs > 0 ? static_cast<double>(dc->GetDeviceCaps(VERTRES)) / vs : 0;
    // A printer DC has its origin at the corner of the printable area, whereas margins count from
    // the paper's edge. With a left margin of 10 mm, 4 mm unprintable and 20 pixels per mm, the
    // box starts at x = 120.
    box = RECT{static_cast<int>((left - m_nUnprintable[2]) * sx), static_cast<int>((top - m_nUnprintable[0]) * sy),
               dc->GetDeviceCaps(PHYSICALWIDTH) - static_cast<int>((right + m_nUnprintable[2]) * sx),
               dc->GetDeviceCaps(PHYSICALHEIGHT) - static_cast<int>((bottom + m_nUnprintable[0]) * sy)};
    pitch = m_nLineSpace * sy + u.line;
  }
  dc->SetBkMode(TRANSPARENT);
  dc->SetTextColor(RGB(0, 0, 0));

  // Effective widths: a column the list lacks or the file dialog hides has none.
  int widths[5];
  for (int c = 0; c < 5; ++c) {
    // IsShown numbers its columns from size = 0, hence c - 1; the name column has no such switch
    // and needs just its place in the list.
    bool shown = m_nColumn[c] != -1 && (c == 0 || m_src->IsShown(c - 1));
    widths[c] = shown ? m_nWidth[c] : 0;
  }
  // The fit is judged on the preview's cells whatever the target, so that preview and print agree.
  const TvxPrintUnits mu = Tvx_PrintUnits(m_pMemDC);
  const int available =
      mu.cell > 0 ? (m_nBmpW - static_cast<int>(left * mdpx) - static_cast<int>(right * mdpx) - 1) / mu.cell : 0;
  // In preview the paper and margin frame are already painted here, so a failed fit leaves an
  // empty sheet.
  if (!Tvx_PrintColumnsFit(available, widths)) return 0;
  TvxPrintColumn cols[5];
  Tvx_PrintColumns(box, u.cell, widths, cols);

  // Header: page number, logo, folder path.
  CString number;
  number.Format(L"Page:%04d", page + 1);
  CSize ext = dc->GetTextExtent(number);
  RECT numberBox{box.left, box.top, box.left + ext.cx, box.top + ext.cy};
  // A page number that does not fit is left out whole, not cut.
  if (CornersInside(box, numberBox)) dc->DrawText(number, &numberBox, DT_SINGLELINE | DT_NOPREFIX);

  bool haveLogo = m_logo.GetSafeHandle() && !m_bNoLogo && m_nLogoW > 0 && m_nLogoH > 0;
  RECT logoBox{};
  if (haveLogo) {
    int w = preview ? m_nLogoW : static_cast<int>(static_cast<double>(u.line) * m_nLogoW / m_nLogoH);
    int h = preview ? m_nLogoH : static_cast<int>(1.5 * u.line);
    // The extra pixel keeps the right edge inside the box, as CornersInside requires.
    logoBox = RECT{box.right - 1 - w, box.top, box.right - 1, box.top + h};
    if (CornersInside(box, logoBox)) {
      CDC logoDc;
      if (logoDc.CreateCompatibleDC(dc)) {
        CBitmap* old = logoDc.SelectObject(&m_logo);
        if (preview)
          dc->BitBlt(logoBox.left, logoBox.top, w, h, &logoDc, 0, 0, SRCCOPY);
        else
          dc->StretchBlt(logoBox.left, logoBox.top, w, h, &logoDc, 0, 0, m_nLogoW, m_nLogoH, SRCCOPY);
        // GDI lets a bitmap be selected into one DC at a time, so m_logo must be released here for
        // the next page to use it.
        logoDc.SelectObject(old);
        logoDc.DeleteDC();
      }
    }
  }

  CString folder = m_src->GetCurrentFolder();
  CSize pext = dc->GetTextExtent(folder);
  RECT pathBox{numberBox.right + 4 * u.cell, box.top, numberBox.right + 4 * u.cell + pext.cx, box.top + pext.cy};
  bool drawPath = true;
  // A path that would run into the logo is cut one cell before it, and dropped if less than a cell
  // remains. With 8-pixel cells, a path from 100 to 600 and a logo at 500, it ends at 492.
  if (haveLogo && logoBox.left < pathBox.right) {
    pathBox.right = logoBox.left - u.cell;
    drawPath = pathBox.right - pathBox.left >= u.cell;
  }
  if (drawPath && CornersInside(box, pathBox)) dc->DrawText(folder, &pathBox, DT_SINGLELINE | DT_NOPREFIX);

  // Rules and column heads.
  const int rule1 = box.top + static_cast<int>(1.6 * pitch), rule2 = box.top + static_cast<int>(2.8 * pitch);
  HGDIOBJ oldPen = dc->SelectObject(::GetStockObject(BLACK_PEN));
  for (int y : {rule1, rule2}) {
    dc->MoveTo(box.left, y);
    dc->LineTo(box.right, y);
  }
  dc->SelectObject(oldPen);
  for (int c = 0; c < 5; ++c) {
    if (!cols[c].drawn) continue;
    RECT r{cols[c].left, rule1, cols[c].right, rule2};
    dc->DrawText(kHeads[c], -1, &r, DT_SINGLELINE | DT_VCENTER | DT_NOPREFIX);
  }

  // A page number without a start entry still yields a sheet with header and heads, and counts as
  // success.
  if (page < 0 || page >= m_nPageCount || page >= static_cast<int>(m_pageStarts.size())) return 1;
  HCURSOR oldCursor = ::SetCursor(::LoadCursorW(nullptr, IDC_WAIT));
  // Measured once and kept, with 0 meaning not yet measured; max turns the -1 for a missing list
  // into 0, so no padding is added.
  if (m_nSizeLength == 0) m_nSizeLength = std::max(0, Tvx_MaxColumnTextLength(list, m_nColumn[1]));
  const int perPage = std::max(1, m_nRowsPerPage);
  int n = 0;
  // m_pageStarts holds list indexes, not row numbers. Skipped items advance i but not n, so
  // folders and other file types leave no gaps on the page.
  for (int i = m_pageStarts[static_cast<size_t>(page)], count = list->GetItemCount(); i < count && n < perPage; ++i) {
    if (!IsPrintedItem(i)) continue;
    CString progress;
    progress.Format(L" (%d / %d)", n + 1, m_nRowsPerPage);
    Status(189, progress);
    const int rowTop = box.top + static_cast<int>((n + 3) * pitch), rowBottom = rowTop + u.line;
    // A row that would cross the bottom margin ends the page instead of being clipped.
    if (rowBottom > box.bottom) break;
    for (int c = 0; c < 5; ++c) {
      if (!cols[c].drawn) continue;
      CString text;
      if (c == 0) {
        text = m_src->GetItemFileName(i);
      } else {
        text = ItemText(i, m_nColumn[c]);
        // Leading blanks bring sizes to a common length, so they line up on the right although
        // drawn left-aligned; this is exact when the font's blanks and digits are equally wide.
        if (c == 1) {
          while (text.GetLength() < m_nSizeLength) text = L" " + text;
        } else if (c >= 3 && text.IsEmpty()) {
          text = ItemText(i, m_nColumn[c]);  // filled on demand: the first read may come too early
        }
      }
      RECT r{cols[c].left, rowTop, cols[c].right, rowBottom};
      dc->DrawText(text, &r, DT_SINGLELINE | DT_LEFT | DT_TOP | DT_NOPREFIX);
    }
    ++n;
  }
  // Both ways out of the loop pass here, so the progress text is cleared and the cursor restored.
  Status(189, L"");
  ::SetCursor(oldCursor);
  return 1;
}
