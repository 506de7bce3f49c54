// Base types, macros and result codes of the OS API, as the product code spells them.
// TCHAR is wchar_t (the product is a Unicode build); on Linux wchar_t holds UTF-32, and sizes that
// the product computes with sizeof(TCHAR) are taken in that unit throughout the platform.
#pragma once

#include <cstddef>
#include <cstdint>
#include <cwchar>

// Visibility of a plug-in's entry point and documented exports (C linkage); everything else in a
// module is hidden.
#define TVX_EXPORT extern "C" __attribute__((visibility("default")))
// Functions of the platform library itself.
#define TVX_PLATFORM_API __attribute__((visibility("default")))

#define WINAPI
#define CALLBACK
#define APIENTRY
#define __stdcall
#define __cdecl

using BOOL = int;
using BOOLEAN = unsigned char;
using BYTE = std::uint8_t;
using WORD = std::uint16_t;
using DWORD = std::uint32_t;
using LONG = std::int32_t;
using ULONG = std::uint32_t;
using SHORT = std::int16_t;
using USHORT = std::uint16_t;
using INT = int;
using UINT = unsigned int;
using LONGLONG = std::int64_t;
using ULONGLONG = std::uint64_t;
using DWORD_PTR = std::uintptr_t;
using INT_PTR = std::intptr_t;
using UINT_PTR = std::uintptr_t;
using LONG_PTR = std::intptr_t;
using ULONG_PTR = std::uintptr_t;
using SIZE_T = std::size_t;
using WPARAM = UINT_PTR;
using LPARAM = LONG_PTR;
using LRESULT = LONG_PTR;
using HRESULT = LONG;
using COLORREF = DWORD;
using ATOM = WORD;
using LCID = DWORD;
using LANGID = WORD;
using FLOAT = float;

using CHAR = char;
using WCHAR = wchar_t;
using TCHAR = wchar_t;
using _TCHAR = wchar_t;
using LPSTR = char*;
using LPCSTR = const char*;
using LPWSTR = wchar_t*;
using LPCWSTR = const wchar_t*;
using LPTSTR = wchar_t*;
using LPCTSTR = const wchar_t*;
using PTSTR = wchar_t*;
using PCTSTR = const wchar_t*;
using LPVOID = void*;
using LPCVOID = const void*;
using PVOID = void*;
using LPBYTE = BYTE*;
using LPDWORD = DWORD*;
using PDWORD = DWORD*;
using LPLONG = LONG*;
using PLONG = LONG*;
using LPBOOL = BOOL*;
using LPWORD = WORD*;
using PWORD = WORD*;
using LPINT = int*;
using LPUINT = UINT*;
using PBYTE = BYTE*;
using PULONG = ULONG*;

#define VOID void
#define CONST const

#ifndef TRUE
#define TRUE 1
#endif
#ifndef FALSE
#define FALSE 0
#endif

// The prefix is pasted to the argument as written, so this works only on a literal; given a macro
// NAME it yields LNAME, not the macro's text.
#define _T(x) L##x
#define TEXT(x) L##x
#define _TEXT(x) L##x

// Counts characters with the terminator, so the longest name has 259.
#define MAX_PATH 260
#define INFINITE 0xFFFFFFFFu

// Handles are opaque pointers to distinct types so that they cannot be mixed up by accident.
#define TVX_DECLARE_HANDLE(name) \
  struct name##__ {              \
    int unused;                  \
  };                             \
  using name = name##__*

using HANDLE = void*;
TVX_DECLARE_HANDLE(HWND);
TVX_DECLARE_HANDLE(HKEY);
// HMODULE is an alias of this type, so module and instance handles can be passed for each other.
// HCURSOR and HICON are paired in the same way.
TVX_DECLARE_HANDLE(HINSTANCE);
TVX_DECLARE_HANDLE(HMENU);
TVX_DECLARE_HANDLE(HDC);
TVX_DECLARE_HANDLE(HICON);
TVX_DECLARE_HANDLE(HBITMAP);
TVX_DECLARE_HANDLE(HBRUSH);
TVX_DECLARE_HANDLE(HPEN);
TVX_DECLARE_HANDLE(HFONT);
TVX_DECLARE_HANDLE(HRGN);
TVX_DECLARE_HANDLE(HPALETTE);
TVX_DECLARE_HANDLE(HCURSOR_);
TVX_DECLARE_HANDLE(HIMAGELIST_);
TVX_DECLARE_HANDLE(HGLOBAL_);
TVX_DECLARE_HANDLE(HACCEL);
TVX_DECLARE_HANDLE(HMONITOR);
using HMODULE = HINSTANCE;
using HCURSOR = HICON;
using HGDIOBJ = void*;
using HGLOBAL = HANDLE;
using HLOCAL = HANDLE;
using REGSAM = DWORD;
using PHKEY = HKEY*;

// Not null, so a null test does not catch it; a handle has to be compared with this value itself.
#define INVALID_HANDLE_VALUE (reinterpret_cast<HANDLE>(static_cast<LONG_PTR>(-1)))

// Window procedures and callbacks.
using WNDPROC = LRESULT (*)(HWND, UINT, WPARAM, LPARAM);
using FARPROC = INT_PTR (*)();
using PROC = INT_PTR (*)();

struct POINT {
  LONG x;
  LONG y;
};
using LPPOINT = POINT*;
// The 16-bit form of POINT; values outside -32768 to 32767 do not fit.
struct POINTS {
  SHORT x;
  SHORT y;
};
struct SIZE {
  LONG cx;
  LONG cy;
};
using LPSIZE = SIZE*;
// By convention right and bottom lie just outside the area, so the width is right - left with no +
// 1.
struct RECT {
  LONG left;
  LONG top;
  LONG right;
  LONG bottom;
};
using LPRECT = RECT*;
using LPCRECT = const RECT*;

// wParam and lParam are as wide as a pointer and may carry one; message and time stay 32 bits.
struct MSG {
  HWND hwnd;
  UINT message;
  WPARAM wParam;
  LPARAM lParam;
  DWORD time;
  POINT pt;
};
using LPMSG = MSG*;

// cbData counts bytes. As wchar_t has four bytes on Linux, a text of three characters with its
// terminator is 16.
struct COPYDATASTRUCT {
  ULONG_PTR dwData;
  DWORD cbData;
  PVOID lpData;
};
using PCOPYDATASTRUCT = COPYDATASTRUCT*;

// Months count from 1, and wDayOfWeek from 0 for Sunday.
struct SYSTEMTIME {
  WORD wYear;
  WORD wMonth;
  WORD wDayOfWeek;
  WORD wDay;
  WORD wHour;
  WORD wMinute;
  WORD wSecond;
  WORD wMilliseconds;
};
using LPSYSTEMTIME = SYSTEMTIME*;

// A count of 100-nanosecond steps since 1601, split in two halves. The struct is only aligned to
// four bytes, so join the halves through ULARGE_INTEGER rather than by casting its address to a
// 64-bit pointer.
struct FILETIME {
  DWORD dwLowDateTime;
  DWORD dwHighDateTime;
};
using LPFILETIME = FILETIME*;

// Both views share the same eight bytes: a QuadPart of 0x100000002 reads as LowPart 2 and HighPart
// 1. That needs a little-endian machine, since LowPart comes first. HighPart carries the sign.
union LARGE_INTEGER {
  struct {
    DWORD LowPart;
    LONG HighPart;
  };
  LONGLONG QuadPart;
};
union ULARGE_INTEGER {
  struct {
    DWORD LowPart;
    DWORD HighPart;
  };
  ULONGLONG QuadPart;
};

// The file size is split, and the high half comes first: size = (nFileSizeHigh << 32) |
// nFileSizeLow, with the high half widened to 64 bits before the shift.
struct WIN32_FIND_DATAW {
  DWORD dwFileAttributes;
  FILETIME ftCreationTime;
  FILETIME ftLastAccessTime;
  FILETIME ftLastWriteTime;
  DWORD nFileSizeHigh;
  DWORD nFileSizeLow;
  DWORD dwReserved0;
  DWORD dwReserved1;
  WCHAR cFileName[MAX_PATH];
  WCHAR cAlternateFileName[14];
};
using WIN32_FIND_DATA = WIN32_FIND_DATAW;
using LPWIN32_FIND_DATA = WIN32_FIND_DATAW*;

struct SECURITY_ATTRIBUTES {
  DWORD nLength;
  LPVOID lpSecurityDescriptor;
  BOOL bInheritHandle;
};
using LPSECURITY_ATTRIBUTES = SECURITY_ATTRIBUTES*;

// Colours: red in the low byte.
#define RGB(r, g, b)                                                          \
  (static_cast<COLORREF>((static_cast<BYTE>(r)) | (static_cast<WORD>(static_cast<BYTE>(g)) << 8) | \
                         (static_cast<DWORD>(static_cast<BYTE>(b)) << 16)))
// RGB(0x11, 0x22, 0x33) is 0x00332211; this and the next two macros take 0x11, 0x22 and 0x33 back
// out of it.
#define GetRValue(rgb) (static_cast<BYTE>(rgb))
#define GetGValue(rgb) (static_cast<BYTE>((static_cast<WORD>(rgb)) >> 8))
#define GetBValue(rgb) (static_cast<BYTE>((rgb) >> 16))

// LOWORD and HIWORD split the lower 32 bits: 0x12345678 gives 0x5678 and 0x1234. On a 64-bit value
// the upper half is ignored.
#define LOWORD(l) (static_cast<WORD>(static_cast<DWORD_PTR>(l) & 0xffff))
#define HIWORD(l) (static_cast<WORD>((static_cast<DWORD_PTR>(l) >> 16) & 0xffff))
#define LOBYTE(w) (static_cast<BYTE>(static_cast<DWORD_PTR>(w) & 0xff))
#define HIBYTE(w) (static_cast<BYTE>((static_cast<DWORD_PTR>(w) >> 8) & 0xff))
// The low word comes first: MAKELONG(0x5678, 0x1234) is 0x12345678.
#define MAKELONG(a, b) \
  (static_cast<LONG>((static_cast<WORD>(a)) | (static_cast<DWORD>(static_cast<WORD>(b))) << 16))
// MAKELONG is signed, so a high word of 0x8000 or more makes it negative. Passing through DWORD
// keeps that sign from filling the upper 32 bits of the wider result; the next two macros do the
// same.
#define MAKEWPARAM(l, h) (static_cast<WPARAM>(static_cast<DWORD>(MAKELONG(l, h))))
#define MAKELPARAM(l, h) (static_cast<LPARAM>(static_cast<DWORD>(MAKELONG(l, h))))
#define MAKELRESULT(l, h) (static_cast<LRESULT>(static_cast<DWORD>(MAKELONG(l, h))))
// The cast to short restores the sign: 0xFFFF is -1, as for a point left of the main monitor,
// where LOWORD alone would give 65535.
#define GET_X_LPARAM(lp) (static_cast<int>(static_cast<short>(LOWORD(lp))))
#define GET_Y_LPARAM(lp) (static_cast<int>(static_cast<short>(HIWORD(lp))))
// Puts a 16-bit number in a string pointer. Such a pointer must never be read through;
// IS_INTRESOURCE tells it from a real one, as the context menu's InvokeCommand does.
#define MAKEINTRESOURCE(i) (reinterpret_cast<LPWSTR>(static_cast<ULONG_PTR>(static_cast<WORD>(i))))
#define IS_INTRESOURCE(r) ((reinterpret_cast<ULONG_PTR>(r) >> 16) == 0)

// Only for true arrays. On a pointer, such as an array parameter, it compiles but divides the
// pointer's size by the element's.
#define _countof(a) (sizeof(a) / sizeof((a)[0]))
#define UNREFERENCED_PARAMETER(p) (void)(p)

// HRESULT helpers.
#define S_OK static_cast<HRESULT>(0)
// A success code despite its name: SUCCEEDED accepts it, so code that must tell it from S_OK has
// to compare.
#define S_FALSE static_cast<HRESULT>(1)
// The top bit marks failure and makes the value negative as a 32-bit HRESULT, which is what
// SUCCEEDED and FAILED test.
#define E_FAIL static_cast<HRESULT>(0x80004005)
// Holds a system error in its low word: 0x57 is 87, ERROR_INVALID_PARAMETER.
#define E_INVALIDARG static_cast<HRESULT>(0x80070057)
#define E_POINTER static_cast<HRESULT>(0x80004003)
#define E_NOTIMPL static_cast<HRESULT>(0x80004001)
#define E_OUTOFMEMORY static_cast<HRESULT>(0x8007000E)
#define SUCCEEDED(hr) (static_cast<HRESULT>(hr) >= 0)
#define FAILED(hr) (static_cast<HRESULT>(hr) < 0)

// System error codes (GetLastError and the registry functions).
#define ERROR_SUCCESS 0L
// The same zero as ERROR_SUCCESS, so either name can be tested.
#define NO_ERROR 0L
#define ERROR_INVALID_FUNCTION 1L
#define ERROR_FILE_NOT_FOUND 2L
#define ERROR_PATH_NOT_FOUND 3L
#define ERROR_TOO_MANY_OPEN_FILES 4L
#define ERROR_ACCESS_DENIED 5L
#define ERROR_INVALID_HANDLE 6L
#define ERROR_NOT_ENOUGH_MEMORY 8L
#define ERROR_OUTOFMEMORY 14L
#define ERROR_WRITE_PROTECT 19L
#define ERROR_NOT_READY 21L
#define ERROR_SHARING_VIOLATION 32L
#define ERROR_FILE_EXISTS 80L
#define ERROR_INVALID_PARAMETER 87L
#define ERROR_INSUFFICIENT_BUFFER 122L
#define ERROR_INVALID_NAME 123L
#define ERROR_MOD_NOT_FOUND 126L
#define ERROR_PROC_NOT_FOUND 127L
#define ERROR_DIR_NOT_EMPTY 145L
#define ERROR_ALREADY_EXISTS 183L
#define ERROR_MORE_DATA 234L
#define ERROR_NO_MORE_ITEMS 259L
#define ERROR_CANTOPEN 1011L
#define ERROR_CANTREAD 1012L
#define ERROR_CANTWRITE 1013L
#define ERROR_REGISTRY_CORRUPT 1015L
#define ERROR_KEY_DELETED 1018L
#define ERROR_KEY_HAS_CHILDREN 1020L
#define ERROR_CHILD_MUST_BE_VOLATILE 1021L
#define ERROR_BADKEY 1010L
#define ERROR_CANCELLED 1223L

// Message-box results, used by several areas.
#define IDOK 1
// Cancel is nonzero like every other result here, so an answer must be compared with its name and
// not tested as true or false.
#define IDCANCEL 2
#define IDABORT 3
#define IDRETRY 4
#define IDIGNORE 5
#define IDYES 6
#define IDNO 7
#define IDCLOSE 8
#define IDHELP 9
