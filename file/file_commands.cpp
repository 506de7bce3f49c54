// The open and save commands. With TvxFileMode 0 each hands over to the host's own command or
// prompt; otherwise they go through the system's open and save dialog.
#include "file_dialog.h"
#include "file_inspect.h"
#include "file_module.h"
#include "file_remarks.h"
#include "file_templatedlg.h"
#include "tvx_filetests.h"
#include "tvx_numeric.h"
#include "tvx_pick.h"
#include "tvx_statics.h"

namespace {

const TCHAR kReadOnlyQuestion[] = L"%sは現在使われているか読み込み専用です。%s";
const TCHAR kReadOnlyTail[] = L"\n読み込み専用モードで開きますか？";
// The index is the version number from the save dialog and matches the rows of kSaveFormats: 0 is
// 2018, 7 is R12. Both tables must keep the same order.
const TCHAR* const kVersionAnswers[8] = {L"2018", L"2013", L"2010", L"2007", L"2004", L"2000", L"R14", L"R12"};

// Save formats by version and type; 0 refuses the combination.
const int kSaveFormats[8][3] = {{64, 65, 66}, {60, 61, 0}, {48, 49, 0}, {36, 37, 0},
                                {24, 25, 0},  {12, 13, 0}, {8, 0, 0},   {0, 1, 0}};

bool AskReadOnly(const CString& path) {
  CString text;
  text.Format(kReadOnlyQuestion, static_cast<const TCHAR*>(path), kReadOnlyTail);
  // No is the default button, so a plain Enter leaves the file unopened.
  return MessageBoxW(adsw_acadMainWnd(), text, Tvx_FileWarningCaption(),
                     MB_YESNO | MB_ICONWARNING | MB_DEFBUTTON2) == IDYES;
}

CString JoinPath(const CString& folder, const CString& name) {
  CString path;
  path.Format(L"%s\\%s", static_cast<const TCHAR*>(folder), static_cast<const TCHAR*>(name));
  return path;
}

// Run after the dialog has been used, so that the next command cannot take up an old selection. It
// leaves pendingOpen alone, because TVX_MDIOPEN reads that list only after TVX_OPEN has ended.
void ClearChoice() {
  TvxFileState& state = Tvx_FileState();
  state.selectedFiles.RemoveAll();
  state.selectedFolder.Empty();
}

// The procedure of TVX_SAVE in the system's dialog.
void SaveThroughDialog() {
  TvxFileState& state = Tvx_FileState();
  CCurDirKeeper keeper(2);
  TvxPaperSize paper;
  Tvx_LoadScaleSeparator(paper);
  TvxDialogResult result;
  // Stays -1 unless the dialog fills in a type; the check after the dialog then ends the command
  // without a message.
  result.type = -1;
  bool ok = Tvx_RunFileDialog(kTvxDlgSave, nullptr, nullptr, &result);
  auto finish = [&state] {
    ClearChoice();
    state.saveSeen = false;
  };
  if (!ok || state.selectedFiles.GetSize() != 1 || result.type == -1) {
    finish();
    return;
  }
  const CString path = JoinPath(state.selectedFolder, state.selectedFiles[0]);
  const int type = result.type, version = result.version;
  const TCHAR* refusal = nullptr;
  // The tests with their own message come first, the general one last. That last test checks the
  // ranges before it indexes kSaveFormats, so a wrong number never reads outside the table.
  // Example: version 7 with type 0 stops at the R12 message, version 6 with type 1 at the R14
  // message.
  if (version == 7 && type != 1)
    refusal = L"R12では, DFX形式のみ指定できます.";
  else if (version == 6 && type != 0)
    refusal = L"R14では, DWG形式のみ指定できます.";
  else if (type == 2 && version != 0)
    refusal = L"DWT形式は, AutoCAD2019 でのみ指定できます.";
  else if (type < 0 || type > 2 || version < 0 || version > 7 || kSaveFormats[version][type] == 0)
    refusal = L"選択されたﾌｧｲﾙ種別とﾌｧｲﾙ名が矛盾しています.\n図面の保存を中止します.";
  if (refusal) {
    Tvx_FileMessage(refusal, MB_OK);
    finish();
    return;
  }
  // The remarks go into the drawing before the save command runs, so that the saved file contains
  // them. This stands after the refusals, so a refused combination leaves the drawing unchanged.
  Tvx_WriteSummaryRecord(acdbHostApplicationServices()->workingDatabase(), result.remarks, nullptr);
  CString own;
  Tvx_GetWorkingDocFileName(own);
  // Saving the drawing under its own name as a DWG of the newest version is a plain QSAVE; another
  // name, type or version goes through SAVEAS with its prompts answered in advance.
  if (type == 0 && version == 0 && path.CompareNoCase(own) == 0) {
    resbuf* qsave = acutBuildList(RTSTR, L"QSAVE", 0);
    acedCmdS(qsave);
    acutRelRb(qsave);
    acedCmdS(nullptr);
  } else {
    // The leading dot calls the host's built-in command even where SAVEAS has been redefined. The
    // answers must follow the order of its prompts: type 1 with version 3 gives .SAVEAS, DXF, V,
    // 2007, 16, path.
    resbuf* answers = acutBuildList(RTSTR, L".SAVEAS", 0);
    resbuf* tail = answers;
    auto add = [&tail](const TCHAR* text) {
      // Each call builds a single node, and tail must stay on the last one. Releasing the head
      // later frees the whole chain.
      tail->rbnext = acutBuildList(RTSTR, text, 0);
      tail = tail->rbnext;
    };
    if (type == 0) {
      add(kVersionAnswers[version]);
    } else if (type == 1) {
      add(L"DXF");
      add(L"V");
      add(kVersionAnswers[version]);
      add(L"16");
    } else {
      add(L"T");
    }
    add(path);
    // The overwrite question comes only when the file exists; an unneeded "Y" would be taken as
    // the answer to the next prompt.
    if (GetFileAttributesW(path) != INVALID_FILE_ATTRIBUTES) add(L"Y");
    if (type == 2) {
      resbuf measurement{};
      int value = acedGetVar(L"MEASUREMENT", &measurement) == RTNORM ? measurement.resval.rint : 0;
      // Makes the template dialog load its resources from this module instead of the host, and
      // must live until DoModal has returned.
      CAcModuleResourceOverride resources(Tvx_FileInstance());
      CTemplateDlg dlg(value, L"", nullptr);
      if (dlg.DoModal() != IDOK) {
        // Given up by the user: no save and no failure message.
        acutRelRb(answers);
        finish();
        return;
      }
      add(dlg.GetMeasurement() != 0 ? L"M" : L"E");
      add(dlg.GetDescription());
    }
    acedCmdS(answers);
    acutRelRb(answers);
  }
  // Tvx_CmdSave clears saveSeen before calling this function, and nothing here sets it. The flag
  // alone decides between success and the failure message, since the results of acedCmdS are not
  // looked at.
  if (state.saveSeen)
    Tvx_UpdateSummaryStream();
  else
    Tvx_FileMessage(L"保存に失敗しました。\nAutoCAD の SAVEASｺﾏﾝﾄﾞで保存してください。", MB_OK | MB_ICONWARNING);
  finish();
}

}  // namespace

void Tvx_CmdOpen() {
  if (Tvx_GetFileMode() == 0) {
    acDocManager->appContextPromptOpenDocument();
    return;
  }
  TCHAR mode[32] = {};
  // In single-document mode a new drawing has to replace the current one, which TVX_SDIOPEN
  // handles with its question about unsaved changes.
  if (acedGetEnv(L"SDIMode", mode) == RTNORM && wcscmp(mode, L"1") == 0) {
    Tvx_SendCommandString(L"TVX_SDIOPEN\n");
    return;
  }
  TvxFileState& state = Tvx_FileState();
  TvxPaperSize paper;
  Tvx_LoadScaleSeparator(paper);
  Tvx_RunFileDialog(kTvxDlgOpen, nullptr, nullptr, nullptr);
  if (state.selectedFiles.GetSize() > 0) {
    // Filled anew at each run, so paths left from an earlier selection are not opened again.
    state.pendingOpen.RemoveAll();
    for (INT_PTR i = 0; i < state.selectedFiles.GetSize(); ++i) {
      CString path = JoinPath(state.selectedFolder, state.selectedFiles[i]);
      // Files reported as empty or without a size are passed over without a message.
      if (Tvx_GetFileSize(path) <= 0) continue;
      // The question comes only for a file that is neither writable nor on a CD-ROM. Answering No
      // drops that file alone; the others are still opened.
      if (CheckWriteAccess(path) == 1 || IsOnCdRomDrive(path) || AskReadOnly(path)) state.pendingOpen.Add(path);
    }
    // The string is queued and runs after this command has ended, which is why the paths travel in
    // pendingOpen. The trailing space acts as Enter.
    acDocManager->sendStringToExecute(acDocManager->curDocument(), L"TVX_MDIOPEN ", true, false, false);
  }
  ClearChoice();
}

void Tvx_CmdSdiOpen() {
  TvxFileState& state = Tvx_FileState();
  resbuf dbmod{};
  const int modified = acedGetVar(L"DBMOD", &dbmod) == RTNORM ? dbmod.resval.rint : 0;
  if (modified > 0) {
    resbuf prefix{}, name{};
    CString path;
    if (acedGetVar(L"DWGPREFIX", &prefix) == RTNORM && acedGetVar(L"DWGNAME", &name) == RTNORM) {
      CString folder = prefix.resval.rstring;
      // DWGPREFIX ends with a backslash. It is taken off and one is put back, so "C:\work\" and
      // "a.dwg" give "C:\work\a.dwg".
      if (folder.Right(1) == L"\\") folder = folder.Left(folder.GetLength() - 1);
      path = folder + L"\\" + name.resval.rstring;
      acutDelString(prefix.resval.rstring);
      acutDelString(name.resval.rstring);
    }
    int answer = MessageBoxW(adsw_acadMainWnd(), path + L"への変更を保存しますか", Tvx_FileWarningCaption(),
                             MB_YESNOCANCEL | MB_ICONWARNING | MB_DEFBUTTON2);
    if (answer == IDCANCEL) return;
    if (answer == IDYES) {
      // Cleared first, so that only a save made during this call can set it. If the save is given
      // up or not seen, the open stops here and the changed drawing stays.
      state.saveSeenSdi = false;
      Tvx_CmdSave();
      if (!state.saveSeenSdi) return;
    }
  }
  TvxPaperSize paper;
  Tvx_LoadScaleSeparator(paper);
  Tvx_RunFileDialog(kTvxDlgOpen, nullptr, nullptr, nullptr);
  if (state.selectedFiles.GetSize() > 0) {
    CString path = JoinPath(state.selectedFolder, state.selectedFiles[0]);
    if (Tvx_GetFileSize(path) > 0) {
      resbuf now{};
      // DBMOD is read again because the save above may have cleared it. The value decides whether
      // the open command gets the answer that discards changes; after No the drawing still counts
      // as modified.
      const int stillModified = acedGetVar(L"DBMOD", &now) == RTNORM && now.resval.rint > 0 ? 1 : 0;
      // The current drawing, a writable file and one on a CD-ROM open without the question; for
      // the rest a Yes opens read-only and a No opens nothing.
      if (Tvx_IsCurrentDrawing(path) || CheckWriteAccess(path) == 1 || IsOnCdRomDrive(path))
        Tvx_SdiOpenDrawing(path, stillModified, 0);
      else if (AskReadOnly(path))
        Tvx_SdiOpenDrawing(path, stillModified, 1);
    }
  }
  ClearChoice();
}

// Answers the prompts of OPEN in order: with both flags set the list is .OPEN, Y, path, Y. The
// result is 1 whatever the command did, so it does not tell whether the drawing was opened.
int Tvx_SdiOpenDrawing(const TCHAR* path, int modified, int readOnly) {
  resbuf* answers = acutBuildList(RTSTR, L".OPEN", 0);
  resbuf* tail = answers;
  auto add = [&tail](const TCHAR* text) {
    tail->rbnext = acutBuildList(RTSTR, text, 0);
    tail = tail->rbnext;
  };
  // "Y": discard the changes of the drawing being replaced; the last "Y": open read-only.
  if (modified) add(L"Y");
  add(path);
  if (readOnly == 1) add(L"Y");
  acedCmdS(answers);
  acutRelRb(answers);
  return 1;
}

// Second half of TVX_OPEN. It runs in the application context, which appContextOpenDocument needs.
void Tvx_CmdMdiOpen() {
  TvxFileState& state = Tvx_FileState();
  if (acDocManager->curDocument()) {
    for (INT_PTR i = 0; i < state.pendingOpen.GetSize(); ++i) {
      acDocManager->appContextOpenDocument(state.pendingOpen[i]);
      Tvx_WaitPumping(200);
    }
  }
  // Emptied even when there was no current document, so running the command again opens nothing
  // twice.
  state.pendingOpen.RemoveAll();
}

void Tvx_CmdSave() {
  TvxFileState& state = Tvx_FileState();
  // Must be reset before the dialog runs, or a save seen earlier would pass for this one.
  state.saveSeen = false;
  if (Tvx_GetFileMode() == 0) {
    Tvx_SendCommandString(L".SAVEAS\n");
    return;
  }
  SaveThroughDialog();
}
