// Test double of the file module (TvxFile.arx): answers that show the path and mode came through.
#include <cwchar>

#include "host.h"

namespace {
int g_lastMode = -100;
}

// 2018 for a path ending ".dwg", 0 for one containing "old", -1 otherwise.
TVX_EXPORT int dll_tvx_GetAcadFileVer(const TCHAR* path) {
  if (!path) return -1;
  if (wcsstr(path, L"old")) return 0;
  size_t n = wcslen(path);
  return n >= 4 && wcscmp(path + n - 4, L".dwg") == 0 ? 2018 : -1;
}

TVX_EXPORT int dll_tvx_IsExecutableFile(const TCHAR* path, int reportMode) {
  g_lastMode = reportMode;
  return dll_tvx_GetAcadFileVer(path) > 0 ? 1 : 0;
}

// Test switch: the report mode of the last call.
TVX_EXPORT int fake_file_last_mode() {
  return g_lastMode;
}

TVX_EXPORT AcRx::AppRetCode acrxEntryPoint(AcRx::AppMsgCode msg, void* app) {
  return AcRx::kRetOK;
}
