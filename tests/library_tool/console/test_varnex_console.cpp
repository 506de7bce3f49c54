// Varnex as a program: run alone on a script with a registry of its own.
#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>

#include <filesystem>

#include "dao/dao.h"
#include "tvxcad_run.h"
#include "mfc/forms.h"
#include "win/win.h"

namespace {

namespace fs = std::filesystem;

// The key under which the program keeps its settings; the tests write requests to it and read back
// what the program stored.
const wchar_t kApp[] = L"Tolvex2019\\Pelmar2";

// Converts UTF-8 text to the ANSI code in which the symbol and table files are written and
// compared. The program's console output is searched as UTF-8, so texts looked for there are not
// converted.
std::string Sjis(const std::string& utf8) {
  return tvx_wide_to_ansi(tvx_utf8_to_wide(utf8));
}

// Runs a program with arguments; its exit status and output (standard error included).
int Spawn(const std::vector<std::string>& args, std::string* out) {
  // One file serves all runs and is truncated at each start, so the output of a run has to be
  // fetched before the next one.
  std::string outFile = tvxtest::SandboxDir() + "/spawn.out";
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  // With an empty standard input the program gets end of file at once and cannot hang waiting for
  // a terminal.
  posix_spawn_file_actions_addopen(&actions, 0, "/dev/null", O_RDONLY, 0);
  posix_spawn_file_actions_addopen(&actions, 1, outFile.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
  // The actions run in the order they were added, so descriptor 1 already points to the file when
  // 2 is made a copy of it. Both streams then share one file position and do not overwrite each
  // other.
  posix_spawn_file_actions_adddup2(&actions, 1, 2);
  // posix_spawn wants writable char pointers, so the arguments are copied. argv points into these
  // strings, which must therefore stay unchanged until the call is done.
  std::vector<std::string> store = args;
  std::vector<char*> argv;
  for (std::string& a : store) argv.push_back(a.data());
  argv.push_back(nullptr);
  pid_t pid = 0;
  // Stays -1 when the program could not be started, a value no exit status can have.
  int status = -1;
  if (posix_spawn(&pid, argv[0], &actions, nullptr, argv.data(), environ) == 0) {
    int w = 0;
    waitpid(pid, &w, 0);
    // A program ended by a signal has no exit status; 128 stands for that, so it cannot pass as
    // the success value 0.
    status = WIFEXITED(w) ? WEXITSTATUS(w) : 128;
  }
  posix_spawn_file_actions_destroy(&actions);
  *out = tvxtest::ReadFile(outFile);
  return status;
}

// The program sees the sandbox as drive C:, so temp_ is C:\vtmp and sym_ is C:\sym in requests and
// results.
class VarnexProgram : public ::testing::Test {
 protected:
  void SetUp() override {
    exe_ = tvxtest::BinDir() + "/Varnex";
    registry_ = tvxtest::SandboxDir() + "/varnex-registry.db";
    sym_ = tvxtest::SandboxDir() + "/sym";
    temp_ = tvxtest::SandboxDir() + "/vtmp";
    // Only the symbol folder is emptied. Files in temp_ can remain from an earlier test, so a test
    // that depends on pelmar.ret2 writes or removes it itself.
    fs::remove_all(sym_);
    fs::create_directories(sym_);
    fs::create_directories(temp_);
    tvxtest::WriteFile(sym_ + "/a.PDF", Sjis("$VAR\r\nV00001 = PRO(\"呼び径\",10)\r\nV00004 = PRO(\"長さ\",30)\r\n$GEO\r\n"));
  }
  // Writes the settings to the registry file that RunAlone later passes with --registry. It has to
  // be called before the run, since the program takes its mode and folders from there.
  void Request(std::initializer_list<std::pair<const wchar_t*, const wchar_t*>> values) {
    ASSERT_EQ(tvx_registry_open(registry_.c_str()), ERROR_SUCCESS);
    for (const auto& v : values) vb::SaveSetting(kApp, L"Settings", v.first, v.second);
  }
  // Settings the program saves stay in the same registry file, so a second call continues from the
  // state the first one left.
  int RunAlone(const std::string& script, std::string* out) {
    std::string path = tvxtest::WriteFile(tvxtest::SandboxDir() + "/varnex.scr", script);
    return Spawn({exe_, "--registry", registry_, "--script", path}, out);
  }
  std::string exe_, registry_, sym_, temp_;
};

TEST_F(VarnexProgram, TableEditAloneWritesTheTableBack) {
  // After the blank line comes the number of columns, then five lines for each: its number, its
  // name, the width of its field, another number and its title. The number of rows follows, then
  // the rows. With widths 6 and 8, "    10" and "    25.0" make up the first row.
  const std::string table = Sjis(
      "\r\n2\r\n1\r\nV0001\r\n6\r\n0\r\n呼び径\r\n2\r\nV0004\r\n8\r\n1\r\n長さ\r\n2\r\n    10    25.0\r\n    12    30.5\r\n");
  const struct {
    // A null written means that the file must come out byte for byte as it went in.
    const char *name, *events, *written;
  } cases[] = {
      {"unchanged", "", nullptr},
      {"a cell edited", ">> cell PMR_VEDT.Vedt_FlexGrid 2 2\n>> set PMR_VEDT.CurEdit 31.5\n>> vkey PMR_VEDT.CurEdit enter\n",
       "\r\n2\r\n1\r\nV0001\r\n6\r\n0\r\n呼び径\r\n2\r\nV0004\r\n8\r\n1\r\n長さ\r\n2\r\n    10    25.0\r\n    12    31.5\r\n"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    // Written anew for each case, because the case before may have saved an edited table.
    tvxtest::WriteFile(sym_ + "/a.pmn", table);
    tvxtest::WriteFile(temp_ + "/pelmar.ret2", "C:\\sym\\a.PDF\r\nZIDIVUV\r\n");
    Request({{L"PmrNxt", L"1"}, {L"PmrMode", L"3"}, {L"PmrTemp", L"C:\\vtmp"}, {L"PmrHome", L"C:\\lib"}});
    std::string out;
    // The inspect stands before the events, so the output shows 30.5 in both cases, even where the
    // cell is changed to 31.5 afterwards. Row 0 holds the titles and column 0 the row numbers, so
    // cell 2 2 is the second value of the second row.
    ASSERT_EQ(RunAlone(std::string(">> inspect PMR_VEDT\n") + c.events + ">> press PMR_VEDT.Vedt_OKBtn\n", &out), 0) << out;
    EXPECT_NE(out.find("[UI] form PMR_VEDT \"Pelmar テーブル編集\""), std::string::npos) << out;
    EXPECT_NE(out.find("[UI]     PMR_VEDT.Vedt_FlexGrid 2: 2 | 12 | 30.5"), std::string::npos) << out;
    EXPECT_EQ(tvxtest::ReadFile(sym_ + "/a.pmn"), c.written ? Sjis(c.written) : table);
    // Editing the table hands no values over, so no pelmar.ret appears, and the working database
    // is gone when the program ends.
    EXPECT_FALSE(fs::exists(temp_ + "/pelmar.ret"));
    EXPECT_FALSE(fs::exists(temp_ + "/PELMARNOW.mdb"));
  }
}

// The title pop-up reshapes the table: a row added with its values, the comment column deleted
// (after a No that changes nothing), the two variables' columns swapped; OK writes what it shows.
TEST_F(VarnexProgram, TableEditReshapesTheTableThroughTheTitlePopup) {
  tvxtest::WriteFile(sym_ + "/a.pmn",
                     Sjis("\r\n3\r\n1\r\nｺﾒﾝﾄ\r\n2\r\n0\r\nK\r\n2\r\nV0001\r\n6\r\n0\r\n呼び径\r\n3\r\nV0004\r\n8\r\n1\r\n"
                          "長さ\r\n2\r\n a    10    25.0\r\n b    12    30.5\r\n"));
  tvxtest::WriteFile(temp_ + "/pelmar.ret2", "C:\\sym\\a.PDF\r\nZIDIVUV\r\n");
  Request({{L"PmrNxt", L"1"}, {L"PmrMode", L"3"}, {L"PmrTemp", L"C:\\vtmp"}, {L"PmrHome", L"C:\\lib"}});
  std::string out;
  // The edit box moves with the keys: "right" goes on to the next cell, so c, 14 and 35.0 fill the
  // new row from left to right, and Enter ends the entry. After the comment column is deleted the
  // two variables are columns 1 and 2, and the last menu command moves column 2 in front of column
  // 1.
  ASSERT_EQ(RunAlone(">> cell PMR_VEDT.Vedt_FlexGrid 2 0 right\n>> menu PMR_VEDT.VedtHdrPopAdd\n"
                     ">> set PMR_VEDT.CurEdit c\n>> vkey PMR_VEDT.CurEdit right\n>> set PMR_VEDT.CurEdit 14\n"
                     ">> vkey PMR_VEDT.CurEdit right\n>> set PMR_VEDT.CurEdit 35.0\n>> vkey PMR_VEDT.CurEdit enter\n"
                     ">> cell PMR_VEDT.Vedt_FlexGrid 0 1 right\n>> menu PMR_VEDT.VedtHdrPopDel\n>> msgbox no\n"
                     ">> inspect PMR_VEDT\n"
                     ">> cell PMR_VEDT.Vedt_FlexGrid 0 1 right\n>> menu PMR_VEDT.VedtHdrPopDel\n>> msgbox yes\n"
                     ">> cell PMR_VEDT.Vedt_FlexGrid 0 2 right\n>> menu PMR_VEDT.VedtHdrPopBef\n"
                     ">> press PMR_VEDT.Vedt_OKBtn\n",
                     &out),
            0)
      << out;
  EXPECT_NE(out.find("削除しますよろしいですか -> No"), std::string::npos) << out;
  // This inspect runs between the No and the Yes, so the c in the row proves that the refused
  // deletion left the comment column in place.
  EXPECT_NE(out.find("[UI]     PMR_VEDT.Vedt_FlexGrid 3: 3 | c | 14 | 35.0"), std::string::npos) << out;
  // Both columns are numbered afresh, 1 and 2, while name, width and title move with their data.
  // The rows now begin with the field of width 8, and the row count has gone from 2 to 3.
  EXPECT_EQ(tvxtest::ReadFile(sym_ + "/a.pmn"),
            Sjis("\r\n2\r\n1\r\nV0004\r\n8\r\n1\r\n長さ\r\n2\r\nV0001\r\n6\r\n0\r\n呼び径\r\n3\r\n"
                 "    25.0    10\r\n    30.5    12\r\n    35.0    14\r\n"));
  EXPECT_FALSE(fs::exists(temp_ + "/PELMARNOW.mdb"));
}

TEST_F(VarnexProgram, ABadOptionOrLineFailsAndNoRequestEndsQuietly) {
  std::string out;
  // Wrong usage must show in the exit status and leave some output as well; the wording is not
  // checked.
  EXPECT_NE(Spawn({exe_, "--bogus"}, &out), 0);
  EXPECT_FALSE(out.empty());
  // No symbol handed over: the selection window asks for one at once; its close box hands nothing.
  tvxtest::WriteFile(temp_ + "/pelmar.ret2", "NO SELECT\r\n");
  fs::create_directories(tvxtest::SandboxDir() + "/empty");
  Request({{L"PmrNxt", L"1"}, {L"PmrMode", L"2"}, {L"PmrTemp", L"C:\\vtmp"}, {L"PmrHome", L"C:\\empty"}});
  // The script is empty, so nothing presses a button. The program has to close by itself with
  // status 0 instead of waiting for input.
  EXPECT_EQ(RunAlone("", &out), 0) << out;
  EXPECT_NE(out.find("シンボルを選択してください"), std::string::npos) << out;
  EXPECT_EQ(tvxtest::ReadFile(temp_ + "/pelmar.ret2"), "NO SELECT\r\n");
  tvxtest::WriteFile(temp_ + "/pelmar.ret2", "C:\\sym\\a.PDF\r\nZIDIVUV\r\n");
  // An unknown line in a script is an error and not skipped, so a misspelt directive cannot let a
  // test pass unnoticed.
  EXPECT_NE(RunAlone("not a directive\n", &out), 0) << out;
}

TEST_F(VarnexProgram, ImportLibraryMakesALibraryFromTheTwoTables) {
  std::string old = tvxtest::SandboxDir() + "/old", target = tvxtest::SandboxDir() + "/PelmarUsr.mdb";
  fs::create_directories(old);
  // A library from an earlier run would make the checks on the result meaningless.
  fs::remove(target);
  tvxtest::WriteFile(old + "/FolderTable.csv", "ID,ParentID,FolderName,SLDFileName\n1,0,\"root\",\"\"\n4,1,\"f\",\"x.sld\"\n");
  // FolderID 4 refers to the folder with ID 4 in the other table, so the import must keep the
  // numbers given instead of counting anew; the checks for 2 and 4 below rest on that.
  tvxtest::WriteFile(old + "/PDFFileTable.csv", "ID,FolderID,PDFName,PDFFileName,SLDFileName\n2,4,\"s\",\"s.pdf\",\"s.sld\"\n");
  std::string out;
  ASSERT_EQ(Spawn({exe_, "--registry", registry_, "--import-library", old, target}, &out), 0) << out;
  EXPECT_NE(out.find("[UI] library imported: "), std::string::npos) << out;
  auto db = dao::OpenDatabase(tvx_to_windows(target));
  ASSERT_TRUE(db);
  auto rs = db->OpenRecordset(L"SELECT ID, FolderID, PDFName FROM PDFFileTable");
  ASSERT_TRUE(rs && !rs->IsEOF());
  EXPECT_EQ(rs->Field(L"ID").Int(), 2);
  EXPECT_EQ(rs->Field(L"FolderID").Int(), 4);
  // Closed before the file is removed and the import is tried again on the same path.
  db->Close();
  // A table out of its layout: the message, a failing status, no library.
  fs::remove(target);
  tvxtest::WriteFile(old + "/PDFFileTable.csv", "ID,FolderID,PDFName\n");
  EXPECT_EQ(Spawn({exe_, "--registry", registry_, "--import-library", old, target}, &out), 1) << out;
  EXPECT_NE(out.find("PDFFileTable.csv の 1 行目が取り込めません"), std::string::npos) << out;
  EXPECT_FALSE(fs::exists(target));
  // Status 2 is for a call with the target missing, as opposed to status 1 for tables that cannot
  // be imported.
  EXPECT_EQ(Spawn({exe_, "--import-library", old}, &out), 2) << out;
  // The help names the option.
  ASSERT_EQ(Spawn({exe_, "--help"}, &out), 0) << out;
  EXPECT_NE(out.find("[--import-library SOURCE TARGET]"), std::string::npos) << out;
  EXPECT_NE(out.find("  --import-library SOURCE TARGET\n"), std::string::npos) << out;
  EXPECT_NE(out.find("  --registry FILE"), std::string::npos) << out;
}

// The shipped sample library, copied where the tool's home is: built on the first start, a folder
// chosen, its symbols listed, one handed over; the next start reopens on it; a cancel hands over
// "NO SELECT".
TEST_F(VarnexProgram, TheSelectionWindowHandsOverASymbolOfTheSampleLibrary) {
  const std::string home = tvxtest::SandboxDir() + "/zid";
  fs::remove_all(home);
  fs::copy(tvxtest::SourceDir() + "/data/ZIDIVUV", home, fs::copy_options::recursive);
  // Without this a result left by another test could be taken for a symbol already chosen, or for
  // the outcome of this run.
  fs::remove(temp_ + "/pelmar.ret2");
  Request({{L"PmrNxt", L"0"}, {L"PmrMode", L"2"}, {L"PmrTemp", L"C:\\vtmp"}, {L"PmrHome", L"C:\\zid"}});
  std::string out;
  // The first node is expanded before its child is selected. The inspect comes before the choice
  // in the list, which is why the list is expected with "selected -1" below. Tbar_Open then leads
  // to the table window, whose OK button hands the symbol over.
  ASSERT_EQ(RunAlone(">> check PMR_MAIN.PmrTreeView Nod2 1\n>> select PMR_MAIN.PmrTreeView 座金\n"
                     ">> inspect PMR_MAIN\n>> select PMR_MAIN.PmrPdfList 平座金\n>> press PMR_MAIN.Tbar_Open\n"
                     ">> press PMR_VEDT.Vedt_OKBtn\n",
                     &out),
            0)
      << out;
  EXPECT_NE(out.find("[UI] form PMR_MAIN \"Pelmar シンボル選択\""), std::string::npos) << out;
  EXPECT_NE(out.find("PMR_MAIN.PmrStatusBar statusbar \"\" enabled visible panels: \"機械要素 － 座金\""),
            std::string::npos)
      << out;
  EXPECT_NE(out.find("PMR_MAIN.PmrPdfList list \"\" enabled visible selected -1: \"平座金\""), std::string::npos)
      << out;
  EXPECT_NE(out.find("node \"Nod4\" \"鋼材\" collapsed image 2"), std::string::npos) << out;
  // Either spelling is accepted, because on a file system that minds case the two are different
  // files.
  EXPECT_TRUE(fs::exists(home + "/pelmar2.mdb") || fs::exists(home + "/Pelmar2.mdb"));
  EXPECT_EQ(tvxtest::ReadFile(temp_ + "/pelmar.ret2"), "C:\\zid\\SMB\\KIKAI\\WASHER.PDF\r\nZIDIVUV\r\n");
  // The number of variables comes first, then a name and a value for each: two variables, V1 with
  // 5 and V2 with 10.
  EXPECT_EQ(tvxtest::ReadFile(temp_ + "/pelmar.ret"), Sjis("2\r\nV1(内径)\r\n5\r\nV2(外径)\r\n10\r\n"));
  ASSERT_EQ(tvx_registry_open(registry_.c_str()), ERROR_SUCCESS);
  EXPECT_EQ(vb::GetSetting(kApp, L"Settings", L"TreeLast"), L"3");
  EXPECT_EQ(vb::GetSetting(kApp, L"Settings", L"LastPDF"), L"C:\\zid\\SMB\\KIKAI\\WASHER.PDF");
  EXPECT_EQ(vb::GetSetting(kApp, L"Settings", L"PmrMainWidth"), L"6500");

  // Again: the last folder and symbol come back; the File menu's cancel hands nothing over.
  ASSERT_EQ(RunAlone(">> inspect PMR_MAIN\n>> menu PMR_MAIN.PmrMnuFileCan\n", &out), 0) << out;
  EXPECT_NE(out.find("PMR_MAIN.PmrPdfList list \"平座金\" enabled visible selected 0: \"平座金\""), std::string::npos)
      << out;
  EXPECT_NE(out.find("PMR_MAIN.PmrPDFSlide slide \"\" enabled visible slide \"C:\\zid\\SMB\\KIKAI\\WASHER.SLD\" shown"),
            std::string::npos)
      << out;
  // The cancel replaces the symbol path that the first run left in the file.
  EXPECT_EQ(tvxtest::ReadFile(temp_ + "/pelmar.ret2"), "NO SELECT\r\n");
}

// A library that cannot be read (random bytes, cut short, empty, without its tables) is
// named in a message rather than opening an empty window, and stays byte for byte as it was.
TEST_F(VarnexProgram, ADamagedLibraryIsNamedAndLeftAsItIs) {
  const std::string home = tvxtest::SandboxDir() + "/zid-damaged";
  fs::remove_all(home);
  fs::copy(tvxtest::SourceDir() + "/data/ZIDIVUV", home, fs::copy_options::recursive);
  Request({{L"PmrNxt", L"0"}, {L"PmrMode", L"2"}, {L"PmrTemp", L"C:\\vtmp"}, {L"PmrHome", L"C:\\zid-damaged"}});
  const std::string library = home + "/pelmar2.mdb";
  std::string out;
  // A first run makes a sound library to damage.
  ASSERT_EQ(RunAlone(">> inspect PMR_MAIN\n>> menu PMR_MAIN.PmrMnuFileCan\n", &out), 0) << out;
  const std::string sound = tvxtest::ReadFile(library);
  // The cut-short case keeps the first 4096 bytes, which is a damaged file only if the sound one
  // is longer.
  ASSERT_GT(sound.size(), 4096u) << out;
  std::string noTables;
  {
    const std::string other = tvxtest::SandboxDir() + "/other.mdb";
    fs::remove(other);
    auto db = dao::CreateDatabase(tvx_to_windows(other), dao::dbLangJapanese);
    // The conditions are evaluated in order and stop at the first failure. Close is among them
    // because the file is read as raw bytes right after.
    ASSERT_TRUE(db && db->Execute(L"CREATE TABLE Other (ID COUNTER);") && db->Close());
    noTables = tvxtest::ReadFile(other);
  }
  std::string noise(8192, '\0');
  // A fixed formula instead of a random generator, so that a failure can be repeated: the first
  // byte is 13, the second (7919 + 13) % 251 = 151.
  for (std::size_t i = 0; i < noise.size(); ++i) noise[i] = static_cast<char>((i * 7919 + 13) % 251);
  const struct {
    const char* name;
    std::string bytes;
  } cases[] = {
      {"random bytes", noise}, {"cut short", sound.substr(0, 4096)}, {"empty", ""}, {"without its tables", noTables}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    tvxtest::WriteFile(library, c.bytes);
    // The answer to the message stands first in the script, because the message appears while the
    // window opens. The window must still be usable afterwards, so that the menu can close it with
    // status 0.
    ASSERT_EQ(RunAlone(">> msgbox ok\n>> inspect PMR_MAIN\n>> menu PMR_MAIN.PmrMnuFileCan\n", &out), 0) << out;
    // The name as the window opens it (the file system ignores its case).
    EXPECT_NE(out.find("C:\\zid-damaged\\Pelmar2.mdbは読み込めません"), std::string::npos) << out;
    // The whole content is compared, the empty file included, so neither a repair nor a rebuilt
    // library goes unnoticed.
    EXPECT_EQ(tvxtest::ReadFile(library), c.bytes);
  }
}

// Maintenance of the shipped sample library in one script: a folder added under 機械要素 with its
// slide chosen in the file chooser, a symbol registered in it through the chooser (which reopens
// at the last choice), the new symbol handed over.
TEST_F(VarnexProgram, TheSelectionWindowRegistersAFolderAndASymbolThroughTheFileChooser) {
  const std::string home = tvxtest::SandboxDir() + "/zid";
  fs::remove_all(home);
  fs::copy(tvxtest::SourceDir() + "/data/ZIDIVUV", home, fs::copy_options::recursive);
  Request({{L"PmrNxt", L"0"}, {L"PmrMode", L"2"}, {L"PmrTemp", L"C:\\vtmp"}, {L"PmrHome", L"C:\\zid"}});
  std::string out;
  // The first half adds the folder and the second half the symbol, both through the same edit
  // form. The second visit to the chooser selects no folder, which is possible only if it opens
  // where the first one ended.
  ASSERT_EQ(RunAlone(">> rclick PMR_MAIN.PmrTreeView 機械要素\n>> menu PMR_MAIN.PmrMnuPopAdd\n"
                     ">> set Pmr_TBlEdt.Name2 ボルト\n>> press Pmr_TBlEdt.Srch3\n"
                     ">> check Pmr_FileFrm.PmrFileTV C:\\ZID\\SMB\\ 1\n>> select Pmr_FileFrm.PmrFileTV C:\\ZID\\SMB\\KIKAI\\\n"
                     ">> select Pmr_FileFrm.Pmr_File FLANGE.SLD\n>> press Pmr_FileFrm.Pmr_FilOKBtn\n"
                     ">> press Pmr_TBlEdt.OK_btn\n"
                     ">> rclick PMR_MAIN.PmrPdfList\n>> menu PMR_MAIN.PmrMnuPopAdd\n"
                     ">> set Pmr_TBlEdt.Name2 フランジ2\n>> press Pmr_TBlEdt.Srch3\n>> inspect Pmr_FileFrm\n"
                     ">> select Pmr_FileFrm.Pmr_File FLANGE.PDF\n>> press Pmr_FileFrm.Pmr_FilOKBtn\n"
                     ">> inspect Pmr_TBlEdt\n>> press Pmr_TBlEdt.OK_btn\n>> inspect PMR_MAIN\n"
                     ">> select PMR_MAIN.PmrPdfList フランジ2\n>> press PMR_MAIN.Tbar_Open\n>> press PMR_VEDT.Vedt_OKBtn\n",
                     &out),
            0)
      << out;
  // Registering a symbol lists PDF files only, so the slides in the same folder do not appear.
  EXPECT_NE(out.find("Pmr_FileFrm.Pmr_File filelist \"\" enabled visible selected -1: \"FLANGE.PDF\" \"WASHER.PDF\""),
            std::string::npos)
      << out;
  // The script chooses just the PDF file in this form, so the slide of the same name was filled in
  // by the program.
  EXPECT_NE(out.find("Pmr_TBlEdt.Name4 text \"SMB\\KIKAI\\FLANGE.SLD\""), std::string::npos) << out;
  EXPECT_NE(out.find("node \"Nod5\" \"ボルト\""), std::string::npos) << out;
  EXPECT_EQ(tvxtest::ReadFile(temp_ + "/pelmar.ret2"), "C:\\zid\\SMB\\KIKAI\\FLANGE.PDF\r\nZIDIVUV\r\n");
  std::string lib = fs::exists(home + "/pelmar2.mdb") ? home + "/pelmar2.mdb" : home + "/Pelmar2.mdb";
  auto db = dao::OpenDatabase(tvx_to_windows(lib));
  ASSERT_TRUE(db);
  // The new folder gets ID 5, matching the node "Nod5" above, and its parent is 2, the folder that
  // was clicked with the right button.
  auto rs = db->OpenRecordset(L"SELECT * FROM FolderTable WHERE ID=5");
  ASSERT_TRUE(rs && !rs->IsEOF());
  EXPECT_EQ(rs->Field(L"ParentID").Int(), 2);
  EXPECT_EQ(rs->Field(L"FolderName").Text(), L"ボルト");
  EXPECT_EQ(rs->Field(L"SLDFileName").Text(), L"SMB\\KIKAI\\FLANGE.SLD");
  rs = db->OpenRecordset(L"SELECT * FROM PDFFileTable WHERE FolderID=5");
  ASSERT_TRUE(rs && !rs->IsEOF());
  EXPECT_EQ(rs->Field(L"PDFName").Text(), L"フランジ2");
  // Paths are stored relative to the library's home. The result file above holds the same path
  // with C:\zid in front.
  EXPECT_EQ(rs->Field(L"PDFFileName").Text(), L"SMB\\KIKAI\\FLANGE.PDF");
  EXPECT_EQ(rs->Field(L"SLDFileName").Text(), L"SMB\\KIKAI\\FLANGE.SLD");
  db->Close();
}

}  // namespace
