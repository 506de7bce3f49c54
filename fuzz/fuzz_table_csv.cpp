// libFuzzer target: the table CSV reader (both encodings) and the table record parser on arbitrary
// input. The record's items are the input's lines: a line starting with "{" or "}" is a 1002
// item, any other a 1000 item, after the application item.
#include <unistd.h>

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <string>

#include "table_types.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  static const std::string path = "/tmp/fuzz_table_csv." + std::to_string(getpid()) + ".csv";
  if (FILE* f = std::fopen(path.c_str(), "wb")) {
    std::fwrite(data, 1, size, f);
    std::fclose(f);
  }
  std::wstring wpath(path.begin(), path.end());
  TableCsvRows rows;
  TableCsv_ReadFile(wpath.c_str(), L"rt", rows);
  TableCsv_ReadFile(wpath.c_str(), L"rt,ccs=UTF-8", rows);
  TableCsv_FreeRows(rows);

  std::wstring text = tvx_from_utf8(std::string(reinterpret_cast<const char*>(data), size));
  TableCsv_SplitText(text.c_str(), L'\t', rows);
  TableCsv_FreeRows(rows);

  resbuf* head = acutBuildList(1001, L"TVX_TABLE_APP", RTNONE);
  resbuf* tail = head;
  size_t start = 0;
  while (start <= text.size()) {
    size_t end = text.find(L'\n', start);
    if (end == std::wstring::npos) end = text.size();
    std::wstring item = text.substr(start, end - start);
    short code = !item.empty() && (item[0] == L'{' || item[0] == L'}') ? 1002 : 1000;
    tail->rbnext = acutBuildList(code, item.c_str(), RTNONE);
    tail = tail->rbnext;
    start = end + 1;
  }
  CTableDisplayType type;
  CTablePlaceOptions options;
  type.ParseRecord(head, options);
  acutRelRb(head);
  return 0;
}
