/*
 * Fills combo boxes with the line types of the working database and with plot style names. A
 * shared base empties the box and calls the derived class's Fill, both when the window arrives and
 * when an option changes. The line type box keeps a vector of record ids parallel to its items.
 * The plot style box is searched by item text and remembers added names, so that a refill lists
 * them again.
 */
#include "mfc/acui_lists.h"

#include "db/dbsymtb.h"
#include "db/dbdatabase.h"
#include "win/crt.h"

void CAcUiListComboBase::PreSubclassWindow() {
  CComboBox::PreSubclassWindow();
  Refill();
}

void CAcUiListComboBase::Refill() {
  // Options may be set before the window exists; then just the flag changes, and PreSubclassWindow
  // fills the box later.
  if (!m_hWnd) return;
  ResetContent();
  Fill();
}

void CAcUiListComboBase::SetUseByLayer(bool on) {
  m_byLayer = on;
  Refill();
}

void CAcUiListComboBase::SetUseByBlock(bool on) {
  m_byBlock = on;
  Refill();
}

// ---- line types ----

void CAcUiLineTypeComboBox::Fill() {
  m_ids.clear();
  AcDbDatabase* db = acdbHostApplicationServices()->workingDatabase();
  AcDbLinetypeTable* table = nullptr;
  if (!db || db->getLinetypeTable(table, AcDb::kForRead) != Acad::eOk) return;
  AcDbLinetypeTableIterator* it = nullptr;
  table->newIterator(it);
  std::vector<std::pair<std::wstring, AcDbObjectId>> leading, records;
  for (; it && !it->done(); it->step()) {
    AcDbObjectId id;
    if (it->getRecordId(id) != Acad::eOk) continue;
    AcDbLinetypeTableRecord* record = nullptr;
    if (acdbOpenObject(record, id, AcDb::kForRead) != Acad::eOk) continue;
    const ACHAR* name = nullptr;
    record->getName(name);
    // The text is copied because the name belongs to the record, which is closed next.
    std::wstring text = name ? name : L"";
    record->close();
    if (_wcsicmp(text.c_str(), L"BYLAYER") == 0) {
      // ByLayer goes to the front and ByBlock to the back, so their order holds whichever comes
      // first in the table.
      if (m_byLayer) leading.insert(leading.begin(), {text, id});
    } else if (_wcsicmp(text.c_str(), L"BYBLOCK") == 0) {
      if (m_byBlock) leading.push_back({text, id});
    } else {
      records.push_back({text, id});
    }
  }
  delete it;
  table->close();
  leading.insert(leading.end(), records.begin(), records.end());
  for (const auto& [text, id] : leading) {
    int at = AddString(text.c_str());
    if (at < 0) continue;
    // AddString returns the item's real position, which a sorting box chooses itself; inserting
    // the id there keeps m_ids in step with the items.
    m_ids.insert(m_ids.begin() + at, id);
  }
}

int CAcUiLineTypeComboBox::FindLinetype(AcDbObjectId id) const {
  for (std::size_t i = 0; i < m_ids.size(); ++i)
    if (m_ids[i] == id) return static_cast<int>(i);
  return -1;
}

bool CAcUiLineTypeComboBox::SetLinetype(AcDbObjectId id) {
  int at = FindLinetype(id);
  if (at < 0) return false;
  SetCurSel(at);
  return true;
}

AcDbObjectId CAcUiLineTypeComboBox::GetLinetype() const {
  int sel = GetCurSel();
  return sel >= 0 && sel < static_cast<int>(m_ids.size()) ? m_ids[static_cast<std::size_t>(sel)] : AcDbObjectId();
}

// ---- plot style names ----

void CAcUiPlotStyleNamesComboBox::Fill() {
  if (m_byLayer) AddString(L"ByLayer");
  if (m_byBlock) AddString(L"ByBlock");
  AddString(L"Normal");
  for (const std::wstring& name : m_added) AddString(name.c_str());
}

int CAcUiPlotStyleNamesComboBox::FindName(const wchar_t* name) const {
  if (!name) return -1;
  for (int i = 0; i < GetCount(); ++i) {
    CString text;
    GetLBText(i, text);
    if (text.CompareNoCase(name) == 0) return i;
  }
  return -1;
}

int CAcUiPlotStyleNamesComboBox::AddName(const wchar_t* name) {
  if (!name || !*name) return -1;
  int at = FindName(name);
  if (at >= 0) return at;
  m_added.emplace_back(name);
  return AddString(name);
}

bool CAcUiPlotStyleNamesComboBox::SetName(const wchar_t* name) {
  int at = FindName(name);
  if (at < 0) return false;
  SetCurSel(at);
  return true;
}

CString CAcUiPlotStyleNamesComboBox::GetName() const {
  int sel = GetCurSel();
  CString text;
  if (sel >= 0) GetLBText(sel, text);
  return text;
}
