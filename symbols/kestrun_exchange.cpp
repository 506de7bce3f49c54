/*
 * Trades values with the outside programs through one registry key and builds the paths both sides
 * use. The order is fixed: write the request, run the program and wait for it, then read its
 * answers. The request names its slide through the same function that gives callers their
 * temporary base name, so both mean the same file.
 */
#include "kestrun_exchange.h"

#include <algorithm>
#include <vector>

#include "tvx_numeric.h"
#include "tvx_regkey.h"
#include "tvx_runfiles.h"
#include "tvx_runwait.h"

const TCHAR kTvxKestrunKey[] = L"Software\\VB and VBA Program Settings\\Tolvex2019\\TVXKESTRUNSEL\\Settings";

namespace {

CString ModuleFolder() {
  TCHAR found[MAX_PATH + 1] = L"";
  if (acedFindFile(L"TVXFUNC6.arx", found, MAX_PATH + 1) != RTNORM) return CString();
  CString path = found;
  const int slash = path.ReverseFind(L'\\');
  return slash < 0 ? CString() : path.Left(slash);
}

}  // namespace

CString Tvx_KestrunTempBase() {
  TCHAR temp[256] = L"";
  // With too small a buffer GetTempPathW returns the size it needs, so a large result is a failure
  // just as 0 is.
  const DWORD n = GetTempPathW(255, temp);
  if (n == 0 || n >= 255) return CString();
  // The selector learns the slide's path from the request, so it can live in the run's folder.
  const CString folder = Tvx_RunFolder(temp);
  return folder.IsEmpty() ? CString() : folder + L"kestrunsel";
}

void Tvx_WriteKestrunRequest(int partsFlag, int nextFlag, int saveFlag) {
  {
    CTvxRegKey key;
    if (key.Open(kTvxKestrunKey, 1)) {
      TCHAR old[256] = L"";
      // The old kind has to be read before it is overwritten. With "0" stored, partsFlag 1 and
      // nextFlag 1 write NextFlg "0"; the same call repeated writes "1".
      key.GetString(L"PartsFlg", old);
      old[80] = L'\0';
      CString text;
      text.Format(L"%d", partsFlag);
      key.SetString(L"PartsFlg", text);
      key.SetString(L"NextFlg", nextFlag == 1 && _wtoi(old) == partsFlag ? L"1" : L"0");
      text.Format(L"%d", saveFlag);
      key.SetString(L"SaveFlg", text);
      key.SetString(L"BlockHome", ModuleFolder());
      if (saveFlag == 1) {
        const CString base = Tvx_KestrunTempBase();
        key.SetString(L"SaveImg", base.IsEmpty() ? CString() : base + L".sld");
      }
    }
  }
  Tvx_WaitPumping(100);
}

CString Tvx_KestrunProgramPath(const TCHAR* program) {
  return ModuleFolder() + L"\\" + program;
}

int Tvx_RunAndWait(const TCHAR* program) {
  const int foreground = Tvx_StartAndWait(program);
  // Callers test the result as true or false, so a negative one must become 0 or it would pass for
  // success.
  return foreground < 0 ? 0 : foreground;
}

bool Tvx_ReadKestrunValue(const TCHAR* name, CString& value, int chars) {
  HKEY key = nullptr;
  if (RegOpenKeyExW(HKEY_CURRENT_USER, kTvxKestrunKey, 0, KEY_READ, &key) != ERROR_SUCCESS) return false;
  // A value that does not fit is no answer: cut short it would name another file.
  std::vector<wchar_t> text(static_cast<size_t>(chars) + 1, L'\0');
  // The size offered is one character less than the buffer, and a longer value makes the query
  // fail.
  DWORD type = 0, size = static_cast<DWORD>(chars * sizeof(wchar_t));
  const LONG rc = RegQueryValueExW(key, name, nullptr, &type, reinterpret_cast<BYTE*>(text.data()), &size);
  RegCloseKey(key);
  if (rc != ERROR_SUCCESS || type != REG_SZ) return false;
  // Registry text need not end in a zero, so one is set here. "abc" stored without its end is 6
  // bytes, which puts the zero at index 3.
  text[std::min<size_t>(size / sizeof(wchar_t), static_cast<size_t>(chars - 1))] = L'\0';
  value = text.data();
  return true;
}
