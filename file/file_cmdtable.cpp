// The module's command table in registration order, its state and its captions.
#include "file_module.h"
#include "tvx_bind.h"
#include "tvx_settings.h"
#include "tvx_pictures.h"

namespace {

// Only MDIOPEN has ACRX_CMD_SESSION: it runs in the application context, which opening documents
// needs, while the others run in the current document.
const TvxFileCommandRow kCommands[kTvxFileCommandCount] = {
    {L"OPEN", 0, &Tvx_CmdOpen},
    {L"SDIOPEN", 0, &Tvx_CmdSdiOpen},
    {L"MDIOPEN", ACRX_CMD_SESSION, &Tvx_CmdMdiOpen},
    {L"SAVE", 0, &Tvx_CmdSave},
    {L"QSAVE", 0, &Tvx_CmdQSave},
};

}  // namespace

const TvxFileCommandRow* Tvx_FileCommandTable() {
  return kCommands;
}

// A function-local static, built at the first call: all commands share this one object, so a list
// filled by one command is still there when the next one runs.
TvxFileState& Tvx_FileState() {
  static TvxFileState state;
  return state;
}

HINSTANCE Tvx_FileInstance() {
  return GetModuleHandleW(L"TvxFile.arx");
}

void Tvx_FileEnsureDialog(const TvxDlgTemplate& tpl) {
  HINSTANCE inst = Tvx_FileInstance();
  // A template already known under the id is kept, so a second call for that id changes nothing.
  if (tvx_find_dialog(inst, tpl.id)) return;
  tvx_register_dialog(inst ? tvx_module_file_name(inst) : std::wstring(), tpl);
}

void Tvx_FileEnsurePictures() {
  std::vector<TvxPictureFile> icons;
  // The id is also the file number: 113 becomes "FILE/FILE113.ICO".
  for (UINT id : {113u, 117u, 119u, 121u, 123u, 125u, 128u, 182u, 183u})
    icons.push_back({id, "FILE/FILE" + std::to_string(id) + ".ICO"});
  Tvx_RegisterPictureFiles(Tvx_FileInstance(), icons);
}

CString Tvx_FileCaption() {
  return thunk_getTvxProductName() + L" - 標準管理";
}

CString Tvx_FileWarningCaption() {
  return thunk_getTvxProductName() + L"-標準管理 [警告]";
}

int Tvx_FileMessage(const TCHAR* text, UINT type) {
  return MessageBoxW(adsw_acadMainWnd(), text, Tvx_FileCaption(), type);
}

int Tvx_GetFileMode() {
  return Tvx_GetCfgCmnInt(L"TvxFileMode", 0);
}
