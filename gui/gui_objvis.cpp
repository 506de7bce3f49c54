// OBJON and OBJOFF: texts, dimensions, hatchings and draft lines of model space shown or hidden,
// and the drawing's record of the visible kinds ("TVXOBJVIS" in "TVXSYSVAR").
#include <cstdlib>
#include <vector>

#include "toolbar_display.h"
#include "gui_commands.h"
#include "tvx_colors.h"
#include "tvx_pick.h"
#include "tvx_settings.h"
#include "tvx_xdata.h"

namespace {

constexpr int kText = 1;
constexpr int kDimension = 2;
constexpr int kHatch = 4;
constexpr int kDraft = 8;
constexpr int kAll = 255;

constexpr const TCHAR* kSysVarDict = L"TVXSYSVAR";
constexpr const TCHAR* kObjVisRecord = L"TVXOBJVIS";

// The line type and colour of a reference line set of the line-type presets.
struct ReferenceLine {
  CString linetype;
  int color;
};

CString CmnText(const TCHAR* format, int set, const TCHAR* def) {
  CString key;
  key.Format(format, set);
  TCHAR text[256] = L"";
  Tvx_GetCfgCmnStr(key, text, def);
  return text;
}

ReferenceLine ReadReference(int set, const TCHAR* defLinetype, int defColor) {
  ReferenceLine ref;
  ref.linetype = CmnText(L"TvxLineType/Lin%03d", set, defLinetype);
  if (ref.linetype == L"*" || ref.linetype.CompareNoCase(L"BYLAYER") == 0)
    ref.linetype = CmnText(L"TvxLineType/Lln%03d", set, L"DRAFT");
  CString def;
  def.Format(L"%d", defColor);
  ref.color = Tvx_ColorNameToIndex(CmnText(L"TvxLineType/Col%03d", set, def));
  if (ref.color == 256) ref.color = Tvx_ColorNameToIndex(CmnText(L"TvxLineType/Lcl%03d", set, def));
  return ref;
}

bool HasXdata(const AcDbEntity* entity, const TCHAR* app) {
  resbuf* rb = entity->xData(app);
  if (!rb) return false;
  acutRelRb(rb);
  return true;
}

// A leader's chamfer sub-line names itself, and its leader names it back.
bool IsLeaderChamferLine(const AcDbEntity* entity) {
  resbuf* child = entity->xData(L"TVXLEADERCHILD");
  if (!child) return false;
  bool result = false;
  if (Tvx_XdataHandleIs(child, L"MYHANDLE", entity->objectId(), nullptr)) {
    AcDbObjectId leaderId = Tvx_GetXdataHandleId(child, L"LEADER");
    AcDbEntity* leader = nullptr;
    if (!leaderId.isNull() && acdbOpenAcDbEntity(leader, leaderId, AcDb::kForRead) == Acad::eOk) {
      resbuf* data = leader->xData(L"TVXLEADER");
      result = data && !Tvx_GetXdataHandleId(data, L"CHMFERSUBLINE").isNull() &&
               Tvx_GetXdataHandleId(data, L"CHMFERSUBLINE") == entity->objectId();
      if (data) acutRelRb(data);
      leader->close();
    }
  }
  acutRelRb(child);
  return result;
}

// The kinds (text, dimension, hatching, draft line) an entity belongs to.
int KindsOf(const AcDbEntity* entity, const ReferenceLine refs[3]) {
  CString linetype;
  int color = 0;
  Tvx_GetEffectiveLinetypeColor(entity, linetype, color);
  bool dimLinetype = linetype.CompareNoCase(refs[1].linetype) == 0;
  bool mtext = entity->isKindOf(AcDbMText::desc());
  bool leaderChild = HasXdata(entity, L"TVXLEADERCHILD");
  int kinds = 0;
  bool blockRef = entity->isKindOf(AcDbBlockReference::desc());
  if (entity->isKindOf(AcDbDimension::desc()) || entity->isKindOf(AcDbLeader::desc()) ||
      entity->isKindOf(AcDbFcf::desc()) ||
      (blockRef && (HasXdata(entity, L"TVXDATUMSYM") || HasXdata(entity, L"TVX_BALLOON") ||
                    HasXdata(entity, L"TVX_WELDARROWSLIST"))) ||
      (dimLinetype && (mtext || entity->isKindOf(AcDbCircle::desc()) ||
                       (entity->isKindOf(AcDbLine::desc()) && color == refs[1].color))) ||
      (leaderChild && (mtext || IsLeaderChamferLine(entity))))
    kinds |= kDimension;
  if ((linetype.CompareNoCase(refs[0].linetype) == 0 && (refs[0].color < 0 || color == refs[0].color)) ||
      linetype.CompareNoCase(L"HOJO") == 0)
    kinds |= kDraft;
  if (entity->isKindOf(AcDbHatch::desc())) kinds |= kHatch;
  if ((entity->isKindOf(AcDbText::desc()) || (mtext && !dimLinetype)) && !(leaderChild && mtext)) kinds |= kText;
  return kinds;
}

void ObjOnOff(bool on) {
  acedInitGet(1, L"Text Dimension Hatch dRaft All");
  CString prompt;
  prompt.Format(L"\n%sするｵﾌﾞｼﾞｪｸﾄ (T=文字 /D=寸法 /H=ﾊｯﾁﾝｸﾞ /R=下書線 /A=全て) ? ", on ? L"表示" : L"非表示に");
  TCHAR keyword[64] = L"";
  if (acedGetKword(prompt, keyword, 64) != RTNORM) return;
  struct Choice {
    const TCHAR* keyword;
    int kinds;
    int barBits;  // the display toolbar's bits of the same kinds
  };
  const Choice choices[] = {{L"Text", kText, 8}, {L"Dimension", kDimension, 4}, {L"Hatch", kHatch, 2},
                            {L"dRaft", kDraft, 1}, {L"All", kAll, 15}};
  const Choice* chosen = nullptr;
  for (const Choice& c : choices)
    if (CString(keyword).CompareNoCase(c.keyword) == 0) chosen = &c;
  if (!chosen) return;
  Tvx_SetObjectVisibility(chosen->kinds, on);
  int value = Tvx_GetObjVisFlags();
  // The display toolbar keeps its value as the document's TvxVisibleMode (15 until first stored).
  int bar = Tvx_GetCfgCurInt(L"TvxVisibleMode", 15);
  if (on) {
    value |= chosen->kinds;
    bar |= chosen->barBits;
  } else {
    value = chosen->kinds == kAll ? 0 : value & ~chosen->kinds;
    bar = chosen->kinds == kAll ? 0 : bar & ~chosen->barBits;
  }
  Tvx_SetCfgCurInt(L"TvxVisibleMode", bar);
  if (Tvx_Bar2Visible() >= 0) {
    Tvx_Bar2SetVisible(bar);
    Tvx_PostToolBoxRefresh();
  }
  Tvx_SetObjVisFlags(value);
}

}  // namespace

void Tvx_SetObjectVisibility(int kinds, bool visible) {
  const ReferenceLine refs[3] = {ReadReference(1, L"*", 134), ReadReference(4, L"DIMENSION", 3),
                                 ReadReference(2, L"CONTINUOUS", 6)};
  AcDbDatabase* db = acdbHostApplicationServices()->workingDatabase();
  AcDbBlockTable* table = nullptr;
  AcDbBlockTableRecord* model = nullptr;
  if (!db || db->getBlockTable(table, AcDb::kForRead) != Acad::eOk) {
    acutPrintf(L"\nunable to obtain BlockTableRecord");
    return;
  }
  Acad::ErrorStatus es = table->getAt(ACDB_MODEL_SPACE, model, AcDb::kForRead);
  table->close();
  if (es != Acad::eOk || !model) {
    acutPrintf(L"\nunable to obtain BlockTableRecord");
    return;
  }
  const AcDb::Visibility target = visible ? AcDb::kVisible : AcDb::kInvisible;
  // The first command of a kind walks the whole of model space, most of which shows already: an
  // entity is classed only when its visibility would change, and only those the transaction
  // holds and writes (one held open elsewhere is looked at in the transaction).
  std::vector<AcDbObjectId> candidates;
  AcDbBlockTableRecordIterator* it = nullptr;
  model->newIterator(it);
  for (; it && !it->done(); it->step()) {
    AcDbObjectId id;
    if (it->getEntityId(id) != Acad::eOk) continue;
    AcDbEntity* entity = nullptr;
    es = acdbOpenAcDbEntity(entity, id, AcDb::kForRead);
    if (es == Acad::eWasOpenForWrite) candidates.push_back(id);
    if (es != Acad::eOk || !entity) continue;
    const bool change = entity->visibility() != target && (KindsOf(entity, refs) & kinds);
    entity->close();
    if (change) candidates.push_back(id);
  }
  delete it;
  AcDbTransactionManager* tm = actrTransactionManager;
  tm->startTransaction();
  for (AcDbObjectId id : candidates) {
    AcDbEntity* entity = nullptr;
    if (tm->getObject(entity, id, AcDb::kForRead) != Acad::eOk || !entity) continue;
    if (entity->visibility() == target || !(KindsOf(entity, refs) & kinds)) continue;
    if (tm->getObject(entity, id, AcDb::kForWrite) == Acad::eOk) entity->setVisibility(target);
  }
  // The changes are kept even when model space does not close.
  es = model->close();
  if (es != Acad::eOk) acutPrintf(L"Error %d closing block table record.\n", static_cast<int>(es));
  tm->endTransaction();
}

int Tvx_GetObjVisFlags() {
  AcDbDatabase* db = acdbHostApplicationServices()->workingDatabase();
  AcDbDictionary* nod = nullptr;
  if (!db || db->getNamedObjectsDictionary(nod, AcDb::kForRead) != Acad::eOk) return kAll;
  int value = kAll;
  AcDbDictionary* sysvar = nullptr;
  if (nod->getAt(kSysVarDict, sysvar, AcDb::kForRead) == Acad::eOk && sysvar) {
    AcDbXrecord* record = nullptr;
    if (sysvar->getAt(kObjVisRecord, record, AcDb::kForRead) == Acad::eOk && record) {
      resbuf* chain = nullptr;
      if (record->rbChain(&chain) == Acad::eOk) {
        for (resbuf* rb = chain; rb; rb = rb->rbnext) {
          if (rb->restype == 70) {
            value = rb->resval.rint;
            break;
          }
        }
        acutRelRb(chain);
      }
      record->close();
    }
    sysvar->close();
  }
  nod->close();
  return value;
}

// The dictionary is shared with symbol placement: made when missing, never replaced; only the
// visibility record is written.
int Tvx_SetObjVisFlags(int kinds) {
  AcDbDatabase* db = acdbHostApplicationServices()->workingDatabase();
  AcDbDictionary* nod = nullptr;
  if (!db || db->getNamedObjectsDictionary(nod, AcDb::kForWrite) != Acad::eOk) return 1;
  AcDbDictionary* sysvar = nullptr;
  if (nod->getAt(kSysVarDict, sysvar, AcDb::kForWrite) != Acad::eOk || !sysvar) {
    sysvar = new AcDbDictionary();
    AcDbObjectId id;
    if (nod->setAt(kSysVarDict, sysvar, id) != Acad::eOk) {
      delete sysvar;
      nod->close();
      return 1;
    }
  }
  nod->close();
  AcDbXrecord* record = nullptr;
  if (sysvar->getAt(kObjVisRecord, record, AcDb::kForWrite) != Acad::eOk || !record) {
    record = new AcDbXrecord();
    AcDbObjectId id;
    if (sysvar->setAt(kObjVisRecord, record, id) != Acad::eOk) {
      delete record;
      sysvar->close();
      return 1;
    }
  }
  sysvar->close();
  resbuf* data = acutBuildList(70, static_cast<short>(kinds), RTNONE);
  if (data) {
    record->setFromRbChain(*data);
    acutRelRb(data);
  }
  record->close();
  return 1;
}

void Tvx_ObjOffCmd() {
  ObjOnOff(false);
}

void Tvx_ObjOnCmd() {
  ObjOnOff(true);
}
