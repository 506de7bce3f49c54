// Text of DXF groups: UTF-8 and the drawing code pages.
#include "db/dxftext.h"

#include <iconv.h>

#include <cstdio>
#include <cstdlib>
#include <cwctype>
#include <map>
#include <cstring>
#include <mutex>

// ---- text encoding ----

void tvxAppendUtf8(std::string& out, wchar_t c) {
  unsigned u = static_cast<unsigned>(c);
  // Example: 0xE9 takes the second branch, where the lead byte is 0xC0 | 3 = 0xC3 and the next is
  // 0x80 | 0x29 = 0xA9.
  if (u < 0x80)
    out += static_cast<char>(u);
  else if (u < 0x800)
    out += char(0xC0 | (u >> 6)), out += char(0x80 | (u & 0x3F));
  else if (u < 0x10000)
    out += char(0xE0 | (u >> 12)), out += char(0x80 | ((u >> 6) & 0x3F)), out += char(0x80 | (u & 0x3F));
  else
    out += char(0xF0 | (u >> 18)), out += char(0x80 | ((u >> 12) & 0x3F)),
        out += char(0x80 | ((u >> 6) & 0x3F)), out += char(0x80 | (u & 0x3F));
}
// Returns false at a stray continuation byte, an unknown lead byte or a sequence cut short; out
// then holds what was decoded before it.
bool tvxFromUtf8(const char* s, size_t n, std::wstring& out) {
  out.clear();
  for (size_t i = 0; i < n;) {
    unsigned char c = static_cast<unsigned char>(s[i]);
    unsigned u;
    int extra;
    if (c < 0x80)
      u = c, extra = 0;
    else if ((c & 0xE0) == 0xC0)
      u = c & 0x1F, extra = 1;
    else if ((c & 0xF0) == 0xE0)
      u = c & 0x0F, extra = 2;
    else if ((c & 0xF8) == 0xF0)
      u = c & 0x07, extra = 3;
    else
      return false;
    ++i;
    // Each continuation byte adds six bits: E2 82 AC starts as 2, becomes 0x82, then 0x20AC.
    for (int k = 0; k < extra; ++k, ++i) {
      if (i >= n || (static_cast<unsigned char>(s[i]) & 0xC0) != 0x80) return false;
      u = (u << 6) | (static_cast<unsigned char>(s[i]) & 0x3F);
    }
    out += static_cast<wchar_t>(u);
  }
  return true;
}


// Gives the number behind a header's code page name in either letter case: "ANSI_1252" is 1252,
// "dos850" is 850. An unknown name gives 0, which tvxEscapesToCodePage takes as "leave the text
// alone".
unsigned tvxDxfCodePage(const std::string& name) {
  std::string n;
  for (char c : name) n += static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
  // rfind with position 0 matches only at the start of the name, so this is a prefix test.
  for (const char* prefix : {"ANSI_", "DOS", "CP"})
    if (n.rfind(prefix, 0) == 0) return static_cast<unsigned>(std::strtoul(n.c_str() + std::strlen(prefix), nullptr, 10));
  if (n == "BIG5") return 950;
  if (n == "GB2312") return 936;
  if (n == "JOHAB") return 1361;
  return 0;
}

namespace {
// One converter per code page; iconv descriptors are not thread-safe, so conversions are serialised.
std::mutex g_iconvLock;
// Closed at exit, so that leak checkers see no converter left open.
struct Converters : std::map<unsigned, iconv_t> {
  // A failed iconv_open is stored as -1, which is no descriptor and must not be closed.
  ~Converters() {
    for (auto& [page, cd] : *this)
      if (cd != reinterpret_cast<iconv_t>(-1)) iconv_close(cd);
  }
};
// Callers hold g_iconvLock for as long as they use the map or a descriptor from it.
std::map<unsigned, iconv_t>& converters() {
  static Converters m;
  return m;
}
}  // namespace

bool tvxDecodeCodePage(unsigned codePage, const char* s, size_t n, std::wstring& out) {
  out.clear();
  bool ascii = true;
  for (size_t k = 0; k < n && ascii; ++k) ascii = static_cast<unsigned char>(s[k]) < 0x80;
  // Pure ASCII succeeds for any page number, even one iconv cannot open, and takes no lock.
  if (ascii) {
    out.assign(s, s + n);
    return true;
  }
  if (codePage == 65001) return tvxFromUtf8(s, n, out);
  // The mutex is not recursive, so this must not be reached by a thread already holding it.
  std::lock_guard<std::mutex> lock(g_iconvLock);
  auto& m = converters();
  auto f = m.find(codePage);
  if (f == m.end()) {
    std::string name = "CP" + std::to_string(codePage);
    // Naming the byte order keeps a byte order mark out of the result.
    iconv_t cd = iconv_open("UTF-32LE", name.c_str());
    // A failed open is kept too, so an unsupported page is tried once and then refused at the test
    // below.
    f = m.emplace(codePage, cd).first;
  }
  if (f->second == reinterpret_cast<iconv_t>(-1)) return false;
  // The descriptor is shared by all calls for this page; without the reset, state left by an
  // earlier text could affect this one.
  iconv(f->second, nullptr, nullptr, nullptr, nullptr);
  std::string buf(n * 4 + 8, '\0');
  char* in = const_cast<char*>(s);
  size_t inLeft = n;
  char* o = buf.data();
  size_t outLeft = buf.size();
  while (inLeft > 0) {
    // On failure iconv has moved in and o past what it did convert, so in stands on the offending
    // byte.
    if (iconv(f->second, &in, &inLeft, &o, &outLeft) != static_cast<size_t>(-1)) break;
    // A byte the code page does not define: shown as the replacement character, reading goes on.
    if (outLeft < 4) break;
    unsigned r = 0xFFFD;
    std::memcpy(o, &r, 4);
    o += 4, outLeft -= 4;
    // Only one byte is skipped, so the byte after a bad lead byte is read afresh.
    ++in, --inLeft;
    iconv(f->second, nullptr, nullptr, nullptr, nullptr);
  }
  size_t count = (buf.size() - outLeft) / 4;
  out.reserve(count);
  for (size_t k = 0; k < count; ++k) {
    const unsigned char* b = reinterpret_cast<const unsigned char*>(buf.data()) + 4 * k;
    out += static_cast<wchar_t>(b[0] | (b[1] << 8) | (b[2] << 16) | (unsigned(b[3]) << 24));
  }
  return true;
}

namespace {
int hexValue(wchar_t c) {
  if (c >= L'0' && c <= L'9') return c - L'0';
  if (c >= L'a' && c <= L'f') return c - L'a' + 10;
  if (c >= L'A' && c <= L'F') return c - L'A' + 10;
  return -1;
}
// Reads exactly len hex digits at the given place; v is meaningful only when the result is true.
bool hexAt(const std::wstring& s, size_t at, size_t len, unsigned& v) {
  if (at + len > s.size()) return false;
  v = 0;
  for (size_t k = 0; k < len; ++k) {
    int h = hexValue(s[at + k]);
    if (h < 0) return false;
    v = v * 16 + static_cast<unsigned>(h);
  }
  return true;
}
// The code pages of "\M+n": 1 Japanese, 2 Traditional Chinese, 3 Korean, 4 Johab, 5 Simplified Chinese.
const unsigned kMbcsPages[] = {0, 932, 950, 949, 1361, 936};
}  // namespace

void tvxDecodeDxfEscapes(std::wstring& s) {
  if (s.find(L"\\U+") == std::wstring::npos && s.find(L"\\M+") == std::wstring::npos &&
      s.find(L"\\u+") == std::wstring::npos && s.find(L"\\m+") == std::wstring::npos)
    return;
  std::wstring out;
  out.reserve(s.size());
  for (size_t k = 0; k < s.size(); ++k) {
    unsigned v = 0;
    if (s[k] == L'\\' && k + 2 < s.size() && s[k + 2] == L'+') {
      wchar_t kind = static_cast<wchar_t>(std::towupper(s[k + 1]));
      if (kind == L'U' && hexAt(s, k + 3, 4, v)) {
        out += static_cast<wchar_t>(v);
        // The escape has seven characters; the loop's own step adds the last one.
        k += 6;
        continue;
      }
      // Example: "\M+182A0" picks page 932 and the bytes 82 A0, which decode to U+3042.
      if (kind == L'M' && k + 3 < s.size() && s[k + 3] >= L'1' && s[k + 3] <= L'5' && hexAt(s, k + 4, 4, v)) {
        char bytes[2] = {static_cast<char>(v >> 8), static_cast<char>(v & 0xFF)};
        std::wstring w;
        if (tvxDecodeCodePage(kMbcsPages[s[k + 3] - L'0'], bytes, 2, w) && !w.empty()) {
          out += w;
          k += 7;
          continue;
        }
      }
    }
    // An escape that is malformed or cannot be decoded also lands here, so its backslash and the
    // rest are copied as written.
    out += s[k];
  }
  s = std::move(out);
}

std::string tvxEscapeNonAscii(const std::wstring& s) {
  std::string out;
  out.reserve(s.size());
  for (wchar_t c : s) {
    unsigned u = static_cast<unsigned>(c);
    if (u < 0x80) {
      out += static_cast<char>(u);
    } else if (u < 0x10000) {
      char buf[12];
      std::snprintf(buf, sizeof buf, "\\U+%04X", u);
      out += buf;
    } else {
      // Outside the basic plane: a surrogate pair, as the format's 16-bit escapes spell it.
      unsigned v = u - 0x10000;
      char buf[24];
      // Example: U+1F600 gives v = 0xF600, written as "\U+D83D\U+DE00".
      std::snprintf(buf, sizeof buf, "\\U+%04X\\U+%04X", 0xD800 + (v >> 10), 0xDC00 + (v & 0x3FF));
      out += buf;
    }
  }
  return out;
}

// Turns the escapes tvxEscapeNonAscii writes into bytes of the page; those the page cannot express
// stay escaped.
std::string tvxEscapesToCodePage(std::string s, unsigned codePage) {
  size_t at = s.find("\\U+");
  if (at == std::string::npos || codePage == 0) return s;
  std::lock_guard<std::mutex> lock(g_iconvLock);
  static Converters encoders;  // to the code page (the others read from it)
  auto f = encoders.find(codePage);
  if (f == encoders.end()) {
    std::string name = "CP" + std::to_string(codePage);
    f = encoders.emplace(codePage, iconv_open(name.c_str(), "UTF-32LE")).first;
  }
  if (f->second == reinterpret_cast<iconv_t>(-1)) return s;
  std::string out;
  out.reserve(s.size());
  size_t from = 0;
  for (; at != std::string::npos; at = s.find("\\U+", at)) {
    unsigned v = 0;
    bool hex = at + 7 <= s.size();
    for (size_t k = at + 3; hex && k < at + 7; ++k) {
      char c = s[k];
      int h = c >= '0' && c <= '9' ? c - '0' : c >= 'A' && c <= 'F' ? c - 'A' + 10 : c >= 'a' && c <= 'f' ? c - 'a' + 10 : -1;
      hex = h >= 0;
      v = v * 16 + static_cast<unsigned>(h < 0 ? 0 : h);
    }
    char bytes[8];
    size_t made = 0;
    // Half of a surrogate pair is no character by itself, so both escapes of a pair are left as
    // they are.
    if (hex && (v < 0xD800 || v > 0xDFFF)) {
      unsigned char u[4] = {static_cast<unsigned char>(v), static_cast<unsigned char>(v >> 8), 0, 0};
      char* in = reinterpret_cast<char*>(u);
      size_t inLeft = 4, outLeft = sizeof bytes;
      char* o = bytes;
      iconv(f->second, nullptr, nullptr, nullptr, nullptr);
      if (iconv(f->second, &in, &inLeft, &o, &outLeft) != static_cast<size_t>(-1)) made = sizeof bytes - outLeft;
    }
    if (made == 0) {
      // from stays put, so the escape is copied later with the text around it.
      at += 3;
      continue;
    }
    // Example for page 1252: in "a\U+00E9b" at is 1, so "a" and the byte E9 are added, at and from
    // become 8, and the final append adds "b".
    out.append(s, from, at - from);
    out.append(bytes, made);
    at += 7;
    from = at;
  }
  out.append(s, from, std::string::npos);
  return out;
}
