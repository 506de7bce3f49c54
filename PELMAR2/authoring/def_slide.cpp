/*
 * Copies a slide file while replacing one kind of record. The whole raw file is read into memory,
 * filtered as a byte string and written out, so the filter itself does no file access. Read, open
 * and write failures all end in the same message and a false result.
 */
#include "def_slide.h"

#include <algorithm>
#include <cstdio>

#include "host.h"

namespace {

constexpr size_t kHeaderSize = 31;
constexpr size_t kOrderByte = 29;

bool ReadAll(const std::wstring& path, std::string* bytes) {
  FILE* f = _wfopen(path.c_str(), L"rb");
  if (!f) return false;
  char buf[4096];
  size_t n;
  while ((n = std::fread(buf, 1, sizeof buf, f)) > 0) bytes->append(buf, n);
  bool ok = !std::ferror(f);
  std::fclose(f);
  return ok;
}

void CannotOpen(const std::wstring& path) {
  acutPrintf(L"\n[%s]ファイルがオープンできません.", path.c_str());
}

}  // namespace

std::string Def_FilterSlideBytes(const std::string& raw) {
  std::string out = raw.substr(0, kHeaderSize);
  if (raw.size() <= kHeaderSize) return out;
  // 0x34 at byte 29: words are stored low byte first, so a record's type is its second byte.
  const size_t typeAt = static_cast<unsigned char>(raw[kOrderByte]) == 0x34 ? 1 : 0;
  size_t at = kHeaderSize;
  while (at < raw.size()) {
    if (at + 2 > raw.size()) {
      out.append(raw, at, std::string::npos);
      break;
    }
    unsigned char first = static_cast<unsigned char>(raw[at]), second = static_cast<unsigned char>(raw[at + 1]);
    if (first == 0xFF && second == 0xFF) {
      out.append(2, '\0');
      at += 2;
      continue;
    }
    // Data bytes must be skipped together with their word: an offset vector takes 2 + 3 = 5 bytes.
    // Otherwise FF FF inside the data would be taken for a colour word, and odd lengths would
    // shift every later word.
    size_t extra = 0;
    switch (typeAt ? second : first) {
      case 0xFB: extra = 3; break;  // offset vector
      case 0xFD: extra = 4; break;  // solid fill
      case 0xFE: extra = 1; break;  // common-endpoint vector
      default: break;
    }
    size_t length = std::min(2 + extra, raw.size() - at);
    out.append(raw, at, length);
    at += length;
  }
  return out;
}

bool Def_FilterSlide(const std::wstring& raw, const std::wstring& preview) {
  std::string bytes;
  if (!ReadAll(raw, &bytes)) {
    CannotOpen(raw);
    return false;
  }
  std::string filtered = Def_FilterSlideBytes(bytes);
  FILE* f = _wfopen(preview.c_str(), L"wb");
  if (!f) {
    CannotOpen(preview);
    return false;
  }
  bool ok = std::fwrite(filtered.data(), 1, filtered.size(), f) == filtered.size();
  if (std::fclose(f) != 0) ok = false;
  if (!ok) {
    // Removes a partly written preview so that it cannot be taken for a finished one.
    DeleteFileW(preview.c_str());
    CannotOpen(preview);
  }
  return ok;
}
