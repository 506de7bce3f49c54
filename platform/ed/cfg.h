// The host's configuration file ("AppData/..." values): a file-backed store of text values,
// acad.cfg in the sandbox folder (env TVX_SANDBOX) or the user's data folder.
#pragma once

#include <cstddef>
#include <string>

#include "ed/resbuf.h"

// RTNORM with the value; RTERROR when the name is not stored (or is not under "AppData/").
TVX_PLATFORM_API int acedGetCfg(const ACHAR* sym, ACHAR* val, size_t len);
template <size_t N>
inline int acedGetCfg(const ACHAR* sym, ACHAR (&val)[N]) {
  return acedGetCfg(sym, val, N);
}
TVX_PLATFORM_API int acedSetCfg(const ACHAR* sym, const ACHAR* val);
// The file in use (POSIX path).
TVX_PLATFORM_API std::string tvx_cfg_path();
