#include "ed/cmdproc.h"
#include "ed/pickfirst.h"

#include <sys/mman.h>
#include <ucontext.h>
#include <unistd.h>
#include <cwctype>

#include <cstdarg>
#include <exception>
#include <map>
#include <vector>

#include "db/dbdatabase.h"
#include "db/units.h"
#include "ed/app.h"
#include "ed/commands.h"
#include "ed/docs.h"
#include "ed/editor.h"
#include "ed/events.h"
#include "ed/input.h"
#include "ed/internal.h"
#include "ed/lastprompt.h"
#include "ed/lisp.h"
#include "ed/sysvars.h"
#include "ed/transcript.h"

namespace {
struct Pending;
struct Running {
  std::wstring name;
  int bits;
  bool cancelled;
  bool host = false;  // a host command (its point input sets LASTPOINT)
  // A host command of acedCommandS waiting outside the call for its next tokens (see Pending).
  bool waiting = false;
  Pending* pending = nullptr;
};
std::vector<Running> g_stack;
// Moves on whenever a command joins or leaves g_stack: CMDNAMES is made again only then.
uint64_t g_stackChanges = 1;

// The innermost command that is running, not waiting for tokens: while a host command waits,
// the command function that started it goes on.
Running* Innermost() {
  for (size_t i = g_stack.size(); i-- > 0;)
    if (!g_stack[i].waiting) return &g_stack[i];
  return nullptr;
}
std::wstring g_loopError;

struct HostCommand {
  TvxHostCommand fn;
  bool transparent;
};
std::map<std::wstring, HostCommand>& HostCommands() {
  static std::map<std::wstring, HostCommand> commands;
  return commands;
}

int g_scriptBits = 0;  // 4 while a script runs, 32 while a LISP expression runs

// Angle variables are kept in radians but shown and typed in the drawing's angle units.
bool IsAngleVar(const std::wstring& name) {
  static const wchar_t* const kAngles[] = {L"ANGBASE", L"CHAMFERD", L"HPANG", L"LASTANGLE", L"SNAPANG"};
  for (const wchar_t* a : kAngles)
    if (name == a) return true;
  return false;
}

int AngleUnits() {
  resbuf rb{};
  return acedGetVar(L"AUNITS", &rb) == RTNORM ? rb.resval.rint : 0;
}

std::wstring FormatVar(const std::wstring& name) {
  resbuf rb{};
  if (acedGetVar(name.c_str(), &rb) != RTNORM) return L"";
  if (rb.restype == RTREAL && IsAngleVar(name)) {
    resbuf prec{};
    wchar_t buf[64] = L"";
    acdbAngToS(rb.resval.rreal, AngleUnits(), acedGetVar(L"AUPREC", &prec) == RTNORM ? prec.resval.rint : 0,
               buf);
    return buf;
  }
  std::wstring s;
  switch (rb.restype) {
    case RTSHORT:
      s = std::to_wstring(rb.resval.rint);
      break;
    case RTLONG:
      s = std::to_wstring(rb.resval.rlong);
      break;
    case RTREAL: {
      wchar_t buf[64];
      std::swprintf(buf, 64, L"%.4f", rb.resval.rreal);
      s = buf;
      break;
    }
    case RTSTR:
      s = L"\"" + std::wstring(rb.resval.rstring ? rb.resval.rstring : L"") + L"\"";
      acutDelString(rb.resval.rstring);
      break;
    default: {
      wchar_t buf[128];
      if (rb.restype == RTPOINT) {
        std::swprintf(buf, 128, L"%.4f,%.4f", rb.resval.rpoint[0], rb.resval.rpoint[1]);
      } else {
        std::swprintf(buf, 128, L"%.4f,%.4f,%.4f", rb.resval.rpoint[0], rb.resval.rpoint[1],
                      rb.resval.rpoint[2]);
      }
      s = buf;
    }
  }
  return s;
}

}  // namespace

namespace {

// DRAGMODE typed as a command is the host's command of that name: ON (1), OFF (0) or Auto (2), each
// abbreviated down to what tells it apart ("ON", "OF", "A"); the values 0, 1 and 2 themselves are
// taken as well, as scripts written for the variable give them.
int RunDragModeCommand() {
  const wchar_t* const prompt = L"\nオプションを入力 [オン(ON)/オフ(OFF)/自動(A)] <自動>: ";
  bool quiet = tvx_input_quiet();
  for (;;) {
    if (!quiet) tvx_transcript_append(prompt);
    if (tvx_command_wait_for_answer() == RTCAN) return RTCAN;
    TvxEvent ev = tvx_events_next(TvxAnswerMode::kWord, prompt);
    if (ev.kind == TvxEventKind::kEnd || ev.kind == TvxEventKind::kCancel) return RTCAN;
    if (ev.kind == TvxEventKind::kDirective) {
      if (tvx_events_dispatch(ev.directive) == RTCAN) return RTCAN;
      continue;
    }
    if (!quiet) tvx_transcript_echo(ev.text);
    std::wstring w;
    for (wchar_t c : ev.text) w += static_cast<wchar_t>(std::towupper(c));
    int value = -1;
    if (w.empty() || (w.size() <= 4 && std::wstring(L"AUTO").compare(0, w.size(), w) == 0))
      value = 2;
    else if (w == L"ON")
      value = 1;
    else if (w.size() >= 2 && w.size() <= 3 && std::wstring(L"OFF").compare(0, w.size(), w) == 0)
      value = 0;
    else if (w.size() == 1 && w[0] >= L'0' && w[0] <= L'2')
      value = w[0] - L'0';
    if (value < 0) {
      tvx_transcript_append(L"\nキーワードが無効です。");
      continue;
    }
    resbuf* rb = acutBuildList(RTSHORT, value, 0);
    int rc = acedSetVar(L"DRAGMODE", rb);
    acutRelRb(rb);
    return rc;
  }
}

}  // namespace

// A variable name typed as a command (or given to SETVAR): its value is asked for and set.
int tvx_run_sysvar_prompt(const std::wstring& name) {
  TvxSysVarInfo info;
  tvx_sysvar_info(name, &info);
  std::wstring prompt = L"\n" + info.name + L" の新しい値を入力 <" + FormatVar(info.name) + L">: ";
  if (info.readOnly) {
    tvx_transcript_append(L"\n" + info.name + L" = " + FormatVar(info.name) + L" (読み込み専用)");
    return RTNORM;
  }
  bool quiet = tvx_input_quiet();
  for (;;) {
    if (!quiet) tvx_transcript_append(prompt);
    if (tvx_command_wait_for_answer() == RTCAN) return RTCAN;
    TvxEvent ev = tvx_events_next(info.type == RTSTR ? TvxAnswerMode::kLine : TvxAnswerMode::kWord, prompt);
    if (ev.kind == TvxEventKind::kEnd || ev.kind == TvxEventKind::kCancel) return RTCAN;
    if (ev.kind == TvxEventKind::kDirective) {
      int rc = tvx_events_dispatch(ev.directive);
      if (rc == RTCAN) return RTCAN;
      continue;
    }
    if (!quiet) tvx_transcript_echo(ev.text);
    if (ev.text.empty()) return RTNORM;
    resbuf* value = nullptr;
    if (info.type == RTSTR) {
      value = acutBuildList(RTSTR, ev.text.c_str(), 0);
    } else if (info.type == RTREAL && IsAngleVar(info.name)) {
      double a = 0;
      if (acdbAngToF(ev.text.c_str(), AngleUnits(), &a) == RTNORM) value = acutBuildList(RTREAL, a, 0);
    } else if (info.type == RTREAL) {
      wchar_t* end = nullptr;
      double r = std::wcstod(ev.text.c_str(), &end);
      if (*end == 0) value = acutBuildList(RTREAL, r, 0);
    } else if (info.type == RTSHORT || info.type == RTLONG) {
      wchar_t* end = nullptr;
      long n = std::wcstol(ev.text.c_str(), &end, 10);
      if (*end == 0 && n >= -2147483647L - 1 && n <= 2147483647L) value = acutBuildList(RTLONG, static_cast<int>(n), 0);
    } else {
      ads_point p = {0, 0, 0};
      if (std::swscanf(ev.text.c_str(), L"%lf,%lf,%lf", &p[0], &p[1], &p[2]) >= 2)
        value = acutBuildList(info.type, p, 0);
    }
    int rc = value ? acedSetVar(info.name.c_str(), value) : RTERROR;
    acutRelRb(value);
    if (rc == RTNORM) return RTNORM;
    tvx_transcript_append(L"\n値が無効です。");
  }
}

void tvx_run_deferred_commands();

namespace {
void FinishWaitingCommands(size_t level);
}  // namespace

bool tvx_in_host_command() {
  Running* r = Innermost();
  return r && r->host;
}

const std::wstring& tvx_command_names() {
  static std::wstring names;
  static uint64_t madeAt = 0;
  if (madeAt != g_stackChanges) {
    names.clear();
    for (const Running& r : g_stack) {
      if (!names.empty()) names += L'\'';
      names += r.name;
    }
    madeAt = g_stackChanges;
  }
  return names;
}

uint64_t tvx_command_names_changes() {
  return g_stackChanges;
}

std::wstring tvx_cmdnames() {
  return tvx_command_names();
}

bool tvx_run_outside_command(const std::function<void()>& fn) {
  if (!g_stack.empty()) return false;
  int saved = g_scriptBits;
  g_scriptBits = 0;
  fn();
  g_scriptBits = saved;
  return true;
}

// Computed at each read, so that a drawing opened or created while a script or command runs (its
// load messages included) sees the same bits.
int tvx_cmdactive() {
  int bits = g_scriptBits;
  for (const Running& r : g_stack) bits |= r.bits;
  return bits;
}

std::wstring tvx_command_loop_error() {
  return g_loopError;
}

void tvx_register_host_command(const std::wstring& name, TvxHostCommand fn, bool transparent) {
  HostCommands()[tvx_upper(name)] = {fn, transparent};
}

void tvx_command_note_cancel() {
  if (Running* r = Innermost()) r->cancelled = true;
}

namespace {
bool g_modalInputGone = false;  // for the outermost running command
}

bool tvx_command_modal_unanswered() {
  if (g_stack.empty()) return false;
  if (!g_modalInputGone) {
    g_modalInputGone = true;
    return false;
  }
  tvx_transcript_append(L"\n*キャンセル*");
  return true;
}

bool tvx_command_input_gone() {
  return g_modalInputGone;
}

int tvx_run_as_command(const std::wstring& globalName, const std::function<int()>& fn, int activeBits) {
  if (g_stack.empty()) g_modalInputGone = false;
  g_stack.push_back({tvx_upper(globalName), activeBits, false});
  ++g_stackChanges;
  std::wstring name = g_stack.back().name;
  tvx_fire_command_will_start(name);
  // Each command is one undo group (U takes it back whole); UNDO, U and REDO manage groups themselves.
  AcApDocument* doc = acDocManager->curDocument();
  AcDbDatabase* db = doc ? doc->database() : nullptr;
  bool group = db && name != L"UNDO" && name != L"U" && name != L"REDO";
  if (group) db->tvxBeginUndoGroup(name);
  int rc = fn();
  if (group && acDocManager->document(db)) db->tvxEndUndoGroup();
  // A module command whose input was cancelled still returns normally: commandEnded. Host
  // commands end with RTCAN when cancelled.
  bool cancelled = rc == RTCAN;
  if (cancelled) {
    tvx_fire_command_cancelled(name);
  } else if (rc == RTERROR) {
    tvx_fire_command_failed(name);
  } else {
    tvx_fire_command_ended(name);
  }
  g_stack.pop_back();
  ++g_stackChanges;
  return cancelled ? RTCAN : rc;
}

int tvx_run_command(const std::wstring& typedRaw) {
  std::wstring typed = typedRaw;
  bool transparent = !typed.empty() && typed[0] == L'\'';
  if (transparent) typed = typed.substr(1);
  int extraBits = transparent ? 2 : 0;
  // A transparent command inside another command's input must allow it.
  bool nested = transparent && !g_stack.empty();
  auto refuse = [&] {
    tvx_transcript_append(L"\n** このコマンドは透過的に使用できません **");
    return RTERROR;
  };
  if (AcEdCommand* cmd = tvx_find_command(typed)) {
    if (nested && !(cmd->commandFlags() & ACRX_CMD_TRANSPARENT)) return refuse();
    AcRxFunctionPtr fn = cmd->functionAddr();
    void* module = cmd->module();
    int rc = tvx_run_as_command(
        cmd->globalName(),
        [&] {
          size_t level = g_stack.size();
          try {
            TvxModuleScope scope(module);
            fn();
          } catch (const TvxCommandCancelled&) {
            tvx_command_note_cancel();
            return RTCAN;
          }
          // A host command the function left waiting goes on with answers from the stream.
          FinishWaitingCommands(level);
          return RTNORM;
        },
        1 | 64 | extraBits);
    tvx_run_deferred_commands();  // acedCommandC tokens run after the command function returns
    return rc;
  }
  std::wstring bare = tvx_strip_command_prefix(typed);
  if (!bare.empty() && bare[0] == L'-') bare = tvx_strip_command_prefix(bare.substr(1));
  if (!bare.empty() && tvx_lisp_defined(L"C:" + bare)) {
    if (nested) return refuse();
    resbuf* result = nullptr;
    int rc = tvx_lisp_eval(L"(C:" + bare + L")", &result);
    acutRelRb(result);
    return rc;
  }
  std::wstring upperTyped = tvx_upper(tvx_strip_command_prefix(typed));
  auto host = HostCommands().find(upperTyped);
  if (host == HostCommands().end()) host = HostCommands().find(tvx_upper(bare));
  if (host != HostCommands().end()) {
    if (nested && !host->second.transparent) return refuse();
    TvxHostCommand fn = host->second.fn;
    return tvx_run_as_command(
        host->first,
        [fn] {
          g_stack.back().host = true;
          return fn();
        },
        1 | extraBits);
  }
  if (!bare.empty() && tvx_sysvar_info(bare, nullptr)) {
    if (tvx_upper(bare) == L"DRAGMODE")
      return tvx_run_as_command(L"DRAGMODE", RunDragModeCommand, 1 | extraBits);
    return tvx_run_as_command(
        tvx_upper(bare), [&] { return tvx_run_sysvar_prompt(bare); }, 1 | extraBits);
  }
  tvx_transcript_append(L"\n不明なコマンド \"" + tvx_echo_cut(tvx_upper(typedRaw)) +
                        L"\"。F1 キーを押してヘルプを参照してください。");
  return RTERROR;
}

namespace {
// A left click in the drawing at the idle prompt picks the object under the cursor (a click at a
// screen point over a window of the UI is that window's).
void PickAtIdlePrompt(const TvxDirective& d) {
  bool click = d.verb == L"click" || d.verb == L"up";
  if (!click || d.args.empty() || tvx_upper(d.args[0]) != L"LEFT") return;
  if (d.args.size() > 1 && tvx_upper(d.args[1]) == L"SCREEN") return;
  TvxPointerState p = tvx_pointer_state();
  tvx_pick_first_add_at(p.x, p.y);
}
}  // namespace

// The UI framework's queue (platform/mfc); weak so that the editor runs without it.
TVX_PLATFORM_API int tvx_pump_messages() __attribute__((weak));

int tvx_command_loop(bool stopOnError) {
  g_loopError.clear();
  // A script (stopOnError) sets CMDACTIVE bit 4 while it runs.
  struct ScriptBit {
    bool on;
    explicit ScriptBit(bool b) : on(b) {
      if (on) g_scriptBits |= 4;
    }
    ~ScriptBit() {
      if (on) g_scriptBits &= ~4;
    }
  } scriptBit(stopOnError);
  for (;;) {
    // The host is idle at the command prompt: what a command posted reaches its window now.
    if (tvx_pump_messages) tvx_pump_messages();
    tvx_docs_type_waiting_text();
    tvx_transcript_append(L"\n" TVX_COMMAND_PROMPT);
    TvxEvent ev;
    do {
      ev = tvx_events_next(TvxAnswerMode::kCommand, TVX_COMMAND_PROMPT);
      if (ev.kind == TvxEventKind::kDirective) {
        bool swallowed = false;
        int rc = tvx_events_dispatch(ev.directive, &swallowed);
        if (rc == RTNORM && !swallowed) PickAtIdlePrompt(ev.directive);
        if (rc == RTERROR && stopOnError) {
          tvx_events_take_error();
          g_loopError = tvx_events_source() + L":" + std::to_wstring(ev.directive.line) +
                        L": 指示を実行できません: " + ev.directive.raw;
          return RTERROR;
        }
      }
    } while (ev.kind == TvxEventKind::kDirective);
    if (ev.kind == TvxEventKind::kEnd) {
      // An unterminated expression at the end of the input is an error, not a normal end.
      g_loopError = tvx_events_take_error();
      return g_loopError.empty() ? RTNORM : RTERROR;
    }
    // Ctrl+C at the idle prompt lets go of the picked objects.
    if (ev.kind == TvxEventKind::kCancel) tvx_pick_first_clear();
    tvx_transcript_echo(ev.text);
    if (ev.text.empty()) continue;  // Enter at the command prompt does nothing here
    if (ev.text.rfind(L"'(", 0) == 0) ev.text.erase(0, 1);
    int rc;
    if (ev.text[0] == L'(' || ev.text[0] == L'!') {
      resbuf* result = nullptr;
      g_scriptBits |= 32;
      rc = tvx_lisp_eval(ev.text, &result);
      g_scriptBits &= ~32;
      if (rc == RTNORM && !(result && result->restype == RTVOID && !result->rbnext))
        tvx_transcript_append(L"\n" + tvx_lisp_format(result));
      acutRelRb(result);
    } else {
      rc = tvx_run_command(ev.text);
      // The picked objects do not outlive a command.
      tvx_pick_first_clear();
    }
    if (tvx_input_ended_while_waiting() && stopOnError) {
      tvx_input_reset_ended();
      g_loopError = tvx_events_take_error();
      if (g_loopError.empty())
        g_loopError = tvx_events_source() + L": 入力が終わったとき " + tvx_echo_cut(ev.text) + L" は入力を待っていました";
      return RTERROR;
    }
    // Text typed into the host (by a module, a macro, sendStringToExecute) that fails has had its
    // message; only the script's own lines stop it.
    if (rc == RTERROR && stopOnError && !ev.typed) {
      g_loopError = tvx_events_source() + L":" + std::to_wstring(tvx_events_line()) + L": " +
                    (ev.text[0] == L'(' || ev.text[0] == L'!' ? L"LISP の評価に失敗しました: "
                                                              : L"不明なコマンドまたは失敗: ") +
                    tvx_echo_cut(ev.text);
      return RTERROR;
    }
  }
}

// ---- acedCommandS ----

namespace {
bool g_fiberWorld = false;
std::vector<std::wstring> g_commandLog;
int g_quiet = 0;
int g_nextOwner = 0;

std::wstring Num(double v) {
  wchar_t buf[64];
  std::swprintf(buf, 64, L"%.16g", v);
  return buf;
}

// Turns a token list into answers; false for a token the host would refuse.
bool ToTokens(const resbuf* rb, int owner, std::vector<TvxToken>* out, std::wstring* logText) {
  for (; rb && rb->restype != RTNONE; rb = rb->rbnext) {
    TvxToken t;
    t.owner = owner;
    std::wstring shown;
    switch (rb->restype) {
      case RTSTR: {
        std::wstring s = rb->resval.rstring ? rb->resval.rstring : L"";
        if (s == L"\\") {
          t.kind = TvxToken::kPause;
        } else {
          t.text = s;
        }
        shown = s.empty() ? L"\"\"" : s;
        break;
      }
      case RTREAL:
      case RTANG:
      case RTORINT:
        t.text = Num(rb->resval.rreal);
        shown = t.text;
        break;
      case RTSHORT:
        t.text = std::to_wstring(rb->resval.rint);
        shown = t.text;
        break;
      case RTLONG:
        t.text = std::to_wstring(rb->resval.rlong);
        shown = t.text;
        break;
      case RTPOINT:
        t.text = Num(rb->resval.rpoint[0]) + L"," + Num(rb->resval.rpoint[1]);
        shown = t.text;
        break;
      case RT3DPOINT:
        t.text =
            Num(rb->resval.rpoint[0]) + L"," + Num(rb->resval.rpoint[1]) + L"," + Num(rb->resval.rpoint[2]);
        shown = t.text;
        break;
      case RTENAME:
      case RTPICKS:
        t.kind = rb->restype == RTENAME ? TvxToken::kEntity : TvxToken::kSelection;
        t.name[0] = rb->resval.rlname[0];
        t.name[1] = rb->resval.rlname[1];
        shown = rb->restype == RTENAME ? L"<entity>" : L"<selection>";
        break;
      case RTLB: {
        // (entity point): an entity picked at a point.
        const resbuf* e = rb->rbnext;
        const resbuf* p = e ? e->rbnext : nullptr;
        const resbuf* le = p ? p->rbnext : nullptr;
        if (!e || e->restype != RTENAME || !p || (p->restype != RTPOINT && p->restype != RT3DPOINT) || !le ||
            le->restype != RTLE)
          return false;
        t.kind = TvxToken::kEntity;
        t.name[0] = e->resval.rlname[0];
        t.name[1] = e->resval.rlname[1];
        t.hasPoint = true;
        for (int k = 0; k < 3; ++k) t.point[k] = p->resval.rpoint[k];
        if (p->restype == RTPOINT) t.point[2] = 0;
        shown = L"(<entity> point)";
        rb = le;
        break;
      }
      default:
        return false;
    }
    out->push_back(t);
    *logText += (logText->empty() ? L"" : L" ") + shown;
  }
  return true;
}
}  // namespace

bool acedFiberWorld() {
  return g_fiberWorld;
}
void tvx_set_fiber_world(bool on) {
  g_fiberWorld = on;
}
const std::vector<std::wstring>& tvx_command_log() {
  return g_commandLog;
}
void tvx_command_log_clear() {
  g_commandLog.clear();
}
bool tvx_input_quiet() {
  return g_quiet > 0;
}

int acedCommandS(int rtype, ...) {
  va_list ap;
  va_start(ap, rtype);
  resbuf* list = tvx_build_list_v(rtype, ap);
  va_end(ap);
  if (!list && rtype != RTNONE && rtype != 0) return RTERROR;
  int rc = acedCmdS(list);
  acutRelRb(list);
  return rc;
}

namespace {
// acedCommandC: tokens waiting for the command function to return, and the owner of the token run
// in progress (a callback's acedCommandC continues it).
std::vector<TvxToken> g_deferred;
int g_callbackOwner = 0;

struct Pending;
int RunTokens(std::vector<TvxToken> tokens, int owner, Pending* resume = nullptr);
Pending* WaitingCommand();
void CancelWaiting(Pending* p);
}  // namespace

int acedCommandC(AcEdCommandCallbackFn callback, void* data, const resbuf* rb) {
  int owner = g_callbackOwner ? g_callbackOwner : ++g_nextOwner;
  std::vector<TvxToken> tokens;
  std::wstring logText;
  bool ok = ToTokens(rb, owner, &tokens, &logText);
  g_commandLog.push_back(logText);
  if (!ok) return RTERROR;
  for (TvxToken& t : tokens) {
    if (t.kind == TvxToken::kPause) {
      t.callback = callback;
      t.data = data;
    }
  }
  if (g_callbackOwner) {
    tvx_events_push_tokens(tokens);  // continues the host command that is running
  } else {
    g_deferred.insert(g_deferred.end(), tokens.begin(), tokens.end());
  }
  return RTNORM;
}

void tvx_run_deferred_commands() {
  if (g_deferred.empty()) return;
  std::vector<TvxToken> tokens = std::move(g_deferred);
  g_deferred.clear();
  RunTokens(tokens, tokens.front().owner);
}

int acedCmdS(const resbuf* rb, bool, void*) {
  int owner = ++g_nextOwner;
  std::vector<TvxToken> tokens;
  std::wstring logText;
  bool ok = ToTokens(rb, owner, &tokens, &logText);
  g_commandLog.push_back(logText);
  if (!ok) return RTERROR;
  Pending* waiting = WaitingCommand();
  if (waiting && tokens.empty()) {
    // An empty list cancels the waiting host command (commandCancelled fires).
    CancelWaiting(waiting);
    return RTNORM;
  }
  if (tokens.empty()) return RTNORM;  // nothing pending
  return RunTokens(tokens, owner, waiting);
}

namespace {
// ---- host commands waiting between acedCommandS calls ----
//
// A command function may send a host command in pieces, one acedCommandS call per token
// ("-TOOLBAR", then the toolbar name, then ""): on the host the command waits at its prompt
// between the calls. Here a host command started by acedCommandS from a running command function
// runs on a stack of its own (a coroutine: ucontext, same thread). When it asks for input while
// the event stream holds nothing (its tokens used up), it switches back to the caller, whose
// acedCommandS returns RTNORM with the command still in CMDNAMES/CMDACTIVE; the next acedCommandS
// of that function switches to it again with its tokens (an empty list cancels it). When the
// function returns with a command still waiting, the command goes on with answers from the stream,
// as at the command line. Exactly one side runs at any time, and all on one thread, so
// thread-bound state (the UI lock, thread_local values) is what it would be inside the call.
// Replaying the command with the tokens gathered so far would be simpler but is unsound: several
// host commands keep what they did before a cancel (LINE, PLINE, COPY...) and reactors would see
// each replay start. Tokens left over, or answers waiting in the stream, are taken inside the
// call as before.
struct Pending {
  ucontext_t self{};
  ucontext_t* resumer = nullptr;  // where the command switches back to
  char* block = nullptr;          // its stack, a guard page first
  std::wstring typed;
  size_t depth = 0;     // its index in g_stack
  bool mayWait = true;  // false once the command function that started it has returned
  bool cancel = false;  // the waiting input is to end with RTCAN
  bool hold = false;    // the next input waits for the caller whatever the stream holds
  bool done = false;
  int rc = RTNORM;
  std::exception_ptr error;
};
Pending* g_current = nullptr;  // the innermost such command while it runs

// Reserved, committed as it is touched (host commands recurse in boundary searches).
constexpr size_t kStackSize = size_t{16} << 20;
std::vector<char*> g_spareStacks;

size_t PageSize() {
  static const size_t page = static_cast<size_t>(sysconf(_SC_PAGESIZE));
  return page;
}

char* NewStack() {
  if (!g_spareStacks.empty()) {
    char* b = g_spareStacks.back();
    g_spareStacks.pop_back();
    return b;
  }
  void* b = mmap(nullptr, kStackSize + PageSize(), PROT_READ | PROT_WRITE,
                 MAP_PRIVATE | MAP_ANONYMOUS | MAP_NORESERVE | MAP_STACK, -1, 0);
  if (b == MAP_FAILED) return nullptr;
  mprotect(b, PageSize(), PROT_NONE);  // an overflow faults instead of overwriting
  return static_cast<char*>(b);
}

void FreeStack(char* b) {
  if (g_spareStacks.size() < 4) {
    g_spareStacks.push_back(b);
  } else {
    munmap(b, kStackSize + PageSize());
  }
}

void CommandEntry() {
  Pending* p = g_current;
  try {
    p->rc = tvx_run_command(p->typed);
  } catch (...) {
    p->error = std::current_exception();  // rethrown on the caller's stack
  }
  p->done = true;
  setcontext(p->resumer);
}

// Runs p until it ends (its result; p is freed) or waits for tokens again (RTNORM, *waiting).
int Resume(Pending* p, bool* waiting) {
  ucontext_t here;
  Pending* outer = g_current;
  p->resumer = &here;
  g_current = p;
  swapcontext(&here, &p->self);
  g_current = outer;
  *waiting = !p->done;
  if (!p->done) return RTNORM;
  // The command line is back at the command prompt, which the fiber variants read to see that
  // the host command has ended.
  if (g_fiberWorld) tvx_lastprompt_show(TVX_COMMAND_PROMPT);
  int rc = p->rc;
  std::exception_ptr error = p->error;
  FreeStack(p->block);
  delete p;
  if (error) std::rethrow_exception(error);
  return rc;
}

// Starts a host command that may wait between calls.
int StartWaitable(const std::wstring& typed, bool* waiting) {
  *waiting = false;
  char* block = NewStack();
  if (!block) return tvx_run_command(typed);
  auto* p = new Pending;
  p->block = block;
  p->typed = typed;
  p->depth = g_stack.size();
  getcontext(&p->self);
  p->self.uc_stack.ss_sp = block + PageSize();
  p->self.uc_stack.ss_size = kStackSize;
  p->self.uc_link = nullptr;
  makecontext(&p->self, CommandEntry, 0);
  return Resume(p, waiting);
}

// The host command waiting for the running command function's next call, if any.
Pending* WaitingCommand() {
  return !g_stack.empty() && g_stack.back().waiting ? g_stack.back().pending : nullptr;
}

// A host command (or a variable name) as tvx_run_command resolves it; not a module's command.
bool NamesHostCommand(const std::wstring& typedRaw) {
  std::wstring typed = !typedRaw.empty() && typedRaw[0] == L'\'' ? typedRaw.substr(1) : typedRaw;
  if (typed.empty() || typed[0] == L'(' || tvx_find_command(typed)) return false;
  std::wstring bare = tvx_strip_command_prefix(typed);
  if (!bare.empty() && bare[0] == L'-') bare = tvx_strip_command_prefix(bare.substr(1));
  if (!bare.empty() && tvx_lisp_defined(L"C:" + bare)) return false;
  return HostCommands().count(tvx_upper(tvx_strip_command_prefix(typed))) ||
         HostCommands().count(tvx_upper(bare)) || (!bare.empty() && tvx_sysvar_info(bare, nullptr));
}

// acedCommandS called by a running command function (the innermost command is a module's).
bool FromCommandFunction() {
  return !g_stack.empty() && !g_stack.back().waiting && (g_stack.back().bits & 64);
}

void CancelWaiting(Pending* p) {
  p->cancel = true;
  bool waiting = false;
  Resume(p, &waiting);
}

void FinishWaitingCommands(size_t level) {
  while (g_stack.size() > level) {
    Pending* p = WaitingCommand();
    if (!p) break;
    p->mayWait = false;
    bool quiet = tvx_sysvar_int(L"CMDECHO", 1) == 0;
    if (quiet) ++g_quiet;
    bool waiting = false;
    Resume(p, &waiting);
    if (quiet) --g_quiet;
  }
}

// Runs tokens at the command prompt, or (resume) first as answers of a waiting host command.
int RunTokens(std::vector<TvxToken> tokens, int owner, Pending* resume) {
  tvx_events_push_tokens(tokens);
  bool quiet = tvx_sysvar_int(L"CMDECHO", 1) == 0;
  if (quiet) ++g_quiet;
  int savedOwner = g_callbackOwner;
  g_callbackOwner = owner;
  bool waiting = false;
  int rc = resume ? Resume(resume, &waiting) : RTNORM;
  // A pause's callback left when the command ended may continue with more tokens.
  while (rc == RTNORM && !waiting &&
         (tvx_events_next_token_owner() == owner ||
          (tvx_events_next_token_owner() == 0 && tvx_events_run_pending_callback() &&
           tvx_events_next_token_owner() == owner))) {
    TvxEvent ev = tvx_events_next(TvxAnswerMode::kCommand);
    if (ev.text.empty()) continue;  // an Enter after the command ended
    if (ev.tokenType != 0) {
      rc = RTERROR;
      break;
    }
    if (ev.text[0] == L'(') {
      resbuf* result = nullptr;
      rc = tvx_lisp_eval(ev.text, &result);
      acutRelRb(result);
    } else if (FromCommandFunction() && NamesHostCommand(ev.text)) {
      rc = StartWaitable(ev.text, &waiting);
    } else {
      rc = tvx_run_command(ev.text);
    }
  }
  tvx_events_drop_tokens(owner);
  g_callbackOwner = savedOwner;
  if (quiet) --g_quiet;
  return rc;
}
}  // namespace

void tvx_command_hold_next_input() {
  if (g_current) g_current->hold = true;
}

int tvx_command_wait_for_answer() {
  Pending* p = g_current;
  const bool noTokens = tvx_events_next_token_owner() == 0;
  const bool hold = p && p->hold && noTokens;
  if (p) p->hold = false;
  // In the fiber model the call returns as soon as its tokens are used up, whatever the stream
  // holds: a pause token is still queued until its one answer has been read.
  const bool fiber = g_fiberWorld && noTokens;
  if (!p || !p->mayWait || g_stack.size() != p->depth + 1 || !(hold || fiber || tvx_events_at_end()))
    return RTNORM;
  g_stack[p->depth].waiting = true;
  g_stack[p->depth].pending = p;
  swapcontext(&p->self, p->resumer);
  g_stack[p->depth].waiting = false;
  g_stack[p->depth].pending = nullptr;
  if (!p->cancel) return RTNORM;
  p->cancel = false;
  return RTCAN;
}
