/*
 * Builds the welding symbol dialog's template in code and runs the dialog that edits a
 * CWeldSymInfo. One table describes the upper side and is mirrored for the lower, and
 * GetSideControls gives handlers the same view of either. LoadInfo carries the info into the
 * controls; nothing goes back until ReadInfo runs for OK or the leader button. The edition combo
 * holds a layout object per edition, and m_pLayout points to the selected one. A change of layout
 * follows a fixed order: hide fields, load symbol buttons, fill combos, then select values and lay
 * out both sides.
 */
#include "weld_dialog.h"

#include <cwctype>

#include "tvx_statics.h"
#include "weld_data.h"
#include "weld_palette.h"

namespace {

constexpr UINT kNote = 20159, kClosedNote = 20160, kEditionCombo = 20161, kClear = 20162, kLibraryList = 20163,
               kRegister = 20164, kLibraryGroup = 20173, kRecall = 20174, kAddLeader = 20175, kFlip = 20176,
               kSwap = 20077, kAround = 20078, kSiteWork = 20079, kTail = 20158;
constexpr int kLineY = 120;  // the reference line of the picture
constexpr DWORD kLabel = SS_LEFT;
constexpr DWORD kEdit = ES_AUTOHSCROLL | WS_BORDER | WS_TABSTOP;
constexpr DWORD kDropList = CBS_DROPDOWNLIST | WS_VSCROLL | WS_TABSTOP;
constexpr DWORD kPush = BS_PUSHBUTTON | WS_TABSTOP;

// The position here pairs each name with its layout object in InitControls, so both arrays must
// keep the same order. The chosen text itself is stored in m_standard and compared again on
// opening and recall, so a value stored under a name that has since changed falls back to entry 0.
const TCHAR* const kEditions[] = {L"JIS Z3021:1981", L"JIS Z3021:1987", L"JIS Z3021:2000", L"ISO  2553:1992",
                                  L"JIS Z3021:2010"};

struct SideItem {
  WeldSideField field;  // kWeldSideFieldCount: the id-line toggle; +1: the symbol button
  const wchar_t* cls;
  const wchar_t* text;
  DWORD style;
  int x, y, cx, cy;
};

// The upper side above the line; the lower side is its mirror image below it.
const SideItem kSideItems[] = {
    {kDepthLabel, L"Static", L"小さい脚長", kLabel, 4, 88, 40, 8},
    {kDepthEdit, L"Edit", L"", kEdit, 4, 98, 24, 12},
    {kSizeParen, L"Static", L"(              x              )", kLabel, 2, 100, 70, 10},
    {kSizeLabel, L"Static", L"サイズ", kLabel, 34, 88, 36, 8},
    {kSizeEdit, L"Edit", L"", kEdit, 34, 98, 28, 12},
    {kLengthLabel, L"Static", L"接合長さ", kLabel, 114, 88, 32, 8},
    {kLengthEdit, L"Edit", L"", kEdit, 114, 98, 24, 12},
    {kOpenParen, L"Static", L"(", kLabel, 140, 100, 8, 10},
    {kCountLabel, L"Static", L"数", kLabel, 148, 88, 20, 8},
    {kCountEdit, L"Edit", L"", kEdit, 148, 98, 20, 12},
    {kPitchParen, L"Static", L")-   (", kLabel, 170, 100, 16, 10},
    {kPitchLabel, L"Static", L"ピッチ", kLabel, 186, 88, 24, 8},
    {kPitchEdit, L"Edit", L"", kEdit, 186, 98, 24, 12},
    {kCloseParen, L"Static", L")", kLabel, 212, 100, 6, 10},
    {kGapLabel, L"Static", L"ギャップ", kLabel, 4, 64, 30, 8},
    {kGapEdit, L"Edit", L"", kEdit, 4, 74, 24, 12},
    {kGapParen, L"Static", L"(           )", kLabel, 0, 76, 34, 10},
    {kAngleLabel, L"Static", L"角度", kLabel, 36, 64, 32, 8},
    {kAngleEdit, L"Edit", L"", kEdit, 36, 74, 24, 12},
    {kDegreeMark, L"Static", L"°", kLabel, 62, 76, 8, 10},
    {kPartialCheck, L"Button", L"部分溶込み", BS_AUTOCHECKBOX | WS_TABSTOP, 114, 76, 56, 10},
    {kContourLabel, L"Static", L"表面形状", kLabel, 114, 52, 30, 8},
    {kContourCombo, L"ComboBoxEx32", L"", kDropList, 146, 50, 40, 80},
    {kFinishLabel, L"Static", L"仕上げ", kLabel, 190, 52, 22, 8},
    {kFinishCombo, L"ComboBox", L"", kDropList, 212, 50, 30, 60},
    {kFilletAddSwitch, L"Button", L"", kPush, 4, 20, 24, 24},
    {kFilletAddLabel, L"Static", L"すみ肉付加", kLabel, 30, 28, 40, 8},
    {kAddDepthLabel, L"Static", L"小さい脚長", kLabel, 74, 18, 26, 8},
    {kAddDepthEdit, L"Edit", L"", kEdit, 74, 28, 24, 12},
    {kAddSizeParen, L"Static", L"(              x              )", kLabel, 72, 30, 70, 10},
    {kAddSizeLabel, L"Static", L"サイズ", kLabel, 104, 18, 26, 8},
    {kAddSizeEdit, L"Edit", L"", kEdit, 104, 28, 28, 12},
    {kAddLengthLabel, L"Static", L"長さ", kLabel, 140, 18, 24, 8},
    {kAddLengthEdit, L"Edit", L"", kEdit, 140, 28, 24, 12},
    {kAddOpenParen, L"Static", L"(", kLabel, 166, 30, 8, 10},
    {kAddCountLabel, L"Static", L"数", kLabel, 174, 18, 20, 8},
    {kAddCountEdit, L"Edit", L"", kEdit, 174, 28, 20, 12},
    {kAddPitchParen, L"Static", L")-", kLabel, 196, 30, 10, 10},
    {kAddPitchLabel, L"Static", L"ピッチ", kLabel, 206, 18, 24, 8},
    {kAddPitchEdit, L"Edit", L"", kEdit, 206, 28, 24, 12},
    {kAddCloseParen, L"Static", L")", kLabel, 232, 30, 6, 10},
    {kWeldSideFieldCount, L"Button", L"", BS_OWNERDRAW | WS_TABSTOP, 76, 110, 32, 10},
    {static_cast<WeldSideField>(kWeldSideFieldCount + 1), L"Button", L"", kPush, 76, 78, 32, 32},
};

// The toggle and the symbol button are in the table only for their geometry; their field values
// lie past the real fields, so they must be caught before Weld_FieldId.
int SideItemId(WeldSideField field, int side) {
  if (field == kWeldSideFieldCount) return Weld_IdLineToggleId(side);
  if (field == kWeldSideFieldCount + 1) return Weld_SymbolButtonId(side);
  return Weld_FieldId(field, side);
}

}  // namespace

TvxDlgTemplate Weld_SymDialogTemplate() {
  TvxDlgTemplate d;
  d.id = CWeldSymDialog::IDD;
  d.caption = L"溶接記号";
  d.style = WS_POPUP | WS_CAPTION | WS_SYSMENU | DS_MODALFRAME | DS_SETFONT;
  d.cx = 524;
  d.cy = 256;
  d.font = L"MS UI Gothic";
  d.pointSize = 9;
  for (int side = 1; side >= 0; --side) {
    for (const SideItem& item : kSideItems) {
      // Mirroring keeps the distance to the line: the depth edit at 98 to 110 ends 10 above 120,
      // and below it gets 240 - 98 - 12 = 130, so it starts 10 under the line.
      int y = side ? item.y : 2 * kLineY - item.y - item.cy;
      const wchar_t* text = item.text;
      if (item.field == kLengthLabel && side == 0) text = L"長さ";
      d.items.push_back({static_cast<UINT>(SideItemId(item.field, side)), item.cls, text, item.style, item.x, y,
                         item.cx, item.cy});
    }
  }
  d.items.push_back({0xFFFF, L"Static", L"", SS_ETCHEDHORZ, 0, kLineY, 250, 1});
  d.items.push_back({static_cast<UINT>(kWeldStaggerMarkId), L"Static", L"", SS_ICON, 62, 104, 12, 32});
  d.items.push_back({kSiteWork, L"Button", L"", kPush, 254, 92, 24, 24});
  d.items.push_back({kAround, L"Button", L"", kPush, 254, 124, 24, 24});
  d.items.push_back({kTail, L"Button", L"", kPush, 282, 108, 24, 24});
  d.items.push_back({kNote, L"Edit", L"", ES_MULTILINE | ES_WANTRETURN | ES_AUTOVSCROLL | WS_BORDER | WS_TABSTOP,
                     310, 96, 84, 40});
  d.items.push_back({kClosedNote, L"Button", L"閉じた注記", BS_AUTOCHECKBOX | WS_TABSTOP, 310, 140, 70, 10});
  d.items.push_back({kFlip, L"Button", L"左右反転", BS_AUTOCHECKBOX | WS_TABSTOP, 310, 156, 70, 10, 0, true});
  d.items.push_back({0xFFFF, L"Static", L"規格種別：", kLabel, 4, 240, 40, 8});
  d.items.push_back({kEditionCombo, L"ComboBox", L"", kDropList, 46, 238, 90, 80});
  d.items.push_back({kClear, L"Button", L"値をクリア", kPush, 250, 200, 46, 14});
  d.items.push_back({kRecall, L"Button", L"前回呼出し", kPush, 298, 200, 46, 14});
  d.items.push_back({kSwap, L"Button", L"表裏を反転", kPush, 346, 200, 46, 14});
  d.items.push_back({kAddLeader, L"Button", L"引出し追加", kPush, 346, 218, 46, 14, 0, true});
  d.items.push_back({IDOK, L"Button", L"OK", BS_DEFPUSHBUTTON | WS_TABSTOP, 250, 236, 46, 14});
  d.items.push_back({IDCANCEL, L"Button", L"キャンセル", kPush, 298, 236, 46, 14});
  d.items.push_back({kLibraryGroup, L"Button", L"ライブラリ", BS_GROUPBOX, 400, 4, 120, 248, 0, true});
  d.items.push_back({kLibraryList, L"SysListView32", L"", LVS_REPORT | WS_BORDER, 404, 14, 112, 200, 0, true});
  d.items.push_back({kRegister, L"Button", L"登録", kPush, 404, 220, 40, 14, 0, true});
  return d;
}

// Empty text is blank too. U+3000, the full-width space of Japanese input, is tested by itself so
// the result does not depend on whether iswspace accepts it in the current locale.
bool Weld_IsBlank(const CString& text) {
  for (int i = 0; i < text.GetLength(); ++i) {
    wchar_t c = text[i];
    if (!std::iswspace(static_cast<wint_t>(c)) && c != 0x3000) return false;
  }
  return true;
}

// Do not compute one side's id from the other: the contour combos differ by 39 (20141 and 20102),
// the added-fillet switches by 44 (20149 and 20105) and the added depth edits by 38 (20146 and
// 20108). A number changed here must also change where the control is attached or its field id is
// mapped.
BEGIN_MESSAGE_MAP(CWeldSymDialog, CTvxDialog)
ON_BN_CLICKED(kAddLeader, &CWeldSymDialog::OnAddLeader)
ON_BN_CLICKED(kClear, &CWeldSymDialog::OnClear)
ON_BN_CLICKED(kRecall, &CWeldSymDialog::OnRecall)
ON_BN_CLICKED(kSwap, &CWeldSymDialog::OnSwap)
ON_BN_CLICKED(20119, &CWeldSymDialog::OnSymbolUpper)
ON_BN_CLICKED(20080, &CWeldSymDialog::OnSymbolLower)
ON_CBN_SELCHANGE(kEditionCombo, &CWeldSymDialog::OnEditionChange)
ON_BN_CLICKED(20120, &CWeldSymDialog::OnIdLineUpper)
ON_BN_CLICKED(20081, &CWeldSymDialog::OnIdLineLower)
ON_CBN_SELCHANGE(20141, &CWeldSymDialog::OnContourUpper)
ON_CBN_SELCHANGE(20102, &CWeldSymDialog::OnContourLower)
ON_BN_CLICKED(20149, &CWeldSymDialog::OnAddUpper)
ON_BN_CLICKED(20105, &CWeldSymDialog::OnAddLower)
ON_EN_CHANGE(20123, &CWeldSymDialog::OnDepthUpper)
ON_EN_CHANGE(20084, &CWeldSymDialog::OnDepthLower)
ON_EN_CHANGE(20146, &CWeldSymDialog::OnAddDepthUpper)
ON_EN_CHANGE(20108, &CWeldSymDialog::OnAddDepthLower)
ON_EN_CHANGE(kNote, &CWeldSymDialog::OnNoteChange)
ON_BN_CLICKED(kTail, &CWeldSymDialog::OnTail)
END_MESSAGE_MAP()

CWeldSymDialog::CWeldSymDialog(CWeldSymInfo* info, bool modify, bool flip, CWnd* parent)
    : CTvxDialog(IDD, parent), m_pInfo(info), m_bModify(modify), m_bFlip(flip),
      m_clrFace(GetSysColor(COLOR_BTNFACE)) {
  // The template exists only in code, so it has to be registered before DoModal looks for IDD.
  Weld_RegisterDialogTemplates();
}

CWeldSymDialog::~CWeldSymDialog() {
  for (HICON icon : m_icons) DestroyIcon(icon);
}

// Only attaches the control objects; no values are exchanged here, that is the work of LoadInfo
// and ReadInfo. The controls must be attached before InitControls uses them.
void CWeldSymDialog::DoDataExchange(CDataExchange* dx) {
  CTvxDialog::DoDataExchange(dx);
  DDX_Control(dx, kSiteWork, m_siteWork);
  DDX_Control(dx, kAround, m_around);
  DDX_Control(dx, kTail, m_tail);
  DDX_Control(dx, 20149, m_addUpper);
  DDX_Control(dx, 20105, m_addLower);
  DDX_Control(dx, 20119, m_symUpper);
  DDX_Control(dx, 20080, m_symLower);
  DDX_Control(dx, 20120, m_idUpper);
  DDX_Control(dx, 20081, m_idLower);
  DDX_Control(dx, kWeldStaggerMarkId, m_stagger);
  DDX_Control(dx, 20141, m_contourUpper);
  DDX_Control(dx, 20102, m_contourLower);
  DDX_Control(dx, 20143, m_finishUpper);
  DDX_Control(dx, 20104, m_finishLower);
  DDX_Control(dx, kEditionCombo, m_edition);
  DDX_Control(dx, 20139, m_partialUpper);
  DDX_Control(dx, 20100, m_partialLower);
  DDX_Control(dx, IDOK, m_ok);
  DDX_Control(dx, IDCANCEL, m_cancel);
  DDX_Control(dx, kClear, m_clear);
  DDX_Control(dx, kRecall, m_recall);
  DDX_Control(dx, kSwap, m_swap);
  DDX_Control(dx, kAddLeader, m_addLeader);
}

// Any side other than 0 is the upper one. Call it again in each handler rather than keeping the
// result: pointers from GetDlgItem may be temporary objects that MFC deletes when idle.
CWeldSideControls CWeldSymDialog::GetSideControls(int side) {
  CWeldSideControls c;
  for (int f = 0; f < kWeldSideFieldCount; ++f)
    c.field[f] = GetDlgItem(Weld_FieldId(static_cast<WeldSideField>(f), side));
  bool upper = side != 0;
  c.FinishCombo = upper ? &m_finishUpper : &m_finishLower;
  c.ContourCombo = upper ? &m_contourUpper : &m_contourLower;
  c.PartialCheck = upper ? &m_partialUpper : &m_partialLower;
  c.FilletAddSwitch = upper ? &m_addUpper : &m_addLower;
  c.field[kFinishCombo] = c.FinishCombo;
  c.field[kContourCombo] = c.ContourCombo;
  c.field[kPartialCheck] = c.PartialCheck;
  c.field[kFilletAddSwitch] = c.FilletAddSwitch;
  c.StaggerMark = &m_stagger;
  c.IdLineToggle = upper ? &m_idUpper : &m_idLower;
  c.SymbolButton = upper ? &m_symUpper : &m_symLower;
  c.HomeRect = m_home[upper ? 1 : 0];
  c.ShiftedRect = m_shifted[upper ? 1 : 0];
  return c;
}

BOOL CWeldSymDialog::OnInitDialog() {
  CTvxDialog::OnInitDialog();
  m_dlgFont.Attach(Weld_ModuleInstance(), m_hWnd, IDD, g_tvxDpi.Scale(96));
  m_clrFace = m_clrFrame;
  SetBackgroundColor(m_clrFace, TRUE);
  InitControls();

  // The library controls stay outside the window.
  CRect window, list;
  GetWindowRect(&window);
  if (CWnd* library = GetDlgItem(kLibraryList)) {
    library->GetWindowRect(&list);
    // The width is cut at the list's left edge and the height kept: a window at x 200 with the
    // list at 900 becomes 700 wide.
    SetWindowPos(nullptr, 0, 0, list.left - window.left, window.Height(), SWP_NOMOVE | SWP_NOZORDER);
  }
  if (m_bModify) {
    CButton* flip = static_cast<CButton*>(GetDlgItem(kFlip));
    flip->ShowWindow(SW_SHOW);
    flip->SetCheck(m_bFlip ? 1 : 0);
    m_addLeader.ShowWindow(SW_SHOW);
  }
  int index = 0;
  CString edition = m_pInfo ? m_pInfo->m_standard : CString();
  // Matched by prefix, ignoring case: a stored "JIS Z3021" takes the first entry that begins so,
  // index 0, and an empty or unknown standard ends there too.
  for (int i = 0; i < m_edition.GetCount(); ++i) {
    CString item;
    m_edition.GetLBText(i, item);
    if (item.Left(edition.GetLength()).CompareNoCase(edition) == 0) {
      index = i;
      break;
    }
  }
  SelectLayout(index);
  HideFields();
  m_pLayout->LoadSymbolButtons(&m_symUpper, &m_symLower);
  m_pLayout->FillContourCombos(&m_contourUpper, &m_contourLower);
  m_pLayout->FillFinishCombos(&m_finishUpper, &m_finishLower);
  if (m_pInfo) {
    LoadInfo(*m_pInfo);
    // Set again after LoadInfo, so that the stored value stands whatever LayoutSide did to the
    // switches; UpdateAddFields then reads it to show or hide the extra fields.
    m_addUpper.SetState(m_pInfo->m_upper.SUMINIKUADD == 1 ? 1 : 0);
    m_addLower.SetState(m_pInfo->m_lower.SUMINIKUADD == 1 ? 1 : 0);
  }
  UpdateAddFields(1);
  UpdateAddFields(0);
  return TRUE;
}

void CWeldSymDialog::InitControls() {
  struct {
    CWeldSwitchingButton* button;
    int off, on;
  } switches[] = {{&m_siteWork, 452, 451}, {&m_around, 453, 454}, {&m_tail, 455, 450},
                  {&m_addUpper, 527, 526}, {&m_addLower, 529, 528}};
  for (auto& s : switches) {
    s.button->SetIcons(s.off, s.on);
    s.button->SetState(0);
  }
  for (CTvxBtn* id : {&m_idUpper, &m_idLower}) {
    id->LoadIcons(531, 0, 0, 532, 0, 0);
    id->SetCheckBox(true);
    id->SetCheck(0, TRUE);
    id->SetBackBrushColor(m_clrFace);
  }
  m_stagger.SetIconId(530);
  struct {
    CMFCButton* button;
    int icon;
  } pushes[] = {{&m_ok, 535}, {&m_cancel, 534}, {&m_clear, 536}, {&m_recall, 555}, {&m_swap, 554},
                {&m_addLeader, 556}};
  for (auto& p : pushes) {
    HICON icon = Weld_LoadIcon(p.icon);
    if (icon) m_icons.push_back(icon);
    p.button->SetImage(icon);
    p.button->SetFaceColor(m_clrFace);
  }
  m_recall.EnableWindow(Weld_SymInfo() != nullptr);
  // Same order as kEditions. The combo items keep these pointers as their data, and OnDestroy
  // deletes the objects from there.
  CWeldGUICtrl* layouts[] = {new CWeldGUI1981Ctrl(this), new CWeldGUI1987Ctrl(this), new CWeldGUI2000Ctrl(this),
                             new CWeldGUIISO2000Ctrl(this), new CWeldGUI2010Ctrl(this)};
  for (int i = 0; i < 5; ++i) {
    int at = m_edition.AddString(kEditions[i]);
    m_edition.SetItemDataPtr(at, layouts[i]);
  }
  m_symUpper.SetFaceColor(m_clrFace);
  m_symLower.SetFaceColor(m_clrFace);
  CRect toggle;
  m_symUpper.GetWindowRect(&m_home[1]);
  ScreenToClient(&m_home[1]);
  m_symLower.GetWindowRect(&m_home[0]);
  ScreenToClient(&m_home[0]);
  m_idUpper.GetWindowRect(&toggle);
  // The shifted pair meets on the reference line. In template units the upper button moves from
  // 78-110 to 88-120 with a toggle 10 high; the lower one, at 130-162, is offset by 120 - 130 =
  // -10 to 120-152, directly beneath it.
  m_shifted[1] = m_home[1];
  m_shifted[1].OffsetRect(0, toggle.Height());
  m_shifted[0] = m_home[0];
  m_shifted[0].OffsetRect(0, m_shifted[1].bottom - m_home[0].top);
}

// SetCurSel sends no CBN_SELCHANGE, so OnEditionChange does not run and m_pLayout is set here. The
// index must be that of an existing item.
void CWeldSymDialog::SelectLayout(int index) {
  m_edition.SetCurSel(index);
  m_pLayout = static_cast<CWeldGUICtrl*>(m_edition.GetItemDataPtr(index));
}

// The two ranges are the lower and upper fields. They leave out the symbol buttons (20080, 20119)
// and the id-line toggles (20081, 20120), which stay as they are.
void CWeldSymDialog::HideFields() {
  for (int id = 20082; id <= 20118; ++id)
    if (CWnd* w = GetDlgItem(id)) w->ShowWindow(SW_HIDE);
  for (int id = 20121; id <= 20157; ++id)
    if (CWnd* w = GetDlgItem(id)) w->ShowWindow(SW_HIDE);
  for (int id : {20166, 20167, 20168, 20169, 20170, 20171, 20172, 20160, 20177, 20178})
    if (CWnd* w = GetDlgItem(id)) w->ShowWindow(SW_HIDE);
  // Shown again only for editions that have it; ReadInfo relies on this visibility to decide
  // whether the check counts.
  if (m_pLayout && m_pLayout->HasClosedNote()) GetDlgItem(kClosedNote)->ShowWindow(SW_SHOW);
}

// Needs a selected layout with its combos already filled, because LoadSide selects entries in them
// through m_pLayout. It works on the controls alone, so OnClear and OnRecall can use it without
// touching m_pInfo.
void CWeldSymDialog::LoadInfo(const CWeldSymInfo& info) {
  m_siteWork.SetState(info.SITEWORK == 1 ? 1 : 0);
  m_around.SetState(info.AROUND == 1 ? 1 : 0);
  m_tail.SetState(info.TAIL == 1 ? 1 : 0);
  // The note is a multiline edit, and Windows sends no EN_CHANGE when code sets the text of one,
  // so the tail state loaded above is not overridden by OnNoteChange.
  SetDlgItemText(kNote, info.JoinInstruct());
  static_cast<CButton*>(GetDlgItem(kClosedNote))->SetCheck(info.CLOSENOTE == 1 ? 1 : 0);
  LoadSide(info.m_upper, true);
  LoadSide(info.m_lower, false);
}

void CWeldSymDialog::LoadSide(const CWeldSideInfo& side, bool upper) {
  int s = upper ? 1 : 0;
  CWeldSideControls c = GetSideControls(s);
  m_pLayout->SelectFinish(c.FinishCombo, side.FINISHED);
  m_pLayout->SelectContour(c.ContourCombo, side.SURFACED);
  const struct {
    WeldSideField field;
    const CString* value;
  } edits[] = {{kAngleEdit, &side.ANG},
               {kGapEdit, &side.GAP},
               {kDepthEdit, &side.DEEPORLEGLEN},
               {kSizeEdit, &side.SIZE},
               {kLengthEdit, &side.LENGTH},
               {kCountEdit, &side.LOT},
               {kPitchEdit, &side.PITCH},
               {kAddDepthEdit, &side.ADDDEEPORLEGLEN},
               {kAddSizeEdit, &side.ADDSIZE},
               {kAddLengthEdit, &side.ADDLENGTH},
               {kAddCountEdit, &side.ADDLOT},
               {kAddPitchEdit, &side.ADDPITCH}};
  // Setting the single-line depth edits does send EN_CHANGE, so the size parentheses are updated
  // before LayoutSide has been given the new symbol; its call therefore comes last.
  for (const auto& e : edits)
    if (c.field[e.field]) c.field[e.field]->SetWindowText(*e.value);
  c.PartialCheck->SetCheck(side.PORTION == 1 ? 1 : 0);
  c.FilletAddSwitch->SetState(side.SUMINIKUADD == 1 ? 1 : 0);
  c.IdLineToggle->SetCheck(side.ISOSUBLINE == 1 ? 1 : 0, TRUE);
  m_pLayout->LayoutSide(side.symbol, s);
}

bool CWeldSymDialog::ReadInfo() {
  if (!m_pInfo) return false;
  int index = m_edition.GetCurSel();
  CWeldSymInfo& info = *m_pInfo;
  info.SITEWORK = m_siteWork.GetState() == 1 ? 1 : 0;
  info.AROUND = m_around.GetState() == 1 ? 1 : 0;
  info.TAIL = m_tail.GetState() == 1 ? 1 : 0;
  CString note;
  GetDlgItemText(kNote, note);
  info.SplitInstruct(note);
  for (CString* line : {&info.INSTRUCT1, &info.INSTRUCT2, &info.INSTRUCT3})
    if (Weld_IsBlank(*line)) line->Empty();
  CButton* closed = static_cast<CButton*>(GetDlgItem(kClosedNote));
  // A hidden box keeps its check, so visibility is tested too: an edition without closed notes
  // stores 0 even when the box was ticked under another.
  info.CLOSENOTE = closed->IsWindowVisible() && closed->GetCheck() == 1 ? 1 : 0;
  if (index < 0) return false;
  m_edition.GetLBText(index, info.m_standard);
  m_pLayout->ReadSide(&info.m_upper, 1);
  m_pLayout->ReadSide(&info.m_lower, 0);
  // Without modify the box stays hidden and unchecked, so m_bFlip becomes false.
  m_bFlip = static_cast<CButton*>(GetDlgItem(kFlip))->GetCheck() == 1;
  return true;
}

void CWeldSymDialog::OnOK() {
  if (!m_pInfo) return;
  // EndDialog is called directly and only after a successful read, so with no edition selected the
  // dialog stays open.
  if (ReadInfo()) EndDialog(IDOK);
}

void CWeldSymDialog::OnAddLeader() {
  if (!m_pInfo) return;
  if (ReadInfo()) EndDialog(kResultAddLeader);
}

BOOL CWeldSymDialog::PreTranslateMessage(MSG* msg) {
  // Enter and Escape are consumed for the whole dialog, so neither key triggers OK or Cancel. The
  // note edit therefore does not see Enter either, and its line break is inserted by hand.
  if (msg->message == WM_KEYDOWN && (msg->wParam == VK_RETURN || msg->wParam == VK_ESCAPE)) {
    CWnd* note = GetDlgItem(kNote);
    if (msg->wParam == VK_RETURN && note && ::GetFocus() == note->m_hWnd)
      static_cast<CEdit*>(note)->ReplaceSel(L"\r\n");
    return TRUE;
  }
  return CTvxDialog::PreTranslateMessage(msg);
}

void CWeldSymDialog::OnDestroy() {
  for (HICON icon : m_icons) DestroyIcon(icon);
  m_icons.clear();
  // The layouts are deleted while the combo window still exists, since its item data holds the
  // pointers; m_pLayout would dangle afterwards and is cleared.
  if (m_edition.m_hWnd) {
    for (int i = 0; i < m_edition.GetCount(); ++i) delete static_cast<CWeldGUICtrl*>(m_edition.GetItemDataPtr(i));
    m_edition.ResetContent();
  }
  m_pLayout = nullptr;
  CTvxDialog::OnDestroy();
}

void CWeldSymDialog::OnClear() {
  HideFields();
  // Loads default values only: the edition, the flip box and the caller's info stay as they are.
  LoadInfo(CWeldSymInfo());
}

void CWeldSymDialog::OnRecall() {
  CWeldSymInfo* last = Weld_SymInfo();
  if (!last) return;
  int index = 0;
  // Here the whole name has to match, ignoring case, unlike the prefix search in OnInitDialog; no
  // match selects entry 0.
  for (int i = 0; i < m_edition.GetCount(); ++i) {
    CString item;
    m_edition.GetLBText(i, item);
    if (item.CompareNoCase(last->m_standard) == 0) {
      index = i;
      break;
    }
  }
  SelectLayout(index);
  HideFields();
  m_pLayout->LoadSymbolButtons(&m_symUpper, &m_symLower);
  m_pLayout->FillContourCombos(&m_contourUpper, &m_contourLower);
  m_pLayout->FillFinishCombos(&m_finishUpper, &m_finishLower);
  LoadInfo(*last);
  m_addUpper.SetState(last->m_upper.SUMINIKUADD == 1 ? 1 : 0);
  m_addLower.SetState(last->m_lower.SUMINIKUADD == 1 ? 1 : 0);
  UpdateAddFields(1);
  UpdateAddFields(0);
}

void CWeldSymDialog::OnSwap() {
  CWeldSideControls up = GetSideControls(1), lo = GetSideControls(0);
  auto swapText = [](CWnd* a, CWnd* b) {
    CString ta, tb;
    a->GetWindowText(ta);
    b->GetWindowText(tb);
    a->SetWindowText(tb);
    b->SetWindowText(ta);
  };
  for (WeldSideField f : {kDepthEdit, kSizeEdit, kGapEdit, kAngleEdit, kLengthEdit, kCountEdit, kPitchEdit})
    swapText(up.field[f], lo.field[f]);
  int check = m_partialUpper.GetCheck();
  m_partialUpper.SetCheck(m_partialLower.GetCheck());
  m_partialLower.SetCheck(check);
  // Indices are exchanged, not values, which relies on both combos being filled alike by the
  // current layout.
  int contour = m_contourUpper.GetCurSel();
  m_contourUpper.SetCurSel(m_contourLower.GetCurSel());
  m_contourLower.SetCurSel(contour);
  int finish = m_finishUpper.GetCurSel();
  m_finishUpper.SetCurSel(m_finishLower.GetCurSel());
  m_finishLower.SetCurSel(finish);
  // Read before LayoutSide runs, because the new layouts may change the switches. The old states
  // are applied crosswise below, and only where the switch is visible for the new symbol.
  int addUpper = m_addUpper.GetState(), addLower = m_addLower.GetState();
  for (WeldSideField f : {kAddDepthEdit, kAddSizeEdit, kAddLengthEdit, kAddCountEdit, kAddPitchEdit})
    swapText(up.field[f], lo.field[f]);
  int u = m_symUpper.GetSymbol(), l = m_symLower.GetSymbol();
  // The symbols cross over: with a fillet above and none below, the upper side is laid out for
  // none and the lower for the fillet.
  m_pLayout->LayoutSide(l, 1);
  m_pLayout->LayoutSide(u, 0);
  if (m_addUpper.IsWindowVisible() && addLower == 1) m_addUpper.SetState(1);
  if (m_addLower.IsWindowVisible() && addUpper == 1) m_addLower.SetState(1);
  UpdateAddFields(1);
  UpdateAddFields(0);
}

void CWeldSymDialog::OpenPalette(int side) {
  if (!m_pLayout) return;
  CWeldSymButton& clicked = side ? m_symUpper : m_symLower;
  CWeldSymButton& other = side ? m_symLower : m_symUpper;
  CWeldSelectDialog palette;
  palette.SetTable(m_pLayout->GetSymbolTable(), m_pLayout->GetSymbolCount(), clicked.GetSymbol());
  if (palette.DoModal() != IDOK) return;
  // The layout gets both current symbols along with the choice, so the other side can be taken
  // into account and not just the clicked one.
  m_pLayout->ApplySelection(palette.GetSelection(), side, clicked.GetSymbol(), other.GetSymbol());
}

void CWeldSymDialog::OnSymbolUpper() {
  OpenPalette(1);
}

void CWeldSymDialog::OnSymbolLower() {
  OpenPalette(0);
}

void CWeldSymDialog::OnEditionChange() {
  int index = m_edition.GetCurSel();
  auto* chosen = index >= 0 ? static_cast<CWeldGUICtrl*>(m_edition.GetItemDataPtr(index)) : nullptr;
  // Choosing the current edition again changes nothing, so the fields are not rebuilt.
  if (!chosen || chosen == m_pLayout) return;
  int upper = kWeldNone, lower = kWeldNone;
  // Everything that depends on the old edition is taken while m_pLayout and the combo entries
  // still belong to it: the symbols are mapped, and contour and finish are read as text, because
  // an index need not mean the same in the new edition's lists.
  chosen->MapSymbols(m_pLayout, m_symUpper.GetSymbol(), m_symLower.GetSymbol(), upper, lower);
  CString contourU, contourL, finishU, finishL;
  m_pLayout->ReadContour(&m_contourUpper, &m_contourLower, contourU, contourL);
  m_pLayout->ReadFinish(&m_finishUpper, &m_finishLower, finishU, finishL);
  m_pLayout = chosen;
  HideFields();
  m_pLayout->LoadSymbolButtons(&m_symUpper, &m_symLower);
  m_pLayout->FillContourCombos(&m_contourUpper, &m_contourLower);
  m_pLayout->FillFinishCombos(&m_finishUpper, &m_finishLower);
  m_pLayout->SelectContour(&m_contourUpper, contourU);
  m_pLayout->SelectFinish(&m_finishUpper, finishU);
  m_pLayout->SelectContour(&m_contourLower, contourL);
  m_pLayout->SelectFinish(&m_finishLower, finishL);
  m_pLayout->LayoutSide(upper, 1);
  m_pLayout->LayoutSide(lower, 0);
  Invalidate();
}

// At most one side lies on the identification line.
void CWeldSymDialog::OnIdLineUpper() {
  m_idLower.SetCheck(0, TRUE);
}

void CWeldSymDialog::OnIdLineLower() {
  m_idUpper.SetCheck(0, TRUE);
}

void CWeldSymDialog::UpdateFinish(int side) {
  CWeldSideControls c = GetSideControls(side);
  // Entry 0 of the contour list and no selection (-1) both hide the finish, as does edition code
  // 4, the one the other handlers treat as ISO.
  bool show = c.ContourCombo->IsWindowVisible() && m_pLayout && m_pLayout->EditionCode() != 4 &&
              c.ContourCombo->GetCurSel() > 0;
  c.FinishCombo->ShowWindow(show ? SW_SHOW : SW_HIDE);
  c.field[kFinishLabel]->ShowWindow(show ? SW_SHOW : SW_HIDE);
}

void CWeldSymDialog::OnContourUpper() {
  UpdateFinish(1);
}

void CWeldSymDialog::OnContourLower() {
  UpdateFinish(0);
}

void CWeldSymDialog::UpdateAddFields(int side) {
  CWeldSideControls c = GetSideControls(side);
  bool on = c.FilletAddSwitch->GetState() == 1;
  bool iso = m_pLayout && m_pLayout->EditionCode() == 4;
  for (WeldSideField f : {kAddDepthEdit, kAddDepthLabel, kAddSizeEdit, kAddSizeLabel, kAddLengthEdit, kAddLengthLabel,
                          kAddCountEdit, kAddCountLabel, kAddPitchEdit, kAddPitchLabel, kAddOpenParen, kAddPitchParen})
    c.field[f]->ShowWindow(on ? SW_SHOW : SW_HIDE);
  CString depth;
  c.field[kAddDepthEdit]->GetWindowText(depth);
  // With the switch on and a depth of 5, other editions show the size parentheses and no closing
  // one; for code 4 it is the reverse. Without a depth the size parentheses stay hidden in each
  // case.
  c.field[kAddSizeParen]->ShowWindow(on && !iso && !depth.IsEmpty() ? SW_SHOW : SW_HIDE);
  c.field[kAddCloseParen]->ShowWindow(on && iso ? SW_SHOW : SW_HIDE);
}

void CWeldSymDialog::OnAddUpper() {
  UpdateAddFields(1);
}

void CWeldSymDialog::OnAddLower() {
  UpdateAddFields(0);
}

void CWeldSymDialog::UpdateSizeParen(int side) {
  CWeldSideControls c = GetSideControls(side);
  int symbol = c.SymbolButton->GetSymbol();
  bool iso = m_pLayout && m_pLayout->EditionCode() == 4;
  if (iso) {
    c.field[kSizeParen]->ShowWindow(SW_HIDE);
    return;
  }
  // For other symbols the parentheses are left as they were; only these three depend on whether a
  // depth was entered. Emptying the depth hides the pair, typing 5 shows it.
  if (symbol != kWeldFillet && symbol != kWeldStaggered && symbol != kWeldEqualStaggered) return;
  CString depth;
  c.field[kDepthEdit]->GetWindowText(depth);
  c.field[kSizeParen]->ShowWindow(depth.IsEmpty() ? SW_HIDE : SW_SHOW);
}

void CWeldSymDialog::UpdateAddSizeParen(int side) {
  CWeldSideControls c = GetSideControls(side);
  bool iso = m_pLayout && m_pLayout->EditionCode() == 4;
  CString depth;
  c.field[kAddDepthEdit]->GetWindowText(depth);
  // The same condition as in UpdateAddFields, evaluated again at each change of the depth text;
  // change the two together.
  bool show = c.FilletAddSwitch->GetState() == 1 && !iso && !depth.IsEmpty();
  c.field[kAddSizeParen]->ShowWindow(show ? SW_SHOW : SW_HIDE);
}

void CWeldSymDialog::OnDepthUpper() {
  UpdateSizeParen(1);
}

void CWeldSymDialog::OnDepthLower() {
  UpdateSizeParen(0);
}

void CWeldSymDialog::OnAddDepthUpper() {
  UpdateAddSizeParen(1);
}

void CWeldSymDialog::OnAddDepthLower() {
  UpdateAddSizeParen(0);
}

void CWeldSymDialog::OnNoteChange() {
  CString note;
  GetDlgItemText(kNote, note);
  // Typing a note turns the tail on, and deleting it or leaving only spaces turns it off, even if
  // the user had set it by hand.
  m_tail.SetState(Weld_IsBlank(note) ? 0 : 1);
}

// The tail stays while the note holds text.
void CWeldSymDialog::OnTail() {
  CString note;
  GetDlgItemText(kNote, note);
  // With a blank note the click's own result stands, so a tail without text is possible.
  if (!Weld_IsBlank(note)) m_tail.SetState(1);
}
