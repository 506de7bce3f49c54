// Annotation scales, dictionary variables and dictionaries with a default, and the current
// annotation scale (CANNOSCALE) kept with the drawing.
#include "db/dbdict.h"
#include "db/internal.h"

using tvxf::I;
using tvxf::R;
using tvxf::S;
using It = TvxDxfItem;

// Defines the scale, variable and default dictionary objects with their DXF fields, and carries
// the current annotation scale between the header and the drawing's dictionaries. Storing copies
// the header value into a dictionary variable and makes sure the scale list has a matching entry;
// loading takes the variable back into the header. Both find their dictionaries by name under the
// named object dictionary, and storing can create them. The setters go through assertWriteEnabled,
// while the store and load functions write members and header directly.
void AcDbScale::tvxSet(const std::wstring& name, double paper, double drawing) {
  assertWriteEnabled();
  m_name = name;
  m_paper = paper;
  m_drawing = drawing;
  m_unitScale = paper == drawing;
}

void AcDbDictionaryVar::setValue(const std::wstring& v) {
  assertWriteEnabled();
  m_value = v;
}

void AcDbDictionaryWithDefault::tvxReferences(std::vector<AcDbObjectId>& owned,
                                              std::vector<AcDbObjectId>& pointers) const {
  AcDbDictionary::tvxReferences(owned, pointers);
  // The default entry is only pointed at, not owned, so it is reported apart from what the base
  // class lists. A null default is left out.
  if (!m_default.isNull()) pointers.push_back(m_default);
}
void AcDbDictionaryWithDefault::tvxTranslateIds(AcDbIdMapping& idMap) {
  AcDbDictionary::tvxTranslateIds(idMap);
  m_default = idMap.tvxTranslate(m_default);
}

TVX_DB_DEFINE_MEMBERS(AcDbScale, AcDbObject, L"SCALE", TVX_NEW(AcDbScale))
const TvxDxfSubclass* AcDbScale::tvxDxfFields() {
  // Built once, on the first call, and shared by all scales; the member pointers tie each group
  // code to the field it reads and writes.
  static const TvxDxfSubclass s = [] {
    TvxDxfSubclass t;
    t.marker = L"AcDbScale";
    using C = AcDbScale;
    t.fields = {I(70, &C::m_flags), S(300, &C::m_name), R(140, &C::m_paper), R(141, &C::m_drawing),
                I(290, &C::m_unitScale)};
    return t;
  }();
  return &s;
}

TVX_DB_DEFINE_MEMBERS(AcDbDictionaryVar, AcDbObject, L"DICTIONARYVAR", TVX_NEW(AcDbDictionaryVar))
const TvxDxfSubclass* AcDbDictionaryVar::tvxDxfFields() {
  static const TvxDxfSubclass s = [] {
    TvxDxfSubclass t;
    t.marker = L"DictionaryVariables";
    using C = AcDbDictionaryVar;
    t.fields = {I(280, &C::m_schema), S(1, &C::m_value)};
    return t;
  }();
  return &s;
}

TVX_DB_DEFINE_MEMBERS(AcDbDictionaryWithDefault, AcDbDictionary, L"ACDBDICTIONARYWDFLT",
                      TVX_NEW(AcDbDictionaryWithDefault))
const TvxDxfSubclass* AcDbDictionaryWithDefault::tvxDxfFields() {
  static const TvxDxfSubclass s = [] {
    TvxDxfSubclass t;
    t.marker = L"AcDbDictionaryWithDefault";
    t.fields = {tvxf::Id(340, &AcDbDictionaryWithDefault::m_default)};
    return t;
  }();
  return &s;
}

namespace {
AcDbDictionary* subDictionary(TvxDatabaseImpl* impl, const wchar_t* name, bool create) {
  auto* nod = tvxPeekAs<AcDbDictionary>(impl->namedDict);
  if (!nod) return nullptr;
  AcDbObjectId id;
  // If the name is taken by something other than a dictionary, the result is null even with create
  // set; the existing entry is not replaced.
  if (nod->getAt(name, id) == Acad::eOk) return tvxPeekAs<AcDbDictionary>(id);
  if (!create) return nullptr;
  // Binding comes first because it yields the id that the parent then stores under the name.
  id = impl->bind(new AcDbDictionary(), impl->namedDict);
  nod->tvxSetRaw(name, id);
  return tvxPeekAs<AcDbDictionary>(id);
}
// "1:50" -> 1 and 50; "2:1" -> 2 and 1.
bool parseScale(const std::wstring& name, double& paper, double& drawing) {
  size_t colon = name.find(L':');
  if (colon == std::wstring::npos) return false;
  try {
    // Converts the leading number of each side and ignores text after it. A side without a number,
    // as in ":50", throws and gives false. The outputs may already have changed when false is
    // returned, so use them only on success.
    paper = std::stod(name.substr(0, colon));
    drawing = std::stod(name.substr(colon + 1));
  } catch (...) {
    return false;
  }
  return paper > 0 && drawing > 0;
}
}  // namespace

// The host's scale list of a new drawing.
void tvxAddDefaultScaleList(TvxDatabaseImpl* impl) {
  AcDbDictionary* list = subDictionary(impl, L"ACAD_SCALELIST", true);
  const wchar_t* names[] = {L"1:1",  L"1:2",  L"1:4",  L"1:5",  L"1:8", L"1:10", L"1:16", L"1:20", L"1:30",
                            L"1:40", L"1:50", L"1:100", L"2:1", L"4:1", L"8:1",  L"10:1", L"100:1"};
  int k = 0;
  for (const wchar_t* n : names) {
    auto* s = new AcDbScale();
    double p = 1, d = 1;
    parseScale(n, p, d);
    // Tested before k is raised below, so only the first name, 1:1, becomes the unit scale. The
    // keys run from A0 for 1:1 to A16 for 100:1.
    s->m_name = n, s->m_paper = p, s->m_drawing = d, s->m_unitScale = k == 0;
    list->tvxSetRaw(L"A" + std::to_wstring(k++), impl->bind(s, list->objectId()));
  }
}

void tvxStoreAnnotationScale(AcDbDatabase* db) {
  TvxDatabaseImpl* impl = tvxImplOf(db);
  TvxDxfItem v;
  if (!db->tvxGetHeaderVar(L"$CANNOSCALE", v) || v.kind != TvxDxfItem::kString) return;
  // Only looks the dictionary up, so a drawing that needs no variable does not gain an empty one.
  AcDbDictionary* vars = subDictionary(impl, L"AcDbVariableDictionary", false);
  AcDbObjectId varId;
  AcDbDictionaryVar* var = nullptr;
  if (vars && vars->getAt(L"CANNOSCALE", varId) == Acad::eOk) var = tvxPeekAs<AcDbDictionaryVar>(varId);
  // A drawing that never had the variable and keeps the default gets nothing new.
  if (!var && v.str == L"1:1") return;
  if (!var) {
    vars = subDictionary(impl, L"AcDbVariableDictionary", true);
    var = new AcDbDictionaryVar();
    vars->tvxSetRaw(L"CANNOSCALE", impl->bind(var, vars->objectId()));
  }
  // Written straight to the member, without an undo record and without marking the variable
  // modified.
  var->m_value = v.str;
  // The scale itself belongs to the scale list.
  AcDbDictionary* list = subDictionary(impl, L"ACAD_SCALELIST", true);
  int next = 0;
  for (const auto& [key, id] : list->tvxEntries()) {
    if (auto* s = tvxPeekAs<AcDbScale>(id); s && !id.isErased() && s->m_name == v.str) return;
    // Finds the first number above all in use: with A0 to A16 present the new key is A17. An
    // erased scale does not count as a match, but its key still counts here and is not used again.
    if (key.size() > 1 && key[0] == L'A') next = std::max(next, std::atoi(std::string(key.begin() + 1, key.end()).c_str()) + 1);
  }
  double p = 1, d = 1;
  // A name that is not a ratio stays stored in the variable but gets no entry in the scale list.
  if (!parseScale(v.str, p, d)) return;
  auto* s = new AcDbScale();
  s->m_name = v.str, s->m_paper = p, s->m_drawing = d, s->m_unitScale = p == d;
  list->tvxSetRaw(L"A" + std::to_wstring(next), impl->bind(s, list->objectId()));
}

void tvxLoadAnnotationScale(AcDbDatabase* db) {
  TvxDatabaseImpl* impl = tvxImplOf(db);
  AcDbDictionary* vars = subDictionary(impl, L"AcDbVariableDictionary", false);
  AcDbObjectId varId;
  if (!vars || vars->getAt(L"CANNOSCALE", varId) != Acad::eOk) return;
  // The header keeps its present value when the variable is missing or empty.
  if (auto* var = tvxPeekAs<AcDbDictionaryVar>(varId); var && !var->m_value.empty())
    impl->header[L"$CANNOSCALE"] = TvxDxfItem::S(1, var->m_value);
}
