// The dialog's choices written into the layout: rotation, window, scale, centring and the paper
// search of a batch.
#include <gtest/gtest.h>

#include "db/plotvalidator.h"
#include "plot_dlg.h"
#include "test_support.h"
#include "tvx_layout.h"

namespace {

struct LayoutState {
  int rotation = -1, type = -1, stdScale = -1;
  bool standard = false, centred = false;
  double win[4] = {0, 0, 0, 0};
  double num = 0, den = 0, ox = 0, oy = 0;
  CString media;
};

LayoutState Read() {
  LayoutState s;
  AcDbLayout* layout = nullptr;
  if (Tvx_OpenCurrentLayout(layout, AcDb::kForRead) != 0) return s;
  s.rotation = layout->plotRotation();
  s.type = layout->plotType();
  s.stdScale = layout->stdScaleType();
  s.standard = layout->useStandardScale();
  s.centred = layout->plotCentered();
  layout->getPlotWindowArea(s.win[0], s.win[1], s.win[2], s.win[3]);
  layout->getCustomPrintScale(s.num, s.den);
  layout->getPlotOrigin(s.ox, s.oy);
  const ACHAR* m = nullptr;
  layout->getCanonicalMediaName(m);
  s.media = m ? m : L"";
  layout->close();
  return s;
}

void SetLimits(double w, double h) {
  resbuf rb;
  rb.restype = RTPOINT;
  rb.resval.rpoint[0] = 0, rb.resval.rpoint[1] = 0, rb.resval.rpoint[2] = 0;
  ASSERT_EQ(acedSetVar(L"LIMMIN", &rb), RTNORM);
  rb.resval.rpoint[0] = w, rb.resval.rpoint[1] = h;
  ASSERT_EQ(acedSetVar(L"LIMMAX", &rb), RTNORM);
}

class PlotApply : public ::testing::Test {
 protected:
  void SetUp() override {
    tvx_app_start();
    ASSERT_NE(tvx_doc_new(), nullptr);
    SetLimits(420, 297);
    plot_ = std::make_unique<CMyPlot>(nullptr);
    ASSERT_EQ(plot_->LoadSettings(), 1);
    plot_->m_nCurDevice = 0;  // DWG To PDF.pc3
    PlotDevice& d = *plot_->m_devices[0];
    // The A3 pair and the A4 pair with their media; margins given by hand.
    for (int i : {6, 7}) d.papers[i].media = L"A3_420x297";
    for (int i : {8, 9}) d.papers[i].media = L"A4_297x210";
    for (int i : {6, 7, 8, 9}) {
      paper& p = d.papers[i];
      p.orientation = i % 2 == 0 ? 1 : 0;
      p.marginL = 1000, p.marginD = 2000, p.marginR = 3000, p.marginU = 4000;
      p.label = L"label";
    }
    plot_->m_nCurPaper = 6;
    plot_->m_dPaperWidth = 420, plot_->m_dPaperHeight = 297;
  }
  void TearDown() override {
    plot_.reset();
    tvx_app_quit();
  }
  paper& Paper(int i) { return plot_->m_devices[0]->papers[i]; }
  std::unique_ptr<CMyPlot> plot_;
};

TEST_F(PlotApply, WholeDrawingWindowNarrowedByTheMarginsAtOneToOne) {
  EXPECT_EQ(plot_->ApplyToLayout(0), 0);
  LayoutState s = Read();
  EXPECT_STREQ(s.media, L"A3_420x297");
  EXPECT_EQ(s.rotation, 0);
  EXPECT_EQ(s.type, AcDbPlotSettings::kWindow);
  EXPECT_FALSE(s.standard);
  EXPECT_DOUBLE_EQ(s.num, 1.0);
  EXPECT_DOUBLE_EQ(s.den, 1.0);
  EXPECT_DOUBLE_EQ(s.win[0], 10);
  EXPECT_DOUBLE_EQ(s.win[1], 20);
  EXPECT_DOUBLE_EQ(s.win[2], 390);
  EXPECT_DOUBLE_EQ(s.win[3], 257);
}

TEST_F(PlotApply, RotationByPaperShapeOrientationAndReverse) {
  const struct {
    double paperW, paperH;
    int index, reverse, rotation;
  } cases[] = {
      {297, 420, 6, 0, 1}, {297, 420, 7, 0, 0}, {420, 297, 6, 0, 0}, {420, 297, 7, 0, 3},
      {297, 420, 6, 1, 3}, {297, 420, 7, 1, 2}, {420, 297, 6, 1, 2}, {420, 297, 7, 1, 1},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(testing::Message() << c.paperW << "x" << c.paperH << " paper " << c.index << " reverse " << c.reverse);
    plot_->m_nCurPaper = c.index;
    plot_->m_dPaperWidth = c.paperW, plot_->m_dPaperHeight = c.paperH;
    Paper(c.index).reverse = c.reverse;
    plot_->ApplyToLayout(0);
    EXPECT_EQ(Read().rotation, c.rotation);
  }
}

TEST_F(PlotApply, FitScaleEndsAsALimitsPlotScaledToFit) {
  plot_->m_bFitScale = 1;
  plot_->ApplyToLayout(0);
  LayoutState s = Read();
  EXPECT_EQ(s.type, AcDbPlotSettings::kLimits);
  EXPECT_EQ(s.stdScale, AcDbPlotSettings::kScaleToFit);
  EXPECT_TRUE(s.standard);
}

TEST_F(PlotApply, CentredOriginMovedByTheOffsetsOfAnUprightPaper) {
  plot_->m_nCurPaper = 7;
  Paper(7).offsetX = 500, Paper(7).offsetY = 300;
  plot_->m_bCentre = 1;
  plot_->ApplyToLayout(0);
  LayoutState s = Read();
  EXPECT_TRUE(s.centred);
  // The origin the validator centres on, asked again of the same settings.
  AcDbLayout* layout = nullptr;
  ASSERT_EQ(Tvx_OpenCurrentLayout(layout, AcDb::kForWrite), 0);
  tvx_plot_settings_validator()->setPlotCentered(layout, true);
  double cx = 0, cy = 0;
  layout->getPlotOrigin(cx, cy);
  layout->close();
  EXPECT_NEAR(s.ox - cx, -3, 1e-9);
  EXPECT_NEAR(s.oy - cy, 5, 1e-9);
  // A lying paper moves by the offsets as they are.
  plot_->m_nCurPaper = 6;
  Paper(6).offsetX = 500, Paper(6).offsetY = 300;
  plot_->ApplyToLayout(0);
  s = Read();
  ASSERT_EQ(Tvx_OpenCurrentLayout(layout, AcDb::kForWrite), 0);
  tvx_plot_settings_validator()->setPlotCentered(layout, true);
  layout->getPlotOrigin(cx, cy);
  layout->close();
  EXPECT_NEAR(s.ox - cx, 5, 1e-9);
  EXPECT_NEAR(s.oy - cy, 3, 1e-9);
}

TEST_F(PlotApply, BatchPaperSearchTakesTheNearestPaperBelowTwentyMillimetres) {
  plot_->m_bBatch = 1;
  const struct {
    double w, h;
    int paper;  // -1: none fits
  } cases[] = {
      {420, 297, 6},  // distance 0
      {297, 420, 7},  // the upright twin for a portrait drawing
      {300, 205, 8},  // A4 at distance 8
      {430, 305, 6},  // 18 off
      {445, 322, -1},  // 50 off
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(testing::Message() << c.w << "x" << c.h);
    SetLimits(c.w, c.h);
    plot_->m_strBatchLog.Empty();
    plot_->ApplyToLayout(0);
    if (c.paper < 0) {
      EXPECT_EQ(plot_->m_nCurPaper, -1);
      EXPECT_STREQ(plot_->m_strBatchLog, L"用紙未登録...");
    } else {
      EXPECT_EQ(plot_->m_nCurPaper, c.paper);
      EXPECT_STREQ(plot_->m_strBatchLog, L"[label]");
    }
  }
  // The sizes the device gave are kept in the papers.
  EXPECT_EQ(Paper(6).width, 42000);
  EXPECT_EQ(Paper(6).height, 29700);
}

TEST_F(PlotApply, APaperWithoutMediumChangesNothing) {
  plot_->m_nCurPaper = 0;
  plot_->ApplyToLayout(0);
  LayoutState s = Read();
  EXPECT_NE(s.type, AcDbPlotSettings::kWindow);
}

TEST_F(PlotApply, AMediumOrStyleTableTheDeviceLacksIsReportedAndTheRestApplied) {
  plot_->m_devices[0]->penDef = L"grey.ctb";
  Paper(6).media = L"Letter";
  plot_->ApplyToLayout(0);
  std::string said = tvx_to_utf8(tvx_transcript());
  EXPECT_NE(said.find("\nActiveXｴﾗｰ:[Letter]"), std::string::npos) << said;
  EXPECT_NE(said.find("\nActiveXｴﾗｰ:[grey.ctb]"), std::string::npos) << said;
  EXPECT_EQ(Read().type, AcDbPlotSettings::kWindow);
}

}  // namespace
