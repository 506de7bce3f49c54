// printf-style formatting with the host's wide-format semantics: in a wide format "%s" and "%c"
// take wide arguments, "%S"/"%hs" narrow ones, and "l" on an integer conversion means 32 bits
// (LONG), as on the host. The product's formats are translated to the C library's and run
// through vswprintf, so every conversion the C library knows works unchanged.
#pragma once

#include <cstdarg>
#include <cstddef>
#include <string>

#include "win/wintypes.h"

// Formats into buf (count characters including the terminator). Returns the number of characters
// written, or -1 when the text did not fit (buf then holds the cut text, terminated).
TVX_PLATFORM_API int tvx_vswprintf(wchar_t* buf, std::size_t count, const wchar_t* fmt, va_list ap);
TVX_PLATFORM_API int tvx_swprintf(wchar_t* buf, std::size_t count, const wchar_t* fmt, ...);
// Formats into a string of any length.
TVX_PLATFORM_API std::wstring tvx_vformat(const wchar_t* fmt, va_list ap);
TVX_PLATFORM_API std::wstring tvx_format(const wchar_t* fmt, ...);
// The translated format the C library sees (exposed for tests).
TVX_PLATFORM_API std::wstring tvx_translate_format(const wchar_t* fmt);

// The host C run time's formatting names.
TVX_PLATFORM_API int swprintf_s(wchar_t* buf, std::size_t count, const wchar_t* fmt, ...);
template <std::size_t N, typename... Args>
inline int swprintf_s(wchar_t (&buf)[N], const wchar_t* fmt, Args... args) {
  return tvx_swprintf(buf, N, fmt, args...);
}
TVX_PLATFORM_API int _snwprintf(wchar_t* buf, std::size_t count, const wchar_t* fmt, ...);
TVX_PLATFORM_API int _snwprintf_s(wchar_t* buf, std::size_t size, std::size_t count, const wchar_t* fmt, ...);
// Legacy unbounded forms: the caller's buffer is assumed large enough, as on the host.
TVX_PLATFORM_API int _swprintf(wchar_t* buf, const wchar_t* fmt, ...);
TVX_PLATFORM_API int wsprintfW(wchar_t* buf, const wchar_t* fmt, ...);
TVX_PLATFORM_API int _vsnwprintf(wchar_t* buf, std::size_t count, const wchar_t* fmt, va_list ap);

#define _stprintf _swprintf
#define _stprintf_s swprintf_s
#define _sntprintf _snwprintf
#define _sntprintf_s _snwprintf_s
#define wsprintf wsprintfW
#define _vsntprintf _vsnwprintf
