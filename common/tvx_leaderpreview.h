// Previews of leaders drawn as the dimensioning commands draw theirs: the leader exploded into
// lines and its arrow, with the dimension-line colour.
#pragma once

#include "host.h"

// Dimension-line colour of previews: DIMCLRD; by block gives the common TvxLineType/Col004, a
// value above 256 the current colour (CECOLOR).
int Tvx_DimLinePreviewColour();
// A temporary leader through the vertices with the drawing's DIMLDRBLK, DIMCLRD, DIMSCALE, DIMASZ
// and DIMLWD, drawn as its exploded parts; nothing is added to the drawing.
void Tvx_DrawLeaderPreview(AcGiWorldDraw* draw, const AcGePoint3dArray& vertices);
