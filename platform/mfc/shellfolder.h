// The shell's folder chooser, answered from the event stream. `folder PATH` chooses PATH, a bare
// `folder` confirms the selection the chooser opened with (BFFM_SETSELECTIONW from the callback
// at BFFM_INITIALIZED); anything else cancels. The callback hears BFFM_INITIALIZED, then
// BFFM_SELCHANGED for the chosen item; a choice that is no existing folder has no file-system
// path, and with BIF_RETURNONLYFSDIRS (or OK disabled by BFFM_ENABLEOK 0) it cannot be confirmed:
// the chooser ends as cancelled. One transcript line: "[UI] <title>: <path>" or ": Cancel".
#pragma once

#include "mfc/afxwin.h"

struct ITEMIDLIST;  // a chosen folder; free it with CoTaskMemFree
using LPITEMIDLIST = ITEMIDLIST*;
using LPCITEMIDLIST = const ITEMIDLIST*;
using PIDLIST_ABSOLUTE = ITEMIDLIST*;
using PCIDLIST_ABSOLUTE = const ITEMIDLIST*;

using BFFCALLBACK = int (*)(HWND hwnd, UINT msg, LPARAM lParam, LPARAM lpData);

struct BROWSEINFOW {
  HWND hwndOwner;
  PCIDLIST_ABSOLUTE pidlRoot;
  LPWSTR pszDisplayName;  // MAX_PATH characters: the chosen folder's name
  LPCWSTR lpszTitle;
  UINT ulFlags;
  BFFCALLBACK lpfn;
  LPARAM lParam;
  int iImage;
};
using BROWSEINFO = BROWSEINFOW;

#define BIF_RETURNONLYFSDIRS 0x00000001
#define BIF_NEWDIALOGSTYLE 0x00000040
#define BFFM_INITIALIZED 1
#define BFFM_SELCHANGED 2
#define BFFM_ENABLEOK (WM_USER + 101)
#define BFFM_SETSELECTIONW (WM_USER + 103)
#define BFFM_SETSELECTION BFFM_SETSELECTIONW

TVX_PLATFORM_API PIDLIST_ABSOLUTE SHBrowseForFolderW(BROWSEINFOW* info);
// The folder's path; FALSE (and "") for an item that is no file-system folder.
TVX_PLATFORM_API BOOL SHGetPathFromIDListW(PCIDLIST_ABSOLUTE pidl, LPWSTR path);
TVX_PLATFORM_API void CoTaskMemFree(void* p);
#define SHBrowseForFolder SHBrowseForFolderW
#define SHGetPathFromIDList SHGetPathFromIDListW
