// The directory-jump dialog driven by UI events: filling the list from the common settings, adding
// and deleting folders with their messages, and what OK, a double click and Cancel store.
#include "dialogs_fixture.h"
#include "tvx_jumpdlg.h"

namespace {

class JumpDlgTest : public dlgtest::DialogTest {
 protected:
  void SetUp() override {
    DialogTest::SetUp();
    ASSERT_NE(tvx_doc_new(), nullptr);
    ASSERT_EQ(acedArxLoad(L"TvxDll.arx"), RTNORM) << tvx_to_utf8(tvx_app_last_error());
    tvx_msgbox_clear_log();
  }
  static void Store(const wchar_t* lot, const wchar_t* member, const std::vector<std::wstring>& folders) {
    Tvx_SetCfgCmnInt(lot, static_cast<int>(folders.size()));
    for (std::size_t i = 0; i < folders.size(); ++i) {
      wchar_t key[64];
      tvx_swprintf(key, 64, member, static_cast<int>(i + 1));
      Tvx_SetCfgCmnStr(key, folders[i].c_str());
    }
  }
  // The stored list: the count key's text, then each member key 1..max that is set.
  static std::vector<std::wstring> Stored(const wchar_t* lot, const wchar_t* member, int max = 5) {
    TCHAR buf[256];
    std::vector<std::wstring> out;
    out.push_back(Tvx_GetCfgCmnStr(lot, buf, L"") ? buf : L"<none>");
    for (int i = 1; i <= max; ++i) {
      wchar_t key[64];
      tvx_swprintf(key, 64, member, i);
      if (Tvx_GetCfgCmnStr(key, buf, L"")) out.push_back(buf);
    }
    return out;
  }
  static INT_PTR Run(CSaveDlg& dlg, const std::vector<std::wstring>& events) {
    tvx_ui_clear_events();
    for (const std::wstring& e : events) tvx_ui_queue_event(e);
    return dlg.DoModal();
  }
  static std::vector<std::wstring> Boxes() {
    std::vector<std::wstring> out;
    for (const TvxMsgBoxRecord& r : tvx_msgbox_log()) {
      EXPECT_EQ(r.caption, L"ﾃﾞｨﾚｸﾄﾘｼﾞｬﾝﾌﾟ");
      out.push_back(r.text);
    }
    return out;
  }
};

constexpr const wchar_t* kPartsLot = L"TvxParts/JmpLot";
constexpr const wchar_t* kPartsDir = L"TvxParts/JmpDir%02d";
constexpr const wchar_t* kSymbolLot = L"TvxSymbol/JmpLot";
constexpr const wchar_t* kSymbolDir = L"TvxSymbol/JmpDir%02d";

TEST_F(JumpDlgTest, OkStoresTheListRenumberedWithoutEmptyMembers) {
  Store(kPartsLot, kPartsDir, {L"C:\\zeta", L"", L"C:\\alpha"});
  CSaveDlg dlg(L"C:\\work", 1);
  EXPECT_EQ(Run(dlg, {L"ok"}), IDOK);
  EXPECT_EQ(Stored(kPartsLot, kPartsDir), (std::vector<std::wstring>{L"2", L"C:\\alpha", L"C:\\zeta"}));
  EXPECT_EQ(std::wstring(dlg.GetFolder()), L"C:\\work");
  // The other list is untouched.
  EXPECT_EQ(Stored(kSymbolLot, kSymbolDir), (std::vector<std::wstring>{L"<none>"}));
}

TEST_F(JumpDlgTest, AddingRefusesAFolderInOtherLetterCase) {
  Store(kSymbolLot, kSymbolDir, {L"C:\\Parts"});
  CSaveDlg same(L"c:\\PARTS", 0);
  EXPECT_EQ(Run(same, {L"press 1042", L"ok"}), IDOK);
  EXPECT_EQ(Boxes(), (std::vector<std::wstring>{L"既に登録されています。"}));
  EXPECT_EQ(Stored(kSymbolLot, kSymbolDir), (std::vector<std::wstring>{L"1", L"C:\\Parts"}));

  CSaveDlg other(L"D:\\new", 0);
  EXPECT_EQ(Run(other, {L"press 1042", L"ok"}), IDOK);
  EXPECT_EQ(Stored(kSymbolLot, kSymbolDir), (std::vector<std::wstring>{L"2", L"C:\\Parts", L"D:\\new"}));
}

TEST_F(JumpDlgTest, DeletingAsksAndAnEmptiedListStoresZero) {
  Store(kPartsLot, kPartsDir, {L"C:\\a", L"C:\\b"});
  CSaveDlg dlg(L"", 1);
  tvx_msgbox_queue_answer(IDOK);      // no selection: the notice
  tvx_msgbox_queue_answer(IDCANCEL);  // the question, refused
  tvx_msgbox_queue_answer(IDOK);      // the question, accepted
  tvx_msgbox_queue_answer(IDOK);
  EXPECT_EQ(Run(dlg, {L"press 1043", L"select 1041 C:\\a", L"press 1043", L"press 1043", L"select 1041 C:\\b",
                      L"press 1043", L"ok"}),
            IDOK);
  EXPECT_EQ(Boxes(), (std::vector<std::wstring>{L"削除するﾃﾞｨﾚｸﾄﾘを選択してください。",
                                                L"ﾃﾞｨﾚｸﾄﾘをﾘｽﾄより削除します。よろしいですか？",
                                                L"ﾃﾞｨﾚｸﾄﾘをﾘｽﾄより削除します。よろしいですか？",
                                                L"ﾃﾞｨﾚｸﾄﾘをﾘｽﾄより削除します。よろしいですか？"}));
  EXPECT_EQ(Stored(kPartsLot, kPartsDir), (std::vector<std::wstring>{L"0"}));
  EXPECT_EQ(std::wstring(dlg.GetFolder()), L"C:\\b");  // the last selection stays in the folder field
}

TEST_F(JumpDlgTest, DoubleClickClosesWithTheItemAndCancelStoresNothing) {
  Store(kPartsLot, kPartsDir, {L"C:\\a", L"", L"C:\\b"});
  CSaveDlg cancelled(L"C:\\x", 1);
  EXPECT_EQ(Run(cancelled, {L"select 1041 C:\\b", L"cancel"}), IDCANCEL);
  EXPECT_EQ(std::wstring(cancelled.GetFolder()), L"C:\\x");
  EXPECT_EQ(Stored(kPartsLot, kPartsDir), (std::vector<std::wstring>{L"3", L"C:\\a", L"C:\\b"}));

  CSaveDlg chosen(L"C:\\x", 1);
  EXPECT_EQ(Run(chosen, {L"dblclick 1041 C:\\b"}), IDOK);
  EXPECT_EQ(std::wstring(chosen.GetFolder()), L"C:\\b");
  EXPECT_EQ(Stored(kPartsLot, kPartsDir), (std::vector<std::wstring>{L"2", L"C:\\a", L"C:\\b"}));
}

TEST_F(JumpDlgTest, TheDialogHasTheSystemsFrameAndTheTemplateFont) {
  CSaveDlg dlg(L"C:\\x", 1);
  ASSERT_TRUE(dlg.Create(CSaveDlg::IDD));
  CString caption;
  dlg.GetWindowText(caption);
  EXPECT_EQ(std::wstring(caption), L"ﾃﾞｨﾚｸﾄﾘｼﾞｬﾝﾌﾟ");
  EXPECT_EQ(dlg.m_arrButtons.GetSize(), 4);
  EXPECT_NE(dlg.m_dlgFont.m_hScaledFont, nullptr);
  CString folder;
  dlg.GetDlgItemText(1044, folder);
  EXPECT_EQ(std::wstring(folder), L"C:\\x");
  dlg.DestroyWindow();
}

}  // namespace
