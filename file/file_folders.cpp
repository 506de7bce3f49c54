// Folder navigation of the open and save dialog: the new-folder dialog and the registered folders
// (the jump menu of the folder-jump button and the commands of its arrow menu).
#include "file_folders.h"

#include "file_dialog.h"
#include "file_module.h"
#include "tvx_pictures.h"

namespace {

constexpr UINT kNameEdit = 150;
const TCHAR kCreateCaption[] = L"新規フォルダ作成エラー";

TvxDlgTemplate NewFolderTemplate() {
  TvxDlgTemplate d;
  d.id = CNewFolderHelpDlg::IDD;
  d.caption = L"新規フォルダの作成";
  d.cx = 222;
  d.cy = 38;
  d.font = L"MS Shell Dlg";
  d.items = {
      {static_cast<UINT>(-1), L"Static", L"新しく作成されるフォルダ名を入力してください", 0, 6, 8, 143, 8},
      {kNameEdit, L"Edit", L"", ES_AUTOHSCROLL | WS_TABSTOP, 6, 22, 153, 12, WS_EX_CLIENTEDGE},
      {IDOK, L"Button", L"OK", BS_DEFPUSHBUTTON | WS_TABSTOP, 165, 4, 50, 14},
      {IDCANCEL, L"Button", L"キャンセル", BS_PUSHBUTTON | WS_TABSTOP, 165, 20, 50, 14},
  };
  return d;
}

int FindNoCase(const CStringArray& list, const CString& text) {
  for (INT_PTR i = 0; i < list.GetSize(); ++i)
    if (list[i].CompareNoCase(text) == 0) return static_cast<int>(i);
  return -1;
}

}  // namespace

bool Tvx_IsDirectory(const CString& path) {
  if (path.IsEmpty()) return false;
  DWORD fa = GetFileAttributesW(path);
  return fa != INVALID_FILE_ATTRIBUTES && (fa & FILE_ATTRIBUTE_DIRECTORY);
}

void Tvx_FileEnsureFolderResources() {
  HINSTANCE inst = Tvx_FileInstance();
  const std::wstring module = inst ? tvx_module_file_name(inst) : std::wstring();
  if (!tvx_find_menu(inst, kTvxJumpMenu)) {
    TvxMenuItem popup;
    popup.text = L"DirJump";
    popup.popup = {TvxMenuItem{L"dummy", kTvxJumpFirst, 0, {}}};
    tvx_register_menu(module, kTvxJumpMenu, {popup});
  }
  Tvx_RegisterPictureFiles(inst, {{kTvxJumpBitmap, "FILE/FILE129.BMP", true}});
}

// ---- The new-folder dialog --------------------------------------------------------------------

CNewFolderHelpDlg::CNewFolderHelpDlg(CWnd* parent) : CDialog(IDD, parent) {
  Tvx_FileEnsureDialog(NewFolderTemplate());
}

void CNewFolderHelpDlg::DoDataExchange(CDataExchange* dx) {
  CDialog::DoDataExchange(dx);
  DDX_Control(dx, kNameEdit, m_edit);
}

BOOL CNewFolderHelpDlg::PreTranslateMessage(MSG* msg) {
  // Only the buttons close the dialog.
  if (msg->message == WM_KEYDOWN && (msg->wParam == VK_RETURN || msg->wParam == VK_ESCAPE)) return TRUE;
  return CDialog::PreTranslateMessage(msg);
}

void CNewFolderHelpDlg::OnOK() {
  CString name;
  m_edit.GetWindowText(name);
  if (name.IsEmpty()) return;
  if (wcspbrk(name, L"\\/:*?\"<>|")) {
    MessageBoxW(m_hWnd, L"ファイル名には次の文字は使えません\r\n\\/:*?\"<>|", kCreateCaption, MB_OK | MB_ICONERROR);
    return;
  }
  CString full = m_strParent;
  if (full.Right(1) != L"\\") full += L"\\";
  full += name;
  if (GetFileAttributesW(full) != INVALID_FILE_ATTRIBUTES) {
    MessageBoxW(m_hWnd, L"すでに同一フォルダ名が存在しています。", kCreateCaption, MB_OK | MB_ICONERROR);
    return;
  }
  m_strName = name;
  CDialog::OnOK();
}

// ---- The open and save dialog's side ----------------------------------------------------------

void CNewFileDialog::OnNewFolder() {
  if (!m_tree.GetSelectedNode()) return;
  const CString parent = GetCurrentFolder();
  if (parent.IsEmpty()) return;
  CString name;
  {
    CAcModuleResourceOverride resources(Tvx_FileInstance());
    CNewFolderHelpDlg dlg(this);
    dlg.SetParentFolder(parent);
    if (dlg.DoModal() != IDOK) return;
    name = dlg.GetFolderName();
  }
  if (m_tree.CreateSubfolder(name)) m_list.AddItemByName(name);
}

void CNewFileDialog::FillJumpMenu(CMenu* popup) const {
  if (!popup) return;
  const CString current = GetCurrentFolder();
  bool checked = false;
  const int count = static_cast<int>(std::min<INT_PTR>(m_s.registered.GetSize(), kTvxMaxRegisteredFolders));
  for (int i = 0; i < count; ++i) {
    const CString& folder = m_s.registered[i];
    UINT flags = MF_STRING;
    if (!checked && !current.IsEmpty() && folder.CompareNoCase(current) == 0) {
      flags |= MF_CHECKED | MF_DISABLED;
      checked = true;
    } else if (!Tvx_IsDirectory(folder)) {
      flags |= MF_GRAYED;
    }
    popup->AppendMenu(flags, kTvxJumpFirst + static_cast<UINT>(i), folder);
  }
  // The placeholder goes only now: its command is the first folder's too.
  for (int pos = 0; pos < static_cast<int>(popup->GetMenuItemCount()); ++pos) {
    CString text;
    popup->GetMenuString(static_cast<UINT>(pos), text, MF_BYPOSITION);
    if (text == L"dummy") {
      popup->RemoveMenu(static_cast<UINT>(pos), MF_BYPOSITION);
      break;
    }
  }
}

void CNewFileDialog::OnDirJump() {
  Tvx_FileEnsureFolderResources();
  CMenu menu;
  if (!menu.Attach(::LoadMenuW(Tvx_FileInstance(), MAKEINTRESOURCE(kTvxJumpMenu)))) return;
  CMenu* popup = menu.GetSubMenu(0);
  if (!popup) return;
  FillJumpMenu(popup);
  RECT r{};
  m_btnDirJump.GetWindowRect(&r);
  popup->TrackPopupMenu(TPM_LEFTALIGN | TPM_LEFTBUTTON, r.left, r.bottom - 1, this);
}

void CNewFileDialog::OnDirCommand(UINT id) {
  const int i = static_cast<int>(id - kTvxJumpFirst);
  if (i < 0 || i >= kTvxMaxRegisteredFolders || i >= m_s.registered.GetSize()) return;
  const CString folder = m_s.registered[i];
  if (Tvx_IsDirectory(folder)) {
    m_tree.SelectPath(folder);
    return;
  }
  CString text;
  text.Format(L"選択されたフォルダ\r\n[%s]\r\nは存在しません.", static_cast<const TCHAR*>(folder));
  Message(text, MB_OK);
}

CMenu* CNewFileDialog::PrepareDirMenu(CMenu* menu) {
  if (!menu) return menu;
  menu->EnableMenuItem(kTvxDirAdd, MF_BYCOMMAND | MF_ENABLED);
  menu->EnableMenuItem(kTvxDirDelete, MF_BYCOMMAND | MF_ENABLED);
  while (menu->GetMenuItemCount() > 2) menu->RemoveMenu(2, MF_BYPOSITION);
  const CString current = GetCurrentFolder();
  if (current.IsEmpty()) {
    menu->EnableMenuItem(kTvxDirAdd, MF_BYCOMMAND | MF_GRAYED);
    menu->EnableMenuItem(kTvxDirDelete, MF_BYCOMMAND | MF_GRAYED);
    return menu;
  }
  const bool registered = FindNoCase(m_s.registered, current) >= 0;
  if (registered || m_s.registered.GetSize() >= kTvxMaxRegisteredFolders)
    menu->EnableMenuItem(kTvxDirAdd, MF_BYCOMMAND | MF_GRAYED);
  if (!registered) menu->EnableMenuItem(kTvxDirDelete, MF_BYCOMMAND | MF_GRAYED);
  for (INT_PTR i = 0; i < m_s.registered.GetSize(); ++i) {
    if (Tvx_IsDirectory(m_s.registered[i])) continue;
    menu->AppendMenu(MF_SEPARATOR);
    menu->AppendMenu(MF_STRING, kTvxDirRemoveMissing, L"不正なﾌｫﾙﾀﾞを除外(&R)");
    break;
  }
  return menu;
}

void CNewFileDialog::OnDirAdd() {
  const CString current = GetCurrentFolder();
  // The menu greys the item at the limit; a command sent otherwise is held to it as well.
  if (current.IsEmpty() || FindNoCase(m_s.registered, current) >= 0 ||
      m_s.registered.GetSize() >= kTvxMaxRegisteredFolders)
    return;
  m_s.registered.Add(current);
}

void CNewFileDialog::OnDirDelete() {
  const int at = FindNoCase(m_s.registered, GetCurrentFolder());
  if (at >= 0) m_s.registered.RemoveAt(at);
}

void CNewFileDialog::OnDirRemoveMissing() {
  for (INT_PTR i = m_s.registered.GetSize() - 1; i >= 0; --i)
    if (!Tvx_IsDirectory(m_s.registered[i])) m_s.registered.RemoveAt(i);
}
