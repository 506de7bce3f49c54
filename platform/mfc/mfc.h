// UI framework stand-in: CString, collections, windows, messages, dialogs, controls, menus, GDI,
// resources, the host's windows and the UI events of the event stream.
#pragma once
#include "mfc/afxwin.h"
#include "mfc/choosers.h"
#include "mfc/collections.h"
#include "mfc/commctrl.h"
#include "mfc/controls.h"
#include "mfc/cstring.h"
#include "mfc/gdi.h"
#include "mfc/host_toolbars.h"
#include "mfc/host_windows.h"
#include "mfc/image.h"
#include "mfc/controls_extra.h"
#include "mfc/menu.h"
#include "mfc/resources.h"
#include "mfc/ui_events.h"
#include "mfc/winuser.h"
#include "win/win.h"
