#include "ed/transcript.h"

#include <cstdarg>

#include "ed/lastprompt.h"
#include "win/clock.h"
#include "win/codepage.h"
#include "win/wformat.h"

namespace {
// The current line's start in `text`.
size_t LineStart(const std::wstring& text) {
  size_t nl = text.rfind(L'\n');
  return nl == std::wstring::npos ? 0 : nl + 1;
}

void TrimBlanks(std::wstring& s, size_t from) {
  while (s.size() > from && s.back() == L' ') s.pop_back();
}

// A carriage return followed by `next` (the text up to the next line break or return): the same
// prompt written again replaces the line; other text starts a line of its own, so that nothing
// the line held is lost.
void CarriageReturn(std::wstring& text, const std::wstring& next) {
  size_t start = LineStart(text);
  TrimBlanks(text, start);
  std::wstring again = next;
  TrimBlanks(again, 0);
  if (text.size() == start) return;
  if (!again.empty() && text.compare(start, std::wstring::npos, again) == 0) {
    text.erase(start);
    return;
  }
  text += L'\n';
}

size_t SegmentEnd(const std::wstring& s, size_t from) {
  size_t e = s.find_first_of(L"\r\n", from);
  return e == std::wstring::npos ? s.size() : e;
}
}  // namespace

// `col` is 0 while a carriage return at the end of a write waits for what follows it.
void TvxTerminalText::Write(const std::wstring& s) {
  size_t i = 0;
  if (col != std::wstring::npos && !s.empty()) {
    col = std::wstring::npos;
    CarriageReturn(text, s.substr(0, SegmentEnd(s, 0)));
  }
  while (i < s.size()) {
    // Text up to the next carriage return goes on as it is, in one append.
    size_t r = s.find(L'\r', i);
    if (r == std::wstring::npos) r = s.size();
    text.append(s, i, r - i);
    i = r;
    if (i == s.size()) break;
    if (i + 1 < s.size() && s[i + 1] == L'\n') {  // a return before a line break is the break's
      ++i;
      continue;
    }
    if (i + 1 == s.size()) {
      col = 0;
      TrimBlanks(text, LineStart(text));
    } else {
      CarriageReturn(text, s.substr(i + 1, SegmentEnd(s, i + 1) - i - 1));
    }
    ++i;
  }
}

std::wstring TvxTerminalText::Shown() const {
  return text;
}

std::wstring TvxTerminalText::TakeLines() {
  size_t nl = text.rfind(L'\n');
  if (nl == std::wstring::npos) return L"";
  std::wstring lines = text.substr(0, nl + 1);
  text.erase(0, nl + 1);
  return lines;
}

namespace {
TvxTerminalText g_transcript;
TvxTranscriptSink g_sink = nullptr;
std::wstring g_status;
std::wstring g_statusShown;    // the text of the last status line
bool g_statusPending = false;  // g_status differs from it and is not written yet
DWORD g_statusShownAt = 0;
TvxProgressState g_progress{false, L"", 0, 0, 0};

// The kept text is bounded (the sink has seen all of it): a script that runs until it is stopped
// must not grow memory without end. With a sink (the program's own output) only a short tail is
// kept: nothing reads further back, and a long script's transcript would otherwise cost more
// memory than its drawing.
constexpr size_t kKeptChars = size_t{1} << 22;
constexpr size_t kKeptCharsWithSink = size_t{1} << 14;
void Keep() {
  std::wstring& t = g_transcript.text;
  size_t kept = g_sink ? kKeptCharsWithSink : kKeptChars;
  if (t.size() <= 2 * kept) return;
  size_t cut = t.size() - kept;
  t.erase(0, cut);
}

void Write(const std::wstring& text, bool toSink) {
  tvx_status_flush();
  g_transcript.Write(text);
  Keep();
  if (g_sink && toSink) g_sink(text);
}
}  // namespace

void tvx_transcript_append(const std::wstring& text) {
  Write(text, true);
}

namespace {
bool g_echoToSink = true;
}

void tvx_transcript_echo(const std::wstring& text) {
  Write(tvx_echo_cut(text), g_echoToSink);
}

std::wstring tvx_echo_cut(const std::wstring& text) {
  constexpr size_t kShown = 300;
  if (text.size() <= kShown) return text;
  return text.substr(0, kShown) + L"...(全 " + std::to_wstring(text.size()) + L" 文字)";
}

void tvx_transcript_set_echo_to_sink(bool on) {
  g_echoToSink = on;
}

std::wstring tvx_transcript() {
  tvx_status_flush();
  return g_transcript.Shown();
}
void tvx_transcript_clear() {
  g_transcript.Clear();
}
void tvx_transcript_set_sink(TvxTranscriptSink sink) {
  g_sink = sink;
}

int acutPrintf(const ACHAR* fmt, ...) {
  if (!fmt) return RTERROR;
  va_list ap;
  va_start(ap, fmt);
  std::wstring text = tvx_vformat(fmt, ap);
  va_end(ap);
  tvx_transcript_append(text);
  tvx_lastprompt_printed(text);
  return RTNORM;
}

int acedPrompt(const ACHAR* text) {
  if (!text) return RTERROR;
  tvx_transcript_append(text);
  return RTNORM;
}

int acedTextScr() {
  return RTNORM;
}
int acedGraphScr() {
  return RTNORM;
}

void tvx_transcript_line(const std::wstring& text) {
  tvx_status_flush();
  const std::wstring& shown = g_transcript.text;
  bool atLineStart = shown.empty() || shown.back() == L'\n';
  tvx_transcript_append((atLineStart ? L"" : L"\n") + text + L"\n");
}

std::wstring tvx_transcript_one_line(const std::wstring& text) {
  std::wstring out;
  for (size_t i = 0; i < text.size(); ++i) {
    if (text[i] == L'\r' && i + 1 < text.size() && text[i + 1] == L'\n') continue;
    out += text[i] == L'\n' || text[i] == L'\r' ? std::wstring(L"\\n") : std::wstring(1, text[i]);
  }
  return out;
}

// A user running a script sees the status bar only through the transcript: each change is a line.
void tvx_status_set(const std::wstring& text) {
  g_status = text;
  g_statusPending = g_status != g_statusShown;
  // A text that keeps changing shows a few times a second of the clock, not at every change.
  if (g_statusPending && GetTickCount() - g_statusShownAt >= 250) tvx_status_flush();
}

void tvx_status_flush() {
  if (!g_statusPending) return;
  g_statusPending = false;
  g_statusShown = g_status;
  g_statusShownAt = GetTickCount();
  tvx_transcript_line(L"[UI] status: " + tvx_transcript_one_line(g_status));
}
std::wstring tvx_status_text() {
  return g_status;
}

int acedSetStatusBarProgressMeter(const ACHAR* label, int minPos, int maxPos) {
  if (minPos > maxPos) return -1;
  g_progress = {true, label ? label : L"", minPos, maxPos, minPos};
  return 0;
}

int acedSetStatusBarProgressMeterPos(int pos) {
  if (!g_progress.shown) return -1;
  g_progress.pos =
      pos < g_progress.minPos ? g_progress.minPos : (pos > g_progress.maxPos ? g_progress.maxPos : pos);
  return 0;
}

void acedRestoreStatusBar() {
  g_progress = {false, L"", 0, 0, 0};
}
TvxProgressState tvx_progress_state() {
  return g_progress;
}

std::string tvx_to_utf8(const std::wstring& s) { return tvx_wide_to_utf8(s); }

std::wstring tvx_from_utf8(const std::string& s) { return tvx_utf8_to_wide(s); }
