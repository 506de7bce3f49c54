// Picks at a selection prompt on drawings with rotated notes: a text is hit inside its rotated box
// (not its axis-aligned extents), a pick on a curve takes the curve, and an object-snap word may
// come before the picked point.
#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "db/db.h"
#include "ed/ed.h"

namespace {

AcDbObjectId Add(AcDbEntity* e) {
  AcDbDatabase* db = curDoc()->database();
  e->setDatabaseDefaults(db);
  AcDbBlockTableRecord* space = nullptr;
  AcDbObjectId id;
  EXPECT_EQ(acdbOpenObject(space, db->currentSpaceId(), AcDb::kForWrite), Acad::eOk);
  EXPECT_EQ(space->appendAcDbEntity(id, e), Acad::eOk);
  space->close();
  e->close();
  return id;
}

bool Erased(AcDbObjectId id) {
  return id.isErased();
}

class Picks : public ::testing::Test {
 protected:
  void SetUp() override {
    tvx_doc_new();
    line_ = Add(new AcDbLine(AcGePoint3d(0, 0, 0), AcGePoint3d(100, 0, 0)));
    // A note at 45 degrees made after the line: its extents hold points on the line that its box
    // does not.
    auto* t = new AcDbText(AcGePoint3d(10, -20, 0), L"ROTATED NOTE TEXT ABC");
    t->setHeight(5);
    t->setRotation(M_PI / 4);
    text_ = Add(t);
    auto* m = new AcDbMText;
    m->setLocation(AcGePoint3d(60, -30, 0));
    m->setContents(L"SLANTED MULTILINE NOTE");
    m->setTextHeight(5);
    m->setAttachment(AcDbMText::kBottomLeft);
    m->setRotation(M_PI / 3);
    mtext_ = Add(m);
  }
  static int Erase(const std::wstring& answers) {
    tvx_events_clear();
    tvx_transcript_clear();
    tvx_events_push(L"ERASE\n" + answers + L"\n\n");
    return tvx_command_loop(false);
  }
  AcDbObjectId line_, text_, mtext_;
};

TEST_F(Picks, ATextIsHitInsideItsRotatedBoxAndAPickOnACurveTakesTheCurve) {
  struct Row {
    const wchar_t* pick;
    int erased;  // 0 line, 1 text, 2 multi-line text
  } rows[] = {
      {L"45,0", 0},   // on the line, inside the note's extents only
      {L"30,0", 0},   // on the line and inside the note's box
      {L"40,11", 1},  // inside the note's box, away from the line
      {L"75,0", 0},   // on the line, inside the multi-line note's extents only
  };
  for (const Row& r : rows) {
    SetUp();
    ASSERT_EQ(Erase(r.pick), RTNORM);
    AcDbObjectId ids[] = {line_, text_, mtext_};
    for (int k = 0; k < 3; ++k)
      EXPECT_EQ(Erased(ids[k]), k == r.erased) << tvx_to_utf8(r.pick) << " entity " << k << "\n"
                                               << tvx_to_utf8(tvx_transcript());
  }
}

TEST_F(Picks, AnObjectSnapWordMayComeBeforeThePickedPoint) {
  // 99,2 is beyond the pick box from the line; its end point is within the aperture.
  ASSERT_EQ(Erase(L"END\n99,2"), RTNORM);
  EXPECT_TRUE(Erased(line_)) << tvx_to_utf8(tvx_transcript());
  SetUp();
  ASSERT_EQ(Erase(L"NON\n50,0"), RTNORM);
  EXPECT_TRUE(Erased(line_));
  EXPECT_EQ(tvx_transcript().find(L"キーワードが必要です"), std::wstring::npos)
      << tvx_to_utf8(tvx_transcript());
}

}  // namespace
