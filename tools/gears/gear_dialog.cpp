/*
 * Builds the gear dialog's two templates in code, registers them and runs the dialog: a main
 * window whose tab control holds one page object per kind of gear. Text goes from the boxes into
 * the page's string fields, as a TvxGearTexts through Gear_Calculate and back the same way, while
 * the numbers stay in m_results. OK calculates again, checks, stores the entries and then closes.
 * The templates have to be registered before the dialog is shown, and the results read before it
 * is deleted, because it owns the pages.
 */
#include "gear_dialog.h"

#include "mfc/print.h"
#include "tvx_pictures.h"

namespace {

constexpr UINT kStatic = static_cast<UINT>(-1);
constexpr DWORD kEdit = ES_AUTOHSCROLL | WS_BORDER | WS_TABSTOP;
constexpr DWORD kReadOnly = ES_AUTOHSCROLL | ES_READONLY | WS_BORDER | WS_TABSTOP;
constexpr DWORD kPush = BS_PUSHBUTTON | WS_TABSTOP;

const wchar_t* const kTabNames[2] = {L"外歯車", L"内歯車"};
const wchar_t* const kSections[2] = {L"OuterGearProps", L"InnerGearProps"};

HINSTANCE GearInstance() {
  return GetModuleHandleW(L"TvxUtil01.arx");
}

// The edits 102 to 104 must stay consecutive, since OnInitDialog finds them as 102 + i. The tab
// control is owner-drawn, which brings its painting to OnDrawItem, and the static "#111" refers to
// the picture that Gear_EnsureResources registers.
TvxDlgTemplate MainTemplate() {
  TvxDlgTemplate d;
  d.id = CInvGearDrawDialog::IDD;
  d.caption = L"- Involute GEAR 自動作図 -";
  d.cx = 312;
  d.cy = 327;
  d.pointSize = 8;
  d.items = {
      {kStatic, L"Static", L"型　　式 ：", 0, 14, 12, 36, 8},
      {102, L"Edit", L"", kEdit, 50, 9, 242, 14},
      {kStatic, L"Static", L"品　　名 ：", 0, 14, 32, 36, 8},
      {103, L"Edit", L"", kEdit, 50, 29, 242, 14},
      {kStatic, L"Static", L"コメント ：", 0, 18, 52, 32, 8},
      {104, L"Edit", L"", kEdit, 50, 49, 242, 14},
      {105, L"SysTabControl32", L"", TCS_OWNERDRAWFIXED | TCS_FIXEDWIDTH | WS_TABSTOP, 6, 72, 300, 216},
      {kStatic, L"Static", L"#111", SS_BITMAP, 7, 297, 55, 22},
      {100, L"Button", L"グループ化して作図", BS_AUTOCHECKBOX | WS_TABSTOP, 93, 293, 73, 8},
      {IDOK, L"Button", L"作図実行", BS_DEFPUSHBUTTON | WS_TABSTOP, 92, 304, 77, 17},
      {IDCANCEL, L"Button", L"キャンセル", kPush, 180, 304, 60, 17},
      {101, L"Button", L"印　刷", kPush, 262, 294, 42, 27},
  };
  return d;
}

// Without WS_VISIBLE a page stays hidden until ShowPage shows it. The radio buttons 108, 125 and
// 126 must keep this order: DDX_Radio numbers them 0, 1, 2 from the one with WS_GROUP, and
// m_nInput is used as a TvxGearChoice. Their captions are separate labels with SS_NOTIFY, so that
// a click on the text reaches OnCommand. Label 127 is empty here because its text differs between
// the two pages.
TvxDlgTemplate PageTemplate() {
  TvxDlgTemplate d;
  d.id = CPage12Common::IDD;
  d.style = WS_CHILD | DS_CONTROL | DS_SETFONT;
  d.cx = 290;
  d.cy = 197;
  d.pointSize = 8;
  auto label = [](const wchar_t* text, int x, int y, int cx, UINT id = kStatic, DWORD style = 0) {
    return TvxDlgItem{id, L"Static", text, style, x, y, cx, 8};
  };
  // Editable unless kReadOnly is passed; the read-only boxes 112, 113, 119 and 120 show calculated
  // values.
  auto edit = [](UINT id, int x, int y, DWORD style = kEdit) { return TvxDlgItem{id, L"Edit", L"", style, x, y, 67, 14}; };
  d.items = {
      label(L"歯　数 ：", 8, 11, 56),
      edit(106, 66, 8),
      label(L"圧力角 ：", 8, 30, 56),
      edit(109, 66, 27),
      label(L"モジュール ：", 8, 49, 56),
      edit(110, 66, 46),
      {107, L"Button", L"全クリア", kPush, 139, 7, 42, 16},
      {128, L"Button", L"直前ﾃﾞｰﾀ", kPush, 189, 7, 42, 16},
      {111, L"Button", L"計　算", kPush, 240, 3, 43, 22},
      label(L"基準ピッチ円直径 ：", 140, 30, 72),
      edit(112, 213, 27, kReadOnly),
      label(L"基礎円直径 ：", 140, 49, 72),
      edit(113, 213, 46, kReadOnly),
      {kStatic, L"Button", L"", BS_GROUPBOX, 4, 63, 282, 87},
      {108, L"Button", L"マタギ歯厚", BS_AUTORADIOBUTTON | WS_GROUP | WS_TABSTOP, 9, 75, 9, 8},
      {125, L"Button", L"", BS_AUTORADIOBUTTON, 9, 94, 9, 8},
      {126, L"Button", L"", BS_AUTORADIOBUTTON, 9, 113, 9, 8},
      label(L"マタギ歯厚 ：", 20, 75, 44, 130, SS_NOTIFY),
      label(L"", 20, 94, 44, 127, SS_NOTIFY),
      label(L"転位係数 ：", 20, 113, 44, 131, SS_NOTIFY),
      edit(114, 66, 72),
      edit(115, 66, 91),
      edit(116, 66, 110),
      label(L"マタギ歯数 ：", 140, 75, 72),
      edit(117, 213, 72),
      label(L"ピン径 ：", 140, 94, 72),
      edit(118, 213, 91),
      label(L"転位量 ：", 140, 113, 72),
      edit(119, 213, 110, kReadOnly),
      label(L"基準ピッチ円上の円弧歯厚 ：", 110, 132, 102),
      edit(120, 213, 129, kReadOnly),
      label(L"大　径 ：", 8, 161, 56),
      edit(121, 66, 158),
      label(L"小　径 ：", 8, 181, 56),
      edit(122, 66, 178),
      label(L"歯先Ｒ ：", 140, 161, 72),
      edit(123, 213, 158),
      label(L"歯元Ｒ ：", 140, 181, 72),
      edit(124, 213, 178),
  };
  return d;
}

std::wstring W(const CString& s) {
  return s.GetString();
}

// The stored keys of a page, in the order of the recalled fields.
const wchar_t* const kKeys[12] = {L"Hasu",       L"AtsuryokuKaku", L"Module",      L"MatagiHaatsu",
                                  L"TeniFactor", L"MatagiHasu",    L"OverPinDia",  L"PinDiameter",
                                  L"LargeDiameter", L"SmallDiameter", L"TopRadius", L"BtmRadius"};

// The internal kind and index 2 give "AppData/InnerGearProps/Module". Each kind has its own
// section, so storing one page leaves the other's values alone. Changing a key or section name
// would lose what is already stored under it.
std::wstring KeyName(int kind, int i) {
  return std::wstring(L"AppData/") + kSections[kind == kTvxGearInternal ? 1 : 0] + L"/" + kKeys[i];
}

}  // namespace

// A template is registered only when the lookup does not find it, so this can be called before
// each run of the dialog. When the module is not loaded, GearInstance gives null and the module
// name passed on is empty.
void Gear_EnsureResources() {
  HINSTANCE inst = GearInstance();
  std::wstring module = inst ? tvx_module_file_name(inst) : std::wstring();
  if (!tvx_find_dialog(inst, CInvGearDrawDialog::IDD)) tvx_register_dialog(module, MainTemplate());
  if (!tvx_find_dialog(inst, CPage12Common::IDD)) tvx_register_dialog(module, PageTemplate());
  Tvx_RegisterPictureFiles(inst, {{111, "GEARS/INVGEAR.BMP", true}});
}

// ---- CImeEditCtr -------------------------------------------------------------------------------

BEGIN_MESSAGE_MAP(CImeEditCtr, CEdit)
ON_CONTROL_REFLECT(EN_SETFOCUS, &CImeEditCtr::OnSetFocusReflect)
END_MESSAGE_MAP()

void CImeEditCtr::OnSetFocusReflect() {
  // In mode -1 m_saved also stays false, so losing the focus restores nothing.
  if (m_nImeMode == -1) return;
  HIMC himc = ImmGetContext(m_hWnd);
  if (!himc) return;
  // The user's state is read before it is changed, and m_saved is set only after a context was
  // obtained; OnKillFocus therefore never restores from unset members.
  ImmGetConversionStatus(himc, &m_conversion, &m_sentence);
  m_open = ImmGetOpenStatus(himc);
  m_saved = true;
  ImmSetOpenStatus(himc, m_nImeMode != 0);
  ImmSetConversionStatus(himc, m_nImeMode != 0 ? IME_CMODE_NATIVE | IME_CMODE_FULLSHAPE : 0, m_sentence);
  ImmReleaseContext(m_hWnd, himc);
}

void CImeEditCtr::OnKillFocus(CWnd* next) {
  CEdit::OnKillFocus(next);
  if (m_nImeMode == -1 || !m_saved) return;
  // Cleared before the context is asked for, so a saved state is restored at most once.
  m_saved = false;
  HIMC himc = ImmGetContext(m_hWnd);
  if (!himc) return;
  ImmSetOpenStatus(himc, m_open);
  ImmSetConversionStatus(himc, m_conversion, m_sentence);
  ImmReleaseContext(m_hWnd, himc);
}

// ---- CPage12Common -----------------------------------------------------------------------------

namespace {
// The boxes that take typing, in the order of m_edits. Another editable box needs an entry here,
// and the array sizes and the loop count in OnInitDialog raised with it.
const UINT kImeEdits[12] = {106, 109, 110, 114, 115, 116, 117, 118, 121, 122, 123, 124};
}

CPage12Common::CPage12Common(int kind, const wchar_t* pinLabel)
    : CDialog(IDD, nullptr), m_nKind(kind), m_strPinLabel(pinLabel) {}

// Mode 0 closes the input method in these boxes, so that digits arrive as half-width characters.
// The base call at the end runs DoDataExchange and so fills the boxes and sets the radio button
// from the fields.
BOOL CPage12Common::OnInitDialog() {
  for (int i = 0; i < 12; ++i) {
    m_edits[i].m_nImeMode = 0;
    m_edits[i].SubclassDlgItem(kImeEdits[i], this);
  }
  SetDlgItemText(127, m_strPinLabel);
  return CDialog::OnInitDialog();
}

// The sixteen boxes are exchanged as plain strings, so a malformed number does not fail here;
// judging the texts is left to Gear_Calculate.
void CPage12Common::DoDataExchange(CDataExchange* dx) {
  DDX_Text(dx, 106, m_z);
  DDX_Text(dx, 109, m_alpha);
  DDX_Text(dx, 110, m_m);
  DDX_Text(dx, 112, m_d);
  DDX_Text(dx, 113, m_db);
  DDX_Text(dx, 114, m_W);
  DDX_Text(dx, 115, m_M);
  DDX_Text(dx, 116, m_x);
  DDX_Text(dx, 117, m_k);
  DDX_Text(dx, 118, m_dp);
  DDX_Text(dx, 119, m_xm);
  DDX_Text(dx, 120, m_s);
  DDX_Text(dx, 121, m_da);
  DDX_Text(dx, 122, m_df);
  DDX_Text(dx, 123, m_ra);
  DDX_Text(dx, 124, m_rf);
  DDX_Radio(dx, 108, m_nInput);
}

BOOL CPage12Common::PreTranslateMessage(MSG* msg) {
  // Neither key may close the dialog from inside a page.
  if (msg->message == WM_KEYDOWN && (msg->wParam == VK_ESCAPE || msg->wParam == VK_RETURN)) return TRUE;
  return CDialog::PreTranslateMessage(msg);
}

BOOL CPage12Common::OnCommand(WPARAM wParam, LPARAM lParam) {
  const UINT id = LOWORD(wParam);
  // STN_CLICKED has the same value 0 as BN_CLICKED, so clicks on the labels 130, 127 and 131 pass
  // this test too.
  if (HIWORD(wParam) != BN_CLICKED) return CDialog::OnCommand(wParam, lParam);
  switch (id) {
    case 107:
      // The choice stays as shown, so it is read before the boxes are emptied.
      UpdateData(TRUE);
      SetTexts(TvxGearTexts{});
      UpdateData(FALSE);
      return TRUE;
    case 128:
      // Recall replaces the texts but not m_nInput; without this read the write below would set
      // the radio buttons back to an older choice.
      UpdateData(TRUE);
      Recall();
      UpdateData(FALSE);
      return TRUE;
    case 111:
      Calculate();
      return TRUE;
    case 130:
    case 127:
    case 131:
      // What was typed is taken first; writing stale fields back would lose it.
      UpdateData(TRUE);
      m_nInput = id == 130 ? kTvxGivenW : id == 127 ? kTvxGivenM : kTvxGivenX;
      UpdateData(FALSE);
      return TRUE;
    default:
      return CDialog::OnCommand(wParam, lParam);
  }
}

// The order is that of the members of TvxGearTexts. They all have the same type, so a swapped pair
// would still compile and put a value into the wrong box.
TvxGearTexts CPage12Common::Texts() const {
  return {W(m_z), W(m_alpha), W(m_m), W(m_d),  W(m_db), W(m_W),  W(m_M),  W(m_x),
          W(m_k), W(m_dp),    W(m_xm), W(m_s), W(m_da), W(m_df), W(m_ra), W(m_rf)};
}

void CPage12Common::SetTexts(const TvxGearTexts& t) {
  m_z = t.z.c_str();
  m_alpha = t.alpha.c_str();
  m_m = t.m.c_str();
  m_d = t.d.c_str();
  m_db = t.db.c_str();
  m_W = t.W.c_str();
  m_M = t.M.c_str();
  m_x = t.x.c_str();
  m_k = t.k.c_str();
  m_dp = t.dp.c_str();
  m_xm = t.xm.c_str();
  m_s = t.s.c_str();
  m_da = t.da.c_str();
  m_df = t.df.c_str();
  m_ra = t.ra.c_str();
  m_rf = t.rf.c_str();
}

// Works on a copy of the texts: when Gear_Calculate fails, whatever it wrote is dropped and the
// boxes keep the user's entries. m_results then still holds the last successful values, so
// m_bCalculated must be tested before they are used, as OnOK does.
void CPage12Common::Calculate() {
  UpdateData(TRUE);
  TvxGearTexts texts = Texts();
  TvxGearResults results;
  std::wstring alert;
  if (!Gear_Calculate(m_nKind, m_nInput, texts, &results, &alert)) {
    m_bCalculated = 0;
    acedAlert(alert.c_str());
    return;
  }
  SetTexts(texts);
  m_results = results;
  m_bCalculated = 1;
  UpdateData(FALSE);
}

// The order must match kKeys and the array in Recall: index 3 is m_W under MatagiHaatsu, index 6
// is m_M under OverPinDia. The calculated d, db, xm and s are not stored.
void CPage12Common::Store() const {
  const CString* values[12] = {&m_z, &m_alpha, &m_m, &m_W, &m_x, &m_k, &m_M, &m_dp, &m_da, &m_df, &m_ra, &m_rf};
  for (int i = 0; i < 12; ++i) acedSetCfg(KeyName(m_nKind, i).c_str(), values[i]->GetString());
}

void CPage12Common::Recall() {
  CString* values[12] = {&m_z, &m_alpha, &m_m, &m_W, &m_x, &m_k, &m_M, &m_dp, &m_da, &m_df, &m_ra, &m_rf};
  for (int i = 0; i < 12; ++i) {
    ACHAR buffer[100];
    // A key that cannot be read, such as one not stored yet, gives an empty box.
    if (acedGetCfg(KeyName(m_nKind, i).c_str(), buffer, 100) != RTNORM) buffer[0] = 0;
    *values[i] = buffer;
  }
  // These were not stored; they are emptied so that results of earlier entries do not stand beside
  // the recalled ones.
  m_d.Empty();
  m_db.Empty();
  m_xm.Empty();
  m_s.Empty();
}

// ---- CInvGearDrawDialog ------------------------------------------------------------------------

CInvGearDrawDialog::CInvGearDrawDialog(CWnd* parent) : CDialog(IDD, parent) {}

// The pages are created in OnInitDialog; if the dialog was never shown both pointers are null,
// which delete accepts.
CInvGearDrawDialog::~CInvGearDrawDialog() {
  delete m_pExternal;
  delete m_pInternal;
}

BOOL CInvGearDrawDialog::OnInitDialog() {
  m_tab.SubclassDlgItem(105, this);
  // Model and part name leave the input method alone; the comment box opens it in native
  // full-shape mode.
  const int modes[3] = {-1, -1, 1};
  for (int i = 0; i < 3; ++i) {
    m_edits[i].m_nImeMode = modes[i];
    m_edits[i].SubclassDlgItem(102 + i, this);
  }
  CDialog::OnInitDialog();
  // The tabs are inserted in the order of TvxGearKind, so the selected index can be compared with
  // the kind: 0 external, 1 internal.
  m_tab.InsertItem(0, kTabNames[0]);
  m_tab.InsertItem(1, kTabNames[1]);
  m_pExternal = new CPage12Common(kTvxGearExternal, L"　Ｏ　Ｐ　Ｄ ：");
  m_pInternal = new CPage12Common(kTvxGearInternal, L"　Ｂ　Ｐ　Ｄ ：");
  for (CPage12Common* page : {m_pExternal, m_pInternal}) {
    // The tab control is the parent, so the offset 7, 25 counts from its corner and leaves room
    // for the row of tabs. SWP_NOSIZE keeps the template's size in spite of the two zeros.
    page->Create(CPage12Common::IDD, &m_tab);
    page->SetWindowPos(nullptr, 7, 25, 0, 0, SWP_NOSIZE | SWP_NOZORDER);
  }
  m_tab.SetCurSel(0);
  ShowPage(kTvxGearExternal);
  return TRUE;
}

void CInvGearDrawDialog::DoDataExchange(CDataExchange* dx) {
  DDX_Text(dx, 102, m_model);
  DDX_Text(dx, 103, m_name);
  DDX_Text(dx, 104, m_comment);
  DDX_Check(dx, 100, m_bGroup);
}

// Does nothing while the pages do not exist yet; afterwards one page is visible and the other
// hidden.
void CInvGearDrawDialog::ShowPage(int kind) {
  if (!m_pExternal || !m_pInternal) return;
  Page(kind)->ShowWindow(SW_SHOW);
  Page(kind == kTvxGearInternal ? kTvxGearExternal : kTvxGearInternal)->ShowWindow(SW_HIDE);
}

BOOL CInvGearDrawDialog::OnNotify(WPARAM wParam, LPARAM lParam, LRESULT* result) {
  auto* header = reinterpret_cast<NMHDR*>(lParam);
  if (header && header->idFrom == 105 && header->code == TCN_SELCHANGE) {
    // An index other than 1, including -1 for no selection, counts as external.
    ShowPage(m_tab.GetCurSel() == kTvxGearInternal ? kTvxGearInternal : kTvxGearExternal);
    *result = 0;
    return TRUE;
  }
  return CDialog::OnNotify(wParam, lParam, result);
}

// Paints the tab and, in the same colour, the area behind the pages, so that the two look joined.
// AdjustRect with FALSE turns the control's client rectangle into that display area.
void CInvGearDrawDialog::OnDrawItem(int id, LPDRAWITEMSTRUCT dis) {
  if (id != 105 || !dis || dis->CtlType != ODT_TAB) {
    CDialog::OnDrawItem(id, dis);
    return;
  }
  const int item = static_cast<int>(dis->itemID);
  const COLORREF colour = item == 0 ? RGB(215, 220, 224) : RGB(254, 244, 200);
  CDC dc;
  dc.Attach(dis->hDC);
  CBrush brush(colour);
  dc.FillRect(&dis->rcItem, &brush);
  CRect area;
  m_tab.GetClientRect(&area);
  m_tab.AdjustRect(FALSE, &area);
  dc.FillRect(&area, &brush);
  dc.SetBkColor(colour);
  if (item == 0 || item == 1) dc.TextOut(dis->rcItem.left + 30, dis->rcItem.top + 2, kTabNames[item]);
  // The DC is borrowed from the message; without Detach the destructor of CDC would delete it.
  dc.Detach();
}

BOOL CInvGearDrawDialog::OnCommand(WPARAM wParam, LPARAM lParam) {
  if (LOWORD(wParam) == 101 && HIWORD(wParam) == BN_CLICKED) {
    Print();
    return TRUE;
  }
  return CDialog::OnCommand(wParam, lParam);
}

// Calculates again because the boxes may have been edited since the button was pressed. Each early
// return leaves the dialog open with its entries. Store runs after both checks have passed, so a
// rejected gear does not replace the stored one. The base call also reads the main dialog's own
// boxes, m_bGroup among them, before it ends the dialog.
void CInvGearDrawDialog::OnOK() {
  m_nKind = m_tab.GetCurSel() == kTvxGearInternal ? kTvxGearInternal : kTvxGearExternal;
  CPage12Common* page = Page(m_nKind);
  page->Calculate();
  if (!page->m_bCalculated) return;
  std::wstring alert = Gear_CheckForDrawing(page->m_results);
  if (!alert.empty()) {
    acedAlert(alert.c_str());
    return;
  }
  page->Store();
  CDialog::OnOK();
}

// Prints the selected page as it stands on screen, without calculating. The main dialog's
// UpdateData does not reach the page's boxes, so each needs its own call. The printer DC belongs
// to this method, which deletes it after the report.
void CInvGearDrawDialog::Print() {
  CPrintDialog pd(FALSE, PD_NOSELECTION | PD_NOPAGENUMS | PD_USEDEVMODECOPIESANDCOLLATE | PD_HIDEPRINTTOFILE, this);
  if (pd.DoModal() != IDOK) return;
  HDC hdc = pd.GetPrinterDC();
  if (!hdc) return;
  const int kind = m_tab.GetCurSel() == kTvxGearInternal ? kTvxGearInternal : kTvxGearExternal;
  UpdateData(TRUE);
  Page(kind)->UpdateData(TRUE);
  Gear_PrintReport(hdc, Gear_ReportText(kind, W(m_model), W(m_name), W(m_comment), Page(kind)->Texts()));
  ::DeleteDC(hdc);
}

std::wstring Gear_ReportText(int kind, const std::wstring& model, const std::wstring& name,
                             const std::wstring& comment, const TvxGearTexts& t) {
  const bool internal = kind == kTvxGearInternal;
  // A null value marks the heading, which is completed with the tab name to 計算結果   [外歯車]. The
  // other entries point at the caller's strings, which outlive the array.
  const std::pair<const wchar_t*, const std::wstring*> lines[] = {
      {L"計算結果   [", nullptr},
      {L"型  式   : ", &model},
      {L"品  名   : ", &name},
      {L"コメント : ", &comment},
      {L"歯  数                   : ", &t.z},
      {L"圧力角                   : ", &t.alpha},
      {L"モジュール               : ", &t.m},
      {L"基準ピッチ円直径         : ", &t.d},
      {L"基礎円直径               : ", &t.db},
      {L"マタギ歯厚               : ", &t.W},
      {internal ? L"Ｂ Ｐ Ｄ                 : " : L"Ｏ Ｐ Ｄ                 : ", &t.M},
      {L"転位係数                 : ", &t.x},
      {L"転位量                   : ", &t.xm},
      {L"マタギ歯数               : ", &t.k},
      {L"ピン径                   : ", &t.dp},
      {L"基準ピッチ円上の円弧歯厚 : ", &t.s},
      {L"大  径                   : ", &t.da},
      {L"小  径                   : ", &t.df},
      {L"歯先Ｒ                   : ", &t.ra},
      {L"歯元Ｒ                   : ", &t.rf},
  };
  std::wstring text;
  for (const auto& [head, value] : lines) {
    text += head;
    text += value ? *value : std::wstring(kTabNames[internal ? 1 : 0]) + L"]";
    text += L"\n------------------------------------------------\n";
  }
  return text;
}

bool Gear_PrintReport(HDC hdc, const std::wstring& text) {
  DOCINFOW info{static_cast<int>(sizeof(DOCINFOW)), L"Involute歯車計算", nullptr, nullptr, 0};
  if (StartDocW(hdc, &info) <= 0) {
    AfxMessageBox(L"プリンターエラー!", MB_OK | MB_ICONSTOP);
    return false;
  }
  StartPage(hdc);
  RECT rc{100, 100, 1000, 1000};
  // DT_CALCRECT draws nothing and fits rc to the text, so that the second call does not clip it at
  // the starting size. The measured rectangle is then moved until its top left corner lies at 400,
  // 400 in the units of the DC.
  DrawTextW(hdc, text.c_str(), -1, &rc, DT_LEFT | DT_CALCRECT);
  OffsetRect(&rc, 400 - rc.left, 400 - rc.top);
  DrawTextW(hdc, text.c_str(), -1, &rc, DT_LEFT);
  EndPage(hdc);
  EndDoc(hdc);
  return true;
}
