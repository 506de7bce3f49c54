// PT places point objects; DIVPT divides a line, arc or circle with the host's DIVIDE. Both write
// the point style and size chosen in their dialog into the drawing.
#include "cmd_points.h"

#include <cmath>

#include "cdrag.h"
#include "construct_module.h"
#include "construct_util.h"
#include "tvx_bind.h"
#include "tvx_dlgdriver.h"
#include "tvx_draftline.h"
#include "tvx_numeric.h"
#include "tvx_pick.h"
#include "tvx_settings.h"

namespace {

class CFuncDOT;
// Both dialog callbacks reach the running command through this pointer. It is null when no command
// runs, and the callbacks then return without changing anything.
CFuncDOT* g_pCurrent = nullptr;

constexpr int kDotKinds = 7;  // line, circle, arc

class CFuncDOT : public CDrag {
 public:
  explicit CFuncDOT(std::uint32_t options) {
    m_strDlgKey = L"CMDDOT";
    BeginJob(reinterpret_cast<CDrag**>(&g_pCurrent), options | 0x59);
    m_dCount = Tvx_ConstructStorage().dotCount;
    m_strCount = Tvx_ConstructStorage().dotCountText;
  }
  // Only DIVPT stores the count. PT also runs ReadSettings, which raises m_dCount to at least 2,
  // and writing that back would change the remembered count although nobody typed one.
  ~CFuncDOT() override {
    if (m_bDivision) {
      Tvx_ConstructStorage().dotCount = m_dCount;
      Tvx_ConstructStorage().dotCountText = m_strCount;
    }
    g_pCurrent = nullptr;
  }

  // Turns the two drawing variables into dialog state. The sign of PDSIZE is kept apart from its
  // size: -3 gives m_dSize 3 with m_nSizeMode 0 (percent), 3 gives 3 with mode 1 (drawing units).
  // A variable that can't be read leaves style 0 or size 5.
  void ReadSettings() {
    resbuf rb{};
    int pdmode = 0;
    if (acedGetVar(L"PDMODE", &rb) == RTNORM && rb.restype == RTSHORT) pdmode = rb.resval.rint;
    m_nStyle = Tvx_DotStyleFromPdmode(pdmode);
    double pdsize = 5.0;
    if (acedGetVar(L"PDSIZE", &rb) == RTNORM && rb.restype == RTREAL) pdsize = rb.resval.rreal;
    m_dSize = std::fabs(pdsize);
    m_nSizeMode = pdsize >= 0 ? 1 : 0;
    m_strSize = Con_RealText10(m_dSize);
    if (m_dCount < 2) m_dCount = 2;
    TCHAR buf[64] = L"";
    Tvx_RToS(m_dCount, -1, -1, buf, 64);
    m_strCount = buf;
  }

  // Reverse of ReadSettings, joining size and mode into one signed PDSIZE. The loops call it
  // before each POINT or DIVIDE, because a dialog choice may have changed during the pick, and
  // once more at the end so that a choice made after the last pick still reaches the drawing.
  void ApplySettings() {
    resbuf rb{};
    rb.restype = RTSHORT;
    rb.resval.rint = static_cast<short>(Tvx_DotPdmodeFromStyle(m_nStyle));
    acedSetVar(L"PDMODE", &rb);
    rb.restype = RTREAL;
    rb.resval.rreal = m_nSizeMode == 1 ? m_dSize : -m_dSize;
    acedSetVar(L"PDSIZE", &rb);
  }

  void ShowUnit() { TvxDlgSetTextById(5, m_nSizeMode == 0 ? L"%" : L"単位"); }

  void ShowSettings(bool division) {
    // Tiles 1 to 20 stand for styles 0 to 19, tiles 21 and 22 for size modes 0 and 1. TileCallback
    // undoes the same offsets, so the two must change together.
    TvxDlgSetTileById(m_nStyle + 1, 1);
    TvxDlgSetTileById(m_nSizeMode + 21, 1);
    TvxDlgSetTextById(4, m_strSize);
    ShowUnit();
    if (division) TvxDlgSetTextById(7, m_strCount);
  }

  void Run() {
    ReadSettings();
    if (m_bDivision) TvxDlgSetTextById(1, L"[等分割点]");
    ShowSettings(m_bDivision);
    // The count belongs to the division points only.
    TvxDlgModeTextById(6, m_bDivision ? 1 : 0, 0);
    TvxDlgModeTextById(7, m_bDivision ? 1 : 0, 0);
    CAutoDraft autoDraft(false);
    CTvxDraftInfo draft(m_pDoc);
    draft.Reset();
    draft.Init();
    if (m_bDivision)
      DivisionLoop(draft);
    else
      PointLoop(draft);
  }

  void PointLoop(CTvxDraftInfo& draft) {
    for (;;) {
      g_pCurrent = this;
      ArxCmdSetText(L"点を指示 :");
      ads_point pt = {0, 0, 0};
      if (acedGetPoint(nullptr, L"\n点を指示 :", pt) != RTNORM) break;
      ApplySettings();
      bool hojo = draft.GetHojoMode() != 0;
      if (hojo) draft.Begin();
      // NON turns off object snap for this one point, so the host takes the picked coordinates as
      // they are.
      int rc = Con_HostCommand(acutBuildList(RTSTR, L"POINT", RTSTR, L"NON", RT3DPOINT, pt, RTNONE));
      Con_FinishHostInput();
      if (rc == RTNORM) Tvx_SetLastPoint(pt);
      if (hojo) draft.End();
    }
    ApplySettings();
    acedRestoreStatusBar();
    TvxDlgUnload();
  }

  void DivisionLoop(CTvxDraftInfo& draft) {
    for (;;) {
      g_pCurrent = this;
      Tvx_SetRButtonCheck(0);
      Tvx_FreezeOsMode(1);
      ReadDynSelMode();
      ArxCmdSetText(L"図形を指示 :");
      AcDbObjectId id;
      ads_point pick = {0, 0, 0};
      int rc = thunk_tvx_entsel(L"図形を指示 :", kDotKinds, &id, pick);
      Tvx_FreezeOsMode(0);
      Tvx_ClearRButton();
      ClearGrVecs();
      acedRestoreStatusBar();
      if (rc == 0 || (rc & 0x100)) break;
      ads_name en;
      if (id.isNull() || acdbGetAdsName(en, id) != Acad::eOk) {
        Con_StatusText(L"この図形には等分割点を作成できません.");
        continue;
      }
      ApplySettings();
      bool hojo = draft.GetHojoMode() != 0;
      if (hojo) draft.Begin();
      int status = Con_HostCommand(acutBuildList(RTSTR, L"DIVIDE", RTENAME, en, RTSTR, (const TCHAR*)m_strCount, RTNONE));
      Con_FinishHostInput();
      if (hojo) draft.End();
      if (status == RTNORM)
        ClearGrVecs();
      else
        Con_StatusText(L"等分割点の作成に失敗しました.");
    }
    ClearGrVecs();
    acedRestoreStatusBar();
    ApplySettings();
    if (draft.m_bActive) draft.End();
    Tvx_FreezeOsMode(0);
    TvxDlgResetOsmode();
    acedRestoreStatusBar();
    TvxDlgUnload();
  }

  int m_nStyle = 0;
  int m_nSizeMode = 1;
  double m_dSize = 5.0;
  CString m_strSize;
  double m_dCount = -1;
  CString m_strCount;
  bool m_bDivision = false;
};

int TextCallback(int item, const TCHAR* text) {
  CFuncDOT* cmd = g_pCurrent;
  if (!cmd) return 0;
  if (!text || !*text) {
    TvxDlgSetTextById(item, L"");
    if (item == 4)
      cmd->m_dSize = -1;
    else
      cmd->m_dCount = -1;
    return 1;
  }
  CString shown;
  if (item == 4) {
    cmd->m_dSize = std::fabs(_wtof(text));
    cmd->m_strSize = Con_RealText10(cmd->m_dSize);
    shown = cmd->m_strSize;
  } else {
    // Text that doesn't evaluate counts as 0 and is clamped to 2. The clamped value is written
    // back to the field, so the user sees the count that DIVIDE will get.
    double value = 0.0;
    if (!Con_EvalText(text, &value)) value = 0.0;
    Tvx_DotClampCount(value, &cmd->m_dCount);
    cmd->m_strCount = Con_RealText10(cmd->m_dCount);
    shown = cmd->m_strCount;
  }
  TvxDlgSetTextById(item, shown);
  return 1;
}

void TileCallback(int tile) {
  CFuncDOT* cmd = g_pCurrent;
  if (!cmd) return;
  if (tile == 21 || tile == 22) {
    cmd->m_nSizeMode = tile - 21;
    cmd->ShowUnit();
  } else if (tile >= 1 && tile <= 20) {
    cmd->m_nStyle = tile - 1;
  }
}

CFuncDOT* Start(bool division) {
  auto* cmd = new CFuncDOT(0x70B);
  TvxDlgFpText(TextCallback);
  TvxDlgFpTile(TileCallback);
  cmd->m_bDivision = division;
  return cmd;
}

}  // namespace

// PDMODE holds a shape from 0 to 4 plus 32 for a circle and 64 for a square. For 98 the frame is 3
// and the shape is 98 & 7 = 2, giving style 2 + 5 * 3 = 17.
int Tvx_DotStyleFromPdmode(int pdmode) {
  int frame = pdmode >= 96 ? 3 : pdmode >= 64 ? 2 : pdmode >= 32 ? 1 : 0;
  return (pdmode & 7) + 5 * frame;
}

// Style 17 gives kFrames[3] + 2 = 98 again. The mask keeps the table index within 0 to 3 whatever
// the style.
int Tvx_DotPdmodeFromStyle(int style) {
  static const int kFrames[4] = {0, 32, 64, 96};
  return kFrames[(style / 5) & 3] + style % 5;
}

// 1 becomes 2, 40000 becomes 32767 and 12 stays 12; the bounds are those DIVIDE accepts.
bool Tvx_DotClampCount(double value, double* count) {
  if (value < 2)
    *count = 2;
  else if (value > 32767)
    *count = 32767;
  else
    *count = value;
  return true;
}

void Tvx_CmdPt() {
  CFuncDOT* cmd = Start(false);
  cmd->Run();
  delete cmd;
}

void Tvx_CmdDivPt() {
  CFuncDOT* cmd = Start(true);
  cmd->m_nOption &= ~0x200u;
  thunk_Start_DragFilter(cmd->m_pDoc, cmd);
  cmd->Run();
  // The filter was handed cmd, so it is ended before the delete.
  thunk_End_DragFilter(cmd->m_pDoc);
  delete cmd;
}
