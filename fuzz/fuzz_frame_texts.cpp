// The frame dialog's paper texts and the scale dialog's scale texts on any text: a paper line (the
// first line) made into tenths, its shown forms and a row of the list, the preselection among user
// papers (the other lines) for any limits; a scale pair (the first line's two words) checked and
// normalised and written as the fields show it. A paper taken has sides a frame can have; a scale
// taken is two finite sides whose quotient is finite and above 0.
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <cwchar>
#include <string>

#include "cmd_dwgscale.h"
#include "frame_dlg.h"
#include "frame_lists.h"
#include "fuzz_input.h"

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  tvxfuzz::OpenDrawing();  // the scale texts follow the drawing's DIMZIN
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::wstring text = tvxfuzz::Text(data, size);
  CStringArray lines;
  for (size_t start = 0; start <= text.size() && lines.GetSize() < 50;) {
    size_t end = text.find(L'\n', start);
    if (end == std::wstring::npos) end = text.size();
    lines.Add(text.substr(start, end - start).c_str());
    start = end + 1;
  }
  const CString first = lines[0];
  double w = 0, h = 0;
  if (Tvx_PaperSides(first, &w, &h) && !(w > 0 && w <= 100000 && h > 0 && h <= 100000)) __builtin_trap();
  Tvx_NormalizePaperText(first, 0);
  Tvx_NormalizePaperText(first, 1);
  Tvx_FrameRowLine(L"USER", first, L"\"..\\Template\\a.dwg\"");
  int type = -1, orient = -1, row = -1;
  CStringArray papers;
  Tvx_ReadUserPapers(tvxfuzz::WriteInput("TX_PSIZE.DAT", data, size).c_str(), papers);
  for (int e : {0, 420, -1, 2147483647})
    for (int f : {0, 297, -2147483647 - 1}) {
      Tvx_FramePreselect(e, f, papers, &type, &orient, &row);
      if (type < 0 || type > 2 || row < 0 || (type == 2 && row >= papers.GetSize())) __builtin_trap();
    }

  const int blank = first.Find(L' ');
  double a = _wtof(blank < 0 ? first : first.Left(blank)), b = blank < 0 ? 0.0 : _wtof(first.Mid(blank + 1));
  if (Tvx_NormalizeScale(&a, &b) == 0) {
    if (!(std::isfinite(a) && std::isfinite(b) && a > 0 && b > 0 && std::isfinite(a / b) && a / b > 0))
      __builtin_trap();
    TCHAR shown[64];
    Tvx_FormatScaleValue(a, shown, 64);
    Tvx_FormatScaleValue(b, shown, 64);
    if (!std::wmemchr(shown, L'\0', 64)) __builtin_trap();
  }
  return 0;
}
