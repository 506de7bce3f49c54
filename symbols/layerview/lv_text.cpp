#include <cmath>
#include <memory>
#include <vector>

#include "ed/gitextengine.h"
#include "ed/textbox.h"
#include "ge/geads.h"
#include "layerview/lv_drawobj.h"
#include "layerview/lv_layers.h"
#include "tvx_numeric.h"
#include "viewer_preview.h"

namespace {

constexpr int kPrecision = 6;
constexpr double kPi = 3.14159265358979323846;

double Normalize(double a) {
  a = std::fmod(a, 2 * kPi);
  if (a < 0) a += 2 * kPi;
  return a;
}

// The engine reports its polylines without a context: the outline being made and its matrix live
// here for the time of one call (texts are made one at a time on the command thread).
struct OutlineTarget {
  std::vector<std::pair<AcGePoint3d, AcGePoint3d>>* segments = nullptr;
  AcGeMatrix3d matrix;
};
OutlineTarget g_outline;

bool CollectPolyline(int count, const AcGePoint3d* points) {
  if (!g_outline.segments) return false;
  for (int i = 0; i + 1 < count; ++i)
    g_outline.segments->emplace_back(g_outline.matrix * points[i], g_outline.matrix * points[i + 1]);
  return true;
}

int MultibyteLength(const CString& text) {
  int n = WideCharToMultiByte(CP_ACP, 0, text, text.GetLength(), nullptr, 0, nullptr, nullptr);
  return n < 0 ? 0 : n;
}

}  // namespace

bool Tvx_GetTextStyleNames(AcDbObjectId style, CString& name, CString& fontFile, CString& bigFontFile) {
  AcDbTextStyleTableRecord* record = nullptr;
  if (acdbOpenObject(record, style, AcDb::kForRead) != Acad::eOk) return false;
  const ACHAR* text = nullptr;
  name = record->getName(text) == Acad::eOk && text ? text : L"";
  fontFile = record->fileName(text) == Acad::eOk && text ? text : L"";
  bigFontFile = record->bigFontFileName(text) == Acad::eOk && text ? text : L"";
  record->close();
  return !name.IsEmpty();
}

bool Tvx_GetTextLayerBox(const AcDbText* text, AcGePoint3dArray& corners) {
  corners.setLogicalLength(0);
  if (!text) return false;
  if (!text->objectId().isNull()) return Tvx_GetTextBoxPoints(text, corners) && corners.length() == 4;
  CString name, font, bigFont;
  if (!Tvx_GetTextStyleNames(text->textStyle(), name, font, bigFont)) return false;
  CString decoded = Tvx_DecodeTextCodes(text->textStringConst());
  resbuf* list = acutBuildList(0, L"TEXT", 1, static_cast<const TCHAR*>(decoded), 40, text->height(), 41,
                               text->widthFactor(), 51, text->oblique(), 7, static_cast<const TCHAR*>(name), RTNONE);
  if (!list) return false;
  ads_point lower = {0, 0, 0}, upper = {0, 0, 0};
  bool boxed = acedTextBox(list, lower, upper) == RTNORM;
  acutRelRb(list);
  AcDbExtents ext;
  if (!boxed || text->getGeomExtents(ext) != Acad::eOk) return false;
  double w = std::fabs(lower[X] - upper[X]), h = std::fabs(lower[Y] - upper[Y]);
  double minX = ext.minPoint().x, maxY = ext.maxPoint().y;
  corners.append(AcGePoint3d(minX, maxY, 0));
  corners.append(AcGePoint3d(minX + w, maxY, 0));
  corners.append(AcGePoint3d(minX + w, maxY - h, 0));
  corners.append(AcGePoint3d(minX, maxY - h, 0));
  return true;
}

AcGeMatrix3d Tvx_TextMatrix(const AcDbTextStyleTableRecord* style, const AcDbText* text) {
  AcGeMatrix3d t = AcGeMatrix3d::translation(text->position().asVector());
  AcGeMatrix3d r;
  if (!Tvx_IsNearZero(text->rotation(), kPrecision))
    r = AcGeMatrix3d::rotation(text->rotation(), text->normal(), AcGePoint3d::kOrigin);
  AcGeMatrix3d mx, my;
  if (text->isMirroredInX()) mx = AcGeMatrix3d::mirroring(AcGeLine3d(AcGePoint3d::kOrigin, AcGePoint3d(0, 100, 0)));
  if (text->isMirroredInY()) my = AcGeMatrix3d::mirroring(AcGeLine3d(AcGePoint3d::kOrigin, AcGePoint3d(100, 0, 0)));
  AcGeMatrix3d p = AcGeMatrix3d::planeToWorld(text->normal());
  int flags = style ? style->flagBits() : 0;
  double h = text->height(), o = text->oblique();
  if (flags & 4) {
    h = -h;
    o = -o;
  }
  if (flags & 2) o = -o;
  AcGeMatrix3d s;
  s.entry[0][0] = text->widthFactor() * text->height() * ((flags & 2) ? -1.0 : 1.0);
  s.entry[1][1] = h;
  s.entry[0][1] = std::tan(o) * h;
  return t * r * mx * my * p * s;
}

bool CTextObjectLayerUse::FontSize(double scale, double height, double boxWidth, int bytes, int& fontHeight,
                                   int& fontWidth) {
  // Whole sizes below 1 draw nothing; compared as reals, since a huge size has no integer.
  if (bytes == 0 || !(scale * height >= 1.0) || !(boxWidth / bytes >= 1.0)) return false;
  double h = scale * height * 1.4 + 0.5, w = boxWidth * 1.1 / bytes + 0.5;
  // GDI takes 32-bit sizes: a text beyond them is not drawn.
  if (h > 2147483647.0 || w > 2147483647.0) return false;
  fontHeight = static_cast<int>(h);
  fontWidth = static_cast<int>(w);
  return true;
}

void CTextObjectLayerUse::SetFromEntity(const AcDbEntity* entity, const AcGeMatrix3d& xform,
                                        CLayerDrawObject* parent) {
  CLayerDrawObject::SetFromEntity(entity, xform, parent);
  m_kind = kText;
  const AcDbText* text = AcDbText::cast(entity);
  if (!text) return;
  m_height = text->height() * xform.scale();
  m_text = Tvx_DecodeTextCodes(text->textStringConst());
  m_position = xform * text->position();
  m_italic = !Tvx_IsNearZero(text->oblique(), kPrecision);
  m_mirrorX = text->isMirroredInX();
  m_mirrorY = text->isMirroredInY();
  if (!ReadStyleFont(text)) return;
  if (m_vectorFont)
    MakeOutline(text, xform);
  else
    SetAngleAndBox(text, xform);
}

bool CTextObjectLayerUse::ReadStyleFont(const AcDbText* text) {
  AcDbTextStyleTableRecord* style = nullptr;
  if (acdbOpenObject(style, text->textStyle(), AcDb::kForRead) != Acad::eOk) return false;
  ACHAR* typeface = nullptr;
  bool bold = false, italic = false;
  int charset = 0, pitch = 0;
  bool read = style->font(typeface, bold, italic, charset, pitch) == Acad::eOk;
  if (read) {
    if (typeface && typeface[0]) {
      m_typeface = typeface;
      m_vertical = typeface[0] == L'@';
    } else {
      m_vectorFont = true;
      m_vertical = style->isVertical();
    }
  }
  acutDelString(typeface);
  style->close();
  return read;
}

void CTextObjectLayerUse::SetAngleAndBox(const AcDbText* text, const AcGeMatrix3d& xform) {
  AcGePoint3d o = xform * AcGePoint3d::kOrigin, x = xform * AcGePoint3d(1, 0, 0);
  ads_point p0 = {o.x, o.y, o.z}, p1 = {x.x, x.y, x.z};
  double a = acutAngle(p0, p1);
  if (m_mirrorX && m_mirrorY) a += kPi;
  m_angle = Normalize(text->rotation() + a) * 1800.0 / kPi;
  AcGePoint3dArray corners;
  if (Tvx_GetTextLayerBox(text, corners) && corners.length() == 4)
    for (int i = 0; i < 4; ++i) m_corners[i] = xform * corners[i];
}

void CTextObjectLayerUse::MakeOutline(const AcDbText* text, const AcGeMatrix3d& xform) {
  AcDbTextStyleTableRecord* style = nullptr;
  if (acdbOpenObject(style, text->textStyle(), AcDb::kForRead) != Acad::eOk) return;
  AcGeMatrix3d matrix = xform * Tvx_TextMatrix(style, text);
  style->close();
  AcGiTextStyle giStyle;
  if (fromAcDbTextStyle(giStyle, text->textStyle()) != Acad::eOk) return;
  std::unique_ptr<AcGiTextEngine> engine(AcGiTextEngine::create());
  if (!engine) return;
  std::vector<std::pair<AcGePoint3d, AcGePoint3d>> segments;
  g_outline.segments = &segments;
  g_outline.matrix = matrix;
  engine->tessellate(giStyle, m_text, -1, true, &CollectPolyline);
  g_outline.segments = nullptr;
  for (const auto& s : segments) m_outline.push_back(Segment{s.first, s.second});
}

void CTextObjectLayerUse::Draw(CDC* dc, const AcGeMatrix3d& view, AcCmColor background, RECT clip,
                               const CLayerList* layers) {
  if (m_vectorFont)
    DrawOutline(dc, view, background, clip, layers);
  else
    DrawString(dc, view, background, clip, layers);
}

void CTextObjectLayerUse::DrawOutline(CDC* dc, const AcGeMatrix3d& view, AcCmColor background, RECT clip,
                                      const CLayerList* layers) {
  CPen pen;
  pen.CreatePen(PS_SOLID, 1, PenColor(layers, background));
  CPen* old = dc->SelectObject(&pen);
  for (const Segment& s : m_outline) DrawClippedSegment(dc, view * s.start, view * s.end, clip);
  dc->SelectObject(old);
}

void CTextObjectLayerUse::DrawString(CDC* dc, const AcGeMatrix3d& view, AcCmColor background, RECT,
                                     const CLayerList* layers) {
  if (m_text.IsEmpty()) return;
  COLORREF color = PenColor(layers, background);
  CPen pen;
  pen.CreatePen(PS_SOLID, 1, color);
  CPen* oldPen = dc->SelectObject(&pen);
  double b = (view * m_corners[0]).distanceTo(view * m_corners[1]);
  double s = view.scale();
  int n = MultibyteLength(m_text);
  int fontHeight = 0, fontWidth = 0;
  AcGePoint3d anchor = view * m_position;
  if (!FontSize(s, m_height, b, n, fontHeight, fontWidth) || std::fabs(anchor.x) > 2147483647.0 ||
      std::fabs(anchor.y) > 2147483647.0) {
    dc->SelectObject(oldPen);
    return;
  }
  CFont font;
  font.CreateFont(fontHeight, fontWidth, static_cast<int>(m_angle), static_cast<int>(m_angle), FW_THIN,
                  m_italic ? TRUE : FALSE, FALSE, FALSE, SHIFTJIS_CHARSET, OUT_DEFAULT_PRECIS, CLIP_DEFAULT_PRECIS,
                  PROOF_QUALITY, FF_SWISS | FIXED_PITCH, m_vertical ? L"@ＭＳ 明朝" : L"ＭＳ 明朝");
  CFont* oldFont = dc->SelectObject(&font);
  dc->SetBkMode(TRANSPARENT);
  COLORREF oldColor = dc->SetTextColor(color);
  UINT oldAlign = dc->SetTextAlign(TA_BASELINE);
  if (!m_vertical && m_mirrorX != m_mirrorY) {
    double a = m_angle * kPi / 1800.0;
    ads_point from = {anchor.x, anchor.y, 0}, to = {0, 0, 0};
    if (m_mirrorX)
      acutPolar(from, Normalize(kPi - a), b, to);
    else
      acutPolar(from, Normalize(kPi / 2 - a), s * m_height, to);
    anchor.set(to[X], to[Y], 0);
  }
  CPoint px = ToPixel(anchor);
  dc->TextOut(px.x, px.y, m_text);
  dc->SelectObject(oldPen);
  dc->SelectObject(oldFont);
  font.DeleteObject();
  dc->SetTextAlign(oldAlign);
  pen.DeleteObject();
  dc->SetTextColor(oldColor);
}
