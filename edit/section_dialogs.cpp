/*
 * Three dialogs around a section calculation: the list of results, the choice of a material and
 * its density, and the limits for detecting gaps. Their layouts are built in code and registered
 * by Tvx_EnsureSectionTemplates, which each constructor calls before the dialog can be opened. The
 * results dialog only shows the record and closes with a code for what to do next, while the other
 * two store their input themselves and set m_bOk for the caller. In all three, m_bInitialising is
 * cleared once the controls are filled; the first two hand commands to the base class until then.
 */
#include "section_dialogs.h"

#include "cmd_deldup.h"
#include "inertia_dialog.h"
#include "tvx_bind.h"
#include "tvx_productname.h"
#include "tvx_statics.h"

namespace {

// For labels that no code addresses; controls that are filled or read have an id of their own,
// unique only within their dialog.
constexpr UINT kNone = static_cast<UINT>(-1);
// There is no sort style here, and the order matters: result lines belong together in the order
// they are added, and a material is remembered by its index. LBS_NOTIFY makes the list report a
// changed selection, and LBS_NOINTEGRALHEIGHT keeps the height given in the template.
constexpr DWORD kList = LBS_NOTIFY | LBS_NOINTEGRALHEIGHT | WS_VSCROLL | WS_BORDER | WS_TABSTOP;
constexpr DWORD kEdit = ES_AUTOHSCROLL | WS_BORDER | WS_TABSTOP;
constexpr DWORD kPush = BS_PUSHBUTTON | WS_TABSTOP;

// Positions and sizes are in dialog units. The caption is replaced when each dialog starts.
TvxDlgTemplate Base(UINT id, int cx, int cy) {
  TvxDlgTemplate d;
  d.id = id;
  d.caption = L"断面性能";
  d.cx = cx;
  d.cy = cy;
  d.font = L"ＭＳ Ｐゴシック";
  d.pointSize = 9;
  return d;
}

// Three columns of labelled result lists over a row of buttons.
TvxDlgTemplate ResultTemplate() {
  TvxDlgTemplate d = Base(CMp1Dlg::IDD, 486, 256);
  d.items = {
      {kNone, L"Static", L"材質(比重) =", SS_LEFT, 7, 7, 50, 10},
      {1050, L"Static", L"", SS_LEFT, 58, 7, 150, 10},
      {kNone, L"Static", L"図心 (Gx, Gy) [cm]", SS_LEFT, 7, 22, 150, 9},
      {1040, L"ListBox", L"", kList, 7, 32, 150, 26},
      {kNone, L"Static", L"断面積 S [平方cm]", SS_LEFT, 7, 61, 150, 9},
      {1041, L"ListBox", L"", kList, 7, 71, 150, 14},
      {kNone, L"Static", L"単位長重量 [kg/m]", SS_LEFT, 7, 88, 150, 9},
      {1042, L"ListBox", L"", kList, 7, 98, 150, 14},
      {kNone, L"Static", L"周長 [cm], 断面積 [平方cm]", SS_LEFT, 7, 115, 150, 9},
      {kNone, L"Static", L"単位長表面積 [平方cm/m]", SS_LEFT, 7, 124, 150, 9},
      {1043, L"ListBox", L"", kList, 7, 134, 150, 44},
      {kNone, L"Static", L"中心(Cx,Cy)と直径Dm [cm]", SS_LEFT, 7, 181, 150, 9},
      {1044, L"ListBox", L"", kList, 7, 191, 150, 34},
      {kNone, L"Static", L"計測点 (Px,Py) =", SS_LEFT, 167, 22, 60, 9},
      {1051, L"Static", L"", SS_LEFT, 228, 22, 88, 9},
      {kNone, L"Static", L"断面2次ﾓｰﾒﾝﾄ [cmの4乗]", SS_LEFT, 167, 37, 150, 9},
      {1045, L"ListBox", L"", kList, 167, 47, 150, 62},
      {kNone, L"Static", L"断面2次半径 [cm]", SS_LEFT, 167, 112, 150, 9},
      {1046, L"ListBox", L"", kList, 167, 122, 150, 44},
      {kNone, L"Static", L"主軸の向き [度]", SS_LEFT, 167, 169, 150, 9},
      {1047, L"ListBox", L"", kList, 167, 179, 150, 14},
      {kNone, L"Static", L"最大距離 [cm]", SS_LEFT, 327, 22, 150, 9},
      {1048, L"ListBox", L"", kList, 327, 32, 152, 86},
      {kNone, L"Static", L"断面係数 [cmの3乗]", SS_LEFT, 327, 121, 150, 9},
      {1049, L"ListBox", L"", kList, 327, 131, 152, 86},
      {1000, L"Button", L"計測点を表示", BS_AUTOCHECKBOX | WS_TABSTOP, 167, 200, 100, 10},
      {1060, L"Button", L"(Px,Py)を任意点に設定する << 最初は図心 >>", kPush, 7, 234, 150, 14},
      {1061, L"Button", L"材質変更", kPush, 162, 234, 50, 14},
      {1062, L"Button", L"印刷(&P)", kPush, 216, 234, 50, 14},
      {1063, L"Button", L"[mm]単位に変更", kPush, 270, 234, 64, 14},
      {IDOK, L"Button", L"OK", BS_DEFPUSHBUTTON | WS_TABSTOP, 372, 234, 50, 14},
      {IDCANCEL, L"Button", L"ｷｬﾝｾﾙ", kPush, 429, 234, 50, 14},
  };
  return d;
}

// The first two children are the list's column headings: the tab stop lies between their left
// edges.
TvxDlgTemplate MaterialTemplate() {
  // The list shows name and density as one text with a tab between them, so it needs
  // LBS_USETABSTOPS to line up the second column.
  TvxDlgTemplate d = Base(CMp2Dlg::IDD, 200, 170);
  d.items = {
      {kNone, L"Static", L"材質", SS_LEFT, 9, 7, 40, 9},
      {kNone, L"Static", L"比重", SS_LEFT, 100, 7, 40, 9},
      {1040, L"ListBox", L"", kList | LBS_USETABSTOPS, 7, 18, 186, 78},
      {kNone, L"Static", L"材質 =", SS_LEFT, 7, 104, 28, 9},
      {1020, L"Edit", L"", kEdit, 36, 102, 60, 12},
      {kNone, L"Static", L"比重 =", SS_LEFT, 102, 104, 28, 9},
      {1021, L"Edit", L"", kEdit, 131, 102, 62, 12},
      {1060, L"Button", L"登録", kPush, 36, 122, 50, 14},
      {1061, L"Button", L"削除", kPush, 92, 122, 50, 14},
      {IDOK, L"Button", L"OK", BS_DEFPUSHBUTTON | WS_TABSTOP, 86, 148, 50, 14},
      {IDCANCEL, L"Button", L"ｷｬﾝｾﾙ", kPush, 143, 148, 50, 14},
  };
  return d;
}

// Edit 1020 takes the upper limit and 1021 the lower; OnInitDialog and OnOK rely on this order.
TvxDlgTemplate LimitTemplate() {
  TvxDlgTemplate d = Base(CMp3Dlg::IDD, 150, 100);
  d.items = {
      {kNone, L"Static", L"検出精度の設定", SS_LEFT, 7, 7, 136, 9},
      {kNone, L"Static", L"不連続とみなす範囲の上限と下限を", SS_LEFT, 7, 19, 136, 9},
      {kNone, L"Static", L"指定してください。", SS_LEFT, 7, 29, 136, 9},
      {kNone, L"Static", L"上限 =", SS_LEFT, 7, 45, 30, 9},
      {1020, L"Edit", L"", kEdit, 40, 43, 103, 12},
      {kNone, L"Static", L"下限 =", SS_LEFT, 7, 61, 30, 9},
      {1021, L"Edit", L"", kEdit, 40, 59, 103, 12},
      {IDOK, L"Button", L"OK", BS_DEFPUSHBUTTON | WS_TABSTOP, 36, 80, 50, 14},
      {IDCANCEL, L"Button", L"ｷｬﾝｾﾙ", kPush, 93, 80, 50, 14},
  };
  return d;
}


// The list box keeps its own copy of the text, so a temporary string can be passed.
void AddLine(CWnd* dlg, UINT id, const CString& text) {
  dlg->SendDlgItemMessage(id, LB_ADDSTRING, 0, reinterpret_cast<LPARAM>((LPCTSTR)text));
}

// Trimmed, so that a field of blanks counts as empty in the checks that follow.
CString ItemText(CWnd* dlg, UINT id) {
  CString text;
  dlg->GetDlgItemText(id, text);
  text.Trim();
  return text;
}

void Box(CWnd* dlg, const TCHAR* text) {
  dlg->MessageBox(text, Tvx_GetProductNameYear(), MB_OK);
}

}  // namespace

// Only ids that can't be found yet are registered, so the call can be repeated by each
// constructor.
void Tvx_EnsureSectionTemplates() {
  HINSTANCE inst = Tvx_EditInstance();
  std::wstring module = inst ? tvx_module_file_name(inst) : std::wstring();
  for (const TvxDlgTemplate& t : {ResultTemplate(), MaterialTemplate(), LimitTemplate(), Tvx_InertiaTemplate()})
    if (!tvx_find_dialog(inst, t.id)) tvx_register_dialog(module, t);
}

// ---- results ------------------------------------------------------------------------------------

CMp1Dlg::CMp1Dlg(TvxSectionRecord* record, CWnd* parent)
    : CDialog(IDD, parent ? parent : CWnd::FromHandle(adsw_acadMainWnd())), m_pRecord(record) {
  // The base class has only stored the id by now; the template is looked up when the dialog is
  // opened, so registering it here is early enough.
  Tvx_EnsureSectionTemplates();
}

BOOL CMp1Dlg::OnInitDialog() {
  CDialog::OnInitDialog();
  m_dlgFont.Attach(Tvx_EditInstance(), m_hWnd, IDD, g_tvxDpi.Scale(96));
  // These calls work on the same record that the report and Fill read, so they have to come before
  // both.
  TvxTransferToMeasuringPoint(m_pRecord);
  TvxExtremeFibres(m_pRecord);
  TvxWriteSectionReport(*m_pRecord);
  // A factor of 10 means that values are shown in mm; the captions in the template are written for
  // cm.
  if (m_pRecord->u == 10.0) {
    for (HWND child = ::GetWindow(m_hWnd, GW_CHILD); child; child = ::GetWindow(child, GW_HWNDNEXT)) {
      TCHAR text[255] = L"";
      ::GetWindowText(child, text, 255);
      CString s(text);
      const int at = s.Find(L"cm");
      if (at < 0) continue;
      // Overwrites the c, so that "cm" becomes "mm" without changing the length of the text.
      s.SetAt(at, L'm');
      ::SetWindowText(child, s);
    }
    // Has to follow the loop, which would otherwise turn this "[cm]" into "[mm]" as well. Fill
    // comes later for the same reason: a material name containing "cm" must stay as it is.
    SetDlgItemText(1063, L"[cm]単位に変更");
  }
  CheckDlgButton(1000, m_bShowPoint ? BST_CHECKED : BST_UNCHECKED);
  Fill();
  // Until now clicks went to the base class without being acted on here.
  m_bInitialising = false;
  SetWindowText(thunk_getTvxProductName() + L" 断面性能一覧");
  return TRUE;
}

void CMp1Dlg::Fill() {
  const TvxSectionRecord& r = *m_pRecord;
  const TvxPointSet& p = r.p;
  // The record is in cm and u converts a length, so each value takes the power of its dimension.
  // With u = 10 an area of 12 becomes 1200 and a moment of 5 becomes 50000.
  const double u = r.u, u2 = u * u, u3 = u2 * u, u4 = u3 * u;
  auto N = [](double v) { return (LPCTSTR)Tvx_SectionNumber(v); };
  SetDlgItemText(1050, Tvx_FormatText(L"%s(%s)", (LPCTSTR)r.material, (LPCTSTR)r.density));
  AddLine(this, 1040, Tvx_FormatText(L"Gx  =  %s", N(r.gx * u)));
  AddLine(this, 1040, Tvx_FormatText(L"Gy  =  %s", N(r.gy * u)));
  AddLine(this, 1041, Tvx_FormatText(L"S  =  %s", N(r.s * u2)));
  // One metre of a section of 1 square cm is 100 cubic cm, or 0.1 kg at density 1. An area of 10
  // at density 7.85 gives 7.85 kg/m. The result is per metre in both units, so u isn't applied.
  AddLine(this, 1042, Tvx_FormatText(L"W  =  %s", N(r.s * 0.1 * _wtof(r.density))));
  int solids = 0, holes = 0;
  for (const TvxFigureValue& f : r.figures) {
    // Solids and holes are numbered separately: solid, hole, solid is listed as 1, 1, 2.
    const int n = f.solid ? ++solids : ++holes;
    AddLine(this, 1043, Tvx_FormatText(f.solid ? L"実体%d     周長 = %s" : L"中抜%d     周長 = %s", n, N(f.perimeter * u)));
    AddLine(this, 1043, Tvx_FormatText(L"          断面積 = %s", N(f.area * u2)));
    // Surface per metre of length: the perimeter in cm times 100 cm, then converted as an area.
    AddLine(this, 1043, Tvx_FormatText(L"          表面積 = %s", N(f.perimeter * 100 * u2)));
  }
  AddLine(this, 1044, Tvx_FormatText(L"Cx  =  %s", N(r.cx * u)));
  AddLine(this, 1044, Tvx_FormatText(L"Cy  =  %s", N(r.cy * u)));
  AddLine(this, 1044, Tvx_FormatText(L"Dm  =  %s", N(r.dm * u)));
  SetDlgItemText(1051, Tvx_FormatText(L"(%s, %s)", N(r.px * u), N(r.py * u)));
  const std::pair<const TCHAR*, double> moments[] = {{L"Ix   =  %s", p.ix},  {L"Iy   =  %s", p.iy},
                                                     {L"Ip   =  %s", p.ip},  {L"Jxy  =  %s", p.jxy},
                                                     {L"I1   =  %s", p.i1},  {L"I2   =  %s", p.i2}};
  for (const auto& m : moments) AddLine(this, 1045, Tvx_FormatText(m.first, N(m.second * u4)));
  const std::pair<const TCHAR*, double> radii[] = {
      {L"Kx  =  %s", p.kx}, {L"Ky  =  %s", p.ky}, {L"K1  =  %s", p.k1}, {L"K2  =  %s", p.k2}};
  for (const auto& k : radii) AddLine(this, 1046, Tvx_FormatText(k.first, N(k.second * u)));
  // The angle is kept in radians and shown in degrees; it has no length in it, so u doesn't apply.
  AddLine(this, 1047, Tvx_FormatText(L"θ =  %s", N(p.theta * 180 / 3.14159265358979323846)));
  const std::pair<const TCHAR*, double> fibres[] = {
      {L"＋ex_1  =  %s", p.ex1}, {L"－ex_2  =  %s", p.ex2}, {L"＋ey_1  =  %s", p.ey1}, {L"－ey_2  =  %s", p.ey2},
      {L"＋e1_1  =  %s", p.e11}, {L"－e1_2  =  %s", p.e12}, {L"＋e2_1  =  %s", p.e21}, {L"－e2_2  =  %s", p.e22}};
  for (const auto& e : fibres) AddLine(this, 1048, Tvx_FormatText(e.first, N(e.second * u)));
  const std::pair<const TCHAR*, double> moduli[] = {
      {L"Zx_1  =  %s", p.zx1}, {L"Zx_2  =  %s", p.zx2}, {L"Zy_1  =  %s", p.zy1}, {L"Zy_2  =  %s", p.zy2},
      {L"Z1_1  =  %s", p.z11}, {L"Z1_2  =  %s", p.z12}, {L"Z2_1  =  %s", p.z21}, {L"Z2_2  =  %s", p.z22}};
  for (const auto& z : moduli) AddLine(this, 1049, Tvx_FormatText(z.first, N(z.second * u3)));
}

// Ends with IDOK for each of the actions, so the caller has to tell them apart by m_nResult. The
// check box is read first, while the window still exists.
void CMp1Dlg::CloseWith(int result) {
  m_nResult = result;
  m_bShowPoint = IsDlgButtonChecked(1000) == BST_CHECKED;
  EndDialog(IDOK);
}

void CMp1Dlg::OnOK() {
  CloseWith(kMp1Ok);
}

// m_bShowPoint isn't put back: a click on the check box has already stored its state, and that
// outlives a cancel.
void CMp1Dlg::OnCancel() {
  m_nResult = kMp1Cancel;
  EndDialog(IDCANCEL);
}

BOOL CMp1Dlg::OnCommand(WPARAM wParam, LPARAM lParam) {
  // Only clicks are handled here. OK and Cancel fall through to the base class, which calls OnOK
  // and OnCancel.
  if (m_bInitialising || HIWORD(wParam) != BN_CLICKED) return CDialog::OnCommand(wParam, lParam);
  switch (LOWORD(wParam)) {
    case 1000: m_bShowPoint = IsDlgButtonChecked(1000) == BST_CHECKED; return TRUE;
    case 1060: CloseWith(kMp1NewPoint); return TRUE;
    case 1061: CloseWith(kMp1Material); return TRUE;
    case 1062: CloseWith(kMp1Print); return TRUE;
    case 1063: CloseWith(kMp1Unit); return TRUE;
    default: return CDialog::OnCommand(wParam, lParam);
  }
}

// ---- materials ----------------------------------------------------------------------------------

CMp2Dlg::CMp2Dlg(CWnd* parent) : CDialog(IDD, parent ? parent : CWnd::FromHandle(adsw_acadMainWnd())) {
  Tvx_EnsureSectionTemplates();
}

CString CMp2Dlg::LineText(int index) {
  const int len = static_cast<int>(SendDlgItemMessage(1040, LB_GETTEXTLEN, index, 0));
  // A bad index yields LB_ERR, which is negative, and is answered with an empty text.
  if (len < 0) return CString();
  // LB_GETTEXT writes a closing null as well, which the reported length leaves out.
  std::wstring buf(static_cast<size_t>(len) + 1, L'\0');
  SendDlgItemMessage(1040, LB_GETTEXT, index, reinterpret_cast<LPARAM>(buf.data()));
  return CString(buf.c_str());
}

BOOL CMp2Dlg::OnInitDialog() {
  CDialog::OnInitDialog();
  m_dlgFont.Attach(Tvx_EditInstance(), m_hWnd, IDD, g_tvxDpi.Scale(96));
  // Relies on the two headings being the first items of MaterialTemplate; another item placed
  // before them would shift the tab stop.
  HWND first = ::GetWindow(m_hWnd, GW_CHILD);
  HWND second = first ? ::GetWindow(first, GW_HWNDNEXT) : nullptr;
  if (first && second) {
    RECT a{}, b{};
    ::GetWindowRect(first, &a);
    ::GetWindowRect(second, &b);
    // Tab stops are measured in quarters of the average character width, not in pixels. With a
    // width of 8 a quarter is 2 pixels, so headings 182 pixels apart give a stop at 91. A quarter
    // of 0 would make the division fail and gives stop 0 instead.
    const int quarter = LOWORD(GetDialogBaseUnits()) / 4;
    int stop = quarter > 0 ? (b.left - a.left) / quarter : 0;
    SendDlgItemMessage(1040, LB_SETTABSTOPS, 1, reinterpret_cast<LPARAM>(&stop));
  }
  for (size_t i = 0; i < m_table.names.size(); ++i)
    AddLine(this, 1040, Tvx_FormatText(L"%s\t%s", (LPCTSTR)m_table.names[i], (LPCTSTR)m_table.densities[i]));
  const int count = static_cast<int>(m_table.names.size());
  // A stored index that no longer fits the table falls back to the first row.
  const int selected = m_table.selected >= 0 && m_table.selected < count ? m_table.selected : 0;
  SendDlgItemMessage(1040, LB_SETCURSEL, selected, 0);
  // LB_SETCURSEL sends no notification, so the one that fills the edit fields is made by hand. It
  // is posted, not sent, so that it arrives after m_bInitialising is cleared; sent directly, it
  // would go to the base class and the fields would stay empty.
  PostMessage(WM_COMMAND, MAKEWPARAM(1040, LBN_SELCHANGE), reinterpret_cast<LPARAM>(::GetDlgItem(m_hWnd, 1040)));
  m_bInitialising = false;
  SetWindowText(thunk_getTvxProductName() + L" - 断面性能･材質設定");
  return TRUE;
}

void CMp2Dlg::OnSelChange() {
  const int sel = static_cast<int>(SendDlgItemMessage(1040, LB_GETCURSEL, 0, 0));
  if (sel < 0) return;
  const CString line = LineText(sel);
  const int tab = line.Find(L'\t');
  // A row without a tab is taken as a name with no density.
  SetDlgItemText(1020, tab < 0 ? line : line.Left(tab));
  SetDlgItemText(1021, tab < 0 ? CString() : line.Mid(tab + 1));
}

void CMp2Dlg::OnRegister() {
  const CString name = ItemText(this, 1020), density = ItemText(this, 1021);
  // A density no weight can be computed with counts as none.
  if (name.IsEmpty() || !Tvx_IsDensityText(density)) {
    Box(this, L"材質または比重が入力されていません");
    return;
  }
  const CString line = name + L"\t" + density;
  const int count = static_cast<int>(SendDlgItemMessage(1040, LB_GETCOUNT, 0, 0));
  // A known name is replaced in its old place, so the order of the rows stays. A list box can't
  // change a row's text, so the row is deleted and inserted again; the deletion loses the
  // selection, which is then set anew. The name has to match exactly, including upper and lower
  // case.
  for (int i = 0; i < count; ++i) {
    const CString existing = LineText(i);
    const int tab = existing.Find(L'\t');
    if ((tab < 0 ? existing : existing.Left(tab)) != name) continue;
    SendDlgItemMessage(1040, LB_DELETESTRING, i, 0);
    SendDlgItemMessage(1040, LB_INSERTSTRING, i, reinterpret_cast<LPARAM>((LPCTSTR)line));
    SendDlgItemMessage(1040, LB_SETCURSEL, i, 0);
    return;
  }
  // A new name goes to the end and the selection doesn't move. Like a deletion, this changes only
  // the list box; the file is written in OnOK.
  AddLine(this, 1040, line);
}

void CMp2Dlg::OnDelete() {
  const int sel = static_cast<int>(SendDlgItemMessage(1040, LB_GETCURSEL, 0, 0));
  if (sel < 0) return;
  SendDlgItemMessage(1040, LB_DELETESTRING, sel, 0);
  const int count = static_cast<int>(SendDlgItemMessage(1040, LB_GETCOUNT, 0, 0));
  if (count > 0) {
    // Selects the row that moved up into the gap, or the new last row. Of four rows, deleting
    // index 1 selects 1 again, and deleting index 3 selects 2.
    SendDlgItemMessage(1040, LB_SETCURSEL, sel < count ? sel : count - 1, 0);
    PostMessage(WM_COMMAND, MAKEWPARAM(1040, LBN_SELCHANGE), reinterpret_cast<LPARAM>(::GetDlgItem(m_hWnd, 1040)));
  } else {
    // No row is left to fill the fields from, so the deleted material's values are cleared here.
    SetDlgItemText(1020, L"");
    SetDlgItemText(1021, L"");
  }
}

void CMp2Dlg::OnOK() {
  const int count = static_cast<int>(SendDlgItemMessage(1040, LB_GETCOUNT, 0, 0));
  const int sel = static_cast<int>(SendDlgItemMessage(1040, LB_GETCURSEL, 0, 0));
  // A row has to be selected because its index is stored as the choice.
  if (count <= 0 || sel < 0) {
    Box(this, L"材質を指定してください");
    return;
  }
  const CString name = ItemText(this, 1020), density = ItemText(this, 1021);
  if (name.IsEmpty() || !Tvx_IsDensityText(density)) {
    Box(this, L"材質または比重が設定されていません");
    return;
  }
  // The edit fields decide, not the selected row: a name or density typed but not registered is
  // used for this section without entering the table.
  m_strName = name;
  m_strDensity = density;
  m_table.selected = sel;
  // Set before saving, so that the choice also stands when the user goes on without saving.
  m_bOk = true;
  // Gathered from the list box, since registering and deleting haven't touched m_table.
  TvxMaterialTable written;
  written.selected = sel;
  for (int i = 0; i < count; ++i) {
    const CString line = LineText(i);
    const int tab = line.Find(L'\t');
    if (tab < 0) continue;
    written.names.push_back(line.Left(tab));
    written.densities.push_back(line.Mid(tab + 1));
  }
  if (Tvx_SaveMaterials(m_strCfgFolder, written)) {
    // Reads the table back, so that m_table matches what was written.
    TvxLoadMaterials(m_strCfgFolder, &m_table);
    EndDialog(IDOK);
    return;
  }
  CString question;
  question.Format(L"材質ﾃﾞｰﾀ の保存に失敗しました.\n[%s]\n\n保存せずに材質を変更しますか？\n（※保存を再試行する場合「いいえ」を選択）",
                  (LPCTSTR)Tvx_MaterialPath(m_strCfgFolder));
  // No is the default and leaves the dialog open, so that OK can be tried again.
  if (MessageBox(question, Tvx_GetProductNameYear(), MB_YESNO | MB_ICONEXCLAMATION | MB_DEFBUTTON2) == IDYES)
    EndDialog(IDOK);
}

void CMp2Dlg::OnCancel() {
  // Not redundant: after a failed save and the answer No, m_bOk is still true from OnOK.
  m_bOk = false;
  EndDialog(IDCANCEL);
}

BOOL CMp2Dlg::OnCommand(WPARAM wParam, LPARAM lParam) {
  if (m_bInitialising) return CDialog::OnCommand(wParam, lParam);
  const UINT id = LOWORD(wParam), code = HIWORD(wParam);
  // The code has to be checked along with the id, since the list box sends its other notifications
  // under the same id.
  if (id == 1040 && code == LBN_SELCHANGE) {
    OnSelChange();
    return TRUE;
  }
  if (code == BN_CLICKED && id == 1060) {
    OnRegister();
    return TRUE;
  }
  if (code == BN_CLICKED && id == 1061) {
    OnDelete();
    return TRUE;
  }
  return CDialog::OnCommand(wParam, lParam);
}

// ---- detection limits ---------------------------------------------------------------------------

CMp3Dlg::CMp3Dlg(CWnd* parent) : CDialog(IDD, parent ? parent : CWnd::FromHandle(adsw_acadMainWnd())) {
  Tvx_EnsureSectionTemplates();
}

BOOL CMp3Dlg::OnInitDialog() {
  CDialog::OnInitDialog();
  m_dlgFont.Attach(Tvx_EditInstance(), m_hWnd, IDD, g_tvxDpi.Scale(96));
  TvxLoadDetectionLimits(&m_strUpper, &m_strLower);
  SetDlgItemText(1020, m_strUpper);
  SetDlgItemText(1021, m_strLower);
  m_bInitialising = false;
  SetWindowText(thunk_getTvxProductName() + L" - 断面性能");
  return TRUE;
}

void CMp3Dlg::OnOK() {
  const CString first = ItemText(this, 1020), second = ItemText(this, 1021);
  // If the limits aren't accepted the dialog stays open with the text as typed.
  if (!TvxStoreDetectionLimits(first, second)) return;
  // Loads the limits again, so that the members hold them as stored and not as typed.
  TvxLoadDetectionLimits(&m_strUpper, &m_strLower);
  m_bOk = true;
  EndDialog(IDOK);
}

void CMp3Dlg::OnCancel() {
  m_bOk = false;
  EndDialog(IDCANCEL);
}
