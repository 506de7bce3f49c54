/*
 * Drives the dialog and command panels by calling externally defined functions by name through
 * acedInvoke. Each wrapper builds a list of the function name and its arguments, and one shared
 * helper sends it, releases it, prints the failure text and returns 1 or 0. Wrappers that take a
 * numeric id first write it as decimal text into a module-wide buffer. Two combo-list calls take
 * no id and use whatever that buffer last received, so the order of calls matters for them. The
 * last routine takes another path: it leaves its values in document settings and sends a newline
 * to the command line.
 */
#include "tvx_dlgdriver.h"

#include "tvx_guicall.h"

#include <cwchar>

#include "tvx_pick.h"
#include "tvx_settings.h"

namespace {

// The id buffer and the value buffer that the numeric-id wrappers send as texts.
TCHAR g_idBuf[256];
// Separate from the id buffer because one argument list often carries both texts. Each SetId or
// SetValue overwrites the text of the previous call.
TCHAR g_valueBuf[256];

void SetId(int id) {
  tvx_swprintf(g_idBuf, 256, L"%d", id);
}
void SetValue(int value) {
  tvx_swprintf(g_valueBuf, 256, L"%d", value);
}

// Turns a null into an empty string, so that an RTSTR entry is never built from a null pointer.
const TCHAR* Text(const TCHAR* s) {
  return s ? s : L"";
}

// acedInvoke with the built list; copies a returned text into outText when asked.
int Invoke(resbuf* args, const TCHAR* failure, TCHAR* outText = nullptr, size_t outSize = 0) {
  resbuf* result = nullptr;
  int status = acedInvoke(args, &result);
  if (status == RTNORM) {
    // The output is written only when the function returns a text. Otherwise the call still gives
    // 1 and the buffer keeps its contents, so a caller that must tell the cases apart should empty
    // it beforehand.
    if (outText && outSize && result && result->restype == RTSTR && result->resval.rstring)
      tvx_swprintf(outText, outSize, L"%s", result->resval.rstring);
    if (result) acutRelRb(result);
    // The argument list is released on success and on failure alike; a caller hands it over and
    // must not use or release it afterwards.
    acutRelRb(args);
    return 1;
  }
  if (failure) acutPrintf(L"%s", failure);
  if (result) acutRelRb(result);
  acutRelRb(args);
  return 0;
}

}  // namespace

// For lists built elsewhere. The list is consumed, and a null one, as from a failed build, is
// reported like a failed call.
int Tvx_InvokeGui(resbuf* args, const TCHAR* failure) {
  if (!args) {
    if (failure) acutPrintf(L"%s", failure);
    return 0;
  }
  return Invoke(args, failure);
}

// The function address travels as a pointer-sized integer, so a 64-bit address is not cut.
int TvxDlgFpText(TVXDLG_TEXTFUNC textFunc) {
  return Invoke(
      acutBuildList(RTSTR, L"Tvxads_FpText", RTLONG_PTR, reinterpret_cast<LONG_PTR>(textFunc), RTNONE),
      L"\nError:TvxDlgFpText()");
}

int TvxDlgFpTile(TVXDLG_TILEFUNC tileFunc) {
  return Invoke(
      acutBuildList(RTSTR, L"Tvxads_FpTile", RTLONG_PTR, reinterpret_cast<LONG_PTR>(tileFunc), RTNONE),
      L"\nError:TvxDlgFpTile()");
}

int TvxDlgLoad(const TCHAR* key) {
  return Invoke(acutBuildList(RTSTR, L"Tvxads_LoadDlg", RTSTR, Text(key), RTNONE), L"\nError:TvxDlgLoad()");
}

int TvxDlgUnload() {
  return Invoke(acutBuildList(RTSTR, L"Tvxads_UnloadDlg", RTNONE), L"\nError:TvxDlgUnload()");
}

int TvxDlgSetFocusText(const TCHAR* item, const TCHAR* flag) {
  // A null flag leaves the argument out altogether, while an empty string is still sent as an
  // argument; the called function sees lists of different length.
  resbuf* args = flag ? acutBuildList(RTSTR, L"Tvxads_SetFocusText", RTSTR, Text(item), RTSTR, flag, RTNONE)
                      : acutBuildList(RTSTR, L"Tvxads_SetFocusText", RTSTR, Text(item), RTNONE);
  return Invoke(args, L"\nError:TvxDlgSetFocusText()");
}

int TvxDlgSetText(const TCHAR* item, const TCHAR* text) {
  return Invoke(acutBuildList(RTSTR, L"Tvxads_SetText", RTSTR, Text(item), RTSTR, Text(text), RTNONE),
                L"\nError:TvxDlgSetText()");
}

int TvxDlgModeText(const TCHAR* item, int mode1, int mode2) {
  return Invoke(
      acutBuildList(RTSTR, L"Tvxads_ModeText", RTSTR, Text(item), RTSHORT, mode1, RTSHORT, mode2, RTNONE),
      L"\nError:TvxDlgModeText()");
}

int TvxDlgSetTile(const TCHAR* item, const TCHAR* value) {
  // As with the focus call, a null value shortens the list instead of sending an empty text.
  resbuf* args = value ? acutBuildList(RTSTR, L"Tvxads_SetTile", RTSTR, Text(item), RTSTR, value, RTNONE)
                       : acutBuildList(RTSTR, L"Tvxads_SetTile", RTSTR, Text(item), RTNONE);
  return Invoke(args, L"\nError:TvxDlgSetTile()");
}

int TvxDlgModeTile(const TCHAR* item, int mode) {
  return Invoke(acutBuildList(RTSTR, L"Tvxads_ModeTile", RTSTR, Text(item), RTSHORT, mode, RTNONE),
                L"\nError:TvxDlgModeTile()");
}

// Works on the combo of the last id written to the buffer. Any wrapper that calls SetId in between
// changes the target; TvxDlgDelCmbListById sets the id itself.
int TvxDlgDelCmbList(const TCHAR* text) {
  return Invoke(acutBuildList(RTSTR, L"Tvxads_DelCmbList", RTSTR, g_idBuf, RTSTR, Text(text), RTNONE),
                L"\nError:TvxDlgDelCmbList()");
}

// The item goes as a short integer here, not as text like the ids of the other combo calls.
int TvxDlgSetCmbText(int item, const TCHAR* text) {
  return Invoke(acutBuildList(RTSTR, L"Tvxads_SetCmbText", RTSHORT, item, RTSTR, Text(text), RTNONE),
                L"\nError:TvxDlgSetCmbText()");
}

int TvxDlgResetOsmode() {
  return Invoke(acutBuildList(RTSTR, L"Tvxads_ResetOsmode", RTNONE), L"\nError:Tvxads_ResetOsmode()");
}

int TvxDlgResetDrgmode() {
  return Invoke(acutBuildList(RTSTR, L"Tvxads_ResetDrgmode", RTNONE), L"\nError:Tvxads_ResetDrgmode()");
}

// The status is dropped; a failure shows only as the printed message.
void ArxCmdEndJob() {
  Invoke(acutBuildList(RTSTR, L"ArxCmd_EndJob", RTNONE), L"\nError:ArxCmdEndJob()");
}

// Addresses the fixed item "1"; ArxCmdSetTextById with id 1 builds the same list.
int ArxCmdSetText(const TCHAR* text) {
  return Invoke(acutBuildList(RTSTR, L"ArxCmd_SetText", RTSTR, L"1", RTSTR, Text(text), RTNONE),
                L"\nError:ArxCmdSetText()");
}

// No failure text is given, so a refusal is silent and shows only in the result 0.
int ArxCmdSetLastPt() {
  return Invoke(acutBuildList(RTSTR, L"ArxCmd_SetLastPt", RTNONE), nullptr);
}

int ArxCmdLoadDlg(int kind) {
  static const TCHAR* const kPanels[] = {L"DEFAULT", L"TEXT", L"COORD"};
  // Checked before the table is indexed. Kind 1 sends "TEXT"; -1 or 3 prints the message and sends
  // nothing.
  if (kind < 0 || kind > 2) {
    acutPrintf(L"\nError:ArxCmdLoadDlg() - argument must be 0 between 2.");
    return 0;
  }
  return Invoke(acutBuildList(RTSTR, L"ArxCmd_LoadDlg", RTSTR, kPanels[kind], RTNONE),
                L"\nError:ArxCmdLoadDlg()");
}

int ArxCmdNotifyNULL(int value) {
  return Invoke(acutBuildList(RTSTR, L"ArxCmd_NULL", RTSHORT, value, RTNONE), L"\nError:ArxCmdNotifyNULL()");
}

int TvxDlgRedrawBitmap(int value) {
  return Invoke(acutBuildList(RTSTR, L"Tvxads_RedrawBitmap", RTSHORT, value, RTNONE),
                L"\nError:TvxDlgRedrawBitmap()");
}

// Sends the same function as TvxDlgSetFocusText, but the flag is always present, as decimal text.
int TvxDlgSetFocusTextById(int id, int value) {
  SetId(id);
  SetValue(value);
  return Invoke(acutBuildList(RTSTR, L"Tvxads_SetFocusText", RTSTR, g_idBuf, RTSTR, g_valueBuf, RTNONE),
                L"\nError:TvxDlgSetFocusText()");
}

int TvxDlgSetTextById(int id, const TCHAR* text) {
  SetId(id);
  return Invoke(acutBuildList(RTSTR, L"Tvxads_SetText", RTSTR, g_idBuf, RTSTR, Text(text), RTNONE),
                L"\nError:TvxDlgSetText()");
}

// The size counts characters, not bytes. A null buffer or a size of 0 just discards the returned
// text.
int TvxDlgGetText(int id, TCHAR* out, size_t size) {
  SetId(id);
  return Invoke(acutBuildList(RTSTR, L"Tvxads_GetText", RTSTR, g_idBuf, RTNONE), L"\nError:TvxDlgGetText()",
                out, size);
}

int TvxDlgModeTextById(int id, int mode1, int mode2) {
  SetId(id);
  return Invoke(
      acutBuildList(RTSTR, L"Tvxads_ModeText", RTSTR, g_idBuf, RTSHORT, mode1, RTSHORT, mode2, RTNONE),
      L"\nError:TvxDlgModeText()");
}

// The value is sent as text: id 12 and value 1 become "12" and "1".
int TvxDlgSetTileById(int id, int value) {
  SetId(id);
  SetValue(value);
  return Invoke(acutBuildList(RTSTR, L"Tvxads_SetTile", RTSTR, g_idBuf, RTSTR, g_valueBuf, RTNONE),
                L"\nError:TvxDlgSetTile()");
}

int TvxDlgModeTileById(int id, int mode) {
  SetId(id);
  return Invoke(acutBuildList(RTSTR, L"Tvxads_ModeTile", RTSTR, g_idBuf, RTSHORT, mode, RTNONE),
                L"\nError:TvxDlgModeTile()");
}

int TvxDlgModeCmbList(int id, int mode) {
  SetId(id);
  return Invoke(acutBuildList(RTSTR, L"Tvxads_ModeCmbList", RTSTR, g_idBuf, RTSHORT, mode, RTNONE),
                L"\nError:TvxDlgModeCmbList()");
}

int TvxDlgClrCmbList(int id) {
  SetId(id);
  return Invoke(acutBuildList(RTSTR, L"Tvxads_ClrCmbList", RTSTR, g_idBuf, RTNONE),
                L"\nError:TvxDlgClrCmbList()");
}

int TvxDlgAddCmbList(int id, const TCHAR* text) {
  SetId(id);
  return Invoke(acutBuildList(RTSTR, L"Tvxads_AddCmbList", RTSTR, g_idBuf, RTSTR, Text(text), RTNONE),
                L"\nError:TvxDlgAddCmbList()");
}

int TvxDlgDelCmbListById(int id, const TCHAR* text) {
  // The id has to be in the buffer before the call below, which reads it from there.
  SetId(id);
  return TvxDlgDelCmbList(text);
}

// Id 12, position 3 and text "A" are sent as "12", "3", "A", in that order.
int TvxDlgInsCmbListById(int id, int position, const TCHAR* text) {
  SetId(id);
  SetValue(position);
  return Invoke(
      acutBuildList(RTSTR, L"Tvxads_InsCmbList", RTSTR, g_idBuf, RTSTR, g_valueBuf, RTSTR, Text(text), RTNONE),
      L"\nError:TvxDlgInsCmbList()");
}

int TvxDlgSelCmbItemById(int id, int position) {
  SetId(id);
  SetValue(position);
  return Invoke(acutBuildList(RTSTR, L"Tvxads_SelCmbItem", RTSTR, g_idBuf, RTSTR, g_valueBuf, RTNONE),
                L"\nError:TvxDlgSelCmbItem()");
}

// The index arrives as text in the buffer; converting it is left to the caller.
int TvxDlgGetCmbIndexById(int id, TCHAR* out, size_t size) {
  SetId(id);
  return Invoke(acutBuildList(RTSTR, L"Tvxads_GetCmbIndex", RTSTR, g_idBuf, RTNONE),
                L"\nError:TvxDlgGetCmbIndex()", out, size);
}

// The position is sent as text and the item's text comes back in the buffer.
int TvxDlgGetCmbItemById(int id, int position, TCHAR* out, size_t size) {
  SetId(id);
  SetValue(position);
  return Invoke(acutBuildList(RTSTR, L"Tvxads_GetCmbItem", RTSTR, g_idBuf, RTSTR, g_valueBuf, RTNONE),
                L"\nError:TvxDlgGetCmbItem()", out, size);
}

// Counts the entries of the combo whose id was written last. A failed call or an empty answer
// gives -1 without a message, while the answer "0" gives 0, so an empty list can be told from a
// failure.
int TvxDlgGetCmbListLot() {
  TCHAR count[256] = L"";
  if (!Invoke(acutBuildList(RTSTR, L"Tvxads_GetCmbListLot", RTSTR, g_idBuf, RTNONE), nullptr, count, 256) || !count[0])
    return -1;
  return static_cast<int>(std::wcstol(count, nullptr, 10));
}

int TvxDlgGetCmbListLotById(int id) {
  // Selects the combo for the count below, and for later calls that take no id.
  SetId(id);
  return TvxDlgGetCmbListLot();
}

// Uses the same function as deletion by text: number 3 and the text "3" build identical lists.
int TvxDlgDelCmbListByNumber(int id, int number) {
  SetId(id);
  SetValue(number);
  return Invoke(acutBuildList(RTSTR, L"Tvxads_DelCmbList", RTSTR, g_idBuf, RTSTR, g_valueBuf, RTNONE),
                L"\nError:TvxDlgDelCmbList()");
}

// Both switches are sent as short integers, unlike ArxCmdShowText, which sends its switch as text.
int TvxDlgShowText(int id, int show1, int show2) {
  SetId(id);
  return Invoke(
      acutBuildList(RTSTR, L"Tvxads_ShowText", RTSTR, g_idBuf, RTSHORT, show1, RTSHORT, show2, RTNONE),
      L"\nError:TvxDlgShowText()");
}

int TvxDlgShowTile(int id, int show) {
  SetId(id);
  return Invoke(acutBuildList(RTSTR, L"Tvxads_ShowTile", RTSTR, g_idBuf, RTSHORT, show, RTNONE),
                L"\nError:TvxDlgShowTile()");
}

int TvxDlgShowCombo(int id, int show) {
  SetId(id);
  return Invoke(acutBuildList(RTSTR, L"Tvxads_ShowCombo", RTSTR, g_idBuf, RTSHORT, show, RTNONE),
                L"\nError:TvxDlgShowCombo()");
}

int TvxDlgSetTileText(int id, const TCHAR* text) {
  SetId(id);
  return Invoke(acutBuildList(RTSTR, L"Tvxads_SetTileText", RTSTR, g_idBuf, RTSTR, Text(text), RTNONE),
                L"\nError:TvxDlgSetTileText()");
}

int ArxCmdStep(int id) {
  SetId(id);
  return Invoke(acutBuildList(RTSTR, L"ArxCmd_Step", RTSTR, g_idBuf, RTNONE), L"\nError:ArxCmd_Step()");
}

int ArxCmdDispDlg(int value) {
  // The value goes through the id buffer, so it also replaces the id that TvxDlgDelCmbList and
  // TvxDlgGetCmbListLot would use next.
  SetId(value);
  return Invoke(acutBuildList(RTSTR, L"ArxCmd_DispDlg", RTSTR, g_idBuf, RTNONE), L"\nError:ArxCmdDisp()");
}

int ArxCmdGetText(int id, TCHAR* out, size_t size) {
  SetId(id);
  return Invoke(acutBuildList(RTSTR, L"ArxCmd_GetText", RTSTR, g_idBuf, RTNONE), L"\nError:ArxCmdGetText()",
                out, size);
}

int ArxCmdSetTextById(int id, const TCHAR* text) {
  SetId(id);
  return Invoke(acutBuildList(RTSTR, L"ArxCmd_SetText", RTSTR, g_idBuf, RTSTR, Text(text), RTNONE),
                L"\nError:ArxCmdSetText()");
}

int ArxCmdShowText(int id, int show) {
  SetId(id);
  SetValue(show);
  return Invoke(acutBuildList(RTSTR, L"ArxCmd_ShowText", RTSTR, g_idBuf, RTSTR, g_valueBuf, RTNONE),
                L"\nError:ArxCmdShowText()");
}

// The mode is sent as text here, whereas the Tvxads mode calls send a short integer.
int ArxCmdModeText(int id, int mode) {
  SetId(id);
  SetValue(mode);
  return Invoke(acutBuildList(RTSTR, L"ArxCmd_ModeText", RTSTR, g_idBuf, RTSTR, g_valueBuf, RTNONE),
                L"\nError:ArxCmdModeText()");
}

int ArxCmdSetFocusText(int id) {
  SetId(id);
  return Invoke(acutBuildList(RTSTR, L"ArxCmd_SetFocusText", RTSTR, g_idBuf, RTNONE),
                L"\nError:ArxCmdSetFocusText()");
}

// The answer is passed on as text, without conversion to a handle.
int ArxCmdGetHWnd(int id, TCHAR* out, size_t size) {
  SetId(id);
  return Invoke(acutBuildList(RTSTR, L"ArxCmd_GetHWnd", RTSTR, g_idBuf, RTNONE), L"\nError:ArxCmdGetHWnd()",
                out, size);
}

void Tvx_PostCmdNotify(int code, int arg1, int arg2) {
  AcApDocument* doc = acDocManager->curDocument();
  // An int needs at most 11 characters, as in "-2147483648", so 32 is enough.
  TCHAR text[32];
  tvx_swprintf(text, 32, L"%d", code);
  Tvx_SetCfgDocStr(doc, L"TvxText/cmd", text);
  tvx_swprintf(text, 32, L"%d", arg1);
  Tvx_SetCfgDocStr(doc, L"TvxText/arg1", text);
  tvx_swprintf(text, 32, L"%d", arg2);
  Tvx_SetCfgDocStr(doc, L"TvxText/arg2", text);
  // Sent last, so that the code and both arguments are already stored when the newline is
  // processed.
  Tvx_SendCommandString(L"\n");
}
