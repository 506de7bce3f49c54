/*
 * Scales one selection after another with the host's SCALE, by a factor or by a reference length
 * and a new length. Each pass of Run makes sure the needed values are positive, then obtains the
 * selection and the base point, and issues the command. Dialog callbacks store their change and
 * cancel the waiting pick; Run then starts the pass again, keeping a selection already made.
 * m_nWait, m_nValueWait and m_nMeasure carry the reason for the cancel to the loop.
 */
#include "cmd_scale.h"

#include <cwchar>

#include "edit_commands.h"
#include "edit_utils.h"
#include "tvx_dlgdriver.h"
#include "tvx_numeric.h"
#include "tvx_pick.h"
#include "tvx_settings.h"

namespace {

CDrag* g_pCurrent = nullptr;

CFuncSCALE* Current() {
  return static_cast<CFuncSCALE*>(g_pCurrent);
}

const TCHAR kCancel[] = {3, 0};
// Dialog field of each value: index 0 is the reference length, 1 the new length, 2 the factor.
// OnText maps the other way.
constexpr int kTextItem[3] = {4, 6, 7};

// The numbers 3, 4 and 6 are also what MissingValue returns, so its result can be passed straight
// to ShowPrompt.
const TCHAR* PromptText(int index) {
  switch (index) {
    case 1:
      return L"ｵﾌﾞｼﾞｪｸﾄを選択";
    case 2:
      return L"基点を指示";
    case 3:
      return L"尺度を入力";
    case 4:
      return L"参照する長さを入力";
    case 6:
      return L"新しい長さを入力";
    default:
      return L"";
  }
}

// Kept while the module is loaded.
struct ScaleMemory {
  // The lengths start at 0, so reference mode first asks for both, while the factor of 1 can be
  // used at once.
  int mode = 0;
  TCHAR text[3][80] = {L"0", L"0", L"1"};
  double value[3] = {0, 0, 1};
};
ScaleMemory g_memory;

void EndHostCommand() {
  resbuf none{};
  none.restype = RTNONE;
  acedCmdS(&none);
}

void CopyText(TCHAR (&out)[80], const TCHAR* text) {
  // wcsncpy writes no terminator when the text fills all 79 places, so the last one is set by
  // hand.
  std::wcsncpy(out, text, 79);
  out[79] = L'\0';
}

int OnTextCallback(int item, const TCHAR* text) {
  CFuncSCALE* work = Current();
  if (!work) return item;
  work->OnText(item, text);
  return 1;
}
void OnTileCallback(int tile) {
  if (CFuncSCALE* work = Current()) work->OnTile(tile);
}

}  // namespace

CFuncSCALE::CFuncSCALE() {
  m_strDlgKey = L"CMDKAKUDAI";
  BeginJob(&g_pCurrent, kDragCmdDialog | kDragCmdLineCoord);
  m_nMode = g_memory.mode;
  for (int i = 0; i < 3; ++i) {
    std::wcscpy(m_szText[i], g_memory.text[i]);
    m_dValue[i] = g_memory.value[i];
  }
}

CFuncSCALE::~CFuncSCALE() {
  g_memory.mode = m_nMode;
  for (int i = 0; i < 3; ++i) {
    std::wcscpy(g_memory.text[i], m_szText[i]);
    g_memory.value[i] = m_dValue[i];
  }
  // Run clears m_bHasSet whenever it frees the set, so it is not freed twice.
  if (m_bHasSet) acedSSFree(m_ss);
}

void CFuncSCALE::ShowMode() {
  int reference = m_nMode == 1 ? 1 : 0;
  for (int text = 3; text <= 6; ++text) TvxDlgShowText(text, reference, 0);
  TvxDlgShowTile(3, reference);
  TvxDlgShowTile(4, reference);
  TvxDlgShowText(7, !reference, 0);
  TvxDlgShowTile(5, !reference);
}

void CFuncSCALE::ShowPrompt(int prompt) {
  m_nPrompt = prompt;
  CString text;
  text.Format(L"%s :", PromptText(prompt));
  ArxCmdSetText(text);
}

// Does nothing unless a pick is waiting. The state moves to 2 before the cancel is sent, so a
// second change cannot send another cancel for the same pick.
void CFuncSCALE::Interrupt() {
  if (m_nWait != 1) return;
  m_nWait = 2;
  Tvx_SendCommandString(kCancel);
}

// Returns 0 when the current mode has what it needs, otherwise the prompt number of the first
// value lacking. Reference mode with lengths 100 and 0 gives 6.
int CFuncSCALE::MissingValue() const {
  if (m_nMode == 0) return m_dValue[2] > 0.0 ? 0 : 3;
  if (!(m_dValue[0] > 0.0)) return 4;
  return m_dValue[1] > 0.0 ? 0 : 6;
}

void CFuncSCALE::OnText(int item, const TCHAR* text) {
  int index = item == 4 ? 0 : item == 6 ? 1 : item == 7 ? 2 : -1;
  if (index < 0) return;
  double value = 0.0;
  TCHAR result[80] = L"";
  bool valid = text && *text && Tvx_CalcExpression(text, result, 80, &value);
  // The reference length is the divisor of the scale, so a value close to zero is refused here. A
  // negative factor such as -2 is stored, and MissingValue then reports it as 3.
  if (valid && index == 0 && !(value > 1e-8)) valid = false;
  if (!valid) {
    CopyText(m_szText[index], index == 2 ? L"1" : L"0");
    m_dValue[index] = index == 2 ? 1.0 : 0.0;
    TvxDlgSetTextById(item, m_szText[index]);
    return;
  }
  CopyText(m_szText[index], text);
  m_dValue[index] = value;
  // Only a wait for a value is cut short. During selection or base point the new value is just
  // stored, and SCALE reads it when it is issued.
  if (m_nValueWait == 1) {
    m_nValueWait = 2;
    Tvx_SendCommandString(kCancel);
  }
}

void CFuncSCALE::OnTile(int tile) {
  if (tile == 1 || tile == 2) {
    if (tile - 1 == m_nMode) return;
    m_nMode = tile - 1;
    ShowMode();
    Interrupt();
  } else if ((tile == 3 || tile == 4) && m_nMeasure == 0) {
    // Holds the value index plus one, so that 0 can mean no request: tile 3 gives 1, which
    // ServeMeasure turns into index 0. A further press is ignored until the request is served.
    m_nMeasure = tile - 2;
    Interrupt();
  }
}

void CFuncSCALE::ReferenceLength(int index, int item) {
  const TCHAR* first = L"(長さ参照中)1点目を指示 :";
  const TCHAR* second = L"(長さ参照中)2点目を指示 :";
  ArxCmdSetText(first);
  ads_point p1;
  double length = 0.0;
  int rc = acedGetPoint(nullptr, first, p1);
  if (rc == RTNORM) {
    ArxCmdSetText(second);
    rc = acedGetDist(p1, second, &length);
  }
  ShowPrompt(m_nPrompt);
  // Cleared on failure too, otherwise Run would start the same measurement again. A cancelled or
  // zero length leaves the old value in place.
  m_nMeasure = 0;
  if (rc != RTNORM || !(length > 1e-8)) return;
  Tvx_RToS(length, -1, 10, m_szText[index], 80);
  m_dValue[index] = length;
  TvxDlgSetTextById(item, m_szText[index]);
}

// Runs a measurement requested in the dialog and returns true if there was one, so the caller
// restarts its pass. With m_nWait at 0, a mode change during the measuring does not cancel its
// picks.
bool CFuncSCALE::ServeMeasure() {
  if (m_nMeasure == 0) return false;
  int index = m_nMeasure - 1;
  m_nWait = 0;
  ReferenceLength(index, kTextItem[index]);
  return true;
}

void CFuncSCALE::Run() {
  if (acedSSGet(L"I", nullptr, nullptr, nullptr, m_ss) == RTNORM) {
    m_bHasSet = 1;
  } else if (Tvx_TestGroupSwitch(2) && Tvx_GetGroupSelection(m_ss)) {
    m_bHasSet = 1;
  }
  TvxDlgSetTileById(m_nMode + 1, 1);
  ShowMode();
  for (int i = 0; i < 3; ++i) TvxDlgSetTextById(kTextItem[i], m_szText[i]);
  acedCommandS(RTSTR, L"UNDO", RTSTR, L"BE", RTNONE);

  bool firstBase = true;
  for (;;) {
    g_pCurrent = this;
    m_nValueWait = 0;
    m_nWait = 0;
    if (int missing = MissingValue()) {
      // Nothing is scaled by a zero or negative value: wait until the dialog holds a valid one.
      m_nValueWait = 1;
      m_nWait = 1;
      ShowPrompt(missing);
      if (!m_bStatusSet) {
        if (CMDIFrameWnd* frame = acedGetAcadFrame()) frame->SetMessageText(L"長さ/拡大率を指定してください.");
        m_bStatusSet = true;
      }
      acutPrintf(L"\n");
      ads_point ignored;
      // Serves only as a wait; the point is thrown away. A click asks again, Enter or Esc ends the
      // command.
      int rc = acedGetPoint(nullptr, L"", ignored);
      if (ServeMeasure()) continue;
      if (m_nValueWait == 2 || m_nWait == 2) continue;
      if (rc != RTNORM) break;
      continue;
    }
    if (m_bStatusSet) {
      acedRestoreStatusBar();
      m_bStatusSet = false;
    }
    if (!m_bHasSet) {
      m_nWait = 1;
      ShowPrompt(1);
      ArxCmdStep(0);
      acutPrintf(L"\n%s", PromptText(1));
      Tvx_SetFreezeSnapLock(1);
      ArxCmdNotifyNULL(1);
      int rc = acedSSGet(nullptr, nullptr, nullptr, nullptr, m_ss);
      ArxCmdNotifyNULL(0);
      Tvx_SetFreezeSnapLock(0);
      // Recorded before the interruption is examined, so a set completed just then is kept and not
      // asked for again.
      if (rc == RTNORM) m_bHasSet = 1;
      if (ServeMeasure() || m_nWait == 2) continue;
      if (rc != RTNORM) break;
    }
    m_nWait = 1;
    ShowPrompt(2);
    ArxCmdStep(1);
    acutPrintf(L"\n");
    ads_point base;
    int rc;
    // A base point handed over applies to the first pass only; if it cannot be read, the command
    // ends instead of asking.
    if (firstBase && Tvx_TestGroupSwitch(1))
      rc = Tvx_GetGroupBasePoint(base) ? RTNORM : RTERROR;
    else
      rc = acedGetPoint(nullptr, PromptText(2), base);
    firstBase = false;
    if (ServeMeasure() || m_nWait == 2) continue;
    if (rc != RTNORM) break;
    m_nWait = 0;
    acedCommandS(RTSTR, L"UNDO", RTSTR, L"BE", RTNONE);
    // NON keeps object snap from moving the base point. After R the host scales by new length over
    // reference length: 100 and 150 enlarge by 1.5.
    if (m_nMode == 0)
      acedCommandS(RTSTR, L"SCALE", RTPICKS, m_ss, RTSTR, L"", RTSTR, L"NON", RTPOINT, base, RTREAL, m_dValue[2],
                   RTNONE);
    else
      acedCommandS(RTSTR, L"SCALE", RTPICKS, m_ss, RTSTR, L"", RTSTR, L"NON", RTPOINT, base, RTSTR, L"R", RTREAL,
                   m_dValue[0], RTREAL, m_dValue[1], RTNONE);
    EndHostCommand();
    acedSSFree(m_ss);
    // Makes the next pass ask for a new selection, while the values stay as they are.
    m_bHasSet = 0;
    acedRestoreStatusBar();
    acedCommandS(RTSTR, L"UNDO", RTSTR, L"E", RTNONE);
  }
  EndHostCommand();
  if (acedCommandS(RTSTR, L"UNDO", RTSTR, L"E", RTNONE) == RTNORM) Tvx_ShowLastPoint();
  if (m_bHasSet) acedSSFree(m_ss);
  m_bHasSet = 0;
  acedRestoreStatusBar();
  TvxDlgUnload();
}

void Tvx_CmdScale() {
  auto* work = new CFuncSCALE();
  TvxDlgFpText(&OnTextCallback);
  TvxDlgFpTile(&OnTileCallback);
  work->Run();
  delete work;
  g_pCurrent = nullptr;
}
