// The parts-information editor (dialog 153) answered from the event stream: folder and drawing
// views, saving the values into closed and open drawings, the question about unsaved edits, the
// base folders in the settings, the size switch, and the chooser's result.
#include <filesystem>
#include <fstream>

#include "parts_info_def.h"
#include "parts_infoedit.h"
#include "parts_library.h"
#include "parts_unit_fixture.h"
#include "tvx_bind.h"
#include "tvx_regkey.h"
#include "tvx_settings.h"

namespace {

namespace fs = std::filesystem;

// Records what the dialog shows when it is closed.
class ProbeDialog : public CEmbeddedPartsInfoDialog {
 public:
  using CEmbeddedPartsInfoDialog::CEmbeddedPartsInfoDialog;
  bool valueListShown = false, slideListShown = false;
  CString label;
  std::vector<CString> titles, values;

 protected:
  void OnCancel() override {
    valueListShown = m_list.IsWindowVisible() != FALSE;
    slideListShown = m_slides.IsWindowVisible() != FALSE;
    GetDlgItemText(1031, label);
    for (int row = 0; row < m_list.GetItemCount(); ++row) {
      titles.push_back(m_list.GetItemText(row, 0));
      values.push_back(m_list.GetItemText(row, 1));
    }
    CEmbeddedPartsInfoDialog::OnCancel();
  }
};

class InfoEditor : public partstest::PartsUnit {
 protected:
  void SetUp() override {
    PartsUnit::SetUp();
    lib = fs::path(tvxtest::SandboxDir()) / "L";
    fs::remove_all(lib);
    fs::create_directories(lib / "five");
    for (const char* f : {"a.dwg", "b.dwg", "c.dwg", "d.dwg", "e.dwg"}) std::ofstream(lib / "five" / f) << "x";
    m10 = SaveDrawing("M10.dwg");
    m12 = SaveDrawing("M12.dwg");
    base = tvx_to_windows(lib.string()).c_str();
    root = L"L(" + base + L")";
    Tvx_SetCfgCmnInt(L"TvxParts/DefLot", 1);
    Tvx_SetCfgCmnStr(L"TvxParts/DefDir01", base);
    Tvx_SetCfgCmnInt(L"TvxParts/DispSize", 1);
    Tvx_SetCfgCmnInt(L"TvxParts/ViewMode", 0);
    def.LoadDefaults(0);
    for (auto& item : def.m_items) item->SetUsed(!item->Name.IsEmpty());
    tvx_msgbox_clear_log();
  }

  std::wstring SaveDrawing(const char* name) {
    AcDbDatabase db(true, true);
    std::wstring path = tvx_to_windows((lib / name).string());
    EXPECT_EQ(db.saveAs(path.c_str()), Acad::eOk);
    return path;
  }

  INT_PTR Run(CDialog& dlg, const std::vector<std::wstring>& events) {
    tvx_ui_clear_events();
    for (const std::wstring& e : events) tvx_ui_queue_event(e);
    return dlg.DoModal();
  }
  std::wstring Select(const std::wstring& below) const { return L">> select 1028 \"" + root + L"/" + below + L"\""; }

  // The value embedded for the item name in the drawing.
  CString Embedded(const std::wstring& path, const wchar_t* name) {
    CPartsInfoItem item{name, L"", L"", L"", 4};
    CPartsItemList items{&item};
    Tvx_ReadPartsInfoFromDwg(path.c_str(), items);
    return item.Value;
  }

  fs::path lib;
  std::wstring m10, m12;
  CString base;
  std::wstring root;
  CPartsInfoDef def;
};

TEST_F(InfoEditor, AFolderShowsItsSlidesAndADrawingItsValuesWithoutTheNumber) {
  CPartsInfoItem* bom1 = nullptr;
  for (auto& item : def.m_items)
    if (item->Name == L"BOM1") bom1 = item.get();
  bom1->Value = L"D-10";
  CPartsItemList one{bom1};
  bool open = false;
  ASSERT_TRUE(Tvx_WritePartsInfoToDwg(m10.c_str(), one, open));
  bom1->Value = L"";

  ProbeDialog folder(&def, CEmbeddedPartsInfoDialog::kEditor, L"");
  Run(folder, {Select(L"five"), L">> cancel"});
  EXPECT_TRUE(folder.slideListShown);
  EXPECT_FALSE(folder.valueListShown);
  EXPECT_EQ(folder.label, L"(   0 /   5 )");

  ProbeDialog drawing(&def, CEmbeddedPartsInfoDialog::kEditor, L"");
  Run(drawing, {Select(L"M10.dwg"), L">> cancel"});
  EXPECT_TRUE(drawing.valueListShown);
  EXPECT_FALSE(drawing.slideListShown);
  EXPECT_EQ(drawing.titles, (std::vector<CString>{L"図番", L"名称", L"材質", L"備考"}));
  EXPECT_EQ(drawing.values, (std::vector<CString>{L"D-10", L"", L"", L""}));
}

TEST_F(InfoEditor, SavingEmbedsTheValuesInAClosedDrawingWithABackup) {
  ProbeDialog dlg(&def, CEmbeddedPartsInfoDialog::kEditor, L"");
  tvx_msgbox_queue_answer(IDOK);
  Run(dlg, {Select(L"M10.dwg"), L">> edit 1034 1 1 Shaft", L">> press 1038", L">> cancel"});
  ASSERT_EQ(tvx_msgbox_log().size(), 1u);
  EXPECT_EQ(tvx_msgbox_log()[0].text, L"保存完了しました.");
  EXPECT_EQ(tvx_msgbox_log()[0].caption, L"部品情報エディタ");
  EXPECT_EQ(Embedded(m10, L"BOM2"), L"Shaft");
  EXPECT_TRUE(fs::exists(lib / "M10.bak"));
}

TEST_F(InfoEditor, AnOpenDrawingIsChangedInMemoryWithTheNotice) {
  auto stamp = fs::last_write_time(tvx_to_posix(m12));
  ASSERT_NE(tvx_doc_open(m12), nullptr);
  ProbeDialog dlg(&def, CEmbeddedPartsInfoDialog::kEditor, L"");
  tvx_msgbox_queue_answer(IDOK);
  Run(dlg, {Select(L"M12.dwg"), L">> edit 1034 0 1 P-1", L">> press 1038", L">> cancel"});
  ASSERT_EQ(tvx_msgbox_log().size(), 1u);
  const std::wstring text = tvx_msgbox_log()[0].text;
  EXPECT_EQ(text.rfind(L"このﾌｧｲﾙは既に開かれています。\n[ " + m12 + L" ]\n\n※図面の中に部品情報が追加されましたが、\n\x3000図面を保存せずに", 0), 0u)
      << tvx_to_utf8(text);
  EXPECT_NE(text.find(L"を\n\x3000終了する前に図面を保存してください。"), std::wstring::npos);
  EXPECT_EQ(fs::last_write_time(tvx_to_posix(m12)), stamp);
  EXPECT_EQ(Embedded(m12, L"BOM1"), L"P-1");  // from the open document
}

// An edit left unsaved when another drawing is selected: Cancel keeps the old drawing and the
// edit (the save that follows writes it there), No drops it, Yes saves it first.
TEST_F(InfoEditor, LeavingAnEditedDrawingAsksWhetherToSave) {
  struct Case {
    int answer;
    int savesAfter;  // message boxes after the question
    const wchar_t* m10Value;
    const wchar_t* m12Value;
  } const cases[] = {{IDCANCEL, 1, L"Edited", L""}, {IDNO, 1, L"", L"Edited"}, {IDYES, 2, L"Edited", L""}};
  for (const Case& c : cases) {
    m10 = SaveDrawing("M10.dwg");
    m12 = SaveDrawing("M12.dwg");
    ProbeDialog dlg(&def, CEmbeddedPartsInfoDialog::kEditor, L"");
    tvx_msgbox_queue_answer(c.answer);
    for (int i = 0; i < c.savesAfter; ++i) tvx_msgbox_queue_answer(IDOK);
    std::vector<std::wstring> events{Select(L"M10.dwg"), L">> edit 1034 0 1 Edited", Select(L"M12.dwg")};
    if (c.answer == IDNO) events.push_back(L">> edit 1034 0 1 Edited");
    events.insert(events.end(), {L">> press 1038", L">> cancel"});
    Run(dlg, events);
    ASSERT_EQ(tvx_msgbox_log().size(), 1u + c.savesAfter) << c.answer;
    EXPECT_EQ(tvx_msgbox_log()[0].text, L"部品情報の変更を保存しますか?");
    EXPECT_EQ(Embedded(m10, L"BOM1"), c.m10Value) << c.answer;
    EXPECT_EQ(Embedded(m12, L"BOM1"), c.m12Value) << c.answer;
    if (c.answer == IDCANCEL) {
      EXPECT_EQ(dlg.values.front(), L"Edited");
    }
    tvx_msgbox_clear_log();
  }
}

TEST_F(InfoEditor, MissingBaseFoldersAreDroppedAndRenumbered) {
  CString gone = base + L"\\gone";
  Tvx_SetCfgCmnInt(L"TvxParts/DefLot", 3);
  Tvx_SetCfgCmnStr(L"TvxParts/DefDir02", gone);
  Tvx_SetCfgCmnStr(L"TvxParts/DefDir03", base + L"\\five");
  CString key = Tvx_GetProfileCfgRegKey() + L"\\TvxParts";
  {
    CTvxRegKey reg;
    ASSERT_TRUE(reg.Open(key, 1));
    reg.SetString(L"DefDir03", base + L"\\five");
  }
  ProbeDialog dlg(&def, CEmbeddedPartsInfoDialog::kEditor, L"");
  Run(dlg, {L">> cancel"});
  EXPECT_EQ(Tvx_GetCfgCmnInt(L"TvxParts/DefLot", 0), 2);
  wchar_t value[256] = L"";
  Tvx_GetCfgCmnStr(L"TvxParts/DefDir01", value, L"");
  EXPECT_EQ(CString(value), base);
  Tvx_GetCfgCmnStr(L"TvxParts/DefDir02", value, L"");
  EXPECT_EQ(CString(value), base + L"\\five");
  Tvx_GetCfgCmnStr(L"TvxParts/DefDir03", value, L"none");
  EXPECT_EQ(CString(value), L"none");
  CTvxRegKey reg;
  ASSERT_TRUE(reg.Open(key, 1));
  TCHAR stored[256] = L"";
  EXPECT_FALSE(reg.GetString(L"DefDir03", stored));

  // With none configured the installation's parts folder becomes the only one.
  Tvx_SetCfgCmnInt(L"TvxParts/DefLot", 0);
  ProbeDialog fresh(&def, CEmbeddedPartsInfoDialog::kEditor, L"");
  Run(fresh, {L">> cancel"});
  EXPECT_EQ(Tvx_GetCfgCmnInt(L"TvxParts/DefLot", 0), 1);
  CString parts;
  Tvx_GetCfgCmnStr(L"TvxParts/DefDir01", value, L"");
  EXPECT_EQ(CString(value), Tvx_GetPartsFolder(parts));
}

// A folder outside the base folders becomes one more base folder (stored when the dialog ends); one
// below a base folder is only selected; deleting the base folder of the selection asks first and
// rewrites the settings at once.
TEST_F(InfoEditor, BaseFoldersAreAddedAndDeleted) {
  fs::create_directories(fs::path(tvxtest::SandboxDir()) / "Other");
  const std::wstring other = tvx_to_windows(tvxtest::SandboxDir() + "/Other");
  struct Case {
    std::vector<std::wstring> events;
    std::vector<int> answers;
    int lot;
    std::wstring second;
  } const cases[] = {
      {{L">> press 1036", L">> folder " + other, L">> cancel"}, {}, 2, other + L"\\"},
      {{L">> press 1036", L">> folder " + std::wstring(base) + L"\\five", L">> cancel"}, {}, 1, L""},
      {{Select(L"five"), L">> press 1037"}, {IDCANCEL}, 1, L""},
  };
  for (const Case& c : cases) {
    Tvx_SetCfgCmnInt(L"TvxParts/DefLot", 1);
    Tvx_SetCfgCmnStr(L"TvxParts/DefDir01", base);
    thunk_tvx_delcfgCmn(L"TvxParts/DefDir02");
    for (int a : c.answers) tvx_msgbox_queue_answer(a);
    ProbeDialog dlg(&def, CEmbeddedPartsInfoDialog::kEditor, L"");
    std::vector<std::wstring> events = c.events;
    if (events.back() != L">> cancel") events.push_back(L">> cancel");
    Run(dlg, events);
    EXPECT_EQ(Tvx_GetCfgCmnInt(L"TvxParts/DefLot", 0), c.lot);
    wchar_t value[256] = L"";
    Tvx_GetCfgCmnStr(L"TvxParts/DefDir02", value, L"");
    EXPECT_EQ(std::wstring(value), c.second);
  }

  // Deleting after the question: the settings hold what is left, numbered from 1.
  Tvx_SetCfgCmnInt(L"TvxParts/DefLot", 2);
  Tvx_SetCfgCmnStr(L"TvxParts/DefDir01", base);
  Tvx_SetCfgCmnStr(L"TvxParts/DefDir02", other.c_str());
  tvx_msgbox_clear_log();
  tvx_msgbox_queue_answer(IDOK);
  ProbeDialog dlg(&def, CEmbeddedPartsInfoDialog::kEditor, L"");
  Run(dlg, {Select(L"five"), L">> press 1037", L">> cancel"});
  ASSERT_EQ(tvx_msgbox_log().size(), 1u);
  EXPECT_EQ(tvx_msgbox_log()[0].caption, L"基準フォルダ削除");
  EXPECT_EQ(Tvx_GetCfgCmnInt(L"TvxParts/DefLot", 0), 1);
  wchar_t value[256] = L"";
  Tvx_GetCfgCmnStr(L"TvxParts/DefDir01", value, L"");
  EXPECT_EQ(std::wstring(value), other);
  Tvx_GetCfgCmnStr(L"TvxParts/DefDir02", value, L"none");
  EXPECT_EQ(std::wstring(value), L"none");
}

TEST_F(InfoEditor, TheSizeSwitchCyclesThroughFourSizes) {
  const std::pair<int, int> cases[] = {{1, 2}, {2, 3}, {3, 0}, {4, 1}};
  for (auto [presses, stored] : cases) {
    Tvx_SetCfgCmnInt(L"TvxParts/DispSize", 1);
    ProbeDialog dlg(&def, CEmbeddedPartsInfoDialog::kEditor, L"");
    std::vector<std::wstring> events{Select(L"five")};
    for (int i = 0; i < presses; ++i) events.push_back(L">> press 1040");
    events.push_back(L">> cancel");
    Run(dlg, events);
    EXPECT_EQ(Tvx_GetCfgCmnInt(L"TvxParts/DispSize", -1), stored) << presses;
  }
}

TEST_F(InfoEditor, TheChooserLeavesTheChosenDrawingInTheDocument) {
  struct Case {
    std::vector<std::wstring> events;
    INT_PTR result;
    std::wstring selFile;
    int viewMode;
  } const cases[] = {
      {{Select(L"M10.dwg"), L">> cancel"}, IDCANCEL, L"", 0},
      {{Select(L"M10.dwg"), L">> press 1038"}, IDOK, m10, 0},
      {{Select(L"five"), L">> dblclick 1032 c.dwg"}, IDOK, std::wstring(base) + L"\\five\\c.dwg", 1},
      // Without a slide chosen the button does nothing.
      {{Select(L"five"), L">> press 1038", L">> cancel"}, IDCANCEL, L"", 0},
  };
  for (const Case& c : cases) {
    Tvx_SetCfgCurStr(L"TvxParts/SelFile", L"stale");
    Tvx_SetCfgCmnInt(L"TvxParts/ViewMode", 5);
    ProbeDialog dlg(&def, CEmbeddedPartsInfoDialog::kChooser, L"");
    EXPECT_EQ(Run(dlg, c.events), c.result);
    wchar_t value[512] = L"";
    Tvx_GetCfgCurStr(L"TvxParts/SelFile", value, L"");
    EXPECT_EQ(std::wstring(value), c.selFile);
    if (c.result == IDOK) {
      EXPECT_EQ(Tvx_GetCfgCmnInt(L"TvxParts/ViewMode", -1), c.viewMode);
    }
  }
}

}  // namespace
