#include "tvx_runfiles.h"

#include "win/worktemp.h"

CString Tvx_RunFolder(const CString& temp) {
  CString base = temp;
  if (base.IsEmpty()) {
    TCHAR path[MAX_PATH + 1] = L"";
    const DWORD n = GetTempPathW(MAX_PATH + 1, path);
    if (n > 0 && n <= MAX_PATH) base = path;
  }
  if (base.IsEmpty()) return CString();
  CString trimmed = base;
  trimmed.TrimRight(L"\\/");
  CString folder = tvx_private_work_folder(static_cast<LPCTSTR>(base)).c_str();
  // Without a folder of its own the run writes no file of a fixed name at all.
  if (folder.IsEmpty() || folder.CompareNoCase(trimmed) == 0) return CString();
  if (folder.Right(1) != L"\\") folder += L"\\";
  return folder;
}

CString Tvx_RunFilePath(const CString& temp, const TCHAR* name) {
  const CString folder = Tvx_RunFolder(temp);
  return folder.IsEmpty() ? CString() : folder + name;
}

CString Tvx_ScriptNameFault(const CString& path) {
  if (path.IsEmpty()) return L"ﾌｧｲﾙ名がありません";
  for (int i = 0; i < path.GetLength(); ++i) {
    const TCHAR c = path[i];
    if (c == L'\n' || c == L'\r' || c == 0x85 || c == 0x2028 || c == 0x2029) return L"ﾌｧｲﾙ名に改行が含まれています";
    if (c < 0x20 || c == 0x7F) return L"ﾌｧｲﾙ名に制御文字が含まれています";
    if (c == L'"') return L"ﾌｧｲﾙ名に\"が含まれています";
  }
  return CString();
}

bool Tvx_QuotedScriptLine(const CString& path, CString* line) {
  if (!Tvx_ScriptNameFault(path).IsEmpty()) return false;
  if (line) *line = L"\"" + path + L"\"";
  return true;
}

CString Tvx_ScriptNameShown(const CString& path) {
  CString shown = path;
  for (int i = 0; i < shown.GetLength(); ++i) {
    const TCHAR c = shown[i];
    if (c < 0x20 || c == 0x7F || c == 0x85 || c == 0x2028 || c == 0x2029) shown.SetAt(i, L'?');
  }
  return shown;
}
