// Support-path file searches, path ordering, small text helpers and temporary blocks.
#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>

#include "parts_bomlist.h"
#include "parts_files.h"
#include "parts_refblock.h"
#include "records_fixture.h"

namespace {

using partstest::RecordsUnit;
using PartsFiles = RecordsUnit;

TEST(PartsPaths, OrderByNameThenFolderThenDrive) {
  struct Case {
    const wchar_t* a;
    const wchar_t* b;
    int result;
  } const kCases[] = {
      {L"C:\\x\\A.pld", L"C:\\y\\B.pld", -1}, {L"C:\\y\\A.pld", L"C:\\x\\A.pld", 1},
      {L"D:\\x\\A.pld", L"C:\\x\\A.pld", 1},  {L"C:\\x\\A.pld", L"C:\\x\\A.txt", 0},
      {L"C:\\x\\a.pld", L"C:\\x\\B.pld", 1},  // code units: lower case after upper case
  };
  for (const Case& c : kCases) EXPECT_EQ(Tvx_ComparePathsByName(c.a, c.b), c.result) << c.a << " " << c.b;
}

TEST(PartsText, FindNoCaseAndJoin) {
  CStringArray items;
  CString joined;
  EXPECT_EQ(Tvx_JoinComma(joined, items), L"");
  items.Add(L"BOM1");
  items.Add(L"a,b");
  items.Add(L"");
  EXPECT_EQ(Tvx_JoinComma(joined, items), L"BOM1,a,b,");
  EXPECT_EQ(Tvx_FindStringNoCase(L"bom1", items), 0);
  EXPECT_EQ(Tvx_FindStringNoCase(L"BOM2", items), -1);
}

// Two support folders with a file of the same name: both, ordered by folder; longer extensions
// and folders are not taken.
TEST_F(PartsFiles, SupportFilesFromEveryFolderInNameOrder) {
  namespace fs = std::filesystem;
  fs::path root = tvxtest::SandboxDir();
  for (const char* dir : {"s1", "s2", "s2/dir.pld"}) fs::create_directories(root / dir);
  for (const char* file : {"s1/B.pld", "s1/A.pld", "s2/A.pld", "s2/C.pldx", "s2/D.txt"})
    std::ofstream(root / file) << "x";
  CString support;
  support.Format(L"%s ; %s", tvx_from_utf8((root / "s2").string()).c_str(), tvx_from_utf8((root / "s1").string()).c_str());
  acedSetEnv(L"ACAD", support);
  CStringArray found;
  EXPECT_TRUE(Tvx_FindSupportFiles(L".pld", found));
  ASSERT_EQ(found.GetSize(), 3);
  EXPECT_NE(found[0].Find(L"s1"), -1);
  EXPECT_EQ(found[0].Right(5), L"A.pld");
  EXPECT_NE(found[1].Find(L"s2"), -1);
  EXPECT_EQ(found[2].Right(5), L"B.pld");
}

TEST_F(PartsFiles, TemporaryBlockIsErasedOnlyWhenUnused) {
  AcDbObjectId unused, used;
  ASSERT_TRUE(Tvx_AddEmptyBlock(L"TMP1", unused));
  ASSERT_TRUE(Tvx_AddEmptyBlock(L"TMP2", used));
  EXPECT_FALSE(Tvx_AddEmptyBlock(L"TMP1", unused));
  Insert(used);
  Tvx_EraseBlockIfUnreferenced(unused);
  Tvx_EraseBlockIfUnreferencedByName(L"TMP2", Db());
  EXPECT_TRUE(unused.isErased());
  EXPECT_FALSE(used.isErased());

  AcDbObjectId line = Line();
  AcDbObjectId resolved;
  EXPECT_EQ(Tvx_ResolveId(resolved, AcDbObjectId::kNull, H(line).c_str()), line);
  Erase(line);
  EXPECT_TRUE(Tvx_ResolveId(resolved, line, nullptr).isNull());
}

TEST_F(PartsFiles, AppendToBlockMakesTheBlockWhenMissing) {
  AcDbObjectId id;
  auto* line = new AcDbLine(AcGePoint3d(0, 0, 0), AcGePoint3d(1, 0, 0));
  ASSERT_TRUE(Tvx_AppendToBlock(L"TMPBLK", line, id, Db()));
  line->close();
  AcDbObjectId block;
  ASSERT_EQ(Tvx_GetBlockId(block, L"TMPBLK", Db()), Acad::eOk);
  AcDbEntity* appended = nullptr;
  ASSERT_EQ(acdbOpenObject(appended, id, AcDb::kForRead), Acad::eOk);
  EXPECT_EQ(appended->ownerId(), block);
  appended->close();

  tvx_transcript_clear();
  auto* kept = new AcDbLine(AcGePoint3d(0, 0, 0), AcGePoint3d(1, 0, 0));
  EXPECT_FALSE(Tvx_AppendToBlock(L"TMPBLK", kept, id, nullptr));
  delete kept;
  EXPECT_NE(tvx_transcript().find(L"データベースそのものがNULLです。"), std::wstring::npos);
}

}  // namespace

// The parts-list's balloon-number column: numbers by value, empty cells last.
TEST(BomList, BalloonNumbersSortByValueWithEmptyCellsLast) {
  std::vector<CString> cells = {L"2", L"10", L"", L"3"};
  std::stable_sort(cells.begin(), cells.end(),
                   [](const CString& a, const CString& b) { return Tvx_CompareBalloonNumbers(a, b) < 0; });
  EXPECT_EQ(cells, (std::vector<CString>{L"2", L"3", L"10", L""}));
  EXPECT_EQ(Tvx_CompareBalloonNumbers(L"", L""), 0);
  EXPECT_EQ(Tvx_CompareBalloonNumbers(L"5", L"5"), 1);
}
