// System variables, environment values and the support-path search.
// Variables are typed (RTSHORT, RTREAL, RTSTR, RTPOINT, RT3DPOINT, RTLONG); drawing variables live in
// each document, application variables once. Every successful write fires sysVarChanged, also when
// the value is unchanged.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

#include "ed/resbuf.h"

// Fills *result with the variable's value (strings: a new string that the caller frees with
// acutRelRb-style release, i.e. free(result->resval.rstring) through acutDelString). RTERROR for
// an unknown name.
TVX_PLATFORM_API int acedGetVar(const ACHAR* name, resbuf* result);
// Writes a value (converted between RTSHORT, RTLONG and RTREAL as the host does; points 2D/3D).
// RTERROR for an unknown name, a read-only variable or a value of the wrong type / out of range.
TVX_PLATFORM_API int acedSetVar(const ACHAR* name, const resbuf* value);

// Environment values (the user's settings of the host, kept in the registry).
TVX_PLATFORM_API int acedGetEnv(const ACHAR* name, ACHAR* buf, size_t len);
template <size_t N>
inline int acedGetEnv(const ACHAR* name, ACHAR (&buf)[N]) {
  return acedGetEnv(name, buf, N);
}
TVX_PLATFORM_API int acedSetEnv(const ACHAR* name, const ACHAR* value);

// Searches the support path (see platform/ed/README.md); the full Windows-form path of the file.
TVX_PLATFORM_API int acedFindFile(const ACHAR* name, ACHAR* result, size_t len);
template <size_t N>
inline int acedFindFile(const ACHAR* name, ACHAR (&result)[N]) {
  return acedFindFile(name, result, N);
}

// ---- platform side ----
enum class TvxVarScope { kDocument, kApplication };
struct TvxSysVarInfo {
  std::wstring name;
  int type;  // RTSHORT, RTREAL, RTSTR, RTPOINT, RT3DPOINT, RTLONG
  bool readOnly;
  TvxVarScope scope;
};
TVX_PLATFORM_API bool tvx_sysvar_info(const std::wstring& name, TvxSysVarInfo* info);
TVX_PLATFORM_API std::vector<std::wstring> tvx_sysvar_names();
// Writes a variable bypassing the read-only check (the platform's own commands and tests: CMDNAMES,
// DWGNAME, LASTPROMPT...). Fires sysVarChanged when `notify`.
TVX_PLATFORM_API int tvx_sysvar_set_internal(std::wstring_view name, const resbuf* value,
                                             bool notify = true);
// Convenience readers for the platform (defaults when unknown).
TVX_PLATFORM_API int tvx_sysvar_int(const std::wstring& name, int fallback = 0);
TVX_PLATFORM_API double tvx_sysvar_real(const std::wstring& name, double fallback = 0.0);
TVX_PLATFORM_API std::wstring tvx_sysvar_string(const std::wstring& name);
// The colour number of a colour variable's text (CECOLOR, HPCOLOR): "BYLAYER" 256, "BYBLOCK" 0,
// "red".."white" 1-7 (any case), a number 0-256; -1 for anything else.
TVX_PLATFORM_API int tvx_color_index_of_text(const std::wstring& text);
// The host program folder (the folder holding "ACAD.EXE"), searched by acedFindFile after the
// "ACAD" support folders; empty (the default) leaves it out. POSIX or Windows form.
TVX_PLATFORM_API void tvx_set_host_program_dir(const std::wstring& dir);
// The host program folder as set, in Windows form without the closing backslash; empty when none.
TVX_PLATFORM_API std::wstring tvx_host_program_dir();
