/*
 * Paints a dialog's caption, frame, caption buttons and menu bar itself and routes mouse input to
 * them. OnInitDialog builds the button array; mouse messages then change a button's nState and
 * send WM_NCPAINT, and OnNcPaint redraws everything from the stored states. A click on a caption
 * button becomes a WM_COMMAND; for minimise, maximise and restore the window then changes size and
 * OnSize swaps the visible buttons. Painting and hit-testing both take positions from
 * GetCaptionButtonPos, in coordinates that start at the window's top-left corner, so they agree.
 */
#include "CTvxDialog.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <cwchar>

#include "tvx_dlgdpi.h"

namespace {

constexpr double kPi = 3.14159265358979323846;
// Three places must use the same value: OnInitDialog grows the window by it, OnNcCalcSize takes it
// from the client area, and the painting code fills it.
constexpr int kCaptionExtra = 5;  // the caption is this much taller than the platform's

// The icons of one caption button: normal, pressed, hot, held, disabled (the image list's order).
struct ButtonImages {
  int cmdId;
  // Indexed by nState, so the order must follow TvxCaptionButtonState. Held reuses the pressed
  // picture: close has 202 in both places.
  UINT icons[5];
};
// Array order: close, maximise, restore, minimise.
constexpr ButtonImages kButtons[] = {
    {kTvxCmdClose, {201, 202, 203, 202, 204}},
    {kTvxCmdMaximize, {209, 210, 211, 210, 212}},
    {kTvxCmdRestore, {213, 214, 215, 214, 216}},
    {kTvxCmdMinimize, {205, 206, 207, 206, 208}},
};
constexpr UINT kCaptionIcon = 200;

int Scale(int n) {
  return Tvx_DlgScale(n);
}

// Lightness of the frame gradients for t in 0..1.
int GradientLightness(double t) {
  // Runs from 10 at t = 0 to 230 at t = 1, so neither end of a gradient is pure black or white.
  return static_cast<int>(t * 220 + 10);
}

// The right and bottom edges are exclusive, as FillRect has them; a one-pixel column is l = i, r =
// i + 1.
void Fill(CDC& dc, int l, int t, int r, int b, COLORREF color) {
  CBrush brush(color);
  CRect rc(l, t, r, b);
  dc.FillRect(&rc, &brush);
}

}  // namespace

// ---- Colour model --------------------------------------------------------------------------------
void Tvx_RGBtoHLS(COLORREF rgb, int& hue, int& lightness, int& saturation) {
  int r = GetRValue(rgb), g = GetGValue(rgb), b = GetBValue(rgb);
  int cMax = std::max({r, g, b});
  int cMin = std::min({r, g, b});
  // Scales the sum of two channels (0..510) to 0..252 with rounding, since 252 / 510 = 84 / 170.
  // For RGB(99, 179, 226) the sum is 325 and the result 161.
  lightness = ((cMax + cMin) * 84 + 85) / 170;
  // Greys must leave here: d would be 0 below and is a divisor. Black and white go this way too,
  // which keeps the saturation divisors above zero.
  if (cMax == cMin) {
    saturation = 0;
    hue = kTvxHueUndefined;
    return;
  }
  int d = cMax - cMin;
  if (lightness <= kTvxHlsMax / 2)
    saturation = (d * kTvxHlsMax + (cMax + cMin) / 2) / (cMax + cMin);
  else
    saturation = (d * kTvxHlsMax + (2 * kTvxRgbMax - cMax - cMin) / 2) / (2 * kTvxRgbMax - cMax - cMin);
  // Each channel's distance from the maximum, scaled to 0..42, a sixth of the hue circle. RGB(99,
  // 179, 226) gives rd = 42, gd = 16, bd = 0; blue is the largest, so hue = 168 + 16 - 42 = 142.
  int rd = ((cMax - r) * (kTvxHlsMax / 6) + d / 2) / d;
  int gd = ((cMax - g) * (kTvxHlsMax / 6) + d / 2) / d;
  int bd = ((cMax - b) * (kTvxHlsMax / 6) + d / 2) / d;
  if (r == cMax)
    hue = bd - gd;
  else if (g == cMax)
    hue = kTvxHlsMax / 3 + rd - bd;
  else
    hue = 2 * kTvxHlsMax / 3 + gd - rd;
  // Negative when red is largest and blue exceeds green, as the hue then lies just below the full
  // circle.
  if (hue < 0) hue += kTvxHlsMax;
  if (hue > kTvxHlsMax) hue -= kTvxHlsMax;
}

// One channel as a function of hue: it rises from m1 to m2 over the first sixth, stays at m2 until
// half, falls back to m1 by two thirds and stays there. The wrap corrects by a single turn, enough
// for the third of a circle that Tvx_HLStoRGB adds or subtracts.
int Tvx_HueToRGB(int m1, int m2, int hue) {
  if (hue < 0) hue += kTvxHlsMax;
  if (hue > kTvxHlsMax) hue -= kTvxHlsMax;
  if (hue < kTvxHlsMax / 6) return m1 + ((m2 - m1) * hue + kTvxHlsMax / 12) / (kTvxHlsMax / 6);
  if (hue < kTvxHlsMax / 2) return m2;
  if (hue < 2 * kTvxHlsMax / 3)
    return m1 + ((m2 - m1) * (2 * kTvxHlsMax / 3 - hue) + kTvxHlsMax / 12) / (kTvxHlsMax / 6);
  return m1;
}

COLORREF Tvx_HLStoRGB(int hue, int lightness, int saturation) {
  // Hue is ignored for greys, so the kTvxHueUndefined marker has no effect on the colour.
  if (saturation == 0) {
    int v = lightness * kTvxRgbMax / kTvxHlsMax;
    return RGB(v, v, v);
  }
  // m2 is the largest channel and m1 the smallest, both on the 0..252 scale, with the lightness
  // halfway between them. Integer rounding makes the round trip inexact: RGB(99, 179, 226) becomes
  // 142, 161, 173 and comes back as RGB(100, 178, 226).
  int m2 = lightness <= kTvxHlsMax / 2
               ? (lightness * (kTvxHlsMax + saturation) + kTvxHlsMax / 2) / kTvxHlsMax
               : lightness + saturation - (lightness * saturation + kTvxHlsMax / 2) / kTvxHlsMax;
  int m1 = 2 * lightness - m2;
  auto component = [&](int h) {
    return (Tvx_HueToRGB(m1, m2, h) * kTvxRgbMax + kTvxHlsMax / 2) / kTvxHlsMax;
  };
  return RGB(component(hue + kTvxHlsMax / 3), component(hue), component(hue - kTvxHlsMax / 3));
}

HICON Tvx_LoadIcon(UINT id, int cx, int cy) {
  LPCWSTR name = MAKEINTRESOURCE(id);
  UINT flags = (cx == 0 && cy == 0) ? LR_DEFAULTSIZE : 0;
  HINSTANCE inst = AfxFindResourceHandle(name, RT_GROUP_ICON);
  if (FindResource(inst, name, RT_GROUP_ICON))
    return static_cast<HICON>(LoadImage(inst, name, IMAGE_ICON, cx, cy, flags));
  // The main program's resources are those of the null resource module.
  HINSTANCE current = AfxGetResourceHandle();
  AfxSetResourceHandle(nullptr);
  HICON icon = static_cast<HICON>(LoadImage(nullptr, name, IMAGE_ICON, cx, cy, flags));
  AfxSetResourceHandle(current);
  return icon;
}

// ---- CTvxDialog ----------------------------------------------------------------------------------
BEGIN_MESSAGE_MAP(CTvxDialog, CDialogEx)
ON_WM_NCPAINT()
ON_WM_NCCALCSIZE()
ON_WM_NCACTIVATE()
ON_WM_NCHITTEST()
ON_WM_NCLBUTTONDOWN()
ON_WM_MOUSEMOVE()
ON_WM_LBUTTONUP()
ON_WM_SIZE()
ON_COMMAND(kTvxCmdClose, &CTvxDialog::OnCaptionClose)
ON_COMMAND(kTvxCmdMinimize, &CTvxDialog::OnCaptionMinimize)
ON_COMMAND(kTvxCmdMaximize, &CTvxDialog::OnCaptionMaximize)
ON_COMMAND(kTvxCmdRestore, &CTvxDialog::OnCaptionRestore)
ON_WM_INITMENUPOPUP()
ON_WM_EXITMENULOOP()
ON_WM_NCRBUTTONDOWN()
ON_WM_NCRBUTTONUP()
ON_WM_RBUTTONUP()
ON_WM_SYSCOMMAND()
ON_WM_MEASUREITEM()
END_MESSAGE_MAP()

CTvxDialog::CTvxDialog(UINT templateId, CWnd* parent)
    : CDialogEx(templateId, parent), m_clrMenuBar(::GetSysColor(COLOR_BTNFACE)) {}

CTvxDialog::~CTvxDialog() {
  // DestroyWindow may have done this already; a second call finds an empty array and null handles
  // and does nothing.
  FreeCaptionButtons();
  m_menuBar.DestroyMenu();
  m_arrButtons.RemoveAll();
  m_fontCaption.DeleteObject();
}

BOOL CTvxDialog::DestroyWindow() {
  FreeCaptionButtons();
  return CDialogEx::DestroyWindow();
}

tagTvxBUTTON* CTvxDialog::Button(int index) const {
  // The one range check for button indexes; the public methods that take an index rely on it to
  // throw.
  if (index < 0 || index >= m_arrButtons.GetSize()) AfxThrowInvalidArgException();
  return static_cast<tagTvxBUTTON*>(m_arrButtons.GetAt(index));
}

BOOL CTvxDialog::OnInitDialog() {
  CDialogEx::OnInitDialog();
  DWORD style = GetStyle();
  // A dialog without a sizing frame grows by the height OnNcCalcSize takes from the top, so its
  // client area keeps the height it had in the template.
  if (!(style & WS_THICKFRAME)) {
    CRect wr;
    GetWindowRect(&wr);
    SetWindowPos(nullptr, 0, 0, wr.Width(), wr.Height() + kCaptionExtra,
                 SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
  }

  LOGFONTW lf{};
  if (CFont* font = GetFont()) font->GetLogFont(&lf);
  // A positive height means cell height, a negative one character height. A dialog font of -12
  // thus becomes a caption font with 16-pixel cells.
  lf.lfHeight = std::abs(lf.lfHeight) + 4;
  std::wcsncpy(lf.lfFaceName, L"MS 明朝", LF_FACESIZE - 1);
  lf.lfWeight = FW_BOLD;
  lf.lfItalic = 0;
  // The CFont must be empty before it takes a new handle, which matters when the same object is
  // shown again.
  m_fontCaption.DeleteObject();
  m_fontCaption.CreateFontIndirect(&lf);

  // A dialog object shown a second time builds its caption afresh.
  FreeCaptionButtons();
  m_hCaptionIcon = Tvx_LoadIcon(kCaptionIcon, 0, 0);
  if (m_hCaptionIcon) Tvx_DlgScaleIcon(m_hCaptionIcon);

  for (const ButtonImages& def : kButtons) {
    auto* b = new tagTvxBUTTON{def.cmdId, Scale(21), Scale(21), nullptr, kTvxBtnNormal, 1};
    b->hImageList = ImageList_Create(24, 24, ILC_COLOR32 | ILC_MASK, 5, 0);
    // Creates all five slots up front so that ReplaceIcon can address them by state. An icon that
    // fails to load then does not shift the images after it.
    ImageList_SetImageCount(b->hImageList, 5);
    for (int state = 0; state < 5; ++state) {
      if (HICON icon = Tvx_LoadIcon(def.icons[state], 24, 24)) {
        ImageList_ReplaceIcon(b->hImageList, state, icon);
        // The image list keeps its own copy of the picture, so the loaded icon is released here.
        DestroyIcon(icon);
      }
    }
    m_arrButtons.Add(b);
  }

  // Works on the style read at the top, before WS_SYSMENU is removed below. With neither a
  // minimise nor a maximise box just the close button stays visible; with one of them, the other
  // is shown disabled.
  if (style & WS_SYSMENU) {
    if (style & (WS_MINIMIZEBOX | WS_MAXIMIZEBOX)) {
      EnableCaptionButton(kTvxBtnMinimize, (style & WS_MINIMIZEBOX) != 0);
      EnableCaptionButton(kTvxBtnMaximize, (style & WS_MAXIMIZEBOX) != 0);
      EnableCaptionButton(kTvxBtnRestore, (style & WS_MAXIMIZEBOX) != 0);
      bool zoomed = (style & WS_MAXIMIZE) != 0;
      ShowCaptionButton(kTvxBtnMaximize, !zoomed);
      ShowCaptionButton(kTvxBtnRestore, zoomed);
    } else {
      ShowCaptionButton(kTvxBtnMaximize, FALSE);
      ShowCaptionButton(kTvxBtnRestore, FALSE);
      ShowCaptionButton(kTvxBtnMinimize, FALSE);
    }
    // Has to come before ModifyStyle, because a window without WS_SYSMENU has no system menu to
    // give. The handle is kept for the right-click menu and destroyed in FreeCaptionButtons.
    if (CMenu* menu = GetSystemMenu(FALSE)) m_hSysMenu = menu->m_hMenu;
    // Without the style the platform draws no caption buttons of its own.
    ModifyStyle(WS_SYSMENU, 0);
  } else {
    // No system menu style: all the buttons are hidden, close included.
    for (int i = 0; i < m_arrButtons.GetSize(); ++i) ShowCaptionButton(i, FALSE);
  }

  if (HMENU bar = ::GetMenu(m_hWnd)) {
    int n = ::GetMenuItemCount(bar);
    for (int pos = 0; pos < n; ++pos) {
      // Owner-draw items have their size asked for through WM_MEASUREITEM, which OnMeasureItem
      // answers. The type is read first so that its other flags survive.
      MENUITEMINFOW info{};
      info.cbSize = sizeof(info);
      info.fMask = MIIM_FTYPE;
      if (!::GetMenuItemInfoW(bar, static_cast<UINT>(pos), TRUE, &info)) continue;
      info.fType |= MFT_OWNERDRAW;
      ::SetMenuItemInfoW(bar, static_cast<UINT>(pos), TRUE, &info);
    }
    // Destroys a menu left from an earlier showing, but not when it is the very bar about to be
    // attached; Detach then lets go of that handle without destroying it.
    if (m_menuBar.m_hMenu && m_menuBar.m_hMenu != bar) m_menuBar.DestroyMenu();
    m_menuBar.Detach();
    m_menuBar.Attach(bar);
    m_menuBar.SetOwnerWindow(m_hWnd);
    m_menuBar.SetItemOffset(kCaptionExtra);
  }

  Invalidate();
  return TRUE;
}

int CTvxDialog::FindCaptionButton(int cmdId) const {
  for (int i = 0; i < m_arrButtons.GetSize(); ++i)
    if (Button(i)->nCmdId == cmdId) return i;
  return -1;
}

void CTvxDialog::EnableCaptionButton(int index, BOOL enabled) {
  // Enabling also drops a hot, pressed or held state back to normal.
  Button(index)->nState = enabled ? kTvxBtnNormal : kTvxBtnDisabled;
  // A wParam of 1 stands for the whole frame. The message is sent, not posted, so the new look is
  // on screen on return; without a window just the state is stored.
  if (m_hWnd && ::IsWindow(m_hWnd)) SendMessage(WM_NCPAINT, 1, 0);
}

void CTvxDialog::ShowCaptionButton(int index, BOOL visible) {
  Button(index)->bVisible = visible ? 1 : 0;
  if (m_hWnd && ::IsWindow(m_hWnd)) SendMessage(WM_NCPAINT, 1, 0);
}

CRect CTvxDialog::GetCaptionRect() const {
  CRect rc;
  GetWindowRect(&rc);
  // Moves the window rectangle to origin 0, 0, which turns screen into window coordinates.
  rc.OffsetRect(-rc.left, -rc.top);
  bool thick = (GetStyle() & WS_THICKFRAME) != 0;
  int fx = ::GetSystemMetrics(thick ? SM_CXFRAME : SM_CXDLGFRAME);
  int fy = ::GetSystemMetrics(thick ? SM_CYFRAME : SM_CYDLGFRAME);
  rc.left += fx;
  rc.right -= fx;
  rc.top += fy;
  // Excludes kCaptionExtra, which OnNcPaint adds for itself. With a 3-pixel frame, a caption
  // metric of 23 and a border of 1, the rectangle runs from 3 to 25.
  rc.bottom = rc.top + ::GetSystemMetrics(SM_CYCAPTION) - ::GetSystemMetrics(SM_CYBORDER);
  return rc;
}

CPoint CTvxDialog::GetCaptionButtonPos(int index) const {
  // Called for its range check alone, so a bad index throws before any geometry is computed.
  Button(index);
  CRect r = GetCaptionRect();
  // Centres the button in the taller caption, then moves it down by Scale(2). For a 22-pixel
  // caption and unscaled sizes: 2 + 27 * 0.5 - 21 * 0.5 = 5.
  int y = static_cast<int>(Scale(2) + (r.bottom + Scale(5) - r.top) * 0.5 - Scale(21) * 0.5);
  int x = r.right;
  // Buttons are laid out from the right edge in array order, and hidden ones take no room. With
  // r.right = 400 and 21-pixel buttons plus a gap of 2, close starts at 377 and maximise at 354;
  // with restore hidden, minimise follows at 331.
  for (int i = 0; i <= index; ++i) {
    const tagTvxBUTTON* b = Button(i);
    if (b->bVisible) x -= b->nWidth + Scale(2);
  }
  return CPoint(x, y);
}

int CTvxDialog::HitTestButton(CPoint pt) const {
  for (int i = 0; i < m_arrButtons.GetSize(); ++i) {
    const tagTvxBUTTON* b = Button(i);
    // A hidden button gets the same position as the visible one before it, so it must be skipped
    // or it could take that button's clicks.
    if (!b->bVisible) continue;
    CRect rc(GetCaptionButtonPos(i), CSize(b->nWidth, b->nHeight));
    if (rc.PtInRect(pt)) return i;
  }
  return -1;
}

CPoint CTvxDialog::CursorInWindow() const {
  CPoint pt;
  ::GetCursorPos(&pt);
  CRect wr;
  GetWindowRect(&wr);
  return pt - wr.TopLeft();
}

// Recomputes the hover and pressed states from the current cursor position and repaints just when
// one changed, since this runs on mouse movement. Disabled and held buttons keep their state.
void CTvxDialog::HotTrackButtons() {
  CPoint pt = CursorInWindow();
  bool changed = false;
  for (int i = 0; i < m_arrButtons.GetSize(); ++i) {
    tagTvxBUTTON* b = Button(i);
    if (!b->bVisible || b->nState == kTvxBtnDisabled) continue;
    CRect rc(GetCaptionButtonPos(i), CSize(b->nWidth, b->nHeight));
    int state;
    if (b->nState == kTvxBtnHeld)
      state = kTvxBtnHeld;
    else if (rc.PtInRect(pt))
      state = i == m_nPressedButton ? kTvxBtnPressed : kTvxBtnHot;
    else
      state = kTvxBtnNormal;
    if (state != b->nState) {
      b->nState = state;
      changed = true;
    }
  }
  if (changed) SendMessage(WM_NCPAINT, 1, 0);
}

void CTvxDialog::FreeCaptionButtons() {
  for (INT_PTR i = m_arrButtons.GetSize() - 1; i >= 0; --i) {
    auto* b = static_cast<tagTvxBUTTON*>(m_arrButtons.GetAt(i));
    if (b) {
      if (b->hImageList) ImageList_Destroy(b->hImageList);
      delete b;
    }
    m_arrButtons.RemoveAt(i);
  }
  if (m_hCaptionIcon) {
    DestroyIcon(m_hCaptionIcon);
    m_hCaptionIcon = nullptr;
  }
  // Null when the dialog had no WS_SYSMENU style.
  if (m_hSysMenu) {
    ::DestroyMenu(m_hSysMenu);
    m_hSysMenu = nullptr;
  }
}

// ---- Painting ------------------------------------------------------------------------------------
void CTvxDialog::OnNcPaint() {
  // Layers are painted back to front: caption band, side and bottom strips, frame gradients, icon,
  // buttons, text, menu bar. Each covers part of the one before, so the order matters.
  CWindowDC dc(this);
  CRect wr;
  GetWindowRect(&wr);
  const int w = wr.Width(), hw = wr.Height();
  CRect r = GetCaptionRect();
  r.bottom += kCaptionExtra;
  const int hc = r.Height();
  bool thick = (GetStyle() & WS_THICKFRAME) != 0;
  const int fx = ::GetSystemMetrics(thick ? SM_CXFRAME : SM_CXDLGFRAME);
  const int fy = ::GetSystemMetrics(thick ? SM_CYFRAME : SM_CYDLGFRAME);
  // Adjusting an empty client rectangle yields the platform's total frame: n is the caption plus
  // the top and bottom borders, e the width of one side border.
  CRect empty(0, 0, 0, 0);
  ::AdjustWindowRectEx(&empty, GetStyle(), FALSE, GetExStyle());
  const int n = empty.Height();
  const int e = empty.Width() / 2;
  int hue = 0, lightness = 0, sat = 0;
  // Hue and saturation alone are used below; the gradients supply their own lightness.
  Tvx_RGBtoHLS(m_clrCaption, hue, lightness, sat);

  // Caption band: each row fills down to the caption's bottom, so the last rows stay.
  for (int i = 0; i < n; ++i) {
    // The squared sine starts and ends gently: lightness is 10 at the first row, about 120 halfway
    // and close to 230 at the last.
    double s = std::sin(static_cast<double>(i) / n * kPi / 2);
    int l = GradientLightness(s * s);
    // An inactive window gets the same gradient 25 steps lighter, capped at 252.
    int shown = m_bActive ? l : std::min(l + 25, kTvxHlsMax);
    COLORREF color = Tvx_HLStoRGB(hue, shown, sat);
    Fill(dc, 0, i, w, hc + 4, color);
    // Both members end up with the last row's colour. PaintMenuBar reads m_clrMenuBar, so the bar
    // continues the caption's lower edge; m_clrFrame uses the unlightened value and is the same
    // for active and inactive windows.
    m_clrMenuBar = color;
    m_clrFrame = Tvx_HLStoRGB(hue, l, sat);
  }

  COLORREF band = Tvx_HLStoRGB(hue, 220, sat);
  Fill(dc, 0, n - 1, fx, hw, band);
  Fill(dc, w - fx, n - 1, w, hw, band);
  Fill(dc, 0, hw - fx, w, hw, band);

  // A one-pixel frame is its outermost column (row) alone.
  for (int i = 0; i < fx; ++i) {
    double t = fx > 1 ? static_cast<double>(i) / (fx - 1) : 0.0;
    COLORREF color = Tvx_HLStoRGB(hue, GradientLightness(std::sin(t * kPi / 2)), sat);
    // Inner columns start lower, which gives the side frames a slanted top. With n = 30 and fx = 3
    // they start at rows 0, 17 and 34.
    int f = static_cast<int>((n + 4) * t);
    Fill(dc, i, f, i + 1, hw, color);
    Fill(dc, w - i - 1, f, w - i, hw, color);
  }
  // The platform's border can be wider than the frame metric; the strip left between gradient and
  // client area gets the plain frame colour.
  if (e > fx) {
    Fill(dc, fx, n - e, e, hw, m_clrFrame);
    Fill(dc, w - e, n - e, w - fx, hw, m_clrFrame);
  }
  for (int i = 0; i < fy; ++i) {
    double t = fy > 1 ? static_cast<double>(i) / (fy - 1) : 0.0;
    COLORREF color = Tvx_HLStoRGB(hue, GradientLightness(std::sin(t * kPi / 2)), sat);
    // Each row is one pixel shorter at both ends than the row below it, so the bottom corners are
    // mitred.
    Fill(dc, i, hw - i - 1, w - i, hw - i, color);
  }
  if (e > fy) Fill(dc, e, hw - e, w - e, hw - fy, m_clrFrame);

  if (m_hCaptionIcon) {
    int x = static_cast<int>(fx + 2.5);
    int y = static_cast<int>(hc * 0.5 - ::GetSystemMetrics(SM_CXSIZE) * 0.25 + 2.5);
    ::DrawIconEx(dc, x, y, m_hCaptionIcon, Scale(16), Scale(16), 0, nullptr, DI_NORMAL);
  }

  int textRight = r.Width();
  for (int i = 0; i < m_arrButtons.GetSize(); ++i) {
    const tagTvxBUTTON* b = Button(i);
    if (!b->bVisible) continue;
    CPoint pos = GetCaptionButtonPos(i);
    // In an inactive window every button shows its disabled picture, though nState is unchanged
    // and clicks still count.
    HICON image = ImageList_GetIcon(b->hImageList, m_bActive ? b->nState : kTvxBtnDisabled, ILD_NORMAL);
    if (image) {
      Tvx_DlgScaleIcon(image);
      ::DrawIconEx(dc, pos.x, pos.y, image, Scale(21), Scale(21), 0, nullptr, DI_NORMAL);
      // ImageList_GetIcon creates a new icon on each call, and painting is frequent, so it must be
      // released here.
      DestroyIcon(image);
    }
    // Positions move left with the index, so this ends as the left edge of the leftmost visible
    // button, where the caption text has to stop.
    textRight = pos.x;
  }

  LOGFONTW lf{};
  m_fontCaption.GetLogFont(&lf);
  int g = std::abs(lf.lfHeight);
  // A box as high as the font, centred in the caption and moved down by 5. With g = 16 and hc = 27
  // it runs from 10 to 26.
  CRect text(fx + Scale(33), kCaptionExtra - static_cast<int>(g * 0.5 - hc * 0.5), textRight,
             static_cast<int>(g * 0.5 + hc * 0.5) + kCaptionExtra);
  CString caption;
  GetWindowText(caption);
  CFont* oldFont = m_fontCaption.m_hObject ? dc.SelectObject(&m_fontCaption) : nullptr;
  dc.SetBkMode(TRANSPARENT);
  const UINT format = DT_SINGLELINE | DT_BOTTOM | DT_END_ELLIPSIS;
  // The near-black text is a shadow: the same text follows in the caption's text colour, one pixel
  // up and to the left.
  dc.SetTextColor(RGB(10, 10, 10));
  dc.DrawText(caption, &text, format);
  text.OffsetRect(-1, -1);
  dc.SetTextColor(m_clrCaptionText);
  dc.DrawText(caption, &text, format);
  if (oldFont) dc.SelectObject(oldFont);

  PaintMenuBar();
  Invalidate();
}

void CTvxDialog::PaintMenuBar() {
  HMENU bar = ::GetMenu(m_hWnd);
  // Also called from menu messages, so a dialog without a menu bar has to be accepted here.
  if (!bar) return;
  CRect r = GetCaptionRect();
  int top = r.top + ::GetSystemMetrics(SM_CYCAPTION) + kCaptionExtra;
  CRect band(r.left, top, r.right, top + ::GetSystemMetrics(SM_CYMENU) + r.top);
  CWindowDC dc(this);
  dc.FillSolidRect(&band, m_clrMenuBar);
  HGDIOBJ oldFont = dc.SelectObject(::GetStockObject(DEFAULT_GUI_FONT));
  dc.SetBkMode(TRANSPARENT);
  int n = ::GetMenuItemCount(bar);
  for (int pos = 0; pos < n; ++pos) {
    wchar_t text[256] = {};
    ::GetMenuStringW(bar, static_cast<UINT>(pos), text, 256, MF_BYPOSITION);
    // Asks m_menuBar once OnInitDialog has attached this bar, and the menu's own flags otherwise.
    bool enabled = m_menuBar.m_hMenu == bar ? m_menuBar.IsItemEnabled(pos) != FALSE
                                            : !(::GetMenuState(bar, pos, MF_BYPOSITION) & MF_GRAYED);
    // Item text is grey for a disabled item and for the whole bar while the window is inactive.
    dc.SetTextColor(::GetSysColor(m_bActive && enabled ? COLOR_BTNTEXT : COLOR_GRAYTEXT));
    CRect rc(0, 0, 0, 0);
    m_menuBar.GetItemRect(pos, &rc);
    UINT state = ::GetMenuState(bar, static_cast<UINT>(pos), MF_BYPOSITION);
    if (enabled && (state & MFS_HILITE)) dc.FillSolidRect(&rc, ::GetSysColor(COLOR_MENUHILIGHT));
    dc.DrawText(text, -1, &rc, DT_CENTER | DT_VCENTER | DT_SINGLELINE | DT_END_ELLIPSIS);
  }
  dc.SelectObject(oldFont);
}

// ---- Messages ------------------------------------------------------------------------------------
void CTvxDialog::OnNcCalcSize(BOOL calcValid, NCCALCSIZE_PARAMS* params) {
  // On entry the first rectangle is the proposed window. Lowering its top by 5 before the base
  // class takes off the frame moves the client area's top down by the same 5 pixels.
  if (params) params->rgrc[0].top += kCaptionExtra;
  CDialogEx::OnNcCalcSize(calcValid, params);
}

BOOL CTvxDialog::OnNcActivate(BOOL active) {
  // The drawn state can differ from the real one: a disabled dialog is drawn inactive, and an
  // enabled one for which tvx_stay_active holds is drawn active.
  BOOL paint = active ? TRUE : FALSE;
  if (!IsWindowEnabled())
    paint = FALSE;
  else if (tvx_stay_active(m_hWnd))
    paint = TRUE;
  if ((paint != FALSE) != (m_bActive != 0)) {
    CDialogEx::OnNcActivate(paint);
    m_bActive = paint ? 1 : 0;
    SendMessage(WM_NCPAINT, 1, 0);
  }
  // Returning FALSE to a deactivation would block it, so TRUE is returned even when nothing is
  // redrawn.
  return TRUE;
}

LRESULT CTvxDialog::OnNcHitTest(CPoint pt) {
  // The platform sends a hit test as the mouse moves over the window, which makes this the hover
  // tracking for the caption. During mouse capture no hit tests come, and OnMouseMove takes over.
  HotTrackButtons();
  return CDialogEx::OnNcHitTest(pt);
}

void CTvxDialog::OnNcLButtonDown(UINT hit, CPoint pt) {
  CRect wr;
  GetWindowRect(&wr);
  // Non-client messages carry screen coordinates, whereas hit-testing wants them relative to the
  // window.
  int index = HitTestButton(pt - wr.TopLeft());
  if (index >= 0 && Button(index)->nState != kTvxBtnDisabled) {
    // With the capture, the release arrives in OnLButtonUp even when the pointer has left the
    // caption or the window.
    if (::GetCapture() != m_hWnd) SetCapture();
    m_nPressedButton = index;
    if (Button(index)->nState != kTvxBtnHeld) Button(index)->nState = kTvxBtnPressed;
    SendMessage(WM_NCPAINT, 1, 0);
  }
  CDialogEx::OnNcLButtonDown(hit, pt);
}

void CTvxDialog::OnMouseMove(UINT flags, CPoint pt) {
  if (m_nPressedButton >= 0 && ::GetCapture() == m_hWnd) HotTrackButtons();
  CDialogEx::OnMouseMove(flags, pt);
}

void CTvxDialog::OnLButtonUp(UINT flags, CPoint pt) {
  if (::GetCapture() == m_hWnd && m_nPressedButton >= 0) {
    ::ReleaseCapture();
    int pressed = m_nPressedButton;
    int cmdId = Button(pressed)->nCmdId;
    // The command may destroy the window, which clears m_hWnd. The local copy allows the test
    // below without touching a member.
    HWND self = m_hWnd;
    // The click counts when the button is released over the one it was pressed on; dragging off
    // cancels it.
    if (HitTestButton(CursorInWindow()) == pressed) SendMessage(WM_COMMAND, MAKEWPARAM(cmdId, 0), 0);
    if (!::IsWindow(self)) return;
    m_nPressedButton = -1;
    SendMessage(WM_NCPAINT, 1, 0);
  }
  CDialogEx::OnLButtonUp(flags, pt);
}

void CTvxDialog::OnSize(UINT type, int cx, int cy) {
  CDialogEx::OnSize(type, cx, cy);
  // Size messages also come before OnInitDialog has filled the array and after it was freed, when
  // Button would throw.
  if (!IsWindowVisible() || m_arrButtons.GetSize() < 4) return;
  m_bActive = 1;
  if (type == SIZE_MAXIMIZED) {
    // If maximise is hidden, nothing changes, so a dialog set up without size buttons does not
    // gain them here.
    if (Button(kTvxBtnMaximize)->bVisible) {
      ShowCaptionButton(kTvxBtnMinimize, TRUE);
      ShowCaptionButton(kTvxBtnMaximize, FALSE);
      ShowCaptionButton(kTvxBtnRestore, TRUE);
    }
  } else if (type == SIZE_MINIMIZED) {
    if (Button(kTvxBtnMinimize)->bVisible) {
      ShowCaptionButton(kTvxBtnMinimize, FALSE);
      ShowCaptionButton(kTvxBtnMaximize, TRUE);
      ShowCaptionButton(kTvxBtnRestore, TRUE);
    }
  } else if (Button(kTvxBtnRestore)->bVisible) {
    // Back at normal size: a visible restore button shows that the window was maximised or
    // minimised before.
    ShowCaptionButton(kTvxBtnMinimize, TRUE);
    ShowCaptionButton(kTvxBtnMaximize, TRUE);
    ShowCaptionButton(kTvxBtnRestore, FALSE);
  }
}

void CTvxDialog::OnCaptionClose() {
  // Ends the dialog directly, so an OnCancel override in a derived class does not run for this
  // button.
  EndDialog(IDCANCEL);
}
void CTvxDialog::OnCaptionMinimize() {
  ShowWindow(SW_MINIMIZE);
}
void CTvxDialog::OnCaptionMaximize() {
  ShowWindow(SW_MAXIMIZE);
}
void CTvxDialog::OnCaptionRestore() {
  ShowWindow(SW_RESTORE);
}

void CTvxDialog::OnInitMenuPopup(CMenu* menu, UINT index, BOOL sysMenu) {
  CDialogEx::OnInitMenuPopup(menu, index, sysMenu);
  // A system menu opened by OnNcRButtonUp is an ordinary pop-up to the platform, so it is
  // recognised by its handle as well as by the flag.
  bool isSystem = sysMenu || (m_hSysMenu && menu && menu->m_hMenu == m_hSysMenu);
  if (!isSystem) PaintMenuBar();
}

void CTvxDialog::OnExitMenuLoop(BOOL trackPopup) {
  CDialogEx::OnExitMenuLoop(trackPopup);
  // Redraws the bar without the highlight of the item that was open.
  PaintMenuBar();
}

void CTvxDialog::OnNcRButtonDown(UINT hit, CPoint pt) {
  CRect wr;
  GetWindowRect(&wr);
  // Remembers that the right button went down outside the caption buttons; the menu opens on
  // release if that press is still pending.
  if (HitTestButton(pt - wr.TopLeft()) < 0) m_bRButtonPending = 1;
  CDialogEx::OnNcRButtonDown(hit, pt);
}

void CTvxDialog::OnNcRButtonUp(UINT hit, CPoint pt) {
  if (m_bRButtonPending && m_hSysMenu) {
    m_bRButtonPending = 0;
    CRect wr;
    GetWindowRect(&wr);
    if (HitTestButton(pt - wr.TopLeft()) < 0) CMenu::FromHandle(m_hSysMenu)->TrackPopupMenu(TPM_RIGHTBUTTON, pt.x, pt.y, this);
  }
  // TrackPopupMenu runs its own message loop, in which the window may have been destroyed.
  if (::IsWindow(m_hWnd)) CDialogEx::OnNcRButtonUp(hit, pt);
}

void CTvxDialog::OnRButtonUp(UINT flags, CPoint pt) {
  // A release over the client area cancels the pending press, so a later release in the caption
  // does not open the menu by itself.
  m_bRButtonPending = 0;
  CDialogEx::OnRButtonUp(flags, pt);
}

void CTvxDialog::OnSysCommand(UINT id, LPARAM l) {
  CDialogEx::OnSysCommand(id, l);
}

// The framework finds the menu of an owner-drawn item by command id, which a pop-up item of the
// menu bar does not have: the bar's own items are measured here.
void CTvxDialog::OnMeasureItem(int id, LPMEASUREITEMSTRUCT mis) {
  // Matches the item by its id in the bar; items that are not on the bar itself fall through to
  // the framework.
  if (mis && mis->CtlType == ODT_MENU && m_menuBar.m_hMenu) {
    int n = ::GetMenuItemCount(m_menuBar.m_hMenu);
    for (int pos = 0; pos < n; ++pos)
      if (m_menuBar.GetItemIdAt(pos) == mis->itemID) {
        m_menuBar.MeasureItem(mis);
        return;
      }
  }
  CDialogEx::OnMeasureItem(id, mis);
}
