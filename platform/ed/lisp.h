// The LISP bridge. Functions are defined per document (normally while a module handles
// kLoadDwgMsg) and vanish with the document. A call reaches the function registered with
// acedRegFunc for its code, or else the defining module's acrxEntryPoint with kInvkSubrMsg, during
// which acedGetFunCode and acedGetArgs describe the call and acedRet* set its result.
#pragma once

#include <string>
#include <vector>

#include "ed/resbuf.h"

// Defines `name` (case-insensitive) in the current document with the calling module's code.
// "C:" names are also commands. RTNORM, or RTERROR for a bad name / code below 0.
TVX_PLATFORM_API int acedDefun(const ACHAR* name, int funcode);
TVX_PLATFORM_API int acedDefunEx(const ACHAR* globalName, const ACHAR* localName, int funcode);
// Removes the definition from the current document; RTERROR when it is not defined by this module.
TVX_PLATFORM_API int acedUndef(const ACHAR* name, int funcode);
// Registers the handler called for `funcode` of the calling module (0 or null removes it).
TVX_PLATFORM_API int acedRegFunc(int (*fhdl)(), int funcode);
// While a function runs: its code and its argument list (owned by the platform), else -1 / null.
TVX_PLATFORM_API int acedGetFunCode();
TVX_PLATFORM_API resbuf* acedGetArgs();

// Results of the running function (RTNORM; RTERROR when no function runs).
TVX_PLATFORM_API int acedRetInt(int value);
TVX_PLATFORM_API int acedRetReal(ads_real value);
TVX_PLATFORM_API int acedRetStr(const ACHAR* s);
TVX_PLATFORM_API int acedRetPoint(const ads_point p);
TVX_PLATFORM_API int acedRetName(const ads_name n, int type);
TVX_PLATFORM_API int acedRetNil();
TVX_PLATFORM_API int acedRetT();
TVX_PLATFORM_API int acedRetVoid();
TVX_PLATFORM_API int acedRetList(const resbuf* list);
TVX_PLATFORM_API int acedRetVal(const resbuf* value);
// Records a failure message of the running function (in the transcript as "; error: ...").
TVX_PLATFORM_API int acdbFail(const ACHAR* msg);
#define acedFail acdbFail

// Calls a LISP function: the first element (RTSTR) names a function defined in the current
// document; the rest are its arguments. RTNORM with *result (caller releases; null for no value)
// when the handler returned RSRSLT; RTERROR for an unknown function or a failed handler.
TVX_PLATFORM_API int acedInvoke(const resbuf* args, resbuf** result);

// Per-document LISP symbols. PutSym copies the value (null or RTNIL sets nil); GetSym gives a
// copy that the caller releases (RTNIL node for nil). RTERROR for a bad name.
TVX_PLATFORM_API int acedPutSym(const ACHAR* sym, resbuf* value);
TVX_PLATFORM_API int acedGetSym(const ACHAR* sym, resbuf** value);

// ---- platform side (console, command processor, tests) ----
// True when `name` is defined in the current document.
TVX_PLATFORM_API bool tvx_lisp_defined(const std::wstring& name);
// Evaluates LISP text typed at the command line ("(fn 1 2.5 \"s\")", "!sym"). RTNORM with the
// result (caller releases; may be null for nil/no value); RTERROR with a message in the transcript.
TVX_PLATFORM_API int tvx_lisp_eval(const std::wstring& text, resbuf** result);
// The host's calculator "CAL" (numbers, + - * / ^, parentheses; integer operands stay integers;
// a bad expression gives no value) is reachable through acedInvoke in every document; tests can
// take it away to see the "not loaded" path.
TVX_PLATFORM_API void tvx_set_cal_available(bool on);
// The names given to (load ...) so far.
TVX_PLATFORM_API const std::vector<std::wstring>& tvx_lisp_load_log();
// The printed form of a LISP value ("nil", "T", "12", "1.5", "\"text\"", "(1.0 2.0 0.0)").
TVX_PLATFORM_API std::wstring tvx_lisp_format(const resbuf* value);
