// A child program's events come from this process's stream, and what it shows comes back into
// this transcript: the process layer's channel reaches them through these hooks.
#include <string>

#include "ed/events.h"
#include "ed/transcript.h"
#include "win/process.h"
#include "ed/child_stream.h"
#include "win/outside.h"

namespace {

void ShowChildText(const std::wstring& text) {
  // Line by line, each starting a line of its own, as the child wrote them.
  size_t start = 0;
  while (start < text.size()) {
    size_t nl = text.find(L'\n', start);
    std::wstring line = text.substr(start, nl == std::wstring::npos ? std::wstring::npos : nl - start);
    if (!line.empty()) tvx_transcript_line(line);
    if (nl == std::wstring::npos) break;
    start = nl + 1;
  }
}

struct ChildStreamAtLoad {
  ChildStreamAtLoad() {
    TvxChildStreamHooks hooks;
    hooks.takeLine = [](const std::wstring& prompt, std::wstring* line) { return tvx_events_take_line(prompt, line); };
    hooks.show = &ShowChildText;
    tvx_set_child_stream_hooks(std::move(hooks));
  }
} g_childStreamAtLoad;

}  // namespace
