#include "cfg_util.h"

#include <cwchar>

#include "tvx_bind.h"
#include "tvx_settings.h"

CString Tvx_GetNthLine(const TCHAR* text, int index) {
  if (!text || !*text || index < 0) return CString();
  const TCHAR* at = text;
  for (int i = 0; i < index; ++i) {
    const TCHAR* feed = wcschr(at, L'\n');
    if (!feed) return CString();
    at = feed + 1;
  }
  const TCHAR* end = wcschr(at, L'\n');
  return end ? CString(at, static_cast<int>(end - at)) : CString(at);
}

CString Tvx_SetNthLine(const TCHAR* text, int index, const TCHAR* line) {
  if (!text || !*text || !line || index < 0) return text ? CString(text) : CString();
  const TCHAR* lastFeed = wcsrchr(text, L'\n');
  if (!lastFeed) return index == 0 ? CString(line) : CString(text);
  int lines = 0;
  for (const TCHAR* c = text; *c; ++c)
    if (*c == L'\n') ++lines;
  if (lastFeed[1]) ++lines;
  const int last = lines - 1 > index ? lines - 1 : index;
  CString out;
  for (int i = 0; i <= last; ++i) {
    out += i == index ? CString(line) : Tvx_GetNthLine(text, i);
    if (i < last) out += L'\n';
  }
  return out;
}

bool Tvx_IsDecimalText(const TCHAR* text) {
  if (!text || !*text) return false;
  bool point = false;
  for (const TCHAR* c = text; *c; ++c) {
    if (*c == L'.') {
      if (point) return false;
      point = true;
    } else if (*c < L'0' || *c > L'9') {
      return false;
    }
  }
  return true;
}

void Tvx_ToUpperAscii(TCHAR* text) {
  for (TCHAR* c = text; c && *c; ++c)
    if (*c >= L'a' && *c <= L'z') *c = static_cast<TCHAR>(*c - L'a' + L'A');
}

int Tvx_GetGisyakuDimColor() {
  return Tvx_GetCfgCmnInt(L"GisyakuDimColorT", -1);
}

CString Tvx_CfgFmtKey(const TCHAR* format, int index) {
  CString key;
  key.Format(format, index);
  return key;
}

void Tvx_SetCfgFmtText(const TCHAR* format, int index, const TCHAR* text) {
  Tvx_SetCfgCmnStr(Tvx_CfgFmtKey(format, index), text);
}

void Tvx_SetCfgFmtInt(const TCHAR* format, int index, int value) {
  Tvx_SetCfgCmnInt(Tvx_CfgFmtKey(format, index), value);
}

void Tvx_DeleteCfgFmt(const TCHAR* format, int index) {
  thunk_tvx_delcfgCmn(Tvx_CfgFmtKey(format, index));
}

int Tvx_MoveCfgText(const TCHAR* oldFormat, const TCHAR* newFormat, int oldIndex, int newIndex, const TCHAR* def) {
  TCHAR value[256] = L"";
  Tvx_GetCfgCmnStr(Tvx_CfgFmtKey(oldFormat, oldIndex), value, L"*");
  Tvx_DeleteCfgFmt(oldFormat, oldIndex);
  CString moved = value;
  if (moved == L"*") {
    if (!def) return 0;
    moved = def;
  }
  Tvx_SetCfgFmtText(newFormat, newIndex, moved);
  return 1;
}

void Tvx_MoveCfgInt(const TCHAR* oldFormat, const TCHAR* newFormat, int oldIndex, int newIndex, int def) {
  int value = Tvx_GetCfgCmnInt(Tvx_CfgFmtKey(oldFormat, oldIndex), kTvxNoCfgInt);
  Tvx_DeleteCfgFmt(oldFormat, oldIndex);
  if (value == kTvxNoCfgInt) value = def;
  if (value != kTvxNoCfgInt) Tvx_SetCfgFmtInt(newFormat, newIndex, value);
}

namespace {

constexpr size_t kRegPathChars = 2600;
constexpr DWORD kRegNameChars = 260;

// path holds `length` characters of a key path and room for kRegPathChars; sub-key paths are built
// in place and the caller's length restored.
int DeleteTreeAt(HKEY root, TCHAR* path, size_t length) {
  if (RegDeleteKeyW(root, path) == ERROR_SUCCESS) return 1;
  HKEY key = nullptr;
  LONG opened = RegOpenKeyExW(root, path, 0, KEY_READ, &key);
  if (opened == ERROR_FILE_NOT_FOUND) return 1;
  if (opened != ERROR_SUCCESS) return 0;
  size_t base = length;
  if (base == 0 || path[base - 1] != L'\\') {
    if (base + 1 >= kRegPathChars) {
      RegCloseKey(key);
      return 0;
    }
    path[base++] = L'\\';
    path[base] = 0;
  }
  int ok = 1;
  for (;;) {
    TCHAR name[kRegNameChars + 1] = L"";
    DWORD size = kRegNameChars + 1;
    if (RegEnumKeyExW(key, 0, name, &size, nullptr, nullptr, nullptr, nullptr) != ERROR_SUCCESS) break;
    if (base + size >= kRegPathChars) {
      ok = 0;
      break;
    }
    wmemcpy(path + base, name, size + 1);
    if (!DeleteTreeAt(root, path, base + size)) {
      ok = 0;
      break;
    }
  }
  path[length] = 0;
  RegCloseKey(key);
  if (!ok) return 0;
  return RegDeleteKeyW(root, path) == ERROR_SUCCESS ? 1 : 0;
}

}  // namespace

int Tvx_RegDeleteTree(HKEY root, const TCHAR* path) {
  if (!path) return 0;
  const size_t length = wcslen(path);
  if (length >= kRegPathChars) return 0;
  TCHAR buffer[kRegPathChars];
  wmemcpy(buffer, path, length + 1);
  return DeleteTreeAt(root, buffer, length);
}

CString Tvx_RealToText(double value) {
  TCHAR text[81] = L"";
  if (!acdbHostApplicationServices()->workingDatabase()) acutPrintf(L"\nTvxError! - in tvx_rtos()");
  resbuf saved;
  if (acedGetVar(L"LUPREC", &saved) == RTNORM) {
    resbuf precision;
    precision.restype = RTSHORT;
    precision.resval.rint = 8;
    acedSetVar(L"LUPREC", &precision);
    if (acdbRToS(value, -1, -1, text, 81) != RTNORM) swprintf(text, 81, L"%d", static_cast<int>(value));
    acedSetVar(L"LUPREC", &saved);
  } else {
    acdbRToS(value, -1, -1, text, 81);
  }
  return text;
}
