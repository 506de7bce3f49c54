// The symbol selection window: its first-start arrangement, the splitters, bars and minimum size,
// the tree rebuilt onto the last folder with its lazy levels, the folder display, the symbol list
// with its re-selection and pop-ups, Open and the two cancels with what the close saves.
#include <filesystem>

#include "dao/dao.h"
#include "varnex_fixture.h"
#include "varnex_library.h"
#include "varnex_pmrmain.h"

namespace {

using varnextest::Sjis;

// The files are written with sizeof, so they hold the header, the 0x1A byte and also the
// terminating zero, 17 bytes together.
const char kSlide[] = "AutoCAD Slide\r\n\x1a";

// Tests come in two styles: Run shows the window modally on queued events and returns when it has
// closed, while Open shows it and leaves control with the test, which sends events with Do and
// reads the controls in between. Values stored with Put must be in place before the window is
// shown, as it reads them while loading.
class VarnexSelection : public varnextest::VarnexTest {
 protected:
  void SetUp() override {
    VarnexTest::SetUp();
    home_ = tvxtest::SandboxDir() + "/home";
    std::filesystem::remove_all(home_);
    // SMB is the directory that the relative paths in the rows start with; joined to PmrHome,
    // SMB\A.SLD becomes C:\home\SMB\A.SLD.
    std::filesystem::create_directories(home_ + "/SMB");
    Varnex().PmrHome = L"C:\\home\\";
    Varnex().CurPdfPath.clear();
    // root ─ A ─ B ─ C, and D beside A; B holds three symbols, two of one name.
    ASSERT_TRUE(CreateLibraryDb(kLib));
    auto db = dao::OpenDatabase(kLib);
    ASSERT_TRUE(db);
    // Entries 1 and 3 share the name s1 but not their files, which shows where the window looks up
    // a symbol by name and where by path. A alone has a slide, so a change to B can be seen to
    // empty the folder's slide.
    for (const wchar_t* row :
         {L"INSERT INTO FolderTable VALUES (1, 0, 'root', NULL)", L"INSERT INTO FolderTable VALUES (2, 1, 'A', 'SMB\\A.SLD')",
          L"INSERT INTO FolderTable VALUES (3, 2, 'B', '')", L"INSERT INTO FolderTable VALUES (4, 3, 'C', '')",
          L"INSERT INTO FolderTable VALUES (5, 1, 'D', '')",
          L"INSERT INTO PDFFileTable VALUES (1, 3, 's1', 'SMB\\S1.PDF', 'SMB\\S1.SLD')",
          L"INSERT INTO PDFFileTable VALUES (2, 3, 'it''s', 'SMB\\S2.PDF', 'SMB\\S2.SLD')",
          L"INSERT INTO PDFFileTable VALUES (3, 3, 's1', 'SMB\\S3.PDF', 'SMB\\S3.SLD')"})
      ASSERT_TRUE(db->Execute(row)) << tvx_to_utf8(db->Error());
    // Closed here because some tests copy or delete the file itself before a window opens it.
    db->Close();
    tvxtest::WriteFile(home_ + "/SMB/A.SLD", std::string(kSlide, sizeof kSlide));
    tvxtest::WriteFile(home_ + "/SMB/S1.SLD", std::string(kSlide, sizeof kSlide));
    // S3.PDF and S2.SLD are not written. The tests that select these symbols compare paths, which
    // must come out right without the files.
    tvxtest::WriteFile(home_ + "/SMB/S1.PDF", Sjis(varnextest::kTwoVars));
    tvxtest::WriteFile(home_ + "/SMB/S2.PDF", Sjis(varnextest::kTwoVars));
  }
  // Shows the window modally on the events; the transcript it left.
  std::string Run(PmrMain& w, const std::wstring& events) {
    // The queue and the transcript are emptied first so that neither input nor messages of an
    // earlier window count for this one.
    tvx_events_clear();
    tvx_events_push(events);
    tvx_transcript_clear();
    w.Run();
    return Transcript();
  }
  // Loads and shows it without taking events.
  static void Open(PmrMain& w) {
    tvx_events_clear();
    w.Form().Show();
  }
  // Gives "left,top widthxheight". The %g format drops a zero fraction, so whole positions read
  // 3220 and a half position reads 2219.5.
  static std::string Rect(const vb::Control* c) {
    char buf[96];
    std::snprintf(buf, sizeof buf, "%g,%g %gx%g", c->Left, c->Top, c->Width, c->Height);
    return buf;
  }
  // The control's name must exist on the form, since the result of Find is used unchecked.
  static std::string Rect(PmrMain& w, const wchar_t* name) { return Rect(w.Form().Find(name)); }
  // The tree as "key[+-]image" in display order, children in brackets.
  static std::string Tree(const vb::TreeView* t) {
    // Held in a std::function so that the lambda can call itself for the next level. In
    // "Nod1+1[Nod2-2[\N13-0] Nod5-2]" the root is expanded with image 1, and A and D are closed
    // with image 2. \N13 is the placeholder below A that stands for folder 3 until A is expanded.
    std::function<std::string(const std::vector<vb::Node*>&)> walk = [&](const std::vector<vb::Node*>& level) {
      std::string out;
      for (vb::Node* n : level) {
        if (!out.empty()) out += " ";
        out += tvx_to_utf8(n->Key) + (n->Expanded ? "+" : "-") + std::to_string(n->Image);
        if (n->Children()) out += "[" + walk(n->ChildNodes()) + "]";
      }
      return out;
    };
    return walk(t->Roots());
  }
  static std::vector<std::string> Items(vb::ListBox* l) {
    std::vector<std::string> out;
    for (int i = 0; i < l->ListCount(); ++i) out.push_back(tvx_to_utf8(l->List(i)));
    return out;
  }
  // The text comes back with its line ends as written, so expected values must include \r\n.
  std::string Ret2() { return tvxtest::ReadFile(temp_ + "/pelmar.ret2"); }
  static constexpr const wchar_t* kLib = L"C:\\home\\Pelmar2.mdb";
  std::string home_;
};

// Nothing is stored yet, so the grips take the middle of the window less half their own thickness:
// 6500 / 2 - 30 = 3220, for the horizontal one as for the two vertical ones.
TEST_F(VarnexSelection, TheFirstStartArrangesTheDefaultGeometry) {
  PmrMain w;
  Open(w);
  const vb::Form& f = w.Form();
  EXPECT_EQ(f.Caption(), L"Pelmar シンボル選択");
  EXPECT_TRUE(f.TopMost());
  EXPECT_EQ((std::vector<float>{f.Left, f.Top, f.Width, f.Height}), (std::vector<float>{1000, 1000, 6500, 6500}));
  // The rectangles depend on one another: the tree frame ends at 875 + 2325 = 3200, the grip
  // follows 20 below at 3220, and the lower frame begins at 3220 + 60 + 5 = 3285. Changing one
  // distance in the layout shifts several rows of this table.
  const struct {
    const wchar_t* control;
    const char* rect;
  } cases[] = {
      {L"PmrTreeFrame", "5,875 6490x2325"}, {L"SplitImg", "5,3220 6490x60"},     {L"SplitPic", "5,3220 6490x60"},
      {L"PmrPdfFrame", "5,3285 6490x2345"}, {L"PmrTreeView", "5,5 3210x2315"},   {L"TreeImg", "3220,5 60x2315"},
      {L"TreePic", "3220,5 60x2315"},       {L"PmrTreeSlide", "3290,5 3196x2315"}, {L"PmrPdfList", "4,4 3212x2337"},
      {L"PDFImg", "3220,4 60x2337"},        {L"PmrPDFSlide", "3282,4 3194x2337"},
  };
  for (const auto& c : cases) EXPECT_EQ(Rect(w, c.control), c.rect) << tvx_to_utf8(c.control);
  // The three Pic controls lie exactly on the Img grips, so the rectangles can't tell them apart;
  // at rest they must be hidden.
  EXPECT_FALSE(w.m_splitPic->Visible || w.m_treePic->Visible || w.m_pdfPic->Visible);
  w.Form().Unload();
}

TEST_F(VarnexSelection, SplittersClampBarsMoveTheUpperFrameAndTheWindowKeepsItsMinimum) {
  // The horizontal grip sits 20 below the tree frame. Dragging it 3000 up would give 220, but the
  // frame keeps a height of 180, so it stops at 875 + 180 + 20 = 1075. Downwards it stops at 6500
  // - 900 = 5600. The vertical grips stop at 200 and at 6500 - 330 = 6170. In the window held at
  // 3000x2000 the same limits give 1100 and 2670.
  const struct {
    const char* what;
    const wchar_t* events;
    const char* tree;   // tree frame top and height, grip tops/lefts
    const char* size;   // window
  } cases[] = {
      {"horizontal grip above the frame", L">> drag PMR_MAIN.SplitImg 0,-3000\n", "875+180 split 1075 tree 3220 pdf 3220", "6500x6500"},
      {"horizontal grip too low", L">> drag PMR_MAIN.SplitImg 0,3000\n", "875+4705 split 5600 tree 3220 pdf 3220", "6500x6500"},
      {"grip moved within its limits", L">> drag PMR_MAIN.SplitImg 0,-1000.5\n", "875+1324.5 split 2219.5 tree 3220 pdf 3220", "6500x6500"},
      {"vertical grips clamp both ways", L">> drag PMR_MAIN.TreeImg -3100,0\n>> drag PMR_MAIN.PDFImg 3000,0\n",
       "875+2325 split 3220 tree 200 pdf 6170", "6500x6500"},
      {"too small a window", L">> resize PMR_MAIN 2500 1500\n", "875+205 split 1100 tree 2670 pdf 2670", "3000x2000"},
      {"status bar hidden", L">> menu PMR_MAIN.PmrMnuDispSB\n", "620+2325 split 2965 tree 3220 pdf 3220", "6500x6500"},
      {"both bars hidden", L">> menu PMR_MAIN.PmrMnuDispTB\n>> menu PMR_MAIN.PmrMnuDispSB\n",
       "5+2325 split 2350 tree 3220 pdf 3220", "6500x6500"},
      {"status bar back under the toolbar", L">> menu PMR_MAIN.PmrMnuDispSB\n>> menu PMR_MAIN.PmrMnuDispSB\n",
       "875+2325 split 3220 tree 3220 pdf 3220", "6500x6500"},
      {"a grip's release follows it again", L">> menu PMR_MAIN.PmrMnuDispSB\n>> drag PMR_MAIN.SplitImg 0,100\n"
                                            L">> resize PMR_MAIN 6500 7000\n",
       "620+2425 split 3065 tree 3220 pdf 3220", "6500x7000"},
  };
  // Hiding a bar moves the upper frame without changing its height: 875 to 620 without the status
  // bar, and to 5 without both, with the grip moving along. In the last case the grip goes from
  // 2965 to 3065 and stays there when the window grows to 7000, so the lower frame takes the extra
  // height.
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    PmrMain w;
    Open(w);
    Do(c.events);
    char got[160];
    std::snprintf(got, sizeof got, "%g+%g split %g tree %g pdf %g", w.m_treeFrame->Top, w.m_treeFrame->Height,
                  w.m_splitImg->Top, w.m_treeImg->Left, w.m_pdfImg->Left);
    EXPECT_EQ(got, std::string(c.tree));
    std::snprintf(got, sizeof got, "%gx%g", w.Form().Width, w.Form().Height);
    EXPECT_EQ(got, std::string(c.size));
    // The release of the mouse must clear the drag flags, also where the grip stopped at a limit.
    EXPECT_FALSE(w.bFrameMov || w.bTreeMov || w.bPdfMov);
    // The tick in the menu and the bar itself are switched separately, so they are compared after
    // the events of each case.
    EXPECT_EQ(w.m_mnuDispSB->Checked, w.m_status->Visible);
    EXPECT_EQ(w.m_mnuDispTB->Checked, w.m_toolbar->Visible);
    // No symbol was opened, so the close stores no geometry and the next case starts from the
    // defaults again.
    w.Form().Unload();
  }
}

TEST_F(VarnexSelection, TheTreeReopensTheLastFolderAndLoadsLevelsLazily) {
  // For the stored folder 4 the path down to it is expanded, while D beside it stays closed. The
  // status text names that path without the root, except when the root itself is current. Numbers
  // that match no folder, and text that is no number, end at folder 1.
  const struct {
    const char* what;
    const wchar_t* last;
    int folder;
    const char* tree;
    const char* status;
  } cases[] = {
      {"first start", nullptr, 1, "Nod1+1[Nod2-2[\\N13-0] Nod5-2]", "root"},
      {"a folder three levels down", L"4", 4, "Nod1+1[Nod2+1[Nod3+1[Nod4+1]] Nod5-2]", "A － B － C"},
      {"a folder beside", L"5", 5, "Nod1+1[Nod2-2[\\N13-0] Nod5+1]", "D"},
      {"a deleted folder", L"99", 1, "Nod1+1[Nod2-2[\\N13-0] Nod5-2]", "root"},
      {"not a number", L"x", 1, "Nod1+1[Nod2-2[\\N13-0] Nod5-2]", "root"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    // A fresh registry keeps the folder stored by the case before from reaching the first-start
    // case, which stores nothing.
    tvxtest::UseFreshRegistry();
    if (c.last) Put(L"TreeLast", c.last);
    PmrMain w;
    Open(w);
    EXPECT_EQ(Varnex().CurFolderID, c.folder);
    EXPECT_EQ(Tree(w.m_tree), c.tree);
    EXPECT_EQ(tvx_to_utf8(w.m_status->PanelText(1)), c.status);
    EXPECT_EQ(w.m_tree->SelectedItem()->Key, L"Nod" + std::to_wstring(c.folder));
    EXPECT_TRUE(w.m_tree->Visible);
    // Both flags must be down once the window is shown: later clicks count as the user's and not
    // as part of rebuilding the tree.
    EXPECT_FALSE(w.Loading || w.Restoring);
    w.Form().Unload();
  }
  // Of several folders below a child the first by its number stands for them all until it opens;
  // a folder under a parent that is not there shows nowhere.
  {
    // Folder 7 is inserted before folder 6, so the placeholder \N16 below D proves that the lowest
    // number is taken and not the first row inserted.
    auto db = dao::OpenDatabase(kLib);
    ASSERT_TRUE(db);
    for (const wchar_t* row : {L"INSERT INTO FolderTable VALUES (7, 5, 'F', '')",
                               L"INSERT INTO FolderTable VALUES (6, 5, 'E', '')",
                               L"INSERT INTO FolderTable VALUES (8, 42, 'lost', '')"})
      ASSERT_TRUE(db->Execute(row)) << tvx_to_utf8(db->Error());
    db->Close();
    // Removes the "x" that the last case stored, so this window starts like a first start.
    tvxtest::UseFreshRegistry();
    PmrMain first;
    Open(first);
    EXPECT_EQ(Tree(first.m_tree), "Nod1+1[Nod2-2[\\N13-0] Nod5-2[\\N16-0]]");
    first.Form().Unload();
    // Takes the extra folders out again, because the tree expected at the end has D without a
    // level below it.
    db = dao::OpenDatabase(kLib);
    ASSERT_TRUE(db);
    ASSERT_TRUE(db->Execute(L"DELETE FROM FolderTable WHERE ID>5"));
    db->Close();
  }
  // Expanding loads a level once; collapsing shows the closed image.
  PmrMain w;
  Open(w);
  Do(L">> check PMR_MAIN.PmrTreeView Nod2 1\n>> check PMR_MAIN.PmrTreeView Nod2 0\n"
     L">> check PMR_MAIN.PmrTreeView Nod2 1\n");
  // After opening, closing and opening again, Nod3 is there once and the placeholder below A is
  // gone; loading at each expansion would list B twice. B now carries a placeholder of its own,
  // for folder 4.
  EXPECT_EQ(Tree(w.m_tree), "Nod1+1[Nod2+1[Nod3-2[\\N14-0]] Nod5-2]");
}

TEST_F(VarnexSelection, ParentsThatLoopStopTheWalk) {
  auto db = dao::OpenDatabase(kLib);
  // Folders 6 and 7 name each other as parent. Going up from 6 leads to 7, back to 6 and so on
  // without reaching the root, so the search for the path has to notice the circle or the window
  // would hang on start.
  ASSERT_TRUE(db->Execute(L"INSERT INTO FolderTable VALUES (6, 7, 'x', '')"));
  ASSERT_TRUE(db->Execute(L"INSERT INTO FolderTable VALUES (7, 6, 'y', '')"));
  db->Close();
  Put(L"TreeLast", L"6");
  PmrMain w;
  Open(w);
  // A folder that can't be traced to the root is treated like a deleted one, and folder 1 is
  // selected.
  EXPECT_EQ(w.m_tree->SelectedItem()->Key, L"Nod1");
  EXPECT_EQ(Varnex().CurFolderID, 1);
  w.Form().Unload();
}

TEST_F(VarnexSelection, TableEditShowsBothTreesWithTheRootInFrontOfThePath) {
  // With the user library chosen, it fills the first tree (Nod keys) and Pelmar2.mdb the second
  // (keys of Nd2 and the folder number). Both files hold the same rows here, so the two trees
  // differ just in what is expanded.
  Varnex().PmrMode = 3;
  Varnex().UseUserDb = true;
  std::filesystem::copy_file(home_ + "/Pelmar2.mdb", home_ + "/PelmarUsr.mdb");
  Put(L"EdtTreeLast", L"3");
  // With 1 stored here the remembered folder 3 belongs to the second tree, which is therefore
  // opened down to B while the first keeps its sub-folders closed.
  Put(L"Tree2nd1st", L"1");
  PmrMain w;
  Open(w);
  EXPECT_TRUE(Varnex().UseSecondDb);
  EXPECT_EQ(Tree(w.m_tree), "Nod1+1[Nod2-2[\\N13-0] Nod5-2] Nd21+1[Nd22+1[Nd23+1[Nd24-2]] Nd25-2]");
  EXPECT_EQ(tvx_to_utf8(w.m_status->PanelText(1)), "root － A － B");
  EXPECT_FALSE(w.m_mnuEdit->Visible || w.m_mnuDisp->Visible);
  // A click in the other tree switches the library that later reads and writes use, and the path
  // in the status bar is taken from it.
  Do(L">> select PMR_MAIN.PmrTreeView Nod5\n");
  EXPECT_FALSE(Varnex().UseSecondDb);
  EXPECT_EQ(tvx_to_utf8(w.m_status->PanelText(1)), "root － D");
}

TEST_F(VarnexSelection, TableEditStaysOpenAfterEachUseAndFallsBackWithoutTheSystemLibrary) {
  Varnex().PmrMode = 3;
  Varnex().UseUserDb = true;
  std::filesystem::copy_file(home_ + "/Pelmar2.mdb", home_ + "/PelmarUsr.mdb");
  // Gives S2 a file beside its drawing, for the value window that opens on that symbol.
  tvxtest::WriteFile(home_ + "/SMB/S2.PMN", varnextest::kExamplePmn);
  Put(L"EdtTreeLast", L"3");
  PmrMain w;
  Open(w);
  Do(L">> select PMR_MAIN.PmrPdfList it's\n");
  // Queued beforehand, because the call below doesn't return until the value window has been
  // answered.
  tvx_events_push(L">> press PMR_VEDT.Vedt_OKBtn\n");
  w.OpenSelectedSymbol();
  EXPECT_TRUE(Varnex().InputAccepted);
  // Elsewhere an accepted placement closes the selection window; in this mode it must still be
  // loaded and on top again, ready for the next symbol.
  EXPECT_TRUE(w.Form().Loaded());
  EXPECT_TRUE(w.Form().TopMost());
  EXPECT_TRUE(w.OkCan);
  w.Form().Unload();
  // The close stores the folder under this mode's own name, together with which tree was current.
  // The last symbol, however, goes under the user library's UsrLastPDF, and UsrTreeLast stays
  // unset, so the two modes don't overwrite each other's folder.
  EXPECT_EQ(Get(L"EdtTreeLast"), L"3");
  EXPECT_EQ(Get(L"Tree2nd1st"), L"0");
  EXPECT_EQ(Get(L"UsrLastPDF"), L"C:\\home\\SMB\\S2.PDF");
  EXPECT_EQ(Get(L"UsrTreeLast"), L"<none>");

  // The second tree was to be current, but its library had to be built: folder 1 of the first.
  std::filesystem::remove(home_ + "/Pelmar2.mdb");
  // Asks for the second tree, while EdtTreeLast still holds 3 from the close above; neither may be
  // used once Pelmar2.mdb had to be made anew.
  Put(L"Tree2nd1st", L"1");
  PmrMain again;
  Open(again);
  EXPECT_TRUE(vb::FileExists(kLib));
  EXPECT_FALSE(Varnex().UseSecondDb);
  EXPECT_EQ(again.m_tree->SelectedItem()->Key, L"Nod1");
  EXPECT_EQ(Varnex().CurFolderID, 1);
  // The fallback changes the selection, not the number of trees: the rebuilt library is still
  // shown as the second one.
  EXPECT_EQ(again.m_tree->Roots().size(), 2u);
  again.Form().Unload();
}

TEST_F(VarnexSelection, FoldersShowTheirSlideAndSymbolsAndRightClicksOpenThePopup) {
  // A last symbol is stored on purpose: it lies in B, so the click on B below would select it if
  // clicks restored selections.
  Put(L"LastPDF", L"C:\\home\\SMB\\S1.PDF");
  PmrMain w;
  Open(w);
  Do(L">> check PMR_MAIN.PmrTreeView Nod2 1\n>> select PMR_MAIN.PmrTreeView Nod2\n");
  EXPECT_EQ(w.m_treeSlide->Path(), L"C:\\home\\SMB\\A.SLD");
  EXPECT_TRUE(w.m_treeSlide->Shown());
  EXPECT_EQ(w.m_tree->Item(w.CurNodeIndex)->Key, L"Nod2");
  // A click lists the folder without re-selecting the symbol used last.
  Do(L">> select PMR_MAIN.PmrTreeView Nod3\n");
  EXPECT_EQ(Items(w.m_list), (std::vector<std::string>{"s1", "it's", "s1"}));
  EXPECT_EQ(w.m_list->ListIndex(), -1);
  // No symbol may remain current after a change of folder, or Open would work on one that isn't
  // selected in the list.
  EXPECT_TRUE(Varnex().CurPdfPath.empty());
  EXPECT_EQ(w.m_treeSlide->Path(), L"");
  EXPECT_EQ(w.m_tree->Find(L"Nod2")->Image, 1);  // expanded
  EXPECT_EQ(w.m_tree->Find(L"Nod3")->Image, 2);  // closed, with a level below
  // A row can be named by its text or its number. Row 2 is entry 3 with S3.PDF, yet the click
  // yields entry 1 and S1.PDF, because the window looks the entry up by folder and name and takes
  // the first.
  const struct {
    const wchar_t* row;
    const wchar_t* pdf;
    const wchar_t* slide;
    int id;
  } clicks[] = {
      {L"it's", L"C:\\home\\SMB\\S2.PDF", L"C:\\home\\SMB\\S2.SLD", 2},
      {L"2", L"C:\\home\\SMB\\S1.PDF", L"C:\\home\\SMB\\S1.SLD", 1},  // the first entry of that name
  };
  for (const auto& c : clicks) {
    Do(std::wstring(L">> select PMR_MAIN.PmrPdfList ") + c.row + L"\n");
    EXPECT_EQ(Varnex().CurPdfPath, c.pdf);
    EXPECT_EQ(w.m_pdfSlide->Path(), c.slide);
    EXPECT_EQ(Varnex().CurPdfID, c.id);
    EXPECT_TRUE(w.SymbolClicked);
  }
  // Right clicks: on a folder (it is shown, then the pop-up), on a list after a symbol was
  // clicked, on an empty list.
  Do(L">> rclick PMR_MAIN.PmrPdfList\n");
  // PopupSource tells the shared pop-up commands what was clicked: 1 for a folder, 5 for an empty
  // list and 6 for a list with a clicked symbol.
  EXPECT_EQ(w.PopupSource, 6);
  Do(L">> rclick PMR_MAIN.PmrTreeView Nod5\n");
  EXPECT_EQ(w.PopupSource, 1);
  EXPECT_EQ(Varnex().CurFolderID, 5);
  EXPECT_EQ(w.m_list->ListCount(), 0);
  // Reset so that the value checked next can't be left over from the click on the folder.
  w.PopupSource = 0;
  Do(L">> rclick PMR_MAIN.PmrPdfList\n");
  EXPECT_EQ(w.PopupSource, 5);
  EXPECT_EQ(w.HeldButton, 0);
  // After a left press on the list a right click opens no pop-up until a symbol is clicked.
  w.PopupSource = 0;
  Do(L">> select PMR_MAIN.PmrTreeView Nod3\n");
  // The handlers are called directly to give a press on the list that selects no row.
  w.ListMouseDown(vb::vbLeftButton);
  w.ListMouseUp();
  Do(L">> rclick PMR_MAIN.PmrPdfList\n");
  EXPECT_EQ(w.PopupSource, 0);
  w.Form().Unload();
}

TEST_F(VarnexSelection, TheLastSymbolIsReselectedOnlyWhileTheTreeIsRebuilt) {
  // The stored path is compared with the entries without regard to case and finds entry 3, in row
  // 2. The row is then sought by name, so row 0 is selected while CurPdfPath stays at S3.PDF, in
  // the library's spelling. A path that matches no entry selects nothing.
  const struct {
    const wchar_t* last;
    int row;
    const wchar_t* pdf;
  } cases[] = {
      {L"C:\\HOME\\smb\\s3.pdf", 0, L"C:\\home\\SMB\\S3.PDF"},  // without case; the first row of its name
      {L"C:\\home\\SMB\\S2.PDF", 1, L"C:\\home\\SMB\\S2.PDF"},
      {L"C:\\home\\SMB\\OTHER.PDF", -1, L""},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(tvx_to_utf8(c.last));
    // Folder 3 must be the one restored, since the search covers the symbols of the folder being
    // shown.
    Put(L"TreeLast", L"3");
    Put(L"LastPDF", c.last);
    PmrMain w;
    Open(w);
    EXPECT_EQ(w.m_list->ListIndex(), c.row);
    EXPECT_EQ(Varnex().CurPdfPath, c.pdf);
    w.Form().Unload();
  }
}

TEST_F(VarnexSelection, OpenChecksTheSymbolAndTheCloseSavesOnlyAfterAnOpen) {
  const std::wstring choose = L">> check PMR_MAIN.PmrTreeView Nod2 1\n>> select PMR_MAIN.PmrTreeView Nod3\n";
  const struct {
    const char* what;
    std::wstring events;
    // True when the close stores folder and geometry. This takes an earlier Open of a symbol, even
    // one cancelled in the value window, and a close by placement or close box; the File menu's
    // cancel and a minimized window store nothing.
    bool saved;
    const char* ret2;  // "" kept as the caller left it
  } cases[] = {
      {"a placement closes the window and saves", choose + L">> select PMR_MAIN.PmrPdfList it's\n>> press PMR_MAIN.Tbar_Open\n"
                                                  L">> press PMR_VEDT.Vedt_OKBtn\n",
       true, "C:\\home\\SMB\\S2.PDF\r\nZIDIVUV\r\n"},
      {"the slide opens the symbol", choose + L">> select PMR_MAIN.PmrPdfList it's\n>> press PMR_MAIN.PmrPDFSlide\n"
                                             L">> press PMR_VEDT.Vedt_OKBtn\n",
       true, "C:\\home\\SMB\\S2.PDF\r\nZIDIVUV\r\n"},
      {"the File menu's cancel after an open", choose + L">> dblclick PMR_MAIN.PmrPdfList it's\n"
                                                        L">> press PMR_VEDT.VEdt_CanBtn\n>> menu PMR_MAIN.PmrMnuFileCan\n",
       false, "NO SELECT\r\n"},
      {"the toolbar's cancel writes nothing", choose + L">> press PMR_MAIN.Tbar_Cancel\n", false, ""},
      {"the close box after an open", choose + L">> menu PMR_MAIN.PmrMnuFileOpen\n>> select PMR_MAIN.PmrPdfList it's\n"
                                               L">> menu PMR_MAIN.PmrMnuFileOpen\n>> press PMR_VEDT.VEdt_CanBtn\n"
                                               L">> close PMR_MAIN\n",
       true, "NO SELECT\r\n"},
      {"minimized", choose + L">> select PMR_MAIN.PmrPdfList it's\n>> press PMR_MAIN.Tbar_Open\n"
                             L">> press PMR_VEDT.VEdt_CanBtn\n>> minimize PMR_MAIN\n>> close PMR_MAIN\n",
       false, "NO SELECT\r\n"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    tvxtest::UseFreshRegistry();
    // Known text in the file tells a window that wrote nothing from one that wrote NO SELECT;
    // after the toolbar's cancel it must still be there.
    tvxtest::WriteFile(temp_ + "/pelmar.ret2", "caller\r\n");
    Varnex().CurPdfPath.clear();
    PmrMain w;
    std::string t = Run(w, c.events);
    // Run may return only with the window gone, whichever of the ways out the case took.
    EXPECT_FALSE(w.Form().Loaded());
    EXPECT_EQ(Ret2(), *c.ret2 ? c.ret2 : "caller\r\n") << t;
    // One value each for the folder, the grip, a height inside the lower frame and the window
    // stands for the whole set: they are stored together or not at all. The numbers are those of
    // the default arrangement.
    EXPECT_EQ(Get(L"TreeLast"), c.saved ? L"3" : L"<none>") << t;
    EXPECT_EQ(Get(L"FrameSplitTop"), c.saved ? L"3220" : L"<none>");
    EXPECT_EQ(Get(L"PdfSplitHeight"), c.saved ? L"2337" : L"<none>");
    EXPECT_EQ(Get(L"PmrMainWidth"), c.saved ? L"6500" : L"<none>");
  }
  // The messages of Open; the first activation runs it when asked to.
  std::filesystem::remove(home_ + "/SMB/S1.PDF");
  // Makes the first activation run Open before a symbol is chosen, which brings the first message;
  // the second comes from pressing Open on s1, whose file has just been removed. The request is
  // used up by that one run.
  Varnex().PmrNxt = 1;
  PmrMain w;
  std::string t = Run(w, choose + L">> select PMR_MAIN.PmrPdfList 0\n>> press PMR_MAIN.Tbar_Open\n>> close PMR_MAIN\n");
  EXPECT_NE(t.find("[UI] message box \"PELMAR2\": シンボルを選択してください -> OK"), std::string::npos) << t;
  EXPECT_NE(t.find("[UI] message box \"PELMAR2\": C:\\home\\SMB\\S1.PDFが見つかりません -> OK"), std::string::npos) << t;
  EXPECT_EQ(Varnex().PmrNxt, 0);
  // An Open that was refused doesn't count as one: both attempts failed, so the close box stores
  // nothing.
  EXPECT_EQ(Get(L"TreeLast"), L"<none>");
}

TEST_F(VarnexSelection, RestoredGeometryAndAMissingLibraryBuilt) {
  // Three values are stored and the rest must be derived from them: the window's size decides the
  // two grips without a stored position, and TreeSplitLeft is taken as it is.
  Put(L"PmrMainWidth", L"8000");
  Put(L"PmrMainHeight", L"7000");
  Put(L"TreeSplitLeft", L"2000");
  PmrMain w;
  Open(w);
  EXPECT_EQ(Rect(w.m_splitImg), "5,3470 7990x60");  // 7000 / 2 - 30
  EXPECT_EQ(Rect(w.m_treeImg), "2000,5 60x2565");
  EXPECT_EQ(Rect(w.m_pdfImg), "3970,4 60x2587");  // 8000 / 2 - 30
  w.Form().Unload();
  // The user library is made on its first use, and folder 1 is selected whatever was stored.
  Varnex().UseUserDb = true;
  // Folder 4 can't exist in a library just built, which holds its root alone, so the stored number
  // must not be followed.
  Put(L"UsrTreeLast", L"4");
  PmrMain u;
  Open(u);
  EXPECT_TRUE(vb::FileExists(L"C:\\home\\PelmarUsr.mdb"));
  EXPECT_EQ(Tree(u.m_tree), "Nod1+1");
  EXPECT_EQ(tvx_to_utf8(u.m_status->PanelText(1)), "PELMARデータ");
  u.Form().Unload();
}

}  // namespace
