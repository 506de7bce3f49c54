// The library file chooser and the entry editor's browse buttons: the disk folder tree read one
// level at a time, the choice relative to PmrHome, the slide preview, and the companion file name.
#include <filesystem>
#include <functional>

#include "dao/dao.h"
#include "varnex_fixture.h"
#include "varnex_libdialogs.h"
#include "varnex_library.h"

namespace {

// Drives the chooser form and the entry editor over a small folder tree on disk, with no user
// present: a test queues UI events as text, runs the form, then reads what its controls, the
// transcript and the shared Varnex() state hold. FileChoice in that state carries the choice both
// ways, as the place to open at and as the result, so the tests set it before a run. SetUp builds
// the folders afresh, because the expected trees and lists spell out their whole content.
class VarnexFileChooser : public varnextest::VarnexTest {
 protected:
  void SetUp() override {
    VarnexTest::SetUp();
    home_ = tvxtest::SandboxDir() + "/home";
    std::filesystem::remove_all(home_);
    // pagefile.sys is a folder here, yet no expected tree holds it, so the tree tests fail if the
    // chooser stops leaving that name out.
    for (const char* dir : {"/a/b", "/c", "/pagefile.sys"}) std::filesystem::create_directories(home_ + dir);
    // The extensions differ in case, so the pattern *.SLD has to match y.sld as well as x.SLD.
    for (const char* file : {"/a/b/y.sld", "/a/b/Z.PDF", "/x.SLD", "/ABC.PDF"}) tvxtest::WriteFile(home_ + file, "");
    Varnex().PmrHome = L"C:\\home\\";
    Varnex().FileChoice.clear();
  }
  // The tree as "key[+-]image" in display order, children in brackets.
  static std::string Tree(const vb::TreeView* t) {
    // A std::function, since the lambda has to call itself by name. A node without children gets
    // no brackets, which is how a folder that has lost its placeholder shows in the result.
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
  static std::vector<std::string> Items(vb::ListControl* l) {
    std::vector<std::string> out;
    for (int i = 0; i < l->ListCount(); ++i) out.push_back(tvx_to_utf8(l->List(i)));
    return out;
  }
  // Runs the chooser on the events; the transcript it left.
  static std::string Choose(PmrFileFrm& f, const std::wstring& events, const wchar_t* pattern = L"*.SLD") {
    // Events left from an earlier run would be played into this form, and old transcript text
    // could satisfy a search for a message, so both are emptied first. The new events must be
    // queued before Run, as the form is already closed when it returns.
    tvx_events_clear();
    tvx_events_push(events);
    tvx_transcript_clear();
    f.Run(L"SLDファイル選択", pattern);
    return Transcript();
  }
  std::string home_;
};

TEST_F(VarnexFileChooser, TheTreeReadsAFolderWhenItIsFirstOpened) {
  PmrFileFrm f;
  f.Form().Load();
  // A folder not yet read holds one placeholder child with image 0, its key being the folder's key
  // between three backslashes and \SUB\. The child gives the folder an expander before its content
  // is known.
  EXPECT_EQ(Tree(f.Tree()), "C:\\HOME\\+2[C:\\HOME\\A\\-2[\\\\\\C:\\HOME\\A\\\\SUB\\-0] C:\\HOME\\C\\-2[\\\\\\C:\\HOME\\C\\\\SUB\\-0]]");
  EXPECT_EQ(tvx_to_utf8(f.Tree()->Item(1)->Text), "パラメトリックシンボル");
  EXPECT_EQ(f.Tree()->Find(L"C:\\HOME\\A\\")->Text, L"a");  // the name as the disk has it
  EXPECT_EQ(f.CurDirKey, L"C:\\HOME\\");
  EXPECT_FALSE(f.Loading);
  // Opened twice, a folder keeps one set of children; an empty one loses its expander.
  Do(L">> check Pmr_FileFrm.PmrFileTV C:\\HOME\\A\\ 1\n>> check Pmr_FileFrm.PmrFileTV C:\\HOME\\A\\ 0\n"
     L">> check Pmr_FileFrm.PmrFileTV C:\\HOME\\A\\ 1\n>> check Pmr_FileFrm.PmrFileTV C:\\HOME\\C\\ 1\n");
  // Opening A replaced its placeholder with B, which brings a placeholder of its own. C has no
  // subfolders and is left with no child. Both went from image 2 to 1 when an event opened them.
  EXPECT_EQ(Tree(f.Tree()), "C:\\HOME\\+2[C:\\HOME\\A\\+1[C:\\HOME\\A\\B\\-2[\\\\\\C:\\HOME\\A\\B\\\\SUB\\-0]] C:\\HOME\\C\\+1]");
  f.Form().Unload();
}

TEST_F(VarnexFileChooser, TheChoiceComesBackRelativeToTheHomeFolder) {
  // B has no node until A has been opened, so the check event must come before the select.
  const std::wstring intoB = L">> check Pmr_FileFrm.PmrFileTV C:\\HOME\\A\\ 1\n>> select Pmr_FileFrm.PmrFileTV C:\\HOME\\A\\B\\\n";
  const struct {
    const char* what;
    const wchar_t* before;
    std::wstring events;
    const wchar_t* after;
    std::vector<std::string> list;  // what the list showed at the end
    // Null when no message is looked for.
    const char* said;
  } cases[] = {
      {"a file of the home folder", L"", L">> select Pmr_FileFrm.Pmr_File x.SLD\n>> press Pmr_FileFrm.Pmr_FilOKBtn\n",
       L"x.SLD", {"x.SLD"}, nullptr},
      {"a file two levels down, its folder from the node key", L"",
       intoB + L">> select Pmr_FileFrm.Pmr_File y.sld\n>> press Pmr_FileFrm.Pmr_FilOKBtn\n", L"A\\B\\y.sld", {"y.sld"}, nullptr},
      {"reopened at the last choice", L"a\\b\\y.sld",
       L">> select Pmr_FileFrm.Pmr_File y.sld\n>> press Pmr_FileFrm.Pmr_FilOKBtn\n", L"a\\b\\y.sld", {"y.sld"}, nullptr},
      {"a typed name after the empty one was refused", L"",
       L">> press Pmr_FileFrm.Pmr_FilOKBtn\n>> set Pmr_FileFrm.Pmr_Text none.sld\n>> press Pmr_FileFrm.Pmr_FilOKBtn\n",
       L"none.sld", {"x.SLD"}, "[UI] message box \"PELMAR2\": ファイルを選択してください -> OK"},
      {"Cancel", L"x.SLD", L">> select Pmr_FileFrm.Pmr_File x.SLD\n>> press Pmr_FileFrm.Pmr_FilCanBtn\n", L"", {"x.SLD"},
       nullptr},
      {"the close box", L"a\\b\\y.sld", L">> close Pmr_FileFrm\n", L"", {"y.sld"}, nullptr},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    // The choice going in decides the folder the form opens at, and its spelling survives. Reached
    // through the node keys, the file comes back as A\B\y.sld; reopened at a\b\y.sld, it comes
    // back as a\b\y.sld.
    Varnex().FileChoice = c.before;
    PmrFileFrm f;
    std::string t = Choose(f, c.events);
    // Cancel and the close box empty the choice instead of restoring it: x.SLD goes in and an
    // empty string comes out.
    EXPECT_EQ(Varnex().FileChoice, c.after) << t;
    EXPECT_EQ(Items(f.FileList()), c.list);
    EXPECT_FALSE(f.Form().Loaded());
    EXPECT_EQ(f.Form().Caption(), L"SLDファイル選択");
    if (c.said) EXPECT_NE(t.find(c.said), std::string::npos) << t;
  }
  // Reopened, the tree is open down to the last folder, which is current.
  Varnex().FileChoice = L"a\\b\\y.sld";
  PmrFileFrm f;
  f.Form().Load();
  EXPECT_EQ(f.CurDirKey, L"C:\\HOME\\A\\B\\");
  // A was opened by the load and keeps image 2, where an event would have given it 1. B shows no
  // placeholder here, while C, off the path to the last choice, still has its own.
  EXPECT_EQ(Tree(f.Tree()), "C:\\HOME\\+2[C:\\HOME\\A\\+2[C:\\HOME\\A\\B\\-2] C:\\HOME\\C\\-2[\\\\\\C:\\HOME\\C\\\\SUB\\-0]]");
  f.Form().Unload();
}

TEST_F(VarnexFileChooser, AClickedFileShowsItsSlideOrTheSlideBesideTheDefinition) {
  const struct {
    const wchar_t* pattern;
    const wchar_t* before;
    const wchar_t* file;
    const wchar_t* slide;
  } cases[] = {
      {L"*.SLD", L"", L"x.SLD", L"C:\\home\\x.SLD"},
      {L"*.PDF", L"", L"ABC.PDF", L"C:\\home\\ABC.SLD"},
      {L"*.PDF", L"a\\b\\Z.PDF", L"Z.PDF", L"C:\\home\\a\\b\\Z.SLD"},  // whether or not it exists
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(tvx_to_utf8(c.file));
    Varnex().FileChoice = c.before;
    PmrFileFrm f;
    Choose(f, std::wstring(L">> select Pmr_FileFrm.Pmr_File ") + c.file + L"\n>> inspect Pmr_FileFrm\n"
              L">> press Pmr_FileFrm.Pmr_FilCanBtn\n",
           c.pattern);
    // Neither ABC.SLD nor Z.SLD is on the disk, so the path is made from the clicked name and the
    // current folder alone. It can be read after Run because the controls keep their content once
    // the form is closed.
    EXPECT_EQ(f.Slide()->Path(), c.slide);
    EXPECT_EQ(f.NameBox()->Text(), c.file);
  }
}

TEST_F(VarnexFileChooser, TheEditorsBrowseButtonsFillTheBoxAndAnEmptyCompanion) {
  const std::wstring lib = L"C:\\home\\Pelmar2.mdb";
  ASSERT_TRUE(CreateLibraryDb(lib));
  {
    auto db = dao::OpenDatabase(lib);
    // The row's ID 1 is the CurFolderID set below, the folder the editor works in.
    ASSERT_TRUE(db->Execute(L"INSERT INTO FolderTable VALUES (1, 0, 'root', NULL)"));
    db->Close();
  }
  Varnex().DbPathMain = lib;
  Varnex().CurFolderID = 1;
  const struct {
    const char* what;
    int job;
    const wchar_t* before;  // events before the browse
    const wchar_t* button;
    const wchar_t* choose;  // events in the chooser
    const wchar_t* name3;
    const wchar_t* name4;
    const char* chooser;    // its caption
  } cases[] = {
      {"a definition fills an empty slide box", kEditAddEntry, L"", L"Srch3",
       L">> select Pmr_FileFrm.Pmr_File ABC.PDF\n>> press Pmr_FileFrm.Pmr_FilOKBtn\n", L"ABC.PDF", L"ABC.SLD",
       "PDFファイル選択"},
      {"a slide box already filled stays", kEditAddEntry, L">> set Pmr_TBlEdt.Name4 keep.SLD\n", L"Srch3",
       L">> select Pmr_FileFrm.Pmr_File ABC.PDF\n>> press Pmr_FileFrm.Pmr_FilOKBtn\n", L"ABC.PDF", L"keep.SLD",
       "PDFファイル選択"},
      {"a slide fills an empty definition box, relative to the home", kEditAddEntry, L"", L"Srch4",
       L">> check Pmr_FileFrm.PmrFileTV C:\\HOME\\A\\ 1\n>> select Pmr_FileFrm.PmrFileTV C:\\HOME\\A\\B\\\n"
       L">> select Pmr_FileFrm.Pmr_File y.sld\n>> press Pmr_FileFrm.Pmr_FilOKBtn\n",
       L"A\\B\\y.PDF", L"A\\B\\y.sld", "SLDファイル選択"},
      {"a folder's slide", kEditAddFolder, L"", L"Srch3",
       L">> select Pmr_FileFrm.Pmr_File x.SLD\n>> press Pmr_FileFrm.Pmr_FilOKBtn\n", L"x.SLD", L"", "SLDファイル選択"},
      {"a browse cancelled changes nothing", kEditAddEntry, L">> set Pmr_TBlEdt.Name3 old.PDF\n", L"Srch3",
       L">> press Pmr_FileFrm.Pmr_FilCanBtn\n", L"old.PDF", L"", "PDFファイル選択"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    // Set for each case, since a run leaves the mode at 0.
    Varnex().TblEdtMode = c.job;
    Varnex().FileChoice.clear();
    // A new editor per case starts with empty boxes; a companion name is filled in only where the
    // other box is still empty.
    PmrTblEdt e;
    tvx_events_clear();
    // The chooser's events stand between the browse press and the editor's Cancel because the
    // chooser runs inside that press. Once it closes, the queue goes on with the editor.
    tvx_events_push(std::wstring(c.before) + L">> press Pmr_TBlEdt." + c.button + L"\n>> inspect Pmr_FileFrm\n" + c.choose +
                    L">> press Pmr_TBlEdt.Can_Btn\n");
    tvx_transcript_clear();
    e.Run();
    std::string t = Transcript();
    EXPECT_EQ(e.Name(3)->Text(), c.name3) << t;
    EXPECT_EQ(e.Name(4)->Text(), c.name4) << t;
    EXPECT_NE(t.find(std::string("[UI] form Pmr_FileFrm \"") + c.chooser + "\""), std::string::npos) << t;
    EXPECT_TRUE(e.Form().TopMost());
    EXPECT_EQ(Varnex().TblEdtMode, 0);  // Cancel after a browse saves nothing
  }
  auto db = dao::OpenDatabase(lib);
  auto rs = db->OpenRecordset(L"SELECT * FROM FolderTable");
  // The root row inserted above is still the only one after all the cancelled edits.
  EXPECT_EQ(rs->RecordCount(), 1);
  rs = db->OpenRecordset(L"SELECT * FROM PDFFileTable");
  EXPECT_EQ(rs->RecordCount(), 0);
  db->Close();
}

// The last three characters go and the new extension is added, so the dot stays as part of the
// name: data\ABC.PDF becomes data\ABC. and then data\ABC.SLD. A name shorter than three characters
// is dropped whole, and AB gives just SLD.
TEST(VarnexCompanionName, CutsExactlyThreeCharacters) {
  const struct {
    const wchar_t *name, *ext, *companion;
  } cases[] = {
      {L"data\\ABC.PDF", L"SLD", L"data\\ABC.SLD"},
      {L"x.pdf", L"SLD", L"x.SLD"},
      {L"A\\B\\y.sld", L"PDF", L"A\\B\\y.PDF"},
      {L"NOEXT", L"SLD", L"NOSLD"},  // no dot is looked for
      {L"AB", L"SLD", L"SLD"},
  };
  for (const auto& c : cases) EXPECT_EQ(CompanionName(c.name, c.ext), c.companion) << tvx_to_utf8(c.name);
}

}  // namespace
