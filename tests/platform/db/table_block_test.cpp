// What other readers draw of a table: its anonymous "*T" block of grid lines and cell texts,
// referenced as a block reference (2, 10) with the style (342) and the block record (343), kept up
// to date as the table changes; and the table-style dictionary every drawing has.
#include <algorithm>
#include <cstdio>

#include "db/dxffile.h"
#include "db_fixture.h"

namespace {

struct TablePieces {
  std::wstring name;
  int lines = 0;
  std::vector<std::wstring> texts;
  std::vector<AcGePoint3d> textAt;
  std::vector<double> textWidth;
  double minX = 1e300, minY = 1e300, maxX = -1e300, maxY = -1e300;
};

TablePieces PiecesOf(AcDbObjectId block) {
  TablePieces out;
  AcDbBlockTableRecord* rec = nullptr;
  if (acdbOpenObject(rec, block, AcDb::kForRead) != Acad::eOk) return out;
  const ACHAR* name = nullptr;
  rec->getName(name);
  out.name = name;
  for (AcDbObjectId id : rec->tvxEntities()) {
    AcDbEntity* e = nullptr;
    if (acdbOpenObject(e, id, AcDb::kForRead) != Acad::eOk) continue;
    if (auto* l = AcDbLine::cast(e)) {
      ++out.lines;
      for (const AcGePoint3d& p : {l->startPoint(), l->endPoint()}) {
        out.minX = std::min(out.minX, p.x), out.maxX = std::max(out.maxX, p.x);
        out.minY = std::min(out.minY, p.y), out.maxY = std::max(out.maxY, p.y);
      }
    } else if (auto* m = AcDbMText::cast(e)) {
      out.texts.push_back(m->contentsConst());
      out.textAt.push_back(m->location());
      out.textWidth.push_back(m->width());
    }
    e->close();
  }
  rec->close();
  return out;
}

std::string Hex(AcDbObjectId id) {
  char b[24];
  std::snprintf(b, sizeof b, "%llX", static_cast<unsigned long long>(id.handle().value()));
  return b;
}
void ExpectNear(const AcGePoint3d& p, const AcGePoint3d& q) {
  EXPECT_NEAR(p.distanceTo(q), 0, 1e-9) << p.x << "," << p.y << "," << p.z;
}

int AnonymousTableBlocks(AcDbDatabase* db) {
  AcDbBlockTable* bt = nullptr;
  if (db->getBlockTable(bt, AcDb::kForRead) != Acad::eOk) return -1;
  AcDbBlockTableIterator* it = nullptr;
  bt->newIterator(it);
  int n = 0;
  for (; !it->done(); it->step()) {
    AcDbBlockTableRecord* rec = nullptr;
    if (it->getRecord(rec, AcDb::kForRead) != Acad::eOk) continue;
    const ACHAR* name = nullptr;
    rec->getName(name);
    if (std::wstring(name).rfind(L"*T", 0) == 0) ++n;
    rec->close();
  }
  delete it;
  bt->close();
  return n;
}

// Two columns (10, 20) and two rows 5 high at (100, 50), texts in two cells.
AcDbTable* SmallTable() {
  auto* t = new AcDbTable();
  t->setNumColumns(2);
  t->setNumRows(2);
  t->setColumnWidth(0, 10);
  t->setColumnWidth(1, 20);
  t->setRowHeight(5);
  t->setTextString(0, 0, L"No");
  t->setTextString(1, 1, L"部品");
  t->setAlignment(1, 1, AcDb::kMiddleCenter);
  t->setPosition(AcGePoint3d(100, 50, 0));
  return t;
}

}  // namespace

TEST_F(DbTest, TableInASpaceHasABlockThatFollowsItsChanges) {
  AcDbTable* made = SmallTable();
  made->setDatabaseDefaults(db);
  AcDbObjectId id = add(made);
  AcDbTable* t = nullptr;
  ASSERT_EQ(acdbOpenObject(t, id, AcDb::kForRead), Acad::eOk);
  AcDbObjectId block = t->tvxBlockId();
  t->close();
  ASSERT_FALSE(block.isNull());
  TablePieces p = PiecesOf(block);
  EXPECT_EQ(p.name.rfind(L"*T", 0), 0u) << std::string(p.name.begin(), p.name.end());
  EXPECT_EQ(p.lines, 6);
  // Relative to the position, which is the upper left corner.
  EXPECT_DOUBLE_EQ(p.minX, 0);
  EXPECT_DOUBLE_EQ(p.maxX, 30);
  EXPECT_DOUBLE_EQ(p.minY, -10);
  EXPECT_DOUBLE_EQ(p.maxY, 0);
  ASSERT_EQ(p.texts, (std::vector<std::wstring>{L"No", L"部品"}));
  EXPECT_DOUBLE_EQ(p.textAt[1].x, 20);
  EXPECT_DOUBLE_EQ(p.textAt[1].y, -7.5);
  // Texts that fit on one line have no wrap width: a reader's wider font cannot wrap them.
  EXPECT_DOUBLE_EQ(p.textWidth[0], 0);
  EXPECT_DOUBLE_EQ(p.textWidth[1], 0);

  // A change, then a move: the same block laid out again.
  ASSERT_EQ(acdbOpenObject(t, id, AcDb::kForWrite), Acad::eOk);
  t->setNumRows(3);
  t->setTextString(0, 0, L"番号");
  t->close();
  p = PiecesOf(block);
  EXPECT_EQ(p.lines, 7);
  EXPECT_DOUBLE_EQ(p.minY, -15);
  EXPECT_EQ(p.texts.front(), L"番号");
  ASSERT_EQ(acdbOpenObject(t, id, AcDb::kForWrite), Acad::eOk);
  t->transformBy(AcGeMatrix3d::scaling(2, AcGePoint3d(100, 50, 0)));
  EXPECT_EQ(t->tvxBlockId(), block);
  t->close();
  p = PiecesOf(block);
  EXPECT_DOUBLE_EQ(p.maxX, 60);
  EXPECT_DOUBLE_EQ(p.minY, -30);
  EXPECT_EQ(AnonymousTableBlocks(db), 1);
  // Erased, the table takes its block along.
  ASSERT_EQ(acdbOpenObject(t, id, AcDb::kForWrite), Acad::eOk);
  ASSERT_EQ(t->erase(), Acad::eOk);
  t->close();
  EXPECT_EQ(AnonymousTableBlocks(db), 0);
}

// A row is as high as it was set, and grows where a cell's text wraps to more lines than it holds
// (as the host fits its rows); the block's lines follow.
TEST_F(DbTest, ARowGrowsToHoldAWrappedText) {
  AcDbTable* made = SmallTable();
  made->setDatabaseDefaults(db);
  made->setTextHeight(1, 0, 2.5);
  made->setTextString(1, 0, L"a text far too long for its cell");
  const double margin = made->horzCellMargin();
  AcDbObjectId id = add(made);
  AcDbTable* t = nullptr;
  ASSERT_EQ(acdbOpenObject(t, id, AcDb::kForRead), Acad::eOk);
  EXPECT_DOUBLE_EQ(t->rowHeight(0), 5);
  double grown = t->rowHeight(1);
  AcDbObjectId block = t->tvxBlockId();
  t->close();
  EXPECT_GT(grown, 5 + 2.5) << "at least two more lines";
  TablePieces p = PiecesOf(block);
  EXPECT_NEAR(p.minY, -(5 + grown), 1e-9);
  // The wrapped text wraps between the margins, as readers lay out the cell.
  auto wrapped = std::find(p.texts.begin(), p.texts.end(), L"a text far too long for its cell");
  ASSERT_NE(wrapped, p.texts.end());
  EXPECT_DOUBLE_EQ(p.textWidth[wrapped - p.texts.begin()], 10 - 2 * margin);

  // Shorter again, the row keeps what it grew to only while a text needs it: set back, it fits.
  ASSERT_EQ(acdbOpenObject(t, id, AcDb::kForWrite), Acad::eOk);
  t->setTextString(1, 0, L"short");
  t->setRowHeight(1, 5);
  t->close();
  ASSERT_EQ(acdbOpenObject(t, id, AcDb::kForRead), Acad::eOk);
  EXPECT_DOUBLE_EQ(t->rowHeight(1), 5);
  t->close();
  EXPECT_NEAR(PiecesOf(block).minY, -10, 1e-9);
}

// A grown row keeps its own height apart: once its text is shortened it comes back to it. The
// file holds one height a row, as drawn (no group code of the table's is made up for the other).
TEST_F(DbTest, AGrownRowShrinksBackWhenItsTextIsShortened) {
  AcDbTable* made = SmallTable();
  made->setDatabaseDefaults(db);
  made->setTextHeight(1, 0, 2.5);
  made->setTextString(1, 0, L"a text far too long for its cell");
  AcDbObjectId id = add(made);
  std::string text = tvxWriteDxf(db);
  size_t at = text.find("\r\nACAD_TABLE\r\n  5\r\n" + Hex(id) + "\r\n");
  ASSERT_NE(at, std::string::npos);
  std::string groups = text.substr(at, text.find("\r\n  0\r\n", at + 1) - at);
  EXPECT_EQ(groups.find("\r\n143\r\n"), std::string::npos) << groups;

  AcDbTable* t = nullptr;
  ASSERT_EQ(acdbOpenObject(t, id, AcDb::kForWrite), Acad::eOk);
  EXPECT_GT(t->rowHeight(1), 5 + 2.5);
  t->setTextString(1, 0, L"short");
  AcDbObjectId block = t->tvxBlockId();
  t->close();
  ASSERT_EQ(acdbOpenObject(t, id, AcDb::kForRead), Acad::eOk);
  EXPECT_DOUBLE_EQ(t->rowHeight(1), 5);
  t->close();
  EXPECT_NEAR(PiecesOf(block).minY, -10, 1e-9);
}

// The file holds the table as other readers take it; reading it back keeps the file's block.
TEST_F(DbTest, SavedTableIsABlockReferenceOfItsBlock) {
  AcDbTable* made = SmallTable();
  made->setDatabaseDefaults(db);
  AcDbObjectId id = add(made);
  AcDbTable* t = nullptr;
  ASSERT_EQ(acdbOpenObject(t, id, AcDb::kForRead), Acad::eOk);
  std::string blockHandle = Hex(t->tvxBlockId());
  std::string styleHandle = Hex(t->tableStyle());
  t->close();
  ASSERT_FALSE(styleHandle.empty());
  ASSERT_NE(styleHandle, "0");
  std::string text = tvxWriteDxf(db);
  size_t at = text.find("\r\nACAD_TABLE\r\n", text.find("ENTITIES"));
  ASSERT_NE(at, std::string::npos);
  std::string entity = text.substr(at, text.find("\r\n  0\r\n", at + 1) - at);
  size_t ref = entity.find("AcDbBlockReference\r\n  2\r\n*T");
  size_t insert = entity.find(" 10\r\n100.0\r\n 20\r\n50.0\r\n");
  size_t table = entity.find("AcDbTable\r\n342\r\n" + styleHandle + "\r\n343\r\n" + blockHandle + "\r\n");
  EXPECT_NE(ref, std::string::npos) << entity;
  EXPECT_LT(ref, insert) << entity;
  EXPECT_NE(table, std::string::npos) << entity;
  EXPECT_LT(insert, table) << entity;

  AcDbDatabase again(false, true);
  std::wstring err;
  ASSERT_EQ(tvxReadDxf(&again, text, err), Acad::eOk) << std::string(err.begin(), err.end());
  EXPECT_EQ(AnonymousTableBlocks(&again), 1);
  AcDbBlockTableRecord* ms = nullptr;
  ASSERT_EQ(acdbOpenObject(ms, again.modelSpaceId(), AcDb::kForRead), Acad::eOk);
  ASSERT_EQ(ms->tvxEntities().size(), 1u);
  ASSERT_EQ(acdbOpenObject(t, ms->tvxEntities()[0], AcDb::kForRead), Acad::eOk);
  ms->close();
  EXPECT_EQ(Hex(t->tvxBlockId()), blockHandle);
  EXPECT_FALSE(t->tableStyle().isNull());
  ExpectNear(t->position(), AcGePoint3d(100, 50, 0));
  t->close();

  // What a reader draws: the block's pieces at the table's place.
  if (tvxtest::EzdxfPython().empty()) GTEST_SKIP() << "python3 with ezdxf is not installed";
  std::string file = tvxtest::SandboxDir() + "/table_block.dxf";
  ASSERT_EQ(db->saveAs(std::wstring(file.begin(), file.end()).c_str()), Acad::eOk);
  std::string out;
  int rc = tvxtest::RunEzdxf("table_block",
                             "import sys, ezdxf\n"
                             "doc = ezdxf.readfile(sys.argv[1])\n"
                             "a = doc.audit()\n"
                             "for e in a.errors + a.fixes: print('AUDIT', e.message)\n"
                             "for t in doc.modelspace().query('ACAD_TABLE'):\n"
                             "    v = list(t.__virtual_entities__())\n"
                             "    xs = [p.x for e in v if e.dxftype() == 'LINE' for p in (e.dxf.start, e.dxf.end)]\n"
                             "    ys = [p.y for e in v if e.dxftype() == 'LINE' for p in (e.dxf.start, e.dxf.end)]\n"
                             "    print(sum(e.dxftype() == 'LINE' for e in v), sum(e.dxftype() == 'MTEXT' for e in v),\n"
                             "          '%g %g %g %g' % (min(xs), min(ys), max(xs), max(ys)))\n",
                             file, out);
  EXPECT_EQ(rc, 0) << out;
  EXPECT_EQ(out, "6 2 100 40 130 50\n");
}

// A table carried in an ordinary block (the block commands place tables with) gets no block of its
// own; one read without its block (a file of the earlier layout, the position in the table's part)
// gets one.
TEST_F(DbTest, TableBlocksOnlyInSpacesAndMadeForTablesReadWithoutOne) {
  AcDbBlockTable* bt = nullptr;
  ASSERT_EQ(db->getBlockTable(bt, AcDb::kForWrite), Acad::eOk);
  auto* block = new AcDbBlockTableRecord();
  block->setName(L"CARRIER");
  AcDbObjectId blockId;
  ASSERT_EQ(bt->add(blockId, block), Acad::eOk);
  bt->close();
  AcDbTable* t = SmallTable();
  ASSERT_EQ(block->appendAcDbEntity(t), Acad::eOk);
  EXPECT_TRUE(t->tvxBlockId().isNull());
  t->close();
  block->close();
  EXPECT_EQ(AnonymousTableBlocks(db), 0);

  std::string text =
      "  0\r\nSECTION\r\n  2\r\nENTITIES\r\n  0\r\nACAD_TABLE\r\n  8\r\n0\r\n100\r\nAcDbEntity\r\n100\r\nAcDbTable\r\n"
      " 10\r\n5.0\r\n 20\r\n6.0\r\n 30\r\n0.0\r\n 91\r\n1\r\n 92\r\n1\r\n141\r\n4.0\r\n142\r\n10.0\r\n171\r\n1\r\n"
      "302\r\nX\r\n  0\r\nENDSEC\r\n  0\r\nEOF\r\n";
  AcDbDatabase read(false, true);
  std::wstring err;
  ASSERT_EQ(tvxReadDxf(&read, text, err), Acad::eOk) << std::string(err.begin(), err.end());
  AcDbBlockTableRecord* ms = nullptr;
  ASSERT_EQ(acdbOpenObject(ms, read.modelSpaceId(), AcDb::kForRead), Acad::eOk);
  ASSERT_EQ(ms->tvxEntities().size(), 1u);
  ASSERT_EQ(acdbOpenObject(t, ms->tvxEntities()[0], AcDb::kForRead), Acad::eOk);
  ms->close();
  ExpectNear(t->position(), AcGePoint3d(5, 6, 0));
  TablePieces p = PiecesOf(t->tvxBlockId());
  t->close();
  EXPECT_EQ(p.lines, 4);
  EXPECT_EQ(p.texts, (std::vector<std::wstring>{L"X"}));
}

// A drawing of another program has no table-style dictionary: it gets one with the Standard style
// when read, and a drawing that lost it gets it again when it is asked for.
TEST_F(DbTest, EveryDrawingHasTheTableStyleDictionaryWithStandard) {
  auto standardOf = [](AcDbDatabase* d) {
    AcDbDictionary* dict = nullptr;
    if (d->getTableStyleDictionary(dict, AcDb::kForRead) != Acad::eOk) return AcDbObjectId();
    AcDbObjectId id;
    dict->getAt(L"Standard", id);
    dict->close();
    return id;
  };
  std::string r12 =
      "  0\r\nSECTION\r\n  2\r\nENTITIES\r\n  0\r\nLINE\r\n  8\r\n0\r\n 10\r\n0\r\n 20\r\n0\r\n 30\r\n0\r\n"
      " 11\r\n1\r\n 21\r\n0\r\n 31\r\n0\r\n  0\r\nENDSEC\r\n  0\r\nEOF\r\n";
  AcDbDatabase foreign(false, true);
  std::wstring err;
  ASSERT_EQ(tvxReadDxf(&foreign, r12, err), Acad::eOk) << std::string(err.begin(), err.end());
  AcDbObjectId standard = standardOf(&foreign);
  ASSERT_FALSE(standard.isNull());
  EXPECT_EQ(foreign.tablestyle(), standard);
  AcDbTableStyle* style = nullptr;
  ASSERT_EQ(acdbOpenObject(style, standard, AcDb::kForRead), Acad::eOk);
  EXPECT_STREQ(style->name(), L"Standard");
  style->close();

  AcDbDictionary* nod = nullptr;
  ASSERT_EQ(db->getNamedObjectsDictionary(nod, AcDb::kForWrite), Acad::eOk);
  ASSERT_EQ(nod->remove(L"ACAD_TABLESTYLE"), Acad::eOk);
  nod->close();
  EXPECT_FALSE(standardOf(db).isNull());
}

namespace {
// The groups of the file's TABLESTYLE object from its subclass marker on, one "code=value" each.
std::vector<std::string> StyleGroups(const std::string& file) {
  std::vector<std::string> out;
  size_t at = file.find("\r\nAcDbTableStyle\r\n", file.find("\r\n  0\r\nTABLESTYLE\r\n"));
  if (at == std::string::npos) return out;
  size_t end = file.find("\r\n  0\r\n", at);
  std::string body = file.substr(at + 2, end - at - 2);
  std::vector<std::string> lines;
  for (size_t i = 0, j; i <= body.size(); i = j + 2) {
    j = body.find("\r\n", i);
    if (j == std::string::npos) j = body.size();
    lines.push_back(body.substr(i, j - i));
  }
  for (size_t i = 1; i + 1 < lines.size(); i += 2) {
    std::string code = lines[i];
    code.erase(0, code.find_first_not_of(' '));
    out.push_back(code + "=" + lines[i + 1]);
  }
  return out;
}
// One row of the host's form: the four groups of ours, then fill, data type and the three border
// groups (line weight, visibility, colour) of each of the six cell border kinds.
std::string HostRow(const char* height, const char* alignment, const char* dataType) {
  std::string r = "  7\r\nStandard\r\n140\r\n" + std::string(height) + "\r\n170\r\n" + alignment +
                  "\r\n 62\r\n0\r\n 63\r\n257\r\n283\r\n0\r\n 90\r\n" + dataType + "\r\n 91\r\n0\r\n  1\r\n\r\n";
  for (int k = 274; k <= 279; ++k) r += std::to_string(k) + "\r\n-2\r\n";
  for (int k = 284; k <= 289; ++k) r += std::to_string(k) + "\r\n1\r\n";
  for (int k = 64; k <= 69; ++k) r += " " + std::to_string(k) + "\r\n0\r\n";
  return r;
}
}  // namespace

// The style "Standard" as the host writes it keeps every group of its rows on save: the border
// groups of each cell type and the data type (512) come back in their order. A row the file cuts
// short, or one padded with unknown groups, reads and writes without harm.
TEST_F(DbTest, TableStyleRowsKeepTheGroupsTheHostWrote) {
  std::string ours = tvxWriteDxf(db);
  size_t at = ours.find("\r\nAcDbTableStyle\r\n", ours.find("\r\n  0\r\nTABLESTYLE\r\n"));
  ASSERT_NE(at, std::string::npos);
  size_t rows = ours.find("\r\n  7\r\n", at);
  size_t end = ours.find("\r\n  0\r\n", at);
  ASSERT_LT(rows, end);
  const std::string head = ours.substr(0, rows + 2), tail = ours.substr(end + 2);
  const struct {
    const char* name;
    std::string rows;
  } cases[] = {
      {"host", HostRow("0.18", "1", "512") + HostRow("0.25", "2", "512") + HostRow("0.18", "2", "512")},
      {"short", "  7\r\nStandard\r\n140\r\n0.18\r\n 90\r\n512\r\n"},
      {"unknown", HostRow("0.18", "1", "4") + "177\r\n3\r\n 94\r\n1\r\n" + HostRow("0.25", "2", "512")},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    std::string file = head + c.rows + tail;
    AcDbDatabase read(false, true);
    std::wstring err;
    ASSERT_EQ(tvxReadDxf(&read, file, err), Acad::eOk) << std::string(err.begin(), err.end());
    std::vector<std::string> before = StyleGroups(file), after = StyleGroups(tvxWriteDxf(&read));
    if (std::string(c.name) == "short") {
      // The row's missing groups take the defaults; what it had stays.
      EXPECT_NE(std::find(after.begin(), after.end(), "90=512"), after.end());
      EXPECT_EQ(std::count_if(after.begin(), after.end(), [](const std::string& g) { return g.rfind("7=", 0) == 0; }), 3);
    } else {
      EXPECT_EQ(std::vector<std::string>(after.begin(), after.begin() + std::min(after.size(), before.size())), before);
    }
  }
}

// A cell's text has room in its row for a reader's font: a row holds 4/3 of its text's height and
// the two margins, and a text that fits has no wrap width a wider font could break it at.
TEST_F(DbTest, CellTextsKeepToTheirRows) {
  auto* made = new AcDbTable();
  made->setDatabaseDefaults(db);
  made->setNumColumns(1);
  made->setNumRows(3);
  made->setColumnWidth(40);
  made->setRowHeight(4);
  made->setVertCellMargin(1);
  const struct {
    const wchar_t* text;
    double height;
    double row;    // the row's height after the table is laid out
    bool wraps;
  } cases[] = {
      {L"PART", 3, 3 * 4.0 / 3 + 2, false},          // one line grows the row to the host's minimum
      {L"A\\PB", 1.5, 1.5 * (1 + 5.0 / 3 + 1.0 / 3) + 2, false},  // two lines that fit: no wrap width
      {L"a text far too long for its own cell", 3, 0, true},  // wraps, the row grows with it
  };
  for (int r = 0; r < 3; ++r) {
    made->setTextString(r, 0, cases[r].text);
    made->setTextHeight(r, 0, cases[r].height);
  }
  AcDbObjectId id = add(made);
  AcDbTable* t = nullptr;
  ASSERT_EQ(acdbOpenObject(t, id, AcDb::kForRead), Acad::eOk);
  TablePieces p = PiecesOf(t->tvxBlockId());
  ASSERT_EQ(p.texts.size(), 3u);
  for (int r = 0; r < 3; ++r) {
    SCOPED_TRACE(r);
    if (cases[r].row > 0) EXPECT_NEAR(t->rowHeight(r), cases[r].row, 1e-9);
    EXPECT_EQ(p.textWidth[r] > 0, cases[r].wraps);
  }
  // The wrapped row: its lines, a third of the height below the last and the margins.
  const double lines = (t->rowHeight(2) - 2 - 3 - 3.0 / 3) / (5.0 / 3 * 3) + 1;
  EXPECT_NEAR(lines, std::round(lines), 1e-9);
  EXPECT_GE(std::round(lines), 2);
  t->close();
}
