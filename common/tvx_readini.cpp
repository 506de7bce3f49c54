#include "tvx_readini.h"

#include <vector>

int Tvx_ReadIniString(const TCHAR* path, const TCHAR* section, const TCHAR* key, TCHAR* out, DWORD size) {
  if (!path || !out || size == 0) return 0;
  if (GetFileAttributesW(path) == INVALID_FILE_ATTRIBUTES) return 0;
  std::vector<TCHAR> raw(size, L'\0');
  GetPrivateProfileStringW(section, key, L"", raw.data(), size, path);
  // The expansion may grow the text beyond the caller's buffer: expand fully, then cut.
  DWORD needed = ExpandEnvironmentStringsW(raw.data(), nullptr, 0);
  std::vector<TCHAR> expanded(needed > 0 ? needed : 1, L'\0');
  if (needed > 0) ExpandEnvironmentStringsW(raw.data(), expanded.data(), needed);
  wcsncpy(out, expanded.data(), size - 1);
  out[size - 1] = L'\0';
  return 1;
}
