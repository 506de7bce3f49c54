// libFuzzer target: the authoring module's formula check. The bytes, read once as UTF-8 and once as
// one wide character per byte, are checked as a variable's value and as a dimension line's offset.
// Nothing may crash, hang or read past the text; a refusal names one of the check's messages and a
// caret column within the text (its end at most), and the alert text is built from it.
#include <cstddef>
#include <cstdint>
#include <cstdlib>

#include "def_formula.h"
#include "fuzz_input.h"

namespace {

void Check(const std::wstring& text) {
  const std::set<long> value{1, 2}, offset{1, 2, 3};
  for (const std::set<long>* declared : {&value, &offset}) {
    DefFormulaFault fault;
    if (Def_CheckFormulaText(text, *declared, &fault)) continue;
    if (fault.message.compare(0, 4, L"ERR:") != 0 || fault.message.size() < 5) std::abort();
    if (fault.column > text.size()) std::abort();
    Def_FormulaAlertText(text, fault);
  }
  // A text that passes as a value passes as an offset, which may name one variable more.
  if (Def_CheckFormulaText(text, value, nullptr) && !Def_CheckFormulaText(text, offset, nullptr)) std::abort();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  Check(tvxfuzz::Text(data, size));
  std::wstring bytes;
  for (size_t i = 0; i < size; ++i) bytes += static_cast<wchar_t>(data[i]);
  Check(bytes);
  return 0;
}
