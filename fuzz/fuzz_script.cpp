// Script text through the event-stream reader, and every LISP expression it yields through the LISP
// reader and evaluator: bad input is refused with a message, never a crash, a hang or unbounded
// memory. Expressions that would run host commands or read files are read but not evaluated.
#include <cstddef>
#include <cstdint>
#include <cwctype>
#include <string>

#include "ed/ed.h"
#include "fuzz_input.h"

namespace {
bool Harmless(const std::wstring& expr) {
  std::wstring lower;
  for (wchar_t c : expr) lower += static_cast<wchar_t>(std::towlower(c));
  return lower.find(L"command") == std::wstring::npos && lower.find(L"load") == std::wstring::npos;
}
}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  tvxfuzz::OpenDrawing();
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  tvx_events_clear();
  tvx_events_push(tvxfuzz::Text(data, size), L"fuzz.scr");
  const TvxAnswerMode modes[] = {TvxAnswerMode::kCommand, TvxAnswerMode::kWord, TvxAnswerMode::kLine};
  for (size_t k = 0;; ++k) {
    TvxEvent ev = tvx_events_next(modes[k % 3]);
    if (ev.kind == TvxEventKind::kEnd) break;
    if (ev.kind != TvxEventKind::kAnswer || ev.text.empty()) continue;
    std::wstring expr = ev.text[0] == L'\'' ? ev.text.substr(1) : ev.text;
    if ((expr.empty() || (expr[0] != L'(' && expr[0] != L'!')) || !Harmless(expr)) continue;
    resbuf* result = nullptr;
    if (tvx_lisp_eval(expr, &result) == RTNORM) tvx_lisp_format(result);
    acutRelRb(result);
  }
  tvx_events_take_error();
  tvx_transcript_clear();
  return 0;
}
