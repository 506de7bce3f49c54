#include "tvx_layers.h"

#include <cwchar>

#include "tvx_bind.h"
#include "tvx_settings.h"

namespace {

constexpr const TCHAR* kUnset = L"*";
constexpr const TCHAR* kUnspecified = L"(無指定)";
constexpr const TCHAR* kLineTypeLot = L"TvxLineType/Lot";
constexpr const TCHAR* kTextHeightLot = L"TvxTextHeight/TvxTextHeightLot";
constexpr int kLineTypeLimit = 200;
// Text-height elements are numbered with two digits.
constexpr int kTextHeightLimit = 100;

// Field names of the ten slots; a text-height element has keys only where `textHeight` is set.
struct SlotKey {
  const TCHAR* field;
  bool textHeight;
};
constexpr SlotKey kSlotKeys[CTvxLayManager::kSlotCount] = {
    {L"Par", true},  {L"Lin", false}, {L"Col", true},  {L"Fnm", false}, {L"Lay", true},
    {L"Lln", false}, {L"Lcl", true},  {L"Lfn", false}, {L"Wat", true},  {L"Lwt", true},
};

// The colour words an element's colour may hold instead of a number.
struct ColorWord {
  const TCHAR* name;
  Adesk::UInt16 index;
};
constexpr ColorWord kColorWords[] = {
    {L"RED", 1},     {L"YELLOW", 2}, {L"GREEN", 3},     {L"CYAN", 4},    {L"BLUE", 5},
    {L"MAGENTA", 6}, {L"WHITE", 7},  {L"BYLAYER", 256}, {L"BYBLOCK", 0},
};

CString ElementKey(int kind, const TCHAR* field, int index) {
  CString key;
  if (kind == TVX_LAYKIND_TEXTHEIGHT)
    key.Format(L"TvxTextHeight/%s%02d", field, index);
  else
    key.Format(L"TvxLineType/%s%03d", field, index);
  return key;
}

CString ReadCmn(const TCHAR* key, const TCHAR* def) {
  TCHAR value[256] = L"";
  thunk_tvx_getcfgCmn(key, value, def);
  value[255] = L'\0';
  return CString(value);
}

CString ReadElement(int index, const TCHAR* field, const TCHAR* def) {
  return ReadCmn(ElementKey(TVX_LAYKIND_LINETYPE, field, index), def);
}

bool IsUnset(const CString& text) {
  return text == kUnset;
}

bool IsUnspecified(const CString& text) {
  return text.CompareNoCase(kUnspecified) == 0;
}

int ToInt(const CString& text) {
  return static_cast<int>(std::wcstol(text, nullptr, 10));
}

// The host's codes for the line-weight words; false for any other text.
bool LineWeightWord(const CString& upper, int* code) {
  if (upper == L"BYLAYER")
    *code = -1;
  else if (upper == L"BYBLOCK")
    *code = -2;
  else if (upper == L"DEFAULT")
    *code = -3;
  else
    return false;
  return true;
}

AcDbDatabase* WorkingDb() {
  return Tvx_WorkingDatabase();
}

bool FindLayer(AcDbDatabase* db, const TCHAR* name, AcDbObjectId* id) {
  AcDbLayerTable* table = nullptr;
  if (!db || !name || !*name || db->getLayerTable(table, AcDb::kForRead) != Acad::eOk || !table) return false;
  AcDbObjectId found;
  bool ok = table->getAt(name, found) == Acad::eOk;
  table->close();
  if (ok && id) *id = found;
  return ok;
}

// Adds a layer to a table open for write, with the messages of a refused name or add.
int AddLayer(AcDbLayerTable* table, const CString& name, AcDbObjectId linetype, int colorIndex,
             bool setWeight, int weight) {
  auto* record = new AcDbLayerTableRecord;
  if (record->setName(name) != Acad::eOk) {
    acutPrintf(L"\n[Tvxｴﾗｰ]画層の作成に失敗しました(1).");
    delete record;
    return 0;
  }
  if (!linetype.isNull()) record->setLinetypeObjectId(linetype);
  AcCmColor color;
  color.setColorIndex(static_cast<Adesk::UInt16>(colorIndex));
  record->setColor(color);
  if (setWeight) record->setLineWeight(static_cast<AcDb::LineWeight>(weight));
  if (table->add(record) != Acad::eOk) {
    acutPrintf(L"\n[Tvxｴﾗｰ]画層の作成に失敗しました(2).");
    delete record;
    return 0;
  }
  record->close();
  return 1;
}

// Keeps the variable's current value (text; numbers as "%d") and sets the new text. An empty text is
// no value the host takes: it counts as a failed set and nothing changes.
bool SwapStringVar(const TCHAR* name, const CString& value, CString* saved) {
  if (value.IsEmpty()) return false;
  resbuf current{};
  if (acedGetVar(name, &current) == RTNORM) {
    if (current.restype == RTSTR) {
      *saved = current.resval.rstring ? current.resval.rstring : L"";
      acutDelString(current.resval.rstring);
    } else if (current.restype == RTSHORT) {
      saved->Format(L"%d", current.resval.rint);
    }
  }
  resbuf rb{};
  rb.restype = RTSTR;
  rb.resval.rstring = const_cast<TCHAR*>(value.GetString());
  return acedSetVar(name, &rb) == RTNORM;
}

bool SetStringVar(const TCHAR* name, const CString& value) {
  resbuf rb{};
  rb.restype = RTSTR;
  rb.resval.rstring = const_cast<TCHAR*>(value.GetString());
  return acedSetVar(name, &rb) == RTNORM;
}

bool SetShortVar(const TCHAR* name, int value) {
  resbuf rb{};
  rb.restype = RTSHORT;
  rb.resval.rint = static_cast<short>(value);
  return acedSetVar(name, &rb) == RTNORM;
}

}  // namespace

// ---- free functions ----------------------------------------------------------------------------

int Tvx_GetLinetypeId(const TCHAR* name, AcDbObjectId* id) {
  AcDbDatabase* db = WorkingDb();
  AcDbLinetypeTable* table = nullptr;
  if (!db || !name || !*name || db->getLinetypeTable(table, AcDb::kForRead) != Acad::eOk || !table) return 0;
  AcDbObjectId found;
  bool ok = table->getAt(name, found) == Acad::eOk;
  table->close();
  if (ok && id) *id = found;
  return ok ? 1 : 0;
}

int Tvx_LoadLinetypeFromFile(const TCHAR* name, const TCHAR* file) {
  if (!name || !file) return 0;
  CString path(file);
  path.MakeUpper();
  if (path.Right(4) != L".LIN") path += L".LIN";
  if (path.Find(L'\\') < 0) {
    TCHAR found[256] = L"";
    if (acedFindFile(path, found, 256) != RTNORM) return 0;
    path = found;
  }
  if (Tvx_GetLinetypeId(name, nullptr)) return 1;
  return acdbLoadLineTypeFile(name, path, WorkingDb()) == Acad::eOk ? 1 : 0;
}

int Tvx_LoadElementLinetypes(int index) {
  struct Pass {
    const TCHAR* nameField;
    const TCHAR* fileField;
  };
  constexpr Pass kPasses[] = {{L"Lin", L"Fnm"}, {L"Lln", L"Lfn"}};
  int loaded = 0;
  for (int pass = 0; pass < 2; ++pass) {
    if (pass == 1) {
      CString layer = ReadElement(index, L"Lay", kUnset);
      if (IsUnset(layer) || layer.IsEmpty()) break;
    }
    CString name = ReadElement(index, kPasses[pass].nameField, kUnset);
    if (IsUnset(name) || name == kUnspecified) return 0;
    int tab = name.Find(L'\t');
    if (tab >= 0) name.Truncate(tab);
    CString file = ReadElement(index, kPasses[pass].fileField, kUnset);
    if (IsUnset(file)) return 0;
    if (Tvx_LoadLinetypeFromFile(name, file)) ++loaded;
  }
  return loaded > 0 ? 1 : 0;
}

int Tvx_CreateElementLayer(int index) {
  // Layer, its line type, colour and line-type file: read in this order up to the first unset one.
  const TCHAR* const fields[] = {L"Lay", L"Lln", L"Lcl", L"Lfn"};
  CString values[4];
  for (int i = 0; i < 4; ++i) {
    CString value = ReadElement(index, fields[i], kUnset);
    if (IsUnset(value)) break;
    values[i] = value;
  }
  const CString& layer = values[0];
  const CString& layerLinetype = values[1];

  // The layer's line weight: "0.25 mm" gives 25; "(無指定)" creates no layer.
  int weight = Tvx_LineWeightFromText(ReadElement(index, L"Lwt", L"DEFAULT"));
  bool noLayer = weight == -100;

  AcDbDatabase* db = WorkingDb();
  if (layer.IsEmpty() || !db) return 0;
  if (FindLayer(db, layer, nullptr)) return 1;
  if (noLayer) return 0;
  AcDbObjectId linetype;
  if (!Tvx_GetLinetypeId(layerLinetype, &linetype)) {
    if (!Tvx_LoadLinetypeFromFile(layerLinetype, values[3]) || !Tvx_GetLinetypeId(layerLinetype, &linetype))
      return 0;
  }
  AcDbLayerTable* table = nullptr;
  if (db->getLayerTable(table, AcDb::kForWrite) != Acad::eOk || !table) return 0;
  int result = AddLayer(table, layer, linetype, ToInt(values[2]), true, weight);
  table->close();
  return result;
}

AcDbObjectId Tvx_GetElementLayerId(AcDbObjectId* id, int index) {
  AcDbObjectId found;
  CString layer = ReadElement(index, L"Lay", kUnset);
  AcDbDatabase* db = WorkingDb();
  if (!IsUnset(layer) && db) {
    if (!FindLayer(db, layer, &found) && Tvx_CreateElementLayer(index) == 1) FindLayer(db, layer, &found);
  }
  if (id) *id = found;
  return found;
}

// ---- CTvxLayManager ----------------------------------------------------------------------------

CTvxLayManager::CTvxLayManager(int kind, int index) : m_nKind(kind), m_nIndex(index) {
  if (m_nIndex == -1 || !Load()) return;
  if (m_nKind == TVX_LAYKIND_LINETYPE) LoadLinetypes();
  CreateLayer();
}

CTvxLayManager::~CTvxLayManager() {
  for (const CString& saved : m_Saved) {
    if (!saved.IsEmpty()) {
      RestoreCurrent();
      break;
    }
  }
}

int CTvxLayManager::Load() {
  for (CString& saved : m_Saved) saved.Empty();
  bool textHeight = m_nKind == TVX_LAYKIND_TEXTHEIGHT;
  if (m_nKind != TVX_LAYKIND_LINETYPE && !textHeight) return 0;
  int count = Tvx_GetCfgCmnInt(textHeight ? kTextHeightLot : kLineTypeLot, -1);
  int limit = textHeight ? count : kLineTypeLimit;
  if (m_nIndex < 0 || m_nIndex >= limit) return 0;

  for (int slot = kPar; slot <= kLfn; ++slot) {
    m_Text[slot].Empty();
    if (textHeight && !kSlotKeys[slot].textHeight) continue;
    CString value = ReadCmn(ElementKey(m_nKind, kSlotKeys[slot].field, m_nIndex), kUnset);
    if (!IsUnset(value)) m_Text[slot] = value;
  }
  // Line weights become the host's codes: hundredths of a millimetre, or -1/-2/-3 for the words.
  for (int slot = kWat; slot <= kLwt; ++slot) {
    m_Text[slot].Empty();
    CString value = ReadCmn(ElementKey(m_nKind, kSlotKeys[slot].field, m_nIndex), L"DEFAULT");
    value.MakeUpper();
    int code = 0;
    if (IsUnspecified(value)) {
      m_Text[slot] = kUnspecified;
      continue;
    }
    if (!LineWeightWord(value, &code)) {
      value.Remove(L'M');
      value.Trim();
      code = static_cast<int>(std::wcstod(value, nullptr) * 100.0 + 0.5);
    }
    m_Text[slot].Format(L"%d", code);
  }
  return 1;
}

int CTvxLayManager::LoadLinetypes() {
  return Tvx_LoadElementLinetypes(m_nIndex);
}

int CTvxLayManager::CreateLayer() {
  m_bLayerReady = 0;
  const CString& layer = m_Text[kLay];
  AcDbDatabase* db = WorkingDb();
  if (layer.IsEmpty() || !db) return 0;
  AcDbLayerTable* table = nullptr;
  if (db->getLayerTable(table, AcDb::kForRead) != Acad::eOk || !table) return 0;
  if (table->has(layer)) {
    table->close();
    m_bLayerReady = 1;
    return 1;
  }
  if (table->upgradeOpen() != Acad::eOk) {
    acutPrintf(L"\n[Tvxｴﾗｰ]図面を書き込みﾓｰﾄﾞで開けません.");
    table->close();
    return 0;
  }
  AcDbObjectId linetype;
  Tvx_GetLinetypeId(m_nKind == TVX_LAYKIND_TEXTHEIGHT ? L"CONTINUOUS" : m_Text[kLln].GetString(), &linetype);
  const CString& weight = m_Text[kLwt];
  bool setWeight = !weight.IsEmpty() && !IsUnspecified(weight);
  m_bLayerReady = AddLayer(table, layer, linetype, ToInt(m_Text[kLcl]), setWeight, ToInt(weight));
  table->close();
  return m_bLayerReady;
}

int CTvxLayManager::SetCurrent(int index) {
  if (index == -1) index = m_nIndex;
  if (index < 0) return 0;
  bool ok = true;
  if (!m_Text[kLay].IsEmpty()) {
    ok &= SwapStringVar(L"CLAYER", m_Text[kLay], &m_Saved[kSavedLayer]);
    ok &= SwapStringVar(L"CELTYPE", m_Text[kLin], &m_Saved[kSavedLinetype]);
    ok &= SwapStringVar(L"CECOLOR", m_Text[kCol], &m_Saved[kSavedColor]);
  } else {
    m_Saved[kSavedLayer].Empty();
    if (m_Text[kLin] != kUnspecified) ok &= SwapStringVar(L"CELTYPE", m_Text[kLin], &m_Saved[kSavedLinetype]);
    if (ToInt(m_Text[kCol]) >= 0) ok &= SwapStringVar(L"CECOLOR", m_Text[kCol], &m_Saved[kSavedColor]);
  }
  const CString& weight = m_Text[kWat];
  if (!weight.IsEmpty() && !IsUnspecified(weight) && ToInt(weight) >= -3) {
    resbuf current{};
    if (acedGetVar(L"CELWEIGHT", &current) == RTNORM && current.restype == RTSHORT)
      m_Saved[kSavedLineWeight].Format(L"%d", current.resval.rint);
    ok &= SetShortVar(L"CELWEIGHT", ToInt(weight));
  }
  return ok ? 1 : 0;
}

int CTvxLayManager::RestoreCurrent() {
  struct Restore {
    Saved saved;
    const TCHAR* variable;
  };
  constexpr Restore kOrder[] = {
      {kSavedColor, L"CECOLOR"}, {kSavedLinetype, L"CELTYPE"}, {kSavedLayer, L"CLAYER"}};
  bool ok = true;
  for (const Restore& r : kOrder) {
    if (!m_Saved[r.saved].IsEmpty()) ok &= SetStringVar(r.variable, m_Saved[r.saved]);
  }
  if (!m_Saved[kSavedLineWeight].IsEmpty()) ok &= SetShortVar(L"CELWEIGHT", ToInt(m_Saved[kSavedLineWeight]));
  return ok ? 1 : 0;
}

int CTvxLayManager::FindEntry(const TCHAR* name, int kind) {
  if (kind == -1) kind = m_nKind;
  if (kind == -1 || !name) return -1;
  int count = Tvx_GetCfgCmnCount(kTextHeightLot, kTextHeightLimit);
  if (kind == TVX_LAYKIND_LINETYPE) count = kLineTypeLimit;
  const TCHAR* field = L"Par";
  if (m_nKind != TVX_LAYKIND_TEXTHEIGHT && Tvx_GetCfgCmnInt(L"TvxLineType/Use", 1) == 0) field = L"Lin";
  for (int i = 0; i < count; ++i) {
    CString value = ReadCmn(ElementKey(m_nKind, field, i), kUnset);
    if (!IsUnset(value) && value.CompareNoCase(name) == 0) return i;
  }
  return -1;
}

int CTvxLayManager::ApplyToEntity(AcDbEntity* entity) {
  if (!entity) return 0;
  Acad::ErrorStatus last = Acad::eOk;

  CString color = m_Text[kCol];
  color.Trim();
  int number = ToInt(color);
  if (number != -1) {
    Adesk::UInt16 index = static_cast<Adesk::UInt16>(number);
    if (number == 0) {
      CString word = color;
      word.MakeUpper();
      for (const ColorWord& w : kColorWords) {
        if (word == w.name) index = w.index;
      }
    }
    last = entity->setColorIndex(index, true);
  }

  const CString& linetype = m_Text[kLin];
  if (!linetype.IsEmpty()) {
    AcDbObjectId id;
    last = Tvx_GetLinetypeId(linetype, &id) ? entity->setLinetype(id, true)
                                            : entity->setLinetype(linetype, true);
  }
  if (!m_Text[kLay].IsEmpty()) last = entity->setLayer(m_Text[kLay], true, false);
  const CString& weight = m_Text[kWat];
  if (!weight.IsEmpty() && !IsUnspecified(weight))
    last = entity->setLineWeight(static_cast<AcDb::LineWeight>(ToInt(weight)), true);
  return last == Acad::eOk ? 1 : 0;
}

int Tvx_LineWeightFromText(const TCHAR* text) {
  CString upper(text ? text : L"");
  upper.MakeUpper();
  if (IsUnspecified(upper)) return -100;
  int code = 0;
  if (LineWeightWord(upper, &code)) return code;
  upper.Remove(L'M');
  upper.Remove(L'.');
  upper.Trim();
  return ToInt(upper);
}
