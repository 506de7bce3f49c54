#include "tvx_reactors.h"

#include <cmath>

#include "tvx_pick.h"

namespace {

AcApDataManager<TvxReactorDocData>& DocDataManager() {
  static AcApDataManager<TvxReactorDocData> manager;
  return manager;
}

AcEdInputPointManager* PointManager(AcApDocument* doc) {
  return doc ? doc->inputPointManager() : nullptr;
}

int Trans(ads_point point, int from, int to, int displacement) {
  resbuf rbFrom{}, rbTo{};
  rbFrom.restype = rbTo.restype = RTSHORT;
  rbFrom.resval.rint = static_cast<short>(from);
  rbTo.resval.rint = static_cast<short>(to);
  ads_point in = {point[0], point[1], point[2]};
  return acedTrans(in, &rbFrom, &rbTo, displacement, point);
}

}  // namespace

TvxReactorDocData* Tvx_GetReactorDocData(AcApDocument* doc) {
  if (!doc) doc = acDocManager->curDocument();
  return doc ? &DocDataManager().docData(doc) : nullptr;
}

// ---- CTvxInputContextReactor ------------------------------------------------------------------

CTvxInputContextReactor::CTvxInputContextReactor(AcApDocument* doc)
    : m_pDoc(doc), m_nCount(0), m_nTarget(0), m_nMode(-1), m_ptLast(AcGePoint3d::kOrigin) {
  if (AcEdInputPointManager* manager = PointManager(doc)) manager->addInputContextReactor(this);
}

CTvxInputContextReactor::~CTvxInputContextReactor() {
  Detach();
}

void CTvxInputContextReactor::Attach(AcApDocument* doc) {
  Detach();
  m_pDoc = doc;
  if (AcEdInputPointManager* manager = PointManager(doc)) manager->addInputContextReactor(this);
}

void CTvxInputContextReactor::Detach() {
  if (AcEdInputPointManager* manager = PointManager(m_pDoc)) manager->removeInputContextReactor(this);
  m_pDoc = nullptr;
}

AcApDocument* CTvxInputContextReactor::GetDocument() {
  return m_pDoc;
}

int CTvxInputContextReactor::IsAttached() {
  return m_pDoc != nullptr;
}

void CTvxInputContextReactor::ArmCommand(const TCHAR* text) {
  m_nMode = 1;
  m_nCount = 0;
  m_strCommand = text ? text : L"";
}

void CTvxInputContextReactor::ArmCommandAfter(int count, const TCHAR* text) {
  m_nTarget = count;
  m_nMode = 0;
  m_nCount = 0;
  m_strCommand = text ? text : L"";
}

void CTvxInputContextReactor::endDragSequence(Acad::PromptStatus status, AcGePoint3d& pickPoint,
                                              AcGeVector3d& vec) {
  if (m_nMode != 1 || status != Acad::eNormal) return;
  m_ptLast = pickPoint;
  if (!m_strCommand.IsEmpty()) Tvx_SendCommandString(m_strCommand);
}

void CTvxInputContextReactor::endGetPoint(Acad::PromptStatus status, const AcGePoint3d& point,
                                          const ACHAR*& keyword) {
  if (m_nMode != 0 || status != Acad::eNormal) return;
  // The count runs past the target afterwards, so the text goes out once.
  if (++m_nCount == m_nTarget) {
    m_ptKept = point;
    Tvx_SendCommandString(m_strCommand);
  }
}

// ---- asdkInputPointMonitor --------------------------------------------------------------------

asdkInputPointMonitor::asdkInputPointMonitor(int attach, AcApDocument* doc) : m_pDoc(nullptr) {
  if (attach) {
    m_pDoc = doc;
    if (AcEdInputPointManager* manager = PointManager(doc)) manager->addPointMonitor(this);
    if (TvxReactorDocData* data = Tvx_GetReactorDocData()) data->m_pMonitor = this;
  }
  if (TvxReactorDocData* data = Tvx_GetReactorDocData()) data->m_bKeyPointPick = 0;
}

// The monitor leaves its document's manager whenever it was added there, even when it was made
// the monitor of another (current) document's record: a manager must never keep a destroyed
// monitor.
asdkInputPointMonitor::~asdkInputPointMonitor() {
  if (!m_pDoc) return;
  if (AcEdInputPointManager* manager = PointManager(m_pDoc)) manager->removePointMonitor(this);
  for (AcApDocument* doc : {m_pDoc, acDocManager->curDocument()}) {
    TvxReactorDocData* data = doc ? Tvx_GetReactorDocData(doc) : nullptr;
    if (data && data->m_pMonitor == this) data->m_pMonitor = nullptr;
  }
}

Acad::ErrorStatus asdkInputPointMonitor::monitorInputPoint(
    bool& appendToTooltipStr, ACHAR*& additionalTooltipString, AcGiViewportDraw* drawContext,
    AcApDocument* document, bool pointComputed, int history, const AcGePoint3d& lastPoint,
    const AcGePoint3d& rawPoint, const AcGePoint3d& grippedPoint, const AcGePoint3d& cartesianSnappedPoint,
    const AcGePoint3d& osnappedPoint, AcDb::OsnapMask osnapMask, const TvxCustomOsnaps& customOsnapModes,
    AcDb::OsnapMask osnapOverrides, const TvxCustomOsnaps& customOsnapOverrides,
    const AcDbObjectIdArray& apertureEntities, const TvxNestedIds& nestedApertureEntities,
    const TvxGsMarkers& gsSelectionMark, const AcDbObjectIdArray& keyPointEntities,
    const TvxNestedIds& nestedKeyPointEntities, const TvxGsMarkers& keyPointGsSelectionMark,
    const TvxCurves& alignmentPaths, const AcGePoint3d& computedPoint, const ACHAR* tooltipString) {
  appendToTooltipStr = false;
  const int kPickKinds = 0x2000 | 0x4000 | 0x8000;
  if ((history & kPickKinds) && (history & 0x2) && keyPointEntities.length() > 0) {
    if (TvxReactorDocData* data = Tvx_GetReactorDocData()) data->m_bKeyPointPick = 1;
  }
  return Acad::eOk;
}

bool asdkInputPointMonitor::excludeFromOsnapCalculation(const AcArray<AcDbObjectId>& nestedEntity,
                                                        Adesk::IntPtr gsSelectionMark) {
  return false;
}

// ---- Nested-command watch ---------------------------------------------------------------------

int Tvx_RunWatchedCommand(const resbuf* tokens, bool* cancelled) {
  AcApDocument* doc = acDocManager->curDocument();
  TvxReactorDocData* data = Tvx_GetReactorDocData(doc);
  CTvxInputContextReactor reactor;
  reactor.ArmCommand(L"\n");
  if (AcEdInputPointManager* manager = PointManager(doc)) manager->addInputContextReactor(&reactor);
  if (data) {
    data->m_bWatchCancel = 1;
    data->m_bCancelled = 0;
  }
  int status = acedCmdS(tokens);
  if (AcEdInputPointManager* manager = PointManager(doc)) manager->removeInputContextReactor(&reactor);
  if (data) data->m_bWatchCancel = 0;
  if (cancelled) *cancelled = data && data->m_bCancelled;
  return status;
}

// ---- Coordinate conversions -------------------------------------------------------------------

int Tvx_UcsToWcsInPlace(ads_point point) {
  return Trans(point, 1, 0, 0);
}

int Tvx_WcsToUcsInPlace(ads_point point) {
  return Trans(point, 0, 1, 0);
}

int Tvx_WcsToUcsVectorInPlace(ads_point vector) {
  return Trans(vector, 0, 1, 1);
}

double Tvx_AngleToUcs(double angle) {
  resbuf rb{};
  if (acedGetVar(L"UCSXDIR", &rb) != RTNORM) return angle;
  return angle - std::atan2(rb.resval.rpoint[1], rb.resval.rpoint[0]);
}
