// KestrunSav.exe as a program: run alone on a script with a registry of its own, and started by a
// module of a tvxcad run whose one script answers the CAD side and the program's window.
#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>

#include <filesystem>

#include "tvxcad_run.h"
#include "mfc/forms.h"
#include "win/win.h"

namespace {

namespace fs = std::filesystem;

// The same key the caller plug-in reads its answer from, so both sides of the exchange meet here.
const wchar_t kApp[] = L"Tolvex2019\\TVXKESTRUNSEL";

// Runs a program with arguments; its exit status and output (standard error included).
int Spawn(const std::vector<std::string>& args, std::string* out) {
  // One output file serves every call and is truncated at each start, so the text must be read
  // before the next run.
  std::string outFile = tvxtest::SandboxDir() + "/spawn.out";
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  // Standard input is empty, so a program that reads it gets end of file instead of waiting on the
  // terminal.
  posix_spawn_file_actions_addopen(&actions, 0, "/dev/null", O_RDONLY, 0);
  posix_spawn_file_actions_addopen(&actions, 1, outFile.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
  // The actions run in the order they were added: descriptor 1 must already point to the file when
  // 2 is made its copy.
  posix_spawn_file_actions_adddup2(&actions, 1, 2);
  // argv needs writable strings that outlive the call; `store` owns them while `argv` holds the
  // pointers and the closing null.
  std::vector<std::string> store = args;
  std::vector<char*> argv;
  for (std::string& a : store) argv.push_back(a.data());
  argv.push_back(nullptr);
  pid_t pid = 0;
  // -1 stays when the program could not be started, 128 stands for an end by a signal, and
  // otherwise it is the exit code, so 3 comes back as 3.
  int status = -1;
  if (posix_spawn(&pid, argv[0], &actions, nullptr, argv.data(), environ) == 0) {
    int w = 0;
    waitpid(pid, &w, 0);
    status = WIFEXITED(w) ? WEXITSTATUS(w) : 128;
  }
  posix_spawn_file_actions_destroy(&actions);
  *out = tvxtest::ReadFile(outFile);
  return status;
}

// Each case puts its request into a registry file, runs the program on that same file as a
// separate process, then reads the answer from it.
class KestrunProgram : public ::testing::Test {
 protected:
  void SetUp() override {
    // A copy of the program in its own home (C:\Prog\Tvx) with the parts and symbol folders.
    home_ = tvxtest::SandboxDir() + "/Prog/Tvx";
    fs::create_directories(home_ + "/BLOCK/PARTS");
    fs::create_directories(home_ + "/BLOCK/SYMBOL");
    exe_ = home_ + "/KestrunSav.exe";
    fs::copy_file(tvxtest::BinDir() + "/KestrunSav.exe", exe_, fs::copy_options::overwrite_existing);
    registry_ = tvxtest::SandboxDir() + "/kestrun-registry.db";
  }
  // Writes request values into the program's registry database.
  void Request(std::initializer_list<std::pair<const wchar_t*, const wchar_t*>> values) {
    // This switches the test process itself to the program's database; later vb calls in this
    // process go there too.
    ASSERT_EQ(tvx_registry_open(registry_.c_str()), ERROR_SUCCESS);
    for (const auto& v : values) vb::SaveSetting(kApp, L"Settings", v.first, v.second);
  }
  std::wstring Answer(const wchar_t* key) {
    // Opened again after the run, since another process wrote the values. The check is an EXPECT
    // because ASSERT needs a function that returns void.
    EXPECT_EQ(tvx_registry_open(registry_.c_str()), ERROR_SUCCESS);
    return vb::GetSetting(kApp, L"Settings", key, L"<none>");
  }
  int RunAlone(const std::string& script, std::string* out) {
    std::string path = tvxtest::WriteFile(tvxtest::SandboxDir() + "/kestrun.scr", script);
    return Spawn({exe_, "--registry", registry_, "--script", path}, out);
  }
  std::string home_, exe_, registry_;
};

TEST_F(KestrunProgram, AloneItSavesInBothModesUnderTheirTitles) {
  const struct {
    const wchar_t* flag;
    const char *title, *folder;
    const wchar_t *path, *dirKey;
  } cases[] = {
      {L"1", "部品登録", "PARTS", L"C:\\Prog\\Tvx\\BLOCK\\PARTS\\N1.DWG", L"PartsDir"},
      {L"0", "記号登録", "SYMBOL", L"C:\\Prog\\Tvx\\BLOCK\\SYMBOL\\N1.DWG", L"SymBolDir"},
  };
  // Both modes share one registry file. The expected paths differ, so the second pass cannot
  // succeed on the RETPATH left by the first.
  for (const auto& c : cases) {
    SCOPED_TRACE(c.title);
    Request({{L"PartsFlg", c.flag}, {L"BlockHome", L"C:\\Prog\\Tvx\\BLOCK"}});
    std::string out;
    ASSERT_EQ(RunAlone(">> inspect KestrunSavFrm\n>> set KestrunSavFrm.KestrunSavName N1\n"
                       ">> press KestrunSavFrm.KestrunSavBtn\n",
                       &out),
              0)
        << out;
    EXPECT_NE(out.find(std::string("[UI] form KestrunSavFrm \"") + c.title + "\""), std::string::npos) << out;
    EXPECT_EQ(Answer(L"RETPATH"), c.path);
    EXPECT_EQ(Answer(L"SAVRET"), L"1");
    // The six characters cut off are "N1.DWG", which leaves the folder with its closing backslash:
    // C:\Prog\Tvx\BLOCK\PARTS\.
    EXPECT_EQ(Answer(c.dirKey), std::wstring(c.path).substr(0, std::wstring(c.path).size() - 6));
  }
}

TEST_F(KestrunProgram, AloneAndUnansweredItEndsAsCancelled) {
  // Values of an earlier successful save are planted, so the empty path and the 0 below must come
  // from this run.
  Request({{L"RETPATH", L"C:\\old.DWG"}, {L"SAVRET", L"1"}});
  std::string out;
  EXPECT_EQ(RunAlone("; nothing answers the window\n", &out), 0) << out;
  EXPECT_NE(out.find("not answered"), std::string::npos) << out;
  EXPECT_EQ(Answer(L"RETPATH"), L"");
  EXPECT_EQ(Answer(L"SAVRET"), L"0");
}

// The parent waits on the child, which reads the parent's script: save, cancel, the overwrite
// question answered no then yes, and a last window left unanswered when the script ends.
TEST(KestrunChild, OneScriptAnswersTheCadSideAndTheWindow) {
  std::string parts = tvxtest::SandboxDir() + "/Parts";
  fs::create_directories(parts);
  // Stored in lower case while the script types OLD: the overwrite question has to come up
  // although the case differs.
  tvxtest::WriteFile(parts + "/old.dwg", "x");
  // Backslashes are doubled once for the .reg format and once for C++: four here are two in the
  // file and one in the value.
  std::string reg = tvxtest::WriteFile(tvxtest::SandboxDir() + "/request.reg",
                                       "REGEDIT4\n\n"
                                       "[HKEY_CURRENT_USER\\Software\\VB and VBA Program Settings\\Tolvex2019\\"
                                       "TVXKESTRUNSEL\\Settings]\n"
                                       "\"PartsFlg\"=\"1\"\n"
                                       "\"PartsDir\"=\"C:\\\\Parts\"\n");
  // The LINE between the last two program runs shows that the CAD side takes the script up again
  // after a window has closed.
  edittest::TvxcadRun run = edittest::RunTvxcad(
      "child",
      "TVXKS_RUN\n>> inspect KestrunSavFrm\n>> set KestrunSavFrm.KestrunSavName P1\n"
      ">> press KestrunSavFrm.KestrunSavBtn\n"
      "TVXKS_RUN\n>> press KestrunSavFrm.KestrunSavCanBtn\n"
      "TVXKS_RUN\n>> set KestrunSavFrm.KestrunSavName OLD\n>> press KestrunSavFrm.KestrunSavBtn\n>> msgbox no\n"
      ">> press KestrunSavFrm.KestrunSavBtn\n>> msgbox yes\n"
      "LINE 0,0 10,0 \n"
      "TVXKS_RUN\n",
      {"--reg-import", reg, "--load", tvxtest::TestBinDir() + "/TvxKestrunCaller.arx"}, 60);
  ASSERT_EQ(run.status, 0) << run.transcript;
  const std::string& t = run.transcript;
  EXPECT_NE(t.find("[UI] form KestrunSavFrm \"部品登録\""), std::string::npos) << t;
  // Each search starts where the previous hit was found, so the answers must appear in the order
  // of the script, not just somewhere in the transcript.
  size_t at = t.find("RETPATH=[C:\\Parts\\P1.DWG] SAVRET=[1]");
  ASSERT_NE(at, std::string::npos) << t;
  at = t.find("RETPATH=[] SAVRET=[0]", at);
  ASSERT_NE(at, std::string::npos) << t;
  size_t question = t.find("OLD.DWG はすでに存在します", at);
  ASSERT_NE(question, std::string::npos) << t;
  EXPECT_NE(t.find("-> No", question), std::string::npos) << t;
  at = t.find("RETPATH=[C:\\Parts\\OLD.DWG] SAVRET=[1]", question);
  ASSERT_NE(at, std::string::npos) << t;
  // The cancelled run printed the same text earlier; starting at the OLD.DWG answer makes this the
  // last, unanswered window.
  EXPECT_NE(t.find("RETPATH=[] SAVRET=[0]", at), std::string::npos) << t;
  // The runs of the program must leave nothing in the drawing beside the scripted line.
  EXPECT_EQ(edittest::ReadDrawing(run.dxf), std::vector<std::string>{"LINE 0,0 10,0"});
}

}  // namespace
