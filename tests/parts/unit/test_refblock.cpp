// The parts reference block: used items, the highest balloon number and parts-list rows.
#include <map>

#include "parts_refblock.h"
#include "records_fixture.h"
#include "tvx_settings.h"

namespace {

using partstest::RecordsUnit;

// Follows parts data from the reference block through its references to the rows of a parts list.
// MakePartsBlock defines the block under the name the loader looks for, and Part adds references
// with chosen attribute values. From these, CPartsRefBlock gathers the definition and the
// instances, the item definition is marked with what is in use, and equal instances are grouped
// into rows. The last tests start without the block and check how it is imported.
class PartsRefBlock : public RecordsUnit {
 protected:
  void SetUp() override {
    RecordsUnit::SetUp();
    // Fixed before each test, so the item flags and rows expected below hold for these two values.
    Tvx_SetCfgCmnStr(L"PartsTable/List/Lot", L"0");
    Tvx_SetCfgCmnStr(L"PartsTable/DisplayTypeLot", L"0");
  }
  // The parts block with (tag, prompt) definitions.
  AcDbObjectId MakePartsBlock(std::vector<std::pair<const wchar_t*, const wchar_t*>> defs) {
    AcDbBlockTable* table = nullptr;
    EXPECT_EQ(Db()->getBlockTable(table, AcDb::kForWrite), Acad::eOk);
    auto* block = new AcDbBlockTableRecord();
    block->setName(kTvxPartsRefBlockName);
    AcDbObjectId id;
    table->add(id, block);
    table->close();
    for (auto& [tag, prompt] : defs) {
      auto* def = new AcDbAttributeDefinition(AcGePoint3d(0, 0, 0), L"", tag, prompt);
      def->setInvisible(true);
      block->appendAcDbEntity(def);
      def->close();
    }
    block->close();
    return id;
  }
  // A reference with one attribute per given tag and value.
  AcDbObjectId Part(AcDbObjectId block, std::map<std::wstring, std::wstring> values) {
    auto* ref = new AcDbBlockReference(AcGePoint3d(0, 0, 0), block);
    AcDbObjectId id = Add(ref);
    AcDbBlockReference* opened = nullptr;
    // Add gives back only the id, so the reference is opened again to receive its attributes.
    EXPECT_EQ(acdbOpenObject(opened, id, AcDb::kForWrite), Acad::eOk);
    // A map runs in tag order, so the attributes are appended in that order and not as the caller
    // wrote them.
    for (auto& [tag, value] : values) {
      auto* attr = new AcDbAttribute();
      attr->setTag(tag.c_str());
      attr->setTextString(value.c_str());
      // From here the attribute belongs to the reference and is closed, not deleted.
      opened->appendAttribute(attr);
      attr->close();
    }
    opened->close();
    return id;
  }
};

TEST_F(PartsRefBlock, WithoutTheBlockEveryNamedItemIsUsed) {
  CPartsRefBlock record;
  Tvx_LoadPartsRefBlock(record);
  EXPECT_FALSE(record.HasBlock());
  EXPECT_FALSE(record.HasReferences());
  CPartsInfoDef def;
  Tvx_LoadPartsDefMarkUsed(def, &record);
  std::vector<bool> used;
  for (auto& item : def.m_items) used.push_back(item->Used);
  // The one false belongs to the item without a name: it has no tag a definition could carry, so
  // it does not count as used.
  EXPECT_EQ(used, (std::vector<bool>{true, true, true, true, false, true}));
  EXPECT_EQ(record.GetMaxBalloonNo(def), 0);
}

// Only definitions whose tag and prompt match an item mark it; the highest balloon number skips
// texts that are no numbers.
TEST_F(PartsRefBlock, UsedItemsAndHighestBalloonNumber) {
  // The first two definitions match an item in both tag and prompt. BOM2 has the right tag but
  // another prompt, so its item stays unused.
  AcDbObjectId block = MakePartsBlock({{L"BALLOONNO", L"品番"}, {L"BOM1", L"図番"}, {L"BOM2", L"別の名"}});
  // 12 must win over 3, which a comparison as text would get wrong, and A is left out.
  for (const wchar_t* no : {L"3", L"12", L"A"}) Part(block, {{L"BALLOONNO", no}});
  CPartsRefBlock record;
  Tvx_LoadPartsRefBlock(record);
  ASSERT_TRUE(record.HasBlock());
  EXPECT_EQ(record.m_modelRefs, 3);
  CPartsInfoDef def;
  Tvx_LoadPartsDefMarkUsed(def, &record);
  std::vector<bool> used;
  for (auto& item : def.m_items) used.push_back(item->Used);
  EXPECT_EQ(used, (std::vector<bool>{true, true, false, false, false, false}));
  EXPECT_EQ(record.GetMaxBalloonNo(def), 12);
  // The number is looked up through the item definition, so with the balloon-number item unused
  // the three references count for nothing and the result is 0.
  def.m_items[0]->Used = false;
  EXPECT_EQ(record.GetMaxBalloonNo(def), 0);

  CString value;
  AcDbObjectId last = Part(block, {{L"BOM1", L"D-1"}});
  // The tag matches in any case. An attribute stores no prompt, so the prompt has to come from the
  // block's definition.
  EXPECT_TRUE(Tvx_GetPartsRefAttrValue(last, L"bom1", L"図番", value));
  EXPECT_EQ(value, L"D-1");
  EXPECT_FALSE(Tvx_GetPartsRefAttrValue(last, L"BOM1", L"名称", value));
}

TEST_F(PartsRefBlock, RowsGroupEqualValuesAndCountThem) {
  AcDbObjectId block =
      MakePartsBlock({{L"BALLOONNO", L"品番"}, {L"BOM1", L"図番"}, {L"BOM2", L"名称"}, {L"BOM3", L"材質"}});
  AcDbObjectIdArray ids;
  ids.append(Part(block, {{L"BOM1", L"D-1"}, {L"BOM2", L"Shaft"}, {L"BOM3", L"S45C"}}));
  ids.append(Part(block, {{L"BOM1", L"D-1"}, {L"BOM2", L"Shaft"}, {L"BOM3", L"SUS"}}));  // differs unseen
  ids.append(Part(block, {{L"BOM1", L"D-1"}, {L"BOM2", L"Shaft"}}));
  ids.append(Part(block, {{L"BOM1", L"D-2"}, {L"BOM2", L"Shaft"}}));
  ids.append(Line());  // not a reference: skipped
  CPartsRefBlock record;
  record.LoadInstances(block, ids);
  // Five ids went in; the line is skipped and takes no place among the instances.
  ASSERT_EQ(record.m_instances.size(), 4u);

  CPartsInfoDef def;
  def.LoadDefaults(0);
  // The columns are BOM1, BOM2 and the count. BOM3 is not shown, so S45C, SUS and a missing
  // material do not split the row, and the three D-1 shafts give a count of 3.
  CPartsItemList shown = {def.m_items[1].get(), def.m_items[2].get(), def.m_items[4].get()};
  CPartsDisplayType type;
  type.Set(L"T", &shown);
  std::vector<CPartsListRow> rows = Tvx_GroupPartsRows(record, type);
  ASSERT_EQ(rows.size(), 2u);
  EXPECT_EQ(rows[0].cells, (std::vector<CString>{L"D-1", L"Shaft", L"3"}));
  EXPECT_EQ(rows[1].cells, (std::vector<CString>{L"D-2", L"Shaft", L"1"}));

  // Edited values go back to the attributes.
  record.m_instances[3]->Find(L"BOM2", L"名称")->SetValue(L"Pin");
  // SetValue changes only the instance in memory; the attribute in the drawing follows with this
  // call.
  record.WriteModifiedValues();
  CString value;
  // Instances keep the order of the ids, and the skipped line came last, so index 3 means the same
  // reference in both.
  EXPECT_TRUE(Tvx_GetPartsRefAttrValue(ids[3], L"BOM2", L"名称", value));
  EXPECT_EQ(value, L"Pin");
}

// The block comes from the install folder's drawing, with one invisible, locked, non-constant
// definition of height 3.1 per named item.
TEST_F(PartsRefBlock, ImportAddsOneDefinitionPerNamedItem) {
  CPartsInfoDef def;
  def.LoadDefaults(0);
  CPartsRefBlock record;
  AcDbObjectId block = record.GetOrImportBlock(&def);
  ASSERT_FALSE(block.isNull()) << tvx_transcript();
  // The second call must find the block made by the first one and not import it again.
  EXPECT_EQ(record.GetOrImportBlock(&def), block);
  AcDbBlockTableRecord* rec = nullptr;
  ASSERT_EQ(acdbOpenObject(rec, block, AcDb::kForRead), Acad::eOk);
  AcDbBlockTableRecordIterator* it = nullptr;
  rec->newIterator(it);
  std::vector<std::wstring> tags;
  int others = 0;
  for (; !it->done(); it->step()) {
    AcDbEntity* e = nullptr;
    ASSERT_EQ(it->getEntity(e, AcDb::kForRead), Acad::eOk);
    // The cast gives null for an entity that is no attribute definition, which is then counted as
    // drawn content from the imported file.
    if (auto* attdef = AcDbAttributeDefinition::cast(e)) {
      tags.push_back(attdef->tagConst());
      EXPECT_TRUE(attdef->isInvisible());
      EXPECT_FALSE(attdef->isConstant());
      EXPECT_TRUE(attdef->lockPositionInBlock());
      EXPECT_DOUBLE_EQ(attdef->height(), 3.1);
    } else {
      ++others;
    }
    e->close();
  }
  // The caller owns the iterator made by newIterator.
  delete it;
  rec->close();
  // Five tags, in item order; the item without a name gets no definition.
  EXPECT_EQ(tags, (std::vector<std::wstring>{L"BALLOONNO", L"BOM1", L"BOM2", L"BOM3", L"BOM4"}));
  EXPECT_GE(others, 1);
  ASSERT_TRUE(record.m_definition);
  EXPECT_EQ(record.m_definition->m_attrs->size(), 5u);
}

// Without a definition nothing is imported: the alert, and no block.
TEST_F(PartsRefBlock, ImportWithoutADefinitionAlerts) {
  CPartsRefBlock record;
  tvx_msgbox_clear_log();
  EXPECT_TRUE(record.GetOrImportBlock(nullptr).isNull());
  ASSERT_EQ(tvx_msgbox_log().size(), 1u);
  EXPECT_EQ(tvx_msgbox_log()[0].text, L"BricsCADが不安定になっています。");
  AcDbObjectId block;
  // A null id alone could hide a half-made block, so the name is looked up as well.
  EXPECT_NE(Tvx_GetBlockId(block, kTvxPartsRefBlockName, Db()), Acad::eOk);
  // A missing database has its own error code and is not reported as a block that was not found.
  EXPECT_EQ(Tvx_GetBlockId(block, kTvxPartsRefBlockName, nullptr), Acad::eNullObjectPointer);
}

}  // namespace
