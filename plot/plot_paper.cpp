// Paper values of the plot settings record and the names of the papers.
#include "plot_record.h"

namespace {

const TCHAR* const kSizeNames[12] = {L"A0", L"A1", L"A2", L"A3", L"A4", L"A5",
                                     L"B0", L"B1", L"B2", L"B3", L"B4", L"B5"};

}  // namespace

const TCHAR* Tvx_PaperSizeName(int k) {
  return k >= 0 && k < 12 ? kSizeNames[k] : L"";
}

CString Tvx_PaperValueName(int i) {
  CString name;
  if (i < kTvxStdPapers)
    name.Format(L"%s%s", kSizeNames[i / 2], i % 2 == 0 ? L"横" : L"縦");
  else
    name.Format(L"User%02d", i - 23);
  return name;
}

void Tvx_ParsePaperValue(const CString& text, paper& p) {
  int* fields[9] = {&p.offsetX, &p.offsetY, &p.orientation, &p.autoMargin, &p.reverse,
                    &p.marginL, &p.marginD, &p.marginR,     &p.marginU};
  int start = 0;
  for (int i = 0; i < 9; ++i) {
    int comma = text.Find(L',', start);
    CString item = comma < 0 ? text.Mid(start) : text.Mid(start, comma - start);
    *fields[i] = start <= text.GetLength() ? _wtoi(item) : 0;
    if (comma < 0) {
      for (int j = i + 1; j < 9; ++j) *fields[j] = 0;
      p.media.Empty();
      return;
    }
    start = comma + 1;
  }
  p.media = text.Mid(start);
}

CString Tvx_FormatPaperValue(const paper& p) {
  CString text;
  text.Format(L"%d,%d,%d,%d,%d,%d,%d,%d,%d,%s", p.offsetX, p.offsetY, p.orientation, p.autoMargin, p.reverse,
              p.marginL, p.marginD, p.marginR, p.marginU, static_cast<const TCHAR*>(p.media));
  return text;
}
