// Test double of the customisation module (TvxCst.arx): dll_tvx_initRegBtn writes a small default
// tab record into the user set in use and records its calls.
#include <string>

#include "host.h"
#include "tvx_regkey.h"

namespace {
std::wstring g_calls;
const int kSet0[8] = {10, 40, 70, 100, 130, 160, 190, 220};
const TCHAR* const kCaptions[8] = {L"下書･上書", L"作成",      L"編集",     L"文字･情報",
                                   L"寸法",      L"便利･実用", L"ファイル", L"設定"};
}  // namespace

TVX_EXPORT int dll_tvx_initRegBtn(int mode, int slot, int captionIndex, int force) {
  CString call;
  call.Format(L"(%d,%d,%d,%d)", mode, slot, captionIndex, force);
  g_calls += call.GetString();
  CTvxRegKey settings;
  if (!settings.Open(Tvx_GetProfileRegKey() + L"\\Settings", 0)) return 0;
  DWORD current = settings.GetDword(L"Current", 0xFFFFFFFF);
  if (current >= 100 || slot < 0 || slot > 15) return 0;
  CString path;
  path.Format(L"%s\\Settings\\User%02d\\Tab%02d", Tvx_GetProfileRegKey().GetString(), int(current), slot);
  CTvxRegKey tab;
  if (!tab.Open(path, 1)) return 0;
  tab.SetDword(L"Enabled", 1);
  tab.SetString(L"TabText", captionIndex >= 0 && captionIndex < 8 ? kCaptions[captionIndex] : L"?");
  tab.SetDword(L"Color", slot < 8 ? kSet0[slot] : 0);
  tab.SetDword(L"BtnLot", 3);
  tab.SetString(L"Btn00", L"3\nTB_101.BMP\nTolvex設定\nTolvexの設定\n^C^CTVX_CONFIG");
  tab.SetString(L"Btn01", L"3\n_SEP_\n_SEP_\n_SEP_\n_SEP_");
  tab.SetString(L"Btn02", L"0\nICON_MOVE\n移動\n移動します\n^C^CTVX_MOVE");
  return 1;
}

// The calls so far, each as "(mode,slot,caption index,force)".
TVX_EXPORT const TCHAR* fake_cst_calls() {
  return g_calls.c_str();
}

TVX_EXPORT AcRx::AppRetCode acrxEntryPoint(AcRx::AppMsgCode, void*) {
  return AcRx::kRetOK;
}
