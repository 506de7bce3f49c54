// Pieces of the batch plot: the write test of the output folder, the chooser's paths, the script's
// lines per drawing and the report's count line.
#include <gtest/gtest.h>

#include <filesystem>

#include "plot_batch.h"
#include "plot_dlg.h"
#include "plot_module.h"
#include "test_support.h"

namespace {

namespace fs = std::filesystem;

// The tests look at files through host paths, while the code under test gets the Windows form that
// Wide makes of them.
class PlotBatchParts : public ::testing::Test {
 protected:
  void SetUp() override {
    tvx_app_start();
    ASSERT_NE(tvx_doc_new(), nullptr);
    dir_ = tvxtest::SandboxDir() + "/batch";
    fs::create_directories(dir_);
  }
  void TearDown() override { tvx_app_quit(); }
  std::wstring Wide(const std::string& posix) { return tvx_to_windows(posix); }
  std::string dir_;
};

// The result is 0 for a path that was free, 1 for a file that is there and can be written, and 2
// for a refusal, which alone brings up a message box. The rows share their files, so their order
// counts: there.tmp must be tried without overwriting first, because the overwriting row deletes
// it.
TEST_F(PlotBatchParts, WriteTestTellsFreeWritableAndRefusedPaths) {
  tvxtest::WriteFile(dir_ + "/there.tmp", "old");
  tvxtest::WriteFile(dir_ + "/locked.tmp", "old");
  tvxtest::WriteFile(dir_ + "/empty.tmp", "");
  // Replaces all permissions with read for the owner, so opening the file for writing is refused.
  fs::permissions(dir_ + "/locked.tmp", fs::perms::owner_read);
  struct Row {
    const char* name;
    int overwrite;
    int result;
    bool leftBehind;
  } rows[] = {
      {"free.tmp", 1, 0, false},     // created and deleted
      {"there.tmp", 0, 1, true},     // opened only
      {"there.tmp", 1, 1, false},    // replaced and deleted
      {"empty.tmp", 1, 1, false},    // an empty file is there all the same
      {"missing/x.tmp", 1, 2, false},
      {"locked.tmp", 1, 2, true},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.name);
    // Cleared for each row, or the message box of an earlier refusal would count for the next one.
    tvx_transcript_clear();
    std::wstring path = Wide(dir_ + "/" + row.name);
    EXPECT_EQ(Tvx_TestWritable(nullptr, path.c_str(), row.overwrite), row.result);
    EXPECT_EQ(fs::exists(dir_ + "/" + row.name), row.leftBehind);
    bool message = tvx_to_utf8(tvx_transcript()).find("[UI] message box") != std::string::npos;
    EXPECT_EQ(message, row.result == 2) << tvx_to_utf8(tvx_transcript());
  }
}

// Of the names 0.dwg to 1000.dwg the last is dropped, which leaves 999.dwg at index 999. The
// folder is kept once, without its closing backslash, and the names without any folder.
TEST_F(PlotBatchParts, ChosenPathsGiveTheFolderAndAtMostAThousandNames) {
  CMyPlot plot(nullptr);
  std::vector<CString> paths;
  for (int i = 0; i < 1001; ++i) {
    CString p;
    p.Format(L"C:\\dwgs\\%d.dwg", i);
    paths.push_back(p);
  }
  EXPECT_EQ(Tvx_TakeBatchPaths(plot, paths), 1000);
  EXPECT_EQ(plot.m_nFileCount, 1000);
  EXPECT_EQ(plot.m_batchFiles.GetSize(), 1000);
  EXPECT_EQ(std::wstring(plot.m_strBatchFolder), L"C:\\dwgs");
  EXPECT_EQ(std::wstring(plot.m_batchFiles[999]), L"999.dwg");
  // A second choice replaces the first.
  EXPECT_EQ(Tvx_TakeBatchPaths(plot, {L"D:\\x\\one.dwg"}), 1);
  EXPECT_EQ(std::wstring(plot.m_strBatchFolder), L"D:\\x");
}

// The list of TvxFile's chooser: N, the fixed-paper flag, the folder, then the names.
resbuf* ChosenList(int count, int fixed, const wchar_t* folder, const std::vector<std::wstring>& names) {
  resbuf* head = acutBuildList(RTSHORT, count, RTSHORT, fixed, RTSTR, folder, 0);
  // The walk ends on the folder's node, behind which the names are linked one by one.
  resbuf* tail = head;
  while (tail->rbnext) tail = tail->rbnext;
  for (const std::wstring& n : names) {
    tail->rbnext = acutBuildList(RTSTR, n.c_str(), 0);
    tail = tail->rbnext;
  }
  // The names hang on the same chain, so one acutRelRb on the head frees everything.
  return head;
}

// The number taken is the smallest of the count, the names present and 1000: a count of 5 with one
// name takes 1, and a count of 2 with three names takes the first two. The names keep the order of
// the list and are not sorted.
TEST_F(PlotBatchParts, TheFileModulesListGivesFolderFlagAndNamesInItsOrder) {
  std::vector<std::wstring> many;
  for (int i = 0; i < 1001; ++i) many.push_back(std::to_wstring(i) + L".dwg");
  struct Row {
    const char* what;
    int count, fixed;
    const wchar_t* folder;
    std::vector<std::wstring> names;
    int taken;
    const wchar_t* takenFolder;
    const wchar_t* last;
  } rows[] = {
      {"in order", 3, 1, L"C:\\dwgs\\", {L"c.dwg", L"a.dwg", L"b.dwg"}, 3, L"C:\\dwgs", L"b.dwg"},
      {"count below the names", 2, 0, L"C:\\dwgs", {L"c.dwg", L"a.dwg", L"b.dwg"}, 2, L"C:\\dwgs", L"a.dwg"},
      {"count above the names", 5, 0, L"C:\\dwgs", {L"c.dwg"}, 1, L"C:\\dwgs", L"c.dwg"},
      {"no count", 0, 1, L"C:\\dwgs", {L"c.dwg"}, 0, L"", nullptr},
      {"a thousand at most", 1001, 0, L"D:\\x", many, 1000, L"D:\\x", L"999.dwg"},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.what);
    CMyPlot plot(nullptr);
    // Set to 0 beforehand, so that the first row's flag of 1 can only have come from the list.
    plot.m_bFixedPaper = 0;
    resbuf* list = ChosenList(row.count, row.fixed, row.folder, row.names);
    EXPECT_EQ(Tvx_TakeChosenList(plot, list), row.taken);
    // Released before the checks, so the plot has to hold copies of its own.
    acutRelRb(list);
    EXPECT_EQ(plot.m_nFileCount, row.taken);
    EXPECT_EQ(std::wstring(plot.m_strBatchFolder), row.takenFolder);
    // A null last marks the row that takes nothing; its file array is empty and has no index 0 to
    // read.
    if (row.last) {
      EXPECT_EQ(std::wstring(plot.m_batchFiles[0]), row.names[0]);
      EXPECT_EQ(std::wstring(plot.m_batchFiles[plot.m_batchFiles.GetSize() - 1]), row.last);
      EXPECT_EQ(plot.m_bFixedPaper, row.fixed);
    }
  }
  CMyPlot plot(nullptr);
  EXPECT_EQ(Tvx_TakeChosenList(plot, nullptr), 0);
}

// Every line gets its own line end, so an empty answer in the script shows as a blank line and a
// script without lines as an empty string.
std::string Joined(const std::vector<CString>& lines) {
  std::wstring out;
  for (const CString& l : lines) out += std::wstring(l) + L"\n";
  return tvx_to_utf8(out);
}

// The three drawings build on each other. A file device wraps the plot in FILEDIA 0 and 1, so that
// the file name is asked for on the command line, and gives the quoted output path. The read-only
// answer is a Y straight after OPEN.
TEST(PlotBatchScript, EachDrawingOpensRunsTheStepPlotsAndCloses) {
  TvxBatchDrawing plotter;
  plotter.path = L"C:\\d\\a.dwg";
  plotter.code = 2018;
  plotter.frame = true;
  EXPECT_EQ(Joined(Tvx_BatchScriptLines(plotter)),
            "OPEN \"C:\\d\\a.dwg\"\nTVX_PLOTLT\nTVX_PARTSINFOOFF\nTVX_LAYERON\n.-PLOT\nN\n\n\n\nN\n\nY\nCLOSE\nY\n");
  TvxBatchDrawing file = plotter;
  file.fileDevice = true;
  file.partsInfo = true;
  file.answerReadOnly = true;
  file.outFile = L"C:\\o\\a.pdf";
  EXPECT_EQ(Joined(Tvx_BatchScriptLines(file)),
            "OPEN \"C:\\d\\a.dwg\"\nY\nTVX_PLOTLT\nTVX_PARTSINFOON\nTVX_LAYERON\nFILEDIA\n0\n.-PLOT\nN\n\n\n\n"
            "\"C:\\o\\a.pdf\"\nN\nY\nFILEDIA\n1\nCLOSE\nY\n");
  TvxBatchDrawing dummy = file;
  // Code -1 cuts the script down to open, TVX_PLOTLT and close, although the device and output
  // file copied from the previous drawing are still set.
  dummy.code = -1;
  dummy.answerReadOnly = false;
  dummy.path = L"C:\\t\\DummyPlot.dwg";
  EXPECT_EQ(Joined(Tvx_BatchScriptLines(dummy)), "OPEN \"C:\\t\\DummyPlot.dwg\"\nTVX_PLOTLT\nCLOSE\nY\n");
}

// A name that would end its quotes early or start a line of its own is never written: the rest
// of it would run as a command.
TEST(PlotBatchScript, ANameThatIsNoSingleScriptLineGivesNoLines) {
  struct Case {
    const char* name;
    const wchar_t* path;
    const wchar_t* outFile;
  } cases[] = {
      {"line end in the drawing", L"C:\\d\\a\n(command \"SHELL\" \"rm\").dwg", L"C:\\o\\a.pdf"},
      {"quote in the drawing", L"C:\\d\\a\"\n_.QUIT.dwg", L"C:\\o\\a.pdf"},
      {"carriage return in the drawing", L"C:\\d\\a\rX.dwg", L"C:\\o\\a.pdf"},
      {"line end in the output file", L"C:\\d\\a.dwg", L"C:\\o\\a\nQUIT\n.pdf"},
      {"quote in the output file", L"C:\\d\\a.dwg", L"C:\\o\\a\".pdf"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    TvxBatchDrawing d;
    d.path = c.path;
    d.code = 2018;
    // Needed for the last two cases, as the output file is written into the script only for a file
    // device.
    d.fileDevice = true;
    d.outFile = c.outFile;
    // Not even OPEN may remain: a single line, blank or not, would already give more than the
    // empty string.
    EXPECT_EQ(Joined(Tvx_BatchScriptLines(d)), "");
  }
}

// The first number is the total and the second the failures. When all fail, the wording is the
// same as when some do.
TEST(PlotBatchReport, CountLineSaysAllOrHowManyFailed) {
  EXPECT_EQ(std::wstring(Tvx_BatchCountLine(3, 0)), L"\n3件出力しました.");
  EXPECT_EQ(std::wstring(Tvx_BatchCountLine(3, 1)), L"\n3件中1件 出力に失敗しました.");
  EXPECT_EQ(std::wstring(Tvx_BatchCountLine(1, 1)), L"\n1件中1件 出力に失敗しました.");
}

TEST_F(PlotBatchParts, APlotCommandWhileAPlotObjectLivesOnlySaysSo) {
  // The global pointer is what tells Tvx_CmdPlot that a plot is already running.
  g_pTvxPlot = new CMyPlot(nullptr);
  tvx_transcript_clear();
  Tvx_CmdPlot();
  EXPECT_NE(tvx_to_utf8(tvx_transcript()).find("[UI] status: TVX_PLOTｺﾏﾝﾄﾞは,既に実行されています."), std::string::npos)
      << tvx_to_utf8(tvx_transcript());
  EXPECT_EQ(tvx_to_utf8(tvx_transcript()).find("[UI] dialog"), std::string::npos);
  // The checks above are EXPECTs, so a failure still gets here, and the pointer is null again
  // before TearDown quits the application.
  delete g_pTvxPlot;
  g_pTvxPlot = nullptr;
}

}  // namespace
