/*
 * Draws a scaled picture of an empty table in a static control. SetDisplayType copies the sizes,
 * colours and columns out of the type, and OnPaint computes the view for the client size and draws
 * through an off-screen bitmap. The model's y runs upwards with the header as the top row, while
 * pixels run downwards, so the view flips y. ComputeViewMatrix changes state: it reads the
 * previous view to hold the anchored point still and uses up the pan. Draw changes no member and
 * relies on the view left by the last such call.
 */
#include "table_preview.h"

#include <algorithm>
#include <cmath>

#include "ed/textbox.h"
#include "table_types.h"

namespace {

constexpr double kMinZoom = 0.15, kMaxZoom = 5.0;

// The width of a TEXT of the name in the style "Standard".
double NameWidth(const CString& name, double height) {
  CString trimmed = name;
  trimmed.Trim();
  if (trimmed.IsEmpty() || height <= 0) return 0;
  // The chain describes the TEXT by group codes: 1 the text, 40 the height, 41 the width factor,
  // 51 the slant, 7 the style. The width is the distance between the box corners in x, or 0 when
  // the host gives no box.
  resbuf* args = acutBuildList(1, static_cast<const TCHAR*>(name), 40, height, 41, 1.0, 51, 0.0, 7, L"Standard",
                               RTNONE);
  ads_point lo = {0, 0, 0}, hi = {0, 0, 0};
  double w = acedTextBox(args, lo, hi) == RTNORM ? hi[0] - lo[0] : 0;
  acutRelRb(args);
  return w;
}

// Uses the x and y terms alone, as the picture lies in the plane z = 0.
AcGePoint3d Apply(const AcGeMatrix3d& m, double x, double y) {
  return AcGePoint3d(m(0, 0) * x + m(0, 1) * y + m(0, 3), m(1, 0) * x + m(1, 1) * y + m(1, 3), 0);
}

// Adding a half before the cast rounds 2.6 to 3. The cast cuts towards zero, so this is true
// rounding for values from zero up.
int Pixel(double v) {
  return static_cast<int>(v + 0.5);
}

}  // namespace

CTablePreviewCtrl::CTablePreviewCtrl() {
  m_brush = CreateSolidBrush(RGB(0, 0, 0));
}

CTablePreviewCtrl::~CTablePreviewCtrl() {
  if (m_brush) DeleteObject(m_brush);
}

void CTablePreviewCtrl::Clear() {
  m_pType = nullptr;
  ResetView();
  m_columns.clear();
  m_rows = 0;
  m_totalHeight = m_totalWidth = 0;
  if (m_hWnd) Invalidate();
}

void CTablePreviewCtrl::ResetView() {
  m_zoom = 1.0;
  // Makes the next ComputeViewMatrix centre the table instead of reading a point back from m_view.
  m_fitted = false;
  m_anchorX = m_anchorY = m_panX = m_panY = 0;
  m_view.setToIdentity();
}

void CTablePreviewCtrl::SetZoom(double zoom) {
  // A value past a limit by no more than 1e-6 is left alone; 0.1 becomes 0.15 and 7 becomes 5.
  if (zoom < kMinZoom - 1e-6) zoom = kMinZoom;
  if (zoom > kMaxZoom + 1e-6) zoom = kMaxZoom;
  m_zoom = zoom;
}

void CTablePreviewCtrl::SetDisplayType(CTableDisplayType* type) {
  // Clearing first means that a null type leaves an empty picture, and that the widths below add
  // up from zero.
  Clear();
  if (!type) return;
  m_pType = type;
  // The header is one row more: a type with 5 starting rows gives 6.
  m_rows = type->GetStartRows() + 1;
  m_rowHeight = type->GetRowHeight();
  m_horzMargin = type->GetHorzMargin();
  m_vertMargin = type->GetVertMargin();
  m_textHeight = type->GetTextHeight();
  m_lineColor = type->GetLineColorRef();
  m_textColor = type->GetTextColorRef();
  for (int i = 0; i < type->GetColumnCount(); ++i) {
    const CTableColumnSetting* c = type->GetColumn(i);
    if (!c) continue;
    Column col;
    col.name = c->Prompt;
    col.width = _wtof(c->ColWidth);
    // Measured once per type, so that painting does not have to ask the host; m_textHeight must be
    // set by now.
    col.nameWidth = NameWidth(c->Prompt, m_textHeight);
    col.align = c->PrompTxtBase;
    col.fit = c->PrompFitType;
    m_totalWidth += col.width;
    m_columns.push_back(col);
  }
  m_totalHeight = m_rows * m_rowHeight;
  if (m_hWnd) Invalidate();
}

AcGeMatrix3d CTablePreviewCtrl::ComputeViewMatrix(int cw, int ch) {
  AcGeMatrix3d view;
  if (!m_pType || (std::fabs(m_totalWidth) < 1e-6 && std::fabs(m_totalHeight) < 1e-6)) return m_view = view;
  // The anchor is a fraction of the client size counted from its centre: for a width of 400,
  // m_anchorX = 0.25 gives 200 + 100 = 300.
  const double ax = cw / 2.0 + m_anchorX * cw, ay = ch / 2.0 + m_anchorY * ch;
  double fit = 0;
  if (std::fabs(m_totalWidth) < 1e-6)
    fit = ch / m_totalHeight;
  else if (std::fabs(m_totalHeight) < 1e-6)
    fit = cw / m_totalWidth;
  else
    fit = std::min(cw / m_totalWidth, ch / m_totalHeight);
  // The factor 0.8 leaves a border. A table of 200 x 50 in a client of 400 x 300 has the ratios 2
  // and 6, so fit is 2, s is 1.6 at zoom 1 and the table is 320 pixels wide.
  const double s = m_zoom * 0.8 * fit;
  AcGePoint3d p;
  if (!m_fitted) {
    p.set(m_totalWidth / 2, m_totalHeight / 2, 0);
    m_fitted = true;
  } else {
    // The model point now under the anchor is found with the old view, which must not be
    // overwritten before this; zooming then leaves that point in place.
    AcGeMatrix3d inverse = m_view.inverse();
    p = Apply(inverse, ax, ay);
  }
  view(0, 0) = s;
  view(1, 1) = -s;
  // The shifts are solved so that p lands on the anchor plus the pan; the sign of the y term is
  // opposite because y is flipped.
  view(0, 3) = ax + m_panX - s * p.x;
  view(1, 3) = ay + m_panY + s * p.y;
  m_panX = m_panY = 0;
  return m_view = view;
}

void CTablePreviewCtrl::Draw(HDC dc, int cw, int ch) const {
  if (!m_pType || m_columns.empty() || std::fabs(m_totalWidth) < 1e-6 || std::fabs(m_totalHeight) < 1e-6) return;
  const AcGeMatrix3d& m = m_view;
  HPEN pen = CreatePen(PS_SOLID, 1, m_lineColor);
  HGDIOBJ oldPen = SelectObject(dc, pen);
  // A segment in pixels, cut at the client edges; nothing when it lies wholly outside.
  auto line = [&](double x1, double y1, double x2, double y2) {
    AcGePoint3d a = Apply(m, x1, y1), b = Apply(m, x2, y2);
    // The view scales and shifts without turning, so each rule stays horizontal or vertical: one
    // coordinate decides whether it shows, and the other is cut.
    bool horizontal = std::fabs(a.y - b.y) < 1e-9;
    if (horizontal) {
      if (a.y < 0 || a.y > ch) return;
      double lo = std::max(0.0, std::min(a.x, b.x)), hi = std::min(static_cast<double>(cw), std::max(a.x, b.x));
      if (lo > hi) return;
      MoveToEx(dc, Pixel(lo), Pixel(a.y), nullptr);
      LineTo(dc, Pixel(hi), Pixel(a.y));
    } else {
      if (a.x < 0 || a.x > cw) return;
      double lo = std::max(0.0, std::min(a.y, b.y)), hi = std::min(static_cast<double>(ch), std::max(a.y, b.y));
      if (lo > hi) return;
      MoveToEx(dc, Pixel(a.x), Pixel(lo), nullptr);
      LineTo(dc, Pixel(a.x), Pixel(hi));
    }
  };
  // Runs to m_rows inclusive, since n rows need n + 1 rules.
  for (int r = 0; r <= m_rows; ++r) line(0, r * m_rowHeight, m_totalWidth, r * m_rowHeight);
  double x = 0;
  line(0, 0, 0, m_totalHeight);
  for (const Column& c : m_columns) {
    x += c.width;
    line(x, 0, x, m_totalHeight);
  }
  // The old pen goes back first, because a pen still selected into a DC must not be deleted.
  SelectObject(dc, oldPen);
  DeleteObject(pen);

  const double scale = m(0, 0);
  const double headerBottom = (m_rows - 1) * m_rowHeight, headerTop = m_rows * m_rowHeight;
  if (scale * m_textHeight < 1) return;
  // With y flipped, the upper edge of the text has the smaller pixel value, so bandLo comes from
  // the higher model position.
  const double bandLo = Apply(m, 0, headerBottom + m_vertMargin + m_textHeight).y;
  const double bandHi = Apply(m, 0, headerBottom + m_vertMargin).y;
  const double left = Apply(m, 0, 0).x, right = Apply(m, m_totalWidth, 0).x;
  if (bandHi < 0 || bandLo > ch || right < 0 || left > cw) return;
  SetBkMode(dc, TRANSPARENT);
  SetTextColor(dc, m_textColor);
  x = 0;
  for (const Column& c : m_columns) {
    const double colLeft = x;
    x += c.width;
    CString name = c.name;
    name.Trim();
    if (name.IsEmpty()) continue;
    double textWidth = c.nameWidth;
    const double room = c.width - 2 * m_horzMargin;
    // A name too wide for its column is squeezed when fit is 1: width 50 and margins of 2 leave
    // 46, so a name of 60 is drawn 46 wide.
    if (c.fit == 1 && c.nameWidth - room > 1e-6) textWidth = room;
    // The length can come back below 1, and it divides the width below.
    int bytes = std::max(1, Tvx_MbcsLength(name));
    HFONT font = CreateFontW(static_cast<int>(scale * m_textHeight * 1.4 + 0.5),
                             static_cast<int>(scale * textWidth / bytes * 1.1 + 0.5), 0, 0, FW_THIN, FALSE, FALSE,
                             FALSE, SHIFTJIS_CHARSET, OUT_DEFAULT_PRECIS, CLIP_DEFAULT_PRECIS, PROOF_QUALITY,
                             FF_SWISS | FIXED_PITCH, L"MS UI Gothic");
    HGDIOBJ oldFont = SelectObject(dc, font);
    double tx = 0;
    UINT align = 0;
    // Alignments 1 to 9 read in rows of three from the top left: 8 gives column 1 and row 2,
    // centred at the bottom. A value outside the range is drawn to the right at middle height.
    const int column = (c.align - 1) % 3, row = (c.align - 1) / 3;
    if (c.align < 1 || c.align > 9 || column == 2) {
      tx = x - m_horzMargin;
      align = TA_RIGHT;
    } else if (column == 0) {
      tx = colLeft + m_horzMargin;
      align = TA_LEFT;
    } else {
      tx = colLeft + c.width / 2;
      align = TA_CENTER;
    }
    double ty = 0;
    if (c.align >= 1 && c.align <= 9 && row == 0) {
      ty = headerTop - m_vertMargin;
      align |= TA_TOP;
    } else if (c.align >= 1 && c.align <= 9 && row == 2) {
      ty = headerBottom + m_vertMargin;
      align |= TA_BOTTOM;
    } else {
      RECT calc = {0, 0, 0, 0};
      DrawTextW(dc, name, -1, &calc, DT_CALCRECT | DT_SINGLELINE);
      // The text height is in pixels, so half of it is divided by the scale before it is taken
      // from the model's middle to give the bottom edge.
      ty = (headerBottom + headerTop) / 2 - (calc.bottom - calc.top) / 2.0 / scale;
      align |= TA_BOTTOM;
    }
    SetTextAlign(dc, align);
    AcGePoint3d at = Apply(m, tx, ty);
    TextOutW(dc, Pixel(at.x), Pixel(at.y), name, name.GetLength());
    SelectObject(dc, oldFont);
    DeleteObject(font);
  }
}

void CTablePreviewCtrl::OnPaint() {
  CPaintDC paint(this);
  CRect rc;
  GetClientRect(&rc);
  FillRect(paint.m_hDC, &rc, m_brush);
  if (!m_pType) return;
  ComputeViewMatrix(rc.Width(), rc.Height());
  // One off-screen picture per paint keeps the preview from flickering.
  HDC memory = CreateCompatibleDC(paint.m_hDC);
  HBITMAP bitmap = CreateCompatibleBitmap(paint.m_hDC, rc.Width(), rc.Height());
  HGDIOBJ old = SelectObject(memory, bitmap);
  PatBlt(memory, 0, 0, rc.Width(), rc.Height(), BLACKNESS);
  Draw(memory, rc.Width(), rc.Height());
  BitBlt(paint.m_hDC, 0, 0, rc.Width(), rc.Height(), memory, 0, 0, SRCCOPY);
  // Puts the first bitmap back, so that neither the new bitmap nor the DC is deleted while the two
  // are still joined.
  SelectObject(memory, old);
  DeleteObject(bitmap);
  DeleteDC(memory);
}
