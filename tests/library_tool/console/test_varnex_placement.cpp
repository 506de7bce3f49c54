// Whole placements through tvxcad with the start-up module and the built tool: the menu's
// placement test chooses a definition, the tool opens straight in its variable window, and what it
// hands over is what the placement draws with; the distance pick goes through the CAD side and
// back into the tool; a cancel places nothing.
#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <filesystem>

#include "tvxcad_run.h"

namespace {

const wchar_t kKey[] = L"Software\\VB and VBA Program Settings\\Tolvex2019\\Pelmar2\\Settings";

std::string Sjis(const std::string& utf8) {
  return tvx_wide_to_ansi(tvx_utf8_to_wide(utf8));
}

class VarnexPlacement : public ::testing::Test {
 protected:
  void SetUp() override {
    temp_ = tvxtest::SandboxDir() + "/tmp";
    std::filesystem::create_directories(temp_);
    std::remove((temp_ + "/pelmar.ret").c_str());
    std::remove((temp_ + "/pelmar.ret2").c_str());
    // A line of V4 along x and a circle of radius V1 at its end; V4 has no default.
    std::string def = tvxtest::WriteFile(tvxtest::SandboxDir() + "/sym/flange.pdf",
                                         Sjis("$VAR\r\nV00001 = PRO(\"呼び径\",10)\r\nV00004 = PRO(\"長さ\",)\r\n"
                                              "$GEO\r\nP00001 = PXY(0, 0)\r\nP00002 = PPXY(P1, V4, 0)\r\n"
                                              "C00001 = CPR(P2, V1)\r\n$CON\r\n"
                                              "LIN(P00001, P00002, \"1\", \"BYLAYER\")\r\n"
                                              "CIR(C00001, \"3\", \"BYLAYER\")\r\n"));
    def_ = tvx_to_utf8(tvx_to_windows(def));
  }
  static std::string Value(const wchar_t* name) {
    EXPECT_EQ(tvx_registry_open((tvxtest::SandboxDir() + "/tvxcad-registry.db").c_str()), ERROR_SUCCESS);
    HKEY key = nullptr;
    if (RegOpenKeyExW(HKEY_CURRENT_USER, kKey, 0, KEY_READ, &key) != ERROR_SUCCESS) return "-";
    wchar_t text[512] = L"";
    DWORD type = 0, size = sizeof(text);
    LONG rc = RegQueryValueExW(key, name, nullptr, &type, reinterpret_cast<BYTE*>(text), &size);
    RegCloseKey(key);
    return rc == ERROR_SUCCESS ? tvx_to_utf8(text) : "-";
  }
  // The drawing's lines and circles, after the audit.
  static std::string Drawn(const std::string& name, const std::string& dxf) {
    std::string report;
    int rc = tvxtest::RunEzdxf(name, R"PY(
import sys, ezdxf
from ezdxf import recover
doc, auditor = recover.readfile(sys.argv[1])
if auditor.has_errors or doc.audit().has_errors:
    print("audit errors"); sys.exit(1)
for e in doc.modelspace():
    if e.dxftype() == "LINE":
        print("LINE %g,%g %g,%g" % (e.dxf.start[0], e.dxf.start[1], e.dxf.end[0], e.dxf.end[1]))
    elif e.dxftype() == "CIRCLE":
        print("CIRCLE %g,%g %g" % (e.dxf.center[0], e.dxf.center[1], e.dxf.radius))
    else:
        print(e.dxftype())
)PY",
                               dxf, report);
    return rc == 0 ? report : "ezdxf failed: " + report;
  }
  std::string Ret() { return tvxtest::ReadFile(temp_ + "/pelmar.ret"); }
  std::string Ret2() { return tvxtest::ReadFile(temp_ + "/pelmar.ret2"); }
  std::string temp_, def_;
};

TEST_F(VarnexPlacement, TheMenusPlacementTestPlacesWhatTheToolHandsOver) {
  edittest::TvxcadRun run = edittest::RunTvxcad(
      "place",
      "PELMAR\n>> press 1022\n>> file " + def_ +
          "\n"
          // The empty length blocks OK; the editor stands on it for the value.
          ">> press PMR_VEDT.Vedt_OKBtn\n>> set PMR_VEDT.CurEdit 30\n>> press PMR_VEDT.Vedt_OKBtn\n"
          "\n100,100\n>> esc\n>> press 2\n",
      {}, 60);
  ASSERT_EQ(run.status, 0) << run.transcript;
  const std::string& t = run.transcript;
  EXPECT_NE(t.find("[UI] message box \"PELMAR2\": 値を入力してください。 -> OK"), std::string::npos) << t;
  EXPECT_EQ(Ret(), Sjis("2\r\nV1(呼び径)\r\n10\r\nV4(長さ)\r\n30\r\n"));
  EXPECT_EQ(Ret2(), def_ + "\r\nPELMAR\r\n");
  EXPECT_EQ(Value(L"PmrNxt"), "1");
  EXPECT_EQ(Value(L"PmrMode"), "2");
  EXPECT_EQ(Value(L"PmrTbl1"), "10");
  EXPECT_EQ(Value(L"PmrTbl2"), "30");
  EXPECT_EQ(Value(L"UsrTBLLast"), "1");
  EXPECT_EQ(Value(L"UsrLastPDF"), def_);
  EXPECT_EQ(Value(L"SmbTbl1"), "-");
  EXPECT_FALSE(std::filesystem::exists(temp_ + "/PELMARNOW.mdb"));
  if (tvxtest::EzdxfPython().empty()) GTEST_SKIP() << "no ezdxf";
  EXPECT_EQ(Drawn("place", run.dxf), "LINE 100,100 130,100\nCIRCLE 130,100 10\n") << t;
}

TEST_F(VarnexPlacement, APointPickGoesThroughTheDistanceAndBackIntoTheTool) {
  edittest::TvxcadRun run = edittest::RunTvxcad(
      "pick",
      "PELMAR\n>> press 1022\n>> file " + def_ +
          "\n"
          ">> cell PMR_VEDT.Vedt_NowFGrid 1 1\n>> set PMR_VEDT.CurEdit 4\n>> vkey PMR_VEDT.CurEdit enter\n"
          // The pick needs every value, the one it replaces too.
          ">> cell PMR_VEDT.Vedt_NowFGrid 2 1\n>> set PMR_VEDT.CurEdit 1\n>> press PMR_VEDT.TB_POINT\n"
          // The placement's distance pick, then the tool again with the distance in row 2.
          "0,0\n25,0\n"
          ">> inspect PMR_VEDT\n>> press PMR_VEDT.Vedt_OKBtn\n"
          "\n100,100\n>> esc\n>> press 2\n",
      {}, 60);
  ASSERT_EQ(run.status, 0) << run.transcript;
  const std::string& t = run.transcript;
  size_t pick = t.find("１点目を指定");
  ASSERT_NE(pick, std::string::npos) << t;
  EXPECT_NE(t.find("[UI]     PMR_VEDT.Vedt_NowFGrid 1: V1(呼び径) | 4", pick), std::string::npos) << t;
  EXPECT_NE(t.find("[UI]     PMR_VEDT.Vedt_NowFGrid 2: V4(長さ) | 25.000000", pick), std::string::npos) << t;
  EXPECT_EQ(Ret(), Sjis("2\r\nV1(呼び径)\r\n4\r\nV4(長さ)\r\n25.000000\r\n"));
  EXPECT_EQ(Value(L"PmrMode"), "2");
  EXPECT_EQ(Value(L"DistNo"), "2");
  EXPECT_EQ(Value(L"PmrDist"), "25.000000");
  if (tvxtest::EzdxfPython().empty()) GTEST_SKIP() << "no ezdxf";
  EXPECT_EQ(Drawn("pick", run.dxf), "LINE 100,100 125,100\nCIRCLE 125,100 4\n") << t;
}

// A value table beside the definition: the length typed in the chooser loads the radius of the
// record with the largest length not above it, and the placement draws with both.
TEST_F(VarnexPlacement, TheValueChooserFillsTheLinkedVariablesForThePlacement) {
  const std::string pmn = tvxtest::SandboxDir() + "/sym/flange.pmn";
  tvxtest::WriteFile(pmn, Sjis("\r\n3\r\n1\r\nｺﾒﾝﾄ\r\n2\r\n0\r\nK\r\n2\r\nV0004\r\n4\r\n0\r\n長さ\r\n3\r\n"
                               "V0001\r\n4\r\n0\r\n呼び径\r\n4\r\n a  10   1\r\n a  20   2\r\n a  25   3\r\n a  25   4\r\n"));
  edittest::TvxcadRun run = edittest::RunTvxcad(
      "chooser",
      "PELMAR\n>> press 1022\n>> file " + def_ +
          "\n"
          ">> cell PMR_VEDT.Vedt_NowFGrid 2 1\n>> set PMR_VEDT.CurCmb 23\n>> vkey PMR_VEDT.CurCmb enter\n"
          ">> press PMR_VEDT.Vedt_OKBtn\n"
          "\n100,100\n>> esc\n>> press 2\n",
      {}, 60);
  std::remove(pmn.c_str());
  ASSERT_EQ(run.status, 0) << run.transcript;
  EXPECT_EQ(Ret(), Sjis("2\r\nV1(呼び径)\r\n2\r\nV4(長さ)\r\n23\r\n")) << run.transcript;
  if (tvxtest::EzdxfPython().empty()) GTEST_SKIP() << "no ezdxf";
  EXPECT_EQ(Drawn("chooser", run.dxf), "LINE 100,100 123,100\nCIRCLE 123,100 2\n") << run.transcript;
}

TEST_F(VarnexPlacement, ACancelInTheToolPlacesNothing) {
  tvxtest::WriteFile(temp_ + "/pelmar.ret", "old");
  edittest::TvxcadRun run = edittest::RunTvxcad(
      "cancel", "PELMAR\n>> press 1022\n>> file " + def_ + "\n>> press PMR_VEDT.VEdt_CanBtn\n>> press 2\nLINE 0,0 10,0 \n",
      {}, 60);
  ASSERT_EQ(run.status, 0) << run.transcript;
  EXPECT_EQ(Ret2(), "NO SELECT\r\n");
  EXPECT_EQ(Ret(), "old");
  EXPECT_EQ(edittest::ReadDrawing(run.dxf), std::vector<std::string>{"LINE 0,0 10,0"});
}

// An installation whose symbol module stands in the current folder: the launcher's home is its
// "ZIDIVUV" folder, here a copy of the shipped library, with a user library imported from CSV.
class VarnexInstalled : public VarnexPlacement {
 protected:
  void SetUp() override {
    VarnexPlacement::SetUp();
    namespace fs = std::filesystem;
    inst_ = tvxtest::SandboxDir() + "/inst";
    fs::remove_all(inst_);
    fs::create_directories(inst_);
    tvxtest::WriteFile(inst_ + "/tvxfunc6.arx", "");
    fs::copy(tvxtest::SourceDir() + "/data/ZIDIVUV", inst_ + "/ZIDIVUV", fs::copy_options::recursive);
    saved_ = fs::current_path();
    fs::current_path(inst_);
  }
  void TearDown() override { std::filesystem::current_path(saved_); }
  // Varnex --import-library on the two tables; its exit status.
  int Import(const std::string& folders, const std::string& symbols) {
    std::string csv = tvxtest::SandboxDir() + "/csv";
    tvxtest::WriteFile(csv + "/FolderTable.csv", folders);
    tvxtest::WriteFile(csv + "/PDFFileTable.csv", symbols);
    std::vector<std::string> args = {tvxtest::BinDir() + "/Varnex", "--registry",
                                     tvxtest::SandboxDir() + "/tvxcad-registry.db", "--import-library", csv,
                                     inst_ + "/ZIDIVUV/PelmarUsr.mdb"};
    std::vector<char*> argv;
    for (std::string& a : args) argv.push_back(a.data());
    argv.push_back(nullptr);
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, 1, "/dev/null", O_WRONLY, 0);
    pid_t pid = 0;
    int status = -1;
    if (posix_spawn(&pid, argv[0], &actions, nullptr, argv.data(), environ) == 0) {
      int w = 0;
      waitpid(pid, &w, 0);
      status = WIFEXITED(w) ? WEXITSTATUS(w) : 128;
    }
    posix_spawn_file_actions_destroy(&actions);
    return status;
  }
  std::string inst_;
  std::filesystem::path saved_;
};

TEST_F(VarnexInstalled, ASymbolChosenInTheWindowOfTheUserLibraryIsPlaced) {
  ASSERT_EQ(Import("ID,ParentID,FolderName,SLDFileName\n1,0,\"PELMARデータ\",\"\"\n7,1,\"継手\",\"SMB\\KIKAI.SLD\"\n",
                   "ID,FolderID,PDFName,PDFFileName,SLDFileName\n"
                   "3,7,\"フランジ\",\"SMB\\KIKAI\\FLANGE.PDF\",\"SMB\\KIKAI\\FLANGE.SLD\"\n"),
            0);
  edittest::TvxcadRun run = edittest::RunTvxcad(
      "library",
      "PELMAR\n>> press 1023\n>> select PMR_MAIN.PmrTreeView 継手\n>> inspect PMR_MAIN\n"
      ">> dblclick PMR_MAIN.PmrPdfList フランジ\n>> press PMR_VEDT.Vedt_OKBtn\n"
      "\n100,100\n>> esc\n>> press 2\n",
      {}, 60);
  ASSERT_EQ(run.status, 0) << run.transcript;
  const std::string& t = run.transcript;
  EXPECT_NE(t.find("node \"Nod7\" \"継手\" collapsed image 1"), std::string::npos) << t;
  EXPECT_NE(t.find("panels: \"継手\""), std::string::npos) << t;
  const std::string flange = "C:\\inst\\ZIDIVUV\\SMB\\KIKAI\\FLANGE.PDF";
  EXPECT_EQ(Ret(), Sjis("2\r\nV1(呼び径)\r\n10\r\nV2(長さ)\r\n30\r\n"));
  EXPECT_EQ(Ret2(), flange + "\r\nPELMAR\r\n");
  EXPECT_EQ(Value(L"UsrTreeLast"), "7");
  EXPECT_EQ(Value(L"UsrLastPDF"), flange);
  EXPECT_EQ(Value(L"PmrMainHeight"), "6500");
  if (tvxtest::EzdxfPython().empty()) GTEST_SKIP() << "no ezdxf";
  // The nominal diameter 10 is a circle of radius 5.
  EXPECT_EQ(Drawn("library", run.dxf), "LINE 100,100 130,100\nCIRCLE 130,100 5\n") << t;
}

// The shipped definitions draw what their variables name: a picked row of the bar's table gives its
// width and height (its first column is the comment, which the pick does not copy), and the
// diameters of the flange and the washer are diameters.
TEST_F(VarnexInstalled, TheShippedDefinitionsDrawWhatTheirVariablesName) {
  const struct {
    const char* name;
    const char* file;
    const char* pick;
    const char* ret;
    const char* drawn;
  } cases[] = {
      {"bar", "SMB\\KOUZAI\\KAKU.PDF", ">> cell PMR_VEDT.Vedt_FlexGrid 3 1\n", "2\r\nV1(幅)\r\n50\r\nV2(高さ)\r\n25\r\n",
       "LINE 100,100 150,100\nLINE 150,100 150,125\nLINE 150,125 100,125\nLINE 100,125 100,100\n"},
      {"washer", "SMB\\KIKAI\\WASHER.PDF", "", "2\r\nV1(内径)\r\n5\r\nV2(外径)\r\n10\r\n",
       "CIRCLE 100,100 2.5\nCIRCLE 100,100 5\n"},
      {"flange", "SMB\\KIKAI\\FLANGE.PDF", "", "2\r\nV1(呼び径)\r\n10\r\nV2(長さ)\r\n30\r\n",
       "LINE 100,100 130,100\nCIRCLE 130,100 5\n"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    edittest::TvxcadRun run = edittest::RunTvxcad(
        c.name,
        std::string("PELMAR\n>> press 1022\n>> file C:\\inst\\ZIDIVUV\\") + c.file + "\n" + c.pick +
            ">> press PMR_VEDT.Vedt_OKBtn\n\n100,100\n>> esc\n>> press 2\n",
        {}, 60);
    ASSERT_EQ(run.status, 0) << run.transcript;
    EXPECT_EQ(Ret(), Sjis(c.ret)) << run.transcript;
    if (tvxtest::EzdxfPython().empty()) continue;
    EXPECT_EQ(Drawn(c.name, run.dxf), c.drawn) << run.transcript;
  }
}

// The line types of ordinary drawings come from the symbols' line-type file by their usual names.
TEST_F(VarnexInstalled, TheCommonLineTypesComeFromTheSymbolLineTypeFile) {
  std::string def = tvxtest::WriteFile(tvxtest::SandboxDir() + "/sym/types.pdf",
                                       Sjis("$VAR\r\n$GEO\r\nP00001 = PXY(0, 0)\r\nP00002 = PXY(10, 0)\r\n$CON\r\n"
                                            "LIN(P00001, P00002, \"256\", \"DASHED\")\r\n"
                                            "LIN(P00001, P00002, \"256\", \"CENTER2\")\r\n"
                                            "LIN(P00001, P00002, \"256\", \"HIDDENX2\")\r\n"
                                            "LIN(P00001, P00002, \"256\", \"PHANTOM\")\r\n"
                                            "LIN(P00001, P00002, \"256\", \"DOT\")\r\n"));
  edittest::TvxcadRun run = edittest::RunTvxcad(
      "types",
      "PELMAR\n>> press 1022\n>> file " + tvx_to_utf8(tvx_to_windows(def)) +
          "\n>> press PMR_VEDT.Vedt_OKBtn\n\n100,100\n>> esc\n>> press 2\n",
      {}, 60);
  ASSERT_EQ(run.status, 0) << run.transcript;
  if (tvxtest::EzdxfPython().empty()) GTEST_SKIP() << "no ezdxf";
  std::string report;
  ASSERT_EQ(tvxtest::RunEzdxf("types", R"PY(
import sys, ezdxf
doc = ezdxf.readfile(sys.argv[1])
for e in doc.modelspace().query("LINE"):
    lt = doc.linetypes.get(e.dxf.linetype)
    print(e.dxf.linetype, " ".join("%g" % v for v in lt.simplified_line_pattern()))
)PY", run.dxf, report), 0) << report;
  EXPECT_EQ(report,
            "DASHED 12.7 6.35\nCENTER2 19.05 3.175 3.175 3.175\nHIDDENX2 12.7 6.35\n"
            "PHANTOM 31.75 6.35 6.35 6.35 6.35 6.35\nDOT 0 6.35\n")
      << run.transcript;
}

// The launcher's PMRTBL on a user library symbol with a value table: a row added with its values,
// a column kept by No, moved, then deleted by Yes; OK writes the table the grid shows.
TEST_F(VarnexInstalled, PmrtblReshapesTheValueTableOfAUserSymbol) {
  ASSERT_EQ(Import("ID,ParentID,FolderName,SLDFileName\n1,0,\"PELMARデータ\",\"\"\n7,1,\"継手\",\"\"\n",
                   "ID,FolderID,PDFName,PDFFileName,SLDFileName\n"
                   "3,7,\"角材\",\"SMB\\KOUZAI\\KAKU.PDF\",\"SMB\\KOUZAI\\KAKU.SLD\"\n"),
            0);
  edittest::TvxcadRun run = edittest::RunTvxcad(
      "pmrtbl",
      "PMRTBL\n>> select PMR_MAIN.PmrTreeView 継手\n>> select PMR_MAIN.PmrPdfList 角材\n>> press PMR_MAIN.Tbar_Open\n"
      ">> cell PMR_VEDT.Vedt_FlexGrid 3 0 right\n>> menu PMR_VEDT.VedtHdrPopAdd\n"
      ">> set PMR_VEDT.CurEdit 60x30\n>> vkey PMR_VEDT.CurEdit right\n>> set PMR_VEDT.CurEdit 60\n"
      ">> vkey PMR_VEDT.CurEdit right\n>> set PMR_VEDT.CurEdit 30\n>> vkey PMR_VEDT.CurEdit enter\n"
      ">> cell PMR_VEDT.Vedt_FlexGrid 0 2 right\n>> menu PMR_VEDT.VedtHdrPopDel\n>> msgbox no\n"
      ">> cell PMR_VEDT.Vedt_FlexGrid 0 3 right\n>> menu PMR_VEDT.VedtHdrPopBef\n"
      ">> cell PMR_VEDT.Vedt_FlexGrid 0 3 right\n>> menu PMR_VEDT.VedtHdrPopDel\n>> msgbox yes\n"
      ">> inspect PMR_VEDT\n>> press PMR_VEDT.Vedt_OKBtn\n>> menu PMR_MAIN.PmrMnuFileCan\n",
      {}, 60);
  ASSERT_EQ(run.status, 0) << run.transcript;
  const std::string& t = run.transcript;
  EXPECT_NE(t.find("削除しますよろしいですか -> No"), std::string::npos) << t;
  EXPECT_NE(t.find("[UI]     PMR_VEDT.Vedt_FlexGrid 4: 4 | 60x30 | 30\n"), std::string::npos) << t;
  EXPECT_EQ(tvxtest::ReadFile(inst_ + "/ZIDIVUV/SMB/KOUZAI/KAKU.PMN"),
            Sjis("\r\n2\r\n1\r\nｺﾒﾝﾄ\r\n10\r\n0\r\n呼び\r\n2\r\nV0002\r\n6\r\n0\r\n高さ\r\n4\r\n"
                 "     20x10    10\r\n     40x20    20\r\n     50x25    25\r\n     60x30    30\r\n"))
      << t;
}

// The launcher's PMRDLG on the system library, which the first start builds from the shipped list:
// a folder, a symbol with its value table, Open and OK; Cancel of the window saves nothing.
TEST_F(VarnexInstalled, PmrdlgChoosesFromTheShippedSystemLibrary) {
  edittest::TvxcadRun run = edittest::RunTvxcad(
      "dlg",
      "PMRDLG\n>> select PMR_MAIN.PmrTreeView 鋼材\n>> select PMR_MAIN.PmrPdfList 角棒\n"
      ">> press PMR_MAIN.Tbar_Open\n>> inspect PMR_VEDT\n>> press PMR_VEDT.Vedt_OKBtn\n"
      "PMRDLG\n>> inspect PMR_MAIN\n>> menu PMR_MAIN.PmrMnuFileCan\n",
      {}, 60);
  ASSERT_EQ(run.status, 0) << run.transcript;
  const std::string& t = run.transcript;
  EXPECT_TRUE(std::filesystem::exists(inst_ + "/ZIDIVUV/pelmar2.mdb")) << t;
  EXPECT_NE(t.find("[UI]     PMR_VEDT.Vedt_FlexGrid 2: 2 | 40x20 | 40 | 20"), std::string::npos) << t;
  // The second start reopened on the folder and symbol saved by the first.
  EXPECT_NE(t.find("PMR_MAIN.PmrPdfList list \"角棒\" enabled visible selected 0: \"角棒\""), std::string::npos) << t;
  EXPECT_EQ(Ret(), Sjis("2\r\nV1(幅)\r\n40\r\nV2(高さ)\r\n20\r\n"));
  EXPECT_EQ(Ret2(), "NO SELECT\r\n");
  EXPECT_EQ(Value(L"TreeLast"), "4");
  EXPECT_EQ(Value(L"LastPDF"), "C:\\inst\\ZIDIVUV\\SMB\\KOUZAI\\KAKU.PDF");
  EXPECT_EQ(Value(L"PelmarDB"), "C:\\inst\\ZIDIVUV\\pelmar2.mdb");
  EXPECT_EQ(Value(L"FrameSplitTop"), "3220");
}

}  // namespace
