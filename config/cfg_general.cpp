// The two general pages: the GUI, command-line and file options, and the frame layers, frame block
// names and line-type scale ratio.
#include "cfg_bind.h"
#include "cfg_module.h"
#include "cfg_pages.h"
#include "tvx_bind.h"
#include "tvx_statics.h"

namespace {

struct CheckField {
  int id;
  int CCfgSettings::*field;
};
const CheckField kChecks[] = {
    {1001, &CCfgSettings::m_nTitleBold}, {1002, &CCfgSettings::m_nCanFloating}, {1004, &CCfgSettings::m_nCmdTabWide},
    {1005, &CCfgSettings::m_nCoordAuto}, {1006, &CCfgSettings::m_nQsv1},        {1007, &CCfgSettings::m_nQsv2},
    {1008, &CCfgSettings::m_nLtypeDispMode},
};

// A radio group: its buttons for the values 0, 1, ...
struct RadioField {
  int first, count;
  int CCfgSettings::*field;
};
const RadioField kRadios[] = {
    {1060, 3, &CCfgSettings::m_nGuiMode},     {1056, 2, &CCfgSettings::m_nScSymColon},
    {1051, 3, &CCfgSettings::m_nCmdLineMode}, {1054, 2, &CCfgSettings::m_nFileMode},
    {1058, 2, &CCfgSettings::m_nStretchMode},
};

constexpr int kLayerList = 2351, kBlockList = 2352, kLayerEdit = 2151, kBlockEdit = 2152, kRatioEdit = 2153;
constexpr int kMaxItems = 100;

const TCHAR* const kBadLayer =
    L"指定画層名に無効な文字があります。\r\n 画層名に次の文字は使用できません:\r\n <>/\\\"\":;?*|,='";
const TCHAR* const kBadBlock =
    L"図枠判定ブロック名に無効な文字があります。\r\n 図枠判定ブロック名に次の文字は使用できません:\r\n <>/\\\"\":;?|,='";

}  // namespace

bool Tvx_IsValidFrameLayerName(const CString& name) {
  if (name.Find(L'|') > 0) return true;
  return !name.IsEmpty() && acdbSNValid(name, 0) == RTNORM;
}

bool Tvx_IsValidFrameBlockName(const CString& name) {
  CString rest = name;
  rest.Remove(L'*');
  return !rest.IsEmpty() && acdbSNValid(rest, 0) == RTNORM;
}

// ---- page 1 ----

CGeneralSheet1::CGeneralSheet1(CWnd* parent) : CTabSheetDialog(nullptr, IDD, parent) {
  m_nKind = kKindGeneral1;
}

void CGeneralSheet1::DoDataExchange(CDataExchange* dx) {
  CTabSheetDialog::DoDataExchange(dx);
  DDX_Control(dx, 1054, m_btnAutoCad);
}

BOOL CGeneralSheet1::OnInitDialog() {
  CTabSheetDialog::OnInitDialog();
  m_dlgFont.Detach();
  m_dlgFont.Attach(Tvx_CfgInstance(), m_hWnd, IDD, g_tvxDpi.Scale(96));
  CClientDC dc(nullptr);
  if (!(dc.GetDeviceCaps(RASTERCAPS) & RC_PALETTE)) {
    if (CWnd* w = GetDlgItem(1003)) w->EnableWindow(FALSE);
    if (CWnd* w = GetDlgItem(1251)) w->EnableWindow(FALSE);
  }
  SetDlgItemText(1055, thunk_getTvxProductName());
  SetDlgItemText(1059, thunk_getTvxProductName() + L"版を使用");
  return TRUE;
}

void CGeneralSheet1::EnableFileOptions(BOOL on) {
  for (int id : {1101, 1006, 1007})
    if (CWnd* w = GetDlgItem(id)) w->EnableWindow(on);
}

void CGeneralSheet1::LoadPage() {
  for (const CheckField& c : kChecks) CheckDlgButton(c.id, m_pModel->*c.field == 1 ? BST_CHECKED : BST_UNCHECKED);
  for (const RadioField& r : kRadios) {
    for (int i = 0; i < r.count; ++i) CheckDlgButton(r.first + i, BST_UNCHECKED);
    const int value = m_pModel->*r.field;
    if (value >= 0 && value < r.count) CheckDlgButton(r.first + value, BST_CHECKED);
  }
  EnableFileOptions(m_pModel->m_nFileMode != 0);
}

void CGeneralSheet1::SavePage() {
  for (const CheckField& c : kChecks) m_pModel->*c.field = IsDlgButtonChecked(c.id) == BST_CHECKED ? 1 : 0;
  m_pModel->m_nPaletteOff = 0;
  for (const RadioField& r : kRadios)
    for (int i = 0; i < r.count; ++i)
      if (IsDlgButtonChecked(r.first + i) == BST_CHECKED) m_pModel->*r.field = i;
}

BOOL CGeneralSheet1::OnCommand(WPARAM wParam, LPARAM lParam) {
  if (HIWORD(wParam) == BN_CLICKED) {
    const int id = LOWORD(wParam);
    if (id == 1054 || id == 1055) {
      // Radio buttons of the group are not auto buttons everywhere: the click checks them first.
      const BOOL handled = CTabSheetDialog::OnCommand(wParam, lParam);
      EnableFileOptions(m_btnAutoCad.GetCheck() != BST_CHECKED);
      return handled || TRUE;
    }
    if (id == 1101) {
      thunk_tvx_fileconfig(m_hWnd);
      return TRUE;
    }
  }
  return CTabSheetDialog::OnCommand(wParam, lParam);
}

// ---- page 2 ----

CGeneralSheet2::CGeneralSheet2(CWnd* parent) : CTabSheetDialog(nullptr, IDD, parent) {
  m_nKind = kKindGeneral2;
}

void CGeneralSheet2::DoDataExchange(CDataExchange* dx) {
  CTabSheetDialog::DoDataExchange(dx);
  DDX_Control(dx, kLayerList, m_lstLayers);
  DDX_Control(dx, kBlockList, m_lstBlocks);
  DDX_Control(dx, kLayerEdit, m_edtLayer);
  DDX_Control(dx, kBlockEdit, m_edtBlock);
}

BOOL CGeneralSheet2::OnInitDialog() {
  CTabSheetDialog::OnInitDialog();
  m_dlgFont.Detach();
  m_dlgFont.Attach(Tvx_CfgInstance(), m_hWnd, IDD, g_tvxDpi.Scale(96));
  m_lstLayers.SetExtendedStyle(LVS_EX_FULLROWSELECT | LVS_EX_CHECKBOXES | LVS_EX_GRIDLINES);
  m_lstBlocks.SetExtendedStyle(LVS_EX_FULLROWSELECT | LVS_EX_GRIDLINES);
  CRect r;
  m_lstLayers.GetWindowRect(&r);
  m_lstLayers.InsertColumn(0, L"画層名(チェック = 図面枠)", LVCFMT_LEFT, r.Width() - 4);
  m_lstBlocks.GetWindowRect(&r);
  m_lstBlocks.InsertColumn(0, L"図枠リスト", LVCFMT_CENTER, r.Width() - 4);
  return TRUE;
}

void CGeneralSheet2::LoadPage() {
  m_lstLayers.DeleteAllItems();
  for (INT_PTR i = 0; i < m_pModel->m_arrFrameLayers.GetSize(); ++i) {
    const CString& entry = m_pModel->m_arrFrameLayers[i];
    const int comma = entry.Find(L',');
    if (comma < 0 || entry.Find(L',', comma + 1) >= 0) continue;
    const int item = m_lstLayers.InsertItem(m_lstLayers.GetItemCount(), entry.Mid(comma + 1));
    m_lstLayers.SetCheck(item, entry.Left(comma).CompareNoCase(L"1") == 0);
  }
  m_lstBlocks.DeleteAllItems();
  for (INT_PTR i = 0; i < m_pModel->m_arrFrameBlocks.GetSize(); ++i)
    m_lstBlocks.InsertItem(m_lstBlocks.GetItemCount(), m_pModel->m_arrFrameBlocks[i]);
  SetDlgItemText(kRatioEdit, m_pModel->m_strLTScaleRatio);
}

void CGeneralSheet2::SavePage() {
  m_pModel->m_arrFrameLayers.RemoveAll();
  for (int i = 0; i < m_lstLayers.GetItemCount(); ++i)
    m_pModel->m_arrFrameLayers.Add(CString(m_lstLayers.GetCheck(i) ? L"1," : L"0,") + m_lstLayers.GetItemText(i, 0));
  m_pModel->m_arrFrameBlocks.RemoveAll();
  for (int i = 0; i < m_lstBlocks.GetItemCount(); ++i) m_pModel->m_arrFrameBlocks.Add(m_lstBlocks.GetItemText(i, 0));
  GetDlgItemText(kRatioEdit, m_pModel->m_strLTScaleRatio);
}

void CGeneralSheet2::ShowError(const TCHAR* text) {
  ::MessageBoxW(m_hWnd, text, L"- 総合設定 -", MB_OK | MB_ICONERROR);
}

void CGeneralSheet2::AddItem(bool layers) {
  CEdit& edit = layers ? m_edtLayer : m_edtBlock;
  CListCtrl& list = layers ? m_lstLayers : m_lstBlocks;
  CString text;
  edit.GetWindowText(text);
  if (layers ? !Tvx_IsValidFrameLayerName(text) : !Tvx_IsValidFrameBlockName(text)) {
    ShowError(layers ? kBadLayer : kBadBlock);
    edit.SetFocus();
    return;
  }
  if (list.GetItemCount() >= kMaxItems) {
    ShowError(layers ? L"指定画層の登録数は100件までです。" : L"図枠判定ブロック名の登録数は100件までです。");
    edit.SetFocus();
    return;
  }
  for (int i = 0; i < list.GetItemCount(); ++i) {
    const CString item = list.GetItemText(i, 0);
    if (layers ? item.CompareNoCase(text) == 0 : item == text) {
      ShowError(layers ? L"指定画層名はすでに登録されています。" : L"指定された図枠判定ブロック名はすでに登録されています。");
      return;
    }
  }
  const int item = list.InsertItem(list.GetItemCount(), text);
  if (layers) list.SetCheck(item, TRUE);
}

void CGeneralSheet2::DeleteItems(CListCtrl& list) {
  for (int i = list.GetItemCount() - 1; i >= 0; --i)
    if (list.GetItemState(i, LVIS_SELECTED) & LVIS_SELECTED) list.DeleteItem(i);
}

void CGeneralSheet2::MoveItems(CListCtrl& list, int step, bool checks) {
  const int count = list.GetItemCount();
  std::vector<int> selected;
  for (int i = 0; i < count; ++i)
    if (list.GetItemState(i, LVIS_SELECTED) & LVIS_SELECTED) selected.push_back(i);
  if (selected.empty()) return;
  if (step < 0 ? selected.front() == 0 : selected.back() == count - 1) return;
  if (step > 0) std::reverse(selected.begin(), selected.end());
  for (int i : selected) {
    const int j = i + step;
    const CString a = list.GetItemText(i, 0), b = list.GetItemText(j, 0);
    list.SetItemText(i, 0, b);
    list.SetItemText(j, 0, a);
    if (checks) {
      const BOOL ca = list.GetCheck(i), cb = list.GetCheck(j);
      list.SetCheck(i, cb);
      list.SetCheck(j, ca);
    }
    list.SetItemState(i, 0, LVIS_SELECTED);
    list.SetItemState(j, LVIS_SELECTED, LVIS_SELECTED);
  }
  list.SetFocus();
}

void CGeneralSheet2::InitLayers() {
  m_lstLayers.DeleteAllItems();
  const int item = m_lstLayers.InsertItem(0, L"TVXPAPERFRAME");
  m_lstLayers.SetCheck(item, TRUE);
}

BOOL CGeneralSheet2::OnCommand(WPARAM wParam, LPARAM lParam) {
  if (HIWORD(wParam) == BN_CLICKED) {
    switch (LOWORD(wParam)) {
      case 2101: AddItem(true); return TRUE;
      case 2102: DeleteItems(m_lstLayers); return TRUE;
      case 2103: MoveItems(m_lstLayers, -1, true); return TRUE;
      case 2104: MoveItems(m_lstLayers, 1, true); return TRUE;
      case 2105: InitLayers(); return TRUE;
      case 2106: AddItem(false); return TRUE;
      case 2107: DeleteItems(m_lstBlocks); return TRUE;
      case 2108: MoveItems(m_lstBlocks, -1, false); return TRUE;
      case 2109: MoveItems(m_lstBlocks, 1, false); return TRUE;
      case 2110: m_lstBlocks.DeleteAllItems(); return TRUE;
      default: break;
    }
  }
  return CTabSheetDialog::OnCommand(wParam, lParam);
}

BOOL CGeneralSheet2::OnNotify(WPARAM wParam, LPARAM lParam, LRESULT* result) {
  const auto* info = reinterpret_cast<const NMLVDISPINFO*>(lParam);
  if (info && info->hdr.code == LVN_ENDLABELEDIT &&
      (info->hdr.idFrom == static_cast<UINT_PTR>(kLayerList) || info->hdr.idFrom == static_cast<UINT_PTR>(kBlockList))) {
    const bool layers = info->hdr.idFrom == static_cast<UINT_PTR>(kLayerList);
    CListCtrl& list = layers ? m_lstLayers : m_lstBlocks;
    if (result) *result = FALSE;  // the list's own change is refused; the page writes the item
    if (!info->item.pszText || info->item.iItem < 0) return TRUE;
    const CString text = info->item.pszText;
    if (layers ? !Tvx_IsValidFrameLayerName(text) : !Tvx_IsValidFrameBlockName(text)) {
      ShowError(layers ? kBadLayer : kBadBlock);
      return TRUE;
    }
    for (int i = 0; i < list.GetItemCount(); ++i) {
      if (list.GetItemText(i, 0).CompareNoCase(text) == 0) {
        ShowError(layers ? L"指定画層名はすでに登録されています。" : L"指定された図枠判定ブロック名はすでに登録されています。");
        return TRUE;
      }
    }
    list.SetItemText(info->item.iItem, 0, text);
    return TRUE;
  }
  return CTabSheetDialog::OnNotify(wParam, lParam, result);
}

BOOL CGeneralSheet2::PreTranslateMessage(MSG* msg) {
  if (msg->message == WM_KEYDOWN && (msg->wParam == VK_RETURN || msg->wParam == VK_ESCAPE)) {
    HWND focus = ::GetFocus();
    HWND parent = focus ? ::GetParent(focus) : nullptr;
    if (parent && (parent == m_lstLayers.m_hWnd || parent == m_lstBlocks.m_hWnd))
      return CDialogEx::PreTranslateMessage(msg);
    if (msg->wParam == VK_RETURN && focus == m_edtLayer.m_hWnd) AddItem(true);
    if (msg->wParam == VK_RETURN && focus == m_edtBlock.m_hWnd) AddItem(false);
    return TRUE;
  }
  return CDialogEx::PreTranslateMessage(msg);
}
