// Texts and shapes of .LIN patterns: loaded into their dashes as a drawing read from DXF holds
// them, or, when they cannot be resolved, the line type is not loaded at all.
#include <cmath>
#include <string>

#include "db/lin_element.h"
#include "db_fixture.h"
#include "ed/ed.h"
#include "win/paths.h"

namespace {

// Radians in one degree: the patterns give angles in degrees by default, and the records hold them
// in radians.
constexpr double kDeg = 3.14159265358979323846 / 180;

// A compiled shape file of the named shapes (each one line east).
std::string ShapeFileBytes(std::initializer_list<std::pair<int, const char*>> shapes) {
  // Two bytes, the low one first: 130 becomes 0x82 0x00.
  auto u16 = [](int v) { return std::string{static_cast<char>(v & 0xFF), static_cast<char>(v >> 8)}; };
  std::string index, data;
  for (const auto& [number, name] : shapes) {
    // A definition is the name, a zero, one vector byte (length 1, direction 0) and a closing
    // zero. "TRACK1" takes 6 + 3 = 9 bytes and "ZIG" takes 6. The zeros are added as single
    // characters, since a string literal would stop at them.
    std::string def = std::string(name) + '\0' + "\x10" + '\0';
    index += u16(number) + u16(static_cast<int>(def.size()));
    data += def;
  }
  int n = static_cast<int>(shapes.size());
  // After the signature and the 0x1A byte come the first number, the last number and the count.
  // For the fixture's file these are 130, 131 and 2, followed by 8 bytes of index and 15 of
  // definitions.
  return std::string("test shapes 1.0\r\n") + '\x1A' + u16(shapes.begin()->first) +
         u16((shapes.end() - 1)->first) + u16(n) + index + data;
}

// Gives each test a drawing with one shape-file style, MARKS, and one text style, NOTE, so that
// patterns can name either kind.
class LinElementTest : public DbTest {
 protected:
  void SetUp() override {
    // The base class goes first, because the styles below are added to its database.
    DbTest::SetUp();
    tvxtest::WriteFile(path("marks.shx"), ShapeFileBytes({{130, "TRACK1"}, {131, "ZIG"}}));
    style = addStyle(L"MARKS", wpath("marks.shx"), true);
    addStyle(L"NOTE", L"txt", false);
  }
  // Adds a text style record and returns its id. The checks are EXPECT and not ASSERT, because
  // ASSERT cannot be used in a function that returns a value.
  AcDbObjectId addStyle(const wchar_t* name, const std::wstring& file, bool shapes) {
    AcDbTextStyleTable* t = nullptr;
    EXPECT_EQ(db->getTextStyleTable(t, AcDb::kForWrite), Acad::eOk);
    auto* r = new AcDbTextStyleTableRecord();
    r->setName(name);
    r->setFileName(file.c_str());
    r->setIsShapeFile(shapes);
    AcDbObjectId id;
    EXPECT_EQ(t->add(id, r), Acad::eOk);
    r->close();
    t->close();
    return id;
  }
  AcDbObjectId styleId(const wchar_t* name) {
    AcDbTextStyleTable* t = nullptr;
    EXPECT_EQ(db->getTextStyleTable(t, AcDb::kForRead), Acad::eOk);
    AcDbObjectId id;
    t->getAt(name, id);
    t->close();
    return id;
  }
  AcDbObjectId style;
};

// Loads one pattern per row and compares every dash of the resulting record. An element belongs to
// the dash written before it: in "A,.5,-.2,[...],-.25" that is dash 1, the gap of .2.
TEST_F(LinElementTest, ElementsFillTheirDashes) {
  // The values expected on that one dash. A text leaves shape at 0 and a shape leaves text empty;
  // a dash of -1 stands for a pattern without elements, whose style name is then not looked up.
  struct Row {
    const char* pattern;
    int dash;  // the dash that carries the element
    const wchar_t* text;
    int shape;
    const wchar_t* style;
    // Rotation is in radians. A plain 90 is read as degrees, 1.5r is kept as 1.5, and 100g is 100
    // * 0.9 = 90 degrees. A scale that is not given is 1.
    double scale, rotation;
    // True when the angle was given with A=, false with R= or with no angle.
    bool absolute;
    double x, y;
  } rows[] = {
      {"A,.5,-.25", -1, L"", 0, L"", 1, 0, false, 0, 0},
      {"A,.5,-.2,[\"GAS\",STANDARD,S=.1,R=0.0,X=-0.1,Y=-.05],-.25", 1, L"GAS", 0, L"STANDARD", .1, 0, false, -.1,
       -.05},
      {"A,.5,-.2,[\"HW\",note,S=2,R=90],-.25", 1, L"HW", 0, L"NOTE", 2, 90 * kDeg, false, 0, 0},
      {"A,1,[\"A, B\",NOTE,A=45],-1", 0, L"A, B", 0, L"NOTE", 1, 45 * kDeg, true, 0, 0},
      {"A,1,[\"R\",NOTE,r=1.5r,s=3],-1", 0, L"R", 0, L"NOTE", 3, 1.5, false, 0, 0},
      {"A,1,[\"G\",NOTE,R=100g],-1", 0, L"G", 0, L"NOTE", 1, 90 * kDeg, false, 0, 0},
      {"A,.5,-.2,[ZIG,marks.shx,S=.2,Y=.1],-.3", 1, L"", 131, L"MARKS", .2, 0, false, 0, .1},
      {"A,.2,[track1,MARKS,A=30,X=-.1],-.2", 0, L"", 130, L"MARKS", 1, 30 * kDeg, true, -.1, 0},
  };
  int n = 0;
  for (const Row& r : rows) {
    SCOPED_TRACE(r.pattern);
    // Each row gets a name of its own, LT0, LT1 and so on, because all of them load into the same
    // drawing.
    std::string name = "LT" + std::to_string(n++);
    tvxtest::WriteFile(path("e.lin"), "*" + name + ",x\n" + r.pattern + "\n");
    std::wstring wname(name.begin(), name.end());
    ASSERT_EQ(acdbLoadLineTypeFile(wname.c_str(), wpath("e.lin").c_str(), db), Acad::eOk);
    AcDbLinetypeTable* t = nullptr;
    ASSERT_EQ(db->getLinetypeTable(t, AcDb::kForRead), Acad::eOk);
    AcDbLinetypeTableRecord* lt = nullptr;
    ASSERT_EQ(t->getAt(wname.c_str(), lt, AcDb::kForRead), Acad::eOk);
    // The record was opened on its own, so the table can be closed while the record is still being
    // read.
    t->close();
    double len = 0;
    for (int i = 0; i < lt->numDashes(); ++i) {
      // Gaps are stored as negative lengths, so the absolute values are summed: .5, -.2 and -.25
      // make .95.
      len += std::fabs(lt->dashLengthAt(i));
      // A dash without an element must be fully empty, so that an element placed one dash off is
      // caught on both dashes.
      if (i != r.dash) {
        EXPECT_STREQ(lt->textAt(i), L"") << i;
        EXPECT_EQ(lt->shapeNumberAt(i), 0) << i;
        EXPECT_TRUE(lt->shapeStyleAt(i).isNull()) << i;
        continue;
      }
      EXPECT_STREQ(lt->textAt(i), r.text);
      EXPECT_EQ(lt->shapeNumberAt(i), r.shape);
      EXPECT_EQ(lt->shapeStyleAt(i), styleId(r.style));
      EXPECT_DOUBLE_EQ(lt->shapeScaleAt(i), r.scale);
      EXPECT_NEAR(lt->shapeRotationAt(i), r.rotation, 1e-12);
      EXPECT_EQ(lt->shapeIsUcsOrientedAt(i), r.absolute);
      EXPECT_DOUBLE_EQ(lt->shapeOffsetAt(i).x, r.x);
      EXPECT_DOUBLE_EQ(lt->shapeOffsetAt(i).y, r.y);
    }
    // Elements take no length of the pattern.
    EXPECT_DOUBLE_EQ(lt->patternLength(), len);
    lt->close();
  }
}

TEST_F(LinElementTest, AnElementThatCannotBeResolvedLoadsNothing) {
  // The first three rows are well formed but name a style, a file or a shape that is not there,
  // and the status says which kind of thing is missing. The others are malformed and give
  // eInvalidInput, among them an element that comes before any dash.
  struct Row {
    const char* pattern;
    Acad::ErrorStatus expected;
  } rows[] = {
      {"A,.5,[\"GAS\",NOSUCH,S=.1],-.25", Acad::eInvalidTextStyle},
      {"A,.5,[ZIG,other.shx],-.25", Acad::eKeyNotFound},
      {"A,.5,[NOSHAPE,marks.shx],-.25", Acad::eKeyNotFound},
      {"A,.5,[\"GAS\",STANDARD,S=.1,-.25", Acad::eInvalidInput},
      {"A,.5,[\"GAS,STANDARD],-.25", Acad::eInvalidInput},
      {"A,.5,[\"GAS\"],-.25", Acad::eInvalidInput},
      {"A,.5,[\"GAS\",STANDARD,Q=1],-.25", Acad::eInvalidInput},
      {"A,.5,[\"GAS\",STANDARD,S=x],-.25", Acad::eInvalidInput},
      {"A,.5,[\"GAS\",STANDARD,R=],-.25", Acad::eInvalidInput},
      {"A,[\"GAS\",STANDARD],.5,-.25", Acad::eInvalidInput},
  };
  for (const Row& r : rows) {
    SCOPED_TRACE(r.pattern);
    // A sound definition follows the bad one, so that the load of the whole file further down has
    // something to keep.
    tvxtest::WriteFile(path("bad.lin"), std::string("*BAD,x\n") + r.pattern + "\n*GOOD,x\nA,1,-1\n");
    EXPECT_EQ(acdbLoadLineTypeFile(L"BAD", wpath("bad.lin").c_str(), db), r.expected);
    AcDbLinetypeTable* t = nullptr;
    ASSERT_EQ(db->getLinetypeTable(t, AcDb::kForRead), Acad::eOk);
    EXPECT_FALSE(t->has(L"BAD"));
    t->close();
  }
  // Loading "*" takes every line type of the file. The bad one makes the call fail, yet the good
  // one is still added, so a failure status does not mean an unchanged drawing.
  EXPECT_EQ(acdbLoadLineTypeFile(L"*", wpath("bad.lin").c_str(), db), Acad::eInvalidInput);
  AcDbLinetypeTable* t = nullptr;
  ASSERT_EQ(db->getLinetypeTable(t, AcDb::kForRead), Acad::eOk);
  EXPECT_TRUE(t->has(L"GOOD"));
  EXPECT_FALSE(t->has(L"BAD"));
  t->close();
}

// A line type missing from its file and one whose text style the drawing lacks fail apart, so that
// a caller can tell the user which.
TEST_F(LinElementTest, AMissingLineTypeAndAnUnknownTextStyleFailWithTheirOwnStatus) {
  // The file's one entry is well formed apart from its style, so the two calls differ only in what
  // is missing.
  tvxtest::WriteFile(path("two.lin"), "*NOTE,x\nA,.5,[\"GAS\",NOSUCH],-.25\n");
  EXPECT_EQ(acdbLoadLineTypeFile(L"ABSENT", wpath("two.lin").c_str(), db), Acad::eUndefinedLineType);
  EXPECT_EQ(acdbLoadLineTypeFile(L"NOTE", wpath("two.lin").c_str(), db), Acad::eInvalidTextStyle);
  EXPECT_STREQ(acadErrorStatusText(Acad::eUndefinedLineType), L"eUndefinedLineType");
  EXPECT_STREQ(acadErrorStatusText(Acad::eInvalidTextStyle), L"eInvalidTextStyle");
}

// A shape file that no style of the drawing names yet gets its unnamed shape-file style from the
// first line type that needs it; the next line type of that file shares it.
TEST_F(LinElementTest, AShapeFileWithoutStyleGetsOne) {
  std::string support = tvxtest::SandboxDir() + "/shapes";
  // The file is in capitals on disk, while the patterns below ask for "tracks.shx" and for
  // "TRACKS" without an extension. Both must reach it through the support path set next.
  tvxtest::WriteFile(support + "/TRACKS.SHX", ShapeFileBytes({{140, "RAIL"}, {141, "TIE"}}));
  ASSERT_EQ(acedSetEnv(L"ACAD", tvx_to_windows(support).c_str()), RTNORM);
  tvxtest::WriteFile(path("tracks.lin"),
                     "*RAILS,x\nA,.5,[RAIL,tracks.shx,S=.2],-.25\n*TIES,x\nA,.5,[tie,TRACKS],-.25\n"
                     "*LOST,x\nA,.5,[RAIL,nosuch.shx],-.25\n");
  ASSERT_EQ(acdbLoadLineTypeFile(L"RAILS", wpath("tracks.lin").c_str(), db), Acad::eOk);
  ASSERT_EQ(acdbLoadLineTypeFile(L"TIES", wpath("tracks.lin").c_str(), db), Acad::eOk);
  // A shape file that cannot be found fails the load, and no line type is left behind for it.
  EXPECT_EQ(acdbLoadLineTypeFile(L"LOST", wpath("tracks.lin").c_str(), db), Acad::eKeyNotFound);
  AcDbLinetypeTable* t = nullptr;
  ASSERT_EQ(db->getLinetypeTable(t, AcDb::kForRead), Acad::eOk);
  AcDbObjectId styles[2];
  const struct {
    const wchar_t* name;
    int shape;
  } loaded[] = {{L"RAILS", 140}, {L"TIES", 141}};
  for (int i = 0; i < 2; ++i) {
    AcDbLinetypeTableRecord* lt = nullptr;
    ASSERT_EQ(t->getAt(loaded[i].name, lt, AcDb::kForRead), Acad::eOk);
    EXPECT_EQ(lt->shapeNumberAt(0), loaded[i].shape);
    // The ids are kept past the closing of their records so that the two can be compared below.
    styles[i] = lt->shapeStyleAt(0);
    lt->close();
  }
  EXPECT_FALSE(t->has(L"LOST"));
  t->close();
  EXPECT_EQ(styles[0], styles[1]);
  AcDbTextStyleTableRecord* style = nullptr;
  ASSERT_EQ(acdbOpenObject(style, styles[0], AcDb::kForRead), Acad::eOk);
  const ACHAR* file = nullptr;
  EXPECT_EQ(style->fileName(file), Acad::eOk);
  // The style keeps the file name as the first pattern wrote it, neither the spelling on disk nor
  // the full path.
  EXPECT_STREQ(file, L"tracks.shx");
  EXPECT_TRUE(style->isShapeFile());
  // With an empty name the style cannot be found by name, which is why it is reached through the
  // id held by the line type.
  EXPECT_STREQ(style->getName(), L"");
  style->close();
  // The new style is the drawing's one shape-file entry; no named style came with it.
  AcDbTextStyleTable* table = nullptr;
  ASSERT_EQ(db->getTextStyleTable(table, AcDb::kForRead), Acad::eOk);
  int shapeEntries = 0;
  for (AcDbObjectId id : table->tvxRecords()) {
    AcDbTextStyleTableRecord* r = nullptr;
    if (acdbOpenObject(r, id, AcDb::kForRead) != Acad::eOk) continue;
    const ACHAR* f = nullptr;
    // The file name is part of the condition because the fixture's MARKS is a shape-file entry too
    // and must not be counted.
    if (r->isShapeFile() && r->fileName(f) == Acad::eOk && f && std::wstring(f) == L"tracks.shx")
      ++shapeEntries;
    r->close();
  }
  table->close();
  EXPECT_EQ(shapeEntries, 1);
}

// tvxSetLinElement has to check the whole element before it writes any of it: S=2 is valid by
// itself, but the unknown style must keep it from reaching the record.
TEST_F(LinElementTest, AFailedElementLeavesTheRecordAsItWas) {
  // The record is not added to a table, so the test owns it and deletes it at the end.
  auto* rec = new AcDbLinetypeTableRecord();
  rec->setNumDashes(2);
  std::wstring why;
  EXPECT_EQ(tvxSetLinElement(db, rec, 0, L"[\"T\",NOSUCH,S=2]", &why), Acad::eInvalidTextStyle);
  // The reason must name the style that was not found, so that the message can be shown to a user.
  EXPECT_NE(why.find(L"NOSUCH"), std::wstring::npos);
  // Two dashes have the indexes 0 and 1, so 2 is one past the end. The element itself is valid
  // here, which leaves the index as the cause.
  EXPECT_EQ(tvxSetLinElement(db, rec, 2, L"[\"T\",STANDARD]"), Acad::eInvalidInput);
  EXPECT_STREQ(rec->textAt(0), L"");
  EXPECT_DOUBLE_EQ(rec->shapeScaleAt(0), 1);
  EXPECT_TRUE(rec->shapeStyleAt(0).isNull());
  delete rec;
}

}  // namespace
