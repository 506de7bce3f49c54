// The object-scale services of the module: busy test, stamp writer, the GUI's scale list, the
// drawing's current scale entry and the stamping of a selection.
#include <cmath>
#include <cwchar>

#include "db/dbtrans.h"
#include "sc_module.h"
#include "tvx_dimprops.h"
#include "tvx_guicall.h"
#include "tvx_numeric.h"
#include "tvx_objscale.h"
#include "tvx_selids.h"
#include "tvx_sysvardict.h"

namespace {

// Does the work the commands and reactors share on the current document's database: counting
// running commands, writing stamps and keeping the scale list and current scale entry.
// Sc_StampSelection brings most of it together. It sorts the selection into chamfer groups and
// single objects, stamps the singles through Sc_WriteStamp, gives dimensions their scale and
// length factor, and leaves the groups to the container. Each stamp has its own transaction, so
// one object that cannot be opened does not hold up the rest.
AcDbDatabase* CurDb() {
  AcApDocument* doc = acDocManager ? acDocManager->curDocument() : nullptr;
  return doc ? doc->database() : nullptr;
}

// The first item of the object's TVXOBJSC record when it is a 1000 string.
bool StampText(const AcDbObject* object, CString* text) {
  // The chain starts with the application name, so the first item of data is the second link.
  resbuf* xdata = object->xData(TVX_XDATA_OBJSCALE);
  bool found = xdata && xdata->rbnext && xdata->rbnext->restype == 1000 && xdata->rbnext->resval.rstring;
  // Copied before the chain that owns the string is released.
  if (found) *text = xdata->rbnext->resval.rstring;
  if (xdata) acutRelRb(xdata);
  return found;
}

// The container of SETOBJSCVAL and CHKOBJSC, which moves the progress meter before each group.
class CProgressChamferCtr : public CScChamferDimensionCtr {
 public:
  int m_nObjects = 0;
  int m_nGroups = 0;

 protected:
  void BeforeRescale(int order) override {
    // Groups go on where the single objects stopped: with 6 objects and 2 groups, order 1 gives
    // 1000 * 7 / 8 = 875.
    acedSetStatusBarProgressMeterPos(1000 * (m_nObjects + order) / (m_nObjects + m_nGroups));
  }
};

}  // namespace

int Sc_RunningCount(const TCHAR* globalName) {
  resbuf value{};
  if (Tvx_GetVar(L"CMDNAMES", &value) != RTNORM || value.restype != RTSTR) return 0;
  CString names = value.resval.rstring ? value.resval.rstring : L"";
  acutDelString(value.resval.rstring);
  return Sc_CountRunning(names, globalName);
}

// CMDNAMES separates its names by apostrophes. "LINE'ZOOM" gets a closing one, so the loop cuts
// out LINE and ZOOM and counts 2. An empty text counts 0, because empty pieces are skipped.
int Sc_CountRunning(CString names, const TCHAR* globalName) {
  names.MakeUpper();
  if (names.Left(1) == L"'") names = names.Mid(1);
  if (names.Right(1) != L"'") names += L"'";
  int count = 0, own = 0;
  for (int at = 0, next; (next = names.Find(L'\'', at)) >= 0; at = next + 1) {
    CString name = names.Mid(at, next - at);
    if (name.IsEmpty()) continue;
    ++count;
    if (name.CompareNoCase(globalName) == 0) ++own;
  }
  return own > 1 ? 9999 : count;
}

bool Sc_IsBusy(const TCHAR* globalName) {
  // Two allows the command itself and one other. The 9999 for a command running twice is always
  // above the limit.
  if (Sc_RunningCount(globalName) <= 2) return false;
  acutPrintf(L"\n既に実行中です.");
  return true;
}

int Sc_WriteStamp(AcDbObjectId id, const TCHAR* scaleText, double drawingScale) {
  AcDbTransactionManager* tm = Tvx_GetTransactionManager();
  if (!tm || !scaleText) return 0;
  tm->startTransaction();
  AcDbObject* object = nullptr;
  if (tm->getObject(object, id, AcDb::kForWrite) != Acad::eOk || !object) {
    // Ended on this path too, or the transaction would stay open around all later work.
    tm->endTransaction();
    return 0;
  }
  Tvx_WriteObjectScaleRecords(object, scaleText, drawingScale);
  if (AcDbDimension* dimension = AcDbDimension::cast(object))
    Tvx_ApplyDimElementStyle(dimension, CString(scaleText).CompareNoCase(TVX_DWGSCALE_TEXT) != 0);
  tm->endTransaction();
  return 1;
}

double Sc_DrawingScale() {
  resbuf value{};
  // A DIMSCALE of 0 is passed on as 0; Sc_DimLinearFactor then turns it down.
  if (Tvx_GetVar(L"DIMSCALE", &value) == RTNORM && value.restype == RTREAL) return value.resval.rreal;
  return 1.0;
}

bool Sc_DimLinearFactor(const TCHAR* scaleText, double drawingScale, double* dimlfac) {
  double factor = Tvx_ScaleTextToFactor(scaleText);
  if (!std::wcschr(scaleText, L'/') && !std::wcschr(scaleText, L':')) factor = 1.0 / drawingScale;
  // With a drawing scale of 10 and a factor of 0.5 this gives 0.1 / 0.5 = 0.2. A text without
  // separator gives 0.1 / 0.1 = 1, so lengths stay as measured.
  double value = (1.0 / drawingScale) / factor;
  // A zero scale or drawing scale would write an endless factor into the drawing.
  if (!std::isfinite(value) || !(value > 0)) return false;
  *dimlfac = value;
  return true;
}

int TvxCmdSetText(const TCHAR* text) {
  // A null text becomes an empty string, since acutBuildList needs a valid string after RTSTR.
  return Tvx_InvokeGui(acutBuildList(RTSTR, L"ArxCmd_SetText", RTSTR, L"1", RTSTR, text ? text : L"", RTNONE),
                       L"\nError:TvxCmdSetText()");
}

int TvxScClrCmbList() {
  return Tvx_InvokeGui(acutBuildList(RTSTR, L"TvxScClrCmbList", RTNONE), L"\nError:TvxScClrCmbList()");
}

void Sc_FillScaleList() {
  std::vector<CString> texts;
  AcDbDatabase* db = CurDb();
  // Each entity is opened for read and closed again: one transaction over model space would hold
  // every entity of the drawing open until the scan ends, at every drawing load.
  AcDbBlockTableRecord* space = nullptr;
  if (db && acdbOpenObject(space, db->modelSpaceId(), AcDb::kForRead) == Acad::eOk) {
    AcDbBlockTableRecordIterator* it = nullptr;
    space->newIterator(it);
    for (; it && !it->done(); it->step()) {
      AcDbEntity* entity = nullptr;
      CString text;
      // An entity that does not open is passed over and needs no close.
      if (it->getEntity(entity, AcDb::kForRead) != Acad::eOk) continue;
      bool stamped = StampText(entity, &text);
      entity->close();
      if (!stamped) continue;
      bool known = false;
      // Keeps each text once, in the order of first appearance.
      for (const CString& t : texts) known = known || t == text;
      if (!known) texts.push_back(text);
    }
    delete it;
    space->close();
  }
  TvxScClrCmbList();
  for (const CString& text : texts) TvxScAddCmbList(text, 0);
  CString current;
  TvxScAddCmbList(Sc_ReadCurrentScale(&current) ? static_cast<const TCHAR*>(current) : TVX_DWGSCALE_TEXT, 0);
}

bool Sc_ReadCurrentScale(CString* text) {
  return Tvx_ReadSysVarText(CurDb(), TVX_CURSC_RECORD, text);
}

void Sc_WriteCurrentScale(const TCHAR* text) {
  Tvx_WriteSysVarText(CurDb(), TVX_CURSC_RECORD, text);
}

void Sc_StampSelection(const ads_name ss, const TCHAR* scaleText, double drawingScale) {
  CProgressChamferCtr groups;
  std::vector<AcDbObjectId> ids;
  for (AcDbObjectId id : Tvx_SelectionIds(ss))
    if (!groups.Add(id, scaleText)) ids.push_back(id);
  // Both counts must be set before RescaleAll, because BeforeRescale divides by their sum.
  groups.m_nObjects = static_cast<int>(ids.size());
  groups.m_nGroups = static_cast<int>(groups.m_groups.size());
  int total = groups.m_nObjects + groups.m_nGroups;
  acedSetStatusBarProgressMeter(L"寸法図形処理中", 0, 1000);
  double dimlfac = 1.0;
  bool scalesLength = Sc_DimLinearFactor(scaleText, drawingScale, &dimlfac);
  for (int i = 0; i < groups.m_nObjects; ++i) {
    // With 3 objects and 1 group the meter goes to 250, 500 and 750; the last quarter is left to
    // the group. The total cannot be 0 inside the loop.
    acedSetStatusBarProgressMeterPos(1000 * (i + 1) / total);
    AcDbObjectId id = ids[i];
    Sc_WriteStamp(id, scaleText, drawingScale);
    AcDbEntity* entity = nullptr;
    // Opens the object only after Sc_WriteStamp has ended its transaction, as an object still open
    // for write could not be opened for read.
    if (acdbOpenObject(entity, id, AcDb::kForRead) != Acad::eOk) continue;
    if (AcDbDimension* dimension = AcDbDimension::cast(entity)) {
      if (dimension->upgradeOpen() == Acad::eOk) {
        dimension->setDimscale(drawingScale);
        // DIMLFAC multiplies measured lengths, so a three-point angular dimension goes without it.
        // When no usable factor came out, dimensions keep the one they have.
        if (!AcDb3PointAngularDimension::cast(dimension) && scalesLength) dimension->setDimlfac(dimlfac);
        // Rebuilds the dimension's block, so the drawing shows the new values at once.
        dimension->recomputeDimBlock();
      }
    }
    entity->close();
  }
  groups.RescaleAll(drawingScale);
  acedRestoreStatusBar();
}
