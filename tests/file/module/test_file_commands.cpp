// The open and save commands in the console host: the hand-overs of TvxFileMode 0 and the quick
// save of the other mode, with its question, remarks record, save report and summary stream.
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <filesystem>
#include <string>

#include "host.h"
#include "test_support.h"
#include "tvxcad_run.h"

namespace {

namespace fs = std::filesystem;
using edittest::EzdxfAudit;
using edittest::RunTvxcad;
using edittest::TvxcadRun;

// Builds small drawings through the database classes, lets RunTvxcad play a command script on
// them, and judges the run by its transcript and by the files it leaves in folder_. In a script,
// lines starting with ">>" answer dialogs and message boxes, and the other lines are typed
// commands and prompt answers. Scripts that start with kModeOne use the add-in's own quick save,
// the others stay in mode 0. RecordOf and the stream check then look at the saved file itself, so
// a correct message alone does not pass a case.
const std::string kModeOne = "(tvx_setcfgcmn \"TvxFileMode\" \"1\")\n";

class FileCommands : public ::testing::Test {
 protected:
  void SetUp() override {
    tvx_app_start();
    // A fatal failure here skips the test body, while TearDown still runs and ends the
    // application.
    ASSERT_NE(tvx_doc_new(), nullptr);
    folder_ = tvxtest::SandboxDir() + "/dwg";
    // Only the first case of a process starts on an empty folder: ctest runs each case alone.
    fs::remove_all(folder_);
    fs::create_directories(folder_);
  }
  void TearDown() override { tvx_app_quit(); }

  // An A3 drawing at 1:2 with one line, saved natively.
  std::string MakeDrawing(const std::string& name) {
    std::string path = folder_ + "/" + name;
    AcDbDatabase db(true, true);
    db.setLimmax(AcGePoint2d(840, 594));
    db.setDimscale(2.0);
    AcDbBlockTableRecord* ms = nullptr;
    acdbOpenObject(ms, db.modelSpaceId(), AcDb::kForWrite);
    AcDbObjectId id;
    auto* line = new AcDbLine(AcGePoint3d(0, 0, 0), AcGePoint3d(100, 50, 0));
    ms->appendAcDbEntity(id, line);
    // The line and then its block record are closed before saveAs, because objects still open for
    // write must not be left behind when the database is saved.
    line->close();
    ms->close();
    EXPECT_EQ(db.saveAs(tvx_from_utf8(path).c_str(), false), Acad::eOk);
    return path;
  }
  // The remarks record's text in a saved drawing, empty when it has none.
  std::string RecordOf(const std::string& path) {
    // The database is made without default contents, as readDwgFile needs an empty one to fill.
    AcDbDatabase db(false, true);
    // An unreadable file gets a text of its own, so that a test expecting "" (no record) fails on
    // it instead of passing.
    if (db.readDwgFile(tvx_from_utf8(path).c_str()) != Acad::eOk) return "<unreadable>";
    AcDbDictionary* nod = nullptr;
    db.getNamedObjectsDictionary(nod, AcDb::kForRead);
    AcDbDictionary* dict = nullptr;
    nod->getAt(L"TVXSYSVAR", dict, AcDb::kForRead);
    // Each container is closed before the null check that follows it, so the early returns leave
    // nothing open.
    nod->close();
    if (!dict) return "";
    AcDbXrecord* record = nullptr;
    dict->getAt(L"TVX_SUMMARY", record, AcDb::kForRead);
    dict->close();
    if (!record) return "";
    resbuf* chain = nullptr;
    record->rbChain(&chain);
    record->close();
    std::string text;
    for (resbuf* rb = chain; rb; rb = rb->rbnext)
      if (rb->restype == 300 && text.empty()) text = tvx_to_utf8(rb->resval.rstring);
    // rbChain hands over a list that the caller must release; the text was copied out of it before
    // this.
    acutRelRb(chain);
    return text;
  }
  static bool Has(const std::string& text, const std::string& part) { return text.find(part) != std::string::npos; }
  // The scripts reach this folder as C:\dwg.
  std::string folder_;
};

TEST_F(FileCommands, ModeZeroHandsOverToTheHostsOwnCommands) {
  std::string plan = MakeDrawing("plan.dwg");
  MakeDrawing("other.dwg");
  auto before = fs::last_write_time(plan);
  // The empty line after the two points ends LINE. The drawing is then modified, and the quick
  // save has something to write.
  TvxcadRun run = RunTvxcad("mode0", "LINE 0,0 10,10\n\nTVX_QSAVE\nTVX_OPEN\n>> file C:\\dwg\\other.dwg\n(getvar \"DWGNAME\")\n",
                            {plan});
  ASSERT_EQ(run.status, 0) << run.transcript;
  EXPECT_TRUE(Has(run.transcript, ".QSAVE")) << run.transcript;
  EXPECT_NE(fs::last_write_time(plan), before);
  EXPECT_EQ(RecordOf(plan), "");
  EXPECT_TRUE(Has(run.transcript, "[UI] ﾌｧｲﾙを選択: C:\\dwg\\other.dwg")) << run.transcript;
  EXPECT_TRUE(Has(run.transcript, "\"other.dwg\"")) << run.transcript;

  // In mode 0 the lines after TVX_SAVE answer the host's own prompts: first the format, then the
  // file name.
  run = RunTvxcad("saveas", "TVX_SAVE\n2010\nC:\\dwg\\copy.dwg\n", {plan});
  ASSERT_EQ(run.status, 0) << run.transcript;
  EXPECT_TRUE(Has(run.transcript, ".SAVEAS")) << run.transcript;
  ASSERT_TRUE(fs::exists(folder_ + "/copy.dwg"));
  // A DWG begins with its six-character version tag, and AC1024 is the one of the 2010 format.
  EXPECT_EQ(tvxtest::ReadFile(folder_ + "/copy.dwg").substr(0, 6), "AC1024");
}

TEST_F(FileCommands, QuickSaveAsksSavesReportsAndWritesTheRemarks) {
  std::string plan = MakeDrawing("plan.dwg");
  TvxcadRun run = RunTvxcad("qsave", kModeOne + "LINE 0,0 10,10\n\nTVX_QSAVE\n>> msgbox yes\n>> inspect #32770\n>> ok\n", {plan});
  ASSERT_EQ(run.status, 0) << run.transcript;
  EXPECT_TRUE(Has(run.transcript, "現在の図面を上書き保存します。\\nよろしいですか？ -> Yes")) << run.transcript;
  EXPECT_TRUE(Has(run.transcript, "の上書き保存 - [SAVE OK]")) << run.transcript;
  EXPECT_TRUE(Has(run.transcript, " ﾊﾞｲﾄ")) << run.transcript;
  std::string record = RecordOf(plan);
  // Counted in wide characters, since 横 alone takes three bytes in UTF-8. The head is 14
  // characters up to ">>", a 15-character sheet field and "<<", 31 in all, which leaves 272 for
  // the remarks. The limits 840 x 594 at scale 2 give 420 x 297, hence "A3横 1/2" (7 characters)
  // padded with 8 spaces.
  EXPECT_EQ(tvx_from_utf8(record).size(), 303u);
  EXPECT_EQ(tvx_from_utf8(record).substr(0, 31), L"TVX2000BIKOU>>A3横 1/2        <<");
  EXPECT_TRUE(fs::exists(plan + ":\x05SummaryInformation"));
  EXPECT_EQ(EzdxfAudit(run.dxf), "");
  // ezdxf finds the record in the drawing that the run saved as DXF.
  std::string py = tvxtest::EzdxfPython();
  // Without a Python that has ezdxf this part is left out and the test still counts.
  if (!py.empty()) {
    std::string out;
    int rc = tvxtest::RunEzdxf("record",
                               "import sys, ezdxf\n"
                               "doc = ezdxf.readfile(sys.argv[1])\n"
                               "x = doc.rootdict['TVXSYSVAR']['TVX_SUMMARY']\n"
                               "t = [v for c, v in x.tags if c == 300][0]\n"
                               "print(len(t), t[:14])\n",
                               run.dxf, out);
    EXPECT_EQ(rc, 0) << out;
    EXPECT_TRUE(Has(out, "303 TVX2000BIKOU>>")) << out;
  }
}

TEST_F(FileCommands, QuickSaveEndsWithoutWritingWhenItMayNotSave) {
  std::string plan = MakeDrawing("plan.dwg");
  std::string locked = MakeDrawing("locked.dwg");
  chmod(locked.c_str(), 0444);
  // Opened as it stands (not as read-only): WRITESTAT still says its file cannot be written.
  std::string refused = MakeDrawing("refused.dwg");
  chmod(refused.c_str(), 0444);
  std::string dxf = folder_ + "/plan.dxf";
  {
    AcDbDatabase db(true, true);
    ASSERT_EQ(db.dxfOut(tvx_from_utf8(dxf).c_str()), Acad::eOk);
  }
  // "unchanged" names the file whose bytes must survive the run; it is empty for the untitled
  // drawing, which has no file to compare.
  struct Case {
    const char* name;
    std::string script;
    std::vector<std::string> args;
    std::string message;
    std::string unchanged;
  } cases[] = {
      {"declined", kModeOne + "TVX_QSAVE\n>> msgbox no\n", {plan}, "よろしいですか？ -> No", plan},
      {"untitled", kModeOne + "TVX_QSAVE\n", {}, "TVX_QSAVE が実行できません。", ""},
      {"dxf", kModeOne + "TVX_QSAVE\n", {dxf}, "DXF ﾌｧｲﾙは QSAVE できませんので、名前を付けて保存してください。", dxf},
      {"readonly", kModeOne + "OPEN\nC:\\dwg\\locked.dwg\nY\nTVX_QSAVE\n", {},
       "この図面はすでに開かれているか、読み取り専用です。\\n保存できません。", locked},
      {"refused", kModeOne + "TVX_QSAVE\n>> msgbox yes\n", {refused},
       "この図面はすでに開かれているか、読み取り専用です。\\n保存できません。", refused},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // Read before the run, since the comparison below needs the bytes as they were.
    std::string bytes = c.unchanged.empty() ? "" : tvxtest::ReadFile(c.unchanged);
    TvxcadRun run = RunTvxcad(c.name, c.script, c.args);
    // A failed ASSERT leaves the whole test, so the cases after it do not run.
    ASSERT_EQ(run.status, 0) << run.transcript;
    EXPECT_TRUE(Has(run.transcript, c.message)) << run.transcript;
    EXPECT_FALSE(Has(run.transcript, "[SAVE OK]")) << run.transcript;
    if (!c.unchanged.empty()) {
      EXPECT_EQ(tvxtest::ReadFile(c.unchanged), bytes);
      EXPECT_FALSE(fs::exists(c.unchanged + ":\x05SummaryInformation"));
    }
  }
}

}  // namespace
