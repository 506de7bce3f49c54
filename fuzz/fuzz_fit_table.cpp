// Feeds arbitrary text to the fit-table reader, then looks up and formats what it read: bad lines
// must stop the reading with a message, never crash.
#include <cstddef>
#include <cstdint>
#include <string>

#include "fit_table.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  std::wstring text;
  text.reserve(size);
  for (std::size_t i = 0; i < size; ++i) text.push_back(static_cast<wchar_t>(data[i]));
  Fit_LoadText(text, L"CFG\\TOLERANCE.DAT");
  for (const CFitRow& row : Fit_Rows()) {
    CString upper, lower;
    Fit_GetDeviations(row.symbol.c_str(), row.upper, nullptr, nullptr, upper, lower);
    Fit_FormatDeviation(row.lowerText.c_str(), true);
  }
  CStringArray shafts, holes;
  Fit_GetSymbolLists(shafts, holes);
  Fit_Free();
  return 0;
}
