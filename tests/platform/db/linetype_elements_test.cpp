// Texts and shapes of .LIN patterns: loaded into their dashes as a drawing read from DXF holds
// them, or, when they cannot be resolved, the line type is not loaded at all.
#include <cmath>
#include <string>

#include "db/lin_element.h"
#include "db_fixture.h"

namespace {

constexpr double kDeg = 3.14159265358979323846 / 180;

// A compiled shape file of the named shapes (each one line east).
std::string ShapeFileBytes(std::initializer_list<std::pair<int, const char*>> shapes) {
  auto u16 = [](int v) { return std::string{static_cast<char>(v & 0xFF), static_cast<char>(v >> 8)}; };
  std::string index, data;
  for (const auto& [number, name] : shapes) {
    std::string def = std::string(name) + '\0' + "\x10" + '\0';
    index += u16(number) + u16(static_cast<int>(def.size()));
    data += def;
  }
  int n = static_cast<int>(shapes.size());
  return std::string("test shapes 1.0\r\n") + '\x1A' + u16(shapes.begin()->first) +
         u16((shapes.end() - 1)->first) + u16(n) + index + data;
}

class LinElementTest : public DbTest {
 protected:
  void SetUp() override {
    DbTest::SetUp();
    tvxtest::WriteFile(path("marks.shx"), ShapeFileBytes({{130, "TRACK1"}, {131, "ZIG"}}));
    style = addStyle(L"MARKS", wpath("marks.shx"), true);
    addStyle(L"NOTE", L"txt", false);
  }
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

TEST_F(LinElementTest, ElementsFillTheirDashes) {
  struct Row {
    const char* pattern;
    int dash;  // the dash that carries the element
    const wchar_t* text;
    int shape;
    const wchar_t* style;
    double scale, rotation;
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
    std::string name = "LT" + std::to_string(n++);
    tvxtest::WriteFile(path("e.lin"), "*" + name + ",x\n" + r.pattern + "\n");
    std::wstring wname(name.begin(), name.end());
    ASSERT_EQ(acdbLoadLineTypeFile(wname.c_str(), wpath("e.lin").c_str(), db), Acad::eOk);
    AcDbLinetypeTable* t = nullptr;
    ASSERT_EQ(db->getLinetypeTable(t, AcDb::kForRead), Acad::eOk);
    AcDbLinetypeTableRecord* lt = nullptr;
    ASSERT_EQ(t->getAt(wname.c_str(), lt, AcDb::kForRead), Acad::eOk);
    t->close();
    double len = 0;
    for (int i = 0; i < lt->numDashes(); ++i) {
      len += std::fabs(lt->dashLengthAt(i));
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
    tvxtest::WriteFile(path("bad.lin"), std::string("*BAD,x\n") + r.pattern + "\n*GOOD,x\nA,1,-1\n");
    EXPECT_EQ(acdbLoadLineTypeFile(L"BAD", wpath("bad.lin").c_str(), db), r.expected);
    AcDbLinetypeTable* t = nullptr;
    ASSERT_EQ(db->getLinetypeTable(t, AcDb::kForRead), Acad::eOk);
    EXPECT_FALSE(t->has(L"BAD"));
    t->close();
  }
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
  tvxtest::WriteFile(path("two.lin"), "*NOTE,x\nA,.5,[\"GAS\",NOSUCH],-.25\n");
  EXPECT_EQ(acdbLoadLineTypeFile(L"ABSENT", wpath("two.lin").c_str(), db), Acad::eUndefinedLineType);
  EXPECT_EQ(acdbLoadLineTypeFile(L"NOTE", wpath("two.lin").c_str(), db), Acad::eInvalidTextStyle);
  EXPECT_STREQ(acadErrorStatusText(Acad::eUndefinedLineType), L"eUndefinedLineType");
  EXPECT_STREQ(acadErrorStatusText(Acad::eInvalidTextStyle), L"eInvalidTextStyle");
}

TEST_F(LinElementTest, AFailedElementLeavesTheRecordAsItWas) {
  auto* rec = new AcDbLinetypeTableRecord();
  rec->setNumDashes(2);
  std::wstring why;
  EXPECT_EQ(tvxSetLinElement(db, rec, 0, L"[\"T\",NOSUCH,S=2]", &why), Acad::eInvalidTextStyle);
  EXPECT_NE(why.find(L"NOSUCH"), std::wstring::npos);
  EXPECT_EQ(tvxSetLinElement(db, rec, 2, L"[\"T\",STANDARD]"), Acad::eInvalidInput);
  EXPECT_STREQ(rec->textAt(0), L"");
  EXPECT_DOUBLE_EQ(rec->shapeScaleAt(0), 1);
  EXPECT_TRUE(rec->shapeStyleAt(0).isNull());
  delete rec;
}

}  // namespace
