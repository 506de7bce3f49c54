// The two choosers of PMR_VEDT: the current-value chooser over a table-linked variable and the
// column chooser over the title of a new value-table column.
#include <cwchar>

#include "dao/dao.h"
#include "varnex.h"

namespace {

std::wstring TrimBlanks(const std::wstring& s) {
  size_t a = s.find_first_not_of(L' ');
  if (a == std::wstring::npos) return L"";
  size_t b = s.find_last_not_of(L' ');
  return s.substr(a, b - a + 1);
}

// The number of a text; a text that is no number takes part in no lookup.
bool NumberOf(const std::wstring& text, double* out) {
  std::wstring t = TrimBlanks(text);
  if (t.empty()) return false;
  wchar_t* end = nullptr;
  double v = std::wcstod(t.c_str(), &end);
  if (end == t.c_str() || *end) return false;
  *out = v;
  return true;
}

// Field Val`k` of a record; a column the record lacks reads as no value.
const std::wstring* FieldOf(const std::vector<std::wstring>& record, int k) {
  if (k < 1 || k > static_cast<int>(record.size())) return nullptr;
  return &record[static_cast<size_t>(k - 1)];
}

const wchar_t kVarMark[] = L" (V";
const wchar_t kCommentMark[] = L" (ｺﾒﾝﾄ)";

}  // namespace

std::vector<int> PmrVedt::ColumnMap() const {
  // One entry beyond the last row, so that any row of the grid may be looked up.
  std::vector<int> map(static_cast<size_t>(m_now->Rows()) + 1, 0);
  for (const NowRecord& r : NowRecords())
    if (r.ValNum >= 1 && r.ValNum < static_cast<int>(map.size()) && r.ValDis > 0)
      map[static_cast<size_t>(r.ValNum)] = r.ValDis;
  return map;
}

std::vector<std::vector<std::wstring>> PmrVedt::KeyRecords() const {
  std::vector<std::vector<std::wstring>> out;
  std::wstring key = TrimBlanks(m_table->TextMatrix(Varnex().TblSelRow, 1));
  std::wstring literal;
  for (wchar_t ch : key) {
    literal += ch;
    if (ch == L'\'') literal += L'\'';
  }
  auto db = dao::OpenDatabase(WorkDbPath());
  if (!db) return out;
  // The work database compares the key as the engine does: letter case does not count.
  auto rs = db->OpenRecordset(L"SELECT * FROM PmnTable WHERE Val1 = '" + literal + L"'");
  if (rs) {
    int fields = rs->FieldCount();
    for (rs->MoveFirst(); !rs->IsEOF(); rs->MoveNext()) {
      std::vector<std::wstring> rec;
      for (int k = 1;; ++k) {
        std::wstring name = L"Val" + std::to_wstring(k);
        bool found = false;
        for (int f = 0; f < fields && !found; ++f) found = rs->FieldName(f) == name;
        if (!found) break;
        rec.push_back(rs->Field(name).Text());
      }
      out.push_back(rec);
    }
    rs->Close();
  }
  db->Close();
  return out;
}

void PmrVedt::OpenValueChooser() {
  int r = NowEditRow;
  int d = 0;
  for (const NowRecord& rec : NowRecords())
    if (rec.ValNum == r) {
      d = rec.ValDis;
      break;
    }
  std::vector<std::vector<std::wstring>> records = KeyRecords();
  m_curCmb->Clear();
  for (const auto& rec : records) {
    const std::wstring* v = FieldOf(rec, d);
    std::wstring text = v ? *v : std::wstring();
    bool seen = false;
    for (int i = 0; i < m_curCmb->ListCount() && !seen; ++i) seen = m_curCmb->List(i) == text;
    if (!seen) m_curCmb->AddItem(text);
  }
  if (m_curCmb->ListCount() < 2) {
    PlaceEditorOver(m_now);
    return;
  }
  m_curCmb->Move(m_now->Left + m_now->CellLeft(), m_now->Top + m_now->CellTop(), m_now->CellWidth());
  m_curCmb->SetText(TrimBlanks(m_now->TextMatrix(r, NowEditCol)));
  m_curCmb->Visible = true;
}

void PmrVedt::LookupEqual() {
  std::vector<int> map = ColumnMap();
  if (NowEditRow < 1 || NowEditRow >= static_cast<int>(map.size())) return;
  double chosen = 0;
  if (!NumberOf(m_curCmb->Text(), &chosen)) return;
  for (const auto& rec : KeyRecords()) {
    const std::wstring* f = FieldOf(rec, map[static_cast<size_t>(NowEditRow)]);
    double v = 0;
    if (!f || !NumberOf(*f, &v) || v != chosen) continue;
    for (size_t i = 1; i < map.size() && static_cast<int>(i) < m_now->Rows(); ++i) {
      const std::wstring* value = map[i] > 0 ? FieldOf(rec, map[i]) : nullptr;
      if (value) m_now->SetTextMatrix(static_cast<int>(i), 1, *value);
    }
    return;
  }
}

void PmrVedt::LookupNotAbove() {
  std::vector<int> map = ColumnMap();
  if (NowEditRow < 1 || NowEditRow >= static_cast<int>(map.size())) return;
  double typed = 0;
  if (!NumberOf(m_now->TextMatrix(NowEditRow, 1), &typed)) return;
  double best = 0;
  for (const auto& rec : KeyRecords()) {
    const std::wstring* f = FieldOf(rec, map[static_cast<size_t>(NowEditRow)]);
    double v = 0;
    if (!f || !NumberOf(*f, &v) || !(typed >= v && v > best)) continue;
    best = v;
    for (size_t j = 1; j < map.size() && static_cast<int>(j) < m_now->Rows(); ++j) {
      if (static_cast<int>(j) == NowEditRow) continue;
      const std::wstring* value = map[j] > 0 ? FieldOf(rec, map[j]) : nullptr;
      if (value) m_now->SetTextMatrix(static_cast<int>(j), 1, *value);
    }
  }
}

void PmrVedt::OpenColumnChooser() {
  ColChooserArmed = false;
  TblEditCol = m_table->Col();
  TblEditRow = m_table->Row();
  m_combo->Move(m_table->Left + m_table->CellLeft(), m_table->Top + m_table->CellTop(), m_table->CellWidth());
  m_combo->Clear();
  for (const NowRecord& r : NowRecords()) {
    if (r.ValDis != 0) continue;
    if (r.ValNum == 0) m_combo->AddItem(r.ValName + kCommentMark);
    else m_combo->AddItem(r.ValName + kVarMark + std::to_wstring(r.ValNo) + L")");
  }
  if (m_combo->ListCount() == 0) return;
  m_combo->SetListIndex(0);
  m_combo->Visible = true;
  ColChooserArmed = true;
}

void PmrVedt::AssignColumn() {
  std::wstring t = m_combo->Text();
  std::wstring name;
  int n = 0;
  size_t v = t.find(kVarMark);
  if (v != std::wstring::npos) {
    size_t close = t.find(L')', v + 3);
    std::wstring digits = t.substr(v + 3, close == std::wstring::npos ? std::wstring::npos : close - v - 3);
    wchar_t* end = nullptr;
    long no = std::wcstol(digits.c_str(), &end, 10);
    // Only the chooser's own items are taken: a typed text that names no number leaves the column.
    if (digits.empty() || *end || close == std::wstring::npos) return;
    n = static_cast<int>(no);
    name = t.substr(0, v);
  } else {
    size_t c = t.find(kCommentMark);
    if (c == std::wstring::npos) return;
    n = 0;
    name = t.substr(0, c);
  }
  std::vector<NowRecord> records = NowRecords();
  const NowRecord* target = nullptr;
  for (const NowRecord& r : records)
    if (r.ValNo == n) {
      target = &r;
      break;
    }
  if (!target) return;
  int valNum = target->ValNum;
  bool taken = false;
  for (const NowRecord& r : records) taken = taken || r.ValDis == TblEditCol;

  m_table->SetTextMatrix(TblEditRow, TblEditCol, name);
  m_combo->Visible = false;
  // An inserted column has made its room already; a column still held by a variable is made room for.
  if (taken) ShiftValDis(TblEditCol, m_table->Cols() - 1, 1);
  auto db = dao::OpenDatabase(WorkDbPath());
  auto rs = db ? db->OpenRecordset(L"SELECT * FROM NowTable") : nullptr;
  if (rs && rs->FindFirst(L"ValNo = " + std::to_wstring(n)) && !rs->NoMatch()) {
    rs->Edit();
    rs->SetField(L"ValDis", TblEditCol);
    rs->SetField(L"ValName", name);
    rs->Update();
  }
  if (rs) rs->Close();
  if (db) db->Close();
  if (valNum >= 1) m_now->SetTextMatrix(valNum, 1, name);
}

void PmrVedt::ShiftValDis(int from, int to, int by) {
  auto db = dao::OpenDatabase(WorkDbPath());
  auto rs = db ? db->OpenRecordset(L"SELECT * FROM NowTable") : nullptr;
  if (rs) {
    // Walk away from the side the records move to, so that no record moves twice.
    for (int k = by > 0 ? to : from; by > 0 ? k >= from : k <= to; k += by > 0 ? -1 : 1) {
      if (!rs->FindFirst(L"ValDis = " + std::to_wstring(k)) || rs->NoMatch()) continue;
      rs->Edit();
      rs->SetField(L"ValDis", k + by);
      rs->Update();
    }
    rs->Close();
  }
  if (db) db->Close();
}
