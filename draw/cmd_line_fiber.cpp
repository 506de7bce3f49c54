// TVX_LINE and TVX_ARC with fibers: the host's LINE or ARC runs with pauses, one answer at a time;
// the prompt it shows (LASTPROMPT) keeps the dialog in step, tiles type keywords or cancel the
// host's input and start it again. Each cycle is one undo group.
#include "cmd_line.h"
#include "draw_fiber.h"
#include "draw_module.h"
#include "tvx_dlgdriver.h"
#include "tvx_numeric.h"
#include "tvx_pick.h"
#include "tvx_settings.h"
#include "tvx_undo.h"

namespace {

const TCHAR kCancel[] = L"\x03";
const TCHAR kCtrlHint[] = L"(方向を切り替えるには［Ctrl］を押す)";

class CFuncLINE;
CDrag* g_pLineFiber = nullptr;
CFuncLINE* Current();

bool SameName(const ads_name a, const ads_name b) {
  return a[0] == b[0] && a[1] == b[1];
}

// The kind of the drawing's last entity: 1 line, 2 arc, 3 circle, 0 other or none.
int KindOf(const ads_name e) {
  AcDbObjectId id;
  AcDbEntity* ent = nullptr;
  if (acdbGetObjectId(id, e) != Acad::eOk || acdbOpenAcDbEntity(ent, id, AcDb::kForRead) != Acad::eOk)
    return 0;
  int kind = AcDbLine::cast(ent) ? 1 : AcDbArc::cast(ent) ? 2 : AcDbCircle::cast(ent) ? 3 : 0;
  ent->close();
  return kind;
}

class CFuncLINE : public CDrag {
 public:
  explicit CFuncLINE(CDrag** slot) {
    m_strDlgKey = L"CMDLINE";
    BeginJob(slot, kDragCmdDialog | kDragCmdLineCoord);
  }

  int Run(int mode);
  void OnTile(int tile);
  // The host's LINE or ARC ended by itself (ChkAcadFunc).
  void OnHostEnded(const ACHAR* name) {
    if (m_bSuppress || m_nRun >= 3) return;
    CString n = name;
    if (n == L"ARC" || n == L"LINE") m_nRun = 3;
  }

 private:
  int Classify(int def) const;
  void SelectArcTile() {
    TvxArcTileState s = Tvx_ArcTileState(m_nPrompt);
    if (m_nMode == 1 && s.selected) TvxDlgSetTileById(s.selected, 1);
  }
  void Update(bool modeChanged = false) { Tvx_LineUpdateDialog(m_nMode, m_nPrompt, modeChanged); }
  // 1 line, 2 arc: the drawing's last entity when this run drew it; else 0.
  int LastKindOfRun() const {
    ads_name last;
    if (!Tvx_EntLast(last) || SameName(last, m_lastAtStart)) return 0;
    int kind = KindOf(last);
    return kind == 1 || kind == 2 ? kind : 0;
  }
  bool HasEntityOfRun() const {
    ads_name last;
    return Tvx_EntLast(last) && !SameName(last, m_lastAtStart);
  }
  void ArmIfContinuing() {
    if (Tvx_LineContinueOption() && LastKindOfRun() != 0) m_bArmed = 1;
  }
  bool StartHost() { return acedCommandS(RTSTR, m_nMode == 1 ? L".ARC" : L".LINE", RTNONE) == RTNORM; }
  void Cycle();
  void UndoCycle();

  int m_nMode = 0;
  int m_nPrompt = 1;
  int m_nSub = 0;
  int m_nRun = 1;
  int m_nAction = 0;
  int m_bSuppress = 0;
  int m_bClassified = 0;
  int m_nRestart = 0;
  int m_bArmed = 0;
  ads_name m_lastAtStart = {0, 0};
};

// Watches the host's LINE and ARC end while a run waits in them.
class ChkAcadFunc : public AcEditorReactor {
 public:
  void commandEnded(const ACHAR* name) override {
    if (CFuncLINE* line = Current()) line->OnHostEnded(name);
  }
};

CFuncLINE* Current() {
  return static_cast<CFuncLINE*>(g_pLineFiber);
}

// The prompt state the host shows; -2 when LASTPROMPT cannot be read.
int CFuncLINE::Classify(int def) const {
  acutPrintf(L"\n");
  CString prompt;
  if (!Tvx_FiberLastPrompt(prompt)) return -2;
  prompt.Replace(kCtrlHint, L"");
  int colon = prompt.ReverseFind(L':');
  if (colon < 0) return def;
  CString answer = prompt.Mid(colon + 1);
  answer.Trim();
  answer.MakeUpper();
  const TvxLinePrompt* prompts = Tvx_LinePrompts();
  const TCHAR* table[kTvxLinePromptCount];
  for (int i = 0; i < kTvxLinePromptCount; ++i) table[i] = prompts[i].prompt;
  int index = Tvx_FiberFindPrompt(prompt, table, kTvxLinePromptCount, L":");
  if (index < 2) {
    const TCHAR* closing[] = {L"次の点を指定 または [閉じる(C)/元に戻す(U)]"};
    if (Tvx_FiberFindPrompt(prompt, closing, 1, L":") == 0) index = 2;
  }
  if (index < 0) index = def;
  if (answer.GetLength() == 1) {
    switch (answer[0]) {
      case L'A':
        if (index == 8 || index == 12) index = 9;
        break;
      case L'C':
        if (index == 5 || index == 6) index = 7;
        break;
      case L'D':
        if (index == 12) index = 13;
        break;
      case L'E':
        if (index == 6) index = 11;
        break;
      case L'L':
        if (index == 8) index = 10;
        break;
      case L'R':
        if (index == 12) index = 14;
        break;
      default:
        break;
    }
  }
  return index;
}

// One cycle: the host's command from its first prompt until it ends, a tile ends the cycle or the
// user ends the command (run state 4).
void CFuncLINE::Cycle() {
  bool restart = true;
  while (restart) {
    restart = false;
    if (m_nMode == 1) TvxDlgSetTileById(4, 1);
    m_nSub = 0;
    m_bSuppress = 0;
    m_bClassified = 0;
    m_nRestart = 0;
    m_nAction = 0;
    m_nPrompt = m_nMode == 1 ? 5 : 1;
    if (!StartHost()) {
      m_nRun = 4;
      return;
    }
    m_nRun = 2;
    int answers = 0;
    while (m_nRun < 3) {
      if (m_bArmed) {
        m_bArmed = 0;
        m_bSuppress = 0;
        // An arc continues tangent from the last line or arc; a line starts at the last point.
        Tvx_SendCommandString(m_nMode == 1 ? L"\n" : L"@\n");
      }
      Tvx_ShowLastPoint();
      *m_ppCurrent = this;
      Tvx_SetRButtonCheck(m_nMode == 1 ? 1 : 4);
      Tvx_SetCfgCurInt(L"ResultButton", 0);
      Update();
      bool first = m_nPrompt == 1 || m_nPrompt == 5;
      int rc = Tvx_FiberPause();
      int button = Tvx_GetCfgCurInt(L"ResultButton", 0);
      Tvx_ClearRButton();
      if (button == 2) {
        acedCommandS(RTNONE);
        if (first) {
          m_nRun = 4;
          return;
        }
        m_bArmed = 0;
        m_nRun = 1;
        restart = true;
        break;
      }
      if (rc != RTNORM) {
        if (m_nAction == 1) {
          acedCommandS(RTNONE);
          ArmIfContinuing();
          restart = true;
          break;
        }
        if (m_nAction == 2) return;
        if (m_nAction == 3) {
          restart = true;
          break;
        }
        if ((m_nPrompt == 9 && m_nSub == 4) || (m_nPrompt == 10 && m_nSub == 5) ||
            (m_nPrompt == 14 && m_nSub == 7)) {
          restart = true;
          break;
        }
        if (m_nAction < 4 || m_nAction > 11) {
          m_nRun = 4;
          return;
        }
      }
      // One segment per cycle unless the continuation option is on.
      if (m_nMode == 0 && !Tvx_LineContinueOption() && ++answers >= 2) return;
      TvxDlgModeTileById(2, HasEntityOfRun() ? 1 : 0);
      if (m_nRun >= 3) break;
      if (m_nRestart) {
        static const int kStates[] = {5, 6, 7, 11};
        static const TCHAR* const kKeys[] = {nullptr, nullptr, L"C", L"E"};
        int r = m_nRestart;
        m_nRestart = 0;
        acedCommandS(RTNONE);
        acedCommandS(RTSTR, L"ARC", RTNONE);
        if (kKeys[r - 1]) acedCommandS(RTSTR, kKeys[r - 1], RTNONE);
        m_nPrompt = kStates[r - 1];
      } else {
        int index = Classify(m_nPrompt);
        if (index == -2) {
          ::MessageBoxW(adsw_acadMainWnd(), L"!", L"", MB_OK);
        } else if (index == 0) {
          m_nRun = 3;
        } else if (index > 0) {
          m_nPrompt = index;
          if (index >= 5 && index <= 15) SelectArcTile();
        }
      }
      m_bClassified = 1;
      m_nAction = 0;
    }
  }
}

// The undo tile: the host's U until the last line, arc or circle has gone (20 tries at most).
void CFuncLINE::UndoCycle() {
  for (int i = 0; i < 20; ++i) {
    ads_name before;
    if (!Tvx_EntLast(before)) break;
    int kind = KindOf(before);
    if (kind < 1 || kind > 3) break;
    acedCommandS(RTSTR, L"._U", RTNONE);
    ads_name after;
    if (!Tvx_EntLast(after) || !SameName(before, after)) break;
  }
  m_nAction = 0;
}

int CFuncLINE::Run(int mode) {
  m_nMode = mode;
  if (!Tvx_EntLast(m_lastAtStart)) m_lastAtStart[0] = m_lastAtStart[1] = 0;
  m_nPrompt = mode == 1 ? 5 : 1;
  TvxDlgModeTileById(2, 0);
  if (Tvx_LineContinueOption()) TvxDlgSetTileById(3, 1);
  int echo = 1;
  Tvx_SetCmdEcho(&echo, 1);
  Update(true);
  auto* watch = new ChkAcadFunc;
  acedEditor->addReactor(watch);
  for (;;) {
    ads_name before = {0, 0};
    if (!Tvx_EntLast(before)) before[0] = before[1] = 0;
    Tvx_UndoNextGroupQuiet();
    Cycle();
    acedCommandS(RTNONE);
    acedRestoreStatusBar();
    ads_name after = {0, 0};
    if (!Tvx_EntLast(after)) after[0] = after[1] = 0;
    // The cycle that ends the command drew nothing: its empty group goes again, so that one U
    // after the command takes back the last segment.
    if (m_nRun == 4 && SameName(before, after)) {
      Tvx_UndoGroupEndAndBack();
      break;
    }
    Tvx_UndoEndQuiet();
    if (m_nRun == 4) break;
    if (m_nAction == 2) UndoCycle();
    TvxDlgModeTileById(2, HasEntityOfRun() ? 1 : 0);
    ArmIfContinuing();
  }
  Tvx_ClearRButton();
  acedEditor->removeReactor(watch);
  delete watch;
  acedRestoreStatusBar();
  Tvx_ShowLastPoint();
  TvxDlgUnload();
  Tvx_RestoreCmdEcho(echo);
  return RTNORM;
}

void CFuncLINE::OnTile(int tile) {
  m_nAction = tile;
  bool modeChanged = false;
  switch (tile) {
    case 1:
      m_nMode = m_nMode == 1 ? 0 : 1;
      m_nPrompt = m_nMode == 1 ? 5 : 1;
      ArmIfContinuing();
      m_bSuppress = 1;
      m_nSub = 0;
      modeChanged = true;
      Update(true);
      Tvx_SendCommandString(kCancel);
      break;
    case 2: {
      TvxDlgModeTileById(2, 0);
      ads_name last;
      int kind = Tvx_EntLast(last) ? KindOf(last) : 0;
      if (m_nMode == 0 && kind == 1) {
        Tvx_SendCommandString(m_nPrompt == 2 ? L"u\n" : kCancel);
      } else {
        m_bSuppress = 1;
        Tvx_SendCommandString(kCancel);
        m_nRun = 1;
      }
      break;
    }
    case 3: {
      BYTE& option = Tvx_LineContinueOption();
      option = option ? 0 : 1;
      if (m_nMode == 1) {
        if (option && !m_bClassified && LastKindOfRun() != 0) m_bArmed = 1;
        m_bSuppress = 1;
        Tvx_SendCommandString(kCancel);
      } else if (!option && (m_nPrompt == 2 || m_nPrompt == 3)) {
        m_bArmed = 0;
        m_bSuppress = 1;
        Tvx_SendCommandString(kCancel);
      } else if (option && m_nPrompt == 1 && LastKindOfRun() != 0) {
        Tvx_SendCommandString(L"@\n");
      }
      break;
    }
    case 4:
    case 5:
      Tvx_SendCommandString(kCancel);
      m_nRestart = tile - 3;
      break;
    case 6:
      if (m_nPrompt == 5 || m_nPrompt == 6) {
        Tvx_SendCommandString(L"C\n");
      } else {
        Tvx_SendCommandString(kCancel);
        m_nRestart = 3;
      }
      break;
    case 7:
      if (m_nPrompt == 6) {
        Tvx_SendCommandString(L"E\n");
      } else {
        Tvx_SendCommandString(kCancel);
        m_nRestart = 4;
      }
      break;
    case 8:
      Tvx_SendCommandString(L"A\n");
      break;
    case 9:
      Tvx_SendCommandString(L"L\n");
      break;
    case 10:
      Tvx_SendCommandString(L"D\n");
      break;
    case 11:
      Tvx_SendCommandString(L"R\n");
      break;
    default:
      break;
  }
  if (tile >= 4 && tile <= 11) m_nSub = tile - 4;
  if (!modeChanged && m_nRun != 4) Update();
}

void LineFiberTile(int tile) {
  if (CFuncLINE* line = Current()) line->OnTile(tile);
}

void RunLineFiber(int mode) {
  auto* work = new CFuncLINE(&g_pLineFiber);
  TvxDlgFpTile(&LineFiberTile);
  work->Run(mode);
  delete work;
  g_pLineFiber = nullptr;
}

}  // namespace

void Tvx_CmdLineFiber() {
  RunLineFiber(0);
}

void Tvx_CmdArcFiber() {
  RunLineFiber(1);
}
