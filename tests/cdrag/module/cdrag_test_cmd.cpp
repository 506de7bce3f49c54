// A command module built on CDrag, for the tests: TVX_DRAGTEST runs one drag of a rubber-band line
// from (0,0) with the calling pattern of the system's commands and logs what it saw.
#include <vector>

#include "cdrag.h"
#include "cdrag_test_log.h"
#include "common.h"

namespace {

CDrag* g_pCur = nullptr;
std::uint32_t g_options = 0x1;
CdragTestLog g_log;

class CFuncDragTest : public CDrag {
 public:
  explicit CFuncDragTest(std::uint32_t options) {
    m_strDlgKey = L"CMDDRAGTEST";
    BeginJob(&g_pCur, options | kDragTmpPoint);
  }
  void OnInputPoint(AcGiViewportDraw*, AcGePoint3d point, int, int ortho, bool&) override {
    CdragTestInput in;
    in.cursor[0] = m_ptCursor.x;
    in.cursor[1] = m_ptCursor.y;
    in.point[0] = point.x;
    in.point[1] = point.y;
    in.boxMin[0] = m_ptBoxMin.x;
    in.boxMin[1] = m_ptBoxMin.y;
    in.boxMax[0] = m_ptBoxMax.x;
    in.boxMax[1] = m_ptBoxMax.y;
    in.pickBoxCount = m_pickBoxIds.length();
    in.crossBoxCount = m_crossBoxIds.length();
    in.ortho = ortho;
    g_log.inputs.push_back(in);
  }
};

int TextFn(int, const TCHAR*) {
  return g_pCur ? 1 : 0;
}
void TileFn(int) {}

int Sampler(ads_point pt, ads_matrix) {
  CdragTestSample s;
  s.point[0] = pt[0];
  s.point[1] = pt[1];
  s.traceBefore = static_cast<int>(tvx_graphics_trace().size());
  if (!g_pCur) return RTNONE;
  CDrag* work = g_pCur;
  s.processed = work->BeginSample(AcGePoint3d(pt[0], pt[1], pt[2]), AcGeMatrix3d(), 0);
  s.traceAfterBegin = static_cast<int>(tvx_graphics_trace().size());
  if (!s.processed) {
    g_log.samples.push_back(s);
    return RTNONE;
  }
  ads_point base = {0, 0, 0};
  work->m_pPreview = acutBuildList(RTSHORT, 1, RT3DPOINT, base, RT3DPOINT, pt, RTNONE);
  if (work->m_bDragMode2) work->DrawPreview();
  work->EndSample(AcGePoint3d(pt[0], pt[1], pt[2]), AcGeMatrix3d());
  s.traceAfterDraw = static_cast<int>(tvx_graphics_trace().size());
  g_log.samples.push_back(s);
  return RTNORM;
}

void DragTest() {
  g_log = CdragTestLog();
  CFuncDragTest* obj = new CFuncDragTest(g_options);
  // A command hands its event functions to the command dialog it loaded; without one the GUI
  // refuses them.
  if (g_options & kDragCmdDialog) {
    TvxDlgFpText(TextFn);
    TvxDlgFpTile(TileFn);
  }
  g_log.attached = thunk_Start_DragFilter(nullptr, obj);

  g_pCur = obj;
  obj->m_nSampleCount = obj->m_nSampleLimit;
  obj->ResetAppInt();
  obj->ReadDynSelMode();
  AcGePoint3d base(0, 0, 5);
  obj->BeginDrag(L"\n終点を指定:", &base, false);
  g_log.baseZ = obj->m_ptBase.z;
  g_log.dragMode2 = obj->m_bDragMode2;
  g_log.dragModeInDrag = Tvx_GetDragMode();
  g_log.osmodeInDrag = tvx_sysvar_int(L"OSMODE", -1);
  ads_point result = {0, 0, 0};
  int rc = RTNORM;
  while (obj->m_nSampleCount >= obj->m_nSampleLimit) {
    obj->m_nSampleCount = 0;
    rc = acedDragGen(obj->m_tmpSS, L"\n終点を指定:", 0, Sampler, result);
    if (rc == RTNORM || rc == RTCAN) break;
    if (obj->ClearAppInt()) obj->m_bAppInt = 1;
  }
  g_log.result = rc;
  g_log.end[0] = result[0];
  g_log.end[1] = result[1];
  g_log.traceAtEnd = static_cast<int>(tvx_graphics_trace().size());
  obj->ClearPreview();
  obj->EndDrag();
  thunk_End_DragFilter(obj->m_pDoc);
  g_log.tmpEnt[0] = obj->m_tmpEnt[0];
  g_log.tmpEnt[1] = obj->m_tmpEnt[1];
  delete obj;
  g_pCur = nullptr;
}

}  // namespace

TVX_EXPORT void cdragtest_set_options(std::uint32_t options) {
  g_options = options;
}
TVX_EXPORT const CdragTestLog* cdragtest_log() {
  return &g_log;
}

TVX_EXPORT AcRx::AppRetCode acrxEntryPoint(AcRx::AppMsgCode msg, void* appId) {
  switch (msg) {
    case AcRx::kInitAppMsg:
      acrxDynamicLinker->unlockApplication(appId);
      acrxDynamicLinker->registerAppMDIAware(appId);
      acedRegCmds->addCommand(L"TVXCDRAGTEST", L"TVX_DRAGTEST", L"DRAGTEST", ACRX_CMD_MODAL, DragTest);
      break;
    case AcRx::kUnloadAppMsg:
      acedRegCmds->removeGroup(L"TVXCDRAGTEST");
      break;
    default:
      break;
  }
  return AcRx::kRetOK;
}
