#include "parts_info_def.h"

#include "parts_settings.h"
#include "tvx_basepoint.h"
#include "tvx_settings.h"

void CPartsDisplayType::Clear() {
  Name.Empty();
  Items.reset();
}

void CPartsDisplayType::Set(const CString& name, const CPartsItemList* items) {
  Clear();
  Name = name;
  if (!items) return;
  Items = std::make_unique<CPartsItemList>();
  for (CPartsInfoItem* item : *items)
    if (item) Items->push_back(item);
}

CPartsInfoDef::~CPartsInfoDef() {
  for (auto& type : m_types) type->Clear();
}

void CPartsInfoDef::LoadDefaults(int mode) {
  if (mode == 0 || mode == 1) {
    struct Row {
      const wchar_t *name, *prompt, *title, *width;
      int base;
    } static const kItems[] = {
        {L"BALLOONNO", L"品番", L"No", L"10", 5}, {L"BOM1", L"図番", L"図番", L"30", 4},
        {L"BOM2", L"名称", L"名称", L"50", 4},    {L"BOM3", L"材質", L"材質", L"20", 4},
        {L"", L"数量", L"数量", L"10", 5},        {L"BOM4", L"備考", L"備考", L"30", 4},
    };
    for (auto& type : m_types) type->Clear();  // their pointers would outlive the items
    m_items.clear();
    for (const Row& row : kItems)
      m_items.push_back(std::make_unique<CPartsInfoItem>(row.name, row.prompt, row.title, row.width, row.base));
  }
  if (mode == 0 || mode == 2) {
    m_types.clear();
    CPartsItemList all;
    for (auto& item : m_items) all.push_back(item.get());
    auto type = std::make_unique<CPartsDisplayType>();
    type->Set(L"Default", &all);
    m_types.push_back(std::move(type));
  }
}

void CPartsInfoDef::LoadFromSettings() {
  for (auto& type : m_types) type->Clear();
  m_items.clear();
  // Items and types are numbered with three digits, a type's entries up to 99.
  int count = Tvx_GetCfgCmnCount(L"PartsTable/List/Lot", 1000);
  for (int n = 0; n < count; ++n) {
    CString name = Tvx_GetCfgCmnIndexed(L"PartsTable/List/Name%03d", n);
    CString prompt = Tvx_GetCfgCmnIndexed(L"PartsTable/List/Prompt%03d", n);
    CString title = Tvx_GetCfgCmnIndexed(L"PartsTable/List/Title%03d", n);
    CString width = Tvx_GetCfgCmnIndexed(L"PartsTable/List/ColWidth%03d", n);
    CString base = Tvx_GetCfgCmnIndexed(L"PartsTable/List/TxtBase%03d", n);
    if (prompt.IsEmpty() || title.IsEmpty() || width.IsEmpty() || base.IsEmpty()) continue;
    m_items.push_back(std::make_unique<CPartsInfoItem>(name, prompt, title, width, Tvx_BasePointIndex(base)));
  }
  if (m_items.empty()) LoadDefaults(1);

  m_types.clear();
  int types = Tvx_GetCfgCmnCount(L"PartsTable/DisplayTypeLot", 1000);
  for (int t = 0; t < types; ++t) {
    CString typeName = Tvx_GetCfgCmnIndexed(L"PartsTable/Type%03d/DisplayType", t);
    if (typeName.IsEmpty()) continue;
    int entries = Tvx_ClampCount(_wtoi(Tvx_GetCfgCmnIndexed(L"PartsTable/Type%03d/DisplayLot", t)), 100);
    CPartsItemList picked;
    for (int e = 0; e < entries; ++e) {
      CString name = Tvx_GetCfgCmnIndexed2(L"PartsTable/Type%03d/DispName%03d", t, e);
      CString prompt = Tvx_GetCfgCmnIndexed2(L"PartsTable/Type%03d/DispPromp%03d", t, e);
      if (name.IsEmpty() && prompt.IsEmpty()) continue;
      for (auto& item : m_items) {
        if (item->IsName(name) && item->IsPrompt(prompt)) {
          picked.push_back(item.get());
          break;
        }
      }
    }
    auto type = std::make_unique<CPartsDisplayType>();
    type->Set(typeName, &picked);
    m_types.push_back(std::move(type));
  }
  if (m_types.empty()) LoadDefaults(2);
}

void CPartsInfoDef::GetNamedItems(CPartsItemList& out) const {
  out.clear();
  for (auto& item : m_items)
    if (!item->Name.IsEmpty()) out.push_back(item.get());
}

void CPartsInfoDef::GetDisplayTypeNames(CStringArray& out) const {
  out.RemoveAll();
  for (auto& type : m_types) out.Add(type->Name);
}

CPartsInfoItem* CPartsInfoDef::FindBalloonNoItem() const {
  for (auto& item : m_items)
    if (item->Name.CompareNoCase(L"BALLOONNO") == 0) return item.get();
  return nullptr;
}

int CPartsInfoDef::GetBalloonNoValue() const {
  CPartsInfoItem* item = FindBalloonNoItem();
  if (!item || item->Value.IsEmpty()) return -1;
  return static_cast<int>(wcstol(item->Value, nullptr, 10));
}
