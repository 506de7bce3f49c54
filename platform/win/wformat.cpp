/*
 * Rewrites a format string conversion by conversion into the C library's spelling and then formats
 * with vswprintf. The variadic functions only gather their arguments and pass them on, most of
 * them to tvx_vswprintf, which fills a caller's buffer, while tvx_format uses tvx_vformat, which
 * grows its own. The two work together: when the text does not fit the caller's buffer,
 * tvx_vswprintf has tvx_vformat produce the whole text and copies the part that fits. An argument
 * list is used up by formatting, so each attempt works on a va_copy.
 */
#include "win/wformat.h"

#include <cwchar>
#include <cwctype>
#include <vector>

// Copies plain text and "%%" unchanged and rewrites the length and letter of each conversion: "%s"
// becomes "%ls", "%hs" and "%S" become "%s", "%ld" becomes "%d" and "%I64d" becomes "%lld". The
// number and order of arguments stay the same.
std::wstring tvx_translate_format(const wchar_t* fmt) {
  std::wstring out;
  if (!fmt) return out;
  for (const wchar_t* p = fmt; *p;) {
    if (*p != L'%') {
      out += *p++;
      continue;
    }
    out += *p++;
    if (*p == L'%') {
      out += *p++;
      continue;
    }
    // flags, width, precision
    while (*p && std::wcschr(L"-+ #0", *p)) out += *p++;
    while (*p && (std::iswdigit(*p) || *p == L'*')) out += *p++;
    if (*p == L'.') {
      out += *p++;
      while (*p && (std::iswdigit(*p) || *p == L'*')) out += *p++;
    }
    // length modifiers as the host reads them
    std::wstring len;
    // "I64" and "I32" must be tested before the bare "I", which means pointer size and would
    // otherwise leave the digits behind.
    if (p[0] == L'I' && p[1] == L'6' && p[2] == L'4') {
      len = L"ll";
      p += 3;
    } else if (p[0] == L'I' && p[1] == L'3' && p[2] == L'2') {
      p += 3;
    } else if (p[0] == L'I') {
      len = L"z";
      p += 1;
    } else {
      while (*p && std::wcschr(L"hlLjzt", *p)) len += *p++;
    }
    wchar_t conv = *p;
    if (!conv) break;
    ++p;
    switch (conv) {
      case L's':
        out += (len == L"h") ? L"s" : L"ls";
        break;
      case L'S':
        out += (len == L"l" || len == L"w") ? L"ls" : L"s";
        break;
      case L'c':
        out += (len == L"h") ? L"c" : L"lc";
        break;
      case L'C':
        out += (len == L"l") ? L"lc" : L"c";
        break;
      case L'd':
      case L'i':
      case L'u':
      case L'x':
      case L'X':
      case L'o':
        // "l" is 32 bits on the host; the value arrives as int either way.
        if (len == L"l") len.clear();
        out += len;
        out += conv;
        break;
      // Other conversions, such as floating point, keep their length modifier.
      default:
        out += len;
        out += conv;
        break;
    }
  }
  return out;
}

int tvx_vswprintf(wchar_t* buf, std::size_t count, const wchar_t* fmt, va_list ap) {
  if (!buf || count == 0) return -1;
  std::wstring f = tvx_translate_format(fmt);
  va_list copy;
  va_copy(copy, ap);
  int n = std::vswprintf(buf, count, f.c_str(), copy);
  va_end(copy);
  if (n < 0) {
    // vswprintf leaves the buffer unspecified when the text does not fit: cut it ourselves.
    std::wstring whole = tvx_vformat(fmt, ap);
    std::size_t k = whole.size() < count - 1 ? whole.size() : count - 1;
    std::wmemcpy(buf, whole.data(), k);
    buf[k] = L'\0';
    return whole.size() < count ? static_cast<int>(k) : -1;
  }
  return n;
}

std::wstring tvx_vformat(const wchar_t* fmt, va_list ap) {
  std::wstring f = tvx_translate_format(fmt);
  std::vector<wchar_t> buf(256);
  for (;;) {
    va_list copy;
    va_copy(copy, ap);
    int n = std::vswprintf(buf.data(), buf.size(), f.c_str(), copy);
    va_end(copy);
    if (n >= 0) return std::wstring(buf.data(), static_cast<std::size_t>(n));
    // vswprintf returns a negative value both for a small buffer and for a conversion it cannot
    // do, without telling the size needed. So the buffer grows fourfold from 256, and past 16M
    // characters the second cause is assumed and an empty string returned.
    if (buf.size() > (1u << 24)) return std::wstring();  // not a size problem: a bad conversion
    buf.resize(buf.size() * 4);
  }
}

int tvx_swprintf(wchar_t* buf, std::size_t count, const wchar_t* fmt, ...) {
  va_list ap;
  va_start(ap, fmt);
  int n = tvx_vswprintf(buf, count, fmt, ap);
  va_end(ap);
  return n;
}

std::wstring tvx_format(const wchar_t* fmt, ...) {
  va_list ap;
  va_start(ap, fmt);
  std::wstring s = tvx_vformat(fmt, ap);
  va_end(ap);
  return s;
}

int swprintf_s(wchar_t* buf, std::size_t count, const wchar_t* fmt, ...) {
  va_list ap;
  va_start(ap, fmt);
  int n = tvx_vswprintf(buf, count, fmt, ap);
  va_end(ap);
  return n;
}

int _snwprintf(wchar_t* buf, std::size_t count, const wchar_t* fmt, ...) {
  va_list ap;
  va_start(ap, fmt);
  // The terminator is not part of count here, hence the one more. For the largest size_t the sum
  // would wrap to 0, so count is then passed as it is.
  int n = tvx_vswprintf(buf, count + 1 > count ? count + 1 : count, fmt, ap);
  va_end(ap);
  return n;
}

int _snwprintf_s(wchar_t* buf, std::size_t size, std::size_t count, const wchar_t* fmt, ...) {
  va_list ap;
  va_start(ap, fmt);
  // The smaller limit wins: size 10 with count 3 allows three characters and the terminator.
  std::size_t lim = count + 1 < size ? count + 1 : size;
  int n = tvx_vswprintf(buf, lim, fmt, ap);
  va_end(ap);
  return n;
}

int _vsnwprintf(wchar_t* buf, std::size_t count, const wchar_t* fmt, va_list ap) {
  return tvx_vswprintf(buf, count + 1, fmt, ap);
}

namespace {
constexpr std::size_t kUnbounded = 1u << 20;
}

int _swprintf(wchar_t* buf, const wchar_t* fmt, ...) {
  va_list ap;
  va_start(ap, fmt);
  int n = tvx_vswprintf(buf, kUnbounded, fmt, ap);
  va_end(ap);
  return n;
}

int wsprintfW(wchar_t* buf, const wchar_t* fmt, ...) {
  va_list ap;
  va_start(ap, fmt);
  // wsprintf never writes more than 1024 characters.
  int n = tvx_vswprintf(buf, 1025, fmt, ap);
  va_end(ap);
  return n;
}
