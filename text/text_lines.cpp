/*
 * Converts dimension text between its stored form, where "<>" stands for the measured value, and
 * an edit line with the value written inside the brackets. Emptying the brackets afterwards keeps
 * the dimension following its measurement.
 */
#include "text_lines.h"

#include <cmath>
#include <cwctype>


std::wstring Tvx_DimLineShown(const std::wstring& text, const std::wstring& value) {
  std::wstring line = text.empty() ? L"<>" : text;
  const std::size_t lt = line.find(L'<');
  // Only the first "<" is examined, and only when ">" follows directly: "<> mm" with 50.00 becomes
  // "<50.00> mm".
  if (lt != std::wstring::npos && lt + 1 < line.size() && line[lt + 1] == L'>') line.insert(lt + 1, value);
  return line;
}

std::wstring Tvx_DimLineBack(const std::wstring& line) {
  const std::size_t lt = line.find(L'<');
  if (lt == std::wstring::npos) return line;
  const std::size_t gt = line.find(L'>', lt);
  if (gt == std::wstring::npos) return line;
  // Whatever was typed between the brackets is dropped, so "<50.00> mm" returns to "<> mm".
  return line.substr(0, lt + 1) + line.substr(gt);
}

std::wstring Tvx_TrimRight(const std::wstring& line) {
  std::size_t n = line.size();
  while (n > 0 && std::iswspace(line[n - 1])) --n;
  return line.substr(0, n);
}

CString Tvx_DimMeasuredText(const AcDbDimension* d) {
  double v = 0;
  d->measurement(v);
  // Nudges away from zero so a value just under a rounding step still rounds up: 0.1249999999 at
  // two decimals gives 0.13.
  v += v < 0 ? -5e-10 : 5e-10;
  // The value as the dimension shows it: its own zero suppression, not the trailing zeros always
  // taken off (a DIMDEC of 2 shows "50.00").
  resbuf saved{};
  // The formatting calls take zero suppression from the DIMZIN variable, so it is swapped for the
  // dimension's own setting and put back afterwards; if it cannot be read, it is left alone.
  const bool keep = acedGetVar(L"DIMZIN", &saved) == RTNORM && saved.restype == RTSHORT;
  if (keep) {
    resbuf own{};
    own.restype = RTSHORT;
    own.resval.rint = static_cast<short>(d->dimzin());
    acedSetVar(L"DIMZIN", &own);
  }
  TCHAR buf[256] = L"";
  if (AcDb2LineAngularDimension::cast(d) || AcDb3PointAngularDimension::cast(d))
    acdbAngToS(v, -1, d->dimadec(), buf, 256);
  else
    acdbRToS(v, -1, d->dimdec(), buf, 256);
  if (keep) acedSetVar(L"DIMZIN", &saved);
  return buf;
}

std::wstring Tvx_DimEditLine(const AcDbDimension* d) {
  const std::wstring text = d->tvxDimensionTextConst();
  const std::wstring shown = text.empty() ? L"<>" : text;
  const std::size_t lt = shown.find(L'<');
  if (lt == std::wstring::npos || lt + 1 >= shown.size() || shown[lt + 1] != L'>') return shown;
  return Tvx_DimLineShown(shown, static_cast<const wchar_t*>(Tvx_DimMeasuredText(d)));
}
