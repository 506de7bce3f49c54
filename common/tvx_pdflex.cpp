/*
 * Cuts a line of text into tokens with one character of lookahead, and packs and unpacks the
 * values. A value is a text with a three-letter kind, a colon and a payload; "NUL" alone means
 * that nothing was read. TvxPdfReader::Start comes first, and each reading function leaves the
 * lookahead on the first character it did not use. Errors travel as values of the kind "ERR".
 */
#include "tvx_pdflex.h"

#include <cstdio>
#include <cwchar>

const wchar_t kTvxPdfSyntaxError[] = L"ERR:文法エラーです。";
const wchar_t kTvxPdfOpenStringError[] = L"ERR:文字列が閉じていません。";

namespace {

// ASCII only: the format's letters are ASCII, and the reader must not depend on the locale.
wchar_t Upper(wchar_t c) {
  return c >= L'a' && c <= L'z' ? static_cast<wchar_t>(c - L'a' + L'A') : c;
}
bool IsDigit(wchar_t c) {
  return c >= L'0' && c <= L'9';
}
bool IsWordChar(wchar_t c) {
  return IsDigit(c) || (c >= L'A' && c <= L'Z') || c == L'$';
}

// Digits from the lookahead on.
std::wstring DigitRun(TvxPdfReader& r) {
  r.errCol = r.lookAt;
  std::wstring run;
  while (IsDigit(r.look)) {
    run += r.look;
    TvxPdf_NextChar(r);
  }
  return run;
}

}  // namespace

void TvxPdfReader::Start(const std::wstring& text) {
  line = text;
  pos = 0;
  look = 0;
  lookAt = 0;
  errCol = 0;
  // Loads the first lookahead, which the reading functions expect to find in place.
  TvxPdf_NextChar(*this);
}

wchar_t TvxPdf_NextChar(TvxPdfReader& r) {
  for (;;) {
    if (r.pos >= r.line.size()) {
      r.lookAt = r.line.size();
      // Kept past the end, so further calls go on returning 0.
      r.pos = r.line.size() + 1;
      return r.look = 0;
    }
    size_t at = r.pos++;
    wchar_t c = r.line[at];
    if (c == L' ') continue;
    c = Upper(c);
    if (c == L'{') {
      size_t close = r.line.find(L'}', r.pos);
      if (close == std::wstring::npos) {
        // An unclosed brace swallows the rest of the line; the next round then reports the end.
        r.pos = r.line.size();
        continue;
      }
      r.pos = close + 1;
      continue;
    }
    r.lookAt = at;
    return r.look = c;
  }
}

// One letter or "$" makes the whole word an identifier: "12" gives "INT:12", "12A" gives
// "IDF:12A".
std::wstring TvxPdf_ReadWord(TvxPdfReader& r) {
  r.errCol = r.lookAt;
  std::wstring word;
  bool letter = false;
  while (IsWordChar(r.look)) {
    if (!IsDigit(r.look)) letter = true;
    word += r.look;
    TvxPdf_NextChar(r);
  }
  if (word.empty()) return L"NUL";
  return (letter ? L"IDF:" : L"INT:") + word;
}

// The lookahead must be on the point, with the digits before it already in `digits`. For "1.5E+3"
// it gets "1" and returns the number 1500. The exponent needs its sign: "1.5E3" is a syntax error.
std::wstring TvxPdf_ReadFraction(TvxPdfReader& r, const std::wstring& digits) {
  TvxPdf_NextChar(r);  // the point
  std::wstring fraction = DigitRun(r);
  if (fraction.empty()) return L"NUL";
  std::wstring text = digits + L"." + fraction;
  if (r.look == L'E') {
    wchar_t sign = TvxPdf_NextChar(r);
    if (sign != L'+' && sign != L'-') return kTvxPdfSyntaxError;
    TvxPdf_NextChar(r);
    std::wstring exponent = DigitRun(r);
    if (exponent.empty()) return kTvxPdfSyntaxError;
    text += L"E";
    text += sign;
    text += exponent;
  }
  return TvxPdf_Num(std::wcstod(text.c_str(), nullptr));
}

// Takes the text straight from the line, since TvxPdf_NextChar would drop blanks and braces and
// change the case.
std::wstring TvxPdf_ReadString(TvxPdfReader& r) {
  r.errCol = r.lookAt;
  size_t start = r.lookAt + 1;
  size_t close = r.line.find(L'"', start);
  if (close == std::wstring::npos) {
    r.pos = r.line.size();
    TvxPdf_NextChar(r);
    return kTvxPdfOpenStringError;
  }
  std::wstring text = r.line.substr(start, close - start);
  r.pos = close + 1;
  TvxPdf_NextChar(r);
  return L"TXT:" + text;
}

// `kind` must have at least three characters; a shorter value simply does not match.
bool TvxPdf_IsKind(const std::wstring& value, const wchar_t* kind) {
  return value.compare(0, 3, kind, 3) == 0;
}
bool TvxPdf_IsNumber(const std::wstring& value) {
  return TvxPdf_IsKind(value, L"NUM") || TvxPdf_IsKind(value, L"INT");
}
bool TvxPdf_IsError(const std::wstring& value) {
  return TvxPdf_IsKind(value, L"ERR");
}

std::wstring TvxPdf_Payload(const std::wstring& value) {
  return value.size() > 4 ? value.substr(4) : std::wstring();
}

// Sixteen significant digits each, separated by commas: 2.5 as "NUM" gives
// "NUM:+2.500000000000000E+00".
std::wstring TvxPdf_Format(const wchar_t* kind, const double* numbers, int count) {
  std::wstring text = std::wstring(kind, 3) + L":";
  for (int i = 0; i < count; ++i) {
    char buf[64];
    std::snprintf(buf, sizeof buf, "%+.15E", numbers[i]);
    if (i) text += L',';
    for (const char* p = buf; *p; ++p) text += static_cast<wchar_t>(*p);
  }
  return text;
}

std::wstring TvxPdf_Num(double value) {
  return TvxPdf_Format(L"NUM", &value, 1);
}

// Accepts any kind, but the count must fit exactly. On false, earlier elements of `numbers` may
// already be overwritten.
bool TvxPdf_ReadNumbers(const std::wstring& value, double* numbers, int count) {
  if (value.size() < 4 || value[3] != L':') return false;
  size_t at = 4;
  for (int i = 0; i < count; ++i) {
    size_t end = value.find(L',', at);
    // A comma must follow every part but the last: "NUM:1,2" with count 3 fails at the second
    // part.
    if ((end == std::wstring::npos) != (i == count - 1)) return false;
    std::wstring part = value.substr(at, end == std::wstring::npos ? std::wstring::npos : end - at);
    if (part.empty()) return false;
    wchar_t* stop = nullptr;
    numbers[i] = std::wcstod(part.c_str(), &stop);
    if (!stop || *stop) return false;
    at = end + 1;
  }
  return true;
}
