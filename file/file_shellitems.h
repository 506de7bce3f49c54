// Shell items for the open and save dialog's folder box, folder tree and file list: id lists,
// item names, types, icons and file data, the list's filter and sort groups, and the texts of
// its size, date and free-space columns.
#pragma once

#include "host.h"
#include "win/shell.h"

constexpr int kTvxShellNameLength = 264;  // buffers that receive names from the shell

// --- Id lists. New lists come from the shell allocator (or the one passed) and are the caller's.
bool Tvx_PidlEqual(LPCITEMIDLIST a, LPCITEMIDLIST b);
// Both given and the folder's comparison (column 0) reports equality; null folder: the desktop.
bool Tvx_PidlSameItem(IShellFolder* folder, LPCITEMIDLIST a, LPCITEMIDLIST b);
int Tvx_PidlCount(LPCITEMIDLIST list);
LPCITEMIDLIST Tvx_PidlNext(LPCITEMIDLIST record);
// The first list without its terminator, then the second (none counts as empty).
LPITEMIDLIST Tvx_PidlConcat(LPCITEMIDLIST first, LPCITEMIDLIST second);
LPITEMIDLIST Tvx_PidlCopyFirst(IMalloc* malloc, LPCITEMIDLIST list, int count);
// n = 0 the first record, n >= 1 the n-th or the last when the list is shorter.
LPITEMIDLIST Tvx_PidlCopyItem(IMalloc* malloc, LPCITEMIDLIST list, int n);
LPITEMIDLIST Tvx_PidlItemCopy(IMalloc* malloc, LPCITEMIDLIST record);
LPITEMIDLIST Tvx_PidlClone(IMalloc* malloc, const void* block);
// The size of a list's records and its terminator.
UINT Tvx_PidlSize(LPCITEMIDLIST list);

// --- Names, types, icons, file data.
bool Tvx_GetItemDisplayName(IShellFolder* folder, LPCITEMIDLIST item, DWORD flags, TCHAR* out);
HRESULT Tvx_GetItemName(IMalloc* malloc, LPCITEMIDLIST item, CString& out, IShellFolder* folder, DWORD flags);
void Tvx_PidlDisplayName(LPCITEMIDLIST absolute, CString& out);
// `out` holds 80 characters.
bool Tvx_GetItemTypeName(IShellFolder* folder, LPCITEMIDLIST item, TCHAR* out);
int Tvx_GetItemIconIndex(LPCITEMIDLIST parent, LPCITEMIDLIST item, UINT flags);
bool Tvx_GetItemFindData(IShellFolder* folder, LPCITEMIDLIST item, WIN32_FIND_DATAW* out);
// Title (50 characters) and comments (500) of a drawing's summary stream; 1 when it was read.
int Tvx_GetShellItemRemarks(IShellFolder* folder, LPCITEMIDLIST item, TCHAR* title, TCHAR* comments);

// --- The file list.
// Whether the list shows the item; with a remarks search the drawing's title and comments are
// read into `title` (50) and `comments` (500).
bool Tvx_MatchFileFilter(IShellFolder* folder, LPCITEMIDLIST item, const TCHAR* spec, const TCHAR* remarksPattern,
                         const TCHAR* namePattern, TCHAR* title, TCHAR* comments);
int Tvx_ShellSortGroup(ULONG attributes, bool ascending);
void Tvx_FormatSizeKB(CString& out, DWORD high, DWORD low);
void Tvx_FormatFileTime(CString& out, const FILETIME& time);
void Tvx_FormatFreeSpace(CString& out, ULONGLONG bytes);
// Whether the extension, in capitals, begins with ".DWG", ".DXF", ".DWT" or ".DWS".
bool Tvx_IsDrawingPath(const TCHAR* path);

// The item's default action through the shell; 1 after the attempt.
int Tvx_OpenShellItem(HWND owner, LPCITEMIDLIST parent, LPCITEMIDLIST item);
