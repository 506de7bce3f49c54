// The open and save dialog's parts: the typed-name parser and name patterns, the initial type and
// version, the header's sort mark, and the list, tree and folder box over a folder of the sandbox.
#include <fstream>

#include "file_config.h"
#include "file_dialog.h"
#include "file_module.h"
#include "file_unit_fixture.h"
#include "tvx_regkey.h"

namespace {

// Checks the file dialog from its pure helpers up to the whole window. The plain TEST cases call
// static functions with fixed numbers and need no host. The FileDialogParts cases open a modeless
// dialog over a small sandbox folder and ask its list, tree, folder box and buttons directly;
// selecting a folder in the tree also moves the dialog and its list. The last case runs the
// exported functions, which are modal, so their events are queued before the call. Settings reach
// the dialog through the registry and therefore have to be written before it is created.
std::vector<std::wstring> Parse(const wchar_t* text) {
  CStringArray names;
  Tvx_ParseFileNames(text, names);
  std::vector<std::wstring> out;
  for (INT_PTR i = 0; i < names.GetSize(); ++i) out.push_back(static_cast<const wchar_t*>(names[i]));
  return out;
}

TEST(FileDialogNames, TypedNamesAndPatterns) {
  struct Case {
    const wchar_t* text;
    std::vector<std::wstring> names;
  } cases[] = {
      {L"  plan.dwg  ", {L"plan.dwg"}},
      {L"\"a.dwg\" \"b c.dwg\"", {L"a.dwg", L"b c.dwg"}},
      {L"\"a.dwg\"\"b.dwg\" rest", {L"a.dwg", L"b.dwg", L"rest"}},
      {L"\"open.dwg", {L"\"open.dwg"}},  // never closed: one name with its quote
      {L"\"\" \" \" x", {L"x"}},          // empty quoted names are dropped
      {L"", {}},
  };
  for (const Case& c : cases) EXPECT_EQ(Parse(c.text), c.names) << c.text;

  // The type supplies the extension when the name has none: 0 gives .dwg, 1 gives .dxf and 3 gives
  // .*. A trailing dot is absorbed, so "A*." with type 1 becomes "A*.dxf", while "*.dxf" keeps its
  // own extension. An empty result means the text is no pattern: it has no wildcard, contains a
  // path, or holds a character such as "|".
  struct Pattern {
    const wchar_t* name;
    int type;
    const wchar_t* pattern;
  } patterns[] = {
      {L"A*", 0, L"A*.dwg"}, {L"A*.", 1, L"A*.dxf"},  {L"*.dxf", 3, L"*.dxf"}, {L"a?", 3, L"a?.*"},
      {L"plan", 0, L""},     {L"C:\\*.dwg", 0, L""}, {L"a|*", 0, L""},
  };
  for (const Pattern& p : patterns) EXPECT_STREQ(Tvx_MakeNamePattern(p.name, p.type), p.pattern) << p.name;
}

TEST(FileDialogNames, InitialTypeAndVersionOfASaveFormat) {
  // Types run from 0 to 2 and versions from 0 to 7. The codes 0 and 99, which have no entry of
  // their own, fall back to type 0 and version 0, the same pair as code 64.
  struct Case {
    int code, type, version;
  } cases[] = {{1, 1, 7},  {8, 0, 6},  {12, 0, 5}, {13, 1, 5}, {14, 2, 1}, {62, 2, 1}, {24, 0, 4}, {25, 1, 4},
               {36, 0, 3}, {37, 1, 3}, {48, 0, 2}, {49, 1, 2}, {60, 0, 1}, {61, 1, 1}, {64, 0, 0}, {65, 1, 0},
               {66, 2, 0}, {0, 0, 0},  {99, 0, 0}};
  for (const Case& c : cases) {
    // Starting from -1, which is no valid result, exposes an output that the function leaves
    // unset.
    int type = -1, version = -1;
    Tvx_InitialTypeVersion(c.code, type, version);
    EXPECT_EQ(type, c.type) << c.code;
    EXPECT_EQ(version, c.version) << c.code;
  }
}

TEST(FileDialogHeader, SortTriangleAndTextMargins) {
  const RECT item{100, 0, 180, 20};  // e = 5
  POINT c[3];
  // The mark is placed from the item's right edge, 180: its corners lie between x 164 and 175.
  // With true the tip is on top at (169, 5) above a base at y 14; with false the tip is at the
  // bottom at (169, 15).
  CSortHeaderCtrl::SortTriangle(item, true, c);
  EXPECT_EQ(c[0].x, 169);
  EXPECT_EQ(c[0].y, 5);
  EXPECT_EQ(c[1].x, 175);
  EXPECT_EQ(c[1].y, 14);
  EXPECT_EQ(c[2].x, 164);
  EXPECT_EQ(c[2].y, 14);
  CSortHeaderCtrl::SortTriangle(item, false, c);
  EXPECT_EQ(c[0].x, 174);
  EXPECT_EQ(c[1].x, 169);
  EXPECT_EQ(c[1].y, 15);
  EXPECT_EQ(c[2].x, 164);
  EXPECT_EQ(c[2].y, 5);
  const RECT inner{102, 2, 178, 18};
  // The margin is e on both sides: 102 + 5 = 107 and 178 - 5 = 173. With the sort mark the right
  // side gives up another 15 pixels and ends at 158, clear of the mark that begins at 164.
  EXPECT_EQ(CSortHeaderCtrl::TextRect(item, inner, false).left, 107);
  EXPECT_EQ(CSortHeaderCtrl::TextRect(item, inner, false).right, 173);
  EXPECT_EQ(CSortHeaderCtrl::TextRect(item, inner, true).right, 158);
}

TEST(FileDialogButton, IconPlacementOfPressedButtonsAndToggles) {
  const RECT item{0, 0, 24, 24};
  // Centred: (24 - 16) / 2 = 4. A pressed button moves its icon by one pixel each way, but a
  // checked toggle does not. An odd remainder is rounded down, as in (23 - 16) / 2 = 3 below.
  EXPECT_EQ(CTvxBtn::IconPosition(item, CSize(16, 16), false, false), CPoint(4, 4));
  EXPECT_EQ(CTvxBtn::IconPosition(item, CSize(16, 16), true, false), CPoint(5, 5));
  EXPECT_EQ(CTvxBtn::IconPosition(item, CSize(16, 16), true, true), CPoint(4, 4));  // a checked toggle
  EXPECT_EQ(CTvxBtn::IconPosition(RECT{0, 0, 23, 23}, CSize(16, 16), false, false), CPoint(3, 3));
}

// Gives each case a Work folder with two sub-folders, two drawings and a text file. The files are
// created out of name order, and c.txt is there to be filtered out.
class FileDialogParts : public filetest::FileUnitTest {
 protected:
  FileDialogParts() : FileUnitTest("dialog") {}
  void SetUp() override {
    // The base must run first, because it sets dir_ and starts the host.
    FileUnitTest::SetUp();
    std::filesystem::create_directories(dir_ + "/Work/Sub/Deep");
    std::filesystem::create_directories(dir_ + "/Work/Empty");
    for (const char* name : {"b.dwg", "a.dwg", "c.txt"}) std::ofstream(dir_ + "/Work/" + name) << "AC1032";
  }
  // The dialog as a modeless window in a mode, its settings written before.
  std::unique_ptr<CNewFileDialog> Open(int mode, int splitter = -1) {
    // The dialog takes its initial folder and splitter offset from these values, so they come
    // before its creation. A splitter of -1 is stored as 0xFFFFFFFF and asks for the middle
    // position. The caller owns the dialog and destroys its window.
    CTvxRegKey key;
    key.Open(Tvx_FileSettingsKey(), 1);
    key.SetString(L"Folder", Win("Work").c_str());
    key.SetDword(L"Splitter", static_cast<DWORD>(splitter));
    auto dialog = std::make_unique<CNewFileDialog>(mode, nullptr, nullptr);
    EXPECT_TRUE(dialog->Create(CNewFileDialog::IDD, nullptr));
    return dialog;
  }
  // Joins the first column in display order with a space after each name, so that one string
  // comparison covers order, filter and count.
  static std::wstring Rows(CListCtrl* list) {
    std::wstring rows;
    for (int i = 0; i < list->GetItemCount(); ++i) rows += std::wstring(list->GetItemText(i, 0)) + L" ";
    return rows;
  }
};

TEST_F(FileDialogParts, TheListShowsTheInitialFolderSortedAndFiltered) {
  auto dialog = Open(kTvxDlgOpen);
  EXPECT_STREQ(dialog->GetCurrentFolder(), Win("Work").c_str());
  auto* list = static_cast<CShellListCtr*>(dialog->GetListWindow());
  EXPECT_EQ(Rows(list), L"Empty Sub a.dwg b.dwg ");  // folders first, then the drawings by name
  CString count;
  dialog->GetDlgItemText(141, count);
  EXPECT_STREQ(count, L"4件");
  // Item numbers count the folders too: Empty and Sub are 0 and 1, which makes a.dwg number 2.
  EXPECT_STREQ(dialog->GetItemFileName(2), L"a.dwg");
  EXPECT_TRUE(dialog->IsDrawingItem(2));
  EXPECT_FALSE(dialog->IsDrawingItem(0));
  // The file holds six bytes; sizes are rounded up to whole kilobytes.
  EXPECT_STREQ(list->CellText(2, 1), L"1KB");
  EXPECT_STREQ(list->CellText(0, 1), L"");  // folders show no size
  list->Sort(0, false);
  // Descending order is the exact reverse of the whole list, so the folders move to the end.
  EXPECT_EQ(Rows(list), L"b.dwg a.dwg Sub Empty ");
  dialog->DestroyWindow();
}

TEST_F(FileDialogParts, SizesSortAsSixtyFourBitValues) {
  std::filesystem::create_directories(dir_ + "/Big");
  std::ofstream(dir_ + "/Big/three.dwg").close();
  std::ofstream(dir_ + "/Big/one.dwg").close();
  std::ofstream(dir_ + "/Big/twin.dwg").close();
  // 3 GB is 3221225472 bytes, above the signed 32-bit limit of 2147483647. A comparison in signed
  // 32 bits would take it as negative and put it before the 1 GB files.
  std::filesystem::resize_file(dir_ + "/Big/three.dwg", 3ull << 30);  // sparse
  std::filesystem::resize_file(dir_ + "/Big/one.dwg", 1ull << 30);
  std::filesystem::resize_file(dir_ + "/Big/twin.dwg", 1ull << 30);
  auto dialog = Open(kTvxDlgOpen);
  CShellTreeCtrl* tree = static_cast<CShellTreeCtrl*>(dialog->GetDlgItem(111));
  // The dialog opened in Work; the selection in the tree is what fills the list from Big.
  ASSERT_TRUE(tree->SelectPath(Win("Big").c_str()));
  auto* list = static_cast<CShellListCtr*>(dialog->GetListWindow());
  list->Sort(1, true);
  EXPECT_EQ(Rows(list), L"one.dwg twin.dwg three.dwg ");  // equal sizes by name
  // 3 x 1024 x 1024 = 3145728 kilobytes.
  EXPECT_STREQ(list->CellText(2, 1), L"3145728KB");
  dialog->DestroyWindow();
}

TEST_F(FileDialogParts, TheTreeExpandsLazilyAndFindsFoldersByPath) {
  auto dialog = Open(kTvxDlgOpen);
  auto* tree = static_cast<CShellTreeCtrl*>(dialog->GetDlgItem(111));
  const std::wstring work = Win("Work");
  // Paths match regardless of case, with or without a trailing backslash. Files, missing folders,
  // an unknown drive and a text longer than MAX_PATH are refused with false.
  struct Case {
    std::wstring path;
    bool found;
  } cases[] = {
      {work + L"\\Sub", true},    {work + L"\\sub\\", true},  {L"C:", true},        {L"C:\\", true},
      {work + L"\\a.dwg", false}, {work + L"\\None", false}, {L"Q:\\", false},     {std::wstring(300, L'x'), false},
  };
  for (const Case& c : cases) EXPECT_EQ(tree->SelectPath(c.path.c_str()), c.found) << std::string(c.path.begin(), c.path.end());
  ASSERT_TRUE(tree->SelectPath((work + L"\\Empty").c_str()));
  EXPECT_STREQ(dialog->GetCurrentFolder(), (work + L"\\Empty").c_str());
  HTREEITEM empty = tree->GetSelectedItem();
  // Whether a folder has sub-folders is settled when it is expanded, so the child count is read
  // after this call.
  tree->Expand(empty, TVE_EXPAND);
  TVITEMW item{};
  item.mask = TVIF_CHILDREN;
  item.hItem = empty;
  tree->GetItem(&item);
  EXPECT_EQ(item.cChildren, 0);  // no sub-folders: the expand button goes

  // The desktop's children: the computer and the desktop folder's items, never the control panel.
  HTREEITEM root = tree->GetRootItem();
  EXPECT_STREQ(tree->GetItemText(root), L"デスクトップ");
  std::wstring children;
  for (HTREEITEM c = tree->GetChildItem(root); c; c = tree->GetNextSiblingItem(c))
    children += std::wstring(tree->GetItemText(c)) + L"|";
  EXPECT_EQ(children.find(L"コントロール パネル"), std::wstring::npos) << children;
  EXPECT_NE(children.find(L"コンピューター"), std::wstring::npos) << children;

  // A folder created in a node that was expanded is added as its last child.
  ASSERT_TRUE(tree->SelectPath(work.c_str()));
  // The node has to be expanded before the folder is created, since this case is about adding to
  // children already loaded. "Aaa" would sort before Empty and Sub, so finding it last proves that
  // it was appended.
  tree->Expand(tree->GetSelectedItem(), TVE_EXPAND);
  ASSERT_TRUE(tree->CreateSubfolder(L"Aaa"));
  HTREEITEM last = nullptr;
  for (HTREEITEM c = tree->GetChildItem(tree->GetSelectedItem()); c; c = tree->GetNextSiblingItem(c)) last = c;
  EXPECT_STREQ(tree->GetItemText(last), L"Aaa");
  // The name exists by now, so a second creation has to fail.
  EXPECT_FALSE(tree->CreateSubfolder(L"Aaa"));
  dialog->DestroyWindow();
}

TEST_F(FileDialogParts, TheFolderBoxShowsThePathUnderItsDrive) {
  auto dialog = Open(kTvxDlgOpen);
  auto* tree = static_cast<CShellTreeCtrl*>(dialog->GetDlgItem(111));
  auto* combo = static_cast<CShellComboBox*>(dialog->GetDlgItem(198));
  ASSERT_TRUE(tree->SelectPath((Win("Work") + L"\\Sub").c_str()));
  // The entry list: the desktop (0), its folders (1) with the drives of the computer (2).
  std::vector<int> entries;
  // Entries() holds the standing entries without the items of the current path; ShownIndents()
  // below includes them. The difference between the two is the number of path levels.
  for (CShellComboBoxItem* e : combo->Entries()) entries.push_back(e->indent);
  EXPECT_EQ(entries.front(), 0);
  std::vector<int> shown = combo->ShownIndents();
  // Below drive C: one item per level of the path, indents 3 and more, the last one selected.
  const std::wstring sub = Win("Work") + L"\\Sub";
  // Each backslash stands for one level under the drive. For C:\a\b that is 2 levels with indents
  // 3 and 4, and the selected item has indent 2 + 2 = 4.
  const int levels = static_cast<int>(std::count(sub.begin(), sub.end(), L'\\'));
  EXPECT_EQ(static_cast<int>(shown.size() - entries.size()), levels) << levels;
  EXPECT_EQ(shown[static_cast<std::size_t>(combo->GetCurSel())], 2 + levels);
  CString text;
  combo->GetWindowText(text);
  EXPECT_STREQ(text, (Win("Work") + L"\\Sub").c_str());
  // The returned item list belongs to the caller and is freed below with CoTaskMemFree.
  LPITEMIDLIST picked = combo->GetSelectedFolder();
  wchar_t path[MAX_PATH];
  EXPECT_TRUE(SHGetPathFromIDListW(picked, path));
  EXPECT_STREQ(path, (Win("Work") + L"\\Sub").c_str());
  CoTaskMemFree(picked);

  LPITEMIDLIST desktop = nullptr;
  SHGetSpecialFolderLocation(nullptr, CSIDL_DESKTOP, &desktop);
  // The desktop is a standing entry, so the selection returns to index 0 and the box shows its
  // display name in place of a path.
  combo->ShowFolder(desktop);
  EXPECT_EQ(combo->GetCurSel(), 0);
  combo->GetWindowText(text);
  EXPECT_STREQ(text, L"デスクトップ");
  CoTaskMemFree(desktop);
  dialog->DestroyWindow();
}

TEST_F(FileDialogParts, TheToolButtonsShowTheModulesPicturesAndTooltips) {
  auto dialog = Open(kTvxDlgOpen);
  struct Case {
    UINT id;
    int icon;
    const wchar_t* tip;
    bool toggle;
  } const cases[] = {
      {114, 113, L"直前に表示したフォルダへ移動", false}, {115, 128, L"1つ上のフォルダへ", false},
      {116, 117, L"新しいフォルダの作成", false},       {135, 119, L"図面サイズ", true},
      {134, 121, L"備考", true},                         {132, 123, L"設定", false},
      {131, 125, L"更新", false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.id);
    // The cast gives null if the control is not attached to a CTvxBtn object, which the next check
    // reports.
    auto* button = dynamic_cast<CTvxBtn*>(dialog->GetDlgItem(c.id));
    ASSERT_NE(button, nullptr);
    EXPECT_EQ(button->IconId(), c.icon);
    ASSERT_TRUE(button->HasIcon());
    EXPECT_EQ(button->InactiveIcon(), nullptr);
    ICONINFO info{};
    ASSERT_TRUE(GetIconInfo(button->NormalIcon(), &info));
    // For an icon GetIconInfo reports the centre as the hotspot, so 8 doubled gives a width of 16.
    EXPECT_EQ(info.xHotspot * 2, 16u);
    EXPECT_EQ(info.yHotspot * 2, 16u);
    // A picture, not a blank: its corner is transparent, a good part of it is not.
    int w = 0, h = 0;
    std::vector<BYTE> px;
    ASSERT_TRUE(tvx_bitmap_pixels(info.hbmColor, w, h, px));
    // GetIconInfo creates both bitmaps for the caller. They can be deleted here because the pixels
    // are already copied into px.
    DeleteObject(info.hbmColor);
    DeleteObject(info.hbmMask);
    EXPECT_EQ(px[3], 0);
    int opaque = 0;
    // Pixels take four bytes with alpha last, so the loop starts at 3 and steps by 4. More than 40
    // of the 256 pixels must be fully opaque.
    for (std::size_t i = 3; i < px.size(); i += 4) opaque += px[i] == 0xFF ? 1 : 0;
    EXPECT_GT(opaque, 40);
    EXPECT_EQ(button->GetTooltipText(), c.tip);
    EXPECT_EQ(button->IsToggle(), c.toggle);
  }
  dialog->DestroyWindow();
}

TEST_F(FileDialogParts, ModesTitlesAndTheSplitterTravel) {
  struct Case {
    int mode;
    const wchar_t *title, *ok;
    bool versionShown, paperShown;
  } cases[] = {
      {kTvxDlgOpen, L"TVX標準管理 - 図面を選択", L"開く(&O)", false, false},
      {kTvxDlgSave, L"TVX標準管理 - 図面を保存", L"保存(&S)", true, false},
      {kTvxDlgPlot, L"TVX標準管理 - 連続図面出力", L"出力(&P)", false, true},
      {kTvxDlgMulti, L"ﾌｧｲﾙを選択", L"開く(&O)", false, false},
  };
  for (const Case& c : cases) {
    auto dialog = Open(c.mode, 9999);
    CString title, ok;
    dialog->GetWindowText(title);
    dialog->GetDlgItemText(IDOK, ok);
    EXPECT_STREQ(title, c.title);
    EXPECT_STREQ(ok, c.ok);
    // Reads the control's own style bit. IsWindowVisible would also depend on whether the dialog
    // around it is shown.
    EXPECT_EQ((dialog->GetDlgItem(122)->GetStyle() & WS_VISIBLE) != 0, c.versionShown) << c.mode;
    EXPECT_EQ((dialog->GetDlgItem(149)->GetStyle() & WS_VISIBLE) != 0, c.paperShown) << c.mode;
    if (c.mode == kTvxDlgPlot) EXPECT_TRUE(dialog->IsDlgButtonChecked(149));  // the first batch plot: fixed
    dialog->DestroyWindow();
  }
  // A saved offset beyond the travel is cut to it; the settings keep the bar's position.
  auto dialog = Open(kTvxDlgOpen, 9999);
  // Closing through Cancel still saves the splitter position, which is then read back from the
  // registry.
  dialog->SendMessage(WM_COMMAND, IDCANCEL);
  CTvxRegKey key;
  key.Open(Tvx_FileSettingsKey(), 0);
  const int cut = static_cast<int>(key.GetDword(L"Splitter", 0));
  EXPECT_GT(cut, 0);
  EXPECT_LT(cut, 9999);
  dialog = Open(kTvxDlgOpen, -1);
  dialog->SendMessage(WM_COMMAND, IDCANCEL);
  // -1: the middle of the travel (the bar's position is measured from its own edge).
  EXPECT_NEAR(static_cast<int>(key.GetDword(L"Splitter", 0)), cut / 2, 2);
}

}  // namespace

namespace {

// The texts and shorts of a result list, "|" between them.
std::wstring ListText(resbuf* list) {
  std::wstring text;
  for (resbuf* rb = list; rb; rb = rb->rbnext) {
    if (rb->restype == RTSHORT) text += std::to_wstring(rb->resval.rint) + L"|";
    if (rb->restype == RTSTR) text += std::wstring(rb->resval.rstring) + L"|";
  }
  return text;
}

TEST_F(FileDialogParts, TheExportsHandBackTheChoiceAndNullForCancel) {
  const std::wstring work = Win("Work");
  // Typing a folder and pressing OK moves there and keeps the dialog open; the second pair chooses
  // the names and closes it. Old events are cleared first so that a leftover cannot answer this
  // dialog.
  auto choose = [&](const std::wstring& names) {
    tvx_ui_clear_events();
    tvx_ui_queue_event(L"set 112 \"" + work + L"\"");
    tvx_ui_queue_event(L"ok");
    tvx_ui_queue_event(L"set 112 \"" + names + L"\"");
    tvx_ui_queue_event(L"ok");
  };
  choose(L"\\\"b.dwg\\\" \\\"a.dwg\\\"");
  resbuf* multi = dll_tvx_openmulti(nullptr, nullptr);
  // The list starts with the number of files and keeps the names in typed order, b before a. The
  // caller releases it with acutRelRb.
  EXPECT_EQ(ListText(multi), L"2|0|0|" + work + L"|b.dwg|a.dwg|");
  acutRelRb(multi);
  // The shared selection is emptied once the result is built, so the next call starts without
  // names.
  EXPECT_EQ(Tvx_FileState().selectedFiles.GetSize(), 0);

  // The batch plot: the fixed paper preset at first, the user's choice afterwards; only drawings.
  choose(L"\\\"b.dwg\\\" \\\"a.dwg\\\"");
  resbuf* plot = dll_tvx_openplotex(nullptr);
  // After the file count of 2 comes the paper choice, 1 for the preset. In the next run the press
  // on 148 turns it to 0.
  EXPECT_EQ(ListText(plot), L"2|1|" + work + L"|b.dwg|a.dwg|");
  acutRelRb(plot);
  // c.txt is refused with a message and the dialog stays open, so the events queued after it can
  // change the paper and choose b.dwg.
  choose(L"c.txt");
  tvx_ui_queue_event(L"press 148");
  tvx_ui_queue_event(L"set 112 b.dwg");
  tvx_ui_queue_event(L"ok");
  tvx_transcript_clear();
  plot = dll_tvx_openplotex(nullptr);
  EXPECT_EQ(ListText(plot), L"1|0|" + work + L"|b.dwg|");
  acutRelRb(plot);
  EXPECT_NE(tvx_transcript().find(L"c.txt\\nファイルは印刷できません。"), std::wstring::npos)
      << tvx_transcript();
  // The choice outlives the dialog and serves as the preset of the next batch plot.
  EXPECT_EQ(Tvx_LastFixedPaper(), 0);

  tvx_ui_clear_events();
  tvx_ui_queue_event(L"cancel");
  // Cancel and closing the window both give null instead of an empty list.
  EXPECT_EQ(dll_tvx_openmulti(nullptr, L""), nullptr);
  tvx_ui_queue_event(L"close");
  EXPECT_EQ(dll_tvx_openplotex(nullptr), nullptr);
  // This state belongs to the process and a fresh registry does not reset it. It is put back to 1
  // because the case on modes expects the fixed paper to be checked when run in the same process.
  Tvx_LastFixedPaper() = 1;
}

}  // namespace
