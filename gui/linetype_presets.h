// The line-type presets of the line-type toolbar: what one preset holds, its list text, and which
// preset the drawing's current colour, line type, layer and line weight match.
#pragma once

#include <vector>

#include "host.h"

// The text that leaves a line type or line weight unchanged.
constexpr const TCHAR* kTvxUnspecified = L"(無指定)";

struct TvxLinePreset {
  int number = 0;         // the settings number (100, 101 ...)
  CString linetype;       // upper-cased, cut at its first tab
  CString layer;          // may be empty
  CString weight;         // the line-weight text ("DEFAULT" when unset)
  int color = 0;          // colour index; below 0 unspecified
  int layerColor = 0;     // only with a layer
};

// The drawing's current properties as the presets are compared with them.
struct TvxLineState {
  int color = 256;
  CString linetype;
  CString layer;  // "0" counts as empty
  int weight = -1;
};

// The weight label shown before a name: "ByL", "ByB", "Def", "Non" for "(無指定)", otherwise the
// upper-cased text without "M" and ".", trimmed ("0.25mm" gives "025").
CString Tvx_LineWeightLabel(const CString& weight);

// The level (7 exact .. 1, 0 none) at which a preset matches the current properties; the layers
// are not compared here.
int Tvx_LinePresetLevel(const TvxLinePreset& preset, const TvxLineState& current);

// The preset of the current properties: +(i + 1) for an exact match of preset i, -(i + 1) for the
// best partial match (the presets of the current layer first, then those without a layer; on equal
// levels the earlier one), 0 for none.
int Tvx_FindLinePreset(const std::vector<TvxLinePreset>& presets, const TvxLineState& current);
