// The host's profile export. The console host has no profile manager of its own, so the export is
// done here as the host does it: the profile's registry tree (the host's profiles key) written as a
// registry export file ("REGEDIT4"), one section per key, strings quoted, numbers as dword:.
#include <cstdio>
#include <string>
#include <vector>

#include "startup.h"

namespace {

const TCHAR* const kHostProfiles = L"Software\\TvxCad\\R23.0\\Profiles\\";

std::wstring Quote(const std::wstring& s) {
  std::wstring out = L"\"";
  for (wchar_t c : s) {
    if (c == L'"' || c == L'\\') out += L'\\';
    out += c;
  }
  return out + L"\"";
}

void WriteKey(FILE* f, const std::wstring& path) {
  HKEY key = nullptr;
  if (RegOpenKeyExW(HKEY_CURRENT_USER, path.c_str(), 0, KEY_READ, &key) != ERROR_SUCCESS) return;
  fputws((L"\n[HKEY_CURRENT_USER\\" + path + L"]\n").c_str(), f);
  for (DWORD i = 0;; ++i) {
    TCHAR name[1024] = L"";
    DWORD cch = 1024, type = 0, size = 0;
    if (RegEnumValueW(key, i, name, &cch, nullptr, &type, nullptr, &size) != ERROR_SUCCESS) break;
    std::vector<BYTE> data(size + sizeof(TCHAR), 0);
    cch = 1024;
    if (RegEnumValueW(key, i, name, &cch, nullptr, &type, data.data(), &size) != ERROR_SUCCESS) continue;
    std::wstring line = name[0] ? Quote(name) : L"@";
    if (type == REG_SZ) {
      line += L"=" + Quote(reinterpret_cast<const TCHAR*>(data.data()));
    } else if (type == REG_DWORD && size == 4) {
      TCHAR hex[16];
      swprintf(hex, 16, L"%08lx", static_cast<unsigned long>(*reinterpret_cast<DWORD*>(data.data())));
      line += std::wstring(L"=dword:") + hex;
    } else {
      TCHAR head[16];
      swprintf(head, 16, L"=hex(%lx):", static_cast<unsigned long>(type));
      line += head;
      for (DWORD b = 0; b < size; ++b) {
        TCHAR byte[4];
        swprintf(byte, 4, b + 1 < size ? L"%02x," : L"%02x", data[b]);
        line += byte;
      }
    }
    fputws((line + L"\n").c_str(), f);
  }
  std::vector<std::wstring> subs;
  for (DWORD i = 0;; ++i) {
    TCHAR name[256] = L"";
    DWORD cch = 256;
    if (RegEnumKeyExW(key, i, name, &cch, nullptr, nullptr, nullptr, nullptr) != ERROR_SUCCESS) break;
    subs.emplace_back(name);
  }
  RegCloseKey(key);
  for (const std::wstring& sub : subs) WriteKey(f, path + L"\\" + sub);
}

}  // namespace

bool Tvx_HostProfileExport(const TCHAR* profile, const TCHAR* file) {
  std::wstring path = std::wstring(kHostProfiles) + profile;
  HKEY key = nullptr;
  if (RegOpenKeyExW(HKEY_CURRENT_USER, path.c_str(), 0, KEY_READ, &key) != ERROR_SUCCESS) return false;
  RegCloseKey(key);
  FILE* f = _wfopen(file, L"wt");
  if (!f) return false;
  fputws(L"REGEDIT4\n", f);
  WriteKey(f, path);
  fclose(f);
  return true;
}
