// Names of external-reference records ("XREF|WALLS") and bound ones ("XREF$0$WALLS") come from files:
// the reader keeps them although setName refuses a "|" typed by a program.
#include "db/dbents.h"
#include "db_fixture.h"

namespace {

// The file less its handle seed (reading allocates handles).
std::string withoutSeed(std::string s) {
  // Removes everything from the variable's name up to the next group code 0. Text without the
  // variable comes back unchanged.
  size_t p = s.find("$HANDSEED\r\n");
  if (p != std::string::npos) s.erase(p, s.find("  0\r\n", p) - p);
  return s;
}

// Replaces matches that start in [begin, end) and works on its own copy of the text.
std::string replaceAll(std::string s, const std::string& from, const std::string& to, size_t begin = 0,
                       size_t end = std::string::npos) {
  // The search goes on after the inserted text, so a replacement that contains the searched string
  // can't loop for ever.
  for (size_t p = s.find(from, begin); p != std::string::npos && p < end; p = s.find(from, p + to.size())) {
    s.replace(p, from.size(), to);
    // Keeps the limit on the same spot as the text changes length: if 10 characters become 12, end
    // moves on by 2. The npos default means no limit and is left alone.
    if (end != std::string::npos) end = end - from.size() + to.size();
  }
  return s;
}

class XrefNamesTest : public DbTest {
 protected:
  // The name is set before add, since the table files the record under it. The record is still
  // open after add and must be closed, as must the table, before others can open them for write.
  AcDbObjectId addRecord(AcDbObjectId tableId, AcDbSymbolTableRecord* rec, const wchar_t* name) {
    AcDbSymbolTable* t = nullptr;
    EXPECT_EQ(acdbOpenObject(t, tableId, AcDb::kForWrite), Acad::eOk);
    EXPECT_EQ(rec->setName(name), Acad::eOk);
    AcDbObjectId id;
    EXPECT_EQ(t->add(id, rec), Acad::eOk);
    rec->close();
    t->close();
    return id;
  }
  std::wstring nameOf(AcDbObjectId id) {
    AcDbSymbolTableRecord* r = nullptr;
    // A record that can't be opened yields a name no test expects, so the comparison fails with a
    // readable value.
    if (acdbOpenObject(r, id, AcDb::kForRead) != Acad::eOk) return L"<none>";
    std::wstring n = r->getName();
    r->close();
    return n;
  }
  bool dependent(AcDbObjectId id) {
    AcDbSymbolTableRecord* r = nullptr;
    // A failed open also reads as not dependent, so check the name with nameOf as well.
    if (acdbOpenObject(r, id, AcDb::kForRead) != Acad::eOk) return false;
    bool d = r->isDependent();
    r->close();
    return d;
  }
};

TEST_F(XrefNamesTest, DependentAndBoundNamesOfEveryTableRoundTrip) {
  // Placeholders with "~" (a valid character) become "|" in the file text.
  AcDbObjectId walls = addLayer(L"XREF~WALLS");
  addLayer(L"XREF~DOORS");
  addLayer(L"XREF$0$WALLS");
  auto* lt = new AcDbLinetypeTableRecord();
  AcDbObjectId ltId = addRecord(db->linetypeTableId(), lt, L"XREF~DASHED");
  AcDbObjectId styleId = addRecord(db->textStyleTableId(), new AcDbTextStyleTableRecord(), L"XREF~NOTE");
  auto* blk = new AcDbBlockTableRecord();
  AcDbObjectId blkId = addRecord(db->blockTableId(), blk, L"XREF~DOOR");

  auto* line = new AcDbLine(AcGePoint3d(0, 0, 0), AcGePoint3d(10, 0, 0));
  line->setLayer(walls);
  line->setLinetype(ltId);
  add(line);
  auto* onDoors = new AcDbLine(AcGePoint3d(0, 5, 0), AcGePoint3d(10, 5, 0));
  onDoors->setLayer(L"XREF~DOORS");
  add(onDoors);
  auto* bound = new AcDbCircle(AcGePoint3d(0, 0, 0), AcGeVector3d::kZAxis, 2);
  bound->setLayer(L"XREF$0$WALLS");
  add(bound);
  auto* text = new AcDbText(AcGePoint3d(1, 1, 0), L"note", styleId, 2.5);
  add(text);
  add(new AcDbBlockReference(AcGePoint3d(3, 3, 0), blkId));

  std::string dxf = tvxWriteDxf(db);
  // "XREF|DOORS" only in the entities: the reader makes a layer the tables do not define.
  size_t ents = dxf.find("ENTITIES\r\n");
  ASSERT_NE(ents, std::string::npos);
  // Up to the ENTITIES section the layer is renamed, so the table defines OTHER while the line
  // still names DOORS. This must run before the next replacement, which removes the "~" it
  // searches for.
  dxf = replaceAll(dxf, "XREF~DOORS", "XREF~OTHER", 0, ents);
  dxf = replaceAll(dxf, "XREF~", "XREF|");
  // The first match in the whole file is also the first one after ENTITIES, so no table mentions
  // the layer.
  ASSERT_EQ(dxf.find("XREF|DOORS"), dxf.find("XREF|DOORS", dxf.find("ENTITIES\r\n")));

  AcDbDatabase other(false, true);
  std::wstring err;
  ASSERT_EQ(tvxReadDxf(&other, dxf, err), Acad::eOk) << std::string(err.begin(), err.end());
  struct Case {
    AcDbObjectId table;
    const wchar_t* name;
  };
  for (const Case& c :
       {Case{other.layerTableId(), L"XREF|WALLS"}, Case{other.layerTableId(), L"XREF|DOORS"},
        Case{other.layerTableId(), L"XREF$0$WALLS"}, Case{other.linetypeTableId(), L"XREF|DASHED"},
        Case{other.textStyleTableId(), L"XREF|NOTE"}, Case{other.blockTableId(), L"XREF|DOOR"}}) {
    AcDbSymbolTable* t = nullptr;
    ASSERT_EQ(acdbOpenObject(t, c.table, AcDb::kForRead), Acad::eOk);
    AcDbObjectId id;
    EXPECT_EQ(t->getAt(c.name, id), Acad::eOk) << c.name;
    t->close();
    EXPECT_EQ(nameOf(id), c.name);
    // A record is dependent when its name holds a "|"; the bound name "XREF$0$WALLS" is an
    // ordinary one.
    EXPECT_EQ(dependent(id), std::wstring(c.name).find(L'|') != std::wstring::npos) << c.name;
  }

  // The entities point at those records.
  AcDbBlockTableRecord* ms = nullptr;
  ASSERT_EQ(acdbOpenObject(ms, other.modelSpaceId(), AcDb::kForRead), Acad::eOk);
  AcDbBlockTableRecordIterator* it = nullptr;
  ms->newIterator(it);
  std::vector<std::wstring> layers, linetypes, styles, blocks;
  for (; !it->done(); it->step()) {
    AcDbEntity* e = nullptr;
    ASSERT_EQ(it->getEntity(e, AcDb::kForRead), Acad::eOk);
    layers.push_back(nameOf(e->layerId()));
    // The second line was given no linetype and may add its default one to the list, which is why
    // the check below searches for a name instead of comparing the whole list.
    if (auto* l = AcDbLine::cast(e); l && !e->linetypeId().isNull())
      linetypes.push_back(nameOf(e->linetypeId()));
    if (auto* t = AcDbText::cast(e)) styles.push_back(nameOf(t->textStyle()));
    if (auto* r = AcDbBlockReference::cast(e)) blocks.push_back(nameOf(r->blockTableRecord()));
    e->close();
  }
  delete it;
  ms->close();
  // Model space keeps the order of creation: three entities with set layers, then the text and the
  // block reference on layer 0.
  EXPECT_EQ(layers, (std::vector<std::wstring>{L"XREF|WALLS", L"XREF|DOORS", L"XREF$0$WALLS", L"0", L"0"}));
  EXPECT_NE(std::find(linetypes.begin(), linetypes.end(), L"XREF|DASHED"), linetypes.end());
  EXPECT_EQ(styles, std::vector<std::wstring>{L"XREF|NOTE"});
  EXPECT_EQ(blocks, std::vector<std::wstring>{L"XREF|DOOR"});

  // Written again, the file says the same (the made layer now in the table).
  std::string again = tvxWriteDxf(&other);
  size_t tables = again.find("TABLES\r\n");
  size_t againEnts = again.find("ENTITIES\r\n");
  EXPECT_NE(again.find("XREF|DOORS"), std::string::npos);
  // The first mention after TABLES comes before ENTITIES, so the layer the reader made was written
  // as a table record.
  EXPECT_LT(again.find("XREF|DOORS", tables), againEnts);
  AcDbDatabase third(false, true);
  ASSERT_EQ(tvxReadDxf(&third, again, err), Acad::eOk) << std::string(err.begin(), err.end());
  // Comparing with == inside EXPECT_TRUE keeps a failure from printing two whole files.
  EXPECT_TRUE(withoutSeed(tvxWriteDxf(&third)) == withoutSeed(again));
}

TEST_F(XrefNamesTest, ProgramsStillCannotTypeAPipe) {
  AcDbObjectId id = addLayer(L"Walls");
  AcDbLayerTableRecord* r = nullptr;
  ASSERT_EQ(acdbOpenObject(r, id, AcDb::kForWrite), Acad::eOk);
  EXPECT_EQ(r->setName(L"A|B"), Acad::eInvalidInput);
  // The reader's way in accepts "|" but still refuses an empty name, and neither refusal changes
  // the name the record has.
  EXPECT_EQ(r->tvxSetNameAsRead(L""), Acad::eInvalidInput);
  EXPECT_STREQ(r->getName(), L"Walls");
  // The file path keeps the name and the table finds it under it.
  EXPECT_EQ(r->tvxSetNameAsRead(L"XREF|WALLS"), Acad::eOk);
  r->close();
  AcDbLayerTable* t = nullptr;
  ASSERT_EQ(db->getLayerTable(t, AcDb::kForRead), Acad::eOk);
  EXPECT_TRUE(t->has(L"xref|walls"));
  // Renaming through the record also updates the table's lookup: the new name is found in any case
  // and the old one is gone.
  EXPECT_FALSE(t->has(L"Walls"));
  t->close();
}

}  // namespace
