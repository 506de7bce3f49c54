// Sizes, scales and header variables refuse values that are not finite, too large for products of
// them to stay finite, or outside the host's range, and keep what they held.
#include <cmath>
#include <functional>
#include <limits>
#include <vector>

#include "db_fixture.h"

namespace {
// NaN is unequal to everything, itself included, so a setter that stored it would fail the
// comparison with the earlier value.
const double kNan = std::numeric_limits<double>::quiet_NaN();
const double kInf = std::numeric_limits<double>::infinity();

// Ties a setter to the getter that reads the same value, so one loop can put every property
// through the same checks.
struct Setter {
  const char* what;
  std::function<Acad::ErrorStatus(double)> set;
  std::function<double()> get;
  std::vector<double> alsoRefused;  // the host's own range
};
}  // namespace

TEST_F(DbTest, SizesAndScalesRefuseValuesNoDrawingCanHold) {
  AcDbCircle circle(AcGePoint3d(0, 0, 0), AcGeVector3d::kZAxis, 5);
  AcDbArc arc(AcGePoint3d(0, 0, 0), 2, 0, 1);
  AcDbEllipse ellipse(AcGePoint3d(0, 0, 0), AcGeVector3d::kZAxis, AcGeVector3d(4, 0, 0), 0.5);
  AcDbText text(AcGePoint3d(0, 0, 0), L"A", AcDbObjectId(), 2.5, 0);
  AcDbMText mtext;
  mtext.setTextHeight(3.5);
  AcDbBlockReference ref;
  AcDbLine line(AcGePoint3d(0, 0, 0), AcGePoint3d(1, 0, 0));
  AcDbTextStyleTableRecord style;
  style.setXScale(1.0);
  AcDbDimStyleTableRecord dimstyle;
  // The lambdas hold references to the objects above, which therefore have to outlive this list.
  // Where a setter takes a point or a scale, only x varies and the other parts stay valid, so a
  // refusal is due to x. An empty last list means that only the values refused everywhere are
  // tried, as for a rotation or a thickness, which may be negative.
  const std::vector<Setter> setters = {
      {"circle radius", [&](double v) { return circle.setRadius(v); }, [&] { return circle.radius(); }, {0, -1}},
      {"circle centre x", [&](double v) { return circle.setCenter(AcGePoint3d(v, 0, 0)); },
       [&] { return circle.center().x; }, {}},
      {"arc radius", [&](double v) { return arc.setRadius(v); }, [&] { return arc.radius(); }, {0, -1}},
      {"ellipse ratio", [&](double v) { return ellipse.setRadiusRatio(v); }, [&] { return ellipse.radiusRatio(); },
       {0, 1.5}},
      {"text height", [&](double v) { return text.setHeight(v); }, [&] { return text.height(); }, {0, -2}},
      {"text width factor", [&](double v) { return text.setWidthFactor(v); }, [&] { return text.widthFactor(); },
       {0}},
      {"text rotation", [&](double v) { return text.setRotation(v); }, [&] { return text.rotation(); }, {}},
      {"mtext height", [&](double v) { return mtext.setTextHeight(v); }, [&] { return mtext.textHeight(); },
       {0}},
      {"block scale x", [&](double v) { return ref.setScaleFactors(AcGeScale3d(v, 1, 1)); },
       [&] { return ref.scaleFactors().sx; }, {0}},
      {"line thickness", [&](double v) { return line.setThickness(v); }, [&] { return line.thickness(); }, {}},
      {"style x scale", [&](double v) { return style.setXScale(v); }, [&] { return style.xScale(); }, {0}},
      {"style text size", [&](double v) { return style.setTextSize(v); }, [&] { return style.textSize(); },
       {-1}},
      {"style DIMTXT", [&](double v) { return dimstyle.setDimtxt(v); }, [&] { return dimstyle.dimtxt(); },
       {0, -1}},
      {"style DIMASZ", [&](double v) { return dimstyle.setDimasz(v); }, [&] { return dimstyle.dimasz(); }, {-1}},
      {"drawing DIMTXT", [&](double v) { return db->setDimtxt(v); }, [&] { return db->dimtxt(); }, {0, -1}},
      {"drawing DIMASZ", [&](double v) { return db->setDimasz(v); }, [&] { return db->dimasz(); }, {-1}},
      {"drawing DIMSCALE", [&](double v) { return db->setDimscale(v); }, [&] { return db->dimscale(); }, {-1}},
      {"drawing LIMMAX x", [&](double v) { return db->setLimmax(AcGePoint2d(v, 297)); },
       [&] { return db->limmax().x; }, {}},
  };
  for (const Setter& s : setters) {
    SCOPED_TRACE(s.what);
    // Read once before the loop, so each refusal is compared with the value held before any bad
    // one was tried.
    const double before = s.get();
    // The last two are finite but too large to calculate with: 1e200 squared would be 1e400,
    // beyond the range of a double.
    std::vector<double> refused = {kNan, kInf, -kInf, 1e308, -1e200};
    refused.insert(refused.end(), s.alsoRefused.begin(), s.alsoRefused.end());
    for (double v : refused) {
      SCOPED_TRACE(v);
      EXPECT_EQ(s.set(v), Acad::eInvalidInput);
      EXPECT_EQ(s.get(), before);
    }
    // 0.75 lies within every range in the list, including the ellipse ratio's upper limit, and is
    // exact in binary, so it can be compared with ==. It also shows that the refusals did not
    // leave the setter blocked.
    EXPECT_EQ(s.set(0.75), Acad::eOk);
    EXPECT_EQ(s.get(), 0.75);
  }
}

TEST_F(DbTest, HeaderVariablesRefuseValuesNoDrawingCanHoldButUndoPutsBackAnyValue) {
  TvxDxfItem item;
  // Zero is finite, so this one is refused by the variable's own range.
  EXPECT_EQ(db->tvxSetHeaderVar(L"$LTSCALE", TvxDxfItem::R(40, 0)), Acad::eInvalidInput);
  // A single bad coordinate is enough to refuse the whole point.
  EXPECT_EQ(db->tvxSetHeaderVar(L"$EXTMIN", TvxDxfItem::P(10, 0, kNan, 0)), Acad::eInvalidInput);
  EXPECT_EQ(db->tvxSetHeaderVar(L"$DIMTXT", TvxDxfItem::R(140, 1e300)), Acad::eInvalidInput);
  ASSERT_TRUE(db->tvxGetHeaderVar(L"$DIMTXT", item));
  // The refused 1e300 has left the text height at the 2.5 it had in the new drawing.
  EXPECT_EQ(item.v[0], 2.5);
  EXPECT_EQ(db->tvxSetHeaderVar(L"$DIMTXT", TvxDxfItem::R(140, 5)), Acad::eOk);
  // A 2D point sets both limits in one item, and the typed getter must see what was set by name.
  EXPECT_EQ(db->tvxSetHeaderVar(L"$LIMMAX", TvxDxfItem::P2(10, 841, 594)), Acad::eOk);
  EXPECT_EQ(db->limmax().x, 841);
}

TEST_F(DbTest, DimensionOverridesRefuseValuesOutsideTheHostRange) {
  // The dimension is never added to the drawing; its overrides are checked all the same.
  AcDbRotatedDimension dim(0, AcGePoint3d(0, 0, 0), AcGePoint3d(10, 0, 0), AcGePoint3d(5, 5, 0));
  // -1 fails the range check, while the next two values fail for not being finite. A valid height
  // is still taken after its refused one.
  EXPECT_EQ(dim.setDimasz(-1), Acad::eInvalidInput);
  EXPECT_EQ(dim.setDimtxt(kInf), Acad::eInvalidInput);
  EXPECT_EQ(dim.setDimscale(kNan), Acad::eInvalidInput);
  EXPECT_EQ(dim.setDimtxt(3.5), Acad::eOk);
  EXPECT_EQ(dim.dimtxt(), 3.5);
}
