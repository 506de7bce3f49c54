// The file-list print dialog: template, settings, pagination, the preview and the print run.
#include "file_print.h"

#include <algorithm>
#include <cstring>

#include "db/plotvalidator.h"
#include "file_dialog.h"
#include "file_module.h"
#include "tvx_bind.h"
#include "tvx_layout.h"
#include "tvx_numeric.h"
#include "tvx_regkey.h"
#include "tvx_statics.h"
#include "tvx_pictures.h"

namespace {

// The four margins (152 to 155), the line spacing (156) and the five widths (157 to 161) must stay
// consecutive: loops reach them by adding an index, and OnCommand tests them as one range.
enum : UINT {
  kPrinterLabel = 175,
  kSetup = 181,
  kMarginTop = 152,
  kLineSpace = 156,
  kWidthName = 157,
  kWidthRemarks = 161,
  kOtherExt = 162,
  kAutoMargin = 167,
  kExtDwg = 168,
  kExtDwt = 169,
  kExtDxf = 170,
  kNoLogo = 171,
  kNext = 179,
  kPrev = 180,
  kVScroll = 186,
  kHScroll = 187,
  kPageStatus = 188,
  kRowStatus = 189,
  kLogoBitmap = 190,
  kSmallIcon = 182,
};

const TCHAR kWait[] = L" お待ちください...";

// Positions and sizes are dialog units. LayoutPreview later moves the scroll bars and the two
// status fields at the bottom, so their places here are starting values, while their heights and
// the top of the vertical bar are kept.
TvxDlgTemplate PrintTemplate() {
  TvxDlgTemplate d;
  d.id = CPrtDlg::IDD;
  d.caption = L"一覧の出力";
  d.style = WS_POPUP | WS_CAPTION | WS_SYSMENU | WS_MAXIMIZEBOX | WS_THICKFRAME | DS_SETFONT;
  d.cx = 338;
  d.cy = 336;
  d.font = L"ＭＳ Ｐゴシック";
  d.pointSize = 9;
  // Shared by the controls that the code never addresses.
  const UINT none = static_cast<UINT>(-1);
  const DWORD edit = ES_AUTOHSCROLL | WS_TABSTOP;
  const DWORD check = BS_AUTOCHECKBOX | WS_TABSTOP;
  d.items = {
      {none, L"Button", L"現在のﾌﾟ ﾘﾝﾀ名", BS_GROUPBOX, 5, 5, 265, 30},
      {kPrinterLabel, L"Static", L"(※設定されていません)", 0, 10, 17, 210, 11},
      {kSetup, L"Button", L"設定(&S)...", BS_PUSHBUTTON | WS_TABSTOP, 225, 16, 40, 14},
      {none, L"Button", L"用紙のﾏｰｼﾞﾝ(mm)／行間", BS_GROUPBOX, 5, 40, 130, 45},
      {none, L"Static", L"上", 0, 10, 53, 20, 8},
      {none, L"Static", L"下", 0, 35, 53, 20, 8},
      {none, L"Static", L"左", 0, 60, 53, 20, 8},
      {none, L"Static", L"右", 0, 85, 53, 20, 8},
      {none, L"Static", L"行間", 0, 110, 53, 20, 8},
      {152, L"Edit", L"", edit, 10, 64, 20, 15, WS_EX_CLIENTEDGE},
      {153, L"Edit", L"", edit, 35, 64, 20, 15, WS_EX_CLIENTEDGE},
      {154, L"Edit", L"", edit, 60, 64, 20, 15, WS_EX_CLIENTEDGE},
      {155, L"Edit", L"", edit, 85, 64, 20, 15, WS_EX_CLIENTEDGE},
      {kLineSpace, L"Edit", L"", edit, 110, 64, 20, 15, WS_EX_CLIENTEDGE},
      {none, L"Button", L"表示文字数", BS_GROUPBOX, 140, 40, 130, 45},
      {none, L"Static", L"名前", 0, 145, 53, 20, 8},
      {none, L"Static", L"ｻｲｽﾞ", 0, 170, 53, 20, 8},
      {none, L"Static", L"日付", 0, 195, 53, 20, 8},
      {none, L"Static", L"図尺", 0, 220, 53, 20, 8},
      {none, L"Static", L"備考", 0, 245, 53, 20, 8},
      {157, L"Edit", L"", edit, 145, 64, 20, 15, WS_EX_CLIENTEDGE},
      {158, L"Edit", L"", edit, 170, 64, 20, 15, WS_EX_CLIENTEDGE},
      {159, L"Edit", L"", edit, 195, 64, 20, 15, WS_EX_CLIENTEDGE},
      {160, L"Edit", L"", edit, 220, 64, 20, 15, WS_EX_CLIENTEDGE},
      {161, L"Edit", L"", edit, 245, 64, 20, 15, WS_EX_CLIENTEDGE},
      {none, L"Button", L"出力するﾌｧｲﾙの拡張子", BS_GROUPBOX, 5, 90, 265, 30},
      {kExtDwg, L"Button", L"dwg", check, 10, 100, 30, 15},
      {kExtDwt, L"Button", L"dwt", check, 45, 100, 30, 15},
      {kExtDxf, L"Button", L"dxf", check, 80, 100, 30, 15},
      {none, L"Static", L"その他", 0, 115, 103, 28, 8},
      {kOtherExt, L"Edit", L"", edit, 145, 100, 120, 15, WS_EX_CLIENTEDGE},
      {kNext, L"Button", L"次(&N)", BS_PUSHBUTTON | WS_TABSTOP, 280, 9, 50, 15},
      {kPrev, L"Button", L"前(&P)", BS_PUSHBUTTON | WS_TABSTOP, 280, 29, 50, 15},
      {IDOK, L"Button", L"出力実行(&G)", BS_DEFPUSHBUTTON | WS_TABSTOP, 280, 49, 50, 16},
      {IDCANCEL, L"Button", L"ｷｬﾝｾﾙ(&C)", BS_PUSHBUTTON | WS_TABSTOP, 280, 70, 50, 15},
      {kAutoMargin, L"Button", L"ﾏｰｼﾞﾝ自動", check, 280, 95, 50, 10},
      {kNoLogo, L"Button", L"ﾛｺﾞなし", check, 280, 110, 50, 10},
      {kVScroll, L"ScrollBar", L"", SBS_VERT, 325, 125, 8, 185},
      {kHScroll, L"ScrollBar", L"", 0, 0, 310, 325, 10},
      {kPageStatus, L"Static", L"", SS_SUNKEN, 0, 320, 255, 15},
      {kRowStatus, L"Static", L"", SS_SUNKEN, 255, 320, 80, 15},
  };
  return d;
}

// The file dialog as the print dialog's source.
class CFileDialogSource : public CPrtSource {
 public:
  explicit CFileDialogSource(CNewFileDialog* dialog) : m_dialog(dialog) {}
  CListCtrl* GetListWindow() override { return m_dialog ? m_dialog->GetListWindow() : nullptr; }
  CString GetItemFileName(int index) const override { return m_dialog->GetItemFileName(index); }
  CString GetCurrentFolder() const override { return m_dialog->GetCurrentFolder(); }
  // The order 0 size, 1 date, 2 paper, 3 remarks matches the width fields after the name, 158 to
  // 161, which OnInitDialog enables by the same index.
  bool IsShown(int which) const override {
    switch (which) {
      case 0:
        return m_dialog->IsSizeShown();
      case 1:
        return m_dialog->IsDateShown();
      case 2:
        return m_dialog->IsPaperShown();
      default:
        return m_dialog->IsRemarksShown();
    }
  }

 private:
  CNewFileDialog* m_dialog;
};

// The module-wide last window rectangle (top-left corner used), recorded at Cancel.
bool g_haveLastRect = false;
// Outlives the dialog object, so the next dialog opens at the same corner.
RECT g_lastRect{};

DWORD OsMajor() {
  OSVERSIONINFOW v{};
  v.dwOSVersionInfoSize = sizeof v;
  return GetVersionExW(&v) ? v.dwMajorVersion : 0;
}

// Picks the driver (0), the device (1) or, for other values, the output port. DEVNAMES counts its
// offsets in characters from the start of the block, hence the wchar_t pointer. Without a block
// the text is empty.
CString DevNamesText(HGLOBAL devNames, int which) {
  CString s;
  if (!devNames) return s;
  if (auto* dn = static_cast<const DEVNAMES*>(GlobalLock(devNames))) {
    WORD off = which == 0 ? dn->wDriverOffset : which == 1 ? dn->wDeviceOffset : dn->wOutputOffset;
    s = reinterpret_cast<const wchar_t*>(dn) + off;
  }
  GlobalUnlock(devNames);
  return s;
}

// The default printer of the system as the print dialog's defaults give it (the caller owns what
// it takes; unwanted parts are freed).
struct Defaults {
  HGLOBAL devMode = nullptr, devNames = nullptr;
  HDC dc = nullptr;
  CString device, port;
  // The two blocks and the DC become the caller's: either Free releases them or another owner
  // takes the handles. On failure device and port stay empty.
  bool Fetch(bool wantDc) {
    CPrintDialog pd(FALSE);
    BOOL ok = pd.GetDefaults();
    devMode = pd.m_pd.hDevMode;
    devNames = pd.m_pd.hDevNames;
    dc = pd.m_pd.hDC;
    if (!ok) return false;
    if (auto* dm = static_cast<const DEVMODEW*>(devMode ? GlobalLock(devMode) : nullptr)) {
      device = dm->dmDeviceName;
      GlobalUnlock(devMode);
    }
    port = DevNamesText(devNames, 2);
    if (!wantDc && dc) {
      DeleteDC(dc);
      dc = nullptr;
    }
    return true;
  }
  // The handles are cleared afterwards, so a second call does nothing, and neither does a call
  // after the handles were moved elsewhere and set to null.
  void Free() {
    if (devMode) GlobalFree(devMode);
    if (devNames) GlobalFree(devNames);
    if (dc) DeleteDC(dc);
    devMode = devNames = nullptr;
    dc = nullptr;
  }
};

// Text that does not start with a number, an empty field included, reads as 0; 12abc reads as 12.
int ReadNumber(CWnd* dialog, UINT id) {
  CString text;
  dialog->GetDlgItemText(id, text);
  return static_cast<int>(wcstol(text, nullptr, 10));
}

void SetNumber(CWnd* dialog, UINT id, int value) {
  CString text;
  text.Format(L"%d", value);
  dialog->SetDlgItemText(id, text);
}

void Enable(CWnd* dialog, UINT id, bool on) {
  if (CWnd* w = dialog->GetDlgItem(id)) w->EnableWindow(on ? TRUE : FALSE);
}

// The child's rectangle in client coordinates of the dialog, as MoveWindow needs it; all zeros
// when there is no such control.
RECT ChildRect(CWnd* dialog, UINT id) {
  RECT r{};
  if (CWnd* w = dialog->GetDlgItem(id)) {
    w->GetWindowRect(&r);
    dialog->ScreenToClient(&r);
  }
  return r;
}

}  // namespace

BEGIN_MESSAGE_MAP(CPrtDlg, CDialog)
ON_WM_PAINT()
ON_WM_SIZE()
ON_WM_GETMINMAXINFO()
ON_WM_HSCROLL()
ON_WM_VSCROLL()
ON_WM_DESTROY()
END_MESSAGE_MAP()

// The host links the template and the logo into the module; here they are registered for its
// instance.
void Tvx_FileEnsurePrintResources() {
  // Both constructors come through here, so the template is registered before DoModal looks for
  // it.
  Tvx_FileEnsureDialog(PrintTemplate());
  Tvx_RegisterPictureFiles(Tvx_FileInstance(), {{kLogoBitmap, "TVXPRTLOGO.BMP", true}});
}

// The adapter around the file dialog is owned by this object, and m_src merely points to it.
CPrtDlg::CPrtDlg(CNewFileDialog* parent)
    : CDialog(IDD, parent), m_ownSource(std::make_unique<CFileDialogSource>(parent)), m_src(m_ownSource.get()) {
  Tvx_FileEnsurePrintResources();
}

// Here the source stays the caller's and has to outlive the dialog.
CPrtDlg::CPrtDlg(CPrtSource* source, CWnd* parent) : CDialog(IDD, parent), m_src(source) {
  Tvx_FileEnsurePrintResources();
}

// Repeats part of OnDestroy for a dialog whose window never came up. After OnDestroy the pointers
// are null and nothing is released twice. The memory DC goes before the bitmap, which is still
// selected into it.
CPrtDlg::~CPrtDlg() {
  FreePrinter();
  if (m_pMemDC) {
    m_pMemDC->DeleteDC();
    delete m_pMemDC;
    m_pMemDC = nullptr;
  }
  delete m_pBitmap;
  m_pBitmap = nullptr;
}

void CPrtDlg::FreePrinter() {
  if (m_hDevMode) GlobalFree(m_hDevMode);
  if (m_hDevNames) GlobalFree(m_hDevNames);
  m_hDevMode = m_hDevNames = nullptr;
}

// UpdateWindow paints the text at once; without it a message such as the page count would not show
// while collecting or printing keeps the message loop waiting.
void CPrtDlg::Status(UINT id, const CString& text) {
  if (!GetSafeHwnd()) return;
  if (CWnd* w = GetDlgItem(id)) {
    w->SetWindowText(text);
    w->UpdateWindow();
  }
}

// Finds the list columns by their header text, because the columns shown can vary. A column that
// is absent keeps -1, and if a title occurs twice the first one counts.
void CPrtDlg::MapColumns() {
  for (int& c : m_nColumn) c = -1;
  CListCtrl* list = m_src ? m_src->GetListWindow() : nullptr;
  CHeaderCtrl* header = list && list->GetSafeHwnd() ? list->GetHeaderCtrl() : nullptr;
  if (!header) return;
  // Some titles have a second spelling in half-width characters; either one is accepted.
  const TCHAR* names[5][2] = {{L"名前", nullptr},
                              {L"サイズ", L"ｻｲｽﾞ"},
                              {L"更新日時", nullptr},
                              {L"用紙サイズ", L"図面ｻｲｽﾞ"},
                              {L"備考", nullptr}};
  for (int i = 0, n = header->GetItemCount(); i < n; ++i) {
    TCHAR buffer[256] = {0};
    HDITEMW item{};
    item.mask = HDI_TEXT;
    item.pszText = buffer;
    item.cchTextMax = 255;
    header->GetItem(i, &item);
    CString text(buffer);
    text.TrimRight();
    for (int c = 0; c < 5; ++c)
      if (m_nColumn[c] == -1 && (text == names[c][0] || (names[c][1] && text == names[c][1]))) m_nColumn[c] = i;
  }
}

// Loads the logo bitmap and, except for one product name, paints it white and writes the product's
// name on it. The size of the bitmap is kept in both cases.
void CPrtDlg::MakeLogo() {
  HINSTANCE inst = Tvx_FileInstance();
  auto load = [&]() {
    // CBitmap::Attach expects an empty object, so an earlier logo is deleted first.
    m_logo.DeleteObject();
    // Monochrome, as the resource is drawn.
    HANDLE h = LoadImageW(inst, MAKEINTRESOURCE(kLogoBitmap), IMAGE_BITMAP, 0, 0, 0x0001);
    if (!h) return false;
    m_logo.Attach(h);
    BITMAP bm{};
    m_logo.GetBitmap(&bm);
    m_nLogoW = bm.bmWidth;
    m_nLogoH = bm.bmHeight;
    return true;
  };
  CString product = thunk_getTvxProductName();
  if (product.CompareNoCase(L"Tolvex") == 0) {
    load();
    return;
  }
  CDC* screen = GetDC();
  if (!screen) return;
  if (load()) {
    CDC mem;
    mem.CreateCompatibleDC(screen);
    CBitmap* old = mem.SelectObject(&m_logo);
    RECT all{0, 0, m_nLogoW, m_nLogoH};
    mem.FillSolidRect(&all, RGB(255, 255, 255));
    CFont font;
    // The text takes 70 % of the logo's height and is centred: for a height of 100 the font is 70
    // high and starts at (100 - 70) * 0.5 = 15.
    int height = static_cast<int>(0.7 * m_nLogoH);
    font.CreateFont(height, 0, 0, 0, 800, 0, 0, 0, SHIFTJIS_CHARSET, 0, 0, PROOF_QUALITY, FIXED_PITCH | FF_SWISS,
                    L"ＭＳ 明朝");
    CFont* oldFont = mem.SelectObject(&font);
    mem.SetTextColor(RGB(0, 0, 0));
    mem.SetBkMode(TRANSPARENT);
    mem.TextOut(0, static_cast<int>((m_nLogoH - height) * 0.5), product);
    // Font and bitmap leave the DC before it is deleted: the font is destroyed at the end of this
    // block, and m_logo must be free to be used in another DC.
    mem.SelectObject(oldFont);
    mem.SelectObject(old);
    mem.DeleteDC();
  }
  ReleaseDC(screen);
}

// The order matters: fonts and columns first, then the flags that InitPrinter relies on, then the
// fields, and last the layout, pagination and first drawing. Until m_bInitialising is cleared,
// OnSize and OnCommand pass their messages on without acting on them.
BOOL CPrtDlg::OnInitDialog() {
  CAcModuleResourceOverride resources(Tvx_FileInstance());
  CDialog::OnInitDialog();
  m_dlgFont.Attach(Tvx_FileInstance(), m_hWnd, IDD, g_tvxDpi.Scale(96));
  m_hSmallIcon = static_cast<HICON>(LoadImageW(Tvx_FileInstance(), MAKEINTRESOURCE(kSmallIcon), IMAGE_ICON, 16, 16, 0));
  if (m_hSmallIcon) SetIcon(m_hSmallIcon, FALSE);
  MakeLogo();
  if (CDC* screen = GetDC()) {
    // 10 points on the screen: at 96 dpi this is 96 * 10 / 72 = 13 pixels. The negative value asks
    // for character height rather than cell height.
    m_listFont.CreateFont(-(screen->GetDeviceCaps(LOGPIXELSY) * 10 / 72), 0, 0, 0, FW_NORMAL, 0, 0, 0, DEFAULT_CHARSET,
                          OUT_CHARACTER_PRECIS, CLIP_CHARACTER_PRECIS, DEFAULT_QUALITY, 0, L"ＭＳ ゴシック");
    ReleaseDC(screen);
  }
  if (CWnd* v = GetDlgItem(kVScroll)) {
    RECT r = ChildRect(this, kVScroll);
    // Gives the bar the system's width instead of the one that comes from dialog units; the
    // horizontal bar gets the system's height in the same way.
    v->MoveWindow(r.left, r.top, GetSystemMetrics(SM_CXVSCROLL), r.bottom - r.top, FALSE);
  }
  if (CWnd* h = GetDlgItem(kHScroll)) {
    RECT r = ChildRect(this, kHScroll);
    h->MoveWindow(r.left, r.top, r.right - r.left, GetSystemMetrics(SM_CYHSCROLL), FALSE);
  }
  RECT window{};
  GetWindowRect(&window);
  // The starting width and three times the bottom edge of the Cancel button are the smallest size
  // OnGetMinMaxInfo allows.
  m_minSize = SIZE{window.right - window.left, 3 * ChildRect(this, IDCANCEL).bottom};
  MapColumns();

  TvxPrintSettings s;
  Tvx_LoadPrintSettings(s);
  // Must be set before InitPrinter, since TakePrinter copies the unprintable margins into
  // m_nMargin when this flag is on.
  m_bAutoMargin = s.autoMargin;
  m_bNoLogo = s.noLogo;
  m_nPrinterReady = InitPrinter();
  // The dialog ends before it is shown. OnPrintList learns of it through IsPrinterReady and tells
  // the user.
  if (!m_nPrinterReady) {
    EndDialog(0);
    return TRUE;
  }
  for (int i = 0; i < 5; ++i) m_nWidth[i] = static_cast<int>(wcstol(s.widths[i], nullptr, 10));
  // With automatic margins InitPrinter has already filled m_nMargin, and the saved numbers would
  // overwrite that.
  if (!m_bAutoMargin)
    for (int i = 0; i < 4; ++i) m_nMargin[i] = static_cast<int>(wcstol(s.margins[i], nullptr, 10));
  m_nLineSpace = static_cast<int>(wcstol(s.margins[4], nullptr, 10));
  m_nExtBits = s.useExt1;
  m_strOtherExt = s.useExt2;

  CheckDlgButton(kAutoMargin, m_bAutoMargin ? BST_CHECKED : BST_UNCHECKED);
  ShowMargins();
  CheckDlgButton(kNoLogo, m_bNoLogo ? BST_CHECKED : BST_UNCHECKED);
  SetNumber(this, kLineSpace, m_nLineSpace);
  for (int i = 0; i < 5; ++i) SetNumber(this, kWidthName + i, m_nWidth[i]);
  for (int i = 0; i < 4; ++i) Enable(this, kWidthName + 1 + i, m_src->IsShown(i));
  CheckDlgButton(kExtDwg, (m_nExtBits & 1) ? BST_CHECKED : BST_UNCHECKED);
  CheckDlgButton(kExtDwt, (m_nExtBits & 2) ? BST_CHECKED : BST_UNCHECKED);
  CheckDlgButton(kExtDxf, (m_nExtBits & 4) ? BST_CHECKED : BST_UNCHECKED);
  if (!m_strOtherExt.IsEmpty()) SetDlgItemText(kOtherExt, m_strOtherExt);

  // SWP_NOSIZE keeps the size from the template; just the corner is taken over.
  if (g_haveLastRect) SetWindowPos(nullptr, g_lastRect.left, g_lastRect.top, 0, 0, SWP_NOSIZE | SWP_NOZORDER);
  ShowWindow(SW_SHOW);
  Status(kPageStatus, kWait);
  // LayoutPreview sets the scroll ranges and CollectFiles the page starts, so both run before the
  // page is drawn.
  LayoutPreview();
  CollectFiles();
  if (m_pMemDC) DrawPage(TRUE, m_pMemDC, m_nCurPage);
  UpdatePageStatus();
  m_bInitialising = false;
  Tvx_WaitPumping(50);
  if (m_pMemDC) {
    DrawPage(TRUE, m_pMemDC, m_nCurPage);
    InvalidateRect(&m_rcPreview, FALSE);
  }
  return TRUE;
}

// Under automatic margins the fields show the printer's values but are disabled.
void CPrtDlg::ShowMargins() {
  for (int i = 0; i < 4; ++i) {
    SetNumber(this, kMarginTop + i, m_nMargin[i]);
    Enable(this, kMarginTop + i, !m_bAutoMargin);
  }
}

// Counts the items to print and splits them into pages. It depends on the printer blocks, the
// margins, the line spacing and the extension filter, so it has to run again after a change to one
// of them and before the page is drawn.
int CPrtDlg::CollectFiles() {
  // Zeroed before the first return, so without a list window nothing counts as printable.
  m_nMatching = 0;
  CListCtrl* list = m_src ? m_src->GetListWindow() : nullptr;
  if (!list || !list->GetSafeHwnd()) return 0;
  Status(kPageStatus, kWait);
  Tvx_PrintExtensions(m_nExtBits, m_strOtherExt, m_ext);
  // The fetched blocks now belong to the dialog, so Free is not called on this local object.
  if (!m_hDevMode && !m_hDevNames) {
    Defaults d;
    d.Fetch(false);
    m_hDevMode = d.devMode;
    m_hDevNames = d.devNames;
  }

  // Rows per page on the printer's resolution, else the preview's.
  int extent = 0, line = 0;
  double y = 0;
  // The printer's resolution is used when it has blocks, so that the preview breaks its pages
  // where the paper will. The font is made as in Print, because the line height is measured from
  // it.
  if (m_hDevMode || m_hDevNames) {
    CDC dc;
    auto* dm = static_cast<DEVMODEW*>(m_hDevMode ? GlobalLock(m_hDevMode) : nullptr);
    BOOL made = dc.CreateDC(DevNamesText(m_hDevNames, 0), DevNamesText(m_hDevNames, 1), nullptr, dm);
    if (m_hDevMode) GlobalUnlock(m_hDevMode);
    if (made) {
      CFont font;
      font.CreateFont(-(dc.GetDeviceCaps(LOGPIXELSY) * 10 / 72), 0, 0, 0, FW_NORMAL, 0, 0, 0, DEFAULT_CHARSET,
                      OUT_CHARACTER_PRECIS, CLIP_CHARACTER_PRECIS, DEFAULT_QUALITY, 0, L"ＭＳ ゴシック");
      CFont* old = dc.SelectObject(&font);
      extent = dc.GetDeviceCaps(VERTRES);
      // Pixels per millimetre: 600 dpi gives about 23.6.
      y = dc.GetDeviceCaps(LOGPIXELSY) / 25.4;
      line = Tvx_PrintUnits(&dc).line;
      dc.SelectObject(old);
      dc.DeleteDC();
    }
  } else if (m_pMemDC) {
    extent = m_nBmpH;
    y = m_pMemDC->GetDeviceCaps(LOGPIXELSY) / 25.4;
    line = Tvx_PrintUnits(m_pMemDC).line;
  }
  // When no device could be measured y is still 0, and the earlier row count stays in use.
  if (y > 0.5) m_nRowsPerPage = Tvx_RowsPerPageOf(extent, m_nMargin[0] + m_nMargin[1], y, line, m_nLineSpace);

  m_nPageCount = 0;
  m_pageStarts.clear();
  int row = 0;
  for (int i = 0, n = list->GetItemCount(); i < n; ++i) {
    if (!IsPrintedItem(i)) continue;
    ++m_nMatching;
    // m_pageStarts holds the list index of the first item of each page. With 3 rows a page and 7
    // matching items, a page starts at the 1st, 4th and 7th match; items that are filtered out
    // take no row.
    if (row == 0) {
      m_pageStarts.push_back(i);
      ++m_nPageCount;
    }
    // A page holds at least one file, whatever the formula gave.
    if (++row >= m_nRowsPerPage) row = 0;
  }
  // A narrower filter can leave fewer pages, so the current page moves back to the last one.
  if (m_nPageCount > 0 && m_nCurPage >= m_nPageCount) m_nCurPage = m_nPageCount - 1;
  UpdatePageStatus();
  return 1;
}

void CPrtDlg::UpdatePageStatus() {
  if (!GetSafeHwnd()) return;
  // Printing and paging need a paper size and at least one matching item.
  bool print = (m_nPaperW != 0 || m_nPaperH != 0) && m_nMatching > 0;
  Enable(this, IDOK, print);
  Enable(this, kNext, print && m_nPageCount >= 2 && m_nCurPage + 1 < m_nPageCount);
  Enable(this, kPrev, print && m_nPageCount >= 2 && m_nCurPage > 0);
  CString text;
  // The page index counts from 0 but is shown from 1. The minimum makes an empty range read 0 to 0
  // instead of 1 to 0.
  text.Format(L" 表示ﾍﾟｰｼﾞ : %d/%d  印刷範囲 : %d～%d", m_nCurPage + 1, m_nPageCount, std::min(1, m_nPageCount),
              m_nPageCount);
  Status(kPageStatus, text);
}

// Places the bottom row first, since the preview ends 2 pixels above it, then the scroll bars, and
// last the scroll ranges, which need the inner size that remains. It moves controls but draws no
// page.
int CPrtDlg::LayoutPreview() {
  if (!GetSafeHwnd() || !GetDlgItem(kRowStatus)) return 0;
  RECT client{};
  GetClientRect(&client);
  RECT rows = ChildRect(this, kRowStatus), page = ChildRect(this, kPageStatus);
  const int rw = rows.right - rows.left, rh = rows.bottom - rows.top;
  // The row field keeps its size and sticks to the bottom right corner; the page field then fills
  // the space to its left, up to a gap of 2 pixels.
  rows = RECT{client.right - rw, client.bottom - rh, client.right, client.bottom};
  GetDlgItem(kRowStatus)->MoveWindow(&rows, TRUE);
  GetDlgItem(kPageStatus)->MoveWindow(page.left, rows.top, rows.left - 2 - page.left, page.bottom - page.top, TRUE);

  RECT v = ChildRect(this, kVScroll), h = ChildRect(this, kHScroll);
  const int vw = v.right - v.left, hh = h.bottom - h.top;
  // The preview starts at the top of the vertical bar, spans the whole client width and ends above
  // the status fields. m_rcInner is what the borders and bars leave of it for the page image.
  m_rcPreview = RECT{0, v.top, client.right, rows.top - 2};
  m_rcInner = RECT{m_rcPreview.left + 1, m_rcPreview.top + 1, m_rcPreview.right - 1, m_rcPreview.bottom - 1};
  const int vh = (m_rcPreview.bottom - m_rcPreview.top) - hh - 2;
  const int vx = m_rcPreview.right - 1 - vw;
  GetDlgItem(kVScroll)->MoveWindow(vx, m_rcPreview.top, vw, vh, TRUE);
  m_rcInner.right = vx - 2;
  const int hw = (m_rcPreview.right - m_rcPreview.left) - vw - 2;
  const int hy = m_rcPreview.bottom - 1 - hh;
  GetDlgItem(kHScroll)->MoveWindow(m_rcPreview.left + 1, hy, hw, hh, TRUE);
  m_rcInner.bottom = hy - 2;

  // One scroll step is 32 pixels, as in OnPaint. For a bitmap of 800 and a view of 400 pixels nMax
  // is 799 / 32 - 1 = 23 and nPage 400 / 32 - 1 = 11, so Scroll allows positions up to 23 - 11 + 1
  // = 13, which is 416 pixels and reaches the end.
  auto range = [&](UINT id, int bitmap, int inner, int& pos) {
    CWnd* bar = GetDlgItem(id);
    if (bitmap > inner) {
      bar->EnableWindow(TRUE);
      SCROLLINFO si{};
      si.cbSize = sizeof si;
      si.fMask = SIF_RANGE | SIF_PAGE | SIF_POS;
      si.nMin = 0;
      si.nMax = (bitmap - 1) / 32 - 1;
      si.nPage = static_cast<UINT>(std::max(1, inner / 32 - 1));
      si.nPos = pos;
      ::SetScrollInfo(bar->GetSafeHwnd(), SB_CTL, &si, TRUE);
    } else {
      bar->EnableWindow(FALSE);
      // A page that fits starts at its edge again; an old offset would hide part of it with the
      // bar disabled.
      pos = 0;
      ::SetScrollPos(bar->GetSafeHwnd(), SB_CTL, 0, TRUE);
    }
  };
  range(kVScroll, m_nBmpH, m_rcInner.bottom - m_rcInner.top, m_nScrollV);
  range(kHScroll, m_nBmpW, m_rcInner.right - m_rcInner.left, m_nScrollH);
  return 1;
}

void CPrtDlg::OnPaint() {
  // The base class has to run first: it validates the update region. The drawing after it uses a
  // client DC and so is not clipped to that region.
  CDialog::OnPaint();
  CClientDC dc(this);
  RECT client{};
  GetClientRect(&client);
  RECT panel{-1, 0, client.right, m_rcPreview.top - 1};
  dc.DrawEdge(&panel, EDGE_RAISED, BF_RECT);
  // Before the first layout the preview rectangle is empty, and there is nothing more to draw.
  if (m_rcPreview.right <= m_rcPreview.left || m_rcPreview.bottom <= m_rcPreview.top) return;
  const int ox = m_nScrollH * 32, oy = m_nScrollV * 32;
  const int iw = m_rcInner.right - m_rcInner.left, ih = m_rcInner.bottom - m_rcInner.top;
  const COLORREF shadow = GetSysColor(COLOR_BTNSHADOW);
  // The part of the view that the bitmap does not reach is filled in the shadow colour, at the
  // right here and at the bottom below. With the bitmap 300 wide, the offset 0 and the view 400,
  // the strip covers the last 100 pixels.
  if (ox + iw > m_nBmpW) {
    RECT strip{m_rcInner.left + std::max(0, m_nBmpW - ox), m_rcInner.top, m_rcInner.right, m_rcInner.bottom};
    dc.FillSolidRect(&strip, shadow);
  }
  if (oy + ih > m_nBmpH) {
    RECT strip{m_rcInner.left, m_rcInner.top + std::max(0, m_nBmpH - oy), m_rcInner.right, m_rcInner.bottom};
    dc.FillSolidRect(&strip, shadow);
  }
  // The copied size is cut to what is left of the bitmap beyond the scroll offset, and never falls
  // below 0.
  if (m_pMemDC)
    dc.BitBlt(m_rcInner.left, m_rcInner.top, std::min(iw, std::max(0, m_nBmpW - ox)),
              std::min(ih, std::max(0, m_nBmpH - oy)), m_pMemDC, ox, oy, SRCCOPY);
  RECT edge = m_rcPreview;
  dc.DrawEdge(&edge, BDR_SUNKENOUTER, BF_LEFT | BF_BOTTOM | BF_RIGHT);
}

void CPrtDlg::OnSize(UINT type, int cx, int cy) {
  CDialog::OnSize(type, cx, cy);
  // Size messages arrive while the dialog is still being set up, before the controls and the
  // preview are ready for a layout.
  if (m_bInitialising) return;
  LayoutPreview();
  Invalidate();
}

void CPrtDlg::OnGetMinMaxInfo(MINMAXINFO* info) {
  // m_minSize is zero until OnInitDialog has measured the window, and the system's own limits
  // apply until then.
  if (m_minSize.cx > 0) info->ptMinTrackSize.x = m_minSize.cx;
  if (m_minSize.cy > 0) info->ptMinTrackSize.y = m_minSize.cy;
}

// Serves both bars; the id chooses which stored position the reference changes. Positions count
// steps of 32 pixels, not pixels.
void CPrtDlg::Scroll(UINT id, UINT code, UINT pos) {
  CWnd* bar = GetDlgItem(id);
  int& current = id == kVScroll ? m_nScrollV : m_nScrollH;
  SCROLLINFO si{};
  si.cbSize = sizeof si;
  si.fMask = SIF_ALL;
  ::GetScrollInfo(bar->GetSafeHwnd(), SB_CTL, &si);
  int next = current;
  switch (code) {
    case SB_LINEUP:
      next -= 1;
      break;
    case SB_LINEDOWN:
      next += 1;
      break;
    case SB_PAGEUP:
      next -= 5;
      break;
    case SB_PAGEDOWN:
      next += 5;
      break;
    case SB_THUMBPOSITION:
    case SB_THUMBTRACK:
      next = static_cast<int>(pos);
      break;
    default:
      break;
  }
  // The highest position is nMax - nPage + 1, the usual end of a bar with a page size. The outer
  // maximum is applied last, so a range shorter than a page gives 0 and not a negative position.
  next = std::max(0, std::min(next, si.nMax - static_cast<int>(si.nPage) + 1));
  if (next != current) {
    current = next;
    ::SetScrollPos(bar->GetSafeHwnd(), SB_CTL, next, TRUE);
    InvalidateRect(&m_rcPreview, FALSE);
  }
}

void CPrtDlg::OnHScroll(UINT code, UINT pos, CScrollBar* bar) {
  // The bar is null for a window's own scroll bar, and such messages go to the base class.
  if (bar && bar->GetDlgCtrlID() == static_cast<int>(kHScroll)) Scroll(kHScroll, code, pos);
  else CDialog::OnHScroll(code, pos, bar);
}

void CPrtDlg::OnVScroll(UINT code, UINT pos, CScrollBar* bar) {
  if (bar && bar->GetDlgCtrlID() == static_cast<int>(kVScroll)) Scroll(kVScroll, code, pos);
  else CDialog::OnVScroll(code, pos, bar);
}

// For changes that affect the pagination. CollectFiles may lower the current page, so it has to
// run before DrawPage.
void CPrtDlg::Redraw() {
  LayoutPreview();
  CollectFiles();
  if (m_pMemDC) DrawPage(TRUE, m_pMemDC, m_nCurPage);
  InvalidateRect(&m_rcPreview, FALSE);
  UpdatePageStatus();
}

// Takes over the number fields when one of them loses the focus.
void CPrtDlg::ReadEdits() {
  int margins[4], space = ReadNumber(this, kLineSpace), widths[5];
  for (int i = 0; i < 4; ++i) {
    margins[i] = ReadNumber(this, kMarginTop + i);
    // A margin below what the printer can reach is raised and written back to its field: with an
    // unprintable edge of 4 mm, an entry of 2 becomes 4.
    if (!m_bAutoMargin && margins[i] < m_nUnprintable[i]) {
      margins[i] = m_nUnprintable[i];
      SetNumber(this, kMarginTop + i, margins[i]);
    }
  }
  for (int i = 0; i < 5; ++i) widths[i] = ReadNumber(this, kWidthName + i);
  // Leaving a field without a change stops here, which spares a new pagination and drawing.
  bool same = space == m_nLineSpace && std::equal(margins, margins + 4, m_nMargin) &&
              std::equal(widths, widths + 5, m_nWidth);
  if (same) return;
  std::copy(margins, margins + 4, m_nMargin);
  std::copy(widths, widths + 5, m_nWidth);
  m_nLineSpace = space;
  Redraw();
}

BOOL CPrtDlg::OnCommand(WPARAM wParam, LPARAM lParam) {
  // While OnInitDialog fills the fields, their notifications go to the base class; acting on them
  // would use settings that are only half in place.
  if (m_bInitialising) return CDialog::OnCommand(wParam, lParam);
  const UINT id = LOWORD(wParam), code = HIWORD(wParam);
  // Covers the margins, the line spacing and the widths. Values are read when the focus leaves a
  // field, not at each keystroke.
  if (id >= kMarginTop && id <= kWidthRemarks) {
    if (code == EN_KILLFOCUS) ReadEdits();
    return TRUE;
  }
  if (id == kOtherExt) {
    if (code == EN_KILLFOCUS) {
      CString text;
      GetDlgItemText(kOtherExt, text);
      text.Trim();
      // A change in upper or lower case alone does not count as a new filter.
      if (text.CompareNoCase(m_strOtherExt) != 0) m_strOtherExt = text;
      if (m_pMemDC) {
        CollectFiles();
        DrawPage(TRUE, m_pMemDC, m_nCurPage);
        InvalidateRect(&m_rcPreview, FALSE);
        UpdatePageStatus();
      }
    }
    return TRUE;
  }
  if (code != BN_CLICKED) return CDialog::OnCommand(wParam, lParam);
  switch (id) {
    case kAutoMargin:
      m_bAutoMargin = IsDlgButtonChecked(kAutoMargin) ? 1 : 0;
      // Switching the option off keeps the current numbers as a starting point for manual entry.
      if (m_bAutoMargin) std::copy(m_nUnprintable, m_nUnprintable + 4, m_nMargin);
      ShowMargins();
      Redraw();
      return TRUE;
    case kExtDwg:
    case kExtDwt:
    case kExtDxf:
      // Bit 1 is dwg, bit 2 dwt and bit 4 dxf, so dwg and dxf together give 5. The same value is
      // saved and tested again in OnInitDialog.
      m_nExtBits = (IsDlgButtonChecked(kExtDwg) ? 1 : 0) | (IsDlgButtonChecked(kExtDwt) ? 2 : 0) |
                   (IsDlgButtonChecked(kExtDxf) ? 4 : 0);
      if (m_pMemDC) {
        CollectFiles();
        DrawPage(TRUE, m_pMemDC, m_nCurPage);
        InvalidateRect(&m_rcPreview, FALSE);
        UpdatePageStatus();
      }
      return TRUE;
    case kNoLogo:
      m_bNoLogo = IsDlgButtonChecked(kNoLogo) ? 1 : 0;
      // The logo does not enter the page count, so the page is drawn again without collecting the
      // files.
      if (m_pMemDC) {
        DrawPage(TRUE, m_pMemDC, m_nCurPage);
        InvalidateRect(&m_rcPreview, FALSE);
      }
      return TRUE;
    case kNext:
    case kPrev: {
      int next = m_nCurPage + (id == kNext ? 1 : -1);
      // The buttons are disabled at the ends, but the index is checked as well, since DrawPage is
      // called with it.
      if (next < 0 || next >= m_nPageCount) return TRUE;
      m_nCurPage = next;
      LayoutPreview();
      if (m_pMemDC) DrawPage(TRUE, m_pMemDC, m_nCurPage);
      InvalidateRect(&m_rcPreview, FALSE);
      Tvx_WaitPumping(50);
      if (m_pMemDC) DrawPage(TRUE, m_pMemDC, m_nCurPage);
      UpdatePageStatus();
      return TRUE;
    }
    case kSetup:
      PageSetup();
      return TRUE;
    default:
      return CDialog::OnCommand(wParam, lParam);
  }
}

// The corner is remembered on this way out and used by the next OnInitDialog.
void CPrtDlg::OnCancel() {
  GetWindowRect(&g_lastRect);
  g_haveLastRect = true;
  EndDialog(IDCANCEL);
}

// Does not call the base class, so the dialog stays open after printing.
void CPrtDlg::OnOK() {
  Print();
}

// Saves the settings, asks, and prints all pages with the pagination that CollectFiles left. The
// settings are saved before the checks, so they are kept even when the user answers no.
void CPrtDlg::Print() {
  TvxPrintSettings s;
  s.autoMargin = m_bAutoMargin;
  s.noLogo = m_bNoLogo;
  // Five fields from 152 on: entries 0 to 3 are the margins, and entry 4 is the line spacing,
  // which OnInitDialog reads back from the same place.
  for (int i = 0; i < 5; ++i) {
    GetDlgItemText(kMarginTop + i, s.margins[i]);
    GetDlgItemText(kWidthName + i, s.widths[i]);
  }
  s.useExt1 = m_nExtBits;
  s.useExt2 = m_strOtherExt;
  Tvx_SavePrintSettings(s);

  auto message = [&](const TCHAR* text, UINT type) {
    return MessageBoxW(m_hWnd, text, Tvx_FileCaption(), type);
  };
  if (m_nMatching <= 0) {
    message(L"ﾃﾞｰﾀがありません。", MB_OK);
    return;
  }
  CString question;
  if (m_nPageCount == 1)
    question.Format(L"この ﾌｫﾙﾀﾞの内容 (%d ﾍﾟｰｼﾞ) を ﾌﾟﾘﾝﾀ に出力します。\n", 1);
  else
    question.Format(L"この ﾌｫﾙﾀﾞの内容 (%d ～ %d ﾍﾟｰｼﾞ) を ﾌﾟﾘﾝﾀ に出力します。\n", 1, m_nPageCount);
  question += L"よろしいですか?";
  // No is the default button, so pressing Enter by mistake prints nothing.
  if (message(question, MB_YESNO | MB_DEFBUTTON2) != IDYES) return;

  CDC dc;
  // The block has to stay locked while CreateDC reads it; a null pointer lets the driver use its
  // defaults.
  auto* dm = static_cast<DEVMODEW*>(m_hDevMode ? GlobalLock(m_hDevMode) : nullptr);
  BOOL made = dc.CreateDC(DevNamesText(m_hDevNames, 0), DevNamesText(m_hDevNames, 1), nullptr, dm);
  if (m_hDevMode) GlobalUnlock(m_hDevMode);
  if (!made) {
    message(L"印刷に失敗しました。", MB_OK);
    return;
  }
  CFont font;
  // 10 points at the printer's resolution, 83 pixels at 600 dpi, and the same font by which
  // CollectFiles measured the rows.
  font.CreateFont(-(dc.GetDeviceCaps(LOGPIXELSY) * 10 / 72), 0, 0, 0, FW_NORMAL, 0, 0, 0, DEFAULT_CHARSET,
                  OUT_CHARACTER_PRECIS, CLIP_CHARACTER_PRECIS, DEFAULT_QUALITY, 0, L"ＭＳ ゴシック");
  CString job = thunk_getTvxProductName() + L"-標準管理";
  DOCINFOW info{};
  info.cbSize = sizeof info;
  info.lpszDocName = job;
  if (StartDocW(dc.GetSafeHdc(), &info) <= 0) {
    dc.DeleteDC();
    message(L"印刷に失敗しました。", MB_OK);
    return;
  }
  bool aborted = false;
  for (int p = 1; p <= m_nPageCount; ++p) {
    CString status;
    status.Format(L" 印刷中です...(%d/%d)", p, m_nPageCount);
    Status(kPageStatus, status);
    if (StartPage(dc.GetSafeHdc()) <= 0) continue;
    CFont* old = dc.SelectObject(&font);
    // Pages count from 1 for the user and from 0 in DrawPage. FALSE marks the printer run, where
    // the preview calls pass TRUE.
    DrawPage(FALSE, &dc, p - 1);
    dc.SelectObject(old);
    if (EndPage(dc.GetSafeHdc()) <= 0) {
      // AbortDoc already ends the job, so EndDoc is skipped below.
      AbortDoc(dc.GetSafeHdc());
      aborted = true;
      break;
    }
  }
  if (!aborted) EndDoc(dc.GetSafeHdc());
  dc.DeleteDC();
  message(L"印刷終了しました。", MB_OK);
  UpdatePageStatus();
}

void CPrtDlg::OnDestroy() {
  FreePrinter();
  // The memory DC goes first, because the bitmap and m_listFont are selected into it and should
  // not be deleted while in use.
  if (m_pMemDC) {
    m_pMemDC->DeleteDC();
    delete m_pMemDC;
    m_pMemDC = nullptr;
  }
  delete m_pBitmap;
  m_pBitmap = nullptr;
  m_listFont.DeleteObject();
  if (m_hSmallIcon) {
    // The window lets go of the icon before it is destroyed.
    SetIcon(nullptr, FALSE);
    DestroyIcon(m_hSmallIcon);
    m_hSmallIcon = nullptr;
  }
  m_logo.DeleteObject();
  CDialog::OnDestroy();
}

// ---- Printer and paper --------------------------------------------------------------------------

void CPrtDlg::MakePreviewBitmap(CDC* screen) {
  if (!screen) return;
  // The bitmap shows the paper at the screen's resolution: 210 x 297 mm at 96 dpi gives 793 x 1122
  // pixels.
  const int w = static_cast<int>(screen->GetDeviceCaps(LOGPIXELSX) / 25.4 * m_nPaperW);
  const int h = static_cast<int>(m_nPaperH * screen->GetDeviceCaps(LOGPIXELSY) / 25.4);
  CBitmap* old = m_pBitmap;
  m_pBitmap = nullptr;
  // OnPaint and LayoutPreview take a size of 0 as no page and fill the view with the shadow
  // colour.
  m_nBmpW = m_nBmpH = 0;
  if (w > 0 && h > 0) {
    m_pBitmap = new CBitmap();
    m_pBitmap->CreateCompatibleBitmap(screen, w, h);
    m_nBmpW = w;
    m_nBmpH = h;
    if (!m_pMemDC) {
      m_pMemDC = new CDC();
      m_pMemDC->CreateCompatibleDC(screen);
    }
    // The new bitmap goes in before the old one is deleted, so that none is deleted while selected.
    m_pMemDC->SelectObject(m_pBitmap);
    // The printing font of the preview; a newly made DC would otherwise hold the system font.
    if (m_listFont.GetSafeHandle()) m_pMemDC->SelectObject(&m_listFont);
  } else if (m_pMemDC) {
    // Without a paper there is no page to show.
    m_pMemDC->DeleteDC();
    delete m_pMemDC;
    m_pMemDC = nullptr;
  }
  delete old;
}

// Steps shared by the opening and a printer change: the blocks, the host's paper, the settings,
// the label, the paper size, the unprintable margins and the preview bitmap.
int CPrtDlg::TakePrinter(HGLOBAL devMode, HGLOBAL devNames, HDC hdc, bool initial) {
  // The dialog takes ownership of the blocks and of the DC. A handle that is already its own must
  // not be freed, and PageSetup passes exactly those.
  if (m_hDevMode && m_hDevMode != devMode) GlobalFree(m_hDevMode);
  if (m_hDevNames && m_hDevNames != devNames) GlobalFree(m_hDevNames);
  m_hDevMode = devMode;
  m_hDevNames = devNames;
  DEVMODEW dm{};
  if (auto* p = static_cast<const DEVMODEW*>(GlobalLock(m_hDevMode))) {
    // The block may be longer than the structure because of the driver's private data, or shorter;
    // the smaller size is copied and the rest stays zero.
    std::memcpy(&dm, p, std::min(sizeof dm, static_cast<size_t>(GlobalSize(m_hDevMode))));
    GlobalUnlock(m_hDevMode);
  }
  const CString device = DevNamesText(m_hDevNames, 1);
  const CString port = DevNamesText(m_hDevNames, 2);
  // Given or made here, the DC is deleted further down, once the unprintable edges have been read.
  if (!hdc) hdc = CreateDCW(L"WINSPOOL", dm.dmDeviceName, nullptr, &dm);
  int result = hdc ? 1 : 0;
  if (!hdc && !initial) MessageBoxW(m_hWnd, L"プリンタのＤＣエラー！！", nullptr, MB_OK);

  // The host's paper for the printer's code, through a temporary switch of the layout's device.
  SIZE hostMm{0, 0};
  AcDbLayout* layout = nullptr;
  if (Tvx_OpenCurrentLayout(layout, AcDb::kForWrite) == 0 && layout) {
    const ACHAR* name = nullptr;
    const ACHAR* media = nullptr;
    layout->getPlotCfgName(name);
    layout->getCanonicalMediaName(media);
    // Copied into strings because the layout is about to be changed, and the pointers refer to its
    // own names.
    const CString oldDevice = name ? name : L"", oldMedia = media ? media : L"";
    AcDbPlotSettingsValidator* v = tvx_plot_settings_validator();
    Tvx_SwitchPlotDevice(layout, dm.dmDeviceName, false);
    v->refreshLists(layout);
    CString user;
    // The paper code becomes part of the media name: code 9 gives User9.
    user.Format(L"User%d", dm.dmPaperSize);
    v->setCanonicalMediaName(layout, user);
    layout->close();
    layout = nullptr;
    if (Tvx_OpenCurrentLayout(layout, AcDb::kForWrite) == 0 && layout) {
      v->refreshLists(layout);
      v->setPlotPaperUnits(layout, AcDbPlotSettings::kMillimeters);
      double w = 0, h = 0;
      layout->getPlotPaperSize(w, h);
      // Rounded to whole millimetres: 209.9 becomes 210.
      hostMm = SIZE{static_cast<LONG>(w + 0.5), static_cast<LONG>(h + 0.5)};
      // After a printer change the old device and media are put back. At the opening this happens
      // when the old device has a name other than the one for none and the switch back to it
      // succeeds.
      if (!initial) {
        Tvx_SwitchPlotDevice(layout, oldDevice, false);
        v->setCanonicalMediaName(layout, oldMedia);
      } else if (oldDevice != L"なし" && Tvx_SwitchPlotDevice(layout, oldDevice, true) == Acad::eOk) {
        v->setCanonicalMediaName(layout, oldMedia);
      }
      layout->close();
    }
  }

  CTvxRegKey key;
  // InitPrinter finds this printer again through the saved settings at the next opening.
  if (key.Open(Tvx_PrintSettingsKey(), 1)) {
    key.SetString(L"PrinterName", dm.dmDeviceName);
    key.SetString(L"PortName", port);
  }
  m_strPrinter = dm.dmDeviceName;
  m_strPort = port;

  SIZE paper = Tvx_PrintPaperSize(dm, hostMm);
  SetDlgItemText(kPrinterLabel, Tvx_PrinterLabel(device, paper));
  // Without a paper size the call reports failure, which at the opening ends the dialog without a
  // message of its own.
  if (paper.cx == 0 || paper.cy == 0) {
    result = 0;
    if (!initial) MessageBoxW(m_hWnd, L"ドライバ名、用紙サイズエラー！！", nullptr, MB_OK);
  }
  // The size comes in hundredths of a millimetre: 21000 becomes 210.
  m_nPaperW = static_cast<int>(paper.cx / 100);
  m_nPaperH = static_cast<int>(paper.cy / 100);

  // The order is top, bottom, left, right, the same as in m_nMargin, so the two arrays can be
  // copied and compared entry by entry.
  for (int& m : m_nUnprintable) m = 0;
  if (hdc) {
    const int lx = GetDeviceCaps(hdc, LOGPIXELSX), ly = GetDeviceCaps(hdc, LOGPIXELSY);
    // The left edge that cannot be printed, from pixels to millimetres: 100 pixels at 600 dpi are
    // 4.23, cut to 4. The value -1 marks an unknown resolution and leaves both side edges at 0.
    const int l = lx > 0 ? static_cast<int>(GetDeviceCaps(hdc, PHYSICALOFFSETX) * 25.4 / lx) : -1;
    const int hs = GetDeviceCaps(hdc, HORZSIZE);
    if (l >= 0 && hs > 0) {
      m_nUnprintable[2] = l;
      // What remains of the paper: width 210, printable 202 and left edge 4 leave 4 on the right.
      m_nUnprintable[3] = m_nPaperW - hs - l;
    }
    const int t = ly > 0 ? static_cast<int>(GetDeviceCaps(hdc, PHYSICALOFFSETY) * 25.4 / ly) : -1;
    const int vs = GetDeviceCaps(hdc, VERTSIZE);
    if (t >= 0 && vs > 0) {
      m_nUnprintable[0] = t;
      m_nUnprintable[1] = m_nPaperH - vs - t;
    }
  }
  // Done before the preview and the pagination, which both work with m_nMargin.
  if (m_bAutoMargin) std::copy(m_nUnprintable, m_nUnprintable + 4, m_nMargin);
  if (hdc) DeleteDC(hdc);
  if (CDC* screen = GetDC()) {
    MakePreviewBitmap(screen);
    ReleaseDC(screen);
  }
  UpdatePageStatus();
  return result;
}

// Opens with the printer saved last time, if it is still a listed plot device. As Defaults can
// describe only the system's default printer, that default is changed for a moment and set back
// before returning.
int CPrtDlg::InitPrinter() {
  Status(kPageStatus, kWait);
  TvxPrintSettings s;
  Tvx_LoadPrintSettings(s);
  const DWORD major = OsMajor();
  CString restoreDevice, restorePort;
  bool switched = false;
  if (!s.printerName.IsEmpty() && Tvx_IsListedPlotDevice(s.printerName)) {
    Defaults current;
    current.Fetch(false);
    // If the saved printer is the default already, nothing is switched and nothing needs
    // restoring.
    if (current.device.CompareNoCase(s.printerName) != 0) {
      restoreDevice = current.device;
      restorePort = current.port;
      Tvx_SetDefaultPrinter(major, s.printerName, s.portName);
      switched = true;
    }
    current.Free();
  }
  Defaults d;
  d.Fetch(true);
  int result = 0;
  if (d.devMode && d.devNames) {
    // TakePrinter now owns both blocks and the DC; d must not be freed after this.
    result = TakePrinter(d.devMode, d.devNames, d.dc, true);
  } else {
    d.Free();
  }
  // Runs whether or not the printer was accepted, so that a failed opening does not leave the
  // user's default changed.
  if (switched && !restoreDevice.IsEmpty()) Tvx_SetDefaultPrinter(major, restoreDevice, restorePort);
  return result;
}

// Hands the dialog's blocks and DC to TakePrinter. When a block is missing, the DC is deleted
// here, since nobody else would do it.
int CPrtDlg::ApplyPrinter(CPrintDialog* pd) {
  if (!pd->m_pd.hDevMode || !pd->m_pd.hDevNames) {
    if (pd->m_pd.hDC) DeleteDC(pd->m_pd.hDC);
    pd->m_pd.hDC = nullptr;
    return 0;
  }
  HDC dc = pd->m_pd.hDC;
  // Cleared because TakePrinter deletes the DC, and pd should not keep a dead handle.
  pd->m_pd.hDC = nullptr;
  return TakePrinter(pd->m_pd.hDevMode, pd->m_pd.hDevNames, dc, false);
}

// Replaces the blocks of a refused printer by those of m_strPrinter, the last one accepted. If the
// layout cannot be set to that printer, the system's default is used instead.
void CPrtDlg::RevertPrinter() {
  const DWORD major = OsMajor();
  Defaults current;
  current.Fetch(false);
  bool failed = true;
  AcDbLayout* layout = nullptr;
  if (Tvx_OpenCurrentLayout(layout, AcDb::kForWrite) == 0 && layout) {
    failed = false;
    const ACHAR* name = nullptr;
    layout->getPlotCfgName(name);
    if (!name || m_strPrinter.CompareNoCase(name) != 0) {
      layout->setPlotSettingsName(m_strPrinter);
      failed = tvx_plot_settings_validator()->setPlotCfgName(layout, m_strPrinter, nullptr) != Acad::eOk;
    }
    layout->close();
  }
  // Moves the handles and clears them in the source, so that a later Free does not release blocks
  // the dialog now owns.
  auto take = [&](Defaults& d) {
    FreePrinter();
    m_hDevMode = d.devMode;
    m_hDevNames = d.devNames;
    d.devMode = d.devNames = nullptr;
  };
  if (failed || m_strPrinter.CompareNoCase(current.device) == 0) {
    take(current);
  } else {
    // The same temporary change of the default as in InitPrinter, since Defaults has no other way
    // to reach a given printer.
    Tvx_SetDefaultPrinter(major, m_strPrinter, m_strPort);
    Defaults mine;
    mine.Fetch(false);
    take(mine);
    mine.Free();
    Tvx_SetDefaultPrinter(major, current.device, current.port);
  }
  current.Free();
}

void CPrtDlg::PageSetup() {
  CMyPageSet ps(this, m_hDevMode, m_hDevNames, m_bAutoMargin);
  ps.m_psd.Flags |= PSD_MARGINS | PSD_INHUNDREDTHSOFMILLIMETERS | PSD_ENABLEPAGEPAINTHOOK;
  if (m_bAutoMargin) ps.m_psd.Flags |= PSD_DISABLEMARGINS;
  ps.m_psd.hDevMode = m_hDevMode;
  ps.m_psd.hDevNames = m_hDevNames;
  // Millimetres become hundredths, and the order changes from top, bottom, left, right to the
  // left, top, right, bottom of a RECT.
  ps.m_psd.rtMargin = RECT{m_nMargin[2] * 100, m_nMargin[0] * 100, m_nMargin[3] * 100, m_nMargin[1] * 100};
  // The start of the device block is kept because the setup dialog works on the same handle;
  // Cancel copies it back. Up to 220 bytes are covered.
  BYTE saved[220] = {0};
  size_t savedSize = 0;
  if (void* p = m_hDevMode ? GlobalLock(m_hDevMode) : nullptr) {
    savedSize = std::min(sizeof saved, static_cast<size_t>(GlobalSize(m_hDevMode)));
    std::memcpy(saved, p, savedSize);
    GlobalUnlock(m_hDevMode);
  }
  INT_PTR answer;
  {
    CAcModuleResourceOverride resources(Tvx_FileInstance());
    // The block around this call limits the resource override to the dialog's run.
    answer = ps.DoModal();
  }
  if (answer == IDOK) {
    // The dialog may have replaced the blocks: they are the print dialog's from here on.
    if (m_hDevMode != ps.m_psd.hDevMode && m_hDevMode) GlobalFree(m_hDevMode);
    if (m_hDevNames != ps.m_psd.hDevNames && m_hDevNames) GlobalFree(m_hDevNames);
    m_hDevMode = ps.m_psd.hDevMode;
    m_hDevNames = ps.m_psd.hDevNames;
    // With automatic margins the dialog's numbers are ignored; TakePrinter sets the margins from
    // the printer.
    if (!m_bAutoMargin) {
      RECT m{};
      ps.GetMargins(&m, nullptr);
      m_nMargin[0] = m.top / 100;
      m_nMargin[1] = m.bottom / 100;
      m_nMargin[2] = m.left / 100;
      m_nMargin[3] = m.right / 100;
      ShowMargins();
    }
    CString chosen;
    if (auto* dm = static_cast<const DEVMODEW*>(m_hDevMode ? GlobalLock(m_hDevMode) : nullptr)) {
      chosen = dm->dmDeviceName;
      GlobalUnlock(m_hDevMode);
    }
    // The check comes before ApplyPrinter, so a refused printer is neither saved nor used for the
    // paper and the preview.
    if (!Tvx_IsListedPlotDevice(chosen)) {
      CString text;
      text.Format(L"無効なﾌﾟﾘﾝﾀｰを選択しました.\n[ %s ]", static_cast<const TCHAR*>(chosen));
      MessageBoxW(adsw_acadMainWnd(), text, thunk_getTvxProductName() + L"2019", MB_OK);
      RevertPrinter();
    }
    CPrintDialog pd(FALSE);
    if (!m_hDevMode && !m_hDevNames) {
      Defaults d;
      d.Fetch(false);
      m_hDevMode = d.devMode;
      m_hDevNames = d.devNames;
    }
    pd.m_pd.hDevMode = m_hDevMode;
    pd.m_pd.hDevNames = m_hDevNames;
    // The handles passed are the dialog's own, so TakePrinter keeps them and refreshes the paper,
    // the margins and the preview bitmap from them.
    ApplyPrinter(&pd);
    if (m_bAutoMargin) ShowMargins();
    // The new paper changes the bitmap's size, so the scroll ranges, the pagination and the page
    // are all renewed.
    LayoutPreview();
    CollectFiles();
    if (m_pMemDC) DrawPage(TRUE, m_pMemDC, m_nCurPage);
  } else if (savedSize && m_hDevMode) {
    if (void* p = GlobalLock(m_hDevMode)) {
      std::memcpy(p, saved, savedSize);
      GlobalUnlock(m_hDevMode);
    }
  }
  InvalidateRect(&m_rcPreview, FALSE);
  UpdatePageStatus();
}

// ---- Page setup --------------------------------------------------------------------------------

CMyPageSet::CMyPageSet(CWnd* parent, HGLOBAL devMode, HGLOBAL devNames, int autoMargin)
    : CPageSetupDialog(PSD_MARGINS | PSD_INWININIINTLMEASURE, parent),
      m_hKeptDevMode(devMode),
      m_hKeptDevNames(devNames),
      m_bAutoMargin(autoMargin) {}

// Called before the sample page is painted. With automatic margins it sets the sample's margins to
// the edges the printer cannot reach; returning 0 leaves the painting to the dialog.
UINT CMyPageSet::PreDrawPage(WORD, WORD, LPPAGESETUPDLGW psd) {
  HGLOBAL ownMode = psd->hDevMode, ownNames = psd->hDevNames;
  // The kept blocks stand in for the length of this call, and the dialog's own handles go back
  // before the return, as it goes on using them.
  psd->hDevMode = m_hKeptDevMode;
  psd->hDevNames = m_hKeptDevNames;
  if (m_bAutoMargin && psd->hDevMode && psd->hDevNames) {
    CString device = DevNamesText(psd->hDevNames, 1);
    auto* dm = static_cast<DEVMODEW*>(GlobalLock(psd->hDevMode));
    HDC dc = CreateDCW(L"WINSPOOL", device, nullptr, dm);
    GlobalUnlock(psd->hDevMode);
    if (dc) {
      const int lx = GetDeviceCaps(dc, LOGPIXELSX), ly = GetDeviceCaps(dc, LOGPIXELSY);
      const int l = lx > 0 ? static_cast<int>(GetDeviceCaps(dc, PHYSICALOFFSETX) * 25.4 / lx) : -1;
      const int hs = GetDeviceCaps(dc, HORZSIZE);
      if (l >= 0 && hs > 0) {
        psd->rtMargin.left = l * 100;
        // Paper sizes and margins are in hundredths of a millimetre while the device reports
        // millimetres: 21000 / 100 - 202 - 4 = 4, stored as 400.
        psd->rtMargin.right = (psd->ptPaperSize.x / 100 - hs - l) * 100;
      }
      const int t = ly > 0 ? static_cast<int>(GetDeviceCaps(dc, PHYSICALOFFSETY) * 25.4 / ly) : -1;
      const int vs = GetDeviceCaps(dc, VERTSIZE);
      if (t >= 0 && vs > 0) {
        psd->rtMargin.top = t * 100;
        psd->rtMargin.bottom = (psd->ptPaperSize.y / 100 - vs - t) * 100;
      }
      DeleteDC(dc);
    }
  }
  psd->hDevMode = ownMode;
  psd->hDevNames = ownNames;
  return 0;
}

// ---- The file dialog's button -------------------------------------------------------------------

void CNewFileDialog::OnPrintList() {
  // Without a selected folder there is nothing to list.
  if (!m_tree.GetSelectedNode()) return;
  CString search;
  GetDlgItemText(185, search);
  // The list is filled without the type filter, because the print dialog chooses the files by its
  // own extension settings from what the list holds.
  FillList(L"*.*", search, CString());
  int ready = 0;
  {
    CAcModuleResourceOverride resources(Tvx_FileInstance());
    CPrtDlg dlg(this);
    dlg.DoModal();
    // Read while the dialog object still exists; its window is gone, but the flag is a plain
    // member.
    ready = dlg.IsPrinterReady();
  }
  if (!ready) Tvx_FileMessage(L"ﾌﾟﾘﾝﾀ が利用できません.", MB_OK);
  // Name and pattern are worked out again from the field, so that the list shows what it did
  // before: the selected type, the search text and the typed pattern.
  ParseNames();
  MakeNamePattern();
  FillList(Tvx_TypeListPattern(SelectedType()), search, m_strNamePattern);
}
