/*
 * Turns a script's raw bytes into wide text by choosing an encoding: byte-order marks decide
 * first, then unmarked bytes count as UTF-8 if they have its form, and the code page takes the
 * rest.
 */
#include "ed/script_text.h"

#include "ed/transcript.h"
#include "win/codepage.h"

namespace {

bool ValidUtf8(const std::string& b) {
  for (size_t i = 0; i < b.size();) {
    unsigned char c = static_cast<unsigned char>(b[i]);
    int extra = c < 0x80 ? 0 : (c >> 5) == 6 ? 1 : (c >> 4) == 14 ? 2 : (c >> 3) == 30 ? 3 : -1;
    // A sequence cut off by the end fails: E3 81 alone needs two bytes after the lead but has one,
    // so the text goes to the code page.
    if (extra < 0 || (extra > 0 && i + extra >= b.size())) return false;
    for (int k = 1; k <= extra; ++k)
      if ((static_cast<unsigned char>(b[i + k]) >> 6) != 2) return false;
    i += extra + 1;
  }
  return true;
}

}  // namespace

std::wstring tvx_script_text(const std::string& bytes) {
  auto utf16 = [&](bool bigEndian) {
    std::u16string units;
    // Starts past the two-byte mark; FF FE 41 00 gives the single unit 0x0041.
    for (size_t i = 2; i + 1 < bytes.size(); i += 2) {
      unsigned char a = static_cast<unsigned char>(bytes[i]), b = static_cast<unsigned char>(bytes[i + 1]);
      units += static_cast<char16_t>(bigEndian ? (a << 8 | b) : (b << 8 | a));
    }
    return tvx_utf16_to_wide(units.data(), units.size());
  };
  if (bytes.rfind("\xFF\xFE", 0) == 0) return utf16(false);
  if (bytes.rfind("\xFE\xFF", 0) == 0) return utf16(true);
  if (bytes.rfind("\xEF\xBB\xBF", 0) == 0) return tvx_from_utf8(bytes.substr(3));
  return ValidUtf8(bytes) ? tvx_from_utf8(bytes) : tvx_ansi_to_wide(bytes);
}
