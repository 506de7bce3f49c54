// TVX_DIMOBL typed in a script: aligned dimensions of a line or two points, the obliquing angle
// (none for 0, 180 or Enter), chains that reuse it, the circle detour back to the oblique dialog.
#include "dimlin_support.h"

namespace {

using dimtest::DimSeen;
using dimtest::ReadDimensions;

struct OblRun {
  edittest::TvxcadRun run;
  std::vector<DimSeen> dims;
};

OblRun RunDimobl(const std::string& name, const std::string& before, const std::string& answers) {
  OblRun r;
  r.run = edittest::RunTvxcad(name, before + "TVX_DIMOBL\n" + dimtest::kPanel + answers);
  EXPECT_EQ(r.run.status, 0) << r.run.transcript;
  EXPECT_EQ(edittest::EzdxfAudit(r.run.dxf), "") << name;
  r.dims = ReadDimensions(r.run.dxf);
  return r;
}

double ObliqueOf(const std::string& dxf, size_t index) {
  AcDbDatabase db(false, true);
  if (db.readDwgFile(tvx_from_utf8(dxf).c_str()) != Acad::eOk) return -1;
  AcDbBlockTableRecord* ms = nullptr;
  if (acdbOpenObject(ms, db.modelSpaceId(), AcDb::kForRead) != Acad::eOk) return -1;
  AcDbBlockTableRecordIterator* it = nullptr;
  ms->newIterator(it);
  double found = -1;
  size_t n = 0;
  for (; it && !it->done(); it->step()) {
    AcDbEntity* e = nullptr;
    if (it->getEntity(e, AcDb::kForRead) != Acad::eOk) continue;
    if (auto* a = AcDbAlignedDimension::cast(e)) {
      if (n++ == index) found = a->oblique() * 180.0 / 3.14159265358979323846;
    }
    e->close();
  }
  delete it;
  ms->close();
  return found;
}

TEST(DimOblConsole, ObliquingAngles) {
  struct Case {
    const char* name;
    const char* angle;
    double oblique;
  } cases[] = {{"30 degrees", "30", 30}, {"0 leaves it", "0", 0}, {"180 leaves it", "180", 0}, {"Enter", "", 0}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    OblRun r = RunDimobl("oblique", "LINE 0,0 30,10\n\n",
                         std::string(">> click left 15,5\n20,20\n") + c.angle + "\n>> esc\n");
    ASSERT_EQ(r.dims.size(), 1u) << r.run.transcript;
    EXPECT_EQ(r.dims[0].kind, "AcDbAlignedDimension");
    EXPECT_NEAR(r.dims[0].measurement, 31.6228, 1e-4);
    EXPECT_NEAR(ObliqueOf(r.run.dxf, 0), c.oblique, 1e-9);
  }
}

// A continued dimension takes the last obliquing angle of the run.
TEST(DimOblConsole, ChainsReuseTheAngle) {
  OblRun r = RunDimobl("oblchain", "", "0,0\n10,0\n5,10\n30\n>> press 4002\n20,0\n>> esc\n");
  ASSERT_EQ(r.dims.size(), 2u) << r.run.transcript;
  EXPECT_NEAR(r.dims[1].measurement, 10, 1e-9);
  EXPECT_NEAR(ObliqueOf(r.run.dxf, 1), 30, 1e-9);
}

// The circle goes to the diameter dimension; the command goes on with its own dialog.
TEST(DimOblConsole, ACircleDetourComesBack) {
  OblRun r = RunDimobl("obldetour", "CIRCLE 100,0 10\n",
                       ">> click left 110,0\n120,5\n>> press 4014\n0,0\n10,0\n5,10\n\n>> press 4014\n>> esc\n");
  ASSERT_EQ(r.dims.size(), 2u) << r.run.transcript;
  EXPECT_EQ(r.dims[0].kind, "AcDbDiametricDimension");
  EXPECT_EQ(r.dims[1].text, "%%c<>");
}

// The deviations of the fit come from the table for the measured length.
TEST(DimOblConsole, FitDeviationsForTheMeasuredLength) {
  OblRun r = RunDimobl("oblfit", "", ">> press 4008\n>> dblclick 4205 h7\n0,0\n30,10\n20,20\n\n>> press 4008\n>> esc\n");
  ASSERT_EQ(r.dims.size(), 1u) << r.run.transcript;
  EXPECT_NE(r.dims[0].text.find("h7"), std::string::npos) << r.dims[0].text;
  EXPECT_NE(r.dims[0].text.find("0.000^-0.025"), std::string::npos) << r.dims[0].text;
}

TEST(DimOblConsole, UTakesBackOneDimensionPerPass) {
  edittest::TvxcadRun run =
      edittest::RunTvxcad("oblundo", "TVX_DIMOBL\n0,0\n10,0\n5,5\n\n20,0\n30,0\n25,5\n\n>> esc\nU\nU\n");
  EXPECT_EQ(ReadDimensions(run.dxf).size(), 1u) << run.transcript;
}

}  // namespace
