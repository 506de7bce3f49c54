// (Tvxads_TvxOpen [folder]): the drawings other programs and menus let the user choose, as
// (folder (name ...)).
#include "file_dialog.h"
#include "file_module.h"
#include "tvx_filetests.h"

namespace {

const TCHAR kFunction[] = L"Tvxads_TvxOpen";
constexpr DWORD kNameBufferSize = 8192;

// The host's common open dialog, several files at once; fills the selected folder and files.
void ChooseWithCommonDialog(const TCHAR* initialFolder) {
  TvxFileState& state = Tvx_FileState();
  CFileDialog dlg(TRUE, nullptr, nullptr, OFN_ALLOWMULTISELECT | OFN_EXPLORER | OFN_FILEMUSTEXIST | OFN_PATHMUSTEXIST,
                  L"図面 (*.dwg)|*.dwg|すべてのﾌｧｲﾙ(*.*)|*.*||", CWnd::FromHandle(adsw_acadMainWnd()));
  std::vector<TCHAR> names;
  try {
    names.assign(kNameBufferSize, 0);
  } catch (const std::bad_alloc&) {
    MessageBoxW(adsw_acadMainWnd(), L"ﾒﾓﾘの確保に失敗しました。", Tvx_FileCaption(), MB_OK);
    return;
  }
  CString folder;
  if (initialFolder && *initialFolder) {
    folder = CString(initialFolder).Left(255);
    dlg.m_ofn.lpstrInitialDir = folder;
  }
  dlg.m_ofn.lpstrTitle = L"ﾌｧｲﾙを選択";
  dlg.m_ofn.lpstrFile = names.data();
  dlg.m_ofn.nMaxFile = kNameBufferSize;
  if (dlg.DoModal() != IDOK) return;
  bool first = true;
  for (POSITION pos = dlg.GetStartPosition(); pos;) {
    CString path = dlg.GetNextPathName(pos);
    TCHAR drive[_MAX_DRIVE] = L"", dir[_MAX_DIR] = L"", name[_MAX_FNAME] = L"", ext[_MAX_EXT] = L"";
    _wsplitpath(path, drive, dir, name, ext);
    if (first) {
      CString d(dir);
      if (!d.IsEmpty() && (d.Right(1) == L"\\" || d.Right(1) == L"/")) d = d.Left(d.GetLength() - 1);
      state.selectedFolder = CString(drive) + d;
      first = false;
    }
    state.selectedFiles.Add(CString(name) + ext);
  }
}

}  // namespace

int Tvxads_TvxOpen(resbuf* args) {
  TvxFileState& state = Tvx_FileState();
  if (state.dialogOpen) {
    acutPrintf(L"\n%sｴﾗｰ:多重起動はできません.", kFunction);
    return RTNORM;
  }
  if (args && args->restype != RTSTR) {
    acutPrintf(L"TVXｴﾗｰ %s : 引き数が間違っています.", kFunction);
    return RTNORM;
  }
  const TCHAR* initialFolder = args ? args->resval.rstring : nullptr;
  CCurDirKeeper keeper(2);
  // The system's dialog starts in its own folder: the argument is not passed to it.
  if (Tvx_GetFileMode() == 0)
    ChooseWithCommonDialog(initialFolder);
  else
    Tvx_RunFileDialog(kTvxDlgOpen, nullptr, nullptr, nullptr);
  if (state.selectedFiles.GetSize() > 0) {
    resbuf* head = acutBuildList(RTLB, RTSTR, static_cast<const TCHAR*>(state.selectedFolder), RTLB, 0);
    resbuf* tail = head;
    while (tail->rbnext) tail = tail->rbnext;
    for (INT_PTR i = 0; i < state.selectedFiles.GetSize(); ++i) {
      tail->rbnext = acutBuildList(RTSTR, static_cast<const TCHAR*>(state.selectedFiles[i]), 0);
      tail = tail->rbnext;
    }
    tail->rbnext = acutBuildList(RTLE, RTLE, 0);
    acedRetList(head);
    acutRelRb(head);
  } else {
    acedRetNil();
  }
  state.selectedFiles.RemoveAll();
  state.selectedFolder.Empty();
  return RTNORM;
}
