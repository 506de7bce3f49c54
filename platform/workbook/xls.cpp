// The BIFF workbook through libfreexl, and the choice of reader by the file's own signature.
#include <freexl.h>

#include <cstdio>
#include <cstring>
#include <fstream>

#include "win/codepage.h"
#include "workbook.h"

namespace tvxbook {
namespace {

// Days from 1899-12-30, the spreadsheet's day 0 (its serial numbers agree from March 1900 on).
long DaysFromEpoch(int y, int m, int d) {
  // Years are counted from March here, so January and February belong to the year before and a
  // leap day comes last in its year.
  y -= m <= 2;
  // Integer division truncates toward zero, so a negative year is shifted by 399 to land in the
  // era below it.
  const long era = (y >= 0 ? y : y - 399) / 400;
  const long yoe = y - era * 400;
  // March is month 0; (153 * month + 2) / 5 gives the days before a month, 31 for April and 61 for
  // May.
  const long doy = (153 * (m + (m > 2 ? -3 : 9)) + 2) / 5 + d - 1;
  const long doe = yoe * 365 + yoe / 4 - yoe / 100 + doy;
  // For 1900-03-01 era is 4, yoe 300, doy 0 and doe 109572, so the result is 693960 - 719468 +
  // 25569 = 61.
  return era * 146097 + doe - 719468 + 25569;  // 25569: 1970-01-01
}

// freexl's texts of dates and times ("YYYY-MM-DD", "YYYY-MM-DD HH:MM:SS", "HH:MM:SS") back to the
// serial number the cell holds.
bool Serial(const char* text, double* out) {
  int y = 0, mo = 0, d = 0, h = 0, mi = 0, s = 0;
  // A date alone fails the six-field form but matches the second with h, mi and s still 0, so one
  // formula serves both: "2024-01-01 12:00:00" gives 45292.5.
  if (std::sscanf(text, "%d-%d-%d %d:%d:%d", &y, &mo, &d, &h, &mi, &s) == 6 ||
      std::sscanf(text, "%d-%d-%d", &y, &mo, &d) == 3) {
    *out = static_cast<double>(DaysFromEpoch(y, mo, d)) + (h * 3600 + mi * 60 + s) / 86400.0;
    return true;
  }
  // A time has no dashes, so both date forms stop after its first number; "06:00:00" gives 0.25, a
  // fraction of a day.
  if (std::sscanf(text, "%d:%d:%d", &h, &mi, &s) == 3) {
    *out = (h * 3600 + mi * 60 + s) / 86400.0;
    return true;
  }
  return false;
}

std::string FreexlError(int rc) {
  switch (rc) {
    case FREEXL_FILE_NOT_FOUND:
      return "the file does not exist";
    // OpenWorkbook compares against this text to recognise an encrypted package, so no other
    // failure may share it.
    case FREEXL_BIFF_WORKBOOK_NOT_FOUND:
      return "the file holds no workbook";
    case FREEXL_INSUFFICIENT_MEMORY:
      return "out of memory";
    case FREEXL_CRAFTED_FILE:
      return "the file is severely damaged";
    default:
      return "the file is damaged or no workbook (" + std::to_string(rc) + ")";
  }
}

// Owns the freexl handle from Open until destruction, because ReadSheet goes back to it for the
// cells. Open must have succeeded before ReadSheet is called.
class XlsReader final : public Reader {
 public:
  ~XlsReader() override {
    if (m_handle) freexl_close(m_handle);
  }

  bool Open(const std::string& path, std::string* why) {
    const int rc = freexl_open(path.c_str(), &m_handle);
    if (rc != FREEXL_OK) return Fail(why, FreexlError(rc));
    // A record the library refuses ends its read with no handle, though it answers success.
    if (!m_handle) return Fail(why, "the workbook is damaged");
    unsigned int info = 0;
    // Both queries answer into info, so the password state is tested before the sheet count
    // replaces it; the loop below runs on that count.
    if (freexl_get_info(m_handle, FREEXL_BIFF_PASSWORD, &info) == FREEXL_OK && info == FREEXL_BIFF_OBFUSCATED)
      return Fail(why, "the workbook is protected by a password");
    if (freexl_get_info(m_handle, FREEXL_BIFF_SHEET_COUNT, &info) != FREEXL_OK || info == 0)
      return Fail(why, "the workbook has no worksheet");
    for (unsigned int i = 0; i < info; ++i) {
      const char* name = nullptr;
      if (freexl_get_worksheet_name(m_handle, static_cast<unsigned short>(i), &name) != FREEXL_OK)
        return Fail(why, "a worksheet has no name");
      m_names.push_back(tvx_utf8_to_wide(name ? name : ""));
    }
    return true;
  }

  const std::vector<std::wstring>& SheetNames() const override { return m_names; }

  // The active worksheet is state of the handle, so it is selected anew on each call. A failure
  // midway leaves out with the cells read so far.
  bool ReadSheet(size_t index, Sheet* out, std::string* why) override {
    if (index >= m_names.size()) return Fail(why, "no such worksheet");
    if (freexl_select_active_worksheet(m_handle, static_cast<unsigned short>(index)) != FREEXL_OK)
      return Fail(why, "cannot select the worksheet");
    unsigned int rows = 0;
    unsigned short columns = 0;
    if (freexl_worksheet_dimensions(m_handle, &rows, &columns) != FREEXL_OK) return Fail(why, "damaged worksheet");
    out->name = m_names[index];
    out->cells.clear();
    for (unsigned int r = 0; r < rows; ++r)
      for (unsigned short c = 0; c < columns; ++c) {
        FreeXL_CellValue v{};
        const int rc = freexl_get_cell_value(m_handle, r, c, &v);
        if (rc != FREEXL_OK) return Fail(why, FreexlError(rc));
        Cell cell;
        switch (v.type) {
          case FREEXL_CELL_NULL:
            // This continues the column loop, not the switch, so a null cell gets no entry in the
            // map.
            continue;
          case FREEXL_CELL_INT:
            cell.kind = Cell::kNumber;
            cell.number = v.value.int_value;
            break;
          case FREEXL_CELL_DOUBLE:
            cell.kind = Cell::kNumber;
            cell.number = v.value.double_value;
            break;
          case FREEXL_CELL_TEXT:
          case FREEXL_CELL_SST_TEXT:
            cell.kind = Cell::kText;
            cell.text = tvx_utf8_to_wide(v.value.text_value ? v.value.text_value : "");
            break;
          case FREEXL_CELL_DATE:
          case FREEXL_CELL_DATETIME:
          case FREEXL_CELL_TIME:
            cell.kind = Cell::kDate;
            if (!v.value.text_value || !Serial(v.value.text_value, &cell.number)) return Fail(why, "bad date cell");
            break;
          default:
            return Fail(why, "a cell of unknown type");
        }
        // freexl counts rows and columns from 0, the sheet from 1: r 0, c 2 is stored as (1, 3).
        out->cells[{r + 1, static_cast<std::uint32_t>(c) + 1}] = cell;
      }
    return true;
  }

 private:
  static bool Fail(std::string* why, const std::string& text) {
    if (why) *why = text;
    return false;
  }
  const void* m_handle = nullptr;
  std::vector<std::wstring> m_names;
};

}  // namespace

std::unique_ptr<Reader> OpenXls(const std::string& path, std::string* why) {
  auto reader = std::make_unique<XlsReader>();
  if (!reader->Open(path, why)) return nullptr;
  return reader;
}

std::unique_ptr<Reader> OpenWorkbook(const std::string& path, std::string* why) {
  char head[8] = {};
  std::ifstream in(path, std::ios::binary);
  if (!in) {
    if (why) *why = "cannot open " + path;
    return nullptr;
  }
  in.read(head, sizeof head);
  // The count read is tested first, since a shorter file leaves the rest of head as zeros.
  if (in.gcount() >= 4 && std::memcmp(head, "PK\x03\x04", 4) == 0) return OpenXlsx(path, why);
  if (in.gcount() == 8 && std::memcmp(head, "\xD0\xCF\x11\xE0\xA1\xB1\x1A\xE1", 8) == 0) {
    std::unique_ptr<Reader> reader = OpenXls(path, why);
    // A zip-based workbook saved with a password is an encrypted package in this container.
    if (!reader && why && *why == FreexlError(FREEXL_BIFF_WORKBOOK_NOT_FOUND)) *why = "the workbook is encrypted";
    return reader;
  }
  // The extension plays no part: a file with neither signature is refused whatever its name.
  if (why) *why = "the file is no workbook";
  return nullptr;
}

}  // namespace tvxbook
