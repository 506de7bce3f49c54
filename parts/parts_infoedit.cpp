// Dialog 153: the parts-information editor and the chooser of the parts placement.
#include "parts_infoedit.h"

#include <memory>

#include "parts_dialogs.h"
#include "parts_info_def.h"
#include "parts_library.h"
#include "parts_settings.h"
#include "tvx_bind.h"
#include "tvx_jumpdlg.h"
#include "tvx_pathangle.h"
#include "tvx_regkey.h"
#include "tvx_settings.h"
#include "tvx_statics.h"
#include "tvx_symbolsvc.h"

namespace {

constexpr UINT kTree = 1028, kSlideView = 1029, kListHeading = 1030, kPosition = 1031, kSlideList = 1032,
               kListRef = 1033, kValueList = 1034, kJump = 1035, kAddFolder = 1036, kDeleteFolder = 1037,
               kSaveButton = 1038, kDetails = 1039, kSizeSwitch = 1040, kClose = IDCANCEL;
constexpr DWORD kResizableDialog =
    WS_POPUP | WS_CAPTION | WS_SYSMENU | WS_THICKFRAME | DS_MODALFRAME | DS_SETFONT;
constexpr const wchar_t kCaption[] = L"部品情報エディタ";

// Set while the tree goes back to the item the user kept (a cancelled save question): the
// notification of that re-selection is not a change of drawing.
bool g_reselecting = false;

bool IsFolder(const CString& path) {
  DWORD attributes = GetFileAttributesW(path);
  return attributes != INVALID_FILE_ATTRIBUTES && (attributes & FILE_ATTRIBUTE_DIRECTORY);
}

void Show(CWnd* dialog, UINT id, bool shown) {
  if (CWnd* child = dialog->GetDlgItem(static_cast<int>(id))) child->ShowWindow(shown ? SW_SHOW : SW_HIDE);
}

void Enable(CWnd* dialog, UINT id, bool enabled) {
  if (CWnd* child = dialog->GetDlgItem(static_cast<int>(id))) child->EnableWindow(enabled ? TRUE : FALSE);
}

bool IsEnabled(CWnd* dialog, UINT id) {
  CWnd* child = dialog->GetDlgItem(static_cast<int>(id));
  return child && child->IsWindowEnabled();
}

void MoveBy(CWnd* dialog, UINT id, int dx, int dy, int dw, int dh) {
  CWnd* child = dialog->GetDlgItem(static_cast<int>(id));
  if (!child) return;
  CRect r = Tvx_ChildClientRect(dialog, id);
  child->MoveWindow(CRect(r.left + dx, r.top + dy, r.right + dx + dw, r.bottom + dy + dh));
}

void EnsureTemplate() {
  HINSTANCE inst = Tvx_PartsInstance();
  if (tvx_find_dialog(inst, CEmbeddedPartsInfoDialog::IDD)) return;
  tvx_register_dialog(inst ? tvx_module_file_name(inst) : std::wstring(), Tvx_EmbeddedPartsInfoDlgTemplate());
}

}  // namespace

const TvxDlgTemplate& Tvx_EmbeddedPartsInfoDlgTemplate() {
  static const TvxDlgTemplate t = [] {
    TvxDlgTemplate d;
    d.id = CEmbeddedPartsInfoDialog::IDD;
    d.caption = kCaption;
    d.style = kResizableDialog;
    d.cx = 439;
    d.cy = 269;
    d.font = L"MS Shell Dlg";
    d.pointSize = 8;
    const DWORD push = BS_PUSHBUTTON | WS_TABSTOP;
    d.items = {
        {kTree, L"SysTreeView32", L"",
         TVS_HASBUTTONS | TVS_HASLINES | TVS_LINESATROOT | TVS_SHOWSELALWAYS | WS_BORDER | WS_TABSTOP, 7, 7, 176,
         241},
        {kSlideView, L"Static", L"", SS_OWNERDRAW, 191, 7, 132, 93},
        {kListHeading, L"Static", L"一覧の中から選択してください :", SS_LEFT, 192, 8, 109, 8},
        {kPosition, L"Static", L"( --- / --- )", SS_LEFT, 372, 7, 60, 8},
        {kSlideList, L"ListBox", L"",
         LBS_OWNERDRAWFIXED | LBS_HASSTRINGS | LBS_MULTICOLUMN | LBS_NOTIFY | LBS_NOINTEGRALHEIGHT | WS_HSCROLL |
             WS_BORDER | WS_TABSTOP,
         191, 20, 241, 224},
        {kListRef, L"Button", L"部品リスト参照", push, 374, 109, 58, 14},
        {kValueList, L"SysListView32", L"",
         LVS_REPORT | LVS_SINGLESEL | LVS_SHOWSELALWAYS | LVS_EDITLABELS | WS_BORDER | WS_TABSTOP, 191, 127, 241,
         121},
        {kJump, L"Button", L"DIRｼﾞｬﾝﾌﾟ(&J)", push, 6, 254, 58, 14},
        {kAddFolder, L"Button", L"基準ﾌｫﾙﾀﾞ追加", push, 66, 254, 58, 14},
        {kDeleteFolder, L"Button", L"基準ﾌｫﾙﾀﾞ削除", push, 126, 254, 58, 14},
        {kSaveButton, L"Button", L"保存(&S)", push, 191, 254, 58, 14},
        {kDetails, L"Button", L"詳細情報", push, 256, 254, 58, 14},
        {kSizeSwitch, L"Button", L"ｻｲｽﾞ切替(&V)", push, 316, 254, 58, 14},
        {kClose, L"Button", L"終了(&E)", push, 382, 254, 50, 14},
    };
    return d;
  }();
  return t;
}

BEGIN_MESSAGE_MAP(CEmbeddedPartsInfoDialog, CTvxDialog)
ON_BN_CLICKED(kSaveButton, &CEmbeddedPartsInfoDialog::OnSave)
ON_BN_CLICKED(kAddFolder, &CEmbeddedPartsInfoDialog::OnAddFolder)
ON_BN_CLICKED(kDeleteFolder, &CEmbeddedPartsInfoDialog::OnDeleteFolder)
ON_BN_CLICKED(kJump, &CEmbeddedPartsInfoDialog::OnJump)
ON_BN_CLICKED(kDetails, &CEmbeddedPartsInfoDialog::OnDetails)
ON_BN_CLICKED(kSizeSwitch, &CEmbeddedPartsInfoDialog::OnSizeSwitch)
ON_BN_CLICKED(kListRef, &CEmbeddedPartsInfoDialog::OnPartsListRef)
ON_LBN_SELCHANGE(kSlideList, &CEmbeddedPartsInfoDialog::OnSlideSelChange)
ON_LBN_DBLCLK(kSlideList, &CEmbeddedPartsInfoDialog::OnSlideDblClk)
ON_NOTIFY(TVN_SELCHANGED, kTree, &CEmbeddedPartsInfoDialog::OnTreeSelChanged)
ON_NOTIFY(NM_DBLCLK, kTree, &CEmbeddedPartsInfoDialog::OnTreeDblClk)
END_MESSAGE_MAP()

CEmbeddedPartsInfoDialog::CEmbeddedPartsInfoDialog(CPartsInfoDef* definition, int mode, const CString& startPath,
                                                   CWnd* parent)
    : CTvxDialog(IDD, parent), m_pDefinition(definition), m_nMode(mode), m_strCurrentPath(startPath) {
  EnsureTemplate();
}

BOOL CEmbeddedPartsInfoDialog::OnInitDialog() {
  CTvxDialog::OnInitDialog();
  m_dlgFont.Attach(Tvx_PartsInstance(), m_hWnd, IDD, g_tvxDpi.Scale(96));
  SetBackgroundColor(m_clrFrame);
  m_tree.SubclassDlgItem(kTree, this);
  m_slideView.SubclassDlgItem(kSlideView, this);
  m_slides.SubclassDlgItem(kSlideList, this);
  m_list.SubclassDlgItem(kValueList, this);

  CRect window, client;
  GetWindowRect(&window);
  GetClientRect(&client);
  m_nMinWidth = window.Width();
  m_nMinHeight = window.Height();
  CRect close = Tvx_ChildClientRect(this, kClose);
  m_nRightMargin = client.right - close.right;
  m_nBottomMargin = client.bottom - close.bottom;
  m_bLayoutReady = true;

  m_slides.SetOwnerDialog(this);
  m_slides.SetColumnWidth(32);
  m_nThumbSize = Tvx_GetCfgCmnInt(L"TvxParts/DispSize", 1);
  m_slides.SetThumbSize(m_nThumbSize);
  m_bSettingUp = FALSE;

  CRect stored;
  if (Tvx_LoadInfoEditDlgRect(stored)) {
    MoveWindow(&stored);
    ShowWindow(SW_SHOW);
  }
  LayoutControls();

  if (m_nMode == kChooser) {
    GetDlgItem(kSaveButton)->SetWindowText(L"選択(&S)");
    GetDlgItem(kClose)->SetWindowText(L"キャンセル(&C)");
    Show(this, kListRef, false);
    SetWindowText(L"部品選択");
    if (!Tvx_PatternHasFiles(m_strCurrentPath) && !IsFolder(m_strCurrentPath)) m_strCurrentPath.Empty();
    CRect list = Tvx_ChildClientRect(this, kValueList), button = Tvx_ChildClientRect(this, kListRef);
    list.top = button.top;
    m_list.MoveWindow(&list);
  }

  FillItemList();

  LoadBaseFolders();
  if (m_tree.m_folders.GetSize() == 0) {
    CString folder;
    m_tree.m_folders.Add(Tvx_GetPartsFolder(folder));
    SaveBaseFolders();
  }
  for (int i = 0; i < static_cast<int>(m_tree.m_folders.GetSize()); ++i)
    m_tree.m_roots.Add(m_tree.AddRootFolder(m_tree.m_folders[i]));
  if (m_tree.m_roots.GetSize() > 0) m_tree.Expand(m_tree.m_roots[0], TVE_EXPAND);
  CString start = m_strCurrentPath;
  if (!m_tree.SelectPath(start, true) && m_tree.m_roots.GetSize() > 0) m_tree.SelectItem(m_tree.m_roots[0]);

  if (m_nMode == kChooser && m_tree.IsFileSelected() && Tvx_GetCfgCmnInt(L"TvxParts/ViewMode", 0) == 1) {
    CString drawing = m_tree.GetSelectedPath();
    CString folder = m_tree.GetSelectedFolder();
    HTREEITEM item = m_tree.GetParentItem(m_tree.GetSelectedItem());
    if (item) {
      m_tree.SelectItem(item);
      m_tree.Expand(item, TVE_COLLAPSE);
    }
    ShowPath(folder);
    CSldLst::SelectByPath(m_slides, drawing);
    OnSlideSelChange();
  } else {
    ShowPath(m_tree.GetSelectedItem() ? m_tree.GetSelectedPath() : start);
  }
  UpdatePositionLabel();
  OnNcActivate(TRUE);
  Invalidate();
  return TRUE;
}

void CEmbeddedPartsInfoDialog::FillItemList() {
  m_list.SetExtendedStyle(m_list.GetExtendedStyle() | LVS_EX_GRIDLINES);
  Tvx_InitInfoEditDlgColumns(&m_list);
  if (m_nMode == kEditor) m_list.SetColumnEditable(1, true);
  m_shownValues.RemoveAll();
  if (!m_pDefinition) return;
  CPartsItemList items;
  m_pDefinition->GetNamedItems(items);
  for (CPartsInfoItem* item : items) {
    if (item->Name == L"BALLOONNO") continue;
    int row = m_list.InsertItem(m_list.GetItemCount(), item->Title);
    m_list.SetItemData(row, reinterpret_cast<DWORD_PTR>(item));
    m_shownValues.Add(item->Value);
  }
}

void CEmbeddedPartsInfoDialog::LoadBaseFolders() {
  const int count = Tvx_GetCfgCmnInt(L"TvxParts/DefLot", 0);
  CStringArray kept;
  for (int n = 1; n <= count; ++n) {
    CString folder = Tvx_GetCfgCmnIndexed(L"TvxParts/DefDir%02d", n);
    if (!folder.IsEmpty() && IsFolder(folder)) kept.Add(folder);
  }
  if (static_cast<int>(kept.GetSize()) < count) {
    CString key;
    for (int n = 1; n <= count; ++n) {
      key.Format(L"TvxParts/DefDir%02d", n);
      thunk_tvx_delcfgCmn(key);
    }
    // The store writes its values back to the registry only for keys it still holds: the numbers
    // that are gone must leave the registry as well.
    CString path;
    path.Format(L"%s\\TvxParts", Tvx_GetProfileCfgRegKey().GetString());
    CTvxRegKey reg;
    if (reg.Open(path, 1)) {
      for (int n = 1; n <= count; ++n) {
        key.Format(L"DefDir%02d", n);
        reg.DeleteValue(key);
      }
    }
    Tvx_SetCfgCmnInt(L"TvxParts/DefLot", static_cast<int>(kept.GetSize()));
    for (int i = 0; i < static_cast<int>(kept.GetSize()); ++i) {
      key.Format(L"TvxParts/DefDir%02d", i + 1);
      Tvx_SetCfgCmnStr(key, kept[i]);
    }
  }
  m_tree.m_folders.Append(kept);
}

void CEmbeddedPartsInfoDialog::SaveBaseFolders() {
  Tvx_SetCfgCmnInt(L"TvxParts/DefLot", static_cast<int>(m_tree.m_folders.GetSize()));
  CString key;
  for (int i = 0; i < static_cast<int>(m_tree.m_folders.GetSize()); ++i) {
    key.Format(L"TvxParts/DefDir%02d", i + 1);
    Tvx_SetCfgCmnStr(key, m_tree.m_folders[i]);
  }
}

void CEmbeddedPartsInfoDialog::WriteBaseFolders(int oldCount) {
  CString key;
  for (int n = 1; n <= oldCount; ++n) {
    key.Format(L"TvxParts/DefDir%02d", n);
    thunk_tvx_delcfgCmn(key);
  }
  SaveBaseFolders();
}

void CEmbeddedPartsInfoDialog::ShowValues() {
  for (int row = 0; row < m_list.GetItemCount(); ++row)
    if (CPartsInfoItem* item = m_list.RowItem(row)) m_list.SetItemText(row, 1, item->Value);
}

void CEmbeddedPartsInfoDialog::CommitValues() {
  for (int row = 0; row < m_list.GetItemCount(); ++row) {
    CPartsInfoItem* item = m_list.RowItem(row);
    if (item && item->IsUsed()) item->SetValue(m_list.GetItemText(row, 1));
  }
}

bool CEmbeddedPartsInfoDialog::HasUnsavedEdits() const {
  if (m_list.GetItemCount() != static_cast<int>(m_shownValues.GetSize())) return true;
  for (int row = 0; row < m_list.GetItemCount(); ++row)
    if (m_list.GetItemText(row, 1) != m_shownValues[row]) return true;
  return false;
}

void CEmbeddedPartsInfoDialog::ShowPath(const CString& path) {
  m_slideView.SetDwgFile(path);
  m_slideView.Invalidate();
  m_strCurrentPath = path;
  std::vector<CPartsInfoItem*> items;
  Tvx_CollectListItemData(&m_list, items);
  Tvx_ReadPartsInfoFromDwg(path, items);
  ShowValues();
  m_shownValues.RemoveAll();
  for (CPartsInfoItem* item : items) m_shownValues.Add(item ? item->Value : CString());

  const bool drawing = m_tree.IsFileSelected();
  Show(this, kSlideView, drawing);
  Show(this, kValueList, drawing);
  Show(this, kListRef, drawing && m_nMode == kEditor);
  for (UINT id : {kListHeading, kPosition, kSlideList, kDetails, kSizeSwitch}) Show(this, id, !drawing);
  if (!drawing) {
    m_slides.ResetContent();
    if (!path.IsEmpty()) m_slides.FillFromFolder(path);
    Enable(this, kDetails, false);
  }
  Enable(this, kSaveButton, drawing);
  if (m_nMode == kEditor) {
    Enable(this, kListRef, drawing);
    m_list.SetColumnEditable(1, drawing);
  }
  UpdatePositionLabel();
}

void CEmbeddedPartsInfoDialog::UpdatePositionLabel() {
  CString text;
  text.Format(L"( %3d / %3d )", m_slides.GetCurSel() + 1, m_slides.GetCount());
  SetDlgItemText(kPosition, text);
}

void CEmbeddedPartsInfoDialog::OnTreeSelChanged(NMHDR* nm, LRESULT* result) {
  *result = 0;
  if (g_reselecting) {
    g_reselecting = false;
    return;
  }
  auto* change = reinterpret_cast<NMTREEVIEWW*>(nm);
  CDirTreeCtrl::ItemRecord* old = m_tree.RecordOf(change->itemOld.hItem);
  if (old && old->isFile && HasUnsavedEdits()) {
    int answer = MessageBox(L"部品情報の変更を保存しますか?", kCaption, MB_YESNOCANCEL);
    if (answer == IDCANCEL) {
      g_reselecting = true;
      m_tree.SelectItem(change->itemOld.hItem);
      return;
    }
    if (answer == IDYES) {
      // The save works on the drawing shown until now.
      OnSave();
    }
  }
  CDirTreeCtrl::ItemRecord* now = m_tree.RecordOf(change->itemNew.hItem);
  CString path;
  if (now) path = now->isFile ? now->fullPath : (now->fullPath.Right(1) == L"\\" ? now->fullPath : now->fullPath + L"\\");
  ShowPath(path);
}

void CEmbeddedPartsInfoDialog::OnTreeDblClk(NMHDR*, LRESULT* result) {
  *result = 0;
  if (m_nMode == kChooser && m_tree.IsFileSelected()) OnChoose();
}

void CEmbeddedPartsInfoDialog::OnSave() {
  if (m_nMode == kChooser) {
    OnChoose();
    return;
  }
  CommitValues();
  std::vector<CPartsInfoItem*> items;
  Tvx_CollectListItemData(&m_list, items);
  bool isOpen = false;
  if (!Tvx_WritePartsInfoToDwg(m_strCurrentPath, items, isOpen)) {
    MessageBox(L"情報を埋め込むことができません.", kCaption, MB_ICONWARNING);
    return;
  }
  if (!isOpen) {
    MessageBox(L"保存完了しました.", kCaption, MB_ICONWARNING);
  } else {
    CString product = thunk_getTvxProductName(), message, head;
    head.Format(L"このﾌｧｲﾙは既に開かれています。\n[ %s ]\n\n", m_strCurrentPath.GetString());
    message = head + L"※図面の中に部品情報が追加されましたが、\n" + L"\x3000図面を保存せずに" + product +
              L"を終了すると、\n" + L"\x3000部品情報が更新されませんので、" + product + L"を\n" +
              L"\x3000終了する前に図面を保存してください。";
    MessageBox(message, kCaption, MB_ICONWARNING);
  }
  m_shownValues.RemoveAll();
  for (CPartsInfoItem* item : items) m_shownValues.Add(item ? item->Value : CString());
}

void CEmbeddedPartsInfoDialog::SaveWindowState() {
  CRect window;
  GetWindowRect(&window);
  Tvx_SaveInfoEditDlgRect(window);
  Tvx_SaveInfoEditDlgColumns(&m_list);
  Tvx_SetCfgCmnStr(L"TvxParts/DefPath", m_tree.GetSelectedFolder());
}

void CEmbeddedPartsInfoDialog::OnChoose() {
  CString chosen;
  int viewMode = 0;
  if (m_tree.IsFileSelected()) {
    chosen = m_tree.GetSelectedPath();
  } else {
    int index = m_slides.GetCurSel();
    if (index < 0) return;
    CString entry;
    m_slides.GetText(index, entry);
    Tvx_PathCombine(chosen, m_strCurrentPath, entry);
    viewMode = 1;
  }
  SaveBaseFolders();
  SaveWindowState();
  Tvx_SetCfgCurStr(L"TvxParts/SelFile", chosen);
  Tvx_SetCfgCmnInt(L"TvxParts/ViewMode", viewMode);
  Tvx_SetCfgCmnInt(L"TvxParts/DispSize", m_nThumbSize);
  EndDialog(IDOK);
}

void CEmbeddedPartsInfoDialog::OnCloseButton() {
  SaveBaseFolders();
  if (m_nMode == kChooser) {
    Tvx_SetCfgCurStr(L"TvxParts/SelFile", L"");
    EndDialog(IDCANCEL);
    return;
  }
  SaveWindowState();
  Tvx_SetCfgCmnInt(L"TvxParts/DispSize", m_nThumbSize);
  EndDialog(IDOK);
}

void CEmbeddedPartsInfoDialog::OnOK() {
  if (IsEnabled(this, kSaveButton)) OnSave();
  else OnCloseButton();
}

void CEmbeddedPartsInfoDialog::OnCancel() {
  OnCloseButton();
}

BOOL CEmbeddedPartsInfoDialog::PreTranslateMessage(MSG* msg) {
  if (msg && msg->message == WM_KEYDOWN) {
    if (msg->wParam == VK_ESCAPE) {
      OnCloseButton();
      return TRUE;
    }
    if (msg->wParam == VK_RETURN) {
      OnOK();
      return TRUE;
    }
  }
  return CTvxDialog::PreTranslateMessage(msg);
}

void CEmbeddedPartsInfoDialog::OnAddFolder() {
  wchar_t buffer[MAX_PATH] = L"";
  if (!Tvx_BrowseFolder(m_hWnd, m_strCurrentPath, buffer, MAX_PATH)) return;
  Tvx_StripTrailingBackslash(buffer);
  CString folder = CString(buffer) + L"\\";
  if (m_tree.SelectPath(folder, false)) return;
  HTREEITEM root = m_tree.AddRootFolder(folder);
  if (!root) return;
  m_tree.m_roots.Add(root);
  m_tree.m_folders.Add(folder);
  m_tree.Expand(root, TVE_EXPAND);
  m_tree.SelectItem(root);
}

void CEmbeddedPartsInfoDialog::OnDeleteFolder() {
  const int oldCount = Tvx_GetCfgCmnInt(L"TvxParts/DefLot", 0);
  if (m_tree.DeleteSelectedRoot()) WriteBaseFolders(oldCount);
}

void CEmbeddedPartsInfoDialog::OnJump() {
  CString chosen;
  {
    CAcModuleResourceOverride resources(Tvx_PartsInstance());
    CSaveDlg jump(m_tree.GetSelectedFolder(), 1, this);
    if (jump.DoModal() != IDOK) return;
    chosen = jump.GetFolder();
  }
  m_strCurrentPath = chosen;
  if (!m_tree.SelectPath(chosen, false))
    MessageBox(L"指定されたフォルダが見つかりませんでした。", L"DIR ジャンプ エラー", MB_OK);
}

void CEmbeddedPartsInfoDialog::OnDetails() {
  int index = m_slides.GetCurSel();
  if (index < 0) return;
  CString entry, path;
  m_slides.GetText(index, entry);
  m_tree.SelectPath(Tvx_PathCombine(path, m_strCurrentPath, entry), true);
}

void CEmbeddedPartsInfoDialog::OnSizeSwitch() {
  m_nThumbSize = (m_nThumbSize + 1) % 4;
  m_slides.SetThumbSize(m_nThumbSize);
  m_slides.Invalidate();
  UpdatePositionLabel();
}

void CEmbeddedPartsInfoDialog::OnPartsListRef() {
  CommitValues();
  std::vector<CPartsInfoItem*> items;
  Tvx_CollectListItemData(&m_list, items);
  CAcModuleResourceOverride resources(Tvx_PartsInstance());
  CPartsListDialog dialog(&items, this);
  if (dialog.DoModal() == IDOK) ShowValues();
}

void CEmbeddedPartsInfoDialog::OnSlideSelChange() {
  const bool selected = m_slides.GetCurSel() >= 0;
  Enable(this, kDetails, selected);
  if (m_nMode == kChooser) Enable(this, kSaveButton, selected);
  UpdatePositionLabel();
}

void CEmbeddedPartsInfoDialog::OnSlideDblClk() {
  if (m_nMode == kChooser && m_slides.GetCurSel() >= 0) OnChoose();
}

void CEmbeddedPartsInfoDialog::LayoutControls() {
  if (!m_bLayoutReady) return;
  CRect client;
  GetClientRect(&client);
  CRect close = Tvx_ChildClientRect(this, kClose);
  const int dx = (client.Width() - m_nRightMargin) - close.right;
  const int dy = (client.Height() - m_nBottomMargin) - close.bottom;
  if (dx == 0 && dy == 0) return;
  MoveBy(this, kListRef, dx, 0, 0, 0);
  MoveBy(this, kPosition, dx, 0, 0, 0);
  MoveBy(this, kClose, dx, dy, 0, 0);
  for (UINT id : {kJump, kAddFolder, kDeleteFolder, kSaveButton, kDetails, kSizeSwitch}) MoveBy(this, id, 0, dy, 0, 0);
  MoveBy(this, kTree, 0, 0, 0, dy);
  MoveBy(this, kValueList, 0, 0, dx, dy);
  MoveBy(this, kSlideList, 0, 0, dx, dy);
}

void CEmbeddedPartsInfoDialog::OnSize(UINT type, int cx, int cy) {
  CTvxDialog::OnSize(type, cx, cy);
  LayoutControls();
}

void CEmbeddedPartsInfoDialog::OnGetMinMaxInfo(MINMAXINFO* mmi) {
  CTvxDialog::OnGetMinMaxInfo(mmi);
  Tvx_ApplyMinTrackSize(mmi, m_nMinWidth, m_nMinHeight);
}

int Tvx_RunPartsInfoEditor(HWND parent) {
  std::unique_ptr<CPartsInfoDef> definition(new (std::nothrow) CPartsInfoDef());
  if (!definition) {
    acutPrintf(L"\nAutoCADが不安定になっています。");
    return 0;
  }
  definition->LoadFromSettings();
  CPartsItemList items;
  definition->GetNamedItems(items);
  for (CPartsInfoItem* item : items) {
    item->SetUsed(true);
    item->SetValue(L"");
  }
  wchar_t path[512] = L"";
  Tvx_GetCfgCmnStr(L"TvxParts/DefPath", path, L"");
  path[511] = L'\0';
  if (path[0] && !IsFolder(path)) {
    path[0] = L'\0';
    Tvx_SetCfgCmnStr(L"TvxParts/DefPath", L"");
  }
  {
    CAcModuleResourceOverride resources(Tvx_PartsInstance());
    CEmbeddedPartsInfoDialog dialog(definition.get(), CEmbeddedPartsInfoDialog::kEditor, path,
                                    parent ? CWnd::FromHandle(parent) : nullptr);
    dialog.DoModal();
  }
  return 1;
}
