// The LISP bridge and the least LISP reader/evaluator the command line needs: atoms (integers,
// reals, strings, symbols, nil, T), quoted and literal lists, calls of functions defined through
// acedDefun, and a table of built-ins (see Builtins()) that later work extends.
#include "ed/lisp.h"

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <climits>
#include <cmath>
#include <cstdint>
#include <cwchar>
#include <cwctype>
#include <fstream>
#include <map>
#include <memory>
#include <sstream>
#include <vector>

#include "db/dbads.h"
#include "ed/app.h"
#include "ed/cmdproc.h"
#include "ed/docs.h"
#include "ed/editor.h"
#include "ed/internal.h"
#include "ed/sysvars.h"
#include "ed/transcript.h"
#include "win/paths.h"

namespace {

// ---- calls ----

struct CallContext {
  // A context lives on CallDefined's stack for the length of one call; the acedGet and acedRet
  // functions reach it through g_calls.
  int code = -1;
  resbuf* args = nullptr;    // owned by the caller of the function
  resbuf* result = nullptr;  // owned here until handed back
  bool resultSet = false;
};
// A stack, innermost call last. A function that calls another through acedInvoke pushes a second
// context; when that is popped, the outer call's arguments and result are current again.
std::vector<CallContext*> g_calls;
// Keyed by module and function code together, since two modules may use the same code for
// different functions.
std::map<std::pair<void*, int>, int (*)()> g_regfuncs;

// Functions and symbols belong to a document, so without a current one there is no state and
// callers must test for null.
TvxDocState* CurState() {
  AcApDocument* doc = acDocManager->curDocument();
  return doc ? doc->state() : nullptr;
}

// Refuses the characters at which the reader ends an atom, so an accepted name reads back as one
// symbol: C:FOO passes, "MY FN" does not.
bool ValidName(const ACHAR* name) {
  if (!name || !*name) return false;
  for (const ACHAR* p = name; *p; ++p)
    if (std::iswspace(*p) || *p == L'(' || *p == L')' || *p == L'"' || *p == L'\'' || *p == L';')
      return false;
  return true;
}

// Takes ownership of `value` and frees the result set before it, so the last acedRet call wins.
// Callers must have checked that a call is running: back() on an empty stack is undefined.
void SetResult(resbuf* value) {
  CallContext* c = g_calls.back();
  acutRelRb(c->result);
  c->result = value;
  c->resultSet = true;
}

}  // namespace

// tvx_lisp_defined caches its last answer against this number, so every change to what counts as
// defined has to raise it.
std::atomic<std::uint64_t> g_lispFunctionChanges{0};

int acedDefun(const ACHAR* name, int funcode) {
  return acedDefunEx(name, name, funcode);
}

// Both names lead to the same module and code. An unusable local name is ignored and the global
// one still counts. Keys are upper case, and an existing function of the same name is replaced,
// whichever module defined it.
int acedDefunEx(const ACHAR* globalName, const ACHAR* localName, int funcode) {
  TvxDocState* state = CurState();
  if (!state || !ValidName(globalName) || funcode < 0) return RTERROR;
  TvxLispFn fn{globalName, tvx_current_module(), funcode};
  state->functions[tvx_upper(globalName)] = fn;
  if (localName && ValidName(localName) && !tvx_iequal(localName, globalName))
    state->functions[tvx_upper(localName)] = fn;
  ++g_lispFunctionChanges;
  return RTNORM;
}

// Removes one name, and only for the module and code that defined it. A function that also has a
// local name needs a second call for that one.
int acedUndef(const ACHAR* name, int funcode) {
  TvxDocState* state = CurState();
  if (!state || !name) return RTERROR;
  auto it = state->functions.find(tvx_upper(name));
  if (it == state->functions.end() || it->second.code != funcode || it->second.module != tvx_current_module())
    return RTERROR;
  state->functions.erase(it);
  ++g_lispFunctionChanges;
  return RTNORM;
}

// A null handler removes the entry, after which calls go through the module's entry point. The
// change counter stays as it is, because this alters how a function is called and not whether it
// is defined.
int acedRegFunc(int (*fhdl)(), int funcode) {
  auto key = std::make_pair(tvx_current_module(), funcode);
  if (fhdl) {
    g_regfuncs[key] = fhdl;
  } else {
    g_regfuncs.erase(key);
  }
  return RTNORM;
}

// Outside a call the answer is RTERROR. That is negative, and acedDefunEx refuses negative codes,
// so it can't be mistaken for a function's code.
int acedGetFunCode() {
  return g_calls.empty() ? RTERROR : g_calls.back()->code;
}
// The list stays with whoever made the call: the function may read it but must not release it, and
// it ends with the call.
resbuf* acedGetArgs() {
  return g_calls.empty() ? nullptr : g_calls.back()->args;
}

// The node type follows the value: 32767 goes back as RTSHORT, 32768 as RTLONG.
int acedRetInt(int value) {
  if (g_calls.empty()) return RTERROR;
  bool isShort = value >= -32768 && value <= 32767;
  SetResult(isShort ? acutBuildList(RTSHORT, value, 0) : acutBuildList(RTLONG, value, 0));
  return RTNORM;
}
int acedRetReal(ads_real value) {
  if (g_calls.empty()) return RTERROR;
  SetResult(acutBuildList(RTREAL, value, 0));
  return RTNORM;
}
// A null text is returned as an empty string, not as nil.
int acedRetStr(const ACHAR* s) {
  if (g_calls.empty()) return RTERROR;
  SetResult(acutBuildList(RTSTR, s ? s : L"", 0));
  return RTNORM;
}
int acedRetPoint(const ads_point p) {
  if (g_calls.empty() || !p) return RTERROR;
  SetResult(acutBuildList(RT3DPOINT, p, 0));
  return RTNORM;
}
// Entity and selection names share one form, so `type` tells them apart; any other type is
// refused.
int acedRetName(const ads_name n, int type) {
  if (g_calls.empty() || !n || (type != RTENAME && type != RTPICKS)) return RTERROR;
  SetResult(acutBuildList(type, n, 0));
  return RTNORM;
}
int acedRetNil() {
  if (g_calls.empty()) return RTERROR;
  SetResult(acutBuildList(RTNIL, 0));
  return RTNORM;
}
int acedRetT() {
  if (g_calls.empty()) return RTERROR;
  SetResult(acutBuildList(RTT, 0));
  return RTNORM;
}
int acedRetVoid() {
  if (g_calls.empty()) return RTERROR;
  SetResult(acutBuildList(RTVOID, 0));
  return RTNORM;
}
// The list is copied, so the caller keeps and releases its own. Null gives nil.
int acedRetList(const resbuf* list) {
  if (g_calls.empty()) return RTERROR;
  SetResult(list ? tvx_rb_copy_list(list) : acutBuildList(RTNIL, 0));
  return RTNORM;
}
int acedRetVal(const resbuf* value) {
  if (g_calls.empty() || !value) return RTERROR;
  SetResult(tvx_rb_copy(value));
  return RTNORM;
}

int acdbFail(const ACHAR* msg) {
  tvx_transcript_append(L"\n; エラー: " + tvx_echo_cut(msg ? msg : L""));
  return RTNORM;
}

// ---- functions of the host's own applications, available in every document ----

namespace {
// Read by both CallHostFunction and tvx_lisp_defined, so that CAL is reported as defined exactly
// while it can be called.
bool g_calAvailable = true;

// The geometry calculator's arithmetic: numbers, + - * / ^, parentheses, unary minus. Integer
// operands stay integers (1/3 is 0), 32 bits wide and wrapping on overflow as the host's LISP does;
// an integer written beyond 32 bits is a real.
class Cal {
 public:
  explicit Cal(const std::wstring& t) : t_(t) {}
  // Each level calls the one that binds tighter: Expr, Term, Power, Unary. For 2+3*4, Expr reads
  // 2, then its second Term returns 12, and the sum is 14. Text left over after a complete
  // expression makes the whole fail, and *out is written only on success.
  bool Run(resbuf** out) {
    Num v;
    if (!Expr(&v)) return false;
    Skip();
    if (p_ != t_.size()) return false;
    if (v.isInt) {
      bool isShort = v.i >= -32768 && v.i <= 32767;
      *out = acutBuildList(isShort ? RTSHORT : RTLONG, static_cast<int>(v.i), 0);
    } else {
      // A real that overflowed is a bad expression too: 1e308*10 is infinite and gives no value.
      if (!std::isfinite(v.r)) return false;
      *out = acutBuildList(RTREAL, v.r, 0);
    }
    return true;
  }

 private:
  static constexpr int kMaxNesting = 1000;  // deeper parentheses or signs are a bad expression
  // isInt says which of i and r holds the value; d() reads either as a real.
  struct Num {
    bool isInt = true;
    int32_t i = 0;
    double r = 0;
    double d() const { return isInt ? static_cast<double>(i) : r; }
  };
  // Keeps the low 32 bits and reads them as signed: 2147483647+1 becomes -2147483648.
  static int32_t Wrap(long long v) {
    return static_cast<int32_t>(static_cast<uint32_t>(static_cast<unsigned long long>(v)));
  }
  // Restores the depth in its destructor, so the many early returns can't leave the count too
  // high.
  struct Nest {
    explicit Nest(int& n) : n_(n) { ++n_; }
    ~Nest() { --n_; }
    int& n_;
  };
  void Skip() {
    while (p_ < t_.size() && std::iswspace(t_[p_])) ++p_;
  }
  // Inside parentheses Expr, Power and Unary are all active again, so one pair uses three of the
  // kMaxNesting levels.
  bool Expr(Num* v) {
    Nest nest(depth_);
    if (depth_ > kMaxNesting || !Term(v)) return false;
    // Looping instead of recursing groups from the left: 10-3-2 is 7-2, which is 5.
    for (;;) {
      Skip();
      if (p_ >= t_.size() || (t_[p_] != L'+' && t_[p_] != L'-')) return true;
      wchar_t op = t_[p_++];
      Num b;
      if (!Term(&b)) return false;
      Combine(v, b, op);
    }
  }
  bool Term(Num* v) {
    if (!Power(v)) return false;
    for (;;) {
      Skip();
      if (p_ >= t_.size() || (t_[p_] != L'*' && t_[p_] != L'/')) return true;
      wchar_t op = t_[p_++];
      Num b;
      if (!Power(&b)) return false;
      // Tested before Combine, whose integer division would otherwise be undefined for a zero
      // divisor.
      if (op == L'/' && ((b.isInt && b.i == 0) || (!b.isInt && b.r == 0))) return false;
      Combine(v, b, op);
    }
  }
  // The sign belongs to the operand, since Unary runs first: -2^2 is 4. The exponent is read by
  // Power itself, so 2^3^2 is 2^9, which is 512.
  bool Power(Num* v) {
    Nest nest(depth_);
    if (depth_ > kMaxNesting || !Unary(v)) return false;
    Skip();
    if (p_ < t_.size() && t_[p_] == L'^') {
      ++p_;
      Num e;
      if (!Power(&e)) return false;  // right associative
      // A negative exponent takes the real branch: 2^-1 is 0.5.
      if (v->isInt && e.isInt && e.i >= 0) {
        // By squaring, modulo 2^32: the wrapped product of e factors.
        uint32_t base = static_cast<uint32_t>(v->i), r = 1;
        // Unsigned arithmetic wraps without undefined behaviour. For 3^5, k runs 5, 2, 1: r
        // becomes 3, base goes to 9 and then 81, and r ends as 243.
        for (uint32_t k = static_cast<uint32_t>(e.i); k; k >>= 1, base *= base)
          if (k & 1) r *= base;
        v->i = static_cast<int32_t>(r);
      } else {
        v->r = std::pow(v->d(), e.d());
        v->isInt = false;
      }
    }
    return true;
  }
  bool Unary(Num* v) {
    Nest nest(depth_);
    if (depth_ > kMaxNesting) return false;
    Skip();
    if (p_ < t_.size() && (t_[p_] == L'-' || t_[p_] == L'+')) {
      bool neg = t_[p_++] == L'-';
      if (!Unary(v)) return false;
      // Only one of i and r is in use, so negating both spares a test. Wrap covers the lowest
      // integer, which has no positive counterpart in 32 bits.
      if (neg) {
        v->i = Wrap(-static_cast<long long>(v->i));
        v->r = -v->r;
      }
      return true;
    }
    if (p_ < t_.size() && t_[p_] == L'(') {
      ++p_;
      if (!Expr(v)) return false;
      Skip();
      if (p_ >= t_.size() || t_[p_] != L')') return false;
      ++p_;
      return true;
    }
    size_t start = p_;
    bool real = false;
    while (p_ < t_.size() && (std::iswdigit(t_[p_]) || t_[p_] == L'.')) {
      if (t_[p_] == L'.') real = true;
      ++p_;
    }
    // An e counts as an exponent only when digits follow it. In "2e" it is left unread, and Run
    // then fails on the leftover text.
    if (p_ < t_.size() && (t_[p_] == L'e' || t_[p_] == L'E') && p_ > start) {
      size_t q = p_ + 1;
      if (q < t_.size() && (t_[q] == L'+' || t_[q] == L'-')) ++q;
      if (q < t_.size() && std::iswdigit(t_[q])) {
        real = true;
        p_ = q;
        while (p_ < t_.size() && std::iswdigit(t_[p_])) ++p_;
      }
    }
    if (p_ == start) return false;
    std::wstring num = t_.substr(start, p_ - start);
    if (num == L".") return false;
    if (!real) {
      errno = 0;
      long long n = std::wcstoll(num.c_str(), nullptr, 10);
      // An integer that does not fit becomes a real: 3000000000 is read as 3e9 by the branch
      // below.
      real = errno != 0 || n > INT32_MAX;
      v->isInt = !real;
      v->i = real ? 0 : static_cast<int32_t>(n);
    }
    if (real) {
      v->isInt = false;
      v->r = std::wcstod(num.c_str(), nullptr);
    }
    return true;
  }
  // Two integers stay integer, so 7/2 is 3; with a real on either side 7/2.0 is 3.5. The lowest
  // integer divided by -1 is exact in 64 bits and only then wraps.
  static void Combine(Num* a, const Num& b, wchar_t op) {
    if (a->isInt && b.isInt) {
      long long x = a->i, y = b.i;  // exact in 64 bits, then wrapped
      a->i = Wrap(op == L'+' ? x + y : op == L'-' ? x - y : op == L'*' ? x * y : x / y);
      return;
    }
    double x = a->d(), y = b.d();
    a->isInt = false;
    a->r = op == L'+' ? x + y : op == L'-' ? x - y : op == L'*' ? x * y : x / y;
  }
  std::wstring t_;  // a copy: callers pass temporaries
  size_t p_ = 0;
  int depth_ = 0;
};
}  // namespace

void tvx_set_cal_available(bool on) {
  g_calAvailable = on;
  // Without this, tvx_lisp_defined could repeat a cached answer for CAL from before the switch.
  ++g_lispFunctionChanges;
}

// The UI layer's chooser answers (platform/mfc/ui_events.h); weak so that the editor runs without it.
TVX_PLATFORM_API bool tvx_ui_take_answer(const std::wstring& verb, std::vector<std::wstring>& args)
    __attribute__((weak));

// The host applications' functions: RTNORM with a result (null: no value), RTERROR when the name
// is none of them.
static int CallHostFunction(const std::wstring& upper, const resbuf* args, resbuf** result) {
  if (upper == L"ACAD_COLORDLG") {
    // The colour dialog answers from the event stream (">> color N|bylayer|byblock"); anything
    // else cancels it (nil). A nil second argument offers neither BYLAYER nor BYBLOCK, so
    // choosing them cancels too.
    if (!args || args->restype != RTSHORT) return RTERROR;
    // Only an explicit nil counts; a missing second argument offers both names.
    const bool byOffered = !(args->rbnext && args->rbnext->restype == RTNIL);
    std::vector<std::wstring> answer;
    // The weak function's address is null when the UI layer is not linked in, so it has to be
    // tested before the call.
    if (tvx_ui_take_answer && tvx_ui_take_answer(L"color", answer) && !answer.empty()) {
      std::wstring a = tvx_upper(answer[0]);
      wchar_t* end = nullptr;
      const bool by = a == L"BYLAYER" || a == L"BYBLOCK";
      long n = a == L"BYLAYER" ? 256 : a == L"BYBLOCK" ? 0 : std::wcstol(a.c_str(), &end, 10);
      // `end` stays null for the two names; for a number the whole answer must have been read, so
      // "12x" cancels. 0 and 256 are the numeric forms of BYBLOCK and BYLAYER and pass only when
      // those are offered. A refused answer leaves *result null, as CallDefined set it.
      if ((end == nullptr || *end == 0) && n >= 0 && n <= 256 && (byOffered || (!by && n >= 1 && n <= 255)))
        *result = acutBuildList(RTSHORT, static_cast<int>(n), 0);
    }
    return RTNORM;
  }
  if (upper == L"CAL" && g_calAvailable) {
    if (!args || args->restype != RTSTR || !args->resval.rstring || args->rbnext) return RTERROR;
    Cal cal(args->resval.rstring);
    if (!cal.Run(result)) *result = nullptr;  // a bad expression gives no value
    return RTNORM;
  }
  return RTERROR;
}

// Calls a defined function of the current document. The result list is handed to the caller.
static int CallDefined(const std::wstring& name, resbuf* args, resbuf** result) {
  *result = nullptr;
  TvxDocState* state = CurState();
  if (!state) return RTERROR;
  auto it = state->functions.find(tvx_upper(name));
  // The host's functions come second, so a module that defines its own CAL in this document takes
  // precedence.
  if (it == state->functions.end()) return CallHostFunction(tvx_upper(name), args, result);
  // Copied, because the function may define or undefine functions while it runs, which could
  // invalidate the iterator.
  TvxLispFn fn = it->second;
  CallContext ctx;
  ctx.code = fn.code;
  ctx.args = args;
  g_calls.push_back(&ctx);
  bool ok;
  // A handler registered for this module and code is called directly with its module made current;
  // otherwise the module's entry point is asked.
  auto reg = g_regfuncs.find({fn.module, fn.code});
  if (reg != g_regfuncs.end()) {
    TvxModuleScope scope(fn.module);
    ok = reg->second() == RSRSLT;
  } else {
    // Through the module's entry point: kRetOK or RSRSLT is a result, RSERR a failure.
    int rc = tvx_app_invoke_subr(fn.module);
    ok = rc == AcRx::kRetOK || rc == RSRSLT;
  }
  g_calls.pop_back();
  if (!ok) {
    // A failed call may still have set a result; it is dropped so that the caller gets none.
    acutRelRb(ctx.result);
    return RTERROR;
  }
  *result = ctx.result;
  return RTNORM;
}

// The first node holds the function's name and the rest are its arguments. They are passed as a
// copy, released after the call, so the caller's chain stays its own. A result handed back is the
// caller's to release.
int acedInvoke(const resbuf* args, resbuf** result) {
  if (result) *result = nullptr;
  if (!args || args->restype != RTSTR || !args->resval.rstring || !result) return RTERROR;
  resbuf* rest = tvx_rb_copy_list(args->rbnext);
  if (args->rbnext && !rest) return RTERROR;
  int rc = CallDefined(args->resval.rstring, rest, result);
  acutRelRb(rest);
  return rc;
}

bool tvx_lisp_defined(const std::wstring& name) {
  TvxDocState* state = CurState();
  if (!state) return false;
  // A script asks for the same words again and again (each command's name as C:name): the last
  // answer holds while the drawing and its functions stay.
  thread_local const TvxDocState* lastState = nullptr;
  // The counter also rises when a document's state ends, so a new state placed at the same address
  // is not taken for the old one. The start value of all ones keeps the first question from
  // matching.
  thread_local std::uint64_t lastChanges = ~std::uint64_t{0};
  thread_local std::wstring lastName;
  thread_local bool lastDefined = false;
  const std::uint64_t changes = g_lispFunctionChanges.load(std::memory_order_relaxed);
  if (state == lastState && changes == lastChanges && name == lastName) return lastDefined;
  // The host names tested here must match those CallHostFunction answers, or Eval would try a call
  // that can't succeed.
  std::wstring upper = tvx_upper(name);
  const bool defined = state->functions.count(upper) > 0 || (upper == L"CAL" && g_calAvailable) ||
                       upper == L"ACAD_COLORDLG";
  lastState = state;
  lastChanges = changes;
  lastName = name;
  lastDefined = defined;
  return defined;
}

// Afterwards no document's function and no registered handler refers to the module; either one
// left behind would lead a later call into unloaded code.
void tvx_lisp_forget_module(void* module) {
  for (AcApDocument* doc : tvx_documents()) {
    auto& fns = doc->state()->functions;
    std::erase_if(fns, [&](const auto& kv) { return kv.second.module == module; });
  }
  ++g_lispFunctionChanges;
  std::erase_if(g_regfuncs, [&](const auto& kv) { return kv.first.first == module; });
}

// Stores a copy; null or nil removes the symbol, so an unset symbol and one set to nil are the
// same. The copy is made before the old value is freed, so a failed copy leaves the symbol as it
// was.
int acedPutSym(const ACHAR* sym, resbuf* value) {
  TvxDocState* state = CurState();
  if (!state || !ValidName(sym)) return RTERROR;
  resbuf* copy = (!value || value->restype == RTNIL) ? nullptr : tvx_rb_copy_list(value);
  if (value && value->restype != RTNIL && !copy) return RTERROR;
  std::wstring key = tvx_upper(sym);
  auto it = state->symbols.find(key);
  if (it != state->symbols.end()) {
    acutRelRb(it->second);
    state->symbols.erase(it);
  }
  if (copy) state->symbols[key] = copy;
  return RTNORM;
}

// An unset symbol is not an error: it gives an RTNIL node and RTNORM. The chain returned is a
// copy, which the caller releases.
int acedGetSym(const ACHAR* sym, resbuf** value) {
  if (value) *value = nullptr;
  TvxDocState* state = CurState();
  if (!state || !ValidName(sym) || !value) return RTERROR;
  auto it = state->symbols.find(tvx_upper(sym));
  *value = it == state->symbols.end() ? acutBuildList(RTNIL, 0) : tvx_rb_copy_list(it->second);
  return *value ? RTNORM : RTERROR;
}

// ---- reader and evaluator ----

namespace {

// `kind` says which of the other fields counts. An empty list is always kNil, never a kList
// without items; Eval relies on this when it takes the first item, so code that builds a list must
// keep to it.
struct LVal {
  enum Kind { kNil, kT, kInt, kReal, kStr, kSym, kList, kName, kPicks, kVoid } kind = kNil;
  long long i = 0;
  double r = 0;
  std::wstring s;
  std::vector<LVal> items;
  LONG_PTR name[2] = {0, 0};
  bool quoted = false;  // 'x
};

// Thrown from any depth of reading, evaluating or converting, and turned into an error text by
// tvx_lisp_eval or tvx_lisp_format, so it does not reach their callers.
struct LispError {
  std::wstring message;
};

// Reading, evaluating, printing and converting values recurse on nesting. One count covers them all,
// since they nest in one another on one stack; past the limit the expression fails with the host's
// message instead of overflowing the stack.
constexpr int kMaxNesting = 1000;
int g_nesting = 0;
class NestingGuard {
 public:
  NestingGuard() {
    // Thrown before the count is raised: a constructor that throws gets no destructor call, so the
    // count stays balanced.
    if (g_nesting >= kMaxNesting) throw LispError{L"Hard error occurred *** internal stack limit reached (simulated)"};
    ++g_nesting;
  }
  ~NestingGuard() { --g_nesting; }
  NestingGuard(const NestingGuard&) = delete;
  NestingGuard& operator=(const NestingGuard&) = delete;
};

// Integers are 32 bits and wrap around on overflow, as the host's LISP computes them.
long long Wrap32(long long v) {
  return static_cast<int32_t>(static_cast<uint32_t>(static_cast<unsigned long long>(v)));
}

// Each Read takes one value from the text. Callers loop on AtEnd, which also passes trailing
// blanks and comments, because Read treats the end of the text as an error.
class Reader {
 public:
  explicit Reader(const std::wstring& text) : t_(text) {}
  bool AtEnd() {
    SkipBlanks();
    return p_ >= t_.size();
  }
  LVal Read() {
    NestingGuard nesting;
    SkipBlanks();
    if (p_ >= t_.size()) throw LispError{L"malformed list on input"};
    wchar_t c = t_[p_];
    if (c == L'\'') {
      ++p_;
      // 'x is read as the list (QUOTE x), so Eval needs no separate case for the mark.
      LVal q = Read();
      LVal list;
      list.kind = LVal::kList;
      LVal head;
      head.kind = LVal::kSym;
      head.s = L"QUOTE";
      list.items = {head, q};
      return list;
    }
    if (c == L'(') {
      ++p_;
      LVal list;
      list.kind = LVal::kList;
      for (;;) {
        SkipBlanks();
        if (p_ >= t_.size()) throw LispError{L"malformed list on input"};
        if (t_[p_] == L')') {
          ++p_;
          break;
        }
        list.items.push_back(Read());
      }
      // () is nil; this keeps the rule that a list has at least one item.
      if (list.items.empty()) list.kind = LVal::kNil;
      return list;
    }
    if (c == L')') throw LispError{L"extra right paren on input"};
    if (c == L'"') return ReadString();
    return ReadAtom();
  }

 private:
  // A comment runs from a semicolon to the end of its line; the line break itself then goes as a
  // blank.
  void SkipBlanks() {
    while (p_ < t_.size()) {
      if (std::iswspace(t_[p_])) {
        ++p_;
      } else if (t_[p_] == L';') {
        while (p_ < t_.size() && t_[p_] != L'\n') ++p_;
      } else {
        break;
      }
    }
  }
  LVal ReadString() {
    ++p_;
    LVal v;
    v.kind = LVal::kStr;
    while (p_ < t_.size() && t_[p_] != L'"') {
      wchar_t c = t_[p_++];
      if (c == L'\\' && p_ < t_.size()) {
        wchar_t e = t_[p_++];
        c = e == L'n' ? L'\n' : e == L't' ? L'\t' : e == L'r' ? L'\r' : e == L'e' ? L'\x1b' : e;
      }
      v.s += c;
    }
    if (p_ >= t_.size()) throw LispError{L"malformed string on input"};
    ++p_;
    return v;
  }
  // Read has already dealt with blanks, parentheses, quotes and comments, so the token has at
  // least one character and the reader moves on.
  LVal ReadAtom() {
    size_t start = p_;
    while (p_ < t_.size() && !std::iswspace(t_[p_]) && t_[p_] != L'(' && t_[p_] != L')' && t_[p_] != L'"' &&
           t_[p_] != L';' && t_[p_] != L'\'')
      ++p_;
    std::wstring tok = t_.substr(start, p_ - start);
    LVal v;
    wchar_t* end = nullptr;
    errno = 0;
    // The whole token must be a number: 12 is an integer, 12AB a symbol. 3000000000 fails the
    // range test and is read as a real further down.
    long long n = std::wcstoll(tok.c_str(), &end, 10);
    // An integer too large for 32 bits is read as a real, as the host reads it.
    if (!tok.empty() && *end == 0 && tok != L"+" && tok != L"-" && errno == 0 && n >= INT32_MIN &&
        n <= INT32_MAX) {
      v.kind = LVal::kInt;
      v.i = n;
      return v;
    }
    // Reals are written in decimal: "nan", "inf" and "0x10" are symbols.
    double r = std::wcstod(tok.c_str(), &end);
    if (!tok.empty() && *end == 0 && tok != L"." && tok != L"+" && tok != L"-" &&
        tok.find_first_not_of(L"0123456789.eE+-") == std::wstring::npos) {
      v.kind = LVal::kReal;
      v.r = r;
      return v;
    }
    std::wstring upper = tvx_upper(tok);
    if (upper == L"NIL") {
      v.kind = LVal::kNil;
    } else if (upper == L"T") {
      v.kind = LVal::kT;
    } else {
      v.kind = LVal::kSym;
      // Stored in upper case, so symbols match the built-in names and the symbol table however
      // they were typed.
      v.s = upper;
    }
    return v;
  }
  std::wstring t_;
  size_t p_ = 0;
};

bool IsNumber(const LVal& v) {
  return v.kind == LVal::kInt || v.kind == LVal::kReal;
}
double Num(const LVal& v) {
  return v.kind == LVal::kInt ? static_cast<double>(v.i) : v.r;
}

// LISP value -> resbuf chain (appended at *tail).
bool Append(const LVal& v, resbuf**& tail, bool points) {
  // `tail` points at the link where the next node goes and moves on with each node, so nested
  // lists and their neighbours end up in one flat chain. On a false return the nodes already
  // linked stay in the chain for ToResbufs to release.
  NestingGuard nesting;
  resbuf* rb = nullptr;
  switch (v.kind) {
    case LVal::kNil:
      rb = acutBuildList(RTNIL, 0);
      break;
    case LVal::kT:
      rb = acutBuildList(RTT, 0);
      break;
    case LVal::kVoid:
      rb = acutBuildList(RTVOID, 0);
      break;
    case LVal::kInt:
      rb = (v.i >= -32768 && v.i <= 32767) ? acutBuildList(RTSHORT, static_cast<int>(v.i), 0)
                                           : acutBuildList(RTLONG, static_cast<int>(v.i), 0);
      break;
    case LVal::kReal:
      rb = acutBuildList(RTREAL, v.r, 0);
      break;
    case LVal::kStr:
      rb = acutBuildList(RTSTR, v.s.c_str(), 0);
      break;
    case LVal::kSym:
      rb = acutBuildList(RTSTR, v.s.c_str(), 0);
      break;
    case LVal::kName:
      rb = acutBuildList(RTENAME, v.name, 0);
      break;
    case LVal::kPicks:
      rb = acutBuildList(RTPICKS, v.name, 0);
      break;
    case LVal::kList: {
      // A list of two or three numbers travels as a point, as the host passes it.
      bool point = points && (v.items.size() == 2 || v.items.size() == 3);
      // One item that is not a number keeps the whole a list. With points on, (1 2) becomes an
      // RTPOINT of 1.0 and 2.0, so the integers turn real.
      for (const LVal& e : v.items) point = point && IsNumber(e);
      if (point) {
        ads_point p = {Num(v.items[0]), Num(v.items[1]), v.items.size() == 3 ? Num(v.items[2]) : 0.0};
        rb = acutBuildList(v.items.size() == 3 ? RT3DPOINT : RTPOINT, p, 0);
        break;
      }
      resbuf* lb = acutBuildList(RTLB, 0);
      if (!lb) return false;
      *tail = lb;
      tail = &lb->rbnext;
      for (const LVal& e : v.items)
        if (!Append(e, tail, points)) return false;
      rb = acutBuildList(RTLE, 0);
      break;
    }
  }
  if (!rb) return false;
  *tail = rb;
  tail = &rb->rbnext;
  return true;
}

// Arguments of a call pass lists of two or three numbers as points; results keep them as lists.
resbuf* ToResbufs(const std::vector<LVal>& values, bool points = false) {
  // The caller owns the chain. No values give a null chain, which is how a call without arguments
  // is passed.
  resbuf* head = nullptr;
  resbuf** tail = &head;
  for (const LVal& v : values) {
    if (!Append(v, tail, points)) {
      acutRelRb(head);
      throw LispError{L"insufficient memory"};
    }
  }
  return head;
}

// resbuf chain -> one LISP value (consumes nodes from *rb).
LVal FromResbuf(const resbuf*& rb) {
  NestingGuard nesting;
  LVal v;
  const resbuf* r = rb;
  // Moves on before the node is read, so a caller's loop always advances. A list start takes the
  // nodes up to and including its RTLE. The chain must not be null.
  rb = rb->rbnext;
  switch (r->restype) {
    case RTNIL:
      break;
    case RTT:
      v.kind = LVal::kT;
      break;
    case RTVOID:
    case RTNONE:
      v.kind = LVal::kVoid;
      break;
    case RTSHORT:
      v.kind = LVal::kInt;
      v.i = r->resval.rint;
      break;
    case RTLONG:
      v.kind = LVal::kInt;
      v.i = r->resval.rlong;
      break;
    case RTREAL:
    case RTANG:
    case RTORINT:
      v.kind = LVal::kReal;
      v.r = r->resval.rreal;
      break;
    case RTSTR:
      v.kind = LVal::kStr;
      v.s = r->resval.rstring ? r->resval.rstring : L"";
      break;
    case RTENAME:
    case RTPICKS:
      v.kind = r->restype == RTENAME ? LVal::kName : LVal::kPicks;
      v.name[0] = r->resval.rlname[0];
      v.name[1] = r->resval.rlname[1];
      break;
    case RTPOINT:
    case RT3DPOINT: {
      v.kind = LVal::kList;
      // A point comes back as a list of reals: two for RTPOINT, three for RT3DPOINT.
      int n = r->restype == RTPOINT ? 2 : 3;
      for (int k = 0; k < n; ++k) {
        LVal c;
        c.kind = LVal::kReal;
        c.r = r->resval.rpoint[k];
        v.items.push_back(c);
      }
      break;
    }
    case RTLB:
      v.kind = LVal::kList;
      // A list without its RTLE ends with the chain.
      while (rb && rb->restype != RTLE) {
        // The dot marker is dropped, so a dotted pair (A . B) becomes the two-item list (A B).
        if (rb->restype == RTDOTE) {
          rb = rb->rbnext;
          continue;
        }
        v.items.push_back(FromResbuf(rb));
      }
      if (rb) rb = rb->rbnext;
      if (v.items.empty()) v.kind = LVal::kNil;
      break;
    default:
      v.kind = LVal::kInt;
      v.i = r->restype;  // a DXF group code outside a list: keep something printable
      break;
  }
  return v;
}

// A handler's result: one value, or a list of several.
LVal ResultValue(const resbuf* rb) {
  // No chain is nil and a single value stands for itself; several side by side become one list,
  // even when the function sent no list brackets.
  if (!rb) return LVal{};
  std::vector<LVal> values;
  while (rb) values.push_back(FromResbuf(rb));
  if (values.size() == 1) return values[0];
  LVal list;
  list.kind = LVal::kList;
  list.items = std::move(values);
  return list;
}

std::wstring FormatReal(double r) {
  wchar_t buf[64];
  std::swprintf(buf, 64, L"%.6g", r);
  std::wstring s = buf;
  // Marks a real that printed like an integer: 2 becomes 2.0, while 1e+20 stays. The n in the set
  // keeps "inf" and "nan" from getting a ".0".
  if (s.find_first_of(L".eEn") == std::wstring::npos) s += L".0";
  return s;
}

// With quoteStrings off, as PRINC uses it, texts appear bare, inside lists too. The default form
// is the one PRIN1 and the error messages use.
std::wstring Format(const LVal& v, bool quoteStrings = true) {
  NestingGuard nesting;
  switch (v.kind) {
    case LVal::kNil:
      return L"nil";
    case LVal::kT:
      return L"T";
    case LVal::kVoid:
      return L"";
    case LVal::kInt:
      return std::to_wstring(v.i);
    case LVal::kReal:
      return FormatReal(v.r);
    case LVal::kStr:
      if (!quoteStrings) return v.s;
      {
        std::wstring out = L"\"";
        for (wchar_t c : v.s) {
          // Escapes what the reader would otherwise take as the end of the text or as an escape,
          // so it reads back the same.
          if (c == L'"' || c == L'\\') out += L'\\';
          if (c == L'\n') {
            out += L"\\n";
            continue;
          }
          out += c;
        }
        return out + L"\"";
      }
    case LVal::kSym:
      return v.s;
    case LVal::kName:
      return L"<Entity name: " + std::to_wstring(v.name[0]) + L">";
    case LVal::kPicks:
      return L"<Selection set: " + std::to_wstring(v.name[0]) + L">";
    case LVal::kList: {
      std::wstring out = L"(";
      for (size_t k = 0; k < v.items.size(); ++k) out += (k ? L" " : L"") + Format(v.items[k], quoteStrings);
      return out + L")";
    }
  }
  return L"";
}

LVal Eval(const LVal& v);

// A result chain freed also when reading it fails with a LISP error (a value nested too deep).
using HeldRb = std::unique_ptr<resbuf, int (*)(resbuf*)>;

LVal Symbol(const std::wstring& name) {
  resbuf* value = nullptr;
  // A symbol that can't be looked up is nil, the same as one never set.
  if (acedGetSym(name.c_str(), &value) != RTNORM) return LVal{};
  HeldRb held(value, acutRelRb);
  return ResultValue(value);
}

using Builtin = LVal (*)(const std::vector<LVal>& args);

LVal MakeVoid() {
  LVal v;
  v.kind = LVal::kVoid;
  return v;
}
LVal MakeInt(long long i) {
  LVal v;
  v.kind = LVal::kInt;
  // Integer results built through here are wrapped to 32 bits, so a built-in may compute in 64.
  v.i = Wrap32(i);
  return v;
}
LVal MakeReal(double r) {
  LVal v;
  v.kind = LVal::kReal;
  v.r = r;
  return v;
}

LVal MakeT() {
  LVal v;
  v.kind = LVal::kT;
  return v;
}
LVal MakeStr(const std::wstring& text) {
  LVal v;
  v.kind = LVal::kStr;
  v.s = text;
  return v;
}
LVal Bool(bool b) {
  return b ? MakeT() : LVal{};
}
bool Truthy(const LVal& v) {
  // Only nil is false; 0 and the empty text are true.
  return v.kind != LVal::kNil;
}

// Built-ins call this before they index their arguments, since Arg and NumArg do not check the
// count.
void Arity(const std::vector<LVal>& a, size_t min, size_t max, const wchar_t* fn) {
  if (a.size() < min) throw LispError{std::wstring(L"too few arguments: ") + fn};
  if (a.size() > max) throw LispError{std::wstring(L"too many arguments: ") + fn};
}
const LVal& Arg(const std::vector<LVal>& a, size_t i, LVal::Kind kind, const wchar_t* what) {
  if (a[i].kind != kind) throw LispError{std::wstring(L"bad argument type: ") + what + L" " + Format(a[i])};
  return a[i];
}
double NumArg(const std::vector<LVal>& a, size_t i) {
  if (!IsNumber(a[i])) throw LispError{L"bad argument type: numberp: " + Format(a[i])};
  return Num(a[i]);
}
// nil counts as a list without items, so CAR, CDR and LENGTH accept it; any other value that is
// not a list is an error. The items are copied.
std::vector<LVal> Items(const LVal& v) {
  if (v.kind == LVal::kNil) return {};
  if (v.kind != LVal::kList) throw LispError{L"bad argument type: listp " + Format(v)};
  return v.items;
}
bool Equal(const LVal& a, const LVal& b) {
  NestingGuard nesting;
  // Numbers compare by value across kinds, so 1 equals 1.0; any other pair must be of the same
  // kind.
  if (IsNumber(a) && IsNumber(b)) return Num(a) == Num(b);
  if (a.kind != b.kind) return false;
  switch (a.kind) {
    case LVal::kStr:
    case LVal::kSym:
      return a.s == b.s;
    case LVal::kName:
    case LVal::kPicks:
      return a.name[0] == b.name[0] && a.name[1] == b.name[1];
    case LVal::kList:
      if (a.items.size() != b.items.size()) return false;
      for (size_t k = 0; k < a.items.size(); ++k)
        if (!Equal(a.items[k], b.items[k])) return false;
      return true;
    default:
      return true;
  }
}

// rtos: mode 2 (decimal) and the other linear modes written as decimals; precision from LUPREC.
std::wstring RealToString(double value, int mode, int prec) {
  (void)mode;
  wchar_t buf[64];
  std::swprintf(buf, 64, L"%.*f", prec < 0 ? 0 : (prec > 16 ? 16 : prec), value);
  return buf;
}

// Values are copied, not shared: (setq a (list a a)) doubles a at each step. Lists and strings
// built here are bounded so that memory stays bounded, as the host's node and string space is.
constexpr size_t kMaxWeight = size_t{1} << 18;
// Counts one per value plus one per character: ("ab" 1) weighs 1 + 3 + 1 = 5.
size_t Weight(const LVal& v) {
  size_t w = 1 + v.s.size();
  for (const LVal& e : v.items) {
    w += Weight(e);
    // Stops once past the limit, as callers only ask whether it was exceeded.
    if (w > kMaxWeight) break;
  }
  return w;
}

// One real operand makes the whole calculation real, including the steps before it: (/ 7 2) is 3,
// but (/ 7 2 2.0) is 3.5 / 2 = 1.75.
LVal Arith(const std::vector<LVal>& args, wchar_t op) {
  bool real = false;
  for (const LVal& a : args) {
    if (!IsNumber(a)) throw LispError{L"bad argument type: numberp: " + Format(a)};
    real = real || a.kind == LVal::kReal;
  }
  // Without arguments * gives 1 and the others 0.
  if (args.empty()) return MakeInt(op == L'*' ? 1 : 0);
  if (real) {
    double acc = Num(args[0]);
    if (args.size() == 1 && op == L'-') return MakeReal(-acc);
    for (size_t k = 1; k < args.size(); ++k) {
      double b = Num(args[k]);
      if (op == L'+') acc += b;
      if (op == L'-') acc -= b;
      if (op == L'*') acc *= b;
      if (op == L'/') {
        if (b == 0) throw LispError{L"divide by zero"};
        acc /= b;
      }
    }
    return MakeReal(acc);
  }
  // Operands are 32-bit, so each step is exact in 64 bits before it wraps.
  long long acc = Wrap32(args[0].i);
  if (args.size() == 1 && op == L'-') return MakeInt(-acc);
  for (size_t k = 1; k < args.size(); ++k) {
    long long b = Wrap32(args[k].i);
    if (op == L'+') acc += b;
    if (op == L'-') acc -= b;
    if (op == L'*') acc *= b;
    if (op == L'/') {
      if (b == 0) throw LispError{L"divide by zero"};
      acc /= b;
    }
    // Wrapping after each step keeps the next one within 64 bits, since a product of two 32-bit
    // values always fits.
    acc = Wrap32(acc);
  }
  return MakeInt(acc);
}

std::vector<std::wstring> g_loads;

LVal Load(const std::vector<LVal>& a) {
  Arity(a, 1, 2, L"load");
  std::wstring name = Arg(a, 0, LVal::kStr, L"stringp").s;
  // Recorded before the file is looked for, so the log also holds loads that failed, with the name
  // as given.
  g_loads.push_back(name);
  std::wstring file = name;
  size_t slash = file.find_last_of(L"\\/");
  // The search for a dot starts at the last separator, so one in a folder name doesn't count:
  // "my.dir/tool" becomes "my.dir/tool.lsp".
  if (file.find(L'.', slash == std::wstring::npos ? 0 : slash) == std::wstring::npos) file += L".lsp";
  ACHAR found[4096];
  std::string bytes;
  if (acedFindFile(file.c_str(), found) == RTNORM) {
    std::ifstream in(tvx_to_posix(found), std::ios::binary);
    std::stringstream buf;
    buf << in.rdbuf();
    bytes = buf.str();
  }
  // An empty file is treated like one that was not found.
  if (bytes.empty()) {
    if (a.size() == 2) return a[1];  // the caller's value on failure, as the host does
    throw LispError{L"LOAD failed: \"" + name + L"\""};
  }
  if (bytes.rfind("\xEF\xBB\xBF", 0) == 0) bytes.erase(0, 3);
  std::wstring text = tvx_from_utf8(bytes);
  // Expressions are read and evaluated one at a time, so when a later one is malformed, the
  // earlier ones have already taken effect.
  Reader reader(text);
  LVal last;
  while (!reader.AtEnd()) last = Eval(reader.Read());
  return last;
}

// Keys are upper case, as the reader stores symbols. The functions here receive arguments already
// evaluated; forms that decide what gets evaluated, such as QUOTE, SETQ and IF, are handled in
// Eval instead.
const std::map<std::wstring, Builtin>& Builtins() {
  static const std::map<std::wstring, Builtin> table = {
      {L"+", [](const std::vector<LVal>& a) { return Arith(a, L'+'); }},
      {L"-", [](const std::vector<LVal>& a) { return Arith(a, L'-'); }},
      {L"*", [](const std::vector<LVal>& a) { return Arith(a, L'*'); }},
      {L"/", [](const std::vector<LVal>& a) { return Arith(a, L'/'); }},
      {L"1+",
       [](const std::vector<LVal>& a) {
         Arity(a, 1, 1, L"1+");
         return Arith({a[0], MakeInt(1)}, L'+');
       }},
      {L"1-",
       [](const std::vector<LVal>& a) {
         Arity(a, 1, 1, L"1-");
         return Arith({a[0], MakeInt(1)}, L'-');
       }},
      {L"LIST",
       [](const std::vector<LVal>& a) {
         LVal v;
         v.kind = a.empty() ? LVal::kNil : LVal::kList;
         v.items = a;
         // Checked on the finished value: since arguments are copied in, a list built from itself
         // doubles each time.
         if (Weight(v) > kMaxWeight) throw LispError{L"insufficient node space"};
         return v;
       }},
      {L"PRINC",
       [](const std::vector<LVal>& a) {
         // (princ) gives the void value, which prints as nothing; scripts end with it to keep a
         // result off the command line.
         if (a.empty()) return MakeVoid();
         tvx_transcript_append(Format(a[0], false));
         return a[0];
       }},
      {L"PRIN1",
       [](const std::vector<LVal>& a) {
         if (a.empty()) return MakeVoid();
         tvx_transcript_append(Format(a[0]));
         return a[0];
       }},
      {L"GETVAR",
       [](const std::vector<LVal>& a) {
         if (a.size() != 1 || a[0].kind != LVal::kStr) throw LispError{L"bad argument type"};
         resbuf rb{};
         if (acedGetVar(a[0].s.c_str(), &rb) != RTNORM) return LVal{};
         const resbuf* p = &rb;
         LVal v = FromResbuf(p);
         // The node itself is on the stack; only a string value has memory of its own to release.
         if (rb.restype == RTSTR) acutDelString(rb.resval.rstring);
         return v;
       }},
      {L"SETVAR",
       [](const std::vector<LVal>& a) {
         if (a.size() != 2 || a[0].kind != LVal::kStr) throw LispError{L"bad argument type"};
         // Passed with points on, so a variable that holds a point can be given as a list of two
         // or three numbers.
         resbuf* value = ToResbufs({a[1]}, true);
         int rc = acedSetVar(a[0].s.c_str(), value);
         acutRelRb(value);
         if (rc != RTNORM)
           throw LispError{L"AutoCAD variable setting rejected: " + Format(a[0]) + L" " + Format(a[1])};
         return a[1];
       }},
      {L"CAR",
       [](const std::vector<LVal>& a) {
         Arity(a, 1, 1, L"car");
         std::vector<LVal> items = Items(a[0]);
         return items.empty() ? LVal{} : items[0];
       }},
      {L"CDR",
       [](const std::vector<LVal>& a) {
         Arity(a, 1, 1, L"cdr");
         std::vector<LVal> items = Items(a[0]);
         LVal v;
         // The rest of a one-item list is nil, not an empty list.
         if (items.size() > 1) {
           v.kind = LVal::kList;
           v.items.assign(items.begin() + 1, items.end());
         }
         return v;
       }},
      {L"CADR",
       [](const std::vector<LVal>& a) {
         Arity(a, 1, 1, L"cadr");
         std::vector<LVal> items = Items(a[0]);
         return items.size() > 1 ? items[1] : LVal{};
       }},
      {L"CADDR",
       [](const std::vector<LVal>& a) {
         Arity(a, 1, 1, L"caddr");
         std::vector<LVal> items = Items(a[0]);
         return items.size() > 2 ? items[2] : LVal{};
       }},
      {L"NTH",
       [](const std::vector<LVal>& a) {
         Arity(a, 2, 2, L"nth");
         long long n = Arg(a, 0, LVal::kInt, L"fixnump:").i;
         std::vector<LVal> items = Items(a[1]);
         // An index that is negative or past the end gives nil, not an error.
         return n >= 0 && static_cast<size_t>(n) < items.size() ? items[n] : LVal{};
       }},
      {L"LENGTH",
       [](const std::vector<LVal>& a) {
         Arity(a, 1, 1, L"length");
         return MakeInt(static_cast<long long>(Items(a[0]).size()));
       }},
      {L"STRCAT",
       [](const std::vector<LVal>& a) {
         std::wstring out;
         for (size_t k = 0; k < a.size(); ++k) {
           out += Arg(a, k, LVal::kStr, L"stringp").s;
           // Tested after each piece, so the text never grows past the limit by more than one
           // argument.
           if (out.size() > kMaxWeight) throw LispError{L"insufficient string space"};
         }
         return MakeStr(out);
       }},
      {L"STRLEN",
       [](const std::vector<LVal>& a) {
         long long n = 0;
         for (size_t k = 0; k < a.size(); ++k) n += Arg(a, k, LVal::kStr, L"stringp").s.size();
         return MakeInt(n);
       }},
      {L"SUBSTR",
       [](const std::vector<LVal>& a) {
         // (substr text start [length]): start counts from 1; past the end the text is "".
         Arity(a, 2, 3, L"substr");
         const std::wstring& text = Arg(a, 0, LVal::kStr, L"stringp").s;
         long long start = Arg(a, 1, LVal::kInt, L"fixnump:").i;
         if (start < 1) throw LispError{L"bad argument value: positive " + Format(a[1])};
         long long length = a.size() > 2 ? Arg(a, 2, LVal::kInt, L"fixnump:").i : -1;
         if (a.size() > 2 && length < 0) throw LispError{L"bad argument value: non-negative " + Format(a[2])};
         // Tested first because wstring::substr throws when it starts past the end. (substr
         // "abcde" 2 3) starts at index 1 and gives "bcd"; a length beyond the end is cut to what
         // is there.
         if (static_cast<unsigned long long>(start) > text.size()) return MakeStr(L"");
         size_t from = static_cast<size_t>(start - 1);
         return MakeStr(length < 0 ? text.substr(from) : text.substr(from, static_cast<size_t>(length)));
       }},
      {L"ITOA",
       [](const std::vector<LVal>& a) {
         Arity(a, 1, 1, L"itoa");
         return MakeStr(std::to_wstring(Arg(a, 0, LVal::kInt, L"fixnump:").i));
       }},
      {L"ATOI",
       [](const std::vector<LVal>& a) {
         Arity(a, 1, 1, L"atoi");
         // Reads the leading integer and ignores what follows: "12mm" is 12, and a text without a
         // leading number is 0.
         return MakeInt(std::wcstoll(Arg(a, 0, LVal::kStr, L"stringp").s.c_str(), nullptr, 10));
       }},
      {L"ATOF",
       [](const std::vector<LVal>& a) {
         Arity(a, 1, 1, L"atof");
         // The leading decimal number of the text; "nan" and "inf" are no numbers here.
         const std::wstring& text = Arg(a, 0, LVal::kStr, L"stringp").s;
         size_t start = text.find_first_not_of(L" \t");
         std::wstring num = start == std::wstring::npos ? L"" : text.substr(start);
         // Cut at the first character that can't belong to a decimal number: "12.5mm" leaves
         // "12.5", and "0x10" leaves "0", so it is not read as hexadecimal.
         num = num.substr(0, num.find_first_not_of(L"0123456789.eE+-"));
         return MakeReal(std::wcstod(num.c_str(), nullptr));
       }},
      {L"RTOS",
       [](const std::vector<LVal>& a) {
         Arity(a, 1, 3, L"rtos");
         // Limits the argument before the cast, because converting a real outside int's range is
         // undefined.
         auto small = [&](size_t k) {
           double d = NumArg(a, k);
           return static_cast<int>(d >= -1000 && d <= 1000 ? d : d > 0 ? 1000 : -1000);
         };
         int mode = a.size() > 1 ? small(1) : tvx_sysvar_int(L"LUNITS", 2);
         int prec = a.size() > 2 ? small(2) : tvx_sysvar_int(L"LUPREC", 4);
         return MakeStr(RealToString(NumArg(a, 0), mode, prec));
       }},
      {L"=",
       [](const std::vector<LVal>& a) {
         Arity(a, 1, 1000, L"=");
         // Each argument is compared with the first. Lists are never = to anything, and a single
         // argument gives T.
         for (size_t k = 1; k < a.size(); ++k)
           if (!Equal(a[0], a[k]) || (a[0].kind == LVal::kList)) return LVal{};
         return MakeT();
       }},
      {L"/=",
       [](const std::vector<LVal>& a) {
         Arity(a, 2, 2, L"/=");
         return Bool(!Equal(a[0], a[1]));
       }},
      {L"<",
       [](const std::vector<LVal>& a) {
         Arity(a, 2, 1000, L"<");
         // Compares neighbours, so (< 1 2 3) is T. The first pair that fails ends it, and
         // arguments after that pair are not checked to be numbers.
         for (size_t k = 1; k < a.size(); ++k)
           if (!(NumArg(a, k - 1) < NumArg(a, k))) return LVal{};
         return MakeT();
       }},
      {L">",
       [](const std::vector<LVal>& a) {
         Arity(a, 2, 1000, L">");
         for (size_t k = 1; k < a.size(); ++k)
           if (!(NumArg(a, k - 1) > NumArg(a, k))) return LVal{};
         return MakeT();
       }},
      {L"EQ",
       [](const std::vector<LVal>& a) {
         Arity(a, 2, 2, L"eq");
         // Atoms compare by value; lists are never the same object here.
         return Bool(a[0].kind != LVal::kList && Equal(a[0], a[1]));
       }},
      {L"EQUAL",
       [](const std::vector<LVal>& a) {
         Arity(a, 2, 3, L"equal");
         // With a tolerance, numbers match when they differ by no more than it: (equal 1.0 1.05
         // 0.1) is T.
         if (a.size() == 3 && IsNumber(a[0]) && IsNumber(a[1]))
           return Bool(std::fabs(Num(a[0]) - Num(a[1])) <= NumArg(a, 2));
         return Bool(Equal(a[0], a[1]));
       }},
      {L"NOT",
       [](const std::vector<LVal>& a) {
         Arity(a, 1, 1, L"not");
         return Bool(!Truthy(a[0]));
       }},
      {L"NULL",
       [](const std::vector<LVal>& a) {
         Arity(a, 1, 1, L"null");
         return Bool(!Truthy(a[0]));
       }},
      {L"PROMPT",
       [](const std::vector<LVal>& a) {
         Arity(a, 1, 1, L"prompt");
         tvx_transcript_append(Arg(a, 0, LVal::kStr, L"stringp").s);
         return LVal{};
       }},
      // (command ...): the arguments are acedCommandS tokens; (command) alone cancels nothing here.
      {L"COMMAND",
       [](const std::vector<LVal>& a) {
         resbuf* tokens = ToResbufs(a, true);
         int rc = acedCmdS(tokens);
         // Released before the test, since the error leaves the function by a throw.
         acutRelRb(tokens);
         if (rc == RTERROR) throw LispError{L"command: the host command failed"};
         return LVal{};
       }},
      // (entlast): the drawing's last entity that is not erased, nil in an empty drawing.
      {L"ENTLAST",
       [](const std::vector<LVal>& a) {
         Arity(a, 0, 0, L"entlast");
         LVal v;
         // An entity name is read straight into the value; `kind` is set only on success.
         if (acdbEntLast(v.name) != RTNORM) return LVal{};
         v.kind = LVal::kName;
         return v;
       }},
      // (load "name"): the file found on the support path (".lsp" added when the name has no
      // extension) is read and its expressions evaluated; the value of the last one is returned.
      {L"LOAD", [](const std::vector<LVal>& a) { return Load(a); }},
  };
  return table;
}

LVal Eval(const LVal& v) {
  NestingGuard nesting;
  switch (v.kind) {
    case LVal::kSym:
      return Symbol(v.s);
    case LVal::kList:
      break;
    default:
      return v;
  }
  // There is always a first item, because an empty list is nil and was returned above.
  const LVal& head = v.items[0];
  if (head.kind != LVal::kSym) throw LispError{L"bad function: " + Format(head)};
  std::wstring name = head.s;
  // The special forms come before any lookup, so a function defined under one of these names is
  // not reached from here.
  if (name == L"QUOTE") {
    if (v.items.size() != 2) throw LispError{L"too few arguments"};
    return v.items[1];
  }
  if (name == L"SETQ") {
    LVal last;
    // Pairs are taken in order and each is stored before the next is evaluated: (setq a 1 b (+ a
    // 1)) gives b the value 2.
    for (size_t k = 1; k + 1 < v.items.size(); k += 2) {
      if (v.items[k].kind != LVal::kSym) throw LispError{L"bad argument type: symbolp " + Format(v.items[k])};
      last = Eval(v.items[k + 1]);
      // Lists of two or three numbers are kept as points, as the host's symbol table hands them out.
      resbuf* value = last.kind == LVal::kNil ? nullptr : ToResbufs({last}, true);
      // acedPutSym keeps its own copy, so the chain is released here. A nil value arrives as null
      // and removes the symbol.
      acedPutSym(v.items[k].s.c_str(), value);
      acutRelRb(value);
    }
    return last;
  }
  if (name == L"IF") {
    if (v.items.size() < 3 || v.items.size() > 4) throw LispError{L"if: too few or too many arguments"};
    // Only the chosen branch is evaluated, so the other has no side effects.
    if (Truthy(Eval(v.items[1]))) return Eval(v.items[2]);
    return v.items.size() == 4 ? Eval(v.items[3]) : LVal{};
  }
  if (name == L"PROGN") {
    LVal last;
    for (size_t k = 1; k < v.items.size(); ++k) last = Eval(v.items[k]);
    return last;
  }
  if (name == L"AND" || name == L"OR") {
    bool isAnd = name == L"AND";
    for (size_t k = 1; k < v.items.size(); ++k) {
      // Evaluation stops at the first value that decides the result. The answer is T or nil, not
      // that value.
      bool t = Truthy(Eval(v.items[k]));
      if (isAnd && !t) return LVal{};
      if (!isAnd && t) return MakeT();
    }
    return isAnd ? MakeT() : LVal{};
  }
  std::vector<LVal> args;
  // Arguments are evaluated from left to right before the function is looked up, so their effects
  // remain even when the name turns out to be unknown.
  for (size_t k = 1; k < v.items.size(); ++k) args.push_back(Eval(v.items[k]));
  // Functions defined by modules and the host's own come before the built-ins, so a module can
  // replace a built-in by defining its name.
  if (tvx_lisp_defined(name)) {
    resbuf* in = ToResbufs(args, true);
    resbuf* out = nullptr;
    int rc = CallDefined(name, in, &out);
    acutRelRb(in);
    if (rc != RTNORM) throw LispError{L"" + tvx_upper(name) + L" failed"};
    // The result now belongs here and is freed even when reading it throws because of its nesting.
    HeldRb held(out, acutRelRb);
    return ResultValue(out);
  }
  auto it = Builtins().find(name);
  if (it == Builtins().end()) throw LispError{L"no function definition: " + name};
  return it->second(args);
}

}  // namespace

// Evaluates every expression in the text and hands back the last value; the caller releases the
// chain. A start event is followed by an ended event on success or a cancelled one on a LISP
// error.
int tvx_lisp_eval(const std::wstring& text, resbuf** result) {
  if (result) *result = nullptr;
  std::wstring firstLine = text.substr(0, text.find(L'\n'));
  tvx_fire_lisp_will_start(firstLine);
  try {
    LVal value;
    std::wstring t = text;
    size_t start = t.find_first_not_of(L" \t\r\n");
    if (start != std::wstring::npos && t[start] == L'!') {
      // Takes what stands between the mark and the last character that is not blank: for "!abc "
      // the length is 3 - 0, which gives "abc".
      value = Symbol(tvx_upper(t.substr(start + 1, t.find_last_not_of(L" \t\r\n") - start)));
    } else {
      Reader reader(t);
      while (!reader.AtEnd()) value = Eval(reader.Read());
    }
    // A nil value leaves *result null. Points are off here, so a list of numbers comes back as a
    // list.
    if (result && value.kind != LVal::kNil) *result = ToResbufs({value});
    tvx_fire_lisp_ended();
    return RTNORM;
  } catch (const LispError& e) {
    tvx_transcript_append(L"\n; エラー: " + tvx_echo_cut(e.message));
    tvx_fire_lisp_cancelled();
    return RTERROR;
  }
}

const std::vector<std::wstring>& tvx_lisp_load_log() {
  // Refers to the live log, which grows with each LOAD; a caller that wants a snapshot must copy
  // it.
  return g_loads;
}

std::wstring tvx_lisp_format(const resbuf* value) {
  if (!value) return L"nil";
  try {
    // Both the conversion and the printing count nesting, so a value nested too deep comes back as
    // an error text instead of an exception.
    return Format(ResultValue(value));
  } catch (const LispError& e) {
    return L"; エラー: " + e.message;
  }
}
