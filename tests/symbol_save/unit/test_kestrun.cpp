// KestrunSav's start rules and its window, driven in-process by the events its scripts use.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "ed/ed.h"
#include "kestrun_sav.h"
#include "test_support.h"
#include "win/win.h"

namespace {

namespace fs = std::filesystem;

std::wstring Get(const wchar_t* key) {
  return vb::GetSetting(kKestrunApp, kKestrunSection, key, L"<none>");
}
void Put(const wchar_t* key, const std::wstring& value) {
  vb::SaveSetting(kKestrunApp, kKestrunSection, key, value);
}

// Runs the window inside the test process. Cases lay out folders under C:\Prog\Tvx, store request
// values, queue events through Run, and then check the transcript and the registry.
class Kestrun : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_EQ(tvxtest::UseFreshRegistry(), ERROR_SUCCESS);
    tvx_events_clear();
    tvx_transcript_clear();
    // The application object is set by hand because no real program start fills it in here; Path
    // names the folder the program is taken to run from.
    vb::TheApp().Title = L"KestrunSav";
    vb::TheApp().Path = L"C:\\Prog\\Tvx";
    root_ = tvxtest::SandboxDir() + "/Prog/Tvx";
    // An empty file is enough: the home search looks for the folder that holds this name, and
    // nothing runs it.
    tvxtest::WriteFile(root_ + "/KestrunSav.exe", "");
  }
  void TearDown() override {
    // Events a window did not use and drives a case mapped belong to the process and would
    // otherwise reach the next case.
    tvx_events_clear();
    tvx_reset_drives();
  }
  void Dir(const std::string& rel) { fs::create_directories(root_ + "/" + rel); }
  void File(const std::string& rel) { tvxtest::WriteFile(root_ + "/" + rel, "x"); }
  // Runs the window as the program does, on the given events; the transcript it left.
  std::string Run(const std::wstring& events) {
    // The events must be queued before KestrunSav_Main, which returns only when the window has
    // ended. A queue that runs out closes the window as unanswered.
    tvx_events_push(events);
    tvx_transcript_clear();
    KestrunSav_Main();
    return tvx_to_utf8(tvx_transcript());
  }
  std::string root_;
};

// The second row climbs from SUB through PARTS and BLOCK to Tvx, where the program file lies.
// Z:\elsewhere in the middle rows shows that a home found this way wins over the program's own
// path. Results end in one backslash, whether or not the input had it.
TEST_F(Kestrun, HomeIsTheFolderHoldingTheProgram) {
  Dir("BLOCK/PARTS/SUB");
  const struct {
    const wchar_t *blockHome, *program, *home;
  } cases[] = {
      {L"", L"C:\\Prog\\Tvx", L"C:\\Prog\\Tvx\\"},
      {L"C:\\Prog\\Tvx\\BLOCK\\PARTS\\SUB", L"Z:\\elsewhere", L"C:\\Prog\\Tvx\\"},
      {L"C:\\Prog\\Tvx\\", L"Z:\\elsewhere", L"C:\\Prog\\Tvx\\"},
      // Nothing above holds the program: its own folder.
      {L"C:\\Other\\Deep", L"C:\\Prog\\Tvx\\", L"C:\\Prog\\Tvx\\"},
  };
  for (const auto& c : cases)
    EXPECT_EQ(KestrunSav_HomeFolder(c.blockHome, c.program), c.home) << tvx_to_utf8(c.blockHome);
}

TEST_F(Kestrun, ModeAndStartFolderFallBackInOrder) {
  // 2 is the parts mode and 1 the symbol mode. A missing flag counts as parts, and any other text
  // than "1" tried here as symbols.
  EXPECT_EQ(KestrunSav_Mode(L""), 2);
  EXPECT_EQ(KestrunSav_Mode(L"1"), 2);
  EXPECT_EQ(KestrunSav_Mode(L"0"), 1);
  EXPECT_EQ(KestrunSav_Mode(L"3"), 1);
  const std::wstring home = L"C:\\Prog\\Tvx\\";
  // The order of the Dir calls matters: each adds a folder that the fallback can stop at, so
  // moving one changes the answers after it.
  Dir("Mine");
  EXPECT_EQ(KestrunSav_StartFolder(L"C:\\Prog\\Tvx\\Mine", home, 1), L"C:\\Prog\\Tvx\\Mine\\");
  // The stored folder is gone and BLOCK does not exist yet, so the search falls through to the
  // home folder.
  EXPECT_EQ(KestrunSav_StartFolder(L"C:\\Gone", home, 1), home);
  Dir("BLOCK");
  EXPECT_EQ(KestrunSav_StartFolder(L"C:\\Gone", home, 2), L"C:\\Prog\\Tvx\\BLOCK\\");
  Dir("BLOCK/SYMBOL");
  EXPECT_EQ(KestrunSav_StartFolder(L"", home, 1), L"C:\\Prog\\Tvx\\BLOCK\\SYMBOL\\");
  // SYMBOL exists by now but PARTS does not: the parts mode must stop at BLOCK and not borrow the
  // folder of the other mode.
  EXPECT_EQ(KestrunSav_StartFolder(L"", home, 2), L"C:\\Prog\\Tvx\\BLOCK\\");
  Dir("BLOCK/PARTS");
  EXPECT_EQ(KestrunSav_StartFolder(L"C:\\Gone", home, 2), L"C:\\Prog\\Tvx\\BLOCK\\PARTS\\");
}

TEST_F(Kestrun, DrivesShowTheirLabelRemoteNameOrNothing) {
  fs::create_directories(tvxtest::SandboxDir() + "/drives");
  TvxDrive usb;
  usb.root = tvxtest::SandboxDir() + "/drives";
  usb.type = DRIVE_REMOVABLE;
  // The removable drive has a label, yet its entry below is plain "E:\": labels are shown for the
  // fixed drive.
  usb.label = L"STICK";
  tvx_set_drive(L'E', usb);
  TvxDrive share = usb;
  share.type = DRIVE_REMOTE;
  share.remoteName = L"\\\\srv\\share";
  tvx_set_drive(L'N', share);
  // A remote drive without a remote name gets the fixed text [NET DRIVE]. The label STICK copied
  // from `usb` must not show up in its place.
  share.remoteName.clear();
  tvx_set_drive(L'M', share);
  TvxDrive data = usb;
  data.type = DRIVE_FIXED;
  data.label = L"DATA";
  tvx_set_drive(L'D', data);
  std::vector<std::wstring> entries = KestrunSav_DriveEntries();
  auto has = [&](const std::wstring& e) { return std::find(entries.begin(), entries.end(), e) != entries.end(); };
  EXPECT_TRUE(has(L"D:\\ [DATA]"));
  EXPECT_TRUE(has(L"E:\\"));
  EXPECT_TRUE(has(L"M:\\ [NET DRIVE]"));
  EXPECT_TRUE(has(L"N:\\ [\\\\srv\\share]"));
  // Drives were set in the order E, N, M, D, so a sorted list shows that the entries do not follow
  // the order of setting.
  EXPECT_TRUE(std::is_sorted(entries.begin(), entries.end()));
}

TEST_F(Kestrun, SaveWritesThePathInUpperCaseAndTheFolderOfTheMode) {
  Dir("BLOCK/PARTS");
  // PartsFlg is left unset, which means the parts mode, and the stored folder does not exist, so
  // the window starts in BLOCK\PARTS.
  Put(L"PartsDir", L"C:\\Gone");
  std::string t = Run(
      L">> inspect KestrunSavFrm\n"
      L">> press KestrunSavFrm.KestrunSavBtn\n"
      L">> set KestrunSavFrm.KestrunSavName shaft\n"
      L">> press KestrunSavFrm.KestrunSavBtn\n");
  EXPECT_NE(t.find("[UI] form KestrunSavFrm \"部品登録\""), std::string::npos) << t;
  EXPECT_NE(t.find("ファイル名を入力してください。 -> OK"), std::string::npos) << t;
  // The typed name keeps its case and gets the extension .DWG. The first press, with an empty name
  // box, only brought the message and left the window open.
  EXPECT_EQ(Get(L"RETPATH"), L"C:\\Prog\\Tvx\\BLOCK\\PARTS\\shaft.DWG");
  EXPECT_EQ(Get(L"SAVRET"), L"1");
  // A save replaces the stale folder with the one used, for the current mode alone; the symbol
  // folder stays unwritten.
  EXPECT_EQ(Get(L"PartsDir"), L"C:\\Prog\\Tvx\\BLOCK\\PARTS\\");
  EXPECT_EQ(Get(L"SymBolDir"), L"<none>");
}

// A name that climbs out of the chosen folder or names another one is refused as a missing one.
TEST_F(Kestrun, ANameWithAPathInItIsRefused) {
  Dir("BLOCK/PARTS");
  std::string t = Run(
      L">> set KestrunSavFrm.KestrunSavName ..\\..\\evil\n"
      L">> press KestrunSavFrm.KestrunSavBtn\n"
      L">> set KestrunSavFrm.KestrunSavName C:x\n"
      L">> press KestrunSavFrm.KestrunSavBtn\n"
      L">> set KestrunSavFrm.KestrunSavName ..\n"
      L">> press KestrunSavFrm.KestrunSavBtn\n"
      L">> set KestrunSavFrm.KestrunSavName shaft.v2\n"
      L">> press KestrunSavFrm.KestrunSavBtn\n");
  size_t refusals = 0;
  // Counts the messages by searching on from one character past the last hit.
  for (size_t at = t.find("ファイル名を入力してください。 -> OK"); at != std::string::npos;
       at = t.find("ファイル名を入力してください。 -> OK", at + 1))
    ++refusals;
  // One refusal each for the climbing path, the drive prefix and the bare dots. After each the
  // window stays open for the next name.
  EXPECT_EQ(refusals, 3u) << t;
  // A dot inside a name is allowed, and .DWG is appended instead of replacing ".v2".
  EXPECT_EQ(Get(L"RETPATH"), L"C:\\Prog\\Tvx\\BLOCK\\PARTS\\shaft.v2.DWG");
}

TEST(KestrunName, PlainNamesOnly) {
  // Blanks, characters outside ASCII, inner dots and a leading dot are all accepted.
  for (const wchar_t* name : {L"shaft", L"軸 1", L"a.b", L".hidden"}) EXPECT_TRUE(KestrunSav_PlainName(name)) << tvx_to_utf8(name);
  // Refused are the empty name, names of nothing but dots and blanks, path and drive separators,
  // and characters such as a star, a tab or a quote.
  for (const wchar_t* name : {L"", L"..", L".", L". .", L"..\\x", L"a/b", L"C:x", L"a*", L"a\tb", L"a\"b"})
    EXPECT_FALSE(KestrunSav_PlainName(name)) << tvx_to_utf8(name);
}

TEST_F(Kestrun, AnExistingDrawingIsOverwrittenOnlyAfterYes) {
  Dir("BLOCK/SYMBOL");
  // The file is b.dwg and the script types B, so the question depends on a lookup that ignores
  // case.
  File("BLOCK/SYMBOL/b.dwg");
  Put(L"PartsFlg", L"0");
  // The old answer must be gone even though no save follows: RETPATH is expected empty below, not
  // "stale".
  Put(L"RETPATH", L"stale");
  std::string t = Run(
      L">> inspect KestrunSavFrm\n"
      L">> set KestrunSavFrm.KestrunSavName B\n"
      L">> press KestrunSavFrm.KestrunSavBtn\n"
      L">> msgbox no\n"
      L">> inspect KestrunSavFrm\n");
  EXPECT_NE(t.find("[UI] form KestrunSavFrm \"記号登録\""), std::string::npos) << t;
  EXPECT_NE(t.find("B.DWG はすでに存在します\\n上書きしますか？ -> No"), std::string::npos) << t;
  // No left the window open (inspected again) and wrote nothing until the events ended it.
  size_t first = t.find("[UI] form KestrunSavFrm");
  EXPECT_NE(t.find("[UI] form KestrunSavFrm", first + 1), std::string::npos) << t;
  // The folder of the mode is stored by a finished save, so answering No leaves it missing.
  EXPECT_EQ(Get(L"SymBolDir"), L"<none>");
  EXPECT_EQ(Get(L"RETPATH"), L"");
  EXPECT_EQ(Get(L"SAVRET"), L"0");
  // Yes, and Enter in the name box saves as the button does.
  t = Run(
      L">> set KestrunSavFrm.KestrunSavName B\n"
      L">> key KestrunSavFrm.KestrunSavName enter\n"
      L">> msgbox yes\n");
  EXPECT_NE(t.find("上書きしますか？ -> Yes"), std::string::npos) << t;
  EXPECT_EQ(Get(L"RETPATH"), L"C:\\Prog\\Tvx\\BLOCK\\SYMBOL\\B.DWG");
  EXPECT_EQ(Get(L"SAVRET"), L"1");
  // The second window still ran in the symbol mode, as PartsFlg stays in the registry between the
  // two runs.
  EXPECT_EQ(Get(L"SymBolDir"), L"C:\\Prog\\Tvx\\BLOCK\\SYMBOL\\");
}

TEST_F(Kestrun, CancelAfterBrowsingKeepsTheStoredFolders) {
  Dir("BLOCK/PARTS/M10");
  Dir("BLOCK/PARTS/M12/deep");
  // Stored without a closing backslash, so the comparison at the end would also notice the same
  // folder written back in the form a save uses.
  Put(L"PartsDir", L"C:\\Prog\\Tvx\\BLOCK\\PARTS");
  Put(L"RETPATH", L"C:\\old.DWG");
  std::string t = Run(
      L">> dblclick KestrunSavFrm.KestrunSavTreeView C:\\PROG\\TVX\\BLOCK\\PARTS\\\n"
      L">> dblclick KestrunSavFrm.KestrunSavTreeView C:\\PROG\\TVX\\BLOCK\\PARTS\\M12\\\n"
      L">> inspect KestrunSavFrm\n"
      L">> press KestrunSavFrm.KestrunSavCanBtn\n");
  // The path down to the start folder was opened at load; the double clicks added the folders of
  // PARTS and then of M12, and the last one clicked is the open folder.
  EXPECT_NE(t.find("node \"C:\\PROG\\TVX\\BLOCK\\\" \"BLOCK\" expanded image 2"), std::string::npos) << t;
  // Nodes are found by their full path in upper case with a closing backslash, while the label
  // keeps the folder's own spelling. Image 1 marks the open folder and image 2 the others.
  EXPECT_NE(t.find("node \"C:\\PROG\\TVX\\BLOCK\\PARTS\\\" \"PARTS\" expanded image 2"), std::string::npos) << t;
  EXPECT_NE(t.find("node \"C:\\PROG\\TVX\\BLOCK\\PARTS\\M10\\\" \"M10\" collapsed image 2"), std::string::npos) << t;
  EXPECT_NE(t.find("node \"C:\\PROG\\TVX\\BLOCK\\PARTS\\M12\\\" \"M12\" expanded image 1"), std::string::npos) << t;
  // `deep` lies below M12 and is listed because M12 was double-clicked; its key reads DEEP, its
  // label deep.
  EXPECT_NE(t.find("node \"C:\\PROG\\TVX\\BLOCK\\PARTS\\M12\\DEEP\\\" \"deep\""), std::string::npos) << t;
  EXPECT_EQ(Get(L"RETPATH"), L"");
  EXPECT_EQ(Get(L"SAVRET"), L"0");
  EXPECT_EQ(Get(L"PartsDir"), L"C:\\Prog\\Tvx\\BLOCK\\PARTS");
}

TEST_F(Kestrun, AClickedDrawingShowsItsSlideOrMetafileAndNamesTheBox) {
  Dir("BLOCK/PARTS");
  File("BLOCK/PARTS/A.dwg");
  // The length is given because the text holds a null character, at which a plain C string would
  // end after 16 bytes. The 20 bytes include the literal's own closing null.
  tvxtest::WriteFile(root_ + "/BLOCK/PARTS/A.sld", std::string("AutoCAD Slide\r\n\x1a\0V\x02", 20));
  File("BLOCK/PARTS/c.dwg");
  File("BLOCK/PARTS/c.wmf");
  // This drawing has neither a slide nor a metafile beside it; selecting it must still fill the
  // name box.
  File("BLOCK/PARTS/D.DWG");
  // An extension that merely begins with .dwg must stay out of the list.
  File("BLOCK/PARTS/X.dwgx");
  std::string t = Run(
      L">> select KestrunSavFrm.KestrunSavFileLst A.dwg\n>> inspect KestrunSavFrm\n"
      L">> select KestrunSavFrm.KestrunSavFileLst c.dwg\n>> inspect KestrunSavFrm\n"
      L">> select KestrunSavFrm.KestrunSavFileLst D.DWG\n>> inspect KestrunSavFrm\n"
      L">> press KestrunSavFrm.KestrunSavCanBtn\n");
  // The list is ordered without regard to case: by plain character codes D.DWG would come before
  // c.dwg.
  EXPECT_NE(t.find("\"A.dwg\" \"c.dwg\" \"D.DWG\"\n"), std::string::npos) << t;
  EXPECT_EQ(t.find("X.dwgx"), std::string::npos) << t;
  EXPECT_NE(t.find("KestrunSavLstSld slide \"\" enabled visible slide \"C:\\Prog\\Tvx\\BLOCK\\PARTS\\A.sld\" shown"),
            std::string::npos)
      << t;
  EXPECT_NE(t.find("KestrunSavLstPic picture \"\" enabled visible picture \"C:\\Prog\\Tvx\\BLOCK\\PARTS\\c.wmf\""),
            std::string::npos)
      << t;
  EXPECT_NE(t.find("KestrunSavName text \"A\""), std::string::npos) << t;
  EXPECT_NE(t.find("KestrunSavName text \"c\""), std::string::npos) << t;
  // The extension is dropped in upper case as well, so D.DWG gives D.
  EXPECT_NE(t.find("KestrunSavName text \"D\""), std::string::npos) << t;
}

TEST_F(Kestrun, ADriveThatDoesNotAnswerCannotBeBrowsed) {
  // The folder behind the drive does hold `sub`, so its absence from the tree comes from `ready`
  // being false and not from an empty drive.
  fs::create_directories(tvxtest::SandboxDir() + "/drives/sub");
  TvxDrive usb;
  usb.root = tvxtest::SandboxDir() + "/drives";
  usb.type = DRIVE_REMOVABLE;
  usb.ready = false;
  tvx_set_drive(L'E', usb);
  Dir("BLOCK/PARTS");
  std::string t = Run(
      L">> dblclick KestrunSavFrm.KestrunSavTreeView E:\\\n"
      L">> inspect KestrunSavFrm\n"
      L">> set KestrunSavFrm.KestrunSavName P\n"
      L">> press KestrunSavFrm.KestrunSavBtn\n");
  // Had the drive been read, its node key would be in upper case, which is why SUB is searched
  // for.
  EXPECT_EQ(t.find("E:\\SUB"), std::string::npos) << t;
  // The failed double click leaves the start folder chosen, and the save goes there.
  EXPECT_EQ(Get(L"RETPATH"), L"C:\\Prog\\Tvx\\BLOCK\\PARTS\\P.DWG");
}

TEST_F(Kestrun, TheWindowClosedUnansweredActsAsCancel) {
  Dir("BLOCK/PARTS");
  Put(L"RETPATH", L"C:\\old.DWG");
  Put(L"SAVRET", L"1");
  // A name is typed but no button pressed, so the events run out with the window open and the
  // half-made entry must not be saved.
  std::string t = Run(L">> set KestrunSavFrm.KestrunSavName half\n");
  EXPECT_NE(t.find("not answered"), std::string::npos) << t;
  // The values planted above look like a successful save; both must be overwritten, or the caller
  // would take the old path for a new answer.
  EXPECT_EQ(Get(L"RETPATH"), L"");
  EXPECT_EQ(Get(L"SAVRET"), L"0");
}

}  // namespace
