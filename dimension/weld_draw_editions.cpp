/*
 * Chooses the drawing class for an edition and holds the operations that JIS Z 3021:2010 replaces.
 * One table gives each 2010 symbol number its extent and its drawing operation, so the space
 * reserved in layout and the shape drawn come from the same row. The Make operations store a
 * side's texts and widths in its SideLayout. A symbol then goes through AddSymbol, which sets the
 * side's stack front; gap, angle, contour mark and finishing text are placed from that front, so
 * the symbol has to be drawn before them. Shapes are mostly measured in u = H/6.
 */
#include "weld_draw_editions.h"

#include <algorithm>
#include <cmath>

#include "geo2d.h"
#include "weld_tables.h"

using namespace WeldShape;

namespace {

// Smallest advance, in drawing units, for which DrawGapText moves the stack front.
constexpr double kTol = 1e-6;
constexpr double kDeg = M_PI / 180;
const double kSqrt2 = std::sqrt(2.0);

// The result lies at z = 0 whatever the z of the start point, as the symbols are drawn in the XY
// plane.
AcGePoint3d Polar(const AcGePoint3d& from, double degrees, double distance) {
  return AcGePoint3d(from.x + distance * std::cos(degrees * kDeg), from.y + distance * std::sin(degrees * kDeg), 0);
}

bool IsOneOf(int number, std::initializer_list<int> numbers) {
  return std::find(numbers.begin(), numbers.end(), number) != numbers.end();
}

CString Joined(const TCHAR* format, const CString& a, const CString& b) {
  CString s;
  s.Format(format, a.GetString(), b.GetString());
  return s;
}

// An empty value yields an empty string, so an optional part vanishes together with its
// decoration: "X%s" gives "X3" for 3 and nothing at all for an empty count.
CString Wrapped(const TCHAR* format, const CString& value) {
  CString s;
  if (!value.IsEmpty()) s.Format(format, value.GetString());
  return s;
}

using ExtentOp = double (CWeldDrawCtrlZ2010::*)(const CWeldSideInfo&, bool, bool, int);
using DrawOp = bool (CWeldDrawCtrlZ2010::*)(const CWeldSideInfo&, bool, int, WeldEntityList&);

// The pointers are of the 2010 class's type, yet base class members fit as well, since a pointer
// to a base member converts to one of the derived class. A call through them is still a virtual
// call.
struct Ops2010 {
  int number;
  ExtentOp extent;  // null: the base class's extent of that number
  DrawOp draw;
};

// A new symbol needs a row here: a number without one gets extent 0 and draws nothing, with no
// error. The draw pointer must not be null, because DrawBasicSymbol calls it unchecked; only the
// extent may be.
const Ops2010 kSymbols2010[] = {
    {kWeldBacking, &CWeldDrawCtrlZ2010::ExtentBacking, &CWeldDrawCtrlZ2010::DrawBacking},
    {kWeldBead, &CWeldDrawCtrlZ2010::ExtentBead, &CWeldDrawCtrlZ2010::DrawBead},
    {kWeldEdge, &CWeldDrawCtrlZ2010::ExtentEdgeWeld, &CWeldDrawCtrlZ2010::DrawEdgeWeld},
    {kWeldFlareBevel, nullptr, &CWeldDrawCtrl::DrawFlareBevel},
    {kWeldFlareV, nullptr, &CWeldDrawCtrl::DrawFlareV},
    {kWeldIGroove, nullptr, &CWeldDrawCtrl::DrawIGroove},
    {kWeldJGroove, nullptr, &CWeldDrawCtrl::DrawJGroove},
    {kWeldKeyhole, &CWeldDrawCtrlZ2010::ExtentKeyhole, &CWeldDrawCtrlZ2010::DrawKeyhole},
    {kWeldSurfacing, &CWeldDrawCtrlZ2010::ExtentSurfacing, &CWeldDrawCtrlZ2010::DrawSurfacing},
    {kWeldPlug, &CWeldDrawCtrlZ2010::ExtentPlug, &CWeldDrawCtrlZ2010::DrawPlug},
    {kWeldBevel, nullptr, &CWeldDrawCtrl::DrawBevelGroove},
    {kWeldScarfJoint, &CWeldDrawCtrlZ2010::ExtentScarf, &CWeldDrawCtrlZ2010::DrawScarf},
    {kWeldSeam, nullptr, &CWeldDrawCtrl::DrawSeam},
    {kWeldSeam2010, &CWeldDrawCtrlZ2010::ExtentSeamOnLine, &CWeldDrawCtrlZ2010::DrawSeamOnLine},
    {kWeldSlot, &CWeldDrawCtrlZ2010::ExtentSlot, &CWeldDrawCtrlZ2010::DrawSlot},
    {kWeldSpot, nullptr, &CWeldDrawCtrl::DrawSpot},
    {kWeldSpot2010, &CWeldDrawCtrlZ2010::ExtentSpotOnLine, &CWeldDrawCtrlZ2010::DrawSpotOnLine},
    {kWeldStud, &CWeldDrawCtrlZ2010::ExtentStud, &CWeldDrawCtrlZ2010::DrawStud},
    {kWeldFillet, nullptr, &CWeldDrawCtrl::DrawFillet},
    {kWeldSurfaceJoint, &CWeldDrawCtrlZ2010::ExtentSurfaceJoint, &CWeldDrawCtrlZ2010::DrawSurfaceJoint},
    {kWeldStaggered, nullptr, &CWeldDrawCtrl::DrawStaggered},
    {kWeldEqualStaggered, nullptr, &CWeldDrawCtrl::DrawEqualStaggered},
    {kWeldUGroove, nullptr, &CWeldDrawCtrl::DrawUGroove},
    {kWeldUranami, &CWeldDrawCtrlZ2010::ExtentPenetrationBead, &CWeldDrawCtrlZ2010::DrawPenetrationBead},
    {kWeldVGroove, nullptr, &CWeldDrawCtrl::DrawVGroove},
};

const Ops2010* Find2010(int number) {
  for (const Ops2010& ops : kSymbols2010)
    if (ops.number == number) return &ops;
  return nullptr;
}

}  // namespace

CWeldDrawCtrlZ1981::~CWeldDrawCtrlZ1981() = default;
CWeldDrawCtrlZ1987::~CWeldDrawCtrlZ1987() = default;
CWeldDrawCtrlZ2000::~CWeldDrawCtrlZ2000() = default;
CWeldDrawCtrlZ2010::~CWeldDrawCtrlZ2010() = default;

// The caller owns the object and may delete it through the base pointer, whose destructor is
// virtual. An edition whose index has no case gives null, so the result must be tested before use.
CWeldDrawCtrl* Weld_NewDrawCtrl(const TCHAR* edition) {
  switch (Weld_EditionIndex(edition)) {
    case kWeldZ1981:
      return new CWeldDrawCtrlZ1981();
    case kWeldZ1987:
      return new CWeldDrawCtrlZ1987();
    case kWeldZ2000:
      return new CWeldDrawCtrlZ2000();
    case kWeldISO2553:
      return new CWeldDrawCtrlISO2553();
    case kWeldZ2010:
      return new CWeldDrawCtrlZ2010();
    default:
      return nullptr;
  }
}

// ---- JIS Z 3021:2010: layout quantities --------------------------------------------------------------

bool CWeldDrawCtrlZ2010::WithMark(const CWeldSideInfo& side) const {
  // Only なし ("none") means that no mark is wanted; any other value, an empty one included, makes
  // the extents below leave room for a mark.
  return side.SURFACED.CompareNoCase(L"なし") != 0;
}

// Asked about the symbol on the opposite side of the reference line: when it is symmetric, the
// surface joint is centred on C, otherwise its first stroke stands at C. ExtentSurfaceJoint,
// GetStackedTextExtent and DrawSurfaceJoint must all get the same answer, or the reserved space
// and the drawing drift apart.
bool CWeldDrawCtrlZ2010::IsSymmetricSymbol(int number) {
  return IsOneOf(number, {432, 434, 436, 444, 456, 462, 465, 467, 470, 479, 481, 482, 488, 490, 491, 501, 505, 513,
                          516, 518, 520});
}

// An extent is the distance the symbol reaches from C to the left or right. A row with a null
// extent falls back to the base class's own choice by number.
double CWeldDrawCtrlZ2010::GetSymbolExtent(const CWeldSideInfo& side, bool left, bool upper, int other) {
  const Ops2010* ops = Find2010(side.symbol);
  if (!ops) return 0;
  if (!ops->extent) return CWeldDrawCtrl::GetSymbolExtent(side, left, upper, other);
  return (this->*ops->extent)(side, left, upper, other);
}

// Half of the 2H width that DrawLaterPlug draws; the shape is centred on C, so both directions get
// the same value.
double CWeldDrawCtrlZ2010::ExtentPlug(const CWeldSideInfo&, bool, bool, int) {
  return H;
}
double CWeldDrawCtrlZ2010::ExtentSlot(const CWeldSideInfo&, bool, bool, int) {
  return H;
}
// Two half circles of radius 3u side by side are 12u = 2H wide, hence H each way.
double CWeldDrawCtrlZ2010::ExtentSurfacing(const CWeldSideInfo&, bool, bool, int) {
  return H;
}
// The half circle reaches 3u each way, but the toe mark of DrawContour is 8u wide and needs 4u.
// With H = 6 the extent is 3 without a mark and 4 with one.
double CWeldDrawCtrlZ2010::ExtentBead(const CWeldSideInfo& side, bool, bool, int) {
  return (WithMark(side) ? 4 : 3) * H / 6;
}
double CWeldDrawCtrlZ2010::ExtentEdgeWeld(const CWeldSideInfo& side, bool, bool, int) {
  return (WithMark(side) ? 4 : 2) * H / 6;
}
// The sides rise at 75 degrees, so at height H the triangle is H * tan 15 wide each way, about
// 1.61 for H = 6. A mark above it is wider and takes over with 4.
double CWeldDrawCtrlZ2010::ExtentKeyhole(const CWeldSideInfo& side, bool, bool, int) {
  return WithMark(side) ? 4 * H / 6 : H * std::tan(15 * kDeg);
}
// The strokes stand at 1.5u either side of C and lean left by H = 6u on the way up, so the left
// reach is 1.5u + 6u = 7.5u and the right one just the foot at 1.5u.
double CWeldDrawCtrlZ2010::ExtentScarf(const CWeldSideInfo&, bool left, bool, int) {
  return (left ? 7.5 : 1.5) * H / 6;
}
double CWeldDrawCtrlZ2010::ExtentStud(const CWeldSideInfo&, bool, bool, int) {
  return 3 * H / 6;
}
double CWeldDrawCtrlZ2010::ExtentPenetrationBead(const CWeldSideInfo&, bool, bool, int) {
  return 4 * H / 6;
}
double CWeldDrawCtrlZ2010::ExtentBacking(const CWeldSideInfo&, bool, bool, int) {
  return k;
}
double CWeldDrawCtrlZ2010::ExtentSpotOnLine(const CWeldSideInfo&, bool, bool, int) {
  return 3 * H / 6;
}
// The horizontal line sets the width here, as it runs 4u each way and the half circle only 3u.
double CWeldDrawCtrlZ2010::ExtentSeamOnLine(const CWeldSideInfo&, bool, bool, int) {
  return 4 * H / 6;
}
// The two strokes are 3u apart. Centred on C they reach 1.5u each way; otherwise the first stands
// on C and the whole width lies to the right.
double CWeldDrawCtrlZ2010::ExtentSurfaceJoint(const CWeldSideInfo&, bool left, bool, int other) {
  if (IsSymmetricSymbol(other)) return 1.5 * H / 6;
  return left ? 0 : 3 * H / 6;
}

// Measures the wider of the angle and gap texts, each at its own height (T and R). A stud has no
// angle: its GAP value in brackets takes that place, just as DrawAngleText writes it, and no gap
// text is counted.
double CWeldDrawCtrlZ2010::GetStackedTextExtent(const CWeldSideInfo& side, bool left, bool, int other) {
  bool stud = side.symbol == kWeldStud;
  CString angle = stud ? Wrapped(L"(%s)", side.GAP) : (side.ANG.IsEmpty() ? CString() : side.ANG + L"°");
  CString gap = stud ? CString() : side.GAP;
  if (angle.IsEmpty() && gap.IsEmpty()) return 0;
  double m = std::max(TextWidth(angle, T), TextWidth(gap, R));
  // With the added fillet the texts stand wholly to the right, starting X away, so nothing is
  // needed on the left.
  if (side.SUMINIKUADD == 1) return left ? 0 : X + m;
  double u = H / 6, offset = 0;
  switch (side.symbol) {
    case kWeldIGroove:
    case kWeldSurfaceJoint:
      offset = IsSymmetricSymbol(other) ? 0 : 1.5 * u;
      break;
    case kWeldScarfJoint:
      offset = -u;  // left m/2 + u, right m/2 - u
      break;
    case kWeldFlareBevel:
      offset = u;
      break;
    case kWeldJGroove:
      offset = 2 * u;
      break;
    case kWeldBevel:
      offset = 2.5 * u;
      break;
  }
  // The text is centred at the offset to the right of C. For a bevel with H = 6 and m = 4 the
  // offset is 2.5: the right side needs 4.5, and the left would be -0.5, which is cut to 0 because
  // an extent is never negative.
  double e = m / 2 + (left ? -offset : offset);
  return e < 0 ? 0 : e;
}

// ---- Texts -------------------------------------------------------------------------------------------

double CWeldDrawCtrlZ2010::MakeSizeText(const CWeldSideInfo& side, bool upper) {
  // The symbol number decides how depth or leg and size are combined. With DEEPORLEGLEN 8 and SIZE
  // 10 one group gives "8(10)" and the fillet group "8X10"; if one leg is missing the fillet shows
  // SIZE alone. A number in no branch leaves the text empty.
  int n = side.symbol;
  CString text;
  if (IsOneOf(n, {434, 436, 462, 465, 481, 482, 490, 491, 501}))
    text = side.SIZE;
  else if (n == kWeldIGroove)
    text = Wrapped(L"(%s)", side.SIZE);
  else if (IsOneOf(n, {459, 472, 516, 520}))
    text = side.SIZE.IsEmpty() ? side.DEEPORLEGLEN : Joined(L"%s(%s)", side.DEEPORLEGLEN, side.SIZE);
  else if (IsOneOf(n, {470, 488}))
    text = (side.DEEPORLEGLEN.IsEmpty() && side.SIZE.IsEmpty()) ? CString()
                                                                : Joined(L"%sX%s", side.DEEPORLEGLEN, side.SIZE);
  else if (n == kWeldScarfJoint)
    text = Wrapped(L"%s°", side.SIZE);
  else if (IsOneOf(n, {502, 510, 513}))
    text = side.DEEPORLEGLEN.IsEmpty() ? side.SIZE : Joined(L"%sX%s", side.DEEPORLEGLEN, side.SIZE);
  // Text and width are kept per side for the later steps, and are overwritten even when empty so
  // that nothing of an earlier symbol remains.
  SideLayout& layout = SideOf(upper);
  layout.sizeText = text;
  layout.sizeWidth = TextWidth(text, T);
  layout.circled = false;
  return layout.sizeWidth;
}

// Joins length, count and pitch in the form the symbol asks for. With 50, 3 and 100 a bead gives
// "50X3-100", the fillet group "50(3)-100" and the 470 group "(3)-100", which leaves the length
// out. Empty parts drop out with their separators.
double CWeldDrawCtrlZ2010::MakeLengthText(const CWeldSideInfo& side, bool upper) {
  int n = side.symbol;
  CString text;
  if (n == kWeldBead)
    text = side.LENGTH + Wrapped(L"X%s", side.LOT) + Wrapped(L"-%s", side.PITCH);
  else if (n == kWeldSurfacing)
    text = side.LENGTH + Wrapped(L"X%s", side.LOT);
  else if (IsOneOf(n, {470, 490, 491}))
    text = Wrapped(L"(%s)", side.LOT) + Wrapped(L"-%s", side.PITCH);
  else if (IsOneOf(n, {488, 502, 510, 513}))
    text = side.LENGTH + Wrapped(L"(%s)", side.LOT) + Wrapped(L"-%s", side.PITCH);
  else if (n == kWeldStud)
    text = side.PITCH;
  else if (n == kWeldSurfaceJoint)
    text = side.LENGTH;
  SideLayout& layout = SideOf(upper);
  layout.lengthText = text;
  layout.lengthWidth = TextWidth(text, T);
  return layout.lengthWidth;
}

// Clears the text first, so a side without an added fillet ends with an empty text instead of one
// left from a previous run.
double CWeldDrawCtrlZ2010::MakeAddSizeText(const CWeldSideInfo& side, bool upper) {
  SideLayout& layout = SideOf(upper);
  layout.addSizeText.Empty();
  if (side.SUMINIKUADD != 0)
    layout.addSizeText =
        side.ADDDEEPORLEGLEN.IsEmpty() ? side.ADDSIZE : Joined(L"%sX%s", side.ADDDEEPORLEGLEN, side.ADDSIZE);
  layout.addSizeWidth = TextWidth(layout.addSizeText, T);
  return layout.addSizeWidth;
}

bool CWeldDrawCtrlZ2010::DrawSizeText(const CWeldSideInfo& side, bool upper, WeldEntityList& list) {
  return DrawPlainSizeText(side, upper, list);
}

// The rectangle is attempted only after the base class has drawn the tail successfully.
bool CWeldDrawCtrlZ2010::DrawTail(const CWeldSymInfo& info, bool right, WeldEntityList& list) {
  return CWeldDrawCtrl::DrawTail(info, right, list) && DrawClosedNote(info, right, list);
}

bool CWeldDrawCtrlZ2010::DrawGapText(const CWeldSideInfo& side, bool upper, bool right, bool preview,
                                     WeldEntityList& list) {
  int n = side.symbol;
  if (n == kWeldSurfaceJoint) {
    CWeldSideInfo asI = side;
    asI.symbol = kWeldIGroove;
    return CWeldDrawCtrl::DrawGapText(asI, upper, right, preview, list);
  }
  if (IsOneOf(n, {434, 456, 459, 472, 516, 520})) return CWeldDrawCtrl::DrawGapText(side, upper, right, preview, list);
  // Symbols 462 and 479 get their gap text here; for the remaining numbers, or an empty gap,
  // drawing nothing counts as success.
  if (!IsOneOf(n, {462, 479}) || side.GAP.IsEmpty()) return true;
  SideLayout& layout = SideOf(upper);
  AcGePoint3d Q = StackPosition(layout.front, layout.sizeEdge, layout.lengthEdge, TextWidth(side.GAP, R), upper);
  PlaceStackedText(list, side, side.GAP, R, Q, upper);
  // The front moves only outward, never back towards the symbol, so later items clear whatever
  // reaches farthest. With the front at 10, Q at 11 and R = 3 it goes to 14; on the lower side the
  // signs are reversed.
  if (upper && Q.y + R - layout.front.y >= kTol) layout.front.y = Q.y + R;
  if (!upper && layout.front.y - (Q.y - R) >= kTol) layout.front.y = Q.y - R;
  return true;
}

// For a stud the bracketed GAP value is stacked at height T in place of an angle, and the front
// then moves past it for the items that follow.
bool CWeldDrawCtrlZ2010::DrawAngleText(const CWeldSideInfo& side, bool upper, WeldEntityList& list) {
  if (side.symbol != kWeldStud) return CWeldDrawCtrl::DrawAngleText(side, upper, list);
  if (side.GAP.IsEmpty()) return true;
  SideLayout& layout = SideOf(upper);
  CString text = Wrapped(L"(%s)", side.GAP);
  AcGePoint3d Q = StackPosition(layout.front, layout.sizeEdge, layout.lengthEdge, TextWidth(text, T), upper);
  PlaceStackedText(list, side, text, T, Q, upper);
  layout.front.y = upper ? Q.y + T : Q.y - T;
  return true;
}

bool CWeldDrawCtrlZ2010::DrawContour(const CWeldSideInfo& side, bool upper, bool& hasFinish, AcGePoint3d& finish,
                                     WeldEntityList& list, bool added, const AcGePoint3d& point) {
  // Cleared before anything else, so that the return for a missing symbol leaves the caller with
  // no finishing text to place.
  hasFinish = false;
  SideLayout& layout = SideOf(upper);
  double ss = upper ? 1 : -1;
  if (!added && side.symbol == kWeldEdge) {
    // No mark: the finishing text stands right over the strokes.
    hasFinish = true;
    finish = AcGePoint3d(layout.front.x, layout.front.y + ss * t, 0);
    return true;
  }
  // Only the toe mark (止端) is built here; the other contours are left to the base class.
  if (side.SURFACED.CompareNoCase(L"止端") != 0)
    return CWeldDrawCtrl::DrawContour(side, upper, hasFinish, finish, list, added, point);
  // A mark for the added fillet takes the fillet form whatever the side's main symbol is.
  int n = added ? kWeldFillet : side.symbol;
  if (n == kWeldNone) return true;
  double u = H / 6, w = 4 * u, r = 2 * u;
  std::vector<AcDbEntity*> mark;
  AcGePoint3d fp;
  if (!IsOneOf(n, {502, 510, 513})) {
    // The mark is two half circles that touch B's level and meet at the foot of a stem. With H =
    // 6, t = 1 and B at (0, 10) on the upper side, the arcs are centred at (-2, 12) and (2, 12),
    // the stem runs from 12 to 16 and the finishing text starts at 17. The arc angles are swapped
    // below the line to keep the curves facing the symbol.
    AcGePoint3d B = StackPosition(layout.front, layout.sizeEdge, layout.lengthEdge, 8 * u, upper);
    mark.push_back(Line(B.x, B.y + ss * r, B.x, B.y + ss * (r + w)));
    double a = upper ? 180 : 0, b = upper ? 0 : 180;
    mark.push_back(Arc(B.x + r, B.y + ss * r, r, a, b));
    mark.push_back(Arc(B.x - r, B.y + ss * r, r, a, b));
    fp = AcGePoint3d(B.x, B.y + ss * (r + w + t), 0);
  } else {
    AcGePoint3d O;
    // Must come before the points below, since it also fills in O, from which they are measured.
    AcGeMatrix3d M = FilletMarkFrame(n, upper, added, point, O);
    // Distance from the right angle to the hypotenuse of a triangle with legs k. The arcs begin t
    // beyond it along the 45 degree line, and their centres and the stem's foot lie a further r
    // out.
    double m = k / kSqrt2;
    AcGePoint3d J0 = Polar(O, 45, t + m + r), J1 = Polar(O, 45, t + m + r + w);
    AcGePoint3d c1 = Polar(J0, -45, r), c2 = Polar(J0, 135, r);
    mark.push_back(Line(J0.x, J0.y, J1.x, J1.y));
    mark.push_back(Arc(c1.x, c1.y, r, 135, 315));
    mark.push_back(Arc(c2.x, c2.y, r, 135, 315));
    // The finishing point goes through the same matrix as the entities, otherwise it would stay at
    // the upper fillet while the mark moved.
    for (AcDbEntity* e : mark) e->transformBy(M);
    fp = M * Polar(O, 45, 2 * t + m + r + w);
  }
  // Properties are set before the entities join the list, which holds them from then on. The stack
  // front is not changed; the caller learns the next position from finish.
  for (AcDbEntity* e : mark) {
    ApplyProperties(kWeldSymbolKind, e);
    list.push_back(e);
  }
  hasFinish = true;
  finish = fp;
  return true;
}

// ---- Symbols -------------------------------------------------------------------------------------------

bool CWeldDrawCtrlZ2010::DrawBasicSymbol(const CWeldSideInfo& side, bool upper, int other, WeldEntityList& list) {
  // An unknown number is a success with nothing drawn, matching the extent of 0 that
  // GetSymbolExtent gives it.
  const Ops2010* ops = Find2010(side.symbol);
  return ops ? (this->*ops->draw)(side, upper, other, list) : true;
}

bool CWeldDrawCtrlZ2010::DrawBead(const CWeldSideInfo&, bool upper, int, WeldEntityList& list) {
  return DrawLaterBead(upper, list);
}

bool CWeldDrawCtrlZ2010::DrawSpotOnLine(const CWeldSideInfo&, bool upper, int, WeldEntityList& list) {
  return DrawLaterBead(upper, list);
}

bool CWeldDrawCtrlZ2010::DrawSurfacing(const CWeldSideInfo&, bool upper, int, WeldEntityList& list) {
  return DrawLaterSurfacing(upper, list);
}

bool CWeldDrawCtrlZ2010::DrawPlug(const CWeldSideInfo&, bool upper, int, WeldEntityList& list) {
  return DrawLaterPlug(upper, list);
}

bool CWeldDrawCtrlZ2010::DrawSlot(const CWeldSideInfo&, bool upper, int, WeldEntityList& list) {
  return DrawLaterPlug(upper, list);
}

bool CWeldDrawCtrlZ2010::DrawBacking(const CWeldSideInfo&, bool upper, int, WeldEntityList& list) {
  double x = m_C.x, y = m_C.y, h = 4 * H / 6;
  // Left open at the bottom, where the reference line closes the box. Like the other shapes here
  // it is always built above the line; AddSymbol mirrors it for the lower side.
  AddSymbol(list, {Poly({{x - k, y}, {x - k, y + h}, {x + k, y + h}, {x + k, y}}, false)}, upper, m_C,
            AcGePoint3d(x, y + h, 0));
  return true;
}

bool CWeldDrawCtrlZ2010::DrawEdgeWeld(const CWeldSideInfo&, bool upper, int, WeldEntityList& list) {
  double x = m_C.x, y = m_C.y, u = H / 6;
  AddSymbol(list, {Line(x, y + H, x, y), Line(x + 2 * u, y + H, x + 2 * u, y), Line(x - 2 * u, y + H, x - 2 * u, y)},
            upper, m_C, AcGePoint3d(x, y + H, 0));
  return true;
}

bool CWeldDrawCtrlZ2010::DrawKeyhole(const CWeldSideInfo&, bool upper, int, WeldEntityList& list) {
  double x = m_C.x, y = m_C.y;
  int found1 = 0, found2 = 0, found3 = 0, hit1 = 0, hit2 = 0;
  Geo2d_Line right, left, top;
  Geo2d_Point t1{0, 0}, t2{0, 0};
  Geo2d_LineFromPointAngle(x, y, 75 * kDeg, &found1, &right);
  Geo2d_LineFromPointAngle(x, y, 105 * kDeg, &found2, &left);
  Geo2d_LineFromPointAngle(x, y + H, 0, &found3, &top);
  if (found1) Geo2d_IntersectLines(right, top, &hit1, &t1);
  if (found2) Geo2d_IntersectLines(left, top, &hit2, &t2);
  // All constructions are checked before an entity is created, so a failure returns false and
  // leaves the list unchanged.
  if (!found1 || !found2 || !found3 || !hit1 || !hit2) return false;
  AddSymbol(list, {Poly({{x, y}, {t1.x, t1.y}, {t2.x, t2.y}}, true)}, upper, m_C, AcGePoint3d(x, y + H, 0));
  return true;
}

bool CWeldDrawCtrlZ2010::DrawScarf(const CWeldSideInfo&, bool upper, int, WeldEntityList& list) {
  double x = m_C.x, y = m_C.y, u = H / 6;
  // Both strokes lean at 45 degrees, H across and H up. Anchor and stack front are therefore at x
  // - H, midway between the upper ends, instead of at C.
  AddSymbol(list, {Line(x + 1.5 * u - H, y + H, x + 1.5 * u, y), Line(x - 1.5 * u - H, y + H, x - 1.5 * u, y)}, upper,
            AcGePoint3d(x - H, y, 0), AcGePoint3d(x - H, y + H, 0));
  return true;
}

bool CWeldDrawCtrlZ2010::DrawStud(const CWeldSideInfo&, bool upper, int, WeldEntityList& list) {
  double r = 3 * H / 6;
  // The circle has radius H/2 and its centre that far above C, so it touches the reference line
  // and its top is at H, the stack front.
  AcGePoint3d M(m_C.x, m_C.y + r, 0);
  AcGePoint3d a = Polar(M, 225, r), b = Polar(M, 45, r), c = Polar(M, 315, r), e = Polar(M, 135, r);
  AddSymbol(list, {new AcDbCircle(M, AcGeVector3d::kZAxis, r), Line(a.x, a.y, b.x, b.y), Line(c.x, c.y, e.x, e.y)},
            upper, m_C, AcGePoint3d(m_C.x, m_C.y + H, 0));
  return true;
}

bool CWeldDrawCtrlZ2010::DrawPenetrationBead(const CWeldSideInfo&, bool upper, int, WeldEntityList& list) {
  // A filled segment of 50 triangles fanned from C; the points in units of u, rounded as drawn.
  double u = H / 6;
  // The arc belongs to a circle of radius 25/6 centred 7/6 below the line, which passes through
  // (4, 0) and (-4, 0) and peaks at 3.
  std::vector<AcGePoint3d> points;
  points.emplace_back(4, 0, 0);
  // Runs from 18 to 162 degrees in steps of 3, with i = 25 at the top, 90 degrees. With the two
  // end points this makes 51 points, exactly what the 50 triangles below read through points[i +
  // 1].
  for (int i = 1; i <= 49; ++i) {
    double a = (18 + 3 * (i - 1)) * kDeg;
    points.emplace_back(std::round(25.0 / 6 * std::cos(a) * 1e4) / 1e4,
                        std::round((-7.0 / 6 + 25.0 / 6 * std::sin(a)) * 1e4) / 1e4, 0);
  }
  points.emplace_back(-4, 0, 0);
  auto at = [&](const AcGePoint3d& p) { return AcGePoint3d(m_C.x + p.x * u, m_C.y + p.y * u, 0); };
  std::vector<AcDbEntity*> fan;
  for (int i = 0; i < 50; ++i) fan.push_back(new AcDbSolid(m_C, at(points[i]), at(points[i + 1])));
  AddSymbol(list, fan, upper, m_C, AcGePoint3d(m_C.x, m_C.y + 3 * u, 0));
  return true;
}

bool CWeldDrawCtrlZ2010::DrawSurfaceJoint(const CWeldSideInfo&, bool upper, int other, WeldEntityList& list) {
  double u = H / 6, y = m_C.y;
  // Against a symmetric opposite symbol the pair shifts left by half its 3u spacing and so is
  // centred on C. Anchor and front follow the middle of the pair in both cases.
  double x0 = IsSymmetricSymbol(other) ? m_C.x - 1.5 * u : m_C.x;
  AddSymbol(list, {Line(x0, y + H, x0, y), Line(x0 + 3 * u, y + H, x0 + 3 * u, y)}, upper,
            AcGePoint3d(x0 + 1.5 * u, y, 0), AcGePoint3d(x0 + 1.5 * u, y + H, 0));
  return true;
}

bool CWeldDrawCtrlZ2010::DrawSeamOnLine(const CWeldSideInfo&, bool upper, int, WeldEntityList& list) {
  double x = m_C.x, y = m_C.y, u = H / 6;
  // The line crosses the half circle at height u and sticks out beyond it: with H = 6 it runs from
  // -4 to 4 at height 1 under an arc of radius 3.
  AddSymbol(list, {Arc(x, y, 3 * u, 0, 180), Line(x - 4 * u, y + u, x + 4 * u, y + u)}, upper, m_C, AcGePoint3d(x, y + 3 * u, 0));
  return true;
}
