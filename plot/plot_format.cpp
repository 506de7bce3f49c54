#include "plot_format.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>

void Tvx_FormatHundredths(int value, CString& out) {
  long long m = std::llabs(static_cast<long long>(value));
  long long whole = m / 100, h = m % 100;
  const TCHAR* sign = value < 0 ? L"-" : L"";
  if (h % 10 != 0)
    out.Format(L"%s%lld.%lld%lld", sign, whole, h / 10, h % 10);
  else
    out.Format(L"%s%lld.%lld", sign, whole, h / 10);
}

void Tvx_FormatDecimal(double x, CString& out, int maxDecimals, int minDecimals) {
  double a = std::fabs(x);
  if (!std::isfinite(a) || a > 2e9) a = 0;
  long long whole = static_cast<long long>(a);
  long long digit = maxDecimals > 0 ? static_cast<long long>((a - static_cast<double>(whole)) * 10 + 1e-6) % 10 : 0;
  const TCHAR* sign = x < 0 ? L"-" : L"";
  if (maxDecimals <= 0 || (digit == 0 && minDecimals == 0))
    out.Format(L"%s%lld", sign, whole);
  else
    out.Format(L"%s%lld.%lld", sign, whole, digit);
}

int Tvx_ParseHundredths(const CString& text) {
  CString t = text.Left(255);
  if (t.IsEmpty()) return 0;
  double v = _wtof(t) * 1000;
  if (!std::isfinite(v) || std::fabs(v) > 2e12) return 0;
  // The nudge keeps a typed 0.29 from becoming 289.999... thousandths.
  long long thousandths = static_cast<long long>(std::floor(v + 1e-6));
  return static_cast<int>(thousandths / 10);
}

void Tvx_WholeDrawingScale(int paperW, int paperH, double dwgW, double dwgH, CString& a, CString& b) {
  double f = std::max(paperW, paperH) / 100;
  double d = std::max(dwgW, dwgH);
  if (f <= 0) f = d;
  if (!(d > 0) || !(f > 0)) {
    a = L"1", b = L"1";  // a drawing without size plots at 1 : 1
    return;
  }
  if (d > f) {
    a = L"1";
    Tvx_FormatDecimal(d / f, b, 1, 0);
  } else {
    Tvx_FormatDecimal(f / d, a, 1, 0);
    b = L"1";
  }
}
