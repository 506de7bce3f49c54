// The fixed batch definition and the definition information of the step menu.
#include <cmath>
#include <cwctype>

#include "def_derive.h"
#include "def_host.h"
#include "def_records.h"
#include "def_relations.h"
#include "ed/menucmd.h"
#include "ed/rtos.h"

namespace {

// Returns the first group with the code, still owned by the list, so it is valid until the list is
// released.
resbuf* Find(resbuf* list, int code) {
  for (resbuf* rb = list; rb; rb = rb->rbnext)
    if (rb->restype == code) return rb;
  return nullptr;
}

// The two -1 arguments select the drawing's current linear units and precision, so the text is
// rounded as the drawing shows lengths.
std::wstring Distance(double value) {
  wchar_t text[64] = L"";
  if (acedRToS(value, -1, -1, text) != RTNORM) return L"0";
  return text;
}

// With an entity the input is read in that entity's own coordinate system, with nullptr in world
// coordinates; the result is in the current UCS. If the transformation fails, the input is passed
// through unchanged.
void ToUcs(const double in[3], const ads_name ent, double out[3]) {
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
  if (acedTrans(p, &from, &to, 0, out) != RTNORM)
    for (int i = 0; i < 3; ++i) out[i] = in[i];
}

// The point at (x, y) tied to the base point by its offsets, unless it has a definition.
int FixPoint(double x, double y, PointItem* base) {
  PointItem* p = Def_FindOrAddPoint(x, y);
  if (!p) return kDefError;
  // A numbered point keeps its definition. This also covers the base point itself, which the
  // caller accepts only when numbered, so it is not tied to itself.
  if (p->number) return kDefOk;
  // Offsets are signed and run from the base: base (10, 20) and point (15, 18.5) give 5 and -1.5.
  std::wstring offsets = Distance(x - base->x) + L"," + Distance(y - base->y);
  if (Def_WritePointRecord(L"PPXY", p, {{L'P', base}}, offsets) != kDefOk) return kDefError;
  return Def_ShowPointMarker(p, kDefColourDefined);
}

int FixEntity(const ads_name ent, PointItem* base) {
  resbuf* list = acdbEntGet(ent);
  // An entity that cannot be read is skipped and does not stop the batch.
  if (!list) return kDefOk;
  std::wstring type;
  if (resbuf* t = Find(list, 0)) type = t->resval.rstring ? t->resval.rstring : L"";
  for (auto& c : type) c = static_cast<wchar_t>(std::towupper(c));
  int rc = kDefOk;
  double p[3];
  // Ties the point in one group to the base. A missing group is passed over, and after a failure
  // further calls do nothing, so several can follow each other and the first error survives. own
  // tells whether the group holds entity or world coordinates.
  auto fix = [&](int code, bool own) {
    resbuf* rb = Find(list, code);
    if (!rb || rc != kDefOk) return;
    ToUcs(rb->resval.rpoint, own ? ent : nullptr, p);
    rc = FixPoint(p[0], p[1], base);
  };
  if (type == L"LINE") {
    fix(10, false);
    fix(11, false);
  } else if (type == L"CIRCLE" || type == L"ARC") {
    resbuf* c = Find(list, 10);
    resbuf* r = Find(list, 40);
    if (c && r) {
      fix(10, true);
      double radius = r->resval.rreal;
      if (type == L"ARC") {
        // Groups 50 and 51 hold the start and end angle in radians, measured in the entity's
        // system. The end points are therefore built there and converted afterwards.
        for (int k = 0; k < 2 && rc == kDefOk; ++k) {
          resbuf* a = Find(list, 50 + k);
          double angle = a ? a->resval.rreal : 0;
          double ecs[3] = {c->resval.rpoint[0] + radius * std::cos(angle),
                           c->resval.rpoint[1] + radius * std::sin(angle), c->resval.rpoint[2]};
          ToUcs(ecs, ent, p);
          rc = FixPoint(p[0], p[1], base);
        }
      } else if (rc == kDefOk) {
        CircleItem* circle = nullptr;
        // Runs after the centre has been fixed, because the radius record written below refers to
        // that centre point.
        if (Def_AnalyseCircle(ent, 0, &circle) != kDefOk || !circle) {
          rc = kDefError;
        } else {
          PieceList group;
          Def_CollectSameCircle(circle, group);
          rc = Def_WriteRecord(L"CPR", group, {{L'P', circle->centre}}, Distance(radius));
          if (rc == kDefOk) rc = Def_MarkElementGroup({L'C', circle}, kDefColourDefined);
        }
      }
    }
  } else if (type == L"DIMENSION") {
    fix(13, false);
    fix(14, false);
  } else if (type == L"TEXT") {
    resbuf* h = Find(list, 72);
    resbuf* v = Find(list, 73);
    int hh = h ? h->resval.rint : 0, vv = v ? v->resval.rint : 0;
    // Left, aligned and fit text on the baseline is placed by group 10; other justifications use
    // the alignment point in group 11. If group 11 is absent, group 10 is used after all.
    bool insertion = vv == 0 && (hh == 0 || hh == 3 || hh == 5);
    fix(insertion || !Find(list, 11) ? 10 : 11, true);
  }
  // c, r, h and v point into this list, so it is released after the last branch is done with them.
  acutRelRb(list);
  return rc;
}

}  // namespace

int PelmarDef_BatchDefinition() {
  const wchar_t* prompt = L"\n固定一括定義する図形を指示:";
  acutPrintf(prompt);
  for (;;) {
    acedMenuCmd(L"S=PELMAR_SELECT");
    acedMenuCmd(L"S=Retn_Prev_Menu");
    ads_name ss;
    // An empty or cancelled selection is the normal way out and counts as success.
    if (acedSSGet(nullptr, nullptr, nullptr, nullptr, ss) != RTNORM) return kDefOk;
    acedMenuCmd(L"S=PELMAR_CATCH");
    acedMenuCmd(L"S=OneStep_Undo");
    PointItem* base = nullptr;
    bool again = false;
    while (!base) {
      ads_point pt;
      int rc = acedGetPoint(nullptr, L"\n固定図形の基点を指示:", pt);
      if (rc == RTNONE) continue;
      // Cancelling the base point drops the selection and goes back to selecting entities. From
      // here on, each way out has to free ss.
      if (rc == RTCAN) {
        acedSSFree(ss);
        acutPrintf(prompt);
        again = true;
        break;
      }
      if (rc != RTNORM) {
        acedSSFree(ss);
        return kDefError;
      }
      PointItem* p = Def_FindPointByCoordinates(pt[0], pt[1]);
      // Def_IsEnd is tested before p->number, since a search without a match gives no usable
      // point.
      if (Def_IsEnd(p) || !p->number) {
        acedAlert(L"\n指示した点は定義されていません.");
        if (!Def_IsEnd(p)) Def_HighlightElement({L'P', p}, 1);
        continue;
      }
      base = p;
    }
    if (again) continue;
    Adesk::Int32 n = 0;
    acedSSLength(ss, &n);
    int rc = kDefOk;
    for (Adesk::Int32 i = 0; i < n && rc == kDefOk; ++i) {
      ads_name ent;
      if (acedSSName(ss, i, ent) == RTNORM) rc = FixEntity(ent, base);
    }
    // Derivation runs once, after the records of all selected entities are in place, and is
    // skipped if one of them failed.
    if (rc == kDefOk) rc = PelmarDef_DeriveAll();
    acedSSFree(ss);
    return rc;
  }
}

int PelmarDef_DefinitionInfo() {
  for (;;) {
    acedMenuCmd(L"S=PELMAR_ELMPICK");
    acedMenuCmd(L"S=Retn_Prev_Menu");
    // ERRNO keeps its value between calls, so it is cleared first; a 52 left from before would end
    // the step at the next missed pick.
    Def_SetShort(L"ERRNO", 0);
    DefElement e;
    ads_point picked;
    int rc = Def_PickElement(L"\n定義情報を参照したい点,直線，円(円弧),変数を指示(終了=ﾘﾀｰﾝ または [ESC]):", L"PSCV", 1,
                             &e, picked);
    int err = 0;
    Def_GetShort(L"ERRNO", &err);
    if (rc == RTCAN) return kDefCancel;
    if (rc != RTNORM) {
      if (err == 52) return kDefCancel;
      continue;
    }
    if (!e.kind || Def_IsEnd(e.item)) continue;
    // Stays empty for points and variables. For a straight or circle it gathers the pieces lying
    // on the same line or circle, so all of them are highlighted together.
    PieceList group;
    if (e.kind == L'S') Def_CollectSameLine(static_cast<StraightItem*>(e.item), group);
    if (e.kind == L'C') Def_CollectSameCircle(static_cast<CircleItem*>(e.item), group);
    auto show = [&](int mode) {
      if (group.empty()) {
        Def_HighlightElement(e, mode);
        return;
      }
      for (const ArgumentPiece& piece : group) Def_HighlightElement({piece.kind, piece.item}, mode);
    };
    // Highlights before the alert opens, so the user sees which element the text is about; both
    // paths below end with show(1).
    show(3);
    if (!Def_ItemNumber(e.kind, e.item)) {
      const wchar_t* alert = e.kind == L'P'   ? L"指示した点は定義されていません."
                             : e.kind == L'S' ? L"指示した直線は定義されていません."
                             : e.kind == L'C' ? L"指示した円(円弧)は定義されていません."
                                              : L"指示した寸法は変数定義されていません.";
      acedAlert(alert);
      show(1);
      continue;
    }
    ConstructionRecord* r = Def_FindRecordOfItem(e);
    acedAlert(Def_RecordDisplayText(r).c_str());
    show(1);
    return kDefOk;
  }
}

// Asks until a defined point is picked. Cancelling leaves the current base as it was, because the
// model changes in the last step.
int PelmarDef_BasePointStep() {
  DefinitionModel& m = Def_Model();
  PointItem* picked = nullptr;
  while (!picked) {
    acedMenuCmd(L"S=PELMAR_CATCH");
    acedMenuCmd(L"S=Retn_Prev_Menu");
    ads_point pt;
    int rc = acedGetPoint(nullptr, L"\n挿入基点を指示:", pt);
    if (rc == RTNONE) continue;
    if (rc == RTCAN) return kDefCancel;
    if (rc != RTNORM) return kDefError;
    PointItem* p = Def_FindPointByCoordinates(pt[0], pt[1]);
    if (Def_IsEnd(p) || !p->number) {
      acedAlert(L"\n指示した点は定義されていません.");
      continue;
    }
    picked = p;
  }
  Def_HighlightElement({L'P', picked}, 3);
  Def_HighlightElement({L'P', picked}, 1);
  // The old base gets its ordinary marker before the new one is drawn. If the same point is picked
  // again, the second call then leaves the right colour. The origin keeps its own colour even when
  // it is the base.
  if (m.base && !Def_IsEnd(m.base))
    Def_ShowPointMarker(m.base, m.base == m.origin ? kDefColourOrigin : kDefColourDefined);
  Def_ShowPointMarker(picked, picked == m.origin ? kDefColourOrigin : kDefColourBase);
  m.base = picked;
  return kDefOk;
}
