// Reference input: values taken from picked objects or from two points, through the settings
// hub's point-or-object pick and the GUI's command-line prompt.
#include <cmath>
#include <string>
#include <vector>

#include "selection_fixture.h"

namespace selectiontest {
namespace {

std::vector<std::wstring> g_prompts;  // what the GUI's command line was asked to show

// The hub empties the line after its own pick; only the texts shown are kept.
int RecordPrompt() {
  const resbuf* args = acedGetArgs();
  if (args && args->rbnext && args->rbnext->restype == RTSTR && args->rbnext->resval.rstring[0])
    g_prompts.push_back(args->rbnext->resval.rstring);
  acedRetNil();
  return RSRSLT;
}
int Quiet() {
  acedRetNil();
  return RSRSLT;
}

class ReferenceTest : public SelectionTest {
 protected:
  void SetUp() override {
    SelectionTest::SetUp();
    g_prompts.clear();
    ASSERT_EQ(acedDefun(L"ArxCmd_SetText", 101), RTNORM);
    ASSERT_EQ(acedRegFunc(RecordPrompt, 101), RTNORM);
    ASSERT_EQ(acedDefun(L"Tvxads_ResetOsmode", 102), RTNORM);
    ASSERT_EQ(acedRegFunc(Quiet, 102), RTNORM);
  }
  // Runs a reference input on the given answers; the value it gave.
  static bool Run(int kind, const std::wstring& answers, double* value, bool keep = false) {
    tvx_events_push(answers);
    *value = -1;
    return Tvx_GetByReference(kind, value, L"または線分", keep);
  }
};

TEST_F(ReferenceTest, AngleOfALineOrConstructionLine) {
  AddLine(0, 0, 10, 10);
  auto* xline = new AcDbXline;
  xline->setBasePoint(AcGePoint3d(40, 0, 0));
  xline->setUnitDir(AcGeVector3d(0, -1, 0));
  Add(xline);
  double value = 0;
  ASSERT_TRUE(Run(kTvxRefAngle, L">> move 5,5\n>> click left 5,5\n", &value));
  EXPECT_NEAR(value, 45, 1e-9);
  ASSERT_TRUE(Run(kTvxRefAngle, L">> move 40,20\n>> click left 40,20\n", &value));
  EXPECT_NEAR(value, 270, 1e-9) << "from the base point along the direction";
}

TEST_F(ReferenceTest, RadiusAndDiameterFollowTheObjectScale) {
  AcDbObjectId circle = Add(new AcDbCircle(AcGePoint3d(50, 0, 0), AcGeVector3d::kZAxis, 10));
  Tvx_SetObjectScale(circle, L"2/1", 1.0);
  struct Case {
    int kind;
    bool keep;
    double expected;
  };
  const Case cases[] = {{kTvxRefRadius, false, 5},
                        {kTvxRefDiameter, false, 10},
                        {kTvxRefRadius, true, 10},
                        {kTvxRefDiameter, true, 20}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.kind * 10 + c.keep);
    double value = 0;
    ASSERT_TRUE(Run(c.kind, L">> move 60,0\n>> click left 60,0\n", &value, c.keep));
    EXPECT_NEAR(value, c.expected, 1e-9);
  }
}

TEST_F(ReferenceTest, DistanceOfALine) {
  AcDbObjectId line = AddLine(0, 0, 30, 40);
  Tvx_SetObjectScale(line, L"1/2", 1.0);
  double value = 0;
  ASSERT_TRUE(Run(kTvxRefDistance, L">> move 15,20\n>> click left 15,20\n", &value));
  EXPECT_NEAR(value, 100, 1e-9);
  ASSERT_TRUE(Run(kTvxRefDistance, L">> move 15,20\n>> click left 15,20\n", &value, true));
  EXPECT_NEAR(value, 50, 1e-9);
}

TEST_F(ReferenceTest, TwoPointsAreConvertedByTheCurrentScale) {
  ASSERT_EQ(Tvx_SetCfgCurStr(L"TvxCurSc", L"1/2"), 1);
  struct Case {
    const char* name;
    int kind;
    const wchar_t* answers;
    bool keep;
    bool ok;
    double expected;
  };
  const Case cases[] = {
      {"distance", kTvxRefDistance, L"100,100\n120,100\n", false, true, 40},
      {"drawn distance", kTvxRefDistance, L"100,100\n120,100\n", true, true, 20},
      {"diameter is not doubled", kTvxRefDiameter, L"100,100\n120,100\n", false, true, 40},
      {"zero length", kTvxRefRadius, L"100,100\n100,100\n", false, false, 0},
      {"angle", kTvxRefAngle, L"100,100\n100,120\n", false, true, 90},
      {"angle of 0", kTvxRefAngle, L"100,100\n120,100\n", false, true, 0},
      {"cancelled second point", kTvxRefDistance, L"100,100\n>> esc\n", false, false, 0},
      {"cancelled pick", kTvxRefDistance, L">> esc\n", false, false, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    double value = 0;
    EXPECT_EQ(Run(c.kind, c.answers, &value, c.keep), c.ok);
    EXPECT_NEAR(value, c.expected, 1e-9);
  }
}

TEST_F(ReferenceTest, PromptsOnTheGuiCommandLine) {
  double value = 0;
  ASSERT_TRUE(Run(kTvxRefDistance, L"0,0\n3,4\n", &value));
  EXPECT_EQ(g_prompts,
            (std::vector<std::wstring>{L"(距離参照)1点目または線分を指示", L"(距離参照)2点目を指示"}));
  g_prompts.clear();
  SetCmn(L"DynSelMode", L"0");
  ASSERT_TRUE(Run(kTvxRefAngle, L"0,0\n3,4\n", &value));
  EXPECT_EQ(g_prompts, (std::vector<std::wstring>{L"(角度参照)1点目を指示", L"(角度参照)2点目を指示"}));
}

TEST_F(ReferenceTest, MissingHubOrExportFailsWithItsMessage) {
  struct Case {
    void (*hide)();
    const wchar_t* message;
  };
  const Case cases[] = {
      {[] { tvx_hide_module(L"TvxDll.arx"); }, L"\n cannot found TvxDll.arx."},
      {[] { tvx_hide_export(L"TvxDll.arx", "dll_tvx_entselp"); },
       L"\n cannot found dll_tvx_entselp() in TvxDll.arx."},
  };
  for (const Case& c : cases) {
    c.hide();
    tvx_transcript_clear();
    double value = -1;
    EXPECT_FALSE(Tvx_GetByReference(kTvxRefRadius, &value, nullptr, false));
    EXPECT_EQ(value, 0);
    EXPECT_NE(tvx_transcript().find(c.message), std::wstring::npos) << tvx_to_utf8(tvx_transcript());
    tvx_unhide_all();
  }
}

}  // namespace
}  // namespace selectiontest
