// What the user is told when a plot cannot go ahead: the failure boxes of the plot command and the
// layout, and the status text while a plot runs.
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/resource.h>

#include <filesystem>

#include "db/plotdevices.h"
#include "plot_dlg.h"
#include "plot_module.h"
#include "test_support.h"
#include "tvx_layout.h"

namespace {

std::string Said() { return tvx_to_utf8(tvx_transcript()); }

class PlotFailures : public ::testing::Test {
 protected:
  void SetUp() override {
    tvx_app_start();
    ASSERT_NE(tvx_doc_new(), nullptr);
    tvx_transcript_clear();
  }
  void TearDown() override {
    tvx_plot_set_catalogue_file("");
    tvx_app_quit();
  }
};

// A catalogue that cannot be read leaves only the no-device entry: the command says so twice and
// never shows its dialog.
TEST_F(PlotFailures, AnUnreadableCatalogueStopsThePlotCommandBeforeTheDialog) {
  const struct {
    const char* name;
    const char* text;  // nullptr: no file at all
  } cases[] = {{"damaged", "device\tX\tplotter\n"}, {"missing", nullptr}, {"empty", ""}};
  for (const auto& c : cases) {
    std::string path = tvxtest::SandboxDir() + "/" + c.name + "_devices.txt";
    if (c.text) tvxtest::WriteFile(path, c.text);
    tvx_plot_set_catalogue_file(path);
    tvx_transcript_clear();
    Tvx_CmdPlot();
    std::string said = Said();
    std::size_t first = said.find("2019\": ﾌﾟﾛｯﾀ情報の取得に失敗しました.");
    std::size_t second = said.find("2019\": ﾌﾟﾛｯﾄ設定ﾀﾞｲｱﾛｸﾞの初期化に失敗しました.");
    EXPECT_NE(first, std::string::npos) << c.name << "\n" << said;
    EXPECT_NE(second, std::string::npos) << c.name << "\n" << said;
    EXPECT_LT(first, second) << c.name;
    EXPECT_EQ(said.find("[UI] dialog"), std::string::npos) << c.name << "\n" << said;
    EXPECT_EQ(g_pTvxPlot, nullptr) << c.name;  // a later TVX_PLOT is not refused as running
  }
}

class PlotLayoutFailures : public PlotFailures {
 protected:
  void SetUp() override {
    PlotFailures::SetUp();
    plot_ = std::make_unique<CMyPlot>(nullptr);
    ASSERT_EQ(plot_->LoadSettings(), 1);
    plot_->m_nCurDevice = 0;  // DWG To PDF.pc3
    plot_->m_nCurPaper = 6;   // A3横
    tvx_transcript_clear();
  }
  void TearDown() override {
    plot_.reset();
    PlotFailures::TearDown();
  }
  std::unique_ptr<CMyPlot> plot_;
};

TEST_F(PlotLayoutFailures, APaperWithoutMediumIsRefusedWithItsBox) {
  EXPECT_EQ(plot_->ApplyToLayout(0), 0);
  std::string said = Said();
  EXPECT_NE(said.find("2019\": 用紙が割り当てられていません."), std::string::npos) << said;
  // The status line shown for the plot is taken away again.
  std::size_t busy = said.find("[UI] status: 印刷実行中につき, お待ちください...");
  ASSERT_NE(busy, std::string::npos) << said;
  EXPECT_NE(said.find("[UI] status: \n", busy), std::string::npos) << said;
}

TEST_F(PlotLayoutFailures, APreviewShowsNoPlotStatus) {
  plot_->m_devices[0]->papers[6].media = L"A3_420x297";
  plot_->ApplyToLayout(1);
  EXPECT_EQ(Said().find("印刷実行中につき"), std::string::npos) << Said();
}

TEST_F(PlotLayoutFailures, ADeviceTheCatalogueLacksNamesItselfInTheSwitchBox) {
  AcDbLayout* layout = nullptr;
  ASSERT_EQ(Tvx_OpenCurrentLayout(layout, AcDb::kForWrite), 0);
  EXPECT_NE(Tvx_SetLayoutDevice(layout, L"Gone.pc3"), 0);
  // The same device as the layout's, whatever its case, switches nothing and says nothing.
  ASSERT_EQ(Tvx_SetLayoutDevice(layout, L"DWG To PDF.pc3"), 0);
  tvx_transcript_clear();
  EXPECT_EQ(Tvx_SetLayoutDevice(layout, L"dwg to pdf.PC3"), 0);
  layout->close();
  EXPECT_EQ(Said(), "");
  tvx_transcript_clear();
  ASSERT_EQ(Tvx_OpenCurrentLayout(layout, AcDb::kForWrite), 0);
  EXPECT_NE(Tvx_SetLayoutDevice(layout, L"Gone.pc3"), 0);
  const ACHAR* cfg = nullptr;
  ASSERT_EQ(layout->getPlotCfgName(cfg), Acad::eOk);
  EXPECT_STREQ(cfg, L"DWG To PDF.pc3");  // the former device stays
  layout->close();
  EXPECT_NE(Said().find("2019\": ﾌﾟﾛｯﾀﾄﾞﾗｲﾊﾞの切り替えに失敗しました.\\n[ Gone.pc3 ]"),
            std::string::npos)
      << Said();
}

// A disk that fills while the plot writes (here: a file-size limit) fails the plot: the host
// says so, the command reports failure, and no file is left, not even an empty one.
TEST_F(PlotLayoutFailures, APlotOntoAFullDiskFailsAndLeavesNoFile) {
  plot_->m_devices[0]->papers[6].media = L"A3_420x297";
  plot_->ApplyToLayout(0);
  const std::string out = tvxtest::SandboxDir() + "/full.pdf";
  std::vector<CString> tokens = Tvx_PlotCommandTokens(true, tvx_to_windows(out).c_str());
  resbuf* list = nullptr;
  resbuf** tail = &list;
  for (const CString& t : tokens) {
    *tail = acutBuildList(RTSTR, static_cast<const TCHAR*>(t), RTNONE);
    tail = &(*tail)->rbnext;
  }
  struct rlimit before {};
  ASSERT_EQ(getrlimit(RLIMIT_FSIZE, &before), 0);
  auto* oldHandler = signal(SIGXFSZ, SIG_IGN);
  struct rlimit small = before;
  small.rlim_cur = 64;
  ASSERT_EQ(setrlimit(RLIMIT_FSIZE, &small), 0);
  tvx_transcript_clear();
  const int rc = acedCmdS(list);
  setrlimit(RLIMIT_FSIZE, &before);
  signal(SIGXFSZ, oldHandler);
  acutRelRb(list);
  EXPECT_NE(rc, RTNORM);
  EXPECT_NE(Said().find("印刷できませんでした"), std::string::npos) << Said();
  EXPECT_FALSE(std::filesystem::exists(out));
  for (const auto& e : std::filesystem::directory_iterator(tvxtest::SandboxDir()))
    EXPECT_EQ(e.path().string().find("full.pdf"), std::string::npos) << e.path();
}

}  // namespace
