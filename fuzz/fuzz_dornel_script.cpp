// The drawing-management stand-in's script file (tvxcad --dornel FILE): any bytes through its
// reader. A refused script names its line; an accepted one holds only the three methods and the
// known failure switches, each entry trimmed and free of the "|" that separates them.
#include <cstdint>
#include <cstdlib>
#include <string>

#include "mfc/dornel_fake.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string bytes(reinterpret_cast<const char*>(data), size);
  TvxDornelScript script;
  std::string why;
  if (!tvx_dornel_parse(bytes, &script, &why)) {
    if (why.rfind("--dornel line ", 0) != 0) std::abort();
    return 0;
  }
  if (!why.empty()) std::abort();
  for (const auto& [method, entries] : script.results) {
    if (method != L"LoadFile" && method != L"SaveFile" && method != L"OvwFile") std::abort();
    if (entries.empty()) std::abort();
    for (const std::wstring& e : entries) {
      if (e.find(L'|') != std::wstring::npos || e.find(L'\n') != std::wstring::npos) std::abort();
      if (!e.empty() && (e.front() == L' ' || e.back() == L' ' || e.back() == L'\r')) std::abort();
    }
  }
  for (const std::wstring& f : script.failures)
    if (f != L"clsid" && f != L"factory" && f != L"create" && f != L"member" && f != L"result") std::abort();
  return 0;
}
