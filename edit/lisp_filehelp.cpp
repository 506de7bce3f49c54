#include "lisp_filehelp.h"

#include <cwchar>

void Tvx_LispMissingArgument(const TCHAR* tag) {
  acutPrintf(L"TVXｴﾗｰ %s : 引き数が足りません.", tag);
}

void Tvx_LispWrongArgument(const TCHAR* tag) {
  acutPrintf(L"TVXｴﾗｰ %s : 引き数が間違っています.", tag);
}

bool Tvx_LispStringArgs(const resbuf* args, const TCHAR* tag, int count, const TCHAR** out) {
  for (int i = 0; i < count; ++i, args = args->rbnext) {
    if (args == nullptr) {
      Tvx_LispMissingArgument(tag);
      return false;
    }
    if (args->restype != RTSTR || args->resval.rstring == nullptr) {
      Tvx_LispWrongArgument(tag);
      return false;
    }
    out[i] = args->resval.rstring;
  }
  return true;
}

namespace {

bool IsSeparator(wchar_t c) {
  return c == L'\\' || c == L'/';
}

// The entry of the path when it exists (its attributes), else false with the search's last error.
bool FindEntry(const std::wstring& path, DWORD* attributes) {
  WIN32_FIND_DATAW data;
  HANDLE h = FindFirstFileW(path.c_str(), &data);
  if (h == INVALID_HANDLE_VALUE) return false;
  FindClose(h);
  *attributes = data.dwFileAttributes;
  return true;
}

int FailWith(DWORD error) {
  SetLastError(error);
  return -1;
}

bool TooLong(const TCHAR* path) {
  return path == nullptr || wcslen(path) > kTvxMaxPath;
}

}  // namespace

int Tvx_ResolveFolder(const TCHAR* path, bool missingAllowed, std::wstring* folder) {
  if (TooLong(path)) return FailWith(ERROR_PATH_NOT_FOUND);
  wchar_t full[kTvxMaxPath + 1];
  const DWORD n = GetFullPathNameW(path, kTvxMaxPath + 1, full, nullptr);
  if (n == 0 || n > kTvxMaxPath) return FailWith(ERROR_PATH_NOT_FOUND);
  std::wstring fullPath(full);
  DWORD attributes = 0;
  if (!FindEntry(fullPath, &attributes)) {
    const DWORD error = GetLastError();
    if (error == ERROR_NOT_READY) return -1;
    if (error == ERROR_PATH_NOT_FOUND) {
      // A drive that does not answer at its root is one without its medium.
      wchar_t root[8];
      tvx_swprintf(root, 8, L"%c:\\*.*", fullPath[0]);
      DWORD rootAttributes = 0;
      const bool rootFound = FindEntry(root, &rootAttributes);
      return FailWith(!rootFound && GetLastError() == ERROR_PATH_NOT_FOUND ? ERROR_NOT_READY : ERROR_PATH_NOT_FOUND);
    }
    if (!missingAllowed) return FailWith(error);
  } else if (attributes & FILE_ATTRIBUTE_DIRECTORY) {
    if (!IsSeparator(fullPath.back())) fullPath += L'\\';
    *folder = fullPath;
    return 0;
  }
  size_t cut = std::wstring::npos;
  for (size_t i = fullPath.size(); i-- > 0;) {
    if (IsSeparator(fullPath[i])) {
      cut = i;
      break;
    }
  }
  if (cut == std::wstring::npos) return FailWith(ERROR_PATH_NOT_FOUND);
  if (cut == 2 && fullPath[1] == L':') {
    *folder = fullPath.substr(0, 3);
    return 1;
  }
  const std::wstring parent = fullPath.substr(0, cut);
  if (!FindEntry(parent, &attributes)) return -1;
  if (!(attributes & FILE_ATTRIBUTE_DIRECTORY)) return FailWith(ERROR_PATH_NOT_FOUND);
  *folder = parent + L"\\";
  return 1;
}

std::wstring Tvx_ProbeFileName(const std::wstring& folder, int counter) {
  wchar_t name[kTvxMaxPath + 32];
  tvx_swprintf(name, kTvxMaxPath + 32, L"%sTX_%05d.T\uFF65P", folder.c_str(), counter);
  return name;
}

bool Tvx_ProbeWritable(const std::wstring& folder) {
  std::wstring probe;
  for (int counter = 0;; ++counter) {
    probe = Tvx_ProbeFileName(folder, counter);
    if (GetFileAttributesW(probe.c_str()) == INVALID_FILE_ATTRIBUTES) break;
  }
  HANDLE h = CreateFileW(probe.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_NEW, FILE_ATTRIBUTE_NORMAL, nullptr);
  if (h == INVALID_HANDLE_VALUE) {
    SetLastError(ERROR_WRITE_PROTECT);
    return false;
  }
  CloseHandle(h);
  const BOOL deleted = DeleteFileW(probe.c_str());
  SetLastError(0);
  return deleted != FALSE;
}

FILE* Tvx_OpenFileChecked(const TCHAR* path, const TCHAR* mode) {
  if (TooLong(path) || mode == nullptr) return nullptr;
  if (mode[0] == L'w' || mode[0] == L'W') {
    std::wstring folder;
    if (Tvx_ResolveFolder(path, true, &folder) < 0 || !Tvx_ProbeWritable(folder)) return nullptr;
  }
  return _wfopen(path, mode);
}

int Tvx_DeleteFileChecked(const TCHAR* path) {
  std::wstring folder;
  if (Tvx_ResolveFolder(path, false, &folder) < 0 || !Tvx_ProbeWritable(folder)) return 1;
  return DeleteFileW(path) ? 0 : 1;
}

int Tvx_RenameFileChecked(const TCHAR* oldPath, const TCHAR* newPath) {
  std::wstring folder;
  if (Tvx_ResolveFolder(oldPath, false, &folder) < 0 || !Tvx_ProbeWritable(folder)) return 1;
  if (TooLong(newPath)) return 1;
  if (GetFileAttributesW(newPath) != INVALID_FILE_ATTRIBUTES) {
    SetLastError(ERROR_ACCESS_DENIED);
    return 1;
  }
  return MoveFileW(oldPath, newPath) ? 0 : 1;
}

int Tvx_GetFileDosTime(const TCHAR* path, WORD* date, WORD* time) {
  HANDLE h = CreateFileW(path, GENERIC_READ, FILE_SHARE_READ, nullptr, OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr);
  if (h == INVALID_HANDLE_VALUE) return -1;
  FILETIME written, local;
  const bool ok = GetFileTime(h, nullptr, nullptr, &written) && FileTimeToLocalFileTime(&written, &local) &&
                  FileTimeToDosDateTime(&local, date, time);
  const DWORD error = GetLastError();
  CloseHandle(h);
  SetLastError(error);
  return ok ? 0 : -1;
}

int Tvx_SetFileDosTime(const TCHAR* path, WORD date, WORD time) {
  FILETIME local, written;
  if (!DosDateTimeToFileTime(date, time, &local) || !LocalFileTimeToFileTime(&local, &written)) return -1;
  HANDLE h = CreateFileW(path, GENERIC_WRITE, 0, nullptr, OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr);
  if (h == INVALID_HANDLE_VALUE) return -1;
  const bool ok = SetFileTime(h, nullptr, nullptr, &written) != FALSE;
  const DWORD error = GetLastError();
  CloseHandle(h);
  SetLastError(error);
  return ok ? 0 : -1;
}

bool Tvx_ReadWorkLine(FILE* f, std::wstring* line) {
  wchar_t buf[80];
  if (fgetws(buf, 80, f) == nullptr) return false;
  *line = buf;
  return true;
}
