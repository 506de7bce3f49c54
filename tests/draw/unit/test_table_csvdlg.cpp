// The import dialog: headers from the stored assignment, the header drop-down by script with its
// duplicate warning, the assignment check on save and OK, storing the assignment, turning the rows
// upside down, the result walked in column order and written into a place-table grid, the controls
// following a resized frame.
#include <gtest/gtest.h>

#include "table_celldata.h"
#include "table_csvdlg.h"
#include "table_dialog_resize.h"
#include "table_dialogs.h"
#include "table_types.h"
#include "test_support.h"
#include "tvx_settings.h"
#include "tvx_statics.h"

namespace {

class CHost : public CWnd {};

struct Col {
  const wchar_t* name;
  int csv, line;
};

class TableImportDialog : public ::testing::Test {
 protected:
  void SetUp() override {
    tvx_app_start();
    ASSERT_NE(tvx_doc_new(), nullptr);
    ASSERT_EQ(acedArxLoad(L"TvxDll.arx"), RTNORM) << tvx_to_utf8(tvx_app_last_error());
    tvx_msgbox_clear_log();
    tvx_ui_clear_events();
    Type({{L"No", 0, 0}, {L"図番", 0, 0}, {L"名称", 0, 0}});
    Source({{L"1", L"A-1", L"軸"}, {L"2", L"B-2", L"歯車"}, {L"3", L"C-3", L"軸受"}});
  }
  void TearDown() override {
    tvx_ui_clear_events();
    tvx_app_quit();
  }
  void Type(const std::vector<Col>& cols) {
    type_.SetDefaults(true);
    type_.SetName(L"T");
    for (const Col& c : cols) {
      auto* r = new CTableColumnSetting;
      r->Prompt = c.name;
      r->ColWidth = L"10";
      r->CSVImportColNo = c.csv;
      r->LineImportColNo = c.line;
      type_.AddColumn(r);
    }
  }
  void Source(const std::vector<std::vector<const wchar_t*>>& rows) {
    std::vector<CStringArray*> csv;
    for (const auto& row : rows) {
      auto* r = new CStringArray;
      for (const wchar_t* f : row) r->Add(f);
      csv.push_back(r);
    }
    source_.FromCsvRows(&csv);
    for (CStringArray* r : csv) delete r;
  }
  // Runs the dialog on the events; the headers and data rows as they were when it ended.
  INT_PTR Run(CImportTableDataDialog& dlg, const std::vector<std::wstring>& events) {
    for (const std::wstring& e : events) tvx_ui_queue_event(e);
    dlg_ = &dlg;
    return dlg.DoModal();
  }
  static std::vector<std::wstring> Walk(CImportTableDataDialog& dlg) {
    std::vector<std::wstring> out;
    for (dlg.FirstMapping(); !dlg.IsMappingEnd(); dlg.NextMapping()) {
      CString name;
      const CStringArray* texts = nullptr;
      if (!dlg.GetMapping(name, texts)) continue;
      std::wstring line = std::wstring(name) + L":";
      for (int i = 0; i < texts->GetSize(); ++i) line += std::wstring(texts->GetAt(i)) + L";";
      out.push_back(line);
    }
    return out;
  }
  static std::vector<std::wstring> Boxes() {
    std::vector<std::wstring> out;
    for (const TvxMsgBoxRecord& b : tvx_msgbox_log()) out.push_back(b.caption + L"|" + b.text);
    return out;
  }
  static std::vector<std::wstring> Headers(CImportTableDataDialog& dlg) {
    std::vector<std::wstring> out;
    for (int c = 1; c < dlg.Grid().GetColumnCount(); ++c) out.emplace_back(dlg.Grid().GetItemText(0, c));
    return out;
  }
  static std::vector<std::wstring> Column(CImportTableDataDialog& dlg, int col) {
    std::vector<std::wstring> out;
    for (int r = 1; r < dlg.Grid().GetRowCount(); ++r) out.emplace_back(dlg.Grid().GetItemText(r, col));
    return out;
  }
  static CString Get(const CString& key) {
    TCHAR out[256] = L"";
    return Tvx_GetCfgCmnStr(key, out, L"<none>") ? CString(out) : CString(L"<none>");
  }
  CTableDisplayType type_;
  CTableCellData source_;
  CImportTableDataDialog* dlg_ = nullptr;
};

const std::wstring kCsvTitle = L"表作成　－ CSV取込 －";

TEST_F(TableImportDialog, MissingInputEndsAtOnce) {
  CTableDisplayType empty;
  struct Case {
    const char* name;
    CTableDisplayType* type;
    CTableCellData* source;
  } const cases[] = {{"no type", nullptr, &source_}, {"no source", &type_, nullptr}, {"no columns", &empty, &source_}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    CImportTableDataDialog dlg(nullptr, c.type, c.source, true, false);
    EXPECT_EQ(Run(dlg, {}), CImportTableDataDialog::kMissingInput);
    dlg.FirstMapping();
    EXPECT_TRUE(dlg.IsMappingEnd());
  }
}

// The stored numbers of the dialog's kind give the headers; a number beyond the source's columns
// shows nothing; the title names the kind and the command.
TEST_F(TableImportDialog, HeadersFromTheStoredAssignment) {
  Type({{L"No", 3, 0}, {L"図番", 0, 1}, {L"名称", 7, 2}});
  struct Case {
    bool csv, edit;
    std::wstring title;
    std::vector<std::wstring> headers;
  } const cases[] = {
      {true, false, kCsvTitle, {L"インポートしない", L"インポートしない", L"No"}},
      {false, false, L"表作成　－ 罫線からの取込 －", {L"図番", L"名称", L"インポートしない"}},
      {false, true, L"表編集　－ 罫線からの取込 －", {L"図番", L"名称", L"インポートしない"}},
  };
  for (const Case& c : cases) {
    CImportTableDataDialog dlg(nullptr, &type_, &source_, c.csv, c.edit);
    EXPECT_EQ(Run(dlg, {L"cancel"}), IDCANCEL);
    EXPECT_EQ(std::wstring(dlg.GetTitle()), c.title);
    EXPECT_EQ(Headers(dlg), c.headers);
    EXPECT_EQ(Column(dlg, 0), (std::vector<std::wstring>{L"1", L"2", L"3"}));  // row numbers
    EXPECT_EQ(dlg.Grid().GetComboList(), (std::vector<CString>{L"インポートしない", L"No", L"図番", L"名称"}));
  }
}

// Picking names in the headers: "インポートしない" any number of times, a name another column shows
// (case ignored) refused with the warning over the dialog; Enter and Escape do not end the dialog;
// OK hands the columns back from the left.
TEST_F(TableImportDialog, HeaderPicksAndTheResultInColumnOrder) {
  Type({{L"No", 0, 0}, {L"図番", 0, 0}, {L"名称", 0, 0}, {L"NAME", 0, 0}});
  CImportTableDataDialog dlg(nullptr, &type_, &source_, true, false);
  EXPECT_EQ(Run(dlg, {L"edit 1102 0 3 名称", L"edit 1102 0 1 No", L"edit 1102 0 2 名称",  // refused
                      L"edit 1102 0 2 インポートしない", L"edit 1102 0 1 インポートしない", L"edit 1102 0 1 No",
                      L"edit 1102 0 0 No", L"vkey 1102 enter", L"vkey 1102 esc", L"ok"}),
            IDOK);
  EXPECT_EQ(Headers(dlg), (std::vector<std::wstring>{L"No", L"インポートしない", L"名称"}));
  EXPECT_EQ(Boxes(), (std::vector<std::wstring>{kCsvTitle + L"|すでに割り当てられています."}));
  EXPECT_EQ(tvx_msgbox_log()[0].type & MB_ICONMASK, static_cast<UINT>(MB_ICONEXCLAMATION));
  EXPECT_EQ(Walk(dlg), (std::vector<std::wstring>{L"No:1;2;3;", L"名称:軸;歯車;軸受;"}));
  EXPECT_NE(Get(L"TableFrame/ImportDlgSizeX"), CString(L"<none>"));
}

// Two headers equal but for case (from stored numbers) stop "条件を保存" and OK with the message
// naming the later column; nothing is stored or handed back.
TEST_F(TableImportDialog, DuplicateAssignmentStopsSaveAndOk) {
  Type({{L"No", 1, 0}, {L"NO", 3, 0}});
  CImportTableDataDialog dlg(nullptr, &type_, &source_, true, false);
  EXPECT_EQ(Run(dlg, {L"press 1103", L"ok", L"cancel"}), IDCANCEL);
  const std::wstring message = kCsvTitle + L"|列3 項目名[NO]の取込設定は\r\nすでに割りあてられています。";
  EXPECT_EQ(Boxes(), (std::vector<std::wstring>{message, message}));
  EXPECT_EQ(Get(L"TableFrame/DisplayTypeLot"), CString(L"<none>"));
  dlg.FirstMapping();
  EXPECT_TRUE(dlg.IsMappingEnd());
}

// "条件を保存" clears the numbers of the dialog's kind and numbers the assigned columns, the other
// kind's kept; a type without an index goes after the stored ones, a second save stays at that
// index; the next dialog of that kind starts with the saved headers.
TEST_F(TableImportDialog, SaveStoresTheNumbersOfItsKind) {
  for (bool csv : {true, false}) {
    SCOPED_TRACE(csv ? "CSV" : "ruled lines");
    Tvx_SetCfgCmnStr(L"TableFrame/DisplayTypeLot", L"0");
    Type({{L"No", 2, 2}, {L"図番", 1, 1}, {L"名称", 0, 0}});
    auto number = [&](int col) {
      return csv ? type_.GetColumn(col)->CSVImportColNo : type_.GetColumn(col)->LineImportColNo;
    };
    auto other = [&](int col) {
      return csv ? type_.GetColumn(col)->LineImportColNo : type_.GetColumn(col)->CSVImportColNo;
    };
    for (int round = 0; round < 2; ++round) {
      SCOPED_TRACE(round);
      CImportTableDataDialog dlg(nullptr, &type_, &source_, csv, false);
      EXPECT_EQ(Run(dlg, {L"edit 1102 0 1 インポートしない", L"edit 1102 0 2 名称", L"edit 1102 0 3 図番",
                          L"press 1103", L"cancel"}),
                IDCANCEL);
      EXPECT_TRUE(Boxes().empty());
      EXPECT_EQ(number(0), 0);
      EXPECT_EQ(number(1), 3);
      EXPECT_EQ(number(2), 2);
      EXPECT_EQ(other(0), 2);
      EXPECT_EQ(other(1), 1);
      EXPECT_EQ(type_.GetSettingsIndex(), 0);
      EXPECT_EQ(Get(L"TableFrame/DisplayTypeLot"), CString(L"1"));
      EXPECT_EQ(Get(csv ? L"TableFrame/Type000/CSVImportColNo001" : L"TableFrame/Type000/LineImportColNo001"),
                CString(L"3"));
      EXPECT_EQ(Get(csv ? L"TableFrame/Type000/LineImportColNo001" : L"TableFrame/Type000/CSVImportColNo001"),
                CString(L"1"));
    }
    CTableDisplayType loaded;
    ASSERT_TRUE(loaded.Load(0));
    CImportTableDataDialog next(nullptr, &loaded, &source_, csv, false);
    EXPECT_EQ(Run(next, {L"cancel"}), IDCANCEL);
    EXPECT_EQ(Headers(next), (std::vector<std::wstring>{L"インポートしない", L"名称", L"図番"}));
  }
}

// "上下反転" reverses the data rows (odd and even counts); twice gives the first order back.
TEST_F(TableImportDialog, UpsideDown) {
  struct Case {
    std::vector<std::vector<const wchar_t*>> rows;
    int presses;
    std::vector<std::wstring> first;
  } const cases[] = {
      {{{L"a"}, {L"b"}, {L"c"}}, 1, {L"c", L"b", L"a"}},
      {{{L"a"}, {L"b"}, {L"c"}}, 2, {L"a", L"b", L"c"}},
      {{{L"a"}, {L"b"}, {L"c"}, {L"d"}}, 1, {L"d", L"c", L"b", L"a"}},
      {{{L"a"}}, 1, {L"a"}},
  };
  for (const Case& c : cases) {
    Source(c.rows);
    CImportTableDataDialog dlg(nullptr, &type_, &source_, true, false);
    std::vector<std::wstring> events;
    for (int i = 0; i < c.presses; ++i) events.push_back(L"press 1104");
    events.push_back(L"cancel");
    EXPECT_EQ(Run(dlg, events), IDCANCEL);
    EXPECT_EQ(Column(dlg, 1), c.first);
    EXPECT_EQ(Column(dlg, 0).size(), c.first.size());
  }
}

// The result into a place-table grid: each mapped column overwrites only the rows it reaches, the
// grid grows as needed, a name the grid lacks is skipped, names compare without case.
TEST_F(TableImportDialog, ResultWrittenIntoThePlaceGrid) {
  Type({{L"no", 1, 0}, {L"名称", 3, 0}, {L"材質", 2, 0}});
  struct Case {
    const char* name;
    int gridRows;
    std::vector<std::vector<const wchar_t*>> rows;
    std::vector<std::wstring> expected;  // rows of the place grid, cells joined by "|"
  } const cases[] = {
      {"more source rows than grid rows", 1, {{L"1", L"鋼", L"軸"}, {L"2", L"", L"歯車"}},
       {L"1|軸|old", L"2|歯車|"}},
      {"fewer source rows", 3, {{L"7", L"x", L"ピン"}}, {L"7|ピン|old", L"old|old|old", L"old|old|old"}},
      {"no source rows", 2, {}, {L"old|old|old", L"old|old|old"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Source(c.rows);
    CImportTableDataDialog dlg(nullptr, &type_, &source_, true, false);
    ASSERT_EQ(Run(dlg, {L"ok"}), IDOK);
    CHost host;
    ASSERT_TRUE(host.CreateEx(0, L"AfxWnd140u", L"host", WS_POPUP, CRect(0, 0, 400, 300), nullptr, 0));
    CTvxTableGridCtrl grid;
    ASSERT_TRUE(grid.Create(CRect(0, 0, 300, 200), &host, 1080));
    grid.SetColumnCount(1);
    grid.SetRowCount(1);
    grid.SetFixedRowCount(1);
    grid.SetFixedColumnCount(1);
    for (const wchar_t* h : {L"No", L"名称", L"備考"}) grid.InsertColumn(h);
    for (int r = 0; r < c.gridRows; ++r) {
      int row = grid.AppendRow(CPlaceTableDialog::kDataFormat);
      for (int col = 1; col <= 3; ++col) grid.SetItemText(row, col, L"old");
    }
    dlg.ApplyTo(grid, CPlaceTableDialog::kDataFormat);
    std::vector<std::wstring> got;
    for (int r = 1; r < grid.GetRowCount(); ++r)
      got.push_back(std::wstring(grid.GetItemText(r, 1)) + L"|" + std::wstring(grid.GetItemText(r, 2)) + L"|" +
                    std::wstring(grid.GetItemText(r, 3)));
    EXPECT_EQ(got, c.expected);
    host.DestroyWindow();
  }
}

// The stored placement opens the dialog there (the size scaled from 96 dpi), a "*" position keeps
// the template's; the grid grows with the window and the buttons follow; OK stores the placement.
class CPlacementProbe : public CImportTableDataDialog {
 public:
  using CImportTableDataDialog::CImportTableDataDialog;
  CRect window, grid, ok, save;
  BOOL OnCommand(WPARAM wParam, LPARAM lParam) override {
    if (LOWORD(wParam) == IDCANCEL || LOWORD(wParam) == IDOK) {
      GetWindowRect(&window);
      GetDlgItem(1102)->GetWindowRect(&grid);
      GetDlgItem(IDOK)->GetWindowRect(&ok);
      GetDlgItem(1103)->GetWindowRect(&save);
    }
    return CImportTableDataDialog::OnCommand(wParam, lParam);
  }
};

TEST_F(TableImportDialog, PlacementStoredAndRestored) {
  CPlacementProbe first(nullptr, &type_, &source_, true, false);
  ASSERT_EQ(Run(first, {L"cancel"}), IDCANCEL);
  const CRect opened = first.window;
  Tvx_SetCfgCmnInt(L"TableFrame/ImportDlgSizeX", opened.Width() + 100);
  Tvx_SetCfgCmnInt(L"TableFrame/ImportDlgSizeY", opened.Height() + 50);
  Tvx_SetCfgCmnStr(L"TableFrame/ImportDlgPosX", L"*");
  Tvx_SetCfgCmnStr(L"TableFrame/ImportDlgPosY", L"30");
  CPlacementProbe star(nullptr, &type_, &source_, true, false);
  ASSERT_EQ(Run(star, {L"cancel"}), IDCANCEL);
  EXPECT_EQ(star.window, opened);
  Tvx_SetCfgCmnStr(L"TableFrame/ImportDlgPosX", L"40");
  CPlacementProbe placed(nullptr, &type_, &source_, true, false);
  ASSERT_EQ(Run(placed, {L"ok"}), IDOK);
  const int percent = g_tvxDpi.Scale(100);
  EXPECT_EQ(placed.window.left, 40);
  EXPECT_EQ(placed.window.top, 30);
  EXPECT_EQ(placed.window.Width(), g_tvxDpi.Scale(opened.Width() + 100));
  EXPECT_EQ(placed.grid.Width() - first.grid.Width(), placed.window.Width() - opened.Width());
  EXPECT_EQ(placed.grid.Height() - first.grid.Height(), placed.window.Height() - opened.Height());
  EXPECT_EQ(placed.ok.left - first.ok.left, placed.window.right - opened.right);
  EXPECT_EQ(placed.save.left - first.save.left, placed.window.left - opened.left);
  EXPECT_EQ(placed.save.top - first.save.top, placed.window.bottom - opened.bottom);
  EXPECT_EQ(Get(L"TableFrame/ImportDlgPosX"), CString(L"40"));
  EXPECT_EQ(Get(L"TableFrame/ImportDlgSizeX"), Tvx_FormatInt(placed.window.Width() * 100 / percent));
}

}  // namespace

namespace {

// Resizing by the frame: the grid grows, the assignment and reverse buttons follow the bottom
// edge, OK and Cancel the lower right corner.
TEST_F(TableImportDialog, ControlsFollowTheFrame) {
  Tvx_SetCfgCmnStr(L"TableFrame/ImportDlgPosX", L"*");  // opens at the template's size
  CImportTableDataDialog dialog(nullptr, &type_, &source_, true, false);
  ASSERT_TRUE(dialog.Create(CImportTableDataDialog::IDD, nullptr));
  tabletest::ExpectResizeFollowsRules(dialog,
                                      {{1102, 1102, 0, 0, 1, 1}, {1103, 1104, 0, 1, 0, 0}, {IDOK, IDCANCEL, 1, 1, 0, 0}},
                                      120, 30);
  dialog.DestroyWindow();
}

}  // namespace
