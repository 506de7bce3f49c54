// The explorer-style file dialog with a child template: the standard controls beside the
// template, the folder's file list, the notifications the template hears and the answers it gives.
#include <gtest/gtest.h>

#include <filesystem>

#include "host.h"
#include "mfc/commctrl.h"
#include "test_support.h"

namespace {

namespace fs = std::filesystem;

constexpr UINT kChild = 4200, kCheck = 4201;

// The two variants carry different ids, 4200 with the placeholder and 4201 without, so a test
// picks its layout through the tpl argument of Chooser. The check box keeps the same position in
// both.
TvxDlgTemplate ChildTemplate(bool placeholder) {
  TvxDlgTemplate t;
  t.id = placeholder ? kChild : kChild + 1;
  t.style = WS_CHILD | WS_VISIBLE | DS_CONTROL | DS_SETFONT;
  t.cx = 100;
  t.cy = 60;
  if (placeholder) {
    // The placeholder covers x 0 to 4 and the check box starts at x 10, so the check box counts as
    // lying to its right. Moving either one would change which way the layout pushes the check
    // box.
    TvxDlgItem holder{kFileDlgPlaceholder, L"Static", L"", 0, 0, 0, 4, 50};
    holder.hidden = true;
    t.items.push_back(holder);
  }
  t.items.push_back({kCheck, L"Button", L"詳細", BS_AUTOCHECKBOX | WS_TABSTOP, 10, 10, 60, 10});
  return t;
}

// The zeroed LVITEMW leaves iSubItem at 0, so this reads the item's first column. The buffer
// starts empty, so an item that yields no text gives an empty string.
std::wstring ItemText(HWND list, int item) {
  wchar_t text[MAX_PATH] = L"";
  LVITEMW it{};
  it.pszText = text;
  it.cchTextMax = MAX_PATH;
  SendMessageW(list, LVM_GETITEMTEXTW, static_cast<WPARAM>(item), reinterpret_cast<LPARAM>(&it));
  return text;
}

// What the template sees while the dialog runs, taken when the user confirms.
class Chooser : public CFileDialog {
 public:
  explicit Chooser(const std::wstring& folder, UINT tpl = kChild)
      : CFileDialog(TRUE, nullptr, nullptr, OFN_ALLOWMULTISELECT | OFN_HIDEREADONLY,
                    L"図面 (*.dwg)|*.dwg|すべて (*.*)|*.*||"),
        m_folder(folder) {
    // m_ofn keeps raw pointers into m_file and m_folder, so the object must stay in place and
    // m_folder unchanged until the dialog has run. nMaxFile counts characters and must match the
    // size of m_file.
    m_ofn.lpstrFile = m_file;
    m_ofn.nMaxFile = 1024;
    m_ofn.Flags |= OFN_ENABLETEMPLATE;
    m_ofn.lpTemplateName = MAKEINTRESOURCE(tpl);
    m_ofn.lpstrTitle = L"選ぶ";
    m_ofn.lpstrInitialDir = m_folder.c_str();
  }
  BOOL OnInitDialog() override {
    CFileDialog::OnInitDialog();
    SetControlText(IDOK, L"出力");
    return TRUE;
  }
  void OnFileNameChange() override {
    // The command is posted, not sent, so the view changes only after this notification has
    // returned. m_hWnd is the template's own window, and its parent is the dialog that holds the
    // standard controls.
    seen.push_back(GetPathName().str());
    // The first selection asks for the details view, as a toolbar button would.
    if (seen.size() == 1) ::PostMessageW(::GetParent(m_hWnd), WM_COMMAND, kFileDlgDetailsView, 0);
  }
  // The controls are read here because their windows exist only while the dialog runs. Each
  // confirmation overwrites the earlier readings, so the tests see the state at the last one.
  BOOL OnFileNameOK() override {
    HWND host = ::GetParent(m_hWnd);
    okText = tvx_window_text(::GetDlgItem(host, IDOK));
    checked = static_cast<int>(IsDlgButtonChecked(kCheck));
    HWND list = ::GetDlgItem(::GetDlgItem(host, kFileDlgView), kFileDlgList);
    names.clear();
    for (int i = 0; i < static_cast<int>(::SendMessageW(list, LVM_GETITEMCOUNT, 0, 0)); ++i) names.push_back(ItemText(list, i));
    // The report style alone is not enough: the list's first child, its header, must be visible
    // too.
    details = (::GetWindowLongPtrW(list, GWL_STYLE) & LVS_TYPEMASK) == LVS_REPORT &&
              ::IsWindowVisible(::GetWindow(list, GW_CHILD));
    RECT rc{};
    ::GetWindowRect(::GetDlgItem(m_hWnd, kCheck), &rc);
    ::ScreenToClient(m_hWnd, reinterpret_cast<POINT*>(&rc));
    // ScreenToClient converted only the rectangle's first point, so right and bottom are still
    // screen coordinates and only left and top may be used.
    checkAt = {rc.left, rc.top};
    toolbar = ::GetDlgItem(host, kFileDlgToolbar) != nullptr;
    // A nonzero result keeps the dialog open. With refusals at 1 the first confirmation returns
    // TRUE and the second FALSE, which lets it close.
    return refusals-- > 0;
  }
  std::wstring m_folder;
  wchar_t m_file[1024] = {};
  std::vector<std::wstring> seen, names;
  std::wstring okText;
  int checked = -1, refusals = 0;
  bool details = false, toolbar = false;
  POINT checkAt{};
};

class FileTemplate : public ::testing::Test {
 protected:
  void SetUp() override {
    dir_ = tvxtest::SandboxDir() + "/choose";
    // A folder whose name matches the drawing filter, to show that the list leaves folders out.
    fs::create_directories(dir_ + "/sub.dwg");
    for (const char* name : {"b.dwg", "a.DWG", "c.txt"}) tvxtest::WriteFile(dir_ + "/" + name, "x");
    folder_ = tvx_to_windows(dir_);
    tvx_ui_clear_events();
    tvx_transcript_clear();
  }
  std::string dir_;
  std::wstring folder_;
};

TEST_F(FileTemplate, TheTemplateRunsBesideTheStandardControlsAndHearsTheSelection) {
  tvx_register_dialog(L"", ChildTemplate(true));
  Chooser chooser(folder_);
  // The first "ok" is refused, so the dialog stays open and the "file" event queued after it gives
  // the final answer. The events are queued before DoModal because it does not return until the
  // dialog ends.
  chooser.refusals = 1;
  for (const wchar_t* e : {L"select 1120 b.dwg", L"press 4201", L"ok"}) tvx_ui_queue_event(e);
  tvx_ui_queue_event(L"file " + folder_ + L"\\a.DWG " + folder_ + L"\\c.txt");
  ASSERT_EQ(chooser.DoModal(), IDOK);
  std::vector<std::wstring> got;
  for (POSITION p = chooser.GetStartPosition(); p;) got.push_back(chooser.GetNextPathName(p).str());
  EXPECT_EQ(got, (std::vector<std::wstring>{folder_ + L"\\a.DWG", folder_ + L"\\c.txt"}));
  // Each selection reached the template; the list holds the folder's drawings only, by name.
  EXPECT_EQ(chooser.seen, (std::vector<std::wstring>{folder_ + L"\\b.dwg", folder_ + L"\\a.DWG"}));
  EXPECT_EQ(chooser.names, (std::vector<std::wstring>{L"a.DWG", L"b.dwg"}));
  EXPECT_EQ(chooser.okText, L"出力");
  EXPECT_EQ(chooser.checked, 1);
  EXPECT_TRUE(chooser.details);
  EXPECT_TRUE(chooser.toolbar);
  // The check box lay right of the placeholder: it moved by the standard controls' width.
  EXPECT_GE(chooser.checkAt.x, 420);
  EXPECT_LT(chooser.checkAt.y, 30);
  wchar_t current[MAX_PATH] = L"";
  GetCurrentDirectoryW(MAX_PATH, current);
  // Confirming makes the chosen folder the process's current directory.
  EXPECT_EQ(tvx_compare_no_case(current, folder_.c_str()), 0);
  EXPECT_NE(tvx_transcript().find(L"[UI] 選ぶ: " + folder_ + L"\\a.DWG"), std::wstring::npos) << tvx_transcript();
}

TEST_F(FileTemplate, CancelNoAnswerAndAMissingTemplateGiveCancel) {
  struct Row {
    const wchar_t* event;  // null: unanswered
    bool registered;
  } rows[] = {{L"cancel", true}, {nullptr, true}, {L"file C:\\x.dwg", false}};
  for (const Row& row : rows) {
    tvx_ui_clear_events();
    tvx_register_dialog(L"", ChildTemplate(false));
    Chooser chooser(folder_, kChild + 1);
    // No template is registered under this id, so the dialog ends in Cancel although a file answer
    // is waiting. The clearing at the top of the loop keeps unused events from reaching a later
    // dialog.
    if (!row.registered) chooser.m_ofn.lpTemplateName = MAKEINTRESOURCE(kChild + 50);
    if (row.event) tvx_ui_queue_event(row.event);
    EXPECT_EQ(chooser.DoModal(), IDCANCEL);
    EXPECT_EQ(chooser.GetStartPosition(), nullptr);
  }
  // Without a placeholder the template lies below the standard controls.
  tvx_ui_clear_events();
  // The template registered in the loop is used again. refusals is 0 here, so the first "ok"
  // closes the dialog.
  Chooser below(folder_, kChild + 1);
  tvx_ui_queue_event(L"select 1120 a.DWG");
  tvx_ui_queue_event(L"ok");
  ASSERT_EQ(below.DoModal(), IDOK);
  EXPECT_GE(below.checkAt.y, 280);
  EXPECT_EQ(below.GetPathName(), folder_ + L"\\a.DWG");
}

}  // namespace
