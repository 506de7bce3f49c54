#include "tvx_dpi.h"

#include <cstdlib>
#include <cstring>

#include "mfc/resources.h"

namespace {

// Templates are byte streams with 16- and 32-bit fields at any even offset.
WORD Word(const BYTE* p) {
  WORD w;
  std::memcpy(&w, p, sizeof w);
  return w;
}
DWORD Dword(const BYTE* p) {
  DWORD d;
  std::memcpy(&d, p, sizeof d);
  return d;
}
const BYTE* Align4(const BYTE* base, const BYTE* p) {
  std::size_t off = static_cast<std::size_t>(p - base);
  return base + ((off + 3) & ~static_cast<std::size_t>(3));
}
// An ordinal (0xFFFF and a word) or a zero-terminated UTF-16 string; empty when the first word is 0.
const BYTE* SkipSzOrOrd(const BYTE* p, bool* empty = nullptr) {
  WORD first = Word(p);
  if (empty) *empty = first == 0;
  if (first == 0xFFFF) return p + 4;
  while (Word(p) != 0) p += 2;
  return p + 2;
}
const BYTE* ReadString(const BYTE* p, CString* out) {
  CString text;
  while (WORD w = Word(p)) {
    text += static_cast<wchar_t>(w);
    p += 2;
  }
  if (out) *out = text;
  return p + 2;
}
bool IsExtended(const BYTE* t) {
  return Word(t + 2) == 0xFFFF;
}

// Header fields and the address after the caption.
struct Header {
  bool extended;
  DWORD style, exStyle;
  int items, cx, cy;
  bool hasMenu;
  const BYTE* afterCaption;
};
Header ReadHeader(const BYTE* t) {
  Header h{};
  h.extended = IsExtended(t);
  const BYTE* p;
  if (h.extended) {
    h.exStyle = Dword(t + 8);
    h.style = Dword(t + 12);
    h.items = Word(t + 16);
    h.cx = static_cast<short>(Word(t + 22));
    h.cy = static_cast<short>(Word(t + 24));
    p = t + 26;
  } else {
    h.style = Dword(t);
    h.exStyle = Dword(t + 4);
    h.items = Word(t + 8);
    h.cx = static_cast<short>(Word(t + 14));
    h.cy = static_cast<short>(Word(t + 16));
    p = t + 18;
  }
  bool noMenu = true;
  p = SkipSzOrOrd(p, &noMenu);  // menu
  h.hasMenu = !noMenu;
  p = SkipSzOrOrd(p);  // window class
  p = SkipSzOrOrd(p);  // caption
  h.afterCaption = p;
  return h;
}

// One control entry of either form.
struct Item {
  int id, x, y, cx, cy;
  const BYTE* next;  // the following entry (aligned)
};
Item ReadItem(const BYTE* base, const BYTE* p, bool extended) {
  Item it{};
  const BYTE* q;
  if (extended) {
    it.x = static_cast<short>(Word(p + 12));
    it.y = static_cast<short>(Word(p + 14));
    it.cx = static_cast<short>(Word(p + 16));
    it.cy = static_cast<short>(Word(p + 18));
    it.id = static_cast<int>(Dword(p + 20));
    q = p + 24;
  } else {
    it.x = static_cast<short>(Word(p + 8));
    it.y = static_cast<short>(Word(p + 10));
    it.cx = static_cast<short>(Word(p + 12));
    it.cy = static_cast<short>(Word(p + 14));
    it.id = Word(p + 16);
    q = p + 18;
  }
  q = SkipSzOrOrd(q);  // class
  q = SkipSzOrOrd(q);  // title
  WORD extra = Word(q);
  if (extended)
    q += 2 + extra;
  else
    q += extra ? extra : 2;  // the plain form's size counts its own word
  it.next = Align4(base, q);
  return it;
}

// The child with the control id, searched in window order from `from` (null: the first child).
HWND FindChild(HWND dialog, HWND from, int id) {
  HWND child = from ? GetWindow(from, GW_HWNDNEXT) : GetWindow(dialog, GW_CHILD);
  for (; child; child = GetWindow(child, GW_HWNDNEXT))
    if (GetDlgCtrlID(child) == id) return child;
  return nullptr;
}

using PFN_GetDpiForMonitor = HRESULT (*)(HMONITOR monitor, int dpiType, UINT* dpiX, UINT* dpiY);

}  // namespace

void Tvx_GetDpi(HWND window, int* dpiX, int* dpiY) {
  if (HMODULE shcore = GetModuleHandleW(L"Shcore.dll")) {
    auto fn = reinterpret_cast<PFN_GetDpiForMonitor>(
        reinterpret_cast<void*>(GetProcAddress(shcore, "GetDpiForMonitor")));
    UINT x = 0, y = 0;
    if (fn && fn(MonitorFromWindow(window, MONITOR_DEFAULTTONEAREST), 0, &x, &y) == S_OK) {
      *dpiX = static_cast<int>(x);
      *dpiY = static_cast<int>(y);
      return;
    }
  }
  HDC screen = GetDC(nullptr);
  *dpiX = GetDeviceCaps(screen, LOGPIXELSX);
  *dpiY = GetDeviceCaps(screen, LOGPIXELSY);
  ReleaseDC(nullptr, screen);
}

int CTvxDpi::Init(HWND window) {
  int x = 0, y = 0;
  Tvx_GetDpi(window, &x, &y);
  m_nDpiX = x;
  m_nDpiY = y;
  m_nPercent = MulDiv(x, 100, 96);
  if (m_nFirstPercent == 0) m_nFirstPercent = m_nPercent;
  m_nMode = 1;
  return m_nPercent;
}

int CTvxDpi::Scale(int value) const {
  if (m_nMode == 0) return value;
  return MulDiv(value, m_nMode == 1 ? m_nFirstPercent : m_nPercent, 100);
}

void Tvx_ReadDlgTemplateFont(const void* dialogTemplate, TvxDlgFontDesc* font) {
  const BYTE* t = static_cast<const BYTE*>(dialogTemplate);
  Header h = ReadHeader(t);
  *font = TvxDlgFontDesc{};
  font->extended = h.extended;
  font->style = h.style;
  font->exStyle = h.exStyle;
  font->cx = h.cx;
  font->cy = h.cy;
  font->hasMenu = h.hasMenu;
  if (!(h.style & DS_SETFONT)) return;
  const BYTE* p = h.afterCaption;
  font->pointSize = std::abs(static_cast<short>(Word(p)));
  p += 2;
  if (h.extended) {
    font->weight = Word(p);
    font->italic = p[2] != 0;
    p += 4;  // weight, italic, character set
  } else {
    font->weight = 0;
    font->italic = false;
  }
  ReadString(p, &font->faceName);
}

const BYTE* Tvx_DlgTemplateFirstItem(const void* dialogTemplate) {
  const BYTE* t = static_cast<const BYTE*>(dialogTemplate);
  Header h = ReadHeader(t);
  const BYTE* p = h.afterCaption;
  if (h.style & DS_SETFONT) {
    p += h.extended ? 6 : 2;
    p = ReadString(p, nullptr);
  }
  return Align4(t, p);
}

void Tvx_MeasureDlgBaseUnits(HDC dc, HFONT font, int* baseWidth, int* baseHeight) {
  static const wchar_t kSample[] =
      L"abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZあいうえおかきくけこ美しい文字列を追加済";
  HGDIOBJ old = SelectObject(dc, font);
  TEXTMETRICW tm{};
  GetTextMetricsW(dc, &tm);
  SIZE extent{};
  GetTextExtentPoint32W(dc, kSample, static_cast<int>(wcslen(kSample)), &extent);
  *baseWidth = (extent.cx / 36 + 1) / 2;
  *baseHeight = tm.tmHeight;
  SelectObject(dc, old);
}

void CTvxDlgFont::Attach(HINSTANCE instance, HWND dialog, UINT templateId, double dpi) {
  if (m_hDialog) Detach();
  m_hInstance = instance;
  m_nTemplateId = static_cast<std::int32_t>(templateId);
  m_hDialog = dialog;

  HRSRC res = FindResourceW(instance, MAKEINTRESOURCE(templateId), RT_DIALOG);
  HGLOBAL loaded = res ? LoadResource(instance, res) : nullptr;
  const BYTE* tpl = loaded ? static_cast<const BYTE*>(LockResource(loaded)) : nullptr;
  if (!tpl) {
    m_hDialog = nullptr;  // nothing was attached
    AfxThrowInvalidArgException();
    return;
  }

  TvxDlgFontDesc desc;
  Tvx_ReadDlgTemplateFont(tpl, &desc);
  m_hScaledFont =
      CreateFontW(-static_cast<int>(desc.pointSize * dpi / 72.0 + 0.5), 0, 0, 0, desc.weight, desc.italic,
                  FALSE, FALSE, DEFAULT_CHARSET, OUT_DEFAULT_PRECIS, CLIP_DEFAULT_PRECIS, DEFAULT_QUALITY,
                  DEFAULT_PITCH | FF_DONTCARE, desc.faceName);
  m_hPrevFont = reinterpret_cast<HFONT>(SendMessageW(dialog, WM_GETFONT, 0, 0));
  SendMessageW(dialog, WM_SETFONT, reinterpret_cast<WPARAM>(m_hScaledFont), TRUE);

  PAINTSTRUCT ps{};
  HDC dc = BeginPaint(dialog, &ps);
  int baseW = 0, baseH = 0;
  Tvx_MeasureDlgBaseUnits(dc, m_hScaledFont, &baseW, &baseH);
  EndPaint(dialog, &ps);

  RECT rc{};
  GetClientRect(dialog, &rc);
  rc.right = rc.left + static_cast<int>(desc.cx * baseW * 0.25 + 0.5);
  rc.bottom = rc.top + static_cast<int>(desc.cy * baseH * 0.125 + 0.5);
  POINT topLeft{rc.left, rc.top}, bottomRight{rc.right, rc.bottom};
  ClientToScreen(dialog, &topLeft);
  ClientToScreen(dialog, &bottomRight);
  rc = RECT{topLeft.x, topLeft.y, bottomRight.x, bottomRight.y};
  AdjustWindowRectEx(&rc, desc.style, desc.hasMenu, desc.exStyle);
  MoveWindow(dialog, rc.left, rc.top, rc.right - rc.left, rc.bottom - rc.top, TRUE);

  int count = static_cast<int>(desc.extended ? Word(tpl + 16) : Word(tpl + 8));
  const BYTE* entry = Tvx_DlgTemplateFirstItem(tpl);
  HWND previous = nullptr;
  for (int i = 0; i < count; ++i) {
    Item it = ReadItem(tpl, entry, desc.extended);
    HWND child = FindChild(dialog, previous, it.id);
    if (!child) break;
    MoveWindow(child, static_cast<int>(it.x * baseW * 0.25 + 0.5),
               static_cast<int>(it.y * baseH * 0.125 + 0.5), static_cast<int>(it.cx * baseW * 0.25 + 0.5),
               static_cast<int>(it.cy * baseH * 0.125 + 0.5), TRUE);
    SendMessageW(child, WM_SETFONT, reinterpret_cast<WPARAM>(m_hScaledFont), TRUE);
    previous = child;
    entry = it.next;
  }
}

void CTvxDlgFont::Detach() {
  if (!m_hDialog) return;
  SendMessageW(m_hDialog, WM_SETFONT, reinterpret_cast<WPARAM>(m_hPrevFont), TRUE);
  HRSRC res = FindResourceW(m_hInstance, MAKEINTRESOURCE(m_nTemplateId), RT_DIALOG);
  HGLOBAL loaded = res ? LoadResource(m_hInstance, res) : nullptr;
  if (const BYTE* tpl = loaded ? static_cast<const BYTE*>(LockResource(loaded)) : nullptr) {
    bool extended = IsExtended(tpl);
    int count = static_cast<int>(extended ? Word(tpl + 16) : Word(tpl + 8));
    const BYTE* entry = Tvx_DlgTemplateFirstItem(tpl);
    HWND previous = nullptr;
    for (int i = 0; i < count; ++i) {
      Item it = ReadItem(tpl, entry, extended);
      HWND child = FindChild(m_hDialog, previous, it.id);
      if (!child) break;
      SendMessageW(child, WM_SETFONT, reinterpret_cast<WPARAM>(m_hPrevFont), TRUE);
      previous = child;
      entry = it.next;
    }
  }
  if (m_hScaledFont) DeleteObject(m_hScaledFont);
  m_hDialog = nullptr;
  m_hScaledFont = nullptr;
  m_hPrevFont = nullptr;
}
