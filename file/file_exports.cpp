// Showing the system's open and save dialog for the commands, the LISP function and the exports
// dll_tvx_openmulti and dll_tvx_openplotex.
#include "file_dialog.h"
#include "file_module.h"

bool Tvx_RunFileDialog(int mode, HWND parent, const TCHAR* title, TvxDialogResult* result) {
  TvxFileState& state = Tvx_FileState();
  CAcModuleResourceOverride resources(Tvx_FileInstance());
  CWnd* owner = CWnd::FromHandle(parent ? parent : adsw_acadMainWnd());
  CNewFileDialog dialog(mode, owner, title);
  state.dialogOpen = true;
  state.selectedFolder.Empty();
  state.selectedFiles.RemoveAll();
  const bool ok = dialog.DoModal() == IDOK;
  if (ok) {
    CString folder = dialog.GetFolder();
    if (folder.GetLength() >= 2 && folder.Right(1) == L"\\") folder = folder.Left(folder.GetLength() - 1);
    state.selectedFolder = folder;
    dialog.GetFileNames(state.selectedFiles);
    if (result) {
      result->type = dialog.GetFileType();
      result->version = dialog.GetSaveVersion();
      result->remarks = dialog.GetRemarks();
      result->fixedPaper = dialog.GetFixedPaper();
    }
  }
  state.dialogOpen = false;
  return ok;
}

namespace {

// The chosen files after the given head of the list; null (and nothing chosen) for none.
resbuf* ChosenList(resbuf* head) {
  TvxFileState& state = Tvx_FileState();
  if (state.selectedFiles.GetSize() == 0) {
    acutRelRb(head);
    return nullptr;
  }
  resbuf* tail = head;
  while (tail->rbnext) tail = tail->rbnext;
  tail->rbnext = acutBuildList(RTSTR, static_cast<const TCHAR*>(state.selectedFolder), 0);
  tail = tail->rbnext;
  for (INT_PTR i = 0; i < state.selectedFiles.GetSize(); ++i) {
    tail->rbnext = acutBuildList(RTSTR, static_cast<const TCHAR*>(state.selectedFiles[i]), 0);
    tail = tail->rbnext;
  }
  state.selectedFiles.RemoveAll();
  state.selectedFolder.Empty();
  return head;
}

}  // namespace

TVX_EXPORT resbuf* dll_tvx_openmulti(HWND parent, const TCHAR* title) {
  TvxDialogResult result;
  if (!Tvx_RunFileDialog(kTvxDlgMulti, parent, title, &result)) return nullptr;
  const auto count = static_cast<short>(Tvx_FileState().selectedFiles.GetSize());
  resbuf* head = acutBuildList(RTSHORT, static_cast<int>(count), RTSHORT, result.type, RTSHORT, result.version, 0);
  return ChosenList(head);
}

TVX_EXPORT resbuf* dll_tvx_openplotex(HWND parent) {
  TvxDialogResult result;
  if (!Tvx_RunFileDialog(kTvxDlgPlot, parent, nullptr, &result)) return nullptr;
  const auto count = static_cast<short>(Tvx_FileState().selectedFiles.GetSize());
  resbuf* head = acutBuildList(RTSHORT, static_cast<int>(count), RTSHORT, result.fixedPaper, 0);
  return ChosenList(head);
}
