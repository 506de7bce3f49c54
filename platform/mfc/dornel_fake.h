// A stand-in for the drawing-management product's automation server "Dornel.DrnLS2019", for the
// tests and the console host (--dornel FILE); never part of the product. Its script file:
//   LoadFile: r1 | r2 | ...     what Result answers after LoadFile, one entry per read
//   SaveFile: ...               the same after SaveFile
//   OvwFile: ...                the same after OvwFile
//   fail: clsid|factory|create|member|result   steps that fail (one or more, "|" between)
// An empty entry is the empty result (the user cancelled); without entries, or after the last one,
// Result answers "". Blank lines and lines starting with "#" are skipped.
//
// Each method opens the top-level window with the product's title and shows
//   [UI] Dornel LoadFile()   [UI] Dornel SaveFile("<path>")   [UI] Dornel OvwFile("<db>", "<path>", <id>)
// SaveFile and OvwFile then show the "Zuwaku" record as they read it:
//   [UI] Dornel Zuwaku: MDB=<v> Lot=<v> FileID=<v> Val00=<v> ...   (present values, in that order)
// EndFunc closes the window and shows "[UI] Dornel EndFunc()".
#pragma once

#include <map>
#include <set>
#include <string>
#include <vector>

#include "win/wintypes.h"

struct TvxDornelScript {
  std::map<std::wstring, std::vector<std::wstring>> results;  // by method name
  std::set<std::wstring> failures;                            // clsid factory create member result
};

// Parses a script (UTF-8). False with the reason, naming the line, for an unknown line or switch.
TVX_PLATFORM_API bool tvx_dornel_parse(const std::string& bytes, TvxDornelScript* out, std::string* why);
// Registers the fake server under its ProgID with the script.
TVX_PLATFORM_API void tvx_dornel_register(const TvxDornelScript& script);
// Reads the file and registers the server; false with the reason.
TVX_PLATFORM_API bool tvx_dornel_option(const std::string& path, std::string* why);
