// The template description dialog's help: the help button with and without the host's help file on
// the support path, and the context help of F1 and the help message.
#include <fstream>

#include "file_templatedlg.h"
#include "file_unit_fixture.h"
#include "win/outside.h"

namespace {

class TemplateDlgHelp : public filetest::FileUnitTest {
 protected:
  TemplateDlgHelp() : FileUnitTest("templatedlg") {}
  void SetUp() override {
    FileUnitTest::SetUp();
    tvx_help_clear_records();
    ASSERT_TRUE(dlg_.Create(CTemplateDlg::IDD, nullptr));
  }
  void TearDown() override {
    dlg_.DestroyWindow();
    tvx_help_clear_records();
    FileUnitTest::TearDown();
  }
  BOOL Help(int id) {
    HELPINFO info{sizeof(HELPINFO), HELPINFO_WINDOW, id, dlg_.GetDlgItem(static_cast<UINT>(id))->m_hWnd, 0, {0, 0}};
    return static_cast<BOOL>(dlg_.SendMessage(WM_HELP, 0, reinterpret_cast<LPARAM>(&info)));
  }
  CTemplateDlg dlg_{1, L"", nullptr};
};

TEST_F(TemplateDlgHelp, TheHelpButtonShowsTheHostsTopicOnlyWhenItsHelpFileIsFound) {
  dlg_.SendMessage(WM_COMMAND, MAKEWPARAM(192, BN_CLICKED), 0);
  EXPECT_TRUE(tvx_help_records().empty());  // nothing, and no message either
  EXPECT_EQ(tvx_transcript().find(L"[UI] message box"), std::wstring::npos);

  std::ofstream(dir_ + "/acad_acr.chm") << "help";
  ASSERT_EQ(acedSetEnv(L"ACAD", Win("").c_str()), RTNORM);
  dlg_.SendMessage(WM_COMMAND, MAKEWPARAM(192, BN_CLICKED), 0);
  auto records = tvx_help_records();
  ASSERT_EQ(records.size(), 1u);
  EXPECT_EQ(records[0].command, static_cast<UINT>(HH_DISPLAY_TOPIC));
  EXPECT_EQ(records[0].file, Win("acad_acr.chm"));
  EXPECT_EQ(records[0].topic, L"ACR.s.004.template_description_dialog.htm");
}

TEST_F(TemplateDlgHelp, ContextHelpShowsTheControlsStringOrAnEmptyPopUp) {
  // The module has no strings with the controls' ids; one registered here shows.
  tvx_register_strings(L"", {{194, L"計測単位の説明"}, {1, L"not for the standard buttons"}});
  struct Case {
    int id;
    const wchar_t* text;
  } const cases[] = {{193, L""}, {194, L"計測単位の説明"}, {IDOK, L""}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.id);
    tvx_help_clear_records();
    EXPECT_TRUE(Help(c.id));
    auto records = tvx_help_records();
    ASSERT_EQ(records.size(), 1u);
    EXPECT_EQ(records[0].command, static_cast<UINT>(HH_DISPLAY_TEXT_POPUP));
    EXPECT_EQ(records[0].topic, c.text);
  }

  // F1 on a control asks the same through the control's parent.
  tvx_help_clear_records();
  CWnd* edit = dlg_.GetDlgItem(194);
  edit->SetFocus();
  MSG key{edit->m_hWnd, WM_KEYDOWN, VK_F1, 1, 0, {0, 0}};
  DispatchMessageW(&key);
  auto records = tvx_help_records();
  ASSERT_EQ(records.size(), 1u);
  EXPECT_EQ(records[0].topic, L"計測単位の説明");
}

}  // namespace
