// The placement cycle with the library tool: the launcher loaded beside the interpreter, the tool
// played in-process from a table of its answers (what it found in the registry, what it leaves in
// pelmar.ret, pelmar.ret2 and PmrMode), the exports the menu calls and what ends each of them.
#include <deque>

#include "lodrane_fixture.h"
#include "win/process.h"

using lodtest::LodraneTest;

namespace {

const wchar_t kKey[] = L"Software\\VB and VBA Program Settings\\Tolvex2019\\Pelmar2\\Settings";

const char kSquare[] =
    "$VAR\n"
    "V00001 = PRO(\"幅\", 10)\n"
    "$GEO\n"
    "P00001 = PXY(0, 0)\n"
    "P00002 = PPXY(P1, V1, 0)\n"
    "$CON\n"
    "LIN(P00001, P00002, \"1\", \"BYLAYER\")\n";

std::string Value(const wchar_t* name) {
  HKEY key = nullptr;
  if (RegOpenKeyExW(HKEY_CURRENT_USER, kKey, 0, KEY_READ, &key) != ERROR_SUCCESS) return "-";
  wchar_t text[512] = L"";
  DWORD type = 0, size = sizeof(text);
  LONG rc = RegQueryValueExW(key, name, nullptr, &type, reinterpret_cast<BYTE*>(text), &size);
  RegCloseKey(key);
  if (rc != ERROR_SUCCESS) return "-";
  return (type == REG_SZ ? "" : "?:") + tvx_to_utf8(text);
}

void SetValue(const wchar_t* name, const wchar_t* text) {
  HKEY key = nullptr;
  ASSERT_EQ(RegCreateKeyExW(HKEY_CURRENT_USER, kKey, 0, nullptr, 0, KEY_WRITE, nullptr, &key, nullptr),
            ERROR_SUCCESS);
  RegSetValueExW(key, name, 0, REG_SZ, reinterpret_cast<const BYTE*>(text),
                 static_cast<DWORD>((wcslen(text) + 1) * sizeof(wchar_t)));
  RegCloseKey(key);
}

// One run of the tool: how it ends.
enum class Ends { kOk, kDistance, kCancel, kNothing, kNoSelectLowerCase, kRemovesRet2 };
struct ToolRun {
  Ends ends;
  std::string values;  // pelmar.ret after "OK" or a distance request
};

class HandOverTest : public LodraneTest {
 protected:
  void SetUp() override {
    ASSERT_NO_FATAL_FAILURE(LodraneTest::SetUp());
    // The launcher finds the tool in the folder where the file search finds the symbol module.
    tvxtest::WriteFile(tvxtest::SandboxDir() + "/Prog/Tvx/tvxfunc6.arx", "");
    ASSERT_TRUE(SetCurrentDirectoryW(L"C:\\Prog\\Tvx"));
    if (!tvxtest::IsLoaded(L"PmrOcx.arx")) ASSERT_EQ(acedArxLoad(L"PmrOcx.arx"), RTNORM);
    temp_ = TempFolder();
    def_ = Definition("sq.pdf", kSquare);
    tvx_clear_process_records();
    tvx_set_program_runner(L"Varnex.exe", [this](const std::wstring&, const std::vector<std::wstring>&) {
      Play();
      return 0;
    });
  }
  void TearDown() override {
    tvx_clear_programs();
    LodraneTest::TearDown();
  }
  static std::string TempFolder() {
    resbuf rb;
    EXPECT_EQ(acedGetVar(L"TEMPPREFIX", &rb), RTNORM);
    std::string dir = tvx_to_posix(rb.resval.rstring);
    acutDelString(rb.resval.rstring);
    return dir;
  }
  std::string Ret2() const { return tvxtest::ReadFile(temp_ + "/pelmar.ret2"); }

  // The tool: records the request it found, then ends as the next row says.
  void Play() {
    std::string seen = Value(L"PmrNxt") + " " + Value(L"PmrMode");
    if (Value(L"PmrMode") == "4") seen += " " + Value(L"PmrDist");
    seen_.push_back(seen);
    ret2Seen_.push_back(Ret2());
    if (runs_.empty()) return;
    ToolRun run = runs_.front();
    runs_.pop_front();
    std::string pdf = tvx_to_utf8(def_);
    switch (run.ends) {
      case Ends::kOk:
      case Ends::kDistance:
        tvxtest::WriteFile(temp_ + "/pelmar.ret", ToAnsi(run.values));
        tvxtest::WriteFile(temp_ + "/pelmar.ret2", ToAnsi(pdf) + "\r\nPELMAR\r\n");
        if (run.ends == Ends::kDistance) SetValue(L"PmrMode", L"4");
        if (run.ends == Ends::kOk && Value(L"PmrMode") == "4") SetValue(L"PmrMode", L"2");
        break;
      case Ends::kCancel: tvxtest::WriteFile(temp_ + "/pelmar.ret2", "NO SELECT\r\n"); break;
      case Ends::kNoSelectLowerCase: tvxtest::WriteFile(temp_ + "/pelmar.ret2", "no select \t\r\n"); break;
      case Ends::kRemovesRet2: std::remove((temp_ + "/pelmar.ret2").c_str()); break;
      case Ends::kNothing: break;
    }
  }

  // Calls an export of the interpreter with the user's answers queued.
  int Call(const char* name, const std::wstring& answers) {
    auto fn = reinterpret_cast<int (*)()>(
        reinterpret_cast<void*>(GetProcAddress(GetModuleHandleW(L"Lodrane.arx"), name)));
    EXPECT_NE(fn, nullptr) << name;
    if (!fn) return 0;
    tvx_events_clear();
    tvx_events_push(answers);
    tvx_transcript_clear();
    int rc = fn();
    transcript_ = tvx_to_utf8(tvx_transcript());
    return rc;
  }

  std::string temp_;
  std::wstring def_;
  std::deque<ToolRun> runs_;
  std::vector<std::string> seen_, ret2Seen_;
  std::string transcript_;
};

TEST_F(HandOverTest, TheToolsChoiceIsPlacedWithItsValues) {
  runs_ = {{Ends::kOk, "1\r\nV1(幅)\r\n 30\r\n"}};
  EXPECT_EQ(Call("dll_tvx_PmrLod", L"\n100,100\n>> esc\n"), RTCAN) << transcript_;
  EXPECT_EQ(seen_, std::vector<std::string>{"0 2"});
  EXPECT_EQ(ret2Seen_, std::vector<std::string>{"NO SELECT\r\nPELMAR\r\n"});
  // The handed-over width skipped the prompt.
  EXPECT_EQ(transcript_.find("幅"), std::string::npos) << transcript_;
  EXPECT_EQ(hctest::Drawing(), std::vector<std::string>{"LINE 100,100,0 130,100,0 [0 1 ByLayer]"});
}

TEST_F(HandOverTest, NextSymbolStartsTheToolAtItsVariablesAndBuildsWithTheNewValues) {
  runs_ = {{Ends::kOk, "1\r\nV1(幅)\r\n 30\r\n"}, {Ends::kOk, "1\r\nV1(幅)\r\n5\r\n"}};
  EXPECT_EQ(Call("dll_tvx_PmrPalsmb", L"\n100,100\nr\n\n0,0\n>> esc\n"), RTCAN) << transcript_;
  EXPECT_EQ(seen_, (std::vector<std::string>{"0 2", "1 2"}));
  EXPECT_EQ(ret2Seen_.front(), "NO SELECT\r\nZIDIVUV\r\n");
  EXPECT_EQ(hctest::Drawing(), (std::vector<std::string>{"LINE 100,100,0 130,100,0 [0 1 ByLayer]",
                                                         "LINE 0,0,0 5,0,0 [0 1 ByLayer]"}));
}

TEST_F(HandOverTest, ADistanceRequestIsPickedAndHandedBackBeforeThePlacement) {
  struct Case {
    const char* name;
    std::wstring pick;
    const char* handed;
  };
  const Case cases[] = {{"two points", L"0,0\n0,25\n", "0 4 25.000000"},
                        {"Esc", L">> esc\n", "0 4 0.000000"}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    seen_.clear();
    ASSERT_EQ(acedCommandS(RTSTR, L"ERASE", RTSTR, L"ALL", RTSTR, L"", RTNONE), RTNORM);
    runs_ = {{Ends::kDistance, "1\r\nV1(幅)\r\n 30\r\n"}, {Ends::kOk, "1\r\nV1(幅)\r\n12\r\n"}};
    EXPECT_EQ(Call("dll_tvx_PmrLod", c.pick + L"\n50,50\n>> esc\n"), RTCAN) << transcript_;
    EXPECT_EQ(seen_, (std::vector<std::string>{"0 2", c.handed}));
    EXPECT_NE(transcript_.find("１点目を指定"), std::string::npos) << transcript_;
    EXPECT_EQ(hctest::Drawing(), std::vector<std::string>{"LINE 50,50,0 62,50,0 [0 1 ByLayer]"});
  }
}

TEST_F(HandOverTest, ACancelledOrSilentToolEndsTheCycleWithoutDrawing) {
  struct Case {
    const char* name;
    std::vector<ToolRun> runs;
    std::wstring answers;
    std::vector<std::string> seen;
    std::string message;
  };
  resbuf rb;
  ASSERT_EQ(acedGetVar(L"TEMPPREFIX", &rb), RTNORM);
  const std::string unread = "\n選択結果格納ﾌｧｲﾙ(" + tvx_to_utf8(rb.resval.rstring) + "pelmar.ret2)の読み込みに失敗しました。";
  acutDelString(rb.resval.rstring);
  const Case cases[] = {
      {"cancel", {{Ends::kCancel, ""}}, L"", {"0 2"}, ""},
      {"no selection in lower case", {{Ends::kNoSelectLowerCase, ""}}, L"", {"0 2"}, ""},
      {"nothing written: the request stands", {{Ends::kNothing, ""}}, L"", {"0 2"}, ""},
      {"the hand-over file is gone", {{Ends::kRemovesRet2, ""}}, L"", {"0 2"}, unread},
      // The tool asked for a distance, then never ran again: the round ends instead of repeating.
      {"a distance round the tool never answers",
       {{Ends::kDistance, "1\r\nV1(幅)\r\n 30\r\n"}, {Ends::kNothing, ""}},
       L"7\n",
       {"0 2", "0 4 7.000000"},
       ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    seen_.clear();
    runs_.assign(c.runs.begin(), c.runs.end());
    EXPECT_EQ(Call("dll_tvx_PmrLod", c.answers), RTCAN) << transcript_;
    EXPECT_EQ(seen_, c.seen);
    EXPECT_TRUE(hctest::Drawing().empty());
    if (!c.message.empty()) EXPECT_NE(transcript_.find(c.message), std::string::npos) << transcript_;
  }
}

// A hand-over file that cannot be written ends every entry as cancelled before the tool starts.
TEST_F(HandOverTest, AnUnwritableHandOverFileStartsNoTool) {
  resbuf rb;
  ASSERT_EQ(acedGetVar(L"TEMPPREFIX", &rb), RTNORM);
  const std::string unwritable = "\n選択結果格納ﾌｧｲﾙ(" + tvx_to_utf8(rb.resval.rstring) + "pelmar.ret2)が作成できません。";
  acutDelString(rb.resval.rstring);
  std::remove((temp_ + "/pelmar.ret2").c_str());
  ASSERT_TRUE(CreateDirectoryW(tvx_to_windows(temp_ + "/pelmar.ret2").c_str(), nullptr));
  runs_ = {{Ends::kOk, "1\r\nV1(幅)\r\n 30\r\n"}};
  for (const char* entry : {"dll_tvx_PmrLod", "dll_tvx_PmrPalsmb", "dll_tvx_PmrSmbLod", "dll_tvx_PmrTblEdt"}) {
    SCOPED_TRACE(entry);
    EXPECT_EQ(Call(entry, L">> file " + def_ + L"\n\n0,0\n>> esc\n"), RTCAN) << transcript_;
    EXPECT_NE(transcript_.find(unwritable), std::string::npos) << transcript_;
    EXPECT_EQ(transcript_.find("[UI]"), std::string::npos) << transcript_;
  }
  RemoveDirectoryW(tvx_to_windows(temp_ + "/pelmar.ret2").c_str());
  EXPECT_TRUE(seen_.empty());
  EXPECT_TRUE(hctest::Drawing().empty());
}

// The hand-over file has a fixed name in the temporary folder: a link planted there (by another
// user) is never written through, and another user's file never read as the tool's answer.
TEST_F(HandOverTest, AHandOverFileThatIsALinkIsNeitherWrittenNorRead) {
  resbuf rb;
  ASSERT_EQ(acedGetVar(L"TEMPPREFIX", &rb), RTNORM);
  const std::string unwritable = "\n選択結果格納ﾌｧｲﾙ(" + tvx_to_utf8(rb.resval.rstring) + "pelmar.ret2)が作成できません。";
  acutDelString(rb.resval.rstring);
  const std::string victim = tvxtest::WriteFile(tvxtest::SandboxDir() + "/victim.txt", "kept\n");
  std::remove((temp_ + "/pelmar.ret2").c_str());
  ASSERT_EQ(symlink(victim.c_str(), (temp_ + "/pelmar.ret2").c_str()), 0);
  runs_ = {{Ends::kOk, "1\r\nV1(幅)\r\n 30\r\n"}};
  EXPECT_EQ(Call("dll_tvx_PmrLod", L">> file " + def_ + L"\n\n0,0\n>> esc\n"), RTCAN) << transcript_;
  EXPECT_NE(transcript_.find(unwritable), std::string::npos) << transcript_;
  EXPECT_EQ(tvxtest::ReadFile(victim), "kept\n");
  std::remove((temp_ + "/pelmar.ret2").c_str());
  EXPECT_TRUE(seen_.empty());
  EXPECT_TRUE(hctest::Drawing().empty());
}

TEST_F(HandOverTest, AChosenFileGoesStraightToTheVariableInput) {
  std::wstring answer = L">> file " + def_ + L"\n\n20,20\n>> esc\n";
  runs_ = {{Ends::kOk, "1\r\nV1(幅)\r\n 3\r\n"}};
  EXPECT_EQ(Call("dll_tvx_PmrSmbLod", answer), RTCAN) << transcript_;
  EXPECT_EQ(seen_, std::vector<std::string>{"1 2"});
  EXPECT_EQ(ret2Seen_, std::vector<std::string>{ToAnsi(tvx_to_utf8(def_)) + "\r\nPELMAR\r\n"});
  EXPECT_NE(transcript_.find("[UI] ＰＤＦファイル名を入力: "), std::string::npos) << transcript_;
  EXPECT_EQ(hctest::Drawing(), std::vector<std::string>{"LINE 20,20,0 23,20,0 [0 1 ByLayer]"});
}

TEST_F(HandOverTest, WithoutAToolTheChosenFileIsBuiltWithWhatPelmarRetHolds) {
  tvx_set_program_runner(L"Varnex.exe", nullptr);
  std::remove((temp_ + "/pelmar.ret").c_str());
  EXPECT_EQ(Call("dll_tvx_PmrSmbLod", L">> file " + def_ + L"\n"), RTCAN) << transcript_;
  EXPECT_NE(transcript_.find("テーブルファイルをオープンできません。"), std::string::npos) << transcript_;
  HandOver("1\nV1\n4\n");
  EXPECT_EQ(Call("dll_tvx_PmrSmbLod", L">> file " + def_ + L"\n\n0,0\n>> esc\n"), RTCAN) << transcript_;
  EXPECT_EQ(hctest::Drawing(), std::vector<std::string>{"LINE 0,0,0 4,0,0 [0 1 ByLayer]"});
}

TEST_F(HandOverTest, ACancelledChooserLeavesTheUserLibraryRequestAndStartsNothing) {
  EXPECT_EQ(Call("dll_tvx_PmrSmbLod", L">> cancel\n"), RTCAN);
  EXPECT_EQ(Ret2(), "NO SELECT\r\nPELMAR\r\n");
  EXPECT_TRUE(tvx_process_records().empty());
  EXPECT_NE(transcript_.find("[UI] ＰＤＦファイル名を入力: Cancel"), std::string::npos) << transcript_;
}

TEST_F(HandOverTest, TableEditingHandsOverTheUserLibraryAndStartsTheTableMode) {
  EXPECT_EQ(Call("dll_tvx_PmrTblEdt", L""), RTNORM);
  EXPECT_EQ(seen_, std::vector<std::string>{"0 3"});
  EXPECT_EQ(ret2Seen_, std::vector<std::string>{"NO SELECT\r\nPELMAR\r\n"});
}

TEST_F(HandOverTest, FileEditingOpensTheChosenFileInNotepad) {
  std::vector<std::wstring> notepad;
  tvx_set_program_runner(L"notepad.exe", [&](const std::wstring& program, const std::vector<std::wstring>& args) {
    notepad.push_back(program);
    for (const std::wstring& a : args) notepad.push_back(a);
    return 0;
  });
  EXPECT_EQ(Call("dll_tvx_PmrPdfEdt", L">> file " + def_ + L"\n"), RTNORM) << transcript_;
  EXPECT_NE(transcript_.find("[UI] ＰＤＦファイル編集: "), std::string::npos) << transcript_;
  ASSERT_FALSE(tvx_process_records().empty());
  EXPECT_EQ(tvx_process_records().back().commandLine, L"C:\\WINDOWS\\notepad.exe " + def_);
  EXPECT_EQ(notepad.size(), 2u);
  // A cancelled chooser gives its own status and runs nothing.
  tvx_clear_process_records();
  EXPECT_EQ(Call("dll_tvx_PmrPdfEdt", L">> cancel\n"), RTCAN);
  EXPECT_TRUE(tvx_process_records().empty());
}

TEST_F(HandOverTest, WithoutTheLauncherEachEntryNamesWhatIsMissing) {
  ASSERT_EQ(acedArxUnload(L"PmrOcx.arx"), RTNORM);
  EXPECT_EQ(Call("dll_tvx_PmrLod", L""), RTCAN);
  EXPECT_NE(transcript_.find("\n cannot found pmrocx.arx."), std::string::npos) << transcript_;
  EXPECT_EQ(Call("dll_tvx_PmrTblEdt", L""), 0);
  EXPECT_TRUE(seen_.empty());
}

TEST_F(HandOverTest, LoadPdfInModeOneTakesTheHandedOverValues) {
  HandOver("2\nV1(長さ)\n 100\nV3()\n25.5\n");
  std::wstring file = Definition("v.pdf",
                                 "V00001 = PRO(\"長さ\", 10)\nV00003 = PRO(\"幅\", 1)\nP1 = PXY(0, 0)\n"
                                 "P2 = PXY(V1, V3)\nLIN(P1, P2, \"1\", \"BYLAYER\")\n");
  std::wstring escaped;
  for (wchar_t ch : file) escaped += ch == L'\\' ? std::wstring(L"\\\\") : std::wstring(1, ch);
  tvx_events_clear();
  tvx_events_push(L"(LOAD_PDF \"0\" \"" + escaped + L"\" \"1\")\n\n0,0\n>> esc\n");
  tvx_transcript_clear();
  tvx_command_loop(false);
  std::string out = tvx_to_utf8(tvx_transcript());
  EXPECT_EQ(out.find("長さ<"), std::string::npos) << out;
  EXPECT_EQ(hctest::Drawing(), std::vector<std::string>{"LINE 0,0,0 100,25.5,0 [0 1 ByLayer]"});
}

}  // namespace
