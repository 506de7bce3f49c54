// The table grid's row operations and CSV lines, and the row heights of multi-line cells.
#include <gtest/gtest.h>

#include <cstring>

#include "cmd_table.h"
#include "draw_docdata.h"
#include "table_celldata.h"
#include "table_dialog_resize.h"
#include "table_dialogs.h"
#include "table_grid.h"
#include "table_types.h"
#include "tvx_settings.h"

namespace {

// Row 0 the titles, column 0 the numbers, two data columns.
void Fill(CTvxTableGridCtrl& g, const std::vector<std::pair<std::wstring, std::wstring>>& rows) {
  g.SetColumnCount(3);
  g.SetRowCount(1);
  g.SetFixedRowCount(1);
  g.SetFixedColumnCount(1);
  g.SetItemText(0, 1, L"名称");
  g.SetItemText(0, 2, L"備考");
  for (const auto& r : rows) {
    int at = g.AppendRow(DT_EDITCONTROL);
    g.SetItemText(at, 1, r.first.c_str());
    g.SetItemText(at, 2, r.second.c_str());
  }
}

std::wstring Column(const CTvxTableGridCtrl& g, int col) {
  std::wstring s;
  for (int r = 0; r < g.GetRowCount(); ++r) s += std::wstring(g.GetItemText(r, col)) + L";";
  return s;
}

TEST(TableGrid, RowOperationsKeepTheHeaderAndTheNumbers) {
  struct Case {
    const char* name;
    std::function<void(CTvxTableGridCtrl&)> act;
    std::wstring numbers, names;
  } const cases[] = {
      {"insert before a header row is refused",
       [](CTvxTableGridCtrl& g) { EXPECT_EQ(g.InsertRowAt(0, DT_EDITCONTROL), -1); }, L";1;2;", L"名称;a;b;"},
      {"insert -1 appends", [](CTvxTableGridCtrl& g) { EXPECT_EQ(g.InsertRowAt(-1, DT_EDITCONTROL), 3); },
       L";1;2;3;", L"名称;a;b;;"},
      {"insert before the second row renumbers",
       [](CTvxTableGridCtrl& g) { EXPECT_EQ(g.InsertRowAt(2, DT_EDITCONTROL), 2); }, L";1;2;3;", L"名称;a;;b;"},
      {"insert beyond the end is refused",
       [](CTvxTableGridCtrl& g) { EXPECT_EQ(g.InsertRowAt(9, DT_EDITCONTROL), -1); }, L";1;2;", L"名称;a;b;"},
      {"delete renumbers", [](CTvxTableGridCtrl& g) { EXPECT_EQ(g.DeleteRowAt(1), 1); }, L";1;", L"名称;b;"},
      {"delete outside changes nothing", [](CTvxTableGridCtrl& g) { EXPECT_EQ(g.DeleteRowAt(7), 0); }, L";1;2;",
       L"名称;a;b;"},
      {"swap of data rows", [](CTvxTableGridCtrl& g) { g.SwapRowTexts(1, 2); }, L";1;2;", L"名称;b;a;"},
      {"swap with the header changes nothing", [](CTvxTableGridCtrl& g) { g.SwapRowTexts(0, 1); }, L";1;2;",
       L"名称;a;b;"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    CTvxTableGridCtrl g;
    Fill(g, {{L"a", L"x"}, {L"b", L"y"}});
    c.act(g);
    EXPECT_EQ(Column(g, 0), c.numbers);
    EXPECT_EQ(Column(g, 1), c.names);
  }
  CTvxTableGridCtrl empty;
  EXPECT_EQ(empty.AppendRow(DT_EDITCONTROL), -1);
}

TEST(TableGrid, CsvLinesLeaveTheNumberColumnOut) {
  CTvxTableGridCtrl g;
  Fill(g, {{L"{\\W0.80;軸, 長}", L" 先頭"}, {L"", L"\"B\""}});
  EXPECT_EQ(g.GetHeaderCsvText(), L"名称,備考\n");
  EXPECT_EQ(g.GetRowCsvText(1), L"\"軸, 長\",\" 先頭\"\n");
  EXPECT_EQ(g.GetRowCsvText(2), L",\"\"\"B\"\"\"\n");
  EXPECT_EQ(g.GetItemFormat(1, 0), static_cast<UINT>(DT_VCENTER | DT_SINGLELINE));
  EXPECT_EQ(g.GetItemFormat(1, 1), static_cast<UINT>(DT_EDITCONTROL));
}

std::string ClipboardBytes() {
  std::string out;
  if (!OpenClipboard(nullptr)) return out;
  if (HANDLE mem = GetClipboardData(CF_TEXT)) {
    if (const char* data = static_cast<const char*>(GlobalLock(mem))) out = data;
    GlobalUnlock(mem);
  }
  CloseClipboard();
  return out;
}

void SetClipboardBytes(const std::string& bytes) {
  HGLOBAL mem = GlobalAlloc(GMEM_MOVEABLE, bytes.size() + 1);
  std::memcpy(GlobalLock(mem), bytes.c_str(), bytes.size() + 1);
  GlobalUnlock(mem);
  OpenClipboard(nullptr);
  EmptyClipboard();
  SetClipboardData(CF_TEXT, mem);
  CloseClipboard();
}

TEST(TableGrid, CopyWritesCsvFieldsAndPasteSplitsThemBack) {
  CTvxTableGridCtrl g;
  Fill(g, {{L"軸, 長", L"{\\W0.80;ABC}"}, {L"", L""}, {L"c", L"d"}});
  g.SetSelectedRange(1, 1, 2, 2);
  ASSERT_TRUE(g.CopyToClipboard());
  // CP932 bytes, every row ended by CR LF, the empty last row too.
  EXPECT_EQ(ClipboardBytes(), tvx_wide_to_ansi(L"\"軸, 長\"\tABC\r\n\t\r\n"));
  g.SetSelectedRange(CCellRange());
  EXPECT_FALSE(g.CopyToClipboard());

  struct Case {
    const char* name;
    std::string clipboard;
    CCellID target;
    bool ok;
    std::wstring names, notes;
  } const cases[] = {
      {"two lines of two fields fill a block", "x\ty\r\nz\tw\r\n", CCellID(2, 1), true, L"名称;軸, 長;x;z;",
       L"備考;{\\W0.80;ABC};y;w;"},
      {"a quoted field keeps its tab; cells outside the grid are ignored", "\"p\tq\"\tr\ts\r\n", CCellID(3, 1),
       true, L"名称;軸, 長;;p\tq;", L"備考;{\\W0.80;ABC};;r;"},
      {"an open quote pastes nothing", "\"open\tx\r\n", CCellID(2, 1), false, L"名称;軸, 長;;c;",
       L"備考;{\\W0.80;ABC};;d;"},
      {"a fixed cell is no target", "x\r\n", CCellID(0, 1), false, L"名称;軸, 長;;c;", L"備考;{\\W0.80;ABC};;d;"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    CTvxTableGridCtrl h;
    Fill(h, {{L"軸, 長", L"{\\W0.80;ABC}"}, {L"", L""}, {L"c", L"d"}});
    SetClipboardBytes(c.clipboard);
    EXPECT_EQ(h.PasteFromClipboard(c.target, true), c.ok);
    EXPECT_EQ(Column(h, 1), c.names);
    EXPECT_EQ(Column(h, 2), c.notes);
    if (c.ok) EXPECT_EQ(h.GetSelectedRange().GetMinRow(), c.target.row);
  }
}

class TableBuild : public ::testing::Test {
 protected:
  void SetUp() override {
    tvx_app_start();
    ASSERT_NE(tvx_doc_new(), nullptr);
  }
  void TearDown() override { tvx_app_quit(); }
};

TEST_F(TableBuild, RowLineCountIsTheMostLineFeedsOfARow) {
  CFuncTableCreate work(nullptr, 1803);
  work.m_pType = new CTableDisplayType;
  work.m_pType->SetDefaults(false);
  std::vector<CStringArray*> rows;
  const std::vector<std::vector<const wchar_t*>> texts = {
      {L"1", L"one"}, {L"2", L"two\r\nlines", L"x"}, {L"3", L"a\r\nb", L"c\r\nd\r\ne"}};
  for (const auto& r : texts) {
    auto* row = new CStringArray;
    for (const wchar_t* t : r) row->Add(t);
    rows.push_back(row);
  }
  work.m_pCells = new CTableCellData;
  work.m_pCells->FromCsvRows(&rows);
  for (CStringArray* r : rows) delete r;
  EXPECT_EQ(work.GetRowLineCount(0), 0);
  EXPECT_EQ(work.GetRowLineCount(1), 1);
  EXPECT_EQ(work.GetRowLineCount(2), 2);
  EXPECT_EQ(work.GetRowLineCount(9), 0);
}

}  // namespace

namespace {

// A drawn table of the "Sample" type, with its record or without one.
AcDbObjectId DrawnTable(bool withRecord) {
  CTableDisplayType type;
  type.SetDefaults(false);
  CString message;
  type.CheckTextStyles(message);
  CTablePlaceOptions options;
  auto* table = new AcDbTable();
  table->setDatabaseDefaults(Tvx_WorkingDatabase());
  table->setNumColumns(6);
  table->setNumRows(2);
  table->setRowHeight(6.0);
  table->setColumnWidth(20.0);
  if (withRecord) {
    acdbRegApp(L"TVX_TABLE_APP");
    resbuf* record = type.BuildRecord(&options);
    table->setXData(record);
    acutRelRb(record);
  }
  AcDbBlockTableRecord* model = nullptr;
  AcDbObjectId id;
  acdbOpenObject(model, Tvx_WorkingDatabase()->modelSpaceId(), AcDb::kForWrite);
  model->appendAcDbEntity(id, table);
  model->close();
  table->close();
  return id;
}

bool Highlighted(AcDbObjectId id) {
  AcDbEntity* e = nullptr;
  if (acdbOpenObject(e, id, AcDb::kForRead) != Acad::eOk) return false;
  bool on = e->tvxIsHighlighted();
  e->close();
  return on;
}

TEST_F(TableBuild, MonitorHighlightsOnlyTablesTheCommandCanUse) {
  const AcDbObjectId ours = DrawnTable(true), foreign = DrawnTable(false);
  CTvxInputPointMonitor monitor;
  monitor.AddClassName(L"AcDbTable");
  AcGiViewportDraw draw;
  auto move = [&](std::vector<AcDbObjectId> under) {
    AcDbObjectIdArray aperture;
    for (AcDbObjectId id : under) aperture.append(id);
    bool append = true;
    ACHAR* tip = nullptr;
    const AcGePoint3d p(5, 5, 0);
    tvx_draw_trace_clear();
    monitor.monitorInputPoint(append, tip, &draw, nullptr, true, 0, p, p, p, p, p, AcDb::OsnapMask(0), {},
                              AcDb::OsnapMask(0), {}, aperture, {}, {}, {}, {}, {}, {}, p, nullptr);
    EXPECT_FALSE(append);
  };
  struct Step {
    const char* name;
    const wchar_t* commands;
    std::vector<AcDbObjectId> under;
    bool oursLit, foreignLit, note;
  } const steps[] = {
      {"edit over a foreign table: not lit, a note", L"TVX_TABLEEDIT", {foreign}, false, false, true},
      {"edit over its own table", L"TVX_TABLEEDIT", {ours}, true, false, false},
      {"moving away unhighlights", L"TVX_TABLEEDIT", {}, false, false, false},
      {"create takes any table", L"TVX_TABLECREATE", {foreign}, false, true, false},
      {"from one table to the other", L"TVX_TABLECREATE", {ours}, true, false, false},
  };
  for (const Step& s : steps) {
    SCOPED_TRACE(s.name);
    // The monitor asks CMDNAMES which command runs.
    tvx_run_as_command(s.commands, [&] {
      move(s.under);
      return RTNORM;
    });
    EXPECT_EQ(Highlighted(ours), s.oursLit);
    EXPECT_EQ(Highlighted(foreign), s.foreignLit);
    EXPECT_EQ(!tvx_draw_trace().empty(), s.note);
    if (s.note) EXPECT_EQ(tvx_draw_trace()[0].kind, L"entity");
  }
  // The note exists only for its input event: nothing was added to the drawing.
  ads_name last;
  ASSERT_EQ(acdbEntLast(last), RTNORM);
  AcDbObjectId lastId;
  acdbGetObjectId(lastId, last);
  EXPECT_EQ(lastId, foreign);
}

}  // namespace

namespace {

TEST_F(TableBuild, PlaceDialogGridAndLayout) {
  Tvx_RegisterTableResources();
  CTableDisplayType type;
  type.SetDefaults(false);
  CTablePlaceOptions options;
  options.baseCorner = 3;
  options.direction = 1;
  options.headerOn = false;
  CTableCellData cells;
  CPlaceTableDialog dialog(nullptr, &type, &options, &cells, false);
  ASSERT_TRUE(dialog.Create(CPlaceTableDialog::IDD, nullptr));
  // The type's columns under their names, its five starting rows numbered, the options shown.
  CTvxTableGridCtrl& grid = dialog.Grid();
  EXPECT_EQ(grid.GetColumnCount(), 7);
  EXPECT_EQ(grid.GetRowCount(), 6);
  EXPECT_EQ(grid.GetItemText(0, 5), L"数量");
  EXPECT_EQ(grid.GetItemText(5, 0), L"5");
  EXPECT_EQ(grid.GetColumnWidth(3), 500);
  EXPECT_TRUE(dialog.IsDlgButtonChecked(1090));
  EXPECT_TRUE(dialog.IsDlgButtonChecked(1093));
  EXPECT_FALSE(dialog.IsDlgButtonChecked(1094));
  CString label;
  dialog.GetDlgItemText(1079, label);
  EXPECT_EQ(label, L" Sample");
  // The row buttons show the module's icons 218-222 with their tooltips; they are push buttons.
  const wchar_t* const tips[] = {L"上へ移動", L"下へ移動", L"1行追加", L"1行挿入", L"行削除"};
  for (int i = 0; i < CPlaceTableDialog::kRowButtonCount; ++i) {
    SCOPED_TRACE(i);
    CTvxBtn& button = dialog.RowButton(i);
    EXPECT_EQ(button.GetDlgCtrlID(), 1081 + i);
    EXPECT_EQ(button.IconId(), 218 + i);
    EXPECT_EQ(button.HoverIconId(), 0);
    EXPECT_TRUE(button.HasIcon());
    EXPECT_EQ(button.GetTooltipText(), tips[i]);
    button.SetCheck(1, TRUE);
    EXPECT_EQ(button.GetCheck(), 0);
  }

  // Resizing by the frame: the grid grows, the row buttons follow the right edge, the options and
  // the lower buttons the bottom edge, OK and Cancel the lower right corner; the type label stays.
  tabletest::ExpectResizeFollowsRules(dialog,
                                      {{1079, 1079, 0, 0, 0, 0},
                                       {1080, 1080, 0, 0, 1, 1},
                                       {1081, 1085, 1, 0, 0, 0},
                                       {1086, 1101, 0, 1, 0, 0},
                                       {IDOK, IDCANCEL, 1, 1, 0, 0}},
                                      100, 40);
  dialog.DestroyWindow();
}

}  // namespace

namespace {

// Both commands only print their refusal in the reference and block editors, before any dialog.
TEST_F(TableBuild, CommandsRefuseInTheEditors) {
  struct Case {
    const char* name;
    const wchar_t* variable;
    resbuf value;
    const char* message;
  };
  resbuf refedit{}, blockeditor{};
  refedit.restype = RTSTR;
  refedit.resval.rstring = const_cast<ACHAR*>(L"PART1");
  blockeditor.restype = RTSHORT;
  blockeditor.resval.rint = 1;
  const Case cases[] = {
      {"reference editing", L"REFEDITNAME", refedit, "\n インプレース編集中は実行できません。"},
      {"block editor", L"BLOCKEDITOR", blockeditor, "\n ブロック編集中は実行できません。"},
  };
  for (const Case& c : cases) {
    for (void (*command)() : {&Tvx_CmdTableCreate, &Tvx_CmdTableEdit}) {
      SCOPED_TRACE(c.name);
      ASSERT_NE(tvx_doc_new(), nullptr);
      tvx_sysvar_set_internal(c.variable, &c.value);
      tvx_transcript_clear();
      tvx_ui_clear_events();
      command();
      std::string out = tvx_to_utf8(tvx_transcript());
      EXPECT_NE(out.find(c.message), std::string::npos) << out;
      EXPECT_EQ(out.find("[UI]"), std::string::npos) << out;
    }
  }
}

}  // namespace

namespace {

// A cancelled edit dialog leaves the picked table in place, unchanged and no longer highlighted.
TEST_F(TableBuild, CancelledEditLeavesTheTableUnhighlighted) {
  Tvx_RegisterTableResources();
  const AcDbObjectId table = DrawnTable(true);
  tvx_events_clear();
  tvx_ui_clear_events();
  tvx_events_push(L"0,-6\n>> press 2\n");
  tvx_run_as_command(L"TVX_TABLEEDIT", [] {
    Tvx_CmdTableEdit();
    return RTNORM;
  });
  AcDbEntity* e = nullptr;
  ASSERT_EQ(acdbOpenObject(e, table, AcDb::kForRead), Acad::eOk);
  EXPECT_FALSE(e->isErased());
  EXPECT_FALSE(e->tvxIsHighlighted());
  e->close();
  std::string out = tvx_to_utf8(tvx_transcript());
  EXPECT_EQ(out.find("not answered"), std::string::npos) << out;
  EXPECT_NE(out.find("編集を行う表を指示"), std::string::npos) << out;
}

}  // namespace

namespace {

std::vector<AcDbObjectId> ModelSpaceIds() {
  std::vector<AcDbObjectId> ids;
  AcDbBlockTableRecord* model = nullptr;
  if (acdbOpenObject(model, Tvx_WorkingDatabase()->modelSpaceId(), AcDb::kForRead) != Acad::eOk) return ids;
  AcDbBlockTableRecordIterator* it = nullptr;
  model->newIterator(it);
  for (; it && !it->done(); it->step()) {
    AcDbObjectId id;
    it->getEntityId(id);
    ids.push_back(id);
  }
  delete it;
  model->close();
  return ids;
}

// The old table held open elsewhere cannot be opened for write once the new table is placed: the
// command takes back its own group, the new table and the temporary block with it, and nothing
// that an earlier command drew.
TEST_F(TableBuild, FailedRebuildUndoesOnlyItsOwnGroup) {
  Tvx_RegisterTableResources();
  const AcDbObjectId table = DrawnTable(true);
  AcDbObjectId line;
  tvx_run_as_command(L"EARLIER", [&line] {
    AcDbBlockTableRecord* model = nullptr;
    acdbOpenObject(model, Tvx_WorkingDatabase()->modelSpaceId(), AcDb::kForWrite);
    auto* l = new AcDbLine(AcGePoint3d(0, 50, 0), AcGePoint3d(40, 50, 0));
    model->appendAcDbEntity(line, l);
    l->close();
    model->close();
    return RTNORM;
  });
  const std::vector<AcDbObjectId> before = ModelSpaceIds();
  ASSERT_EQ(before.size(), 2u);
  AcDbEntity* held = nullptr;
  ASSERT_EQ(acdbOpenObject(held, table, AcDb::kForRead), Acad::eOk);
  tvx_events_clear();
  tvx_ui_clear_events();
  tvx_transcript_clear();
  tvx_events_push(L"0,-6\n>> press 1\n");
  tvx_run_as_command(L"TVX_TABLEEDIT", [] {
    Tvx_CmdTableEdit();
    return RTNORM;
  });
  held->close();
  std::string out = tvx_to_utf8(tvx_transcript());
  EXPECT_NE(out.find("AutoCADが不安定になっています。[Func02-0134]"), std::string::npos) << out;
  EXPECT_EQ(ModelSpaceIds(), before);
  AcDbEntity* e = nullptr;
  ASSERT_EQ(acdbOpenObject(e, line, AcDb::kForRead), Acad::eOk);
  e->close();
  ASSERT_EQ(acdbOpenObject(e, table, AcDb::kForRead), Acad::eOk);
  EXPECT_FALSE(e->tvxIsHighlighted());
  e->close();
  AcDbBlockTable* blocks = nullptr;
  ASSERT_EQ(Tvx_WorkingDatabase()->getBlockTable(blocks, AcDb::kForRead), Acad::eOk);
  AcDbBlockTableIterator* bit = nullptr;
  blocks->newIterator(bit);
  for (; bit && !bit->done(); bit->step()) {
    AcDbBlockTableRecord* record = nullptr;
    if (bit->getRecord(record, AcDb::kForRead) != Acad::eOk) continue;
    const ACHAR* name = nullptr;
    record->getName(name);
    EXPECT_NE(std::wstring(name).rfind(L"Model_Space_", 0), 0u) << tvx_to_utf8(name);
    record->close();
  }
  delete bit;
  blocks->close();
}

}  // namespace
