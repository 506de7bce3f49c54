// The variable window PMR_VEDT: its controls, opening, grids, in-cell editor and exits.
#include <cwchar>

#include "dao/dao.h"
#include "varnex.h"
#include "win/win.h"

namespace {

enum { kEnter = 13, kEsc = 27, kLeft = 37, kUp = 38, kRight = 39, kDown = 40 };

const wchar_t kFillIn[] = L"値を入力してください。";

// Writes a hand-over file anew, line by line.
// The answer files lie in the temporary folder under fixed names: never written through a link or
// into another user's file.
void WriteLines(const std::wstring& path, const std::vector<std::wstring>& lines) {
  int f = vb::OpenSharedFile(path, vb::ForOutput);
  if (!f) return;
  for (const std::wstring& l : lines) vb::PrintLine(f, l);
  vb::CloseFile(f);
}

}  // namespace

PmrVedt::PmrVedt() : m_form(L"PMR_VEDT", L"Pelmar 変数入力") {
  m_form.Move(0, 0, 8535, 7230);
  m_toolbar = m_form.Add<vb::Toolbar>(L"Vedt_Toolbar");
  m_toolbar->Move(0, 0, 8535, 420);
  m_toolbar->Add(L"TB_POINT")->ToolTipText = L"２点を指示して値を指定";
  m_sld = m_form.Add<vb::SlideView>(L"Vedt_Sld");
  m_sld->Move(4100, 600, 4195, 2775);
  m_now = m_form.Add<vb::FlexGrid>(L"Vedt_NowFGrid");
  m_now->Move(120, 600, 3860, 2775);
  m_table = m_form.Add<vb::FlexGrid>(L"Vedt_FlexGrid");
  m_table->Move(120, 3600, 8175, 2415);
  m_curEdit = m_form.Add<vb::TextBox>(L"CurEdit");
  m_curEdit->Visible = false;
  m_curCmb = m_form.Add<vb::ComboBox>(L"CurCmb");
  m_curCmb->Visible = false;
  m_combo = m_form.Add<vb::ComboBox>(L"Vedt_Combo");
  m_combo->Visible = false;
  m_ok = m_form.Add<vb::CommandButton>(L"Vedt_OKBtn");
  m_ok->SetCaption(L"O K");
  m_ok->Move(3240, 6240, 1575, 495);
  m_cancel = m_form.Add<vb::CommandButton>(L"VEdt_CanBtn");
  m_cancel->SetCaption(L"ｷｬﾝｾﾙ");
  m_cancel->Move(5040, 6240, 1575, 495);
  m_tree = m_form.Add<vb::CommandButton>(L"Vedt_TreeBtn");
  m_tree->SetCaption(L"シンボル選択");
  m_tree->Move(120, 6240, 1575, 495);
  m_pop = m_form.AddMenu(L"VedtHdrPop", L"テーブル見出しポップアップ");
  m_pop->Visible = false;
  const wchar_t* const items[][2] = {{L"VedtHdrPopBef", L"前へ移動"}, {L"VedtHdrPopAft", L"後へ移動"},
                                     {L"VedtHdrPopRen", L"名前変更"}, {L"VedtHdrPopIns", L"挿入"},
                                     {L"VedtHdrPopDel", L"削除"},     {L"VedtHdrPopAdd", L"追加"},
                                     {L"VedtHdrPopCpy", L"複写"}};
  for (const auto& item : items) m_pop->AddItem(item[0], item[1]);
  m_form.FindMenu(L"VedtHdrPopBef")->Click = [this] { MoveBefore(); };
  m_form.FindMenu(L"VedtHdrPopAft")->Click = [this] { MoveAfter(); };
  m_form.FindMenu(L"VedtHdrPopRen")->Click = [this] { RenameColumn(); };
  m_form.FindMenu(L"VedtHdrPopIns")->Click = [this] { InsertHere(); };
  m_form.FindMenu(L"VedtHdrPopDel")->Click = [this] { DeleteHere(); };
  m_form.FindMenu(L"VedtHdrPopAdd")->Click = [this] { AppendAfter(); };
  m_form.FindMenu(L"VedtHdrPopCpy")->Click = [this] { CopyRow(); };

  m_form.OnLoad = [this] { OnLoad(); };
  m_form.Activate = [this] { OnActivate(); };
  m_form.Resize = [this] { m_form.SetTopMost(true); };
  m_ok->Click = [this] { OnOK(); };
  m_cancel->Click = [this] { OnCancel(); };
  m_tree->Click = [this] { OnTree(); };
  m_toolbar->ButtonClick = [this](vb::ToolbarButton* b) {
    if (b && b->Key == L"TB_POINT") OnPointPick();
  };
  m_curEdit->KeyDown = [this](int& key, int) { OnCurEditKey(key); };
  m_curCmb->DropDown = [this] { CurChooserDropped = true; };
  m_curCmb->Click = [this] {
    if (!CurChooserDropped) return;
    LookupEqual();
    CurChooserDropped = false;
  };
  m_curCmb->KeyDown = [this](int& key, int) {
    if (key == kEsc) {
      m_curCmb->Visible = false;
    } else if (key == kEnter) {
      m_now->SetTextMatrix(NowEditRow, 1, m_curCmb->Text());
      m_curCmb->Visible = false;
      LookupNotAbove();
    }
  };
  m_combo->Click = [this] {
    if (!ColChooserArmed) return;
    AssignColumn();
    ColChooserArmed = false;
  };
  m_combo->KeyDown = [this](int& key, int) {
    if (!ColChooserArmed) return;
    if (key == kEsc) m_combo->Visible = false;
    else if (key == kEnter) AssignColumn();
    ColChooserArmed = false;
  };
  m_now->Click = [this] {
    if (Varnex().PmrMode == 2) EditCurrentCell();
  };
  m_now->KeyDown = [this](int& key, int) { OnNowGridKey(key); };
  m_table->MouseDown = [this](int button, int, float, float) { TblMouseButton = button; };
  m_table->Click = [this] { TableClick(); };
  m_table->KeyDown = [this](int& key, int) { OnTableKey(key); };
  m_table->Scroll = [this] { m_curEdit->Visible = false; };
}

void PmrVedt::Run() {
  m_form.Show(vb::vbModal);
}

// ---- Opening ----

void PmrVedt::OnLoad() {
  VarnexState& s = Varnex();
  EditTarget = 0;
  ColChooserArmed = false;
  CurChooserDropped = false;
  EditOnActivate = false;
  m_sld->SetPath(BesideDefinition(s.CurPdfPath, L".SLD"));
  m_table->SetCols(7);
  m_table->SetRows(10);
  if (s.PmrMode == 3) {
    m_table->SelectionMode = vb::flexSelectionFree;
    m_form.SetCaption(L"Pelmar テーブル編集");
    m_toolbar->Visible = false;
  } else {
    m_table->SelectionMode = vb::flexSelectionByRow;
    m_form.SetCaption(L"Pelmar 変数入力");
    m_toolbar->Visible = true;
  }
  m_curEdit->Visible = false;
  m_now->SetCols(2);
  m_now->SetColWidth(0, 1750);
  m_now->SetColWidth(1, 1750);
  if (s.PmrMode == 3) {
    m_now->SetTextMatrix(0, 0, L"変 数 名");
    m_now->SetTextMatrix(0, 1, L"名  前");
    TableEditMode = true;
    EditTarget = 2;
  } else {
    m_now->SetTextMatrix(0, 0, L"変数名(別名)");
    m_now->SetTextMatrix(0, 1, L"現 在 の 値 ");
    TableEditMode = false;
  }
  ReadDefinitionVariables();
  if (m_dbFailed) {
    // Without its work database the window cannot run: nothing is handed over.
    OnCancel();
    return;
  }
  ReadValueTable();

  const std::wstring pre = s.UseUserDb ? L"Usr" : L"";
  if (VarnexSetting(pre + L"LastPDF", L"\\\\\\\\\\") == s.CurPdfPath) {
    s.TblSelRow = VarnexSettingInt(pre + L"TBLLast", 1);
    if (s.PmrMode == 2 || s.PmrMode == 4) {
      const std::wstring values = s.UseUserDb ? L"PmrTbl" : L"SmbTbl";
      for (int i = 1; i <= VarCount; ++i) {
        std::wstring v = VarnexSetting(values + std::to_wstring(i), L"");
        if (!v.empty()) m_now->SetTextMatrix(i, 1, v);
      }
    }
    if (s.PmrMode == 4) {
      int d = VarnexSettingInt(L"DistNo", 1);
      std::wstring t = VarnexSetting(L"PmrDist", L"0");
      if (std::wcstod(t.c_str(), nullptr) > 0) m_now->SetTextMatrix(d, 1, t);
      m_now->SetRow(d);
      NowEditRow = d;
      LookupNotAbove();
    }
  } else {
    s.TblSelRow = 1;
  }
  if (s.PmrMode == 4) {
    VarnexSaveSetting(L"PmrMode", L"2");
    s.PmrMode = 2;
  }
  if (TblRowCount != 0 && TblRowCount >= s.TblSelRow && s.TblSelRow >= 1 && s.TblSelRow < m_table->Rows()) {
    if (!EditOnActivate) {
      m_table->SetRow(s.TblSelRow);
      m_table->SetCol(1);
      if (s.PmrMode == 2) m_table->SetColSel(m_table->Cols() - 1);
    }
  } else {
    s.TblSelRow = 1;
  }
}

void PmrVedt::OnActivate() {
  m_now->Visible = true;
  m_table->Visible = true;
  if (EditOnActivate) {
    EditOnActivate = false;
    OpenCellEditor();
  }
}

// ---- The in-cell editor ----

void PmrVedt::PlaceEditorOver(vb::FlexGrid* grid) {
  m_curEdit->Move(grid->Left + grid->CellLeft(), grid->Top + grid->CellTop(), grid->CellWidth(), grid->CellHeight());
  m_curEdit->SetText(grid->Text());
  m_curEdit->Visible = true;
}

void PmrVedt::OpenCellEditor() {
  vb::FlexGrid* grid = m_table;
  if (EditTarget == 1) {
    NowEditCol = m_now->ColSel();
    NowEditRow = m_now->RowSel();
    grid = m_now;
  } else {
    TblEditCol = m_table->Col();
    TblEditRow = m_table->Row();
  }
  PlaceEditorOver(grid);
}

void PmrVedt::WriteTableCell() {
  m_curEdit->Visible = false;
  m_table->SetTextMatrix(TblEditRow, TblEditCol, m_curEdit->Text());
  RenameFromTitle(TblEditRow, TblEditCol);
}

void PmrVedt::OnCurEditKey(int& key) {
  if (EditTarget == 2) {
    int lastCol = m_table->Cols() - 1, lastRow = m_table->Rows() - 1;
    switch (key) {
      case kEnter:
        WriteTableCell();
        m_table->SetFocus();
        break;
      case kLeft:
        WriteTableCell();
        if (TblEditCol >= 2) m_table->SetCol(TblEditCol - 1);
        OpenCellEditor();
        break;
      case kRight:
        WriteTableCell();
        if (TblEditCol < lastCol) m_table->SetCol(TblEditCol + 1);
        OpenCellEditor();
        break;
      case kUp:
        WriteTableCell();
        if (TblEditRow >= 2) m_table->SetRow(TblEditRow - 1);
        OpenCellEditor();
        break;
      case kDown:
        WriteTableCell();
        if (TblEditRow < lastRow) m_table->SetRow(TblEditRow + 1);
        OpenCellEditor();
        break;
      case kEsc:
        m_curEdit->Visible = false;
        m_table->SetFocus();
        break;
      default:
        break;
    }
  } else if (EditTarget == 1) {
    if (key == kEnter || key == kUp) {
      m_curEdit->Visible = false;
      m_now->SetTextMatrix(NowEditRow, NowEditCol, m_curEdit->Text());
    } else if (key == kEsc) {
      m_curEdit->Visible = false;
    }
  }
}

void PmrVedt::RenameFromTitle(int row, int col) {
  if (row != 0) return;
  auto db = dao::OpenDatabase(WorkDbPath());
  auto rs = db ? db->OpenRecordset(L"SELECT * FROM NowTable") : nullptr;
  if (rs && rs->FindFirst(L"ValDis = " + std::to_wstring(col)) && !rs->NoMatch()) {
    int valNum = static_cast<int>(rs->Field(L"ValNum").Int());
    if (valNum >= 1) {
      std::wstring title = m_table->TextMatrix(0, col);
      m_now->SetTextMatrix(valNum, 1, title);
      size_t a = title.find_first_not_of(L' ');
      size_t b = title.find_last_not_of(L' ');
      rs->Edit();
      rs->SetField(L"ValName", a == std::wstring::npos ? std::wstring() : title.substr(a, b - a + 1));
      rs->Update();
    }
  }
  if (rs) rs->Close();
  if (db) db->Close();
}

void PmrVedt::EditCurrentCell() {
  // Without variables the grid holds only its message.
  if (VarCount == 0) return;
  int r = m_now->RowSel(), c = m_now->ColSel();
  if (r < 1 || c < 1) return;
  if (m_curEdit->Visible) {
    m_curEdit->Visible = false;
    if (EditTarget == 2) m_table->SetText(m_curEdit->Text());
    else if (EditTarget == 1) m_now->SetTextMatrix(NowEditRow, NowEditCol, m_curEdit->Text());
    m_now->SetRow(r);
    m_now->SetCol(c);
  } else if (m_curCmb->Visible) {
    m_curCmb->Visible = false;
    if (EditTarget == 1) {
      m_now->SetTextMatrix(NowEditRow, NowEditCol, m_curCmb->Text());
      LookupNotAbove();
    }
    m_now->SetRow(r);
    m_now->SetCol(c);
  }
  m_now->SelectionMode = vb::flexSelectionFree;
  NowEditCol = c;
  NowEditRow = r;
  EditTarget = 1;
  int valDis = 0;
  for (const NowRecord& rec : NowRecords())
    if (rec.ValNum == r) {
      valDis = rec.ValDis;
      break;
    }
  if (valDis > 0) OpenValueChooser();
  else PlaceEditorOver(m_now);
}

void PmrVedt::OnNowGridKey(int& key) {
  if (Varnex().PmrMode != 2) return;
  if (m_curCmb->Visible) {
    if (key == kEnter) {
      m_now->SetTextMatrix(NowEditRow, 1, m_curCmb->Text());
      m_curCmb->Visible = false;
    } else if (key == kEsc) {
      m_curCmb->Visible = false;
    }
  } else if (m_curEdit->Visible) {
    if (key == kEnter) {
      m_now->SetTextMatrix(NowEditRow, 1, m_curEdit->Text());
      m_curEdit->Visible = false;
    } else if (key == kEsc) {
      m_curEdit->Visible = false;
    }
  } else if (key == kEnter) {
    EditTarget = 1;
    EditCurrentCell();
  }
}

bool PmrVedt::CheckValuesFilled() {
  for (int r = 1; r < m_now->Rows(); ++r) {
    if (!m_now->TextMatrix(r, 1).empty()) continue;
    m_now->SetRow(r);
    m_now->SetCol(1);
    vb::MsgBox(kFillIn, vb::vbOKOnly, L"PELMAR2");
    EditTarget = 1;
    OpenCellEditor();
    return false;
  }
  return true;
}

bool PmrVedt::CheckTableFilled() {
  for (int r = 1; r < m_table->Rows(); ++r) {
    for (int c = 1; c < m_table->Cols(); ++c) {
      if (!m_table->TextMatrix(r, c).empty()) continue;
      m_table->SetRow(r);
      m_table->SetCol(c);
      vb::MsgBox(kFillIn, vb::vbOKOnly, L"PELMAR2");
      EditTarget = 2;
      OpenCellEditor();
      return false;
    }
  }
  return true;
}

// ---- The value table ----

void PmrVedt::TableClick() {
  if (TblRowCount == 0 || VarCount == 0) return;
  m_now->Redraw = false;
  m_table->Redraw = false;
  if (TableEditMode && m_curEdit->Visible) {
    m_curEdit->Visible = false;
    if (EditTarget == 2) {
      m_table->SetTextMatrix(TblEditRow, TblEditCol, m_curEdit->Text());
      RenameFromTitle(TblEditRow, TblEditCol);
    } else if (EditTarget == 1) {
      m_now->SetTextMatrix(NowEditRow, NowEditCol, m_curEdit->Text());
    }
  }
  if (TableEditMode) {
    if (TblMouseButton == vb::vbRightButton) {
      PrepareTitlePopup();
    } else if (m_table->MouseCol == 0) {
      m_curEdit->Visible = false;
      m_table->SelectionMode = vb::flexSelectionByRow;
    } else if (m_table->MouseRow == 0) {
      m_curEdit->Visible = false;
      m_table->SelectionMode = vb::flexSelectionByColumn;
    } else {
      m_table->SelectionMode = vb::flexSelectionFree;
      OpenCellEditor();
    }
  } else if (TblMouseButton == vb::vbLeftButton) {
    ApplyTableRow();
  }
  m_now->Redraw = true;
  m_table->Redraw = true;
  EditTarget = 2;
}

void PmrVedt::ApplyTableRow() {
  m_curEdit->Visible = false;
  m_curCmb->Visible = false;
  Varnex().TblSelRow = m_table->Row();
  std::vector<NowRecord> records = NowRecords();
  for (int c = 2; c < m_table->Cols(); ++c) {
    std::wstring title = m_table->TextMatrix(0, c);
    for (const NowRecord& r : records) {
      if (r.ValName != title) continue;  // exact: same characters, same case
      if (r.ValNum >= 1) m_now->SetTextMatrix(r.ValNum, 1, m_table->TextMatrix(Varnex().TblSelRow, c));
      break;
    }
  }
  m_table->SetCol(1);
  m_table->SetColSel(m_table->Cols() - 1);
}

void PmrVedt::OnTableKey(int& key) {
  if (!TableEditMode || TblRowCount <= 0 || EditTarget != 2 || m_curEdit->Visible) return;
  int col = m_table->Col(), row = m_table->Row();
  switch (key) {
    case kEnter:
      OpenCellEditor();
      break;
    case kLeft:
      if (col >= 2) m_table->SetCol(col - 1);
      break;
    case kRight:
      if (col < m_table->Cols() - 1) m_table->SetCol(col + 1);
      break;
    case kUp:
      if (row >= 2) m_table->SetRow(row - 1);
      break;
    case kDown:
      if (row < m_table->Rows() - 1) m_table->SetRow(row + 1);
      break;
    default:
      break;
  }
}

void PmrVedt::PrepareTitlePopup() {
  int r = m_table->MouseRow, c = m_table->MouseCol;
  int lastCol = m_table->Cols() - 1, lastRow = m_table->Rows() - 1;
  bool room = lastCol < VarCount + 1;
  auto item = [this](const wchar_t* name) { return m_form.FindMenu(name); };
  vb::Menu *bef = item(L"VedtHdrPopBef"), *aft = item(L"VedtHdrPopAft"), *ren = item(L"VedtHdrPopRen"),
           *ins = item(L"VedtHdrPopIns"), *add = item(L"VedtHdrPopAdd"), *cpy = item(L"VedtHdrPopCpy");
  if (r == 0 && c >= 1) {
    bef->Enabled = c != 1;
    aft->Enabled = c < lastCol;
    ren->Visible = true;
    ins->Enabled = room;
    add->Visible = c == lastCol && room;
    cpy->Visible = false;
    HdrPopOnRow = false;
    m_table->SetCol(c);
    m_table->SetRow(0);
  } else if (c == 0 && r >= 1) {
    bef->Enabled = r != 1;
    aft->Enabled = r < lastRow;
    ren->Visible = false;
    ins->Enabled = true;
    add->Visible = r == lastRow;
    cpy->Visible = true;
    HdrPopOnRow = true;
    m_table->SetRow(r);
    m_table->SetCol(0);
  } else {
    return;
  }
  m_form.PopupMenu(m_pop);
}

// ---- Exits ----

void PmrVedt::CommitOpenEditor() {
  if (m_curEdit->Visible) {
    m_curEdit->Visible = false;
    if (EditTarget == 2) m_table->SetText(m_curEdit->Text());
    else if (EditTarget == 1) m_now->SetText(m_curEdit->Text());
  } else if (m_curCmb->Visible) {
    m_curCmb->Visible = false;
    m_now->SetText(m_curCmb->Text());
  }
}

void PmrVedt::HandOver() {
  VarnexState& s = Varnex();
  std::vector<std::wstring> lines{std::to_wstring(VarCount)};
  const std::wstring values = s.UseUserDb ? L"PmrTbl" : L"SmbTbl";
  for (int i = 1; i <= VarCount; ++i) {
    lines.push_back(m_now->TextMatrix(i, 0));
    lines.push_back(m_now->TextMatrix(i, 1));
    VarnexSaveSetting(values + std::to_wstring(i), m_now->TextMatrix(i, 1));
  }
  WriteLines(s.PmrTemp + L"pelmar.ret", lines);
  WriteLines(s.PmrTemp + L"pelmar.ret2", {s.CurPdfPath, s.UseUserDb ? L"PELMAR" : L"ZIDIVUV"});
}

void PmrVedt::RememberSymbol() {
  VarnexState& s = Varnex();
  const std::wstring pre = s.UseUserDb ? L"Usr" : L"";
  VarnexSaveSetting(pre + L"TBLLast", std::to_wstring(s.TblSelRow));
  VarnexSaveSetting(pre + L"LastPDF", s.CurPdfPath);
}

void PmrVedt::OnOK() {
  if (Varnex().PmrMode == 2) {
    CommitOpenEditor();
    if (!CheckValuesFilled()) return;
    HandOver();
  }
  if (TableEditMode) {
    if (!CheckTableFilled()) return;
    WriteValueTable();
  }
  Varnex().InputAccepted = true;
  RememberSymbol();
  vb::Kill(WorkDbPath());
  m_form.Unload();
}

void PmrVedt::OnPointPick() {
  CommitOpenEditor();
  if (!CheckValuesFilled()) return;
  HandOver();
  VarnexSaveSetting(L"PmrMode", L"4");
  VarnexSaveSetting(L"DistNo", std::to_wstring(m_now->Row()));
  RememberSymbol();
  Varnex().InputAccepted = true;
  m_form.Unload();
}

void PmrVedt::OnCancel() {
  WriteLines(Varnex().PmrTemp + L"pelmar.ret2", {L"NO SELECT"});
  Varnex().InputAccepted = false;
  vb::Kill(WorkDbPath());
  m_form.Unload();
}

void PmrVedt::OnTree() {
  Varnex().PmrMode = 2;
  m_form.Unload();
}
