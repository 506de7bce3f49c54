// TVX_PLINE with fibers: the host's PLINE takes every input by pauses; the prompt it shows keeps
// the dialog in step, and the tiles type its keywords. A tile that types more than one input (a
// Ctrl+C that leaves an option's prompt, then the keyword) leaves pauses pending, which are taken
// without looking at the prompt.
#include <initializer_list>

#include "cmd_pline.h"
#include "draw_fiber.h"
#include "draw_module.h"
#include "draw_output.h"
#include "tvx_dlgdriver.h"
#include "tvx_numeric.h"
#include "tvx_pick.h"
#include "tvx_settings.h"

namespace {

const TCHAR kCancel[] = L"\x03";

struct PlineRow {
  const TCHAR* prompt;
  const TCHAR* panel;  // null: the prompt
};
// A row's index is the state number used by the switches and lists below, so moving or inserting a
// row means renumbering them all. Not every row asks for input: 0 ends the dialogue, 4 and 14 are
// messages shown on the status line, 19 and 20 are pieces of row 5, and 21 is a refusal.
const PlineRow kRows[] = {
    {L"コマンド", nullptr},
    {L"始点を指定", nullptr},
    {L"次の点を指定 または[円弧(A)/閉じる(C)/2分の1幅(H)/長さ(L)/元に戻す(U)/幅(W)]", L"次の点を指定"},
    {L"線分の長さを指定", nullptr},
    {L"取り消す線はもうありません.", nullptr},
    {L"円弧の終点を指定 または[角度(A)/中心(CE)/閉じる(CL)/方向(D)/2分の1幅(H)/線分(L)/半径(R)/2 "
     L"点目(S)/元に戻す(U)/"
     L"幅(W)]",
     L"円弧の終点を指定"},
    {L"中心角を指定", nullptr},
    {L"円弧の終点を指定 または [中心(CE)/半径(R)]", L"円弧の終点を指定"},
    {L"円弧の半径を指定", nullptr},
    {L"円弧上の 2 点目を指定", nullptr},
    {L"円弧の弦の方向を指定 <>", L"円弧の弦の方向を指定"},
    {L"円弧の中心点を指定", nullptr},
    {L"円弧の終点を指定 または [角度(A)/長さ(L)]", L"円弧の終点を指定"},
    {L"弦の長さを指定", nullptr},
    {L"2 本以上の線を作図してから 閉じる(C) を使用してください.",
     L"2本以上の線を作図してから [図形閉じる] を使用してください."},
    {L"円弧の始点の接線方向を指定", nullptr},
    {L"円弧の終点を指定 または [角度(A)]", L"円弧の終点を指定"},
    {L"円弧の終点を指定", nullptr},
    {L"距離を数値で入力 または 2 点目を指定.", L"距離を数値で入力 または 2点目をを指示"},
    {L"円弧の終点を指定 または", L"円弧の終点を指定"},
    {L"[点目(S)/元に戻す(U)/幅(W)]", nullptr},
    {L"*無効*", nullptr},
};
constexpr int kRowCount = sizeof(kRows) / sizeof(kRows[0]);

const TCHAR* PanelOf(int state) {
  return kRows[state].panel ? kRows[state].panel : kRows[state].prompt;
}

// One bit per tile, so a set of tiles fits in one word: T(6) | T(8) is 64 + 256 = 320.
constexpr unsigned T(int tile) {
  return 1u << tile;
}

// The tile callback is a plain function without an object argument, so it finds the running
// command through this slot.
CDrag* g_pPlineFiber = nullptr;

bool In(int state, std::initializer_list<int> states) {
  for (int s : states)
    if (s == state) return true;
  return false;
}

// Run waits in pauses and, after each, works out the state from the prompt; OnTile answers a tile
// by typing text that ends the pause. The two share only the fields below, so a change to how
// OnTile counts inputs must match how Run consumes them.
class CFuncPLINE : public CDrag {
 public:
  explicit CFuncPLINE(CDrag** slot) {
    m_strDlgKey = L"CMDPLINE";
    BeginJob(slot, kDragCmdDialog | kDragCmdLineCoord);
  }

  int Run();
  void OnTile(int tile);

 private:
  // The row LASTPROMPT shows (its key compared with the rows' keys); -2 when it is no text.
  static int ReadPromptState() {
    const TCHAR* table[kRowCount];
    for (int i = 0; i < kRowCount; ++i) table[i] = kRows[i].prompt;
    int row = Tvx_FiberPromptRow(table, kRowCount);
    // Matching either piece of the arc prompt counts as the whole prompt, so callers never get 19
    // or 20.
    return row == 19 || row == 20 ? 5 : row;
  }
  void SelectOptionTile();
  void UpdateDialog(bool captions);
  // The main prompt of the current kind of segment, used wherever an option has been left or a
  // message hides the prompt.
  int LineOrArcState() const { return m_nArcMode ? 5 : 2; }

  int m_nArcMode = 0;
  int m_nTile = 0;
  // Set by the undo tile and consumed by Run at the next prompt it reads.
  int m_bUndoSwitch = 0;
  int m_bRefresh = 0;
  int m_nState = 0;
  // How many pauses still have to end before the prompt is worth reading; UpdateDialog does
  // nothing while it is above zero.
  int m_nPending = 0;
  int m_bOnce = 0;
};

CFuncPLINE* Current() {
  return static_cast<CFuncPLINE*>(g_pPlineFiber);
}

// Prompts 7, 12, 16 and 17 still ask for the arc's end point, so they select tile 6 as the main
// prompts do. States not listed, such as 18, leave the selection as it is.
void CFuncPLINE::SelectOptionTile() {
  int tile = 0;
  if (In(m_nState, {2, 5, 7, 12, 16, 17, 19, 20, 21}))
    tile = 6;
  else if (In(m_nState, {3, 13}))
    tile = 8;
  else if (m_nState == 6)
    tile = 7;
  else if (m_nState == 8)
    tile = 10;
  else if (m_nState == 9)
    tile = 4;
  else if (In(m_nState, {10, 15}))
    tile = 9;
  else if (m_nState == 11)
    tile = 5;
  if (tile) {
    TvxDlgSetTileById(tile, 1);
    m_nTile = tile - 4;
  }
}

void CFuncPLINE::UpdateDialog(bool captions) {
  if (m_nPending > 0) return;
  ArxCmdStep(m_nState > 1 ? 1 : 0);
  const TCHAR* label = L"距離･Ｘ:";
  // The state can be negative when the prompt matched no row; the panel text and the tiles then
  // stay as they were.
  if (m_nState >= 1) {
    if (m_nState < kRowCount) {
      CString panel;
      panel.Format(L"%s :", PanelOf(m_nState));
      ArxCmdSetText(panel);
    }
    unsigned enabled = 0;
    const unsigned arcBase = T(4) | T(5) | T(6) | T(7);
    if (!m_nArcMode) {
      enabled = m_nState == 1 ? 0 : In(m_nState, {2, 3}) ? T(6) | T(8) : T(6);
    } else {
      // Beyond the four base tiles, an arc state enables only the options that belong to it; state
      // 12, for example, adds tile 8 for the chord length.
      switch (m_nState) {
        case 5:
          enabled = arcBase | T(9) | T(10);
          break;
        case 6:
          enabled = arcBase;
          label = L"角度･Ｘ:";
          break;
        case 7:
          enabled = arcBase | T(10);
          break;
        case 8:
          enabled = arcBase | T(10);
          label = L"半径･Ｘ";
          break;
        case 10:
        case 15:
          enabled = arcBase | T(9);
          break;
        case 12:
          enabled = arcBase | T(8);
          break;
        case 13:
          enabled = arcBase | T(8);
          label = L"長さ･Ｘ:";
          break;
        case 18:
          enabled = arcBase;
          label = L"距離･Ｘ";
          break;
        default:
          enabled = arcBase;
          break;
      }
    }
    for (int tile = 4; tile <= 10; ++tile) TvxDlgModeTileById(tile, (enabled & T(tile)) ? 1 : 0);
  }
  if (captions) Tvx_PlineCaptions(m_nArcMode);
  ArxCmdSetTextById(2, label);
}

int CFuncPLINE::Run() {
  m_nArcMode = 0;
  m_nTile = 0;
  m_bOnce = 0;
  m_nState = 2;
  // These three act on a polyline under way, so they stay disabled until the start point has been
  // given.
  for (int tile = 1; tile <= 3; ++tile) TvxDlgModeTileById(tile, 0);
  TvxDlgSetTileById(6, 1);
  int echo = 1;
  Tvx_SetCmdEcho(&echo, 1);
  m_nState = 1;
  acutPrintf(L"\n");
  UpdateDialog(true);
  *m_ppCurrent = this;
  Tvx_SetCfgCurInt(L"CheckRButton", 4);
  Tvx_SetCfgCurInt(L"ResultButton", 3);
  // The backslash makes PLINE wait for the user's start point.
  bool go = acedCommandS(RTSTR, L"pline", RTSTR, L"\\", RTNONE) == RTNORM &&
            Tvx_GetCfgCurInt(L"ResultButton", 0) != 2;
  if (go) {
    int result = -1;
    for (int read = 0; read < 2 && go; ++read) {
      result = ReadPromptState();
      acutPrintf(L"\n");
      // With any of these rows there is no segment prompt to follow, so the loop below is skipped
      // and only the clean-up runs.
      if (result == 0 || result == 4 || result == 21) go = false;
    }
    if (go) {
      m_nState = result;
      SelectOptionTile();
      UpdateDialog(false);
      for (int tile = 1; tile <= 3; ++tile) TvxDlgModeTileById(tile, 1);
      m_nState = 2;
      m_nPending = 0;
    }
  }
  while (go) {
    *m_ppCurrent = this;
    Tvx_ShowLastPoint();
    m_bOnce = 0;
    m_bRefresh = 1;
    Tvx_SetCfgCurInt(L"CheckRButton", 4);
    // OnTile overwrites this 3 with 0, so a pause that a tile ended with Ctrl+C is not mistaken
    // below for the user ending the command.
    Tvx_SetCfgCurInt(L"ResultButton", 3);
    int rc = Tvx_FiberPause();
    int button = Tvx_GetCfgCurInt(L"ResultButton", 0);
    if (m_nPending > 0) {
      // When the last pending pause ends, the state is assumed to be the main prompt rather than
      // read; the next pause to end is read normally.
      if (--m_nPending == 0) {
        m_nState = LineOrArcState();
        UpdateDialog(m_bRefresh != 0);
        if (m_bRefresh) SelectOptionTile();
        m_bRefresh = 0;
      }
      continue;
    }
    acedRestoreStatusBar();
    int result = -1;
    // The second reading replaces the first, except that 0 or 21 stops at once and is kept.
    for (int read = 0; read < 2; ++read) {
      result = ReadPromptState();
      if (result == 0 || result == 21) break;
      if (result == 4 || result == 14) Tvx_DrawStatus(PanelOf(result));
      acutPrintf(L"\n");
    }
    if ((rc != RTNORM && button == 3) || result == 0) break;
    if (result == 4 || result == 14) result = LineOrArcState();
    if (rc != RTNORM && button == 2) {
      // At a main prompt this button ends the command; in states 6 to 18 it only leaves the
      // option.
      if (m_nState < 6 || m_nState > 18) break;
      if (m_nArcMode && result == 21) {
        Tvx_DrawStatus(L"ｵﾌﾞｼﾞｪｸﾄを描画できません.");
        m_nState = 5;
        continue;
      }
      result = LineOrArcState();
    }
    if (m_bUndoSwitch) {
      // The host's undo may have taken it back to the other kind of segment.
      m_bUndoSwitch = 0;
      // The dialog's kind of segment wins: if arcs are selected and the host now shows row 2, A is
      // typed and the state becomes 5 without waiting for the new prompt.
      if (result == 2 && m_nArcMode) {
        Tvx_SendCommandString(L"A\n");
        result = 5;
        m_bRefresh = 1;
      } else if (result == 5 && !m_nArcMode) {
        Tvx_SendCommandString(L"L\n");
        result = 2;
        m_bRefresh = 1;
      }
    }
    m_nState = result;
    bool selected = false;
    if (m_bRefresh || m_nState == 5) {
      SelectOptionTile();
      m_nArcMode = m_nState >= 5 ? 1 : 0;
      selected = true;
    }
    UpdateDialog(selected && m_bRefresh);
    m_bRefresh = 0;
  }
  // With no arguments this cancels a command still waiting for input.
  acedCommandS(RTNONE);
  acedRestoreStatusBar();
  Tvx_ShowLastPoint();
  TvxDlgUnload();
  Tvx_RestoreCmdEcho(echo);
  return RTNORM;
}

void CFuncPLINE::OnTile(int tile) {
  Tvx_SetCfgCurInt(L"ResultButton", 0);
  if (tile >= 4 && tile <= 10) m_nTile = tile - 4;
  const int s = m_nState;
  CString text;
  if (!m_nArcMode && s == 3) {
    // A zero length and undo leave the length prompt.
    text = L"0\nu\n";
    m_nPending = 2;
  }
  // Replaces the text and the count instead of adding to them, so the keyword must be appended
  // afterwards.
  auto cancelFirst = [&](int pending) {
    text = kCancel;
    m_nPending = pending;
  };
  switch (tile) {
    case 1:
      if (!In(s, {2, 3, 5})) cancelFirst(1);
      text += m_nArcMode ? L"L\n" : L"A\n";
      // Flipped only after the keyword is chosen, since the keyword depends on the old mode.
      m_nArcMode = m_nArcMode ? 0 : 1;
      ++m_nPending;
      m_bRefresh = 1;
      break;
    case 2:
      // Run clears the flag before each pause, so undo and close together are accepted once per
      // pause.
      if (m_bOnce) return;
      m_bOnce = 1;
      if (!In(s, {2, 3, 5})) {
        text += kCancel;
        ++m_nPending;
      }
      text += L"u\n";
      m_bUndoSwitch = 1;
      break;
    case 3:
      if (m_bOnce) return;
      m_bOnce = 1;
      if (!In(s, {2, 3, 5})) {
        m_nPending += 2;
        text += kCancel;
      }
      text += m_nArcMode ? L"cl\n" : L"c\n";
      break;
    case 4:
      if (s == 9) break;
      if (s == 5) {
        text += L"S\n";
      } else {
        text = kCancel;
        ++m_nPending;
        text += L"S\n";
      }
      break;
    case 5:
      if (s == 11) break;
      if (s == 5) {
        text += L"CE\n";
      } else if (s == 7) {
        text += L"C\n";
      } else {
        ++m_nPending;
        text = kCancel;
        text += L"CE\n";
      }
      break;
    case 6:
      if (In(s, {2, 5, 7, 12, 16})) break;
      if (!(m_nArcMode == 0 && s == 3)) text = kCancel;
      // No keyword is needed, as the main prompt itself asks for the end point. From state 3 the
      // count becomes 1: the zero length uses it up, and the prompt is read after the undo.
      m_nPending = 2;
      break;
    case 7:
      if (s == 6) break;
      if (In(s, {5, 12, 16})) {
        text += L"A\n";
        ++m_nPending;
      } else {
        cancelFirst(1);
        text += L"A\n";
        ++m_nPending;
      }
      break;
    case 8:
      if (In(s, {3, 13})) break;
      if (In(s, {2, 12})) {
        text += L"L\n";
        ++m_nPending;
      } else {
        cancelFirst(1);
        text += L"L\n";
        ++m_nPending;
      }
      break;
    case 9:
      if (s == 10) break;
      if (s == 5) {
        text += L"D\n";
        ++m_nPending;
      } else {
        cancelFirst(1);
        text += L"D\n";
        ++m_nPending;
      }
      break;
    case 10:
      if (s == 8) break;
      if (In(s, {5, 7})) {
        text += L"R\n";
        ++m_nPending;
      } else {
        cancelFirst(1);
        text += L"R\n";
        ++m_nPending;
      }
      break;
    default:
      break;
  }
  // The typed text ends the pause under way.
  if (m_nPending > 0) --m_nPending;
  if (!text.IsEmpty()) Tvx_SendCommandString(text);
  if (m_nPending == 0) UpdateDialog(false);
}

void PlineFiberTile(int tile) {
  if (CFuncPLINE* work = Current()) work->OnTile(tile);
}

}  // namespace

void Tvx_CmdPlineFiber() {
  auto* work = new CFuncPLINE(&g_pPlineFiber);
  TvxDlgFpTile(&PlineFiberTile);
  work->Run();
  delete work;
  // Cleared so that a later tile call finds null in Current and does nothing.
  g_pPlineFiber = nullptr;
}
