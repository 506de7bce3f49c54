// The load dialogs' support-file readers: a .LIN head turned into line-type rows, and the shape
// file's first line. Every row has a name without blanks, and the row's text ends in "]".
#include <cstddef>
#include <cstdint>

#include "cnv_linfile.h"
#include "fuzz_input.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::wstring lin = tvxfuzz::WriteInput("fuzz.lin", data, size);
  const CString text = CnvReadLinHead(lin.c_str());
  if (text.GetLength() > 8192) __builtin_trap();
  for (const CnvLinRow& row : CnvParseLinText(text)) {
    if (row.name.Find(L' ') >= 0) __builtin_trap();
    const CString whole = row.description.IsEmpty() ? row.name : row.description;
    if (whole.Right(1) != L"]") __builtin_trap();
  }
  const std::wstring shx = tvxfuzz::WriteInput("fuzz.shx", data, size);
  const int kind = CnvShxKind(shx.c_str());
  if (kind < 0 || kind > 1) __builtin_trap();
  return 0;
}
