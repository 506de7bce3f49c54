// The definition model's lists, lookups, numbering and cancellation.
#include "def_model.h"

#include <cwchar>
#include <map>
#include <new>

#include "geo2d.h"

// Holds the definition model in one global object and keeps its numbering consistent. Each list
// closes with a spare end record: lookups return it for "not found", and appending fills it and
// adds a new one behind, so callers test results with Def_IsEnd. Number 0 marks an item as
// undefined. Construction records stand in order of definition and their pieces name the items
// they were built from, so used items are found by walking backwards and dependents are cancelled
// by walking forwards. Changes to the drawing go through optional hooks. Items refer to each other
// by plain pointers, which become invalid when the lists are freed.
const wchar_t kDefNoMemory[] = L"\nメモリーが足りません.";

namespace {

DefinitionModel g_model;
DefHostHooks g_hooks;

void NoMemory() {
  acutPrintf(kDefNoMemory);
}

template <class T>
bool InitList(DefList<T>& list) {
  // A list that already exists keeps its contents, so repeated initialisation is harmless. A new
  // list has head and end on the same record, which means empty.
  if (list.head) return true;
  T* end = new (std::nothrow) T();
  if (!end) return false;
  list.head = list.end = end;
  return true;
}

template <class T>
void FreeList(DefList<T>& list) {
  // Runs to the null link and not to list.end, so the end record is freed as well. The next link
  // is read before the record is deleted.
  for (T* p = list.head; p;) {
    T* next = p->next;
    delete p;
    p = next;
  }
  list.head = list.end = nullptr;
}

// Fills the end record with the values and puts a fresh end record behind it.
template <class T>
T* Append(DefList<T>& list, const T& values) {
  if (!list.head && !InitList(list)) {
    NoMemory();
    return nullptr;
  }
  // Allocated before anything is changed, so running out of memory leaves the list as it was.
  T* fresh = new (std::nothrow) T();
  if (!fresh) {
    NoMemory();
    return nullptr;
  }
  // The old end record becomes the new item and keeps its address. A pointer to the end record
  // obtained from an earlier lookup therefore refers to a real item after this.
  T* rec = list.end;
  *rec = values;
  // Must follow the copy, which overwrites the link with the one in values.
  rec->next = fresh;
  list.end = fresh;
  return rec;
}

// Removes and deletes one item. The end record is refused, and an item that is not in the list is
// left alone. Pointers to the item held elsewhere are not updated.
template <class T>
void Unlink(DefList<T>& list, T* item) {
  if (!item || item == list.end) return;
  if (list.head == item) {
    list.head = item->next;
  } else {
    T* p = list.head;
    while (p && p->next != item) p = p->next;
    if (!p) return;
    p->next = item->next;
  }
  delete item;
}

// A null name clears the target, so an item without an entity can be recognised by its nil name.
void SetName(ads_name to, const ads_name from) {
  if (from)
    ads_name_set(from, to);
  else
    ads_name_clear(to);
}

bool StraightLine(const StraightItem* s, Geo2d_Line* line) {
  int found = 0;
  // The tolerance is a global shared by the geometry routines, and SameCircle sets it by radius,
  // so it is set again before a comparison instead of being relied on.
  Geo2d_Tolerance = 1e-7;
  return s && s->p1 && s->p2 && Geo2d_LineFromPoints(s->p1->x, s->p1->y, s->p2->x, s->p2->y, &found, line) &&
         found;
}

// Compares the carrying lines, not the segments: two separate pieces of one line count as the
// same. A straight that yields no line matches nothing here.
bool SameInfiniteLine(const StraightItem* a, const StraightItem* b) {
  Geo2d_Line la, lb;
  if (!StraightLine(a, &la) || !StraightLine(b, &lb)) return false;
  Geo2d_Tolerance = 1e-7;
  return Geo2d_SameLine(la, lb);
}

bool SameCircle(const CircleItem* a, const CircleItem* b) {
  if (!a || !b || !a->centre || !b->centre) return false;
  // The tolerance grows with the size: two radii of 50 give 100 * 1e-7 = 1e-5. Start and end
  // points are not compared, so arcs of one circle count as the same.
  Geo2d_Tolerance = (a->r + b->r) * 1e-7;
  return Geo2d_SamePoint({a->centre->x, a->centre->y}, {b->centre->x, b->centre->y}) &&
         Geo2d_Sign(a->r - b->r) == 0;
}

// Cuts text into item references and literal pieces. With kinds "PSCV", "P1-v2*3" gives point 1,
// the literal "-", variable 2 and the literal "*3". A kind letter without a digit behind it stays
// literal.
int SplitText(PieceList& pieces, const std::wstring& text, const wchar_t* kinds) {
  DefinitionModel& m = g_model;
  PieceList out;
  std::wstring literal;
  size_t i = 0;
  while (i < text.size()) {
    // Raised to a capital for the comparison and the piece's kind; literals keep the case they
    // were written in. Zero characters are excluded below because wcschr would match the
    // terminator of kinds.
    wchar_t c = text[i] >= L'a' && text[i] <= L'z' ? static_cast<wchar_t>(text[i] - L'a' + L'A') : text[i];
    // Every wide character is one unit: there are no lead bytes to step over.
    if (c && std::wcschr(kinds, c) && i + 1 < text.size() && text[i + 1] >= L'0' && text[i + 1] <= L'9') {
      if (!literal.empty()) out.push_back({L'O', nullptr, literal});
      literal.clear();
      size_t j = i + 1;
      long long number = 0;
      while (j < text.size() && text[j] >= L'0' && text[j] <= L'9') {
        // The bound keeps the sum from overflowing while the loop still consumes the whole digit
        // run.
        if (number < 100000000000LL) number = number * 10 + (text[j] - L'0');
        ++j;
      }
      // A number beyond the int range becomes -1 and is treated below like 0.
      int n = number > 0x7fffffff ? -1 : static_cast<int>(number);
      void* item = nullptr;
      switch (c) {
        case L'P': item = Def_FindPointByNumber(n); break;
        case L'V': item = Def_FindVariableByNumber(n); break;
        case L'S': {
          // Several straights can share a number; the first in the list stands for the group.
          StraightItem* s = m.straights.head;
          while (s && s != m.straights.end && s->number != n) s = s->next;
          item = s;
          break;
        }
        default: {
          CircleItem* ci = m.circles.head;
          while (ci && ci != m.circles.end && ci->number != n) ci = ci->next;
          item = ci;
          break;
        }
      }
      // A plain lookup of 0 would return the first undefined item, so the result is replaced by
      // the end record.
      if (n <= 0) {
        // Number 0 is the "no definition" mark, not an item's number.
        switch (c) {
          case L'P': item = m.points.end; break;
          case L'V': item = m.variables.end; break;
          case L'S': item = m.straights.end; break;
          default: item = m.circles.end; break;
        }
      }
      // An unknown number still gives a piece of its kind, holding the end record, so the caller
      // can tell it from literal text.
      out.push_back({c, item, std::wstring()});
      i = j;
      continue;
    }
    literal += text[i];
    ++i;
  }
  if (!literal.empty()) out.push_back({L'O', nullptr, literal});
  // Added behind what the caller already has in pieces; nothing is cleared.
  for (auto& p : out) pieces.push_back(std::move(p));
  return kDefOk;
}

template <class T>
T* FindByNumber(DefList<T>& list, int number) {
  // Gives the end record when no item matches and null when the list has not been set up.
  // Searching for 0 finds the first undefined item.
  T* p = list.head;
  while (p && p != list.end && p->number != number) p = p->next;
  return p;
}

}  // namespace

DefinitionModel& Def_Model() {
  return g_model;
}

DefHostHooks& Def_Hooks() {
  return g_hooks;
}

int Def_InitLists() {
  DefinitionModel& m = g_model;
  // Stops at the first failure. Lists created before it stay, and a later call carries on with the
  // missing ones.
  bool ok = InitList(m.points) && InitList(m.straights) && InitList(m.circles) && InitList(m.variables) &&
            InitList(m.texts) && InitList(m.lines) && InitList(m.arcs) && InitList(m.dims) &&
            InitList(m.textDraws) && InitList(m.records);
  if (!ok) {
    NoMemory();
    return kDefError;
  }
  return kDefOk;
}

void Def_FreeLists() {
  DefinitionModel& m = g_model;
  FreeList(m.points);
  FreeList(m.straights);
  FreeList(m.circles);
  FreeList(m.variables);
  FreeList(m.texts);
  FreeList(m.lines);
  FreeList(m.arcs);
  FreeList(m.dims);
  FreeList(m.textDraws);
  FreeList(m.records);
  // Numbering starts again at 1, and origin and base are dropped because the points they referred
  // to have just been freed.
  m.nextPoint = m.nextStraight = m.nextCircle = m.nextVariable = 1;
  m.origin = m.base = nullptr;
}

// Does not look for an existing point at these coordinates; Def_FindOrAddPoint does that first.
PointItem* Def_AddPointItem(double x, double y, const ads_name marker) {
  PointItem v;
  v.x = x;
  v.y = y;
  SetName(v.marker, marker);
  return Append(g_model.points, v);
}

StraightItem* Def_AddStraightItem(PointItem* p1, PointItem* p2, const ads_name entity) {
  StraightItem v;
  v.p1 = p1;
  v.p2 = p2;
  SetName(v.entity, entity);
  return Append(g_model.straights, v);
}

CircleItem* Def_AddCircleItem(PointItem* centre, double r, PointItem* start, PointItem* end, const ads_name entity) {
  CircleItem v;
  v.centre = centre;
  v.r = r;
  v.start = start;
  v.end = end;
  SetName(v.entity, entity);
  return Append(g_model.circles, v);
}

VariableItem* Def_AddVariableItem(const VariableItem& values) {
  return Append(g_model.variables, values);
}

TextSource* Def_AddTextSource(PointItem* point, const ads_name entity) {
  TextSource v;
  v.point = point;
  SetName(v.entity, entity);
  return Append(g_model.texts, v);
}

LineDrawItem* Def_AddLineDraw(const LineDrawItem& values) {
  return Append(g_model.lines, values);
}
ArcDrawItem* Def_AddArcDraw(const ArcDrawItem& values) {
  return Append(g_model.arcs, values);
}
DimensionDrawItem* Def_AddDimensionDraw(const DimensionDrawItem& values) {
  return Append(g_model.dims, values);
}
TextDrawItem* Def_AddTextDraw(const TextDrawItem& values) {
  return Append(g_model.textDraws, values);
}

int Def_AppendRecord(wchar_t kind, void* item, const std::wstring& function, PieceList&& pieces,
                     const std::wstring& letters) {
  DefList<ConstructionRecord>& list = g_model.records;
  // Taken before Append, which puts a new end record in place and turns the current one into the
  // record itself. For the first record it is null.
  ConstructionRecord* prev = list.end ? list.end->prev : nullptr;
  ConstructionRecord v;
  v.kind = kind;
  v.item = item;
  v.function = function;
  v.letters = letters;
  ConstructionRecord* rec = Append(list, v);
  if (!rec) return kDefError;
  // Moved after the append has succeeded, so on failure the caller still owns its pieces.
  rec->pieces = std::move(pieces);
  rec->prev = prev;
  // The end record's back link leads to the newest record, which is where the backward walk in
  // MarkUsedSteps starts.
  list.end->prev = rec;
  return kDefOk;
}

int Def_AppendPieces(PieceList& pieces, std::initializer_list<DefPieceArg> args) {
  for (const DefPieceArg& a : args) {
    // A zero kind ends the arguments early. For kind O the pointer is read as wide text, with null
    // giving an empty string; for other kinds it is the item.
    if (!a.kind) break;
    if (a.kind == L'O')
      pieces.push_back({L'O', nullptr, a.pointer ? static_cast<const wchar_t*>(a.pointer) : L""});
    else
      pieces.push_back({a.kind, const_cast<void*>(a.pointer), std::wstring()});
  }
  return kDefOk;
}

int Def_SplitGeometryText(PieceList& pieces, const std::wstring& text) {
  return SplitText(pieces, text, L"PSCV");
}

// Just V references are recognised here, so "P1" in such a text stays literal.
int Def_SplitVariableText(PieceList& pieces, const std::wstring& text) {
  return SplitText(pieces, text, L"V");
}

PointItem* Def_FindPointByCoordinates(double x, double y) {
  DefList<PointItem>& list = g_model.points;
  Geo2d_Tolerance = 1e-7;
  PointItem* p = list.head;
  while (p && p != list.end && !Geo2d_SamePoint({p->x, p->y}, {x, y})) p = p->next;
  return p;
}

// Points closer than the lookup's tolerance share one item. That matters because other items
// compare their points by pointer.
PointItem* Def_FindOrAddPoint(double x, double y) {
  PointItem* p = Def_FindPointByCoordinates(x, y);
  if (p && p != g_model.points.end) return p;
  return Def_AddPointItem(x, y);
}

// End points match by pointer, in either order. With mode 1 a straight on the same infinite line
// is enough, and since the list is walked once, an earlier collinear straight is returned before a
// later exact match.
StraightItem* Def_FindStraightByGeometry(PointItem* p1, PointItem* p2, int mode) {
  DefList<StraightItem>& list = g_model.straights;
  StraightItem probe;
  probe.p1 = p1;
  probe.p2 = p2;
  DEF_FOR(StraightItem, s, list) {
    if ((s->p1 == p1 && s->p2 == p2) || (s->p1 == p2 && s->p2 == p1)) return s;
    if (mode == 1 && SameInfiniteLine(s, &probe)) return s;
  }
  return list.end;
}

CircleItem* Def_FindCircleByGeometry(PointItem* centre, double r, PointItem* start, PointItem* end, int mode) {
  DefList<CircleItem>& list = g_model.circles;
  DEF_FOR(CircleItem, c, list) {
    if (c->centre == centre && c->r == r && c->start == start && c->end == end) return c;
    // Mode 1 ignores start and end points and compares centres by position, but the radius must
    // still be exactly equal.
    if (mode == 1 && c->r == r && centre) {
      Geo2d_Tolerance = 1e-7;
      if (Geo2d_SamePoint({c->centre->x, c->centre->y}, {centre->x, centre->y})) return c;
    }
  }
  return list.end;
}

PointItem* Def_FindPointByNumber(int number) {
  return FindByNumber(g_model.points, number);
}

VariableItem* Def_FindVariableByNumber(int number) {
  return FindByNumber(g_model.variables, number);
}

VariableItem* Def_FindVariableByEntity(const ads_name entity) {
  DefList<VariableItem>& list = g_model.variables;
  DEF_FOR(VariableItem, v, list) if (ads_name_equal(v->entity, entity)) return v;
  return list.end;
}

// The match goes through the variable, which holds the entity name; dimension items without a
// variable are passed over.
DimensionDrawItem* Def_FindDimensionItemByEntity(const ads_name entity) {
  DefList<DimensionDrawItem>& list = g_model.dims;
  DEF_FOR(DimensionDrawItem, d, list) if (d->variable && ads_name_equal(d->variable->entity, entity)) return d;
  return list.end;
}

TextSource* Def_FindTextSourceByEntity(const ads_name entity) {
  DefList<TextSource>& list = g_model.texts;
  DEF_FOR(TextSource, t, list) if (ads_name_equal(t->entity, entity)) return t;
  return list.end;
}

// One record stands for a whole group of equal circles or collinear straights, so these are
// matched by geometry and other kinds by pointer. A segment of a defined line thus finds the
// record made for another segment of it.
ConstructionRecord* Def_FindRecordOfItem(DefElement element) {
  DefList<ConstructionRecord>& list = g_model.records;
  DEF_FOR(ConstructionRecord, r, list) {
    if (r->kind != element.kind) continue;
    if (element.kind == L'C') {
      if (SameCircle(static_cast<CircleItem*>(r->item), static_cast<CircleItem*>(element.item))) return r;
    } else if (element.kind == L'S') {
      // The pointer test comes first because a straight that yields no line would not match even
      // itself by geometry.
      if (r->item == element.item ||
          SameInfiniteLine(static_cast<StraightItem*>(r->item), static_cast<StraightItem*>(element.item)))
        return r;
    } else if (r->item == element.item) {
      return r;
    }
  }
  return list.end;
}

// Null counts as an end record, so lookups on a list that was not set up need no separate test.
bool Def_IsEnd(const void* item) {
  const DefinitionModel& m = g_model;
  return !item || item == m.points.end || item == m.straights.end || item == m.circles.end ||
         item == m.variables.end || item == m.texts.end || item == m.records.end || item == m.lines.end ||
         item == m.arcs.end || item == m.dims.end || item == m.textDraws.end;
}

// The kind decides the cast, so it must fit the item's real type. Literal pieces and null items
// give 0, the same as an undefined item.
int Def_ItemNumber(wchar_t kind, const void* item) {
  if (!item) return 0;
  switch (kind) {
    case L'P': return static_cast<const PointItem*>(item)->number;
    case L'S': return static_cast<const StraightItem*>(item)->number;
    case L'C': return static_cast<const CircleItem*>(item)->number;
    case L'V': return static_cast<const VariableItem*>(item)->number;
    default: return 0;
  }
}

int Def_ItemOut(wchar_t kind, const void* item) {
  if (!item) return 0;
  switch (kind) {
    case L'P': return static_cast<const PointItem*>(item)->out;
    case L'S': return static_cast<const StraightItem*>(item)->out;
    case L'C': return static_cast<const CircleItem*>(item)->out;
    case L'V': return static_cast<const VariableItem*>(item)->out;
    default: return 0;
  }
}

void Def_RemoveRecord(ConstructionRecord* record) {
  DefList<ConstructionRecord>& list = g_model.records;
  if (!record || record == list.end) return;
  if (record->prev)
    record->prev->next = record->next;
  else
    list.head = record->next;
  // A real record has at least the end record behind it, so next is not null. When the newest
  // record goes, this keeps the end record's back link right.
  record->next->prev = record->prev;
  delete record;
}

void Def_RemoveStraightItem(StraightItem* item) {
  Unlink(g_model.straights, item);
}

void Def_RemoveCircleItem(CircleItem* item) {
  Unlink(g_model.circles, item);
}

bool Def_HasMarker(const PointItem* point) {
  return point && !ads_name_nil(point->marker);
}

int Def_ShowPointMarker(PointItem* point, int colour) {
  if (!point || point == g_model.points.end) return kDefError;
  // Without a hook the call succeeds, so the model can work with no drawing attached.
  return g_hooks.showMarker ? g_hooks.showMarker(point, colour) : kDefOk;
}

void Def_ErasePointMarker(PointItem* point) {
  if (!point || point == g_model.points.end) return;
  if (Def_HasMarker(point) && g_hooks.eraseMarker) g_hooks.eraseMarker(point);
  // Cleared whether or not a hook erased the entity, so the item does not keep a stale name.
  ads_name_clear(point->marker);
  point->number = 0;
}

int Def_CollectSameLine(const StraightItem* straight, PieceList& group) {
  DefList<StraightItem>& list = g_model.straights;
  DEF_FOR(StraightItem, s, list) {
    // The pointer test keeps the straight itself in the group even when no line can be formed from
    // its points.
    if (s == straight || SameInfiniteLine(s, straight)) group.push_back({L'S', s, std::wstring()});
  }
  return kDefOk;
}

int Def_CollectSameCircle(const CircleItem* circle, PieceList& group) {
  DefList<CircleItem>& list = g_model.circles;
  DEF_FOR(CircleItem, c, list) {
    if (c == circle || SameCircle(c, circle)) group.push_back({L'C', c, std::wstring()});
  }
  return kDefOk;
}

namespace {

// Steps 1 to 3 of the used marking: -1 on every item the file needs.
void MarkUsedSteps() {
  DefinitionModel& m = g_model;
  // Old marks are cleared first, since a leftover value would count as used in the steps below.
  DEF_FOR(PointItem, p, m.points) p->out = 0;
  DEF_FOR(StraightItem, s, m.straights) s->out = 0;
  DEF_FOR(CircleItem, c, m.circles) c->out = 0;
  DEF_FOR(VariableItem, v, m.variables) v->out = 0;
  // Lets callers pass optional members directly: null and end records are ignored.
  auto use = [](auto* item) {
    if (item && !Def_IsEnd(item)) item->out = -1;
  };
  if (m.base && m.base != m.origin) use(m.base);
  DEF_FOR(LineDrawItem, l, m.lines) {
    // A drawn line needs its end points but does not mark the straight itself as used.
    if (l->straight) {
      use(l->straight->p1);
      use(l->straight->p2);
    }
  }
  DEF_FOR(ArcDrawItem, a, m.arcs) {
    if (!a->circle) continue;
    use(a->circle);
    use(a->circle->start);
    use(a->circle->end);
  }
  DEF_FOR(DimensionDrawItem, d, m.dims) {
    VariableItem* v = d->variable;
    if (v) {
      // The dimension marks what its variable measures, not the variable. Variables named in the
      // offset text are marked below, as their values are needed.
      use(v->p1);
      use(v->p2);
      use(v->s1);
      use(v->s2);
      use(v->circle);
    }
    for (const ArgumentPiece& piece : d->offset)
      if (piece.kind == L'V') use(static_cast<VariableItem*>(piece.item));
  }
  DEF_FOR(TextDrawItem, t, m.textDraws) if (t->source) use(t->source->point);

  // A straight, circle or variable is one numbered group: one used item makes the number used.
  std::map<int, bool> usedS, usedC, usedV;
  DEF_FOR(StraightItem, s, m.straights) if (s->out && s->number) usedS[s->number] = true;
  DEF_FOR(CircleItem, c, m.circles) if (c->out && c->number) usedC[c->number] = true;
  DEF_FOR(VariableItem, v, m.variables) if (v->out && v->number) usedV[v->number] = true;
  std::map<int, bool> usedP;  // by item, keyed on the number the later records refer to
  ConstructionRecord* last = m.records.end ? m.records.end->prev : nullptr;
  // Newest to oldest, because a record is built from items defined before it; one pass is then
  // enough. If used P3 was built from S1, and S1 from P1 and P2, the record of P3 marks S1, and
  // the record of S1 then marks P1 and P2.
  for (ConstructionRecord* r = last; r; r = r->prev) {
    int n = Def_ItemNumber(r->kind, r->item);
    bool used = Def_ItemOut(r->kind, r->item) != 0;
    // The item may be unmarked while another member of its group, or a later record, has marked
    // its number.
    if (!used && n) {
      switch (r->kind) {
        case L'P': used = usedP.count(n) > 0; break;
        case L'S': used = usedS.count(n) > 0; break;
        case L'C': used = usedC.count(n) > 0; break;
        case L'V': used = usedV.count(n) > 0; break;
        default: break;
      }
    }
    if (!used) continue;
    switch (r->kind) {
      case L'P': static_cast<PointItem*>(r->item)->out = -1; break;
      case L'S': static_cast<StraightItem*>(r->item)->out = -1; if (n) usedS[n] = true; break;
      case L'C': static_cast<CircleItem*>(r->item)->out = -1; if (n) usedC[n] = true; break;
      case L'V': static_cast<VariableItem*>(r->item)->out = -1; if (n) usedV[n] = true; break;
      default: break;
    }
    for (const ArgumentPiece& piece : r->pieces) {
      int pn = Def_ItemNumber(piece.kind, piece.item);
      // Literal pieces and undefined items have number 0 and put no demand on earlier records.
      if (!pn) continue;
      switch (piece.kind) {
        case L'P': usedP[pn] = true; break;
        case L'S': usedS[pn] = true; break;
        case L'C': usedC[pn] = true; break;
        case L'V': usedV[pn] = true; break;
        default: break;
      }
    }
  }
  // Points referred to by number: the item of that number.
  DEF_FOR(PointItem, p, m.points) if (p->number && usedP.count(p->number)) p->out = -1;
}

}  // namespace

// Turns the -1 marks into output numbers. An item still at -1 afterwards is used but has no
// number, or no record to take it from.
void Def_MarkUsedItems() {
  DefinitionModel& m = g_model;
  MarkUsedSteps();
  DEF_FOR(ConstructionRecord, r, m.records) {
    int n = Def_ItemNumber(r->kind, r->item);
    if (!n || !Def_ItemOut(r->kind, r->item)) continue;
    switch (r->kind) {
      case L'P': static_cast<PointItem*>(r->item)->out = n; break;
      // The whole group gets the number: if two segments carry number 2 and their record is used,
      // both end with out = 2.
      case L'S': DEF_FOR(StraightItem, s, m.straights) if (s->number == n) s->out = n; break;
      case L'C': DEF_FOR(CircleItem, c, m.circles) if (c->number == n) c->out = n; break;
      case L'V': DEF_FOR(VariableItem, v, m.variables) if (v->number == n) v->out = n; break;
      default: break;
    }
  }
}

// Closes gaps by numbering in record order. Records P1, P4, S3, P5 become P1, P2, S1, P3, with a
// separate count for each kind.
int Def_RenumberItems() {
  DefinitionModel& m = g_model;
  MarkUsedSteps();
  // Points are keyed by item because a used point may not have a number yet and gets one here. The
  // other kinds are keyed by old number, which the members of a group share.
  std::map<const PointItem*, int> points;
  std::map<int, int> straights, circles, variables;
  int np = 0, ns = 0, nc = 0, nv = 0;
  DEF_FOR(ConstructionRecord, r, m.records) {
    int n = Def_ItemNumber(r->kind, r->item);
    bool take = n != 0 || Def_ItemOut(r->kind, r->item) != 0;
    if (!take) continue;
    switch (r->kind) {
      case L'P':
        if (!points.count(static_cast<PointItem*>(r->item))) points[static_cast<PointItem*>(r->item)] = ++np;
        break;
      case L'S': if (n && !straights.count(n)) straights[n] = ++ns; break;
      case L'C': if (n && !circles.count(n)) circles[n] = ++nc; break;
      case L'V': if (n && !variables.count(n)) variables[n] = ++nv; break;
      default: break;
    }
  }
  DEF_FOR(PointItem, p, m.points) {
    auto it = points.find(p);
    // A point without a record that qualifies loses its number.
    p->number = it == points.end() ? 0 : it->second;
  }
  auto renumber = [](auto& list, std::map<int, int>& map) {
    for (auto* item = list.head; item && item != list.end; item = item->next) {
      if (!item->number) continue;
      auto it = map.find(item->number);
      // Looks up the old number just before overwriting it, so old and new numbers do not mix
      // within an item.
      item->number = it == map.end() ? 0 : it->second;
    }
  };
  renumber(m.straights, straights);
  renumber(m.circles, circles);
  renumber(m.variables, variables);
  m.nextPoint = np + 1;
  m.nextStraight = ns + 1;
  m.nextCircle = nc + 1;
  m.nextVariable = nv + 1;
  // The marks made at the start are plain -1, so they are worked out again to carry the new
  // numbers.
  Def_MarkUsedItems();
  return kDefOk;
}

namespace {

// Undoes one record's definition and removes the record.
void CancelRecord(ConstructionRecord* r) {
  DefinitionModel& m = g_model;
  switch (r->kind) {
    case L'P':
      Def_ErasePointMarker(static_cast<PointItem*>(r->item));
      static_cast<PointItem*>(r->item)->number = 0;
      // The counter steps back with the definition but does not drop below 1, the first number.
      if (m.nextPoint > 1) --m.nextPoint;
      break;
    case L'S':
    case L'C': {
      // The group is collected by geometry, so segments or arcs sharing the definition are
      // undefined together.
      PieceList group;
      if (r->kind == L'S')
        Def_CollectSameLine(static_cast<StraightItem*>(r->item), group);
      else
        Def_CollectSameCircle(static_cast<CircleItem*>(r->item), group);
      for (ArgumentPiece& piece : group) {
        if (r->kind == L'S') {
          static_cast<StraightItem*>(piece.item)->number = 0;
          static_cast<StraightItem*>(piece.item)->out = 0;
        } else {
          static_cast<CircleItem*>(piece.item)->number = 0;
          static_cast<CircleItem*>(piece.item)->out = 0;
        }
      }
      // The model is already reset when the hook runs; the hook's part is to bring back the
      // colours in the drawing.
      if (g_hooks.restoreGroup) g_hooks.restoreGroup(group);
      int& counter = r->kind == L'S' ? m.nextStraight : m.nextCircle;
      if (counter > 1) --counter;
      break;
    }
    case L'V': {
      auto* v = static_cast<VariableItem*>(r->item);
      v->number = 0;
      v->out = 0;
      if (m.nextVariable > 1) --m.nextVariable;
      break;
    }
    default: break;
  }
  // Deletes the record, so r must not be used afterwards. The item stays in its list with number
  // 0, which is how DependsOnCancelled recognises it.
  Def_RemoveRecord(r);
}

// A variable can depend on others through the offset text of its dimension, which does not show in
// the record's own pieces.
bool OffsetRefersToUndefined(const VariableItem* v) {
  DefinitionModel& m = g_model;
  DEF_FOR(DimensionDrawItem, d, m.dims) {
    if (d->variable != v) continue;
    for (const ArgumentPiece& piece : d->offset)
      if (piece.kind == L'V' && Def_ItemNumber(L'V', piece.item) == 0) return true;
  }
  return false;
}

// Number 0 on a referenced item is the sign of a cancelled definition. Literal pieces are skipped
// first, since they report 0 too.
bool DependsOnCancelled(const ConstructionRecord* r) {
  for (const ArgumentPiece& piece : r->pieces) {
    if (piece.kind == L'O') continue;
    if (Def_ItemNumber(piece.kind, piece.item) == 0) return true;
    if (piece.kind == L'V' && OffsetRefersToUndefined(static_cast<const VariableItem*>(piece.item))) return true;
  }
  return false;
}

}  // namespace

int Def_CancelDefinition(DefElement element) {
  DefinitionModel& m = g_model;
  ConstructionRecord* r = Def_FindRecordOfItem(element);
  if (!r || r == m.records.end) return kDefError;
  // Taken before CancelRecord deletes r; the loop saves its next record for the same reason.
  ConstructionRecord* later = r->next;
  CancelRecord(r);
  // One forward pass reaches indirect dependents: cancelling S1 sets its number to 0, so P3 built
  // on S1 is cancelled, and S2 built on P3 follows when its turn comes.
  while (later && later != m.records.end) {
    ConstructionRecord* next = later->next;
    // Looked up on each pass, because a cancellation inside the loop can remove point 1 as well.
    // Without a point numbered 1, the remaining later records are cancelled whatever they refer
    // to.
    PointItem* first = Def_FindPointByNumber(1);
    bool noOrigin = !first || first == m.points.end;
    if (noOrigin || DependsOnCancelled(later)) CancelRecord(later);
    later = next;
  }
  return kDefOk;
}
