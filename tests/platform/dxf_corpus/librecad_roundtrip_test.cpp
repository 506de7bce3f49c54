// A fixed sample of 100 drawings of librecad-data, read, saved and read again: every entity of
// every block comes back the same, in order: its kind, every group of its kind within 1e-9
// (references by handle), its extended data, its vertices and attributes, its bounding box.
// Losses the platform accepts are listed in kAccepted (none today).
#include <algorithm>
#include <cmath>
#include <filesystem>

#include "corpus_helpers.h"

namespace {
constexpr size_t kSample = 100;

// Picks index k * size / 100, so 250 files give 0, 2, 5, 7 and so on up to 247. The order from
// librecadFiles() is sorted, which keeps the choice stable while the installed files stay the
// same.
std::vector<std::string> sample() {
  std::vector<std::string> files = corpus::librecadFiles();
  std::vector<std::string> out;
  // Spread over the whole list, the same files every run.
  for (size_t k = 0; k < kSample && !files.empty(); ++k) out.push_back(files[k * files.size() / kSample]);
  // With fewer than 100 files the indices repeat: 40 files give 0, 0, 0, 1 and so on. Repeats are
  // adjacent, so unique() alone leaves each file once.
  out.erase(std::unique(out.begin(), out.end()), out.end());
  return out;
}

// Differences of the platform's own making, accepted: "KIND group" (none today).
const std::set<std::string> kAccepted = {};

// Serves the failure messages only; same() decides equality. Reals print with 17 significant
// digits so that a difference near 1e-9 stays visible. Handles print in decimal, while a DXF file
// writes them in hexadecimal: 2F in the file shows as 47 here.
std::string describe(const TvxDxfItem& it) {
  char buf[128];
  switch (it.kind) {
    case TvxDxfItem::kString:
    case TvxDxfItem::kBinary:
      return corpus::narrow(it.str);
    case TvxDxfItem::kReal:
      std::snprintf(buf, sizeof buf, "%.17g", it.v[0]);
      return buf;
    case TvxDxfItem::kPoint2:
    case TvxDxfItem::kPoint3:
      std::snprintf(buf, sizeof buf, "%.17g,%.17g,%.17g", it.v[0], it.v[1], it.v[2]);
      return buf;
    case TvxDxfItem::kId:
      return it.id.isNull() ? "0" : corpus::narrow(std::to_wstring(it.id.handle().value()));
    default:
      return std::to_string(it.i);
  }
}
// The tolerance is relative to a's value but never below 1e-9: 5000 may differ by 5e-6, 0.001 by
// 1e-9. Strings and whole numbers must match exactly.
bool same(const TvxDxfItem& a, const TvxDxfItem& b) {
  if (a.code != b.code || a.kind != b.kind) return false;
  switch (a.kind) {
    case TvxDxfItem::kReal:
    case TvxDxfItem::kPoint2:
    case TvxDxfItem::kPoint3:
      for (int i = 0; i < 3; ++i)
        if (std::fabs(a.v[i] - b.v[i]) > 1e-9 * std::max(1.0, std::fabs(a.v[i]))) return false;
      return true;
    case TvxDxfItem::kId:
      // The two ids belong to different databases, so their handles are compared rather than the
      // ids. Two null ids count as equal.
      return a.id.isNull() == b.id.isNull() && (a.id.isNull() || a.id.handle() == b.id.handle());
    case TvxDxfItem::kString:
    case TvxDxfItem::kBinary:
      return a.str == b.str;
    default:
      return a.i == b.i;
  }
}

// Collects the losses of one drawing pair: drawing() pairs blocks by name and entities by
// position, entity() compares a pair, and items() compares their group lists.
struct Compare {
  std::vector<std::string> losses;
  size_t compared = 0;  // entities, sub-entities included
  // Runs to the longer list, so a group missing at the end is reported with "-" on its side. It
  // stops at the first loss not accepted, because one missing group shifts all later ones and
  // would report each of them too.
  void items(const std::string& where, const char* what, const TvxDxfItems& a, const TvxDxfItems& b) {
    size_t n = std::max(a.size(), b.size());
    for (size_t k = 0; k < n; ++k) {
      if (k < a.size() && k < b.size() && same(a[k], b[k])) continue;
      std::string key = where.substr(0, where.find(' ')) + " " + std::to_string(k < a.size() ? a[k].code : b[k].code);
      if (kAccepted.count(key)) continue;
      losses.push_back(where + " " + what + " #" + std::to_string(k) + ": " +
                       (k < a.size() ? std::to_string(a[k].code) + " " + describe(a[k]) : "-") + " / " +
                       (k < b.size() ? std::to_string(b[k].code) + " " + describe(b[k]) : "-"));
      return;
    }
  }
  void entity(const std::string& block, const AcDbEntity* a, const AcDbEntity* b) {
    std::string where = corpus::narrow(tvxDxfNameOf(a)) + " " + corpus::narrow(std::to_wstring(a->objectId().handle().value())) +
                        " in " + block;
    // The wstring makes this a comparison of text, not of two pointers.
    if (std::wstring(tvxDxfNameOf(a)) != tvxDxfNameOf(b)) {
      losses.push_back(where + " became " + corpus::narrow(tvxDxfNameOf(b)));
      return;
    }
    ++compared;
    TvxDxfItems ga, gb;
    a->tvxDxfOut(ga);
    b->tvxDxfOut(gb);
    items(where, "groups", ga, gb);
    items(where, "extended data", a->tvxXData(), b->tvxXData());
    AcDbExtents ea, eb;
    bool ha = a->getGeomExtents(ea) == Acad::eOk, hb = b->getGeomExtents(eb) == Acad::eOk;
    // Two entities without extents agree; extents on one side only are a loss. The tolerance grows
    // with the corner's distance from the origin: 2e-6 at 2000 units.
    if (ha != hb || (ha && (ea.minPoint().distanceTo(eb.minPoint()) > 1e-9 * std::max(1.0, ea.minPoint().asVector().length()) ||
                            ea.maxPoint().distanceTo(eb.maxPoint()) > 1e-9 * std::max(1.0, ea.maxPoint().asVector().length()))))
      losses.push_back(where + ": bounding box");
    auto* ca = dynamic_cast<const TvxComplexEntity*>(a);
    auto* cb = dynamic_cast<const TvxComplexEntity*>(b);
    if (!ca || !cb) return;
    const auto &sa = ca->tvxSubEntities(), &sb = cb->tvxSubEntities();
    // Sub-entities are paired by index, which means nothing once the counts differ.
    if (sa.size() != sb.size()) {
      losses.push_back(where + ": " + std::to_string(sa.size()) + " sub-entities became " + std::to_string(sb.size()));
      return;
    }
    for (size_t k = 0; k < sa.size(); ++k) {
      AcDbEntity *x = nullptr, *y = nullptr;
      if (acdbOpenObject(x, sa[k], AcDb::kForRead) != Acad::eOk) continue;
      if (acdbOpenObject(y, sb[k], AcDb::kForRead) == Acad::eOk) {
        // Recursion gives vertices and attributes the same checks, and counts them in compared.
        entity(block, x, y);
        y->close();
      }
      x->close();
    }
  }
  std::vector<AcDbObjectId> entitiesOf(AcDbDatabase* db, const std::wstring& block) {
    std::vector<AcDbObjectId> ids;
    AcDbBlockTable* bt = nullptr;
    if (db->getBlockTable(bt, AcDb::kForRead) != Acad::eOk) return ids;
    AcDbBlockTableRecord* rec = nullptr;
    Acad::ErrorStatus es = bt->getAt(block.c_str(), rec, AcDb::kForRead);
    // Closed before the status is tested, so the early return leaves no table open.
    bt->close();
    if (es != Acad::eOk) return ids;
    AcDbBlockTableRecordIterator* it = nullptr;
    rec->newIterator(it);
    for (; !it->done(); it->step()) {
      AcDbObjectId id;
      it->getEntityId(id);
      ids.push_back(id);
    }
    delete it;
    rec->close();
    return ids;
  }
  void drawing(AcDbDatabase* a, AcDbDatabase* b) {
    std::vector<std::wstring> blocks;
    AcDbBlockTable* bt = nullptr;
    if (a->getBlockTable(bt, AcDb::kForRead) != Acad::eOk) return;
    AcDbBlockTableIterator* it = nullptr;
    bt->newIterator(it);
    for (; !it->done(); it->step()) {
      AcDbBlockTableRecord* rec = nullptr;
      if (it->getRecord(rec, AcDb::kForRead) != Acad::eOk) continue;
      const ACHAR* n = nullptr;
      rec->getName(n);
      blocks.push_back(n);
      rec->close();
    }
    delete it;
    bt->close();
    // Names were gathered first, so the block table is closed again before entitiesOf() opens it
    // for each block.
    for (const auto& block : blocks) {
      auto ia = entitiesOf(a, block), ib = entitiesOf(b, block);
      if (ia.size() != ib.size()) {
        losses.push_back(corpus::narrow(block) + ": " + std::to_string(ia.size()) + " entities became " +
                         std::to_string(ib.size()));
        continue;
      }
      for (size_t k = 0; k < ia.size(); ++k) {
        AcDbEntity *x = nullptr, *y = nullptr;
        if (acdbOpenObject(x, ia[k], AcDb::kForRead) != Acad::eOk) continue;
        if (acdbOpenObject(y, ib[k], AcDb::kForRead) == Acad::eOk) {
          entity(corpus::narrow(block), x, y);
          y->close();
        }
        x->close();
      }
    }
  }
};

TEST(LibrecadRoundTrip, EveryEntityOfTheSampleComesBackTheSame) {
  std::vector<std::string> files = sample();
  if (files.empty()) GTEST_SKIP() << "librecad-data is not installed";
  std::vector<std::string> saved;
  size_t k = 0, compared = 0;
  for (const auto& file : files) {
    SCOPED_TRACE(file);
    AcDbDatabase in(false, true);
    ASSERT_EQ(in.readDwgFile(corpus::widen(file).c_str()), Acad::eOk) << corpus::narrow(in.tvxLastError());
    // The running number gives each drawing its own output file, as all of them must still exist
    // for the audit at the end.
    std::string out = tvxtest::SandboxDir() + "/rt" + std::to_string(k++) + ".dxf";
    ASSERT_EQ(in.saveAs(corpus::widen(out).c_str(), false), Acad::eOk);
    AcDbDatabase again(false, true);
    ASSERT_EQ(again.readDwgFile(corpus::widen(out).c_str()), Acad::eOk) << corpus::narrow(again.tvxLastError());
    Compare c;
    c.drawing(&in, &again);
    // Reports at most five losses per drawing, then goes on to the next one.
    for (size_t i = 0; i < c.losses.size() && i < 5; ++i) ADD_FAILURE() << c.losses[i];
    compared += c.compared;
    saved.push_back(out);
  }
  // Without this check the test could pass with hardly anything compared.
  EXPECT_GT(compared, 1000u) << "the sample holds too few entities to tell";
  EXPECT_EQ(corpus::ezdxfAudit(saved), "");
}
}  // namespace
