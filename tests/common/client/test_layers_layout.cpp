// Locked layers set aside for a change and locked again, and the layout of the current space.
#include "client_fixture.h"
#include "db/dbdict.h"
#include "db/dbmain.h"
#include "db/dbsymtb.h"
#include "tvx_layerlock.h"
#include "tvx_layout.h"

namespace clienttest {
namespace {

class LayersAndLayoutTest : public ClientTest {
 protected:
  AcDbObjectId AddLayer(const wchar_t* name, bool locked) {
    AcDbDatabase* db = doc_->database();
    AcDbLayerTable* table = nullptr;
    EXPECT_EQ(db->getLayerTable(table, AcDb::kForWrite), Acad::eOk);
    auto* layer = new AcDbLayerTableRecord();
    layer->setName(name);
    layer->setIsLocked(locked);
    AcDbObjectId id;
    EXPECT_EQ(table->add(id, layer), Acad::eOk);
    layer->close();
    table->close();
    return id;
  }
  bool Locked(AcDbObjectId id) {
    AcDbLayerTableRecord* layer = nullptr;
    EXPECT_EQ(acdbOpenObject(layer, id, AcDb::kForRead), Acad::eOk);
    if (!layer) return false;
    bool locked = layer->isLocked();
    layer->close();
    return locked;
  }
};

// Only the layers that were locked are handed back, and only they end locked.
TEST_F(LayersAndLayoutTest, UnlockedLayersAreLockedAgainAndTheOthersLeftOpen) {
  AcDbObjectId a = AddLayer(L"A", true), b = AddLayer(L"B", false), c = AddLayer(L"C", true);
  AcDbObjectIdArray unlocked;
  Tvx_UnlockAllLayers(doc_->database(), unlocked);
  ASSERT_EQ(unlocked.length(), 2);
  EXPECT_TRUE(unlocked.contains(a));
  EXPECT_TRUE(unlocked.contains(c));
  EXPECT_FALSE(Locked(a) || Locked(b) || Locked(c));
  Tvx_RelockLayers(unlocked);
  EXPECT_TRUE(Locked(a));
  EXPECT_FALSE(Locked(b));
  EXPECT_TRUE(Locked(c));
  AcDbObjectIdArray none;
  Tvx_UnlockAllLayers(nullptr, none);  // no drawing: nothing to do
  EXPECT_EQ(none.length(), 0);
}

TEST_F(LayersAndLayoutTest, TheCurrentSpacesLayoutOpensInTheModeAsked) {
  AcDbDatabase* db = doc_->database();
  for (bool model : {true, false}) {
    ASSERT_EQ(db->setTilemode(model), Acad::eOk);
    Tvx_ClearLayoutRefresh();
    AcDbLayout* layout = nullptr;
    ASSERT_EQ(Tvx_OpenCurrentLayout(layout, AcDb::kForWrite), 0) << model;
    ASSERT_NE(layout, nullptr);
    EXPECT_EQ(layout->getBlockTableRecordId(), db->currentSpaceId()) << model;
    EXPECT_TRUE(layout->isWriteEnabled());
    layout->close();
    ASSERT_EQ(Tvx_OpenCurrentLayout(layout, AcDb::kForRead), 0);  // the second open of the command
    EXPECT_FALSE(layout->isWriteEnabled());
    layout->close();
  }
  EXPECT_EQ(db->setTilemode(true), Acad::eOk);
}

}  // namespace
}  // namespace clienttest
