// Where a dimension's text goes and what the dimension line does around it: DIMTAD, DIMGAP,
// DIMJUST, DIMTIH/DIMTOH, DIMTIX, DIMATFIT, DIMSOXD, DIMTOFL, DIMTMOVE, DIMTVP; the tolerance, limit
// and alternate-unit texts. Sizes are the DIM variables times DIMSCALE; the text box comes from the
// platform's text metrics.
#include <algorithm>
#include <cmath>
#include <cwchar>

#include "db/dim_layout.h"
#include "db/internal.h"
#include "db/units.h"
#include "ge/text_metrics.h"

namespace {
constexpr double kPi = 3.14159265358979323846;
constexpr double kTiny = 1e-10;

AcGeVector3d dirOf(double a) {
  return AcGeVector3d(std::cos(a), std::sin(a), 0);
}
AcGeVector3d flat(const AcGeVector3d& v) {
  return AcGeVector3d(v.x, v.y, 0);
}
double angleOf(const AcGeVector3d& v) {
  return std::atan2(v.y, v.x);
}
// Text along a direction reads left to right or bottom to top.
double readable(double a) {
  a = std::remainder(a, 2 * kPi);
  if (a > kPi / 2 + 1e-9) a -= kPi;
  if (a <= -kPi / 2 + 1e-9) a += kPi;
  return a;
}

std::wstring number(double x, int unit, int dec, int zin) {
  std::wstring s;
  if (unit < 1 || unit > 5) unit = 2;
  if (!tvx_units::FormatDistance(x, unit, dec, zin, &s)) return L"";
  return s;
}
std::wstring factor(double f) {
  wchar_t buf[32];
  std::swprintf(buf, 32, L"%g", f);
  return buf;
}
// DIMPOST/DIMAPOST: "<>" in it stands for the value, otherwise it is a suffix.
std::wstring withPost(const std::wstring& value, const std::wstring& post) {
  size_t at = post.find(L"<>");
  return at == std::wstring::npos ? value + post : post.substr(0, at) + value + post.substr(at + 2);
}
}  // namespace

std::wstring tvxDimDecorateValue(const std::wstring& value, double measured, bool angular,
                                 const TvxDimVarSet& v) {
  std::wstring out = value;
  double tp = v.real(kTvxDim_DIMTP), tm = v.real(kTvxDim_DIMTM);
  int unit = v.integer(kTvxDim_DIMLUNIT), tdec = v.integer(kTvxDim_DIMTDEC),
      tzin = v.integer(kTvxDim_DIMTZIN);
  // Angular tolerances are degrees, shown in the angular unit like the value.
  double lim = angular ? measured : measured * v.real(kTvxDim_DIMLFAC);
  if (angular) tp *= kPi / 180, tm *= kPi / 180;
  // The degree sign inside a stack is the character itself: "%%d" is not decoded there.
  auto show = [&](double x, int dec, int zin, bool stacked = true) {
    if (!angular) return number(x, unit, dec, zin);
    std::wstring s;
    int aunit = v.integer(kTvxDim_DIMAUNIT);
    if (!tvx_units::FormatAngle(x, aunit, dec, v.integer(kTvxDim_DIMAZIN), &s)) return std::wstring();
    return aunit == 0 ? s + (stacked ? L"\u00B0" : L"%%d") : s;
  };
  std::wstring stackHead = L"{\\H" + factor(v.real(kTvxDim_DIMTFAC)) + L"x;\\S";
  std::wstring align = L"\\A" + std::to_wstring(std::clamp(v.integer(kTvxDim_DIMTOLJ), 0, 2)) + L";";
  if (v.integer(kTvxDim_DIMLIM)) {
    int dec = v.integer(angular ? kTvxDim_DIMADEC : kTvxDim_DIMDEC), zin = v.integer(kTvxDim_DIMZIN);
    out = align + stackHead + show(lim + tp, dec, zin) + L"^" + show(lim - tm, dec, zin) + L";}";
  } else if (v.integer(kTvxDim_DIMTOL)) {
    if (std::fabs(tp - tm) < 1e-12) {
      out += L"%%p" + show(std::fabs(tp), tdec, tzin, false);
    } else {
      auto sign = [&](double x, bool upper) {
        if (std::fabs(x) < 1e-12) return std::wstring(L"0");
        bool plus = upper ? x > 0 : x < 0;
        return std::wstring(plus ? L"+" : L"-") + show(std::fabs(x), tdec, tzin);
      };
      out = align + out + stackHead + sign(tp, true) + L"^" + sign(tm, false) + L";}";
    }
  }
  // Alternate units are for distances.
  if (angular) return out;
  if (v.integer(kTvxDim_DIMALT)) {
    double a = measured * v.real(kTvxDim_DIMLFAC) * v.real(kTvxDim_DIMALTF);
    double rnd = v.real(kTvxDim_DIMALTRND);
    if (rnd > 0) a = std::round(a / rnd) * rnd;
    std::wstring alt =
        number(a, v.integer(kTvxDim_DIMALTU), v.integer(kTvxDim_DIMALTD), v.integer(kTvxDim_DIMALTZ));
    out += L" [" + withPost(alt, v.text(kTvxDim_DIMAPOST)) + L"]";
  }
  return out;
}

// ---- the layout ----

TvxDimLayout::TvxDimLayout(const AcDbDimension* dim, const TvxDimVarSet& v, std::vector<AcDbEntity*>& out)
    : m_dim(dim), m_v(v), m_out(out) {
  m_scale = v.real(kTvxDim_DIMSCALE);
  if (m_scale <= 0) m_scale = 1;
  m_contents = dim->tvxFormattedText();
  m_h = v.real(kTvxDim_DIMTXT) * m_scale;
  if (!m_contents.empty()) {
    double widthFactor = 1;
    if (auto* style = tvxPeekAs<AcDbTextStyleTableRecord>(v.id(kTvxDim_DIMTXSTY)))
      if (style->xScale() > 0) widthFactor = style->xScale();
    // Stacks count as drawn: two parts one above the other at their \H height.
    tvxge::MTextSize size = tvxge::MTextDrawnSize(m_contents, m_h, widthFactor);
    m_w = size.width;
    m_h = std::max(m_h, size.height);
  }
  double g = v.real(kTvxDim_DIMGAP) * m_scale;
  m_frame = g < 0;
  m_gap = std::fabs(g);
  m_asz = v.real(kTvxDim_DIMASZ) * m_scale;
  m_tad = v.integer(kTvxDim_DIMTAD);
}

double TvxDimLayout::rotationFor(const AcGeVector3d& dir, bool inside, bool forceAligned) const {
  if (m_dim->m_textRotation != 0) return m_dim->m_textRotation;
  bool horizontal = !forceAligned && m_v.integer(inside ? kTvxDim_DIMTIH : kTvxDim_DIMTOH) != 0;
  // Horizontal is the X axis of the system the dimension was made in (group 51 is its negative).
  if (horizontal) return -m_dim->m_horizRotation;
  return readable(angleOf(dir));
}

// Extent of the widened text box along dir.
double TvxDimLayout::extentAlong(const AcGeVector3d& dir, double rot) const {
  AcGeVector3d ux = dirOf(rot), uy = dirOf(rot + kPi / 2);
  return (m_w + 2 * m_gap) * std::fabs(ux.dotProduct(dir)) +
         (m_h + 2 * m_gap) * std::fabs(uy.dotProduct(dir));
}

// DIMTAD 4 below, 2 away from the measured object, 1 and 3 above: +1 or -1 along the text's up.
int TvxDimLayout::side(const AcGeVector3d& up, const AcGeVector3d& away) const {
  if (m_tad == 4) return -1;
  if (m_tad == 2 && up.dotProduct(away) < -kTiny) return -1;
  return 1;
}

AcGeVector3d TvxDimLayout::offsetFromLine(const AcGeVector3d& dir, const AcGeVector3d& away) const {
  double rot = rotationFor(dir, true, false);
  // Text forced horizontal on a line that is not horizontal stays centred on it.
  if (std::fabs(std::sin(rot - angleOf(dir))) >= 1e-9) return AcGeVector3d();
  AcGeVector3d up = dirOf(rot + kPi / 2);
  if (m_tad == 0) return up * (m_v.real(kTvxDim_DIMTVP) * m_h);
  return up * (side(up, away) * (m_gap + m_h / 2));
}

void TvxDimLayout::placeOn(const AcGePoint3d& p, const AcGeVector3d& dir, const AcGeVector3d& away,
                           bool inside, const AcGePoint3d* arcCenter, double radius) {
  m_rot = rotationFor(dir, inside, false);
  m_center = p;
  m_placed = true;
  bool aligned = std::fabs(std::sin(m_rot - angleOf(dir))) < 1e-9;
  if (!aligned) return;
  AcGeVector3d up = dirOf(m_rot + kPi / 2);
  if (m_tad == 0) {
    m_center = p + up * (m_v.real(kTvxDim_DIMTVP) * m_h);
    return;
  }
  int s = side(up, away);
  double off = m_gap + m_h / 2;
  // On the centre side of an arc the box's lower corners keep DIMGAP from the arc.
  if (arcCenter && (up * s).dotProduct(flat(p - *arcCenter)) < 0) {
    double reach = radius - m_gap, half = m_w / 2;
    double t = reach > half ? std::sqrt(reach * reach - half * half) : 0;
    off = std::max(off, radius - t + m_h / 2);
  }
  m_center = p + up * (s * off);
}

AcGePoint3d TvxDimLayout::placeAfter(const AcGePoint3d& e, const AcGeVector3d& dir, const AcGeVector3d& away,
                                     bool forceAligned) {
  m_rot = rotationFor(dir, false, forceAligned);
  m_placed = true;
  AcGeVector3d ux = dirOf(m_rot), up = dirOf(m_rot + kPi / 2);
  bool aligned = std::fabs(std::sin(m_rot - angleOf(dir))) < 1e-9;
  AcGePoint3d start = e;
  AcGeVector3d along = dir;
  if (!aligned) {
    // A landing along the text's own direction leads to it.
    along = ux.dotProduct(dir) < 0 ? -ux : ux;
    start = e + along * m_asz;
    line(e, start);
  }
  if (m_tad == 0) {
    m_center = start + along * (m_gap + m_w / 2) + up * (m_v.real(kTvxDim_DIMTVP) * m_h);
    return start;
  }
  AcGePoint3d end = start + along * (m_w + 2 * m_gap);
  m_center = start + along * (m_gap + m_w / 2) + up * (side(up, away) * (m_gap + m_h / 2));
  line(start, end);
  return end;
}

void TvxDimLayout::placeAtUserPosition(const AcGeVector3d& dir) {
  m_rot = rotationFor(dir, true, false);
  m_center = m_dim->m_textPos;
  m_placed = true;
}

void TvxDimLayout::line(const AcGePoint3d& a, const AcGePoint3d& b) {
  if (!a.isEqualTo(b)) m_segs.push_back({false, a, b, 0, 0, 0, m_ext});
}
void TvxDimLayout::plainLine(const AcGePoint3d& a, const AcGePoint3d& b) {
  line(a, b);
}

void TvxDimLayout::straight(const AcGePoint3d& a, const AcGePoint3d& b, int arrows, const AcGeVector3d& away,
                            const AcGePoint3d& anchor, bool fit, const AcGeVector3d* ext1,
                            const AcGeVector3d* ext2) {
  AcGeVector3d d = flat(b - a);
  double len = d.length();
  // A line of no length still shows its text (a jog on its chord point).
  d = len < kTiny ? AcGeVector3d(1, 0, 0) : d / len;
  int count = ((arrows & 1) ? 1 : 0) + ((arrows & 2) ? 1 : 0);
  double arrowLen = count * m_asz;
  double textLen = m_contents.empty() ? 0 : extentAlong(d, rotationFor(d, true, false));
  bool textIn = true, arrowsIn = true;
  if (fit && textLen + arrowLen > len + kTiny) {
    bool textFits = textLen <= len + kTiny, arrowsFit = arrowLen <= len + kTiny;
    switch (m_v.integer(kTvxDim_DIMATFIT)) {
      case 0:
        textIn = arrowsIn = false;
        break;
      case 1:
        arrowsIn = false, textIn = textFits;
        break;
      case 2:
        textIn = false, arrowsIn = arrowsFit;
        break;
      default:
        if (textFits)
          arrowsIn = false;
        else if (arrowsFit)
          textIn = false;
        else
          textIn = arrowsIn = false;
        break;
    }
    if (m_v.integer(kTvxDim_DIMTIX)) textIn = true;
  }
  bool outsideArrows = !arrowsIn && !m_v.integer(kTvxDim_DIMSOXD);
  int just = m_v.integer(kTvxDim_DIMJUST);
  if (!m_dim->m_defaultPos) {
    placeAtUserPosition(d);
    // DIMTMOVE 0: the line runs on under text moved past its ends.
    if (m_v.integer(kTvxDim_DIMTMOVE) == 0 && len >= kTiny) {
      double t = flat(m_dim->m_textPos - a).dotProduct(d), half = textLen / 2;
      if (t - half < 0) line(a, a + d * (t - half));
      if (t + half > len) line(b, a + d * (t + half));
    }
  } else if ((just == 3 && ext1) || (just == 4 && ext2)) {
    // Over an extension line, along it, beyond the dimension line and the extension.
    const AcGeVector3d& e = just == 3 ? *ext1 : *ext2;
    AcGePoint3d foot = just == 3 ? a : b;
    placeAfter(foot + e * (m_v.real(kTvxDim_DIMEXE) * m_scale), e, just == 3 ? -d : d, true);
  } else if (textIn) {
    AcGePoint3d p = anchor;
    double inset = (arrowsIn ? m_asz : 0) + textLen / 2;
    if (just == 1) p = a + d * inset;
    if (just == 2) p = b - d * inset;
    placeOn(p, d, away, true);
  } else {
    // Beside the second extension line (the first with DIMJUST 1), past any outside arrow.
    bool first = just == 1;
    AcGeVector3d out = first ? -d : d;
    AcGePoint3d e = first ? a : b;
    if (outsideArrows) e = e + out * (2 * m_asz);
    line(first ? a : b, e);
    placeAfter(e, out, away, false);
  }
  if (arrowsIn || textIn || m_v.integer(kTvxDim_DIMTOFL)) line(a, b);
  for (int which : {1, 2}) {
    if (!(arrows & which)) continue;
    const AcGePoint3d& tip = which == 1 ? a : b;
    AcGeVector3d outward = which == 1 ? -d : d;
    if (arrowsIn) {
      m_dim->addArrow(m_out, m_v, which, tip, outward);
    } else if (outsideArrows) {
      m_dim->addArrow(m_out, m_v, which, tip, -outward);
      line(tip, tip + outward * (2 * m_asz));
    }
  }
  emitMoveLeader(anchor);
  emitLines();
  emitText();
}

void TvxDimLayout::arc(const AcGePoint3d& c, double r, double start, double sweep) {
  double end = start + sweep, mid = start + sweep / 2, len = r * sweep;
  double textLen = m_contents.empty() ? 0 : m_w + 2 * m_gap;
  bool both = textLen + 2 * m_asz <= len + kTiny;
  bool textIn = both || m_v.integer(kTvxDim_DIMTIX) || textLen <= len + kTiny;
  bool arrowsIn = both || (!textIn && 2 * m_asz <= len + kTiny);
  AcGePoint3d anchor = c + dirOf(mid) * r;
  if (!m_dim->m_defaultPos) {
    AcGeVector3d toText = flat(m_dim->m_textPos - c);
    double a = toText.length() < kTiny ? mid : angleOf(toText);
    placeAtUserPosition(dirOf(a + kPi / 2));
  } else if (textIn) {
    placeOn(anchor, dirOf(mid + kPi / 2), dirOf(mid), true, &c, r);
  } else {
    AcGeVector3d out = dirOf(end + kPi / 2);
    AcGePoint3d e = c + dirOf(end) * r;
    AcGePoint3d after = arrowsIn ? e : e + out * (2 * m_asz);
    line(e, after);
    placeAfter(after, out, dirOf(end), false);
  }
  m_segs.push_back({true, c, c, r, start, end, false});
  bool outsideArrows = !arrowsIn && !m_v.integer(kTvxDim_DIMSOXD);
  AcGeVector3d t1(std::sin(start), -std::cos(start), 0), t2(-std::sin(end), std::cos(end), 0);
  AcGePoint3d p1 = c + dirOf(start) * r, p2 = c + dirOf(end) * r;
  if (arrowsIn) {
    m_dim->addArrow(m_out, m_v, 1, p1, t1);
    m_dim->addArrow(m_out, m_v, 2, p2, t2);
  } else if (outsideArrows) {
    m_dim->addArrow(m_out, m_v, 1, p1, -t1);
    m_dim->addArrow(m_out, m_v, 2, p2, -t2);
    line(p1, p1 + t1 * (2 * m_asz));
    if (textIn) line(p2, p2 + t2 * (2 * m_asz));
  }
  emitMoveLeader(anchor);
  emitLines();
  emitText();
}

void TvxDimLayout::leader(const AcGePoint3d& from, const AcGePoint3d& end, const AcGeVector3d& arrowDir,
                          bool aligned) {
  AcGeVector3d d = flat(end - from);
  if (d.length() < kTiny) d = arrowDir.isZeroLength() ? AcGeVector3d(1, 0, 0) : -flat(arrowDir);
  d = d.normal();
  line(from, end);
  if (!arrowDir.isZeroLength()) m_dim->addArrow(m_out, m_v, 1, from, arrowDir);
  if (!m_dim->m_defaultPos)
    placeAtUserPosition(d);
  else
    placeAfter(end, d, AcGeVector3d(-d.y, d.x, 0), aligned);
  emitLines();
  emitText();
}

// DIMTMOVE 1: text moved off the line gets a leader from the line to a landing beside the text's
// middle, on the side facing the line.
void TvxDimLayout::emitMoveLeader(const AcGePoint3d& anchor) {
  if (m_dim->m_defaultPos || m_v.integer(kTvxDim_DIMTMOVE) != 1 || !m_placed) return;
  AcGeVector3d ux = dirOf(m_rot), uy = dirOf(m_rot + kPi / 2);
  AcGeVector3d rel = flat(anchor - m_center);
  if (std::fabs(rel.dotProduct(ux)) <= m_w / 2 + m_gap && std::fabs(rel.dotProduct(uy)) <= m_h / 2 + m_gap)
    return;
  double s = rel.dotProduct(ux) < 0 ? -1 : 1;
  AcGePoint3d landingEnd = m_center + ux * (s * (m_w / 2 + m_gap));
  AcGePoint3d landingStart = landingEnd + ux * (s * m_asz);
  line(anchor, landingStart);
  line(landingStart, landingEnd);
}

void TvxDimLayout::emitLines() {
  AcGeVector3d ux = dirOf(m_rot), uy = dirOf(m_rot + kPi / 2);
  // Pieces keep DIMGAP from the text box; one that only touches that distance (text above the line)
  // is kept whole.
  double clear = m_gap - 1e-9 * std::max(1.0, m_w + m_h);
  bool clip = m_placed && !m_contents.empty();
  auto distance = [&](const AcGePoint3d& p) {
    AcGeVector3d r = flat(p - m_center);
    double dx = std::max(0.0, std::fabs(r.dotProduct(ux)) - m_w / 2);
    double dy = std::max(0.0, std::fabs(r.dotProduct(uy)) - m_h / 2);
    return std::hypot(dx, dy);
  };
  auto inside = [&](const AcGePoint3d& p) { return distance(p) < clear; };
  for (const Seg& s : m_segs) {
    if (!s.isArc) {
      AcGeVector3d ab = s.b - s.a;
      auto at = [&](double t) { return s.a + ab * t; };
      // The distance to a box is convex along a line: find its least, then the run below the gap.
      double lo = 0, hi = 1;
      for (int k = 0; clip && k < 100; ++k) {
        double m1 = lo + (hi - lo) / 3, m2 = hi - (hi - lo) / 3;
        if (distance(at(m1)) < distance(at(m2)))
          hi = m2;
        else
          lo = m1;
      }
      double tm = (lo + hi) / 2;
      if (!clip || !inside(at(tm))) {
        m_dim->addLine(m_out, m_v, s.a, s.b, s.ext);
        continue;
      }
      auto edge = [&](double in, double out) {
        if (inside(at(out))) return out;
        for (int k = 0; k < 60; ++k) {
          double m = (in + out) / 2;
          (inside(at(m)) ? in : out) = m;
        }
        return out;
      };
      double t0 = edge(tm, 0.0), t1 = edge(tm, 1.0);
      if (t0 > 1e-9) m_dim->addLine(m_out, m_v, s.a, at(t0), s.ext);
      if (t1 < 1 - 1e-9) m_dim->addLine(m_out, m_v, at(t1), s.b, s.ext);
      continue;
    }
    // Arcs: the run of angles inside the box, found by sampling and refined by halving.
    auto at = [&](double ang) { return s.a + dirOf(ang) * s.r; };
    const int n = 720;
    int first = -1, last = -1;
    for (int i = 0; clip && i <= n; ++i)
      if (inside(at(s.s + (s.e - s.s) * i / n))) {
        if (first < 0) first = i;
        last = i;
      }
    auto refine = [&](double in, double out) {
      for (int k = 0; k < 50; ++k) {
        double m = (in + out) / 2;
        (inside(at(m)) ? in : out) = m;
      }
      return out;
    };
    std::vector<std::pair<double, double>> keep;
    if (first < 0) {
      keep.push_back({s.s, s.e});
    } else {
      double step = (s.e - s.s) / n;
      double lo = first == 0 ? s.s : refine(s.s + step * first, s.s + step * (first - 1));
      double hi = last == n ? s.e : refine(s.s + step * last, s.s + step * (last + 1));
      if (first > 0) keep.push_back({s.s, lo});
      if (last < n) keep.push_back({hi, s.e});
    }
    for (const auto& k : keep) {
      if (k.second - k.first < 1e-12) continue;
      auto* arc = new AcDbArc(s.a, s.r, k.first, k.second);
      arc->setColorIndex(static_cast<Adesk::UInt16>(m_v.integer(kTvxDim_DIMCLRD)));
      arc->setLayer(L"0");
      m_out.push_back(arc);
    }
  }
  m_segs.clear();
}

void TvxDimLayout::emitText() {
  if (!m_placed) return;
  m_dim->m_laidTextPos = m_center;
  if (m_contents.empty()) return;
  m_dim->addText(m_out, m_v, m_contents, m_center, m_rot);
  if (!m_frame) return;
  // A negative DIMGAP frames the text at the gap.
  AcGeVector3d ux = dirOf(m_rot) * (m_w / 2 + m_gap), uy = dirOf(m_rot + kPi / 2) * (m_h / 2 + m_gap);
  AcGePoint3d c[4] = {m_center - ux - uy, m_center + ux - uy, m_center + ux + uy, m_center - ux + uy};
  for (int i = 0; i < 4; ++i) m_dim->addLine(m_out, m_v, c[i], c[(i + 1) % 4], false);
}

// The default text position is where the layout puts the text.
AcGePoint3d AcDbDimension::textPosition() const {
  if (!m_defaultPos) return m_textPos;
  double m = 0;
  if (!tvxMeasure(m)) return tvxDefaultTextPosition();
  m_laidTextPos = tvxDefaultTextPosition();
  std::vector<AcDbEntity*> pieces;
  tvxBuild(pieces, tvxEffectiveVars());
  for (AcDbEntity* e : pieces) delete e;
  return m_laidTextPos;
}
