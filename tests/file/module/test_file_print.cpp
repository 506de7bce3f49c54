// Printing the file list from the system's open dialog (TvxFileMode 1) in the console host: the
// print dialog, its confirmation and the PDF the printer writes into the spool folder.
#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <string>

#include "host.h"
#include "test_support.h"
#include "tvxcad_run.h"

namespace {

namespace fs = std::filesystem;
using edittest::RunTvxcad;
using edittest::TvxcadRun;

const std::string kOpenPrint =
    "(tvx_setcfgcmn \"TvxFileMode\" \"1\")\nTVX_OPEN\n>> set 112 C:\\prt\n>> ok\n>> press 127\n";

std::string Command(const std::string& cmd) {
  std::string out;
  FILE* p = popen(cmd.c_str(), "r");
  if (!p) return out;
  char buf[512];
  while (fgets(buf, sizeof buf, p)) out += buf;
  pclose(p);
  return out;
}

class FilePrint : public ::testing::Test {
 protected:
  void SetUp() override {
    tvx_app_start();
    ASSERT_NE(tvx_doc_new(), nullptr);
    folder_ = tvxtest::SandboxDir() + "/prt";
    spool_ = tvxtest::SandboxDir() + "/prt-spool";
    fs::remove_all(folder_);
    fs::remove_all(spool_);
    fs::create_directories(folder_ + "/sub.dwg");  // a folder never takes a row
  }
  void TearDown() override { tvx_app_quit(); }
  void MakeDrawing(const std::string& name) {
    AcDbDatabase db(true, true);
    db.setLimmax(AcGePoint2d(420, 297));
    ASSERT_EQ(db.saveAs(tvx_from_utf8(folder_ + "/" + name).c_str(), false), Acad::eOk);
  }
  TvxcadRun Run(const std::string& name, const std::string& dialog) {
    return RunTvxcad(name, kOpenPrint + dialog + ">> cancel\n>> cancel\n", {"--spool", spool_});
  }
  int SpoolFiles() const {
    int n = 0;
    std::error_code ec;
    for (const auto& e : fs::directory_iterator(spool_, ec)) n += e.is_regular_file() ? 1 : 0;
    return n;
  }
  static bool Has(const std::string& text, const std::string& part) { return text.find(part) != std::string::npos; }
  std::string folder_, spool_;
};

TEST_F(FilePrint, ThePrintButtonWritesOnePdfPaginatedByTheRowsPerPage) {
  for (const char* name : {"a.dwg", "b.dxf", "c.dwg"}) MakeDrawing(name);
  tvxtest::WriteFile(folder_ + "/notes.txt", "not a drawing");
  // A line spacing of 60 mm leaves room for two rows on an A4 page of the printer.
  TvxcadRun run = Run("print", ">> focus 156\n>> set 156 60\n>> focus 157\n>> press 1\n>> msgbox yes\n>> msgbox ok\n");
  ASSERT_EQ(run.status, 0) << run.transcript;
  EXPECT_TRUE(Has(run.transcript, "この ﾌｫﾙﾀﾞの内容 (1 ～ 2 ﾍﾟｰｼﾞ) を ﾌﾟﾘﾝﾀ に出力します。\\nよろしいですか? -> Yes"))
      << run.transcript;
  const std::string file = spool_ + "/0001-Tolvex-標準管理.pdf";
  EXPECT_TRUE(Has(run.transcript, "[UI] print \"Tolvex-標準管理\" on \"TVX Printer\": 2 pages -> " + file))
      << run.transcript;
  EXPECT_TRUE(Has(run.transcript, "印刷終了しました。")) << run.transcript;
  ASSERT_EQ(SpoolFiles(), 1);
  const std::string text = Command("pdftotext -layout '" + file + "' - 2>/dev/null");
  EXPECT_TRUE(Has(text, "Page:0001")) << text;
  EXPECT_TRUE(Has(text, "Page:0002")) << text;
  EXPECT_TRUE(Has(text, "a.dwg")) << text;
  EXPECT_TRUE(Has(text, "c.dwg")) << text;
  EXPECT_FALSE(Has(text, "notes.txt")) << text;
  EXPECT_FALSE(Has(text, "sub.dwg")) << text;

  // With no room for a row the formula gives no rows per page: each drawing gets a page of its own.
  run = Run("onepage", ">> focus 156\n>> set 156 200\n>> focus 157\n>> press 1\n>> msgbox yes\n>> msgbox ok\n");
  ASSERT_EQ(run.status, 0) << run.transcript;
  EXPECT_TRUE(Has(run.transcript, "この ﾌｫﾙﾀﾞの内容 (1 ～ 3 ﾍﾟｰｼﾞ)")) << run.transcript;
  EXPECT_TRUE(Has(run.transcript, ": 3 pages -> " + spool_ + "/0002-")) << run.transcript;
}

TEST_F(FilePrint, PageSetupTakesTheChosenPaperAndACancelKeepsIt) {
  MakeDrawing("a.dwg");
  TvxcadRun run = Run("setup",
                      ">> press 181\n>> pagesetup \"TVX Printer\" paper=A3 orientation=landscape\n"
                      ">> inspect \"一覧の出力\"\n>> press 181\n>> cancel\n>> inspect \"一覧の出力\"\n"
                      ">> press 1\n>> msgbox yes\n>> msgbox ok\n");
  ASSERT_EQ(run.status, 0) << run.transcript;
  const std::string label = "Static \"TVX Printer (420.00 x 297.00)\" id 175";
  const auto first = run.transcript.find(label);
  ASSERT_NE(first, std::string::npos) << run.transcript;
  EXPECT_NE(run.transcript.find(label, first + 1), std::string::npos) << run.transcript;
  EXPECT_TRUE(Has(run.transcript, "[UI] ページ設定: Cancel")) << run.transcript;
  EXPECT_TRUE(Has(run.transcript, ": 1 pages -> ")) << run.transcript;
  // Only the printer is kept for the next opening: its paper is the printer's own again.
  run = Run("again", ">> inspect \"一覧の出力\"\n");
  ASSERT_EQ(run.status, 0) << run.transcript;
  EXPECT_TRUE(Has(run.transcript, "Static \"TVX Printer (210.00 x 297.00)\" id 175")) << run.transcript;
}

TEST_F(FilePrint, NoDrawingsOrADeclinedQuestionPrintNothing) {
  tvxtest::WriteFile(folder_ + "/notes.txt", "not a drawing");
  // Without a file to print the print button stays disabled: Enter prints nothing.
  TvxcadRun run = Run("empty", ">> key ENTER\n");
  ASSERT_EQ(run.status, 0) << run.transcript;
  EXPECT_FALSE(Has(run.transcript, "[UI] print")) << run.transcript;

  MakeDrawing("a.dwg");
  run = Run("declined", ">> press 1\n>> msgbox no\n");
  ASSERT_EQ(run.status, 0) << run.transcript;
  EXPECT_TRUE(Has(run.transcript, "この ﾌｫﾙﾀﾞの内容 (1 ﾍﾟｰｼﾞ) を ﾌﾟﾘﾝﾀ に出力します。\\nよろしいですか? -> No"))
      << run.transcript;
  EXPECT_FALSE(Has(run.transcript, "[UI] print")) << run.transcript;
  EXPECT_EQ(SpoolFiles(), 0);
}

}  // namespace
