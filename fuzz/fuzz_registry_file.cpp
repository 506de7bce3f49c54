// Any bytes as the registry's database file (a damaged, truncated or foreign file where the
// settings should be): opening it either fails with an error or gives a registry whose keys and
// values read, enumerate, write and delete without a crash; every value read fits the buffer it
// was read into.
#include <unistd.h>

#include <cstddef>
#include <cstdint>
#include <cstring>
#include <cwchar>
#include <string>
#include <vector>

#include "fuzz_input.h"
#include "win/registry.h"

namespace {

// Walks a key: its values into buffers of a few sizes, then its sub-keys, to a bounded depth and
// count (a damaged file may hold any number).
void Walk(HKEY key, int depth, int& budget) {
  for (DWORD i = 0; budget > 0; ++i, --budget) {
    wchar_t name[64];
    DWORD chars = 64, type = 0;
    BYTE small[8], big[512];
    DWORD smallSize = sizeof small, bigSize = sizeof big;
    if (RegEnumValueW(key, i, name, &chars, nullptr, &type, small, &smallSize) == ERROR_NO_MORE_ITEMS) break;
    chars = 64;
    if (RegEnumValueW(key, i, name, &chars, nullptr, &type, big, &bigSize) == ERROR_SUCCESS) {
      if (bigSize > sizeof big || chars >= 64 || name[chars] != 0) __builtin_trap();
      DWORD size = sizeof big;
      RegQueryValueExW(key, name, nullptr, &type, big, &size);
    }
  }
  if (depth >= 4) return;
  for (DWORD i = 0; budget > 0; ++i, --budget) {
    wchar_t name[256];
    DWORD chars = 256;
    LONG rc = RegEnumKeyExW(key, i, name, &chars, nullptr, nullptr, nullptr, nullptr);
    if (rc == ERROR_NO_MORE_ITEMS) break;
    if (rc != ERROR_SUCCESS) continue;
    if (chars >= 256 || name[chars] != 0) __builtin_trap();
    HKEY sub = nullptr;
    if (RegOpenKeyExW(key, name, 0, KEY_READ, &sub) == ERROR_SUCCESS) {
      Walk(sub, depth + 1, budget);
      RegCloseKey(sub);
    }
  }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string path = tvxfuzz::Folder() + "/damaged.db";
  tvx_registry_close();
  for (const char* suffix : {"", "-wal", "-shm", "-journal"}) unlink((path + suffix).c_str());
  tvxfuzz::WriteInput("damaged.db", data, size);
  if (tvx_registry_open(path.c_str()) != ERROR_SUCCESS) return 0;
  int budget = 2000;
  Walk(HKEY_CURRENT_USER, 0, budget);
  DWORD subKeys = 0, values = 0;
  RegQueryInfoKeyW(HKEY_CURRENT_USER, nullptr, nullptr, nullptr, &subKeys, nullptr, nullptr, &values, nullptr,
                   nullptr, nullptr, nullptr);
  // Writes into the damaged file fail or read back as written.
  HKEY key = nullptr;
  const std::wstring sub = L"Software\\TvxFuzz\\Key";
  if (RegCreateKeyExW(HKEY_CURRENT_USER, sub.c_str(), 0, nullptr, 0, KEY_ALL_ACCESS, nullptr, &key, nullptr) ==
      ERROR_SUCCESS) {
    const wchar_t kValue[] = L"kept";
    if (RegSetValueExW(key, L"v", 0, REG_SZ, reinterpret_cast<const BYTE*>(kValue), sizeof kValue) ==
        ERROR_SUCCESS) {
      wchar_t back[16] = L"";
      DWORD type = 0, bytes = sizeof back;
      if (RegQueryValueExW(key, L"v", nullptr, &type, reinterpret_cast<BYTE*>(back), &bytes) != ERROR_SUCCESS ||
          std::wcscmp(back, kValue) != 0)
        __builtin_trap();
    }
    RegDeleteValueW(key, L"v");
    RegCloseKey(key);
    RegDeleteKeyW(HKEY_CURRENT_USER, sub.c_str());
  }
  SaveSetting(L"TvxFuzz", L"Settings", L"RETPATH", L"C:\\x.DWG");
  GetSetting(L"TvxFuzz", L"Settings", L"RETPATH");
  tvx_registry_close();
  return 0;
}
