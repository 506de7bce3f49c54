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
