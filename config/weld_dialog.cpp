// The welding-symbol settings dialog, its line-type combo and the custom arrow-block selection.
#include "weld_dialog.h"

#include <cmath>

#include "cfg_module.h"
#include "cfg_util.h"
#include "ed/graphics.h"
#include "tvx_bind.h"
#include "tvx_productname.h"
#include "tvx_settings.h"
#include "tvx_statics.h"
#include "tvx_symtab.h"

namespace {

// Shared by labels and frames that no code addresses; label 521 has its own id because
// OnInitDialog rewrites its text.
constexpr UINT kStatic = static_cast<UINT>(-1);
constexpr UINT kCheckEditMessage = WM_APP + 0x1A1;
constexpr const TCHAR* kCaption = L"溶接記号の設定";

// AutoCAD's own arrowhead blocks, the anonymous and layout blocks, the parametric-symbol loader's
// block and the parts-reference block.
const TCHAR* const kExcludedPrefixes[] = {
    L"*MODEL_SPACE", L"*PAPER_SPACE", L"*",         L"_ARCHTICK",    L"_BOXBLANK", L"_BOXFILLED",
    L"_CLOSED",      L"_CLOSEDBLANK", L"_DATUMBLANK", L"_DATUMFILLED", L"_DOTBLANK", L"_INTEGRAL",
    L"_OBLIQUE",     L"_OPEN",        L"_OPEN30",    L"_OPEN90",      L"_DOT",      L"_DOTSMALL",
    L"_ORIGIN",      L"_ORIGIN2",     L"_SMALL",     L"PELMARV2_LOAD_PDF_INITIAL_BLOCK", L"Tvx_PartsDeference",
};

// The chosen text itself goes into record member 7 and is searched again when the dialog opens, so
// a changed spelling, even the double space after ISO, would make stored records fall back to the
// first entry.
const TCHAR* const kStandards[] = {L"JIS Z3021:1981", L"JIS Z3021:1987", L"JIS Z3021:2000", L"ISO  2553:1992",
                                   L"JIS Z3021:2010"};

// Edits and the record members they show, in the order OK checks them.
struct EditMember {
  int id, member;
};
// Members 0, 1, 3, 4, 7 and 8 are shown by combos and transferred separately in ShowRecord and
// OnOK.
const EditMember kEdits[] = {{524, 2},  {527, 5},  {528, 6},  {532, 10}, {533, 11}, {534, 12},
                             {535, 13}, {536, 14}, {537, 15}, {538, 16}, {539, 17}, {540, 18}};

CString ReadCmn(const CString& key, const TCHAR* def) {
  TCHAR value[256] = L"";
  Tvx_GetCfgCmnStr(key, value, def);
  return value;
}

// Registers an id once: a dialog constructed again finds its template already there. The dialog
// constructors call it because the template must be known before the window is created.
void RegisterTemplate(const TvxDlgTemplate& t) {
  HINSTANCE inst = Tvx_CfgInstance();
  if (!tvx_find_dialog(inst, t.id)) tvx_register_dialog(inst ? tvx_module_file_name(inst) : std::wstring(), t);
}

TvxDlgTemplate ArrowBlockTemplate() {
  TvxDlgTemplate d;
  d.id = CArrowBlockSelDialog::IDD;
  d.caption = L"カスタム矢印ブロックを選択";
  d.cx = 186;
  d.cy = 61;
  d.font = L"MS UI Gothic";
  d.pointSize = 8;
  d.items = {
      {kStatic, L"Static", L"ブロックから選択：", 0, 7, 9, 64, 10},
      {CArrowBlockSelDialog::kList, L"ComboBox", L"", CBS_DROPDOWNLIST | CBS_SORT | WS_VSCROLL | WS_TABSTOP, 72, 7,
       107, 80},
      {IDOK, L"Button", L"OK", BS_DEFPUSHBUTTON | WS_TABSTOP, 40, 38, 50, 14},
      {IDCANCEL, L"Button", L"キャンセル", BS_PUSHBUTTON | WS_TABSTOP, 96, 38, 50, 14},
  };
  return d;
}

TvxDlgTemplate WeldTemplate() {
  TvxDlgTemplate d;
  d.id = CWeldSettingDlg::IDD;
  d.caption = kCaption;
  d.cx = 339;
  d.cy = 250;
  d.font = L"MS UI Gothic";
  d.pointSize = 8;
  const DWORD edit = ES_AUTOHSCROLL | WS_BORDER | WS_TABSTOP;
  const DWORD dropList = CBS_DROPDOWNLIST | WS_VSCROLL | WS_TABSTOP;
  const DWORD group = BS_GROUPBOX;
  // Combo 522 needs owner drawing for CDlgLine::DrawItem, and CBS_HASSTRINGS so that GetLBText
  // returns its texts. It has no CBS_SORT, since CDlgLine looks colours up by list position and
  // sorted texts would get the wrong swatch.
  d.items = {
      {520, L"Button", L"引出し線設定", group, 7, 7, 160, 62},
      {521, L"Static", L"Tolvexの線種名：", 0, 14, 20, 60, 10},
      {522, L"ComboBox", L"", dropList | CBS_OWNERDRAWFIXED | CBS_HASSTRINGS, 76, 18, 84, 100},
      {kStatic, L"Static", L"矢印記号：", 0, 14, 36, 60, 10},
      {523, L"ComboBox", L"", dropList, 76, 34, 84, 120},
      {kStatic, L"Static", L"矢印サイズ：", 0, 14, 52, 60, 10},
      {524, L"Edit", L"", edit, 76, 50, 40, 12},
      {kStatic, L"Button", L"文字設定", group, 7, 72, 160, 78},
      {kStatic, L"Static", L"色：", 0, 14, 85, 60, 10},
      {525, L"ComboBox", L"", dropList, 76, 83, 84, 120},
      {kStatic, L"Static", L"スタイル：", 0, 14, 101, 60, 10},
      {526, L"ComboBox", L"", dropList, 76, 99, 84, 100},
      {kStatic, L"Static", L"高さ:", 0, 14, 117, 60, 10},
      {527, L"Edit", L"", edit, 76, 115, 40, 12},
      {kStatic, L"Static", L"高さ (ﾙｰﾄ間隔)：", 0, 14, 133, 60, 10},
      {528, L"Edit", L"", edit, 76, 131, 40, 12},
      {kStatic, L"Button", L"記号設定", group, 7, 153, 160, 72},
      {kStatic, L"Static", L"規格種別：", 0, 14, 166, 60, 10},
      {529, L"ComboBox", L"", dropList, 76, 164, 84, 100},
      {kStatic, L"Static", L"色：", 0, 14, 182, 60, 10},
      {530, L"ComboBox", L"", dropList, 76, 180, 84, 120},
      {kStatic, L"Static", L"線の太さ：", 0, 14, 198, 60, 10},
      {531, L"ComboBox", L"", dropList, 76, 196, 84, 120},
      {kStatic, L"Static", L"高さ：", 0, 14, 212, 60, 10},
      {532, L"Edit", L"", edit, 76, 210, 40, 12},
      {kStatic, L"Button", L"配置設定", group, 172, 7, 160, 218},
      {kStatic, L"Static", L"#232", SS_BITMAP | SS_CENTERIMAGE, 178, 18, 148, 96},
      {kStatic, L"Static", L"文字と基線の垂直すき間(A)：", 0, 178, 120, 110, 10},
      {533, L"Edit", L"", edit, 290, 118, 36, 12},
      {kStatic, L"Static", L"図形間の水平すき間(B)：", 0, 178, 134, 110, 10},
      {534, L"Edit", L"", edit, 290, 132, 36, 12},
      {kStatic, L"Static", L"フラグと文字の水平すき間(C)：", 0, 178, 148, 110, 10},
      {535, L"Edit", L"", edit, 290, 146, 36, 12},
      {kStatic, L"Static", L"最小基線長さ(D)：", 0, 178, 162, 110, 10},
      {536, L"Edit", L"", edit, 290, 160, 36, 12},
      {kStatic, L"Static", L"現場記号の高さ(E)：", 0, 178, 176, 110, 10},
      {537, L"Edit", L"", edit, 290, 174, 36, 12},
      {kStatic, L"Static", L"現場記号の旗の高さ(F)：", 0, 178, 190, 110, 10},
      {538, L"Edit", L"", edit, 290, 188, 36, 12},
      {kStatic, L"Static", L"現場記号の旗の幅(G)：", 0, 178, 204, 110, 10},
      {539, L"Edit", L"", edit, 290, 202, 36, 12},
      {kStatic, L"Static", L"全周記号の直径(H)：", 0, 178, 218, 110, 10},
      {540, L"Edit", L"", edit, 290, 216, 36, 12},
      {541, L"Button", L"初期値に戻す", BS_PUSHBUTTON | WS_TABSTOP, 7, 230, 60, 14},
      {IDOK, L"Button", L"OK", BS_DEFPUSHBUTTON | WS_TABSTOP, 226, 230, 50, 14},
      {IDCANCEL, L"Button", L"キャンセル", BS_PUSHBUTTON | WS_TABSTOP, 282, 230, 50, 14},
  };
  return d;
}

// The first entry whose text begins with the text, case ignored; -1 when none.
int FindPrefix(const CComboBox& combo, const CString& text) {
  // The first match wins, so list order decides when several entries start with the text. Empty
  // text matches entry 0 of a filled combo.
  for (int i = 0; i < combo.GetCount(); ++i) {
    CString item;
    combo.GetLBText(i, item);
    if (item.GetLength() >= text.GetLength() && item.Left(text.GetLength()).CompareNoCase(text) == 0) return i;
  }
  return -1;
}

void SelectPrefixOrFirst(CComboBox* combo, const CString& text) {
  if (!combo) return;
  const int at = FindPrefix(*combo, text);
  combo->SetCurSel(at >= 0 ? at : 0);
}

}  // namespace

// ---- custom arrow blocks ----

bool Tvx_IsExcludedArrowBlock(const CString& upperName) {
  // The name must already be in upper case; the prefixes are raised here because some are written
  // in mixed case. A prefix also covers longer names: "_DOT" excludes "_DOTTED", and "*" excludes
  // "*U12".
  for (const TCHAR* prefix : kExcludedPrefixes) {
    CString p = prefix;
    p.MakeUpper();
    if (upperName.Left(p.GetLength()) == p) return true;
  }
  // A bar marks names that come from an external reference, such as "PLAN|ARROW".
  return upperName.Find(L'|') >= 0;
}

// Without a working database or a readable block table the list stays empty. Names come out in
// upper case, so compare them ignoring case.
void Tvx_GetArrowBlockNames(CStringArray& names) {
  names.RemoveAll();
  AcDbDatabase* db = acdbHostApplicationServices()->workingDatabase();
  AcDbBlockTable* table = nullptr;
  if (!db || db->getBlockTable(table, AcDb::kForRead) != Acad::eOk) return;
  AcDbBlockTableIterator* it = nullptr;
  table->newIterator(it);
  for (; it && !it->done(); it->step()) {
    AcDbBlockTableRecord* record = nullptr;
    if (it->getRecord(record, AcDb::kForRead) != Acad::eOk) continue;
    // The reference state and the name are copied out while the record is open, so it can be
    // closed before the first skip below.
    const bool xref = record->isFromExternalReference() || record->isFromOverlayReference() || record->xrefStatus() != 0;
    const ACHAR* name = nullptr;
    record->getName(name);
    CString upper = name ? name : L"";
    record->close();
    if (xref) continue;
    upper.MakeUpper();
    if (!Tvx_IsExcludedArrowBlock(upper)) names.Add(upper);
  }
  delete it;
  table->close();
}

CArrowBlockSelDialog::CArrowBlockSelDialog(CWnd* parent) : CTvxDialog(IDD, parent) {
  RegisterTemplate(ArrowBlockTemplate());
}

BOOL CArrowBlockSelDialog::OnInitDialog() {
  CTvxDialog::OnInitDialog();
  m_dlgFont.Attach(Tvx_CfgInstance(), m_hWnd, IDD, g_tvxDpi.Scale(96));
  SetBackgroundColor(m_clrFrame);
  if (auto* list = static_cast<CComboBox*>(GetDlgItem(kList))) {
    CStringArray names;
    Tvx_GetArrowBlockNames(names);
    for (INT_PTR i = 0; i < names.GetSize(); ++i) list->AddString(names[i]);
    // With no blocks this selects nothing; OnOK then sees a negative selection and leaves
    // m_strName as it was.
    list->SetCurSel(0);
  }
  return TRUE;
}

void CArrowBlockSelDialog::OnOK() {
  if (auto* list = static_cast<CComboBox*>(GetDlgItem(kList)); list && list->GetCurSel() >= 0)
    list->GetLBText(list->GetCurSel(), m_strName);
  CTvxDialog::OnOK();
}

// ---- colour texts and values ----

AcCmColor Tvx_WeldColorFromText(const CString& text) {
  AcCmColor color;
  const int comma = text.Find(L',');
  // No comma, or one in first place, means a colour index. 0 is ByBlock and 256 ByLayer; a number
  // outside 0..256 such as 300 becomes 7, and text that does not start with a number reads as 0.
  if (comma <= 0) {
    const int index = _wtoi(text);
    color.setColorIndex(static_cast<Adesk::UInt16>(index >= 0 && index <= 256 ? index : 7));
    return color;
  }
  const int second = text.Find(L',', comma + 1);
  const CString g = second < 0 ? text.Mid(comma + 1) : text.Mid(comma + 1, second - comma - 1);
  const CString b = second < 0 ? CString() : text.Mid(second + 1);
  // Parts are clamped to 0..255 and a missing one counts as 0: "300,-5" gives 255, 0, 0.
  auto part = [](const CString& s) { return static_cast<Adesk::UInt8>(std::min(255, std::max(0, _wtoi(s)))); };
  color.setRGB(part(text.Left(comma)), part(g), part(b));
  return color;
}

CString Tvx_WeldColorToText(const AcCmColor& color) {
  const CString name = color.colorNameForDisplay().c_str();
  // A true colour displays as "r,g,b", which Tvx_WeldColorFromText can parse. A name such as "red"
  // would be read back as index 0, so the index is written instead.
  if (name.Find(L',') >= 0) return name;
  CString index;
  index.Format(L"%d", static_cast<int>(color.colorIndex()));
  return index;
}

bool Tvx_IsWeldValueValid(const CString& text) {
  if (text.IsEmpty() || !Tvx_IsDecimalText(text)) return false;
  return _wtof(text) > 1e-6;
}

// ---- the line-type combo ----

CDlgLine::CDlgLine() {
  // Constructing the combo already writes these four settings, before there is a window or a
  // selection.
  Tvx_SetCfgCurStr(L"TvxBound/TxLineNam", L"Unknown");
  Tvx_SetCfgCurStr(L"TvxBound/AcLineNam", L"CONTINUOUS");
  Tvx_SetCfgCurInt(L"TvxBound/AcColor", 7);
  Tvx_SetCfgCurInt(L"TvxBound/Index", 0);
}

CDlgLine::~CDlgLine() = default;

void CDlgLine::Fill(int flag) {
  // Frees the font of an earlier call, since CreateFont needs an empty object.
  m_font.DeleteObject();
  CClientDC dc(nullptr);
  const int dpiY = dc.GetDeviceCaps(LOGPIXELSY);
  // 11 points in pixels: 96 dpi gives 96 * 11 / 72 = 14. The negative sign asks for the character
  // height without internal leading.
  m_font.CreateFont(-(dpiY * 11 / 72), 0, 0, 0, FW_NORMAL, FALSE, FALSE, FALSE, DEFAULT_CHARSET, 0, 0, 0, 0,
                    L"ＭＳ ゴシック");
  m_nFontHeight = dpiY * 11 / 72;
  m_nFontHeight2 = 2 * m_nFontHeight;
  if (m_hWnd) SetFont(&m_font);
  if (m_hWnd) ResetContent();
  m_arrTexts.RemoveAll();
  m_arrNames.RemoveAll();
  m_colors.clear();
  for (int i = 0; i < 200; ++i) {
    if ((i == 6 || i == 7) && flag == 0) continue;
    const CString par = ReadCmn(Tvx_CfgFmtKey(L"TvxLineType/Par%03d", i), L"");
    const CString lin = ReadCmn(Tvx_CfgFmtKey(L"TvxLineType/Lin%03d", i), L"");
    const CString col = ReadCmn(Tvx_CfgFmtKey(L"TvxLineType/Col%03d", i), L"");
    // Skipping an incomplete entry whole keeps the combo, m_arrTexts, m_arrNames and m_colors in
    // step. A list position therefore need not equal the number in the key: with 6 and 7 left out,
    // key 8 may sit at position 6.
    if (par.IsEmpty() || lin.IsEmpty() || col.IsEmpty()) continue;
    const int tab = lin.Find(L'\t');
    m_arrTexts.Add(par);
    if (m_hWnd) AddString(par);
    // The name ends at the tab: "HIDDEN", a tab and a description give "HIDDEN". Text without a
    // tab is taken whole.
    m_arrNames.Add(tab >= 0 ? lin.Left(tab) : lin);
    m_colors.push_back(_wtoi(col));
  }
  for (INT_PTR i = 0; i < m_arrNames.GetSize(); ++i) m_arrNames[i].MakeUpper();
  if (m_colors.empty()) m_bSwatches = false;
  if (m_hWnd && GetCount() > 0) SetCurSel(0);
  m_bPlain = false;
  if (m_hWnd) ShowWindow(SW_SHOW);
}

void CDlgLine::MeasureItem(LPMEASUREITEMSTRUCT mis) {
  // The row is two pixels taller than the font, 14 giving 16; font heights outside 9..31 leave the
  // proposed height alone.
  if (!m_bPlain && m_nFontHeight >= 9 && m_nFontHeight <= 31) mis->itemHeight = static_cast<UINT>(m_nFontHeight + 2);
  CComboBox::MeasureItem(mis);
}

void CDlgLine::DrawItem(LPDRAWITEMSTRUCT dis) {
  if (m_bPlain) {
    CComboBox::DrawItem(dis);
    return;
  }
  const int index = static_cast<int>(dis->itemID);
  // A position past the colours has no known line type: it is drawn as "Unknown" when m_bUnknown
  // is set and otherwise left to the base class. An itemID of -1, sent for an empty combo, is
  // negative here and gives a row without text or swatch.
  const bool unknown = m_bSwatches && index >= static_cast<int>(m_colors.size());
  if (unknown && !m_bUnknown) {
    CComboBox::DrawItem(dis);
    return;
  }
  CDC* dc = CDC::FromHandle(dis->hDC);
  const bool disabled = (dis->itemState & (ODS_DISABLED | ODS_GRAYED)) != 0;
  // 0 disabled, 1 normal, 2 selected; it indexes both colour tables, and disabled wins over
  // selected.
  const int state = disabled ? 0 : (dis->itemState & ODS_SELECTED) ? 2 : 1;
  const int backs[3] = {COLOR_INACTIVEBORDER, COLOR_WINDOW, COLOR_HIGHLIGHT};
  const int fores[3] = {COLOR_GRAYTEXT, COLOR_WINDOWTEXT, COLOR_HIGHLIGHTTEXT};
  CRect rc(dis->rcItem);
  dc->FillSolidRect(&rc, GetSysColor(backs[state]));
  dc->SetTextColor(GetSysColor(fores[state]));
  if (dis->itemState & ODS_FOCUS) dc->DrawFocusRect(&rc);
  dc->SetBkMode(TRANSPARENT);
  CString text;
  if (unknown)
    text = L"Unknown";
  else if (index >= 0 && index < GetCount())
    GetLBText(index, text);
  CRect textRect = rc;
  if (m_bSwatches && index >= 0) {
    const int colour = unknown ? 7 : m_colors[static_cast<size_t>(index)];
    CRect swatch(rc.left + 2, rc.top + 2, rc.left + m_nFontHeight, rc.bottom - 2);
    // 0 and 256 have no colour of their own and get the letters B and L instead. A disabled combo
    // shows the frame without the fill.
    if (colour >= 1 && colour <= 255 && state != 0) dc->FillSolidRect(&swatch, acedGetRGB(colour));
    dc->DrawEdge(&swatch, EDGE_RAISED, BF_RECT);
    const TCHAR* mark = unknown ? L"?" : colour == 0 ? L"B" : colour == 256 ? L"L" : nullptr;
    if (mark) {
      CRect m = swatch;
      dc->DrawText(mark, -1, &m, DT_CENTER | DT_SINGLELINE | DT_VCENTER);
      // The second pass, one pixel to the right, makes the letter look bold.
      m.OffsetRect(1, 0);
      dc->DrawText(mark, -1, &m, DT_CENTER | DT_SINGLELINE | DT_VCENTER);
    }
    textRect.left = swatch.right + 4;
  }
  dc->DrawText(text, &textRect, DT_LEFT | DT_SINGLELINE | DT_VCENTER);
}

// ---- the dialog ----

CWeldSettingDlg::CWeldSettingDlg(CCfgWeldSettings* record, int flag, CWnd* parent)
    : CTvxDialog(IDD, parent), m_pRecord(record), m_nFlag(flag) {
  RegisterTemplate(WeldTemplate());
  Tvx_CfgRegisterPictures();
}

// Attaches the member objects to their controls. OnInitDialog calls Fill and ShowRecord after its
// base call, so that both work on live windows.
void CWeldSettingDlg::DoDataExchange(CDataExchange* dx) {
  CTvxDialog::DoDataExchange(dx);
  DDX_Control(dx, 522, m_line);
  DDX_Control(dx, 523, m_arrow);
  DDX_Control(dx, 525, m_textColor);
  DDX_Control(dx, 530, m_symColor);
  DDX_Control(dx, 531, m_weight);
}

BOOL CWeldSettingDlg::OnInitDialog() {
  CTvxDialog::OnInitDialog();
  m_dlgFont.Attach(Tvx_CfgInstance(), m_hWnd, IDD, g_tvxDpi.Scale(96));
  SetBackgroundColor(m_clrFrame);
  m_line.Fill(m_nFlag);
  CString label;
  label.Format(L"%sの線種名:", static_cast<const TCHAR*>(thunk_getTvxShortProductName()));
  SetDlgItemText(521, label);
  if (auto* styles = static_cast<CComboBox*>(GetDlgItem(526))) {
    for (const CString& name : Tvx_TextStyleNames(acdbHostApplicationServices()->workingDatabase())) styles->AddString(name);
    styles->SetCurSel(0);
  }
  if (auto* standards = static_cast<CComboBox*>(GetDlgItem(529))) {
    for (const TCHAR* s : kStandards) standards->AddString(s);
    standards->SetCurSel(0);
  }
  // From here on the dialog works on a copy; the caller's record changes in OnOK and stays as it
  // was on Cancel. The line-type, style and standard combos are filled above because ShowRecord
  // selects among their entries.
  m_work.Copy(m_pRecord);
  ShowRecord();
  return TRUE;
}

// Tries in turn an entry already in the combo, a block of the drawing and a drawing file of that
// name found by AutoCAD's file search. The last two add the name to the combo; if nothing fits,
// the first entry is shown.
void CWeldSettingDlg::SelectArrow(const CString& name) {
  const int at = FindPrefix(m_arrow, name);
  if (at >= 0) {
    m_arrow.SetCurSel(at);
    return;
  }
  bool known = false;
  CStringArray candidates;
  Tvx_GetArrowBlockNames(candidates);
  for (INT_PTR i = 0; i < candidates.GetSize() && !known; ++i)
    if (candidates[i].CompareNoCase(name) == 0) known = true;
  if (!known && !name.IsEmpty()) {
    TCHAR found[MAX_PATH] = {0};
    known = acedFindFile(name + L".dwg", found, MAX_PATH) == RTNORM;
  }
  if (known)
    m_arrow.SetCurSel(m_arrow.AddRecentArrowHead(name));
  else
    m_arrow.SetCurSel(0);
}

void CWeldSettingDlg::ShowRecord() {
  SelectPrefixOrFirst(&m_line, m_work.Text(0));
  SelectArrow(m_work.Text(1));
  for (const EditMember& e : kEdits) SetDlgItemText(e.id, m_work.Text(e.member));
  for (auto [combo, member] : {std::pair<CAcUiTrueColorComboBox*, int>{&m_textColor, 3}, {&m_symColor, 8}}) {
    const AcCmColor colour = Tvx_WeldColorFromText(m_work.Text(member));
    // A colour not yet offered is added first, so that SetColor has an entry to select.
    if (combo->FindColor(colour) < 0) CAcUiTrueColorComboBox::AddRecentColor(colour);
    combo->SetColor(colour);
  }
  SelectPrefixOrFirst(static_cast<CComboBox*>(GetDlgItem(526)), m_work.Text(4));
  SelectPrefixOrFirst(static_cast<CComboBox*>(GetDlgItem(529)), m_work.Text(7));
  if (m_work.m_nLineWeight == CCfgWeldSettings::kDefaultLineWeight) {
    m_weight.SetCurSel(CAcUiLineWeightComboBox::kDefaultEntry);
  } else {
    int at = m_weight.FindLineWeight(m_work.m_nLineWeight);
    // A weight equal to the default weight shows as that weight, not as the default entry.
    if (at == CAcUiLineWeightComboBox::kDefaultEntry) {
      const int other = m_weight.FindLineWeight(m_work.m_nLineWeight, at);
      if (other >= 0) at = other;
    }
    m_weight.SetCurSel(at >= 0 ? at : CAcUiLineWeightComboBox::kDefaultEntry);
  }
}

bool CWeldSettingDlg::CheckEdit(int id) {
  CString text;
  GetDlgItemText(id, text);
  if (Tvx_IsWeldValueValid(text)) return true;
  // The box takes the focus from the edit, which sends EN_KILLFOCUS; the flag keeps OnCommand and
  // WindowProc from starting another check and a second box.
  m_bChecking = true;
  ::MessageBoxW(m_hWnd, L"0よりも大きい値を入れてください.", kCaption, MB_OK | MB_ICONERROR);
  m_bChecking = false;
  if (CWnd* edit = GetDlgItem(id)) edit->SetFocus();
  return false;
}

void CWeldSettingDlg::OnArrowChanged() {
  const int sel = m_arrow.GetCurSel();
  if (sel < 0) return;
  CString text;
  m_arrow.GetLBText(sel, text);
  // The special entry opens the block selection instead of being stored. An ordinary entry goes
  // into m_work at once, so that a later cancelled selection can return to it.
  if (text != CAcUiUserArrowHeadComboBox::kUserArrow) {
    m_work.Text(1) = text;
    return;
  }
  CString name;
  {
    CArrowBlockSelDialog dialog(this);
    if (dialog.DoModal() == IDOK) name = dialog.GetBlockName();
  }
  if (name.IsEmpty()) {
    // Cancelled, or confirmed without a block: the combo goes back to the stored arrow and does
    // not stay on the special entry.
    SelectArrow(m_work.Text(1));
    return;
  }
  m_arrow.SetCurSel(m_arrow.AddRecentArrowHead(name));
}

BOOL CWeldSettingDlg::OnCommand(WPARAM wParam, LPARAM lParam) {
  const int id = LOWORD(wParam), code = HIWORD(wParam);
  if (id == 541 && code == BN_CLICKED) {
    // Resets the working copy alone, so Cancel still keeps the caller's values.
    m_work.Reset();
    ShowRecord();
    return TRUE;
  }
  if (id == 523 && code == CBN_SELCHANGE) {
    OnArrowChanged();
    return TRUE;
  }
  if (code == EN_KILLFOCUS && !m_bChecking) {
    for (const EditMember& e : kEdits)
      if (e.id == id) {
        // Checked once the focus has arrived, to know where it went.
        PostMessage(kCheckEditMessage, static_cast<WPARAM>(id), 0);
        break;
      }
  }
  return CTvxDialog::OnCommand(wParam, lParam);
}

LRESULT CWeldSettingDlg::WindowProc(UINT msg, WPARAM wParam, LPARAM lParam) {
  if (msg == kCheckEditMessage) {
    if (m_bChecking) return 0;
    const int id = static_cast<int>(wParam);
    HWND focus = ::GetFocus();
    // No complaint when the focus has left the dialog, for example to another program; OnOK checks
    // the edits again.
    if (!focus || !::IsChild(m_hWnd, focus)) return 0;
    const int target = ::GetDlgCtrlID(focus);
    // Cancel and 541 discard the typed value, so it needs no check; a return to the same edit
    // means the user is still working on it.
    if (target == id || target == IDCANCEL || target == 541) return 0;
    CheckEdit(id);
    return 0;
  }
  return CTvxDialog::WindowProc(msg, wParam, lParam);
}

void CWeldSettingDlg::OnOK() {
  // Stops at the first refused edit: CheckEdit has shown the message and set the focus, and the
  // dialog stays open with nothing copied.
  for (const EditMember& e : kEdits)
    if (!CheckEdit(e.id)) return;
  CString text;
  m_line.GetWindowText(text);
  m_work.Text(0) = text;
  m_arrow.GetWindowText(text);
  m_work.Text(1) = text;
  for (const EditMember& e : kEdits) GetDlgItemText(e.id, m_work.Text(e.member));
  GetDlgItemText(526, m_work.Text(4));
  GetDlgItemText(529, m_work.Text(7));
  m_work.Text(3) = Tvx_WeldColorToText(m_textColor.GetColor());
  m_work.Text(8) = Tvx_WeldColorToText(m_symColor.GetColor());
  m_weight.GetWindowText(text);
  // The text decides, because the weight value alone could not tell the default entry from a real
  // weight of the same size.
  m_work.m_nLineWeight = text == L"既定" ? CCfgWeldSettings::kDefaultLineWeight : m_weight.GetCurrentLineWeight();
  // The one place that writes to the caller's record; with a null record the result is dropped.
  if (m_pRecord) m_pRecord->Copy(&m_work);
  CTvxDialog::OnOK();
}

INT_PTR Tvx_RunWeldSettings(CCfgWeldSettings* record, int flag, CWnd* parent) {
  // Must outlive the dialog: resources are looked up in this module until DoModal has returned,
  // and the destructor then restores the previous one.
  CAcModuleResourceOverride resources(Tvx_CfgInstance());
  CWeldSettingDlg dialog(record, flag, parent);
  return dialog.DoModal();
}
