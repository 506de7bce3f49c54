// The tab bar of the tab-bar GUI: a borderless dialog inside the host toolbar "Tvx2002_0" with one
// tab per button set, the pop-up palette that shows a tab's button panel (as icons or as a list),
// and the geometry both follow.
#pragma once

#include <functional>
#include <vector>

#include "gui_helpers.h"
#include "host.h"
#include "toolbox_reg.h"

class CLoadApp;
class CToolBase;
class CToolCmd;
class CTvxCmdDlg;
class AcApDocument;

constexpr UINT kTvxMsgLayout = WM_USER + 85;   // 1109: lay out (tab bar and palette)
constexpr UINT kTvxMsgPalette = WM_USER + 87;  // 1111: open (low word of wParam non-zero) or close
constexpr UINT kTvxHoverTimer = 7890;
constexpr UINT kTvxReopenTimer = 6509;
constexpr UINT kTvxTabTemplate = 529;
constexpr UINT kTvxTabMenu = 106;
#define TVX_TABBAR_TOOLBAR L"Tvx2002_0"

// s(n): n pixels at the monitor's DPI, doubled with the host's large toolbar buttons; d(n): DPI only.
int Tvx_TabS(int n);
int Tvx_TabD(int n);
// The palette style from TvxGUIMode: value - 1, with 0 staying 0 (icons); default 2 (list).
int Tvx_TabStyleFromMode();

// Default-tab number of a caption: 0-6 for the seven default tabs, 9999 for any other ("設定" too).
int Tvx_DefaultTabNumber(const TCHAR* caption);

// ---- geometry along the bar (client length L, n tabs) ----
// Unit u = (L - 4) / (n + 1); 0 when there are no tabs.
int Tvx_TabUnit(int length, int count);
// Length of a tab for hit testing: u - 1, the current tab 2u - 2; 0 when u < 2 (no tab at all).
int Tvx_TabHitLength(int unit, bool current);
// Length of a painted tab: u - 1, the current tab int(2(u - 1) f) with f 1.2 for large buttons.
int Tvx_TabPaintLength(int unit, bool current, bool large);
// The tab under a position along the bar (from 0, tabs without gaps), -1 for none.
int Tvx_TabHitTest(int pos, int length, int count, int current);

// Where the palette opens for the tab bar's dock side (0 floating, 1 left, 2 right, 3 top,
// 4 bottom): tabWnd / tabClient are the tab bar's window and client rectangles, extent the
// panel's button extent, list the list palette's size (listStyle) .
CRect Tvx_PalettePlace(int side, const CRect& tabWnd, const CRect& tabClient, CSize extent, int tabCount,
                       int current, bool listStyle, CSize list);

// A command dialog's position along one axis kept inside [low, high): the far edge first, then the
// near one.
int Tvx_CmdDlgClampToArea(int pos, int size, int low, int high);
// Whether a system of that version repaints a command dialog after every move.
bool Tvx_RepaintsOnMove(DWORD major, DWORD minor);
// Whether an outermost command of that name (upper-cased, exactly) leaves the palette open.
bool Tvx_CommandKeepsPalette(const CString& upperName);

// ---- the toolbars in their host toolbars (toolbar_rules.cpp) ----
// Dock side (1 left, 2 right, 3 top, 4 bottom, else 0) from the alignment bits of the first
// "AfxControlBar" among the window and its next two parents.
int Tvx_HostDockSide(HWND from);
// Fits the host toolbar's items to a bar's extent with dummy items of the item size, unless the host
// is docked left or right; the number of items deleted and added.
int Tvx_FitHostItems(int host, int extent, int itemSize);
// The tooltip of a button's text ("status\ntip"): the part after the first line feed, at most 79
// characters; empty when the line feed is missing or at position 0 or 1.
CString Tvx_ToolbarTipText(const TCHAR* resource);

// ---- list layout of a panel ----
class CPaletteList {
 public:
  static constexpr int kMaxRows = 40;
  static constexpr int kMaxColumns = 6;
  explicit CPaletteList(CToolCmd* panel) : m_pPanel(panel) {}
  void Reset();
  // Lays the panel's buttons out in rows with the font's text widths; prints the 40-row message.
  void Compute(CDC* dc, CFont* font);
  // The item (button definition index) at a client point, -1 for none.
  int HitTest(CPoint pt) const;
  // Draws the list (or only the frame without a font) into the palette's client area.
  void Draw(CDC* dc, CFont* font, const CRect& client, int side, int hover, int tabUnit);

  CToolCmd* m_pPanel;
  bool m_bValid = false;
  int m_nColumns = 1;
  int m_nRows = 0;
  int m_widths[kMaxColumns] = {};
  int m_x[kMaxColumns] = {};
  int m_y[kMaxRows + 1] = {};
  int m_nWidth = 0, m_nHeight = 0;

 private:
  // Each definition with its row and column (the rows' rules of Compute); fn returns false to stop.
  void WalkCells(const std::function<bool(int index, int row, int column, bool separator)>& fn) const;
  CRect Cell(int row, int column) const;

};

// ---- the palette ----
class CToolBase : public CDialog {
 public:
  explicit CToolBase(class CMyTab* owner) : m_pOwner(owner) {}
  using CDialog::Create;
  BOOL Create();
  void ShowPanel(bool show, int tab = -1);
  LRESULT OnLayout(WPARAM, LPARAM);
  int GetSide(int current) const;
  bool ListStyle() const;

  void OnPaint() override;
  void OnMouseMove(UINT flags, CPoint pt) override;
  void OnLButtonUp(UINT flags, CPoint pt) override;
  void OnRButtonUp(UINT flags, CPoint pt) override;
  void OnCancelMode() override;
  BOOL OnCommand(WPARAM wParam, LPARAM lParam) override;
  BOOL OnInitDialog() override { return FALSE; }
  void PostNcDestroy() override {}

  CMyTab* m_pOwner;
  CToolCmd* m_pPanel = nullptr;
  int m_nSide = 0;
  int m_bPinned = 0;
  int m_nHover = -1;

 protected:
  DECLARE_MESSAGE_MAP()
};

// ---- the tab bar ----
class CMyTab : public CDialog {
 public:
  enum { IDD = kTvxTabTemplate };
  explicit CMyTab(CLoadApp* owner);
  ~CMyTab() override;

  int AttachToToolbar(int createToolbar);
  // The window (a child of the host frame until it is attached) and its fonts, once.
  bool CreateTabWindow();
  int ReloadTabs();
  // Every panel button's dispatch mode from its macro.
  void ApplyDispatchModes();
  LRESULT OpenPalette(WPARAM open, LPARAM);
  LRESULT OnLayout(WPARAM, LPARAM);
  LRESULT OnTabsChanged(WPARAM, LPARAM);
  LRESULT OnToolbarChanged(WPARAM, LPARAM);
  int GetDockSide();
  // The palette and the 16 panels (the first panel that fails stops: "[Err 203]"); false then.
  bool CreatePaletteAndPanels();
  // Client length along the bar and the tab under a client point.
  int BarLength() const;
  bool Vertical() const { return m_nDockSide == 1 || m_nDockSide == 2; }
  int TabAtPoint(CPoint pt) const;
  // The tab's caption as painted ("*" for a pinned current tab, padded short current captions).
  CString PaintedCaption(int tab) const;
  void ShowContextMenu(CPoint screen, bool palette);
  void RunMenuCommand(UINT id);

  // The command dialogs, one per document (cmddlg_tab.cpp). A template creates the current
  // document's dialog (0 when it has one or creation fails), 0 unloads it.
  int LoadCmdDlg(UINT templateId);
  // Index of the document's dialog (null: the current document), -1 for none.
  int FindCmdDlgIndex(AcApDocument* doc) const;
  CTvxCmdDlg* GetCurCmdDlg() const;
  // Shows one dialog (index -1: the current document's) and hides the others, or hides them all.
  bool ShowCmdDlg(bool show, int index);
  // The dialogs' frame colour: the last tab's, else the first stored PalOuter from the end.
  COLORREF CmdDlgFrameColor() const;

  void OnPaint() override;
  void OnMouseMove(UINT flags, CPoint pt) override;
  void OnLButtonDown(UINT flags, CPoint pt) override;
  void OnLButtonUp(UINT flags, CPoint pt) override;
  void OnRButtonUp(UINT flags, CPoint pt) override;
  void OnTimer(UINT_PTR id) override;
  BOOL OnCommand(WPARAM wParam, LPARAM lParam) override;
  BOOL PreTranslateMessage(MSG* msg) override;
  BOOL OnInitDialog() override { return FALSE; }
  void PostNcDestroy() override;

  CLoadApp* m_pOwner;
  CToolBase* m_pPalette = nullptr;
  CToolCmd* m_pPanels[kTvxToolTabs] = {};
  COLORREF m_tabColors[kTvxToolTabs] = {};
  HWND m_hContainer = nullptr;
  HWND m_hFrame = nullptr;
  HWND m_hStored = nullptr;  // the window stored as the Settings value HWND
  UINT_PTR m_nHoverTimer = 0;
  int m_nCurTab = 0;
  int m_bPaletteOpen = 0;
  CString m_captions[kTvxToolTabs];
  CFont m_fontH, m_fontV;
  int m_nTabStyle = 1;
  int m_bAlwaysOpen = 0;
  std::vector<CTvxCmdDlg*> m_dialogs;
  AcApDocument* m_pDialogDoc = nullptr;  // the document whose dialog shows
  bool m_bLastPanelHidden = false;       // the last tab's panel gave way to a dialog
  int m_nDockSide = 0;
  CPoint m_dlgPos{0, 0};
  int m_nColumns = 4;
  int m_nTabLot = 7;
  int m_nDelayTicks = 0;
  BYTE m_bMenuDelay = 0;
  int m_nMenuTab = 0;      // tab index + 1 of the palette whose menu is open, 0 for the tab bar's
  int m_nLastId = 0;       // the button last run from a panel (id - 2000)
  int m_nPitchX = 0, m_nPitchY = 0;  // button pitch x 100, taken from the first panel

 protected:
  DECLARE_MESSAGE_MAP()
};
