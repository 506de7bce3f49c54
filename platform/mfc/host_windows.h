// The host's own windows, created on first use with the classes and titles product code searches
// for: the main frame (target of WM_COPYDATA and owner of message boxes), its status bar, the MDI
// client with one window per document and the drawing view, the docked command line with its
// edit, and dock bars. Messages sent or posted to them are logged (tvx_message_log).
#pragma once

#include <string>

#include "mfc/afxwin.h"
#include "mfc/controls.h"

class TVX_PLATFORM_API CMDIFrameWnd : public CFrameWnd {
 public:
  void MDIActivate(CWnd*) {}
  CWnd* MDIGetActive(BOOL* maximized = nullptr) const;
  void SetMessageText(LPCWSTR text) override;
  BOOL OnCopyData(CWnd* wnd, COPYDATASTRUCT* data) override;
  void OnClose() override;
};

class TVX_PLATFORM_API CView : public CWnd {
 public:
  CWnd* GetParentFrame() const { return GetParent(); }
};

struct TvxHostWindows {
  HWND mainFrame;    // class "AfxMDIFrame140u", title "TVXCAD"
  HWND statusBar;    // "msctls_statusbar32"
  HWND appFrame;     // "AcAfApplicationFrame": the document area
  HWND mdiClient;    // "MDIClient"
  HWND commandLine;  // docked command line: title "コマンド ライン"; its first child has the same title
  HWND commandLineInner;
  HWND commandLineEdit;  // the command line's edit ("Edit")
  HWND ribbon;           // "リボン"
};
// Creates the host windows when they do not exist yet.
TVX_PLATFORM_API const TvxHostWindows& tvx_host_windows();
// Document windows: one child of the MDI client per drawing, with the drawing view inside; the
// view's client size is the SCREENSIZE the editor reports (default 1600 x 900).
TVX_PLATFORM_API HWND tvx_create_document_window(const std::wstring& title);
TVX_PLATFORM_API void tvx_destroy_document_window(HWND doc);
TVX_PLATFORM_API void tvx_activate_document_window(HWND doc);
TVX_PLATFORM_API HWND tvx_active_document_window();
TVX_PLATFORM_API HWND tvx_drawing_view(HWND doc);

// Dock bars and palette sets: the host's docking reduced to state.
enum TvxDockSide { kTvxDockLeft, kTvxDockRight, kTvxDockTop, kTvxDockBottom, kTvxFloating };
class TVX_PLATFORM_API CAdUiDockControlBar : public CWnd {
 public:
  using CWnd::Create;
  virtual BOOL Create(CWnd* parent, LPCWSTR title, UINT id,
                      DWORD style = 0x0004 | 0x0800 /* CBRS_FLOATING | SIZE_DYNAMIC */,
                      const RECT& rect = CRect(0, 0, 250, 400));
  void EnableDocking(DWORD sides) { m_allowed = sides; }
  BOOL RestoreControlBar(UINT = 0, CWnd* = nullptr) { return TRUE; }
  void InitFloatingPosition(CRect* rect) {
    if (rect) m_floatRect = *rect;
  }
  virtual bool CanFrameworkTakeFocus() { return false; }
  virtual void SizeChanged(CRect*, BOOL, int) {}
  virtual BOOL OnClosing() { return TRUE; }
  virtual void OnUserSizing(UINT, LPRECT) {}
  void SetToolID(const void*) {}
  TvxDockSide GetDockSide() const { return m_side; }
  void SetDockSide(TvxDockSide side, const RECT* rect = nullptr);
  BOOL IsFloating() const { return m_side == kTvxFloating; }
  DWORD m_allowed = 0;
  CRect m_floatRect;

 protected:
  TvxDockSide m_side = kTvxFloating;
};
#define CBRS_ALIGN_LEFT 0x1000L
#define CBRS_ALIGN_TOP 0x2000L
#define CBRS_ALIGN_RIGHT 0x4000L
#define CBRS_ALIGN_BOTTOM 0x8000L
#define CBRS_ALIGN_ANY 0xF000L
#define CBRS_FLOATING 0x0001L
#define CBRS_SIZE_DYNAMIC 0x0800L
#define CBRS_TOOLTIPS 0x0010L
#define CBRS_FLYBY 0x0020L
#define AFX_IDW_DOCKBAR_TOP 0xE81B
#define AFX_IDW_DOCKBAR_LEFT 0xE81C
#define AFX_IDW_DOCKBAR_RIGHT 0xE81D
#define AFX_IDW_DOCKBAR_BOTTOM 0xE81E

// The host's window functions.
TVX_PLATFORM_API CMDIFrameWnd* acedGetAcadFrame();
TVX_PLATFORM_API HWND adsw_acadMainWnd();
TVX_PLATFORM_API HWND adsw_acadDocWnd();
TVX_PLATFORM_API CView* acedGetAcadDwgView();
TVX_PLATFORM_API CWnd* acedGetAcadDockCmdLine();
TVX_PLATFORM_API CWinApp* acedGetAcadWinApp();
