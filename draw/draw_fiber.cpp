#include "draw_fiber.h"

#include <cwchar>

#include "draw_utils.h"
#include "tvx_numeric.h"

bool Tvx_FiberLastPrompt(CString& out) {
  resbuf rb{};
  if (Tvx_GetVar(L"LASTPROMPT", &rb) != RTNORM || rb.restype != RTSTR) return false;
  out = rb.resval.rstring ? rb.resval.rstring : L"";
  acutDelString(rb.resval.rstring);
  return true;
}

int Tvx_FiberFindPrompt(const CString& prompt, const TCHAR* const* table, int count, const TCHAR* suffix) {
  static const TCHAR kBefore[] = L" :;.,(')\\";
  for (int i = count - 1; i >= 0; --i) {
    CString wanted = CString(table[i]) + suffix;
    if (wanted.IsEmpty()) continue;
    for (int at = prompt.Find(wanted); at >= 0; at = prompt.Find(wanted, at + 1)) {
      if (at == 0 || std::wcschr(kBefore, prompt[at - 1])) return i;
    }
  }
  return -1;
}

int Tvx_FiberPromptRow(const TCHAR* const* table, int count) {
  CString prompt;
  if (!Tvx_FiberLastPrompt(prompt)) return -2;
  int colon = prompt.Find(L':');
  if (colon >= 0) prompt = prompt.Left(colon);
  CString key;
  Tvx_PromptKey(key, prompt);
  for (int i = count - 1; i >= 0; --i) {
    CString row, rowKey;
    row = table[i];
    int c = row.Find(L':');
    if (c >= 0) row = row.Left(c);
    if (Tvx_PromptKey(rowKey, row) == key) return i;
  }
  return -1;
}

bool Tvx_FiberHostWaiting() {
  resbuf rb{};
  if (Tvx_GetVar(L"CMDNAMES", &rb) != RTNORM || rb.restype != RTSTR) return false;
  bool nested = rb.resval.rstring && std::wcschr(rb.resval.rstring, L'\'');
  acutDelString(rb.resval.rstring);
  return nested;
}

int Tvx_FiberPause() {
  if (!Tvx_FiberHostWaiting()) return RTERROR;
  return acedCommandS(RTSTR, L"\\", RTNONE);
}
