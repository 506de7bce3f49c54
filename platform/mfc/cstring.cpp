#include "mfc/cstring.h"

#include <algorithm>
#include <cstring>
#include <cwchar>
#include <cwctype>

#include "win/codepage.h"
#include "win/wformat.h"

CString::CString(const char* s) : m_s(tvx_ansi_to_wide(s)) {}

wchar_t tvx_fold_case(wchar_t ch) {
  if (ch >= L'A' && ch <= L'Z') return static_cast<wchar_t>(ch - L'A' + L'a');
  if (ch >= 0xFF21 && ch <= 0xFF3A) return static_cast<wchar_t>(ch - 0xFF21 + 0xFF41);
  if (ch >= 0xC0 && ch <= 0xDE && ch != 0xD7) return static_cast<wchar_t>(ch + 0x20);
  return ch;
}

int tvx_compare_no_case(const wchar_t* a, const wchar_t* b) {
  if (!a) a = L"";
  if (!b) b = L"";
  for (;; ++a, ++b) {
    // Equal letters need no folding: most compared names match as they are.
    if (*a == *b) {
      if (!*a) return 0;
      continue;
    }
    wchar_t x = tvx_fold_case(*a), y = tvx_fold_case(*b);
    if (x != y) return x < y ? -1 : 1;
    if (!x) return 0;
  }
}

int CString::Compare(const wchar_t* s) const {
  int r = std::wcscmp(m_s.c_str(), s ? s : L"");
  return r < 0 ? -1 : (r > 0 ? 1 : 0);
}

int CString::CompareNoCase(const wchar_t* s) const {
  return tvx_compare_no_case(m_s.c_str(), s);
}

CString CString::Mid(int first) const {
  return Mid(first, GetLength());
}

CString CString::Mid(int first, int count) const {
  if (first < 0) first = 0;
  if (count < 0) count = 0;
  if (first >= GetLength()) return CString();
  return CString(m_s.substr(static_cast<std::size_t>(first), static_cast<std::size_t>(count)));
}

CString CString::Left(int count) const {
  return count <= 0 ? CString() : CString(m_s.substr(0, static_cast<std::size_t>(count)));
}

CString CString::Right(int count) const {
  if (count <= 0) return CString();
  if (count >= GetLength()) return *this;
  return CString(m_s.substr(m_s.size() - static_cast<std::size_t>(count)));
}

CString CString::SpanIncluding(const wchar_t* set) const {
  return Left(static_cast<int>(std::wcsspn(m_s.c_str(), set ? set : L"")));
}

CString CString::SpanExcluding(const wchar_t* set) const {
  return Left(static_cast<int>(std::wcscspn(m_s.c_str(), set ? set : L"")));
}

CString CString::Tokenize(const wchar_t* delims, int& start) const {
  if (start < 0 || start >= GetLength()) {
    start = -1;
    return CString();
  }
  std::wstring_view d(delims ? delims : L"");
  std::size_t b = m_s.find_first_not_of(d, static_cast<std::size_t>(start));
  if (b == std::wstring::npos) {
    start = -1;
    return CString();
  }
  std::size_t e = m_s.find_first_of(d, b);
  if (e == std::wstring::npos) e = m_s.size();
  start = static_cast<int>(e + 1);
  return CString(m_s.substr(b, e - b));
}

int CString::Find(wchar_t ch, int start) const {
  if (start < 0 || start > GetLength()) return -1;
  std::size_t p = m_s.find(ch, static_cast<std::size_t>(start));
  return p == std::wstring::npos ? -1 : static_cast<int>(p);
}

int CString::Find(const wchar_t* sub, int start) const {
  if (!sub || start < 0 || start > GetLength()) return -1;
  std::size_t p = m_s.find(sub, static_cast<std::size_t>(start));
  return p == std::wstring::npos ? -1 : static_cast<int>(p);
}

int CString::ReverseFind(wchar_t ch) const {
  std::size_t p = m_s.rfind(ch);
  return p == std::wstring::npos ? -1 : static_cast<int>(p);
}

int CString::FindOneOf(const wchar_t* set) const {
  std::size_t p = m_s.find_first_of(set ? set : L"");
  return p == std::wstring::npos ? -1 : static_cast<int>(p);
}

int CString::Replace(wchar_t from, wchar_t to) {
  int n = 0;
  for (auto& c : m_s)
    if (c == from) {
      c = to;
      ++n;
    }
  return n;
}

int CString::Replace(const wchar_t* from, const wchar_t* to) {
  if (!from || !*from) return 0;
  std::wstring f(from), t(to ? to : L"");
  int n = 0;
  std::wstring out;
  std::size_t pos = 0;
  for (;;) {
    std::size_t p = m_s.find(f, pos);
    if (p == std::wstring::npos) break;
    out.append(m_s, pos, p - pos);
    out += t;
    pos = p + f.size();
    ++n;
  }
  if (n) {
    out.append(m_s, pos, std::wstring::npos);
    m_s.swap(out);
  }
  return n;
}

int CString::Remove(wchar_t ch) {
  auto old = m_s.size();
  m_s.erase(std::remove(m_s.begin(), m_s.end(), ch), m_s.end());
  return static_cast<int>(old - m_s.size());
}

int CString::Insert(int index, wchar_t ch) {
  index = std::clamp(index, 0, GetLength());
  m_s.insert(static_cast<std::size_t>(index), 1, ch);
  return GetLength();
}

int CString::Insert(int index, const wchar_t* s) {
  index = std::clamp(index, 0, GetLength());
  if (s) m_s.insert(static_cast<std::size_t>(index), s);
  return GetLength();
}

int CString::Delete(int index, int count) {
  if (index < 0) index = 0;
  if (count > 0 && index < GetLength())
    m_s.erase(static_cast<std::size_t>(index), static_cast<std::size_t>(count));
  return GetLength();
}

CString& CString::MakeUpper() {
  for (auto& c : m_s) c = tvx_upper_case(c);
  return *this;
}

CString& CString::MakeLower() {
  for (auto& c : m_s) c = tvx_fold_case(c);
  return *this;
}

CString& CString::MakeReverse() {
  std::reverse(m_s.begin(), m_s.end());
  return *this;
}

namespace {
bool IsBlank(wchar_t c) {
  return c == L' ' || c == L'\t' || c == L'\r' || c == L'\n' || c == L'\v' || c == L'\f';
}
}  // namespace

CString& CString::TrimLeft() {
  std::size_t i = 0;
  while (i < m_s.size() && IsBlank(m_s[i])) ++i;
  m_s.erase(0, i);
  return *this;
}

CString& CString::TrimRight() {
  std::size_t n = m_s.size();
  while (n > 0 && IsBlank(m_s[n - 1])) --n;
  m_s.resize(n);
  return *this;
}

CString& CString::TrimLeft(const wchar_t* set) {
  std::size_t i = m_s.find_first_not_of(set ? set : L"");
  m_s.erase(0, i == std::wstring::npos ? m_s.size() : i);
  return *this;
}

CString& CString::TrimRight(const wchar_t* set) {
  std::size_t i = m_s.find_last_not_of(set ? set : L"");
  m_s.resize(i == std::wstring::npos ? 0 : i + 1);
  return *this;
}

CString& CString::TrimLeft(wchar_t ch) {
  const wchar_t set[2] = {ch, 0};
  return TrimLeft(set);
}

CString& CString::TrimRight(wchar_t ch) {
  const wchar_t set[2] = {ch, 0};
  return TrimRight(set);
}

CString& CString::Trim() {
  return TrimRight().TrimLeft();
}
CString& CString::Trim(wchar_t ch) {
  return TrimRight(ch).TrimLeft(ch);
}
CString& CString::Trim(const wchar_t* set) {
  return TrimRight(set).TrimLeft(set);
}

void CString::FormatV(const wchar_t* fmt, va_list ap) {
  m_s = tvx_vformat(fmt, ap);
}

void CString::Format(const wchar_t* fmt, ...) {
  va_list ap;
  va_start(ap, fmt);
  m_s = tvx_vformat(fmt, ap);
  va_end(ap);
}

void CString::AppendFormatV(const wchar_t* fmt, va_list ap) {
  m_s += tvx_vformat(fmt, ap);
}

void CString::AppendFormat(const wchar_t* fmt, ...) {
  va_list ap;
  va_start(ap, fmt);
  m_s += tvx_vformat(fmt, ap);
  va_end(ap);
}

wchar_t* CString::GetBuffer(int minLength) {
  if (minLength > GetLength()) m_s.resize(static_cast<std::size_t>(minLength), L'\0');
  return m_s.data();
}

wchar_t* CString::GetBufferSetLength(int length) {
  m_s.resize(static_cast<std::size_t>(length > 0 ? length : 0), L'\0');
  return m_s.data();
}

void CString::ReleaseBuffer(int newLength) {
  if (newLength < 0) newLength = static_cast<int>(std::wcslen(m_s.c_str()));
  m_s.resize(static_cast<std::size_t>(std::min(newLength, GetLength())));
}

// The string table of the module whose resources are current (mfc/resources.cpp).
bool tvx_load_resource_string(UINT id, std::wstring& out);

BOOL CString::LoadString(UINT id) {
  std::wstring s;
  if (!tvx_load_resource_string(id, s)) return FALSE;
  m_s = s;
  return TRUE;
}
