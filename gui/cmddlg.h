// The command dialog: one dialog bar per document, built from the running command's dialog template
// of the GUI module and shown beside the tool box (or inside it while it floats, or free while it
// is hidden). Its controls are wrapped by the classes of cmddlg_controls.h.
#pragma once

#include <vector>

#include "cmddlg_controls.h"
#include "host.h"
#include "tvx_exports.h"

class AcApDocument;
class CLoadApp;
class CMyWindow;
class CToolCmd;
class CTvxToolBox;

// Messages of the tool box and its command tab.
constexpr UINT kTvxMsgRelayout = WM_USER + 3;        // 1027: the tool box moved or changed
constexpr UINT kTvxMsgCmdTabSync = WM_USER + 6;      // 1030: posted to the command-tab panel
constexpr UINT kTvxMsgKeepFocus = WM_USER + 0x6D01;  // the host's keep-focus question

// Control identifiers of the templates.
constexpr int kTvxCancelId = 4000;
constexpr int kTvxTileBase = 4000;
constexpr int kTvxTextBase = 4100;
constexpr int kTvxListBase = 4200;

// Display units of the shell: n scaled by the display's dots per inch over 96.
int Tvx_DispUnit(int n);

class CTvxCmdDlg : public CDialogBar {
 public:
  CTvxCmdDlg(HWND focusWnd, CMyWindow* toolBox, int notDockedRight);
  ~CTvxCmdDlg() override;

  int CreateFromTemplate(UINT templateId);
  void FindCancelAndTitle();
  // Union of the client rectangles (dialog coordinates) of the non-empty children; the leftmost
  // left edge, 9999 when there is none.
  int GetChildrenRect(CRect& out, bool skipCancel) const;
  void CalcRegionPolygon(CPoint pts[9]) const;
  void UpdatePlacement();
#ifdef TVX_GUI_TABBAR
  // The tab-bar GUI's placement: a free window over the drawing area at the remembered position,
  // kept inside the host's MDI client area.
  void PlaceOverDrawing();
#endif
  void CenterControls();
  LRESULT OnRelayout(WPARAM, LPARAM);
  // Wraps the template's controls; the number of control objects made.
  int CreateControls();
  // Check state of tile n with the radio-group rules; 1 (3 when no dialog, decided by the caller).
  int SetTileState(int tile, int value);
  // Reports a control's value to the running command: its handler given with Tvxads_FpText /
  // Tvxads_FpTile, else an action line typed into the host (cmddlg_events.cpp).
  void PostControlAction(int controlId);
  void PostControlAction(CWnd* control);
  // A notice of the text tree (804 left click, 805 right click, 806 double click) with its text.
  void SendNotice(int code, const TCHAR* text);
  // The cancel button: the dialog reports nothing more and two Ctrl+C are typed.
  void OnCancel() override;
  void OnTextKillFocus(int controlId);
  LRESULT OnGetDefId(WPARAM, LPARAM);
  // Repaints the listed self-drawn tiles (hidden ones too when hiddenToo).
  void InvalidateTiles(int count, const int* ids, bool hiddenToo);
  int FindTile(HWND h) const;
  // Adds (flag 1) or removes (flag 0) a tile's window in the focus mask; 1 when the list changed.
  int MaskTile(int tile, int flag);
  void SetupTooltips();
  BOOL OnToolTipText(NMHDR* hdr, LRESULT* result);
  BOOL OnCommand(WPARAM wParam, LPARAM lParam) override;
  BOOL OnNotify(WPARAM wParam, LPARAM lParam, LRESULT* result) override;
  void OnMouseMove(UINT flags, CPoint pt) override;
  void OnLButtonDown(UINT flags, CPoint pt) override;
  LRESULT OnNcHitTest(CPoint pt) override;
  void OnRButtonDown(UINT flags, CPoint pt) override;

  // Painting (cmddlg_paint.cpp).
  void OnPaint() override;
  // Draws the drawing file's thumbnail into the preview rectangle; whether one was drawn.
  bool DrawDwgPreview(CDC* dc, const TCHAR* path);
  void FreePreview();

  // Lookups used by the LISP functions.
  CDlgRBtn* FindSelfDrawnTile(HWND h) const;
  int SelfDrawnTileIndex(HWND h) const;
  CDlgSBtn* FindSpinForBuddy(HWND buddy) const;
  CDlgLine* FindLineCombo(HWND h) const;

  // Control lists.
  std::vector<CDlgEdit*> m_edits;
  std::vector<CDlgCombo*> m_combos;
  std::vector<CDlgList*> m_lists;
  std::vector<CDlgTree*> m_trees;
  std::vector<CDlgBBtn*> m_pickButtons;
  std::vector<CDlgRBtn*> m_tiles;
  std::vector<CDlgSBtn*> m_spins;
  std::vector<CDlgLine*> m_lines;
  CDlgARWCmb* m_pArrowCombo = nullptr;

  int m_nCurTile = -1;
  HWND m_hTooltip = nullptr;
  HBITMAP m_hPicture = nullptr;
  CRect m_rcPreview;
  CString m_strPreviewFile;
  HGLOBAL m_hPreviewMem = nullptr;  // the kept thumbnail (header, colour table, pixels)
  HANDLE m_hPreviewFile = nullptr;  // open only while reading
  HWND m_hPreviewPath = nullptr;
  int m_bInitialising = 1;
  int m_nPlaceMode = 0;  // 0 beside the docked tool box, 1 inside the floating one, 3 free
  HWND m_hFocusWnd = nullptr;
  int m_nDockSide = 1;  // 0 floating, 1 left, 2 right
  int m_bNotDockedRight = 1;
  HWND m_hCancel = nullptr;
  HWND m_hTitle = nullptr;
  COLORREF m_crColor = 0;
  bool m_bHasColor = false;
  UINT m_nTemplateId = 0;
  CMyWindow* m_pToolBox = nullptr;
  CWnd* m_pCmdPanel = nullptr;
  AcApDocument* m_pDoc = nullptr;
  CPoint m_outline[9];
  HRGN m_hRegion = nullptr;
  CRect m_rcPlace;
  HBITMAP m_hTitleBitmap = nullptr;
  int m_nCmdNumber = 0;
  UINT m_nTitleBitmapId = 0;
  CFont m_font12;
  CFont m_font14;
  std::vector<HWND> m_focusMask;  // at most 20 tile windows
  HWND m_hNextFocus = nullptr;    // the window taking the focus from an edit field, while known
  int m_bNextFocusKnown = 0;
  int m_bCancelled = 0;
  int m_bEnterFlag = 0;
  TVXDLG_TEXTFUNC m_pTextFunc = nullptr;
  TVXDLG_TILEFUNC m_pTileFunc = nullptr;
#ifdef TVX_GUI_TABBAR
  // Repaint the whole dialog after every move (set on systems newer than 6.0).
  int m_bRepaintOnMove = 0;
  void OnWindowPosChanged(WINDOWPOS* pos) override;
#endif

 protected:
  DECLARE_MESSAGE_MAP()

 private:
  void DeleteControls();
};

// The tool box: the shell's dock window with sixteen tab windows and their button panels
// (toolbox.h), which shows the current document's command dialog in place of its last tab (the
// command tab). The tab-bar GUI keeps only the command-dialog part of it: a plain child of the
// host's frame made on first use (Get).
class CMyWindow : public CAdUiDockControlBar {
 public:
  // The tool box of the session: the one made by CreateToolBox, else a plain window docked left
  // beside the host's frame, made on first use.
  static CMyWindow* Get();
  // Deletes every command dialog and the tool box (the shell's unload).
  static void Destroy();
  static bool Exists();

  // ---- the tool-box GUI's dock window (toolbox_wnd.cpp) ----
  // Constructs the session's tool box (layout suspended until CreateToolBox completes).
  static CMyWindow* Construct(CLoadApp* app);
  // The dock bar with its tabs and panels; false after its "[Err 20x]" message.
  bool CreateToolBox();
  // Reloads every tab from the registry and lays out; the tabs in use.
  int ReloadTabs();
  void RecalcLayout();
  // 0 floating, 1 docked left, 2 docked right.
  int GetDockState();
  // The outline of one tab window (eight points).
  void CalcTabShape(CPoint pts[8], CTvxToolBox* tab);
  int CalcWidth(int flags, int a, int b);
  int ColumnsForWidth(int state, int width);
  int ApplyZOrder();
  void GetDocAreaRect(CRect& out) const;
  // s(n): n pixels at 96 DPI scaled to the display, doubled with large toolbar buttons.
  static int S(int n);
  // Tab thickness W, length L and step from s(20), s(78).
  void UpdateMetrics();
  void SetColumnsOfPanels(int columns);

  bool IsToolBox() const { return m_bToolBox; }

  bool CanFrameworkTakeFocus() override { return false; }
  void SizeChanged(CRect* rect, BOOL floating, int flags) override;
  BOOL OnClosing() override;
  void OnUserSizing(UINT, LPRECT) override {}
  BOOL OnEraseBkgnd(CDC* dc) override;
  void OnWindowPosChanged(WINDOWPOS* wp) override;
  void OnNcDestroy() override;
  void OnRButtonDown(UINT flags, CPoint pt) override;
  BOOL OnCommand(WPARAM wParam, LPARAM lParam) override;
  LRESULT WindowProc(UINT msg, WPARAM wParam, LPARAM lParam) override;
  // The context menu and its commands (toolbox_menu.cpp).
  void ShowContextMenu(CPoint client);
  void RunMenuCommand(UINT id);
  // Reloads one tab's record and buttons, lays out and repaints.
  void ReloadTab(int tab);

  // ---- what the command dialogs use ----
  int LoadCmdDlg(UINT templateId);
  int FindCmdDlgIndex(AcApDocument* doc = nullptr) const;
  CTvxCmdDlg* GetCurCmdDlg() const;
  bool ShowCmdDlg(bool show, int index = -1);
  // The panel area (tool-box client coordinates) and the panel's horizontal offset.
  void CalcPanelArea(int& offset, CRect& area) const;
  // Docks left (1), right (2) or floats (0) at the remembered floating position.
  void SetDockSide(int side);
  bool IsFloating() const { return m_nDockSide == 0; }

  std::vector<CTvxCmdDlg*> m_dialogs;
  HWND m_hAcadFrame = nullptr;
  HWND m_hFloatFrame = nullptr;
  CWnd m_cmdPanel;
  COLORREF m_crCmdTab = RGB(255, 236, 160);
  bool m_bPanelReplaced = false;
  bool m_bCreating = false;
  bool m_bBarShownForDlg = false;
  int m_nLastButton = 0;  // the last pressed button's id - 2000
  int m_nDockSide = 1;
  int m_bNotDockedRight = 1;  // the tabs' ears are on the left
  int m_nTabWidth = 24;
  int m_nCmdTabHeight = 120;
  int m_nCmdTabButtonTop = 140;
  int m_nPanelOffset = 0;
  CPoint m_floatPos{300, 200};
  AcApDocument* m_pDialogDoc = nullptr;  // the document reactor's dialog document
  int m_nHintId = 0;                     // the status-bar hint shown, 0 for none
  CRect m_rcHintArea;                    // where the hint stays (screen coordinates)

  // The tool box's own state.
  bool m_bToolBox = false;
  CLoadApp* m_pApp = nullptr;
  CSize m_sizeDocked, m_sizeFloating;
  HWND m_hDocWnd = nullptr;
  int m_nTabsInUse = 0;
  int m_nTabW = 20, m_nTabL = 78, m_nTabStep = 68;
  int m_nStackedHeight = 0;
  CString m_strKey;  // profile key + "\TvxGUI"
  int m_nColumns = 4;
  CFont m_fontCaption;
  int m_nTopmost = 0;
  CRect m_rcStored;  // the floating rectangle read from the settings, or empty
  HICON m_hIcons[2] = {nullptr, nullptr};
  int m_bSuspended = 1;
  int m_nVisible = 1;
  int m_nPitchX = 0;
  CTvxToolBox* m_tabs[16] = {};
  CToolCmd* m_panels[16] = {};
  int m_nFrontTab = 0;

  // Deletes the document's command dialog (the document goes away).
  void RemoveDocDialog(AcApDocument* doc);

 private:
  CMyWindow() = default;
  void Place();
};

// The command dialogs' owner: the tool box in the tool-box GUI, the tab bar in the tab-bar GUI.
// The command dialog of the current document, or null (the GUI's dll_getTvxDialog).
CTvxCmdDlg* Tvx_CurCmdDlg();
// Creates the current document's dialog from a template (0 destroys it); 1 when done.
int Tvx_LoadCmdDlg(UINT templateId);
// Whether the dialog is still one of the owner's (a handler may have unloaded it).
bool Tvx_CmdDlgAlive(const CTvxCmdDlg* dlg);
// Deletes the document's command dialog (the document goes away).
void Tvx_RemoveDocCmdDlg(AcApDocument* doc);
// The floating tool box's frame answers the host's keep-focus question with 1.
void Tvx_HookFloatingFrame(CMyWindow* toolBox);
// Module-wide kept position of a free dialog, (-1, -1) until read or set.
CPoint& Tvx_CmdDlgKeptPos();
// Shows a warning box over the host's frame with the GUI's caption (null caption); the answer.
int Tvx_MessageBox(const TCHAR* text, const TCHAR* caption, UINT type);
// The module that holds the command dialog's templates (null: the main program).
HINSTANCE Tvx_GuiInstance();
// Shows a hint in the host's status bar (null text: restores the bar and forgets the hint).
void Tvx_ShowStatusHint(CMyWindow* toolBox, const TCHAR* text, int hintId);
// A text-command notice: the current document's "TvxText/cmd", "TvxText/arg1" and "TvxText/arg2",
// then a newline typed into the host; 1.
int Tvx_PostCmdNotifyText(int command, const TCHAR* text, int number);
// The number of colour-table entries of a device-independent bitmap.
int Tvx_DibColorCount(const BITMAPINFOHEADER* bih);
// What the shell's document reactor does when a document becomes current: shows its dialog, or
// the command tab.
void Tvx_CmdDlgDocBecameCurrent(AcApDocument* doc);
#ifdef TVX_GUI_TABBAR
// A dialog just created over the drawing: the focus goes to the tab bar, the repaint-on-move flag.
void Tvx_CmdDlgCreatedOnTabBar(CTvxCmdDlg* dlg);
#endif
// Registers the templates of the command dialogs with the GUI module's resources (once).
void Tvx_RegisterCmdDlgTemplates();

// The dialog keys of Tvxads_LoadDlg in index order, with their templates and captions.
struct TvxCmdDlgKey {
  const TCHAR* key;
  UINT templateId;
  const TCHAR* caption;  // null: the GUI module has no template for the key; empty: no caption
};
constexpr int kTvxCmdDlgKeyCount = 65;
const TvxCmdDlgKey* Tvx_CmdDlgKeys();
