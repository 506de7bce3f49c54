// The frame-layer plot flags and the parts-information visibility switched around a plot, with
// the record of the layers' former flags in the document's settings.
#include "plot_switches.h"

#include "plot_dlg.h"
#include "plot_module.h"
#include "tvx_framelists.h"
#include "tvx_layerlock.h"
#include "tvx_settings.h"

namespace {

// The working database's layer table with every locked layer unlocked for the switch; null (the
// layers locked again) when the table cannot be opened.
AcDbLayerTable* OpenLayersUnlocked(AcDbObjectIdArray& unlocked) {
  AcDbDatabase* db = acdbHostApplicationServices()->workingDatabase();
  Tvx_UnlockAllLayers(db, unlocked);
  AcDbLayerTable* table = nullptr;
  if (db && db->getLayerTable(table, AcDb::kForRead) == Acad::eOk) return table;
  Tvx_RelockLayers(unlocked);
  return nullptr;
}

}  // namespace

int Tvx_SetFrameLayersPlottable(int flag) {
  CStringArray names;
  Tvx_GetFrameLayerNames(names, true);
  AcDbObjectIdArray unlocked;
  AcDbLayerTable* table = OpenLayersUnlocked(unlocked);
  if (!table) return 255;
  int recorded = 0;
  for (int i = 0; i < names.GetSize(); ++i) {
    AcDbLayerTableRecord* layer = nullptr;
    if (table->getAt(names[i], layer, AcDb::kForWrite) != Acad::eOk) continue;
    int was = layer->isPlottable() ? 1 : 0;
    layer->setIsPlottable(flag != 0);
    layer->close();
    CString key, value;
    key.Format(L"TogglePlotLayer_%02d", recorded++);
    value.Format(L"%s,%d", static_cast<const TCHAR*>(names[i]), was);
    Tvx_SetCfgCurStr(key, value);
  }
  Tvx_SetCfgCurInt(L"TogglePlotLayerLot", recorded);
  table->close();
  Tvx_RelockLayers(unlocked);
  return 1;
}

int Tvx_RestoreFrameLayers() {
  int n = Tvx_GetCfgCurInt(L"TogglePlotLayerLot", 0);
  if (n <= 0) return 1;
  AcDbObjectIdArray unlocked;
  AcDbLayerTable* table = OpenLayersUnlocked(unlocked);
  if (!table) return -1;
  for (int i = 0; i < n; ++i) {
    CString key;
    key.Format(L"TogglePlotLayer_%02d", i);
    TCHAR value[256] = L"";
    Tvx_GetCfgCurStr(key, value, L"");
    if (!value[0] || CString(value) == L"*") continue;
    CStringArray items;
    Tvx_SplitString(value, L",", items);
    if (items.GetSize() != 2) continue;
    AcDbLayerTableRecord* layer = nullptr;
    if (table->getAt(items[0], layer, AcDb::kForWrite) != Acad::eOk) continue;
    layer->setIsPlottable(items[1].CompareNoCase(L"1") == 0);
    layer->close();
  }
  table->close();
  Tvx_RelockLayers(unlocked);
  return 1;
}

void Tvx_SetPartsInfoVisible(int flag) {
  AcDbDatabase* db = acdbHostApplicationServices()->workingDatabase();
  if (!db) return;
  AcDbBlockTable* blocks = nullptr;
  if (db->getBlockTable(blocks, AcDb::kForRead) != Acad::eOk) return;
  AcDbObjectId partsId;
  bool has = blocks->getAt(L"Tvx_PartsDeference", partsId) == Acad::eOk;
  blocks->close();
  if (!has) return;
  AcDbObjectId modelSpace = db->modelSpaceId();
  AcDbObjectIdArray unlocked;
  Tvx_UnlockAllLayers(db, unlocked);
  AcDbBlockTableRecord* parts = nullptr;
  AcDbObjectIdArray refs;
  if (acdbOpenObject(parts, partsId, AcDb::kForRead) == Acad::eOk) {
    parts->getBlockReferenceIds(refs, true);
    parts->close();
  }
  for (AcDbObjectId id : refs) {
    AcDbBlockReference* ref = nullptr;
    if (acdbOpenObject(ref, id, AcDb::kForWrite) != Acad::eOk) continue;
    if (ref->ownerId() == modelSpace) ref->setVisibility(flag == 1 ? AcDb::kVisible : AcDb::kInvisible, true);
    ref->close();
  }
  Tvx_RelockLayers(unlocked);
}

void CMyPlot::HidePartsInfo() {
  if (!m_bPartsInfo) Tvx_SetPartsInfoVisible(0);
}

void CMyPlot::ShowPartsInfo() {
  if (!m_bPartsInfo) Tvx_SetPartsInfoVisible(1);
}

void Tvx_CmdLayerOn() {
  Tvx_SetFrameLayersPlottable(1);
}
void Tvx_CmdLayerOff() {
  Tvx_SetFrameLayersPlottable(0);
}
void Tvx_CmdLayerBack() {
  Tvx_RestoreFrameLayers();
}
void Tvx_CmdPartsInfoOn() {
  Tvx_SetPartsInfoVisible(1);
}
void Tvx_CmdPartsInfoOff() {
  Tvx_SetPartsInfoVisible(0);
}
