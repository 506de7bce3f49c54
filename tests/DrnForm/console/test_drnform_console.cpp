// Whole sessions through the console host with the stand-in product and registry fixtures: the
// option's refusals, a register of a frame drawing whose saved files another DXF reader opens, and
// a fetch that opens the drawing through the host's file dialog.
#include <sys/stat.h>

#include <filesystem>

#include "db/dxffile.h"
#include "drn_session.h"
#include "tvxcad_run.h"

namespace {

namespace fs = std::filesystem;
using edittest::RunTvxcad;
using edittest::TvxcadRun;

const char kRegistry[] =
    "REGEDIT4\n\n"
    "[HKEY_CURRENT_USER\\Software\\VB and VBA Program Settings\\Dornel2019]\n"
    "@=\"C:\\\\Dornel\"\n\n"
    "[HKEY_CURRENT_USER\\Software\\VB and VBA Program Settings\\Dornel2019\\Settings]\n"
    "\"TreeDbMax\"=\"1\"\n\"UseDB1\"=\"C:\\\\db\\\\ZUMEN.MDB\"\n\n"
    "[HKEY_CURRENT_USER\\Software\\VB and VBA Program Settings\\Dornel2019\\ActiveX]\n"
    "\"DbName\"=\"ZUMEN\"\n\"FileName\"=\"C:\\\\dwg\\\\N.dwg\"\n\"FileID\"=\"42\"\n\"Lot\"=\"-99\"\n";

class DrnConsole : public ::testing::Test {
 protected:
  void SetUp() override {
    tvx_app_start();
    ASSERT_NE(tvx_doc_new(), nullptr);
    fs::create_directories(drntest::Posix(L"C:\\dwg"));
    drntest::Touch(L"C:\\Dornel\\Drn2019.exe");
    drntest::Touch(L"C:\\db\\ZUMEN.MDB");
    registry_ = tvxtest::WriteFile(tvxtest::SandboxDir() + "/dornel.reg", kRegistry);
  }
  void TearDown() override { tvx_app_quit(); }
  std::vector<std::string> Options(const std::string& dornel) {
    std::string path = tvxtest::WriteFile(tvxtest::SandboxDir() + "/answers.dornel", dornel);
    return {"--reg-import", registry_, "--dornel", path};
  }
  // The frame drawing as DXF: the frame block with its assignment and one reference.
  std::string FrameFixture() {
    drntest::AddFrame(L"Tolvex/図枠の割り当て情報(重要)\r\nZUMEN.MDB,NO,TITLE",
                      {{L"NO", L"図番", L"A-001", AcGePoint3d(10, 10, 0)},
                       {L"TITLE", L"名称", L"Plan", AcGePoint3d(10, 20, 0)}});
    std::string path = tvxtest::SandboxDir() + "/dwg/frame.dxf";
    EXPECT_EQ(acdbCurDwg()->dxfOut(tvx_from_utf8(path).c_str()), Acad::eOk);
    return path;
  }
  static bool Has(const std::string& t, const std::string& part) { return t.find(part) != std::string::npos; }
  std::string registry_;
};

TEST_F(DrnConsole, ABadDornelFileStopsBeforeAnythingRuns) {
  const struct {
    const char *file, *message;
  } rows[] = {{"LoadFile: a\nSaveFlie: b\n", "tvxcad: --dornel line 2: unknown line: SaveFlie: b"},
              {"fail: clsid|nothing\n", "tvxcad: --dornel line 1: unknown switch \"nothing\""}};
  for (const auto& r : rows) {
    TvxcadRun run = RunTvxcad("bad", "LINE 0,0 1,1 \n", Options(r.file));
    EXPECT_NE(run.status, 0);
    EXPECT_TRUE(Has(run.transcript, r.message)) << run.transcript;
    EXPECT_FALSE(Has(run.transcript, "LINE")) << run.transcript;
  }
}

TEST_F(DrnConsole, RegistersAFrameDrawingThatOtherReadersOpen) {
  std::string frame = FrameFixture();
  EXPECT_EQ(edittest::EzdxfAudit(frame), "");
  TvxcadRun run = RunTvxcad("register",
                            "DRNSAVE\n>> file C:\\dwg\\N.dwg\n"
                            "(princ (strcat \"\\n[id=\" (tvx_getcfgloc \"DrnID\") \"]\"))\n",
                            [&] {
                              auto o = Options("SaveFile: 選択中 | C:\\dwg\\N.dwg\n");
                              o.push_back(frame);
                              return o;
                            }());
  EXPECT_EQ(run.status, 0) << run.transcript;
  EXPECT_TRUE(Has(run.transcript, "[UI] Dornel SaveFile(\"C:\\dwg\\N.dwg\")\n[UI] Dornel Zuwaku: MDB=ZUMEN Lot=2 "
                                   "Val00=A-001 Val01=Plan\n"))
      << run.transcript;
  EXPECT_TRUE(Has(run.transcript, "[UI] Dornel EndFunc()")) << run.transcript;
  EXPECT_TRUE(Has(run.transcript, "[id=42]")) << run.transcript;
  EXPECT_EQ(edittest::EzdxfAudit(run.dxf), "");
  // The native file holds the DXF another reader opens.
  std::string dxf;
  std::wstring why;
  ASSERT_TRUE(tvxContainerDxf(tvxtest::ReadFile(tvxtest::SandboxDir() + "/dwg/N.dwg"), dxf, why))
      << tvx_to_utf8(why);
  std::string copy = tvxtest::WriteFile(tvxtest::SandboxDir() + "/N-content.dxf", dxf);
  EXPECT_EQ(edittest::EzdxfAudit(copy), "");
}

TEST_F(DrnConsole, OverwriteOfAReadOnlyDrawingSavesUnderANewName) {
  std::string frame = FrameFixture();
  fs::copy_file(frame, tvxtest::SandboxDir() + "/dwg/RO.dxf");
  chmod((tvxtest::SandboxDir() + "/dwg/RO.dxf").c_str(), 0444);
  TvxcadRun run = RunTvxcad("overwrite", "DRNOVW\n>> file C:\\dwg\\N2.dwg\n", [&] {
    auto o = Options("OvwFile: C:\\DWG\\N2.DWG\n");
    o.push_back(tvxtest::SandboxDir() + "/dwg/RO.dxf");
    return o;
  }());
  EXPECT_EQ(run.status, 0) << run.transcript;
  EXPECT_TRUE(Has(run.transcript, "Dornelで登録する図面を保存してください.")) << run.transcript;
  EXPECT_TRUE(Has(run.transcript, "[UI] Dornel OvwFile(\"\", \"C:\\DWG\\N2.DWG\", -1)")) << run.transcript;
}

TEST_F(DrnConsole, FetchesThroughTheFileDialogWhenTheSendTypeSaysSo) {
  {
    AcDbDatabase db(true, true);
    ASSERT_EQ(db.saveAs(tvx_from_utf8(tvxtest::SandboxDir() + "/dwg/A.dwg").c_str(), false), Acad::eOk);
  }
  // Each wait lets the driver take one step while the dialog is up (FILEDIA 0: OPEN is sent with
  // "~", which shows the dialog).
  std::string waits;
  for (int i = 0; i < 16; ++i) waits += ">> wait 600\n";
  TvxcadRun run = RunTvxcad("dialog",
                            "(tvx_setcfgcmn \"DrnSendType\" \"1\")\nFILEDIA 0\nDRNOPEN\n" + waits +
                                "(getvar \"DWGNAME\")\n",
                            Options("LoadFile: C:\\dwg\\A.dwg\n"), 60);
  EXPECT_EQ(run.status, 0) << run.transcript;
  EXPECT_TRUE(Has(run.transcript, "\"A.dwg\"")) << run.transcript;
}

// FILEDIA 1 in a script: OPEN asks on the command line, and the driver answers there with the path
// it would have typed into the dialog; the script's next line stays the script's.
TEST_F(DrnConsole, FetchesOnTheCommandLineWhenOpenAsksThereInAScript) {
  {
    AcDbDatabase db(true, true);
    ASSERT_EQ(db.saveAs(tvx_from_utf8(tvxtest::SandboxDir() + "/dwg/A.dwg").c_str(), false), Acad::eOk);
  }
  for (const char* sendType : {"1", "2"}) {
    TvxcadRun run = RunTvxcad(std::string("cmdline") + sendType,
                              std::string("(tvx_setcfgcmn \"DrnSendType\" \"") + sendType +
                                  "\")\nDRNOPEN\n(getvar \"DWGNAME\")\nUSERI1 5\n",
                              Options("LoadFile: C:\\dwg\\A.dwg\n"), 60);
    EXPECT_EQ(run.status, 0) << run.transcript;
    EXPECT_TRUE(Has(run.transcript, "開く図面ファイル名を入力: \"C:\\dwg\\A.dwg\"")) << run.transcript;
    EXPECT_TRUE(Has(run.transcript, "\"A.dwg\"")) << run.transcript;
    EXPECT_TRUE(Has(run.transcript, "USERI1")) << run.transcript;
  }
}

}  // namespace
