// The shell namespace, backed by the file system. An id list is a run of records, each a 2-byte
// total length followed by one name in UTF-16 (no terminator), ended by a record of length 0.
// The desktop (the empty list) holds "コンピューター" (record "::Computer"), whose children are the
// drives of the drive table (records "C:\"), the items of the desktop folder (a folder of the
// sandbox, tvx_shell_set_desktop_folder) and "コントロール パネル" ("::ControlPanel"), which has no
// file-system path. Below a drive or the desktop folder a record is a file or folder name.
// Memory of id lists and returned strings comes from the shell allocator (SHGetMalloc), which
// CoTaskMemAlloc/CoTaskMemFree share. Not in the umbrella header.
#pragma once

#include <string>

#include "win/com.h"
#include "win/oleauto.h"
#include "win/wintypes.h"

#ifndef MAKE_HRESULT
#define MAKE_HRESULT(sev, fac, code) \
  static_cast<HRESULT>((static_cast<DWORD>(sev) << 31) | (static_cast<DWORD>(fac) << 16) | static_cast<DWORD>(code))
#endif
#ifndef HRESULT_CODE
#define HRESULT_CODE(hr) (static_cast<DWORD>(hr) & 0xFFFF)
#endif
#ifndef HRESULT_FROM_WIN32
#define HRESULT_FROM_WIN32(x) \
  (static_cast<HRESULT>(x) <= 0 ? static_cast<HRESULT>(x) \
                                : static_cast<HRESULT>((static_cast<DWORD>(x) & 0x0000FFFF) | 0x80070000u))
#endif

#pragma pack(push, 1)
struct SHITEMID {
  USHORT cb;  // the record's size, these 2 bytes included
  BYTE abID[1];
};
#pragma pack(pop)
struct ITEMIDLIST {
  SHITEMID mkid;
};
using LPITEMIDLIST = ITEMIDLIST*;
using LPCITEMIDLIST = const ITEMIDLIST*;
using PIDLIST_ABSOLUTE = ITEMIDLIST*;
using PCIDLIST_ABSOLUTE = const ITEMIDLIST*;
using PITEMID_CHILD = ITEMIDLIST*;
using PCUITEMID_CHILD = const ITEMIDLIST*;
using PCUIDLIST_RELATIVE = const ITEMIDLIST*;

struct IMalloc : IUnknown {
  virtual void* Alloc(SIZE_T size) = 0;
  virtual void* Realloc(void* p, SIZE_T size) = 0;
  virtual void Free(void* p) = 0;
  virtual SIZE_T GetSize(void* p) = 0;  // (SIZE_T)-1 for a block it did not make
  virtual int DidAlloc(void* p) = 0;
  virtual void HeapMinimize() = 0;

 protected:
  ~IMalloc() = default;
};
using LPMALLOC = IMalloc*;

#define STRRET_WSTR 0x0000
#define STRRET_OFFSET 0x0001
#define STRRET_CSTR 0x0002
struct STRRET {
  UINT uType;
  union {
    LPWSTR pOleStr;  // from the shell allocator
    UINT uOffset;
    char cStr[260];
  };
};

#define SHCONTF_FOLDERS 0x0020
#define SHCONTF_NONFOLDERS 0x0040
#define SHCONTF_INCLUDEHIDDEN 0x0080

#define SHGDN_NORMAL 0x0000
#define SHGDN_INFOLDER 0x0001
#define SHGDN_FOREDITING 0x1000
#define SHGDN_FORADDRESSBAR 0x4000
#define SHGDN_FORPARSING 0x8000

#define SFGAO_CANCOPY 0x00000001u
#define SFGAO_CANMOVE 0x00000002u
#define SFGAO_CANLINK 0x00000004u
#define SFGAO_CANRENAME 0x00000010u
#define SFGAO_CANDELETE 0x00000020u
#define SFGAO_HASPROPSHEET 0x00000040u
#define SFGAO_DROPTARGET 0x00000100u
#define SFGAO_CAPABILITYMASK 0x00000177u
#define SFGAO_GHOSTED 0x00008000u
#define SFGAO_LINK 0x00010000u
#define SFGAO_SHARE 0x00020000u
#define SFGAO_READONLY 0x00040000u
#define SFGAO_HIDDEN 0x00080000u
#define SFGAO_FILESYSANCESTOR 0x10000000u
#define SFGAO_FOLDER 0x20000000u
#define SFGAO_FILESYSTEM 0x40000000u
#define SFGAO_HASSUBFOLDER 0x80000000u

struct IEnumIDList : IUnknown {
  // Hands out up to `count` relative one-record lists; S_FALSE when fewer were left.
  virtual HRESULT Next(ULONG count, LPITEMIDLIST* items, ULONG* fetched) = 0;
  virtual HRESULT Skip(ULONG count) = 0;
  virtual HRESULT Reset() = 0;
  virtual HRESULT Clone(IEnumIDList** out) = 0;

 protected:
  ~IEnumIDList() = default;
};

extern TVX_PLATFORM_API const IID IID_IShellFolder;

struct IShellFolder : IUnknown {
  // A name relative to this folder (on the desktop also a full path, "C:\a\b", or a "::" name)
  // into a new list; every component must exist. `attributes` in: the bits asked for.
  virtual HRESULT ParseDisplayName(HWND owner, void* bindContext, LPWSTR name, ULONG* eaten,
                                   LPITEMIDLIST* out, ULONG* attributes) = 0;
  virtual HRESULT EnumObjects(HWND owner, DWORD flags, IEnumIDList** out) = 0;
  // The folder named by a relative list of one or more records.
  virtual HRESULT BindToObject(LPCITEMIDLIST item, void* bindContext, REFIID iid, void** out) = 0;
  virtual HRESULT BindToStorage(LPCITEMIDLIST item, void* bindContext, REFIID iid, void** out) = 0;
  // Code of the result: a 16-bit signed order of the names (virtual items first), record by
  // record, without regard to case.
  virtual HRESULT CompareIDs(LPARAM column, LPCITEMIDLIST a, LPCITEMIDLIST b) = 0;
  virtual HRESULT CreateViewObject(HWND owner, REFIID iid, void** out) = 0;
  // In: the bits asked for; out: those the items all have.
  virtual HRESULT GetAttributesOf(UINT count, LPCITEMIDLIST* items, ULONG* inOut) = 0;
  virtual HRESULT GetUIObjectOf(HWND owner, UINT count, LPCITEMIDLIST* items, REFIID iid, UINT* reserved,
                                void** out) = 0;
  virtual HRESULT GetDisplayNameOf(LPCITEMIDLIST item, DWORD flags, STRRET* name) = 0;
  // Renames a file-system item inside this folder; the new relative list when `out` is given.
  virtual HRESULT SetNameOf(HWND owner, LPCITEMIDLIST item, LPCWSTR name, DWORD flags, LPITEMIDLIST* out) = 0;

 protected:
  ~IShellFolder() = default;
};
using LPSHELLFOLDER = IShellFolder*;

TVX_PLATFORM_API HRESULT SHGetMalloc(IMalloc** out);
TVX_PLATFORM_API HRESULT SHGetDesktopFolder(IShellFolder** out);
TVX_PLATFORM_API void* CoTaskMemAlloc(SIZE_T size);
TVX_PLATFORM_API void CoTaskMemFree(void* p);
TVX_PLATFORM_API HRESULT StrRetToBufW(STRRET* ret, LPCITEMIDLIST item, LPWSTR buf, UINT size);
#define StrRetToBuf StrRetToBufW

#define CSIDL_DESKTOP 0x0000
#define CSIDL_CONTROLS 0x0003
#define CSIDL_PERSONAL 0x0005
#define CSIDL_DESKTOPDIRECTORY 0x0010
#define CSIDL_DRIVES 0x0011
TVX_PLATFORM_API HRESULT SHGetSpecialFolderLocation(HWND owner, int folder, LPITEMIDLIST* out);

#define SHGDFIL_FINDDATA 1
// The file data of a file-system item below a drive or the desktop folder; E_INVALIDARG for
// the desktop, the computer, a drive and the control panel.
TVX_PLATFORM_API HRESULT SHGetDataFromIDListW(IShellFolder* folder, LPCITEMIDLIST item, int format, void* out,
                                              int size);
#define SHGetDataFromIDList SHGetDataFromIDListW
// The full path of a file-system folder or file that exists; FALSE and "" otherwise.
TVX_PLATFORM_API BOOL SHGetPathFromIDListW(PCIDLIST_ABSOLUTE item, LPWSTR path);
#define SHGetPathFromIDList SHGetPathFromIDListW

struct SHFILEINFOW {
  HANDLE hIcon;
  int iIcon;
  DWORD dwAttributes;
  WCHAR szDisplayName[MAX_PATH];
  WCHAR szTypeName[80];
};
using SHFILEINFO = SHFILEINFOW;
#define SHGFI_LARGEICON 0x000000000
#define SHGFI_SMALLICON 0x000000001
#define SHGFI_OPENICON 0x000000002
#define SHGFI_PIDL 0x000000008
#define SHGFI_USEFILEATTRIBUTES 0x000000010
#define SHGFI_ICON 0x000000100
#define SHGFI_DISPLAYNAME 0x000000200
#define SHGFI_TYPENAME 0x000000400
#define SHGFI_ATTRIBUTES 0x000000800
#define SHGFI_SYSICONINDEX 0x000004000
// Icon indices of the system image lists; the same in the small and the large one.
enum TvxShellIcon {
  kTvxIconFile = 0,
  kTvxIconFolder,
  kTvxIconFolderOpen,
  kTvxIconDrive,
  kTvxIconCdDrive,
  kTvxIconRemovable,
  kTvxIconNetDrive,
  kTvxIconComputer,
  kTvxIconDesktop,
  kTvxIconControlPanel,
  kTvxIconDrawing,
  kTvxIconCount
};
// `path` is a path, or an absolute id list with SHGFI_PIDL. With SHGFI_SYSICONINDEX the result
// is the system image list (small with SHGFI_SMALLICON), else nonzero for success; 0 when the
// item does not exist (unless SHGFI_USEFILEATTRIBUTES, which takes `attributes` as the item's).
TVX_PLATFORM_API DWORD_PTR SHGetFileInfoW(LPCWSTR path, DWORD attributes, SHFILEINFOW* info, UINT size,
                                          UINT flags);
#define SHGetFileInfo SHGetFileInfoW

// --- Context menus of shell items (GetUIObjectOf with IID_IContextMenu or IID_IContextMenu2).
// The stand-in's menu: "開く(&O)" (verb "open"), for files "印刷(&P)" ("print"), a separator and
// "プロパティ(&R)" ("properties"); invoking one runs ShellExecute with its verb on every item.
extern TVX_PLATFORM_API const IID IID_IContextMenu;
extern TVX_PLATFORM_API const IID IID_IContextMenu2;
#define CMF_NORMAL 0x00000000
#define CMF_EXPLORE 0x00000004
#define CMF_CANRENAME 0x00000010
#define GCS_VERBA 0x00000000
#define GCS_HELPTEXTA 0x00000001
#define GCS_VERBW 0x00000004
#define GCS_HELPTEXTW 0x00000005
#define CMIC_MASK_UNICODE 0x00004000
struct CMINVOKECOMMANDINFO {
  DWORD cbSize;
  DWORD fMask;
  HWND hwnd;
  LPCSTR lpVerb;  // a command offset (MAKEINTRESOURCEA) or a verb
  LPCSTR lpParameters;
  LPCSTR lpDirectory;
  int nShow;
  DWORD dwHotKey;
  HANDLE hIcon;
};
using LPCMINVOKECOMMANDINFO = CMINVOKECOMMANDINFO*;
#ifndef MAKEINTRESOURCEA
#define MAKEINTRESOURCEA(i) (reinterpret_cast<LPCSTR>(static_cast<UINT_PTR>(static_cast<WORD>(i))))
#endif

struct IContextMenu : IUnknown {
  // Inserts the items at `index` with ids from `first` (at most `last`); the code of the result is
  // the largest offset used + 1.
  virtual HRESULT QueryContextMenu(HMENU menu, UINT index, UINT first, UINT last, UINT flags) = 0;
  virtual HRESULT InvokeCommand(CMINVOKECOMMANDINFO* info) = 0;
  virtual HRESULT GetCommandString(UINT_PTR offset, UINT type, UINT* reserved, LPSTR name, UINT size) = 0;

 protected:
  ~IContextMenu() = default;
};
struct IContextMenu2 : IContextMenu {
  // The menu's answer to the owner's WM_INITMENUPOPUP, WM_DRAWITEM and WM_MEASUREITEM.
  virtual HRESULT HandleMenuMsg(UINT msg, WPARAM wParam, LPARAM lParam) = 0;

 protected:
  ~IContextMenu2() = default;
};
using LPCONTEXTMENU = IContextMenu*;
using LPCONTEXTMENU2 = IContextMenu2*;

// --- Stand-in services.
// The folder the desktop shows (Windows form); default "C:\Desktop". It need not exist.
TVX_PLATFORM_API void tvx_shell_set_desktop_folder(const std::wstring& path);
TVX_PLATFORM_API std::wstring tvx_shell_desktop_folder();
// The names of one list's records, "" for a malformed list. Walks at most `limit` bytes.
TVX_PLATFORM_API bool tvx_shell_walk_idlist(const void* bytes, std::size_t limit,
                                            std::wstring* joined);
// A new absolute list for a Windows path, made from the text alone (the path need not exist).
TVX_PLATFORM_API LPITEMIDLIST tvx_shell_idlist_from_path(const std::wstring& path);
// The path an absolute list stands for (exists or not); "" for the virtual items.
TVX_PLATFORM_API std::wstring tvx_shell_idlist_path(LPCITEMIDLIST item);
// The system image lists (an HIMAGELIST), made once.
TVX_PLATFORM_API DWORD_PTR tvx_shell_system_image_list(bool small);
