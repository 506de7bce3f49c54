#include "text_plain.h"

namespace {

// Replaces every occurrence of `from` by `to` (shorter), each replacement looked for again from
// the start: only the character before the last replacement can begin a new occurrence.
void ReplaceAll(std::wstring& s, const std::wstring& from, const std::wstring& to) {
  std::size_t at = s.find(from);
  while (at != std::wstring::npos) {
    s.replace(at, from.size(), to);
    at = s.find(from, at > 0 ? at - 1 : 0);
  }
}

// "{\" opens a group when it is not itself escaped and a "}" closes it; both braces go. Any other
// "{\" stays in the text and the scan goes on after it.
void RemoveGroups(std::wstring& s) {
  std::size_t from = 0;
  for (;;) {
    std::size_t at = s.find(L"{\\", from);
    if (at == std::wstring::npos) return;
    std::size_t close = s.find(L'}', at + 2);
    if ((at == 0 || s[at - 1] != L'\\') && close != std::wstring::npos) {
      s.erase(close, 1);
      s.erase(at, 1);
      from = 0;
    } else {
      from = at + 1;
    }
  }
}

// A code with an argument ("\H2.5x;"): the code and everything up to its ";" go. Without a ";"
// after it, the code and those after it stay.
void RemoveArgumentCode(std::wstring& s, const std::wstring& code) {
  std::size_t at = s.find(code);
  while (at != std::wstring::npos) {
    std::size_t end = s.find(L';', at + code.size());
    if (end == std::wstring::npos) return;
    s.erase(at, end - at + 1);
    at = s.find(code, at > 0 ? at - 1 : 0);
  }
}

}  // namespace

std::vector<std::wstring> Tvx_MTextPlainLines(const std::wstring& contents) {
  std::wstring s = contents + L"\\P";
  RemoveGroups(s);
  for (const wchar_t* code : {L"\\O", L"\\o", L"\\L", L"\\l", L"\\~"}) ReplaceAll(s, code, L"");
  ReplaceAll(s, L"\\{", L"{");
  ReplaceAll(s, L"\\}", L"}");
  ReplaceAll(s, L"\\\\", L"\\");
  for (const wchar_t* code : {L"\\C", L"\\F", L"\\H", L"\\T", L"\\Q", L"\\W", L"\\A", L"\\c", L"\\f", L"\\h",
                              L"\\t", L"\\q", L"\\w", L"\\a"})
    RemoveArgumentCode(s, code);

  std::vector<std::wstring> lines;
  std::size_t stack = s.find(L"\\S");
  std::size_t stackEnd = stack == std::wstring::npos ? stack : s.find(L';', stack + 2);
  if (stackEnd != std::wstring::npos) {
    std::wstring parts = s.substr(stack + 2, stackEnd - stack - 2);
    if (!parts.empty()) parts.pop_back();
    parts += L'^';
    std::size_t begin = 0;
    for (std::size_t caret = parts.find(L'^'); caret != std::wstring::npos; caret = parts.find(L'^', begin)) {
      lines.push_back(parts.substr(begin, caret - begin));
      begin = caret + 1;
    }
  }
  std::size_t begin = 0;
  for (std::size_t brk = s.find(L"\\P"); brk != std::wstring::npos; brk = s.find(L"\\P", begin)) {
    lines.push_back(s.substr(begin, brk - begin));
    begin = brk + 2;
  }
  return lines;
}
