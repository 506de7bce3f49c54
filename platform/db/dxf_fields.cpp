// The DXF field tables of every class ("formats as data"): one table per subclass, walked by one
// writer and one reader (tvxDxfOut/tvxDxfIn). The DXF files, acdbEntGet/EntMod/EntMake and the
// undo-free copies all go through these tables, so they cannot disagree.
#include <algorithm>
#include <bitset>
#include <cmath>
#include <cwchar>
#include <cwctype>
#include <string_view>
#include <unordered_map>

#include "db/dbdict.h"
#include "db/dbents.h"
#include "db/dxftext.h"
#include "db/hatch_dxf.h"
#include "db/internal.h"
#include "db/region_body.h"

using tvxf::ConstI;
using tvxf::F;
using tvxf::Deg;
using tvxf::I;
using tvxf::Id;
using tvxf::P;
using tvxf::P2;
using tvxf::R;
using tvxf::S;
using tvxf::V;
using It = TvxDxfItem;

namespace {

// A point stored in world coordinates and written in the entity's own system (OCS) of its normal.
const AcGeVector3d& normalOf(const AcGeVector3d& n) {
  return n;
}
// This overload lets Ocs and ocsToWorld accept a normal kept either as a plain vector
// (AcDbBlockReference's m_normal) or inside a TvxExtrusion (the m_ext of circles, arcs and texts).
// The template picks one by the member's type, so a class only names the member that holds its
// normal.
const AcGeVector3d& normalOf(const TvxExtrusion& e) {
  return e.normal();
}
// Builds the field of one point that lives in world coordinates in memory and in the plane of the
// normal in the file. The two directions are not symmetrical: the writer converts at once, while
// the reader stores the raw numbers. A class using this field must therefore also call ocsToWorld
// in its postIn, or its point stays in plane coordinates.
template <class C, class N>
TvxDxfField Ocs(short code, AcGePoint3d C::*m, N C::*normal) {
  return F(
      code,
      [=](const AcDbObject* o, TvxDxfItems& out) {
        const C* c = static_cast<const C*>(o);
        AcGePoint3d p = AcGeMatrix3d::worldToPlane(normalOf(c->*normal)) * (c->*m);
        out.push_back(It::P(code, p.x, p.y, p.z));
      },
      [=](AcDbObject* o, const It& it) {
        // The normal (210) comes after the point in these tables, so it is not known yet when this
        // group is read; converting here would use the old normal. A 2D point is accepted with z
        // 0. Any other kind of value returns false, which makes tvxDxfIn stop with
        // eBadDxfSequence.
        if (it.kind != It::kPoint3 && it.kind != It::kPoint2) return false;
        // Converted to world coordinates by the subclass's postIn.
        static_cast<C*>(o)->*m = AcGePoint3d(it.v[0], it.v[1], it.kind == It::kPoint3 ? it.v[2] : 0.0);
        return true;
      });
}
// The second half of reading an Ocs point, run from postIn once every group has been seen. It
// expects the point still in plane coordinates, as the reader left it, and overwrites it in place,
// so it must run once per value read. With the normal 0,0,1 the two systems coincide; with 0,0,-1
// the DXF axis rule turns X round, and 5,2,0 becomes -5,2,0.
template <class C, class N>
void ocsToWorld(C* c, AcGePoint3d C::*m, N C::*normal) {
  c->*m = AcGeMatrix3d::planeToWorld(normalOf(c->*normal)) * (c->*m);
}
// The thickness (39) and normal (210) of an entity's extrusion, as R and V of plain members.
template <class C>
TvxDxfField Thickness(short code, TvxExtrusion C::*m) {
  return F(
      code, [=](const AcDbObject* o, TvxDxfItems& out) { out.push_back(It::R(code, (static_cast<const C*>(o)->*m).thickness())); },
      [=](AcDbObject* o, const It& it) {
        // The value sits inside the extrusion object and is reached through its setter. A group of
        // another kind leaves the object untouched and is reported as a bad value.
        if (it.kind != It::kReal) return false;
        (static_cast<C*>(o)->*m).setThickness(it.v[0]);
        return true;
      });
}
template <class C>
TvxDxfField Normal(short code, TvxExtrusion C::*m) {
  return F(
      code,
      [=](const AcDbObject* o, TvxDxfItems& out) {
        const AcGeVector3d& p = (static_cast<const C*>(o)->*m).normal();
        // An extrusion never goes out as 0,0,0 (readers take it as broken): unset is +Z.
        if (p.isZeroLength())
          out.push_back(It::P(code, 0, 0, 1));
        else
          out.push_back(It::P(code, p.x, p.y, p.z));
      },
      [=](AcDbObject* o, const It& it) {
        // A 2D normal is completed with z 0. The value goes to setNormal as read; the points that
        // depend on it are converted later, in the postIn of the class.
        if (it.kind != It::kPoint3 && it.kind != It::kPoint2) return false;
        (static_cast<C*>(o)->*m).setNormal(AcGeVector3d(it.v[0], it.v[1], it.kind == It::kPoint3 ? it.v[2] : 0.0));
        return true;
      });
}
// A record of t by name, as getAt finds it. While a file is read the last records found answer
// first: a record found stays the first of its name (records are only added) until it is erased.
static bool findRecord(AcDbDatabase* db, const AcDbSymbolTable* t, const std::wstring& name, AcDbObjectId& id) {
  TvxNameHits* hits = tvxImplOf(db)->nameHits;
  // The remembered names are compared exactly, character by character and per table. A name spelt
  // in another way falls through to getAt, which decides whether it names the same record. The
  // isErased test is needed because a remembered id can outlive its record.
  if (hits)
    for (const auto& h : hits->hits)
      if (h.table == t && h.name == name && !h.id.isErased()) {
        id = h.id;
        return true;
      }
  if (t->getAt(name.c_str(), id) != Acad::eOk) return false;
  // Only records that were found are remembered. A miss is not, so a record that a caller makes
  // right after a failed search is found through getAt the next time.
  if (hits) {
    // The store is a ring: next only counts up, and its remainder by the number of slots picks the
    // entry to overwrite. Once the ring is full the oldest entry goes first.
    auto& h = hits->hits[hits->next++ % std::size(hits->hits)];
    h.table = t;
    h.name = name;
    h.id = id;
  }
  return true;
}

// A reference to a symbol record written by name (layer 8, line type 6, text style 7...).
TvxDxfField NameRef(short code, std::function<AcDbObjectId(const AcDbObject*)> get,
                    std::function<void(AcDbObject*, AcDbObjectId)> set,
                    std::function<AcDbObjectId(AcDbDatabase*)> table, const wchar_t* fallback = nullptr) {
  // The object holds an id and the file holds a name, so writing looks the record up and reading
  // searches the table. get, set and table are copied into both lambdas, because the field
  // outlives this call in a static table.
  return F(
      code,
      [=](const AcDbObject* o, TvxDxfItems& out) {
        // When the id gives no symbol record, the fallback name is written in its place. With no
        // fallback the group is left out altogether.
        auto* r = tvxPeekAs<AcDbSymbolTableRecord>(get(o));
        if (r)
          out.push_back(It::S(code, r->getName()));
        else if (fallback)
          out.push_back(It::S(code, fallback));
      },
      [=](AcDbObject* o, const It& it) {
        if (it.kind != It::kString) return false;
        AcDbDatabase* db = tvxNameDb(o);
        // Without a database the name cannot be resolved. The group still counts as read, so that
        // the rest of the object can be read, and the reference keeps the value it had.
        if (!db) return true;
        auto* t = tvxPeekAs<AcDbSymbolTable>(table(db));
        AcDbObjectId id;
        // The order of the tests matters: findRecord comes first after the table check because it
        // fills id for any kind of table. Only when it fails, while a drawing is loading, with a
        // non-empty name and a text style table, is a record made. An unknown dimension style of a
        // leader is thus not made here.
        if (t && !findRecord(db, t, it.str, id) && !it.str.empty() && tvxImplOf(db)->loading &&
            AcDbTextStyleTable::cast(t)) {
          // A text style the file names but does not define keeps its name: made with the
          // standard font, as layers are made for entities.
          auto* rec = new AcDbTextStyleTableRecord();
          rec->tvxSetNameAsRead(it.str.c_str());
          rec->setFileName(L"txt");
          rec->setBigFontFileName(L"extfont2.shx");
          // bind comes first because it yields the id that both the table entry and the reference
          // need. Adding the record to the table lets the next text with the same name find it
          // rather than make a second one.
          id = tvxImplOf(db)->bind(rec, t->objectId());
          t->tvxAddRaw(id, it.str);
        }
        set(o, id);
        return true;
      });
}

// The style of a text read without its 7: "Standard", as other programs take it (made with the
// standard font where the file has none).
void standardStyleIfNone(AcDbObject* o, AcDbObjectId& style) {
  // Runs from the postIn of texts and multiline texts, when all groups have been read, so a null
  // style here means that no group 7 gave one. It acts only while a drawing is loading; at other
  // times a null style stays null.
  if (!style.isNull()) return;
  AcDbDatabase* db = tvxNameDb(o);
  if (!db || !tvxImplOf(db)->loading) return;
  auto* t = tvxPeekAs<AcDbSymbolTable>(db->textStyleTableId());
  if (!t) return;
  AcDbObjectId id;
  // The search comes before the making, so the first text without a style makes "Standard" and the
  // later ones share it.
  if (!findRecord(db, t, L"Standard", id)) {
    auto* rec = new AcDbTextStyleTableRecord();
    rec->tvxSetNameAsRead(L"Standard");
    rec->setFileName(L"txt");
    rec->setBigFontFileName(L"extfont2.shx");
    id = tvxImplOf(db)->bind(rec, t->objectId());
    t->tvxAddRaw(id, L"Standard");
  }
  style = id;
}
}  // namespace

// Where t ends in the start of a "\\U+XXXX" or "\\M+nXXXX" escape that lacks its last characters:
// the position of its backslash, or npos.
static size_t cutEscapeAt(const std::wstring& t) {
  // The longest escape, "\M+nXXXX", has 8 characters, so a cut one has at most 7 and its backslash
  // must lie in the last 7 characters of the text. An earlier backslash begins something already
  // complete or something that is no escape. For a text of 250 characters the search accepts
  // positions from 243 on.
  size_t from = t.size() > 7 ? t.size() - 7 : 0;
  size_t b = t.find_last_of(L'\\');
  if (b == std::wstring::npos || b < from) return std::wstring::npos;
  size_t n = t.size() - b;
  // A backslash as the very last character can be the start of either escape, so it counts as cut;
  // the next chunk decides.
  if (n == 1) return b;
  wchar_t kind = static_cast<wchar_t>(std::towupper(t[b + 1]));
  if (kind != L'U' && kind != L'M') return std::wstring::npos;
  // Both lengths count from the backslash: "\U+" puts the first hex digit at offset 3 of 7
  // characters, "\M+n" at offset 4 of 8, since a digit from 1 to 5 comes between.
  size_t full = kind == L'U' ? 7 : 8, hexFrom = kind == L'U' ? 3 : 4;
  // Each character present must fit its place, or the text is ordinary and nothing was cut. Offset
  // 2 must be the plus sign; the digit test for 1 to 5 applies only to the M form, because for U
  // the hex digits start right behind the plus.
  for (size_t k = b + 2; k < t.size(); ++k) {
    wchar_t ch = t[k];
    bool ok = k == b + 2 ? ch == L'+'
              : k < b + hexFrom ? ch >= L'1' && ch <= L'5'
                                : std::iswxdigit(ch) != 0;
    if (!ok) return std::wstring::npos;
  }
  // For "ab\U+00" the backslash is at 2 and n is 5, less than 7, so 2 is returned. For "ab\U+00C4"
  // n is 7, the escape is whole and the answer is npos. A whole M escape has been turned away
  // earlier, its backslash being 8 characters from the end.
  return n < full ? b : std::wstring::npos;
}

// A field written only when `when` holds of the object (read as always).
static TvxDxfField When(TvxDxfField f, bool (*when)(const AcDbObject*)) {
  // The old writer is moved into the new lambda before f.out is replaced, so the wrapper calls the
  // original. f.in is not touched: a group that would not be written for this object is still
  // understood when a file has it.
  auto out = std::move(f.out);
  f.out = [out, when](const AcDbObject* o, TvxDxfItems& items) {
    if (when(o)) out(o, items);
  };
  return f;
}

// ---- the walker ----

namespace {
struct Part {
  const TvxDxfSubclass* sub;
};
// Collects the parts in file order. Walking up myParent gives the class itself first, and the
// reversal puts the base classes in front, so AcDbEntity's groups come before those of the
// entity's own class. Both the writer and the reader rely on this order.
std::vector<const TvxDxfSubclass*> partsOfClass(const AcDbObject* o) {
  std::vector<AcRxClass*> chain;
  for (AcRxClass* c = o->isA(); c; c = c->myParent()) chain.push_back(c);
  std::reverse(chain.begin(), chain.end());
  std::vector<const TvxDxfSubclass*> parts;
  for (AcRxClass* c : chain) {
    // A class without a table, such as AcDbSequenceEnd, adds no part, but the parts of its parents
    // remain.
    const TvxDxfSubclass* s = c->dxfFields();
    if (!s) continue;
    // A leafOnly part belongs to objects of exactly this class. The second "AcDbText" part with
    // group 73 is such a part: a plain text has it, while attributes and attribute definitions,
    // which derive from AcDbText, do not and carry their vertical alignment in 74.
    bool leaf = c == o->isA();
    if (!s->leafOnly || leaf) parts.push_back(s);
    for (const auto& m : s->more)
      if (!m.leafOnly || leaf) parts.push_back(&m);
  }
  return parts;
}
bool partHasMarker(const TvxDxfSubclass* s, const std::wstring& m);
// The parts of a class with what the reader asks of each for every group: the codes of its fields
// in their order (a look-up that does not walk the fields themselves) and whether it is the
// common entity part.
struct ClassParts {
  // The vectors of this struct run in parallel: index k means the same part in each of them, and
  // codes[k][f] is the code of parts[k]->fields[f]. They have to be filled together, one entry per
  // part, as classPartsOf does.
  std::vector<const TvxDxfSubclass*> parts;
  std::vector<std::vector<short>> codes;
  std::vector<char> entityPart;
  // Each part's markers (its own and its aliases) with their lengths, told apart from a file's
  // marker by length first.
  std::vector<std::vector<std::wstring_view>> markers;
  // The codes each part's fields read, as a set: a file without markers (R12) offers every group to
  // part after part until one takes it.
  static constexpr int kCodes = 1072;
  std::vector<std::bitset<kCodes>> codeSets;
  // Compares with the fixed marker and the aliases, not with what markerOf would choose for an
  // object. While reading, the flags that decide the marker may not have been seen yet.
  bool hasMarker(size_t k, const std::wstring& m) const {
    for (std::wstring_view v : markers[k])
      if (v.size() == m.size() && v == m) return true;
    return false;
  }
  // Whether part k may take a group of this code (false: readInto would not).
  bool mayTake(size_t k, short code) const {
    // False is certain, true only means that it is worth trying. A part with a customIn is offered
    // every group, since its codes are not listed anywhere, and so is a code outside 0 to 1071,
    // which the set cannot hold.
    return parts[k]->customIn || code < 0 || code >= kCodes || codeSets[k].test(static_cast<size_t>(code));
  }
};
// The parts depend on the class alone: made once per class (every object of a drawing asks).
const ClassParts& classPartsOf(const AcDbObject* o) {
  // One cache per thread, so no lock is needed. An unordered_map does not move its elements when
  // it grows, which keeps the returned reference and lastParts valid while other classes are
  // added.
  thread_local std::unordered_map<const AcRxClass*, ClassParts> cache;
  // Objects come in runs of a class (a drawing's entities, a table's records): the last class's
  // parts without a look-up (the map's entries stay where they are).
  thread_local const AcRxClass* lastClass = nullptr;
  thread_local const ClassParts* lastParts = nullptr;
  const AcRxClass* cls = o->isA();
  // lastClass starts as null and an object's class is not null, so lastParts is set whenever this
  // test succeeds.
  if (cls == lastClass) return *lastParts;
  auto found = cache.find(cls);
  if (found != cache.end()) {
    lastClass = cls;
    lastParts = &found->second;
    return found->second;
  }
  // The first object of a class in this thread pays for the walk over its tables. The object
  // itself is used only for its class; nothing of its state may go into the cached entry, because
  // all objects of the class share it.
  ClassParts cp;
  cp.parts = partsOfClass(o);
  static const std::wstring kEntity = L"AcDbEntity";
  for (const TvxDxfSubclass* s : cp.parts) {
    std::vector<short> codes;
    std::bitset<ClassParts::kCodes> set;
    for (const auto& f : s->fields) {
      // The codes are stored in the order of the fields, duplicates included, because readInto
      // uses the position found here as the index into s->fields.
      codes.push_back(f.code);
      if (f.code >= 0 && f.code < ClassParts::kCodes)
        set.set(static_cast<size_t>(f.code));
      else
        set.set();  // a code out of the set's range: every group is offered to the part
    }
    cp.codes.push_back(std::move(codes));
    cp.codeSets.push_back(set);
    cp.entityPart.push_back(partHasMarker(s, kEntity));
    // The views point at the string literals of the static tables, which live as long as the
    // program, so no text is copied.
    std::vector<std::wstring_view> markers;
    if (s->marker) markers.emplace_back(s->marker);
    for (const wchar_t* a : s->aliases) markers.emplace_back(a);
    cp.markers.push_back(std::move(markers));
  }
  // lastClass is not set on this path; the next object of the class finds the entry in the map and
  // sets it then.
  return cache.emplace(o->isA(), std::move(cp)).first->second;
}
const std::vector<const TvxDxfSubclass*>& partsOf(const AcDbObject* o) {
  return classPartsOf(o).parts;
}
// The group at pos if part s takes it (codes: the part's field codes).
bool readInto(const TvxDxfSubclass* s, const std::vector<short>& codes, AcDbObject* o, const TvxDxfItems& in,
              size_t& pos, bool& ok) {
  // Returns whether the part took the group; ok tells whether its value was good. The two refusals
  // differ: a customIn that returns false says "not mine", and the group goes on to the fields,
  // then to other parts or the kept groups. A field that returns false says "mine, but wrong", and
  // the whole read fails.
  ok = true;
  if (s->customIn) {
    // customIn may consume several groups and moves pos itself. If it claims the group without
    // moving, pos goes on by one here, since otherwise the loop in tvxDxfIn would meet the same
    // group for ever.
    size_t before = pos;
    if (s->customIn(o, in, pos)) {
      if (pos == before) ++pos;
      return true;
    }
  }
  short code = in[pos].code;
  // The first field with the code wins. pos moves on even when the value was refused, and tvxDxfIn
  // steps back to report the group.
  for (size_t f = 0; f < codes.size(); ++f)
    if (codes[f] == code) {
      ok = s->fields[f].in(o, in[pos]);
      ++pos;
      return true;
    }
  return false;
}
}  // namespace

namespace {
// The marker to write for this very object. A table with a markerOf function decides by the
// object's state and may answer null, as for face records, in which case no marker is written for
// the part.
const wchar_t* markerOf(const TvxDxfSubclass* s, const AcDbObject* o) {
  return s->markerOf ? s->markerOf(o) : s->marker;
}
// Tells whether a marker read from a file belongs to this part, by its fixed name or any alias. A
// run kept under an alias therefore returns to the same part whatever marker the object is written
// with.
bool partHasMarker(const TvxDxfSubclass* s, const std::wstring& m) {
  if (s->marker && m == s->marker) return true;
  for (const wchar_t* a : s->aliases)
    if (m == a) return true;
  return false;
}
// The kept groups as runs: [begin, end) of each subclass's groups and its marker ("" for the first).
struct KeptRun {
  std::wstring marker;
  size_t begin, end;
  bool used = false;
};
// Splits the kept list without copying its groups. For 100 "A", 70, 40, 100 "B" the result is A
// with [1, 3) and B with [4, 4): the marker is not inside its run, and a run may be empty. Groups
// ahead of any marker form a run with an empty name, which can only be the first.
std::vector<KeptRun> keptRuns(const TvxDxfItems& kept) {
  std::vector<KeptRun> runs;
  for (size_t k = 0; k < kept.size(); ++k) {
    if (kept[k].code == 100 && kept[k].kind == It::kString) {
      runs.push_back({kept[k].str, k + 1, k + 1});
    } else {
      if (runs.empty()) runs.push_back({L"", k, k});
      runs.back().end = k + 1;
    }
  }
  return runs;
}
}  // namespace

void tvxDxfOutTo(const AcDbObject* o, TvxDxfItems& items, TvxDxfOutSink& sink) {
  // The runs hold positions in this list, so the object's kept groups must not change until the
  // last run has been handed to the sink.
  const TvxDxfItems& kept = o->tvxKeptGroups();
  std::vector<KeptRun> runs;
  if (!kept.empty()) runs = keptRuns(kept);
  // Marks the run before handing it on; whatever is still unmarked after the last part is written
  // at the end.
  auto emitRun = [&](KeptRun& r) {
    r.used = true;
    sink.kept(kept.data() + r.begin, kept.data() + r.end);
  };
  // Only the first part picks up the run without a marker, so such groups follow its fields and do
  // not slip behind a later part's marker.
  bool first = true;
  for (const TvxDxfSubclass* s : partsOf(o)) {
    // For each part the order is marker, fields, customOut, then the groups kept for it.
    // sink.fields is called after both writers have filled items, so the sink gets the part's
    // modelled groups before its kept ones.
    const wchar_t* marker = markerOf(s, o);
    if (marker) sink.tableMarker(marker);
    for (const auto& f : s->fields) f.out(o, items);
    if (s->customOut) s->customOut(o, items);
    sink.fields(items);
    for (auto& r : runs)
      if (!r.used && ((first && r.marker.empty()) || (!r.marker.empty() && partHasMarker(s, r.marker)))) {
        if (s->keepsOwnRun && !r.marker.empty()) {
          r.used = true;  // written by the part's customOut
          break;
        }
        emitRun(r);
        // One named run per part: after it the search ends, so when the file had two runs under
        // "AcDbText", the second waits for the text's second part. The run without a name does not
        // end the search, as the first part may have a named run too.
        if (!r.marker.empty()) break;
      }
    first = false;
  }
  // Subclasses the platform does not model, in the file's order.
  for (auto& r : runs)
    if (!r.used) {
      // The run left its marker out, so it has to be written in front again; without it the groups
      // would be read as belonging to the part before.
      if (!r.marker.empty()) sink.marker(r.marker);
      emitRun(r);
    }
}

void AcDbObject::tvxDxfOut(TvxDxfItems& out) const {
  // The groups gathered in out itself: the fields are made there already.
  struct Into final : TvxDxfOutSink {
    TvxDxfItems& out;
    explicit Into(TvxDxfItems& o) : out(o) {}
    void marker(std::wstring_view m) override { out.push_back(It::S(100, std::wstring(m))); }
    void fields(TvxDxfItems&) override {}
    void kept(const It* b, const It* e) override { out.insert(out.end(), b, e); }
  } into(out);
  // out serves both as the list the fields write to and as the sink's target, so markers, fields
  // and kept groups fall into one list in file order. Groups already in out stay in front.
  tvxDxfOutTo(this, out, into);
}

// Reads one object's groups from pos and leaves pos at the first group that is not its own. Each
// group goes to the current part, then to the parts that may share it, then to the kept groups.
// The object is changed as the groups come, and postIn completes it at the end.
Acad::ErrorStatus AcDbObject::tvxDxfIn(const TvxDxfItems& in, size_t& pos, std::wstring* error) {
  const ClassParts& cp = classPartsOf(this);
  const std::vector<const TvxDxfSubclass*>& parts = cp.parts;
  const TvxDxfSubclass* cur = nullptr;
  size_t curIndex = 0;
  bool opaque = tvxIsOpaqueRecord(this);
  bool foreignPart = false;  // after a marker of a subclass the class does not have
  bool embedded = false;     // after 101: an embedded object, kept as it is
  TvxDxfItems kept;
  // Markers are kept only where groups follow them.
  const It* marker = nullptr;
  // A file without markers (R12, loose writers): groups the class does not model are its own
  // part's, kept under that part's marker so that they are written after the record's name.
  bool markerSeen = false, ownPartKept = false;
  const wchar_t* ownMarker = nullptr;
  // The last marker in the chain wins, that is the one of the most derived part that has one.
  // AcDbMInsertBlock's own part has none, so its unknown groups go under "AcDbBlockReference".
  for (const TvxDxfSubclass* s : parts)
    if (s->marker) ownMarker = s->marker;
  // Puts a group aside for writing back, preceded by its pending marker. For 100 "AcDbCircle", 40,
  // 71, 72 the circle takes the 40; keeping 71 stores the marker and 71, and keeping 72 adds only
  // 72, because the marker was cleared.
  auto keep = [&](const It& it) {
    if (marker) kept.push_back(*marker);
    if (!marker && !markerSeen && !ownPartKept && ownMarker && !opaque)
      kept.push_back(It::S(100, ownMarker)), ownPartKept = true;
    marker = nullptr;
    kept.push_back(it);
  };
  while (pos < in.size()) {
    const It& it = in[pos];
    // These groups end the object's own data: 0 starts the next object, 1001 and -3 its extended
    // data. pos stays on them for the caller.
    if (it.code == 0 || it.code == 1001 || it.code == -3) break;
    if (it.code == 100) {
      // The next part with this marker (TEXT repeats "AcDbText").
      const TvxDxfSubclass* found = nullptr;
      static const std::wstring kNone;
      const std::wstring& m = it.kind == It::kString ? it.str : kNone;
      // The search starts behind the current part, so a repeated marker reaches the next part of
      // that name: with parts AcDbEntity, AcDbText, AcDbText the second "AcDbText" finds index 2.
      // Only when nothing follows does the second loop start again from the front, for files that
      // give their parts in another order.
      for (size_t k = cur ? curIndex + 1 : 0; k < parts.size() && !found; ++k)
        if (cp.hasMarker(k, m)) found = parts[k], curIndex = k;
      for (size_t k = 0; k < parts.size() && !found; ++k)
        if (cp.hasMarker(k, m)) found = parts[k], curIndex = k;
      // An unknown marker sets cur to null, so the groups after it are not taken for more of the
      // previous part.
      cur = found;
      foreignPart = !found;
      embedded = false;
      // Only a pointer into the input list is held; the marker is copied when a group is kept
      // behind it. A marker whose groups are all understood leaves no trace here, since the writer
      // makes its own.
      marker = &it;
      markerSeen = true;
      if (opaque && foreignPart) {
        // A kind kept as its groups keeps every marker of its own: readers need a subclass
        // (AcDbSurface) whose groups are all left at their defaults.
        kept.push_back(it);
        marker = nullptr;
      }
      ++pos;
      continue;
    }
    // The state lasts until the next 100. Inside an embedded object the codes repeat those of the
    // entity, and reading them as fields would overwrite the entity's own values.
    if (it.code == 101) embedded = true;
    if (embedded || (opaque && foreignPart)) {
      keep(it);
      ++pos;
      continue;
    }
    bool ok = true, taken = false;
    size_t before = pos;
    if (cur && cp.mayTake(curIndex, it.code)) taken = readInto(cur, cp.codes[curIndex], this, in, pos, ok);
    // The groups a keepsOwnRun part has taken are kept as read as well, all of them from before to
    // pos, since customIn can take several at once. tvxDxfOutTo does not write that run again but
    // leaves it to the part's customOut.
    if (taken && ok && cur->keepsOwnRun)
      for (size_t k = before; k < pos; ++k) keep(in[k]);
    // Not the current part's: another part takes it only when the file gave no marker of the class
    // here (old files, loose writers), the part repeats this marker (TEXT's two "AcDbText") or it is
    // a common part (no marker, "AcDbEntity"). A group of a known subclass that the subclass does
    // not model is kept there: 71 of "AcDbAttributeDefinition" is not the text's 71.
    for (size_t k = 0; !taken && k < parts.size(); ++k)
      if ((!cur || !parts[k]->marker || cp.entityPart[k] ||
           (cur->marker && std::wcscmp(parts[k]->marker, cur->marker) == 0)) &&
          cp.mayTake(k, it.code))
        taken = readInto(parts[k], cp.codes[k], this, in, pos, ok);
    if (!ok) {
      // readInto has stepped past the refused group, so this returns pos to it for the caller's
      // message. The return comes before the kept groups are set and postIn has run, so the object
      // remains partly read.
      --pos;
      if (error) *error = L"bad value for group " + std::to_wstring(it.code);
      return Acad::eBadDxfSequence;
    }
    if (!taken) keep(in[pos++]);  // a group this class does not model: written back as read
  }
  // A partial list (a setter's groups) leaves what was kept as it was.
  if (!kept.empty()) tvxSetKeptGroups(std::move(kept));
  // Runs from the base class down, after all groups and the kept list are in place. The
  // conversions need the final normal, and the multiline text looks into its kept groups, so
  // neither could be done while reading.
  for (const TvxDxfSubclass* s : parts)
    if (s->postIn) s->postIn(this);
  return Acad::eOk;
}

// ---- tables of the entities ----

struct TvxEntityFields {
  // Group 74 of attribute definitions and attributes: the text's vertical alignment.
  template <class C>
  static TvxDxfField VerticalMode() {
    // In these two classes group 73 is a constant 0 and the vertical alignment moves to 74, while
    // a plain text has it in 73 of its second part. That part is leafOnly, so the two codes cannot
    // meet in one object.
    return F(
        74,
        [](const AcDbObject* o, TvxDxfItems& out) {
          out.push_back(It::I(74, static_cast<const AcDbText*>(o)->verticalMode()));
        },
        [](AcDbObject* o, const It& it) {
          if (it.kind != It::kInt) return false;
          static_cast<C*>(o)->m_vmode = static_cast<int>(it.i);
          return true;
        });
  }
  static TvxDxfSubclass entity() {
    TvxDxfSubclass s;
    s.marker = L"AcDbEntity";
    using E = AcDbEntity;
    // Most of these groups go out only when they differ from the default, and reading does not
    // reset what a file leaves out. The object's state before the read therefore supplies the
    // missing values. Reading accepts the groups in any order.
    s.fields = {
        F(
            67,
            [](const AcDbObject* o, TvxDxfItems& out) {
              // The owner's name first: looking the paper space up for every entity is slow.
              // Entities of every paper-space layout's block ("*Paper_Space0" too) are in paper space.
              auto* owner = tvxPeekAs<AcDbBlockTableRecord>(o->ownerId());
              if (!owner) return;
              // "*Model_Space" and the blocks are told apart by their first two letters.
              const wchar_t* name = owner->getName();
              // The cheap test of two letters turns away most owners before the full comparison.
              // That one covers the 12 characters of "*Paper_Space" without regard to case, so
              // names with a number behind them pass too.
              if (name[0] != L'*' || (name[1] != L'P' && name[1] != L'p') ||
                  wcsncasecmp(name, L"*Paper_Space", 12) != 0)
                return;
              // The name alone is not enough: the block must belong to a layout or be the
              // database's current paper space. Reading ignores 67, because the owner tells the
              // space.
              if (owner->isLayout() || (o->database() && o->ownerId() == o->database()->paperSpaceId()))
                out.push_back(It::I(67, 1));
            },
            [](AcDbObject*, const It&) { return true; }),
        F(
            8,
            [](const AcDbObject* o, TvxDxfItems& out) {
              auto* e = static_cast<const E*>(o);
              auto* r = tvxPeekAs<AcDbSymbolTableRecord>(e->m_layerId);
              // The record's present name comes first, so a renamed layer is written under its new
              // name. The name stored in the entity serves only when no record can be reached, as
              // for an entity outside a database.
              out.push_back(It::S(8, r ? std::wstring(r->getName()) : e->m_layerName));
            },
            [](AcDbObject* o, const It& it) {
              if (it.kind != It::kString) return false;
              auto* e = static_cast<E*>(o);
              e->m_layerName = it.str;
              // The old id is cleared before the search, so that it cannot stay beside a new name.
              // Without a database the entity holds the name alone, and the writer uses that.
              e->m_layerId.setNull();
              if (AcDbDatabase* db = o->database()) {
                auto* t = tvxPeekAs<AcDbSymbolTable>(db->layerTableId());
                AcDbObjectId id;
                if (t && findRecord(db, t, it.str, id))
                  e->m_layerId = id;
                else if (t) {
                  // A layer the file does not define: made, as the host does on load.
                  auto* rec = new AcDbLayerTableRecord();
                  rec->tvxSetNameAsRead(it.str.c_str());
                  rec->setLinetypeObjectId(db->continuousLinetype());
                  // The new layer goes into the table at once, so the next entity on it finds the
                  // record. Unlike the text styles made in NameRef, a missing layer is made
                  // whether or not a drawing is loading.
                  AcDbObjectId nid = tvxImplOf(db)->bind(rec, t->objectId());
                  t->tvxAddRaw(nid, it.str);
                  e->m_layerId = nid;
                }
              }
              return true;
            }),
        F(
            6,
            [](const AcDbObject* o, TvxDxfItems& out) {
              auto* e = static_cast<const E*>(o);
              auto* r = tvxPeekAs<AcDbSymbolTableRecord>(e->m_linetypeId);
              // Nearly every entity's is "ByLayer" as written: told without a copy of the name.
              std::wstring_view n = r ? std::wstring_view(r->getName()) : std::wstring_view(e->m_linetypeName.str());
              // The exact comparison settles the common case before a string is built;
              // tvxNameEqual then judges the other spellings.
              if (n == L"ByLayer") return;
              std::wstring name(n);
              if (!tvxNameEqual(name, L"ByLayer")) out.push_back(It::S(6, std::move(name)));
            },
            [](AcDbObject* o, const It& it) {
              if (it.kind != It::kString) return false;
              auto* e = static_cast<E*>(o);
              e->m_linetypeName = it.str;
              e->m_linetypeId.setNull();
              if (AcDbDatabase* db = o->database()) {
                auto* t = tvxPeekAs<AcDbSymbolTable>(db->linetypeTableId());
                AcDbObjectId id;
                // A linetype the table does not have is not made, unlike a layer. The id stays
                // null and the name read is kept, so the same name is written again.
                if (t && findRecord(db, t, it.str, id)) e->m_linetypeId = id;
              }
              return true;
            }),
        F(
            62,
            [](const AcDbObject* o, TvxDxfItems& out) {
              auto* e = static_cast<const E*>(o);
              if (e->m_color.colorIndex() != 256) out.push_back(It::I(62, e->m_color.colorIndex()));
            },
            [](AcDbObject* o, const It& it) {
              if (it.kind != It::kInt) return false;
              auto* e = static_cast<E*>(o);
              // A true colour wins over the index whichever comes first: if 420 was read already,
              // 62 is ignored here, and a later 420 replaces the index. The sign is dropped and
              // the value held to 256, so -3 gives 3 and 300 gives 256, ByLayer.
              if (!e->m_color.isByColor())
                e->m_color.setColorIndex(
                    static_cast<Adesk::UInt16>(std::abs(it.i) > 256 ? 256 : std::abs(it.i)));
              return true;
            }),
        F(
            420,
            [](const AcDbObject* o, TvxDxfItems& out) {
              auto* e = static_cast<const E*>(o);
              if (e->m_color.isByColor()) out.push_back(It::I(420, e->m_color.color()));
            },
            [](AcDbObject* o, const It& it) {
              if (it.kind != It::kInt) return false;
              auto* e = static_cast<E*>(o);
              // The three parts are packed with red on top: 16744448 is 0xFF8000 and gives 255,
              // 128, 0.
              e->m_color.setRGB((it.i >> 16) & 0xFF, (it.i >> 8) & 0xFF, it.i & 0xFF);
              return true;
            }),
        F(
            370,
            [](const AcDbObject* o, TvxDxfItems& out) {
              auto* e = static_cast<const E*>(o);
              if (e->m_lineWeight != AcDb::kLnWtByLayer) out.push_back(It::I(370, e->m_lineWeight));
            },
            [](AcDbObject* o, const It& it) {
              if (it.kind != It::kInt) return false;
              static_cast<E*>(o)->m_lineWeight = static_cast<AcDb::LineWeight>(it.i);
              return true;
            }),
        F(
            48,
            [](const AcDbObject* o, TvxDxfItems& out) {
              auto* e = static_cast<const E*>(o);
              if (e->tvxLtscaleRaw() != 1.0) out.push_back(It::R(48, e->tvxLtscaleRaw()));
            },
            [](AcDbObject* o, const It& it) {
              if (it.kind != It::kReal) return false;
              static_cast<E*>(o)->tvxSetLtscaleRaw(it.v[0]);
              return true;
            }),
        F(
            60,
            [](const AcDbObject* o, TvxDxfItems& out) {
              if (static_cast<const E*>(o)->m_visibility == AcDb::kInvisible) out.push_back(It::I(60, 1));
            },
            [](AcDbObject* o, const It& it) {
              if (it.kind != It::kInt) return false;
              // Any value but 0 hides the entity, while the writer only knows 1 and leaves the
              // group out for a visible one.
              static_cast<E*>(o)->m_visibility = it.i ? AcDb::kInvisible : AcDb::kVisible;
              return true;
            }),
        F(
            440,
            [](const AcDbObject* o, TvxDxfItems& out) {
              auto* e = static_cast<const E*>(o);
              if (!e->m_transparency.isByLayer()) out.push_back(It::I(440, e->m_transparency.serializeOut()));
            },
            [](AcDbObject* o, const It& it) {
              if (it.kind != It::kInt) return false;
              static_cast<E*>(o)->m_transparency.serializeIn(static_cast<Adesk::Int32>(it.i));
              return true;
            }),
    };
    return s;
  }

  static TvxDxfSubclass point() {
    TvxDxfSubclass s;
    s.marker = L"AcDbPoint";
    using C = AcDbPoint;
    // The position of a point is in world coordinates in the file as well, so it is a plain P and
    // the table needs no postIn. Only the entities that DXF places in the plane of their normal
    // use Ocs.
    s.fields = {P(10, &C::m_position), R(39, &C::m_thickness), V(210, &C::m_normal),
                Deg(50, &C::m_ecsRotation)};
    return s;
  }
  static TvxDxfSubclass line() {
    TvxDxfSubclass s;
    s.marker = L"AcDbLine";
    using C = AcDbLine;
    s.fields = {Thickness(39, &C::m_ext), P(10, &C::m_start), P(11, &C::m_end), Normal(210, &C::m_ext)};
    return s;
  }
  static TvxDxfSubclass circle() {
    TvxDxfSubclass s;
    s.marker = L"AcDbCircle";
    using C = AcDbCircle;
    s.fields = {Thickness(39, &C::m_ext), Ocs(10, &C::m_center, &C::m_ext), R(40, &C::m_radius),
                Normal(210, &C::m_ext)};
    // Without this step a circle with a normal other than +Z would be placed by its plane
    // coordinates. The radius needs no conversion.
    s.postIn = [](AcDbObject* o) { ocsToWorld(static_cast<C*>(o), &C::m_center, &C::m_ext); };
    return s;
  }
  static TvxDxfSubclass arc() {
    TvxDxfSubclass s;
    // AcDbArc is registered under AcDbCurve and not under AcDbCircle, so it does not inherit the
    // circle's part and has to bring it itself. The angles follow as a second part under their own
    // marker, which gives the two markers a DXF arc has.
    s.marker = L"AcDbCircle";
    using C = AcDbArc;
    s.fields = {Thickness(39, &C::m_ext), Ocs(10, &C::m_center, &C::m_ext), R(40, &C::m_radius),
                Normal(210, &C::m_ext)};
    s.postIn = [](AcDbObject* o) { ocsToWorld(static_cast<C*>(o), &C::m_center, &C::m_ext); };
    TvxDxfSubclass a;
    a.marker = L"AcDbArc";
    a.fields = {Deg(50, &C::m_start), Deg(51, &C::m_end)};
    s.more.push_back(a);
    return s;
  }
  static TvxDxfSubclass ellipse() {
    TvxDxfSubclass s;
    s.marker = L"AcDbEllipse";
    using C = AcDbEllipse;
    s.fields = {P(10, &C::m_center), V(11, &C::m_major),      V(210, &C::m_normal),
                R(40, &C::m_ratio),  R(41, &C::m_startParam), R(42, &C::m_endParam)};
    return s;
  }
  static TvxDxfSubclass xline() {
    TvxDxfSubclass s;
    s.marker = L"AcDbXline";
    s.fields = {P(10, &AcDbXline::m_base), V(11, &AcDbXline::m_dir)};
    return s;
  }
  static TvxDxfSubclass ray() {
    TvxDxfSubclass s;
    s.marker = L"AcDbRay";
    s.fields = {P(10, &AcDbRay::m_base), V(11, &AcDbRay::m_dir)};
    return s;
  }
  static TvxDxfSubclass solid() {
    TvxDxfSubclass s;
    s.marker = L"AcDbTrace";
    using C = AcDbSolid;
    // The four corners are the codes 10 to 13, one field each. k is captured by value, so each
    // pair of lambdas keeps its own corner: code 12 reads and writes m_pts[2].
    for (short k = 0; k < 4; ++k)
      s.fields.push_back(F(
          static_cast<short>(10 + k),
          [k](const AcDbObject* o, TvxDxfItems& out) {
            auto* c = static_cast<const C*>(o);
            AcGePoint3d p = AcGeMatrix3d::worldToPlane(c->m_normal) * c->m_pts[k];
            out.push_back(It::P(static_cast<short>(10 + k), p.x, p.y, p.z));
          },
          [k](AcDbObject* o, const It& it) {
            if (it.kind != It::kPoint3 && it.kind != It::kPoint2) return false;
            static_cast<C*>(o)->m_pts[k] =
                AcGePoint3d(it.v[0], it.v[1], it.kind == It::kPoint3 ? it.v[2] : 0);
            return true;
          }));
    s.fields.push_back(R(39, &C::m_thickness));
    s.fields.push_back(V(210, &C::m_normal));
    s.postIn = [](AcDbObject* o) {
      auto* c = static_cast<C*>(o);
      // All corners wait for the normal and are converted together here, just as ocsToWorld does
      // for a single point.
      for (auto& p : c->m_pts) p = AcGeMatrix3d::planeToWorld(c->m_normal) * p;
    };
    return s;
  }

  static TvxDxfSubclass spline() {
    TvxDxfSubclass s;
    s.marker = L"AcDbSpline";
    using C = AcDbSpline;
    s.fields = {V(210, &C::m_normal), I(70, &C::m_flags), I(71, &C::m_degree)};
    s.customOut = [](const AcDbObject* o, TvxDxfItems& out) {
      auto* c = static_cast<const C*>(o);
      // The counts are taken from the lists when writing, so they cannot disagree with the groups
      // that follow. The tolerance of the fit points goes out only if there are any, and a tangent
      // only if it is not zero.
      out.push_back(It::I(72, static_cast<std::int64_t>(c->m_knots.size())));
      out.push_back(It::I(73, static_cast<std::int64_t>(c->m_ctrl.size())));
      out.push_back(It::I(74, static_cast<std::int64_t>(c->m_fitPoints.size())));
      out.push_back(It::R(42, c->m_knotTol));
      out.push_back(It::R(43, c->m_ctrlTol));
      if (!c->m_fitPoints.empty()) out.push_back(It::R(44, c->m_fitTol));
      if (!c->m_startTangent.isZeroLength())
        out.push_back(It::P(12, c->m_startTangent.x, c->m_startTangent.y, c->m_startTangent.z));
      if (!c->m_endTangent.isZeroLength())
        out.push_back(It::P(13, c->m_endTangent.x, c->m_endTangent.y, c->m_endTangent.z));
      for (double k : c->m_knots) out.push_back(It::R(40, k));
      for (double w : c->m_weights) out.push_back(It::R(41, w));
      for (const auto& p : c->m_ctrl) out.push_back(It::P(10, p.x, p.y, p.z));
      for (const auto& p : c->m_fitPoints) out.push_back(It::P(11, p.x, p.y, p.z));
    };
    // Each group adds one entry to its list, so only the order within a list matters, not how
    // knots, weights and points are mixed. A known code with a wrong kind of value is passed over
    // without an error; the fields 210, 70 and 71 fall to the default and are read from the table.
    s.customIn = [](AcDbObject* o, const TvxDxfItems& in, size_t& pos) {
      auto* c = static_cast<C*>(o);
      const It& it = in[pos];
      auto pt = [&]() { return AcGePoint3d(it.v[0], it.v[1], it.kind == It::kPoint3 ? it.v[2] : 0); };
      bool isPt = it.kind == It::kPoint3 || it.kind == It::kPoint2;
      switch (it.code) {
        case 72:
        case 73:
        case 74:
          break;  // counts follow from the lists
        case 42:
          if (it.kind == It::kReal) c->m_knotTol = it.v[0];
          break;
        case 43:
          if (it.kind == It::kReal) c->m_ctrlTol = it.v[0];
          break;
        case 44:
          if (it.kind == It::kReal) c->m_fitTol = it.v[0];
          break;
        case 12:
          if (isPt) c->m_startTangent = pt().asVector();
          break;
        case 13:
          if (isPt) c->m_endTangent = pt().asVector();
          break;
        case 40:
          if (it.kind == It::kReal) c->m_knots.push_back(it.v[0]);
          break;
        case 41:
          if (it.kind == It::kReal) c->m_weights.push_back(it.v[0]);
          break;
        case 10:
          if (isPt) c->m_ctrl.push_back(pt());
          break;
        case 11:
          if (isPt) c->m_fitPoints.push_back(pt());
          break;
        default:
          return false;
      }
      ++pos;
      return true;
    };
    s.postIn = [](AcDbObject* o) {
      auto* c = static_cast<C*>(o);
      // A spline given only by fit points gets its curve computed, which is asked for from two
      // points up. If the file has control points, they stand and the fit points are left as data.
      if (c->m_ctrl.empty() && c->m_fitPoints.size() >= 2) c->computeFromFit();
      // Bit 4 of group 70 marks a rational spline. Without it weights have no meaning, and
      // clearing them keeps the writer from giving 41 groups.
      if (!(c->m_flags & 4)) c->m_weights.clear();
    };
    return s;
  }

  // True when each vertex has exactly the polyline's own width at both ends; an empty polyline
  // counts as constant. The field 43 and customOut both ask here, so a file has either one 43 or a
  // 40 and 41 for every vertex, and not both.
  static bool lwConstantWidth(const AcDbPolyline* c) {
    for (const auto& v : c->m_verts)
      if (v.startWidth != c->m_constWidth || v.endWidth != c->m_constWidth) return false;
    return true;
  }
  static TvxDxfSubclass lwpolyline() {
    TvxDxfSubclass s;
    s.marker = L"AcDbPolyline";
    using C = AcDbPolyline;
    s.fields = {
        F(
            90,
            [](const AcDbObject* o, TvxDxfItems& out) {
              out.push_back(It::I(90, static_cast<std::int64_t>(static_cast<const C*>(o)->m_verts.size())));
            },
            [](AcDbObject* o, const It& it) {
              if (it.kind != It::kInt) return false;
              // The count given ahead sizes the vertex list once (a list grown vertex by vertex
              // holds up to twice what it needs); a count beyond reason is only a hint ignored.
              if (it.i > 0 && it.i <= (1 << 20)) static_cast<C*>(o)->m_verts.reserve(static_cast<size_t>(it.i));
              return true;
            }),
        F(
            70,
            [](const AcDbObject* o, TvxDxfItems& out) {
              auto* c = static_cast<const C*>(o);
              // Closed is bit 1 and the linetype generation bit 128, so a polyline with both
              // writes 129. Other bits of a file's value are not held.
              out.push_back(It::I(70, (c->m_closed ? 1 : 0) | (c->m_plinegen ? 128 : 0)));
            },
            [](AcDbObject* o, const It& it) {
              if (it.kind != It::kInt) return false;
              auto* c = static_cast<C*>(o);
              c->m_closed = (it.i & 1) != 0;
              c->m_plinegen = (it.i & 128) != 0;
              return true;
            }),
        // 43 only for a constant width: readers that honour it would draw over per-vertex widths.
        F(
            43,
            [](const AcDbObject* o, TvxDxfItems& out) {
              auto* c = static_cast<const C*>(o);
              if (lwConstantWidth(c)) out.push_back(It::R(43, c->m_constWidth));
            },
            [](AcDbObject* o, const It& it) {
              if (it.kind != It::kReal) return false;
              static_cast<C*>(o)->m_constWidth = it.v[0];
              return true;
            }),
        R(38, &C::m_elevation), R(39, &C::m_thickness)};
    s.customOut = [](const AcDbObject* o, TvxDxfItems& out) {
      auto* c = static_cast<const C*>(o);
      bool constant = lwConstantWidth(c);
      for (const auto& v : c->m_verts) {
        // The vertices are 2D points in the polyline's plane, with the height in 38. They are
        // stored that way in memory too, so neither writing nor reading converts them.
        out.push_back(It::P2(10, v.pt.x, v.pt.y));
        if (!constant) {
          out.push_back(It::R(40, v.startWidth));
          out.push_back(It::R(41, v.endWidth));
        }
        if (v.bulge != 0) out.push_back(It::R(42, v.bulge));
      }
      out.push_back(It::P(210, c->m_normal.x, c->m_normal.y, c->m_normal.z));
    };
    s.customIn = [](AcDbObject* o, const TvxDxfItems& in, size_t& pos) {
      auto* c = static_cast<C*>(o);
      const It& it = in[pos];
      if (it.code == 10) {
        if (it.kind != It::kPoint2 && it.kind != It::kPoint3) return false;
        C::Vertex v;
        v.pt.set(it.v[0], it.v[1]);
        // A vertex starts with the constant width read so far, and its own 40 and 41 may then
        // replace it. That is why 43 must come ahead of the vertices, as the fields do when
        // written before customOut.
        v.startWidth = v.endWidth = c->m_constWidth;
        c->m_verts.push_back(v);
      } else if ((it.code == 40 || it.code == 41 || it.code == 42) && it.kind == It::kReal &&
                 !c->m_verts.empty()) {
        // Widths and bulge belong to the vertex opened by the last 10. Before the first vertex
        // there is nothing to attach them to, so customIn refuses them.
        auto& v = c->m_verts.back();
        (it.code == 40 ? v.startWidth : it.code == 41 ? v.endWidth : v.bulge) = it.v[0];
      } else if (it.code == 210 && (it.kind == It::kPoint3 || it.kind == It::kPoint2)) {
        c->m_normal = AcGeVector3d(it.v[0], it.v[1], it.kind == It::kPoint3 ? it.v[2] : 0).normal();
      } else {
        return false;
      }
      ++pos;
      return true;
    };
    return s;
  }

  static TvxDxfSubclass polyline2d() {
    TvxDxfSubclass s;
    s.marker = L"AcDb2dPolyline";
    using C = AcDb2dPolyline;
    // The polyline itself holds no points, since its vertices are entities of their own; group 10
    // carries only the elevation, in z. A 2D point has no z and leaves the elevation as it was.
    s.fields = {ConstI(66, 1),
                F(
                    10,
                    [](const AcDbObject* o, TvxDxfItems& out) {
                      out.push_back(It::P(10, 0, 0, static_cast<const C*>(o)->m_elevation));
                    },
                    [](AcDbObject* o, const It& it) {
                      if (it.kind != It::kPoint3 && it.kind != It::kPoint2) return false;
                      if (it.kind == It::kPoint3) static_cast<C*>(o)->m_elevation = it.v[2];
                      return true;
                    }),
                // Meshes leave out what they do not use, as other writers do.
                When(R(39, &C::m_thickness), [](const AcDbObject* o) { return !isMesh(o) || self(o)->m_thickness != 0; }),
                I(70, &C::m_pflags),
                When(R(40, &C::m_defStart), [](const AcDbObject* o) { return !isMesh(o) || self(o)->m_defStart != 0; }),
                When(R(41, &C::m_defEnd), [](const AcDbObject* o) { return !isMesh(o) || self(o)->m_defEnd != 0; }),
                When(I(75, &C::m_surfType), [](const AcDbObject* o) { return !isMesh(o) || self(o)->m_surfType != 0; }),
                When(V(210, &C::m_normal),
                     [](const AcDbObject* o) { return !isMesh(o) || self(o)->m_normal != AcGeVector3d::kZAxis; })};
    // Meshes are written under their own marker, which files also use to tell them; their counts
    // (71, 72) and densities (73, 74) are kept groups of that part, written after its fields.
    s.aliases = {L"AcDbPolyFaceMesh", L"AcDbPolygonMesh"};
    // The flags decide the marker at the time of writing, with 64 tested before 16. A value of 17,
    // a closed polygon mesh, has bit 16 and gives "AcDbPolygonMesh"; 1 gives "AcDb2dPolyline".
    s.markerOf = [](const AcDbObject* o) {
      int f = static_cast<const C*>(o)->m_pflags;
      return (f & 64) ? L"AcDbPolyFaceMesh" : (f & 16) ? L"AcDbPolygonMesh" : L"AcDb2dPolyline";
    };
    return s;
  }
  static const AcDb2dPolyline* self(const AcDbObject* o) {
    return static_cast<const AcDb2dPolyline*>(o);
  }
  static bool isMesh(const AcDbObject* o) {
    return (static_cast<const AcDb2dPolyline*>(o)->m_pflags & (16 | 64)) != 0;
  }
  // Vertices of meshes: mesh vertices (64), polyface vertices (64 and 128) and face records (128).
  static bool isMeshVertex(const AcDbObject* o) {
    return (static_cast<const AcDb2dVertex*>(o)->m_vflags & (64 | 128)) != 0;
  }
  static bool isPlainVertex(const AcDbObject* o) {
    return !isMeshVertex(o);
  }
  static bool isFace(const AcDbObject* o) {
    // Both bits have to be looked at: 128 alone is a face record, while 192, which is 64 and 128
    // together, is a vertex of a polyface mesh and gives false.
    return (static_cast<const AcDb2dVertex*>(o)->m_vflags & (64 | 128)) == 128;
  }
  static TvxDxfSubclass polyline3d() {
    TvxDxfSubclass s;
    s.marker = L"AcDb3dPolyline";
    using C = AcDb3dPolyline;
    s.fields = {ConstI(66, 1),
                F(
                    10, [](const AcDbObject*, TvxDxfItems& out) { out.push_back(It::P(10, 0, 0, 0)); },
                    [](AcDbObject*, const It&) { return true; }),
                F(
                    70,
                    [](const AcDbObject* o, TvxDxfItems& out) {
                      // Bit 8 marks a 3D polyline and is set on the way out and on the way in,
                      // whatever the source says. A closed one with flags 1 is written as 9, and a
                      // file's 1 becomes 9 in memory.
                      out.push_back(It::I(70, static_cast<const C*>(o)->m_pflags | 8));
                    },
                    [](AcDbObject* o, const It& it) {
                      if (it.kind != It::kInt) return false;
                      static_cast<C*>(o)->m_pflags = static_cast<int>(it.i) | 8;
                      return true;
                    })};
    return s;
  }
  static TvxDxfSubclass vertex() {
    TvxDxfSubclass s;
    s.marker = L"AcDbVertex";
    // Face records of polyface meshes have their own marker only.
    s.markerOf = [](const AcDbObject* o) -> const wchar_t* {
      // The cast gives null for a vertex of a 3D polyline, which then takes the ordinary marker.
      // Null as a marker means that none is written, but the part still recognises "AcDbVertex"
      // when reading, as s.marker stays set.
      auto* v = AcDb2dVertex::cast(o);
      return v && isFace(v) ? nullptr : L"AcDbVertex";
    };
    return s;
  }
  static TvxDxfSubclass vertex2d() {
    TvxDxfSubclass s;
    s.marker = L"AcDb2dVertex";
    using C = AcDb2dVertex;
    s.fields = {P(10, &C::m_position),
                When(R(40, &C::m_startWidth), isPlainVertex),
                When(R(41, &C::m_endWidth), isPlainVertex),
                When(R(42, &C::m_bulge), isPlainVertex),
                I(70, &C::m_vflags),
                When(Deg(50, &C::m_tangent), isPlainVertex)};
    // Mesh vertices and face records under their own markers; a face's vertex numbers (71 to 74)
    // are kept groups.
    s.aliases = {L"AcDbPolyFaceMeshVertex", L"AcDbPolygonMeshVertex", L"AcDbFaceRecord"};
    // Tested from bit 128 down: 192 gives "AcDbPolyFaceMeshVertex", 128 "AcDbFaceRecord", 64
    // "AcDbPolygonMeshVertex", and neither bit the plain vertex. The aliases must list the same
    // names, or the groups kept from such a vertex would not be matched to this part.
    s.markerOf = [](const AcDbObject* o) {
      int f = static_cast<const C*>(o)->m_vflags;
      return (f & 128) ? ((f & 64) ? L"AcDbPolyFaceMeshVertex" : L"AcDbFaceRecord")
             : (f & 64) ? L"AcDbPolygonMeshVertex"
                        : L"AcDb2dVertex";
    };
    return s;
  }
  static TvxDxfSubclass vertex3d() {
    TvxDxfSubclass s;
    s.marker = L"AcDb3dPolylineVertex";
    using C = AcDb3dPolylineVertex;
    // A vertex of a 3D polyline is written with 32 in group 70; when read, only the kind of the
    // value is checked and the number is dropped.
    s.fields = {P(10, &C::m_position),
                F(
                    70, [](const AcDbObject*, TvxDxfItems& out) { out.push_back(It::I(70, 32)); },
                    [](AcDbObject*, const It& it) { return it.kind == It::kInt; })};
    return s;
  }

  static TvxDxfField styleRef(short code, AcDbObjectId AcDbText::*m) {
    return NameRef(
        code, [m](const AcDbObject* o) { return static_cast<const AcDbText*>(o)->*m; },
        [m](AcDbObject* o, AcDbObjectId id) { static_cast<AcDbText*>(o)->*m = id; },
        [](AcDbDatabase* db) { return db->textStyleTableId(); }, L"Standard");
  }
  static TvxDxfSubclass text() {
    TvxDxfSubclass s;
    s.marker = L"AcDbText";
    using C = AcDbText;
    s.fields = {Thickness(39, &C::m_ext),
                Ocs(10, &C::m_position, &C::m_ext),
                R(40, &C::m_height),
                S(1, &C::m_text),
                Deg(50, &C::m_rotation),
                R(41, &C::m_widthFactor),
                Deg(51, &C::m_oblique),
                styleRef(7, &C::m_style),
                I(71, &C::m_generation),
                I(72, &C::m_hmode),
                F(
                    11,
                    [](const AcDbObject* o, TvxDxfItems& out) {
                      auto* c = static_cast<const C*>(o);
                      // A text aligned left on its baseline is placed by 10 alone, so 11 is left
                      // out. The reader copies the position into the alignment point in that case.
                      if (c->m_hmode == 0 && c->m_vmode == 0) return;
                      AcGePoint3d p = AcGeMatrix3d::worldToPlane(c->m_ext.normal()) * c->m_alignment;
                      out.push_back(It::P(11, p.x, p.y, p.z));
                    },
                    [](AcDbObject* o, const It& it) {
                      if (it.kind != It::kPoint3 && it.kind != It::kPoint2) return false;
                      static_cast<C*>(o)->m_alignment =
                          AcGePoint3d(it.v[0], it.v[1], it.kind == It::kPoint3 ? it.v[2] : 0);
                      // The flag records that the file gave an 11, since the point's value cannot
                      // tell: 0,0,0 is a valid alignment point. postIn uses the flag and clears it
                      // for the next read.
                      static_cast<C*>(o)->m_flags11 = true;
                      return true;
                    }),
                Normal(210, &C::m_ext)};
    s.postIn = [](AcDbObject* o) {
      auto* c = static_cast<C*>(o);
      // The position is converted first, because a text without an 11 takes it over as its
      // alignment point and must get the world coordinates. An 11 from the file is still in plane
      // coordinates and is converted on its own.
      ocsToWorld(c, &C::m_position, &C::m_ext);
      if (c->m_flags11)
        ocsToWorld(c, &C::m_alignment, &C::m_ext);
      else
        c->m_alignment = c->m_position;
      c->m_flags11 = false;
      standardStyleIfNone(c, c->m_style);
    };
    TvxDxfSubclass second;
    second.marker = L"AcDbText";
    // A TEXT has the marker "AcDbText" twice, with only the vertical alignment behind the second.
    // Kept off the derived classes, it does not get in the way of their own 73.
    second.leafOnly = true;
    second.fields = {I(73, &C::m_vmode)};
    s.more.push_back(second);
    return s;
  }
  static TvxDxfSubclass attdef() {
    TvxDxfSubclass s;
    s.marker = L"AcDbAttributeDefinition";
    using C = AcDbAttributeDefinition;
    s.fields = {S(3, &C::m_prompt),
                S(2, &C::m_tag),
                I(70, &C::m_aflags),
                ConstI(73, 0),
                VerticalMode<C>(),
                I(280, &C::m_lockPosition)};
    return s;
  }
  static TvxDxfSubclass attrib() {
    TvxDxfSubclass s;
    s.marker = L"AcDbAttribute";
    using C = AcDbAttribute;
    s.fields = {S(2, &C::m_tag), I(70, &C::m_aflags),
                ConstI(73, 0),
                VerticalMode<C>(),
                I(280, &C::m_lockPosition)};
    return s;
  }
  static TvxDxfSubclass mtext() {
    TvxDxfSubclass s;
    s.marker = L"AcDbMText";
    using C = AcDbMText;
    s.fields = {P(10, &C::m_location),
                R(40, &C::m_height),
                R(41, &C::m_width),
                I(71, &C::m_attachment),
                I(72, &C::m_flow),
                NameRef(
                    7, [](const AcDbObject* o) { return static_cast<const C*>(o)->m_style; },
                    [](AcDbObject* o, AcDbObjectId id) { static_cast<C*>(o)->m_style = id; },
                    [](AcDbDatabase* db) { return db->textStyleTableId(); }, L"Standard"),
                V(210, &C::m_normal),
                V(11, &C::m_direction),
                I(73, &C::m_lineSpacingStyle),
                R(44, &C::m_lineSpacing)};
    // Contents longer than 250 characters go in 3 groups of 250, the rest in 1.
    s.customOut = [](const AcDbObject* o, TvxDxfItems& out) {
      // A text of 600 characters gives 3 with 250, 3 with 250 and 1 with 100; one of exactly 250
      // goes into a single 1, and an empty one into an empty 1. The closing 1 is written in each
      // case, and the reader needs it to see the end.
      const std::wstring& t = static_cast<const C*>(o)->m_contents;
      size_t i = 0;
      while (t.size() - i > 250) {
        out.push_back(It::S(3, t.substr(i, 250)));
        i += 250;
      }
      out.push_back(It::S(1, t.substr(i)));
    };
    s.customIn = [](AcDbObject* o, const TvxDxfItems& in, size_t& pos) {
      auto* c = static_cast<C*>(o);
      const It& it = in[pos];
      if ((it.code != 1 && it.code != 3) || it.kind != It::kString) return false;
      // m_readingChunks is true only behind a 3. A group then continues the contents, otherwise it
      // replaces them, so a new text does not pile up on the old one: 3 "abc" and 1 "d" give
      // "abcd".
      if (c->m_readingChunks) {
        // An escape the chunk boundary cut stayed undecoded in the chunk before: decoded now.
        size_t cut = std::wstring::npos;
        AcDbDatabase* db = tvxNameDb(o);
        // The end of the old contents has to be examined before the next chunk is added, since
        // afterwards the place of the cut cannot be told.
        if (db && tvxImplOf(db)->loadingDecodesEscapes) cut = cutEscapeAt(c->m_contents);
        c->m_contents += it.str;
        if (cut != std::wstring::npos) {
          // Eight characters hold the longest escape. With contents ending in "\U+00" and a next
          // chunk "C4x", the piece is "\U+00C4x" and decodes to the letter and the x. Its length
          // is noted first, because decoding shortens it and the old length is what must be
          // replaced.
          std::wstring escape = c->m_contents.substr(cut, 8);
          size_t was = escape.size();
          tvxDecodeDxfEscapes(escape);
          c->m_contents.replace(cut, was, escape);
        }
      } else {
        c->m_contents = it.str;
      }
      c->m_readingChunks = it.code == 3;
      ++pos;
      return true;
    };
    s.postIn = [](AcDbObject* o) {
      auto* c = static_cast<C*>(o);
      // Cleared here in case the last chunk was a 3 with no 1 behind it; the next read would
      // otherwise add to these contents.
      c->m_readingChunks = false;
      standardStyleIfNone(c, c->m_style);
      // Other programs give the rotation (50, degrees in the entity's own system) instead of the
      // direction: it becomes the direction (an 11 of its own wins), the one form written.
      TvxDxfItems kept = c->tvxKeptGroups();
      for (size_t k = 0; k < kept.size(); ++k) {
        if (kept[k].code != 50 || kept[k].kind != It::kReal) continue;
        // The X axis is taken to mean that no direction was given. With +Z as normal, a rotation
        // of 90 gives the direction 0,1,0; with another normal the angle counts in the plane of
        // that normal, hence the matrix.
        if (c->m_direction.isEqualTo(AcGeVector3d::kXAxis)) {
          double a = kept[k].v[0] / tvxRadToDegFactor();
          c->m_direction = AcGeMatrix3d::planeToWorld(c->m_normal) * AcGeVector3d(std::cos(a), std::sin(a), 0);
        }
        // The 50 is removed even when the direction wins, so that it does not go out beside the
        // 11. Its marker may remain in the list alone, which gives an empty run and writes
        // nothing. The loop must end here, as kept has been moved away.
        kept.erase(kept.begin() + static_cast<std::ptrdiff_t>(k));
        c->tvxSetKeptGroups(std::move(kept));
        break;
      }
    };
    return s;
  }
  static TvxDxfSubclass insert() {
    TvxDxfSubclass s;
    s.marker = L"AcDbBlockReference";
    using C = AcDbBlockReference;
    s.fields = {F(
                    66,
                    [](const AcDbObject* o, TvxDxfItems& out) {
                      if (!static_cast<const C*>(o)->m_subs.empty()) out.push_back(It::I(66, 1));
                    },
                    [](AcDbObject*, const It&) { return true; }),
                F(
                    2,
                    [](const AcDbObject* o, TvxDxfItems& out) {
                      if (auto* r = tvxPeekAs<AcDbSymbolTableRecord>(static_cast<const C*>(o)->m_block))
                        out.push_back(It::S(2, r->getName()));
                    },
                    [](AcDbObject* o, const It& it) {
                      if (it.kind != It::kString) return false;
                      AcDbDatabase* db = tvxNameDb(o);
                      if (!db) return true;
                      auto* t = tvxPeekAs<AcDbSymbolTable>(db->blockTableId());
                      AcDbObjectId id;
                      // findRecord has to run in any case to fill id; the other tests only decide
                      // whether a missing block is made. Outside loading no empty block is created
                      // for an unknown name.
                      if (t && !findRecord(db, t, it.str, id) && tvxImplOf(db)->loading && !it.str.empty()) {
                        // A block the file defines later (R12 files declare none ahead) or never: its
                        // record is made now and filled when its BLOCK comes, as layers are made.
                        auto* rec = new AcDbBlockTableRecord();
                        rec->tvxSetNameAsRead(it.str.c_str());
                        id = tvxImplOf(db)->bind(rec, t->objectId());
                        t->tvxAddRaw(id, it.str);
                      }
                      static_cast<C*>(o)->m_block = id;
                      // Called after m_block has its new value, for a found block as well as for
                      // one just made.
                      static_cast<C*>(o)->tvxNoteBlock();
                      return true;
                    }),
                Ocs(10, &C::m_position, &C::m_normal),
                F(
                    41,
                    [](const AcDbObject* o, TvxDxfItems& out) {
                      out.push_back(It::R(41, static_cast<const C*>(o)->m_scale.sx));
                    },
                    [](AcDbObject* o, const It& it) {
                      // The comma expression stores the factor and then gives true, so a factor of
                      // 0 still counts as read. The assignment's own value would turn that 0 into
                      // a failed read.
                      return it.kind == It::kReal && (static_cast<C*>(o)->m_scale.sx = it.v[0], true);
                    }),
                F(
                    42,
                    [](const AcDbObject* o, TvxDxfItems& out) {
                      out.push_back(It::R(42, static_cast<const C*>(o)->m_scale.sy));
                    },
                    [](AcDbObject* o, const It& it) {
                      return it.kind == It::kReal && (static_cast<C*>(o)->m_scale.sy = it.v[0], true);
                    }),
                F(
                    43,
                    [](const AcDbObject* o, TvxDxfItems& out) {
                      out.push_back(It::R(43, static_cast<const C*>(o)->m_scale.sz));
                    },
                    [](AcDbObject* o, const It& it) {
                      return it.kind == It::kReal && (static_cast<C*>(o)->m_scale.sz = it.v[0], true);
                    }),
                Deg(50, &C::m_rotation),
                V(210, &C::m_normal)};
    s.postIn = [](AcDbObject* o) { ocsToWorld(static_cast<C*>(o), &C::m_position, &C::m_normal); };
    return s;
  }
  static TvxDxfSubclass minsert() {
    TvxDxfSubclass s;
    using C = AcDbMInsertBlock;
    // This part has no marker: its groups follow those of the block reference directly. When
    // reading, a part without a marker may take a group behind any other marker, which is how 70
    // and 71 after "AcDbBlockReference" get here.
    s.fields = {I(70, &C::m_columns), I(71, &C::m_rows), R(44, &C::m_colSpacing), R(45, &C::m_rowSpacing)};
    return s;
  }

  static TvxDxfSubclass hatch() {
    TvxDxfSubclass s;
    s.marker = L"AcDbHatch";
    using C = AcDbHatch;
    s.fields = {F(
                    10,
                    [](const AcDbObject* o, TvxDxfItems& out) {
                      out.push_back(It::P(10, 0, 0, static_cast<const C*>(o)->m_elevation));
                    },
                    [](AcDbObject* o, const It& it) {
                      if (it.kind != It::kPoint3 && it.kind != It::kPoint2) return false;
                      if (it.kind == It::kPoint3) static_cast<C*>(o)->m_elevation = it.v[2];
                      return true;
                    }),
                V(210, &C::m_normal), S(2, &C::m_patternName), I(70, &C::m_solid), I(71, &C::m_associative)};
    // Loops, pattern lines and seed points: hatch_dxf.cpp.
    s.customOut = [](const AcDbObject* o, TvxDxfItems& out) {
      auto* c = static_cast<const C*>(o);
      tvxHatchGroupsOut(c, c->m_loops, out);
    };
    s.customIn = [](AcDbObject* o, const TvxDxfItems& in, size_t& pos) {
      auto* c = static_cast<C*>(o);
      const It& it = in[pos];
      // These single values are read here, and everything else is offered to tvxHatchGroupsIn
      // first, which gets pos and moves it itself. What it refuses goes on to the fields above.
      switch (it.code) {
        case 75:
          c->m_style = static_cast<int>(it.i);
          break;
        case 76:
          c->m_patternType = static_cast<int>(it.i);
          break;
        case 52:
          if (it.kind != It::kReal) return false;
          c->m_angle = it.v[0] / tvxRadToDegFactor();
          break;
        case 41:
          if (it.kind != It::kReal) return false;
          // The same group means the line spacing for a user-defined pattern and the scale for the
          // others, so the pattern type (76) must have been read before it. A value of 0 or less
          // is taken but changes nothing.
          if (it.v[0] > 0) (c->m_patternType == C::kUserDefined ? c->m_space : c->m_scale) = it.v[0];
          break;
        case 77:
          c->m_double = it.i != 0;
          break;
        default:
          return tvxHatchGroupsIn(in, pos, c->m_loops);
      }
      ++pos;
      return true;
    };
    s.keepsOwnRun = true;
    return s;
  }

  static TvxDxfSubclass leader() {
    TvxDxfSubclass s;
    s.marker = L"AcDbLeader";
    using C = AcDbLeader;
    s.fields = {NameRef(
                    3, [](const AcDbObject* o) { return static_cast<const C*>(o)->m_dimstyle; },
                    [](AcDbObject* o, AcDbObjectId id) { static_cast<C*>(o)->m_dimstyle = id; },
                    [](AcDbDatabase* db) { return db->dimStyleTableId(); }, L"Standard"),
                I(71, &C::m_arrow),
                I(72, &C::m_pathType),
                I(73, &C::m_annoType),
                I(74, &C::m_hookDir),
                I(75, &C::m_hook),
                R(40, &C::m_annoHeight),
                R(41, &C::m_annoWidth)};
    s.customOut = [](const AcDbObject* o, TvxDxfItems& out) {
      auto* c = static_cast<const C*>(o);
      // The number of vertices comes from the list, and the annotation is written only if there is
      // one. 212 goes out as zeros and is skipped when read, since the object holds no value for
      // it.
      out.push_back(It::I(76, static_cast<std::int64_t>(c->m_verts.size())));
      for (const auto& p : c->m_verts) out.push_back(It::P(10, p.x, p.y, p.z));
      if (!c->m_annotation.isNull()) out.push_back(It::Id(340, c->m_annotation));
      out.push_back(It::P(210, c->m_normal.x, c->m_normal.y, c->m_normal.z));
      out.push_back(It::P(211, c->m_horizDir.x, c->m_horizDir.y, c->m_horizDir.z));
      out.push_back(It::P(212, 0, 0, 0));
      out.push_back(It::P(213, c->m_annoOffset.x, c->m_annoOffset.y, c->m_annoOffset.z));
    };
    s.customIn = [](AcDbObject* o, const TvxDxfItems& in, size_t& pos) {
      auto* c = static_cast<C*>(o);
      const It& it = in[pos];
      bool pt = it.kind == It::kPoint3 || it.kind == It::kPoint2;
      // Built for every group before the code is known; the cases that use it test pt first. A
      // zero normal is passed over, so the old one stays, and any other is brought to unit length.
      AcGeVector3d v(it.v[0], it.v[1], it.kind == It::kPoint3 ? it.v[2] : 0);
      switch (it.code) {
        case 76:
        case 212:
          break;
        case 10:
          if (pt) c->m_verts.push_back(AcGePoint3d(v.x, v.y, v.z));
          break;
        case 340:
          if (it.kind == It::kId) c->m_annotation = it.id;
          break;
        case 210:
          if (pt && !v.isZeroLength()) c->m_normal = v.normal();
          break;
        case 211:
          if (pt) c->m_horizDir = v;
          break;
        case 213:
          if (pt) c->m_annoOffset = v;
          break;
        default:
          return false;
      }
      ++pos;
      return true;
    };
    return s;
  }
  // A table is a block reference for other readers: its "*T" block (2, and 343 in the table's
  // part) inserted at its position; then the table style (342), the direction, and the cells.
  static TvxDxfSubclass table() {
    using C = AcDbTable;
    TvxDxfSubclass ref;
    ref.marker = L"AcDbBlockReference";
    ref.fields = {F(
                      2,
                      [](const AcDbObject* o, TvxDxfItems& out) {
                        // An erased block is named neither here nor in 343, so the file does not
                        // refer to a block that is not written.
                        if (auto* r = tvxPeekAs<AcDbBlockTableRecord>(static_cast<const C*>(o)->m_block))
                          if (!r->isErased()) out.push_back(It::S(2, r->getName()));
                      },
                      [](AcDbObject* o, const It& it) {
                        if (it.kind != It::kString) return false;
                        auto* c = static_cast<C*>(o);
                        // The id in 343 has priority over this name in either order: the name is
                        // looked up only while m_block is null, and 343 overwrites it. An unknown
                        // name makes no block.
                        if (AcDbDatabase* db = tvxNameDb(o))
                          if (auto* bt = tvxPeekAs<AcDbBlockTable>(db->blockTableId()))
                            if (c->m_block.isNull()) bt->getAt(it.str.c_str(), c->m_block);
                        return true;
                      }),
                  P(10, &C::m_position)};
    TvxDxfSubclass s;
    s.marker = L"AcDbTable";
    s.fields = {Id(342, &C::m_style),
                F(
                    343,
                    [](const AcDbObject* o, TvxDxfItems& out) {
                      auto* c = static_cast<const C*>(o);
                      if (auto* r = tvxPeekAs<AcDbBlockTableRecord>(c->m_block))
                        if (!r->isErased()) out.push_back(It::Id(343, c->m_block));
                    },
                    [](AcDbObject* o, const It& it) {
                      if (it.kind != It::kId) return false;
                      static_cast<C*>(o)->m_block = it.id;
                      return true;
                    }),
                V(11, &C::m_direction),
                // Files written before the block reference part carried the position here.
                F(
                    10, [](const AcDbObject*, TvxDxfItems&) {},
                    [](AcDbObject* o, const It& it) {
                      if (it.kind != It::kPoint3 && it.kind != It::kPoint2) return false;
                      static_cast<C*>(o)->m_position =
                          AcGePoint3d(it.v[0], it.v[1], it.kind == It::kPoint3 ? it.v[2] : 0.0);
                      return true;
                    }),
                V(210, &C::m_normal),
                I(70, &C::m_flow),
                R(40, &C::m_hMargin),
                R(41, &C::m_vMargin)};
    // Sizes, then the row heights (as drawn), the column widths and the cells row by row.
    s.customOut = [](const AcDbObject* o, TvxDxfItems& out) {
      auto* c = static_cast<const C*>(o);
      // The cells have no position of their own; their order, row after row, is the position. 171
      // comes first for each cell because the reader opens a new one on it.
      out.push_back(It::I(91, static_cast<std::int64_t>(c->m_rowHeights.size())));
      out.push_back(It::I(92, static_cast<std::int64_t>(c->m_colWidths.size())));
      for (double h : c->m_rowHeights) out.push_back(It::R(141, h));
      for (double w : c->m_colWidths) out.push_back(It::R(142, w));
      for (const auto& k : c->m_cells) {
        out.push_back(It::I(171, 1));
        out.push_back(It::S(300, k.style));
        out.push_back(It::I(170, k.alignment));
        out.push_back(It::R(140, k.height));
        out.push_back(It::Id(344, k.textStyle));
        out.push_back(It::I(64, k.color.colorIndex()));
        out.push_back(It::S(302, k.text));
      }
    };
    s.customIn = [](AcDbObject* o, const TvxDxfItems& in, size_t& pos) {
      auto* c = static_cast<C*>(o);
      const It& it = in[pos];
      switch (it.code) {
        case 91:
        case 92:
          break;
        case 141:
          if (it.kind == It::kReal) c->m_rowHeights.push_back(it.v[0]);
          break;
        case 142:
          if (it.kind == It::kReal) c->m_colWidths.push_back(it.v[0]);
          break;
        case 171:
          c->m_cells.emplace_back();
          break;
        default: {
          // The remaining codes fill the cell opened last. Before the first 171 they are refused,
          // as are codes that no cell has, so the table's own 40, 41, 70 and 210 reach their
          // fields.
          if (c->m_cells.empty()) return false;
          auto& k = c->m_cells.back();
          if (it.code == 300 && it.kind == It::kString)
            k.style = it.str;
          else if (it.code == 170)
            k.alignment = static_cast<int>(it.i);
          else if (it.code == 140 && it.kind == It::kReal)
            k.height = it.v[0];
          else if (it.code == 344 && it.kind == It::kId)
            k.textStyle = it.id;
          else if (it.code == 64)
            k.color.setColorIndex(static_cast<Adesk::UInt16>(it.i));
          else if (it.code == 302 && it.kind == It::kString)
            k.text = it.str;
          else
            return false;
        }
      }
      ++pos;
      return true;
    };
    s.postIn = [](AcDbObject* o) {
      auto* c = static_cast<C*>(o);
      // Makes the list fit the grid: 3 heights and 4 widths give 12 cells, with default cells for
      // missing ones and surplus ones dropped. The cell of a row and column can then be reached by
      // its number.
      c->m_cells.resize(c->m_rowHeights.size() * c->m_colWidths.size());
      // The file has one height a row, as drawn (the table's group codes have no other): a read
      // table's rows are as high as read.
      c->m_minRowHeights = c->m_rowHeights;
    };
    ref.more.push_back(std::move(s));
    return ref;
  }
  // Regions keep their loops as the modeler's body: text lines in groups 1 (a line's first 255
  // characters) and 3 (the rest), each character transformed.
  static TvxDxfSubclass region() {
    TvxDxfSubclass s;
    s.marker = L"AcDbModelerGeometry";
    using C = AcDbRegion;
    s.fields = {ConstI(70, 1)};
    s.customOut = [](const AcDbObject* o, TvxDxfItems& out) {
      for (const std::string& line : static_cast<const C*>(o)->tvxModelerText()) {
        std::string t = tvxSatTransform(line);
        // The test for at == 0 makes an empty line go out as one empty group 1, so no line is
        // lost. A line of 600 characters gives 1 with 255, 3 with 255 and 3 with 90; one of
        // exactly 255 gives a single group.
        for (size_t at = 0; at == 0 || at < t.size(); at += 255)
          out.push_back(It::S(at == 0 ? 1 : 3, std::wstring(t.begin() + static_cast<long>(at),
                                                            t.begin() + static_cast<long>(std::min(t.size(), at + 255)))));
      }
    };
    s.customIn = [](AcDbObject* o, const TvxDxfItems& in, size_t& pos) {
      auto* c = static_cast<C*>(o);
      const It& it = in[pos];
      // Files from R2013 keep the body in the ACDSDATA section: flags (290) and an id (2) here.
      if (it.code == 290 || (it.code == 2 && it.kind == It::kString)) {
        // Taken and dropped, so that they are not among the kept groups and are not written beside
        // a body in text form.
        ++pos;
        return true;
      }
      if ((it.code != 1 && it.code != 3) || it.kind != It::kString) return false;
      // A 1 starts a new line and a 3 lengthens the last one; a 3 with no line before it starts
      // one as well, since back() needs an element. The lines are only gathered here and handed
      // over whole in postIn.
      if (it.code == 1 || c->m_bodyIn.empty())
        c->m_bodyIn.push_back(it.str);
      else
        c->m_bodyIn.back() += it.str;
      ++pos;
      return true;
    };
    s.postIn = [](AcDbObject* o) { static_cast<C*>(o)->tvxTakeBodyIn(); };
    return s;
  }
  static TvxDxfSubclass fcf() {
    TvxDxfSubclass s;
    s.marker = L"AcDbFcf";
    using C = AcDbFcf;
    // The dimension style goes by name, with "Standard" written if there is none. The location is
    // a world point, so the table needs no postIn.
    s.fields = {NameRef(
                    3, [](const AcDbObject* o) { return static_cast<const C*>(o)->m_dimstyle; },
                    [](AcDbObject* o, AcDbObjectId id) { static_cast<C*>(o)->m_dimstyle = id; },
                    [](AcDbDatabase* db) { return db->dimStyleTableId(); }, L"Standard"),
                P(10, &C::m_location), S(1, &C::m_text), V(210, &C::m_normal), V(11, &C::m_direction)};
    return s;
  }
};

struct TvxTableEntityFields;
// ---- class registrations (name, parent, DXF name, constructor, table) ----

#define TVX_ENTITY(CLASS, PARENT, DXF, TABLE)                 \
  TVX_DB_DEFINE_MEMBERS(CLASS, PARENT, DXF, TVX_NEW(CLASS))   \
  const TvxDxfSubclass* CLASS::tvxDxfFields() {               \
    static const TvxDxfSubclass s = TvxEntityFields::TABLE(); \
    return &s;                                                \
  }
// For a class with nothing of its own to write. The null table is skipped when the parts are
// collected, so such an object has just the groups of its parents.
#define TVX_NO_FIELDS(CLASS, PARENT, DXF)                   \
  TVX_DB_DEFINE_MEMBERS(CLASS, PARENT, DXF, TVX_NEW(CLASS)) \
  const TvxDxfSubclass* CLASS::tvxDxfFields() {             \
    return nullptr;                                         \
  }

// The table is built at the first call and lives until the program ends. The cached parts hold
// pointers into it, and to the entries of its more list, so it must not be changed after that.
const TvxDxfSubclass* AcDbEntity::tvxDxfFields() {
  static const TvxDxfSubclass s = TvxEntityFields::entity();
  return &s;
}
// The parent named here also sets the order of the parts in a file: an attribute derives from
// AcDbText and so has the text's groups ahead of its own. DXF names are not unique, as POLYLINE,
// VERTEX and INSERT each stand for two classes.
TVX_ENTITY(AcDbPoint, AcDbEntity, L"POINT", point)
TVX_ENTITY(AcDbLine, AcDbCurve, L"LINE", line)
TVX_ENTITY(AcDbCircle, AcDbCurve, L"CIRCLE", circle)
TVX_ENTITY(AcDbArc, AcDbCurve, L"ARC", arc)
TVX_ENTITY(AcDbEllipse, AcDbCurve, L"ELLIPSE", ellipse)
TVX_ENTITY(AcDbSpline, AcDbCurve, L"SPLINE", spline)
TVX_ENTITY(AcDbPolyline, AcDbCurve, L"LWPOLYLINE", lwpolyline)
TVX_ENTITY(AcDb2dPolyline, AcDbCurve, L"POLYLINE", polyline2d)
TVX_ENTITY(AcDb3dPolyline, AcDbCurve, L"POLYLINE", polyline3d)
TVX_ENTITY(AcDbVertex, AcDbEntity, nullptr, vertex)
TVX_ENTITY(AcDb2dVertex, AcDbVertex, L"VERTEX", vertex2d)
TVX_ENTITY(AcDb3dPolylineVertex, AcDbVertex, L"VERTEX", vertex3d)
TVX_NO_FIELDS(AcDbSequenceEnd, AcDbEntity, L"SEQEND")
TVX_ENTITY(AcDbXline, AcDbCurve, L"XLINE", xline)
TVX_ENTITY(AcDbRay, AcDbCurve, L"RAY", ray)
TVX_ENTITY(AcDbSolid, AcDbEntity, L"SOLID", solid)
TVX_ENTITY(AcDbText, AcDbEntity, L"TEXT", text)
TVX_ENTITY(AcDbAttributeDefinition, AcDbText, L"ATTDEF", attdef)
TVX_ENTITY(AcDbAttribute, AcDbText, L"ATTRIB", attrib)
TVX_ENTITY(AcDbMText, AcDbEntity, L"MTEXT", mtext)
TVX_ENTITY(AcDbBlockReference, AcDbEntity, L"INSERT", insert)
TVX_ENTITY(AcDbMInsertBlock, AcDbBlockReference, L"INSERT", minsert)
TVX_ENTITY(AcDbHatch, AcDbEntity, L"HATCH", hatch)
TVX_ENTITY(AcDbLeader, AcDbCurve, L"LEADER", leader)
TVX_ENTITY(AcDbFcf, AcDbEntity, L"TOLERANCE", fcf)
TVX_ENTITY(AcDbTable, AcDbEntity, L"ACAD_TABLE", table)
TVX_ENTITY(AcDbRegion, AcDbEntity, L"REGION", region)

// Registers every class of the platform (classes otherwise register on first use), so that readers
// find them by DXF name.
void tvxRegisterDbClasses() {
  // The initialiser of the static runs once, even with several threads calling, so further calls
  // cost nothing. Calling desc() is the whole work; the pointers are not used. A class added above
  // has to be listed here too if readers are to find it before its first use.
  static const bool once = [] {
    for (AcRxClass* c : {AcDbPoint::desc(),
                         AcDbLine::desc(),
                         AcDbCircle::desc(),
                         AcDbArc::desc(),
                         AcDbEllipse::desc(),
                         AcDbSpline::desc(),
                         AcDbPolyline::desc(),
                         AcDb2dPolyline::desc(),
                         AcDb3dPolyline::desc(),
                         AcDb2dVertex::desc(),
                         AcDb3dPolylineVertex::desc(),
                         AcDbSequenceEnd::desc(),
                         AcDbXline::desc(),
                         AcDbRay::desc(),
                         AcDbSolid::desc(),
                         AcDbText::desc(),
                         AcDbAttributeDefinition::desc(),
                         AcDbAttribute::desc(),
                         AcDbMText::desc(),
                         AcDbBlockReference::desc(),
                         AcDbMInsertBlock::desc(),
                         AcDbHatch::desc(),
                         AcDbLeader::desc(),
                         AcDbFcf::desc(),
                         AcDbTable::desc(),
                         AcDbRegion::desc(),
                         AcDbBlockTableRecord::desc(),
                         AcDbLayerTableRecord::desc(),
                         AcDbLinetypeTableRecord::desc(),
                         AcDbTextStyleTableRecord::desc(),
                         AcDbDimStyleTableRecord::desc(),
                         AcDbUCSTableRecord::desc(),
                         AcDbViewTableRecord::desc(),
                         AcDbViewportTableRecord::desc(),
                         AcDbRegAppTableRecord::desc(),
                         AcDbDictionary::desc(),
                         AcDbXrecord::desc(),
                         AcDbGroup::desc(),
                         AcDbPlotSettings::desc(),
                         AcDbLayout::desc(),
                         AcDbTableStyle::desc(),
                         AcDbPlaceHolder::desc(),
                         AcDbScale::desc(),
                         AcDbDictionaryVar::desc(),
                         AcDbDictionaryWithDefault::desc(),
                         AcDbBlockTable::desc(),
                         AcDbLayerTable::desc(),
                         AcDbLinetypeTable::desc(),
                         AcDbTextStyleTable::desc(),
                         AcDbDimStyleTable::desc(),
                         AcDbUCSTable::desc(),
                         AcDbViewTable::desc(),
                         AcDbViewportTable::desc(),
                         AcDbRegAppTable::desc()})
      (void)c;
    return true;
  }();
  (void)once;
}
