#include "dimlin.h"

#include <cmath>

#include "dim_commands.h"
#include "dim_docdata.h"
#include "dimdia.h"
#include "fit_table.h"
#include "tvx_bind.h"
#include "tvx_curscale.h"
#include "tvx_dimstyle.h"
#include "tvx_dlgdriver.h"
#include "tvx_layers.h"
#include "tvx_pick.h"
#include "tvx_settings.h"
#include "tvx_undo.h"

namespace {

// The choices a run leaves for the next one while the module is loaded.
struct DimlinChoices {
  int type = 0, mode = 0;
  CString angle;
  CDimChoices dialog;
};
DimlinChoices& Kept() {
  static DimlinChoices kept;
  return kept;
}

const CDimDialogItems kDimlinItems = {8, 11, 15, 17, 8, 9, 12, 13, 14, 10};

CDocData* CurData() {
  return Dim_GetDocData(nullptr);
}

// The dialog's callbacks and the cursor filter registered around the host command.
constexpr auto Dimlin_OnText = &Dim_TextCallback<CFuncDIMLIN>;
constexpr auto Dimlin_OnTile = &Dim_TileCallback<CFuncDIMLIN>;
constexpr auto Dimlin_FilterWinMsg = &Dim_CursorFilter<CFuncDIMLIN>;

}  // namespace

CFuncDIMLIN::CFuncDIMLIN(CDrag** current, std::uint32_t options)
    : CDimCmdBase(kDimlinItems, current, options, L"CMDDIMLENG") {}

CFuncDIMLIN::~CFuncDIMLIN() {
  DimlinChoices& kept = Kept();
  kept.type = m_nType;
  kept.mode = m_nMode;
  kept.angle = m_strAngle;
  KeepChoices(kept.dialog);
  WriteBackMarkSetting(L"TvxDimLineFai");
}

void CFuncDIMLIN::Init() {
  const DimlinChoices& kept = Kept();
  m_nType = kept.type;
  m_nMode = kept.mode;
  TakeChoices(kept.dialog);
  m_strAngle = kept.angle;
  m_dAngle = wcstod(m_strAngle, nullptr);
  m_bMark = m_bUserPos = m_bZeroSup = m_bTolZeroSup = 0;
  FillChoiceLists();
  m_strUpper = m_strLower = m_strPrecision = m_strText = L"0";
  static const TCHAR* const prompts[7] = {
      L"１点目、または寸法記入ｵﾌﾞｼﾞｪｸﾄを指示:", L"１点目を指示:",
      L"次の点、または基準となる寸法図形を指示:", L"次の点を指示:",
      L"１点目、または基準となる寸法図形を指示:", L"１点目を指示:",
      L"寸法線の位置を指定:"};
  for (int i = 0; i < 7; ++i) m_prompts[i] = prompts[i];
}

void CFuncDIMLIN::SetPrompt(int index) {
  ArxCmdStep(index > 0 ? 1 : 0);
  ArxCmdSetText(m_prompts[index]);
}

void CFuncDIMLIN::OnInputRestart() {
  if (m_bAngleRequest) TakeAngleByReference(L"または線分");
}

void CFuncDIMLIN::TakeAngleByReference(const TCHAR* suffix) {
  AngleByReference(suffix, 2, m_strAngle, m_dAngle);
  m_bAngleRequest = 0;
}

int CFuncDIMLIN::Run() {
  for (;;) {
    m_nRunState = 0;
    m_bContBase = m_bBaseBase = 0;
    m_bAngleRequest = 0;
    Tvx_UseCurDimStyle();
    ReadMarkSetting(L"TvxDimLineFai");
    ReadDeviations();
    UpdateToleranceModes();
    int r;
    do {
      r = RunPass();
    } while (r != 0 && r != RTERROR);
    acedCommandS(RTNONE);
    acedRestoreStatusBar();
    TvxDlgUnload();
    if (m_nHandOver == 2 || m_nHandOver == 3) {
      ads_name picked = {m_picked[0], m_picked[1]};
      if (m_nHandOver == 2)
        Dim_DiameterAt(picked, m_ptPicked);
      else
        Dim_RadiusAt(picked, m_ptPicked);
      m_nHandOver = 1;
      if (CDocData* data = CurData()) data->m_pCurCmd = this;
      // The diameter command's own dialog replaced this one and went with it.
      ReloadDialog(Dimlin_OnText, Dimlin_OnTile);
      continue;
    }
    Tvx_SetCurScaleText(m_strScale);
    return RTNORM;
  }
}

int CFuncDIMLIN::RunPass() {
  CString scale = BeginPass({L"DIMTMOVE", L"DIMASO", L"DIMTIH", L"DIMTOH", L"DIMTFAC", L"DIMLFAC", L"DIMPOST", L"CELTYPE"});
  if (!scale.IsEmpty()) m_strScale = scale;
  Dim_SetShortVar(L"DIMTIH", 0);
  Dim_SetShortVar(L"DIMTOH", 0);
  ShowPassChoices();
  TvxDlgSetTileById(m_nType + 1, 1);
  TvxDlgModeTextById(2, m_nType == 2 ? 1 : 0, 0);
  TvxDlgModeTileById(4, m_nType == 2 ? 1 : 0);
  TvxDlgSetTextById(2, m_strAngle);
  TvxDlgSetTileById(m_nMode + 5, 1);
  ShowPassTiles();
  Dim_ResetValueText(m_strText, m_bMark != 0);
  TvxDlgSetTextById(11, m_strText);

  int r;
  if (m_nMode == 0) {
    r = RunSingle();
  } else {
    bool baseline = m_nMode == 2;
    if (LastDimensionGone())
      r = RunSingle();
    else if (!(baseline ? m_bBaseBase : m_bContBase))
      r = RunChainFirst(baseline);
    else
      r = RunChainNext(baseline);
  }
  m_bModeChanged = 0;
  EndPass(nullptr);
  return r;
}

bool CFuncDIMLIN::LastDimensionGone() {
  if (m_idLastDim.isNull()) return true;
  AcDbObject* obj = nullptr;
  if (acdbOpenObject(obj, m_idLastDim, AcDb::kForRead) != Acad::eOk) {
    m_idLastDim = AcDbObjectId();
    return true;
  }
  obj->close();
  return false;
}

int CFuncDIMLIN::PickPointOrObject(int promptA, int promptB, int mode) {
  m_nRunState = 0;
  SetPrompt(promptA);
  AcDbObjectId id;
  ads_point point = {0, 0, 0};
  int bits;
  for (;;) {
    m_nRunState = 1;
    bits = thunk_tvx_entselp(nullptr, m_prompts[promptA], m_prompts[promptB], mode, &id, point, nullptr);
    Tvx_SetCfgCurStr(L"FreezeOsMode", L"0");
    TvxDlgResetOsmode();
    if (m_nRunState != 2) break;
    OnInputRestart();
  }
  m_nRunState = 0;
  if (m_bModeChanged || bits == 0 || (bits & 0x300)) return 0;
  m_picked[0] = m_picked[1] = 0;
  m_reported[0] = m_reported[1] = 0;
  if (bits & 2) {
    m_pt1[0] = m_ptPicked[0] = point[0];
    m_pt1[1] = m_ptPicked[1] = point[1];
    m_pt1[2] = m_ptPicked[2] = point[2];
  }
  bool object = (bits & 1) && !id.isNull();
  if (object && acdbGetAdsName(m_picked, id) != Acad::eOk) {
    acutPrintf(L"\nacdbGetObjectId failed");
    return RTERROR;
  }
  // The object found at the point reports the pick (the base of a chain) and gives the scale.
  AcDbObjectId found;
  ads_name name{};
  Tvx_PickEntityAtPoint(m_ptPicked, object ? id : AcDbObjectId(), found, name);
  if (!found.isNull()) {
    m_reported[0] = name[0];
    m_reported[1] = name[1];
  } else if (object) {
    m_reported[0] = m_picked[0];
    m_reported[1] = m_picked[1];
  }
  int rc = TakeScaleAt(m_ptPicked, (m_reported[0] || m_reported[1]) ? m_reported : nullptr, false);
  if (rc == RTERROR) return RTERROR;
  return object ? 3 : 2;
}

int CFuncDIMLIN::PickNextPoint(const double* base, int prompt, ads_point out) {
  SetPrompt(prompt);
  return AskPoint(base, m_prompts[prompt], out);
}

int CFuncDIMLIN::RunSingle() {
  for (;;) {
    Tvx_SetCurScaleText(m_strScale);
    m_picked[0] = m_picked[1] = 0;
    m_pt1[0] = m_pt1[1] = m_pt1[2] = 0.0;
    int r = PickPointOrObject(0, 1, 7);
    if (m_bModeChanged) return RTCAN;
    if (r == 0 || r == RTERROR) return r;
    if (r == 3) {
      AcDbObjectId id;
      if (acdbGetObjectId(id, m_picked) != Acad::eOk) {
        acutPrintf(L"\nacdbGetObjectId failed");
        return RTERROR;
      }
      CTvxTrans trans;
      AcDbObject* obj = nullptr;
      if (!trans.m_pTrans || trans.m_pTrans->getObject(obj, id, AcDb::kForRead) != Acad::eOk) return RTERROR;
      if (AcDbLine* line = AcDbLine::cast(obj)) {
        ads_point s = {line->startPoint().x, line->startPoint().y, line->startPoint().z};
        ads_point e = {line->endPoint().x, line->endPoint().y, line->endPoint().z};
        Tvx_PointWcsToUcs(s);
        Tvx_PointWcsToUcs(e);
        return PlaceLinear(s, e);
      }
      if (AcDbArc::cast(obj)) {
        m_nHandOver = 3;
        return 0;
      }
      if (AcDbCircle::cast(obj)) {
        m_nHandOver = 2;
        return 0;
      }
    }
    ads_point second = {0, 0, 0};
    int rc = PickNextPoint(m_pt1, 3, second);
    if (m_bModeChanged) return RTCAN;
    if (rc == RTCAN) return 0;
    if (rc == RTNONE) continue;
    if (rc != RTNORM) return rc;
    ads_point first = {m_pt1[0], m_pt1[1], m_pt1[2]};
    return PlaceLinear(first, second);
  }
}

int CFuncDIMLIN::RunChainFirst(bool baseline) {
  for (;;) {
    int r = PickPointOrObject(4, 5, kDimEveryKind);
    if (m_bModeChanged) return RTCAN;
    if (r == 0 || r == RTERROR) return r;
    ads_point next = {0, 0, 0};
    if (r == 2) {
      ads_point first = {m_pt1[0], m_pt1[1], m_pt1[2]};
      int rc = PickNextPoint(first, 3, next);
      if (m_bModeChanged) return RTCAN;
      if (rc == RTCAN) return 0;
      if (rc == RTNONE) continue;
      if (rc != RTNORM) return rc;
      return PlaceLinear(first, next);
    }
    ads_name base = {m_reported[0], m_reported[1]};
    ads_point pick = {m_ptPicked[0], m_ptPicked[1], m_ptPicked[2]};
    if (!Dim_IsDimension(base)) {
      ShowStatus(L"長さの自動調整寸法ｵﾌﾞｼﾞｪｸﾄを選択してください.");
      return RTNONE;
    }
    int rc = PickNextPoint(nullptr, 3, next);
    if (m_bModeChanged) return RTCAN;
    if (rc == RTNONE) continue;
    if (rc != RTNORM) return rc == RTCAN ? 0 : rc;
    return PlaceChain(baseline, base, pick, next);
  }
}

int CFuncDIMLIN::RunChainNext(bool baseline) {
  for (;;) {
    int r = PickPointOrObject(2, 3, kDimEveryKind);
    if (m_bModeChanged) return RTCAN;
    if (r == 0 || r == RTERROR) return r;
    if (r == 2) {
      ads_point next = {m_pt1[0], m_pt1[1], m_pt1[2]};
      return PlaceChain(baseline, nullptr, nullptr, next);
    }
    ads_name base = {m_reported[0], m_reported[1]};
    ads_point pick = {m_ptPicked[0], m_ptPicked[1], m_ptPicked[2]};
    if (!Dim_IsDimension(base)) {
      ShowStatus(L"長さの自動調整寸法ｵﾌﾞｼﾞｪｸﾄを選択してください.");
      return RTNONE;
    }
    ads_point next = {0, 0, 0};
    int rc = PickNextPoint(nullptr, 3, next);
    if (m_bModeChanged) return RTCAN;
    if (rc == RTNONE) continue;
    if (rc == RTCAN) return 0;
    if (rc != RTNORM) return rc;
    rc = PlaceChain(baseline, base, pick, next);
    acedRestoreStatusBar();
    return rc;
  }
}

void CFuncDIMLIN::ApplySettings() {
  // The free text movement is set afterwards as an override of the new dimension.
  ApplyCommonDimVars(m_nMove == 2);
}

int CFuncDIMLIN::PlaceLinear(const ads_point first, const ads_point second) {
  for (;;) {
    CString work = m_strText;
    Dim_AddToleranceText(m_tol, work, m_strFit, m_strUpper, m_strLower, m_bTolOn, m_bTolZeroSup);
    for (int i = 0; i < 3; ++i) {
      m_pt1[i] = first[i];
      m_pt2[i] = second[i];
    }
    ApplySettings();
    SetPrompt(6);
    MakeDimStyleCurrent();
    Tvx_SetRButtonCheck(17);
    AddMsgFilter(Dimlin_FilterWinMsg);
    m_nPredictDir = 1;
    m_nRunState = 1;
    CString text = Tvx_SkipAsterisk(work);
    const TCHAR* command = m_nType == 1 ? L"._DIMALIGNED" : L"._DIMLINEAR";
    ads_point p1 = {first[0], first[1], first[2]}, p2 = {second[0], second[1], second[2]};
    int rc;
    bool cancelled = false;
    if (acedFiberWorld()) {
      if (m_nType == 2)
        rc = acedCommandS(RTSTR, command, RTSTR, L"NON", RT3DPOINT, p1, RTSTR, L"NON", RT3DPOINT, p2, RTSTR, L"R",
                          RTREAL, m_dAngle, RTSTR, L"T", RTSTR, static_cast<const TCHAR*>(text), RTSTR, L"\\",
                          RTNONE);
      else
        rc = acedCommandS(RTSTR, command, RTSTR, L"NON", RT3DPOINT, p1, RTSTR, L"NON", RT3DPOINT, p2, RTSTR, L"T",
                          RTSTR, static_cast<const TCHAR*>(text), RTSTR, L"\\", RTNONE);
      acedCommandS(RTNONE);
      cancelled = rc == RTCAN;
    } else {
      CDocData* data = CurData();
      if (data) data->BeginHostCommand();
      if (m_nType == 2)
        rc = acedCommandS(RTSTR, command, RTSTR, L"NON", RT3DPOINT, p1, RTSTR, L"NON", RT3DPOINT, p2, RTSTR, L"R",
                          RTREAL, m_dAngle, RTSTR, L"T", RTSTR, static_cast<const TCHAR*>(text), RTNONE);
      else
        rc = acedCommandS(RTSTR, command, RTSTR, L"NON", RT3DPOINT, p1, RTSTR, L"NON", RT3DPOINT, p2, RTSTR, L"T",
                          RTSTR, static_cast<const TCHAR*>(text), RTNONE);
      if (data) data->EndHostCommand();
      cancelled = (data && data->IsHostCommandCancelled()) || rc == RTCAN;
    }
    RemoveMsgFilter();
    Tvx_ClearRButton();
    if (cancelled) rc = RTCAN;
    if (rc == RTNORM) {
      ads_name last{};
      if (acdbEntLast(last) == RTNORM) acdbGetObjectId(m_idLastDim, last);
      m_bContBase = m_bBaseBase = 1;
      FinishNewDimension();
    }
    if (m_nRunState == 2) {
      if (m_bAngleRequest) TakeAngleByReference(L"または直線");
      continue;
    }
    m_nRunState = 0;
    return rc;
  }
}

int CFuncDIMLIN::EditLastChain() {
  CString work = m_strText;
  Dim_AddToleranceText(m_tol, work, m_strFit, m_strUpper, m_strLower, m_bTolOn, m_bTolZeroSup);
  CString text = Tvx_SkipAsterisk(work);
  acedCommandS(RTSTR, L"DIMEDIT", RTSTR, L"N", RTSTR, static_cast<const TCHAR*>(text), RTSTR, L"L", RTSTR, L"",
               RTNONE);
  return acedCommandS(RTSTR, L"._DIMOVERRIDE", RTSTR, L"DIMSE1", RTSHORT, 0, RTSTR, L"DIMTMOVE", RTSHORT, m_nMove,
                      RTSTR, L"", RTSTR, L"L", RTSTR, L"", RTNONE);
}

int CFuncDIMLIN::PlaceChain(bool baseline, const ads_name base, const ads_point basePick, const ads_point next) {
  const TCHAR* command = baseline ? L"._DIMBASELINE" : L"._DIMCONTINUE";
  MakeDimStyleCurrent();
  ApplySettings();
  ads_point p = {next[0], next[1], next[2]};
  if (base) {
    ads_name b = {base[0], base[1]};
    ads_point pick = {basePick[0], basePick[1], basePick[2]};
    acedCommandS(RTSTR, command, RTSTR, L"S", RTLB, RTENAME, b, RT3DPOINT, pick, RTLE, RTSTR, L"NON", RT3DPOINT, p,
                 RTSTR, L"", RTSTR, L"", RTNONE);
  } else {
    acedCommandS(RTSTR, command, RTSTR, L"NON", RT3DPOINT, p, RTSTR, L"", RTSTR, L"", RTNONE);
  }
  int rc = EditLastChain();
  RefitAfterChain();
  m_bContBase = m_bBaseBase = 1;
  ads_name last{};
  if (acdbEntLast(last) == RTNORM) acdbGetObjectId(m_idLastDim, last);
  ResetTextAfterDimension();
  return rc;
}

void CFuncDIMLIN::RefitAfterChain() {
  if (!m_bTolOn) return;
  ads_name last{};
  if (acdbEntLast(last) != RTNORM) return;
  resbuf* data = acdbEntGet(last);
  resbuf* measured = Tvx_FindResbuf(data, 42);
  if (!measured) {
    acutRelRb(data);
    return;
  }
  double size = Dim_RoundAsShown(measured->resval.rreal);
  acutRelRb(data);
  CString upper, lower;
  if (!IsFitGiven() || Fit_GetDeviations(m_strFit, size, nullptr, nullptr, upper, lower) != 0) return;
  ShowDeviations(upper, lower);
  EditLastChain();
}

// ---- Command function ----

void Cmd_DimLin() {
  Dim_RunCommandObject<CFuncDIMLIN>(1803, Dimlin_OnText, Dimlin_OnTile, [](CFuncDIMLIN* cmd) { cmd->Run(); });
}
