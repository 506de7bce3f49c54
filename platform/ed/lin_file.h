// The definitions of a .LIN line-type file, as -LINETYPE loads them.
#pragma once

#include <string>
#include <vector>

#include "win/wintypes.h"

// "*NAME,description" then "A,dash,dash,...". Text and shape elements in brackets are kept out of
// the dash list (they do not change the pattern's length): each is in `elements` at the index of
// the dash before it, brackets included (empty for a dash without one). `drawable` is false for a
// pattern that cannot be drawn: a dash that is not a finite number, lengths whose sum overflows,
// or an element before any dash.
struct TvxLinDef {
  std::wstring name, description;
  std::vector<double> dashes;
  std::vector<std::wstring> elements;
  bool drawable = true;
};

// The file's bytes (UTF-8 or ASCII, a byte-order mark skipped) read as definitions.
TVX_PLATFORM_API std::vector<TvxLinDef> tvx_read_lin(const std::string& bytes);
