// Point texts of the group selection palette.
#include "gsel_text.h"

#include <cmath>
#include <cwchar>

namespace {

bool IsDigit(TCHAR c) {
  return c >= L'0' && c <= L'9';
}

bool IsBlank(TCHAR c) {
  return c == L' ' || c == L'\t' || c == L'\r' || c == L'\n' || c == L'\v' || c == L'\f';
}

}  // namespace

// Copies only sign, digits, one point and a complete exponent into number, so wcstod is never
// handed other notations it knows, such as hexadecimal, "inf" or "nan".
double GSel_LeadingNumber(const TCHAR* piece) {
  if (!piece) return 0.0;
  const TCHAR* p = piece;
  while (IsBlank(*p)) ++p;
  std::wstring number;
  if (*p == L'+' || *p == L'-') number += *p++;
  bool digits = false;
  while (IsDigit(*p)) {
    number += *p++;
    digits = true;
  }
  if (*p == L'.') {
    number += *p++;
    while (IsDigit(*p)) {
      number += *p++;
      digits = true;
    }
  }
  // A lone sign or point, as in "-" or "+.", ends here as 0.
  if (!digits) return 0.0;
  // An exponent counts only with its digits ("1e" is 1).
  if (*p == L'e' || *p == L'E') {
    // Looks ahead without moving p: "2e+" has no digit after the sign, so number stays "2".
    const TCHAR* e = p + 1;
    if (*e == L'+' || *e == L'-') ++e;
    if (IsDigit(*e)) {
      while (p < e) number += *p++;
      while (IsDigit(*p)) number += *p++;
    }
  }
  double value = std::wcstod(number.c_str(), nullptr);
  return std::isfinite(value) ? value : 0.0;
}

void GSel_ReadPoint(const TCHAR* text, double point[3]) {
  std::wstring rest = text ? text : L"";
  // The added comma closes the last piece: "10,20" gives "10", "20", then an empty rest without a
  // comma, so the point is 10, 20, 0. Text after a third comma is ignored.
  rest += L",";
  for (int i = 0; i < 3; ++i) {
    size_t comma = rest.find(L',');
    std::wstring piece;
    if (comma == std::wstring::npos) {
      piece = L"0.0";
    } else {
      piece = rest.substr(0, comma);
      rest.erase(0, comma + 1);
    }
    point[i] = GSel_LeadingNumber(piece.c_str());
  }
}

short GSel_SwitchValue(bool objectsAuto, bool pointAuto, const TCHAR* text) {
  bool hasText = text && *text;
  return static_cast<short>((objectsAuto ? 2 : 0) + (pointAuto && hasText ? 1 : 0));
}

bool GSel_PointCommandText(const TCHAR* text, int osmode, CString* out) {
  CString typed;
  if (osmode > 0)
    typed.Format(L"'osmode\n0\n%s\n'osmode\n%d", text ? text : L"", osmode);
  else
    typed = text ? text : L"";
  typed += L"\n";
  // The limit covers the osmode wrapping and the line end too; on false, out is left untouched.
  if (typed.GetLength() > 255) return false;
  if (out) *out = typed;
  return true;
}

CString GSel_Trim(const TCHAR* text) {
  std::wstring s = text ? text : L"";
  size_t a = 0, b = s.size();
  while (a < b && IsBlank(s[a])) ++a;
  while (b > a && IsBlank(s[b - 1])) --b;
  return CString(s.substr(a, b - a).c_str());
}
