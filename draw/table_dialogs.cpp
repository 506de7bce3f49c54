/*
 * Runs the two main table dialogs, one that picks a display type with a live preview and one that
 * edits the cell texts and placement options of a table, and provides the resizing and position
 * helpers for table dialogs. Both report through their EndDialog code, so that a caller can tell a
 * normal finish from a request for type settings or for ruled lines. The place-table dialog works
 * on a grid copy of the borrowed cell data; cells and options are written back on OK and before it
 * closes for ruled lines. A change of type settings rewrites the cells at once to match the new
 * columns. Templates and pictures must be registered before a dialog is opened.
 */
#include "table_dialogs.h"

#include <algorithm>
#include <cmath>

#include "draw_output.h"
#include "table_celldata.h"
#include "table_typedlg.h"
#include "table_csvdlg.h"
#include "tvx_settings.h"
#include "tvx_statics.h"
#include "tvx_pictures.h"

namespace {

constexpr UINT kNone = static_cast<UINT>(-1);
constexpr DWORD kPush = BS_PUSHBUTTON | WS_TABSTOP;
constexpr DWORD kRadio = BS_AUTORADIOBUTTON;

// Controls of the place-table dialog.
enum : UINT {
  // The numbers carry meaning through their order. kMoveUp to kDeleteRows index the row buttons,
  // tips and icons; the four corner buttons and the two direction buttons are read as offsets from
  // their first id; and kCornerGroup to kRuledLineImport are moved as one range when the dialog is
  // resized. A new control has to respect these ranges.
  kTypeLabel = 1079,
  kGridId = 1080,
  kMoveUp = 1081,
  kMoveDown = 1082,
  kAppendRow = 1083,
  kInsertRow = 1084,
  kDeleteRows = 1085,
  kCornerGroup = 1086,
  kCornerFirst = 1087,
  kCornerLast = 1090,
  kDirectionGroup = 1091,
  kDown = 1092,
  kUp = 1093,
  kHeader = 1094,
  kWrapLabel = 1095,
  kWrapEdit = 1096,
  kWrapUnit = 1097,
  kTypeSettings = 1098,
  kCsvExport = 1099,
  kCsvImport = 1100,
  kRuledLineImport = 1101,
};
// The type list and the preview of the selection dialog.
enum : UINT { kTypeList = 1057, kPreview = 1058, kSelectSettings = 1059 };

// In the order of the ids from kMoveUp on, as are the icon files in Tvx_RegisterTableResources.
const TCHAR* const kRowButtonTips[CPlaceTableDialog::kRowButtonCount] = {L"上へ移動", L"下へ移動", L"1行追加", L"1行挿入", L"行削除"};

TvxDlgTemplate SelectTemplate() {
  TvxDlgTemplate d;
  d.id = 123;
  d.caption = L"表作成　－ 表示タイプの選択 －";
  d.cx = 300;
  d.cy = 180;
  d.font = L"MS UI Gothic";
  d.pointSize = 9;
  // LVS_SHOWSELALWAYS keeps the chosen type marked while the preview has the focus, which a click
  // on it takes.
  d.items = {
      {kTypeList, L"SysListView32", L"",
       LVS_REPORT | LVS_SINGLESEL | LVS_SHOWSELALWAYS | LVS_NOSORTHEADER | WS_BORDER | WS_TABSTOP, 7, 7, 140, 146},
      {kPreview, L"Static", L"", SS_BLACKFRAME | SS_SUNKEN | SS_NOTIFY, 153, 7, 140, 146},
      {kSelectSettings, L"Button", L"表示タイプ設定", kPush, 7, 159, 70, 14},
      {IDOK, L"Button", L"実行", BS_DEFPUSHBUTTON | WS_TABSTOP, 169, 159, 60, 14},
      {IDCANCEL, L"Button", L"キャンセル", kPush, 233, 159, 60, 14},
  };
  return d;
}

TvxDlgTemplate PlaceTemplate() {
  TvxDlgTemplate d;
  d.id = 126;
  d.caption = L"表作成";
  d.style |= WS_THICKFRAME;
  d.cx = 360;
  d.cy = 230;
  d.font = L"MS UI Gothic";
  d.pointSize = 9;
  // WS_GROUP on the first corner and the first direction button starts a new radio group at each;
  // without it, checking a direction would clear the chosen corner.
  d.items = {
      {kNone, L"Static", L"表示タイプ：", SS_LEFT, 7, 9, 44, 10},
      {kTypeLabel, L"Static", L"Sample", SS_LEFT, 52, 7, 150, 12, WS_EX_STATICEDGE},
      {kGridId, L"TVXGridCtrl", L"TableList", WS_BORDER | WS_TABSTOP | WS_VSCROLL | WS_HSCROLL, 7, 24, 318, 140},
      {kMoveUp, L"Button", L"", BS_OWNERDRAW | WS_TABSTOP, 331, 24, 22, 20},
      {kMoveDown, L"Button", L"", BS_OWNERDRAW | WS_TABSTOP, 331, 48, 22, 20},
      {kAppendRow, L"Button", L"", BS_OWNERDRAW | WS_TABSTOP, 331, 72, 22, 20},
      {kInsertRow, L"Button", L"", BS_OWNERDRAW | WS_TABSTOP, 331, 96, 22, 20},
      {kDeleteRows, L"Button", L"", BS_OWNERDRAW | WS_TABSTOP, 331, 120, 22, 20},
      {kCornerGroup, L"Button", L"基点", BS_GROUPBOX, 7, 168, 110, 40},
      {kCornerFirst, L"Button", L"左上", kRadio | WS_GROUP | WS_TABSTOP, 13, 179, 48, 10},
      {1088, L"Button", L"右上", kRadio, 63, 179, 48, 10},
      {1089, L"Button", L"左下", kRadio, 13, 193, 48, 10},
      {kCornerLast, L"Button", L"右下", kRadio, 63, 193, 48, 10},
      {kDirectionGroup, L"Button", L"方向", BS_GROUPBOX, 123, 168, 70, 40},
      {kDown, L"Button", L"上から下", kRadio | WS_GROUP | WS_TABSTOP, 129, 179, 60, 10},
      {kUp, L"Button", L"下から上", kRadio, 129, 193, 60, 10},
      {kHeader, L"Button", L"項目名の表示", BS_AUTOCHECKBOX | WS_TABSTOP, 199, 172, 70, 10},
      {kWrapLabel, L"Static", L"折り返し：", SS_LEFT, 199, 188, 40, 10, 0, true},
      {kWrapEdit, L"Edit", L"", ES_AUTOHSCROLL | WS_BORDER, 239, 186, 24, 12, 0, true},
      {kWrapUnit, L"Static", L"行", SS_LEFT, 265, 188, 10, 10, 0, true},
      {kTypeSettings, L"Button", L"表示タイプ設定", kPush, 7, 212, 70, 14},
      {kCsvExport, L"Button", L"CSV作成", kPush, 81, 212, 50, 14},
      {kCsvImport, L"Button", L"CSV取込", kPush, 135, 212, 50, 14},
      {kRuledLineImport, L"Button", L"罫線からの取込", kPush, 189, 212, 64, 14},
      {IDOK, L"Button", L"実行", BS_DEFPUSHBUTTON | WS_TABSTOP, 259, 212, 45, 14},
      {IDCANCEL, L"Button", L"キャンセル", kPush, 308, 212, 45, 14},
  };
  return d;
}

void Show(CWnd* dialog, UINT id, bool visible) {
  if (CWnd* w = dialog->GetDlgItem(id)) w->ShowWindow(visible ? SW_SHOW : SW_HIDE);
}


// The drawing's folder and name without its extension.
CString DrawingPathWithoutExtension() {
  CString name = Tvx_DrawGetText(L"DWGNAME");
  // Only the last extension is cut, so "plan.v2.dwg" gives "plan.v2". A name without a dot gives
  // -1 and stays whole, as does one whose only dot comes first.
  int dot = name.ReverseFind(L'.');
  if (dot > 0) name = name.Left(dot);
  return Tvx_DrawGetText(L"DWGPREFIX") + name;
}

}  // namespace

// Null when the module is not loaded in the process; the registration functions then use an empty
// module name.
HINSTANCE Tvx_TableInstance() {
  return GetModuleHandleW(L"TvxFunc2.arx");
}

void Tvx_RegisterTableResources() {
  CTvxTableGridCtrl::RegisterWindowClass();
  HINSTANCE inst = Tvx_TableInstance();
  // Without the module (unit tests) the templates belong to the program.
  std::wstring module = inst ? tvx_module_file_name(inst) : std::wstring();
  // Each template is looked up first, so repeated calls do not register it again. The grid's
  // window class has to exist before a dialog is created from the place-table template.
  if (!tvx_find_dialog(inst, CTableStyleSelectDialog::IDD)) tvx_register_dialog(module, SelectTemplate());
  if (!tvx_find_dialog(inst, CPlaceTableDialog::IDD)) tvx_register_dialog(module, PlaceTemplate());
  Tvx_RegisterTypeDialogResources();
  static const char* const kIconFiles[CPlaceTableDialog::kRowButtonCount] = {"ROWUP.ICO", "ROWDOWN.ICO", "ROWADD.ICO",
                                                                           "ROWINS.ICO", "ROWDEL.ICO"};
  std::vector<TvxPictureFile> icons;
  // Icon i gets the id kRowButtonIcon + i, the same sum OnInitDialog uses to give button i its
  // picture.
  for (int i = 0; i < CPlaceTableDialog::kRowButtonCount; ++i)
    icons.push_back({static_cast<UINT>(CPlaceTableDialog::kRowButtonIcon + i), std::string("TABLE/") + kIconFiles[i]});
  Tvx_RegisterPictureFiles(inst, icons, module);
}

// Converts the window size back to 100 percent so that it can be scaled again on a display with
// another setting. At 150 percent a window of 900 x 600 is stored as 600 x 400. The position stays
// in screen pixels, and the division rounds down.
RECT TableDlg_StoredRect(CWnd* dialog) {
  CRect r;
  dialog->GetWindowRect(&r);
  int cx = r.Width(), cy = r.Height();
  int percent = g_tvxDpi.Scale(100);
  if (percent > 0 && percent != 100) {
    cx = cx * 100 / percent;
    cy = cy * 100 / percent;
  }
  return RECT{r.left, r.top, r.left + cx, r.top + cy};
}

// A missing control is passed over, which lets callers give id ranges with gaps. The rectangle is
// converted because MoveWindow on a child expects the parent's client coordinates. With grow the
// top left corner stays and the size takes the change; otherwise the size stays.
void TableDlg_MoveChild(CWnd* dialog, UINT id, int dx, int dy, bool grow) {
  CWnd* child = dialog->GetDlgItem(static_cast<int>(id));
  if (!child) return;
  CRect r;
  child->GetWindowRect(&r);
  dialog->ScreenToClient(&r);
  if (grow)
    child->MoveWindow(r.left, r.top, r.Width() + dx, r.Height() + dy);
  else
    child->MoveWindow(r.left + dx, r.top + dy, r.Width(), r.Height());
}

void TableDlg_FollowFrame(CWnd* dialog, UINT type, CSize& lastSize, std::initializer_list<TableDlgAnchor> anchors) {
  // The minimized size is not recorded, so restoring the window compares with the size before it
  // and leaves the controls in place.
  if (type == SIZE_MINIMIZED) return;
  CRect window;
  dialog->GetWindowRect(&window);
  // Children are moved by the difference from the previous call, so lastSize must be updated every
  // time. From 600 x 400 to 700 x 450, dx is 100 and dy is 50: kGrow widens by 100 and heightens
  // by 50, kRight moves 100 right, kBottom 50 down, and kCorner both.
  const int dx = window.Width() - lastSize.cx, dy = window.Height() - lastSize.cy;
  lastSize = window.Size();
  if (!dx && !dy) return;
  for (const TableDlgAnchor& a : anchors) {
    const bool grow = a.kind == TableDlgAnchor::kGrow;
    const int x = a.kind == TableDlgAnchor::kBottom ? 0 : dx, y = a.kind == TableDlgAnchor::kRight ? 0 : dy;
    for (UINT id = a.first; id <= a.last; ++id) TableDlg_MoveChild(dialog, id, x, y, grow);
  }
}

// The template layout has no overlaps to spare, so the size at opening is also the lower limit for
// dragging the frame.
void TableDlg_KeepOpeningSize(MINMAXINFO* mmi, CSize openingSize) {
  if (!mmi) return;
  mmi->ptMinTrackSize.x = openingSize.cx;
  mmi->ptMinTrackSize.y = openingSize.cy;
}

// ---- display-type selection ----

CTableStyleSelectDialog::CTableStyleSelectDialog(const CString& name, bool editMode, CWnd* parent)
    : CTvxDialog(IDD, parent), m_name(name), m_bEditMode(editMode) {}

// The dialog owns the type shown in the preview; ShowType replaces it and this frees the last one.
CTableStyleSelectDialog::~CTableStyleSelectDialog() {
  delete m_pPreviewType;
}

BOOL CTableStyleSelectDialog::OnInitDialog() {
  CTvxDialog::OnInitDialog();
  m_font.Attach(Tvx_TableInstance(), m_hWnd, IDD, g_tvxDpi.Scale(96));
  SetBackgroundColor(m_clrFrame);
  if (m_bEditMode) SetWindowText(L"表編集　－ 表示タイプの選択 －");
  m_list.SubclassDlgItem(kTypeList, this);
  m_preview.SubclassDlgItem(kPreview, this);
  TableFrame_InitTypeList(m_list);
  TableFrame_FillTypeList(m_list, m_name, m_nRemembered);
  ShowType(m_name);
  m_preview.SetFocus();
  RECT stored;
  if (TableFrame_LoadStyleSelDlgRect(stored)) {
    CRect r;
    GetWindowRect(&r);
    // Only the position is restored; this dialog has no sizing frame and keeps its current size.
    MoveWindow(stored.left, stored.top, r.Width(), r.Height());
  }
  return TRUE;
}

void CTableStyleSelectDialog::ShowType(const CString& name) {
  // The preview is cleared first, so that it does not go on using the type deleted on the next
  // line.
  m_preview.Clear();
  delete m_pPreviewType;
  m_pPreviewType = TableFrame_FindType(name);
  m_preview.SetDisplayType(m_pPreviewType);
}

// Handles the preview's mouse actions before they are dispatched, because the wheel message goes
// to the focused window, often the list. The cursor position decides whether the preview is meant.
// Until the preview is attached there is nothing to test against.
BOOL CTableStyleSelectDialog::PreTranslateMessage(MSG* msg) {
  if (!m_preview.m_hWnd) return CTvxDialog::PreTranslateMessage(msg);
  CRect rc;
  m_preview.GetWindowRect(&rc);
  CPoint cursor;
  ::GetCursorPos(&cursor);
  const bool over = rc.PtInRect(cursor) != FALSE;
  switch (msg->message) {
    case WM_MOUSEWHEEL: {
      if (!over) break;
      // The cast to short keeps the sign of the wheel turn: a delta of -120 gives -1. A turn of
      // less than a notch, such as 60, becomes 0 and is swallowed without zooming.
      int notches = static_cast<short>(HIWORD(msg->wParam)) / 120;  // one notch of the wheel
      if (notches == 0) return TRUE;
      // The anchor is the cursor's offset from the preview's centre as a fraction of its size. In
      // a preview 200 wide, a cursor 50 right of the centre gives 0.25 and one at the left edge
      // -0.5; an empty size gives 0 instead of a division by zero.
      m_preview.SetAnchorX(rc.Width() > 0 ? (cursor.x - rc.CenterPoint().x) / static_cast<double>(rc.Width()) : 0);
      m_preview.SetAnchorY(rc.Height() > 0 ? (cursor.y - rc.CenterPoint().y) / static_cast<double>(rc.Height()) : 0);
      // Each notch multiplies the zoom by 1.1, so two notches up give 1.21 and two down undo them.
      m_preview.SetZoom(m_preview.GetZoom() * std::pow(1.1, notches));
      m_preview.Invalidate();
      return TRUE;
    }
    case WM_LBUTTONUP:
      if (over) m_preview.SetFocus();
      break;
    case WM_MBUTTONDOWN:
      if (!over) break;
      m_preview.SetFocus();
      // The capture keeps the drag going when the cursor leaves the preview, and it is also the
      // sign by which the move and release cases recognise a drag begun here.
      m_preview.SetCapture();
      ::SetCursor(::LoadCursorW(nullptr, IDC_HAND));
      m_panStart = cursor;
      return TRUE;
    case WM_MOUSEMOVE:
      if (::GetCapture() == m_preview.m_hWnd && (msg->wParam & MK_MBUTTON)) {
        // Adds only the step since the last message, then moves m_panStart to the cursor. A cursor
        // going from 100 to 110 to 125 adds 10 and then 15; without the update the second step
        // would add 25.
        m_preview.SetPanX(m_preview.GetPanX() + (cursor.x - m_panStart.x));
        m_preview.SetPanY(m_preview.GetPanY() + (cursor.y - m_panStart.y));
        m_panStart = cursor;
        m_preview.Invalidate();
        return TRUE;
      }
      break;
    case WM_MBUTTONUP:
      if (::GetCapture() != m_preview.m_hWnd) break;
      ::ReleaseCapture();
      ::SetCursor(::LoadCursorW(nullptr, IDC_ARROW));
      // While m_bJustReset is set a release adds no pan, so the view stays as ResetView left it;
      // that release uses up the flag.
      if (!m_bJustReset) {
        m_preview.SetPanX(m_preview.GetPanX() + (cursor.x - m_panStart.x));
        m_preview.SetPanY(m_preview.GetPanY() + (cursor.y - m_panStart.y));
        m_preview.Invalidate();
      }
      m_bJustReset = false;
      return TRUE;
    case WM_MBUTTONDBLCLK:
      if (!over) break;
      m_preview.ResetView();
      m_panStart = CPoint(0, 0);
      m_bJustReset = true;
      m_preview.Invalidate();
      return TRUE;
    default:
      break;
  }
  return CTvxDialog::PreTranslateMessage(msg);
}

void CTableStyleSelectDialog::SavePosition() {
  TableFrame_SaveStyleSelDlgRect(TableDlg_StoredRect(this));
}

BOOL CTableStyleSelectDialog::OnCommand(WPARAM wParam, LPARAM lParam) {
  switch (LOWORD(wParam)) {
    case IDOK:
      SavePosition();
      EndDialog(IDOK);
      return TRUE;
    case kSelectSettings:
      SavePosition();
      // The settings dialog is not opened here: this one closes with its own code and leaves the
      // next step to the caller.
      EndDialog(kTypeSettings);
      return TRUE;
    case IDCANCEL:
      EndDialog(IDCANCEL);
      return TRUE;
    default:
      return CTvxDialog::OnCommand(wParam, lParam);
  }
}

BOOL CTableStyleSelectDialog::OnNotify(WPARAM wParam, LPARAM lParam, LRESULT* result) {
  auto* hdr = reinterpret_cast<NMHDR*>(lParam);
  if (hdr && hdr->idFrom == kTypeList) {
    if (hdr->code == LVN_ITEMCHANGED) {
      auto* nm = reinterpret_cast<NMLISTVIEW*>(lParam);
      // The list reports the old row losing its selection as well as the new one gaining it. Only
      // a row that becomes selected counts, which also covers selection by keyboard and spares a
      // rebuild of the preview for other state changes.
      if ((nm->uChanged & LVIF_STATE) && (nm->uNewState & LVIS_SELECTED) && !(nm->uOldState & LVIS_SELECTED) &&
          nm->iItem >= 0) {
        m_name = m_list.GetItemText(nm->iItem, 0);
        ShowType(m_name);
      }
      return TRUE;
    }
    if (hdr->code == NM_CLICK || hdr->code == NM_DBLCLK || hdr->code == NM_RCLICK || hdr->code == NM_RDBLCLK) {
      auto* act = reinterpret_cast<NMITEMACTIVATE*>(lParam);
      // A click on the empty area arrives with item -1 and makes the list drop its selection, so
      // the remembered row is selected again.
      if (act->iItem < 0) {
        // The list never shows an empty selection.
        if (m_nRemembered >= 0)
          m_list.SetItemState(m_nRemembered, LVIS_SELECTED | LVIS_FOCUSED, LVIS_SELECTED | LVIS_FOCUSED);
      } else if (hdr->code == NM_CLICK || hdr->code == NM_DBLCLK) {
        m_nRemembered = act->iItem;
        // A double click chooses the row and closes as IDOK does, saving the position on the way.
        if (hdr->code == NM_DBLCLK) {
          m_name = m_list.GetItemText(act->iItem, 0);
          SavePosition();
          EndDialog(IDOK);
        }
      }
      return TRUE;
    }
  }
  return CTvxDialog::OnNotify(wParam, lParam, result);
}

// ---- place table ----

CPlaceTableDialog::CPlaceTableDialog(CWnd* parent, CTableDisplayType* type, CTablePlaceOptions* options,
                                     CTableCellData* cells, bool editMode)
    : CTvxDialog(IDD, parent), m_pType(type), m_pOptions(options), m_pCells(cells), m_bEditMode(editMode) {}

BOOL CPlaceTableDialog::OnInitDialog() {
  CTvxDialog::OnInitDialog();
  m_font.Attach(Tvx_TableInstance(), m_hWnd, IDD, g_tvxDpi.Scale(96));
  SetBackgroundColor(m_clrFrame);
  if (!m_pType || !m_pOptions || !m_pCells) {
    EndDialog(kMissingInput);
    return TRUE;
  }
  m_title = m_bEditMode ? L"表編集" : L"表作成";
  // Base corner and imports belong to a new table and are hidden in edit mode; the type settings
  // button is offered only there.
  if (m_bEditMode)
    for (UINT id : {UINT(kCornerGroup), UINT(kCornerFirst), 1088u, 1089u, UINT(kCornerLast), UINT(kCsvImport),
                    UINT(kRuledLineImport)})
      Show(this, id, false);
  else
    Show(this, kTypeSettings, false);
  SetWindowText(m_title);
  SetDlgItemText(kTypeLabel, L" " + m_pType->GetName());
  // Values out of range fall back to the first button. Corner 2 checks 1087 + 2 = 1089, the lower
  // left one; a direction other than 1 counts as downward.
  int corner = m_pOptions->baseCorner >= 0 && m_pOptions->baseCorner <= 3 ? m_pOptions->baseCorner : 0;
  int direction = m_pOptions->direction == 1 ? 1 : 0;
  CheckRadioButton(kCornerFirst, kCornerLast, static_cast<int>(kCornerFirst) + corner);
  CheckRadioButton(kDown, kUp, static_cast<int>(kDown) + direction);
  CheckDlgButton(kHeader, m_pOptions->headerOn ? BST_CHECKED : BST_UNCHECKED);
  for (int i = 0; i < kRowButtonCount; ++i) {
    CTvxBtn& button = m_rowButtons[i];
    button.SubclassDlgItem(static_cast<int>(kMoveUp) + i, this);
    button.SetIconIds(kRowButtonIcon + i, 0);
    button.SetTooltipText(kRowButtonTips[i], TRUE);
    button.SetBackBrushColor(m_clrFrame);
  }
  CRect window;
  GetWindowRect(&window);
  // The opening size is noted before the stored rectangle is applied, and m_bSized is set before
  // MoveWindow, so that the OnSize it causes lays out the controls from a known size.
  m_initialSize = m_lastSize = window.Size();
  m_grid.SubclassDlgItem(kGridId, this);
  m_bSized = true;
  RECT stored;
  if (TableFrame_LoadPlaceDlgRect(stored))
    MoveWindow(stored.left, stored.top, g_tvxDpi.Scale(stored.right - stored.left),
               g_tvxDpi.Scale(stored.bottom - stored.top));
  SetUpGrid();
  // Sent only once the grid is filled, because the import writes into its columns. SendMessage
  // waits, so the import dialog runs and closes before this function returns.
  if (m_pRuled) SendMessage(kImportRuledLines);
  return TRUE;
}


void CPlaceTableDialog::OnSize(UINT type, int cx, int cy) {
  CTvxDialog::OnSize(type, cx, cy);
  if (!m_bSized) return;
  TableDlg_FollowFrame(this, type, m_lastSize,
                       {{kGridId, kGridId, TableDlgAnchor::kGrow},
                        {kMoveUp, kDeleteRows, TableDlgAnchor::kRight},
                        {kCornerGroup, kRuledLineImport, TableDlgAnchor::kBottom},
                        {IDOK, IDOK, TableDlgAnchor::kCorner},
                        {IDCANCEL, IDCANCEL, TableDlgAnchor::kCorner}});
}

void CPlaceTableDialog::OnGetMinMaxInfo(MINMAXINFO* mmi) {
  CTvxDialog::OnGetMinMaxInfo(mmi);
  if (m_bSized) TableDlg_KeepOpeningSize(mmi, m_initialSize);
}

void CPlaceTableDialog::SetUpGrid() {
  CStringArray prompts;
  m_pType->GetPrompts(prompts);
  m_grid.SetEditable(TRUE);
  m_grid.SetListMode(FALSE);
  m_grid.SetColumnCount(1);
  m_grid.SetRowCount(1);
  m_grid.SetFixedRowCount(1);
  m_grid.SetFixedColumnCount(1);
  m_grid.SetColumnWidth(0, g_tvxDpi.Scale(40));
  for (int i = 0; i < prompts.GetSize(); ++i) {
    int col = m_grid.InsertColumn(prompts[i], DT_CENTER | DT_VCENTER | DT_SINGLELINE);
    // Column i of the type must belong to prompt i. A ColWidth of "12" becomes 120 pixels at 100
    // percent, and 180 at 150 percent; without a setting 100 is used.
    CTableColumnSetting* setting = m_pType->GetColumn(i);
    m_grid.SetColumnWidth(col, g_tvxDpi.Scale(setting ? _wtoi(setting->ColWidth) * 10 : 100));
  }
  // A new table without data opens with the type's number of blank rows. In edit mode, or when
  // cells were kept from an earlier round, the rows follow the cell data instead.
  int rows = !m_bEditMode && !m_pCells->HasData() ? m_pType->GetStartRows() : m_pCells->RowCount();
  for (int i = 0; i < rows; ++i) m_grid.AppendRow(kDataFormat);
  if (m_bEditMode || m_pCells->HasData()) m_pCells->ToGrid(&m_grid);
  m_grid.SetModified(FALSE);
}

// The base corner is left alone in edit mode, where its buttons are hidden. If none of them is
// checked the previous value stays.
void CPlaceTableDialog::TakeOptions() {
  if (!m_bEditMode)
    for (UINT id = kCornerFirst; id <= kCornerLast; ++id)
      if (IsDlgButtonChecked(id)) m_pOptions->baseCorner = static_cast<int>(id - kCornerFirst);
  m_pOptions->direction = IsDlgButtonChecked(kUp) ? 1 : 0;
  m_pOptions->headerOn = IsDlgButtonChecked(kHeader) == BST_CHECKED;
}

void CPlaceTableDialog::SavePosition() {
  TableFrame_SavePlaceDlgRect(TableDlg_StoredRect(this));
}

CCellRange CPlaceTableDialog::ValidSelection() const {
  CCellRange r = m_grid.GetSelectedRange();
  return r.IsValid() ? r : CCellRange();
}

// Moves the selected block up one row by swapping texts from its top row down. With rows 3 and 4
// selected it swaps 3 with 2, then 4 with 3, so the text of row 2 ends in row 4. The rows
// themselves stay, so selection and focus are shifted by hand. A block at the first data row does
// not move.
void CPlaceTableDialog::OnMoveUp() {
  CCellRange r = ValidSelection();
  if (!r.IsValid()) return;
  if (r.minRow > m_grid.GetFixedRowCount()) {
    for (int row = r.minRow; row <= r.maxRow; ++row) m_grid.SwapRowTexts(row, row - 1);
    m_grid.SetSelectedRange(r.minRow - 1, r.minCol, r.maxRow - 1, r.maxCol);
    CCellID focus = m_grid.GetFocusCell();
    if (focus.IsValid()) m_grid.SetFocusCell(focus.row - 1, focus.col);
  }
  m_grid.SetFocus();
}

void CPlaceTableDialog::OnMoveDown() {
  CCellRange r = ValidSelection();
  if (!r.IsValid()) return;
  if (r.maxRow < m_grid.GetRowCount() - 1) {
    // Runs from the bottom row up, the mirror of OnMoveUp. For rows 3 and 4 it swaps 4 with 5,
    // then 3 with 4, and the text of row 5 ends in row 3; starting from the top would carry row 3
    // down through the block.
    for (int row = r.maxRow; row >= r.minRow; --row) m_grid.SwapRowTexts(row, row + 1);
    m_grid.SetSelectedRange(r.minRow + 1, r.minCol, r.maxRow + 1, r.maxCol);
    CCellID focus = m_grid.GetFocusCell();
    if (focus.IsValid()) m_grid.SetFocusCell(focus.row + 1, focus.col);
    return;
  }
  m_grid.SetFocus();
}

void CPlaceTableDialog::OnAppend() {
  // Read before the row is added and set again afterwards, so the user's selection outlasts
  // whatever the append does to it.
  CCellRange r = m_grid.GetSelectedRange();
  m_grid.AppendRow(kDataFormat);
  if (r.IsValid()) m_grid.SetSelectedRange(r);
  m_grid.SetFocus();
}

void CPlaceTableDialog::OnInsert() {
  CCellRange r = ValidSelection();
  // Without a selection the row goes to index 1, directly below the header. With rows 3 and 4
  // selected the new row becomes 3, and the selection moves to 4 and 5 to stay on the same texts.
  int at = r.IsValid() ? r.minRow : 1;
  if (m_grid.InsertRowAt(at, kDataFormat) >= 0 && r.IsValid())
    m_grid.SetSelectedRange(r.minRow + 1, r.minCol, r.maxRow + 1, r.maxCol);
  m_grid.SetFocus();
}

void CPlaceTableDialog::OnDelete() {
  CCellRange r = ValidSelection();
  if (!r.IsValid()) return;
  // Always deletes at minRow, because the rows below move up after each deletion: for rows 3 to 5,
  // row 3 is deleted three times. The selection is cleared afterwards, as its indexes now refer to
  // other rows.
  for (int i = r.minRow; i <= r.maxRow; ++i) m_grid.DeleteRowAt(r.minRow);
  m_grid.SetSelectedRange(CCellRange());
  m_grid.SetFocus();
}

// Starts at row 0, so the column names become the first line of the file, while the label column
// is left out. The line arrays are owned here and freed whether or not the writing succeeds.
bool CPlaceTableDialog::WriteCsv(const CString& path, bool utf8) const {
  std::vector<CStringArray*> lines;
  for (int r = 0; r < m_grid.GetRowCount(); ++r) {
    auto* line = new CStringArray;
    for (int c = m_grid.GetFixedColumnCount(); c < m_grid.GetColumnCount(); ++c) line->Add(m_grid.GetItemText(r, c));
    lines.push_back(line);
  }
  bool ok = TableCsv_WriteFile(path, utf8, lines);
  for (CStringArray* line : lines) delete line;
  return ok;
}

void CPlaceTableDialog::OnExportCsv() {
  CString path;
  bool utf8 = false;
  if (!TableCsv_ChooseFile(this, true, DrawingPathWithoutExtension() + L".csv", L"書き出すCSVファイルに名前を付けて保存",
                           path, utf8))
    return;
  if (!WriteCsv(path, utf8)) acedAlert(L"表データの書き出しができません.");
}

// Lets the user change the type of the table being edited and carries the texts over to the new
// columns. The record pointers are collected before the dialog runs, since comparing them is how
// surviving columns are told from added ones, even if renamed or moved. RemapFromGrid must read
// the grid before its cells are blanked and its column count changes. A cancelled settings dialog
// leaves cells and grid untouched.
void CPlaceTableDialog::OnTypeSettings() {
  std::vector<const CTableColumnSetting*> before;
  for (int i = 0; i < m_pType->GetColumnCount(); ++i) before.push_back(m_pType->GetColumn(i));
  CTableStyleSettingDialog dialog(m_pType->GetName(), true, m_pType, this);
  if (dialog.DoModal() != IDOK) return;
  std::vector<int> widths;
  m_pCells->Clear();
  m_pCells->RemapFromGrid(&m_grid, m_pType, before, widths);
  const int fixedRows = m_grid.GetFixedRowCount(), fixedCols = m_grid.GetFixedColumnCount();
  for (int r = fixedRows; r < m_grid.GetRowCount(); ++r)
    for (int c = fixedCols; c < m_grid.GetColumnCount(); ++c) m_grid.SetItemText(r, c, L"");
  const int columns = m_pType->GetColumnCount();
  // Surplus columns are cut and missing ones added at the right end; the loop below then rewrites
  // every header and width, since the order may have changed too.
  if (columns < m_grid.GetColumnCount() - fixedCols)
    m_grid.SetColumnCount(columns + fixedCols);
  while (m_grid.GetColumnCount() - fixedCols < columns) m_grid.InsertColumn(L"", DT_CENTER | DT_VCENTER | DT_SINGLELINE);
  for (int i = 0; i < columns; ++i) {
    const CTableColumnSetting* column = m_pType->GetColumn(i);
    const bool known = std::find(before.begin(), before.end(), column) != before.end();
    int width = widths[static_cast<std::size_t>(i)];
    m_grid.SetItemText(0, i + fixedCols, column->Prompt);
    // The width of a surviving column is already in screen pixels and must not be scaled twice. At
    // 150 percent a known 180 stays 180, while a new column's 120 becomes 180.
    m_grid.SetColumnWidth(i + fixedCols, known ? width : g_tvxDpi.Scale(width));
  }
  m_pCells->ToGrid(&m_grid);
  CString unused;
  m_pType->CheckTextStyles(unused);
  m_grid.Invalidate();
}

// Saves cells, options and position just as OK does, because the dialog has to close before ruled
// lines can be gathered. Unlike OK it accepts a grid without data rows, as the texts are still to
// come.
void CPlaceTableDialog::OnTakeFromDrawing() {
  m_pCells->Clear();
  m_pCells->FromGrid(&m_grid);
  TakeOptions();
  SavePosition();
  EndDialog(kRuledLines);
}

// The same import dialog as for CSV, but using the type's ruled-line column numbers. Only a dialog
// that could not be created (-1) is reported; cancelling leaves the grid as it was.
void CPlaceTableDialog::OnImportRuledLines() {
  CImportTableDataDialog dialog(this, m_pType, m_pRuled, false, m_bEditMode);
  INT_PTR result = dialog.DoModal();
  if (result == IDOK)
    dialog.ApplyTo(m_grid, kDataFormat);
  else if (result == -1)
    MessageBox(L"罫線からのインポートができません.", m_title, MB_ICONERROR);
}

LRESULT CPlaceTableDialog::WindowProc(UINT msg, WPARAM wParam, LPARAM lParam) {
  if (msg == kImportRuledLines) {
    OnImportRuledLines();
    return 0;
  }
  return CTvxDialog::WindowProc(msg, wParam, lParam);
}

BOOL CPlaceTableDialog::OnCommand(WPARAM wParam, LPARAM lParam) {
  if (HIWORD(wParam) != BN_CLICKED) return CTvxDialog::OnCommand(wParam, lParam);
  switch (LOWORD(wParam)) {
    case IDOK:
      // With nothing but header rows there is no table to place, so the dialog stays open. The
      // cells are cleared before they are taken from the grid, so rows deleted there do not
      // linger.
      if (m_grid.GetRowCount() == m_grid.GetFixedRowCount()) {
        MessageBox(L"配置するデータがありません.", m_title, MB_ICONERROR);
        return TRUE;
      }
      m_pCells->Clear();
      m_pCells->FromGrid(&m_grid);
      TakeOptions();
      SavePosition();
      EndDialog(IDOK);
      return TRUE;
    case IDCANCEL:
      EndDialog(IDCANCEL);
      return TRUE;
    case kMoveUp:
      OnMoveUp();
      return TRUE;
    case kMoveDown:
      OnMoveDown();
      return TRUE;
    case kAppendRow:
      OnAppend();
      return TRUE;
    case kInsertRow:
      OnInsert();
      return TRUE;
    case kDeleteRows:
      OnDelete();
      return TRUE;
    case kCsvExport:
      OnExportCsv();
      return TRUE;
    case kTypeSettings:
      // The mode is tested here as well as in OnInitDialog, which only hides the button. The CSV
      // import below is guarded the same way.
      if (m_bEditMode) OnTypeSettings();
      return TRUE;
    case kCsvImport:
      if (!m_bEditMode) TableImport_FromCsvFile(this, m_pType, m_grid, kDataFormat, m_title);
      return TRUE;
    case kRuledLineImport:
      OnTakeFromDrawing();
      return TRUE;
    default:
      return CTvxDialog::OnCommand(wParam, lParam);
  }
}


// Asked for a row button's tip through the dialog, the button's own tooltip text answers.
BOOL CPlaceTableDialog::OnNotify(WPARAM wParam, LPARAM lParam, LRESULT* result) {
  auto* hdr = reinterpret_cast<NMHDR*>(lParam);
  if (hdr && hdr->code == TTN_NEEDTEXTW) {
    // For these tips idFrom holds the button's window handle, not its id, so the id has to be
    // fetched from the window.
    int id = ::GetDlgCtrlID(reinterpret_cast<HWND>(hdr->idFrom));
    if (id >= static_cast<int>(kMoveUp) && id <= static_cast<int>(kDeleteRows)) {
      // Kept in a member because the tooltip reads the pointer after this function has returned; a
      // local string would be gone by then.
      m_tipText = m_rowButtons[id - kMoveUp].GetTooltipText();
      reinterpret_cast<NMTTDISPINFOW*>(lParam)->lpszText = const_cast<LPWSTR>(static_cast<LPCWSTR>(m_tipText));
      return TRUE;
    }
  }
  return CTvxDialog::OnNotify(wParam, lParam, result);
}

BOOL CPlaceTableDialog::PreTranslateMessage(MSG* msg) {
  // Enter and Escape finish or cancel a cell edit; they never close the dialog.
  if ((msg->message == WM_KEYDOWN || msg->message == WM_KEYUP) &&
      (msg->wParam == VK_RETURN || msg->wParam == VK_ESCAPE)) {
    ::TranslateMessage(msg);
    ::DispatchMessageW(msg);
    // The focused window has received the key above; TRUE stops the dialog's own handling, which
    // would press the default button or cancel.
    return TRUE;
  }
  return CTvxDialog::PreTranslateMessage(msg);
}
