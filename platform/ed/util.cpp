#include <cwctype>

#include "ed/internal.h"

std::wstring tvx_upper(const std::wstring& s) {
  std::wstring out = s;
  for (wchar_t& c : out) c = static_cast<wchar_t>(std::towupper(c));
  return out;
}

bool tvx_iequal(const std::wstring& a, const std::wstring& b) {
  if (a.size() != b.size()) return false;
  for (size_t i = 0; i < a.size(); ++i)
    if (std::towupper(a[i]) != std::towupper(b[i])) return false;
  return true;
}

TvxDocState::~TvxDocState() {
  // A state made later at the same address is another drawing's.
  ++g_lispFunctionChanges;
  for (auto& [key, d] : data)
    if (d.destroy) d.destroy(d.record);
  for (auto& [name, rb] : symbols) acutRelRb(rb);
}
