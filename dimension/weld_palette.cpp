/*
 * Shows a palette of owner-drawn symbol buttons and reports the entry the user picks. The caller
 * passes a symbol table through SetTable before the dialog opens; OnInitDialog then enables the
 * buttons that have an entry and lists their ids in m_active. Keyboard movement works on positions
 * in that list, with the Cancel button as an extra stop between its end and its start. Mouse and
 * Enter both finish in OnSymbol, which stores the entry and closes the dialog.
 */
#include "weld_palette.h"

#include <algorithm>

#include "dim_module.h"
#include "tvx_statics.h"

namespace {

constexpr DWORD kPaletteStyle = WS_POPUP | WS_CAPTION | WS_SYSMENU | DS_MODALFRAME | DS_SETFONT;

TvxDlgTemplate PaletteTemplate() {
  TvxDlgTemplate d;
  d.id = CWeldSelectDialog::IDD;
  d.caption = L"溶接記号の選択";
  d.style = kPaletteStyle;
  d.cx = 482;
  d.cy = 220;
  d.font = L"MS UI Gothic";
  d.pointSize = 9;
  // Lays out 25 buttons in five columns, row by row: i = 7 is column 2, row 1, and so lands at x =
  // 108, y = 46.
  for (int i = 0; i < 25; ++i)
    d.items.push_back({static_cast<UINT>(20179 + i), L"Button", L"", BS_OWNERDRAW | WS_TABSTOP, 4 + (i % 5) * 52,
                       4 + (i / 5) * 42, 50, 40});
  d.items.push_back({0xFFFF, L"Button", L"組合せ", BS_GROUPBOX, 268, 0, 210, 186});
  // The ids continue where the first grid ends (20203), so the two grids together form one
  // unbroken range.
  for (int i = 0; i < 16; ++i)
    d.items.push_back({static_cast<UINT>(20204 + i), L"Button", L"", BS_OWNERDRAW | WS_TABSTOP, 272 + (i % 4) * 51,
                       10 + (i / 4) * 43, 50, 40});
  d.items.push_back({IDCANCEL, L"Button", L"キャンセル", BS_PUSHBUTTON | WS_TABSTOP, 408, 194, 70, 22});
  return d;
}

}  // namespace

HINSTANCE Weld_ModuleInstance() {
  return DimInstance();
}

TvxDlgTemplate Weld_SymDialogTemplate();  // weld_dialog.cpp

// The host links a module's dialogs into it; here they are registered for the module's instance.
void Weld_RegisterDialogTemplates() {
  Weld_RegisterResources();
  HINSTANCE inst = Weld_ModuleInstance();
  // Without the module (the unit tests) they are the main program's.
  std::wstring module = inst ? tvx_module_file_name(inst) : std::wstring();
  // Templates already known are skipped, so this can run for each dialog constructed.
  if (!tvx_find_dialog(inst, CWeldSelectDialog::IDD)) tvx_register_dialog(module, PaletteTemplate());
  if (!tvx_find_dialog(inst, 428)) tvx_register_dialog(module, Weld_SymDialogTemplate());
}

// Keeps the hue and saturation of the face colour and moves its lightness a fifth of the way
// towards that of the focus blue. With lightness 200 for the face and 100 for the blue, the result
// is 100 + 4 * 100 / 5 = 180.
COLORREF Weld_HighlightColor(COLORREF face) {
  int hf = 0, lf = 0, sf = 0, hb = 0, lb = 0, sb = 0;
  Tvx_RGBtoHLS(face, hf, lf, sf);
  Tvx_RGBtoHLS(kWeldFocusBlue, hb, lb, sb);
  int l = std::min(lb + (4 * (lf - lb)) / 5, kTvxHlsMax);
  return Tvx_HLStoRGB(hf, l, sf);
}

BEGIN_MESSAGE_MAP(CWeldSelectDialog, CTvxDialog)
ON_COMMAND_RANGE(CWeldSelectDialog::kFirstButton, CWeldSelectDialog::kLastRouted, &CWeldSelectDialog::OnSymbol)
END_MESSAGE_MAP()

CWeldSelectDialog::CWeldSelectDialog(CWnd* parent)
    : CTvxDialog(IDD, parent), m_selected(Weld_NoSymbolEntry()), m_clrFace(GetSysColor(COLOR_BTNFACE)) {
  // The template must be registered before the dialog window is created from IDD.
  Weld_RegisterDialogTemplates();
}

CWeldSelectDialog::~CWeldSelectDialog() {
  if (m_hCancelIcon) DestroyIcon(m_hCancelIcon);
}

// Only the pointer is kept, so the table has to outlive the dialog: OnSymbol still reads it when a
// button is chosen.
void CWeldSelectDialog::SetTable(const WeldSymbolEntry* table, int count, int current) {
  m_pTable = table;
  m_nCount = count;
  m_nCurrent = current;
}

void CWeldSelectDialog::DoDataExchange(CDataExchange* dx) {
  CTvxDialog::DoDataExchange(dx);
  DDX_Control(dx, IDCANCEL, m_cancel);
  for (int id = kFirstButton; id <= kLastButton; ++id) DDX_Control(dx, id, m_buttons[id - kFirstButton]);
}

// Gives null for an id outside the palette's button range.
CTvxBtn* CWeldSelectDialog::Button(int id) {
  return id >= kFirstButton && id <= kLastButton ? &m_buttons[id - kFirstButton] : nullptr;
}

BOOL CWeldSelectDialog::OnInitDialog() {
  CTvxDialog::OnInitDialog();
  m_dlgFont.Attach(Weld_ModuleInstance(), m_hWnd, IDD, g_tvxDpi.Scale(96));
  m_clrFace = m_clrFrame;
  SetBackgroundColor(m_clrFace, TRUE);
  m_clrHighlight = Weld_HighlightColor(m_clrFace);

  m_hCancelIcon = Weld_LoadIcon(534);
  m_cancel.SetImage(m_hCancelIcon);
  m_cancel.SetFaceColor(m_clrFace);
  // Without a table no button is set up, and TRUE leaves the initial focus to the system.
  if (!m_pTable) return TRUE;
  for (CTvxBtn& button : m_buttons) {
    button.SetBackBrushColor(m_clrFace);
    button.SetFlat(FALSE, TRUE);
    // Buttons start disabled, and only those with a table entry are enabled below.
    button.EnableWindow(FALSE);
    button.SetAlign(1, TRUE);
  }
  m_active.clear();
  // Going through the ids in ascending order puts m_active in that order too, whatever the order
  // of the table; the arrow keys follow it.
  for (int id = kFirstButton; id <= kLastButton; ++id) {
    CTvxBtn& button = m_buttons[id - kFirstButton];
    for (int i = 0; i < m_nCount; ++i) {
      const WeldSymbolEntry& entry = m_pTable[i];
      if (entry.buttonId != id) continue;
      if (entry.number == m_nCurrent) {
        button.SetFlat(TRUE, TRUE);
        m_selected = entry;
      }
      button.LoadIcons(entry.paletteIcon, 0, 0, 0, 0, 0);
      button.EnableWindow(TRUE);
      button.SetWindowText(entry.caption);
      m_active.push_back(id);
    }
  }
  // The focus starts on the button of the current symbol, which was marked flat above, or on the
  // first active one if none matches.
  m_nFocus = 0;
  for (size_t i = 0; i < m_active.size(); ++i) {
    if (m_buttons[m_active[i] - kFirstButton].GetFlat()) {
      m_nFocus = static_cast<int>(i);
      break;
    }
  }
  PaintButtons();
  FocusButton();
  // FALSE tells the dialog manager that the focus has already been set here.
  return FALSE;
}

void CWeldSelectDialog::FocusButton() {
  if (m_nFocus >= 0 && m_nFocus < static_cast<int>(m_active.size()))
    m_buttons[m_active[m_nFocus] - kFirstButton].SetFocus();
}

void CWeldSelectDialog::PaintButtons() {
  for (size_t i = 0; i < m_active.size(); ++i) {
    CTvxBtn& button = m_buttons[m_active[i] - kFirstButton];
    COLORREF colour = button.GetFlat() ? m_clrHighlight : m_clrFace;
    // The focus colour is applied last and so wins over the highlight of the current symbol.
    if (static_cast<int>(i) == m_nFocus) colour = kWeldFocusBlue;
    button.SetBackBrushColor(colour);
    button.Invalidate();
  }
}

// The first entry with this button id is taken. An id without an entry leaves the selection as it
// was, and the dialog still ends with IDOK.
void CWeldSelectDialog::OnSymbol(UINT id) {
  for (int i = 0; i < m_nCount; ++i) {
    if (m_pTable[i].buttonId != static_cast<int>(id)) continue;
    m_selected = m_pTable[i];
    m_nCurrent = m_selected.number;
    break;
  }
  EndDialog(IDOK);
}

// Handles the movement keys and Enter itself, and returns TRUE so that they are not processed
// further. Other messages and keys go to the base class.
BOOL CWeldSelectDialog::PreTranslateMessage(MSG* msg) {
  if (msg->message != WM_KEYDOWN) return CTvxDialog::PreTranslateMessage(msg);
  bool onCancel = ::GetFocus() == m_cancel.m_hWnd;
  int last = static_cast<int>(m_active.size()) - 1;
  switch (msg->wParam) {
    case VK_TAB:
    case VK_RIGHT:
    case VK_DOWN:
      if (onCancel) {
        m_nFocus = 0;
        FocusButton();
      } else if (m_nFocus + 1 > last) {
        m_cancel.SetFocus();
      } else {
        ++m_nFocus;
        FocusButton();
      }
      break;
    case VK_LEFT:
    case VK_UP:
      if (onCancel) {
        // Stepping back from Cancel goes to the last button; the lower limit of 0 keeps the index
        // from becoming negative when the list is empty.
        m_nFocus = std::max(last, 0);
        FocusButton();
      } else if (m_nFocus - 1 < 0) {
        m_cancel.SetFocus();
      } else {
        --m_nFocus;
        FocusButton();
      }
      break;
    case VK_RETURN:
      // Enter on Cancel is left to the base class, so that it does not select the button at
      // m_nFocus.
      if (onCancel) return CTvxDialog::PreTranslateMessage(msg);
      if (m_nFocus >= 0 && m_nFocus <= last) OnSymbol(static_cast<UINT>(m_active[m_nFocus]));
      return TRUE;
    default:
      return CTvxDialog::PreTranslateMessage(msg);
  }
  PaintButtons();
  return TRUE;
}
