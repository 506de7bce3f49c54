// Client side of the GUI's command dialog and command-line bars.
//
// Commands drive the GUI only through the LISP functions that the GUI defines in every document
// (the Tvxads_ and ArxCmd_ families): each wrapper builds the argument list, calls acedInvoke,
// releases both lists and, when the call did not answer RTNORM, prints its own failure text. With
// the GUI missing the wrappers only print and return 0.
//
// Every wrapper returns 1 when acedInvoke answered RTNORM and 0 otherwise. The wrappers that take a
// numeric id format it (and a second number) with "%d" into two module-wide buffers before the
// call, so they are not reentrant (command thread only).
#pragma once

#include "host.h"
#include "tvx_exports.h"

// Keyed wrappers: item numbers are texts ("1", "3"...).
int TvxDlgFpText(TVXDLG_TEXTFUNC textFunc);
int TvxDlgFpTile(TVXDLG_TILEFUNC tileFunc);
// Loads the command dialog of the key ("CMDTEXT", "CMDTXTSPC"...).
int TvxDlgLoad(const TCHAR* key);
int TvxDlgUnload();
int TvxDlgSetFocusText(const TCHAR* item, const TCHAR* flag);  // flag null: the item text alone
int TvxDlgSetText(const TCHAR* item, const TCHAR* text);
int TvxDlgModeText(const TCHAR* item, int mode1, int mode2);
int TvxDlgSetTile(const TCHAR* item, const TCHAR* value);  // value null: the item text alone
int TvxDlgModeTile(const TCHAR* item, int mode);
// Removes the list line equal to the text from the list whose id text is in the id buffer.
int TvxDlgDelCmbList(const TCHAR* text);
int TvxDlgSetCmbText(int item, const TCHAR* text);
int TvxDlgResetOsmode();
int TvxDlgResetDrgmode();
void ArxCmdEndJob();
int ArxCmdSetText(const TCHAR* text);  // item "1": the prompt label
int ArxCmdSetLastPt();                 // reports nothing
// Kind 0 "DEFAULT", 1 "TEXT", 2 "COORD"; any other kind prints its argument message and returns 0.
int ArxCmdLoadDlg(int kind);
int ArxCmdNotifyNULL(int value);
int TvxDlgRedrawBitmap(int value);

// Numeric-id wrappers.
int TvxDlgSetFocusTextById(int id, int value);
int TvxDlgSetTextById(int id, const TCHAR* text);
// Copies a returned text into out, cut to its size; out is unchanged without a text.
int TvxDlgGetText(int id, TCHAR* out, size_t size);
template <size_t N>
int TvxDlgGetText(int id, TCHAR (&out)[N]) {
  return TvxDlgGetText(id, out, N);
}
int TvxDlgModeTextById(int id, int mode1, int mode2);
int TvxDlgSetTileById(int id, int value);
int TvxDlgModeTileById(int id, int mode);
int TvxDlgModeCmbList(int id, int mode);
int TvxDlgClrCmbList(int id);
int TvxDlgAddCmbList(int id, const TCHAR* text);
int TvxDlgDelCmbListById(int id, const TCHAR* text);
// List positions are 1-based; the index read back is the 0-based index of the selected line as text.
int TvxDlgInsCmbListById(int id, int position, const TCHAR* text);
int TvxDlgSelCmbItemById(int id, int position);
int TvxDlgGetCmbIndexById(int id, TCHAR* out, size_t size);
template <size_t N>
int TvxDlgGetCmbIndexById(int id, TCHAR (&out)[N]) {
  return TvxDlgGetCmbIndexById(id, out, N);
}
int TvxDlgGetCmbItemById(int id, int position, TCHAR* out, size_t size);
template <size_t N>
int TvxDlgGetCmbItemById(int id, int position, TCHAR (&out)[N]) {
  return TvxDlgGetCmbItemById(id, position, out, N);
}
// The number of entries of the combo box, list box or tree whose id text is in the id buffer; -1
// (silently) when the GUI gives no number, as for an item of another kind.
int TvxDlgGetCmbListLot();
int TvxDlgGetCmbListLotById(int id);
// Removes the entry whose text is the number's decimal text.
int TvxDlgDelCmbListByNumber(int id, int number);
int TvxDlgShowText(int id, int show1, int show2);
int TvxDlgShowTile(int id, int show);
int TvxDlgShowCombo(int id, int show);
int TvxDlgSetTileText(int id, const TCHAR* text);
int ArxCmdStep(int id);
int ArxCmdGetText(int id, TCHAR* out, size_t size);
template <size_t N>
int ArxCmdGetText(int id, TCHAR (&out)[N]) {
  return ArxCmdGetText(id, out, N);
}
int ArxCmdSetTextById(int id, const TCHAR* text);
int ArxCmdShowText(int id, int show);
int ArxCmdModeText(int id, int mode);
int ArxCmdSetFocusText(int id);
// The window handle of a command-panel control as decimal text (4103: the text command line's edit).
int ArxCmdGetHWnd(int id, TCHAR* out, size_t size);
template <size_t N>
int ArxCmdGetHWnd(int id, TCHAR (&out)[N]) {
  return ArxCmdGetHWnd(id, out, N);
}

// Hands an event to the text command waiting in the current document: the three numbers go under
// "TvxText/cmd", "TvxText/arg1" and "TvxText/arg2", and a line feed typed to the host wakes it.
void Tvx_PostCmdNotify(int code, int arg1, int arg2);
// 0 hides the GUI's command panel, any other value shows it again.
int ArxCmdDispDlg(int value);
