// The two-element distance's result dialog (resource 427): the measuring scale, each distance with
// its start and end point, the angle, and the choice to keep the coloured preview.
#include "CTvxDialog.h"
#include "dim_module.h"
#include "edist.h"
#include "tvx_bind.h"
#include "tvx_dpi.h"
#include "tvx_statics.h"
#include "tvx_scale.h"

namespace {

enum : UINT { kList = 20074, kKeepPreview = 20075, kKinds = 20076 };

// Builds template 427 in memory, with the same control ids that OnInitDialog later looks up.
TvxDlgTemplate EdistTemplate() {
  TvxDlgTemplate d;
  d.id = 427;
  d.caption = L"";
  d.cx = 230;
  d.cy = 174;
  d.font = L"MS Shell Dlg";
  d.pointSize = 8;
  d.items = {
      {IDOK, L"Button", L"OK", BS_DEFPUSHBUTTON | WS_TABSTOP, 88, 152, 59, 14},
      {kList, L"SysListView32", L"", LVS_REPORT | LVS_SINGLESEL | LVS_NOCOLUMNHEADER | WS_BORDER | WS_TABSTOP, 7, 17,
       216, 130},
      {kKeepPreview, L"Button", L"プレビューを残す", BS_AUTOCHECKBOX | WS_TABSTOP, 14, 152, 63, 12},
      {kKinds, L"Static", L"", SS_LEFT, 7, 7, 253, 10},
  };
  return d;
}

// Mode 2 is plain decimal notation, here with 8 decimals, whatever units the drawing displays.
CString Number(double value) {
  TCHAR text[64] = L"";
  acdbRToS(value, 2, 8, text);
  return text;
}

// Only x and y are shown. The temporary strings from Number live until the end of the Format
// statement, so the pointers passed to it stay valid.
CString PointText(const AcGePoint3d& p) {
  CString text;
  text.Format(L"( %s , %s )", static_cast<const TCHAR*>(Number(p.x)), static_cast<const TCHAR*>(Number(p.y)));
  return text;
}

class CEdistDlg : public CDialog {
 public:
  explicit CEdistDlg(CWnd* parent = nullptr) : CDialog(427, parent) {
    HINSTANCE inst = DimInstance();
    // The template must be in place before DoModal, which loads it by id. A dialog 427 that is
    // found already is left as it is.
    if (inst && !tvx_find_dialog(inst, 427)) tvx_register_dialog(tvx_module_file_name(inst), EdistTemplate());
  }

  CButton m_keepPreview;
  CListCtrl m_list;
  CFuncEDist* m_pCmd = nullptr;
  // Starts as 1 and changes only in OnOK, so closing the dialog any other way means erase.
  int m_bErase = 1;
  CTvxDlgFont m_dlgFont;
  CStatic m_kinds;

  BOOL OnInitDialog() override {
    // The rest of the handler reads both elements through m_pCmd, so the dialog ends here without
    // it.
    if (!m_pCmd) {
      EndDialog(IDCANCEL);
      return TRUE;
    }
    CDialog::OnInitDialog();
    m_dlgFont.Attach(DimInstance(), m_hWnd, 427, g_tvxDpi.Scale(96));
    m_keepPreview.Attach(::GetDlgItem(m_hWnd, kKeepPreview));
    m_list.Attach(::GetDlgItem(m_hWnd, kList));
    m_kinds.Attach(::GetDlgItem(m_hWnd, kKinds));
    m_keepPreview.SetCheck(m_bErase ? BST_UNCHECKED : BST_CHECKED);
    CString kinds;
    kinds.Format(L"　%s  －  %s", CFuncEDist::KindName(m_pCmd->m_first.kind),
                 CFuncEDist::KindName(m_pCmd->m_second.kind));
    m_kinds.SetWindowText(kinds);
    m_list.SetExtendedStyle(LVS_EX_FULLROWSELECT | LVS_EX_GRIDLINES);
    CRect rc;
    m_list.GetClientRect(&rc);
    // Multiplying before dividing keeps the integer arithmetic exact enough: a width of 300 gives
    // columns of 88 and 208, which leaves 4 pixels spare.
    m_list.InsertColumn(0, L"", LVCFMT_LEFT, rc.Width() * 3 / 10 - 2);
    m_list.InsertColumn(1, L"", LVCFMT_LEFT, rc.Width() * 7 / 10 - 2);
    int row = 0;
    for (const auto& [first, second] : Edist_DialogRows(*m_pCmd)) {
      // The item must exist before its second column can be set, hence the insert first.
      m_list.InsertItem(row, first);
      m_list.SetItemText(row, 1, second);
      ++row;
    }
    SetWindowText(thunk_getTvxProductName() + L"　　 - 二要素距離測定 -");
    return TRUE;
  }
  void OnOK() override {
    // The check box says keep and the flag says erase, so the value is inverted.
    m_bErase = m_keepPreview.GetCheck() == BST_CHECKED ? 0 : 1;
    CDialog::OnOK();
  }
  // Attach left the wrappers holding handles the dialog owns. Detaching stops the CWnd destructors
  // from trying to destroy those windows themselves.
  ~CEdistDlg() override {
    m_keepPreview.Detach();
    m_list.Detach();
    m_kinds.Detach();
  }
};

}  // namespace

std::vector<std::pair<CString, CString>> Edist_DialogRows(const CFuncEDist& cmd) {
  std::vector<std::pair<CString, CString>> rows;
  TCHAR scale[64] = L"";
  Tvx_FormatScale(scale, cmd.m_first.scale);
  rows.push_back({L"計測尺度", scale});
  // Indexed like m_results: shortest, longest, centre. The second text names the preview colour,
  // so both orders must change together.
  static const TCHAR* const names[3][2] = {{L"最短", L"赤"}, {L"最長", L"水色"}, {L"中心", L"黄"}};
  for (int i = 0; i < 3; ++i) {
    const CFuncEDist::Result& r = cmd.m_results[i];
    // A distance that was not measured leaves no rows at all, not even the blank separator.
    if (!r.valid) continue;
    CString label;
    label.Format(L"%s距離 (%s)", names[i][0], names[i][1]);
    rows.push_back({L"", L""});
    rows.push_back({label, Number(r.distance)});
    rows.push_back({L"　　　始点", PointText(r.start)});
    rows.push_back({L"　　　終点", PointText(r.end)});
  }
  if (cmd.m_angle.valid) {
    rows.push_back({L"", L""});
    // The angle is held in radians and shown in degrees: 0.5235987756 gives 30.
    rows.push_back({L"角度", Number(cmd.m_angle.value * 180.0 / M_PI)});
  }
  return rows;
}

bool Edist_ShowResult(CFuncEDist& cmd) {
  // Must stay in scope until DoModal returns, so that resources are looked up in this module.
  CAcModuleResourceOverride resources(DimInstance());
  CEdistDlg dialog;
  dialog.m_pCmd = &cmd;
  dialog.DoModal();
  return dialog.m_bErase != 0;
}
