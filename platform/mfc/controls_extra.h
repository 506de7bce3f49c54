// The animation control, the rectangle tracker and the dialog bar.
#pragma once

#include <string>

#include "mfc/afxwin.h"
#include "mfc/host_windows.h"

// ---- Animation control ("SysAnimate32") ----------------------------------------------------
#define ANIMATE_CLASSW L"SysAnimate32"
#define ACS_CENTER 0x0001
#define ACS_TRANSPARENT 0x0002
#define ACS_AUTOPLAY 0x0004
#define ACS_TIMER 0x0008
#define ACM_OPENW (WM_USER + 103)
#define ACM_PLAY (WM_USER + 101)
#define ACM_STOP (WM_USER + 102)
#define ACM_ISPLAYING (WM_USER + 104)
#define ACN_START 1
#define ACN_STOP 2

// What the control was asked to do; nothing is decoded or shown.
struct TvxAnimateInfo {
  bool open = false;
  UINT resourceId = 0;  // Open(id): the "AVI" resource of the module
  std::wstring file;    // Open(path)
  bool playing = false;
  UINT from = 0, to = 0xFFFF, repeat = 0;
  int plays = 0, stops = 0;
};
// False when the window is not an animation control.
TVX_PLATFORM_API bool tvx_animate_info(HWND hwnd, TvxAnimateInfo& out);

class TVX_PLATFORM_API CAnimateCtrl : public CWnd {
 public:
  using CWnd::Create;
  BOOL Create(DWORD style, const RECT& rect, CWnd* parent, UINT id) {
    return CWnd::Create(ANIMATE_CLASSW, L"", style, rect, parent, id);
  }
  // An "AVI" resource of the current resource module (registered with tvx_register_data), or a
  // file. FALSE when it does not exist. ACS_AUTOPLAY plays at once.
  BOOL Open(UINT id);
  BOOL Open(LPCWSTR fileName);
  BOOL Close() { return static_cast<BOOL>(SendMessage(ACM_OPENW, 0, 0)); }
  // Sends ACN_START to the parent; FALSE when nothing is open.
  BOOL Play(UINT from, UINT to, UINT repeat) {
    return static_cast<BOOL>(SendMessage(ACM_PLAY, repeat, MAKELONG(from, to)));
  }
  BOOL Stop() { return static_cast<BOOL>(SendMessage(ACM_STOP)); }
  BOOL IsPlaying() const { return static_cast<BOOL>(SendMessage(ACM_ISPLAYING)); }
};

// ---- Rectangle tracker ---------------------------------------------------------------------
class TVX_PLATFORM_API CRectTracker {
 public:
  enum StyleFlags {
    solidLine = 1,
    dottedLine = 2,
    hatchedBorder = 4,
    resizeInside = 8,
    resizeOutside = 16,
    hatchInside = 32,
  };
  enum TrackerHit {
    hitNothing = -1,
    hitTopLeft = 0,
    hitTopRight = 1,
    hitBottomRight = 2,
    hitBottomLeft = 3,
    hitTop = 4,
    hitRight = 5,
    hitBottom = 6,
    hitLeft = 7,
    hitMiddle = 8,
  };
  CRectTracker() = default;
  CRectTracker(LPCRECT rect, UINT style) : m_rect(*rect), m_nStyle(style) {}
  virtual ~CRectTracker() = default;

  CRect m_rect;
  UINT m_nStyle = 0;
  int m_nHandleSize = 6;
  CSize m_sizeMin{4, 4};

  // Which handle (or the inside) holds the point; hitNothing outside.
  int HitTest(CPoint pt) const;
  // The rectangle with its outside handles.
  void GetTrueRect(LPRECT rect) const;
  // The border (solid or dotted, by style) and the resize handles, on `dc`.
  void Draw(CDC* dc) const;
  // Nothing is dragged headless: the rectangle stays and the answer is FALSE (the user let go at
  // once).
  BOOL Track(CWnd* wnd, CPoint pt, BOOL allowInvert = FALSE, CWnd* clipTo = nullptr);
  BOOL TrackRubberBand(CWnd* wnd, CPoint pt, BOOL allowInvert = TRUE);
  BOOL SetCursor(CWnd* wnd, UINT hitTest) const;
  virtual void AdjustRect(int, LPRECT) {}
  virtual void DrawTrackerRect(LPCRECT, CWnd*, CDC*, CWnd*) {}

 private:
  bool HandleRect(int handle, RECT& out) const;
};

// ---- Dialog bar ----------------------------------------------------------------------------
// A control bar built from a dialog template: a child of `parent` with the template's controls,
// the template's size, and `id` as its control id. Commands its own message map does not handle go
// to its owner (the frame), as control bars do; Enter and Esc do not end it.
class TVX_PLATFORM_API CDialogBar : public CDialog {
 public:
  CDialogBar() = default;
  using CDialog::Create;
  BOOL Create(CWnd* parent, UINT templateId, UINT style, UINT id);
  BOOL Create(CWnd* parent, LPCWSTR templateName, UINT style, UINT id);
  void EnableDocking(DWORD sides) { m_dwDockStyle = sides; }
  DWORD GetBarStyle() const { return m_dwStyle; }
  void SetBarStyle(DWORD style) { m_dwStyle = style; }
  CSize CalcFixedLayout(BOOL, BOOL) const { return m_sizeDefault; }
  BOOL IsFloating() const { return (m_dwStyle & CBRS_FLOATING) != 0; }

  CSize m_sizeDefault;
  DWORD m_dwStyle = 0;      // CBRS_ bits
  DWORD m_dwDockStyle = 0;  // EnableDocking sides

 protected:
  void OnOK() override {}
  void OnCancel() override {}
  BOOL OnCommand(WPARAM wParam, LPARAM lParam) override;
};
