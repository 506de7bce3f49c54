// The GUI's own command line: a container laid over the host's docked command line, one bar per
// document with its panels (command, coordinates, text), the bars' two edit fields with their
// history, and the command-step LISP functions that commands drive it with.
#pragma once

#include "host.h"
#include "tvx_dlgdriver.h"

// Panels of a bar (dialog resource numbers).
constexpr int kPanelDefault = 530;
constexpr int kPanelCoord = 531;
constexpr int kPanelText = 532;
constexpr int kPanelCoordS = 567;

// The bar's dialog template and the pop-up host's.
constexpr UINT kBarTemplate = 531;
constexpr UINT kPopTemplate = 555;
// Layout pass, posted whenever the host's command line moves or resizes.
constexpr UINT kWmRelayout = WM_USER + 4;
// The host asks its windows whether they keep the focus.
constexpr UINT kWmAcadKeepFocus = WM_USER + 0x6D01;
// The prompt timer of a point sub-input.
constexpr UINT_PTR kPromptTimer = 1395;
constexpr UINT kPromptPeriod = 333;
constexpr int kHistoryMax = 30;
// Control id of the container in the host's frame.
constexpr UINT kContainerId = 1373;

class CCapWnd;
class CMyBar;

// One edit field of a bar (first 4103, second 4105).
class CClnEdit : public CEdit {
 public:
  CMyBar* m_pBar = nullptr;
  int m_nIndex = 0;
  int m_nCtrlId = 0;
  int m_nHistCursor = 0;

  void OnKeyDown(UINT ch, UINT rep, UINT flags) override;
  void OnKeyUp(UINT ch, UINT rep, UINT flags) override;
  void OnChar(UINT ch, UINT rep, UINT flags) override;
  UINT OnGetDlgCode() override;
  void OnImeChar(UINT ch, UINT flags) override;
  void OnSetFocus(CWnd* old) override;
  void OnKillFocus(CWnd* next) override;
  int OnMouseActivate(CWnd* top, UINT hit, UINT msg) override;
  void OnContextMenu(CWnd* wnd, CPoint pt) override;
  BOOL OnCommand(WPARAM wParam, LPARAM lParam) override;
  // Anything but a read of its text may change the field: the bar's command panel is then set up
  // again at its next switch.
  LRESULT WindowProc(UINT msg, WPARAM wParam, LPARAM lParam) override;

  // The right-button menu's commands (31001 to 31007, 31101 and up).
  void OnMenuCommand(UINT id);
  // Up (+1) or Down (-1) in the command panel.
  void BrowseHistory(int step);
  // 0 XY, 1 polar, 2 absolute, 3 relative, 4 automatic; -1 for other keys.
  static int ModeKeyOf(UINT vk);
  void OnModeKey(int mode);
  CString GetTextString() const;
};

// One bar per document: a dialog showing one of the four panels.
class CMyBar : public CDialog {
 public:
  CMyBar();
  ~CMyBar() override;

  CCapWnd* m_pCap = nullptr;
  CClnEdit m_edit[2];
  int m_nEdits = 0;
  int m_nPanel = kPanelDefault;
  BOOL m_bShown = FALSE;
  // Temporary coordinate panel opened with the first icon button, and the panel to return to.
  BOOL m_bTemp = FALSE;
  int m_nReturnPanel = 0;
  // Coordinate modes.
  int m_bPolar = 0;
  int m_bRelative = 0;
  int m_bUserXY = 1;
  int m_bAuto = 1;
  HWND m_hTakeOver = nullptr;
  int m_nNullNotice = 0;
  // Point sub-input: mode 0 none, 1 virtual intersection, 2 base point; stage 0, 1, 2.
  BOOL m_bTimer = FALSE;
  int m_nTicks = 0;
  int m_nSubMode = 0;
  int m_nSubStage = 0;
  int m_bSavedRelative = 0;
  CString m_strSavedPrompt;
  int m_nLastFocus = 0;
  int m_nPressed = 0;
  static constexpr int kFirstItem = 4000;
  static constexpr int kItemSlots = 115;  // 4000..4114
  HWND m_hItems[kItemSlots] = {};
  // What the last paint drew: the separator (-1 before the first paint) and the client area.
  int m_nPaintedSeparator = -1;
  CRect m_rcPainted;
  // The command panel as SwitchPanel last set it up, no control of the bar touched since: every
  // command's end switches to it, and then nothing is to be done. A control handed out by
  // GetDlgItem, a text set, a notification from a control or a message to an edit field clears it.
  bool m_bSettled = false;
  // Where the last layout found the bar in place (Relayout), cleared by any move of the bar.
  bool m_bInPlace = false;
  CRect m_rcLaidCmd, m_rcLaidMdi;
  bool m_bLaidMdi = false;
  HWND m_hLaidParent = nullptr;
  HWND m_hLaidCmd = nullptr, m_hLaidMdiClient = nullptr;
  unsigned long m_nLaidPlaces = 0;  // the platform's count of window moves at that layout

  BOOL CreateBar(CCapWnd* cap, int panel, int flags);
  void SwitchPanel(int panel);
  void Relayout();
  // Invalidates the bar when its own picture (the separator of the right-hand place, the size)
  // differs from the one last painted: a show or a layout to the same place keeps it.
  void InvalidateIfChanged();
  bool IsCoordPanel() const { return m_nPanel == kPanelCoord || m_nPanel == kPanelCoordS; }
  // The control, for a change: the command panel is set up again at its next switch (reads go
  // through ItemHandle or CWnd::GetDlgItem).
  using CWnd::GetDlgItem;
  CWnd* GetDlgItem(int id) {
    m_bSettled = false;
    return CWnd::GetDlgItem(id);
  }
  void CheckDlgButton(int id, UINT check) {
    m_bSettled = false;
    CWnd::CheckDlgButton(id, check);
  }
  CString ItemText(int id) const;
  void SetItemText(int id, const CString& text);
  void ShowItem(int id, bool show);
  // The control of a template id, found once and kept while it lives.
  HWND ItemHandle(int id);

  // Coordinates.
  void UpdateCoordMode(int relative, BOOL force);
  void OnModeButton(UINT id);
  void SetXYLabels(bool polar);
  void BeginPointSubInput(int k);
  void StartPromptTimer();
  void StopPromptTimer();
  void PromptTick();
  void EndSubInput();
  // The point text the coordinate Enter sends for the current edits ("" when it sends nothing but
  // a taken-over Enter).
  CString BuildCoordText();

  // Enter in each panel, and leaving a temporary coordinate panel.
  void OnEnter();
  void OnCommandEnter();
  void OnCoordEnter();
  void OnTextEnter();
  void LeaveTemporary();
  // The icon buttons (1 temporary coordinate panel, 2 show/hide).
  void OnIconButton(int button);
  // Panel 567's mode labels 4110 (XY/polar) and 4111 (absolute/relative).
  void OnModeLabel(int id);

  CClnEdit* FocusEdit() { return &m_edit[m_nLastFocus == 1 && m_nEdits > 1 ? 1 : 0]; }

  BOOL OnCommand(WPARAM wParam, LPARAM lParam) override;
  LRESULT WindowProc(UINT msg, WPARAM wParam, LPARAM lParam) override;
  void OnTimer(UINT_PTR id) override;
  void OnOK() override;
  void OnCancel() override;
  void OnPaint() override;
};

// The pop-up host of the bars while the host's command line floats.
class CVPDialog : public CDialog {
 public:
  ~CVPDialog() override;
  CCapWnd* m_pCap = nullptr;
  BOOL CreateHost(CCapWnd* cap);
  void Relayout();
  LRESULT WindowProc(UINT msg, WPARAM wParam, LPARAM lParam) override;
};

struct CDlgInfo {
  AcApDocument* pDoc = nullptr;
  CMyBar* pBar = nullptr;
  int nPanel = kPanelDefault;
};

class CCapWnd : public CWnd {
 public:
  CCapWnd();
  ~CCapWnd() override;

  int Init();
  int AddDocBar(AcApDocument* doc, int panel, int flags);
  int FindDocIndex(AcApDocument* doc = nullptr) const;
  CMyBar* GetDocBar(AcApDocument* doc = nullptr) const;
  CDlgInfo* GetDocInfo(AcApDocument* doc = nullptr) const;
  // Shows the document's bar and hides the others; null hides all. The index shown or -1.
  int ShowDocBar(AcApDocument* doc);
  void RemoveDocBar(AcApDocument* doc);
  void SaveSettings();
  // Stay and CoordAuto from the registry; 0 (nothing changed) when the key does not open.
  int ReadRegistry();
  void Relayout();

  // History (newest first).
  int AddHistory(const TCHAR* text);
  void LoadHistory();
  void ClearHistory();
  int HistoryCount() const { return static_cast<int>(m_history.GetSize()); }
  CString HistoryAt(int i) const { return m_history.GetAt(i); }

  // The right-button menu (on the container, or forwarded by a bar) and its commands.
  void ShowMenu(CPoint screenPt);
  void OnMenuCommand(UINT id);

  int m_nPlace = 4;
  CStringArray m_history;
  CString m_strRegPath;
  int m_nStay = 1;
  int m_nCoordAuto = 1;
  CString m_strDefPrompt;
  HWND m_hCmdBar = nullptr;
  HWND m_hCmdChild = nullptr;
  HWND m_hCmdInner = nullptr;
  HWND m_hMdiClient = nullptr;
  HWND m_hLowest = nullptr;
  CRect m_rcInner;
  CRect m_rcEdit;
  bool m_bHaveEditRect = false;
  CRect m_rcButton[2];
  int m_nPressed = 0;
  CArray<CDlgInfo*> m_bars;
  CVPDialog* m_pPop = nullptr;
  WNDPROC m_oldBarProc = nullptr;
  WNDPROC m_oldInnerProc = nullptr;
  bool m_bFilter = false;

  LRESULT WindowProc(UINT msg, WPARAM wParam, LPARAM lParam) override;
  void OnPaint() override;
  // The message filter (input capture); true eats the message.
  static bool FilterMessage(MSG* msg);
};

// The module's command line (null until created or when the host's windows are missing).
CCapWnd* Tvx_GetCmdLine();
// Creates the container and its bars at the module's initialisation (1 on success); the twin
// deletes it at unload.
int Tvx_CreateCmdLine();
void Tvx_DeleteCmdLine();

// The text hand-over to the text tools is the common library's Tvx_PostCmdNotify (tvx_dlgdriver.h).
// Sends n Ctrl+C to the host, empties the edit and resets its history cursor.
void Tvx_SendCancel(CClnEdit* edit, int n);
// Automatic coordinate mode from COORDAUTO and ArxCmd_CoordAuto: 0 without a bar, else the
// result of storing "CmdLine/CoordAuto".
int Tvx_SetCoordAuto(int flag);

// Export: true while the current document's bar is in a base-point or virtual-intersection
// sub-input.
TVX_EXPORT BYTE dll_bIsKitenMode();

// Commands registered by the shell.
void Tvx_InitCmd();       // TVX_InitCmd (TvxInitCmd)
void Tvx_VSnapCmd();      // TVX_VSnapCmd (TvxVSnapCmd)
void Tvx_KitenCmd();      // TVX_KitenCmd (TvxKitenCmd)
void Tvx_CoordAutoCmd();  // COORDAUTO

// The command-step LISP functions (handlers for the shell's table).
int ArxCmd_DispDlg();
int ArxCmd_LoadDlg();
int ArxCmd_EndJob();
int ArxCmd_ShowText();
int ArxCmd_ModeText();
int ArxCmd_SetFocusText();
int ArxCmd_SetText();
int ArxCmd_GetText();
int ArxCmd_SetTile();
int ArxCmd_GetTile();
int ArxCmd_GetHWnd();
int ArxCmd_SetLastPt();
int ArxCmd_SendAcadCmd();
int ArxCmd_CoordAuto();
int ArxCmd_Step();
int ArxCmd_NULL();
int ArxCmd_TakeOverHWND();
