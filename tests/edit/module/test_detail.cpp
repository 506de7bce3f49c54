// TVX_DETAIL run by the console host on scripts: copy, move and delete with a rectangle and a
// circle, the enlargement by the current scale, the refusals, the border's properties and U.
#include "edit_module_fixture.h"
#include "tvxcad_run.h"

namespace {

const char kPanel[] = ">> target Tolvexｺﾏﾝﾄﾞ\n";

// A line through the region (0,0)-(10,10) and a circle inside it.
const char kDrawing[] = "LINE -5,5 15,5\n\nCIRCLE 5,5 3\n";

// These tests draw their input with script commands in the same run, whereas DetailDrawing opens a
// saved DXF for what a script cannot easily build, such as extended data.
class DetailCommand : public edittest::TvxcadTest {
 protected:
  // TVX_DETAIL with the panel targeted, the tiles pressed and the answers given.
  std::vector<std::string> Detail(const std::string& name, const std::string& before, const std::string& tiles,
                                  const std::string& answers) {
    // The order matters: the tiles are pressed while the first point is still being asked, so they
    // settle mode and shape before any answer is read.
    return Run(name, before + "TVX_DETAIL\n" + kPanel + tiles + answers);
  }
};

struct ModeCase {
  const char* name;
  // Empty leaves the panel as it comes up, which these cases expect to be copy with a rectangle.
  const char* tiles;
  // Two corners, or a centre and a radius, then the destination click. Delete places nothing and
  // so has no click.
  const char* answers;
  std::vector<std::string> drawing;
};

// The region's centre 5,5 goes to 50,50, a shift of 45 both ways. The line is cut at x=0 and x=10,
// so its inner part 0,5 to 10,5 lands at 45,50 to 55,50. A circle of radius 5 about 5,5 meets the
// line at the same two points, so both shapes share their expected results. Copy leaves the source
// line whole; move and delete leave the two outer stubs.
const ModeCase kModes[] = {
    {"copy, rectangle", "", "0,0\n10,10\n>> click left 50,50\n",
     {"CIRCLE 5,5 r3", "CIRCLE 50,50 r3", "LINE -5,5 15,5", "LINE 45,50 55,50"}},
    {"move, rectangle", ">> press 4007\n", "0,0\n10,10\n>> click left 50,50\n",
     {"CIRCLE 50,50 r3", "LINE -5,5 0,5", "LINE 10,5 15,5", "LINE 45,50 55,50"}},
    {"delete, rectangle", ">> press 4008\n", "0,0\n10,10\n", {"LINE -5,5 0,5", "LINE 10,5 15,5"}},
    {"copy, circle", ">> press 4002\n", "5,5\n5\n>> click left 50,50\n",
     {"CIRCLE 5,5 r3", "CIRCLE 50,50 r3", "LINE -5,5 15,5", "LINE 45,50 55,50"}},
    {"move, circle", ">> press 4002\n>> press 4007\n", "5,5\n5\n>> click left 50,50\n",
     {"CIRCLE 50,50 r3", "LINE -5,5 0,5", "LINE 10,5 15,5", "LINE 45,50 55,50"}},
    {"delete, circle", ">> press 4002\n>> press 4008\n", "5,5\n5\n", {"LINE -5,5 0,5", "LINE 10,5 15,5"}},
    {"a shape change while the first corner is asked", ">> press 4002\n",
     ">> press 4001\n0,0\n10,10\n>> click left 50,50\n",
     {"CIRCLE 5,5 r3", "CIRCLE 50,50 r3", "LINE -5,5 15,5", "LINE 45,50 55,50"}},
};

TEST_F(DetailCommand, EachModeAndShapeCutsAndPlaces) {
  for (const ModeCase& c : kModes) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(Detail("detail-mode", kDrawing, c.tiles, c.answers), c.drawing) << run_.transcript;
  }
}

// Cancelling the destination, or a destination typed instead of picked, undoes the whole run.
TEST_F(DetailCommand, NoPlacementLeavesTheDrawingAsItWas) {
  const std::vector<std::string> before = {"CIRCLE 5,5 r3", "LINE -5,5 15,5"};
  EXPECT_EQ(Detail("detail-esc", kDrawing, ">> press 4007\n", "0,0\n10,10\n>> esc\n"), before) << run_.transcript;
  // This is the same point that the other tests click; only the way of answering differs.
  EXPECT_EQ(Detail("detail-typed", kDrawing, "", "0,0\n10,10\n50,50\n"), before) << run_.transcript;
}

TEST_F(DetailCommand, UTakesBackTheWholeCommand) {
  for (const char* tiles : {"", ">> press 4007\n", ">> press 4008\n"}) {
    SCOPED_TRACE(tiles);
    // The tiles are compared as std::string because == on two const char* would compare addresses.
    // Delete gets no click, since it asks for no destination and the next line must be read as the
    // command U.
    std::string answers = std::string("0,0\n10,10\n") + (std::string(tiles) == ">> press 4008\n" ? "" : ">> click left 50,50\n");
    EXPECT_EQ(Detail("detail-u", kDrawing, tiles, answers + "U\n"),
              (std::vector<std::string>{"CIRCLE 5,5 r3", "LINE -5,5 15,5"}))
        << run_.transcript;
  }
}

}  // namespace

namespace {

// A drawing built here and saved as DXF for the host to open.
class DetailDrawing : public edittest::TvxcadTest {
 protected:
  static AcDbDatabase* Db() { return acDocManager->curDocument()->database(); }
  static AcDbObjectId Add(AcDbEntity* e) { return edittest::AddToModelSpace(e); }
  // Takes over the list and releases it, so callers pass a fresh acutBuildList and don't touch it
  // afterwards. The return type must stay void because ASSERT_EQ returns without a value.
  static void SetXdata(AcDbObjectId id, resbuf* list) {
    // Extended data is refused for an application name that is not registered in the drawing, so
    // every 1001 name in the list is registered first.
    for (resbuf* rb = list; rb; rb = rb->rbnext)
      if (rb->restype == 1001) acdbRegApp(rb->resval.rstring);
    AcDbObject* object = nullptr;
    ASSERT_EQ(acdbOpenObject(object, id, AcDb::kForWrite), Acad::eOk);
    object->setXData(list);
    object->close();
    acutRelRb(list);
  }
  // A block of a unit square.
  static AcDbObjectId Square(const wchar_t* name) {
    AcDbBlockTable* table = nullptr;
    Db()->getBlockTable(table, AcDb::kForWrite);
    auto* record = new AcDbBlockTableRecord();
    record->setName(name);
    AcDbObjectId id;
    // The record joins the table before the sides are appended, since entities can only be
    // appended to a record that is already in a database.
    table->add(id, record);
    const AcGePoint3d c[4] = {{0, 0, 0}, {1, 0, 0}, {1, 1, 0}, {0, 1, 0}};
    for (int i = 0; i < 4; ++i) {
      // The modulo closes the square: the last side runs from corner 3 back to corner 0.
      AcDbEntity* side = new AcDbLine(c[i], c[(i + 1) % 4]);
      record->appendAcDbEntity(side);
      side->close();
    }
    record->close();
    table->close();
    return id;
  }
  static AcDbObjectId Leader(const AcGePoint3d& from, const AcGePoint3d& to, AcDbObjectId anno = AcDbObjectId::kNull) {
    auto* leader = new AcDbLeader();
    leader->appendVertex(from);
    leader->appendVertex(to);
    AcDbObjectId id = Add(leader);
    // Without an annotation the leader is tied to a symbol only by where it ends. With one, the
    // leader has to be in the drawing first, hence the second open for write.
    if (!anno.isNull()) {
      AcDbLeader* open = nullptr;
      acdbOpenObject(open, id, AcDb::kForWrite);
      open->attachAnnotation(anno);
      open->evaluateLeader();
      open->close();
    }
    return id;
  }
  std::string Save(const std::string& name) {
    std::string path = tvxtest::SandboxDir() + "/" + name + "-in.dxf";
    EXPECT_EQ(Db()->saveAs(tvx_from_utf8(path).c_str()), Acad::eOk);
    return path;
  }
  // The saved drawing: every entity with what the enlargement may change.
  static std::vector<std::string> Read(const std::string& path) {
    std::vector<std::string> out;
    // No default contents and no document: the file is read into an empty side database, apart
    // from the drawing built by the test.
    AcDbDatabase db(false, true);
    // A readable marker instead of an empty list, so a failed read shows up as such in the
    // comparison.
    if (db.readDwgFile(tvx_from_utf8(path).c_str()) != Acad::eOk) return {"<unreadable>"};
    AcDbBlockTableRecord* ms = nullptr;
    acdbOpenObject(ms, db.modelSpaceId(), AcDb::kForRead);
    AcDbBlockTableRecordIterator* it = nullptr;
    ms->newIterator(it);
    using edittest::Num;
    using edittest::Pt;
    for (; !it->done(); it->step()) {
      AcDbEntity* e = nullptr;
      if (it->getEntity(e, AcDb::kForRead) != Acad::eOk) continue;
      std::string s;
      if (auto* l = AcDbLine::cast(e)) {
        s = "LINE " + Pt(l->startPoint()) + " " + Pt(l->endPoint());
      } else if (auto* t = AcDbText::cast(e)) {
        s = "TEXT " + Pt(t->position()) + " h" + Num(t->height());
      } else if (auto* r = AcDbBlockReference::cast(e)) {
        s = "INSERT " + Pt(r->position()) + " s" + Num(r->scaleFactors().sx);
      } else if (auto* ld = AcDbLeader::cast(e)) {
        s = "LEADER " + Pt(ld->firstVertex()) + " " + Pt(ld->lastVertex());
      } else if (auto* d = AcDbDimension::cast(e)) {
        AcDbDimStyleTableRecord* style = nullptr;
        // Hands out a new record with the dimension's overrides applied, which the caller must
        // delete. Without a record the text says lfac-1.
        d->getDimstyleData(style);
        s = "DIMENSION lfac" + Num(style ? style->dimlfac() : -1);
        delete style;
      } else {
        s = tvx_to_utf8(e->isA()->name());
      }
      // 256 is ByLayer, so a colour is shown only when the entity has its own. Layer 0 is left out
      // in the same way.
      if (e->colorIndex() != 256) s += " c" + std::to_string(e->colorIndex());
      ACHAR* layer = e->layer();
      if (layer && std::wstring(layer) != L"0") s += " " + tvx_to_utf8(layer);
      acutDelString(layer);
      if (resbuf* x = e->xData(L"TVXOBJSC")) {
        // The first node is the application name, so the scale is the one after it; a line marked
        // 1/1 ends in " [1/1]".
        if (x->rbnext && x->rbnext->restype == 1000) s += " [" + tvx_to_utf8(x->rbnext->resval.rstring) + "]";
        acutRelRb(x);
      }
      out.push_back(s);
      e->close();
    }
    delete it;
    ms->close();
    // Sorted so that the result does not depend on the order in which the command creates
    // entities; expected lists need the same order.
    std::sort(out.begin(), out.end());
    return out;
  }
  std::vector<std::string> RunOn(const std::string& name, const std::string& drawing, const std::string& script) {
    run_ = edittest::RunTvxcad(name, script, {drawing});
    EXPECT_EQ(run_.status, 0) << run_.transcript;
    EXPECT_EQ(edittest::EzdxfAudit(run_.dxf), "");
    return Read(run_.dxf);
  }
};

// DIMSCALE 2, pieces without object scale, current scale "1/1": the pieces are enlarged by 2
// about the border's centre (5,5) and moved to (50,50); they get "1/1" and the dimension DIMLFAC
// 0.5; the text keeps its height; the datum and welding symbols keep their size, their leaders
// still ending where they did on them.
TEST_F(DetailDrawing, EnlargementKeepsAnnotationsAtTheirSize) {
  resbuf two{};
  two.restype = RTREAL;
  two.resval.rreal = 2.0;
  // DIMSCALE is saved with the drawing, so the host gets it from the DXF.
  acedSetVar(L"DIMSCALE", &two);
  Add(new AcDbLine(AcGePoint3d(1, 5, 0), AcGePoint3d(4, 5, 0)));
  Add(new AcDbText(AcGePoint3d(2, 2, 0), L"A", AcDbObjectId::kNull, 1.0));
  Add(new AcDbAlignedDimension(AcGePoint3d(3, 3, 0), AcGePoint3d(7, 3, 0), AcGePoint3d(5, 4, 0)));
  AcDbObjectId square = Square(L"MARK");
  AcDbObjectId datum = Add(new AcDbBlockReference(AcGePoint3d(6, 6, 0), square));
  SetXdata(datum, acutBuildList(1001, L"TVXDATUMSYM", 1000, L"A", 0));
  // Ends half a unit below the datum's insertion point, so a scaled offset and a kept one give
  // different results.
  Leader(AcGePoint3d(8, 8, 0), AcGePoint3d(6, 5.5, 0), datum);
  AcDbObjectId weld = Add(new AcDbBlockReference(AcGePoint3d(3, 7, 0), square));
  SetXdata(weld, acutBuildList(1001, L"TVX_WELDSYM", 1000, L"W", 0));
  // Not attached: it merely ends on the welding symbol's insertion point.
  Leader(AcGePoint3d(1, 9, 0), AcGePoint3d(3, 7, 0));
  std::string drawing = Save("detail-enlarge");
  std::vector<std::string> result =
      RunOn("detail-enlarge", drawing,
            "(tvx_setcfgLoc \"TvxCurSc\" \"1/1\")\nTVX_DETAIL\n" + std::string(kPanel) +
                "-20,-20\n30,30\n>> click left 50,50\n");
  // Points map as 50 + 2(p - 5): the line's 1,5 becomes 42,50 and the text's 2,2 becomes 44,44.
  // The datum goes from 6,6 to 52,52 and its leader keeps the offset of -0.5, ending at 52,51.5,
  // where plain scaling would give 52,51. The dimension's 4 units become 8, and DIMLFAC 0.5 keeps
  // the measured value at 4.
  std::vector<std::string> expected = {
      // the originals
      "DIMENSION lfac1", "INSERT 3,7 s1", "INSERT 6,6 s1", "LEADER 1,9 3,7", "LEADER 8,8 6,5.5", "LINE 1,5 4,5",
      "TEXT 2,2 h1",
      // the detail
      "DIMENSION lfac0.5 [1/1]", "INSERT 46,54 s1 [1/1]", "INSERT 52,52 s1 [1/1]", "LEADER 42,58 46,54 [1/1]",
      "LEADER 56,56 52,51.5 [1/1]", "LINE 42,50 48,50 [1/1]", "TEXT 44,44 h1 [1/1]"};
  std::sort(expected.begin(), expected.end());
  EXPECT_EQ(result, expected) << run_.transcript;
}

}  // namespace

namespace {

TEST_F(DetailDrawing, DifferentObjectScalesAreRefused) {
  AcDbObjectId half = Add(new AcDbLine(AcGePoint3d(1, 5, 0), AcGePoint3d(4, 5, 0)));
  SetXdata(half, acutBuildList(1001, L"TVXOBJSC", 1000, L"1/2", 0));
  // This line has no object scale, which counts as differing from 1/2.
  Add(new AcDbLine(AcGePoint3d(1, 6, 0), AcGePoint3d(4, 6, 0)));
  std::string drawing = Save("detail-scales");
  // The script stops after the corners because the refusal comes before a destination is asked.
  // Both lines must come back unchanged.
  EXPECT_EQ(RunOn("detail-scales", drawing, "TVX_DETAIL\n" + std::string(kPanel) + "0,0\n10,10\n"),
            (std::vector<std::string>{"LINE 1,5 4,5 [1/2]", "LINE 1,6 4,6"}))
      << run_.transcript;
  EXPECT_NE(run_.transcript.find("選択図形の尺度が一致しませんので実行できません"), std::string::npos) << run_.transcript;
}

// With the border drawn at both places, layer WAKU and colour 1 chosen: the cut border stays, the placed one
// is enlarged with the pieces, both on that layer in that colour. The choices are written back.
TEST_F(DetailDrawing, BorderPropertiesAndSettings) {
  Add(new AcDbLine(AcGePoint3d(-5, 5, 0), AcGePoint3d(15, 5, 0)));
  AcDbLayerTable* layers = nullptr;
  Db()->getLayerTable(layers, AcDb::kForWrite);
  // The layer has to be in the saved drawing for the panel to be able to choose it by name.
  auto* layer = new AcDbLayerTableRecord();
  layer->setName(L"WAKU");
  layers->add(layer);
  layer->close();
  layers->close();
  std::string drawing = Save("detail-border");
  std::vector<std::string> result =
      RunOn("detail-border", drawing,
            "(tvx_setcfgcmn \"TvxLineType/Use\" \"0\")\nTVX_DETAIL\n" + std::string(kPanel) + ">> press 4003\n>> press 4004\n>> set 4201 WAKU\n>> set 4203 1\n" +
                "0,0\n10,10\n>> click left 50,50\n(princ (tvx_getcfgcmn \"TvxDetailBorderDrawO\"))\n");
  // The factor is 1 here, so both borders have sides of 10: one at 0 to 10, one at 45 to 55. Only
  // the eight border sides carry c1 WAKU; the copied piece 45,50 to 55,50 keeps the properties of
  // its source.
  std::vector<std::string> expected = {
      "LINE -5,5 15,5",           "LINE 0,0 10,0 c1 WAKU",    "LINE 10,0 10,10 c1 WAKU",  "LINE 10,10 0,10 c1 WAKU",
      "LINE 0,10 0,0 c1 WAKU",    "LINE 45,45 55,45 c1 WAKU", "LINE 55,45 55,55 c1 WAKU", "LINE 55,55 45,55 c1 WAKU",
      "LINE 45,55 45,45 c1 WAKU", "LINE 45,50 55,50"};
  std::sort(expected.begin(), expected.end());
  EXPECT_EQ(result, expected) << run_.transcript;
  // The quotes come from the echo of the expression's value, since princ itself prints a string
  // without them.
  EXPECT_NE(run_.transcript.find("\"1\""), std::string::npos);
}

}  // namespace
