// The open and save commands. With TvxFileMode 0 each hands over to the host's own command or
// prompt; the system's own dialog of the other mode is not part of this module yet, so TVX_OPEN,
// TVX_SDIOPEN and TVX_SAVE end at once in that mode.
#include "file_module.h"
#include "tvx_numeric.h"
#include "tvx_pick.h"

void Tvx_CmdOpen() {
  if (Tvx_GetFileMode() == 0) {
    acDocManager->appContextPromptOpenDocument();
    return;
  }
}

void Tvx_CmdSdiOpen() {}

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

void Tvx_CmdMdiOpen() {
  TvxFileState& state = Tvx_FileState();
  if (acDocManager->curDocument()) {
    for (INT_PTR i = 0; i < state.pendingOpen.GetSize(); ++i) {
      acDocManager->appContextOpenDocument(state.pendingOpen[i]);
      Tvx_WaitPumping(200);
    }
  }
  state.pendingOpen.RemoveAll();
}

void Tvx_CmdSave() {
  TvxFileState& state = Tvx_FileState();
  state.saveSeen = false;
  if (Tvx_GetFileMode() == 0) {
    Tvx_SendCommandString(L".SAVEAS\n");
    return;
  }
}
