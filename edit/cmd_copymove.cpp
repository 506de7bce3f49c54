#include "cmd_copymove.h"

#include <cmath>
#include <cstring>

#include "edit_commands.h"
#include "edit_docdata.h"
#include "edit_utils.h"
#include "tvx_dlgdriver.h"
#include "tvx_numeric.h"
#include "tvx_pick.h"
#include "tvx_reactors.h"
#include "tvx_settings.h"

namespace {

CDrag* g_pCurrent = nullptr;
int g_bRepeat = 0;  // kept from one command to the next while the module is loaded

CFuncCPMVRT* Current() {
  return static_cast<CFuncCPMVRT*>(g_pCurrent);
}

const TCHAR kCancel[] = {3, 0};
const TCHAR* const kHostCommand[4] = {L".MOVE", L".COPY", L".ROTATE", L".ROTATE"};

void EndHostCommand() {
  resbuf none{};
  none.restype = RTNONE;
  acedCmdS(&none);
}

bool IsRotate(int kind) {
  return kind >= 2;
}

void EnableAngleA(int on) {
  TvxDlgModeTextById(4, on, 0);
  TvxDlgModeTextById(5, on, 0);
  TvxDlgModeTileById(4, on);
}
void EnableAngleB(int on) {
  TvxDlgModeTextById(6, on, 0);
  TvxDlgModeTextById(7, on, 0);
  TvxDlgModeTileById(5, on);
}

int OnTextCallback(int item, const TCHAR* text) {
  CFuncCPMVRT* work = Current();
  if (!work) return 0;
  work->OnText(item, text);
  return 1;
}
void OnTileCallback(int tile) {
  if (CFuncCPMVRT* work = Current()) work->OnTile(tile);
}

void RunKind(int kind) {
  auto* work = new CFuncCPMVRT();
  TvxDlgFpText(&OnTextCallback);
  TvxDlgFpTile(&OnTileCallback);
  work->Run(kind);
  delete work;
  g_pCurrent = nullptr;
}

}  // namespace

void Tvx_FormatAngleText(double value, TCHAR* out) {
  TCHAR text[32] = L"";
  acdbRToS(value, -1, 16, text);
  TCHAR* point = std::wcschr(text + 1, L'.');
  if (point) {
    size_t n = std::wcslen(text);
    bool large = value > 32768.0 || value <= -32768.0;
    while (n > 0 && text[n - 1] == L'0' && &text[n - 1] > point + (large ? 1 : 0)) text[--n] = L'\0';
    if (!large && n > 0 && &text[n - 1] == point) text[--n] = L'\0';
  }
  std::wcscpy(out, text);
}

CFuncCPMVRT::CFuncCPMVRT() {
  m_strDlgKey = L"CMDCOPY";
  BeginJob(&g_pCurrent, kDragCmdDialog | kDragCmdLineCoord);
  m_bRepeat = g_bRepeat;
}

CFuncCPMVRT::~CFuncCPMVRT() {
  g_bRepeat = m_bRepeat;
}

void CFuncCPMVRT::RefreshDialog() {
  TvxDlgSetTextById(1, IsRotate(m_nKind) ? L"[回転]" : L"[移動/ｺﾋﾟｰ]");
  TvxDlgSetTileById(m_nKind % 2 + 1, 1);
  if (IsRotate(m_nKind)) {
    TvxDlgModeTextById(3, 0, 1);
    TvxDlgModeTextById(3, 1, 0);
    TvxDlgShowTile(3, 0);
  } else {
    TvxDlgShowText(3, 0, 1);
    TvxDlgShowText(3, 1, 0);
    TvxDlgShowTile(3, 1);
    TvxDlgSetTileById(3, m_bRepeat ? 1 : 0);
  }
  TvxDlgModeTextById(4, 0, 0);
  TvxDlgModeTextById(6, 0, 0);
  TvxDlgSetTextById(5, L"");
  TvxDlgSetTextById(7, L"");
  TvxDlgModeTileById(4, 0);
  TvxDlgModeTileById(5, 0);
  ArxCmdSetTextById(2, L"距離･Ｘ:");
}

int CFuncCPMVRT::CopyInPlace(int replace) {
  ads_name last = {0, 0}, next;
  bool hadLast = acdbEntLast(last) == RTNORM;
  while (hadLast && acdbEntNext(last, next) == RTNORM) ads_name_set(next, last);
  resbuf* list = acutBuildList(RTSTR, L".array", RTPICKS, m_ss, RTSTR, L"", RTSTR, L"R", RTSHORT, 1, RTSHORT, 2,
                               RTREAL, 0.0, RTNONE);
  int rc = acedCmdS(list);
  acutRelRb(list);
  if (rc != RTNORM) return 0;
  if (!replace) return 1;
  acedSSFree(m_ss);
  m_bHasSet = 0;
  ads_name entity;
  int found = hadLast ? acdbEntNext(last, entity) : acdbEntNext(nullptr, entity);
  while (found == RTNORM) {
    acedSSAdd(entity, m_bHasSet ? m_ss : nullptr, m_ss);
    m_bHasSet = 1;
    ads_name_set(entity, last);
    found = acdbEntNext(last, entity);
  }
  return m_bHasSet;
}

void CFuncCPMVRT::OnText(int item, const TCHAR* text) {
  if (m_nPhase < 3) return;
  int field = item == 5 ? 0 : 1;
  double value = 0.0;
  TCHAR result[64] = L"";
  if (text && *text && Tvx_CalcExpression(text, result, 64, &value) && (value > 1e-8 || value == 0.0)) {
    m_dAngle[field] = value;
  } else {
    m_dAngle[field] = 0.0;
    TvxDlgSetTextById(field == 0 ? 5 : 7, L"0");
  }
  Tvx_FormatAngleText(m_dAngle[field], m_szAngle[field]);
  m_bTyped = 1;
  m_nEdited = field + 1;
  Tvx_SendCommandString(kCancel);
}

void CFuncCPMVRT::OnTile(int tile) {
  if (tile == 1 || tile == 2) {
    int kind = IsRotate(m_nKind) ? tile + 1 : tile - 1;
    if (kind != m_nKind) {
      m_nKind = kind;
      RefreshDialog();
      if (m_nPhase == 3) Tvx_SendCommandString(kCancel);
    }
  } else if (tile == 3) {
    m_bRepeat = !m_bRepeat;
    if (!m_bRepeat && (m_nPhase == 2 || m_nPhase == 3)) Tvx_SendCommandString(kCancel);
  } else if ((tile == 4 || tile == 5) && m_nRefStep == 0) {
    TvxDlgModeTileById(4, 0);
    TvxDlgModeTileById(5, 0);
    m_nRefStep = tile - 3;
    Tvx_SendCommandString(kCancel);
  }
}

// The angle of the reference step shown by two points (or typed into the dialog meanwhile); the
// input status.
int CFuncCPMVRT::AskAngleByPoints() {
  const TCHAR* first = m_nRefStep == 1 ? L"参照する角度(1 点目) :" : L"新しい角度(1 点目) :";
  ArxCmdStep(0);
  ArxCmdSetText(first);
  ads_point p1;
  int rc = acedGetPoint(nullptr, first, p1);
  double angle = 0.0;
  if (rc == RTNORM) {
    ArxCmdStep(1);
    ArxCmdSetText(L"2 点目を指示 :");
    rc = acedGetAngle(p1, L"2 点目を指示 :", &angle);
    angle *= 180.0 / 3.14159265358979323846;
  }
  if (m_nEdited) {
    m_nRefStep = m_nEdited;
    return RTNONE;
  }
  TvxDlgModeTileById(4, 1);
  if (rc == RTNORM && (angle > 1e-8 || angle == 0.0)) {
    int field = m_nRefStep - 1;
    Tvx_RToS(angle, -1, 10, m_szAngle[field], 40);
    m_dAngle[field] = angle;
    TvxDlgSetTextById(field == 0 ? 5 : 7, m_szAngle[field]);
    if (m_nRefStep == 1) EnableAngleB(1);
  }
  return rc;
}

void CFuncCPMVRT::ActionLoop(AcGePoint3d base) {
  bool angleLabel = false;
  bool unhighlighted = false;
  for (;;) {
    const int cycleKind = m_nKind;
    ads_point bp = {base.x, base.y, base.z};
    resbuf* list = acutBuildList(RTSTR, kHostCommand[m_nKind], RTPICKS, m_ss, RTSTR, L"", RTSTR, L"NON", RTPOINT, bp,
                                 RTNONE);
    if (angleLabel) ArxCmdSetTextById(2, L"距離･Ｘ:");
    angleLabel = false;
    ArxCmdStep(1);
    const TCHAR* prompt = L"目的点を指示 :";
    bool complete = false;
    if (IsRotate(m_nKind)) {
      prompt = L"回転角度を指示 :";
      resbuf* tail = list;
      while (tail->rbnext) tail = tail->rbnext;
      if (m_nRefStep == 0) {
        ArxCmdSetTextById(2, L"角度･Ｘ:");
        angleLabel = true;
      } else {
        tail->rbnext = acutBuildList(RTSTR, L"R", RTSTR, m_szAngle[0], RTNONE);
        prompt = L"新しい角度 :";
        if (m_nRefStep == 2) {
          tail->rbnext->rbnext->rbnext = acutBuildList(RTSTR, m_szAngle[1], RTNONE);
          complete = true;
        }
      }
      if (m_bTyped) TvxDlgSetFocusTextById(7, 0);
    }
    ArxCmdSetText(prompt);
    m_nRefStep = 0;
    m_nEdited = 0;
    m_bTyped = 0;
    ArxCmdSetFocusText(3);
    int rc;
    if (!complete) {
      g_pCurrent = this;
      if (IsRotate(m_nKind)) EnableAngleA(1);
      CTvxInputContextReactor reactor;
      if (!IsRotate(m_nKind)) {
        // The base point given with the command counts as the first point input here.
        reactor.ArmCommandAfter(2, m_nKind == 1 ? L"E\n" : L"");
        reactor.Attach(acDocManager->curDocument());
      }
      m_bCheckRButton = 1;
      Tvx_SetRButtonCheck(1);
      CDocData* data = Tvx_CurDocData();
      if (data) data->BeginHostCommand();
      rc = acedCmdS(list);
      acutRelRb(list);
      reactor.Detach();
      bool cancelled = false;
      if (data) {
        data->EndHostCommand();
        cancelled = data->IsHostCommandCancelled();
      }
      int button = Tvx_GetCfgCurInt(L"ResultButton", 1);
      Tvx_ClearRButton();
      m_bCheckRButton = 0;
      if (button == 2) rc = RTERROR;
      else if (cancelled) rc = RTCAN;
      if (m_nKind == 0 && rc == RTNORM) {
        AcGePoint3d kept = reactor.GetKeptPoint();
        ads_point wcs = {kept.x, kept.y, kept.z}, ucs;
        Tvx_WcsToUcs(ucs, wcs);
        Tvx_SetLastPoint(ucs);
      }
      if (m_nRefStep != 0) {
        EndHostCommand();
        TvxDlgModeTileById(4, 0);
        TvxDlgModeTileById(5, 0);
        AskAngleByPoints();
        m_nEdited = 0;
        continue;
      }
      if (m_nEdited != 0) {
        m_nRefStep = m_nEdited;
        m_nEdited = 0;
        m_bTyped = 0;
        if (m_nRefStep == 1) EnableAngleB(1);
        continue;
      }
    } else {
      rc = acedCmdS(list);
      acutRelRb(list);
    }
    EndHostCommand();
    if (rc != RTNORM) {
      // A kind switched in the dialog cancels the pending command and starts the new one from the
      // same base point.
      if (m_nKind != cycleKind) continue;
      return;
    }
    if (IsRotate(m_nKind)) {
      EnableAngleA(1);
      EnableAngleB(0);
      if (m_nKind == 3) {
        if (!unhighlighted) Tvx_HighlightSelSet(m_ss, 0);
        unhighlighted = true;
        m_bTempCopy = CopyInPlace(1);
      }
      continue;
    }
    if (!m_bRepeat) return;
    if (m_nKind == 0) {
      resbuf last{};
      if (acedGetVar(L"LASTPOINT", &last) == RTNORM)
        base.set(last.resval.rpoint[0], last.resval.rpoint[1], last.resval.rpoint[2]);
    }
  }
}

int CFuncCPMVRT::Run(int kind) {
  EnableAngleA(0);
  m_bHasSet = 0;
  bool given = false;
  if (acedSSGet(L"I", nullptr, nullptr, nullptr, m_ss) == RTNORM) {
    m_bHasSet = 1;
    given = true;
  } else if (Tvx_TestGroupSwitch(2) && Tvx_GetGroupSelection(m_ss)) {
    m_bHasSet = 1;
    given = true;
  }
  m_nKind = kind;
  m_nRefStep = 0;
  m_nPhase = 0;
  m_nEdited = 0;
  RefreshDialog();
  for (int i = 0; i < 2; ++i) {
    m_szAngle[i][0] = L'\0';
    m_dAngle[i] = -1;
  }
  acedCommandS(RTSTR, L"UNDO", RTSTR, L"BE", RTNONE);
  resbuf echo{};
  int oldEcho = acedGetVar(L"CMDECHO", &echo) == RTNORM ? echo.resval.rint : 1;
  resbuf one{};
  one.restype = RTSHORT;
  one.resval.rint = 1;
  acedSetVar(L"CMDECHO", &one);

  bool firstPass = true;
  for (;;) {
    g_pCurrent = this;
    if (!firstPass) RefreshDialog();
    m_nPhase = 1;
    ArxCmdNotifyNULL(1);
    Tvx_ShowLastPoint();
    ArxCmdStep(0);
    if (!given) {
      ArxCmdSetText(L"ｵﾌﾞｼﾞｪｸﾄを選択 :");
      Tvx_SetFreezeSnapLock(1);
      int rc = acedSSGet(nullptr, nullptr, nullptr, nullptr, m_ss);
      Tvx_SetFreezeSnapLock(0);
      if (rc != RTNORM) {
        ArxCmdNotifyNULL(0);
        break;
      }
      m_bHasSet = 1;
    }
    given = false;
    ArxCmdNotifyNULL(0);
    if (m_nKind == 3) m_bTempCopy = CopyInPlace(1);
    Tvx_HighlightSelSet(m_ss, 1);
    g_pCurrent = this;
    Tvx_ShowLastPoint();
    ArxCmdStep(0);
    m_nPhase = 2;
    const TCHAR* prompt = IsRotate(m_nKind) ? L"回転の中心点を指示 :" : L"基点を指示 :";
    ArxCmdSetText(prompt);
    ads_point base;
    int rc;
    if (firstPass && Tvx_TestGroupSwitch(1))
      rc = Tvx_GetGroupBasePoint(base) ? RTNORM : RTERROR;
    else
      rc = acedGetPoint(nullptr, prompt, base);
    firstPass = false;
    if (rc == RTNORM) {
      m_nPhase = 3;
      Tvx_SetLastPoint(base);
      ActionLoop(AcGePoint3d(base[0], base[1], base[2]));
    }
    Tvx_HighlightSelSet(m_ss, 0);
    if (m_bTempCopy) {
      acedCommandS(RTSTR, L"ERASE", RTPICKS, m_ss, RTSTR, L"", RTNONE);
      m_bTempCopy = 0;
    }
    if (m_bHasSet) acedSSFree(m_ss);
    m_bHasSet = 0;
  }
  EndHostCommand();
  acedCommandS(RTSTR, L"UNDO", RTSTR, L"E", RTNONE);
  if (m_bHasSet) acedSSFree(m_ss);
  m_bHasSet = 0;
  one.resval.rint = static_cast<short>(oldEcho);
  acedSetVar(L"CMDECHO", &one);
  acedRestoreStatusBar();
  Tvx_ShowLastPoint();
  TvxDlgUnload();
  return RTNORM;
}

void Tvx_CmdMove() {
  RunKind(0);
}
void Tvx_CmdCopy() {
  RunKind(1);
}
void Tvx_CmdRotateM() {
  RunKind(2);
}
void Tvx_CmdRotateC() {
  RunKind(3);
}
