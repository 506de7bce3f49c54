#include "layerview/lv_lists.h"

#include "db/lyfilter.h"
#include "layerview/lv_layers.h"

namespace {

HINSTANCE ModuleInstance() {
  return GetModuleHandleW(L"TvxFunc6.arx");
}

int ImageOf(const AcLyLayerFilter* filter) {
  return filter->isKindOf(AcLyLayerGroup::desc()) ? 1 : 2;
}

void AddNested(AcLyLayerFilter* filter, int depth, std::vector<TvxLayerFilterRow>& rows) {
  for (AcLyLayerFilter* nested : filter->getNestedFilters()) {
    rows.push_back({nested, depth + 1, ImageOf(nested)});
    AddNested(nested, depth + 1, rows);
  }
}

}  // namespace

std::vector<TvxLayerFilterRow> Tvx_LayerFilterRows(AcLyLayerFilter* root) {
  std::vector<TvxLayerFilterRow> rows;
  if (!root) return rows;
  rows.push_back({root, 0, 0});
  const auto& children = root->getNestedFilters();
  for (size_t i = 0; i + 2 < children.size(); ++i) {
    rows.push_back({children[i], 1, ImageOf(children[i])});
    AddNested(children[i], 1, rows);
  }
  return rows;
}

// ---- the filter combo ----

CLayerFilterCombo::~CLayerFilterCombo() {
  m_images.DeleteImageList();
  m_filters.clear();
}

void CLayerFilterCombo::PreSubclassWindow() {
  CComboBoxEx::PreSubclassWindow();
  m_images.Create(16, 16, ILC_COLOR32, 3, 3);
  for (int id : {224, 225, 226}) {
    HICON icon = ::LoadIconW(ModuleInstance(), MAKEINTRESOURCE(id));
    m_images.Add(icon);
  }
  SetImageList(&m_images);
  FillFilters();
}

void CLayerFilterCombo::FillFilters() {
  m_filters.clear();
  AcDbDatabase* db = acdbHostApplicationServices()->workingDatabase();
  AcLyLayerFilterManager* manager = aclyGetLayerFilterManager(db);
  AcLyLayerFilter *root = nullptr, *current = nullptr;
  if (!manager || manager->getFilters(root, current) != Acad::eOk || !root) return;
  int index = 0;
  for (const TvxLayerFilterRow& row : Tvx_LayerFilterRows(root)) {
    std::wstring text = row.filter->name();
    COMBOBOXEXITEMW item{};
    item.mask = CBEIF_TEXT | CBEIF_IMAGE | CBEIF_SELECTEDIMAGE | CBEIF_INDENT;
    item.iItem = index++;
    item.pszText = text.data();
    item.iImage = item.iSelectedImage = row.image;
    item.iIndent = row.indent;
    InsertItem(&item);
    m_filters.push_back(row.filter);
  }
}

AcLyLayerFilter* CLayerFilterCombo::GetCurFilter() const {
  if (m_filters.empty()) return nullptr;
  int sel = GetCurSel();
  return sel >= 0 && sel < static_cast<int>(m_filters.size()) ? m_filters[sel] : m_filters[0];
}

void CLayerFilterCombo::SelectFilter(const AcLyLayerFilter* filter) {
  if (!filter) return;
  for (size_t i = 0; i < m_filters.size(); ++i)
    if (m_filters[i]->compareTo(filter)) SetCurSel(static_cast<int>(i));
}

// ---- the processing-layer list ----

CLayerListCtr::~CLayerListCtr() {
  if (m_hWnd) DeleteAll();
  m_images.DeleteImageList();
}

void CLayerListCtr::PreSubclassWindow() {
  CListCtrl::PreSubclassWindow();
  m_images.Create(16, 16, ILC_COLOR32, 2, 2);
  m_images.Add(::LoadIconW(ModuleInstance(), MAKEINTRESOURCE(220)));
  SetImageList(&m_images, LVSIL_SMALL);
  InsertColumn(0, L"処理画層リスト", LVCFMT_CENTER);
}

void CLayerListCtr::DeleteItemWithGroup(int i) {
  CLayerGroup* group = GroupAt(i);
  if (group) group->ClearEntries();
  delete group;
  SetItemData(i, 0);
  DeleteItem(i);
}

void CLayerListCtr::AddGroup(const CLayerGroup* group) {
  if (!group) return;
  for (int i = 0; i < GetItemCount(); ++i)
    if (GetItemText(i, 0).CompareNoCase(group->GetName()) == 0) return;
  auto* copy = new CLayerGroup;
  copy->CopyFrom(group);
  int at = GetItemCount();
  UINT mask = LVIF_TEXT | LVIF_PARAM | (group->IsNameGroup() ? LVIF_IMAGE : 0);
  int index = InsertItem(mask, at, group->GetName(), 0, 0, group->IsNameGroup() ? 0 : -2,
                         reinterpret_cast<LPARAM>(copy));
  if (index < 0) {
    copy->ClearEntries();
    delete copy;
  }
}

void CLayerListCtr::CollectLayerIds(AcDbObjectIdArray& ids) const {
  for (int i = 0; i < GetItemCount(); ++i) {
    const CLayerGroup* group = GroupAt(i);
    if (!group) continue;
    const auto& entries = group->GetEntries();
    for (INT_PTR j = 0; j < entries.GetSize(); ++j)
      if (!ids.contains(entries[j]->GetLayerId())) ids.append(entries[j]->GetLayerId());
  }
}

void CLayerListCtr::CollectGroups(CLayerGroupArray& groups) const {
  for (int i = 0; i < GetItemCount(); ++i) groups.Add(GroupAt(i));
}

void CLayerListCtr::RemoveLayers(const AcDbObjectIdArray& layers) {
  for (int i = GetItemCount() - 1; i >= 0; --i) {
    CLayerGroup* group = GroupAt(i);
    if (group) group->RemoveLayers(layers);
    if (!group || group->GetEntryCount() == 0) DeleteItemWithGroup(i);
  }
}

void CLayerListCtr::DeleteAll() {
  for (int i = GetItemCount() - 1; i >= 0; --i) DeleteItemWithGroup(i);
}

void CLayerListCtr::DeleteSelected() {
  for (int i = GetItemCount() - 1; i >= 0; --i)
    if (GetItemState(i, LVIS_SELECTED) & LVIS_SELECTED) DeleteItemWithGroup(i);
}

void CLayerListCtr::RemoveGroupsWithNames(const CStringArray& names) {
  for (int i = GetItemCount() - 1; i >= 0; --i) {
    const CLayerGroup* group = GroupAt(i);
    bool hit = false;
    if (group) {
      const auto& entries = group->GetEntries();
      for (INT_PTR j = 0; j < entries.GetSize() && !hit; ++j)
        for (INT_PTR k = 0; k < names.GetSize() && !hit; ++k)
          hit = entries[j]->GetName().CompareNoCase(names[k]) == 0;
    }
    if (hit) DeleteItemWithGroup(i);
  }
}

bool CLayerListCtr::SetLayerStates(int off, int locked, int frozen, int plottable, bool& frozenCurrent) {
  if ((off == 0 && locked == 0 && frozen == 0 && plottable == 0) || GetItemCount() == 0) return false;
  frozenCurrent = false;
  AcDbObjectId current = Tvx_CurrentLayerId();
  for (int i = 0; i < GetItemCount(); ++i) {
    CLayerGroup* group = GroupAt(i);
    if (!group) continue;
    group->SetStates(off, locked, frozen, plottable);
    if (frozen == 2) {
      const auto& entries = group->GetEntries();
      for (INT_PTR j = 0; j < entries.GetSize(); ++j)
        if (entries[j]->IsLayer(current)) frozenCurrent = true;
    }
  }
  return true;
}

void CLayerListCtr::Refresh(const AcDbObjectIdArray* erased, const CArray<CLayerItem*, CLayerItem*>* added) {
  if (erased) {
    for (int i = GetItemCount() - 1; i >= 0; --i) {
      CLayerGroup* group = GroupAt(i);
      if (group) group->RemoveLayers(*erased);
      if (!group || group->GetEntryCount() == 0) DeleteItemWithGroup(i);
    }
  }
  if (added) {
    for (INT_PTR k = 0; k < added->GetSize(); ++k)
      for (int i = 0; i < GetItemCount(); ++i) {
        CLayerGroup* group = GroupAt(i);
        if (group && group->IsNameGroup()) group->AddLayer(added->GetAt(k), true);
      }
  }
}
