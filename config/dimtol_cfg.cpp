#include "dimtol_cfg.h"

#include "cfg_module.h"
#include "tvx_settings.h"
#include "tvx_statics.h"

namespace {

constexpr const TCHAR* kFixedDimsKey = L"DimtolGisyakuOn";
constexpr const TCHAR* kMTextKey = L"DimtolMTextOn";
constexpr const TCHAR* kTextKey = L"DimtolTextOn";

int Switch(const TCHAR* key) {
  return Tvx_GetCfgCmnInt(key, 0) != 0 ? 1 : 0;
}

const TvxDlgTemplate& DimTolCfgTemplate() {
  static const TvxDlgTemplate t = [] {
    TvxDlgTemplate d;
    d.id = CDimTolCfgDialog::IDD;
    d.caption = L"[寸法線] - [許容差表示]  - その他設定 -";
    d.cx = 186;
    d.cy = 92;
    d.font = L"MS UI Gothic";
    d.pointSize = 8;
    d.items = {
        {static_cast<UINT>(-1), L"Button", L"[寸法許容差] コマンドの動作設定", BS_GROUPBOX, 7, 7, 172, 56},
        {CDimTolCfgDialog::kFixedDims, L"Button", L"偽尺寸法を含める", BS_AUTOCHECKBOX | WS_TABSTOP, 16, 20, 150, 10},
        {CDimTolCfgDialog::kMText, L"Button", L"MTEXTを含める", BS_AUTOCHECKBOX | WS_TABSTOP, 16, 33, 150, 10},
        {CDimTolCfgDialog::kText, L"Button", L"TEXTを含める", BS_AUTOCHECKBOX | WS_TABSTOP, 16, 46, 150, 10},
        {IDOK, L"Button", L"OK", BS_DEFPUSHBUTTON | WS_TABSTOP, 40, 71, 50, 14},
        {IDCANCEL, L"Button", L"キャンセル", BS_PUSHBUTTON | WS_TABSTOP, 96, 71, 50, 14},
    };
    return d;
  }();
  return t;
}

}  // namespace

int Tvx_IsDimtolGisyakuOn() {
  return Switch(kFixedDimsKey);
}
int Tvx_IsDimtolMTextOn() {
  return Switch(kMTextKey);
}
int Tvx_IsDimtolTextOn() {
  return Switch(kTextKey);
}
void Tvx_SetDimtolGisyakuOn(int on) {
  Tvx_SetCfgCmnInt(kFixedDimsKey, on);
}
void Tvx_SetDimtolMTextOn(int on) {
  Tvx_SetCfgCmnInt(kMTextKey, on);
}
void Tvx_SetDimtolTextOn(int on) {
  Tvx_SetCfgCmnInt(kTextKey, on);
}

CDimTolCfgDialog::CDimTolCfgDialog(CWnd* parent) : CTvxDialog(IDD, parent) {
  HINSTANCE inst = Tvx_CfgInstance();
  if (!tvx_find_dialog(inst, IDD))
    tvx_register_dialog(inst ? tvx_module_file_name(inst) : std::wstring(), DimTolCfgTemplate());
}

BOOL CDimTolCfgDialog::OnInitDialog() {
  CTvxDialog::OnInitDialog();
  m_dlgFont.Attach(Tvx_CfgInstance(), m_hWnd, IDD, g_tvxDpi.Scale(96));
  SetBackgroundColor(m_clrFrame);
  // Exactly 1 checks a box here, while the readers take any non-zero value as on.
  CheckDlgButton(kFixedDims, Tvx_GetCfgCmnInt(kFixedDimsKey, 0) == 1 ? BST_CHECKED : BST_UNCHECKED);
  CheckDlgButton(kMText, Tvx_GetCfgCmnInt(kMTextKey, 0) == 1 ? BST_CHECKED : BST_UNCHECKED);
  CheckDlgButton(kText, Tvx_GetCfgCmnInt(kTextKey, 0) == 1 ? BST_CHECKED : BST_UNCHECKED);
  return TRUE;
}

void CDimTolCfgDialog::OnOK() {
  Tvx_SetDimtolGisyakuOn(IsDlgButtonChecked(kFixedDims) == BST_CHECKED ? 1 : 0);
  Tvx_SetDimtolMTextOn(IsDlgButtonChecked(kMText) == BST_CHECKED ? 1 : 0);
  Tvx_SetDimtolTextOn(IsDlgButtonChecked(kText) == BST_CHECKED ? 1 : 0);
  CTvxDialog::OnOK();
}

BOOL Tvx_RunDimTolConfig(HWND parent) {
  CAcModuleResourceOverride resources(Tvx_CfgInstance());
  auto* dialog = new CDimTolCfgDialog(parent ? CWnd::FromHandle(parent) : nullptr);
  const INT_PTR result = dialog->DoModal();
  delete dialog;
  return result == IDOK ? TRUE : FALSE;
}
