// The common part of the dimension entities: text, style and overrides, measurement, the "*D"
// block and its pieces.
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <cwchar>

#include "db/value_range.h"
#include "db/dbdim.h"
#include "db/dim_layout.h"
#include "db/internal.h"
#include "db/units.h"

namespace {
ACHAR* dupText(const std::wstring& s) {
  // Callers free the copy with acutDelString, which releases with free().
  auto* p = static_cast<ACHAR*>(std::malloc((s.size() + 1) * sizeof(ACHAR)));
  // The extra element carries the terminating null. When malloc fails the copy is skipped and the
  // caller gets a null pointer.
  if (p) std::wmemcpy(p, s.c_str(), s.size() + 1);
  return p;
}

AcCmColor colorOf(std::int64_t i) {
  AcCmColor c;
  c.setColorIndex(static_cast<Adesk::UInt16>(i));
  return c;
}

// The style's variables (the defaults when it has none).
TvxDimVarSet styleVars(AcDbObjectId style) {
  // A null id, or one that does not open as a dimension style, also ends up with the defaults, so
  // callers need not check the style first.
  if (auto* s = tvxPeekAs<AcDbDimStyleTableRecord>(style)) return s->tvxVars();
  return TvxDimVarSet();
}

// Overrides of the "DSTYLE" list as stored; 1005 handles become ids of the object's database.
void applyOverrides(const AcDbObject* obj, TvxDimVarSet& vars) {
  // The list is read as pairs between the "DSTYLE" string and its closing "}": a 1070 item naming
  // the variable's group code, then one item with the value. A 1070 of 40 followed by a real 2.0
  // stores 2.0 in the variable with code 40. When a code occurs twice, the later pair wins.
  const TvxDxfItems& x = obj->tvxXData();
  bool inAcad = false, inList = false;
  for (size_t i = 0; i < x.size(); ++i) {
    const auto& it = x[i];
    if (it.code == 1001) {
      // The next application name ends an open list even when its closing brace is absent, so
      // another application's data is not read as overrides.
      inAcad = tvxNameEqual(it.str, L"ACAD");
      inList = false;
      continue;
    }
    if (!inAcad) continue;
    if (it.code == 1000 && it.str == L"DSTYLE") inList = true;
    if (!inList) continue;
    if (it.code == 1002 && it.str == L"}") inList = false;
    // A 1070 as the very last item has no value to go with it and is ignored.
    if (it.code != 1070 || i + 1 >= x.size()) continue;
    int index = TvxDimVarSet::indexOfCode(static_cast<int>(it.i));
    // The value is consumed before the code is checked. Otherwise the value of an unknown
    // variable, if it were itself a 1070 item, would be taken for the next code and shift the
    // pairs after it.
    const auto& v = x[++i];
    if (index < 0) continue;
    TvxDxfItem& dst = vars.m_items[static_cast<size_t>(index)];
    // The value is converted to the kind the variable already has, because readers look only at
    // the field for that kind. A real 2.7 given for an integer variable is truncated to 2.
    if (v.kind == TvxDxfItem::kReal) {
      if (dst.kind == TvxDxfItem::kReal)
        dst.v[0] = v.v[0];
      else
        dst.i = static_cast<std::int64_t>(v.v[0]);
    } else if (v.kind == TvxDxfItem::kString) {
      dst.str = v.str;
    } else if (v.kind == TvxDxfItem::kHandle) {
      // The id starts null and is stored even when there is no database or the handle is 0, so
      // such an override replaces the style's reference with none.
      AcDbObjectId id;
      if (obj->database() && v.i)
        obj->database()->getAcDbObjectId(id, false, AcDbHandle(static_cast<std::uint64_t>(v.i)));
      dst.id = id;
    } else if (v.kind == TvxDxfItem::kId) {
      dst.id = v.id;
    } else if (dst.kind == TvxDxfItem::kReal) {
      dst.v[0] = static_cast<double>(v.i);
    } else {
      dst.i = v.i;
    }
  }
}
}  // namespace

// ---- text ----

ACHAR* AcDbDimension::dimensionText() const {
  return dupText(m_text);
}
Acad::ErrorStatus AcDbDimension::setDimensionText(const ACHAR* text) {
  assertWriteEnabled();
  m_layoutCurrent = false;
  m_text = text ? text : L"";
  return Acad::eOk;
}
Acad::ErrorStatus AcDbDimension::setTextPosition(const AcGePoint3d& p) {
  assertWriteEnabled();
  m_layoutCurrent = false;
  m_textPos = p;
  m_defaultPos = false;
  // This is read and cleared by the next recomputeDimBlock, which lets the dimension follow its
  // text only after an explicit move, not on each layout.
  m_textMoved = true;
  return Acad::eOk;
}
Acad::ErrorStatus AcDbDimension::useDefaultTextPosition() {
  assertWriteEnabled();
  m_layoutCurrent = false;
  m_defaultPos = true;
  m_textPos = textPosition();
  return Acad::eOk;
}
Acad::ErrorStatus AcDbDimension::useSetTextPosition() {
  assertWriteEnabled();
  m_layoutCurrent = false;
  // The position is taken while m_defaultPos is still set. Clearing the flag first would lose the
  // request for the default place. A position that was already set by hand is kept as it is.
  if (m_defaultPos) m_textPos = textPosition();
  m_defaultPos = false;
  return Acad::eOk;
}
Acad::ErrorStatus AcDbDimension::setTextRotation(double r) {
  assertWriteEnabled();
  m_layoutCurrent = false;
  m_textRotation = r;
  return Acad::eOk;
}
Acad::ErrorStatus AcDbDimension::setHorizontalRotation(double r) {
  assertWriteEnabled();
  m_layoutCurrent = false;
  m_horizRotation = r;
  return Acad::eOk;
}
Acad::ErrorStatus AcDbDimension::setArrowFirstIsFlipped(bool v) {
  assertWriteEnabled();
  m_layoutCurrent = false;
  m_flip1 = v;
  return Acad::eOk;
}
Acad::ErrorStatus AcDbDimension::setArrowSecondIsFlipped(bool v) {
  assertWriteEnabled();
  m_layoutCurrent = false;
  m_flip2 = v;
  return Acad::eOk;
}
Acad::ErrorStatus AcDbDimension::setNormal(const AcGeVector3d& n) {
  // A zero vector has no direction to normalise, so it is refused before anything is changed.
  if (n.isZeroLength()) return Acad::eInvalidInput;
  assertWriteEnabled();
  m_normal = n.normal();
  return Acad::eOk;
}
Acad::ErrorStatus AcDbDimension::setElevation(double e) {
  assertWriteEnabled();
  m_elevation = e;
  return Acad::eOk;
}

// ---- measurement and text ----

Acad::ErrorStatus AcDbDimension::measurement(double& value) const {
  if (!tvxMeasure(value)) return Acad::eInvalidInput;
  return Acad::eOk;
}
double AcDbDimension::measurement() const {
  // Unlike the overload with a status, this one cannot report failure. When the points give no
  // measurement it returns m_measurement, which recomputeDimBlock updates only after a successful
  // measure.
  double v = 0;
  if (tvxMeasure(v)) return v;
  return m_measurement;
}

// An empty result means the unit formatter refused the value. Angles skip the scale factor, the
// rounding and the decimal separator, which apply to distances only.
std::wstring tvxFormatDimValue(double value, bool angular, const TvxDimVarSet& v) {
  std::wstring s;
  if (angular) {
    int unit = v.integer(kTvxDim_DIMAUNIT);
    if (!tvx_units::FormatAngle(value, unit, v.integer(kTvxDim_DIMADEC), v.integer(kTvxDim_DIMAZIN), &s))
      return L"";
    // Decimal degrees carry the degree sign in dimension text.
    if (unit == 0) s += L"%%d";
  } else {
    // The scale factor comes before rounding, so DIMRND applies to the displayed number. A value
    // of 10.37 with DIMLFAC 2 and DIMRND 0.25 becomes 20.74, then 83 steps of 0.25, which is
    // 20.75.
    double x = value * v.real(kTvxDim_DIMLFAC);
    double rnd = v.real(kTvxDim_DIMRND);
    if (rnd > 0) x = std::round(x / rnd) * rnd;
    int unit = v.integer(kTvxDim_DIMLUNIT);
    // Unit numbers outside 1 to 5 are shown as decimal, and so take part in the separator
    // replacement below as well.
    if (unit < 1 || unit > 5) unit = 2;
    if (!tvx_units::FormatDistance(x, unit, v.integer(kTvxDim_DIMDEC), v.integer(kTvxDim_DIMZIN), &s))
      return L"";
    // A separator of 0 or "." leaves the text alone. With a comma, "20.75" becomes "20,75"; the
    // other unit formats keep their points.
    wchar_t sep = static_cast<wchar_t>(v.integer(kTvxDim_DIMDSEP));
    if (unit == 2 && sep && sep != L'.')
      for (auto& c : s)
        if (c == L'.') c = sep;
  }
  return s;
}

std::wstring AcDbDimension::tvxFormattedText() const {
  // The text is built from the inside out: number, DIMPOST, radius, diameter or arc sign,
  // tolerances or alternate units, and last the user's own text. Changing this order changes what
  // "<>" in m_text stands for.
  TvxDimVarSet v = tvxEffectiveVars();
  double m = measurement();
  std::wstring value = tvxFormatDimValue(m, tvxIsAngular(), v);
  bool decorated = v.integer(kTvxDim_DIMTOL) || v.integer(kTvxDim_DIMLIM);
  // DIMPOST: "<>" in it stands for the value, otherwise it is a suffix.
  std::wstring post = tvxIsAngular() ? L"" : v.text(kTvxDim_DIMPOST);
  if (!post.empty()) {
    // Only the first "<>" is replaced. For a value of 25, both "<> mm" and " mm" give "25 mm",
    // while "~<>" gives "~25".
    size_t at = post.find(L"<>");
    value = at == std::wstring::npos ? value + post : post.substr(0, at) + value + post.substr(at + 2);
  }
  if (AcDbRadialDimension::cast(this) || AcDbRadialDimensionLarge::cast(this)) {
    // A DIMPOST with "<>" decides itself what stands before the number, so no sign is added then.
    // With the plain suffix " mm", a radius of 25 reads "R25 mm".
    if (post.find(L"<>") == std::wstring::npos) value = L"R" + value;
  } else if (AcDbDiametricDimension::cast(this)) {
    if (post.find(L"<>") == std::wstring::npos) value = L"%%c" + value;
  } else if (AcDbArcDimension::cast(this) && v.integer(kTvxDim_DIMARCSYM) != 2) {
    // The arc sign is put in front even when DIMPOST contains "<>"; only a DIMARCSYM of 2 leaves
    // it out.
    value = L"\u2312" + value;
  }
  // The measurement goes along unscaled, as m has not been through DIMLFAC or DIMRND.
  if (decorated || v.integer(kTvxDim_DIMALT)) value = tvxDimDecorateValue(value, m, tvxIsAngular(), v);
  if (m_text.empty()) return value;
  if (m_text == L" ") return L"";  // a single blank suppresses the text
  // Text without "<>" replaces the measured value entirely. With it, "2x <>" and a value of 25
  // give "2x 25".
  std::wstring out = m_text;
  size_t at = out.find(L"<>");
  if (at != std::wstring::npos) out = out.substr(0, at) + value + out.substr(at + 2);
  return out;
}

// ---- style and overrides ----

Acad::ErrorStatus AcDbDimension::setDimensionStyle(AcDbObjectId id) {
  assertWriteEnabled();
  m_layoutCurrent = false;
  m_dimstyle = id;
  return Acad::eOk;
}
TvxDimVarSet AcDbDimension::tvxEffectiveVars() const {
  // The style comes first so that the overrides can win over it. The set is rebuilt on each call,
  // so code needing several variables should fetch it once and pass it on.
  TvxDimVarSet v = styleVars(m_dimstyle);
  applyOverrides(this, v);
  return v;
}
Acad::ErrorStatus AcDbDimension::getDimstyleData(AcDbDimStyleTableRecord*& rec) const {
  // The record is new and is not added to any database; it belongs to the caller.
  rec = new AcDbDimStyleTableRecord();
  rec->tvxSetVars(tvxEffectiveVars());
  if (auto* s = tvxPeekAs<AcDbDimStyleTableRecord>(m_dimstyle)) rec->tvxSetNameAsRead(s->getName());
  return Acad::eOk;
}
Acad::ErrorStatus AcDbDimension::setDimstyleData(const AcDbDimStyleTableRecord* rec) {
  if (!rec) return Acad::eNullObjectPointer;
  TvxDimVarSet base = styleVars(m_dimstyle);
  m_layoutCurrent = false;
  // Old overrides go first, then only the variables that differ from the style are stored.
  // Variables equal to the style get no override and keep following it when the style changes.
  tvxClearOverrides();
  for (int i = 0; i < kTvxDimCount; ++i)
    if (!(rec->tvxVars().item(i) == base.item(i))) tvxSetDimOverride(this, i, rec->tvxVars().item(i));
  return Acad::eOk;
}
Acad::ErrorStatus AcDbDimension::setDimstyleData(AcDbObjectId id) {
  auto* rec = tvxPeekAs<AcDbDimStyleTableRecord>(id);
  if (!rec) return Acad::eInvalidInput;
  return setDimstyleData(rec);
}
Acad::ErrorStatus AcDbDimension::tvxClearOverrides() {
  // The "ACAD" application's data without its "DSTYLE" list.
  const TvxDxfItems& x = tvxXData();
  TvxDxfItems out;
  // anyAcad records whether the "ACAD" section holds anything besides the "DSTYLE" list. If it
  // does, the section's head must stay, or the remaining items would fall under the application
  // before it.
  bool inAcad = false, inList = false, anyAcad = false;
  for (const auto& it : x) {
    if (it.code == 1001) {
      inAcad = tvxNameEqual(it.str, L"ACAD");
      inList = false;
      out.push_back(it);
      continue;
    }
    if (inAcad && it.code == 1000 && it.str == L"DSTYLE") {
      // The marker, the braces and all pairs between them are dropped, up to and including the
      // "}".
      inList = true;
      continue;
    }
    if (inList) {
      if (it.code == 1002 && it.str == L"}") inList = false;
      continue;
    }
    if (inAcad) anyAcad = true;
    out.push_back(it);
  }
  // An "ACAD" head left with nothing after it goes too.
  TvxDxfItems clean;
  for (size_t i = 0; i < out.size(); ++i) {
    if (out[i].code == 1001 && tvxNameEqual(out[i].str, L"ACAD") && !anyAcad) continue;
    clean.push_back(out[i]);
  }
  assertWriteEnabled();
  m_layoutCurrent = false;
  tvxSetXDataRaw(std::move(clean));
  return Acad::eOk;
}
Acad::ErrorStatus AcDbDimension::setXData(const resbuf* xdata) {
  // The new data may bring or remove a "DSTYLE" list, so the existing layout can no longer be
  // relied on.
  m_layoutCurrent = false;
  return AcDbEntity::setXData(xdata);
}

namespace {
double dvR(const TvxDimVarSet& s, int i) {
  return s.real(i);
}
int dvI(const TvxDimVarSet& s, int i) {
  return s.integer(i);
}
bool dvB(const TvxDimVarSet& s, int i) {
  return s.integer(i) != 0;
}
AcCmColor dvC(const TvxDimVarSet& s, int i) {
  return colorOf(s.integer(i));
}
AcDbObjectId dvO(const TvxDimVarSet& s, int i) {
  return s.id(i);
}
AcDb::LineWeight dvW(const TvxDimVarSet& s, int i) {
  return static_cast<AcDb::LineWeight>(s.integer(i));
}
ACHAR dvH(const TvxDimVarSet& s, int i) {
  return static_cast<ACHAR>(s.integer(i));
}
TvxDxfItem itR(int i, double v) {
  // Starting from the default item keeps the variable's code and kind, and only the value field is
  // replaced. The other item builders work the same way, directly or through itI.
  TvxDxfItem t = TvxDimVarSet().item(i);
  t.v[0] = v;
  return t;
}
TvxDxfItem itI(int i, int v) {
  TvxDxfItem t = TvxDimVarSet().item(i);
  t.i = v;
  return t;
}
TvxDxfItem itB(int i, bool v) {
  return itI(i, v ? 1 : 0);
}
TvxDxfItem itC(int i, const AcCmColor& v) {
  return itI(i, v.colorIndex());
}
TvxDxfItem itO(int i, AcDbObjectId v) {
  TvxDxfItem t = TvxDimVarSet().item(i);
  t.id = v;
  return t;
}
TvxDxfItem itT(int i, const ACHAR* v) {
  TvxDxfItem t = TvxDimVarSet().item(i);
  t.str = v ? v : L"";
  return t;
}
TvxDxfItem itW(int i, AcDb::LineWeight v) {
  return itI(i, static_cast<int>(v));
}
TvxDxfItem itH(int i, ACHAR v) {
  return itI(i, static_cast<int>(v));
}
}  // namespace

// Defines the getter and setter of one variable; the type letter T selects the matching dv and it
// helpers. The setter checks the value before it touches anything, so a refused value leaves both
// the overrides and the layout flag as they were.
#define TVX_DIM_OVR_IMPL(N, get, set, code, T, def)                     \
  TVX_DIMVAR_TYPE_##T AcDbDimension::get() const {                      \
    return TVX_DIM_GET_##T(N);                                          \
  }                                                                     \
  Acad::ErrorStatus AcDbDimension::set(TVX_DIMVAR_TYPE_##T v) {         \
    TvxDxfItem item = it##T(kTvxDim_##N, v);                            \
    if (!tvxDimVarAccepted(kTvxDim_##N, item)) return Acad::eInvalidInput; \
    m_layoutCurrent = false;                                            \
    return tvxSetDimOverride(this, kTvxDim_##N, item);                  \
  }
#define TVX_DIM_GET_R(N) dvR(tvxEffectiveVars(), kTvxDim_##N)
#define TVX_DIM_GET_I(N) dvI(tvxEffectiveVars(), kTvxDim_##N)
#define TVX_DIM_GET_B(N) dvB(tvxEffectiveVars(), kTvxDim_##N)
#define TVX_DIM_GET_C(N) dvC(tvxEffectiveVars(), kTvxDim_##N)
#define TVX_DIM_GET_O(N) tvxDimVarId(kTvxDim_##N, dvO(tvxEffectiveVars(), kTvxDim_##N), tvxNameDb(this))
#define TVX_DIM_GET_W(N) dvW(tvxEffectiveVars(), kTvxDim_##N)
#define TVX_DIM_GET_H(N) dvH(tvxEffectiveVars(), kTvxDim_##N)
// Text variables are handed out by pointer: kept per variable until the next call.
#define TVX_DIM_GET_T(N) (m_textCache[kTvxDim_##N] = tvxEffectiveVars().text(kTvxDim_##N)).c_str()
// Each getter returns the effective value, override or style, while each setter writes an override
// on this dimension and leaves the style alone.
TVX_DIMVARS(TVX_DIM_OVR_IMPL)
#undef TVX_DIM_OVR_IMPL

static Acad::ErrorStatus setArrow(AcDbDimension* d, int index, const ACHAR* name) {
  AcDbObjectId id;
  // This may add the predefined block to the drawing. A null, empty or "." name succeeds with a
  // null id, which is stored as an override and makes addArrow draw the closed filled arrow. An
  // unknown name fails here, before the dimension is changed.
  Acad::ErrorStatus es = tvxArrowBlockId(tvxNameDb(d), name, id);
  if (es != Acad::eOk) return es;
  d->tvxMarkLayoutStale();
  return tvxSetDimOverride(d, index, itO(index, id));
}
Acad::ErrorStatus AcDbDimension::setDimblk(const ACHAR* n) {
  return setArrow(this, kTvxDim_DIMBLK, n);
}
Acad::ErrorStatus AcDbDimension::setDimblk1(const ACHAR* n) {
  return setArrow(this, kTvxDim_DIMBLK1, n);
}
Acad::ErrorStatus AcDbDimension::setDimblk2(const ACHAR* n) {
  return setArrow(this, kTvxDim_DIMBLK2, n);
}
Acad::ErrorStatus AcDbDimension::setDimldrblk(const ACHAR* n) {
  return setArrow(this, kTvxDim_DIMLDRBLK, n);
}

TvxDimVarSet tvxCurrentDimVars(AcDbDatabase* db) {
  return db ? tvxImplOf(db)->dimvars : TvxDimVarSet();
}

void tvxApplyCurrentDimVars(AcDbDimension* dim, AcDbDatabase* db) {
  if (!dim || !db) return;
  dim->setDimensionStyle(db->dimstyle());
  TvxDimVarSet base = styleVars(db->dimstyle());
  const TvxDimVarSet& cur = tvxImplOf(db)->dimvars;
  // Only current variables that differ from the current style become overrides, so the rest stay
  // tied to the style.
  for (int i = 0; i < kTvxDimCount; ++i)
    if (!(cur.item(i) == base.item(i))) tvxSetDimOverride(dim, i, cur.item(i));
}

// ---- the block ----

Acad::ErrorStatus AcDbDimension::setDimBlockId(AcDbObjectId id) {
  assertWriteEnabled();
  m_block = id;
  // Makes the next modified close skip its layout, which would otherwise replace the contents of
  // the block just given.
  m_blockGiven = true;
  return Acad::eOk;
}

void AcDbDimension::addLine(std::vector<AcDbEntity*>& out, const TvxDimVarSet& v, const AcGePoint3d& a,
                            const AcGePoint3d& b, bool extension) const {
  // Coincident ends would give a line without length, so nothing is added.
  if (a.isEqualTo(b)) return;
  auto* l = new AcDbLine(a, b);
  l->setColorIndex(static_cast<Adesk::UInt16>(v.integer(extension ? kTvxDim_DIMCLRE : kTvxDim_DIMCLRD)));
  l->setLayer(L"0");
  out.push_back(l);
}

void AcDbDimension::addArrow(std::vector<AcDbEntity*>& out, const TvxDimVarSet& v, int which,
                             const AcGePoint3d& tip, const AcGeVector3d& pointing) const {
  double scale = v.real(kTvxDim_DIMSCALE);
  // A scale of 0 or less counts as 1: a size of 0.18 stays 0.18 with scale 0 and becomes 0.36 with
  // scale 2. A resulting size of 0 suppresses the arrow.
  double size = v.real(kTvxDim_DIMASZ) * (scale > 0 ? scale : 1.0);
  if (size <= 0 || pointing.isZeroLength()) return;
  AcGeVector3d dir = pointing.normal();
  if ((which == 1 && m_flip1) || (which == 2 && m_flip2)) dir = -dir;
  AcDbObjectId blk = v.id(kTvxDim_DIMBLK);
  // DIMBLK serves both ends unless DIMSAH asks for separate arrows. A null block in the chosen
  // variable leads to the solid below.
  if (v.integer(kTvxDim_DIMSAH)) blk = v.id(which == 1 ? kTvxDim_DIMBLK1 : kTvxDim_DIMBLK2);
  Adesk::UInt16 color = static_cast<Adesk::UInt16>(v.integer(kTvxDim_DIMCLRD));
  if (!blk.isNull()) {
    auto* ref = new AcDbBlockReference(tip, blk);
    // Arrow blocks are drawn at unit size with the tip at the origin and the body towards -X, so a
    // uniform scale and a rotation are enough. For a direction of (0, 1) the rotation is 90
    // degrees and the body hangs below the tip.
    ref->setScaleFactors(AcGeScale3d(size));
    ref->setRotation(std::atan2(dir.y, dir.x));
    ref->setColorIndex(color);
    ref->setLayer(L"0");
    out.push_back(ref);
    return;
  }
  // The closed filled arrow: a solid triangle with its tip on the point.
  AcGeVector3d side = AcGeVector3d(-dir.y, dir.x, 0) * (size / 6.0);
  // With the tip at (0, 0), direction (1, 0) and size 6, the base centre is (-6, 0) and the
  // corners are (-6, 1) and (-6, -1), a base of 2 to a length of 6.
  AcGePoint3d base = tip - dir * size;
  auto* s = new AcDbSolid(tip, base + side, base - side);
  s->setColorIndex(color);
  s->setLayer(L"0");
  out.push_back(s);
}

void AcDbDimension::addText(std::vector<AcDbEntity*>& out, const TvxDimVarSet& v, const std::wstring& text,
                            const AcGePoint3d& at, double rotation) const {
  // This is the case of a text suppressed with a single blank.
  if (text.empty()) return;
  auto* mt = new AcDbMText();
  mt->setLocation(at);
  mt->setContents(text.c_str());
  double s = v.real(kTvxDim_DIMSCALE);
  mt->setTextHeight(v.real(kTvxDim_DIMTXT) * (s > 0 ? s : 1.0));
  // The point passed in is the centre of the text, so the attachment has to match it.
  mt->setAttachment(AcDbMText::kMiddleCenter);
  mt->setRotation(rotation);
  AcDbObjectId style = v.id(kTvxDim_DIMTXSTY);
  // A dimension style naming no text style has "Standard"'s.
  if (style.isNull() && database())
    if (auto* t = tvxPeekAs<AcDbSymbolTable>(database()->textStyleTableId())) t->getAt(L"Standard", style);
  if (!style.isNull()) mt->setTextStyle(style);
  mt->setColorIndex(static_cast<Adesk::UInt16>(v.integer(kTvxDim_DIMCLRT)));
  mt->setLayer(L"0");
  out.push_back(mt);
}

Acad::ErrorStatus AcDbDimension::explode(AcArray<AcDbEntity*>& entitySet) const {
  // The pieces are built anew from the dimension's data, not copied from its block, so this also
  // works outside a database. The caller receives them and must delete them or add them to a
  // drawing.
  std::vector<AcDbEntity*> pieces;
  double m = 0;
  // Degenerate definition points draw nothing.
  if (tvxMeasure(m)) tvxBuild(pieces, tvxEffectiveVars());
  for (AcDbEntity* e : pieces) {
    // Pieces on layer "0" with BYBLOCK take the dimension's properties, as exploding does.
    if (e->colorIndex() == 0) e->setColorIndex(colorIndex());
    if (!layerId().isNull())
      e->setLayer(layerId());
    else
      e->setLayer(tvxLayerName().c_str());
    entitySet.append(e);
  }
  return Acad::eOk;
}

Acad::ErrorStatus AcDbDimension::recomputeDimBlock(bool) {
  AcDbDatabase* db = database();
  if (!db) return Acad::eNoDatabase;
  double m = 0;
  // When the points cannot be measured, the last good value is kept, and the block is filled with
  // no pieces.
  if (tvxMeasure(m)) m_measurement = m;
  if (m_defaultPos) m_textPos = textPosition();
  // The text position is settled before the pieces are built, since the dimension may have to
  // follow it. This happens only after setTextPosition, with DIMTMOVE 0.
  if (m_textMoved && !m_defaultPos) {
    TvxDimVarSet v = tvxEffectiveVars();
    if (v.integer(kTvxDim_DIMTMOVE) == 0) tvxFollowText(v);
  }
  m_textMoved = false;
  std::vector<AcDbEntity*> pieces;
  if (tvxMeasure(m)) tvxBuild(pieces, tvxEffectiveVars());
  // Good for the close of this open only (a close without changes does not clear it).
  m_layoutCurrent = isModified();
  return tvxFillOwnBlock(db, m_block, L"*D", pieces);
}

// A dimension joining a drawing gets a block of its own (a copy must not share its original's).
void AcDbDimension::tvxAfterAppend() {
  m_block.setNull();
  recomputeDimBlock();
}

void AcDbDimension::tvxBeforeModifiedClose() {
  // Both flags hold for one close only, so they are copied and cleared before any of the early
  // returns. Setters that change the appearance clear m_layoutCurrent, so a change made after
  // recomputeDimBlock is laid out again here.
  bool given = m_blockGiven, current = m_layoutCurrent;
  m_blockGiven = m_layoutCurrent = false;
  AcDbDatabase* db = database();
  if (given || current || !db || isErased()) return;
  TvxDatabaseImpl* impl = tvxImplOf(db);
  // An undo puts the block back with the dimension; a read lays out nothing.
  if (impl->undoing || impl->loading) return;
  recomputeDimBlock();
}

Acad::ErrorStatus AcDbDimension::transformBy(const AcGeMatrix3d& m) {
  assertWriteEnabled();
  tvxTransformPoints(m);
  m_textPos = m * m_textPos;
  AcGeVector3d n = m * m_normal;
  // Scaling changes the length of the normal: (0, 0, 1) scaled by 2 is (0, 0, 2) and is brought
  // back to unit length. If the matrix flattens it to zero, the old normal stays.
  if (!n.isZeroLength()) m_normal = n.normal();
  if (database()) recomputeDimBlock();
  return Acad::eOk;
}

Acad::ErrorStatus AcDbDimension::getGeomExtents(AcDbExtents& ext) const {
  AcArray<AcDbEntity*> pieces;
  // The extents are those of the pieces as drawn, including text and arrows. The pieces are
  // temporary and each is deleted in the loop, whether it had extents or not.
  explode(pieces);
  bool any = false;
  for (int i = 0; i < pieces.length(); ++i) {
    AcDbExtents e;
    // The first extents replace whatever the caller had in ext; later ones are added. Without any,
    // ext is left untouched and an error is returned.
    if (pieces[i]->getGeomExtents(e) == Acad::eOk) {
      if (!any)
        ext = e;
      else
        ext.addExt(e);
      any = true;
    }
    delete pieces[i];
  }
  return any ? Acad::eOk : Acad::eInvalidExtents;
}

void AcDbDimension::tvxReferences(std::vector<AcDbObjectId>& owned,
                                  std::vector<AcDbObjectId>& pointers) const {
  AcDbEntity::tvxReferences(owned, pointers);
  if (!m_dimstyle.isNull()) pointers.push_back(m_dimstyle);
  if (!m_block.isNull()) pointers.push_back(m_block);
  // Effective variables are used so that blocks and text styles named by the style or by an
  // override are both reported. The "*D" block above is listed as a pointer, not as owned.
  TvxDimVarSet v = tvxEffectiveVars();
  for (int i : {kTvxDim_DIMBLK, kTvxDim_DIMBLK1, kTvxDim_DIMBLK2, kTvxDim_DIMLDRBLK, kTvxDim_DIMTXSTY})
    if (!v.id(i).isNull()) pointers.push_back(v.id(i));
}
void AcDbDimension::tvxTranslateIds(AcDbIdMapping& m) {
  AcDbEntity::tvxTranslateIds(m);
  m_dimstyle = m.tvxTranslate(m_dimstyle);
  m_block = m.tvxTranslate(m_block);
}
void AcDbDimension::subSetDatabaseDefaults(AcDbDatabase* db) {
  // Only a missing style is filled in; one already chosen is kept.
  if (db && m_dimstyle.isNull()) m_dimstyle = db->dimstyle();
}
void AcDbDimension::tvxResolveNames(AcDbDatabase* db) {
  AcDbEntity::tvxResolveNames(db);
  // Runs after the base class has resolved its names, so the current style is a fallback for a
  // style that is still null.
  if (db && m_dimstyle.isNull()) m_dimstyle = db->dimstyle();
}
