// The GUI's six toolbars (drawing aids, display mode, view, selection, scale, line type): toolbar
// controls that the GUI lays into the host toolbars of the same names.
#pragma once

#include <vector>

#include "host.h"

class CLoadApp;
#include "tvx_automation.h"

constexpr int kTvxToolbarCount = 6;
// Message that makes a toolbar control report to another window (the handler window).
constexpr UINT kTvxMsgSetNotifyParent = WM_USER + 37;  // 1061

// The host toolbar of each index 0..5: "作図補助", "表示モード", "画面操作", "図形選択", "尺度", "線種";
// null for any other index.
const TCHAR* Tvx_ToolbarHostName(int index);

class CAToolBar : public CToolBarCtrl {
 public:
  CAToolBar(int index, bool hosted) : m_nIndex(index), m_bHosted(hosted) {}
  virtual ~CAToolBar();
  // Bars 3 and 4 have no window of their own (the tool-box GUI fills their host toolbars with
  // buttons; the tab-bar GUI only shows and docks them).
  bool IsHostedBar() const { return m_nIndex == 2 || m_nIndex == 3; }
  int BarNumber() const { return m_nIndex + 1; }
  // The control (id 5556 + bar number, under the host frame) and its buttons from the bar's
  // template and bitmap strip; bars 3 and 4 answer true at once (toolbar_base.cpp).
  bool CreateOverlay();
  // Keeps the bar's first buttons (once); 1. Bars with their own buttons build them first.
  virtual int SaveButtons();
  virtual void UpdateForDocument(int flag, AcApDocument* doc) {}
  // Button at a position: the image (0 when there is none); id and state << 16 | style.
  int GetButtonInfo(int index, UINT* id, UINT* stateStyle, int* image) const;
  void SetButtonInfo(int index, UINT id, UINT stateStyle, int imageOrWidth);
  // The template's buttons (ids, 0 for a separator).
  const std::vector<UINT>& TemplateIds() const;
  // The window the overlay goes into (null when the host toolbar has no window).
  HWND FindHostWindow();
  void OnMouseMove(UINT flags, CPoint pt) override;
  // The toolbar window (hidden); none for the tab-bar GUI's view and selection bars. False when it
  // cannot be made.
  bool CreateBar(HWND parent);
  // Lays the toolbar over its host toolbar's container and makes it report to the handler.
  void AttachTo(HWND container, HWND handler);
  // Fits the window to its container again.
  void Relayout();
  // The host toolbar window of this toolbar, null while it is closed or missing.
  HWND HostWindow() const;
  // Context-menu commands: 32770 floats or docks by a double click on the host toolbar, 32771-32774
  // dock it at the top, bottom, left or right through "-TOOLBAR".
  void RunContextCommand(UINT id);
#ifdef TVX_GUI_TABBAR
  // The tab-bar GUI (gui_tabbar/toolbars_tab.cpp): the dock side from the host's dock bar (kept while
  // the frame is minimised), the host's items fitted to the bar's buttons, the context menu 107 and
  // its commands (other ids go to the tab bar).
  int GetDockState();
  void FitHostToolbar();
  void ShowContextMenu(CPoint screen);
  void OnMenuCommand(UINT id);
  // Whether a window belongs to this toolbar: its own window or its host toolbar's windows.
  bool OwnsWindow(HWND h) const;
#else
  // The tool-box GUI (toolbar_base.cpp): the bar in its host toolbar, reached through the host's
  // automation objects. Bars 3 and 4 are hosted (host buttons only), the others overlay bars.
  // Context-menu commands 32770-32777 (other ids go to the tool box window).
  virtual void OnMenuCommand(UINT id);
  // The host's dock status as 0 floating, 1 left, 2 right, 3 top, 4 bottom; the cached one without
  // a host toolbar.
  virtual int GetDockState();
  // Fits the host toolbar to the overlay, or fills a hosted bar's host toolbar; 0 without one.
  virtual int CreateButtons();
  // Sizes an overlay bar to its buttons while a resize is pending.
  virtual void RecalcSize();
  virtual void ShowContextMenu(UINT flags, CPoint screen);
  int OnMouseActivate(CWnd* top, UINT hit, UINT msg) override;
  void OnRButtonUp(UINT flags, CPoint pt) override;
  void OnNcDestroy() override;
  BOOL OnNotify(WPARAM wParam, LPARAM lParam, LRESULT* result) override;
  // The host toolbar object of this bar (index -1) or of another bar's index 0..5; empty when none.
  CTvxDispatch GetHostToolbar(int index = -1) const;
  // Deletes every host toolbar of the bar's name and adds it anew with its buttons or placeholders.
  bool EnsureHostToolbar();

  int m_nDefaultShown = 1;
  CRect m_rcFloat;
#endif

  std::vector<TBBUTTON> m_saved;  // the first layout; empty until saved
  CRect m_rcExtent;  // 0 to the right edge of the last button
  int m_bCustomisable = 0;  // the drawing-aids bar: its layout may be edited
  HWND m_hHost = nullptr;
  int m_bResizePending = 1;
  CBitmap* m_pImages = nullptr;
  int m_nIndex;
  bool m_bHosted;  // false: the toolbar has no window of its own in its host toolbar
  int m_bDeleting = 0;
  int m_nDockState = 0;
  int m_nExtent = 0;  // right edge of the last button
  HWND m_hContainer = nullptr;
};

#include "toolbar_aids.h"
class CAToolBar2 : public CAToolBar {
 public:
  CAToolBar2() : CAToolBar(1, true) {}
  // 3100-3114 (toolbar_display.cpp).
  void OnButton(UINT id);
  // Check states of 3107-3110 and 3114 (id 0: all); stores TvxVisibleMode and TvxHojoMode.
  void UpdateButtons(UINT id);
  // The document's draft mode and the drawing's flags (-1 clears the bits); repaints.
  void SetFromVisibility(int flags);
  int SaveButtons() override;
  void UpdateForDocument(int flag, AcApDocument* doc) override;

  int m_nVisible = 15;  // 8 texts, 4 dimensions, 2 hatchings, 1 draft lines; set = shown
  int m_nDraftMode = 1;
};
class CAToolBar3 : public CAToolBar {
 public:
  CAToolBar3() : CAToolBar(2, false) {}
};
class CAToolBar4 : public CAToolBar {
 public:
  CAToolBar4() : CAToolBar(3, false) {}
};
class CAToolBar5 : public CAToolBar {
 public:
  CAToolBar5() : CAToolBar(4, true) {}
  // The paper-size and scale texts from LIMMAX and DIMSCALE, stored as TvxPaperSize and
  // TvxDwgScaleStr (toolbar_scale.cpp); 1 when the paper is a known size.
  int UpdateScaleDisplay();
  // Both texts back from the document's settings, the scale text in the current separator.
  bool ReadDrawingTexts();
  // TvxTbMask = !flag; the object-scale buttons follow.
  void EnableScaleTools(int flag);
  // 3204-3206 type the object-scale commands.
  void OnButton(UINT id);
  void UpdateForDocument(int flag, AcApDocument* doc) override;
  // The scale combo 3203 (toolbar_scale_combo.cpp): made with the bar's fields; the chosen or typed
  // scale made current; the list kept per document.
  int SaveButtons() override;
  void OnScaleSelected();
  void SetCurrentScale(const CString& text);
  // The combo's non-empty texts into the document's record; their count, -1 without one.
  int SaveScaleList(AcApDocument* doc);
  // "DwgScale" alone, selected and kept for the current document; nothing applied yet.
  void ClearScaleList();
  void OnPaint() override;
  void OnDestroy() override;
  BOOL OnCommand(WPARAM wParam, LPARAM lParam) override;

  CComboBox m_combo;
  // The bar and combo the object-scale tools were last enabled on: only EnableScaleTools disables
  // them, so while both windows stay, enabling them again changes nothing.
  HWND m_hToolsEnabledOn = nullptr;
  HWND m_hComboEnabledOn = nullptr;
  CString m_strPaper;
  CString m_strScale;
  CString m_strLastApplied;
  CFont m_font;
};
// Rebuilds bar 5's scale list from a text of scales (null: only the entries there) and makes its
// first entry current; with notify, as if it had been chosen.
void Tvx_FillScaleCombo(const TCHAR* text, int notify);
// The common TvxScSym, trimmed; "/" when blank or missing.
CString Tvx_ScaleSeparator();
// InitTvx's reload of bar 5 (the list rebuilt, the document's TvxCurSc kept and selected) and
// ScSym's (the list and the texts in the new separator, the first entry current).
void Tvx_ReloadScaleBar();
void Tvx_ScaleBarSeparatorChanged();
// The scale tools off while a command runs (only a visible bar greys them), on again after it.
void Tvx_ScaleToolsForCommand(bool running);
#include "toolbar_linetype.h"

// The host's double click on a toolbar's container (at (2, 8)): it floats a docked toolbar and docks
// a floating one. Down and double click are sent, the up posted.
void Tvx_DoubleClickHostToolbar(HWND container);
// Types "-TOOLBAR\n<name>\n<T|B|L|R>\n\n" for the context-menu command 32771-32774 (top, bottom, left,
// right); other ids type nothing.
void Tvx_DockHostToolbar(const TCHAR* name, UINT id);

// The application object's toolbar of an index 0..5, null for another index or a missing one.
CAToolBar* Tvx_GetToolbar(int index);
// Finds a host toolbar window by title: a floating one (top-level window whose first child is an
// "AfxWnd140u"), else depth-first below the host frame's first child ("AfxWnd140u" with the title;
// titles over 255 characters are skipped).
HWND Tvx_FindToolbarWindow(const TCHAR* title);

// Stops the Options-tab switcher of button 3929 (module unload).
void Tvx_StopOptionsSwitcher();

#ifndef TVX_GUI_TABBAR
// The tool-box GUI's toolbars (toolbar_bars.cpp): made after the handler window ("[Err 101]"), torn
// down from bar 6 to bar 1; the splash dialog of ShowBars; the stale "直前のTolvexｺﾏﾝﾄﾞ" items of
// the host's menu-bar menus removed (their number).
int Tvx_CreateToolbars(CLoadApp* app);
void Tvx_DestroyToolbars(CLoadApp* app);
bool Tvx_SplashAlive();
void Tvx_EndSplash();
int Tvx_DeletePrevCommandMenuItems();
// Another user set was chosen: the drawing-aids bar shows again (docked at the bottom when it had
// to be brought back) with the set's layout.
void Tvx_AidsFollowUserSet();
#endif
