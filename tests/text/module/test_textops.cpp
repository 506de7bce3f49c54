// DELTEXT, MOVETEXT and REPCHAR in the console host: what each erases, moves or replaces, the
// dimension override a moved dimension text gets, and U taking a whole run back.
#include <gtest/gtest.h>

#include "text_run.h"

namespace texttest {
namespace {

// Runs the three commands on small drawings and compares the saved model space as sorted lines of
// text, one per entity. RunAll chains the two halves: Run builds the drawing, plays the script and
// leaves its output in run_, and ReadAll then opens the saved DXF and describes each entity by
// kind, string and position. Dimensions also carry their ACAD extended data, which Acad flattens
// into words, so that an override written by a move shows up in the line.
struct Entities {
  std::vector<std::string> lines;  // kind and what matters of it, sorted
};

// Joins the values with single spaces, the application name first, so one override reads "ACAD
// DSTYLE { 279 2 }". Integers and reals are told apart by group code; other values are taken as
// strings.
std::string Acad(const AcDbObject* o) {
  std::string s;
  resbuf* x = o->xData(L"ACAD");
  for (resbuf* rb = x; rb; rb = rb->rbnext) {
    s += s.empty() ? "" : " ";
    if (rb->restype == 1070)
      s += std::to_string(rb->resval.rint);
    else if (rb->restype == 1040)
      s += edittest::Num(rb->resval.rreal);
    else if (rb->resval.rstring)
      s += tvx_to_utf8(rb->resval.rstring);
  }
  // The caller owns the chain that xData returns, so it is released here once its values are
  // copied into the string.
  acutRelRb(x);
  return s;
}

Entities ReadAll(const std::string& path) {
  Entities out;
  AcDbDatabase db(false, true);
  if (db.readDwgFile(tvx_from_utf8(path).c_str()) != Acad::eOk) return {{"<unreadable>"}};
  AcDbBlockTableRecord* ms = nullptr;
  acdbOpenObject(ms, db.modelSpaceId(), AcDb::kForRead);
  AcDbBlockTableRecordIterator* it = nullptr;
  ms->newIterator(it);
  for (; !it->done(); it->step()) {
    AcDbEntity* e = nullptr;
    if (it->getEntity(e, AcDb::kForRead) != Acad::eOk) continue;
    std::string s;
    if (auto* t = AcDbText::cast(e)) {
      s = "TEXT " + tvx_to_utf8(t->textStringConst()) + " " + edittest::Pt(t->position());
      // The alignment point is added only for texts that are not left-justified, where it is the
      // point that places the text.
      if (t->horizontalMode() != AcDb::kTextLeft) s += " a" + edittest::Pt(t->alignmentPoint());
    } else if (auto* m = AcDbMText::cast(e)) {
      s = "MTEXT " + tvx_to_utf8(m->contentsConst()) + " " + edittest::Pt(m->location());
    } else if (auto* d = AcDbDimension::cast(e)) {
      s = "DIM [" + tvx_to_utf8(d->tvxDimensionTextConst()) + "] " + edittest::Pt(d->textPosition()) + " {" +
          Acad(d) + "}";
    } else {
      s = tvx_to_utf8(e->isA()->name());
    }
    out.lines.push_back(s);
    e->close();
  }
  delete it;
  ms->close();
  // Sorting makes the result independent of the order in the file, and the tests index by it:
  // AcDbLine comes before DIM, DIM before MTEXT, MTEXT before TEXT.
  std::sort(out.lines.begin(), out.lines.end());
  return out;
}

using Lines = std::vector<std::string>;

class TextOps : public TextCommandTest {
 protected:
  // The texts that Run returns are dropped in favour of the fuller lines; run_ stays filled for
  // the checks on transcript and drawing that follow.
  Lines RunAll(const std::string& name, const std::function<void(AcDbDatabase*)>& build, const std::string& script) {
    Run(name, build, script);
    return ReadAll(run_.dxf).lines;
  }
};

// The record gets nothing but a name. Record and table are closed before returning, so the id can
// be used for entities and layers straight away.
AcDbObjectId AddLinetype(AcDbDatabase* db, const wchar_t* name) {
  AcDbLinetypeTable* table = nullptr;
  db->getLinetypeTable(table, AcDb::kForWrite);
  auto* rec = new AcDbLinetypeTableRecord();
  rec->setName(name);
  AcDbObjectId id;
  table->add(id, rec);
  rec->close();
  table->close();
  return id;
}

// Five entities, all inside the window the tests pick: a TEXT, a plain MTEXT, a line, and two
// MTEXTs in the DIMENSION line type, one by its own setting and one through its layer.
void Mixed(AcDbDatabase* db) {
  AddText(db, 0, 0, L"T", 5);
  AddMText(db, 20, 0, L"M", 5);
  Append(db, new AcDbLine(AcGePoint3d(40, 0, 0), AcGePoint3d(50, 0, 0)));
  AcDbObjectId dashed = AddLinetype(db, L"DIMENSION");
  AcDbObjectId own = AddMText(db, 60, 0, L"OWN", 5);
  AcDbEntity* e = nullptr;
  acdbOpenAcDbEntity(e, own, AcDb::kForWrite);
  e->setLinetype(dashed);
  e->close();
  // A layer drawn in the line type, and an MTEXT on it by layer.
  AcDbLayerTable* layers = nullptr;
  db->getLayerTable(layers, AcDb::kForWrite);
  auto* layer = new AcDbLayerTableRecord();
  layer->setName(L"DIMS");
  layer->setLinetypeObjectId(dashed);
  layers->add(layer);
  layer->close();
  layers->close();
  AcDbObjectId byLayer = AddMText(db, 80, 0, L"LAYER", 5);
  acdbOpenAcDbEntity(e, byLayer, AcDb::kForWrite);
  e->setLayer(L"DIMS");
  e->close();
}

TEST_F(TextOps, DelTextErasesTextsButKeepsMTextsInTheDimensionLineType) {
  // T and M are erased. The line is no text, and OWN and LAYER stay because of their line type.
  EXPECT_EQ(RunAll("deltext", Mixed, "DTX\n-5,-5\n120,20\n\n\n"),
            (Lines{"AcDbLine", "MTEXT LAYER 80,0", "MTEXT OWN 60,0"}))
      << run_.transcript;
  // With a line type of its own for the element, MTEXTs in DIMENSION go too; U brings all back.
  EXPECT_EQ(RunAll("deltext_own", Mixed,
                   "(TVX_SETCFGCMN \"TvxLineType/Lin004\" \"CENTER\")\nDTX\n-5,-5\n120,20\n\n\n"),
            (Lines{"AcDbLine"}));
  // Five lines are the whole of Mixed again, so one U restores everything that was erased.
  EXPECT_EQ(RunAll("deltext_undo", Mixed, "DTX\n-5,-5\n120,20\n\n\nU\n").size(), 5u);
}

void Movable(AcDbDatabase* db) {
  AddText(db, 0, 0, L"R", 5, AcDb::kTextRight, 30);
  Append(db, new AcDbAlignedDimension(AcGePoint3d(0, 20, 0), AcGePoint3d(50, 20, 0), AcGePoint3d(25, 30, 0), L"",
                                      AcDbObjectId::kNull));
}

TEST_F(TextOps, MoveTextFromTheAlignmentPointTwiceWithTheDimensionOverride) {
  // The right-justified text is the set's first: its alignment point (30,0) is the base point.
  Lines moved = RunAll("movetext", Movable, "MTX\n-5,-5\n60,40\n\n40,10\n50,20\n>> esc\n\n");
  ASSERT_EQ(moved.size(), 2u) << run_.transcript;
  EXPECT_EQ(moved[1], "TEXT R 20,20 a50,20") << run_.transcript;
  // The closing braces are part of the match, so the move mode has to be the only override in the
  // list.
  EXPECT_NE(moved[0].find("{ACAD DSTYLE { 279 2 }}"), std::string::npos) << moved[0];
  // Its block shows the text where it was moved to.
  ShownDimension shown = ReadShownDimension(run_.dxf);
  EXPECT_EQ(shown.text, L"50.00");
  EXPECT_EQ(edittest::Pt(shown.at), edittest::Pt(shown.textPosition));
  // x 25 is the middle of the dimension and y 31.25 lies just above its line at 30; the shown text
  // must have left that place.
  EXPECT_NE(edittest::Pt(shown.at), "25,31.25");
  EXPECT_TRUE(Said("目的点")) << run_.transcript;
  // The destination is the last point.
  Run("movetext_last", Movable, "MTX\n-5,-5\n60,40\n\n40,10\n>> esc\n\n(getvar \"LASTPOINT\")\n");
  EXPECT_TRUE(Said("(40.0 10.0 0.0)")) << run_.transcript;
}

TEST_F(TextOps, MoveTextOfADimensionWithItsFirstLineSuppressedSetsTheMoveModeZero) {
  Lines moved = RunAll("movetext_sd1",
                       [](AcDbDatabase* db) {
                         auto* d = new AcDbAlignedDimension(AcGePoint3d(0, 20, 0), AcGePoint3d(50, 20, 0),
                                                            AcGePoint3d(25, 30, 0), L"", AcDbObjectId::kNull);
                         d->setDimsd1(true);
                         Append(db, d);
                       },
                       "MTX\n-5,-5\n60,40\n\n0,0\n10,0\n>> esc\n\n");
  ASSERT_EQ(moved.size(), 1u);
  // Only the pair itself is searched for, because the suppressed first line is an override too and
  // may stand in the same list.
  EXPECT_NE(moved[0].find(" 279 0 "), std::string::npos) << moved[0];
}

TEST_F(TextOps, RepCharKeepsProtectedRegionsAndUTakesARunBack) {
  auto build = [](AcDbDatabase* db) {
    Append(db, new AcDbAlignedDimension(AcGePoint3d(0, 20, 0), AcGePoint3d(50, 20, 0), AcGePoint3d(25, 30, 0),
                                        L"<>mm", AcDbObjectId::kNull));
    AddMText(db, 0, 0, L"\\fArial|b0|i0;A", 5);
    AddText(db, 0, -20, L"mAm", 5);
  };
  // The window reaches down to y -25 to take in the TEXT at -20.
  const std::string all = "RC\n-5,-25\n60,40\n\n";
  // Three replacements in one command; substr(3) drops "RC" and its Enter, so only the selection
  // is repeated. "<" to "[" must leave the dimension's <> alone, "m" to "M" turns mm into MM, and
  // "A" to "B" must change the last A of the MTEXT but not the one in the font name. The TEXT goes
  // from mAm over MAM to MBM.
  Lines lines = RunAll("repchar", build, all + "<\n[\n" + all.substr(3) + "m\nM\n" + all.substr(3) + "A\nB\n\n");
  ASSERT_EQ(lines.size(), 3u) << run_.transcript;
  // Nine characters cover the kind and the start of the string; the text position and extended
  // data that follow are left out.
  EXPECT_EQ(lines[0].substr(0, 9), "DIM [<>MM") << run_.transcript;
  EXPECT_EQ(ReadShownDimension(run_.dxf).text, L"50.00MM");
  EXPECT_EQ(lines[1], "MTEXT \\fArial|b0|i0;B 0,0");
  EXPECT_EQ(lines[2], "TEXT MBM 0,-20");
  // Equal strings are refused and asked again; U takes back the one run.
  lines = RunAll("repchar_equal", build, all + "m\nm\nm\nx\n\nU\n");
  EXPECT_TRUE(Said("[UI] status: 同じ文字列は指定できません.")) << run_.transcript;
  EXPECT_EQ(lines[2], "TEXT mAm 0,-20") << run_.transcript;
  EXPECT_EQ(lines[0].substr(0, 9), "DIM [<>mm");
}

TEST_F(TextOps, RepCharWithAnEmptyAnswerChangesNothing) {
  auto build = [](AcDbDatabase* db) {
    AddText(db, 0, 0, L"abc", 5);
    AddMText(db, 0, 20, L"abc", 5);
  };
  // An empty new string goes back to the selection.
  EXPECT_EQ(RunAll("repchar_empty", build, "RC\n-5,-5\n60,40\n\nabc\n\n\n"), (Lines{"MTEXT abc 0,20", "TEXT abc 0,0"}));
  // The whole string by a longer one.
  EXPECT_EQ(RunAll("repchar_whole", build, "RC\n-5,-5\n60,40\n\nabc\nabc def\n\n"),
            (Lines{"MTEXT abc def 0,20", "TEXT abc def 0,0"}));
}

}  // namespace
}  // namespace texttest
