// The open and save dialog's import of an older per-folder remarks file into the folder's drawings.
#include <cstdio>

#include "file_dialog.h"
#include "file_inspect.h"
#include "file_legacy.h"
#include "file_module.h"
#include "file_remarks.h"

namespace {

constexpr UINT kImport = 126, kStatus = 140, kPreview = 175;

// The size of a file (0 for a folder or nothing), and the name the folder holds it under.
std::uint64_t FileSize(const CString& path, CString* storedName = nullptr) {
  WIN32_FIND_DATAW fd;
  HANDLE h = FindFirstFileW(path, &fd);
  if (h == INVALID_HANDLE_VALUE) return 0;
  FindClose(h);
  if (fd.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) return 0;
  // The name comes from the folder's own entry, so its case is the one on disk and not the one in
  // the path searched for. It is left untouched when nothing or a folder is found.
  if (storedName) *storedName = fd.cFileName;
  // The cast comes before the shift because shifting a 32-bit value by 32 is undefined. A high
  // part of 1 and a low part of 5 give 4294967301.
  return (static_cast<std::uint64_t>(fd.nFileSizeHigh) << 32) | fd.nFileSizeLow;
}

// The size counts the terminator, which wcsncpy omits when the text fills the field: a size of 50
// keeps at most 49 characters.
void CopyText(TCHAR* to, std::size_t size, const CString& text) {
  wcsncpy(to, text, size - 1);
  to[size - 1] = 0;
}

}  // namespace

// Mode 0 passes over records without remarks and embeds only into drawings that have none of their
// own; another mode embeds the record's remarks in every drawing found, even empty ones. The
// folder must come without a trailing backslash, as names are joined to it with one.
int CNewFileDialog::ImportLegacyRemarks(const CString& path, const CString& folder, int mode) {
  const std::uint64_t size = FileSize(path);
  if (size == 0) return -1;
  const int recordSize = Tvx_LegacyRecordSize(path);
  const int n = Tvx_LegacyRecordCount(size, recordSize);
  FILE* file = _wfopen(path, L"rb");
  if (!file) return -1;

  CString savedStatus;
  GetDlgItemText(kStatus, savedStatus);
  CStringArray names;
  // One name per row in row order, so an index found here also serves GetRecord.
  for (int i = 0; i < m_list.GetItemCount(); ++i) names.Add(GetItemFileName(i));

  std::vector<unsigned char> record(static_cast<std::size_t>(recordSize));
  int count = 0;
  // The first block of the file is read and not parsed. Record k therefore starts at k times the
  // record size, the first one at one record size.
  if (std::fread(record.data(), 1, record.size(), file) == record.size()) {
    for (int k = 1; k <= n; ++k) {
      if (std::fread(record.data(), 1, record.size(), file) != record.size()) break;
      TvxLegacyRecord r;
      Tvx_ParseLegacyRecord(record.data(), recordSize, r);
      CString status;
      status.Format(L" 処理中...(%d/%d):%s", k, n, static_cast<const TCHAR*>(r.name));
      SetDlgItemText(kStatus, status);
      // A name with a folder part or a wildcard would reach files outside this folder.
      if (!Tvx_IsLegacyFileName(r.name)) continue;
      CString drawing;
      drawing.Format(L"%s\\%s", static_cast<const TCHAR*>(folder), static_cast<const TCHAR*>(r.name));
      // The stream goes beside the file under the file's own name, whatever case the record has.
      CString fileName;
      if (FileSize(drawing, &fileName) == 0) continue;

      CString stored, current;
      bool embed = true;
      if (mode == 0) {
        if (r.remarks.IsEmpty()) continue;
        embed = !Tvx_ReadDrawingRemarks(drawing, stored, current) || current.IsEmpty();
      }
      TCHAR computed[17] = {};
      if (embed) count += Tvx_EmbedRemarks(drawing, r.remarks, computed, nullptr) ? 1 : 0;
      CString paper = stored;
      // The paper size comes from the first source that has one: the drawing's record (looked up
      // in mode 0 only), the text the embedding computed, then the drawing itself.
      if (paper.IsEmpty()) paper = computed;
      if (paper.IsEmpty()) {
        TCHAR text[50] = {};
        Tvx_GetPaperScaleText(drawing, text, 50);
        paper = text;
      }
      Tvx_WriteSummaryStream(folder, fileName, paper, r.remarks);
      for (INT_PTR i = 0; i < names.GetSize(); ++i) {
        if (names[i].CompareNoCase(r.name) != 0) continue;
        if (TvxListRecord* item = m_list.GetRecord(static_cast<int>(i))) {
          CopyText(item->paper, 50, paper);
          CopyText(item->remarks, 500, r.remarks);
          item->textsRead = true;
        }
        break;
      }
    }
  }
  std::fclose(file);
  SetDlgItemText(kStatus, savedStatus);
  return count;
}

void CNewFileDialog::OnImportLegacy() {
  if (MessageBoxW(m_hWnd, L"備考ﾌｧｲﾙ内の備考ﾃﾞｰﾀを, このﾌｫﾙﾀﾞ内の各図面に埋め込みます.\nよろしいですか?", Tvx_FileCaption(),
                  MB_YESNO | MB_DEFBUTTON2) != IDYES)
    return;
  CString folder = GetCurrentFolder();
  if (folder.IsEmpty()) return;
  if (folder.Right(1) == L"\\") folder = folder.Left(folder.GetLength() - 1);
  // The first file with content is imported and ends the loop, so the tvx file is used only when
  // the tx6 file is missing or empty.
  for (const TCHAR* ext : {L"tx6", L"tvx"}) {
    CString path;
    path.Format(L"%s\\dbl_data.%s", static_cast<const TCHAR*>(folder), ext);
    if (FileSize(path) == 0) continue;
    // The button stays disabled after the import until OnTreeSelChanged decides on it again.
    GetDlgItem(kImport)->EnableWindow(FALSE);
    const int result = ImportLegacyRemarks(path, folder, m_s.cnvMode);
    CString text;
    if (result > 0)
      text.Format(L"処理終了しました (%d 件)", result);
    else
      text = result == 0 ? L"該当するﾃﾞｰﾀがありませんでした." : L"処理を実行できませんでした.";
    Message(text, MB_OK);
    if (result > 0) {
      m_list.Invalidate();
      CWnd* pane = GetDlgItem(kPreview);
      if (pane && pane->IsWindowVisible()) InvalidateRect(&m_rcPreview, FALSE);
    }
    return;
  }
}
