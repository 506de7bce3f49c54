// libFuzzer target: the editing module's work-file readers on arbitrary bytes. The first byte picks
// the reader (boundary file of the section properties, cut-point input of BLKTRM or DIVIDE, the
// material table "TX_STMAT.DAT", the section engine's result file with the report written from
// it); the rest is the file, read in text mode as the commands read it.
#include <cstddef>
#include <cstdint>

#include "fuzz_input.h"
#include "lisp_filehelp.h"
#include "lisp_trimdivide.h"
#include "section_material.h"
#include "section_props.h"
#include "section_report.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size == 0) return 0;
  const int reader = data[0] % 5;
  if (reader == 3) {
    const std::wstring path = tvxfuzz::WriteInput("TX_STMAT.DAT", data + 1, size - 1);
    TvxMaterialTable table;
    TvxLoadMaterials(CString(path.substr(0, path.rfind(L'\\')).c_str()), &table);
    // The commands index both arrays by the selection: they must agree.
    if (table.names.size() != table.densities.size() || table.names.empty() || table.selected < 0 ||
        table.selected >= static_cast<int>(table.names.size()))
      __builtin_trap();
    return 0;
  }
  const std::wstring path = tvxfuzz::WriteInput("work.dat", data + 1, size - 1);
  FILE* f = Tvx_OpenFileChecked(path.c_str(), L"r");
  if (f == nullptr) return 0;
  std::vector<std::wstring> lines;
  std::wstring line;
  while (Tvx_ReadWorkLine(f, &line)) lines.push_back(line);
  fclose(f);
  std::wstring text;
  switch (reader) {
    case 0:
      text = Tvx_FormatSectionInertia(Tvx_SectionInertia(Tvx_SegmentsFromLines(lines)));
      break;
    case 4: {
      TvxSectionRecord record;
      TvxTakeEngineResults(lines, &record);
      text = Tvx_FormatResultData(record);
      break;
    }
    case 1:
      Tvx_BlkTrmText(Tvx_ParseBlkTrm(lines), &text);
      break;
    default:
      Tvx_DivideText(Tvx_ParseDivide(lines), &text);
      break;
  }
  return 0;
}
