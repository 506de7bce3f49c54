/*
 * Keeps a table per thread from windows to input contexts and reads or changes the modes stored in
 * a context. The table holds just the exceptions: a window without an entry shares the thread's
 * context. The handles given out point straight at that state, so a mode set through one window
 * shows in the others that share it.
 */
#include "win/imm.h"

#include <map>

struct tvx_input_context {
  BOOL open = FALSE;
  DWORD conversion = IME_CMODE_ALPHANUMERIC;
  DWORD sentence = IME_SMODE_PHRASEPREDICT;
};

namespace {
// The input method belongs to the UI thread, as window messages do.
struct ImmState {
  tvx_input_context threadContext;
  // Windows whose context is not the thread's (null: detached). Window handles are never reused.
  std::map<HWND, HIMC> associated;
};

ImmState& State() {
  // Built at the thread's first call and destroyed with the thread, so a pointer to its context
  // must not outlive the thread.
  thread_local ImmState state;
  return state;
}

HIMC ContextOf(HWND hwnd) {
  ImmState& s = State();
  auto it = s.associated.find(hwnd);
  return it == s.associated.end() ? &s.threadContext : it->second;
}
}  // namespace

HIMC ImmGetContext(HWND hwnd) {
  return hwnd ? ContextOf(hwnd) : nullptr;
}

BOOL ImmReleaseContext(HWND hwnd, HIMC himc) {
  return hwnd && himc ? TRUE : FALSE;
}

BOOL ImmGetConversionStatus(HIMC himc, LPDWORD conversion, LPDWORD sentence) {
  if (!himc) return FALSE;
  if (conversion) *conversion = himc->conversion;
  if (sentence) *sentence = himc->sentence;
  return TRUE;
}

BOOL ImmSetConversionStatus(HIMC himc, DWORD conversion, DWORD sentence) {
  if (!himc) return FALSE;
  himc->conversion = conversion;
  himc->sentence = sentence;
  return TRUE;
}

BOOL ImmGetOpenStatus(HIMC himc) {
  return himc ? himc->open : FALSE;
}

BOOL ImmSetOpenStatus(HIMC himc, BOOL open) {
  if (!himc) return FALSE;
  himc->open = open ? TRUE : FALSE;
  return TRUE;
}

HIMC ImmAssociateContext(HWND hwnd, HIMC himc) {
  if (!hwnd) return nullptr;
  ImmState& s = State();
  HIMC previous = ContextOf(hwnd);
  // Giving back the thread's context erases the entry; null has to be stored, because a missing
  // entry means attached.
  if (himc == &s.threadContext)
    s.associated.erase(hwnd);
  else
    s.associated[hwnd] = himc;
  return previous;
}

void tvx_imm_reset() {
  ImmState& s = State();
  s.threadContext = tvx_input_context{};
  s.associated.clear();
}
