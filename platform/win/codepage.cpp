/*
 * Converts text between wide strings, where one wchar_t holds a whole code point, and CP932, UTF-8
 * or UTF-16, and maps and classifies characters behind the Windows string calls. CP932 goes
 * through iconv with a converter per thread; the other encodings are worked out by hand. The calls
 * that fill a caller's text buffer first build the complete result in a string and then compare
 * sizes, so a failed call leaves the buffer untouched. The width tests lead back to the CP932
 * encoder, because a character's byte count there decides whether it is narrow.
 */
#include "win/codepage.h"

#include <iconv.h>

#include <cerrno>
#include <clocale>
#include <cstring>
#include <cwctype>
#include <mutex>
#include <vector>

#include "win/crt.h"

namespace {

// The stand-in prints narrow "%hs" text and reads file names as UTF-8: make the C library's
// multibyte conversions UTF-8 from the moment the platform library is loaded.
struct LocaleAtLoad {
  // The isw and tow functions used further down follow this setting as well. The parentheses round
  // the name keep a function-like macro called setlocale from being expanded.
  LocaleAtLoad() { (setlocale)(LC_CTYPE, "C.UTF-8"); }
} g_locale_at_load;

// One converter per direction and thread (iconv descriptors are not thread-safe).
struct Converter {
  // The value -1 is what iconv_open returns on failure, so the destructor closes only a descriptor
  // that was really opened. As a thread_local, the converter is closed when its thread ends.
  iconv_t cd = reinterpret_cast<iconv_t>(-1);
  Converter(const char* to, const char* from) { cd = iconv_open(to, from); }
  ~Converter() {
    if (cd != reinterpret_cast<iconv_t>(-1)) iconv_close(cd);
  }
};

iconv_t AnsiToWide() {
  thread_local Converter c("UTF-32LE", "CP932");
  // A call without buffers puts the descriptor back into its initial state, so nothing left over
  // from an earlier conversion on this thread affects the next one.
  iconv(c.cd, nullptr, nullptr, nullptr, nullptr);
  return c.cd;
}
iconv_t WideToAnsi() {
  thread_local Converter c("CP932", "UTF-32LE");
  iconv(c.cd, nullptr, nullptr, nullptr, nullptr);
  return c.cd;
}

// CP932 bytes -> wide. Undecodable bytes become U+30FB (the host's default for code page 932).
std::wstring DecodeAnsi(const char* s, std::size_t n, bool* invalid) {
  std::wstring out;
  out.reserve(n);
  iconv_t cd = AnsiToWide();
  char* in = const_cast<char*>(s);
  std::size_t inLeft = n;
  // A CP932 character takes at least one byte, so n units are normally enough for the whole text;
  // if the space does run out, the loop goes round again with an emptied buffer.
  std::vector<char32_t> buf(n + 4);
  while (inLeft > 0) {
    char* outp = reinterpret_cast<char*>(buf.data());
    std::size_t outLeft = buf.size() * sizeof(char32_t);
    std::size_t r = iconv(cd, &in, &inLeft, &outp, &outLeft);
    // iconv moves outp and lowers outLeft even when it stops at an error, so the characters
    // decoded before a bad byte are taken over first and the replacement lands in the right place.
    std::size_t produced = (buf.size() * sizeof(char32_t) - outLeft) / sizeof(char32_t);
    for (std::size_t i = 0; i < produced; ++i) out += static_cast<wchar_t>(buf[i]);
    if (r == static_cast<std::size_t>(-1)) {
      if (errno == E2BIG) continue;
      // EILSEQ or EINVAL: skip one byte.
      if (invalid) *invalid = true;
      // Only one byte is given up, and decoding starts again at the next one. A lead byte cut off
      // at the end of the input therefore also gives one replacement character.
      out += L'\u30FB';
      ++in;
      --inLeft;
      iconv(cd, nullptr, nullptr, nullptr, nullptr);
    }
  }
  return out;
}

// Wide -> CP932. Unmappable characters become defaultChar.
std::string EncodeAnsi(const wchar_t* s, std::size_t n, const char* defaultChar, bool* usedDefault) {
  std::string out;
  out.reserve(n * 2);
  iconv_t cd = WideToAnsi();
  std::vector<char32_t> src(s, s + n);
  char* in = reinterpret_cast<char*>(src.data());
  // Lengths are in bytes for iconv: each source character is widened to a four-byte unit, matching
  // the UTF-32LE side of the converter.
  std::size_t inLeft = n * sizeof(char32_t);
  std::vector<char> buf(n * 2 + 8);
  while (inLeft > 0) {
    char* outp = buf.data();
    std::size_t outLeft = buf.size();
    std::size_t r = iconv(cd, &in, &inLeft, &outp, &outLeft);
    out.append(buf.data(), buf.size() - outLeft);
    if (r == static_cast<std::size_t>(-1)) {
      if (errno == E2BIG) continue;
      if (usedDefault) *usedDefault = true;
      // A null or empty defaultChar falls back to a question mark. iconv has stopped at the
      // character it could not map, so exactly one four-byte unit is skipped afterwards.
      out += (defaultChar && *defaultChar) ? defaultChar : "?";
      in += sizeof(char32_t);
      inLeft -= sizeof(char32_t);
      iconv(cd, nullptr, nullptr, nullptr, nullptr);
    }
  }
  return out;
}

std::wstring DecodeUtf8(const char* s, std::size_t n, bool* invalid) {
  std::wstring out;
  out.reserve(n);
  const auto* p = reinterpret_cast<const unsigned char*>(s);
  const auto* end = p + n;
  while (p < end) {
    unsigned c = *p;
    if (c < 0x80) {
      out += static_cast<wchar_t>(c);
      ++p;
      continue;
    }
    // The high bits of the lead byte give the number of continuation bytes: 110 means 1, 1110
    // means 2 and 11110 means 3. Anything else, including a stray continuation byte, is -1.
    int extra = (c >> 5) == 6 ? 1 : (c >> 4) == 14 ? 2 : (c >> 3) == 30 ? 3 : -1;
    // A sequence needs extra + 1 bytes, so this also catches one cut off by the end of the input,
    // and the loop below never reads past it.
    if (extra < 0 || end - p <= extra) {
      if (invalid) *invalid = true;
      out += L'\uFFFD';
      ++p;
      continue;
    }
    // The mask keeps the payload bits of the lead byte: 0x1F, 0x0F or 0x07. For E3 81 82 that
    // leaves 3, then (3 << 6) | 1 = 0xC1, then (0xC1 << 6) | 2 = U+3042.
    char32_t cp = c & (0x3F >> extra);
    bool ok = true;
    for (int i = 1; i <= extra; ++i) {
      if ((p[i] & 0xC0) != 0x80) {
        ok = false;
        break;
      }
      cp = (cp << 6) | (p[i] & 0x3F);
    }
    if (!ok) {
      if (invalid) *invalid = true;
      out += L'\uFFFD';
      // Only the lead byte is dropped. The byte that broke the sequence is looked at again as a
      // possible start, so an ASCII letter after a damaged character survives.
      ++p;
      continue;
    }
    out += static_cast<wchar_t>(cp);
    p += extra + 1;
  }
  return out;
}

std::string EncodeUtf8(const wchar_t* s, std::size_t n) {
  std::string out;
  out.reserve(n);
  for (std::size_t i = 0; i < n; ++i) {
    char32_t c = static_cast<char32_t>(s[i]);
    // A lone surrogate or a value beyond Unicode has no UTF-8 form: it goes out as U+FFFD.
    if (c > 0x10FFFF || (c >= 0xD800 && c <= 0xDFFF)) c = 0xFFFD;
    if (c < 0x80) {
      out += static_cast<char>(c);
    } else if (c < 0x800) {
      out += static_cast<char>(0xC0 | (c >> 6));
      out += static_cast<char>(0x80 | (c & 0x3F));
    } else if (c < 0x10000) {
      // Three bytes carry 4, 6 and 6 bits: U+3042 becomes E3 81 82.
      out += static_cast<char>(0xE0 | (c >> 12));
      out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
      out += static_cast<char>(0x80 | (c & 0x3F));
    } else {
      out += static_cast<char>(0xF0 | (c >> 18));
      out += static_cast<char>(0x80 | ((c >> 12) & 0x3F));
      out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
      out += static_cast<char>(0x80 | (c & 0x3F));
    }
  }
  return out;
}

// The system, OEM and thread code pages all stand for 932 here, in line with GetACP and GetOEMCP.
bool IsAnsiCodePage(UINT cp) {
  return cp == CP_ACP || cp == CP_OEMCP || cp == CP_THREAD_ACP || cp == 932;
}

}  // namespace

// A negative cbSrc takes the text up to and including its terminator, which is then converted and
// counted too; with an explicit length no terminator is added. With cchDst 0 the result is the
// needed size in wide characters. Zero means failure, with the reason in the last error.
int MultiByteToWideChar(UINT codePage, DWORD flags, LPCSTR src, int cbSrc, LPWSTR dst, int cchDst) {
  if (!src || cbSrc == 0 || cchDst < 0 || (cchDst > 0 && !dst)) {
    SetLastError(ERROR_INVALID_PARAMETER);
    return 0;
  }
  std::size_t n = cbSrc < 0 ? std::strlen(src) + 1 : static_cast<std::size_t>(cbSrc);
  bool invalid = false;
  std::wstring w;
  if (IsAnsiCodePage(codePage)) {
    w = DecodeAnsi(src, n, &invalid);
  } else if (codePage == CP_UTF8) {
    w = DecodeUtf8(src, n, &invalid);
  } else {
    SetLastError(ERROR_INVALID_PARAMETER);
    return 0;
  }
  // Tested before the size query is answered, so with MB_ERR_INVALID_CHARS bad input fails even
  // when the caller only asks for the length. Without the flag the replacement characters stay in
  // the result.
  if (invalid && (flags & MB_ERR_INVALID_CHARS)) {
    SetLastError(ERROR_NO_UNICODE_TRANSLATION);
    return 0;
  }
  if (cchDst == 0) return static_cast<int>(w.size());
  if (w.size() > static_cast<std::size_t>(cchDst)) {
    SetLastError(ERROR_INSUFFICIENT_BUFFER);
    return 0;
  }
  std::wmemcpy(dst, w.data(), w.size());
  return static_cast<int>(w.size());
}

// Lengths follow the same rules as in MultiByteToWideChar, with cbDst and the result in bytes.
// defaultChar matters only for the ANSI code pages; UTF-8 output ignores it.
int WideCharToMultiByte(UINT codePage, DWORD flags, LPCWSTR src, int cchSrc, LPSTR dst, int cbDst,
                        LPCSTR defaultChar, LPBOOL usedDefaultChar) {
  if (!src || cchSrc == 0 || cbDst < 0 || (cbDst > 0 && !dst)) {
    SetLastError(ERROR_INVALID_PARAMETER);
    return 0;
  }
  std::size_t n = cchSrc < 0 ? std::wcslen(src) + 1 : static_cast<std::size_t>(cchSrc);
  std::string s;
  bool used = false;
  if (IsAnsiCodePage(codePage)) {
    s = EncodeAnsi(src, n, defaultChar, &used);
  } else if (codePage == CP_UTF8) {
    s = EncodeUtf8(src, n);
  } else {
    SetLastError(ERROR_INVALID_PARAMETER);
    return 0;
  }
  // Set before the buffer is checked, so a size query or a call that fails for lack of room
  // reports it as well. It stays FALSE for UTF-8, even where U+FFFD was put in.
  if (usedDefaultChar) *usedDefaultChar = used ? TRUE : FALSE;
  if (cbDst == 0) return static_cast<int>(s.size());
  if (s.size() > static_cast<std::size_t>(cbDst)) {
    SetLastError(ERROR_INSUFFICIENT_BUFFER);
    return 0;
  }
  std::memcpy(dst, s.data(), s.size());
  return static_cast<int>(s.size());
}

UINT GetACP() {
  return 932;
}
UINT GetOEMCP() {
  return 932;
}

std::wstring tvx_ansi_to_wide(const char* s) {
  return s ? DecodeAnsi(s, std::strlen(s), nullptr) : std::wstring();
}
std::wstring tvx_ansi_to_wide(const std::string& s) {
  return DecodeAnsi(s.data(), s.size(), nullptr);
}
std::string tvx_wide_to_ansi(const std::wstring& s) {
  return EncodeAnsi(s.data(), s.size(), nullptr, nullptr);
}
std::string tvx_wide_to_ansi(const wchar_t* s) {
  return s ? EncodeAnsi(s, std::wcslen(s), nullptr, nullptr) : std::string();
}
std::wstring tvx_utf8_to_wide(const std::string& s) {
  return DecodeUtf8(s.data(), s.size(), nullptr);
}
std::string tvx_wide_to_utf8(const std::wstring& s) {
  return EncodeUtf8(s.data(), s.size());
}
// Counts bytes without the terminator by encoding the whole text: "aあ" gives 3, and a character
// that CP932 lacks counts as the one byte of its question mark.
std::size_t tvx_ansi_length(const wchar_t* s) {
  return s ? tvx_wide_to_ansi(s).size() : 0;
}

std::wstring tvx_utf16_to_wide(const char16_t* s, std::size_t n) {
  std::wstring out;
  out.reserve(n);
  for (std::size_t i = 0; i < n; ++i) {
    char32_t c = s[i];
    // Only a high surrogate directly followed by a low one is joined: D83D DE00 gives 0x10000 +
    // (0x3D << 10) + 0x200 = U+1F600. A lone surrogate is passed on as it is.
    if (c >= 0xD800 && c < 0xDC00 && i + 1 < n && s[i + 1] >= 0xDC00 && s[i + 1] < 0xE000) {
      c = 0x10000 + ((c - 0xD800) << 10) + (s[i + 1] - 0xDC00);
      ++i;
    }
    out += static_cast<wchar_t>(c);
  }
  return out;
}

std::u16string tvx_wide_to_utf16(const std::wstring& s) {
  std::u16string out;
  out.reserve(s.size());
  for (wchar_t wc : s) {
    char32_t c = static_cast<char32_t>(wc);
    if (c >= 0x10000) {
      // The 20 bits left after the subtraction are split in two halves: U+1F600 leaves 0xF600,
      // whose halves 0x3D and 0x200 give D83D DE00.
      c -= 0x10000;
      out += static_cast<char16_t>(0xD800 + (c >> 10));
      out += static_cast<char16_t>(0xDC00 + (c & 0x3FF));
    } else {
      out += static_cast<char16_t>(c);
    }
  }
  return out;
}

// ---------------------------------------------------------------------------------------------
// Half-width / full-width mapping.
namespace {

// Full-width katakana U+30A1..U+30F6 and their half-width forms; voiced (゛) and semi-voiced (゜)
// kana map to the base half-width kana followed by ﾞ (U+FF9E) or ﾟ (U+FF9F).
struct KanaPair {
  wchar_t full;
  const wchar_t* half;
};
// The order matters where half-width forms repeat: ToFullWidth takes the first entry for a single
// character, so ヮ, ヰ and ヱ stand last and ﾜ, ｲ and ｴ widen to ワ, イ and エ. Those three therefore do
// not survive a trip to half width and back.
const KanaPair kKana[] = {
    {L'ァ', L"ｧ"},  {L'ア', L"ｱ"},  {L'ィ', L"ｨ"},  {L'イ', L"ｲ"},  {L'ゥ', L"ｩ"},  {L'ウ', L"ｳ"},
    {L'ェ', L"ｪ"},  {L'エ', L"ｴ"},  {L'ォ', L"ｫ"},  {L'オ', L"ｵ"},  {L'カ', L"ｶ"},  {L'ガ', L"ｶﾞ"},
    {L'キ', L"ｷ"},  {L'ギ', L"ｷﾞ"}, {L'ク', L"ｸ"},  {L'グ', L"ｸﾞ"}, {L'ケ', L"ｹ"},  {L'ゲ', L"ｹﾞ"},
    {L'コ', L"ｺ"},  {L'ゴ', L"ｺﾞ"}, {L'サ', L"ｻ"},  {L'ザ', L"ｻﾞ"}, {L'シ', L"ｼ"},  {L'ジ', L"ｼﾞ"},
    {L'ス', L"ｽ"},  {L'ズ', L"ｽﾞ"}, {L'セ', L"ｾ"},  {L'ゼ', L"ｾﾞ"}, {L'ソ', L"ｿ"},  {L'ゾ', L"ｿﾞ"},
    {L'タ', L"ﾀ"},  {L'ダ', L"ﾀﾞ"}, {L'チ', L"ﾁ"},  {L'ヂ', L"ﾁﾞ"}, {L'ッ', L"ｯ"},  {L'ツ', L"ﾂ"},
    {L'ヅ', L"ﾂﾞ"}, {L'テ', L"ﾃ"},  {L'デ', L"ﾃﾞ"}, {L'ト', L"ﾄ"},  {L'ド', L"ﾄﾞ"}, {L'ナ', L"ﾅ"},
    {L'ニ', L"ﾆ"},  {L'ヌ', L"ﾇ"},  {L'ネ', L"ﾈ"},  {L'ノ', L"ﾉ"},  {L'ハ', L"ﾊ"},  {L'バ', L"ﾊﾞ"},
    {L'パ', L"ﾊﾟ"}, {L'ヒ', L"ﾋ"},  {L'ビ', L"ﾋﾞ"}, {L'ピ', L"ﾋﾟ"}, {L'フ', L"ﾌ"},  {L'ブ', L"ﾌﾞ"},
    {L'プ', L"ﾌﾟ"}, {L'ヘ', L"ﾍ"},  {L'ベ', L"ﾍﾞ"}, {L'ペ', L"ﾍﾟ"}, {L'ホ', L"ﾎ"},  {L'ボ', L"ﾎﾞ"},
    {L'ポ', L"ﾎﾟ"}, {L'マ', L"ﾏ"},  {L'ミ', L"ﾐ"},  {L'ム', L"ﾑ"},  {L'メ', L"ﾒ"},  {L'モ', L"ﾓ"},
    {L'ャ', L"ｬ"},  {L'ヤ', L"ﾔ"},  {L'ュ', L"ｭ"},  {L'ユ', L"ﾕ"},  {L'ョ', L"ｮ"},  {L'ヨ', L"ﾖ"},
    {L'ラ', L"ﾗ"},  {L'リ', L"ﾘ"},  {L'ル', L"ﾙ"},  {L'レ', L"ﾚ"},  {L'ロ', L"ﾛ"},  {L'ワ', L"ﾜ"},
    {L'ヲ', L"ｦ"},  {L'ン', L"ﾝ"},  {L'ヴ', L"ｳﾞ"}, {L'ー', L"ｰ"},  {L'。', L"｡"},  {L'「', L"｢"},
    {L'」', L"｣"},  {L'、', L"､"},  {L'・', L"･"},  {L'゛', L"ﾞ"},  {L'゜', L"ﾟ"},  {L'ヮ', L"ﾜ"},
    {L'ヰ', L"ｲ"},  {L'ヱ', L"ｴ"},
};

const wchar_t* HalfKana(wchar_t c) {
  for (const auto& k : kKana)
    if (k.full == c) return k.half;
  return nullptr;
}

// The result can be longer than the input, since a voiced kana becomes two characters: ガ gives ｶﾞ.
// Characters without a narrow form are copied unchanged.
std::wstring ToHalfWidth(const std::wstring& s) {
  std::wstring out;
  for (wchar_t c : s) {
    // Full-width ASCII lies in the same order as the ASCII range from 0x21, so a shift is enough:
    // Ａ, U+FF21, becomes 0x41. The space lies outside that run and has its own case.
    if (c >= 0xFF01 && c <= 0xFF5E) {
      out += static_cast<wchar_t>(c - 0xFF01 + 0x21);
    } else if (c == 0x3000) {
      out += L' ';
    } else if (const wchar_t* h = HalfKana(c)) {
      out += h;
    } else {
      out += c;
    }
  }
  return out;
}

std::wstring ToFullWidth(const std::wstring& s) {
  std::wstring out;
  for (std::size_t i = 0; i < s.size(); ++i) {
    wchar_t c = s[i];
    if (c >= 0x21 && c <= 0x7E) {
      out += static_cast<wchar_t>(c - 0x21 + 0xFF01);
      continue;
    }
    if (c == L' ') {
      out += static_cast<wchar_t>(0x3000);
      continue;
    }
    if (c >= 0xFF61 && c <= 0xFF9F) {
      // Prefer the two-character (voiced) form when the next character is a voicing mark.
      wchar_t best = 0;
      if (i + 1 < s.size() && (s[i + 1] == 0xFF9E || s[i + 1] == 0xFF9F)) {
        wchar_t pair[3] = {c, s[i + 1], 0};
        for (const auto& k : kKana)
          if (std::wcscmp(k.half, pair) == 0) best = k.full;
        // Both characters are used up only when the table has the pair: ｶﾞ becomes ガ, while ｱﾞ has
        // no entry and comes out as ア and then ゛ from the next round.
        if (best) {
          out += best;
          ++i;
          continue;
        }
      }
      wchar_t single[2] = {c, 0};
      for (const auto& k : kKana)
        if (std::wcscmp(k.half, single) == 0) {
          best = k.full;
          break;
        }
      out += best ? best : c;
      continue;
    }
    out += c;
  }
  return out;
}

// ASCII and the full-width letters are shifted directly, so their result does not depend on the
// locale; other characters are left to the C library.
wchar_t AsciiOrWideUpper(wchar_t c) {
  if (c >= L'a' && c <= L'z') return static_cast<wchar_t>(c - 32);
  if (c >= 0xFF41 && c <= 0xFF5A) return static_cast<wchar_t>(c - 0x20);
  return static_cast<wchar_t>(std::towupper(c));
}
wchar_t AsciiOrWideLower(wchar_t c) {
  if (c >= L'A' && c <= L'Z') return static_cast<wchar_t>(c + 32);
  if (c >= 0xFF21 && c <= 0xFF3A) return static_cast<wchar_t>(c + 0x20);
  return static_cast<wchar_t>(std::towlower(c));
}

// Narrow means one byte in the ANSI code page (so "×" and Greek letters, double-byte in CP932, are
// full width); characters the code page lacks are narrow below U+1100.
bool IsHalfWidth(wchar_t c) {
  if (c >= 0x20 && c <= 0x7E) return true;
  if (c >= 0xFF61 && c <= 0xFF9F) return true;
  if (c < 0x20) return false;
  // The encoder reports whether it had to substitute. Without that flag, the one-byte question
  // mark would make every unmappable character look narrow. With it, é, which CP932 lacks, is
  // narrow by the U+1100 rule and a Hangul syllable is not.
  bool used = false;
  std::string b = EncodeAnsi(&c, 1, nullptr, &used);
  if (!used) return b.size() == 1;
  return c < 0x1100 || (c >= 0xFFE8 && c <= 0xFFEE);
}

}  // namespace

// Case is mapped first, then kana, then width, each step working on the result of the one before.
// The width steps can change the length, so callers should size the buffer with cchDst 0 and not
// from the source. A negative cchSrc includes the terminator, which passes through unchanged and
// is counted. The locale is not consulted.
int LCMapStringW(LCID locale, DWORD flags, LPCWSTR src, int cchSrc, LPWSTR dst, int cchDst) {
  if (!src || cchSrc == 0 || cchDst < 0 || (cchDst > 0 && !dst)) {
    SetLastError(ERROR_INVALID_PARAMETER);
    return 0;
  }
  std::size_t n = cchSrc < 0 ? std::wcslen(src) + 1 : static_cast<std::size_t>(cchSrc);
  std::wstring s(src, n);
  if ((flags & LCMAP_HALFWIDTH) && (flags & LCMAP_FULLWIDTH)) {
    SetLastError(ERROR_INVALID_FLAGS);
    return 0;
  }
  if (flags & LCMAP_UPPERCASE)
    for (auto& c : s) c = AsciiOrWideUpper(c);
  if (flags & LCMAP_LOWERCASE)
    for (auto& c : s) c = AsciiOrWideLower(c);
  // Hiragana and katakana lie 0x60 apart in the same order. Doing this before the width step lets
  // hiragana reach half width: が becomes ガ here and then ｶﾞ.
  if (flags & LCMAP_KATAKANA)
    for (auto& c : s)
      if (c >= 0x3041 && c <= 0x3096) c = static_cast<wchar_t>(c + 0x60);
  if (flags & LCMAP_HIRAGANA)
    for (auto& c : s)
      if (c >= 0x30A1 && c <= 0x30F6) c = static_cast<wchar_t>(c - 0x60);
  if (flags & LCMAP_HALFWIDTH) s = ToHalfWidth(s);
  if (flags & LCMAP_FULLWIDTH) s = ToFullWidth(s);
  if (cchDst == 0) return static_cast<int>(s.size());
  if (s.size() > static_cast<std::size_t>(cchDst)) {
    SetLastError(ERROR_INSUFFICIENT_BUFFER);
    return 0;
  }
  std::wmemcpy(dst, s.data(), s.size());
  return static_cast<int>(s.size());
}

// Writes one WORD for each source character, so with a negative cchSrc charType needs room for the
// terminator as well.
BOOL GetStringTypeExW(LCID locale, DWORD infoType, LPCWSTR src, int cchSrc, LPWORD charType) {
  if (!src || !charType || cchSrc == 0) {
    SetLastError(ERROR_INVALID_PARAMETER);
    return FALSE;
  }
  std::size_t n = cchSrc < 0 ? std::wcslen(src) + 1 : static_cast<std::size_t>(cchSrc);
  for (std::size_t i = 0; i < n; ++i) {
    wchar_t c = src[i];
    WORD t = 0;
    if (infoType == CT_CTYPE1) {
      if (std::iswupper(c)) t |= C1_UPPER;
      if (std::iswlower(c)) t |= C1_LOWER;
      if (std::iswdigit(c)) t |= C1_DIGIT;
      if (std::iswspace(c)) t |= C1_SPACE;
      if (std::iswpunct(c)) t |= C1_PUNCT;
      if (std::iswcntrl(c)) t |= C1_CNTRL;
      if (c == L' ' || c == L'\t' || c == 0x3000) t |= C1_BLANK;
      if (std::iswxdigit(c)) t |= C1_XDIGIT;
      if (std::iswalpha(c)) t |= C1_ALPHA;
    } else if (infoType == CT_CTYPE3) {
      // Not every character gets a width flag: control characters below 0x20, and double-byte ones
      // below U+1100 such as ×, get neither.
      if (IsHalfWidth(c)) {
        t |= C3_HALFWIDTH;
      } else if (c >= 0x1100) {
        t |= C3_FULLWIDTH;
      }
      if ((c >= 0x30A1 && c <= 0x30FA) || (c >= 0xFF66 && c <= 0xFF9D)) t |= C3_KATAKANA;
      if (c >= 0x3041 && c <= 0x3096) t |= C3_HIRAGANA;
      if ((c >= 0x4E00 && c <= 0x9FFF) || (c >= 0x3400 && c <= 0x4DBF) || c == 0x3005) t |= C3_IDEOGRAPH;
      // Uses the kana and ideograph bits set just above, so it has to come after them.
      if (std::iswalpha(c) || (t & (C3_KATAKANA | C3_HIRAGANA | C3_IDEOGRAPH))) t |= C3_ALPHA;
      if (c == 0xFF9E || c == 0xFF9F || c == 0x309B || c == 0x309C) t |= C3_DIACRITIC;
    } else if (infoType != CT_CTYPE2) {
      // At least one character is always looked at, so an unknown infoType is refused in the first
      // round, before anything is written to charType.
      SetLastError(ERROR_INVALID_FLAGS);
      return FALSE;
    }
    charType[i] = t;
  }
  return TRUE;
}

BOOL GetStringTypeW(DWORD infoType, LPCWSTR src, int cchSrc, LPWORD charType) {
  return GetStringTypeExW(LOCALE_SYSTEM_DEFAULT, infoType, src, cchSrc, charType);
}
