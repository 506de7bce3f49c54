// Input functions: they take answers from the event stream (see events.h). Results: RTNORM,
// RTNONE for Enter (when null input is allowed), RTKWORD for a keyword set with acedInitGet (read
// it with acedGetInput), RTCAN for Esc / Ctrl+C / the end of input, RTERROR for a failure.
// Invalid answers print the host's re-prompt and ask again.
#pragma once

#include <cstddef>
#include <string>

#include "ed/events.h"
#include "ed/resbuf.h"

// acedInitGet flags.
#define RSG_NONULL 0x0001
#define RSG_NOZERO 0x0002
#define RSG_NONEG 0x0004
#define RSG_NOLIM 0x0008
#define RSG_GETZ 0x0010
#define RSG_DASH 0x0020
#define RSG_2D 0x0040
#define RSG_OTHER 0x0080
#define RSG_DDISTFIRST 0x0100
#define RSG_TRACKUCS 0x0200
#define RSG_NOORTHOZ 0x0400
#define RSG_NOOSNAP 0x0800
#define RSG_NODDIST 0x1000

// Applies to the next input call only.
TVX_PLATFORM_API int acedInitGet(int flags, const ACHAR* keywords);
TVX_PLATFORM_API int acedGetPoint(const ads_point base, const ACHAR* prompt, ads_point result);
TVX_PLATFORM_API int acedGetCorner(const ads_point base, const ACHAR* prompt, ads_point result);
TVX_PLATFORM_API int acedGetDist(const ads_point base, const ACHAR* prompt, ads_real* result);
TVX_PLATFORM_API int acedGetAngle(const ads_point base, const ACHAR* prompt, ads_real* result);
TVX_PLATFORM_API int acedGetOrient(const ads_point base, const ACHAR* prompt, ads_real* result);
TVX_PLATFORM_API int acedGetReal(const ACHAR* prompt, ads_real* result);
TVX_PLATFORM_API int acedGetInt(const ACHAR* prompt, int* result);
// cronly 0: a space ends the text; else spaces are part of it. `len` in characters.
TVX_PLATFORM_API int acedGetString(int cronly, const ACHAR* prompt, ACHAR* result, size_t len);
template <size_t N>
inline int acedGetString(int cronly, const ACHAR* prompt, ACHAR (&result)[N]) {
  return acedGetString(cronly, prompt, result, N);
}
TVX_PLATFORM_API int acedGetKword(const ACHAR* prompt, ACHAR* result, size_t len);
template <size_t N>
inline int acedGetKword(const ACHAR* prompt, ACHAR (&result)[N]) {
  return acedGetKword(prompt, result, N);
}
// The keyword (or arbitrary text with RSG_OTHER) of the last RTKWORD.
TVX_PLATFORM_API int acedGetInput(ACHAR* result, size_t len);
template <size_t N>
inline int acedGetInput(ACHAR (&result)[N]) {
  return acedGetInput(result, N);
}
// Reads one event: type 5 cursor (when track has bit 1), 3 pick, 12 right button (point in result),
// 2 keyboard (RTSHORT character code; a typed "\n" is 10, the Enter key 13). Esc / Ctrl+C: RTCAN.
TVX_PLATFORM_API int acedGrRead(int track, int* type, resbuf* result);
// True when an Esc is pending in the stream.
TVX_PLATFORM_API bool acedUsrBrk();
// The next command shows its dialog (ATTEDIT, EATTEDIT) even when run through acedCommandS; any
// other command that starts first clears the request. Returns the previous request.
TVX_PLATFORM_API bool acedInitDialog(bool useDialog = true);

// ---- platform side ----
// One answer for a host command's prompt: RTKWORD with the typed text, RTNORM with a picked point
// (only when `pick` is given), RTNONE for Enter, RTCAN when cancelled, RTENAME / RTPICKS for an
// acedCommandS entity or selection token, or for "!name" of a symbol holding a selection set or an
// entity name (in *token; only when `token` is given). `spaces`: the rest of the line.
TVX_PLATFORM_API int tvx_input_answer(const std::wstring& prompt, bool spaces, std::wstring* text,
                                      double pick[3] = nullptr, TvxEvent* token = nullptr);
// Parses a typed point ("x,y[,z]", "@dx,dy", "@d<a", "d<a", "@").
TVX_PLATFORM_API bool tvx_parse_point(const std::wstring& text, double out[3]);
// acedInitGet's settings, for input functions kept in other files (entity picks): taking them
// clears them, as every input function does (they apply to one call).
struct TvxInitGet {
  int flags = 0;
  std::wstring keywords;  // the list as given to acedInitGet
};
TVX_PLATFORM_API TvxInitGet tvx_initget_take();
// RTKWORD when the typed text selects one of the keywords (acedGetInput then gives its global
// name) or the flags allow arbitrary input (RSG_OTHER); 0 otherwise.
TVX_PLATFORM_API int tvx_initget_keyword(const TvxInitGet& ig, const std::wstring& text);
// True when the stream ended while an input function waited (the request was cancelled); the
// command loop reports it. Reset with tvx_input_reset_ended.
TVX_PLATFORM_API bool tvx_input_ended_while_waiting();
TVX_PLATFORM_API void tvx_input_reset_ended();
