/*
 * Works out volume, weight, centroid and moments of inertia of a body made from flat regions,
 * shows them in a dialog and writes them to a text report. The caller passes regions, inputs and,
 * for a revolved body, the axis through the setters before the dialog opens, because OnInitDialog
 * already runs the first computation. Compute rebuilds the whole body whenever a material,
 * rotation, density or thickness change is accepted. It leaves the results as finished texts in
 * members, which both the lists and WriteReport use, so screen and report show the same digits.
 */
#include "inertia_dialog.h"

#include <cmath>

#include "cmd_deldup.h"
#include "db/dbsolid3d.h"
#include "section_dialogs.h"
#include "section_profiles.h"
#include "section_report.h"
#include "tvx_bind.h"
#include "tvx_numeric.h"
#include "tvx_statics.h"
#include "work_file.h"

namespace {

constexpr double kPi = 3.14159265358979323846;
// Shared by the fixed labels that the code never addresses; a label that is enabled or disabled
// needs an id of its own.
constexpr UINT kNone = static_cast<UINT>(-1);
// No LBS_SORT here, so result lines stay in the order in which they are added.
constexpr DWORD kList = LBS_NOTIFY | LBS_NOINTEGRALHEIGHT | WS_VSCROLL | WS_BORDER | WS_TABSTOP;
constexpr DWORD kEdit = ES_AUTOHSCROLL | WS_BORDER | WS_TABSTOP;
constexpr DWORD kPush = BS_PUSHBUTTON | WS_TABSTOP;
// No CBS_SORT either: a selection index is used directly as the rotation code and as the row of
// the material table, and sorting would break both.
constexpr DWORD kDropList = CBS_DROPDOWNLIST | WS_VSCROLL | WS_TABSTOP;

void Say(CWnd* dlg, const TCHAR* text, UINT icon = MB_ICONWARNING) {
  dlg->MessageBox(text, thunk_getTvxProductName(), MB_OK | icon);
}

// Zero below 1e-8, then the scientific text.
CString Number(double value) {
  return Tvx_RealToText(Tvx_ZeroIfTiny(value));
}

}  // namespace

TvxDlgTemplate Tvx_InertiaTemplate() {
  TvxDlgTemplate d;
  d.id = CInertiaDlg::IDD;
  d.caption = L"慣性モーメント";
  d.cx = 330;
  d.cy = 236;
  d.font = L"ＭＳ Ｐゴシック";
  d.pointSize = 9;
  d.items = {
      {1072, L"Static", L"・回転量", SS_LEFT, 7, 9, 40, 9},
      {1071, L"ComboBox", L"", kDropList, 50, 7, 50, 60},
      {1073, L"Static", L"・厚さ指定              mm", SS_LEFT, 110, 9, 110, 9},
      {1074, L"Edit", L"", kEdit, 160, 7, 40, 12},
      {kNone, L"Static", L"密度：    　　　         g / cm^3", SS_LEFT, 7, 26, 150, 9},
      {1075, L"Edit", L"", kEdit, 40, 24, 50, 12},
      {1076, L"ComboBox", L"", kDropList, 160, 24, 90, 80},
      {kNone, L"Static", L"重心座標 [mm]", SS_LEFT, 7, 44, 150, 9},
      {1040, L"ListBox", L"", kList, 7, 54, 150, 38},
      {kNone, L"Static", L"体積 [mm^3] ,重量[Kg]", SS_LEFT, 7, 96, 150, 9},
      {1041, L"ListBox", L"", kList, 7, 106, 150, 26},
      {kNone, L"Static", L"断面周長 [mm]", SS_LEFT, 7, 136, 150, 9},
      {1042, L"ListBox", L"", kList, 7, 146, 150, 62},
      {kNone, L"Static", L"重心を通る軸の慣性モーメント [Kg・m^2]", SS_LEFT, 170, 44, 155, 9},
      {1043, L"ListBox", L"", kList, 170, 54, 153, 38},
      {kNone, L"Static", L"重心を通る軸の慣性相乗モーメント [Kg・m^2]", SS_LEFT, 170, 96, 155, 9},
      {1044, L"ListBox", L"", kList, 170, 106, 153, 38},
      {1070, L"Button", L"印刷", kPush, 170, 214, 46, 14},
      {IDOK, L"Button", L"OK", BS_DEFPUSHBUTTON | WS_TABSTOP, 222, 214, 46, 14},
      {IDCANCEL, L"Button", L"キャンセル", kPush, 274, 214, 49, 14},
  };
  return d;
}

CInertiaDlg::CInertiaDlg(CWnd* parent) : CDialog(IDD, parent) {
  Tvx_EnsureSectionTemplates();
}

// Only the ids are kept, and Compute opens the regions anew each time, so they have to stay in the
// drawing while the dialog is up. The origin becomes the zero point of the centroid shown.
void CInertiaDlg::SetRegions(const std::vector<AcDbObjectId>& solids, const std::vector<AcDbObjectId>& holes,
                             const AcGePoint3d& originWorld) {
  m_solids = solids;
  m_holes = holes;
  m_origin = originWorld;
}

// Mode 1 extrudes by the thickness, any other mode revolves. Rotation is 0 for 180° and 1 for
// 360°. Material -1 means none chosen yet, and an empty density takes that of the material.
void CInertiaDlg::SetInputs(int mode, int rotation, const CString& thickness, const CString& density,
                            int material) {
  m_nMode = mode;
  m_nRotation = rotation;
  m_strThickness = thickness;
  m_strDensity = density;
  m_nMaterial = material;
}

// Needed for revolving only; extrusion does not read the axis.
void CInertiaDlg::SetAxis(const AcGePoint3d& first, const AcGePoint3d& second) {
  m_axis1 = first;
  m_axis2 = second;
}

BOOL CInertiaDlg::OnInitDialog() {
  CDialog::OnInitDialog();
  // While this is set, OnCommand leaves messages to CDialog, so a notification during the set-up
  // cannot start a computation on half-filled controls.
  m_bInitialising = true;
  m_dlgFont.Attach(Tvx_EditInstance(), m_hWnd, IDD, g_tvxDpi.Scale(96));
  for (const TCHAR* angle : {L"180°", L"360°"})
    SendDlgItemMessage(1071, CB_ADDSTRING, 0, reinterpret_cast<LPARAM>(angle));
  SendDlgItemMessage(1071, CB_SETCURSEL, m_nRotation, 0);
  SetDlgItemText(1074, m_strThickness);

  // The file's index line counts only while no material was chosen in this drawing.
  TvxLoadMaterials(Tvx_ReadSectionFolders().cfg, &m_table);
  if (m_nMaterial == -1) m_nMaterial = m_table.selected;
  for (const CString& name : m_table.names)
    SendDlgItemMessage(1076, CB_ADDSTRING, 0, reinterpret_cast<LPARAM>((LPCTSTR)name));
  // An index outside the table, for instance one remembered from a longer material file, falls
  // back to the first entry. With an empty table it is 0 as well, hence the size checks on
  // densities below.
  if (m_nMaterial < 0 || m_nMaterial >= static_cast<int>(m_table.names.size())) m_nMaterial = 0;
  SendDlgItemMessage(1076, CB_SETCURSEL, m_nMaterial, 0);
  if (m_nMaterial < static_cast<int>(m_table.densities.size())) SetDlgItemText(1075, m_table.densities[m_nMaterial]);
  // A density passed in wins over the material's: with "7.9" given and "7.85" in the table, the
  // box ends up showing 7.9. Without one, the table's text is also stored in m_strDensity, because
  // Compute reads the member and not the box.
  if (!m_strDensity.IsEmpty())
    SetDlgItemText(1075, m_strDensity);
  else if (m_nMaterial < static_cast<int>(m_table.densities.size()))
    m_strDensity = m_table.densities[m_nMaterial];

  const bool extruded = m_nMode == 1;
  GetDlgItem(1071)->EnableWindow(!extruded);
  GetDlgItem(1072)->EnableWindow(!extruded);
  GetDlgItem(1074)->EnableWindow(extruded);
  GetDlgItem(1073)->EnableWindow(extruded);

  const CString temp = Tvx_VarText(L"TEMPPREFIX");
  if (temp.IsEmpty()) {
    m_strReportPath = L"C:\\Tvx2019\\inrt3d.txt";
  } else {
    CString folder = temp;
    // The separator is added again by the format below, so a trailing one is cut to avoid doubling
    // it.
    if (folder.Right(1) == L"\\") folder = folder.Left(folder.GetLength() - 1);
    m_strReportPath.Format(L"%s\\inrt3d.txt", (LPCTSTR)folder);
  }
  // Runs after the controls are filled and the inputs settled, since it writes straight into the
  // list boxes.
  Compute();
  SetWindowText(thunk_getTvxProductName() + L" - 慣性モーメント -");
  m_bInitialising = false;
  return TRUE;
}

// The default is the picked axis; with the region's centroid known, the direction that turns the
// region the same way whichever side of the axis it lies on.
AcGeVector3d CInertiaDlg::AxisDirection(const AcDbRegion* region) const {
  AcGeVector3d dir = m_axis2 - m_axis1;
  double perimeter = 0, area = 0, mom[2], prod = 0, prin[2], gyr[2];
  AcGePoint2d centroid, lo, hi;
  AcGeVector2d axes[2];
  if (region->getAreaProp(AcGePoint3d::kOrigin, AcGeVector3d::kXAxis, AcGeVector3d::kYAxis, perimeter, area,
                          centroid, mom, prod, prin, axes, gyr, lo, hi) != Acad::eOk)
    return dir;
  const AcGePoint3d c(centroid.x, centroid.y, 0);
  AcGePoint3d q = m_axis1;
  // Foot of the perpendicular from the centroid to the axis. Axis (0,0) to (0,10) and centroid
  // (5,3) give a factor of 30 / 100 = 0.3 and q = (0,3).
  if (!dir.isZeroLength()) q = m_axis1 + dir * ((c - m_axis1).dotProduct(dir) / dir.dotProduct(dir));
  AcGeVector3d v = c - q;
  const double e = v.length();
  v.z = 0;
  // The cross product lies along the axis, and its sense depends on the side of the centroid. In
  // the example v = (5,0,0) and e = 5 give (0,-25,0); a centroid at (-5,3) gives (0,25,0). Both
  // turns start towards positive z, so half-turn solids from either side match.
  return v.crossProduct(AcGeVector3d(0, 0, e));
}

// Turns one region into a solid and unites it with body or cuts it out. On any failure it returns
// 0 with no perimeter added, so the perimeter list holds just the regions that went into the body.
int CInertiaDlg::AddRegion(AcDbObjectId id, std::vector<CString>& perimeters, bool subtract, AcDb3dSolid* body) {
  AcDbEntity* entity = nullptr;
  if (acdbOpenObject(entity, id, AcDb::kForRead) != Acad::eOk) return 0;
  AcDbRegion* region = AcDbRegion::cast(entity);
  if (!region) {
    entity->close();
    return 0;
  }
  double perimeter = 0;
  region->getPerimeter(perimeter);
  const CString text = Number(perimeter / m_dScale);
  auto* solid = new AcDb3dSolid();
  Acad::ErrorStatus es;
  if (m_nMode == 1)
    es = solid->extrude(region, _wtof(m_strThickness), 0.0);
  else
    es = solid->revolve(region, m_axis1, AxisDirection(region), m_nRotation == 1 ? 2 * kPi : kPi);
  region->close();
  if (es != Acad::eOk) {
    delete solid;
    return 0;
  }
  // Moves the picked origin to the world origin, so that the centroid later comes out relative to
  // it.
  solid->transformBy(AcGeMatrix3d::translation(AcGePoint3d::kOrigin - m_origin));
  es = body->booleanOper(subtract ? AcDb::kBoolSubtract : AcDb::kBoolUnite, solid);
  // The boolean operation takes over the shape but not the C++ object, which was never added to a
  // drawing and has to be deleted here.
  delete solid;
  if (es != Acad::eOk) return 0;
  perimeters.push_back(text);
  return 1;
}

void CInertiaDlg::Compute() {
  m_solidPerimeters.clear();
  m_holePerimeters.clear();
  auto* body = new AcDb3dSolid();
  // All solids are united before the first hole is cut; a solid added after a hole could fill it
  // again.
  for (const AcDbObjectId& id : m_solids) AddRegion(id, m_solidPerimeters, false, body);
  for (const AcDbObjectId& id : m_holes) AddRegion(id, m_holePerimeters, true, body);
  double volume = 0, mom[3], prod[3], prin[3], gyr[3];
  AcGePoint3d centroid;
  AcGeVector3d axes[3];
  AcDbExtents extents;
  // Both early returns leave before the delete further down, so the body is released here.
  auto failed = [&]() {
    delete body;
    acutPrintf(L"\n慣性モーメントデータの取得が出来ませんでした.");
    MessageBox(L"慣性モーメントデータの取得が出来ませんでした.", thunk_getTvxProductName(), MB_OK);
  };
  if (body->getMassProp(volume, centroid, mom, prod, prin, axes, gyr, extents) != Acad::eOk) return failed();
  // Lengths are divided by the scale, volumes by its cube and moments, being volume times length
  // squared, by its fifth power. A scale of 2 gives 8 and 32.
  const double s = m_dScale, s3 = s * s * s, s5 = s3 * s * s;
  // The centroid texts are taken now because the second getMassProp overwrites centroid with that
  // of the moved body.
  m_gx = Number(centroid.x / s);
  m_gy = Number(centroid.y / s);
  m_gz = Number(centroid.z / s);
  // getMassProp gives moments about the world axes, so the body is moved with its centroid to the
  // origin and measured again to get the centroidal values.
  body->transformBy(AcGeMatrix3d::translation(AcGePoint3d::kOrigin - centroid));
  if (body->getMassProp(volume, centroid, mom, prod, prin, axes, gyr, extents) != Acad::eOk) return failed();
  delete body;
  // mm⁵ times g/cm³ is 1e-12 kg·m².
  const double rho = _wtof(m_strDensity);
  // 1 g/cm³ is 1e-6 kg/mm³ and 1 mm² is 1e-6 m², which makes 1e-12. The tiny-value test comes
  // before this factor: 1000 mm⁵ at 7.85 ends as 7.85e-9, which would vanish if the test were made
  // on the result.
  auto inertia = [&](double value) { return Tvx_RealToText(Tvx_ZeroIfTiny(value / s5) * rho * 1e-12); };
  m_ix = inertia(mom[0]);
  m_iy = inertia(mom[1]);
  m_iz = inertia(mom[2]);
  m_jxy = inertia(prod[0]);
  m_jxz = inertia(prod[1]);
  m_jyz = inertia(prod[2]);
  const double v = Tvx_ZeroIfTiny(volume / s3);
  m_v = Tvx_RealToText(v);
  // 1,000,000 mm³ are 1000 cm³, which at 7.85 g/cm³ weigh 7.85 kg.
  m_w = Tvx_RealToText(v * rho / 1000000);

  auto fill = [this](UINT list, std::initializer_list<CString> lines) {
    // Compute runs many times for one dialog, so the old lines have to go first. For the perimeter
    // list, an empty call does just this before the loops add to it.
    SendDlgItemMessage(list, LB_RESETCONTENT, 0, 0);
    for (const CString& line : lines) SendDlgItemMessage(list, LB_ADDSTRING, 0, reinterpret_cast<LPARAM>((LPCTSTR)line));
  };
  fill(1040, {Tvx_FormatText(L"Gx  =  %s", (LPCTSTR)m_gx), Tvx_FormatText(L"Gy  =  %s", (LPCTSTR)m_gy),
              Tvx_FormatText(L"Gz  =  %s", (LPCTSTR)m_gz)});
  fill(1041, {Tvx_FormatText(L"V  =  %s", (LPCTSTR)m_v), Tvx_FormatText(L"W  =  %s", (LPCTSTR)m_w)});
  fill(1042, {});
  for (size_t i = 0; i < m_solidPerimeters.size(); ++i)
    SendDlgItemMessage(1042, LB_ADDSTRING, 0,
                       reinterpret_cast<LPARAM>((LPCTSTR)Tvx_FormatText(L"実体%d     周長 = %s", static_cast<int>(i + 1),
                                                                        (LPCTSTR)m_solidPerimeters[i])));
  for (size_t i = 0; i < m_holePerimeters.size(); ++i)
    SendDlgItemMessage(1042, LB_ADDSTRING, 0,
                       reinterpret_cast<LPARAM>((LPCTSTR)Tvx_FormatText(L"中抜%d     周長 = %s", static_cast<int>(i + 1),
                                                                        (LPCTSTR)m_holePerimeters[i])));
  fill(1043, {Tvx_FormatText(L"Ix  =  %s", (LPCTSTR)m_ix), Tvx_FormatText(L"Iy  =  %s", (LPCTSTR)m_iy),
              Tvx_FormatText(L"Iz  =  %s", (LPCTSTR)m_iz)});
  fill(1044, {Tvx_FormatText(L"Jxy  =  %s", (LPCTSTR)m_jxy), Tvx_FormatText(L"Jxz  =  %s", (LPCTSTR)m_jxz),
              Tvx_FormatText(L"Jyz  =  %s", (LPCTSTR)m_jyz)});
}

// Writes the texts left by the last Compute without calculating anything. The report is collected
// in one string and written in one go; 0 means that the file could not be opened.
int CInertiaDlg::WriteReport() {
  FILE* f = Tvx_OpenWorkFile(m_strReportPath, L"w");
  if (!f) return 0;
  std::wstring text = L"\n  ***************************慣性モーメント一覧***************************";
  auto line = [&text](const CString& s) { text += (LPCTSTR)s; };
  if (m_nMode == 1)
    line(Tvx_FormatText(L"\n    厚さ = %s[mm] \n", (LPCTSTR)m_strThickness));
  else
    line(m_nRotation == 1 ? L"\n    回転量360°\n" : L"\n    回転量180°\n");
  line(Tvx_FormatText(L"\n    密度 = %s[g / cm^3] \n", (LPCTSTR)m_strDensity));
  line(L"\n    体積[mm^3]");
  line(Tvx_FormatText(L"\n    V = %s\n", (LPCTSTR)m_v));
  line(L"\n    重量[Kg]");
  line(Tvx_FormatText(L"\n    W = %s\n", (LPCTSTR)m_w));
  line(L"\n    周長[mm]");
  for (size_t i = 0; i < m_solidPerimeters.size(); ++i)
    line(Tvx_FormatText(L"\n    実体%d = %s", static_cast<int>(i + 1), (LPCTSTR)m_solidPerimeters[i]));
  for (size_t i = 0; i < m_holePerimeters.size(); ++i)
    line(Tvx_FormatText(L"\n    中抜%d = %s", static_cast<int>(i + 1), (LPCTSTR)m_holePerimeters[i]));
  line(L"\n");
  line(L"\n    重心の座標[mm]");
  line(Tvx_FormatText(L"\n    Gx = %s", (LPCTSTR)m_gx));
  line(Tvx_FormatText(L"\n    Gy = %s", (LPCTSTR)m_gy));
  line(Tvx_FormatText(L"\n    Gz = %s", (LPCTSTR)m_gz));
  line(L"\n");
  line(L"\n    重心回りの慣性モーメント[Kg・m^2]");
  line(Tvx_FormatText(L"\n    Ix = %s", (LPCTSTR)m_ix));
  line(Tvx_FormatText(L"\n    Iy = %s", (LPCTSTR)m_iy));
  line(Tvx_FormatText(L"\n    Iz = %s", (LPCTSTR)m_iz));
  line(L"\n");
  line(L"\n    重心回りの慣性相乗モーメント[Kg・m^2]");
  line(Tvx_FormatText(L"\n    Jxy = %s", (LPCTSTR)m_jxy));
  line(Tvx_FormatText(L"\n    Jxz = %s", (LPCTSTR)m_jxz));
  line(Tvx_FormatText(L"\n    Jyz = %s", (LPCTSTR)m_jyz));
  line(L"\n  ******************************************************************\n");
  tvx_fputws(text.c_str(), f);
  fclose(f);
  return 1;
}

// The material's density replaces one typed by hand. A material without a density entry changes
// nothing.
void CInertiaDlg::OnMaterialChange() {
  const int sel = static_cast<int>(SendDlgItemMessage(1076, CB_GETCURSEL, 0, 0));
  if (sel < 0 || sel >= static_cast<int>(m_table.densities.size())) return;
  m_nMaterial = sel;
  m_strDensity = m_table.densities[sel];
  SetDlgItemText(1075, m_strDensity);
  Compute();
}

void CInertiaDlg::OnRotationChange() {
  const int sel = static_cast<int>(SendDlgItemMessage(1071, CB_GETCURSEL, 0, 0));
  if (sel < 0) return;
  m_nRotation = sel;
  Compute();
}

// A density or thickness that cannot be computed with is refused and the previous text stays.
void CInertiaDlg::OnEditLeft(UINT id) {
  CString text;
  GetDlgItemText(id, text);
  // A reference to the member, so that accepting and restoring work the same way for both boxes.
  CString& kept = id == 1075 ? m_strDensity : m_strThickness;
  // Merely passing through a box must not trigger a new computation.
  if (text == kept) return;
  if (!Tvx_IsSignedRealText(text) || Tvx_IsNotPositive(_wtof(text), 6)) {
    // The old text goes back before the message appears, so a further loss of focus finds it
    // unchanged and does not complain again.
    SetDlgItemText(id, kept);
    Say(this, id == 1075 ? L"密度の値は計算できる値を入力してください。" : L"厚みの値は計算できる値を入力してください。");
    return;
  }
  kept = text;
  Compute();
}

// The file is rewritten before each print, so that it matches the values now on screen.
void CInertiaDlg::Print() {
  if (!WriteReport()) {
    acutPrintf(L"印刷ファイルの作成に失敗しました。");
    Say(this, L"印刷ファイルの作成に失敗しました。");
    return;
  }
  TvxPrintReport(m_strReportPath, true);
}

// The report is written on OK even if nothing was printed, and the dialog closes whether or not
// that worked.
void CInertiaDlg::OnOK() {
  WriteReport();
  EndDialog(IDOK);
}

BOOL CInertiaDlg::OnCommand(WPARAM wParam, LPARAM lParam) {
  if (m_bInitialising) return CDialog::OnCommand(wParam, lParam);
  const UINT id = LOWORD(wParam), code = HIWORD(wParam);
  if (id == 1076 && code == CBN_SELCHANGE) {
    OnMaterialChange();
    return TRUE;
  }
  if (id == 1071 && code == CBN_SELCHANGE) {
    OnRotationChange();
    return TRUE;
  }
  // Typed values are taken over when the box loses the focus, not at each key, so half-typed
  // numbers are not tested.
  if ((id == 1075 || id == 1074) && code == EN_KILLFOCUS) {
    OnEditLeft(id);
    return TRUE;
  }
  if (id == 1070 && code == BN_CLICKED) {
    Print();
    return TRUE;
  }
  return CDialog::OnCommand(wParam, lParam);
}

// Enter steps from the thickness to the density and on to the results; it presses OK, Cancel and
// the print button as usual and does nothing anywhere else.
BOOL CInertiaDlg::PreTranslateMessage(MSG* msg) {
  if (msg->message != WM_KEYDOWN || msg->wParam != VK_RETURN) return CDialog::PreTranslateMessage(msg);
  const int id = ::GetDlgCtrlID(::GetFocus());
  if (id == 1074) {
    // Moving the focus makes the box send EN_KILLFOCUS, and so Enter also checks and takes over
    // the value through OnEditLeft.
    GotoDlgCtrl(GetDlgItem(1075));
    return TRUE;
  }
  if (id == 1075) {
    GotoDlgCtrl(GetDlgItem(1040));
    return TRUE;
  }
  if (id == IDOK || id == IDCANCEL || id == 1070) return CDialog::PreTranslateMessage(msg);
  // Swallowing the key keeps the dialog's default handling from pressing OK, which would close it.
  return TRUE;
}
