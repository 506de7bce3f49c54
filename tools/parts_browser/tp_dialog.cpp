// Dialog 101 "部品・記号配置": the base folders' tree, the slide list of the chosen folder, and the
// buttons that pick, resize, add and remove base folders and jump to a remembered folder.
#include "tp_module.h"

#include <algorithm>

#include "mfc/shellfolder.h"
#include "tvx_bind.h"
#include "tvx_jumpdlg.h"
#include "tvx_productname.h"
#include "tvx_regkey.h"
#include "tvx_settings.h"
#include "tvx_statics.h"

namespace {

constexpr UINT kTree = 5052, kSplitter = 5057, kHeading = 5031, kCount = 5032, kList = 5053, kJump = 5024,
               kAddBase = 5022, kRemoveBase = 5023, kSizeSwitch = 5021;
constexpr UINT kSmallIcon = 111, kNoSlideIcon = 112, kTreeBitmap = 572, kSplitCursor = 574;
constexpr UINT kJumpTemplate = 573;
// The buttons that Layout moves to the bottom edge; a button missing from this list would keep its
// template position when the window is resized.
const UINT kButtons[] = {kJump, kAddBase, kRemoveBase, IDOK, IDCANCEL, kSizeSwitch};

// Kept while the host runs: the window's place, the splitter and the last name chosen (both modes).
CRect g_rcWindow(0, 0, 0, 0);
// Left edge of the splitter in client pixels; 0 means that no position is stored, and OnInitDialog
// then leaves the bar where the template puts it.
int g_nSplitX = 0;
CString g_strLastName;

// The positions are only starting values, since Layout places the controls anew. Two of them still
// matter afterwards: Layout uses the tree's top as the margin and the height of the IDOK button as
// the height of the button row.
TvxDlgTemplate BrowserTemplate() {
  TvxDlgTemplate d;
  d.id = CHaichi::IDD;
  d.caption = L"部品・記号配置";
  d.style = WS_POPUP | WS_CAPTION | WS_SYSMENU | WS_THICKFRAME | WS_MAXIMIZEBOX | DS_MODALFRAME | DS_SETFONT;
  d.cx = 347;
  d.cy = 246;
  d.font = L"ＭＳ Ｐゴシック";
  d.pointSize = 9;
  const DWORD push = BS_PUSHBUTTON | WS_TABSTOP;
  d.items = {
      {kTree, L"SysTreeView32", L"",
       TVS_HASBUTTONS | TVS_HASLINES | TVS_LINESATROOT | TVS_FULLROWSELECT | TVS_SHOWSELALWAYS | WS_BORDER |
           WS_TABSTOP,
       3, 4, 120, 220},
      {kSplitter, L"Static", L"", SS_GRAYRECT, 122, 4, 5, 220, 0, true},
      {kHeading, L"Static", L"一覧の中から選択してください :", SS_LEFT, 129, 4, 101, 10},
      {kCount, L"Static", L"( --- / --- )", SS_RIGHT, 290, 4, 48, 8},
      {kList, L"ListBox", L"",
       LBS_OWNERDRAWFIXED | LBS_HASSTRINGS | LBS_MULTICOLUMN | LBS_SORT | LBS_NOTIFY | LBS_DISABLENOSCROLL |
           WS_HSCROLL | WS_BORDER | WS_TABSTOP,
       127, 14, 218, 210},
      {kJump, L"Button", L"DIR ｼﾞｬﾝﾌﾟ (&J)", push, 3, 229, 55, 15},
      {kAddBase, L"Button", L"基準ﾌｫﾙﾀﾞ追加", push, 63, 229, 55, 15},
      {kRemoveBase, L"Button", L"基準ﾌｫﾙﾀﾞ削除", push, 123, 229, 55, 15},
      {IDOK, L"Button", L"選択 (&S)", BS_DEFPUSHBUTTON | WS_TABSTOP, 183, 229, 57, 15},
      {IDCANCEL, L"Button", L"ｷｬﾝｾﾙ (&C)", push, 243, 229, 45, 15},
      {kSizeSwitch, L"Button", L"ｻｲｽﾞ切替 (&V)", push, 293, 229, 47, 15},
  };
  return d;
}


bool IsFolder(const CString& path) {
  DWORD a = GetFileAttributesW(path);
  // INVALID_FILE_ATTRIBUTES has all bits set and would pass the directory test, so a missing path
  // must be ruled out first.
  return a != INVALID_FILE_ATTRIBUTES && (a & FILE_ATTRIBUTE_DIRECTORY);
}

// Strips every trailing "\" before adding one, so "C:\LIB" and "C:\LIB\\" both give "C:\LIB\".
// File names and sub-folders can then be appended directly.
CString WithSlash(CString path) {
  while (!path.IsEmpty() && path[path.GetLength() - 1] == L'\\') path.Delete(path.GetLength() - 1);
  return path + L"\\";
}

// Returns the child's rectangle in the dialog's client coordinates, the same system MoveChild
// expects, so a rectangle can be read, shifted and written back. A missing child gives an empty
// rectangle.
CRect ChildRect(CWnd* dialog, UINT id) {
  CRect r(0, 0, 0, 0);
  if (CWnd* child = dialog->GetDlgItem(static_cast<int>(id))) {
    child->GetWindowRect(&r);
    dialog->ScreenToClient(&r);
  }
  return r;
}

void MoveChild(CWnd* dialog, UINT id, const CRect& r) {
  if (CWnd* child = dialog->GetDlgItem(static_cast<int>(id))) child->MoveWindow(&r);
}

}  // namespace

void Tp_EnsureResources() {
  HINSTANCE inst = Tp_Instance();
  // The registered dialog serves as the mark that everything is in place, so this may be called
  // repeatedly; both the module's start and each CHaichi constructor do so.
  if (tvx_find_dialog(inst, CHaichi::IDD)) return;
  const std::wstring module = inst ? tvx_module_file_name(inst) : std::wstring();
  tvx_register_dialog(module, BrowserTemplate());
  const std::string folder = tvx_install_dir() + "/Resource/PARTS/";
  tvx_register_icon_file(module, kSmallIcon, folder + "TP111.ICO");
  tvx_register_icon_file(module, kNoSlideIcon, folder + "TP112.ICO");
  tvx_register_bitmap_file(module, kTreeBitmap, folder + "TP572.BMP");
}

HINSTANCE Tp_Instance() {
  // Gives null while no module of that name is loaded, and adds no reference to the module, so
  // there is nothing to release.
  return GetModuleHandleW(L"TvxParts.arx");
}

// Loads the mode's settings before any window exists. The window rectangle and splitter globals
// are overwritten here on each construction, while g_strLastName is left alone and so carries over
// between the modes. With nothing stored, the rectangle is empty and OnInitDialog does not move
// the window.
CHaichi::CHaichi(int mode, CWnd* parent) : CDialog(IDD, parent), m_nMode(mode) {
  Tp_EnsureResources();
  m_nSizeIndex = Tvx_GetCfgCmnInt(Key(L"DispSize"), 1);
  TCHAR text[256] = L"";
  Tvx_GetCfgCmnStr(Key(L"DefPath"), text, L"");
  m_strFolder = text;
  g_rcWindow.SetRect(Tvx_GetCfgCmnInt(Key(L"WindowLeft"), 0), Tvx_GetCfgCmnInt(Key(L"WindowTop"), 0),
                     Tvx_GetCfgCmnInt(Key(L"WindowRight"), 0), Tvx_GetCfgCmnInt(Key(L"WindowBottom"), 0));
  g_nSplitX = Tvx_GetCfgCmnInt(Key(L"SplitXPos"), 0);
  // Holds back OnCommand, OnNotify, OnSize and the splitter until OnInitDialog has built the
  // controls, because messages already arrive while the dialog is being created.
  m_bSettingUp = TRUE;
}

CHaichi::~CHaichi() {
  // The icon was loaded without LR_SHARED, so it belongs to the dialog and must be destroyed here.
  // The list and tree objects are plain allocations that MFC does not delete by itself.
  if (m_hSmallIcon) DestroyIcon(m_hSmallIcon);
  m_dlgFont.Detach();
  delete m_pList;
  delete m_pTree;
}

CString CHaichi::Key(const TCHAR* name) const {
  CString key;
  // Mode 0 gives "TvxSymbol/DispSize" for "DispSize", any other mode "TvxParts/DispSize".
  // RunAndPrint in the entry point spells out the SelFile keys itself, so a changed prefix has to
  // be changed there too.
  key.Format(L"%s/%s", m_nMode ? L"TvxParts" : L"TvxSymbol", name);
  return key;
}

// Builds the controls, then the base folders, then the selection, and only at the end applies the
// stored geometry. LoadBaseFolders writes into m_pTree, so the tree object must exist before it is
// called.
BOOL CHaichi::OnInitDialog() {
  CDialog::OnInitDialog();
  m_dlgFont.Attach(Tp_Instance(), m_hWnd, IDD, g_tvxDpi.Scale(96));
  m_hSmallIcon = static_cast<HICON>(LoadImageW(Tp_Instance(), MAKEINTRESOURCE(kSmallIcon), IMAGE_ICON, 16, 16, 0));
  if (m_hSmallIcon) {
    g_tvxDpi.ScaleIconToDpi(&m_hSmallIcon);
    SetIcon(m_hSmallIcon, FALSE);
  }
  m_pList = new CSldLst();
  m_pList->SubclassDlgItem(kList, this);
  m_pList->SetOwnerDialog(this);
  m_pList->m_nNoSlideIconId = kNoSlideIcon;
  m_pList->SetColumnWidth(g_tvxDpi.Scale(32));
  m_pTree = new CDirTreeCtrl();
  m_pTree->SubclassDlgItem(kTree, this);
  // Images 1 and 2: a folder and the selected folder.
  HIMAGELIST images = g_tvxDpi.LoadImageList(Tp_Instance(), MAKEINTRESOURCE(kTreeBitmap), 16, 1, RGB(255, 0, 255),
                                             IMAGE_BITMAP, LR_CREATEDIBSECTION);
  if (images) {
    // The tree control does not take ownership of its normal image list, so m_images keeps the
    // list alive and frees it together with the tree object.
    m_pTree->m_images = std::make_unique<CImageList>();
    m_pTree->m_images->Attach(images);
    m_pTree->SetImageList(m_pTree->m_images.get(), TVSIL_NORMAL);
  }
  m_pTree->SetIndent(static_cast<UINT>(g_tvxDpi.Scale(16)));

  LoadBaseFolders();
  // Without a usable base folder, a default one is derived from the place of TvxGUI.ARX: found at
  // C:\APP\TvxGUI.ARX in parts mode, it gives C:\APP\BLOCK\PARTS\. The split directory part keeps
  // its trailing "\", so the format adds none.
  if (m_pTree->m_folders.GetSize() == 0) {
    TCHAR found[MAX_PATH] = L"";
    if (acedFindFile(L"TvxGUI.ARX", found, MAX_PATH) == RTNORM) {
      TCHAR drive[_MAX_DRIVE] = L"", dir[_MAX_DIR] = L"";
      _wsplitpath(found, drive, dir, nullptr, nullptr);
      CString folder;
      folder.Format(m_nMode ? L"%s%sBLOCK\\PARTS\\" : L"%s%sBLOCK\\SYMBOL\\", drive, dir);
      m_pTree->m_folders.Add(folder);
      SaveBaseFolders();
    }
  }
  // AddBaseFolder does not record the root it creates. Adding one root per folder in the same
  // order keeps m_roots[i] and m_folders[i] paired, which ItemPath and SelectPath depend on.
  for (int i = 0; i < static_cast<int>(m_pTree->m_folders.GetSize()); ++i)
    m_pTree->m_roots.Add(m_pTree->AddBaseFolder(m_pTree->m_folders[i]));
  if (m_pTree->m_roots.GetSize() > 0) m_pTree->Expand(m_pTree->m_roots[0], TVE_EXPAND);
  if (!m_strFolder.IsEmpty()) {
    CString folder = m_strFolder;
    // If the stored folder has gone, the deepest folder above it that is still in the tree is
    // taken, and m_strFolder follows that item. When no base folder encloses it, the stored path
    // stays and still fills the list.
    if (HTREEITEM item = m_pTree->FindFolderItem(folder)) {
      m_pTree->Expand(item, TVE_COLLAPSE);
      m_pTree->SelectItem(item);
      m_strFolder = m_pTree->ItemPath(item);
    }
  }
  if (m_strFolder.IsEmpty() && m_pTree->m_folders.GetSize() > 0) m_strFolder = m_pTree->m_folders[0];
  // Selecting an item during the set-up does not reach the OnNotify branch that fills the list, so
  // it has to be filled explicitly here.
  FillList(m_strFolder);
  m_pList->SetThumbSize(m_nSizeIndex);
  if (!g_strLastName.IsEmpty()) {
    for (int i = 0; i < m_pList->GetCount(); ++i) {
      CString text;
      m_pList->GetText(i, text);
      // OnSelect stores the name without its last four characters, so ".DWG" is put back for the
      // comparison; the case of the letters does not matter.
      if (text.CompareNoCase(g_strLastName + L".DWG") == 0) {
        m_pList->SetCurSel(i);
        break;
      }
    }
  }
  ShowCount();
  m_bSettingUp = FALSE;
  if (!g_rcWindow.IsRectEmpty()) MoveWindow(&g_rcWindow);
  // The same bounds as when dragging: in a window 600 wide, positions 64 to 472 are accepted. With
  // no stored rectangle the width is 0 and the test fails. The bar is moved before Layout, because
  // Layout takes the split position from the bar.
  if (g_nSplitX > 63 && g_nSplitX <= g_rcWindow.Width() - 128) {
    CRect bar = ChildRect(this, kSplitter);
    bar.MoveToX(g_nSplitX);
    MoveChild(this, kSplitter, bar);
  }
  Layout();
  ShowWindow(SW_SHOW);
  UpdateWindow();
  return TRUE;
}

// Reads DefDir01 up to the number in DefLot and keeps the entries that still exist as folders. If
// any is dropped, all old numbers are deleted and the rest is saved without gaps: of three entries
// with the second missing, the third becomes DefDir02 and DefLot becomes 2.
void CHaichi::LoadBaseFolders() {
  const int count = Tvx_GetCfgCmnInt(Key(L"DefLot"), 0);
  CStringArray kept;
  CString key;
  for (int n = 1; n <= count; ++n) {
    key.Format(L"%s%02d", Key(L"DefDir").GetString(), n);
    TCHAR folder[256] = L"";
    Tvx_GetCfgCmnStr(key, folder, L"");
    if (folder[0] && IsFolder(folder)) kept.Add(folder);
  }
  if (static_cast<int>(kept.GetSize()) < count) {
    for (int n = 1; n <= count; ++n) {
      key.Format(L"%s%02d", Key(L"DefDir").GetString(), n);
      thunk_tvx_delcfgCmn(key);
    }
    // The store writes back only the keys it still holds: the numbers that went must leave the
    // registry too.
    CString path;
    path.Format(L"%s\\%s", Tvx_GetProfileCfgRegKey().GetString(), m_nMode ? L"TvxParts" : L"TvxSymbol");
    CTvxRegKey reg;
    if (reg.Open(path, 1)) {
      for (int n = 1; n <= count; ++n) {
        key.Format(L"DefDir%02d", n);
        reg.DeleteValue(key);
      }
    }
    m_pTree->m_folders.Append(kept);
    SaveBaseFolders();
    return;
  }
  m_pTree->m_folders.Append(kept);
}

// Writes the count and the folders numbered from 01, but deletes nothing. A caller that has
// shortened the list must delete the old numbers first.
void CHaichi::SaveBaseFolders() {
  Tvx_SetCfgCmnInt(Key(L"DefLot"), static_cast<int>(m_pTree->m_folders.GetSize()));
  CString key;
  for (int i = 0; i < static_cast<int>(m_pTree->m_folders.GetSize()); ++i) {
    key.Format(L"%s%02d", Key(L"DefDir").GetString(), i + 1);
    Tvx_SetCfgCmnStr(key, m_pTree->m_folders[i]);
  }
}

void CHaichi::FillList(const CString& folder) {
  if (folder.IsEmpty()) {
    // The rows and the slides behind them are cleared together, so that no slide is left without
    // its row.
    m_pList->ResetContent();
    m_pList->m_slides.clear();
    return;
  }
  m_pList->FillFromFolder(folder);
}

void CHaichi::ShowCount() {
  CString text;
  // GetCurSel gives -1 without a selection, so the first number is then 0: "(   0 /  12 )".
  text.Format(L"( %3d / %3d )", m_pList->GetCurSel() + 1, m_pList->GetCount());
  SetDlgItemText(kCount, text);
}

void CHaichi::StoreWindow() {
  // Takes the window in screen coordinates and the splitter in client coordinates, the same forms
  // in which OnInitDialog applies them again.
  GetWindowRect(&g_rcWindow);
  g_nSplitX = ChildRect(this, kSplitter).left;
}

void CHaichi::OnSelect() {
  StoreWindow();
  int index = m_pList->GetCurSel();
  // Without a selection the dialog stays open after the message; nothing has been written to the
  // settings yet.
  if (index < 0) {
    ::MessageBoxW(adsw_acadMainWnd(), L"選択されていません", Tvx_GetProductNameYear(), MB_OK);
    return;
  }
  CString text;
  m_pList->GetText(index, text);
  // m_strFolder ends with "\", so the name can follow directly.
  m_strChosen.Format(L"%s%s", m_strFolder.GetString(), text.GetString());
  // Cuts the extension: "BOLT.DWG" leaves "BOLT". A text shorter than four characters clears the
  // remembered name.
  g_strLastName = text.GetLength() >= 4 ? text.Left(text.GetLength() - 4) : CString();
  Tvx_SetCfgCurStr(Key(L"SelFile"), m_strChosen);
  Tvx_SetCfgCmnInt(Key(L"DispSize"), m_nSizeIndex);
  Tvx_SetCfgCmnStr(Key(L"DefPath"), m_strFolder);
  Tvx_SetCfgCmnInt(Key(L"WindowLeft"), g_rcWindow.left);
  Tvx_SetCfgCmnInt(Key(L"WindowTop"), g_rcWindow.top);
  Tvx_SetCfgCmnInt(Key(L"WindowRight"), g_rcWindow.right);
  Tvx_SetCfgCmnInt(Key(L"WindowBottom"), g_rcWindow.bottom);
  Tvx_SetCfgCmnInt(Key(L"SplitXPos"), g_nSplitX);
  EndDialog(IDOK);
}

void CHaichi::OnCancelButton() {
  StoreWindow();
  m_strChosen.Empty();
  // An empty SelFile is how a caller recognises a cancel; otherwise it would read the choice of an
  // earlier run.
  Tvx_SetCfgCurStr(Key(L"SelFile"), L"");
  EndDialog(IDCANCEL);
}

void CHaichi::OnSizeSwitch() {
  // Steps through the sizes 0 to 3 and back to 0. The new value is saved only when the dialog ends
  // with a choice.
  m_nSizeIndex = (m_nSizeIndex + 1) % 4;
  m_pList->SetThumbSize(m_nSizeIndex);
  m_pList->Invalidate();
  ShowCount();
}

void CHaichi::OnAddBase() {
  CString start = m_strFolder;
  if (start.GetLength() > 3 && start[start.GetLength() - 1] == L'\\') start.Delete(start.GetLength() - 1);
  wchar_t name[MAX_PATH] = L"";
  BROWSEINFOW info{};
  info.hwndOwner = m_hWnd;
  info.pszDisplayName = name;
  info.lpszTitle = L"ﾌｫﾙﾀﾞを選択してください.";
  info.ulFlags = BIF_RETURNONLYFSDIRS;
  PIDLIST_ABSOLUTE item = SHBrowseForFolderW(&info);
  if (!item) return;
  wchar_t path[MAX_PATH + 1] = L"";
  BOOL ok = SHGetPathFromIDListW(item, path);
  // The caller owns the item list returned by the shell and must free it whether or not the path
  // could be read.
  CoTaskMemFree(item);
  if (!ok || wcslen(path) >= MAX_PATH) return;
  m_strFolder = WithSlash(path);
  // A folder already in the tree is only selected. One that SelectPath cannot reach becomes a new
  // base folder, even if it lies on disk below an existing one.
  if (!m_pTree->SelectPath(m_strFolder)) {
    HTREEITEM root = m_pTree->AddBaseFolder(m_strFolder);
    if (root) {
      // Root and folder are recorded before SelectItem, because the selection notice leads to
      // OnNotify and ItemPath, which looks the root up in m_roots and would otherwise get an empty
      // path.
      m_pTree->m_roots.Add(root);
      m_pTree->m_folders.Add(m_strFolder);
      m_pTree->SelectItem(root);
      SaveBaseFolders();
    }
  }
  m_strFolder = WithSlash(path);
  FillList(m_strFolder);
  m_pList->Invalidate();
  ShowCount();
}

void CHaichi::OnRemoveBase() {
  // The count is read before the removal, so the loop covers the numbers of the old list.
  // SaveBaseFolders then numbers the remaining folders from 01.
  const int stored = Tvx_GetCfgCmnInt(Key(L"DefLot"), 0);
  if (!m_pTree->RemoveSelectedBase()) return;
  CString key;
  for (int n = 1; n <= stored; ++n) {
    key.Format(L"%s%02d", Key(L"DefDir").GetString(), n);
    thunk_tvx_delcfgCmn(key);
  }
  SaveBaseFolders();
}

void CHaichi::OnJump() {
  CString chosen;
  {
    CAcModuleResourceOverride resources(Tp_Instance());
    CSaveDlg jump(m_strFolder, m_nMode, this, kJumpTemplate);
    if (jump.DoModal() != IDOK) return;
    chosen = jump.GetFolder();
  }
  // SelectPath is enough here: a changed selection sends TVN_SELCHANGED, and OnNotify then updates
  // m_strFolder, the list and the count.
  if (!m_pTree->SelectPath(chosen))
    MessageBox(L"指定されたフォルダが見つかりませんでした。", L"DIR ジャンプ エラー", MB_OK);
}

BOOL CHaichi::OnCommand(WPARAM wParam, LPARAM lParam) {
  if (m_bSettingUp) return CDialog::OnCommand(wParam, lParam);
  const UINT id = LOWORD(wParam), code = HIWORD(wParam);
  if (id == kList) {
    if (code == LBN_SELCHANGE) ShowCount();
    // Posted, not called, so that the list box finishes handling the double click before the
    // dialog can close.
    if (code == LBN_DBLCLK) PostMessage(WM_COMMAND, IDOK, 0);
    return TRUE;
  }
  if (code != BN_CLICKED) return CDialog::OnCommand(wParam, lParam);
  switch (id) {
    // Returning TRUE keeps CDialog from handling IDOK itself, which would close the dialog even
    // when OnSelect found nothing selected.
    case IDOK: OnSelect(); return TRUE;
    case IDCANCEL: OnCancelButton(); return TRUE;
    case kSizeSwitch: OnSizeSwitch(); return TRUE;
    case kAddBase: OnAddBase(); return TRUE;
    case kRemoveBase: OnRemoveBase(); return TRUE;
    case kJump: OnJump(); return TRUE;
    default: break;
  }
  return CDialog::OnCommand(wParam, lParam);
}

BOOL CHaichi::OnNotify(WPARAM wParam, LPARAM lParam, LRESULT* result) {
  auto* header = reinterpret_cast<NMHDR*>(lParam);
  // The common path for a changed folder, whether by mouse, keyboard or SelectItem: the item's
  // path becomes m_strFolder, then list and count follow. A notice without a new item leaves them
  // as they are.
  if (!m_bSettingUp && header && header->idFrom == kTree && header->code == TVN_SELCHANGED) {
    HTREEITEM item = reinterpret_cast<NMTREEVIEWW*>(lParam)->itemNew.hItem;
    if (item) {
      m_strFolder = m_pTree->ItemPath(item);
      FillList(m_strFolder);
      ShowCount();
    }
    if (result) *result = 0;
    return TRUE;
  }
  return CDialog::OnNotify(wParam, lParam, result);
}

void CHaichi::OnSize(UINT type, int cx, int cy) {
  CDialog::OnSize(type, cx, cy);
  if (!m_bSettingUp) Layout();
}

void CHaichi::OnGetMinMaxInfo(MINMAXINFO* mmi) {
  CDialog::OnGetMinMaxInfo(mmi);
  if (!mmi) return;
  // These limits are pixels of the whole window, frame and caption included, not of the client
  // area.
  mmi->ptMinTrackSize.x = 492;
  mmi->ptMinTrackSize.y = 200;
}

// The splitter bar stays hidden until a press on its place: it then follows the pointer, kept
// 64 pixels from the left and 128 from the right, and the release lays the panes out at it.
CRect CHaichi::SplitterRect() { return ChildRect(this, kSplitter); }

BOOL CHaichi::OnSetCursor(CWnd* wnd, UINT hit, UINT msg) {
  CPoint pt;
  GetCursorPos(&pt);
  ScreenToClient(&pt);
  // While dragging, the splitter cursor stays even when the pointer leaves the bar, as it does
  // beyond the limits set in OnMouseMove.
  if (m_bSplitting || (hit == HTCLIENT && SplitterRect().PtInRect(pt))) {
    HCURSOR cursor = LoadCursorW(Tp_Instance(), MAKEINTRESOURCE(kSplitCursor));
    SetCursor(cursor ? cursor : LoadCursorW(nullptr, IDC_SIZEWE));
    return TRUE;
  }
  return CDialog::OnSetCursor(wnd, hit, msg);
}

void CHaichi::OnLButtonDown(UINT flags, CPoint pt) {
  if (!m_bSettingUp && SplitterRect().PtInRect(pt)) {
    m_bSplitting = true;
    // The capture brings the moves and the release to this dialog even when the pointer is over a
    // child or outside the window.
    SetCapture();
    if (CWnd* bar = GetDlgItem(kSplitter)) bar->ShowWindow(SW_SHOW);
    return;
  }
  CDialog::OnLButtonDown(flags, pt);
}

void CHaichi::OnMouseMove(UINT flags, CPoint pt) {
  if (m_bSplitting) {
    CRect client, bar = SplitterRect();
    GetClientRect(&client);
    // In a client area 600 wide, a pointer at 550 puts the bar at 472 and one at 20 puts it at 64.
    // Only the bar moves here; the panes follow on release.
    bar.MoveToX(std::max(64, std::min(static_cast<int>(pt.x), static_cast<int>(client.Width()) - 128)));
    MoveChild(this, kSplitter, bar);
    return;
  }
  CDialog::OnMouseMove(flags, pt);
}

void CHaichi::OnLButtonUp(UINT flags, CPoint pt) {
  if (m_bSplitting) {
    m_bSplitting = false;
    ReleaseCapture();
    if (CWnd* bar = GetDlgItem(kSplitter)) bar->ShowWindow(SW_HIDE);
    Layout();
    Invalidate();
    return;
  }
  CDialog::OnLButtonUp(flags, pt);
}

// The tree keeps its width, the list takes the rest, the buttons stay at the bottom.
void CHaichi::Layout() {
  // Size messages can come before the controls have been created.
  if (!m_pTree || !m_pList) return;
  CRect client;
  GetClientRect(&client);
  CRect tree = ChildRect(this, kTree), list = ChildRect(this, kList), button = ChildRect(this, IDOK);
  // With a client height of 400, m = 8 and h = 24, tree and list both end at 360 and the buttons
  // start at 368, which leaves the margin m above and below them.
  const int m = tree.top, h = button.Height();
  CRect bar = ChildRect(this, kSplitter);
  // A bar that is not right of the tree's left edge gives no usable split, so the tree's present
  // right edge is kept.
  const int split = bar.left > tree.left ? bar.left : tree.right;
  tree.right = split;
  tree.bottom = tree.top + std::max(0, client.Height() - h - 3 * m);
  MoveChild(this, kTree, tree);
  MoveChild(this, kSplitter, CRect(split, tree.top, split + bar.Width(), tree.bottom));
  list.left = split + bar.Width();
  list.right = std::max(list.left, client.Width() - m);
  list.bottom = list.top + std::max(0, client.Height() - h - 2 * m - list.top);
  MoveChild(this, kList, list);
  CRect heading = ChildRect(this, kHeading);
  heading.MoveToX(list.left);
  MoveChild(this, kHeading, heading);
  CRect count = ChildRect(this, kCount);
  count.MoveToX(client.Width() - m - count.Width());
  MoveChild(this, kCount, count);
  for (UINT id : kButtons) {
    CRect r = ChildRect(this, id);
    r.MoveToY(client.Height() - h - m);
    MoveChild(this, id, r);
  }
}

void Tp_RunBrowser(int mode) {
  CAcModuleResourceOverride resources(Tp_Instance());
  CHaichi* dialog = new CHaichi(mode, CWnd::FromHandle(adsw_acadMainWnd()));
  // DoModal returns after the window has been destroyed, so the object can be deleted. The
  // resource override lasts for the whole function, so the dialog finds this module's resources.
  dialog->DoModal();
  delete dialog;
}
