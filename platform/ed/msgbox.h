// Message boxes. Each box takes its answer from the registered answer source (the event stream:
// a ">> msgbox ..." directive), else ends with its default button. Every box is recorded and
// written to the transcript as one line: [UI] message box "<caption>": <text> -> <answer>.
#pragma once

#include <string>
#include <vector>

#include "ed/resbuf.h"

#ifndef MB_OK
#define MB_OK 0x00000000u
#define MB_OKCANCEL 0x00000001u
#define MB_ABORTRETRYIGNORE 0x00000002u
#define MB_YESNOCANCEL 0x00000003u
#define MB_YESNO 0x00000004u
#define MB_RETRYCANCEL 0x00000005u
#define MB_CANCELTRYCONTINUE 0x00000006u
#define MB_ICONHAND 0x00000010u
#define MB_ICONQUESTION 0x00000020u
#define MB_ICONEXCLAMATION 0x00000030u
#define MB_ICONASTERISK 0x00000040u
#define MB_ICONWARNING MB_ICONEXCLAMATION
#define MB_ICONERROR MB_ICONHAND
#define MB_ICONSTOP MB_ICONHAND
#define MB_ICONINFORMATION MB_ICONASTERISK
#define MB_DEFBUTTON1 0x00000000u
#define MB_DEFBUTTON2 0x00000100u
#define MB_DEFBUTTON3 0x00000200u
#define MB_DEFBUTTON4 0x00000300u
#define MB_APPLMODAL 0x00000000u
#define MB_SYSTEMMODAL 0x00001000u
#define MB_TASKMODAL 0x00002000u
#define MB_HELP 0x00004000u
#define MB_SETFOREGROUND 0x00010000u
#define MB_TOPMOST 0x00040000u
#define MB_TYPEMASK 0x0000000Fu
#define MB_ICONMASK 0x000000F0u
#define MB_DEFMASK 0x00000F00u
#endif
#ifndef IDTRYAGAIN
#define IDTRYAGAIN 10
#define IDCONTINUE 11
#endif

TVX_PLATFORM_API int MessageBoxW(HWND owner, LPCWSTR text, LPCWSTR caption, UINT type);
// A function, not a macro, so that the framework's CWnd::MessageBox member keeps its name.
inline int MessageBox(HWND owner, LPCWSTR text, LPCWSTR caption, UINT type) {
  return MessageBoxW(owner, text, caption, type);
}
TVX_PLATFORM_API int AfxMessageBox(LPCWSTR text, UINT type = MB_OK, UINT helpId = 0);
// Shows "text" in a box captioned with the host's name; RTNORM.
TVX_PLATFORM_API int acedAlert(const ACHAR* text);

// ---- platform side ----
struct TvxMsgBoxRecord {
  std::wstring caption;
  std::wstring text;
  UINT type;
  int answer;     // IDOK, IDYES...
  bool scripted;  // the answer came from the source, not the default button
};
// The buttons a box of this type offers, in order (IDOK, IDCANCEL...), and its default answer.
TVX_PLATFORM_API std::vector<int> tvx_msgbox_buttons(UINT type);
TVX_PLATFORM_API int tvx_msgbox_default(UINT type);
// An answer's name ("OK", "Cancel", "Yes", "No", "Abort", "Retry", "Ignore", "Close", "Help",
// "TryAgain", "Continue"; others as their number) and back (any case, or a number; 0 when neither).
TVX_PLATFORM_API std::wstring tvx_msgbox_answer_name(int answer);
TVX_PLATFORM_API int tvx_msgbox_answer_from_name(const std::wstring& name);
// An answer source: returns true and sets *answer (one of the box's buttons) to answer the box.
using TvxMsgBoxSource = bool (*)(const TvxMsgBoxRecord& box, int* answer);
TVX_PLATFORM_API void tvx_msgbox_set_source(TvxMsgBoxSource source);
// Answers queued by tests; they are used before the source.
TVX_PLATFORM_API void tvx_msgbox_queue_answer(int answer);
TVX_PLATFORM_API const std::vector<TvxMsgBoxRecord>& tvx_msgbox_log();
TVX_PLATFORM_API void tvx_msgbox_clear_log();
// The caption of host message boxes (acedAlert).
#define TVX_HOST_CAPTION L"TVXCAD"
