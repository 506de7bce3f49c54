// TVX_TABLECREATE's contents taken from the drawing: a picked table, or the ruled lines and texts
// inside a window whose first corner is the missed pick.
#include "cmd_table.h"

#include "draw_output.h"
#include "draw_utils.h"
#include "table_celldata.h"
#include "table_ruled.h"
#include "tvx_numeric.h"

namespace {

constexpr TCHAR kOpenFailed[] = L"\nｴﾝﾃｨﾃｨのｵｰﾌﾟﾝに失敗\n";
// ERRNO after a pick: nothing under the pick box, or Enter.
constexpr int kPickMissed = 7;
constexpr int kPickEmpty = 52;

void ToUcs(ads_point out, const AcGePoint3d& world) {
  ads_point w = {world.x, world.y, world.z};
  Tvx_WcsToUcs(out, w);
}

}  // namespace

bool CFuncTableCreate::ImportFromDrawing(CTableCellData*& cells) {
  for (;;) {
    ads_point corner = {0, 0, 0};
    int rc = PickImportSource(cells, corner);
    if (rc == kImportTable) return true;
    if (rc != kImportWindow) return false;
    rc = ImportFromRuledLines(corner, cells);
    if (rc == CTableRuledLineReader::kFilled) return true;
    if (rc != CTableRuledLineReader::kPickAgain) return false;
  }
}

int CFuncTableCreate::PickImportSource(CTableCellData*& cells, ads_point corner) {
  acutPrintf(L"\n");
  for (;;) {
    ads_name picked;
    ads_point point;
    AcGePoint3d lastRaw;
    int rc = Tvx_TablePick(L"\rデータを取り込む図形を選択: ", picked, point, &lastRaw);
    if (rc == RTCAN) return kImportCancelled;
    if (rc != RTNORM) {
      switch (Tvx_DrawGetShort(L"ERRNO", 0)) {
        case kPickMissed:
          ToUcs(corner, lastRaw);
          return kImportWindow;
        case kPickEmpty:
          return kImportCancelled;
        default:
          return kImportFailed;
      }
    }
    AcDbObjectId id;
    AcDbEntity* entity = nullptr;
    if (acdbGetObjectId(id, picked) != Acad::eOk || acdbOpenObject(entity, id, AcDb::kForRead) != Acad::eOk) {
      acutPrintf(kOpenFailed);
      return kImportFailed;
    }
    const AcDbTable* table = AcDbTable::cast(entity);
    if (!table) {
      entity->close();
      ads_point_set(point, corner);
      return kImportWindow;
    }
    if (!cells) cells = new CTableCellData;
    // Every row is data here: the header row of a table drawn elsewhere is just its first row.
    bool filled = cells->FromTable(table, false);
    entity->unhighlight();
    entity->close();
    if (filled) return kImportTable;
  }
}

int CFuncTableCreate::ImportFromRuledLines(const ads_point corner, CTableCellData*& cells) {
  ads_point other;
  if (acedGetCorner(corner, L"\nもう一方のコーナー:", other) != RTNORM) return kImportCancelled;
  ads_point a, b;
  Tvx_UcsToWcs(a, corner);
  Tvx_UcsToWcs(b, other);
  resbuf* filter = acutBuildList(RTDXF0, L"LINE,LWPOLYLINE,TEXT,MTEXT", 0);
  ads_name ss;
  int rc = Tvx_SSGetWindowInView(a[0], a[1], b[0], b[1], L"W", corner, other, filter, ss);
  acutRelRb(filter);
  if (rc == RTERROR) return CTableRuledLineReader::kPickAgain;
  if (rc != RTNORM) return kImportCancelled;
  AcDbObjectIdArray ids;
  Tvx_SelSetToIds(ss, ids);
  acedSSFree(ss);
  CTableRuledLineReader reader;
  return reader.CollectRuledLines(ids, cells);
}
