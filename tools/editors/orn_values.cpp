// Counts and stored values of the editors.
#include "orn_values.h"

#include <cerrno>
#include <climits>
#include <cmath>
#include <cwchar>


namespace {

// Turns untrusted numbers and texts into ints without overflow, keeping no state between calls.
// Text from both readers ends in LeadingInteger and then Clamp, but they differ in strictness: an
// argument "12abc" reads as 12, while a stored "12abc" gives the default.
int Clamp(long long v) {
  return v < INT_MIN ? INT_MIN : v > INT_MAX ? INT_MAX : static_cast<int>(v);
}

bool IsBlank(TCHAR c) {
  return c == L' ' || c == L'\t' || c == L'\r' || c == L'\n';
}

// The leading decimal integer of a text; 0 without one.
long long LeadingInteger(const TCHAR* s) {
  while (IsBlank(*s)) ++s;
  bool negative = false;
  if (*s == L'+' || *s == L'-') negative = *s++ == L'-';
  long long v = 0;
  for (; *s >= L'0' && *s <= L'9'; ++s) {
    // Stops growing at ten billion, far below overflow yet beyond the int range, so Clamp still
    // saturates. Further digits are skipped.
    if (v < 10000000000LL) v = v * 10 + (*s - L'0');
  }
  return negative ? -v : v;
}

}  // namespace

OrnCount Orn_ReadCount(const resbuf* arg, int* out) {
  if (!arg) return OrnCount::kMissing;
  switch (arg->restype) {
    case RTSHORT:
      *out = arg->resval.rint;
      return OrnCount::kOk;
    case RTLONG:
      *out = arg->resval.rlong;
      return OrnCount::kOk;
    case RTREAL: {
      double r = std::trunc(arg->resval.rreal);
      // NaN fails both range comparisons and would reach the cast, which is undefined for it;
      // infinities are clamped.
      if (std::isnan(r)) return OrnCount::kWrong;
      *out = r < INT_MIN ? INT_MIN : r > INT_MAX ? INT_MAX : static_cast<int>(r);
      return OrnCount::kOk;
    }
    // Text without digits, or a null pointer, gives 0 with kOk.
    case RTSTR:
      *out = Clamp(LeadingInteger(arg->resval.rstring ? arg->resval.rstring : L""));
      return OrnCount::kOk;
    default:
      return OrnCount::kWrong;
  }
}

int Orn_ParseStoredCount(const TCHAR* text, int def) {
  if (!text) return def;
  const TCHAR* s = text;
  while (IsBlank(*s)) ++s;
  const TCHAR* start = s;
  if (*s == L'+' || *s == L'-') ++s;
  const TCHAR* digits = s;
  while (*s >= L'0' && *s <= L'9') ++s;
  // A lone sign has no digits and gives the default.
  if (s == digits) return def;
  while (IsBlank(*s)) ++s;
  if (*s) return def;
  return Clamp(LeadingInteger(start));
}

CString Orn_StripTrailingControls(const CString& text) {
  // Only the end is trimmed: "a\tb\r\n" becomes "a\tb", and trailing spaces stay.
  std::wstring s = static_cast<const TCHAR*>(text);
  while (!s.empty() && static_cast<unsigned>(s.back()) < 0x20) s.pop_back();
  return CString(s.c_str());
}
