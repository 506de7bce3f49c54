// Forms of the stand-alone programs: geometry and life cycle, controls driven by FORM.CONTROL
// events, the inspect report, pop-up menus, message boxes, settings and the files statements.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "ed/ed.h"
#include "mfc/forms.h"
#include "test_support.h"
#include "win/win.h"

namespace {

// Exercises the vb forms layer by building forms in code, queueing event text with tvx_events_push
// and letting vb::RunForms or a modal Show work through it. Callbacks write to log_, and Lines()
// returns the non-empty transcript lines, so a test can compare both the order of events and what
// was reported. Queues, transcript and application title are shared state, which SetUp puts into a
// known condition. The DialogRightClick test stands apart and sends its events to plain windows
// through tvx_ui_dispatch.
class Forms : public ::testing::Test {
 protected:
  void SetUp() override {
    tvx_events_clear();
    tvx_ui_clear_events();
    tvx_transcript_clear();
    vb::TheApp().Title = L"Varnex";
  }
  void TearDown() override { tvx_events_clear(); }
  static std::vector<std::wstring> Lines() {
    std::vector<std::wstring> out;
    std::wstring t = tvx_transcript();
    size_t start = 0;
    while (start < t.size()) {
      size_t nl = t.find(L'\n', start);
      std::wstring l = t.substr(start, nl == std::wstring::npos ? std::wstring::npos : nl - start);
      if (!l.empty()) out.push_back(l);
      if (nl == std::wstring::npos) break;
      start = nl + 1;
    }
    return out;
  }
  std::vector<std::wstring> log_;
};

TEST_F(Forms, GeometryIsKeptInTwipsAndTheLifeCycleRaisesItsEvents) {
  vb::Form f(L"PMR_MAIN", L"Pelmar2");
  f.OnLoad = [&] { log_.push_back(L"Load"); };
  f.Resize = [&] { log_.push_back(L"Resize"); };
  f.Activate = [&] { log_.push_back(L"Activate"); };
  f.QueryUnload = [&](int& cancel, int mode) {
    log_.push_back(L"QueryUnload " + std::to_wstring(mode));
    // On the first close the log holds Load, Resize, Activate, Resize and this entry, 5 in all, so
    // cancel is set. The second close makes it 6 and the form may unload.
    cancel = log_.size() < 6;  // the first close is refused
  };
  f.OnUnload = [&](int&) { log_.push_back(L"Unload"); };
  // Moving the form before it is loaded raises no Resize: the log starts with Load, and the first
  // Resize comes with Show.
  EXPECT_TRUE(f.Move(120.5f, 240.25f, 9015.75f, 6000));
  // A negative width is refused as a whole and the earlier size stays. 9015.75 is exact in a
  // float, so it can be compared with ==.
  EXPECT_FALSE(f.Move(0, 0, -15, 100));
  EXPECT_EQ(f.Width, 9015.75f);
  f.Show();
  EXPECT_TRUE(f.Loaded());
  EXPECT_EQ(vb::Forms().size(), 1u);
  EXPECT_EQ(tvx_window_text(f.hWnd()), L"Pelmar2");
  f.Move(0, 0, 9000, 6000);  // a new size while loaded
  f.SetTopMost(true);
  EXPECT_TRUE(f.TopMost());
  // Two closes are needed because QueryUnload refuses the first. RunForms returns once the form
  // has been unloaded.
  tvx_events_push(L">> close PMR_MAIN\n>> close PMR_MAIN\n");
  vb::RunForms();
  EXPECT_FALSE(f.Loaded());
  EXPECT_TRUE(vb::Forms().empty());
  EXPECT_EQ(log_, (std::vector<std::wstring>{L"Load", L"Resize", L"Activate", L"Resize", L"QueryUnload 0",
                                             L"QueryUnload 0", L"Unload"}));
}

TEST_F(Forms, ControlsAnswerTheirEventsAndInspectReportsThem) {
  std::string dir = tvxtest::SandboxDir() + "/slides";
  // Slides left from an earlier run would show up in the file list, so the directory starts empty.
  std::filesystem::remove_all(dir);
  // The length is given because the data contains a zero byte; without it the string would end
  // after 16 bytes.
  tvxtest::WriteFile(dir + "/A.sld", std::string("AutoCAD Slide\r\n\x1a\0V\x02", 20));
  tvxtest::WriteFile(dir + "/b.SLD", "x");
  tvxtest::WriteFile(dir + "/c.pdf", "x");
  vb::Form f(L"MAIN", L"ライブラリ");
  auto* tree = f.Add<vb::TreeView>(L"tv");
  tree->Add(L"", vb::tvwLast, L"R", L"ルート", 1);
  tree->Add(L"R", vb::tvwChild, L"A", L"部品", 2);
  tree->Add(L"R", vb::tvwChild, L"B", L"記号", 2);
  // Added last but placed before its sibling A, which is why the report lists Z first.
  tree->Add(L"A", vb::tvwPrevious, L"Z", L"先頭", 3);
  // Keys are unique within the tree. A second "A" gives null and leaves the existing node as it
  // was, as the report shows.
  EXPECT_EQ(tree->Add(L"", vb::tvwLast, L"A", L"dup"), nullptr);
  auto* tb = f.Add<vb::Toolbar>(L"tbMain");
  tb->Add(L"Open", L"開く");
  tb->Add(L"Grid", L"格子", vb::tbrCheck);
  auto* combo = f.Add<vb::ComboBox>(L"cboKind");
  combo->AddItem(L"ボルト");
  combo->AddItem(L"ナット");
  auto* files = f.Add<vb::FileListBox>(L"filSld");
  // The pattern ignores case, so A.sld and b.SLD are both listed while c.pdf is left out.
  files->SetPattern(L"*.SLD");
  files->SetPath(tvx_to_windows(dir));
  auto* status = f.Add<vb::StatusBar>(L"sbMain");
  auto* slide = f.Add<vb::SlideView>(L"sldView");
  auto* check = f.Add<vb::CheckBox>(L"chkAll");
  check->SetCaption(L"すべて");
  auto* hidden = f.Add<vb::TextBox>(L"txtHidden");
  hidden->Visible = false;
  vb::Menu* pop = f.AddMenu(L"mnuPop", L"編集");
  vb::Menu* del = pop->AddItem(L"mnuPopDelete", L"削除");
  vb::Menu* ren = pop->AddItem(L"mnuPopRename", L"名前の変更");
  ren->Enabled = false;
  // Hidden as a menu of the form, but PopupMenu can still open it. The report accordingly shows it
  // as hidden with its items visible.
  pop->Visible = false;

  tree->NodeClick = [&](vb::Node* n) { log_.push_back(L"NodeClick " + n->Key); };
  tree->Expand = [&](vb::Node* n) { log_.push_back(L"Expand " + n->Key); };
  tree->Collapse = [&](vb::Node* n) { log_.push_back(L"Collapse " + n->Key); };
  tree->MouseUp = [&](int button, int, float x, float y) {
    if (button != vb::vbRightButton) return;
    // HitTest turns the position of the click back into a node. It may find none, in which case
    // "-" is logged.
    vb::Node* n = tree->HitTest(x, y);
    log_.push_back(L"MouseUp right " + (n ? n->Key : L"-"));
    f.PopupMenu(pop);
  };
  del->Click = [&] {
    log_.push_back(L"Delete");
    // B is still the selected node here, since the right click on A raised no NodeClick. Removing
    // it leaves the tree with no selection.
    tree->Remove(L"B");
  };
  tb->ButtonClick = [&](vb::ToolbarButton* b) { log_.push_back(L"ButtonClick " + b->Key); };
  combo->Click = [&] { log_.push_back(L"combo Click " + combo->Text()); };
  combo->DropDown = [&] { log_.push_back(L"combo DropDown"); };
  // Ties the file list to the slide view, so selecting a file by event is enough for the report to
  // show the slide's path.
  files->Click = [&] { slide->SetPath(files->Path() + L"\\" + files->FileName()); };
  slide->Pressed = [&] { log_.push_back(L"Pressed"); };
  slide->Released = [&] { log_.push_back(L"Released"); };
  check->Click = [&] { status->SetPanelText(1, L"check " + std::to_wstring(check->Value_)); };
  f.Show();
  // The refused menu item uses up the first pop-up, so a second right click comes before Delete.
  // The file is selected as a.sld although the list holds A.sld, and unchecking node R collapses
  // it.
  tvx_events_push(
      L">> dblclick MAIN.tv R\n"         // open the root
      L">> select MAIN.tv 記号\n"         // a node by its text
      L">> rclick MAIN.tv B\n"           // the pop-up: a greyed item is refused, then Delete
      L">> menu MAIN.mnuPopRename\n"
      L">> rclick MAIN.tv A\n"
      L">> menu MAIN.mnuPopDelete\n"
      L">> press MAIN.tbMain.Grid\n"
      L">> press MAIN.tbMain.Open\n"
      L">> dropdown MAIN.cboKind\n"
      L">> select MAIN.cboKind ナット\n"
      L">> select MAIN.filSld a.sld\n"
      L">> press MAIN.sldView\n"
      L">> check MAIN.chkAll 1\n"
      L">> set MAIN.txtHidden x\n"
      L">> check MAIN.tv R 0\n"
      L">> inspect MAIN\n");
  vb::RunForms();
  EXPECT_EQ(log_, (std::vector<std::wstring>{L"NodeClick R", L"Expand R", L"NodeClick B", L"MouseUp right B", L"MouseUp right A",
                                             L"Delete", L"ButtonClick Grid", L"ButtonClick Open",
                                             L"combo DropDown", L"combo Click ナット", L"Pressed", L"Released", L"Collapse R"}));
  std::vector<std::wstring> lines = Lines();
  // The greyed item: the pop-up is dismissed and the event reported; the hidden text box refuses.
  EXPECT_NE(std::find(lines.begin(), lines.end(), L"[UI] event not applicable to \"ライブラリ\": menu MAIN.mnuPopRename"),
            lines.end());
  EXPECT_NE(std::find(lines.begin(), lines.end(), L"[UI] event not applicable to \"ライブラリ\": set MAIN.txtHidden x"),
            lines.end());
  // Takes the lines from the form's heading to the end of the transcript. If the heading is
  // missing the report is empty and the comparison fails.
  std::vector<std::wstring> report(std::find(lines.begin(), lines.end(), L"[UI] form MAIN \"ライブラリ\""), lines.end());
  // Only the first 16 lines are compared, which cuts off the lines that follow the Delete item.
  // The min keeps a shorter report from being padded with empty lines.
  report.resize(std::min<size_t>(report.size(), 16));
  EXPECT_EQ(report, (std::vector<std::wstring>{
                        L"[UI] form MAIN \"ライブラリ\"",
                        L"[UI]   MAIN.tv tree \"\" enabled visible selected none",  // B was deleted
                        L"[UI]     node \"R\" \"ルート\" collapsed image 1",
                        L"[UI]       node \"Z\" \"先頭\" collapsed image 3",
                        L"[UI]       node \"A\" \"部品\" collapsed image 2",
                        L"[UI]   MAIN.tbMain toolbar \"\" enabled visible",
                        L"[UI]     MAIN.tbMain.Open button \"開く\" enabled visible unpressed",
                        L"[UI]     MAIN.tbMain.Grid button \"格子\" enabled visible pressed",
                        L"[UI]   MAIN.cboKind combo \"ナット\" enabled visible selected 1: \"ボルト\" \"ナット\"",
                        L"[UI]   MAIN.filSld filelist \"A.sld\" enabled visible selected 0: \"A.sld\" \"b.SLD\"",
                        L"[UI]   MAIN.sbMain statusbar \"\" enabled visible panels: \"check 1\"",
                        L"[UI]   MAIN.sldView slide \"\" enabled visible slide \"" + tvx_to_windows(dir) +
                            L"\\A.sld\" shown",
                        L"[UI]   MAIN.chkAll check \"すべて\" enabled visible checked",
                        L"[UI]   MAIN.txtHidden text \"\" enabled hidden",
                        L"[UI]   MAIN.mnuPop menu \"編集\" enabled hidden",
                        L"[UI]     MAIN.mnuPopDelete menu \"削除\" enabled visible",
                    }));
  // The events ended with the form open: it closed as through its close box.
  EXPECT_EQ(lines.back(), L"[UI] form \"ライブラリ\" not answered: Close");
  EXPECT_FALSE(f.Loaded());
}

TEST_F(Forms, APictureBoxKeepsTheMetafileItLoadedUntilCleared) {
  // The file holds just "x", so the test is about which path the box keeps and not about drawing a
  // metafile.
  std::string wmf = tvxtest::WriteFile(tvxtest::SandboxDir() + "/pics/A.wmf", "x");
  vb::Form f(L"PICS", L"絵");
  auto* pic = f.Add<vb::PictureBox>(L"pic");
  EXPECT_TRUE(pic->LoadPicture(tvx_to_windows(wmf)));
  EXPECT_EQ(pic->Value(), L"picture \"" + tvx_to_windows(wmf) + L"\"");
  // A missing file leaves no picture behind, not the previous one.
  EXPECT_FALSE(pic->LoadPicture(tvx_to_windows(tvxtest::SandboxDir() + "/pics/B.wmf")));
  EXPECT_EQ(pic->Picture, L"");
  // Loaded again so that Clear has a picture to remove; the failed load above has already emptied
  // the box.
  pic->LoadPicture(tvx_to_windows(wmf));
  pic->Clear();
  EXPECT_EQ(pic->Value(), L"picture \"\"");
}

TEST_F(Forms, GripsAreDraggedAndTheWindowResizedOrMinimizedByEvents) {
  vb::Form f(L"PMR_MAIN", L"Pelmar2");
  auto* frame = f.Add<vb::Frame>(L"PmrTreeFrame");
  auto* grip = f.Add<vb::ImageBox>(L"SplitImg");
  ASSERT_TRUE(frame && grip);
  EXPECT_EQ(frame->Kind(), L"frame");
  EXPECT_EQ(grip->Kind(), L"image");
  grip->MouseDown = [&](int b, int, float x, float y) { log_.push_back(L"down " + std::to_wstring(b) + L" " + std::to_wstring(int(x)) + L"," + std::to_wstring(int(y))); };
  grip->MouseMove = [&](int b, int, float x, float y) { log_.push_back(L"move " + std::to_wstring(b) + L" " + std::to_wstring(int(x)) + L"," + std::to_wstring(int(y))); };
  grip->MouseUp = [&](int b, int, float x, float y) { log_.push_back(L"up " + std::to_wstring(b) + L" " + std::to_wstring(int(x)) + L"," + std::to_wstring(int(y))); };
  f.Resize = [&] {
    log_.push_back(L"Resize " + std::to_wstring(f.WindowState()) + L" " + std::to_wstring(int(f.Width)) + L"x" +
                   std::to_wstring(int(f.Height)));
  };
  f.Move(0, 0, 6500, 6500);
  f.Show();
  // Drops the Resize raised by Show, so the log holds what the queued events cause.
  log_.clear();
  tvx_events_push(L">> drag PMR_MAIN.SplitImg 0,-300\n>> resize PMR_MAIN 2500 7000\n>> minimize PMR_MAIN\n"
                  L">> resize PMR_MAIN -1 7000\n>> drag PMR_MAIN.SplitImg 10\n>> resize PMR_MAIN 5000 5000\n"
                  L">> close PMR_MAIN\n");
  vb::RunForms();
  // Dragging by 0,-300 gives down at 0,0, then move and up at 0,-300, with button 1 throughout.
  // Minimizing reports state 1 with the size unchanged. The window then reports state 0 at its old
  // size before the 5000x5000 Resize.
  EXPECT_EQ(log_, (std::vector<std::wstring>{L"down 1 0,0", L"move 1 0,-300", L"up 1 0,-300", L"Resize 0 2500x7000",
                                             L"Resize 1 2500x7000", L"Resize 0 2500x7000", L"Resize 0 5000x5000"}));
  std::string t = tvx_to_utf8(tvx_transcript());
  // A negative width and a drag with a single coordinate are refused. Both are reported, neither
  // adds to the log, and the events after them still run.
  EXPECT_NE(t.find("event not applicable to \"Pelmar2\": resize PMR_MAIN -1 7000"), std::string::npos) << t;
  EXPECT_NE(t.find("event not applicable to \"Pelmar2\": drag PMR_MAIN.SplitImg 10"), std::string::npos) << t;
}

TEST_F(Forms, ModalFormsAndTheOpenFormsCollection) {
  vb::Form main(L"MAIN", L"main");
  vb::Form second(L"SUB1", L"sub 1");
  vb::Form third(L"SUB2", L"sub 2");
  auto* ok = third.Add<vb::CommandButton>(L"cmdOK");
  int answer = 0;
  ok->Click = [&] {
    // The message box runs inside the click handler and takes its answer from the next queued
    // line, so "msgbox no" has to follow the press directly.
    answer = vb::MsgBox(L"保存しますか?", vb::vbYesNo);
    // Set before Unload, because unloading ends the modal Show, which then returns this value.
    third.ModalResult = 1;
    third.Unload();
  };
  main.Show();
  second.Show();
  tvx_events_push(L">> press SUB2.cmdOK\n>> msgbox no\n");
  EXPECT_EQ(third.Show(vb::vbModal), 1);
  EXPECT_EQ(answer, vb::vbNo);
  EXPECT_NE(tvx_transcript().find(L"[UI] message box \"Varnex\": 保存しますか? -> No\n"), std::wstring::npos);
  // A copy of the list, in the order the forms were shown. Unloading forms in the loop below
  // changes vb::Forms() but not this vector.
  std::vector<vb::Form*> open = vb::Forms();
  ASSERT_EQ(open.size(), 2u);
  EXPECT_EQ(open[0], &main);
  // Close all but the first, backwards.
  for (size_t i = open.size(); i-- > 1;) open[i]->Unload();
  EXPECT_EQ(vb::Forms(), std::vector<vb::Form*>{&main});
  // Form names are found without regard to case.
  EXPECT_EQ(vb::FindForm(L"main"), &main);
  main.Unload();
}

TEST_F(Forms, SettingsAndFiles) {
  // Starts from an empty registry so that settings written by earlier runs can't decide the
  // result.
  tvxtest::UseFreshRegistry();
  vb::SaveSetting(L"Pelmar2", L"Settings", L"PmrMode", L"70000");
  EXPECT_EQ(vb::GetSettingInt(L"Pelmar2", L"Settings", L"PmrMode", 5), 5);  // not 16 bits
  vb::SaveSetting(L"Pelmar2", L"Settings", L"PmrMode", L"12");
  EXPECT_EQ(vb::GetSettingInt(L"Pelmar2", L"Settings", L"PmrMode", 5), 12);
  EXPECT_EQ(::GetSetting(L"Pelmar2", L"Settings", L"PmrMode", L""), L"12");  // the shared registry
  std::string dir = tvxtest::SandboxDir() + "/vbfiles";
  std::filesystem::remove_all(dir);
  std::filesystem::create_directories(dir + "/sub");
  std::wstring w = tvx_to_windows(dir);
  int out = vb::OpenFile(w + L"\\pelmar.ret", vb::ForOutput);
  ASSERT_NE(out, 0);
  EXPECT_TRUE(vb::PrintLine(out, L"NO SELECT"));
  EXPECT_TRUE(vb::PrintLine(out, L"部品"));
  vb::CloseFile(out);
  // Lines end in CR LF and the text is stored in Shift_JIS, where the two characters of the second
  // line take the four bytes 95 94 95 69.
  EXPECT_EQ(tvxtest::ReadFile(dir + "/pelmar.ret"), "NO SELECT\r\n\x95\x94\x95\x69\r\n");
  // Opened under a name in upper case although the file on disk is in lower case: paths have to
  // match as they do on Windows.
  int in = vb::OpenFile(w + L"\\PELMAR.RET", vb::ForInput);
  ASSERT_NE(in, 0);
  std::wstring line;
  ASSERT_TRUE(vb::LineInput(in, &line));
  EXPECT_EQ(line, L"NO SELECT");
  ASSERT_TRUE(vb::LineInput(in, &line));
  EXPECT_EQ(line, L"部品");
  // The end is reported as soon as the last line has been read, before any read fails. A further
  // LineInput returns false.
  EXPECT_TRUE(vb::EndOfFile(in));
  EXPECT_FALSE(vb::LineInput(in, &line));
  vb::CloseFile(in);
  // This file is in the directory but must not turn up in the listing below.
  tvxtest::WriteFile(dir + "/pagefile.sys", "x");
  std::vector<std::wstring> names;
  // The call with a pattern starts a listing and the calls without arguments continue it until an
  // empty name comes back. vbDirectory adds directories to the plain files.
  for (std::wstring n = vb::Dir(w + L"\\*", vb::vbDirectory); !n.empty(); n = vb::Dir()) names.push_back(n);
  // Sorted because the test does not rely on the order in which Dir returns names.
  std::sort(names.begin(), names.end());
  EXPECT_EQ(names, (std::vector<std::wstring>{L"pelmar.ret", L"sub"}));
  EXPECT_EQ(vb::Dir(w + L"\\*.none"), L"");
  EXPECT_TRUE(vb::Name(w + L"\\pelmar.ret", w + L"\\pelmar.ret2"));
  EXPECT_TRUE(vb::FileExists(w + L"\\PELMAR.RET2"));
  EXPECT_FALSE(vb::Name(w + L"\\missing", w + L"\\x"));
  EXPECT_TRUE(vb::Kill(w + L"\\*.ret2"));
  EXPECT_FALSE(vb::FileExists(w + L"\\pelmar.ret2"));
  // The same pattern matches nothing the second time, and deleting nothing counts as failure.
  EXPECT_FALSE(vb::Kill(w + L"\\*.ret2"));
}

TEST_F(Forms, LineInputEndsALineAtCrLfAtLfAndAtALoneCr) {
  struct Case {
    const char* name;
    std::string bytes;
    std::vector<std::wstring> lines;
  };
  // CR LF counts as one ending, and an ending at the very end of the file adds no empty line. In
  // "mixed", A ends at CR LF, the lone CR after it gives an empty line, B ends at LF and C at the
  // last CR.
  const Case cases[] = {
      {"crlf", "A=1\r\nB=2\r\n", {L"A=1", L"B=2"}},
      {"lf", "A=1\nB=2", {L"A=1", L"B=2"}},
      {"lone cr", "A=1\rB=2\r", {L"A=1", L"B=2"}},
      {"empty lines", "\r\rA\r\n\nB", {L"", L"", L"A", L"", L"B"}},
      {"cr at the end", "A\r", {L"A"}},
      {"mixed", "A\r\n\rB\nC\r", {L"A", L"", L"B", L"C"}},
  };
  std::string dir = tvxtest::SandboxDir() + "/lineinput";
  std::filesystem::create_directories(dir);
  for (const Case& c : cases) {
    tvxtest::WriteFile(dir + "/def.txt", c.bytes);
    int in = vb::OpenFile(tvx_to_windows(dir) + L"\\def.txt", vb::ForInput);
    ASSERT_NE(in, 0) << c.name;
    std::vector<std::wstring> got;
    std::wstring line;
    while (vb::LineInput(in, &line)) got.push_back(line);
    EXPECT_TRUE(vb::EndOfFile(in)) << c.name;
    // Closed in each round, because the next case rewrites the same file.
    vb::CloseFile(in);
    EXPECT_EQ(got, c.lines) << c.name;
  }
}

TEST_F(Forms, DrivesComeFromTheDriveTable) {
  TvxDrive d;
  d.root = tvxtest::SandboxDir();
  d.label = L"DATA";
  // The drive table is shared by the process, so the entry is removed again at the end of the
  // test.
  tvx_set_drive(L'D', d);
  vb::Form f(L"F", L"f");
  auto* drives = f.Add<vb::DriveListBox>(L"drv");
  EXPECT_GE(drives->Find(L"d: [DATA]"), 0);
  // The drive can be given as "D:", while the list shows and returns it in lower case with its
  // label.
  drives->SetDrive(L"D:");
  EXPECT_EQ(drives->Drive(), L"d: [DATA]");
  tvx_remove_drive(L'D');
}

}  // namespace

// A module's dialog takes right clicks too: the item is chosen, then the parent is asked.
namespace {
// A window procedure is a plain function and can't capture, so it records into this global.
std::vector<std::wstring> g_rclicks;
LRESULT CALLBACK RClickHostProc(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam) {
  // For WM_CONTEXTMENU wParam holds the window that was clicked, from which the control's id is
  // read.
  if (msg == WM_CONTEXTMENU) g_rclicks.push_back(L"context " + std::to_wstring(GetDlgCtrlID(reinterpret_cast<HWND>(wParam))));
  // NM_RCLICK is negative while the code field is unsigned, hence the cast before comparing.
  if (msg == WM_NOTIFY && reinterpret_cast<NMHDR*>(lParam)->code == static_cast<UINT>(NM_RCLICK))
    g_rclicks.push_back(L"rclick " + std::to_wstring(reinterpret_cast<NMHDR*>(lParam)->idFrom));
  return DefWindowProcW(hwnd, msg, wParam, lParam);
}
}  // namespace

TEST(DialogRightClick, ListsAndOtherControlsTakeARightClick) {
  WNDCLASSW wc{};
  wc.lpfnWndProc = RClickHostProc;
  wc.lpszClassName = L"RClickHostClass";
  RegisterClassW(&wc);
  HWND host = CreateWindowExW(0, L"RClickHostClass", L"RClickHost", WS_OVERLAPPEDWINDOW | WS_VISIBLE, 0, 0, 400, 300,
                              nullptr, nullptr, nullptr, nullptr);
  // For a child window the menu argument carries the control id. The events below name the
  // controls by these numbers, 10 and 11.
  HWND list = CreateWindowExW(0, L"ListBox", L"", WS_CHILD | WS_VISIBLE | LBS_NOTIFY, 0, 0, 100, 100, host,
                              reinterpret_cast<HMENU>(10), nullptr, nullptr);
  for (const wchar_t* item : {L"a", L"b"}) SendMessageW(list, LB_ADDSTRING, 0, reinterpret_cast<LPARAM>(item));
  CreateWindowExW(0, L"SysTreeView32", L"", WS_CHILD | WS_VISIBLE, 100, 0, 100, 100, host,
                  reinterpret_cast<HMENU>(11), nullptr, nullptr);
  // Selects the window by its caption; the right clicks that follow are looked up among its
  // controls.
  ASSERT_TRUE(tvx_ui_dispatch(L"target", {L"RClickHost"}));
  ASSERT_TRUE(tvx_ui_dispatch(L"rclick", {L"10", L"b"}));
  EXPECT_EQ(SendMessageW(list, LB_GETCURSEL, 0, 0), 1);
  ASSERT_TRUE(tvx_ui_dispatch(L"rclick", {L"11"}));
  // An item that is not in the list is refused, and the parent gets no message for it, as the log
  // below confirms.
  EXPECT_FALSE(tvx_ui_dispatch(L"rclick", {L"10", L"zz"}));
  // The tree sends NM_RCLICK to its parent before WM_CONTEXTMENU arrives, while the list box
  // causes just the latter.
  EXPECT_EQ(g_rclicks, (std::vector<std::wstring>{L"context 10", L"rclick 11", L"context 11"}));
  DestroyWindow(host);
}

namespace {

TEST_F(Forms, WhileAModalFormIsShownTheOtherFormsTakeNoEvents) {
  vb::Form main(L"MAIN", L"main");
  auto* reload = main.Add<vb::CommandButton>(L"cmdEdit");
  auto* mainText = main.Add<vb::TextBox>(L"txt");
  vb::Form editor(L"EDIT", L"folder editor");
  auto* ok = editor.Add<vb::CommandButton>(L"cmdOK");
  vb::Form later(L"LATER", L"later");
  auto* laterText = later.Add<vb::TextBox>(L"txt");
  int reloads = 0;
  reload->Click = [&] { ++reloads; };
  ok->Click = [&] {
    editor.ModalResult = 1;
    editor.Unload();
  };
  later.Show();
  main.Show();
  // Forms shown while the editor is up take events; the others are refused, close included.
  tvx_events_push(L">> press MAIN.cmdEdit\n>> set MAIN.txt x\n>> close MAIN\n>> resize MAIN 100 100\n"
                  L">> mouse down MAIN.txt 1,1\n>> inspect MAIN\n>> press EDIT.cmdOK\n");
  // The modal Show works through the queue itself and returns when the press on EDIT.cmdOK, the
  // last event, unloads the editor. The refused events before it must not stop the run.
  EXPECT_EQ(editor.Show(vb::vbModal), 1);
  EXPECT_EQ(reloads, 0);
  EXPECT_EQ(mainText->Text(), L"");
  EXPECT_TRUE(main.Loaded());
  std::vector<std::wstring> lines = Lines();
  // Each refusal is reported under the caption of the modal form, not under that of the form the
  // event named.
  for (const wchar_t* refused : {L"press MAIN.cmdEdit", L"set MAIN.txt x", L"close MAIN", L"resize MAIN 100 100",
                                 L"mouse down MAIN.txt 1,1"})
    EXPECT_NE(std::find(lines.begin(), lines.end(),
                        std::wstring(L"[UI] event not applicable to \"folder editor\": ") + refused),
              lines.end())
        << tvx_to_utf8(refused);
  EXPECT_NE(std::find(lines.begin(), lines.end(), L"[UI] form MAIN \"main\""), lines.end());  // inspect looks only
  // The modal form gone, the others take events again.
  EXPECT_TRUE(vb::Dispatch(L"press", {L"MAIN.cmdEdit"}));
  EXPECT_TRUE(vb::Dispatch(L"set", {L"LATER.txt", L"y"}));
  EXPECT_EQ(reloads, 1);
  EXPECT_EQ(laterText->Text(), L"y");
  tvx_events_clear();
  main.Unload();
  later.Unload();
}

TEST_F(Forms, TreeNodesAreNamedByKeyTextOrPathOfTexts) {
  vb::Form f(L"LIB", L"library");
  auto* tree = f.Add<vb::TreeView>(L"tv");
  tree->Add(L"", vb::tvwLast, L"K1", L"部品", 1);
  tree->Add(L"K1", vb::tvwChild, L"K2", L"ボルト", 1);
  tree->Add(L"K2", vb::tvwChild, L"K3", L"M10", 1);
  tree->Add(L"", vb::tvwLast, L"K4", L"記号", 1);
  // Text alone can't tell this folder from K2, nor K6 from K3, so the cases below reach them by
  // path.
  tree->Add(L"K4", vb::tvwChild, L"K5", L"ボルト", 1);  // the same folder name in another branch
  tree->Add(L"K5", vb::tvwChild, L"K6", L"M10", 1);
  tree->Add(L"", vb::tvwLast, L"a/b", L"slash key", 1);
  std::vector<std::wstring> clicks;
  tree->NodeClick = [&](vb::Node* n) { clicks.push_back(n->Key); };
  f.Show();
  struct Case {
    const wchar_t* ref;
    const wchar_t* key;  // null: refused
  };
  // A path has to name each level: "記号/ボルト/M10" leads from K4 through K5 to K6, while "記号/M10"
  // skips one and is refused. Empty parts, from a slash at either end, are refused too. "a/b" is
  // matched as a key although it looks like a path.
  const Case cases[] = {
      {L"記号/ボルト/M10", L"K6"}, {L"部品/ボルト", L"K2"}, {L"K4", L"K4"},     {L"a/b", L"a/b"},
      {L"K3", nullptr},  // by its key under closed nodes: not to be clicked
      {L"記号/M10", nullptr},      {L"記号/", nullptr},     {L"/記号", nullptr}, {L"なし/ボルト", nullptr},
  };
  for (const Case& c : cases) {
    clicks.clear();
    // Closes the folders again before each case, since a path opens them on its way. K3 is refused
    // just because its parents are closed.
    for (const auto& n : {L"K1", L"K2", L"K4", L"K5"}) tree->SetExpanded(tree->Find(n), false);
    bool ok = vb::Dispatch(L"select", {L"LIB.tv", c.ref});
    EXPECT_EQ(ok, c.key != nullptr) << tvx_to_utf8(c.ref);
    // One click is raised, for the named node; opening the folders above it raises none.
    if (c.key) EXPECT_EQ(clicks, std::vector<std::wstring>{c.key}) << tvx_to_utf8(c.ref);
  }
  // The path opens the nodes above on the way.
  for (const auto& n : {L"K1", L"K2", L"K4", L"K5"}) tree->SetExpanded(tree->Find(n), false);
  EXPECT_TRUE(vb::Dispatch(L"dblclick", {L"LIB.tv", L"記号/ボルト/M10"}));
  EXPECT_TRUE(tree->Find(L"K4")->Expanded && tree->Find(L"K5")->Expanded);
  // Nodes in the other branch stay closed, even though it holds the same texts.
  EXPECT_FALSE(tree->Find(L"K1")->Expanded);
  EXPECT_EQ(tree->SelectedItem()->Key, L"K6");
  // On a tree node, check with 1 expands it, the counterpart of the 0 that collapsed R in the
  // controls test.
  EXPECT_TRUE(vb::Dispatch(L"check", {L"LIB.tv", L"部品/ボルト", L"1"}));
  EXPECT_TRUE(tree->Find(L"K2")->Expanded);
  f.Unload();
}

}  // namespace
