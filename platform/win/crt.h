// The host C run time and kernel basics: conversions with prefix semantics, wide string functions,
// path splitting, wide file I/O with the host's text modes, the last-error value, global memory and
// locale names; the clock and code-page functions come with it. TCHAR is wchar_t, so every
// _tcs*/_t* name maps to the wide function.
#pragma once

#include <cerrno>
#include <clocale>
#include <cstdarg>
#include <cstdio>
#include <cstdlib>
#include <cwchar>
#include <cwctype>
#include <string>

#include "win/clock.h"
#include "win/codepage.h"
#include "win/wintypes.h"

using errno_t = int;
#ifndef _TRUNCATE
#define _TRUNCATE (static_cast<std::size_t>(-1))
#endif
#define STRUNCATE 80

// --- Conversions: leading blanks skipped, conversion stops at the first bad character.
TVX_PLATFORM_API int _wtoi(const wchar_t* s);
TVX_PLATFORM_API long _wtol(const wchar_t* s);
TVX_PLATFORM_API long long _wtoi64(const wchar_t* s);
TVX_PLATFORM_API double _wtof(const wchar_t* s);
TVX_PLATFORM_API wchar_t* _itow(int value, wchar_t* buf, int radix);
TVX_PLATFORM_API wchar_t* _ltow(long value, wchar_t* buf, int radix);
TVX_PLATFORM_API errno_t _itow_s(int value, wchar_t* buf, std::size_t size, int radix);

// --- Compare, length, copy. Case-insensitive means ASCII, full-width Latin and Latin-1 letters.
TVX_PLATFORM_API int _wcsicmp(const wchar_t* a, const wchar_t* b);
TVX_PLATFORM_API int _wcsnicmp(const wchar_t* a, const wchar_t* b, std::size_t n);
TVX_PLATFORM_API int lstrcmpW(const wchar_t* a, const wchar_t* b);
TVX_PLATFORM_API int lstrcmpiW(const wchar_t* a, const wchar_t* b);
TVX_PLATFORM_API int lstrlenW(const wchar_t* s);
TVX_PLATFORM_API wchar_t* lstrcpyW(wchar_t* dst, const wchar_t* src);
// Copies at most n-1 characters and always terminates (n includes the terminator).
TVX_PLATFORM_API wchar_t* lstrcpynW(wchar_t* dst, const wchar_t* src, int n);
TVX_PLATFORM_API wchar_t* lstrcatW(wchar_t* dst, const wchar_t* src);
TVX_PLATFORM_API wchar_t* _wcsupr(wchar_t* s);
TVX_PLATFORM_API wchar_t* _wcslwr(wchar_t* s);
TVX_PLATFORM_API errno_t _wcsupr_s(wchar_t* s, std::size_t size);
TVX_PLATFORM_API errno_t _wcslwr_s(wchar_t* s, std::size_t size);
TVX_PLATFORM_API wchar_t* _wcsdup(const wchar_t* s);
TVX_PLATFORM_API wchar_t* _wcsrev(wchar_t* s);
// Secure copies: on overflow the destination becomes "" and ERANGE is returned (or, for
// wcsncpy_s with _TRUNCATE, the text is cut and STRUNCATE returned).
TVX_PLATFORM_API errno_t wcscpy_s(wchar_t* dst, std::size_t size, const wchar_t* src);
TVX_PLATFORM_API errno_t wcscat_s(wchar_t* dst, std::size_t size, const wchar_t* src);
TVX_PLATFORM_API errno_t wcsncpy_s(wchar_t* dst, std::size_t size, const wchar_t* src, std::size_t count);
TVX_PLATFORM_API errno_t wcsncat_s(wchar_t* dst, std::size_t size, const wchar_t* src, std::size_t count);
template <std::size_t N>
inline errno_t wcscpy_s(wchar_t (&dst)[N], const wchar_t* src) {
  return wcscpy_s(dst, N, src);
}
template <std::size_t N>
inline errno_t wcscat_s(wchar_t (&dst)[N], const wchar_t* src) {
  return wcscat_s(dst, N, src);
}
template <std::size_t N>
inline errno_t wcsncpy_s(wchar_t (&dst)[N], const wchar_t* src, std::size_t count) {
  return wcsncpy_s(dst, N, src, count);
}
// The host's two-argument wcstok (one hidden state per thread).
TVX_PLATFORM_API wchar_t* _wcstok(wchar_t* s, const wchar_t* delim);

// --- Narrow <-> wide in the ANSI code page (CP932), whatever the process locale.
TVX_PLATFORM_API std::size_t tvx_wcstombs(char* dst, const wchar_t* src, std::size_t n);
TVX_PLATFORM_API std::size_t tvx_mbstowcs(wchar_t* dst, const char* src, std::size_t n);
// setlocale accepting the host's names ("ja", "Japanese", "jpn", ".932", ""): the multibyte code
// page is always CP932, no installed locale is needed. Returns the host-style locale name.
TVX_PLATFORM_API char* tvx_setlocale(int category, const char* name);
TVX_PLATFORM_API wchar_t* _wsetlocale(int category, const wchar_t* name);

// --- Path split and make: limits _MAX_DRIVE 3, _MAX_DIR 256, _MAX_FNAME 256, _MAX_EXT 256.
#define _MAX_PATH 260
#define _MAX_DRIVE 3
#define _MAX_DIR 256
#define _MAX_FNAME 256
#define _MAX_EXT 256
TVX_PLATFORM_API void _wsplitpath(const wchar_t* path, wchar_t* drive, wchar_t* dir, wchar_t* fname,
                                  wchar_t* ext);
TVX_PLATFORM_API errno_t _wsplitpath_s(const wchar_t* path, wchar_t* drive, std::size_t driveSize,
                                       wchar_t* dir, std::size_t dirSize, wchar_t* fname,
                                       std::size_t fnameSize, wchar_t* ext, std::size_t extSize);
TVX_PLATFORM_API void _wmakepath(wchar_t* path, const wchar_t* drive, const wchar_t* dir,
                                 const wchar_t* fname, const wchar_t* ext);
TVX_PLATFORM_API errno_t _wmakepath_s(wchar_t* path, std::size_t size, const wchar_t* drive,
                                      const wchar_t* dir, const wchar_t* fname, const wchar_t* ext);

// --- Wide file I/O. Paths go through the path layer (win/paths.h). Modes: r w a (+), b or t;
// "ccs=UTF-8" (BOM written on a new file, skipped on read), "ccs=UTF-16LE"/"ccs=UNICODE" (UTF-16LE
// with BOM). Text mode turns CR LF into LF on read (LF into CR LF on write) and stops at Ctrl-Z.
// Wide reads and writes on a stream without ccs= use the ANSI code page (CP932); narrow reads give
// the file's bytes. The stream's wide functions must be the tvx_ ones below (the host names are
// macros for them), because they know each stream's encoding.
TVX_PLATFORM_API FILE* _wfopen(const wchar_t* path, const wchar_t* mode);
TVX_PLATFORM_API errno_t _wfopen_s(FILE** fp, const wchar_t* path, const wchar_t* mode);
TVX_PLATFORM_API FILE* _wfsopen(const wchar_t* path, const wchar_t* mode, int shflag);
TVX_PLATFORM_API int _wremove(const wchar_t* path);
TVX_PLATFORM_API int _wrename(const wchar_t* from, const wchar_t* to);
TVX_PLATFORM_API int _waccess(const wchar_t* path, int mode);
TVX_PLATFORM_API int _wunlink(const wchar_t* path);
TVX_PLATFORM_API int _wmkdir(const wchar_t* path);
TVX_PLATFORM_API int _wrmdir(const wchar_t* path);
TVX_PLATFORM_API wchar_t* tvx_fgetws(wchar_t* buf, int n, FILE* f);
TVX_PLATFORM_API int tvx_fputws(const wchar_t* s, FILE* f);
TVX_PLATFORM_API wint_t tvx_fgetwc(FILE* f);
TVX_PLATFORM_API wint_t tvx_fputwc(wchar_t c, FILE* f);
// Host format semantics ("%s" wide), see win/wformat.h.
TVX_PLATFORM_API int tvx_fwprintf(FILE* f, const wchar_t* fmt, ...);
TVX_PLATFORM_API int tvx_vfwprintf(FILE* f, const wchar_t* fmt, va_list ap);
// Reads one line (without the newline) into out; false at end of file. Convenience for platform code.
TVX_PLATFORM_API bool tvx_read_line(FILE* f, std::wstring& out);

// --- Last error, mapped from errno where the failure came from the C library.
TVX_PLATFORM_API DWORD GetLastError();
TVX_PLATFORM_API void SetLastError(DWORD code);
TVX_PLATFORM_API DWORD tvx_error_from_errno(int err);
// Sets the last error from errno and returns the code.
TVX_PLATFORM_API DWORD tvx_set_last_error_from_errno();

#define FORMAT_MESSAGE_ALLOCATE_BUFFER 0x00000100
#define FORMAT_MESSAGE_IGNORE_INSERTS 0x00000200
#define FORMAT_MESSAGE_FROM_STRING 0x00000400
#define FORMAT_MESSAGE_FROM_HMODULE 0x00000800
#define FORMAT_MESSAGE_FROM_SYSTEM 0x00001000
#define FORMAT_MESSAGE_MAX_WIDTH_MASK 0x000000FF
#define LANG_NEUTRAL 0x00
#define SUBLANG_DEFAULT 0x01
#define MAKELANGID(p, s) ((static_cast<WORD>(s) << 10) | static_cast<WORD>(p))
// Text of a system error code (ends with CR LF as on the host). With ALLOCATE_BUFFER, buf is a
// wchar_t** that receives a LocalAlloc'ed buffer.
TVX_PLATFORM_API DWORD FormatMessageW(DWORD flags, LPCVOID source, DWORD messageId, DWORD languageId,
                                      LPWSTR buf, DWORD size, va_list* args);
#define FormatMessage FormatMessageW

// --- Global and local memory. A handle is never the data pointer: GlobalLock gives the data.
#define GMEM_FIXED 0x0000
#define GMEM_MOVEABLE 0x0002
#define GMEM_ZEROINIT 0x0040
#define GMEM_DDESHARE 0x2000
#define GHND (GMEM_MOVEABLE | GMEM_ZEROINIT)
#define GPTR (GMEM_FIXED | GMEM_ZEROINIT)
#define LMEM_FIXED 0x0000
#define LMEM_MOVEABLE 0x0002
#define LMEM_ZEROINIT 0x0040
#define LPTR (LMEM_FIXED | LMEM_ZEROINIT)
TVX_PLATFORM_API HGLOBAL GlobalAlloc(UINT flags, SIZE_T bytes);
TVX_PLATFORM_API HGLOBAL GlobalReAlloc(HGLOBAL mem, SIZE_T bytes, UINT flags);
TVX_PLATFORM_API LPVOID GlobalLock(HGLOBAL mem);
TVX_PLATFORM_API BOOL GlobalUnlock(HGLOBAL mem);
TVX_PLATFORM_API SIZE_T GlobalSize(HGLOBAL mem);
TVX_PLATFORM_API HGLOBAL GlobalFree(HGLOBAL mem);
TVX_PLATFORM_API HLOCAL LocalAlloc(UINT flags, SIZE_T bytes);
TVX_PLATFORM_API HLOCAL LocalFree(HLOCAL mem);

// --- Kernel handles (files, processes, find handles share one table). Closing an unknown handle
// fails with ERROR_INVALID_HANDLE.
TVX_PLATFORM_API BOOL CloseHandle(HANDLE h);

// --- TCHAR names of the run time.
#define _tcslen wcslen
#define _tcsnlen wcsnlen
#define _tcscpy wcscpy
#define _tcscpy_s wcscpy_s
#define _tcsncpy wcsncpy
#define _tcsncpy_s wcsncpy_s
#define _tcscat wcscat
#define _tcscat_s wcscat_s
#define _tcsncat wcsncat
#define _tcsncat_s wcsncat_s
#define _tcscmp wcscmp
#define _tcsncmp wcsncmp
#define _tcsicmp _wcsicmp
#define _tcsnicmp _wcsnicmp
#define _tcscoll wcscoll
#define _tcschr wcschr
#define _tcsrchr wcsrchr
#define _tcsstr wcsstr
#define _tcsspn wcsspn
#define _tcscspn wcscspn
#define _tcspbrk wcspbrk
#define _tcstok _wcstok
#define _tcstok_s wcstok
#define _tcsdup _wcsdup
#define _tcsupr _wcsupr
#define _tcslwr _wcslwr
#define _tcsupr_s _wcsupr_s
#define _tcslwr_s _wcslwr_s
#define _tcsrev _wcsrev
#define _tcstol wcstol
#define _tcstoul wcstoul
#define _tcstod wcstod
#define _tcstoi64 wcstoll
#define _ttoi _wtoi
#define _ttol _wtol
#define _ttoi64 _wtoi64
#define _tstoi _wtoi
#define _tstof _wtof
#define _ttof _wtof
#define _itot _itow
#define _itot_s _itow_s
#define _ltot _ltow
#define _istspace iswspace
#define _istdigit iswdigit
#define _istalpha iswalpha
#define _istalnum iswalnum
#define _istupper iswupper
#define _istlower iswlower
#define _istprint iswprint
#define _istxdigit iswxdigit
#define _istpunct iswpunct
#define _totupper towupper
#define _totlower towlower
#define _tsplitpath _wsplitpath
#define _tsplitpath_s _wsplitpath_s
#define _tmakepath _wmakepath
#define _tmakepath_s _wmakepath_s
#define _tfopen _wfopen
#define _tfopen_s _wfopen_s
#define _tfsopen _wfsopen
#define _tremove _wremove
#define _trename _wrename
#define _taccess _waccess
#define _tunlink _wunlink
#define _tmkdir _wmkdir
#define _trmdir _wrmdir
#define _tsetlocale _wsetlocale
#define _fgetts tvx_fgetws
#define _fputts tvx_fputws
#define _fgettc tvx_fgetwc
#define _fputtc tvx_fputwc
#define _ftprintf tvx_fwprintf
#define _vftprintf tvx_vfwprintf
#define _TEOF WEOF
#define lstrcmp lstrcmpW
#define lstrcmpi lstrcmpiW
#define lstrlen lstrlenW
#define lstrcpy lstrcpyW
#define lstrcpyn lstrcpynW
#define lstrcat lstrcatW
#define _wcsicoll _wcsicmp
#define _tcsicoll _wcsicmp

// The C library's own names for these operations follow the host's rules in product code: wide
// stream functions know each stream's encoding, "%s" is wide, the multibyte code page is CP932.
// (Function-like macros, so "(fgetws)(...)" still reaches the C library.)
#define fgetws(buf, n, f) tvx_fgetws(buf, n, f)
#define fputws(s, f) tvx_fputws(s, f)
#define fgetwc(f) tvx_fgetwc(f)
#define fputwc(c, f) tvx_fputwc(c, f)
#define fwprintf(f, ...) tvx_fwprintf(f, __VA_ARGS__)
#define wcstombs(d, s, n) tvx_wcstombs(d, s, n)
#define mbstowcs(d, s, n) tvx_mbstowcs(d, s, n)
#define setlocale(c, n) tvx_setlocale(c, n)
