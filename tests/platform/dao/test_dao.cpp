// The data-access layer: the engine's DDL on SQLite, record sets with their current record, edits
// written through, criteria that fold case and width, one transaction from opening to Close, and
// errors as results.
#include <gtest/gtest.h>

#include <string>

#include "dao/dao.h"
#include "ed/transcript.h"
#include "test_support.h"
#include "win/win.h"

namespace {

class Dao : public ::testing::Test {
 protected:
  // CreateDatabase refuses a path that already holds a file, so the leftover of an earlier test is
  // deleted first. The directory and the file may each exist or not, which is why neither result
  // is checked.
  void SetUp() override {
    path_ = L"C:\\dao\\work.mdb";
    CreateDirectoryW(L"C:\\dao", nullptr);
    DeleteFileW(path_.c_str());
  }
  // ASSERT_TRUE needs a void function, so a failed create is recorded with EXPECT_TRUE and its
  // reason, and the null pointer is what the caller gets.
  std::unique_ptr<dao::Database> Fresh() {
    std::wstring error;
    auto db = dao::CreateDatabase(path_, dao::dbLangJapanese, &error);
    EXPECT_TRUE(db) << tvx_to_utf8(error);
    return db;
  }
  std::wstring path_;
};

TEST_F(Dao, TheEnginesDdlRunsAsWritten) {
  // The results are compared character by character. The table shows what is kept and what is
  // dropped: "create table" stays in lower case, a final semicolon goes, the length in TEXT(50)
  // goes, and a comma is followed by one space even where the input had none.
  const struct {
    const wchar_t* jet;
    const char* sqlite;
  } cases[] = {
      {L"CREATE TABLE NowTable (ValNum integer, ValNo integer, ValName TEXT, ValDis integer,ValLen integer, "
       L"ValSmall integer);",
       "CREATE TABLE NowTable (ValNum INTEGER, ValNo INTEGER, ValName TEXT COLLATE JETTEXT, ValDis INTEGER, "
       "ValLen INTEGER, ValSmall INTEGER)"},
      {L"CREATE TABLE PmnTable (ValID COUNTER, Val1 TEXT, Val2 TEXT);",
       "CREATE TABLE PmnTable (ValID INTEGER PRIMARY KEY AUTOINCREMENT, Val1 TEXT COLLATE JETTEXT, Val2 TEXT COLLATE "
       "JETTEXT)"},
      {L"create table T (A LONG, B TEXT(50), C short)",
       "create table T (A INTEGER, B TEXT COLLATE JETTEXT, C INTEGER)"},
      {L"DROP TABLE T", "DROP TABLE T"},
  };
  for (const auto& c : cases) EXPECT_EQ(dao::TranslateJetSql(c.jet), c.sqlite);
}

TEST_F(Dao, CounterIdsAndEditsAreWrittenThroughAndFoundAgain) {
  auto db = Fresh();
  ASSERT_TRUE(db->Execute(L"CREATE TABLE PmnTable (ValID COUNTER, Val1 TEXT, Val2 TEXT);")) << tvx_to_utf8(db->Error());
  auto rs = db->OpenRecordset(L"SELECT * FROM PmnTable");
  ASSERT_TRUE(rs);
  EXPECT_TRUE(rs->IsEOF());
  // The second and third values differ only in case and width, so one criterion must match the
  // records with ids 2 and 3 and pass over id 1.
  for (const wchar_t* v : {L"10", L"ab", L"ＡＢ"}) {
    ASSERT_TRUE(rs->AddNew());
    rs->SetField(L"val1", v);  // field names without case
    rs->SetField(L"Val2", L"x");
    ASSERT_TRUE(rs->Update()) << tvx_to_utf8(rs->Error());
  }
  EXPECT_EQ(rs->RecordCount(), 3);
  EXPECT_EQ(rs->LastModified(), 3);
  rs->MoveFirst();
  EXPECT_EQ(rs->Field(L"ValID").Int(), 1);
  rs->MoveNext();
  EXPECT_EQ(rs->Field(L"ValID").Int(), 2);
  // Criteria fold case and full width, as the engine's text comparison does.
  ASSERT_TRUE(rs->FindFirst(L"Val1 = 'AB'"));
  ASSERT_FALSE(rs->NoMatch());
  EXPECT_EQ(rs->Field(L"ValID").Int(), 2);
  // The search goes on after the current record, so it gives the full-width record, id 3, and not
  // id 2 again.
  ASSERT_TRUE(rs->FindNext(L"Val1 = 'AB'"));
  ASSERT_FALSE(rs->NoMatch());
  EXPECT_EQ(rs->Field(L"Val1").Text(), L"ＡＢ");
  ASSERT_TRUE(rs->FindFirst(L"Val1 = '11'"));
  EXPECT_TRUE(rs->NoMatch());
  EXPECT_EQ(rs->Field(L"Val1").Text(), L"ＡＢ");  // no match: the record stays
  rs->MoveFirst();
  ASSERT_TRUE(rs->Edit());
  rs->SetField(L"Val2", L"edited");
  ASSERT_TRUE(rs->Update());
  ASSERT_TRUE(rs->Delete());
  EXPECT_EQ(rs->Field(L"ValID").Int(), 2);  // the next record is current
  rs->Close();
  ASSERT_TRUE(db->Close());

  // Reading through a newly opened database shows that the edits reached the file: three records
  // added and one deleted leave two, the first with id 2.
  auto again = dao::OpenDatabase(path_);
  ASSERT_TRUE(again);
  auto rs2 = again->OpenRecordset(L"PmnTable");
  ASSERT_TRUE(rs2);
  EXPECT_EQ(rs2->RecordCount(), 2);
  EXPECT_EQ(rs2->Field(L"ValID").Int(), 2);
  // An added record after a deletion continues the counter.
  rs2->AddNew();
  rs2->SetField(L"Val1", L"n");
  rs2->Update();
  // Ids 1 to 3 were handed out and 1 was deleted; an id taken from the record count would be 3 and
  // collide with a live record.
  EXPECT_EQ(rs2->LastModified(), 4);
  // LastModified serves as a bookmark, so the test reaches the added record without assuming that
  // Update makes it current.
  ASSERT_TRUE(rs2->SetBookmark(rs2->LastModified()));
  EXPECT_EQ(rs2->Field(L"Val1").Text(), L"n");
}

TEST_F(Dao, WorkIsCommittedAtCloseOnly) {
  auto db = Fresh();
  ASSERT_TRUE(db->Execute(L"CREATE TABLE T (A integer)"));
  // The table is committed on its own first, so the check at the end depends on the added row
  // alone.
  ASSERT_TRUE(db->Close());
  {
    auto open = dao::OpenDatabase(path_);
    // Declared after the database, the record set is destroyed before it when the scope ends.
    auto rs = open->OpenRecordset(L"T");
    rs->AddNew();
    rs->SetField(L"A", 7);
    rs->Update();
    // Destroyed without Close: nothing was written.
  }
  auto check = dao::OpenDatabase(path_);
  EXPECT_EQ(check->OpenRecordset(L"T")->RecordCount(), 0);
}

TEST_F(Dao, ErrorsAreResultsWithAReason) {
  std::wstring error;
  EXPECT_FALSE(dao::OpenDatabase(L"C:\\dao\\missing.mdb", &error));
  EXPECT_NE(error.find(L"missing.mdb"), std::wstring::npos);
  EXPECT_FALSE(dao::CreateDatabase(path_, L"not a locale", &error));
  // The sandbox's dao directory is what the Windows path C:\dao refers to, so this file exists for
  // OpenDatabase but holds no database.
  tvxtest::WriteFile(tvxtest::SandboxDir() + "/dao/junk.mdb", std::string(2048, 'j'));
  EXPECT_FALSE(dao::OpenDatabase(L"C:\\dao\\junk.mdb", &error));
  auto db = Fresh();
  EXPECT_FALSE(dao::CreateDatabase(path_, dao::dbLangJapanese, &error));  // exists
  ASSERT_TRUE(db->Execute(L"CREATE TABLE T (A integer)"));
  EXPECT_FALSE(db->Execute(L"CREATE TABLE T (A integer)"));
  EXPECT_FALSE(db->Error().empty());
  EXPECT_FALSE(db->OpenRecordset(L"SELECT * FROM Nothing"));
  auto rs = db->OpenRecordset(L"T");
  ASSERT_TRUE(rs);
  EXPECT_TRUE(rs->Field(L"A").IsNull());  // no current record
  EXPECT_FALSE(rs->Edit());
  EXPECT_FALSE(rs->SetField(L"A", 1));  // neither AddNew nor Edit
  rs->AddNew();
  EXPECT_FALSE(rs->SetField(L"B", 1));
  // A malformed criterion returns false, whereas a well-formed one that finds nothing returns true
  // and sets NoMatch.
  EXPECT_FALSE(rs->FindFirst(L"A = = 1"));
  // A SELECT over two tables is read-only.
  auto joined = db->OpenRecordset(L"SELECT a.A FROM T a, T b");
  ASSERT_TRUE(joined);
  EXPECT_FALSE(joined->AddNew());
}

}  // namespace
