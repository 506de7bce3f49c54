// Code pages and text services. The ANSI code page is 932 (CP932, through iconv); wide strings are
// wchar_t (UTF-32 on Linux).
#pragma once

#include <string>

#include "win/wintypes.h"

#define CP_ACP 0
#define CP_OEMCP 1
#define CP_MACCP 2
#define CP_THREAD_ACP 3
#define CP_SYMBOL 42
#define CP_UTF7 65000
#define CP_UTF8 65001
#define MB_PRECOMPOSED 0x00000001
#define MB_ERR_INVALID_CHARS 0x00000008
#define WC_COMPOSITECHECK 0x00000200
#define WC_NO_BEST_FIT_CHARS 0x00000400
#define WC_ERR_INVALID_CHARS 0x00000080
#define ERROR_NO_UNICODE_TRANSLATION 1113L
#define ERROR_INVALID_FLAGS 1004L

// Host semantics: a length of -1 takes the terminated string (the terminator is converted and
// counted); a zero output size returns the size needed; a short buffer fails with
// ERROR_INSUFFICIENT_BUFFER. Undecodable CP932 bytes become U+30FB, unmappable characters the
// default character ("?" unless given).
TVX_PLATFORM_API int MultiByteToWideChar(UINT codePage, DWORD flags, LPCSTR src, int cbSrc, LPWSTR dst,
                                         int cchDst);
TVX_PLATFORM_API int WideCharToMultiByte(UINT codePage, DWORD flags, LPCWSTR src, int cchSrc, LPSTR dst,
                                         int cbDst, LPCSTR defaultChar, LPBOOL usedDefaultChar);
TVX_PLATFORM_API UINT GetACP();
TVX_PLATFORM_API UINT GetOEMCP();

// String helpers (these replace the weak fallbacks of other areas).
TVX_PLATFORM_API std::wstring tvx_ansi_to_wide(const char* s);
TVX_PLATFORM_API std::wstring tvx_ansi_to_wide(const std::string& s);
TVX_PLATFORM_API std::string tvx_wide_to_ansi(const std::wstring& s);
TVX_PLATFORM_API std::string tvx_wide_to_ansi(const wchar_t* s);
TVX_PLATFORM_API std::wstring tvx_utf8_to_wide(const std::string& s);
TVX_PLATFORM_API std::string tvx_wide_to_utf8(const std::wstring& s);
// CP932 byte length of a wide string (full-width characters count 2).
TVX_PLATFORM_API std::size_t tvx_ansi_length(const wchar_t* s);
// UTF-16LE units <-> wide (surrogate pairs joined/split).
TVX_PLATFORM_API std::wstring tvx_utf16_to_wide(const char16_t* s, std::size_t n);
TVX_PLATFORM_API std::u16string tvx_wide_to_utf16(const std::wstring& s);

// --- Locale-dependent mapping and character types.
#define LOCALE_SYSTEM_DEFAULT 0x0800
#define LOCALE_USER_DEFAULT 0x0400
#define LOCALE_INVARIANT 0x007F
#define LCMAP_LOWERCASE 0x00000100
#define LCMAP_UPPERCASE 0x00000200
#define LCMAP_HIRAGANA 0x00100000
#define LCMAP_KATAKANA 0x00200000
#define LCMAP_HALFWIDTH 0x00400000
#define LCMAP_FULLWIDTH 0x00800000
// LCMAP_HALFWIDTH: U+FF01-FF5E -> U+0021-007E, U+3000 -> space, full-width katakana -> half-width
// (a voiced or semi-voiced kana becomes two characters), ー。「」、・ -> ｰ｡｢｣､･. LCMAP_FULLWIDTH is
// the reverse. Upper/lower case for ASCII and full-width Latin. A zero cchDst returns the size
// needed; cchSrc -1 takes the terminated string (terminator counted).
TVX_PLATFORM_API int LCMapStringW(LCID locale, DWORD flags, LPCWSTR src, int cchSrc, LPWSTR dst, int cchDst);
#define LCMapString LCMapStringW

#define CT_CTYPE1 0x00000001
#define CT_CTYPE2 0x00000002
#define CT_CTYPE3 0x00000004
#define C1_UPPER 0x0001
#define C1_LOWER 0x0002
#define C1_DIGIT 0x0004
#define C1_SPACE 0x0008
#define C1_PUNCT 0x0010
#define C1_CNTRL 0x0020
#define C1_BLANK 0x0040
#define C1_XDIGIT 0x0080
#define C1_ALPHA 0x0100
#define C3_NONSPACING 0x0001
#define C3_DIACRITIC 0x0002
#define C3_VOWELMARK 0x0004
#define C3_SYMBOL 0x0008
#define C3_KATAKANA 0x0010
#define C3_HIRAGANA 0x0020
#define C3_HALFWIDTH 0x0040
#define C3_FULLWIDTH 0x0080
#define C3_IDEOGRAPH 0x0100
#define C3_KASHIDA 0x0200
#define C3_LEXICAL 0x0400
#define C3_ALPHA 0x8000
// CT_CTYPE3: C3_HALFWIDTH for U+0020-007E, U+FF61-FF9F and other narrow characters; C3_FULLWIDTH
// for full-width Latin, kana and kanji. CT_CTYPE1 from the C library's classification.
TVX_PLATFORM_API BOOL GetStringTypeExW(LCID locale, DWORD infoType, LPCWSTR src, int cchSrc, LPWORD charType);
TVX_PLATFORM_API BOOL GetStringTypeW(DWORD infoType, LPCWSTR src, int cchSrc, LPWORD charType);
#define GetStringTypeEx GetStringTypeExW
