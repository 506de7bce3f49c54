#include "cmd_spmlmod.h"

#include <cmath>

#include "edit_commands.h"
#include "edit_docdata.h"
#include "edit_hostcmd.h"
#include "edit_utils.h"
#include "tvx_dlgdriver.h"
#include "tvx_numeric.h"
#include "tvx_pick.h"
#include "tvx_scale.h"
#include "tvx_settings.h"
#include "tvx_statics.h"
#include "tvx_undo.h"

namespace {

constexpr double kPi = 3.14159265358979323846;
const TCHAR kCancel[] = {3, 0};
const TCHAR kSelectPrompt[] = L"オブジェクトを選択:";
const TCHAR kBasePrompt[] = L"基点を指示: ";
const TCHAR kFirstPrompt[] = L"基点を指示([Enter]=現在のパラメータで実行): ";
const TCHAR kSecondPrompt[] = L"2点目を指示([Enter]=現在のパラメータで実行): ";
const TCHAR kAnglePrompt[] = L"回転角度を入力([Enter]=現在のパラメータで実行):";

CFuncSPMLMOD* Current() {
  CDocData* data = Tvx_CurDocData();
  return data ? dynamic_cast<CFuncSPMLMOD*>(data->m_pActiveCommand) : nullptr;
}

bool IsRotation(int mode) {
  return mode == CFuncSPMLMOD::kRotateMove || mode == CFuncSPMLMOD::kRotateCopy;
}

// 0 parallel, 1 rotation, 2 stretch.
int Group(int mode) {
  return IsRotation(mode) ? 1 : mode == CFuncSPMLMOD::kStretch ? 2 : 0;
}

// A dialog text as a number: the calculator, else a plain number.
bool ReadNumber(int item, double& value) {
  TCHAR text[256] = L"";
  if (!TvxDlgGetText(item, text) || !*text) return false;
  TCHAR out[256] = L"";
  if (Tvx_CalcExpression(text, out, 256, &value)) return true;
  TCHAR* end = nullptr;
  value = std::wcstod(text, &end);
  return end != text;
}

double NormalizeAngle(double a) {
  a = std::fmod(a, 2 * kPi);
  if (a < 0) a += 2 * kPi;
  return a;
}

void ShowReal(int item, double value) {
  TCHAR text[64] = L"";
  acdbRToS(value, -1, 8, text, 64);
  TvxDlgSetTextById(item, text);
}

}  // namespace

CFuncSPMLMOD::CFuncSPMLMOD() {
  m_strDlgKey = L"CMDSPMLMOD";
  CDocData* data = Tvx_CurDocData();
  BeginJob(data ? &data->m_pActiveCommand : nullptr, 0x50);
  if (data) data->m_pActiveCommand = this;
  AcApDocument* doc = acDocManager->curDocument();
  setAllowDuplicateSelection(doc, true);
  m_pFilter = new CSubEntSelFilter();
  addSSgetFilterInputContextReactor(doc, m_pFilter);
}

CFuncSPMLMOD::~CFuncSPMLMOD() {
  AcApDocument* doc = acDocManager->curDocument();
  setAllowDuplicateSelection(doc, false);
  removeSSgetFilterInputContextReactor(doc, m_pFilter);
  delete m_pFilter;
  m_ssData.Clear();
}

double CFuncSPMLMOD::PaperFactor() const {
  TCHAR scale[256] = L"";
  Tvx_GetCurScaleText(scale);
  return Tvx_GetScaleFactor(*scale ? scale : L"DwgScale") * Tvx_GetDimScale();
}

void CFuncSPMLMOD::HighlightSelection() {
  m_ssData.Highlight(1, m_nMode == kStretch ? 1 : 0);
}

void CFuncSPMLMOD::Init() {
  m_nMode = Tvx_GetCfgCmnInt(L"TvxSpMlMod/Mode", 0);
  if (m_nMode < kMove || m_nMode > kStretch) m_nMode = kMove;
  m_bHome = Tvx_GetCfgCmnInt(L"TvxSpMlMod/Home", 0);
  m_bPrecision = Tvx_GetCfgCmnInt(L"TvxSpMlMod/DimDec", 1);
  m_nRequest = kNone;
  m_bInStep = false;
  m_bBaseNeeded = true;
  m_ssData.Clear();
  m_ptBase = AcGePoint3d::kOrigin;
  TvxDlgSetTileById(m_nMode + 1, 1);
  TvxDlgSetTileById(6, m_bHome ? 1 : 0);
  TvxDlgSetTileById(7, m_bPrecision ? 1 : 0);
  for (int item : {5, 7, 9}) TvxDlgSetTextById(item, L"0");
  UpdateModeItems();
  acedCommandS(RTSTR, L".REDRAW", RTNONE);
}

void CFuncSPMLMOD::UpdateModeItems() {
  bool rotation = IsRotation(m_nMode);
  TvxDlgSetTextById(3, rotation ? L"回転角度" : L"変形量");
  int on = rotation ? 0 : 1;
  for (int item = 4; item <= 7; ++item) TvxDlgModeTextById(item, on, on);
  for (int item : {8, 9}) TvxDlgModeTextById(item, 1 - on, 1 - on);
  TvxDlgModeTileById(8, 1 - on);
  int stretch = m_nMode == kStretch ? 1 : 0;
  TvxDlgModeTextById(2, stretch, stretch);
  TvxDlgModeTileById(6, stretch);
  TvxDlgModeTileById(7, stretch);
}

void CFuncSPMLMOD::Run() {
  Init();
  for (;;) {
    if (m_nRequest == kRelease || !m_ssData.HasItems()) {
      if (!SelectObjects()) break;
    }
    if (m_nRequest == kAdd && !AddObjects()) break;
    if (m_nRequest == kExclude && !ExcludeObjects()) break;
    if (m_nRequest == kRelease) continue;
    if ((m_nRequest == kBasePoint || m_bBaseNeeded) && !PickBasePoint()) break;
    if (m_nRequest == kNone && !Transform() && m_nRequest == kNone) break;
  }
  Tvx_SetCfgCmnInt(L"TvxSpMlMod/Mode", m_nMode);
  Tvx_SetCfgCmnInt(L"TvxSpMlMod/Home", m_bHome);
  Tvx_SetCfgCmnInt(L"TvxSpMlMod/DimDec", m_bPrecision);
  m_ssData.Highlight(0, 0);
  Tvx_EndPendingCommand();
  Tvx_ShowLastPoint();
  acedRestoreStatusBar();
  TvxDlgUnload();
}

bool CFuncSPMLMOD::SelectObjects() {
  m_nRequest = kNone;
  m_ssData.Highlight(0, 0);
  TvxDlgModeTextById(10, 0, 0);
  TvxDlgModeTileById(13, m_ssData.HasItems() && m_ssData.HasPoints() ? 1 : 0);
  bool result = false;
  for (;;) {
    ArxCmdSetText(kSelectPrompt);
    ads_name ss = {0, 0};
    int rc = acedSSGet(nullptr, nullptr, nullptr, nullptr, ss);
    if (rc == RTNORM) {
      m_ssData.Clear();
      bool added = m_ssData.AddSelectionSet(ss);
      acedSSFree(ss);
      if (!added) {
        m_ssData.Clear();
        acutPrintf(L"\n 選択図形の情報取得に失敗しました。");
        result = false;
      } else {
        m_bBaseNeeded = true;
        result = true;
      }
      break;
    }
    if (rc == RTCAN && m_nRequest == kRefAngle) {
      ReferenceAngle();
      continue;
    }
    if (rc == RTCAN && m_nRequest == kBasePoint) {
      result = true;
      break;
    }
    if (rc == RTCAN && m_nRequest == kBack) {
      m_nRequest = kNone;
      result = m_ssData.HasItems();
      break;
    }
    if (rc == RTNONE) {
      acutPrintf(L"\n 図形が選択されませんでした。");
      continue;
    }
    result = false;
    break;
  }
  TvxDlgModeTextById(10, 1, 1);
  TvxDlgModeTileById(13, 1);
  HighlightSelection();
  return result;
}

bool CFuncSPMLMOD::AddObjects() {
  m_nRequest = kNone;
  TvxDlgModeTextById(10, 0, 0);
  bool result = false;
  for (;;) {
    ArxCmdSetText(kSelectPrompt);
    ads_name ss = {0, 0};
    int rc = acedSSGet(nullptr, nullptr, nullptr, nullptr, ss);
    if (rc == RTNORM) {
      m_ssData.AddSelectionSet(ss);
      acedSSFree(ss);
      result = true;
    } else if (rc == RTCAN && m_nRequest == kRefAngle) {
      ReferenceAngle();
      continue;
    } else if (rc == RTCAN && m_nRequest == kBack) {
      m_nRequest = kNone;
      result = true;
    } else {
      result = rc == RTNONE || (rc == RTCAN && m_nRequest == kBasePoint);
    }
    break;
  }
  TvxDlgModeTextById(10, 1, 1);
  HighlightSelection();
  return result;
}

bool CFuncSPMLMOD::ExcludeObjects() {
  m_nRequest = kNone;
  TvxDlgModeTextById(10, 0, 0);
  TvxModuleDocData* shared = Tvx_GetDocData();
  bool result = false;
  for (;;) {
    m_ssData.m_removeList.removeAll();
    if (shared) shared->m_pActiveSsData = &m_ssData;
    ArxCmdSetText(kSelectPrompt);
    HighlightSelection();
    ads_name ss = {0, 0};
    int rc = acedSSGet(nullptr, nullptr, nullptr, nullptr, ss);
    if (shared) shared->m_pActiveSsData = nullptr;
    if (rc == RTNORM) acedSSFree(ss);
    if (rc == RTNORM && !m_ssData.m_removeList.isEmpty()) {
      m_ssData.RemoveMarked();
      result = true;
    } else if (rc == RTCAN && m_nRequest == kRefAngle) {
      ReferenceAngle();
      continue;
    } else if (rc == RTCAN && m_nRequest == kBack) {
      m_nRequest = kNone;
      result = true;
    } else if (rc == RTCAN && m_nRequest == kBasePoint) {
      result = true;
    } else {
      // Every pick was an excluded object: the host's set ends empty.
      result = rc == RTNONE && !m_ssData.m_removeList.isEmpty();
      if (result) m_ssData.RemoveMarked();
    }
    break;
  }
  TvxDlgModeTextById(10, 1, 1);
  if (m_ssData.HasItems()) {
    HighlightSelection();
  } else {
    m_ssData.Clear();
    m_nRequest = kRelease;
  }
  return result;
}

bool CFuncSPMLMOD::PickBasePoint() {
  m_nRequest = kNone;
  TvxDlgModeTileById(8, 0);
  TvxDlgModeTileById(12, 0);
  ArxCmdSetText(kBasePrompt);
  ads_point point = {0, 0, 0};
  int rc = acedGetPoint(nullptr, CString(L"\n") + kBasePrompt, point);
  bool result = false;
  if (rc == RTNORM) {
    m_ptBase.set(point[0], point[1], point[2]);
    m_bBaseNeeded = false;
    result = true;
  } else if (rc == RTNONE) {
    result = true;
  } else if (rc == RTCAN && m_nRequest == kBack) {
    m_nRequest = kNone;
    result = true;
  } else if (rc == RTCAN && (m_nRequest == kRelease || m_nRequest == kAdd || m_nRequest == kExclude)) {
    result = true;
  }
  if (IsRotation(m_nMode)) TvxDlgModeTileById(8, 1);
  TvxDlgModeTileById(12, 1);
  HighlightSelection();
  return result;
}

bool CFuncSPMLMOD::ServeAfterNoStep(bool inputResult) {
  if (m_nRequest == kBack) {
    AcGePoint3d last;
    if (m_ssData.GetLastPoint(&last)) {
      m_ssData.PushPoint(last, 0, 0);
      Tvx_RunU();
      if (!m_bBaseNeeded) m_ptBase -= last.asVector();
    }
    HighlightSelection();
  }
  if (m_nRequest == kBack || m_nRequest == kModeGroup) {
    m_nRequest = kNone;
    return true;
  }
  return inputResult;
}

bool CFuncSPMLMOD::TranslateInput(AcGeMatrix3d& matrix, AcGeVector3d& displacement, bool& ok) {
  const double factor = PaperFactor();
  ArxCmdModeText(5, 0);
  TCHAR label[256] = L"";
  ArxCmdGetText(2, label);
  ArxCmdSetTextById(2, L"距離 D:");
  bool step = false, picked = false;
  AcGePoint3d second;
  int rc = RTNORM;
  for (;;) {
    ads_point point = {0, 0, 0};
    if (m_bBaseNeeded) {
      ArxCmdSetText(kFirstPrompt);
      rc = acedGetPoint(nullptr, CString(L"\n") + kFirstPrompt, point);
      if (rc == RTNORM) {
        m_ptBase.set(point[0], point[1], point[2]);
        m_bBaseNeeded = false;
        continue;
      }
    } else {
      ArxCmdSetText(kSecondPrompt);
      ads_point base = {m_ptBase.x, m_ptBase.y, m_ptBase.z};
      rc = acedGetPoint(base, CString(L"\n") + kSecondPrompt, point);
      if (rc == RTNORM) {
        second.set(point[0], point[1], point[2]);
        step = picked = true;
        break;
      }
    }
    if (rc == RTNONE) {
      double x = 0, y = 0;
      if (!ReadNumber(5, x) || !ReadNumber(7, y)) {
        acutPrintf(L"\n ベクトル情報が正しく設定されていません。");
        continue;
      }
      if (std::fabs(x) < 1e-6 && std::fabs(y) < 1e-6) continue;
      second = m_ptBase + AcGeVector3d(x * factor, y * factor, 0);
      step = true;
    }
    break;
  }
  ArxCmdSetTextById(2, label);
  ArxCmdModeText(5, 1);
  if (!step || second.distanceTo(m_ptBase) < 1e-6) {
    ok = ServeAfterNoStep(rc == RTNONE);
    return false;
  }
  m_vecStep = second - m_ptBase;
  displacement = Tvx_ToWcs(second) - Tvx_ToWcs(m_ptBase);
  matrix = AcGeMatrix3d::translation(displacement);
  if (picked) {
    AcGeVector3d shown = second - m_ptBase;
    ShowReal(5, shown.x / factor);
    ShowReal(7, shown.y / factor);
  }
  m_ptBase = second;
  ok = true;
  return true;
}

bool CFuncSPMLMOD::RotateInput(AcGeMatrix3d& matrix, bool& ok) {
  ads_point point = {0, 0, 0};
  while (m_bBaseNeeded) {
    ArxCmdSetText(kBasePrompt);
    int rc = acedGetPoint(nullptr, CString(L"\n") + kBasePrompt, point);
    if (rc == RTNORM) {
      m_ptBase.set(point[0], point[1], point[2]);
      m_bBaseNeeded = false;
    } else if (rc == RTNONE) {
      acutPrintf(L"\n 基点を指示してください。");
    } else {
      ok = ServeAfterNoStep(false);
      return false;
    }
  }
  ArxCmdModeText(5, 0);
  TCHAR label[256] = L"";
  ArxCmdGetText(2, label);
  ArxCmdSetTextById(2, L"角度θ:");
  bool step = false, picked = false;
  double angle = 0.0;
  int rc = RTNORM;
  for (;;) {
    ArxCmdSetText(kAnglePrompt);
    ads_point base = {m_ptBase.x, m_ptBase.y, m_ptBase.z};
    rc = acedGetAngle(base, CString(L"\n") + kAnglePrompt, &angle);
    if (rc == RTNORM) {
      angle = NormalizeAngle(angle);
      step = picked = true;
    } else if (rc == RTNONE) {
      double degrees = 0;
      if (!ReadNumber(9, degrees)) {
        acutPrintf(L"\n 角度情報が正しく設定されていません。");
        continue;
      }
      if (degrees < 1e-8) TvxDlgSetTextById(9, L"0");
      angle = NormalizeAngle(degrees * kPi / 180.0);
      if (angle < 1e-6) continue;
      step = true;
    } else if (rc == RTCAN && m_nRequest == kRefAngle) {
      ReferenceAngle();
      m_nRequest = kNone;
      continue;
    }
    break;
  }
  ArxCmdSetTextById(2, label);
  ArxCmdModeText(5, 1);
  if (!step || angle < 1e-6) {
    ok = step || ServeAfterNoStep(false);
    return false;
  }
  AcGePoint3d centre = Tvx_ToWcs(m_ptBase);
  matrix = AcGeMatrix3d::translation(centre.asVector()) * AcGeMatrix3d::rotation(angle, AcGeVector3d::kZAxis) *
           AcGeMatrix3d::translation(-centre.asVector());
  if (picked) ShowReal(9, angle * 180.0 / kPi);
  ok = true;
  return true;
}

bool CFuncSPMLMOD::Transform() {
  HighlightSelection();
  m_nRequest = kNone;
  AcGeMatrix3d matrix;
  AcGeVector3d displacement;
  m_vecStep = AcGeVector3d(0, 0, 0);
  m_bInStep = true;
  bool ok = false;
  bool step = IsRotation(m_nMode) ? RotateInput(matrix, ok) : TranslateInput(matrix, displacement, ok);
  if (step) {
    Tvx_UndoNextGroup();
    bool undoAtOnce = false;
    if (m_nMode == kStretch) {
      if (m_ssData.StretchAll(displacement) > 0) {
        if (m_bHome) m_ssData.ResetDimTextPositions();
        if (m_bPrecision) m_ssData.UpdateDimensions();
      } else {
        undoAtOnce = true;
      }
    } else {
      m_ssData.TransformAll(m_nMode == kCopy || m_nMode == kRotateCopy ? 1 : 0, matrix);
    }
    if (!undoAtOnce) m_ssData.PushPoint(AcGePoint3d::kOrigin + m_vecStep, 1, 0);
    Tvx_UndoEnd();
    if (undoAtOnce) Tvx_RunU();
  }
  m_bInStep = false;
  HighlightSelection();
  return ok;
}

void CFuncSPMLMOD::ReferenceAngle() {
  m_nRequest = kNone;
  ArxCmdEndJob();
  ads_point a1 = {m_ptBase.x, m_ptBase.y, m_ptBase.z}, a2, b1, b2;
  if (PickTwoPoints(!m_bBaseNeeded, a1, a2, L"基準角度")) {
    ads_point_set(a1, b1);
    if (PickTwoPoints(true, b1, b2, L"回転後角度")) {
      double first = NormalizeAngle(std::atan2(a2[1] - a1[1], a2[0] - a1[0]));
      double second = NormalizeAngle(std::atan2(b2[1] - b1[1], b2[0] - b1[0]));
      ShowReal(9, NormalizeAngle(second - first) * 180.0 / kPi);
    }
  }
  TvxDlgModeTileById(8, 1);
  ArxCmdLoadDlg(2);
}

bool CFuncSPMLMOD::PickTwoPoints(bool skipFirst, ads_point first, ads_point second, const TCHAR* name) {
  CString prompt;
  for (;;) {
    if (!skipFirst) {
      prompt.Format(L"\n%sの一点目を指示.:", name);
      ArxCmdSetText(prompt.Mid(1));
      if (acedGetPoint(nullptr, prompt, first) != RTNORM) return false;
    }
    prompt.Format(L"\n%sの二点目を指示(F=一点目を指示):", name);
    ArxCmdSetText(prompt.Mid(1));
    acedInitGet(0, L"F");
    TCHAR keyword[32] = L"";
    int rc = acedGetPoint(first, prompt, second);
    if (rc == RTKWORD && acedGetInput(keyword) == RTNORM && (keyword[0] == L'F' || keyword[0] == L'f')) {
      skipFirst = false;
      continue;
    }
    return rc == RTNORM;
  }
}

int CFuncSPMLMOD::OnDialogText(int item, const TCHAR*) {
  if (item == 5) {
    TvxDlgSetFocusTextById(7, 1);
  } else if (item == 9 && m_bInStep && !m_bBaseNeeded) {
    Tvx_SendCommandString(L"\n");
  }
  return 1;
}

void CFuncSPMLMOD::OnDialogTile(int tile) {
  if (tile >= 1 && tile <= 5) {
    int mode = tile - 1;
    if (mode == m_nMode) return;
    bool crosses = Group(mode) != Group(m_nMode);
    m_nMode = mode;
    if (crosses) {
      UpdateModeItems();
      if (m_bInStep) {
        m_nRequest = kModeGroup;
        Tvx_SendCommandString(kCancel);
      }
    }
    return;
  }
  switch (tile) {
    case 6:
      m_bHome = !m_bHome;
      return;
    case 7:
      m_bPrecision = !m_bPrecision;
      return;
    case 8:
      m_nRequest = kRefAngle;
      TvxDlgModeTileById(8, 0);
      break;
    case 9:
      m_nRequest = kRelease;
      for (int item : {5, 7, 9}) TvxDlgSetTextById(item, L"0");
      break;
    case 10:
      m_nRequest = kAdd;
      break;
    case 11:
      m_nRequest = kExclude;
      break;
    case 12:
      m_nRequest = kBasePoint;
      break;
    case 13:
      m_nRequest = kBack;
      break;
    default:
      return;
  }
  Tvx_SendCommandString(kCancel);
}

namespace {

int OnSpMlModText(int item, const TCHAR* text) {
  CFuncSPMLMOD* work = Current();
  return work ? work->OnDialogText(item, text) : 0;
}

void OnSpMlModTile(int tile) {
  if (CFuncSPMLMOD* work = Current()) work->OnDialogTile(tile);
}

}  // namespace

void Tvx_CmdSpMlMod() {
  auto* work = new CFuncSPMLMOD();
  TvxDlgFpText(&OnSpMlModText);
  TvxDlgFpTile(&OnSpMlModTile);
  work->Run();
  delete work;
  if (CDocData* data = Tvx_CurDocData()) data->m_pActiveCommand = nullptr;
  if (TvxModuleDocData* shared = Tvx_GetDocData()) shared->m_pActiveSsData = nullptr;
}
