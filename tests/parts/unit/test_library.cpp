// Library drawings: parts information embedded in a drawing file or an open drawing, the folder
// helpers, inserting a library drawing as a block (also redefining it) and purging what an
// insertion added.
#include <filesystem>
#include <fstream>

#include "parts_files.h"
#include "parts_library.h"
#include "parts_refblock.h"
#include "records_fixture.h"

namespace {

namespace fs = std::filesystem;

// Runs the library functions on drawings that each test saves for itself in the sandbox, so no
// outside drawing is needed. A drawing holds one circle whose radius works as its fingerprint:
// SaveDrawing writes it, an insertion turns the file into a block, and RadiusInBlock reads it back
// to tell which version of the file a definition came from. The parts-information tests write and
// read the same path, once with the drawing closed and once with it open.
class PartsLibrary : public partstest::RecordsUnit {
 protected:
  // A library drawing (a circle of the radius in model space) saved under the sandbox.
  std::wstring SaveDrawing(const char* name, double radius = 1.0) {
    fs::create_directories(fs::path(tvxtest::SandboxDir()) / "lib");
    std::string posix = tvxtest::SandboxDir() + "/lib/" + name;
    // The first true builds a default drawing, which supplies the model space opened below. The
    // odd.dwg test passes false instead because it fills the database from a file.
    AcDbDatabase db(true, true);
    AcDbBlockTableRecord* ms = nullptr;
    EXPECT_EQ(acdbOpenObject(ms, db.modelSpaceId(), AcDb::kForWrite), Acad::eOk);
    auto* circle = new AcDbCircle(AcGePoint3d::kOrigin, AcGeVector3d::kZAxis, radius);
    // Once appended, the circle belongs to the database, so it is closed and never deleted here.
    ms->appendAcDbEntity(circle);
    circle->close();
    ms->close();
    std::wstring path = tvx_to_windows(posix);
    EXPECT_EQ(db.saveAs(path.c_str()), Acad::eOk);
    return path;
  }
  // Gives -1, which no circle can have as its radius, when the block cannot be opened or holds no
  // circle. With several circles the last one read would win.
  static double RadiusInBlock(AcDbObjectId block) {
    AcDbBlockTableRecord* rec = nullptr;
    if (acdbOpenObject(rec, block, AcDb::kForRead) != Acad::eOk) return -1;
    double r = -1;
    for (AcDbObjectId id : rec->tvxEntities()) {
      AcDbCircle* c = nullptr;
      // Opening through a circle pointer fails for an entity of another class, and since nothing
      // was opened then, there is nothing to close.
      if (acdbOpenObject(c, id, AcDb::kForRead) != Acad::eOk) continue;
      r = c->radius();
      c->close();
    }
    rec->close();
    return r;
  }
};

// The list points at the two items beside it, so values read through the list show up in bom1 and
// bom2. An Items therefore has to stay in place while its list is in use.
struct Items {
  CPartsInfoItem bom1{L"BOM1", L"", L"品番", L"10", 1}, bom2{L"BOM2", L"", L"品名", L"10", 1};
  CPartsItemList list{&bom1, &bom2};
};

TEST_F(PartsLibrary, ValuesEmbeddedInAClosedDrawingAreSavedWithABackupAndReadBack) {
  std::wstring path = SaveDrawing("M10.dwg");
  Items written;
  written.bom1.Value = L"A-100";
  written.bom2.Value = L"Bolt";
  // Starts at the opposite of the expected result, so the check below proves that the call sets
  // it.
  bool open = true;
  ASSERT_TRUE(Tvx_WritePartsInfoToDwg(path.c_str(), written.list, open));
  EXPECT_FALSE(open);
  // The last four characters are swapped, so M10.dwg has its backup in M10.bak beside it.
  EXPECT_TRUE(fs::exists(tvx_to_posix(path.substr(0, path.size() - 4) + L".bak")));

  // Names match without case; a pair without an item is ignored.
  CPartsInfoItem lower{L"bom2", L"", L"", L"", 1}, other{L"OTHER", L"", L"", L"", 1};
  // Shows that reading empties an item the drawing has no value for, instead of leaving the old
  // text.
  other.Value = L"stale";
  CPartsItemList reading{&lower, &other};
  ASSERT_TRUE(Tvx_ReadPartsInfoFromDwg(path.c_str(), reading));
  EXPECT_EQ(lower.Value, L"Bolt");
  EXPECT_EQ(other.Value, L"");

  // A second write replaces the whole list.
  Items again;
  again.bom1.Value = L"B-200";
  // BOM2 is left out on purpose: if the write merged lists, the Bolt of the first write would
  // still be read back.
  CPartsItemList one{&again.bom1};
  ASSERT_TRUE(Tvx_WritePartsInfoToDwg(path.c_str(), one, open));
  Items back;
  ASSERT_TRUE(Tvx_ReadPartsInfoFromDwg(path.c_str(), back.list));
  EXPECT_EQ(back.bom1.Value, L"B-200");
  EXPECT_EQ(back.bom2.Value, L"");

  EXPECT_FALSE(Tvx_ReadPartsInfoFromDwg(tvx_to_windows(tvxtest::SandboxDir() + "/lib/none.dwg").c_str(), back.list));
}

TEST_F(PartsLibrary, AnOpenDrawingIsChangedInMemoryOnly) {
  std::wstring path = SaveDrawing("open.dwg");
  // Taken before the document opens; an equal time after the write shows that the file on disk was
  // not saved.
  auto stamp = fs::last_write_time(tvx_to_posix(path));
  AcApDocument* doc = tvx_doc_open(path);
  ASSERT_NE(doc, nullptr);
  Items written;
  written.bom1.Value = L"X";
  bool open = false;
  ASSERT_TRUE(Tvx_WritePartsInfoToDwg(path.c_str(), written.list, open));
  EXPECT_TRUE(open);
  EXPECT_EQ(fs::last_write_time(tvx_to_posix(path)), stamp);
  Items back;
  ASSERT_TRUE(Tvx_ReadPartsInfoFromDwg(path.c_str(), back.list));  // from the open document
  EXPECT_EQ(back.bom1.Value, L"X");
}

TEST_F(PartsLibrary, ReadingStopsAtTheFirstElementThatIsNoPairOfTexts) {
  std::wstring path = SaveDrawing("odd.dwg");
  AcDbDatabase db(false, true);
  ASSERT_EQ(db.readDwgFile(path.c_str()), Acad::eOk);
  AcDbDictionary* nod = nullptr;
  ASSERT_EQ(db.getNamedObjectsDictionary(nod, AcDb::kForWrite), Acad::eOk);
  auto* dict = new AcDbDictionary();
  AcDbObjectId id;
  // setAt gives the new dictionary its owner and leaves it open for write, so the parent can be
  // closed while the record is still being added.
  nod->setAt(L"TVXPARTSINFO", dict, id);
  nod->close();
  auto* rec = new AcDbXrecord();
  dict->setAt(L"TVX_PARTSINFXLIST", rec, id);
  dict->close();
  // BOM1 with A is a complete pair and is read. The next BOM2 is followed by an integer (1070), so
  // reading ends there and the later pair of BOM2 and B is never reached.
  resbuf* chain = acutBuildList(1000, L"BOM1", 1000, L"A", 1000, L"BOM2", 1070, 5, 1000, L"BOM2", 1000, L"B", RTNONE);
  // The record takes a copy of the chain, which is why the chain is released right after.
  rec->setFromRbChain(*chain);
  acutRelRb(chain);
  rec->close();
  ASSERT_EQ(db.saveAs(path.c_str()), Acad::eOk);
  Items back;
  ASSERT_TRUE(Tvx_ReadPartsInfoFromDwg(path.c_str(), back.list));
  EXPECT_EQ(back.bom1.Value, L"A");
  EXPECT_EQ(back.bom2.Value, L"");
}

TEST_F(PartsLibrary, FolderNamesAndDrawingPatterns) {
  struct Case {
    const wchar_t* path;
    const wchar_t* folder;
  } const kCases[] = {{L"C:\\Lib\\Bolts\\M10.dwg", L"Bolts"}, {L"C:\\M10.dwg", L""}, {L"D:\\Parts\\", L"Parts"}};
  for (const Case& c : kCases) {
    CString name;
    EXPECT_EQ(Tvx_GetLastFolderName(name, c.path), c.folder) << c.path;
  }

  fs::path root = fs::path(tvxtest::SandboxDir()) / "pat";
  fs::create_directories(root / "dir.dwg");
  // Windows wildcards with a three-letter extension can also match longer ones, so the extension
  // has to be compared again.
  std::ofstream(root / "x.dwgbak") << "x";
  std::wstring pattern = tvx_to_windows(root.string()) + L"\\*.dwg";
  EXPECT_FALSE(Tvx_PatternHasFiles(pattern.c_str()));  // a longer extension and a folder only
  // The temporary stream closes at the end of the statement, so the file exists for the next
  // check. Its upper-case name must match the lower-case pattern.
  std::ofstream(root / "Y.DWG") << "x";
  EXPECT_TRUE(Tvx_PatternHasFiles(pattern.c_str()));

  // The chooser opens at the start folder without its final backslash and gives the choice with one.
  tvx_ui_queue_event(L"folder");
  wchar_t chosen[MAX_PATH] = L"";
  const std::wstring start = tvx_to_windows(root.string()) + L"\\";
  ASSERT_TRUE(Tvx_BrowseFolder(nullptr, start.c_str(), chosen, MAX_PATH));
  EXPECT_EQ(std::wstring(chosen), start);
  tvx_ui_queue_event(L"folder");
  EXPECT_FALSE(Tvx_BrowseFolder(nullptr, start.c_str(), chosen, 4));  // too long for the buffer

  CString folder;
  Tvx_GetPartsFolder(folder);
  EXPECT_EQ(folder.Right(13), L"\\BLOCK\\PARTS\\");
}

TEST_F(PartsLibrary, ADrawingBecomesABlockAndARedefinitionKeepsItsReferences) {
  std::wstring path = SaveDrawing(" M12 .dwg", 2.0);
  AcDbObjectId block;
  ASSERT_TRUE(Tvx_InsertPartsDrawingBlock(path.c_str(), false, AcDbObjectId::kNull, block));
  AcDbObjectId named;
  ASSERT_EQ(Tvx_GetBlockId(named, L"M12", Db()), Acad::eOk);  // blanks trimmed from the name
  EXPECT_EQ(named, block);
  EXPECT_DOUBLE_EQ(RadiusInBlock(block), 2.0);
  AcDbObjectId ref1 = Insert(block), ref2 = Insert(block, 5);

  AcDbObjectId same;
  ASSERT_TRUE(Tvx_InsertPartsDrawingBlock(path.c_str(), false, block, same));
  EXPECT_EQ(same, block);  // used as it is

  SaveDrawing(" M12 .dwg", 3.0);
  AcDbObjectId redefined;
  ASSERT_TRUE(Tvx_InsertPartsDrawingBlock(path.c_str(), true, block, redefined));
  // A redefinition makes a new block record and erases the old one, so ids kept from before are no
  // longer usable and the caller must go on with the returned one.
  EXPECT_NE(redefined, block);
  EXPECT_TRUE(block.isErased());
  EXPECT_DOUBLE_EQ(RadiusInBlock(redefined), 3.0);
  // The references keep their own ids but must point at the new record; otherwise they would refer
  // to an erased block.
  for (AcDbObjectId ref : {ref1, ref2}) {
    AcDbBlockReference* r = nullptr;
    ASSERT_EQ(acdbOpenObject(r, ref, AcDb::kForRead), Acad::eOk);
    EXPECT_EQ(r->blockTableRecord(), redefined);
    r->close();
  }

  // A file that cannot be read leaves the old definition in place.
  std::ofstream(tvx_to_posix(path)) << "not a drawing";
  AcDbObjectId failed;
  EXPECT_FALSE(Tvx_InsertPartsDrawingBlock(path.c_str(), true, redefined, failed));
  // The old block may only go once the new drawing has been read, or a bad file would leave the
  // references without a definition.
  EXPECT_FALSE(redefined.isErased());
  EXPECT_FALSE(Tvx_InsertPartsDrawingBlock(L"C:\\nowhere\\x.dwg", false, AcDbObjectId::kNull, failed));
}

TEST_F(PartsLibrary, PurgeErasesOnlyUnusedAddedObjectsPassAfterPass) {
  AcDbObjectId inner, outer, used, before;
  ASSERT_TRUE(Tvx_AddEmptyBlock(L"BEFORE", before));
  ASSERT_TRUE(Tvx_AddEmptyBlock(L"INNER", inner));
  ASSERT_TRUE(Tvx_AddEmptyBlock(L"OUTER", outer));
  ASSERT_TRUE(Tvx_AddEmptyBlock(L"USED", used));
  AcDbObjectId nested;
  // The only reference to INNER sits inside OUTER, so INNER becomes unused only after OUTER is
  // erased, which takes a second pass.
  auto* ref = new AcDbBlockReference(AcGePoint3d::kOrigin, inner);
  ASSERT_TRUE(Tvx_AppendToBlock(L"OUTER", ref, nested, Db()));
  ref->close();
  Insert(used);
  AcDbObjectIdArray ids;
  for (AcDbObjectId id : {before, inner, outer, used}) ids.append(id);
  // Position 1 leaves out entry 0, so BEFORE stays although nothing refers to it.
  Tvx_PurgeAddedObjects(1, ids);
  EXPECT_FALSE(before.isErased());  // before the given position
  EXPECT_TRUE(outer.isErased());
  EXPECT_TRUE(inner.isErased());    // unreferenced once OUTER went
  EXPECT_FALSE(used.isErased());
}

}  // namespace
