/*
 * Turns the text of a line-type file into definitions in one pass over its lines. A line starting
 * with an asterisk opens a definition, and a pattern line fills the one opened last; lines that
 * fit neither form are skipped without an error.
 */
#include "ed/lin_file.h"

#include <cmath>
#include <cwchar>
#include <sstream>

#include "ed/transcript.h"

std::vector<TvxLinDef> tvx_read_lin(const std::string& file) {
  std::vector<TvxLinDef> out;
  std::string bytes = file;
  if (bytes.rfind("\xEF\xBB\xBF", 0) == 0) bytes.erase(0, 3);
  std::wstringstream text(tvx_from_utf8(bytes));
  std::wstring line;
  while (std::getline(text, line)) {
    while (!line.empty() && (line.back() == L'\r' || line.back() == L' ')) line.pop_back();
    if (line.empty() || line[0] == L';') continue;
    if (line[0] == L'*') {
      size_t comma = line.find(L',');
      TvxLinDef d;
      // For "*DOT,dots" the comma is at 4, so 3 characters from index 1 give "DOT".
      d.name = line.substr(1, comma == std::wstring::npos ? std::wstring::npos : comma - 1);
      d.description = comma == std::wstring::npos ? L"" : line.substr(comma + 1);
      out.push_back(std::move(d));
      continue;
    }
    if (out.empty() || line.size() < 2 || (line[0] != L'A' && line[0] != L'a')) continue;
    std::wstring rest = line.substr(2), item;
    TvxLinDef& d = out.back();
    bool leadingElement = false;
    int depth = 0;
    bool quoted = false;
    for (size_t i = 0; i <= rest.size(); ++i) {
      // One step past the end acts as a comma, which flushes the last item.
      wchar_t ch = i < rest.size() ? rest[i] : L',';
      if (ch == L'"' && depth > 0) quoted = !quoted;
      if (ch == L'[') ++depth;
      if (ch == L']') --depth;
      // An element left open runs to the end of the line, where it counts as ended.
      if (ch == L',' && (depth == 0 || i == rest.size())) {
        if (!item.empty() && item[0] == L'[') {
          if (d.elements.empty())
            leadingElement = true;
          else
            d.elements.back() = item;
        } else if (!item.empty()) {
          wchar_t* end = nullptr;
          double v = std::wcstod(item.c_str(), &end);
          if (end != item.c_str()) {
            d.dashes.push_back(v);
            // Adds an empty slot per dash so both lists stay parallel: .5,-.2,[X],-.25 gives three
            // dashes and puts [X] in slot 1.
            d.elements.emplace_back();
          }
        }
        item.clear();
        depth = 0;
        quoted = false;
      } else if (ch != L' ' || quoted) {
        item += ch;
      }
    }
    double len = 0;
    for (double v : d.dashes) len += std::fabs(v);
    d.drawable = std::isfinite(len) && !leadingElement;
  }
  return out;
}
