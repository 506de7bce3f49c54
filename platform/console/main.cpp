// tvxcad [options] [DRAWING]: starts the platform, loads the start-up module, opens or creates the
// drawing, runs a script or an interactive command line, and saves on request. The transcript goes
// to standard output; the program's own diagnostics go to standard error.
#include <dlfcn.h>
#include <editline/readline.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <clocale>
#include <cstdio>
#include <cstring>
#include <fstream>
#include <iostream>
#include <sstream>
#include <string>
#include <vector>

#include "ed/app_exit.h"
#include "mfc/font_setup.h"
#include "ed/ed.h"
#include "mfc/dornel_fake.h"
#include "mfc/print.h"
#include "win/com.h"
#include "win/modules.h"
#include "win/process.h"
#include "win/reg_import.h"
#include "win/registry.h"
#include "win/outside.h"

namespace {

const char kUsage[] =
    "usage: tvxcad [options] [DRAWING]\n"
    "  DRAWING            drawing to open (.dxf or .dwg); without it a new drawing is created\n"
    "  --script FILE      run a script file (each line or space-separated word answers a prompt);\n"
    "                     \"-\" reads the script from standard input\n"
    "  --save FILE        save the drawing at the end (.dxf writes DXF, .dwg the native file)\n"
    "  --registry FILE    the registry database to use\n"
    "  --reg-import FILE  import a REGEDIT4 file into the registry before start-up (repeatable)\n"
    "  --load MODULE      load a module after start-up (repeatable)\n"
    "  --no-startup       do not load TvxStartUp.arx\n"
    "  --fiber-world      run host commands in the fiber model (acedFiberWorld() is true)\n"
    "  --program NAME=PATH  an outside program the modules start (file name without case, \".exe\"\n"
    "                     implied) is this executable (repeatable; overrides the built programs)\n"
    "  --automation PROGID=MODULE  an automation server the modules create by ProgID, from a\n"
    "                     module exporting TvxCreateAutomationServer (repeatable; \"Excel.Application\"\n"
    "                     is otherwise the workbook reader TvxWorkbook.so beside tvxcad)\n"
    "  --dornel FILE      the drawing-management product's stand-in, answering from FILE (lines\n"
    "                     \"LoadFile: r1 | r2\", \"SaveFile: ...\", \"OvwFile: ...\", \"fail: member|...\")\n"
    "  --spool DIR        the folder print jobs are written to, one PDF a job (default: the\n"
    "                     temporary folder's \"spool\")\n"
    "  --hide-export MODULE:NAME  the module's export NAME is missing for every lookup, as with\n"
    "                     an older build of the module (repeatable)\n"
    "  --hide-module MODULE  the module cannot be found or loaded, as when it is not installed\n"
    "                     (repeatable)\n"
    "  --help             show this help\n"
    "Without --script, commands are read from an interactive command line.\n"
    "Exit status: 0 when the script ran to its end and the save succeeded.\n";

struct Options {
  std::string script, save, registry, drawing, spool, dornel;
  std::vector<std::string> regImports;
  std::vector<std::string> modules;
  std::vector<std::string> programs;
  std::vector<std::string> servers;
  bool startup = true;
  bool fiberWorld = false;
  bool help = false;
};

bool g_interactive = false;
// Output not yet written: the line being written (a carriage return may still overwrite it) and,
// in interactive mode, everything since the last prompt (its last line becomes the prompt).
TvxTerminalText g_out;

// A script's transcript goes out in large blocks (a write per line costs more than the command);
// the interactive command line shows everything before it waits.
void Write(const std::wstring& text) {
  std::string bytes = tvx_to_utf8(text);
  std::fwrite(bytes.data(), 1, bytes.size(), stdout);
  if (g_interactive) std::fflush(stdout);
}

void Sink(const std::wstring& text) {
  g_out.Write(text);
  if (g_interactive) return;
  std::wstring lines = g_out.TakeLines();
  if (!lines.empty()) Write(lines);
}

void FlushPending(std::string* lastLine) {
  tvx_status_flush();
  std::wstring head = g_out.TakeLines();
  std::wstring tail = g_out.Shown();
  g_out.Clear();
  if (lastLine)
    *lastLine = tvx_to_utf8(tail);
  else
    head += tail;
  Write(head);
}

// The line editor is loaded at the first line typed: a script or an open and save maps neither it
// nor the terminal libraries it brings. Null when it cannot be loaded (the reason said).
struct LineEditor {
  decltype(&::readline) readline;
  decltype(&::add_history) add_history;
};
const LineEditor* LoadLineEditor() {
  static const LineEditor* loaded = []() -> const LineEditor* {
    const char* soname = "libedit.so.2";
    void* lib = dlopen(soname, RTLD_NOW | RTLD_LOCAL);
    static LineEditor calls;
    if (lib) {
      calls.readline = reinterpret_cast<decltype(&::readline)>(dlsym(lib, "readline"));
      calls.add_history = reinterpret_cast<decltype(&::add_history)>(dlsym(lib, "add_history"));
    }
    if (!lib || !calls.readline || !calls.add_history) {
      std::fflush(stdout);
      std::fprintf(stderr, "tvxcad: cannot load the line editor %s: %s\n", soname, lib ? "a call is missing" : dlerror());
      return nullptr;
    }
    return &calls;
  }();
  return loaded;
}

bool ReadLine(const std::wstring&, std::wstring* line) {
  std::string prompt;
  FlushPending(&prompt);
  const LineEditor* editor = LoadLineEditor();
  if (!editor) return false;
  char* input = editor->readline(prompt.c_str());
  if (!input) {
    std::fputs("\n", stdout);
    return false;
  }
  if (*input) editor->add_history(input);
  *line = tvx_from_utf8(input);
  std::free(input);
  return true;
}

int Fail(const std::string& message) {
  std::fflush(stdout);  // the transcript so far comes before the reason
  std::fprintf(stderr, "tvxcad: %s\n", message.c_str());
  return 1;
}

bool ParseArgs(int argc, char** argv, Options* o, std::string* error) {
  for (int i = 1; i < argc; ++i) {
    std::string a = argv[i];
    auto value = [&](std::string* out) {
      if (i + 1 >= argc || argv[i + 1][0] == '\0') {
        *error = "option " + a + " needs a value";
        return false;
      }
      *out = argv[++i];
      return true;
    };
    if (a == "--help" || a == "-h") {
      o->help = true;
    } else if (a == "--script") {
      if (!value(&o->script)) return false;
    } else if (a == "--save") {
      if (!value(&o->save)) return false;
    } else if (a == "--registry") {
      if (!value(&o->registry)) return false;
    } else if (a == "--reg-import") {
      std::string f;
      if (!value(&f)) return false;
      o->regImports.push_back(f);
    } else if (a == "--load") {
      std::string m;
      if (!value(&m)) return false;
      o->modules.push_back(m);
    } else if (a == "--program") {
      std::string m;
      if (!value(&m)) return false;
      o->programs.push_back(m);
    } else if (a == "--automation") {
      std::string m;
      if (!value(&m)) return false;
      o->servers.push_back(m);
    } else if (a == "--dornel") {
      if (!value(&o->dornel)) return false;
    } else if (a == "--spool") {
      if (!value(&o->spool)) return false;
    } else if (a == "--hide-export") {
      std::string m;
      if (!value(&m) || m.find(':') == std::string::npos) return false;
      tvx_hide_export(tvx_from_utf8(m.substr(0, m.find(':'))).c_str(), m.substr(m.find(':') + 1).c_str());
    } else if (a == "--hide-module") {
      std::string m;
      if (!value(&m) || m.empty()) return false;
      tvx_hide_module(tvx_from_utf8(m).c_str());
    } else if (a == "--no-startup") {
      o->startup = false;
    } else if (a == "--fiber-world") {
      o->fiberWorld = true;
    } else if (a.rfind("-", 0) == 0 && a != "-") {
      *error = "unknown option " + a;
      return false;
    } else if (o->drawing.empty()) {
      o->drawing = a;
    } else {
      *error = "more than one drawing given (" + o->drawing + ", " + a + ")";
      return false;
    }
  }
  return true;
}

std::string Lower(std::string s) {
  for (char& c : s) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  return s;
}

bool EndsWith(const std::string& s, const std::string& suffix) {
  return s.size() >= suffix.size() && Lower(s.substr(s.size() - suffix.size())) == suffix;
}

void MakeParentDirs(const std::string& path) {
  for (size_t p = path.find('/', 1); p != std::string::npos; p = path.find('/', p + 1))
    mkdir(path.substr(0, p).c_str(), 0777);
}

bool FileExists(const std::string& path) {
  struct stat st {};
  return stat(path.c_str(), &st) == 0 && S_ISREG(st.st_mode);
}

std::wstring Wide(const std::string& s) {
  return tvx_from_utf8(s);
}
std::string Narrow(const std::wstring& s) {
  return tvx_to_utf8(s);
}

}  // namespace

int main(int argc, char** argv) {
  Options o;
  std::string error;
  if (!ParseArgs(argc, argv, &o, &error)) {
    std::fprintf(stderr, "tvxcad: %s\n%s", error.c_str(), kUsage);
    return 2;
  }
  if (o.help) {
    std::fputs(kUsage, stdout);
    return 0;
  }
  // Check every input before anything runs, so that a typo loses nothing.
  bool scriptOnStdin = o.script == "-";
  if (!o.script.empty() && !scriptOnStdin && !FileExists(o.script))
    return Fail("script file not found: " + o.script);
  if (!o.drawing.empty() && !FileExists(o.drawing)) return Fail("drawing not found: " + o.drawing);
  if (!o.save.empty() && !EndsWith(o.save, ".dxf") && !EndsWith(o.save, ".dwg"))
    return Fail("--save needs a .dxf or .dwg file name: " + o.save);
  for (const std::string& program : o.programs) {
    std::string why;
    if (!tvx_map_program_option(program, &why)) return Fail(why);
  }
  tvx_map_built_programs();
  for (const std::string& server : o.servers) {
    std::string why;
    if (!tvx_com_server_option(server, &why)) return Fail(why);
  }
  tvx_com_register_built_servers();
  if (!o.dornel.empty()) {
    std::string why;
    if (!tvx_dornel_option(o.dornel, &why)) return Fail(why);
  }
  if (!o.spool.empty()) {
    struct stat st {};
    if (stat(o.spool.c_str(), &st) == 0 && !S_ISDIR(st.st_mode)) return Fail("--spool needs a folder: " + o.spool);
    tvx_print_set_spool_dir(o.spool);
  }
  std::wstring scriptText;
  if (!o.script.empty()) {
    std::stringstream buf;
    if (scriptOnStdin) {
      buf << std::cin.rdbuf();
      if (std::cin.bad()) return Fail("cannot read the script from standard input");
    } else {
      std::ifstream in(o.script, std::ios::binary);
      buf << in.rdbuf();
      if (!in && !in.eof()) return Fail("cannot read script: " + o.script);
    }
    std::string bytes = buf.str();
    if (bytes.rfind("\xEF\xBB\xBF", 0) == 0) bytes.erase(0, 3);
    scriptText = tvx_from_utf8(bytes);
  }
  if (!o.registry.empty()) {
    MakeParentDirs(o.registry);
    if (tvx_registry_open(o.registry.c_str()) != ERROR_SUCCESS)
      return Fail("cannot open the registry database " + o.registry);
  } else if (tvx_registry_open(nullptr) != ERROR_SUCCESS) {
    // A damaged default registry is not used: said once here, then every registry call fails.
    std::fflush(stdout);
    std::fprintf(stderr, "tvxcad: cannot open the registry database %s; settings are not read or saved\n",
                 tvx_registry_path().c_str());
  }

  for (const std::string& file : o.regImports) {
    std::string why;
    if (!tvx_registry_import_file(file, &why)) return Fail("cannot import the registry file " + why);
  }

  g_interactive = o.script.empty();
  if (g_interactive) {
    (setlocale)(LC_CTYPE, "");  // the C library's own, for the line editor
    tvx_transcript_set_echo_to_sink(false);
  }
  tvx_transcript_set_sink(&Sink);
  // Modules read the model once, when they load: it is chosen before anything starts.
  tvx_set_fiber_world(o.fiberWorld);
  tvx_app_start();

  std::wstring docError;
  AcApDocument* doc = o.drawing.empty() ? tvx_doc_new(&docError) : tvx_doc_open(Wide(o.drawing), &docError);
  if (!doc) {
    // The reader's reason goes to both: the transcript is what the user reads.
    tvx_transcript_append(L"\n" + docError + L"\n");
    FlushPending(nullptr);
    return Fail(Narrow(docError));
  }

  // The modules' windows draw texts soon: the fonts are found while the modules load.
  const bool fontsSetUp = o.startup || !o.modules.empty();
  if (fontsSetUp) tvxStartFontSetUp();
  if (o.startup) {
    std::fflush(stdout);  // a warning below follows what the drawing's opening wrote
    if (tvx_find_module_file(L"TvxStartUp.arx").empty()) {
      std::fprintf(stderr, "tvxcad: TvxStartUp.arx not found in %s; running with the modules loaded\n",
                   tvx_install_dir().c_str());
    } else if (acedArxLoad(L"TvxStartUp.arx") != RTNORM) {
      std::fprintf(stderr, "tvxcad: TvxStartUp.arx did not load: %s; running with the modules loaded\n",
                   Narrow(tvx_app_last_error()).c_str());
    }
  }
  int status = 0;
  for (const std::string& m : o.modules) {
    if (acedArxLoad(Wide(m).c_str()) != RTNORM) {
      status = Fail("cannot load module " + m + ": " + Narrow(tvx_app_last_error()));
      break;
    }
  }

  if (status == 0) {
    if (g_interactive) {
      tvx_events_set_refill(&ReadLine);
      tvx_command_loop(false);
      FlushPending(nullptr);
    } else {
      tvx_events_push(scriptText, scriptOnStdin ? L"stdin" : Wide(o.script));
      std::wstring().swap(scriptText);  // the event queue holds the lines now
      if (tvx_command_loop(true) != RTNORM)
        status = Fail("script stopped: " + Narrow(tvx_command_loop_error()));
      Sink(L"\n");
      FlushPending(nullptr);
    }
  }
  // A failed script never overwrites a drawing file.
  if (status == 0 && !o.save.empty()) {
    MakeParentDirs(o.save);
    std::wstring saveError;
    AcApDocument* cur = acDocManager->curDocument();
    if (!cur) {
      status = Fail("no drawing is open to save");
    } else if (!tvx_doc_save(cur, Wide(o.save), &saveError)) {
      status = Fail(Narrow(saveError));
    }
  }
  if (fontsSetUp) tvxFinishFontSetUp();
  tvx_app_quit_before_exit();
  // The last connection to close folds the registry's log into its file and removes it; a log
  // left behind is read whole by the next start.
  tvx_registry_close();
  FlushPending(nullptr);
  tvx_transcript_set_sink(nullptr);
  return status;
}
