// Pattern hatches carry their definition lines in the file: the predefined pattern's lines turned
// by the hatch angle and scaled by its scale, as a reader that draws the stored lines sees them.
#include <cmath>
#include <cstdlib>

#include "db/hatch_pattern.h"
#include "db_fixture.h"

namespace {
constexpr double kPi = 3.14159265358979323846;
}

class HatchPatternTest : public DbTest {
 protected:
  AcDbObjectId hatch(AcDbHatch::HatchPatternType type, const wchar_t* name, double scale, double angleDeg,
                     double space = 1, bool dbl = false) {
    auto* h = new AcDbHatch();
    h->setPattern(type, name);
    if (type == AcDbHatch::kUserDefined) {
      h->setPatternSpace(space);
      h->setPatternDouble(dbl);
    } else {
      h->setPatternScale(scale);
    }
    h->setPatternAngle(angleDeg * kPi / 180);
    AcGePoint2dArray pts;
    for (auto p : {AcGePoint2d(0, 0), AcGePoint2d(50, 0), AcGePoint2d(50, 30), AcGePoint2d(0, 30)})
      pts.append(p);
    AcGeDoubleArray bulges;
    for (int i = 0; i < 4; ++i) bulges.append(0.0);
    h->appendLoop(AcDbHatch::kExternal | AcDbHatch::kPolyline, pts, bulges);
    return add(h);
  }
};

TEST_F(HatchPatternTest, ReadersFindTheLinesForTheScaleAndAngle) {
  hatch(AcDbHatch::kPreDefined, L"ANSI31", 2, 15);
  hatch(AcDbHatch::kPreDefined, L"ansi37", 1, 0);
  hatch(AcDbHatch::kPreDefined, L"ANSI33", 0.4, 90);
  hatch(AcDbHatch::kUserDefined, L"_USER", 1, 30, 5, true);
  hatch(AcDbHatch::kPreDefined, L"SOLID", 1, 0);
  if (tvxtest::EzdxfPython().empty()) GTEST_SKIP() << "python3 with ezdxf is not installed";
  std::string file = tvxtest::SandboxDir() + "/hatches.dxf";
  ASSERT_EQ(db->saveAs(std::wstring(file.begin(), file.end()).c_str()), Acad::eOk);
  std::string out;
  int rc = tvxtest::RunEzdxf(
      "pattern",
      "import sys, ezdxf\n"
      "doc = ezdxf.readfile(sys.argv[1])\n"
      "a = doc.audit()\n"
      "for e in a.errors + a.fixes: print('AUDIT', e.message)\n"
      "for h in doc.modelspace().query('HATCH'):\n"
      "    print(h.dxf.pattern_name, len(h.pattern.lines) if h.pattern else 0)\n"
      "    for l in (h.pattern.lines if h.pattern else []):\n"
      "        r = lambda v: round(v, 4) + 0.0\n"
      "        print(' %g %g,%g %g,%g %s' % (r(l.angle), r(l.base_point.x), "
      "r(l.base_point.y), r(l.offset.x), r(l.offset.y), [r(d) for d in l.dash_length_items]))\n",
      file, out);
  EXPECT_EQ(rc, 0) << out;
  EXPECT_EQ(out,
            // 45 + 15 degrees; the 3.175 spacing doubled, across the 60-degree line.
            "ANSI31 1\n"
            " 60 0,0 -5.4993,3.175 []\n"
            "ansi37 2\n"
            " 45 0,0 -2.2451,2.2451 []\n"
            " 135 0,0 -2.2451,-2.2451 []\n"
            // The second line's origin turns by 90 degrees with the hatch; dashes scale too.
            "ANSI33 2\n"
            " 135 0,0 -1.7961,-1.7961 []\n"
            " 135 0,1.7961 -1.7961,-1.7961 [1.27, -0.635]\n"
            // User-defined: the spacing as it is, crossed at 90 degrees when double.
            "_USER 2\n"
            " 30 0,0 -2.5,4.3301 []\n"
            " 120 0,0 -4.3301,-2.5 []\n"
            "SOLID 0\n");
  // Our own reader keeps the pattern as it was set.
  AcDbDatabase back(false, true);
  ASSERT_EQ(back.readDwgFile(std::wstring(file.begin(), file.end()).c_str()), Acad::eOk);
  AcDbBlockTableRecord* ms = nullptr;
  ASSERT_EQ(acdbOpenObject(ms, back.modelSpaceId(), AcDb::kForRead), Acad::eOk);
  AcDbHatch* h = nullptr;
  ASSERT_EQ(acdbOpenObject(h, ms->tvxEntities().front(), AcDb::kForRead), Acad::eOk);
  EXPECT_STREQ(h->patternName(), L"ANSI31");
  EXPECT_DOUBLE_EQ(h->patternScale(), 2);
  EXPECT_NEAR(h->patternAngle(), 15 * kPi / 180, 1e-12);
  h->close();
  ms->close();
}

// A definition line with a number that is not finite is left out, as any unreadable line is.
TEST(HatchPatternFile, LinesWithoutFiniteNumbersAreLeftOut) {
  const struct {
    const char* line;
    size_t kept;
  } cases[] = {
      {"45, 0,0, 0,3.175", 1},
      {"45, 0,0, 0,3.175, 2,-1", 1},
      {"nan, 0,0, 0,3.175", 0},
      {"45, inf,0, 0,3.175", 0},
      {"45, 0,0, 0,1e999", 0},
      {"45, 0,0, 0,3.175, -nan", 0},
  };
  for (const auto& c : cases) {
    const auto patterns = tvxParsePatternFile(std::string("*P, test\n") + c.line + "\n");
    ASSERT_EQ(patterns.size(), 1u) << c.line;
    EXPECT_EQ(patterns[0].second.size(), c.kept) << c.line;
  }
}
