// The drawing-frame module's frame: its command table, the state its commands share and the small
// services they call (variable save lists, the frame type kept in the drawing, words of a line).
#pragma once

#include "host.h"
#include "tvx_sysvars.h"

struct TvxFrameCommandRow {
  const TCHAR* name;   // the global name is "TVX_" + this unless `prefixed` is false
  const TCHAR* local;  // registered as it stands
  Adesk::Int32 flags;
  bool prefixed;
  void (*function)();
};
constexpr int kTvxFrameCommandCount = 4;
inline constexpr TCHAR kTvxFramePrefix[] = L"TVX_";
const TvxFrameCommandRow* Tvx_FrameCommandTable();
// "TVX_DLL_COMMANDS7".
CString Tvx_FrameGroupName();

// The command handlers, one per row.
void Tvx_CmdFrame();
void Tvx_SetTemplate();
// Entities of all that are in neither picked nor paper (either may be null).
int Tvx_CountOthers(const ads_name all, const ads_name picked, const ads_name paper);
void Tvx_CmdUcsys();
void Tvx_CmdDwgScale();

// Set by SETTMPL just before it has the host save the drawing as a template; the save message
// reads it.
extern bool g_bTvxTemplateSaved;
// The module's own instance, for its dialog templates.
HINSTANCE Tvx_FrameInstance();

// Reads each of the blank-separated variable names with Tvx_GetVar into a list of pairs (a string
// item with the name, then the value's item); names that cannot be read are skipped. Null for an
// empty text. The caller releases the list with acutRelRb.
resbuf* Tvx_SaveSysVars(const TCHAR* names);
// Sets the pairs back in order; OSMODE through Tvx_SetOsmode. The list is not released.
void Tvx_RestoreSysVars(const resbuf* list);
// The frame type last placed, kept as the first group-1 item of the xrecord "TVXPAPERFRAME" in the
// named-object dictionary's "TVXSYSVAR"; empty when anything is missing.
CString Tvx_GetPaperFrameName();
// Stores the name, creating the dictionary and the xrecord when missing; 1 when stored.
int Tvx_SetPaperFrameName(const TCHAR* name);
// The text cut after each of the first n single blanks: with rest 0 what follows up to the next
// blank, with rest 1 everything that follows. Empty for an empty text, a negative n or fewer than n
// blanks.
CString Tvx_GetWord(const CString& text, int n, int rest);
// 1 when a file or folder of that name exists (wildcards allowed).
int Tvx_FileExists(const TCHAR* path);
// The folder of the GUI module file found as `fileName` ("TvxGUI.ARX", 10 characters), with its
// trailing backslash; empty when the file is not found.
CString Tvx_GetGuiFolder(const TCHAR* fileName = L"TvxGUI.ARX");
// The product name for captions.
CString Tvx_FrameProductName();
// A message box over the host's frame window with the product name as caption.
int Tvx_FrameMessage(const TCHAR* text, UINT type = MB_OK);
// System variables set from plain values.
// Registers the module's dialog template for its instance when it is not yet (the host links a
// module's dialogs into it).
void Tvx_FrameEnsureDialog(const TvxDlgTemplate& tpl);
// The first group-1 string of a chain; null when none.
resbuf* Tvx_FirstString(resbuf* chain);
