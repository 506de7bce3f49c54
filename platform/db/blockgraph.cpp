/*
 * Follows inserts from block to block to find loops and to keep nested walks from running in
 * circles. Inserted supplies the direct children of a block, and the reachability search and the
 * loop report are both built on it with work lists of their own instead of recursion.
 * TvxNestedBlockWalk serves callers that do recurse, through a per-thread stack of open blocks.
 */
#include "db/blockgraph.h"

#include <algorithm>
#include <unordered_map>
#include <utility>

#include "db/dbents.h"
#include "db/dbsymtb.h"
#include "db/internal.h"

namespace {

// Nesting deeper than this is not walked (a chain of thousands of blocks in a hostile file would
// otherwise take the stack).
constexpr size_t kMaxNesting = 256;

// The blocks entered by the walks now alive on this thread, outermost first.
thread_local std::vector<AcDbObjectId> t_open;

// The blocks that `block`'s own entities insert, in order, each once.
std::vector<AcDbObjectId> Inserted(AcDbObjectId block) {
  std::vector<AcDbObjectId> out;
  auto* rec = tvxPeekAs<AcDbBlockTableRecord>(block);
  if (!rec) return out;
  for (AcDbObjectId id : rec->tvxEntities()) {
    if (id.isErased()) continue;
    auto* ref = tvxPeekAs<AcDbBlockReference>(id);
    if (!ref) continue;
    AcDbObjectId b = ref->blockTableRecord();
    if (!b.isNull() && std::find(out.begin(), out.end(), b) == out.end()) out.push_back(b);
  }
  return out;
}

std::wstring NameOf(AcDbObjectId block) {
  auto* rec = tvxPeekAs<AcDbBlockTableRecord>(block);
  const ACHAR* name = nullptr;
  if (rec && rec->getName(name) == Acad::eOk && name) return name;
  return L"?";
}

}  // namespace

bool tvxBlockReaches(AcDbObjectId from, AcDbObjectId target) {
  if (from.isNull() || target.isNull()) return false;
  // Blocks are marked as seen when queued, so each is expanded once and a loop cannot keep the
  // search going. The test on popping makes a block reach itself.
  std::vector<AcDbObjectId> todo{from}, seen{from};
  while (!todo.empty()) {
    AcDbObjectId b = todo.back();
    todo.pop_back();
    if (b == target) return true;
    for (AcDbObjectId next : Inserted(b))
      if (std::find(seen.begin(), seen.end(), next) == seen.end()) {
        seen.push_back(next);
        todo.push_back(next);
      }
  }
  return false;
}

bool tvxInsertMakesLoop(AcDbObjectId block, AcDbObjectId space) { return tvxBlockReaches(block, space); }

std::vector<std::wstring> tvxBlockLoops(AcDbDatabase* db) {
  std::vector<std::wstring> notes;
  AcDbBlockTable* table = nullptr;
  if (!db || db->getBlockTable(table, AcDb::kForRead) != Acad::eOk) return notes;
  std::vector<AcDbObjectId> blocks;
  AcDbBlockTableIterator* it = nullptr;
  table->newIterator(it);
  for (; it && !it->done(); it->step()) {
    AcDbObjectId id;
    if (it->getRecordId(id) == Acad::eOk) blocks.push_back(id);
  }
  delete it;
  table->close();
  // Depth-first without recursion: 1 while a block is on the path, 2 once it is done.
  std::unordered_map<AcDbStub*, int> state;
  for (AcDbObjectId root : blocks) {
    if (state[root.stub()]) continue;
    std::vector<std::pair<AcDbObjectId, std::vector<AcDbObjectId>>> path;
    path.emplace_back(root, Inserted(root));
    state[root.stub()] = 1;
    while (!path.empty()) {
      auto& [block, next] = path.back();
      if (next.empty()) {
        state[block.stub()] = 2;
        path.pop_back();
        continue;
      }
      AcDbObjectId child = next.front();
      next.erase(next.begin());
      int& s = state[child.stub()];
      // The child is still on the path, so this insert closes a loop. With A inserting B and B
      // inserting A, the note is written at B about A.
      if (s == 1) {
        notes.push_back(L"block \"" + NameOf(block) + L"\" inserts \"" + NameOf(child) +
                        L"\", which inserts it: that insert is kept and not followed");
      } else if (s == 0) {
        s = 1;
        AcDbObjectId from = child;
        // Adding to path may move its elements, so block and next must not be used after this; the
        // loop fetches them again.
        path.emplace_back(from, Inserted(from));
      }
    }
  }
  return notes;
}

TvxNestedBlockWalk::TvxNestedBlockWalk(AcDbObjectId block) {
  // Returning early leaves m_entered false, and the caller must then not descend into the block.
  if (t_open.size() >= kMaxNesting || std::find(t_open.begin(), t_open.end(), block) != t_open.end()) return;
  t_open.push_back(block);
  m_entered = true;
}

TvxNestedBlockWalk::~TvxNestedBlockWalk() {
  // Only a walk that pushed may pop, and walks must end in the reverse order of their start.
  if (m_entered) t_open.pop_back();
}
