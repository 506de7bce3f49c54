// Line-type files are found as the host finds them: a bare file name on the support path ("ACAD"),
// a Windows-form path through the path layer (drive letter, "\" separators, any case).
#include "db_fixture.h"
#include "ed/ed.h"
#include "win/paths.h"

// Looks for one file in two ways, by bare name through the support path and by full path. The file
// is written as "ACME.LIN" and asked for in other spellings, so both ways must ignore case.
TEST_F(DbTest, LineTypeFileIsSearchedOnTheSupportPath) {
  std::string support = tvxtest::SandboxDir() + "/support";
  tvxtest::WriteFile(support + "/ACME.LIN", "*DASHX,Dashed\r\nA,5,-2\r\n*DOTX,Dotted\r\nA,0,-1\r\n");
  // The variable takes a Windows-form path, hence the conversion of the sandbox folder.
  ASSERT_EQ(acedSetEnv(L"ACAD", tvx_to_windows(support).c_str()), RTNORM);
  // The last row asks for a line type that the first row has already loaded; a missing file must
  // still be reported, whatever the drawing holds.
  struct Row {
    const wchar_t* name;
    std::wstring file;
    Acad::ErrorStatus expected;
  } rows[] = {
      {L"DASHX", L"acme.lin", Acad::eOk},
      {L"DOTX", tvx_to_windows(support) + L"\\Acme.LIN", Acad::eOk},
      {L"DASHX", L"NOSUCH.LIN", Acad::eFileNotFound},
  };
  for (const Row& r : rows) {
    SCOPED_TRACE(tvx_to_utf8(r.file));
    EXPECT_EQ(acdbLoadLineTypeFile(r.name, r.file.c_str(), db), r.expected);
  }
  AcDbLinetypeTable* t = nullptr;
  ASSERT_EQ(db->getLinetypeTable(t, AcDb::kForRead), Acad::eOk);
  EXPECT_TRUE(t->has(L"DASHX"));
  EXPECT_TRUE(t->has(L"DOTX"));
  t->close();
}

TEST_F(DbTest, InstalledLineTypeFileDefinesTheLineTypesTheDefaultsName) {
  // Element defaults, the welding symbol's identification line and the line types of the
  // line-type settings all load from "TX.LIN" in the install folder.
  for (const wchar_t* name :
       {L"CENS", L"CENL", L"HIDS", L"HIDL", L"PHAS", L"PHAL", L"DRAFT", L"DIMENSION", L"WELDISOSUBLINE"}) {
    SCOPED_TRACE(tvx_to_utf8(name));
    ASSERT_EQ(acdbLoadLineTypeFile(name, L"TX.LIN", db), Acad::eOk);
    AcDbLinetypeTable* t = nullptr;
    ASSERT_EQ(db->getLinetypeTable(t, AcDb::kForRead), Acad::eOk);
    // Stays null if the lookup fails, and the check below then skips the record while the loop
    // goes on to the next name.
    AcDbLinetypeTableRecord* r = nullptr;
    EXPECT_EQ(t->getAt(name, r, AcDb::kForRead), Acad::eOk);
    t->close();
    if (r) {
      // A record without dashes would draw as a continuous line, so finding the name alone is not
      // enough.
      EXPECT_GT(r->numDashes(), 0);
      r->close();
    }
  }
}

// Compares the dash lengths of single line types from the metric and the inch file. Positive
// lengths are drawn, negative ones are gaps and 0 is a dot, as in the third row.
TEST_F(DbTest, StandardLineTypeFilesGiveTheStandardPatterns) {
  struct Row {
    const wchar_t* file;
    const wchar_t* name;
    std::vector<double> dashes;
  } rows[] = {
      {L"acadiso.lin", L"DASHED", {12.7, -6.35}},
      {L"acadiso.lin", L"CENTER", {31.75, -6.35, 6.35, -6.35}},
      {L"acadiso.lin", L"ACAD_ISO04W100", {24, -3, 0, -3}},
      {L"acad.lin", L"HIDDEN", {0.25, -0.125}},
      {L"acad.lin", L"PHANTOM", {1.25, -0.25, 0.25, -0.25, 0.25, -0.25}},
  };
  for (const Row& r : rows) {
    SCOPED_TRACE(tvx_to_utf8(std::wstring(r.file) + L" " + r.name));
    // A new drawing for each row keeps out the line types that earlier rows have loaded.
    AcDbDatabase fresh(true, true);
    ASSERT_EQ(acdbLoadLineTypeFile(r.name, r.file, &fresh), Acad::eOk);
    AcDbLinetypeTable* t = nullptr;
    ASSERT_EQ(fresh.getLinetypeTable(t, AcDb::kForRead), Acad::eOk);
    AcDbLinetypeTableRecord* lt = nullptr;
    ASSERT_EQ(t->getAt(r.name, lt, AcDb::kForRead), Acad::eOk);
    t->close();
    std::vector<double> dashes;
    for (int i = 0; i < lt->numDashes(); ++i) dashes.push_back(lt->dashLengthAt(i));
    lt->close();
    // The loop below indexes both lists by the size of the first, so a difference in length has to
    // end the test here.
    ASSERT_EQ(dashes.size(), r.dashes.size());
    for (size_t i = 0; i < dashes.size(); ++i) EXPECT_NEAR(dashes[i], r.dashes[i], 1e-12);
  }
}
