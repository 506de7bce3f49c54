// The display-type dialogs on their own: the checks of "更新" in their order with their texts, icon
// and caption, nothing stored after a refusal; the new-name checks; storing the whole set; the
// drawn table's type changed in place with its surviving column records; the last type deleted.
#include <gtest/gtest.h>

#include "table_dialog_resize.h"
#include "table_dialogs.h"
#include "table_typedlg.h"
#include "test_support.h"
#include "tvx_settings.h"

namespace {

class TableTypeDialogs : public ::testing::Test {
 protected:
  // Each case starts on a registry of its own: the hub keeps the display types an earlier case
  // stored in its common store there.
  void SetUp() override {
    ASSERT_EQ(tvxtest::UseFreshRegistry(), ERROR_SUCCESS);
    tvx_app_start();
    ASSERT_NE(tvx_doc_new(), nullptr);
    ASSERT_EQ(acedArxLoad(L"TvxDll.arx"), RTNORM) << tvx_to_utf8(tvx_app_last_error());
    Tvx_RegisterTableResources();
    // One line kind for the ruled-line choice.
    Tvx_SetCfgCmnStr(L"TvxLineType/Par000", L"部品表");
    Tvx_SetCfgCmnStr(L"TvxLineType/Lin000", L"CONTINUOUS");
    Tvx_SetCfgCmnStr(L"TvxLineType/Col000", L"7");
    tvx_events_clear();
    tvx_ui_clear_events();
    tvx_msgbox_clear_log();
  }
  void TearDown() override { tvx_app_quit(); }

  static CString Get(const CString& key) {
    TCHAR out[1024] = L"";
    return Tvx_GetCfgCmnStr(key, out, L"<none>") ? CString(out) : CString(L"<none>");
  }
  static INT_PTR RunSettings(const std::wstring& events, bool editMode = false, CTableDisplayType* edited = nullptr,
                             const CString& name = L"Sample") {
    tvx_events_push(events);
    CAcModuleResourceOverride resources(Tvx_TableInstance());
    CTableStyleSettingDialog dialog(name, editMode, edited, nullptr);
    return dialog.DoModal();
  }
  // The boxes shown, as "caption|icon|text".
  static std::vector<std::wstring> Boxes() {
    std::vector<std::wstring> out;
    for (const TvxMsgBoxRecord& box : tvx_msgbox_log())
      out.push_back(box.caption + L"|" + std::to_wstring(box.type & MB_ICONMASK) + L"|" + box.text);
    return out;
  }
  static std::wstring Error(const std::wstring& caption, const std::wstring& text) {
    return caption + L"|" + std::to_wstring(MB_ICONERROR) + L"|" + text;
  }
};

// Each refusal shows its message and stores nothing; the dialog stays open until "キャンセル",
// which ends with 1.
TEST_F(TableTypeDialogs, UpdateChecksInTheirOrder) {
  const std::wstring real = L"を正の整数または、正の実数値で設定してください。";
  struct Case {
    const char* name;
    std::wstring events, message;
  } const cases[] = {
      {"row height zero", L">> set 1066 0\n", L"行高さ" + real},
      {"row height not a number, with the margins wrong too", L">> set 1066 6a\n>> set 1067 x\n", L"行高さ" + real},
      {"horizontal margin negative", L">> set 1067 -1\n", L"水平余白" + real},
      {"vertical margin with two dots", L">> set 1068 0.8.1\n", L"垂直余白" + real},
      // The field takes digits only.
      {"initial rows of zeros", L">> set 1069 00\n", L"初期表示行数を正の整数で設定してください。"},
      {"text height empty", L">> set 1071 \"\"\n", L"文字高さ" + real},
      {"row height below the minimum of the text height",
       L">> set 1066 5\n>> set 1071 3.15\n>> set 1068 0.8\n",
       L"文字高さ[ 3.15 ]に対して設定できる最小行高さは [ 5.80 ]です。"},
      {"a vertical margin of 0 counts as 0.06", L">> set 1066 4.3\n>> set 1068 0\n>> set 1071 3.15\n",
       L"文字高さ[ 3.15 ]に対して設定できる最小行高さは [ 4.32 ]です。"},
      {"minimum with one decimal for a whole text height", L">> set 1066 5\n>> set 1071 3\n",
       L"文字高さ[ 3 ]に対して設定できる最小行高さは [ 5.6 ]です。"},
      {"the column list's own check", L">> edit 1065 1 1 0\n",
       L"列1 項目名[No]の列幅は\r\n正の整数または、正の実数値で設定してください。"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    tvx_msgbox_clear_log();
    EXPECT_EQ(RunSettings(c.events + L">> press 1\n>> press 2\n"), IDOK);
    EXPECT_EQ(Boxes(), (std::vector<std::wstring>{Error(L"表作成", c.message)}));
    EXPECT_EQ(Get(L"TableFrame/DisplayTypeLot"), CString(L"<none>"));
    EXPECT_EQ(Get(L"TableFrame/Type000/TableTypeName"), CString(L"<none>"));
  }
}

TEST_F(TableTypeDialogs, NewNameChecks) {
  const std::wstring invalid =
      L"表示タイプ名に無効な文字があります。\r\n タイプ名に次の文字は使用できません:\r\n <>/\\\"\":;?*|,='。";
  struct Case {
    const char* name;
    std::wstring typed, message;
  } const cases[] = {
      {"empty", L"\"\"", L"表示タイプ名を入力してください。"},
      {"blanks only", L"\"   \"", L"表示タイプ名を入力してください。"},
      {"an invalid character", L"A/B", invalid},
      {"a vertical bar", L"A|B", invalid},
      // The symbol-name check comes first.
      {"the empty source's name", L"<空>", invalid},
      {"the parts-list prefix", L"tvxbom_1", L"指定された表示タイプ名は使用できません。"},
      {"a listed name, case ignored", L"sample", L"指定された表示タイプ名はすでに登録されています。"},
      {"a new name", L"部品", L""},
  };
  CStringArray names;
  names.Add(L"<空>");
  names.Add(L"Sample");
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    tvx_msgbox_clear_log();
    tvx_events_push(L">> set 1077 " + c.typed + L"\n>> select 1078 Sample\n>> press 1\n>> press 2\n");
    CAcModuleResourceOverride resources(Tvx_TableInstance());
    CTableStyleNewNameDialog dialog(nullptr, &names);
    INT_PTR result = dialog.DoModal();
    if (c.message.empty()) {
      EXPECT_EQ(result, IDOK);
      EXPECT_TRUE(Boxes().empty());
      EXPECT_EQ(std::wstring(dialog.GetName()), c.typed);
      EXPECT_EQ(std::wstring(dialog.GetCopySource()), L"Sample");
    } else {
      EXPECT_EQ(result, IDCANCEL);
      EXPECT_EQ(Boxes(), (std::vector<std::wstring>{Error(L"表作成", c.message)}));
    }
  }
  // Without names the dialog does not start.
  CAcModuleResourceOverride resources(Tvx_TableInstance());
  CTableStyleNewNameDialog none(nullptr, nullptr);
  EXPECT_EQ(none.DoModal(), 3);
}

// The set is stored from index 0 after every stored type (two beyond the count) is deleted; a
// type that cannot be stored takes no index.
TEST_F(TableTypeDialogs, StoringTheSet) {
  for (int i = 0; i < 5; ++i) {
    CString key;
    key.Format(L"TableFrame/Type%03d/TableTypeName", i);
    Tvx_SetCfgCmnStr(key, L"Old");
  }
  Tvx_SetCfgCmnInt(L"TableFrame/DisplayTypeLot", 3);
  TableTypeList types;
  const wchar_t* const names[] = {L"A", L"Broken", L"C"};
  for (const wchar_t* name : names) {
    auto* t = new CTableDisplayType;
    t->SetDefaults(false);
    t->SetName(name);
    types.push_back(t);
  }
  types[1]->SetRowHeightText(L"x");
  EXPECT_EQ(TableFrame_StoreTypes(types), 2);
  EXPECT_EQ(Get(L"TableFrame/DisplayTypeLot"), CString(L"2"));
  EXPECT_EQ(Get(L"TableFrame/Type000/TableTypeName"), CString(L"A"));
  EXPECT_EQ(Get(L"TableFrame/Type001/TableTypeName"), CString(L"C"));
  EXPECT_EQ(Get(L"TableFrame/Type001/TableRowHeight"), CString(L"6.0"));
  EXPECT_EQ(Get(L"TableFrame/Type004/TableTypeName"), CString(L"<none>"));
  for (CTableDisplayType* t : types) delete t;
}

// In edit mode "更新" changes the caller's type in place and ends with 1: a surviving column is
// the same record, a deleted one is gone, an added one is new; "キャンセル" changes nothing.
TEST_F(TableTypeDialogs, EditModeChangesTheTypeInPlace) {
  CTableDisplayType type;
  type.SetDefaults(false);
  type.SetName(L"Drawn");
  CTableColumnSetting* first = type.GetColumn(0);
  CTableColumnSetting* second = type.GetColumn(1);

  EXPECT_EQ(RunSettings(L">> set 1063 changed\n>> edit 1065 0 1 番号\n>> set 1066 7.5\n>> press 2\n", true, &type,
                        L"Drawn"),
            IDOK);
  EXPECT_EQ(std::wstring(type.GetComment()), L"");
  EXPECT_EQ(std::wstring(type.GetRowHeightText()), L"6.0");
  ASSERT_EQ(type.GetColumnCount(), 6);
  EXPECT_EQ(type.GetColumn(0), first);
  EXPECT_EQ(std::wstring(first->Prompt), L"No");

  // A refusal names the dialog's caption of edit mode.
  tvx_msgbox_clear_log();
  EXPECT_EQ(RunSettings(L">> set 1066 0\n>> press 1\n>> press 2\n", true, &type, L"Drawn"), IDOK);
  EXPECT_EQ(Boxes(), (std::vector<std::wstring>{Error(L"表編集", L"行高さを正の整数または、正の実数値で設定してください。")}));

  // The first column renamed, the third deleted, one added after the first; a click on a cell
  // selects its column.
  EXPECT_EQ(RunSettings(L">> edit 1065 0 1 番号\n>> edit 1065 1 3 50\n>> press 1076\n>> edit 1065 1 1 10\n"
                        L">> press 1075\n>> edit 1065 0 2 新\n>> set 1063 changed\n>> set 1066 7.5\n>> press 1\n",
                        true, &type, L"Drawn"),
            IDOK);
  ASSERT_EQ(type.GetColumnCount(), 6);
  EXPECT_EQ(type.GetColumn(0), first);
  EXPECT_EQ(std::wstring(first->Prompt), L"番号");
  EXPECT_EQ(std::wstring(type.GetColumn(1)->Prompt), L"新");
  EXPECT_EQ(std::wstring(type.GetColumn(1)->ColWidth), L"10");
  EXPECT_EQ(type.GetColumn(2), second);
  EXPECT_EQ(std::wstring(type.GetColumn(3)->Prompt), L"材質");
  EXPECT_EQ(std::wstring(type.GetColumn(5)->Prompt), L"備考");
  EXPECT_EQ(std::wstring(type.GetName()), L"Drawn");
  EXPECT_EQ(std::wstring(type.GetComment()), L"changed");
  EXPECT_EQ(std::wstring(type.GetRowHeightText()), L"7.5");
  EXPECT_EQ(std::wstring(type.GetStartRowsText()), L"5");
  // Nothing reaches the store in edit mode.
  EXPECT_EQ(Get(L"TableFrame/Type000/TableTypeName"), CString(L"<none>"));

  // Without a type the dialog does not start.
  EXPECT_EQ(RunSettings(L"", true, nullptr, L"Drawn"), 3);
}

// Deleting the only type asks first: No keeps it (and what was typed), Yes puts a "Sample" with
// the built-in values in its place.
TEST_F(TableTypeDialogs, DeletingTheLastType) {
  const std::wstring question =
      L"表示タイプ [Sample]の削除を行いますか。\r\nまた削除を行った場合、表示タイプが0件になるため\r\n"
      L"初期設定の表示タイプを追加します。";
  struct Case {
    const char* name;
    const wchar_t* answer;
    const wchar_t* comment;
  } const cases[] = {{"No", L"no", L"mine"}, {"Yes", L"yes", L"<none>"}};  // an empty text reads as none
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    tvx_msgbox_clear_log();
    EXPECT_EQ(RunSettings(L">> set 1063 mine\n>> press 1062\n>> msgbox " + std::wstring(c.answer) +
                          L"\n>> press 1\n>> press 2\n"),
              IDOK);
    ASSERT_EQ(tvx_msgbox_log().size(), 2u);
    EXPECT_EQ(tvx_msgbox_log()[0].text, question);
    EXPECT_EQ(tvx_msgbox_log()[0].type & MB_TYPEMASK, UINT{MB_YESNO});
    EXPECT_EQ(tvx_msgbox_log()[1].text, L"更新されました。");
    EXPECT_EQ(tvx_msgbox_log()[1].type & MB_ICONMASK, UINT{MB_ICONINFORMATION});
    EXPECT_EQ(Get(L"TableFrame/DisplayTypeLot"), CString(L"1"));
    EXPECT_EQ(Get(L"TableFrame/Type000/TableTypeName"), CString(L"Sample"));
    EXPECT_EQ(Get(L"TableFrame/Type000/TableComment"), CString(c.comment));
    EXPECT_EQ(Get(L"TableFrame/Type000/ColLot"), CString(L"6"));
  }
}

// Resizing by the frame: the type and column groups and the column list grow with the width, the
// column buttons follow the right edge, nothing follows the height; the opening size is the least.
TEST_F(TableTypeDialogs, ControlsFollowTheFrame) {
  CAcModuleResourceOverride resources(Tvx_TableInstance());
  CTableStyleSettingDialog dialog(L"Sample", false, nullptr, nullptr);
  ASSERT_TRUE(dialog.Create(CTableStyleSettingDialog::IDD, nullptr));
  tabletest::ExpectResizeFollowsRules(dialog,
                                      {{1055, 1055, 0, 0, 1, 0}, {1064, 1065, 0, 0, 1, 0}, {1073, 1076, 1, 0, 0, 0}},
                                      120, 30);
  dialog.DestroyWindow();
}

}  // namespace
