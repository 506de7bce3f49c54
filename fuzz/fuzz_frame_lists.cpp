// libFuzzer target: the drawing-frame module's list files on arbitrary bytes. The first byte picks
// the reader (frame types "TX_PTYPE.DAT", user papers "TX_PSIZE.DAT", scales "TX_SCALE.DAT"); the
// rest is the file, read in text mode in the ANSI code page. What is read must keep the records'
// limits and be written back without fault.
#include <cstddef>
#include <cstdint>

#include "frame_lists.h"
#include "fuzz_input.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size == 0) return 0;
  const int reader = data[0] % 3;
  const std::wstring path = tvxfuzz::WriteInput("list.dat", data + 1, size - 1);
  const std::wstring out = tvxfuzz::WriteInput("out.dat", nullptr, 0);
  if (reader == 0) {
    CArray<CFrmDt*> types;
    Tvx_ReadFrameTypes(path.c_str(), types);
    for (int i = 0; i < types.GetSize(); ++i) {
      if (types[i]->m_name.IsEmpty() || types[i]->m_lines.GetSize() > CFrmDt::kMaxLines) __builtin_trap();
      for (int j = 0; j < types[i]->m_lines.GetSize(); ++j) types[i]->FindLine(types[i]->m_lines[j]);
    }
    Tvx_WriteFrameTypes(out.c_str(), types, L"C:\\tmp\\");
    Tvx_FreeFrameTypes(types);
  } else if (reader == 1) {
    CStringArray papers;
    Tvx_ReadUserPapers(path.c_str(), papers);
    for (int i = 0; i < papers.GetSize(); ++i)
      if (papers[i].Find(L' ') <= 0) __builtin_trap();
    Tvx_WriteUserPapers(out.c_str(), papers);
  } else {
    CStringArray scales;
    Tvx_ReadScaleList(path.c_str(), L":", scales);
    Tvx_WriteScaleList(out.c_str(), scales, L":");
  }
  return 0;
}
