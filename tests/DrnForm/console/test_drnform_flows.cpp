// The hand-off commands as whole console sessions: the fetch by script with the product's list of
// drawings, register and overwrite with their save commands, and the stops and failures, each with
// the product's stand-in and registry records imported before start-up.
#include <sys/stat.h>

#include <filesystem>

#include "drn_session.h"
#include "tvxcad_run.h"
#include "win/registry.h"

namespace {

namespace fs = std::filesystem;
using edittest::RunTvxcad;
using edittest::TvxcadRun;

const char kKey[] = "[HKEY_CURRENT_USER\\Software\\VB and VBA Program Settings\\Dornel2019";
const char kHeader[] = "Tolvex/図枠の割り当て情報(重要)";

// The product installed in C:\Dornel with one connected database.
std::string Installed() {
  return std::string("REGEDIT4\n\n") + kKey + "]\n@=\"C:\\\\Dornel\"\n\n" + kKey +
         "\\Settings]\n\"TreeDbMax\"=\"1\"\n\"UseDB1\"=\"C:\\\\db\\\\ZUMEN.MDB\"\n\n";
}

// Lines of a REGEDIT4 section of the product's key.
std::string Section(const char* sub, const std::string& values) {
  return std::string(kKey) + "\\" + sub + "]\n" + values + "\n";
}

// The script DRNOPEN writes as its lines would read in the file: UTF-16LE with a byte-order mark,
// each line ending in CR LF.
std::string Utf16Lines(const std::string& utf8) {
  std::string out = "\xFF\xFE";
  for (wchar_t c : tvx_from_utf8(utf8)) {
    if (c == L'\n') out += std::string("\r\0", 2);
    out += static_cast<char>(c & 0xFF);
    out += static_cast<char>((c >> 8) & 0xFF);
  }
  return out;
}

class DrnSessions : public ::testing::Test {
 protected:
  void SetUp() override {
    tvx_app_start();
    ASSERT_NE(tvx_doc_new(), nullptr);
    fs::remove(Registry());
    fs::remove_all(drntest::Posix(L"C:\\dwg"));
    fs::create_directories(drntest::Posix(L"C:\\dwg"));
    drntest::Touch(L"C:\\Dornel\\Drn2019.exe");
    drntest::Touch(L"C:\\db\\ZUMEN.MDB");
  }
  void TearDown() override { tvx_app_quit(); }

  static std::string Registry() { return tvxtest::SandboxDir() + "/tvxcad-registry.db"; }
  // Options: the registry file, the stand-in's script and further arguments.
  static std::vector<std::string> Options(const std::string& reg, const std::string& dornel,
                                          const std::vector<std::string>& more = {}) {
    std::vector<std::string> o = {"--reg-import", tvxtest::WriteFile(tvxtest::SandboxDir() + "/fixture.reg", reg),
                                  "--dornel", tvxtest::WriteFile(tvxtest::SandboxDir() + "/answers.dornel", dornel)};
    o.insert(o.end(), more.begin(), more.end());
    return o;
  }
  // With the test plug-in, which lists the open documents' register values at the end.
  static std::vector<std::string> Listing(const std::string& reg, const std::string& dornel) {
    return Options(reg, dornel, {"--load", tvxtest::TestBinDir() + "/DrnDlgTest.arx"});
  }
  static void SaveDrawing(const std::wstring& path) {
    AcDbDatabase db(true, true);
    ASSERT_EQ(db.saveAs(path.c_str(), false), Acad::eOk);
  }
  // The frame drawing as DXF in C:\dwg: the frame block with its assignment and one reference.
  static std::string FrameFixture(const std::string& name) {
    drntest::AddFrame(tvx_from_utf8(kHeader) + L"\r\nZUMEN.MDB,NO,TITLE",
                      {{L"NO", L"図番", L"A-001", AcGePoint3d(10, 10, 0)},
                       {L"TITLE", L"名称", L"Plan", AcGePoint3d(10, 20, 0)}});
    std::string path = drntest::Posix(L"C:\\dwg\\" + tvx_from_utf8(name));
    EXPECT_EQ(acdbCurDwg()->dxfOut(tvx_from_utf8(path).c_str()), Acad::eOk);
    return path;
  }
  // "name=value" of the values present in a key of the registry the run left.
  static std::string Left(const wchar_t* sub, const std::vector<std::wstring>& names) {
    std::string before = tvx_registry_path();
    tvx_registry_open(Registry().c_str());
    std::string values = drntest::Values(sub, names);
    tvx_registry_open(before.c_str());
    return values;
  }
  static std::string Zuwaku() {
    return Left(L"Zuwaku", {L"MDB", L"Lot", L"FileID", L"BlockName", L"DrnID", L"Val00", L"Val01", L"Val02"});
  }
  static std::string OpenScript() {
    wchar_t temp[256] = L"";
    acedGetEnv(L"TempDirectory", temp, 256);
    // The script lies in the run's own folder inside the temporary folder.
    const std::string path = tvxtest::RunFile(drntest::Posix(temp), "DWGOPEN.SCR");
    return path.empty() ? std::string() : tvxtest::ReadFile(path);
  }
  static bool Has(const std::string& t, const std::string& part) { return t.find(part) != std::string::npos; }
};

TEST_F(DrnSessions, FetchByScriptOpensTheListedDrawingsWithTheirIds) {
  SaveDrawing(L"C:\\dwg\\A.dwg");
  SaveDrawing(L"C:\\dwg\\B.dwg");
  chmod(drntest::Posix(L"C:\\dwg\\B.dwg").c_str(), 0444);
  const std::string list = Section("ActiveX",
                                   "\"DbName\"=\"ZUMEN\"\n\"Lot\"=\"3\"\n"
                                   "\"FileName00\"=\"11,C:\\\\dwg\\\\A.dwg\"\n"
                                   "\"FileName01\"=\"12,C:\\\\dwg\\\\B.dwg\"\n"
                                   "\"FileName02\"=\"13,C:\\\\dwg\\\\gone.dwg\"\n");
  TvxcadRun run = RunTvxcad("fetch-list", "DRNOPEN\n", Listing(Installed() + list, "LoadFile: 選択中 | C:\\dwg\\A.dwg\n"), 60);
  EXPECT_EQ(run.status, 0) << run.transcript;
  EXPECT_TRUE(Has(run.transcript, "[UI] Dornel LoadFile()")) << run.transcript;
  EXPECT_TRUE(Has(run.transcript, "[UI] Dornel EndFunc()")) << run.transcript;
  EXPECT_EQ(OpenScript(),
            Utf16Lines("_.OPEN\n\"C:\\dwg\\A.dwg\"\n_.OPEN\n\"C:\\dwg\\B.dwg\"\nY\n_.OPEN\n\"C:\\dwg\\gone.dwg\"\n"));
  // The session's own drawing was opened otherwise and has none; B, in front, is the one the
  // session saves under its own name at the end.
  EXPECT_TRUE(Has(run.transcript, "[doc Drawing1 ID=- MDB=- FN=-]\n[doc A ID=11 MDB=ZUMEN FN=C:\\dwg\\A.dwg]\n"
                                   "[doc fetch-list ID=12 MDB=ZUMEN FN=C:\\dwg\\B.dwg]"))
      << run.transcript;
  EXPECT_EQ(edittest::EzdxfAudit(run.dxf), "");
  EXPECT_EQ(Zuwaku(), "");
}

TEST_F(DrnSessions, FetchWithoutAListOrInSingleDrawingModeOpensOneDrawing) {
  SaveDrawing(L"C:\\dwg\\A.dwg");
  SaveDrawing(L"C:\\dwg\\B.dwg");
  const struct {
    const char *name, *activeX, *before, *fileName00, *docs;
  } rows[] = {
      // Lot -99: the module writes the one entry from FileID and the result.
      {"lot-99", "\"DbName\"=\"ZUMEN\"\n\"Lot\"=\"-99\"\n\"FileID\"=\"7\"\n", "", "FileName00=7,C:\\dwg\\A.dwg",
       "[doc Drawing1 ID=- MDB=- FN=-]\n[doc lot-99 ID=7 MDB=ZUMEN FN=C:\\dwg\\A.dwg]"},
      {"no-id", "\"DbName\"=\"ZUMEN\"\n\"Lot\"=\"-99\"\n", "", "FileName00=0,C:\\dwg\\A.dwg",
       "[doc Drawing1 ID=- MDB=- FN=-]\n[doc no-id ID=0 MDB=ZUMEN FN=C:\\dwg\\A.dwg]"},
      // SDI 1: only the first of the list, in place of the session's drawing.
      {"sdi", "\"DbName\"=\"ZUMEN\"\n\"Lot\"=\"2\"\n\"FileName00\"=\"21,C:\\\\dwg\\\\A.dwg\"\n"
              "\"FileName01\"=\"22,C:\\\\dwg\\\\B.dwg\"\n",
       "SDI 1\n", "FileName00=21,C:\\dwg\\A.dwg", "[doc sdi ID=21 MDB=ZUMEN FN=C:\\dwg\\A.dwg]"},
  };
  for (const auto& r : rows) {
    SCOPED_TRACE(r.name);
    fs::remove(Registry());
    TvxcadRun run = RunTvxcad(r.name, std::string(r.before) + "DRNOPEN\n",
                              Listing(Installed() + Section("ActiveX", r.activeX), "LoadFile: C:\\dwg\\A.dwg\n"), 60);
    EXPECT_EQ(run.status, 0) << run.transcript;
    EXPECT_EQ(OpenScript(), Utf16Lines("_.OPEN\n\"C:\\dwg\\A.dwg\"\n"));
    EXPECT_EQ(Left(L"ActiveX", {L"FileName00"}), r.fileName00);
    EXPECT_TRUE(Has(run.transcript, r.docs)) << run.transcript;
    EXPECT_FALSE(Has(run.transcript, "B.dwg\"")) << run.transcript;
  }
}

TEST_F(DrnSessions, RegisterHandsTheFrameOverThenClearsItAndStoresTheAnswer) {
  FrameFixture("frame.dxf");
  const std::string answer =
      Section("ActiveX", "\"DbName\"=\"ZUMEN\"\n\"FileName\"=\"C:\\\\dwg\\\\N.dwg\"\n\"FileID\"=\"42\"\n") +
      Section("Zuwaku", "\"Val07\"=\"stale\"\n\"BlockName\"=\"OLD\"\n");
  // FILEDIA 0: the save-as shows its dialog all the same and FILEDIA is 0 again after it.
  TvxcadRun run = RunTvxcad("register",
                            "FILEDIA 0\nDRNSAVE\n>> file C:\\dwg\\N.dwg\n"
                            "(princ (strcat \"\\n[FILEDIA=\" (itoa (getvar \"FILEDIA\")) \"]\"))\n",
                            Options(Installed() + answer, "SaveFile: 選択中 | C:\\dwg\\N.dwg\n",
                                    {"--load", tvxtest::TestBinDir() + "/DrnDlgTest.arx",
                                     drntest::Posix(L"C:\\dwg\\frame.dxf")}),
                            60);
  EXPECT_EQ(run.status, 0) << run.transcript;
  EXPECT_TRUE(Has(run.transcript, "\nDornelで登録する図面を保存してください.\n")) << run.transcript;
  EXPECT_TRUE(Has(run.transcript, "[UI] Dornel SaveFile(\"C:\\dwg\\N.dwg\")\n[UI] Dornel Zuwaku: MDB=ZUMEN Lot=2 "
                                   "Val00=A-001 Val01=Plan\n"))
      << run.transcript;
  EXPECT_TRUE(Has(run.transcript, "\nﾃﾞｰﾀを登録してください.\n")) << run.transcript;
  EXPECT_TRUE(Has(run.transcript, "[UI] Dornel EndFunc()")) << run.transcript;
  EXPECT_TRUE(Has(run.transcript, "[FILEDIA=0]")) << run.transcript;
  EXPECT_TRUE(Has(run.transcript, "[doc register ID=42 MDB=ZUMEN FN=C:\\dwg\\N.dwg]")) << run.transcript;
  EXPECT_EQ(Zuwaku(), "");
  EXPECT_EQ(Left(L"Zuwaku", {L"Val07"}), "");
  EXPECT_EQ(edittest::EzdxfAudit(run.dxf), "");
}

TEST_F(DrnSessions, OverwriteQuickSavesAWritableDrawingAndSavesOthersUnderAName) {
  // The frame drawing as a native file and as a read-only DXF.
  FrameFixture("frame.dxf");
  ASSERT_EQ(acdbCurDwg()->saveAs(L"C:\\dwg\\N.dwg", false), Acad::eOk);
  const std::pair<const wchar_t*, const wchar_t*> copies[] = {{L"C:\\dwg\\frame.dxf", L"C:\\dwg\\RO.dxf"},
                                                             {L"C:\\dwg\\N.dwg", L"C:\\dwg\\RO.dwg"}};
  for (const auto& [from, to] : copies) {
    fs::copy_file(drntest::Posix(from), drntest::Posix(to));
    chmod(drntest::Posix(to).c_str(), 0444);
  }
  const char kFrame[] = " MDB=ZUMEN Lot=2 Val00=A-001 Val01=Plan";
  const struct {
    const char *name, *drawing, *answers, *script, *call;
    bool saveAs;
    const char* zuwaku;  // the record the call reads
  } rows[] = {
      {"quick", "C:\\dwg\\N.dwg", "OvwFile: C:\\DWG\\N.DWG\n", "DRNOVW\n", "OvwFile(\"\", \"C:\\DWG\\N.DWG\", -1)",
       false, kFrame},
      {"read-only", "C:\\dwg\\RO.dxf", "OvwFile: C:\\DWG\\R2.DWG\n", "DRNOVW\n>> file C:\\dwg\\R2.dwg\n",
       "OvwFile(\"\", \"C:\\DWG\\R2.DWG\", -1)", true, kFrame},
      // Opened read-only (the "Y" answer): WRITESTAT is 0 although the name ends in ".dwg".
      {"read-only dwg", "", "OvwFile: C:\\DWG\\R3.DWG\n", "OPEN\nC:\\dwg\\RO.dwg\nY\nDRNOVW\n>> file C:\\dwg\\R3.dwg\n",
       "OvwFile(\"\", \"C:\\DWG\\R3.DWG\", -1)", true, kFrame},
      {"untitled", "", "OvwFile: C:\\DWG\\U.DWG\n", "DRNOVW\n>> file C:\\dwg\\U.dwg\n",
       "OvwFile(\"\", \"C:\\DWG\\U.DWG\", -1)", true, ""},
      // Registered first: the overwrite names the register id and database the register stored.
      {"registered", "C:\\dwg\\N.dwg", "SaveFile: C:\\dwg\\S.dwg\nOvwFile: C:\\DWG\\S.DWG\n",
       "DRNSAVE\n>> file C:\\dwg\\S.dwg\nDRNOVW\n", "OvwFile(\"ZUMEN\", \"C:\\DWG\\S.DWG\", 42)", true,
       " MDB=ZUMEN Lot=2 FileID=42 Val00=A-001 Val01=Plan"},
  };
  const std::string answer =
      Section("ActiveX", "\"DbName\"=\"ZUMEN\"\n\"FileName\"=\"C:\\\\dwg\\\\S.dwg\"\n\"FileID\"=\"42\"\n");
  for (const auto& r : rows) {
    SCOPED_TRACE(r.name);
    fs::remove(Registry());
    std::vector<std::string> more;
    if (*r.drawing) more.push_back(drntest::Posix(tvx_from_utf8(r.drawing)));
    TvxcadRun run = RunTvxcad(r.name, r.script, Options(Installed() + answer, r.answers, more), 60);
    EXPECT_EQ(run.status, 0) << run.transcript;
    const std::string t = run.transcript;
    EXPECT_TRUE(Has(t, std::string("[UI] Dornel ") + r.call + "\n[UI] Dornel Zuwaku:" + r.zuwaku + "\n")) << t;
    EXPECT_EQ(Has(t, "Dornelで登録する図面を保存してください."), r.saveAs) << t;
    EXPECT_TRUE(Has(t, "[UI] Dornel EndFunc()")) << t;
    EXPECT_EQ(Zuwaku(), "");
  }
  // The quick save wrote the native file in place, and another DXF reader opens what it holds.
  std::string dxf;
  std::wstring why;
  ASSERT_TRUE(tvxContainerDxf(tvxtest::ReadFile(drntest::Posix(L"C:\\dwg\\N.dwg")), dxf, why)) << tvx_to_utf8(why);
  EXPECT_EQ(edittest::EzdxfAudit(tvxtest::WriteFile(tvxtest::SandboxDir() + "/N-content.dxf", dxf)), "");
}

TEST_F(DrnSessions, StopsBeforeTheProductWhenTheSaveIsCancelledOrTheProductIsMissing) {
  const std::string stale = Section("Zuwaku", "\"MDB\"=\"OLD\"\n\"DrnID\"=\"5\"\n\"Val00\"=\"x\"\n");
  const struct {
    const char *name, *script, *message;
    bool installed;
  } rows[] = {
      {"cancelled", "SAVEAS\n\nC:\\dwg\\N.dwg\nDRNSAVE\n>> cancel\n", "[UI] status: Dornel での登録を中止します.", true},
      {"missing", "DRNSAVE\n", "Dornelが正しくｲﾝｽﾄｰﾙされていません.", false},
      {"missing-ovw", "DRNOVW\n", "Dornelが正しくｲﾝｽﾄｰﾙされていません.", false},
  };
  for (const auto& r : rows) {
    SCOPED_TRACE(r.name);
    fs::remove(Registry());
    TvxcadRun run = RunTvxcad(r.name, r.script,
                              Options((r.installed ? Installed() : std::string("REGEDIT4\n\n")) + stale,
                                      "SaveFile: C:\\dwg\\N.dwg\nOvwFile: C:\\dwg\\N.dwg\n"),
                              60);
    EXPECT_EQ(run.status, 0) << run.transcript;
    EXPECT_TRUE(Has(run.transcript, r.message)) << run.transcript;
    EXPECT_FALSE(Has(run.transcript, "[UI] Dornel")) << run.transcript;
    EXPECT_EQ(Zuwaku(), "");
  }
}

TEST_F(DrnSessions, OverwriteFlagEightKeepsTheWindowOnlyAfterASuccessfulRegister) {
  const struct {
    const char *name, *script, *answers;
    bool endFunc;
  } rows[] = {
      {"kept", "DRNSAVE\n>> file C:\\dwg\\K.dwg\n", "SaveFile: C:\\dwg\\K.dwg\n", false},
      {"overwrite", "SAVEAS\n\nC:\\dwg\\O.dwg\nDRNOVW\n", "OvwFile: C:\\DWG\\O.DWG\n", false},
      {"cancelled", "DRNSAVE\n>> file C:\\dwg\\C.dwg\n", "SaveFile: \n", true},
      {"fetch", "DRNOPEN\n", "LoadFile: C:\\dwg\\gone.dwg\n", true},
  };
  for (const auto& r : rows) {
    SCOPED_TRACE(r.name);
    fs::remove(Registry());
    TvxcadRun run =
        RunTvxcad(r.name, std::string("(tvx_setcfgcmn \"DrnOvwFlg\" \"8\")\n") + r.script,
                  Options(Installed() + Section("ActiveX", "\"DbName\"=\"ZUMEN\"\n\"Lot\"=\"-99\"\n"), r.answers), 60);
    EXPECT_EQ(run.status, 0) << run.transcript;
    EXPECT_TRUE(Has(run.transcript, "[UI] Dornel ")) << run.transcript;
    EXPECT_EQ(Has(run.transcript, "[UI] Dornel EndFunc()"), r.endFunc) << run.transcript;
  }
}

TEST_F(DrnSessions, EachFailingStepEndsTheCallWithoutEndFunc) {
  SaveDrawing(L"C:\\dwg\\A.dwg");
  const std::string answer = Section("ActiveX", "\"DbName\"=\"ZUMEN\"\n\"Lot\"=\"-99\"\n\"FileID\"=\"42\"\n");
  for (const char* step : {"clsid", "factory", "create", "member", "result"}) {
    SCOPED_TRACE(step);
    const bool called = std::string(step) == "result";
    // A fetch that fails opens nothing.
    fs::remove(Registry());
    TvxcadRun fetch = RunTvxcad(std::string("fetch-") + step, "DRNOPEN\n",
                                Options(Installed() + answer, std::string("LoadFile: C:\\dwg\\A.dwg\nfail: ") + step + "\n"),
                                60);
    EXPECT_EQ(fetch.status, 0) << fetch.transcript;
    EXPECT_EQ(Has(fetch.transcript, "[UI] Dornel LoadFile()"), called) << fetch.transcript;
    EXPECT_FALSE(Has(fetch.transcript, "EndFunc")) << fetch.transcript;
    EXPECT_FALSE(Has(fetch.transcript, "DWGOPEN.SCR")) << fetch.transcript;
    // A register that fails still stores the answer and clears the record.
    fs::remove(Registry());
    const std::string file = std::string("C:\\dwg\\") + step + ".dwg";
    TvxcadRun save = RunTvxcad(std::string("save-") + step, "DRNSAVE\n>> file " + file + "\n",
                               Listing(Installed() + answer, "SaveFile: " + file + "\nfail: " + step + "\n"));
    EXPECT_EQ(save.status, 0) << save.transcript;
    EXPECT_EQ(Has(save.transcript, "[UI] Dornel SaveFile("), called) << save.transcript;
    EXPECT_FALSE(Has(save.transcript, "EndFunc")) << save.transcript;
    EXPECT_TRUE(Has(save.transcript, "ID=42 MDB=ZUMEN")) << save.transcript;
    EXPECT_EQ(Zuwaku(), "");
  }
}

}  // namespace
