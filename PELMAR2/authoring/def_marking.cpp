// Marking colours kept in application data, point markers, highlighting and the dimension texts.
#include <cwctype>

#include "def_derive.h"
#include "def_host.h"
#include "tvx_numeric.h"

// Shows the state of the definition model in the drawing: figures take a marking colour, points
// get POINT entities, and dimensions get texts and colours that follow their variables. A figure's
// own colour waits in its application data while it is marked, and restoring reads it back from
// there. Dimension texts are stored as literal runs plus variable list positions, so a refresh can
// spell them out again with the current numbers. The model reaches this code through a hook table,
// so Def_InstallHooks has to run before definitions can change the drawing.
const wchar_t kDefAppName[] = L"Auto_Tolvex_PELMAR_Ver2";

namespace {

// The search runs from the given node to the end of the chain, so starting at the -3 node limits
// it to application data. A null list gives null.
resbuf* Find(resbuf* list, int code) {
  for (resbuf* rb = list; rb; rb = rb->rbnext)
    if (rb->restype == code) return rb;
  return nullptr;
}

resbuf* Last(resbuf* list) {
  while (list && list->rbnext) list = list->rbnext;
  return list;
}

// Drops the application data part (-3 and what follows) of a property list.
void CutXData(resbuf* list) {
  // Looks one node ahead so that the link before -3 can be cut; the first node is therefore not
  // removed.
  for (resbuf* rb = list; rb && rb->rbnext; rb = rb->rbnext) {
    if (rb->rbnext->restype == -3) {
      acutRelRb(rb->rbnext);
      // acutRelRb has freed the rest of the chain, so this link must be cleared or releasing the
      // list later would free it twice.
      rb->rbnext = nullptr;
      return;
    }
  }
}

// Appends "-3" and "1001" entries, registering the application first when the drawing lacks it.
int AppendAppHead(resbuf* list) {
  // The host refuses extended data whose application name is not registered, so this comes before
  // the list is built.
  resbuf* found = acdbTblSearch(L"APPID", kDefAppName, 0);
  if (found) {
    acutRelRb(found);
  } else if (acdbRegApp(kDefAppName) != RTNORM) {
    acutPrintf(L"ads_regapp()関数でエラー発生\n");
    return kDefError;
  }
  resbuf* head = acutBuildList(-3, 1001, kDefAppName, 0);
  if (!head) {
    acutPrintf(kDefNoMemory);
    return kDefError;
  }
  // From here the new nodes belong to the list and are released with it. The list must not be
  // empty, since Last gives null for one.
  Last(list)->rbnext = head;
  return kDefOk;
}

resbuf* AppList() {
  // acdbEntGetX returns extended data just for the applications named in such a list; plain
  // acdbEntGet returns none.
  return acutBuildList(RTSTR, kDefAppName, 0);
}

// The entity read with this application's data.
resbuf* ReadWithData(const ads_name ent) {
  resbuf* apps = AppList();
  resbuf* list = apps ? acdbEntGetX(ent, apps) : nullptr;
  acutRelRb(apps);
  return list;
}

void SetColour(resbuf* list, int colour) {
  // Changes the list in memory; the caller still has to write it with acdbEntMod. An entity
  // coloured by its layer usually has no group 62, hence the insertion below.
  resbuf* c = Find(list, 62);
  if (c) {
    c->resval.rint = static_cast<short>(colour);
    return;
  }
  // After the layer (group 8), where the host keeps it.
  resbuf* at = Find(list, 8);
  if (!at) at = list;
  resbuf* n = acutNewRb(62);
  if (!n) return;
  n->resval.rint = static_cast<short>(colour);
  n->rbnext = at->rbnext;
  at->rbnext = n;
}

int MarkEntity(const ads_name ent, int colour) {
  if (ads_name_nil(ent)) return kDefOk;
  resbuf* withData = ReadWithData(ent);
  if (!withData) return kDefOk;  // an entity that cannot be read keeps its colour
  // The own colour is saved just once. A figure of colour 3 marked with 1 stores 3; marked again
  // with 5 it still stores 3, so the restore does not bring back a marking colour.
  bool saved = false;
  if (resbuf* x = Find(withData, -3)) saved = Find(x, 1070) != nullptr;
  acutRelRb(withData);
  resbuf* list = acdbEntGet(ent);
  if (!list) return kDefOk;
  if (!saved) {
    resbuf* c = Find(list, 62);
    // A missing group 62 means BYLAYER, which is colour 256.
    int own = c ? c->resval.rint : 256;
    if (AppendAppHead(list) != kDefOk) {
      acutRelRb(list);
      return kDefError;
    }
    resbuf* keep = acutNewRb(1070);
    keep->resval.rint = static_cast<short>(own);
    Last(list)->rbnext = keep;
  }
  SetColour(list, colour);
  if (acdbEntMod(list) == RTNORM) acdbEntUpd(ent);
  acutRelRb(list);
  return kDefOk;
}

// With redraw false the colour is written but the entity is not regenerated, which suits a run
// over whole lists.
void RestoreEntity(const ads_name ent, bool redraw) {
  if (ads_name_nil(ent)) return;
  resbuf* list = ReadWithData(ent);
  if (!list) return;
  resbuf* x = Find(list, -3);
  resbuf* keep = x ? Find(x, 1070) : nullptr;
  resbuf* c = Find(list, 62);
  if (keep && c) {
    // Read before CutXData, because keep lies in the part that call frees.
    int colour = keep->resval.rint;
    CutXData(list);
    c->resval.rint = static_cast<short>(colour);
    if (acdbEntMod(list) == RTNORM && redraw) acdbEntUpd(ent);
  }
  acutRelRb(list);
}

// The result points into the item itself, so it is valid as long as the item lives. Other kinds
// give null, which the callers skip.
const ads_name* EntityOf(const ArgumentPiece& piece) {
  if (piece.kind == L'S') return &static_cast<StraightItem*>(piece.item)->entity;
  if (piece.kind == L'C') return &static_cast<CircleItem*>(piece.item)->entity;
  return nullptr;
}

// DIMCLRD, DIMCLRT, DIMCLRE and LUPREC around a rewrite of dimensions.
struct DimColours {
  // Holds the values found at construction and puts them back at destruction. The flags tell which
  // variables could be read; the others are left alone.
  int d = 0, t = 0, e = 0, luprec = 0;
  bool hd, ht, he, hl;
  DimColours() {
    hd = Def_GetShort(L"DIMCLRD", &d);
    ht = Def_GetShort(L"DIMCLRT", &t);
    he = Def_GetShort(L"DIMCLRE", &e);
    hl = Def_GetShort(L"LUPREC", &luprec);
    if (hl) Def_SetShort(L"LUPREC", 0);
  }
  // False selects the saved values, so one object can serve a loop in which defined and undefined
  // dimensions alternate.
  void Use(bool defined) const {
    if (hd) Def_SetShort(L"DIMCLRD", defined ? kDefColourDefined : d);
    if (ht) Def_SetShort(L"DIMCLRT", defined ? kDefColourDefined : t);
    if (he) Def_SetShort(L"DIMCLRE", defined ? kDefColourDefined : e);
  }
  ~DimColours() {
    Use(false);
    if (hl) Def_SetShort(L"LUPREC", luprec);
  }
};

bool BothPointsDefined(const VariableItem* v) {
  return v && v->p1 && v->p2 && v->p1->number && v->p2->number;
}

// The variable a 160 value names: its 1-based position in the current variable list.
VariableItem* VariableAt(std::int64_t position) {
  DefinitionModel& m = Def_Model();
  std::int64_t i = 0;
  DEF_FOR(VariableItem, v, m.variables) if (++i == position) return v;
  return nullptr;
}

// Position is stored instead of the number because renumbering changes numbers but not list order.
// 0 means not in the list, and VariableAt finds nothing for it.
std::int64_t PositionOf(const VariableItem* target) {
  DefinitionModel& m = Def_Model();
  std::int64_t i = 0;
  DEF_FOR(VariableItem, v, m.variables) {
    ++i;
    if (v == target) return i;
  }
  return 0;
}

}  // namespace

// Accepts short and long results. On failure the value is untouched, so a caller's default
// survives.
bool Def_GetShort(const wchar_t* name, int* value) {
  resbuf rb;
  rb.restype = RTNONE;
  if (Tvx_GetVar(name, &rb) != RTNORM) return false;
  if (rb.restype == RTSHORT) {
    *value = rb.resval.rint;
    return true;
  }
  if (rb.restype == RTLONG) {
    *value = rb.resval.rlong;
    return true;
  }
  // A string result belongs to the caller and has to be freed even though it is of no use here.
  if (rb.restype == RTSTR) acutDelString(rb.resval.rstring);
  return false;
}

bool Def_GetReal(const wchar_t* name, double* value) {
  resbuf rb;
  rb.restype = RTNONE;
  if (Tvx_GetVar(name, &rb) != RTNORM) return false;
  if (rb.restype == RTREAL) {
    *value = rb.resval.rreal;
    return true;
  }
  if (rb.restype == RTSTR) acutDelString(rb.resval.rstring);
  return false;
}

void Def_SetShort(const wchar_t* name, int value) {
  resbuf rb;
  rb.restype = RTSHORT;
  rb.resval.rint = static_cast<short>(value);
  acedSetVar(name, &rb);
}

void Def_SetReal(const wchar_t* name, double value) {
  resbuf rb;
  rb.restype = RTREAL;
  rb.resval.rreal = value;
  acedSetVar(name, &rb);
}

// An unreadable or zero scale becomes 1, so callers can multiply or divide by the result.
double Def_DimScale() {
  double s = 1;
  if (!Def_GetReal(L"DIMSCALE", &s) || s == 0) return 1;
  return s;
}

// Stops at the first failure; pieces handled before it stay marked.
int PelmarDef_MarkGroup(const PieceList& group, int colour) {
  for (const ArgumentPiece& piece : group) {
    const ads_name* ent = EntityOf(piece);
    if (ent && MarkEntity(*ent, colour) != kDefOk) return kDefError;
  }
  return kDefOk;
}

void PelmarDef_RestoreGroup(const PieceList& group) {
  for (const ArgumentPiece& piece : group) {
    if (piece.kind == L'S') {
      // Clearing number and out makes the item undefined in the model, apart from the colour
      // change below.
      static_cast<StraightItem*>(piece.item)->number = 0;
      static_cast<StraightItem*>(piece.item)->out = 0;
    } else if (piece.kind == L'C') {
      static_cast<CircleItem*>(piece.item)->number = 0;
      static_cast<CircleItem*>(piece.item)->out = 0;
    }
    if (const ads_name* ent = EntityOf(piece)) RestoreEntity(*ent, true);
  }
}

void Def_RestoreFigureColours() {
  DefinitionModel& m = Def_Model();
  DEF_FOR(StraightItem, s, m.straights) RestoreEntity(s->entity, false);
  DEF_FOR(CircleItem, c, m.circles) RestoreEntity(c->entity, false);
}

// A marker that can still be read is recoloured. If the stored name no longer yields an entity, a
// new point is made and replaces it.
int Def_ShowMarker(PointItem* point, int colour) {
  if (Def_HasMarker(point)) {
    resbuf* list = acdbEntGet(point->marker);
    if (list) {
      SetColour(list, colour);
      if (acdbEntMod(list) == RTNORM) acdbEntUpd(point->marker);
      acutRelRb(list);
      return kDefOk;
    }
  }
  ads_point ucs = {point->x, point->y, 0}, wcs;
  resbuf from, to;
  from.restype = RTSHORT;
  // Code 1 is the current UCS and 0 the world system: the item holds UCS coordinates, while the
  // POINT entity takes world ones.
  from.resval.rint = 1;
  to.restype = RTSHORT;
  to.resval.rint = 0;
  acedTrans(ucs, &from, &to, 0, wcs);
  resbuf* list = acutBuildList(RTDXF0, L"POINT", 10, wcs, 62, static_cast<short>(colour), 0);
  ads_name made;
  if (!list || acdbEntMake(list) != RTNORM || acdbEntLast(made) != RTNORM) {
    acutRelRb(list);
    acutPrintf(L"点を作成できません.");
    return kDefError;
  }
  acutRelRb(list);
  ads_name_set(made, point->marker);
  return kDefOk;
}

void Def_EraseMarker(PointItem* point) {
  acedCommandS(RTSTR, L"ERASE", RTENAME, point->marker, RTSTR, L"", RTNONE);
}

void Def_InstallHooks() {
  DefHostHooks& h = Def_Hooks();
  h.showMarker = Def_ShowMarker;
  h.eraseMarker = Def_EraseMarker;
  h.markGroup = PelmarDef_MarkGroup;
  h.restoreGroup = [](const PieceList& group) { PelmarDef_RestoreGroup(group); };
  h.colourDimensions = Def_ColourDimensions;
}

int Def_HighlightElement(DefElement element, int mode) {
  if (Def_IsEnd(element.item)) return kDefOk;
  switch (element.kind) {
    case L'P': {
      auto* p = static_cast<PointItem*>(element.item);
      if (Def_HasMarker(p)) acedRedraw(p->marker, mode);
      return kDefOk;
    }
    case L'S': acedRedraw(static_cast<StraightItem*>(element.item)->entity, mode); return kDefOk;
    case L'C': acedRedraw(static_cast<CircleItem*>(element.item)->entity, mode); return kDefOk;
    case L'V': {
      auto* v = static_cast<VariableItem*>(element.item);
      // A dimension is first redrawn in mode 1, then put into the requested mode.
      acedRedraw(v->entity, 1);
      acedRedraw(v->entity, mode);
      return kDefOk;
    }
    default: return kDefError;
  }
}

int Def_BindDimensionText(const ads_name dimension, const std::wstring& text) {
  resbuf* list = acdbEntGet(dimension);
  if (!list) return kDefError;
  CutXData(list);
  if (AppendAppHead(list) != kDefOk) {
    acutRelRb(list);
    return kDefError;
  }
  // Splits the text into 1000 groups for literals and 160 groups for variables. With V3 second in
  // the variable list, "L-V3/2" becomes "L-", position 2 and "/2". Literals are stored in
  // capitals.
  std::wstring upper = text;
  for (auto& c : upper) c = static_cast<wchar_t>(std::towupper(c));
  resbuf* tail = Last(list);
  auto add = [&](resbuf* rb) {
    tail->rbnext = rb;
    tail = rb;
  };
  auto literal = [&](const std::wstring& run) {
    resbuf* rb = acutNewRb(1000);
    rb->resval.rstring = acutNewString(run.c_str());
    add(rb);
  };
  std::wstring run;
  size_t i = 0;
  while (i < upper.size()) {
    if (upper[i] == L'V' && i + 1 < upper.size() && upper[i + 1] >= L'0' && upper[i + 1] <= L'9') {
      size_t j = i + 1;
      long long n = 0;
      while (j < upper.size() && upper[j] >= L'0' && upper[j] <= L'9') {
        // Stops accumulating at a large bound so a long digit run cannot overflow; the remaining
        // digits are still consumed.
        if (n < 100000000000LL) n = n * 10 + (upper[j] - L'0');
        ++j;
      }
      VariableItem* v = n > 0 && n < 0x7fffffff ? Def_FindVariableByNumber(static_cast<int>(n)) : nullptr;
      if (v && !Def_IsEnd(v)) {
        if (!run.empty()) literal(run);
        run.clear();
        resbuf* rb = acutNewRb(160);
        rb->resval.mnInt64 = PositionOf(v);
        add(rb);
      } else {
        // A number without a variable stays in the text as written, in capitals.
        run += upper.substr(i, j - i);
      }
      i = j;
      continue;
    }
    run += upper[i++];
  }
  if (!run.empty()) literal(run);
  {
    // The inner block ends the life of the colours right after the rewrite, which puts the
    // drawing's settings back.
    DimColours colours;
    colours.Use(BothPointsDefined(Def_FindVariableByEntity(dimension)));
    acdbEntMod(list);
  }
  acutRelRb(list);
  return kDefOk;
}

int PelmarDef_RefreshDimensionTexts() {
  DefinitionModel& m = Def_Model();
  DimColours colours;
  DEF_FOR(VariableItem, v, m.variables) {
    if (ads_name_nil(v->entity)) continue;
    resbuf* list = ReadWithData(v->entity);
    if (!list) continue;
    std::wstring text;
    if (v->number) {
      resbuf* x = Find(list, -3);
      // Rebuilds the text from the stored parts: "L-" followed by position 2 gives "L-V1" once the
      // second variable carries number 1.
      for (resbuf* rb = x; rb; rb = rb->rbnext) {
        if (rb->restype == 1000 && rb->resval.rstring) text += rb->resval.rstring;
        if (rb->restype == 160) {
          VariableItem* ref = VariableAt(rb->resval.mnInt64);
          if (ref) text += L"V" + std::to_wstring(ref->number);
        }
      }
    } else {
      // A variable without a number shows the text kept in its dimension item instead of the
      // stored parts.
      DimensionDrawItem* d = Def_FindDimensionItemByEntity(v->entity);
      if (Def_IsEnd(d)) {
        // Drawn by a variable step to show a variable that is gone.
        acutRelRb(list);
        acdbEntDel(v->entity);
        continue;
      }
      text = d->text;
    }
    // The stored parts have been read by now; x and its strings are gone after this call.
    CutXData(list);
    resbuf* t = Find(list, 1);
    if (t) {
      // The list owns its strings, so the old one is freed before the new one takes its place.
      acutDelString(t->resval.rstring);
      t->resval.rstring = acutNewString(text.c_str());
    } else {
      resbuf* n = acutNewRb(1);
      n->resval.rstring = acutNewString(text.c_str());
      Last(list)->rbnext = n;
    }
    colours.Use(BothPointsDefined(v));
    acdbEntMod(list);
    acutRelRb(list);
  }
  return kDefOk;
}

int Def_ColourDimensions() {
  DefinitionModel& m = Def_Model();
  DimColours colours;
  DEF_FOR(DimensionDrawItem, d, m.dims) {
    VariableItem* v = d->variable;
    if (!v || ads_name_nil(v->entity)) continue;
    resbuf* list = acdbEntGet(v->entity);
    if (!list) continue;
    colours.Use(BothPointsDefined(v));
    // The list is written back unchanged; the rewrite is there to let the dimension pick up the
    // colour settings made just before.
    acdbEntMod(list);
    acutRelRb(list);
  }
  return kDefOk;
}
