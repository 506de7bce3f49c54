// The command text of a tool box button's macro (no window involved).
#include "ed/menucmd.h"
#include "toolcmd.h"

namespace {

constexpr wchar_t kCancel = L'\x03';

CString ReplaceAll(CString text, const TCHAR* from, const TCHAR* to) {
  text.Replace(from, to);
  return text;
}

bool NoClosingSpace(wchar_t c) {
  static const wchar_t kControls[] = {2, 4, 5, 7, 8, 9, 13, 15, 16, 17, 20, 22, 26};
  if (c == L' ' || c == L'\n' || c == kCancel || c == L'\\' || c == L'+') return true;
  for (wchar_t k : kControls)
    if (c == k) return true;
  return false;
}

}  // namespace

CString Tvx_ButtonCommandText(const TCHAR* macroText, int mode, bool commandRunning) {
  CString macro = macroText ? macroText : L"";
  macro.TrimLeft();
  CString plain = ReplaceAll(ReplaceAll(macro, L"\x03", L""), L"^C", L"");
  CString s;
  const CString cc = CString(kCancel) + kCancel;
  if (mode == -2) {
    s = commandRunning ? cc + plain : plain;
  } else if (mode == 0) {
    s = ReplaceAll(ReplaceAll(macro, L"^C", L"\x03"), L"^c", L"\x03");
  } else {
    s = cc + plain;
  }
  // DIESEL parts: the host's menu evaluation gives the text; a failing one leaves "M=" + expression.
  for (int at = s.Find(L"$M=$("); at >= 0; at = s.Find(L"$M=$(", at)) {
    int depth = 0, end = s.GetLength();
    for (int i = at + 4; i < s.GetLength(); ++i) {
      if (s[i] == L'(') ++depth;
      if (s[i] == L')' && --depth == 0) {
        end = i + 1;
        break;
      }
    }
    CString expr = s.Mid(at + 3, end - at - 3);
    CString value = L"M=" + expr;
    TCHAR input[513] = L"";
    if (acedMenuCmd(value) == RTKWORD && acedGetInput(input, 513) == RTNORM) {
      value = input;
      if (value.Left(3) == L"$M=" || value.Left(3) == L"$m=") value = value.Mid(3);
    }
    s = s.Left(at) + value + s.Mid(end);
    at += value.GetLength();
  }
  s.Replace(L";", L"\n");
  s.Replace(L"^C", L"\x03");
  for (const TCHAR* p = L"BDEGHIMOPQTVZ"; *p; ++p) {
    TCHAR from[3] = {L'^', *p, 0};
    TCHAR to[2] = {static_cast<TCHAR>(*p - 64), 0};
    s.Replace(from, to);
  }
  if (!s.IsEmpty() && !NoClosingSpace(s[s.GetLength() - 1])) s += L' ';
  return s;
}

