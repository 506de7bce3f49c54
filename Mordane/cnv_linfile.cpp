// Support files as the load dialogs list them.
#include "cnv_linfile.h"

#include <cstdio>
#include <string>

#include "win/codepage.h"

std::vector<CnvLinRow> CnvParseLinText(CString text) {
  std::vector<CnvLinRow> rows;
  for (int at = text.Find(L"\n*"); at >= 0; at = text.Find(L"\n*")) {
    const int star = at + 1;
    const int end = text.Find(L'\n', star);
    if (end < 0) break;
    CString definition = text.Mid(star + 1, end - star - 1);
    if (definition.IsEmpty()) {
      text = text.Mid(star);
      continue;
    }
    text = text.Mid(end);
    if (definition.Left(3).Find(L';') >= 0) continue;
    definition.TrimLeft(L"\r\n*");
    const int comma = definition.Find(L',');
    if (comma < 0) continue;
    if (definition.Left(comma) == L"CONTINUOUS") continue;
    definition.TrimRight();
    definition.Replace(L",", L"  [");
    definition += L"]";
    CnvLinRow row;
    const int blank = definition.Find(L' ');
    if (blank >= 0) {
      row.name = definition.Left(blank);
      row.description = definition.Mid(blank + 1);
    } else {
      row.name = definition;
    }
    rows.push_back(row);
  }
  return rows;
}

CString CnvReadLinHead(const CString& path) {
  FILE* file = _wfopen(path, L"rb");
  if (!file) return CString();
  std::fseek(file, 0, SEEK_END);
  const long size = std::ftell(file);
  std::fseek(file, 0, SEEK_SET);
  const long wanted = size < 8192 ? size : 8192;
  std::vector<char> bytes(static_cast<std::size_t>(wanted > 0 ? wanted : 0) + 1, 0);
  const long got = wanted > 0 ? static_cast<long>(std::fread(bytes.data(), 1, static_cast<std::size_t>(wanted), file)) : 0;
  std::fclose(file);
  if (got < wanted - 8 || got <= 0) return CString();
  const int length = MultiByteToWideChar(CP_ACP, 0, bytes.data(), static_cast<int>(got), nullptr, 0);
  if (length <= 0) return CString();
  std::vector<wchar_t> wide(static_cast<std::size_t>(length) + 1, 0);
  MultiByteToWideChar(CP_ACP, 0, bytes.data(), static_cast<int>(got), wide.data(), length);
  return CString(wide.data(), length);
}


int CnvShxKind(const CString& path) {
  FILE* file = _wfopen(path, L"rb");
  if (!file) return -1;
  char line[256] = {0};
  std::size_t got = 0;
  for (int c; got < 255 && (c = std::fgetc(file)) != EOF && c != '\n';) line[got++] = static_cast<char>(c);
  std::fclose(file);
  // The header is plain ASCII ("AutoCAD-86 bigfont 1.0"); whatever follows may be any bytes.
  return std::string(line, got).find("bigfont") != std::string::npos ? 1 : 0;
}
