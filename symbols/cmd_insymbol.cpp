// TVX_INSYMBOL through the outside selector: each run inserts at most one symbol and types the
// command again, the selector's return mode deciding whether the next run asks it again.
#include <cmath>

#include "cdrag.h"
#include "ed/winmsg.h"
#include "insymbol_answer.h"
#include "kestrun_exchange.h"
#include "symbols_module.h"
#include "tvx_filetests.h"
#include "tvx_pick.h"
#include "tvx_settings.h"
#include "tvx_sysvars.h"

namespace {

constexpr std::uint32_t kInsymbolOptions = 0x20;
constexpr TCHAR kPointPrompt[] = L"\n挿入位置を指示(X=X倍率 Y=Y倍率 R=回転角):";
constexpr double kPi = 3.14159265358979323846;

// What the module keeps of the selector's last answer between runs.
struct TvxInsymbolMemory {
  TvxSelectorAnswer answer;  // its mode a 16-bit number
  CString prefix;
  // Set when a run has sent ATTEDIT; the next run then looks at how that dialog ended.
  bool attEditQueued = false;
};
TvxInsymbolMemory g_memory;

CDrag* g_pCurrentDrag = nullptr;

// The key filter's state: '1' idle, 'X'/'Y'/'R' a letter typed, 'T' Enter, '?' Escape.
TCHAR g_keyState = L'1';
// Enter overwrites g_keyState, so the state before it is saved here: X and then Enter leave 'T'
// there and 'X' here.
TCHAR g_keyBeforeEnter = L'?';

// Only watches: it returns false throughout, so the keys still reach the command line.
bool InsymbolKeyFilter(MSG* msg) {
  if (!msg || msg->message != WM_KEYDOWN) return false;
  switch (msg->wParam) {
    case 13:
      g_keyBeforeEnter = g_keyState;
      g_keyState = L'T';
      break;
    case 27:
      g_keyState = L'?';
      break;
    case 'R':
    case 'X':
    case 'Y':
      // A letter counts only from the idle state: X followed by R stays X, while a digit in
      // between resets the state and lets R count.
      if (g_keyState == L'1') g_keyState = static_cast<TCHAR>(msg->wParam);
      break;
    default:
      g_keyState = L'1';
      break;
  }
  return false;
}

bool ExchangeValue(const TCHAR* name, CString& value) {
  return Tvx_ReadKestrunValue(name, value);
}

class CFuncINSYMBOL : public CDrag {
 public:
  void Run() {
    // Modes 1 and 11 repeat the last answer without starting the selector.
    if (g_memory.answer.mode == 1 || g_memory.answer.mode == 11) {
      m_answer = g_memory.answer;
    } else {
      Tvx_RunAndWait(Tvx_KestrunProgramPath(L"kestrunsel.exe"));
      m_answer = Tvx_ReadSelectorAnswer(&ExchangeValue);
    }
    if (m_answer.mode <= 0) return;
    g_memory.prefix = Tvx_SelectorBlockPrefix(&ExchangeValue);
    InsertLoop();
  }

  TvxSelectorAnswer m_answer;

 private:
  bool RegisterFilter() {
    // The flag makes repeated calls harmless, which InsertLoop needs because it removes the filter
    // on several paths.
    if (m_bFilter) return true;
    m_bFilter = acedRegisterFilterWinMsg(&InsymbolKeyFilter);
    if (!m_bFilter) ::MessageBoxW(adsw_acadMainWnd(), L"KeyinCHK ERROR", L"KeyChkOn", MB_OK);
    return m_bFilter;
  }
  void RemoveFilter() {
    if (m_bFilter) acedRemoveFilterWinMsg(&InsymbolKeyFilter);
    m_bFilter = false;
  }

  // One value asked for after a key and Enter; false when cancelled or ended by the right button.
  bool AskAfterKey(TCHAR key) {
    int rc = RTNONE;
    ads_real value = 0;
    Tvx_SetRButtonCheck(1);
    if (key == L'R') {
      rc = acedGetAngle(nullptr, L"回転角を入力(または２点指示):", &value);
      if (rc == RTNORM) value = value * 180.0 / kPi;
    } else {
      rc = acedGetReal(key == L'X' ? L"Ｘの倍率を入力:" : L"Ｙの倍率を入力:", &value);
    }
    // A right click counts as a cancel even if the prompt itself returned normally.
    const bool right = Tvx_GetCfgCurInt(L"ResultButton", 0) == 2;
    Tvx_SetRButtonCheck(0);
    if (rc != RTNORM || right) return false;
    if (key == L'R') m_answer.rotation = value;
    else if (key == L'X') m_answer.scaleX = static_cast<float>(value);
    else m_answer.scaleY = static_cast<float>(value);
    return true;
  }

  void InsertLoop() {
    const int attreq = Tvx_VarShort(L"ATTREQ", 1);
    // The insert has to ask for attributes here; the prompts are answered further down and reveal
    // whether the symbol has any.
    Tvx_SetShortVar(L"ATTREQ", 1);
    const double d = Tvx_VarReal(L"DIMSCALE", 1.0);
    int rc = RTNORM;
    bool rightCancel = false;
    RegisterFilter();
    for (;;) {
      // Reset on each pass, or a letter from the previous prompt would be taken for this one.
      g_keyState = L'1';
      g_keyBeforeEnter = L'?';
      Tvx_SetRButtonCheck(1);
      acutPrintf(L"%s", kPointPrompt);
      TvxInsertTokens t;
      // Built anew each pass, so a value just entered in AskAfterKey goes into the next insert.
      if (!Tvx_InsymbolTokens(m_answer, g_memory.prefix, d, t)) {
        Tvx_SetRButtonCheck(0);
        rc = RTERROR;
        break;
      }
      const TCHAR* argument = t.argument;
      if (t.withZ)
        rc = acedCommandS(RTSTR, L".-INSERT", RTSTR, argument, RTSTR, L"X", RTREAL, t.x, RTSTR, L"Y", RTREAL, t.y, RTSTR,
                          L"Z", RTREAL, t.y, RTSTR, L"R", RTREAL, t.rotation, RTSTR, L"\\", RTNONE);
      else
        rc = acedCommandS(RTSTR, L".-INSERT", RTSTR, argument, RTSTR, L"X", RTREAL, t.x, RTSTR, L"Y", RTREAL, t.y, RTSTR,
                          L"R", RTREAL, t.rotation, RTSTR, L"\\", RTNONE);
      if (Tvx_GetCfgCurInt(L"ResultButton", 0) == 2) rightCancel = true;
      Tvx_SetRButtonCheck(0);
      // Any ending other than Enter, such as a picked point or Escape, is final; Enter may mean
      // that a letter was typed and a value is wanted.
      if (g_keyState != L'T') break;
      // Off during the value prompts, whose own keys would otherwise change the state.
      RemoveFilter();
      acedCommandS(RTNONE);
      acedCommandS(RTNONE);
      const TCHAR before = g_keyBeforeEnter;
      if (before == L'1' || before == L'?') {
        resbuf last;
        if (acedGetVar(L"LASTPOINT", &last) == RTNORM && !(last.resval.rpoint[0] == -1 && last.resval.rpoint[1] == -1))
          break;
      } else if (before == L'R' || before == L'X' || before == L'Y') {
        if (!AskAfterKey(before)) acedCommandS(RTNONE);
      }
      RegisterFilter();
    }
    RemoveFilter();
    if (rc == RTCAN || rc == RTERROR || rightCancel) {
      acedCommandS(RTNONE);
      // Mode 10 makes the next run call the selector again, 12 stays as it is, and 0 stops the
      // command from repeating.
      m_answer.mode = m_answer.mode == 11 ? 10 : m_answer.mode == 12 ? 12 : 0;
    } else {
      int answers = 0;
      // Empty answers accept the attribute defaults until the insert has ended. Comparing the last
      // six characters matches both INSERT and -INSERT, and the limit of 1000 prevents an endless
      // loop.
      while (Tvx_VarText(L"CMDNAMES").Right(6).CompareNoCase(L"INSERT") == 0 && answers < 1000) {
        acedCommandS(RTSTR, L"", RTNONE);
        ++answers;
      }
      // At least one prompt means the symbol has attributes, so their editor is queued to run
      // after this command.
      if (answers > 0) {
        g_memory.attEditQueued = true;
        Tvx_SendCommandString(L"ATTEDIT LAST\n");
      }
    }
    RemoveFilter();
    Tvx_SetShortVar(L"ATTREQ", attreq);
  }

  bool m_bFilter = false;
};

}  // namespace

void Tvx_CmdInSymbol() {
  AcEdCommandStack* stack = acedRegCmds;
  // With the parts browser loaded the symbol is placed through it, never through the selector.
  if (stack && (stack->lookupGlobalCmd(L"TVX_SELPARTS") || stack->lookupLocalCmd(L"TVX_SELPARTS"))) {
    Tvx_PlaceFromBrowser();
    return;
  }
  // DIASTAT 0 means the attribute dialog was cancelled, and the symbol it belonged to is erased.
  // The default of 1 erases nothing if the variable cannot be read.
  if (g_memory.attEditQueued && Tvx_VarShort(L"DIASTAT", 1) == 0)
    acedCommandS(RTSTR, L".ERASE", RTSTR, L"LAST", RTSTR, L"", RTNONE);
  g_memory.attEditQueued = false;
  switch (g_memory.answer.mode) {
    case 0:
      Tvx_WriteKestrunRequest(0, 0, 0);
      break;
    case 10:
    case 12:
      Tvx_WriteKestrunRequest(0, 1, 0);
      break;
    // Ends the repetition: the mode is cleared and the selector is not started.
    case 2:
      g_memory.answer.mode = 0;
      Tvx_SendCommandString(L"\x03");
      return;
    default:
      break;
  }
  {
    CCurDirKeeper keeper(2);
    auto* command = new CFuncINSYMBOL();
    command->BeginJob(&g_pCurrentDrag, kInsymbolOptions);
    command->Run();
    // Copied before the delete, since the next run reads its mode from here.
    g_memory.answer = command->m_answer;
    g_memory.answer.mode = static_cast<short>(command->m_answer.mode);
    delete command;
  }
  // Mode 0 ends the chain, a positive mode types the command again, and a negative one does
  // neither.
  if (g_memory.answer.mode == 0) Tvx_SendCommandString(L"\x03");
  else if (g_memory.answer.mode > 0) Tvx_SendCommandString(L"tvx_INSYMBOL\n");
}
