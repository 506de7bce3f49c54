// Shell items of the open and save dialog.
#include "file_shellitems.h"

#include <cstring>

#include "file_propset.h"
#include "file_remarks.h"

namespace {

USHORT RecordSize(LPCITEMIDLIST record) {
  USHORT cb;
  std::memcpy(&cb, record, sizeof cb);
  return cb;
}

IMalloc* ShellMalloc() {
  IMalloc* m = nullptr;
  return SUCCEEDED(SHGetMalloc(&m)) ? m : nullptr;
}

LPITEMIDLIST Terminate(void* block, UINT at) {
  auto* p = static_cast<BYTE*>(block);
  p[at] = 0;
  p[at + 1] = 0;
  return static_cast<LPITEMIDLIST>(block);
}

void CopyCut(TCHAR* out, const CString& text, int size) {
  if (!out) return;
  wcsncpy(out, text, static_cast<std::size_t>(size - 1));
  out[size - 1] = L'\0';
}

// The item's parsing name (full path) in its folder.
CString ParsingName(IShellFolder* folder, LPCITEMIDLIST item) {
  TCHAR buf[kTvxShellNameLength];
  return Tvx_GetItemDisplayName(folder, item, SHGDN_FORPARSING, buf) ? CString(buf) : CString();
}

ULONG ItemAttributes(IShellFolder* folder, LPCITEMIDLIST item, ULONG asked) {
  ULONG a = asked;
  LPCITEMIDLIST one = item;
  if (FAILED(folder->GetAttributesOf(1, &one, &a))) return 0;
  return a;
}

}  // namespace

UINT Tvx_PidlSize(LPCITEMIDLIST list) {
  if (!list) return 0;
  UINT size = 0;
  for (LPCITEMIDLIST p = list; RecordSize(p); p = Tvx_PidlNext(p)) size += RecordSize(p);
  return size + 2;
}

bool Tvx_PidlEqual(LPCITEMIDLIST a, LPCITEMIDLIST b) {
  if (!a || !b) return false;
  UINT size = Tvx_PidlSize(a);
  return size == Tvx_PidlSize(b) && std::memcmp(a, b, size) == 0;
}

bool Tvx_PidlSameItem(IShellFolder* folder, LPCITEMIDLIST a, LPCITEMIDLIST b) {
  if (!a || !b) return false;
  IShellFolder* desktop = nullptr;
  if (!folder) {
    if (FAILED(SHGetDesktopFolder(&desktop))) return false;
    folder = desktop;
  }
  HRESULT hr = folder->CompareIDs(0, a, b);
  if (desktop) desktop->Release();
  return SUCCEEDED(hr) && HRESULT_CODE(hr) == 0;
}

int Tvx_PidlCount(LPCITEMIDLIST list) {
  int n = 0;
  if (list)
    for (LPCITEMIDLIST p = list; RecordSize(p); p = Tvx_PidlNext(p)) ++n;
  return n;
}

LPCITEMIDLIST Tvx_PidlNext(LPCITEMIDLIST record) {
  if (!record) return nullptr;
  return reinterpret_cast<LPCITEMIDLIST>(reinterpret_cast<const BYTE*>(record) + RecordSize(record));
}

LPITEMIDLIST Tvx_PidlConcat(LPCITEMIDLIST first, LPCITEMIDLIST second) {
  IMalloc* malloc = ShellMalloc();
  if (!malloc) return nullptr;
  UINT a = first ? Tvx_PidlSize(first) - 2 : 0;
  UINT b = second ? Tvx_PidlSize(second) : 2;
  void* block = malloc->Alloc(a + b);
  if (!block) return nullptr;
  if (a) std::memcpy(block, first, a);
  if (second) {
    std::memcpy(static_cast<BYTE*>(block) + a, second, b);
    return static_cast<LPITEMIDLIST>(block);
  }
  return Terminate(block, a);
}

LPITEMIDLIST Tvx_PidlCopyFirst(IMalloc* malloc, LPCITEMIDLIST list, int count) {
  if (!malloc || !list || !RecordSize(list)) return nullptr;
  UINT size = 0;
  LPCITEMIDLIST p = list;
  for (int i = 0; i < count && RecordSize(p); ++i, p = Tvx_PidlNext(p)) size += RecordSize(p);
  void* block = malloc->Alloc(size + 2);
  if (!block) return nullptr;
  std::memcpy(block, list, size);
  return Terminate(block, size);
}

LPITEMIDLIST Tvx_PidlCopyItem(IMalloc* malloc, LPCITEMIDLIST list, int n) {
  if (!list || !RecordSize(list) || n < 0) return nullptr;
  LPCITEMIDLIST p = list;
  for (int i = 1; i < n; ++i) {
    LPCITEMIDLIST next = Tvx_PidlNext(p);
    if (!RecordSize(next)) break;
    p = next;
  }
  return Tvx_PidlItemCopy(malloc, p);
}

LPITEMIDLIST Tvx_PidlItemCopy(IMalloc* malloc, LPCITEMIDLIST record) {
  if (!malloc || !record) return nullptr;
  UINT size = RecordSize(record);
  void* block = malloc->Alloc(size + 2);
  if (!block) return nullptr;
  std::memcpy(block, record, size);
  return Terminate(block, size);
}

LPITEMIDLIST Tvx_PidlClone(IMalloc* malloc, const void* block) {
  if (!malloc || !block) return nullptr;
  SIZE_T size = malloc->GetSize(const_cast<void*>(block));
  if (size == static_cast<SIZE_T>(-1)) return nullptr;
  void* copy = malloc->Alloc(size);
  if (copy) std::memcpy(copy, block, size);
  return static_cast<LPITEMIDLIST>(copy);
}

bool Tvx_GetItemDisplayName(IShellFolder* folder, LPCITEMIDLIST item, DWORD flags, TCHAR* out) {
  if (out) out[0] = L'\0';
  if (!folder || !out) return false;
  STRRET ret;
  if (FAILED(folder->GetDisplayNameOf(item, flags, &ret))) return false;
  return SUCCEEDED(StrRetToBufW(&ret, item, out, kTvxShellNameLength));
}

HRESULT Tvx_GetItemName(IMalloc* malloc, LPCITEMIDLIST item, CString& out, IShellFolder* folder, DWORD flags) {
  out.Empty();
  IShellFolder* desktop = nullptr;
  if (!folder) {
    HRESULT hr = SHGetDesktopFolder(&desktop);
    if (FAILED(hr)) return hr;
    folder = desktop;
  }
  STRRET ret;
  HRESULT hr = folder->GetDisplayNameOf(item, flags, &ret);
  if (SUCCEEDED(hr) && ret.uType == STRRET_WSTR) {
    out = ret.pOleStr;
    if (malloc) malloc->Free(ret.pOleStr);
  }
  if (desktop) desktop->Release();
  return hr;
}

void Tvx_PidlDisplayName(LPCITEMIDLIST absolute, CString& out) {
  SHFILEINFOW info{};
  out.Empty();
  if (SHGetFileInfoW(reinterpret_cast<LPCWSTR>(absolute), 0, &info, sizeof info, SHGFI_PIDL | SHGFI_DISPLAYNAME))
    out = info.szDisplayName;
}

bool Tvx_GetItemTypeName(IShellFolder* folder, LPCITEMIDLIST item, TCHAR* out) {
  if (out) out[0] = L'\0';
  CString path = ParsingName(folder, item);
  if (path.IsEmpty() || !out) return false;
  SHFILEINFOW info{};
  if (!SHGetFileInfoW(path, 0, &info, sizeof info, SHGFI_TYPENAME)) return false;
  CopyCut(out, info.szTypeName, 80);
  return true;
}

int Tvx_GetItemIconIndex(LPCITEMIDLIST parent, LPCITEMIDLIST item, UINT flags) {
  if (!ShellMalloc()) return -1;
  LPITEMIDLIST full = Tvx_PidlConcat(parent, item);
  SHFILEINFOW info{};
  info.iIcon = -1;
  SHGetFileInfoW(reinterpret_cast<LPCWSTR>(full), 0, &info, sizeof info, flags | SHGFI_PIDL | SHGFI_SYSICONINDEX);
  CoTaskMemFree(full);
  return info.iIcon;
}

bool Tvx_GetItemFindData(IShellFolder* folder, LPCITEMIDLIST item, WIN32_FIND_DATAW* out) {
  if (!folder || !item || !out) return false;
  if (SUCCEEDED(SHGetDataFromIDListW(folder, item, SHGDFIL_FINDDATA, out, sizeof *out))) {
    // Folders show no size; an archive shown as a folder keeps its own.
    if ((ItemAttributes(folder, item, SFGAO_FOLDER) & SFGAO_FOLDER) &&
        !(out->dwFileAttributes & FILE_ATTRIBUTE_ARCHIVE)) {
      out->nFileSizeHigh = 0;
      out->nFileSizeLow = 0;
    }
    return true;
  }
  const ULONG needed = SFGAO_FILESYSTEM | SFGAO_CAPABILITYMASK;
  if ((ItemAttributes(folder, item, needed) & needed) != needed) return false;
  CString path = ParsingName(folder, item);
  if (path.IsEmpty()) return false;
  HANDLE find = FindFirstFileW(path, out);
  if (find == INVALID_HANDLE_VALUE) return false;
  FindClose(find);
  return true;
}

bool Tvx_IsDrawingPath(const TCHAR* path) {
  if (!path) return false;
  const TCHAR* ext = PathFindExtensionW(path);
  CString up(ext);
  up.MakeUpper();
  for (const TCHAR* d : {L".DWG", L".DXF", L".DWT", L".DWS"})
    if (wcsncmp(up, d, 4) == 0) return true;
  return false;
}

int Tvx_GetShellItemRemarks(IShellFolder* folder, LPCITEMIDLIST item, TCHAR* title, TCHAR* comments) {
  if (title) title[0] = L'\0';
  if (comments) comments[0] = L'\0';
  if (!folder || !item) return 0;
  CString path = ParsingName(folder, item);
  if (path.IsEmpty() || path.GetLength() >= MAX_PATH || !Tvx_IsDrawingPath(path)) return 0;
  int slash = path.ReverseFind(L'\\');
  if (slash < 0) return 0;
  CString t, c;
  // The stream's name is known: it is opened directly, without enumerating the file's streams
  // (which reads the whole folder; a list of thousands of drawings would read it once per row).
  HANDLE stream = CreateFileW(path + kTvxSummaryStreamName, GENERIC_READ, FILE_SHARE_READ, nullptr, OPEN_EXISTING,
                              FILE_ATTRIBUTE_NORMAL, nullptr);
  if (stream == INVALID_HANDLE_VALUE) return 0;
  std::string bytes;
  char buf[4096];
  DWORD got = 0;
  while (ReadFile(stream, buf, sizeof buf, &got, nullptr) && got > 0) bytes.append(buf, got);
  CloseHandle(stream);
  if (Tvx_ParseSummaryProperties(bytes, t, c) <= 0) return 0;
  CopyCut(title, t, 50);
  CopyCut(comments, c, 500);
  return 1;
}

bool Tvx_MatchFileFilter(IShellFolder* folder, LPCITEMIDLIST item, const TCHAR* spec, const TCHAR* remarksPattern,
                         const TCHAR* namePattern, TCHAR* title, TCHAR* comments) {
  if (!folder || !item || !spec || !*spec) return false;
  const bool isFolder = ItemAttributes(folder, item, SFGAO_FOLDER) & SFGAO_FOLDER;
  WIN32_FIND_DATAW fd{};
  bool haveData = Tvx_GetItemFindData(folder, item, &fd);
  if (isFolder && (!haveData || (fd.nFileSizeHigh == 0 && fd.nFileSizeLow == 0))) return true;
  CString path = ParsingName(folder, item).Left(259);
  const bool drawing = Tvx_IsDrawingPath(path);
  if (wcscmp(spec, L"*.*") != 0 && !PathMatchSpecW(path, spec)) return false;
  if (namePattern && *namePattern) {
    CString name(PathFindFileNameW(path)), pattern(namePattern);
    name.MakeUpper();
    pattern.MakeUpper();
    if (acutWcMatch(name, pattern) != RTNORM) return false;
  }
  const bool anyRemarks = !remarksPattern || !*remarksPattern || wcscmp(remarksPattern, L"*") == 0;
  if (drawing) {
    if (anyRemarks) return true;
    TCHAR t[50], c[500];
    Tvx_GetShellItemRemarks(folder, item, title ? title : t, comments ? comments : c);
    return acutWcMatch(comments ? comments : c, remarksPattern) == RTNORM;
  }
  return !remarksPattern || !*remarksPattern || acutWcMatch(L"", remarksPattern) == RTNORM;
}

int Tvx_ShellSortGroup(ULONG attributes, bool ascending) {
  const ULONG caps = attributes & 0x77;
  const bool folder = attributes & SFGAO_FOLDER;
  if (caps == 0x44) return folder ? (ascending ? 40 : -10) : (ascending ? 30 : 0);
  if (caps == 0x77) return folder ? (ascending ? 10 : 20) : (ascending ? 0 : 30);
  return folder ? (ascending ? 30 : 0) : (ascending ? 20 : 10);
}

void Tvx_FormatSizeKB(CString& out, DWORD high, DWORD low) {
  ULONGLONG size = (static_cast<ULONGLONG>(high) << 32) | low;
  ULONGLONG kb = size / 1024 + (size % 1024 ? 1 : 0);
  out.Format(L"%lluKB", kb);
}

void Tvx_FormatFileTime(CString& out, const FILETIME& time) {
  FILETIME local;
  SYSTEMTIME st{};
  FileTimeToLocalFileTime(&time, &local);
  FileTimeToSystemTime(&local, &st);
  out.Format(L"%04d/%02d/%02d %02d:%02d", st.wYear, st.wMonth, st.wDay, st.wHour, st.wMinute);
}

void Tvx_FormatFreeSpace(CString& out, ULONGLONG bytes) {
  static const TCHAR* const kUnits[] = {L"バイト", L"KB", L"MB", L"GB", L"TB"};
  int unit = 0;
  ULONGLONG remainder = 0;
  while (bytes >= 1024 && unit < 4) {
    remainder = bytes % 1024;
    bytes /= 1024;
    ++unit;
  }
  CString number;
  if (bytes >= 100)
    number.Format(L"%llu", bytes);
  else
    number.Format(L"%.1f", static_cast<double>(bytes) + static_cast<double>(remainder) / 1024.0);
  out.Format(L"空きディスク容量: %s%s", static_cast<const TCHAR*>(number), kUnits[unit]);
}

int Tvx_OpenShellItem(HWND owner, LPCITEMIDLIST parent, LPCITEMIDLIST item) {
  if (!ShellMalloc()) return 0;
  LPITEMIDLIST full = Tvx_PidlConcat(parent, item);
  SHELLEXECUTEINFOW sei{};
  sei.cbSize = sizeof sei;
  sei.fMask = SEE_MASK_INVOKEIDLIST;
  sei.hwnd = owner;
  sei.lpIDList = full;
  sei.lpParameters = L"";
  sei.lpDirectory = L"";
  sei.nShow = SW_SHOWNORMAL;
  ShellExecuteExW(&sei);
  CoTaskMemFree(full);
  return 1;
}
