// The tool box of the tool-box GUI: the dock window (CMyWindow, cmddlg.h), its sixteen tab windows
// (CTvxToolBox) with their button panels (CToolCmd, toolcmd.h), the layout geometry, the context
// menu, the behaviour dialog 514 and the module's exports that reload it.
#pragma once

#include "cmddlg.h"
#include "host.h"
#include "toolbox_reg.h"

class CToolCmd;

// Private messages of the tool box and its tabs.
constexpr UINT kTvxMsgRepaintState = WM_USER + 7;  // 1031: repaint the panels with state buttons
constexpr UINT kTvxToolBoxBarId = 6101;
constexpr UINT kTvxToolBoxMenu = 6106;

// The session's tool box when the tool-box GUI created it (null otherwise).
CMyWindow* Tvx_ToolBoxWindow();
// The module-wide right-clicked tab: tab position + 1, 0 for none.
int& Tvx_RightClickedTab();

// The values below "\TvxGUI" that the tool box reads at creation.
struct TvxToolBoxSettings {
  int columns = 4;
  int visible = 1;
  int docking = 1;
  int topmost = 0;
  CRect position;  // empty unless the stored Position passed the checks
};
// Button columns limited to 1..10.
int Tvx_ClampColumns(int columns);
// Reads the settings (defaults when the key or a value is missing; Columns clamped to 1..10).
TvxToolBoxSettings Tvx_ReadToolBoxSettings();
// Whether a stored floating rectangle "%ld,%ld,%ld,%ld " fits a screen of that size.
bool Tvx_ParseToolBoxPosition(const TCHAR* text, int screenWidth, int screenHeight, CRect* out);

// ---- layout geometry (pure) ----
struct TvxTabGeometry {
  int W = 20, L = 78;  // tab thickness and length
  int s1 = 1, s4 = 4, s12 = 12;
};
// The eight outline points of a tab: usable width aw, panel height ph, ear offset y0.
void Tvx_TabOutline(const TvxTabGeometry& g, bool tabsLeft, int aw, int ph, int y0, CPoint pts[8]);
// The advances of the tabs when space is short: every tab by the step when step x count fills the
// area (fixed), else spread by their heights beyond the step (the last tab without the step).
// Returns 1 for fixed spacing, 2 for spread.
int Tvx_TabAdvances(int avail, int step, const int* heights, int count, int* advances);

// The tab window: a coloured folder tab with a vertical caption that holds one panel.
class CTvxToolBox : public CWnd {
 public:
  ~CTvxToolBox() override;
  bool CreateTab(CMyWindow* box, COLORREF outer, COLORREF inner, int index, int W, int L);
  bool ApplyShape();
  // The tab comes to the front (the command tab shows the dialog).
  void BringToFront();

  void OnPaint() override;
  void OnMouseMove(UINT flags, CPoint pt) override;
  void OnLButtonDown(UINT flags, CPoint pt) override;
  void OnRButtonDown(UINT flags, CPoint pt) override;
  int OnMouseActivate(CWnd* top, UINT hit, UINT msg) override;
  BOOL OnNotify(WPARAM wParam, LPARAM lParam, LRESULT* result) override;
  LRESULT WindowProc(UINT msg, WPARAM wParam, LPARAM lParam) override;

  CMyWindow* m_pBox = nullptr;
  CToolCmd* m_pPanel = nullptr;  // owned
  int m_nTab = 0;
  COLORREF m_outer = kTvxPalNotSet, m_inner = kTvxPalNotSet;
  int m_W = 20, m_L = 78;
  CSize m_panelExtent;
  CRect m_rcPanel;
  int m_nTop = 0, m_nEar = 0;
  HRGN m_hFrameRgn = nullptr;
  CPoint m_outline[9];
  CString m_caption;  // at most 79 characters
  int m_bCmdTab = 0;
};

// The tool-box GUI's windows: the handler window, then the tool box ("[Err 100]", "[Err 104]").
int Tvx_CreateToolBoxGui(CLoadApp* app);
// Tab colours of a colour set (0..3) given to the sixteen tab windows.
void Tvx_ApplyTabColorSet(int set);
