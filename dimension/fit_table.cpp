#include "fit_table.h"

#include <cmath>
#include <cwctype>
#include <functional>

namespace {

std::vector<CFitRow>& Rows() {
  static std::vector<CFitRow> rows;
  return rows;
}

// A difference below this counts as none, so sizes computed from drawn geometry meet the bounds.
constexpr double kSizeTolerance = 1e-6;
// fgetws with a buffer of 256 characters: a longer line arrives in pieces.
constexpr size_t kLineChars = 255;

void PrintFieldError(const TCHAR* path, int field) {
  acutPrintf(L"\nはめあいﾃﾞｰﾀﾌｧｲﾙ[%s]から正しく公差情報を取得できませんでした.(%d)", path, field);
}

// The next token of the line as wcstok gives it: delimiters before it are skipped.
bool NextToken(const std::wstring& line, size_t& pos, const wchar_t* delimiters, std::wstring& token) {
  size_t start = line.find_first_not_of(delimiters, pos);
  if (start == std::wstring::npos) {
    pos = line.size();
    return false;
  }
  size_t end = line.find_first_of(delimiters, start);
  if (end == std::wstring::npos) end = line.size();
  token = line.substr(start, end - start);
  pos = end < line.size() ? end + 1 : end;
  return true;
}

// A size: a finite number, spaces around it allowed.
bool IsSize(const std::wstring& text) {
  wchar_t* end = nullptr;
  double v = wcstod(text.c_str(), &end);
  if (end == text.c_str() || !std::isfinite(v)) return false;
  while (*end == L' ' || *end == L'\t') ++end;
  return *end == 0;
}

// A deviation as the dimension text is made from it: a sign, digits, a "." and digits. Anything
// else ("1e308", "nan") would be written into the dimension as a garbled number.
bool IsDeviation(const std::wstring& text) {
  size_t i = !text.empty() && (text[0] == L'-' || text[0] == L'+') ? 1 : 0;
  size_t digits = 0, dots = 0;
  for (; i < text.size(); ++i) {
    if (text[i] == L'.' && dots++ == 0) continue;
    if (text[i] < L'0' || text[i] > L'9') return false;
    ++digits;
  }
  return digits > 0;
}

// 0 when the line gave a row, else the number of its first missing or unreadable field.
int ParseLine(const std::wstring& line, CFitRow& row) {
  size_t pos = 0;
  std::wstring field[5];
  for (int i = 0; i < 5; ++i) {
    // The last field ends at the line end; a line break alone still counts as a first field.
    const wchar_t* delimiters = i == 4 ? L",\r\n" : L",";
    if (!NextToken(line, pos, delimiters, field[i])) return i + 1;
  }
  for (int i = 1; i < 5; ++i)
    if (!(i < 3 ? IsSize(field[i]) : IsDeviation(field[i]))) return i + 1;
  row.symbol = field[0];
  row.lower = wcstod(field[1].c_str(), nullptr);
  row.upper = wcstod(field[2].c_str(), nullptr);
  row.upperDev = wcstod(field[3].c_str(), nullptr) / 1000.0;
  row.upperText = field[3];
  row.lowerDev = wcstod(field[4].c_str(), nullptr) / 1000.0;
  row.lowerText = field[4];
  return 0;
}

int LoadLines(const std::function<bool(std::wstring&)>& nextLine, const TCHAR* path) {
  std::wstring line;
  while (nextLine(line)) {
    CFitRow row;
    if (int missing = ParseLine(line, row)) {
      PrintFieldError(path, missing);
      return -1;
    }
    Rows().push_back(std::move(row));
  }
  return 0;
}

bool IsLowerLetter(wchar_t c) {
  return std::iswlower(static_cast<wint_t>(c)) != 0;
}

void AddOnce(CStringArray& list, const CString& symbol) {
  for (INT_PTR i = 0; i < list.GetSize(); ++i)
    if (list.GetAt(i) == symbol) return;
  list.Add(symbol);
}

}  // namespace

const std::vector<CFitRow>& Fit_Rows() {
  return Rows();
}

void Fit_Free() {
  std::vector<CFitRow>& rows = Rows();
  while (!rows.empty()) rows.pop_back();
}

int Fit_Load(const TCHAR* name) {
  Fit_Free();
  TCHAR path[MAX_PATH] = L"";
  FILE* file = nullptr;
  if (acedFindFile(name, path, MAX_PATH) == RTNORM) file = _wfopen(path, L"rt");
  if (!file) {
    acutPrintf(L"\nはめあいﾃﾞｰﾀﾌｧｲﾙ[%s]をｵｰﾌﾟﾝできません.", path);
    return 0;
  }
  int result = LoadLines(
      [file](std::wstring& line) {
        wchar_t buffer[kLineChars + 1];
        if (!fgetws(buffer, static_cast<int>(kLineChars + 1), file)) return false;
        line = buffer;
        return true;
      },
      path);
  fclose(file);
  return result;
}

int Fit_LoadText(const std::wstring& text, const TCHAR* path) {
  Fit_Free();
  size_t pos = 0;
  return LoadLines(
      [&text, &pos](std::wstring& line) {
        if (pos >= text.size()) return false;
        size_t end = text.find(L'\n', pos);
        size_t stop = end == std::wstring::npos ? text.size() : end + 1;
        if (stop - pos > kLineChars) stop = pos + kLineChars;
        line = text.substr(pos, stop - pos);
        pos = stop;
        return true;
      },
      path ? path : L"");
}

int Fit_FindRow(const TCHAR* symbol, double size) {
  if (!symbol) return -1;
  const std::vector<CFitRow>& rows = Rows();
  for (size_t i = 0; i < rows.size(); ++i) {
    const CFitRow& row = rows[i];
    if (row.symbol != symbol) continue;
    if (size - row.lower >= kSizeTolerance && size - row.upper < kSizeTolerance) return static_cast<int>(i);
  }
  return -1;
}

int Fit_GetDeviations(const TCHAR* symbol, double size, double* upper, double* lower, CString& upperText,
                      CString& lowerText) {
  int index = Fit_FindRow(symbol, size);
  if (index < 0) return -1;
  const CFitRow& row = Rows()[index];
  if (upper) *upper = row.upperDev;
  if (lower) *lower = row.lowerDev;
  upperText = Fit_FormatDeviation(row.upperText.c_str(), true);
  lowerText = Fit_FormatDeviation(row.lowerText.c_str(), false);
  return 0;
}

int Fit_GetSymbolLists(CStringArray& shafts, CStringArray& holes) {
  shafts.RemoveAll();
  holes.RemoveAll();
  shafts.Add(FIT_NONE);
  holes.Add(FIT_NONE);
  for (const CFitRow& row : Rows()) {
    CString symbol(row.symbol.c_str());
    AddOnce(!row.symbol.empty() && IsLowerLetter(row.symbol[0]) ? shafts : holes, symbol);
  }
  return 0;
}

CString Fit_FormatDeviation(const TCHAR* micrometres, bool isUpper) {
  std::wstring number = micrometres ? micrometres : L"";
  wchar_t sign = 0;
  if (!number.empty() && (number[0] == L'-' || number[0] == L'+')) {
    sign = number[0];
    number.erase(0, 1);
  }
  if (number.empty() || number == L"0") return CString(number.c_str());
  std::wstring digits = number, fraction;
  size_t dot = number.find(L'.');
  if (dot != std::wstring::npos) {
    digits = number.substr(0, dot);
    fraction = number.substr(dot + 1);
  }
  std::wstring text;
  if (digits.size() < 4)
    text = L"0." + std::wstring(3 - digits.size(), L'0') + digits;
  else
    text = digits.substr(0, digits.size() - 3) + L"." + digits.substr(digits.size() - 3);
  text += fraction;
  // The lower text is the amount subtracted, as the host's DIMTM takes it.
  bool minus = isUpper ? sign == L'-' : sign != L'-';
  if (minus) text.insert(0, 1, L'-');
  return CString(text.c_str());
}
