// The drag loop shared by the commands that draw their own preview: runs again only while the
// sample cadence was used up, and the sample end keeps the cursor whatever the interrupt flag says.
#include <gtest/gtest.h>

#include <vector>

#include "dim_dragloop.h"
#include "host.h"

namespace {

class LoopDrag;
LoopDrag* g_drag = nullptr;
CDrag* g_current = nullptr;

class LoopDrag : public CDimDragLoop<CDrag> {
 public:
  LoopDrag() { BeginJob(&g_current, kDragTmpPoint); }
  std::vector<int> processed;
  int prompts = 0;
};

int Sampler(ads_point p, ads_matrix) {
  if (!g_drag) return RTERROR;
  AcGePoint3d pt(p[0], p[1], p[2]);
  AcGeMatrix3d m;
  int go = g_drag->BeginSample(pt, m, 0);
  g_drag->processed.push_back(go);
  if (!go) return RTERROR;
  g_drag->EndSample(pt, m);
  return RTNORM;
}

class DimDragLoop : public ::testing::Test {
 protected:
  void Start(const wchar_t* script) {
    // Only this script feeds the drag: answers an earlier test left queued would end it at once.
    tvx_events_clear();
    tvx_events_push(script);
    ASSERT_NE(tvx_doc_new(), nullptr);
    drag_ = new LoopDrag();
    g_drag = drag_;
  }
  void TearDown() override {
    g_drag = nullptr;
    delete drag_;
    drag_ = nullptr;
    tvx_app_quit();
  }
  int Run(ads_point out) {
    return drag_->RunDragLoop(drag_->m_tmpSS, [this] {
      ++drag_->prompts;
      return CString(L"位置:");
    }, &Sampler, out);
  }
  LoopDrag* drag_ = nullptr;
};

TEST(DimDragPrompt, BlanksAndCarriageReturnBeforeThePrompt) {
  CString p = Dim_DragPrompt(L"位置:");
  EXPECT_EQ(std::wstring(p), std::wstring(40, L' ') + L"\r位置: ");
  EXPECT_EQ(Dim_DragPrompt(std::wstring(400, L'x').c_str()).GetLength(), 255);
}

TEST_F(DimDragLoop, APointEndsTheLoopAtOnce) {
  ASSERT_NO_FATAL_FAILURE(Start(L">> move 1,1\n>> move 2,2\n>> click left 3,4\n"));
  ads_point out = {0, 0, 0};
  EXPECT_EQ(Run(out), RTNORM);
  EXPECT_EQ(drag_->prompts, 1);
  EXPECT_DOUBLE_EQ(out[0], 3);
  EXPECT_DOUBLE_EQ(out[1], 4);
}

TEST_F(DimDragLoop, AnEndAfterTheCadenceRanOutRunsTheDragAgain) {
  struct Case {
    const wchar_t* script;
    int prompts;
  } cases[] = {
      // Two samples: the cadence is not used up, Escape ends the loop.
      {L">> move 1,1\n>> move 2,2\n>> esc\n", 1},
      // Six samples used it up: the first Escape starts the drag again, the second ends it.
      {L">> move 1,1\n>> move 2,2\n>> move 3,3\n>> move 4,4\n>> move 5,5\n>> move 6,6\n>> esc\n>> esc\n", 2},
  };
  for (const Case& c : cases) {
    ASSERT_NO_FATAL_FAILURE(Start(c.script));
    ads_point out = {0, 0, 0};
    EXPECT_EQ(Run(out), RTCAN) << tvx_to_utf8(c.script);
    EXPECT_EQ(drag_->prompts, c.prompts) << tvx_to_utf8(c.script);
    TearDown();
  }
}

TEST_F(DimDragLoop, TheSampleEndKeepsTheCursorWhileAnInputWasInterrupted) {
  ASSERT_NO_FATAL_FAILURE(Start(L""));
  drag_->m_bAppInt = 1;
  drag_->m_ptCur.set(5, 6, 0);
  drag_->EndSample(drag_->m_ptCur, AcGeMatrix3d());
  EXPECT_TRUE(drag_->m_ptLast.isEqualTo(AcGePoint3d(5, 6, 0)));
}

}  // namespace
