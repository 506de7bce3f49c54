// The shell's window settings, its view, layer and visibility commands and its small commands.
#pragma once

#include "host.h"

// ---- window settings ----
// The seven GUI options from "\TvxGUI" below the profile key; reloading gives a missing
// CmdTabFixed 0 instead of 1.
void Tvx_ReadGuiOptions(int reload = 0);
// Writes the GUI values and the command line's settings (one save is skipped while the
// drawing-management product's RegMask is not 0).
void Tvx_SaveGuiSettings();
// The tool box's hidden mark: set while no drawing is open; the settings are saved only while clear.
int Tvx_ToolBoxHiddenMark();
void Tvx_SetToolBoxHiddenMark(int mark);
// Tool box visibility and dock side from the stored settings (when the tool box exists).
void Tvx_PlaceToolBox();
// "1", "5" and "5" for empty TvxKbZoomPan, TvxKbZoomSpeed and TvxKbPanSpeed.
void Tvx_EnsureKeyboardZoomDefaults();
// Body of InitTvx: the options and the command line's settings read again, the frame relaid.
void Tvx_ReloadGuiSettings();

// ---- view ----
void Tvx_StoreScreenProportions();
// With the flag, the general settings dialog of the configuration module opens afterwards.
void Tvx_AdjustView(int openSettings);

// ---- layers ----
// Mode 0 and 3: only the listed layers on (the last becomes current); 1: the listed layers off;
// 2: every layer on. False when the layer table cannot be opened.
bool Tvx_SetLayerVisibility(int mode, const CStringArray* names);
// The quoted, comma-joined, upper-cased names of the layers that are on.
CString Tvx_ListOnLayers();
// A layer state split at commas outside double quotes, quotes removed.
void Tvx_SplitLayerState(const CString& state, CStringArray& names);
// The module-wide history of layer states (oldest first) and the last layer command.
int Tvx_LayerHistoryCount();
CString Tvx_LayerHistoryAt(int index);
void Tvx_ClearLayerHistory();

// ---- object visibility ----
// The drawing's visible kinds (text 1, dimension 2, hatching 4, draft line 8), 255 when unrecorded.
int Tvx_GetObjVisFlags();
int Tvx_SetObjVisFlags(int kinds);
void Tvx_SetObjectVisibility(int kinds, bool visible);

// ---- command bodies ----
void Tvx_ObjOffCmd();
void Tvx_ObjOnCmd();
void Tvx_FitViewCmd();
void Tvx_RdLyrCmd();
void Tvx_OffLyrCmd();
void Tvx_RdAllCmd();
void Tvx_PrLyrCmd();
void Tvx_ScSymCmd();
void Tvx_HelpCmd();
void Tvx_StartCmd();
void Tvx_TCmd();
void Tvx_InitTvxCmd();
// The toolbar and behaviour commands; the tool-box GUI has no windows for them yet and does nothing.
void Tvx_TbCmd();
void Tvx_DbSetCmd();
void Tvx_ResetCmd();
void Tvx_StartTbCmd();
// The zoom to the limits of the view toolbar.
void Tvx_TB3JobCmd();

// Calling stub of the configuration module's general settings sheet (0 when it is missing).
int thunk_tvx_config();
