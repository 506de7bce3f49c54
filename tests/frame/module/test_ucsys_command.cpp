// UCSYS on scripts: a new origin or rotation in the world's XY plane, the old system kept as
// "ucs_set", also typed transparently inside another command.
#include <cmath>

#include "frame_run.h"

namespace frametest {
namespace {

// Runs US in drawings whose system starts at 100,50 turned by 30 degrees, then checks the current
// UCS and the "ucs_set" record in the result. CurrentUcs reduces a system to an origin and an
// angle as text, so the cases compare plain strings. Each row of the case table is a run of its
// own.
class UcsysCommand : public FrameCommandTest {};

struct Ucs {
  std::string origin;
  std::string degrees;
};

Ucs CurrentUcs(AcDbDatabase* db) {
  // The angle is that of the X axis in world coordinates, which describes the whole rotation only
  // while the system lies in the world's XY plane.
  AcGeVector3d x = db->ucsxdir();
  return {edittest::Pt(db->ucsorg()), edittest::Num(std::atan2(x.y, x.x) * 180.0 / M_PI)};
}

TEST_F(UcsysCommand, OriginRotationOrWorld) {
  const char kStart[] = "UCS O 100,50\nUCS Z 30\n";
  const struct {
    const char* name;
    const char* answers;
    const char* origin;
    const char* degrees;
  } cases[] = {
      {"pick", "10,10\n", "10,10", "30"},
      {"rotate", "R\n45\n", "100,50", "45"},
      {"keep", "R\n\n", "100,50", "30"},
      {"world", "\n", "0,0", "0"},
  };
  for (const auto& c : cases) {
    // A point counts in world coordinates: 10,10 becomes the origin as typed. The angle after R is
    // absolute, 45 and not 75.
    TvxcadRun run = Run(c.name, std::string(kStart) + "US\n" + c.answers);
    Read(run, [&](AcDbDatabase* db) {
      Ucs u = CurrentUcs(db);
      EXPECT_EQ(u.origin, c.origin) << c.name;
      EXPECT_EQ(u.degrees, c.degrees) << c.name;
      AcDbUCSTable* table = nullptr;
      db->getUCSTable(table, AcDb::kForRead);
      AcDbUCSTableRecord* kept = nullptr;
      ASSERT_EQ(table->getAt(L"ucs_set", kept, AcDb::kForRead), Acad::eOk) << c.name;
      EXPECT_EQ(edittest::Pt(kept->origin()), "100,50");
      kept->close();
      table->close();
    });
  }
  // A second run overwrites "ucs_set".
  TvxcadRun run = Run("twice", std::string(kStart) + "US\n10,10\nUS\nR\n0\n");
  Read(run, [](AcDbDatabase* db) {
    Ucs u = CurrentUcs(db);
    EXPECT_EQ(u.origin, "10,10");
    EXPECT_EQ(u.degrees, "0");
    AcDbUCSTable* table = nullptr;
    db->getUCSTable(table, AcDb::kForRead);
    AcDbUCSTableRecord* kept = nullptr;
    ASSERT_EQ(table->getAt(L"ucs_set", kept, AcDb::kForRead), Acad::eOk);
    // The second US keeps what the first one set, so 100,50 is gone.
    EXPECT_EQ(edittest::Pt(kept->origin()), "10,10");
    kept->close();
    table->close();
  });
}

TEST_F(UcsysCommand, TypedInsideAnotherCommand) {
  TvxcadRun run = Run("inside", "UCS O 100,50\nUCS Z 30\nLINE\n0,0\n'US\n10,10\n5,0\n\n");
  auto lines = edittest::ReadDrawing(run.dxf);
  ASSERT_EQ(lines.size(), 1u) << run.transcript;
  // The first point is the old origin, 100,50. The second is read in the new system: 10 + 5 cos 30
  // = 14.3301 and 10 + 5 sin 30 = 12.5.
  EXPECT_EQ(lines[0].substr(0, 24), "LINE 100,50 14.3301,12.5") << run.transcript;
  Read(run, [](AcDbDatabase* db) { EXPECT_EQ(CurrentUcs(db).origin, "10,10"); });
}

}  // namespace
}  // namespace frametest
