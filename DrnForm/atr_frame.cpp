// The frame attribute block, its records and the frame-assignment settings.
#include <cmath>
#include <cwctype>

#include "drn_module.h"
#include "tvx_bind.h"
#include "tvx_regkey.h"
#include "tvx_settings.h"

const TCHAR kAtrBlockName[] = L"TVXATR_BLOCK";

namespace {

const TCHAR kHeaderMark[] = L"/図枠の割り当て情報(重要)";
constexpr double kMatchTolerance = 1e-8;
const TCHAR* const kKeywords[15] = {L"TL", L"TC", L"TR", L"ML", L"MC", L"MR", L"M", L"",
                                    L"C",  L"R",  L"BL", L"BC", L"BR", L"F",  L"A"};

void Say(const CString& text) {
  MessageBoxW(adsw_acadMainWnd(), text, thunk_getTvxProductName(), MB_OK);
}

// The frame block's definition in the working database (name compared without case).
AcDbObjectId FindFrameBlock() {
  AcDbDatabase* db = Tvx_WorkingDatabase();
  AcDbBlockTable* table = nullptr;
  AcDbObjectId found;
  if (!db || db->getBlockTable(table, AcDb::kForRead) != Acad::eOk) return found;
  AcDbBlockTableIterator* it = nullptr;
  if (table->newIterator(it) == Acad::eOk) {
    for (; !it->done() && found.isNull(); it->step()) {
      AcDbBlockTableRecord* rec = nullptr;
      if (it->getRecord(rec, AcDb::kForRead) != Acad::eOk) continue;
      if (CString(rec->getName()).CompareNoCase(kAtrBlockName) == 0) found = rec->objectId();
      rec->close();
    }
    delete it;
  }
  table->close();
  return found;
}

CString Upper(CString s) {
  s.MakeUpper();
  return s;
}

}  // namespace

// ---- Records ---------------------------------------------------------------------------------

const TCHAR* Atr_JustifyKeyword(int code) {
  return code >= 0 && code < 15 ? kKeywords[code] : L"";
}

int Atr_JustifyCode(const AcDbText* text, AcGePoint3d* refPoint, AcGePoint3d* secondPoint) {
  if (!text) return -1;
  AcGePoint3d ref, second;
  int code = -1;
  int h = text->horizontalMode();
  if (h == AcDb::kTextAlign || h == AcDb::kTextFit) {
    code = h == AcDb::kTextAlign ? 14 : 13;
    ref = text->position();
    second = text->alignmentPoint();
  } else if (h == AcDb::kTextMid) {
    code = 6;
    ref = text->alignmentPoint();
    second = text->position();
  } else if (h >= AcDb::kTextLeft && h <= AcDb::kTextRight) {
    ref = text->alignmentPoint();
    second = text->position();
    switch (text->verticalMode()) {
      case AcDb::kTextTop: code = h; break;
      case AcDb::kTextVertMid: code = h + 3; break;
      case AcDb::kTextBase: code = h + 7; break;
      case AcDb::kTextBottom: code = h + 10; break;
      default: code = -1; break;
    }
    if (code == 7) {
      ref = text->position();
      second = AcGePoint3d(0, 0, 0);
    }
  }
  if (code < 0) return -1;
  if (refPoint) *refPoint = ref;
  if (secondPoint) *secondPoint = second;
  return code;
}

int Atr_ReadTextRecord(ATR_DT& record, AcDbObjectId entity, int flags) {
  if (flags & kAtrReset) {
    Atr_ResetRecord(record);
    record.entity = entity;
  }
  AcDbEntity* ent = nullptr;
  if (acdbOpenObject(ent, entity, AcDb::kForRead) != Acad::eOk) {
    record.kind = -1;
    return 0;
  }
  AcDbText* text = AcDbText::cast(ent);
  bool attribute = AcDbAttribute::cast(ent) != nullptr;
  if (!text || ((flags & kAtrOnlyAttributes) && !attribute)) {
    record.kind = -1;
    ent->close();
    return 0;
  }
  record.kind = attribute ? 1 : 0;
  if (flags & kAtrReadText) record.value = text->textStringConst();
  record.justify = Atr_JustifyCode(text, &record.refPoint, &record.secondPoint);
  record.height = text->height();
  record.rotation = text->rotation() * 180.0 / M_PI;
  record.styleId = text->textStyle();
  record.colour = text->colorIndex();
  ent->close();
  return 1;
}

int Atr_MakeAttDef(ATR_DT& record) {
  ads_name last = {0, 0};
  acdbEntLast(last);
  ads_point ref = {record.refPoint.x, record.refPoint.y, record.refPoint.z};
  ads_point second = {record.secondPoint.x, record.secondPoint.y, record.secondPoint.z};
  // One argument list: the prompts the command asks depend on the justification.
  resbuf* args = acutBuildList(RTSTR, L"_.-ATTDEF", RTSTR, L"", RTSTR, record.tag.GetString(), RTSTR,
                               record.prompt.GetString(), RTSTR, record.value.GetString(), RTSTR, L"S", RTSTR,
                               record.styleName.GetString(), RTNONE);
  if (!args) return 0;
  resbuf* tail = args;
  auto append = [&tail](resbuf* more) {
    while (tail->rbnext) tail = tail->rbnext;
    tail->rbnext = more;
  };
  if (record.justify != 7) append(acutBuildList(RTSTR, L"J", RTSTR, Atr_JustifyKeyword(record.justify), RTNONE));
  append(acutBuildList(RTSTR, L"NON", RT3DPOINT, ref, RTNONE));
  if (record.justify == 13 || record.justify == 14) append(acutBuildList(RTSTR, L"NON", RT3DPOINT, second, RTNONE));
  if (record.justify != 14) append(acutBuildList(RTREAL, record.height, RTNONE));
  if (record.justify < 13) append(acutBuildList(RTREAL, record.rotation, RTNONE));
  int rc = acedCmdS(args);
  acutRelRb(args);
  ads_name made = {0, 0};
  if (rc != RTNORM || acdbEntLast(made) != RTNORM || (made[0] == last[0] && made[1] == last[1])) return 0;
  AcDbObjectId id;
  if (acdbGetObjectId(id, made) != Acad::eOk) return 0;
  record.entity = id;
  AcDbEntity* ent = nullptr;
  if (acdbOpenObject(ent, id, AcDb::kForWrite) == Acad::eOk) {
    ent->setColorIndex(static_cast<Adesk::UInt16>(record.colour), true);
    ent->close();
  }
  return 1;
}

CString Atr_CommentHeader() {
  return thunk_getTvxProductName() + kHeaderMark;
}

int Atr_BlockComments(int read, const TCHAR* write, CString* out) {
  AcDbObjectId block = FindFrameBlock();
  if (block.isNull()) return 0;
  AcDbBlockTableRecord* rec = nullptr;
  if (acdbOpenObject(rec, block, read ? AcDb::kForRead : AcDb::kForWrite) != Acad::eOk) return 0;
  int ok = 1;
  CString header = Atr_CommentHeader();
  if (read) {
    if (out) *out = Atr_TextAfterHeader(rec->comments(), static_cast<const TCHAR*>(header)).c_str();
  } else {
    CString text;
    text.Format(L"%s%c%c%s", static_cast<const TCHAR*>(header), 13, 10, write ? write : L"");
    ok = rec->setComments(text) == Acad::eOk ? 1 : 0;
  }
  rec->close();
  return ok;
}

int Atr_WriteAssignText(const TCHAR* text) {
  return Atr_BlockComments(0, text, nullptr);
}

// ---- The frame attribute set -------------------------------------------------------------------

AcDbObjectId ATR_FRAME::FindFrameReference() {
  AcDbObjectId id;
  resbuf* filter = acutBuildList(2, kAtrBlockName, RTNONE);
  ads_name ss;
  if (acedSSGet(L"X", nullptr, nullptr, filter, ss) == RTNORM) {
    ads_name first;
    if (acedSSName(ss, 0, first) == RTNORM) acdbGetObjectId(id, first);
    acedSSFree(ss);
  }
  acutRelRb(filter);
  return id;
}

int ATR_FRAME::ReadAttributes() {
  attributes.clear();
  AcDbBlockReference* ref = nullptr;
  if (frameRef.isNull() || acdbOpenObject(ref, frameRef, AcDb::kForRead) != Acad::eOk) return 0;
  CString name;
  AcDbBlockTableRecord* def = nullptr;
  if (acdbOpenObject(def, ref->blockTableRecord(), AcDb::kForRead) == Acad::eOk) {
    name = def->getName();
    def->close();
  }
  if (Upper(name) != kAtrBlockName) {
    ref->close();
    return 0;
  }
  state = 1;
  std::vector<ATR_DEF> defs;
  AcDbObjectId block = FindFrameBlock();
  if (!block.isNull() && acdbOpenObject(def, block, AcDb::kForRead) == Acad::eOk) {
    AcDbBlockTableRecordIterator* it = nullptr;
    if (def->newIterator(it) == Acad::eOk) {
      for (; !it->done() && static_cast<int>(defs.size()) < kDrnMaxDefs; it->step()) {
        AcDbEntity* ent = nullptr;
        if (it->getEntity(ent, AcDb::kForRead) != Acad::eOk) continue;
        if (auto* ad = AcDbAttributeDefinition::cast(ent)) {
          if (*ad->tagConst() && *ad->promptConst() && Atr_JustifyCode(ad, nullptr, nullptr) != -1)
            defs.push_back({ad->tagConst(), ad->promptConst(), ad->position()});
        }
        ent->close();
      }
      delete it;
    }
    def->close();
  }
  AcDbObjectIterator* it = ref->attributeIterator();
  ref->close();
  for (; it && !it->done(); it->step()) {
    ATR_DT record;
    if (!Atr_ReadTextRecord(record, it->objectId(), kAtrOnlyAttributes | kAtrReadText | kAtrReset)) continue;
    for (const ATR_DEF& d : defs) {
      if (d.position.distanceTo(record.refPoint) <= kMatchTolerance) {
        record.tag = d.tag;
        record.prompt = d.prompt;
        break;
      }
    }
    StyleNameOf(record);
    attributes.push_back(record);
  }
  delete it;
  return 1;
}

CString ATR_FRAME::ReadAssignText() {
  CString text;
  Atr_BlockComments(1, nullptr, &text);
  Atr_AssignSlots(text, attributes);
  return text;
}

int ATR_FRAME::StyleNameOf(ATR_DT& record) const {
  record.styleName.Empty();
  for (const T_STYLE& s : styles) {
    if (s.id == record.styleId) {
      record.styleName = s.name;
      return 1;
    }
  }
  return 0;
}

void ATR_FRAME::LoadAssignSettings() {
  CTvxRegKey key;
  if (!key.Open(Tvx_GetProfileRegKey() + L"\\Zuwaku", 0)) return;
  hasAssign = true;
  for (int& f : assign.flags) f = 0;
  assign.dbPosition = 0;
  if (state > 0) assign.blockName = kAtrBlockName;
  assign.autoBlock = static_cast<int>(key.GetDword(L"AutoBlock", 1));
  CString* texts[6] = {nullptr, &assign.justifyText, &assign.heightText, &assign.colourText, &assign.angleText,
                       &assign.styleText};
  for (int i = 0; i < 6; ++i) {
    CString name;
    name.Format(L"Check%d", i);
    if (static_cast<int>(key.GetDword(name, 0)) < 1) continue;
    assign.flags[i] = 1;
    TCHAR value[256];
    name.Format(L"Val%d", i);
    if (key.GetString(name, value) && texts[i]) *texts[i] = value;
  }
}

int Atr_SaveAssignSettings(const ATR_ASSIGN& record) {
  CTvxRegKey key;
  if (!key.Open(Tvx_GetProfileRegKey() + L"\\Zuwaku", 1)) return 0;
  key.SetDword(L"AutoBlock", record.autoBlock ? 1 : 0);
  const CString* texts[6] = {nullptr, &record.justifyText, &record.heightText, &record.colourText,
                             &record.angleText, &record.styleText};
  for (int i = 0; i < 6; ++i) {
    CString name;
    name.Format(L"Check%d", i);
    key.SetDword(name, record.flags[i] ? 1 : 0);
    name.Format(L"Val%d", i);
    key.SetString(name, texts[i] ? static_cast<const TCHAR*>(*texts[i]) : L"");
  }
  return 1;
}

int ATR_FRAME::Collect(int explode) {
  databases.clear();
  dbPath.Empty();
  dbName.Empty();
  assignText.Empty();
  state = 0;
  frameRef = AcDbObjectId();
  exploded.clear();
  styles.clear();

  AcDbDatabase* db = Tvx_WorkingDatabase();
  AcDbTextStyleTable* table = nullptr;
  if (db && db->getTextStyleTable(table, AcDb::kForRead) == Acad::eOk) {
    AcDbTextStyleTableIterator* it = nullptr;
    if (table->newIterator(it) == Acad::eOk) {
      for (; !it->done(); it->step()) {
        AcDbTextStyleTableRecord* rec = nullptr;
        if (it->getRecord(rec, AcDb::kForRead) != Acad::eOk) continue;
        if (*rec->getName()) styles.push_back({rec->getName(), rec->objectId()});
        rec->close();
      }
      delete it;
    }
    table->close();
  }

  CString failure;
  {
    CTvxRegKey settings;
    if (!settings.Open(Drn_RegKey(L"Settings"), 0)) {
      failure = L"Dornelがｲﾝｽﾄｰﾙされていません.";
    } else {
      TCHAR value[256];
      int max = settings.GetString(L"TreeDbMax", value) ? _wtoi(value) : 0;
      for (int i = 1; i <= std::min(max, 999); ++i) {
        CString name;
        name.Format(L"UseDB%d", i);
        if (settings.GetString(name, value) && Tvx_FileExists(value)) databases.push_back(value);
      }
      if (databases.empty()) {
        failure = L"Dornelでﾃﾞｰﾀﾍﾞｰｽが接続されていません.";
      } else {
        dbPath = databases[0];
        dbName = Upper(Tvx_GetFileTitle(dbPath));
      }
    }
  }
  if (!failure.IsEmpty()) {
    Say(failure);
    return 0;
  }

  frameRef = FindFrameReference();
  if (!frameRef.isNull()) {
    state = 1;
    ReadAttributes();
    assignText = ReadAssignText();
    if (explode) {
      ads_name last = {0, 0};
      acdbEntLast(last);
      ads_name ref;
      acdbGetAdsName(ref, frameRef);
      int rc = acedCommandS(RTSTR, L"_.EXPLODE", RTENAME, ref, RTNONE);
      if (rc == RTNORM) rc = acedCommandS(RTNONE);
      if (rc != RTNORM) {
        CString text;
        text.Format(L"TVXｴﾗｰ : 図枠ﾌﾞﾛｯｸ [%s] が分解できません。", kAtrBlockName);
        Say(text);
        return 0;
      }
      ads_name e;
      bool more = last[0] || last[1] ? acdbEntNext(last, e) == RTNORM : acdbEntNext(nullptr, e) == RTNORM;
      while (more) {
        // The entity chain walks into a reference's attributes: only entities of their own count.
        AcDbObjectId id;
        AcDbEntity* ent = nullptr;
        if (acdbGetObjectId(id, e) == Acad::eOk && acdbOpenObject(ent, id, AcDb::kForRead) == Acad::eOk) {
          if (!AcDbAttribute::cast(ent) && !AcDbSequenceEnd::cast(ent)) exploded.push_back(id);
          ent->close();
        }
        ads_name next;
        more = acdbEntNext(e, next) == RTNORM;
        e[0] = next[0];
        e[1] = next[1];
      }
      state = 2;
      frameRef = AcDbObjectId();
      resbuf* filter = acutBuildList(0, L"ATTDEF", RTNONE);
      for (ATR_DT& r : attributes) {
        r.entity = AcDbObjectId();
        ads_point p = {r.refPoint.x, r.refPoint.y, r.refPoint.z};
        ads_name ss;
        if (acedSSGet(L"C", p, p, filter, ss) == RTNORM) {
          ads_name first;
          AcDbObjectId id;
          if (acedSSName(ss, 0, first) == RTNORM && acdbGetObjectId(id, first) == Acad::eOk) r.entity = id;
          acedSSFree(ss);
        }
      }
      acutRelRb(filter);
    }
    int at = assignText.Find(L".MDB");
    if (at > 0) {
      CString dbKey = assignText.Left(at);
      for (const CString& path : databases) {
        if (Tvx_GetFileTitle(path).CompareNoCase(dbKey) == 0) {
          dbPath = path;
          dbName = dbKey;
          break;
        }
      }
    }
  }
  if (!hasAssign) LoadAssignSettings();
  return 1;
}
