// The condition and result dialogs' common frame and the property value dialog.
#include "cnv_seldlg.h"

#include <cstdio>
#include <cwchar>
#include <vector>

#include "cnv_dialog.h"
#include "cnv_helpers.h"
#include "cnv_linfile.h"
#include "cnv_module.h"
#include "cnv_rules.h"
#include "db/dbsymtb.h"
#include "ed/graphics.h"
#include "win/codepage.h"
#include "tvx_settings.h"
#include "tvx_statics.h"
#include "tvx_pictures.h"

// Last window rectangles of the six dialogs. Close stores them and ShowAt reads them; an empty one
// leaves the dialog where the system put it.
CRect g_rcSelDlg, g_rcSelLay, g_rcSelLine, g_rcSelFont, g_rcSelDim, g_rcSelArw;
// The first is the folder whose drawings the arrow dialog lists at the moment. The second changes
// only when a drawing is accepted and is where the next new entry starts.
CString g_strArwFolder, g_strArwLastFolder;

namespace {

// Id for frames and captions that the code does not address.
constexpr UINT kNone = static_cast<UINT>(-1);

// The handlers find the controls by these numbers: 1031 is the label, 1013 the value and 1229 the
// pick button that CSelBase draws.
TvxDlgTemplate ValueTemplate() {
  TvxDlgTemplate d;
  d.id = CSelDlg::IDD;
  d.caption = L"指定";
  d.style = WS_POPUP | WS_CAPTION | WS_SYSMENU | DS_MODALFRAME | DS_SETFONT;
  d.cx = 200;
  d.cy = 70;
  d.font = L"ＭＳ Ｐゴシック";
  d.pointSize = 9;
  d.items = {
      {1031, L"Static", L"値", SS_RIGHT, 5, 10, 50, 12},
      {1013, L"ComboBox", L"", CBS_DROPDOWN | CBS_AUTOHSCROLL | WS_VSCROLL | WS_TABSTOP, 60, 8, 135, 120},
      {IDOK, L"Button", L"OK", BS_DEFPUSHBUTTON | WS_TABSTOP, 60, 45, 40, 16},
      {IDCANCEL, L"Button", L"ｷｬﾝｾﾙ", BS_PUSHBUTTON | WS_TABSTOP, 105, 45, 40, 16},
      {1229, L"Button", L"参照", BS_OWNERDRAW | WS_TABSTOP, 150, 40, 45, 26},
  };
  return d;
}

// Adds the names of one symbol table to the combo box, after what it already holds. The table
// getter comes as a member pointer, so layers, line types and text styles share this loop.
template <class Table, class Iterator, class Record>
void AddTableNames(CComboBox* combo, Acad::ErrorStatus (AcDbDatabase::*get)(Table*&, AcDb::OpenMode),
                   bool skipByNames) {
  AcDbDatabase* db = acdbHostApplicationServices()->workingDatabase();
  Table* table = nullptr;
  // Without a working database or a readable table the list simply gets no names.
  if (!db || (db->*get)(table, AcDb::kForRead) != Acad::eOk || !table) return;
  Iterator* it = nullptr;
  if (table->newIterator(it) == Acad::eOk && it) {
    for (; !it->done(); it->step()) {
      Record* record = nullptr;
      if (it->getRecord(record, AcDb::kForRead) != Acad::eOk || !record) continue;
      const ACHAR* name = nullptr;
      record->getName(name);
      // The name is copied because the record's own string must not be used once the record is
      // closed.
      CString text = name ? name : L"";
      record->close();
      if (text.IsEmpty()) continue;
      // BYLAYER and BYBLOCK are line types of objects, not of a layer, so lists that set a layer's
      // line type leave them out.
      if (skipByNames && (text.CompareNoCase(L"BYLAYER") == 0 || text.CompareNoCase(L"BYBLOCK") == 0)) continue;
      combo->AddString(text);
    }
    // The iterator belongs to the caller and is deleted before the table is closed.
    delete it;
  }
  table->close();
}

}  // namespace

// Here 1041 is the layer name, 1013 the colour and 1014 the line type. The same ids mean other
// things in the other dialogs.
static TvxDlgTemplate LayerTemplate() {
  TvxDlgTemplate d;
  d.id = CSelLay::IDD;
  d.caption = L"画層の線種と色";
  d.style = WS_POPUP | WS_CAPTION | WS_SYSMENU | DS_MODALFRAME | DS_SETFONT;
  d.cx = 200;
  d.cy = 110;
  d.font = L"ＭＳ Ｐゴシック";
  d.pointSize = 9;
  const DWORD list = CBS_DROPDOWN | CBS_AUTOHSCROLL | WS_VSCROLL | WS_TABSTOP;
  d.items = {
      {kNone, L"Button", L"画層の設定", BS_GROUPBOX, 5, 3, 190, 68},
      {kNone, L"Static", L"新しい画層名", SS_RIGHT, 10, 16, 50, 12},
      {1041, L"Edit", L"", ES_AUTOHSCROLL | WS_BORDER | WS_TABSTOP, 65, 14, 125, 13},
      {kNone, L"Static", L"画層の色", SS_RIGHT, 10, 34, 50, 12},
      {1013, L"ComboBox", L"", list, 65, 32, 105, 100},
      {1021, L"Button", L"...", BS_OWNERDRAW | WS_TABSTOP, 173, 32, 17, 13},
      {kNone, L"Static", L"画層の線種", SS_RIGHT, 10, 52, 50, 12},
      {1014, L"ComboBox", L"", list, 65, 50, 125, 100},
      {IDOK, L"Button", L"OK", BS_DEFPUSHBUTTON | WS_TABSTOP, 55, 85, 40, 16},
      {IDCANCEL, L"Button", L"ｷｬﾝｾﾙ", BS_PUSHBUTTON | WS_TABSTOP, 100, 85, 40, 16},
      {1229, L"Button", L"参照", BS_OWNERDRAW | WS_TABSTOP, 150, 78, 45, 26},
  };
  return d;
}

// The list view 1036 starts without columns; FillFileList adds them.
static TvxDlgTemplate LinetypeTemplate() {
  TvxDlgTemplate d;
  d.id = CSelLine::IDD;
  d.caption = L"線種のﾛｰﾄﾞ";
  d.style = WS_POPUP | WS_CAPTION | WS_SYSMENU | DS_MODALFRAME | DS_SETFONT;
  d.cx = 240;
  d.cy = 170;
  d.font = L"ＭＳ Ｐゴシック";
  d.pointSize = 9;
  d.items = {
      {kNone, L"Button", L"線種の設定", BS_GROUPBOX, 5, 3, 230, 128},
      {kNone, L"Static", L"線種ﾌｧｲﾙ名 :", SS_RIGHT, 10, 16, 50, 12},
      {1013, L"ComboBox", L"", CBS_DROPDOWN | CBS_AUTOHSCROLL | WS_VSCROLL | WS_TABSTOP, 65, 14, 165, 100},
      {kNone, L"Static", L"選択 :", SS_RIGHT, 10, 34, 50, 12},
      {1036, L"SysListView32", L"", LVS_REPORT | LVS_SINGLESEL | LVS_SHOWSELALWAYS | WS_BORDER | WS_TABSTOP, 65, 32, 165,
       94},
      {IDOK, L"Button", L"OK", BS_DEFPUSHBUTTON | WS_TABSTOP, 95, 145, 40, 16},
      {IDCANCEL, L"Button", L"ｷｬﾝｾﾙ", BS_PUSHBUTTON | WS_TABSTOP, 140, 145, 40, 16},
      {1229, L"Button", L"参照", BS_OWNERDRAW | WS_TABSTOP, 190, 138, 45, 26},
  };
  return d;
}

// There is no control 1229 here, so ShowAt loads no pick icon for this dialog. The list box sorts
// its entries, so a position in it says nothing about the order in which the files were found.
static TvxDlgTemplate ArrowTemplate() {
  TvxDlgTemplate d;
  d.id = CSelArw::IDD;
  d.caption = L"矢印のﾛｰﾄﾞ";
  d.style = WS_POPUP | WS_CAPTION | WS_SYSMENU | DS_MODALFRAME | DS_SETFONT;
  d.cx = 220;
  d.cy = 170;
  d.font = L"ＭＳ Ｐゴシック";
  d.pointSize = 9;
  d.items = {
      {kNone, L"Button", L"矢印ﾌﾞﾛｯｸ図形の選択", BS_GROUPBOX, 5, 3, 210, 138},
      {kNone, L"Static", L"矢印ﾌﾞﾛｯｸ図形のﾌｫﾙﾀﾞ :", SS_LEFT, 10, 14, 100, 10},
      {1041, L"Edit", L"", ES_AUTOHSCROLL | WS_BORDER | WS_TABSTOP, 10, 26, 172, 13},
      {1021, L"Button", L"", BS_OWNERDRAW | WS_TABSTOP, 186, 22, 24, 20},
      {kNone, L"Static", L"選択 :", SS_LEFT, 10, 46, 40, 10},
      {1036, L"ListBox", L"", LBS_NOTIFY | LBS_SORT | WS_VSCROLL | WS_BORDER | WS_TABSTOP, 10, 58, 200, 78},
      {IDOK, L"Button", L"OK", BS_DEFPUSHBUTTON | WS_TABSTOP, 65, 148, 40, 16},
      {IDCANCEL, L"Button", L"ｷｬﾝｾﾙ", BS_PUSHBUTTON | WS_TABSTOP, 115, 148, 40, 16},
  };
  return d;
}

// The radio buttons 1221 and 1222 must stay consecutive, since the code works out the mode as the
// id minus 1221. WS_GROUP stands on the first one only, which makes the two one group.
static TvxDlgTemplate FontTemplate() {
  TvxDlgTemplate d;
  d.id = CSelFont::IDD;
  d.caption = L"字体のﾛｰﾄﾞ";
  d.style = WS_POPUP | WS_CAPTION | WS_SYSMENU | DS_MODALFRAME | DS_SETFONT;
  d.cx = 220;
  d.cy = 150;
  d.font = L"ＭＳ Ｐゴシック";
  d.pointSize = 9;
  const DWORD list = CBS_DROPDOWN | CBS_AUTOHSCROLL | WS_VSCROLL | WS_TABSTOP;
  d.items = {
      {kNone, L"Button", L"字体の設定", BS_GROUPBOX, 5, 3, 210, 108},
      {kNone, L"Static", L"字体名", SS_RIGHT, 10, 16, 50, 12},
      {1041, L"Edit", L"", ES_AUTOHSCROLL | WS_BORDER | WS_TABSTOP, 65, 14, 140, 13},
      {1221, L"Button", L"TrueType ﾌｫﾝﾄ", BS_AUTORADIOBUTTON | WS_GROUP | WS_TABSTOP, 20, 32, 80, 12},
      {1222, L"Button", L"SHX ﾌｫﾝﾄ", BS_AUTORADIOBUTTON, 110, 32, 80, 12},
      {1031, L"Static", L"ﾌｫﾝﾄ名", SS_RIGHT, 10, 52, 50, 12},
      {1013, L"ComboBox", L"", list, 65, 50, 140, 100},
      {1032, L"Static", L"ﾋﾞｯｸﾞﾌｫﾝﾄ", SS_RIGHT, 10, 70, 50, 12},
      {1014, L"ComboBox", L"", list, 65, 68, 140, 100},
      {1211, L"Button", L"ﾋﾞｯｸﾞﾌｫﾝﾄを使用する", BS_AUTOCHECKBOX | WS_TABSTOP, 65, 88, 120, 12},
      {IDOK, L"Button", L"OK", BS_DEFPUSHBUTTON | WS_TABSTOP, 65, 124, 40, 16},
      {IDCANCEL, L"Button", L"ｷｬﾝｾﾙ", BS_PUSHBUTTON | WS_TABSTOP, 110, 124, 40, 16},
      {1229, L"Button", L"参照", BS_OWNERDRAW | WS_TABSTOP, 165, 117, 45, 26},
  };
  return d;
}

// The value row has three controls: 1041 for plain values, 1014 and 1015 for arrows. OnInitDialog
// moves the two combo boxes up to the height of 1041, so their y position here is not the final
// one.
static TvxDlgTemplate DimensionTemplate() {
  TvxDlgTemplate d;
  d.id = CSelDim::IDD;
  d.caption = L"寸法設定";
  d.style = WS_POPUP | WS_CAPTION | WS_SYSMENU | DS_MODALFRAME | DS_SETFONT;
  d.cx = 260;
  d.cy = 200;
  d.font = L"ＭＳ Ｐゴシック";
  d.pointSize = 9;
  d.items = {
      {kNone, L"Button", L"ｼｽﾃﾑ変数", BS_GROUPBOX, 5, 3, 250, 158},
      {1036, L"SysListView32", L"", LVS_REPORT | LVS_SINGLESEL | LVS_SHOWSELALWAYS | WS_BORDER | WS_TABSTOP, 10, 14,
       240, 100},
      {kNone, L"Static", L"項目名", SS_RIGHT, 10, 122, 30, 12},
      {1013, L"ComboBox", L"", CBS_DROPDOWN | CBS_AUTOHSCROLL | WS_VSCROLL | WS_TABSTOP, 45, 120, 120, 120},
      {kNone, L"Static", L"値", SS_RIGHT, 10, 142, 30, 12},
      {1041, L"Edit", L"", ES_AUTOHSCROLL | WS_BORDER | WS_TABSTOP, 45, 140, 120, 13},
      {1014, L"ComboBox", L"", CBS_DROPDOWNLIST | CBS_OWNERDRAWFIXED | CBS_HASSTRINGS | WS_VSCROLL | WS_TABSTOP, 45,
       160, 120, 120},
      {1015, L"ComboBox", L"", CBS_DROPDOWN | CBS_AUTOHSCROLL | WS_VSCROLL | WS_TABSTOP, 170, 160, 80, 120},
      {IDOK, L"Button", L"OK", BS_DEFPUSHBUTTON | WS_TABSTOP, 85, 175, 40, 16},
      {IDCANCEL, L"Button", L"ｷｬﾝｾﾙ", BS_PUSHBUTTON | WS_TABSTOP, 130, 175, 40, 16},
      {1229, L"Button", L"参照", BS_OWNERDRAW | WS_TABSTOP, 205, 168, 45, 26},
  };
  return d;
}

// Registers the templates built above under this module's name, leaving alone any id for which a
// dialog is found already. It has to run before one of these dialogs is created.
void Tvx_EnsureSelTemplates() {
  HINSTANCE inst = Tvx_CnvInstance();
  const std::wstring module = inst ? tvx_module_file_name(inst) : std::wstring();
  if (!tvx_find_dialog(inst, CSelDlg::IDD)) tvx_register_dialog(module, ValueTemplate());
  if (!tvx_find_dialog(inst, CSelLay::IDD)) tvx_register_dialog(module, LayerTemplate());
  if (!tvx_find_dialog(inst, CSelLine::IDD)) tvx_register_dialog(module, LinetypeTemplate());
  if (!tvx_find_dialog(inst, CSelArw::IDD)) tvx_register_dialog(module, ArrowTemplate());
  if (!tvx_find_dialog(inst, CSelFont::IDD)) tvx_register_dialog(module, FontTemplate());
  if (!tvx_find_dialog(inst, CSelDim::IDD)) tvx_register_dialog(module, DimensionTemplate());
  // The pick and folder buttons' icons and the arrow pictures, one 16 x 13 picture per arrow row.
  Tvx_RegisterPictureFiles(inst, {{138, "CNV/CNV138.ICO"}, {140, "CNV/CNV140.ICO"}, {5137, "CNV/CNV5137.BMP", true}});
}

// Null outside 1..9, which the caller has to replace before formatting it into a caption.
const TCHAR* CnvPropertyCaptionName(int property) {
  static const TCHAR* const kNames[] = {nullptr,      L"画層",       L"線種",       L"色",           L"字体",
                                        L"文字高さ", L"文字角度", L"文字幅高比", L"ｼｽﾃﾑ変数", L"文字列の一致"};
  return property >= 1 && property <= 9 ? kNames[property] : nullptr;
}

// A selected list entry comes before the edit field, because the field may still show the old text
// while a selection notification is being handled. Without a selection the typed text counts.
CString CnvGetComboText(CComboBox* combo) {
  CString text;
  if (!combo) return text;
  const int selected = combo->GetCurSel();
  if (selected >= 0)
    combo->GetLBText(selected, text);
  else
    combo->GetWindowText(text);
  return text;
}

void CnvSetComboText(CComboBox* combo, const CString& text) {
  if (!combo) return;
  // The search ignores case, so "continuous" selects an entry "CONTINUOUS".
  const int at = combo->FindStringExact(-1, text);
  if (at >= 0) {
    combo->SetCurSel(at);
    combo->SetWindowText(text);  // the edit field shows the entry at once
  } else {
    // The selection has to go, or CnvGetComboText would return the old entry and not this text.
    combo->SetCurSel(-1);
    combo->SetWindowText(text);
  }
}

// ---- common frame ----

CSelBase::CSelBase(UINT templateId, CCnvDlg* owner, int slot)
    : CDialog(templateId, owner), m_pOwner(owner), m_nSlot(slot) {}

CSelBase::~CSelBase() = default;

// Last step of every OnInitDialog here. It ends the initialising state, after which the command
// handlers act, and disables the owner, so the modeless dialog behaves like a modal one until
// PostNcDestroy.
void CSelBase::ShowAt(const CRect& rect) {
  // The icon is loaded once, and only for a dialog that has the pick button.
  if (GetDlgItem(1229) && !m_hPickIcon) {
    CAcModuleResourceOverride resources(Tvx_CnvInstance());
    m_hPickIcon = static_cast<HICON>(LoadImageW(Tvx_CnvInstance(), MAKEINTRESOURCE(138), IMAGE_ICON, 32, 32, 0));
    if (m_hPickIcon) g_tvxDpi.ScaleIconToDpi(&m_hPickIcon);
  }
  m_bInitialising = false;
  if (rect.IsRectEmpty())
    ShowWindow(SW_SHOW);
  else
    SetWindowPos(nullptr, rect.left, rect.top, 0, 0, SWP_NOSIZE | SWP_NOZORDER | SWP_SHOWWINDOW);
  Invalidate();
  if (m_pOwner) static_cast<CWnd*>(m_pOwner)->EnableWindow(FALSE);
}

// Starts a pick in the drawing. The kind is left in g_nPickKind for the command, both windows are
// hidden to free the drawing area, and the values come back in g_aPickValues when OnPickResult is
// called.
void CSelBase::RequestPick(int kind) {
  // A kind other than 0 means that a pick is still running, and a second one would overwrite its
  // request.
  if (g_nPickKind != 0) return;
  g_nPickKind = kind;
  // Emptied so that a pick that yields nothing cannot pass on the values of an earlier one.
  g_aPickValues.RemoveAll();
  if (m_pOwner) static_cast<CWnd*>(m_pOwner)->ShowWindow(SW_HIDE);
  ShowWindow(SW_HIDE);
  // The command waits in its input loop; a typed cancel wakes it to serve the pick.
  SendTextToAcad(L"\x03");
}

// Ends the pick and brings the windows back. Derived classes must read g_aPickValues before they
// call this, because it empties the array.
void CSelBase::OnPickResult() {
  g_nPickKind = 0;
  g_aPickValues.RemoveAll();
  g_strPickDimVar.Empty();
  if (m_pOwner) static_cast<CWnd*>(m_pOwner)->ShowWindow(SW_SHOW);
  ShowWindow(SW_SHOW);
  SetFocus();
}

// The rectangle is read while the window still exists. DestroyWindow leads to PostNcDestroy, which
// deletes the object, so a caller must not touch a member after this call.
void CSelBase::Close(CRect& position) {
  GetWindowRect(&position);
  DestroyWindow();
}

// Final cleanup once the window is gone: it frees the icon, enables the owner, clears the owner's
// pointer to this dialog and deletes the object.
void CSelBase::PostNcDestroy() {
  if (m_hPickIcon) DestroyIcon(m_hPickIcon);
  m_hPickIcon = nullptr;
  if (m_pOwner) {
    auto* owner = static_cast<CWnd*>(m_pOwner);
    // The owner's own window may be gone by now, so it is tested first.
    if (::IsWindow(owner->GetSafeHwnd())) owner->EnableWindow(TRUE);
    // The slots are 0 value, 1 layer, 2 line type, 3 font, 4 dimension variable and 5 arrow.
    // Clearing the slot keeps the owner from using a deleted dialog.
    if (m_nSlot >= 0 && m_nSlot < 6) m_pOwner->m_pSlots[m_nSlot] = nullptr;
  }
  // The dialogs must therefore be created with new and must not be deleted by their owner.
  delete this;
}

LRESULT CSelBase::WindowProc(UINT message, WPARAM wParam, LPARAM lParam) {
  // The answer 1 keeps the keyboard focus in this modeless dialog; otherwise AutoCAD would take it
  // back.
  if (message == WM_ACAD_KEEPFOCUS) return 1;
  if (message == WM_DRAWITEM && wParam == 1229) {
    DrawPickButton(reinterpret_cast<const DRAWITEMSTRUCT*>(lParam));
    return TRUE;
  }
  return CDialog::WindowProc(message, wParam, lParam);
}

void CSelBase::DrawPickButton(const DRAWITEMSTRUCT* item) {
  if (!item) return;
  HDC dc = item->hDC;
  RECT rc = item->rcItem;
  const bool pushed = (item->itemState & ODS_SELECTED) != 0, disabled = (item->itemState & ODS_DISABLED) != 0;
  DrawFrameControl(dc, &rc, DFC_BUTTON, DFCS_BUTTONPUSH | (pushed ? DFCS_PUSHED : 0) | (disabled ? DFCS_INACTIVE : 0));
  CString caption;
  if (CWnd* button = GetDlgItem(1229)) button->GetWindowText(caption);
  // The device context is shared with the system's drawing code, so font, background mode and text
  // colour are put back below.
  HGDIOBJ oldFont = SelectObject(dc, GetStockObject(DEFAULT_GUI_FONT));
  const int oldMode = SetBkMode(dc, TRANSPARENT);
  const COLORREF oldColour = SetTextColor(dc, RGB(0, 0, 0));
  RECT text = rc;
  DrawTextW(dc, caption, caption.GetLength(), &text, DT_CENTER | DT_VCENTER | DT_SINGLELINE);
  SetTextColor(dc, oldColour);
  SetBkMode(dc, oldMode);
  SelectObject(dc, oldFont);
  if (m_hPickIcon) {
    const int shift = pushed ? 1 : 0;
    // Centres a 32 pixel icon vertically: in a button 40 high it starts 4 pixels below the top.
    const int top = rc.top + (rc.bottom - rc.top - 32) / 2;
    // DrawStateW gives the greyed look; the normal icon moves one pixel right and down while the
    // button is pressed.
    if (disabled)
      DrawStateW(dc, nullptr, nullptr, reinterpret_cast<LPARAM>(m_hPickIcon), 0, rc.left, top, 16, 16,
                 DST_ICON | DSS_DISABLED);
    else
      DrawIconEx(dc, rc.left + shift, top + shift, m_hPickIcon, 0, 0, 0, nullptr, DI_NORMAL);
  }
  if ((item->itemState & ODS_FOCUS) && !pushed) {
    RECT focus = rc;
    InflateRect(&focus, -3, -3);
    DrawFocusRect(dc, &focus);
  }
}

// ---- property value dialog ----

CSelDlg::CSelDlg(CCnvDlg* owner, int section, int property, int role, const CString& initialText)
    : CSelBase(IDD, owner, 0), m_nSection(section), m_nProperty(property), m_nRole(role), m_strInitial(initialText) {}

// Order matters here: the list is filled before the initial text is set, so that the text can
// select its entry, and ShowAt comes last.
BOOL CSelDlg::OnInitDialog() {
  {
    // The module's resources are current only within this block, while the dialog is being set up.
    CAcModuleResourceOverride resources(Tvx_CnvInstance());
    CDialog::OnInitDialog();
  }
  const TCHAR* name = CnvPropertyCaptionName(m_nProperty);
  CString label, caption;
  label.Format(L"%s :", name ? name : L"");
  SetDlgItemText(1031, label);
  // Role 1 is a condition that selects objects; any other role is captioned as a result of the
  // conversion.
  caption.Format(m_nRole == 1 ? L"%sの指定(変換対象の設定)" : L"%sの指定(変換後の設定)", name ? name : L"");
  SetWindowText(caption);
  FillValueList();
  if (!m_strInitial.IsEmpty()) {
    CStringArray fields;
    SplitItemText(m_strInitial, fields);
    // An entry for property 8 begins with the variable's name, so its value is the second field.
    // The other properties have their value first.
    const INT_PTR field = m_nProperty == 8 ? 1 : 0;
    if (fields.GetSize() > field) CnvSetComboText(Combo(), fields[field]);
  }
  // A pick reads a block name or a dimension variable's value for these two, which are no values
  // of theirs: the button is of no use here.
  if (m_nProperty == 8 || m_nProperty == 9)
    if (CWnd* pick = GetDlgItem(1229)) pick->EnableWindow(FALSE);
  ShowAt(g_rcSelDlg);
  return TRUE;
}

// Offers names that the rules themselves will create or load. It takes the first field of the
// entries below the given section of the owner's tree, so a layer can be chosen before it exists
// in the drawing.
void CnvAddTreeNames(CCnvDlg* owner, CComboBox* combo, int section) {
  if (!owner || !combo) return;
  CTreeCtrl& tree = owner->m_tree;
  HTREEITEM found = nullptr;
  // The section is found by the number stored with the tree item, not by its caption. A tree
  // without that section adds nothing.
  for (HTREEITEM s = tree.GetChildItem(tree.GetRootItem()); s && !found; s = tree.GetNextSiblingItem(s))
    if (CCnvDlg::DataSection(static_cast<DWORD>(tree.GetItemData(s))) == section) found = s;
  if (!found) return;
  for (HTREEITEM e = tree.GetChildItem(found); e; e = tree.GetNextSiblingItem(e)) {
    CString text = tree.GetItemText(e);
    text.Trim();
    CStringArray fields;
    if (text.IsEmpty() || SplitItemText(text, fields) < 1) continue;
    bool present = false;
    for (int i = 0; i < combo->GetCount() && !present; ++i) {
      CString entry;
      combo->GetLBText(i, entry);
      // Names that differ only in case count as the same, so a name taken from the drawing is not
      // listed twice.
      present = entry.CompareNoCase(fields[0]) == 0;
    }
    if (!present) combo->AddString(fields[0]);
  }
}

void CSelDlg::AddTreeNames(int section) { CnvAddTreeNames(m_pOwner, Combo(), section); }

// Fills the suggestions for the property. Names come from the drawing first and then from the
// matching tree section: 7 for layers, 8 for line types and 9 for text styles.
void CSelDlg::FillValueList() {
  CComboBox* combo = Combo();
  if (!combo) return;
  combo->ResetContent();
  switch (m_nProperty) {
    case 1:
      AddTableNames<AcDbLayerTable, AcDbLayerTableIterator, AcDbLayerTableRecord>(combo, &AcDbDatabase::getLayerTable,
                                                                                   false);
      AddTreeNames(7);
      break;
    case 2:
      AddTableNames<AcDbLinetypeTable, AcDbLinetypeTableIterator, AcDbLinetypeTableRecord>(
          combo, &AcDbDatabase::getLinetypeTable, m_nSection == 6);
      // In section 6, the colours and line types of layers, BYLAYER and BYBLOCK were left out
      // above; in other sections they are offered.
      AddTreeNames(8);
      break;
    case 3: {
      static const TCHAR* const kColours[] = {L"0:BYBLOCK", L"256:BYLAYER", L"1:赤",   L"2:黄", L"3:緑",
                                              L"4:水色",    L"5:青",        L"6:紫", L"7:白"};
      // Section 6 starts at index 2, which skips BYBLOCK and BYLAYER and makes "1:赤" the first
      // entry. Those two must therefore stay in front in the array.
      for (int i = m_nSection == 6 ? 2 : 0; i < 9; ++i) combo->AddString(kColours[i]);
      break;
    }
    case 4:
      AddTableNames<AcDbTextStyleTable, AcDbTextStyleTableIterator, AcDbTextStyleTableRecord>(
          combo, &AcDbDatabase::getTextStyleTable, false);
      AddTreeNames(9);
      break;
    case 5: {
      // The configured heights replace the built-in ones as soon as a count above 0 is stored.
      const int count = Tvx_GetCfgCmnInt(L"TvxTextHeight/TvxTextHeightLot", 0);
      if (count > 0) {
        for (int n = 0; n < count; ++n) {
          CString key;
          key.Format(L"TvxTextHeight/Par%02d", n);
          TCHAR value[256] = L"";
          // With a count of 3 the keys Par00, Par01 and Par02 are read. A missing key yields "-1",
          // which the test below drops.
          Tvx_GetCfgCmnStr(key, value, L"-1");
          if (std::wcstod(value, nullptr) > 0) combo->AddString(value);
        }
      } else {
        for (const TCHAR* h : {L"2.24", L"3.15", L"4.5", L"6.3", L"9.0"}) combo->AddString(h);
      }
      break;
    }
    case 9: {
      WIN32_FIND_DATAW data;
      // Only the file name goes into the list, without the folder, which is also how LoadMatchList
      // expects it.
      HANDLE find = FindFirstFileW(m_strListFolder + L"*.LIST", &data);
      if (find != INVALID_HANDLE_VALUE) {
        do {
          if (!(data.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY)) combo->AddString(data.cFileName);
        } while (FindNextFileW(find, &data));
        FindClose(find);
      }
      break;
    }
    default: break;
  }
}

BOOL CSelDlg::OnCommand(WPARAM wParam, LPARAM lParam) {
  // While the dialog is being filled, notifications go straight to the base class, so that they do
  // not act on a half-built state.
  if (m_bInitialising) return CDialog::OnCommand(wParam, lParam);
  const UINT id = LOWORD(wParam), code = HIWORD(wParam);
  if (id == 1013 && code == CBN_DBLCLK) {
    // Posted and not called, because OK deletes the dialog, and that must not happen while the
    // combo box is still inside its own notification.
    PostMessage(WM_COMMAND, IDOK, 0);
    return TRUE;
  }
  if (code != BN_CLICKED) return CDialog::OnCommand(wParam, lParam);
  switch (id) {
    case IDOK: OnOK(); return TRUE;
    case IDCANCEL: OnCancel(); return TRUE;
    case 1229:
      // The property number is also the kind of pick, which here can be 1 to 7.
      if (m_nProperty != 8 && m_nProperty != 9) RequestPick(m_nProperty);
      return TRUE;
    default: return CDialog::OnCommand(wParam, lParam);
  }
}

// Takes the selected entry or, without one, the typed text cut to 255 characters. An empty value
// keeps the dialog open.
void CSelDlg::OnOK() {
  CComboBox* combo = Combo();
  CString value;
  const int selected = combo ? combo->GetCurSel() : -1;
  if (selected >= 0) {
    combo->GetLBText(selected, value);
  } else if (combo) {
    combo->GetWindowText(value);
    value = value.Left(255);
  }
  // Colour, height, angle and width must start with a number: "256:BYLAYER" and "2x" stay whole,
  // while "abc" becomes "0", and so does "0:BYBLOCK". This comes before the empty test, so an
  // empty field also turns into "0" for these four.
  if (m_nProperty == 3 || m_nProperty == 5 || m_nProperty == 6 || m_nProperty == 7)
    if (std::wcstod(value, nullptr) == 0) value = L"0";
  if (value.IsEmpty()) {
    if (combo) combo->SetFocus();
    return;
  }
  m_strValue = value;
  // The entry is handed over before Close, after which the object no longer exists.
  if (m_pOwner) m_pOwner->PutPropertyEntry(m_nProperty, m_nRole, value);
  Close(g_rcSelDlg);
}

void CSelDlg::OnCancel() {
  m_strValue.Empty();
  Close(g_rcSelDlg);
}

// An empty result leaves the value as it was before the pick.
void CSelDlg::OnPickResult() {
  if (g_aPickValues.GetSize() > 0) CnvSetComboText(Combo(), g_aPickValues[0]);
  CSelBase::OnPickResult();
}

// ---- layer creation dialog ----

CSelLay::CSelLay(CCnvDlg* owner, const CString& initialText) : CSelBase(IDD, owner, 1), m_strInitial(initialText) {}

// A layer needs a colour and line type of its own, so BYLAYER and BYBLOCK are missing from both
// lists. Line types that the rules will load, section 8 of the tree, are offered as well.
void CSelLay::FillLists() {
  CComboBox* colours = Colours();
  CComboBox* linetypes = Linetypes();
  if (!colours || !linetypes) return;
  colours->ResetContent();
  for (const TCHAR* c : {L"1:赤", L"2:黄", L"3:緑", L"4:水色", L"5:青", L"6:紫", L"7:白"}) colours->AddString(c);
  linetypes->ResetContent();
  AddTableNames<AcDbLinetypeTable, AcDbLinetypeTableIterator, AcDbLinetypeTableRecord>(
      linetypes, &AcDbDatabase::getLinetypeTable, true);
  CnvAddTreeNames(m_pOwner, linetypes, 8);
}

BOOL CSelLay::OnInitDialog() {
  {
    CAcModuleResourceOverride resources(Tvx_CnvInstance());
    CDialog::OnInitDialog();
  }
  FillLists();
  if (!m_strInitial.IsEmpty()) {
    CStringArray fields;
    SplitItemText(m_strInitial, fields);
    // The fields of an entry are layer name, colour and line type, in this order. Missing ones
    // leave their control empty.
    if (fields.GetSize() > 0) SetDlgItemText(1041, fields[0]);
    if (fields.GetSize() > 1) CnvSetComboText(Colours(), fields[1]);
    if (fields.GetSize() > 2) CnvSetComboText(Linetypes(), fields[2]);
  } else {
    // A new entry starts with a continuous line and colour 7.
    CnvSetComboText(Linetypes(), L"CONTINUOUS");
    CnvSetComboText(Colours(), ColorDisplayText(7));
  }
  ShowAt(g_rcSelLay);
  return TRUE;
}

BOOL CSelLay::OnCommand(WPARAM wParam, LPARAM lParam) {
  if (m_bInitialising) return CDialog::OnCommand(wParam, lParam);
  const UINT id = LOWORD(wParam), code = HIWORD(wParam);
  if ((id == 1013 || id == 1014) && code == CBN_DBLCLK) {
    PostMessage(WM_COMMAND, IDOK, 0);
    return TRUE;
  }
  // The small button shows the colour of the combo box, so it is repainted whenever that choice
  // may have changed.
  if (id == 1013 && (code == CBN_KILLFOCUS || code == CBN_SELENDOK || code == CBN_SELENDCANCEL)) {
    if (CWnd* button = GetDlgItem(1021)) button->Invalidate();
    return CDialog::OnCommand(wParam, lParam);
  }
  if (code != BN_CLICKED) return CDialog::OnCommand(wParam, lParam);
  switch (id) {
    case IDOK: OnOK(); return TRUE;
    case IDCANCEL: OnCancel(); return TRUE;
    case 1021: ChooseColour(); return TRUE;
    case 1229: RequestPick(1); return TRUE;
    default: return CDialog::OnCommand(wParam, lParam);
  }
}

// Checks name, colour and line type in turn. The first one that fails gets the focus and the
// dialog stays open, so the owner receives complete entries only.
void CSelLay::OnOK() {
  CString name;
  GetDlgItemText(1041, name);
  if (name.IsEmpty()) {
    GetDlgItem(1041)->SetFocus();
    return;
  }
  // The vertical bar is refused explicitly: it separates drawing and layer in the names of layers
  // that come from external references.
  if (name.Find(L'|') >= 0 || acdbSNValid(name, 0) != RTNORM) {
    MessageBox(L"画層名に無効な文字があります。\r\n 画層名に次の文字は使用できません:\r\n <>/\\\"\":;?*|,='", L"画層",
               MB_OK | MB_ICONERROR);
    GetDlgItem(1041)->SetFocus();
    return;
  }
  const CString colour = CnvGetComboText(Colours());
  if (colour.IsEmpty()) {
    Colours()->SetFocus();
    return;
  }
  const CString linetype = CnvGetComboText(Linetypes());
  if (linetype.IsEmpty()) {
    Linetypes()->SetFocus();
    return;
  }
  m_strLayer = name;
  m_strColour = colour;
  m_strLinetype = linetype;
  if (m_pOwner) m_pOwner->PutLayerEntry(name, colour, linetype);
  Close(g_rcSelLay);
}

void CSelLay::OnCancel() { Close(g_rcSelLay); }

void CSelLay::ChooseColour() {
  // Reads the number in front of the colon: "3:緑" gives 3. Text without a leading number gives 0,
  // for which the colour dialog opens at 7.
  const int colour = static_cast<int>(std::wcstol(CnvGetComboText(Colours()), nullptr, 10));
  if (colour < 0) return;
  // The closing nil switches off BYLAYER and BYBLOCK in the colour dialog.
  resbuf* args = acutBuildList(RTSTR, L"acad_colordlg", RTSHORT, colour >= 1 && colour <= 255 ? colour : 7, RTNIL, 0);
  resbuf* result = nullptr;
  const int status = acedInvoke(args, &result);
  acutRelRb(args);
  // Only a number is accepted. A cancelled dialog returns nil, which leaves the combo box
  // unchanged.
  if (status == RTNORM && result && result->restype == RTSHORT) CnvSetComboText(Colours(), ColorDisplayText(result->resval.rint));
  if (result) acutRelRb(result);
  if (CWnd* button = GetDlgItem(1021)) button->Invalidate();
}

// The picked values come in the order layer name, colour, line type, and are copied before the
// base class empties the array.
void CSelLay::OnPickResult() {
  if (g_aPickValues.GetSize() > 0) SetDlgItemText(1041, g_aPickValues[0]);
  if (g_aPickValues.GetSize() > 1) CnvSetComboText(Colours(), g_aPickValues[1]);
  if (g_aPickValues.GetSize() > 2) CnvSetComboText(Linetypes(), g_aPickValues[2]);
  CSelBase::OnPickResult();
}

// Draws the colour button itself and leaves other messages, the pick button's drawing among them,
// to CSelBase.
LRESULT CSelLay::WindowProc(UINT message, WPARAM wParam, LPARAM lParam) {
  if (message == WM_DRAWITEM && wParam == 1021) {
    DrawColourButton(reinterpret_cast<const DRAWITEMSTRUCT*>(lParam));
    return TRUE;
  }
  return CSelBase::WindowProc(message, wParam, lParam);
}

void CSelLay::DrawColourButton(const DRAWITEMSTRUCT* item) {
  if (!item) return;
  HDC dc = item->hDC;
  RECT rc = item->rcItem;
  // The colour is worked out from the combo box text at each painting, so there is no separate
  // state to keep in step.
  const int colour = static_cast<int>(std::wcstol(CnvGetComboText(Colours()), nullptr, 10));
  HBRUSH brush = CreateSolidBrush(static_cast<COLORREF>(acedGetRGB(colour)));
  FillRect(dc, &rc, brush);
  DeleteObject(brush);
  DrawEdge(dc, &rc, (item->itemState & ODS_SELECTED) ? EDGE_SUNKEN : EDGE_RAISED, BF_RECT);
  if (item->itemState & ODS_FOCUS) {
    RECT focus = rc;
    InflateRect(&focus, -3, -4);
    DrawFocusRect(dc, &focus);
  }
}

// ---- line type load dialog ----

CSelLine::CSelLine(CCnvDlg* owner, const CString& initialText) : CSelBase(IDD, owner, 2), m_strInitial(initialText) {}

// Lists the *.LIN files of the folders on AutoCAD's support path. It also adds the columns of the
// row list, so a second call would add them again.
void CSelLine::FillFileList() {
  CComboBox* files = Files();
  if (!files) return;
  files->ResetContent();
  TCHAR support[4096] = L"";
  if (acedGetEnv(L"ACAD", support, 4096) != RTNORM) support[0] = 0;
  const CString path = support;
  // Walks through the path at its semicolons. For "C:\A;;D:\B" it takes "C:\A", skips the empty
  // part and then takes "D:\B".
  for (int at = 0; at < path.GetLength();) {
    int semicolon = path.Find(L';', at);
    // The last folder has no semicolon after it and reaches to the end of the text.
    if (semicolon < 0) semicolon = path.GetLength();
    CString folder = path.Mid(at, semicolon - at);
    at = semicolon + 1;
    if (folder.IsEmpty()) continue;
    AppendBackslash(folder);
    WIN32_FIND_DATAW found;
    HANDLE find = FindFirstFileW(folder + L"*.LIN", &found);
    if (find == INVALID_HANDLE_VALUE) continue;
    do {
      // Entries are full paths, since files of the same name may lie in several folders.
      if (!(found.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY)) files->AddString(folder + found.cFileName);
    } while (FindNextFileW(find, &found));
    FindClose(find);
  }
  m_nLastFile = -1;
  if (CListCtrl* rows = Rows()) {
    CRect rc;
    rows->GetWindowRect(&rc);
    rows->InsertColumn(0, L"線種名", LVCFMT_LEFT, rc.Width() / 3);
    rows->InsertColumn(1, L"説明", LVCFMT_LEFT, rc.Width() * 2 / 3);
    rows->SetExtendedStyle(rows->GetExtendedStyle() | LVS_EX_FULLROWSELECT);
  }
}

// Shows the line types of the chosen file and returns their number, or -1 when there is no such
// file. The rows are cleared first, so a failed read does not leave those of another file.
int CSelLine::ReadLinFile() {
  CListCtrl* rows = Rows();
  if (!rows) return -1;
  rows->DeleteAllItems();
  const CString file = CnvGetComboText(Files());
  if (file.IsEmpty() || GetFileAttributesW(file) == INVALID_FILE_ATTRIBUTES) return -1;
  // Remembered so that OnCommand can tell a new choice from a mere loss of focus.
  m_nLastFile = Files()->GetCurSel();
  int count = 0;
  for (const CnvLinRow& row : CnvParseLinText(CnvReadLinHead(file))) {
    const int at = rows->InsertItem(count, row.name);
    if (!row.description.IsEmpty()) rows->SetItemText(at, 1, row.description);
    ++count;
  }
  return count;
}

// Selects and shows the row with this name, ignoring case. When there is none it returns false and
// leaves the selection alone.
bool CSelLine::SelectRow(const CString& name) {
  CListCtrl* rows = Rows();
  if (!rows) return false;
  for (int i = 0; i < rows->GetItemCount(); ++i) {
    if (rows->GetItemText(i, 0).CompareNoCase(name) != 0) continue;
    for (int other = rows->GetNextItem(-1, LVNI_SELECTED); other >= 0; other = rows->GetNextItem(other, LVNI_SELECTED))
      rows->SetItemState(other, 0, LVIS_SELECTED);
    rows->SetItemState(i, LVIS_SELECTED | LVIS_FOCUSED, LVIS_SELECTED | LVIS_FOCUSED);
    rows->EnsureVisible(i, FALSE);
    return true;
  }
  return false;
}

BOOL CSelLine::OnInitDialog() {
  {
    CAcModuleResourceOverride resources(Tvx_CnvInstance());
    CDialog::OnInitDialog();
    m_font.Attach(Tvx_CnvInstance(), m_hWnd, IDD, g_tvxDpi.Scale(96));
  }
  FillFileList();
  if (!m_strInitial.IsEmpty()) {
    CStringArray fields;
    SplitItemText(m_strInitial, fields);
    // An entry reads line type, then file.
    if (fields.GetSize() == 2) CnvSetComboText(Files(), fields[1]);
    // The file must be read before the line type can be selected among its rows.
    ReadLinFile();
    if (fields.GetSize() > 0) SelectRow(fields[0]);
  } else {
    ReadLinFile();
  }
  ShowAt(g_rcSelLine);
  return TRUE;
}

BOOL CSelLine::OnCommand(WPARAM wParam, LPARAM lParam) {
  if (m_bInitialising) return CDialog::OnCommand(wParam, lParam);
  const UINT id = LOWORD(wParam), code = HIWORD(wParam);
  if (id == 1013 && (code == CBN_KILLFOCUS || code == CBN_SELENDOK)) {
    // The combo box also reports when it loses the focus. Reading the file again without a new
    // choice would clear the selected row.
    if (Files()->GetCurSel() != m_nLastFile) ReadLinFile();
    return CDialog::OnCommand(wParam, lParam);
  }
  if (code != BN_CLICKED) return CDialog::OnCommand(wParam, lParam);
  switch (id) {
    case IDOK: OnOK(); return TRUE;
    case IDCANCEL: OnCancel(); return TRUE;
    case 1229: RequestPick(2); return TRUE;
    default: return CDialog::OnCommand(wParam, lParam);
  }
}

// A double click on a row counts as OK. It is posted for the same reason as in the value dialog:
// the list must finish its notification before the dialog is deleted.
BOOL CSelLine::OnNotify(WPARAM wParam, LPARAM lParam, LRESULT* result) {
  auto* header = reinterpret_cast<NMHDR*>(lParam);
  if (header && header->idFrom == 1036 && header->code == NM_DBLCLK && Rows()->GetSelectedCount() == 1) {
    PostMessage(WM_COMMAND, IDOK, 0);
    return TRUE;
  }
  (void)wParam;
  (void)result;
  return FALSE;
}

void CSelLine::OnOK() {
  const CString file = CnvGetComboText(Files());
  if (file.IsEmpty()) {
    Files()->SetFocus();
    return;
  }
  CListCtrl* rows = Rows();
  const int selected = rows->GetNextItem(-1, LVNI_SELECTED);
  // Without a selected row there is nothing to enter, and the dialog stays open.
  if (selected < 0) return;
  const CString linetype = rows->GetItemText(selected, 0);
  if (linetype.IsEmpty()) {
    rows->SetFocus();
    return;
  }
  m_strFile = file;
  m_strLinetype = linetype;
  // The owner takes the file first and the line type second, the reverse of the order in the
  // entry's text.
  if (m_pOwner) m_pOwner->PutLinetypeEntry(file, linetype);
  Close(g_rcSelLine);
}

void CSelLine::OnCancel() { Close(g_rcSelLine); }

void CSelLine::OnPickResult() {
  // When the picked line type is not in the chosen file, the selection is removed, so that OK
  // cannot enter a line type other than the picked one.
  if (g_aPickValues.GetSize() > 0 && !SelectRow(g_aPickValues[0])) {
    CListCtrl* rows = Rows();
    for (int selected = rows->GetNextItem(-1, LVNI_SELECTED); selected >= 0;
         selected = rows->GetNextItem(selected, LVNI_SELECTED))
      rows->SetItemState(selected, 0, LVIS_SELECTED | LVIS_FOCUSED);
  }
  CSelBase::OnPickResult();
}

// ---- arrow block dialog ----

CSelArw::CSelArw(CCnvDlg* owner, const CString& initialText) : CSelBase(IDD, owner, 5), m_strInitial(initialText) {}

// Lists the drawings of a folder, which must end with a backslash because the pattern is appended
// directly. Returns the number of entries, 0 when the folder has none.
int CSelArw::FillBlockList(const CString& folder) {
  CListBox* list = Drawings();
  if (!list) return 0;
  list->ResetContent();
  WIN32_FIND_DATAW found;
  HANDLE find = FindFirstFileW(folder + L"*.DWG", &found);
  if (find != INVALID_HANDLE_VALUE) {
    do {
      if (!(found.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY)) list->AddString(found.cFileName);
    } while (FindNextFileW(find, &found));
    FindClose(find);
  }
  return list->GetCount();
}

BOOL CSelArw::OnInitDialog() {
  {
    CAcModuleResourceOverride resources(Tvx_CnvInstance());
    CDialog::OnInitDialog();
  }
  // The shown folder is worked out anew each time: from the entry, then from the last accepted
  // folder, then from the cfg folder beside the GUI module.
  g_strArwFolder.Empty();
  CString select;
  bool nameMode = false;
  const int close = m_strInitial.ReverseFind(L'>');
  // An entry is written in angle brackets: "<C:\ARW\A.DWG>" gives folder "C:\ARW\" and file
  // "A.DWG", while "<_DOT>" is a bare arrow name.
  if (m_strInitial.Left(1) == L"<" && close > 0) {
    const CString arrow = m_strInitial.Mid(1, close - 1);
    TCHAR drive[260] = L"", dir[260] = L"", name[260] = L"", ext[260] = L"";
    // The length test protects the 260 character buffers; a longer text leaves all parts empty.
    if (arrow.GetLength() < 260) _wsplitpath(arrow, drive, dir, name, ext);
    // A drive, folder or extension makes it a file. A bare name goes into the edit field, where
    // OnOK looks for it among the standard arrows.
    if (drive[0] || dir[0] || !name[0] || ext[0]) {
      g_strArwFolder = CString(drive) + dir;
      select = CString(name) + ext;
    } else {
      SetDlgItemText(1041, arrow);
      nameMode = true;
    }
  }
  if (g_strArwFolder.IsEmpty()) g_strArwFolder = g_strArwLastFolder;
  if (g_strArwFolder.IsEmpty()) {
    TCHAR found[MAX_PATH * 4] = L"";
    if (acedFindFile(L"TVXGUI.ARX", found, MAX_PATH * 4) == RTNORM) {
      CString path = found;
      // "TVXGUI.ARX" has 10 characters; cutting them off leaves the folder with its backslash.
      if (path.GetLength() >= 10) g_strArwFolder = path.Left(path.GetLength() - 10) + L"cfg\\";
    }
  }
  if (!g_strArwFolder.IsEmpty()) AppendBackslash(g_strArwFolder);
  // With an arrow name the edit field keeps that name, but the drawings are listed all the same,
  // so one of them can be chosen in its place.
  if (!nameMode) {
    if (!g_strArwFolder.IsEmpty()) {
      SetDlgItemText(1041, g_strArwFolder);
      FillBlockList(g_strArwFolder);
      if (!select.IsEmpty()) {
        const int at = Drawings()->FindStringExact(-1, select);
        if (at >= 0) Drawings()->SetCurSel(at);
      }
    }
  } else if (!g_strArwFolder.IsEmpty()) {
    FillBlockList(g_strArwFolder);
  }
  {
    CAcModuleResourceOverride resources(Tvx_CnvInstance());
    m_hFolderIcon = static_cast<HICON>(LoadImageW(Tvx_CnvInstance(), MAKEINTRESOURCE(140), IMAGE_ICON, 32, 32, 0));
    if (m_hFolderIcon) g_tvxDpi.ScaleIconToDpi(&m_hFolderIcon);
  }
  ShowAt(g_rcSelArw);
  return TRUE;
}

BOOL CSelArw::OnCommand(WPARAM wParam, LPARAM lParam) {
  if (m_bInitialising) return CDialog::OnCommand(wParam, lParam);
  const UINT id = LOWORD(wParam), code = HIWORD(wParam);
  if (id == 1036 && code == LBN_SELCHANGE) {
    const int selected = Drawings()->GetCurSel();
    if (!g_strArwFolder.IsEmpty() && selected >= 0) {
      CString entry;
      Drawings()->GetText(selected, entry);
      // Choosing a drawing puts the folder back into the edit field. This replaces an arrow name
      // standing there, which OnOK would otherwise take before the selected file.
      if (GetFileAttributesW(g_strArwFolder + entry) != INVALID_FILE_ATTRIBUTES) SetDlgItemText(1041, g_strArwFolder);
    }
    return TRUE;
  }
  if (id == 1036 && code == LBN_DBLCLK) {
    PostMessage(WM_COMMAND, IDOK, 0);
    return TRUE;
  }
  if (code != BN_CLICKED) return CDialog::OnCommand(wParam, lParam);
  switch (id) {
    case IDOK: OnOK(); return TRUE;
    case IDCANCEL: OnCancel(); return TRUE;
    case 1021: ChooseFolder(); return TRUE;
    default: return CDialog::OnCommand(wParam, lParam);
  }
}

// Accepts either the name of a standard arrow or a drawing selected in the folder of the edit
// field. The name is tested first.
void CSelArw::OnOK() {
  CString typed;
  GetDlgItemText(1041, typed);
  CString result;
  // Row 21 is left out, because its block text is a prompt for the user and not a name.
  for (int n = 1; n <= 20 && result.IsEmpty(); ++n)
    if (typed.CompareNoCase(CnvArrowRow(n).block) == 0) result = typed;
  if (result.IsEmpty()) {
    g_strArwFolder = typed;
    AppendBackslash(g_strArwFolder);
    const int selected = Drawings()->GetCurSel();
    if (typed.IsEmpty() || selected < 0) {
      Drawings()->SetFocus();
      AfxMessageBox(L"ﾌｧｲﾙを指定してください.", MB_OK);
      return;
    }
    CString entry;
    Drawings()->GetText(selected, entry);
    CString path;
    path.Format(L"%s%s", (LPCTSTR)g_strArwFolder, (LPCTSTR)entry);
    // The folder can be typed by hand and need not be the one the list was read from, so the
    // combined path is checked.
    if (GetFileAttributesW(path) == INVALID_FILE_ATTRIBUTES) {
      CString message;
      message.Format(L"[%s]\nﾌｧｲﾙが存在しません.", (LPCTSTR)path);
      AfxMessageBox(message, MB_OK);
      return;
    }
    // Set only now, so that a failed attempt does not change where the next new entry starts.
    g_strArwLastFolder = g_strArwFolder;
    result = path;
  }
  m_strPath = result;
  if (m_pOwner) m_pOwner->PutArrowEntry(result);
  Close(g_rcSelArw);
}

void CSelArw::OnCancel() { Close(g_rcSelArw); }

// The folder icon is freed first, because the base class deletes the object.
void CSelArw::PostNcDestroy() {
  if (m_hFolderIcon) DestroyIcon(m_hFolderIcon);
  m_hFolderIcon = nullptr;
  CSelBase::PostNcDestroy();
}

void CSelArw::ChooseFolder() {
  CString folder;
  GetDlgItemText(1041, folder);
  if (!folder.IsEmpty()) {
    AppendBackslash(folder);
    // The folder dialog gets its start folder without the last backslash, except for a root such
    // as "C:\", which needs it.
    if (folder.GetLength() > 3) folder = folder.Left(folder.GetLength() - 1);
  }
  CString chosen = ChooseOutputFolder(m_hWnd, folder);
  // An empty answer means that no folder was chosen, and the present list stays.
  if (chosen.IsEmpty()) return;
  AppendBackslash(chosen);
  SetDlgItemText(1041, chosen);
  g_strArwFolder = chosen;
  // Edit field, shared folder and list change together, since OnOK joins the typed folder with an
  // entry of the list.
  FillBlockList(chosen);
}

LRESULT CSelArw::WindowProc(UINT message, WPARAM wParam, LPARAM lParam) {
  if (message == WM_DRAWITEM && wParam == 1021) {
    DrawFolderButton(reinterpret_cast<const DRAWITEMSTRUCT*>(lParam));
    return TRUE;
  }
  return CSelBase::WindowProc(message, wParam, lParam);
}

void CSelArw::DrawFolderButton(const DRAWITEMSTRUCT* item) {
  if (!item) return;
  HDC dc = item->hDC;
  RECT rc = item->rcItem;
  const bool pushed = (item->itemState & ODS_SELECTED) != 0, disabled = (item->itemState & ODS_DISABLED) != 0;
  DrawFrameControl(dc, &rc, DFC_BUTTON, DFCS_BUTTONPUSH | (pushed ? DFCS_PUSHED : 0) | (disabled ? DFCS_INACTIVE : 0));
  if (m_hFolderIcon) {
    ICONINFO info{};
    int w = 32, h = 32;
    // The icon was scaled to the screen resolution, so its real size is read for centring; 32 is
    // the fallback.
    if (GetIconInfo(m_hFolderIcon, &info)) {
      BITMAP bm{};
      if (info.hbmColor && GetObjectW(info.hbmColor, sizeof bm, &bm)) {
        w = bm.bmWidth;
        h = bm.bmHeight;
      }
      // GetIconInfo creates both bitmaps for the caller, who must delete them, or each painting
      // would leak two.
      if (info.hbmColor) DeleteObject(info.hbmColor);
      if (info.hbmMask) DeleteObject(info.hbmMask);
    }
    const int shift = pushed ? 1 : 0;
    if (disabled) {
      DrawStateW(dc, nullptr, nullptr, reinterpret_cast<LPARAM>(m_hFolderIcon), 0, rc.left + (rc.right - rc.left - 16) / 2,
                 rc.top + (rc.bottom - rc.top - 16) / 2, 16, 16, DST_ICON | DSS_DISABLED);
    } else {
      DrawIconEx(dc, rc.left + (rc.right - rc.left - w) / 2 + shift, rc.top + (rc.bottom - rc.top - h) / 2 + shift,
                 m_hFolderIcon, 0, 0, 0, nullptr, DI_NORMAL);
    }
  }
  if ((item->itemState & ODS_FOCUS) && !pushed) {
    RECT focus = rc;
    InflateRect(&focus, -3, -3);
    DrawFocusRect(dc, &focus);
  }
}

// ---- text style dialog ----

#ifndef TRUETYPE_FONTTYPE
#define TRUETYPE_FONTTYPE 0x0004
#endif

namespace {

// Called by the font enumeration for each face. Only TrueType fonts are added, and the return
// value 1 asks for the next one.
int AddTrueTypeFace(const LOGFONTW* font, const TEXTMETRICW*, DWORD type, LPARAM data) {
  if ((type & TRUETYPE_FONTTYPE) && font && font->lfFaceName[0]) {
    // The platform's enumeration reports no style name beside the face.
    CString entry;
    // Face and style are stored in one string with a line break between them, which FillFontLists
    // and ShowTrueTypeStyle split again.
    entry.Format(L"%s\n%s", font->lfFaceName, L"");
    reinterpret_cast<CStringArray*>(data)->Add(entry);
  }
  return 1;
}

// A font file that lies in several support folders is listed once. The comparison is exact, so
// spellings that differ in case remain separate.
void AddUnique(CStringArray& list, const CString& name) {
  for (INT_PTR i = 0; i < list.GetSize(); ++i)
    if (list[i] == name) return;
  list.Add(name);
}

// The extension alone decides between the two font modes: "txt.shx" is an SHX font, and a name
// without this ending is taken as TrueType.
bool EndsWithShx(const CString& name) {
  CString upper = name;
  upper.MakeUpper();
  return upper.Right(4) == L".SHX";
}

}  // namespace

CSelFont::CSelFont(CCnvDlg* owner, const CString& initialText) : CSelBase(IDD, owner, 3), m_strInitial(initialText) {}

// Gathers the three font lists anew: TrueType faces from the system, SHX and big fonts from the
// support path. Returns the total number.
int CSelFont::CollectFonts() {
  m_aTrueType.RemoveAll();
  m_aShx.RemoveAll();
  m_aBigFonts.RemoveAll();
  if (CDC* dc = GetDC()) {
    EnumFontFamiliesW(dc->m_hDC, nullptr, &AddTrueTypeFace, reinterpret_cast<LPARAM>(&m_aTrueType));
    ReleaseDC(dc);
  }
  TCHAR support[4096] = L"";
  if (acedGetEnv(L"ACAD", support, 4096) != RTNORM) support[0] = 0;
  const CString path = support;
  for (int at = 0; at < path.GetLength();) {
    int semicolon = path.Find(L';', at);
    if (semicolon < 0) semicolon = path.GetLength();
    CString folder = path.Mid(at, semicolon - at);
    at = semicolon + 1;
    if (folder.IsEmpty()) continue;
    AppendBackslash(folder);
    WIN32_FIND_DATAW found;
    HANDLE find = FindFirstFileW(folder + L"*.SHX", &found);
    if (find == INVALID_HANDLE_VALUE) continue;
    do {
      if (found.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) continue;
      // A negative kind is no usable font file, 1 is a big font, and the others go to the normal
      // SHX fonts.
      const int kind = CnvShxKind(folder + found.cFileName);
      if (kind < 0) continue;
      AddUnique(kind == 1 ? m_aBigFonts : m_aShx, found.cFileName);
    } while (FindNextFileW(find, &found));
    FindClose(find);
  }
  return static_cast<int>(m_aTrueType.GetSize() + m_aShx.GetSize() + m_aBigFonts.GetSize());
}

// Fills both combo boxes for the current mode and sets their captions. The choices made so far are
// lost, so callers set the texts afterwards.
void CSelFont::FillFontLists() {
  CComboBox* fonts = Fonts();
  CComboBox* bigFonts = BigFonts();
  if (!fonts || !bigFonts) return;
  fonts->ResetContent();
  bigFonts->ResetContent();
  if (m_nShxMode == 1) {
    SetDlgItemText(1031, L"SHXﾌｫﾝﾄ");
    SetDlgItemText(1032, L"ﾋﾞｯｸﾞﾌｫﾝﾄ");
    for (INT_PTR i = 0; i < m_aShx.GetSize(); ++i) fonts->AddString(m_aShx[i]);
    for (INT_PTR i = 0; i < m_aBigFonts.GetSize(); ++i) bigFonts->AddString(m_aBigFonts[i]);
    GetDlgItem(1211)->EnableWindow(TRUE);
    // The big font list can be used only while its check box is set.
    bigFonts->EnableWindow(m_nUseBigFont ? TRUE : FALSE);
  } else {
    SetDlgItemText(1031, L"ﾌｫﾝﾄ名");
    SetDlgItemText(1032, L"ｽﾀｲﾙ名");
    for (INT_PTR i = 0; i < m_aTrueType.GetSize(); ++i) {
      const CString& entry = m_aTrueType[i];
      const int cut = entry.Find(L'\n');
      // InsertString with -1 appends without sorting, so the position in the combo box equals the
      // index in m_aTrueType, on which ShowTrueTypeStyle depends.
      fonts->InsertString(-1, cut >= 0 ? entry.Left(cut) : entry);
    }
    // In TrueType mode the second box merely shows a style name, and the big font switch has no
    // use.
    bigFonts->EnableWindow(FALSE);
    GetDlgItem(1211)->EnableWindow(FALSE);
  }
}

BOOL CSelFont::OnInitDialog() {
  {
    CAcModuleResourceOverride resources(Tvx_CnvInstance());
    CDialog::OnInitDialog();
  }
  CollectFonts();
  CStringArray fields;
  if (!m_strInitial.IsEmpty()) {
    SplitItemText(m_strInitial, fields);
    // The fields are style name, font and big font. The font's extension gives the mode, and a
    // third field turns the big font on.
    const bool shx = fields.GetSize() > 1 && EndsWithShx(fields[1]);
    m_nShxMode = shx ? 1 : 0;
    m_nUseBigFont = shx && fields.GetSize() > 2 ? 1 : 0;
    if (fields.GetSize() > 0) SetDlgItemText(1041, fields[0]);
  }
  // Mode 0 checks 1221 for TrueType, mode 1 checks 1222 for SHX.
  CheckRadioButton(1221, 1222, 1221 + m_nShxMode);
  CheckDlgButton(1211, m_nUseBigFont ? BST_CHECKED : BST_UNCHECKED);
  // Needs the mode and the big font switch set above, and must come before the two font texts are
  // set.
  FillFontLists();
  // An entry without a font field opens with the style name alone.
  if (fields.GetSize() > 1) CnvSetComboText(Fonts(), fields[1]);
  if (fields.GetSize() > 2) CnvSetComboText(BigFonts(), fields[2]);
  ShowAt(g_rcSelFont);
  return TRUE;
}

// Shows the style part of the selected face. The box stays empty for a typed font name or a face
// without a style.
void CSelFont::ShowTrueTypeStyle() {
  CComboBox* bigFonts = BigFonts();
  bigFonts->ResetContent();
  const int selected = Fonts()->GetCurSel();
  if (selected < 0 || selected >= m_aTrueType.GetSize()) return;
  const CString& entry = m_aTrueType[selected];
  const int cut = entry.Find(L'\n');
  const CString style = cut >= 0 ? entry.Mid(cut + 1) : CString();
  if (style.IsEmpty()) return;
  bigFonts->AddString(style);
  bigFonts->SetCurSel(0);
}

BOOL CSelFont::OnCommand(WPARAM wParam, LPARAM lParam) {
  if (m_bInitialising) return CDialog::OnCommand(wParam, lParam);
  const UINT id = LOWORD(wParam), code = HIWORD(wParam);
  if (id == 1013 && (code == CBN_SELCHANGE || code == CBN_KILLFOCUS)) {
    if (m_nShxMode == 0) ShowTrueTypeStyle();
    return CDialog::OnCommand(wParam, lParam);
  }
  if (code != BN_CLICKED) return CDialog::OnCommand(wParam, lParam);
  switch (id) {
    case IDOK: OnOK(); return TRUE;
    case IDCANCEL: OnCancel(); return TRUE;
    case 1211:
      m_nUseBigFont = IsDlgButtonChecked(1211) == BST_CHECKED ? 1 : 0;
      BigFonts()->EnableWindow(m_nUseBigFont ? TRUE : FALSE);
      return TRUE;
    case 1221:
    case 1222: {
      const int mode = static_cast<int>(id - 1221);
      // A click on the button that is already on must not refill the lists, as that would clear
      // the chosen fonts.
      if (mode != m_nShxMode) {
        m_nShxMode = mode;
        FillFontLists();
      }
      return TRUE;
    }
    case 1229: RequestPick(4); return TRUE;
    default: return CDialog::OnCommand(wParam, lParam);
  }
}

// Style name and font are required; a big font is required only when its use is switched on, and
// otherwise goes to the owner as an empty text.
void CSelFont::OnOK() {
  CString style;
  GetDlgItemText(1041, style);
  if (style.IsEmpty()) {
    GetDlgItem(1041)->SetFocus();
    return;
  }
  const CString font = CnvGetComboText(Fonts());
  if (font.IsEmpty()) {
    Fonts()->SetFocus();
    return;
  }
  CString bigFont;
  if (m_nUseBigFont) {
    bigFont = CnvGetComboText(BigFonts());
    if (bigFont.IsEmpty()) {
      BigFonts()->SetFocus();
      return;
    }
  }
  m_strStyle = style;
  m_strFont = font;
  m_strBigFont = bigFont;
  if (m_pOwner) m_pOwner->PutFontEntry(style, font, bigFont);
  Close(g_rcSelFont);
}

void CSelFont::OnCancel() { Close(g_rcSelFont); }

// Takes over a picked text style: its name, its font and, where present, its big font. The mode
// follows the font's extension just as in OnInitDialog.
void CSelFont::OnPickResult() {
  const INT_PTR count = g_aPickValues.GetSize();
  if (count > 0) {
    const int mode = count > 1 && EndsWithShx(g_aPickValues[1]) ? 1 : 0;
    CheckRadioButton(1221, 1222, 1221 + mode);
    const bool changed = mode != m_nShxMode;
    m_nShxMode = mode;
    if (mode == 1) {
      m_nUseBigFont = count > 2 ? 1 : 0;
      CheckDlgButton(1211, m_nUseBigFont ? BST_CHECKED : BST_UNCHECKED);
    }
    // The lists are refilled before the picked fonts are set, since filling them clears the boxes.
    if (changed) FillFontLists();
    if (mode == 1) BigFonts()->EnableWindow(m_nUseBigFont ? TRUE : FALSE);
    SetDlgItemText(1041, g_aPickValues[0]);
    if (count > 1) CnvSetComboText(Fonts(), g_aPickValues[1]);
    if (count > 2) CnvSetComboText(BigFonts(), g_aPickValues[2]);
  }
  CSelBase::OnPickResult();
}

// ---- dimension variable dialog ----

namespace {

// These two texts must match the last row of the arrow table, because OnOK recognises the user
// arrow by finding both in the chosen entry.
const TCHAR kUserArrow[] = L"ﾕｰｻﾞ指定";
const TCHAR kUserArrowHint[] = L"ﾌﾞﾛｯｸ名を入力";

// The six-letter prefix covers DIMBLK, DIMBLK1 and DIMBLK2; DIMLDRBLK is compared whole. For these
// variables the value is chosen from arrows and not typed.
bool IsArrowVariable(const CString& name) {
  CString upper = name;
  upper.MakeUpper();
  return upper.Left(6) == L"DIMBLK" || upper == L"DIMLDRBLK";
}

}  // namespace

// The kind is handed back unchanged to the owner with the entry. A listAll of 0 hides DIMASO and
// DIMSHO.
CSelDim::CSelDim(CCnvDlg* owner, int kind, int listAll, const CString& initialText)
    : CSelBase(IDD, owner, 4), m_nKind(kind), m_nListAll(listAll), m_strInitial(initialText) {}

// Fills the variable box and the row list, the arrow box, and the block box with the drawing's
// blocks and those the rules will load.
void CSelDim::FillLists(int listAll) {
  CComboBox* variables = Variables();
  CListCtrl* rows = Rows();
  if (!variables || !rows) return;
  variables->ResetContent();
  rows->DeleteAllItems();
  // Removes the old columns until none is left, so the list can be filled again.
  while (rows->DeleteColumn(0)) {
  }
  CRect rc;
  rows->GetWindowRect(&rc);
  rows->InsertColumn(0, L"ｼｽﾃﾑ変数", LVCFMT_LEFT, rc.Width() / 4);
  rows->InsertColumn(1, L"ﾀｲﾌﾟ", LVCFMT_LEFT, rc.Width() / 8);
  rows->InsertColumn(2, L"説明", LVCFMT_LEFT, rc.Width() * 2);
  rows->SetExtendedStyle(rows->GetExtendedStyle() | LVS_EX_FULLROWSELECT);
  static const TCHAR* const kTypes[] = {L"整数", L"実数", L"文字"};
  // Counts the rows apart from i, because skipped variables leave no gap. Box and list get the
  // same names in the same order, so one index serves both, but it need not be the index in the
  // variable table.
  int n = 0;
  for (int i = 0; i < kCnvDimVarCount; ++i) {
    const TvxDimVarRow& row = CnvDimVarRow(i);
    const CString name = row.name;
    if (!listAll && (name.CompareNoCase(L"DIMASO") == 0 || name.CompareNoCase(L"DIMSHO") == 0)) continue;
    variables->AddString(name);
    rows->InsertItem(n, name);
    rows->SetItemText(n, 1, kTypes[row.type >= 0 && row.type <= 2 ? row.type : 0]);
    rows->SetItemText(n, 2, CnvDimVarDescription(i));
    ++n;
  }
  m_nLastVariable = -1;
  CComboBox* arrows = Arrows();
  arrows->ResetContent();
  for (int a = 1; a <= kCnvArrowCount; ++a) {
    CString text;
    // Arrow number a stands at position a - 1, for example "黒丸 (_DOT)" as number 4 at position 3.
    // DrawArrowItem uses that position to find the picture.
    text.Format(L"%s (%s)", CnvArrowRow(a).label, CnvArrowRow(a).block);
    arrows->AddString(text);
  }
  CComboBox* blocks = Blocks();
  blocks->ResetContent();
  AcDbDatabase* db = acdbHostApplicationServices()->workingDatabase();
  AcDbBlockTable* table = nullptr;
  if (db && db->getBlockTable(table, AcDb::kForRead) == Acad::eOk && table) {
    AcDbBlockTableIterator* it = nullptr;
    if (table->newIterator(it) == Acad::eOk && it) {
      for (; !it->done(); it->step()) {
        AcDbBlockTableRecord* record = nullptr;
        if (it->getRecord(record, AcDb::kForRead) != Acad::eOk || !record) continue;
        const ACHAR* name = nullptr;
        record->getName(name);
        const CString text = name ? name : L"";
        record->close();
        // Names beginning with an asterisk belong to anonymous blocks and layouts, which cannot
        // serve as arrows.
        if (!text.IsEmpty() && text[0] != L'*') blocks->AddString(text);
      }
      delete it;
    }
    table->close();
  }
  if (m_pOwner) {
    CTreeCtrl& tree = m_pOwner->m_tree;
    HTREEITEM section = m_pOwner->SectionItem(10);
    // Section 10 lists arrows to be loaded, so their block names are offered before the blocks
    // exist in the drawing.
    for (HTREEITEM e = section ? tree.GetChildItem(section) : nullptr; e; e = tree.GetNextSiblingItem(e)) {
      const CString text = tree.GetItemText(e);
      const int close = text.Find(L'>');
      if (text.Left(1) != L"<" || close < 1) continue;
      TCHAR name[MAX_PATH] = L"";
      const CString path = text.Mid(1, close - 1);
      // The block is named after its file: "<C:\ARW\A.DWG>" adds "A". Standard names such as
      // "<_DOT>" pass through as they are.
      if (path.GetLength() < MAX_PATH) _wsplitpath(path, nullptr, nullptr, name, nullptr);
      if (name[0] && blocks->FindStringExact(-1, name) < 0) blocks->AddString(name);
    }
  }
}

// A negative index, as for a typed variable name, leaves the list's selection unchanged.
void CSelDim::SelectRow(int index) {
  CListCtrl* rows = Rows();
  if (!rows || index < 0) return;
  for (int other = rows->GetNextItem(-1, LVNI_SELECTED); other >= 0; other = rows->GetNextItem(other, LVNI_SELECTED))
    rows->SetItemState(other, 0, LVIS_SELECTED);
  rows->SetItemState(index, LVIS_SELECTED | LVIS_FOCUSED, LVIS_SELECTED | LVIS_FOCUSED);
  rows->EnsureVisible(index, FALSE);
}

// Shows either the edit field or the two arrow boxes, as the selected variable requires. A name
// that is not in the list counts as a plain value.
void CSelDim::UpdateValueMode() {
  const int selected = Variables()->GetCurSel();
  CString name;
  if (selected >= 0) Variables()->GetLBText(selected, name);
  m_nArrowMode = selected >= 0 && IsArrowVariable(name) ? 1 : 0;
  Arrows()->ShowWindow(m_nArrowMode ? SW_SHOW : SW_HIDE);
  Blocks()->ShowWindow(m_nArrowMode ? SW_SHOW : SW_HIDE);
  GetDlgItem(1041)->ShowWindow(m_nArrowMode ? SW_HIDE : SW_SHOW);
  if (m_nArrowMode) UpdateUserBlockState();
}

void CSelDim::UpdateUserBlockState() {
  if (!Arrows()->IsWindowVisible()) return;
  // The block name is needed for the last arrow entry only, the user's own block.
  Blocks()->EnableWindow(Arrows()->GetCurSel() == Arrows()->GetCount() - 1 ? TRUE : FALSE);
}

BOOL CSelDim::OnInitDialog() {
  {
    CAcModuleResourceOverride resources(Tvx_CnvInstance());
    CDialog::OnInitDialog();
    m_font.Attach(Tvx_CnvInstance(), m_hWnd, IDD, g_tvxDpi.Scale(96));
    HANDLE strip = LoadImageW(Tvx_CnvInstance(), MAKEINTRESOURCE(5137), IMAGE_BITMAP, 0, 0, LR_CREATEDIBSECTION);
    // A second try with the plain load in case the picture cannot be loaded as a DIB section.
    if (!strip) strip = LoadImageW(Tvx_CnvInstance(), MAKEINTRESOURCE(5137), IMAGE_BITMAP, 0, 0, 0);
    if (strip && m_arrowPictures.Attach(strip)) g_tvxDpi.ScaleBitmapToDpi(&m_arrowPictures, CLR_NONE, GetSysColor(COLOR_BTNFACE));
  }
  FillLists(m_nListAll);
  CRect value;
  GetDlgItem(1041)->GetWindowRect(&value);
  ScreenToClient(&value);
  // Both arrow boxes move to the height of the edit field. They can share its row because
  // UpdateValueMode shows only one kind at a time.
  for (UINT id : {1014u, 1015u}) {
    CRect r;
    GetDlgItem(id)->GetWindowRect(&r);
    ScreenToClient(&r);
    GetDlgItem(id)->SetWindowPos(nullptr, r.left, value.top, 0, 0, SWP_NOSIZE | SWP_NOZORDER);
  }
  if (!m_strInitial.IsEmpty()) {
    CStringArray fields;
    SplitItemText(m_strInitial, fields);
    if (fields.GetSize() > 0) CnvSetComboText(Variables(), fields[0]);
    // The variable must be selected before this call, since it decides which control takes the
    // value below.
    UpdateValueMode();
    if (fields.GetSize() > 1) {
      if (m_nArrowMode) {
        // A user block is written "ﾕｰｻﾞ指定 (NAME)": the last arrow entry with the name beside it.
        const CString prefix = CString(kUserArrow) + L" (";
        if (fields[1].Left(prefix.GetLength()) == prefix && fields[1].Right(1) == L")") {
          Arrows()->SetCurSel(Arrows()->GetCount() - 1);
          // For "ﾕｰｻﾞ指定 (ARW1)" the prefix has 8 characters of 13, so 4 remain once the closing
          // bracket is taken off: "ARW1".
          CnvSetComboText(Blocks(), fields[1].Mid(prefix.GetLength(), fields[1].GetLength() - prefix.GetLength() - 1));
        } else {
          CnvSetComboText(Arrows(), fields[1]);
          if (fields.GetSize() > 2) CnvSetComboText(Blocks(), fields[2]);
        }
        UpdateUserBlockState();
      } else {
        SetDlgItemText(1041, fields[1]);
      }
    }
    const int selected = Variables()->GetCurSel();
    if (selected >= 0) {
      // Recorded so that leaving the box without a change does not count as a new choice.
      m_nLastVariable = selected;
      SelectRow(selected);
    }
  } else {
    UpdateValueMode();
  }
  ShowAt(g_rcSelDim);
  return TRUE;
}

BOOL CSelDim::OnCommand(WPARAM wParam, LPARAM lParam) {
  if (m_bInitialising) return CDialog::OnCommand(wParam, lParam);
  const UINT id = LOWORD(wParam), code = HIWORD(wParam);
  if (id == 1013 && (code == CBN_KILLFOCUS || code == CBN_SELENDOK)) {
    const int selected = Variables()->GetCurSel();
    // Leaving the box reports the same selection again; only a real change moves the row and
    // switches the value controls.
    if (selected != m_nLastVariable) {
      m_nLastVariable = selected;
      SelectRow(selected);
      UpdateValueMode();
    }
    return CDialog::OnCommand(wParam, lParam);
  }
  if (id == 1014 && (code == CBN_KILLFOCUS || code == CBN_SELENDOK)) {
    UpdateUserBlockState();
    return CDialog::OnCommand(wParam, lParam);
  }
  if (code != BN_CLICKED) return CDialog::OnCommand(wParam, lParam);
  switch (id) {
    case IDOK: OnOK(); return TRUE;
    case IDCANCEL: OnCancel(); return TRUE;
    case 1229: {
      // Tested before the variable name is stored, since a running pick may still need the old
      // one.
      if (g_nPickKind != 0) return TRUE;
      const CString variable = CnvGetComboText(Variables());
      if (variable.IsEmpty()) {
        Variables()->SetFocus();
        return TRUE;
      }
      g_strPickDimVar = variable;
      // Kind 8 asks for a block name and kind 9 for the value of the variable in g_strPickDimVar.
      RequestPick(m_nArrowMode ? 8 : 9);
      return TRUE;
    }
    default: return CDialog::OnCommand(wParam, lParam);
  }
}

// Keeps the variable box in step with the row list: a click on a row selects the same index in the
// box, and a double click on a row counts as OK.
BOOL CSelDim::OnNotify(WPARAM wParam, LPARAM lParam, LRESULT* result) {
  auto* header = reinterpret_cast<NMHDR*>(lParam);
  if (m_bInitialising || !header || header->idFrom != 1036) return FALSE;
  CListCtrl* rows = Rows();
  if (header->code == NM_CLICK) {
    const int row = rows->GetNextItem(-1, LVNI_SELECTED);
    if (row >= 0) {
      m_bInitialising = true;  // the combo box's own notification is not wanted here
      Variables()->SetCurSel(row);
      CString name;
      Variables()->GetLBText(row, name);
      Variables()->SetWindowText(name);
      m_nLastVariable = row;
      m_bInitialising = false;
      // Called here directly, since the box's own handler, which would otherwise do it, was held
      // back.
      UpdateValueMode();
    }
    return TRUE;
  }
  if (header->code == NM_DBLCLK && rows->GetSelectedCount() == 1) {
    PostMessage(WM_COMMAND, IDOK, 0);
    return TRUE;
  }
  (void)wParam;
  (void)result;
  return FALSE;
}

void CSelDim::OnOK() {
  const CString variable = CnvGetComboText(Variables());
  if (variable.IsEmpty()) {
    Variables()->SetFocus();
    return;
  }
  CString value;
  if (m_nArrowMode) {
    value = CnvGetComboText(Arrows());
    if (value.IsEmpty()) {
      Arrows()->SetFocus();
      return;
    }
    // Both texts together identify the last arrow entry, for which a block name must be given as
    // well.
    if (value.Find(kUserArrow) >= 0 && value.Find(kUserArrowHint) >= 0) {
      const CString block = CnvGetComboText(Blocks());
      if (block.IsEmpty()) {
        Blocks()->SetFocus();
        return;
      }
      m_strUserBlock = block;
      // Replaces the prompt in the brackets by the block name, the form that OnInitDialog takes
      // apart when the entry is opened again.
      value.Format(L"%s (%s)", kUserArrow, (LPCTSTR)block);
    }
  } else {
    GetDlgItemText(1041, value);
    if (value.IsEmpty()) {
      GetDlgItem(1041)->SetFocus();
      return;
    }
  }
  m_strVariable = variable;
  m_strValue = value;
  if (m_pOwner) m_pOwner->PutDimVarEntry(m_nKind, variable, value);
  Close(g_rcSelDim);
}

void CSelDim::OnCancel() { Close(g_rcSelDim); }

// For an arrow variable the picked name goes to the block box, otherwise to the edit field; the
// arrow box itself is not changed.
void CSelDim::OnPickResult() {
  if (g_aPickValues.GetSize() > 0) {
    if (m_nArrowMode)
      CnvSetComboText(Blocks(), g_aPickValues[0]);
    else
      SetDlgItemText(1041, g_aPickValues[0]);
  }
  CSelBase::OnPickResult();
}

// The picture strip is released before the base class deletes the object.
void CSelDim::PostNcDestroy() {
  m_arrowPictures.DeleteObject();
  CSelBase::PostNcDestroy();
}

LRESULT CSelDim::WindowProc(UINT message, WPARAM wParam, LPARAM lParam) {
  // Drawing waits until the lists and pictures are complete; ShowAt then has the whole window
  // repainted.
  if (!m_bInitialising && message == WM_DRAWITEM && wParam == 1014) {
    DrawArrowItem(reinterpret_cast<const DRAWITEMSTRUCT*>(lParam));
    return TRUE;
  }
  // The size is asked for while the controls are being created, so this is answered during
  // initialising too. The variable box comes earlier in the template and is there by then.
  if (message == WM_MEASUREITEM && wParam == 1014) {
    auto* measure = reinterpret_cast<MEASUREITEMSTRUCT*>(lParam);
    CRect client;
    if (measure && Variables()) {
      Variables()->GetClientRect(&client);
      // Takes the height of the variable box so that both look alike: a client height of 21 gives
      // 16. The lower limit of 1 avoids an empty or wrapped value.
      measure->itemHeight = static_cast<UINT>(client.Height() > 5 ? client.Height() - 5 : 1);
    }
    return TRUE;
  }
  return CSelBase::WindowProc(message, wParam, lParam);
}

void CSelDim::DrawArrowItem(const DRAWITEMSTRUCT* item) {
  CComboBox* arrows = Arrows();
  if (!item || !arrows) return;
  const int index = static_cast<int>(item->itemID);
  CString text;
  // The index is -1 when the box has no selection; the text then stays empty and nothing is drawn.
  if (index >= 0 && index < arrows->GetCount()) arrows->GetLBText(index, text);
  if (text.IsEmpty()) return;
  HDC dc = item->hDC;
  RECT rc = item->rcItem;
  const bool grey = (item->itemState & (ODS_DISABLED | ODS_GRAYED)) != 0, selected = (item->itemState & ODS_SELECTED) != 0;
  HBRUSH brush = GetSysColorBrush(grey ? COLOR_INACTIVEBORDER : selected ? COLOR_HIGHLIGHT : COLOR_WINDOW);
  FillRect(dc, &rc, brush);
  const COLORREF oldColour =
      SetTextColor(dc, GetSysColor(grey ? COLOR_GRAYTEXT : selected ? COLOR_HIGHLIGHTTEXT : COLOR_WINDOWTEXT));
  if (item->itemState & ODS_FOCUS) DrawFocusRect(dc, &rc);
  if (m_arrowPictures.m_hObject) {
    HDC pictures = CreateCompatibleDC(dc);
    HGDIOBJ old = SelectObject(pictures, m_arrowPictures.m_hObject);
    const int w = g_tvxDpi.Scale(16), h = g_tvxDpi.Scale(13);
    // The pictures stand side by side in arrow order: at 96 dpi, entry 3 is copied from x 48 of
    // the strip. The offset is scaled as a whole, so rounding does not add up from picture to
    // picture.
    BitBlt(dc, rc.left + 2, rc.top + (rc.bottom - rc.top - h) / 2, w, h, pictures, g_tvxDpi.Scale(index * 16), 0,
           SRCCOPY);
    // The bitmap must be out of the memory context before that is deleted, as it is needed for the
    // next entry.
    SelectObject(pictures, old);
    DeleteDC(pictures);
  }
  const int oldMode = SetBkMode(dc, TRANSPARENT);
  RECT textRect = rc;
  // Leaves room for the picture, which starts 2 pixels from the left and is 16 units wide.
  textRect.left = g_tvxDpi.Scale(24);
  DrawTextW(dc, text, text.GetLength(), &textRect, DT_SINGLELINE | DT_VCENTER | DT_NOPREFIX);
  SetBkMode(dc, oldMode);
  SetTextColor(dc, oldColour);
}
