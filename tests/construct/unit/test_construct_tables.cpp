// The construction commands' tables: projection transfer, point styles, division counts and the
// draft-line rule of DELDRAFT.
#include <gtest/gtest.h>

#include "cmd_deldraft.h"
#include "cmd_points.h"
#include "cmd_prjct.h"

namespace {

// The point is where the projected line passes and the angle is its direction in degrees, 90 for a
// vertical line.
struct PrjctCase {
  int direction;
  double x, y, angle;
};

// Source base (0,0), target base (100,0), reference point (10,20).
TEST(PrjctTransfer, EachDirectionCarriesTheOffsetAcross) {
  // The reference point is 10 right of and 20 above the source base. Directions 0 and 2 turn the
  // 20 into a shift in x, to 120 or 80; 1 and 3 turn the 10 into a shift in y. Direction 5,
  // outside 0..3, gives the same as 1.
  const PrjctCase cases[] = {{0, 120, 0, 90}, {1, 100, 10, 0}, {2, 80, 0, 90}, {3, 100, -10, 0}, {5, 100, 10, 0}};
  for (const PrjctCase& c : cases) {
    AcGePoint3d out;
    // No row expects -1, so an angle left unwritten fails.
    double angle = -1;
    Tvx_PrjctTransfer(c.direction, AcGePoint3d(0, 0, 0), AcGePoint3d(100, 0, 0), AcGePoint3d(10, 20, 0), &out, &angle);
    EXPECT_DOUBLE_EQ(out.x, c.x) << c.direction;
    EXPECT_DOUBLE_EQ(out.y, c.y) << c.direction;
    EXPECT_DOUBLE_EQ(angle, c.angle) << c.direction;
  }
}

TEST(PointStyle, PdmodeToStyleAndBack) {
  // The rows fit style = 5 * (pdmode / 32) + pdmode % 8: 100 gives 15 + 4 = 19. Shape 7 does not
  // come back, since style 7 is also 5 + 2, which is 32 + 2 = 34.
  struct Case {
    int pdmode, style, back;
  };
  // The shape keeps only its low three bits; 1..4 and the frames round-trip.
  const Case cases[] = {{0, 0, 0}, {3, 3, 3}, {35, 8, 35}, {66, 12, 66}, {100, 19, 100}, {97, 16, 97}, {7, 7, 34}};
  for (const Case& c : cases) {
    EXPECT_EQ(Tvx_DotStyleFromPdmode(c.pdmode), c.style) << c.pdmode;
    EXPECT_EQ(Tvx_DotPdmodeFromStyle(c.style), c.back) << c.style;
  }
}

TEST(PointStyle, DivisionCountIsClamped) {
  // Pairs of input and result. Only the limits 2 and 32767 are applied; a fraction inside them is
  // kept.
  const double cases[][2] = {{1, 2}, {0, 2}, {-5, 2}, {2, 2}, {12, 12}, {3.25, 3.25}, {32767, 32767}, {40000, 32767}};
  for (const auto& c : cases) {
    double count = 0;
    Tvx_DotClampCount(c[0], &count);
    EXPECT_DOUBLE_EQ(count, c[1]) << c[0];
  }
}

// A colour of -1 in the rule accepts any colour.
TEST(DraftRule, LinetypeWithoutCaseAndColourUnlessAny) {
  TvxDraftRule rule;
  rule.linetype = L"DRAFT";
  rule.color = 134;
  EXPECT_TRUE(Tvx_IsDraftLine(rule, L"Draft", 134));
  EXPECT_FALSE(Tvx_IsDraftLine(rule, L"DRAFT", 7));
  EXPECT_FALSE(Tvx_IsDraftLine(rule, L"HOJO", 134));
  rule.color = -1;
  EXPECT_TRUE(Tvx_IsDraftLine(rule, L"draft", 7));
}

// Takes over the list and releases it. Group 62 holds an integer; the other groups expected here
// are read as strings.
std::vector<std::wstring> FilterTexts(resbuf* list) {
  std::vector<std::wstring> out;
  for (resbuf* rb = list; rb; rb = rb->rbnext) {
    if (rb->restype == 62)
      out.push_back(L"62:" + std::to_wstring(rb->resval.rint));
    else
      out.push_back(std::to_wstring(rb->restype) + L":" + rb->resval.rstring);
  }
  acutRelRb(list);
  return out;
}

TEST(DraftRule, SelectionFilterGroups) {
  TvxDraftRule rule;
  rule.linetype = L"DRAFT";
  rule.color = 134;
  // An object passes as HOJO, or with both a matching line type and a matching colour, where
  // BYLAYER (colour 256) also matches. The filter is therefore wider than Tvx_IsDraftLine, which
  // rejects HOJO under this rule.
  EXPECT_EQ(FilterTexts(Tvx_DraftSelectionFilter(rule)),
            (std::vector<std::wstring>{L"-4:<or", L"6:HOJO", L"-4:<and", L"-4:<or", L"6:BYLAYER", L"6:DRAFT", L"-4:or>",
                                       L"-4:<or", L"62:256", L"62:134", L"-4:or>", L"-4:and>", L"-4:or>"}));
  rule.color = -1;
  EXPECT_EQ(FilterTexts(Tvx_DraftSelectionFilter(rule)),
            (std::vector<std::wstring>{L"-4:<or", L"6:HOJO", L"6:BYLAYER", L"6:DRAFT", L"-4:or>"}));
}

}  // namespace
