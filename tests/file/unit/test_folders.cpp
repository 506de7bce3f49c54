// The open and save dialog's folder tools: the older remarks files and their import, the
// registered folders' menus and commands, and the folder-jump button's click and arrow parts.
#include <fstream>

#include "file_codepage.h"
#include "file_config.h"
#include "file_dialog.h"
#include "file_folders.h"
#include "file_legacy.h"
#include "file_module.h"
#include "file_remarks.h"
#include "file_unit_fixture.h"
#include "tvx_regkey.h"

namespace {

// A record of an older remarks file: the name and remarks fields in CP932, zero-filled.
std::string Record(const std::wstring& name, const std::wstring& remarks, int recordSize) {
  std::string record(static_cast<std::size_t>(recordSize), '\0');
  std::string n = Tvx_WideToAnsi(name.c_str()), r = Tvx_WideToAnsi(remarks.c_str());
  record.replace(0, n.size(), n);
  // The remarks field is the last 41 bytes, which leaves 268 bytes for the name in a 309-byte
  // record and 25 in a 66-byte one. Both texts must fit their fields: a longer remarks text would
  // make the record grow and shift whatever is appended after it.
  record.replace(static_cast<std::size_t>(recordSize - 41), r.size(), r);
  return record;
}

TEST(LegacyRemarksFiles, RecordSizeCountAndFields) {
  // The extension picks the size: tx6 means 309, while tvx and a path without an extension give
  // 66.
  EXPECT_EQ(Tvx_LegacyRecordSize(L"C:\\w\\dbl_data.tx6"), 309);
  EXPECT_EQ(Tvx_LegacyRecordSize(L"C:\\w\\dbl_data.tvx"), 66);
  EXPECT_EQ(Tvx_LegacyRecordSize(L""), 66);
  // The header takes the room of one record and an incomplete tail does not count, so the result
  // is size / record - 1, not below 0. 617 / 309 is 1, giving 0; 618 / 309 is 2, giving 1; 1000 /
  // 309 is 3, giving 2. A size of 1 << 40 would exceed an int and is held at 0x7FFFFFFF.
  struct Count {
    std::uint64_t size;
    int record, n;
  } counts[] = {{0, 309, 0},   {10, 66, 0},   {131, 66, 0},  {132, 66, 1},          {308, 309, 0},
                {617, 309, 0}, {618, 309, 1}, {927, 309, 2}, {1000, 309, 2}, {1ull << 40, 66, 0x7FFFFFFF}};
  for (const Count& c : counts) EXPECT_EQ(Tvx_LegacyRecordCount(c.size, c.record), c.n) << c.size;

  // The header is never read; a field without a zero byte is taken whole and no further.
  std::string bytes(309, 'H');
  bytes += Record(L"平面図.dwg", L"一階の備考", 309);
  std::string full(309, 'X');
  bytes += full;
  // Seven bytes of a record that was cut short. The total is 3 * 309 + 7 = 934 bytes, so two
  // records follow the header.
  bytes += "partial";
  auto records = Tvx_ParseLegacyRecords(reinterpret_cast<const unsigned char*>(bytes.data()), bytes.size(), 309);
  ASSERT_EQ(records.size(), 2u);
  EXPECT_STREQ(records[0].name, L"平面図.dwg");
  EXPECT_STREQ(records[0].remarks, L"一階の備考");
  EXPECT_EQ(records[1].name.GetLength(), 268);
  EXPECT_EQ(records[1].remarks.GetLength(), 41);

  std::string tvx = std::string(66, '\0') + Record(L"a.dwg", L"", 66);
  records = Tvx_ParseLegacyRecords(reinterpret_cast<const unsigned char*>(tvx.data()), tvx.size(), 66);
  ASSERT_EQ(records.size(), 1u);
  EXPECT_STREQ(records[0].name, L"a.dwg");
  EXPECT_TRUE(records[0].remarks.IsEmpty());

  // A name has to be a plain file name within the folder: empty names, "..", drive prefixes,
  // either kind of slash and wildcards are refused, while an inner space is accepted.
  struct Name {
    const wchar_t* name;
    bool ok;
  } names[] = {{L"plan.dwg", true}, {L"", false},           {L"..", false},      {L"..\\up.dwg", false},
               {L"C:x.dwg", false}, {L"sub/a.dwg", false},  {L"*.dwg", false},   {L"平面 図.dwg", true}};
  for (const Name& n : names) EXPECT_EQ(Tvx_IsLegacyFileName(n.name), n.ok) << n.name;
}

// Keeps every text a window is given.
class TextSpy : public CWnd {
 public:
  // The texts in the order they were set, copied because the message's pointer need not outlive
  // the message.
  std::vector<std::wstring> texts;

 protected:
  // The text is noted first and the message then passed on, so the control still shows it.
  // WM_SETTEXT may carry a null pointer, which is skipped.
  LRESULT WindowProc(UINT msg, WPARAM wParam, LPARAM lParam) override {
    if (msg == WM_SETTEXT && lParam) texts.emplace_back(reinterpret_cast<const wchar_t*>(lParam));
    return CWnd::WindowProc(msg, wParam, lParam);
  }
};

class FolderTools : public filetest::FileUnitTest {
 protected:
  FolderTools() : FileUnitTest("folders") {}
  // The dialog as a modeless window on `folder`, with registered folders and an import mode.
  std::unique_ptr<CNewFileDialog> Open(const std::wstring& folder, const std::vector<std::wstring>& registered = {},
                                       int cnvMode = 0) {
    // The dialog takes its start folder, import mode and folder list from these settings, so they
    // must be written before it is created. Lot holds the count and the entries are numbered from
    // 0: three folders give Lot 3 with Dir00, Dir01 and Dir02.
    CTvxRegKey key;
    key.Open(Tvx_FileSettingsKey(), 1);
    key.SetString(L"Folder", folder.c_str());
    key.SetDword(L"CnvMode", static_cast<DWORD>(cnvMode));
    key.SetDword(L"Lot", static_cast<DWORD>(registered.size()));
    for (std::size_t i = 0; i < registered.size(); ++i) {
      CString name;
      name.Format(L"Dir%02d", static_cast<int>(i));
      key.SetString(name, registered[i].c_str());
    }
    auto dialog = std::make_unique<CNewFileDialog>(kTvxDlgOpen, nullptr, nullptr);
    // An ASSERT cannot stand here, since it returns without a value and this function returns the
    // dialog.
    EXPECT_TRUE(dialog->Create(CNewFileDialog::IDD, nullptr));
    return dialog;
  }
  void WriteBytes(const std::string& name, const std::string& bytes) {
    // Binary mode keeps the bytes as given. The temporary stream closes at the end of the
    // statement, so the file is complete before a dialog looks at it.
    std::ofstream(dir_ + "/" + name, std::ios::binary) << bytes;
  }
  std::wstring RemarksOf(const std::string& name) {
    CString summary, remarks;
    if (!Tvx_ReadDrawingRemarks(Win(name).c_str(), summary, remarks)) return L"<none>";
    return static_cast<const wchar_t*>(remarks);
  }
  // Reads what the open dialog's list holds, without going back to the drawing. The comparison is
  // case-sensitive, so the file's own spelling is needed.
  static std::wstring ListRemarks(CNewFileDialog& dialog, const wchar_t* fileName) {
    auto* list = static_cast<CShellListCtr*>(dialog.GetListWindow());
    for (int i = 0; i < list->GetItemCount(); ++i)
      if (dialog.GetItemFileName(i) == fileName) return list->GetRecord(i)->remarks;
    return L"<no entry>";
  }
};

TEST_F(FolderTools, ImportEmbedsOnlyWhereTheModeAllowsAndMatchesNamesIgnoringCase) {
  Drawing("plan.dwg");
  Drawing("kept.dwg");
  Drawing("cleared.dwg");
  // This drawing really exists one level above the folder. If the import followed
  // "..\\outside.dwg", it would find a file to change.
  Drawing("outside.dwg", 840, 594, 2, dir_ + "/..");
  ASSERT_TRUE(Tvx_EmbedRemarks(Win("kept.dwg").c_str(), L"元の備考", nullptr, nullptr));
  ASSERT_TRUE(Tvx_EmbedRemarks(Win("cleared.dwg").c_str(), L"消える備考", nullptr, nullptr));
  std::string file(309, '\0');
  file += Record(L"PLAN.DWG", L"取り込んだ備考", 309);  // another case than the file's
  file += Record(L"kept.dwg", L"新しい備考", 309);
  file += Record(L"cleared.dwg", L"", 309);
  file += Record(L"missing.dwg", L"どこにもない", 309);
  file += Record(L"..\\outside.dwg", L"外へ", 309);
  WriteBytes("dbl_data.tx6", file);
  const CString path = Win("dbl_data.tx6").c_str(), folder = tvx_to_windows(dir_).c_str();

  // Mode 0: only drawings without remarks take them; the stream and the list take them all.
  auto dialog = Open(folder.GetString());
  TextSpy progress;
  ASSERT_TRUE(progress.SubclassDlgItem(140, dialog.get()));
  // The result counts the drawings embedded, not the records read. Of the five records plan.dwg
  // alone qualifies: kept.dwg and cleared.dwg have remarks of their own, missing.dwg has no file
  // and the last name leaves the folder.
  EXPECT_EQ(dialog->ImportLegacyRemarks(path, folder, 0), 1);
  // Five progress lines, one per record, and at least one more text that puts the field back.
  // Skipped records are announced as well, as the fifth line shows.
  ASSERT_GE(progress.texts.size(), 6u);
  EXPECT_EQ(progress.texts[0], L" 処理中...(1/5):PLAN.DWG");
  EXPECT_EQ(progress.texts[4], L" 処理中...(5/5):..\\outside.dwg");
  // Detached here so that the control goes on under the dialog alone; the spy is a local object
  // and must not stay attached when it goes out of scope.
  progress.UnsubclassWindow();
  EXPECT_EQ(RemarksOf("plan.dwg"), L"取り込んだ備考");
  EXPECT_EQ(RemarksOf("kept.dwg"), L"元の備考");
  EXPECT_EQ(RemarksOf("cleared.dwg"), L"消える備考");
  EXPECT_EQ(RemarksOf("../outside.dwg"), L"<none>");
  CString title, comments;
  // The stream has the new text although the drawing kept its old one. It has a title too, which
  // the record itself does not supply.
  ASSERT_TRUE(Tvx_ReadSummaryStream(folder, L"kept.dwg", title, comments));
  EXPECT_STREQ(comments, L"新しい備考");
  EXPECT_FALSE(title.IsEmpty());
  ASSERT_TRUE(Tvx_ReadSummaryStream(folder, L"plan.dwg", title, comments));  // the file's own name
  EXPECT_STREQ(comments, L"取り込んだ備考");
  EXPECT_EQ(ListRemarks(*dialog, L"plan.dwg"), L"取り込んだ備考");
  EXPECT_EQ(ListRemarks(*dialog, L"kept.dwg"), L"新しい備考");
  CString status;
  dialog->GetDlgItemText(140, status);
  EXPECT_EQ(status.Find(L"処理中"), -1);  // the field gets its text back

  // Mode 1: every record present in the folder is embedded, an empty remarks text as well.
  EXPECT_EQ(dialog->ImportLegacyRemarks(path, folder, 1), 3);
  EXPECT_EQ(RemarksOf("kept.dwg"), L"新しい備考");
  EXPECT_EQ(RemarksOf("cleared.dwg"), L"");
  dialog->DestroyWindow();

  // Empty, missing and header-only files.
  WriteBytes("dbl_data.tvx", "");
  dialog = Open(folder.GetString());
  // An empty or missing file gives -1. The 131-byte file below gives 0 instead: its header is
  // there, but the 65 bytes after it are one short of a record.
  EXPECT_EQ(dialog->ImportLegacyRemarks(Win("dbl_data.tvx").c_str(), folder, 0), -1);
  EXPECT_EQ(dialog->ImportLegacyRemarks(Win("none.tvx").c_str(), folder, 0), -1);
  WriteBytes("dbl_data.tvx", std::string(131, 'x'));
  EXPECT_EQ(dialog->ImportLegacyRemarks(Win("dbl_data.tvx").c_str(), folder, 0), 0);
  dialog->DestroyWindow();
}

TEST_F(FolderTools, TheImportButtonFollowsTheFileSizeAndPrefersTheNewerFile) {
  Drawing("a.dwg");
  std::filesystem::create_directories(dir_ + "/small");
  const std::wstring here = tvx_to_windows(dir_);
  // Ten bytes do not even fill a header, so the button stays disabled although the file exists.
  WriteBytes("small/dbl_data.tvx", std::string(10, 'x'));
  auto dialog = Open(Win("small"));
  EXPECT_FALSE(dialog->GetDlgItem(126)->IsWindowEnabled());
  dialog->DestroyWindow();

  // Both files describe the same drawing with different remarks, so the text that ends up in it
  // tells which file was read.
  WriteBytes("dbl_data.tvx", std::string(66, '\0') + Record(L"a.dwg", L"古い方", 66));
  WriteBytes("dbl_data.tx6", std::string(309, '\0') + Record(L"a.dwg", L"新しい方", 309));
  dialog = Open(here);
  ASSERT_TRUE(dialog->GetDlgItem(126)->IsWindowEnabled());
  // The answer is queued before the click, because the message box asks for it while SendMessage
  // is still running.
  tvx_events_push(L">> msgbox yes\n");
  dialog->SendMessage(WM_COMMAND, MAKEWPARAM(126, BN_CLICKED), 0);
  EXPECT_EQ(RemarksOf("a.dwg"), L"新しい方");
  EXPECT_FALSE(dialog->GetDlgItem(126)->IsWindowEnabled());
  EXPECT_NE(tvx_transcript().find(L"処理終了しました (1 件) -> OK"), std::wstring::npos) << tvx_transcript();
  // No: nothing is imported.
  tvx_transcript_clear();
  tvx_events_push(L">> msgbox no\n");
  // The button is disabled by now. The command goes straight to the dialog, so its handler still
  // runs and asks its question.
  dialog->SendMessage(WM_COMMAND, MAKEWPARAM(126, BN_CLICKED), 0);
  EXPECT_EQ(tvx_transcript().find(L"処理終了"), std::wstring::npos) << tvx_transcript();
  dialog->DestroyWindow();
}

// The states of the arrow menu's items after the dialog prepared it.
std::wstring MenuStates(CMenu& menu) {
  // Items are written as their id, a "g" if greyed and a space; a separator becomes "- ". "32769g
  // 32770 - " is thus a greyed item, an enabled one and a separator. The trailing space belongs to
  // the result, and check marks are not shown.
  std::wstring out;
  for (UINT pos = 0; pos < menu.GetMenuItemCount(); ++pos) {
    UINT id = menu.GetMenuItemID(static_cast<int>(pos));
    // GetMenuItemID gives 0 for a separator.
    if (id == 0) {
      out += L"- ";
      continue;
    }
    UINT state = menu.GetMenuState(pos, MF_BYPOSITION);
    out += std::to_wstring(id) + ((state & MF_GRAYED) ? L"g " : L" ");
  }
  return out;
}

TEST_F(FolderTools, RegisteredFolderMenusShowWhatTheCommandsCanDo) {
  for (const char* d : {"A", "B", "Gone"}) std::filesystem::create_directories(dir_ + "/" + d);
  const std::wstring a = Win("A"), b = Win("B"), gone = Win("Gone");
  auto dialog = Open(a, {b, gone, a});
  // Removed after the dialog has opened, so the list keeps an entry whose folder is no longer
  // there.
  std::filesystem::remove(dir_ + "/Gone");
  CMenu arrow;
  arrow.CreatePopupMenu();
  arrow.AppendMenu(MF_STRING, kTvxDirAdd, L"add");
  arrow.AppendMenu(MF_STRING, kTvxDirDelete, L"delete");
  // An item the dialog does not know; the expected states below show that preparing the menu drops
  // it.
  arrow.AppendMenu(MF_STRING, 999, L"left over");
  // A is registered: add greyed, delete enabled; a missing folder offers its removal.
  EXPECT_EQ(MenuStates(*dialog->PrepareDirMenu(&arrow)), L"32769g 32770 - 32771 ");

  // The jump menu: the current folder checked and disabled, the missing one greyed.
  CMenu jump;
  jump.CreatePopupMenu();
  // A placeholder that filling the menu replaces: the count below is 3, the number of registered
  // folders, and not 4.
  jump.AppendMenu(MF_STRING, kTvxJumpFirst, L"dummy");
  dialog->FillJumpMenu(&jump);
  ASSERT_EQ(jump.GetMenuItemCount(), 3u);
  CString text;
  jump.GetMenuString(0, text, MF_BYPOSITION);
  EXPECT_STREQ(text, b.c_str());
  // A jump item's id is kTvxJumpFirst plus the folder's index in the list, here B at 0, Gone at 1
  // and A at 2.
  EXPECT_EQ(jump.GetMenuState(kTvxJumpFirst, MF_BYCOMMAND) & (MF_GRAYED | MF_CHECKED), 0u);
  EXPECT_EQ(jump.GetMenuState(kTvxJumpFirst + 1, MF_BYCOMMAND) & MF_GRAYED, static_cast<UINT>(MF_GRAYED));
  const UINT current = jump.GetMenuState(kTvxJumpFirst + 2, MF_BYCOMMAND);
  EXPECT_TRUE((current & MF_CHECKED) && (current & MF_DISABLED));

  // Remove missing, delete, then add again at the end; the order of the others stays.
  dialog->SendMessage(WM_COMMAND, kTvxDirRemoveMissing);
  // Delete works on the current folder, which is still A. The list goes from B, Gone, A to B, A
  // and then to B, so add is enabled again, delete is greyed and the item for missing folders
  // disappears.
  dialog->SendMessage(WM_COMMAND, kTvxDirDelete);
  EXPECT_EQ(MenuStates(*dialog->PrepareDirMenu(&arrow)), L"32769 32770g ");
  // The tree selection sets the folder the next command works on. Adding B a second time must
  // leave the list as it is, which the size of 2 below confirms.
  static_cast<CShellTreeCtrl*>(dialog->GetDlgItem(111))->SelectPath(b.c_str());
  dialog->SendMessage(WM_COMMAND, kTvxDirAdd);  // already there
  static_cast<CShellTreeCtrl*>(dialog->GetDlgItem(111))->SelectPath(a.c_str());
  dialog->SendMessage(WM_COMMAND, kTvxDirAdd);
  const CStringArray& folders = dialog->GetRegisteredFolders();
  ASSERT_EQ(folders.GetSize(), 2);
  EXPECT_STREQ(folders[0], b.c_str());
  EXPECT_STREQ(folders[1], a.c_str());

  // A jump selects the folder; the settings take the list at Cancel.
  dialog->SendMessage(WM_COMMAND, kTvxJumpFirst);
  EXPECT_STREQ(dialog->GetCurrentFolder(), b.c_str());
  dialog->SendMessage(WM_COMMAND, IDCANCEL);
  CTvxRegKey key;
  key.Open(Tvx_FileSettingsKey(), 0);
  // Lot was 3 when the dialog opened, and Dir01 held the missing folder. After Cancel they are 2
  // and A, so the entries are renumbered without a gap.
  EXPECT_EQ(key.GetDword(L"Lot", 0), 2u);
  TCHAR stored[300] = {};
  EXPECT_TRUE(key.GetString(L"Dir01", stored));
  EXPECT_STREQ(stored, a.c_str());
}

TEST_F(FolderTools, TwentyRegisteredFoldersGreyTheAddItem) {
  std::vector<std::wstring> twenty;
  for (int i = 0; i < 20; ++i) {
    std::filesystem::create_directories(dir_ + "/F" + std::to_string(i));
    twenty.push_back(Win("F" + std::to_string(i)));
  }
  std::filesystem::create_directories(dir_ + "/New");
  auto dialog = Open(Win("New"), twenty);
  CMenu arrow;
  arrow.CreatePopupMenu();
  arrow.AppendMenu(MF_STRING, kTvxDirAdd, L"add");
  arrow.AppendMenu(MF_STRING, kTvxDirDelete, L"delete");
  // Two different reasons: add is greyed because the list is full, delete because the current
  // folder New is not registered.
  EXPECT_EQ(MenuStates(*dialog->PrepareDirMenu(&arrow)), L"32769g 32770g ");
  // A greyed item does not stop a command sent directly, so the handler has to keep the limit of
  // 20 itself.
  dialog->SendMessage(WM_COMMAND, kTvxDirAdd);
  EXPECT_EQ(dialog->GetRegisteredFolders().GetSize(), 20);
  static_cast<CShellTreeCtrl*>(dialog->GetDlgItem(111))->SelectPath(twenty[3].c_str());
  // Deleting the fourth folder brings the list to 19, which makes add available for New again.
  dialog->SendMessage(WM_COMMAND, kTvxDirDelete);
  static_cast<CShellTreeCtrl*>(dialog->GetDlgItem(111))->SelectPath(Win("New").c_str());
  EXPECT_EQ(MenuStates(*dialog->PrepareDirMenu(&arrow)), L"32769 32770g ");
  dialog->DestroyWindow();
}

TEST_F(FolderTools, TheJumpButtonClicksOnItsMainPartAndOpensItsMenuOnTheArrow) {
  for (const char* d : {"A", "B"}) std::filesystem::create_directories(dir_ + "/" + d);
  const std::wstring a = Win("A"), b = Win("B");
  auto dialog = Open(a, {b});
  auto* button = static_cast<CCoolBtn*>(dialog->GetDlgItem(133));
  ASSERT_NE(button, nullptr);
  dialog->ShowWindow(SW_SHOW);
  RECT r{};
  button->GetWindowRect(&r);
  // Points three pixels inside the left and right edges, at mid-height: the left one hits the main
  // part, the right one the arrow.
  const POINT mainPart{r.left + 3, (r.top + r.bottom) / 2}, arrowPart{r.right - 3, (r.top + r.bottom) / 2};
  const POINT outside{r.left - 40, r.bottom + 40};
  auto click = [&](POINT down, POINT up) {
    tvx_ui_mouse(WM_MOUSEMOVE, 0, down);
    tvx_ui_mouse(WM_LBUTTONDOWN, MK_LBUTTON, down);
    if (up.x == down.x && up.y == down.y) {
      tvx_ui_mouse(WM_LBUTTONUP, 0, up);
      return;
    }
    // Away from the button its capture brings it the pointer's messages.
    SetCursorPos(up.x, up.y);
    POINT client = up;
    button->ScreenToClient(&client);
    button->SendMessage(WM_MOUSEMOVE, MK_LBUTTON, MAKELPARAM(client.x, client.y));
    button->SendMessage(WM_LBUTTONUP, 0, MAKELPARAM(client.x, client.y));
    tvx_pump_messages();
  };

  // The arrow opens the button's menu, never the jump menu: its answer adds the current folder.
  tvx_events_push(L">> menu 32769\n");
  click(arrowPart, arrowPart);
  EXPECT_STREQ(dialog->GetCurrentFolder(), a.c_str());
  ASSERT_EQ(dialog->GetRegisteredFolders().GetSize(), 2);
  EXPECT_FALSE(button->IsMenuOpen());

  // Pressed on the main part and released outside: no click, the answer stays unread.
  tvx_events_clear();
  // This answer would jump to B. If the press released outside opened a menu, it would use up the
  // answer and the folder would change. It is still waiting for the full click further down, which
  // does take it.
  tvx_events_push(L">> menu 32773\n");
  click(mainPart, outside);
  EXPECT_STREQ(dialog->GetCurrentFolder(), a.c_str());
  EXPECT_FALSE(button->IsPushed());

  // A click on the main part shows the jump menu; its first folder is B.
  click(mainPart, mainPart);
  EXPECT_STREQ(dialog->GetCurrentFolder(), b.c_str());
  EXPECT_EQ(button->GetTooltipText(), CString(L"DIRジャンプ"));
  EXPECT_TRUE(button->IsBitmapLoaded());
  EXPECT_EQ(button->BitmapSize().cx, 16);
  dialog->DestroyWindow();
}

// A parent that counts the clicks of button 77.
class ClickCounter : public CWnd {
 public:
  int clicks = 0;
  // Control id and notification code share wParam, so both halves are tested. The command is then
  // passed on to the base class.
  BOOL OnCommand(WPARAM wParam, LPARAM lParam) override {
    if (LOWORD(wParam) == 77 && HIWORD(wParam) == BN_CLICKED) ++clicks;
    return CWnd::OnCommand(wParam, lParam);
  }
};

// The disabled button embosses its picture: only the picture's ink, in the shadow and highlight
// colours; the light grey around it (the mask colour) stays unpainted.
TEST_F(FolderTools, DisabledButtonShowsItsPictureEmbossed) {
  CWnd host;
  ASSERT_TRUE(host.CreateEx(0, L"AfxWnd140u", L"host", WS_POPUP | WS_VISIBLE, CRect(0, 0, 300, 200), nullptr, 0));
  Tvx_FileEnsureFolderResources();
  CCoolBtn button;
  ASSERT_TRUE(button.Create(L"", WS_CHILD | WS_VISIBLE, CRect(10, 10, 74, 34), &host, 77));
  ASSERT_TRUE(button.SetBitmap(129, RGB(192, 192, 192)));
  // The picture's ink: neither the mask colour nor white.
  HBITMAP face = ::LoadBitmapW(Tvx_FileInstance(), MAKEINTRESOURCE(129));
  int width = 0, height = 0, inkOfFace = 0;
  std::vector<BYTE> bgra;
  // The pixels are copied into bgra, so the bitmap can be deleted right after.
  ASSERT_TRUE(tvx_bitmap_pixels(face, width, height, bgra));
  DeleteObject(face);
  for (std::size_t i = 0; i + 3 < bgra.size(); i += 4) {
    // The bytes are stored blue, green, red, alpha, hence the reversed indices.
    const COLORREF c = RGB(bgra[i + 2], bgra[i + 1], bgra[i]);
    inkOfFace += c != RGB(192, 192, 192) && c != RGB(255, 255, 255);
  }
  // Without any ink the comparison of ink counts below would hold for a blank picture as well.
  ASSERT_GT(inkOfFace, 0);
  const uint32_t shadow = GetSysColor(COLOR_BTNSHADOW), highlight = GetSysColor(COLOR_BTNHIGHLIGHT);
  // A COLORREF keeps red in its lowest byte, while the painted image has it above green and blue
  // with alpha on top. RGB(1, 2, 3) is 0x00030201 and becomes 0xFF010203.
  auto argb = [](COLORREF c) { return 0xFF000000u | (GetRValue(c) << 16) | (GetGValue(c) << 8) | GetBValue(c); };
  for (bool enabled : {true, false}) {
    button.EnableWindow(enabled);
    // UpdateWindow paints at once, but just when something is invalid. Together the two calls make
    // sure the operations read below belong to the state set above.
    button.Invalidate();
    button.UpdateWindow();
    int faces = 0, embossed = 0;
    for (const TvxGdiOp& op : tvx_window_paint_ops(button.m_hWnd)) {
      if (!op.image) continue;
      // The embossed picture is drawn with DrawIcon; an image drawn in another way counts as the
      // normal face.
      if (op.kind != "DrawIcon") {
        ++faces;
        continue;
      }
      ++embossed;
      const auto* px = reinterpret_cast<const uint32_t*>(op.image->data());
      const int total = op.imageW * op.imageH;
      int ink = 0;
      for (int i = 0; i < total; ++i) {
        // The top byte is alpha; a pixel with alpha 0 is left unpainted and is no ink.
        if (!(px[i] >> 24)) continue;
        ++ink;
        EXPECT_TRUE(px[i] == argb(shadow) || px[i] == argb(highlight)) << std::hex << px[i];
      }
      EXPECT_EQ(ink, inkOfFace) << "the mask colour is no ink";
    }
    EXPECT_EQ(faces, enabled ? 1 : 0) << enabled;
    // Enabled, the button draws its face once and no icon. Disabled, it draws no face but two
    // icons, and each must have as many inked pixels as the face.
    EXPECT_EQ(embossed, enabled ? 0 : 2) << enabled;
  }
  button.DestroyWindow();
  host.DestroyWindow();
}

TEST_F(FolderTools, WithoutMenuItemsTheWholeButtonClicks) {
  ClickCounter host;
  ASSERT_TRUE(host.CreateEx(0, L"AfxWnd140u", L"host", WS_POPUP | WS_VISIBLE, CRect(0, 0, 300, 200), nullptr, 0));
  CCoolBtn button;
  ASSERT_TRUE(button.Create(L"", WS_CHILD | WS_VISIBLE, CRect(10, 10, 74, 34), &host, 77));
  RECT r{};
  button.GetWindowRect(&r);
  const POINT arrow{r.right - 3, (r.top + r.bottom) / 2};
  // The same spot that serves as the arrow part once the button has menu items. Here it has none,
  // so the press reaches the parent as a click.
  tvx_ui_mouse(WM_LBUTTONDOWN, MK_LBUTTON, arrow);
  tvx_ui_mouse(WM_LBUTTONUP, 0, arrow);
  EXPECT_EQ(host.clicks, 1);

  // With a menu the arrow part no longer clicks; its menu goes to the parent.
  button.AddMenuItem(500, L"item", 0);
  // The answer must be waiting before the press, since the arrow opens the menu. The click count
  // stays at 1 from the first press, which shows that this one sent no click.
  tvx_events_push(L">> menu 0\n");
  tvx_ui_mouse(WM_LBUTTONDOWN, MK_LBUTTON, arrow);
  tvx_ui_mouse(WM_LBUTTONUP, 0, arrow);
  EXPECT_EQ(host.clicks, 1);
  EXPECT_FALSE(button.IsMenuOpen());
  button.DestroyWindow();
  host.DestroyWindow();
}

}  // namespace
