// TVX_QSAVE: saves the drawing under its own name after the question, with the remarks record
// renewed, shows the save report and refreshes the summary stream beside the file.
#include "file_module.h"
#include "file_remarks.h"
#include "file_savedlg.h"
#include "tvx_filetests.h"
#include "tvx_pathangle.h"
#include "tvx_pick.h"
#include "tvx_settings.h"
#include "tvx_sysvars.h"

namespace {

CString CurrentDrawingPath() {
  CString path;
  Tvx_PathCombine(path, Tvx_VarText(L"DWGPREFIX"), Tvx_VarText(L"DWGNAME"));
  return path;
}

// A drawing without a folder in its name has not been saved under one yet.
bool HasFolder(const CString& path) {
  TCHAR dir[_MAX_DIR] = L"";
  _wsplitpath(path, nullptr, dir, nullptr, nullptr);
  return dir[0] != 0;
}

}  // namespace

// Compares without regard to case; a null path gives 0.
int Tvx_IsCurrentDrawing(const TCHAR* path) {
  return path && CurrentDrawingPath().CompareNoCase(path) == 0 ? 1 : 0;
}

int Tvx_UpdateSummaryStream() {
  CString prefix = Tvx_VarText(L"DWGPREFIX"), name = Tvx_VarText(L"DWGNAME");
  CString path = CurrentDrawingPath();
  CString summary, remarks;
  Tvx_ReadDrawingRemarks(path, summary, remarks);
  // Without a summary in the drawing, the record is made first. The buffer holds the 16 characters
  // and terminator that Tvx_WriteSummaryRecord may copy out; it stays empty if embedding fails.
  if (summary.IsEmpty()) {
    TCHAR made[17] = L"";
    Tvx_EmbedRemarks(path, remarks, made, nullptr);
    summary = made;
  }
  Tvx_WriteSummaryStream(prefix, name, summary, remarks);
  return 1;
}

void Tvx_CmdQSave() {
  // Mode 0 hands over to the built-in command; the leading dot reaches it even where QSAVE is
  // redefined.
  if (Tvx_GetFileMode() == 0) {
    Tvx_SendCommandString(L".QSAVE\n");
    return;
  }
  if (!IsDrawingWritable()) {
    Tvx_FileMessage(L"この図面はすでに開かれているか、読み取り専用です。\n保存できません。", MB_OK | MB_ICONWARNING);
    return;
  }
  CCurDirKeeper keeper(2);
  AcApDocument* doc = acDocManager->curDocument();
  CString path = doc ? CString(doc->fileName()) : CString();
  if (path.IsEmpty() || !HasFolder(path)) {
    acutPrintf(L"\nTVX_QSAVE が実行できません。\n図面が新規図面または AutoCAD2018 形式以外の可能性があります。");
    Tvx_SendCommandString(L"\x03TVX_SAVE ");
    // \x03 cancels what is running before the command name, and the trailing blank acts as Enter.
    return;
  }
  if (path.GetLength() >= 4 && path.Right(4).CompareNoCase(L".DXF") == 0) {
    acutPrintf(L"\nDXF ﾌｧｲﾙは QSAVE できませんので、名前を付けて保存してください。");
    Tvx_SendCommandString(L"\x03TVX_SAVE ");
    return;
  }
  // "No" is the default button, and any answer but "Yes" leaves before the record is touched.
  if (Tvx_GetCfgCmnInt(L"Qsv1", 1) != 0 &&
      Tvx_FileMessage(L"現在の図面を上書き保存します。\nよろしいですか？", MB_YESNO | MB_DEFBUTTON2) != IDYES)
    return;
  CString summary, remarks;
  Tvx_ReadDrawingRemarks(path, summary, remarks);
  // Must come before the save, so that the file receives the remarks together with the newly
  // detected paper size.
  Tvx_WriteSummaryRecord(acdbHostApplicationServices()->workingDatabase(), remarks, nullptr);

  TvxFileState& state = Tvx_FileState();
  // Cleared first so that an earlier save cannot pass for this one.
  state.saveSeen = false;
  acedCommandS(RTSTR, L".QSAVE", RTNONE);
  // The command's status alone does not show that a save took place, so the flag is required as
  // well.
  bool done = acedCommandS(RTNONE) == RTNORM && state.saveSeen;
  if (!done) {
    Tvx_FileMessage(L"上書き保存に失敗しました。\nAutoCAD の QSAVEｺﾏﾝﾄﾞで保存してください。", MB_OK | MB_ICONWARNING);
    return;
  }
  state.saveSeen = false;
  if (Tvx_GetCfgCmnInt(L"Qsv2", 1) != 0) {
    // Must be alive while the dialog is created, as its template lies in this module's resources.
    CAcModuleResourceOverride resources(Tvx_FileInstance());
    CSaveDlg dialog(path, CWnd::FromHandle(adsw_acadMainWnd()));
    dialog.DoModal();
  }
  // Runs last because the stream is written to the file on disk, which has to be there already.
  Tvx_UpdateSummaryStream();
}
