// Automatic derivation and the completeness check.
#include "def_derive.h"

#include "def_records.h"
#include "def_relations.h"

namespace {

// Only points that already have a number may support a derived straight or circle.
bool Defined(const PointItem* p) {
  return p && !Def_IsEnd(p) && p->number != 0;
}

// The point item at a crossing, and whether it still wants a definition.
PointItem* PointAt(const Geo2d_Point& at, bool* ok) {
  // The flag is only ever cleared here, so the caller starts it at true and must stop as soon as
  // it is false.
  PointItem* p = Def_FindOrAddPoint(at.x, at.y);
  if (!p) *ok = false;
  return p;
}

int DefinePoint(const wchar_t* function, PointItem* p, const std::vector<DefElement>& operands, int* derived) {
  if (Def_WritePointRecord(function, p, operands) != kDefOk) return kDefError;
  // Counted only after the record is written; a count above zero makes PelmarDef_DeriveAll run
  // another round.
  ++*derived;
  return Def_ShowPointMarker(p, kDefColourDefined);
}

int PointsPass(int* derived) {
  DefinitionModel& m = Def_Model();
  bool ok = true;
  DEF_FOR(StraightItem, a, m.straights) {
    if (!a->number) continue;
    // Starting after a visits each pair once and never pairs a straight with itself.
    for (StraightItem* b = a->next; b && b != m.straights.end; b = b->next) {
      if (!b->number) continue;
      double a1[2] = {a->p1->x, a->p1->y}, a2[2] = {a->p2->x, a->p2->y};
      double b1[2] = {b->p1->x, b->p1->y}, b2[2] = {b->p2->x, b->p2->y};
      Geo2d_Point at[1];
      int n = 0;
      if (!Def_IntersectSegments(a1, a2, b1, b2, &n, at) || !n) continue;
      PointItem* p = PointAt(at[0], &ok);
      if (!ok) return kDefError;
      // A point that already has a number is left alone, so when several pairs cross at one point
      // the first pair found defines it.
      if (!p->number && DefinePoint(L"PSS", p, {{L'S', a}, {L'S', b}}, derived) != kDefOk) return kDefError;
    }
  }
  DEF_FOR(StraightItem, s, m.straights) {
    if (!s->number) continue;
    DEF_FOR(CircleItem, c, m.circles) {
      if (!c->number) continue;
      Geo2d_Point at[2];
      int n = 0;
      if (!Def_IntersectStraightCircleItems(s, c, &n, at)) continue;
      // A straight and a circle may meet in two points, and each is defined on its own from the
      // same two operands.
      for (int i = 0; i < n; ++i) {
        PointItem* p = PointAt(at[i], &ok);
        if (!ok) return kDefError;
        if (!p->number && DefinePoint(L"PSC", p, {{L'S', s}, {L'C', c}}, derived) != kDefOk) return kDefError;
      }
    }
  }
  DEF_FOR(CircleItem, a, m.circles) {
    if (!a->number) continue;
    for (CircleItem* b = a->next; b && b != m.circles.end; b = b->next) {
      if (!b->number) continue;
      Geo2d_Point at[2];
      int n = 0;
      if (!Def_IntersectCircleItems(a, b, &n, at)) continue;
      for (int i = 0; i < n; ++i) {
        PointItem* p = PointAt(at[i], &ok);
        if (!ok) return kDefError;
        if (!p->number && DefinePoint(L"PCC", p, {{L'C', a}, {L'C', b}}, derived) != kDefOk) return kDefError;
      }
    }
  }
  DEF_FOR(CircleItem, c, m.circles) {
    // Runs after the crossings, so a centre that is also a crossing keeps its crossing record and
    // only the remaining centres are taken from their circle.
    if (!c->number || !c->centre || c->centre->number) continue;
    if (DefinePoint(L"PC", c->centre, {{L'C', c}}, derived) != kDefOk) return kDefError;
  }
  return kDefOk;
}

int StraightsPass(int* derived) {
  DefinitionModel& m = Def_Model();
  DEF_FOR(StraightItem, s, m.straights) {
    if (s->number) continue;
    Geo2d_Line line;
    // A straight without a usable line is passed over and does not stop the derivation.
    if (!Def_StraightLine(s, &line)) continue;
    PointItem* found[2] = {nullptr, nullptr};
    int n = 0;
    DEF_FOR(PointItem, p, m.points) {
      if (!Defined(p) || !Def_PointOnLine(p->x, p->y, line)) continue;
      found[n++] = p;
      // The first two defined points in list order are taken; further points on the line are not
      // looked at.
      if (n == 2) break;
    }
    if (n < 2) continue;
    PieceList group;
    Def_CollectSameLine(s, group);
    if (Def_WriteRecord(L"SPP", group, {{L'P', found[0]}, {L'P', found[1]}}) != kDefOk) return kDefError;
    ++*derived;
    if (Def_MarkElementGroup({L'S', s}, kDefColourDefined) != kDefOk) return kDefError;
  }
  return kDefOk;
}

int CirclesPass(int* derived) {
  DefinitionModel& m = Def_Model();
  DEF_FOR(CircleItem, c, m.circles) {
    if (c->number || !c->centre) continue;
    PointItem* centre = nullptr;
    PointItem* on = nullptr;
    Geo2d_Tolerance = 1e-7;
    DEF_FOR(PointItem, p, m.points) {
      if (!Defined(p)) continue;
      if (!centre && Geo2d_SamePoint({p->x, p->y}, {c->centre->x, c->centre->y})) centre = p;
      if (!on && Def_PointOnCircle(p, c)) on = p;
      // Set again on each turn because the point-on-circle test may leave another value in the
      // shared tolerance, and the next centre comparison needs this one.
      Geo2d_Tolerance = 1e-7;
    }
    // Both a defined centre and a defined point on the circle are needed; with only one of them
    // the circle is left for the three-point search below.
    if (!centre || !on) continue;
    PieceList group;
    Def_CollectSameCircle(c, group);
    if (Def_WriteRecord(L"CPP", group, {{L'P', centre}, {L'P', on}}) != kDefOk) return kDefError;
    ++*derived;
    if (Def_MarkElementGroup({L'C', c}, kDefColourDefined) != kDefOk) return kDefError;
  }
  DEF_FOR(CircleItem, c, m.circles) {
    // Circles that got their record in the first loop should carry a number by now, so centre and
    // point take precedence over three points.
    if (c->number || !c->centre) continue;
    PointItem* on[3] = {nullptr, nullptr, nullptr};
    int n = 0;
    DEF_FOR(PointItem, p, m.points) {
      if (!Defined(p) || !Def_PointOnCircle(p, c)) continue;
      on[n++] = p;
      if (n == 3) break;
    }
    if (n < 3) continue;
    PieceList group;
    Def_CollectSameCircle(c, group);
    if (Def_WriteRecord(L"CPPP", group, {{L'P', on[0]}, {L'P', on[1]}, {L'P', on[2]}}) != kDefOk) return kDefError;
    ++*derived;
    if (Def_MarkElementGroup({L'C', c}, kDefColourDefined) != kDefOk) return kDefError;
  }
  return kDefOk;
}

}  // namespace

int Def_MarkElementGroup(DefElement element, int colour) {
  PieceList group;
  if (element.kind == L'S')
    Def_CollectSameLine(static_cast<StraightItem*>(element.item), group);
  else if (element.kind == L'C')
    Def_CollectSameCircle(static_cast<CircleItem*>(element.item), group);
  else
    return kDefError;
  DefHostHooks& hooks = Def_Hooks();
  // Without a hook there is nothing to colour, and that counts as success.
  return hooks.markGroup ? hooks.markGroup(group, colour) : kDefOk;
}

int PelmarDef_DeriveAll() {
  // Each result can make others possible: two derived points may define a straight, whose
  // crossings give new points in the next round. The loop ends after a round that derives nothing,
  // so it relies on a written record giving its item a number.
  for (;;) {
    int derived = 0;
    if (PointsPass(&derived) != kDefOk || StraightsPass(&derived) != kDefOk || CirclesPass(&derived) != kDefOk)
      return kDefError;
    if (!derived) break;
  }
  DefHostHooks& hooks = Def_Hooks();
  if (hooks.colourDimensions && hooks.colourDimensions() != kDefOk) return kDefError;
  // Renumbering waits until no more items can be derived and the dimensions are coloured.
  return Def_RenumberItems();
}

// An item counts as present once it has a definition: a straight is never referenced by the
// drawing statements (LIN names its end points), so its output number stays 0 even when defined.
int PelmarAds_CreatePDF_Stage3() {
  DefinitionModel& m = Def_Model();
  // Set by the two helpers below. The check does not stop at the first gap, so one run marks
  // everything that still lacks a definition.
  bool missing = false;
  auto point = [&](PointItem* p) {
    if (!p || Def_IsEnd(p) || p->number > 0) return;
    missing = true;
    Def_ShowPointMarker(p, kDefColourMissing);
  };
  auto single = [&](wchar_t kind, void* item) {
    if (!item || Def_IsEnd(item) || Def_ItemNumber(kind, item) > 0) return;
    missing = true;
    // The group holds this one item, so only the piece the drawing uses is marked and not the
    // others on the same line or circle.
    PieceList group = {{kind, item, std::wstring()}};
    DefHostHooks& hooks = Def_Hooks();
    if (hooks.markGroup) hooks.markGroup(group, kDefColourMissing);
  };
  DEF_FOR(LineDrawItem, l, m.lines) {
    if (!l->straight) continue;
    // The end points are checked besides the straight itself, because a defined straight may still
    // have an undefined end.
    single(L'S', l->straight);
    point(l->straight->p1);
    point(l->straight->p2);
  }
  DEF_FOR(ArcDrawItem, a, m.arcs) {
    if (!a->circle) continue;
    single(L'C', a->circle);
    point(a->circle->centre);
    point(a->circle->start);
    point(a->circle->end);
  }
  DEF_FOR(DimensionDrawItem, d, m.dims) {
    VariableItem* v = d->variable;
    // A dimension without a variable has nothing to check. The unused operands of a variable may
    // be null, which both helpers skip.
    if (!v) continue;
    point(v->p1);
    point(v->p2);
    single(L'S', v->s1);
    single(L'S', v->s2);
    single(L'C', v->circle);
  }
  DEF_FOR(TextDrawItem, t, m.textDraws) if (t->source) point(t->source->point);
  return missing ? kDefError : kDefOk;
}
