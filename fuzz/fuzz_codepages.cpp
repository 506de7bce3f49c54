// Bytes through the code-page decoders (system code page, UTF-8, UTF-16) and back.
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "win/codepage.h"

// Nothing compares the decoded text with the input; apart from the sizes returned, a fault shows
// only as a crash or a memory error, so buffers are sized exactly by a first call that only
// measures.
extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  std::string bytes(reinterpret_cast<const char*>(data), size);
  for (UINT cp : {0u, 932u, 65001u, 1252u, 20127u}) {
    int n = MultiByteToWideChar(cp, 0, bytes.data(), static_cast<int>(bytes.size()), nullptr, 0);
    // With n at 0 the vector still has one element, but the second call is passed 0 and only
    // measures again, so the way back is skipped.
    std::vector<wchar_t> wide(n > 0 ? n : 1);
    int got = MultiByteToWideChar(cp, 0, bytes.data(), static_cast<int>(bytes.size()), wide.data(), n);
    // A buffer that is too small must be refused, not overrun.
    wchar_t tiny[2];
    MultiByteToWideChar(cp, 0, bytes.data(), static_cast<int>(bytes.size()), tiny, 2);
    if (got > 0) {
      int m = WideCharToMultiByte(cp, 0, wide.data(), got, nullptr, 0, nullptr, nullptr);
      std::vector<char> back(m > 0 ? m : 1);
      WideCharToMultiByte(cp, 0, wide.data(), got, back.data(), m, nullptr, nullptr);
      char small[3];
      WideCharToMultiByte(cp, 0, wide.data(), got, small, 3, nullptr, nullptr);
    }
  }
  std::wstring ansi = tvx_ansi_to_wide(bytes);
  tvx_wide_to_ansi(ansi);
  std::wstring utf8 = tvx_utf8_to_wide(bytes);
  tvx_wide_to_utf8(utf8);
  // Low byte first; an odd last byte is dropped, so 5 bytes give 2 units.
  std::u16string units(size / 2, u'\0');
  for (size_t i = 0; i + 1 < size; i += 2) units[i / 2] = static_cast<char16_t>(data[i] | data[i + 1] << 8);
  std::wstring fromUtf16 = tvx_utf16_to_wide(units.data(), units.size());
  tvx_wide_to_utf16(fromUtf16);
  return 0;
}
