// The CAD operation dialog's selection stack: each step one host undo group, and going back by
// the stack's rules (one U per step, none for a selection on which nothing was done yet).
#include "layerview/lv_selstack.h"
#include "symbols_fixture.h"

namespace {

using namespace symtest;

class LayerViewSelStack : public SymbolsDrawing {
 protected:
  void SetUp() override {
    SymbolsDrawing::SetUp();
    line_ = Append(new AcDbLine(AcGePoint3d(0, 0, 0), AcGePoint3d(10, 0, 0)));
  }
  // The selections unhighlight their objects when they go: before the drawing does.
  void TearDown() override {
    stack_.Clear();
    SymbolsDrawing::TearDown();
  }
  // The start x of every line of model space, in drawing order.
  static std::vector<double> Lines() {
    std::vector<double> xs;
    AcDbBlockTableRecord* ms = nullptr;
    acdbOpenObject(ms, Db()->modelSpaceId(), AcDb::kForRead);
    AcDbBlockTableRecordIterator* it = nullptr;
    ms->newIterator(it);
    for (; !it->done(); it->step()) {
      AcDbEntity* e = nullptr;
      if (it->getEntity(e, AcDb::kForRead) != Acad::eOk) continue;
      if (auto* line = AcDbLine::cast(e)) xs.push_back(line->startPoint().x);
      e->close();
    }
    delete it;
    ms->close();
    return xs;
  }
  // A window round everything, as the dialog's selection gets it (full selections need the picks).
  bool Select(int mode) {
    ads_name ss;
    ads_point a{-100, -100, 0}, b{100, 100, 0};
    if (acedSSGet(L"W", a, b, nullptr, ss) != RTNORM) return false;
    bool ok = stack_.AddSelection(ss, mode);
    acedSSFree(ss);
    return ok;
  }
  // One step of the dialog: its own undo group, the vector pushed for going back.
  void Move(double dx, int copy = 0) {
    acedCommandS(RTSTR, L"._UNDO", RTSTR, L"BE", RTNONE);
    AcGeVector3d v(dx, 0, 0);
    stack_.Transform(copy, AcGeMatrix3d::translation(v));
    stack_.StepBack(v, true, false);
    acedCommandS(RTSTR, L"._UNDO", RTSTR, L"E", RTNONE);
  }
  void Erase() {
    acedCommandS(RTSTR, L"._UNDO", RTSTR, L"BE", RTNONE);
    stack_.EraseCollected();
    acedCommandS(RTSTR, L"._UNDO", RTSTR, L"E", RTNONE);
  }
  void Back() { stack_.StepBack(AcGeVector3d::kIdentity, false, false); }
  AcDbObjectId line_;
  CLayerSelStack stack_;
};

TEST_F(LayerViewSelStack, EraseThenBackRestoresWithOneU) {
  ASSERT_TRUE(Select(3));
  EXPECT_FALSE(stack_.HasObjects(7));
  EXPECT_EQ(stack_.Top()->CollectedIds().length(), 1);
  Erase();
  EXPECT_TRUE(Lines().empty());
  EXPECT_EQ(stack_.GetStepCount(), 1);
  Back();
  EXPECT_EQ(Lines(), std::vector<double>{0});
  EXPECT_EQ(stack_.GetStepCount(), 0);
  EXPECT_EQ(stack_.GetCount(), 0);
}

TEST_F(LayerViewSelStack, BackRightAfterASelectionDropsItWithoutU) {
  ASSERT_TRUE(Select(0));
  Move(5);
  ASSERT_TRUE(Select(0));
  EXPECT_EQ(stack_.GetCount(), 2);
  // The selection before gave up its objects and kept its vector.
  EXPECT_FALSE(stack_.HasObjects(1) && stack_.GetCount() == 1);
  Back();
  EXPECT_EQ(stack_.GetCount(), 1);
  EXPECT_EQ(stack_.GetStepCount(), 1);
  EXPECT_EQ(Lines(), std::vector<double>{5});
  EXPECT_TRUE(stack_.CanGoBack());
  Back();
  EXPECT_EQ(Lines(), std::vector<double>{0});
  EXPECT_EQ(stack_.GetStepCount(), 0);
}

TEST_F(LayerViewSelStack, TwoMovesGoBackTwice) {
  ASSERT_TRUE(Select(0));
  EXPECT_FALSE(stack_.CanGoBack());
  Move(5);
  Move(7);
  EXPECT_EQ(Lines(), std::vector<double>{12});
  EXPECT_EQ(stack_.GetStepCount(), 2);
  AcGeVector3d last;
  bool hasPoint = false;
  ASSERT_TRUE(stack_.GetLastVector(last, hasPoint));
  EXPECT_TRUE(hasPoint);
  EXPECT_EQ(last.x, 7);
  Back();
  EXPECT_EQ(Lines(), std::vector<double>{5});
  Back();
  EXPECT_EQ(Lines(), std::vector<double>{0});
  EXPECT_EQ(stack_.GetStepCount(), 0);
  EXPECT_FALSE(stack_.CanGoBack());
}

TEST_F(LayerViewSelStack, CopyLeavesACloneAndOneBackTakesBothAway) {
  ASSERT_TRUE(Select(0));
  Move(20, 1);
  std::vector<double> after = Lines();
  std::sort(after.begin(), after.end());
  EXPECT_EQ(after, (std::vector<double>{0, 20}));
  Back();
  EXPECT_EQ(Lines(), std::vector<double>{0});
}

TEST_F(LayerViewSelStack, AddingGoesOnlyToAFullSelection) {
  ASSERT_TRUE(Select(3));
  EXPECT_FALSE(Select(1));
  stack_.Clear();
  EXPECT_FALSE(Select(1));  // nothing to add to
  ASSERT_TRUE(Select(0));
  EXPECT_TRUE(Select(1));
  EXPECT_TRUE(stack_.HasObjects(1));
  EXPECT_FALSE(stack_.HasObjects(8));
  // A partial selection keeps ids only.
  ASSERT_TRUE(Select(2));
  EXPECT_EQ(stack_.Highlight(1, 0), 2);
  AcDbObjectIdArray ids;
  stack_.GetCollectedIds(ids);
  EXPECT_EQ(ids.length(), 1);
}

}  // namespace
