/*
 * Runs the dialog that picks a paper, an orientation and a frame type and ties template files to
 * papers. OnInitDialog reads frame types and user papers from two files, guesses the paper from
 * the drawing's limits and fills the list. The handlers for paper type, orientation and frame type
 * then set a member and call Refill, which rebuilds the rows. Combo entry i + 1 belongs to
 * m_types[i], entry 0 meaning no frame type, so adding and deleting must keep both in step. OnOK
 * calls SaveData, which sets the results and writes both files.
 */
#include "frame_dlg.h"

#include "frame_module.h"
#include "tvx_statics.h"

namespace {

constexpr UINT kWidthLabel = 1011, kWidthEdit = 1001, kHeightLabel = 1012, kHeightEdit = 1002;
constexpr UINT kAddPaper = 1041, kDeletePaper = 1042, kAddType = 1043, kDeleteType = 1044;
constexpr UINT kAssign = 1045, kUnassign = 1046;
// The type ids run 1021 to 1023 and the orientation ids 1024 to 1025 without gaps. The message map
// ranges and the sums such as kTypeA + m_nPaperType depend on that.
constexpr UINT kTypeA = 1021, kTypeUser = 1023, kLandscape = 1024, kPortrait = 1025;
constexpr UINT kOutline = 1031, kCombo = 1051, kList = 1061;
// Compared with the combo's entry count, which includes the entry for no frame type.
constexpr int kMaxComboEntries = 100;
const TCHAR kNone[] = L"(なし)";

// The ISO 216 A series and the JIS B series, long sides; size n is (n, n + 1).
const int kSeries[2][7] = {{1189, 841, 594, 420, 297, 210, 148}, {1456, 1030, 728, 515, 364, 257, 182}};

// The template folder chosen last, for the rest of the run.
CString g_lastTemplateFolder;

// The combo has no CBS_SORT, so AddString appends and the entries keep the order of m_types.
// WS_GROUP on the first radio button of each set, and on a later control, keeps the two sets from
// switching each other off.
TvxDlgTemplate FrameTemplate() {
  TvxDlgTemplate d;
  d.id = CFrmDlg::IDD;
  d.caption = L"Tolvex - 図面枠";
  d.cx = 356;
  d.cy = 218;
  d.font = L"ＭＳ Ｐゴシック";
  d.pointSize = 9;
  const UINT none = static_cast<UINT>(-1);
  const DWORD push = BS_PUSHBUTTON | WS_TABSTOP;
  const DWORD radio = BS_AUTORADIOBUTTON;
  d.items = {
      {none, L"Button", L"用紙ﾀｲﾌﾟ", BS_GROUPBOX, 7, 7, 140, 78},
      {kTypeA, L"Button", L"Aｻｲｽﾞ", radio | WS_GROUP | WS_TABSTOP, 14, 19, 44, 10},
      {1022, L"Button", L"Bｻｲｽﾞ", radio, 14, 33, 44, 10},
      {kTypeUser, L"Button", L"ﾕｰｻﾞｰ", radio, 14, 47, 44, 10},
      {kWidthLabel, L"Static", L"幅 :", SS_RIGHT, 60, 19, 24, 10},
      {kWidthEdit, L"Edit", L"", ES_AUTOHSCROLL | WS_BORDER | WS_TABSTOP | WS_GROUP, 86, 17, 54, 12},
      {kHeightLabel, L"Static", L"高さ :", SS_RIGHT, 60, 33, 24, 10},
      {kHeightEdit, L"Edit", L"", ES_AUTOHSCROLL | WS_BORDER | WS_TABSTOP, 86, 31, 54, 12},
      {kAddPaper, L"Button", L"登録", push, 60, 63, 38, 14},
      {kDeletePaper, L"Button", L"削除", push, 102, 63, 38, 14},
      {none, L"Button", L"用紙方向", BS_GROUPBOX, 153, 7, 70, 40},
      {kLandscape, L"Button", L"横", radio | WS_GROUP | WS_TABSTOP, 160, 19, 50, 10},
      {kPortrait, L"Button", L"縦", radio, 160, 31, 50, 10},
      {none, L"Button", L"表示ｵﾌﾟｼｮﾝ", BS_GROUPBOX, 153, 50, 70, 35},
      {kOutline, L"Button", L"用紙枠を表示", BS_AUTOCHECKBOX | WS_TABSTOP | WS_GROUP, 160, 64, 60, 10},
      {none, L"Button", L"図面枠ﾀｲﾌﾟ", BS_GROUPBOX, 229, 7, 120, 78},
      {kCombo, L"ComboBox", L"", CBS_SIMPLE | WS_VSCROLL | WS_TABSTOP, 236, 19, 106, 44},
      {kAddType, L"Button", L"登録", push, 262, 65, 38, 14},
      {kDeleteType, L"Button", L"削除", push, 304, 65, 38, 14},
      {kList, L"SysListView32", L"",
       LVS_REPORT | LVS_SINGLESEL | LVS_SHOWSELALWAYS | WS_BORDER | WS_TABSTOP, 7, 90, 342, 100},
      {kAssign, L"Button", L"ﾃﾝﾌﾟﾚｰﾄ図面ﾌｧｲﾙの割り当て", push, 7, 197, 110, 14},
      {kUnassign, L"Button", L"割り当て解除", push, 121, 197, 60, 14},
      {IDOK, L"Button", L"OK", BS_DEFPUSHBUTTON | WS_TABSTOP, 241, 197, 50, 14},
      {IDCANCEL, L"Button", L"ｷｬﾝｾﾙ", push, 299, 197, 50, 14},
  };
  return d;
}

// The two numbers of a paper text in tenths (truncated); false without a blank or for a side no
// paper has.
bool PaperTenths(const CString& text, int* w, int* h) {
  // The outputs are written only on success, so the caller's values stand otherwise. A side of
  // 420.5 gives 4205.
  double dw = 0, dh = 0;
  if (!Tvx_PaperSides(text, &dw, &dh)) return false;
  *w = static_cast<int>(dw * 10.0);
  *h = static_cast<int>(dh * 10.0);
  return true;
}

// A length in whole units for the preselection; one no int holds (a foreign drawing's limits)
// matches no paper.
int WholeUnits(double v) {
  // The range test comes before the cast because converting a double that int cannot hold is
  // undefined. NaN fails the test too and gives -1; 420.9 gives 420.
  return v > -1e9 && v < 1e9 ? static_cast<int>(v) : -1;
}

bool Near(int a, int b) {
  // Whole units up to 4 apart match: 416 is near 420, 415 is not.
  return std::abs(a - b) < 5;
}

// Accepts 2D and 3D points and drops Z. On failure x and y keep the defaults the caller put there.
bool ReadPoint(const TCHAR* name, double* x, double* y) {
  resbuf rb{};
  if (acedGetVar(name, &rb) != RTNORM || (rb.restype != RTPOINT && rb.restype != RT3DPOINT)) return false;
  *x = rb.resval.rpoint[0];
  *y = rb.resval.rpoint[1];
  return true;
}

}  // namespace

CString Tvx_NormalizePaperText(const CString& text, int mode) {
  CString t = text;
  t.Trim();
  int w = 0, h = 0;
  // Text that cannot be read as two sides is handed back trimmed, so callers get no error signal.
  if ((mode != 0 && mode != 1) || !PaperTenths(t, &w, &h)) return t;
  CString out;
  // Mode 0 is the compact form used in the frame types' lines, mode 1 the padded one for the list
  // column. "297 420" is 2970 and 4200 tenths, giving "297.0 420.0" or "  297.0   420.0".
  out.Format(mode == 0 ? L"%d.%d %d.%d" : L"%5d.%d %5d.%d", w / 10, w % 10, h / 10, h % 10);
  return out;
}

CString Tvx_FrameRowLine(const CString& paper, const CString& size, const CString& templ) {
  CString s = size;
  s.Trim();
  int blank = s.Find(L' ');
  CString first = blank < 0 ? s : s.Left(blank);
  CString rest = blank < 0 ? CString() : s.Mid(blank + 1);
  // Removes the padding of the second number, so "  420.0   297.0" for USER gives "USER 420.0
  // 297.0 " and then the template.
  rest.TrimLeft();
  return paper + L" " + first + L" " + rest + L" " + templ;
}

// The first match wins, in the order A, B, user papers. An extent of 297 x 420 is portrait and
// matches A3 with its sides exchanged, giving type 0, orientation 1, row 3.
void Tvx_FramePreselect(int e, int f, const CStringArray& userPapers, int* type, int* orient, int* row) {
  *orient = e < f ? 1 : 0;
  for (int series = 0; series < 2; ++series) {
    // Stops at size 5 because each size also reads entry n + 1 as its short side.
    for (int n = 0; n < 6; ++n) {
      int lng = kSeries[series][n], shrt = kSeries[series][n + 1];
      if ((Near(e, lng) && Near(f, shrt)) || (Near(e, shrt) && Near(f, lng))) {
        *type = series;
        *row = n;
        return;
      }
    }
  }
  for (int i = 0; i < userPapers.GetSize(); ++i) {
    CString t = userPapers[i];
    t.Trim();
    int blank = t.Find(L' ');
    if (blank < 0) continue;
    int w = _wtoi(t.Left(blank)), h = _wtoi(t.Mid(blank + 1));
    // User papers are entered long side first, so the sides are exchanged before comparing with a
    // portrait extent.
    if (*orient == 1) std::swap(w, h);
    if (Near(e, w) && Near(f, h)) {
      *type = 2;
      *row = i;
      return;
    }
  }
  *type = 0;
  *row = 0;
}

BEGIN_MESSAGE_MAP(CFrmDlg, CDialog)
ON_COMMAND_RANGE(kTypeA, kTypeUser, &CFrmDlg::OnPaperType)
ON_COMMAND_RANGE(kLandscape, kPortrait, &CFrmDlg::OnOrientation)
ON_BN_CLICKED(kOutline, &CFrmDlg::OnShowOutline)
ON_CBN_SELCHANGE(kCombo, &CFrmDlg::OnFrameTypeChange)
ON_BN_CLICKED(kAddPaper, &CFrmDlg::OnAddUserPaper)
ON_BN_CLICKED(kDeletePaper, &CFrmDlg::OnDeleteUserPaper)
ON_BN_CLICKED(kAddType, &CFrmDlg::OnAddFrameType)
ON_BN_CLICKED(kDeleteType, &CFrmDlg::OnDeleteFrameType)
ON_BN_CLICKED(kAssign, &CFrmDlg::OnAssignTemplate)
ON_BN_CLICKED(kUnassign, &CFrmDlg::OnRemoveTemplate)
ON_NOTIFY(NM_DBLCLK, kList, &CFrmDlg::OnListDblClk)
ON_NOTIFY(LVN_ITEMCHANGED, kList, &CFrmDlg::OnListItemChanged)
END_MESSAGE_MAP()

CFrmDlg::CFrmDlg(CWnd* parent) : CDialog(IDD, parent) {
  // CDialog's constructor only records the id and the template is looked up when the dialog is
  // opened, so handing it over in the body is early enough.
  Tvx_FrameEnsureDialog(FrameTemplate());
}

CFrmDlg::~CFrmDlg() {
  // m_types holds raw pointers, which CArray does not delete.
  Tvx_FreeFrameTypes(m_types);
}

CString CFrmDlg::StdPaperSize(int series, int number, int orientation) {
  if (series < 0 || series > 1 || number < 0 || number > 5) return L"  000.0   000.0";
  CString text;
  // Series 0, number 3 gives "  420.0   297.0", the same padded layout as mode 1 of
  // Tvx_NormalizePaperText.
  text.Format(L"%5d.0 %5d.0", kSeries[series][number], kSeries[series][number + 1]);
  return text;
}

CListCtrl* CFrmDlg::List() const {
  return static_cast<CListCtrl*>(GetDlgItem(kList));
}
CComboBox* CFrmDlg::Combo() const {
  return static_cast<CComboBox*>(GetDlgItem(kCombo));
}

int CFrmDlg::SelectedRow() const {
  return List() ? List()->GetNextItem(-1, LVNI_SELECTED) : -1;
}

void CFrmDlg::SelectRow(int row) {
  CListCtrl* list = List();
  // A row the list does not have is ignored and m_nRow keeps its value. The handlers use that to
  // return to an earlier row.
  if (!list || row < 0 || row >= list->GetItemCount()) return;
  // A change of state sends LVN_ITEMCHANGED, so once m_bInit is false this also runs
  // OnListItemChanged, which updates the buttons and the size fields.
  list->SetItemState(row, LVIS_SELECTED | LVIS_FOCUSED, LVIS_SELECTED | LVIS_FOCUSED);
  list->EnsureVisible(row, FALSE);
  m_nRow = row;
}

CString CFrmDlg::OrientWord() const {
  return m_nOrient == 1 ? L"縦" : L"横";
}

// Finds the frame type's line by its beginning, ignoring case. Standard papers are found by
// orientation and name, such as "横 A3"; user papers share the name USER and so need their size in
// the key, such as "横 USER 420.0 297.0 ". No frame type or no matching line gives an empty text.
CString CFrmDlg::LookupTemplate(const CString& paper, const CString& size) const {
  if (m_nFrameType <= 0 || m_nFrameType > m_types.GetSize()) return CString();
  CString key;
  if (paper == L"USER")
    key.Format(L"%s USER %s ", static_cast<const TCHAR*>(OrientWord()),
               static_cast<const TCHAR*>(Tvx_NormalizePaperText(size, 0)));
  else
    key.Format(L"%s %s", static_cast<const TCHAR*>(OrientWord()), static_cast<const TCHAR*>(paper));
  // Lines have the form orientation, paper, two sides, template, so the template is word 4 counted
  // from 0.
  const CStringArray& lines = m_types[m_nFrameType - 1]->m_lines;
  for (int i = 0; i < lines.GetSize(); ++i)
    if (_wcsnicmp(lines[i], key, key.GetLength()) == 0) return Tvx_GetWord(lines[i], 4, 1);
  return CString();
}

int CFrmDlg::FillPaperList(int type, int orientation, int frameType) {
  CListCtrl* list = List();
  if (!list) return 0;
  list->DeleteAllItems();
  // LookupTemplate and OrientWord read these members rather than arguments, so they are set for
  // the time of the filling and put back at the end.
  int saved = m_nFrameType, savedOrient = m_nOrient;
  m_nFrameType = frameType;
  m_nOrient = orientation;
  auto add = [&](const CString& paper, const CString& size) {
    int i = list->InsertItem(list->GetItemCount(), paper);
    list->SetItemText(i, 1, size);
    list->SetItemText(i, 2, LookupTemplate(paper, size));
  };
  if (type == 0 || type == 1) {
    for (int n = 0; n < 6; ++n) {
      CString paper;
      paper.Format(L"%c%d", type == 0 ? L'A' : L'B', n);
      add(paper, StdPaperSize(type, n, orientation));
    }
  } else {
    // Rows follow the order of m_userPapers, so a row number is also an index into it;
    // OnDeleteUserPaper relies on this.
    for (int i = 0; i < m_userPapers.GetSize(); ++i) add(L"USER", Tvx_NormalizePaperText(m_userPapers[i], 1));
  }
  m_nFrameType = saved;
  m_nOrient = savedOrient;
  return list->GetItemCount();
}

CString CFrmDlg::RowLine(int row) const {
  CListCtrl* list = List();
  if (!list || row < 0 || row >= list->GetItemCount()) return CString();
  return Tvx_FrameRowLine(list->GetItemText(row, 0), list->GetItemText(row, 1), list->GetItemText(row, 2));
}

void CFrmDlg::UpdateControls() {
  const bool user = m_nPaperType == 2;
  for (UINT id : {kWidthLabel, kWidthEdit, kAddPaper, kHeightLabel, kHeightEdit, kDeletePaper})
    if (CWnd* w = GetDlgItem(id)) w->EnableWindow(user);
  int sel = Combo() ? Combo()->GetCurSel() : -1;
  GetDlgItem(kDeleteType)->EnableWindow(sel > 0 && sel < kMaxComboEntries);
  GetDlgItem(kAssign)->EnableWindow(FALSE);
  GetDlgItem(kUnassign)->EnableWindow(FALSE);
  int row = SelectedRow();
  // Entry 0 is no frame type, and without a type there is nowhere to keep an assignment.
  if (sel > 0 && row >= 0) {
    GetDlgItem(kAssign)->EnableWindow(TRUE);
    // Two characters or fewer, such as a bare pair of quotes, do not count as a template.
    if (List()->GetItemText(row, 2).GetLength() > 2) GetDlgItem(kUnassign)->EnableWindow(TRUE);
  }
  // Must come after the loop above, which enables this button for the user type even when the list
  // is empty.
  if (List()->GetItemCount() == 0) GetDlgItem(kDeletePaper)->EnableWindow(FALSE);
}

// Filling the list drops the selection, so callers work out the row beforehand. The buttons depend
// on the selected row and are therefore updated last.
void CFrmDlg::Refill(int row) {
  FillPaperList(m_nPaperType, m_nOrient, m_nFrameType);
  SelectRow(row);
  UpdateControls();
}

BOOL CFrmDlg::OnInitDialog() {
  CDialog::OnInitDialog();
  m_dlgFont.Attach(Tvx_FrameInstance(), m_hWnd, IDD, g_tvxDpi.Scale(96));
  m_strGuiFolder = Tvx_GetGuiFolder();
  m_strCfgFolder.Format(L"%sCfg\\", static_cast<const TCHAR*>(m_strGuiFolder));
  m_strTemplateFolder.Format(L"%sTemplate\\", static_cast<const TCHAR*>(m_strGuiFolder));
  // Only the first opening in a run sets this; later ones keep the folder of the last chosen
  // template.
  if (g_lastTemplateFolder.IsEmpty()) g_lastTemplateFolder = m_strTemplateFolder;
  Tvx_ReadFrameTypes(m_strCfgFolder + L"TX_PTYPE.DAT", m_types);
  Tvx_ReadUserPapers(m_strCfgFolder + L"TX_PSIZE.DAT", m_userPapers);

  CComboBox* combo = Combo();
  combo->AddString(kNone);
  // Follows the entry for no frame type, so type i lands at entry i + 1.
  for (int i = 0; i < m_types.GetSize(); ++i) combo->AddString(m_types[i]->m_name);
  CString stored = Tvx_GetPaperFrameName();
  m_nFrameType = 0;
  // The drawing's stored name is compared without case. An empty or unknown name leaves 0, no
  // frame type.
  for (int i = 0; !stored.IsEmpty() && i < m_types.GetSize(); ++i)
    if (m_types[i]->m_name.CompareNoCase(stored) == 0) {
      m_nFrameType = i + 1;
      break;
    }
  combo->SetCurSel(m_nFrameType);

  m_bShowOutline = FALSE;
  AcDbLayerTable* layers = nullptr;
  AcDbDatabase* db = acDocManager->curDocument()->database();
  if (db->getLayerTable(layers, AcDb::kForRead) == Acad::eOk) {
    AcDbLayerTableRecord* layer = nullptr;
    if (layers->getAt(L"TVXPAPERSIZE", layer, AcDb::kForRead) == Acad::eOk) {
      // The box shows whether the layer is switched on; a drawing without that layer leaves it
      // unchecked.
      m_bShowOutline = !layer->isOff();
      layer->close();
    }
    layers->close();
  }

  // If neither limit can be read, the extent is 0 x 0, which falls through to A, landscape, row 0
  // unless a user paper is that small.
  double x0 = -1, y0 = -1, x1 = -1, y1 = -1, scale = 1;
  ReadPoint(L"LIMMIN", &x0, &y0);
  ReadPoint(L"LIMMAX", &x1, &y1);
  resbuf rb{};
  // A DIMSCALE of 0 is passed over, so the division below uses 1.
  if (acedGetVar(L"DIMSCALE", &rb) == RTNORM && rb.restype == RTREAL && rb.resval.rreal > 1e-8) scale = rb.resval.rreal;
  int row = 0;
  // Limits are in drawing units, so they are divided by the scale: 42000 x 29700 at 100 gives 420
  // x 297, which preselects A3 landscape.
  Tvx_FramePreselect(WholeUnits((x1 - x0) / scale), WholeUnits((y1 - y0) / scale), m_userPapers,
                     &m_nPaperType, &m_nOrient, &row);

  CListCtrl* list = List();
  list->SetExtendedStyle(list->GetExtendedStyle() | LVS_EX_FULLROWSELECT);
  list->InsertColumn(0, L"用紙", LVCFMT_LEFT, g_tvxDpi.Scale(60));
  list->InsertColumn(1, L"ｻｲｽﾞ(幅x高さ)", LVCFMT_LEFT, g_tvxDpi.Scale(100));
  list->InsertColumn(2, L"図面枠(ﾃﾝﾌﾟﾚｰﾄ)ﾌｧｲﾙ", LVCFMT_LEFT, g_tvxDpi.Scale(400));
  FillPaperList(m_nPaperType, m_nOrient, m_nFrameType);
  SelectRow(row);
  CheckRadioButton(kTypeA, kTypeUser, kTypeA + m_nPaperType);
  CheckRadioButton(kLandscape, kPortrait, kLandscape + m_nOrient);
  CheckDlgButton(kOutline, m_bShowOutline ? BST_CHECKED : BST_UNCHECKED);
  UpdateControls();
  SetWindowText(Tvx_FrameProductName() + L" - 図面枠");
  // Until here the handlers return at once, so filling the controls cannot change the members.
  // Anything that sets up controls belongs above this line.
  m_bInit = false;
  return TRUE;
}

void CFrmDlg::OnPaperType(UINT id) {
  if (m_bInit) return;
  m_nPaperType = static_cast<int>(id - kTypeA);
  // m_nRow steps in when nothing is selected. With row 4 selected in A, a change to two user
  // papers selects nothing and leaves m_nRow at 4, so changing back to A selects row 4 again.
  Refill(SelectedRow() >= 0 ? SelectedRow() : m_nRow);
}

void CFrmDlg::OnOrientation(UINT id) {
  if (m_bInit) return;
  m_nOrient = static_cast<int>(id - kLandscape);
  Refill(SelectedRow() >= 0 ? SelectedRow() : m_nRow);
}

void CFrmDlg::OnShowOutline() {
  if (m_bInit) return;
  m_bShowOutline = IsDlgButtonChecked(kOutline) == BST_CHECKED;
}

void CFrmDlg::OnFrameTypeChange() {
  if (m_bInit) return;
  m_nFrameType = Combo()->GetCurSel();
  // GetCurSel gives -1 when no entry is selected; that counts as no frame type.
  if (m_nFrameType < 0) m_nFrameType = 0;
  Refill(SelectedRow() >= 0 ? SelectedRow() : m_nRow);
}

void CFrmDlg::OnAddUserPaper() {
  if (m_bInit) return;
  CString wt, ht;
  GetDlgItemText(kWidthEdit, wt);
  GetDlgItemText(kHeightEdit, ht);
  if (!Tvx_PaperSide(_wtof(wt)) || !Tvx_PaperSide(_wtof(ht))) return;
  int w = static_cast<int>(_wtof(wt) * 10.0), h = static_cast<int>(_wtof(ht) * 10.0);
  // The values are tenths, so each side must be at least 10.0.
  if (w < 100 || h <= 99) return;
  if (w < h) {
    // A user paper is always kept landscape.
    CString a, b;
    a.Format(L"%d.%d", h / 10, h % 10);
    b.Format(L"%d.%d", w / 10, w % 10);
    SetDlgItemText(kWidthEdit, a);
    SetDlgItemText(kHeightEdit, b);
    GetDlgItemText(kWidthEdit, wt);
    GetDlgItemText(kHeightEdit, ht);
    w = static_cast<int>(_wtof(wt) * 10.0);
    h = static_cast<int>(_wtof(ht) * 10.0);
  }
  for (int i = 0; i < m_userPapers.GetSize(); ++i) {
    int pw = 0, ph = 0;
    // Compares numbers, not text, so "420 297" and "420.0 297.0" are the same paper. A duplicate
    // is dropped without a message.
    if (PaperTenths(m_userPapers[i], &pw, &ph) && pw == w && ph == h) return;
  }
  CString paper;
  paper.Format(L"%d.%d %d.%d", w / 10, w % 10, h / 10, h % 10);
  m_userPapers.Add(paper);
  // The new paper was appended, so its row is the last one.
  Refill(static_cast<int>(m_userPapers.GetSize()) - 1);
}

void CFrmDlg::OnDeleteUserPaper() {
  if (m_bInit) return;
  int row = SelectedRow();
  if (row < 0 || row >= m_userPapers.GetSize()) return;
  // The list text is padded, while the lines searched below use single blanks; the compact form
  // lets the prefix match.
  CString compact = Tvx_NormalizePaperText(List()->GetItemText(row, 1), 0);
  CString question;
  question.Format(L"ﾕｰｻﾞｰ用紙< %s >を削除します。\nよろしいですか？", static_cast<const TCHAR*>(compact));
  if (MessageBox(question, Tvx_FrameProductName(), MB_YESNO | MB_DEFBUTTON2 | MB_ICONQUESTION) != IDYES) return;
  CString prefix;
  prefix.Format(L"%s USER %s", static_cast<const TCHAR*>(OrientWord()), static_cast<const TCHAR*>(compact));
  for (int t = 0; t < m_types.GetSize(); ++t) {
    CStringArray& lines = m_types[t]->m_lines;
    // Runs backwards because RemoveAt moves the later lines down; a forward loop would skip the
    // line after each removed one.
    for (int i = static_cast<int>(lines.GetSize()) - 1; i >= 0; --i)
      if (_wcsnicmp(lines[i], prefix, prefix.GetLength()) == 0) lines.RemoveAt(i);
  }
  m_userPapers.RemoveAt(row);
  int count = static_cast<int>(m_userPapers.GetSize());
  // The next paper moves into the freed row. After the last row the one before it is taken, and an
  // emptied list gives -1, which SelectRow ignores.
  Refill(row < count ? row : count - 1);
}

void CFrmDlg::OnAddFrameType() {
  if (m_bInit) return;
  CString name;
  GetDlgItemText(kCombo, name);
  name.Trim();
  if (name.IsEmpty()) return;
  CComboBox* combo = Combo();
  // Starts at 0, so the text of the entry for no frame type is refused as a name too.
  for (int i = 0; i < combo->GetCount(); ++i) {
    CString entry;
    combo->GetLBText(i, entry);
    if (entry.CompareNoCase(name) == 0) {
      CString text;
      text.Format(L"図面枠ﾀｲﾌﾟ [%s] は、既に登録されています。", static_cast<const TCHAR*>(name));
      MessageBox(text, Tvx_FrameProductName(), MB_OK);
      return;
    }
  }
  if (combo->GetCount() >= kMaxComboEntries) {
    CString text;
    text.Format(L"登録できる最大数は %d 件までです", kMaxComboEntries);
    MessageBox(text, Tvx_FrameProductName(), MB_OK);
    return;
  }
  int at = combo->AddString(name);
  auto* type = new CFrmDt();
  type->m_name = name;
  // Appended to both the combo and m_types to keep the offset of one. m_types owns the object
  // until OnDeleteFrameType or the destructor releases it.
  m_types.Add(type);
  combo->SetCurSel(at);
  m_nFrameType = at;
  Refill(SelectedRow() >= 0 ? SelectedRow() : m_nRow);
}

void CFrmDlg::OnDeleteFrameType() {
  if (m_bInit) return;
  CString name;
  GetDlgItemText(kCombo, name);
  name.Trim();
  CComboBox* combo = Combo();
  int at = -1;
  // Starts at 1, so the entry for no frame type cannot be deleted. The search uses the text in the
  // edit field, not the selected entry.
  for (int i = 1; i < combo->GetCount(); ++i) {
    CString entry;
    combo->GetLBText(i, entry);
    if (entry.CompareNoCase(name) == 0) {
      at = i;
      break;
    }
  }
  if (at <= 0 || at > m_types.GetSize()) return;
  CString question;
  question.Format(L"図面枠ﾀｲﾌﾟ< %s >を削除します。\nよろしいですか？", static_cast<const TCHAR*>(name));
  if (MessageBox(question, Tvx_FrameProductName(), MB_YESNO | MB_DEFBUTTON2 | MB_ICONQUESTION) != IDYES) return;
  combo->DeleteString(static_cast<UINT>(at));
  // Entry at belongs to m_types[at - 1]. The object is deleted before its pointer is taken out of
  // the array, as RemoveAt would only drop the pointer.
  delete m_types[at - 1];
  m_types.RemoveAt(at - 1);
  // Falls back to the entry before it; deleting the first type (at = 1) selects no frame type.
  combo->SetCurSel(at - 1);
  m_nFrameType = at - 1;
  Refill(SelectedRow() >= 0 ? SelectedRow() : m_nRow);
}

void CFrmDlg::OnAssignTemplate() {
  if (m_bInit) return;
  int row = SelectedRow();
  if (row < 0) return;
  wchar_t cwd[MAX_PATH + 1] = {};
  // The file dialog can change the process's current directory, so it is noted here and put back
  // at the end, after a cancel as well.
  GetCurrentDirectoryW(MAX_PATH, cwd);
  CFileDialog dialog(TRUE, nullptr, nullptr, OFN_HIDEREADONLY | OFN_FILEMUSTEXIST | OFN_PATHMUSTEXIST,
                     L"ﾃﾝﾌﾟﾚｰﾄ図面 (*.dwt)|*.dwt|すべてのﾌｧｲﾙ(*.*)|*.*||", this);
  wchar_t path[256] = {};
  dialog.m_ofn.lpstrFile = path;
  dialog.m_ofn.nMaxFile = 256;
  dialog.m_ofn.lpstrTitle = L"ﾃﾝﾌﾟﾚｰﾄ図面ﾌｧｲﾙを選択";
  dialog.m_ofn.lpstrInitialDir = g_lastTemplateFolder;
  if (dialog.DoModal() == IDOK) {
    CString chosen = dialog.GetPathName();
    if (!chosen.IsEmpty() && Tvx_FileExists(chosen)) {
      // The column must be set before SetLine below, because RowLine builds the line from the
      // list's text.
      List()->SetItemText(row, 2, L"\"" + chosen + L"\"");
      GetDlgItem(kUnassign)->EnableWindow(TRUE);
      int slash = chosen.ReverseFind(L'\\');
      // Keeps the trailing backslash: "C:\T\a.dwt" gives "C:\T\".
      if (slash >= 0) g_lastTemplateFolder = chosen.Left(slash + 1);
      if (m_nFrameType > 0 && m_nFrameType <= m_types.GetSize())
        m_types[m_nFrameType - 1]->SetLine(OrientWord() + L" " + RowLine(row), false);
    }
  }
  SetCurrentDirectoryW(cwd);
}

void CFrmDlg::OnRemoveTemplate() {
  if (m_bInit) return;
  int row = SelectedRow();
  if (m_nFrameType <= 0 || m_nFrameType > m_types.GetSize() || row < 0) return;
  if (MessageBox(L"指定された図面枠ﾌｧｲﾙの割り当てを解除します。\nよろしいですか？", Tvx_FrameProductName(),
                 MB_YESNO | MB_DEFBUTTON2 | MB_ICONQUESTION) != IDYES)
    return;
  // Cleared first, so the line passed to SetLine has an empty template part. The flag is true here
  // and false when assigning.
  List()->SetItemText(row, 2, L"");
  m_types[m_nFrameType - 1]->SetLine(OrientWord() + L" " + RowLine(row), true);
  GetDlgItem(kUnassign)->EnableWindow(FALSE);
}

void CFrmDlg::OnListDblClk(NMHDR*, LRESULT* result) {
  if (result) *result = 0;
  if (m_bInit) return;
  CWnd* ok = GetDlgItem(IDOK);
  // Posted rather than called, so the list finishes its notification before OnOK can close the
  // dialog.
  if (ok && ok->IsWindowEnabled()) PostMessage(WM_COMMAND, MAKEWPARAM(IDOK, BN_CLICKED), 0);
}

void CFrmDlg::OnListItemChanged(NMHDR* nm, LRESULT* result) {
  if (result) *result = 0;
  if (m_bInit) return;
  auto* item = reinterpret_cast<NMLISTVIEW*>(nm);
  // Only a row becoming selected matters; notices about deselected rows are ignored, so m_nRow
  // survives the list being emptied.
  if (!item || item->iItem < 0 || !(item->uNewState & LVIS_SELECTED)) return;
  int row = item->iItem;
  m_nRow = row;
  CListCtrl* list = List();
  int sel = Combo()->GetCurSel();
  GetDlgItem(kUnassign)->EnableWindow(sel > 0 && !list->GetItemText(row, 2).IsEmpty());
  GetDlgItem(kAssign)->EnableWindow(sel > 0);
  // Copies the selected user paper into the edit fields: "  420.0   297.0" gives "420.0" and
  // "297.0".
  if (m_nPaperType == 2) {
    CString size = list->GetItemText(row, 1);
    size.Trim();
    int blank = size.Find(L' ');
    CString w = blank < 0 ? size : size.Left(blank);
    CString h = blank < 0 ? CString() : size.Mid(blank + 1);
    h.Trim();
    SetDlgItemText(kWidthEdit, w);
    SetDlgItemText(kHeightEdit, h);
  }
}

void CFrmDlg::OnOK() {
  if (SelectedRow() < 0) {
    MessageBox(L"用紙ｻｲｽﾞを指定してください.", Tvx_FrameProductName(), MB_OK);
    return;
  }
  // A failed save leaves the dialog open with the entries intact, so the user can try again or
  // cancel.
  if (!SaveData()) return;
  m_nResult = 1;
  EndDialog(IDOK);
}

void CFrmDlg::OnCancel() {
  m_nResult = 0;
  CDialog::OnCancel();
}

// Needs a selected row, which OnOK checks before calling.
bool CFrmDlg::SaveData() {
  int row = SelectedRow();
  CListCtrl* list = List();
  CString size = list->GetItemText(row, 1);
  size.Trim();
  int blank = size.Find(L' ');
  double first = _wtof(blank < 0 ? size : size.Left(blank));
  double second = blank < 0 ? 0.0 : _wtof(size.Mid(blank + 1));
  // The column reads the same for both orientations, so portrait exchanges the sides here: A3
  // portrait turns 420 and 297 into width 297, height 420.
  m_dWidth = m_nOrient == 1 ? second : first;
  m_dHeight = m_nOrient == 1 ? first : second;
  m_strTemplate = Tvx_AbsoluteTemplatePath(list->GetItemText(row, 2), m_strGuiFolder);
  m_strFrameName.Empty();
  if (m_nFrameType > 0 && m_nFrameType <= m_types.GetSize()) m_strFrameName = m_types[m_nFrameType - 1]->m_name;
  CString types = m_strCfgFolder + L"TX_PTYPE.DAT", papers = m_strCfgFolder + L"TX_PSIZE.DAT";
  bool ok = Tvx_WriteFrameTypes(types, m_types, m_strGuiFolder);
  // Names the file for the message: if the first write succeeded, only the second can fail. The
  // user papers are not written when the frame types fail.
  const CString& failed = ok ? papers : types;
  if (ok) ok = Tvx_WriteUserPapers(papers, m_userPapers);
  if (!ok) {
    CString text;
    text.Format(L"設定の保存に失敗しました。\n[%s]", static_cast<const TCHAR*>(failed));
    MessageBox(text, Tvx_FrameProductName(), MB_OK);
  }
  return ok;
}
