/*
 * Text and number rules that keep no state: each result depends on the arguments alone, and only
 * the insertion writes to a caller's string, after its length check has passed.
 */
#include "editor_rules.h"

std::wstring Tvx_EdCommitText(const std::wstring& text) {
  return text.size() > kTvxEdLineMax ? text.substr(0, kTvxEdLineMax) : text;
}

std::wstring Tvx_EdTrimControls(const std::wstring& text) {
  std::size_t n = text.size();
  while (n > 0 && text[n - 1] < L' ') --n;
  return text.substr(0, n);
}

bool Tvx_EdInsert(std::wstring& line, const std::wstring& insert, std::size_t selStart, std::size_t selEnd,
                  bool append) {
  std::wstring result;
  if (append) {
    result = line + insert;
  } else {
    // Both ends are clamped to the text before the end is raised to the start, so neither substr
    // can throw. With 5 characters, a selection of 9 to 2 becomes 5 to 5 and the insertion lands
    // at the end.
    if (selStart > line.size()) selStart = line.size();
    if (selEnd > line.size()) selEnd = line.size();
    if (selEnd < selStart) selEnd = selStart;
    result = line.substr(0, selStart) + insert + line.substr(selEnd);
  }
  if (result.size() > kTvxEdInsertMax) return false;
  line = result;
  return true;
}

std::wstring Tvx_EdCopyLines(const std::vector<std::wstring>& lines) {
  std::wstring out;
  // The limit counts positions, so a skipped empty line still uses up one of the 100.
  for (std::size_t i = 0; i < lines.size() && i < kTvxEdMultiMax; ++i) {
    const std::wstring line = Tvx_EdTrimControls(lines[i]);
    if (line.empty()) continue;
    out += line;
    out += L"\n";
  }
  return out;
}

std::vector<std::wstring> Tvx_EdSorted(std::vector<std::wstring> s) {
  // For 40 strings the gap grows 1, 4, 13 and stops, as 40 / 3 is 13; integer division then leads
  // it back through 4 and 1 to 0.
  std::size_t gap = 1;
  while (gap < s.size() / 3) gap = 3 * gap + 1;
  for (; gap > 0; gap /= 3)
    for (std::size_t i = gap; i < s.size(); ++i) {
      std::wstring v = s[i];
      std::size_t j = i;
      for (; j >= gap && s[j - gap] > v; j -= gap) s[j] = s[j - gap];
      s[j] = v;
    }
  return s;
}

bool Tvx_EdPlacementUsable(int left, int top, int right, int bottom, int screenWidth, int screenHeight) {
  return left >= -10 && left <= screenWidth && top >= -10 && top <= screenHeight && right - left >= 80 &&
         bottom - top >= 32;
}

int Tvx_EdListWidth(int stored, int windowWidth) {
  const int most = windowWidth < 48 ? 8 : windowWidth - 40;
  return stored > most ? most : stored;
}
