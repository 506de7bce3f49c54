// The figure's entities as items of the model, and the picks of the definition steps.
#include <cmath>
#include <cwctype>

#include "def_derive.h"
#include "def_host.h"
#include "def_relations.h"
#include "ed/menucmd.h"
#include "geo2d.h"

namespace {

// Turns drawing entities into items of the definition model. An entity is read as a DXF list, its
// points are brought into the current UCS, and matching items are looked up before new ones are
// added, so geometry shared by several entities shares its items. Def_AnalyseFigure does this for
// a whole selection and then makes the draw items from the filled model; Def_PickElement does it
// for one pick. A result of kDefOk can come with a null item, so callers test the pointer as well.
constexpr double kPi = 3.141592653589793;

// Gives the first group with the code, so a repeated group hides its later copies; a null list
// gives null.
resbuf* Find(resbuf* list, int code) {
  for (resbuf* rb = list; rb; rb = rb->rbnext)
    if (rb->restype == code) return rb;
  return nullptr;
}

std::wstring Text(resbuf* list, int code, const wchar_t* otherwise = L"") {
  resbuf* rb = Find(list, code);
  return rb && rb->resval.rstring ? rb->resval.rstring : otherwise;
}

double Real(resbuf* list, int code, double otherwise = 0) {
  resbuf* rb = Find(list, code);
  return rb ? rb->resval.rreal : otherwise;
}

int Short(resbuf* list, int code, int otherwise = 0) {
  resbuf* rb = Find(list, code);
  return rb ? rb->resval.rint : otherwise;
}

std::wstring Upper(std::wstring s) {
  for (auto& c : s) c = static_cast<wchar_t>(std::towupper(c));
  return s;
}

// A point from world coordinates (from = null) or the entity's own system into the current UCS.
void ToUcs(const double in[3], const ads_name ent, double out[3], int disp = 0) {
  // With an entity name acedTrans takes the point from that entity's own system; with the number 0
  // it takes it from the world. The target 1 is the current UCS.
  resbuf from, to;
  if (ent) {
    from.restype = RTENAME;
    ads_name_set(ent, from.resval.rlname);
  } else {
    from.restype = RTSHORT;
    from.resval.rint = 0;
  }
  to.restype = RTSHORT;
  to.resval.rint = 1;
  ads_point p = {in[0], in[1], in[2]};
  // A nonzero disp marks a direction, which is turned but not shifted by the origin. When the
  // transformation fails, the input is passed on unchanged.
  if (acedTrans(p, &from, &to, disp, out) != RTNORM)
    for (int i = 0; i < 3; ++i) out[i] = in[i];
}

// A missing group gives false and leaves out unset, so the result has to be tested before the
// point is used.
bool PointOf(resbuf* list, int code, const ads_name ent, double out[3]) {
  resbuf* rb = Find(list, code);
  if (!rb) return false;
  ToUcs(rb->resval.rpoint, ent, out);
  return true;
}

// Owns the list from acdbEntGet and frees it at the end of the scope; pointers obtained through
// Find must not outlive it. The list is null when the entity cannot be read, and Type is then
// empty.
struct Entity {
  resbuf* list = nullptr;
  explicit Entity(const ads_name ent) : list(acdbEntGet(ent)) {}
  ~Entity() { acutRelRb(list); }
  std::wstring Type() const { return list ? Upper(Text(list, 0)) : std::wstring(); }
};

// Brings an angle into one turn: -pi/2 becomes 3pi/2. An angle a hair below zero lands next to
// 2pi, which is why LinearKind tests that value besides 0.
double NormalAngle(double a) {
  a = std::fmod(a, 2 * kPi);
  if (a < 0) a += 2 * kPi;
  return a;
}

bool Near(double a, double b) {
  return std::fabs(a - b) <= 1e-7;
}

// H, V or A for a linear dimension's direction; 0 when it measures along no axis of its points.
wchar_t LinearKind(double direction, double along) {
  double d = NormalAngle(direction);
  // The axes are tested before the direction of the points, so an aligned dimension whose points
  // lie level counts as H and not as A.
  if (Near(d, 0) || Near(d, kPi) || Near(d, 2 * kPi)) return L'H';
  if (Near(d, kPi / 2) || Near(d, 3 * kPi / 2)) return L'V';
  // Opposite directions measure the same length. The remainder by pi makes them equal, and
  // rounding can leave it close to 0 or close to pi, so both ends are accepted.
  double r = std::fabs(std::fmod(direction - along, kPi));
  if (Near(direction - along, 0) || Near(r, 0) || Near(r, kPi)) return L'A';
  return 0;
}

// Folds the horizontal and vertical justification of a text (groups 72 and 73) into one number.
// Top centre, h = 1 and v = 3, gives 10; h = 4 without a vertical part gives 7, the same as h = 1
// with v = 2.
int AlignmentCode(int h, int v) {
  switch (v) {
    case 1: return h >= 0 && h <= 2 ? h : 0;
    case 2: return h >= 0 && h <= 2 ? 6 + h : 6;
    case 3: return h >= 0 && h <= 2 ? 9 + h : 9;
    default:
      if (h == 1) return 4;
      if (h == 2) return 5;
      if (h == 4) return 7;
      return 3;  // left, aligned and fit
  }
}

}  // namespace

bool Def_DimensionPasses(const resbuf* constList) {
  resbuf* list = const_cast<resbuf*>(constList);
  // Group 70 carries flag bits above the type, so 161 is masked to 1, an aligned dimension. Types
  // 0 and 1 are the linear ones.
  int type = Short(list, 70) & 15;
  if (type > 1) return false;
  double p1[3], p2[3];
  if (!PointOf(list, 13, nullptr, p1) || !PointOf(list, 14, nullptr, p2)) return false;
  double a = std::atan2(p2[1] - p1[1], p2[0] - p1[0]);
  // An aligned dimension takes its direction from its two points; a rotated one has it in group
  // 50.
  double b = type == 1 ? a : Real(list, 50);
  for (double axis : {0.0, kPi / 2, kPi, 3 * kPi / 2})
    if (Near(b, axis)) return true;
  if (Near(b - a, 0)) return true;
  double r = std::fabs(std::fmod(b - a, kPi));
  return Near(r, 0) || Near(r, kPi);
}

int Def_AnalyseLine(const ads_name entity, int mode, StraightItem** straight) {
  *straight = nullptr;
  Entity e(entity);
  std::wstring type = e.Type();
  double a[3], b[3];
  if (type == L"LINE") {
    if (!PointOf(e.list, 10, nullptr, a) || !PointOf(e.list, 11, nullptr, b)) return kDefError;
  } else if (type == L"XLINE" || type == L"RAY") {
    double base[3], dir[3];
    resbuf* d = Find(e.list, 11);
    if (!PointOf(e.list, 10, nullptr, base) || !d) return kDefError;
    // Group 11 of an XLINE or RAY is a direction and not a second point, hence the displacement
    // flag.
    ToUcs(d->resval.rpoint, nullptr, dir, 1);
    resbuf lo, hi;
    double w = 0;
    if (acedGetVar(L"LIMMIN", &lo) == RTNORM && acedGetVar(L"LIMMAX", &hi) == RTNORM)
      w = hi.resval.rpoint[0] - lo.resval.rpoint[0];
    // An endless line is given two points one limits width away from its base. With limits 420
    // wide, base x 100 and direction (1, 0), an XLINE runs from 520 to -320 and a RAY from 520 to
    // 100. If the limits cannot be read, the width stays 0 and both points coincide.
    for (int i = 0; i < 3; ++i) {
      a[i] = base[i] + w * dir[i];
      b[i] = type == L"RAY" ? base[i] : base[i] - w * dir[i];
    }
  } else {
    acedAlert(L"\n直線以外は選択できません.");
    return kDefError;
  }
  Geo2d_Tolerance = 1e-7;
  // A line without length is no error: the result is kDefOk and the straight stays null.
  if (Geo2d_SamePoint({a[0], a[1]}, {b[0], b[1]})) return kDefOk;
  PointItem* p1 = Def_FindOrAddPoint(a[0], a[1]);
  PointItem* p2 = p1 ? Def_FindOrAddPoint(b[0], b[1]) : nullptr;
  if (!p2) return kDefError;
  StraightItem* s = Def_FindStraightByGeometry(p1, p2, mode);
  // The end marker of the list means that nothing matched, and a new item is then tied to this
  // entity. A match keeps the entity it already has.
  if (s == Def_Model().straights.end) s = Def_AddStraightItem(p1, p2, entity);
  if (!s) return kDefError;
  *straight = s;
  return kDefOk;
}

int Def_AnalyseCircle(const ads_name entity, int mode, CircleItem** circle) {
  *circle = nullptr;
  Entity e(entity);
  std::wstring type = e.Type();
  if (type != L"CIRCLE" && type != L"ARC") {
    acedAlert(L"\n円,円弧以外は選択できません.");
    return kDefError;
  }
  resbuf* c = Find(e.list, 10);
  if (!c) return kDefError;
  double r = Real(e.list, 40);
  double centre[3];
  // The centre is stored in the entity's own system, so the entity name goes along with the
  // transformation.
  ToUcs(c->resval.rpoint, entity, centre);
  PointItem* pc = Def_FindOrAddPoint(centre[0], centre[1]);
  if (!pc) return kDefError;
  PointItem* start = nullptr;
  PointItem* end = nullptr;
  if (type == L"ARC") {
    double ends[2][3];
    for (int k = 0; k < 2; ++k) {
      double angle = Real(e.list, 50 + k);
      // The ends of an arc follow from centre, radius and angle in the entity's system and are
      // transformed afterwards. Centre (10, 0), radius 5 and the angles 0 and pi/2 give (15, 0)
      // and (10, 5). A full circle keeps both ends null.
      double ecs[3] = {c->resval.rpoint[0] + r * std::cos(angle), c->resval.rpoint[1] + r * std::sin(angle),
                       c->resval.rpoint[2]};
      ToUcs(ecs, entity, ends[k]);
    }
    start = Def_FindOrAddPoint(ends[0][0], ends[0][1]);
    end = start ? Def_FindOrAddPoint(ends[1][0], ends[1][1]) : nullptr;
    if (!end) return kDefError;
  }
  CircleItem* item = Def_FindCircleByGeometry(pc, r, start, end, mode);
  if (item == Def_Model().circles.end) item = Def_AddCircleItem(pc, r, start, end, entity);
  if (!item) return kDefError;
  *circle = item;
  return kDefOk;
}

int Def_AnalyseText(const ads_name entity, TextSource** text) {
  *text = nullptr;
  // A text analysed before gives its source back at once, without a second marker or source.
  TextSource* known = Def_FindTextSourceByEntity(entity);
  if (!Def_IsEnd(known)) {
    *text = known;
    return kDefOk;
  }
  Entity e(entity);
  if (e.Type() != L"TEXT") {
    acedAlert(L"\n文字以外は選択できません.");
    return kDefError;
  }
  int code = AlignmentCode(Short(e.list, 72), Short(e.list, 73));
  double at[3];
  // Code 3 is placed by group 10, the others by group 11. Group 10 also serves when group 11 is
  // missing.
  if (!PointOf(e.list, code == 3 ? 10 : 11, entity, at) && !PointOf(e.list, 10, entity, at)) return kDefError;
  PointItem* p = Def_FindOrAddPoint(at[0], at[1]);
  if (!p) return kDefError;
  if (Def_ShowPointMarker(p, kDefColourMissing) != kDefOk) return kDefError;
  TextSource* src = Def_AddTextSource(p, entity);
  if (!src) return kDefError;
  *text = src;
  return kDefOk;
}

int Def_AnalyseDimension(const ads_name entity, VariableItem** variable) {
  *variable = nullptr;
  VariableItem* known = Def_FindVariableByEntity(entity);
  if (!Def_IsEnd(known)) {
    *variable = known;
    return kDefOk;
  }
  Entity e(entity);
  if (e.Type() != L"DIMENSION") {
    acedAlert(L"\n寸法以外は選択できません.");
    return kDefError;
  }
  int type = Short(e.list, 70) & 15;
  if (type > 1) {
    static const wchar_t* const kRefusals[] = {
        L"\n角度寸法はパラメトリック化できません.", L"\n直径寸法はパラメトリック化できません.",
        L"\n半径寸法はパラメトリック化できません.", L"\n３点角度寸法はパラメトリック化できません.",
        L"\n累進寸法はパラメトリック化できません."};
    acedAlert(type >= 2 && type <= 6 ? kRefusals[type - 2] : L"\n指示した寸法図形はパラメトリック化できません.");
    // A refused dimension counts as kDefOk with a null variable, so the analysis of a figure goes
    // on with the next entity.
    return kDefOk;
  }
  double p1[3], p2[3], q[3];
  if (!PointOf(e.list, 13, nullptr, p1) || !PointOf(e.list, 14, nullptr, p2) || !PointOf(e.list, 10, nullptr, q))
    return kDefError;
  double along = std::atan2(p2[1] - p1[1], p2[0] - p1[0]);
  double direction = type == 1 ? along : Real(e.list, 50);
  wchar_t kind = LinearKind(direction, along);
  if (!kind) {
    acedAlert(L"\n指定角寸法はパラメトリック化できません.");
    return kDefOk;
  }
  PointItem* a = Def_FindOrAddPoint(p1[0], p1[1]);
  PointItem* b = a ? Def_FindOrAddPoint(p2[0], p2[1]) : nullptr;
  if (!b) return kDefError;
  double value;
  // The value is the signed offset of the dimension line, not the measured length. For H with the
  // second point at y 10 and the line at y 25 it is 15; for V it is positive when the line lies to
  // the left of the second point.
  if (kind == L'H') {
    value = q[1] - p2[1];
  } else if (kind == L'V') {
    value = p2[0] - q[0];
  } else {
    double t = Def_FoldDirection(along);
    // Projects the way from the first point to the dimension line onto the normal (-sin t, cos t);
    // at t = 0 this is the plain difference in y.
    value = (q[1] - p1[1]) * std::cos(t) - (q[0] - p1[0]) * std::sin(t);
  }
  VariableItem values;
  values.kind = kind;
  values.p1 = a;
  values.p2 = b;
  // Model values are kept free of the dimension scale: an offset of 15 at scale 5 is stored as 3.
  // Text heights are divided in the same way.
  values.value = value / Def_DimScale();
  ads_name_set(entity, values.entity);
  VariableItem* v = Def_AddVariableItem(values);
  if (!v) return kDefError;
  *variable = v;
  // The variable is already in the model here, and the result of binding its text is what the
  // caller gets. The mark <> stands for the measured value in a dimension text.
  return Def_BindDimensionText(entity, L"<>");
}

int Def_AnalyseFigure(const ads_name selection) {
  Adesk::Int32 n = 0;
  acedSSLength(selection, &n);
  // Auxiliary geometry stays out of the figure.
  for (Adesk::Int32 i = n - 1; i >= 0; --i) {
    ads_name ent;
    if (acedSSName(selection, i, ent) != RTNORM) continue;
    Entity e(ent);
    std::wstring lt = Upper(Text(e.list, 6));
    // Takes the entity out of the caller's set without erasing it from the drawing. The loop runs
    // from the last index down, so a removal does not shift the entities still to be visited.
    if (lt == L"HOJO" || lt == L"DRAFT") acedSSDel(ent, selection);
  }
  int luprec = 0;
  // LUPREC is 0 while the DIM command puts the dimension texts back to their home position. It is
  // restored when its former value could be read.
  bool hasLuprec = Def_GetShort(L"LUPREC", &luprec);
  Def_SetShort(L"LUPREC", 0);
  acedCommandS(RTSTR, L"DIM", RTSTR, L"HOM", RTPICKS, selection, RTSTR, L"", RTSTR, L"EXIT", RTNONE);
  if (hasLuprec) Def_SetShort(L"LUPREC", luprec);

  // The length is asked again because the removal above may have shortened the set.
  acedSSLength(selection, &n);
  for (Adesk::Int32 i = 0; i < n; ++i) {
    ads_name ent;
    if (acedSSName(selection, i, ent) != RTNORM) continue;
    std::wstring type;
    {
      Entity e(ent);
      type = e.Type();
    }
    // An entity of another type keeps this value and is passed over. The first failure ends the
    // analysis, before draw items are made.
    int rc = kDefOk;
    if (type == L"LINE" || type == L"XLINE" || type == L"RAY") {
      StraightItem* s;
      rc = Def_AnalyseLine(ent, 0, &s);
    } else if (type == L"CIRCLE" || type == L"ARC") {
      CircleItem* c;
      rc = Def_AnalyseCircle(ent, 0, &c);
    } else if (type == L"DIMENSION") {
      VariableItem* v;
      rc = Def_AnalyseDimension(ent, &v);
    } else if (type == L"TEXT") {
      TextSource* t;
      rc = Def_AnalyseText(ent, &t);
    }
    if (rc != kDefOk) return rc;
  }

  DefinitionModel& m = Def_Model();
  double scale = Def_DimScale();
  // The draw items are made from the whole model and not from the selection, after the analysis
  // has filled it. Dimensions and texts whose entity can no longer be read get none.
  DEF_FOR(VariableItem, v, m.variables) {
    Entity e(v->entity);
    if (!e.list) continue;
    DimensionDrawItem d;
    d.variable = v;
    d.text = Text(e.list, 1);
    // Group 62 is absent for a colour by layer, and 256 is the number for that.
    d.colour = Short(e.list, 62, 256);
    d.layer = Text(e.list, 8, L"0");
    if (!Def_AddDimensionDraw(d)) return kDefError;
  }
  DEF_FOR(TextSource, t, m.texts) {
    Entity e(t->entity);
    if (!e.list) continue;
    TextDrawItem d;
    d.source = t;
    d.align = AlignmentCode(Short(e.list, 72), Short(e.list, 73));
    d.height = Real(e.list, 40) / scale;
    d.rotation = Def_Degrees(Real(e.list, 50));
    d.oblique = Def_Degrees(Real(e.list, 51));
    d.width = Real(e.list, 41, 1);
    d.style = Text(e.list, 7, L"STANDARD");
    d.text = Text(e.list, 1);
    d.colour = Short(e.list, 62, 256);
    d.layer = Text(e.list, 8, L"0");
    if (!Def_AddTextDraw(d)) return kDefError;
  }
  DEF_FOR(StraightItem, s, m.straights) {
    Entity e(s->entity);
    LineDrawItem d;
    d.straight = s;
    // A straight or circle without a readable entity still gets its draw item, by layer, as its
    // geometry is in the model.
    d.colour = e.list ? Short(e.list, 62, 256) : 256;
    d.linetype = e.list ? Text(e.list, 6, L"BYLAYER") : L"BYLAYER";
    if (!Def_AddLineDraw(d)) return kDefError;
  }
  DEF_FOR(CircleItem, c, m.circles) {
    Entity e(c->entity);
    ArcDrawItem d;
    d.circle = c;
    d.colour = e.list ? Short(e.list, 62, 256) : 256;
    d.linetype = e.list ? Text(e.list, 6, L"BYLAYER") : L"BYLAYER";
    if (!Def_AddArcDraw(d)) return kDefError;
  }
  return kDefOk;
}

// Returns RTNORM, the code of a failed acedEntSel, or kDefError. RTNORM with kind still 0 means
// that the entity was fine to pick but gave no item: a line without length or a refused dimension.
int Def_PickElement(const wchar_t* prompt, const wchar_t* kinds, int mode, DefElement* element, ads_point picked) {
  element->kind = 0;
  element->item = nullptr;
  acedMenuCmd(L"S=snapf");
  ads_name ent;
  int rc = acedEntSel(prompt, ent, picked);
  acedMenuCmd(L"S=snapf");
  if (rc != RTNORM) return rc;
  auto wanted = [&](const std::wstring& type) {
    if (std::wcschr(kinds, L'S') && (type == L"LINE" || type == L"XLINE" || type == L"RAY")) return true;
    if (std::wcschr(kinds, L'C') && (type == L"CIRCLE" || type == L"ARC")) return true;
    if (std::wcschr(kinds, L'V') && type == L"DIMENSION") return true;
    if (std::wcschr(kinds, L'P') && type == L"POINT") return true;
    return false;
  };
  ads_point snapped;
  // Where several entities meet, the pick may have hit an unwanted one. A crossing box without
  // size at the nearest point on the geometry collects them, and the first of a wanted kind
  // replaces the pick: with kinds "C", a circle wins over the line that touches it.
  if (acedOsnap(picked, L"nea", snapped) == RTNORM) {
    ads_name ss;
    if (acedSSGet(L"C", snapped, snapped, nullptr, ss) == RTNORM) {
      Adesk::Int32 n = 0;
      acedSSLength(ss, &n);
      if (n > 1) {
        for (Adesk::Int32 i = 0; i < n; ++i) {
          ads_name other;
          if (acedSSName(ss, i, other) != RTNORM) continue;
          Entity e(other);
          if (wanted(e.Type())) {
            ads_name_set(other, ent);
            break;
          }
        }
      }
      acedSSFree(ss);
    }
  }
  std::wstring type;
  {
    Entity e(ent);
    type = e.Type();
  }
  if (!wanted(type)) {
    const wchar_t* alert = L"\n点,直線,円,円弧,寸法以外は選択できません.";
    // The whole string is compared, so "SC" does not match "S", and a combination not listed keeps
    // the general alert.
    if (!std::wcscmp(kinds, L"S")) alert = L"\n直線以外は選択できません.";
    if (!std::wcscmp(kinds, L"C")) alert = L"\n円,円弧以外は選択できません.";
    if (!std::wcscmp(kinds, L"SC")) alert = L"\n直線,円,円弧以外は選択できません.";
    if (!std::wcscmp(kinds, L"V")) alert = L"\n寸法以外は選択できません.";
    acedAlert(alert);
    return kDefError;
  }
  if (type == L"POINT") {
    Entity e(ent);
    double at[3];
    if (!PointOf(e.list, 10, nullptr, at)) return kDefError;
    PointItem* p = Def_FindOrAddPoint(at[0], at[1]);
    if (!p) return kDefError;
    *element = {L'P', p};
    return RTNORM;
  }
  if (type == L"DIMENSION") {
    VariableItem* v;
    if (Def_AnalyseDimension(ent, &v) != kDefOk) return kDefError;
    if (v) *element = {L'V', v};
    return RTNORM;
  }
  if (type == L"CIRCLE" || type == L"ARC") {
    CircleItem* c;
    if (Def_AnalyseCircle(ent, mode, &c) != kDefOk) return kDefError;
    *element = {L'C', c};
    return RTNORM;
  }
  StraightItem* s;
  if (Def_AnalyseLine(ent, mode, &s) != kDefOk) return kDefError;
  if (s) *element = {L'S', s};
  return RTNORM;
}
