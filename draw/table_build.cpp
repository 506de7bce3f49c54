// Pieces of building a table that depend only on the type and the drawing's text metric: where
// the table goes for its base corner and direction, and the width code of narrowed cell texts.
#include "table_types.h"

#include "tvx_settings.h"

#include <cmath>

AcGePoint3d Tvx_TablePosition(double h, double w, const AcGePoint3d& base, const CTablePlaceOptions& options) {
  double x = base.x, y = base.y;
  bool right = options.baseCorner == 1 || options.baseCorner == 3;
  bool bottom = options.baseCorner == 2 || options.baseCorner == 3;
  if (right) x -= w;
  if (options.direction == 1) {
    if (!bottom) y -= h;
  } else if (bottom) {
    y += h;
  }
  return AcGePoint3d(x, y, 0);
}

namespace {

double MTextWidth(const CString& contents, AcDbObjectId style, double height) {
  AcDbMText m;
  m.setDatabaseDefaults(Tvx_WorkingDatabase());
  if (!style.isNull()) m.setTextStyle(style);
  m.setTextHeight(height);
  m.setLocation(AcGePoint3d(0, 0, 0));
  m.setRotation(0);
  m.setAttachment(AcDbMText::kBottomLeft);
  m.setContents(contents);
  return m.actualWidth();
}

}  // namespace

CString Tvx_FitCellText(const CString& text, AcDbObjectId style, double height, double widthFactor, double columnWidth,
                        int fit, double horzMargin) {
  CString out = text;
  out.Replace(L"\r\n", L"\\P");
  if (!fit) return out;
  double w0 = MTextWidth(L"図図", style, height);
  CString measured = out;
  measured.Replace(L" ", L"!");
  measured.Replace(L"\x3000", L"Ｗi");
  double w1 = MTextWidth(L"図" + measured + L"図", style, height);
  double t = (w1 - w0) * 1.02;
  double a = columnWidth - 2 * horzMargin;
  double d = a - t;
  if (std::fabs(d) <= 1e-6 || d >= 0 || t <= 0) return out;
  CString coded;
  coded.Format(L"{\\W%.2f;%s}", a * widthFactor / t - 0.005, static_cast<const TCHAR*>(out));
  return coded;
}
