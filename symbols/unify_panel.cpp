/*
 * Collects dropped block previews in one array and shows them as a list of names or as one large
 * preview. Both child controls point at the array inside CCtrDLg, so a removal through a child's
 * context menu changes what the panel reports. After a change, Refresh rebuilds the visible child
 * and the owner is asked to update its OK button. The constructor supplies the dialog template,
 * OnInitDialog wires the children, and Layout switches between them by mode. The floating windows
 * are created and deleted here; the block previews they display are borrowed.
 */
#include "unify_panel.h"

#include <algorithm>

#include "viewer_preview.h"

namespace {

HINSTANCE ModuleInstance() {
  return GetModuleHandleW(L"TvxFunc6.arx");
}

constexpr const TCHAR* kPlaceholder = L"ここにドラッグ";
constexpr const TCHAR* kSourceCaption = L"統合元のブロックリスト";
constexpr const TCHAR* kTargetCaption = L"統合先ブロック";

// Looks each resource up before registering it, so building a second panel registers nothing new.
// The list and the preview control share one rectangle (4, 16, 112, 100) because Layout shows one
// of them at a time.
void RegisterPanelResources() {
  HINSTANCE inst = ModuleInstance();
  const std::wstring module = inst ? tvx_module_file_name(inst) : L"";
  if (!tvx_find_dialog(inst, CCtrDLg::IDD)) {
    TvxDlgTemplate t;
    t.id = CCtrDLg::IDD;
    t.caption = L"";
    t.style = WS_CHILD | DS_CONTROL | DS_SETFONT;
    t.cx = 120;
    t.cy = 120;
    t.items.push_back({CCtrDLg::kCaption, L"Static", kTargetCaption, SS_CENTER, 4, 4, 112, 10});
    t.items.push_back({CCtrDLg::kList, L"SysListView32", L"",
                       LVS_REPORT | LVS_NOCOLUMNHEADER | LVS_SHOWSELALWAYS | WS_BORDER | WS_TABSTOP, 4, 16, 112, 100});
    t.items.push_back({CCtrDLg::kPanel, L"Static", L"", SS_NOTIFY | WS_BORDER, 4, 16, 112, 100});
    tvx_register_dialog(module, t);
  }
  if (!tvx_find_menu(inst, CBlockNameListCtr::kMenu)) {
    TvxMenuItem popup;
    popup.text = L"Popup";
    popup.popup.push_back({L"リストからの削除", CBlockNameListCtr::kRemove});
    tvx_register_menu(module, CBlockNameListCtr::kMenu, {popup});
  }
}

// LOGFONT heights are negative for character height and positive for cell height, so the magnitude
// is returned: -12 gives 12. Without a font the result is 0.
int FontHeight(const CWnd* wnd) {
  LOGFONTW lf{};
  if (CFont* font = wnd->GetFont()) font->GetLogFont(&lf);
  return lf.lfHeight < 0 ? -lf.lfHeight : lf.lfHeight;
}

// The first popup of the panels' menu at the cursor; its command goes to the owner.
void TrackRemoveMenu(CWnd* owner) {
  HMENU menu = LoadMenuW(ModuleInstance(), MAKEINTRESOURCE(CBlockNameListCtr::kMenu));
  if (!menu) return;
  CPoint at;
  GetCursorPos(&at);
  if (HMENU popup = GetSubMenu(menu, 0))
    TrackPopupMenu(popup, TPM_LEFTALIGN | TPM_RIGHTBUTTON, at.x, at.y, 0, owner->m_hWnd, nullptr);
  DestroyMenu(menu);
}

// Nulls the caller's pointer, so a second close returns at the first test. The window is destroyed
// before the object that wraps it.
void DestroyPreview(CDragDlg*& preview) {
  if (!preview) return;
  if (preview->m_hWnd) preview->DestroyWindow();
  delete preview;
  preview = nullptr;
}

}  // namespace

// ---- source list ----

CBlockNameListCtr::~CBlockNameListCtr() {
  DestroyPreview(m_itemPreview);
}

void CBlockNameListCtr::CloseItemPreview() {
  DestroyPreview(m_itemPreview);
}

void CBlockNameListCtr::Refresh() {
  // Nothing is rebuilt while the list is hidden, so CCtrDLg::Refresh can call both children and
  // update just the one in use.
  if (!m_hWnd || !IsWindowVisible()) return;
  CloseItemPreview();
  DeleteAllItems();
  if (m_owner) m_owner->UpdateOkButton();
  int longest = 0;
  const INT_PTR count = m_blocks ? m_blocks->GetSize() : 0;
  for (INT_PTR i = 0; i < count; ++i) {
    const CString& name = (*m_blocks)[i]->Name();
    InsertItem(static_cast<int>(i), name);
    longest = std::max(longest, name.GetLength());
  }
  // The placeholder takes row 0 without a block behind it, which is why the click, menu and
  // removal code checks HasBlocks or the array size.
  if (count == 0) InsertItem(0, kPlaceholder);
  // Allows three fifths of the font height per character: 20 characters at height 12 need 20 * 12
  // * 3 / 5 = 144, used if above the minimum.
  SetColumnWidth(0, std::max(m_minColumnWidth, longest * FontHeight(this) * 3 / 5));
}

void CBlockNameListCtr::OnLButtonDown(UINT flags, CPoint pt) {
  // The base class goes first because its selection change raises LVN_ITEMCHANGED, on which
  // OnChildNotify would close a preview opened earlier.
  CListCtrl::OnLButtonDown(flags, pt);
  if (!IsWindowVisible() || !HasBlocks()) return;
  CloseItemPreview();
  LVHITTESTINFO hit{};
  hit.pt = pt;
  if (SubItemHitTest(&hit) >= 0 && hit.iSubItem == 0 && hit.iItem < m_blocks->GetSize()) ShowItemPreview(hit.iItem);
}

// Expects a valid array index and an already closed preview, as OnLButtonDown ensures, because
// m_itemPreview is overwritten. If Create fails, the member stays null.
void CBlockNameListCtr::ShowItemPreview(int row) {
  auto* preview = new CDragDlg(this);
  preview->SetAlpha(kItemAlpha);
  preview->SetPreview((*m_blocks)[row]);
  preview->SetBackgroundColor(m_color);
  if (!preview->Create(this)) {
    delete preview;
    return;
  }
  // Shown above the list, where the list's rows stay readable: an owned window, neither on top of
  // every other window nor transparent to the pointer.
  preview->ModifyStyle(WS_SYSMENU, 0);
  preview->ModifyStyleEx(WS_EX_TOPMOST | WS_EX_TRANSPARENT, 0);
  m_itemPreview = preview;
  PositionItemPreview();
  preview->ShowWindow(SW_SHOWNOACTIVATE);
  SetFocus();
}

// Rests the preview's bottom edge on the list's top edge, in screen coordinates: list top 300 and
// preview height 120 give y 180.
void CBlockNameListCtr::PositionItemPreview() {
  if (!m_itemPreview || !m_itemPreview->m_hWnd) return;
  CRect list, own;
  GetWindowRect(&list);
  m_itemPreview->GetWindowRect(&own);
  m_itemPreview->SetWindowPos(nullptr, list.left, list.top - own.Height(), 0, 0,
                              SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
}

BOOL CBlockNameListCtr::OnChildNotify(UINT msg, WPARAM wParam, LPARAM lParam, LRESULT* result) {
  // The preview belongs to the clicked row, so an item change, such as moving the selection by
  // keyboard, makes it stale.
  if (msg == WM_NOTIFY && reinterpret_cast<NMHDR*>(lParam)->code == LVN_ITEMCHANGED) CloseItemPreview();
  return CListCtrl::OnChildNotify(msg, wParam, lParam, result);
}

void CBlockNameListCtr::OnContextMenu(CWnd* wnd, CPoint pt) {
  if (!IsWindowVisible() || !HasBlocks()) return;
  CPoint client = pt;
  ScreenToClient(&client);
  if (HitTest(client) < 0) return;
  TrackRemoveMenu(this);
}

void CBlockNameListCtr::RemoveSelected() {
  if (!HasBlocks()) return;
  std::vector<int> rows;
  for (int i = GetNextItem(-1, LVNI_SELECTED); i >= 0; i = GetNextItem(i, LVNI_SELECTED)) rows.push_back(i);
  std::sort(rows.begin(), rows.end());
  // Works from the highest index down so the indices still to come stay valid: for rows 1 and 3,
  // removing 1 first would shift block 3 to 2.
  for (auto it = rows.rbegin(); it != rows.rend(); ++it)
    if (*it < m_blocks->GetSize()) m_blocks->RemoveAt(*it);
  Refresh();
}

BOOL CBlockNameListCtr::OnCommand(WPARAM wParam, LPARAM lParam) {
  if (LOWORD(wParam) == kRemove) {
    RemoveSelected();
    return TRUE;
  }
  return CListCtrl::OnCommand(wParam, lParam);
}

void CBlockNameListCtr::OnEnable(BOOL enable) {
  CListCtrl::OnEnable(enable);
  SetTextColor(GetSysColor(enable ? COLOR_BTNTEXT : COLOR_GRAYTEXT));
  if (!enable) CloseItemPreview();
}

// ---- target panel ----

CViewPanel::~CViewPanel() {
  DestroyPreview(m_preview);
}

void CViewPanel::SetBackgroundColor(COLORREF color) {
  m_background = color;
  m_brush.DeleteObject();
  m_brush.CreateSolidBrush(color);
}

void CViewPanel::OnPaint() {
  CPaintDC dc(this);
  CRect rc;
  GetClientRect(&rc);
  if (!m_brush.GetSafeHandle()) m_brush.CreateSolidBrush(m_background);
  dc.FillRect(&rc, &m_brush);
  dc.SetTextColor(IsWindowEnabled() ? RGB(255, 0, 0) : GetSysColor(COLOR_GRAYTEXT));
  dc.SetBkMode(TRANSPARENT);
  dc.TextOut(rc.Width() / 5, rc.Height() / 3, kPlaceholder);
}

void CViewPanel::ClosePreview() {
  DestroyPreview(m_preview);
}

void CViewPanel::Refresh() {
  if (!m_hWnd || !IsWindowVisible()) return;
  ClosePreview();
  if (m_owner) m_owner->UpdateOkButton();
  if (HasBlock()) {
    ShowPreview();
    PositionPreview();
  }
}

// Shows element 0 alone and does not place the window; Refresh and OnEnable follow up with
// PositionPreview.
void CViewPanel::ShowPreview() {
  if (!m_hWnd || !IsWindowVisible()) return;
  ClosePreview();
  if (!HasBlock()) return;
  auto* preview = new CDragDlg(this);
  preview->SetAlpha(255);
  preview->SetPreview((*m_blocks)[0]);
  preview->SetBackgroundColor(m_color);
  if (!preview->Create(this)) {
    delete preview;
    return;
  }
  m_preview = preview;
  preview->ShowWindow(SW_SHOWNOACTIVATE);
  SetFocus();
}

// Covers the control exactly in screen coordinates, so it has to run again after a move or resize.
// The label is laid out once the new size is set.
void CViewPanel::PositionPreview() {
  if (!m_preview || !m_preview->m_hWnd) return;
  CRect rc;
  GetWindowRect(&rc);
  m_preview->SetWindowPos(nullptr, rc.left, rc.top, rc.Width(), rc.Height(), SWP_NOZORDER | SWP_NOACTIVATE);
  m_preview->LayoutLabel();
}

void CViewPanel::OnEnable(BOOL enable) {
  CStatic::OnEnable(enable);
  if (enable) {
    ShowPreview();
    PositionPreview();
  } else {
    ClosePreview();
  }
  Invalidate();
}

void CViewPanel::OnContextMenu(CWnd* wnd, CPoint pt) {
  if (!IsWindowVisible() || !HasBlock()) return;
  TrackRemoveMenu(this);
}

BOOL CViewPanel::OnCommand(WPARAM wParam, LPARAM lParam) {
  if (LOWORD(wParam) == CBlockNameListCtr::kRemove) {
    if (m_blocks) m_blocks->RemoveAll();
    Refresh();
    return TRUE;
  }
  return CStatic::OnCommand(wParam, lParam);
}

// ---- panel ----

CCtrDLg::CCtrDLg(CWnd* parent)
    : CDialog(IDD, parent), m_background(GetSysColor(COLOR_BTNFACE)),
      m_owner(dynamic_cast<CUnifyPanelOwner*>(parent)) {
  RegisterPanelResources();
  if (const TvxDlgTemplate* t = tvx_find_dialog(ModuleInstance(), IDD)) SetTemplate(*t);
  m_brush.CreateSolidBrush(m_background);
}

CCtrDLg::~CCtrDLg() {
  // The previews belong to the viewer.
  m_blocks.RemoveAll();
}

BOOL CCtrDLg::Create(CWnd* parent) {
  return CDialog::Create(IDD, parent);
}

BOOL CCtrDLg::OnInitDialog() {
  CDialog::OnInitDialog();
  m_font.Attach(ModuleInstance(), m_hWnd, IDD, tvx_screen_dpi());
  m_caption.SubclassDlgItem(kCaption, this);
  m_list.SubclassDlgItem(kList, this);
  m_panel.SubclassDlgItem(kPanel, this);
  // Both children share this one array. The colour is copied here, so a later SetColor on the
  // dialog does not reach their previews.
  m_list.SetBlocks(&m_blocks);
  m_list.SetColor(m_color);
  m_list.SetOwner(m_owner);
  m_panel.SetBlocks(&m_blocks);
  m_panel.SetColor(m_color);
  m_panel.SetOwner(m_owner);
  CRect list;
  m_list.GetWindowRect(&list);
  ScreenToClient(&list);
  // The list's position from the template supplies the margins. Until they are set, Layout returns
  // early.
  m_margin = CPoint(list.left, list.top);
  Layout();
  return TRUE;
}

void CCtrDLg::OnWindowPosChanged(WINDOWPOS* wp) {
  CDialog::OnWindowPosChanged(wp);
  Layout();
}

void CCtrDLg::Layout() {
  if (!m_caption.m_hWnd || m_margin.x < 0) return;
  CRect client, caption;
  GetClientRect(&client);
  m_caption.GetWindowRect(&caption);
  const int mx = m_margin.x, my = m_margin.y;
  const int width = client.Width() - 2 * mx;
  m_caption.SetBkColor(m_background);
  m_caption.MoveWindow(mx, my, width, caption.Height());
  // With margin (6, 20), a 200 x 150 client and a caption 15 high, width is 188, top is 35 and
  // height is 150 - 20 - 35 = 95. A client too low for this gives 0.
  const int top = my + caption.Height(), height = std::max(0, client.bottom - my - top);
  if (m_mode == 1) {
    m_caption.SetWindowText(kTargetCaption);
    m_panel.MoveWindow(mx, top, width, height);
    m_panel.SetBackgroundColor(m_background);
    m_panel.ShowWindow(SW_SHOW);
    m_list.ShowWindow(SW_HIDE);
    m_panel.PositionPreview();
  } else {
    m_caption.SetWindowText(kSourceCaption);
    m_list.MoveWindow(mx, top, width, height);
    m_list.SetExtendedStyle(m_list.GetExtendedStyle() | LVS_EX_FULLROWSELECT | LVS_EX_GRIDLINES);
    m_panel.ShowWindow(SW_HIDE);
    m_list.ShowWindow(SW_SHOW);
    m_list.SetMinColumnWidth(width - 4);
    // Layout runs on every position change, so the flag keeps the column and the placeholder row
    // from being inserted twice.
    if (!m_columnMade) {
      m_columnMade = true;
      m_list.InsertColumn(0, kSourceCaption, LVCFMT_CENTER, width - 4);
      m_list.InsertItem(0, kPlaceholder);
    }
  }
}

bool CCtrDLg::AcceptsDrop(HWND under, int count) const {
  if (m_mode == 1 && count != 1) return false;
  // The null test comes first because a child without a window has a null handle, which would
  // otherwise match.
  return under && (under == m_hWnd || under == m_list.m_hWnd || under == m_panel.m_hWnd || under == m_caption.m_hWnd);
}

void CCtrDLg::AddBlocks(const CDragDlgArray& images) {
  CBlockPreviewArray previews;
  for (INT_PTR i = 0; i < images.GetSize(); ++i) previews.Add(images[i] ? images[i]->GetPreview() : nullptr);
  AddPreviews(previews);
}

// Mode 1 replaces the held block with the first preview, or keeps it if that one is null. List
// mode skips nulls and pointers already present: a list of [A] given [B, null, A, B] becomes [A,
// B]. Blocks are compared by pointer, not by name.
void CCtrDLg::AddPreviews(const CBlockPreviewArray& previews) {
  if (previews.IsEmpty()) return;
  if (m_mode == 1) {
    if (previews[0]) {
      m_blocks.RemoveAll();
      m_blocks.Add(previews[0]);
    }
  } else {
    for (INT_PTR i = 0; i < previews.GetSize(); ++i) {
      CBlockPreview* p = previews[i];
      bool listed = !p;
      for (INT_PTR k = 0; !listed && k < m_blocks.GetSize(); ++k) listed = m_blocks[k] == p;
      if (!listed) m_blocks.Add(p);
    }
  }
  Refresh();
}

void CCtrDLg::Refresh() {
  m_list.Refresh();
  m_panel.Refresh();
  // The children notify the owner only while visible, so this call covers a hidden panel.
  if (m_owner) m_owner->UpdateOkButton();
}

void CCtrDLg::GetBlockNames(CStringArray& names) const {
  for (INT_PTR i = 0; i < m_blocks.GetSize(); ++i) names.Add(m_blocks[i]->Name());
}

void CCtrDLg::SetBackgroundColor(COLORREF color) {
  m_background = color;
  m_brush.DeleteObject();
  m_brush.CreateSolidBrush(color);
  if (m_caption.m_hWnd) m_caption.SetBkColor(color);
  // A disabled preview control keeps the system face colour that OnEnable gave it and takes the
  // new colour when enabled again.
  if (m_panel.m_hWnd && IsWindowEnabled()) m_panel.SetBackgroundColor(color);
}

void CCtrDLg::RepositionPreviews() {
  m_panel.PositionPreview();
}

// Enabling m_panel makes its own OnEnable open or close the preview window, so that has to happen
// before the previews are repositioned.
void CCtrDLg::OnEnable(BOOL enable) {
  CDialog::OnEnable(enable);
  m_list.EnableWindow(enable);
  m_panel.EnableWindow(enable);
  m_caption.EnableWindow(enable);
  m_caption.SetBkColor(m_background);
  if (enable) {
    m_panel.SetBackgroundColor(m_background);
    RepositionPreviews();
  } else {
    m_panel.SetBackgroundColor(GetSysColor(COLOR_BTNFACE));
  }
  m_list.Invalidate();
  m_panel.Invalidate();
  if (m_owner) m_owner->UpdateOkButton();
}

HBRUSH CCtrDLg::OnCtlColor(CDC* dc, CWnd* wnd, UINT ctlColor) {
  // Controls that supply their own brush come first; the others are drawn transparently over the
  // dialog's brush.
  if (HBRUSH own = CTvxColorControl::Reflect(wnd, dc, ctlColor)) return own;
  dc->SetBkMode(TRANSPARENT);
  dc->SetBkColor(m_background);
  return m_brush;
}

BOOL CCtrDLg::OnEraseBkgnd(CDC* dc) {
  CRect rc;
  GetClientRect(&rc);
  dc->FillRect(&rc, &m_brush);
  return TRUE;
}
