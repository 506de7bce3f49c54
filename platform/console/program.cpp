#include "console/program.h"

#include <editline/readline.h>
#include <unistd.h>

#include <algorithm>
#include <clocale>
#include <cstdio>
#include <fstream>
#include <iostream>
#include <sstream>

#include "ed/ed.h"
#include "mfc/forms.h"
#include "mfc/ui_events.h"
#include "win/paths.h"
#include "win/process.h"
#include "win/registry.h"
#include "ed/child_stream.h"
#include "win/outside.h"

namespace {

std::string g_name;
bool g_failed = false;
bool g_interactive = false;
std::wstring g_source;

void StdoutSink(const std::wstring& text) {
  std::string bytes = tvx_to_utf8(text);
  std::fwrite(bytes.data(), 1, bytes.size(), stdout);
  std::fflush(stdout);
}

void ParentSink(const std::wstring& text) {
  tvx_parent_channel_show(text);
}

bool ChannelRefill(const std::wstring& prompt, std::wstring* line) {
  return tvx_parent_channel_take_line(prompt, line);
}

bool ReadLine(const std::wstring&, std::wstring* line) {
  std::string prompt = g_name + "> ";
  char* input = readline(prompt.c_str());
  if (!input) {
    std::fputs("\n", stdout);
    return false;
  }
  if (*input) add_history(input);
  *line = tvx_from_utf8(input);
  std::free(input);
  return true;
}

// Ends the events with a message: the rest of the stream is not this program's to run.
void Refuse(const std::wstring& why) {
  // Lines taken one by one from a parent or the console have no number of their own here.
  bool numbered = g_source != L"parent" && g_source != L"console";
  tvx_transcript_line(L"; 指示を実行できません" +
                      (numbered ? L" (" + std::to_wstring(tvx_events_line()) + L" 行)" : std::wstring()) + L": " +
                      why);
  tvx_events_clear();
  tvx_events_set_refill(nullptr);
  g_failed = true;
}

// The next directive of the stream (refilled from the script's source when dry); blank lines are
// skipped, any other answer line is refused. False at the end of the events.
bool NextDirective(TvxDirective* d, bool take) {
  for (;;) {
    if (tvx_events_peek_directive(d)) {
      if (take) tvx_events_pop_directive();
      return true;
    }
    if (tvx_events_at_end()) {
      std::wstring line;
      if (!tvx_events_take_line(L"", &line)) return false;
      tvx_events_push(line, g_source);
      continue;
    }
    TvxEvent ev = tvx_events_next(TvxAnswerMode::kLine);
    if (ev.kind == TvxEventKind::kEnd) return false;
    if (ev.kind == TvxEventKind::kAnswer && ev.text.find_first_not_of(L" \t") == std::wstring::npos) continue;
    Refuse(L"指示ではありません: " + ev.text);
    return false;
  }
}

// The verbs of tvxcad's grammar that reach a stand-alone program's windows: every verb of its
// forms, and those of the framework's windows (dialogs, choosers, the clock).
bool KnownVerb(const std::wstring& v) {
  static const wchar_t* const kFrameworkVerbs[] = {
      L"msgbox", L"ok",      L"cancel", L"file",     L"folder", L"color", L"wait",        L"focus",
      L"edit",   L"tooltip", L"target", L"tbpress",  L"snapshot", L"esc", L"coldrag",     L"shellresult",
      L"print",  L"pagesetup", L"type"};
  const std::vector<std::wstring>& forms = vb::FormVerbs();
  if (std::find(forms.begin(), forms.end(), v) != forms.end()) return true;
  for (const wchar_t* k : kFrameworkVerbs)
    if (v == k) return true;
  return false;
}

// Modal loops and choosers pull their events through here. Verbs the editor handles for itself
// (the clock, typed text) run at once; the rest go to the UI layer.
bool UiSource(std::wstring& verb, std::vector<std::wstring>& args) {
  TvxDirective d;
  while (NextDirective(&d, true)) {
    if (!KnownVerb(d.verb)) {
      Refuse(L"unknown verb: " + d.raw);
      return false;
    }
    if (d.verb == L"wait") {
      if (tvx_events_dispatch(d) != RTNORM) {
        Refuse(d.raw);
        return false;
      }
      continue;
    }
    verb = d.verb;
    args = d.args;
    return true;
  }
  return false;
}

bool MsgBoxSource(const TvxMsgBoxRecord&, int* answer) {
  TvxDirective d;
  if (!NextDirective(&d, false) || d.verb != L"msgbox" || d.args.empty()) return false;
  tvx_events_pop_directive();
  int id = tvx_msgbox_answer_from_name(d.args[0]);
  if (id == 0) {
    Refuse(d.raw);
    return false;
  }
  *answer = id;
  return true;
}

const char* Usage() {
  return "  --registry FILE  the registry database to use (default: the inherited one)\n"
         "  --script FILE    run a script of directives; \"-\" reads it from standard input\n"
         "  --help           show this help\n";
}

}  // namespace

bool tvx_program_events_failed() {
  return g_failed;
}

int tvx_program_main(int argc, char** argv, const std::string& name, const std::function<int()>& body) {
  g_name = name;
  std::string script, registry;
  for (int i = 1; i < argc; ++i) {
    std::string a = argv[i];
    auto value = [&](std::string* out) {
      if (i + 1 >= argc || !*argv[i + 1]) return false;
      *out = argv[++i];
      return true;
    };
    if (a == "--help" || a == "-h") {
      std::printf("usage: %s [--registry FILE] [--script FILE|-]\n%s", name.c_str(), Usage());
      return 0;
    }
    if ((a == "--script" && value(&script)) || (a == "--registry" && value(&registry))) continue;
    if (a.rfind("--", 0) != 0 && a != "--script" && a != "--registry") continue;  // the program's own
    std::fprintf(stderr, "%s: %s %s\nusage: %s [--registry FILE] [--script FILE|-]\n%s", name.c_str(),
                 a == "--script" || a == "--registry" ? "option needs a value:" : "unknown option", a.c_str(),
                 name.c_str(), Usage());
    return 2;
  }
  std::wstring text;
  bool haveText = false;
  bool channel = tvx_parent_channel_open();
  if (!script.empty() || (!channel && !isatty(0))) {
    std::stringstream buf;
    if (script.empty() || script == "-") {
      buf << std::cin.rdbuf();
    } else {
      std::ifstream in(script, std::ios::binary);
      if (!in) {
        std::fprintf(stderr, "%s: script file not found: %s\n", name.c_str(), script.c_str());
        return 1;
      }
      buf << in.rdbuf();
    }
    std::string bytes = buf.str();
    if (bytes.rfind("\xEF\xBB\xBF", 0) == 0) bytes.erase(0, 3);
    text = tvx_from_utf8(bytes);
    haveText = true;
  }
  if (!registry.empty() ? tvx_registry_open(registry.c_str()) != ERROR_SUCCESS
                        : tvx_registry_open(nullptr) != ERROR_SUCCESS) {
    std::fprintf(stderr, "%s: cannot open the registry database %s\n", name.c_str(),
                 registry.empty() ? tvx_registry_path().c_str() : registry.c_str());
    return 1;
  }
  tvx_map_built_programs();
  vb::TheApp().Title = tvx_from_utf8(name);
  char self[4096] = {};
  ssize_t n = readlink("/proc/self/exe", self, sizeof self - 1);
  if (n > 0) {
    std::wstring exe = tvx_to_windows(std::string(self, static_cast<size_t>(n)));
    vb::TheApp().Path = exe.substr(0, exe.find_last_of(L'\\'));
  }
  g_source = tvx_from_utf8(script.empty() ? (haveText ? "stdin" : channel ? "parent" : "console") : script);
  if (haveText) {
    tvx_events_push(text, g_source);
    tvx_transcript_set_sink(&StdoutSink);
  } else if (channel) {
    tvx_events_set_refill(&ChannelRefill);
    tvx_transcript_set_sink(&ParentSink);
  } else {
    g_interactive = true;
    (setlocale)(LC_CTYPE, "");
    tvx_events_set_refill(&ReadLine);
    tvx_transcript_set_sink(&StdoutSink);
  }
  // After the editor's own sources (registered when the library loaded): these refill.
  tvx_set_ui_event_source(&UiSource);
  tvx_msgbox_set_source(&MsgBoxSource);
  // An event a window refuses stops a script there, as in tvxcad: the lines after it (a parent's
  // lines above all) are not this program's to take. At the terminal the user just types again.
  if (!g_interactive) tvx_set_ui_refused_hook([](const std::wstring& why) { Refuse(why); });
  int status = body();
  // As tvxcad: the registry's log is folded into its file, not left for the next start to read.
  tvx_registry_close();
  tvx_transcript_set_sink(nullptr);
  std::fflush(stdout);
  return g_failed && status == 0 ? 1 : status;
}
