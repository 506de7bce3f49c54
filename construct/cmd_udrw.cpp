// UDRW: construction geometry under a picked line (its infinite line) or arc (its full circle);
// the object is then copied onto itself and the original erased, so it lies above the new
// geometry. Every result one undo step.
#include <cmath>

#include "cdrag.h"
#include "construct_module.h"
#include "construct_util.h"
#include "tvx_actrn.h"
#include "tvx_bind.h"
#include "tvx_colors.h"
#include "tvx_dlgdriver.h"
#include "tvx_draftline.h"
#include "tvx_drafting.h"
#include "tvx_pick.h"
#include "tvx_settings.h"
#include "tvx_undo.h"

namespace {

constexpr int kKinds = 5;  // line, arc

class CFuncELLIN;
CFuncELLIN* g_pCurrent = nullptr;

// The construction geometry under an object: an xline along a line (in the XY plane), the full
// circle of an arc; null for other objects.
AcDbEntity* GeometryUnder(const AcDbEntity* e) {
  if (auto* line = AcDbLine::cast(e)) {
    AcGeVector3d dir = line->endPoint() - line->startPoint();
    dir.z = 0;
    if (dir.length() < 1e-12) return nullptr;
    auto* x = new AcDbXline();
    x->setBasePoint(line->startPoint());
    x->setUnitDir(dir.normal());
    return x;
  }
  if (auto* arc = AcDbArc::cast(e)) return new AcDbCircle(arc->center(), AcGeVector3d(0, 0, 1), arc->radius());
  return nullptr;
}

class CFuncELLIN : public CDrag {
 public:
  explicit CFuncELLIN(std::uint32_t options) { BeginJob(reinterpret_cast<CDrag**>(&g_pCurrent), options | 0x1009); }
  ~CFuncELLIN() override { g_pCurrent = nullptr; }

  void Run() {
    CAutoDraft autoDraft(false);
    CTvxDraftInfo draft(m_pDoc);
    draft.Reset();
    draft.Init();
    m_rec.Reset();
    m_rec.m_nMask = kKinds;
    Tvx_FreezeOsMode(1);
    m_nPreviewColor = Con_DraftFallbackColor();
    for (;;) {
      m_nInputState = -1;
      g_pCurrent = this;
      Tvx_SetRButtonCheck(0);
      ReadDynSelMode();
      ArxCmdSetText(L"線分または円弧を指示 :");
      m_nInputState = 1;
      AcDbObjectId id;
      ads_point pt = {0, 0, 0};
      TCHAR keyword[512] = L"";
      int result = thunk_tvx_entselWD(this, &m_rec, L"線分または円弧を指示 :", kKinds, &id, pt, keyword);
      m_nInputState = -1;
      Tvx_ClearRButton();
      ClearGrVecs();
      acedRestoreStatusBar();
      if (result == 0 || (result & kConSelCancel)) break;
      if (!(result & kConSelObject) || id.isNull()) continue;
      bool hojo = draft.GetHojoMode() != 0;
      Tvx_UndoNextGroup();
      ads_name en;
      bool named = acdbGetAdsName(en, id) == Acad::eOk;
      AcDbEntity* picked = nullptr;
      if (acdbOpenObject(picked, id, AcDb::kForRead) == Acad::eOk) {
        AcDbEntity* under = GeometryUnder(picked);
        picked->close();
        if (under) {
          under->setDatabaseDefaults();
          if (hojo) draft.ApplyToEntity(under);
          Tvx_AddToModelSpace(under);
        }
      }
      // The copy is appended last, so it is drawn above the new geometry.
      if (named && CopyInPlace(en) == RTNORM) acdbEntDel(en);
      ClearGrVecs();
      Tvx_UndoEnd();
    }
    ClearPreview();
    if (!m_rec.m_idPicked.isNull()) m_rec.Highlight(0);
    m_rec.Reset();
    acedRestoreStatusBar();
    Tvx_FreezeOsMode(0);
    TvxDlgResetOsmode();
  }

  static int CopyInPlace(const ads_name en) {
    resbuf* tokens = acutBuildList(RTSTR, L"_.COPY", RTENAME, en, RTSTR, L"", RTSTR, L"@", RTSTR, L"@", RTNONE);
    // In the multiple mode COPY asks for further points: an empty answer ends it.
    resbuf mode{};
    bool single = acedGetVar(L"COPYMODE", &mode) == RTNORM && mode.restype == RTSHORT && mode.resval.rint == 1;
    if (!single) {
      resbuf* last = tokens;
      while (last->rbnext) last = last->rbnext;
      last->rbnext = acutBuildList(RTSTR, L"", RTNONE);
    }
    int rc = Con_HostCommand(tokens);
    Con_FinishHostInput();
    return rc;
  }

  void OnInputPoint(AcGiViewportDraw* draw, AcGePoint3d, int, int, bool&) override {
    if (m_nInputState != 1 || !draw || !m_bDragMode2 || m_pickBoxIds.length() == 0) return;
    CAcTrn trn;
    AcDbEntity* e = nullptr;
    AcDbTransactionManager* tm = trn.m_pManager;
    if (!tm || tm->getObject(e, m_pickBoxIds[0], AcDb::kForRead) != Acad::eOk) return;
    int color = m_nPreviewColor;
    AcDbObjectId linetype;
    if (!Tvx_GetElementColorLinetype(1, color, linetype)) color = m_nPreviewColor;
    if (auto* line = AcDbLine::cast(e)) {
      Tvx_DrawPreviewXline(draw, line->startPoint(), line->endPoint(), color, linetype);
    } else if (auto* arc = AcDbArc::cast(e)) {
      AcDbCircle circle(arc->center(), AcGeVector3d(0, 0, 1), arc->radius());
      circle.setColorIndex(static_cast<Adesk::UInt16>(color));
      if (!linetype.isNull()) circle.setLinetype(linetype);
      draw->subEntityTraits().setColor(static_cast<Adesk::UInt16>(color));
      draw->geometry().draw(&circle);
    }
  }

  TvxSelectInfo m_rec;
  int m_nInputState = -1;
  int m_nPreviewColor = 135;
};

}  // namespace

void Tvx_CmdUdrw() {
  auto* cmd = new CFuncELLIN(0);
  thunk_Start_DragFilter(cmd->m_pDoc, cmd);
  cmd->Run();
  thunk_End_DragFilter(cmd->m_pDoc);
  delete cmd;
  ArxCmdSetTextById(1, L"ｺﾏﾝﾄﾞ :");
}
