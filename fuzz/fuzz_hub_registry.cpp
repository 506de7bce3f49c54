// The settings hub's load of its registry key from values another program (or a damaged profile)
// wrote there, then a save back. The bytes are a list of values: a byte choosing the settings key or
// one of three sub-keys, the value's name (a length byte and UTF-8 text), its type and its data (a
// length byte and that many bytes). Every entry loaded must read back through the map.
#include <unistd.h>

#include <cstddef>
#include <cstdint>
#include <cstring>
#include <string>
#include <vector>

#include "cfg_registry.h"
#include "fuzz_input.h"
#include "tvx_cfg.h"
#include "win/registry.h"

namespace {

std::size_t Take(const std::uint8_t* data, std::size_t size, std::size_t& at) {
  std::size_t n = at < size ? data[at++] : 0;
  if (n > size - at) n = size - at;
  return n;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string path = tvxfuzz::Folder() + "/registry.db";
  tvx_registry_open(nullptr);
  unlink(path.c_str());
  unlink((path + "-wal").c_str());
  unlink((path + "-shm").c_str());
  if (tvx_registry_open(path.c_str()) != ERROR_SUCCESS) __builtin_trap();
  static const wchar_t* const kSubKeys[] = {L"", L"\\Grp", L"\\PartsTable", L"\\TableFrame\\Type000"};
  const std::wstring base(Tvx_CfgRegistryKey().GetString());
  std::size_t at = 0;
  while (at < size) {
    std::wstring key = base + kSubKeys[data[at++] % 4];
    std::size_t n = Take(data, size, at);
    std::wstring name = tvxfuzz::Text(data + at, n);
    at += n;
    DWORD type = at < size ? data[at++] % 12 : REG_SZ;
    n = Take(data, size, at);
    // Callers hand over their own (aligned) buffers: text values are read as wide characters.
    std::vector<wchar_t> value(n / sizeof(wchar_t) + 1);
    std::memcpy(value.data(), data + at, n);
    HKEY k = nullptr;
    if (RegCreateKeyExW(HKEY_CURRENT_USER, key.c_str(), 0, nullptr, 0, KEY_ALL_ACCESS, nullptr, &k, nullptr) ==
        ERROR_SUCCESS) {
      RegSetValueExW(k, name.c_str(), 0, type, reinterpret_cast<const BYTE*>(value.data()), static_cast<DWORD>(n));
      RegCloseKey(k);
    }
    at += n;
  }
  CTvxCfg map(nullptr);
  Tvx_CfgLoad(map);
  wchar_t out[kTvxCfgBufLen];
  map.ForEach([&](const CString& stored, const CString&) { Tvx_CfgGet(map, stored, out, L""); });
  Tvx_CfgSave(map, true);
  return 0;
}
