// The cells libfreexl leaves out of a BIFF8 workbook: the cached results of formulas (it skips
// them) and error cells (it reads them as booleans). The workbook stream is taken from its
// compound file here and its cell records walked once.
#include <algorithm>
#include <cstring>
#include <fstream>
#include <sstream>

#include "win/codepage.h"
#include "workbook.h"

namespace tvxbook {
namespace {

constexpr std::uint32_t kEnd = 0xFFFFFFFE;

std::uint32_t U16(const std::string& b, size_t at) {
  return at + 2 > b.size() ? 0
                           : static_cast<std::uint8_t>(b[at]) | static_cast<std::uint32_t>(static_cast<std::uint8_t>(b[at + 1])) << 8;
}
std::uint32_t U32(const std::string& b, size_t at) { return U16(b, at) | U16(b, at + 2) << 16; }

// A compound file's stream by name ("Workbook" or "Book").
class Compound {
 public:
  bool Open(std::string bytes, std::string* why) {
    m_file = std::move(bytes);
    if (m_file.size() < 512 || std::memcmp(m_file.data(), "\xD0\xCF\x11\xE0\xA1\xB1\x1A\xE1", 8) != 0)
      return Fail(why, "not a compound file");
    const std::uint32_t shift = U16(m_file, 30);
    if (shift != 9 && shift != 12) return Fail(why, "bad sector size");
    m_sector = 1u << shift;
    m_cutoff = U32(m_file, 56);
    // The FAT's sectors: the header's 109, then the DIFAT chain's.
    std::vector<std::uint32_t> fatSectors;
    for (size_t i = 0; i < 109; ++i) fatSectors.push_back(U32(m_file, 76 + 4 * i));
    std::uint32_t difat = U32(m_file, 68);
    for (std::uint32_t n = 0; difat < kEnd - 3 && n < Sectors(); ++n) {
      const size_t at = Offset(difat);
      if (at + m_sector > m_file.size()) return Fail(why, "damaged DIFAT");
      for (size_t i = 0; i + 1 < m_sector / 4; ++i) fatSectors.push_back(U32(m_file, at + 4 * i));
      difat = U32(m_file, at + m_sector - 4);
    }
    for (std::uint32_t s : fatSectors) {
      if (s >= kEnd - 3) continue;
      const size_t at = Offset(s);
      if (at + m_sector > m_file.size()) return Fail(why, "damaged FAT");
      for (size_t i = 0; i < m_sector / 4; ++i) m_fat.push_back(U32(m_file, at + 4 * i));
    }
    std::string dir;
    if (!Chain(U32(m_file, 48), m_fat, m_sector, nullptr, 0, &dir)) return Fail(why, "damaged directory");
    for (size_t at = 0; at + 128 <= dir.size(); at += 128) {
      const size_t nameBytes = U16(dir, at + 64);
      if (nameBytes > 64 || nameBytes % 2) return Fail(why, "damaged directory entry");
      std::wstring name;
      for (size_t i = 0; i + 1 < nameBytes; i += 2)
        if (wchar_t c = static_cast<wchar_t>(U16(dir, at + i))) name += c;
      const int type = static_cast<std::uint8_t>(dir[at + 66]);
      const std::uint32_t start = U32(dir, at + 116), size = U32(dir, at + 120);
      if (type == 5) {
        m_rootStart = start;
        m_rootSize = size;
      } else if (type == 2 && (name == L"Workbook" || name == L"Book") && !m_found) {
        m_found = true;
        m_start = start;
        m_size = size;
      }
    }
    if (!m_found) return Fail(why, "no workbook stream");
    return true;
  }

  bool Workbook(std::string* out, std::string* why) {
    if (m_size >= m_cutoff) {
      if (!Chain(m_start, m_fat, m_sector, nullptr, m_size, out)) return Fail(why, "damaged workbook stream");
      return true;
    }
    std::vector<std::uint32_t> miniFat;
    std::string bytes, mini;
    if (!Chain(U32(m_file, 60), m_fat, m_sector, nullptr, 0, &bytes) ||
        !Chain(m_rootStart, m_fat, m_sector, nullptr, m_rootSize, &mini))
      return Fail(why, "damaged mini stream");
    for (size_t i = 0; i + 4 <= bytes.size(); i += 4) miniFat.push_back(U32(bytes, i));
    if (!Chain(m_start, miniFat, 64, &mini, m_size, out)) return Fail(why, "damaged workbook stream");
    return true;
  }

 private:
  static bool Fail(std::string* why, const char* text) {
    if (why) *why = text;
    return false;
  }
  std::uint32_t Sectors() const { return static_cast<std::uint32_t>(m_file.size() / m_sector); }
  size_t Offset(std::uint32_t sector) const { return (static_cast<size_t>(sector) + 1) * m_sector; }

  // The sectors of a chain (of the file, or of `in`, the mini stream, at `in` offsets); `size`
  // cuts the result (0: the whole chain). A loop or a sector outside the data fails.
  bool Chain(std::uint32_t s, const std::vector<std::uint32_t>& fat, size_t unit, const std::string* in, size_t size,
             std::string* out) const {
    out->clear();
    for (size_t n = 0; s != kEnd; ++n) {
      if (s >= fat.size() || n > fat.size()) return false;
      const size_t at = in ? static_cast<size_t>(s) * unit : Offset(s);
      const std::string& from = in ? *in : m_file;
      if (at + unit > from.size()) {
        if (!in || at >= from.size()) return false;
        out->append(from, at, from.size() - at);
      } else {
        out->append(from, at, unit);
      }
      if (size && out->size() >= size) break;
      s = fat[s];
    }
    if (size) {
      if (out->size() < size) return false;
      out->resize(size);
    }
    return true;
  }

  std::string m_file;
  std::vector<std::uint32_t> m_fat;
  std::uint32_t m_sector = 512, m_cutoff = 4096, m_start = 0, m_size = 0, m_rootStart = kEnd, m_rootSize = 0;
  bool m_found = false;
};

// A STRING record's text: its length, its flags (1: UTF-16; 8: rich runs; 4: phonetic data).
std::wstring StringRecord(const std::string& r) {
  const size_t count = U16(r, 0);
  const int flags = r.size() > 2 ? static_cast<std::uint8_t>(r[2]) : 0;
  size_t at = 3 + ((flags & 8) ? 2 : 0) + ((flags & 4) ? 4 : 0);
  std::wstring text;
  for (size_t i = 0; i < count && at < r.size(); ++i) {
    if (flags & 1) {
      text += static_cast<wchar_t>(U16(r, at));
      at += 2;
    } else {
      text += static_cast<wchar_t>(static_cast<std::uint8_t>(r[at++]));
    }
  }
  return text;
}

// An RK number: a 30-bit integer or the top of a double, either possibly in hundredths.
double RkValue(std::uint32_t rk) {
  double v = 0;
  if (rk & 2) {
    v = static_cast<double>(static_cast<std::int32_t>(rk) >> 2);
  } else {
    const std::uint64_t bits = static_cast<std::uint64_t>(rk & 0xFFFFFFFCu) << 32;
    std::memcpy(&v, &bits, 8);
  }
  return (rk & 1) ? v / 100 : v;
}

}  // namespace

bool ReadBiffExtraCells(const std::string& path, std::vector<std::map<std::pair<std::uint32_t, std::uint32_t>, Cell>>* sheets,
                        std::vector<bool>* worksheets, std::string* why) {
  std::ifstream in(path, std::ios::binary);
  std::stringstream buf;
  buf << in.rdbuf();
  Compound file;
  std::string stream;
  if (!file.Open(buf.str(), why) || !file.Workbook(&stream, why)) return false;
  sheets->clear();
  worksheets->clear();
  // Only a stream whose records all lie inside it, that starts with a BOF and whose sheets start
  // with theirs, goes on to libfreexl, which does not survive every damage.
  if (U16(stream, 0) != 0x0809 || U16(stream, 2) < 4) {
    if (why) *why = "the workbook stream does not start with a BOF record";
    return false;
  }
  const bool biff8 = U16(stream, 4) == 0x0600;
  std::vector<size_t> starts;  // of every record
  for (size_t at = 0; at + 4 <= stream.size();) {
    const std::uint32_t type = U16(stream, at), length = U16(stream, at + 2);
    if (type == 0 && length == 0) break;
    if (length > 8224 || at + 4 + length > stream.size()) {
      if (why) *why = "a record runs past the workbook stream";
      return false;
    }
    starts.push_back(at);
    at += 4 + length;
  }
  for (size_t at : starts)
    if (U16(stream, at) == 0x0085) {
      if (U16(stream, at + 2) < 8) {
        if (why) *why = "a sheet record is cut short";
        return false;
      }
      worksheets->push_back(stream[at + 9] == 0);  // not a macro, chart or code sheet
      const std::uint32_t bof = U32(stream, at + 4);
      if (!std::binary_search(starts.begin(), starts.end(), bof) || U16(stream, bof) != 0x0809) {
        if (why) *why = "a sheet of the workbook starts nowhere";
        return false;
      }
    }
  if (!biff8) return true;  // the walk below reads BIFF8 records
  std::vector<std::uint32_t> offsets;  // of each sheet's BOF, in the workbook's order
  int sheet = -1;
  std::pair<std::uint32_t, std::uint32_t> pendingString{0, 0};
  bool pending = false;
  for (size_t at = 0; at + 4 <= stream.size();) {
    const std::uint32_t type = U16(stream, at), length = U16(stream, at + 2);
    if (type == 0 && length == 0) break;
    if (at + 4 + length > stream.size()) {
      if (why) *why = "a record runs past the workbook stream";
      return false;
    }
    const std::string r = stream.substr(at + 4, length);
    if (type == 0x0085 && sheet < 0) {
      offsets.push_back(U32(r, 0));
      sheets->emplace_back();
    } else if (type == 0x0809) {
      sheet = -1;
      for (size_t i = 0; i < offsets.size(); ++i)
        if (offsets[i] == at) sheet = static_cast<int>(i);
    } else if (sheet >= 0 && type == 0x0006 && length >= 14) {
      // A formula's cached result: a double, or a kind in byte 0 when bytes 6 and 7 are 0xFFFF.
      const std::pair<std::uint32_t, std::uint32_t> cell{U16(r, 0) + 1, U16(r, 2) + 1};
      Cell& c = (*sheets)[static_cast<size_t>(sheet)][cell];
      if (U16(r, 12) != 0xFFFF) {
        c.kind = Cell::kNumber;
        std::memcpy(&c.number, r.data() + 6, 8);
      } else {
        switch (static_cast<std::uint8_t>(r[6])) {
          case 0:  // the text follows in a STRING record
            c.kind = Cell::kText;
            pendingString = cell;
            pending = true;
            break;
          case 1:
            c.kind = Cell::kBool;
            c.number = r[8] ? 1 : 0;
            break;
          case 2:
            c.kind = Cell::kError;
            c.error = 2000 + static_cast<std::uint8_t>(r[8]);
            break;
          default:  // an empty text
            c.kind = Cell::kText;
            break;
        }
      }
    } else if (sheet >= 0 && type == 0x0207 && pending) {
      (*sheets)[static_cast<size_t>(sheet)][pendingString].text = StringRecord(r);
      pending = false;
    } else if (sheet >= 0 && type == 0x0205 && length >= 8) {
      Cell& c = (*sheets)[static_cast<size_t>(sheet)][{U16(r, 0) + 1, U16(r, 2) + 1}];
      if (r[7]) {
        c.kind = Cell::kError;
        c.error = 2000 + static_cast<std::uint8_t>(r[6]);
      } else {
        c.kind = Cell::kBool;
        c.number = r[6] ? 1 : 0;
      }
    } else if (sheet >= 0 && (type == 0x0203 || type == 0x027E || type == 0x00FD || type == 0x0204) && length >= 10) {
      // The plain cells too: libfreexl loses a sheet's cells when another sheet has no DIMENSION
      // record (as chart sheets have none).
      Cell c;
      c.plain = true;
      if (type == 0x0203 && length >= 14) {
        c.kind = Cell::kNumber;
        std::memcpy(&c.number, r.data() + 6, 8);
      } else if (type == 0x027E) {
        c.kind = Cell::kNumber;
        c.number = RkValue(U32(r, 6));
      } else if (type == 0x00FD) {
        c.kind = Cell::kText;
        c.sst = static_cast<long>(U32(r, 6));
      } else if (type == 0x0204) {
        c.kind = Cell::kText;
        c.text = StringRecord(r.substr(6));
      }
      (*sheets)[static_cast<size_t>(sheet)][{U16(r, 0) + 1, U16(r, 2) + 1}] = c;
    } else if (sheet >= 0 && type == 0x00BD && length >= 6) {
      // MULRK: a row, the first column, (XF, RK) pairs, the last column.
      const std::uint32_t row = U16(r, 0) + 1, first = U16(r, 2) + 1;
      for (size_t k = 0; 4 + 6 * k + 6 <= length - 2; ++k) {
        Cell c;
        c.plain = true;
        c.kind = Cell::kNumber;
        c.number = RkValue(U32(r, 4 + 6 * k + 2));
        (*sheets)[static_cast<size_t>(sheet)][{row, first + static_cast<std::uint32_t>(k)}] = c;
      }
    }
    at += 4 + length;
  }
  return true;
}

}  // namespace tvxbook
