// Dialog 150: the values of the part to place.
#include <algorithm>

#include "parts_dialogs.h"
#include "parts_files.h"
#include "parts_info_def.h"
#include "parts_refblock.h"
#include "parts_settings.h"
#include "tvx_statics.h"

namespace {

// These ids tie three places together: the template's items, the message map and the GetDlgItem
// and SubclassDlgItem calls. A changed or reused id must still agree in all three.
constexpr UINT kTakeButton = 1001;
constexpr UINT kListRefButton = 1002;
constexpr UINT kNumberButton = 1003;
constexpr UINT kValueList = 1000;
constexpr DWORD kResizableDialog =
    WS_POPUP | WS_CAPTION | WS_SYSMENU | WS_THICKFRAME | DS_MODALFRAME | DS_SETFONT;

}  // namespace

// GetWindowRect answers in screen coordinates, while MoveWindow on a child expects the dialog's
// client coordinates, hence the conversion. A missing control gives a rectangle of zeros.
CRect Tvx_ChildClientRect(const CWnd* dialog, UINT id) {
  CRect rect;
  if (CWnd* child = dialog->GetDlgItem(static_cast<int>(id))) {
    child->GetWindowRect(&rect);
    dialog->ScreenToClient(&rect);
  }
  return rect;
}

// Centres the pair so that the middle of the gap lies at half the client width. With a width of
// 400, a gap of 10 and an OK button 80 wide, OK spans 115 to 195 and Cancel starts at 205.
// `bottom` is the distance from the client's lower edge to the buttons' top, not to their
// underside.
void Tvx_LayoutOkCancel(CWnd* dialog, int gap, int bottom) {
  CWnd* okButton = dialog->GetDlgItem(IDOK);
  CWnd* cancelButton = dialog->GetDlgItem(IDCANCEL);
  if (!okButton || !cancelButton) return;
  CRect client;
  dialog->GetClientRect(&client);
  int w = client.Width(), h = client.Height();
  CRect ok = Tvx_ChildClientRect(dialog, IDOK), cancel = Tvx_ChildClientRect(dialog, IDCANCEL);
  CRect okNew(CPoint(w - (gap + w) / 2 - ok.Width(), h - bottom), ok.Size());
  okButton->MoveWindow(&okNew);
  cancelButton->MoveWindow(CRect(CPoint(okNew.right + gap, okNew.top), cancel.Size()));
}

// A width of zero or less stands for sizes not yet measured and leaves the system's limits in
// place.
void Tvx_ApplyMinTrackSize(MINMAXINFO* mmi, int width, int height) {
  if (width <= 0 || !mmi) return;
  mmi->ptMinTrackSize.x = width;
  mmi->ptMinTrackSize.y = height;
}

// GetModuleHandleW takes no reference on the module, so the handle must not be freed. It is null
// while no module of that name is loaded.
HINSTANCE Tvx_PartsInstance() {
  return GetModuleHandleW(L"TvxUtil02.arx");
}

// The host links a module's dialogs into it; here they are registered for the module's instance.
void Tvx_EnsurePartsDialogTemplates() {
  // Both dialog constructors come through here. A template is registered only when the lookup
  // fails, so repeated calls add nothing.
  HINSTANCE inst = Tvx_PartsInstance();
  std::wstring module = inst ? tvx_module_file_name(inst) : std::wstring();
  if (!tvx_find_dialog(inst, CPartsInfoInsDialog::IDD)) tvx_register_dialog(module, Tvx_PartsInfoInsDlgTemplate());
  if (!tvx_find_dialog(inst, CPartsListDialog::IDD)) tvx_register_dialog(module, Tvx_PartsListDlgTemplate());
}

// Built once, on the first call. The returned reference stays valid because the template is a
// function static.
const TvxDlgTemplate& Tvx_PartsInfoInsDlgTemplate() {
  static const TvxDlgTemplate t = [] {
    TvxDlgTemplate d;
    d.id = CPartsInfoInsDialog::IDD;
    d.caption = L"部品情報配置";
    d.style = kResizableDialog;
    d.cx = 285;
    d.cy = 170;
    d.font = L"MS Shell Dlg";
    d.pointSize = 8;
    // These positions are only the starting layout, but the gaps between them matter: OnInitDialog
    // measures them in pixels and LayoutControls keeps them. Here OK ends at 139 and Cancel starts
    // at 146, a gap of 7 template units.
    d.items = {
        {kTakeButton, L"Button", L"図形から取込", BS_PUSHBUTTON | WS_TABSTOP, 6, 9, 80, 14},
        {kListRefButton, L"Button", L"部品リスト参照", BS_PUSHBUTTON | WS_TABSTOP, 101, 9, 80, 14},
        {kNumberButton, L"Button", L"部品番号取得", BS_PUSHBUTTON | WS_TABSTOP, 199, 9, 80, 14},
        {kValueList, L"SysListView32", L"",
         LVS_REPORT | LVS_SINGLESEL | LVS_EDITLABELS | LVS_NOSORTHEADER | WS_BORDER | WS_TABSTOP, 5, 30, 274, 110},
        {IDOK, L"Button", L"実行", BS_DEFPUSHBUTTON | WS_TABSTOP, 89, 150, 50, 14},
        {IDCANCEL, L"Button", L"キャンセル", BS_PUSHBUTTON | WS_TABSTOP, 146, 150, 50, 14},
    };
    return d;
  }();
  return t;
}

bool Tvx_IsBalloonNoItem(const CPartsInfoItem* item) {
  return item && item->Name.CompareNoCase(L"BALLOONNO") == 0;
}

BEGIN_MESSAGE_MAP(CPartsInfoInsDialog, CTvxDialog)
ON_BN_CLICKED(kTakeButton, &CPartsInfoInsDialog::OnTakeFromDrawing)
ON_BN_CLICKED(kListRefButton, &CPartsInfoInsDialog::OnPartsListRef)
ON_BN_CLICKED(kNumberButton, &CPartsInfoInsDialog::OnGetPartsNumber)
END_MESSAGE_MAP()

CPartsInfoInsDialog::CPartsInfoInsDialog(CPartsInfoDef* definition, CPartsRefBlock* refBlock, int highestNumber,
                                         CWnd* parent)
    : CTvxDialog(IDD, parent), m_pDefinition(definition), m_pRefBlock(refBlock), m_nHighestNumber(highestNumber) {
  // The template has to be known before DoModal creates the window from it.
  Tvx_EnsurePartsDialogTemplates();
}

BOOL CPartsInfoInsDialog::OnInitDialog() {
  // Checked before any control is touched, as the code below uses both pointers freely. The caller
  // gets kNoDefinition from DoModal.
  if (!m_pDefinition || !m_pRefBlock) {
    EndDialog(kNoDefinition);
    return TRUE;
  }
  CTvxDialog::OnInitDialog();
  m_dlgFont.Attach(Tvx_PartsInstance(), m_hWnd, IDD, g_tvxDpi.Scale(96));
  SetBackgroundColor(m_clrFrame);
  m_list.SubclassDlgItem(kValueList, this);

  if (!m_pRefBlock->HasReferences()) GetDlgItem(kTakeButton)->EnableWindow(FALSE);
  CStringArray files;
  Tvx_FindSupportFiles(L".pld", files);
  if (files.GetSize() == 0) GetDlgItem(kListRefButton)->EnableWindow(FALSE);

  // The sizes must be taken before the stored rectangle is applied: the window's size at this
  // point becomes the minimum, and the margins come from the untouched layout. With a client
  // bottom of 300 and a list bottom of 250, the bottom margin is 50.
  CRect window, client;
  GetWindowRect(&window);
  GetClientRect(&client);
  m_nMinWidth = window.Width();
  m_nMinHeight = window.Height();
  m_nRightMargin = 8;
  CRect list = Tvx_ChildClientRect(this, kValueList), ok = Tvx_ChildClientRect(this, IDOK),
        cancel = Tvx_ChildClientRect(this, IDCANCEL);
  m_nBottomMargin = client.bottom - list.bottom;
  m_nButtonGap = cancel.left - ok.right;
  m_nButtonBottom = client.bottom - ok.top;
  // From here on LayoutControls may work. Set earlier, a size message would lay the controls out
  // with margins not yet measured.
  m_bLayoutReady = true;

  CRect stored;
  if (Tvx_LoadInfoInsDlgRect(stored)) {
    MoveWindow(&stored);
    ShowWindow(SW_SHOW);
  }
  LayoutControls();

  m_list.SetExtendedStyle(m_list.GetExtendedStyle() | LVS_EX_GRIDLINES);
  Tvx_InitInfoInsDlgColumns(&m_list);
  m_list.SetColumnEditable(1, true);
  CPartsItemList items;
  m_pDefinition->GetNamedItems(items);
  // Each row carries a pointer to the definition's own item, not a copy, so the definition must
  // outlive the dialog.
  for (CPartsInfoItem* item : items) {
    int row = m_list.InsertItem(m_list.GetItemCount(), item->Title);
    m_list.SetItemData(row, reinterpret_cast<DWORD_PTR>(item));
  }
  ShowValues();
  OnNcActivate(TRUE);
  Invalidate();
  return TRUE;
}

// Copies item values to the list; CommitValues goes the other way. Text typed but not committed is
// overwritten here.
void CPartsInfoInsDialog::ShowValues() {
  for (int row = 0; row < m_list.GetItemCount(); ++row)
    if (CPartsInfoItem* item = m_list.RowItem(row)) m_list.SetItemText(row, 1, item->Value);
}

void CPartsInfoInsDialog::CommitValues() {
  for (int row = 0; row < m_list.GetItemCount(); ++row) {
    CPartsInfoItem* item = m_list.RowItem(row);
    if (item && item->IsUsed()) item->SetValue(m_list.GetItemText(row, 1));
  }
}

// Both the execute and the take button end the dialog with IDOK, so the caller has to read
// m_nResult to tell them apart. Values, window rectangle and column widths are read while the
// window still exists.
void CPartsInfoInsDialog::EndWith(int result) {
  CommitValues();
  m_nResult = result;
  CRect window;
  GetWindowRect(&window);
  Tvx_SaveInfoInsDlgRect(window);
  Tvx_SaveInfoInsDlgColumns(&m_list);
  EndDialog(IDOK);
}

void CPartsInfoInsDialog::OnOK() {
  EndWith(kExecute);
}

void CPartsInfoInsDialog::OnTakeFromDrawing() {
  EndWith(kTakeFromDrawing);
}

void CPartsInfoInsDialog::OnGetPartsNumber() {
  // -1 means the drawing has not been searched yet. The result is kept, so a second press offers
  // the same number without another search. Without a block the highest is 0 and the offer is 1; a
  // highest of 12 gives 13.
  if (m_nHighestNumber == -1) {
    m_nHighestNumber = 0;
    if (m_pRefBlock->HasBlock()) {
      CWnd* parent = GetParent();
      if (parent) parent->SetCapture();
      [[maybe_unused]] CWaitCursor wait;
      m_nHighestNumber = m_pRefBlock->GetMaxBalloonNo(*m_pDefinition);
      if (parent) ReleaseCapture();
    }
  }
  CString text;
  text.Format(L"%d", m_nHighestNumber + 1);
  // Only the text of the first BALLOONNO row changes; the item itself receives the number at the
  // next CommitValues.
  for (int row = 0; row < m_list.GetItemCount(); ++row) {
    if (Tvx_IsBalloonNoItem(m_list.RowItem(row))) {
      m_list.SetItemText(row, 1, text);
      break;
    }
  }
}

void CPartsInfoInsDialog::OnPartsListRef() {
  // Typed values must reach the items first, because ShowValues refills the rows from the items
  // after the list dialog closes.
  CommitValues();
  std::vector<CPartsInfoItem*> rows, items;
  Tvx_CollectListItemData(&m_list, rows);
  // The number item is held back so that choosing a part from a list cannot replace the part's
  // number.
  for (CPartsInfoItem* item : rows)
    if (item && !Tvx_IsBalloonNoItem(item)) items.push_back(item);
  // Must stay alive across DoModal: it makes the module's instance the resource source and
  // restores the previous one when it goes out of scope.
  CAcModuleResourceOverride resources(Tvx_PartsInstance());
  CPartsListDialog dialog(&items, this);
  if (dialog.DoModal() == IDOK) ShowValues();
}

void CPartsInfoInsDialog::LayoutControls() {
  if (!m_bLayoutReady) return;
  CRect client;
  GetClientRect(&client);
  // The list's top left corner stays put and only its right and lower edges follow the window. A
  // client width of 600 with the margin of 8 puts the right edge at 592.
  CRect list = Tvx_ChildClientRect(this, kValueList);
  list.right = client.Width() - m_nRightMargin;
  list.bottom = client.Height() - m_nBottomMargin;
  m_list.MoveWindow(&list);
  Tvx_LayoutOkCancel(this, m_nButtonGap, m_nButtonBottom);
}

void CPartsInfoInsDialog::OnSize(UINT type, int cx, int cy) {
  CTvxDialog::OnSize(type, cx, cy);
  LayoutControls();
}

// The dialog can grow but not be dragged below the size it had when first created.
void CPartsInfoInsDialog::OnGetMinMaxInfo(MINMAXINFO* mmi) {
  CTvxDialog::OnGetMinMaxInfo(mmi);
  Tvx_ApplyMinTrackSize(mmi, m_nMinWidth, m_nMinHeight);
}
