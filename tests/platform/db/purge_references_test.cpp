// What the purge keeps (fixtures/purge_overrides.dxf): blocks, styles and layers that leaders name
// only through their dimension overrides in the "ACAD" extended data, as arrowheads and text
// styles, are in use; records nothing names are offered.
#include <set>

#include "db/dxffile.h"
#include "db_fixture.h"

namespace {
class PurgeReferencesTest : public DbTest {
 protected:
  std::set<std::wstring> purgeable() {
    AcDbObjectIdArray ids;
    for (AcDbObjectId table : {db->blockTableId(), db->layerTableId(), db->textStyleTableId(),
                               db->dimStyleTableId(), db->linetypeTableId()}) {
      AcDbSymbolTable* t = nullptr;
      EXPECT_EQ(acdbOpenObject(t, table, AcDb::kForRead), Acad::eOk);
      AcDbSymbolTableIterator* it = nullptr;
      t->newIterator(it);
      for (; !it->done(); it->step()) {
        AcDbObjectId id;
        it->getRecordId(id);
        ids.append(id);
      }
      delete it;
      t->close();
    }
    EXPECT_EQ(db->purge(ids), Acad::eOk);
    std::set<std::wstring> names;
    for (const AcDbObjectId& id : ids) {
      AcDbSymbolTableRecord* r = nullptr;
      if (acdbOpenObject(r, id, AcDb::kForRead) != Acad::eOk) continue;
      const ACHAR* n = nullptr;
      r->getName(n);
      names.insert(n);
      r->close();
    }
    return names;
  }
};
}  // namespace

TEST_F(PurgeReferencesTest, OverridesInExtendedDataKeepWhatTheyName) {
  std::string text =
      tvxtest::ReadFile(tvxtest::SourceDir() + "/tests/platform/db/fixtures/purge_overrides.dxf");
  std::wstring err;
  ASSERT_EQ(tvxReadDxf(db, text, err), Acad::eOk) << std::string(err.begin(), err.end());
  const std::set<std::wstring> expected{L"UNUSED", L"UNUSEDLAY", L"UNUSEDST"};
  EXPECT_EQ(purgeable(), expected);
  ASSERT_EQ(tvxReadDxf(db, tvxWriteDxf(db), err), Acad::eOk) << std::string(err.begin(), err.end());
  EXPECT_EQ(purgeable(), expected) << "after a save";
}

// A handle in the overrides that names nothing, or names an entity, keeps nothing and breaks nothing.
TEST_F(PurgeReferencesTest, OverridesNamingNothingAreHarmless) {
  std::string text =
      tvxtest::ReadFile(tvxtest::SourceDir() + "/tests/platform/db/fixtures/purge_overrides.dxf");
  for (const char* handle : {"FFFF", "80", "0"}) {
    std::string t = text;
    size_t at = t.find("1005\r\n41\r\n");
    ASSERT_NE(at, std::string::npos);
    t.replace(at, 10, std::string("1005\r\n") + handle + "\r\n");
    std::wstring err;
    ASSERT_EQ(tvxReadDxf(db, t, err), Acad::eOk) << handle << std::string(err.begin(), err.end());
    EXPECT_EQ(purgeable(), (std::set<std::wstring>{L"UNUSED", L"UNUSEDLAY", L"UNUSEDST", L"_DatumFilled"}))
        << handle;
  }
}
