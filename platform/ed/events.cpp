#include "ed/events.h"

#include <algorithm>
#include <cmath>
#include <cwctype>
#include <deque>
#include <functional>
#include <map>
#include <optional>
#include <set>

#include "ed/coords.h"
#include "ed/ctrl_c.h"
#include "ed/pause_answer.h"
#include "ed/docs.h"
#include "ed/internal.h"
#include "ed/msgbox.h"
#include "ed/propedit.h"
#include "ed/sysvars.h"
#include "ed/transcript.h"
#include "ed/view_click.h"
#include "ed/winmsg.h"
#include "win/clock.h"
#include "win/keyboard.h"
#include "ed/child_stream.h"

// The UI framework's side (platform/mfc/ui_events.h). Declared weak so that the editor links and
// runs without the UI layer; when it is present its definitions are used.
TVX_PLATFORM_API bool tvx_ui_dispatch(const std::wstring& verb, const std::vector<std::wstring>& args)
    __attribute__((weak));
TVX_PLATFORM_API void tvx_set_copydata_hook(
    std::function<LRESULT(HWND from, const COPYDATASTRUCT* data)> hook) __attribute__((weak));
TVX_PLATFORM_API void tvx_set_ui_event_source(
    std::function<bool(std::wstring& verb, std::vector<std::wstring>& args)> source) __attribute__((weak));
TVX_PLATFORM_API void tvx_set_ui_refused_hook(std::function<void(const std::wstring& why)> hook)
    __attribute__((weak));
TVX_PLATFORM_API HWND tvx_drawing_view(HWND doc) __attribute__((weak));
TVX_PLATFORM_API bool tvx_ui_mouse(UINT message, WPARAM keys, POINT screen) __attribute__((weak));
TVX_PLATFORM_API BOOL ScreenToClient(HWND hwnd, LPPOINT pt) __attribute__((weak));

namespace {

// The name of the input a line came from, shared by all its lines (a script of many lines would
// otherwise hold its file name once per line).
class SourceName {
 public:
  SourceName(const std::wstring& name) : m_name(&Intern(name)) {}  // NOLINT: converts like the text
  SourceName(const wchar_t* name) : SourceName(std::wstring(name)) {}  // NOLINT
  operator const std::wstring&() const { return *m_name; }  // NOLINT
  const std::wstring& str() const { return *m_name; }
  friend bool operator==(const SourceName& a, const std::wstring& b) { return *a.m_name == b; }

 private:
  static const std::wstring& Intern(const std::wstring& name) {
    static std::set<std::wstring> names;
    return *names.insert(name).first;
  }
  const std::wstring* m_name;
};

struct Line {
  std::wstring text;
  int number = 0;
  SourceName source;
  bool typed = false;  // typed into the host (by a module, a macro, sendStringToExecute), not a script line
};

std::deque<Line> g_lines;
std::deque<TvxToken> g_tokens;
int (*g_pendingCallback)(void*) = nullptr;
std::optional<TvxToken> g_lastPause;  // the pause the last read took its event for
void* g_pendingData = nullptr;
size_t g_pos = 0;  // position in the front line
int g_lastLine = 0;
std::wstring g_lastSource;
bool g_lastTyped = false;
bool g_lastAnswerTyped = false;  // the last answer was typed text or a command's token, not a script line
TvxRefill g_refill = nullptr;
TvxUiDispatch g_uiDispatch = nullptr;
TvxPointerState g_pointer;
std::vector<TvxPointerHook> g_pointerHooks;
bool g_sourcesRegistered = false;
std::wstring g_inputError;  // why the input ended early ("source:line: ..."), until taken
std::wstring g_lastUiRaw;   // the directive a modal loop took last, as written

bool IsScriptSource(const std::wstring& source);

// A bad directive of a script stops it there, as the host's script stops at a line it cannot
// run: what is left of the input is dropped and the command loop ends with the reason.
void StopScript(const std::wstring& raw, const std::wstring& why) {
  if (!IsScriptSource(g_lastSource)) return;
  if (g_inputError.empty())
    g_inputError = g_lastSource + L":" + std::to_wstring(g_lastLine) + L": 指示を実行できません: " + raw +
                   (why.empty() ? L"" : L": " + why);
  g_lines.clear();
  g_pos = 0;
}

std::wstring TrimLeft(const std::wstring& s) {
  size_t i = s.find_first_not_of(L" \t");
  return i == std::wstring::npos ? L"" : s.substr(i);
}

bool IsDirectiveLine(const std::wstring& s) {
  return TrimLeft(s).rfind(L">>", 0) == 0;
}
bool IsCommentLine(const std::wstring& s) {
  return TrimLeft(s).rfind(L";", 0) == 0;
}

void PopLine() {
  g_lastLine = g_lines.front().number;
  g_lastSource = g_lines.front().source;
  g_lastTyped = g_lines.front().typed;
  g_lines.pop_front();
  g_pos = 0;
}

bool Refill(const std::wstring& prompt) {
  if (!g_refill) return false;
  std::wstring line;
  if (!g_refill(prompt, &line)) return false;
  if (!line.empty() && line.back() == L'\r') line.pop_back();
  g_lines.push_back({line, 0, L"console"});
  return true;
}

// Takes a LISP expression starting at the current position: to its closing parenthesis, across
// lines when needed (strings and ";" comments do not count). When the input ends first the
// expression is unterminated: false, and the input error names the line where it began.
bool TakeLisp(std::wstring* out) {
  int depth = 0;
  bool inString = false;
  std::wstring expr;
  int firstLine = g_lines.front().number;
  std::wstring source = g_lines.front().source;
  for (;;) {
    if (g_lines.empty() && !Refill(L"")) {
      g_inputError = source + L":" + std::to_wstring(firstLine) + L": " +
                     (inString ? L"malformed string on input" : L"malformed list on input") +
                     L" (この行で始まる LISP 式が閉じていません)";
      return false;
    }
    Line& l = g_lines.front();
    while (g_pos < l.text.size()) {
      wchar_t c = l.text[g_pos++];
      expr += c;
      if (inString) {
        if (c == L'\\' && g_pos < l.text.size()) {
          expr += l.text[g_pos++];
        } else if (c == L'"') {
          inString = false;
        }
        continue;
      }
      if (c == L';') {
        expr += l.text.substr(g_pos);
        g_pos = l.text.size();
        break;
      }
      if (c == L'"') inString = true;
      if (c == L'(') ++depth;
      if (c == L')' && --depth == 0) {
        // A blank right after the expression only ends it.
        if (g_pos < l.text.size() && l.text[g_pos] == L' ') ++g_pos;
        g_lastLine = l.number;
        g_lastSource = l.source;
        if (g_pos >= l.text.size()) PopLine();
        *out = expr;
        return true;
      }
    }
    expr += L'\n';
    PopLine();
  }
}

bool StreamMsgBox(const TvxMsgBoxRecord&, int* answer) {
  TvxDirective d;
  if (!tvx_events_peek_directive(&d) || d.verb != L"msgbox" || d.args.empty()) return false;
  tvx_events_pop_directive();
  int id = tvx_msgbox_answer_from_name(d.args[0]);
  if (id == 0) return false;
  *answer = id;
  return true;
}

void RegisterSources() {
  if (g_sourcesRegistered) return;
  g_sourcesRegistered = true;
  tvx_msgbox_set_source(&StreamMsgBox);
  if (tvx_set_copydata_hook) {
    // Text sent to the main window is typed at the command line; sizes are in wchar_t units.
    tvx_set_copydata_hook([](HWND, const COPYDATASTRUCT* data) -> LRESULT {
      if (!data || !data->lpData) return 0;
      std::wstring text(static_cast<const wchar_t*>(data->lpData), data->cbData / sizeof(wchar_t));
      while (!text.empty() && text.back() == L'\0') text.pop_back();
      tvx_events_type(text);
      return 1;
    });
  }
  if (tvx_set_ui_event_source) {
    tvx_set_ui_event_source([](std::wstring& verb, std::vector<std::wstring>& args) {
      TvxDirective d;
      if (!tvx_events_peek_directive(&d)) return false;
      tvx_events_pop_directive();
      g_lastUiRaw = d.raw;
      verb = d.verb;
      args = d.args;
      return true;
    });
  }
  if (tvx_set_ui_refused_hook)
    tvx_set_ui_refused_hook([](const std::wstring& why) { StopScript(g_lastUiRaw, why); });
}

// Virtual-key codes by name ("ctrl", "shift", "a", "f1", "enter"...).
int KeyCode(const std::wstring& rawName) {
  std::wstring name = tvx_upper(rawName);
  static const std::map<std::wstring, int> keys = {{L"CTRL", VK_CONTROL},    {L"CONTROL", VK_CONTROL},
                                                   {L"SHIFT", VK_SHIFT},     {L"ALT", VK_MENU},
                                                   {L"ENTER", VK_RETURN},    {L"RETURN", VK_RETURN},
                                                   {L"ESC", VK_ESCAPE},      {L"ESCAPE", VK_ESCAPE},
                                                   {L"TAB", VK_TAB},         {L"SPACE", 0x20},
                                                   {L"BACKSPACE", VK_BACK},  {L"DELETE", 0x2E},
                                                   {L"LEFT", 0x25},          {L"UP", 0x26},
                                                   {L"RIGHT", 0x27},         {L"DOWN", 0x28},
                                                   {L"HOME", 0x24},          {L"END", 0x23},
                                                   {L"PAGEUP", 0x21},        {L"PAGEDOWN", 0x22},
                                                   {L"INSERT", 0x2D},        {L"LBUTTON", VK_LBUTTON},
                                                   {L"RBUTTON", VK_RBUTTON}, {L"MBUTTON", VK_MBUTTON}};
  auto it = keys.find(name);
  if (it != keys.end()) return it->second;
  if (name.size() == 1 && ((name[0] >= L'A' && name[0] <= L'Z') || (name[0] >= L'0' && name[0] <= L'9')))
    return name[0];
  // Another character names the key that types it unshifted ("." the period key, "-" the minus key).
  if (name.size() == 1 && name[0] > 0x20) {
    SHORT scan = VkKeyScanW(name[0]);
    return scan >= 0 && !(scan & 0x100) ? (scan & 0xFF) : -1;
  }
  if (name.size() >= 2 && name[0] == L'F') {
    int n = std::wcstol(name.c_str() + 1, nullptr, 10);
    if (n >= 1 && n <= 24) return 0x70 + n - 1;
  }
  if (name.rfind(L"0X", 0) == 0) return static_cast<int>(std::wcstol(name.c_str() + 2, nullptr, 16));
  return -1;
}

// Finite numbers only: "nan" and "inf" are no place on the screen.
bool ParsePoint(const std::wstring& s, double* x, double* y) {
  wchar_t* end = nullptr;
  *x = std::wcstod(s.c_str(), &end);
  if (end == s.c_str() || *end != L',' || !std::isfinite(*x)) return false;
  const wchar_t* rest = end + 1;
  *y = std::wcstod(rest, &end);
  return end != rest && (*end == 0 || *end == L',') && std::isfinite(*y);
}

// "X,Y" (world) or "pixel X,Y" starting at args[i]; advances i.
bool ParseWhere(const std::vector<std::wstring>& args, size_t* i, double* x, double* y) {
  bool pixel = *i < args.size() && tvx_upper(args[*i]) == L"PIXEL";
  if (pixel) ++*i;
  if (*i >= args.size() || !ParsePoint(args[*i], x, y)) return false;
  ++*i;
  if (pixel) tvx_pixel_to_world(*x, *y, x, y);
  return std::isfinite(*x) && std::isfinite(*y);
}

// A pixel of a point far off the window, held to what a message can carry (its position packs
// 16-bit coordinates); the world point itself stays as given.
LONG PixelOf(double v, double limit) { return static_cast<LONG>(std::fmax(-limit, std::fmin(limit, v))); }

// The window message a pointer or key event is to the host's message loop.
MSG Message(UINT message, WPARAM wParam) {
  MSG m{};
  // Pointer and key input of the drawing area goes to the drawing view of the document in front.
  AcApDocument* doc = acDocManager->mdiActiveDocument();
  if (!doc) doc = acDocManager->curDocument();
  m.hwnd = doc && tvx_drawing_view ? tvx_drawing_view(doc->window()) : nullptr;
  m.message = message;
  m.wParam = wParam;
  double px, py;
  tvx_world_to_pixel(g_pointer.x, g_pointer.y, &px, &py);
  m.lParam = MAKELPARAM(PixelOf(px, 32767), PixelOf(py, 32767));
  m.pt.x = PixelOf(px, 2147483647.0);
  m.pt.y = PixelOf(py, 2147483647.0);
  m.time = GetTickCount();
  return m;
}

// The last left click the pointer made in the drawing view: its lParam and its exact point.
struct LastClick {
  bool valid = false;
  LPARAM lParam = 0;
  double x = 0, y = 0;
};
LastClick g_lastClick;
void RememberLeftClick() {
  g_lastClick = {true, Message(0x0201, 0).lParam, g_pointer.x, g_pointer.y};
}

WPARAM MouseKeys() {
  WPARAM w = 0;
  if (g_pointer.left) w |= 0x0001;
  if (g_pointer.right) w |= 0x0002;
  if (tvx_key_is_down(VK_SHIFT)) w |= 0x0004;
  if (tvx_key_is_down(VK_CONTROL)) w |= 0x0008;
  if (g_pointer.middle) w |= 0x0010;
  return w;
}

UINT ButtonMessage(int vk, bool down) {
  if (vk == VK_LBUTTON) return down ? 0x0201 : 0x0202;
  if (vk == VK_RBUTTON) return down ? 0x0204 : 0x0205;
  return down ? 0x0207 : 0x0208;
}

// A screen point over the drawing area: the pointer goes to the drawing point under it.
void ScreenToDrawing(POINT screen) {
  AcApDocument* doc = acDocManager->mdiActiveDocument();
  if (!doc) doc = acDocManager->curDocument();
  HWND view = doc && tvx_drawing_view ? tvx_drawing_view(doc->window()) : nullptr;
  if (view && ScreenToClient) ScreenToClient(view, &screen);
  tvx_pixel_to_world(screen.x, screen.y, &g_pointer.x, &g_pointer.y);
}

int BadDirective(const TvxDirective& d, const std::wstring& why) {
  tvx_transcript_append(L"\n; 指示を実行できません (" + std::to_wstring(d.line) + L" 行): " + d.raw + L": " +
                        why);
  StopScript(d.raw, why);
  return RTERROR;
}

int ButtonCode(const std::wstring& name) {
  std::wstring n = tvx_upper(name);
  if (n == L"LEFT") return VK_LBUTTON;
  if (n == L"RIGHT") return VK_RBUTTON;
  if (n == L"MIDDLE") return VK_MBUTTON;
  return -1;
}

void SetButton(int vk, bool down) {
  if (vk == VK_LBUTTON) g_pointer.left = down;
  if (vk == VK_RBUTTON) g_pointer.right = down;
  if (vk == VK_MBUTTON) g_pointer.middle = down;
  tvx_set_key_state(vk, down);
}

void RunPointerHooks(const TvxDirective& d) {
  std::vector<TvxPointerHook> copy = g_pointerHooks;
  for (TvxPointerHook h : copy) h(d);
}

// Text sent to the main window while modules load (before any input is read) must not be lost.
struct SourcesAtLoad {
  SourcesAtLoad() { RegisterSources(); }
} g_sourcesAtLoad;

// Lines a user or test typed are no script; SCRIPT replaces only a script's own lines.
bool IsScriptSource(const std::wstring& source) {
  return !source.empty() && source != L"typed" && source != L"console";
}

}  // namespace

bool tvx_parse_directive(const std::wstring& rawLine, TvxDirective* out) {
  std::wstring line = TrimLeft(rawLine);
  if (line.rfind(L">>", 0) != 0) return false;
  std::vector<std::wstring> words;
  size_t i = 2;
  while (i < line.size()) {
    while (i < line.size() && std::iswspace(line[i])) ++i;
    if (i >= line.size()) break;
    std::wstring w;
    if (line[i] == L'"') {
      ++i;
      while (i < line.size() && line[i] != L'"') {
        if (line[i] == L'\\' && i + 1 < line.size() && (line[i + 1] == L'"' || line[i + 1] == L'\\')) ++i;
        w += line[i++];
      }
      ++i;  // closing quote (or end)
    } else {
      while (i < line.size() && !std::iswspace(line[i])) w += line[i++];
    }
    words.push_back(w);
  }
  if (words.empty()) return false;
  if (out) {
    out->verb = words[0];
    for (wchar_t& c : out->verb) c = static_cast<wchar_t>(std::towlower(c));
    out->args.assign(words.begin() + 1, words.end());
    out->raw = rawLine;
  }
  return true;
}

void tvx_events_push(const std::wstring& text, const std::wstring& source) {
  RegisterSources();
  g_inputError.clear();  // the input goes on
  size_t start = 0;
  int number = 0;
  while (start <= text.size()) {
    size_t nl = text.find(L'\n', start);
    std::wstring line = text.substr(start, nl == std::wstring::npos ? std::wstring::npos : nl - start);
    ++number;
    if (!line.empty() && line.back() == L'\r') line.pop_back();
    // The end of the text ends the last line; it adds no empty line of its own.
    if (nl == std::wstring::npos && line.empty() && start == text.size() && start > 0) break;
    g_lines.push_back({line, number, source});
    if (nl == std::wstring::npos) break;
    start = nl + 1;
  }
}

namespace {
// Typed text as the keys it stands for: a carriage return alone is Enter, a backspace takes back
// the character typed before it on its line.
std::wstring TypedKeys(const std::wstring& text) {
  std::wstring out;
  out.reserve(text.size());
  for (size_t i = 0; i < text.size(); ++i) {
    wchar_t c = text[i];
    if (c == L'\b') {
      if (!out.empty() && out.back() != L'\n') out.pop_back();
    } else if (c == L'\r') {
      if (i + 1 >= text.size() || text[i + 1] != L'\n') out += L'\n';
    } else {
      out += c;
    }
  }
  return out;
}

// Control characters of menu macros that are keys of the drawing aids or do nothing at a prompt.
bool IsKeyChar(wchar_t c) {
  switch (c) {
    case 2: case 4: case 5: case 7: case 9: case 15: case 16: case 17: case 20: case 22: case 26:
      return true;
  }
  return false;
}

void ToggleVar(const wchar_t* name, const wchar_t* label) {
  resbuf rb{};
  rb.restype = RTSHORT;
  rb.resval.rint = tvx_sysvar_int(name) ? 0 : 1;
  if (acedSetVar(name, &rb) == RTNORM) tvx_transcript_append(std::wstring(L"<") + label + (rb.resval.rint ? L" オン>" : L" オフ>"));
}

// Ctrl+B, Ctrl+G and Ctrl+O toggle snap, grid and ortho; Ctrl+E steps the isoplane (left, top,
// right); the others are ignored.
void PressKeyChar(wchar_t c) {
  if (c == 2) ToggleVar(L"SNAPMODE", L"スナップ");
  if (c == 7) ToggleVar(L"GRIDMODE", L"グリッド");
  if (c == 15) ToggleVar(L"ORTHOMODE", L"直交モード");
  if (c == 5) {
    static const wchar_t* const kPlanes[] = {L"<等角図平面 左>", L"<等角図平面 上>", L"<等角図平面 右>"};
    resbuf rb{};
    rb.restype = RTSHORT;
    rb.resval.rint = static_cast<short>((tvx_sysvar_int(L"SNAPISOPAIR") + 1) % 3);
    if (acedSetVar(L"SNAPISOPAIR", &rb) == RTNORM) tvx_transcript_append(kPlanes[rb.resval.rint]);
  }
}

// Presses the key characters of an answer and takes them out of it; true when the answer was keys
// only (no answer at all).
bool TakeKeys(std::wstring* text) {
  if (std::none_of(text->begin(), text->end(), IsKeyChar)) return false;
  std::wstring rest;
  for (wchar_t c : *text) {
    if (IsKeyChar(c))
      PressKeyChar(c);
    else
      rest += c;
  }
  text->swap(rest);
  return text->empty();
}

// Lines in front of the stream: typed text after the typed lines still waiting (first typed, first
// read), text put back at the very front.
void InsertTyped(const std::wstring& rawText, const std::wstring& source, bool typedText, bool afterTyped) {
  RegisterSources();
  std::wstring text = TypedKeys(rawText);
  if (text.empty()) return;
  if (g_pos != 0 && !g_lines.empty()) {
    g_lines.front().text = g_lines.front().text.substr(g_pos);
    g_pos = 0;
  }
  std::vector<Line> typed;
  size_t start = 0;
  while (start < text.size()) {
    size_t nl = text.find(L'\n', start);
    std::wstring line = text.substr(start, nl == std::wstring::npos ? std::wstring::npos : nl - start);
    if (nl != std::wstring::npos && !line.empty() && line.back() == L'\r') line.pop_back();
    typed.push_back({line, 0, source, typedText});
    if (nl == std::wstring::npos) break;
    start = nl + 1;
  }
  auto at = g_lines.begin();
  if (afterTyped)
    while (at != g_lines.end() && at->typed) ++at;
  g_lines.insert(at, typed.begin(), typed.end());
}
}  // namespace

void tvx_events_type(const std::wstring& text, const std::wstring& source) {
  InsertTyped(text, source, true, true);
}

void tvx_events_unread(const std::wstring& text) {
  InsertTyped(text, g_lastSource, g_lastTyped, false);
}

bool tvx_events_take_line(const std::wstring& prompt, std::wstring* line) {
  RegisterSources();
  if (!g_lines.empty() && g_pos > 0 && g_pos >= g_lines.front().text.size()) PopLine();
  if (g_lines.empty() && !Refill(prompt)) return false;
  std::wstring text = g_lines.front().text.substr(g_pos);
  PopLine();
  if (line) *line = text;
  return true;
}

void tvx_events_clear() {
  g_lines.clear();
  g_tokens.clear();
  g_pos = 0;
  g_inputError.clear();
}

void tvx_events_reset_sources() {
  g_sourcesRegistered = false;
  RegisterSources();
}

void tvx_events_run_script(const std::wstring& text, const std::wstring& source) {
  RegisterSources();
  // The script whose own line typed SCRIPT ends here: what is left of it is dropped, so that a
  // script which starts itself again loops in constant memory. A SCRIPT a command typed (its
  // tokens, typed text) runs first and the script goes on after it.
  if (IsScriptSource(g_lastSource) && !g_lastAnswerTyped) {
    if (g_pos != 0 && !g_lines.empty() && g_lines.front().source == g_lastSource) {
      g_lines.pop_front();
      g_pos = 0;
    }
    std::wstring running = g_lastSource;
    std::erase_if(g_lines, [&](const Line& l) { return l.source == running; });
  }
  if (g_pos != 0 && !g_lines.empty()) {
    g_lines.front().text = g_lines.front().text.substr(g_pos);
    g_pos = 0;
  }
  std::deque<Line> lines;
  size_t start = 0;
  int number = 0;
  while (start < text.size()) {
    size_t nl = text.find(L'\n', start);
    lines.push_back({text.substr(start, nl == std::wstring::npos ? std::wstring::npos : nl - start), ++number,
                     source});
    if (nl == std::wstring::npos) break;
    start = nl + 1;
  }
  g_lines.insert(g_lines.begin(), lines.begin(), lines.end());
}

size_t tvx_events_pending() {
  return g_lines.size() + g_tokens.size();
}

std::wstring tvx_events_take_error() {
  std::wstring e;
  e.swap(g_inputError);
  return e;
}

bool tvx_events_at_end() {
  return g_lines.empty() && g_tokens.empty();
}
int tvx_events_line() {
  return g_lastLine;
}
std::wstring tvx_events_source() {
  return g_lastSource;
}
void tvx_events_set_refill(TvxRefill refill) {
  g_refill = refill;
}

namespace {
bool g_lastWasCtrlC = false;
TvxEvent Next(TvxAnswerMode mode, const std::wstring& prompt);
}  // namespace

bool tvx_events_last_was_ctrl_c() {
  return g_lastWasCtrlC;
}

TvxEvent tvx_events_next(TvxAnswerMode mode, const std::wstring& prompt) {
  TvxEvent ev = Next(mode, prompt);
  g_lastWasCtrlC = ev.kind == TvxEventKind::kCancel;
  return ev;
}

namespace {
TvxEvent Next(TvxAnswerMode mode, const std::wstring& prompt) {
  RegisterSources();
  TvxEvent ev;
  // The command asks again after a pause of acedCommandC: its callback runs first.
  tvx_events_run_pending_callback();
  // A UI event read for a pause is no answer (Esc excepted, which cancels it): the pause and its
  // callback wait for the next event.
  std::optional<TvxToken> pause;
  g_lastPause.reset();
  if (!g_tokens.empty()) {
    TvxToken t = g_tokens.front();
    g_tokens.pop_front();
    if (t.kind == TvxToken::kPause) pause = g_lastPause = t;
    if (t.kind == TvxToken::kPause && t.callback) {
      g_pendingCallback = t.callback;
      g_pendingData = t.data;
    }
    // A pause takes exactly one answer from the stream; the tokens after it wait.
    if (t.kind != TvxToken::kPause) {
      ev.kind = TvxEventKind::kAnswer;
      ev.fromToken = true;
      g_lastAnswerTyped = true;
      ev.text = t.text;
      if (t.kind != TvxToken::kText) {
        ev.tokenType = t.kind == TvxToken::kEntity ? RTENAME : RTPICKS;
        ev.name[0] = t.name[0];
        ev.name[1] = t.name[1];
        ev.hasPoint = t.hasPoint;
        for (int k = 0; k < 3; ++k) ev.point[k] = t.point[k];
      }
      return ev;
    }
  }
  for (;;) {
    if (g_lines.empty() && !Refill(prompt)) {
      ev.kind = TvxEventKind::kEnd;
      return ev;
    }
    Line& l = g_lines.front();
    if (g_pos == 0) {
      if (IsCommentLine(l.text)) {
        PopLine();
        continue;
      }
      if (IsDirectiveLine(l.text)) {
        TvxDirective d;
        bool ok = tvx_parse_directive(l.text, &d);
        d.line = l.number;
        d.raw = l.text;
        PopLine();
        if (!ok) {
          BadDirective(d, L"verb missing");
          continue;
        }
        ev.kind = TvxEventKind::kDirective;
        ev.directive = d;
        bool escape = d.verb == L"esc" || (d.verb == L"key" && d.args.size() >= 2 && d.args[0] == L"press" &&
                                           d.args[1] == L"esc");
        if (pause && !escape) {
          g_tokens.push_front(*pause);
          g_pendingCallback = nullptr;
          g_pendingData = nullptr;
        }
        return ev;
      }
    }
    ev.kind = TvxEventKind::kAnswer;
    g_lastAnswerTyped = l.typed;
    bool quotedLisp = g_pos + 1 < l.text.size() && l.text[g_pos] == L'\'' && l.text[g_pos + 1] == L'(';
    if (mode == TvxAnswerMode::kCommand && g_pos < l.text.size() && (l.text[g_pos] == L'(' || quotedLisp)) {
      if (quotedLisp) ++g_pos;
      ev.typed = l.typed;
      bool ok = TakeLisp(&ev.text);
      if (quotedLisp) ev.text = L"'" + ev.text;
      if (!ok) {
        tvx_transcript_append(L"\n; エラー: malformed list on input");
        ev.kind = TvxEventKind::kEnd;
      }
      return ev;
    }
    g_lastLine = l.number;
    g_lastSource = l.source;
    g_lastTyped = l.typed;
    ev.typed = l.typed;
    size_t end =
        mode == TvxAnswerMode::kLine ? l.text.size() : std::min(l.text.find(L' ', g_pos), l.text.size());
    size_t ctrlC = l.text.find(L'\x03', g_pos);
    if (ctrlC != std::wstring::npos && ctrlC < end) {
      g_pos = ctrlC + 1;
      if (g_pos >= l.text.size()) PopLine();
      ev.kind = TvxEventKind::kCancel;
      return ev;
    }
    if (mode == TvxAnswerMode::kLine) {
      ev.text = l.text.substr(g_pos);
      PopLine();
      if (TakeKeys(&ev.text)) continue;
      return ev;
    }
    size_t space = l.text.find(L' ', g_pos);
    if (space == std::wstring::npos) {
      ev.text = l.text.substr(g_pos);
      PopLine();
    } else {
      ev.text = l.text.substr(g_pos, space - g_pos);
      g_pos = space + 1;
    }
    if (TakeKeys(&ev.text)) continue;
    return ev;
  }
}

}  // namespace

void tvx_events_push_tokens(const std::vector<TvxToken>& tokens) {
  g_tokens.insert(g_tokens.begin(), tokens.begin(), tokens.end());
}

int tvx_events_next_token_owner() {
  return g_tokens.empty() ? 0 : g_tokens.front().owner;
}

void tvx_events_unanswer_pause() {
  if (!g_lastPause) return;
  g_tokens.push_front(*g_lastPause);
  g_lastPause.reset();
  g_pendingCallback = nullptr;
  g_pendingData = nullptr;
}

void tvx_events_pause_answered() {
  if (!g_lastPause || g_tokens.empty()) return;
  const TvxToken& front = g_tokens.front();
  if (front.kind != TvxToken::kPause || front.owner != g_lastPause->owner) return;
  TvxToken pause = front;
  g_tokens.pop_front();
  g_lastPause.reset();
  if (pause.callback) {
    g_pendingCallback = pause.callback;
    g_pendingData = pause.data;
  }
}

bool tvx_events_run_pending_callback() {
  if (!g_pendingCallback) return false;
  auto fn = g_pendingCallback;
  void* data = g_pendingData;
  g_pendingCallback = nullptr;
  g_pendingData = nullptr;
  fn(data);
  return true;
}

void tvx_events_drop_tokens(int owner) {
  std::erase_if(g_tokens, [&](const TvxToken& t) { return t.owner == owner; });
}

bool tvx_events_peek_directive(TvxDirective* out) {
  if (!g_tokens.empty()) return false;
  while (!g_lines.empty() && g_pos == 0 && IsCommentLine(g_lines.front().text)) PopLine();
  if (g_lines.empty() || g_pos != 0 || !IsDirectiveLine(g_lines.front().text)) return false;
  TvxDirective d;
  if (!tvx_parse_directive(g_lines.front().text, &d)) return false;
  d.line = g_lines.front().number;
  if (out) *out = d;
  return true;
}

void tvx_events_pop_directive() {
  if (tvx_events_peek_directive(nullptr)) PopLine();
}

void tvx_events_set_ui_dispatch(TvxUiDispatch dispatch) {
  g_uiDispatch = dispatch;
}

int tvx_events_dispatch(const TvxDirective& d, bool* swallowed) {
  const std::wstring& v = d.verb;
  const auto& a = d.args;
  if (swallowed) *swallowed = false;
  auto filter = [&](UINT message, WPARAM wParam) {
    MSG m = Message(message, wParam);
    bool eaten = tvx_filter_win_msg(&m);
    if (eaten && swallowed) *swallowed = true;
    return eaten;
  };
  // "screen X,Y": a point on the screen; over a window of the UI (a toolbar, a palette) the
  // message goes to that window, over the drawing area it is drawing input as usual.
  POINT screen{};
  auto screenPoint = [&](size_t at) {
    double sx, sy;
    if (at + 2 != a.size() || tvx_upper(a[at]) != L"SCREEN" || !ParsePoint(a[at + 1], &sx, &sy) ||
        !std::isfinite(sx) || !std::isfinite(sy) || std::fabs(sx) > 1e6 || std::fabs(sy) > 1e6)
      return false;
    screen = {static_cast<LONG>(std::lround(sx)), static_cast<LONG>(std::lround(sy))};
    return true;
  };
  if (v == L"move" && !a.empty() && tvx_upper(a[0]) == L"DIALOG") {
    if (tvx_ui_dispatch && tvx_ui_dispatch(v, a)) return RTNORM;
    return BadDirective(d, L"move dialog x,y (with a dialog open)");
  }
  if (v == L"move" && screenPoint(0)) {
    if (tvx_ui_mouse && tvx_ui_mouse(0x0200, MouseKeys(), screen)) return RTNORM;
    ScreenToDrawing(screen);
    if (!filter(0x0200, MouseKeys())) RunPointerHooks(d);
    return RTNORM;
  }
  if ((v == L"click" || v == L"down" || v == L"up") && !a.empty() && ButtonCode(a[0]) >= 0 && screenPoint(1)) {
    int vk = ButtonCode(a[0]);
    bool ui = false;
    if (v != L"up") {
      SetButton(vk, true);
      ui = tvx_ui_mouse && tvx_ui_mouse(ButtonMessage(vk, true), MouseKeys(), screen);
    }
    if (v != L"down") {
      SetButton(vk, false);
      ui = (tvx_ui_mouse && tvx_ui_mouse(ButtonMessage(vk, false), MouseKeys(), screen)) || ui;
    }
    if (ui) return RTNORM;
    ScreenToDrawing(screen);
    if (vk == VK_LBUTTON && v != L"up") RememberLeftClick();
    bool eaten = false;
    if (v != L"up") eaten = filter(ButtonMessage(vk, true), MouseKeys());
    if (v != L"down") eaten = filter(ButtonMessage(vk, false), MouseKeys()) || eaten;
    if (!eaten) RunPointerHooks(d);
    return RTNORM;
  }
  if (v == L"move") {
    double x, y;
    size_t i = 0;
    if (!ParseWhere(a, &i, &x, &y) || i != a.size()) return BadDirective(d, L"move [pixel] x,y");
    g_pointer.x = x;
    g_pointer.y = y;
    if (!filter(0x0200, MouseKeys())) RunPointerHooks(d);
    return RTNORM;
  }
  if (v == L"click" || v == L"down" || v == L"up") {
    int vk = a.empty() ? -1 : ButtonCode(a[0]);
    size_t i = 1;
    double x, y;
    bool hasPoint = i < a.size();
    if (vk < 0 || (hasPoint && (!ParseWhere(a, &i, &x, &y) || i != a.size())))
      return BadDirective(d, v + L" left|right|middle [[pixel] x,y]");
    if (hasPoint) {
      g_pointer.x = x;
      g_pointer.y = y;
    }
    if (vk == VK_LBUTTON && v != L"up") RememberLeftClick();
    bool eaten = false;
    if (v != L"up") {
      SetButton(vk, true);
      eaten = filter(ButtonMessage(vk, true), MouseKeys()) || eaten;
    }
    if (v != L"down") {
      SetButton(vk, false);
      eaten = filter(ButtonMessage(vk, false), MouseKeys()) || eaten;
    }
    if (!eaten) RunPointerHooks(d);
    return RTNORM;
  }
  if (v == L"key") {
    if (a.size() != 2) return BadDirective(d, L"key down|up|press NAME");
    int vk = KeyCode(a[1]);
    std::wstring how = tvx_upper(a[0]);
    if (vk < 0 || (how != L"DOWN" && how != L"UP" && how != L"PRESS"))
      return BadDirective(d, L"key down|up|press NAME");
    bool eaten = false;
    if (how != L"UP") {
      tvx_set_key_state(vk, true);
      eaten = filter(0x0100, static_cast<WPARAM>(vk));
      // A key that types a character also sends it (the US layout, Shift held or not), and so do
      // Enter and Backspace (the host's edits delete on its character, not on the key).
      wchar_t ch = vk == VK_RETURN || vk == VK_BACK ? static_cast<wchar_t>(vk)
                                                     : tvx_key_char(vk, tvx_key_is_down(VK_SHIFT));
      if (!eaten && ch) eaten = filter(0x0102, static_cast<WPARAM>(ch));
    }
    if (how != L"DOWN") {
      tvx_set_key_state(vk, false);
      eaten = filter(0x0101, static_cast<WPARAM>(vk)) || eaten;
    }
    if (eaten) return RTNORM;
    RunPointerHooks(d);
    if (vk == VK_ESCAPE && how != L"UP") return RTCAN;
    return RTNORM;
  }
  if (v == L"esc") return RTCAN;
  if (v == L"type") {
    // Text committed by an input method: one character message each to the text line of the
    // drawing area; when that takes none, to the control with the focus in the UI.
    std::wstring text;
    for (size_t k = 0; k < a.size(); ++k) text += (k ? L" " : L"") + a[k];
    if (text.empty()) return BadDirective(d, L"type TEXT");
    bool taken = false;
    for (wchar_t ch : text) taken = filter(0x0102, static_cast<WPARAM>(ch)) || taken;
    if (taken) return RTNORM;
    if (tvx_ui_dispatch && tvx_ui_dispatch(v, a)) return RTNORM;
    return BadDirective(d, L"nothing with the focus takes typed text");
  }
  if (v == L"wait") {
    wchar_t* end = nullptr;
    long ms = a.size() == 1 ? std::wcstol(a[0].c_str(), &end, 10) : -1;
    if (a.size() != 1 || *end != 0 || ms < 0) return BadDirective(d, L"wait MILLISECONDS");
    tvx_clock_advance(static_cast<DWORD>(ms));
    return RTNORM;
  }
  if (v == L"text") {
    // Typed text: it goes before what the stream still holds.
    std::wstring text;
    for (size_t k = 0; k < a.size(); ++k) text += (k ? L" " : L"") + a[k];
    tvx_events_type(text + L"\n");
    return RTNORM;
  }
  if (v == L"msgbox") return BadDirective(d, L"no message box is open");
  if (v == L"palette")
    return tvx_palette_directive(a) ? RTNORM : BadDirective(d, L"palette move HANDLE dx,dy (no command running)");
  if (v == L"properties") {
    std::wstring why = tvx_properties_edit(a);
    return why.empty() ? RTNORM : BadDirective(d, why);
  }
  if (g_uiDispatch) return g_uiDispatch(v, a) ? RTNORM : BadDirective(d, L"the UI layer refused it");
  if (tvx_ui_dispatch) return tvx_ui_dispatch(v, a) ? RTNORM : BadDirective(d, L"the UI layer refused it");
  return BadDirective(d, L"unknown verb");
}

TvxPointerState tvx_pointer_state() {
  return g_pointer;
}
bool tvx_key_is_down(int vk) {
  return (GetAsyncKeyState(vk) & 0x8000) != 0;
}

void tvx_events_add_pointer_hook(TvxPointerHook hook) {
  if (hook && std::find(g_pointerHooks.begin(), g_pointerHooks.end(), hook) == g_pointerHooks.end())
    g_pointerHooks.push_back(hook);
}

void tvx_events_remove_pointer_hook(TvxPointerHook hook) {
  std::erase(g_pointerHooks, hook);
}

void tvx_view_click(int x, int y) {
  double wx, wy;
  if (g_lastClick.valid && g_lastClick.lParam == MAKELPARAM(x, y)) {
    wx = g_lastClick.x;
    wy = g_lastClick.y;
  } else {
    tvx_pixel_to_world(x, y, &wx, &wy);
  }
  wchar_t line[128];
  std::swprintf(line, 128, L">> click left %.17g,%.17g", wx, wy);
  InsertTyped(line, L"typed", true, true);
}
