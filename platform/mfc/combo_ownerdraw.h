// Owner-drawn combo boxes (CBS_OWNERDRAWFIXED / CBS_OWNERDRAWVARIABLE): the closed field of a drop
// list is painted by its owner through WM_DRAWITEM, with itemID = the selected item (-1 for none)
// and itemState ODS_COMBOBOXEDIT, plus ODS_DISABLED while the box is disabled and ODS_SELECTED |
// ODS_FOCUS while it has the focus, as the host's control does. Items of the list are drawn with
// ODS_SELECTED for the current one. MFC reflects the message to the control's DrawItem.
#pragma once

#include "mfc/winuser.h"

#ifndef ODS_COMBOBOXEDIT
#define ODS_COMBOBOXEDIT 0x1000
#endif
