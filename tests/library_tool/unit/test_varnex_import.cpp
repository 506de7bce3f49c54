// Libraries brought over as the two tables in mdb-export's CSV layout: every row with its own ID
// and the counters above the highest, and a file out of its layout refused by file and line with
// no library made.
#include <sys/stat.h>

#include <cstdlib>
#include <filesystem>

#include "dao/dao.h"
#include "varnex_fixture.h"
#include "varnex_library.h"

namespace {

// Writes the two CSV files into a sandbox folder that the library code sees as C:\old, imports
// them, and reads the new database back as text rows. The tests compare those rows, the
// transcript's messages and the files left in the folder, since a refused import has to leave the
// target as it was. The Jet tests build on the same fixture and reach the import through
// OpenableLibrary, with a small script acting as mdb-export. SetUp empties the folder, so no CSV
// file or database passes from one test to the next.
class VarnexImport : public varnextest::VarnexTest {
 protected:
  void SetUp() override {
    VarnexTest::SetUp();
    dir_ = tvxtest::SandboxDir() + "/old";
    std::filesystem::remove_all(dir_);
    std::filesystem::create_directories(dir_);
  }
  void Csv(const std::string& folders, const std::string& symbols) {
    tvxtest::WriteFile(dir_ + "/FolderTable.csv", folders);
    tvxtest::WriteFile(dir_ + "/PDFFileTable.csv", symbols);
  }
  // Gives each row as its columns joined by bars, in ID order. A null column reads "-" and an
  // empty string reads as nothing, so the two can be told apart. A database or table that won't
  // open gives a marker row, which makes the comparison fail with a readable reason.
  static std::vector<std::string> Rows(const std::wstring& db, const std::wstring& table) {
    std::vector<std::string> out;
    auto d = dao::OpenDatabase(db);
    if (!d) return {"<no database>"};
    auto rs = d->OpenRecordset(L"SELECT * FROM " + table + L" ORDER BY ID");
    if (!rs) return {"<no table>"};
    for (rs->MoveFirst(); !rs->IsEOF(); rs->MoveNext()) {
      std::wstring row;
      for (int i = 0; i < rs->FieldCount(); ++i) {
        dao::Value v = rs->Field(rs->FieldName(i));
        row += (i ? L"|" : L"") + (v.IsNull() ? std::wstring(L"-") : v.Text());
      }
      out.push_back(tvx_to_utf8(row));
    }
    d->Close();
    return out;
  }
  std::string dir_;
};

// Covers the quoting rules: a doubled quote stands for one, and commas and line breaks inside
// quotes belong to the field. A quoted empty field is an empty string, while the bare empty field
// that ends row 7 is null.
const char kFolders[] =
    "ID,ParentID,FolderName,SLDFileName\n1,0,\"PELMARデータ\",\"\"\n2,1,\"継手, \"\"特殊\"\"\",\"SMB\\J.SLD\"\n"
    "7,2,\"二行\nの名前\",\n";
// The header has its columns in another order and in lower case, and the lines end in CRLF.
// Columns are therefore found by name whatever their case: 3 is the ID here though it stands
// third.
const char kSymbols[] = "sldfilename,PDFName,id,folderid,PDFFileName\r\n\"S\\A.SLD\",\"エルボ\",3,2,\"S\\A.PDF\"\r\n"
                        "\"\",\"ティー\",9,7,\"S\\T.PDF\"\r\n";

TEST_F(VarnexImport, RowsKeepTheirIdsAndTheCountersGoOnAboveThem) {
  Csv(kFolders, kSymbols);
  ASSERT_TRUE(ImportLibrary(L"C:\\old", L"C:\\old\\PelmarUsr.mdb"));
  EXPECT_EQ(Rows(L"C:\\old\\PelmarUsr.mdb", L"FolderTable"),
            (std::vector<std::string>{"1|0|PELMARデータ|", "2|1|継手, \"特殊\"|SMB\\J.SLD", "7|2|二行\nの名前|-"}));
  EXPECT_EQ(Rows(L"C:\\old\\PelmarUsr.mdb", L"PDFFileTable"),
            (std::vector<std::string>{"3|2|エルボ|S\\A.PDF|S\\A.SLD", "9|7|ティー|S\\T.PDF|"}));
  EXPECT_NE(Transcript().find("[UI] library imported: C:\\old -> C:\\old\\PelmarUsr.mdb"), std::string::npos)
      << Transcript();
  auto db = dao::OpenDatabase(L"C:\\old\\PelmarUsr.mdb");
  ASSERT_TRUE(db);
  for (const wchar_t* table : {L"FolderTable", L"PDFFileTable"}) {
    auto rs = db->OpenRecordset(table);
    ASSERT_TRUE(rs);
    // A row with no field set takes its ID from the counter alone.
    rs->AddNew();
    rs->Update();
    // After Update the recordset isn't on the new row, so the bookmark has to move it there before
    // the ID is read.
    rs->SetBookmark(rs->LastModified());
    // The highest imported IDs are 7 and 9, so the next are 8 and 10; the gaps below them aren't
    // filled.
    EXPECT_EQ(rs->Field(L"ID").Int(), std::wstring(table) == L"FolderTable" ? 8 : 10) << tvx_to_utf8(table);
  }
  db->Close();
}

TEST_F(VarnexImport, AFileOutOfItsLayoutIsRefusedByFileAndLine) {
  struct Case {
    const char* what;
    std::string folders, symbols;
    // The start of the expected message, naming file and line; the loop adds the common ending.
    const char* message;
  };
  // A good symbol file, so that the folder file is the only cause in the cases that break it.
  const std::string symbols = kSymbols;
  const Case cases[] = {
      {"a column missing", "ID,ParentID,FolderName\n1,0,\"a\"\n", symbols, "C:\\old\\FolderTable.csv の 1 行目"},
      {"an empty file", "", symbols, "C:\\old\\FolderTable.csv の 1 行目"},
      {"a field too few", "ID,ParentID,FolderName,SLDFileName\n1,0,\"a\",\"\"\n2,1,\"b\"\n", symbols,
       "C:\\old\\FolderTable.csv の 3 行目"},
      {"an ID that is no number", "ID,ParentID,FolderName,SLDFileName\n1,0,\"a\",\"\"\n\"2\",1,\"b\",\"\"\n", symbols,
       "C:\\old\\FolderTable.csv の 3 行目"},
      {"an owner that is no number", kFolders, "ID,FolderID,PDFName,PDFFileName,SLDFileName\n1,x,\"a\",\"b\",\"c\"\n",
       "C:\\old\\PDFFileTable.csv の 2 行目"},
      {"an ID given twice", kFolders,
       "ID,FolderID,PDFName,PDFFileName,SLDFileName\n1,1,\"a\",\"b\",\"c\"\n\n1,1,\"a\",\"b\",\"c\"\n",
       "C:\\old\\PDFFileTable.csv の 4 行目"},
      {"a quote out of place, after a record of two lines", "ID,ParentID,FolderName,SLDFileName\n1,0,\"a\nb\",\"\"\n2,1,\"b\"x,\"\"\n",
       symbols, "C:\\old\\FolderTable.csv の 4 行目"},
      {"a quote left open", "ID,ParentID,FolderName,SLDFileName\n1,0,\"a,\"\"\n", symbols,
       "C:\\old\\FolderTable.csv の 2 行目"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    tvx_transcript_clear();
    // What the target held before stays.
    tvxtest::WriteFile(dir_ + "/PelmarUsr.mdb", "before");
    Csv(c.folders, c.symbols);
    // Where the symbol file is the bad one, the folder file before it is good, so a failure in the
    // second table must not leave the first one behind.
    EXPECT_FALSE(ImportLibrary(L"C:\\old", L"C:\\old\\PelmarUsr.mdb"));
    EXPECT_NE(Transcript().find(std::string("[UI] message box \"PELMAR2\": ") + c.message + "が取り込めません -> OK"),
              std::string::npos)
        << Transcript();
    EXPECT_EQ(tvxtest::ReadFile(dir_ + "/PelmarUsr.mdb"), "before");
    // The working file beside the target must be gone after a refusal.
    EXPECT_FALSE(std::filesystem::exists(dir_ + "/PelmarUsr.mdb.import"));
    EXPECT_EQ(Transcript().find("library imported"), std::string::npos);
  }
}

TEST_F(VarnexImport, AMissingSourceOrTableFileIsNamed) {
  EXPECT_FALSE(ImportLibrary(L"C:\\nowhere", L"C:\\old\\a.mdb"));
  EXPECT_NE(Transcript().find("C:\\nowhereが見つかりません"), std::string::npos) << Transcript();
  // With the folder file now in place, the symbol file is the one to be named.
  tvxtest::WriteFile(dir_ + "/FolderTable.csv", kFolders);
  EXPECT_FALSE(ImportLibrary(L"C:\\old", L"C:\\old\\a.mdb"));
  EXPECT_NE(Transcript().find("C:\\old\\PDFFileTable.csvが見つかりません"), std::string::npos) << Transcript();
  EXPECT_FALSE(std::filesystem::exists(dir_ + "/a.mdb"));
}

// A Jet file as the engine begins it.
std::string JetBytes(const char* kind) {
  // The length 4 is needed because the literal holds zero bytes, and a string made from the bare
  // pointer would end at the first. With a 15-character kind the result is 4 + 15 + 64 = 83 bytes.
  return std::string("\x00\x01\x00\x00", 4) + kind + std::string(64, '\0');
}

// Adds a shell script named mdb-export and the tables it prints. The script notes its arguments
// before it looks for the file "fail", so even a failing call is recorded.
class VarnexJetImport : public VarnexImport {
 protected:
  void SetUp() override {
    VarnexImport::SetUp();
    tvx_clear_programs();
    // Copied before any test changes PATH, as the pointer from getenv may not survive a setenv; a
    // null result becomes an empty string.
    path_ = getenv("PATH") ? getenv("PATH") : "";
    // The stand-in prints the table its second argument names and notes its arguments.
    std::string tool = tvxtest::WriteFile(dir_ + "/tables/mdb-export",
                                          "#!/bin/sh\necho \"$@\" >> " + dir_ + "/calls\n"
                                          "[ -f " + dir_ + "/tables/fail ] && exit 1\n"
                                          "cat " + dir_ + "/tables/$2.csv\n");
    // Without the execute bit the script could not be started as a program.
    chmod(tool.c_str(), 0755);
    tool_ = tool;
    tvxtest::WriteFile(dir_ + "/tables/FolderTable.csv", kFolders);
    tvxtest::WriteFile(dir_ + "/tables/PDFFileTable.csv", kSymbols);
  }
  void TearDown() override {
    // PATH belongs to the whole process, so a changed value would reach the tests that run after
    // this one.
    setenv("PATH", path_.c_str(), 1);
    tvx_clear_programs();
    VarnexImport::TearDown();
  }
  std::string path_, tool_;
};

TEST_F(VarnexJetImport, AJetLibraryIsImportedInPlaceBeforeItOpens) {
  for (const char* kind : {"Standard Jet DB", "Standard ACE DB"}) {
    SCOPED_TRACE(kind);
    tvx_transcript_clear();
    // The script appends to this file, so the second round would otherwise find four calls in
    // place of two.
    std::filesystem::remove(dir_ + "/calls");
    // The copy from the first round has to go, so that the one checked below was made in this
    // round.
    std::filesystem::remove(dir_ + "/PelmarUsr.mdb.jet");
    tvxtest::WriteFile(dir_ + "/PelmarUsr.mdb", JetBytes(kind));
    // Found on PATH when no program is mapped.
    setenv("PATH", (dir_ + "/tables:" + path_).c_str(), 1);
    ASSERT_TRUE(OpenableLibrary(L"C:\\old\\PelmarUsr.mdb")) << Transcript();
    // The old file is kept byte for byte under the added extension .jet, while the imported
    // library takes over its name.
    EXPECT_EQ(tvxtest::ReadFile(dir_ + "/PelmarUsr.mdb.jet"), JetBytes(kind));
    EXPECT_EQ(Rows(L"C:\\old\\PelmarUsr.mdb", L"PDFFileTable"),
              (std::vector<std::string>{"3|2|エルボ|S\\A.PDF|S\\A.SLD", "9|7|ティー|S\\T.PDF|"}));
    EXPECT_EQ(tvxtest::ReadFile(dir_ + "/calls"), std::filesystem::canonical(dir_).string() +
                                                      "/PelmarUsr.mdb FolderTable\n" +
                                                      std::filesystem::canonical(dir_).string() +
                                                      "/PelmarUsr.mdb PDFFileTable\n");
    EXPECT_NE(Transcript().find("[UI] library imported: C:\\old\\PelmarUsr.mdb -> C:\\old\\PelmarUsr.mdb"),
              std::string::npos)
        << Transcript();
    // The exporter's output passes through files beside the library, which are removed after the
    // import.
    EXPECT_FALSE(std::filesystem::exists(dir_ + "/PelmarUsr.mdb.FolderTable.csv"));
    EXPECT_FALSE(std::filesystem::exists(dir_ + "/PelmarUsr.mdb.PDFFileTable.csv"));
    // Now a library of this tool: opened as it is.
    tvx_transcript_clear();
    EXPECT_TRUE(OpenableLibrary(L"C:\\old\\PelmarUsr.mdb"));
    EXPECT_EQ(Transcript().find("library imported"), std::string::npos);
  }
}

TEST_F(VarnexJetImport, WithoutTheExporterOrWhenItFailsNothingIsTouched) {
  struct Case {
    const char* what;
    bool mapped, fails;
    const char* message;
  };
  const Case cases[] = {
      {"no exporter", false, false, "mdb-export が見つかりません"},
      {"the exporter fails", true, true, "C:\\old\\PelmarUsr.mdbは取り込めません"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    tvx_transcript_clear();
    tvx_clear_programs();
    // PATH names a folder that isn't there, so the first case finds no exporter even on a machine
    // that has one installed. The second case reaches the script through the program map.
    setenv("PATH", (dir_ + "/none").c_str(), 1);
    if (c.mapped) tvx_set_program_map(L"mdb-export", tool_);
    // The file stays for the rest of the test, so a case added later that expects the exporter to
    // succeed would have to delete it.
    if (c.fails) tvxtest::WriteFile(dir_ + "/tables/fail", "");
    tvxtest::WriteFile(dir_ + "/PelmarUsr.mdb", JetBytes("Standard Jet DB"));
    EXPECT_FALSE(OpenableLibrary(L"C:\\old\\PelmarUsr.mdb"));
    EXPECT_NE(Transcript().find(std::string("[UI] message box \"PELMAR2\": ") + c.message + " -> OK"), std::string::npos)
        << Transcript();
    // The library is replaced only after a complete import: after a failure it still holds its old
    // bytes, with no .jet copy and no leftover CSV.
    EXPECT_EQ(tvxtest::ReadFile(dir_ + "/PelmarUsr.mdb"), JetBytes("Standard Jet DB"));
    EXPECT_FALSE(std::filesystem::exists(dir_ + "/PelmarUsr.mdb.jet"));
    EXPECT_FALSE(std::filesystem::exists(dir_ + "/PelmarUsr.mdb.FolderTable.csv"));
  }
}

}  // namespace
