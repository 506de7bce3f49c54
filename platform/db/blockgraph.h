// Blocks that insert blocks: the host refuses a block that inserts itself, directly or through
// other blocks, and the walks through nested blocks stop where a foreign file closes such a loop.
// Platform internals, not in the umbrella header.
#pragma once

#include <string>
#include <vector>

#include "db/dbdatabase.h"

// Whether block `from` is `target` or inserts it, at any depth.
TVX_PLATFORM_API bool tvxBlockReaches(AcDbObjectId from, AcDbObjectId target);
// Whether inserting block `block` into the block `space` would close a loop.
TVX_PLATFORM_API bool tvxInsertMakesLoop(AcDbObjectId block, AcDbObjectId space);
// One line per insert that closes a loop among db's blocks: such an insert is kept but the walks
// through nested blocks (extents, regeneration) do not follow it.
std::vector<std::wstring> tvxBlockLoops(AcDbDatabase* db);

// The walks through nested blocks: a block is entered only when it is not open already further
// up and the nesting is not deeper than the host's drawings ever are.
class TvxNestedBlockWalk {
 public:
  explicit TvxNestedBlockWalk(AcDbObjectId block);
  ~TvxNestedBlockWalk();
  TvxNestedBlockWalk(const TvxNestedBlockWalk&) = delete;
  TvxNestedBlockWalk& operator=(const TvxNestedBlockWalk&) = delete;
  bool entered() const { return m_entered; }

 private:
  bool m_entered = false;
};
