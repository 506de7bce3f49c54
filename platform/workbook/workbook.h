// Workbooks read from their files for the spreadsheet's stand-in automation server: the cells of
// each worksheet, with the value types the spreadsheet's automation answers. ".xlsx" (and the
// other zip-based forms) is read from its zip container and sheet XML, anything else as a BIFF
// file (".xls") through libfreexl.
#pragma once

#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <utility>
#include <vector>

namespace tvxbook {

struct Cell {
  enum Kind { kEmpty, kNumber, kDate, kText, kBool, kError };
  Kind kind = kEmpty;
  double number = 0;  // kNumber, kDate (the serial day number), kBool (0 or 1)
  std::wstring text;  // kText
  int error = 0;      // kError: the spreadsheet's error number (2007 is "#DIV/0!")
};

// A worksheet's cells by (row, column), both 1-based. A cell present but empty (a formatted
// one) still counts for the used range, as in the spreadsheet.
struct Sheet {
  std::wstring name;
  std::map<std::pair<std::uint32_t, std::uint32_t>, Cell> cells;
};

class Reader {
 public:
  virtual ~Reader() = default;
  // The worksheets' names, in the workbook's order (chart sheets are not worksheets).
  virtual const std::vector<std::wstring>& SheetNames() const = 0;
  // Reads the worksheet of that 0-based index; false with the reason.
  virtual bool ReadSheet(size_t index, Sheet* out, std::string* why) = 0;
};

// Opens a workbook file (POSIX path). Null with the reason for a file that is missing, damaged,
// protected by a password or of no workbook form.
std::unique_ptr<Reader> OpenWorkbook(const std::string& path, std::string* why);
std::unique_ptr<Reader> OpenXlsx(const std::string& path, std::string* why);
std::unique_ptr<Reader> OpenXls(const std::string& path, std::string* why);

// The spreadsheet's error number of an error text ("#N/A" is 2042); 0 for none.
int ErrorNumber(const std::wstring& text);

}  // namespace tvxbook
