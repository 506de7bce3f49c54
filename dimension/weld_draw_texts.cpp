// CWeldDrawCtrl: the texts of a side (size, length, root gap, angle), the stacking of items over a
// symbol, the surface-contour marks with the finishing text, and the added fillet.
#include <algorithm>
#include <cmath>

#include "weld_draw.h"
#include "weld_tables.h"

namespace {

// Measures and draws the texts around a basic weld symbol, then stacks the remaining items outward
// from it. The Make methods fill a side's SideLayout with strings and widths before anything is
// drawn, and the size and length drawing methods then record an edge for each text. StackPosition
// compares those edges with the layout's front point to decide how far out an item goes, and the
// gap and angle texts move that front as they are placed. Contour marks and the added fillet come
// last because they depend on these values.
constexpr double kTol = 1e-6;
const double kSqrt2 = std::sqrt(2.0);
const double kCos30 = std::cos(M_PI / 6);
constexpr double kDeg = M_PI / 180;

// Accepts values down to just above -1e-6, so an item that fits exactly is not rejected because of
// rounding.
bool NotNegative(double v) {
  return v > -kTol;
}
// Equal values, or ones closer than 1e-6, do not count as greater; this is the strict counterpart
// of NotNegative.
bool Greater(double a, double b) {
  return a - b >= kTol;
}

bool IsOneOf(int number, std::initializer_list<int> numbers) {
  return std::find(numbers.begin(), numbers.end(), number) != numbers.end();
}

AcGePoint3d Polar(const AcGePoint3d& from, double degrees, double distance) {
  return AcGePoint3d(from.x + distance * std::cos(degrees * kDeg), from.y + distance * std::sin(degrees * kDeg), 0);
}

CString Format2(const TCHAR* format, const CString& a, const CString& b) {
  CString s;
  s.Format(format, a.GetString(), b.GetString());
  return s;
}

// An empty value gives an empty string, so no bare brackets or dash appear: "(%s)" with 3 gives
// (3), and with nothing gives nothing.
CString Wrapped(const TCHAR* format, const CString& value) {
  CString s;
  if (!value.IsEmpty()) s.Format(format, value.GetString());
  return s;
}

// The contour names, compared without case.
enum Contour { kNoContour, kFlat, kConvex, kConcave };
// Any other name, なし included, means no contour mark.
Contour ContourOf(const CString& name) {
  if (name.CompareNoCase(L"平ら") == 0) return kFlat;
  if (name.CompareNoCase(L"凸") == 0) return kConvex;
  if (name.CompareNoCase(L"凹") == 0) return kConcave;
  return kNoContour;
}

}  // namespace

// ---- Texts and their widths -------------------------------------------------------------------------

double CWeldDrawCtrl::MakeSizeText(const CWeldSideInfo& side, bool upper) {
  SideLayout& layout = SideOf(upper);
  int n = side.symbol;
  CString text;
  bool circled = false;
  // These number lists choose the text format. A symbol in none of them gets an empty text and a
  // width of 0.
  if (IsOneOf(n, {430, 431, 434, 437, 439, 465, 481, 490})) {
    text = side.SIZE;
  } else if (IsOneOf(n, {442, 444, 459, 472, 516, 520})) {
    text = side.SIZE;
    circled = side.PORTION == 1;
  } else if (IsOneOf(n, {502, 510, 513})) {
    // A depth of 5 and a size of 8 give (5X8); without a depth the size stands alone.
    text = side.DEEPORLEGLEN.IsEmpty() ? side.SIZE : Format2(L"(%sX%s)", side.DEEPORLEGLEN, side.SIZE);
  } else if (IsOneOf(n, {470, 488})) {
    // One non-empty value is enough here to write the bracketed pair.
    if (!side.DEEPORLEGLEN.IsEmpty() || !side.SIZE.IsEmpty()) text = Format2(L"(%sX%s)", side.DEEPORLEGLEN, side.SIZE);
  }
  double width = 0;
  if (!text.IsEmpty()) {
    AcGePoint3d lo, hi;
    Tvx_MeasureText(text, m_idTextStyle, T, m_dWidthFactor, lo, hi);
    width = hi.x - lo.x;
    // The circle must enclose the whole text box, so its diameter is the diagonal plus a tenth: a
    // box of 3 by 4 has a diagonal of 5 and gets 5.5. DrawSizeText uses this width as the
    // diameter.
    if (circled) width = 1.1 * lo.distanceTo(hi);
  }
  layout.sizeText = text;
  layout.sizeWidth = width;
  layout.circled = circled && !text.IsEmpty();
  return width;
}

double CWeldDrawCtrl::MakeLengthText(const CWeldSideInfo& side, bool upper) {
  int n = side.symbol;
  CString p1, p2, p3;
  // A length of 50, a count of 3 and a pitch of 100 become 50(3)-100 here, (3)-100 in the second
  // group, 50X3-100 for 434 and 50X3 for 465.
  if (IsOneOf(n, {430, 437, 439, 442, 444, 456, 459, 472, 481, 488, 502, 510, 513, 516, 520})) {
    p1 = side.LENGTH;
    p2 = Wrapped(L"(%s)", side.LOT);
    p3 = Wrapped(L"-%s", side.PITCH);
  } else if (IsOneOf(n, {431, 470, 490})) {
    p2 = Wrapped(L"(%s)", side.LOT);
    p3 = Wrapped(L"-%s", side.PITCH);
  } else if (n == 434) {
    p1 = side.LENGTH;
    p2 = Wrapped(L"X%s", side.LOT);
    p3 = Wrapped(L"-%s", side.PITCH);
  } else if (n == 465) {
    p1 = side.LENGTH;
    p2 = Wrapped(L"X%s", side.LOT);
  }
  SideLayout& layout = SideOf(upper);
  layout.lengthText = p1 + p2 + p3;
  layout.lengthWidth = TextWidth(layout.lengthText, T);
  return layout.lengthWidth;
}

double CWeldDrawCtrl::MakeAddSizeText(const CWeldSideInfo& side, bool upper) {
  SideLayout& layout = SideOf(upper);
  // The layout may still hold text from an earlier pass, so it is cleared first; without an added
  // fillet the width then comes out for an empty string.
  layout.addSizeText.Empty();
  if (side.SUMINIKUADD != 0)
    layout.addSizeText =
        side.ADDDEEPORLEGLEN.IsEmpty() ? side.ADDSIZE : Format2(L"(%sX%s)", side.ADDDEEPORLEGLEN, side.ADDSIZE);
  layout.addSizeWidth = TextWidth(layout.addSizeText, T);
  return layout.addSizeWidth;
}

double CWeldDrawCtrl::MakeAddLengthText(const CWeldSideInfo& side, bool upper) {
  SideLayout& layout = SideOf(upper);
  layout.addLengthText.Empty();
  if (side.SUMINIKUADD != 0)
    layout.addLengthText = side.ADDLENGTH + Wrapped(L"(%s)", side.ADDLOT) + Wrapped(L"-%s", side.ADDPITCH);
  layout.addLengthWidth = TextWidth(layout.addLengthText, T);
  return layout.addLengthWidth;
}

double CWeldDrawCtrl::GetAddFilletExtent(const CWeldSideInfo& side, bool left) {
  // The added triangle extends only to the right of its stem, so nothing is reserved on the left.
  if (side.SUMINIKUADD == 0 || left) return 0;
  return FilletWidth(side);
}

double CWeldDrawCtrl::GetStackedTextExtent(const CWeldSideInfo& side, bool left, bool upper, int other) {
  // The degree sign is appended exactly as in DrawAngleText, so that the reserved width matches
  // the text drawn.
  double a = side.ANG.IsEmpty() ? 0 : TextWidth(side.ANG + L"°", T);
  double b = side.GAP.IsEmpty() ? 0 : TextWidth(side.GAP, R);
  // This exit is needed because the offset below would otherwise reserve width for texts that do
  // not exist.
  if (side.ANG.IsEmpty() && side.GAP.IsEmpty()) return 0;
  // With an added fillet the texts are left-aligned X to the right of the stem, so their whole
  // width falls on the right.
  if (side.SUMINIKUADD == 1) return left ? 0 : X + std::max(a, b);
  double offset = 0;
  switch (side.symbol) {
    case kWeldIGroove:
      offset = IsSymmetricSymbol(other) ? 0 : 1.5 * H / 6;
      break;
    case kWeldFlangeHalf:
    case kWeldFlareBevel:
      offset = H / 6;
      break;
    case kWeldJGroove:
      offset = 2 * H / 6;
      break;
    case kWeldBevel:
      offset = 2.5 * H / 6;
      break;
  }
  // Gap and angle stand one above the other, so only the wider counts, centred on the symbol's
  // front. For a bevel with H = 6 and a width of 8, the reach is 4 - 2.5 = 1.5 to the left and 4 +
  // 2.5 = 6.5 to the right. A negative reach is cut to 0.
  double e = std::max(a, b) / 2 + (left ? -offset : offset);
  return e < 0 ? 0 : e;
}

// ---- Stacking -------------------------------------------------------------------------------------

AcGePoint3d CWeldDrawCtrl::StackPosition(const AcGePoint3d& F, const AcGePoint3d& Ls, const AcGePoint3d& Ll, double w,
                                         bool upward) const {
  // The item fits between the size and length texts when their edges leave room for w plus X on
  // both sides. With edges 20 apart and X = 2, a width of 10 fits and one of 17 does not.
  bool fits = Greater(Ll.x - Ls.x - 2 * X - w, 0);
  double y;
  if (upward) {
    // An item that fits, or whose front already lies beyond both texts, goes t past the front.
    // Otherwise it must clear the farther text edge.
    if (fits || (NotNegative(F.y - Ls.y) && NotNegative(F.y - Ll.y)))
      y = F.y + t;
    else
      y = std::max(Ls.y, Ll.y) + t;
  } else {
    if (fits || (NotNegative(Ls.y - F.y) && NotNegative(Ll.y - F.y)))
      y = F.y - t;
    else
      y = std::min(Ls.y, Ll.y) - t;
  }
  return AcGePoint3d(F.x, y, 0);
}

void CWeldDrawCtrl::PlaceStackedText(WeldEntityList& list, const CWeldSideInfo& side, const CString& text,
                                     double height, const AcGePoint3d& at, bool upper) {
  // The horizontal alignment has to agree with the front's x, which the symbol drawings shift by X
  // when there is an added fillet. The vertical alignment makes the text grow away from the
  // reference line.
  AddText(list, text, height, at, side.SUMINIKUADD == 1 ? AcDb::kTextLeft : AcDb::kTextCenter,
          upper ? AcDb::kTextBottom : AcDb::kTextTop);
}

bool CWeldDrawCtrl::DrawSizeText(const CWeldSideInfo& side, bool upper, WeldEntityList& list) {
  SideLayout& layout = SideOf(upper);
  AcGePoint3d N = layout.sizeAnchor;
  if (layout.sizeText.IsEmpty()) {
    // With no text the edge falls back to the reference line, so it cannot push stacked items
    // outward.
    layout.sizeEdge = AcGePoint3d(N.x, m_C.y, 0);
    return true;
  }
  double sigma = upper ? 1 : -1;
  if (layout.circled) {
    double w = layout.sizeWidth;
    // The circle touches the anchor's vertical and its horizontal from outside: with a diameter of
    // 6 and an upper anchor at 0, the centre is at 3 and the edge at 6.
    AcGePoint3d centre(N.x - w / 2, N.y + sigma * w / 2, 0);
    auto* circle = new AcDbCircle(centre, AcGeVector3d::kZAxis, w / 2);
    ApplyProperties(kWeldTextKind, circle);
    list.push_back(circle);
    AddText(list, layout.sizeText, T, centre, AcDb::kTextMid, AcDb::kTextVertMid);
    layout.sizeEdge = AcGePoint3d(N.x, centre.y + sigma * w / 2, 0);
    return true;
  }
  AddText(list, layout.sizeText, T, N, AcDb::kTextRight, upper ? AcDb::kTextBottom : AcDb::kTextTop);
  layout.sizeEdge = AcGePoint3d(N.x, N.y + sigma * T, 0);
  return true;
}

bool CWeldDrawCtrl::DrawLengthText(const CWeldSideInfo& side, bool upper, WeldEntityList& list) {
  SideLayout& layout = SideOf(upper);
  AcGePoint3d N = layout.lengthAnchor;
  if (layout.lengthText.IsEmpty()) {
    layout.lengthEdge = AcGePoint3d(N.x, m_C.y, 0);
    return true;
  }
  AddText(list, layout.lengthText, T, N, AcDb::kTextLeft, upper ? AcDb::kTextBottom : AcDb::kTextTop);
  layout.lengthEdge = AcGePoint3d(N.x, N.y + (upper ? T : -T), 0);
  return true;
}

bool CWeldDrawCtrl::DrawGapAndAngle(const CWeldSideInfo& side, bool upper, bool right, bool preview,
                                    WeldEntityList& list) {
  // The gap goes first because it may move the front outward, and the angle is then stacked on the
  // new front.
  return DrawGapText(side, upper, right, preview, list) && DrawAngleText(side, upper, list);
}

bool CWeldDrawCtrl::DrawGapText(const CWeldSideInfo& side, bool upper, bool right, bool preview,
                                WeldEntityList& list) {
  int n = side.symbol;
  if (side.GAP.IsEmpty() || !IsOneOf(n, {434, 437, 439, 442, 444, 456, 459, 472, 516, 520})) return true;
  SideLayout& layout = SideOf(upper);
  // A reference, not a copy: moving F at the end is what makes the angle and contour mark clear
  // this text.
  AcGePoint3d& F = layout.front;
  double W = TextWidth(side.GAP, R);
  double y = m_C.y, y0 = F.y, sigma = upper ? 1 : -1;
  // At full depth the outer edge of the text lies level with the front; at half depth the text
  // straddles it, with half its height beyond.
  AcGePoint3d full(F.x, y0 - sigma * R, 0), half(F.x, y0 - sigma * R / 2, 0);
  // A local copy, so the rule below affects only this text; the angle and contour still see the
  // recorded edge.
  AcGePoint3d sizeEdge = layout.sizeEdge;
  auto edgeRule = [&]() {
    if (side.SUMINIKUADD == 1) sizeEdge = AcGePoint3d(sizeEdge.x + X, F.y, 0);
  };
  enum { kStacked, kFull, kHalf, kOnLine } place = kStacked;
  // Heights of the text's inner edge above the reference line at full and half depth, taking the
  // symbol's top at 5H/6.
  double u = 5 * H / 6 - R, v = 5 * H / 6 - R / 2;
  switch (n) {
    case kWeldIGroove:
      // The lines are 3H/6 apart. With H = 6, W = 2 and d = 0.5 the rest is exactly 0, which still
      // counts as fitting.
      if (NotNegative(3 * H / 6 - W - 2 * d))
        place = kOnLine;
      else
        edgeRule();
      break;
    case kWeldVGroove:
      // The sides slope at 45 degrees, so the V is as wide to each side as it is high. With H = 12
      // and R = 3 the half width at the text's inner edge is 10 - 3 = 7, which must hold W / 2 +
      // d.
      if (NotNegative(5 * H / 6 - W / 2 - R - d))
        place = kFull;
      else if (NotNegative(H - W / 2 - R / 2 - d))
        place = kHalf;
      break;
    case kWeldBevel:
      // Only one side slopes, so the whole text width and a clearance d on both sides must fit
      // between the upright and the slope.
      if (NotNegative(5 * H / 6 - W - R - 2 * d))
        place = kFull;
      else if (NotNegative(5 * H / 6 - W - R / 2 - 2 * d))
        place = kHalf;
      break;
    case kWeldJGroove:
    case kWeldUGroove: {
      double r = 4 * H / 6 - d;
      double need = n == kWeldJGroove ? W + d : W / 2;
      // Half the chord of the arc, drawn in by d, at the text's inner edge. With H = 9, d = 1 and
      // R = 3, r is 5 and the half chord is 4: a centred U text may be 8 wide, a J text beside the
      // leg only 3. The max keeps the square root from a negative argument.
      if (NotNegative(std::sqrt(std::max(0.0, r * r - R * R)) - need))
        place = kFull;
      else if (NotNegative(std::sqrt(std::max(0.0, r * r - R * R / 4)) - need))
        place = kHalf;
      break;
    }
    case kWeldFlareV: {
      double rr = (d + 5 * H / 6) * (d + 5 * H / 6);
      // Both arcs are centred on the reference line, H from the middle, and are enlarged by d. The
      // inner edge of the text is where they leave least room, so the width is tested there, and
      // the text must also stay g off the line.
      if (NotNegative(u - g) && NotNegative(H - std::sqrt(std::max(0.0, rr - u * u)) - W / 2))
        place = kFull;
      else if (NotNegative(v - g) && NotNegative(H - std::sqrt(std::max(0.0, rr - v * v)) - W / 2))
        place = kHalf;
      break;
    }
    case kWeldFlareBevel: {
      double rr = (5 * H / 6 + d) * (5 * H / 6 + d);
      if (side.SUMINIKUADD == 1) {
        // Distance from the left-aligned text's start to the arc's centre, since the front has
        // moved away from C.
        double x7 = 7 * H / 6 + m_C.x - F.x;
        if (NotNegative(u - g) && NotNegative(x7 - std::sqrt(std::max(0.0, rr - u * u)) - W))
          place = kFull;
        else if (NotNegative(v - g) && NotNegative(x7 - std::sqrt(std::max(0.0, rr - v * v)) - W / 2))
          place = kHalf;
      } else {
        // The text is centred H/6 from the upright, so half its width plus d must fit in that
        // space.
        double e = H / 6 - W / 2 - d;
        double f = H - std::sqrt(std::max(0.0, rr - u * u)) - W / 2;
        if (NotNegative(u - g) && NotNegative(e) && NotNegative(f))
          place = kFull;
        else if (NotNegative(5 * H / 6 - R / 2 - g) && NotNegative(e) && NotNegative(f))
          place = kHalf;
      }
      break;
    }
    case kWeldBead: {
      AcGePoint3d centre(m_C.x, y - sigma * H / 2, 0), corner(m_C.x - W / 2, y + sigma * (R + g), 0);
      double D = centre.distanceTo(corner);
      // The outer corner of the text must stay inside the bead's arc by d. A single character
      // skips the corner test but still needs the height.
      if (NotNegative(H / 2 - R - g - d) && (NotNegative(H - d - D) || side.GAP.GetLength() == 1)) place = kOnLine;
      break;
    }
    case kWeldFlangeHalf:
      edgeRule();
      break;
    default:
      break;
  }
  AcGePoint3d Q;
  switch (place) {
    case kFull:
      Q = full;
      break;
    case kHalf:
      Q = half;
      break;
    case kOnLine:
      Q = AcGePoint3d(n == kWeldBead ? m_C.x : F.x, y + sigma * g, 0);
      break;
    default:
      Q = StackPosition(F, sizeEdge, layout.lengthEdge, W, upper);
      break;
  }
  PlaceStackedText(list, side, side.GAP, R, Q, upper);
  // The front only moves outward. At full depth Q.y + R equals the old front and nothing changes;
  // at half depth it moves by R / 2.
  if (upper && Greater(Q.y + R, F.y)) F.y = Q.y + R;
  if (!upper && Greater(F.y, Q.y - R)) F.y = Q.y - R;
  return true;
}

bool CWeldDrawCtrl::DrawAngleText(const CWeldSideInfo& side, bool upper, WeldEntityList& list) {
  if (side.ANG.IsEmpty()) return true;
  SideLayout& layout = SideOf(upper);
  CString text = side.ANG + L"°";
  double w = TextWidth(text, T);
  // Uses the front as DrawGapText left it, so the angle ends up outside the gap text.
  AcGePoint3d Q = StackPosition(layout.front, layout.sizeEdge, layout.lengthEdge, w, upper);
  PlaceStackedText(list, side, text, T, Q, upper);
  layout.front.y = upper ? Q.y + T : Q.y - T;
  return true;
}

// ---- Contour marks and the finishing text ----------------------------------------------------------

bool CWeldDrawCtrl::DrawContour(const CWeldSideInfo& side, bool upper, bool& hasFinish, AcGePoint3d& finish,
                                WeldEntityList& list, bool added, const AcGePoint3d& point) {
  // Cleared before the early returns, so that the caller writes no finishing text when there is no
  // mark.
  hasFinish = false;
  Contour contour = ContourOf(side.SURFACED);
  if (contour == kNoContour) return true;
  int n = added ? kWeldFillet : side.symbol;
  if (n == kWeldNone) return true;
  SideLayout& layout = SideOf(upper);
  // The mark is a 60 degree arc whose chord equals its radius; rise is its height over the chord.
  // With H = 6 the radius is 8, lambda about 6.93 and rise about 1.07.
  double L8 = 8 * H / 6, lambda = L8 * kCos30, rise = L8 - lambda;
  AcDbEntity* mark = nullptr;
  AcGePoint3d fp;
  if (!IsOneOf(n, {502, 510, 513})) {
    double ss = upper ? 1 : -1;
    AcGePoint3d B = StackPosition(layout.front, layout.sizeEdge, layout.lengthEdge, L8, upper);
    switch (contour) {
      case kFlat:
        mark = new AcDbLine(AcGePoint3d(B.x - L8 / 2, B.y, 0), AcGePoint3d(B.x + L8 / 2, B.y, 0));
        fp = AcGePoint3d(B.x, B.y + ss * t, 0);
        break;
      case kConvex:
        // The centre lies lambda inward, so the ends of the arc are level with B and its top is
        // rise beyond it.
        mark = upper ? new AcDbArc(AcGePoint3d(B.x, B.y - lambda, 0), L8, 60 * kDeg, 120 * kDeg)
                     : new AcDbArc(AcGePoint3d(B.x, B.y + lambda, 0), L8, 240 * kDeg, 300 * kDeg);
        fp = AcGePoint3d(B.x, B.y + ss * (t + rise), 0);
        break;
      default:
        // The centre lies a full radius outward, so the middle of the arc touches B and the ends
        // are rise beyond it; the finishing text clears both curved marks equally.
        mark = upper ? new AcDbArc(AcGePoint3d(B.x, B.y + L8, 0), L8, 240 * kDeg, 300 * kDeg)
                     : new AcDbArc(AcGePoint3d(B.x, B.y - L8, 0), L8, 60 * kDeg, 120 * kDeg);
        fp = AcGePoint3d(B.x, B.y + ss * (t + rise), 0);
        break;
    }
  } else {
    AcGePoint3d O;
    // This call also sets O, so it must come before the points below. They are laid out for an
    // upper triangle with its corner at O, and M then moves them to the real one.
    AcGeMatrix3d M = FilletMarkFrame(n, upper, added, point, O);
    // Distance from the right-angled corner to the sloping side when both legs are q: legs of 6
    // give about 4.24.
    double q = k, m = q / kSqrt2;
    switch (contour) {
      case kFlat: {
        AcGePoint3d G = Polar(O, 45, t + m);
        mark = new AcDbLine(Polar(G, 135, L8 / 2), Polar(G, -45, L8 / 2));
        fp = Polar(O, 45, 2 * t + m);
        break;
      }
      case kConvex: {
        // The arc's centre measured from O along the 45 degree line. With t + m = 5 and lambda =
        // 6.93 it is -1.93, so the centre goes 1.93 the other way, along 225 degrees.
        double nn = t + m - lambda;
        AcGePoint3d centre = nn < 0 ? Polar(O, 225, std::fabs(nn)) : Polar(O, 45, nn);
        mark = new AcDbArc(centre, L8, 15 * kDeg, 75 * kDeg);
        fp = Polar(O, 45, 2 * t + m + rise);
        break;
      }
      default:
        mark = new AcDbArc(Polar(O, 45, t + m + L8), L8, 195 * kDeg, 255 * kDeg);
        fp = Polar(O, 45, 2 * t + m + rise);
        break;
    }
    mark->transformBy(M);
    // The text point must go through the same matrix as the mark, or the two would separate on
    // mirrored sides.
    fp = M * fp;
  }
  ApplyProperties(kWeldSymbolKind, mark);
  list.push_back(mark);
  hasFinish = !side.FINISHED.IsEmpty();
  if (hasFinish) finish = fp;
  return true;
}

AcGeMatrix3d CWeldDrawCtrl::FilletMarkFrame(int n, bool upper, bool added, const AcGePoint3d& point,
                                             AcGePoint3d& O) {
  // A lone fillet stands left of C: its mark follows the triangle's corner, as its extent does.
  O = added ? point : (n == kWeldFillet ? AcGePoint3d(SideOf(upper).anchor.x, m_C.y, 0) : m_C);
  AcGePlane horizontal(O, AcGeVector3d::kYAxis);
  // Repeats the offset DrawStaggered gives the upper triangle; the lower one has its corner at C
  // and needs only the reflection.
  if (!added && n == kWeldStaggered)
    return upper ? AcGeMatrix3d::translation(AcGeVector3d(-2.5 * H / 6, 0, 0)) : AcGeMatrix3d::mirroring(horizontal);
  if (!added && n == kWeldEqualStaggered) {
    // The upper triangle has its upright on the right. With C at 0 and k = 5, the reflection about
    // x = 5 takes the corner from 0 to 10, and the shift by -5 brings it to 5, where
    // DrawEqualStaggered puts it. In the product the flip is applied first.
    AcGePlane vertical(AcGePoint3d(O.x + k, O.y, 0), AcGeVector3d::kXAxis);
    AcGeMatrix3d flip = upper ? AcGeMatrix3d::mirroring(vertical) : AcGeMatrix3d::mirroring(horizontal);
    return AcGeMatrix3d::translation(AcGeVector3d(-k, 0, 0)) * flip;
  }
  return upper ? AcGeMatrix3d() : AcGeMatrix3d::mirroring(horizontal);
}

bool CWeldDrawCtrl::DrawClosedNote(const CWeldSymInfo& info, bool right, WeldEntityList& list) {
  if (info.TAIL == 0 || info.CLOSENOTE == 0) return true;
  const CString* lines[3] = {&info.INSTRUCT1, &info.INSTRUCT2, &info.INSTRUCT3};
  double wmax = 0, h[3];
  for (int i = 0; i < 3; ++i) {
    AcGePoint3d lo, hi;
    Tvx_MeasureText(*lines[i], m_idTextStyle, T, m_dWidthFactor, lo, hi);
    wmax = std::max(wmax, hi.x - lo.x);
    // An empty line still counts as one text height, so the frame does not shrink around it.
    h[i] = lines[i]->IsEmpty() ? T : hi.y - lo.y;
  }
  double w = 2 * X + wmax, half = 0;
  // When a text height plus t reaches k, the text heights set the frame; otherwise the spacing in
  // k does.
  bool tight = NotNegative(T + t - k);
  switch (info.LINEFEED) {
    case 0:
      half = std::max(2 * t + h[0], 2 * k) / 2;
      break;
    case 1: {
      double m = std::max(h[0], h[1]);
      half = std::max(k + t, tight ? 1.5 * t + m : k / 2 + m / 2 + t);
      break;
    }
    case 2: {
      double m = std::max(h[0], h[2]);
      half = tight ? 1.5 * m + 2 * t : k + m / 2 + t;
      break;
    }
  }
  // The frame starts k beyond the end point and grows away from it, to the side given by right.
  double x0 = right ? m_E.x + k : m_E.x - k;
  double left = right ? x0 : x0 - w, rightEdge = right ? x0 + w : x0;
  AcDbEntity* note = WeldShape::Poly({{left, m_E.y + half}, {left, m_E.y - half}, {rightEdge, m_E.y - half},
                                      {rightEdge, m_E.y + half}},
                                     true);
  ApplyProperties(kWeldLineKind, note);
  list.push_back(note);
  return true;
}

bool CWeldDrawCtrl::DrawPlainSizeText(const CWeldSideInfo& side, bool upper, WeldEntityList& list) {
  SideLayout& layout = SideOf(upper);
  // Clearing the flag changes the shared layout, so later readers also see an uncircled text. The
  // call below names its class so that an override in a derived class is not picked up.
  layout.circled = false;
  return CWeldDrawCtrl::DrawSizeText(side, upper, list);
}

bool CWeldDrawCtrl::DrawContourAndFinish(const CWeldSideInfo& side, bool upper, WeldEntityList& list, bool added,
                                         const AcGePoint3d& point) {
  bool hasFinish = false;
  AcGePoint3d Q;
  if (!DrawContour(side, upper, hasFinish, Q, list, added, point)) return false;
  if (!hasFinish || side.FINISHED.IsEmpty()) return true;
  AcDb::TextHorzMode horz = AcDb::kTextCenter;
  // A slanted mark faces up and to the right, so its text starts at the point and runs away from
  // it. The upper equal staggered triangle faces left, hence the right alignment.
  if (added || side.symbol == kWeldFillet || side.symbol == kWeldStaggered)
    horz = AcDb::kTextLeft;
  else if (side.symbol == kWeldEqualStaggered)
    horz = upper ? AcDb::kTextRight : AcDb::kTextLeft;
  AddText(list, side.FINISHED, T, Q, horz, upper ? AcDb::kTextBottom : AcDb::kTextTop);
  return true;
}

bool CWeldDrawCtrl::DrawAddFillet(const CWeldSideInfo& side, bool upper, int other, WeldEntityList& list) {
  if (side.SUMINIKUADD != 1) return true;
  SideLayout& layout = SideOf(upper);
  // Asking for more than the space between the texts forces the fillet out past them: a distance
  // of 20 gives a width of 24, which cannot fit. If the front is already beyond both edges it
  // stays there.
  double w = 1.2 * (layout.lengthEdge.x - layout.sizeEdge.x);
  AcGePoint3d B = StackPosition(layout.front, layout.sizeEdge, layout.lengthEdge, w, upper);
  double x0 = (side.symbol == kWeldIGroove && IsSymmetricSymbol(other)) ? m_C.x - 1.5 * H / 6 : m_C.x;
  double ss = upper ? 1 : -1, y = m_C.y;
  // One stroke draws both parts: up the stem past B to the triangle's top, down the slope and back
  // along the base. It also replaces the leg that the groove drawings leave out.
  auto* stem = new AcDbPolyline(4);
  stem->addVertexAt(0, AcGePoint2d(x0, y));
  stem->addVertexAt(1, AcGePoint2d(x0, B.y + ss * k));
  stem->addVertexAt(2, AcGePoint2d(x0 + k, B.y));
  stem->addVertexAt(3, AcGePoint2d(x0, B.y));
  ApplyProperties(kWeldSymbolKind, stem);
  list.push_back(stem);
  AcGePoint3d corner(x0, B.y, 0);
  if (!DrawContourAndFinish(side, upper, list, true, corner)) return false;
  AcDb::TextVertMode vert = upper ? AcDb::kTextBottom : AcDb::kTextTop;
  if (!layout.addSizeText.IsEmpty())
    AddText(list, layout.addSizeText, T, AcGePoint3d(x0 - X, B.y, 0), AcDb::kTextRight, vert);
  // The length text starts after the full fillet width, so that it clears the contour mark and
  // finishing text beside the triangle.
  if (!layout.addLengthText.IsEmpty())
    AddText(list, layout.addLengthText, T, AcGePoint3d(x0 + FilletWidth(side) + X, B.y, 0), AcDb::kTextLeft, vert);
  return true;
}

// ---- Shapes the later editions share ---------------------------------------------------------------

bool CWeldDrawCtrl::DrawLaterBead(bool upper, WeldEntityList& list) {
  double r = 3 * H / 6;
  // A half circle centred on the reference line, as high as the arc from DrawBead but narrower.
  AddSymbol(list, {WeldShape::Arc(m_C.x, m_C.y, r, 0, 180)}, upper, m_C, AcGePoint3d(m_C.x, m_C.y + r, 0));
  return true;
}

bool CWeldDrawCtrl::DrawLaterSurfacing(bool upper, WeldEntityList& list) {
  double r = 3 * H / 6;
  // The centres are one radius either side of C, so the half circles touch there.
  AddSymbol(list, {WeldShape::Arc(m_C.x - r, m_C.y, r, 0, 180), WeldShape::Arc(m_C.x + r, m_C.y, r, 0, 180)}, upper,
            m_C, AcGePoint3d(m_C.x, m_C.y + r, 0));
  return true;
}

bool CWeldDrawCtrl::DrawLaterPlug(bool upper, WeldEntityList& list) {
  double x = m_C.x, y = m_C.y;
  // The box is 2H wide and H high, twice the size of the one from DrawPlug in both directions.
  AddSymbol(list, {WeldShape::Poly({{x - H, y}, {x - H, y + H}, {x + H, y + H}, {x + H, y}}, false)}, upper, m_C,
            AcGePoint3d(x, y + H, 0));
  return true;
}
