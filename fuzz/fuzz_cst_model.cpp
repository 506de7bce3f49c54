// The customisation module's rewrites of the GUI's registry model from values another program (or
// a damaged profile) wrote there: the bytes give the user sets' tab counts, the tabs' button counts
// and their definitions; then the one-time upgrade, the drawing-management removal and the two mode
// switches run over them, and every definition goes through the macro normalisation.
#include <unistd.h>

#include <cstddef>
#include <cstdint>
#include <string>

#include "cst_module.h"
#include "fuzz_input.h"
#include "tvx_regkey.h"
#include "win/registry.h"

namespace {

std::size_t Take(const std::uint8_t* data, std::size_t size, std::size_t& at) {
  std::size_t n = at < size ? data[at++] : 0;
  if (n > size - at) n = size - at;
  return n;
}

DWORD Count(const std::uint8_t* data, std::size_t size, std::size_t& at) {
  DWORD v = 0;
  for (int i = 0; i < 4; ++i) v = (v << 8) | (at < size ? data[at++] : 0);
  return v;
}

void SetDword(const std::wstring& key, const wchar_t* name, DWORD v) {
  HKEY k = nullptr;
  if (RegCreateKeyExW(HKEY_CURRENT_USER, key.c_str(), 0, nullptr, 0, KEY_ALL_ACCESS, nullptr, &k, nullptr) !=
      ERROR_SUCCESS)
    return;
  RegSetValueExW(k, name, 0, REG_DWORD, reinterpret_cast<const BYTE*>(&v), sizeof v);
  RegCloseKey(k);
}

void SetText(const std::wstring& key, const wchar_t* name, const std::wstring& v) {
  HKEY k = nullptr;
  if (RegCreateKeyExW(HKEY_CURRENT_USER, key.c_str(), 0, nullptr, 0, KEY_ALL_ACCESS, nullptr, &k, nullptr) !=
      ERROR_SUCCESS)
    return;
  RegSetValueExW(k, name, 0, REG_SZ, reinterpret_cast<const BYTE*>(v.c_str()),
                 static_cast<DWORD>((v.size() + 1) * sizeof(wchar_t)));
  RegCloseKey(k);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string path = tvxfuzz::Folder() + "/registry.db";
  tvx_registry_open(nullptr);
  unlink(path.c_str());
  unlink((path + "-wal").c_str());
  unlink((path + "-shm").c_str());
  if (tvx_registry_open(path.c_str()) != ERROR_SUCCESS) __builtin_trap();
  const std::wstring profile(Tvx_GetProfileRegKey().GetString());
  SetDword(profile + L"\\Settings", L"Version", 1);
  std::size_t at = 0;
  // Two user sets of up to three tabs: TabLot, then per tab BtnLot and up to four definitions.
  for (int set = 0; set < 2 && at < size; ++set) {
    wchar_t setKey[64];
    swprintf(setKey, 64, L"\\Settings\\User%02d", set);
    SetDword(profile + setKey, L"TabLot", Count(data, size, at));
    for (int tab = 0; tab < 3 && at < size; ++tab) {
      wchar_t tabKey[64];
      swprintf(tabKey, 64, L"\\Settings\\User%02d\\Tab%02d", set, tab);
      std::wstring key = profile + tabKey;
      SetDword(key, L"BtnLot", Count(data, size, at));
      std::size_t n = Take(data, size, at);
      SetText(key, L"TabText", tvxfuzz::Text(data + at, n));
      at += n;
      for (int b = 0; b < 4 && at < size; ++b) {
        n = Take(data, size, at);
        std::wstring def = tvxfuzz::Text(data + at, n);
        at += n;
        wchar_t name[16];
        swprintf(name, 16, L"Btn%02d", b);
        SetText(key, name, def);
        Tvx_NormalizeMacroCommand(def.c_str());
        CString out;
        Tvx_UpgradeDefinition(def.c_str(), b & 1, out);
      }
    }
  }
  Tvx_UpgradeQuickTabButtons();
  Tvx_RemoveDornelButtons();
  Tvx_ChangeFileMode(data[0] & 1);
  Tvx_ChangeStretchMode(size > 1 ? data[1] & 1 : 0);
  return 0;
}
