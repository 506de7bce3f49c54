// The extents of a drawing's main entities in the plan, kept in an R-tree so that a pick or a
// window tests only the entities that can reach it: what a selection costs no longer grows with
// the drawing. The index is built at the first selection and kept up to date from the database's
// change watch (appends, changes, erasures, undo and redo): a changed entity's box is made again
// at the next selection, and a change inside a block reaches every entity that shows the block.
#pragma once

#include <unordered_map>
#include <vector>

#include "db/dbmain.h"

// A box of world x and y, ends included.
struct TvxPlanBox {
  double x0, y0, x1, y1;
};

// What an entity can reach in the plan: nothing (no geometry a test can hit), a box, or every
// point (an xline, a ray).
enum class TvxReach { kNothing, kBox, kEverywhere };

// What the entities of a block can reach in the block's own plan, with the blocks the walk went
// through (the block itself among them).
struct TvxBlockReach {
  TvxReach reach = TvxReach::kNothing;
  TvxPlanBox box{0, 0, 0, 0};
  std::vector<AcDbObjectId> blocks;
};

// The blocks measured since the index was built, each kept until a change inside one of the blocks
// its walk went through: the references of one block are measured by walking it once.
class TvxBlockReaches {
 public:
  const TvxBlockReach* find(AcDbObjectId block) const;
  const TvxBlockReach& keep(AcDbObjectId block, TvxBlockReach reach);
  // A change inside `block`: the measures that walked through it go.
  void forget(AcDbStub* block);
  void clear();

 private:
  std::unordered_map<AcDbStub*, TvxBlockReach> m_byBlock;
  std::unordered_map<AcDbStub*, std::vector<AcDbStub*>> m_users;  // by block walked through
};

// How the selection measures an entity: all it can show (the entities of its blocks whatever
// their layers), with the blocks it walked through, so that a change in one of them reaches it.
using TvxReachFn = TvxReach (*)(AcDbEntity* entity, TvxPlanBox& box, std::vector<AcDbObjectId>& blocks,
                                TvxBlockReaches& known);

// The entities of `spaces` (block table records, in their order; each space's entities in its
// order) that are neither erased nor taken back and whose reach meets `box`.
std::vector<AcDbObjectId> tvx_ss_index_query(AcDbDatabase* db, const std::vector<AcDbObjectId>& spaces,
                                             const TvxPlanBox& box, TvxReachFn reach);
