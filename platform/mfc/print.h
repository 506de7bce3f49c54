// Printing: DEVMODE/DEVNAMES of the printer catalogue (win/printers.h), the print and page-setup
// dialogs (defaults without UI; answered from the event stream with UI), and printer DCs
// (CreateDCW on "WINSPOOL") whose pages render through cairo into one PDF per job in the spool
// folder. Each finished job shows `[UI] print "<job name>" on "<printer>": <pages> pages -> <file>`,
// an aborted one `[UI] print "<job name>" aborted`.
//
// Dialog answers:
//   print [PRINTER] [paper=A4|A3|CODE] [orientation=portrait|landscape] [copies=N] [pages=FROM-TO]
//   pagesetup [PRINTER] [paper=...] [orientation=...] [margins=L,T,R,B]   (margins in 0.01 mm)
// "cancel", no event or a printer not in the catalogue cancel. Each dialog writes
// "[UI] <title>: <printer>" ("印刷", "プリンタの設定", "ページ設定") or "[UI] <title>: Cancel".
#pragma once

#include <string>

#include "mfc/afxwin.h"
#include "win/printers.h"

#define DT_RASPRINTER 2
#define SCALINGFACTORX 114
#define SCALINGFACTORY 115

// Print jobs on a printer DC (CreateDCW on "WINSPOOL" and the catalogue's printers). A CDC passes
// its handle: ::StartDocW(dc.GetSafeHdc(), &info).
struct DOCINFOW {
  int cbSize;
  LPCWSTR lpszDocName;
  LPCWSTR lpszOutput;
  LPCWSTR lpszDatatype;
  DWORD fwType;
};
using DOCINFO = DOCINFOW;
#define SP_ERROR (-1)
using ABORTPROC = BOOL (*)(HDC, int);
// A job id above 0, or SP_ERROR (a DC that is no printer's, a job already open).
TVX_PLATFORM_API int StartDocW(HDC hdc, const DOCINFOW* info);
#define StartDoc StartDocW
TVX_PLATFORM_API int StartPage(HDC hdc);
TVX_PLATFORM_API int EndPage(HDC hdc);
TVX_PLATFORM_API int EndDoc(HDC hdc);
TVX_PLATFORM_API int AbortDoc(HDC hdc);
TVX_PLATFORM_API int SetAbortProc(HDC hdc, ABORTPROC proc);

#define CCHDEVICENAME 32
#define CCHFORMNAME 32
#define DM_ORIENTATION 0x00000001L
#define DM_PAPERSIZE 0x00000002L
#define DM_PAPERLENGTH 0x00000004L
#define DM_PAPERWIDTH 0x00000008L
#define DM_SCALE 0x00000010L
#define DM_COPIES 0x00000100L
#define DM_DEFAULTSOURCE 0x00000200L
#define DM_PRINTQUALITY 0x00000400L
#define DM_COLOR 0x00000800L
#define DM_DUPLEX 0x00001000L
#define DM_YRESOLUTION 0x00002000L
#define DM_COLLATE 0x00008000L
#define DM_FORMNAME 0x00010000L
#define DMCOLOR_MONOCHROME 1
#define DMCOLOR_COLOR 2
#define DM_SPECVERSION 0x0401

struct DEVMODEW {
  WCHAR dmDeviceName[CCHDEVICENAME];
  WORD dmSpecVersion;
  WORD dmDriverVersion;
  WORD dmSize;
  WORD dmDriverExtra;
  DWORD dmFields;
  short dmOrientation;
  short dmPaperSize;
  short dmPaperLength;  // 0.1 mm
  short dmPaperWidth;   // 0.1 mm
  short dmScale;
  short dmCopies;
  short dmDefaultSource;
  short dmPrintQuality;  // dots per inch
  short dmColor;
  short dmDuplex;
  short dmYResolution;
  short dmTTOption;
  short dmCollate;
  WCHAR dmFormName[CCHFORMNAME];
  WORD dmLogPixels;
  DWORD dmBitsPerPel;
  DWORD dmPelsWidth;
  DWORD dmPelsHeight;
  DWORD dmDisplayFlags;
  DWORD dmDisplayFrequency;
};
using DEVMODE = DEVMODEW;
using LPDEVMODEW = DEVMODEW*;
using LPDEVMODE = DEVMODEW*;
using PDEVMODEW = DEVMODEW*;

// Offsets are in characters from the start of the block.
struct DEVNAMES {
  WORD wDriverOffset;
  WORD wDeviceOffset;
  WORD wOutputOffset;
  WORD wDefault;
};
using LPDEVNAMES = DEVNAMES*;
#define DN_DEFAULTPRN 0x0001

#define PD_ALLPAGES 0x00000000
#define PD_SELECTION 0x00000001
#define PD_PAGENUMS 0x00000002
#define PD_NOSELECTION 0x00000004
#define PD_NOPAGENUMS 0x00000008
#define PD_COLLATE 0x00000010
#define PD_PRINTTOFILE 0x00000020
#define PD_PRINTSETUP 0x00000040
#define PD_NOWARNING 0x00000080
#define PD_RETURNDC 0x00000100
#define PD_RETURNIC 0x00000200
#define PD_RETURNDEFAULT 0x00000400
#define PD_SHOWHELP 0x00000800
#define PD_ENABLEPRINTHOOK 0x00001000
#define PD_ENABLESETUPHOOK 0x00002000
#define PD_USEDEVMODECOPIES 0x00040000
#define PD_USEDEVMODECOPIESANDCOLLATE 0x00040000
#define PD_DISABLEPRINTTOFILE 0x00080000
#define PD_HIDEPRINTTOFILE 0x00100000
#define PD_NONETWORKBUTTON 0x00200000

struct PRINTDLGW {
  DWORD lStructSize;
  HWND hwndOwner;
  HGLOBAL hDevMode;
  HGLOBAL hDevNames;
  HDC hDC;
  DWORD Flags;
  WORD nFromPage;
  WORD nToPage;
  WORD nMinPage;
  WORD nMaxPage;
  WORD nCopies;
  HINSTANCE hInstance;
  LPARAM lCustData;
  void* lpfnPrintHook;
  void* lpfnSetupHook;
  LPCWSTR lpPrintTemplateName;
  LPCWSTR lpSetupTemplateName;
  HGLOBAL hPrintTemplate;
  HGLOBAL hSetupTemplate;
};
using PRINTDLG = PRINTDLGW;
using LPPRINTDLGW = PRINTDLGW*;

#define PSD_DEFAULTMINMARGINS 0x00000000
#define PSD_INWININIINTLMEASURE 0x00000000
#define PSD_MINMARGINS 0x00000001
#define PSD_MARGINS 0x00000002
#define PSD_INTHOUSANDTHSOFINCHES 0x00000004
#define PSD_INHUNDREDTHSOFMILLIMETERS 0x00000008
#define PSD_DISABLEMARGINS 0x00000010
#define PSD_DISABLEPRINTER 0x00000020
#define PSD_NOWARNING 0x00000080
#define PSD_DISABLEORIENTATION 0x00000100
#define PSD_DISABLEPAPER 0x00000200
#define PSD_RETURNDEFAULT 0x00000400
#define PSD_SHOWHELP 0x00000800
#define PSD_ENABLEPAGESETUPHOOK 0x00002000
#define PSD_ENABLEPAGEPAINTHOOK 0x00040000
#define PSD_DISABLEPAGEPAINTING 0x00080000
#define PSD_NONETWORKBUTTON 0x00200000

struct PAGESETUPDLGW {
  DWORD lStructSize;
  HWND hwndOwner;
  HGLOBAL hDevMode;
  HGLOBAL hDevNames;
  DWORD Flags;
  POINT ptPaperSize;  // in the dialog's units, orientation applied
  RECT rtMinMargin;
  RECT rtMargin;
  HINSTANCE hInstance;
  LPARAM lCustData;
  void* lpfnPageSetupHook;
  void* lpfnPagePaintHook;
  LPCWSTR lpPageSetupTemplateName;
  HGLOBAL hPageSetupTemplate;
};
using PAGESETUPDLG = PAGESETUPDLGW;
using LPPAGESETUPDLGW = PAGESETUPDLGW*;
using LPPAGESETUPDLG = PAGESETUPDLGW*;

#define PDERR_NODEFAULTPRN 0x1008
#define PDERR_PRINTERNOTFOUND 0x100B
#define PDERR_RETDEFFAILURE 0x1009
#define CDERR_INITIALIZATION 0x0002

// FALSE when cancelled or failing (CommDlgExtendedError says why; 0 for a cancel).
TVX_PLATFORM_API BOOL PrintDlgW(PRINTDLGW* pd);
TVX_PLATFORM_API BOOL PageSetupDlgW(PAGESETUPDLGW* psd);
TVX_PLATFORM_API DWORD CommDlgExtendedError();
#define PrintDlg PrintDlgW
#define PageSetupDlg PageSetupDlgW

// A DEVMODE block (global memory) for a printer of the catalogue, its default paper and
// orientation; null when there is no such printer. DEVNAMES likewise.
TVX_PLATFORM_API HGLOBAL tvx_printer_devmode(const std::wstring& printer);
TVX_PLATFORM_API HGLOBAL tvx_printer_devnames(const std::wstring& printer);

// The spool folder (POSIX path) where finished jobs are written; default "<temp>/spool".
TVX_PLATFORM_API void tvx_print_set_spool_dir(const std::string& dir);
TVX_PLATFORM_API std::string tvx_print_spool_dir();
// The jobs finished or aborted in this process, in order.
struct TvxPrintJob {
  std::wstring name;
  std::wstring printer;
  int pages = 0;
  bool aborted = false;
  std::string file;  // the PDF written (POSIX path), empty when aborted
};
TVX_PLATFORM_API std::vector<TvxPrintJob> tvx_print_jobs();
TVX_PLATFORM_API void tvx_print_clear_jobs();

class TVX_PLATFORM_API CPrintDialog : public CDialog {
 public:
  explicit CPrintDialog(BOOL printSetupOnly,
                        DWORD flags = PD_ALLPAGES | PD_USEDEVMODECOPIES | PD_NOPAGENUMS | PD_HIDEPRINTTOFILE |
                                      PD_NOSELECTION,
                        CWnd* parent = nullptr);
  INT_PTR DoModal() override;
  // The default printer without UI (m_pd gets DEVMODE, DEVNAMES and, unless print setup only, a DC).
  BOOL GetDefaults();
  LPDEVMODEW GetDevMode() const;
  CString GetDriverName() const;
  CString GetDeviceName() const;
  CString GetPortName() const;
  HDC GetPrinterDC() const { return m_pd.hDC; }
  // A new DC for the chosen printer (the caller deletes it).
  HDC CreatePrinterDC();
  int GetCopies() const { return m_pd.nCopies; }
  BOOL PrintAll() const { return !(m_pd.Flags & (PD_PAGENUMS | PD_SELECTION)); }
  BOOL PrintRange() const { return (m_pd.Flags & PD_PAGENUMS) != 0; }
  BOOL PrintSelection() const { return (m_pd.Flags & PD_SELECTION) != 0; }
  int GetFromPage() const { return m_pd.nFromPage; }
  int GetToPage() const { return m_pd.nToPage; }
  PRINTDLGW m_pd{};
};

class TVX_PLATFORM_API CPageSetupDialog : public CDialog {
 public:
  explicit CPageSetupDialog(DWORD flags = PSD_MARGINS | PSD_INWININIINTLMEASURE, CWnd* parent = nullptr);
  INT_PTR DoModal() override;
  CSize GetPaperSize() const { return CSize(m_psd.ptPaperSize.x, m_psd.ptPaperSize.y); }
  void GetMargins(LPRECT margins, LPRECT minMargins) const;
  LPDEVMODEW GetDevMode() const;
  CString GetDriverName() const;
  CString GetDeviceName() const;
  CString GetPortName() const;
  HDC CreatePrinterDC();
  // Called once when the page is drawn (PSD_ENABLEPAGEPAINTHOOK): the paper code and its
  // orientation flags (0x0003 landscape, 0x0007 portrait); a non-zero answer skips the drawing.
  virtual UINT PreDrawPage(WORD paper, WORD flags, LPPAGESETUPDLGW psd);
  virtual UINT OnDrawPage(CDC* dc, UINT message, LPRECT rect);
  PAGESETUPDLGW m_psd{};
};
