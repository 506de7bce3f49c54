// The TVX_SYSVAR and TVX_CONFIG command groups: the table in registration order and the commands
// that set one value from the command line.
#include <cwchar>

#include "cfg_module.h"
#include "cfg_util.h"
#include "tvx_bind.h"
#include "tvx_pick.h"
#include "tvx_regkey.h"
#include "tvx_settings.h"
#include "tvx_cmdstack.h"

namespace {

// Tvx_CfgRemoveCommands removes commands by these two group names, so a row registered under
// another group would stay on the stack.
constexpr const TCHAR* kSysVarGroup = L"TVX_SYSVAR";
constexpr const TCHAR* kConfigGroup = L"TVX_CONFIG";
// ACRX_CMD_TRANSPARENT with ACRX_CMD_USEPICKSET.
constexpr Adesk::Int32 kTransparent = ACRX_CMD_TRANSPARENT | ACRX_CMD_USEPICKSET;
constexpr Adesk::Int32 kModal = ACRX_CMD_MODAL;

// Algorithm of the text prompts: the value as typed replaces the stored one; Enter keeps it.
void PromptCfgText(const TCHAR* prompt, const TCHAR* key, bool common) {
  TCHAR current[256] = L"";
  if (common)
    Tvx_GetCfgCmnStr(key, current, L"1");
  else
    Tvx_GetCfgCurStr(key, current, L"1");
  acedPrompt(prompt);
  CString ask;
  ask.Format(L" <%s>: ", current);
  TCHAR answer[133] = L"";
  // Since the first argument is 0, a space ends the input just as Enter does. Cancel and an empty
  // answer both leave the stored value alone.
  if (acedGetString(0, ask, answer, 133) != RTNORM || !answer[0]) return;
  if (common)
    Tvx_SetCfgCmnStr(key, answer);
  else
    Tvx_SetCfgCurStr(key, answer);
}

void CmdDynSelMode() {
  PromptCfgText(L"\nDYNSELMODE の新しい値", L"DynSelMode", true);
}
void CmdSnapLockMode() {
  PromptCfgText(L"\nSNAPLOCKMODE の新しい値", L"SnapLockMode", true);
}
void CmdHojoMode() {
  PromptCfgText(L"\nTVXHOJOMODE の新しい値", L"TvxHojoMode", false);
}
void CmdTextLineSpc() {
  PromptCfgText(L"\nTVXTEXTLINESPC の新しい値", L"TvxTextHeight/TvxTextLineSpc", true);
}

void PromptTextFlip(const TCHAR* prompt, const TCHAR* key) {
  TCHAR current[256] = L"";
  // An absent key, or a value starting with "*", is set to "0" first, so the prompt shows <0> and
  // not the "1" that PromptCfgText falls back to. The 0 stays stored even if the prompt is then
  // cancelled.
  if (!Tvx_GetCfgCmnStr(key, current, L"*") || current[0] == L'*') Tvx_SetCfgCmnStr(key, L"0");
  PromptCfgText(prompt, key, true);
}
void CmdTextFlip1() {
  PromptTextFlip(L"\nTEXTFLIP1 の新しい値", L"TvxTextFlip1");
}
void CmdTextFlip2() {
  PromptTextFlip(L"\nTEXTFLIP2 の新しい値", L"TvxTextFlip2");
}

// A number in a range, asked again until it fits; ending the input stores the value read first.
void PromptCfgRange(const TCHAR* key, int def, const TCHAR* prompt, int low, int high, const TCHAR* refusal) {
  const int current = Tvx_GetCfgCmnInt(key, def);
  CString ask;
  // The prompt text must hold exactly one %d, which takes the current value.
  ask.Format(prompt, current);
  for (;;) {
    int value = 0;
    // Enter and Esc both give a status other than RTNORM and leave the loop; a number out of range
    // prints the refusal and asks again.
    if (acedGetInt(ask, &value) != RTNORM) break;
    if (value >= low && value <= high) {
      Tvx_SetCfgCmnInt(key, value);
      return;
    }
    acutPrintf(refusal);
  }
  // Writing the value back makes a default explicit: if the key was absent, it now holds def.
  Tvx_SetCfgCmnInt(key, current);
}

void CmdTextNum() {
  // Both limits are included: 3 and 100 are stored, 2 and 101 are refused.
  PromptCfgRange(L"TvxText/TvxTextNum", 20, L"\nTVXTEXTNUM の新しい値 <%d> :", 3, 100,
                 L"\n文字記入の登録数は 3～100 で入力してください.");
}
void CmdDraftCol() {
  // The range takes in 0 (BYBLOCK) and 256 (BYLAYER) besides the numbered colours.
  PromptCfgRange(L"TvxDraftCL", 255, L"\nTVXDRAFTCL の新しい値 <%d> :", 0, 256,
                 L"\n下書き線の色は 0～256 で入力してください.");
}

void CmdDraftLine() {
  TCHAR current[256] = L"";
  Tvx_GetCfgCmnStr(L"TvxDraftLT", current, L"DRAFT");
  // A key that exists but is empty is treated like an absent one, so the prompt does not show an
  // empty name.
  if (!current[0]) wcscpy(current, L"DRAFT");
  CString ask;
  ask.Format(L"\nTVXDRAFTLT の新しい値 <%s> :", current);
  TCHAR answer[256] = L"";
  // Enter and cancel both take the else branch: the message appears and the stored line type stays
  // as it is. The name shown in the prompt is not written back.
  if (acedGetString(0, ask, answer, 256) == RTNORM && answer[0])
    Tvx_SetCfgCmnStr(L"TvxDraftLT", answer);
  else
    acutPrintf(L"\n下書き線の種類が指定されていません.");
}

void CmdConfig() {
  Tvx_OpenCfgSheet(kSheetAll);
}
void CmdLineCfg() {
  Tvx_OpenCfgSheet(kSheetLines);
}
void CmdDraftCfg() {
  Tvx_OpenCfgSheet(kSheetDraft);
}
void CmdDrawCfg() {
  Tvx_OpenCfgSheet(kSheetDraw);
}
void CmdTextCfg() {
  Tvx_OpenCfgSheet(kSheetText);
}
void CmdDimCfg() {
  Tvx_OpenCfgSheet(kSheetDim);
}
// Calls Tvx_RunCfgSheet without naming a sheet. Of the sheet commands this is the one registered
// as transparent, so it can start while another command is active.
void CmdRetryCfg() {
  Tvx_RunCfgSheet();
}

void CmdTextInit() {
  acedPrompt(L"\n文字記入,接頭語,接尾語ﾘｽﾄを初期状態に戻しますか? <N>:");
  TCHAR answer[133] = L"";
  if (acedGetString(0, L"", answer, 133) != RTNORM) return;
  // Only Y or y resets the lists; Enter leaves the answer empty and so means the N shown in the
  // prompt.
  if (wcscmp(answer, L"Y") == 0 || wcscmp(answer, L"y") == 0) Tvx_ResetTextCandidateLists();
}

void CmdRbMode() {
  const CString path = Tvx_GetProfileRegKey() + L"\\TvxGUI";
  DWORD current = 0;
  {
    CTvxRegKey key;
    // If the key cannot be opened, current keeps its 0 and the prompt shows that.
    if (key.Open(path, 0)) current = key.GetDword(L"TvxRbMode", 0);
  }
  acedPrompt(L"\nTVXRBMODE の新しい値");
  CString ask;
  ask.Format(L" <%d>: ", static_cast<int>(current));
  TCHAR answer[256] = L"";
  if (acedGetString(0, ask, answer, 256) != RTNORM || !answer[0]) return;
  int value = _wtoi(answer);
  // Limits the number to 0 or 1: "5" stores 1, "-3" stores 0, and so does "abc", which _wtoi reads
  // as 0.
  value = value < 0 ? 0 : (value > 1 ? 1 : value);
  CTvxRegKey key;
  if (!key.Open(path, 1)) return;
  key.SetDword(L"TvxRbMode", static_cast<DWORD>(value));
  // The key is closed before the command is sent, so the new value is already written when
  // TvxInitTvx runs.
  key.Close();
  // The leading character 3 is Ctrl+C, which cancels a pending command; the newline enters the new
  // one.
  Tvx_SendCommandString(L"\x03TvxInitTvx\n");
}

// ON/OFF prompts: "1" or "ON" in any case stores 1, "0", "OF" and "OFF" store 0.
// True when a value was stored.
bool PromptOnOff(const TCHAR* prompt, const TCHAR* key) {
  CString ask;
  // An absent key reads as 1 and is shown as ON; any value other than 0 is shown as ON too.
  ask.Format(prompt, Tvx_GetCfgCmnInt(key, 1) == 0 ? L"OFF" : L"ON");
  // Flag 0 permits Enter, which acedGetKword does not report as RTNORM, so the setting is kept and
  // the caller gets false.
  acedInitGet(0, L"0 1 ON OF OFF");
  TCHAR answer[400] = L"";
  if (acedGetKword(ask, answer, 400) != RTNORM || !answer[0]) return false;
  Tvx_ToUpperAscii(answer);
  // The || binds tighter than the ?:, so either match selects 1 and the other keywords give 0.
  Tvx_SetCfgCmnInt(key, wcscmp(answer, L"1") == 0 || wcscmp(answer, L"ON") == 0 ? 1 : 0);
  return true;
}

// Uses the same key name as CmdHojoMode but the common settings functions, where that command goes
// through the current ones.
void CmdHjmdDflt() {
  PromptOnOff(L"\nHjmdDfltの現在の値 <\"%s\"> ", L"TvxHojoMode");
}

void CmdTbDelay() {
  // The notice that the change shows after the next start appears only when a value was stored.
  if (PromptOnOff(L"\nTvxTbDelayの現在の値 <\"%s\"> ", L"TvxMenuDelay"))
    AfxMessageBox(L"virodiの表示設定は、次回起動後に反映されます。", MB_ICONINFORMATION);
}

struct CfgCommandRow {
  const TCHAR* group;
  const TCHAR* global;
  const TCHAR* local;
  Adesk::Int32 flags;
  void (*function)();
};

// Tvx_CfgRegisterCommands walks the rows from top to bottom. Each row gives the global name first
// and the local one second; the two differ in many rows, so both need checking when a command is
// renamed.
const CfgCommandRow kCommands[] = {
    {kSysVarGroup, L"TVX_DYNSELMODE", L"DYNSELMODE", kTransparent, &CmdDynSelMode},
    {kSysVarGroup, L"TVX_SNAPLOCKMODE", L"SNAPLOCKMODE", kTransparent, &CmdSnapLockMode},
    {kSysVarGroup, L"TVX_HOJOMODE", L"TVXHOJOMODE", kTransparent, &CmdHojoMode},
    {kConfigGroup, L"TVX_TEXTNUM", L"TVXTEXTNUM", kModal, &CmdTextNum},
    {kConfigGroup, L"TVX_DRAFTCOL", L"TVXDRAFTCOL", kModal, &CmdDraftCol},
    {kConfigGroup, L"TVX_DRAFTLINE", L"TVXDRAFTLINE", kModal, &CmdDraftLine},
    {kConfigGroup, L"TVX_TEXTLINESPC", L"TVXTEXTLINESPC", kModal, &CmdTextLineSpc},
    {kConfigGroup, L"TVX_CONFIG", L"TVX_CONFIG", kModal, &CmdConfig},
    {kConfigGroup, L"TVX_LINECFG", L"TVX_LINECFG", kModal, &CmdLineCfg},
    {kConfigGroup, L"TVX_DRAFTCFG", L"TVX_DRAFTCFG", kModal, &CmdDraftCfg},
    {kConfigGroup, L"TVX_DRAWCFG", L"TVX_DRAWCFG", kModal, &CmdDrawCfg},
    {kConfigGroup, L"TVX_TEXTCFG", L"TVX_TEXTCFG", kModal, &CmdTextCfg},
    {kConfigGroup, L"TVX_DIMCFG", L"TVX_DIMCFG", kModal, &CmdDimCfg},
    {kConfigGroup, L"TVX_RETRYCFG", L"TVX_RETRYCFG", kTransparent, &CmdRetryCfg},
    {kConfigGroup, L"TVX_TEXTINIT", L"TVXTEXTINIT", kModal, &CmdTextInit},
    {kConfigGroup, L"TVX_TEXTFLIP1", L"TEXTFLIP1", kModal, &CmdTextFlip1},
    {kConfigGroup, L"TVX_TEXTFLIP2", L"TEXTFLIP2", kModal, &CmdTextFlip2},
    {kConfigGroup, L"TVX_RBMODE", L"TVXRBMODE", kModal, &CmdRbMode},
    {kSysVarGroup, L"HjmdDflt", L"HjmdDflt", kModal, &CmdHjmdDflt},
    {kSysVarGroup, L"TVXTBDELAY", L"TVXTBDELAY", kModal, &CmdTbDelay},
};

}  // namespace

void Tvx_CfgRegisterCommands() {
  // Without a command stack only the registration is skipped; the settings update below still
  // runs.
  if (AcEdCommandStack* stack = Tvx_CommandStack()) {
    for (const CfgCommandRow& row : kCommands)
      stack->addCommand(row.group, row.global, row.local, row.flags, reinterpret_cast<AcRxFunctionPtr>(row.function),
                        nullptr, -1, nullptr, nullptr);
  }
  // Read once, so both tests see the value from before any update. 0 or an absent key runs both
  // steps, 1 to 3 only the line-type update, 4 and above neither.
  const int version = Tvx_GetCfgCmnInt(L"TvxLineVer", 0);
  if (version <= 3) Tvx_UpdateLineTypeSettings(version);
  if (version <= 0) Tvx_SnapTextHeightDefault();
}

void Tvx_CfgRemoveCommands() {
  // The stack holds pointers to the functions above, so the groups must be gone before this
  // module's code is unloaded.
  if (AcEdCommandStack* stack = Tvx_CommandStack()) {
    stack->removeGroup(kSysVarGroup);
    stack->removeGroup(kConfigGroup);
  }
}
