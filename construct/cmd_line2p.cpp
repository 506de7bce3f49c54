// LINE2P: a construction line through two elements, each a point or a circle or arc.
#include "cdrag.h"
#include "construct_lines.h"
#include "construct_module.h"
#include "construct_util.h"
#include "tvx_bind.h"
#include "tvx_dlgdriver.h"
#include "tvx_dimgeom.h"
#include "tvx_draftline.h"
#include "tvx_pick.h"
#include "tvx_settings.h"

namespace {

constexpr int kKinds = 0x26;  // circles, arcs and points

class CFuncL2P;
// The running command, so that code outside the object can find it. Take sets it again before each
// pick, and the destructor clears it.
CFuncL2P* g_pCurrent = nullptr;

// Take reads the two elements into m_elem, and Run turns them into a line and starts over until a
// pick is given up. During the second pick, OnInputPoint solves the same problem with the cursor
// in place of the second element, so preview and result come from one solver.
class CFuncL2P : public CDrag {
 public:
  explicit CFuncL2P(std::uint32_t options) { BeginJob(reinterpret_cast<CDrag**>(&g_pCurrent), options | 0x1040); }
  ~CFuncL2P() override { g_pCurrent = nullptr; }

  void Run() {
    CAutoDraft autoDraft(false);
    CTvxDraftInfo draft(m_pDoc);
    draft.Reset();
    draft.Init();
    m_nFallbackColor = Con_DraftFallbackColor();
    for (;;) {
      for (TvxSelectInfo& r : m_rec) {
        if (!r.m_idPicked.isNull()) r.Highlight(0);
        r.Reset();
        r.m_nMask = kKinds;
      }
      int i = 0;
      // A refused pick leaves i at 0 or 1. The highlights and preview are still cleared before
      // that ends the command.
      for (; i < 2; ++i)
        if (!Take(i)) break;
      for (TvxSelectInfo& r : m_rec)
        if (!r.m_idPicked.isNull()) r.Highlight(0);
      ClearPreview();
      if (i < 2) break;
      ConXline line{};
      // A pair without a solution adds nothing to the drawing, and the next round begins as usual.
      if (Tvx_Line2PSolve(m_elem[0], m_elem[1], &line)) Con_AppendXlineStep(&draft, &line, 1);
    }
  }

  bool Take(int index) {
    ReadDynSelMode();
    CString plain, withObjects;
    plain.Format(L"%d点目を指示 :", index + 1);
    withObjects.Format(L"%d点目または,円･円弧を指示 :", index + 1);
    Con_ShowPrompt(m_bDynSel ? withObjects : plain);
    ArxCmdStep(index);
    ResetAppInt();
    g_pCurrent = this;
    // Counted from one: index 0 gives 1 and index 1 gives 2. OnInputPoint draws at 2 only, because
    // before that m_elem[0] is not yet filled for this round.
    m_nPreviewKind = index + 1;
    m_nOption = 0x45B | (m_bDynSel ? 0x100u : 0u);
    AcDbObjectId id;
    ads_point pt = {0, 0, 0};
    TCHAR keyword[512] = L"";
    int result = thunk_tvx_entselpWD(this, &m_rec[index], nullptr, withObjects, plain, kKinds, &id, pt, keyword);
    m_nPreviewKind = -1;
    TvxDlgResetOsmode();
    Tvx_SetFreezeOsMode(0);
    acedRestoreStatusBar();
    if (result == 0 || (result & kConSelCancel)) return false;
    AcGePoint3d p(pt[0], pt[1], pt[2]);
    ConElement e;
    e.point = {p.x, p.y};
    // Only a circle keeps its object and its highlight. Any other result, a picked point object
    // included, is stored as kConPoint.
    if ((result & kConSelObject) && Con_ReadElement(id, p, &e) && e.kind == kConCircle) {
      m_rec[index].m_idPicked = id;
      m_rec[index].Highlight(1);
    } else {
      e.kind = kConPoint;
    }
    m_elem[index] = e;
    Tvx_SetLastPoint(pt);
    return true;
  }

  void OnInputPoint(AcGiViewportDraw* draw, AcGePoint3d point, int, int, bool&) override {
    if (m_nPreviewKind != 2) return;
    // The host hands over world coordinates, while the elements are kept in the user coordinate
    // system.
    AcGePoint3d cursor = Con_WcsToUcs(point);
    ConElement second;
    second.point = {cursor.x, cursor.y};
    // An object under the cursor stands for the second element as a circle.
    if (m_pickBoxIds.length() > 0 && Con_ReadElement(m_pickBoxIds[0], cursor, &second) &&
        second.kind == kConCircle) {
    } else {
      second.kind = kConPoint;
      ads_point in = {point.x, point.y, point.z}, snapped = {0, 0, 0};
      AcGePoint3d p = cursor;
      // Ortho comes first and needs a first element that is a point to be square to. With a circle
      // first, or ortho off, the object snap is tried, and failing that the bare cursor is used.
      if (Tvx_IsOrthoMode() && m_elem[0].kind == kConPoint) {
        OrthoPoint(p, AcGePoint3d(m_elem[0].point.x, m_elem[0].point.y, 0), cursor);
      } else if (Tvx_OsnapPoint(in, snapped) == RTNORM) {
        p = Con_WcsToUcs(AcGePoint3d(snapped[0], snapped[1], snapped[2]));
      }
      second.point = {p.x, p.y};
    }
    ConXline line{};
    if (!Tvx_Line2PSolve(m_elem[0], second, &line)) return;
    if (draw && m_bDragMode2) Con_PreviewXline(draw, line, m_nFallbackColor);
  }

  TvxSelectInfo m_rec[2];
  ConElement m_elem[2];
  int m_nPreviewKind = -1;
  int m_nFallbackColor = 134;
};

}  // namespace

void Tvx_CmdLine2P() {
  auto* cmd = new CFuncL2P(0x50B);
  // The filter has to be running before Run asks for input and must be ended while cmd still
  // exists.
  thunk_Start_DragFilter(cmd->m_pDoc, cmd);
  cmd->Run();
  thunk_End_DragFilter(cmd->m_pDoc);
  delete cmd;
}
