// Bytes as a text file read through the host run time's wide text modes (ANSI with CR LF and
// Ctrl-Z, UTF-8 and UTF-16LE with or without a byte-order mark): lines and characters, never a
// crash, a hang or a line longer than the buffer.
#include <cstddef>
#include <cstdint>
#include <cwchar>
#include <string>

#include "fuzz_input.h"
#include "win/crt.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  if (size == 0) return 0;
  static const wchar_t* const kModes[] = {L"rt", L"rt,ccs=UTF-8", L"rt,ccs=UNICODE", L"rt,ccs=UTF-16LE", L"rb"};
  const wchar_t* mode = kModes[data[0] % 5];
  const std::wstring path = tvxfuzz::WriteInput("text.txt", data + 1, size - 1);
  if (FILE* f = _wfopen(path.c_str(), mode)) {
    wchar_t line[64];
    while (tvx_fgetws(line, 64, f))
      if (std::wcslen(line) > 63) __builtin_trap();
    std::fclose(f);
  }
  if (FILE* f = _wfopen(path.c_str(), mode)) {
    std::size_t n = 0;
    while (tvx_fgetwc(f) != WEOF)
      if (++n > size) __builtin_trap();  // never more characters than bytes
    std::fclose(f);
  }
  return 0;
}
