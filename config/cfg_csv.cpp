/*
 * Loads a text file into lines and cuts a line into CSV fields. Both functions append to the array
 * they are given without emptying it, so a caller that reuses an array has to clear it first.
 */
#include "cfg_csv.h"

#include <cstdio>
#include <string>

bool Tvx_ReadTextLines(const CString& path, CStringArray& lines) {
  bool utf8 = false;
  if (FILE* probe = _wfopen(path, L"rb")) {
    unsigned char bom[3] = {0, 0, 0};
    // All three bytes must be read and match; a shorter file is opened without the UTF-8 mode.
    utf8 = std::fread(bom, 1, 3, probe) == 3 && bom[0] == 0xEF && bom[1] == 0xBB && bom[2] == 0xBF;
    fclose(probe);
  }
  FILE* file = _wfopen(path, utf8 ? L"rt, ccs=UTF-8" : L"rt");
  if (!file) {
    acutPrintf(L"\n%sファイルを開くことができませんでした", static_cast<const TCHAR*>(path));
    return false;
  }
  std::wstring line;
  while (tvx_read_line(file, line)) lines.Add(line.c_str());
  fclose(file);
  return true;
}

void Tvx_SplitFields(const CString& line, CStringArray& fields) {
  CString rest = line;
  for (;;) {
    rest.Trim();
    CString field;
    bool more = false;
    if (rest.Left(1) != L"\"") {
      const int comma = rest.Find(L',');
      if (comma < 0) {
        field = rest;
      } else {
        field = rest.Left(comma);
        rest = rest.Mid(comma + 1);
        more = true;
      }
    } else {
      // The field ends at the first quote-comma pair whose quote is not itself quoted.
      int end = -1;
      // In "a"",b",c the pair at index 3 follows another quote and is skipped; the one at index 6
      // ends the field, giving a"",b. A match at 1 is the empty field "" and is accepted at once.
      for (int at = rest.Find(L"\",", 1); at >= 0; at = rest.Find(L"\",", at + 1))
        if (at == 1 || rest[at - 1] != L'"') {
          end = at;
          break;
        }
      if (end >= 0) {
        field = rest.Mid(1, end - 1);
        rest = rest.Mid(end + 2);
        more = true;
      } else if (rest.GetLength() > 1 && rest[rest.GetLength() - 1] == L'"') {
        field = rest.Mid(1, rest.GetLength() - 2);
      } else {
        field = rest;
      }
    }
    field.Trim();
    fields.Add(field);
    if (!more) return;
  }
}

