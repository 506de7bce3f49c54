// Keywords at entity picks and object-snap words at every prompt that takes a point.
#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "db/dbads.h"
#include "db/dbents.h"
#include "db/dbsymtb.h"
#include "ed/ed.h"

namespace {

class PickAndSnapWords : public ::testing::Test {
 protected:
  void SetUp() override {
    tvx_doc_new();
    tvx_events_clear();
    tvx_transcript_clear();
    // One line from 0,0 to 10,0: its end point 10,0 is what END finds near 9.5,0.3.
    AcDbDatabase* db = curDoc()->database();
    AcDbBlockTableRecord* space = nullptr;
    ASSERT_EQ(acdbOpenObject(space, db->currentSpaceId(), AcDb::kForWrite), Acad::eOk);
    auto* line = new AcDbLine(AcGePoint3d(0, 0, 0), AcGePoint3d(10, 0, 0));
    line->setDatabaseDefaults(db);
    AcDbObjectId id;
    ASSERT_EQ(space->appendAcDbEntity(id, line), Acad::eOk);
    space->close();
    line->close();
    acdbGetAdsName(line_, id);
  }
  static void Feed(const wchar_t* text) {
    tvx_events_clear();
    tvx_events_push(text);
  }
  static std::wstring Input() {
    ACHAR kw[64] = L"";
    acedGetInput(kw);
    return kw;
  }
  ads_name line_ = {0, 0};
};

}  // namespace

TEST_F(PickAndSnapWords, EntitySelectionAnswersKeywordsOfInitGet) {
  enum Fn { kEntSel, kNEntSel, kNEntSelP };
  struct Case {
    const char* name;
    Fn fn;
    int flags;
    const wchar_t* keywords;
    const wchar_t* answers;
    int rc;
    const wchar_t* keyword;  // acedGetInput after RTKWORD
    int errnoValue;          // ERRNO after RTERROR
  };
  const Case cases[] = {
      {"keyword by its capital", kEntSel, 0, L"A", L"a\n", RTKWORD, L"A", 0},
      {"keyword by a prefix", kEntSel, 0, L"Undo Add", L"ad\n", RTKWORD, L"Add", 0},
      {"global keyword", kEntSel, 0, L"Kiri _ Switch", L"_S\n", RTKWORD, L"Switch", 0},
      {"arbitrary text with RSG_OTHER", kEntSel, RSG_OTHER, L"A", L"hello\n", RTKWORD, L"hello", 0},
      {"a wrong word asks again", kEntSel, 0, L"A", L"B\nA\n", RTKWORD, L"A", 0},
      {"a pick still picks", kEntSel, 0, L"A", L">> click left 5,0.05\n", RTNORM, nullptr, 0},
      {"a typed point still picks", kEntSel, 0, L"A", L"5,0\n", RTNORM, nullptr, 0},
      {"a miss is ERRNO 7", kEntSel, 1, L"A", L"50,50\n", RTERROR, nullptr, 7},
      {"Enter is ERRNO 52 with no-null", kEntSel, 1, L"A", L"\n", RTERROR, nullptr, 52},
      {"Esc", kEntSel, 1, L"A", L">> esc\n", RTCAN, nullptr, 0},
      {"nested pick", kNEntSel, 0, L"A", L"A\n", RTKWORD, L"A", 0},
      {"nested pick that asks", kNEntSelP, 0, L"A", L"A\n", RTKWORD, L"A", 0},
      {"nested pick Enter", kNEntSelP, 1, L"A", L"\n", RTERROR, nullptr, 52},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Feed(c.answers);
    resbuf zero{};
    zero.restype = RTSHORT;
    tvx_sysvar_set_internal(L"ERRNO", &zero, false);
    acedInitGet(c.flags, c.keywords);
    ads_name e = {0, 0};
    ads_point p = {0, 0, 0};
    int rc;
    if (c.fn == kEntSel) {
      rc = acedEntSel(L"\n選択 [A]: ", e, p);
    } else if (c.fn == kNEntSel) {
      ads_point xf[4];
      rc = acedNEntSel(L"\n選択 [A]: ", e, p, xf, nullptr);
    } else {
      ads_matrix m;
      rc = acedNEntSelP(L"\n選択 [A]: ", e, p, 0, m, nullptr);
    }
    EXPECT_EQ(rc, c.rc) << tvx_transcript();
    if (c.keyword) {
      EXPECT_EQ(Input(), c.keyword);
    }
    if (rc == RTNORM) {
      EXPECT_EQ(e[0], line_[0]);
    }
    if (rc == RTERROR) {
      EXPECT_EQ(tvx_sysvar_int(L"ERRNO"), c.errnoValue);
    }
  }
}

TEST_F(PickAndSnapWords, AnEntityPickUsesUpTheInitGetSettings) {
  // The keywords applied to the pick; the next input function has none.
  Feed(L">> click left 5,0.05\nA\n1,1\n");
  acedInitGet(0, L"A");
  ads_name e;
  ads_point p;
  ASSERT_EQ(acedEntSel(nullptr, e, p), RTNORM);
  tvx_transcript_clear();
  ASSERT_EQ(acedGetPoint(nullptr, L"\n点: ", p), RTNORM);
  EXPECT_EQ(tvx_transcript(), L"\n点: A\n点またはオプション キーワードが必要です。\n点: 1,1");
}

TEST_F(PickAndSnapWords, EveryPointInputTakesAnObjectSnapWordBeforeThePoint) {
  enum Fn { kDist, kAngle, kOrient, kCorner };
  struct Case {
    const char* name;
    Fn fn;
    bool base;  // base point 0,5 (kDist), 0,0 (the others)
    const wchar_t* answers;
    double expected;  // distance, angle in radians, or the corner's x
  };
  const double typedAngle = std::atan2(0.3, 9.5);
  const Case cases[] = {
      {"distance from a base, snapped", kDist, true, L"END 9.5,0.3", std::hypot(10, 5)},
      {"distance from a base, NON", kDist, true, L"NON 9.5,0.3", std::hypot(9.5, 4.7)},
      {"distance from a base, _non", kDist, true, L"_non 9.5,0.3", std::hypot(9.5, 4.7)},
      {"distance from a base, _NONE", kDist, true, L"_NONE 9.5,0.3", std::hypot(9.5, 4.7)},
      {"distance of two points, both words", kDist, false, L"NON 0,0\nEND 9.5,0.3", 10},
      {"the word applies to one point only", kDist, false, L"END 9.5,0.3\n9.5,0.3", 0.5 * std::hypot(1, 0.6)},
      {"a picked point snaps too", kDist, true, L"_END\n>> click left 9.5,0.3", std::hypot(10, 5)},
      {"a number after the word", kDist, true, L"NON 7", 7},
      {"angle snapped", kAngle, true, L"END 9.5,0.3", 0},
      {"angle NON", kAngle, true, L"NON 9.5,0.3", typedAngle},
      {"angle of two points", kAngle, false, L"NON 0,0\nNON 9.5,0.3", typedAngle},
      {"orientation snapped", kOrient, true, L"END 9.5,0.3", 0},
      {"corner snapped", kCorner, true, L"END 9.5,0.3", 10},
      {"corner NON", kCorner, true, L"NON 9.5,0.3", 9.5},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Feed(c.answers);
    tvx_transcript_clear();
    ads_point distBase = {0, 5, 0};
    ads_point origin = {0, 0, 0};
    double value = NAN;
    int rc;
    if (c.fn == kCorner) {
      ads_point p;
      rc = acedGetCorner(origin, L"\n角: ", p);
      value = p[0];
    } else if (c.fn == kDist) {
      rc = acedGetDist(c.base ? distBase : nullptr, L"\n距離: ", &value);
    } else if (c.fn == kAngle) {
      rc = acedGetAngle(c.base ? origin : nullptr, L"\n角度: ", &value);
    } else {
      rc = acedGetOrient(c.base ? origin : nullptr, L"\n方向: ", &value);
    }
    ASSERT_EQ(rc, RTNORM) << tvx_transcript();
    EXPECT_NEAR(value, c.expected, 1e-9) << tvx_transcript();
    EXPECT_EQ(tvx_transcript().find(L"が必要です"), std::wstring::npos) << tvx_transcript();
  }
}

TEST_F(PickAndSnapWords, KeywordsWinOverSnapWordsAndUnknownWordsAreRefused) {
  // A keyword list that holds a snap word keeps it as a keyword.
  Feed(L"END\n");
  acedInitGet(0, L"END");
  double d = 0;
  ASSERT_EQ(acedGetDist(nullptr, L"\n距離: ", &d), RTKWORD);
  EXPECT_EQ(Input(), L"END");
  // A word that is no snap mode is refused as before.
  Feed(L"XYZ\n4\n");
  tvx_transcript_clear();
  ASSERT_EQ(acedGetDist(nullptr, L"\n距離: ", &d), RTNORM);
  EXPECT_EQ(tvx_transcript(), L"\n距離: XYZ\n距離、2 点、またはオプション キーワードが必要です。\n距離: 4");
  EXPECT_DOUBLE_EQ(d, 4);
}
