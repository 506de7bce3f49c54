/*
 * Keeps the parts-table definition in memory and moves it between the common settings and the item
 * grid. Load builds the items first and then resolves the display types against them, using
 * built-in defaults where nothing usable was read. The items are owned by m_items alone;
 * display-type lists and grid rows hold bare pointers to them, so an item has to leave those lists
 * before it is freed. Text typed into the grid reaches the items through ReadGrid, which therefore
 * has to run before Check and Save, as these look at the items and not at the grid.
 */
#include "parts_info_def.h"

#include <algorithm>
#include <cmath>

#include "tvx_bind.h"
#include "tvx_settings.h"

namespace {

// Position plus one is the alignment code, so 中央 at index 4 is code 5. These texts are also what
// Save stores, so changing one would make stored alignments read as code 1.
const TCHAR* const kAlignNames[9] = {L"左上", L"上中心", L"右上", L"左中央", L"中央",
                                     L"右中央", L"左下", L"下中心", L"右下"};

struct DefaultItem {
  const TCHAR *name, *prompt, *title, *width;
  int textBase;
};
// The fifth entry is the quantity item: its name stays empty and its prompt identifies it. The
// last number is the alignment code.
const DefaultItem kDefaultItems[] = {
    {L"BALLOONNO", L"品番", L"No", L"10", 5}, {L"BOM1", L"図番", L"図番", L"30", 4},
    {L"BOM2", L"名称", L"名称", L"50", 4},    {L"BOM3", L"材質", L"材質", L"20", 4},
    {L"", L"数量", L"数量", L"10", 5},        {L"BOM4", L"備考", L"備考", L"30", 4},
};
constexpr const TCHAR* kDefaultTypeName = L"Default";

struct GridColumn {
  const TCHAR* heading;
  int format;
  int width;
  int kind;  // 0 check box, 1 text, 2 number, 3 alignment choice
};
// AppendRow, ReadGrid and Tvx_CollectDialogColumns address these columns by fixed index, so a
// reordering here has to be carried through to them.
const GridColumn kColumns[6] = {
    {L"表示", LVCFMT_CENTER, 40, 0},      {L"名称", LVCFMT_LEFT, 110, 1},
    {L"プロンプト", LVCFMT_LEFT, 110, 1}, {L"表の項目名", LVCFMT_LEFT, 110, 1},
    {L"列幅(mm)", LVCFMT_LEFT, 110, 2},   {L"位置合わせ", LVCFMT_LEFT, 110, 3},
};

CString Key(const TCHAR* format, int i) {
  CString key;
  key.Format(format, i);
  return key;
}
CString Key(const TCHAR* format, int i, int j) {
  CString key;
  key.Format(format, i, j);
  return key;
}
// A missing key reads as empty.
CString Read(const CString& key) {
  TCHAR value[256] = L"";
  Tvx_GetCfgCmnStr(key, value, L"");
  return value;
}

// Same order as field[] in Load and the five writes in Save, which pick a key by its position.
const TCHAR* const kItemKeys[5] = {L"PartsTable/List/Name%03d", L"PartsTable/List/Prompt%03d",
                                   L"PartsTable/List/Title%03d", L"PartsTable/List/ColWidth%03d",
                                   L"PartsTable/List/TxtBase%03d"};

// The row's item, or null.
CPartsInfoItem* RowItem(CListCtrl* grid, int row) {
  return reinterpret_cast<CPartsInfoItem*>(grid->GetItemData(row));
}

// The row borrows the item: its address goes into the item data, where RowItem finds it again. The
// cell texts are copies, so typing in the grid leaves the item unchanged until ReadGrid.
void AppendRow(CListCtrl* grid, CPartsInfoItem* item) {
  const int row = grid->InsertItem(grid->GetItemCount(), L"");
  grid->SetCheck(row, FALSE);
  grid->SetItemText(row, 1, item->m_strName);
  grid->SetItemText(row, 2, item->m_strPrompt);
  grid->SetItemText(row, 3, item->m_strTitle);
  grid->SetItemText(row, 4, item->m_strWidth);
  grid->SetItemText(row, 5, item->GetAlignName());
  grid->SetItemData(row, reinterpret_cast<DWORD_PTR>(item));
}

}  // namespace

CString CPartsInfoItem::GetAlignName() const {
  return m_nTextBase >= 1 && m_nTextBase <= 9 ? CString(kAlignNames[m_nTextBase - 1]) : CString();
}

int Tvx_AlignCode(const CString& name) {
  for (int i = 0; i < 9; ++i)
    if (name == kAlignNames[i]) return i + 1;
  return 1;
}

const TCHAR* const* Tvx_AlignNames() {
  return kAlignNames;
}

void CPartsDisplayType::Clear() {
  m_strName.Empty();
  m_pItems.reset();
}

void CPartsDisplayType::Set(const CString& name, const std::vector<CPartsInfoItem*>& items) {
  Clear();
  m_strName = name;
  m_pItems = std::make_unique<std::vector<CPartsInfoItem*>>(items);
}

void CPartsInfoDef::Clear() {
  // Types go first because their lists point into m_items.
  m_types.clear();
  m_items.clear();
  m_numbers.clear();
}

void CPartsInfoDef::SetDefaults(int mode) {
  if (mode == 0 || mode == 1) {
    // Mode 1 keeps the display types but empties their lists, since the items they point at are
    // freed next.
    for (auto& type : m_types)
      if (type->m_pItems) type->m_pItems->clear();
    m_items.clear();
    for (const DefaultItem& d : kDefaultItems) {
      auto item = std::make_unique<CPartsInfoItem>();
      item->m_strName = d.name;
      item->m_strPrompt = d.prompt;
      item->m_strTitle = d.title;
      item->m_strWidth = d.width;
      item->m_nTextBase = d.textBase;
      m_items.push_back(std::move(item));
    }
  }
  // Mode 0 gets here after the items were rebuilt, so the new type lists the fresh defaults; mode
  // 2 lists whatever items exist.
  if (mode == 0 || mode == 2) {
    m_types.clear();
    std::vector<CPartsInfoItem*> all;
    for (auto& item : m_items) all.push_back(item.get());
    auto type = std::make_unique<CPartsDisplayType>();
    type->Set(kDefaultTypeName, all);
    m_types.push_back(std::move(type));
  }
}

void CPartsInfoDef::Load() {
  m_types.clear();
  m_items.clear();
  const int count = Tvx_GetCfgCmnCount(L"PartsTable/List/Lot", 1000);
  for (int j = 0; j < count; ++j) {
    CString field[5];
    for (int k = 0; k < 5; ++k) field[k] = Read(Key(kItemKeys[k], j));
    // The quantity item has no name; every other field must be there.
    if (field[1].IsEmpty() || field[2].IsEmpty() || field[3].IsEmpty() || field[4].IsEmpty()) continue;
    auto item = std::make_unique<CPartsInfoItem>();
    item->m_strName = field[0];
    item->m_strPrompt = field[1];
    item->m_strTitle = field[2];
    item->m_strWidth = field[3];
    item->m_nTextBase = Tvx_AlignCode(field[4]);
    m_items.push_back(std::move(item));
  }
  if (m_items.empty()) SetDefaults(1);

  const int types = Tvx_GetCfgCmnCount(L"PartsTable/DisplayTypeLot", 1000);
  for (int t = 0; t < types; ++t) {
    const CString name = Read(Key(L"PartsTable/Type%03d/DisplayType", t));
    if (name.IsEmpty()) continue;
    std::vector<CPartsInfoItem*> list;
    const int entries = Tvx_ClampCount(_wtoi(Read(Key(L"PartsTable/Type%03d/DisplayLot", t))), 100);
    for (int e = 0; e < entries; ++e) {
      const CString itemName = Read(Key(L"PartsTable/Type%03d/DispName%03d", t, e));
      const CString prompt = Read(Key(L"PartsTable/Type%03d/DispPromp%03d", t, e));
      if (itemName.IsEmpty() && prompt.IsEmpty()) continue;
      for (auto& item : m_items) {
        // Both texts must match exactly, case included: quantity items share the empty name, so
        // the prompt decides between them. The first match is taken, and an entry without a match
        // is dropped.
        if (item->m_strName == itemName && item->m_strPrompt == prompt) {
          list.push_back(item.get());
          break;
        }
      }
    }
    auto type = std::make_unique<CPartsDisplayType>();
    type->Set(name, list);
    m_types.push_back(std::move(type));
  }
  if (m_types.empty()) SetDefaults(2);
}

void CPartsInfoDef::Save() const {
  // The old counts are read and the old keys deleted before anything is written. With 6 stored
  // items and 4 now, keys 004 and 005 would otherwise remain in the settings.
  const int oldItems = Tvx_GetCfgCmnCount(L"PartsTable/List/Lot", 1000);
  for (int j = 0; j < oldItems; ++j)
    for (const TCHAR* format : kItemKeys) thunk_tvx_delcfgCmn(Key(format, j));
  const int oldTypes = Tvx_GetCfgCmnCount(L"PartsTable/DisplayTypeLot", 1000);
  for (int t = 0; t < oldTypes; ++t) {
    thunk_tvx_delcfgCmn(Key(L"PartsTable/Type%03d/DisplayType", t));
    for (int e = 0; e < 100; ++e) {
      thunk_tvx_delcfgCmn(Key(L"PartsTable/Type%03d/DispName%03d", t, e));
      thunk_tvx_delcfgCmn(Key(L"PartsTable/Type%03d/DispPromp%03d", t, e));
    }
  }
  int j = 0;
  for (const auto& item : m_items) {
    Tvx_SetCfgCmnStr(Key(kItemKeys[0], j), item->m_strName);
    Tvx_SetCfgCmnStr(Key(kItemKeys[1], j), item->m_strPrompt);
    Tvx_SetCfgCmnStr(Key(kItemKeys[2], j), item->m_strTitle);
    Tvx_SetCfgCmnStr(Key(kItemKeys[3], j), item->m_strWidth);
    // Keep the code within 1..9: outside it this text is empty, and Load skips an item without
    // alignment text.
    Tvx_SetCfgCmnStr(Key(kItemKeys[4], j), item->GetAlignName());
    ++j;
  }
  Tvx_SetCfgCmnInt(L"PartsTable/List/Lot", j);
  int t = 0;
  for (const auto& type : m_types) {
    Tvx_SetCfgCmnStr(Key(L"PartsTable/Type%03d/DisplayType", t), type->m_strName);
    if (type->m_pItems) {
      int e = 0;
      for (const CPartsInfoItem* item : *type->m_pItems) {
        // A list entry is stored as name plus prompt, the pair by which Load finds the item again.
        Tvx_SetCfgCmnStr(Key(L"PartsTable/Type%03d/DispName%03d", t, e), item->m_strName);
        Tvx_SetCfgCmnStr(Key(L"PartsTable/Type%03d/DispPromp%03d", t, e), item->m_strPrompt);
        ++e;
      }
      Tvx_SetCfgCmnInt(Key(L"PartsTable/Type%03d/DisplayLot", t), e);
    }
    ++t;
  }
  Tvx_SetCfgCmnInt(L"PartsTable/DisplayTypeLot", t);
}

void CPartsInfoDef::FillGrid(CListCtrl* grid) const {
  CHeaderCtrl* header = grid->GetHeaderCtrl();
  int widths[6];
  // Six existing columns mean the grid was filled before, so their current widths are read before
  // the columns go and are put back afterwards. Otherwise the widths of kColumns apply.
  const bool keep = header && header->GetItemCount() == 6;
  for (int c = 0; c < 6; ++c) widths[c] = keep ? grid->GetColumnWidth(c) : kColumns[c].width;
  grid->DeleteAllItems();
  while (header && header->GetItemCount() > 0) grid->DeleteColumn(0);
  for (int c = 0; c < 6; ++c) grid->InsertColumn(c, kColumns[c].heading, kColumns[c].format, widths[c]);
  for (const auto& item : m_items) AppendRow(grid, item.get());
}

void CPartsInfoDef::ForgetItem(CPartsInfoItem* item) {
  // The pointer leaves the display lists while the item still exists, then the item is freed. Grid
  // rows are not touched, so the caller has to have removed the row already.
  for (auto& type : m_types) {
    if (!type->m_pItems) continue;
    auto& list = *type->m_pItems;
    list.erase(std::remove(list.begin(), list.end(), item), list.end());
  }
  for (auto it = m_items.begin(); it != m_items.end(); ++it) {
    if (it->get() == item) {
      m_items.erase(it);
      break;
    }
  }
}

void CPartsInfoDef::ReadGrid(CListCtrl* grid) {
  // Items without a grid row count as deleted. They are gathered in gone first, because ForgetItem
  // erases from m_items and would upset a loop over it.
  std::vector<CPartsInfoItem*> shown;
  for (int row = 0; row < grid->GetItemCount(); ++row)
    if (CPartsInfoItem* item = RowItem(grid, row)) shown.push_back(item);
  std::vector<CPartsInfoItem*> gone;
  for (auto& item : m_items)
    if (std::find(shown.begin(), shown.end(), item.get()) == shown.end()) gone.push_back(item.get());
  for (CPartsInfoItem* item : gone) ForgetItem(item);
  // Grid order; the items keep their identity, so display types still point at them.
  std::vector<std::unique_ptr<CPartsInfoItem>> ordered;
  for (int row = 0; row < grid->GetItemCount(); ++row) {
    CPartsInfoItem* item = RowItem(grid, row);
    if (!item) continue;
    // An item already moved to ordered is no longer found here, so a second row with the same item
    // is skipped.
    auto it = std::find_if(m_items.begin(), m_items.end(), [item](const auto& p) { return p.get() == item; });
    if (it == m_items.end()) continue;
    item->m_strName = grid->GetItemText(row, 1);
    item->m_strPrompt = grid->GetItemText(row, 2);
    item->m_strTitle = grid->GetItemText(row, 3);
    item->m_strWidth = grid->GetItemText(row, 4);
    item->m_nTextBase = Tvx_AlignCode(grid->GetItemText(row, 5));
    ordered.push_back(std::move(*it));
    m_items.erase(it);
  }
  m_items = std::move(ordered);
}

void CPartsInfoDef::AddItemRow(CListCtrl* grid) {
  // Items live on the heap, so growth of m_items leaves the addresses held by grid rows and
  // display types valid.
  m_items.push_back(std::make_unique<CPartsInfoItem>());
  AppendRow(grid, m_items.back().get());
}

void CPartsInfoDef::DeleteSelectedRows(CListCtrl* grid) {
  if (grid->GetSelectedCount() == 0) return;
  std::vector<int> rows;
  POSITION pos = grid->GetFirstSelectedItemPosition();
  while (pos) rows.push_back(grid->GetNextSelectedItem(pos));
  std::sort(rows.begin(), rows.end());
  std::vector<CPartsInfoItem*> items;
  // Rows are deleted from the bottom up: with rows 2 and 5 selected, 5 goes first and 2 still
  // means the same row. The item pointer is fetched before its row disappears.
  for (auto it = rows.rbegin(); it != rows.rend(); ++it) {
    if (CPartsInfoItem* item = RowItem(grid, *it)) items.push_back(item);
    grid->DeleteItem(*it);
  }
  for (CPartsInfoItem* item : items) ForgetItem(item);
}

void CPartsInfoDef::SetDisplayType(const CString& name, CListCtrl* grid) {
  CPartsDisplayType* type = nullptr;
  for (auto& t : m_types) {
    if (t->m_strName.CompareNoCase(name) == 0) {
      type = t.get();
      // The old list is dropped at once, so a call without a grid leaves an existing type empty.
      // The name assigned below takes the new spelling.
      type->Clear();
      break;
    }
  }
  if (!type) {
    m_types.push_back(std::make_unique<CPartsDisplayType>());
    type = m_types.back().get();
  }
  type->m_strName = name;
  if (!grid) return;
  std::vector<CPartsInfoItem*> checked;
  for (int row = 0; row < grid->GetItemCount(); ++row)
    if (grid->GetCheck(row))
      if (CPartsInfoItem* item = RowItem(grid, row)) checked.push_back(item);
  type->Set(name, checked);
}

void CPartsInfoDef::DeleteDisplayType(const CString& name) {
  for (auto it = m_types.begin(); it != m_types.end(); ++it) {
    if ((*it)->m_strName.CompareNoCase(name) == 0) {
      m_types.erase(it);
      return;
    }
  }
}

const std::vector<CPartsInfoItem*>* CPartsInfoDef::FindDisplayType(const CString& name) const {
  // Stands in for a type without a list, so a caller can tell a known but empty type from an
  // unknown name.
  static const std::vector<CPartsInfoItem*> kNone;
  for (const auto& t : m_types)
    if (t->m_strName.CompareNoCase(name) == 0) return t->m_pItems ? t->m_pItems.get() : &kNone;
  return nullptr;
}

namespace {

// The three required fields of one item at 1-based row `row`, in the order prompt, width, title.
bool CheckFields(const CPartsInfoItem& item, int row, CString& message) {
  // The quantity item has no name to quote, so its format takes the row alone, while the other
  // takes name and row.
  const struct {
    const CString& value;
    const TCHAR* named;
    const TCHAR* quantity;
  } fields[] = {
      {item.m_strPrompt, L"名称[%s]のプロンプトが設定されていません。(%d行目)",
       L"配置数を表す項目のプロンプトが設定されていません。(%d行目)"},
      {item.m_strWidth, L"名称[%s]の列幅が設定されていません。(%d行目)",
       L"配置数を表す項目の列幅が設定されていません。(%d行目)"},
      {item.m_strTitle, L"名称[%s]の表の項目名が設定されていません。(%d行目)",
       L"配置数を表す項目の表の項目名が設定されていません。(%d行目)"},
  };
  for (const auto& f : fields) {
    if (!f.value.IsEmpty()) continue;
    if (item.m_strName.IsEmpty())
      message.Format(f.quantity, row);
    else
      message.Format(f.named, static_cast<const TCHAR*>(item.m_strName), row);
    return false;
  }
  return true;
}

}  // namespace

bool CPartsInfoDef::Check(CString& message) const {
  const int n = static_cast<int>(m_items.size());
  bool balloon = false;
  for (int i = 0; i < n; ++i) {
    const CPartsInfoItem& a = *m_items[i];
    if (!CheckFields(a, i + 1, message)) return false;
    // Starting after i compares a pair of rows once, lower row first. Empty names are no
    // duplicates of each other; such quantity items need different prompts instead.
    for (int j = i + 1; j < n; ++j) {
      const CPartsInfoItem& b = *m_items[j];
      if (!CheckFields(b, j + 1, message)) return false;
      if (!a.m_strName.IsEmpty() && a.m_strName.CompareNoCase(b.m_strName) == 0) {
        message.Format(L"名称[%s]が重複しています。(%d行目と%d行目)", static_cast<const TCHAR*>(a.m_strName), i + 1,
                       j + 1);
        return false;
      }
      if (a.m_strName.IsEmpty() && b.m_strName.IsEmpty() && a.m_strPrompt.CompareNoCase(b.m_strPrompt) == 0) {
        message.Format(L"配置数を表す項目のプロンプト名[%s]が重複しています。(%d行目と%d行目)",
                       static_cast<const TCHAR*>(a.m_strPrompt), i + 1, j + 1);
        return false;
      }
    }
    if (a.m_strName.CompareNoCase(L"BALLOONNO") == 0) balloon = true;
  }
  if (balloon) return true;
  message.Format(L"名称[%s]が登録されていません。", L"BALLOONNO");
  return false;
}

void Tvx_GetColumnsOfKind(int kind, std::vector<int>& columns) {
  columns.clear();
  for (int c = 0; c < 6; ++c)
    if (kColumns[c].kind == kind) columns.push_back(c);
}

void Tvx_CollectDialogColumns(CListCtrl* grid, std::vector<std::pair<CString, CString>>& columns) {
  // Works on the cell texts, so edits not yet taken over by ReadGrid count. Pairs are appended and
  // earlier contents of columns remain.
  for (int row = 0; row < grid->GetItemCount(); ++row) {
    const CString name = grid->GetItemText(row, 1);
    const CString title = grid->GetItemText(row, 3);
    if (name.IsEmpty() || name.CompareNoCase(L"BALLOONNO") == 0 || title.IsEmpty()) continue;
    columns.emplace_back(name, title);
  }
}

bool Tvx_CheckRowHeight(const CString& rowHeight, const CString& verticalMargin, const CString& textHeight,
                        CString& message) {
  const double height = _wtof(textHeight);
  double margin = _wtof(verticalMargin);
  if (std::fabs(margin) <= 1e-6) margin = 0.06;
  // Text height 3 with margin 0 gives 3 * 4 / 3 + 2 * 0.06 = 4.12; a row height of 4.12 passes and
  // 4 fails.
  const double smallest = height * 4.0 / 3.0 + 2.0 * margin;
  double difference = _wtof(rowHeight) - smallest;
  // Differences of up to 1e-6 count as equal, so rounding in the sum does not refuse a row height
  // that is exactly the smallest.
  if (std::fabs(difference) <= 1e-6) difference = 0;
  if (difference >= 0) return true;
  const int dot = textHeight.Find(L'.');
  // The limit is shown with as many decimals as the text height was typed with: "2.50" gives 2,
  // while "3" has no point and gives 1.
  const int decimals = dot < 0 ? 1 : textHeight.GetLength() - dot - 1;
  TCHAR text[64] = L"";
  acdbRToS(smallest, 2, decimals, text, 64);
  message.Format(L"文字高さ[ %s ]に対して設定できる最小行高さは [ %s ]です。", static_cast<const TCHAR*>(textHeight),
                 text);
  return false;
}

void Tvx_SetPartsTextColor(short colour) {
  Tvx_SetCfgCmnInt(L"PartsTable/TextColorIndex", colour);
}
