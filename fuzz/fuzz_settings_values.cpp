// Settings values of any length (what a settings import or another program left in the registry)
// read back into callers' buffers: the key up to the first NUL byte, the value after it, both UTF-8.
// A read writes nothing past the buffer it was given and ends its text inside it.
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <cwchar>
#include <string>

#include "fuzz_input.h"
#include "tvx_cfg.h"

namespace {

constexpr wchar_t kCanary = 0x2A2A;
constexpr int kSlack = 8;

// A buffer of n characters with a guard after it.
struct Guarded {
  explicit Guarded(int n) : size(n) { std::wmemset(chars, kCanary, sizeof chars / sizeof chars[0]); }
  void Check() const {
    for (int i = size; i < size + kSlack; ++i)
      if (chars[i] != kCanary) __builtin_trap();
    if (size > 0 && !std::wmemchr(chars, L'\0', static_cast<size_t>(size))) __builtin_trap();
  }
  int size;
  wchar_t chars[kTvxCfgBufLen + kSlack];
};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::uint8_t* nul = static_cast<const std::uint8_t*>(std::memchr(data, 0, size));
  const size_t keySize = nul ? static_cast<size_t>(nul - data) : size;
  const std::wstring key = tvxfuzz::Text(data, keySize);
  const std::wstring value = nul ? tvxfuzz::Text(nul + 1, size - keySize - 1) : std::wstring(L"x");
  CTvxCfg map(nullptr);
  Tvx_CfgSetLong(map, key.c_str(), value.c_str());
  Tvx_CfgSet(map, L"TvxScSym", value.c_str());
  Tvx_CfgSetLong(map, L"TvxScSymLong", value.c_str());
  for (const wchar_t* name : {key.c_str(), L"TvxScSym", L"TvxScSymLong"}) {
    Guarded out(kTvxCfgBufLen);
    Tvx_CfgGet(map, name, out.chars, L"/");
    out.Check();
    int n = 0;
    Tvx_CfgGetInt(map, name, &n, 0);
    // The callers' own buffers, down to a single character.
    for (int s : {64, 2, 1}) {
      Guarded small(s);
      Tvx_CopyText(small.chars, s, out.chars);
      small.Check();
    }
  }
  Tvx_CfgNormalizeKey(map, key.c_str(), kTvxCfgShorten);
  Tvx_CfgNormalizeKey(map, key.c_str(), kTvxCfgExpand);
  return 0;
}
