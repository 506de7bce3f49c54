#include "parts_info_def.h"

#include "tvx_cfg.h"
#include "tvx_settings.h"
#include "win/wformat.h"

namespace {

struct DefaultItem {
  const wchar_t* name;
  const wchar_t* prompt;
  const wchar_t* title;
  const wchar_t* colWidth;
  int textBase;
};

constexpr DefaultItem kDefaultItems[] = {
    {L"BALLOONNO", L"品番", L"No", L"10", 5}, {L"BOM1", L"図番", L"図番", L"30", 4},
    {L"BOM2", L"名称", L"名称", L"50", 4},    {L"BOM3", L"材質", L"材質", L"20", 4},
    {L"", L"数量", L"数量", L"10", 5},  // the computed quantity column has no attribute
    {L"BOM4", L"備考", L"備考", L"30", 4},
};

constexpr const wchar_t* kTextBaseNames[] = {L"左上",   L"上中心", L"右上",   L"左中央", L"中央",
                                             L"右中央", L"左下",   L"下中心", L"右下"};

CString Key(const wchar_t* fmt, int a, int b = 0) {
  wchar_t buf[kTvxCfgBufLen];
  tvx_swprintf(buf, kTvxCfgBufLen, fmt, a, b);
  return CString(buf);
}

}  // namespace

const wchar_t* Tvx_TextBaseName(int textBase) {
  return textBase >= 1 && textBase <= 9 ? kTextBaseNames[textBase - 1] : L"";
}

void CPartsInfoDef::SetDefaults(int what) {
  if (what == 0 || what == 1) {
    m_types.clear();  // display types point into the items
    m_items.clear();
    for (const DefaultItem& d : kDefaultItems) {
      auto item = std::make_unique<CPartsInfoItem>();
      item->Name = d.name;
      item->Prompt = d.prompt;
      item->Title = d.title;
      item->ColWidth = d.colWidth;
      item->TextBase = d.textBase;
      m_items.push_back(std::move(item));
    }
  }
  if (what == 0 || what == 2) {
    m_types.clear();
    auto type = std::make_unique<CPartsDisplayType>();
    type->Name = L"Default";
    for (const auto& item : m_items) type->Items.push_back(item.get());
    m_types.push_back(std::move(type));
  }
}

void CPartsInfoDef::WriteToCfg(CTvxCfg& map) const {
  int oldItems = 0;
  Tvx_CfgGetInt(map, L"PartsTable/List/Lot", &oldItems, 0);
  for (int i = 0; i < Tvx_ClampCount(oldItems, 1000); ++i) {
    Tvx_CfgDel(map, Key(L"PartsTable/List/Name%03d", i));
    Tvx_CfgDel(map, Key(L"PartsTable/List/Prompt%03d", i));
    Tvx_CfgDel(map, Key(L"PartsTable/List/Title%03d", i));
    Tvx_CfgDel(map, Key(L"PartsTable/List/ColWidth%03d", i));
    Tvx_CfgDel(map, Key(L"PartsTable/List/TxtBase%03d", i));
  }
  int oldTypes = 0;
  Tvx_CfgGetInt(map, L"PartsTable/DisplayTypeLot", &oldTypes, 0);
  for (int t = 0; t < Tvx_ClampCount(oldTypes, 1000); ++t) {
    Tvx_CfgDel(map, Key(L"PartsTable/Type%03d/DisplayType", t));
    for (int j = 0; j < 100; ++j) {
      Tvx_CfgDel(map, Key(L"PartsTable/Type%03d/DispName%03d", t, j));
      Tvx_CfgDel(map, Key(L"PartsTable/Type%03d/DispPromp%03d", t, j));
    }
  }

  for (int i = 0; i < static_cast<int>(m_items.size()); ++i) {
    const CPartsInfoItem& item = *m_items[i];
    Tvx_CfgSet(map, Key(L"PartsTable/List/Name%03d", i), item.Name);
    Tvx_CfgSet(map, Key(L"PartsTable/List/Prompt%03d", i), item.Prompt);
    Tvx_CfgSet(map, Key(L"PartsTable/List/Title%03d", i), item.Title);
    Tvx_CfgSet(map, Key(L"PartsTable/List/ColWidth%03d", i), item.ColWidth);
    Tvx_CfgSet(map, Key(L"PartsTable/List/TxtBase%03d", i), Tvx_TextBaseName(item.TextBase));
  }
  Tvx_CfgSetInt(map, L"PartsTable/List/Lot", static_cast<int>(m_items.size()));

  for (int t = 0; t < static_cast<int>(m_types.size()); ++t) {
    const CPartsDisplayType& type = *m_types[t];
    Tvx_CfgSet(map, Key(L"PartsTable/Type%03d/DisplayType", t), type.Name);
    for (int j = 0; j < static_cast<int>(type.Items.size()); ++j) {
      Tvx_CfgSet(map, Key(L"PartsTable/Type%03d/DispName%03d", t, j), type.Items[j]->Name);
      Tvx_CfgSet(map, Key(L"PartsTable/Type%03d/DispPromp%03d", t, j), type.Items[j]->Prompt);
    }
    Tvx_CfgSetInt(map, Key(L"PartsTable/Type%03d/DisplayLot", t), static_cast<int>(type.Items.size()));
  }
  Tvx_CfgSetInt(map, L"PartsTable/DisplayTypeLot", static_cast<int>(m_types.size()));
}
