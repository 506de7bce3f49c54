// The open and save commands through the system's dialog (TvxFileMode 1) in the console host.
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

// Drives the add-in's own file dialogs by control id: a script sets the name (112), the type
// (120), the version (122) and the remarks (118), then presses OK or Cancel. The commands pass the
// accepted choice on to the host, so the save cases look for .SAVEAS and its answers in the
// transcript, and a refused or cancelled choice must show no .SAVEAS at all. MakeDrawing prepares
// the input, and RecordOf reads the remarks back from the result. Every run starts by setting the
// mode through kModeOne, except the one that only prepares files with the host's own commands.
const std::string kModeOne = "(tvx_setcfgcmn \"TvxFileMode\" \"1\")\n";

class FileDialogCommands : public ::testing::Test {
 protected:
  void SetUp() override {
    tvx_app_start();
    ASSERT_NE(tvx_doc_new(), nullptr);
    folder_ = tvxtest::SandboxDir() + "/dlg";
    // Cases check which files exist afterwards, so leftovers of an earlier test would falsify
    // them.
    fs::remove_all(folder_);
    fs::create_directories(folder_);
  }
  void TearDown() override { tvx_app_quit(); }

  std::string MakeDrawing(const std::string& name) {
    std::string path = folder_ + "/" + name;
    AcDbDatabase db(true, true);
    // 420 x 297 at scale 1 is an A3 sheet at 1:1.
    db.setLimmax(AcGePoint2d(420, 297));
    db.setDimscale(1.0);
    EXPECT_EQ(db.saveAs(tvx_from_utf8(path).c_str(), false), Acad::eOk);
    return path;
  }
  // The text of the remarks record of a saved drawing (DWG or DXF).
  static std::string RecordOf(const std::string& path) {
    AcDbDatabase db(false, true);
    // The length test comes first because size() - 4 would wrap around on a shorter path and make
    // substr throw. The comparison is case-sensitive, so only a lower-case ".dxf" is read as DXF.
    Acad::ErrorStatus es = path.size() > 4 && path.substr(path.size() - 4) == ".dxf"
                               ? db.dxfIn(tvx_from_utf8(path).c_str())
                               : db.readDwgFile(tvx_from_utf8(path).c_str());
    if (es != Acad::eOk) return "<unreadable>";
    AcDbDictionary* nod = nullptr;
    db.getNamedObjectsDictionary(nod, AcDb::kForRead);
    AcDbDictionary* dict = nullptr;
    nod->getAt(L"TVXSYSVAR", dict, AcDb::kForRead);
    nod->close();
    if (!dict) return "";
    AcDbXrecord* record = nullptr;
    dict->getAt(L"TVX_SUMMARY", record, AcDb::kForRead);
    dict->close();
    if (!record) return "";
    // The chain belongs to the caller and is released below; only the first non-empty group 300
    // text is kept.
    resbuf* chain = nullptr;
    record->rbChain(&chain);
    record->close();
    std::string text;
    for (resbuf* rb = chain; rb; rb = rb->rbnext)
      if (rb->restype == 300 && text.empty()) text = tvx_to_utf8(rb->resval.rstring);
    acutRelRb(chain);
    return text;
  }
  static bool Has(const std::string& text, const std::string& part) { return text.find(part) != std::string::npos; }
  // The scripts reach this folder as C:\dlg.
  std::string folder_;
};

TEST_F(FileDialogCommands, SaveAsDxfOverAnExistingFileAnswersTheHostAndKeepsTheRemarks) {
  std::string plan = MakeDrawing("plan.dwg");
  std::string old = MakeDrawing("old.dwg");
  // The file only has to exist under the target name to bring up the overwrite question; its
  // content is a DWG, which the save must replace.
  fs::copy_file(old, folder_ + "/out.dxf");
  auto before = fs::file_size(folder_ + "/out.dxf");
  // The name is typed without an extension, and the chosen type supplies it: "out" becomes
  // out.dxf. The message box answer comes after OK because the overwrite question is asked only
  // then.
  TvxcadRun run = RunTvxcad("save_dxf",
                            kModeOne +
                                "TVX_SAVE\n>> set 120 \"DXF (*.dxf)\"\n>> set 122 2010\n>> set 112 out\n"
                                ">> set 118 \"図面の備考\"\n>> ok\n>> msgbox yes\n(getvar \"DWGNAME\")\n",
                            {plan});
  ASSERT_EQ(run.status, 0) << run.transcript;
  EXPECT_TRUE(Has(run.transcript, "C:\\dlg\\out.dxfは既に存在します。\\n上書きしますか？ -> Yes")) << run.transcript;
  // The answers of the save-as, in order.
  const std::string answers[] = {": DXF\n", ": V\n", ": 2010\n", ": 16\n", ": C:\\dlg\\out.dxf\n", ": Y\n"};
  std::size_t at = run.transcript.find(".SAVEAS");
  for (const std::string& a : answers) {
    // Each search starts at the previous match, which keeps the order; no answer is the beginning
    // of another, so two cannot match at the same place. After a miss the next search starts again
    // at 0, so one missing answer does not make the following ones fail too.
    at = run.transcript.find(a, at == std::string::npos ? 0 : at);
    EXPECT_NE(at, std::string::npos) << a << run.transcript;
  }
  EXPECT_TRUE(Has(run.transcript, "\"out.dxf\"")) << run.transcript;
  const std::string out = folder_ + "/out.dxf";
  EXPECT_NE(fs::file_size(out), before);
  // Equal positions mean that the first text starting with AC10 is AC1024 itself. With an R12
  // header, for example, AC1009 would be found first and the positions would differ.
  EXPECT_EQ(tvxtest::ReadFile(out).find("AC1024"), tvxtest::ReadFile(out).find("AC10"));  // DXF 2010
  EXPECT_TRUE(Has(RecordOf(out), "図面の備考")) << RecordOf(out);
  EXPECT_TRUE(fs::exists(out + ":\x05SummaryInformation"));
  EXPECT_EQ(EzdxfAudit(out), "");
}

TEST_F(FileDialogCommands, RefusedNamesAndCombinationsWriteNothing) {
  std::string plan = MakeDrawing("plan.dwg");
  // A name refused by the dialog leaves it open, so those scripts end with a cancel. "alltypes"
  // has none, because there the dialog accepts the name and the command refuses it afterwards.
  struct Case {
    const char* name;
    std::string dialog;
    std::string message;
  } cases[] = {
      {"dot", ">> set 112 plan.\n>> ok\n>> cancel\n", "拡張子を指定してください."},
      {"forbidden", ">> set 112 a<b\n>> ok\n>> cancel\n", "ファイル名には次の文字は使えません\\n\\/:*?\"<>|"},
      {"noext", ">> set 120 \"すべてのﾌｧｲﾙ(*.*)\"\n>> set 112 plain\n>> ok\n>> cancel\n", "拡張子を指定してください."},
      // Taken as typed with "*.*", then refused by the command as no format of its own.
      {"alltypes", ">> set 120 \"すべてのﾌｧｲﾙ(*.*)\"\n>> set 112 plain.txt\n>> ok\n",
       "選択されたﾌｧｲﾙ種別とﾌｧｲﾙ名が矛盾しています."},
      // A user's choice of R12 takes the type along to DXF.
      {"r12list", ">> set 122 R12\n>> inspect \"TVX標準管理 - 図面を保存\"\n>> cancel\n", "ComboBox \"DXF (*.dxf)\" id 120"},
  };
  for (const Case& c : cases) {
    TvxcadRun run = RunTvxcad(c.name, kModeOne + "TVX_SAVE\n" + c.dialog, {plan});
    ASSERT_EQ(run.status, 0) << run.transcript;
    EXPECT_TRUE(Has(run.transcript, c.message)) << c.name << run.transcript;
    EXPECT_FALSE(Has(run.transcript, ".SAVEAS")) << c.name;
    // The folder is shared by all cases and may hold nothing but names starting with plan.dwg. The
    // prefix test also admits a summary stream beside the drawing, but would catch a stray
    // plain.txt.
    for (const auto& entry : fs::directory_iterator(folder_)) {
      std::string file = entry.path().filename().string();
      EXPECT_TRUE(file.rfind("plan.dwg", 0) == 0) << c.name << ": " << file;
    }
  }
}

TEST_F(FileDialogCommands, AnR12DrawingSavesAsAnR12DxfAndAnOldTemplateIsRefused) {
  std::string plan = MakeDrawing("plan.dwg");
  // The leading dot calls the host's built-in command, so these inputs do not depend on the dialog
  // under test.
  TvxcadRun run = RunTvxcad("make", ".SAVEAS\nDXF\nV\nR12\n16\nC:\\dlg\\r12.dxf\n.SAVEAS\n2013\nC:\\dlg\\old.dwg\n", {plan});
  ASSERT_EQ(run.status, 0) << run.transcript;
  // A template is a DWG under another extension, so renaming is enough to get one in the 2013
  // format.
  fs::rename(folder_ + "/old.dwg", folder_ + "/old.dwt");

  // Only the name is set: the type and the version must come from the open drawing, which the
  // inspected combo boxes confirm.
  run = RunTvxcad("r12", kModeOne + "TVX_SAVE\n>> inspect \"TVX標準管理 - 図面を保存\"\n>> set 112 again\n>> ok\n",
                  {folder_ + "/r12.dxf"});
  ASSERT_EQ(run.status, 0) << run.transcript;
  EXPECT_TRUE(Has(run.transcript, "ComboBox \"DXF (*.dxf)\" id 120")) << run.transcript;
  EXPECT_TRUE(Has(run.transcript, "ComboBox \"R12\" id 122")) << run.transcript;
  const std::string again = folder_ + "/again.dxf";
  ASSERT_TRUE(fs::exists(again)) << run.transcript;
  // AC1009 is the R12 tag; the version stands at the head of a DXF, so the first 80 bytes are
  // enough.
  EXPECT_TRUE(Has(tvxtest::ReadFile(again).substr(0, 80), "AC1009"));
  EXPECT_EQ(EzdxfAudit(again), "");

  // The template's own type and version are preselected here too, but DWT together with 2013 is
  // refused, so no next.dwt may appear.
  run = RunTvxcad("tpl", kModeOne + "TVX_SAVE\n>> inspect \"TVX標準管理 - 図面を保存\"\n>> set 112 next\n>> ok\n",
                  {folder_ + "/old.dwt"});
  ASSERT_EQ(run.status, 0) << run.transcript;
  EXPECT_TRUE(Has(run.transcript, "ComboBox \"図面ﾃﾝﾌﾟﾚｰﾄ (*.dwt)\" id 120")) << run.transcript;
  EXPECT_TRUE(Has(run.transcript, "ComboBox \"2013\" id 122")) << run.transcript;
  EXPECT_TRUE(Has(run.transcript, "DWT形式は, AutoCAD2019 でのみ指定できます. -> OK")) << run.transcript;
  EXPECT_FALSE(fs::exists(folder_ + "/next.dwt"));
}

TEST_F(FileDialogCommands, OpenTakesQuotedNamesAndRefusesWhatItCannotOpen) {
  MakeDrawing("a.dwg");
  MakeDrawing("b.dwg");
  // A file of zero bytes is answered with the same "not found" message as a missing one, which the
  // second run checks next to none.dwg.
  tvxtest::WriteFile(folder_ + "/empty.dwg", "");
  // Without a saved folder the dialog starts on the desktop: a typed folder takes it there.
  TvxcadRun run = RunTvxcad("open2",
                            kModeOne + "TVX_OPEN\n>> set 112 C:\\dlg\n>> ok\n>> set 112 \"\\\"a.dwg\\\" \\\"b.dwg\\\"\"\n>> ok\n"
                                       "(getvar \"DWGNAME\")\n",
                            {folder_ + "/a.dwg"});
  ASSERT_EQ(run.status, 0) << run.transcript;
  EXPECT_TRUE(Has(run.transcript, "TVX_MDIOPEN")) << run.transcript;
  EXPECT_TRUE(Has(run.transcript, "\"b.dwg\"")) << run.transcript;

  // Under SDI two names are refused and the dialog stays open, so one run can go on to try the
  // empty file and the missing one before it cancels.
  run = RunTvxcad("sdi",
                  kModeOne + "(setvar \"SDI\" 1)\nTVX_OPEN\n>> set 112 C:\\dlg\n>> ok\n>> set 112 \"\\\"a.dwg\\\" \\\"b.dwg\\\"\"\n>> ok\n"
                             ">> set 112 empty.dwg\n>> ok\n>> set 112 none.dwg\n>> ok\n>> cancel\n",
                  {folder_ + "/a.dwg"});
  ASSERT_EQ(run.status, 0) << run.transcript;
  EXPECT_TRUE(Has(run.transcript, "AutoCAD が SDI互換ﾓｰﾄﾞなので, 複数の図面は指定できません. -> OK")) << run.transcript;
  EXPECT_TRUE(Has(run.transcript, "empty.dwg\\nファイルが見付かりません。")) << run.transcript;
  EXPECT_TRUE(Has(run.transcript, "none.dwg\\nファイルが見付かりません。")) << run.transcript;
  EXPECT_FALSE(Has(run.transcript, "TVX_MDIOPEN")) << run.transcript;

  // Called from LISP, the dialog returns the folder and the list of names instead of opening them.
  // The names are typed as b, a to show that their order is kept and not sorted. The backslash is
  // doubled because LISP prints the string in its escaped form.
  run = RunTvxcad("lisp", kModeOne + "(Tvxads_TvxOpen)\n>> set 112 C:\\dlg\n>> ok\n>> set 112 \"\\\"b.dwg\\\" \\\"a.dwg\\\"\"\n>> ok\n",
                  {folder_ + "/a.dwg"});
  ASSERT_EQ(run.status, 0) << run.transcript;
  EXPECT_TRUE(Has(run.transcript, "(\"C:\\\\dlg\" (\"b.dwg\" \"a.dwg\"))")) << run.transcript;
}

TEST_F(FileDialogCommands, SdiOpenThroughTheDialogAndTheReadOnlyQuestion) {
  MakeDrawing("a.dwg");
  MakeDrawing("b.dwg");
  const std::string locked = MakeDrawing("ro.dwg");
  chmod(locked.c_str(), 0444);
  // The first OK only changes to the folder; each case then types its file names and presses OK
  // again.
  const std::string pick = ">> set 112 C:\\dlg\n>> ok\n";
  const std::string sdi = "(setvar \"SDI\" 1)\n";
  // Asked with the warning caption.
  const std::string question = "-標準管理 [警告]\": C:\\dlg\\ro.dwgは現在使われているか読み込み専用です。\\n読み込み専用モードで開きますか？";
  struct Case {
    const char* name;
    std::string script;
    std::vector<std::string> expected;  // in this order
    std::vector<std::string> absent;
  } cases[] = {
      // The single-document open takes the dialog's first name.
      {"sdi", sdi + "TVX_SDIOPEN\n" + pick + ">> set 112 b.dwg\n>> ok\n(getvar \"DWGNAME\")\n",
       {": C:\\dlg\\b.dwg\n", "\"b.dwg\""},
       {"への変更を保存しますか"}},
      // A modified drawing: No to saving it discards its changes at the host's question.
      {"sdimodified",
       sdi + "LINE\n0,0\n10,10\n\nTVX_SDIOPEN\n>> msgbox no\n" + pick + ">> set 112 b.dwg\n>> ok\n(getvar \"DWGNAME\")\n",
       {"C:\\dlg\\a.dwgへの変更を保存しますか -> No", ": Y\n", ": C:\\dlg\\b.dwg\n", "\"b.dwg\""},
       {}},
      {"sdireadonly", sdi + "TVX_SDIOPEN\n" + pick + ">> set 112 ro.dwg\n>> ok\n>> msgbox yes\n(getvar \"DWGNAME\")\n",
       {question + " -> Yes", ": C:\\dlg\\ro.dwg\n", ": Y\n", "\"ro.dwg\""},
       {}},
      // The multi-document open asks for the read-only file alone; unanswered, No (the default)
      // leaves it out.
      {"openno", "TVX_OPEN\n" + pick + ">> set 112 \"\\\"ro.dwg\\\" \\\"b.dwg\\\"\"\n>> ok\n(getvar \"DWGNAME\")\n",
       {question + " -> No", "TVX_MDIOPEN", "\"b.dwg\""},
       {"ro.dwg\"\n"}},
      {"openyes", "TVX_OPEN\n" + pick + ">> set 112 \"\\\"b.dwg\\\" \\\"ro.dwg\\\"\"\n>> ok\n>> msgbox yes\n(getvar \"DWGNAME\")\n",
       {question + " -> Yes", "TVX_MDIOPEN", "\"ro.dwg\""},
       {}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    TvxcadRun run = RunTvxcad(c.name, kModeOne + c.script, {folder_ + "/a.dwg"});
    ASSERT_EQ(run.status, 0) << run.transcript;
    std::size_t at = 0;
    for (const std::string& part : c.expected) {
      // The search goes on from the previous match, so the parts must appear in the listed order.
      // A miss has to stop the test, since a search from npos would fail for every later part as
      // well.
      at = run.transcript.find(part, at);
      ASSERT_NE(at, std::string::npos) << part << "\n" << run.transcript;
    }
    // The absent text of "openno" includes the closing quote and the line end, so it matches an
    // echoed DWGNAME but not the question, which also names ro.dwg.
    for (const std::string& part : c.absent) EXPECT_FALSE(Has(run.transcript, part)) << part << run.transcript;
  }
}

}  // namespace

namespace {

// Reopening the unnamed namespace in the same source file continues the earlier one, so the
// fixture and kModeOne are visible here.
TEST_F(FileDialogCommands, ATemplateTakesItsMeasurementAndDescriptionOrIsGivenUp) {
  std::string plan = MakeDrawing("plan.dwg");
  // The first OK accepts the file name and brings up a second dialog for the description, which
  // the remaining lines fill in. Choosing feet and inches there must reach the host as E, although
  // the drawing itself proposes metres.
  TvxcadRun run = RunTvxcad("dwt",
                            kModeOne +
                                "TVX_SAVE\n>> set 120 \"図面ﾃﾝﾌﾟﾚｰﾄ (*.dwt)\"\n>> set 112 tpl\n>> ok\n"
                                ">> inspect \"テンプレートの説明\"\n>> set 194 フィート/インチ\n>> set 193 \"社内 A3\"\n>> press 192\n>> ok\n",
                            {plan});
  ASSERT_EQ(run.status, 0) << run.transcript;
  EXPECT_TRUE(Has(run.transcript, "ComboBox \"メートル\" id 194")) << run.transcript;  // the drawing's MEASUREMENT 1
  const std::string answers[] = {": T\n", ": C:\\dlg\\tpl.dwt\n", ": E\n", ": 社内 A3\n"};
  std::size_t at = run.transcript.find(".SAVEAS");
  for (const std::string& a : answers) {
    at = run.transcript.find(a, at == std::string::npos ? 0 : at);
    EXPECT_NE(at, std::string::npos) << a << run.transcript;
  }
  EXPECT_FALSE(Has(run.transcript, "[UI] help")) << run.transcript;  // no help file on the support path
  EXPECT_TRUE(fs::exists(folder_ + "/tpl.dwt")) << run.transcript;

  // Here OK ends the save dialog and Cancel the description dialog. Giving up at that point must
  // be silent: no .SAVEAS, no failure message and no file.
  run = RunTvxcad("dwtcancel",
                  kModeOne + "TVX_SAVE\n>> set 120 \"図面ﾃﾝﾌﾟﾚｰﾄ (*.dwt)\"\n>> set 112 gone\n>> ok\n>> cancel\n", {plan});
  ASSERT_EQ(run.status, 0) << run.transcript;
  EXPECT_FALSE(Has(run.transcript, ".SAVEAS")) << run.transcript;
  EXPECT_FALSE(Has(run.transcript, "保存に失敗しました")) << run.transcript;
  EXPECT_FALSE(fs::exists(folder_ + "/gone.dwt"));

  // With the host's help file beside the drawing (on the support path) the help button shows its
  // topic; F1 on a control shows the control's (empty) pop-up.
  tvxtest::WriteFile(folder_ + "/acad_acr.chm", "help");
  // The help file is written only for this run, because the first one relies on its absence to
  // show that the button then does nothing.
  run = RunTvxcad("dwthelp",
                  kModeOne + "TVX_SAVE\n>> set 120 \"図面ﾃﾝﾌﾟﾚｰﾄ (*.dwt)\"\n>> set 112 help\n>> ok\n"
                             ">> press 192\n>> focus 193\n>> key f1\n>> cancel\n",
                  {plan});
  ASSERT_EQ(run.status, 0) << run.transcript;
  EXPECT_TRUE(Has(run.transcript, "[UI] help \"C:\\dlg\\acad_acr.chm\" \"ACR.s.004.template_description_dialog.htm\"\n"))
      << run.transcript;
  // Both strings are empty for F1 on the description field, which tells this call apart from that
  // of the help button.
  EXPECT_TRUE(Has(run.transcript, "[UI] help \"\" \"\"\n")) << run.transcript;
}

}  // namespace
