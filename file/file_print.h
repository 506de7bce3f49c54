// CPrtDlg (template 105, "一覧の出力"): prints the open and save dialog's file list as a table, one
// row per drawing, with a scrollable preview of the page; CMyPageSet, its page-setup dialog; the
// paper, layout and printer helpers they share.
#pragma once

#include <memory>
#include <vector>

#include "host.h"
#include "mfc/print.h"
#include "tvx_dpi.h"

class CNewFileDialog;

// ---- Paper and printer ------------------------------------------------------------------------

// Width and height of a DEVMODE paper code in 1/100 mm (portrait, or landscape for the rotated
// codes); 0 x 0 for the codes without a size and for every code outside 1 to 118.
SIZE Tvx_PaperSizeFromCode(int code);
// The paper of a DEVMODE in 1/100 mm: its code, else its own width and length, else the host's
// paper size in whole millimetres; exchanged for landscape.
SIZE Tvx_PrintPaperSize(const DEVMODEW& dm, SIZE hostMm);
// "<device> (297.00 x 210.00)" for a paper in 1/100 mm, "<device> (不明なｻｲｽﾞ)" when either is 0.
CString Tvx_PrinterLabel(const CString& device, SIZE paper);
// Makes a printer the system's default (the spooler's call from major version 5 on).
void Tvx_SetDefaultPrinter(DWORD osMajor, const TCHAR* device, const TCHAR* port);
// Makes a device the layout's plot device: eOk when it already is or the switch worked; otherwise
// the error, shown as "ﾌﾟﾛｯﾀﾄﾞﾗｲﾊﾞの切り替えに失敗しました.\n[ %s ]" unless quiet.
Acad::ErrorStatus Tvx_SwitchPlotDevice(AcDbPlotSettings* settings, const TCHAR* device, bool quiet);
// True when the host lists the name among its plot devices.
bool Tvx_IsListedPlotDevice(const TCHAR* device);

// ---- File selection ---------------------------------------------------------------------------

// Upper-case extensions with a leading ".": bits 1 ".DWG", 2 ".DWT", 4 ".DXF", then the parts of
// the further-extensions text between ";" (a blank before a ";" stays in its part).
void Tvx_PrintExtensions(int bits, const CString& other, CStringArray& out);
// The longest text of a list column (each read with room for 255 characters); -1 without a list.
int Tvx_MaxColumnTextLength(CListCtrl* list, int column);

// The settings under "<profile key>\File\PrtOut".
struct TvxPrintSettings {
  int autoMargin = 1, noLogo = 0;
  CString margins[5] = {L"0", L"0", L"0", L"0", L"0"};  // top, bottom, left, right, line spacing
  CString widths[5] = {L"14", L"9", L"22", L"9", L"4"};  // name, size, date, paper size, remarks
  int useExt1 = 7;
  CString useExt2;
  CString printerName, portName;
};
CString Tvx_PrintSettingsKey();
// Missing values keep the defaults; texts are cut to 255 characters.
void Tvx_LoadPrintSettings(TvxPrintSettings& s);
// What "出力実行(&G)" writes (not the printer); false when the key cannot be created.
bool Tvx_SavePrintSettings(const TvxPrintSettings& s);

// ---- Page layout ------------------------------------------------------------------------------

// Cell width and line height from the extents of "鷹業務" and "ABCXYZ".
struct TvxPrintUnits {
  int cell = 0, line = 0;
};
TvxPrintUnits Tvx_PrintUnitsOf(SIZE kanji, SIZE latin);
TvxPrintUnits Tvx_PrintUnits(CDC* dc);

// A column's box on the page; `drawn` false for a column narrower than one cell (head and cells
// are left out).
struct TvxPrintColumn {
  int left = 0, right = 0;
  bool drawn = false;
};
// Columns name, size, date, paper size, remarks from their effective widths in cells (0 for a
// hidden column): each starts at its position from R.left and is cut at R.right.
void Tvx_PrintColumns(const RECT& box, int cell, const int widths[5], TvxPrintColumn out[5]);
// Whether the widths fit the cells between the margins (the name column needs a width).
bool Tvx_PrintColumnsFit(int availableCells, const int widths[5]);
// int((E - int(margins x y) - line) / (spacing x y + line)) - 2, y in pixels per millimetre.
int Tvx_RowsPerPageOf(int extent, int marginsMm, double pixelsPerMm, int line, int spacingMm);

// ---- The dialogs -----------------------------------------------------------------------------

// What the print dialog reads of the open and save dialog; the file dialog's adapter is in
// file_print.cpp, tests give their own.
class CPrtSource {
 public:
  virtual ~CPrtSource() = default;
  virtual CListCtrl* GetListWindow() = 0;
  virtual CString GetItemFileName(int index) const = 0;
  virtual CString GetCurrentFolder() const = 0;
  // 0 size, 1 date, 2 paper size, 3 remarks.
  virtual bool IsShown(int which) const = 0;
};

class CPrtDlg : public CDialog {
 public:
  enum { IDD = 105 };
  CPrtDlg(CNewFileDialog* parent);
  // A dialog over another source (its parent window, may be null).
  CPrtDlg(CPrtSource* source, CWnd* parent);
  ~CPrtDlg() override;

  int IsPrinterReady() const { return m_nPrinterReady; }

  int CollectFiles();
  void UpdatePageStatus();
  int LayoutPreview();
  int DrawPage(BOOL preview, CDC* dc, int page);
  int InitPrinter();
  int ApplyPrinter(CPrintDialog* pd);
  void RevertPrinter();

  // State the layout and the tests read.
  int m_nMargin[4] = {0, 0, 0, 0};  // top, bottom, left, right (mm)
  int m_nLineSpace = 0;
  int m_nWidth[5] = {14, 9, 22, 9, 4};
  int m_bAutoMargin = 1, m_bNoLogo = 0;
  int m_nUnprintable[4] = {0, 0, 0, 0};  // top, bottom, left, right (mm)
  int m_nPaperW = 0, m_nPaperH = 0;     // mm
  CString m_strPrinter, m_strPort;
  HGLOBAL m_hDevMode = nullptr, m_hDevNames = nullptr;
  int m_nExtBits = 7;
  CString m_strOtherExt;
  CStringArray m_ext;
  int m_nColumn[5] = {-1, -1, -1, -1, -1};
  int m_nMatching = -1;
  std::vector<int> m_pageStarts;
  int m_nPageCount = 0, m_nRowsPerPage = 0, m_nCurPage = 0;
  int m_nSizeLength = 0;
  CBitmap* m_pBitmap = nullptr;
  CDC* m_pMemDC = nullptr;
  int m_nBmpW = 0, m_nBmpH = 0;
  CFont m_listFont;
  CBitmap m_logo;
  int m_nLogoW = 0, m_nLogoH = 0;

  // Maps the header items of the list to the five columns.
  void MapColumns();
  // Sets up the preview bitmap and memory DC for the paper (screen resolution of `screen`).
  void MakePreviewBitmap(CDC* screen);
  // True for a list item that is printed: a file (a size text) with an extension of the list.
  bool IsPrintedItem(int index);

 protected:
  BOOL OnInitDialog() override;
  BOOL OnCommand(WPARAM wParam, LPARAM lParam) override;
  void OnOK() override;
  void OnCancel() override;
  void OnPaint() override;
  void OnDestroy() override;
  afx_msg void OnSize(UINT type, int cx, int cy) override;
  afx_msg void OnGetMinMaxInfo(MINMAXINFO* info) override;
  afx_msg void OnHScroll(UINT code, UINT pos, CScrollBar* bar) override;
  afx_msg void OnVScroll(UINT code, UINT pos, CScrollBar* bar) override;
  DECLARE_MESSAGE_MAP()

 private:
  void Print();
  void PageSetup();
  void Redraw();
  void ReadEdits();
  void ShowMargins();
  void FreePrinter();
  int TakePrinter(HGLOBAL devMode, HGLOBAL devNames, HDC dc, bool initial);
  void MakeLogo();
  void Status(UINT id, const CString& text);
  void Scroll(UINT id, UINT code, UINT pos);
  CString ItemText(int item, int column);

  std::unique_ptr<CPrtSource> m_ownSource;
  CPrtSource* m_src = nullptr;
  bool m_bInitialising = true;
  int m_nPrinterReady = 0;
  RECT m_rcPreview{}, m_rcInner{};
  int m_nScrollV = 0, m_nScrollH = 0;
  HICON m_hSmallIcon = nullptr;
  SIZE m_minSize{0, 0};
  CTvxDlgFont m_dlgFont;
};

class CMyPageSet : public CPageSetupDialog {
 public:
  CMyPageSet(CWnd* parent, HGLOBAL devMode, HGLOBAL devNames, int autoMargin);
  UINT PreDrawPage(WORD paper, WORD flags, LPPAGESETUPDLGW psd) override;

 private:
  HGLOBAL m_hKeptDevMode, m_hKeptDevNames;
  int m_bAutoMargin;
};
