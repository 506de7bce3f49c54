// Sections, rule keys, dimension variables and arrows of the conversion, and the condition set of
// one rule: its keys, the collected objects and the filters that decide which objects stay.
#include "cnv_rules.h"

#include <cwchar>

#include "cnv_helpers.h"

namespace {

// The position is the section number that the code passes around, for example 7 for the layers to
// create or 10 for the arrows to load, so the order must stay as it is.
const TCHAR* const kSections[kCnvSectionCount + 1] = {
    L"",         L"文字",          L"寸法",        L"ﾊｯﾁﾝｸﾞ",     L"その他の図形", L"寸法設定",
    L"画層の色･線種", L"画層の作成", L"線種のﾛｰﾄﾞ", L"字体のﾛｰﾄﾞ", L"矢印のﾛｰﾄﾞ"};

// Texts are compared exactly, half-width katakana included. The value dialog has its own caption
// list in the same order, with another wording for entry 9.
const TCHAR* const kKeys[10] = {L"",        L"画層",       L"線種",       L"色",       L"字体",
                                L"文字高さ", L"文字角度", L"文字幅高比", L"ｼｽﾃﾑ変数", L"文字一致のリスト"};

// Alphabetical: a row's position is the index the engine records for a condition.
const TvxDimVarRow kDimVars[kCnvDimVarCount] = {
    {0, L"DIMADEC"}, {0, L"DIMALT"}, {0, L"DIMALTD"}, {0, L"DIMALTF"}, {0, L"DIMALTRND"},
    {0, L"DIMALTTD"}, {0, L"DIMALTTZ"}, {0, L"DIMALTU"}, {0, L"DIMALTZ"}, {2, L"DIMAPOST"},
    {0, L"DIMASO"}, {1, L"DIMASZ"}, {0, L"DIMATFIT"}, {0, L"DIMAUNIT"}, {0, L"DIMAZIN"},
    {2, L"DIMBLK"}, {2, L"DIMBLK1"}, {2, L"DIMBLK2"}, {1, L"DIMCEN"}, {0, L"DIMCLRD"},
    {0, L"DIMCLRE"}, {0, L"DIMCLRT"}, {0, L"DIMDEC"}, {1, L"DIMDLE"}, {1, L"DIMDLI"},
    {2, L"DIMDSEP"}, {1, L"DIMEXE"}, {1, L"DIMEXO"}, {0, L"DIMFRAC"}, {1, L"DIMGAP"},
    {0, L"DIMJUST"}, {2, L"DIMLDRBLK"}, {1, L"DIMLFAC"}, {0, L"DIMLIM"}, {0, L"DIMLUNIT"},
    {0, L"DIMLWD"}, {0, L"DIMLWE"}, {2, L"DIMPOST"}, {1, L"DIMRND"}, {0, L"DIMSAH"},
    {1, L"DIMSCALE"}, {0, L"DIMSD1"}, {0, L"DIMSD2"}, {0, L"DIMSE1"}, {0, L"DIMSE2"},
    {1, L"DIMSHO"}, {0, L"DIMSOXD"}, {0, L"DIMTAD"}, {0, L"DIMTDEC"}, {1, L"DIMTFAC"},
    {0, L"DIMTIH"}, {0, L"DIMTIX"}, {1, L"DIMTM"}, {0, L"DIMTMOVE"}, {0, L"DIMTOFL"},
    {0, L"DIMTOH"}, {0, L"DIMTOL"}, {0, L"DIMTOLJ"}, {1, L"DIMTP"}, {1, L"DIMTSZ"},
    {1, L"DIMTVP"}, {2, L"DIMTXSTY"}, {1, L"DIMTXT"}, {0, L"DIMTZIN"}, {0, L"DIMUPT"},
    {0, L"DIMZIN"},
};

// Row 0 is the blank answer for a number out of range. Rows 1 to 20 hold a usable block name,
// while row 21 holds a label and a prompt for a user's own block.
const TvxArrowRow kArrows[kCnvArrowCount + 1] = {
    {L"", L""},
    {L"塗り潰し矢印", L"."},          {L"空矢印", L"_CLOSEDBLANK"},     {L"閉矢印", L"_CLOSED"},
    {L"黒丸", L"_DOT"},               {L"ﾃｨｯｸ(太)", L"_ARCHTICK"},      {L"ﾃｨｯｸ", L"_OBLIQUE"},
    {L"開矢印", L"_OPEN"},            {L"白丸１", L"_ORIGIN"},           {L"白丸２", L"_ORIGIN2"},
    {L"直角矢印", L"_OPEN90"},        {L"30度開矢印", L"_OPEN30"},       {L"小黒丸", L"_DOTSMALL"},
    {L"空白丸", L"_DOTBLANK"},        {L"小空白丸", L"_SMALL"},          {L"四角", L"_BOXBLANK"},
    {L"塗り潰し四角", L"_BOXFILLED"}, {L"空白ﾃﾞｰﾀﾑ", L"_DATUMBLANK"},   {L"塗り潰しﾃﾞｰﾀﾑ", L"_DATUMFILLED"},
    {L"波形", L"_INTEGRAL"},          {L"なし", L"_NONE"},               {L"ﾕｰｻﾞ指定", L"ﾌﾞﾛｯｸ名を入力"},
};

// Null is taken as an empty text, so callers need no test of their own.
CString Upper(const TCHAR* text) {
  CString t = text ? text : L"";
  t.MakeUpper();
  return t;
}

// acutWcMatch tells upper from lower case, so both sides are raised first: pattern "col*" then
// matches layer "COL-1".
bool NameMatches(const CString& name, const CString& pattern) {
  return acutWcMatch(Upper(name), Upper(pattern)) == RTNORM;
}

// The decision shared by every property filter: the first matching key decides by its flag; with
// no match the object stays only when the last key is negated.
template <typename Match>
void FilterObjects(CArray<CObjData, const CObjData&>& objects, const CDataKeyArray& keys, Match match) {
  // A property without keys sets no condition, so the objects stay as they are.
  if (keys.IsEmpty()) return;
  CArray<CObjData, const CObjData&> kept;
  for (INT_PTR i = 0; i < objects.GetSize(); ++i) {
    const CObjData& object = objects[i];
    // With negated keys in front, a negated last key means that all are negated. Keys <>A alone
    // keep an object C, but <>A followed by =B drop it.
    bool stays = keys[keys.GetSize() - 1].m_bFlag == 0;
    for (INT_PTR k = 0; k < keys.GetSize(); ++k) {
      if (match(keys[k], object)) {
        // The first match ends the search, so a negated key in front wins over a later positive
        // key that would match the same object.
        stays = keys[k].m_bFlag == 1;
        break;
      }
    }
    if (stays) kept.Add(object);
  }
  objects.RemoveAll();
  objects.Append(kept);
}

}  // namespace

const TCHAR* CnvSectionName(int section) {
  return section >= 1 && section <= kCnvSectionCount ? kSections[section] : L"";
}

const TCHAR* CnvRuleKeyName(int key) { return key >= 1 && key <= 9 ? kKeys[key] : nullptr; }

// Returns 0 for null and for an unknown key. No case or width folding is done, so a full-width
// spelling of a half-width key is not found.
int CnvRuleKeyIndex(const TCHAR* key) {
  if (!key) return 0;
  for (int i = 1; i <= 9; ++i)
    if (std::wcscmp(key, kKeys[i]) == 0) return i;
  return 0;
}

// An index out of range gives row 0, DIMADEC, and no error. A -1 from FindDimVarRow must therefore
// be tested before it is passed here.
const TvxDimVarRow& CnvDimVarRow(int index) {
  return kDimVars[index >= 0 && index < kCnvDimVarCount ? index : 0];
}

int FindDimVarRow(const TCHAR* name) {
  if (!name) return -1;
  for (int i = 0; i < kCnvDimVarCount; ++i)
    if (_wcsicmp(name, kDimVars[i].name) == 0) return i;
  return -1;
}

// A number outside 1..21 gives the blank row, whose label and block are empty texts and not null.
const TvxArrowRow& CnvArrowRow(int number) {
  return kArrows[number >= 1 && number <= kCnvArrowCount ? number : 0];
}

CDataKey::CDataKey() = default;

// Colour -1 is no valid colour index and means that none is set. The flag and the object id keep
// their values.
void CDataKey::Reset() {
  m_strKey.Empty();
  for (int i = 0; i < kCnvMaxPatterns; ++i) m_aPatterns[i].Empty();
  m_nColor = -1;
  m_nPatterns = 0;
}

// Text and patterns are compared as written, without the upper-casing that NameMatches does. With
// no patterns, as after a list that could not be read, nothing matches.
bool CDataKey::MatchesText(const TCHAR* text) const {
  for (int i = 0; i < m_nPatterns && i < kCnvMaxPatterns; ++i)
    if (acutWcMatch(text ? text : L"", m_aPatterns[i]) == RTNORM) return true;
  return false;
}

INT_PTR CDataKeyArray::AddTextKey(const TCHAR* text, BYTE flag, bool loadList) {
  CDataKey key;
  key.m_strKey = text ? text : L"";
  key.m_bFlag = flag;
  // LoadMatchList takes the file name from m_strKey, so the text has to be set before this call.
  if (loadList) LoadMatchList(key);
  return Add(key);
}

// The text stays empty, because the colour filter compares m_nColor alone.
INT_PTR CDataKeyArray::AddColorKey(int color, BYTE flag) {
  CDataKey key;
  key.m_nColor = color;
  key.m_bFlag = flag;
  return Add(key);
}

// Moves the negated keys to the front, which FilterObjects relies on. Positive keys keep their
// order and negated ones end up reversed: =A, <>B, =C, <>D becomes <>D, <>B, =A, =C.
void CDataKeyArray::PutNegatedFirst() {
  for (INT_PTR i = 0; i < GetSize(); ++i) {
    if (GetAt(i).m_bFlag != 0) continue;
    // The key is copied before its element is removed. Taking it out at i and putting it in at 0
    // shifts just the elements before i, so the loop can go on with i + 1.
    CDataKey key = GetAt(i);
    RemoveAt(i);
    InsertAt(0, key);
  }
}

// Appends to what the target already holds and then reorders the whole target, not just the new
// keys.
void CopyKeys(const CDataKeyArray& source, CDataKeyArray& target) {
  for (INT_PTR i = 0; i < source.GetSize(); ++i) target.Add(source[i]);
  target.PutNegatedFirst();
}

CString GetConvCfgFolder() {
  TCHAR found[MAX_PATH] = L"";
  if (acedFindFile(L"TVXGUI.ARX", found, MAX_PATH) != RTNORM) return CString();
  CString path = found;
  path.MakeUpper();
  const int at = path.Find(L"TVXGUI.ARX");
  // At least a drive root such as "C:\" must stand before the module name.
  if (at < 3) return CString();
  // For a module found at "C:\App\TvxGui.arx" the result is "C:\APP\CFG\".
  return path.Left(at) + L"CFG\\";
}

// The key's text is a file name within the CFG folder. Reporting is left on, so a list that cannot
// be read shows a message box.
void LoadMatchList(CDataKey& key) {
  ReadMatchList(GetConvCfgFolder() + key.m_strKey, key.m_aPatterns, key.m_nPatterns);
}

// The caller's array must have room for kCnvMaxPatterns entries. The count is 0 after a failure,
// whatever it was before.
bool ReadMatchList(const TCHAR* path, CString* patterns, int& count, bool report) {
  count = 0;
  FILE* file = _wfopen(path, L"rt");
  if (!file) {
    if (report) AfxMessageBox(L"ファイルを開くことができませんでした", MB_OK);
    return false;
  }
  TCHAR line[256];
  bool ok = false;
  if (fgetws(line, 256, file)) {
    CString header = line;
    header.TrimRight(L"\r\n");
    // Case does not matter in the header, but a blank before or after it makes the file unusable,
    // since only the line end is cut off.
    ok = header.CompareNoCase(L"*** MOJILIST ***") == 0;
  }
  if (!ok) {
    std::fclose(file);
    if (report) AfxMessageBox(L"選択されたファイルは使用できません", MB_OK);
    return false;
  }
  // Entries stay as typed; only the line end is not part of the pattern.
  while (count < kCnvMaxPatterns && fgetws(line, 256, file)) {
    CString entry = line;
    entry.TrimRight(L"\r\n");
    patterns[count++] = entry;
  }
  std::fclose(file);
  return true;
}

// The value -1 marks a property that the entity kind lacks, such as the height of a line. The ids
// are not touched here.
void CObjData::Reset() {
  m_strLayer.Empty();
  m_strLinetype.Empty();
  m_strText.Empty();
  m_nColor = -1;
  m_dHeight = m_dAngle = m_dWidth = -1.0;
}

// If the entity cannot be opened, the object keeps the reset values and m_id is not set.
void CObjData::LoadFromEntity(AcDbObjectId id) {
  Reset();
  AcDbEntity* entity = nullptr;
  if (acdbOpenAcDbEntity(entity, id, AcDb::kForRead) != Acad::eOk) return;
  m_id = id;
  m_strLayer = entity->tvxLayerName().c_str();
  ACHAR* linetype = entity->linetype();
  if (linetype) {
    m_strLinetype = linetype;
    // linetype() hands over a string that the caller has to free.
    acutDelString(linetype);
  }
  m_nColor = entity->colorIndex();
  // The cast also accepts classes derived from AcDbText, so attributes and attribute definitions
  // are read here too.
  if (AcDbText* text = AcDbText::cast(entity)) {
    m_idStyle = text->textStyle();
    m_dHeight = text->height();
    // Kept in radians; ApplyFilters turns it into degrees for the comparison with a key.
    m_dAngle = NormalizeAngle(text->rotation());
    m_dWidth = text->widthFactor();
    m_strText = text->textStringConst();
  } else if (AcDbMText* mtext = AcDbMText::cast(entity)) {
    // No width factor is read for this kind, so m_dWidth stays at -1.
    m_idStyle = mtext->textStyle();
    m_dHeight = mtext->textHeight();
    m_dAngle = NormalizeAngle(mtext->rotation());
    m_strText = mtext->contentsConst();
  } else if (AcDbDimension* dim = AcDbDimension::cast(entity)) {
    m_dAngle = NormalizeAngle(dim->textRotation());
    m_strText = dim->tvxDimensionTextConst();
  }
  entity->close();
}

// Tests and records in one step, because insert reports whether the id was new. A second call for
// the same id therefore answers true.
bool CConvFilter::Seen(AcDbObjectId id) { return !m_seen.insert(id).second; }

void CConvFilter::CollectRecord(AcDbObjectId recordId) {
  AcDbBlockTableRecord* record = nullptr;
  if (acdbOpenObject(record, recordId, AcDb::kForRead) != Acad::eOk) {
    acutPrintf(L"\nCannot open block table record!");
    return;
  }
  // The ids are gathered first and the record is closed before they are visited, so that nested
  // blocks do not keep a chain of records open.
  std::vector<AcDbObjectId> ids;
  AcDbBlockTableRecordIterator* it = nullptr;
  if (record->newIterator(it) == Acad::eOk) {
    for (; !it->done(); it->step()) {
      AcDbObjectId id;
      if (it->getEntityId(id) == Acad::eOk) ids.push_back(id);
    }
    delete it;
  }
  record->close();
  for (const AcDbObjectId& id : ids) CollectEntity(id, false);
}

// Adds a plain entity to the objects. A block reference is not added itself: its block's contents
// are collected instead, through nested references as well, or it is dropped when skipReferences
// is set.
void CConvFilter::CollectEntity(AcDbObjectId id, bool skipReferences) {
  AcDbEntity* entity = nullptr;
  if (acdbOpenAcDbEntity(entity, id, AcDb::kForRead) != Acad::eOk) return;
  AcDbBlockReference* reference = AcDbBlockReference::cast(entity);
  // Read while the entity is still open; the pointer must not be used after close().
  const AcDbObjectId recordId = reference ? reference->blockTableRecord() : AcDbObjectId();
  entity->close();
  if (!reference) {
    // A block's contents reached by several references are collected once, so that a factor
    // result (height "2x") is applied once.
    if (Seen(id)) return;
    CObjData data;
    data.LoadFromEntity(id);
    m_aObjects.Add(data);
    return;
  }
  if (skipReferences) return;
  CollectRecord(recordId);
}

// Works on the references of the current space. Mode 0 collects the references themselves, mode 1
// their contents, and any other mode both.
void CConvFilter::CollectBlockReferences(int mode) {
  AcDbDatabase* db = acdbHostApplicationServices()->workingDatabase();
  if (!db) return;
  resbuf tile;
  // Model space is also taken when TILEMODE cannot be read.
  const bool model = acedGetVar(L"TILEMODE", &tile) != RTNORM || tile.resval.rint != 0;
  AcDbBlockTable* table = nullptr;
  if (db->getBlockTable(table, AcDb::kForRead) != Acad::eOk) return;
  AcDbObjectId spaceId;
  table->getAt(model ? ACDB_MODEL_SPACE : ACDB_PAPER_SPACE, spaceId);
  table->close();
  AcDbBlockTableRecord* space = nullptr;
  if (acdbOpenObject(space, spaceId, AcDb::kForRead) != Acad::eOk) return;
  std::vector<AcDbObjectId> references;
  AcDbBlockTableRecordIterator* it = nullptr;
  if (space->newIterator(it) == Acad::eOk) {
    for (; !it->done(); it->step()) {
      AcDbEntity* entity = nullptr;
      if (it->getEntity(entity, AcDb::kForRead) != Acad::eOk) continue;
      if (AcDbBlockReference::cast(entity)) references.push_back(entity->objectId());
      entity->close();
    }
    delete it;
  }
  space->close();
  for (const AcDbObjectId& id : references) {
    // In mode 1 the test stops before Seen, so the reference itself is not recorded as collected.
    if (mode != 1 && !Seen(id)) {
      CObjData data;
      data.LoadFromEntity(id);
      m_aObjects.Add(data);
    }
    if (mode != 0) CollectEntity(id, false);
  }
}

void CConvFilter::ResolveStyleKeys(const CDataKeyArray& styleNames) {
  AcDbDatabase* db = acdbHostApplicationServices()->workingDatabase();
  AcDbTextStyleTable* table = nullptr;
  if (db && db->getTextStyleTable(table, AcDb::kForRead) != Acad::eOk) table = nullptr;
  for (INT_PTR i = 0; i < styleNames.GetSize(); ++i) {
    CDataKey key;
    key.m_bFlag = styleNames[i].m_bFlag;
    // A style that the drawing lacks leaves the id null. The key is added all the same, because
    // its flag still counts: a lone "=" key then lets no object through.
    if (table) table->getAt(styleNames[i].m_strKey, key.m_idObject);
    m_aStyle.Add(key);
  }
  if (table) table->close();
  m_aStyle.PutNegatedFirst();
}

// The kinds are 0 text, 1 dimensions and leaders, 2 hatches and 3 other entities. Any other value,
// including the initial 256, keeps nothing.
void CConvFilter::FilterByKind() {
  AcDbTransactionManager* tm = GetCurTransactionManager();
  if (tm) tm->startTransaction();
  CArray<CObjData, const CObjData&> kept;
  for (INT_PTR i = 0; i < m_aObjects.GetSize(); ++i) {
    AcDbObject* object = nullptr;
    // Objects got through the transaction are released by endTransaction, while those opened
    // directly are closed one by one below.
    const Acad::ErrorStatus es = tm ? tm->getObject(object, m_aObjects[i].m_id, AcDb::kForRead)
                                    : acdbOpenObject(object, m_aObjects[i].m_id, AcDb::kForRead);
    if (es != Acad::eOk || !object) continue;
    const bool text = AcDbText::cast(object) || AcDbMText::cast(object);
    const bool dimension = AcDbDimension::cast(object) || AcDbLeader::cast(object);
    const bool hatch = AcDbHatch::cast(object) != nullptr;
    const bool entity = AcDbEntity::cast(object) != nullptr;
    if (!tm) object->close();
    bool stays = false;
    switch (m_nKind) {
      case 0: stays = text; break;
      case 1: stays = dimension; break;
      case 2: stays = hatch; break;
      case 3: stays = entity && !text && !dimension && !hatch; break;
      default: break;
    }
    if (stays) kept.Add(m_aObjects[i]);
  }
  if (tm) tm->endTransaction();
  m_aObjects.RemoveAll();
  m_aObjects.Append(kept);
}

// The filters run one after another on the shrinking list, so an object must pass every property,
// while the keys of one property are alternatives. The text list is left to FilterByTextList.
void CConvFilter::ApplyFilters() {
  FilterByKind();
  FilterObjects(m_aObjects, m_aLayer, [](const CDataKey& k, const CObjData& o) {
    return NameMatches(o.m_strLayer, k.m_strKey);
  });
  FilterObjects(m_aObjects, m_aLinetype, [](const CDataKey& k, const CObjData& o) {
    return NameMatches(o.m_strLinetype, k.m_strKey);
  });
  // The stored index is compared as it is: an object coloured BYLAYER has 256 and does not match
  // its layer's colour.
  FilterObjects(m_aObjects, m_aColor, [](const CDataKey& k, const CObjData& o) { return k.m_nColor == o.m_nColor; });
  FilterObjects(m_aObjects, m_aStyle, [](const CDataKey& k, const CObjData& o) {
    return !k.m_idObject.isNull() && k.m_idObject == o.m_idStyle;
  });
  FilterObjects(m_aObjects, m_aHeight, [](const CDataKey& k, const CObjData& o) {
    return MatchNumberText(k.m_strKey, o.m_dHeight);
  });
  FilterObjects(m_aObjects, m_aAngle, [](const CDataKey& k, const CObjData& o) {
    // An angle of 1.5707963 radians is compared as 90 degrees.
    return MatchNumberText(k.m_strKey, o.m_dAngle * 180.0 / 3.141592653589793);
  });
  FilterObjects(m_aObjects, m_aWidth, [](const CDataKey& k, const CObjData& o) {
    return MatchNumberText(k.m_strKey, o.m_dWidth);
  });
}

void CConvFilter::FilterByTextList() {
  FilterObjects(m_aObjects, m_aTextList, [](const CDataKey& k, const CObjData& o) { return k.MatchesText(o.m_strText); });
}
