#include "layerview/lv_layers.h"

#include <map>
#include <memory>

#include "db/lyfilter.h"
#include "layerview/lv_colors.h"
#include "layerview/lv_drawobj.h"
#include "layerview/lv_model.h"
#include "layerview/lv_settings.h"

namespace {

constexpr double kTolerance = 1e-6;

}  // namespace

CString Tvx_LayerNamePrefix(const CString& name) {
  int dash = name.ReverseFind(L'-');
  return dash < 0 ? CString() : name.Left(dash);
}

AcDbObjectId Tvx_CurrentLayerId() {
  AcDbDatabase* db = acdbHostApplicationServices()->workingDatabase();
  return db ? db->clayer() : AcDbObjectId::kNull;
}

// ---- entries ----

CLayerItem::~CLayerItem() {
  delete m_objects;
}

bool CLayerItem::Load(const AcDbLayerTableRecord* layer, const CStringArray& excluded) {
  m_off = layer->isOff();
  m_frozen = layer->isFrozen();
  m_locked = layer->isLocked();
  m_layerId = layer->objectId();
  const ACHAR* name = nullptr;
  layer->getName(name);
  m_name = name ? name : L"";

  AcCmColor color = layer->color();
  m_colorIndex = color.colorIndex();
  if (color.isByACI() && color.colorIndex() == 7) {
    m_red = m_green = m_blue = Tvx_LvColorSevenValue();
  } else {
    m_red = color.red();
    m_green = color.green();
    m_blue = color.blue();
  }
  m_description = layer->description();
  m_linetype = layer->linetypeObjectId();
  m_lineWeight = layer->lineWeight();
  m_plottable = layer->isPlottable();
  ACHAR* plotStyle = layer->plotStyleName();
  m_plotStyle = plotStyle ? plotStyle : L"";
  acutDelString(plotStyle);

  for (INT_PTR i = 0; i < excluded.GetSize(); ++i)
    if (m_name.CompareNoCase(excluded[i]) == 0) {
      m_excluded = true;
      break;
    }
  return true;
}

void CLayerItem::Reload() {
  AcDbLayerTableRecord* layer = nullptr;
  if (acdbOpenObject(layer, m_layerId, AcDb::kForWrite) != Acad::eOk) return;
  CStringArray none;
  bool excluded = m_excluded;
  Load(layer, none);
  m_excluded = excluded;
  layer->close();
}

AcDbLayerTableRecord* CLayerItem::OpenForChange() const {
  if (m_excluded) return nullptr;
  AcDbLayerTableRecord* layer = nullptr;
  if (acdbOpenObject(layer, m_layerId, AcDb::kForWrite) != Acad::eOk) return nullptr;
  return layer;
}

void CLayerItem::SetOff(bool v) {
  if (AcDbLayerTableRecord* layer = OpenForChange()) {
    layer->setIsOff(v);
    m_off = layer->isOff();
    layer->close();
  }
}

void CLayerItem::SetLocked(bool v) {
  if (AcDbLayerTableRecord* layer = OpenForChange()) {
    layer->setIsLocked(v);
    m_locked = layer->isLocked();
    layer->close();
  }
}

void CLayerItem::SetPlottable(bool v) {
  if (AcDbLayerTableRecord* layer = OpenForChange()) {
    layer->setIsPlottable(v);
    m_plottable = layer->isPlottable();
    layer->close();
  }
}

void CLayerItem::SetFrozen(bool v) {
  // The drawing's current layer is never frozen.
  if (v && m_layerId == Tvx_CurrentLayerId()) return;
  if (AcDbLayerTableRecord* layer = OpenForChange()) {
    layer->setIsFrozen(v);
    m_frozen = layer->isFrozen();
    layer->close();
  }
}

void CLayerItem::SetStates(int off, int locked, int frozen, int plottable) {
  AcDbLayerTableRecord* layer = OpenForChange();
  if (!layer) return;
  if (off != 0) layer->setIsOff(off == 2);
  if (locked != 0) layer->setIsLocked(locked == 2);
  if (frozen != 0) {
    if (frozen == 2 && m_layerId == Tvx_CurrentLayerId())
      layer->setIsFrozen(false);
    else
      layer->setIsFrozen(frozen == 2);
  }
  if (plottable != 0) layer->setIsPlottable(plottable == 2);
  m_off = layer->isOff();
  m_locked = layer->isLocked();
  m_frozen = layer->isFrozen();
  m_plottable = layer->isPlottable();
  layer->close();
}

void CLayerItem::RestoreOffLocked() {
  AcDbLayerTableRecord* layer = nullptr;
  if (acdbOpenObject(layer, m_layerId, AcDb::kForWrite) != Acad::eOk) return;
  layer->setIsOff(m_off);
  layer->setIsLocked(m_locked);
  layer->close();
}

CLayerDrawList* CLayerItem::ClearDrawObjects() {
  if (m_objects)
    m_objects->Clear();
  else
    m_objects = new CLayerDrawList;
  return m_objects;
}

void CLayerItem::BuildDrawObjects(const CLayerDrawList* objects, bool parentBlock) {
  ClearDrawObjects();
  if (!objects) return;
  for (int i = 0; i < objects->GetCount(); ++i) objects->GetAt(i)->CollectOnLayer(m_layerId, parentBlock, *m_objects);
}

bool CLayerItem::MatchesFilter(const AcLyLayerFilter* filter, const CString& pattern) const {
  if (m_excluded) return false;
  if (filter) {
    AcDbLayerTableRecord* layer = nullptr;
    if (acdbOpenObject(layer, m_layerId, AcDb::kForWrite) != Acad::eOk) return false;
    bool accepted = filter->accept(layer);
    layer->close();
    if (!accepted) return false;
  }
  return pattern.IsEmpty() || acutWcMatch(m_name, pattern) == RTNORM;
}

AcCmColor CLayerItem::GetColor() const {
  AcCmColor color;
  if (m_colorIndex == 7)
    color.setColorIndex(7);
  else
    color.setRGB(static_cast<Adesk::UInt8>(m_red), static_cast<Adesk::UInt8>(m_green),
                 static_cast<Adesk::UInt8>(m_blue));
  return color;
}

void CLayerItem::SetColorFrom(const AcCmColor& color) {
  m_red = color.red();
  m_green = color.green();
  m_blue = color.blue();
}

void CLayerItem::GetExtents(AcGePoint3d& minPoint, AcGePoint3d& maxPoint) const {
  if (!m_objects || m_objects->GetCount() == 0) {
    minPoint = maxPoint = AcGePoint3d::kOrigin;
    return;
  }
  m_objects->GetExtents(minPoint, maxPoint);
}

AcGePoint3d CLayerItem::GetBasePoint() const {
  AcGePoint3d corner;
  if (m_objects && m_objects->GetCount() > 0) m_objects->GetCorner(corner);
  return corner;
}

void CLayerItem::Draw(CDC* dc, const AcGeMatrix3d& view, AcCmColor color, RECT clip, const CLayerList* layers) const {
  if (!m_objects) return;
  for (int i = 0; i < m_objects->GetCount(); ++i) m_objects->GetAt(i)->Draw(dc, view, color, clip, layers);
}

// ---- the list ----

bool CLayerList::Load(AcDbDatabase* db, CLayerList** list, const CLayerViewSetting* settings) {
  delete *list;
  *list = nullptr;
  if (!settings || !db) return false;
  CStringArray excluded;
  settings->GetExcludedLayers(excluded);
  AcDbLayerTable* table = nullptr;
  if (db->getLayerTable(table, AcDb::kForRead) != Acad::eOk) return false;
  AcDbLayerTableIterator* raw = nullptr;
  if (table->newIterator(raw, true, true) != Acad::eOk || !raw) {
    table->close();
    return false;
  }
  std::unique_ptr<AcDbLayerTableIterator> it(raw);
  CLvColorSevenScope seven;
  auto fresh = std::make_unique<CLayerList>();
  for (; !it->done(); it->step()) {
    AcDbLayerTableRecord* layer = nullptr;
    if (it->getRecord(layer, AcDb::kForRead) != Acad::eOk || !layer) continue;
    auto* item = new CLayerItem;
    item->Load(layer, excluded);
    fresh->Append(item);
    layer->close();
  }
  table->close();
  *list = fresh.release();
  return true;
}

void CLayerList::DeleteAll() {
  if (m_owns)
    for (INT_PTR i = m_items.GetSize() - 1; i >= 0; --i) delete m_items[i];
  m_items.RemoveAll();
}

void CLayerList::RestoreOffLocked() {
  for (INT_PTR i = 0; i < m_items.GetSize(); ++i) m_items[i]->RestoreOffLocked();
}

void CLayerList::ReloadAll() {
  for (INT_PTR i = 0; i < m_items.GetSize(); ++i) m_items[i]->Reload();
}

// Every entry's CLayerItem::BuildDrawObjects in one walk of the objects (a drawing of many layers
// would otherwise walk all its objects once per layer); each list keeps the objects' order.
void CLayerList::AssignDrawObjects(const CLayerDrawList* objects, bool parentBlock) {
  if (!objects) return;
  std::map<AcDbObjectId, CLayerDrawList*> lists;
  for (INT_PTR i = 0; i < m_items.GetSize(); ++i) {
    CLayerDrawList* list = m_items[i]->ClearDrawObjects();
    // Two entries of one layer (a damaged list) each get the objects, as separate walks would.
    if (!lists.emplace(m_items[i]->GetLayerId(), list).second) {
      m_items[i]->BuildDrawObjects(objects, parentBlock);
    }
  }
  for (int i = 0; i < objects->GetCount(); ++i) objects->GetAt(i)->CollectByLayer(parentBlock, lists);
}

CLayerItem* CLayerList::Find(AcDbObjectId layer) const {
  for (INT_PTR i = 0; i < m_items.GetSize(); ++i)
    if (m_items[i]->IsLayer(layer)) return m_items[i];
  return nullptr;
}

void CLayerList::GetLayerColor(AcDbObjectId layer, int& r, int& g, int& b) const {
  r = g = b = -1;
  if (const CLayerItem* item = Find(layer)) item->GetRGB(r, g, b);
}

// ---- groups ----

CLayerGroup::~CLayerGroup() {
  delete m_partial;
}

void CLayerGroup::Widen(const AcGePoint3d& lo, const AcGePoint3d& hi) {
  if (lo.x < m_minX - kTolerance) m_minX = lo.x;
  if (lo.y < m_minY - kTolerance) m_minY = lo.y;
  if (hi.x > m_maxX + kTolerance) m_maxX = hi.x;
  if (hi.y > m_maxY + kTolerance) m_maxY = hi.y;
  m_base.set(m_minX, m_maxY, 0.0);
}

bool CLayerGroup::AddLayer(CLayerItem* entry, bool nameGroup) {
  if (!entry) return false;
  m_nameGroup = nameGroup;
  AcGePoint3d lo, hi;
  entry->GetExtents(lo, hi);
  if (!nameGroup || m_entries.GetSize() == 0) {
    m_off = entry->IsOff() ? 1 : 0;
    m_frozen = entry->IsFrozen() ? 1 : 0;
    m_locked = entry->IsLocked() ? 1 : 0;
    m_plottable = entry->IsPlottable() ? 1 : 0;
    m_minX = lo.x;
    m_minY = lo.y;
    m_maxX = hi.x;
    m_maxY = hi.y;
    m_base = entry->GetBasePoint();
    m_name = nameGroup ? Tvx_LayerNamePrefix(entry->GetName()) : entry->GetName();
    m_entries.Add(entry);
    return true;
  }
  if (Tvx_LayerNamePrefix(entry->GetName()).CompareNoCase(m_name) != 0) return false;
  auto merge = [](int& state, bool flag) {
    if (state != -1 && state != (flag ? 1 : 0)) state = -1;
  };
  merge(m_off, entry->IsOff());
  merge(m_frozen, entry->IsFrozen());
  merge(m_locked, entry->IsLocked());
  merge(m_plottable, entry->IsPlottable());
  Widen(lo, hi);
  m_entries.Add(entry);
  return true;
}

void CLayerGroup::AddGroupLayers(const CLayerGroup* other) {
  if (!other || other->m_entries.GetSize() == 0) return;
  INT_PTR start = 0;
  if (m_entries.GetSize() == 0) {
    CLayerItem* first = other->m_entries[0];
    AcGePoint3d lo, hi;
    first->GetExtents(lo, hi);
    m_minX = lo.x;
    m_minY = lo.y;
    m_maxX = hi.x;
    m_maxY = hi.y;
    m_base = first->GetBasePoint();
    m_name = L"選択画層の全図形";
    m_entries.Add(first);
    start = 1;
  }
  for (INT_PTR i = start; i < other->m_entries.GetSize(); ++i) {
    CLayerItem* entry = other->m_entries[i];
    AcGePoint3d lo, hi;
    entry->GetExtents(lo, hi);
    Widen(lo, hi);
    m_entries.Add(entry);
  }
}

void CLayerGroup::AddPartialObject(CLayerDrawObject* object) {
  if (!object) return;
  if (!m_partial) {
    m_partial = new CLayerDrawList;
    m_name = L"選択画層の部分選択図形";
  }
  m_partial->Add(object);
  AcGePoint3d lo, hi;
  m_partial->GetExtents(lo, hi);
  m_minX = lo.x;
  m_minY = lo.y;
  m_maxX = hi.x;
  m_maxY = hi.y;
  m_base.set(m_minX, m_maxY, 0.0);
}

void CLayerGroup::CopyFrom(const CLayerGroup* other) {
  if (!other || other == this) return;
  m_off = other->m_off;
  m_frozen = other->m_frozen;
  m_locked = other->m_locked;
  m_plottable = other->m_plottable;
  m_minX = other->m_minX;
  m_minY = other->m_minY;
  m_maxX = other->m_maxX;
  m_maxY = other->m_maxY;
  m_base = other->m_base;
  m_name = other->m_name;
  m_nameGroup = other->m_nameGroup;
  m_entries.RemoveAll();
  delete m_partial;
  m_partial = nullptr;
  if (other->m_partial) {
    for (int i = 0; i < other->m_partial->GetCount(); ++i) AddPartialObject(other->m_partial->GetAt(i));
    // The partial objects' extents were the other group's too; its name stays.
    m_name = other->m_name;
    m_minX = other->m_minX;
    m_minY = other->m_minY;
    m_maxX = other->m_maxX;
    m_maxY = other->m_maxY;
    m_base = other->m_base;
  }
  for (INT_PTR i = 0; i < other->m_entries.GetSize(); ++i) m_entries.Add(other->m_entries[i]);
}

void CLayerGroup::UpdateStates() {
  if (m_entries.GetSize() == 0) return;
  const CLayerItem* first = m_entries[0];
  m_off = first->IsOff() ? 1 : 0;
  m_frozen = first->IsFrozen() ? 1 : 0;
  m_locked = first->IsLocked() ? 1 : 0;
  m_plottable = first->IsPlottable() ? 1 : 0;
  if (m_entries.GetSize() == 1) {
    if (!m_nameGroup) m_name = first->GetName();
    return;
  }
  auto merge = [](int& state, bool flag) {
    if (state != -1 && state != (flag ? 1 : 0)) state = -1;
  };
  for (INT_PTR i = 1; i < m_entries.GetSize(); ++i) {
    merge(m_off, m_entries[i]->IsOff());
    merge(m_frozen, m_entries[i]->IsFrozen());
    merge(m_locked, m_entries[i]->IsLocked());
    merge(m_plottable, m_entries[i]->IsPlottable());
  }
}

void CLayerGroup::UpdateExtents() {
  if (m_entries.GetSize() == 0) return;
  AcGePoint3d lo, hi;
  m_entries[0]->GetExtents(lo, hi);
  m_minX = lo.x;
  m_minY = lo.y;
  m_maxX = hi.x;
  m_maxY = hi.y;
  m_base.set(m_minX, m_maxY, 0.0);
  for (INT_PTR i = 1; i < m_entries.GetSize(); ++i) {
    m_entries[i]->GetExtents(lo, hi);
    Widen(lo, hi);
  }
}

void CLayerGroup::SetStates(int off, int locked, int frozen, int plottable) {
  AcDbObjectId current = Tvx_CurrentLayerId();
  bool holdsCurrent = false;
  for (INT_PTR i = 0; i < m_entries.GetSize(); ++i) {
    m_entries[i]->SetStates(off, locked, frozen, plottable);
    if (m_entries[i]->IsLayer(current)) holdsCurrent = true;
  }
  if (off != 0) m_off = off - 1;
  if (locked != 0) m_locked = locked - 1;
  if (frozen != 0 && !(frozen == 2 && holdsCurrent)) m_frozen = frozen - 1;
  if (plottable != 0) m_plottable = plottable - 1;
}

void CLayerGroup::SetFrozen(bool v) {
  for (INT_PTR i = 0; i < m_entries.GetSize(); ++i) m_entries[i]->SetFrozen(v);
}
void CLayerGroup::SetLocked(bool v) {
  for (INT_PTR i = 0; i < m_entries.GetSize(); ++i) m_entries[i]->SetLocked(v);
}
void CLayerGroup::SetOff(bool v) {
  for (INT_PTR i = 0; i < m_entries.GetSize(); ++i) m_entries[i]->SetOff(v);
}
void CLayerGroup::SetPlottable(bool v) {
  for (INT_PTR i = 0; i < m_entries.GetSize(); ++i) m_entries[i]->SetPlottable(v);
}

void CLayerGroup::RemoveLayers(const AcDbObjectIdArray& layers) {
  for (INT_PTR i = m_entries.GetSize() - 1; i >= 0; --i)
    if (!m_entries[i] || layers.contains(m_entries[i]->GetLayerId())) m_entries.RemoveAt(i);
}

bool CLayerGroup::MatchesFilter(const AcLyLayerFilter* filter, const CString& pattern, bool byName) const {
  if (byName) return pattern.IsEmpty() || acutWcMatch(m_name, pattern) == RTNORM;
  if (m_entries.GetSize() != 1) return false;
  return m_entries[0]->MatchesFilter(filter, pattern);
}

void CLayerGroup::Draw(CDC* dc, const AcGeMatrix3d& view, RECT clip, const CLayerViewModel* model) const {
  if (!model) return;
  AcCmColor background = model->GetBackgroundColor();
  const CLayerList* layers = model->GetLayerList();
  if (m_partial)
    for (int i = 0; i < m_partial->GetCount(); ++i) m_partial->GetAt(i)->Draw(dc, view, background, clip, layers);
  for (INT_PTR i = 0; i < m_entries.GetSize(); ++i) m_entries[i]->Draw(dc, view, background, clip, layers);
}
