/*
 * Stands in for the COM automation server named by kProgId, answering from a text script instead
 * of running the real program. tvx_dornel_option reads the script file, tvx_dornel_parse turns it
 * into canned answers and failure switches, and tvx_dornel_register installs a factory that builds
 * objects through NewObject. Objects from one registration share a single Server, so a file method
 * called on one object decides what Result returns on another. Result answers for the file method
 * called last, so that call has to come first.
 */
#include "mfc/dornel_fake.h"

#include <fstream>
#include <memory>
#include <sstream>

#include "mfc/ui_events.h"
#include "mfc/winuser.h"
#include "ed/transcript.h"
#include "win/com.h"
#include "win/registry.h"

namespace {

const wchar_t kProgId[] = L"Dornel.DrnLS2019";
const wchar_t kZuwaku[] = L"Software\\VB and VBA Program Settings\\Dornel2019\\Zuwaku";

// The set has \r but no \n: the parser splits at \n itself, and a CRLF line still carries its \r.
std::wstring Trim(const std::wstring& s) {
  size_t a = s.find_first_not_of(L" \t\r");
  if (a == std::wstring::npos) return L"";
  size_t b = s.find_last_not_of(L" \t\r");
  return s.substr(a, b - a + 1);
}

// Empty pieces are kept, so "a||b" gives "a", "", "b", and an empty string gives one empty piece,
// not none.
std::vector<std::wstring> SplitBars(const std::wstring& s) {
  std::vector<std::wstring> out;
  size_t start = 0;
  for (;;) {
    size_t bar = s.find(L'|', start);
    out.push_back(Trim(s.substr(start, bar == std::wstring::npos ? std::wstring::npos : bar - start)));
    if (bar == std::wstring::npos) break;
    start = bar + 1;
  }
  return out;
}

// What one registration of the server shares across its objects: the script and what has been read.
struct Server {
  TvxDornelScript script;
  // Per method name, the index of the next answer to hand out.
  std::map<std::wstring, size_t> read;
  std::wstring last;  // the method called last
  HWND window = nullptr;
};

std::wstring ReadValue(HKEY key, const wchar_t* name, bool* found) {
  wchar_t buf[1024];
  DWORD type = 0, size = sizeof buf;
  *found = RegQueryValueExW(key, name, nullptr, &type, reinterpret_cast<BYTE*>(buf), &size) == ERROR_SUCCESS &&
           type == REG_SZ;
  if (!*found) return L"";
  // Registry strings may be stored without a terminator, so one is written here. size counts
  // bytes, hence the division, and the cap at 1023 keeps the write inside buf when the data fills
  // it.
  buf[std::min<size_t>(size / sizeof(wchar_t), 1023)] = 0;
  return buf;
}

void NoteZuwaku() {
  HKEY key = nullptr;
  std::wstring line = L"[UI] Dornel Zuwaku:";
  if (RegOpenKeyExW(HKEY_CURRENT_USER, kZuwaku, 0, KEY_READ, &key) == ERROR_SUCCESS) {
    std::vector<std::wstring> names = {L"MDB", L"Lot", L"FileID"};
    // Beyond Val99 too, so that a slot written past the record's end shows.
    for (int k = 0; k < 1000; ++k) {
      wchar_t n[8];
      // %02d is a minimum width: 5 gives Val05 and 100 gives Val100. The longest name, Val999,
      // fits in 8 characters with its terminator.
      swprintf(n, 8, L"Val%02d", k);
      names.push_back(n);
    }
    for (const std::wstring& n : names) {
      bool found = false;
      std::wstring v = ReadValue(key, n.c_str(), &found);
      if (found) line += L" " + n + L"=" + v;
    }
    RegCloseKey(key);
  }
  tvx_ui_note(line);
}

void OpenWindow(Server* s, const wchar_t* title) {
  // One window per Server: a new call replaces the previous one. IsWindow guards against a handle
  // whose window has already gone.
  if (s->window && IsWindow(s->window)) DestroyWindow(s->window);
  s->window = CreateWindowExW(0, L"Static", title, WS_POPUP | WS_VISIBLE | WS_SYSMENU, 0, 0, 400, 300, nullptr,
                              nullptr, nullptr, nullptr);
}

// Takes a string passed by value or by reference; any other variant type reads as empty.
std::wstring Text(const VARIANT& v) {
  if (v.vt == VT_BSTR) return v.bstrVal ? v.bstrVal : L"";
  if (v.vt == (VT_BYREF | VT_BSTR) && v.pbstrVal && *v.pbstrVal) return *v.pbstrVal;
  return L"";
}

IDispatch* NewObject(const std::shared_ptr<Server>& s) {
  auto* o = new TvxDispatchObject();
  // Each member's lambda holds its own shared_ptr, so the Server outlives the factory for as long
  // as an object exists.
  auto failing = [s](const wchar_t* what) { return s->script.failures.count(what) > 0; };
  o->AddMember(L"LoadFile", [s, failing](WORD, const std::vector<VARIANT>&, VARIANT*) -> HRESULT {
    if (failing(L"member")) return DISP_E_MEMBERNOTFOUND;
    s->last = L"LoadFile";
    OpenWindow(s.get(), L"Dornel - 呼び出す図面ﾌｧｲﾙの選択");
    tvx_ui_note(L"[UI] Dornel LoadFile()");
    return S_OK;
  });
  o->AddMember(L"SaveFile", [s, failing](WORD, const std::vector<VARIANT>& args, VARIANT*) -> HRESULT {
    if (failing(L"member")) return DISP_E_MEMBERNOTFOUND;
    if (args.size() != 1) return DISP_E_BADPARAMCOUNT;
    s->last = L"SaveFile";
    OpenWindow(s.get(), L"Dornel - 登録先ﾌｫﾙﾀﾞの選択");
    tvx_ui_note(L"[UI] Dornel SaveFile(\"" + Text(args[0]) + L"\")");
    NoteZuwaku();
    return S_OK;
  });
  o->AddMember(L"OvwFile", [s, failing](WORD, const std::vector<VARIANT>& args, VARIANT*) -> HRESULT {
    if (failing(L"member")) return DISP_E_MEMBERNOTFOUND;
    // A wrong argument count is also reported as a type mismatch here, and the third argument must
    // be exactly VT_I4. These checks precede the change to last, so a refused call leaves Result
    // answering for the earlier method.
    if (args.size() != 3 || args[2].vt != VT_I4) return DISP_E_TYPEMISMATCH;
    s->last = L"OvwFile";
    OpenWindow(s.get(), L"Dornel - 上書き登録するﾌｧｲﾙの選択");
    tvx_ui_note(L"[UI] Dornel OvwFile(\"" + Text(args[0]) + L"\", \"" + Text(args[1]) + L"\", " +
                std::to_wstring(args[2].lVal) + L")");
    NoteZuwaku();
    return S_OK;
  });
  o->AddMember(L"Result", [s, failing](WORD flags, const std::vector<VARIANT>&, VARIANT* result) -> HRESULT {
    if (failing(L"result")) return E_FAIL;
    if (!(flags & DISPATCH_PROPERTYGET) || !result) return DISP_E_MEMBERNOTFOUND;
    std::wstring answer;
    auto it = s->script.results.find(s->last);
    if (it != s->script.results.end()) {
      // Each read consumes an answer, and each method keeps its own position, which a new call
      // does not reset. With "LoadFile: a | b", successive reads after LoadFile give "a", "b",
      // then empty strings.
      size_t& at = s->read[s->last];
      if (at < it->second.size()) answer = it->second[at++];
    }
    result->vt = VT_BSTR;
    result->bstrVal = SysAllocString(answer.c_str());
    return S_OK;
  });
  o->AddMember(L"EndFunc", [s](WORD, const std::vector<VARIANT>&, VARIANT*) -> HRESULT {
    if (s->window && IsWindow(s->window)) DestroyWindow(s->window);
    // last and the read positions stay, so Result can still be read after EndFunc.
    s->window = nullptr;
    tvx_ui_note(L"[UI] Dornel EndFunc()");
    return S_OK;
  });
  return o;
}

}  // namespace

// Fills out only when the whole text parses; on failure out is untouched and why, if given, names
// the line.
bool tvx_dornel_parse(const std::string& bytes, TvxDornelScript* out, std::string* why) {
  TvxDornelScript script;
  std::string text = bytes;
  if (text.rfind("\xEF\xBB\xBF", 0) == 0) text.erase(0, 3);
  std::wstring all = tvx_from_utf8(text);
  size_t start = 0;
  int number = 0;
  while (start <= all.size()) {
    size_t nl = all.find(L'\n', start);
    std::wstring raw = all.substr(start, nl == std::wstring::npos ? std::wstring::npos : nl - start);
    // Going one past the end stops the loop after a last line that has no newline.
    start = nl == std::wstring::npos ? all.size() + 1 : nl + 1;
    // Counted before blank and # lines are skipped, so the number matches the file.
    ++number;
    std::wstring line = Trim(raw);
    if (line.empty() || line[0] == L'#') continue;
    auto bad = [&](const std::string& reason) {
      if (why) *why = "--dornel line " + std::to_string(number) + ": " + reason + ": " + tvx_to_utf8(line);
      return false;
    };
    // Only the first colon separates, so "LoadFile: C:\a" keeps "C:\a" as its answer.
    size_t colon = line.find(L':');
    if (colon == std::wstring::npos) return bad("no \"name:\"");
    std::wstring name = Trim(line.substr(0, colon));
    std::wstring rest = line.substr(colon + 1);
    if (name == L"LoadFile" || name == L"SaveFile" || name == L"OvwFile") {
      // A repeated name appends to the earlier answers.
      std::vector<std::wstring>& list = script.results[name];
      for (const std::wstring& e : SplitBars(rest)) list.push_back(e);
    } else if (name == L"fail") {
      for (const std::wstring& e : SplitBars(rest)) {
        if (e != L"clsid" && e != L"factory" && e != L"create" && e != L"member" && e != L"result")
          return bad("unknown switch \"" + tvx_to_utf8(e) + "\"");
        script.failures.insert(e);
      }
    } else {
      return bad("unknown line");
    }
  }
  if (out) *out = std::move(script);
  return true;
}

void tvx_dornel_register(const TvxDornelScript& script) {
  auto server = std::make_shared<Server>();
  server->script = script;
  tvx_com_register_server(kProgId, [server] { return NewObject(server); });
  const std::pair<const wchar_t*, TvxComStep> steps[] = {{L"clsid", TvxComStep::kProgId},
                                                         {L"factory", TvxComStep::kClassObject},
                                                         {L"create", TvxComStep::kCreateInstance}};
  // S_OK is passed for switches the script lacks, so every step is set on each registration. The
  // other two switches, member and result, are checked inside the objects.
  for (const auto& [name, step] : steps)
    tvx_com_set_failure(kProgId, step, script.failures.count(name) ? E_FAIL : S_OK);
}

bool tvx_dornel_option(const std::string& path, std::string* why) {
  std::ifstream in(path, std::ios::binary);
  if (!in) {
    if (why) *why = "cannot read the --dornel file " + path;
    return false;
  }
  std::stringstream buf;
  buf << in.rdbuf();
  TvxDornelScript script;
  // A script that fails to parse registers nothing.
  if (!tvx_dornel_parse(buf.str(), &script, why)) return false;
  tvx_dornel_register(script);
  return true;
}
