// What other readers take from the files the platform writes: groups at their default value left
// out, old polylines' default widths, R12 files, names and code pages as the host writes them.
#include "db/dxffile.h"
#include "db_fixture.h"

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
  std::string text = tvxWriteDxf(db);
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
TEST_F(DxfReadersTest, VerticesWithoutWidthsTakeThePolylinesDefaults) {
  G r12{{0, "SECTION"}, {2, "HEADER"}, {9, "$ACADVER"}, {1, "AC1009"}, {0, "ENDSEC"},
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
  EXPECT_EQ(db->tvxLastError(), L"R12 has no form for 1 XLINE: left out");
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
