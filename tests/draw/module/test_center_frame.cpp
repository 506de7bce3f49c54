// CENTER and TBLFRAME end to end: centre lines on circles, diagonal points, pairs of lines and in
// the option modes; ruled frames with and without the outer frame and their object-scale record.
#include <set>

#include "shapes_run.h"

namespace {

using shapetest::Case;
using shapetest::kPanel;
using shapetest::ShapeCommands;
using shapetest::Type;

// Tail expected on each centre line, the line type in brackets and then the colour. The picked
// circles and lines are expected without it, so a centre line that took over the properties of its
// source object would fail the comparison.
const char kEl[] = " [CENS] c1";
std::string El(const std::string& line) {
  return line + kEl;
}

// A pick on an object at the point.
std::string Pick(const std::string& at) {
  // Moves the cursor to the point before clicking there. Both steps end with a newline, so picks
  // can be strung together or followed directly by typed answers.
  return ">> move " + at + "\n>> click left " + at + "\n";
}

TEST_F(ShapeCommands, CentreLines) {
  RunCases({
      {"on a circle: a cross 1.2 times its diameter",
       "CIRCLE 0,0 10\nTVX_CENTER\n" + Pick("10,0") + ">> esc\n",
       {"CIRCLE 0,0 r10", El("LINE 0,12 0,-12"), El("LINE 12,0 -12,0")},
       "対角の1点目または線分,円,円弧を指示 :"},
      {"on two diagonal points: the rectangle's cross with its overhang",
       "TVX_CENTER\n0,0\n10,6\n>> esc\n",
       {El("LINE -1,3 11,3"), El("LINE 5,6.6 5,-0.6")}},
      {"between two parallel lines",
       "LINE 0,0 10,0 \nLINE 0,4 10,4 \nTVX_CENTER\n" + Pick("5,0") + Pick("5,4") + ">> esc\n",
       {"LINE 0,0 10,0", "LINE 0,4 10,4", El("LINE -1,2 11,2")}},
      {"between two crossing lines: on the bisector of the picked sides",
       "LINE 0,0 10,0 \nLINE 0,0 0,10 \nTVX_CENTER\n" + Pick("5,0") + Pick("0,5") + ">> esc\n",
       {"LINE 0,0 0,10", "LINE 0,0 10,0", El("LINE -0.5,-0.5 5.5,5.5")}},
      {"option, two points: one line through them",
       std::string("TVX_CENTER\n") + kPanel + ">> press ｵﾌﾟｼｮﾝ\n0,0\n10,0\n>> esc\n",
       {El("LINE -1,0 11,0")}},
      {"option, centre and corner: no overhang",
       std::string("TVX_CENTER\n") + kPanel + ">> press ｵﾌﾟｼｮﾝ\n>> press 中心を指示\n0,0\n5,3\n>> esc\n",
       {El("LINE -5,0 5,0"), El("LINE 0,3 0,-3")}},
      {"the overhang typed as A3: 3 beyond each side; each result one undo step",
       std::string("CIRCLE 0,0 10\nTVX_CENTER\n") + kPanel + Type(6, "A3", 3) + Pick("10,0") + "0,0\n10,6\n>> esc\nU\n",
       {"CIRCLE 0,0 r10", El("LINE 0,13 0,-13"), El("LINE 13,0 -13,0")}},
      {"the angle turns the cross",
       std::string("TVX_CENTER\n") + kPanel + Type(3, "90", 6) + "0,0\n10,6\n>> esc\n",
       {El("LINE -1,3 11,3"), El("LINE 5,-0.6 5,6.6")}},
  });
}

// Reduces the object-scale records of a saved drawing to one string. Equal records collapse in the
// set, so a frame whose lines all carry the same record gives that record once, however many lines
// it has; differing records come out sorted and joined by a bar. A drawing that can't be opened
// gives a text in angle brackets, which then shows up in the failed comparison.
std::string FrameXdata(const std::string& dxf) {
  // Created without default contents and without a document, as a database must be before a
  // drawing file is read into it.
  AcDbDatabase db(false, true);
  if (db.readDwgFile(tvx_from_utf8(dxf).c_str()) != Acad::eOk) return "<unreadable>";
  AcDbBlockTableRecord* ms = nullptr;
  if (acdbOpenObject(ms, db.modelSpaceId(), AcDb::kForRead) != Acad::eOk) return "<no model space>";
  AcDbBlockTableRecordIterator* it = nullptr;
  ms->newIterator(it);
  std::set<std::string> records;
  for (; it && !it->done(); it->step()) {
    AcDbEntity* e = nullptr;
    if (it->getEntity(e, AcDb::kForRead) != Acad::eOk) continue;
    std::string s;
    // The list is limited to this application name and belongs to the caller, hence the release
    // after the loop.
    resbuf* x = e->xData(L"TVXOBJSC");
    for (resbuf* r = x; r; r = r->rbnext) {
      // Codes 1001 and 1000 are the application name and a string, each followed by a blank; 1040
      // is a real and ends the text, as in "TVXOBJSC 1/1 1".
      if (r->restype == 1001 || r->restype == 1000) s += tvx_to_utf8(r->resval.rstring) + " ";
      if (r->restype == 1040) s += edittest::Num(r->resval.rreal);
    }
    if (x) acutRelRb(x);
    records.insert(s);
    e->close();
  }
  // The iterator goes before the block table record it walks is closed.
  delete it;
  ms->close();
  std::string out;
  for (const auto& r : records) out += (out.empty() ? "" : "|") + r;
  return out;
}

// Three columns of 20 and two rows of 10, so the whole frame measures 60 by 20.
const std::string kLists = std::string(kPanel) + Type(4, "20_3", 6) + Type(6, "10x2", 4);

// From 0,0 the default frame grows right and down: verticals at x 0, 20, 40 and 60, horizontals at
// y 0, -10 and -20. Without the outer frame only x 20 and 40 and y -10 remain. In the refused case
// 20 replaces the bad pitch, giving a single cell of 20 by 10, and the second run at 5,5 draws
// nothing because its lists are empty. In the last case U removes the first frame but not the kept
// lists.
TEST_F(ShapeCommands, RuledFrames) {
  auto run = RunCase({"outer frame on: every line",
                      "TVX_TBLFRAME\n" + kLists + "0,0\n",
                      {"LINE 0,-10 60,-10", "LINE 0,-20 60,-20", "LINE 0,0 60,0", "LINE 0,-20 0,0", "LINE 20,-20 20,0",
                       "LINE 40,-20 40,0", "LINE 60,-20 60,0"}});
  EXPECT_EQ(FrameXdata(run.dxf), "TVXOBJSC 1/1 1");
  RunCases({
      {"outer frame off: the inner lines only",
       "TVX_TBLFRAME\n" + kLists + ">> press 外枠あり\n0,0\n",
       {"LINE 0,-10 60,-10", "LINE 20,-20 20,0", "LINE 40,-20 40,0"}},
      {"type 5 (tile 6): hanging left and down",
       "TVX_TBLFRAME\n" + kLists + ">> press 4006\n>> press 外枠あり\n0,0\n",
       {"LINE -60,-10 0,-10", "LINE -40,0 -40,-20", "LINE -20,0 -20,-20"}},
      {"an invalid pitch is refused with its message; the lists are not kept without the switch",
       std::string("TVX_TBLFRAME\n") + kPanel + Type(4, "0_3", 6) + Type(4, "20", 6) + Type(6, "10", 4) +
           "0,0\nTVX_TBLFRAME\n5,5\n>> esc\n",
       {"LINE 0,-10 0,0", "LINE 0,-10 20,-10", "LINE 0,0 20,0", "LINE 20,-10 20,0"},
       "'25'(長さ25)または'25_3'(長さ25,3つ)のように入力してください."},
      {"kept lists come back in the next run",
       "TVX_TBLFRAME\n" + kLists + ">> press ﾘｽﾄ保持\n0,0\nU\nTVX_TBLFRAME\n100,0\n",
       {"LINE 100,-10 160,-10", "LINE 100,-20 100,0", "LINE 100,-20 160,-20", "LINE 100,0 160,0",
        "LINE 120,-20 120,0", "LINE 140,-20 140,0", "LINE 160,-20 160,0"}},
  });
}

// At 2/1 the pitches are drawn doubled, 40 by 20, so the inner lines lie at x 40 and 80 and y -20.
// The record takes the scale text, while its factor is 1 just as in the one-to-one case.
TEST_F(ShapeCommands, RuledFrameScale) {
  auto run = RunCase({"one-to-one off: the current scale text and factor",
                      "(tvx_setcfgloc \"TvxCurSc\" \"2/1\")\nTVX_TBLFRAME\n" + kLists +
                          ">> press 外枠あり\n>> press 4011\n0,0\n",
                      {"LINE 0,-20 120,-20", "LINE 40,-40 40,0", "LINE 80,-40 80,0"}});
  EXPECT_EQ(FrameXdata(run.dxf), "TVXOBJSC 2/1 1");
}

}  // namespace
