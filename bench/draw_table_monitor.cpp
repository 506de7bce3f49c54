// The table-edit monitor's work per cursor move over a drawn table of 200 rows and 10 columns: the
// record and every cell read back, the highlight left as it is. Budget: under 2 ms per move.
#include <benchmark/benchmark.h>

#include "cmd_table.h"
#include "host.h"
#include "table_types.h"
#include "tvx_settings.h"

namespace {

// Times single calls of the table-edit monitor over one table that is built before the clock
// starts. MakeTable sets up a display type, fills an AcDbTable, attaches the type's record to it
// as xdata and hands back the object id with everything closed. The benchmark checks once that the
// monitor accepts this table, then calls monitorInputPoint with the id in the aperture while
// TVX_TABLEEDIT counts as the running command.
AcDbObjectId MakeTable(int rows, int cols) {
  CTableDisplayType type;
  type.SetDefaults(false);
  while (type.GetColumnCount() < cols) {
    auto* c = new CTableColumnSetting;
    c->Prompt.Format(L"列%d", type.GetColumnCount() + 1);
    c->ColWidth = L"20";
    type.AddColumn(c);
  }
  CString message;
  type.CheckTextStyles(message);
  CTablePlaceOptions options;
  auto* table = new AcDbTable();
  table->setDatabaseDefaults(Tvx_WorkingDatabase());
  table->setNumColumns(cols);
  // Row 0 holds the headings, so 200 data rows need 201 table rows; the fill loop runs to r <=
  // rows for the same reason.
  table->setNumRows(rows + 1);
  table->setRowHeight(6.0);
  table->setColumnWidth(20.0);
  for (int r = 0; r <= rows; ++r)
    for (int c = 0; c < cols; ++c) {
      CString text;
      text.Format(r == 0 ? L"列%d" : L"{\\W0.80;項目 %d-%d}", r, c);
      table->setTextString(r, c, text);
    }
  // Xdata is accepted only under a registered application name, so this must come before setXData.
  acdbRegApp(L"TVX_TABLE_APP");
  resbuf* record = type.BuildRecord(&options);
  table->setXData(record);
  // setXData copies the chain, so it is still ours to release.
  acutRelRb(record);
  AcDbBlockTableRecord* model = nullptr;
  AcDbObjectId id;
  acdbOpenObject(model, Tvx_WorkingDatabase()->modelSpaceId(), AcDb::kForWrite);
  model->appendAcDbEntity(id, table);
  model->close();
  table->close();
  return id;
}

void BM_TableEditMonitorMove(benchmark::State& state) {
  tvx_app_start();
  tvx_doc_new();
  AcDbObjectId id = MakeTable(200, 10);
  CTvxInputPointMonitor monitor;
  monitor.AddClassName(L"AcDbTable");
  AcDbObjectIdArray aperture;
  aperture.append(id);
  bool append = false;
  ACHAR* tip = nullptr;
  // With columns 20 wide and rows nominally 6 high running down from the origin, this point falls
  // in the first column, one row below the headings.
  const AcGePoint3d p(10, -10, 0);
  // The monitor asks CMDNAMES which command runs.
  tvx_run_as_command(L"TVX_TABLEEDIT", [&] {
    AcDbEntity* e = nullptr;
    acdbOpenObject(e, id, AcDb::kForRead);
    bool usable = monitor.CheckEntity(e, nullptr, p);
    e->close();
    if (!usable) state.SkipWithError("the table is not one the edit can use");
    for (auto _ : state) {
      monitor.monitorInputPoint(append, tip, nullptr, nullptr, true, 0, p, p, p, p, p, AcDb::OsnapMask(0), {},
                                AcDb::OsnapMask(0), {}, aperture, {}, {}, {}, {}, {}, {}, p, nullptr);
      benchmark::DoNotOptimize(Tvx_TableMonitorHighlighted());
    }
    return RTNORM;
  });
  tvx_app_quit();
}
BENCHMARK(BM_TableEditMonitorMove)->Unit(benchmark::kMicrosecond);

}  // namespace
