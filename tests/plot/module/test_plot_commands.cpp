// TvxPlot in the console host: its command group, the frame-layer and parts-information switches
// on fixture drawings, and TVX_PLOT from the dialog to the PDF, the preview, the saved settings and
// the printer.
#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>

#include <unistd.h>

#include "frame_run.h"
#include "host.h"
#include "module_session.h"
#include "test_support.h"

namespace {

namespace fs = std::filesystem;
using frametest::AddLayer;
using frametest::Append;

// The names come in the order of the host's command list, so a test that compares the whole vector
// checks the order of registration too. Null entries in the list are skipped.
std::vector<std::wstring> GroupCommands() {
  std::vector<std::wstring> names;
  for (AcEdCommand* c : acedRegCmds->commands())
    if (c && std::wstring(c->groupName()) == L"TVX_PLOT") names.push_back(c->globalName());
  return names;
}

// Loads the module into the test's own process, where the command table can be read directly. The
// application quits before the modules still loaded are freed.
class PlotEntry : public ::testing::Test {
 protected:
  void SetUp() override {
    tvx_app_start();
    ASSERT_NE(tvx_doc_new(), nullptr);
  }
  void TearDown() override {
    tvx_app_quit();
    tvxtest::FreeLeftModules();
  }
};

TEST_F(PlotEntry, RegistersSevenCommandsAndRemovesThemAtEachUnload) {
  ASSERT_NO_FATAL_FAILURE(tvxtest::LoadModules({L"TvxPlot.arx"}));
  const std::vector<std::wstring> names = {L"TVX_PLOT",      L"TVX_LAYERON",     L"TVX_LAYEROFF",    L"TVX_PLOTLT",
                                           L"TVX_LAYERBACK", L"TVX_PARTSINFOON", L"TVX_PARTSINFOOFF"};
  // The second round shows that a module loaded again after an unload registers the same commands
  // in the same order, with no entry left over or doubled. Each round ends with the module loaded,
  // so TearDown has it to free.
  for (int round = 0; round < 2; ++round) {
    SCOPED_TRACE(round);
    EXPECT_EQ(GroupCommands(), names);
    for (const std::wstring& n : names) {
      AcEdCommand* c = acedRegCmds->lookupGlobalCmd(n.c_str());
      ASSERT_NE(c, nullptr);
      EXPECT_EQ(std::wstring(c->localName()), n);
      // Zero is ACRX_CMD_MODAL without any further flag.
      EXPECT_EQ(c->commandFlags(), 0);
    }
    // ASSERT, because loading again would prove nothing if the module had never left.
    ASSERT_EQ(acedArxUnload(L"TvxPlot.arx"), RTNORM);
    EXPECT_TRUE(GroupCommands().empty());
    ASSERT_EQ(acedArxLoad(L"TvxPlot.arx"), RTNORM) << tvx_app_last_error();
  }
}

// Layer plot flags and locks, and the parts-information references with their owners, of a saved
// drawing as ezdxf reads them.
const char kEzdxfState[] =
    "import sys, ezdxf\n"
    "doc = ezdxf.readfile(sys.argv[1])\n"
    "for l in doc.layers:\n"
    "    if l.dxf.name in ('TVXPAPERFRAME', 'TVXPAPERSIZE', 'WAKU'):\n"
    "        print('layer', l.dxf.name, 'plot', l.dxf.get('plot', 1), 'locked', int(l.is_locked()))\n"
    "for e in doc.entitydb.values():\n"
    "    if e.dxftype() == 'INSERT' and e.dxf.name == 'Tvx_PartsDeference':\n"
    "        owner = doc.entitydb[e.dxf.owner]\n"
    "        print('parts', owner.dxf.name, 'invisible', e.dxf.get('invisible', 0))\n";

// Tests of this fixture run the host with a script and judge it from outside: by the transcript,
// the drawing it saved, the plot log and the spool folder. Script lines that begin with ">>"
// answer dialogs, in the order in which the dialogs ask; the others are commands or Lisp
// expressions. A dialog step added or dropped in the module therefore shifts the answers after it.
// The application started in SetUp serves to build the input drawings.
class PlotCommand : public ::testing::Test {
 protected:
  void SetUp() override {
    tvx_app_start();
    ASSERT_NE(tvx_doc_new(), nullptr);
    spool_ = tvxtest::SandboxDir() + "/spool";
  }
  void TearDown() override { tvx_app_quit(); }

  // Besides running the script, this checks that the host ended with status 0 and that ezdxf finds
  // no fault in the saved drawing. Both are EXPECT, so the caller still gets the run and can print
  // its transcript. The extra options go before the drawing, which comes last and is left out when
  // its name is empty.
  edittest::TvxcadRun Run(const std::string& name, const std::string& script, const std::string& drawing = "",
                          const std::vector<std::string>& more = {}) {
    std::vector<std::string> extra = {"--spool", spool_};
    extra.insert(extra.end(), more.begin(), more.end());
    if (!drawing.empty()) extra.push_back(drawing);
    edittest::TvxcadRun run = edittest::RunTvxcad(name, script, extra, 120);
    EXPECT_EQ(run.status, 0) << run.transcript;
    EXPECT_EQ(edittest::EzdxfAudit(run.dxf), "") << name;
    return run;
  }
  // Gives one line per layer or reference, such as "layer WAKU plot 1 locked 0". A layer without a
  // plot flag counts as 1, and the layers come in table order, so tests may compare the whole
  // text.
  std::string State(const edittest::TvxcadRun& run) {
    std::string out;
    EXPECT_EQ(tvxtest::RunEzdxf("state", kEzdxfState, run.dxf, out), 0) << out;
    return out;
  }
  static void SetPlottable(AcDbDatabase* db, const wchar_t* name, bool plot) {
    AcDbLayerTableRecord* layer = nullptr;
    // A failed ASSERT returns from this void function before the null layer pointer is used.
    ASSERT_EQ(acdbOpenObject(layer, frametest::LayerId(db, name), AcDb::kForWrite), Acad::eOk);
    layer->setIsPlottable(plot);
    // The record has to be closed again: an object left open for write cannot be opened by others,
    // and its change is not committed.
    layer->close();
  }
  // The frame layers, WAKU among them but off in the list, TVXPAPERFRAME locked.
  std::string FrameDrawing() {
    AcDbDatabase db(true, true);
    AddLayer(&db, L"TVXPAPERFRAME", true);
    AddLayer(&db, L"TVXPAPERSIZE", false);
    AddLayer(&db, L"WAKU", false);
    // TVXPAPERSIZE starts with its plot flag off while the other two start with it on. That lets a
    // test tell a restored flag from one that was merely switched on.
    SetPlottable(&db, L"TVXPAPERSIZE", false);
    return frametest::Save(&db, tvxtest::SandboxDir() + "/frame.dxf");
  }
  // Places the same block three times: in model space, inside the block HOLDER, and in paper
  // space. The model space reference starts invisible and the other two visible, so a switch that
  // reached too far would show up in State. HOLDER is itself inserted in model space, which puts
  // its inner reference on view there without being owned by model space.
  std::string PartsDrawing() {
    AcDbDatabase db(true, true);
    AcDbObjectId parts = frametest::AddBlock(&db, L"Tvx_PartsDeference", {});
    AcDbObjectId holder = frametest::AddBlock(&db, L"HOLDER", {}, {parts});
    auto* ms = new AcDbBlockReference(AcGePoint3d(0, 0, 0), parts);
    ms->setDatabaseDefaults(&db);
    ms->setVisibility(AcDb::kInvisible);
    Append(&db, ms);
    auto* other = new AcDbBlockReference(AcGePoint3d(0, 0, 0), holder);
    other->setDatabaseDefaults(&db);
    Append(&db, other);
    auto* ps = new AcDbBlockReference(AcGePoint3d(0, 0, 0), parts);
    ps->setDatabaseDefaults(&db);
    // The paper space id is passed here; the two calls above leave it out and append to model
    // space.
    Append(&db, ps, db.paperSpaceId());
    return frametest::Save(&db, tvxtest::SandboxDir() + "/parts.dxf");
  }
  std::string spool_;
};

// The first entry gives the number of layers, and each entry after it is a flag and a layer name.
// TVXPAPERFRAME has 1 and is switched; WAKU has 0 and keeps its plot flag. TVXPAPERSIZE is not in
// this list, yet the commands handle and record it as well.
const char kFrameList[] =
    "(tvx_setcfgcmn \"TvxFrame/LayerLot\" \"2\")\n"
    "(tvx_setcfgcmn \"TvxFrame/LayerNo00\" \"1,TVXPAPERFRAME\")\n"
    "(tvx_setcfgcmn \"TvxFrame/LayerNo01\" \"0,WAKU\")\n";

TEST_F(PlotCommand, LayerOffRecordsTheFormerFlagsAndLayerBackRestoresThem) {
  std::string drawing = FrameDrawing();
  edittest::TvxcadRun off = Run("layeroff",
                                std::string(kFrameList) +
                                    "TVX_LAYEROFF\n(tvx_getcfgloc \"TogglePlotLayerLot\")\n"
                                    "(tvx_getcfgloc \"TogglePlotLayer_00\")\n(tvx_getcfgloc \"TogglePlotLayer_01\")\n",
                                drawing);
  // TVXPAPERFRAME goes from 1 to 0 although it is locked, and it is still locked afterwards.
  // TVXPAPERSIZE was 0 already, and WAKU keeps its 1.
  EXPECT_EQ(State(off),
            "layer TVXPAPERFRAME plot 0 locked 1\nlayer TVXPAPERSIZE plot 0 locked 0\nlayer WAKU plot 1 locked 0\n");
  // The record holds the flags from before the switch: two layers, TVXPAPERFRAME with 1 and
  // TVXPAPERSIZE with 0.
  for (const char* part : {"\"2\"", "\"TVXPAPERFRAME,1\"", "\"TVXPAPERSIZE,0\""})
    EXPECT_NE(off.transcript.find(part), std::string::npos) << part << "\n" << off.transcript;
  // Back twice: the recorded flags each time; the record stays.
  edittest::TvxcadRun back = Run("layerback",
                                 std::string(kFrameList) +
                                     "TVX_LAYERON\nTVX_LAYERBACK\nTVX_LAYEROFF\nTVX_LAYERBACK\nTVX_LAYERBACK\n"
                                     "(tvx_getcfgloc \"TogglePlotLayerLot\")\n",
                                 drawing);
  // After on, back, off, back, back the flags are those of FrameDrawing. TVXPAPERSIZE at 0 is the
  // telling one: TVX_LAYEROFF must not have recorded the state that TVX_LAYERON made.
  EXPECT_EQ(State(back),
            "layer TVXPAPERFRAME plot 1 locked 1\nlayer TVXPAPERSIZE plot 0 locked 0\nlayer WAKU plot 1 locked 0\n");
  EXPECT_NE(back.transcript.find("\"2\""), std::string::npos) << back.transcript;
}

TEST_F(PlotCommand, LayerBackWithoutARecordChangesNothing) {
  // The layer list is set but neither switch has run, so there are no former flags to restore and
  // the drawing keeps 1, 0, 1.
  edittest::TvxcadRun run = Run("noback", std::string(kFrameList) + "TVX_LAYERBACK\n", FrameDrawing());
  EXPECT_EQ(State(run),
            "layer TVXPAPERFRAME plot 1 locked 1\nlayer TVXPAPERSIZE plot 0 locked 0\nlayer WAKU plot 1 locked 0\n");
}

TEST_F(PlotCommand, PartsInformationSwitchesOnlyTheModelSpaceReferences) {
  std::string drawing = PartsDrawing();
  edittest::TvxcadRun on = Run("partson", "TVX_PARTSINFOON\n", drawing);
  std::string state = State(on);
  // The reference started invisible, so 0 here is the work of the command.
  EXPECT_NE(state.find("parts *Model_Space invisible 0"), std::string::npos) << state;
  EXPECT_NE(state.find("parts HOLDER invisible 0"), std::string::npos) << state;
  edittest::TvxcadRun off = Run("partsoff", "TVX_PARTSINFOOFF\n", drawing);
  state = State(off);
  EXPECT_NE(state.find("parts *Model_Space invisible 1"), std::string::npos) << state;
  // The reference inside HOLDER stays visible because its owner is the block, even though HOLDER
  // is drawn in model space.
  EXPECT_NE(state.find("parts HOLDER invisible 0"), std::string::npos) << state;
  EXPECT_NE(state.find("parts *Paper_Space invisible 0"), std::string::npos) << state;
}

TEST_F(PlotCommand, PlotLtWithoutAPlotStartsThePlotCommand) {
  // The script holds no answer for a dialog. The "not answered" line directly after the echoed
  // TVX_PLOT thus proves that the command started and opened its dialog.
  edittest::TvxcadRun run = Run("plotlt", "TVX_PLOTLT\n");
  EXPECT_NE(run.transcript.find("コマンド: TVX_PLOT\n[UI] dialog \"Tolvex - ﾌﾟﾛｯﾄ出力\" not answered"), std::string::npos)
      << run.transcript;
}

// A drawing with A3 limits and a square, saved for the host to open.
std::string PlanDrawing() {
  AcDbDatabase db(true, true);
  db.setLimmin(AcGePoint2d(0, 0));
  // 420 by 297 is A3 lying, in millimetres, the paper most plots below are set to.
  db.setLimmax(AcGePoint2d(420, 297));
  AcGePoint3d p[4] = {{100, 100, 0}, {200, 100, 0}, {200, 200, 0}, {100, 200, 0}};
  // The remainder closes the square: the last line runs from p[3] back to p[0]. These four lines
  // are the objects=4 that the plot log reports.
  for (int i = 0; i < 4; ++i) {
    auto* line = new AcDbLine(p[i], p[(i + 1) % 4]);
    line->setDatabaseDefaults(&db);
    Append(&db, line);
  }
  return frametest::Save(&db, tvxtest::SandboxDir() + "/Plan.dxf");
}

TEST_F(PlotCommand, PlotToPdfFromTheDialogWritesTheMediumPageAndItsLogLine) {
  std::string out = tvxtest::SandboxDir() + "/Plan.pdf";
  // The answers choose the device, take the A3 line of the paper list (1011 6) and open its
  // assignment with 1021. There 1011 is the list of media; medium 3 is taken and confirmed with 1.
  // Back in the plot dialog 1055 lays the paper, and 1 starts the plot, which asks for the file
  // and a confirmation.
  edittest::TvxcadRun run =
      Run("plotpdf",
          "TVX_PLOT\n>> select 1001 \"DWG To PDF.pc3\"\n>> select 1011 6\n>> press 1021\n>> select 1011 3\n>> press 1\n"
          ">> press 1055\n>> press 1\n>> file " + frametest::Win(out) + "\n>> msgbox yes\n",
          PlanDrawing());
  std::string pdf = tvxtest::ReadFile(out);
  ASSERT_FALSE(pdf.empty()) << run.transcript;
  double w = 0, h = 0;
  std::size_t box = pdf.find("/MediaBox [ 0 0 ");
  ASSERT_NE(box, std::string::npos);
  ASSERT_EQ(std::sscanf(pdf.c_str() + box, "/MediaBox [ 0 0 %lf %lf", &w, &h), 2);
  // PDF points are 1/72 inch: 420 / 25.4 * 72 = 1190.55 and 297 / 25.4 * 72 = 841.89.
  EXPECT_NEAR(w, 1190.55, 0.005);
  EXPECT_NEAR(h, 841.89, 0.005);
  EXPECT_NE(pdf.find("/Count 1"), std::string::npos);
  std::string log = tvxtest::ReadFile(spool_ + "/plot.log");
  EXPECT_NE(log.find("device=\"DWG To PDF.pc3\" media=\"A3_420x297\""), std::string::npos) << log;
  EXPECT_NE(log.find("objects=4 output=\"" + out + "\""), std::string::npos) << log;
  EXPECT_NE(run.transcript.find("ﾌﾟﾛｯﾀｰへの送信を終了しました."), std::string::npos) << run.transcript;
  EXPECT_NE(run.transcript.find("(command \"_.regen\")"), std::string::npos) << run.transcript;
}

// A plot the host could not write is reported as failed by the module too, and leaves no file; the
// dialog comes back to change the device or the file.
TEST_F(PlotCommand, APlotThatCannotBeWrittenIsReportedAsFailed) {
  const std::string locked = tvxtest::SandboxDir() + "/locked";
  fs::create_directories(locked);
  // With read and execute but no write right the folder can be entered, but no file can be created
  // in it.
  fs::permissions(locked, fs::perms::owner_read | fs::perms::owner_exec);
  const bool root = geteuid() == 0;  // root writes into any folder: only the missing folder fails there
  for (const std::string& out : {tvxtest::SandboxDir() + "/missing-folder/Plan.pdf", locked + "/Plan.pdf"}) {
    // rfind with position 0 is a prefix test: it matches when the path begins with the locked
    // folder.
    if (root && out.rfind(locked, 0) == 0) continue;
    SCOPED_TRACE(out);
    edittest::TvxcadRun run =
        Run("plotfail",
            "TVX_PLOT\n>> select 1001 \"DWG To PDF.pc3\"\n>> select 1011 6\n>> press 1021\n>> select 1011 3\n>> press 1\n"
            ">> press 1055\n>> press 1\n>> file " + frametest::Win(out) + "\n>> msgbox ok\n>> cancel\n",
            PlanDrawing());
    EXPECT_NE(run.transcript.find("印刷できませんでした"), std::string::npos) << run.transcript;
    EXPECT_NE(run.transcript.find("ﾌﾟﾛｯﾀｰへの送信に失敗しました."), std::string::npos) << run.transcript;
    // The success line that the PDF test above expects must be missing; otherwise the module would
    // report both outcomes.
    EXPECT_EQ(run.transcript.find("ﾌﾟﾛｯﾀｰへの送信を終了しました."), std::string::npos) << run.transcript;
    EXPECT_FALSE(fs::exists(out));
  }
  // The owner gets the write right back, without which files could not be created in or removed
  // from the folder. The loop uses only EXPECT, so this line is reached after a failed check too.
  fs::permissions(locked, fs::perms::owner_all);
}

// The output file's chooser proposes the drawing's name with the device's extension; a folder typed
// as the name opens that folder, and OK takes the proposed name there.
TEST_F(PlotCommand, TheChooserProposesTheDrawingsNameAndOkTakesIt) {
  std::string out = tvxtest::SandboxDir() + "/Plan.pdf";
  // Any PDF of an earlier run is removed first, so the file read at the end is this run's.
  std::remove(out.c_str());
  edittest::TvxcadRun run =
      Run("plotok",
          "TVX_PLOT\n>> select 1001 \"DWG To PDF.pc3\"\n>> select 1011 6\n>> press 1021\n>> select 1011 3\n>> press 1\n"
          ">> press 1055\n>> press 1\n>> file " + frametest::Win(tvxtest::SandboxDir()) + "\n>> ok\n>> msgbox yes\n",
          PlanDrawing());
  // The name in brackets is the proposal: Plan from the drawing Plan.dxf, .pdf from the device. It
  // must survive the change of folder, as the next check shows by the full path that OK takes.
  EXPECT_NE(run.transcript.find("(Plan.pdf): folder " + frametest::Win(tvxtest::SandboxDir()) + "\n"), std::string::npos)
      << run.transcript;
  EXPECT_NE(run.transcript.find("(Plan.pdf): " + frametest::Win(out) + "\n"), std::string::npos) << run.transcript;
  EXPECT_NE(tvxtest::ReadFile(out).find("/MediaBox [ 0 0 "), std::string::npos) << run.transcript;
}

TEST_F(PlotCommand, PreviewWritesThePreviewAndTheDialogReturns) {
  // 1023 asks for the preview and 1024 then saves the settings. The message about saving can
  // appear only if the dialog came back after the preview.
  edittest::TvxcadRun run = Run("preview",
                                "TVX_PLOT\n>> select 1001 \"DWG To PDF.pc3\"\n>> select 1011 6\n>> press 1021\n"
                                ">> select 1011 3\n>> press 1\n>> press 1023\n>> press 1024\n>> msgbox yes\n"
                                ">> msgbox ok\n>> cancel\n",
                                PlanDrawing());
  EXPECT_TRUE(fs::exists(spool_ + "/preview.png")) << run.transcript;
  EXPECT_NE(run.transcript.find("保存しました."), std::string::npos) << run.transcript;
}

// An output file that cannot be written: the plot says so, nothing is left behind, and the plot
// command still ends as usual.
TEST_F(PlotCommand, AnOutputFileThatCannotBeWrittenLeavesNoFile) {
  // A folder that is a file: no one can write below it, whatever the rights.
  std::string notFolder = tvxtest::WriteFile(tvxtest::SandboxDir() + "/notafolder", "x");
  std::string out = notFolder + "/Plan.pdf";
  edittest::TvxcadRun run =
      Run("plotfail",
          "TVX_PLOT\n>> select 1001 \"DWG To PDF.pc3\"\n>> select 1011 6\n>> press 1021\n>> select 1011 3\n>> press 1\n"
          ">> press 1\n>> file " + frametest::Win(out) + "\n>> msgbox yes\n",
          PlanDrawing());
  EXPECT_NE(run.transcript.find("印刷できませんでした"), std::string::npos) << run.transcript;
  EXPECT_EQ(tvxtest::ReadFile(notFolder), "x");
  // Looks through the sandbox folder itself, where the output's would-be folder lies, for partly
  // written files; subfolders are not searched.
  for (const auto& e : fs::directory_iterator(tvxtest::SandboxDir()))
    EXPECT_EQ(e.path().string().find(".part"), std::string::npos) << e.path();
  EXPECT_NE(run.transcript.find("(command \"_.regen\")"), std::string::npos) << run.transcript;
}

// 設定を保存 keeps the device and the paper's medium for the next session: there the dialog's
// first choice plots at once (without the record no paper has a medium and nothing is written).
TEST_F(PlotCommand, SavedSettingsServeThePlotOfTheNextSession) {
  std::string drawing = PlanDrawing();
  // The dialog is left with cancel after 1024, so nothing is plotted here and the next session can
  // get its medium only from the saved settings.
  edittest::TvxcadRun save = Run("plotsave",
                                 "TVX_PLOT\n>> select 1001 \"DWG To PDF.pc3\"\n>> select 1011 6\n>> press 1021\n"
                                 ">> select 1011 3\n>> press 1\n>> press 1024\n>> msgbox yes\n>> msgbox ok\n>> cancel\n",
                                 drawing);
  ASSERT_NE(save.transcript.find("保存しました."), std::string::npos) << save.transcript;
  std::string out = tvxtest::SandboxDir() + "/Next.pdf";
  edittest::TvxcadRun next =
      Run("plotnext", "TVX_PLOT\n>> press 1\n>> file " + frametest::Win(out) + "\n>> msgbox yes\n", drawing);
  // This message reports that the paper has no medium; its absence shows that the assignment was
  // read back.
  EXPECT_EQ(next.transcript.find("用紙が割り当てられていません."), std::string::npos) << next.transcript;
  std::string pdf = tvxtest::ReadFile(out);
  ASSERT_FALSE(pdf.empty()) << next.transcript;
  EXPECT_NE(pdf.find("/MediaBox [ 0 0 1190.5"), std::string::npos);
}

TEST_F(PlotCommand, PlotToThePrinterSpoolsOneJob) {
  edittest::TvxcadRun run = Run("printer",
                                "TVX_PLOT\n>> select 1001 \"TVX Printer\"\n>> select 1011 8\n>> press 1021\n"
                                ">> select 1011 1\n>> press 1\n>> press 1\n>> msgbox yes\n",
                                PlanDrawing());
  EXPECT_NE(run.transcript.find("[UI] print \"plot\" on \"TVX Printer\": 1 pages -> "), std::string::npos)
      << run.transcript;
  // The job arrives in the spool folder as a PDF. Counting by extension leaves out the other files
  // there, such as the plot log.
  int pdfs = 0;
  for (const auto& e : fs::directory_iterator(spool_))
    if (e.path().extension() == ".pdf") ++pdfs;
  EXPECT_EQ(pdfs, 1);
}

// The A3 line of the PDF device assigned, lying, with margins of 5 mm typed.
const char kPdfA3[] =
    ">> select 1001 \"DWG To PDF.pc3\"\n>> select 1011 6\n>> press 1021\n>> select 1011 3\n>> press 1\n"
    ">> press 1055\n>> set 1035 5\n>> set 1036 5\n>> set 1037 5\n>> set 1038 5\n";

TEST_F(PlotCommand, APickedAreaInCentreModeBecomesThePlotWindow) {
  std::string out = tvxtest::SandboxDir() + "/Area.pdf";
  // 1053 chooses the picked range, 1031 and 1032 set the scale to 1:2, and 1022 starts the pick.
  // The click at 1000,1000 then gives the centre of the window.
  edittest::TvxcadRun run = Run("area",
                                "OSMODE 33\nTVX_PLOT\n" + std::string(kPdfA3) +
                                    ">> press 1053\n>> set 1031 1\n>> set 1032 2\n>> press 1022\n"
                                    ">> move 1000,1000\n>> click left 1000,1000\n>> press 1\n>> file " +
                                    frametest::Win(out) + "\n>> msgbox yes\n(getvar \"OSMODE\")\n",
                                PlanDrawing());
  EXPECT_NE(run.transcript.find("出力したい領域を窓枠内に入れて,ﾏｳｽをｸﾘｯｸしてください :"), std::string::npos)
      << run.transcript;
  std::string log = tvxtest::ReadFile(spool_ + "/plot.log");
  // Margins of 5 mm leave 410 by 287 of the A3 sheet, which at 1:2 covers 820 by 574 in the
  // drawing. Around 1000,1000 that is 1000 - 410 = 590 to 1410 across and 1000 - 287 = 713 to 1287
  // up.
  EXPECT_NE(log.find("window=590,713,1410,1287 scale=0.5"), std::string::npos) << log << run.transcript;
  EXPECT_TRUE(fs::exists(out));
  // OSMODE was set to 33 before the plot and must read 33 after it, whatever the pick did to it.
  EXPECT_NE(run.transcript.find("\n33\n"), std::string::npos) << run.transcript;
}

TEST_F(PlotCommand, APickedRangeWithoutAnAreaKeepsTheDialog) {
  edittest::TvxcadRun run = Run("noarea",
                                "TVX_PLOT\n" + std::string(kPdfA3) + ">> press 1053\n>> press 1\n>> msgbox ok\n"
                                ">> press 1023\n>> msgbox ok\n>> cancel\n",
                                PlanDrawing());
  std::size_t first = run.transcript.find("画面指示で出力範囲を指定してください");
  ASSERT_NE(first, std::string::npos) << run.transcript;
  // The message has to come twice, once for the plot (press 1) and once for the preview (press
  // 1023). The search goes on one character past the first find, so it cannot match the same place
  // again.
  EXPECT_NE(run.transcript.find("画面指示で出力範囲を指定してください", first + 1), std::string::npos);
  EXPECT_FALSE(fs::exists(spool_ + "/plot.log"));
  EXPECT_FALSE(fs::exists(spool_ + "/preview.png"));
}

// A drawing with the given limits and one line, saved under the name in the folder.
std::string LimitsDrawing(const std::string& path, double width, double height) {
  AcDbDatabase db(true, true);
  db.setLimmin(AcGePoint2d(0, 0));
  db.setLimmax(AcGePoint2d(width, height));
  // The line ends 10 units inside two opposite corners, so it lies within the limits and spans
  // nearly all of them.
  auto* line = new AcDbLine(AcGePoint3d(10, 10, 0), AcGePoint3d(width - 10, height - 10, 0));
  line->setDatabaseDefaults(&db);
  Append(&db, line);
  return frametest::Save(&db, path);
}

// The page sizes of a PDF, in points, the longer first.
std::pair<double, double> PageSize(const std::string& pdf) {
  double w = 0, h = 0;
  std::size_t box = pdf.find("/MediaBox [ 0 0 ");
  // Text without a readable page size gives 0 by 0, so the caller's size check fails instead of
  // using stale numbers.
  if (box == std::string::npos || std::sscanf(pdf.c_str() + box, "/MediaBox [ 0 0 %lf %lf", &w, &h) != 2) return {0, 0};
  // Sorting makes the result the same for a lying and an upright page: A4 is 841.89 by 595.28
  // either way.
  return {std::max(w, h), std::min(w, h)};
}

// The script's text, from UTF-16LE with its byte-order mark.
std::string ScriptText(const std::string& path, std::string* head) {
  std::string bytes = tvxtest::ReadFile(path);
  *head = bytes.substr(0, 2);
  std::wstring text;
  // Starts after the mark and takes the low byte first: 4F 00 becomes 0x004F, the letter O. The
  // casts to unsigned char keep a byte above 7F from being extended with its sign. A single byte
  // left at the end is dropped.
  for (size_t i = 2; i + 1 < bytes.size(); i += 2)
    text += static_cast<wchar_t>(static_cast<unsigned char>(bytes[i]) | (static_cast<unsigned char>(bytes[i + 1]) << 8));
  return tvx_to_utf8(text);
}

// Adds a folder with three inputs to the plot fixture: a lying A3 drawing, an upright A4 drawing,
// and a text file that merely has a drawing's extension. Batches that take all three therefore end
// with one failure of three.
class PlotBatch : public PlotCommand {
 protected:
  void SetUp() override {
    // The base comes first: it starts the application that LimitsDrawing needs to build and save
    // its databases.
    PlotCommand::SetUp();
    dir_ = tvxtest::SandboxDir() + "/dwgs";
    out_ = tvxtest::SandboxDir() + "/out";
    fs::create_directories(dir_);
    fs::create_directories(out_);
    LimitsDrawing(dir_ + "/a.dwg", 420, 297);
    LimitsDrawing(dir_ + "/b.dwg", 210, 297);
    tvxtest::WriteFile(dir_ + "/bad.dwg", "no drawing at all\n");
  }
  // The A3 and A4 lines of a device assigned (their upright twins with them), A3 lying; then the
  // chooser with the three drawings and the confirmation.
  // The paper choice is the chooser's radio button: 1052 each drawing's own size, 1053 the dialog's.
  std::string Batch(const std::string& device, int a4Medium, int choice,
                    const std::vector<std::string>& names = {"a.dwg", "b.dwg", "bad.dwg"}) {
    std::string files;
    // The paths are joined with a space in the order given, which is also the order of the lines
    // in the report.
    for (const std::string& n : names) files += (files.empty() ? "" : " ") + frametest::Win(dir_ + "/" + n);
    return "TVX_PLOT\n>> select 1001 \"" + device + "\"\n>> select 1011 6\n>> press 1021\n>> select 1011 " +
           std::to_string(a4Medium - 1) + "\n>> press 1\n>> press 1055\n>> select 1011 8\n>> press 1021\n>> select 1011 " +
           std::to_string(a4Medium) + "\n>> press 1\n>> select 1011 6\n>> press 1026\n>> press " + std::to_string(choice) + "\n>> file " + files +
           "\n>> msgbox yes\n";
  }
  std::string dir_, out_;
};

TEST_F(PlotBatch, PdfBatchPlotsEachDrawingOnItsOwnPaperAndReportsTheFileThatIsNoDrawing) {
  // Kept to show below that the batch leaves a file it cannot open as it found it.
  const std::string bad = tvxtest::ReadFile(dir_ + "/bad.dwg");
  edittest::TvxcadRun run = Run("batchpdf", Batch("DWG To PDF.pc3", 4, 1052) + ">> folder " +
                                                frametest::Win(out_) + "\nTVX_PLOT\n>> cancel\n");
  std::pair<double, double> a3 = PageSize(tvxtest::ReadFile(out_ + "/a.pdf"));
  std::pair<double, double> a4 = PageSize(tvxtest::ReadFile(out_ + "/b.pdf"));
  EXPECT_NEAR(a3.first, 1190.55, 0.01) << run.transcript;
  EXPECT_NEAR(a3.second, 841.89, 0.01);
  EXPECT_NEAR(a4.first, 841.89, 0.01);
  EXPECT_NEAR(a4.second, 595.28, 0.01);
  EXPECT_FALSE(fs::exists(out_ + "/bad.pdf"));
  EXPECT_EQ(run.transcript.find("ｶﾚﾝﾄ ﾃﾞｨﾚｸﾄﾘ"), std::string::npos) << run.transcript;
  EXPECT_EQ(tvxtest::ReadFile(dir_ + "/bad.dwg"), bad);
  std::string log = tvxtest::ReadFile(spool_ + "/plot.log");
  EXPECT_NE(log.find("media=\"A3_420x297\""), std::string::npos) << log;
  // b.dwg is 210 wide and 297 high, yet both the log and the report name its paper as 297 x 210.
  EXPECT_NE(log.find("media=\"A4_297x210\""), std::string::npos) << log;
  const std::string stars(68, '*'), dashes(68, '-');
  // The report is searched as one text, which fixes its headings, the order of its lines and its
  // count together. A file that does not open is listed with its extension, as bad.dwg; the
  // plotted drawings are listed without theirs.
  std::string report = "\n" + stars + "\nTolvex - 連続図面出力\n" + stars + "\nﾌｫﾙﾀﾞ:" + frametest::Win(dir_) +
                       "\n[用紙] [ﾌｧｲﾙ名] [結果]\n" + dashes + "\n[A3 (420.00 x 297.00 mm)] [a]\n[A4 (297.00 x 210.00 mm)] [b]\n[**] [bad.dwg] [NG]\n" + dashes +
                       "\n3件中1件 出力に失敗しました.";
  EXPECT_NE(run.transcript.find(report), std::string::npos) << report << "\n" << run.transcript;
  // The dialog comes again after the batch: the plot object is gone.
  std::size_t after = run.transcript.find(report);
  // The search begins at the report, so only what follows the batch counts. If the report was not
  // found, the whole transcript is searched.
  EXPECT_EQ(run.transcript.find("既に実行されています", after == std::string::npos ? 0 : after), std::string::npos);
  std::string head;
  std::string script = ScriptText(tvxtest::RunFile(tvxtest::SandboxDir() + "/tmp", "DWGOPEN.SCR"), &head);
  EXPECT_EQ(head, "\xff\xfe");
  // FILEDIA 0 makes the plot command take the file name from the script instead of a dialog, and
  // FILEDIA 1 turns dialogs on again. The empty lines accept the defaults of the plot prompts.
  // CLOSE is answered with Y, which drops the changes, so the switched layers and parts
  // information do not reach the drawing.
  std::string block = "OPEN \"" + frametest::Win(dir_ + "/a.dwg") +
                      "\"\r\nTVX_PLOTLT\r\nTVX_PARTSINFOOFF\r\nTVX_LAYERON\r\nFILEDIA\r\n0\r\n.-PLOT\r\nN\r\n\r\n\r\n\r\n\"" +
                      frametest::Win(out_) + "\\a.pdf\"\r\nN\r\nY\r\nFILEDIA\r\n1\r\nCLOSE\r\nY\r\n";
  // Position 0 means that the script begins with the first drawing, with nothing before its OPEN.
  EXPECT_EQ(script.find(block), 0u) << script;
  // The empty drawing lies beside the script, in the run's own folder.
  std::string dummy = "OPEN \"" + frametest::Win(tvxtest::RunFile(tvxtest::SandboxDir() + "/tmp", "DummyPlot.dwg")) +
                      "\"\r\nTVX_PLOTLT\r\nCLOSE\r\nY\r\n";
  // The block of the empty drawing runs TVX_PLOTLT and closes, with no plot command between.
  EXPECT_NE(script.find(dummy), std::string::npos) << script;
}

// A drawing that fits none of the assigned papers is left out: no page on the layout's earlier
// settings, and it counts as failed.
TEST_F(PlotBatch, ADrawingThatFitsNoPaperIsNotPlottedAndCountsAsFailed) {
  // 1189 by 841 is larger than both A3 and A4, the papers that Batch assigns.
  LimitsDrawing(dir_ + "/huge.dwg", 1189, 841);
  edittest::TvxcadRun run = Run("batchnopaper", Batch("DWG To PDF.pc3", 4, 1052, {"huge.dwg", "a.dwg"}) +
                                                    ">> folder " + frametest::Win(out_) + "\n");
  EXPECT_FALSE(fs::exists(out_ + "/huge.pdf")) << run.transcript;
  EXPECT_TRUE(fs::exists(out_ + "/a.pdf")) << run.transcript;
  const std::string dashes(68, '-');
  // The drawing that fits no paper comes first in the list, so the line for a.dwg also shows that
  // the batch goes on after a failure. This one opened, and is listed without its extension.
  std::string lines = "\n[**] [huge] [NG]\n[A3 (420.00 x 297.00 mm)] [a]\n" + dashes + "\n2件中1件 出力に失敗しました.";
  EXPECT_NE(run.transcript.find(lines), std::string::npos) << run.transcript;
  std::string log = tvxtest::ReadFile(spool_ + "/plot.log");
  EXPECT_EQ(log.find("huge"), std::string::npos) << log;
}

TEST_F(PlotBatch, PrinterBatchSpoolsOnePrintPerDrawing) {
  edittest::TvxcadRun run = Run("batchprinter", Batch("TVX Printer", 1, 1052));
  std::size_t first = run.transcript.find("[UI] print \"");
  ASSERT_NE(first, std::string::npos) << run.transcript;
  EXPECT_NE(run.transcript.find("[UI] print \"", first + 1), std::string::npos) << run.transcript;
  int pdfs = 0;
  for (const auto& e : fs::directory_iterator(spool_))
    if (e.path().extension() == ".pdf") ++pdfs;
  // Three files were chosen and bad.dwg gives no print, which leaves two jobs.
  EXPECT_EQ(pdfs, 2);
  std::string head;
  std::string script = ScriptText(tvxtest::RunFile(tvxtest::SandboxDir() + "/tmp", "DWGOPEN.SCR"), &head);
  // For the printer an N stands where the PDF script has its file name, and no FILEDIA lines
  // surround the plot since no file is asked for.
  EXPECT_NE(script.find("TVX_LAYERON\r\n.-PLOT\r\nN\r\n\r\n\r\n\r\nN\r\n\r\nY\r\nCLOSE\r\nY\r\n"), std::string::npos)
      << script;
  EXPECT_NE(run.transcript.find("\n3件中1件 出力に失敗しました."), std::string::npos) << run.transcript;
}

// With the dialog's paper fixed every drawing takes it; a read-only drawing is opened read-only
// ("Y" after its OPEN) and closed without being written.
TEST_F(PlotBatch, FixedPaperServesEveryDrawingAndAReadOnlyDrawingStaysAsItWas) {
  const std::string b = tvxtest::ReadFile(dir_ + "/b.dwg");
  fs::permissions(dir_ + "/b.dwg", fs::perms::owner_read | fs::perms::group_read);
  edittest::TvxcadRun run =
      Run("batchfixed", Batch("DWG To PDF.pc3", 4, 1053) + ">> folder " + frametest::Win(out_) + "\n");
  EXPECT_NE(run.transcript.find("用紙は A3 (420.00 x 297.00 mm) です。"), std::string::npos) << run.transcript;
  EXPECT_NE(run.transcript.find("[A3 (420.00 x 297.00 mm)] [a]\n[A3 (420.00 x 297.00 mm)] [b]\n"), std::string::npos)
      << run.transcript;
  // b.dwg is an A4 drawing, so a longer side of 1190.55 instead of 841.89 shows that the fixed A3
  // was used.
  EXPECT_NEAR(PageSize(tvxtest::ReadFile(out_ + "/b.pdf")).first, 1190.55, 0.01);
  EXPECT_EQ(tvxtest::ReadFile(dir_ + "/b.dwg"), b);
  std::string head;
  std::string script = ScriptText(tvxtest::RunFile(tvxtest::SandboxDir() + "/tmp", "DWGOPEN.SCR"), &head);
  // The Y directly after OPEN answers the question for the read-only file. It must come before
  // TVX_PLOTLT, or that command's name would be taken as the answer.
  EXPECT_NE(script.find("OPEN \"" + frametest::Win(dir_ + "/b.dwg") + "\"\r\nY\r\nTVX_PLOTLT\r\n"), std::string::npos)
      << script;
  EXPECT_EQ(script.find("OPEN \"" + frametest::Win(dir_ + "/a.dwg") + "\"\r\nY\r\n"), std::string::npos);
}

// A fixed paper without a medium refuses the batch; cancelling the folder keeps the dialog with no
// drawings chosen.
TEST_F(PlotBatch, RefusalsStartNoBatch) {
  edittest::TvxcadRun unassigned =
      Run("batchnomedium", "TVX_PLOT\n>> select 1001 \"DWG To PDF.pc3\"\n>> select 1011 0\n>> press 1026\n>> press 1053\n>> file " +
                               frametest::Win(dir_ + "/a.dwg") + "\n>> msgbox ok\n>> cancel\n");
  EXPECT_NE(unassigned.transcript.find("選択された用紙に、用紙名を割り当ててください。"), std::string::npos)
      << unassigned.transcript;
  // Here the media are assigned. The first cancel answers the folder question and the second
  // closes the plot dialog.
  edittest::TvxcadRun cancelled = Run("batchnofolder", Batch("DWG To PDF.pc3", 4, 1052) + ">> cancel\n>> cancel\n");
  // The transcript shows a message box on one line, with its line break as a backslash and n,
  // hence the doubled backslash.
  EXPECT_NE(cancelled.transcript.find("3 枚の図面が選択されています。\\n図面ごとの用紙ｻｲｽﾞで出力します。"), std::string::npos)
      << cancelled.transcript;
  for (const edittest::TvxcadRun* run : {&unassigned, &cancelled}) {
    // Both runs share the sandbox, and the empty result means that neither left a script there.
    EXPECT_EQ(tvxtest::RunFile(tvxtest::SandboxDir() + "/tmp", "DWGOPEN.SCR"), "");
    EXPECT_EQ(run->transcript.find("連続図面出力\n"), std::string::npos) << run->transcript;
  }
}

// With TvxFileMode set but a file module without the batch chooser, the platform's dialog chooses.
TEST_F(PlotBatch, AFileModuleWithoutTheChooserFallsBackToTheOpenDialog) {
  // The option hides the export dll_tvx_openplotex from the module lookup. The answers are those
  // of the ordinary batch, because the one ">> file" line serves whichever chooser asks, and the
  // count at the end is the same.
  edittest::TvxcadRun run = Run("batchfallback", "(tvx_setcfgcmn \"TvxFileMode\" \"1\")\n" +
                                                     Batch("TVX Printer", 1, 1052),
                                "", {"--hide-export", "TvxFile.arx:dll_tvx_openplotex"});
  EXPECT_NE(run.transcript.find(" cannot found dll_tvx_openplotex() in TvxFile.arx."), std::string::npos) << run.transcript;
  EXPECT_NE(run.transcript.find("[UI] 出力する図面を選択（※複数選択可）: "), std::string::npos) << run.transcript;
  EXPECT_NE(run.transcript.find("\n3件中1件 出力に失敗しました."), std::string::npos) << run.transcript;
}

}  // namespace
