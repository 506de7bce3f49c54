// The base class of the system's own dialogs: the platform's dialog behaviour with the system's
// frame look. It paints the caption and the frame itself in gradients of one caption colour, draws
// its own caption icon, caption text and caption buttons (close, maximise, restore, minimise) with
// hot, pressed and disabled images, shows the system menu on a right click in the caption and paints
// the dialog's menu bar itself (COwnerDrawMenu). The caption is 5 pixels taller than the platform's.
//
// Resources the dialog loads from the module that holds them, else from the main program: icon 200
// (caption icon, 32 x 32) and the caption-button icons 201-216 (24 x 24, 32-bit; see the table in
// CTvxDialog.cpp).
#pragma once

#include "COwnerDrawMenu.h"
#include "host.h"

// One caption button.
struct tagTvxBUTTON {
  int nCmdId;             // 42000 close, 42001 minimise, 42002 maximise, 42003 restore
  int nWidth;             // Scale(21)
  int nHeight;            // Scale(21)
  HIMAGELIST hImageList;  // five images, one per state
  int nState;             // one of the states below, also the image index
  BYTE bVisible;          // drawn and hit-tested
};

enum TvxCaptionButtonState {
  kTvxBtnNormal = 0,
  kTvxBtnPressed = 1,
  kTvxBtnHot = 2,
  kTvxBtnHeld = 3,  // changed by neither hover nor press
  kTvxBtnDisabled = 4,
};

enum TvxCaptionCommand {
  kTvxCmdClose = 42000,
  kTvxCmdMinimize = 42001,
  kTvxCmdMaximize = 42002,
  kTvxCmdRestore = 42003,
};

// The caption buttons' places in the button array.
enum TvxCaptionButtonIndex { kTvxBtnClose = 0, kTvxBtnMaximize = 1, kTvxBtnRestore = 2, kTvxBtnMinimize = 3 };

// Hue, lightness and saturation from 0 to 252; a hue of 168 marks a grey (undefined hue).
constexpr int kTvxHlsMax = 252;
constexpr int kTvxRgbMax = 255;
constexpr int kTvxHueUndefined = 168;
void Tvx_RGBtoHLS(COLORREF rgb, int& hue, int& lightness, int& saturation);
int Tvx_HueToRGB(int m1, int m2, int hue);
COLORREF Tvx_HLStoRGB(int hue, int lightness, int saturation);

// An icon resource: from the module that holds the icon group of that id, else from the main
// program. cx = cy = 0 loads the platform's default icon size.
HICON Tvx_LoadIcon(UINT id, int cx, int cy);

class CTvxDialog : public CDialogEx {
 public:
  CTvxDialog(UINT templateId, CWnd* parent = nullptr);
  ~CTvxDialog() override;

  BOOL DestroyWindow() override;
  BOOL OnInitDialog() override;

  // Index of the button with the command id, -1 when none.
  int FindCaptionButton(int cmdId) const;
  // An index outside the button array raises the framework's invalid-argument exception.
  void EnableCaptionButton(int index, BOOL enabled);
  void ShowCaptionButton(int index, BOOL visible);
  // The caption in window coordinates.
  CRect GetCaptionRect() const;
  // A button's top-left corner in window coordinates.
  CPoint GetCaptionButtonPos(int index) const;
  // The visible button under a point in window coordinates, -1 when none.
  int HitTestButton(CPoint pt) const;
  void PaintMenuBar();

  COLORREF m_clrCaption = RGB(99, 179, 226);
  COLORREF m_clrCaptionText = RGB(255, 255, 255);
  CFont m_fontCaption;
  HICON m_hCaptionIcon = nullptr;
  BYTE m_bActive = 0;
  // The system menu by its handle: the menu object GetSystemMenu gives is a temporary one.
  HMENU m_hSysMenu = nullptr;
  BYTE m_bRButtonPending = 0;
  CPtrArray m_arrButtons;  // of tagTvxBUTTON*
  COwnerDrawMenu m_menuBar;
  int m_nPressedButton = -1;
  COLORREF m_clrMenuBar;  // recomputed by every caption painting
  COLORREF m_clrFrame = RGB(99, 179, 226);

 protected:
  void OnNcPaint() override;
  void OnNcCalcSize(BOOL calcValid, NCCALCSIZE_PARAMS* params) override;
  BOOL OnNcActivate(BOOL active) override;
  LRESULT OnNcHitTest(CPoint pt) override;
  void OnNcLButtonDown(UINT hit, CPoint pt) override;
  void OnMouseMove(UINT flags, CPoint pt) override;
  void OnLButtonUp(UINT flags, CPoint pt) override;
  void OnSize(UINT type, int cx, int cy) override;
  void OnInitMenuPopup(CMenu* menu, UINT index, BOOL sysMenu) override;
  void OnExitMenuLoop(BOOL trackPopup) override;
  void OnNcRButtonDown(UINT hit, CPoint pt) override;
  void OnNcRButtonUp(UINT hit, CPoint pt) override;
  void OnRButtonUp(UINT flags, CPoint pt) override;
  void OnSysCommand(UINT id, LPARAM l) override;
  void OnMeasureItem(int id, LPMEASUREITEMSTRUCT mis) override;
  void OnCaptionClose();
  void OnCaptionMinimize();
  void OnCaptionMaximize();
  void OnCaptionRestore();

  void HotTrackButtons();
  void FreeCaptionButtons();
  tagTvxBUTTON* Button(int index) const;
  CPoint CursorInWindow() const;
  DECLARE_MESSAGE_MAP()
};
