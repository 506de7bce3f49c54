// CWeldDrawCtrlISO2553: welding symbols of ISO 2553:1992. The side marked ISOSUBLINE stands on a
// dashed identification line g away from the reference line; a staggered fillet keeps its pitch
// text beyond a second fillet mark; no root-gap, angle or finishing texts are drawn.
#include <algorithm>
#include <cmath>

#include "tvx_symtab.h"
#include "weld_draw_editions.h"
#include "weld_tables.h"

using namespace WeldShape;

namespace {

// Lengths below this count as zero, so a text width left over from rounding does not open a gap
// for a text that is not there.
constexpr double kTol = 1e-6;
constexpr double kDeg = M_PI / 180;
const double kSqrt2 = std::sqrt(2.0);
const double kSqrt3 = std::sqrt(3.0);
const double kTan15 = std::tan(15 * kDeg);
const double kCos30 = std::cos(30 * kDeg);
// Used both as the record name in the linetype table and as the name to load from TX.lin, so the
// two must stay the same.
const TCHAR kIdLineType[] = L"WELDISOSUBLINE";

// False for negative values too, not only for those near zero.
bool Positive(double v) {
  return v >= kTol;
}

bool IsOneOf(int number, std::initializer_list<int> numbers) {
  return std::find(numbers.begin(), numbers.end(), number) != numbers.end();
}

// Gives an empty string for an empty value, so that a missing number leaves no bare "X" or "()"
// behind. With the format "(%s)" the value 100 becomes "(100)".
CString Wrapped(const TCHAR* format, const CString& value) {
  CString s;
  if (!value.IsEmpty()) s.Format(format, value.GetString());
  return s;
}

using ExtentOp = double (CWeldDrawCtrlISO2553::*)(const CWeldSideInfo&, bool, bool, int);
using DrawOp = bool (CWeldDrawCtrlISO2553::*)(const CWeldSideInfo&, bool, int, WeldEntityList&);

// Ties a symbol number to the method that measures it and the one that draws it. The pointers name
// virtual methods, so a call through them still reaches an override in a derived class.
struct OpsISO {
  int number;
  ExtentOp extent;
  DrawOp draw;
};

// Rows that point to CWeldDrawCtrl use the base shape unchanged; the member pointers convert to
// the derived class by themselves. The search takes the first match, so row order does not matter
// as long as each number appears once.
const OpsISO kSymbolsISO[] = {
    {kWeldBead, &CWeldDrawCtrlISO2553::ExtentBead, &CWeldDrawCtrlISO2553::DrawBead},
    {kWeldEdge, &CWeldDrawCtrlISO2553::ExtentEdgeWeld, &CWeldDrawCtrlISO2553::DrawEdgeWeld},
    {kWeldFlangeBoth, &CWeldDrawCtrl::ExtentFlangeBoth, &CWeldDrawCtrl::DrawFlangeBoth},
    {kWeldHoldJoint, &CWeldDrawCtrlISO2553::ExtentFoldJoint, &CWeldDrawCtrlISO2553::DrawFoldJoint},
    {kWeldIGroove, &CWeldDrawCtrl::ExtentIGroove, &CWeldDrawCtrl::DrawIGroove},
    {kWeldJGroove, &CWeldDrawCtrlISO2553::ExtentJGroove, &CWeldDrawCtrlISO2553::DrawJGroove},
    {kWeldSurfacing, &CWeldDrawCtrlISO2553::ExtentSurfacing, &CWeldDrawCtrlISO2553::DrawSurfacing},
    {kWeldPermanentBack, &CWeldDrawCtrlISO2553::ExtentPermanentBacking,
     &CWeldDrawCtrlISO2553::DrawPermanentBacking},
    {kWeldPlug, &CWeldDrawCtrlISO2553::ExtentPlug, &CWeldDrawCtrlISO2553::DrawPlug},
    {kWeldBevel, &CWeldDrawCtrl::ExtentBevelGroove, &CWeldDrawCtrl::DrawBevelGroove},
    {kWeldBevelBroad, &CWeldDrawCtrlISO2553::ExtentPartialBevel, &CWeldDrawCtrlISO2553::DrawPartialBevel},
    {kWeldRemovableBack, &CWeldDrawCtrlISO2553::ExtentRemovableBacking,
     &CWeldDrawCtrlISO2553::DrawRemovableBacking},
    {kWeldScarfJoint, &CWeldDrawCtrlISO2553::ExtentScarf, &CWeldDrawCtrlISO2553::DrawScarf},
    {kWeldSeam, &CWeldDrawCtrlISO2553::ExtentSeam, &CWeldDrawCtrlISO2553::DrawSeam},
    {kWeldSeamOnSide, &CWeldDrawCtrlISO2553::ExtentSeamOnSide, &CWeldDrawCtrlISO2553::DrawSeamOnSide},
    {kWeldSlot, &CWeldDrawCtrlISO2553::ExtentSlot, &CWeldDrawCtrlISO2553::DrawSlot},
    {kWeldSpot, &CWeldDrawCtrlISO2553::ExtentSpot, &CWeldDrawCtrlISO2553::DrawSpot},
    {kWeldSpotOnSide, &CWeldDrawCtrlISO2553::ExtentSpotOnSide, &CWeldDrawCtrlISO2553::DrawSpotOnSide},
    {kWeldSteepBevel, &CWeldDrawCtrlISO2553::ExtentSteepBevel, &CWeldDrawCtrlISO2553::DrawSteepBevel},
    {kWeldSteepV, &CWeldDrawCtrlISO2553::ExtentSteepV, &CWeldDrawCtrlISO2553::DrawSteepV},
    {kWeldFillet, &CWeldDrawCtrl::ExtentFillet, &CWeldDrawCtrl::DrawFillet},
    {kWeldSurfaceJoint, &CWeldDrawCtrlISO2553::ExtentSurfaceJoint, &CWeldDrawCtrlISO2553::DrawSurfaceJoint},
    {kWeldStaggered, &CWeldDrawCtrlISO2553::ExtentStaggered, &CWeldDrawCtrlISO2553::DrawStaggered},
    {kWeldUGroove, &CWeldDrawCtrlISO2553::ExtentUGroove, &CWeldDrawCtrlISO2553::DrawUGroove},
    {kWeldVGroove, &CWeldDrawCtrl::ExtentVGroove, &CWeldDrawCtrl::DrawVGroove},
    {kWeldVBroad, &CWeldDrawCtrlISO2553::ExtentPartialV, &CWeldDrawCtrlISO2553::DrawPartialV},
};

// Null means the edition has no such symbol. GetSymbolExtent then reports width 0 and
// DrawBasicSymbol succeeds without drawing, so the two stay in step.
const OpsISO* FindISO(int number) {
  for (const OpsISO& ops : kSymbolsISO)
    if (ops.number == number) return &ops;
  return nullptr;
}

// The contour marks of the edition, compared without case.
enum IsoMark { kNoMark, kFlatMark, kConvexMark, kConcaveMark, kToeMark, kFlushMark };
// Any text outside these five, なし included, gives kNoMark, for which DrawContour adds nothing. The
// strings are data values of SURFACED and have to match them apart from case.
IsoMark MarkOf(const CString& name) {
  if (name.CompareNoCase(L"平ら") == 0) return kFlatMark;
  if (name.CompareNoCase(L"凸") == 0) return kConvexMark;
  if (name.CompareNoCase(L"凹") == 0) return kConcaveMark;
  if (name.CompareNoCase(L"止端") == 0) return kToeMark;
  if (name.CompareNoCase(L"同一") == 0) return kFlushMark;
  return kNoMark;
}

}  // namespace

CWeldDrawCtrlISO2553::~CWeldDrawCtrlISO2553() = default;

bool CWeldDrawCtrlISO2553::WithMark(const CWeldSideInfo& side) const {
  return side.SURFACED.CompareNoCase(L"なし") != 0;
}

// Works from its own list of numbers and not from the symbol table, so a symbol added there counts
// as not symmetric until its number is entered here too.
bool CWeldDrawCtrlISO2553::IsSymmetricSymbol(int number) {
  return IsOneOf(number, {434, 436, 437, 448, 456, 465, 467, 468, 470, 477, 479, 481, 486, 488, 490, 495, 499, 505,
                          516, 520, 521});
}

// The pitch strings must be emptied here: MakeLengthText writes them only for a staggered fillet,
// while DrawLengthText draws whatever they hold for any symbol. Without this a pitch text from an
// earlier layout would appear again.
void CWeldDrawCtrlISO2553::ResetLayout() {
  CWeldDrawCtrl::ResetLayout();
  m_nIdSide = 0;
  for (int i = 0; i < 2; ++i) {
    m_strPitch[i].Empty();
    m_dMainWidth[i] = m_dPitchWidth[i] = 0;
    m_pitchAnchor[i] = AcGePoint3d(0, 0, 0);
  }
  m_secondMark = AcGePoint3d(0, 0, 0);
  // Set here and not where the field is declared, so that the width follows the k in force at each
  // layout.
  m_dSecondMarkWidth = k;
}

// ---- Layout ----------------------------------------------------------------------------------------

void CWeldDrawCtrlISO2553::LayoutSymbol(const CWeldSymInfo& info, bool right) {
  // The base call comes first because the code below reads its points m_K and m_C and then
  // overwrites some of its anchors. The text widths must also be known by this point, since the
  // runs are summed from them.
  CWeldDrawCtrl::LayoutSymbol(info, right);
  // The upper side is asked first; the lower flag counts only when the upper one is not 1.
  m_nIdSide = info.m_upper.ISOSUBLINE == 1 ? 1 : (info.m_lower.ISOSUBLINE == 1 ? 2 : 0);
  if (info.m_upper.symbol != kWeldStaggered) return;

  // Right of the symbol stand, in this order: the main length texts, a second fillet mark and the
  // pitch texts, whatever the direction.
  const CWeldSideInfo* sides[2] = {&info.m_upper, &info.m_lower};
  double q[2];
  // Room taken at the arrow end by the site flag or the all-round circle. On the upper side the
  // larger of Fw and Rc counts, on the lower side only the circle. It matters for the left
  // direction alone, where the pitch text ends next to that point.
  q[0] = info.SITEWORK == 1 ? Fw : 0;
  if (info.AROUND == 1 && Positive(Rc - q[0])) q[0] = Rc;
  q[1] = info.AROUND == 1 ? Rc : 0;
  double eL[2], eR[2];
  double mainRun = 0, pitchRun = 0, farLeft = 0;
  for (int i = 0; i < 2; ++i) {
    int other = sides[1 - i]->symbol;
    eL[i] = GetSymbolExtent(*sides[i], true, i == 0, other);
    eR[i] = GetSymbolExtent(*sides[i], false, i == 0, other);
    // Both sides share one symbol origin and one second mark, so the wider side sets the run. With
    // X = 2, a right extent of 5 and a text 10 wide, the run is 2 + 5 + 2 + 10 = 19; without a
    // text it is 7.
    mainRun = std::max(mainRun, X + eR[i] + (Positive(m_dMainWidth[i]) ? X + m_dMainWidth[i] : 0));
    pitchRun = std::max(pitchRun, X + (Positive(m_dPitchWidth[i]) ? X + m_dPitchWidth[i] : 0));
  }
  double y = m_K.y, w = m_dSecondMarkWidth;
  // Everything is counted from m_C to the right. With m_C at 0, a run of 19, a mark 4 wide, X = 2
  // and a pitch text 8 wide, the mark is centred at 21, the text runs from 25 to 33 and the line
  // ends at 35, one X past it.
  if (right) {
    m_secondMark = AcGePoint3d(m_C.x + mainRun + w / 2, y, 0);
    for (int i = 0; i < 2; ++i) m_pitchAnchor[i] = AcGePoint3d(m_C.x + mainRun + w + X, y + (i == 0 ? g : -g), 0);
    m_E = AcGePoint3d(m_C.x + mainRun + w + pitchRun, y, 0);
    return;
  }
  // To the left the positions are counted back from m_K, yet the order of the parts still reads
  // from left to right. P is the room from m_K to the right edge of the second mark. With S = 3, q
  // = 0, X = 2 and a pitch text 8 wide, P is 13, so the text starts 11 before m_K and ends S
  // before it.
  double P = 0;
  for (int i = 0; i < 2; ++i) P = std::max(P, S + q[i] + (Positive(m_dPitchWidth[i]) ? X + m_dPitchWidth[i] : 0));
  m_secondMark = AcGePoint3d(m_K.x - P - w / 2, y, 0);
  // Moving the symbol origin makes the base anchors stale, which is why the loop below sets the
  // size and length anchors again.
  m_C = AcGePoint3d(m_K.x - mainRun - P - w, y, 0);
  for (int i = 0; i < 2; ++i) {
    double sy = y + (i == 0 ? g : -g);
    m_pitchAnchor[i] = AcGePoint3d(m_K.x - P + X, sy, 0);
    m_side[i].sizeAnchor = AcGePoint3d(m_C.x - eL[i] - X, sy, 0);
    m_side[i].lengthAnchor = AcGePoint3d(m_C.x + eR[i] + X, sy, 0);
    // A side without a symbol still gets its anchors, but must not lengthen the line.
    if (sides[i]->symbol == kWeldNone) continue;
    // The far run lies on the size-text side.
    const SideLayout& l = m_side[i];
    double n = Positive(l.sizeWidth) ? X + l.sizeWidth + eL[i] : eL[i];
    // The size text of an added fillet may reach further out than the main one, so the longer of
    // the two sets the end of the line. With no added text, and X = 2, a size text 6 wide and a
    // left extent of 0, n is 8 and that side needs 10.
    double fL = GetAddFilletExtent(*sides[i], true);
    double m = Positive(l.addSizeWidth) ? X + l.addSizeWidth + fL : fL;
    farLeft = std::max(farLeft, X + std::max(n, m));
  }
  m_E = AcGePoint3d(m_C.x - farLeft, y, 0);
}

// The extents are distances from m_C, not full widths, so a symmetric shape returns the same value
// for left and right.
double CWeldDrawCtrlISO2553::GetSymbolExtent(const CWeldSideInfo& side, bool left, bool upper, int other) {
  const OpsISO* ops = FindISO(side.symbol);
  return ops ? (this->*ops->extent)(side, left, upper, other) : 0;
}

// The contour mark is wider than the shape, so with a mark its half length decides. With H = 6
// that is 3.75 instead of 3. Other shapes up to 3 * H / 6 from the middle reuse this method.
double CWeldDrawCtrlISO2553::ExtentBead(const CWeldSideInfo& side, bool, bool, int) {
  return WithMark(side) ? ContourC() : 3 * H / 6;
}
double CWeldDrawCtrlISO2553::ExtentFoldJoint(const CWeldSideInfo& side, bool left, bool upper, int other) {
  return ExtentBead(side, left, upper, other);
}
double CWeldDrawCtrlISO2553::ExtentSurfaceJoint(const CWeldSideInfo& side, bool left, bool upper, int other) {
  return ExtentBead(side, left, upper, other);
}
double CWeldDrawCtrlISO2553::ExtentUGroove(const CWeldSideInfo& side, bool left, bool upper, int other) {
  return ExtentBead(side, left, upper, other);
}
// Without a mark, the distance from the middle line to an outer one in DrawEdgeWeld; the two
// numbers must change together.
double CWeldDrawCtrlISO2553::ExtentEdgeWeld(const CWeldSideInfo& side, bool, bool, int) {
  return WithMark(side) ? ContourC() : 1.5 * H / 6;
}
// The shape starts at the leg and reaches 3 * u to the right, so its middle and the mark's lie at
// 1.5 * u. With H = 6 and a mark the left side needs 3.75 - 1.5 = 2.25 and the right 1.5 + 3.75 =
// 5.25. When a fillet is added, the mark is left out of the sum.
double CWeldDrawCtrlISO2553::ExtentJGroove(const CWeldSideInfo& side, bool left, bool, int) {
  bool mark = WithMark(side) && side.SUMINIKUADD == 0;
  double u = H / 6;
  if (left) return mark ? ContourC() - 1.5 * u : 0;
  return mark ? 1.5 * u + ContourC() : 3 * u;
}
// DrawPartialBevel fills the same box as the J groove, with the leg at the origin and the far end
// 3 * u to the right.
double CWeldDrawCtrlISO2553::ExtentPartialBevel(const CWeldSideInfo& side, bool left, bool upper, int other) {
  return ExtentJGroove(side, left, upper, other);
}
// No test for a mark is needed: H is six units of H / 6 and a mark reaches only 3.75 of them from
// the middle.
double CWeldDrawCtrlISO2553::ExtentPlug(const CWeldSideInfo&, bool, bool, int) {
  return H;
}
double CWeldDrawCtrlISO2553::ExtentSlot(const CWeldSideInfo&, bool, bool, int) {
  return H;
}
double CWeldDrawCtrlISO2553::ExtentSurfacing(const CWeldSideInfo&, bool, bool, int) {
  return H;
}
// Half the width of the box in DrawBacking, which runs from -k to +k.
double CWeldDrawCtrlISO2553::ExtentPermanentBacking(const CWeldSideInfo&, bool, bool, int) {
  return k;
}
double CWeldDrawCtrlISO2553::ExtentRemovableBacking(const CWeldSideInfo&, bool, bool, int) {
  return k;
}
double CWeldDrawCtrlISO2553::ExtentScarf(const CWeldSideInfo& side, bool, bool, int) {
  return WithMark(side) ? ContourC() : 2.5 * H / 6;
}
// Half the length of the cross line in DrawSeam. At 4.625 units it already exceeds the 3.75 of a
// contour mark, so the mark adds nothing.
double CWeldDrawCtrlISO2553::ExtentSeam(const CWeldSideInfo&, bool, bool, int) {
  return 4.625 * H / 6;
}
double CWeldDrawCtrlISO2553::ExtentSeamOnSide(const CWeldSideInfo&, bool, bool, int) {
  return 4.625 * H / 6;
}
double CWeldDrawCtrlISO2553::ExtentSpot(const CWeldSideInfo&, bool, bool, int) {
  return 3 * H / 6;
}
double CWeldDrawCtrlISO2553::ExtentSpotOnSide(const CWeldSideInfo&, bool, bool, int) {
  return 3 * H / 6;
}
double CWeldDrawCtrlISO2553::ExtentSteepBevel(const CWeldSideInfo& side, bool left, bool, int) {
  double u = H / 6;
  if (left) return WithMark(side) ? ContourC() - 0.375 * u : 0.5 * u;
  return WithMark(side) ? ContourC() + 0.375 * u : (5 * kTan15 + 0.75) * u;
}
double CWeldDrawCtrlISO2553::ExtentSteepV(const CWeldSideInfo& side, bool, bool, int) {
  return WithMark(side) ? ContourC() : (5 * kTan15 + 0.5) * H / 6;
}
// The leg stands at the origin, so nothing lies to its left. The second mark is not counted here;
// LayoutSymbol reserves its width separately.
double CWeldDrawCtrlISO2553::ExtentStaggered(const CWeldSideInfo& side, bool left, bool, int) {
  return left ? 0 : FilletWidth(side);
}
// The arms rise 3 units at 30° to the vertical, so each reaches 3 / √3, about 1.73 units,
// sideways, as in DrawPartialV.
double CWeldDrawCtrlISO2553::ExtentPartialV(const CWeldSideInfo& side, bool, bool, int) {
  return WithMark(side) ? ContourC() : 3 * H / 6 / kSqrt3;
}

// ---- Texts -------------------------------------------------------------------------------------------

double CWeldDrawCtrlISO2553::GetStackedTextExtent(const CWeldSideInfo&, bool, bool, int) {
  return 0;
}

// For two symbol numbers the text has a prefix: DEEPORLEGLEN "a" and SIZE "5" give "a5", while
// other symbols show SIZE alone. The width is measured from the finished text and stored, because
// LayoutSymbol builds on it.
double CWeldDrawCtrlISO2553::MakeSizeText(const CWeldSideInfo& side, bool upper) {
  SideLayout& layout = SideOf(upper);
  // A side without a symbol has no anchor to stand a text on.
  if (side.symbol == kWeldNone)
    layout.sizeText.Empty();
  else if (IsOneOf(side.symbol, {502, 510}))
    layout.sizeText = side.DEEPORLEGLEN + side.SIZE;
  else
    layout.sizeText = side.SIZE;
  // Written each time so that a setting left in the layout does not carry over to this text.
  layout.circled = false;
  layout.sizeWidth = TextWidth(layout.sizeText, T);
  return layout.sizeWidth;
}

double CWeldDrawCtrlISO2553::MakeLengthText(const CWeldSideInfo& side, bool upper) {
  int n = side.symbol;
  SideLayout& layout = SideOf(upper);
  int i = upper ? 0 : 1;
  CString text;
  // Which parts appear depends on the symbol. With LENGTH 50, LOT 3 and PITCH 100, a bead gives
  // "50X3", the long list "50X3(100)" and the short list "50(100)". A number in none of the
  // branches gets an empty text of width 0.
  if (n == kWeldBead) {
    text = side.LENGTH + Wrapped(L"X%s", side.LOT);
  } else if (IsOneOf(n, {436, 437, 448, 456, 459, 465, 472, 473, 479, 481, 486, 488, 497, 499, 502, 505, 516, 520,
                         521})) {
    text = side.LENGTH + Wrapped(L"X%s", side.LOT) + Wrapped(L"(%s)", side.PITCH);
  } else if (IsOneOf(n, {470, 490, 495})) {
    // LOT is left out on purpose of the layout for these numbers, so a value entered there does
    // not show in the drawing.
    text = side.LENGTH + Wrapped(L"(%s)", side.PITCH);
  } else if (n == kWeldStaggered) {
    // The pitch is kept apart because the second mark stands between it and the length text. The
    // early return keeps the assignment after the chain from overwriting the text with an empty
    // one.
    layout.lengthText = side.LENGTH + Wrapped(L"X%s", side.LOT);
    m_strPitch[i] = Wrapped(L"(%s)", side.PITCH);
    m_dMainWidth[i] = TextWidth(layout.lengthText, T);
    m_dPitchWidth[i] = TextWidth(m_strPitch[i], T);
    // Total run to the right of the symbol: k is the second mark, and each text that is present
    // brings one gap. With X = 2, k = 4 and texts 10 and 8 wide this is 2 + 10 + 4 + 2 + 8 = 26.
    layout.lengthWidth = (layout.lengthText.IsEmpty() ? 0 : X) + m_dMainWidth[i] + k +
                         (m_strPitch[i].IsEmpty() ? 0 : X) + m_dPitchWidth[i];
    return layout.lengthWidth;
  }
  layout.lengthText = text;
  layout.lengthWidth = TextWidth(text, T);
  return layout.lengthWidth;
}

// The text is emptied before the test, so a side without an added fillet ends with width 0 and not
// with the text of an earlier call.
double CWeldDrawCtrlISO2553::MakeAddSizeText(const CWeldSideInfo& side, bool upper) {
  SideLayout& layout = SideOf(upper);
  layout.addSizeText.Empty();
  if (side.SUMINIKUADD != 0) layout.addSizeText = side.ADDDEEPORLEGLEN + side.ADDSIZE;
  layout.addSizeWidth = TextWidth(layout.addSizeText, T);
  return layout.addSizeWidth;
}

// Built like the long form of the main length text, but from the ADD fields: 50, 3 and 100 give
// "50X3(100)".
double CWeldDrawCtrlISO2553::MakeAddLengthText(const CWeldSideInfo& side, bool upper) {
  SideLayout& layout = SideOf(upper);
  layout.addLengthText.Empty();
  if (side.SUMINIKUADD != 0)
    layout.addLengthText = side.ADDLENGTH + Wrapped(L"X%s", side.ADDLOT) + Wrapped(L"(%s)", side.ADDPITCH);
  layout.addLengthWidth = TextWidth(layout.addLengthText, T);
  return layout.addLengthWidth;
}

bool CWeldDrawCtrlISO2553::DrawSizeText(const CWeldSideInfo& side, bool upper, WeldEntityList& list) {
  return DrawPlainSizeText(side, upper, list);
}

// The base draws the length text at its own anchor; the pitch text follows only if that worked.
// Upper texts sit on their anchor and lower ones hang from it, so both grow away from the
// reference line.
bool CWeldDrawCtrlISO2553::DrawLengthText(const CWeldSideInfo& side, bool upper, WeldEntityList& list) {
  if (!CWeldDrawCtrl::DrawLengthText(side, upper, list)) return false;
  int i = upper ? 0 : 1;
  if (!m_strPitch[i].IsEmpty())
    AddText(list, m_strPitch[i], T, m_pitchAnchor[i], AcDb::kTextLeft, upper ? AcDb::kTextBottom : AcDb::kTextTop);
  return true;
}

bool CWeldDrawCtrlISO2553::DrawGapAndAngle(const CWeldSideInfo&, bool, bool, bool, WeldEntityList&) {
  return true;
}

// DrawContour needs somewhere to put its finish results; here they are dropped, since no finishing
// text follows.
bool CWeldDrawCtrlISO2553::DrawContourAndFinish(const CWeldSideInfo& side, bool upper, WeldEntityList& list,
                                                bool added, const AcGePoint3d& point) {
  bool hasFinish = false;
  AcGePoint3d unused;
  return DrawContour(side, upper, hasFinish, unused, list, added, point);
}

// Builds the mark in its upper, level form at B and then moves it with one matrix. Having no mark
// to draw counts as success, with hasFinish false.
bool CWeldDrawCtrlISO2553::DrawContour(const CWeldSideInfo& side, bool upper, bool& hasFinish, AcGePoint3d&,
                                       WeldEntityList& list, bool added, const AcGePoint3d& point) {
  hasFinish = false;
  IsoMark kind = MarkOf(side.SURFACED);
  if (kind == kNoMark) return true;
  // An added fillet is treated as a fillet whatever the main symbol is; the two numbers are the
  // ones that take a size prefix in MakeSizeText.
  bool fillet = added || IsOneOf(side.symbol, {502, 510});
  if (!fillet && side.symbol == kWeldNone) return true;
  SideLayout& layout = SideOf(upper);
  double u = H / 6, Lc = 7.5 * u;
  AcGePoint3d O, B;
  if (fillet) {
    O = added ? point : AcGePoint3d(layout.anchor.x, m_C.y, 0);
    // The middle of the slope of a right triangle with legs k lies k / √2 from its corner. B is
    // set at that height plus t straight above the corner, and the turn by 45° below brings it
    // over the slope. With k = 10 and t = 1 the distance is 8.07.
    B = AcGePoint3d(O.x, O.y + k / kSqrt2 + t, 0);
  } else {
    B = StackPosition(layout.front, layout.sizeEdge, layout.lengthEdge, Lc, upper);
  }
  double bx = B.x, by = B.y;
  // The entities are bare pointers until the last loop hands them to list, so a return placed in
  // between would lose them.
  std::vector<AcDbEntity*> mark;
  switch (kind) {
    case kFlatMark:
      mark.push_back(Line(bx - Lc / 2, by, bx + Lc / 2, by));
      break;
    case kConvexMark:
      // The centre lies below B by Lc * cos 30°, so the ends of the arc fall at the height of B,
      // half of Lc to each side, and the crown rises about 0.13 * Lc above.
      mark.push_back(Arc(bx, by - Lc * kCos30, Lc, 60, 120));
      break;
    case kConcaveMark:
      // The centre is a full radius above B, so the lowest point of the arc touches B and the ends
      // curve up, away from the symbol.
      mark.push_back(Arc(bx, by + Lc, Lc, 240, 300));
      break;
    case kToeMark: {
      // Two lower half circles meet under the stem. Together they are 4 * 1.875 = 7.5 units wide,
      // the same length as the other marks, so ContourC holds for this one too.
      double r = 1.875 * u;
      mark.push_back(Line(bx, by + r, bx, by + 5.625 * u));
      mark.push_back(Arc(bx + r, by + r, r, 180, 0));
      mark.push_back(Arc(bx - r, by + r, r, 180, 0));
      break;
    }
    default: {
      // Over the flat line stands a triangle on its tip, h high and h wide. Its right edge runs on
      // to twice that height, from J to J + Lc, which gives the long arm.
      double J = by + t, h = 3.75 * u;
      mark.push_back(Line(bx - Lc / 2, by, bx + Lc / 2, by));
      mark.push_back(Line(bx - h / 2, J + h, bx + h / 2, J + h));
      mark.push_back(Line(bx - h / 2, J + h, bx, J));
      mark.push_back(Line(bx, J, bx + h, J + Lc));
      break;
    }
  }
  AcGeMatrix3d M;
  if (fillet) {
    // Parallel to the triangle's slope, t outside its middle.
    M = AcGeMatrix3d::rotation(-45 * kDeg, AcGeVector3d::kZAxis, O);
    // The mirror is multiplied from the left and so acts after the turn. In the other order the
    // mark would lean the wrong way on the lower side.
    if (!upper) M = AcGeMatrix3d::mirroring(AcGePlane(O, AcGeVector3d::kYAxis)) * M;
  } else if (!upper) {
    M = AcGeMatrix3d::mirroring(AcGePlane(B, AcGeVector3d::kYAxis));
  }
  for (AcDbEntity* e : mark) {
    e->transformBy(M);
    ApplyProperties(kWeldSymbolKind, e);
    list.push_back(e);
  }
  hasFinish = !mark.empty();
  return true;
}

// ---- Frame and sides -----------------------------------------------------------------------------------

bool CWeldDrawCtrlISO2553::DrawReferenceLine(WeldEntityList& list) {
  CWeldDrawCtrl::DrawReferenceLine(list);
  if (m_nIdSide == 0) return true;
  double delta = m_nIdSide == 1 ? g : -g;
  auto* dashed = new AcDbLine(AcGePoint3d(m_K.x, m_K.y + delta, 0), AcGePoint3d(m_E.x, m_E.y + delta, 0));
  // Comes before setLinetype, so that the dashed linetype is the last one set on the line.
  ApplyProperties(kWeldLineKind, dashed);
  AcDbDatabase* db = acdbHostApplicationServices()->workingDatabase();
  AcDbObjectId linetype;
  // The file is read only when the working database lacks the linetype, and the lookup is then
  // repeated to get the id. Either step failing ends the method.
  if (Tvx_FindLinetypeId(linetype, kIdLineType, db) != Acad::eOk &&
      (acdbLoadLineTypeFile(kIdLineType, L"TX.lin", db) != Acad::eOk ||
       Tvx_FindLinetypeId(linetype, kIdLineType, db) != Acad::eOk)) {
    // The line is not in list yet, so nobody else would free it. The entities the base has added
    // stay in list.
    delete dashed;
    return false;
  }
  dashed->setLinetype(linetype, true);
  list.push_back(dashed);
  return true;
}

bool CWeldDrawCtrlISO2553::DrawTail(const CWeldSymInfo& info, bool right, WeldEntityList& list) {
  // The closed note is tried only after the tail was drawn; either failure makes the result false.
  return CWeldDrawCtrl::DrawTail(info, right, list) && DrawClosedNote(info, right, list);
}

bool CWeldDrawCtrlISO2553::DrawSide(const CWeldSideInfo& side, bool upper, int other, bool right, bool preview,
                                    WeldEntityList& list) {
  // Collected apart from the caller's list for two reasons: a failed side can be deleted as a
  // whole, and the shift below touches only this side's entities.
  WeldEntityList own;
  if (!CWeldDrawCtrl::DrawSide(side, upper, other, right, preview, own)) {
    Weld_DeleteEntities(own);
    return false;
  }
  // Only the entities move onto the identification line; the layout stays where it was.
  if (side.ISOSUBLINE == 1) {
    AcGeMatrix3d shift = AcGeMatrix3d::translation(AcGeVector3d(0, upper ? g : -g, 0));
    for (AcDbEntity* e : own) e->transformBy(shift);
  }
  // Appended in reverse, so the entity drawn last on this side comes first among its entries.
  list.insert(list.end(), own.rbegin(), own.rend());
  return true;
}

bool CWeldDrawCtrlISO2553::DrawBasicSymbol(const CWeldSideInfo& side, bool upper, int other, WeldEntityList& list) {
  const OpsISO* ops = FindISO(side.symbol);
  // A number without a table row is not an error: nothing is drawn and the side goes on to its
  // texts.
  return ops ? (this->*ops->draw)(side, upper, other, list) : true;
}

// ---- Symbols (upper form at C = (x, y)) ----------------------------------------------------------------

bool CWeldDrawCtrlISO2553::DrawBead(const CWeldSideInfo&, bool upper, int, WeldEntityList& list) {
  return DrawLaterBead(upper, list);
}
// Shares the bead's shape; its extent stays at 3 * H / 6 with or without a mark.
bool CWeldDrawCtrlISO2553::DrawSpot(const CWeldSideInfo&, bool upper, int, WeldEntityList& list) {
  return DrawLaterBead(upper, list);
}
bool CWeldDrawCtrlISO2553::DrawSurfacing(const CWeldSideInfo&, bool upper, int, WeldEntityList& list) {
  return DrawLaterSurfacing(upper, list);
}
bool CWeldDrawCtrlISO2553::DrawPlug(const CWeldSideInfo&, bool upper, int, WeldEntityList& list) {
  return DrawLaterPlug(upper, list);
}
bool CWeldDrawCtrlISO2553::DrawSlot(const CWeldSideInfo&, bool upper, int, WeldEntityList& list) {
  return DrawLaterPlug(upper, list);
}

// A leg of height H and a quarter circle of radius 3 * u around its top, running from half height
// on the leg to the upper right. The leg is left out when a fillet is added, which is also when
// ExtentJGroove ignores the mark.
bool CWeldDrawCtrlISO2553::DrawJGroove(const CWeldSideInfo& side, bool upper, int, WeldEntityList& list) {
  double x = m_C.x, y = m_C.y, u = H / 6;
  std::vector<AcDbEntity*> parts;
  if (side.SUMINIKUADD == 0) parts.push_back(Line(x, y + H, x, y));
  parts.push_back(Arc(x, y + H, 3 * u, 270, 0));
  double ax = x + 1.5 * u;
  // The last point is where the stacking above the symbol begins: over the middle of the shape, or
  // X right of the leg when a fillet is added.
  AddSymbol(list, parts, upper, AcGePoint3d(ax, y, 0), AcGePoint3d(side.SUMINIKUADD == 1 ? x + X : ax, y + H, 0));
  return true;
}

// The J groove with a straight slope in place of the arc: from half height on the leg at 45° to 3
// * u right of its top.
bool CWeldDrawCtrlISO2553::DrawPartialBevel(const CWeldSideInfo& side, bool upper, int, WeldEntityList& list) {
  double x = m_C.x, y = m_C.y, u = H / 6;
  std::vector<AcDbEntity*> parts;
  if (side.SUMINIKUADD == 0) parts.push_back(Line(x, y + H, x, y));
  parts.push_back(Line(x, y + 3 * u, x + 3 * u, y + H));
  double ax = x + 1.5 * u;
  AddSymbol(list, parts, upper, AcGePoint3d(ax, y, 0), AcGePoint3d(side.SUMINIKUADD == 1 ? x + X : ax, y + H, 0));
  return true;
}

// The arc is the lower half of a circle around the top point. Its lowest point lies at y + 3 * u,
// exactly where the stem ends.
bool CWeldDrawCtrlISO2553::DrawUGroove(const CWeldSideInfo&, bool upper, int, WeldEntityList& list) {
  double x = m_C.x, y = m_C.y, u = H / 6;
  AddSymbol(list, {Line(x, y + 3 * u, x, y), Arc(x, y + H, 3 * u, 180, 0)}, upper, m_C, AcGePoint3d(x, y + H, 0));
  return true;
}

// A half circle standing on the reference line, crossed at half its height by a line that reaches
// 1.625 units past it on each side.
bool CWeldDrawCtrlISO2553::DrawSeam(const CWeldSideInfo&, bool upper, int, WeldEntityList& list) {
  double x = m_C.x, y = m_C.y, u = H / 6;
  AddSymbol(list, {Arc(x, y, 3 * u, 0, 180), Line(x - 4.625 * u, y + 1.5 * u, x + 4.625 * u, y + 1.5 * u)}, upper,
            m_C, AcGePoint3d(x, y + 3 * u, 0));
  return true;
}

bool CWeldDrawCtrlISO2553::DrawStaggered(const CWeldSideInfo& side, bool upper, int, WeldEntityList& list) {
  // The fillet with its leg at x, then the second mark beyond the main length text.
  DrawFillet(side, upper, kWeldFillet, list);
  AcGePoint3d P2 = m_secondMark;
  double h = k / 2;
  // One side draws half of the mark: a bar k wide at height H and a slope from the reference line
  // to its right end. The lower side is turned by 180° about the same point, so the two slopes
  // form one straight line and both halves together a Z.
  std::vector<AcDbEntity*> mark = {Line(P2.x - h, P2.y + H, P2.x + h, P2.y + H),
                                   Line(P2.x, P2.y, P2.x + h, P2.y + H)};
  AcGeMatrix3d turn = AcGeMatrix3d::rotation(upper ? 0 : M_PI, AcGeVector3d::kZAxis, P2);
  for (AcDbEntity* e : mark) {
    e->transformBy(turn);
    ApplyProperties(kWeldSymbolKind, e);
    list.push_back(e);
  }
  return true;
}

// A stem up to half height that splits into two arms. Each rises 3 * u while going w sideways, so
// the arms open at 60°.
bool CWeldDrawCtrlISO2553::DrawPartialV(const CWeldSideInfo&, bool upper, int, WeldEntityList& list) {
  double x = m_C.x, y = m_C.y, u = H / 6, w = 3 * u / kSqrt3;
  AddSymbol(list, {Line(x, y, x, y + 3 * u), Line(x, y + 3 * u, x - w, y + H), Line(x, y + 3 * u, x + w, y + H)},
            upper, m_C, AcGePoint3d(x, y + H, 0));
  return true;
}

bool CWeldDrawCtrlISO2553::DrawBacking(const CWeldSideInfo&, bool upper, const TCHAR* letter,
                                       WeldEntityList& list) {
  double x = m_C.x, y = m_C.y, u = H / 6;
  // The box is left open where it stands on the reference line, hence the false for a closed
  // outline. The letter is added outside AddSymbol, with its own sign for the side, so it is not
  // turned along with the box.
  AddSymbol(list, {Poly({{x - k, y}, {x - k, y + k}, {x + k, y + k}, {x + k, y}}, false)}, upper, m_C,
            AcGePoint3d(x, y + k, 0));
  // The letter stays upright below the line.
  AddText(list, letter, k / 2, AcGePoint3d(x, upper ? y + 1.875 * u : y - 1.875 * u, 0), AcDb::kTextCenter,
          AcDb::kTextVertMid);
  return true;
}

bool CWeldDrawCtrlISO2553::DrawPermanentBacking(const CWeldSideInfo& side, bool upper, int, WeldEntityList& list) {
  return DrawBacking(side, upper, L"M", list);
}

bool CWeldDrawCtrlISO2553::DrawRemovableBacking(const CWeldSideInfo& side, bool upper, int, WeldEntityList& list) {
  // Differs from the permanent form in the letter text alone; box and extent are the same, so the
  // longer text has to fit into a width of 2 * k.
  return DrawBacking(side, upper, L"MR", list);
}

// The whole shape is lifted by g from the reference line. On its foot line, 2 * u long, stand two
// sides that lean outwards by 15° each.
bool CWeldDrawCtrlISO2553::DrawSteepV(const CWeldSideInfo&, bool upper, int, WeldEntityList& list) {
  double x = m_C.x, y = m_C.y + g, u = H / 6, rise = 5 * u, run = 5 * u * kTan15;
  AddSymbol(list,
            {Line(x - u, y, x + u, y), Line(x - 0.5 * u, y, x - 0.5 * u - run, y + rise),
             Line(x + 0.5 * u, y, x + 0.5 * u + run, y + rise)},
            upper, m_C, AcGePoint3d(x, y + rise, 0));
  return true;
}

bool CWeldDrawCtrlISO2553::DrawSteepBevel(const CWeldSideInfo&, bool upper, int, WeldEntityList& list) {
  double x = m_C.x, y = m_C.y + g, u = H / 6, rise = 5 * u, run = 5 * u * kTan15;
  AddSymbol(list,
            {Line(x - u, y, x + u, y), Line(x - 0.5 * u, y, x - 0.5 * u, y + rise),
             Line(x + 0.25 * u, y, x + 0.25 * u + run, y + rise)},
            upper, m_C, AcGePoint3d(x, y + rise, 0));
  return true;
}

// Three upright lines of height H, 1.5 units apart, the middle one at the origin.
bool CWeldDrawCtrlISO2553::DrawEdgeWeld(const CWeldSideInfo&, bool upper, int, WeldEntityList& list) {
  double x = m_C.x, y = m_C.y, d = 1.5 * H / 6;
  AddSymbol(list, {Line(x, y + H, x, y), Line(x + d, y + H, x + d, y), Line(x - d, y + H, x - d, y)}, upper, m_C,
            AcGePoint3d(x, y + H, 0));
  return true;
}

// Two parallel slopes of 38°, one 3.75 * u above the other. The top point is the upper line's
// right end, about 7.66 units high with H = 6, so stacked parts start higher than for shapes of
// height H.
bool CWeldDrawCtrlISO2553::DrawScarf(const CWeldSideInfo&, bool upper, int, WeldEntityList& list) {
  double x = m_C.x, y = m_C.y, u = H / 6, r = 5 * u * std::tan(38 * kDeg), up = 3.75 * u;
  AddSymbol(list, {Line(x - 2.5 * u, y, x + 2.5 * u, y + r), Line(x - 2.5 * u, y + up, x + 2.5 * u, y + r + up)}, upper,
            m_C, AcGePoint3d(x, y + r + up, 0));
  return true;
}

// One continuous folded line: in at the top left, round the right arc, back through the middle,
// round the left arc and out at the bottom right. The middle lines at 2.5 and 5 units join the arc
// ends, so radius and line heights must change together.
bool CWeldDrawCtrlISO2553::DrawFoldJoint(const CWeldSideInfo&, bool upper, int, WeldEntityList& list) {
  double x = m_C.x, y = m_C.y, u = H / 6;
  AddSymbol(list,
            {Line(x - 3 * u, y + 7.5 * u, x + 0.5 * u, y + 7.5 * u), Line(x - 0.5 * u, y + 5 * u, x + 0.5 * u, y + 5 * u),
             Line(x - 0.5 * u, y + 2.5 * u, x + 0.5 * u, y + 2.5 * u), Line(x - 0.5 * u, y, x + 3 * u, y),
             Arc(x - 0.5 * u, y + 2.5 * u, 2.5 * u, 90, 270), Arc(x + 0.5 * u, y + 5 * u, 2.5 * u, 270, 90)},
            upper, m_C, AcGePoint3d(x, y + 7.5 * u, 0));
  return true;
}

// A single level line set off from the reference line by 1.875 units, so that the two do not merge
// into one.
bool CWeldDrawCtrlISO2553::DrawSurfaceJoint(const CWeldSideInfo&, bool upper, int, WeldEntityList& list) {
  double x = m_C.x, y = m_C.y + 1.875 * H / 6, u = H / 6;
  AddSymbol(list, {Line(x - 3 * u, y, x + 3 * u, y)}, upper, m_C, AcGePoint3d(x, y, 0));
  return true;
}

// The circle has radius 3 * u and its centre at the same height, so it touches the reference line
// and its top is exactly H.
bool CWeldDrawCtrlISO2553::DrawSpotOnSide(const CWeldSideInfo&, bool upper, int, WeldEntityList& list) {
  double u = H / 6;
  AddSymbol(list, {new AcDbCircle(AcGePoint3d(m_C.x, m_C.y + 3 * u, 0), AcGeVector3d::kZAxis, 3 * u)}, upper, m_C,
            AcGePoint3d(m_C.x, m_C.y + H, 0));
  return true;
}

// The same circle with two level lines, 1.5 * u below and above its centre. They reach 4.625 * u
// to each side, the value ExtentSeamOnSide returns.
bool CWeldDrawCtrlISO2553::DrawSeamOnSide(const CWeldSideInfo&, bool upper, int, WeldEntityList& list) {
  double x = m_C.x, y = m_C.y, u = H / 6, w = 4.625 * u;
  AddSymbol(list,
            {new AcDbCircle(AcGePoint3d(x, y + 3 * u, 0), AcGeVector3d::kZAxis, 3 * u),
             Line(x - w, y + 4.5 * u, x + w, y + 4.5 * u), Line(x - w, y + 1.5 * u, x + w, y + 1.5 * u)},
            upper, m_C, AcGePoint3d(x, y + H, 0));
  return true;
}
