// The scale bar's texts (see scale_texts.h).
#include "scale_texts.h"

#include <cmath>
#include <cwchar>

namespace {

struct Paper {
  const TCHAR* name;
  double w, h;
};
const Paper kPapers[24] = {
    {L"A0", 1189, 841}, {L"A0ver", 841, 1189}, {L"A1", 841, 594},   {L"A1ver", 594, 841},
    {L"A2", 594, 420},  {L"A2ver", 420, 594},  {L"A3", 420, 297},   {L"A3ver", 297, 420},
    {L"A4", 297, 210},  {L"A4ver", 210, 297},  {L"A5", 210, 148},   {L"A5ver", 148, 210},
    {L"B0", 1456, 1030}, {L"B0ver", 1030, 1456}, {L"B1", 1030, 728}, {L"B1ver", 728, 1030},
    {L"B2", 728, 515},  {L"B2ver", 515, 728},  {L"B3", 515, 364},   {L"B3ver", 364, 515},
    {L"B4", 364, 257},  {L"B4ver", 257, 364},  {L"B5", 257, 182},   {L"B5ver", 182, 257},
};

}  // namespace

CString Tvx_PaperSizeText(double w, double h, bool* found) {
  for (const Paper& p : kPapers) {
    if (std::fabs(p.w - w) <= 0.001 && std::fabs(p.h - h) <= 0.001) {
      if (found) *found = true;
      return p.name;
    }
  }
  if (found) *found = false;
  return w > h ? L"?" : L"?ver";
}

CString Tvx_TrimmedNumber(double value, int precision) {
  ACHAR text[64] = L"";
  acdbRToS(value, 2, precision, text);
  CString s(text);
  s.Trim();
  if (s.Find(L'.') >= 0) {
    s.TrimRight(L'0');
    s.TrimRight(L'.');
  }
  return s;
}

CString Tvx_ScaleRatioText(double dimscale, const CString& separator) {
  double d = dimscale <= 1e-8 ? 1.0 : dimscale;
  if (d >= 1.0) return L"1" + separator + Tvx_TrimmedNumber(d, 8);
  return Tvx_TrimmedNumber(1.0 / d, 8) + separator + L"1";
}

namespace {

bool IsDwgScale(const CString& text) {
  return text.CompareNoCase(L"DwgScale") == 0;
}

void AddOnce(std::vector<CString>& list, const CString& text) {
  for (const CString& s : list)
    if (s == text) return;
  list.push_back(text);
}

}  // namespace

CString Tvx_RebuildScaleText(const CString& text, const CString& separator, CString* numerator,
                             CString* denominator) {
  int run = 0;
  while (run < text.GetLength() && wcschr(L".0123456789", text[run]) && text[run] != 0) ++run;
  CString num = text.Left(run);
  CString den = run < text.GetLength() ? text.Mid(run + 1) : CString();
  if (numerator) *numerator = num;
  if (denominator) *denominator = den;
  return num + separator + den;
}

std::vector<CString> Tvx_MergeScaleList(const CString& text, const std::vector<CString>& old,
                                        const CString& separator) {
  std::vector<CString> list;
  CString rest = text;
  rest.Trim();
  rest += L" ";
  for (int at = 0, blank; (blank = rest.Find(L' ', at)) >= 0; at = blank + 1) {
    CString piece = rest.Mid(at, blank - at);
    if (!IsDwgScale(piece)) {
      CString num, den;
      piece = Tvx_RebuildScaleText(piece, separator, &num, &den);
      if (wcstod(num, nullptr) <= 0 || wcstod(den, nullptr) <= 0) continue;
    } else {
      piece = L"DwgScale";
    }
    if (piece.GetLength() >= 3) AddOnce(list, piece);
  }
  for (const CString& entry : old) {
    if (entry.IsEmpty()) continue;
    AddOnce(list, IsDwgScale(entry) ? CString(L"DwgScale") : Tvx_RebuildScaleText(entry, separator));
  }
  return list;
}
