// What other readers take from the files the platform writes: groups at their default value left
// out, old polylines' default widths, R12 files, names and code pages as the host writes them.
#include <algorithm>
#include <cmath>
#include <map>
#include <set>

#include "db/dxffile.h"
#include "db_fixture.h"
#include "entity_walk.h"

namespace {
using G = std::vector<std::pair<int, std::string>>;
std::string dxf(const G& groups) {
  std::string s;
  for (const auto& [c, v] : groups) s += std::to_string(c) + "\r\n" + v + "\r\n";
  return s;
}
// The (code, value) pairs of a DXF text, values trimmed.
G groupsOf(const std::string& text) {
  G g;
  size_t at = 0;
  auto line = [&](std::string& s) {
    size_t e = text.find('\n', at);
    if (e == std::string::npos) return false;
    s = text.substr(at, e - at);
    at = e + 1;
    while (!s.empty() && (s.back() == '\r' || s.back() == ' ')) s.pop_back();
    size_t b = s.find_first_not_of(' ');
    s = b == std::string::npos ? "" : s.substr(b);
    return true;
  };
  std::string c, v;
  while (line(c) && line(v)) g.push_back({std::atoi(c.c_str()), v});
  return g;
}
// The groups of every record of `type` in the ENTITIES and BLOCKS sections.
std::vector<G> recordsOfType(const std::string& text, const std::string& type) {
  std::vector<G> out;
  bool in = false;
  for (const auto& [c, v] : groupsOf(text)) {
    if (c == 0) {
      in = v == type;
      if (in) out.push_back({});
      continue;
    }
    if (in) out.back().push_back({c, v});
  }
  return out;
}
bool has(const G& rec, int code) {
  for (const auto& g : rec)
    if (g.first == code) return true;
  return false;
}
std::string value(const G& rec, int code) {
  for (const auto& g : rec)
    if (g.first == code) return g.second;
  return "";
}

class DxfReadersTest : public DbTest {};

// Thickness 0, the normal 0,0,1, scale 1 and angle 0 are left out, as the host writes them; the
// values that are not their default stay, and everything reads back the same.
TEST_F(DxfReadersTest, GroupsAtTheirDefaultAreLeftOut) {
  add(new AcDbLine(AcGePoint3d(0, 0, 0), AcGePoint3d(10, 5, 0)));
  add(new AcDbCircle(AcGePoint3d(5, 5, 0), AcGeVector3d::kZAxis, 2));
  add(new AcDbSolid(AcGePoint3d(0, 0, 0), AcGePoint3d(1, 0, 0), AcGePoint3d(0, 1, 0), AcGePoint3d(1, 1, 0)));
  auto* thick = new AcDbLine(AcGePoint3d(0, 0, 0), AcGePoint3d(1, 0, 0));
  thick->setThickness(2);
  add(thick);
  add(new AcDbText(AcGePoint3d(0, 0, 0), L"plain", AcDbObjectId(), 2.5, 0));
  auto* mt = new AcDbMText();
  mt->setContents(L"note");
  add(mt);
  add(new AcDbEllipse(AcGePoint3d(30, 0, 0), AcGeVector3d::kZAxis, AcGeVector3d(5, 0, 0), 0.5));
  auto* h = new AcDbHatch();
  h->setPattern(AcDbHatch::kPreDefined, L"SOLID");
  AcGePoint2dArray corners;
  for (auto [x, y] : {std::pair{0.0, 0.0}, {4.0, 0.0}, {4.0, 4.0}}) corners.append(AcGePoint2d(x, y));
  h->appendLoop(1, corners, AcGeDoubleArray());
  add(h);
  // A tilted one keeps its normal.
  add(new AcDbEllipse(AcGePoint3d(0, 0, 0), AcGeVector3d(0, 1, 0), AcGeVector3d(5, 0, 0), 0.5));
  std::string text = tvxWriteDxf(db);
  ASSERT_EQ(recordsOfType(text, "ELLIPSE").size(), 2u);
  EXPECT_TRUE(has(recordsOfType(text, "ELLIPSE")[1], 210));
  for (const char* type : {"MTEXT", "ELLIPSE", "HATCH"}) {
    ASSERT_FALSE(recordsOfType(text, type).empty()) << type;
    EXPECT_FALSE(has(recordsOfType(text, type)[0], 210)) << type;
  }
  for (const char* type : {"LINE", "CIRCLE", "SOLID", "TEXT"})
    for (const auto& rec : recordsOfType(text, type)) {
      EXPECT_FALSE(has(rec, 210)) << type;
      EXPECT_FALSE(has(rec, 50)) << type;
      EXPECT_FALSE(has(rec, 41)) << type;
      if (!has(rec, 39)) continue;
      EXPECT_EQ(value(rec, 39), "2.0") << type << ": only the thick line has 39";
    }
  int thickLines = 0;
  for (const auto& rec : recordsOfType(text, "LINE")) thickLines += has(rec, 39);
  EXPECT_EQ(thickLines, 1);
  AcDbDatabase again(false, true);
  std::wstring err;
  ASSERT_EQ(tvxReadDxf(&again, text, err), Acad::eOk);
  EXPECT_EQ(tvxWriteDxf(&again), text);
}

// ezdxf's drawing add-on draws blocks inserted scaled and turned (it fails on a zero thickness).
TEST_F(DxfReadersTest, ScaledAndTurnedInsertsDrawInEzdxf) {
  if (tvxtest::EzdxfPython().empty()) GTEST_SKIP() << "python3 with ezdxf is not installed";
  AcDbBlockTable* bt = nullptr;
  ASSERT_EQ(db->getBlockTable(bt, AcDb::kForWrite), Acad::eOk);
  auto* rec = new AcDbBlockTableRecord();
  rec->setName(L"ARROW");
  AcDbObjectId block;
  ASSERT_EQ(bt->add(block, rec), Acad::eOk);
  bt->close();
  AcDbObjectId unused;
  rec->appendAcDbEntity(unused, new AcDbLine(AcGePoint3d(0, 0, 0), AcGePoint3d(-1, 0.2, 0)));
  rec->appendAcDbEntity(unused, new AcDbCircle(AcGePoint3d(0, 0, 0), AcGeVector3d::kZAxis, 0.1));
  rec->appendAcDbEntity(unused, new AcDbSolid(AcGePoint3d(0, 0, 0), AcGePoint3d(-1, 0.1, 0), AcGePoint3d(-1, -0.1, 0)));
  rec->close();
  auto* ref = new AcDbBlockReference(AcGePoint3d(5, 5, 0), block);
  ref->setScaleFactors(AcGeScale3d(2, 2, 2));
  ref->setRotation(0.5);
  add(ref);
  std::string file = path("scaled_insert.dxf");
  ASSERT_EQ(db->saveAs(wpath("scaled_insert.dxf").c_str(), false), Acad::eOk);
  std::string out;
  int rc = tvxtest::RunEzdxf("scaled_insert",
                             "import sys, ezdxf\n"
                             "from ezdxf.addons.drawing import RenderContext, Frontend\n"
                             "from ezdxf.addons.drawing.backend import Backend\n"
                             "class Count(Backend):\n"
                             "    n = 0\n"
                             "    def draw_point(self, *a): Count.n += 1\n"
                             "    def draw_line(self, *a): Count.n += 1\n"
                             "    def draw_filled_polygon(self, *a): Count.n += 1\n"
                             "    def draw_path(self, *a): Count.n += 1\n"
                             "    def draw_filled_paths(self, *a): Count.n += 1\n"
                             "    def set_background(self, *a): pass\n"
                             "    def clear(self): pass\n"
                             "    def get_font_measurements(self, *a): return None\n"
                             "    def get_text_line_width(self, *a): return 0\n"
                             "    def draw_text(self, *a): pass\n"
                             "doc = ezdxf.readfile(sys.argv[1])\n"
                             "Frontend(RenderContext(doc), Count()).draw_layout(doc.modelspace())\n"
                             "print('drawn', Count.n)\n",
                             file, out);
  EXPECT_EQ(rc, 0) << out;
  EXPECT_NE(out.find("drawn"), std::string::npos) << out;
  EXPECT_EQ(out.find("drawn 0"), std::string::npos) << out;
}

// An old-style polyline's default widths hold for the vertices that give none (filled arrows).
// (An R2000 file: R12's plain polylines are read as lightweight ones.)
TEST_F(DxfReadersTest, VerticesWithoutWidthsTakeThePolylinesDefaults) {
  G r12{{0, "SECTION"}, {2, "HEADER"}, {9, "$ACADVER"}, {1, "AC1015"}, {0, "ENDSEC"},
        {0, "SECTION"}, {2, "ENTITIES"},
        {0, "POLYLINE"}, {8, "0"}, {66, "1"}, {10, "0"}, {20, "0"}, {30, "0"}, {40, "1.5"}, {41, "0.5"},
        {0, "VERTEX"}, {8, "0"}, {10, "0"}, {20, "0"}, {30, "0"},
        {0, "VERTEX"}, {8, "0"}, {10, "4"}, {20, "0"}, {30, "0"}, {40, "0.25"}, {41, "0"},
        {0, "SEQEND"}, {8, "0"},
        {0, "ENDSEC"}, {0, "EOF"}};
  std::wstring err;
  ASSERT_EQ(tvxReadDxf(db, dxf(r12), err), Acad::eOk) << std::string(err.begin(), err.end());
  std::vector<std::pair<double, double>> widths;
  AcDbBlockTableRecord* ms = nullptr;
  ASSERT_EQ(acdbOpenObject(ms, db->modelSpaceId(), AcDb::kForRead), Acad::eOk);
  AcDbBlockTableRecordIterator* it = nullptr;
  ms->newIterator(it);
  AcDbEntity* e = nullptr;
  ASSERT_EQ(it->getEntity(e, AcDb::kForRead), Acad::eOk);
  delete it;
  ms->close();
  auto* pl = AcDb2dPolyline::cast(e);
  ASSERT_NE(pl, nullptr);
  AcDbObjectIterator* vi = pl->vertexIterator();
  for (; !vi->done(); vi->step()) {
    AcDb2dVertex* v = nullptr;
    ASSERT_EQ(pl->openVertex(v, vi->objectId(), AcDb::kForRead), Acad::eOk);
    widths.push_back({v->startWidth(), v->endWidth()});
    v->close();
  }
  delete vi;
  pl->close();
  EXPECT_EQ(widths, (std::vector<std::pair<double, double>>{{1.5, 0.5}, {0.25, 0}}));
  // Written back, the first vertex still gives no width of its own, the second its own.
  auto vertices = recordsOfType(tvxWriteDxf(db), "VERTEX");
  ASSERT_EQ(vertices.size(), 2u);
  EXPECT_FALSE(has(vertices[0], 40));
  EXPECT_FALSE(has(vertices[0], 41));
  EXPECT_EQ(value(vertices[1], 40), "0.25");
  EXPECT_EQ(value(vertices[1], 41), "0.0");
}
}  // namespace

namespace {
class DxfR12Test : public DbTest {
 protected:
  AcDbObjectId hatch(bool solid, double x) {
    auto* h = new AcDbHatch();
    h->setPattern(solid ? AcDbHatch::kPreDefined : AcDbHatch::kPreDefined, solid ? L"SOLID" : L"ANSI31");
    AcGePoint2dArray v;
    v.append(AcGePoint2d(x, 0));
    v.append(AcGePoint2d(x + 10, 0));
    v.append(AcGePoint2d(x + 10, 10));
    v.append(AcGePoint2d(x, 10));
    AcGeDoubleArray b;
    for (int i = 0; i < 4; ++i) b.append(i == 1 ? 0.4 : 0.0);
    h->appendLoop(1, v, b);
    return add(h);
  }
};

// R12 has its own layout: no subclass markers, owners or OBJECTS; kinds it lacks are written as the
// kinds it has, or left out and said; extended data stays; ezdxf and the platform read it back.
TEST_F(DxfR12Test, WrittenInTheR12LayoutAndReadBack) {
  add(new AcDbLine(AcGePoint3d(0, 0, 0), AcGePoint3d(10, 5, 0)));
  auto* pl = new AcDbPolyline();
  pl->addVertexAt(0, AcGePoint2d(0, 0), 0.5, 0.2, 0.2);
  pl->addVertexAt(1, AcGePoint2d(5, 0), 0, 0.2, 0.2);
  pl->addVertexAt(2, AcGePoint2d(5, 5), 0, 0.2, 0.2);
  pl->setClosed(true);
  add(pl);
  auto* mt = new AcDbMText();
  mt->setLocation(AcGePoint3d(0, 20, 0));
  mt->setTextHeight(2.5);
  mt->setContents(L"one\\Ptwo");
  add(mt);
  add(new AcDbEllipse(AcGePoint3d(30, 0, 0), AcGeVector3d::kZAxis, AcGeVector3d(5, 0, 0), 0.5));
  AcGePoint3dArray fit;
  for (double x : {0.0, 3.0, 6.0, 9.0}) fit.append(AcGePoint3d(x, std::fmod(x, 2.0) * 3, 0));
  add(new AcDbSpline(fit));
  hatch(true, 50);
  hatch(false, 70);
  auto* xl = new AcDbXline();
  xl->setUnitDir(AcGeVector3d::kXAxis);
  add(xl);
  acdbRegApp(L"TVXTEST");
  auto* tagged = new AcDbCircle(AcGePoint3d(0, 0, 0), AcGeVector3d::kZAxis, 1);
  resbuf* x = acutBuildList(1001, L"TVXTEST", 1000, L"kept", RTNONE);
  tagged->setXData(x);
  acutRelRb(x);
  add(tagged);

  std::string text = tvxWriteDxf(db, AcDb::kDHL_AC1009);
  EXPECT_EQ(db->tvxLastError(),
            L"converted for R12: 1 ELLIPSE to POLYLINE, 1 HATCH to LINE, 1 HATCH to SOLID, 1 MTEXT to TEXT, "
            L"1 SPLINE to POLYLINE; R12 has no form for 1 XLINE: left out");
  EXPECT_NE(text.find("AC1009"), std::string::npos);
  for (const char* absent : {"AcDbEntity", "OBJECTS", "CLASSES", "BLOCK_RECORD", "LWPOLYLINE", "MTEXT", "ELLIPSE",
                             "SPLINE", "HATCH", "XLINE", "\r\n330\r\n"})
    EXPECT_EQ(text.find(absent), std::string::npos) << absent;
  for (const auto& [code, v] : groupsOf(text)) EXPECT_TRUE(code < 90 || (code >= 210 && code < 240) || code >= 999) << code;
  EXPECT_EQ(recordsOfType(text, "TEXT").size(), 2u);  // the MTEXT's two lines
  EXPECT_EQ(recordsOfType(text, "POLYLINE").size(), 3u);  // polyline, ellipse, spline
  EXPECT_GT(recordsOfType(text, "SOLID").size(), 0u);
  EXPECT_GE(recordsOfType(text, "LINE").size(), 5u);  // the line and the pattern's lines
  EXPECT_NE(text.find("1001\r\nTVXTEST\r\n1000\r\nkept"), std::string::npos);

  AcDbDatabase again(false, true);
  std::wstring err;
  ASSERT_EQ(tvxReadDxf(&again, text, err), Acad::eOk) << std::string(err.begin(), err.end());
  std::string back = tvxWriteDxf(&again, AcDb::kDHL_AC1009);
  EXPECT_EQ(recordsOfType(back, "POLYLINE").size(), 3u);
  EXPECT_EQ(recordsOfType(back, "VERTEX").size(), recordsOfType(text, "VERTEX").size());
  EXPECT_NE(back.find("1001\r\nTVXTEST\r\n1000\r\nkept"), std::string::npos);

  if (tvxtest::EzdxfPython().empty()) return;
  std::string file = tvxtest::WriteFile(path("r12.dxf"), text), out;
  int rc = tvxtest::RunEzdxf("r12",
                             "import sys, ezdxf\n"
                             "doc = ezdxf.readfile(sys.argv[1])\n"
                             "a = doc.audit()\n"
                             "print(doc.dxfversion, len(doc.modelspace()), 'errors', len(a.errors))\n"
                             "for e in a.errors: print(e.message)\n",
                             file, out);
  EXPECT_EQ(rc, 0) << out;
  EXPECT_NE(out.find("AC1009"), std::string::npos) << out;
  EXPECT_NE(out.find("errors 0"), std::string::npos) << out;
}
}  // namespace

namespace {
class SplineFitTest : public DbTest {};

std::vector<AcGePoint3d> controlPoints(const AcDbSpline& s) {
  std::vector<AcGePoint3d> out;
  for (int i = 0; i < s.numControlPoints(); ++i) {
    AcGePoint3d p;
    s.getControlPointAt(i, p);
    out.push_back(p);
  }
  return out;
}

// Through fit points the host makes a cubic with both end derivatives: n + 2 control points,
// degree 3 even through three points; other readers that draw the control points (ezdxf's
// interpolation with the same end tangents) see the same curve.
TEST_F(SplineFitTest, FitPointsGiveTheHostsCubicWithEndDerivatives) {
  AcGePoint3dArray three;
  for (auto p : {AcGePoint3d(0, 0, 0), AcGePoint3d(30, 20, 0), AcGePoint3d(63, 0, 0)}) three.append(p);
  AcDbSpline s3(three, 4);
  EXPECT_EQ(s3.degree(), 3);
  EXPECT_EQ(s3.numControlPoints(), 5);
  AcGeVector3d st, et;
  ASSERT_EQ(s3.getFitTangents(st, et), Acad::eOk);
  EXPECT_TRUE(st.isZeroLength() && et.isZeroLength()) << "the tangents given stay none";
  tvxge::Curve c;
  ASSERT_TRUE(s3.tvxCurve(c));
  for (int i = 0; i < three.length(); ++i) {
    double t = 0;
    EXPECT_TRUE(c.paramAt(three[i], t)) << i;
  }
  AcGePoint3dArray two;
  two.append(AcGePoint3d(0, 0, 0));
  two.append(AcGePoint3d(9, 0, 0));
  EXPECT_EQ(AcDbSpline(two, 4).numControlPoints(), 4);

  if (tvxtest::EzdxfPython().empty()) return;
  AcGePoint3dArray six;
  for (auto p : {AcGePoint3d(0, 0, 0), AcGePoint3d(10, 8, 0), AcGePoint3d(22, 3, 0), AcGePoint3d(35, 12, 0),
                 AcGePoint3d(47, -4, 0), AcGePoint3d(63, 5, 0)})
    six.append(p);
  AcDbSpline free(six, 4);
  AcDbSpline tangents(six, AcGeVector3d(1, 1, 0), AcGeVector3d(1, -0.5, 0), 4);
  std::string out;
  std::string file = tvxtest::WriteFile(path("fit.txt"), "");
  int rc = tvxtest::RunEzdxf(
      "fit",
      "import sys\n"
      "from ezdxf.math import fit_points_to_cad_cv\n"
      "pts = [(0,0),(10,8),(22,3),(35,12),(47,-4),(63,5)]\n"
      "for s in (fit_points_to_cad_cv(pts, estimate='3-p'), fit_points_to_cad_cv(pts, tangents=[(1,1),(1,-0.5)])):\n"
      "    print(' '.join('%.12f %.12f' % (p.x, p.y) for p in s.control_points))\n",
      file, out);
  ASSERT_EQ(rc, 0) << out;
  std::istringstream lines(out);
  for (const AcDbSpline* s : {&free, &tangents}) {
    std::string line;
    ASSERT_TRUE(std::getline(lines, line)) << out;
    std::istringstream v(line);
    std::vector<AcGePoint3d> ours = controlPoints(*s);
    ASSERT_EQ(ours.size(), 8u);
    for (const auto& p : ours) {
      double x = 0, y = 0;
      v >> x >> y;
      EXPECT_NEAR(p.x, x, 1e-6);
      EXPECT_NEAR(p.y, y, 1e-6);
    }
  }
}

// A spline read with its control points keeps them through a save while nothing changes it.
TEST_F(SplineFitTest, AForeignSplinesControlPointsAreKeptAsRead) {
  AcGePoint3dArray fit;
  for (auto p : {AcGePoint3d(0, 0, 0), AcGePoint3d(3, 4, 0), AcGePoint3d(6, 0, 0), AcGePoint3d(9, 5, 0)}) fit.append(p);
  add(new AcDbSpline(fit, 4));
  std::string text = tvxWriteDxf(db);
  // Another program's control points for the same fit points: the first one's y becomes 0.25,
  // which comes back only when the control points are kept.
  size_t at = text.find("AcDbSpline");
  ASSERT_NE(at, std::string::npos);
  size_t y = text.find("\r\n 20\r\n", text.find("\r\n 10\r\n", at)) + 8;
  std::string edited = text.substr(0, y) + "0.25" + text.substr(text.find("\r\n", y));
  AcDbDatabase again(false, true);
  std::wstring err;
  ASSERT_EQ(tvxReadDxf(&again, edited, err), Acad::eOk) << std::string(err.begin(), err.end());
  std::string back = tvxWriteDxf(&again);
  size_t b = back.find("AcDbSpline");
  ASSERT_NE(b, std::string::npos);
  EXPECT_NE(back.find("\r\n 20\r\n0.25\r\n", b), std::string::npos);
}
}  // namespace

namespace {
class DxfNamesTest : public DbTest {};

std::string codePageOf(const std::string& text) {
  size_t at = text.find("$DWGCODEPAGE");
  if (at == std::string::npos) return "";
  size_t v = text.find("\r\n", text.find("\r\n", at) + 2) + 2;  // past the group code
  return text.substr(v, text.find("\r\n", v) - v);
}

// A drawing holding Japanese text is written in the Japanese host's code page, in every version.
TEST_F(DxfNamesTest, JapaneseTextIsWrittenWithTheJapaneseCodePage) {
  EXPECT_EQ(codePageOf(tvxWriteDxf(db)), "ANSI_1252");
  add(new AcDbText(AcGePoint3d(0, 0, 0), L"\u56F3\u9762 \uFF71", AcDbObjectId(), 2.5, 0));
  for (auto v : {AcDb::kDHL_AC1032, AcDb::kDHL_AC1015, AcDb::kDHL_AC1009}) {
    std::string text = tvxWriteDxf(db, v);
    EXPECT_EQ(codePageOf(text), "ANSI_932") << v;
    EXPECT_LT(text.find("$DWGCODEPAGE"), text.find("ENTITIES"));
    EXPECT_LT(text.find("$ACADVER"), 128u);
    AcDbDatabase again(false, true);
    std::wstring err;
    ASSERT_EQ(tvxReadDxf(&again, text, err), Acad::eOk);
    EXPECT_NE(tvxWriteDxf(&again).find("\xE5\x9B\xB3\xE9\x9D\xA2"), std::string::npos) << v;
  }
}

// A saved file is the writer's text byte for byte, also when the drawing is written in pieces and
// Japanese text far into it changes the code page the header gave at its start.
TEST_F(DxfNamesTest, SavedFileIsTheWrittenTextWhenLateTextChangesTheCodePage) {
  for (int i = 0; i < 20000; ++i)
    add(new AcDbLine(AcGePoint3d(i, 0, 0), AcGePoint3d(i, 1, 0)));
  std::string plain = tvxWriteDxf(db);
  ASSERT_GT(plain.size(), 2u << 20);  // more than one piece
  ASSERT_EQ(db->saveAs(wpath("plain.dxf").c_str(), false), Acad::eOk);
  EXPECT_EQ(tvxtest::ReadFile(path("plain.dxf")), plain);
  add(new AcDbText(AcGePoint3d(0, 0, 0), L"\u56F3\u9762", AcDbObjectId(), 2.5, 0));
  for (auto v : {AcDb::kDHL_AC1032, AcDb::kDHL_AC1015}) {
    std::string text = tvxWriteDxf(db, v);
    EXPECT_EQ(codePageOf(text), "ANSI_932") << v;
    ASSERT_EQ(db->saveAs(wpath("late.dxf").c_str(), false, v), Acad::eOk);
    EXPECT_EQ(tvxtest::ReadFile(path("late.dxf")), text) << v;
    ASSERT_EQ(db->dxfOut(wpath("late_out.dxf").c_str(), 16, v), Acad::eOk);
    EXPECT_EQ(tvxtest::ReadFile(path("late_out.dxf")), text) << v;
  }
}

// A drawing of hundreds of thousands of groups reads back whole, and a fault far into it is named
// by its own line.
TEST_F(DxfNamesTest, LargeDrawingsReadWholeAndFaultsFarInNameTheirLine) {
  for (int i = 0; i < 20000; ++i)
    add(new AcDbLine(AcGePoint3d(i, 0, 0), AcGePoint3d(i, 1, 0)));
  std::string text = tvxWriteDxf(db);
  AcDbDatabase again(false, true);
  std::wstring err;
  ASSERT_EQ(tvxReadDxf(&again, text, err), Acad::eOk) << std::string(err.begin(), err.end());
  EXPECT_EQ(tvxWriteDxf(&again), text);
  // The start x of the last line but one: a value no reader takes.
  size_t last = text.rfind("AcDbLine", text.rfind("AcDbLine") - 1);
  size_t value = text.find(" 10\r\n", last) + 5;
  std::string bad = text.substr(0, value) + "x" + text.substr(text.find("\r\n", value));
  int line = 0;
  AcDbDatabase failed(false, true);
  EXPECT_NE(tvxReadDxf(&failed, bad, err, &line), Acad::eOk);
  EXPECT_EQ(line, 1 + std::count(bad.begin(), bad.begin() + static_cast<long>(value), '\n'));
  EXPECT_NE(err.find(L"line " + std::to_wstring(line) + L": bad value for group 10"), std::wstring::npos)
      << std::string(err.begin(), err.end());
}

// Handles are found whatever their spread: small ones, ones far past every other, one given before
// the object it names (a reactor), and they are written back as read.
TEST_F(DxfNamesTest, HandlesFarApartAreFoundAndKept) {
  const std::vector<std::pair<std::string, double>> lines = {
      {"2A", 1}, {"FFFFFFFFFF", 2}, {"10000", 3}, {"3", 4}, {"7FFFFFFF00000001", 5}};
  G file{{0, "SECTION"}, {2, "HEADER"}, {9, "$ACADVER"}, {1, "AC1015"}, {0, "ENDSEC"},
         {0, "SECTION"}, {2, "ENTITIES"}};
  for (const auto& [handle, x] : lines) {
    std::string v = std::to_string(x);
    file.insert(file.end(), {{0, "LINE"}, {5, handle}, {102, "{ACAD_REACTORS"}, {330, "FFFFFFFFFF"}, {102, "}"},
                             {8, "0"}, {10, v}, {20, "0"}, {30, "0"}, {11, v}, {21, "1"}, {31, "0"}});
  }
  file.insert(file.end(), {{0, "ENDSEC"}, {0, "EOF"}});
  AcDbDatabase in(false, true);
  std::wstring err;
  ASSERT_EQ(tvxReadDxf(&in, dxf(file), err), Acad::eOk) << std::string(err.begin(), err.end());
  std::string back = tvxWriteDxf(&in);
  for (const auto& [handle, x] : lines) {
    AcDbObjectId id;
    ASSERT_EQ(in.getAcDbObjectId(id, false, AcDbHandle(std::stoull(handle, nullptr, 16))), Acad::eOk) << handle;
    AcDbLine* line = nullptr;
    ASSERT_EQ(acdbOpenObject(line, id, AcDb::kForRead), Acad::eOk) << handle;
    EXPECT_EQ(line->startPoint().x, x) << handle;
    line->close();
    EXPECT_NE(back.find("\r\n  5\r\n" + handle + "\r\n"), std::string::npos) << handle;
  }
  AcDbObjectId none;
  EXPECT_NE(in.getAcDbObjectId(none, false, AcDbHandle(0x2B)), Acad::eOk);
}

// Records without a handle (R12) and the records a drawing must have get handles above every
// handle of the file, those given after them too, so that no record of the file loses its own.
TEST_F(DxfNamesTest, OwnHandlesAreAboveEveryHandleOfTheFile) {
  auto line = [](const char* handle, const char* x) {
    G g{{0, "LINE"}};
    if (*handle) g.push_back({5, handle});
    g.insert(g.end(), {{8, "0"}, {10, x}, {20, "0"}, {30, "0"}, {11, "9"}, {21, "1"}, {31, "0"}});
    return g;
  };
  G file{{0, "SECTION"}, {2, "HEADER"}, {9, "$ACADVER"}, {1, "AC1009"}, {0, "ENDSEC"},
         {0, "SECTION"}, {2, "ENTITIES"}};
  for (const G& rec : {line("", "1"), line("2A", "2"), line("", "3"), line("500", "4")})
    file.insert(file.end(), rec.begin(), rec.end());
  // Enough more for the file to be read in pieces.
  for (int k = 0; k < 20000; ++k) {
    G more = line("", "-1");
    file.insert(file.end(), more.begin(), more.end());
  }
  file.insert(file.end(), {{0, "ENDSEC"}, {0, "EOF"}});
  std::string text = dxf(file);
  ASSERT_GT(text.size(), 1u << 20);
  AcDbDatabase fromText(false, true);
  std::wstring err;
  ASSERT_EQ(tvxReadDxf(&fromText, text, err), Acad::eOk) << std::string(err.begin(), err.end());
  tvxtest::WriteFile(path("own_handles.dxf"), text);
  AcDbDatabase in(false, true);
  ASSERT_EQ(in.readDwgFile(wpath("own_handles.dxf").c_str()), Acad::eOk)
      << std::string(in.tvxLastError().begin(), in.tvxLastError().end());
  EXPECT_EQ(tvxWriteDxf(&in), tvxWriteDxf(&fromText));
  std::map<double, std::uint64_t> handleByX;
  AcDbBlockTableRecord* ms = nullptr;
  ASSERT_EQ(acdbOpenObject(ms, in.modelSpaceId(), AcDb::kForRead), Acad::eOk);
  AcDbBlockTableRecordIterator* it = nullptr;
  ms->newIterator(it);
  for (; !it->done(); it->step()) {
    AcDbEntity* e = nullptr;
    ASSERT_EQ(it->getEntity(e, AcDb::kForRead), Acad::eOk);
    if (auto* l = AcDbLine::cast(e); l && l->startPoint().x > 0) handleByX[l->startPoint().x] = l->objectId().handle();
    e->close();
  }
  delete it;
  ms->close();
  ASSERT_EQ(handleByX.size(), 4u);
  EXPECT_EQ(handleByX[2], 0x2Au);
  EXPECT_EQ(handleByX[4], 0x500u);
  EXPECT_GT(handleByX[1], 0x500u);
  EXPECT_GT(handleByX[3], handleByX[1]);
  EXPECT_GT(static_cast<std::uint64_t>(in.modelSpaceId().handle()), 0x500u);
  EXPECT_GT(static_cast<std::uint64_t>(in.handseed()), handleByX[3]);
}

// Entities name their layer and line type in any case, tables share names, and a name may come
// between others many times: each entity gets the record of its own table by that name.
TEST_F(DxfNamesTest, EachNameFindsTheRecordOfItsOwnTable) {
  G file{{0, "SECTION"}, {2, "HEADER"}, {9, "$ACADVER"}, {1, "AC1009"}, {0, "ENDSEC"},
         {0, "SECTION"}, {2, "TABLES"}, {0, "TABLE"}, {2, "LTYPE"}, {70, "1"},
         {0, "LTYPE"}, {2, "A"}, {70, "0"}, {3, ""}, {72, "65"}, {73, "0"}, {40, "0.0"},
         {0, "ENDTAB"}, {0, "TABLE"}, {2, "LAYER"}, {70, "2"},
         {0, "LAYER"}, {2, "A"}, {70, "0"}, {62, "1"}, {6, "CONTINUOUS"},
         {0, "LAYER"}, {2, "B"}, {70, "0"}, {62, "2"}, {6, "A"},
         {0, "ENDTAB"}, {0, "ENDSEC"}, {0, "SECTION"}, {2, "ENTITIES"}};
  const std::pair<const char*, const char*> named[] = {{"A", "A"}, {"b", "a"}, {"a", "BYLAYER"}, {"B", "A"},
                                                       {"A", "a"}, {"C", "A"}, {"c", "BYLAYER"}, {"A", "A"}};
  for (const auto& [layer, linetype] : named)
    file.insert(file.end(), {{0, "LINE"}, {8, layer}, {6, linetype}, {10, "0"}, {20, "0"}, {30, "0"},
                             {11, "1"}, {21, "1"}, {31, "0"}});
  file.insert(file.end(), {{0, "ENDSEC"}, {0, "EOF"}});
  AcDbDatabase in(false, true);
  std::wstring err;
  ASSERT_EQ(tvxReadDxf(&in, dxf(file), err), Acad::eOk) << std::string(err.begin(), err.end());
  auto idIn = [](AcDbObjectId table, const std::string& name) {
    AcDbSymbolTable* t = nullptr;
    EXPECT_EQ(acdbOpenObject(t, table, AcDb::kForRead), Acad::eOk);
    AcDbObjectId id;
    EXPECT_EQ(t->getAt(std::wstring(name.begin(), name.end()).c_str(), id), Acad::eOk) << name;
    t->close();
    return id;
  };
  AcDbBlockTableRecord* ms = nullptr;
  ASSERT_EQ(acdbOpenObject(ms, in.modelSpaceId(), AcDb::kForRead), Acad::eOk);
  AcDbBlockTableRecordIterator* it = nullptr;
  ms->newIterator(it);
  size_t k = 0;
  for (; !it->done(); it->step(), ++k) {
    ASSERT_LT(k, std::size(named));
    AcDbEntity* e = nullptr;
    ASSERT_EQ(it->getEntity(e, AcDb::kForRead), Acad::eOk);
    EXPECT_EQ(e->layerId(), idIn(in.layerTableId(), named[k].first)) << k;
    EXPECT_EQ(e->linetypeId(), idIn(in.linetypeTableId(), named[k].second)) << k;
    e->close();
  }
  delete it;
  ms->close();
  EXPECT_EQ(k, std::size(named));
}

// Names are kept as read: a text style the file names but does not define stays that style; a
// layer name the host refuses ("?") is read with "_" and the rename is said.
TEST_F(DxfNamesTest, NamesAreKeptAsReadAndRenamesAreSaid) {
  G file{{0, "SECTION"}, {2, "HEADER"}, {9, "$ACADVER"}, {1, "AC1015"}, {0, "ENDSEC"},
         {0, "SECTION"}, {2, "ENTITIES"},
         {0, "MTEXT"}, {8, "A?B"}, {10, "0"}, {20, "0"}, {30, "0"}, {40, "2.5"}, {1, "styled"}, {7, "ROMANS"},
         {0, "LINE"}, {8, "A?B"}, {10, "0"}, {20, "0"}, {30, "0"}, {11, "1"}, {21, "0"}, {31, "0"},
         {0, "ENDSEC"}, {0, "EOF"}};
  std::string name = path("names.dxf");
  tvxtest::WriteFile(name, dxf(file));
  AcDbDatabase in(false, true);
  ASSERT_EQ(in.readDwgFile(wpath("names.dxf").c_str()), Acad::eOk);
  EXPECT_EQ(in.tvxLastError(), L"layer \"A?B\" read as \"A_B\"");
  std::string text = tvxWriteDxf(&in);
  auto mtexts = recordsOfType(text, "MTEXT");
  ASSERT_EQ(mtexts.size(), 1u);
  EXPECT_EQ(value(mtexts[0], 7), "ROMANS");
  EXPECT_EQ(value(mtexts[0], 8), "A_B");
  AcDbTextStyleTable* t = nullptr;
  ASSERT_EQ(in.getTextStyleTable(t, AcDb::kForRead), Acad::eOk);
  EXPECT_TRUE(t->has(L"ROMANS"));
  t->close();
  // A file without anything to rename reads without a word.
  AcDbDatabase plain(false, true);
  ASSERT_EQ(db->saveAs(wpath("plain.dxf").c_str(), false), Acad::eOk);
  ASSERT_EQ(plain.readDwgFile(wpath("plain.dxf").c_str()), Acad::eOk);
  EXPECT_EQ(plain.tvxLastError(), L"");
}

// Extended data is kept up to the host's 16 KB per application: a larger application's data is
// left out and said (object type, application, count); the object, and other applications' data
// of it, stay.
TEST_F(DxfNamesTest, ExtendedDataOverTheLimitIsLeftOutAndSaid) {
  G line{{0, "LINE"}, {8, "0"}, {10, "0"}, {20, "0"}, {30, "0"}, {11, "1"}, {21, "0"}, {31, "0"},
         {1001, "SMALL"}, {1000, "kept"}, {1001, "BIG"}};
  for (int i = 0; i < 400; ++i) line.push_back({1000, std::string(60, 'x')});
  G file{{0, "SECTION"}, {2, "HEADER"}, {9, "$ACADVER"}, {1, "AC1015"}, {0, "ENDSEC"},
         {0, "SECTION"}, {2, "TABLES"}, {0, "TABLE"}, {2, "APPID"}, {70, "2"},
         {0, "APPID"}, {2, "SMALL"}, {70, "0"}, {0, "APPID"}, {2, "BIG"}, {70, "0"}, {0, "ENDTAB"}, {0, "ENDSEC"},
         {0, "SECTION"}, {2, "ENTITIES"}};
  file.insert(file.end(), line.begin(), line.end());
  file.insert(file.end(), line.begin(), line.end());
  file.insert(file.end(), {{0, "ENDSEC"}, {0, "EOF"}});
  AcDbDatabase in(false, true);
  std::wstring err;
  ASSERT_EQ(tvxReadDxf(&in, dxf(file), err), Acad::eOk) << err;
  EXPECT_EQ(err, L"extended data over 16 KB left out: LINE BIG (2)");
  auto lines = recordsOfType(tvxWriteDxf(&in), "LINE");
  ASSERT_EQ(lines.size(), 2u);
  for (const G& rec : lines) {
    EXPECT_EQ(value(rec, 1001), "SMALL");
    EXPECT_EQ(value(rec, 1000), "kept");
  }
}

// Extended data whose lists the file leaves open, or closes once too often, is written balanced
// (other readers refuse the whole file otherwise), and the read says so; balanced lists, and the
// other applications' data, stay as they were.
TEST_F(DxfNamesTest, ExtendedDataListsLeftOpenAreClosedAndSaid) {
  const struct {
    const char* name;
    G xdata, written;
  } cases[] = {
      {"left open", {{1001, "ONE"}, {1002, "{"}, {1002, "{"}, {1000, "x"}, {1001, "TWO"}, {1000, "y"}},
       {{1001, "ONE"}, {1002, "{"}, {1002, "{"}, {1000, "x"}, {1002, "}"}, {1002, "}"}, {1001, "TWO"}, {1000, "y"}}},
      {"closed too often", {{1001, "ONE"}, {1002, "}"}, {1000, "x"}, {1002, "{"}, {1002, "}"}, {1002, "}"}},
       {{1001, "ONE"}, {1000, "x"}, {1002, "{"}, {1002, "}"}}},
      {"balanced", {{1001, "ONE"}, {1002, "{"}, {1000, "x"}, {1002, "}"}, {1001, "TWO"}, {1002, "{"}, {1002, "}"}},
       {{1001, "ONE"}, {1002, "{"}, {1000, "x"}, {1002, "}"}, {1001, "TWO"}, {1002, "{"}, {1002, "}"}}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    G file{{0, "SECTION"}, {2, "HEADER"}, {9, "$ACADVER"}, {1, "AC1015"}, {0, "ENDSEC"},
           {0, "SECTION"}, {2, "TABLES"}, {0, "TABLE"}, {2, "APPID"}, {70, "2"},
           {0, "APPID"}, {2, "ONE"}, {70, "0"}, {0, "APPID"}, {2, "TWO"}, {70, "0"}, {0, "ENDTAB"}, {0, "ENDSEC"},
           {0, "SECTION"}, {2, "ENTITIES"},
           {0, "LINE"}, {8, "0"}, {10, "0"}, {20, "0"}, {30, "0"}, {11, "1"}, {21, "0"}, {31, "0"}};
    file.insert(file.end(), c.xdata.begin(), c.xdata.end());
    file.insert(file.end(), {{0, "ENDSEC"}, {0, "EOF"}});
    AcDbDatabase in(false, true);
    std::wstring err;
    ASSERT_EQ(tvxReadDxf(&in, dxf(file), err), Acad::eOk) << std::string(err.begin(), err.end());
    EXPECT_EQ(err, c.xdata == c.written ? L"" : L"extended data lists not closed in the file closed: LINE ONE (1)");
    auto lines = recordsOfType(tvxWriteDxf(&in), "LINE");
    ASSERT_EQ(lines.size(), 1u);
    G xdata;
    for (const auto& g : lines[0])
      if (g.first >= 1000) xdata.push_back(g);
    EXPECT_EQ(xdata, c.written);
  }
}
}  // namespace

namespace {
class DxfR12InputTest : public DbTest {};

// Groups of an R12 record that the platform does not model (a view port's snap and grid) are its
// own part's: after its name and its subclass marker, in R12 after its name again.
TEST_F(DxfR12InputTest, GroupsNotModelledFollowTheRecordsName) {
  G r12{{0, "SECTION"}, {2, "HEADER"}, {9, "$ACADVER"}, {1, "AC1009"}, {0, "ENDSEC"},
        {0, "SECTION"}, {2, "TABLES"}, {0, "TABLE"}, {2, "VPORT"}, {70, "1"},
        {0, "VPORT"}, {2, "*ACTIVE"}, {70, "0"}, {10, "0.0"}, {20, "0.0"}, {11, "1.0"}, {21, "1.0"},
        {12, "5.0"}, {22, "5.0"}, {13, "0.0"}, {23, "0.0"}, {14, "10.0"}, {24, "10.0"}, {40, "10.0"}, {41, "1.0"},
        {75, "0"}, {76, "1"}, {0, "ENDTAB"}, {0, "ENDSEC"},
        {0, "SECTION"}, {2, "ENTITIES"}, {0, "ENDSEC"}, {0, "EOF"}};
  AcDbDatabase in(false, true);
  std::wstring err;
  ASSERT_EQ(tvxReadDxf(&in, dxf(r12), err), Acad::eOk) << std::string(err.begin(), err.end());
  for (AcDb::AcDbDwgVersion version : {AcDb::kDHL_AC1032, AcDb::kDHL_AC1009}) {
    SCOPED_TRACE(version);
    auto vports = recordsOfType(tvxWriteDxf(&in, version), "VPORT");
    auto active = std::find_if(vports.begin(), vports.end(), [](const G& r) { return value(r, 2) == "*ACTIVE"; });
    ASSERT_NE(active, vports.end());
    auto at = [&](int code, const char* v = nullptr) {
      for (size_t k = 0; k < active->size(); ++k)
        if ((*active)[k].first == code && (!v || (*active)[k].second == v)) return static_cast<long>(k);
      return -1L;
    };
    ASSERT_GE(at(13), 0);
    ASSERT_GE(at(76), 0);
    EXPECT_LT(at(2), at(13));
    if (version == AcDb::kDHL_AC1009) {
      EXPECT_EQ(at(2), 0);
      EXPECT_EQ(at(100), -1);
    } else {
      EXPECT_LT(at(100, "AcDbViewportTableRecord"), at(2));
    }
  }
}

// An R12 dimension style names its arrow blocks in 5, 6 and 7; a BLOCK keeps its extended data.
TEST_F(DxfR12InputTest, ArrowNamesAndBlockExtendedDataAreKept) {
  G r12{{0, "SECTION"}, {2, "HEADER"}, {9, "$ACADVER"}, {1, "AC1009"}, {0, "ENDSEC"},
        {0, "SECTION"}, {2, "TABLES"},
        {0, "TABLE"}, {2, "APPID"}, {70, "1"}, {0, "APPID"}, {2, "TVXBLK"}, {70, "0"}, {0, "ENDTAB"},
        {0, "TABLE"}, {2, "DIMSTYLE"}, {70, "1"},
        {0, "DIMSTYLE"}, {2, "ARCH"}, {70, "0"}, {3, ""}, {4, ""}, {5, "ARCHTICK"}, {6, "CLOSEDBLANK"}, {7, "MYARROW"},
        {40, "1.0"}, {0, "ENDTAB"}, {0, "ENDSEC"},
        {0, "SECTION"}, {2, "BLOCKS"},
        {0, "BLOCK"}, {8, "0"}, {2, "MYARROW"}, {70, "0"}, {10, "0"}, {20, "0"}, {30, "0"},
        {1001, "TVXBLK"}, {1000, "block data"}, {1070, "7"},
        {0, "LINE"}, {8, "0"}, {10, "0"}, {20, "0"}, {30, "0"}, {11, "-1"}, {21, "0"}, {31, "0"},
        {0, "ENDBLK"}, {8, "0"}, {0, "ENDSEC"},
        {0, "EOF"}};
  std::wstring err;
  ASSERT_EQ(tvxReadDxf(db, dxf(r12), err), Acad::eOk) << std::string(err.begin(), err.end());
  AcDbDimStyleTable* t = nullptr;
  ASSERT_EQ(db->getDimStyleTable(t, AcDb::kForRead), Acad::eOk);
  AcDbDimStyleTableRecord* ds = nullptr;
  ASSERT_EQ(t->getAt(L"ARCH", ds, AcDb::kForRead), Acad::eOk);
  t->close();
  auto nameOf = [](AcDbObjectId id) {
    AcDbBlockTableRecord* b = nullptr;
    if (acdbOpenObject(b, id, AcDb::kForRead) != Acad::eOk) return std::wstring(L"<none>");
    const ACHAR* n = nullptr;
    b->getName(n);
    std::wstring r = n;
    b->close();
    return r;
  };
  EXPECT_EQ(nameOf(ds->dimblk()), L"_ArchTick");
  EXPECT_EQ(nameOf(ds->dimblk1()), L"_ClosedBlank");
  EXPECT_EQ(nameOf(ds->dimblk2()), L"MYARROW");
  ds->close();
  for (auto v : {AcDb::kDHL_AC1032, AcDb::kDHL_AC1009}) {
    std::string text = tvxWriteDxf(db, v);
    size_t block = text.find("\r\nMYARROW\r\n", text.find("BLOCKS"));
    ASSERT_NE(block, std::string::npos);
    size_t data = text.find("1001\r\nTVXBLK\r\n1000\r\nblock data\r\n1070\r\n7\r\n", block);
    EXPECT_LT(data, text.find("ENDBLK", block)) << v;
    if (v == AcDb::kDHL_AC1009) {
      auto styles = recordsOfType(text, "DIMSTYLE");
      ASSERT_FALSE(styles.empty());
      G arch;
      for (const auto& s : styles)
        if (value(s, 2) == "ARCH") arch = s;
      EXPECT_EQ(value(arch, 5), "_ArchTick");
      EXPECT_EQ(value(arch, 7), "MYARROW");
    }
  }
}
}  // namespace

namespace {
class DxfMTextTest : public DbTest {};

// Another program's MTEXT turned by its rotation (50, degrees) and no direction is written with the
// direction of that rotation and no 50, in model space and in blocks alike (dimension blocks too).
TEST_F(DxfMTextTest, ARotationBecomesTheDirection) {
  G mtext{{0, "MTEXT"}, {8, "0"}, {100, "AcDbEntity"}, {100, "AcDbMText"}, {10, "0"}, {20, "0"}, {30, "0"},
          {40, "2.5"}, {1, "turned"}, {50, "30"}};
  G file{{0, "SECTION"}, {2, "HEADER"}, {9, "$ACADVER"}, {1, "AC1015"}, {0, "ENDSEC"},
         {0, "SECTION"}, {2, "BLOCKS"},
         {0, "BLOCK"}, {8, "0"}, {2, "*D1"}, {70, "1"}, {10, "0"}, {20, "0"}, {30, "0"}};
  file.insert(file.end(), mtext.begin(), mtext.end());
  file.insert(file.end(), {{0, "ENDBLK"}, {8, "0"}, {0, "ENDSEC"}, {0, "SECTION"}, {2, "ENTITIES"}});
  file.insert(file.end(), mtext.begin(), mtext.end());
  file.insert(file.end(), {{0, "ENDSEC"}, {0, "EOF"}});
  std::wstring err;
  ASSERT_EQ(tvxReadDxf(db, dxf(file), err), Acad::eOk) << std::string(err.begin(), err.end());
  auto* m = AcDbMText::cast([&] {
    AcDbBlockTableRecord* ms = nullptr;
    acdbOpenObject(ms, db->modelSpaceId(), AcDb::kForRead);
    AcDbBlockTableRecordIterator* it = nullptr;
    ms->newIterator(it);
    AcDbEntity* e = nullptr;
    it->getEntity(e, AcDb::kForRead);
    delete it;
    ms->close();
    return e;
  }());
  ASSERT_NE(m, nullptr);
  EXPECT_NEAR(m->rotation(), 0.5235987755982988, 1e-12);
  m->close();
  auto written = recordsOfType(tvxWriteDxf(db), "MTEXT");
  ASSERT_EQ(written.size(), 2u);
  for (const auto& r : written) {
    EXPECT_FALSE(has(r, 50));
    EXPECT_NEAR(std::atof(value(r, 11).c_str()), std::sqrt(3.0) / 2, 1e-12);
    EXPECT_NEAR(std::atof(value(r, 21).c_str()), 0.5, 1e-12);
  }
}
}  // namespace

namespace {
// The platform's own MTEXTs are written in the same one form: a dimension's text in its block and
// a turned MTEXT of an ordinary block carry the direction of their rotation and no 50.
TEST_F(DxfMTextTest, OwnTextsInBlocksCarryOnlyTheirDirection) {
  const double a = std::atan2(1.0, 2.0);
  add(new AcDbAlignedDimension(AcGePoint3d(0, 0, 0), AcGePoint3d(20, 10, 0), AcGePoint3d(-5, 10, 0), nullptr));
  AcDbBlockTable* bt = nullptr;
  ASSERT_EQ(db->getBlockTable(bt, AcDb::kForWrite), Acad::eOk);
  auto* rec = new AcDbBlockTableRecord();
  rec->setName(L"TURNED");
  AcDbObjectId recId;
  ASSERT_EQ(bt->add(recId, rec), Acad::eOk);
  bt->close();
  auto* m = new AcDbMText();
  m->setContents(L"turned");
  m->setRotation(a);
  AcDbObjectId mid;
  ASSERT_EQ(rec->appendAcDbEntity(mid, m), Acad::eOk);
  m->close();
  rec->close();
  auto written = recordsOfType(tvxWriteDxf(db), "MTEXT");
  ASSERT_EQ(written.size(), 2u);
  for (const auto& r : written) {
    EXPECT_FALSE(has(r, 50)) << value(r, 1);
    EXPECT_NEAR(std::atof(value(r, 11).c_str()), 2 / std::sqrt(5.0), 1e-9) << value(r, 1);
    EXPECT_NEAR(std::atof(value(r, 21).c_str()), 1 / std::sqrt(5.0), 1e-9) << value(r, 1);
  }
}
}  // namespace

namespace {
class DxfOwnersTest : public DbTest {};

// Dictionaries a file leaves without their owner get their parent; the LAYER table keeps its
// extension dictionary; a second layout's block and entities are in paper space.
TEST_F(DxfOwnersTest, OwnersAndLinksAreWrittenAsTheHostHasThem) {
  G file{{0, "SECTION"}, {2, "HEADER"}, {9, "$ACADVER"}, {1, "AC1015"}, {0, "ENDSEC"},
         {0, "SECTION"}, {2, "TABLES"},
         {0, "TABLE"}, {2, "LAYER"}, {5, "2"}, {102, "{ACAD_XDICTIONARY"}, {360, "F0"}, {102, "}"}, {330, "0"},
         {100, "AcDbSymbolTable"}, {70, "1"},
         {0, "LAYER"}, {5, "10"}, {330, "2"}, {100, "AcDbSymbolTableRecord"}, {100, "AcDbLayerTableRecord"},
         {2, "0"}, {70, "0"}, {62, "7"}, {6, "Continuous"},
         {0, "ENDTAB"}, {0, "ENDSEC"},
         {0, "SECTION"}, {2, "OBJECTS"},
         {0, "DICTIONARY"}, {5, "C"}, {330, "0"}, {100, "AcDbDictionary"}, {3, "MYDICT"}, {350, "E0"},
         {0, "DICTIONARY"}, {5, "E0"}, {100, "AcDbDictionary"}, {3, "INNER"}, {350, "E1"},
         {0, "XRECORD"}, {5, "E1"}, {100, "AcDbXrecord"}, {1, "kept"},
         {0, "DICTIONARY"}, {5, "F0"}, {100, "AcDbDictionary"},
         {0, "ENDSEC"}, {0, "EOF"}};
  std::wstring err;
  ASSERT_EQ(tvxReadDxf(db, dxf(file), err), Acad::eOk) << std::string(err.begin(), err.end());
  std::string text = tvxWriteDxf(db);
  auto ownerOf = [&](const std::string& handle) {
    size_t at = text.find("\r\n  5\r\n" + handle + "\r\n");
    if (at == std::string::npos) return std::string("<none>");
    size_t o = text.find("\r\n330\r\n", at) + 7;
    return text.substr(o, text.find("\r\n", o) - o);
  };
  EXPECT_EQ(ownerOf("E0"), "C");
  EXPECT_EQ(ownerOf("E1"), "E0");
  EXPECT_EQ(ownerOf("F0"), "2");
  size_t layer = text.find("\r\nLAYER\r\n  5\r\n2\r\n");
  ASSERT_NE(layer, std::string::npos);
  EXPECT_LT(text.find("102\r\n{ACAD_XDICTIONARY\r\n360\r\nF0\r\n102\r\n}\r\n330\r\n0\r\n", layer),
            text.find("AcDbSymbolTable", layer));
}
}  // namespace

namespace {
class DxfBodiesTest : public DbTest {};

std::string sectionOf(const std::string& text, const std::string& name) {
  size_t at = text.find("\r\n  2\r\n" + name + "\r\n");
  if (at == std::string::npos) return "";
  return text.substr(at, text.find("ENDSEC", at) - at);
}

// A solid of a file from R2013 keeps its modeler body (the ACDSDATA section) through a save in
// R2018; saved where the body has no form (R2010), the save says which kinds and how many.
TEST_F(DxfBodiesTest, KeptSolidsKeepTheirBodyOrTheSaveSaysSo) {
  auto* c = new AcDbCircle(AcGePoint3d(0, 0, 0), AcGeVector3d::kZAxis, 5);
  AcDbVoidPtrArray curves, regions;
  curves.append(c);
  ASSERT_EQ(AcDbRegion::createFromCurves(curves, regions), Acad::eOk);
  ASSERT_EQ(regions.length(), 1);
  add(static_cast<AcDbRegion*>(regions[0]));
  delete c;
  // Another program's solid: the same body under the 3DSOLID kind, which the platform keeps as read.
  std::string text = tvxWriteDxf(db, AcDb::kDHL_AC1027);
  size_t at = text.find("\r\nREGION\r\n", text.find("ENTITIES"));
  ASSERT_NE(at, std::string::npos);
  text.replace(at, 10, "\r\n3DSOLID\r\n");
  std::string body = sectionOf(text, "ACDSDATA");
  ASSERT_NE(body.find("ASM_Data"), std::string::npos);
  AcDbDatabase foreign(false, true);
  std::wstring err;
  ASSERT_EQ(tvxReadDxf(&foreign, text, err), Acad::eOk) << std::string(err.begin(), err.end());
  std::string saved = tvxWriteDxf(&foreign, AcDb::kDHL_AC1032);
  EXPECT_EQ(foreign.tvxLastError(), L"");
  EXPECT_EQ(sectionOf(saved, "ACDSDATA"), body);
  tvxWriteDxf(&foreign, AcDb::kDHL_AC1024);
  EXPECT_EQ(foreign.tvxLastError(),
            L"modeler bodies kept in the form they were read, which readers of AC1024 cannot read: 1 3DSOLID");
}
}  // namespace

// Two blocks of a foreign file that insert each other: the drawing reads, the insert that closes
// the loop is kept but not followed (and said), and extents and saving end.
TEST_F(DxfNamesTest, BlocksThatInsertEachOtherAreReadAndNotFollowedRoundTheLoop) {
  G file{{0, "SECTION"}, {2, "HEADER"}, {9, "$ACADVER"}, {1, "AC1009"}, {0, "ENDSEC"},
         {0, "SECTION"}, {2, "BLOCKS"},
         {0, "BLOCK"}, {8, "0"}, {2, "B1"}, {70, "0"}, {10, "0"}, {20, "0"}, {30, "0"},
         {0, "LINE"}, {8, "0"}, {10, "0"}, {20, "0"}, {30, "0"}, {11, "1"}, {21, "1"}, {31, "0"},
         {0, "INSERT"}, {8, "0"}, {2, "B2"}, {10, "2"}, {20, "0"}, {30, "0"},
         {0, "ENDBLK"}, {8, "0"},
         {0, "BLOCK"}, {8, "0"}, {2, "B2"}, {70, "0"}, {10, "0"}, {20, "0"}, {30, "0"},
         {0, "CIRCLE"}, {8, "0"}, {10, "0"}, {20, "0"}, {30, "0"}, {40, "1"},
         {0, "INSERT"}, {8, "0"}, {2, "B1"}, {10, "0"}, {20, "2"}, {30, "0"},
         {0, "ENDBLK"}, {8, "0"},
         {0, "ENDSEC"},
         {0, "SECTION"}, {2, "ENTITIES"},
         {0, "INSERT"}, {8, "0"}, {2, "B1"}, {10, "10"}, {20, "10"}, {30, "0"},
         {0, "ENDSEC"}, {0, "EOF"}};
  tvxtest::WriteFile(path("loop.dxf"), dxf(file));
  AcDbDatabase in(false, true);
  ASSERT_EQ(in.readDwgFile(wpath("loop.dxf").c_str()), Acad::eOk);
  EXPECT_NE(in.tvxLastError().find(L"that insert is kept and not followed"), std::wstring::npos) << in.tvxLastError();
  AcDbExtents ext;
  tvxtest::ForEachEntity(&in, [&](AcDbEntity* e) {
    if (auto* ref = AcDbBlockReference::cast(e)) EXPECT_EQ(ref->getGeomExtents(ext), Acad::eOk);
  });
  // B1's line and B2's circle; B2's insert of B1 is not followed.
  EXPECT_EQ(ext.minPoint(), AcGePoint3d(10, 9, 0));
  EXPECT_EQ(ext.maxPoint(), AcGePoint3d(13, 11, 0));
  std::string text = tvxWriteDxf(&in);
  EXPECT_EQ(recordsOfType(text, "INSERT").size(), 3u);
}

namespace {
const resbuf* GroupIn(const resbuf* rb, int code) {
  for (; rb; rb = rb->rbnext)
    if (rb->restype == code) return rb;
  return nullptr;
}
}  // namespace

// A label made as an anonymous block and an ordinate dimension (group 70 = 166: ordinate, its own
// block, text placed by the user) that shows it: made from entity lists, kept as an ordinate
// dimension with its block and flags, and a file other readers audit without errors.
TEST_F(DxfReadersTest, OrdinateDimensionMadeFromAListKeepsItsBlock) {
  double zero[3] = {0, 0, 0}, at[3] = {12, 4, 0}, along[3] = {0.0625, 0, 0};
  resbuf* blk = acutBuildList(RTDXF0, L"BLOCK", 2, L"*U0", 70, 1, 10, zero, RTNONE);
  ASSERT_EQ(acdbEntMake(blk), RTNORM);
  acutRelRb(blk);
  resbuf* text = acutBuildList(RTDXF0, L"TEXT", 62, 4, 6, L"BYBLOCK", 10, at, 11, at, 40, 2.5, 7, L"STANDARD", 1,
                               L"V1", 50, 0.0, 72, 1, 73, 2, RTNONE);
  ASSERT_EQ(acdbEntMake(text), RTNORM);
  acutRelRb(text);
  resbuf* end = acutBuildList(RTDXF0, L"ENDBLK", RTNONE);
  ASSERT_EQ(acdbEntMake(end), RTNORM);
  acutRelRb(end);
  std::wstring name = tvxEntMakeBlockName();
  resbuf* dim = acutBuildList(RTDXF0, L"DIMENSION", 2, name.c_str(), 62, 7, 6, L"CONTINUOUS", 10, zero, 11, at, 70,
                              166, 1, L"V1", 3, L"STANDARD", 13, zero, 14, along, 51, 0.0, RTNONE);
  ASSERT_EQ(acdbEntMake(dim), RTNORM);
  acutRelRb(dim);
  ads_name last;
  ASSERT_EQ(acdbEntLast(last), RTNORM);
  AcDbObjectId id;
  ASSERT_EQ(acdbGetObjectId(id, last), Acad::eOk);
  AcDbEntity* e = nullptr;
  ASSERT_EQ(acdbOpenObject(e, id, AcDb::kForRead), Acad::eOk);
  EXPECT_NE(AcDbOrdinateDimension::cast(e), nullptr) << tvx_to_utf8(e->isA()->name());
  e->close();
  resbuf* got = acdbEntGet(last);
  ASSERT_NE(got, nullptr);
  EXPECT_EQ(GroupIn(got, 70) ? GroupIn(got, 70)->resval.rint : -1, 166);
  ASSERT_NE(GroupIn(got, 2), nullptr);
  EXPECT_EQ(std::wstring(GroupIn(got, 2)->resval.rstring), name);
  acutRelRb(got);

  if (tvxtest::EzdxfPython().empty()) GTEST_SKIP() << "python3 with ezdxf is not installed";
  ASSERT_EQ(db->saveAs(wpath("ordinate.dxf").c_str(), false), Acad::eOk);
  std::string out;
  int rc = tvxtest::RunEzdxf("ordinate",
                             "import sys\nfrom ezdxf import recover\n"
                             "doc, auditor = recover.readfile(sys.argv[1])\n"
                             "a = doc.audit()\n"
                             "if auditor.has_errors or a.has_errors: print('errors'); sys.exit(1)\n"
                             "d = [e for e in doc.modelspace() if e.dxftype() == 'DIMENSION'][0]\n"
                             "print(d.dxf.dimtype, d.dxf.geometry, len(doc.blocks.get(d.dxf.geometry)))\n",
                             path("ordinate.dxf"), out);
  EXPECT_EQ(rc, 0) << out;
  EXPECT_EQ(out, "166 " + tvx_to_utf8(name) + " 1\n");
}

namespace {
class DxfClassesTest : public DbTest {};

// The CLASSES instance count is the count of what the file holds: a table in a block that is no
// longer in the drawing is not counted.
TEST_F(DxfClassesTest, InstanceCountsCountWhatIsWritten) {
  add(new AcDbTable());
  AcDbBlockTable* bt = nullptr;
  ASSERT_EQ(db->getBlockTable(bt, AcDb::kForWrite), Acad::eOk);
  auto* rec = new AcDbBlockTableRecord();
  rec->setName(L"GONE");
  AcDbObjectId block;
  ASSERT_EQ(bt->add(block, rec), Acad::eOk);
  bt->close();
  AcDbObjectId inBlock;
  auto* inner = new AcDbTable();
  rec->appendAcDbEntity(inBlock, inner);
  inner->close();
  rec->close();
  AcDbObject* gone = nullptr;
  ASSERT_EQ(acdbOpenObject(gone, block, AcDb::kForWrite), Acad::eOk);
  gone->erase();
  gone->close();
  std::string text = tvxWriteDxf(db);
  auto classes = recordsOfType(text, "CLASS");
  auto table = std::find_if(classes.begin(), classes.end(), [](const G& c) { return value(c, 1) == "ACAD_TABLE"; });
  ASSERT_NE(table, classes.end());
  EXPECT_EQ(value(*table, 91), "1");
  EXPECT_EQ(recordsOfType(text, "ACAD_TABLE").size(), 1u);
}
}  // namespace

namespace {
// The TEXT records of an R12 text, by their text.
std::map<std::string, G> textsByValue(const std::string& text) {
  std::map<std::string, G> out;
  for (const auto& rec : recordsOfType(text, "TEXT")) out[value(rec, 1)] = rec;
  return out;
}
double real(const G& rec, int code) {
  return std::atof(value(rec, code).c_str());
}
struct DxfR12AnnotationTest : DxfR12Test {
  using DbTest::add;
};
AcDbObjectId addMText(DxfR12AnnotationTest& t, const wchar_t* contents, double y) {
  auto* mt = new AcDbMText();
  mt->setLocation(AcGePoint3d(0, y, 0));
  mt->setTextHeight(2.5);
  mt->setContents(contents);
  return t.add(mt);
}

// Texts of dimensions and leaders keep their form in R12: the signs as R12's control codes,
// stacks as two texts at their size ending together, a text per colour or font run (the font by
// a style of its own), nothing in a form R12 readers do not know; contents cut short or with
// codes out of range are written as far as they read.
TEST_F(DxfR12AnnotationTest, TextsKeepSignsStacksColoursAndFonts) {
  addMText(*this, L"\u230010\u00B130\u00B0", 0);
  addMText(*this, L"25{\\H0.7x;\\S+0.1^-0.010;}", 10);
  addMText(*this, L"A{\\C1;B}C", 20);
  addMText(*this, L"{\\Fgdt;n}0.05", 30);
  addMText(*this, L"\u03A9{\\C999;\\H-1;\\S;x\\F", 40);
  addMText(*this, L"{\\H1e300x;\\H1e300x;big}", 50);
  auto* blue = new AcDbMText();
  blue->setLocation(AcGePoint3d(0, 60, 0));
  blue->setTextHeight(2.5);
  blue->setContents(L"X{\\C1;Y}");
  blue->setColorIndex(5);
  add(blue);
  std::string text = tvxWriteDxf(db, AcDb::kDHL_AC1009);
  EXPECT_EQ(text.find("\\U+"), std::string::npos);
  EXPECT_EQ(text.find("inf"), std::string::npos);
  EXPECT_EQ(text.find("MTEXT"), std::string::npos);
  auto texts = textsByValue(text);
  EXPECT_TRUE(texts.count("%%c10%%p30%%d")) << text;
  // The stack: its parts at 0.7 of the height, the upper 1.2 part heights above the lower, the
  // shorter upper part moved right so that both end together.
  ASSERT_TRUE(texts.count("25") && texts.count("+0.1") && texts.count("-0.010"));
  const G &upper = texts["+0.1"], &lower = texts["-0.010"];
  EXPECT_DOUBLE_EQ(real(upper, 40), 1.75);
  EXPECT_DOUBLE_EQ(real(lower, 40), 1.75);
  EXPECT_NEAR(real(upper, 20) - real(lower, 20), 1.2 * 1.75, 1e-9);
  EXPECT_NEAR(real(upper, 10) - real(lower, 10), 2 * 0.5 * 1.75, 1e-9);
  EXPECT_NEAR(real(lower, 10) - real(texts["25"], 10), 2 * 0.5 * 2.5, 1e-9);
  // Colour runs: the run's own colour, each after the one before.
  ASSERT_TRUE(texts.count("A") && texts.count("B") && texts.count("C"));
  EXPECT_EQ(value(texts["B"], 62), "1");
  EXPECT_FALSE(has(texts["A"], 62));
  EXPECT_FALSE(has(texts["C"], 62));
  EXPECT_NEAR(real(texts["B"], 10) - real(texts["A"], 10), 1.25, 1e-9);
  EXPECT_NEAR(real(texts["C"], 10) - real(texts["A"], 10), 2.5, 1e-9);
  // A run's colour takes the place of the entity's.
  ASSERT_TRUE(texts.count("X") && texts.count("Y"));
  EXPECT_EQ(value(texts["X"], 62), "5");
  EXPECT_EQ(std::count_if(texts["Y"].begin(), texts["Y"].end(), [](const auto& g) { return g.first == 62; }), 1);
  EXPECT_EQ(value(texts["Y"], 62), "1");
  // A font run: a style of its own in the STYLE table.
  ASSERT_TRUE(texts.count("n") && texts.count("0.05"));
  EXPECT_EQ(value(texts["n"], 7), "GDT");
  EXPECT_FALSE(has(texts["0.05"], 7));
  bool gdtStyle = false;
  for (const auto& st : recordsOfType(text, "STYLE")) gdtStyle |= value(st, 2) == "GDT" && value(st, 3) == "gdt.shx";
  EXPECT_TRUE(gdtStyle);
  EXPECT_TRUE(texts.count("?")) << "a character the code page lacks";
  EXPECT_TRUE(texts.count("big"));

  AcDbDatabase again(false, true);
  std::wstring err;
  ASSERT_EQ(tvxReadDxf(&again, text, err), Acad::eOk) << std::string(err.begin(), err.end());
  if (tvxtest::EzdxfPython().empty()) return;
  std::string file = tvxtest::WriteFile(path("r12texts.dxf"), text), out;
  int rc = tvxtest::RunEzdxf("r12texts",
                             "import sys, ezdxf\n"
                             "doc = ezdxf.readfile(sys.argv[1])\n"
                             "a = doc.audit()\n"
                             "print('texts', len(doc.modelspace().query('TEXT')), 'errors', len(a.errors))\n",
                             file, out);
  EXPECT_EQ(rc, 0) << out;
  EXPECT_NE(out.find("errors 0"), std::string::npos) << out;
}

// A stack of another writer, whose caret is not escaped ("+0.1^-0.2"), is read as a stack: in
// R12 its two parts.
TEST_F(DxfR12AnnotationTest, AStackReadFromAnotherWriterKeepsItsParts) {
  G mtext{{0, "MTEXT"}, {8, "0"}, {10, "0"}, {20, "0"}, {30, "0"}, {40, "2.5"}, {1, "25{\\H0.7x;\\S+0.1^-0.2;}"}};
  G file{{0, "SECTION"}, {2, "HEADER"}, {9, "$ACADVER"}, {1, "AC1032"}, {0, "ENDSEC"},
         {0, "SECTION"}, {2, "ENTITIES"}};
  file.insert(file.end(), mtext.begin(), mtext.end());
  file.insert(file.end(), {{0, "ENDSEC"}, {0, "EOF"}});
  AcDbDatabase read(false, true);
  std::wstring err;
  ASSERT_EQ(tvxReadDxf(&read, dxf(file), err), Acad::eOk) << std::string(err.begin(), err.end());
  std::string text = tvxWriteDxf(&read, AcDb::kDHL_AC1009);
  auto texts = textsByValue(text);
  ASSERT_TRUE(texts.count("25") && texts.count("+0.1") && texts.count("-0.2")) << text;
  EXPECT_DOUBLE_EQ(real(texts["-0.2"], 40), 1.75);
  EXPECT_NEAR(real(texts["+0.1"], 20) - real(texts["-0.2"], 20), 1.2 * 1.75, 1e-9);
}

// Escapes another writer leaves in a text, as R12 texts hold them: a code cut short as written, a
// NUL dropped with the text after it kept, a TEXT's code as its character in the code page.
TEST_F(DxfR12AnnotationTest, EscapesLeftInATextAreItsCharacters) {
  struct Case {
    const char* kind;
    const char* contents;
    const char* written;
  } cases[] = {
      {"MTEXT", "\\U+12", "\\U+12"},
      {"MTEXT", "A\\U+12zz", "A\\U+12zz"},
      {"MTEXT", "a\\U+0000b", "ab"},
      {"TEXT", "c\\U+0000d", "cd"},
      {"TEXT", "c\\U+03A9d", "c?d"},
      {"TEXT", "\\U+00B1\\U+12", "%%p\\U+12"},
  };
  for (const Case& c : cases) {
    G file{{0, "SECTION"}, {2, "HEADER"}, {9, "$ACADVER"}, {1, "AC1032"}, {0, "ENDSEC"},
           {0, "SECTION"}, {2, "ENTITIES"}, {0, c.kind}, {8, "0"}, {10, "0"}, {20, "0"}, {30, "0"},
           {40, "2.5"},     {1, c.contents}, {0, "ENDSEC"}, {0, "EOF"}};
    AcDbDatabase read(false, true);
    std::wstring err;
    ASSERT_EQ(tvxReadDxf(&read, dxf(file), err), Acad::eOk) << c.contents;
    std::string text = tvxWriteDxf(&read, AcDb::kDHL_AC1009);
    auto texts = textsByValue(text);
    EXPECT_EQ(texts.size(), 1u) << c.contents << "\n" << text;
    EXPECT_TRUE(texts.count(c.written)) << c.contents << "\n" << text;
  }
}

// An MTEXT with nothing to show, by codes alone or by empty lines, is no record in R12, and the
// save says so the same way for each.
TEST_F(DxfR12AnnotationTest, AnMTextShowingNothingIsLeftOutAlike) {
  const wchar_t* contents[] = {L"\\S", L"{{{\\H", L"\\C", L"\\f|", L"\\S^;", L"\\P\\P\\P", L"\\U+0000"};
  double y = 0;
  for (const wchar_t* c : contents) addMText(*this, c, y += 10);
  std::string text = tvxWriteDxf(db, AcDb::kDHL_AC1009);
  EXPECT_TRUE(recordsOfType(text, "TEXT").empty()) << text;
  EXPECT_EQ(db->tvxLastError(), L"converted for R12: 7 MTEXT of no text to nothing") << db->tvxLastError();
}

// A tolerance frame is its compartments' lines and a text per run of each compartment, and the
// save says so.
TEST_F(DxfR12AnnotationTest, TolerancesAreExplodedToLinesAndTexts) {
  add(new AcDbFcf(L"{\\Fgdt;j}%%v0.1%%vA", AcGePoint3d(0, 0, 0), AcGeVector3d::kZAxis, AcGeVector3d::kXAxis));
  std::string text = tvxWriteDxf(db, AcDb::kDHL_AC1009);
  EXPECT_EQ(text.find("TOLERANCE"), std::string::npos);
  EXPECT_EQ(recordsOfType(text, "LINE").size(), 12u);  // three compartments
  auto texts = textsByValue(text);
  ASSERT_TRUE(texts.count("j") && texts.count("0.1") && texts.count("A")) << text;
  EXPECT_EQ(value(texts["j"], 7), "GDT");
  EXPECT_LT(real(texts["j"], 10), real(texts["0.1"], 10));
  EXPECT_LT(real(texts["0.1"], 10), real(texts["A"], 10));
  EXPECT_NE(db->tvxLastError().find(L"1 TOLERANCE to LINE and TEXT"), std::wstring::npos) << db->tvxLastError();
}

// R12's header and line types have only R12's groups: no $INSUNITS (readers would scale the
// drawing), a complex line type as its dashes, and the save says so.
TEST_F(DxfR12AnnotationTest, HeaderAndLineTypesCarryOnlyR12Groups) {
  ASSERT_EQ(db->tvxSetHeaderVar(L"$INSUNITS", TvxDxfItem::I(70, 6)), Acad::eOk);
  AcDbLinetypeTable* table = nullptr;
  ASSERT_EQ(db->getLinetypeTable(table, AcDb::kForWrite), Acad::eOk);
  auto* lt = new AcDbLinetypeTableRecord();
  lt->setName(L"GAS");
  lt->setNumDashes(3);
  lt->setDashLengthAt(0, 1.0);
  lt->setDashLengthAt(1, -0.5);
  lt->setDashLengthAt(2, -0.25);
  lt->setTextAt(1, L"GAS");
  lt->setShapeStyleAt(1, db->textstyle());
  lt->setShapeScaleAt(1, 0.1);
  lt->setShapeOffsetAt(1, AcGeVector2d(-0.1, -0.05));
  lt->setPatternLength(1.75);
  AcDbObjectId ltId;
  ASSERT_EQ(table->add(ltId, lt), Acad::eOk);
  lt->close();
  table->close();
  std::string text = tvxWriteDxf(db, AcDb::kDHL_AC1009);
  EXPECT_EQ(text.find("$INSUNITS"), std::string::npos);
  EXPECT_NE(text.find("$EXTMIN"), std::string::npos);
  G gas;
  for (const auto& rec : recordsOfType(text, "LTYPE"))
    if (value(rec, 2) == "GAS") gas = rec;
  ASSERT_FALSE(gas.empty());
  int dashes = 0;
  for (const auto& [code, v] : gas) {
    dashes += code == 49;
    EXPECT_TRUE(code != 74 && code != 75 && code != 9 && code != 44 && code != 45 && code != 46 && code != 50 &&
                code != 340)
        << code;
  }
  EXPECT_EQ(dashes, 3);
  EXPECT_NE(db->tvxLastError().find(L"1 LTYPE of shapes or texts to LTYPE of dashes"), std::wstring::npos)
      << db->tvxLastError();
}

// A second layout becomes a block of its name (R12 has one paper space; a "*Paper_Space0" block
// would be dropped by readers as orphaned), its viewports left out, and the save says so.
TEST_F(DxfR12AnnotationTest, ASecondLayoutBecomesABlockOfItsName) {
  AcDbBlockTable* bt = nullptr;
  ASSERT_EQ(db->getBlockTable(bt, AcDb::kForWrite), Acad::eOk);
  auto* rec = new AcDbBlockTableRecord();
  rec->setName(L"*Paper_Space0");
  AcDbObjectId recId;
  ASSERT_EQ(bt->add(recId, rec), Acad::eOk);
  AcDbObjectId circleId;
  auto* circle = new AcDbCircle(AcGePoint3d(5, 5, 0), AcGeVector3d::kZAxis, 2);
  ASSERT_EQ(rec->appendAcDbEntity(circleId, circle), Acad::eOk);
  circle->close();
  bt->close();
  AcDbDictionary* nod = nullptr;
  ASSERT_EQ(acdbOpenObject(nod, db->namedObjectsDictionaryId(), AcDb::kForRead), Acad::eOk);
  AcDbDictionary* layouts = nullptr;
  ASSERT_EQ(nod->getAt(L"ACAD_LAYOUT", layouts, AcDb::kForWrite), Acad::eOk);
  nod->close();
  auto* layout = new AcDbLayout();
  layout->setLayoutName(L"Sheet 2");
  layout->setBlockTableRecordId(recId);
  AcDbObjectId layoutId;
  ASSERT_EQ(layouts->setAt(L"Sheet 2", layout, layoutId), Acad::eOk);
  layout->close();
  layouts->close();
  ASSERT_EQ(rec->setLayoutId(layoutId), Acad::eOk);
  rec->close();

  std::string text = tvxWriteDxf(db, AcDb::kDHL_AC1009);
  EXPECT_EQ(text.find("Paper_Space0"), std::string::npos);
  EXPECT_NE(text.find("\r\n  2\r\nSheet_2\r\n"), std::string::npos);
  EXPECT_NE(db->tvxLastError().find(L"1 layout Sheet 2 to block Sheet_2"), std::wstring::npos) << db->tvxLastError();
  AcDbDatabase again(false, true);
  std::wstring err;
  ASSERT_EQ(tvxReadDxf(&again, text, err), Acad::eOk) << std::string(err.begin(), err.end());
  AcDbBlockTableRecord* back = nullptr;
  AcDbBlockTable* backTable = nullptr;
  ASSERT_EQ(again.getBlockTable(backTable, AcDb::kForRead), Acad::eOk);
  ASSERT_EQ(backTable->getAt(L"Sheet_2", back, AcDb::kForRead), Acad::eOk);
  backTable->close();
  AcDbBlockTableRecordIterator* it = nullptr;
  back->newIterator(it);
  int n = 0;
  for (; !it->done(); it->step()) ++n;
  delete it;
  back->close();
  EXPECT_EQ(n, 1);
  if (tvxtest::EzdxfPython().empty()) return;
  std::string file = tvxtest::WriteFile(path("r12layout.dxf"), text), out;
  int rc = tvxtest::RunEzdxf("r12layout",
                             "import sys, ezdxf\n"
                             "doc = ezdxf.readfile(sys.argv[1])\n"
                             "a = doc.audit()\n"
                             "print('block', len(doc.blocks.get('Sheet_2')), 'errors', len(a.errors))\n",
                             file, out);
  EXPECT_EQ(rc, 0) << out;
  EXPECT_NE(out.find("block 1 errors 0"), std::string::npos) << out;
}

// A solid hatch's arc edge is cut into chords as fine as its elliptic edges (32 to a turn): the
// SOLIDs of a half disc cover it to within a percent.
TEST_F(DxfR12AnnotationTest, SolidHatchArcsAreCutFinely) {
  auto* h = new AcDbHatch();
  h->setPattern(AcDbHatch::kPreDefined, L"SOLID");
  AcGePoint2dArray v;
  v.append(AcGePoint2d(0, 0));
  v.append(AcGePoint2d(10, 0));
  AcGeDoubleArray b;
  b.append(1.0);  // a half circle of radius 5
  b.append(0.0);
  h->appendLoop(1, v, b);
  add(h);
  double area = 0;
  for (const auto& s : recordsOfType(tvxWriteDxf(db, AcDb::kDHL_AC1009), "SOLID")) {
    double y0 = real(s, 20), y1 = real(s, 22);
    area += ((real(s, 11) - real(s, 10)) + (real(s, 13) - real(s, 12))) / 2 * (y1 - y0);
  }
  double half = 3.14159265358979 * 25 / 2;
  EXPECT_NEAR(std::fabs(area), half, half * 0.01);
}

// The R12 text is the same whole or streamed, with workers or without; the records made for R12
// have handles of their own below the seed, also when the first guess of the seed was too low
// (many pattern lines: the text is made again).
TEST_F(DxfR12AnnotationTest, StreamedWithWorkersTheHandlesStayUniqueBelowTheSeed) {
  for (int i = 0; i < 200; ++i) {
    auto* pl = new AcDbPolyline();
    for (int k = 0; k < 4; ++k) pl->addVertexAt(k, AcGePoint2d(i + k, k % 2), 0, 0, 0);
    add(pl);
    if (i % 20 == 0) addMText(*this, L"{\\C2;x}\\Py", i);
  }
  auto* h = new AcDbHatch();
  h->setPattern(AcDbHatch::kUserDefined, L"_USER");
  h->setPatternSpace(0.004);
  AcGePoint2dArray v;
  for (auto p : {AcGePoint2d(0, 0), AcGePoint2d(10, 0), AcGePoint2d(10, 10), AcGePoint2d(0, 10)}) v.append(p);
  AcGeDoubleArray b;
  for (int i = 0; i < 4; ++i) b.append(0.0);
  h->appendLoop(1, v, b);
  add(h);
  struct Sink : TvxDxfSink {
    std::string text;
    int restarts = 0;
    bool write(const char* d, size_t n) override { return text.append(d, n), true; }
    bool restart() override { return text.clear(), ++restarts, true; }
  };
  tvxSetDxfWriteWorkers(0);
  std::string alone = tvxWriteDxf(db, AcDb::kDHL_AC1009);
  tvxSetDxfWriteWorkers(3, 4);
  std::string workers = tvxWriteDxf(db, AcDb::kDHL_AC1009);
  Sink sink;
  ASSERT_TRUE(tvxWriteDxfTo(db, AcDb::kDHL_AC1009, sink));
  tvxSetDxfWriteWorkers(-1);
  EXPECT_EQ(workers, alone);
  EXPECT_EQ(sink.text, alone);
  EXPECT_EQ(sink.restarts, 1);  // the pattern's lines were past the guess
  std::set<std::string> handles;
  std::uint64_t seed = 0, highest = 0;
  G all = groupsOf(alone);
  bool records = false;  // in BLOCKS or ENTITIES (5 is the seed in HEADER, an arrow block in TABLES)
  for (size_t k = 0; k + 1 < all.size(); ++k) {
    if (all[k] == G::value_type{9, "$HANDSEED"}) seed = std::stoull(all[k + 1].second, nullptr, 16);
    if (all[k].first == 2 && k > 0 && all[k - 1] == G::value_type{0, "SECTION"}) 
      records = all[k].second == "BLOCKS" || all[k].second == "ENTITIES";
    if (all[k].first != 5 || !records) continue;
    EXPECT_TRUE(handles.insert(all[k].second).second) << all[k].second;
    highest = std::max<std::uint64_t>(highest, std::stoull(all[k].second, nullptr, 16));
  }
  EXPECT_GT(handles.size(), 1800u);
  EXPECT_GT(seed, highest);
}

// Plain 2D polylines of an R12 file are read as lightweight polylines (places, widths, bulges,
// elevation kept); fitted ones, meshes and 3D ones stay as they were.
TEST_F(DxfR12AnnotationTest, PlainOldPolylinesAreReadAsLightweight) {
  const struct {
    const char* flags;
    const char* vertexFlags;
    bool light;
  } cases[] = {{"1", "0", true}, {"0", "0", true}, {"2", "0", false}, {"8", "32", false}, {"0", "1", false}};
  for (const auto& c : cases) {
    SCOPED_TRACE(std::string(c.flags) + " " + c.vertexFlags);
    G r12{{0, "SECTION"}, {2, "HEADER"}, {9, "$ACADVER"}, {1, "AC1009"}, {0, "ENDSEC"},
          {0, "SECTION"}, {2, "ENTITIES"},
          {0, "POLYLINE"}, {8, "0"}, {62, "3"}, {66, "1"}, {10, "0"}, {20, "0"}, {30, "2"}, {70, c.flags},
          {40, "0.5"}, {41, "0.5"},
          {0, "VERTEX"}, {8, "0"}, {10, "0"}, {20, "0"}, {30, "2"}, {42, "0.5"}, {70, c.vertexFlags},
          {0, "VERTEX"}, {8, "0"}, {10, "4"}, {20, "1"}, {30, "2"}, {40, "0.25"}, {41, "0"}, {70, c.vertexFlags},
          {0, "SEQEND"}, {8, "0"},
          {0, "LINE"}, {8, "0"}, {10, "0"}, {20, "0"}, {30, "0"}, {11, "1"}, {21, "1"}, {31, "0"},
          {0, "ENDSEC"}, {0, "EOF"}};
    AcDbDatabase in(false, true);
    std::wstring err;
    ASSERT_EQ(tvxReadDxf(&in, dxf(r12), err), Acad::eOk) << std::string(err.begin(), err.end());
    EXPECT_EQ(modelSpaceCount(&in), 2);
    AcDbBlockTableRecord* ms = nullptr;
    ASSERT_EQ(acdbOpenObject(ms, in.modelSpaceId(), AcDb::kForRead), Acad::eOk);
    AcDbBlockTableRecordIterator* it = nullptr;
    ms->newIterator(it);
    AcDbEntity* e = nullptr;
    ASSERT_EQ(it->getEntity(e, AcDb::kForRead), Acad::eOk);
    delete it;
    ms->close();
    auto* pl = AcDbPolyline::cast(e);
    EXPECT_EQ(pl != nullptr, c.light);
    if (pl) {
      ASSERT_EQ(pl->numVerts(), 2u);
      AcGePoint2d p;
      double bulge = 0, sw = 0, ew = 0;
      pl->getPointAt(1, p);
      pl->getBulgeAt(0, bulge);
      pl->getWidthsAt(1, sw, ew);
      EXPECT_EQ(p, AcGePoint2d(4, 1));
      EXPECT_DOUBLE_EQ(bulge, 0.5);
      EXPECT_DOUBLE_EQ(sw, 0.25);
      EXPECT_DOUBLE_EQ(ew, 0.0);
      pl->getWidthsAt(0, sw, ew);
      EXPECT_DOUBLE_EQ(sw, 0.5);  // the polyline's default width
      EXPECT_DOUBLE_EQ(pl->elevation(), 2.0);
      EXPECT_EQ(pl->isClosed(), std::string(c.flags) == "1");
      EXPECT_EQ(pl->colorIndex(), 3);
    }
    e->close();
  }
}
}  // namespace

namespace {
// Kinds R12 lacks that explode to kinds it has: the save names each and what it became.
TEST_F(DxfR12AnnotationTest, ConvertedKindsAreNamedWithWhatTheyBecame) {
  auto* leader = new AcDbLeader();
  leader->appendVertex(AcGePoint3d(0, 0, 0));
  leader->appendVertex(AcGePoint3d(10, 10, 0));
  add(leader);
  add(new AcDbArcDimension(AcGePoint3d(0, 0, 0), AcGePoint3d(10, 0, 0), AcGePoint3d(0, 10, 0),
                           AcGePoint3d(9, 9, 0)));
  std::string text = tvxWriteDxf(db, AcDb::kDHL_AC1009);
  std::wstring note = db->tvxLastError();
  for (const wchar_t* kind : {L"1 LEADER to ", L"1 ARC_DIMENSION to "})
    EXPECT_NE(note.find(kind), std::wstring::npos) << kind << " in " << std::string(note.begin(), note.end());
  for (const char* absent : {"LEADER", "ARC_DIMENSION"}) EXPECT_EQ(text.find(absent), std::string::npos) << absent;
  AcDbDatabase again(false, true);
  std::wstring err;
  ASSERT_EQ(tvxReadDxf(&again, text, err), Acad::eOk) << std::string(err.begin(), err.end());
}
}  // namespace
