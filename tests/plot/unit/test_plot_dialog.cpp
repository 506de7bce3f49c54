// The plot dialog and its paper assignment, driven by dialog events: the paper lines, the media
// lines, the buttons that follow the selection and the details of the paper shown.
#include <gtest/gtest.h>

#include <filesystem>

#include "plot_dlg.h"
#include "plot_module.h"
#include "test_support.h"

namespace {

// Keeps what the dialog shows at the moment it is cancelled.
class ShownPlot : public CMyPlot {
 public:
  using CMyPlot::CMyPlot;
  std::vector<std::wstring> papers, cache;
  std::map<int, bool> enabled;
  std::wstring sizeLabel, rotation, scaleA, scaleB, originX, originY;
  std::string picture;                // where the dialog is kept as a picture, when set
  std::vector<std::wstring> outside;  // controls, or labels of check boxes and radios, not inside

 protected:
  // A check box or radio draws its label 17 pixels right of its left edge: on one line, or
  // wrapped to the control's width with BS_MULTILINE.
  void CheckPlaces() {
    CRect client;
    GetClientRect(&client);
    for (CWnd* c = GetWindow(GW_CHILD); c; c = c->GetWindow(GW_HWNDNEXT)) {
      CRect r;
      c->GetWindowRect(&r);
      ScreenToClient(&r);
      CString text;
      c->GetWindowText(text);
      const std::wstring name = std::to_wstring(c->GetDlgCtrlID()) + L" " + static_cast<const TCHAR*>(text);
      if (!c->IsWindowVisible()) continue;
      if (r.left < client.left || r.top < client.top || r.right > client.right || r.bottom > client.bottom) {
        outside.push_back(name);
        continue;
      }
      const DWORD style = c->GetStyle();
      const DWORD kind = style & BS_TYPEMASK;
      wchar_t cls[32] = L"";
      ::GetClassNameW(c->m_hWnd, cls, 32);
      if (std::wstring(cls) != L"Button" || text.IsEmpty() ||
          (kind != BS_AUTOCHECKBOX && kind != BS_CHECKBOX && kind != BS_AUTORADIOBUTTON && kind != BS_RADIOBUTTON))
        continue;
      CClientDC dc(c);
      CFont* old = dc.SelectObject(c->GetFont());
      CRect label(r.left + 17, r.top, r.right, r.bottom);
      CRect need = label;
      dc.DrawText(text, &need, DT_CALCRECT | DT_LEFT | ((style & BS_MULTILINE) ? DT_WORDBREAK : DT_SINGLELINE));
      dc.SelectObject(old);
      if (need.right > label.right || need.Height() > label.Height()) outside.push_back(name);
    }
  }

  void OnCancel() override {
    papers = Lines(1011);
    cache = Lines(1012);
    for (int id : {IDOK, 1023, 1025, 1027, 1021}) enabled[id] = GetDlgItem(id)->IsWindowEnabled() != FALSE;
    sizeLabel = Text(1051), rotation = Text(1044), scaleA = Text(1031), scaleB = Text(1032);
    originX = Text(1045), originY = Text(1043);
    CheckPlaces();
    if (!picture.empty()) tvx_render_window_png(m_hWnd, picture);
    CMyPlot::OnCancel();
  }

 private:
  std::vector<std::wstring> Lines(int id) {
    std::vector<std::wstring> out;
    auto* list = static_cast<CListBox*>(GetDlgItem(id));
    for (int i = 0; i < list->GetCount(); ++i) {
      CString s;
      list->GetText(i, s);
      out.push_back(static_cast<const TCHAR*>(s));
    }
    return out;
  }
  std::wstring Text(int id) {
    CString s;
    GetDlgItemText(id, s);
    return static_cast<const TCHAR*>(s);
  }
};

class PlotDialog : public ::testing::Test {
 protected:
  void SetUp() override {
    tvx_app_start();
    ASSERT_NE(tvx_doc_new(), nullptr);
    resbuf rb;
    rb.restype = RTPOINT;
    rb.resval.rpoint[0] = 841, rb.resval.rpoint[1] = 594, rb.resval.rpoint[2] = 0;
    ASSERT_EQ(acedSetVar(L"LIMMAX", &rb), RTNORM);
    Tvx_EnsurePlotTemplates();
    plot_ = std::make_unique<ShownPlot>(nullptr);
    ASSERT_EQ(plot_->LoadSettings(), 1);
  }
  void TearDown() override {
    plot_.reset();
    tvx_app_quit();
  }
  void Show(const std::wstring& events) {
    tvx_events_push(events);
    plot_->DoModal();
  }
  std::unique_ptr<ShownPlot> plot_;
};

TEST_F(PlotDialog, PaperLinesWithoutMediaAndTheirButtons) {
  Show(L">> select 1011 6\n>> cancel\n");
  ASSERT_EQ(plot_->papers.size(), 25u);
  EXPECT_EQ(plot_->papers[0], L"A0横\t----");
  EXPECT_EQ(plot_->papers[7], L"A3縦\t----");
  EXPECT_EQ(plot_->papers[23], L"B5縦\t----");
  EXPECT_EQ(plot_->papers[24], L"追加");
  for (int id : {IDOK, 1023, 1025, 1027}) EXPECT_FALSE(plot_->enabled[id]) << id;
  EXPECT_TRUE(plot_->enabled[1021]);
  EXPECT_EQ(plot_->sizeLabel, L"(420.0 x 297.0)");  // the standard size of a line without medium
  EXPECT_EQ(plot_->scaleA, L"1");
  EXPECT_EQ(plot_->scaleB, L"2");  // 841 / 420 cut to 2
  EXPECT_EQ(plot_->m_nResult, -1);
}

TEST_F(PlotDialog, AssigningAMediumToTheLyingA3LineFillsItsUprightTwin) {
  Show(L">> select 1011 6\n>> press 1021\n>> select 1011 3\n>> press 1\n>> cancel\n");
  ASSERT_EQ(plot_->papers.size(), 25u);
  EXPECT_EQ(plot_->papers[6], L"A3横\tA3 (420.00 x 297.00 mm)");
  EXPECT_EQ(plot_->papers[7], L"A3縦\tA3 (420.00 x 297.00 mm)");
  for (int id : {IDOK, 1023, 1025, 1027}) EXPECT_TRUE(plot_->enabled[id]) << id;
  ASSERT_EQ(plot_->cache.size(), 7u);  // the media the device listed, kept for the next opening
  EXPECT_EQ(plot_->cache[0], L"001 : A0 (1189.00 x 841.00 mm)");
  EXPECT_EQ(plot_->cache[3], L"004 : A3 (420.00 x 297.00 mm)");
  const PlotDevice& d = *plot_->m_devices[plot_->m_nCurDevice];
  EXPECT_STREQ(d.papers[6].media, L"A3_420x297");
  EXPECT_STREQ(d.papers[7].media, L"A3_420x297");
}

TEST_F(PlotDialog, EveryControlAndLabelLiesInsideTheDialog) {
  const std::string review = tvxtest::TestBinDir() + "/../review/plot";
  std::filesystem::create_directories(review);
  plot_->picture = review + "/plot_dialog.png";
  Show(L">> cancel\n");
  std::wstring all;
  for (const std::wstring& name : plot_->outside) all += name + L"; ";
  EXPECT_TRUE(all.empty()) << tvx_to_utf8(all);
}

TEST_F(PlotDialog, MediaListedWithTheirSizesOnRequest) {
  Show(L">> select 1011 8\n>> press 1021\n>> press 1021\n>> msgbox yes\n>> cancel\n>> cancel\n");
  ASSERT_EQ(plot_->cache.size(), 7u);
  EXPECT_EQ(plot_->cache[3], L"004 : A3 (420.00 x 297.00 mm)\t(420.0 x 297.0)");
  EXPECT_EQ(plot_->cache[6], L"007 : B5 (257.00 x 182.00 mm)\t(257.0 x 182.0)");
  EXPECT_EQ(plot_->papers[8], L"A4横\t----");  // cancelled: nothing assigned
}

TEST_F(PlotDialog, AddLineAppendsAUserPaperAndDeletingAStandardAssignmentClearsIt) {
  Show(L">> select 1011 24\n>> press 1021\n>> select 1011 4\n>> press 1\n"
       L">> select 1011 7\n>> press 1021\n>> select 1011 3\n>> press 1\n>> press 1025\n>> msgbox yes\n>> cancel\n");
  ASSERT_EQ(plot_->papers.size(), 26u);
  EXPECT_EQ(plot_->papers[24], L"Use_T(r)01\tA4 (297.00 x 210.00 mm)");
  EXPECT_EQ(plot_->papers[25], L"追加");
  EXPECT_EQ(plot_->papers[7], L"A3縦\t----");
  EXPECT_EQ(plot_->papers[6], L"A3横\tA3 (420.00 x 297.00 mm)");  // the twin keeps its medium
  for (int id : {IDOK, 1023, 1025, 1027}) EXPECT_FALSE(plot_->enabled[id]) << id;
  const PlotDevice& d = *plot_->m_devices[plot_->m_nCurDevice];
  ASSERT_EQ(d.papers.GetSize(), 25);
  EXPECT_EQ(d.papers[24].autoMargin, 1);
  EXPECT_EQ(d.papers[24].reverse, 1);
  EXPECT_TRUE(d.papers[7].media.IsEmpty());
}

TEST_F(PlotDialog, CentringShowsTheOriginTheHostCentresOn) {
  // A3 lying for limits 841 x 594 at 1 : 2: 420.5 x 297 on the printable 410 x 287.
  Show(L">> select 1011 6\n>> press 1021\n>> select 1011 3\n>> press 1\n>> press 1055\n>> press 1068\n>> cancel\n");
  EXPECT_EQ(plot_->originX, L"Ｘ : -5.25+");
  EXPECT_EQ(plot_->originY, L"Ｙ : -5.00+");
  plot_ = std::make_unique<ShownPlot>(nullptr);
  ASSERT_EQ(plot_->LoadSettings(), 1);
  Show(L">> select 1011 6\n>> press 1021\n>> select 1011 3\n>> press 1\n>> press 1068\n>> press 1068\n>> cancel\n");
  EXPECT_EQ(plot_->originX, L"Ｘ :");
  EXPECT_EQ(plot_->originY, L"Ｙ :");
}

// 全用紙に適用 hands the chosen paper's origin, orientation and margins to every paper with a
// medium; the sizes each paper took from its own medium stay, and papers without one are left.
TEST_F(PlotDialog, ApplyToAllPapersCopiesTheSettingsButNotTheSizes) {
  PlotDevice& d = *plot_->m_devices[plot_->m_nCurDevice];
  paper& from = d.papers[6];
  from.media = L"A3_420x297", from.width = 42000, from.height = 29700;
  from.offsetX = 500, from.offsetY = 300, from.orientation = 1, from.reverse = 1;
  from.marginL = 100, from.marginD = 200, from.marginR = 300, from.marginU = 400;
  d.papers[8].media = L"A4_297x210", d.papers[8].width = 29700, d.papers[8].height = 21000;
  Show(L">> select 1011 6\n>> press 1027\n>> msgbox yes\n>> cancel\n");
  const paper& to = d.papers[8];
  EXPECT_STREQ(to.media, L"A4_297x210");
  EXPECT_EQ(to.width, 29700);
  EXPECT_EQ(to.height, 21000);
  EXPECT_EQ(to.offsetX, 500);
  EXPECT_EQ(to.offsetY, 300);
  EXPECT_EQ(to.orientation, 1);
  EXPECT_EQ(to.reverse, 1);
  EXPECT_EQ(to.marginL, 100);
  EXPECT_EQ(to.marginD, 200);
  EXPECT_EQ(to.marginR, 300);
  EXPECT_EQ(to.marginU, 400);
  const paper& none = d.papers[10];
  EXPECT_TRUE(none.media.IsEmpty());
  EXPECT_EQ(none.offsetX, 0);
  EXPECT_EQ(none.marginL, 0);
}

}  // namespace
