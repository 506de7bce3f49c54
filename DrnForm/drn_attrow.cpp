// The row texts of the assignment dialog read back into records, the justification labels and the
// colour numbers of texts: parsers only (no window, no drawing).
#include <cmath>
#include <cwchar>
#include <cwctype>

#include "drn_atrdlg.h"

const TCHAR* const kAtrJustifyLabels[15] = {L"左上",   L"上中心", L"右上",   L"左中央", L"中央",
                                            L"右中央", L"中央",   L"左寄せ", L"中心寄せ", L"右寄せ",
                                            L"左下",   L"下中心", L"右下",   L"ﾌｨｯﾄ",   L"両端揃え"};

namespace {

bool IsInteger(const CString& s) {
  if (s.IsEmpty()) return false;
  for (int i = 0; i < s.GetLength(); ++i)
    if (!iswdigit(s[i])) return false;
  return true;
}

}  // namespace

int Atr_ColorNumber(const TCHAR* text) {
  CString s(text ? text : L"");
  if (s.CompareNoCase(L"BYBLOCK") == 0) return 0;
  if (s.CompareNoCase(L"BYLAYER") == 0) return 256;
  if (!IsInteger(s) || s.GetLength() > 9) return -1;
  return _wtoi(s);
}

int CAfDlg::ParseAttributeRow(const TCHAR* rowText, ATR_DT& record) {
  if (Tvx_CountFields(rowText, L'\n') < 11) return 0;
  Atr_ResetRecord(record);
  auto field = [&](int i) { return Tvx_GetField(rowText, i, L'\n'); };
  record.tag = field(2);
  record.prompt = field(3);
  record.value = field(4);
  record.styleName = field(10);
  record.kind = -1;
  // Cells that hold no number keep the record's defaults.
  auto real = [](const CString& s, double& out) {
    if (s.IsEmpty()) return;
    wchar_t* end = nullptr;
    double v = std::wcstod(s, &end);
    if (end && *end == 0 && std::isfinite(v)) out = v;
  };
  real(field(7), record.height);
  CString colour = field(8);
  if (!colour.IsEmpty()) {
    wchar_t* end = nullptr;
    long v = std::wcstol(colour, &end, 10);
    if (end && *end == 0 && v >= -100000 && v <= 100000) record.colour = static_cast<int>(v);
  }
  real(field(9), record.rotation);
  record.justify = 7;
  const CString label = field(5);
  for (int code = 0; code < 15; ++code)
    if (label == kAtrJustifyLabels[code]) {
      record.justify = code;
      break;
    }
  const CString points = field(6);
  double x = 0, y = 0;
  real(Tvx_GetField(points, 0, L','), x);
  real(Tvx_GetField(points, 1, L','), y);
  record.refPoint = AcGePoint3d(x, y, 0);
  if (record.justify > 12) {
    double x2 = 0, y2 = 0;
    real(Tvx_GetField(points, 2, L','), x2);
    real(Tvx_GetField(points, 3, L','), y2);
    record.secondPoint = AcGePoint3d(x2, y2, 0);
  }
  return 1;
}
