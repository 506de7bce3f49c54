// A pane's view: the fit at 80 % of the band, the anchors reset by a new band size, zoom about the
// cursor with its floor, and the fit scale's edge cases (sides without size, a band of no height).
#include <gtest/gtest.h>

#include "host.h"
#include "layerview/lv_layers.h"
#include "layerview/lv_pane.h"
#include "layerview/lv_paneview.h"
#include "layerview/lv_view.h"

namespace {

TEST(LayerViewPaneView, FitScale) {
  const struct {
    double bw, bh, w, h, g;
  } rows[] = {{200, 100, 100, 100, 1.0},  {200, 100, 400, 100, 0.5},   {100, 100, 1e6, 1e6, 1e-4},
              {100, 100, 0, 50, 2.0},     {100, 100, 50, 0, 2.0},      {100, 0, 50, 50, 0.0},
              {100, 100, 3e-5, 1e-7, 100 / 3e-5}};
  for (const auto& r : rows) EXPECT_NEAR(Tvx_PaneFitScale(r.bw, r.bh, r.w, r.h), r.g, r.g * 1e-9) << r.w << "x" << r.h;
}

TEST(LayerViewPaneView, FitsAt80PercentAndZoomsAboutTheCursor) {
  CLayerPane pane;
  TvxPaneBand band{200, 100, 100, 60};
  AcGeMatrix3d m = Tvx_BuildPaneView(pane, AcGePoint3d(0, 0, 0), 100, 100, band);
  // Scale 0.8: the extents' centre at the band centre, y upwards on the screen.
  EXPECT_TRUE((m * AcGePoint3d(50, 50, 0)).isEqualTo(AcGePoint3d(100, 60, 0)));
  EXPECT_TRUE((m * AcGePoint3d(100, 100, 0)).isEqualTo(AcGePoint3d(140, 20, 0)));
  EXPECT_EQ(pane.GetFitted(), 1);
  // Zoom in with the cursor at the upper right: the point under it stays there.
  AcGePoint3d under = (m.inverse()) * AcGePoint3d(150, 35, 0);
  Tvx_PaneWheelZoom(pane, 50.0 / 200, -25.0 / 100, 120, 2.0);
  AcGeMatrix3d z = Tvx_BuildPaneView(pane, AcGePoint3d(0, 0, 0), 100, 100, band);
  EXPECT_TRUE((z * under).isEqualTo(AcGePoint3d(150, 35, 0), AcGeTol()));
  EXPECT_DOUBLE_EQ(pane.GetZoom(), 2.0);
  for (int i = 0; i < 10; ++i) Tvx_PaneWheelZoom(pane, 0, 0, -120, 2.0);
  EXPECT_DOUBLE_EQ(pane.GetZoom(), kTvxPaneMinZoom);
  Tvx_PaneWheelZoom(pane, 0.3, 0.3, 0, 2.0);
  EXPECT_DOUBLE_EQ(pane.GetAnchorX(), 0.0);
  // A new band size puts the anchors back in the centre.
  pane.SetAnchorX(0.4);
  Tvx_BuildPaneView(pane, AcGePoint3d(0, 0, 0), 100, 100, TvxPaneBand{300, 100, 150, 60});
  EXPECT_DOUBLE_EQ(pane.GetAnchorX(), 0.0);
  // Middle-button offsets move the picture once, then go back to 0.
  CLayerPane moved;
  moved.SetOffsetX(7);
  AcGeMatrix3d o = Tvx_BuildPaneView(moved, AcGePoint3d(0, 0, 0), 100, 100, band);
  EXPECT_TRUE((o * AcGePoint3d(50, 50, 0)).isEqualTo(AcGePoint3d(107, 60, 0)));
  EXPECT_DOUBLE_EQ(moved.GetOffsetX(), 0.0);
  CLayerPane empty;
  EXPECT_TRUE(Tvx_BuildPaneView(empty, AcGePoint3d(0, 0, 0), 0, 0, band).isEqualTo(AcGeMatrix3d::kIdentity));
}

// The panes' order by name: a case-sensitive comparison, so upper-case names come first.
TEST(LayerViewPaneView, SortByNameIsCaseSensitiveBothWays) {
  const wchar_t* names[] = {L"b1", L"B1", L"a1", L"A2", L"C", L"B1"};
  CArray<CLayerItem*, CLayerItem*> entries;
  CLayerViewDlgArray panes;
  for (const wchar_t* name : names) {
    auto* entry = new CLayerItem;
    entry->SetName(name);
    entries.Add(entry);
    CLayerGroup group;
    group.AddLayer(entry, false);
    CLayerPane record;
    record.SetGroup(&group);
    group.ClearEntries();
    auto* pane = new CLayerViewDlg;
    pane->Setup(&record, nullptr, nullptr, CLayerViewDlg::kGrid);
    panes.Add(pane);
  }
  auto order = [&panes] {
    std::vector<std::wstring> out;
    for (INT_PTR i = 0; i < panes.GetSize(); ++i) out.emplace_back(panes[i]->GetName());
    return out;
  };
  Tvx_SortPanes(panes, false);
  EXPECT_EQ(order(), (std::vector<std::wstring>{L"A2", L"B1", L"B1", L"C", L"a1", L"b1"}));
  Tvx_SortPanes(panes, true);
  EXPECT_EQ(order(), (std::vector<std::wstring>{L"b1", L"a1", L"C", L"B1", L"B1", L"A2"}));
  CLayerViewDlgArray none;
  Tvx_SortPanes(none, false);
  Tvx_DestroyPanes(panes);
  for (INT_PTR i = 0; i < entries.GetSize(); ++i) delete entries[i];
}

}  // namespace
