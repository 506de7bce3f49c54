#include "tvx_layout.h"

#include "db/plotvalidator.h"

namespace {

// One flag per module: the common library is linked into each module.
bool g_bListsRefreshed = false;

}  // namespace

void Tvx_ClearLayoutRefresh() {
  g_bListsRefreshed = false;
}

int Tvx_OpenCurrentLayout(AcDbLayout*& layout, AcDb::OpenMode mode) {
  layout = nullptr;
  AcDbDatabase* db = acdbHostApplicationServices()->workingDatabase();
  if (!db) return Acad::eNoDatabase;
  AcDbBlockTableRecord* space = nullptr;
  Acad::ErrorStatus es = acdbOpenObject(space, db->currentSpaceId(), AcDb::kForRead);
  if (es != Acad::eOk) return es;
  AcDbObjectId layoutId = space->getLayoutId();
  space->close();
  if (layoutId.isNull()) return 80;
  es = acdbOpenObject(layout, layoutId, mode);
  if (es != Acad::eOk) {
    layout = nullptr;
    return es;
  }
  if (!g_bListsRefreshed) {
    g_bListsRefreshed = true;
    tvx_plot_settings_validator()->refreshLists(layout);
  }
  return 0;
}
