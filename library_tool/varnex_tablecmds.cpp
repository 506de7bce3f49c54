// The value table's row and column commands of the title pop-up: they reshape the grid and keep
// NowTable's ValDis naming the column that holds each variable's values. The file changes at OK.
#include "dao/dao.h"
#include "varnex.h"

namespace {

const wchar_t kDeleteQuestion[] = L"削除しますよろしいですか";

}  // namespace

void PmrVedt::SwapColumns(int c, int other) {
  for (int r = 0; r < m_table->Rows(); ++r) {
    std::wstring t = m_table->TextMatrix(r, c);
    m_table->SetTextMatrix(r, c, m_table->TextMatrix(r, other));
    m_table->SetTextMatrix(r, other, t);
  }
  auto db = dao::OpenDatabase(WorkDbPath());
  auto rs = db ? db->OpenRecordset(L"SELECT * FROM NowTable") : nullptr;
  if (rs) {
    // The neighbour's record is remembered by ValNum before the current one takes its place.
    bool remembered = false;
    long long valNum = 0;
    if (rs->FindFirst(L"ValDis = " + std::to_wstring(other)) && !rs->NoMatch()) {
      remembered = true;
      valNum = rs->Field(L"ValNum").Int();
    }
    if (rs->FindFirst(L"ValDis = " + std::to_wstring(c)) && !rs->NoMatch()) {
      rs->Edit();
      rs->SetField(L"ValDis", other);
      rs->Update();
    }
    if (remembered && rs->FindFirst(L"ValNum = " + std::to_wstring(valNum)) && !rs->NoMatch()) {
      rs->Edit();
      rs->SetField(L"ValDis", c);
      rs->Update();
    }
    rs->Close();
  }
  if (db) db->Close();
  m_table->SetCol(other);
}

void PmrVedt::SwapRows(int r, int other) {
  for (int c = 1; c < m_table->Cols(); ++c) {
    std::wstring t = m_table->TextMatrix(r, c);
    m_table->SetTextMatrix(r, c, m_table->TextMatrix(other, c));
    m_table->SetTextMatrix(other, c, t);
  }
  m_table->SetRow(other);
}

int PmrVedt::AddLabelledRow() {
  m_table->SetRows(m_table->Rows() + 1);
  int last = m_table->Rows() - 1;
  m_table->SetTextMatrix(last, 0, std::to_wstring(last));
  return last;
}

void PmrVedt::EditNewRow(int row) {
  m_table->SetRow(row);
  m_table->SetCol(1);
  EditTarget = 2;
  OpenCellEditor();
  // The count follows the grid: rows - 1, whatever the editor does with the new row.
  ++TblRowCount;
}

void PmrVedt::MoveBefore() {
  if (HdrPopOnRow) {
    if (m_table->Row() >= 2) SwapRows(m_table->Row(), m_table->Row() - 1);
  } else if (m_table->Col() >= 2) {
    SwapColumns(m_table->Col(), m_table->Col() - 1);
  }
}

void PmrVedt::MoveAfter() {
  if (HdrPopOnRow) {
    if (m_table->Row() >= 1 && m_table->Row() < m_table->Rows() - 1) SwapRows(m_table->Row(), m_table->Row() + 1);
  } else if (m_table->Col() >= 1 && m_table->Col() < m_table->Cols() - 1) {
    SwapColumns(m_table->Col(), m_table->Col() + 1);
  }
}

void PmrVedt::RenameColumn() {
  if (HdrPopOnRow) return;
  m_table->SetRow(0);
  EditTarget = 2;
  OpenCellEditor();
}

void PmrVedt::InsertHere() {
  if (HdrPopOnRow) {
    int r = m_table->Row();
    int last = AddLabelledRow();
    for (int k = last; k >= r + 1; --k)
      for (int c = 1; c < m_table->Cols(); ++c) m_table->SetTextMatrix(k, c, m_table->TextMatrix(k - 1, c));
    for (int c = 1; c < m_table->Cols(); ++c) m_table->SetTextMatrix(r, c, L"");
    EditNewRow(r);
    return;
  }
  int c = m_table->Col();
  m_table->SetCols(m_table->Cols() + 1);
  int last = m_table->Cols() - 1;
  for (int k = last; k >= c + 1; --k)
    for (int r = 0; r < m_table->Rows(); ++r) m_table->SetTextMatrix(r, k, m_table->TextMatrix(r, k - 1));
  for (int r = 0; r < m_table->Rows(); ++r) m_table->SetTextMatrix(r, c, L"");
  // The columns to the right move now, so that a column left without a variable (the chooser
  // escaped or empty) does not take over the variable that stood there.
  ShiftValDis(c, last - 1, 1);
  m_table->SetRow(0);
  m_table->SetCol(c);
  OpenColumnChooser();
}

void PmrVedt::DeleteHere() {
  if (vb::MsgBox(kDeleteQuestion, vb::vbYesNo, L"PELMAR2") != vb::vbYes) return;
  if (HdrPopOnRow) {
    int r = m_table->Row();
    if (r < 1) return;
    int last = m_table->Rows() - 1;
    for (int k = r; k <= last - 1; ++k)
      for (int c = 1; c < m_table->Cols(); ++c) m_table->SetTextMatrix(k, c, m_table->TextMatrix(k + 1, c));
    m_table->SetRows(last);
    --TblRowCount;
    return;
  }
  int c = m_table->Col();
  if (c < 1) return;
  int last = m_table->Cols() - 1;
  auto db = dao::OpenDatabase(WorkDbPath());
  auto rs = db ? db->OpenRecordset(L"SELECT * FROM NowTable") : nullptr;
  if (rs && rs->FindFirst(L"ValDis = " + std::to_wstring(c)) && !rs->NoMatch()) {
    rs->Edit();
    rs->SetField(L"ValDis", 0);
    rs->Update();
  }
  for (int k = c; k <= last - 1; ++k)
    for (int r = 0; r < m_table->Rows(); ++r) m_table->SetTextMatrix(r, k, m_table->TextMatrix(r, k + 1));
  m_table->SetCols(last);
  if (rs) {
    for (int k = c + 1; k <= last; ++k) {
      if (!rs->FindFirst(L"ValDis = " + std::to_wstring(k)) || rs->NoMatch()) continue;
      rs->Edit();
      rs->SetField(L"ValDis", k - 1);
      rs->Update();
    }
    rs->Close();
  }
  if (db) db->Close();
}

void PmrVedt::AppendAfter() {
  if (HdrPopOnRow) {
    int r = m_table->Row();
    int last = AddLabelledRow();
    for (int c = 1; c < m_table->Cols(); ++c) m_table->SetTextMatrix(last, c, L"");
    EditNewRow(r + 1);
    return;
  }
  int c = m_table->Col();
  m_table->SetCols(m_table->Cols() + 1);
  for (int r = 0; r < m_table->Rows(); ++r) m_table->SetTextMatrix(r, c + 1, L"");
  m_table->SetRow(0);
  m_table->SetCol(c + 1);
  OpenColumnChooser();
}

void PmrVedt::CopyRow() {
  if (!HdrPopOnRow) return;
  int r = m_table->Row();
  if (r < 1) return;
  int last = AddLabelledRow();
  for (int k = last; k >= r + 1; --k)
    for (int c = 1; c < m_table->Cols(); ++c) m_table->SetTextMatrix(k, c, m_table->TextMatrix(k - 1, c));
  m_table->SetRow(r + 1);
  m_table->SetCol(1);
  ++TblRowCount;
}
