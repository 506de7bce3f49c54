/*
 * Runs the host's aligned, continue and baseline dimension commands and then obliques the
 * extension lines of the result. Run repeats RunPass until a pass returns 0 or RTERROR; a pass
 * goes to SingleStep or ChainStep, which collect the points and hand them to RunAligned or
 * RunChain. RunAligned asks for the angle and keeps it in m_dOblique for later chains, and both
 * record the new dimension in m_idLastDim, without which a chain mode falls back to a single
 * dimension. Picking an arc or circle sets m_nDetour, and Run then leaves its dialog for the
 * radius or diameter command before it starts over.
 */
#include "dimobl.h"

#include <cmath>

#include "dim_commands.h"
#include "dimdia.h"
#include "tvx_bind.h"
#include "tvx_curscale.h"
#include "tvx_dimstyle.h"
#include "tvx_layers.h"
#include "tvx_pick.h"
#include "tvx_settings.h"
#include "tvx_undo.h"

namespace {

// Outlives the command object: the destructor fills it and Init reads it back, so the next run
// starts with the mode and dialog choices of the last one.
struct DimOblChoices {
  int mode = 0;
  CDimChoices dialog;
};
DimOblChoices& Kept() {
  static DimOblChoices kept;
  return kept;
}

const CDimDialogItems kDimOblItems = {7, 10, 14, 16, 4, 5, 8, 9, 14, 6};

constexpr auto DimObl_TextCallback = &Dim_TextCallback<CFuncDIMOBL>;
constexpr auto DimObl_TileCallback = &Dim_TileCallback<CFuncDIMOBL>;

bool IsStraight(double degrees) {
  return degrees == 0.0 || degrees == 180.0;
}

bool LastEntity(ads_name out) {
  // Cleared first so that a drawing without entities gives a null name, which RunChain can compare
  // with the name it reads after the host command.
  out[0] = out[1] = 0;
  return acdbEntLast(out) == RTNORM;
}

}  // namespace

CFuncDIMOBL::CFuncDIMOBL(CDrag** current, std::uint32_t options)
    : CDimCmdBase(kDimOblItems, current, options, L"CMDDIMOBL") {}

CFuncDIMOBL::~CFuncDIMOBL() {
  DimOblChoices& kept = Kept();
  kept.mode = m_nMode;
  KeepChoices(kept.dialog);
  WriteBackMarkSetting(L"TvxDimOblFai");
}

void CFuncDIMOBL::Init() {
  m_nMode = Kept().mode;
  TakeChoices(Kept().dialog);
  TvxDlgSetTextById(105, m_strFit);
  m_bUserPos = m_bZeroSup = m_bTolZeroSup = m_bMark = 0;
  m_bModeChanged = m_nRunState = m_nDetour = 0;
  m_strUpper = m_strLower = m_strPrecision = m_strText = L"0";
  m_strSavedScale = L"DwgScale";
  // The steps address these by index: 0 and 1 for the first pick, 2 and 3 for a chain pick, 3 for
  // the next point, 6 for the dimension line and 7 for the oblique angle.
  static const TCHAR* const prompts[8] = {L"１点目、または寸法記入ｵﾌﾞｼﾞｪｸﾄを指示:",
                                          L"１点目を指示:",
                                          L"次の点、または基準となる寸法図形を指示:",
                                          L"次の点を指示:",
                                          L"",
                                          L"",
                                          L"寸法線の位置を指定:",
                                          L"傾斜角を入力（または点を指示）:"};
  for (int i = 0; i < 8; ++i) m_prompts[i] = prompts[i];
}

void CFuncDIMOBL::ShowStepPrompt(int index) {
  ArxCmdStep(index > 0 ? 1 : 0);
  ArxCmdSetText(m_prompts[index]);
}

// True means there is no last dimension to chain from, because none was made or it can no longer
// be opened, for example after an erase. RunPass then takes SingleStep even in a chain mode.
bool CFuncDIMOBL::CheckChainBase() {
  if (!m_idLastDim.isNull()) {
    AcDbObject* obj = nullptr;
    if (acdbOpenObject(obj, m_idLastDim, AcDb::kForRead) == Acad::eOk) {
      obj->close();
      return false;
    }
  }
  m_idLastDim = AcDbObjectId();
  return true;
}

int CFuncDIMOBL::Run() {
  for (;;) {
    m_nRunState = 0;
    Tvx_UseCurDimStyle();
    ReadDeviations();
    UpdateToleranceModes();
    ReadMarkSetting(L"TvxDimOblFai");
    int r;
    do {
      // RTCAN and RTNONE also start another pass; a mode change relies on this, as the steps
      // answer it with RTCAN. Ending the command takes 0 or RTERROR.
      r = RunPass();
    } while (r != 0 && r != RTERROR);
    acedCommandS(RTNONE);
    acedRestoreStatusBar();
    TvxDlgUnload();
    // No detour is pending, so this is the real end of the command. Otherwise the loop goes round
    // again after the other command has run.
    if (m_nDetour == 0) {
      Tvx_SetCurScaleText(m_strSavedScale);
      return r;
    }
    ads_name picked = {m_picked[0], m_picked[1]};
    if (m_nDetour == 2)
      Dim_DiameterAt(picked, m_ptPicked);
    else
      Dim_RadiusAt(picked, m_ptPicked);
    m_nDetour = 0;
    // Makes this object the document's current command again before its dialog comes back, since
    // the dialog callbacks need a running command to reach.
    if (CDocData* data = Dim_GetDocData(nullptr)) data->m_pCurCmd = this;
    ReloadDialog(DimObl_TextCallback, DimObl_TileCallback);
  }
}

int CFuncDIMOBL::RunPass() {
  CString scale = BeginPass({L"DIMTMOVE", L"DIMASO", L"DIMTIH", L"DIMTOH", L"DIMTFAC", L"DIMLFAC", L"DIMPOST", L"CELTYPE"});
  m_strSavedScale = scale.IsEmpty() ? CString(L"DwgScale") : scale;
  Dim_SetShortVar(L"DIMTIH", 0);
  Dim_SetShortVar(L"DIMTOH", 0);
  ShowPassChoices();
  TvxDlgSetTileById(m_nMode + 1, 1);
  ShowPassTiles();
  Dim_ResetValueText(m_strText, m_bMark != 0);
  TvxDlgSetTextById(10, m_strText);

  int r;
  // Mode 0 is single, 1 continued and 2 baseline.
  if (m_nMode == 0 || CheckChainBase())
    r = SingleStep();
  else
    r = ChainStep(m_nMode == 2);

  // Cleared after the step has returned, because the steps test it to tell a mode change from a
  // plain cancel.
  m_bModeChanged = 0;
  EndPass(nullptr);
  return r;
}

// Returns 0 when nothing was picked, RTERROR on failure, or a sum of 1 for an object in m_picked
// and 2 for a point in m_ptPicked. Callers test for less than 1 first, since RTERROR is negative
// and would otherwise pass the bit tests.
int CFuncDIMOBL::PickEntityOrPoint(int promptA, int promptB, int kinds) {
  m_nRunState = 0;
  ShowStepPrompt(promptA);
  AcDbObjectId id;
  ads_point point = {0, 0, 0};
  int bits = thunk_tvx_entselp(nullptr, m_prompts[promptA], m_prompts[promptB], kinds, &id, point, nullptr);
  Tvx_SetCfgCurStr(L"FreezeOsMode", L"0");
  TvxDlgResetOsmode();
  m_picked[0] = m_picked[1] = 0;
  if (bits == 0 || (bits & 0x300)) return 0;
  int result = 0;
  if (bits & 2) {
    m_ptPicked[0] = point[0];
    m_ptPicked[1] = point[1];
    m_ptPicked[2] = point[2];
    result |= 2;
  }
  if ((bits & 1) && !id.isNull() && acdbGetAdsName(m_picked, id) == Acad::eOk) result |= 1;
  if (TakeScaleAt(m_ptPicked, (result & 1) ? m_picked : nullptr, true) == RTERROR) return RTERROR;
  return result;
}

int CFuncDIMOBL::GetPointStep(const double* base, int prompt, ads_point out) {
  ShowStepPrompt(prompt);
  return AskPoint(base, m_prompts[prompt], out);
}

int CFuncDIMOBL::SingleStep() {
  for (;;) {
    Tvx_SetCurScaleText(m_strSavedScale);
    int r = PickEntityOrPoint(0, 1, 7);
    // Has to come before the test on r: a mode change ends the pick as well, and returning 0 for
    // it would end the whole command instead of starting a pass in the new mode.
    if (m_bModeChanged) return RTCAN;
    if (r < 1) return r == RTERROR ? RTERROR : 0;
    if (r & 1) {
      AcDbObjectId id;
      if (acdbGetObjectId(id, m_picked) != Acad::eOk) return RTERROR;
      CTvxTrans trans;
      AcDbObject* obj = nullptr;
      if (!trans.m_pTrans || trans.m_pTrans->getObject(obj, id, AcDb::kForRead) != Acad::eOk) return RTERROR;
      if (AcDbLine* line = AcDbLine::cast(obj)) {
        ads_point s = {line->startPoint().x, line->startPoint().y, line->startPoint().z};
        ads_point e = {line->endPoint().x, line->endPoint().y, line->endPoint().z};
        // The database holds the end points in world coordinates, while the host command reads
        // points in the current UCS.
        Tvx_PointWcsToUcs(s);
        Tvx_PointWcsToUcs(e);
        return RunAligned(s, e);
      }
      if (AcDbArc::cast(obj)) {
        // The 0 returned here ends the pass loop, and the detour value makes Run go on with the
        // radius command instead of finishing.
        m_nDetour = 3;
        return 0;
      }
      if (AcDbCircle::cast(obj)) {
        m_nDetour = 2;
        return 0;
      }
    }
    // Reached for a bare point and also for an object that is neither line, arc nor circle; its
    // pick point then serves as the first point.
    ads_point first = {m_ptPicked[0], m_ptPicked[1], m_ptPicked[2]}, second = {0, 0, 0};
    int rc = GetPointStep(first, 3, second);
    if (m_bModeChanged) return RTCAN;
    if (rc == RTCAN) return 0;
    // Enter at the second point goes back to the first pick.
    if (rc == RTNONE) continue;
    if (rc != RTNORM) return rc;
    return RunAligned(first, second);
  }
}

int CFuncDIMOBL::ChainStep(bool baseline) {
  for (;;) {
    int r = PickEntityOrPoint(2, 3, kDimEveryKind);
    if (m_bModeChanged) return RTCAN;
    if (r < 1) return r == RTERROR ? RTERROR : 0;
    if (!(r & 1)) {
      ads_point next = {m_ptPicked[0], m_ptPicked[1], m_ptPicked[2]};
      // Without a base the host command continues from the dimension it regards as the last one.
      return RunChain(baseline, nullptr, nullptr, next);
    }
    ads_name base = {m_picked[0], m_picked[1]};
    ads_point pick = {m_ptPicked[0], m_ptPicked[1], m_ptPicked[2]};
    if (!Dim_IsDimension(base)) {
      ShowStatus(L"長さ、または角度の自動調整寸法ｵﾌﾞｼﾞｪｸﾄを選択してください.");
      // RTNONE is neither 0 nor RTERROR, so the message is followed by a fresh pass and the user
      // can pick again.
      return RTNONE;
    }
    ads_point next = {0, 0, 0};
    int rc = GetPointStep(nullptr, 3, next);
    if (m_bModeChanged) return RTCAN;
    if (rc == RTCAN) return 0;
    if (rc == RTNONE) continue;
    if (rc != RTNORM) return rc;
    rc = RunChain(baseline, base, pick, next);
    acedRestoreStatusBar();
    return rc;
  }
}

// Angle of the UCS x axis in the world xy plane, in degrees: a direction of (0,1,0) gives 90. An
// unreadable variable counts as an unturned UCS.
double CFuncDIMOBL::UcsXAngle() const {
  resbuf rb{};
  if (acedGetVar(L"UCSXDIR", &rb) != RTNORM || (rb.restype != RT3DPOINT && rb.restype != RTPOINT)) return 0.0;
  return std::atan2(rb.resval.rpoint[1], rb.resval.rpoint[0]) * 180.0 / AcGe::kPi;
}

// The angle was asked for in the UCS, so the turn of the UCS is added: 60 degrees in a UCS turned
// by 30 is sent as 90. L and the empty string select the last entity, so this must run before
// anything else is added to the drawing.
void CFuncDIMOBL::ObliqueLast() {
  if (IsStraight(m_dOblique)) return;
  acedCommandS(RTSTR, L"._DIM", RTSTR, L"OBLIQUE", RTSTR, L"L", RTSTR, L"", RTREAL, m_dOblique + UcsXAngle(), RTSTR,
               L"EXIT", RTNONE);
}

void CFuncDIMOBL::ApplyFitDeviations(double size, CString& work) {
  CString upper, lower;
  if (!m_bTolOn || !IsFitGiven()) return;
  if (Fit_GetDeviations(m_strFit, Dim_RoundAsShown(size), nullptr, nullptr, upper, lower) != 0) return;
  ShowDeviations(upper, lower);
  // Starts again from the plain text, because work already carries the tolerance added earlier and
  // would get it twice. When tolerance is off, no fit is given or the lookup fails, work stays as
  // it came.
  work = m_strText;
  Dim_AddToleranceText(m_tol, work, m_strFit, m_strUpper, m_strLower, m_bTolOn, m_bTolZeroSup);
}

int CFuncDIMOBL::RunAligned(const ads_point first, const ads_point second) {
  for (;;) {
    CString work = m_strText;
    Dim_AddToleranceText(m_tol, work, m_strFit, m_strUpper, m_strLower, m_bTolOn, m_bTolZeroSup);
    ApplyCommonDimVars(m_nMove == 1 || m_nMove == 2);
    ShowStepPrompt(6);
    // State 1 marks the wait for the dimension line. A value of 2 afterwards means that a setting
    // changed meanwhile and the placement must be repeated.
    m_nRunState = 1;
    MakeDimStyleCurrent();
    // The size is the distance in the xy plane, so (0,0) to (30,40) looks up the fit for 50. It is
    // known before placing, unlike in RunChain.
    ApplyFitDeviations(std::hypot(second[0] - first[0], second[1] - first[1]), work);
    Tvx_SetRButtonCheck(17);
    CString text = Tvx_SkipAsterisk(work);
    ads_point p1 = {first[0], first[1], first[2]}, p2 = {second[0], second[1], second[2]};
    // In the fiber world the pause for the dimension line is part of the command list, as the
    // backslash. Otherwise the list ends after the text, and the document data brackets the call
    // so that a cancel can be read from it.
    bool fiber = acedFiberWorld();
    CDocData* data = fiber ? nullptr : Dim_GetDocData(nullptr);
    if (data) data->BeginHostCommand();
    int rc = fiber ? acedCommandS(RTSTR, L"._DIMALIGNED", RTSTR, L"NON", RT3DPOINT, p1, RTSTR, L"NON", RT3DPOINT, p2,
                                  RTSTR, L"T", RTSTR, static_cast<const TCHAR*>(text), RTSTR, L"\\", RTNONE)
                   : acedCommandS(RTSTR, L"._DIMALIGNED", RTSTR, L"NON", RT3DPOINT, p1, RTSTR, L"NON", RT3DPOINT, p2,
                                  RTSTR, L"T", RTSTR, static_cast<const TCHAR*>(text), RTNONE);
    if (data) data->EndHostCommand();
    Tvx_ClearRButton();
    if (fiber) acedCommandS(RTNONE);
    if ((data && data->IsHostCommandCancelled()) || rc == RTCAN) rc = RTCAN;
    // Read before the state is reset, as the loop decides on it at the end.
    bool restart = m_nRunState == 2;
    m_nRunState = 0;
    if (rc == RTNORM) {
      ads_name last{};
      if (LastEntity(last)) acdbGetObjectId(m_idLastDim, last);
      ResetTextAfterDimension();
      ShowStepPrompt(7);
      ArxCmdSetTextById(2, L"角度･Ｘ:");
      double radians = 0.0;
      int angle = acedGetAngle(first, m_prompts[7], &radians);
      ArxCmdSetTextById(2, L"距離･Ｘ:");
      // Any answer other than an angle means no obliquing, and the 0 is also what later chains
      // reuse.
      m_dOblique = angle == RTNORM ? radians * 180.0 / AcGe::kPi : 0.0;
      if (m_bModeChanged) return RTCAN;
      // The dimension already exists here; cancelling the angle keeps it as it is and ends the
      // command.
      if (angle == RTCAN) return 0;
      ObliqueLast();
      FinishNewDimension();
    }
    if (!restart) return rc;
  }
}

// The chain commands take no text, so the text is put in afterwards with DIMEDIT, and the
// overrides follow. Both act on the last entity. The result is that of DIMOVERRIDE alone.
int CFuncDIMOBL::ChainCorrections(const CString& work) {
  CString text = Tvx_SkipAsterisk(work);
  acedCommandS(RTSTR, L"DIMEDIT", RTSTR, L"N", RTSTR, static_cast<const TCHAR*>(text), RTSTR, L"L", RTSTR, L"",
               RTNONE);
  return acedCommandS(RTSTR, L"._DIMOVERRIDE", RTSTR, L"DIMSE1", RTSHORT, 0, RTSTR, L"DIMTMOVE", RTSHORT, m_nMove,
                      RTSTR, L"", RTSTR, L"L", RTSTR, L"", RTNONE);
}

int CFuncDIMOBL::RunChain(bool baseline, const ads_name base, const ads_point basePick, const ads_point next) {
  CString work = m_strText;
  Dim_AddToleranceText(m_tol, work, m_strFit, m_strUpper, m_strLower, m_bTolOn, m_bTolZeroSup);
  ApplyCommonDimVars(m_nMove == 1 || m_nMove == 2);
  MakeDimStyleCurrent();
  const TCHAR* command = baseline ? L"._DIMBASELINE" : L"._DIMCONTINUE";
  ads_point p = {next[0], next[1], next[2]};
  ads_name before{};
  LastEntity(before);
  int rc;
  if (base) {
    ads_name b = {base[0], base[1]};
    ads_point pick = {basePick[0], basePick[1], basePick[2]};
    // S selects the base by name together with its pick point. The two empty strings at the end
    // answer the next point prompt and then the selection prompt, which closes the command after
    // one dimension.
    rc = acedCommandS(RTSTR, command, RTSTR, L"S", RTLB, RTENAME, b, RT3DPOINT, pick, RTLE, RTSTR, L"NON", RT3DPOINT,
                      p, RTSTR, L"", RTSTR, L"", RTNONE);
  } else {
    rc = acedCommandS(RTSTR, command, RTSTR, L"NON", RT3DPOINT, p, RTSTR, L"", RTSTR, L"", RTNONE);
  }
  // Only a dimension the host command made is corrected, never an older last entity.
  ads_name after{};
  if (rc != RTNORM || !LastEntity(after) || (after[0] == before[0] && after[1] == before[1]))
    return rc == RTNORM ? RTCAN : rc;
  rc = ChainCorrections(work);
  if (!IsStraight(m_dOblique)) {
    ObliqueLast();
  }
  double measurement = 0.0;
  // Group 42 holds the measured value. The size of a chained dimension is known only once the host
  // has made it, so the fit is looked up now.
  if (resbuf* data = acdbEntGet(after)) {
    if (resbuf* rb = Tvx_FindResbuf(data, 42)) measurement = rb->resval.rreal;
    acutRelRb(data);
  }
  CString refit = work;
  ApplyFitDeviations(measurement, refit);
  // The text is written a second time only if the deviations for the real size changed it.
  if (refit != work) ChainCorrections(refit);
  if (rc == RTNORM) acdbGetObjectId(m_idLastDim, after);
  ResetTextAfterDimension();
  return rc;
}

// ---- Dialog ----

void CFuncDIMOBL::OnText(int item, const TCHAR* text) {
  OnCommonText(item, text);
}

void CFuncDIMOBL::OnTile(int tile) {
  OnChainDialogTile(tile, m_nMode, L"TvxDimOblFai");
}

void Cmd_DimObl() {
  Dim_RunCommandObject<CFuncDIMOBL>(0x70B, DimObl_TextCallback, DimObl_TileCallback,
                                    [](CFuncDIMOBL* cmd) { cmd->Run(); });
}
