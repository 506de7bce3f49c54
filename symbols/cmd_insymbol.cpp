// TVX_INSYMBOL through the outside selector: each run inserts at most one symbol and types the
// command again, the selector's return mode deciding whether the next run asks it again.
#include <cmath>

#include "cdrag.h"
#include "ed/winmsg.h"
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
  short mode = 0;
  CString path;
  float scaleX = 0, scaleY = 0;
  double rotation = 0;
  CString prefix;
  bool attEditQueued = false;
};
TvxInsymbolMemory g_memory;

CDrag* g_pCurrentDrag = nullptr;

// The key filter's state: '1' idle, 'X'/'Y'/'R' a letter typed, 'T' Enter, '?' Escape.
TCHAR g_keyState = L'1';
TCHAR g_keyBeforeEnter = L'?';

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
      if (g_keyState == L'1') g_keyState = static_cast<TCHAR>(msg->wParam);
      break;
    default:
      g_keyState = L'1';
      break;
  }
  return false;
}

// A real answer of the exchange key in single precision; 0 when missing or no number.
float ReadScale(const TCHAR* name) {
  CString text;
  if (!Tvx_ReadKestrunValue(name, text)) return 0;
  return static_cast<float>(_wtof(text));
}

class CFuncINSYMBOL : public CDrag {
 public:
  void Run() {
    if (g_memory.mode == 1 || g_memory.mode == 11) {
      m_szPath = g_memory.path;
      m_nMode = g_memory.mode;
      m_fScaleX = g_memory.scaleX;
      m_fScaleY = g_memory.scaleY;
      m_dRotation = g_memory.rotation;
    } else {
      Tvx_RunAndWait(Tvx_KestrunProgramPath(L"kestrunsel.exe"));
      ReadAnswer();
    }
    if (m_nMode <= 0) return;
    BuildPrefix();
    InsertLoop();
  }

  CString m_szPath;
  int m_nMode = 0;
  float m_fScaleX = 0, m_fScaleY = 0;
  double m_dRotation = 0;

 private:
  void ReadAnswer() {
    CString mode;
    if (!Tvx_ReadKestrunValue(L"RETMOD", mode)) return;
    Tvx_ReadKestrunValue(L"RETPATH", m_szPath);
    m_nMode = _wtoi(mode);
    m_fScaleX = ReadScale(L"scaleX");
    m_fScaleY = ReadScale(L"scaleY");
    CString rotation;
    if (Tvx_ReadKestrunValue(L"SymbolRnd", rotation)) m_dRotation = _wtof(rotation);
  }

  void BuildPrefix() {
    g_memory.prefix.Empty();
    CString overwrite, dwg;
    if (!Tvx_ReadKestrunValue(L"BlockOvw", overwrite) || _wtoi(overwrite) != 1) return;
    Tvx_ReadKestrunValue(L"SymbolDwg", dwg);
    // Too short to carry an extension: no block name of its own.
    if (dwg.GetLength() < 4) return;
    g_memory.prefix = dwg.Left(dwg.GetLength() - 4) + L"=";
  }

  bool RegisterFilter() {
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
    const bool right = Tvx_GetCfgCurInt(L"ResultButton", 0) == 2;
    Tvx_SetRButtonCheck(0);
    if (rc != RTNORM || right) return false;
    if (key == L'R') m_dRotation = value;
    else if (key == L'X') m_fScaleX = static_cast<float>(value);
    else m_fScaleY = static_cast<float>(value);
    return true;
  }

  void InsertLoop() {
    const int attreq = Tvx_VarShort(L"ATTREQ", 1);
    Tvx_SetShortVar(L"ATTREQ", 1);
    double d = Tvx_VarReal(L"DIMSCALE", 1.0);
    if (d == 0) d = 1.0;
    const CString argument = g_memory.prefix + m_szPath;
    int rc = RTNORM;
    bool rightCancel = false;
    RegisterFilter();
    for (;;) {
      g_keyState = L'1';
      g_keyBeforeEnter = L'?';
      Tvx_SetRButtonCheck(1);
      acutPrintf(L"%s", kPointPrompt);
      const double x = m_fScaleX * d, y = m_fScaleY * d;
      if (m_fScaleX == m_fScaleY)
        rc = acedCommandS(RTSTR, L".-INSERT", RTSTR, static_cast<const TCHAR*>(argument), RTSTR, L"X", RTREAL, x, RTSTR,
                          L"Y", RTREAL, y, RTSTR, L"Z", RTREAL, y, RTSTR, L"R", RTREAL, m_dRotation, RTSTR, L"\\",
                          RTNONE);
      else
        rc = acedCommandS(RTSTR, L".-INSERT", RTSTR, static_cast<const TCHAR*>(argument), RTSTR, L"X", RTREAL, x, RTSTR,
                          L"Y", RTREAL, y, RTSTR, L"R", RTREAL, m_dRotation, RTSTR, L"\\", RTNONE);
      if (Tvx_GetCfgCurInt(L"ResultButton", 0) == 2) rightCancel = true;
      Tvx_SetRButtonCheck(0);
      if (g_keyState != L'T') break;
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
      m_nMode = m_nMode == 11 ? 10 : m_nMode == 12 ? 12 : 0;
    } else {
      int answers = 0;
      while (Tvx_VarText(L"CMDNAMES").Right(6).CompareNoCase(L"INSERT") == 0 && answers < 1000) {
        acedCommandS(RTSTR, L"", RTNONE);
        ++answers;
      }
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
  // With the parts browser loaded the symbol is placed through it, never through the selector;
  // that placement is not built yet.
  if (stack && (stack->lookupGlobalCmd(L"TVX_SELPARTS") || stack->lookupLocalCmd(L"TVX_SELPARTS"))) return;
  if (g_memory.attEditQueued && Tvx_VarShort(L"DIASTAT", 1) == 0)
    acedCommandS(RTSTR, L".ERASE", RTSTR, L"LAST", RTSTR, L"", RTNONE);
  g_memory.attEditQueued = false;
  switch (g_memory.mode) {
    case 0:
      Tvx_WriteKestrunRequest(0, 0, 0);
      break;
    case 10:
    case 12:
      Tvx_WriteKestrunRequest(0, 1, 0);
      break;
    case 2:
      g_memory.mode = 0;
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
    g_memory.path = command->m_szPath;
    g_memory.mode = static_cast<short>(command->m_nMode);
    g_memory.scaleX = command->m_fScaleX;
    g_memory.scaleY = command->m_fScaleY;
    g_memory.rotation = command->m_dRotation;
    delete command;
  }
  if (g_memory.mode == 0) Tvx_SendCommandString(L"\x03");
  else if (g_memory.mode > 0) Tvx_SendCommandString(L"tvx_INSYMBOL\n");
}
