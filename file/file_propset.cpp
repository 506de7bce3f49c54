// The serialized property set format (one section, FMTID_SummaryInformation). The platform keeps
// no structured storage, so the stream's bytes are read and written here directly; the reader takes
// any bytes and never reads past them.
#include "file_propset.h"

#include <cstdint>
#include <map>

// Begins with the colon that separates a file from its stream, so it can be appended straight to a
// path. The \x05 escape ends before the S because S is no hexadecimal digit; a name starting with
// A to F would need the literal split.
const TCHAR kTvxSummaryStreamName[] = L":\x05SummaryInformation";

namespace {

constexpr std::uint16_t kVtLpwstr = 31;
constexpr std::uint16_t kVtI2 = 2;
constexpr std::uint32_t kTitle = 2;
constexpr std::uint32_t kComments = 6;
// Property 1 tells how the set's byte strings are encoded.
constexpr std::uint32_t kCodePage = 1;
// The header takes 28 bytes (2 + 2 + 4 + 16 + 4) and the format id 16 more, so the section's
// offset stands at 44 and the section itself can start at 48.
constexpr std::size_t kSectionOffsetAt = 44;
constexpr std::size_t kHeaderSize = 48;
// FMTID_SummaryInformation {F29F85E0-4FF9-1068-AB91-08002B27B3D9} as stored.
const unsigned char kFmtid[16] = {0xE0, 0x85, 0x9F, 0xF2, 0xF9, 0x4F, 0x68, 0x10,
                                  0xAB, 0x91, 0x08, 0x00, 0x2B, 0x27, 0xB3, 0xD9};

// Testing at against the size first keeps the subtraction from wrapping. The value is
// little-endian: the bytes 06 00 02 00 give 0x00020006. The casts through unsigned char stop bytes
// from 0x80 up from spreading their sign.
bool Get32(const std::string& b, std::size_t at, std::uint32_t& v) {
  if (at > b.size() || b.size() - at < 4) return false;
  v = static_cast<std::uint32_t>(static_cast<unsigned char>(b[at])) |
      static_cast<std::uint32_t>(static_cast<unsigned char>(b[at + 1])) << 8 |
      static_cast<std::uint32_t>(static_cast<unsigned char>(b[at + 2])) << 16 |
      static_cast<std::uint32_t>(static_cast<unsigned char>(b[at + 3])) << 24;
  return true;
}

bool Get16(const std::string& b, std::size_t at, std::uint16_t& v) {
  if (at > b.size() || b.size() - at < 2) return false;
  v = static_cast<std::uint16_t>(static_cast<unsigned char>(b[at]) | static_cast<unsigned char>(b[at + 1]) << 8);
  return true;
}

// Writes the low byte first, the order Get32 reads.
void Put32(std::string& b, std::uint32_t v) {
  for (int i = 0; i < 4; ++i) b.push_back(static_cast<char>((v >> (8 * i)) & 0xFF));
}

void Put16(std::string& b, std::uint16_t v) {
  b.push_back(static_cast<char>(v & 0xFF));
  b.push_back(static_cast<char>(v >> 8));
}

// The first section: its start and its (id, offset) pairs; false when the bytes do not hold them.
bool ReadSection(const std::string& b, std::size_t& start, std::map<std::uint32_t, std::uint32_t>& offsets,
                 std::uint32_t& size) {
  // The section starts with its size and its property count, then the pairs. The offsets in the
  // pairs count from the section's start, not from the stream's, so callers add start to them.
  std::uint32_t at = 0, count = 0;
  if (!Get32(b, kSectionOffsetAt, at) || !Get32(b, at, size) || !Get32(b, std::size_t(at) + 4, count)) return false;
  start = at;
  std::size_t pairs = std::size_t(at) + 8;
  // count comes from the bytes and may be far too large; the loop then ends at the first pair that
  // lies outside. offsets may be partly filled by that time, so it is of use only after a true
  // result.
  for (std::uint32_t i = 0; i < count; ++i) {
    std::uint32_t id = 0, off = 0;
    if (!Get32(b, pairs + std::size_t(i) * 8, id) || !Get32(b, pairs + std::size_t(i) * 8 + 4, off)) return false;
    // emplace keeps the first entry when an id occurs twice.
    offsets.emplace(id, off);
  }
  return true;
}

// A VT_LPWSTR value at `at`; false for another type or a value outside the bytes.
bool ReadText(const std::string& b, std::size_t at, CString& out) {
  std::uint16_t type = 0;
  std::uint32_t chars = 0;
  // The type takes two bytes and two bytes of padding follow, so the character count stands at +4
  // and the text at +8.
  if (!Get16(b, at, type) || type != kVtLpwstr || !Get32(b, at + 4, chars)) return false;
  std::size_t text = at + 8;
  // Halving the bytes that remain, rather than doubling chars, cannot overflow. The check also has
  // to come before reserve, or a wild count would ask for that much memory.
  if (text > b.size() || (b.size() - text) / 2 < chars) return false;
  std::u16string units;
  units.reserve(chars);
  for (std::uint32_t i = 0; i < chars; ++i) {
    std::uint16_t u = 0;
    Get16(b, text + std::size_t(i) * 2, u);
    // The stored count includes the terminator, so the text ends at the first zero and not at
    // chars.
    if (u == 0) break;
    units.push_back(static_cast<char16_t>(u));
  }
  out = CString(tvx_utf16_to_wide(units.data(), units.size()).c_str());
  return true;
}

// The count is in UTF-16 units with the terminator included, and the value is padded to a multiple
// of four. "AB" gives count 3 and 8 + 4 + 2 = 14 bytes, padded to 16.
std::string TextValue(const CString& text) {
  std::u16string units = tvx_wide_to_utf16(std::wstring(static_cast<const TCHAR*>(text)));
  std::string v;
  Put16(v, kVtLpwstr);
  Put16(v, 0);
  Put32(v, static_cast<std::uint32_t>(units.size() + 1));
  for (char16_t u : units) Put16(v, static_cast<std::uint16_t>(u));
  Put16(v, 0);
  while (v.size() % 4) v.push_back(0);
  return v;
}

}  // namespace

// Both texts are emptied first, so a stream that cannot be parsed never leaves old values behind;
// the result is then 0.
int Tvx_ParseSummaryProperties(const std::string& bytes, CString& title, CString& comments) {
  title.Empty();
  comments.Empty();
  std::size_t start = 0;
  std::uint32_t size = 0;
  std::map<std::uint32_t, std::uint32_t> offsets;
  if (!ReadSection(bytes, start, offsets, size)) return 0;
  int found = 0;
  for (auto [id, out] : {std::pair{kTitle, &title}, std::pair{kComments, &comments}}) {
    auto it = offsets.find(id);
    if (it == offsets.end()) continue;
    // Counted before the value is read: a property that is listed but has another type still
    // counts as found, with an empty text.
    ++found;
    if (!ReadText(bytes, start + it->second, *out)) out->Empty();
  }
  return found;
}

// If existing is empty or cannot be read, the result is a fresh set with code page, title and
// comments alone.
std::string Tvx_BuildSummaryProperties(const std::string& existing, const CString& title, const CString& comments) {
  // Values by id, in id order; the other properties of a readable set keep their bytes, each up to
  // the next value or the section's end.
  std::map<std::uint32_t, std::string> values;
  std::size_t start = 0;
  std::uint32_t size = 0;
  std::map<std::uint32_t, std::uint32_t> offsets;
  if (ReadSection(existing, start, offsets, size) && start + size <= existing.size()) {
    // The format stores no length per value. Sorting by offset makes the next value's start the
    // end of the one before; the last one ends at the section's size.
    std::map<std::uint32_t, std::uint32_t> byOffset;
    for (auto [id, off] : offsets) byOffset.emplace(off, id);
    for (auto it = byOffset.begin(); it != byOffset.end(); ++it) {
      auto next = std::next(it);
      std::uint32_t end = next == byOffset.end() ? size : next->first;
      // Leaves out a value that would be empty or reach past the section.
      if (it->first >= end || end > size) continue;
      values[it->second] = existing.substr(start + it->first, end - it->first);
    }
  }
  // A code page already present is kept, because byte strings among the kept values are encoded by
  // it.
  if (!values.count(kCodePage)) {
    std::string cp;
    Put16(cp, kVtI2);
    Put16(cp, 0);
    Put16(cp, 1200);  // UTF-16
    Put16(cp, 0);
    values[kCodePage] = cp;
  }
  // Set after the old values are copied, so the new texts replace the old ones, even when they are
  // empty.
  values[kTitle] = TextValue(title);
  values[kComments] = TextValue(comments);

  std::string out;
  // The byte-order mark, stored as FE FF.
  Put16(out, 0xFFFE);
  Put16(out, 0);
  Put32(out, 0x00020006);  // system identifier
  out.append(16, '\0');    // class id
  // The number of sections.
  Put32(out, 1);
  out.append(reinterpret_cast<const char*>(kFmtid), 16);
  Put32(out, static_cast<std::uint32_t>(kHeaderSize));
  // The first value follows the size, the count and 8 bytes per property. Three properties give 8
  // + 24 = 32.
  std::uint32_t table = 8 + static_cast<std::uint32_t>(values.size()) * 8;
  std::uint32_t sectionSize = table;
  for (const auto& [id, v] : values) sectionSize += static_cast<std::uint32_t>(v.size());
  Put32(out, sectionSize);
  Put32(out, static_cast<std::uint32_t>(values.size()));
  // The pairs here and the values below walk the same map in the same order, which is what makes
  // the offsets true. A code page of 8 bytes, a title of 16 and comments of 12 stand at 32, 40 and
  // 56, and the section is 68 bytes long.
  std::uint32_t off = table;
  for (const auto& [id, v] : values) {
    Put32(out, id);
    Put32(out, off);
    off += static_cast<std::uint32_t>(v.size());
  }
  for (const auto& [id, v] : values) out += v;
  return out;
}
