// DIM variables of the header that hold a record (blocks, the text style, line types): how unset ones
// read through the API and how they are written to and read from a file.
#include <cstdlib>

#include "db_fixture.h"

namespace {

// The file less its handle seed (reading allocates handles).
std::string withoutSeed(std::string s) {
  // The cut runs from the variable's name to the next "  0" that ends a line, so whatever the text
  // holds between the two also stays out of the comparison. If nothing matches after the name,
  // npos - p is still larger than what remains, and erase cuts to the end.
  size_t p = s.find("$HANDSEED\r\n");
  if (p != std::string::npos) s.erase(p, s.find("  0\r\n", p) - p);
  return s;
}

// One header variable with the exact text expected right after its name line. "  1\r\n\r\n" is a
// group code line in three columns followed by an empty value line.
struct UnsetCase {
  const wchar_t* name;
  const char* written;  // group and value as the file holds them
};

// The getters answer with the ByBlock record where the header holds no line type, so a caller gets
// an id it can open instead of a null one.
TEST_F(DbTest, UnsetDimLinetypesOfTheHeaderReadAsByBlock) {
  AcDbObjectId byBlock = db->byBlockLinetype();
  // A null id here would let the comparisons below hold with no record behind them.
  ASSERT_FALSE(byBlock.isNull());
  EXPECT_EQ(db->dimltype(), byBlock);
  EXPECT_EQ(db->dimltex1(), byBlock);
  EXPECT_EQ(db->dimltex2(), byBlock);
  // A set value reads as itself.
  ASSERT_EQ(db->tvxSetHeaderVar(L"DIMLTEX1", TvxDxfItem::Id(346, db->continuousLinetype())), Acad::eOk);
  EXPECT_EQ(db->dimltex1(), db->continuousLinetype());
  // Setting one of the three variables must leave the fallback of the others alone.
  EXPECT_EQ(db->dimltype(), byBlock);
}

// Writes a drawing whose record variables are unset, checks the text of each, then reads it into a
// second database and writes it again. The two texts must match apart from the handle seed.
TEST_F(DbTest, UnsetRecordVariablesAreWrittenAsEmptyTextAndReadBackUnset) {
  // Only the text style is cleared by hand; the other seven variables are expected to be unset in
  // the fixture's drawing already.
  ASSERT_EQ(db->tvxSetHeaderVar(L"DIMTXSTY", TvxDxfItem::Id(340, AcDbObjectId())), Acad::eOk);
  std::string dxf = tvxWriteDxf(db);
  for (const UnsetCase& c :
       {UnsetCase{L"$DIMBLK", "  1\r\n\r\n"}, UnsetCase{L"$DIMBLK1", "  1\r\n\r\n"},
        UnsetCase{L"$DIMBLK2", "  1\r\n\r\n"}, UnsetCase{L"$DIMLDRBLK", "  1\r\n\r\n"},
        UnsetCase{L"$DIMTXSTY", "  7\r\n\r\n"}, UnsetCase{L"$DIMLTYPE", "  6\r\n\r\n"},
        UnsetCase{L"$DIMLTEX1", "  6\r\n\r\n"}, UnsetCase{L"$DIMLTEX2", "  6\r\n\r\n"}}) {
    std::string name(c.name, c.name + std::wcslen(c.name));
    // The line end belongs to the search text: without it "$DIMBLK" would also match "$DIMBLK1" or
    // "$DIMBLK2" if one of them came first. The + 2 in the comparison below steps over the same
    // two characters.
    size_t at = dxf.find(name + "\r\n");
    ASSERT_NE(at, std::string::npos) << name;
    EXPECT_EQ(dxf.compare(at + name.size() + 2, std::strlen(c.written), c.written), 0)
        << name << ": " << dxf.substr(at, 40);
  }

  // The first argument leaves out the default drawing, so the records found in this database come
  // from the text that is read.
  AcDbDatabase other(false, true);
  std::wstring err;
  ASSERT_EQ(tvxReadDxf(&other, dxf, err), Acad::eOk) << std::string(err.begin(), err.end());
  TvxDxfItem v;
  // tvxGetHeaderVar shows the stored null id, while dimltype() on the same database puts ByBlock
  // in its place.
  ASSERT_TRUE(other.tvxGetHeaderVar(L"DIMBLK", v));
  EXPECT_TRUE(v.id.isNull());
  ASSERT_TRUE(other.tvxGetHeaderVar(L"DIMTXSTY", v));
  EXPECT_TRUE(v.id.isNull());
  EXPECT_EQ(other.dimltype(), other.byBlockLinetype());
  // Comparing inside EXPECT_TRUE keeps a failure from printing both whole files.
  EXPECT_TRUE(withoutSeed(tvxWriteDxf(&other)) == withoutSeed(dxf));
}

TEST_F(DbTest, SetRecordVariablesRoundTripByName) {
  AcDbObjectId arrow;
  // The arrow is asked for in capitals, yet the block read back below is spelled "_Dot", so the
  // name in the file comes from the block and not from the request.
  ASSERT_EQ(tvxArrowBlockId(db, L"_DOT", arrow), Acad::eOk);
  ASSERT_EQ(db->tvxSetHeaderVar(L"DIMBLK", TvxDxfItem::Id(342, arrow)), Acad::eOk);
  ASSERT_EQ(db->tvxSetHeaderVar(L"DIMLTYPE", TvxDxfItem::Id(345, db->continuousLinetype())), Acad::eOk);
  std::string dxf = tvxWriteDxf(db);
  AcDbDatabase other(false, true);
  std::wstring err;
  ASSERT_EQ(tvxReadDxf(&other, dxf, err), Acad::eOk) << std::string(err.begin(), err.end());
  TvxDxfItem v;
  ASSERT_TRUE(other.tvxGetHeaderVar(L"DIMBLK", v));
  AcDbBlockTableRecord* blk = nullptr;
  // The id has to open in the second database, which shows that the name was resolved to a block
  // there.
  ASSERT_EQ(acdbOpenObject(blk, v.id, AcDb::kForRead), Acad::eOk);
  EXPECT_STREQ(blk->getName(), L"_Dot");
  blk->close();
  EXPECT_EQ(other.dimltype(), other.continuousLinetype());
}

TEST_F(DbTest, IndependentReaderTakesEmptyRecordVariables) {
  std::string py = tvxtest::EzdxfPython();
  // The skip returns from the test, so nothing below runs without an interpreter.
  if (py.empty()) GTEST_SKIP() << "python3 with ezdxf is not installed";
  ASSERT_EQ(db->tvxSetHeaderVar(L"DIMTXSTY", TvxDxfItem::Id(340, AcDbObjectId())), Acad::eOk);
  ASSERT_EQ(db->saveAs(wpath("empty.dxf").c_str()), Acad::eOk);
  std::string script = path("audit.py");
  tvxtest::WriteFile(script,
                     "import sys, ezdxf\n"
                     "doc = ezdxf.readfile(sys.argv[1])\n"
                     "a = doc.audit()\n"
                     "for e in a.errors: print('ERROR', e.message)\n"
                     "print('DIMBLK=[%s]' % doc.header.get('$DIMBLK', 'missing'))\n"
                     "sys.exit(1 if a.has_errors else 0)\n");
  // Standard error joins standard output in the file, so a Python traceback shows up in the
  // failure message as well.
  std::string cmd = py + " " + script + " " + path("empty.dxf") + " > " + path("audit.txt") + " 2>&1";
  int rc = std::system(cmd.c_str());
  std::string out = tvxtest::ReadFile(path("audit.txt"));
  EXPECT_EQ(rc, 0) << out;
  // Empty brackets mean that the variable is there with an empty value; a variable the reader did
  // not find would print as "[missing]".
  EXPECT_NE(out.find("DIMBLK=[]"), std::string::npos) << out;
}

}  // namespace
