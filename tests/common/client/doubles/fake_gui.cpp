// Test double of the GUI (TvxGUI.arx): defines the dialog-driver and command-step LISP functions in
// every drawing and records each call as one line "Name(args)": strings quoted, short integers as
// "short:N", pointers as "ptr:N". A test reads the record and sets the text that the readers answer.
#include <string>

#include "host.h"

namespace {

const TCHAR* const kFunctions[] = {
    L"Tvxads_FpText",       L"Tvxads_FpTile",     L"Tvxads_UnloadDlg",   L"Tvxads_SetFocusText",
    L"Tvxads_SetText",      L"Tvxads_ModeText",   L"Tvxads_SetTile",     L"Tvxads_ModeTile",
    L"Tvxads_DelCmbList",   L"Tvxads_SetCmbText", L"Tvxads_ResetOsmode", L"Tvxads_ResetDrgmode",
    L"Tvxads_RedrawBitmap", L"Tvxads_GetText",    L"Tvxads_ModeCmbList", L"Tvxads_ClrCmbList",
    L"Tvxads_AddCmbList",   L"Tvxads_ShowText",   L"Tvxads_ShowTile",    L"Tvxads_ShowCombo",
    L"Tvxads_SetTileText",  L"ArxCmd_EndJob",     L"ArxCmd_SetText",     L"ArxCmd_SetLastPt",
    L"ArxCmd_LoadDlg",      L"ArxCmd_NULL",       L"ArxCmd_Step",        L"ArxCmd_GetText",
    L"ArxCmd_ShowText",     L"ArxCmd_ModeText",   L"ArxCmd_SetFocusText", L"Tvxads_GetCmbListLot",
    L"Tvxads_LoadDlg",      L"Tvxads_InsCmbList", L"Tvxads_SelCmbItem",  L"Tvxads_GetCmbIndex",
    L"Tvxads_GetCmbItem",   L"ArxCmd_GetHWnd"};
constexpr int kCount = static_cast<int>(sizeof(kFunctions) / sizeof(kFunctions[0]));

std::wstring g_log;
std::wstring g_reply;
bool g_replyNone = true;
bool g_fail = false;
int g_scHint = 0;

std::wstring Describe(const resbuf* rb) {
  switch (rb->restype) {
    case RTSTR:
      return L"\"" + std::wstring(rb->resval.rstring ? rb->resval.rstring : L"") + L"\"";
    case RTSHORT:
      return L"short:" + std::to_wstring(rb->resval.rint);
    case RTLONG_PTR:
      return L"ptr:" + std::to_wstring(rb->resval.mnLongPtr);
    default:
      return L"type:" + std::to_wstring(rb->restype);
  }
}

int Handler() {
  int code = acedGetFunCode();
  std::wstring line = code >= 0 && code < kCount ? kFunctions[code] : L"?";
  line += L"(";
  bool first = true;
  for (const resbuf* rb = acedGetArgs(); rb; rb = rb->rbnext) {
    if (!first) line += L", ";
    line += Describe(rb);
    first = false;
  }
  line += L")\n";
  g_log += line;
  if (g_fail) return RSERR;
  if (!g_replyNone) {
    acedRetStr(g_reply.c_str());
  } else {
    acedRetVoid();
  }
  return RSRSLT;
}

}  // namespace

// The record of calls since the last read; reading clears it.
TVX_EXPORT const wchar_t* fake_gui_take_log() {
  static std::wstring taken;
  taken = g_log;
  g_log.clear();
  return taken.c_str();
}
// The text that every function answers (null: no value).
TVX_EXPORT void fake_gui_set_reply(const wchar_t* text) {
  g_replyNone = text == nullptr;
  g_reply = text ? text : L"";
}
// Non-zero: every function fails (RSERR).
TVX_EXPORT void fake_gui_set_fail(int fail) {
  g_fail = fail != 0;
}
TVX_EXPORT INT_PTR dll_tvx_ScHint() {
  return ++g_scHint;
}
TVX_EXPORT int fake_gui_schint_calls() {
  return g_scHint;
}

TVX_EXPORT AcRx::AppRetCode acrxEntryPoint(AcRx::AppMsgCode msg, void* app) {
  if (msg == AcRx::kLoadDwgMsg) {
    for (int i = 0; i < kCount; ++i) {
      if (acedDefun(kFunctions[i], i) != RTNORM) break;
      acedRegFunc(Handler, i);
    }
  }
  return AcRx::kRetOK;
}
