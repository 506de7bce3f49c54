// File and folder checks shared by the file, plot and conversion modules.
#include "tvx_filetests.h"

#include "mfc/shellfolder.h"
#include "tvx_sysvars.h"
#include "tvx_cmdstack.h"

namespace {

TCHAR g_szModuleLoadDir[MAX_PATH + 1] = L"";

CString NormalizedDir(const TCHAR* path) {
  return CString(tvx_normalize_windows_path(path).c_str());
}

// The platform's drive-type query on the drive (and folder) part of a path.
bool IsCdromRoot(const TCHAR* root) {
  return GetDriveTypeW(root) == DRIVE_CDROM;
}

}  // namespace

void Tvx_RecordModuleLoadDir() {
  TCHAR dir[MAX_PATH + 1] = L"";
  DWORD n = GetCurrentDirectoryW(MAX_PATH + 1, dir);
  if (n == 0 || n > MAX_PATH) return;
  wcsncpy(g_szModuleLoadDir, dir, MAX_PATH);
  g_szModuleLoadDir[MAX_PATH] = 0;
}

const TCHAR* Tvx_ModuleLoadDir() {
  return g_szModuleLoadDir;
}

CCurDirKeeper::CCurDirKeeper(int flags) : m_nFlags(flags) {
  if (flags & 1) {
    TCHAR dir[MAX_PATH + 1] = L"";
    DWORD n = GetCurrentDirectoryW(MAX_PATH + 1, dir);
    if (n > 0 && n <= MAX_PATH) m_strDir = dir;
  } else {
    m_strDir = g_szModuleLoadDir;
  }
  if (m_strDir.IsEmpty()) acutPrintf(L"\nTvxｴﾗｰ:ｶﾚﾝﾄ ﾃﾞｨﾚｸﾄﾘ の取得に失敗しました.");
}

CCurDirKeeper::~CCurDirKeeper() {
  if (m_strDir.IsEmpty()) {
    acutPrintf(L"\nTvxｴﾗｰ:ｶﾚﾝﾄ ﾃﾞｨﾚｸﾄﾘ の復元に失敗しました.");
    return;
  }
  if (m_nFlags & 8) {
    TCHAR cur[MAX_PATH + 1] = L"";
    DWORD n = GetCurrentDirectoryW(MAX_PATH + 1, cur);
    if (n > 0 && n <= MAX_PATH && NormalizedDir(cur).CompareNoCase(NormalizedDir(m_strDir)) == 0) return;
  }
  if (!SetCurrentDirectoryW(m_strDir)) acutPrintf(L"\nTvxｴﾗｰ:ﾃﾞｨﾚｸﾄﾘ の復元に失敗しました.");
}

bool Tvx_IsCdromPath(const TCHAR* path) {
  if (!path) return false;
  TCHAR drive[_MAX_DRIVE] = L"";
  _wsplitpath(path, drive, nullptr, nullptr, nullptr);
  CString root(drive);
  root += L"\\";
  return IsCdromRoot(root);
}

bool IsOnCdRomDrive(const TCHAR* path) {
  if (!path) return false;
  TCHAR drive[_MAX_DRIVE] = L"";
  TCHAR dir[_MAX_DIR] = L"";
  _wsplitpath(path, drive, dir, nullptr, nullptr);
  CString part(drive);
  part += dir;
  return IsCdromRoot(part);
}

LONG Tvx_GetFileSize(const TCHAR* path) {
  if (!path || !*path) return 0;
  WIN32_FIND_DATAW data{};
  HANDLE found = FindFirstFileW(path, &data);
  if (found == INVALID_HANDLE_VALUE) return 0;
  FindClose(found);
  if (data.nFileSizeLow == 0 && data.nFileSizeHigh != 0) return -1;
  return static_cast<LONG>(data.nFileSizeLow);
}

int CheckWriteAccess(const TCHAR* path) {
  if (!path || !*path) return 2;
  HANDLE file = CreateFileW(path, GENERIC_WRITE, 0, nullptr, OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr);
  if (file == INVALID_HANDLE_VALUE) return 2;
  CloseHandle(file);
  return 1;
}

bool IsDrawingWritable() {
  return Tvx_VarShort(L"WRITESTAT", 1) == 1;
}

CString Tvx_CommandGroupName(int moduleNumber) {
  CString name;
  name.Format(L"%sDLL_COMMANDS%d", L"TVX_", moduleNumber);
  return name;
}

void Tvx_RemoveCommandGroup(int moduleNumber) {
  if (auto* stack = Tvx_CommandStack())
    stack->removeGroup(Tvx_CommandGroupName(moduleNumber));
}

bool Tvx_RemoveCommandGroupOnce(bool& registered, const TCHAR* group) {
  if (!registered) return false;
  registered = false;
  if (auto* stack = Tvx_CommandStack())
    stack->removeGroup(group);
  return true;
}

int Tvx_BrowseCallback(HWND window, UINT message, LPARAM, LPARAM data) {
  if (message == BFFM_INITIALIZED && data) SendMessage(window, BFFM_SETSELECTIONW, TRUE, data);
  return 0;
}

CString Tvx_ChooseFolder(HWND owner, const TCHAR* title, UINT flags, const TCHAR* initial) {
  TCHAR display[MAX_PATH] = L"";
  BROWSEINFOW info = {};
  info.hwndOwner = owner;
  info.pszDisplayName = display;
  info.lpszTitle = title;
  info.ulFlags = flags;
  info.lpfn = &Tvx_BrowseCallback;
  info.lParam = reinterpret_cast<LPARAM>(initial);
  PIDLIST_ABSOLUTE item = SHBrowseForFolderW(&info);
  if (!item) return CString();
  TCHAR path[MAX_PATH] = L"";
  BOOL real = SHGetPathFromIDListW(item, path);
  CoTaskMemFree(item);
  return real ? CString(path) : CString();
}

int Tvx_TestWritablePath(const TCHAR* path, TvxExistingFile existing, HWND owner, const TCHAR* caption) {
  HANDLE file = INVALID_HANDLE_VALUE;
  int result = 2;
  if (GetFileAttributesW(path) == INVALID_FILE_ATTRIBUTES) {
    file = CreateFileW(path, GENERIC_WRITE, 0, nullptr, CREATE_NEW, FILE_ATTRIBUTE_NORMAL, nullptr);
    if (file != INVALID_HANDLE_VALUE) result = 0;
  } else if (existing == TvxExistingFile::kReplace) {
    file = CreateFileW(path, GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS, FILE_ATTRIBUTE_NORMAL, nullptr);
    if (file != INVALID_HANDLE_VALUE) result = 1;
  } else {
    file = CreateFileW(path, GENERIC_WRITE, 0, nullptr, OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr);
    if (file != INVALID_HANDLE_VALUE) result = 1;
  }
  if (result != 2) {
    CloseHandle(file);
    // A file made only for the test, or replaced by it, goes again.
    if (result == 0 || existing == TvxExistingFile::kReplace) DeleteFileW(path);
    return result;
  }
  if (caption) {
    TCHAR text[256] = L"";
    FormatMessageW(FORMAT_MESSAGE_FROM_SYSTEM | FORMAT_MESSAGE_IGNORE_INSERTS, nullptr, GetLastError(), 0, text, 255,
                   nullptr);
    ::MessageBoxW(owner, text, caption, MB_OK | MB_ICONWARNING);
  }
  return 2;
}
