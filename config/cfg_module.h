// The configuration module's frame: its two command groups, the module state the sheet commands
// share and the one-time line-type update.
#pragma once

#include "host.h"

// The module's own instance, for its dialog templates (null when its objects are linked into a
// program).
HINSTANCE Tvx_CfgInstance();
// The module's icons and bitmaps: the sheet's tab icons, the dimension page's height marks and the
// welding settings' picture.
void Tvx_CfgRegisterPictures();

// Registers the 20 commands in table order, then runs the line-type update when "TvxLineVer" is
// below 4. Tvx_CfgRemoveCommands removes both groups.
void Tvx_CfgRegisterCommands();
void Tvx_CfgRemoveCommands();

// Sheet modes of the six sheet commands: all pages, line types, draft line, drawing lines, text,
// dimension.
enum TvxCfgSheetMode { kSheetAll = 0, kSheetLines, kSheetDraft, kSheetDraw, kSheetText, kSheetDim };
extern int g_nCfgSheetMode;
// The sheet commands and the export dll_tvx_config: set the mode, reload the settings model, run
// the sheet. 1 when the sheet closed with OK.
int Tvx_OpenCfgSheet(int mode);
// The sheet on the current mode and model (TVX_RETRYCFG). 1 on OK.
int Tvx_RunCfgSheet();

// The line-type settings brought from the stored layout version (below 4) to the current one.
int Tvx_UpdateLineTypeSettings(int oldVersion);
// "TvxTextHeight/DEFAULT" set to the stored height nearest to it; 1 when one was found.
int Tvx_SnapTextHeightDefault();
// The text-entry, prefix and suffix candidate lists back to their defaults, TvxTextNum 99.
void Tvx_ResetTextCandidateLists();
