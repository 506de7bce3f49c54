#include "dimhlf.h"

#include <cerrno>
#include <cmath>
#include <cwchar>

#include "dim_commands.h"
#include "dim_docdata.h"
#include "dimdia.h"
#include "fit_table.h"
#include "tvx_dimstyle.h"
#include "tvx_dlgdriver.h"
#include "tvx_curscale.h"
#include "tvx_layers.h"
#include "tvx_numeric.h"
#include "tvx_pick.h"
#include "tvx_settings.h"
#include "tvx_texttest.h"
#include "tvx_undo.h"

namespace {

struct DimHlfChoices {
  int type = 0;
  CDimChoices dialog;
};
DimHlfChoices& Kept() {
  static DimHlfChoices kept;
  return kept;
}

const CDimDialogItems kDimHlfItems = {8, 11, 15, 17, 6, 7, 10, 11, 14, 8};

CDocData* CurData() {
  return Dim_GetDocData(nullptr);
}

double ExtensionSetting() {
  return wcstod(Dim_CommonSetting(L"DimHalfExtend", L"5.0"), nullptr);
}

// The dialog's callbacks and the cursor filter registered around the host command.
constexpr auto DimHlf_TextCallback = &Dim_TextCallback<CFuncDIMHLF>;
constexpr auto DimHlf_TileCallback = &Dim_TileCallback<CFuncDIMHLF>;
constexpr auto DimHlf_TrackFilter = &Dim_CursorFilter<CFuncDIMHLF>;

}  // namespace

// ---- Geometry and texts ----

double DimHlf_Direction(int type, double angleDegrees, const ads_point first, const ads_point second) {
  switch (type) {
    case 1:
      return AcGe::kPi / 2.0;
    case 2:
      return std::atan2(second[1] - first[1], second[0] - first[0]);
    case 3:
      return angleDegrees * AcGe::kPi / 180.0;
    default:
      return 0.0;
  }
}

double DimHlf_HalfValue(const ads_point first, const ads_point second, double theta) {
  ads_point v;
  Tvx_RotateVector(first, theta, second, v);
  return 2.0 * std::fabs(v[0]);
}

void DimHlf_ExtendPoint(const ads_point first, const ads_point second, double theta, double extension,
                        ads_point out) {
  ads_point v;
  Tvx_RotateVector(second, theta, first, v);
  if (std::fabs(v[0]) >= 1e-6) v[0] += v[0] > 0 ? extension : -extension;
  Tvx_RotatePoint(second, theta, v, out);
  out[2] = first[2];
}

CString DimHlf_ValueText(const CString& text, double value, const TCHAR* number) {
  CString prefix, part, suffix;
  Dim_GetTextPrefix(text, prefix);
  Dim_GetTextValuePart(text, part);
  Dim_GetTextSuffix(text, suffix);
  if (part != L"<>" && std::fabs(_wtof(part) - value) >= 1e-6) return text;
  return prefix + number + suffix;
}

double DimHlf_FitDistance(int type, double theta, const ads_point first, const ads_point second,
                          const ads_point cursor, int* doubleSize) {
  ads_point s, c;
  Tvx_RotateVector(first, theta, second, s);
  Tvx_RotateVector(first, theta, cursor, c);
  double h = s[0], a = s[1];
  if (type != 3) {
    *doubleSize = 1;
  } else {
    bool beyond = h < 0 ? c[0] < h : c[0] > h;
    if (!beyond)
      *doubleSize = 1;
    else if (c[1] * a > 0 && std::fabs(c[1]) < std::fabs(a))
      *doubleSize = 0;
  }
  return *doubleSize ? 2.0 * std::fabs(h) : std::fabs(a);
}

bool DimHlf_IsValidExtension(const TCHAR* text) {
  if (!text || !*text) return false;
  int length = static_cast<int>(wcslen(text));
  if (!Tvx_IsAllHalfWidth(text, length)) return false;
  wchar_t* end = nullptr;
  errno = 0;
  double value = wcstod(text, &end);
  if (errno == ERANGE || end != text + length) return false;
  return Tvx_IsNotNegative(value, 6);
}

// ---- The command object ----

CFuncDIMHLF::CFuncDIMHLF(CDrag** current, std::uint32_t options)
    : CDimCmdBase(kDimHlfItems, current, options, L"CMDDIMHLF") {}

CFuncDIMHLF::~CFuncDIMHLF() {
  DimHlfChoices& kept = Kept();
  kept.type = m_nType;
  KeepChoices(kept.dialog);
  WriteBackMarkSetting(L"TvxDimHalfFai");
}

void CFuncDIMHLF::Init() {
  const DimHlfChoices& kept = Kept();
  m_nType = kept.type;
  TakeChoices(kept.dialog);
  m_bUserPos = m_bZeroSup = m_bTolZeroSup = m_bMark = 0;
  m_strAngle = m_strUpper = m_strLower = m_strPrecision = m_strText = L"0";
  m_dAngle = 0.0;
  TvxDlgSetTextById(105, m_strFit);
  m_nRunState = m_bAngleRequest = 0;
  m_strSavedScale = L"DwgScale";
  static const TCHAR* const prompts[7] = {
      L"１点目、または寸法記入ｵﾌﾞｼﾞｪｸﾄを指示:", L"１点目を指示:",
      L"次の点、または基準となる寸法図形を指示:", L"次の点を指示:",
      L"１点目、または基準となる寸法図形を指示:", L"１点目を指示:",
      L"寸法線の位置を指定:"};
  for (int i = 0; i < 7; ++i) m_prompts[i] = prompts[i];
}

void CFuncDIMHLF::SetStep(int step) {
  if (step < 0 || step > 6) return;
  ArxCmdStep(step > 0 ? 1 : 0);
  ArxCmdSetText(m_prompts[step]);
}

void CFuncDIMHLF::AngleByReference() {
  int osmode = Dim_GetShortVar(L"OSMODE");
  CDimCmdBase::AngleByReference(L"または線分", 2, m_strAngle, m_dAngle);
  Tvx_SetOsmode(osmode);
  m_bAngleRequest = 0;
}

void CFuncDIMHLF::OnInputRestart() {
  if (m_bAngleRequest) AngleByReference();
}

int CFuncDIMHLF::Run() {
  Tvx_UseCurDimStyle();
  m_nRunState = m_bAngleRequest = 0;
  ReadDeviations();
  UpdateToleranceModes();
  ReadMarkSetting(L"TvxDimHalfFai");
  int r;
  do {
    r = RunPass();
  } while (r != 0 && r != RTERROR);
  acedCommandS(RTNONE);
  acedRestoreStatusBar();
  TvxDlgUnload();
  return r;
}

int CFuncDIMHLF::RunPass() {
  CString scale = BeginPass({L"DIMTMOVE", L"DIMASO", L"DIMTIH", L"DIMTOH", L"DIMSE1", L"DIMJUST", L"DIMBLK1",
                              L"DIMTFAC", L"DIMLFAC", L"DIMPOST", L"CELTYPE"});
  m_strSavedScale = scale.IsEmpty() ? CString(L"DwgScale") : scale;
  m_dExtension = ExtensionSetting() * Dim_GetRealVar(L"DIMSCALE", 1.0);
  Dim_SetShortVar(L"DIMTIH", 0);
  Dim_SetShortVar(L"DIMTOH", 0);
  Dim_SetShortVar(L"DIMSE1", 1);
  Dim_SetShortVar(L"DIMJUST", 1);
  Dim_SetTextVar(L"DIMBLK1", L"_NONE");
  ShowPassChoices();
  TvxDlgSetTileById(m_nType + 1, 1);
  TvxDlgModeTextById(2, m_nType == 3 ? 1 : 0, 0);
  TvxDlgModeTileById(5, m_nType == 3 ? 1 : 0);
  TvxDlgSetTextById(2, m_strAngle);
  ShowPassTiles();
  Dim_ResetValueText(m_strText, m_bMark != 0);
  TvxDlgSetTextById(11, m_strText);

  int r = StepPoints();

  EndPass(&m_strSavedScale);
  return r;
}

int CFuncDIMHLF::StepPoints() {
  for (;;) {
    Tvx_SetCurScaleText(m_strSavedScale);
    ads_point first = {0, 0, 0}, second = {0, 0, 0};
    int rc = GetPoint(nullptr, 1, first);
    if (rc == RTERROR) return RTERROR;
    if (rc != RTNORM) return 0;
    rc = GetPoint(first, 3, second);
    if (rc == RTNONE) continue;
    if (rc == RTERROR) return RTERROR;
    if (rc != RTNORM) return 0;
    return Create(first, second);
  }
}

int CFuncDIMHLF::GetPoint(const double* base, int step, ads_point out) {
  SetStep(step);
  return AskPoint(base, m_prompts[step], out);
}

CString CFuncDIMHLF::MakeHalfText(const ads_point first, const ads_point second, double theta) const {
  double value = DimHlf_HalfValue(first, second, theta);
  int dec = Dim_GetShortVar(L"DIMDEC", 4);
  int unit = Dim_GetShortVar(L"DIMUNIT", 2);
  if (unit == 8) unit = 2;
  double lfac = Dim_GetRealVar(L"DIMLFAC", 1.0);
  TCHAR number[80] = L"";
  acdbRToS(lfac * value, unit, dec, number);
  return DimHlf_ValueText(m_strText, value, number);
}

int CFuncDIMHLF::Create(const ads_point first, const ads_point second) {
  for (;;) {
    bool moveZero = m_nMove == 1 || m_nMove == 2;
    ApplyCommonDimVars(moveZero);
    double theta = DimHlf_Direction(m_nType, m_dAngle, first, second);
    CString work = MakeHalfText(first, second, theta);
    Dim_AddToleranceText(m_tol, work, m_strFit, m_strUpper, m_strLower, m_bTolOn, m_bTolZeroSup);
    for (int i = 0; i < 3; ++i) {
      m_ptTrack1[i] = first[i];
      m_ptTrack2[i] = second[i];
    }
    ApplyCommonDimVars(moveZero);
    SetStep(6);
    m_nRunState = 1;
    MakeDimStyleCurrent();
    Tvx_SetRButtonCheck(17);
    AddMsgFilter(DimHlf_TrackFilter);
    m_bDoubleSize = 1;
    ads_point p = {0, 0, 0}, q = {second[0], second[1], second[2]};
    DimHlf_ExtendPoint(first, second, theta, m_dExtension, p);
    CString text = Tvx_SkipAsterisk(work);
    const TCHAR* t = text;
    static const TCHAR* const commands[4] = {L"_.DIMHORIZONTAL", L"_.DIMVERTICAL", L"._DIMALIGNED",
                                             L"._DIMROTATED"};
    const TCHAR* command = commands[m_nType >= 0 && m_nType < 4 ? m_nType : 0];
    double degrees = theta * 180.0 / AcGe::kPi;
    bool fiber = acedFiberWorld();
    const TCHAR* pause = fiber ? L"\\" : nullptr;
    CDocData* data = fiber ? nullptr : CurData();
    if (data) data->BeginHostCommand();
    int rc;
    if (m_nType == 3)
      rc = pause ? acedCommandS(RTSTR, command, RTREAL, degrees, RTSTR, L"NON", RT3DPOINT, p, RTSTR, L"NON",
                                RT3DPOINT, q, RTSTR, L"T", RTSTR, t, RTSTR, pause, RTNONE)
                 : acedCommandS(RTSTR, command, RTREAL, degrees, RTSTR, L"NON", RT3DPOINT, p, RTSTR, L"NON",
                                RT3DPOINT, q, RTSTR, L"T", RTSTR, t, RTNONE);
    else
      rc = pause ? acedCommandS(RTSTR, command, RTSTR, L"NON", RT3DPOINT, p, RTSTR, L"NON", RT3DPOINT, q, RTSTR,
                                L"T", RTSTR, t, RTSTR, pause, RTNONE)
                 : acedCommandS(RTSTR, command, RTSTR, L"NON", RT3DPOINT, p, RTSTR, L"NON", RT3DPOINT, q, RTSTR,
                                L"T", RTSTR, t, RTNONE);
    if (data) data->EndHostCommand();
    RemoveMsgFilter();
    Tvx_ClearRButton();
    if (fiber) acedCommandS(RTNONE);
    if ((data && data->IsHostCommandCancelled()) || rc == RTCAN) rc = RTCAN;
    if (rc == RTNORM) {
      FixFirstExtension();
      FinishNewDimension();
    }
    if (m_nRunState == 2) {
      if (m_bAngleRequest) AngleByReference();
      continue;
    }
    m_nRunState = 0;
    return rc;
  }
}

void CFuncDIMHLF::FixFirstExtension() {
  ads_name last{};
  AcDbObjectId id;
  if (acdbEntLast(last) != RTNORM || acdbGetObjectId(id, last) != Acad::eOk) return;
  AcDbEntity* entity = nullptr;
  if (acdbOpenObject(entity, id, AcDb::kForWrite) != Acad::eOk) return;
  if (AcDbRotatedDimension* dim = AcDbRotatedDimension::cast(entity)) {
    AcGePoint3d line = dim->dimLinePoint(), x1 = dim->xLine1Point();
    ads_point base = {line.x, line.y, line.z}, ext = {x1.x, x1.y, x1.z}, v, moved;
    Tvx_RotateVector(base, dim->rotation(), ext, v);
    v[1] = 0.0;
    Tvx_RotatePoint(base, dim->rotation(), v, moved);
    dim->setXLine1Point(AcGePoint3d(moved[0], moved[1], line.z));
  }
  entity->close();
}

void CFuncDIMHLF::OnCursorMove(const ads_point cursor) {
  if (!m_bTolOn) return;
  double theta = DimHlf_Direction(m_nType, m_dAngle, m_ptTrack1, m_ptTrack2);
  double size = Dim_RoundAsShown(DimHlf_FitDistance(m_nType, theta, m_ptTrack1, m_ptTrack2, cursor, &m_bDoubleSize));
  CString upper, lower;
  if (!LookUpFit(size, upper, lower) || m_nRunState != 1) return;
  m_nRunState = 2;
  ShowDeviations(upper, lower);
  SendCancel();
}

// ---- Dialog ----

void CFuncDIMHLF::OnText(int item, const TCHAR* text) {
  if (item == 2) {
    OnAngleText(text, m_strAngle, m_dAngle);
    return;
  }
  OnCommonText(item, text);
}

void CFuncDIMHLF::OnTile(int tile) {
  switch (tile) {
    case 1:
    case 2:
    case 3:
    case 4:
      m_nType = tile - 1;
      TvxDlgModeTextById(2, m_nType == 3 ? 1 : 0, 0);
      TvxDlgModeTileById(5, m_nType == 3 ? 1 : 0);
      break;
    case 5:
      if (m_bAngleRequest) return;
      m_bAngleRequest = 1;
      break;
    case 6:
      m_bUserPos = !m_bUserPos;
      break;
    case 7:
      m_bZeroSup = !m_bZeroSup;
      break;
    case 8:
    case 9:
      SwitchFitList(tile - 8);
      break;
    case 10:
      ToggleTolerance();
      break;
    case 11:
      m_bTolZeroSup = !m_bTolZeroSup;
      break;
    case 14:
      ToggleMark(L"TvxDimHalfFai");
      break;
    default:
      return;
  }
  RestartCheck();
}

// ---- Command functions ----

void Cmd_DimHlf() {
  Dim_RunCommandObject<CFuncDIMHLF>(0x70B, DimHlf_TextCallback, DimHlf_TileCallback, [](CFuncDIMHLF* cmd) {
    // Both ends take the drawing's arrow; the first is then suppressed for the pass.
    int sah = Dim_GetShortVar(L"DIMSAH");
    acedCommandS(RTSTR, L"DIMSAH", RTSTR, L"ON", RTNONE);
    CString blk = Dim_GetTextVar(L"DIMBLK"), blk1 = Dim_GetTextVar(L"DIMBLK1"), blk2 = Dim_GetTextVar(L"DIMBLK2");
    acedCommandS(RTSTR, L"DIMBLK", RTSTR, L".", RTNONE);
    if (sah == 0) {
      const TCHAR* arrow = blk.IsEmpty() ? L"." : static_cast<const TCHAR*>(blk);
      acedCommandS(RTSTR, L"DIMBLK1", RTSTR, arrow, RTNONE);
      acedCommandS(RTSTR, L"DIMBLK2", RTSTR, arrow, RTNONE);
    }
    cmd->Run();
    Dim_SetShortVar(L"DIMSAH", sah);
    Dim_SetTextVar(L"DIMBLK", blk);
    Dim_SetTextVar(L"DIMBLK1", blk1);
    Dim_SetTextVar(L"DIMBLK2", blk2);
  });
}

void Cmd_DimHlfEx() {
  CString current = Dim_CommonSetting(L"DimHalfExtend", L"5.0");
  CString prompt;
  prompt.Format(L"\n判断面寸法線の延長長さの現在値 <%s> : ", static_cast<const TCHAR*>(current));
  for (;;) {
    TCHAR answer[256] = L"";
    if (acedGetString(0, prompt, answer, 256) != RTNORM || !answer[0]) return;
    if (DimHlf_IsValidExtension(answer)) {
      Tvx_SetCfgCmnStr(L"DimHalfExtend", answer);
      return;
    }
    acutPrintf(L"\n0 以上の実数を入力してください.");
  }
}
