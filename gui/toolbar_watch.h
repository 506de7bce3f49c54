// The reactor and filter steps for the toolbars (toolbar_watch.cpp); the COMMANDLINE end and the
// filter are the tool-box GUI's.
#pragma once

#include "host.h"

// A system variable changed: bar 1 follows SNAPMODE, GRIDMODE, ORTHOMODE, OSMODE, HIGHLIGHT,
// DRAGMODE and PICKSTYLE.
void Tvx_ToolbarsSysVarChanged(const TCHAR* varName);
// A command named COMMANDLINE... ended: the splash goes, the host's window is minimised for a
// second and put back.
void Tvx_ToolbarsCommandLineEnded();
// The settings commands' end (OSNAP, +DSETTINGS, SNAPLOCKMODE, DYNSELMODE, TVX_HOJOMODE,
// TVX_DWGSCALE, TVX_FRAME; TBCONFIG in the tool-box GUI; CMDNAMES normalised).
void Tvx_ToolbarsSettingsCommandEnded(const CString& normalized);
// The end of TVX_HOJOMODE (bar 2 takes the draft mode) or of TVX_DWGSCALE / TVX_FRAME (bar 5 shows
// the new paper and scale), both GUIs; false for another name (upper case).
bool Tvx_DisplayScaleBarsCommandEnded(const CString& upperName);
// Right clicks on a bar, the status-bar double click, a click on the selection bar; true swallows.
bool Tvx_ToolbarsFilter(MSG* msg);
// A double click on the host's status bar (unless a command holds the snaps) makes the next
// left-button release copy OSMODE into the drawing-aids bar, whose buttons follow when `shown`
// answers true. True for that release.
bool Tvx_AidsStatusBarClick(const MSG* msg, bool (*shown)());
