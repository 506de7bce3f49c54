// Hatch pattern definitions (platform internal): the predefined patterns of the pattern file
// installed with the system ("TVX.PAT" beside the platform library), and the lines a hatch draws.
#pragma once

#include <cstddef>
#include <string>
#include <utility>
#include <vector>

#include "ge/gevec.h"
#include "win/wintypes.h"

class AcDbHatch;

struct TvxPatternLine {
  double angle = 0;  // degrees
  double baseX = 0, baseY = 0;
  double offsetX = 0, offsetY = 0;  // in the pattern file along and across the line; in a hatch, world
  std::vector<double> dashes;
};

// The definition lines of a predefined pattern by name (no case), as the file states them; null
// when the file has no such pattern.
const std::vector<TvxPatternLine>* tvxPatternDefinition(const std::wstring& name);
// Parses pattern-file text into named definitions (names upper-cased).
TVX_PLATFORM_API std::vector<std::pair<std::wstring, std::vector<TvxPatternLine>>> tvxParsePatternFile(
    const std::string& text);
// The lines of a hatch's pattern as stored with the hatch: turned by the hatch's angle and scaled by
// its scale (user-defined: its spacing, crossed when double); empty for solid fills and unknown names.
std::vector<TvxPatternLine> tvxHatchPatternLines(const AcDbHatch* hatch);
// A hatch's loops as polygons in its plane (arcs sampled), each of at least three corners.
std::vector<std::vector<AcGePoint2d>> tvxHatchLoopPolygons(const AcDbHatch* hatch);
// The pieces of a hatch's pattern lines inside its loops, even-odd (an island's inside is left out),
// cut into their dashes, in world coordinates; a dot is a piece whose ends are equal. At most
// `limit` pieces; none for solid fills.
std::vector<std::pair<AcGePoint3d, AcGePoint3d>> tvxHatchPatternPieces(const AcDbHatch* hatch,
                                                                       std::size_t limit);
