// The shell's context menus of the open and save dialog's list and tree, and renaming list entries
// by label edit.
#include "file_contextmenu.h"

#include <vector>

#include "file_dialog.h"

namespace {

// The menu being tracked; its owner forwards the menu's owner-draw messages here.
IContextMenu2* g_shownMenu = nullptr;

}  // namespace

// Shows the shell's own menu for the items and runs the chosen entry. All items must be direct
// children of the given folder. A menu closed without a choice also returns true, with command 0,
// so callers must look at command to learn whether something was picked.
bool Tvx_ShowShellContextMenu(HWND owner, IShellFolder* folder, UINT count, LPCITEMIDLIST* items, POINT at,
                              UINT* command, CString* text) {
  if (command) *command = 0;
  if (text) text->Empty();
  if (!folder || !count || !items) return false;
  IContextMenu* menu = nullptr;
  if (FAILED(folder->GetUIObjectOf(owner, count, items, IID_IContextMenu, nullptr, reinterpret_cast<void**>(&menu))) ||
      !menu)
    return false;
  IContextMenu2* menu2 = nullptr;
  if (FAILED(menu->QueryInterface(IID_IContextMenu2, reinterpret_cast<void**>(&menu2))) || !menu2) {
    menu->Release();
    return false;
  }
  bool ok = false;
  if (HMENU popup = CreatePopupMenu()) {
    // Ids start at 1 because TrackPopupMenu returns 0 when nothing is chosen. The shell expects
    // the offset from the first id, hence chosen - 1 below: id 19 runs entry 18.
    menu->QueryContextMenu(popup, 0, 1, 0x7FFF, CMF_EXPLORE | CMF_CANRENAME);
    // Set only while the menu is tracked. During that time the owner window receives the menu's
    // drawing messages and passes them on through Tvx_ForwardMenuMessage. The pointer holds no
    // reference of its own, so it must be null again before menu2 is released.
    g_shownMenu = menu2;
    UINT chosen = static_cast<UINT>(
        TrackPopupMenu(popup, TPM_LEFTALIGN | TPM_RIGHTBUTTON | TPM_RETURNCMD, at.x, at.y, 0, owner, nullptr));
    g_shownMenu = nullptr;
    if (!chosen) {
      ok = true;
    } else {
      if (command) *command = chosen;
      if (text) {
        TCHAR buffer[501] = {};
        // The caption is taken before the menu is destroyed, and is cut at 500 characters.
        GetMenuStringW(popup, chosen, buffer, 501, MF_BYCOMMAND);
        *text = buffer;
      }
      CMINVOKECOMMANDINFO info{};
      info.cbSize = sizeof info;
      info.hwnd = owner;
      info.lpVerb = MAKEINTRESOURCEA(chosen - 1);
      info.nShow = SW_SHOWNORMAL;
      ok = SUCCEEDED(menu->InvokeCommand(&info));
    }
    DestroyMenu(popup);
  }
  menu2->Release();
  menu->Release();
  return ok;
}

// Returns 0 when the shown menu took the message and -1 when no menu is shown or it declined, so
// the caller can go on with its normal handling.
LRESULT Tvx_ForwardMenuMessage(UINT msg, WPARAM wParam, LPARAM lParam) {
  if (!g_shownMenu) return -1;
  return SUCCEEDED(g_shownMenu->HandleMenuMsg(msg, wParam, lParam)) ? 0 : -1;
}

void CNewFileDialog::OnListRClick() {
  if (!m_tree.GetSelectedNode()) return;
  std::vector<LPCITEMIDLIST> items;
  int drawings = 0;
  for (int i = m_list.GetNextItem(-1, LVNI_SELECTED); i >= 0; i = m_list.GetNextItem(i, LVNI_SELECTED)) {
    TvxListRecord* r = m_list.GetRecord(i);
    if (!r) continue;
    // The id is borrowed from the list record, not copied, so the records must stay in place until
    // the menu has closed.
    items.push_back(r->id);
    if (IsDrawingItem(i)) ++drawings;
  }
  if (items.empty()) return;
  POINT at{};
  GetCursorPos(&at);
  UINT command = 0;
  CString text;
  Tvx_ShowShellContextMenu(m_hWnd, m_list.GetFolder(), static_cast<UINT>(items.size()), items.data(), at, &command,
                           &text);
  // The shell opens the drawings in the host itself, so the dialog gives way.
  if (text == L"開く(&O)" && drawings > 0) {
    OnCancel();
    return;
  }
  // The chosen entry may have deleted or changed files, so the information is refreshed after any
  // choice, even if running it failed.
  if (command) OnRefreshInfo();
}

void CNewFileDialog::OnTreeRClick() {
  // A right click highlights the item under the pointer without selecting it, so the highlighted
  // item comes before the selected one.
  HTREEITEM item = m_tree.GetDropHilightItem();
  if (!item) item = m_tree.GetSelectedItem();
  TvxTreeNode* node = item ? m_tree.GetNode(item) : nullptr;
  HTREEITEM parent = item ? m_tree.GetParentItem(item) : nullptr;
  TvxTreeNode* parentNode = parent ? m_tree.GetNode(parent) : nullptr;
  // The menu comes from the parent's folder, to which the item's id is relative; a root item has
  // no parent and therefore gets no menu.
  if (!node || !parentNode || !node->id) return;
  POINT at{};
  GetCursorPos(&at);
  LPCITEMIDLIST id = node->id;
  Tvx_ShowShellContextMenu(m_hWnd, parentNode->folder, 1, &id, at, nullptr, nullptr);
}

void CNewFileDialog::OnEndLabelEdit(const NMLVDISPINFOW* info) {
  // The text is null when the user cancelled the edit.
  if (!info->item.pszText || !m_tree.GetSelectedNode()) return;
  int index = info->item.iItem;
  TvxListRecord* r = m_list.GetRecord(index);
  IShellFolder* folder = m_list.GetFolder();
  if (!r || !folder) return;
  CString text(info->item.pszText);
  text.Trim();
  TCHAR name[kTvxShellNameLength] = {};
  if (text.IsEmpty() || !Tvx_GetItemDisplayName(folder, r->id, SHGDN_INFOLDER, name)) return;
  // Names are compared without regard to case, so changing only upper and lower case does nothing.
  if (text.CompareNoCase(name) == 0) return;
  LPITEMIDLIST renamed = nullptr;
  if (FAILED(folder->SetNameOf(m_hWnd, r->id, text, SHGDN_INFOLDER, &renamed)) || !renamed) return;
  // The tree finds its entry by the old id, so this must come before that id is freed. Afterwards
  // the record owns the new id that SetNameOf returned.
  if (r->attributes & SFGAO_FOLDER) m_tree.RenameChild(r->id, renamed, text);
  CoTaskMemFree(r->id);
  r->id = renamed;
  m_list.Update(index);
}

BOOL CNewFileDialog::OnWndMsg(UINT msg, WPARAM wParam, LPARAM lParam, LRESULT* result) {
  // Only menu items, not the dialog's own owner-drawn controls, go to the shown context menu.
  const bool control = wParam >= 101 && wParam <= 168;
  if ((msg == WM_DRAWITEM || msg == WM_MEASUREITEM || msg == WM_INITMENUPOPUP) && !control) {
    LRESULT answer = Tvx_ForwardMenuMessage(msg, wParam, lParam);
    // A drawing or measuring message taken by the menu ends here with TRUE. WM_INITMENUPOPUP goes
    // on to the base class even when the menu has handled it.
    if (answer != -1 && msg != WM_INITMENUPOPUP) {
      if (result) *result = TRUE;
      return TRUE;
    }
  }
  return CDialog::OnWndMsg(msg, wParam, lParam, result);
}
