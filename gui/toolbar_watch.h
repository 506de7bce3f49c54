// The tool-box GUI's reactor and filter steps for its toolbars (toolbar_watch.cpp).
#pragma once

#include "host.h"

// A system variable changed: bar 1 follows SNAPMODE, GRIDMODE, ORTHOMODE, OSMODE, HIGHLIGHT,
// DRAGMODE and PICKSTYLE.
void Tvx_ToolbarsSysVarChanged(const TCHAR* varName);
// A command named COMMANDLINE... ended: the splash goes, the host's window is minimised for a
// second and put back.
void Tvx_ToolbarsCommandLineEnded();
// The settings commands' end (OSNAP, +DSETTINGS, SNAPLOCKMODE, DYNSELMODE, TBCONFIG; CMDNAMES
// normalised).
void Tvx_ToolbarsSettingsCommandEnded(const CString& normalized);
// Right clicks on a bar, the status-bar double click, a click on the selection bar; true swallows.
bool Tvx_ToolbarsFilter(MSG* msg);
