// Picks typed in a script on a dimensioned plate with turned notes: a point on a line that lies
// within a note's extents (but outside its turned box) takes the line, for the tolerance frame's
// target and for ERASE.
#include <gtest/gtest.h>

#include <map>

#include "console_fixture.h"
#include "db/db.h"
#include "ed/transcript.h"

using namespace tvxconsole;

namespace {

struct Saved {
  std::vector<std::pair<AcGePoint3d, AcGePoint3d>> lines;
  std::map<std::string, AcDbExtents> texts;  // by their contents
  std::vector<AcGePoint3d> leader;
};

bool Read(const std::string& path, Saved& out) {
  AcDbDatabase db(false, true);
  if (db.readDwgFile(tvx_from_utf8(path).c_str()) != Acad::eOk) return false;
  AcDbBlockTableRecord* ms = nullptr;
  if (acdbOpenObject(ms, db.modelSpaceId(), AcDb::kForRead) != Acad::eOk) return false;
  AcDbBlockTableRecordIterator* it = nullptr;
  ms->newIterator(it);
  for (; it && !it->done(); it->step()) {
    AcDbEntity* e = nullptr;
    if (it->getEntity(e, AcDb::kForRead) != Acad::eOk) continue;
    if (auto* l = AcDbLine::cast(e)) out.lines.push_back({l->startPoint(), l->endPoint()});
    if (auto* t = AcDbText::cast(e)) {
      AcDbExtents x;
      t->getGeomExtents(x);
      out.texts[tvx_to_utf8(t->textStringConst())] = x;
    }
    if (auto* ldr = AcDbLeader::cast(e))
      for (int i = 0; i < ldr->numVertices(); ++i) out.leader.push_back(ldr->vertexAt(i));
    e->close();
  }
  delete it;
  ms->close();
  return true;
}

bool Holds(const AcDbExtents& x, double px, double py) {
  return px > x.minPoint().x && px < x.maxPoint().x && py > x.minPoint().y && py < x.maxPoint().y;
}

TEST(ConsolePicks, LinesNextToTurnedNotesAreTakenByTheToleranceTargetAndByErase) {
  const std::string script =
      "LINE 0,0 120,0 120,80 0,80 C\n"
      "LINE 30,75 90,75\n\n"
      "TEXT 30,50 3.5 45 BREAK ALL EDGES 0.5\n"
      "TEXT 110,10 3.5 60 4X M6 THRU ALL EQ SP\n"
      "DIMLINEAR 0,0 120,0 60,-15\n"
      "DIMLINEAR 120,0 120,80 140,40\n"
      // The frame's target on the slot's edge: a line target brings the arrow square to it under
      // the leader's base point (a point target would leave it at the pick).
      "TVX_TOLSYM\n"
      ">> set 101 {\\Fgdt;j}%%v0.05%%vA\n"
      ">> ok\n"
      ">> move 40,75\n"
      "40,75\n"
      "50,100\n\n"
      "ERASE 120,15\n\n";
  std::string scr = tvxtest::WriteFile(tvxtest::SandboxDir() + "/plate.scr", script);
  std::string dxf = tvxtest::SandboxDir() + "/plate.dxf";
  std::remove(dxf.c_str());
  Result run = Tvxcad({"--registry", tvxtest::SandboxDir() + "/picks-registry.db", "--script", scr, "--save", dxf});
  ASSERT_EQ(run.status, 0) << run.out << run.err;
  Saved saved;
  ASSERT_TRUE(Read(dxf, saved)) << run.out;
  // The picks lie within the notes' extents: an extents test would have taken the notes.
  ASSERT_EQ(saved.texts.size(), 2u) << run.out;
  EXPECT_TRUE(Holds(saved.texts["BREAK ALL EDGES 0.5"], 40, 75));
  const AcDbExtents& x = saved.texts["4X M6 THRU ALL EQ SP"];
  EXPECT_TRUE(Holds(x, 120, 15)) << x.minPoint().x << "," << x.minPoint().y << " " << x.maxPoint().x << "," << x.maxPoint().y;
  ASSERT_EQ(saved.leader.size(), 2u) << run.out;
  EXPECT_TRUE(saved.leader[0].isEqualTo(AcGePoint3d(50, 75, 0))) << saved.leader[0].x << "," << saved.leader[0].y;
  // ERASE took the plate's right side; the other sides and the slot's edge stay.
  ASSERT_EQ(saved.lines.size(), 4u) << run.out;
  for (const auto& [a, b] : saved.lines) EXPECT_FALSE(a.x == 120 && b.x == 120) << run.out;
}

}  // namespace
