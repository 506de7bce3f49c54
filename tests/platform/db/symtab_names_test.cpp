// Names of symbol-table records: what setName accepts, and copies the caller frees with acutDelString.
#include <functional>
#include <string>

#include "db/dbents.h"
#include "db_fixture.h"
#include "ed/resbuf.h"

// Each row builds a fresh record of its kind and never adds it to a table, so the verdict rests on
// the name and the record's class alone. That is why "*Active" appears twice: refused for a layer,
// accepted for a viewport.
TEST_F(DbTest, SetNameAcceptsOnlyValidSymbolNames) {
  enum Kind { kLayer, kBlock, kViewport };
  struct Case {
    Kind kind;
    std::wstring name;
    bool valid;
  } cases[] = {
      {kLayer, L"Walls", true},
      {kLayer, L"壁-1 $ (A)", true},
      {kLayer, L"", false},
      {kLayer, L" Walls", false},
      {kLayer, L"Walls ", false},
      {kLayer, L"A\tB", false},
      {kLayer, std::wstring(256, L'L'), false},
      {kLayer, L"*Active", false},
      {kLayer, L"*", false},
      {kBlock, L"*U", true},
      {kBlock, L"*D", true},
      {kBlock, L"*", true},
      {kBlock, L"*Model_Space", true},
      {kBlock, L"*Paper_Space0", true},
      {kBlock, L"*U<1", false},
      {kBlock, L"Part*", false},
      {kViewport, L"*Active", true},
  };
  for (const auto& c : cases) {
    // Narrowing drops the high bits of characters such as 壁; the result only labels a failure.
    SCOPED_TRACE(std::string(c.name.begin(), c.name.end()));
    AcDbSymbolTableRecord* r = nullptr;
    // Exactly one of the three tests matches, so r is set before it is used. A new Kind needs its
    // own branch here, or setName is called on null.
    if (c.kind == kLayer) r = new AcDbLayerTableRecord();
    if (c.kind == kBlock) r = new AcDbBlockTableRecord();
    if (c.kind == kViewport) r = new AcDbViewportTableRecord();
    EXPECT_EQ(r->setName(c.name.c_str()), c.valid ? Acad::eOk : Acad::eInvalidInput);
    delete r;
  }
  // Every character the host refuses, anywhere in the name.
  for (wchar_t bad : std::wstring(L"<>/\\\":;?*|,=`")) {
    // For '<' this gives "<A", "A<B" and "A<". A layer is used because a block accepts a leading
    // '*'.
    for (const std::wstring& name :
         {std::wstring(1, bad) + L"A", L"A" + std::wstring(1, bad) + L"B", L"A" + std::wstring(1, bad)}) {
      AcDbLayerTableRecord r;
      EXPECT_EQ(r.setName(name.c_str()), Acad::eInvalidInput) << static_cast<char>(bad);
    }
  }
}

TEST_F(DbTest, RefusedRenameKeepsTheRecord) {
  AcDbObjectId id = addLayer(L"Walls");
  AcDbLayerTableRecord* r = nullptr;
  ASSERT_EQ(acdbOpenObject(r, id, AcDb::kForWrite), Acad::eOk);
  EXPECT_EQ(r->setName(L"Wal|ls"), Acad::eInvalidInput);
  EXPECT_EQ(r->setName(L"Doors "), Acad::eInvalidInput);
  // Null has an error code of its own, unlike the empty name, which gives eInvalidInput.
  EXPECT_EQ(r->setName(nullptr), Acad::eNullObjectPointer);
  EXPECT_STREQ(r->getName(), L"Walls");
  r->close();
  // The table is asked as well as the record, since a refused name must not reach its lookup
  // either.
  AcDbLayerTable* t = nullptr;
  ASSERT_EQ(db->getLayerTable(t), Acad::eOk);
  EXPECT_TRUE(t->has(L"Walls"));
  EXPECT_FALSE(t->has(L"Wal|ls"));
  t->close();

  // A new anonymous block still gets its number from the table.
  AcDbBlockTable* bt = nullptr;
  ASSERT_EQ(db->getBlockTable(bt, AcDb::kForWrite), Acad::eOk);
  auto* b = new AcDbBlockTableRecord();
  ASSERT_EQ(b->setName(L"*U"), Acad::eOk);
  AcDbObjectId bid;
  ASSERT_EQ(bt->add(bid, b), Acad::eOk);
  std::wstring given = b->getName();
  // Starting rfind at 0 makes it a prefix test; the size check below then proves that something
  // was appended to the bare "*U".
  EXPECT_EQ(given.rfind(L"*U", 0), 0u);
  EXPECT_GT(given.size(), 2u);
  EXPECT_TRUE(b->isAnonymous());
  // Once added, the record belongs to the database, so it is closed and not deleted.
  b->close();
  bt->close();
}

// The copies the getters hand out are released with acutDelString (free); an allocator mismatch
// shows under a memory checker.
TEST_F(DbTest, StringCopiesAreFreedWithAcutDelString) {
  AcDbObjectId layerId = addLayer(L"Walls");
  auto* text = new AcDbText(AcGePoint3d(0, 0, 0), L"HELLO", AcDbObjectId::kNull, 2.5);
  text->setLayer(L"Walls");
  AcDbObjectId textId = add(text);
  AcDbLayerTableRecord* layer = nullptr;
  ASSERT_EQ(acdbOpenObject(layer, layerId, AcDb::kForRead), Acad::eOk);
  AcDbText* t = nullptr;
  ASSERT_EQ(acdbOpenObject(t, textId, AcDb::kForRead), Acad::eOk);
  struct Getter {
    const char* name;
    // The lambdas capture layer and t by reference, so both objects must stay open until the loop
    // has run.
    std::function<ACHAR*()> get;
    const wchar_t* expected;
  } getters[] = {
      {"record name",
       [&] {
         ACHAR* n = nullptr;
         EXPECT_EQ(layer->getName(n), Acad::eOk);
         return n;
       },
       L"Walls"},
      {"entity layer", [&] { return t->layer(); }, L"Walls"},
      {"entity linetype", [&] { return t->linetype(); }, L"ByLayer"},
      {"text string", [&] { return t->textString(); }, L"HELLO"},
  };
  for (const auto& g : getters) {
    SCOPED_TRACE(g.name);
    ACHAR* s = g.get();
    ASSERT_NE(s, nullptr);
    EXPECT_STREQ(s, g.expected);
    acutDelString(s);
    // acutDelString takes the pointer by reference and clears it after freeing the string.
    EXPECT_EQ(s, nullptr);
  }
  t->close();
  layer->close();
}
