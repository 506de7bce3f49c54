// Varnex started by the launcher in a tvxcad run whose one script answers the CAD side and the
// tool's window: a straight variable input with a point pick, the resumed input with the distance,
// and a cancel, each leaving the exchange files and settings the placement reads.
#include <filesystem>

#include "tvxcad_run.h"

namespace {

const wchar_t kKey[] = L"Software\\VB and VBA Program Settings\\Tolvex2019\\Pelmar2\\Settings";

std::string Sjis(const std::string& utf8) {
  return tvx_wide_to_ansi(tvx_utf8_to_wide(utf8));
}

// The run's registry value, read from its database after the run.
std::string Value(const wchar_t* name) {
  EXPECT_EQ(tvx_registry_open((tvxtest::SandboxDir() + "/tvxcad-registry.db").c_str()), ERROR_SUCCESS);
  HKEY key = nullptr;
  if (RegOpenKeyExW(HKEY_CURRENT_USER, kKey, 0, KEY_READ, &key) != ERROR_SUCCESS) return "-";
  wchar_t text[512] = L"";
  DWORD type = 0, size = sizeof(text);
  LONG rc = RegQueryValueExW(key, name, nullptr, &type, reinterpret_cast<BYTE*>(text), &size);
  RegCloseKey(key);
  return rc == ERROR_SUCCESS ? tvx_to_utf8(text) : "-";
}

TEST(VarnexLauncher, OneScriptRunsThePickCycleAndTheCancel) {
  std::string temp = tvxtest::SandboxDir() + "/tmp";
  std::filesystem::create_directories(temp);
  // The symbol module in the current folder: the tool's home (where a selection window would
  // build its library) is the sandbox's, not the install folder's.
  std::string inst = tvxtest::SandboxDir() + "/inst";
  tvxtest::WriteFile(inst + "/tvxfunc6.arx", "");
  std::filesystem::path saved = std::filesystem::current_path();
  std::filesystem::current_path(inst);
  tvxtest::WriteFile(tvxtest::SandboxDir() + "/sym/a.PDF",
                     Sjis("$VAR\r\nV00001 = PRO(\"呼び径\",10)\r\nV00004 = PRO(\"長さ\",30)\r\n$GEO\r\n"));
  // As the placement leaves them: the chosen file, and the distance it picked (read in mode 4).
  tvxtest::WriteFile(temp + "/pelmar.ret2", "C:\\sym\\a.PDF\nPELMAR\n");
  std::string reg = tvxtest::WriteFile(tvxtest::SandboxDir() + "/dist.reg",
                                       "REGEDIT4\n\n[HKEY_CURRENT_USER\\Software\\VB and VBA Program Settings\\"
                                       "Tolvex2019\\Pelmar2\\Settings]\n\"PmrDist\"=\"55.000000\"\n");
  edittest::TvxcadRun run = edittest::RunTvxcad(
      "cycle",
      "PMRNXT\n"
      ">> cell PMR_VEDT.Vedt_NowFGrid 1 1\n>> set PMR_VEDT.CurEdit 16\n>> vkey PMR_VEDT.CurEdit enter\n"
      ">> cell PMR_VEDT.Vedt_NowFGrid 2 1\n>> press PMR_VEDT.TB_POINT\n"
      "PMRDIST\n"
      ">> inspect PMR_VEDT\n>> press PMR_VEDT.Vedt_OKBtn\n"
      "LINE 0,0 10,0 \n",
      {"--reg-import", reg}, 60);
  ASSERT_EQ(run.status, 0) << run.transcript;
  const std::string& t = run.transcript;
  // The tool's inspect lines stand in tvxcad's transcript: the distance in the row it was picked for.
  EXPECT_NE(t.find("[UI]     PMR_VEDT.Vedt_NowFGrid 2: V4(長さ) | 55.000000"), std::string::npos) << t;
  EXPECT_NE(t.find("[UI]     PMR_VEDT.Vedt_NowFGrid 1: V1(呼び径) | 16"), std::string::npos) << t;
  EXPECT_EQ(tvxtest::ReadFile(temp + "/pelmar.ret"), Sjis("2\r\nV1(呼び径)\r\n16\r\nV4(長さ)\r\n55.000000\r\n"));
  EXPECT_EQ(tvxtest::ReadFile(temp + "/pelmar.ret2"), "C:\\sym\\a.PDF\r\nPELMAR\r\n");
  EXPECT_EQ(Value(L"PmrMode"), "2");
  EXPECT_EQ(Value(L"DistNo"), "2");
  EXPECT_EQ(Value(L"PmrTbl1"), "16");
  EXPECT_EQ(Value(L"PmrTbl2"), "55.000000");
  EXPECT_EQ(Value(L"UsrLastPDF"), "C:\\sym\\a.PDF");
  EXPECT_FALSE(std::filesystem::exists(temp + "/PELMARNOW.mdb"));
  // The line after the tool's events is tvxcad's again.
  EXPECT_EQ(edittest::ReadDrawing(run.dxf), std::vector<std::string>{"LINE 0,0 10,0"});

  edittest::TvxcadRun cancel = edittest::RunTvxcad(
      "cancel", "PMRNXT\n>> press PMR_VEDT.VEdt_CanBtn\nPMRNXT\n", {}, 60);
  ASSERT_EQ(cancel.status, 0) << cancel.transcript;
  EXPECT_EQ(tvxtest::ReadFile(temp + "/pelmar.ret2"), "NO SELECT\r\n");
  EXPECT_EQ(tvxtest::ReadFile(temp + "/pelmar.ret"), Sjis("2\r\nV1(呼び径)\r\n16\r\nV4(長さ)\r\n55.000000\r\n"));
  // The second PMRNXT found "NO SELECT": the selection window asked for a symbol and closed.
  EXPECT_NE(cancel.transcript.find("シンボルを選択してください"), std::string::npos) << cancel.transcript;
  std::filesystem::current_path(saved);
}

}  // namespace
