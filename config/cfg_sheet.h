// The settings sheet: one modal dialog with an owner-drawn tab strip whose pages depend on the
// sheet mode; it saves into the settings model, can close itself for a host command and reopen on
// the same page, and after OK tells the other modules.
#pragma once

#include "CTvxDialog.h"
#include "cfg_pages.h"
#include "host.h"

// One page of the sheet: tab title, template, icon, whether it has a grid, and the modes showing it.
struct TvxSheetPageRow {
  const TCHAR* title;
  UINT templateId;
  UINT icon;
  bool grid;
  unsigned modes;  // bit m: shown in sheet mode m
};
extern const TvxSheetPageRow kTvxSheetPages[11];
// The caption suffix of a sheet mode ("" outside 0..5).
const TCHAR* Tvx_SheetCaptionSuffix(int mode);
// The tab indices of the pages that a mode shows, in tab order.
std::vector<int> Tvx_SheetPagesOfMode(int mode);

// Layout arithmetic of the sheet (pixels).
// A font height for the display's vertical DPI: -(dpiY x points / 72), truncated.
int Tvx_SheetFontHeight(int dpiY, int points);
// The tab item: widest title + 4 paddings + widest icon (9 average characters when there is no
// title width); the taller of text and icon plus 2 paddings.
CSize Tvx_SheetTabItemSize(int titleWidth, int textHeight, int avgCharWidth, CSize icon, int padding);
// The tab control: wide enough for every tab (+20), its own width and the widest page; tall enough
// for the items and the tallest page.
CSize Tvx_SheetTabSize(int tabs, CSize item, CSize current, CSize largestPage);
// The non-client hit answer: top, bottom and corner borders count as client area.
LRESULT Tvx_SheetHitTest(LRESULT hit);

class CPtCfg : public CTvxDialog {
 public:
  enum { IDD = 125 };
  CPtCfg(int mode, CCfgSettings* model, CWnd* parent);
  ~CPtCfg() override;

  BOOL DestroyWindow() override;
  void DoDataExchange(CDataExchange* dx) override;
  BOOL PreTranslateMessage(MSG* msg) override;
  BOOL OnInitDialog() override;

  void CloseForCommand(const CString& command);
  void ShowModelError(int page, int control, int column, int row);
  CString GetPendingCommand() const { return m_strPending; }
  void OnDefault();
  int GetResult() const { return m_nResult; }

  int m_nMode;
  CCfgSettings* m_pModel;
  CSheetTabCtrl m_tab;
  CPtrArray m_arrPages;
  CStringArray m_arrTitles;
  int m_nResult = -1;
  int m_nMinWidth = 0;
  int m_nFixedHeight = 0;
  int m_nMarginLeft = 0, m_nMarginRight = 0, m_nMarginTop = 0, m_nButtonGap = 0, m_nMarginBottom = 0;
  int m_nTabHeight = 0;
  BOOL m_bSizeSuppressed = TRUE;
  BOOL m_bFontsCreated = FALSE;
  CFont m_fontTab;
  CFont m_fontRow;
  CImageList m_images;
  CString m_strPending;
  CTvxDlgFont m_dlgFont;
  HICON m_hSmallIcon = nullptr;

 protected:
  void OnGetMinMaxInfo(MINMAXINFO* mmi) override;
  void OnSize(UINT type, int cx, int cy) override;
  void OnNcDestroy() override;
  LRESULT OnNcHitTest(CPoint pt) override;
  void OnPaint() override;
  BOOL OnCommand(WPARAM wParam, LPARAM lParam) override;
  void OnOK() override;
  void OnCancel() override;

  void RecordMargins();
  void LayoutSheet();
  void CreateTabFonts();
  void SetupTabs();
  CSize CreatePages();
  void BuildTabImages();
  CSize MeasureTabItem();
  void MoveButtonTo(UINT id, int top);
  void CentreButtons();
  void RememberRect();
  CTabSheetDialog* MakePage(int row);
};

// The settings initialisation dialog (template 124): the groups of common settings to reset.
class CInitDlg : public CTvxDialog {
 public:
  enum { IDD = 124 };
  explicit CInitDlg(CWnd* parent);
  BOOL OnCommand(WPARAM wParam, LPARAM lParam) override;
  BOOL OnInitDialog() override;
  int GetGroups() const { return m_nGroups; }

  int m_nChecks[4] = {0, 0, 0, 0};
  BOOL m_bIgnoreCommands = TRUE;
  int m_nGroups = 0;

 protected:
  void Recompute();
};

// The sheet in the current sheet mode with the module's model; acts on its result. 1 on OK.
int Tvx_RunSettingsSheet();
// The last sheet rectangle (empty until a sheet closed through a button).
extern CRect g_rcCfgLastSheet;
