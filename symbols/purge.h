// The drawing purge (TVX_PURGEM and the purge dialog's "現在図面に実行"): the unused named objects of
// the kinds chosen in "PurgeSelect", the invalid entities and the nameless block records.
#pragma once

#include "host.h"

// The kinds in purge order; the bit of kind k in "PurgeSelect" is 1 << k.
enum TvxPurgeKind {
  kPurgeBlocks,
  kPurgeLayers,
  kPurgeTextStyles,
  kPurgeDimStyles,
  kPurgeLinetypes,
  kPurgeShapes,
  kPurgeMlineStyles,
  kPurgeKindCount
};

// The kind's name in the messages ("ﾌﾞﾛｯｸ", "画層", ...).
const TCHAR* Tvx_PurgeKindName(int kind);

// What the invalid-entity step makes of one entity's data: 0 keep, else the counter it falls in
// (1 empty text, 2 polyline, 3 leader, 4 point). A POLYLINE's vertex count comes from its
// following entities, so the caller passes it.
int Tvx_PurgeInvalidKind(const resbuf* data, int polylineVertices);

void Tvx_PurgeDrawing();

// The arrow blocks of dimensions out of the block purge and back; the temporary folder with its
// trailing backslash.
CString Tvx_DetachDimensionArrows();
void Tvx_RestoreDimensionArrows(const CString& tempFolder);
