/*
 * Works through the source from left to right in one pass: `rest` marks where the unread part
 * begins, and all before it has already gone into the result. Each round finds the next match; if
 * a protected region starts at or before it, that region is copied whole and the search resumes
 * behind it. Inserted text is not searched again, so a `to` that contains `from` ends all the
 * same.
 */
#include "text_replace.h"

namespace {

// The first "\f" or "\F" of the rest.
std::size_t FontCode(const std::wstring& s, std::size_t from) {
  std::size_t lower = s.find(L"\\f", from), upper = s.find(L"\\F", from);
  // npos is the largest size_t, so the smaller value is also right when one of the two is missing.
  return lower < upper ? lower : upper;
}

}  // namespace

std::wstring Tvx_TextReplaceAll(TvxReplaceKind kind, const std::wstring& source, const std::wstring& from,
                                const std::wstring& to) {
  std::wstring result;
  std::size_t rest = 0;  // the rest starts here
  if (!from.empty()) {
    for (;;) {
      const std::size_t c = source.find(from, rest);
      if (c == std::wstring::npos) break;
      if (kind == TvxReplaceKind::kDimension) {
        // With "a<>a" and `from` "a", the first "a" lies before the "<>" and is replaced; for the
        // second, "<>" is copied first.
        const std::size_t p = source.find(L"<>", rest);
        if (p != std::wstring::npos && c >= p) {
          result.append(source, rest, p + 2 - rest);
          rest = p + 2;
          continue;
        }
      } else if (kind == TvxReplaceKind::kMText) {
        const std::size_t f = FontCode(source, rest);
        // A font code without a ";" falls through to the backslash rule below, which protects two
        // characters.
        const std::size_t end = f == std::wstring::npos ? f : source.find(L';', f + 1);
        if (f != std::wstring::npos && c >= f && end != std::wstring::npos) {
          result.append(source, rest, end + 1 - rest);
          rest = end + 1;
          continue;
        }
        const std::size_t b = source.find(L'\\', rest);
        if (b != std::wstring::npos && c >= b) {
          // A backslash that ends the source has no second character to protect.
          const std::size_t stop = b + 2 < source.size() ? b + 2 : source.size();
          result.append(source, rest, stop - rest);
          rest = stop;
          continue;
        }
      }
      result.append(source, rest, c - rest);
      result += to;
      rest = c + from.size();
      if (result.size() > kTvxReplaceMax) break;
    }
  }
  if (rest < source.size()) result.append(source, rest, std::wstring::npos);
  if (result.size() > kTvxReplaceMax) result.resize(kTvxReplaceMax);
  return result;
}
