// CString: the UI framework's wide string, with the members the product calls. Value semantics on
// a std::wstring; GetBuffer/ReleaseBuffer expose the storage as the framework does.
#pragma once

#include <cstdarg>
#include <functional>
#include <string>
#include <string_view>

#include "win/wintypes.h"

class TVX_PLATFORM_API CString {
 public:
  CString() = default;
  CString(const wchar_t* s) : m_s(s ? s : L"") {}  // NOLINT(google-explicit-constructor)
  CString(const wchar_t* s, int len)
      : m_s(s ? std::wstring(s, static_cast<std::size_t>(len)) : std::wstring()) {}
  CString(wchar_t ch, int repeat = 1) : m_s(static_cast<std::size_t>(repeat > 0 ? repeat : 0), ch) {}
  // Narrow text is taken in the ANSI code page (CP932).
  CString(const char* s);                           // NOLINT(google-explicit-constructor)
  CString(const std::wstring& s) : m_s(s) {}        // NOLINT(google-explicit-constructor)
  CString(std::wstring&& s) : m_s(std::move(s)) {}  // NOLINT(google-explicit-constructor)
  CString(std::wstring_view s) : m_s(s) {}          // NOLINT(google-explicit-constructor)

  // Access
  int GetLength() const { return static_cast<int>(m_s.size()); }
  bool IsEmpty() const { return m_s.empty(); }
  void Empty() { m_s.clear(); }
  wchar_t GetAt(int i) const { return m_s[static_cast<std::size_t>(i)]; }
  void SetAt(int i, wchar_t ch) { m_s[static_cast<std::size_t>(i)] = ch; }
  wchar_t operator[](int i) const { return m_s[static_cast<std::size_t>(i)]; }
  operator const wchar_t*() const { return m_s.c_str(); }  // NOLINT(google-explicit-constructor)
  const wchar_t* GetString() const { return m_s.c_str(); }
  const std::wstring& str() const { return m_s; }
  std::wstring& str() { return m_s; }

  // Assignment and concatenation
  CString& operator=(const wchar_t* s) {
    m_s = s ? s : L"";
    return *this;
  }
  CString& operator=(wchar_t ch) {
    m_s.assign(1, ch);
    return *this;
  }
  CString& operator=(const char* s) { return *this = CString(s); }
  CString& operator+=(const CString& s) {
    m_s += s.m_s;
    return *this;
  }
  CString& operator+=(const wchar_t* s) {
    if (s) m_s += s;
    return *this;
  }
  CString& operator+=(wchar_t ch) {
    m_s += ch;
    return *this;
  }
  void Append(const wchar_t* s) { *this += s; }
  void Append(const wchar_t* s, int n) {
    if (s && n > 0) m_s.append(s, static_cast<std::size_t>(n));
  }
  void AppendChar(wchar_t ch) { m_s += ch; }

  // Comparison: Compare is ordinal; CompareNoCase folds case (ASCII and full-width Latin).
  int Compare(const wchar_t* s) const;
  int CompareNoCase(const wchar_t* s) const;
  int Collate(const wchar_t* s) const { return Compare(s); }
  int CollateNoCase(const wchar_t* s) const { return CompareNoCase(s); }

  // Extraction
  CString Mid(int first) const;
  CString Mid(int first, int count) const;
  CString Left(int count) const;
  CString Right(int count) const;
  CString SpanIncluding(const wchar_t* set) const;
  CString SpanExcluding(const wchar_t* set) const;
  CString Tokenize(const wchar_t* delims, int& start) const;

  // Search: -1 when not found.
  int Find(wchar_t ch, int start = 0) const;
  int Find(const wchar_t* sub, int start = 0) const;
  int ReverseFind(wchar_t ch) const;
  int FindOneOf(const wchar_t* set) const;

  // Changes
  int Replace(wchar_t from, wchar_t to);
  int Replace(const wchar_t* from, const wchar_t* to);
  int Remove(wchar_t ch);
  int Insert(int index, wchar_t ch);
  int Insert(int index, const wchar_t* s);
  int Delete(int index, int count = 1);
  CString& MakeUpper();
  CString& MakeLower();
  CString& MakeReverse();
  CString& Trim();
  CString& Trim(wchar_t ch);
  CString& Trim(const wchar_t* set);
  CString& TrimLeft();
  CString& TrimLeft(wchar_t ch);
  CString& TrimLeft(const wchar_t* set);
  CString& TrimRight();
  CString& TrimRight(wchar_t ch);
  CString& TrimRight(const wchar_t* set);
  void Truncate(int len) {
    if (len >= 0 && static_cast<std::size_t>(len) < m_s.size()) m_s.resize(static_cast<std::size_t>(len));
  }

  // Formatting with the host's wide-format semantics (see win/wformat.h).
  void Format(const wchar_t* fmt, ...);
  void FormatV(const wchar_t* fmt, va_list ap);
  void AppendFormat(const wchar_t* fmt, ...);
  void AppendFormatV(const wchar_t* fmt, va_list ap);

  // Buffer access: the returned storage holds at least minLength characters and a terminator.
  wchar_t* GetBuffer(int minLength = 0);
  wchar_t* GetBufferSetLength(int length);
  // Sets the length to newLength, or to the terminated length when -1.
  void ReleaseBuffer(int newLength = -1);
  void ReleaseBufferSetLength(int newLength) { ReleaseBuffer(newLength); }
  void Preallocate(int length) { m_s.reserve(static_cast<std::size_t>(length > 0 ? length : 0)); }

  // Resource strings of the module whose resources are current (see mfc resources).
  BOOL LoadString(UINT id);

  friend CString operator+(const CString& a, const CString& b) { return CString(a.m_s + b.m_s); }
  friend CString operator+(const CString& a, const wchar_t* b) { return CString(a.m_s + (b ? b : L"")); }
  friend CString operator+(const wchar_t* a, const CString& b) { return CString((a ? a : L"") + b.m_s); }
  friend CString operator+(const CString& a, wchar_t b) { return CString(a.m_s + b); }
  friend CString operator+(wchar_t a, const CString& b) { return CString(std::wstring(1, a) + b.m_s); }
  friend bool operator==(const CString& a, const CString& b) { return a.m_s == b.m_s; }
  friend bool operator==(const CString& a, const wchar_t* b) { return a.m_s == (b ? b : L""); }
  friend bool operator==(const wchar_t* a, const CString& b) { return b == a; }
  friend bool operator!=(const CString& a, const CString& b) { return !(a == b); }
  friend bool operator!=(const CString& a, const wchar_t* b) { return !(a == b); }
  friend bool operator!=(const wchar_t* a, const CString& b) { return !(b == a); }
  friend bool operator<(const CString& a, const CString& b) { return a.m_s < b.m_s; }
  friend bool operator>(const CString& a, const CString& b) { return a.m_s > b.m_s; }
  friend bool operator<=(const CString& a, const CString& b) { return a.m_s <= b.m_s; }
  friend bool operator>=(const CString& a, const CString& b) { return a.m_s >= b.m_s; }

 private:
  std::wstring m_s;
};

using CStringW = CString;
using LPCTSTR_CString = const CString&;

template <>
struct std::hash<CString> {
  std::size_t operator()(const CString& s) const noexcept { return std::hash<std::wstring>()(s.str()); }
};

// Case folding shared by CString and the platform's name comparisons: ASCII and full-width Latin.
TVX_PLATFORM_API wchar_t tvx_fold_case(wchar_t ch);
// Inline: the modules' name checks ask it for every character of every command name.
inline wchar_t tvx_upper_case(wchar_t ch) {
  if (ch >= L'a' && ch <= L'z') return static_cast<wchar_t>(ch - L'a' + L'A');
  if (ch >= 0xFF41 && ch <= 0xFF5A) return static_cast<wchar_t>(ch - 0xFF41 + 0xFF21);
  if (ch >= 0xE0 && ch <= 0xFE && ch != 0xF7) return static_cast<wchar_t>(ch - 0x20);
  return ch;
}
TVX_PLATFORM_API int tvx_compare_no_case(const wchar_t* a, const wchar_t* b);
