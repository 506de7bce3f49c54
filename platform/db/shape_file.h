// Compiled shape files: the shapes a complex linetype's dashes name through a shape-file text style.
// A file is its signature line (ended by the byte 0x1A), the lowest and highest shape numbers and
// the count of shapes (16-bit little-endian), an index of (number, length of definition) pairs,
// then the definitions in the index's order: each a name ended by a zero byte, then its codes
// ended by a zero code.
#pragma once

#include <map>
#include <string>
#include <vector>

#include "ge/gevec.h"
#include "win/wintypes.h"

// The codes of each shape (its name left out) by number; empty when the bytes are no compiled
// shape file or the index runs past the end.
TVX_PLATFORM_API std::map<int, std::string> tvxParseShapeFile(const std::string& bytes);

// The lines a shape's pen draws, from its start point at the origin in the units its vectors
// count (a vector code's length 1 is one unit), each stroke a run of points drawn without lifting
// the pen. Arcs are cut into short chords; subshapes come from `shapes`. Empty for an unknown
// number.
TVX_PLATFORM_API std::vector<std::vector<AcGePoint2d>> tvxShapeStrokes(const std::map<int, std::string>& shapes,
                                                                        int number);

// The shapes of the file a text style names, found on the support path; read once per file and
// kept. Null when the file cannot be found or read.
TVX_PLATFORM_API const std::map<int, std::string>* tvxShapeFile(const std::wstring& name);

// The number of the shape named `name` (any case) in the compiled file `file`, found as
// tvxShapeFile finds it; 0 when the file cannot be read or has no such shape.
TVX_PLATFORM_API int tvxShapeNumber(const std::wstring& file, const std::wstring& name);
