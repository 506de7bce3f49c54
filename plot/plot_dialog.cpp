// The plot dialog: device, paper and pen-table lists, the paper details, the output scale and
// range, and the buttons that end it with a result for TVX_PLOT.
#include <algorithm>
#include <cmath>

#include "mfc/resources.h"

#include "db/plotvalidator.h"
#include "plot_dlg.h"
#include "plot_format.h"
#include "plot_module.h"
#include "plot_paperdlg.h"
#include "tvx_bind.h"
#include "tvx_dlgdriver.h"
#include "tvx_pictures.h"
#include "tvx_layout.h"
#include "tvx_numeric.h"
#include "tvx_regkey.h"
#include "tvx_statics.h"

namespace {

// Sides in millimetres, A0 to A5 and then JIS B0 to B5. Line i of the standard papers uses entry i
// / 2; the even line is landscape and the odd one portrait.
const int kStdLong[12] = {1189, 841, 594, 420, 297, 210, 1456, 1030, 728, 515, 364, 257};
const int kStdShort[12] = {841, 594, 420, 297, 210, 148, 1030, 728, 515, 364, 257, 182};
// Rotation in quarter turns of each orientation picture.
const int kPictureRotation[8] = {0, 2, 1, 3, 3, 1, 0, 2};

constexpr DWORD kCheck = BS_AUTOCHECKBOX | WS_TABSTOP;
constexpr DWORD kRadio = BS_AUTORADIOBUTTON;
// There is no sort style here, nor on list 1011. Their rows are used directly as indexes into the
// devices and the papers, so sorting would pair a row with the wrong entry.
constexpr DWORD kDrop = CBS_DROPDOWNLIST | WS_VSCROLL | WS_TABSTOP;
constexpr DWORD kEdit = ES_AUTOHSCROLL | WS_BORDER | WS_TABSTOP;
// Shared by labels and group boxes that are not looked up by id. A control that has to change at
// run time needs a number of its own.
constexpr UINT kNone = static_cast<UINT>(-1);

// The eight picture controls share one spot, and ShowOrientation leaves one of them visible. The
// other methods find controls by these numbers, so renumbering an item means changing each use.
TvxDlgTemplate PlotTemplate() {
  TvxDlgTemplate d;
  d.id = CMyPlot::IDD;
  d.caption = L"Tolvex - ﾌﾟﾛｯﾄ出力";
  d.cx = 299;
  d.cy = 348;
  d.font = L"ＭＳ Ｐゴシック";
  d.pointSize = 9;
  d.items = {
      {kNone, L"Button", L"ﾌﾟﾛｯﾀ ( ﾌﾟﾘﾝﾀ ) を選択", BS_GROUPBOX, 7, 4, 285, 30},
      {kNone, L"Static", L"ﾄﾞﾗｲﾊﾞ名 :", SS_LEFT, 14, 17, 40, 10},
      {1001, L"ComboBox", L"", kDrop, 56, 15, 228, 120},
      {kNone, L"Button", L"ﾌﾟﾛｯﾀ/用紙ｻｲｽﾞ", BS_GROUPBOX, 7, 36, 285, 102},
      {kNone, L"Static", L"ｻｲｽﾞ", SS_LEFT, 14, 46, 30, 9},
      {kNone, L"Static", L"AutoCAD用紙名", SS_LEFT, 60, 46, 80, 9},
      {1012, L"ListBox", L"", LBS_NOTIFY | WS_VSCROLL, 14, 56, 10, 10, 0, true},
      {1011, L"ListBox", L"", LBS_NOTIFY | LBS_USETABSTOPS | WS_VSCROLL | WS_BORDER | WS_TABSTOP, 14, 56, 200, 76},
      {1021, L"Button", L"用紙割当", BS_PUSHBUTTON | WS_TABSTOP, 220, 56, 64, 14},
      {1025, L"Button", L"削除", BS_PUSHBUTTON | WS_TABSTOP, 220, 74, 64, 14},
      {1027, L"Button", L"全用紙に適用", BS_PUSHBUTTON | WS_TABSTOP, 220, 92, 64, 14},
      // Two lines: on one the label would run past the dialog.
      {1067, L"Button", L"現在の用紙サイズで固定", kCheck | BS_MULTILINE, 220, 110, 70, 20},
      {1039, L"Button", L"図面尺度 / 出力尺度", BS_GROUPBOX, 7, 140, 140, 68},
      {kNone, L"Static", L"図面尺度 =", SS_LEFT, 14, 152, 40, 9},
      {1041, L"Static", L"1 : 1", SS_LEFT, 56, 152, 60, 9},
      {kNone, L"Static", L"出力尺度 =", SS_LEFT, 14, 166, 40, 9},
      {1031, L"Edit", L"", kEdit | WS_DISABLED, 56, 164, 30, 12},
      {1050, L"Static", L"：", SS_CENTER, 88, 166, 8, 9},
      {1032, L"Edit", L"", kEdit | WS_DISABLED, 98, 164, 30, 12},
      {1049, L"Static", L"尺度選択 =", SS_LEFT, 14, 184, 40, 9},
      {1003, L"ComboBox", L"", kDrop | WS_DISABLED, 56, 182, 72, 100},
      {1066, L"Button", L"尺度自動調整", kCheck, 14, 196, 70, 10},
      {1040, L"Button", L"出力範囲", BS_GROUPBOX, 152, 140, 140, 68},
      {1052, L"Button", L"全図面", kRadio | WS_GROUP | WS_TABSTOP, 160, 152, 50, 10},
      {1053, L"Button", L"指定範囲", kRadio, 160, 166, 50, 10},
      {1063, L"Button", L"縦図面", kCheck, 214, 152, 50, 10},
      {1065, L"Button", L"左下基点", kCheck, 214, 166, 50, 10},
      {1022, L"Button", L"画面指示", BS_PUSHBUTTON | WS_TABSTOP, 214, 180, 64, 14},
      {1002, L"ComboBox", L"", kDrop, 160, 182, 40, 60, 0, true},
      {kNone, L"Button", L"用紙ごとの詳細設定", BS_GROUPBOX, 7, 210, 285, 80},
      {kNone, L"Static", L"出力基点のｵﾌｾｯﾄ :", SS_LEFT, 14, 222, 70, 9},
      {1045, L"Static", L"Ｘ :", SS_LEFT, 86, 222, 20, 9},
      {1033, L"Edit", L"", kEdit, 106, 220, 36, 12},
      {1043, L"Static", L"Ｙ :", SS_LEFT, 146, 222, 20, 9},
      {1034, L"Edit", L"", kEdit, 166, 220, 36, 12},
      {1064, L"Button", L"ﾏｰｼﾞﾝ自動", kCheck, 14, 238, 50, 10},
      {1061, L"Button", L"上下を反転", kCheck, 70, 238, 56, 10},
      {kNone, L"Static", L"[ 回転角 =", SS_LEFT, 130, 238, 36, 9},
      {1044, L"Static", L"0", SS_RIGHT, 166, 238, 16, 9},
      {kNone, L"Static", L"度 ]", SS_LEFT, 184, 238, 16, 9},
      {1051, L"Static", L"", SS_LEFT, 206, 238, 80, 9},
      {kNone, L"Static", L"上ﾏｰｼﾞﾝ :", SS_LEFT, 14, 254, 36, 9},
      {1035, L"Edit", L"", kEdit, 50, 252, 30, 12},
      {kNone, L"Static", L"左ﾏｰｼﾞﾝ :", SS_LEFT, 84, 254, 36, 9},
      {1036, L"Edit", L"", kEdit, 120, 252, 30, 12},
      {kNone, L"Static", L"右ﾏｰｼﾞﾝ :", SS_LEFT, 14, 270, 36, 9},
      {1037, L"Edit", L"", kEdit, 50, 268, 30, 12},
      {kNone, L"Static", L"下ﾏｰｼﾞﾝ :", SS_LEFT, 84, 270, 36, 9},
      {1038, L"Edit", L"", kEdit, 120, 268, 30, 12},
      {kNone, L"Static", L"用紙方向", SS_LEFT, 160, 254, 36, 9},
      {1054, L"Button", L"縦", kRadio | BS_PUSHLIKE | WS_GROUP, 196, 252, 24, 14},
      {1055, L"Button", L"横", kRadio | BS_PUSHLIKE, 222, 252, 24, 14},
      {1071, L"Static", L"#410", SS_BITMAP, 250, 250, 36, 36, 0, true},
      {1072, L"Static", L"#411", SS_BITMAP, 250, 250, 36, 36, 0, true},
      {1073, L"Static", L"#412", SS_BITMAP, 250, 250, 36, 36, 0, true},
      {1074, L"Static", L"#413", SS_BITMAP, 250, 250, 36, 36, 0, true},
      {1075, L"Static", L"#414", SS_BITMAP, 250, 250, 36, 36, 0, true},
      {1076, L"Static", L"#415", SS_BITMAP, 250, 250, 36, 36, 0, true},
      {1077, L"Static", L"#416", SS_BITMAP, 250, 250, 36, 36, 0, true},
      {1078, L"Static", L"#417", SS_BITMAP, 250, 250, 36, 36, 0, true},
      {1068, L"Button", L"印刷中心", kCheck, 206, 222, 50, 10},
      {kNone, L"Button", L"ﾍﾟﾝ設定ﾃｰﾌﾞﾙの選択", BS_GROUPBOX, 7, 292, 140, 28},
      {1004, L"ComboBox", L"", kDrop, 14, 303, 126, 80},
      {1062, L"Button", L"図枠を出力", kCheck, 156, 298, 60, 10},
      {1069, L"Button", L"部品情報を出力", kCheck, 220, 298, 70, 10},
      {IDOK, L"Button", L"図面を出力", BS_DEFPUSHBUTTON | WS_TABSTOP, 7, 326, 52, 16},
      {1023, L"Button", L"ﾌﾟﾚﾋﾞｭｰ", BS_PUSHBUTTON | WS_TABSTOP, 63, 326, 52, 16},
      {1024, L"Button", L"設定を保存", BS_PUSHBUTTON | WS_TABSTOP, 119, 326, 52, 16},
      {1026, L"Button", L"連続図面出力", BS_PUSHBUTTON | WS_TABSTOP, 175, 326, 60, 16},
      {IDCANCEL, L"Button", L"ｷｬﾝｾﾙ", BS_PUSHBUTTON | WS_TABSTOP, 239, 326, 52, 16},
  };
  return d;
}

// A paper line is a label, a tab and the medium's name, with ---- for a paper that has none. A
// line without a tab, such as the add line, is returned whole.
CString LineLabel(const CString& line) {
  int tab = line.Find(L'\t');
  return tab < 0 ? line : line.Left(tab);
}

CString AfterTab(const CString& line) {
  int tab = line.Find(L'\t');
  return tab < 0 ? CString() : line.Mid(tab + 1);
}

// A row out of range, including the -1 of an empty selection, gives an empty string, so callers
// can pass GetCurSel unchecked.
CString ListText(CListBox* list, int i) {
  CString s;
  if (list && i >= 0 && i < list->GetCount()) list->GetText(i, s);
  return s;
}

// The add line is known by its text alone, so this must match the string that FillPaperList
// appends.
bool IsAddLine(const CString& line) {
  return line.Left(2) == L"追加";
}

int Ask(CWnd* owner, const CString& text) {
  return owner->MessageBox(text, Tvx_GetProductNameYear(), MB_YESNO);
}

}  // namespace

// ---- set-up and lists ----

void Tvx_EnsurePlotTemplates() {
  // TVX_PLOT calls this at each start, so a template is registered only when it cannot be found
  // yet. If the module handle is null, an empty module name is used.
  HINSTANCE inst = Tvx_PlotInstance();
  std::wstring module = inst ? tvx_module_file_name(inst) : std::wstring();
  if (!tvx_find_dialog(inst, CMyPlot::IDD)) tvx_register_dialog(module, PlotTemplate());
  if (!tvx_find_dialog(inst, CDlgPaper::IDD)) tvx_register_dialog(module, Tvx_PaperDialogTemplate());
  // The orientation pictures and the paper-orientation icons.
  std::vector<TvxPictureFile> pictures = {{432, "PLOT/PLOT432.ICO"}, {433, "PLOT/PLOT433.ICO"}};
  // These numbers must match the captions #410 to #417 of the picture controls in PlotTemplate.
  for (UINT id = 410; id <= 417; ++id) pictures.push_back({id, "PLOT/PLOT" + std::to_string(id) + ".BMP", true});
  Tvx_RegisterPictureFiles(inst, pictures, module);
}

BOOL CMyPlot::OnInitDialog() {
  CDialog::OnInitDialog();
  SetWindowText(thunk_getTvxProductName() + L" - ﾌﾟﾛｯﾄ出力");
  // While this is set, OnCommand hands notifications straight to the base class. Filling the
  // controls therefore cannot run handlers that would read half-filled fields back into the
  // papers.
  m_bInit = 1;
  auto* devices = static_cast<CComboBox*>(GetDlgItem(1001));
  devices->ResetContent();
  for (int i = 0; i < m_devices.GetSize(); ++i) devices->AddString(m_devices[i]->name);
  devices->SetCurSel(m_nCurDevice);
  if (PlotDevice* d = CurrentDevice()) m_strDeviceName = d->name;
  CheckDlgButton(1062, m_bFrame ? 1 : 0);
  CheckDlgButton(1065, m_bLowerLeft ? 1 : 0);
  CheckDlgButton(1066, m_bFitScale ? 1 : 0);
  CheckDlgButton(1067, m_bKeepPaper ? 1 : 0);
  CheckDlgButton(1068, m_bCentre ? 1 : 0);
  for (int i = 0; i < 2; ++i) {
    // The object outlives a single showing of the dialog, so the icons are loaded the first time
    // and reused when it comes back after a plot or an area pick.
    if (!m_icons[i])
      m_icons[i] = static_cast<HICON>(LoadImageW(Tvx_PlotInstance(), MAKEINTRESOURCE(432 + i), IMAGE_ICON, 16, 16, 0));
    if (CWnd* button = GetDlgItem(1054 + i))
      button->SendMessage(BM_SETIMAGE, IMAGE_ICON, reinterpret_cast<LPARAM>(m_icons[i]));
  }
  // Only the first picture shows until ShowOrientation has worked out the right one.
  for (int i = 0; i < 8; ++i) {
    m_pictures[i] = GetDlgItem(1071 + i);
    if (m_pictures[i]) m_pictures[i]->ShowWindow(i == 0 ? SW_SHOW : SW_HIDE);
  }
  auto* scales = static_cast<CComboBox*>(GetDlgItem(1003));
  scales->ResetContent();
  for (int i = 0; i < m_scales.GetSize(); ++i) scales->AddString(m_scales[i]);
  CString sym(m_cScaleSym);
  SetDlgItemText(1050, sym);
  ShowDrawingScale();
  auto* pens = static_cast<CComboBox*>(GetDlgItem(1004));
  pens->ResetContent();
  CStringArray styles;
  CString current;
  AcArray<const ACHAR*> sheets;
  tvx_plot_settings_validator()->plotStyleSheetList(sheets);
  for (int i = 0; i < sheets.length(); ++i) pens->AddString(sheets[i]);
  AcDbLayout* layout = nullptr;
  if (Tvx_OpenCurrentLayout(layout, AcDb::kForRead) == 0) {
    const ACHAR* sheet = nullptr;
    layout->getCurrentStyleSheet(sheet);
    current = sheet ? sheet : L"";
    layout->close();
  }
  // After an earlier showing the gathered row is used, otherwise the layout's own style sheet.
  // FillPaperList runs later and replaces this choice when the device's pen table is in the list.
  int pen = m_bGathered ? m_nPenTable : pens->FindStringExact(-1, current);
  if (pen < 0 || pen >= pens->GetCount()) pen = 0;
  pens->SetCurSel(pen);
  if (m_bGathered) {
    CString t;
    // -1 is what GatherValues stores for an empty box, so the box is left empty again.
    if (m_nScaleA != -1) Tvx_FormatHundredths(m_nScaleA, t), SetDlgItemText(1031, t);
    if (m_nScaleB != -1) Tvx_FormatHundredths(m_nScaleB, t), SetDlgItemText(1032, t);
  }
  FillPaperList();
  paper* p = CurrentPaper();
  CheckRadioButton(1054, 1055, p && p->orientation == 1 ? 1055 : 1054);
  ShowPaperDetails();
  CheckDlgButton(1062, m_bFrame ? 1 : 0);
  CheckDlgButton(1069, m_bPartsInfo ? 1 : 0);
  UpdateButtons();
  // The gathered values serve this one refill, so the flag is cleared only after FillPaperList and
  // the pen table have used it.
  m_bGathered = 0;
  m_bInit = 0;
  ArxCmdSetText(L"ﾌﾟﾛｯﾀを設定してください.");
  m_dlgFont.Attach(Tvx_PlotInstance(), GetSafeHwnd(), IDD, g_tvxDpi.Scale(96));
  return TRUE;
}

void CMyPlot::FillPaperList() {
  PlotDevice* dev = CurrentDevice();
  auto* list = static_cast<CListBox*>(GetDlgItem(1011));
  if (!dev || !list) return;
  AcDbPlotSettingsValidator* v = tvx_plot_settings_validator();
  std::vector<CString> media;
  AcDbLayout* layout = nullptr;
  bool haveMedia = false;
  // The layout is switched to the device and closed first, because the media names depend on the
  // device set in it. The second opening, for reading, then looks up the local names against that
  // device.
  if (Tvx_OpenCurrentLayout(layout, AcDb::kForWrite) != 0) {
    acutPrintf(L"\nTvxPlotｴﾗｰ:[ﾚｲｱｳﾄの取得に失敗]");
  } else {
    if (Tvx_SetLayoutDevice(layout, dev->name) == 0) {
      AcArray<const ACHAR*> names;
      if (v->canonicalMediaNameList(layout, names) == Acad::eOk) {
        haveMedia = true;
        for (int i = 0; i < names.length(); ++i) media.push_back(names[i]);
      }
    }
    layout->close();
  }
  list->ResetContent();
  int defaultIndex = -1;
  if (Tvx_OpenCurrentLayout(layout, AcDb::kForRead) == 0) {
    for (int i = 0; i < dev->papers.GetSize(); ++i) {
      paper& p = dev->papers[i];
      CString first;
      if (i < kTvxStdPapers)
        first.Format(L"%s%s\t", Tvx_PaperSizeName(i / 2), i % 2 == 0 ? L"横" : L"縦");
      else
        first.Format(L"User%02d\t", i - 23);
      // A missing label is looked up once and kept in the paper. A medium that the device does not
      // list keeps its empty label, and without a media list no lookup is made.
      if (!p.media.IsEmpty() && p.label.IsEmpty() && haveMedia)
        for (const CString& m : media)
          if (m.CompareNoCase(p.media) == 0) {
            const ACHAR* locale = nullptr;
            if (v->getLocaleMediaName(layout, m, locale) == Acad::eOk && locale) p.label = locale;
            break;
          }
      list->AddString(first + (p.media.IsEmpty() ? CString(L"----") : p.label));
      // The first match is the landscape line of the size, and portrait limits move it on by one:
      // a size first found at row 6 gives row 7.
      if (defaultIndex < 0 && i < kTvxStdPapers && m_strPaperSize.Left(2) == Tvx_PaperSizeName(i / 2))
        defaultIndex = i + m_bLimitsPortrait;
    }
    layout->close();
  }
  // The add line sits right after the last paper, so its row equals the number of papers.
  // OnAssignPaper relies on this when it inserts the new line there.
  if (dev->papers.GetSize() < kTvxMaxPapers) list->AddString(L"追加");
  // Gathered values win, then the drawing's paper size, then the first row. With the paper kept
  // fixed, m_nCurPaper is not touched and the result of this choice is ignored.
  int sel = m_bGathered ? m_nCurPaper : (defaultIndex < 0 ? 0 : defaultIndex);
  if (!m_bKeepPaper) m_nCurPaper = sel;
  list->SetCurSel(m_nCurPaper);
  if (paper* p = CurrentPaper()) {
    CheckDlgButton(1061, p->reverse ? 1 : 0);
    CheckDlgButton(1064, p->autoMargin ? 1 : 0);
    for (int id = 1035; id <= 1038; ++id) GetDlgItem(id)->EnableWindow(!p->autoMargin);
    ShowPaperDetails();
    auto* pens = static_cast<CComboBox*>(GetDlgItem(1004));
    int pen = pens->FindStringExact(-1, dev->penDef);
    if (pen >= 0) pens->SetCurSel(pen);
  }
}

// Assigning and deleting change the line's text, and the text alone decides here: plot, preview,
// delete and copy to all need a line with a medium. Without a selection the buttons stay as they
// are.
void CMyPlot::UpdateButtons() {
  auto* list = static_cast<CListBox*>(GetDlgItem(1011));
  int sel = list ? list->GetCurSel() : -1;
  if (sel < 0) return;
  CString line = ListText(list, sel);
  bool assigned = line.GetLength() >= 4 && line.Right(4) != L"----" && !IsAddLine(line);
  for (int id : {1025, 1027, IDOK, 1023}) GetDlgItem(id)->EnableWindow(assigned);
}

// Copies the controls into the device. It must run while the controls still show that device, so
// callers use it before they change m_nCurDevice or refill the lists.
void CMyPlot::StoreDeviceState(int device) {
  if (device < 0 || device >= m_devices.GetSize()) return;
  PlotDevice* d = m_devices[device];
  auto* list = static_cast<CListBox*>(GetDlgItem(1011));
  int sel = list->GetCurSel();
  CString line = ListText(list, sel);
  // The add line is no paper, so the row before it is stored instead.
  d->defaultPaper = IsAddLine(line) ? sel - 1 : sel;
  CString label = LineLabel(line);
  d->paperDef = line.GetLength() < 4 || line.Find(L'\t') < 0 || label.IsEmpty() ? CString(L"A3横") : label;
  // The fields belong to the current paper of the current device; for another device, or with no
  // valid paper, they are not read.
  if (m_nCurPaper >= 0 && m_nCurPaper < d->papers.GetSize() && device == m_nCurDevice) ReadPaperFields();
  CString pen;
  GetDlgItemText(1004, pen);
  d->penDef = pen;
}

// ---- paper details ----

void CMyPlot::ShowPaperDetails() {
  auto* scales = static_cast<CComboBox*>(GetDlgItem(1003));
  PlotDevice* dev = CurrentDevice();
  paper* p = CurrentPaper();
  // Sizes and margins are whole hundredths of a millimetre. -1 marks an unknown size and -9999 an
  // unknown margin, and both are handled below when the layout cannot be opened or the device
  // cannot be set.
  int w = -1, h = -1, margins[4] = {-9999, -9999, -9999, -9999};
  if (dev && p && !dev->name.IsEmpty() && dev->name != L"なし") {
    AcDbLayout* layout = nullptr;
    bool switched = false;
    if (Tvx_OpenCurrentLayout(layout, AcDb::kForWrite) == 0) {
      switched = Tvx_SetLayoutDevice(layout, dev->name) == 0;
      layout->close();
    }
    // A standard paper without a medium takes its size from the tables. Row 5 uses entry 2 with
    // the short side first, giving 42000 x 59400, shown as 420 x 594. A user paper without a
    // medium stays unknown.
    if (switched && p->media.IsEmpty()) {
      if (m_nCurPaper < kTvxStdPapers) {
        int k = m_nCurPaper / 2;
        w = (m_nCurPaper % 2 == 0 ? kStdLong[k] : kStdShort[k]) * 100;
        h = (m_nCurPaper % 2 == 0 ? kStdShort[k] : kStdLong[k]) * 100;
      }
    } else if (switched && Tvx_OpenCurrentLayout(layout, AcDb::kForWrite) == 0) {
      AcDbPlotSettingsValidator* v = tvx_plot_settings_validator();
      const ACHAR* media = nullptr;
      // The medium and the units are set only when they differ. The size and margins are read
      // afterwards, because they follow the medium in the layout.
      if (layout->getCanonicalMediaName(media) != Acad::eOk || !media || p->media.CompareNoCase(media) != 0)
        v->setCanonicalMediaName(layout, p->media);
      if (layout->plotPaperUnits() != AcDbPlotSettings::kMillimeters)
        v->setPlotPaperUnits(layout, AcDbPlotSettings::kMillimeters);
      double pw = 0, ph = 0, l = 0, b = 0, r = 0, t = 0;
      if (layout->getPlotPaperSize(pw, ph) == Acad::eOk) w = static_cast<int>(pw * 100), h = static_cast<int>(ph * 100);
      if (layout->getPlotPaperMargins(l, b, r, t) == Acad::eOk) {
        // The order is left, bottom, right, top. m_areaMargin and the values and ids arrays below
        // use the same order, so they have to be changed together.
        margins[0] = static_cast<int>(l * 100), margins[1] = static_cast<int>(b * 100);
        margins[2] = static_cast<int>(r * 100), margins[3] = static_cast<int>(t * 100);
      }
      layout->close();
    }
  }
  CString a, b;
  if (w >= 0 && h >= 0) {
    m_dPaperWidth = w / 100.0, m_dPaperHeight = h / 100.0;
    Tvx_FormatHundredths(w, a);
    Tvx_FormatHundredths(h, b);
    SetDlgItemText(1051, L"(" + a + L" x " + b + L")");
    GetDlgItem(1051)->ShowWindow(SW_SHOW);
    // p is not null here, because w and h leave -1 only inside the branch that tested it.
    p->width = w, p->height = h;
  } else {
    m_dPaperWidth = m_dPaperHeight = -1;
    GetDlgItem(1051)->ShowWindow(SW_HIDE);
  }
  if (p) {
    Tvx_FormatHundredths(p->offsetX, a), SetDlgItemText(1033, a);
    Tvx_FormatHundredths(p->offsetY, b), SetDlgItemText(1034, b);
  } else {
    SetDlgItemText(1033, L"0.0"), SetDlgItemText(1034, L"0.0");
  }
  CheckDlgButton(1064, p && p->autoMargin ? 1 : 0);
  CheckDlgButton(1061, p && p->reverse ? 1 : 0);
  CheckRadioButton(1054, 1055, p && p->orientation == 1 ? 1055 : 1054);
  CheckDlgButton(1068, m_bCentre ? 1 : 0);
  if (p) {
    // With automatic margins the area pick uses the device's own margins, or 0 where they are
    // unknown. The boxes still show the paper's stored margins.
    if (p->autoMargin)
      for (int i = 0; i < 4; ++i) m_areaMargin[i] = margins[i] == -9999 ? 0 : margins[i];
    const int values[4] = {p->marginL, p->marginD, p->marginR, p->marginU};
    const int ids[4] = {1036, 1038, 1037, 1035};
    for (int i = 0; i < 4; ++i) Tvx_FormatHundredths(values[i], a), SetDlgItemText(ids[i], a);
  } else {
    for (int id = 1035; id <= 1038; ++id) SetDlgItemText(id, L"0.0");
  }
  // Centring overrides the margins, so it disables the boxes even when automatic margins are off.
  for (int id = 1035; id <= 1038; ++id) GetDlgItem(id)->EnableWindow(!m_bCentre && (!p || !p->autoMargin));
  GetDlgItem(1064)->EnableWindow(!m_bCentre);
  if (m_nRange == 0) {
    // For the whole drawing the scale boxes are computed from the paper and drawing sizes, and
    // whatever they held is replaced. An unknown size of -1 is passed as 0.
    Tvx_WholeDrawingScale(std::max(w, 0), std::max(h, 0), m_dDwgWidth, m_dDwgHeight, a, b);
    SetDlgItemText(1031, a);
    SetDlgItemText(1032, b);
  }
  CheckRadioButton(1052, 1053, m_nRange == 1 ? 1053 : 1052);
  CheckDlgButton(1063, m_bPortrait ? 1 : 0);
  CheckDlgButton(1066, m_bFitScale ? 1 : 0);
  bool picked = m_nRange == 1 && !m_bFitScale;
  for (int id : {1031, 1050, 1032, 1049, 1003, 1063, 1065, 1022}) GetDlgItem(id)->EnableWindow(picked);
  // Fitting and a picked range exclude each other: the range disables the fit box, and a ticked
  // fit box disables both range buttons.
  if (m_nRange == 1) {
    GetDlgItem(1066)->EnableWindow(FALSE);
  } else {
    GetDlgItem(1066)->EnableWindow(TRUE);
    GetDlgItem(1052)->EnableWindow(!m_bFitScale);
    GetDlgItem(1053)->EnableWindow(!m_bFitScale);
  }
  (void)scales;
  CheckDlgButton(1069, m_bPartsInfo ? 1 : 0);
  ShowOrientation();
  ShowCentredOrigin();
}

// Has the layout compute the centred origin and shows it in front of the offset boxes. It writes
// device, medium, rotation, area and scale into the current layout to do so. The result is 1 when
// shown or not wanted and 0 on failure.
int CMyPlot::ShowCentredOrigin() {
  auto plain = [this] {
    SetDlgItemText(1045, L"Ｘ :");
    SetDlgItemText(1043, L"Ｙ :");
  };
  if (!m_bCentre) {
    plain();
    return 1;
  }
  resbuf rot;
  rot.restype = RTSHORT;
  rot.resval.rint = 1;
  acedSetVar(L"PLOTROTMODE", &rot);
  AcDbLayout* layout = nullptr;
  if (Tvx_OpenCurrentLayout(layout, AcDb::kForWrite) != 0) {
    ::MessageBoxW(adsw_acadMainWnd(), L"印刷ｵﾌﾞｼﾞｪｸﾄの取得に失敗しました.", Tvx_GetProductNameYear(), MB_OK);
    plain();
    return 0;
  }
  PlotDevice* dev = CurrentDevice();
  paper* p = CurrentPaper();
  // The layout is open for writing from here on, so each way out has to close it.
  if (!dev || Tvx_SetLayoutDevice(layout, dev->name) != 0 || !p || p->media.IsEmpty()) {
    layout->close();
    plain();
    return 0;
  }
  AcDbPlotSettingsValidator* v = tvx_plot_settings_validator();
  v->refreshLists(layout);
  const ACHAR* media = nullptr;
  layout->getCanonicalMediaName(media);
  if (!media || p->media.CompareNoCase(media) != 0) v->setCanonicalMediaName(layout, p->media);
  if (layout->plotPaperUnits() != AcDbPlotSettings::kMillimeters)
    v->setPlotPaperUnits(layout, AcDbPlotSettings::kMillimeters);
  double P = 0, Q = 0;
  layout->getPlotPaperSize(P, Q);
  if (!layout->plotPlotStyles()) layout->setPlotPlotStyles(true);
  const ACHAR* sheet = nullptr;
  layout->getCurrentStyleSheet(sheet);
  if (!sheet || dev->penDef.CompareNoCase(sheet) != 0) v->setCurrentStyleSheet(layout, dev->penDef);
  // Afterwards P is the width as the sheet is held: landscape has P at least as large as Q,
  // portrait the reverse. A 297 x 420 sheet used as landscape becomes 420 x 297.
  if ((p->orientation == 1 && P < Q) || (p->orientation == 0 && P >= Q)) std::swap(P, Q);
  // r counts quarter turns, chosen from the medium's own shape and the wanted orientation. A tall
  // medium used as landscape gives 1, a wide one used as portrait gives 3, and matching shapes
  // give 0.
  int r = m_dPaperHeight > m_dPaperWidth ? (p->orientation == 1 ? 1 : 0) : (p->orientation == 1 ? 0 : 3);
  // Turning upside down adds half a turn, so 3 becomes 5 and wraps to 1.
  if (p->reverse) r = (r + 2) % 4;
  v->setPlotRotation(layout, static_cast<AcDbPlotSettings::PlotRotation>(r));
  double t;
  if (m_bFitScale) {
    t = m_dDwgHeight / Q;
  } else {
    t = std::min(std::max(m_dDwgWidth, m_dDwgHeight) / std::max(P, Q), std::min(m_dDwgWidth, m_dDwgHeight) / std::min(P, Q));
    // t is drawing units per paper millimetre. With a picked range the two scale boxes decide:
    // both are held in hundredths, so 1 : 100 gives 10000 / 100 = 100.
    if (m_nRange == 1 && m_nScaleA > 0 && m_nScaleB > 0) t = static_cast<double>(m_nScaleB) / m_nScaleA;
  }
  resbuf lo, hi;
  Tvx_GetVar(L"LIMMIN", &lo);
  Tvx_GetVar(L"LIMMAX", &hi);
  double x0 = lo.resval.rpoint[0], y0 = lo.resval.rpoint[1], x1 = hi.resval.rpoint[0], y1 = hi.resval.rpoint[1];
  if (m_nRange == 1 && !m_bFitScale) {
    // The window starts at the picked corner and covers the sheet at the scale, with the sides
    // swapped for a quarter turn. A 420 x 297 medium at t = 100 without a turn covers 42000 x
    // 29700 units.
    double W = m_dPaperWidth, H = m_dPaperHeight;
    if (r == 1 || r == 3) std::swap(W, H);
    x0 = m_ptArea.x, y0 = m_ptArea.y, x1 = x0 + t * W, y1 = y0 + t * H;
  }
  v->setPlotWindowArea(layout, x0, y0, x1, y1);
  v->setPlotType(layout, AcDbPlotSettings::kWindow);
  v->setUseStandardScale(layout, false);
  // A paper size of 0 makes the divisions above give infinity or no number, and such a scale is
  // not passed on.
  if (t > 0 && std::isfinite(t)) v->setCustomPrintScale(layout, 1.0, t);
  // Fitting replaces the custom scale and the window set just above, so this block has to come
  // after them.
  if (m_bFitScale) {
    v->setStdScaleType(layout, AcDbPlotSettings::kScaleToFit);
    v->setPlotType(layout, AcDbPlotSettings::kLimits);
  }
  // The origin is read only after centring is on, since centring is what computes it. The plus
  // sign in the labels joins it to the offset in the box beside it.
  v->setPlotCentered(layout, true);
  double x = 0, y = 0;
  layout->getPlotOrigin(x, y);
  layout->close();
  CString text;
  text.Format(L"Ｘ : %.2f+", x);
  SetDlgItemText(1045, text);
  text.Format(L"Ｙ : %.2f+", y);
  SetDlgItemText(1043, text);
  return 1;
}

void CMyPlot::ShowOrientation() {
  paper* p = CurrentPaper();
  if (!p) return;
  bool portrait = m_dDwgWidth < m_dDwgHeight;
  // The base is 0 or 4 for portrait paper and 2 or 6 for landscape, the larger for a drawing
  // taller than wide, plus 1 when reversed. A tall drawing on landscape paper, reversed, gives 7,
  // which the table turns into 2 quarter turns, shown as 180.
  int index = (p->reverse ? 1 : 0) + (p->orientation == 0 ? (portrait ? 4 : 0) : (portrait ? 6 : 2));
  m_nPicture = index;
  m_nRotation = kPictureRotation[index];
  for (int i = 0; i < 8; ++i)
    if (m_pictures[i]) m_pictures[i]->ShowWindow(i == index ? SW_SHOW : SW_HIDE);
  CString deg;
  deg.Format(L"%d", m_nRotation * 90);
  SetDlgItemText(1044, deg);
}

void CMyPlot::ShowDrawingScale() {
  // The chosen symbol is tried first, then a colon, then a slash, and the text is shown with the
  // chosen symbol: 1:50 with a slash chosen becomes 1 / 50. Without anything before the separator
  // a question mark is shown.
  int at = m_strDwgScale.Find(m_cScaleSym);
  if (at < 0) at = m_strDwgScale.Find(L':');
  if (at < 0) at = m_strDwgScale.Find(L'/');
  if (at <= 0) {
    SetDlgItemText(1041, L"?");
    return;
  }
  CString text;
  text.Format(L"%s %c %s", static_cast<const TCHAR*>(m_strDwgScale.Left(at)), m_cScaleSym,
              static_cast<const TCHAR*>(m_strDwgScale.Mid(at + 1)));
  SetDlgItemText(1041, text);
}

// Writes the fields into the paper that m_nCurPaper points at, not the row selected in the list.
// When the selection changes it must therefore run before m_nCurPaper is updated.
void CMyPlot::ReadPaperFields() {
  paper* p = CurrentPaper();
  if (!p) return;
  p->orientation = IsDlgButtonChecked(1054) ? 0 : 1;
  p->reverse = IsDlgButtonChecked(1061) ? 1 : 0;
  p->autoMargin = IsDlgButtonChecked(1064) ? 1 : 0;
  CString t;
  GetDlgItemText(1033, t), p->offsetX = Tvx_ParseHundredths(t);
  GetDlgItemText(1034, t), p->offsetY = Tvx_ParseHundredths(t);
  GetDlgItemText(1036, t), p->marginL = Tvx_ParseHundredths(t);
  GetDlgItemText(1038, t), p->marginD = Tvx_ParseHundredths(t);
  GetDlgItemText(1037, t), p->marginR = Tvx_ParseHundredths(t);
  GetDlgItemText(1035, t), p->marginU = Tvx_ParseHundredths(t);
}

// Copies the controls into members that outlive the window, so the next OnInitDialog can show them
// again. The device and paper indexes are set first, because StoreDeviceState at the end files the
// fields under them.
void CMyPlot::GatherValues() {
  m_bGathered = 1;
  m_nCurDevice = static_cast<CComboBox*>(GetDlgItem(1001))->GetCurSel();
  m_nCurPaper = static_cast<CListBox*>(GetDlgItem(1011))->GetCurSel();
  m_bFrame = IsDlgButtonChecked(1062) ? 1 : 0;
  m_nRange = IsDlgButtonChecked(1052) ? 0 : 1;
  m_bPortrait = IsDlgButtonChecked(1063) ? 1 : 0;
  m_bFitScale = IsDlgButtonChecked(1066) ? 1 : 0;
  m_bCentre = IsDlgButtonChecked(1068) ? 1 : 0;
  m_nPenTable = static_cast<CComboBox*>(GetDlgItem(1004))->GetCurSel();
  m_bPartsInfo = IsDlgButtonChecked(1069) ? 1 : 0;
  CString t;
  GetDlgItemText(1031, t);
  m_nScaleA = t.IsEmpty() ? -1 : Tvx_ParseHundredths(t);
  GetDlgItemText(1032, t);
  m_nScaleB = t.IsEmpty() ? -1 : Tvx_ParseHundredths(t);
  StoreDeviceState(m_nCurDevice);
}

// ---- commands ----

BOOL CMyPlot::OnCommand(WPARAM wParam, LPARAM lParam) {
  if (m_bInit) return CDialog::OnCommand(wParam, lParam);
  int id = LOWORD(wParam), code = HIWORD(wParam);
  auto* list = static_cast<CListBox*>(GetDlgItem(1011));
  switch (id) {
    case 1001:
      if (code == CBN_SELCHANGE) {
        int sel = static_cast<CComboBox*>(GetDlgItem(1001))->GetCurSel();
        if (sel != m_nCurDevice && sel >= 0) {
          static_cast<CListBox*>(GetDlgItem(1012))->ResetContent();
          // The old device is stored while m_nCurDevice and the controls still refer to it. After
          // the index has changed, the same fields would be filed under the new device.
          StoreDeviceState(m_nCurDevice);
          m_nCurDevice = sel;
          m_strDeviceName = m_devices[sel]->name;
          m_bAreaPicked = 0;
          ShowDrawingScale();
          FillPaperList();
          ShowPaperDetails();
          UpdateButtons();
        }
      }
      return TRUE;
    case 1011:
      if (code == LBN_SELCHANGE) {
        // A picked area depends on the paper's size and margins, so another paper needs a new
        // pick. Device and scale changes clear the flag for the same reason.
        m_bAreaPicked = 0;
        // m_nCurPaper still names the previous paper here, so what was typed goes to the paper it
        // was typed for.
        ReadPaperFields();
        UpdateButtons();
        int sel = list->GetCurSel();
        if (sel != m_nCurPaper) {
          m_nCurPaper = sel;
          ShowPaperDetails();
          ShowDrawingScale();
        }
        if (m_bKeepPaper) {
          CTvxRegKey key;
          if (key.Open(Tvx_GetPlotRegKey(), 1)) key.SetDword(L"PaperIdx", m_nCurPaper);
        }
      } else if (code == LBN_DBLCLK) {
        // Posted rather than called, so the paper dialog opens only after the list box has
        // finished handling the double click.
        if (GetDlgItem(1021)->IsWindowEnabled()) PostMessage(WM_COMMAND, 1021);
      }
      return TRUE;
    case 1067: {
      m_bKeepPaper = IsDlgButtonChecked(1067) ? 1 : 0;
      CTvxRegKey key;
      if (key.Open(Tvx_GetPlotRegKey(), 1)) {
        key.SetDword(L"PlotKeep", m_bKeepPaper);
        key.SetDword(L"PaperIdx", m_nCurPaper);
      }
      return TRUE;
    }
    case 1021:
      OnAssignPaper();
      return TRUE;
    case 1025:
      OnDeletePaper();
      return TRUE;
    case 1003:
      if (code == CBN_SELCHANGE) {
        m_bAreaPicked = 0;
        CString entry;
        GetDlgItemText(1003, entry);
        int at = entry.Find(m_cScaleSym);
        // Needs at least one character before the symbol. With a colon as the symbol, 1:50 puts 1
        // and 50 into the two boxes.
        if (at > 0) {
          CString t;
          t.Format(L"%d", _wtoi(entry.Left(at)));
          SetDlgItemText(1031, t);
          t.Format(L"%d", _wtoi(entry.Mid(at + 1)));
          SetDlgItemText(1032, t);
        }
      }
      return TRUE;
    case 1027: {
      // Stores the fields into the current paper first, so that values just typed are copied as
      // well.
      StoreDeviceState(m_nCurDevice);
      PlotDevice* dev = CurrentDevice();
      paper* cur = CurrentPaper();
      if (dev && cur &&
          Ask(this, L"出力基点、用紙方向、ﾏｰｼﾞﾝの設定を、選択中のﾄﾞﾗｲﾊﾞの全用紙にｺﾋﾟｰします。\nよろしいですか？") == IDYES)
        for (int i = 0; i < dev->papers.GetSize(); ++i) {
          paper& p = dev->papers[i];
          // The current paper is the source, and papers without a medium keep their settings.
          if (i == m_nCurPaper || p.media.IsEmpty()) continue;
          // Each paper keeps its own cached size: it belongs to its own medium.
          p.orientation = cur->orientation, p.autoMargin = cur->autoMargin, p.reverse = cur->reverse;
          p.offsetX = cur->offsetX, p.offsetY = cur->offsetY;
          p.marginL = cur->marginL, p.marginD = cur->marginD, p.marginR = cur->marginR, p.marginU = cur->marginU;
        }
      return TRUE;
    }
    case 1052:
    case 1053:
      GatherValues();
      m_nRange = id == 1053 ? 1 : 0;
      GetDlgItem(1066)->EnableWindow(id == 1052);
      ShowPaperDetails();
      return TRUE;
    case 1054:
    case 1055:
      if (paper* p = CurrentPaper()) {
        GatherValues();
        // GatherValues may have changed the current paper index, so the pointer is fetched again.
        p = CurrentPaper();
        if (p) p->orientation = id == 1055 ? 1 : 0;
        ShowOrientation();
        ShowCentredOrigin();
      }
      return TRUE;
    case 1061:
      if (paper* p = CurrentPaper()) {
        p->reverse = IsDlgButtonChecked(1061) ? 1 : 0;
        ShowOrientation();
      }
      return TRUE;
    case 1062:
    case 1063:
      (id == 1062 ? m_bFrame : m_bPortrait) = IsDlgButtonChecked(id) ? 1 : 0;
      ShowPaperDetails();
      return TRUE;
    case 1064:
      if (paper* p = CurrentPaper()) {
        p->autoMargin = IsDlgButtonChecked(1064) ? 1 : 0;
        for (int m = 1035; m <= 1038; ++m) GetDlgItem(m)->EnableWindow(!p->autoMargin);
        // The margins are taken from the boxes before ShowPaperDetails, which rewrites the boxes
        // from the paper.
        if (!p->autoMargin) {
          CString t;
          GetDlgItemText(1036, t), p->marginL = Tvx_ParseHundredths(t);
          GetDlgItemText(1038, t), p->marginD = Tvx_ParseHundredths(t);
          GetDlgItemText(1037, t), p->marginR = Tvx_ParseHundredths(t);
          GetDlgItemText(1035, t), p->marginU = Tvx_ParseHundredths(t);
        }
        ShowPaperDetails();
      }
      return TRUE;
    case 1065:
      m_bLowerLeft = IsDlgButtonChecked(1065) ? 1 : 0;
      return TRUE;
    case 1066:
    case 1068: {
      // ShowPaperDetails writes the stored offsets into the boxes, so the typed ones are held here
      // and put back afterwards.
      CString x, y;
      GetDlgItemText(1033, x);
      GetDlgItemText(1034, y);
      if (id == 1066) {
        m_bFitScale = IsDlgButtonChecked(1066) ? 1 : 0;
      } else {
        m_bCentre = IsDlgButtonChecked(1068) ? 1 : 0;
        // Centred labels also carry the computed origin and need more room. The label's right edge
        // and the box's left edge move by the same amount, while the box's right edge stays in
        // place.
        int shift = m_bCentre ? 40 : -40;
        for (int label : {1045, 1043}) {
          CRect r;
          GetDlgItem(label)->GetWindowRect(&r);
          ScreenToClient(&r);
          r.right += shift;
          GetDlgItem(label)->MoveWindow(&r);
        }
        for (int box : {1033, 1034}) {
          CRect r;
          GetDlgItem(box)->GetWindowRect(&r);
          ScreenToClient(&r);
          r.left += shift;
          GetDlgItem(box)->MoveWindow(&r);
        }
      }
      ShowPaperDetails();
      SetDlgItemText(1033, x);
      SetDlgItemText(1034, y);
      return TRUE;
    }
    case 1069:
      m_bPartsInfo = IsDlgButtonChecked(1069) ? 1 : 0;
      return TRUE;
    case 1022:
      if (paper* p = CurrentPaper()) {
        // Cleared before leaving, so that a cancelled pick does not leave an earlier area in
        // force.
        m_bAreaPicked = 0;
        GatherValues();
        p = CurrentPaper();
        // With automatic margins ShowPaperDetails has already put the device's margins into
        // m_areaMargin. Only margins entered by hand are copied here, in the order left, bottom,
        // right, top.
        if (p && !p->autoMargin) {
          m_areaMargin[0] = p->marginL, m_areaMargin[1] = p->marginD;
          m_areaMargin[2] = p->marginR, m_areaMargin[3] = p->marginU;
        }
        // TVX_PLOT acts on this value: it runs the pick with the dialog closed and then shows the
        // dialog again.
        m_nResult = 2;
        EndDialog(IDCANCEL);
      }
      return TRUE;
    case 1023:
      if (CurrentPaper()) {
        if (!CheckArea()) return TRUE;
        GatherValues();
        m_nResult = 3;
        EndDialog(3);
      }
      return TRUE;
    case 1026:
      OnBatch();
      return TRUE;
    case 1024: {
      // The fields are stored before the question, so answering no skips only the saving; the
      // device in memory already has the new values.
      StoreDeviceState(m_nCurDevice);
      if (Ask(this, L"全ﾌﾟﾛｯﾀ/ﾌﾟﾘﾝﾀ の出力設定を保存します。\nよろしいですか？") == IDYES)
        MessageBox(SaveSettings() ? L"保存しました." : L"保存に失敗しました.", Tvx_GetProductNameYear(), MB_OK);
      return TRUE;
    }
    default:
      break;
  }
  return CDialog::OnCommand(wParam, lParam);
}

bool CMyPlot::CheckArea() {
  // The whole drawing needs no pick. Plot and preview both call this before they gather values or
  // close the dialog.
  if (m_nRange == 1 && !m_bAreaPicked) {
    MessageBox(L"画面指示で出力範囲を指定してください", Tvx_GetProductNameYear(), MB_OK);
    return false;
  }
  return true;
}

void CMyPlot::OnOK() {
  if (!CheckArea()) return;
  ArxCmdSetText(L"出力中につき, しばらくお待ちください...");
  GatherValues();
  CString extension, filter;
  // A device that does not plot to a file ends the dialog at once, while a file device first needs
  // a name.
  if (!Tvx_FindFileDevice(m_strDeviceName, &extension, &filter)) {
    m_nResult = 1;
    EndDialog(IDOK);
    return;
  }
  resbuf rb;
  CString name;
  if (acedGetVar(L"DWGNAME", &rb) == RTNORM && rb.restype == RTSTR && rb.resval.rstring) {
    name = rb.resval.rstring;
    // acedGetVar allocates the string it returns, so it is released once it has been copied.
    acutDelString(rb.resval.rstring);
  }
  CString ext = extension.Mid(2);
  // The last three characters of the drawing name give way to the device's extension, the dot
  // staying: PLAN.dwg with pdf gives PLAN.pdf. A name shorter than three characters counts as
  // empty.
  name = name.Left(std::max(0, name.GetLength() - 3)) + ext;
  CFileDialog save(FALSE, ext, name, OFN_OVERWRITEPROMPT | OFN_HIDEREADONLY | OFN_PATHMUSTEXIST, filter,
                   acedGetAcadFrame(), 0, TRUE);
  // Cancelling the file choice returns to the plot dialog, which is still open, with no result
  // set.
  if (save.DoModal() != IDOK) return;
  m_strOutFile = save.GetPathName();
  m_nResult = 1;
  EndDialog(IDOK);
}

void CMyPlot::OnCancel() {
  m_nResult = -1;
  EndDialog(IDCANCEL);
}

// ---- paper assignment and deletion ----

void CMyPlot::OnAssignPaper() {
  auto* list = static_cast<CListBox*>(GetDlgItem(1011));
  PlotDevice* dev = CurrentDevice();
  int r = list->GetCurSel();
  if (r < 0 || !dev) return;
  CString line = ListText(list, r);
  bool add = IsAddLine(line);
  int lines = list->GetCount();
  CDlgPaper dlg(m_strDeviceName, LineLabel(line), this);
  {
    CAcModuleResourceOverride resources(Tvx_PlotInstance());
    dlg.DoModal();
  }
  // Without a chosen medium and its label, neither the list nor the papers change.
  if (dlg.m_nChosen < 0 || dlg.m_strMediaLabel.IsEmpty()) return;
  CString text;
  if (r > 23)
    text.Format(L"Use_T(r)%02d\t", r - 23);
  else
    text = LineLabel(line) + L"\t";
  text += dlg.m_strMediaLabel;
  // A new paper goes to the end of the array, and its row r is that of the add line. The insertion
  // below pushes the add line down by one, so list and array stay in step.
  if (add && lines < kTvxMaxPapers + 1 && dev->papers.GetSize() < kTvxMaxPapers) {
    paper p;
    p.media = dlg.m_strMedia;
    p.label = dlg.m_strMediaLabel;
    p.orientation = 0, p.autoMargin = 1, p.reverse = 1;
    dev->papers.Add(p);
    if (dev->papers.GetSize() >= kTvxMaxPapers) list->DeleteString(r);  // no add line beyond 100 papers
  } else if (!add) {
    // A list box has no call to change a line's text, so the line is deleted here and inserted
    // again below at the same row.
    list->DeleteString(r);
    dev->papers[r].media = dlg.m_strMedia;
    dev->papers[r].label = dlg.m_strMediaLabel;
  } else {
    return;
  }
  list->InsertString(r, text);
  if (r < kTvxStdPapers && dev->twinAssign) {
    // The landscape and portrait lines of a size are neighbours: row 4 pairs with 5, and 5 with 4.
    // The partner takes the same medium only while it has none, so an existing assignment is not
    // overwritten.
    int twin = r % 2 == 0 ? r + 1 : r - 1;
    CString other = ListText(list, twin);
    CString tail = AfterTab(other);
    if (tail.GetLength() <= 1 || tail.Left(2) == L"--") {
      list->DeleteString(twin);
      list->InsertString(twin, LineLabel(other) + L"\t" + dlg.m_strMediaLabel);
      dev->papers[twin].media = dlg.m_strMedia;
      dev->papers[twin].label = dlg.m_strMediaLabel;
    }
  }
  list->SetCurSel(r);
  dev->paperCount = static_cast<int>(dev->papers.GetSize());
  // Makes the index differ from the selected row, so that the selection handler called next
  // reloads the details even when the same row was reassigned.
  m_nCurPaper = -1;
  SendMessage(WM_COMMAND, MAKEWPARAM(1011, LBN_SELCHANGE), reinterpret_cast<LPARAM>(list->GetSafeHwnd()));
}

void CMyPlot::OnDeletePaper() {
  auto* list = static_cast<CListBox*>(GetDlgItem(1011));
  PlotDevice* dev = CurrentDevice();
  int w = list->GetCurSel();
  if (w < 0 || !dev) return;
  CString line = ListText(list, w);
  CString text;
  // Rows after the standard papers are removed altogether, while a standard row stays in the list
  // and only loses its medium. The add line matches neither case.
  if (w > 23 && !IsAddLine(line)) {
    text.Format(L"用紙 [ %s ] を削除します.\nよろしいですか？", static_cast<const TCHAR*>(AfterTab(line)));
    // The question comes first and the row is checked against the array afterwards, so nothing is
    // removed when either one fails.
    if (Ask(this, text) != IDYES || w >= dev->papers.GetSize()) return;
    dev->papers.RemoveAt(w);
    // The stored count does not fall below the number of standard papers, which cannot be removed.
    dev->paperCount = std::max(kTvxStdPapers, dev->paperCount - 1);
    m_strPaperSize.Empty();
    m_nCurPaper = w;
    FillPaperList();
    list->SetCurSel(std::min(w, list->GetCount() - 1));
    m_nCurPaper = list->GetCurSel();
    UpdateButtons();
  } else if (w <= 23) {
    text.Format(L"用紙割当 [ %s ] を取り消します.\nよろしいですか？", static_cast<const TCHAR*>(AfterTab(line)));
    if (Ask(this, text) != IDYES) return;
    // Replaces the whole paper with a default one, so offsets, margins and orientation are reset
    // along with the medium.
    if (paper* p = CurrentPaper()) *p = paper();
    list->DeleteString(w);
    list->InsertString(w, LineLabel(line) + L"\t----");
    list->SetCurSel(w);
    // The fields still show the cleared paper's old values and are reloaded from the reset one;
    // the buttons then follow the line's new text.
    ShowPaperDetails();
    UpdateButtons();
  }
}
