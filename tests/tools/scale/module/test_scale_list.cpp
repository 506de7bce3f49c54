// At drawing load TvxSc fills the GUI's scale list: cleared, the stamps of the model space in the
// order found without exact repeats, then the drawing's current scale entry or "DwgScale". The
// GUI's two LISP functions are stood in for here, recording what they are handed.
#include "sc_session.h"
#include "tvx_sysvardict.h"

namespace {

std::vector<std::string> g_calls;

int Clear() {
  g_calls.push_back("clear");
  acedRetNil();
  return RSRSLT;
}

int Add() {
  resbuf* args = acedGetArgs();
  std::string call = "add";
  for (resbuf* rb = args; rb; rb = rb->rbnext)
    call +=
        rb->restype == RTSTR ? " " + tvx_to_utf8(rb->resval.rstring) : " #" + std::to_string(rb->resval.rint);
  g_calls.push_back(call);
  acedRetNil();
  return RSRSLT;
}

class ScaleListAtLoad : public ::testing::Test {
 protected:
  void SetUp() override {
    tvx_app_start();
    ASSERT_NE(tvx_doc_new(), nullptr);
    acedDefun(L"TvxScClrCmbList", 1);
    acedRegFunc(Clear, 1);
    acedDefun(L"TvxScAddCmbList", 2);
    acedRegFunc(Add, 2);
    g_calls.clear();
  }
  void TearDown() override {
    acedArxUnload(L"TvxSc.arx");
    tvx_app_quit();
  }
};

TEST_F(ScaleListAtLoad, StampsInModelSpaceOrderThenTheCurrentEntry) {
  const wchar_t* stamps[] = {L"1/2", nullptr, L"1:2", L"1/2", L"1/5", L"1:2"};
  for (int i = 0; i < 6; ++i) {
    AcDbObjectId id = sctest::AddLine(i);
    if (stamps[i]) sctest::Stamp(id, stamps[i]);
  }
  ASSERT_EQ(acedArxLoad(L"TvxSc.arx"), RTNORM) << tvx_app_last_error();
  EXPECT_EQ(g_calls,
            (std::vector<std::string>{"clear", "add 1/2 #0", "add 1:2 #0", "add 1/5 #0", "add DwgScale #0"}));

  // A drawing with its entry ends with the entry, also when no entity carries it.
  ASSERT_EQ(acedArxUnload(L"TvxSc.arx"), RTNORM);
  ASSERT_TRUE(Tvx_WriteSysVarText(acdbCurDwg(), L"TVXCURSC", L"1/10"));
  g_calls.clear();
  ASSERT_EQ(acedArxLoad(L"TvxSc.arx"), RTNORM) << tvx_app_last_error();
  EXPECT_EQ(g_calls.back(), "add 1/10 #0");
  EXPECT_EQ(g_calls.size(), 5u);
}

}  // namespace
