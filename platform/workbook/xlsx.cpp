// The zip-based workbook: the package's parts are found through its relationships, the first of
// them being the workbook part, whose sheet list names each worksheet's part.
#include <zlib.h>

#include <pugixml.hpp>

#include <cstring>
#include <fstream>
#include <sstream>

#include "win/codepage.h"
#include "workbook.h"

namespace tvxbook {
namespace {

// A part bigger than this is refused, so that a crafted file cannot exhaust memory.
constexpr std::uint64_t kMaxPart = 512ull << 20;

// Little-endian: the bytes 50 4B give 0x4B50. The casts to uint8_t stop a byte above 0x7F from
// sign-extending into the high bits. Nothing is checked here, so callers test the bounds first.
std::uint32_t U16(const std::string& b, size_t at) {
  return static_cast<std::uint8_t>(b[at]) | static_cast<std::uint32_t>(static_cast<std::uint8_t>(b[at + 1])) << 8;
}
std::uint32_t U32(const std::string& b, size_t at) { return U16(b, at) | U16(b, at + 2) << 16; }

// One part as the central directory describes it; local is the offset of its local header. The
// sizes are read as 32-bit values but held in 64 bits, so the sums made with them in Read cannot
// wrap.
struct Entry {
  std::uint32_t method = 0, flags = 0, crc = 0;
  std::uint64_t packed = 0, size = 0, local = 0;
};

// Keeps the whole file in memory and a map from part name to directory entry. Open fills both;
// Read unpacks a part afresh on each call and changes nothing.
class Zip {
 public:
  bool Open(std::string bytes, std::string* why) {
    m_bytes = std::move(bytes);
    const std::string& b = m_bytes;
    if (b.size() < 22) return Fail(why, "not a zip container");
    size_t end = std::string::npos;
    // The end record is 22 bytes and may be followed by a comment of up to 65535, so it cannot
    // start below this offset.
    const size_t lowest = b.size() > 22 + 65535 ? b.size() - 22 - 65535 : 0;
    // The search runs backwards from the last offset where 22 bytes still fit. The decrement
    // happens after the test, so lowest itself is tried too and at never wraps below 0.
    for (size_t at = b.size() - 22 + 1; at-- > lowest;)
      if (U32(b, at) == 0x06054b50) {
        end = at;
        break;
      }
    if (end == std::string::npos) return Fail(why, "not a zip container");
    const std::uint64_t count = U16(b, end + 10), dirSize = U32(b, end + 12), dirAt = U32(b, end + 16);
    if (dirAt + dirSize > end) return Fail(why, "the zip directory lies outside the file");
    size_t at = static_cast<size_t>(dirAt);
    for (std::uint64_t i = 0; i < count; ++i) {
      // The 46 fixed bytes must fit before the end record, and are tested before any field is
      // read.
      if (at + 46 > end || U32(b, at) != 0x02014b50) return Fail(why, "damaged zip directory");
      Entry e;
      e.flags = U16(b, at + 8);
      e.method = U16(b, at + 10);
      e.crc = U32(b, at + 16);
      e.packed = U32(b, at + 20);
      e.size = U32(b, at + 24);
      const size_t nameLength = U16(b, at + 28), extra = U16(b, at + 30), comment = U16(b, at + 32);
      e.local = U32(b, at + 42);
      if (at + 46 + nameLength > end) return Fail(why, "damaged zip directory");
      std::string name = b.substr(at + 46, nameLength);
      // Some writers put backslashes in the names, while relationship targets resolve to forward
      // slashes.
      for (char& c : name)
        if (c == '\\') c = '/';
      m_entries[Lower(name)] = e;
      // The extra field and comment are skipped unread; if their lengths lead past the end record,
      // the test at the top of the next round catches it.
      at += 46 + nameLength + extra + comment;
    }
    return true;
  }

  bool Has(const std::string& name) const { return m_entries.count(Lower(name)) > 0; }

  // One part's bytes; false with the reason when it is missing or damaged.
  bool Read(const std::string& name, std::string* out, std::string* why) const {
    auto found = m_entries.find(Lower(name));
    if (found == m_entries.end()) return Fail(why, "the workbook has no part " + name);
    const Entry& e = found->second;
    const std::string& b = m_bytes;
    // Bit 0 of the flags marks an encrypted entry.
    if (e.flags & 1) return Fail(why, "the workbook is encrypted");
    // All ones in a size field means the true size is in a zip64 record, which is not read here.
    // The limit is tested before the output is allocated from the declared size.
    if (e.size == 0xFFFFFFFFu || e.packed == 0xFFFFFFFFu || e.size > kMaxPart)
      return Fail(why, "the part " + name + " is too large");
    if (e.local + 30 > b.size() || U32(b, static_cast<size_t>(e.local)) != 0x04034b50)
      return Fail(why, "damaged zip entry " + name);
    // The name and extra lengths come from the local header, whose extra field may differ from the
    // directory's. With local 0, a 19-byte name and no extra field, the data starts at 49.
    const std::uint64_t data = e.local + 30 + U16(b, static_cast<size_t>(e.local) + 26) +
                               U16(b, static_cast<size_t>(e.local) + 28);
    if (data + e.packed > b.size()) return Fail(why, "the zip entry " + name + " is cut short");
    out->assign(static_cast<size_t>(e.size), '\0');
    if (e.method == 0) {
      if (e.packed != e.size) return Fail(why, "damaged zip entry " + name);
      std::memcpy(out->data(), b.data() + data, static_cast<size_t>(e.size));
    } else if (e.method == 8) {
      z_stream z{};
      // Negative window bits select raw deflate data, as zip entries carry no zlib header.
      if (inflateInit2(&z, -MAX_WBITS) != Z_OK) return Fail(why, "cannot inflate " + name);
      z.next_in = reinterpret_cast<Bytef*>(const_cast<char*>(b.data() + data));
      z.avail_in = static_cast<uInt>(e.packed);
      z.next_out = reinterpret_cast<Bytef*>(out->data());
      z.avail_out = static_cast<uInt>(e.size);
      // Input and output are handed over whole, so one call must reach the end of the stream. Data
      // that unpacks to more than the declared size runs out of room and is refused, as is data
      // that unpacks to less.
      const int rc = inflate(&z, Z_FINISH);
      const bool whole = rc == Z_STREAM_END && z.total_out == e.size;
      // Freed before the result is judged, so the failing path does not leak the stream's state.
      inflateEnd(&z);
      if (!whole) return Fail(why, "damaged zip entry " + name);
    } else {
      return Fail(why, "the zip entry " + name + " uses an unknown compression");
    }
    // The checksum covers the unpacked bytes, so it is taken after either method.
    const uLong crc = crc32(crc32(0, nullptr, 0), reinterpret_cast<const Bytef*>(out->data()), static_cast<uInt>(out->size()));
    if (crc != e.crc) return Fail(why, "the zip entry " + name + " fails its check");
    return true;
  }

 private:
  static bool Fail(std::string* why, const std::string& text) {
    if (why) *why = text;
    return false;
  }
  // Folds ASCII letters only. Names go through it both when stored and when looked up, which makes
  // part names case-insensitive.
  static std::string Lower(std::string s) {
    for (char& c : s)
      if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
    return s;
  }
  std::string m_bytes;
  std::map<std::string, Entry> m_entries;
};

// Names without their namespace prefix: writers differ in the prefixes they choose.
const char* Local(const char* name) {
  const char* colon = std::strrchr(name, ':');
  return colon ? colon + 1 : name;
}
// Answers a null node when nothing matches. pugixml lets a null node be asked for children, text
// or attributes and answers empty, so calls can be chained without tests.
pugi::xml_node Child(pugi::xml_node node, const char* name) {
  for (pugi::xml_node c : node.children())
    if (std::strcmp(Local(c.name()), name) == 0) return c;
  return {};
}
// The relationship id of a node: the "id" attribute of the relationships namespace (prefixed).
const char* RelId(pugi::xml_node node) {
  for (pugi::xml_attribute a : node.attributes())
    if (std::strchr(a.name(), ':') && std::strcmp(Local(a.name()), "id") == 0) return a.value();
  return "";
}

bool Parse(const std::string& bytes, pugi::xml_document* doc, const std::string& part, std::string* why) {
  // The whitespace option keeps a text that is only spaces when it is its element's sole content,
  // as in a string of one blank. load_buffer copies the bytes, so callers may reuse their buffer
  // while the document lives.
  if (doc->load_buffer(bytes.data(), bytes.size(), pugi::parse_default | pugi::parse_ws_pcdata_single)) return true;
  if (why) *why = "the part " + part + " is no well-formed XML";
  return false;
}

// A part's folder ("xl/" of "xl/workbook.xml") and a target resolved against one.
std::string FolderOf(const std::string& part) {
  const size_t slash = part.rfind('/');
  return slash == std::string::npos ? "" : part.substr(0, slash + 1);
}
// A leading slash means the package root and drops the folder. "xl/" with "../docProps/app.xml"
// gives "docProps/app.xml"; a ".." above the root is ignored.
std::string Resolve(const std::string& folder, const std::string& target) {
  std::string joined = !target.empty() && target[0] == '/' ? target.substr(1) : folder + target;
  std::vector<std::string> parts;
  std::stringstream in(joined);
  for (std::string p; std::getline(in, p, '/');) {
    if (p.empty() || p == ".") continue;
    if (p == "..") {
      if (!parts.empty()) parts.pop_back();
    } else {
      parts.push_back(p);
    }
  }
  std::string out;
  for (const std::string& p : parts) out += (out.empty() ? "" : "/") + p;
  return out;
}
// "xl/workbook.xml" gives "xl/_rels/workbook.xml.rels".
std::string RelsOf(const std::string& part) {
  const std::string folder = FolderOf(part);
  return folder + "_rels/" + part.substr(folder.size()) + ".rels";
}

// Relationship types are matched by their tail because the strict and transitional forms of the
// format differ in the start of the URI.
bool EndsWith(const std::string& s, const char* tail) {
  const size_t n = std::strlen(tail);
  return s.size() >= n && s.compare(s.size() - n, n, tail) == 0;
}

// Texts keep the characters XML cannot hold as "_xHHHH_".
std::wstring Unescape(const std::wstring& s) {
  std::wstring out;
  for (size_t i = 0; i < s.size(); ++i) {
    // All seven characters must be present. "_x000D_" becomes character 13; "_x005F_x000D_"
    // becomes the literal "_x000D_", since the underscore it yields is not scanned again.
    if (s[i] == L'_' && i + 6 < s.size() && s[i + 1] == L'x' && s[i + 6] == L'_') {
      bool hex = true;
      for (size_t k = i + 2; k < i + 6; ++k) hex = hex && std::iswxdigit(s[k]);
      if (hex) {
        out += static_cast<wchar_t>(std::wcstoul(s.substr(i + 2, 4).c_str(), nullptr, 16));
        // Six here and one from the loop pass the whole escape.
        i += 6;
        continue;
      }
    }
    out += s[i];
  }
  return out;
}

// A string item's text: its runs' texts, without the phonetic guides (rPh).
std::wstring ItemText(pugi::xml_node item) {
  std::string text;
  for (pugi::xml_node c : item.children()) {
    const char* name = Local(c.name());
    if (std::strcmp(name, "t") == 0) {
      text += c.text().get();
    } else if (std::strcmp(name, "r") == 0) {
      text += Child(c, "t").text().get();
    }
  }
  return Unescape(tvx_utf8_to_wide(text));
}

// "B12" -> column 2, row 12; false for no cell reference.
bool CellRef(const char* ref, std::uint32_t* row, std::uint32_t* column) {
  std::uint64_t c = 0, r = 0;
  const char* p = ref;
  // Letters are digits 1 to 26 with no zero: "AA" is 1 * 26 + 1 = 27 and "XFD" is 16384, the last
  // column allowed below.
  for (; *p >= 'A' && *p <= 'Z'; ++p) c = c * 26 + static_cast<std::uint64_t>(*p - 'A' + 1);
  for (; *p >= '0' && *p <= '9'; ++p) r = r * 10 + static_cast<std::uint64_t>(*p - '0');
  // Anything left over, such as "$" or a lowercase letter, makes it no reference; row and column
  // are then left as they were.
  if (*p || c == 0 || r == 0 || c > 16384 || r > 1048576) return false;
  *row = static_cast<std::uint32_t>(r);
  *column = static_cast<std::uint32_t>(c);
  return true;
}

// Open reads the sheet list and the shared strings, and each worksheet is parsed only when
// ReadSheet asks for it. Open must have succeeded first, since cells refer to the strings by
// index.
class XlsxReader final : public Reader {
 public:
  bool Open(const std::string& path, std::string* why) {
    std::ifstream in(path, std::ios::binary);
    if (!in) return Fail(why, "cannot open " + path);
    std::stringstream buf;
    buf << in.rdbuf();
    if (!m_zip.Open(buf.str(), why)) return false;
    // The workbook part, named by the package's relationships.
    std::string bookPart = "xl/workbook.xml";
    pugi::xml_document rels;
    std::string bytes;
    if (m_zip.Has("_rels/.rels")) {
      if (!m_zip.Read("_rels/.rels", &bytes, why) || !Parse(bytes, &rels, "_rels/.rels", why)) return false;
      // Targets here are relative to the package root, hence the empty folder. If several
      // relationships match, the last one is taken.
      for (pugi::xml_node r : Child(rels, "Relationships").children())
        if (EndsWith(r.attribute("Type").value(), "/officeDocument")) bookPart = Resolve("", r.attribute("Target").value());
    }
    pugi::xml_document book;
    if (!m_zip.Read(bookPart, &bytes, why) || !Parse(bytes, &book, bookPart, why)) return false;
    pugi::xml_node root = Child(book, "workbook");
    if (!root) return Fail(why, "the part " + bookPart + " is no workbook");
    std::map<std::string, std::pair<std::string, std::string>> targets;  // id -> (type, part)
    const std::string bookRels = RelsOf(bookPart);
    if (m_zip.Has(bookRels)) {
      pugi::xml_document r;
      if (!m_zip.Read(bookRels, &bytes, why) || !Parse(bytes, &r, bookRels, why)) return false;
      for (pugi::xml_node n : Child(r, "Relationships").children())
        targets[n.attribute("Id").value()] = {n.attribute("Type").value(),
                                              Resolve(FolderOf(bookPart), n.attribute("Target").value())};
      // The strings are loaded here, once the table is complete, so that every later ReadSheet
      // finds them.
      for (const auto& [id, target] : targets)
        if (EndsWith(target.first, "/sharedStrings") && !ReadStrings(target.second, why)) return false;
    }
    for (pugi::xml_node s : Child(root, "sheets").children()) {
      auto target = targets.find(RelId(s));
      if (target == targets.end()) return Fail(why, "a sheet of the workbook has no part");
      // A chart sheet is skipped before either push, so a name and its part share one index.
      if (!EndsWith(target->second.first, "/worksheet")) continue;
      m_names.push_back(tvx_utf8_to_wide(s.attribute("name").value()));
      m_parts.push_back(target->second.second);
    }
    if (m_names.empty()) return Fail(why, "the workbook has no worksheet");
    return true;
  }

  const std::vector<std::wstring>& SheetNames() const override { return m_names; }

  bool ReadSheet(size_t index, Sheet* out, std::string* why) override {
    if (index >= m_parts.size()) return Fail(why, "no such worksheet");
    std::string bytes;
    pugi::xml_document doc;
    if (!m_zip.Read(m_parts[index], &bytes, why) || !Parse(bytes, &doc, m_parts[index], why)) return false;
    out->name = m_names[index];
    out->cells.clear();
    std::uint32_t row = 0;
    for (pugi::xml_node r : Child(Child(doc, "worksheet"), "sheetData").children()) {
      if (std::strcmp(Local(r.name()), "row") != 0) continue;
      // A row may omit its number and then follows the one before: after row 5 comes 6. An
      // attribute that is no number reads as 0, which is refused at the row's first cell.
      row = r.attribute("r") ? r.attribute("r").as_uint() : row + 1;
      std::uint32_t column = 0;
      for (pugi::xml_node c : r.children()) {
        if (std::strcmp(Local(c.name()), "c") != 0) continue;
        // A cell without a reference takes the next column: after C3 comes D3.
        std::uint32_t cellRow = row, cellColumn = column + 1;
        if (c.attribute("r") && !CellRef(c.attribute("r").value(), &cellRow, &cellColumn))
          return Fail(why, std::string("bad cell reference ") + c.attribute("r").value());
        if (row == 0 || cellRow != row) return Fail(why, "a cell lies outside its row");
        column = cellColumn;
        // Indexing the map creates the entry even if ReadCell finds no value, which is how a cell
        // with formatting only stays in the used range.
        if (!ReadCell(c, &out->cells[{cellRow, cellColumn}], why)) return false;
      }
    }
    return true;
  }

 private:
  static bool Fail(std::string* why, const std::string& text) {
    if (why) *why = text;
    return false;
  }

  bool ReadStrings(const std::string& part, std::string* why) {
    std::string bytes;
    pugi::xml_document doc;
    if (!m_zip.Read(part, &bytes, why) || !Parse(bytes, &doc, part, why)) return false;
    // A string's position is its number in the cells, so an empty item is pushed as well.
    for (pugi::xml_node si : Child(doc, "sst").children())
      if (std::strcmp(Local(si.name()), "si") == 0) m_strings.push_back(ItemText(si));
    return true;
  }

  bool ReadCell(pugi::xml_node c, Cell* cell, std::string* why) const {
    const std::string type = c.attribute("t") ? c.attribute("t").value() : "n";
    pugi::xml_node v = Child(c, "v");
    const std::string value = v.text().get();
    // Handled before the test for a value, because an inline text sits in "is" and such a cell has
    // no "v".
    if (type == "inlineStr") {
      cell->kind = Cell::kText;
      cell->text = ItemText(Child(c, "is"));
      return true;
    }
    if (!v) return true;  // formatted only
    if (type == "s") {
      char* end = nullptr;
      const unsigned long i = std::strtoul(value.c_str(), &end, 10);
      // The whole value must be digits: "3" names the fourth string, while "3x" fails at *end.
      // "-1" wraps to a huge number and fails the range test.
      if (value.empty() || *end || i >= m_strings.size()) return Fail(why, "a cell names a missing shared string");
      cell->kind = Cell::kText;
      cell->text = m_strings[i];
    } else if (type == "str") {
      cell->kind = Cell::kText;
      cell->text = Unescape(tvx_utf8_to_wide(value));
    } else if (type == "b") {
      cell->kind = Cell::kBool;
      cell->number = value == "1" || value == "true" ? 1 : 0;
    } else if (type == "e") {
      cell->kind = Cell::kError;
      cell->error = ErrorNumber(tvx_utf8_to_wide(value));
      // ErrorNumber answers 0 for a text it does not know, so 0 can never stand for a real error.
      if (!cell->error) return Fail(why, "unknown error value " + value);
    } else if (type == "n") {
      char* end = nullptr;
      cell->number = std::strtod(value.c_str(), &end);
      if (value.empty() || *end) return Fail(why, "bad number " + value);
      cell->kind = Cell::kNumber;
    } else {
      cell->kind = Cell::kText;  // "d": an ISO date written as text
      cell->text = tvx_utf8_to_wide(value);
    }
    return true;
  }

  Zip m_zip;
  // m_names[i] belongs to m_parts[i]; m_strings is in the order of the shared string part.
  std::vector<std::wstring> m_strings, m_names;
  std::vector<std::string> m_parts;
};

}  // namespace

std::unique_ptr<Reader> OpenXlsx(const std::string& path, std::string* why) {
  auto reader = std::make_unique<XlsxReader>();
  if (!reader->Open(path, why)) return nullptr;
  return reader;
}

int ErrorNumber(const std::wstring& text) {
  static const std::pair<const wchar_t*, int> kErrors[] = {
      {L"#NULL!", 2000}, {L"#DIV/0!", 2007}, {L"#VALUE!", 2015}, {L"#REF!", 2023},
      {L"#NAME?", 2029}, {L"#NUM!", 2036},   {L"#N/A", 2042},    {L"#GETTING_DATA", 2043}};
  // The match is exact, case included.
  for (const auto& [name, number] : kErrors)
    if (text == name) return number;
  return 0;
}

}  // namespace tvxbook
