// The library databases: the system library built from the symbol list line by line (folders,
// levels, symbols and the list's quirks, with the unsafe lines mended), and the user library.
#include <filesystem>

#include "dao/dao.h"
#include "varnex_fixture.h"
#include "varnex_library.h"

namespace {

using varnextest::Sjis;

// Builds the libraries under a sandbox home folder and compares their tables, read back as text,
// with the rows expected. For the system library a test writes the symbol list with List, calls
// BuildSystemDb, and reads both tables with Rows; IDs are given in the order of the lines, which
// is why the expected rows can name their parents by number. PmrHome must be set before a build,
// as the list is looked for and the databases are made beneath it.
class VarnexLibrary : public varnextest::VarnexTest {
 protected:
  void SetUp() override {
    VarnexTest::SetUp();
    home_ = tvxtest::SandboxDir() + "/home";
    std::filesystem::remove_all(home_);
    std::filesystem::create_directories(home_ + "/syst");
    Varnex().PmrHome = L"C:\\home\\";
  }
  // The list is written as Shift-JIS with CRLF line ends, so the Japanese names also test the
  // decoding.
  void List(const std::vector<std::string>& lines) {
    std::string text;
    for (const std::string& l : lines) text += l + "\r\n";
    tvxtest::WriteFile(home_ + "/syst/pmsymlib.lst", Sjis(text));
  }
  // A table's rows, "col|col|..." in ID order; a null column reads "-".
  static std::vector<std::string> Rows(const std::wstring& db, const std::wstring& table) {
    std::vector<std::string> out;
    auto d = dao::OpenDatabase(db);
    if (!d) return {"<no database>"};
    auto rs = d->OpenRecordset(L"SELECT * FROM " + table + L" ORDER BY ID");
    if (!rs) return {"<no table>"};
    // An empty table is at its end straight after MoveFirst and gives no rows.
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
  std::string home_;
};

// The file is made as pelmar2.mdb, so opening it by this name also relies on paths being matched
// without regard to case.
const wchar_t kSystem[] = L"C:\\home\\Pelmar2.mdb";

// One symbol list and the full content of both tables it must give. The row number is the ID, so a
// folder's parent can be read off by counting rows.
struct ListCase {
  const char* what;
  std::vector<std::string> lines;
  std::vector<std::string> folders;  // ID|ParentID|FolderName|SLDFileName
  std::vector<std::string> symbols;  // ID|FolderID|PDFName|PDFFileName|SLDFileName
};

// In the worked list the line for 機械要素 is left open, so the folder becomes row 2 under the root
// and the lines after it belong to it. ねじ is closed on its own line and opens no level, yet the
// symbol that follows goes into it, as the folder made last. The lone closing bracket then leads
// back up, and 配管 gets parent 1. A third field makes a line a symbol, and SMB is put before the
// file names.
TEST_F(VarnexLibrary, TheSymbolListBecomesFoldersAndSymbols) {
  // The root has this fixed name whatever the first line of the list says, and its slide is null.
  const std::string root = "1|0|パラメトリックシンボル|-";
  const ListCase cases[] = {
      {"the worked list",
       {"(\"全シンボル,  ,\"", "(\"機械要素,  \\KIKAI.SLD,\"", "(\"ボルト,  \\BOLT.SLD,  \\BOLT.PDF\")",
        "(\"ねじ,  \\NEJI.SLD,\")", "(\"小ねじ,  \\KONEJI.SLD,  \\KONEJI.PDF\")", ")", "(\"配管,  \\HAIKAN.SLD,\")"},
       {root, "2|1|機械要素|SMB\\KIKAI.SLD", "3|2|ねじ|SMB\\NEJI.SLD", "4|1|配管|SMB\\HAIKAN.SLD"},
       {"1|2|ボルト|SMB\\BOLT.PDF|SMB\\BOLT.SLD", "2|3|小ねじ|SMB\\KONEJI.PDF|SMB\\KONEJI.SLD"}},
      {"a symbol after a closing line joins the folder made last",
       {"(\"x,  ,\"", "(\"A,  \\A.SLD,\"", "(\"B,  \\B.SLD,\"", ")", "(\"s,  \\S.SLD,  \\S.PDF\")"},
       {root, "2|1|A|SMB\\A.SLD", "3|2|B|SMB\\B.SLD"},
       {"1|3|s|SMB\\S.PDF|SMB\\S.SLD"}},
      {"extra closing lines stop at the top level",
       {"(\"x,  ,\"", "(\"A,  \\A.SLD,\"", ")", ")", "", "(\"B,  \\B.SLD,\")"},
       {root, "2|1|A|SMB\\A.SLD", "3|1|B|SMB\\B.SLD"},
       {}},
      {"a bare opening line opens a level without a new parent",
       {"(\"x,  ,\"", "(\"A,  \\A.SLD,\"", "(", "(\"B,  \\B.SLD,\")"},
       {root, "2|1|A|SMB\\A.SLD", "3|0|B|SMB\\B.SLD"},
       {}},
      {"a folder line without an opening closes a level after it",
       {"(\"x,  ,\"", "(\"A,  \\A.SLD,\"", "\"B,  \\B.SLD,\"", "(\"C,  \\C.SLD,\")"},
       {root, "2|1|A|SMB\\A.SLD", "3|2|B|SMB\\B.SLD", "4|1|C|SMB\\C.SLD"},
       {}},
      {"a line with one double quote is nothing",
       {"(\"x,  ,\"", "(\"A,  \\A.SLD,\"", "(\"B,  \\B.SLD,", "(\"C,  \\C.SLD,\")"},
       {root, "2|1|A|SMB\\A.SLD", "3|2|C|SMB\\C.SLD"},
       {}},
      {"the second comma is searched from both positions' sum",
       // Indented by two: the search starts two characters later and passes "\Q," to the next comma.
       {"(\"x,  ,\"", "(\"A,  \\A.SLD,\"", "  (\"s,  \\Q,  \\S.PDF,  \\X.PDF\")"},
       {root, "2|1|A|SMB\\A.SLD"},
       {"1|2|s|SMB\\X.PDF|SMB\\Q,  \\S.PDF"}},
      {"a quoted line without its commas is skipped",
       {"(\"x,  ,\"", "(\"A,  \\A.SLD,\"", "(\"no commas\"", "(\"one,  comma\"", "(\"B,  \\B.SLD,\")"},
       {root, "2|1|A|SMB\\A.SLD", "3|2|B|SMB\\B.SLD"},
       {}},
  };
  for (const ListCase& c : cases) {
    SCOPED_TRACE(c.what);
    // Removed so that the file and rows checked below come from this case alone.
    std::filesystem::remove(home_ + "/pelmar2.mdb");
    List(c.lines);
    BuildSystemDb();
    EXPECT_TRUE(std::filesystem::exists(home_ + "/pelmar2.mdb"));
    EXPECT_EQ(Rows(kSystem, L"FolderTable"), c.folders);
    EXPECT_EQ(Rows(kSystem, L"PDFFileTable"), c.symbols);
    // The build also records the path of the database in the settings.
    EXPECT_EQ(Get(L"PelmarDB"), L"C:\\home\\pelmar2.mdb");
  }
}

TEST_F(VarnexLibrary, LevelsBeyondTheTenthAreNotOpened) {
  std::vector<std::string> lines = {"(\"x,  ,\""};
  // Twelve folder lines, each left open, so that each would go one level deeper than the one
  // before.
  for (int i = 0; i < 12; ++i) lines.push_back("(\"F" + std::to_string(i) + ",  \\F.SLD,\"");
  lines.push_back("(\"s,  \\S.SLD,  \\S.PDF\")");
  List(lines);
  BuildSystemDb();
  std::vector<std::string> folders = Rows(kSystem, L"FolderTable");
  // The root and the twelve folders: a folder beyond the depth limit is still stored, only its
  // level isn't opened.
  ASSERT_EQ(folders.size(), 13u);
  // F0 under the root opens level 1, ... F9 opens level 10; F10 and F11 stay under F9.
  EXPECT_EQ(folders[1], "2|1|F0|SMB\\F.SLD");
  EXPECT_EQ(folders[10], "11|10|F9|SMB\\F.SLD");
  EXPECT_EQ(folders[11], "12|11|F10|SMB\\F.SLD");
  EXPECT_EQ(folders[12], "13|11|F11|SMB\\F.SLD");
  // The symbol goes into folder 13, the one made last, though that folder opened no level.
  EXPECT_EQ(Rows(kSystem, L"PDFFileTable"), std::vector<std::string>{"1|13|s|SMB\\S.PDF|SMB\\S.SLD"});
}

TEST_F(VarnexLibrary, AMissingListGivesItsMessageAndTheRootAlone) {
  // SetUp makes the syst folder but no list. The build goes on after the message and still leaves
  // a database that can be opened.
  BuildSystemDb();
  EXPECT_NE(Transcript().find("[UI] message box \"PELMAR2\": C:\\home\\syst\\pmsymlib.lstが見つかりません -> OK"),
            std::string::npos)
      << Transcript();
  EXPECT_EQ(Rows(kSystem, L"FolderTable"), std::vector<std::string>{"1|0|パラメトリックシンボル|-"});
  EXPECT_TRUE(Rows(kSystem, L"PDFFileTable").empty());
}

TEST_F(VarnexLibrary, TheUserLibraryStartsWithItsRoot) {
  BuildUserDb();
  // The slide of this root is an empty string, where the system library's root has null.
  EXPECT_EQ(Rows(L"C:\\home\\PelmarUsr.mdb", L"FolderTable"), std::vector<std::string>{"1|0|PELMARデータ|"});
  EXPECT_TRUE(Rows(L"C:\\home\\PelmarUsr.mdb", L"PDFFileTable").empty());
  EXPECT_EQ(Get(L"UsrDB"), L"C:\\home\\PelmarUsr.mdb");
}

TEST_F(VarnexLibrary, TheSchemaIsTheEnginesStatements) {
  ASSERT_TRUE(CreateLibraryDb(L"C:\\home\\new.mdb"));
  auto db = dao::OpenDatabase(L"C:\\home\\new.mdb");
  ASSERT_TRUE(db);
  auto folders = db->OpenRecordset(L"FolderTable");
  auto symbols = db->OpenRecordset(L"PDFFileTable");
  ASSERT_TRUE(folders && symbols);
  std::vector<std::wstring> names;
  for (auto* rs : {folders.get(), symbols.get()})
    for (int i = 0; i < rs->FieldCount(); ++i) names.push_back(rs->FieldName(i));
  // The order matters as well as the names: Rows prints the columns as they stand in the table, so
  // a moved column would shift the expected rows of the other tests.
  EXPECT_EQ(names, (std::vector<std::wstring>{L"ID", L"ParentID", L"FolderName", L"SLDFileName", L"ID",
                                              L"FolderID", L"PDFName", L"PDFFileName", L"SLDFileName"}));
  // Columns answer in any case; counters number from 1.
  folders->AddNew();
  folders->SetField(L"foldername", L"a");
  folders->Update();
  // Moves to the new row, the only one in the table, before its ID is read.
  folders->MoveFirst();
  EXPECT_EQ(folders->Field(L"iD").Int(), 1);
  db->Close();
  // A file that exists is not made again.
  EXPECT_FALSE(CreateLibraryDb(L"C:\\home\\new.mdb"));
}

}  // namespace
