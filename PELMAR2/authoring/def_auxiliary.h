// Auxiliary construction lines and circles (linetype "DRAFT", colour 134) and their deletion.
#pragma once

#include <string>
#include <vector>

#include "def_model.h"
#include "geo2d.h"

// The auxiliary line mode on its palette page (0 or 1): tools until the palette is cancelled.
// kDefOk, or kDefError when the palette cannot be shown.
int PelmarDef_AuxiliaryLines(int page);
// Deletes the selected auxiliary lines and circles that no construction uses.
int PelmarDef_DeleteAuxiliary();

// A line through the two world points over the limits rectangle; false (after its message) when
// it misses the rectangle or cannot be made.
bool Def_MakeAuxiliaryLine(Geo2d_Point a, Geo2d_Point b);
bool Def_MakeAuxiliaryCircle(Geo2d_Point centre, double r);
// The segment of the line through a and b inside the rectangle: the first two crossings with its
// edges (bottom, top, left, right); false when there are fewer than two.
bool Def_ClipToLimits(Geo2d_Point a, Geo2d_Point b, double x1, double y1, double x2, double y2, Geo2d_Point* from,
                      Geo2d_Point* to);
// A number list: each part between top-level commas through the settings hub's calculator; false
// for unbalanced parentheses, an invalid part or nothing.
bool Def_EvaluateList(const std::wstring& text, std::vector<double>* values);
