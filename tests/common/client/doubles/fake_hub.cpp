// Test double of the settings hub (TvxDll.arx): text stores with the hub's answers (1 when a
// non-empty value is stored, else the default copied and 0), keys compared without case.
#include <cwctype>
#include <map>
#include <string>

#include "host.h"
#include "tvx_exports.h"

namespace {

using Store = std::map<std::wstring, std::wstring>;
Store g_common;
std::map<AcApDocument*, Store> g_docs;

std::wstring Fold(const TCHAR* key) {
  std::wstring k = key ? key : L"";
  for (wchar_t& c : k) c = static_cast<wchar_t>(std::towupper(c));
  return k;
}

AcApDocument* Doc(AcApDocument* doc) {
  return doc ? doc : acDocManagerPtr()->curDocument();
}

void Copy(TCHAR* out, const std::wstring& text) {
  if (!out) return;
  std::wstring cut = text.substr(0, 255);
  std::wcscpy(out, cut.c_str());
}

int Get(Store& store, const TCHAR* key, TCHAR* out, const TCHAR* def) {
  auto it = store.find(Fold(key));
  if (it != store.end() && !it->second.empty()) {
    Copy(out, it->second);
    return 1;
  }
  if (def) Copy(out, def);
  return 0;
}

int Set(Store& store, const TCHAR* key, const TCHAR* value) {
  if (!key || !*key) return 0;
  store[Fold(key)] = value ? value : L"";
  return 1;
}

}  // namespace

TVX_EXPORT int dll_tvx_getcfgCmn(const TCHAR* key, TCHAR* out, const TCHAR* def) {
  return Get(g_common, key, out, def);
}
TVX_EXPORT int dll_tvx_setcfgCmn(const TCHAR* key, const TCHAR* value) {
  return Set(g_common, key, value);
}
TVX_EXPORT int dll_tvx_getcfgLoc(AcApDocument* doc, const TCHAR* key, TCHAR* out, const TCHAR* def) {
  return Get(g_docs[Doc(doc)], key, out, def);
}
TVX_EXPORT int dll_tvx_setcfgLoc(AcApDocument* doc, const TCHAR* key, const TCHAR* value) {
  return Set(g_docs[Doc(doc)], key, value);
}
TVX_EXPORT int dll_tvx_delcfgCmn(const TCHAR* key) {
  if (!key || !*key) return 0;
  return static_cast<int>(g_common.erase(Fold(key)));
}
TVX_EXPORT int dll_tvx_delcfgLoc(AcApDocument* doc, const TCHAR* key) {
  g_docs[Doc(doc)].erase(Fold(key));
  return 1;
}
TVX_EXPORT int dll_tvx_savecfgCmn() {
  return static_cast<int>(g_common.size());
}
TVX_EXPORT int dll_tvx_loadcfgCmn() {
  return static_cast<int>(g_common.size());
}
TVX_EXPORT int dll_tvx_resetcfgCmn(int groups) {
  return groups;
}

// Drag filter and selection: record what came in the common store so that tests can read it.
TVX_EXPORT int dll_Start_DragFilter(AcApDocument* doc, CDrag* work) {
  return doc && work ? 1 : 0;
}
TVX_EXPORT int dll_End_DragFilter(AcApDocument* doc) {
  return doc ? 1 : 0;
}
TVX_EXPORT bool dll_CurWork_DragCtrl(AcApDocument* doc, CDrag** work) {
  if (work) *work = nullptr;
  return doc == acDocManagerPtr()->curDocument() && doc != nullptr;
}
TVX_EXPORT int dll_tvx_DrgSw(AcApDocument* doc, CDrag* work, int push) {
  return push ? 7 : 8;
}
// Answers the number stored under the common key "HookResult" and the point (1, 2, 3).
TVX_EXPORT int dll_tvx_getHookLClickPoint(AcApDocument* doc, double* point) {
  point[0] = 1.0;
  point[1] = 2.0;
  point[2] = 3.0;
  auto it = g_common.find(L"HOOKRESULT");
  return it == g_common.end() ? 1 : static_cast<int>(std::wcstol(it->second.c_str(), nullptr, 10));
}
// Selection: answers the selection bits 2 and the prompt's length as the point's x.
TVX_EXPORT int dll_tvx_entsel(const TCHAR* prompt, int kinds, AcDbObjectId* id, double* point) {
  point[0] = prompt ? static_cast<double>(std::wcslen(prompt)) : -1.0;
  point[1] = kinds;
  point[2] = 0.0;
  return 2;
}
TVX_EXPORT int dll_tvx_highlight_sub(TvxSelectInfo* info, const double* point) {
  return point[0] == 4.0 && point[1] == 5.0 ? 1 : 0;
}

TVX_EXPORT AcRx::AppRetCode acrxEntryPoint(AcRx::AppMsgCode msg, void* app) {
  return AcRx::kRetOK;
}
