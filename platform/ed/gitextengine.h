// The host's text engine: the vector outline of a text in a text style. The platform's outline is
// its text model's (ge/text_metrics.h): every drawn character is the closed outline of its
// character box (five points, the last the first again), reported as one polyline per character in
// the order of the text. Blanks advance without an outline. Outlines come at text size 1 and width
// factor 1 in the text's own coordinates, whatever the style says: the caller scales them.
#pragma once

#include <string>

#include "db/dbid.h"
#include "ge/gevec.h"

class TVX_PLATFORM_API AcGiTextStyle {
 public:
  const ACHAR* fileName() const { return m_file.c_str(); }
  const ACHAR* bigFontFileName() const { return m_bigFont.c_str(); }
  const ACHAR* styleName() const { return m_name.c_str(); }
  double xScale() const { return m_xScale; }
  double obliquingAngle() const { return m_oblique; }
  bool isVertical() const { return m_vertical; }
  void setFileName(const ACHAR* v) { m_file = v ? v : L""; }
  void setBigFontFileName(const ACHAR* v) { m_bigFont = v ? v : L""; }
  void setStyleName(const ACHAR* v) { m_name = v ? v : L""; }
  void setXScale(double v) { m_xScale = v; }
  void setObliquingAngle(double v) { m_oblique = v; }
  void setVertical(bool v) { m_vertical = v; }

 private:
  std::wstring m_file, m_bigFont, m_name;
  double m_xScale = 1.0, m_oblique = 0.0;
  bool m_vertical = false;
};

// The style of the text style record; eOk, or the record's open error.
TVX_PLATFORM_API Acad::ErrorStatus fromAcDbTextStyle(AcGiTextStyle& style, const AcDbObjectId& styleId);

// One polyline of the outline; return false to stop the tessellation.
using AcGiTextPolylineFn = bool (*)(int count, const AcGePoint3d* points);

class TVX_PLATFORM_API AcGiTextEngine {
 public:
  static AcGiTextEngine* create();
  virtual ~AcGiTextEngine() = default;
  // length -1: the whole text. raw: control codes (%%d...) are not decoded.
  virtual void tessellate(const AcGiTextStyle& style, const ACHAR* text, int length, bool raw,
                          AcGiTextPolylineFn polyline) = 0;
};
