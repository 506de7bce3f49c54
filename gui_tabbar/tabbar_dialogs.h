// The tab-bar GUI's dialogs (513 toolbar choice, its template with the toolbar resources; 514 behaviour
// in tvx_dbdlg.h), its empty template 529 and its context menu 106.
#pragma once

#include "host.h"
#include "toolbar_resources.h"
#include "tvx_dbdlg.h"

// Registers the templates and the menu with the GUI module's resources (once per module name).
void Tvx_RegisterTabBarResources();

