// CWeldDrawCtrl: the twenty basic symbols of the base editions, their extents for the layout, and
// one side of the reference line drawn in order.
#include <cmath>
#include <iterator>

#include "weld_draw.h"
#include "weld_tables.h"

// Builds the entities for one side of a weld symbol and reports how far each symbol reaches left
// and right of C. A table ties a symbol number to an extent method and a drawing method; both rely
// on the same offsets, so they must change together. Shapes are written in their upper form, and
// AddSymbol mirrors them for the lower side unless told not to. It also records in the side's
// SideLayout the front point on which later items stack. DrawSide fixes the order in which symbol,
// texts and marks are drawn.
AcDbEntity* WeldShape::Line(double x0, double y0, double x1, double y1) {
  return new AcDbLine(AcGePoint3d(x0, y0, 0), AcGePoint3d(x1, y1, 0));
}

// Angles come in degrees and are converted because AcDbArc takes radians. The sweep is
// counterclockwise from a to b, so 270 to 0 is the lower right quarter of the circle.
AcDbEntity* WeldShape::Arc(double cx, double cy, double r, double a, double b) {
  return new AcDbArc(AcGePoint3d(cx, cy, 0), r, a * M_PI / 180, b * M_PI / 180);
}

// Vertices follow the order of the list, and closed adds the edge from the last point back to the
// first, so three points are enough for a triangle.
AcDbEntity* WeldShape::Poly(std::initializer_list<AcGePoint2d> points, bool closed) {
  auto* pl = new AcDbPolyline(static_cast<unsigned>(points.size()));
  unsigned i = 0;
  for (const AcGePoint2d& p : points) pl->addVertexAt(i++, p);
  pl->setClosed(closed);
  return pl;
}

namespace {

using namespace WeldShape;
constexpr double kTol = 1e-6;
const double kCos30 = std::cos(M_PI / 6);

// Anything below 1e-6 counts as zero, so an allowance of 0 or mere rounding noise selects the
// formulas without a contour mark.
bool Positive(double v) {
  return v >= kTol;
}

AcGePoint3d Pt(double x, double y) {
  return AcGePoint3d(x, y, 0);
}

// With the axis at 10, a y of 15 becomes 5; a point on the axis stays where it is.
double MirrorY(double y, double axis) {
  return 2 * axis - y;
}

// The mirror image about the horizontal line y = axis, computed per kind so that arcs keep a
// +Z normal (their angles turn to the negated, swapped ones).
void MirrorAbout(AcDbEntity* entity, double axis) {
  if (auto* line = AcDbLine::cast(entity)) {
    AcGePoint3d a = line->startPoint(), b = line->endPoint();
    line->setStartPoint(Pt(a.x, MirrorY(a.y, axis)));
    line->setEndPoint(Pt(b.x, MirrorY(b.y, axis)));
  } else if (auto* arc = AcDbArc::cast(entity)) {
    AcGePoint3d c = arc->center();
    double a = arc->startAngle(), b = arc->endAngle();
    arc->setCenter(Pt(c.x, MirrorY(c.y, axis)));
    // Mirroring reverses the sweep, so the old end gives the new start. For an arc from 270 to 0
    // degrees, 360 - 0 is folded to 0 by fmod and 360 - 270 gives 90, so the result runs from 0 to
    // 90. Both old angles must be read before either is written.
    arc->setStartAngle(std::fmod(2 * M_PI - b, 2 * M_PI));
    arc->setEndAngle(std::fmod(2 * M_PI - a, 2 * M_PI));
  } else if (auto* circle = AcDbCircle::cast(entity)) {
    AcGePoint3d c = circle->center();
    circle->setCenter(Pt(c.x, MirrorY(c.y, axis)));
  } else if (auto* pl = AcDbPolyline::cast(entity)) {
    for (unsigned i = 0; i < pl->numVerts(); ++i) {
      AcGePoint2d p;
      pl->getPointAt(i, p);
      pl->setPointAt(i, AcGePoint2d(p.x, MirrorY(p.y, axis)));
      double bulge = 0;
      pl->getBulgeAt(i, bulge);
      // The sign of a bulge tells to which side the edge curves, so it has to flip along with the
      // points; straight edges have a bulge of 0 and need no write.
      if (bulge != 0) pl->setBulgeAt(i, -bulge);
    }
  } else if (auto* solid = AcDbSolid::cast(entity)) {
    for (Adesk::UInt16 i = 0; i < 4; ++i) {
      AcGePoint3d p;
      solid->getPointAt(i, p);
      solid->setPointAt(i, Pt(p.x, MirrorY(p.y, axis)));
    }
  } else {
    // Other entity kinds take a general reflection in the plane through y = axis whose normal is
    // the Y axis.
    AcGeMatrix3d m;
    m.setToMirroring(AcGePlane(Pt(0, axis), AcGeVector3d::kYAxis));
    entity->transformBy(m);
  }
}

using ExtentOp = double (CWeldDrawCtrl::*)(const CWeldSideInfo&, bool, bool, int);
using DrawOp = bool (CWeldDrawCtrl::*)(const CWeldSideInfo&, bool, int, WeldEntityList&);

// The two member pointers are called on the current object with this->*, so a row holds no state
// of its own.
struct SymbolOps {
  int number;
  ExtentOp extent;
  DrawOp draw;
};

// Row order does not matter, since FindOps compares numbers. A symbol without a row reserves no
// width and draws no shape.
const SymbolOps kBaseSymbols[] = {
    {kWeldFlangeBoth, &CWeldDrawCtrl::ExtentFlangeBoth, &CWeldDrawCtrl::DrawFlangeBoth},
    {kWeldFlangeHalf, &CWeldDrawCtrl::ExtentFlangeHalf, &CWeldDrawCtrl::DrawFlangeHalf},
    {kWeldIGroove, &CWeldDrawCtrl::ExtentIGroove, &CWeldDrawCtrl::DrawIGroove},
    {kWeldVGroove, &CWeldDrawCtrl::ExtentVGroove, &CWeldDrawCtrl::DrawVGroove},
    {kWeldBevel, &CWeldDrawCtrl::ExtentBevelGroove, &CWeldDrawCtrl::DrawBevelGroove},
    {kWeldJGroove, &CWeldDrawCtrl::ExtentJGroove, &CWeldDrawCtrl::DrawJGroove},
    {kWeldUGroove, &CWeldDrawCtrl::ExtentUGroove, &CWeldDrawCtrl::DrawUGroove},
    {kWeldFlareV, &CWeldDrawCtrl::ExtentFlareV, &CWeldDrawCtrl::DrawFlareV},
    {kWeldFlareBevel, &CWeldDrawCtrl::ExtentFlareBevel, &CWeldDrawCtrl::DrawFlareBevel},
    {kWeldFillet, &CWeldDrawCtrl::ExtentFillet, &CWeldDrawCtrl::DrawFillet},
    {kWeldPlug, &CWeldDrawCtrl::ExtentPlug, &CWeldDrawCtrl::DrawPlug},
    {kWeldSlot, &CWeldDrawCtrl::ExtentSlot, &CWeldDrawCtrl::DrawSlot},
    {kWeldBead, &CWeldDrawCtrl::ExtentBead, &CWeldDrawCtrl::DrawBead},
    {kWeldSurfacing, &CWeldDrawCtrl::ExtentSurfacing, &CWeldDrawCtrl::DrawSurfacing},
    {kWeldStaggered, &CWeldDrawCtrl::ExtentStaggered, &CWeldDrawCtrl::DrawStaggered},
    {kWeldEqualStaggered, &CWeldDrawCtrl::ExtentEqualStaggered, &CWeldDrawCtrl::DrawEqualStaggered},
    {kWeldSpot, &CWeldDrawCtrl::ExtentSpot, &CWeldDrawCtrl::DrawSpot},
    {kWeldArcSpot, &CWeldDrawCtrl::ExtentArcSpot, &CWeldDrawCtrl::DrawArcSpot},
    {kWeldSeam, &CWeldDrawCtrl::ExtentSeam, &CWeldDrawCtrl::DrawSeam},
    {kWeldArcSeam, &CWeldDrawCtrl::ExtentArcSeam, &CWeldDrawCtrl::DrawArcSeam},
};

// Null means that the number has no row; both callers test for it before using the pointers.
const SymbolOps* FindOps(int number) {
  for (const SymbolOps& ops : kBaseSymbols)
    if (ops.number == number) return &ops;
  return nullptr;
}

// A number in this list affects the symbol on the opposite side: through Paired it decides whether
// that one shifts left, which changes both its drawing and its extent.
const int kSymmetric[] = {430, 431, 434, 437, 444, 456, 465, 467, 470, 481, 488, 490, 513, 516, 520};

}  // namespace

bool CWeldDrawCtrl::IsSymmetricSymbol(int number) {
  for (int n : kSymmetric)
    if (n == number) return true;
  return false;
}

// A lone asymmetric symbol moves left to sit about C; two asymmetric ones share their leg at C.
bool CWeldDrawCtrl::Paired(int number, int other) {
  if (number == kWeldIGroove) return IsSymmetricSymbol(other);
  return IsSymmetricSymbol(other) && other != kWeldIGroove;
}

// DrawContour makes a mark 8H/6 wide centred on the front point, so 4H/6 is needed to each side.
// With an added fillet the mark belongs to that fillet, and the basic symbol reserves nothing for
// it.
double CWeldDrawCtrl::ContourAllowance(const CWeldSideInfo& side) const {
  return side.SUMINIKUADD == 0 && side.SURFACED.CompareNoCase(L"なし") != 0 ? 4 * H / 6 : 0;
}

// Surface and finishing texts both enter this width, so changing either one moves the added length
// text in DrawAddFillet as well as the reserved extent.
double CWeldDrawCtrl::FilletWidth(const CWeldSideInfo& side) const {
  return Weld_FilletContourWidth(H, side.SURFACED, side.FINISHED, m_idTextStyle, m_dWidthFactor, T, t, g);
}

double CWeldDrawCtrl::GetSymbolExtent(const CWeldSideInfo& side, bool left, bool upper, int other) {
  const SymbolOps* ops = FindOps(side.symbol);
  return ops ? (this->*ops->extent)(side, left, upper, other) : 0;
}

// A number without a row counts as success but leaves the side's front and anchor as they were,
// and DrawSide carries on with the texts.
bool CWeldDrawCtrl::DrawBasicSymbol(const CWeldSideInfo& side, bool upper, int other, WeldEntityList& list) {
  const SymbolOps* ops = FindOps(side.symbol);
  return ops ? (this->*ops->draw)(side, upper, other, list) : true;
}

bool CWeldDrawCtrl::DrawSide(const CWeldSideInfo& side, bool upper, int other, bool right, bool preview,
                             WeldEntityList& list) {
  // The order matters. The symbol sets the front point, the size and length texts set the two
  // edges, and the gap and angle need all three to find their place. The first failure stops the
  // chain, leaving earlier entities in the list.
  if (!DrawBasicSymbol(side, upper, other, list) || !DrawSizeText(side, upper, list) ||
      !DrawLengthText(side, upper, list) || !DrawGapAndAngle(side, upper, right, preview, list))
    return false;
  // DrawAddFillet draws its own contour mark and finishing text, so the plain call below must not
  // run as well.
  if (side.SUMINIKUADD == 1) return DrawAddFillet(side, upper, other, list);
  return DrawContourAndFinish(side, upper, list, false, AcGePoint3d(0, 0, 0));
}

// Parts are expected in upper form; pass mirror as false only when the caller has already drawn
// the lower form. The raw pointers go into the list, so a part must not be shared between two
// calls.
void CWeldDrawCtrl::AddSymbol(WeldEntityList& list, std::vector<AcDbEntity*> parts, bool upper,
                              const AcGePoint3d& anchor, const AcGePoint3d& front, bool mirror) {
  for (AcDbEntity* part : parts) {
    ApplyProperties(kWeldSymbolKind, part);
    if (!upper && mirror) MirrorAbout(part, m_C.y);
    list.push_back(part);
  }
  SideLayout& layout = SideOf(upper);
  layout.anchor = Pt(anchor.x, m_C.y);
  // The front must be mirrored exactly when the parts are, otherwise later items would stack on
  // the wrong side of the reference line.
  layout.front = (upper || !mirror) ? front : Pt(front.x, MirrorY(front.y, m_C.y));
}

// ---- Extents ------------------------------------------------------------------------------------------

double CWeldDrawCtrl::ExtentFlangeBoth(const CWeldSideInfo&, bool, bool, int) {
  return H;
}

double CWeldDrawCtrl::ExtentFlangeHalf(const CWeldSideInfo& side, bool left, bool, int other) {
  double c = ContourAllowance(side);
  // With H = 6 and no mark, the left reach is 2 + 1 = 3, which is the shift DrawFlangeHalf
  // applies, and the right reach is 7 - 3 = 4.
  if (Paired(side.symbol, other)) return left ? 2 * H / 6 + std::fabs(c - H / 6) : 4 * H / 6;
  if (!left) return 7 * H / 6;
  // With H = 6 the mark is centred 1 to the right of C and reaches 4 each way, so 3 of it stands
  // left of C. Without a mark nothing lies left of the leg.
  return Positive(c) ? std::fabs(c - H / 6) : 0;
}

double CWeldDrawCtrl::ExtentIGroove(const CWeldSideInfo& side, bool left, bool, int other) {
  double c = ContourAllowance(side);
  if (IsSymmetricSymbol(other)) return Positive(c) ? c : 1.5 * H / 6;
  // The mark sits midway between the two lines, 1.5H/6 right of C. With H = 6 it reaches 4 - 1.5 =
  // 2.5 to the left and 1.5 + 4 = 5.5 to the right.
  if (left) return Positive(c) ? c - 1.5 * H / 6 : 0;
  return Positive(c) ? 1.5 * H / 6 + c : 3 * H / 6;
}

double CWeldDrawCtrl::ExtentVGroove(const CWeldSideInfo&, bool, bool, int) {
  return k;
}

double CWeldDrawCtrl::ExtentBevelGroove(const CWeldSideInfo& side, bool left, bool, int) {
  double c = ContourAllowance(side);
  // The front lies 2.5H/6 right of the leg, so with H = 6 a mark reaches 1.5 to the left and 6.5
  // to the right.
  if (left) return Positive(c) ? c - 2.5 * H / 6 : 0;
  return Positive(c) ? 2.5 * H / 6 + c : k;
}

double CWeldDrawCtrl::ExtentJGroove(const CWeldSideInfo& side, bool left, bool, int) {
  double c = ContourAllowance(side);
  // Here the front is 2H/6 right of the leg; with H = 6 a mark reaches 2 left and 6 right, against
  // 0 and 4 without one.
  if (left) return Positive(c) ? c - 2 * H / 6 : 0;
  return Positive(c) ? 2 * H / 6 + c : 4 * H / 6;
}

double CWeldDrawCtrl::ExtentUGroove(const CWeldSideInfo&, bool, bool, int) {
  // The arc's radius equals half the length of a contour mark, so a mark adds no width.
  return 4 * H / 6;
}

double CWeldDrawCtrl::ExtentFlareV(const CWeldSideInfo&, bool, bool, int) {
  return H;
}

double CWeldDrawCtrl::ExtentFlareBevel(const CWeldSideInfo& side, bool left, bool, int other) {
  double c = ContourAllowance(side);
  // Once shifted by H/6 the front lies on C itself, so a mark reaches its full half length to the
  // left, and the arc's centre is 7H/6 - H/6 = H to the right.
  if (Paired(side.symbol, other)) return left ? (Positive(c) ? c : H / 6) : H;
  if (left) return Positive(c) ? c - H / 6 : 0;
  return 7 * H / 6;
}

double CWeldDrawCtrl::ExtentFillet(const CWeldSideInfo& side, bool left, bool, int other) {
  // The shift only moves width from right to left; the two reaches still add up to FilletWidth.
  double shift = Paired(side.symbol, other) ? 3 * H / 6 : 0;
  return left ? shift : FilletWidth(side) - shift;
}

double CWeldDrawCtrl::ExtentPlug(const CWeldSideInfo& side, bool, bool, int) {
  // The box is 3H/6 wide to each side, less than the 4H/6 of a contour mark, so the mark decides
  // the width when there is one.
  return side.SURFACED.CompareNoCase(L"なし") != 0 ? 4 * H / 6 : 3 * H / 6;
}

double CWeldDrawCtrl::ExtentSlot(const CWeldSideInfo& side, bool left, bool upper, int other) {
  return ExtentPlug(side, left, upper, other);
}

double CWeldDrawCtrl::ExtentBead(const CWeldSideInfo&, bool, bool, int) {
  return H * kCos30;
}

double CWeldDrawCtrl::ExtentSurfacing(const CWeldSideInfo&, bool, bool, int) {
  return 2 * H * kCos30;
}

double CWeldDrawCtrl::ExtentStaggered(const CWeldSideInfo& side, bool left, bool upper, int) {
  // Only the upper triangle is set 2.5H/6 to the left; the lower one starts at C, so the two sides
  // reserve different widths.
  if (left) return upper ? 2.5 * H / 6 : 0;
  double W = FilletWidth(side);
  return upper ? W - 2.5 * H / 6 : W;
}

double CWeldDrawCtrl::ExtentEqualStaggered(const CWeldSideInfo& side, bool left, bool upper, int) {
  double W = FilletWidth(side);
  // The triangles stand on opposite sides of C and face away from each other, so the upper one
  // reaches left by what the lower one reaches right.
  if (left) return upper ? W - k : k;
  return upper ? k : W - k;
}

double CWeldDrawCtrl::ExtentSpot(const CWeldSideInfo&, bool, bool, int) {
  return k;
}

double CWeldDrawCtrl::ExtentArcSpot(const CWeldSideInfo&, bool, bool, int) {
  return k;
}

double CWeldDrawCtrl::ExtentSeam(const CWeldSideInfo&, bool, bool, int) {
  return 2 * k;
}

double CWeldDrawCtrl::ExtentArcSeam(const CWeldSideInfo&, bool, bool, int) {
  return 2 * k;
}

// ---- Drawings (upper form at C = (x, y)) ----------------------------------------------------------

bool CWeldDrawCtrl::DrawFlangeBoth(const CWeldSideInfo&, bool upper, int, WeldEntityList& list) {
  double x = m_C.x, y = m_C.y;
  AddSymbol(list, {Arc(x - H, y + k, k, 270, 0), Arc(x + H, y + k, k, 180, 270)}, upper, Pt(x, y), Pt(x, y + k));
  return true;
}

bool CWeldDrawCtrl::DrawFlangeHalf(const CWeldSideInfo& side, bool upper, int other, WeldEntityList& list) {
  double x = m_C.x, y = m_C.y;
  double x1 = Paired(side.symbol, other) ? x - 3 * H / 6 : x;
  std::vector<AcDbEntity*> parts;
  // With an added fillet the leg is left out, because DrawAddFillet draws a longer upright of its
  // own.
  if (side.SUMINIKUADD == 0) parts.push_back(Line(x1, y + k, x1, y));
  parts.push_back(Arc(x1 + 7 * H / 6, y + k, k, 180, 270));
  double ax = x1 + H / 6;
  // PlaceStackedText aligns to the left when there is an added fillet, so the front then moves to
  // X right of the leg instead of the middle of the symbol.
  AddSymbol(list, parts, upper, Pt(ax, y), Pt(side.SUMINIKUADD == 1 ? x1 + X : ax, y + k));
  return true;
}

bool CWeldDrawCtrl::DrawIGroove(const CWeldSideInfo& side, bool upper, int other, WeldEntityList& list) {
  double x = m_C.x, y = m_C.y;
  // The lines are 3H/6 apart, so moving left by half of that puts them evenly about C.
  // DrawAddFillet repeats this offset for its stem.
  double x1 = Paired(side.symbol, other) ? x - 1.5 * H / 6 : x;
  std::vector<AcDbEntity*> parts;
  if (side.SUMINIKUADD == 0) parts.push_back(Line(x1, y + H, x1, y));
  parts.push_back(Line(x1 + 3 * H / 6, y + H, x1 + 3 * H / 6, y));
  double ax = x1 + 1.5 * H / 6;
  AddSymbol(list, parts, upper, Pt(ax, y), Pt(side.SUMINIKUADD == 1 ? x1 + X : ax, y + H));
  return true;
}

bool CWeldDrawCtrl::DrawVGroove(const CWeldSideInfo&, bool upper, int, WeldEntityList& list) {
  double x = m_C.x, y = m_C.y;
  AddSymbol(list, {Line(x - k, y + k, x, y), Line(x + k, y + k, x, y)}, upper, Pt(x, y), Pt(x, y + k));
  return true;
}

bool CWeldDrawCtrl::DrawBevelGroove(const CWeldSideInfo& side, bool upper, int, WeldEntityList& list) {
  double x = m_C.x, y = m_C.y;
  std::vector<AcDbEntity*> parts;
  if (side.SUMINIKUADD == 0) parts.push_back(Line(x, y + k, x, y));
  parts.push_back(Line(x + k, y + k, x, y));
  double ax = x + 2.5 * H / 6;
  AddSymbol(list, parts, upper, Pt(ax, y), Pt(side.SUMINIKUADD == 1 ? x + X : ax, y + k));
  return true;
}

bool CWeldDrawCtrl::DrawJGroove(const CWeldSideInfo& side, bool upper, int, WeldEntityList& list) {
  double x = m_C.x, y = m_C.y;
  std::vector<AcDbEntity*> parts;
  if (side.SUMINIKUADD == 0) parts.push_back(Line(x, y + H, x, y));
  // With H = 6 the arc is centred 6 above the line with radius 4, so it leaves the upright at
  // height 2 and ends level with the top of the leg.
  parts.push_back(Arc(x, y + H, 4 * H / 6, 270, 0));
  double ax = x + 2 * H / 6;
  AddSymbol(list, parts, upper, Pt(ax, y), Pt(side.SUMINIKUADD == 1 ? x + X : ax, y + H));
  return true;
}

bool CWeldDrawCtrl::DrawUGroove(const CWeldSideInfo&, bool upper, int, WeldEntityList& list) {
  double x = m_C.x, y = m_C.y;
  // The stem ends at 2H/6, exactly the lowest point of the arc: with H = 6, 6 - 4 = 2. Changing
  // the radius alone would open a gap.
  AddSymbol(list, {Line(x, y + 2 * H / 6, x, y), Arc(x, y + H, 4 * H / 6, 180, 0)}, upper, Pt(x, y), Pt(x, y + H));
  return true;
}

bool CWeldDrawCtrl::DrawFlareV(const CWeldSideInfo&, bool upper, int, WeldEntityList& list) {
  double x = m_C.x, y = m_C.y;
  AddSymbol(list, {Arc(x - H, y, k, 0, 90), Arc(x + H, y, k, 90, 180)}, upper, Pt(x, y), Pt(x, y + k));
  return true;
}

bool CWeldDrawCtrl::DrawFlareBevel(const CWeldSideInfo& side, bool upper, int other, WeldEntityList& list) {
  double x = m_C.x, y = m_C.y;
  double x1 = Paired(side.symbol, other) ? x - H / 6 : x;
  std::vector<AcDbEntity*> parts;
  if (side.SUMINIKUADD == 0) parts.push_back(Line(x1, y + k, x1, y));
  parts.push_back(Arc(x1 + 7 * H / 6, y, k, 90, 180));
  double ax = x1 + H / 6;
  AddSymbol(list, parts, upper, Pt(ax, y), Pt(side.SUMINIKUADD == 1 ? x1 + X : ax, y + k));
  return true;
}

bool CWeldDrawCtrl::DrawFillet(const CWeldSideInfo& side, bool upper, int other, WeldEntityList& list) {
  double x = m_C.x, y = m_C.y;
  double x1 = Paired(side.symbol, other) ? x - 3 * H / 6 : x;
  // The anchor is the triangle's corner, not its middle; FilletMarkFrame reads it back to place
  // the slanted contour mark.
  AddSymbol(list, {Poly({{x1, y + k}, {x1, y}, {x1 + k, y}}, true)}, upper, Pt(x1, y), Pt(x1, y + k));
  return true;
}

bool CWeldDrawCtrl::DrawPlug(const CWeldSideInfo&, bool upper, int, WeldEntityList& list) {
  double x = m_C.x, y = m_C.y, h = H / 2;
  AddSymbol(list, {Poly({{x - h, y}, {x - h, y + h}, {x + h, y + h}, {x + h, y}}, false)}, upper, Pt(x, y),
            Pt(x, y + h));
  return true;
}

bool CWeldDrawCtrl::DrawSlot(const CWeldSideInfo& side, bool upper, int other, WeldEntityList& list) {
  return DrawPlug(side, upper, other, list);
}

bool CWeldDrawCtrl::DrawBead(const CWeldSideInfo&, bool upper, int, WeldEntityList& list) {
  double x = m_C.x, y = m_C.y;
  // The centre lies H/2 below the line, so the arc of radius H meets the line at 30 and 150
  // degrees and peaks H/2 above it. With H = 6 the half width is about 5.2 and the height 3.
  AddSymbol(list, {Arc(x, y - 3 * H / 6, H, 30, 150)}, upper, Pt(x, y), Pt(x, y + H / 2));
  return true;
}

bool CWeldDrawCtrl::DrawSurfacing(const CWeldSideInfo&, bool upper, int, WeldEntityList& list) {
  double x = m_C.x, y = m_C.y, dx = H * kCos30;
  // Centres are H times cos 30 either side of C, so the two arcs meet at C on the reference line.
  AddSymbol(list, {Arc(x - dx, y - 3 * H / 6, H, 30, 150), Arc(x + dx, y - 3 * H / 6, H, 30, 150)}, upper, Pt(x, y),
            Pt(x, y + H / 2));
  return true;
}

bool CWeldDrawCtrl::DrawStaggered(const CWeldSideInfo&, bool upper, int, WeldEntityList& list) {
  double x = m_C.x, y = m_C.y;
  double x1 = upper ? x - 2.5 * H / 6 : x;
  AddSymbol(list, {Poly({{x1, y + k}, {x1, y}, {x1 + k, y}}, true)}, upper, Pt(x1, y), Pt(x1, y + k));
  return true;
}

bool CWeldDrawCtrl::DrawEqualStaggered(const CWeldSideInfo&, bool upper, int, WeldEntityList& list) {
  double x = m_C.x, y = m_C.y;
  // The lower triangle is the upper one turned half a revolution about C, not its mirror image. It
  // is therefore written out directly and AddSymbol is told not to mirror it.
  if (upper)
    AddSymbol(list, {Poly({{x + k, y + k}, {x, y}, {x + k, y}}, true)}, true, Pt(x + k, y), Pt(x + k, y + k));
  else
    AddSymbol(list, {Poly({{x - k, y - k}, {x, y}, {x - k, y}}, true)}, false, Pt(x - k, y), Pt(x - k, y - k), false);
  return true;
}

bool CWeldDrawCtrl::DrawSpot(const CWeldSideInfo&, bool upper, int, WeldEntityList& list) {
  double x = m_C.x, y = m_C.y;
  AddSymbol(list, {Line(x - k, y + k, x, y), Line(x, y + k, x, y), Line(x, y, x + k, y + k)}, upper, Pt(x, y),
            Pt(x, y + k));
  return true;
}

bool CWeldDrawCtrl::DrawArcSpot(const CWeldSideInfo&, bool upper, int, WeldEntityList& list) {
  double x = m_C.x, y = m_C.y;
  // The three lines cross at height k, so the shape stands on the line with its centre above it,
  // and the front is at twice that height.
  AddSymbol(list, {Line(x - k, y + 2 * k, x + k, y), Line(x, y + 2 * k, x, y), Line(x - k, y, x + k, y + 2 * k)},
            upper, Pt(x, y), Pt(x, y + 2 * k));
  return true;
}

bool CWeldDrawCtrl::DrawSeam(const CWeldSideInfo&, bool upper, int, WeldEntityList& list) {
  double x = m_C.x, y = m_C.y;
  // Two spot shapes side by side, with their feet at x - k and x + k; their inner slanted lines
  // meet at the top above C.
  AddSymbol(list,
            {Line(x - 2 * k, y + k, x - k, y), Line(x - k, y + k, x - k, y), Line(x - k, y, x, y + k),
             Line(x, y + k, x + k, y), Line(x + k, y, x + 2 * k, y + k), Line(x + k, y, x + k, y + k)},
            upper, Pt(x, y), Pt(x, y + k));
  return true;
}

bool CWeldDrawCtrl::DrawArcSeam(const CWeldSideInfo&, bool upper, int, WeldEntityList& list) {
  double x = m_C.x, y = m_C.y, e = 2 * k;
  // Two crossed shapes centred at x - k and x + k; the inner diagonals meet at C both on the line
  // and at the top.
  AddSymbol(list,
            {Line(x - e, y + e, x, y), Line(x - k, y + e, x - k, y), Line(x, y + e, x - e, y),
             Line(x, y + e, x + e, y), Line(x + k, y + e, x + k, y), Line(x + e, y + e, x, y)},
            upper, Pt(x, y), Pt(x, y + e));
  return true;
}
