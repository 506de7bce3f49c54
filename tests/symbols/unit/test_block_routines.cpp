// Block routines: reference counts through nested and dynamic blocks, nested names, blocks defined
// from drawing files, attribute definitions, and the module's symbol scale.
#include <filesystem>

#include "block_routines.h"
#include "symbols_fixture.h"
#include "tvx_settings.h"
#include "tvx_sysvars.h"

namespace {

using namespace symtest;

class BlockRoutines : public SymbolsDrawing {};

// A used twice in model space and three times in X, which model space uses twice.
TEST_F(BlockRoutines, CountsReferencesThroughNestedBlocks) {
  AcDbObjectId a = AddBlock(L"A"), x = AddBlock(L"X"), other = AddBlock(L"OTHER");
  for (int i = 0; i < 3; ++i) Insert(a, x);
  Insert(a);
  Insert(a);
  Insert(x);
  Insert(x);
  Insert(other);
  const struct {
    const wchar_t* name;
    int count;
  } rows[] = {{L"A", 8}, {L"a", 8}, {L"X", 2}, {L"OTHER", 1}, {L"NONE", 0}};
  for (const auto& r : rows) EXPECT_EQ(Tvx_CountBlockReferences(r.name), r.count) << tvx_to_utf8(r.name);
}

// Two anonymous representations of DYN carry the host's link to it; one anonymous block without the
// link counts for its own name.
TEST_F(BlockRoutines, AnonymousReferencesOfADynamicBlockCountForItsName) {
  AcDbObjectId dyn = AddBlock(L"DYN");
  AcDbObjectId u1 = AddBlock(L"*U"), u2 = AddBlock(L"*U"), plain = AddBlock(L"*U");
  for (AcDbObjectId u : {u1, u2})
    SetXData(u, acutBuildList(1001, L"AcDbBlockRepBTag", 1070, 1,
                              1005, HandleOf(dyn).c_str(), RTNONE));
  Insert(dyn);
  Insert(u1);
  Insert(u2);
  Insert(plain);
  CString plainName;
  AcDbBlockTableRecord* record = nullptr;
  ASSERT_EQ(acdbOpenObject(record, plain, AcDb::kForRead), Acad::eOk);
  const ACHAR* name = nullptr;
  record->getName(name);
  plainName = name;
  record->close();
  EXPECT_EQ(Tvx_CountBlockReferences(L"DYN"), 3);
  EXPECT_EQ(Tvx_CountBlockReferences(plainName), 1);
}

TEST_F(BlockRoutines, CollectsNestedNamesDepthFirstEachOnce) {
  AcDbObjectId d = AddBlock(L"D"), b = AddBlock(L"B"), c = AddBlock(L"C"), p = AddBlock(L"P");
  Insert(d, b);
  Insert(b, p);
  Insert(b, p);
  Insert(c, p);
  Insert(d, c);
  CStringArray names;
  Tvx_CollectNestedBlockNames(L"P", names);
  ASSERT_EQ(names.GetSize(), 3);
  EXPECT_EQ(names[0], L"B");
  EXPECT_EQ(names[1], L"D");
  EXPECT_EQ(names[2], L"C");
  // A name already in the array is not walked again.
  CStringArray given;
  given.Add(L"p");
  Tvx_CollectNestedBlockNames(L"P", given);
  EXPECT_EQ(given.GetSize(), 1);
  EXPECT_EQ(Tvx_FindNoCase(L"d", names), 1);
  EXPECT_EQ(Tvx_FindNoCase(L"E", names), -1);
}

TEST_F(BlockRoutines, DefinesABlockFromADxfFileOnceAndReadsNothingForAnExistingBlock) {
  std::string dir = tvxtest::SandboxDir();
  {
    AcDbDatabase source(true, false);
    Append(new AcDbLine(AcGePoint3d(0, 0, 0), AcGePoint3d(5, 5, 0)), AcDbObjectId::kNull, &source);
    ASSERT_EQ(source.saveAs(tvx_from_utf8(dir + "/valve.dxf").c_str()), Acad::eOk);
  }
  tvxtest::WriteFile(dir + "/broken.dxf", "  0\nSECTION\n  2\nNOPE\n");
  std::wstring valve = tvx_to_windows(dir + "/valve.dxf");
  TCHAR name[64] = L"untouched";
  AcDbObjectId id = Tvx_DefineBlockFromFile(valve.c_str(), name, 64);
  ASSERT_FALSE(id.isNull());
  EXPECT_STREQ(name, L"valve");
  bool attdefs = true;
  ASSERT_TRUE(Tvx_BlockHasAttdefs(L"valve", &attdefs));
  EXPECT_FALSE(attdefs);
  // The second call finds the block: the file is gone and the same block comes back.
  std::filesystem::remove(dir + "/valve.dxf");
  EXPECT_EQ(Tvx_DefineBlockFromFile(valve.c_str(), name, 64), id);

  const char* failing[] = {"/broken.dxf", "/missing.dwg", "/"};
  for (const char* f : failing) {
    SCOPED_TRACE(f);
    TCHAR untouched[64] = L"untouched";
    EXPECT_TRUE(Tvx_DefineBlockFromFile(tvx_to_windows(dir + f).c_str(), untouched, 64).isNull());
    EXPECT_STREQ(untouched, L"untouched");
  }
  EXPECT_FALSE(Tvx_BlockHasAttdefs(L"broken", &attdefs));
}

TEST_F(BlockRoutines, TellsWhetherABlockHasAttributeDefinitions) {
  AcDbObjectId with = AddBlock(L"WITH");
  Append(new AcDbAttributeDefinition(AcGePoint3d(0, 5, 0), L"1", L"NO", L"NO"), with);
  AddBlock(L"WITHOUT");
  bool flag = false;
  ASSERT_TRUE(Tvx_BlockHasAttdefs(L"WITH", &flag));
  EXPECT_TRUE(flag);
  ASSERT_TRUE(Tvx_BlockHasAttdefs(L"WITHOUT", &flag));
  EXPECT_FALSE(flag);
  flag = true;
  EXPECT_FALSE(Tvx_BlockHasAttdefs(L"MISSING", &flag));
  EXPECT_TRUE(flag);
}

// A symbol drawing: its model space read for attribute definitions, unless its block exists (the
// name trimmed of blanks, full-width ones too) and is not to be redefined.
TEST_F(BlockRoutines, PreparesASymbolFromItsBlockOrItsDrawing) {
  std::string dir = tvxtest::SandboxDir();
  {
    AcDbDatabase source(true, false);
    Append(new AcDbAttributeDefinition(AcGePoint3d(0, 0, 0), L"1", L"NO", L"NO"), AcDbObjectId::kNull, &source);
    ASSERT_EQ(source.saveAs(tvx_from_utf8(dir + "/\u3000bolt .dwg").c_str()), Acad::eOk);
  }
  std::wstring path = tvx_to_windows(dir + "/\u3000bolt .dwg");
  bool attributes = false;
  ASSERT_TRUE(Tvx_PrepareSymbolBlock(path.c_str(), false, &attributes));
  EXPECT_TRUE(attributes);
  // An existing block "bolt" without definitions answers for the drawing, unless redefined.
  AddBlock(L"bolt");
  ASSERT_TRUE(Tvx_PrepareSymbolBlock(path.c_str(), false, &attributes));
  EXPECT_FALSE(attributes);
  ASSERT_TRUE(Tvx_PrepareSymbolBlock(path.c_str(), true, &attributes));
  EXPECT_TRUE(attributes);
  EXPECT_FALSE(Tvx_PrepareSymbolBlock(tvx_to_windows(dir + "/missing.dwg").c_str(), true, &attributes));
  EXPECT_FALSE(Tvx_PrepareSymbolBlock(tvx_to_windows(dir + "/").c_str(), false, &attributes));
}

// The module's symbol scale, unlike the parts placement's, is 1.0 for "DwgScale".
TEST_F(BlockRoutines, SymbolScaleFollowsDimscaleAndTheCurrentScaleText) {
  ASSERT_EQ(acedArxLoad(L"TvxDll.arx"), RTNORM) << tvx_app_last_error();
  const struct {
    double dimscale;
    const wchar_t* curSc;  // null: not set
    double dim, result;
    const wchar_t* text;
  } rows[] = {{0.0, nullptr, 1.0, 1.0, L"DwgScale"},
              {2.0, L"DwgScale", 2.0, 1.0, L"DwgScale"},
              {2.0, L"1/5", 2.0, 0.4, L"1/5"},
              {4.0, L"2/1", 4.0, 8.0, L"2/1"}};
  for (const auto& r : rows) {
    SCOPED_TRACE(r.dimscale);
    Tvx_SetRealVar(L"DIMSCALE", r.dimscale);
    Tvx_SetCfgCurStr(L"TvxCurSc", r.curSc ? r.curSc : L"");
    TCHAR text[80] = L"";
    double dim = 0;
    EXPECT_DOUBLE_EQ(symbols::GetSymbolScale(text, &dim), r.result);
    EXPECT_DOUBLE_EQ(dim, r.dim);
    EXPECT_STREQ(text, r.text);
  }
}

}  // namespace
