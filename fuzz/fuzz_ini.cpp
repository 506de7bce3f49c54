// Bytes as an INI file through the profile-string readers and a write back.
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "fuzz_input.h"
#include "win/ini.h"

// Lists the section names the input yields, queries each one by section, key and integer, and
// writes only at the end, so the reads see the bytes as given.
extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  std::wstring file = tvxfuzz::WriteInput("fuzz.ini", data, size);
  std::vector<wchar_t> buf(4096);
  DWORD n = GetPrivateProfileSectionNamesW(buf.data(), static_cast<DWORD>(buf.size()), file.c_str());
  // Every section found, and every key of the first one.
  std::vector<std::wstring> sections;
  // Names lie end to end, each closed by a NUL: for "a" and "bc" the offset goes 0, 2, 5 and stops
  // at n = 5.
  for (DWORD at = 0; at < n && buf[at];) {
    std::wstring name(&buf[at]);
    // Kept as a copy because the reads below overwrite buf.
    sections.push_back(name);
    at += static_cast<DWORD>(name.size()) + 1;
  }
  // Only eight characters, so longer results take the readers' truncation path.
  std::vector<wchar_t> small(8);
  for (const std::wstring& s : sections) {
    GetPrivateProfileSectionW(s.c_str(), buf.data(), static_cast<DWORD>(buf.size()), file.c_str());
    GetPrivateProfileSectionW(s.c_str(), small.data(), static_cast<DWORD>(small.size()), file.c_str());
    // A null key asks for the section's key names, not a value.
    GetPrivateProfileStringW(s.c_str(), nullptr, L"", buf.data(), static_cast<DWORD>(buf.size()), file.c_str());
    GetPrivateProfileIntW(s.c_str(), L"a", 7, file.c_str());
  }
  GetPrivateProfileStringW(L"a", L"b", L"d", small.data(), static_cast<DWORD>(small.size()), file.c_str());
  if (!sections.empty()) WritePrivateProfileStringW(sections[0].c_str(), L"key", L"value", file.c_str());
  // A null value deletes the key instead of writing one.
  WritePrivateProfileStringW(L"new", L"key", nullptr, file.c_str());
  return 0;
}
