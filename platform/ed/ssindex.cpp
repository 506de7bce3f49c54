/*
 * Finds which entities of the given spaces can meet a box, through one index per database that is
 * also installed as its change watch. Changes are only noted when reported; the next query either
 * builds everything again or measures just the entities those changes reach. Entities with a box
 * sit in the R-tree and unbounded ones in a separate set; a query merges both and sorts by key to
 * restore drawing order. Cached block measures must be dropped before the entities showing those
 * blocks are measured again.
 */
#include "ed/ssindex.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <iterator>
#include <memory>
#include <unordered_map>
#include <unordered_set>
#include <utility>

#include <boost/geometry.hpp>
#include <boost/geometry/index/rtree.hpp>

#include "db/change_watch.h"
#include "db/dbsymtb.h"

namespace {

namespace bg = boost::geometry;
namespace bgi = boost::geometry::index;
using Point = bg::model::point<double, 2, bg::cs::cartesian>;
using Box = bg::model::box<Point>;
using Value = std::pair<Box, AcDbStub*>;

class Index final : public TvxChangeWatch {
 public:
  void touched(AcDbStub* s) override {
    if (m_stale) return;
    m_touched.push_back(s);
    // Many changes and no selection between them (a long script): building again at the next
    // selection costs less than keeping every one of them.
    if (m_touched.size() > std::max<size_t>(size_t{1} << 16, 4 * m_entries.size())) {
      // With 100000 entries the limit is 400000 notes; up to 16384 entries it is 65536.
      m_stale = true;
      std::vector<AcDbStub*>().swap(m_touched);
    }
  }

  std::vector<AcDbObjectId> Query(const std::vector<AcDbObjectId>& spaces, const TvxPlanBox& b,
                                  TvxReachFn reach) {
    std::vector<AcDbStub*> stubs;
    for (AcDbObjectId id : spaces) stubs.push_back(id.stub());
    // Order counts too: a key holds its space's place in this list, so the same spaces in another
    // order force a rebuild.
    if (stubs != m_spaces) m_stale = true;
    if (m_stale)
      Rebuild(stubs, reach);
    else
      Refresh(reach);
    std::vector<std::pair<std::uint64_t, AcDbStub*>> hits;
    // The window's corners may come in any order, while the tree needs the lower one first.
    Box q(Point(std::min(b.x0, b.x1), std::min(b.y0, b.y1)), Point(std::max(b.x0, b.x1), std::max(b.y0, b.y1)));
    std::vector<Value> found;
    m_tree.query(bgi::intersects(q), std::back_inserter(found));
    for (const Value& v : found) hits.emplace_back(m_entries[v.second].key, v.second);
    for (AcDbStub* s : m_everywhere) hits.emplace_back(m_entries[s].key, s);
    std::sort(hits.begin(), hits.end());
    std::vector<AcDbObjectId> out;
    out.reserve(hits.size());
    for (const auto& h : hits) out.emplace_back(h.second);
    return out;
  }

 private:
  struct Entry {
    std::uint64_t key = 0;  // the space's place in the list, then the entity's in the space
    Box box;
    TvxReach reach = TvxReach::kNothing;
  };

  // Space 1, position 5 gives 4294967301 (2^32 + 5), after every position of space 0. A position
  // must stay below 2^32 or it spills into the space's half.
  static std::uint64_t Key(size_t space, size_t pos) { return (std::uint64_t{space} << 32) | pos; }

  // Measures the entity (its box and the blocks it shows); false when it is open for write, so
  // that it is measured at the next selection (one open for write is not selected meanwhile).
  bool Measure(AcDbStub* s, Entry& e, TvxReachFn reach) {
    // Set first, so that an early return leaves the entity out of both the tree and the everywhere
    // set. A caller must take the old box out of the tree before this call, since the entry is
    // overwritten.
    e.reach = TvxReach::kNothing;
    AcDbEntity* ent = nullptr;
    Acad::ErrorStatus es = acdbOpenAcDbEntity(ent, AcDbObjectId(s), AcDb::kForRead);
    if (es == Acad::eWasOpenForWrite) return false;
    // An erased entity does not open and counts as measured, reaching nothing. Its entry stays, so
    // a later change to it is still followed.
    if (es != Acad::eOk || !ent) return true;
    size_t space = static_cast<size_t>(e.key >> 32);
    if (space >= m_spaces.size() || ent->ownerId().stub() != m_spaces[space]) {
      ent->close();
      return true;
    }
    TvxPlanBox b{0, 0, 0, 0};
    std::vector<AcDbObjectId> blocks;
    TvxReach r = reach(ent, b, blocks, m_known);
    ent->close();
    for (AcDbObjectId block : blocks) {
      auto& users = m_dependents[block.stub()];
      if (users.empty() || users.back() != s) users.push_back(s);
    }
    // A NaN or infinite corner cannot be ordered in the tree; this way the entity stays among the
    // candidates.
    if (r == TvxReach::kBox && !(std::isfinite(b.x0) && std::isfinite(b.y0) && std::isfinite(b.x1) && std::isfinite(b.y1)))
      r = TvxReach::kEverywhere;
    if (r == TvxReach::kBox) e.box = Box(Point(b.x0, b.y0), Point(b.x1, b.y1));
    e.reach = r;
    return true;
  }

  void Rebuild(const std::vector<AcDbStub*>& spaces, TvxReachFn reach) {
    m_known.clear();
    m_entries.clear();
    m_tree.clear();
    m_everywhere.clear();
    m_dependents.clear();
    m_touched.clear();
    m_retry.clear();
    m_stale = false;
    // Must be set before the loop, because Measure checks each owner against it.
    m_spaces = spaces;
    // A space that fails to open keeps 0 here, so the next Refresh takes in its entities as new.
    m_indexed.assign(spaces.size(), 0);
    std::vector<Value> values;
    for (size_t k = 0; k < spaces.size(); ++k) {
      AcDbBlockTableRecord* space = nullptr;
      if (acdbOpenObject(space, AcDbObjectId(spaces[k]), AcDb::kForRead) != Acad::eOk || !space) continue;
      const std::vector<AcDbObjectId> ids = space->tvxEntities();
      space->close();
      m_entries.reserve(m_entries.size() + ids.size());
      for (size_t pos = 0; pos < ids.size(); ++pos) {
        AcDbStub* s = ids[pos].stub();
        Entry& e = m_entries[s];
        e.key = Key(k, pos);
        if (!Measure(s, e, reach)) m_retry.push_back(s);
        if (e.reach == TvxReach::kBox) values.emplace_back(e.box, s);
        if (e.reach == TvxReach::kEverywhere) m_everywhere.insert(s);
      }
      m_indexed[k] = ids.size();
    }
    m_tree = decltype(m_tree)(values.begin(), values.end());  // packed: the quickest to build and query
  }

  // The entities a change reached: the object itself if it is indexed, and the entities that show
  // a block it lies in (through its owners: a vertex's polyline, an attribute's reference, ...).
  void Reached(AcDbStub* s, std::unordered_set<AcDbStub*>& dirty) {
    AcDbObjectId id(s);
    for (int depth = 0; !id.isNull() && depth < 64; ++depth) {
      AcDbStub* at = id.stub();
      if (m_entries.count(at)) dirty.insert(at);
      m_known.forget(at);
      // One lookup per owner covers nesting: if block A shows block B, a reference to A is
      // recorded under both, so a change in B finds it directly.
      auto users = m_dependents.find(at);
      if (users != m_dependents.end()) {
        auto& v = users->second;
        std::sort(v.begin(), v.end());
        v.erase(std::unique(v.begin(), v.end()), v.end());
        dirty.insert(v.begin(), v.end());
      }
      id = tvxOwnerOf(id);
    }
  }

  void Refresh(TvxReachFn reach) {
    std::vector<AcDbStub*> touched;
    // Taken out first, so that changes reported during this run wait for the next query.
    touched.swap(m_touched);
    touched.insert(touched.end(), m_retry.begin(), m_retry.end());
    m_retry.clear();
    std::unordered_set<AcDbStub*> dirty;
    std::unordered_set<AcDbStub*> seen;
    // Every change is followed before anything is measured; otherwise an entity could be measured
    // from a cached block that a later change drops.
    for (AcDbStub* s : touched)
      if (seen.insert(s).second) Reached(s, dirty);
    // Entities added to a space since the last selection (appended, or copied in by an insert).
    for (size_t k = 0; k < m_spaces.size(); ++k) {
      AcDbBlockTableRecord* space = nullptr;
      if (acdbOpenObject(space, AcDbObjectId(m_spaces[k]), AcDb::kForRead) != Acad::eOk || !space) continue;
      const std::vector<AcDbObjectId>& ids = space->tvxEntities();
      // A shorter list means positions have shifted and stored keys no longer hold. With 10
      // indexed and 12 listed, just positions 10 and 11 are added below.
      if (ids.size() < m_indexed[k]) {
        space->close();
        std::vector<AcDbStub*> spaces = m_spaces;
        Rebuild(spaces, reach);
        return;
      }
      for (size_t pos = m_indexed[k]; pos < ids.size(); ++pos) {
        AcDbStub* s = ids[pos].stub();
        m_entries[s].key = Key(k, pos);
        dirty.insert(s);
      }
      m_indexed[k] = ids.size();
      space->close();
    }
    for (AcDbStub* s : dirty) {
      Entry& e = m_entries[s];
      // The tree finds a value by its exact box, so the old one must go before Measure overwrites
      // it.
      if (e.reach == TvxReach::kBox) m_tree.remove(Value(e.box, s));
      if (e.reach == TvxReach::kEverywhere) m_everywhere.erase(s);
      if (!Measure(s, e, reach)) m_retry.push_back(s);
      if (e.reach == TvxReach::kBox) m_tree.insert(Value(e.box, s));
      if (e.reach == TvxReach::kEverywhere) m_everywhere.insert(s);
    }
  }

  std::vector<AcDbStub*> m_spaces;
  std::vector<size_t> m_indexed;  // how many of each space's entities are indexed
  std::unordered_map<AcDbStub*, Entry> m_entries;
  bgi::rtree<Value, bgi::rstar<16>> m_tree;
  std::unordered_set<AcDbStub*> m_everywhere;
  // The entities that show a block, by block (a superset: an entry stays when it no longer holds).
  std::unordered_map<AcDbStub*, std::vector<AcDbStub*>> m_dependents;
  std::vector<AcDbStub*> m_touched;
  std::vector<AcDbStub*> m_retry;
  TvxBlockReaches m_known;
  bool m_stale = true;
};

}  // namespace

const TvxBlockReach* TvxBlockReaches::find(AcDbObjectId block) const {
  auto found = m_byBlock.find(block.stub());
  return found == m_byBlock.end() ? nullptr : &found->second;
}

// Records the block under each block its walk went through, so that forget finds the measure from
// any of them. The returned reference holds until forget or clear drops the measure.
const TvxBlockReach& TvxBlockReaches::keep(AcDbObjectId block, TvxBlockReach reach) {
  for (AcDbObjectId through : reach.blocks) {
    auto& users = m_users[through.stub()];
    if (users.empty() || users.back() != block.stub()) users.push_back(block.stub());
  }
  return m_byBlock[block.stub()] = std::move(reach);
}

void TvxBlockReaches::forget(AcDbStub* block) {
  auto users = m_users.find(block);
  if (users == m_users.end()) return;
  // Other lists may still name b: erasing a missing measure does nothing, and dropping a newer one
  // just costs another walk.
  for (AcDbStub* b : users->second) m_byBlock.erase(b);
  m_users.erase(users);
}

void TvxBlockReaches::clear() {
  m_byBlock.clear();
  m_users.clear();
}

std::vector<AcDbObjectId> tvx_ss_index_query(AcDbDatabase* db, const std::vector<AcDbObjectId>& spaces,
                                             const TvxPlanBox& box, TvxReachFn reach) {
  if (!db) return {};
  auto* index = dynamic_cast<Index*>(tvxChangeWatch(db));
  if (!index) {
    auto made = std::make_unique<Index>();
    // The pointer is taken before the move empties `made`. A new index starts stale, so the query
    // below builds it.
    index = made.get();
    tvxSetChangeWatch(db, std::move(made));
  }
  return index->Query(spaces, box, reach);
}
