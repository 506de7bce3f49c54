#include "layerview/lv_pane.h"

#include "layerview/lv_layers.h"

// ---- panes ----

CLayerPane::CLayerPane() : m_group(new CLayerGroup) {}

CLayerPane::~CLayerPane() {
  if (m_group) m_group->ClearEntries();
  delete m_group;
}

void CLayerPane::CopyFrom(const CLayerPane* other) {
  if (!other || other == this) return;
  m_ownExtents = other->m_ownExtents;
  m_zoom = other->m_zoom;
  m_anchorX = other->m_anchorX;
  m_anchorY = other->m_anchorY;
  m_view = other->m_view;
  m_fitted = other->m_fitted;
  m_offsetX = other->m_offsetX;
  m_offsetY = other->m_offsetY;
  if (other->m_group) {
    SetGroup(other->m_group);
  } else if (m_group) {
    // The copy has no group either.
    m_group->ClearEntries();
    delete m_group;
    m_group = nullptr;
  }
}

void CLayerPane::SetGroup(const CLayerGroup* group) {
  if (!m_group) m_group = new CLayerGroup;
  m_group->CopyFrom(group);
}

void CLayerPane::GetGroupName(CString& name) const {
  name = m_group ? m_group->GetName() : CString();
}

bool CLayerPane::IsNameGroup() const {
  return m_group && m_group->IsNameGroup();
}

const CArray<CLayerItem*, CLayerItem*>* CLayerPane::CollectLayerEntries(
    CArray<CLayerItem*, CLayerItem*>& entries) const {
  if (!m_group) return nullptr;
  const auto& own = m_group->GetEntries();
  for (INT_PTR i = 0; i < own.GetSize(); ++i) entries.Add(own[i]);
  return &own;
}

CLayerItem* CLayerPane::GetSingleLayer() const {
  return m_group && m_group->GetEntryCount() == 1 ? m_group->GetEntries()[0] : nullptr;
}

void CLayerPane::GetSingleLayerId(AcDbObjectId& id) const {
  const CLayerItem* entry = GetSingleLayer();
  id = entry ? entry->GetLayerId() : AcDbObjectId::kNull;
}

bool CLayerPane::HasLayer(AcDbObjectId layer) const {
  const CLayerItem* entry = GetSingleLayer();
  return entry && entry->IsLayer(layer);
}

bool CLayerPane::IsCurrentLayer() const {
  return HasLayer(Tvx_CurrentLayerId());
}

int CLayerPane::GetOffState() const {
  return m_group ? m_group->GetOffState() : 0;
}
int CLayerPane::GetFrozenState() const {
  return m_group ? m_group->GetFrozenState() : 0;
}
int CLayerPane::GetLockedState() const {
  return m_group ? m_group->GetLockedState() : 0;
}

void CLayerPane::SetOff(bool v) {
  if (m_group) m_group->SetOff(v);
}
void CLayerPane::SetFrozen(bool v) {
  if (m_group) m_group->SetFrozen(v);
}
void CLayerPane::SetLocked(bool v) {
  if (m_group) m_group->SetLocked(v);
}
void CLayerPane::SetPlottable(bool v) {
  if (m_group) m_group->SetPlottable(v);
}
void CLayerPane::UpdateStates() {
  if (m_group) m_group->UpdateStates();
}
void CLayerPane::UpdateExtents() {
  if (m_group) m_group->UpdateExtents();
}

void CLayerPane::RemoveLayers(const AcDbObjectIdArray& layers) {
  if (!m_group) return;
  m_group->RemoveLayers(layers);
  if (m_group->GetEntryCount() == 0) {
    delete m_group;
    m_group = nullptr;
  }
}

bool CLayerPane::MatchesFilter(const AcLyLayerFilter* filter, const CString& pattern, bool byName) const {
  return m_group && m_group->MatchesFilter(filter, pattern, byName);
}

void CLayerPane::Draw(CDC* dc, const AcGeMatrix3d& view, RECT clip, const CLayerViewModel* model) const {
  if (m_group) m_group->Draw(dc, view, clip, model);
}

double CLayerPane::GetGroupWidth() const {
  if (!m_group) return 0.0;
  double x0, y0, x1, y1;
  m_group->GetExtents(x0, y0, x1, y1);
  return x1 - x0;
}

double CLayerPane::GetGroupHeight() const {
  if (!m_group) return 0.0;
  double x0, y0, x1, y1;
  m_group->GetExtents(x0, y0, x1, y1);
  return y1 - y0;
}

void CLayerPane::GetGroupBasePoint(AcGePoint3d& point) const {
  point = m_group ? m_group->GetBasePoint() : AcGePoint3d::kOrigin;
}

void CLayerPane::ResetView() {
  m_fitted = 0;
  m_anchorX = m_anchorY = 0.0;
  m_zoom = 1.0;
  m_view = AcGeMatrix3d::kIdentity;
  m_offsetX = m_offsetY = 0.0;
}

// ---- the clipboard ----

void CLayerClipboard::Clear() {
  m_mode = 0;
  m_sources.RemoveAll();
  m_entities.setLogicalLength(0);
}

void CLayerClipboard::GetSourceGroups(CLayerGroupArray& groups) const {
  groups.RemoveAll();
  for (INT_PTR i = 0; i < m_sources.GetSize(); ++i) groups.Add(m_sources[i]);
}

void CLayerClipboard::SetSources(int mode, const CLayerPaneArray* panes) {
  if (!panes) return;
  m_mode = mode;
  if (m_sources.GetSize() != panes->GetSize()) {
    m_entities.setLogicalLength(0);
  } else {
    for (INT_PTR i = 0; i < m_sources.GetSize(); ++i) {
      const CLayerGroup* stored = m_sources[i];
      bool found = false, broken = !stored;
      for (INT_PTR j = 0; !broken && j < panes->GetSize(); ++j) {
        const CLayerGroup* group = panes->GetAt(j) ? panes->GetAt(j)->GetGroup() : nullptr;
        if (!group) {
          broken = true;
          break;
        }
        if (group->GetName().CompareNoCase(stored->GetName()) == 0) {
          found = true;
          break;
        }
      }
      if (broken || !found) {
        m_entities.setLogicalLength(0);
        break;
      }
    }
  }
  m_sources.RemoveAll();
  for (INT_PTR j = 0; j < panes->GetSize(); ++j)
    if (panes->GetAt(j) && panes->GetAt(j)->GetGroup()) m_sources.Add(panes->GetAt(j)->GetGroup());
}

void CLayerClipboard::Set(const AcDbObjectIdArray& ids, const CLayerPaneArray* panes) {
  if (ids.isEmpty() || !panes || panes->GetSize() == 0) return;
  Clear();
  m_entities = ids;
  for (INT_PTR j = 0; j < panes->GetSize(); ++j)
    if (panes->GetAt(j) && panes->GetAt(j)->GetGroup()) m_sources.Add(panes->GetAt(j)->GetGroup());
}

void CLayerClipboard::RemoveLayer(const CLayerItem* entry) {
  if (!entry || m_sources.GetSize() == 0) return;
  AcDbObjectIdArray gone;
  gone.append(entry->GetLayerId());
  for (INT_PTR i = m_sources.GetSize() - 1; i >= 0; --i) {
    CLayerGroup* group = m_sources[i];
    if (group) group->RemoveLayers(gone);
    if (!group || group->GetEntryCount() == 0) m_sources.RemoveAt(i);
  }
}

bool Tvx_IdArraysEqual(const AcDbObjectIdArray& a, const AcDbObjectIdArray& b) {
  if (a.length() != b.length()) return false;
  for (int i = 0; i < a.length(); ++i)
    if (a[i] != b[i]) return false;
  return true;
}
