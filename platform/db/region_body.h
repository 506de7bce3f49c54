// A region's modeler body (platform internal): the planar loops of lines and arcs as a sheet body of
// one face, in the modeler's text form (files R2000 to R2010: groups 1 and 3 of the entity, each
// character transformed) and in its binary form (files from R2013: a record of the ACDSDATA section
// keyed by the entity's handle). Reading takes either form back to loops; a loop whose coedges all
// run against their edges comes back in the edges' order, so what this writer wrote returns exactly.
#pragma once

#include <cstdint>
#include <string>
#include <utility>
#include <vector>

#include "db/dbents.h"
#include "db/dxfitem.h"

struct TvxRegionShape {
  AcGeVector3d normal = AcGeVector3d::kZAxis;
  std::vector<AcDbRegion::Loop> loops;
};

// The text form, one line per record (not yet transformed for the file); empty for no loops.
TVX_PLATFORM_API std::vector<std::string> tvxRegionSatLines(const TvxRegionShape& shape);
// The binary form; empty for no loops.
TVX_PLATFORM_API std::string tvxRegionSab(const TvxRegionShape& shape);
// Either form back to loops; false when the data is not a body this reader understands.
TVX_PLATFORM_API bool tvxRegionFromSatLines(const std::vector<std::string>& lines, TvxRegionShape& shape);
TVX_PLATFORM_API bool tvxRegionFromSab(const std::string& bytes, TvxRegionShape& shape);

// The character transform of the text form in files (its own inverse).
TVX_PLATFORM_API std::string tvxSatTransform(const std::string& line);

// Writing a file from R2013: the region's body groups become the version's (290, 2) and the binary
// body is kept for the ACDSDATA section, keyed by handle.
struct TvxModelerBodies {
  std::vector<std::pair<std::uint64_t, std::string>> bodies;
};
void tvxMoveBodyToSection(const AcDbObject* o, TvxDxfItems& items, TvxModelerBodies& out);
// The whole ACDSDATA section (SECTION to ENDSEC); nothing when there are no bodies.
TvxDxfItems tvxAcdsDataSection(const TvxModelerBodies& bodies);
// Reading: the binary body of an ACDSDATA record given to the entity of that handle.
void tvxSetModelerBody(AcDbObject* o, const std::string& bytes);
