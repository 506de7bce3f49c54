// libFuzzer target: arbitrary bytes as a workbook file through the spreadsheet stand-in's readers
// (the zip form, the compound file and its BIFF records), every worksheet read.
#include <unistd.h>

#include <cstddef>
#include <cstdint>
#include <fstream>
#include <string>

#include "workbook.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  static const std::string path = "/tmp/fuzz_workbook." + std::to_string(getpid()) + ".book";
  {
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out.write(reinterpret_cast<const char*>(data), static_cast<std::streamsize>(size));
  }
  std::string why;
  std::unique_ptr<tvxbook::Reader> reader = tvxbook::OpenWorkbook(path, &why);
  if (!reader) return 0;
  for (std::size_t i = 0; i < reader->SheetNames().size(); ++i) {
    tvxbook::Sheet sheet;
    reader->ReadSheet(i, &sheet, &why);
  }
  return 0;
}
