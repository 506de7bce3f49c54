// Header variables that refer to records (arrow blocks, the dimension text style, dimension line
// types): written to the DXF header by name, resolved to records again on reading, and accepted by
// an independent reader.
#include <cstdlib>

#include "db_fixture.h"

namespace {
// Tries each interpreter by importing ezdxf and returns the first one whose command exits with 0.
// An empty result tells the caller to skip.
std::string ezdxfPython() {
  for (const char* py : {"python3", "/usr/bin/python3"})
    if (std::system((std::string(py) + " -c 'import ezdxf' >/dev/null 2>&1").c_str()) == 0) return py;
  return "";
}

std::wstring NameOf(AcDbObjectId id) {
  AcDbSymbolTableRecord* r = nullptr;
  if (acdbOpenObject(r, id, AcDb::kForRead) != Acad::eOk) return L"<none>";
  // The name is copied while the record is still open, since getName hands out the record's own
  // text.
  std::wstring n = r->getName();
  r->close();
  return n;
}

// One header variable, the record it is pointed at and the group code line expected before the
// record's name.
struct RecordVar {
  const wchar_t* var;
  const wchar_t* record;  // the record the variable is set to
  const char* group;      // the DXF group the header writes the name with
};
// Names are compared by exact spelling in the tests below. "Narrow" and "Dashed" exist only after
// setAll has added them, and "Continuous" must be in the drawing already. The arrow blocks are
// obtained through tvxArrowBlockId.
const RecordVar kRecordVars[] = {
    {L"DIMBLK", L"_Dot", "  1"},         {L"DIMBLK1", L"_Open30", "  1"},
    {L"DIMBLK2", L"_Oblique", "  1"},    {L"DIMLDRBLK", L"_DatumFilled", "  1"},
    {L"DIMTXSTY", L"Narrow", "  7"},     {L"DIMLTYPE", L"Dashed", "  6"},
    {L"DIMLTEX1", L"Continuous", "  6"}, {L"DIMLTEX2", L"Dashed", "  6"},
};

// The helper returns void because the ASSERT macros leave a function without a value.
class HeaderVarTest : public DbTest {
 protected:
  // A text style and a line type of the drawing's own, then every record variable set.
  void setAll() {
    AcDbTextStyleTable* ts = nullptr;
    ASSERT_EQ(db->getTextStyleTable(ts, AcDb::kForWrite), Acad::eOk);
    auto* style = new AcDbTextStyleTableRecord();
    style->setName(L"Narrow");
    style->setFileName(L"txt");
    ASSERT_EQ(ts->add(style), Acad::eOk);
    // Once added, the record belongs to the drawing, so it is closed and not deleted. The same
    // goes for the line type below.
    style->close();
    ts->close();
    AcDbLinetypeTable* lt = nullptr;
    ASSERT_EQ(db->getLinetypeTable(lt, AcDb::kForWrite), Acad::eOk);
    auto* dashed = new AcDbLinetypeTableRecord();
    dashed->setName(L"Dashed");
    ASSERT_EQ(lt->add(dashed), Acad::eOk);
    dashed->close();
    lt->close();
    for (const auto& c : kRecordVars) {
      SCOPED_TRACE(tvx_wide_to_utf8(c.var));
      TvxDxfItem item;
      // The item is read first so that it carries the variable's own kind and group code; only its
      // id is replaced before it is set again.
      ASSERT_TRUE(db->tvxGetHeaderVar(c.var, item));
      ASSERT_EQ(item.kind, TvxDxfItem::kId);
      AcDbObjectId id;
      std::wstring var = c.var;
      // "BLK" picks out DIMBLK, DIMBLK1, DIMBLK2 and DIMLDRBLK. Of the rest, DIMTXSTY is looked up
      // among the text styles and the three others among the line types.
      if (var.find(L"BLK") != std::wstring::npos) {
        ASSERT_EQ(tvxArrowBlockId(db, c.record, id), Acad::eOk);
      } else {
        AcDbSymbolTable* t = nullptr;
        AcDbObjectId table = var == L"DIMTXSTY" ? db->textStyleTableId() : db->linetypeTableId();
        ASSERT_EQ(acdbOpenObject(t, table, AcDb::kForRead), Acad::eOk);
        ASSERT_EQ(t->getAt(c.record, id), Acad::eOk);
        t->close();
      }
      item.id = id;
      ASSERT_EQ(db->tvxSetHeaderVar(c.var, item), Acad::eOk);
    }
  }
};
}  // namespace

// Checks the names in the written text first, then saves the drawing under both extensions and
// reads each file into a database of its own.
TEST_F(HeaderVarTest, RecordVariablesAreWrittenByNameAndReadBack) {
  setAll();
  std::string text = tvxWriteDxf(db);
  // The first ENDSEC closes the first section, so a match before it lies in the header.
  size_t headerEnd = text.find("ENDSEC");
  for (const auto& c : kRecordVars) {
    SCOPED_TRACE(tvx_wide_to_utf8(c.var));
    // Name, group and value are searched as one run of text, for example "$DIMBLK\r\n
    // 1\r\n_Dot\r\n", so a right name under a wrong group does not match.
    std::string expected =
        "$" + tvx_wide_to_utf8(c.var) + "\r\n" + c.group + "\r\n" + tvx_wide_to_utf8(c.record) + "\r\n";
    size_t at = text.find(expected);
    // A text that is not found gives npos, which fails the bound below too.
    EXPECT_NE(at, std::string::npos);
    EXPECT_LT(at, headerEnd);
  }
  ASSERT_EQ(db->saveAs(wpath("vars.dxf").c_str()), Acad::eOk);
  ASSERT_EQ(db->saveAs(wpath("vars.dwg").c_str()), Acad::eOk);
  for (const char* file : {"vars.dxf", "vars.dwg"}) {
    AcDbDatabase other(false, true);
    ASSERT_EQ(other.readDwgFile(wpath(file).c_str()), Acad::eOk);
    for (const auto& c : kRecordVars) {
      SCOPED_TRACE(std::string(file) + " " + tvx_wide_to_utf8(c.var));
      TvxDxfItem item;
      ASSERT_TRUE(other.tvxGetHeaderVar(c.var, item));
      ASSERT_EQ(item.kind, TvxDxfItem::kId);
      EXPECT_EQ(NameOf(item.id), c.record);
      // The name alone could also come from the source drawing's record, so the id must belong to
      // the database that was read.
      EXPECT_EQ(item.id.database(), &other);
    }
  }
}

// The variable starts out null, is set inside an undo group, and must be null again once that
// group is undone.
TEST_F(HeaderVarTest, UndoTakesARecordVariableBack) {
  TvxDxfItem before;
  ASSERT_TRUE(db->tvxGetHeaderVar(L"DIMBLK", before));
  // Without this starting state the null check after the undo would prove nothing.
  ASSERT_TRUE(before.id.isNull());
  db->tvxBeginUndoGroup(L"SETVAR");
  // Copying the item keeps its kind and group code, and tvxArrowBlockId then fills in the id
  // alone.
  TvxDxfItem item = before;
  ASSERT_EQ(tvxArrowBlockId(db, L"_Dot", item.id), Acad::eOk);
  // The name is taken with the leading "$" here and without it in the reads around it; both reach
  // the same variable.
  ASSERT_EQ(db->tvxSetHeaderVar(L"$DIMBLK", item), Acad::eOk);
  db->tvxEndUndoGroup();
  ASSERT_TRUE(db->tvxUndoLastGroup());
  TvxDxfItem after;
  ASSERT_TRUE(db->tvxGetHeaderVar(L"DIMBLK", after));
  EXPECT_TRUE(after.id.isNull());
  // A text value where a record is kept is refused.
  EXPECT_EQ(db->tvxSetHeaderVar(L"DIMTXSTY", TvxDxfItem::S(7, L"Standard")), Acad::eInvalidInput);
}

TEST_F(HeaderVarTest, IndependentReaderSeesTheNamesAndAuditsClean) {
  std::string py = ezdxfPython();
  if (py.empty()) GTEST_SKIP() << "python3 with ezdxf is not installed";
  setAll();
  ASSERT_EQ(db->saveAs(wpath("vars.dxf").c_str()), Acad::eOk);
  std::string script = path("vars.py");
  tvxtest::WriteFile(script,
                     "import sys, ezdxf\n"
                     "doc = ezdxf.readfile(sys.argv[1])\n"
                     "a = doc.audit()\n"
                     "for e in a.errors: print('ERROR', e.message)\n"
                     "for v in sys.argv[2:]: print(v, doc.header.get('$' + v))\n"
                     "sys.exit(1 if a.has_errors else 0)\n");
  std::string cmd = py + " " + script + " " + path("vars.dxf");
  // The names follow the file on the command line, where the script reads them as sys.argv[2:].
  // They hold no blanks, so they need no quoting.
  for (const auto& c : kRecordVars) cmd += " " + tvx_wide_to_utf8(c.var);
  cmd += " > " + path("vars.txt") + " 2>&1";
  int rc = std::system(cmd.c_str());
  std::string out = tvxtest::ReadFile(path("vars.txt"));
  EXPECT_EQ(rc, 0) << out;
  // The script prints one line per variable, such as "DIMBLK _Dot". The line end in the search
  // text keeps a longer record name from passing.
  for (const auto& c : kRecordVars)
    EXPECT_NE(out.find(tvx_wide_to_utf8(c.var) + " " + tvx_wide_to_utf8(c.record) + "\n"), std::string::npos)
        << out;
}
