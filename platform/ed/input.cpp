// Input functions on the event stream. Each call prints its prompt, takes answers until one fits
// (re-prompting with the host's message otherwise) and ends with RTNORM, RTNONE, RTKWORD or RTCAN.
#include "ed/input.h"
#include "ed/lastprompt.h"
#include "ed/pause_answer.h"
#include "ed/menucmd.h"

#include <cmath>
#include <cwchar>
#include <cwctype>
#include <memory>
#include <vector>

#include "ed/cmdproc.h"
#include "ed/coords.h"
#include "ed/docs.h"
#include "ed/events.h"
#include "ed/inputpoint.h"
#include "ed/internal.h"
#include "ed/lisp.h"
#include "ed/osnap.h"
#include "ed/sysvars.h"
#include "ed/text_input.h"
#include "ed/transcript.h"

namespace {

// Typed angles come in as degrees and are turned into radians with this. Angles measured between
// points are in radians from the start.
constexpr double kPi = 3.14159265358979323846;

// ParseKeywords pairs the two names by position. A match on either name answers with the global
// one.
struct Keyword {
  std::wstring local;   // as listed, capitals mark the abbreviation
  std::wstring global;  // the "_" global name, or the local one
};

// The settings for one input call. A default-made one has no flags and no keywords, so Enter then
// ends a prompt with RTNONE.
struct InitGet {
  int flags = 0;
  std::vector<Keyword> keywords;
  // Kept as raw text because tvx_initget_take hands it out unparsed and tvx_initget_keyword parses
  // it again.
  std::wstring list;  // as given to acedInitGet
};
InitGet g_init;            // applies to the next input call
// Set with each RTKWORD result of KeywordResult, by acedGetKword and by tvx_input_set_last. Points
// and numbers leave the earlier text in place.
std::wstring g_lastInput;  // acedGetInput

// Parses "Text Dimension _ Text Dimension": local keywords, then "_" and the global ones.
std::vector<Keyword> ParseKeywords(const ACHAR* list) {
  std::vector<std::wstring> local, global;
  bool globalPart = false;
  std::wstring word;
  auto flush = [&] {
    if (word.empty()) return;
    // Only a "_" standing alone switches to the global part. A word such as "_Text" stays an
    // ordinary word.
    if (word == L"_") {
      globalPart = true;
    } else if (globalPart) {
      global.push_back(word);
    } else {
      local.push_back(word);
    }
    word.clear();
  };
  for (const ACHAR* p = list ? list : L""; *p; ++p) {
    if (*p == L' ' || *p == L'\t' || *p == L',') {
      flush();
    } else {
      word += *p;
    }
  }
  // The last word has no separator after it, so it is still waiting here.
  flush();
  std::vector<Keyword> out;
  // The local list sets the length: "A B _ X" gives A/X and B/B, and surplus global names are
  // dropped.
  for (size_t i = 0; i < local.size(); ++i)
    out.push_back({local[i], i < global.size() ? global[i] : local[i]});
  return out;
}

// Whether typed text selects a keyword: the whole keyword, or (for a keyword with capitals marking
// an abbreviation) the capitals, or any prefix of the keyword at least as long as its leading
// capitals.
bool MatchKeyword(const std::wstring& typed, const std::wstring& keyword) {
  if (typed.empty()) return false;
  if (tvx_iequal(typed, keyword)) return true;
  // `caps` gathers capitals and digits from anywhere in the keyword, while `leadingCaps` counts
  // just the unbroken run at its start. "eXit" has caps "X" and a run of 0, so "X" selects it but
  // "e" does not. "LType" has a run of 2, so "LT" and "LTy" select it but "L" does not.
  std::wstring caps;
  size_t leadingCaps = 0;
  bool leading = true;
  for (wchar_t c : keyword) {
    bool upper = std::iswupper(c) || std::iswdigit(c);
    if (upper) caps += c;
    if (leading && upper) {
      ++leadingCaps;
    } else {
      leading = false;
    }
  }
  if (caps.empty() || caps.size() == keyword.size()) return false;  // all one case: the whole word
  if (tvx_iequal(typed, caps)) return true;
  return leadingCaps > 0 && typed.size() >= leadingCaps && typed.size() <= keyword.size() &&
         tvx_iequal(typed, keyword.substr(0, typed.size()));
}

// The keyword typed (local or "_global"), or empty.
bool FindKeyword(const InitGet& ig, const std::wstring& typed, std::wstring* keyword) {
  // Without the underscore the text is tried against the global names. If none fits, the full
  // text, underscore included, still goes through the local names below.
  if (!typed.empty() && typed[0] == L'_') {
    std::wstring g = typed.substr(1);
    for (const Keyword& k : ig.keywords)
      if (MatchKeyword(g, k.global)) {
        *keyword = k.global;
        return true;
      }
  }
  // The first keyword listed wins when an abbreviation fits several. The global name is returned
  // even for a local match, so callers can compare against one fixed spelling.
  for (const Keyword& k : ig.keywords)
    if (MatchKeyword(typed, k.local)) {
      *keyword = k.global;
      return true;
    }
  return false;
}

// Falls back to the origin when LASTPOINT cannot be read, so "@1,2" then means the same as "1,2".
void LastPoint(ads_point p) {
  resbuf rb{};
  if (acedGetVar(L"LASTPOINT", &rb) == RTNORM) {
    p[0] = rb.resval.rpoint[0];
    p[1] = rb.resval.rpoint[1];
    p[2] = rb.resval.rpoint[2];
  } else {
    p[0] = p[1] = p[2] = 0;
  }
}

// LASTPOINT is where the next "@" answer starts from, by way of LastPoint.
void SetLastPoint(const ads_point p) {
  resbuf rb{};
  rb.restype = RT3DPOINT;
  ads_point_set(p, rb.resval.rpoint);
  tvx_sysvar_set_internal(L"LASTPOINT", &rb, false);
}

void SetLastPrompt(const std::wstring& prompt) {
  tvx_lastprompt_show(prompt);
}

// The whole string has to be a number: "12abc" is refused, which lets the caller go on to try it
// as a keyword. On failure `out` is left unwritten.
bool ParseNumber(const std::wstring& s, double* out) {
  if (s.empty()) return false;
  wchar_t* end = nullptr;
  double v = std::wcstod(s.c_str(), &end);
  // wcstod also accepts "inf" and "nan" and returns an infinity for a value too large for a
  // double. The finite test keeps these out of the coordinates.
  if (*end != 0 || !std::isfinite(v)) return false;
  *out = v;
  return true;
}

// "x,y[,z]", "@dx,dy[,dz]", "@dist<angle", "dist<angle", "@" (the last point). Angles in degrees.
bool ParsePoint(const std::wstring& raw, ads_point out) {
  if (raw.empty()) return false;
  std::wstring s = raw;
  bool relative = s[0] == L'@';
  // Stays at the origin for an absolute point, so the sums below serve both forms.
  ads_point base = {0, 0, 0};
  if (relative) {
    LastPoint(base);
    s = s.substr(1);
    if (s.empty()) {
      ads_point_set(base, out);
      return true;
    }
  }
  // With a last point of 5,5,0 the text "@10<90" gives 5,15,0, apart from rounding. Z is taken
  // from the base, and the text after "<" must be one plain number.
  size_t lt = s.find(L'<');
  if (lt != std::wstring::npos) {
    double d, a;
    if (!ParseNumber(s.substr(0, lt), &d) || !ParseNumber(s.substr(lt + 1), &a)) return false;
    double rad = a * kPi / 180.0;
    out[0] = base[0] + d * std::cos(rad);
    out[1] = base[1] + d * std::sin(rad);
    out[2] = base[2];
    return true;
  }
  std::vector<double> v;
  size_t start = 0;
  // Each field between commas must be a number of its own. An empty field, as in "1,,2", fails in
  // ParseNumber and makes the whole text no point.
  for (;;) {
    size_t comma = s.find(L',', start);
    double n;
    if (!ParseNumber(s.substr(start, comma == std::wstring::npos ? std::wstring::npos : comma - start), &n))
      return false;
    v.push_back(n);
    if (comma == std::wstring::npos) break;
    start = comma + 1;
  }
  // A lone number is not a point. At a point prompt such text goes on to the keyword test.
  if (v.size() < 2 || v.size() > 3) return false;
  out[0] = base[0] + v[0];
  out[1] = base[1] + v[1];
  // With a last point at Z 7, "@3,4" stays at Z 7 and "@3,4,5" goes to Z 12. An absolute "3,4"
  // lies at Z 0.
  out[2] = (v.size() == 3 ? v[2] : 0.0) + (relative ? base[2] : 0.0);
  return true;
}

// One answer from the stream.
struct Answer {
  // The kind tells which field to read: `text` for kText, `pick` for kPick, `token` for kToken.
  // kEnter and kCancel carry no value.
  enum Kind { kText, kPick, kEnter, kCancel, kToken } kind = kText;
  std::wstring text;
  ads_point pick = {0, 0, 0};
  TvxEvent token;  // kToken: an entity or selection-set token of acedCommandS
};

// Tells the end of the event stream from a cancel by the user, as both end in RTCAN. It stays set
// until tvx_input_reset_ended clears it.
bool g_endedWhileWaiting = false;
// A count and not a flag, so that an inner PointInputScope ending leaves an outer one in force.
int g_pointInput = 0;  // > 0 while a point input waits
// g_computed has meaning only while this is true.
bool g_haveComputed = false;
ads_point g_computed = {0, 0, 0};

// Cursor moves while a point input waits go through the active document's input-point manager;
// the point it computes is what a pick at that position gives.
void PointHook(const TvxDirective& d) {
  // Cleared before the early returns, so a point computed for an earlier pointer position is never
  // taken for the current one.
  g_haveComputed = false;
  if (g_pointInput == 0) return;
  AcApDocument* doc = acDocManager->mdiActiveDocument();
  if (!doc) return;
  TvxPointerState ps = tvx_pointer_state();
  int history = d.verb == L"move" ? Acad::eNotDigitizer : (Acad::eNotDigitizer | Acad::eUsedPickBox);
  AcGePoint3d p = doc->inputPointManager()->tvxProcess(AcGePoint3d(ps.x, ps.y, 0), history);
  g_computed[0] = p.x;
  g_computed[1] = p.y;
  g_computed[2] = p.z;
  g_haveComputed = true;
}

// Switches PointHook on for its lifetime. The hook itself stays registered afterwards and does no
// more than clear g_haveComputed while the count is 0.
struct PointInputScope {
  PointInputScope() {
    tvx_input_install_point_hook();
    ++g_pointInput;
  }
  ~PointInputScope() { --g_pointInput; }
};

// Sixteen significant digits keep decimal values short: 0.1 is written "0.1", where seventeen
// digits would give 0.10000000000000001.
std::wstring NumText(double v) {
  wchar_t buf[64];
  std::swprintf(buf, 64, L"%.16g", v);
  return buf;
}

// The text a LISP value answers with: points as "x,y,z", numbers, strings as they are.
std::wstring SymbolAnswer(const resbuf* v) {
  // An empty string stands for "no usable value". Take asks again when a "(...)" expression gives
  // one, but treats it as Enter for "!name".
  if (!v) return L"";
  switch (v->restype) {
    case RTSHORT:
      return std::to_wstring(v->resval.rint);
    case RTLONG:
      return std::to_wstring(v->resval.rlong);
    case RTREAL:
      return NumText(v->resval.rreal);
    case RTSTR:
      return v->resval.rstring ? v->resval.rstring : L"";
    case RTPOINT:
      return NumText(v->resval.rpoint[0]) + L"," + NumText(v->resval.rpoint[1]);
    case RT3DPOINT:
      return NumText(v->resval.rpoint[0]) + L"," + NumText(v->resval.rpoint[1]) + L"," +
             NumText(v->resval.rpoint[2]);
    case RTLB: {
      // A list of two or three numbers answers as a point.
      std::wstring out;
      // Counts the items for the comma and for the final check: (1 2.5) gives "1,2.5". A list of
      // one or four numbers gives an empty string, and so does one that holds a string or an inner
      // list.
      int n = 0;
      const resbuf* r = v->rbnext;
      for (; r && r->restype != RTLE; r = r->rbnext, ++n) {
        double d;
        if (r->restype == RTSHORT) {
          d = r->resval.rint;
        } else if (r->restype == RTLONG) {
          d = r->resval.rlong;
        } else if (r->restype == RTREAL) {
          d = r->resval.rreal;
        } else {
          return L"";
        }
        out += (n ? L"," : L"") + NumText(d);
      }
      return (n == 2 || n == 3) ? out : L"";
    }
    default:
      return L"";
  }
}

// `literal`: a text answer is the text as typed; "(", "'" and "!" start nothing. `tokens`: the
// caller takes entity and selection-set answers (a selection prompt), so "!name" of a symbol that
// holds one answers with it, as the host's selection takes the set's members.
Answer Take(const std::wstring& prompt, TvxAnswerMode rawMode, bool acceptPick, bool literal = false,
            bool tokens = false) {
  // A word answer may also be a LISP expression.
  TvxAnswerMode mode = rawMode == TvxAnswerMode::kWord ? TvxAnswerMode::kCommand : rawMode;
  // Read once, so prompt, echo and cancel text follow the same choice for the whole call, even
  // when a command runs in between.
  bool quiet = tvx_input_quiet();
  if (!quiet) tvx_transcript_append(prompt);
  SetLastPrompt(prompt);
  for (;;) {
    Answer a;
    // Comes before an event is taken: a cancel here leaves the stream as it is.
    if (tvx_command_wait_for_answer() == RTCAN) {
      if (!quiet) tvx_transcript_append(L"*キャンセル*");
      a.kind = Answer::kCancel;
      return a;
    }
    TvxEvent ev = tvx_events_next(mode, prompt);
    if (ev.kind == TvxEventKind::kCancel) {
      if (!quiet) tvx_transcript_append(L"*キャンセル*");
      a.kind = Answer::kCancel;
      return a;
    }
    // Unlike the cancels above, this one prints its text even in quiet mode.
    if (ev.kind == TvxEventKind::kEnd) {
      g_endedWhileWaiting = true;
      tvx_transcript_append(L"*キャンセル*");
      a.kind = Answer::kCancel;
      return a;
    }
    if (ev.kind == TvxEventKind::kDirective) {
      const TvxDirective& d = ev.directive;
      bool button = d.verb == L"click" && !d.args.empty();
      // A right click is Enter, unless something that saw the dispatch consumed it. Then the
      // prompt goes on waiting.
      if (button && tvx_upper(d.args[0]) == L"RIGHT") {
        bool eaten = false;
        tvx_events_dispatch(d, &eaten);
        if (eaten) continue;
        tvx_events_pause_answered();
        a.kind = Answer::kEnter;
        return a;
      }
      // Without acceptPick a left click drops to the general dispatch below and does not end the
      // prompt.
      if (button && acceptPick && tvx_upper(d.args[0]) == L"LEFT") {
        // The scope has to be alive before the dispatch, because PointHook computes nothing while
        // g_pointInput is 0.
        std::unique_ptr<PointInputScope> scope;
        // Cleared so that only a point computed during this dispatch can stand in for the cursor
        // position.
        g_haveComputed = false;
        if (acceptPick) scope = std::make_unique<PointInputScope>();
        bool eaten = false;
        if (tvx_events_dispatch(d, &eaten) != RTNORM || eaten) continue;
        TvxPointerState ps = tvx_pointer_state();
        tvx_events_pause_answered();
        a.kind = Answer::kPick;
        // Prefers the point from the input-point manager. Without one, the plain cursor position
        // at Z 0 is the pick.
        a.pick[0] = g_haveComputed ? g_computed[0] : ps.x;
        a.pick[1] = g_haveComputed ? g_computed[1] : ps.y;
        a.pick[2] = g_haveComputed ? g_computed[2] : 0;
        return a;
      }
      std::unique_ptr<PointInputScope> scope;
      if (acceptPick) scope = std::make_unique<PointInputScope>();
      // Other directives, such as cursor moves, are carried out while the prompt waits. Of their
      // results only RTCAN ends it.
      if (tvx_events_dispatch(d) == RTCAN) {
        if (!quiet) tvx_transcript_append(L"*キャンセル*");
        a.kind = Answer::kCancel;
        return a;
      }
      continue;
    }
    // A token is not typed text, so it is returned before the echo and before LASTPROMPT is
    // touched.
    if (ev.tokenType != 0) {
      a.kind = Answer::kToken;
      a.token = ev;
      return a;
    }
    if (!quiet) tvx_transcript_echo(ev.text);
    // Gets the text as typed, ahead of any LISP evaluation: an answer of "!a" is recorded as "!a"
    // and not as its value.
    tvx_lastprompt_answered(ev.text);
    if (ev.text.empty()) {
      a.kind = Answer::kEnter;
      return a;
    }
    // Placed after the empty test, so a bare Enter is still kEnter for literal input, and before
    // the LISP tests, so "(abc" comes back unchanged.
    if (literal) {
      a.text = ev.text;
      return a;
    }
    // "(...)" answers with the expression's value.
    if (ev.text[0] == L'(') {
      resbuf* result = nullptr;
      int rc = tvx_lisp_eval(ev.text, &result);
      // A failed evaluation and a value with no text form both end up as empty text, which brings
      // the prompt back instead of an answer.
      a.text = rc == RTNORM ? SymbolAnswer(result) : L"";
      acutRelRb(result);
      if (a.text.empty()) {
        if (!quiet) tvx_transcript_append(prompt);
        continue;
      }
      return a;
    }
    // "'NAME" runs a transparent command, "'(...)" a LISP expression; then the prompt again.
    if (ev.text.size() > 1 && ev.text[0] == L'\'') {
      // Here the value is just printed. To answer with it, the expression is typed without the
      // quote.
      if (ev.text[1] == L'(') {
        resbuf* result = nullptr;
        if (tvx_lisp_eval(ev.text.substr(1), &result) == RTNORM)
          tvx_transcript_append(L"\n" + tvx_lisp_format(result));
        acutRelRb(result);
      } else {
        tvx_run_command(ev.text);
      }
      // The transparent input was no answer to this prompt, so this runs before the loop waits
      // again.
      tvx_events_unanswer_pause();
      if (!quiet) tvx_transcript_append(prompt);
      continue;
    }
    // "!name" answers with the LISP symbol's value.
    if (ev.text.size() > 1 && ev.text[0] == L'!') {
      resbuf* value = nullptr;
      acedGetSym(ev.text.substr(1).c_str(), &value);
      // Without `tokens` such a symbol reaches SymbolAnswer, which has no text for these types,
      // and so counts as Enter.
      if (tokens && value && (value->restype == RTPICKS || value->restype == RTENAME)) {
        a.kind = Answer::kToken;
        a.token.kind = TvxEventKind::kAnswer;
        a.token.tokenType = value->restype;
        // Both halves of the name are copied before the result buffer is released.
        a.token.name[0] = value->resval.rlname[0];
        a.token.name[1] = value->resval.rlname[1];
        acutRelRb(value);
        return a;
      }
      a.text = SymbolAnswer(value);
      acutRelRb(value);
      // An unset symbol, or one whose value has no text form, answers as Enter. Each caller then
      // applies its own rule for Enter, such as RSG_NONULL.
      if (a.text.empty()) {
        a.kind = Answer::kEnter;
        return a;
      }
      return a;
    }
    a.text = ev.text;
    return a;
  }
}

// The functions that prompt through Take leave through here on a cancel, so that the command
// processor is told before RTCAN goes back.
int Cancelled() {
  tvx_command_note_cancel();
  return RTCAN;
}

// Copies text to a caller's buffer: RTINPUTTRUNCATED when it does not fit.
int CopyOut(const std::wstring& text, ACHAR* out, size_t len) {
  if (!out || len == 0) return RTERROR;
  // The terminator needs room too: "Line" fits a buffer of 5, while a buffer of 4 receives "Lin"
  // and RTINPUTTRUNCATED.
  if (text.size() + 1 > len) {
    std::wmemcpy(out, text.c_str(), len - 1);
    out[len - 1] = 0;
    return RTINPUTTRUNCATED;
  }
  std::wmemcpy(out, text.c_str(), text.size() + 1);
  return RTNORM;
}

// The keyword or arbitrary-input result of a typed answer; 0 when it is neither.
int KeywordResult(const InitGet& ig, const std::wstring& text) {
  std::wstring kw;
  // Keywords go first, so with RSG_OTHER an abbreviation is still stored under its global name.
  // Text that matches nothing is then stored as typed.
  if (FindKeyword(ig, text, &kw)) {
    g_lastInput = kw;
    return RTKWORD;
  }
  if (ig.flags & RSG_OTHER) {
    g_lastInput = text;
    return RTKWORD;
  }
  return 0;
}

// Clearing on take is what limits acedInitGet to one call. Callers take the settings once, before
// their loop, so a repeated prompt keeps the same rules and a nested input call does not inherit
// them.
InitGet TakeInitGet() {
  InitGet ig = g_init;
  g_init = InitGet{};
  return ig;
}

// Checks NOZERO / NONEG; prints the host's message when the value is refused.
bool ValueAllowed(const InitGet& ig, double v) {
  if ((ig.flags & RSG_NOZERO) && v == 0) {
    tvx_transcript_append(L"\n値は 0 以外でなければなりません。");
    return false;
  }
  if ((ig.flags & RSG_NONEG) && v < 0) {
    tvx_transcript_append(L"\n値は正でなければなりません。");
    return false;
  }
  return true;
}

// An object-snap word typed before a point, at any prompt that takes a point: "NON"/"NONE" (also
// with "_") turns snapping off for the next point; a mode word ("END", "_mid,cen") snaps the next
// point, typed or picked, with those modes only. Without a word the running modes (OSMODE) apply
// to picks only: typed points are never snapped otherwise.
struct SnapOverride {
  bool noSnap = false;
  int mask = 0;

  // True when the text is an override word (it then applies to the next point).
  bool Take(const std::wstring& text) {
    std::wstring upper = tvx_upper(text);
    if (upper == L"NON" || upper == L"NONE" || upper == L"_NON" || upper == L"_NONE") {
      // Each word replaces the one before it: "END" followed by "NON" leaves snapping off.
      noSnap = true;
      mask = 0;
      return true;
    }
    int m = tvx_osnap_mask(text);
    // Text of one or two characters is never taken as a snap mode.
    if (m > 0 && text.size() >= 3) {
      mask = m;
      noSnap = false;
      return true;
    }
    return false;
  }

  // Nothing in the aperture leaves the point as it is.
  void Apply(ads_point pt, bool picked) const {
    ads_point snapped;
    if (noSnap) return;
    // An explicit mode shuts out the running modes even when it finds nothing; the point is then
    // left where it was.
    if (mask > 0) {
      if (tvx_osnap_mask_point(pt, mask, snapped)) ads_point_set(snapped, pt);
    } else if (picked && tvx_osnap_mask_point(pt, tvx_sysvar_int(L"OSMODE") & 0x7FFF, snapped)) {
      ads_point_set(snapped, pt);
    }
  }
};

int GetPointImplInner(const ads_point base, const ACHAR* prompt, ads_point result, bool corner,
                      const InitGet& ig);

// Returns its own list, so a reactor that is added or removed during a callback does not disturb
// the caller's loop.
std::vector<AcEdInputContextReactor*> ContextReactors() {
  AcApDocument* doc = acDocManager->curDocument();
  return doc ? doc->inputPointManager()->tvxReactors() : std::vector<AcEdInputContextReactor*>{};
}

// Wraps the prompt loop in reactor notices. endGetPoint follows for every outcome, including
// cancel and Enter.
int GetPointImpl(const ads_point base, const ACHAR* prompt, ads_point result, bool corner) {
  InitGet ig = TakeInitGet();
  std::wstring keywords;
  for (const Keyword& k : ig.keywords) keywords += (keywords.empty() ? L"" : L" ") + k.local;
  AcGePoint3d basePt = base ? AcGePoint3d(base[0], base[1], base[2]) : AcGePoint3d();
  for (AcEdInputContextReactor* r : ContextReactors())
    r->beginGetPoint(base ? &basePt : nullptr, prompt, ig.flags, keywords.c_str());
  int rc = GetPointImplInner(base, prompt, result, corner, ig);
  // `result` is written only with RTNORM, so for other outcomes the reactors get the origin.
  AcGePoint3d out = rc == RTNORM ? AcGePoint3d(result[0], result[1], result[2]) : AcGePoint3d();
  // Points into g_lastInput, so it holds only as long as no reactor changes the last input during
  // the loop.
  const ACHAR* kw = rc == RTKWORD ? g_lastInput.c_str() : nullptr;
  // The list is fetched anew, so the reactors told here are those registered once the prompt has
  // ended.
  for (AcEdInputContextReactor* r : ContextReactors())
    r->endGetPoint(static_cast<Acad::PromptStatus>(rc), out, kw);
  return rc;
}

// With LIMCHECK on, a point (in the UCS) must lie within the limits, which are world X and Y.
bool OutsideLimits(const ads_point pt) {
  // The test is off unless LIMCHECK is exactly 1, and a limit that cannot be read also lets the
  // point through.
  if (tvx_sysvar_int(L"LIMCHECK", 0) != 1) return false;
  resbuf lo{}, hi{};
  if (acedGetVar(L"LIMMIN", &lo) != RTNORM || acedGetVar(L"LIMMAX", &hi) != RTNORM) return false;
  AcGeMatrix3d ucs;
  if (acedGetCurrentUCS(ucs) != RTNORM) ucs = AcGeMatrix3d::kIdentity;
  // The current UCS matrix takes the point to world coordinates, where the limits are given. Z
  // plays no part in the comparison.
  AcGePoint3d w = ucs * AcGePoint3d(pt[0], pt[1], pt[2]);
  // Keeps points on the border inside despite rounding: with LIMMAX at X 420, 420 passes and
  // 420.001 is refused.
  const double tol = 1e-10;
  return w.x < lo.resval.rpoint[0] - tol || w.y < lo.resval.rpoint[1] - tol || w.x > hi.resval.rpoint[0] + tol ||
         w.y > hi.resval.rpoint[1] + tol;
}

int GetPointImplInner(const ads_point base, const ACHAR* prompt, ads_point result, bool corner,
                      const InitGet& ig) {
  std::wstring p = prompt ? prompt : L"\n点を指定: ";
  // Lives outside the loop because an override word and the point it applies to arrive as two
  // separate answers.
  SnapOverride snap;
  // "TT" (temporary tracking) makes the next point a tracking point only: it becomes the last
  // point for "@" answers and the prompt goes on waiting.
  bool tracking = false;
  for (;;) {
    Answer a = Take(p, TvxAnswerMode::kWord, true);
    if (a.kind == Answer::kCancel) return Cancelled();
    if (a.kind == Answer::kEnter) {
      // Asks again without a message; the next Take prints the prompt.
      if (ig.flags & RSG_NONULL) continue;
      return RTNONE;
    }
    ads_point pt;
    if (a.kind == Answer::kToken) {
      if (!a.token.hasPoint) {
        tvx_transcript_append(L"\n点またはオプション キーワードが必要です。");
        continue;
      }
      ads_point_set(a.token.point, pt);
    } else if (a.kind == Answer::kPick) {
      ads_point_set(a.pick, pt);
    } else if (!ParsePoint(a.text, pt)) {
      // Order matters here. Coordinates come first, then keywords, then snap words, then "TT", so
      // a keyword "End" wins over the snap mode. With RSG_OTHER all remaining text returns at this
      // line and never reaches the snap words.
      if (int kw = KeywordResult(ig, a.text)) return kw;
      if (snap.Take(a.text)) continue;
      std::wstring upper = tvx_upper(a.text);
      if (upper == L"TT" || upper == L"_TT") {
        tracking = true;
        continue;
      }
      tvx_transcript_append(L"\n点またはオプション キーワードが必要です。");
      continue;
    }
    snap.Apply(pt, a.kind == Answer::kPick);
    (void)corner;
    (void)base;
    // "TT", then "10,10", then "@5,0" returns 15,10: the first point only moves LASTPOINT. A snap
    // word given for it is used up, and it skips the limits test.
    if (tracking) {
      tracking = false;
      snap = SnapOverride{};
      SetLastPoint(pt);
      continue;
    }
    // Tested after snapping, since the snap may have moved the point across a limit. RSG_NOLIM
    // turns the test off.
    if (!(ig.flags & RSG_NOLIM) && OutsideLimits(pt)) {
      tvx_transcript_append(L"\n**範囲外です");
      continue;
    }
    ads_point_set(pt, result);
    // The caller gets the point either way, but LASTPOINT follows it only while
    // tvx_in_host_command() holds.
    if (tvx_in_host_command()) SetLastPoint(pt);
    return RTNORM;
  }
}

// Ignores Z: two points directly above each other are at distance 0.
double Distance2d(const ads_point a, const ads_point b) {
  return std::hypot(b[0] - a[0], b[1] - a[1]);
}

// Distance or angle: a number, or points (the second one asked for when no base is given). An
// object-snap word may come before the point, as at any point prompt.
int GetDistOrAngle(const ads_point base, const ACHAR* prompt, ads_real* result, bool angle, bool orient) {
  InitGet ig = TakeInitGet();
  std::wstring p = prompt ? prompt : (angle ? L"\n角度を指定: " : L"\n距離を指定: ");
  SnapOverride snap;
  for (;;) {
    Answer a = Take(p, TvxAnswerMode::kWord, true);
    if (a.kind == Answer::kCancel) return Cancelled();
    if (a.kind == Answer::kEnter) {
      if (ig.flags & RSG_NONULL) continue;
      return RTNONE;
    }
    double value;
    ads_point first;
    bool isPoint = a.kind == Answer::kPick || ParsePoint(a.text, first);
    if (a.kind == Answer::kPick) ads_point_set(a.pick, first);
    // Tested before the point case. A lone number is the value itself, with typed angles read as
    // degrees: 180 becomes pi.
    if (a.kind == Answer::kText && ParseNumber(a.text, &value)) {
      if (angle) value = value * kPi / 180.0;
    } else if (isPoint) {
      snap.Apply(first, a.kind == Answer::kPick);
      // The word applied to the first point only. The second one is asked for by GetPointImpl,
      // which keeps its own override.
      snap = SnapOverride{};
      ads_point from, to;
      if (base) {
        ads_point_set(base, from);
        ads_point_set(first, to);
      } else {
        ads_point_set(first, from);
        // The settings were taken at the top, so this prompt has neither flags nor keywords. Enter
        // here starts the whole question over.
        int rc = GetPointImpl(first, L"\n2 点目を指定: ", to, false);
        // The inner call has already been through Cancelled(), so the cancel is not noted a second
        // time.
        if (rc == RTCAN) return RTCAN;
        if (rc != RTNORM) continue;
      }
      // atan2 gives -pi to pi from the X axis: from 0,0 to 0,-1 it is -pi/2, which the code below
      // turns into 3*pi/2.
      value = angle ? std::atan2(to[1] - from[1], to[0] - from[0]) : Distance2d(from, to);
    } else {
      if (int kw = KeywordResult(ig, a.text)) return kw;
      if (snap.Take(a.text)) continue;
      tvx_transcript_append(angle ? L"\n角度、2 点、またはオプション キーワードが必要です。"
                                  : L"\n距離、2 点、またはオプション キーワードが必要です。");
      continue;
    }
    if (angle) {
      // With ANGBASE at pi/2, a typed 90 gives 0 from acedGetAngle but pi/2 from acedGetOrient.
      if (!orient) value -= tvx_sysvar_real(L"ANGBASE");
      // fmod keeps the sign, so a negative rest needs one more turn: -450 degrees becomes -90 and
      // then 270.
      value = std::fmod(value, 2 * kPi);
      if (value < 0) value += 2 * kPi;
    } else if (!ValueAllowed(ig, value)) {
      continue;
    }
    *result = value;
    return RTNORM;
  }
}

}  // namespace

// Replaces whatever settings were still pending. A null list means no keywords.
int acedInitGet(int flags, const ACHAR* keywords) {
  g_init.flags = flags;
  g_init.keywords = ParseKeywords(keywords);
  g_init.list = keywords ? keywords : L"";
  return RTNORM;
}

// For input read outside the loops here: takes the pending settings, which are then gone for the
// next call.
TvxInitGet tvx_initget_take() {
  InitGet ig = TakeInitGet();
  return {ig.flags, ig.list};
}

// The counterpart to tvx_initget_take. A match returns RTKWORD and sets what acedGetInput gives; 0
// means the text is neither a keyword nor allowed as free input.
int tvx_initget_keyword(const TvxInitGet& settings, const std::wstring& text) {
  InitGet ig;
  ig.flags = settings.flags;
  ig.keywords = ParseKeywords(settings.keywords.c_str());
  return KeywordResult(ig, text);
}

int acedGetPoint(const ads_point base, const ACHAR* prompt, ads_point result) {
  // Returns before the settings are taken, so a pending acedInitGet still waits for the next call.
  if (!result) return RTERROR;
  return GetPointImpl(base, prompt, result, false);
}

// Unlike acedGetPoint it needs a base point. The prompt loop is the same.
int acedGetCorner(const ads_point base, const ACHAR* prompt, ads_point result) {
  if (!result || !base) return RTERROR;
  return GetPointImpl(base, prompt, result, true);
}

int acedGetDist(const ads_point base, const ACHAR* prompt, ads_real* result) {
  if (!result) return RTERROR;
  return GetDistOrAngle(base, prompt, result, false, false);
}

int acedGetAngle(const ads_point base, const ACHAR* prompt, ads_real* result) {
  if (!result) return RTERROR;
  return GetDistOrAngle(base, prompt, result, true, false);
}

// Differs from acedGetAngle in leaving ANGBASE out, so the angle is always counted from the X
// axis.
int acedGetOrient(const ads_point base, const ACHAR* prompt, ads_real* result) {
  if (!result) return RTERROR;
  return GetDistOrAngle(base, prompt, result, true, true);
}

int acedGetReal(const ACHAR* prompt, ads_real* result) {
  if (!result) return RTERROR;
  InitGet ig = TakeInitGet();
  std::wstring p = prompt ? prompt : L"\n実数を入力: ";
  for (;;) {
    Answer a = Take(p, TvxAnswerMode::kWord, false);
    if (a.kind == Answer::kCancel) return Cancelled();
    if (a.kind == Answer::kEnter) {
      if (ig.flags & RSG_NONULL) continue;
      return RTNONE;
    }
    double v;
    // The number test comes first, so a keyword made of digits alone cannot be chosen at this
    // prompt.
    if (!ParseNumber(a.text, &v)) {
      if (int kw = KeywordResult(ig, a.text)) return kw;
      tvx_transcript_append(L"\n数値またはオプション キーワードが必要です。");
      continue;
    }
    if (!ValueAllowed(ig, v)) continue;
    *result = v;
    return RTNORM;
  }
}

int acedGetInt(const ACHAR* prompt, int* result) {
  if (!result) return RTERROR;
  InitGet ig = TakeInitGet();
  std::wstring p = prompt ? prompt : L"\n整数を入力: ";
  for (;;) {
    Answer a = Take(p, TvxAnswerMode::kWord, false);
    if (a.kind == Answer::kCancel) return Cancelled();
    if (a.kind == Answer::kEnter) {
      if (ig.flags & RSG_NONULL) continue;
      return RTNONE;
    }
    wchar_t* end = nullptr;
    long v = std::wcstol(a.text.c_str(), &end, 10);
    // Text left over after the digits means no integer: "12.5" stops at the point and goes on to
    // the keyword test.
    if (*end != 0) {
      if (int kw = KeywordResult(ig, a.text)) return kw;
      tvx_transcript_append(L"\n整数またはオプション キーワードが必要です。");
      continue;
    }
    // wcstol returns the largest or smallest long on overflow, so digits too long for a long are
    // refused here as well.
    if (v < -32768 || v > 32767) {
      tvx_transcript_append(L"\n値は -32768 から 32767 の範囲でなければなりません。");
      continue;
    }
    if (!ValueAllowed(ig, static_cast<double>(v))) continue;
    *result = static_cast<int>(v);
    return RTNORM;
  }
}

int acedGetString(int cronly, const ACHAR* prompt, ACHAR* result, size_t len) {
  if (!result || len == 0) return RTERROR;
  g_init = InitGet{};  // acedInitGet does not apply to text input
  Answer a = Take(prompt ? prompt : L"", cronly ? TvxAnswerMode::kLine : TvxAnswerMode::kWord, false);
  if (a.kind == Answer::kCancel) {
    result[0] = 0;
    return Cancelled();
  }
  // Enter gives an empty string with RTNORM, not RTNONE as at the number and point prompts.
  return CopyOut(a.kind == Answer::kEnter ? L"" : a.text, result, len);
}

// Like acedGetString with a whole line, except that "(", "'" and "!" at the start are plain text.
int tvx_get_text_literal(const ACHAR* prompt, ACHAR* result, size_t len) {
  if (!result || len == 0) return RTERROR;
  g_init = InitGet{};
  Answer a = Take(prompt ? prompt : L"", TvxAnswerMode::kLine, false, true);
  if (a.kind == Answer::kCancel) {
    result[0] = 0;
    return Cancelled();
  }
  return CopyOut(a.kind == Answer::kEnter ? L"" : a.text, result, len);
}

int acedGetKword(const ACHAR* prompt, ACHAR* result, size_t len) {
  if (!result || len == 0) return RTERROR;
  InitGet ig = TakeInitGet();
  std::wstring p = prompt ? prompt : L"";
  for (;;) {
    Answer a = Take(p, TvxAnswerMode::kWord, false);
    if (a.kind == Answer::kCancel) return Cancelled();
    if (a.kind == Answer::kEnter) {
      if (ig.flags & RSG_NONULL) continue;
      result[0] = 0;
      return RTNONE;
    }
    std::wstring kw;
    if (FindKeyword(ig, a.text, &kw) || (ig.flags & RSG_OTHER)) {
      // `kw` is empty when RSG_OTHER let the text through, and then the typed text is the answer.
      // The full text is kept here even when CopyOut has to cut it for the caller's buffer.
      g_lastInput = kw.empty() ? a.text : kw;
      return CopyOut(g_lastInput, result, len);
    }
    tvx_transcript_append(L"\nオプション キーワードが無効です。");
  }
}

void tvx_input_set_last(const std::wstring& text) {
  g_lastInput = text;
}

// Reading does not clear the text, so repeated calls give the same answer until another one is
// stored.
int acedGetInput(ACHAR* result, size_t len) {
  return CopyOut(g_lastInput, result, len);
}

bool acedUsrBrk() {
  TvxDirective d;
  // Only looks at the next directive. It is removed from the stream just when it is Esc, so other
  // waiting input is left for the next prompt.
  if (!tvx_events_peek_directive(&d)) return false;
  // Both "ESC" and longer names such as "ESCAPE" count. Letting the key go ("UP") does not.
  bool esc =
      d.verb == L"esc" || (d.verb == L"key" && d.args.size() == 2 &&
                           tvx_upper(d.args[1]).rfind(L"ESC", 0) == 0 && tvx_upper(d.args[0]) != L"UP");
  if (esc) tvx_events_pop_directive();
  return esc;
}

bool tvx_input_ended_while_waiting() {
  return g_endedWhileWaiting;
}
void tvx_input_reset_ended() {
  g_endedWhileWaiting = false;
}

int acedGrRead(int track, int* type, resbuf* result) {
  if (!type || !result) return RTERROR;
  for (;;) {
    TvxEvent ev = tvx_events_next(TvxAnswerMode::kWord);
    if (ev.kind == TvxEventKind::kEnd) {
      g_endedWhileWaiting = true;
      return RTCAN;
    }
    if (ev.kind == TvxEventKind::kCancel) return RTCAN;
    // An answer of "ab" returns 97 for the "a" and puts "b " back, so the next call goes on with
    // the "b".
    if (ev.kind == TvxEventKind::kAnswer) {
      // Typed text arrives one keystroke at a time; an empty answer is a typed "\n" (code 10).
      if (ev.text.size() > 1) tvx_events_unread(ev.text.substr(1) + L" ");
      *type = 2;
      result->restype = RTSHORT;
      result->resval.rint = ev.text.empty() ? 10 : static_cast<short>(ev.text[0]);
      return RTNORM;
    }
    const TvxDirective& d = ev.directive;
    bool eaten = false;
    int rc = tvx_events_dispatch(d, &eaten);
    if (rc == RTCAN) return RTCAN;
    // Events consumed during the dispatch are not reported to the caller; the loop waits for the
    // next one.
    if (rc != RTNORM || eaten) continue;
    TvxPointerState ps = tvx_pointer_state();
    std::wstring button = d.args.empty() ? L"" : tvx_upper(d.args[0]);
    // Moves are reported only when the lowest bit of `track` is set. Otherwise they end in the
    // last branch and the wait goes on.
    if (d.verb == L"move" && (track & 1)) {
      *type = 5;
    } else if (d.verb == L"click" && button == L"LEFT") {
      *type = 3;
    } else if (d.verb == L"click" && button == L"RIGHT") {
      *type = 12;
    } else if (d.verb == L"key" && d.args.size() == 2 && tvx_upper(d.args[0]) != L"UP") {
      std::wstring key = tvx_upper(d.args[1]);
      // A name that is neither listed nor a single character has no code. The 0 makes the loop
      // skip the key.
      int code = key == L"ENTER" || key == L"RETURN" ? 13
                 : key == L"SPACE"                   ? 32
                 : key == L"TAB"                     ? 9
                 : key.size() == 1                   ? key[0]
                                                     : 0;
      if (code == 0) continue;
      *type = 2;
      result->restype = RTSHORT;
      result->resval.rint = static_cast<short>(code);
      return RTNORM;
    } else {
      continue;
    }
    // Moves and clicks meet here. The position is the plain cursor position at Z 0, with neither
    // the snap modes nor g_computed applied.
    result->restype = RT3DPOINT;
    result->resval.rpoint[0] = ps.x;
    result->resval.rpoint[1] = ps.y;
    result->resval.rpoint[2] = 0;
    return RTNORM;
  }
}

int tvx_input_answer(const std::wstring& prompt, bool spaces, std::wstring* text, double pick[3],
                     TvxEvent* token) {
  // A null `pick` or `token` switches that kind of answer off in Take, so the kPick case below can
  // write to `pick` unchecked.
  Answer a = Take(prompt, spaces ? TvxAnswerMode::kLine : TvxAnswerMode::kWord, pick != nullptr, false,
                  token != nullptr);
  // Cleared first, so the caller finds no old text after a pick, a token, Enter or a cancel.
  if (text) text->clear();
  switch (a.kind) {
    case Answer::kToken:
      if (token) *token = a.token;
      // The token type itself is the return code, for example RTPICKS or RTENAME.
      return a.token.tokenType;
    case Answer::kCancel:
      return Cancelled();
    case Answer::kEnter:
      return RTNONE;
    case Answer::kPick:
      for (int k = 0; k < 3; ++k) pick[k] = a.pick[k];
      return RTNORM;
    default:
      if (text) *text = a.text;
      // Stands for any typed text here, not just a keyword. The caller has still to test it, for
      // instance with tvx_initget_keyword or tvx_parse_point.
      return RTKWORD;  // a typed answer
  }
}

bool tvx_parse_point(const std::wstring& text, double out[3]) {
  return ParsePoint(text, out);
}

void tvx_input_install_point_hook() {
  // A static local is initialised once, so repeated calls never register the hook twice.
  static bool hooked = [] {
    tvx_events_add_pointer_hook(PointHook);
    return true;
  }();
  (void)hooked;
}

// Returns false and leaves `out` alone when no point was computed at the last pointer event.
bool tvx_input_computed_point(double out[3]) {
  if (!g_haveComputed) return false;
  for (int k = 0; k < 3; ++k) out[k] = g_computed[k];
  return true;
}

namespace {
// The fiber model's command-line lines (lastprompt.h).
std::wstring g_shownPrompt;  // the prompt shown last
std::wstring g_heldPrompt;   // shown after a typed answer, not yet completed by a line break
bool g_answerLine = false;   // LASTPROMPT holds an answered line
// Needed beside g_heldPrompt because a held prompt may itself be empty.
bool g_held = false;

// The cast is there because resbuf has a non-const string pointer. `text` has to live until the
// call returns.
void SetLastPromptVar(const std::wstring& text) {
  resbuf rb{};
  rb.restype = RTSTR;
  rb.resval.rstring = const_cast<ACHAR*>(text.c_str());
  tvx_sysvar_set_internal(L"LASTPROMPT", &rb, false);
}
}  // namespace

void tvx_lastprompt_show(const std::wstring& prompt) {
  // LASTPROMPT is kept without the leading line breaks. A prompt made up of nothing else is stored
  // as empty.
  size_t start = prompt.find_first_not_of(L"\n");
  if (start == std::wstring::npos)
    g_shownPrompt.clear();
  else
    g_shownPrompt.assign(prompt, start, std::wstring::npos);
  // After "Point: " is answered with "1,2", LASTPROMPT reads "Point: 1,2". A "Next: " shown before
  // a line break is printed is held, and tvx_lastprompt_printed puts it in once the break comes.
  // g_shownPrompt changes at once, because the next answer is appended to it.
  if (acedFiberWorld() && g_answerLine) {
    g_heldPrompt = g_shownPrompt;
    g_held = true;
    return;
  }
  SetLastPromptVar(g_shownPrompt);
}

void tvx_lastprompt_answered(const std::wstring& answer) {
  if (!acedFiberWorld()) return;
  SetLastPromptVar(g_shownPrompt + answer);
  g_answerLine = true;
  // The answer was joined to the newest prompt, so a held copy of that prompt is no longer due.
  g_held = false;
}

void tvx_lastprompt_printed(const std::wstring& text) {
  // Text without a line break leaves the answered line on show, and so leaves a held prompt
  // waiting.
  if (!g_answerLine || text.find(L'\n') == std::wstring::npos) return;
  g_answerLine = false;
  if (g_held) SetLastPromptVar(g_heldPrompt);
  g_held = false;
}

// Clears the held state along with the variable, so no prompt from before the reset can turn up
// later.
void tvx_lastprompt_reset() {
  g_shownPrompt.clear();
  g_heldPrompt.clear();
  g_answerLine = false;
  g_held = false;
  SetLastPromptVar(L"");
}

// Outside the fiber model the message is stored only on request through `always`. Inside it the
// message counts as an answered line, so the next prompt waits for a line break and a prompt held
// until now is dropped.
void tvx_lastprompt_message(const std::wstring& text, bool always) {
  if (!acedFiberWorld()) {
    if (always) SetLastPromptVar(text);
    return;
  }
  SetLastPromptVar(text);
  g_answerLine = true;
  g_held = false;
}
