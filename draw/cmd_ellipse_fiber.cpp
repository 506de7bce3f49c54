// TVX_ELLIPSE with fibers: the host's ELLIPSE takes every input by pauses; the dialog follows its
// prompts. Tiles type the host's keywords, or, where it has none for the change, start its command
// again in the new mode or replay the answers logged so far up to the step the tile goes back to.
// Answers the host takes relative to earlier ones are turned into coordinates after they were
// given (the host finishes the ellipse once, its axes are read and it is erased), so that a replay
// gives the same ellipse. The parallelogram is the fiberless routine.
#include <cmath>

#include "cdrag.h"
#include "cmd_ellipse.h"
#include "draw_fiber.h"
#include "draw_module.h"
#include "draw_output.h"
#include "ed/winmsg.h"
#include "tvx_dlgdriver.h"
#include "tvx_numeric.h"
#include "tvx_pick.h"
#include "tvx_settings.h"

namespace {

const TCHAR kCancel[] = L"\x03";

struct Row {
  const TCHAR* text;
  const TCHAR* shortText;  // null: the text
};
const Row kRows[] = {
    {L"コマンド", nullptr},
    {L"楕円の軸の 1 点目を指定 または [円弧(A)/中心(C)]", L"楕円の軸の 1 点目を指定"},
    {L"楕円の軸の 1 点目を指定 または [円弧(A)/中心(C)/等角円(I)]", L"楕円の軸の 1 点目を指定"},
    {L"楕円弧の軸の 1 点目を指定 または [中心(C)]", L"楕円弧の軸の 1 点目を指定"},
    {L"楕円弧の軸の 1 点目を指定 または [中心(C)/等角円(I)]", L"楕円弧の軸の 1 点目を指定"},
    {L"軸の 2 点目を指定", nullptr},
    {L"もう一方の軸の距離を指定 または [回転(R)]", L"もう一方の軸の距離を指定"},
    {L"始点での角度を指定 または [パラメータ(P)]", L"開始角度を指定"},
    {L"開始パラメータを指定 または [角度(A)]", L"開始パラメータを指定"},
    {L"終点での角度を指定 または [パラメータ(P)/中心角(I)]", L"終了角度を指定"},
    {L"終了パラメータを指定 または [角度(A)/中心角(I)]", L"終了パラメータを指定"},
    {L"円弧の中心角を指定 <>", L"円弧の中心角を指定"},
    {L"円弧の中心角を指定 <>", L"円弧の中心角を指定"},
    {L"楕円の中心を指定", nullptr},
    {L"軸の端点を指定", nullptr},
    {L"主軸を基準とする回転角度を指定", nullptr},
    {L"等角円の中心を指定", nullptr},
    {L"等角円の半径を指定 または [直径(D)]", L"等角円の半径を指定"},
    {L"<軸の 2 点目>/R=回転", L"<軸の2点目>/回転"},
    {L"等角円の直径を指定", nullptr},
    {L"楕円弧の中心を指定", nullptr},
    {L"*無効*", nullptr},
};
constexpr int kRowCount = sizeof(kRows) / sizeof(kRows[0]);
constexpr int kLogSize = 40;

// The answers of one ellipse, as texts a replay types again.
class CEllipseInputLog {
 public:
  void Reset() {
    m_nCount = 0;
    for (int& m : m_marks) m = 0;
    for (bool& s : m_markSet) s = false;
    m_bArcDone = m_bOtherDone = false;
    m_strPending.Empty();
    for (CString& e : m_entries) e.Empty();
  }
  // A run keeps its first 40 entries; later ones are dropped.
  void Add(const CString& text) {
    if (!text.IsEmpty() && m_nCount < kLogSize) m_entries[m_nCount++] = text;
  }
  static CString Value(const CString& entry) {
    int colon = entry.Find(L':');
    return colon < 0 ? entry : entry.Mid(colon + 1);
  }
  void Mark(int stage, int count) {
    if (m_markSet[stage]) return;
    m_markSet[stage] = true;
    m_marks[stage] = count;
  }

  int m_nCount = 0;
  int m_marks[4] = {0, 0, 0, 0};
  bool m_markSet[4] = {false, false, false, false};
  bool m_bArcDone = false, m_bOtherDone = false;
  CString m_entries[kLogSize];
  CString m_strPending;
};

CString PointText(double x, double y) {
  TCHAR a[64] = L"", b[64] = L"";
  Tvx_RToS(x, -1, 10, a, 64);
  Tvx_RToS(y, -1, 10, b, 64);
  CString s;
  s.Format(L"%s,%s", a, b);
  return s;
}

CString Trimmed(const CString& s) {
  CString t = s;
  t.Trim();
  return t;
}

bool LastPointUcs(AcGePoint3d& out) {
  resbuf rb{};
  if (acedGetVar(L"LASTPOINT", &rb) != RTNORM) return false;
  out.set(rb.resval.rpoint[0], rb.resval.rpoint[1], rb.resval.rpoint[2]);
  return true;
}

class CFuncELLIPSE;
CDrag* g_pEllipseFiber = nullptr;
bool g_bFirstRun = true;
CFuncELLIPSE* Current();

// The click data the window-message hook keeps for the running object.
struct CFilter {
  bool active = false;
  HWND view = nullptr;
  LPARAM click = -1;
  bool right = false;
  bool noClick = true;
  bool Init(int flags) {
    CView* v = acedGetAcadDwgView();
    view = v ? v->m_hWnd : nullptr;
    click = -1;
    right = false;
    noClick = true;
    active = flags != 0;
    return active;
  }
};

class CFuncELLIPSE : public CDrag {
 public:
  explicit CFuncELLIPSE(CDrag** slot) {
    m_strDlgKey = L"CMDELLIPSE";
    BeginJob(slot, kDragCmdDialog | kDragCmdLineCoord);
    m_nSnapStyl = Tvx_DrawGetShort(L"SNAPSTYL", 0);
    int stored = Tvx_GetCfgCurInt(L"ELLIPSESTAT", 0);
    if (stored < 0 || stored > 4) stored = 0;
    if (stored == 3 && m_nSnapStyl == 0) stored = 0;
    m_nMode = stored;
    m_log.Reset();
  }
  ~CFuncELLIPSE() override { Tvx_SetCfgCurInt(L"ELLIPSESTAT", m_nMode); }

  int Run();
  void OnTile(int tile);
  CFilter m_filter;

 private:
  int RecognizePrompt() const {
    const TCHAR* table[kRowCount];
    for (int i = 0; i < kRowCount; ++i) table[i] = kRows[i].text;
    return Tvx_FiberPromptRow(table, kRowCount);
  }
  void RecordInput(int answered);
  CString TypedAnswer(bool refuseComma);
  void DialogModeForPrompt(int prompt);
  void SetDialogMode(int state, bool forced = false);
  void UpdatePanel(bool refresh);
  void SetModeTile() { TvxDlgSetTileById(m_nMode == 4 ? 13 : m_nMode + 1, 1); }
  void ClearChoices() {
    m_nSecondAxis = 0;
    m_nAngle = 0;
    m_bArcFromCentre = false;
  }
  bool StartHost() { return acedCommandS(RTSTR, L"ellipse", RTNONE) == RTNORM; }
  void Send(const CString& text) {
    if (Tvx_FiberHostWaiting()) acedCommandS(RTSTR, static_cast<const TCHAR*>(text), RTNONE);
  }
  void ReplayLog();
  int ConvertAfterAnswer();
  void RepeatClick(WPARAM keys);
  void ReplayAll();

  int m_nMode = 0;
  int m_nSecondAxis = 0;
  int m_nAngle = 0;
  int m_nArcStart = 0;
  bool m_bParameter = false;
  bool m_bArcFromCentre = false;
  int m_nSnapStyl = 0;
  int m_nRestart = 0;
  int m_nReplay = 0;
  int m_nPrompt = 0;
  bool m_bConvert = true;
  bool m_bClickSeen = false;
  bool m_bRecord = true;
  int m_nDialog = -1;
  int m_nTileSeen = 0;
  BYTE m_bCancelled = 0;
  AcGePoint3d m_ptFirst;
  CEllipseInputLog m_log;
};

CFuncELLIPSE* Current() {
  return static_cast<CFuncELLIPSE*>(g_pEllipseFiber);
}

// Keeps where the user clicked in the drawing view during a pause; never takes the message.
bool MouseHook(MSG* msg) {
  CFuncELLIPSE* work = Current();
  if (!work || !work->m_filter.active || !msg) return false;
  if (msg->message == WM_LBUTTONDOWN && msg->hwnd == work->m_filter.view) {
    work->m_filter.click = msg->lParam;
    work->m_filter.noClick = false;
  }
  return false;
}

// The typed answer in the answered line of LASTPROMPT (two reads), empty when none is taken.
CString CFuncELLIPSE::TypedAnswer(bool refuseComma) {
  for (int attempt = 0; attempt < 2; ++attempt) {
    CString line;
    bool read = Tvx_FiberLastPrompt(line);
    acutPrintf(L"\n");
    if (!read) continue;
    line.Trim();
    line.MakeUpper();
    if (refuseComma && (line.Find(L'\'') == 0 || line.Find(L',') >= 0)) return L"";
    CString answer = Trimmed(CEllipseInputLog::Value(line));
    if (line.Find(L':') >= 0 && !answer.IsEmpty()) return answer;
  }
  return L"";
}

void CFuncELLIPSE::RecordInput(int answered) {
  AcGePoint3d last;
  if (!LastPointUcs(last)) return;
  if (answered >= 1 && answered <= 4) {
    m_ptFirst = last;
    m_log.Add(L"P1:" + PointText(last.x, last.y));
    return;
  }
  if (answered == 5) {
    m_log.Add(L"P2:" + PointText(2 * last.x - m_ptFirst.x, 2 * last.y - m_ptFirst.y));
    return;
  }
  if (answered == 13 || answered == 20) {
    m_log.Add(L"PC:" + PointText(last.x, last.y));
    return;
  }
  if (answered == 7 || answered == 8) {
    CString typed = TypedAnswer(answered == 7);
    if (!typed.IsEmpty()) {
      m_log.Add(L"A1:" + typed);
      return;
    }
  }
  if (answered == 14) {
    CString line;
    if (Tvx_FiberLastPrompt(line) && line.Find(L'\'') != 0) {
      int colon = line.Find(L':');
      CString typed = Trimmed(colon >= 0 ? line.Mid(colon + 1) : (line.Find(L',') > 0 ? line : CString()));
      if (typed.Find(L',') >= 0 && !typed.IsEmpty()) {
        m_log.Add(L"P1:" + typed);
        return;
      }
    }
  }
  m_log.Add(L"PP:" + PointText(last.x, last.y));
}

void CFuncELLIPSE::SetDialogMode(int state, bool forced) {
  if (!forced && state == m_nDialog) return;
  m_nDialog = state;
  auto axisTiles = [](const TCHAR* a, const TCHAR* b) {
    TvxDlgSetTileText(5, a);
    TvxDlgSetTileText(6, b);
    for (int tile : {5, 6}) {
      TvxDlgShowTile(tile, 1);
      TvxDlgModeTileById(tile, 1);
    }
    TvxDlgSetTileById(5, 1);
  };
  switch (state) {
    case 0:
      TvxDlgModeTextById(2, 0, 0);
      TvxDlgModeTextById(5, 0, 0);
      for (int tile : {5, 6, 7, 8, 9, 10, 11, 12}) TvxDlgModeTileById(tile, 0);
      TvxDlgModeTileById(4, m_nSnapStyl == 1 ? 1 : 0);
      break;
    case 1:
      TvxDlgModeTextById(2, 1, 1);
      axisTiles(L"軸の距離", L"回転");
      break;
    case 2:
      TvxDlgModeTextById(2, 1, 1);
      TvxDlgShowTile(5, 0);
      TvxDlgShowTile(6, 0);
      for (int tile : {10, 11, 12}) {
        TvxDlgShowTile(tile, 1);
        TvxDlgModeTileById(tile, 1);
      }
      TvxDlgModeTileById(12, m_nSnapStyl != 0 ? 1 : 0);
      TvxDlgSetTileById(10, 1);
      break;
    case 3:
      TvxDlgModeTextById(2, 1, 1);
      axisTiles(L"半径", L"直径");
      break;
    case 4:
    case 5:
      TvxDlgSetTextById(5, state == 4 ? L"終了角/ﾊﾟﾗﾒｰﾀ" : L"開始角/ﾊﾟﾗﾒｰﾀ");
      TvxDlgModeTextById(5, 1, 1);
      for (int tile : {7, 8, 9}) {
        TvxDlgShowTile(tile, 1);
        TvxDlgModeTileById(tile, tile == 9 && state == 5 ? 0 : 1);
      }
      TvxDlgSetTileById(7, 1);
      break;
    default:
      break;
  }
}

void CFuncELLIPSE::DialogModeForPrompt(int prompt) {
  switch (prompt) {
    case 1:
    case 2:
      SetDialogMode(0);
      break;
    case 3:
    case 4:
      SetDialogMode(2);
      m_log.Mark(1, m_log.m_nCount + 1);
      break;
    case 6:
      SetDialogMode(1);
      m_log.Mark(0, m_log.m_nCount);
      break;
    case 7:
      SetDialogMode(5);
      break;
    case 9:
    case 10:
      SetDialogMode(4);
      m_log.Mark(3, m_log.m_nCount);
      break;
    case 17:
      SetDialogMode(3);
      m_log.Mark(2, m_log.m_nCount);
      break;
    default:
      break;
  }
}

void CFuncELLIPSE::UpdatePanel(bool refresh) {
  const int p = m_nPrompt;
  if (p < 0 || p >= kRowCount) return;
  bool firstInputs = p < 5 || p == 13 || p == 16 || p == 20;
  ArxCmdStep(firstInputs ? (m_log.m_nCount > 1 ? 1 : 0) : 1);
  CString text;
  text.Format(L"%s :", kRows[p].shortText ? kRows[p].shortText : kRows[p].text);
  if (p >= 1) ArxCmdSetText(text);
  const TCHAR* caption = L"距離･Ｘ:";
  if (p == 7 || p == 9 || p == 11 || p == 12 || p == 15) caption = L"角度･Ｘ:";
  if (p == 8 || p == 10) caption = L"ﾊﾟﾗﾒｰﾀ･X:";
  if (p == 17) caption = L"半径･Ｘ";
  if (p == 19) caption = L"直径･Ｘ";
  ArxCmdSetTextById(2, caption);
  if (!refresh) return;
  switch (p) {
    case 1:
    case 2:
      TvxDlgShowTile(5, 1);
      TvxDlgShowTile(6, 1);
      for (int tile : {10, 11, 12}) TvxDlgShowTile(tile, 0);
      break;
    case 6:
      if (m_bArcFromCentre) {
        TvxDlgModeTileById(5, 0);
        TvxDlgModeTileById(6, 1);
        TvxDlgSetTileText(5, L"軸の距離");
        TvxDlgSetTileText(6, L"回転");
      }
      break;
    case 7:
    case 8:
    case 9:
    case 10:
      TvxDlgSetTileById(p == 7 || p == 9 ? 7 : 8, 1);
      m_bParameter = p == 8 || p == 10;
      break;
    case 11:
    case 12:
      TvxDlgSetTileById(9, 1);
      break;
    case 17:
    case 19:
      TvxDlgModeTileById(5, 1);
      TvxDlgModeTileById(6, 1);
      break;
    default:
      break;
  }
}

void CFuncELLIPSE::ReplayLog() {
  int s = m_nReplay - 1;
  acedCommandS(RTNONE);
  StartHost();
  int upto = m_log.m_marks[s];
  for (int i = 0; i < upto && i < m_log.m_nCount; ++i) Send(CEllipseInputLog::Value(m_log.m_entries[i]));
  if (!m_log.m_strPending.IsEmpty()) {
    Send(m_log.m_strPending);
    m_log.m_strPending.Empty();
  }
  SetDialogMode(s + 1);
  for (int i = upto; i < m_log.m_nCount; ++i) m_log.m_entries[i].Empty();
  if (upto < m_log.m_nCount) m_log.m_nCount = upto;
  m_nReplay = 0;
  m_filter.noClick = false;
  m_filter.right = false;
  m_bRecord = false;
}

// The click kept from the last pause, sent to the drawing view again.
void CFuncELLIPSE::RepeatClick(WPARAM keys) {
  if (!m_filter.view || m_filter.click == -1) return;
  ::SendMessageW(m_filter.view, WM_MOUSEACTIVATE, reinterpret_cast<WPARAM>(adsw_acadMainWnd()), 0);
  ::SendMessageW(m_filter.view, WM_LBUTTONDOWN, keys, m_filter.click);
}

void CFuncELLIPSE::ReplayAll() {
  acedCommandS(RTNONE);
  StartHost();
  for (int i = 0; i < m_log.m_nCount; ++i) Send(CEllipseInputLog::Value(m_log.m_entries[i]));
  m_filter.click = -1;
  m_bClickSeen = false;
  m_bConvert = false;
}

// Turns the answer just taken into coordinates; the case handled, -1 for none.
int CFuncELLIPSE::ConvertAfterAnswer() {
  int c = -1;
  if (m_nMode == 1 && (m_nPrompt == 7 || m_nPrompt == 8) && !m_log.m_bArcDone) {
    c = 3;
  } else if (!m_log.m_bOtherDone) {
    if (m_nPrompt == 14 && m_nMode == 2)
      c = 2;
    else if (m_nPrompt == 15)
      c = 4;
    else if (m_nPrompt == 6)
      c = m_nSecondAxis;
  }
  if (c < 0) return -1;
  RecordInput(m_nPrompt);
  m_bRecord = false;
  ads_name before;
  bool hadLast = Tvx_EntLast(before);
  int rc = RTNORM;
  if (c == 0 || c == 1) {
    for (int i = 0; i < 2 && rc == RTNORM && Tvx_FiberHostWaiting(); ++i)
      rc = acedCommandS(RTSTR, L"0", RTNONE);
  } else if (c == 2) {
    if (m_bClickSeen) {
      RepeatClick(MK_LBUTTON);
      rc = Tvx_FiberPause();
    } else if (m_log.m_nCount > 0) {
      Send(CEllipseInputLog::Value(m_log.m_entries[m_log.m_nCount - 1]));
    }
  } else if (c == 3) {
    if (Tvx_FiberHostWaiting()) rc = acedCommandS(RTSTR, L"0", RTNONE);
  } else {
    RepeatClick(0);
    rc = Tvx_FiberPause();
    if (rc == RTNORM && Tvx_FiberHostWaiting()) rc = acedCommandS(RTSTR, L"0", RTNONE);
  }
  if (Tvx_FiberHostWaiting()) acedCommandS(RTNONE);
  if (rc != RTNORM) {
    acutPrintf(L"\nTvxEL - 情報の取得に失敗しました.");
    return -1;
  }
  ads_name last;
  AcDbObjectId id;
  AcDbEntity* entity = nullptr;
  bool made = Tvx_EntLast(last) && !(hadLast && last[0] == before[0] && last[1] == before[1]) &&
              acdbGetObjectId(id, last) == Acad::eOk &&
              acdbOpenAcDbEntity(entity, id, AcDb::kForRead) == Acad::eOk;
  AcDbEllipse* ellipse = made ? AcDbEllipse::cast(entity) : nullptr;
  if (!ellipse) {
    if (entity) entity->close();
    if (c != 2) return -1;
  } else {
    AcGePoint3d centreW = ellipse->center();
    AcGeVector3d majorW = ellipse->majorAxis(), minorW = ellipse->minorAxis();
    entity->close();
    AcGePoint3d centre = Tvx_DrawToUcs(centreW);
    AcGeVector3d major = Tvx_DrawToUcs(centreW + majorW) - centre,
                 minor = Tvx_DrawToUcs(centreW + minorW) - centre;
    if (acdbEntDel(last) != RTNORM) return -1;
    if (m_nMode == 1 && m_nArcStart <= 1) {
      for (int i = 0; i < m_log.m_nCount; ++i) {
        CString& e = m_log.m_entries[i];
        if (e.Find(L"P1:") == 0)
          e = L"P1:" + PointText(centre.x + major.x, centre.y + major.y) + L",0.0";
        else if (e.Find(L"P2:") == 0)
          e = L"P2:" + PointText(centre.x - major.x, centre.y - major.y);
        else if (e.Find(L"PP:") == 0) {
          TCHAR len[64] = L"";
          Tvx_RToS(std::hypot(minor.x, minor.y), -1, 10, len, 64);
          e = CString(L"PP:") + len;
        }
      }
    }
    CString& lastEntry = m_log.m_entries[m_log.m_nCount > 0 ? m_log.m_nCount - 1 : 0];
    if (c == 0 && m_nMode != 1) {
      AcGePoint3d end = centre + major;
      const AcGeVector3d& v = end == m_ptFirst ? minor : major;
      lastEntry = L"@" + PointText(v.x, v.y);
    } else if (c == 1 && m_nMode != 1) {
      bool p1 = false;
      for (int i = 0; i < m_log.m_nCount; ++i) {
        CString& e = m_log.m_entries[i];
        if (!p1 && e.Find(L"P1:") == 0) {
          e = L"P1:" + PointText(centre.x + major.x, centre.y + major.y);
          p1 = true;
        } else if (p1 && e.Find(L"PP:") == 0) {
          e = L"P2:" + PointText(centre.x + minor.x, centre.y + minor.y);
          break;
        }
      }
    } else if (c == 2) {
      lastEntry = L"@" + PointText(major.x, major.y);
    }
    bool typedAngle = false;
    for (int i = 0; i < m_log.m_nCount; ++i)
      if (m_log.m_entries[i].Find(L"A1:") == 0) typedAngle = true;
    if (c == 4 || (c == 3 && !typedAngle)) {
      // The picked point again, through the host's LINE, gives its coordinates.
      if (acedCommandS(RTSTR, L"LINE", RTNONE) == RTNORM) {
        RepeatClick(MK_LBUTTON);
        Tvx_FiberPause();
        acedCommandS(RTNONE);
        AcGePoint3d p;
        if (LastPointUcs(p)) lastEntry = PointText(p.x, p.y);
        ads_name line;
        if (Tvx_EntLast(line) && !(line[0] == last[0] && line[1] == last[1])) {
          AcDbObjectId lineId;
          AcDbEntity* le = nullptr;
          if (acdbGetObjectId(lineId, line) == Acad::eOk &&
              acdbOpenAcDbEntity(le, lineId, AcDb::kForRead) == Acad::eOk) {
            bool isLine = AcDbLine::cast(le) != nullptr;
            le->close();
            if (isLine) acdbEntDel(line);
          }
        }
      }
    }
  }
  ReplayAll();
  if (c == 3)
    m_log.m_bArcDone = true;
  else
    m_log.m_bOtherDone = true;
  return c;
}

int CFuncELLIPSE::Run() {
  int echo = 1;
  Tvx_SetCmdEcho(&echo, 1);
  m_filter.Init(2);
  bool hooked = acedRegisterFilterWinMsg(MouseHook);
  if (!hooked) acutPrintf(L"\nCan't register Windows Msg hook - mouse");
  acedCommandS(RTSTR, L"._UNDO", RTSTR, L"BE", RTNONE);
  acedCommandS(RTNONE);
  m_nRestart = m_nMode + 1;
  SetModeTile();
  if (g_bFirstRun) {
    g_bFirstRun = false;
    m_nRestart = 0;
  }
  *m_ppCurrent = this;
  for (;;) {
    m_nPrompt = m_nSnapStyl + 1;
    if (!m_nRestart) {
      ClearChoices();
      SetModeTile();
    }
    acutPrintf(L"\n");
    SetDialogMode(0, true);
    m_log.Reset();
    UpdatePanel(true);
    if (m_nMode == 4) {
      m_nTileSeen = 0;
      m_bCancelled = 0;
      m_nRestart = 0;
      TvxDlgModeTextById(2, 0, 0);
      TvxDlgModeTextById(5, 0, 0);
      m_nPrompt = -1;
      bool ok = Tvx_EllipseInputParallelogram(m_nTileSeen, m_bCancelled);
      TvxDlgModeTextById(2, 1, 1);
      TvxDlgModeTextById(5, 1, 1);
      if (!ok && !m_nRestart) break;
      continue;
    }
    if (!StartHost()) break;
    if (m_nRestart) {
      static const int kExpected[2][4] = {{1, 3, 13, 16}, {2, 4, 13, 16}};
      int m = m_nRestart - 1;
      m_nPrompt = kExpected[m_nSnapStyl == 1 ? 1 : 0][m < 4 ? m : 0];
      m_nMode = m;
      ClearChoices();
      if (m >= 1 && m <= 3) {
        static const TCHAR* const kKeys[] = {nullptr, L"A", L"C", L"I"};
        Send(kKeys[m]);
        m_log.Reset();
        m_log.Add(kKeys[m]);
      }
      UpdatePanel(true);
      DialogModeForPrompt(m_nPrompt);
      m_nRestart = 0;
    }
    int rc = RTNORM;
    bool ended = false;
    for (;;) {
      *m_ppCurrent = this;
      m_filter.click = -1;
      m_filter.right = false;
      m_filter.noClick = true;
      m_bRecord = true;
      ArxCmdSetLastPt();
      Tvx_SetRButtonCheck(1);
      rc = Tvx_FiberPause();
      if (Tvx_GetCfgCurInt(L"ResultButton", 0) == 2) m_filter.right = true;
      Tvx_ClearRButton();
      m_bClickSeen = m_filter.click != -1;
      if (m_nRestart) break;
      if (rc == RTNORM && m_bConvert && m_nMode != 0 && ConvertAfterAnswer() >= 0) rc = RTNORM;
      if (m_nReplay) {
        ReplayLog();
        rc = RTNORM;
      }
      if (rc == RTNORM && m_bRecord) RecordInput(m_nPrompt);
      int prompt = -1;
      for (int attempt = 0; attempt < 2; ++attempt) {
        prompt = RecognizePrompt();
        if (prompt == 0 || prompt == 21) break;
        acutPrintf(L"\n");
      }
      if (prompt == 0 || (rc != RTNORM && m_filter.noClick)) break;
      if (prompt == 21) Tvx_DrawStatus(L"ｵﾌﾞｼﾞｪｸﾄを描画できません.");
      if (rc != RTNORM && m_filter.right) break;
      // A keyword typed at the first prompt changes the mode as the tile would (the next ellipse
      // starts in it); the log starts with it, as after a restart.
      if (m_nMode == 0 && (m_nPrompt == 1 || m_nPrompt == 2) &&
          (prompt == 3 || prompt == 4 || prompt == 13 || prompt == 16)) {
        static const TCHAR* const kKeys[] = {nullptr, L"A", L"C", L"I"};
        m_nMode = prompt == 13 ? 2 : prompt == 16 ? 3 : 1;
        m_log.Reset();
        m_log.Add(kKeys[m_nMode]);
      }
      if (prompt >= 0) m_nPrompt = prompt;
      DialogModeForPrompt(m_nPrompt);
      acedRestoreStatusBar();
      UpdatePanel(true);
    }
    if (Tvx_FiberHostWaiting()) acedCommandS(RTNONE);
    if (m_nRestart) continue;
    if ((m_filter.right && (m_nPrompt < 3 || m_nPrompt > 20)) || rc != RTNORM) ended = true;
    if (ended) break;
    if (m_nMode > 0) m_nRestart = m_nMode + 1;
    m_bConvert = true;
  }
  acedCommandS(RTNONE);
  acedCommandS(RTSTR, L"._UNDO", RTSTR, L"E", RTNONE);
  acedCommandS(RTNONE);
  acedRestoreStatusBar();
  ArxCmdSetLastPt();
  if (hooked && !acedRemoveFilterWinMsg(MouseHook))
    acutPrintf(L"\nCan't unregister Windows Msg hook - mouse");
  m_filter.Init(0);
  TvxDlgUnload();
  Tvx_RestoreCmdEcho(echo);
  return RTNORM;
}

void CFuncELLIPSE::OnTile(int tile) {
  m_filter.noClick = false;
  m_bRecord = false;
  m_nTileSeen = tile;
  const int p = m_nPrompt;
  auto restart = [&](int mode) {
    Tvx_SendCommandString(kCancel);
    m_nRestart = mode + 1;
  };
  auto type = [&](const TCHAR* key) {
    m_log.Add(key);
    CString text = CString(key) + L"\n";
    Tvx_SendCommandString(text);
  };
  auto replay = [&](int stage) {
    Tvx_SendCommandString(kCancel);
    m_nReplay = stage;
  };
  switch (tile) {
    case 1:
      m_nMode = 0;
      ClearChoices();
      if (p != 1 && p != 2) restart(0);
      break;
    case 2:
      m_nMode = 1;
      ClearChoices();
      if (p == 1 || p == 2)
        type(L"A");
      else if (p != 3 && p != 4)
        restart(1);
      break;
    case 3:
      m_nMode = 2;
      ClearChoices();
      if (p == 1 || p == 2)
        type(L"C");
      else if (p != 13)
        restart(2);
      break;
    case 4:
      m_nMode = 3;
      ClearChoices();
      if (p == 1 || p == 2)
        type(L"I");
      else if (p != 16)
        restart(3);
      break;
    case 5:
      m_nSecondAxis = 0;
      if (p == 15 || p == 19) replay(p == 15 ? 1 : 3);
      break;
    case 6:
      m_nSecondAxis = 1;
      if (p == 3 || p == 4) {
        type(L"C");
        if (m_nMode == 1) m_bArcFromCentre = true;
      } else if (p == 6 || p == 18) {
        type(L"R");
      } else if (p == 17) {
        type(L"D");
      }
      break;
    case 7:
      m_nAngle = 0;
      if (p == 8 || p == 10) {
        type(L"A");
      } else if (p == 11 || p == 12) {
        replay(4);
        if (m_bParameter) m_log.m_strPending = L"A";
      }
      m_bParameter = false;
      break;
    case 8:
      m_nAngle = 1;
      if (p == 7 || p == 9) {
        type(L"P");
      } else if (p == 11 || p == 12) {
        replay(4);
        if (!m_bParameter) m_log.m_strPending = L"P";
      }
      m_bParameter = true;
      break;
    case 9:
      m_nAngle = 2;
      if (p != 11 && p != 12) type(L"I");
      break;
    case 10:
      m_nArcStart = 0;
      if (p == 13 || p == 14 || p == 16) {
        m_log.m_marks[1] = 1;
        m_log.m_markSet[1] = true;
        replay(2);
      }
      break;
    case 11:
      m_nArcStart = 1;
      if (p == 5 || p == 14 || p == 16) {
        m_log.m_marks[1] = 1;
        m_log.m_markSet[1] = true;
        replay(2);
        m_log.m_strPending = L"C";
      } else if (p != 13 && p != 20) {
        type(L"C");
      }
      break;
    case 12:
      m_nArcStart = 2;
      if (p == 5 || p == 13 || p == 14) {
        m_log.m_marks[1] = 1;
        m_log.m_markSet[1] = true;
        replay(2);
        m_log.m_strPending = L"I";
      } else if (p != 16) {
        type(L"I");
      }
      break;
    case 13:
      ClearChoices();
      if (m_nMode != 4) {
        m_nMode = 4;
        restart(4);
      }
      break;
    default:
      break;
  }
}

void EllipseFiberTile(int tile) {
  if (CFuncELLIPSE* work = Current()) work->OnTile(tile);
}

}  // namespace

void Tvx_CmdEllipseFiber() {
  auto* work = new CFuncELLIPSE(&g_pEllipseFiber);
  TvxDlgFpTile(&EllipseFiberTile);
  work->Run();
  delete work;
  g_pEllipseFiber = nullptr;
}
