// The editing module's per-document record.
#include "edit_docdata.h"
#include "edit_unit_fixture.h"
#include "tvx_edreactor.h"

namespace {

using edittest::EditUnit;

class DocData : public EditUnit {
 protected:
  void TearDown() override {
    delete reactor_;
    Tvx_DeleteDocDataManager();
    EditUnit::TearDown();
  }
  // LINE from the origin, cancelled at its next point by Esc from the stream.
  static int RunCancelledLine() {
    tvx_events_push(L">> esc\n");
    ads_point origin = {0, 0, 0};
    resbuf* tokens = acutBuildList(RTSTR, L"LINE", RT3DPOINT, origin, 0);
    int status = acedCmdS(tokens);
    acutRelRb(tokens);
    return status;
  }
  CfuncEdReactor* reactor_ = nullptr;
};

// The mark is set only for a host command run between Begin and End, and Begin clears it.
TEST_F(DocData, HostCommandCancelledOnlyWhileItRuns) {
  reactor_ = Tvx_NewEditReactor();
  CDocData* data = Tvx_CurDocData();
  ASSERT_NE(data, nullptr);

  EXPECT_EQ(RunCancelledLine(), RTCAN);
  EXPECT_FALSE(data->IsHostCommandCancelled());

  data->BeginHostCommand();
  EXPECT_EQ(RunCancelledLine(), RTCAN);
  data->EndHostCommand();
  EXPECT_TRUE(data->IsHostCommandCancelled());

  data->BeginHostCommand();
  EXPECT_FALSE(data->IsHostCommandCancelled());
  tvx_events_push(L"10,0\n\n");
  ads_point origin = {0, 0, 0};
  resbuf* tokens = acutBuildList(RTSTR, L"LINE", RT3DPOINT, origin, 0);
  EXPECT_EQ(acedCmdS(tokens), RTNORM);
  acutRelRb(tokens);
  data->EndHostCommand();
  EXPECT_FALSE(data->IsHostCommandCancelled());
}

// One record per drawing, with the moment-of-inertia defaults, kept apart from the others.
TEST_F(DocData, OneRecordPerDrawingWithItsDefaults) {
  AcApDocument* first = acDocManager->curDocument();
  CDocData* a = Tvx_CurDocData();
  EXPECT_EQ(a->GetInertiaText1(), L"");
  EXPECT_EQ(a->GetInertiaRevolution(), 1);
  EXPECT_EQ(a->GetInertiaThickness(), L"1.0");
  EXPECT_EQ(a->GetInertiaMaterial(), -1);
  EXPECT_FALSE(a->GetInertiaFlag());
  a->SetInertiaText1(L"12.5");
  a->SetInertiaMaterial(3);

  ASSERT_NE(tvx_doc_new(), nullptr);
  CDocData* b = Tvx_CurDocData();
  EXPECT_NE(a, b);
  EXPECT_EQ(b->GetInertiaText1(), L"");
  EXPECT_EQ(b->GetInertiaMaterial(), -1);

  acDocManager->setCurDocument(first);
  EXPECT_EQ(Tvx_CurDocData(), a);
  EXPECT_EQ(a->GetInertiaText1(), L"12.5");
}

// The preview disappears when drawn again in the same view; after the view moved it is only
// released (the host redrew the view without it).
TEST_F(DocData, ErasePreviewDependsOnTheView) {
  CDocData* data = Tvx_CurDocData();
  auto preview = [] {
    ads_point a = {0, 0, 0}, b = {10, 0, 0};
    return acutBuildList(RTSHORT, 1, RTPOINT, a, RTPOINT, b, 0);
  };
  resbuf rb{};
  acedGetVar(L"VIEWCTR", &rb);
  data->m_ptPreviewViewCtr.set(rb.resval.rpoint[0], rb.resval.rpoint[1], rb.resval.rpoint[2]);
  acedGetVar(L"VIEWSIZE", &rb);
  data->m_dPreviewViewSize = rb.resval.rreal;

  data->SetPreviewVectors(preview());
  data->DrawPreview();
  EXPECT_EQ(tvx_graphics_trace().size(), 1u);
  data->ErasePreview();
  EXPECT_TRUE(tvx_graphics_trace().empty());
  EXPECT_EQ(data->GetPreviewVectors(), nullptr);

  data->SetPreviewVectors(preview());
  data->DrawPreview();
  data->m_dPreviewViewSize += 1.0;
  data->ErasePreview();
  EXPECT_EQ(tvx_graphics_trace().size(), 1u);
  EXPECT_EQ(data->GetPreviewVectors(), nullptr);
}

}  // namespace
