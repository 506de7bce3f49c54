// Duplicate removal on small drawings: which objects go, which are trimmed or merged, and the
// counters of the result.
#include <cmath>
#include <sstream>

#include "cmd_deldup.h"
#include "edit_unit_fixture.h"

namespace {

using edittest::EditUnit;

// Runs CFuncDELDUP over small drawings written as short texts and checks both its counters and the
// geometry left behind. MakeEntity turns a text into an entity, Scan adds the entities, sets the
// options and runs the removal, and Drawing describes what remains in the same notation. The order
// of the texts matters, since it is the order in which the entities enter the drawing and the
// selection set.
constexpr double kPi = 3.14159265358979323846;

// "L x,y x,y [colour]", "C x,y r [colour]", "A x,y r start end [colour]" (degrees).
AcDbEntity* MakeEntity(const std::string& text) {
  std::istringstream in(text);
  std::string kind;
  char comma;
  double x1, y1, x2 = 0, y2 = 0, r = 0, s = 0, e = 0;
  int colour = 256;
  in >> kind >> x1 >> comma >> y1;
  AcDbEntity* entity = nullptr;
  if (kind == "L") {
    in >> x2 >> comma >> y2;
    entity = new AcDbLine(AcGePoint3d(x1, y1, 0), AcGePoint3d(x2, y2, 0));
  } else if (kind == "C") {
    in >> r;
    entity = new AcDbCircle(AcGePoint3d(x1, y1, 0), AcGeVector3d::kZAxis, r);
  } else {
    in >> r >> s >> e;
    entity = new AcDbArc(AcGePoint3d(x1, y1, 0), r, s * kPi / 180, e * kPi / 180);
  }
  // The colour is optional: at the end of the text the read fails and the entity keeps its default
  // colour. A kind other than L or C has been read as an arc by then.
  if (in >> colour) entity->setColorIndex(static_cast<Adesk::UInt16>(colour));
  return entity;
}

// Rounds to 4 decimals, and %g drops trailing zeros, so 4.5 stays "4.5" and 10.0 gives "10".
// Values within 1e-9 of zero become a plain 0, which hides rounding noise from the trimming and
// the angle conversion.
std::string Num(double v) {
  char buf[32];
  std::snprintf(buf, sizeof buf, "%g", std::fabs(v) < 1e-9 ? 0.0 : std::round(v * 1e4) / 1e4);
  return buf;
}

// The colour is left out, so two lines that differ only in colour read the same in the expected
// drawings. An object that can't be opened, or is no line, arc or circle, gives an empty text.
std::string Describe(AcDbObjectId id) {
  AcDbEntity* e = nullptr;
  if (acdbOpenObject(e, id, AcDb::kForRead) != Acad::eOk) return "";
  std::string s;
  if (auto* l = AcDbLine::cast(e)) {
    s = "L " + Num(l->startPoint().x) + "," + Num(l->startPoint().y) + " " + Num(l->endPoint().x) + "," +
        Num(l->endPoint().y);
  } else if (auto* a = AcDbArc::cast(e)) {
    s = "A " + Num(a->center().x) + "," + Num(a->center().y) + " " + Num(a->radius()) + " " +
        Num(a->startAngle() * 180 / kPi) + " " + Num(a->endAngle() * 180 / kPi);
  } else if (auto* c = AcDbCircle::cast(e)) {
    s = "C " + Num(c->center().x) + "," + Num(c->center().y) + " " + Num(c->radius());
  }
  e->close();
  return s;
}

class DelDup : public EditUnit {
 protected:
  // Adds the entities in order, runs the scan over them and gives the counters.
  std::string Scan(const std::vector<std::string>& entities, int mode) {
    std::vector<AcDbObjectId> ids;
    for (const std::string& text : entities) ids.push_back(Add(MakeEntity(text)));
    CFuncDELDUP work;
    // Bit i of mode switches option i: 47 = 32 + 8 + 4 + 2 + 1 sets options 0, 1, 2, 3 and 5, and
    // 72 = 64 + 8 sets options 3 and 6.
    for (int i = 0; i < kDupOptionCount; ++i) work.m_options[i] = (mode >> i) & 1;
    EXPECT_TRUE(MakeSet(ids, work.m_ss));
    work.m_bSelected = 1;
    work.RemoveDuplicates();
    std::string counters;
    // Each number is followed by a space, the last one too, so the expected texts must end in one.
    for (int c : work.m_counters) counters += std::to_string(c) + " ";
    return counters;
  }

  // The model space's objects in drawing order.
  std::vector<std::string> Drawing() {
    std::vector<std::string> out;
    AcDbBlockTableRecord* ms = nullptr;
    if (acdbOpenObject(ms, Db()->modelSpaceId(), AcDb::kForRead) != Acad::eOk) return out;
    AcDbBlockTableRecordIterator* it = nullptr;
    // By default the iterator skips erased objects, so removed duplicates don't show up.
    ms->newIterator(it);
    for (; !it->done(); it->step()) {
      AcDbObjectId id;
      it->getEntityId(id);
      out.push_back(Describe(id));
    }
    delete it;
    ms->close();
    return out;
  }
};

struct DupCase {
  const char* name;
  std::vector<std::string> entities;
  int mode;
  const char* counters;  // erased lines, circles, arcs; trimmed lines, arcs; merged lines, circles, arcs
  std::vector<std::string> drawing;
};

const DupCase kCases[] = {
    {"equal lines: the later goes", {"L 0,0 10,0", "L 0,0 10,0 1", "L 0,0 10,0"}, 47, "1 0 0 0 0 0 0 0 ",
     {"L 0,0 10,0", "L 0,0 10,0"}},
    {"reversed copy", {"L 0,0 10,0", "L 10,0 0,0"}, 47, "1 0 0 0 0 0 0 0 ", {"L 0,0 10,0"}},
    {"different colours kept", {"L 0,0 10,0 1", "L 0,0 10,0 2"}, 47, "0 0 0 0 0 0 0 0 ",
     {"L 0,0 10,0", "L 0,0 10,0"}},
    {"short line on a long one, partial", {"L 0,0 10,0", "L 2,0 5,0"}, 8, "1 0 0 0 0 0 0 0 ", {"L 0,0 10,0"}},
    {"long line over a short one, partial", {"L 2,0 5,0", "L 0,0 10,0"}, 8, "1 0 0 0 0 0 0 0 ", {"L 0,0 10,0"}},
    {"short on long, exact only", {"L 0,0 10,0", "L 2,0 5,0"}, 1, "0 0 0 0 0 0 0 0 ", {"L 0,0 10,0", "L 2,0 5,0"}},
    {"long on short, exact only", {"L 2,0 5,0", "L 0,0 10,0"}, 1, "0 0 0 0 0 0 0 0 ", {"L 2,0 5,0", "L 0,0 10,0"}},
    {"overlap trimmed", {"L 0,0 10,0", "L 5,0 15,0"}, 8, "0 0 0 1 0 0 0 0 ", {"L 0,0 10,0", "L 10,0 15,0"}},
    {"overlap before the start trimmed", {"L 0,0 10,0", "L 5,0 -5,0"}, 8, "0 0 0 1 0 0 0 0 ",
     {"L 0,0 10,0", "L -5,0 0,0"}},
    {"vertical overlap trimmed", {"L 0,0 0,10", "L 0,15 0,5"}, 8, "0 0 0 1 0 0 0 0 ", {"L 0,0 0,10", "L 0,10 0,15"}},
    {"overlap merged", {"L 0,0 10,0", "L 5,0 15,0"}, 72, "1 0 0 0 0 1 0 0 ", {"L 0,0 15,0"}},
    {"three in a row merged", {"L 0,0 10,0", "L 5,0 15,0", "L 12,0 20,0"}, 72, "2 0 0 0 0 1 0 0 ", {"L 0,0 20,0"}},
    {"end to start, partial", {"L 0,0 10,0", "L 10,0 20,0"}, 8, "0 0 0 0 0 0 0 0 ", {"L 0,0 10,0", "L 10,0 20,0"}},
    {"end to start joined", {"L 0,0 10,0", "L 10,0 20,0"}, 72, "1 0 0 0 0 1 0 0 ", {"L 0,0 20,0"}},
    {"parallel lines kept", {"L 0,0 10,0", "L 0,1 10,1"}, 47, "0 0 0 0 0 0 0 0 ", {"L 0,0 10,0", "L 0,1 10,1"}},
    {"zero-length lines untouched", {"L 3,3 3,3", "L 3,3 3,3"}, 255, "0 0 0 0 0 0 0 0 ", {"L 3,3 3,3", "L 3,3 3,3"}},
    {"arc overlap trimmed", {"A 0,0 5 0 90", "A 0,0 5 45 135"}, 32, "0 0 0 0 1 0 0 0 ",
     {"A 0,0 5 0 90", "A 0,0 5 90 135"}},
    {"arc overlap merged", {"A 0,0 5 0 90", "A 0,0 5 45 135"}, 96, "0 0 1 0 0 0 0 1 ", {"A 0,0 5 0 135"}},
    {"arc starting before merged", {"A 0,0 5 45 135", "A 0,0 5 0 90"}, 96, "0 0 1 0 0 0 0 1 ", {"A 0,0 5 0 135"}},
    {"arc on an arc erased", {"A 0,0 5 0 180", "A 0,0 5 30 60"}, 32, "0 0 1 0 0 0 0 0 ", {"A 0,0 5 0 180"}},
    {"arc covering the reference", {"A 0,0 5 30 60", "A 0,0 5 0 180"}, 32, "0 0 1 0 0 0 0 0 ", {"A 0,0 5 0 180"}},
    {"halves kept without merge", {"A 0,0 5 0 180", "A 0,0 5 180 0"}, 32, "0 0 0 0 0 0 0 0 ",
     {"A 0,0 5 0 180", "A 0,0 5 180 0"}},
    {"halves become a circle", {"A 0,0 5 0 180", "A 0,0 5 180 0"}, 96, "0 0 2 0 0 0 1 0 ", {"C 0,0 5"}},
    {"arc after a circle", {"C 1,1 4", "A 1,1 4 10 80"}, 6, "0 0 1 0 0 0 0 0 ", {"C 1,1 4"}},
    {"arc before a circle", {"A 1,1 4 10 80", "C 1,1 4"}, 6, "0 0 1 0 0 0 0 0 ", {"C 1,1 4"}},
    {"equal circles", {"C 1,1 4", "C 1,1 4"}, 2, "0 1 0 0 0 0 0 0 ", {"C 1,1 4"}},
    {"other radius kept", {"C 1,1 4", "C 1,1 4.5"}, 47, "0 0 0 0 0 0 0 0 ", {"C 1,1 4", "C 1,1 4.5"}},
    {"one record only", {"L 0,0 1,0", "C 0,0 1", "C 0,0 1"}, 1, "0 0 0 0 0 0 0 0 ",
     {"L 0,0 1,0", "C 0,0 1", "C 0,0 1"}},
};

TEST_F(DelDup, EdgeCasesGiveTheirCountsAndGeometry) {
  for (const DupCase& c : kCases) {
    SCOPED_TRACE(c.name);
    // Each case in a drawing of its own.
    ASSERT_NE(tvx_doc_new(), nullptr);
    EXPECT_EQ(Scan(c.entities, c.mode), c.counters);
    // Must follow Scan, which both fills the drawing and edits it.
    EXPECT_EQ(Drawing(), c.drawing);
  }
}

TEST_F(DelDup, ResultTextListsTheCountersAndTheInterruption) {
  CFuncDELDUP work;
  // The first and the last of the eight counters, so the test covers both ends of the list.
  work.m_counters[0] = 3;
  work.m_counters[7] = 1;
  CString text = work.ResultText(true);
  // The first line is exactly 16 characters long, counting the wide space, the tab and the line
  // end. A change to its wording or a counter of two digits needs another length here.
  EXPECT_EQ(std::wstring(text.Left(16)), L"削除された線分　\t ... 3\n");
  EXPECT_NE(text.Find(L"一本化された円弧\t ... 1\n\n処理を中断しました"), -1);
  // Find gives -1 when the text is absent: a scan that ran to its end must not mention an
  // interruption.
  EXPECT_EQ(work.ResultText(false).Find(L"中断"), -1);
}

// Esc pending when the scan starts: nothing is edited and the result says it was interrupted.
TEST_F(DelDup, CancelKeyStopsTheScanBeforeAnyEdit) {
  // Queued before the scan, so the key is already waiting when RemoveDuplicates starts. Mode 47
  // would otherwise erase the second line, as the equal lines in kCases show.
  tvx_events_push(L">> esc\n");
  EXPECT_EQ(Scan({"L 0,0 10,0", "L 0,0 10,0"}, 47), "0 0 0 0 0 0 0 0 ");
  EXPECT_EQ(Drawing(), (std::vector<std::string>{"L 0,0 10,0", "L 0,0 10,0"}));
  // The test never asks for the result text itself, so RemoveDuplicates must have written it to
  // the transcript.
  EXPECT_NE(tvx_transcript().find(L"処理を中断しました"), std::wstring::npos);
}

}  // namespace
