// The extents of a drawing's main entities in the plan, kept in an R-tree so that a pick or a
// window tests only the entities that can reach it: what a selection costs no longer grows with
// the drawing. The index is built at the first selection and kept up to date from the database's
// change watch (appends, changes, erasures, undo and redo): a changed entity's box is made again
// at the next selection, and a change inside a block reaches every entity that shows the block.
#pragma once

#include <vector>

#include "db/dbmain.h"

// A box of world x and y, ends included.
struct TvxPlanBox {
  double x0, y0, x1, y1;
};

// What an entity can reach in the plan: nothing (no geometry a test can hit), a box, or every
// point (an xline, a ray).
enum class TvxReach { kNothing, kBox, kEverywhere };

// How the selection measures an entity: all it can show (the entities of its blocks whatever
// their layers), with the blocks it walked through, so that a change in one of them reaches it.
using TvxReachFn = TvxReach (*)(AcDbEntity* entity, TvxPlanBox& box, std::vector<AcDbObjectId>& blocks);

// The entities of `spaces` (block table records, in their order; each space's entities in its
// order) that are neither erased nor taken back and whose reach meets `box`.
std::vector<AcDbObjectId> tvx_ss_index_query(AcDbDatabase* db, const std::vector<AcDbObjectId>& spaces,
                                             const TvxPlanBox& box, TvxReachFn reach);
