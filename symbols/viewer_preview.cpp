/*
 * Turns a block definition into a list of simple drawing objects with their own coordinates and
 * colours, then paints that list with GDI without going back to the entities. Loading walks the
 * block record, follows nested references while multiplying their transforms into one, and picks
 * an object for each entity from a table of supported kinds. Curves are reduced to points at this
 * stage, and splines, 3D polylines and dimensions to child lists. Drawing takes a view matrix that
 * must already lead to pixel coordinates, because the results are only rounded. During one load
 * all entities share a cached value for colour 7.
 */
#include "viewer_preview.h"

#include <memory>

#include "ed/textbox.h"
#include "pen_scope.h"
#include "tvx_numeric.h"
#include "viewer_facet.h"
#include "win/colorhls.h"

namespace {

constexpr int kPrecision = 6;
// For arcs and ellipses, whose parameter is an angle, this is a step of three degrees; along a
// polyline the parameter counts segments instead, so there it is a fraction of one segment.
constexpr double kSampleStep = 0.05235987755982988;  // pi / 60
// Preview objects of the Block Viewer facet splines at this many points per defining point.
constexpr int kFacetFactor = 30;
// Deeper nesting than a drawing can hold means a reference loop in a damaged file.
constexpr int kMaxNesting = 64;
const COLORREF kInsertionMarkColor = RGB(229, 255, 0);

AcDbDatabase* WorkingDb() {
  return acdbHostApplicationServices()->workingDatabase();
}

// Colour 7's black or white by the "Background" lightness. A load reads the setting once for
// all its entities (it lives in the settings store, which is slow to ask thousands of times).
int g_cachedSevenValue = -1;

// Returns 0 for black or 255 for white, used for all three channels. The lightness comes on a
// scale of 0 to 240 and is rounded to a percentage: 64 gives 27 and therefore black, 63 gives 26
// and therefore white. Without a stored setting the background counts as black, which makes colour
// 7 white.
int ColorSevenValue() {
  if (g_cachedSevenValue >= 0) return g_cachedSevenValue;
  TCHAR text[64] = L"";
  COLORREF background = 0;
  if (acedGetEnv(L"Background", text) == RTNORM) background = static_cast<COLORREF>(_wtoi64(text));
  WORD hue = 0, lightness = 0, saturation = 0;
  ColorRGBToHLS(background, &hue, &lightness, &saturation);
  int percent = static_cast<int>(lightness * 100 / 240.0 + 0.5);
  return Tvx_IsNotNegative(percent - 27, kPrecision) ? 0 : 255;
}

// Must stay alive for as long as entities are being read. The destructor puts back -1, which
// ColorSevenValue takes as not cached, so the next load sees a changed background.
class SevenValueScope {
 public:
  SevenValueScope() { g_cachedSevenValue = ColorSevenValue(); }
  ~SevenValueScope() { g_cachedSevenValue = -1; }
  SevenValueScope(const SevenValueScope&) = delete;
  SevenValueScope& operator=(const SevenValueScope&) = delete;
};

double CleanZero(double v) {
  return Tvx_IsNearZero(v, kPrecision) ? 0.0 : v;
}

// Bounding box of a circle in whole pixels; mid is the row of its centre, where the two half arcs
// meet.
struct PixelBox {
  int left, top, right, bottom, mid;
};

PixelBox CircleBox(const AcGePoint3d& c, double r) {
  PixelBox b;
  b.left = static_cast<int>(c.x - r + 0.5);
  b.top = static_cast<int>(c.y - r + 0.5);
  b.right = static_cast<int>(c.x + r + 0.5);
  b.bottom = static_cast<int>(c.y + r + 0.5);
  b.mid = static_cast<int>((b.top + b.bottom) * 0.5 + 0.5);
  return b;
}

// Two half arcs that share their end points make the full circle. With the default
// counterclockwise direction the first is the upper half. Arc leaves the inside unpainted, whereas
// Ellipse would fill it with the current brush and cover what was drawn before.
void DrawCircleArcs(CDC* dc, const PixelBox& b) {
  ::Arc(*dc, b.left, b.top, b.right, b.bottom, b.right, b.mid, b.left, b.mid);
  ::Arc(*dc, b.left, b.top, b.right, b.bottom, b.left, b.mid, b.right, b.mid);
}

// The four corners in the order 1, 2, 4, 3 and 1 again.
void OutlineCorners(const AcGePoint3d* corners, const AcGeMatrix3d& view, POINT out[5]) {
  // Corners are stored as two rows, first 0 and 1, then 2 and 3. Swapping the last two walks
  // around the edge; in stored order the outline would cross itself like a bow tie.
  static const int order[5] = {0, 1, 3, 2, 0};
  for (int i = 0; i < 5; ++i) {
    CPoint p = CDrawObject::ToPixel(view * corners[order[i]]);
    out[i].x = p.x;
    out[i].y = p.y;
  }
}

// Temporary pieces of an explosion, deleted when the scope ends.
struct Pieces {
  AcArray<AcDbEntity*> items;
  // The entities that explode returns belong to the caller and are not in the database, so they
  // are deleted rather than closed. Early returns and partly filled arrays are covered as well.
  ~Pieces() {
    for (int i = 0; i < items.length(); ++i) delete items[i];
  }
};

// The list takes ownership of the new object. A kind that the table does not support yields null
// and is passed over without a message.
void AppendCreated(CBlockPreview& list, const AcDbEntity* entity, const AcGeMatrix3d& xform,
                   const AcDbEntity* source) {
  if (CDrawObject* object = CDrawObject::CreateFromEntity(entity, xform, source)) list.Append(object);
}

}  // namespace

// ---- the base ----

CPoint CDrawObject::ToPixel(const AcGePoint3d& point) {
  return CPoint(static_cast<int>(point.x + 0.5), static_cast<int>(point.y + 0.5));
}

void CDrawObject::SetColor(const AcCmColor& color) {
  red = color.red();
  green = color.green();
  blue = color.blue();
}

// Index 7 stands for black or white depending on the background, so its stored RGB is not used. A
// colour given directly as RGB is taken as it is, even if it happens to be pure white. A null
// entity leaves the present colour alone.
void CDrawObject::SetColorFromEntity(const AcDbEntity* entity) {
  if (!entity) return;
  AcCmEntityColor color = entity->entityColor();
  if (color.colorMethod() == AcCmEntityColor::kByACI && color.colorIndex() == 7) {
    red = green = blue = ColorSevenValue();
    return;
  }
  red = color.red();
  green = color.green();
  blue = color.blue();
}

// An object in exactly the background colour could not be seen, so it is drawn white. All three
// channels must match; a colour that is merely close to the background is kept.
COLORREF CDrawObject::PenColor(const AcCmColor& background) const {
  if (red == background.red() && green == background.green() && blue == background.blue())
    return RGB(255, 255, 255);
  return RGB(red, green, blue);
}

// The caller owns the result. When source is given, the simple kinds take their colour from it
// instead of from the entity, while the composite kinds ignore it and let their pieces decide.
CDrawObject* CDrawObject::CreateFromEntity(const AcDbEntity* entity, const AcGeMatrix3d& xform,
                                           const AcDbEntity* source) {
  if (!entity) return nullptr;
  using Make = CDrawObject* (*)();
  struct Kind {
    AcRxClass* (*cls)();
    Make make;
  };
  // isKindOf also accepts derived classes, so the one AcDbDimension entry serves linear, aligned
  // and radial dimensions alike. The first match wins: an entry for a derived class has to stand
  // before the entry for its base. Block references are absent because AddRecord and the dimension
  // code open them up themselves.
  static const Kind kinds[] = {
      {AcDbLine::desc, [] { return static_cast<CDrawObject*>(new CLineObject); }},
      {AcDbCircle::desc, [] { return static_cast<CDrawObject*>(new CCircleObject); }},
      {AcDbArc::desc, [] { return static_cast<CDrawObject*>(new CArcObject); }},
      {AcDbText::desc, [] { return static_cast<CDrawObject*>(new CTextObject); }},
      {AcDbMText::desc, [] { return static_cast<CDrawObject*>(new CTextObject); }},
      {AcDbPolyline::desc, [] { return static_cast<CDrawObject*>(new CPolyObject); }},
      {AcDb2dPolyline::desc, [] { return static_cast<CDrawObject*>(new C2dPolyObject); }},
      {AcDb3dPolyline::desc, [] { return static_cast<CDrawObject*>(new C3dPolyObject); }},
      {AcDbSpline::desc, [] { return static_cast<CDrawObject*>(new CSplineObject); }},
      {AcDbDimension::desc, [] { return static_cast<CDrawObject*>(new CDimensionObject); }},
      {AcDbSolid::desc, [] { return static_cast<CDrawObject*>(new CSolidObject); }},
      {AcDbEllipse::desc, [] { return static_cast<CDrawObject*>(new CEllipseObject); }},
  };
  for (const Kind& k : kinds) {
    if (!entity->isKindOf(k.cls())) continue;
    CDrawObject* object = k.make();
    object->SetFromEntity(entity, xform, source);
    return object;
  }
  return nullptr;
}

// ---- lines and circles ----

void CLineObject::SetFromEntity(const AcDbEntity* entity, const AcGeMatrix3d& xform, const AcDbEntity* source) {
  const AcDbLine* line = AcDbLine::cast(entity);
  if (!line) return;
  m_start = xform * line->startPoint();
  m_end = xform * line->endPoint();
  SetColorFromEntity(source ? source : entity);
}

void CLineObject::Draw(CDC* dc, const AcGeMatrix3d& view, AcCmColor background, double) {
  PenScope pen(dc, 1, PenColor(background));
  CPoint a = ToPixel(view * m_start), b = ToPixel(view * m_end);
  dc->MoveTo(a.x, a.y);
  dc->LineTo(b.x, b.y);
}

void CCircleObject::SetFromEntity(const AcDbEntity* entity, const AcGeMatrix3d& xform,
                                  const AcDbEntity* source) {
  const AcDbCircle* circle = AcDbCircle::cast(entity);
  if (!circle) return;
  m_center = xform * circle->center();
  // Only a centre and one radius are kept, so the transform enters the radius as a single factor;
  // Draw does the same with the view.
  m_radius = circle->radius() * xform.scale();
  SetColorFromEntity(source ? source : entity);
}

void CCircleObject::Draw(CDC* dc, const AcGeMatrix3d& view, AcCmColor background, double) {
  PenScope pen(dc, 1, PenColor(background));
  DrawCircleArcs(dc, CircleBox(view * m_center, m_radius * view.scale()));
}

// ---- point lists ----

void CPointListObject::SampleCurve(const AcDbCurve* curve, double start, double end, const AcGeMatrix3d& xform,
                                   bool withStart) {
  // The curve's own math, built once: the entity would build it again for every parameter.
  tvxge::Curve math;
  // When no direct curve is available, pointAt asks the entity instead. Parameters that yield no
  // point are left out, and the line then joins the neighbouring points.
  const bool direct = curve->tvxCurve(math);
  auto pointAt = [&](double t, AcGePoint3d& p) {
    if (direct) {
      p = math.pointAt(t);
      return true;
    }
    return curve->getPointAtParam(t, p) == Acad::eOk;
  };
  AcGePoint3d p;
  // Callers pass false when the segment before has already left this point at the end of the list,
  // which would otherwise hold it twice.
  if (withStart && pointAt(start, p)) m_points.append(xform * p);
  // Whole steps are counted from the start and the exact end is added afterwards, so a remaining
  // part step is still covered. A polyline segment has a span of 1.0, giving 1.0 / 0.05236 = 19
  // inner points and then the end. A zero, negative or NaN span fails the first test and gives no
  // inner points.
  double span = end - start;
  // A damaged entity may give a span no drawing holds; such a curve is drawn by its ends.
  int n = span > 0.0 && span < 1e6 ? static_cast<int>(span / kSampleStep) : 0;
  for (int k = 1; k <= n; ++k)
    if (pointAt(start + k * kSampleStep, p)) m_points.append(xform * p);
  if (pointAt(end, p)) m_points.append(xform * p);
}

void CPointListObject::Draw(CDC* dc, const AcGeMatrix3d& view, AcCmColor background, double) {
  if (m_points.isEmpty()) return;
  PenScope pen(dc, 1, PenColor(background));
  CPoint p = ToPixel(view * m_points[0]);
  dc->MoveTo(p.x, p.y);
  for (int i = 1; i < m_points.length(); ++i) {
    p = ToPixel(view * m_points[i]);
    dc->LineTo(p.x, p.y);
  }
}

void CArcObject::SetFromEntity(const AcDbEntity* entity, const AcGeMatrix3d& xform, const AcDbEntity* source) {
  const AcDbArc* arc = AcDbArc::cast(entity);
  if (!arc) return;
  double s = 0, e = 0;
  arc->getStartParam(s);
  arc->getEndParam(e);
  SampleCurve(arc, s, e, xform, true);
  SetColorFromEntity(source ? source : entity);
}

void CEllipseObject::SetFromEntity(const AcDbEntity* entity, const AcGeMatrix3d& xform,
                                   const AcDbEntity* source) {
  const AcDbEllipse* ellipse = AcDbEllipse::cast(entity);
  if (!ellipse) return;
  double s = 0, e = 0;
  ellipse->getStartParam(s);
  ellipse->getEndParam(e);
  SampleCurve(ellipse, s, e, xform, true);
  SetColorFromEntity(source ? source : entity);
}

void CEllipseObject::Draw(CDC* dc, const AcGeMatrix3d& view, AcCmColor background, double viewHeight) {
  if (m_points.length() >= 2) CPointListObject::Draw(dc, view, background, viewHeight);
}

// Builds one continuous point list. Each segment starts where the one before ended, so only
// segment 0 adds its own start and the others add what follows it.
void CPolyObject::SetFromEntity(const AcDbEntity* entity, const AcGeMatrix3d& xform, const AcDbEntity* source) {
  const AcDbPolyline* pline = AcDbPolyline::cast(entity);
  if (!pline) return;
  unsigned int verts = pline->numVerts();
  // Four vertices make three segments when open and four when closed. The test for zero matters
  // because the count is unsigned: 0 - 1 would wrap to a huge number of segments.
  unsigned int segments = pline->isClosed() ? verts : (verts > 0 ? verts - 1 : 0);
  for (unsigned int i = 0; i < segments; ++i) {
    switch (pline->segType(i)) {
      case AcDbPolyline::kLine: {
        AcGeLineSeg3d seg;
        if (pline->getLineSegAt(i, seg) != Acad::eOk) break;
        if (i == 0) m_points.append(xform * seg.startPoint());
        m_points.append(xform * seg.endPoint());
        break;
      }
      case AcDbPolyline::kArc: {
        AcGePoint3d p0, p1;
        pline->getPointAt(i, p0);
        // The modulo leads the closing segment back to vertex 0; with four vertices, segment 3
        // runs from vertex 3 to (3 + 1) % 4 = 0.
        pline->getPointAt((i + 1) % verts, p1);
        double s = 0, e = 0;
        pline->getParamAtPoint(p0, s);
        // The closing arc ends at the end parameter: the parameter at the first vertex is 0.
        if (pline->isClosed() && i + 1 == segments)
          pline->getEndParam(e);
        else
          pline->getParamAtPoint(p1, e);
        SampleCurve(pline, s, e, xform, i == 0);
        // The closing arc ends on the start vertex itself, not on a point computed near it.
        if (pline->isClosed() && i + 1 == segments && !m_points.isEmpty()) {
          AcGePoint3d start;
          pline->getPointAt(0, start);
          m_points[m_points.length() - 1] = xform * start;
        }
        break;
      }
      default:
        break;
    }
  }
  SetColorFromEntity(source ? source : entity);
}

// A bulge belongs to the vertex where its segment begins, so the loop looks back: on reaching a
// vertex, the bulge remembered from the one before decides whether a straight line or a sampled
// arc leads to it.
void C2dPolyObject::SetFromEntity(const AcDbEntity* entity, const AcGeMatrix3d& xform,
                                  const AcDbEntity* source) {
  const AcDb2dPolyline* pline = AcDb2dPolyline::cast(entity);
  if (!pline) return;
  std::unique_ptr<AcDbObjectIterator> it(pline->vertexIterator());
  bool first = true;
  AcGePoint3d firstPos, prevPos;
  double prevBulge = 0.0;
  for (; it && !it->done(); it->step()) {
    AcDb2dVertex* vertex = nullptr;
    // A vertex that cannot be opened is skipped, and the vertices on either side of it are then
    // joined using the bulge of the earlier one.
    if (pline->openVertex(vertex, it->objectId(), AcDb::kForRead) != Acad::eOk) continue;
    AcGePoint3d pos = pline->vertexPosition(*vertex);
    double bulge = vertex->bulge();
    vertex->close();
    if (first) {
      m_points.append(xform * pos);
      firstPos = pos;
      first = false;
    } else if (Tvx_IsNearZero(prevBulge, kPrecision)) {
      m_points.append(xform * pos);
    } else {
      double s = 0, e = 0;
      pline->getParamAtPoint(prevPos, s);
      pline->getParamAtPoint(pos, e);
      SampleCurve(pline, s, e, xform, false);
    }
    prevPos = pos;
    prevBulge = bulge;
  }
  // The last vertex's bulge shapes the closing segment. Its end has to be the end parameter: for
  // four vertices the span runs from 3 to 4, whereas the parameter at the first vertex is 0 and
  // would make the span negative.
  if (!first && pline->isClosed()) {
    if (Tvx_IsNearZero(prevBulge, kPrecision)) {
      m_points.append(xform * firstPos);
    } else {
      double s = 0, e = 0;
      pline->getParamAtPoint(prevPos, s);
      pline->getEndParam(e);
      SampleCurve(pline, s, e, xform, false);
    }
  }
  SetColorFromEntity(source ? source : entity);
}

// ---- composite kinds ----

CCompositeObject::CCompositeObject() : m_children(new CBlockPreview) {}

// The child list owns its objects, so this also frees composites nested inside it.
CCompositeObject::~CCompositeObject() {
  delete m_children;
}

// The children already carry the block transform from loading, so the view is handed on unchanged.
// Their own colours are used, not the one held by this object.
void CCompositeObject::Draw(CDC* dc, const AcGeMatrix3d& view, AcCmColor background, double viewHeight) {
  m_children->Draw(dc, view, background, viewHeight);
}

// Exploding gives simple pieces that go back through CreateFromEntity. They are read in full at
// that point, so the temporary entities can go when the method ends.
void C3dPolyObject::SetFromEntity(const AcDbEntity* entity, const AcGeMatrix3d& xform, const AcDbEntity*) {
  Pieces pieces;
  if (!entity || entity->explode(pieces.items) != Acad::eOk) return;
  for (int i = 0; i < pieces.items.length(); ++i) AppendCreated(*m_children, pieces.items[i], xform, nullptr);
}

// The spline is replaced by a temporary 3D polyline through its facet points, and the exploded
// pieces of that polyline become the children. If faceting or exploding fails, the child list
// stays empty.
void CSplineObject::SetFromEntity(const AcDbEntity* entity, const AcGeMatrix3d& xform, const AcDbEntity*) {
  const AcDbSpline* spline = AcDbSpline::cast(entity);
  AcGePoint3dArray points;
  if (!spline || !Tvx_FacetSplinePoints(spline, kFacetFactor, points)) return;
  AcDb3dPolyline pline(AcDb::k3dSimplePoly, points);
  // The pieces take their colour from this polyline, so it needs the spline's properties before it
  // is exploded; otherwise they would get the defaults of a new entity.
  pline.setPropertiesFrom(spline);
  Pieces pieces;
  if (pline.explode(pieces.items) != Acad::eOk) return;
  for (int i = 0; i < pieces.items.length(); ++i) AppendCreated(*m_children, pieces.items[i], xform, nullptr);
}

// The exploded pieces hold lines and text, which can be converted directly, and block references
// for the arrowheads, which have no entry in the table and are therefore exploded once more.
void CDimensionObject::SetFromEntity(const AcDbEntity* entity, const AcGeMatrix3d& xform, const AcDbEntity*) {
  const AcDbDimension* dim = AcDbDimension::cast(entity);
  if (!dim) return;
  AcCmColor lineColor = dim->dimclrd();
  Pieces pieces;
  if (dim->explode(pieces.items) != Acad::eOk) return;
  for (int i = 0; i < pieces.items.length(); ++i) {
    AcDbEntity* piece = pieces.items[i];
    if (!piece->isKindOf(AcDbBlockReference::desc())) {
      AppendCreated(*m_children, piece, xform, nullptr);
      continue;
    }
    // Arrowheads take the dimension line's colour.
    Pieces arrow;
    if (piece->explode(arrow.items) != Acad::eOk) continue;
    for (int j = 0; j < arrow.items.length(); ++j) {
      // Conversion sets a colour of its own, taken from the block reference, so SetColor has to
      // come after it to have an effect.
      CDrawObject* object = CreateFromEntity(arrow.items[j], xform, piece);
      if (!object) continue;
      object->SetColor(lineColor);
      m_children->Append(object);
    }
  }
}

// ---- solids and texts ----

void CSolidObject::SetFromEntity(const AcDbEntity* entity, const AcGeMatrix3d& xform, const AcDbEntity* source) {
  const AcDbSolid* solid = AcDbSolid::cast(entity);
  if (!solid) return;
  AcGePoint3d pts[4];
  // A solid with three corners gets its third corner again as the fourth. The outline then runs 0,
  // 1, 2, 2, 0, a triangle with one edge of no length. Fewer than three corners leave the object
  // without new values.
  int read = 0;
  while (read < 4 && solid->getPointAt(static_cast<Adesk::UInt16>(read), pts[read]) == Acad::eOk) ++read;
  if (read < 3) return;
  for (int i = 0; i < 3; ++i) m_corners[i] = xform * pts[i];
  m_corners[3] = read == 4 ? xform * pts[3] : m_corners[2];
  SetColorFromEntity(source ? source : entity);
}

void CSolidObject::Draw(CDC* dc, const AcGeMatrix3d& view, AcCmColor background, double) {
  PenScope pen(dc, 1, PenColor(background), true);
  POINT pts[5];
  OutlineCorners(m_corners, view, pts);
  dc->Polygon(pts, 5);
}

// On failure the caller's array is left untouched; on success its former contents are replaced by
// exactly four points.
bool Tvx_GetMTextBoxPoints(const AcDbMText* mtext, AcGePoint3dArray& corners) {
  if (!mtext) return false;
  AcDbExtents ext;
  if (mtext->getGeomExtents(ext) != Acad::eOk) return false;
  double w = mtext->actualWidth();
  AcGePoint3d loc = mtext->location();
  double minX = ext.minPoint().x, minY = ext.minPoint().y, maxY = ext.maxPoint().y;
  AcGeMatrix3d rot = AcGeMatrix3d::rotation(mtext->rotation(), AcGeVector3d::kZAxis, loc);
  // Top left, top right, bottom left, bottom right: the row order that OutlineCorners expects. The
  // width comes from the text itself, and only the left edge and the heights from the extents.
  const AcGePoint3d box[4] = {{minX, maxY, 0}, {minX + w, maxY, 0}, {minX, minY, 0}, {minX + w, minY, 0}};
  corners.setLogicalLength(0);
  for (const AcGePoint3d& p : box) corners.append(rot * p);
  return true;
}

// Works only for text that is in the database, because the entity list is fetched through its
// ads_name. A temporary piece from an explosion has no object id and gives false.
bool Tvx_GetTextBoxPoints(const AcDbText* text, AcGePoint3dArray& corners) {
  if (!text || text->objectId().isNull()) return false;
  ads_name name;
  if (acdbGetAdsName(name, text->objectId()) != Acad::eOk) return false;
  resbuf* list = acdbEntGet(name);
  if (!list) return false;
  ads_point lower = {0, 0, 0}, upper = {0, 0, 0};
  AcGePoint3d p;
  bool havePoint = false;
  // Group 10 holds the text's insertion point. It is needed because the box corners are added to
  // it as offsets below.
  for (const resbuf* rb = list; rb; rb = rb->rbnext)
    if (rb->restype == 10) {
      p.set(rb->resval.rpoint[X], rb->resval.rpoint[Y], rb->resval.rpoint[Z]);
      havePoint = true;
      break;
    }
  bool boxed = havePoint && acedTextBox(list, lower, upper) == RTNORM;
  // The list is needed until acedTextBox has returned and has to be released on success and
  // failure alike, hence the result is kept in a flag and tested afterwards.
  acutRelRb(list);
  if (!boxed) return false;
  const double box[4][2] = {{p.x + lower[X], p.y + upper[Y]},
                            {p.x + upper[X], p.y + upper[Y]},
                            {p.x + lower[X], p.y + lower[Y]},
                            {p.x + upper[X], p.y + lower[Y]}};
  // In acedTrans, 1 means the current UCS and 0 the world system; the zero passed after them marks
  // a point rather than a displacement. The output starts as a copy of the input, so a corner that
  // is not written keeps its untransformed place.
  resbuf ucs, wcs;
  ucs.restype = wcs.restype = RTSHORT;
  ucs.resval.rint = 1;
  wcs.resval.rint = 0;
  corners.setLogicalLength(0);
  for (const auto& c : box) {
    ads_point in = {CleanZero(c[0]), CleanZero(c[1]), 0.0}, out = {in[X], in[Y], 0.0};
    acedTrans(in, &ucs, &wcs, 0, out);
    corners.append(AcGePoint3d(out[X], out[Y], out[Z]));
  }
  return true;
}

void CTextObject::SetFromEntity(const AcDbEntity* entity, const AcGeMatrix3d& xform, const AcDbEntity* source) {
  AcGePoint3dArray corners;
  if (const AcDbMText* mtext = AcDbMText::cast(entity))
    Tvx_GetMTextBoxPoints(mtext, corners);
  else
    Tvx_GetTextBoxPoints(AcDbText::cast(entity), corners);
  // Both helpers either store four corners or leave the new array empty, so the length tells
  // whether they succeeded.
  if (corners.length() != 4) return;
  for (int i = 0; i < 4; ++i) m_corners[i] = xform * corners[i];
  SetColorFromEntity(source ? source : entity);
}

void CTextObject::Draw(CDC* dc, const AcGeMatrix3d& view, AcCmColor background, double) {
  PenScope pen(dc, 1, PenColor(background));
  POINT pts[5];
  OutlineCorners(m_corners, view, pts);
  dc->Polyline(pts, 5);
}

// ---- the insertion point ----

void CInsPointObject::SetFromEntity(const AcDbEntity*, const AcGeMatrix3d& xform, const AcDbEntity*) {
  // The mark needs no entity: it sits at the origin of the block's own coordinates.
  m_point = xform * AcGePoint3d::kOrigin;
  red = GetRValue(kInsertionMarkColor);
  green = GetGValue(kInsertionMarkColor);
  blue = GetBValue(kInsertionMarkColor);
}

// The size depends on the view height in pixels and not on the view's scale, so the mark looks
// equally large for small and large blocks. A height of 200 gives 200 * 3 / 40 * 0.5 = 7.5 as the
// radius. The cross runs between the corners of the box and so reaches beyond the circle.
void CInsPointObject::Draw(CDC* dc, const AcGeMatrix3d& view, AcCmColor background, double viewHeight) {
  PenScope pen(dc, 2, PenColor(background));
  double r = viewHeight * 3.0 / 40.0 * 0.5;
  PixelBox b = CircleBox(view * m_point, r);
  DrawCircleArcs(dc, b);
  dc->MoveTo(b.left, b.top);
  dc->LineTo(b.right, b.bottom);
  dc->MoveTo(b.left, b.bottom);
  dc->LineTo(b.right, b.top);
}

// ---- the preview of a block ----

CBlockPreview::CBlockPreview() {
  m_objects.SetSize(0, 8);
}

CBlockPreview::~CBlockPreview() {
  for (INT_PTR i = 0; i < m_objects.GetSize(); ++i) delete m_objects[i];
}

// The first box is taken as it is, since there is nothing to compare it with. Later ones move an
// edge only when they pass it by more than the tolerance, so rounding noise changes nothing. The
// top left corner is derived again on each call to stay in step with the edges; Z is dropped.
void CBlockPreview::GrowExtents(const AcGePoint3d& minPoint, const AcGePoint3d& maxPoint) {
  const double tol = Tvx_PrecisionTolerance(kPrecision);
  if (!m_hasExtents) {
    m_minX = minPoint.x;
    m_minY = minPoint.y;
    m_maxX = maxPoint.x;
    m_maxY = maxPoint.y;
    m_hasExtents = true;
  } else {
    if (minPoint.x < m_minX - tol) m_minX = minPoint.x;
    if (minPoint.y < m_minY - tol) m_minY = minPoint.y;
    if (maxPoint.x > m_maxX + tol) m_maxX = maxPoint.x;
    if (maxPoint.y > m_maxY + tol) m_maxY = maxPoint.y;
  }
  m_corner.set(m_minX, m_maxY, 0.0);
}

void CBlockPreview::AddInsertionMark() {
  auto* mark = new CInsPointObject;
  mark->SetFromEntity(nullptr, AcGeMatrix3d::kIdentity, nullptr);
  Append(mark);
}

void CBlockPreview::Draw(CDC* dc, const AcGeMatrix3d& view, AcCmColor background, double viewHeight) const {
  for (INT_PTR i = 0; i < m_objects.GetSize(); ++i) m_objects[i]->Draw(dc, view, background, viewHeight);
}

// Goes depth first and puts the contents of nested references into this same list, so no block
// structure remains. Returns false only when the record gives no iterator; a failure further down
// costs just that nested block.
bool CBlockPreview::AddRecord(const AcDbBlockTableRecord* record, const AcGeMatrix3d& xform, int depth) {
  AcDbBlockTableRecordIterator* raw = nullptr;
  if (record->newIterator(raw, true, true) != Acad::eOk || !raw) return false;
  std::unique_ptr<AcDbBlockTableRecordIterator> it(raw);
  for (; !it->done(); it->step()) {
    AcDbEntity* entity = nullptr;
    // An entity that cannot be opened is passed over so that the rest of the block still appears.
    if (it->getEntity(entity, AcDb::kForRead) != Acad::eOk || !entity) continue;
    AcDbExtents ext;
    bool hasExt = entity->getGeomExtents(ext) == Acad::eOk;
    if (const AcDbBlockReference* ref = AcDbBlockReference::cast(entity)) {
      AcGeMatrix3d refXform;
      ref->getCompoundObjectTransform(refXform);
      AcDbBlockTableRecord* inner = nullptr;
      if (depth < kMaxNesting && acdbOpenObject(inner, ref->blockTableRecord(), AcDb::kForRead) == Acad::eOk) {
        // The inner transform applies first, then the outer one. If the reference doubles the size
        // and moves by 10 in X, a point at (1, 1) in the inner block lands at (12, 2) before xform
        // acts on it.
        AddRecord(inner, xform * refXform, depth + 1);
        inner->close();
        // Only the top level counts. The reference's own extents already enclose its contents,
        // while entities inside it report theirs in the inner block's coordinates and would
        // distort the box.
        if (depth == 0 && hasExt) GrowExtents(ext.minPoint(), ext.maxPoint());
      } else {
        acutPrintf(L"\nCannot open block table record!");
      }
    } else if (CDrawObject* object = CDrawObject::CreateFromEntity(entity, xform, nullptr)) {
      Append(object);
      // Unsupported kinds reach neither this call nor the list, so they do not enlarge the area to
      // be shown.
      if (depth == 0 && hasExt) GrowExtents(ext.minPoint(), ext.maxPoint());
    }
    entity->close();
  }
  return true;
}

// The caller owns the result. Null means that the block was not found, could not be read or holds
// nothing that can be drawn.
CBlockPreview* CBlockPreview::Load(const TCHAR* blockName, int index) {
  AcDbDatabase* db = WorkingDb();
  AcDbBlockTable* table = nullptr;
  if (!db || !blockName || db->getBlockTable(table, AcDb::kForRead) != Acad::eOk) return nullptr;
  AcDbBlockTableRecord* record = nullptr;
  Acad::ErrorStatus es = table->getAt(blockName, record, AcDb::kForRead);
  table->close();
  if (es != Acad::eOk || !record) return nullptr;
  // Has to be set up before AddRecord, which is where the colours are read.
  SevenValueScope seven;
  auto preview = std::make_unique<CBlockPreview>();
  preview->SetName(blockName);
  preview->SetExplodable(record->explodable() ? 1 : 0);
  bool iterated = preview->AddRecord(record, AcGeMatrix3d::kIdentity, 0);
  record->close();
  // Tested before the insertion mark is added, as the mark would make an empty block look filled.
  if (!iterated || preview->GetCount() == 0) return nullptr;
  // The mark is added only if the origin lies inside the extents or on their edge. A block from -5
  // to 20 in X and 0 to 10 in Y gets it; one that starts at X = 3 does not.
  if (preview->m_hasExtents && Tvx_IsNotPositive(preview->m_minX, kPrecision) &&
      Tvx_IsNotPositive(preview->m_minY, kPrecision) && Tvx_IsNotNegative(preview->m_maxX, kPrecision) &&
      Tvx_IsNotNegative(preview->m_maxY, kPrecision))
    preview->AddInsertionMark();
  preview->SetIndex(index);
  return preview.release();
}

// Emptying the array after the deletes is essential: pointers left behind would be deleted again
// by the next clear.
void Tvx_ClearBlockPreviews(CBlockPreviewArray& previews) {
  for (INT_PTR i = 0; i < previews.GetSize(); ++i) delete previews[i];
  previews.RemoveAll();
}

void Tvx_DeleteBlockPreviews(CBlockPreviewArray& previews) {
  Tvx_ClearBlockPreviews(previews);
  previews.FreeExtra();
}

// A bad index or an empty slot gives an empty string, so a list selection of -1 can be passed in
// directly.
CString Tvx_GetBlockPreviewName(const CBlockPreviewArray& previews, int index) {
  if (index < 0 || index >= previews.GetSize() || !previews[index]) return CString();
  return previews[index]->Name();
}
