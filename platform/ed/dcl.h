// Dialog description files (".dcl"): the reader of the subset the product's files use, and the
// loading calls. A file holds dialogs, each "name : dialog { ... }"; a tile is ": type { ... }" or
// "type;" (ok_cancel), its attributes "name = value;" with a quoted text, a number or a word as the
// value. Tiles: dialog, row, column, boxed_column, button, image_button, edit_box, text, ok_cancel.
// Attributes: key, label, width, height, action, is_default, is_cancel. Comments run from "//" to
// the end of the line or from "/*" to "*/". Anything else is refused with a message naming the
// file's line.
#pragma once

#include <string>
#include <utility>
#include <vector>

#include "ed/resbuf.h"
#include "win/wintypes.h"

struct TvxDclTile {
  std::wstring type;
  std::vector<std::pair<std::wstring, std::wstring>> attributes;  // in the file's order
  std::vector<TvxDclTile> children;
  int line = 0;
  // The attribute's value, or "" when the tile has none.
  std::wstring Attribute(const std::wstring& name) const;
};

struct TvxDclDialog {
  std::wstring name;
  TvxDclTile tile;  // type "dialog"
};

// Reads a file's text: false with the 1-based line and what is wrong.
TVX_PLATFORM_API bool tvx_dcl_read(const std::wstring& text, std::vector<TvxDclDialog>* dialogs, int* line,
                                   std::wstring* error);

// load_dialog: the file found as given or on the support path, read and kept under a new id
// (RTNORM), or RTERROR with "\n<file>(<line>): <what>" printed; nothing is shown either way.
TVX_PLATFORM_API int load_dialog(const ACHAR* file, int* id);
// Forgets a loaded file (RTERROR for an id not loaded).
TVX_PLATFORM_API int unload_dialog(int id);
// A dialog of a loaded file, or null.
TVX_PLATFORM_API const TvxDclDialog* tvx_dcl_dialog(int id, const std::wstring& name);

// ---- Showing a dialog (platform/mfc/dcl_dialogs.cpp) ----
// Each dialog is a platform dialog whose controls carry their tile's key as their name, so the
// event stream's press and set verbs address tiles by key ("accept" and "cancel" also as OK and
// Cancel); `>> move dialog X,Y` moves the dialog that is open. A dialog left open when the events
// end closes as cancelled (status 0).
struct TvxDclHandle;
using ads_hdlg = TvxDclHandle*;
struct ads_callback_packet {
  ads_hdlg dialog;
  const ACHAR* tile;
  const ACHAR* value;
  void* client_data;
  int reason;  // 1: the tile was chosen
  long x, y;
};
using CLIENTFUNC = void (*)(ads_callback_packet*);

// Opens a dialog of a loaded file (not shown until start_dialog); x, y -1 for the default place.
// The default action serves tiles without an action of their own.
TVX_PLATFORM_API int new_positioned_dialog(const ACHAR* name, int dclId, CLIENTFUNC defaultAction, int x, int y,
                                           ads_hdlg* dialog);
// The dialog's own key sets its title; an edit box its text, a text or a button its label.
TVX_PLATFORM_API int set_tile(ads_hdlg dialog, const ACHAR* key, const ACHAR* value);
// The tile's value, cut to maxLength - 1 characters.
TVX_PLATFORM_API int get_tile(ads_hdlg dialog, const ACHAR* key, ACHAR* value, int maxLength);
// Mode 2 gives the tile the focus; 0 and 1 enable and disable it.
TVX_PLATFORM_API int mode_tile(ads_hdlg dialog, const ACHAR* key, int mode);
TVX_PLATFORM_API int action_tile(ads_hdlg dialog, const ACHAR* key, CLIENTFUNC action);
// Pictures: an image tile records the slides drawn into it (tvx_dcl_images).
TVX_PLATFORM_API int start_image(ads_hdlg dialog, const ACHAR* key);
TVX_PLATFORM_API int slide_image(int x, int y, int width, int height, const ACHAR* slide);
TVX_PLATFORM_API int end_image();
TVX_PLATFORM_API int dimx_tile(ads_hdlg dialog, const ACHAR* key, short* width);
TVX_PLATFORM_API int dimy_tile(ads_hdlg dialog, const ACHAR* key, short* height);
// Runs the dialog until an action ends it; the status it ended with (0 when cancelled).
TVX_PLATFORM_API int start_dialog(ads_hdlg dialog, int* status);
// Ends the dialog from an action with the status, giving the dialog's place on the screen.
TVX_PLATFORM_API int done_positioned_dialog(ads_hdlg dialog, int status, int* x, int* y);
TVX_PLATFORM_API int done_dialog(ads_hdlg dialog, int status);
// "key=slide" for every slide drawn into an image tile, in order, and its reset.
TVX_PLATFORM_API const std::vector<std::wstring>& tvx_dcl_images();
TVX_PLATFORM_API void tvx_dcl_images_clear();
