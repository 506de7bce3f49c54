// DIESEL evaluation for acedMenuCmd.
#include "ed/menucmd.h"

#include <cstdlib>
#include <cwctype>
#include <vector>

#include "ed/resbuf.h"
#include "ed/sysvars.h"

namespace {

constexpr int kMaxDepth = 32;

std::wstring VarText(const std::wstring& name) {
  resbuf rb{};
  if (acedGetVar(name.c_str(), &rb) != RTNORM) return std::wstring();
  wchar_t buf[64] = L"";
  std::wstring out;
  switch (rb.restype) {
    case RTSHORT:
      out = std::to_wstring(rb.resval.rint);
      break;
    case RTLONG:
      out = std::to_wstring(rb.resval.rlong);
      break;
    case RTREAL:
      swprintf(buf, 64, L"%.6g", rb.resval.rreal);
      out = buf;
      break;
    case RTSTR:
      out = rb.resval.rstring ? rb.resval.rstring : L"";
      acutDelString(rb.resval.rstring);
      break;
    case RTPOINT:
    case RT3DPOINT:
      swprintf(buf, 64, L"%.6g,%.6g,%.6g", rb.resval.rpoint[0], rb.resval.rpoint[1], rb.resval.rpoint[2]);
      out = buf;
      break;
    default:
      break;
  }
  return out;
}

long Number(const std::wstring& s) {
  return std::wcstol(s.c_str(), nullptr, 10);
}

bool Truthy(const std::wstring& s) {
  return !s.empty() && std::wcstod(s.c_str(), nullptr) != 0.0;
}

std::wstring Upper(std::wstring s) {
  for (auto& c : s) c = static_cast<wchar_t>(std::towupper(c));
  return s;
}

bool Eval(const std::wstring& s, size_t& i, int depth, std::wstring* out);

// One "$(...)" starting at s[i] == '$'; i moves past its ")".
bool Call(const std::wstring& s, size_t& i, int depth, std::wstring* out) {
  if (depth > kMaxDepth) return false;
  i += 2;  // "$("
  std::vector<std::wstring> args(1);
  for (;;) {
    if (i >= s.size()) return false;
    wchar_t c = s[i];
    if (c == L')') {
      ++i;
      break;
    }
    if (c == L',') {
      args.emplace_back();
      ++i;
      continue;
    }
    if (c == L'$' && i + 1 < s.size() && s[i + 1] == L'(') {
      std::wstring v;
      if (!Call(s, i, depth + 1, &v)) return false;
      args.back() += v;
      continue;
    }
    if (c == L'"') {
      size_t end = s.find(L'"', i + 1);
      if (end == std::wstring::npos) return false;
      args.back() += s.substr(i + 1, end - i - 1);
      i = end + 1;
      continue;
    }
    args.back() += c;
    ++i;
  }
  const std::wstring fn = Upper(args[0]);
  const size_t n = args.size() - 1;
  if (fn == L"IF") {
    if (n < 2 || n > 3) return false;
    *out = Truthy(args[1]) ? args[2] : (n == 3 ? args[3] : std::wstring());
  } else if (fn == L"GETVAR") {
    if (n != 1) return false;
    *out = VarText(args[1]);
  } else if (fn == L"EQ") {
    if (n != 2) return false;
    *out = args[1] == args[2] ? L"1" : L"0";
  } else if (fn == L"=") {
    if (n != 2) return false;
    *out = std::wcstod(args[1].c_str(), nullptr) == std::wcstod(args[2].c_str(), nullptr) ? L"1" : L"0";
  } else if (fn == L"AND" || fn == L"OR") {
    if (n < 2) return false;
    long v = Number(args[1]);
    for (size_t k = 2; k <= n; ++k) v = fn == L"AND" ? (v & Number(args[k])) : (v | Number(args[k]));
    *out = std::to_wstring(v);
  } else {
    return false;
  }
  return true;
}

bool Eval(const std::wstring& s, size_t& i, int depth, std::wstring* out) {
  while (i < s.size()) {
    if (s[i] == L'$' && i + 1 < s.size() && s[i + 1] == L'(') {
      std::wstring v;
      if (!Call(s, i, depth, &v)) return false;
      *out += v;
    } else {
      *out += s[i++];
    }
  }
  return true;
}

}  // namespace

bool tvx_diesel_eval(const std::wstring& expression, std::wstring* result) {
  std::wstring out;
  size_t i = 0;
  if (!Eval(expression, i, 0, &out)) return false;
  if (result) *result = out;
  return true;
}

namespace {
std::vector<std::wstring> g_menuSwitches;
}  // namespace

const std::vector<std::wstring>& tvx_menu_switches() {
  return g_menuSwitches;
}

void tvx_menu_switches_clear() {
  g_menuSwitches.clear();
}

int acedMenuCmd(const wchar_t* text) {
  if (!text) return RTERROR;
  std::wstring s = text;
  // Screen and tablet menus switched by name: the stand-in has no menus to show, only the trace.
  std::wstring head = Upper(s.substr(0, 3));
  if ((head.size() >= 2 && head.compare(0, 2, L"S=") == 0) || head == L"T2=") {
    size_t eq = s.find(L'=');
    if (eq + 1 >= s.size()) return RTERROR;
    g_menuSwitches.push_back(Upper(s.substr(0, eq)) + L"=" + s.substr(eq + 1));
    return RTNORM;
  }
  if (s.size() < 2 || (s[0] != L'M' && s[0] != L'm') || s[1] != L'=') return RTERROR;
  std::wstring result;
  if (!tvx_diesel_eval(s.substr(2), &result)) return RTERROR;
  tvx_input_set_last(result);
  return RTKWORD;
}
