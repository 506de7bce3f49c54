// The plot module's commands and shared state.
#pragma once

#include "host.h"

void Tvx_CmdPlot();
void Tvx_CmdPlotLt();
void Tvx_CmdLayerOn();
void Tvx_CmdLayerOff();
void Tvx_CmdLayerBack();
void Tvx_CmdPartsInfoOn();
void Tvx_CmdPartsInfoOff();

HINSTANCE Tvx_PlotInstance();
// Registers the module's dialog templates for its instance (once).
void Tvx_EnsurePlotTemplates();

// The items of the host's plot command for a single plot: for a file device with its output file.
std::vector<CString> Tvx_PlotCommandTokens(bool fileDevice, const CString& outFile);
