// Hatch pattern definitions (platform internal): the predefined patterns of the pattern file
// installed with the system ("TVX.PAT" beside the platform library), and the lines a hatch draws.
#pragma once

#include <string>
#include <vector>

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
