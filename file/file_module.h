// The file module's frame: its command table, the state its commands share and the small services
// they call (captions, message boxes, the module's instance).
#pragma once

#include "host.h"

struct TvxFileCommandRow {
  const TCHAR* name;  // global and local name are "TVX_" + this
  Adesk::Int32 flags;
  void (*function)();
};
constexpr int kTvxFileCommandCount = 5;
constexpr int kTvxFileModuleNumber = 62;
const TvxFileCommandRow* Tvx_FileCommandTable();

// The command handlers, one per row.
void Tvx_CmdOpen();
void Tvx_CmdSdiOpen();
void Tvx_CmdMdiOpen();
void Tvx_CmdSave();
void Tvx_CmdQSave();

// The LISP function of the module: (Tvxads_TvxOpen [folder]).
int Tvxads_TvxOpen(resbuf* args);

// State of the module, used on the host's command thread only.
struct TvxFileState {
  bool commandsRegistered = false;
  bool lispDefined = false;
  bool saveSeen = false;     // set by the save message; the save commands clear and test it
  bool saveSeenSdi = false;  // the same for TVX_SDIOPEN's own save
  bool dialogOpen = false;   // one of the module's file dialogs is being shown
  CString selectedFolder;    // without trailing backslash
  CStringArray selectedFiles;
  CStringArray pendingOpen;  // full paths TVX_OPEN hands to TVX_MDIOPEN
};
TvxFileState& Tvx_FileState();

// The module's own instance, for its dialog templates.
HINSTANCE Tvx_FileInstance();
// Registers one of the module's dialog templates for its instance when it is not yet.
void Tvx_FileEnsureDialog(const TvxDlgTemplate& tpl);
// Registers the pictures of the open and save dialog's tool buttons (icons 113, 117, 119, 121, 123,
// 125 and 128, files of the install folder's Resource/FILE) when they are not yet.
void Tvx_FileEnsurePictures();
// The printed file list's template and logo bitmap.
void Tvx_FileEnsurePrintResources();
// The captions: the product name + " - 標準管理", and the warning caption of the open questions.
CString Tvx_FileCaption();
CString Tvx_FileWarningCaption();
// A message box over the host's frame window with the module's caption.
int Tvx_FileMessage(const TCHAR* text, UINT type = MB_OK);
// The common setting TvxFileMode (0: the host's own open and save).
int Tvx_GetFileMode();

// Opens a drawing through the host's ".OPEN" in single-document mode: "Y" first when the current
// drawing was modified (its changes are discarded), "Y" after the path for a read-only open.
int Tvx_SdiOpenDrawing(const TCHAR* path, int modified, int readOnly);
// 1 when the path is the current drawing's (DWGPREFIX and DWGNAME), without regard to case.
int Tvx_IsCurrentDrawing(const TCHAR* path);
// Copies the drawing's remarks record into the summary stream beside its file (embedding a record
// first when the drawing has none).
int Tvx_UpdateSummaryStream();
