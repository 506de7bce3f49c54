// The drawing module's helpers: base-point names, the minimum row height, the prompt key, the
// command table of each command model, the arc tiles of the line dialog, the side of a point and
// the guide-line projection.
#include <gtest/gtest.h>

#include <cmath>
#include <set>
#include <string>

#include "cmd_line.h"
#include "draw_guide.h"
#include "draw_helpers.h"
#include "draw_module.h"
#include "draw_utils.h"

namespace {

TEST(BasePoints, NamesIndexesAndTheirFallbacks) {
  CStringArray names;
  names.Add(L"stale");
  Tvx_GetBasePointNames(names);
  ASSERT_EQ(names.GetSize(), 9);
  struct Row {
    const wchar_t* name;
    int index;
  } rows[] = {{L"左上", 1}, {L"上中心", 2}, {L"中央", 5}, {L"右下", 9}, {L"", 1}, {L"中 央", 1}, {L"center", 1}};
  for (const Row& r : rows) {
    EXPECT_EQ(Tvx_BasePointIndex(r.name), r.index) << tvx_to_utf8(r.name);
    if (r.index > 1) {
      EXPECT_EQ(names.GetAt(r.index - 1), CString(r.name));
    }
  }
  CString out = L"x";
  for (int index : {0, 10, -1}) EXPECT_TRUE(Tvx_BasePointName(out, index).IsEmpty()) << index;
  EXPECT_EQ(Tvx_BasePointName(out, 6), CString(L"右中央"));
}

TEST(RowHeight, MinimumAgainstTheTextHeight) {
  struct Row {
    const wchar_t *row, *margin, *text;
    bool ok;
    const char* shown;  // the minimum in the message
  } rows[] = {
      {L"4.3", L"0", L"3.15", false, "4.32"},  // margin 0 counts as 0.06
      {L"4.32", L"0", L"3.15", true, nullptr},
      {L"6.19", L"1.0", L"3.15", false, "6.20"},
      {L"6.2", L"1.0", L"3.15", true, nullptr},
      {L"2.7", L"0", L"2", false, "2.8"},  // no point in the text height: one decimal
      {L"abc", L"0", L"2", false, "2.8"},
  };
  for (const Row& r : rows) {
    SCOPED_TRACE(tvx_to_utf8(r.row) + " " + tvx_to_utf8(r.margin) + " " + tvx_to_utf8(r.text));
    CString message = L"old";
    EXPECT_EQ(Tvx_CheckMinRowHeight(r.row, r.margin, r.text, message), r.ok);
    if (r.ok) {
      EXPECT_TRUE(message.IsEmpty());
    } else {
      std::string expected = "文字高さ[ " + tvx_to_utf8(r.text) + " ]に対して設定できる最小行高さは [ " + r.shown + " ]です。";
      EXPECT_EQ(tvx_to_utf8(static_cast<const wchar_t*>(message)), expected);
    }
  }
}

TEST(PromptKey, DefaultsListsBlanksAndColons) {
  struct Row {
    const wchar_t* prompt;
    const wchar_t* key;
  } rows[] = {
      {L"1 点目を指定: ", L"1点目を指定"},
      {L"次の点を指定 または [元に戻す(U)]: ", L"次の点を指定または(U)"},
      {L"円弧の半径を指定 <10.0000>: ", L"円弧の半径を指定"},
      {L"円の半径を指定 または [直径(D)] <5>: ", L"円の半径を指定または(D)"},
      {L"a <b> c <d>", L"ac"},
      {L"x > y <", L"x>y<"},  // no ">" after the "<": nothing removed
      {L"abc]", L"abc"},
      // A "[" with no usable "]" after it ends the text before it.
      {L"選択 [閉じる", L"選択"},
      {L"[A]", L""},
      {L"前 [AB]", L"前"},
  };
  for (const Row& r : rows) {
    CString out;
    EXPECT_EQ(Tvx_PromptKey(out, r.prompt), CString(r.key)) << tvx_to_utf8(r.prompt);
  }
}

TEST(CommandTable, EachModelRegistersItsRows) {
  struct Row {
    bool fiber;
    int count;
    bool internal;  // the table commands and the line sub-control command
  } rows[] = {{false, 25, true}, {true, 22, false}};
  for (const Row& r : rows) {
    SCOPED_TRACE(r.fiber ? "fiber" : "fiberless");
    const TvxDrawCommandRow* list[32];
    ASSERT_EQ(Tvx_DrawCommandRows(r.fiber, list, 32), r.count);
    std::set<std::wstring> names;
    for (int i = 0; i < r.count; ++i) names.insert(list[i]->first);
    for (const wchar_t* name : {L"#$&LINESUBCTRL&$#", L"TABLECREATE", L"TABLEEDIT"})
      EXPECT_EQ(names.count(name) == 1, r.internal) << tvx_to_utf8(name);
    EXPECT_EQ(std::wstring(list[0]->first), L"InitF2");
    EXPECT_EQ(std::wstring(list[0]->second), L"TvxInitF2");
    EXPECT_EQ(Tvx_DrawCommandFlags(list[0]->mode), ACRX_CMD_TRANSPARENT);
    for (int i = 1; i < r.count; ++i) EXPECT_EQ(Tvx_DrawCommandFlags(list[i]->mode), ACRX_CMD_USEPICKSET);
  }
}

TEST(LineDialog, ArcTilesAndStepFlagByPromptState) {
  constexpr unsigned T5 = 1u << 5, T6 = 1u << 6, T7 = 1u << 7, T8 = 1u << 8, T9 = 1u << 9, T10 = 1u << 10,
                     T11 = 1u << 11;
  struct Row {
    int state;
    unsigned enabled;
    int selected;
    const wchar_t* input;
    int step;
  } rows[] = {
      {1, 0, 0, L"距離･Ｘ:", 0},
      {2, 0, 0, L"距離･Ｘ:", 1},
      {5, T6, 4, L"距離･Ｘ:", 0},
      {6, T5 | T6 | T7, 5, L"距離･Ｘ:", 1},
      {8, T6 | T7 | T8 | T9, 7, L"距離･Ｘ:", 1},
      {9, T6 | T8, 8, L"角度･Ｘ:", 1},
      {10, T9, 9, L"長さ･Ｘ:", 1},
      {12, T6 | T8 | T10 | T11, 6, L"距離･Ｘ:", 1},
      {14, T11, 11, L"半径･Ｘ", 1},
      {15, 0, 4, L"距離･Ｘ:", 1},
      {16, 0, 0, L"距離･Ｘ:", 0},
  };
  for (const Row& r : rows) {
    SCOPED_TRACE(r.state);
    TvxArcTileState s = Tvx_ArcTileState(r.state);
    EXPECT_EQ(s.enabled, r.enabled);
    EXPECT_EQ(s.selected, r.selected);
    EXPECT_EQ(std::wstring(s.inputLabel), r.input);
    EXPECT_EQ(Tvx_LineStepFlag(r.state), r.step);
  }
  EXPECT_EQ(std::wstring(Tvx_LinePrompts()[2].prompt), L"次の点を指定 または [元に戻す(U)]");
  EXPECT_EQ(std::wstring(Tvx_LinePrompts()[7].label), L"円弧の中心を指定");
}

TEST(Geometry, SideOfAPointAndTheAngleAtAVertex) {
  struct Row {
    AcGePoint3d p1;
    int side;
  } rows[] = {{{5, 3, 0}, -1}, {{5, -3, 0}, 1}, {{5, 0.0000005, 0}, 0}, {{-4, 0, 0}, 0}};
  for (const Row& r : rows) {
    AcGePoint3d p = r.p1;
    EXPECT_EQ(Tvx_PointSide(AcGePoint3d(0, 0, 0), p, AcGePoint3d(10, 0, 0)), r.side) << r.p1.x << "," << r.p1.y;
    EXPECT_NEAR(p.y, r.p1.y, 1e-12);  // the local frame of a line along x
  }
  EXPECT_NEAR(Tvx_AngleAtVertex(AcGePoint3d(1, 0, 0), AcGePoint3d(0, 0, 0), AcGePoint3d(0, 1, 0)), M_PI / 2, 1e-12);
  EXPECT_NEAR(Tvx_AngleAtVertex(AcGePoint3d(0, 1, 0), AcGePoint3d(0, 0, 0), AcGePoint3d(1, 0, 0)), 3 * M_PI / 2,
              1e-12);
}

TEST(GuideLine, ProjectionByMode) {
  // A 45-degree line through (0,0); the cursor at (20,10).
  struct Row {
    bool constrained;
    int mode;
    double x, y;
  } rows[] = {
      {false, kTvxGuideHorz, 15, 15},  // unconstrained: always the perpendicular foot
      {true, kTvxGuidePerp, 15, 15},
      {true, kTvxGuideHorz, 10, 10},
      {true, kTvxGuideVert, 20, 20},
  };
  for (const Row& r : rows) {
    TvxGuideLine g;
    g.dir = AcGeVector3d(1, 1, 0);
    g.constrained = r.constrained;
    g.mode = r.mode;
    AcGePoint3d out;
    ASSERT_TRUE(g.Project(AcGePoint3d(20, 10, 0), out));
    EXPECT_NEAR(out.x, r.x, 1e-12) << r.mode;
    EXPECT_NEAR(out.y, r.y, 1e-12) << r.mode;
  }
  struct Oblique {
    double degrees;
    bool oblique;
  } angles[] = {{0, false}, {90, false}, {180, false}, {270, false}, {30, true}, {45, true}, {359.99, true}};
  for (const Oblique& a : angles) EXPECT_EQ(Tvx_IsObliqueAngle(a.degrees * M_PI / 180), a.oblique) << a.degrees;
}

}  // namespace
