// The arithmetic evaluator behind dll_tvxlt_calc: recursive descent over the text, angles in
// degrees. One evaluation at a time (the read position is module-wide, as every caller runs on the
// host's command thread).
#include <cmath>
#include <cwchar>

#include "tvxdll_exports.h"

namespace {

constexpr int kCalcTextLen = 256;  // work buffer of the text
constexpr int kCalcTokenLen = 80;  // work buffer of one number or name

struct CalcState {
  wchar_t text[kCalcTextLen];
  const wchar_t* pos;
  wchar_t current;
  int depth;
};
CalcState g_calc;

bool IsDigit(wchar_t c) {
  return c >= L'0' && c <= L'9';
}
bool IsLetter(wchar_t c) {
  return (c >= L'a' && c <= L'z') || (c >= L'A' && c <= L'Z');
}

bool SameNoCase(const wchar_t* a, const wchar_t* b) {
  for (; *a && *b; ++a, ++b) {
    wchar_t x = (*a >= L'A' && *a <= L'Z') ? *a + 32 : *a;
    wchar_t y = (*b >= L'A' && *b <= L'Z') ? *b + 32 : *b;
    if (x != y) return false;
  }
  return *a == *b;
}

// Every intermediate value must be a finite number: a division by zero or the square root of a
// negative number is a failed evaluation, never a success.
bool Finite(double v) {
  return std::isfinite(v);
}

bool Tvx_CalcExpr(double& value);

// Blanks (U+0020 only) may stand anywhere, also inside numbers and names.
void Tvx_CalcNextChar() {
  while (*g_calc.pos == L' ') ++g_calc.pos;
  g_calc.current = *g_calc.pos;
  if (g_calc.current == L'\0') return;
  ++g_calc.pos;
  if (g_calc.current == L'(') ++g_calc.depth;
  if (g_calc.current == L')') --g_calc.depth;
}

bool Tvx_CalcConstant(const wchar_t* name, double& value) {
  if (SameNoCase(name, L"pi")) {
    value = 3.141592653589793;
    return true;
  }
  return false;
}

bool Tvx_CalcFunction(const wchar_t* name, double arg, double& value) {
  if (SameNoCase(name, L"sin")) {
    value = std::sin(arg * 0.017453292519943295);
  } else if (SameNoCase(name, L"cos")) {
    value = std::cos(arg * 0.017453292519943295);
  } else if (SameNoCase(name, L"tan")) {
    value = std::tan(arg * 0.017453292519943295);
  } else if (SameNoCase(name, L"atan")) {
    value = std::atan(arg) * 57.29577951308232;
  } else if (SameNoCase(name, L"sqr")) {
    value = std::sqrt(arg);
  } else {
    return false;
  }
  return Finite(value);
}

// Digits and "." after a leading digit, digits only after a leading "."; converted with the wide
// text-to-double conversion, which stops at the first character that does not fit ("1.2.3" is 1.2).
bool ReadNumber(double& value) {
  wchar_t buf[kCalcTokenLen];
  int n = 0;
  const bool leadingDot = g_calc.current == L'.';
  do {
    if (n >= kCalcTokenLen - 1) return false;
    buf[n++] = g_calc.current;
    Tvx_CalcNextChar();
  } while (IsDigit(g_calc.current) || (!leadingDot && g_calc.current == L'.'));
  buf[n] = L'\0';
  value = std::wcstod(buf, nullptr);
  switch (g_calc.current) {
    case L'\0':
    case L')':
    case L'*':
    case L'+':
    case L',':
    case L'-':
    case L'/':
    case L':':
    case L'^':
      return true;
    default:
      return false;
  }
}

bool Tvx_CalcFactor(double& value) {
  const wchar_t c = g_calc.current;
  if (IsDigit(c) || c == L'.') return ReadNumber(value);
  if (c == L'(') {
    Tvx_CalcNextChar();
    if (!Tvx_CalcExpr(value) || g_calc.current != L')') return false;
    Tvx_CalcNextChar();
    return true;
  }
  if (!IsLetter(c)) return false;
  wchar_t name[kCalcTokenLen];
  int n = 0;
  while (IsLetter(g_calc.current)) {
    if (n >= kCalcTokenLen - 1) return false;
    name[n++] = g_calc.current;
    Tvx_CalcNextChar();
  }
  name[n] = L'\0';
  if (g_calc.current != L'(') return Tvx_CalcConstant(name, value);
  Tvx_CalcNextChar();
  double arg = 0;
  if (!Tvx_CalcExpr(arg) || g_calc.current != L')') return false;
  Tvx_CalcNextChar();
  return Tvx_CalcFunction(name, arg, value);
}

// "^" is right-associative.
bool Tvx_CalcPower(double& value) {
  if (!Tvx_CalcFactor(value)) return false;
  if (g_calc.current != L'^') return true;
  Tvx_CalcNextChar();
  double exponent = 0;
  if (!Tvx_CalcPower(exponent)) return false;
  value = std::pow(value, exponent);
  return Finite(value);
}

// "/" and ":" both divide.
bool Tvx_CalcTerm(double& value) {
  if (!Tvx_CalcPower(value)) return false;
  for (;;) {
    const wchar_t op = g_calc.current;
    if (op != L'*' && op != L'/' && op != L':') return true;
    Tvx_CalcNextChar();
    double rhs = 0;
    if (!Tvx_CalcPower(rhs)) return false;
    value = op == L'*' ? value * rhs : value / rhs;
    if (!Finite(value)) return false;
  }
}

// A sign only at the start of an expression; it applies to the whole first term (-2^2 is -4).
bool Tvx_CalcExpr(double& value) {
  bool negative = false;
  if (g_calc.current == L'+' || g_calc.current == L'-') {
    negative = g_calc.current == L'-';
    Tvx_CalcNextChar();
  }
  if (!Tvx_CalcTerm(value)) return false;
  if (negative) value = -value;
  for (;;) {
    const wchar_t op = g_calc.current;
    if (op != L'+' && op != L'-') return true;
    Tvx_CalcNextChar();
    double rhs = 0;
    if (!Tvx_CalcTerm(rhs)) return false;
    value = op == L'+' ? value + rhs : value - rhs;
    if (!Finite(value)) return false;
  }
}

// The rest of the text after a complete expression is not examined ("2,5" is 2).
bool Tvx_CalcEvaluate(const wchar_t* text, double& value) {
  std::size_t len = std::wcslen(text);
  if (len == 0 || len >= static_cast<std::size_t>(kCalcTextLen)) return false;
  std::wmemcpy(g_calc.text, text, len + 1);
  g_calc.pos = g_calc.text;
  g_calc.depth = 0;
  Tvx_CalcNextChar();
  return Tvx_CalcExpr(value) && g_calc.depth == 0;
}

}  // namespace

TVX_EXPORT int dll_tvxlt_calc(const wchar_t* text, double* value) {
  if (!text || !value) return 0;
  double result = 0;
  if (!Tvx_CalcEvaluate(text, result) || !Finite(result)) return 0;
  *value = result;
  return 1;
}
