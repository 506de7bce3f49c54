// The open and save dialog's file list and folder navigation: filling, clicks, opening entries,
// refresh, the column toggles, back, up and the folder box.
#include "file_config.h"
#include "file_dialog.h"
#include "file_module.h"
#include "file_remarks.h"

namespace {

constexpr UINT kCombo = 198, kName = 112, kType = 120, kSearch = 185, kRemarks = 118, kImport = 126;
constexpr UINT kEmbed = 124, kPreview = 175, kStatus = 140;

}  // namespace

void CNewFileDialog::FillForSelection() {
  ParseNames();
  MakeNamePattern();
  CString search;
  GetDlgItemText(kSearch, search);
  FillList(Tvx_TypeListPattern(SelectedType()), search, m_strNamePattern);
}

// Brings the dialog in line with the tree's selected folder: list, history, folder box, import
// button and status line. Refresh calls it too, so it must also work when the folder has not
// changed.
void CNewFileDialog::OnTreeSelChanged() {
  SetDlgItemText(kRemarks, L"");
  if (CWnd* pane = GetDlgItem(kPreview)) pane->ShowWindow(SW_HIDE);
  TvxTreeNode* node = m_tree.GetSelectedNode();
  if (SelectedType() >= 0 && node) {
    FillForSelection();
    // With a null parent the concatenation makes a list of the history's own, which Refresh and
    // OnBack release with CoTaskMemFree. The node's list stays with the tree.
    m_history.push_back(Tvx_PidlConcat(nullptr, node->absolute));
  }
  if (!node) return;
  m_combo.ShowFolder(node->absolute);
  CString path = GetCurrentFolder();
  // A folder without a file system path is shown by its tree label instead.
  m_combo.SetWindowText(path.IsEmpty() ? m_tree.GetItemText(m_tree.GetSelectedItem()) : path);
  CString folder = path;
  if (folder.GetLength() > 3 && folder.Right(1) == L"\\") folder = folder.Left(folder.GetLength() - 1);
  bool legacy = false;
  for (const TCHAR* file : {L"%s\\dbl_data.tx6", L"%s\\dbl_data.tvx"}) {
    CString f;
    f.Format(file, static_cast<const TCHAR*>(folder));
    WIN32_FIND_DATAW fd;
    HANDLE h = folder.IsEmpty() ? INVALID_HANDLE_VALUE : FindFirstFileW(f, &fd);
    if (h == INVALID_HANDLE_VALUE) continue;
    FindClose(h);
    // Either file is enough to enable the import, but one of 10 bytes or fewer does not count.
    if (fd.nFileSizeHigh || fd.nFileSizeLow > 10) legacy = true;
  }
  GetDlgItem(kImport)->EnableWindow(legacy);
  GetDlgItem(kEmbed)->EnableWindow(FALSE);
  UpdateCount();
  ULARGE_INTEGER freeBytes{};
  CString status;
  if (!path.IsEmpty() && GetDiskFreeSpaceExW(path, &freeBytes, nullptr, nullptr)) {
    Tvx_FormatFreeSpace(status, freeBytes.QuadPart);
    status = L" " + status;
  } else {
    status = L" " + path;
  }
  SetDlgItemText(kStatus, status);
  m_strPreviewPath.Empty();
}

// Carries the list's selection over to the name box, the remarks box and the preview. The preview
// path is emptied first, so it stays empty unless a single DWG or DWT is selected.
void CNewFileDialog::OnListClick() {
  m_strPreviewPath.Empty();
  if (!m_tree.GetSelectedNode()) return;
  CStringArray files;
  int selected = 0;
  for (int i = m_list.GetNextItem(-1, LVNI_SELECTED); i >= 0; i = m_list.GetNextItem(i, LVNI_SELECTED)) {
    // Counted before the tests below, so a folder and a drawing selected together give 2 here but
    // one file, and neither remarks nor preview are loaded.
    ++selected;
    TvxListRecord* r = m_list.GetRecord(i);
    if (!r) continue;
    WIN32_FIND_DATAW fd{};
    bool sized = Tvx_GetItemFindData(m_list.GetFolder(), r->id, &fd) && (fd.nFileSizeHigh || fd.nFileSizeLow);
    if ((r->attributes & SFGAO_FOLDER) && !sized) continue;
    if (!(r->attributes & (SFGAO_FILESYSTEM | SFGAO_FOLDER | SFGAO_SHARE | SFGAO_LINK))) continue;
    CString path = m_list.ItemPath(r);
    // Paths that do not fit MAX_PATH with their terminator stay out of the name box.
    if (path.IsEmpty() || path.GetLength() >= 260) continue;
    files.Add(path.Mid(path.ReverseFind(L'\\') + 1));
  }
  CString before;
  GetDlgItemText(kName, before);
  CString text = before;
  if (files.GetSize() == 1) {
    text = files[0];
  } else if (files.GetSize() > 1) {
    text.Empty();
    // Several files are each quoted and followed by a space, as in "a.dwg" "b.dwg", so names
    // containing spaces remain distinguishable.
    for (INT_PTR i = 0; i < files.GetSize(); ++i) text += L"\"" + files[i] + L"\" ";
  }
  // Remarks belong to the name in the box, so they are cleared when that name changes; a
  // difference in case alone does not count.
  if (text.CompareNoCase(before) != 0) {
    SetDlgItemText(kName, text);
    SetDlgItemText(kRemarks, L"");
  }
  int first = m_list.GetNextItem(-1, LVNI_SELECTED);
  const bool oneDrawing = files.GetSize() == 1 && IsDrawingItem(first);
  GetDlgItem(kEmbed)->EnableWindow(oneDrawing);
  if (selected == 1 && oneDrawing) {
    CString path = m_list.ItemPath(m_list.GetRecord(first));
    CString summary, remarks;
    if (!path.IsEmpty()) {
      if (!Tvx_ReadDrawingRemarks(path, summary, remarks)) remarks.Empty();
    } else {
      TCHAR title[50], comments[500];
      Tvx_GetShellItemRemarks(m_list.GetFolder(), m_list.GetRecord(first)->id, title, comments);
      remarks = comments;
    }
    SetDlgItemText(kRemarks, remarks.Left(399));
    CString ext(PathFindExtensionW(path));
    ext.MakeUpper();
    if (ext.Left(4) == L".DWG" || ext.Left(4) == L".DWT") {
      m_strPreviewPath = path;
      InvalidateRect(&m_rcPreview, FALSE);
    }
  }
  if (CWnd* pane = GetDlgItem(kPreview)) pane->ShowWindow(SW_HIDE);
}

void CNewFileDialog::OnListDblClk() {
  int first = m_list.GetNextItem(-1, LVNI_SELECTED);
  if (first < 0) return;
  SetDlgItemText(kRemarks, L"");
  OpenItem(first);
}

// A folder is opened by selecting its node in the tree, a file that is not a drawing goes to the
// shell, and a drawing is put in the name box and confirmed as if OK were pressed.
void CNewFileDialog::OpenItem(int index) {
  TvxListRecord* r = m_list.GetRecord(index);
  HTREEITEM selected = m_tree.GetSelectedItem();
  TvxTreeNode* node = m_tree.GetNode(selected);
  if (!r || !node) return;
  WIN32_FIND_DATAW fd{};
  bool sized = Tvx_GetItemFindData(m_list.GetFolder(), r->id, &fd) && (fd.nFileSizeHigh || fd.nFileSizeLow);
  // The search below sees only items already in the tree, so the node is expanded first.
  m_tree.Expand(selected, TVE_EXPAND);
  if ((r->attributes & SFGAO_FOLDER) && !sized) {
    for (HTREEITEM child = m_tree.GetChildItem(selected); child; child = m_tree.GetNextSiblingItem(child)) {
      TvxTreeNode* c = m_tree.GetNode(child);
      // Both ids are relative to the selected folder, which is why its own CompareIDs is asked.
      // The order is in the code part of the result, where 0 means the same item, and it counts
      // only if the call succeeded.
      if (c && SUCCEEDED(node->folder->CompareIDs(0, c->id, r->id)) &&
          HRESULT_CODE(node->folder->CompareIDs(0, c->id, r->id)) == 0) {
        m_tree.SelectItem(child);
        return;
      }
    }
    return;
  }
  CString path = m_list.ItemPath(r);
  if (path.IsEmpty()) return;
  if (!Tvx_IsDrawingPath(path)) {
    Tvx_OpenShellItem(m_hWnd, m_list.GetFolderList(), r->id);
    return;
  }
  SetDlgItemText(kName, path.Mid(path.ReverseFind(L'\\') + 1));
  OnOK();
}

void CNewFileDialog::Refresh() {
  m_strPreviewPath.Empty();
  SaveSettings(false, false);
  m_tree.RefreshSelected();
  TvxTreeNode* node = m_tree.GetSelectedNode();
  // OnTreeSelChanged adds a history entry under these same two conditions, so the entry dropped
  // below is always replaced.
  if (!node || SelectedType() < 0) return;
  GetDlgItemText(kSearch, m_s.searchText);
  // The fill and the rest as a selection of the same folder does them, without a second history
  // entry.
  if (!m_history.empty()) {
    CoTaskMemFree(m_history.back());
    m_history.pop_back();
  }
  OnTreeSelChanged();
}

// Columns 1 to 5 can be hidden, and their flags sit one lower: column 4, paper size, is shown[3].
// Hiding sets the width to 0 and the column stays in the list.
void CNewFileDialog::ShowColumn(int column, bool show) {
  int& flag = m_s.shown[column - 1];
  if (show) {
    m_list.SetColumnWidth(column, m_s.widths[column]);
    flag = 1;
  } else {
    // The width is taken only from a column that is showing; a second hide would otherwise store 0
    // and the column could not come back. One dragged to 150 is stored as 150 and returns at 150.
    if (flag) m_s.widths[column] = m_list.GetColumnWidth(column);
    m_list.SetColumnWidth(column, 0);
    flag = 0;
  }
}

void CNewFileDialog::OnPaperToggle() {
  ShowColumn(4, m_btnPaper.GetCheck() != 0);
}

void CNewFileDialog::OnRemarksToggle() {
  ShowColumn(5, m_btnRemarks.GetCheck() != 0);
}

void CNewFileDialog::OnSettings() {
  SaveSettings(true, false);
  CConfigDlg dlg(this);
  if (dlg.DoModal() != IDOK) return;
  const bool shown[3] = {dlg.IsSizeShown(), dlg.IsTypeShown(), dlg.IsDateShown()};
  // Only columns whose state changed are touched, since showing a visible column again would reset
  // its current width to the stored one.
  for (int c = 1; c <= 3; ++c)
    if ((m_s.shown[c - 1] != 0) != shown[c - 1]) ShowColumn(c, shown[c - 1]);
  const int selLine = dlg.IsFullRowSelect() ? 1 : 0, viewLine = dlg.IsGridLines() ? 1 : 0;
  if (selLine != m_s.selLine || viewLine != m_s.viewLine) {
    m_s.selLine = selLine;
    m_s.viewLine = viewLine;
    // This call sets the whole extended style, so both flags are passed even when just one has
    // changed.
    m_list.SetExtendedStyle((selLine ? LVS_EX_FULLROWSELECT : 0) | (viewLine ? LVS_EX_GRIDLINES : 0));
  }
  m_s.fldMode = dlg.GetFldMode();
  m_s.cnvMode = dlg.GetCnvMode();
}

// The last entry is the folder on screen, so going back needs at least two. With A, B, C, entry C
// is released and B is selected.
void CNewFileDialog::OnBack() {
  // Folders that are gone are passed over.
  while (m_history.size() >= 2) {
    CoTaskMemFree(m_history.back());
    m_history.pop_back();
    LPITEMIDLIST target = m_history.back();
    // The target is taken off before it is selected, because the selection change adds it again;
    // A, B, C thus ends as A, B.
    m_history.pop_back();
    if (m_tree.SelectFolder(target)) return;
  }
}

// A top-level node has no parent, and the selection then stays where it is.
void CNewFileDialog::OnUp() {
  HTREEITEM selected = m_tree.GetSelectedItem();
  HTREEITEM parent = selected ? m_tree.GetParentItem(selected) : nullptr;
  if (parent) m_tree.SelectItem(parent);
}

// The folder box only moves the tree's selection; the list, the history and the box's own text
// follow from OnTreeSelChanged.
void CNewFileDialog::OnComboChanged() {
  if (LPITEMIDLIST folder = m_combo.GetSelectedFolder()) m_tree.SelectFolder(folder);
}
