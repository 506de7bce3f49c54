// The texts whose field shows an attribute of the frame: found through the field code's object id.
#include <gtest/gtest.h>

#include "rescale.h"
#include "test_support.h"
#include "tvx_objscale.h"

namespace {

// Builds a drawing in memory with a frame block reference, its attribute and several texts, and
// checks which texts are selected because their field code names that attribute. FrameAttribute
// must run before an entity is appended with a layer, since it fills the layer id that Append
// uses. The cases hold object ids rather than pointers, because Append closes what it adds. A
// second case asks for the object scale text of an entity without one.
class FrameFieldTexts : public ::testing::Test {
 protected:
  void SetUp() override {
    tvx_app_start();
    ASSERT_NE(tvx_doc_new(), nullptr);
    db_ = acDocManager->curDocument()->database();
  }
  void TearDown() override { tvx_app_quit(); }

  AcDbObjectId Append(AcDbEntity* e, const wchar_t* layer = nullptr) {
    e->setDatabaseDefaults(db_);
    // The name passed in only switches this on; the entity goes on layerId_, whatever the name
    // says.
    if (layer) e->setLayer(layerId_);
    AcDbBlockTableRecord* ms = nullptr;
    acdbOpenObject(ms, db_->modelSpaceId(), AcDb::kForWrite);
    AcDbObjectId id;
    ms->appendAcDbEntity(id, e);
    e->close();
    ms->close();
    return id;
  }
  // A frame block reference on TVXPAPERFRAME with one attribute; its id.
  AcDbObjectId FrameAttribute() {
    AcDbLayerTable* layers = nullptr;
    db_->getLayerTable(layers, AcDb::kForWrite);
    auto* layer = new AcDbLayerTableRecord();
    layer->setName(L"TVXPAPERFRAME");
    layers->add(layerId_, layer);
    layer->close();
    layers->close();
    AcDbBlockTable* blocks = nullptr;
    db_->getBlockTable(blocks, AcDb::kForWrite);
    auto* block = new AcDbBlockTableRecord();
    block->setName(L"TITLE");
    AcDbObjectId blockId;
    blocks->add(blockId, block);
    block->close();
    blocks->close();
    auto* ref = new AcDbBlockReference(AcGePoint3d(0, 0, 0), blockId);
    AcDbObjectId refId = Append(ref, L"TVXPAPERFRAME");
    // Append has closed the reference, so it is opened again by id before the attribute can be
    // added to it.
    acdbOpenObject(ref, refId, AcDb::kForWrite);
    auto* attr = new AcDbAttribute(AcGePoint3d(0, 0, 0), L"部品A", L"TITLE");
    AcDbObjectId attrId;
    ref->appendAttribute(attrId, attr);
    attr->close();
    ref->close();
    return attrId;
  }
  static std::wstring Code(AcDbObjectId id) {
    // The field code carries the object id as a decimal number: an id of 12 gives Object(12).
    return L"%<\\AcObjProp Object(" + std::to_wstring(static_cast<unsigned long long>(id.asOldId())) +
           L").TextString>%";
  }

  AcDbDatabase* db_ = nullptr;
  AcDbObjectId layerId_;
};

TEST_F(FrameFieldTexts, OnlyTextsShowingAFrameAttributeAreSelected) {
  AcDbObjectId attr = FrameAttribute();
  AcDbObjectId shows = Append(new AcDbText(AcGePoint3d(0, 0, 0), Code(attr).c_str()));
  auto* mtext = new AcDbMText();
  mtext->setContents((L"図名: " + Code(attr)).c_str());
  AcDbObjectId mshows = Append(mtext);
  Append(new AcDbText(AcGePoint3d(0, 0, 0), Code(shows).c_str()));  // names a text, not an attribute
  // The number here is written by hand and not taken from an object the test created.
  Append(new AcDbText(AcGePoint3d(0, 0, 0), L"%<\\AcObjProp Object(12).TextString>%"));
  Append(new AcDbText(AcGePoint3d(0, 0, 0), L"plain"));
  ads_name ss;
  ASSERT_TRUE(Tvx_SelectFrameFieldTexts(ss, {{L"TVXPAPERFRAME", false}}));
  Adesk::Int32 n = 0;
  acedSSLength(ss, &n);
  // Two of the five texts count: the plain text and the MText, where the code follows other words.
  ASSERT_EQ(n, 2);
  std::vector<AcDbObjectId> found;
  for (Adesk::Int32 i = 0; i < n; ++i) {
    ads_name e;
    acedSSName(ss, i, e);
    AcDbObjectId id;
    acdbGetObjectId(id, e);
    found.push_back(id);
  }
  // The set is released before ss is passed to the next call, which is expected to select nothing
  // and so leaves none to free.
  acedSSFree(ss);
  EXPECT_EQ(found, (std::vector<AcDbObjectId>{shows, mshows}));
  // On a layer that is not a frame layer the attribute does not count.
  EXPECT_FALSE(Tvx_SelectFrameFieldTexts(ss, {{L"OTHER", false}}));
}

TEST_F(FrameFieldTexts, ObjectScaleTextDefaultsToTheDrawingScale) {
  AcDbObjectId plain = Append(new AcDbLine(AcGePoint3d(0, 0, 0), AcGePoint3d(1, 0, 0)));
  TCHAR text[256] = L"";
  EXPECT_EQ(Tvx_GetObjScText(plain, text), 1);
  EXPECT_STREQ(text, L"DwgScale");
  // A null id is reported by 0, where an entity without a scale of its own still gives 1 and a
  // text.
  EXPECT_EQ(Tvx_GetObjScText(AcDbObjectId::kNull, text), 0);
}

}  // namespace
