// Library maintenance in the selection window: folders and symbol entries added, changed and
// deleted through the pop-up and the Edit menu, with their refusals and questions, and folders
// moved by cut and paste; every case reads the library's rows back.
#include <filesystem>

#include "dao/dao.h"
#include "varnex_fixture.h"
#include "varnex_libdialogs.h"
#include "varnex_library.h"
#include "varnex_pmrmain.h"

namespace {

// Tests drive the window with scripted events and then look at the file it wrote. home_ is the
// directory on disk that the program sees as C:\home, so home_ + "/Pelmar2.mdb" and kLib name one
// and the same file. folders_ and entries_ spell out what Rows returns for an untouched library,
// so they have to change together with the rows in MakeLibrary.
class VarnexMaintenance : public varnextest::VarnexTest {
 protected:
  void SetUp() override {
    VarnexTest::SetUp();
    home_ = tvxtest::SandboxDir() + "/home";
    // Emptying the directory takes away a library left by an earlier test, so MakeLibrary starts
    // on a path without a file.
    std::filesystem::remove_all(home_);
    std::filesystem::create_directories(home_ + "/SMB");
    // The two files back the names typed in the add cases: the new folder takes SMB\N.SLD and its
    // slide must then be shown, and the new entry takes SMB\X.PDF. That entry also names
    // SMB\X.SLD, which is not written here.
    tvxtest::WriteFile(home_ + "/SMB/N.SLD", "AutoCAD Slide\r\n\x1a");
    tvxtest::WriteFile(home_ + "/SMB/X.PDF", "$VAR\r\n$GEO\r\n");
    Varnex().PmrHome = L"C:\\home\\";
    Varnex().CurPdfPath.clear();
    MakeLibrary(kLib);
  }
  // root ─ A ─ B (s1, it's), and C beside A.
  static void MakeLibrary(const std::wstring& path) {
    // A failed ASSERT leaves just this helper, not the test that called it, so the row comparisons
    // that follow will report further failures after the first one.
    ASSERT_TRUE(CreateLibraryDb(path));
    auto db = dao::OpenDatabase(path);
    ASSERT_TRUE(db);
    // IDs are given explicitly because node keys (Nod3 for folder 3) and the expected rows depend
    // on them. The doubled quote in 'it''s' stores it's, a name that the change and delete
    // commands must cope with. The root has NULL as its last column and B an empty text; Rows
    // shows both as nothing after the last bar, "1|0|root|" and "3|2|B|".
    for (const wchar_t* row :
         {L"INSERT INTO FolderTable VALUES (1, 0, 'root', NULL)", L"INSERT INTO FolderTable VALUES (2, 1, 'A', 'SMB\\A.SLD')",
          L"INSERT INTO FolderTable VALUES (3, 2, 'B', '')", L"INSERT INTO FolderTable VALUES (4, 1, 'C', '')",
          L"INSERT INTO PDFFileTable VALUES (1, 3, 's1', 'SMB\\S1.PDF', 'SMB\\S1.SLD')",
          L"INSERT INTO PDFFileTable VALUES (2, 3, 'it''s', 'SMB\\S2.PDF', 'SMB\\S2.SLD')"})
      ASSERT_TRUE(db->Execute(row)) << tvx_to_utf8(db->Error());
    db->Close();
  }
  // Every row of a table in ID order, as "cell|cell|...".
  static std::vector<std::string> Rows(const wchar_t* table, const std::wstring& path = kLib) {
    // Reads through a connection of its own, so the result is what reached the file and not what
    // the window remembers. A database that can't be opened gives an empty list, which fails the
    // comparison instead of crashing the test.
    std::vector<std::string> out;
    auto db = dao::OpenDatabase(path);
    if (!db) return out;
    auto rs = db->OpenRecordset(L"SELECT * FROM " + std::wstring(table) + L" ORDER BY ID");
    // The recordset is tested in the loop condition, so a failed query also ends as an empty list.
    for (; rs && !rs->IsEOF(); rs->MoveNext()) {
      std::string line;
      // Columns are taken in table order, with a bar before each one but the first: folder 2 reads
      // "2|1|A|SMB\A.SLD", which is ID, parent, name and slide.
      for (int i = 0; i < rs->FieldCount(); ++i)
        line += (i ? "|" : "") + tvx_to_utf8(rs->Field(rs->FieldName(i)).Text());
      out.push_back(line);
    }
    db->Close();
    return out;
  }
  // Shows the window modally on the events; the transcript it left.
  std::string Run(PmrMain& w, const std::wstring& events) {
    // What an earlier case left in the queue would otherwise drive this window. The new events
    // must be queued before Run, since a modal window doesn't return until it closes, and the
    // transcript is emptied so that it holds this run alone.
    tvx_events_clear();
    tvx_events_push(events);
    tvx_transcript_clear();
    w.Run();
    return Transcript();
  }
  // Plain substring search. An expected text may therefore be part of a line, or hold line breaks
  // to prove that several messages came directly after one another.
  static bool Has(const std::string& transcript, const std::string& text) {
    return transcript.find(text) != std::string::npos;
  }
  static std::vector<std::string> Items(vb::ListBox* l) {
    std::vector<std::string> out;
    for (int i = 0; i < l->ListCount(); ++i) out.push_back(tvx_to_utf8(l->List(i)));
    return out;
  }
  static constexpr const wchar_t* kLib = L"C:\\home\\Pelmar2.mdb";
  // The values a case falls back on when its own list of rows is empty, which means that the
  // command must have left the table alone.
  const std::vector<std::string> folders_ = {"1|0|root|", "2|1|A|SMB\\A.SLD", "3|2|B|", "4|1|C|"};
  const std::vector<std::string> entries_ = {"1|3|s1|SMB\\S1.PDF|SMB\\S1.SLD", "2|3|it's|SMB\\S2.PDF|SMB\\S2.SLD"};
  std::string home_;
};

// A has to be expanded before B can be selected: levels load lazily, and node Nod3 doesn't exist
// in the tree while A is closed.
const wchar_t kOpenB[] = L">> check PMR_MAIN.PmrTreeView Nod2 1\n>> select PMR_MAIN.PmrTreeView Nod3\n";

// The cases cover add, change and delete of folders. Events for a dialog or a question stand after
// the menu line that opens it, because they are taken while that command is still running.
TEST_F(VarnexMaintenance, FolderCommandsWriteTheirRowsAndRefuseWhatTheyMust) {
  // The right click also makes A the current folder, so the add goes below it and a cancelled add
  // leaves CurFolderID at 2.
  const std::wstring addUnderA = L">> rclick PMR_MAIN.PmrTreeView Nod2\n>> menu PMR_MAIN.PmrMnuPopAdd\n";
  const struct {
    const char* what;
    std::wstring events;
    // A case that must empty the table can't be written this way, as an empty list stands for the
    // unchanged rows.
    std::vector<std::string> changed;  // the folder rows after; empty: as before
    int folder;                        // CurFolderID after
    std::vector<std::string> said;     // transcript lines
  } cases[] = {
      {"a folder added under A, after the empty name was refused",
       addUnderA + L">> inspect Pmr_TBlEdt\n>> press Pmr_TBlEdt.OK_btn\n>> set Pmr_TBlEdt.Name2 New\n"
                   L">> set Pmr_TBlEdt.Name3 SMB\\N.SLD\n>> press Pmr_TBlEdt.OK_btn\n>> inspect PMR_MAIN\n",
       {"1|0|root|", "2|1|A|SMB\\A.SLD", "3|2|B|", "4|1|C|", "5|2|New|SMB\\N.SLD"},
       5,
       {"[UI] form Pmr_TBlEdt \"Pelmar分類ツリー登録\"", "Pmr_TBlEdt.Name1 label \"A\"",
        "Pmr_TBlEdt.Head2 label \"フォルダ名\"", "Pmr_TBlEdt.Name4 text \"\" enabled hidden",
        "[UI] message box \"PELMAR2\": フォルダ名を入力してください -> OK", "selected \"Nod5\"",
        "panels: \"New\"", "PMR_MAIN.PmrTreeSlide slide \"\" enabled visible slide \"C:\\home\\SMB\\N.SLD\""}},
      {"an add cancelled", addUnderA + L">> set Pmr_TBlEdt.Name2 New\n>> press Pmr_TBlEdt.Can_Btn\n", {}, 2, {}},
      {"an add closed by its close box", addUnderA + L">> set Pmr_TBlEdt.Name2 New\n>> close Pmr_TBlEdt\n", {}, 2, {}},
      {"a folder renamed", L">> rclick PMR_MAIN.PmrTreeView Nod2\n>> menu PMR_MAIN.PmrMnuPopEdt\n>> inspect Pmr_TBlEdt\n"
                           L">> set Pmr_TBlEdt.Name2 A2\n>> press Pmr_TBlEdt.OK_btn\n",
       {"1|0|root|", "2|1|A2|SMB\\A.SLD", "3|2|B|", "4|1|C|"},
       2,
       {"[UI] form Pmr_TBlEdt \"Pelmar分類ツリー編集\"", "Pmr_TBlEdt.Name1 label \"root\"",
        "Pmr_TBlEdt.Name3 text \"SMB\\A.SLD\""}},
      {"the root's parent", L">> rclick PMR_MAIN.PmrTreeView Nod1\n>> menu PMR_MAIN.PmrMnuPopEdt\n>> inspect Pmr_TBlEdt\n"
                            L">> press Pmr_TBlEdt.Can_Btn\n",
       {}, 1, {"Pmr_TBlEdt.Name1 label \"ルートフォルダ\"", "Pmr_TBlEdt.Name2 text \"root\""}},
      {"a folder with sub-folders", L">> rclick PMR_MAIN.PmrTreeView Nod2\n>> menu PMR_MAIN.PmrMnuPopDel\n",
       {}, 2, {"[UI] message box \"PELMAR2\": サブフォルダが存在するため削除出来ません -> OK"}},
      {"a folder with entries", std::wstring(kOpenB) + L">> rclick PMR_MAIN.PmrTreeView Nod3\n>> menu PMR_MAIN.PmrMnuPopDel\n",
       {}, 3, {"[UI] message box \"PELMAR2\": PDFが登録されているため削除出来ません -> OK"}},
      {"a delete answered No", L">> rclick PMR_MAIN.PmrTreeView Nod4\n>> menu PMR_MAIN.PmrMnuPopDel\n>> msgbox no\n",
       {}, 4, {"[UI] message box \"PELMAR分類ツリー削除\": Cを削除します。よろしいですか -> No"}},
      {"a delete answered Yes selects the parent",
       L">> rclick PMR_MAIN.PmrTreeView Nod4\n>> menu PMR_MAIN.PmrMnuPopDel\n>> msgbox yes\n>> inspect PMR_MAIN\n",
       {"1|0|root|", "2|1|A|SMB\\A.SLD", "3|2|B|"},
       1,
       {"Cを削除します。よろしいですか -> Yes", "selected \"Nod1\""}},
  };
  // Library and window are made anew for each case. The expected IDs need this: the folder added
  // becomes 5 because the fresh table ends at 4.
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    std::filesystem::remove(home_ + "/Pelmar2.mdb");
    MakeLibrary(kLib);
    PmrMain w;
    std::string t = Run(w, c.events);
    EXPECT_EQ(Rows(L"FolderTable"), c.changed.empty() ? folders_ : c.changed) << t;
    // Folder commands must not touch the symbol entries, whatever the case did.
    EXPECT_EQ(Rows(L"PDFFileTable"), entries_);
    // Follows the selection after the command: 5 for the folder just added, 1 after folder 4 is
    // deleted and its parent takes over, and the clicked folder itself after a refusal or a No.
    EXPECT_EQ(Varnex().CurFolderID, c.folder) << t;
    for (const std::string& line : c.said) EXPECT_TRUE(Has(t, line)) << line << "\n" << t;
    EXPECT_FALSE(Has(t, "not applicable")) << t;
  }
}

TEST_F(VarnexMaintenance, TheRootOfALibraryIsNeverDeleted) {
  // The user library starts with its root alone: nothing else refuses its deletion.
  Varnex().UseUserDb = true;
  // SetUp made Pelmar2.mdb alone, so the window itself builds PelmarUsr.mdb here, with its single
  // row "1|0|PELMARデータ|". The usual library wouldn't do for this test: its root has sub-folders,
  // and that alone is a ground for refusal.
  PmrMain w;
  // The yes is queued in case the window asks after all; a question would then be accepted and
  // show up in the two checks below.
  std::string t = Run(w, L">> rclick PMR_MAIN.PmrTreeView Nod1\n>> menu PMR_MAIN.PmrMnuPopDel\n>> msgbox yes\n");
  EXPECT_TRUE(Has(t, "[UI] message box \"PELMAR2\": ルートフォルダは削除出来ません -> OK")) << t;
  EXPECT_FALSE(Has(t, "よろしいですか")) << t;
  EXPECT_EQ(Rows(L"FolderTable", L"C:\\home\\PelmarUsr.mdb"), (std::vector<std::string>{"1|0|PELMARデータ|"}));
}

TEST_F(VarnexMaintenance, EntryCommandsWriteTheirRowsAndRefillTheList) {
  // Opens B, selects its second entry and right-clicks the list, so the pop-up commands that
  // follow work on entry 2 in folder 3.
  const std::wstring onItS = std::wstring(kOpenB) + L">> select PMR_MAIN.PmrPdfList it's\n>> rclick PMR_MAIN.PmrPdfList\n";
  const struct {
    const char* what;
    std::wstring events;
    std::vector<std::string> entries;  // empty: as before
    std::vector<std::string> list;
    // Counted from 0, with -1 for no selection. A change selects its row again (1 for it's renamed
    // to its), while an add and a confirmed delete leave the refilled list without a selection.
    int row;                           // the list's selection after
    std::vector<std::string> said;
  } cases[] = {
      {"an entry added, its fields asked for in order",
       onItS + L">> menu PMR_MAIN.PmrMnuPopAdd\n>> inspect Pmr_TBlEdt\n>> press Pmr_TBlEdt.OK_btn\n"
               L">> set Pmr_TBlEdt.Name2 x\n>> press Pmr_TBlEdt.OK_btn\n>> set Pmr_TBlEdt.Name3 SMB\\X.PDF\n"
               L">> press Pmr_TBlEdt.OK_btn\n>> set Pmr_TBlEdt.Name4 SMB\\X.SLD\n>> press Pmr_TBlEdt.OK_btn\n",
       {"1|3|s1|SMB\\S1.PDF|SMB\\S1.SLD", "2|3|it's|SMB\\S2.PDF|SMB\\S2.SLD", "3|3|x|SMB\\X.PDF|SMB\\X.SLD"},
       {"s1", "it's", "x"},
       -1,
       {"[UI] form Pmr_TBlEdt \"PelmarPDFリスト登録\"", "Pmr_TBlEdt.Name1 label \"B\"",
        "Pmr_TBlEdt.Head2 label \"ＰＤＦ名\"", "Pmr_TBlEdt.Head4 label \"SLDファイル名\" enabled visible",
        "\"PELMAR2\": ＰＤＦ名を入力してください -> OK\n[UI] message box \"PELMAR2\": PDFファイル名を入力してください -> OK\n"
        "[UI] message box \"PELMAR2\": SLDファイル名を入力してください -> OK"}},
      {"an entry changed is selected again",
       onItS + L">> menu PMR_MAIN.PmrMnuPopEdt\n>> inspect Pmr_TBlEdt\n>> set Pmr_TBlEdt.Name2 its\n"
               L">> press Pmr_TBlEdt.OK_btn\n",
       {"1|3|s1|SMB\\S1.PDF|SMB\\S1.SLD", "2|3|its|SMB\\S2.PDF|SMB\\S2.SLD"},
       {"s1", "its"},
       1,
       {"[UI] form Pmr_TBlEdt \"PelmarPDFリスト編集\"", "Pmr_TBlEdt.Name2 text \"it's\"",
        "Pmr_TBlEdt.Name4 text \"SMB\\S2.SLD\""}},
      {"a delete answered No", onItS + L">> menu PMR_MAIN.PmrMnuPopDel\n>> msgbox no\n", {}, {"s1", "it's"}, 1,
       {"[UI] message box \"PelmarPDFリスト削除\": it's を削除します。よろしいですか -> No"}},
      {"a delete answered Yes", onItS + L">> menu PMR_MAIN.PmrMnuPopDel\n>> msgbox yes\n",
       {"1|3|s1|SMB\\S1.PDF|SMB\\S1.SLD"}, {"s1"}, -1, {"it's を削除します。よろしいですか -> Yes"}},
      {"the Edit menu before any pop-up or symbol deletes nothing and asks nothing",
       std::wstring(kOpenB) + L">> menu PMR_MAIN.PmrMnuEditDel\n", {}, {"s1", "it's"}, -1, {}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    // The old file goes first so that the added entry gets ID 3 in each run, whatever the case
    // before it added.
    std::filesystem::remove(home_ + "/Pelmar2.mdb");
    MakeLibrary(kLib);
    PmrMain w;
    std::string t = Run(w, c.events);
    EXPECT_EQ(Rows(L"PDFFileTable"), c.entries.empty() ? entries_ : c.entries) << t;
    EXPECT_EQ(Rows(L"FolderTable"), folders_);
    // The list is read after Run has returned and the window has closed, so the PmrMain object
    // must still be alive here.
    EXPECT_EQ(Items(w.m_list), c.list);
    EXPECT_EQ(w.m_list->ListIndex(), c.row);
    for (const std::string& line : c.said) EXPECT_TRUE(Has(t, line)) << line << "\n" << t;
    // A case without expected texts claims silence: one message box in the transcript fails it. A
    // new case that does show a box therefore has to list its text.
    if (c.said.empty()) EXPECT_FALSE(Has(t, "message box")) << t;
    EXPECT_FALSE(Has(t, "not applicable")) << t;
  }
}

TEST_F(VarnexMaintenance, AChangedEntryThatVanishedIsRegisteredAnewAndAnotherFoldersEntrySelectsNothing) {
  PmrMain w;
  // Shown without Run, the window leaves control with the test, which can then change the database
  // between two commands and call the window's methods directly.
  tvx_events_clear();
  w.Form().Show();
  Do(std::wstring(kOpenB) + L">> select PMR_MAIN.PmrPdfList it's\n");
  ASSERT_EQ(Varnex().CurPdfID, 2);
  {
    // The row is taken away through a second connection, so the window still lists it's and still
    // holds 2 as the current entry.
    auto db = dao::OpenDatabase(kLib);
    ASSERT_TRUE(db->Execute(L"DELETE FROM PDFFileTable WHERE ID=2"));
    db->Close();
  }
  // The editor finds no row to show: the user fills it in again.
  tvx_events_push(L">> set Pmr_TBlEdt.Name2 back\n>> set Pmr_TBlEdt.Name3 SMB\\S2.PDF\n"
                  L">> set Pmr_TBlEdt.Name4 SMB\\S2.SLD\n>> press Pmr_TBlEdt.OK_btn\n");
  // The editor is modal inside this call, which is why its input was queued above. As row 2 is
  // gone, the change turns into an add, and TblEdtMode afterwards shows the switch.
  w.ChangeCommand();
  EXPECT_EQ(Varnex().TblEdtMode, kEditAddEntry);
  // The number 2 isn't given out again: the new row is 3, in folder 3, which is still the current
  // folder.
  EXPECT_EQ(Rows(L"PDFFileTable"), (std::vector<std::string>{"1|3|s1|SMB\\S1.PDF|SMB\\S1.SLD", "3|3|back|SMB\\S2.PDF|SMB\\S2.SLD"}));
  EXPECT_EQ(Items(w.m_list), (std::vector<std::string>{"s1", "it's"}));  // not refilled

  // A change from the pop-up of an empty list edits the entry clicked last, in its own folder.
  Do(L">> select PMR_MAIN.PmrPdfList s1\n>> select PMR_MAIN.PmrTreeView Nod4\n");
  // C has no entries, so the list is empty while s1 remains the entry clicked last.
  EXPECT_EQ(w.m_list->ListCount(), 0);
  // Sets up a remembered row that the empty list doesn't have, together with the pop-up source
  // that a right click on an empty list gives.
  Varnex().CurPdfRow = 1;
  w.PopupSource = 5;
  tvx_events_push(L">> set Pmr_TBlEdt.Name2 s1b\n>> press Pmr_TBlEdt.OK_btn\n");
  w.ChangeCommand();
  // The row keeps folder 3 although folder 4 is now current; taking the current folder instead
  // would have moved the entry.
  EXPECT_EQ(Rows(L"PDFFileTable")[0], "1|3|s1b|SMB\\S1.PDF|SMB\\S1.SLD");
  // The remembered row 1 must not be applied to C's list, where the changed entry doesn't appear.
  EXPECT_EQ(w.m_list->ListIndex(), -1);
  EXPECT_TRUE(Varnex().CurPdfPath.empty());
  EXPECT_TRUE(w.Form().TopMost());
  w.Form().Unload();
}

TEST_F(VarnexMaintenance, CutAndPasteChangesOneParentOrRefusesAndKeepsTheCut) {
  const struct {
    const char* what;
    std::wstring events;
    std::vector<std::string> folders;  // empty: as before
    // 1 while a cut waits for its paste, 0 when none does. A successful paste drops it to 0, and a
    // refused one keeps it at 1 so that the user can choose another target.
    int pasteMode;
    // A null pointer means that no message box may appear, which is how the paste without a cut is
    // expected to pass: silently.
    const char* said;
  } cases[] = {
      {"C moved below B", std::wstring(L">> rclick PMR_MAIN.PmrTreeView Nod4\n>> menu PMR_MAIN.PmrMnuPopCut\n") + kOpenB +
                              L">> rclick PMR_MAIN.PmrTreeView Nod3\n>> menu PMR_MAIN.PmrMnuPopPaste\n",
       {"1|0|root|", "2|1|A|SMB\\A.SLD", "3|2|B|", "4|3|C|"}, 0, nullptr},
      {"a paste without a cut", L">> rclick PMR_MAIN.PmrTreeView Nod4\n>> menu PMR_MAIN.PmrMnuPopPaste\n", {}, 0, nullptr},
      {"into itself", L">> rclick PMR_MAIN.PmrTreeView Nod2\n>> menu PMR_MAIN.PmrMnuPopCut\n"
                      L">> rclick PMR_MAIN.PmrTreeView Nod2\n>> menu PMR_MAIN.PmrMnuPopPaste\n",
       {}, 1, "[UI] message box \"PELMAR2\": フォルダを自分自身またはその下へは移動できません -> OK"},
      {"below itself", std::wstring(L">> rclick PMR_MAIN.PmrTreeView Nod2\n>> menu PMR_MAIN.PmrMnuPopCut\n") + kOpenB +
                           L">> rclick PMR_MAIN.PmrTreeView Nod3\n>> menu PMR_MAIN.PmrMnuPopPaste\n",
       {}, 1, "フォルダを自分自身またはその下へは移動できません"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    std::filesystem::remove(home_ + "/Pelmar2.mdb");
    MakeLibrary(kLib);
    PmrMain w;
    std::string t = Run(w, c.events);
    // A move rewrites just the parent column: "4|1|C|" becomes "4|3|C|", and the folder keeps its
    // ID, so its node is still Nod4.
    EXPECT_EQ(Rows(L"FolderTable"), c.folders.empty() ? folders_ : c.folders) << t;
    EXPECT_EQ(Rows(L"PDFFileTable"), entries_);
    EXPECT_EQ(w.PasteMode, c.pasteMode);
    if (c.said) EXPECT_TRUE(Has(t, c.said)) << t;
    else EXPECT_FALSE(Has(t, "message box")) << t;
  }
  // The moved folder hangs below its new parent once the tree is rebuilt; a second paste only
  // rebuilds; a marked folder deleted meanwhile ends the cut.
  PmrMain w;
  tvx_events_clear();
  w.Form().Show();
  // The folder is cut with a plain selection here, not a right click. Opening B between cut and
  // paste makes it the target without losing the mark on C.
  Do(std::wstring(L">> select PMR_MAIN.PmrTreeView Nod4\n>> menu PMR_MAIN.PmrMnuPopCut\n") + kOpenB +
     L">> menu PMR_MAIN.PmrMnuPopPaste\n");
  // Must stop the test on failure, because the next line goes through the node that was found.
  ASSERT_TRUE(w.m_tree->Find(L"Nod4"));
  EXPECT_EQ(w.m_tree->Find(L"Nod4")->Parent()->Key, L"Nod3");
  Do(L">> menu PMR_MAIN.PmrMnuPopPaste\n");
  EXPECT_EQ(Rows(L"FolderTable"), (std::vector<std::string>{"1|0|root|", "2|1|A|SMB\\A.SLD", "3|2|B|", "4|3|C|"}));
  // Marks folder 4 again, now below B, so that the deletion that follows hits a folder with a cut
  // pending.
  Do(L">> select PMR_MAIN.PmrTreeView Nod4\n>> menu PMR_MAIN.PmrMnuPopCut\n");
  {
    auto db = dao::OpenDatabase(kLib);
    ASSERT_TRUE(db->Execute(L"DELETE FROM FolderTable WHERE ID=4"));
    db->Close();
  }
  Do(L">> select PMR_MAIN.PmrTreeView Nod1\n>> menu PMR_MAIN.PmrMnuPopPaste\n");
  EXPECT_EQ(w.PasteMode, 0);
  EXPECT_EQ(Rows(L"FolderTable"), (std::vector<std::string>{"1|0|root|", "2|1|A|SMB\\A.SLD", "3|2|B|"}));
  w.Form().Unload();
}

TEST_F(VarnexMaintenance, APasteIntoTheOtherTreesLibraryIsRefused) {
  // This mode shows two trees at once: keys beginning with Nod belong to the user library and keys
  // beginning with Nd2 to Pelmar2.mdb, so Nd24 is folder 4 of the latter.
  Varnex().PmrMode = 3;
  Varnex().UseUserDb = true;
  // Without these rows the window would build a user library holding a root alone, and the target
  // Nod2 would not exist.
  MakeLibrary(L"C:\\home\\PelmarUsr.mdb");
  PmrMain w;
  std::string t = Run(w, L">> rclick PMR_MAIN.PmrTreeView Nd24\n>> menu PMR_MAIN.PmrMnuPopCut\n"
                         L">> rclick PMR_MAIN.PmrTreeView Nod2\n>> menu PMR_MAIN.PmrMnuPopPaste\n");
  EXPECT_TRUE(Has(t, "[UI] message box \"PELMAR2\": 別のデータベースへは移動できません -> OK")) << t;
  EXPECT_EQ(w.PasteMode, 1);
  // Both libraries hold the same IDs, so a paste that ignored the difference would find a folder 4
  // and a folder 2 in either file and leave "4|2|C|". That is why both are read.
  EXPECT_EQ(Rows(L"FolderTable"), folders_);
  EXPECT_EQ(Rows(L"FolderTable", L"C:\\home\\PelmarUsr.mdb"), folders_);
}

}  // namespace
