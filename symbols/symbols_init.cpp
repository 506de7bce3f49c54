// The module's initialisation and unload, and the drawing-unload countdown of the purge batch.
#include "cmd_fconv.h"
#include "symbols_edreactor.h"
#include "symbols_module.h"
#include "tvx_filetests.h"
#include "tvx_pictures.h"
#include "tvx_statics.h"
#include "tvx_cmdstack.h"

TvxSymbolsState& Tvx_SymbolsState() {
  static TvxSymbolsState state;
  return state;
}

namespace {

void RegisterCommands() {
  TvxSymbolsState& state = Tvx_SymbolsState();
  CString group = Tvx_SymbolsGroupName();
  const Adesk::Int32* flags = Tvx_SymbolsCommandFlags();
  if (AcEdCommandStack* stack = Tvx_CommandStack()) {
    const TvxSymbolsCommandRow* rows = Tvx_SymbolsCommandTable();
    for (int i = 0; i < kTvxSymbolsCommandCount; ++i) {
      CString global, local;
      global.Format(L"%s%s", kTvxSymbolsPrefix, rows[i].global);
      local.Format(L"%s%s", kTvxSymbolsPrefix, rows[i].local);
      stack->addCommand(group, global, local, flags[rows[i].flagIndex],
                        reinterpret_cast<AcRxFunctionPtr>(rows[i].function), nullptr, -1, nullptr, nullptr);
    }
  }
  if (!state.edReactor) {
    state.edReactor = new CfuncEdReactor();
    if (auto* editor = AcEditor::cast(acrxSysRegistry()->at(L"AcEditor"))) editor->addReactor(state.edReactor);
  }
}

// Left as it was when the directory cannot be read.
void ReadStartDirectory(TCHAR* out) {
  TCHAR dir[261] = L"";
  DWORD n = GetCurrentDirectoryW(261, dir);
  if (n > 0 && n < 261) wcscpy(out, dir);
}

// The module's icons and bitmaps, from the install folder's "Resource/FUNC6/": registered with the
// module, so that every dialog finds them whichever opened first (the pick button 111 serves the
// Block Viewer's insertion and the Layer View's CAD operations alike).
void RegisterPictures() {
  std::vector<TvxPictureFile> files = {{111, "FUNC6/ANGLE111.ICO"}, {114, "FUNC6/CNV114.ICO"},
                                       {127, "FUNC6/PREV127.ICO"},  {128, "FUNC6/NEXT128.ICO"},
                                       {189, "FUNC6/LV189.BMP", true}, {135, "FUNC6/ERR135.ICO"}};
  for (UINT id : {162, 163, 164, 165, 166, 167, 168, 169, 177, 179, 180, 181, 182, 183, 190, 191, 192, 193, 195,
                  196, 197, 198, 199, 200, 201, 206, 207, 208, 209, 210, 211, 212, 213, 215, 216, 217, 218, 220, 223,
                  224, 225, 226, 233, 234, 235, 236, 240, 244, 246})
    files.push_back({id, "FUNC6/LV" + std::to_string(id) + ".ICO"});
  Tvx_RegisterPictureFiles(GetModuleHandleW(L"TvxFunc6.arx"), files, L"TvxFunc6.arx");
}

}  // namespace

void Tvx_SymbolsInit() {
  TvxSymbolsState& state = Tvx_SymbolsState();
  RegisterCommands();
  RegisterPictures();
  g_tvxDpi.Init(adsw_acadMainWnd());
  ReadStartDirectory(state.startDir);
  Tvx_RecordModuleLoadDir();
  Tvx_ResetConversionState();
  state.commandsRegistered = true;
  if (!state.docReactor) state.docReactor = new CDocReactor(false);
  state.docReactor->Attach();
  AcApDocumentIterator* it = acDocManager->newAcApDocumentIterator();
  for (; it && !it->done(); it->step()) state.docReactor->documentCreated(it->document());
  delete it;
}

void Tvx_SymbolsUnload() {
  TvxSymbolsState& state = Tvx_SymbolsState();
  delete state.docReactor;
  state.docReactor = nullptr;
  // The records name documents and hold ids that mean nothing to a later load; records made
  // before the commands were (a drawing opened while the module started) go too.
  Tvx_ClearDocInsertStates();
  if (!state.commandsRegistered) return;
  state.commandsRegistered = false;
  if (AcEdCommandStack* stack = Tvx_CommandStack()) stack->removeGroup(Tvx_SymbolsGroupName());
  if (state.edReactor) {
    if (auto* editor = AcEditor::cast(acrxSysRegistry()->at(L"AcEditor")))
      editor->removeReactor(state.edReactor);
    delete state.edReactor;
    state.edReactor = nullptr;
  }
}

// The batch closes each drawing it opened; when the last one has gone, SDI goes back to 1 in the
// drawing that started the batch (SDI 0 was needed only to open the batch's drawings).
void Tvx_PurgeCountdownOnUnloadDwg() {
  TvxSymbolsState& state = Tvx_SymbolsState();
  if (state.purgeCountdown <= 0) return;
  if (--state.purgeCountdown == 0 && state.purgeDoc) {
    acDocManager->sendStringToExecute(state.purgeDoc, L"SDI\n1\n", true, false, true);
    state.purgeDoc = nullptr;
  }
}
