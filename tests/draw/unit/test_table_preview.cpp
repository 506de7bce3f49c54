// The display-type preview: its zoom limits, the fitted and zoomed views, and the lines and names
// it draws.
#include <gtest/gtest.h>

#include <cmath>

#include "table_preview.h"
#include "table_types.h"

namespace {

class TablePreview : public ::testing::Test {
 protected:
  void SetUp() override {
    tvx_app_start();
    ASSERT_NE(tvx_doc_new(), nullptr);
  }
  void TearDown() override { tvx_app_quit(); }
};

struct Ops {
  int lines = 0;
  std::vector<std::wstring> texts;
};

// Draws into a memory DC and sorts what was recorded: each LineTo counts as one line, and each
// TextOut adds its text in drawing order.
Ops Drawn(CTablePreviewCtrl& preview, int cw, int ch) {
  HDC dc = CreateCompatibleDC(nullptr);
  preview.Draw(dc, cw, ch);
  Ops out;
  for (const TvxGdiOp& op : tvx_dc_ops(dc)) {
    if (op.kind == "LineTo") ++out.lines;
    if (op.kind == "TextOut") out.texts.push_back(op.text);
  }
  DeleteDC(dc);
  return out;
}

TEST_F(TablePreview, ZoomStaysWithinItsLimits) {
  CTablePreviewCtrl p;
  for (int i = 0; i < 5; ++i) p.SetZoom(p.GetZoom() * 1.1);
  EXPECT_NEAR(p.GetZoom(), std::pow(1.1, 5), 1e-9);
  // A value slightly past a limit is kept as it is: 5.0000005 stays, while 100 is brought back to
  // 5. The lower limit of 0.15 behaves the same way.
  const struct {
    double in, out;
  } cases[] = {{100, 5}, {5.0000005, 5.0000005}, {0.01, 0.15}, {0.1499999, 0.1499999}, {1.0, 1.0}};
  for (const auto& c : cases) {
    p.SetZoom(c.in);
    EXPECT_DOUBLE_EQ(p.GetZoom(), c.out) << c.in;
  }
}

TEST_F(TablePreview, FittedViewCentresTheTableAndZoomKeepsTheAnchor) {
  CTableDisplayType sample;
  sample.SetDefaults(false);  // six columns 150 wide, five rows and the header of 6: 150 x 36
  CTablePreviewCtrl p;
  p.SetDisplayType(&sample);
  EXPECT_DOUBLE_EQ(p.TotalWidth(), 150);
  EXPECT_DOUBLE_EQ(p.TotalHeight(), 36);
  AcGeMatrix3d m = p.ComputeViewMatrix(300, 200);
  // 80 % of the smaller fit (300 / 150 = 2), y mirrored, the centre on the control's centre.
  EXPECT_DOUBLE_EQ(m(0, 0), 1.6);
  EXPECT_DOUBLE_EQ(m(1, 1), -1.6);
  // Half the width of 150 is 75: 1.6 * 75 = 120, so the offset is 30 and the centre lands on 150,
  // half of 300.
  EXPECT_DOUBLE_EQ(m(0, 0) * 75 + m(0, 3), 150);
  EXPECT_DOUBLE_EQ(m(1, 1) * 18 + m(1, 3), 100);
  // A repaint changes nothing; zooming about an anchor keeps the model point under it.
  EXPECT_EQ(p.ComputeViewMatrix(300, 200), m);
  p.SetAnchorX(0.25);
  p.SetAnchorY(0);
  // The anchor is a fraction of the width measured from the centre: 300 * (0.5 + 0.25) = 225. The
  // model point there is (225 - 30) / 1.6 = 121.875. At scale 3.2 it needs the offset 225 - 390 =
  // -165.
  const double modelX = (225 - m(0, 3)) / m(0, 0);
  p.SetZoom(2);
  AcGeMatrix3d z = p.ComputeViewMatrix(300, 200);
  EXPECT_NEAR(z(0, 0) * modelX + z(0, 3), 225, 1e-9);
  EXPECT_DOUBLE_EQ(z(0, 0), 3.2);
  // A pan moves the picture once.
  p.SetPanX(10);
  AcGeMatrix3d moved = p.ComputeViewMatrix(300, 200);
  EXPECT_NEAR(moved(0, 3) - z(0, 3), 10, 1e-9);
  // The pan is used up by the first call. If it were added again, each repaint would shift the
  // picture by another 10.
  EXPECT_EQ(p.ComputeViewMatrix(300, 200), moved);
  p.ResetView();
  EXPECT_EQ(p.ComputeViewMatrix(300, 200), m);
}

TEST_F(TablePreview, LinesOfEveryRowAndTheNamesInTheHeader) {
  struct Case {
    const char* name;
    const wchar_t* startRows;
    double zoom, anchorY;
    // Lines along the rows plus lines between the columns. Five rows and the header have 7 edges,
    // and six columns also have 7. In the zoomed case the scale is 8 and the view covers y from
    // -4.5 to 20.5, so the row lines at 0, 6, 12 and 18 remain, while the header from 30 to 36
    // lies outside.
    int lines;
    size_t texts;
  } const cases[] = {
      {"five rows", L"5", 1, 0, 7 + 7, 6},
      {"no initial rows: only the header row", L"0", 1, 0, 2 + 7, 6},
      {"zoomed in below the header: lines without names", L"5", 5, 0.1, 4 + 1, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    CTableDisplayType type;
    type.SetDefaults(false);
    type.SetStartRowsText(c.startRows);
    CTablePreviewCtrl p;
    p.SetDisplayType(&type);
    // Anchor and zoom act on the view computed last, so the fitted view has to exist before they
    // are set.
    p.ComputeViewMatrix(300, 200);
    p.SetAnchorY(c.anchorY);
    p.SetZoom(c.zoom);
    p.ComputeViewMatrix(300, 200);
    Ops ops = Drawn(p, 300, 200);
    EXPECT_EQ(ops.lines, c.lines);
    ASSERT_EQ(ops.texts.size(), c.texts);
    if (c.texts) EXPECT_EQ(ops.texts[1], L"図番");
  }
  // Without a display type there is no table to measure, and Draw must cope with that.
  CTablePreviewCtrl empty;
  EXPECT_EQ(Drawn(empty, 300, 200).lines, 0);
}

}  // namespace
