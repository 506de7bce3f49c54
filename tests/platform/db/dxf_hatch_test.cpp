// Hatches of other programs' files: boundary edges of every kind, polyline loops, pattern lines of
// patterns the system does not know, seed points and gradients survive an open and save group by
// group; edge loops measure and move as the edges they are.
#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <sstream>

#include "db/dxffile.h"
#include "db_fixture.h"

namespace {
using G = std::vector<std::pair<int, std::string>>;

std::string dxfOf(const G& groups) {
  std::string s;
  for (const auto& [c, v] : groups) s += std::to_string(c) + "\r\n" + v + "\r\n";
  return s;
}

// A drawing of one hatch: its groups from "AcDbHatch" on.
std::string drawingWith(const G& hatch) {
  G g{{0, "SECTION"}, {2, "ENTITIES"}, {0, "HATCH"}, {5, "A0"}, {100, "AcDbEntity"}, {8, "0"}};
  g.insert(g.end(), hatch.begin(), hatch.end());
  g.insert(g.end(), {{0, "ENDSEC"}, {0, "EOF"}});
  return dxfOf(g);
}

G hatchOf(const G& loops, const G& rest = {{75, "0"}, {76, "1"}, {98, "0"}}) {
  G g{{100, "AcDbHatch"}, {10, "0"}, {20, "0"}, {30, "0"}, {210, "0"}, {220, "0"}, {230, "1"},
      {2, "SOLID"},       {70, "1"}, {71, "0"}};
  g.insert(g.end(), loops.begin(), loops.end());
  g.insert(g.end(), rest.begin(), rest.end());
  return g;
}

// The saved hatch's groups from "AcDbHatch" to its end, numbers as numbers.
std::vector<std::pair<int, std::string>> savedHatch(const std::string& text) {
  std::vector<std::pair<int, std::string>> out;
  size_t at = text.find("AcDbHatch");
  if (at == std::string::npos) return out;
  at = text.rfind("100", at);
  std::istringstream in(text.substr(at));
  std::string c, v;
  while (std::getline(in, c) && std::getline(in, v)) {
    int code = std::atoi(c.c_str());
    if (code == 0) break;
    while (!v.empty() && (v.back() == '\r' || v.back() == ' ')) v.pop_back();
    char* end = nullptr;
    double d = std::strtod(v.c_str(), &end);
    bool number = !v.empty() && *end == 0 && code != 2 && code != 100 && code != 470;
    out.push_back({code, number ? std::to_string(d) : v});
  }
  return out;
}
std::vector<std::pair<int, std::string>> normal(const G& groups) {
  return savedHatch(dxfOf(groups));
}

class DxfHatchTest : public DbTest {
 protected:
  AcDbHatch* read(const G& hatch) {
    std::wstring err;
    EXPECT_EQ(tvxReadDxf(db, drawingWith(hatch), err), Acad::eOk) << std::string(err.begin(), err.end());
    AcDbBlockTableRecord* ms = nullptr;
    EXPECT_EQ(acdbOpenObject(ms, db->modelSpaceId(), AcDb::kForRead), Acad::eOk);
    AcDbBlockTableRecordIterator* it = nullptr;
    ms->newIterator(it);
    AcDbEntity* e = nullptr;
    if (!it->done()) it->getEntity(e, AcDb::kForWrite);
    delete it;
    ms->close();
    return AcDbHatch::cast(e);
  }
};

// Every edge kind, a polyline loop whose "has bulges" flag is set with no bulge, the lines of a
// pattern the system has no definition of, the pixel size, seed points and a gradient.
const G kForeign = {
    {100, "AcDbHatch"}, {10, "0"}, {20, "0"}, {30, "0"}, {210, "0"}, {220, "0"}, {230, "1"}, {2, "MYPAT"},
    {70, "0"}, {71, "0"}, {91, "2"},
    {92, "1"}, {93, "4"},
    {72, "1"}, {10, "0"}, {20, "0"}, {11, "10"}, {21, "0"},
    {72, "2"}, {10, "10"}, {20, "5"}, {40, "5"}, {50, "270"}, {51, "90"}, {73, "1"},
    {72, "3"}, {10, "5"}, {20, "10"}, {11, "5"}, {21, "0"}, {40, "0.5"}, {50, "0"}, {51, "180"}, {73, "1"},
    {72, "4"}, {94, "3"}, {73, "1"}, {74, "0"}, {95, "8"}, {96, "4"},
    {40, "0"}, {40, "0"}, {40, "0"}, {40, "0"}, {40, "1"}, {40, "1"}, {40, "1"}, {40, "1"},
    {10, "0"}, {20, "10"}, {42, "1"}, {10, "-1"}, {20, "7"}, {42, "0.5"}, {10, "-1"}, {20, "3"}, {42, "0.5"},
    {10, "0"}, {20, "0"}, {42, "1"},
    {97, "2"}, {11, "0"}, {21, "10"}, {11, "0"}, {21, "0"}, {12, "0"}, {22, "-1"}, {13, "0"}, {23, "-1"},
    {97, "0"},
    {92, "7"}, {72, "1"}, {73, "1"}, {93, "3"},
    {10, "20"}, {20, "0"}, {42, "0"}, {10, "25"}, {20, "0"}, {42, "0"}, {10, "25"}, {20, "5"}, {42, "0"},
    {97, "0"},
    {75, "1"}, {76, "2"}, {52, "0"}, {41, "1"}, {77, "0"}, {78, "2"},
    {53, "45"}, {43, "0"}, {44, "0"}, {45, "-1"}, {46, "1"}, {79, "2"}, {49, "1"}, {49, "-0.5"},
    {53, "135"}, {43, "0"}, {44, "0"}, {45, "1"}, {46, "1"}, {79, "0"},
    {47, "0.02"}, {98, "1"}, {10, "3"}, {20, "3"},
    {450, "1"}, {451, "0"}, {460, "0"}, {461, "0"}, {452, "0"}, {462, "1"}, {453, "2"},
    {463, "0"}, {421, "16711680"}, {463, "1"}, {421, "255"}, {470, "LINEAR"}};

TEST_F(DxfHatchTest, ForeignHatchIsWrittenBackGroupByGroup) {
  AcDbHatch* h = read(kForeign);
  ASSERT_NE(h, nullptr);
  EXPECT_EQ(h->numLoops(), 2);
  EXPECT_EQ(h->loopTypeAt(0) & AcDbHatch::kPolyline, 0);
  h->close();
  // Every group but the normal 0,0,1, which is left out as the default it is.
  G expected;
  for (const auto& g : kForeign)
    if (g.first != 210 && g.first != 220 && g.first != 230) expected.push_back(g);
  EXPECT_EQ(savedHatch(tvxWriteDxf(db)), normal(expected));
}

TEST_F(DxfHatchTest, EdgeLoopsMeasureAsTheirEdges) {
  const double pi = 3.14159265358979323846;
  struct Case {
    const char* name;
    G loop;
    double area, minY, maxY;
  };
  const Case cases[] = {
      {"circle", {{92, "1"}, {93, "1"}, {72, "2"}, {10, "0"}, {20, "0"}, {40, "2"}, {50, "0"}, {51, "360"}, {73, "1"}},
       4 * pi, -2, 2},
      {"circle stored clockwise", {{92, "1"}, {93, "1"}, {72, "2"}, {10, "0"}, {20, "0"}, {40, "2"}, {50, "0"}, {51, "360"}, {73, "0"}},
       4 * pi, -2, 2},
      // Clockwise from (2,0) under the axis to (-2,0): its angles are stored mirrored.
      {"lower half disc, arc clockwise",
       {{92, "1"}, {93, "2"}, {72, "1"}, {10, "-2"}, {20, "0"}, {11, "2"}, {21, "0"},
        {72, "2"}, {10, "0"}, {20, "0"}, {40, "2"}, {50, "0"}, {51, "180"}, {73, "0"}},
       2 * pi, -2, 0},
      {"upper half disc, arc counterclockwise",
       {{92, "1"}, {93, "2"}, {72, "1"}, {10, "-2"}, {20, "0"}, {11, "2"}, {21, "0"},
        {72, "2"}, {10, "0"}, {20, "0"}, {40, "2"}, {50, "0"}, {51, "180"}, {73, "1"}},
       2 * pi, 0, 2},
      {"ellipse", {{92, "1"}, {93, "1"}, {72, "3"}, {10, "0"}, {20, "0"}, {11, "3"}, {21, "0"}, {40, "0.5"}, {50, "0"}, {51, "360"}, {73, "1"}},
       pi * 3 * 1.5, -1.5, 1.5},
      {"spline of degree 1 (a square)",
       {{92, "1"}, {93, "1"}, {72, "4"}, {94, "1"}, {73, "0"}, {74, "0"}, {95, "7"}, {96, "5"},
        {40, "0"}, {40, "0"}, {40, "1"}, {40, "2"}, {40, "3"}, {40, "4"}, {40, "4"},
        {10, "0"}, {20, "0"}, {10, "4"}, {20, "0"}, {10, "4"}, {20, "4"}, {10, "0"}, {20, "4"}, {10, "0"}, {20, "0"}},
       16, 0, 4},
  };
  for (const auto& c : cases) {
    G loops{{91, "1"}};
    loops.insert(loops.end(), c.loop.begin(), c.loop.end());
    loops.push_back({97, "0"});
    AcDbHatch* h = read(hatchOf(loops));
    ASSERT_NE(h, nullptr) << c.name;
    double area = 0;
    h->getArea(area);
    EXPECT_NEAR(area, c.area, c.area * 0.01) << c.name;
    AcDbExtents ext;
    ASSERT_EQ(h->getGeomExtents(ext), Acad::eOk) << c.name;
    EXPECT_NEAR(ext.minPoint().y, c.minY, 0.05) << c.name;
    EXPECT_NEAR(ext.maxPoint().y, c.maxY, 0.05) << c.name;
    h->close();
  }
}

// What changes is written from the hatch; what does not stays as the file had it.
TEST_F(DxfHatchTest, ChangedPartsAreWrittenAnewTheRestAsRead) {
  auto loopsOf = [](const std::vector<std::pair<int, std::string>>& g) {
    return std::vector<std::pair<int, std::string>>(
        std::find(g.begin(), g.end(), std::make_pair(91, std::to_string(2.0))),
        std::find(g.begin(), g.end(), std::make_pair(75, std::to_string(1.0))));
  };
  auto count = [](const std::vector<std::pair<int, std::string>>& g, int code) {
    return std::count_if(g.begin(), g.end(), [&](const auto& p) { return p.first == code; });
  };
  // A new scale: the file's definition lines no longer hold (the system has no "MYPAT" to make
  // them from); the boundary and the seed points are as read.
  AcDbHatch* h = read(kForeign);
  ASSERT_NE(h, nullptr);
  ASSERT_EQ(h->setPatternScale(2), Acad::eOk);
  h->close();
  auto scaled = savedHatch(tvxWriteDxf(db));
  EXPECT_EQ(loopsOf(scaled), loopsOf(normal(kForeign)));
  EXPECT_EQ(count(scaled, 53), 0);
  EXPECT_EQ(count(scaled, 98), 1);
  EXPECT_NE(std::find(scaled.begin(), scaled.end(), std::make_pair(10, std::to_string(3.0))), scaled.end());

  // A turn: the edges turn, and the seed points and definition lines with them; the area stays.
  const double pi = 3.14159265358979323846;
  h = read(kForeign);
  ASSERT_NE(h, nullptr);
  double before = 0, after = 0;
  h->getArea(before);
  ASSERT_EQ(h->transformBy(AcGeMatrix3d::rotation(pi / 2, AcGeVector3d::kZAxis, AcGePoint3d())), Acad::eOk);
  h->getArea(after);
  EXPECT_NEAR(after, before, 1e-9);
  h->close();
  auto turned = savedHatch(tvxWriteDxf(db));
  auto near = [](const std::vector<std::pair<int, std::string>>& g, const G& want) {
    auto w = normal(want);
    for (size_t k = 0; k + w.size() <= g.size(); ++k) {
      bool same = true;
      for (size_t j = 0; j < w.size() && same; ++j)
        same = g[k + j].first == w[j].first &&
               std::fabs(std::atof(g[k + j].second.c_str()) - std::atof(w[j].second.c_str())) < 1e-9;
      if (same) return true;
    }
    return false;
  };
  EXPECT_EQ(count(turned, 72), 5);  // four edges and the polyline loop's has-bulges flag
  EXPECT_TRUE(near(turned, {{72, "1"}, {10, "0"}, {20, "0"}, {11, "0"}, {21, "10"}}));
  EXPECT_TRUE(near(turned, {{72, "2"}, {10, "-5"}, {20, "10"}, {40, "5"}, {50, "360"}, {51, "180"}, {73, "1"}}));
  EXPECT_TRUE(near(turned, {{72, "3"}, {10, "-10"}, {20, "5"}, {11, "0"}, {21, "5"}, {40, "0.5"}, {50, "0"}, {51, "180"}}));
  EXPECT_TRUE(near(turned, {{97, "2"}, {11, "-10"}, {21, "0"}, {11, "0"}, {21, "0"}, {12, "1"}, {22, "0"}}));
  EXPECT_TRUE(near(turned, {{98, "1"}, {10, "-3"}, {20, "3"}}));
  EXPECT_TRUE(near(turned, {{52, "90"}}));
  EXPECT_TRUE(near(turned, {{53, "135"}, {43, "0"}, {44, "0"}, {45, "-1"}, {46, "-1"}}));
  EXPECT_EQ(count(turned, 450), 1);  // the gradient is kept
  // The file reads back.
  std::wstring err;
  AcDbDatabase again(false, true);
  ASSERT_EQ(tvxReadDxf(&again, tvxWriteDxf(db), err), Acad::eOk);

  // A mirror: the loops are written as the polylines the hatch holds, and the seeds are left out.
  h = read(kForeign);
  ASSERT_NE(h, nullptr);
  ASSERT_EQ(h->transformBy(AcGeMatrix3d::mirroring(AcGePlane(AcGePoint3d(), AcGeVector3d::kXAxis))), Acad::eOk);
  h->getArea(after);
  EXPECT_NEAR(after, before, 1e-9);
  h->close();
  auto mirrored = savedHatch(tvxWriteDxf(db));
  EXPECT_EQ(count(mirrored, 72), 2);  // no edges: the has-bulges flags of the two polyline loops
  EXPECT_NE(std::find(mirrored.begin(), mirrored.end(), std::make_pair(92, std::to_string(3.0))), mirrored.end());
  EXPECT_NE(std::find(mirrored.begin(), mirrored.end(), std::make_pair(92, std::to_string(7.0))), mirrored.end());
  EXPECT_NE(std::find(mirrored.begin(), mirrored.end(), std::make_pair(98, std::to_string(0.0))), mirrored.end());
  EXPECT_EQ(count(mirrored, 450), 1);
}

// Polyface and polygon meshes keep their counts under their own marker, with no second one.
TEST_F(DxfHatchTest, MeshCountsStayWithTheMeshMarker) {
  std::wstring err;
  G g{{0, "SECTION"}, {2, "ENTITIES"},
      {0, "POLYLINE"}, {5, "B0"}, {100, "AcDbEntity"}, {8, "0"}, {100, "AcDbPolyFaceMesh"}, {66, "1"},
      {10, "0"}, {20, "0"}, {30, "0"}, {70, "64"}, {71, "3"}, {72, "1"},
      {0, "VERTEX"}, {5, "B1"}, {100, "AcDbEntity"}, {8, "0"}, {100, "AcDbVertex"}, {100, "AcDbPolyFaceMeshVertex"},
      {10, "0"}, {20, "0"}, {30, "0"}, {70, "192"},
      {0, "VERTEX"}, {5, "B2"}, {100, "AcDbEntity"}, {8, "0"}, {100, "AcDbVertex"}, {100, "AcDbPolyFaceMeshVertex"},
      {10, "1"}, {20, "0"}, {30, "0"}, {70, "192"},
      {0, "VERTEX"}, {5, "B3"}, {100, "AcDbEntity"}, {8, "0"}, {100, "AcDbVertex"}, {100, "AcDbPolyFaceMeshVertex"},
      {10, "1"}, {20, "1"}, {30, "0"}, {70, "192"},
      {0, "VERTEX"}, {5, "B4"}, {100, "AcDbEntity"}, {8, "0"}, {100, "AcDbFaceRecord"},
      {10, "0"}, {20, "0"}, {30, "0"}, {70, "128"}, {71, "1"}, {72, "2"}, {73, "-3"},
      {0, "SEQEND"}, {5, "B5"}, {100, "AcDbEntity"}, {8, "0"},
      {0, "ENDSEC"}, {0, "EOF"}};
  ASSERT_EQ(tvxReadDxf(db, dxfOf(g), err), Acad::eOk) << std::string(err.begin(), err.end());
  std::string saved = tvxWriteDxf(db);
  auto squeeze = [](std::string s) {
    std::string o;
    for (char c : s)
      if (c != ' ') o += c;
    return o;
  };
  std::string s = squeeze(saved);
  EXPECT_NE(s.find("100\r\nAcDbPolyFaceMesh\r\n66\r\n1\r\n10\r\n0.0\r\n20\r\n0.0\r\n30\r\n0.0\r\n70\r\n64\r\n71\r\n3\r\n72\r\n1\r\n"),
            std::string::npos);
  EXPECT_EQ(s.find("AcDb2dPolyline"), std::string::npos);
  EXPECT_NE(s.find("100\r\nAcDbVertex\r\n100\r\nAcDbPolyFaceMeshVertex\r\n10\r\n1.0\r\n20\r\n1.0\r\n30\r\n0.0\r\n70\r\n192\r\n0\r\n"),
            std::string::npos);
  EXPECT_NE(s.find("8\r\n0\r\n100\r\nAcDbFaceRecord\r\n10\r\n0.0\r\n20\r\n0.0\r\n30\r\n0.0\r\n70\r\n128\r\n71\r\n1\r\n72\r\n2\r\n73\r\n-3\r\n0\r\n"),
            std::string::npos);
}
}  // namespace
