// The open and save dialog's drawing information: embedding the remarks field into the selected
// drawing and reading the selected drawings' paper size and remarks again.
#include "file_dialog.h"
#include "file_inspect.h"
#include "file_remarks.h"

namespace {

constexpr UINT kRemarks = 118, kPreview = 175;

// The entry's texts as the list keeps them, cut to their fields.
void SetEntryTexts(TvxListRecord* r, const CString& paper, const CString& remarks) {
  wcsncpy(r->paper, paper.Left(49), 49);
  r->paper[49] = 0;
  wcsncpy(r->remarks, remarks.Left(499), 499);
  r->remarks[499] = 0;
  r->textsRead = true;
}

}  // namespace

// Whether the entry counts as a file: not a folder of size 0 (an archive the shell lists as a folder
// has a size) and an item of the file system, a share or a link.
bool CNewFileDialog::IsListFile(int index) const {
  TvxListRecord* r = m_list.GetRecord(index);
  if (!r) return false;
  WIN32_FIND_DATAW fd{};
  bool sized = Tvx_GetItemFindData(m_list.GetFolder(), r->id, &fd) && (fd.nFileSizeHigh || fd.nFileSizeLow);
  if ((r->attributes & SFGAO_FOLDER) && !sized) return false;
  return (r->attributes & (SFGAO_FILESYSTEM | SFGAO_FOLDER | SFGAO_SHARE | SFGAO_LINK)) != 0;
}

void CNewFileDialog::OnEmbedRemarks() {
  if (!m_tree.GetSelectedNode() || m_list.GetSelectedCount() != 1) return;
  int index = m_list.GetNextItem(-1, LVNI_SELECTED);
  CString name = GetItemFileName(index);
  if (name.IsEmpty()) return;
  CString folder = GetCurrentFolder();
  if (folder.GetLength() >= 3 && folder.Right(1) == L"\\") folder = folder.Left(folder.GetLength() - 1);
  CString path = folder + L"\\" + name;
  if (!Tvx_FileExistsNonEmpty(path) || !Tvx_IsDrawingPath(path)) return;
  CString remarks;
  GetDlgItemText(kRemarks, remarks);
  TCHAR paper[17] = L"";
  Tvx_GetPaperScaleText(path, paper, 17);
  // A drawing that kept nothing keeps its stream and its entry as they were too.
  if (!Tvx_EmbedRemarks(path, remarks, nullptr, nullptr)) return;
  Tvx_WriteSummaryStream(folder, name, paper, remarks);
  if (TvxListRecord* r = m_list.GetRecord(index)) SetEntryTexts(r, paper, remarks);
  m_list.Invalidate(FALSE);
}

void CNewFileDialog::OnRefreshInfo() {
  if (CWnd* pane = GetDlgItem(kPreview)) pane->ShowWindow(SW_HIDE);
  if (m_tree.GetSelectedNode()) {
    for (int i = m_list.GetNextItem(-1, LVNI_SELECTED); i >= 0; i = m_list.GetNextItem(i, LVNI_SELECTED)) {
      if (!IsListFile(i) || !IsDrawingItem(i)) continue;
      TvxListRecord* r = m_list.GetRecord(i);
      CString path = m_list.ItemPath(r);
      CString paper, remarks;
      const bool recorded = Tvx_ReadDrawingRemarks(path, paper, remarks) != 0;
      bool readable = recorded;
      if (paper.IsEmpty() || paper[0] == L'?') {
        TCHAR made[17] = L"";
        if (Tvx_GetPaperScaleText(path, made, 17)) {
          paper = made;
          readable = true;
        }
      }
      // A drawing without a record is read all the same; one that cannot be read is left alone.
      if (!readable) continue;
      int slash = path.ReverseFind(L'\\');
      Tvx_WriteSummaryStream(path.Left(slash), path.Mid(slash + 1), paper, remarks);
      SetEntryTexts(r, paper, remarks);
    }
  }
  m_list.Invalidate(FALSE);
  Refresh();
}
