// The command dialog's painting: outline, body, title strip, the per-template pictures, the drawing
// or slide preview of the placement commands, and the self-drawn tiles.
#include <algorithm>
#include <cwchar>
#include <cwctype>
#include <string>

#include "cmddlg.h"
#include "tvx_slide.h"

#ifndef FILE_FLAG_SEQUENTIAL_SCAN
#define FILE_FLAG_SEQUENTIAL_SCAN 0x08000000
#endif

namespace {

int U(int n) {
  return Tvx_DispUnit(n);
}

// GetWindowRect reports screen coordinates. Mapping both corners from the null window into the
// given one yields client coordinates, which is what the paint DC needs.
CRect ClientRectOf(HWND h, HWND in) {
  CRect r;
  ::GetWindowRect(h, &r);
  ::MapWindowPoints(nullptr, in, reinterpret_cast<LPPOINT>(&r), 2);
  return r;
}

// A null handle or a failed query yields a 0 by 0 size, so OnPaint can measure m_hPicture before
// it tests the handle.
CSize BitmapSize(HBITMAP bmp) {
  BITMAP bm{};
  if (!bmp || !::GetObjectW(bmp, sizeof bm, &bm)) return CSize(0, 0);
  return CSize(bm.bmWidth, bm.bmHeight);
}

// Copies part of a bitmap stretched into the destination rectangle.
void StretchBitmap(HDC dc, HBITMAP bmp, const CRect& dst, int sx, int sy, int sw, int sh) {
  // The bitmap stays owned by the caller. It is deselected again before the memory DC is deleted,
  // so it can be selected elsewhere afterwards.
  HDC mem = ::CreateCompatibleDC(dc);
  if (!mem) return;
  HGDIOBJ old = ::SelectObject(mem, bmp);
  ::StretchBlt(dc, dst.left, dst.top, dst.Width(), dst.Height(), mem, sx, sy, sw, sh, SRCCOPY);
  ::SelectObject(mem, old);
  ::DeleteDC(mem);
}

// Icons are drawn at a fixed 32 by 32 pixels, not scaled through U(). A null icon draws nothing,
// so tiles without a picture need no check by the caller.
void DrawTileIcon(HDC dc, HICON icon, int x, int y, bool disabled) {
  if (!icon) return;
  if (disabled)
    ::DrawStateW(dc, nullptr, nullptr, reinterpret_cast<LPARAM>(icon), 0, x, y, 32, 32,
                 DST_ICON | DSS_DISABLED);
  else
    ::DrawIconEx(dc, x, y, icon, 32, 32, 0, nullptr, DI_NORMAL);
}

// Assembles the value byte by byte, lowest byte first, so the buffer needs no alignment: 10 02 00
// 00 in hex gives 0x210.
std::uint32_t Le32(const BYTE* p) {
  return static_cast<std::uint32_t>(p[0]) | (static_cast<std::uint32_t>(p[1]) << 8) |
         (static_cast<std::uint32_t>(p[2]) << 16) | (static_cast<std::uint32_t>(p[3]) << 24);
}

}  // namespace

// An explicit biClrUsed wins over the bit depth. With biClrUsed 0, an 8-bit image has 256 entries
// and a 24-bit image has none.
int Tvx_DibColorCount(const BITMAPINFOHEADER* bih) {
  if (!bih) return 0;
  if (bih->biClrUsed) return static_cast<int>(bih->biClrUsed);
  switch (bih->biBitCount) {
    case 1:
      return 2;
    case 4:
      return 16;
    case 8:
      return 256;
    default:
      return 0;
  }
}

// Both handles are reset to null, so repeated calls are harmless. The remembered path stays, but
// DrawDwgPreview also requires m_hPreviewMem before it counts a match as cached.
void CTvxCmdDlg::FreePreview() {
  if (m_hPreviewFile && m_hPreviewFile != INVALID_HANDLE_VALUE) ::CloseHandle(m_hPreviewFile);
  m_hPreviewFile = nullptr;
  if (m_hPreviewMem) ::GlobalFree(m_hPreviewMem);
  m_hPreviewMem = nullptr;
}

// Keeps the preview image of the last drawing in m_hPreviewMem, so repaints with the same path
// draw from memory without touching the disk. Returns true only when the image passed the checks
// and was handed to GDI.
bool CTvxCmdDlg::DrawDwgPreview(CDC* dc, const TCHAR* path) {
  if (!dc || !path) return false;
  if (!(m_hPreviewMem && m_strPreviewFile.CompareNoCase(path) == 0)) {
    FreePreview();
    m_strPreviewFile = path;
    m_hPreviewFile = ::CreateFileW(path, GENERIC_READ, FILE_SHARE_READ, nullptr, OPEN_EXISTING,
                                   FILE_FLAG_SEQUENTIAL_SCAN, nullptr);
    if (m_hPreviewFile == INVALID_HANDLE_VALUE || !m_hPreviewFile) {
      m_hPreviewFile = nullptr;
      return false;
    }
    // Seeks from the start of the file and succeeds only if all requested bytes arrive, so a
    // truncated file counts as a failure.
    auto readAt = [&](DWORD at, void* buf, DWORD n) {
      DWORD got = 0;
      return ::SetFilePointer(m_hPreviewFile, static_cast<LONG>(at), nullptr, FILE_BEGIN) == at &&
             ::ReadFile(m_hPreviewFile, buf, n, &got, nullptr) && got == n;
    };
    bool ok = false;
    BYTE version[6];
    BYTE word[8];
    if (readAt(0, version, 6)) {
      // The four characters after the first two form the version number: "AC1015" gives 1015,
      // which passes the 1012 minimum. A non-digit clears the flag, and the number is then
      // ignored.
      int number = 0;
      bool digits = true;
      for (int i = 2; i < 6; ++i) {
        digits = digits && version[i] >= '0' && version[i] <= '9';
        number = number * 10 + (version[i] - '0');
      }
      if (digits && number >= 1012 && readAt(13, word, 4)) {
        // Two hops lead to the image: the value at offset 13 locates a directory, and the eight
        // bytes at 31 past it hold the image's start and size.
        const DWORD directory = Le32(word);
        if (readAt(directory + 31, word, 8)) {
          const DWORD start = Le32(word), size = Le32(word + 4);
          // The lower size limit guarantees that a whole BITMAPINFOHEADER is present before its
          // fields are read; the upper one keeps the allocation below 64 MB.
          if (start >= 13 && size >= sizeof(BITMAPINFOHEADER) && size < 0x4000000) {
            m_hPreviewMem = ::GlobalAlloc(GMEM_MOVEABLE, size + 1024);
            if (void* p = m_hPreviewMem ? ::GlobalLock(m_hPreviewMem) : nullptr) {
              ok = readAt(start, p, size);
              ::GlobalUnlock(m_hPreviewMem);
            }
          }
        }
      }
    }
    ::CloseHandle(m_hPreviewFile);
    // The handle must be null once closed, because FreePreview below would otherwise close it a
    // second time.
    m_hPreviewFile = nullptr;
    if (!ok) {
      FreePreview();
      return false;
    }
  }
  auto* bytes = static_cast<BYTE*>(::GlobalLock(m_hPreviewMem));
  if (!bytes) {
    FreePreview();
    return false;
  }
  auto* bmi = reinterpret_cast<BITMAPINFO*>(bytes);
  // This reference points into the locked block, so it must not be used after GlobalUnlock.
  const BITMAPINFOHEADER& h = bmi->bmiHeader;
  const SIZE_T held = ::GlobalSize(m_hPreviewMem);
  const int colors = Tvx_DibColorCount(&h);
  // A DIB stored top-down has a negative height, so the magnitude is what gets range-checked and
  // passed as the source height.
  const long width = h.biWidth, height = std::labs(static_cast<long>(h.biHeight));
  // Pixel data follows the header and colour table. An 8-bit image with a 40-byte header and a
  // full table starts at 40 + 256 * 4 = 1064.
  const SIZE_T header = h.biSize + static_cast<SIZE_T>(colors) * sizeof(RGBQUAD);
  bool ok = width >= 8 && width <= 800 && height >= 8 && height <= 600 &&
            h.biSize >= sizeof(BITMAPINFOHEADER) && colors >= 0 && colors <= 256 && header < held;
  if (ok) {
    auto* table = reinterpret_cast<RGBQUAD*>(bytes + h.biSize);
    // Moves the first pure black entry found after entry 0 into entry 0 without touching the
    // pixels, so pixels of index 0 turn black and those of the swapped index take the old colour
    // 0. The edit stays in the cached block; a later paint can only swap black with black, so the
    // picture does not change between repaints.
    for (int i = 1; i < std::min(colors, 256); ++i) {
      if (table[i].rgbBlue == 0 && table[i].rgbGreen == 0 && table[i].rgbRed == 0) {
        std::swap(table[0], table[i]);
        break;
      }
    }
    // This mode combines dropped pixels with OR when shrinking, so thin light lines on a dark
    // ground survive.
    int oldMode = ::SetStretchBltMode(dc->m_hDC, WHITEONBLACK);
    ::StretchDIBits(dc->m_hDC, m_rcPreview.left, m_rcPreview.top, m_rcPreview.Width(), m_rcPreview.Height(),
                    0, 0, static_cast<int>(width), static_cast<int>(height), bytes + header, bmi,
                    DIB_RGB_COLORS, SRCCOPY);
    ::SetStretchBltMode(dc->m_hDC, oldMode);
  }
  ::GlobalUnlock(m_hPreviewMem);
  // Dropping a rejected image means the next call reads the file again instead of reusing bad
  // data.
  if (!ok) FreePreview();
  return ok;
}

// Paints back to front: outline, body, title button, label and title, pictures, then tiles. Later
// steps cover earlier ones, so the order matters.
void CTvxCmdDlg::OnPaint() {
  CPaintDC paint(this);
  HDC dc = paint.m_hDC;
  const CPoint* P = m_outline;
  // Tells which outline point bounds the body on the left: P[1] when true, P[0] when false. The
  // title button and tab label follow the same choice.
  const bool bodyRight = m_nDockSide != 2 && m_nPlaceMode != 3;
  // Colour: the stand-in display has no palette, so the dialog colour is used as it is.
#ifdef TVX_GUI_TABBAR
  // No stored colour (0x27FFFFFF) paints as its colour part.
  const COLORREF color = m_crColor & 0xFFFFFF;
#else
  const COLORREF color = m_crColor;
#endif

  // Frame.
  HBRUSH fill = ::CreateSolidBrush(color);
  HGDIOBJ oldBrush = ::SelectObject(dc, fill);
  // With the null pen the polygon is filled without a border; the black edge comes from FrameRgn.
  HGDIOBJ oldPen = ::SelectObject(dc, ::GetStockObject(NULL_PEN));
  ::Polygon(dc, P, 8);
  ::SelectObject(dc, oldPen);
  ::SelectObject(dc, oldBrush);
  ::DeleteObject(fill);
  if (m_hRegion) ::FrameRgn(dc, m_hRegion, static_cast<HBRUSH>(::GetStockObject(BLACK_BRUSH)), 1, 1);
#ifdef TVX_GUI_TABBAR
  {
    // The tab-bar GUI's dialog is a plain rectangle framed in black.
    CRect outer;
    ::GetClientRect(m_hWnd, &outer);
    ::FrameRect(dc, &outer, static_cast<HBRUSH>(::GetStockObject(BLACK_BRUSH)));
  }
#endif

  // Body.
  CRect client;
  ::GetClientRect(m_hWnd, &client);
  CRect body;
  // In this mode the body's lower edge follows the client area instead of outline point P[6].
  if (m_nPlaceMode == 3)
    body = CRect(P[0].x + U(6), P[0].y + U(32), P[1].x - U(6), client.bottom - U(6));
  else if (bodyRight)
    body = CRect(P[1].x + U(6), P[0].y + U(32), P[0].x - U(6), P[6].y - U(6));
  else
    body = CRect(P[0].x + U(6), P[0].y + U(32), P[1].x - U(6), P[6].y - U(6));
  CRect face = body;
  face.InflateRect(U(1), U(1));
  ::FillRect(dc, &face, ::GetSysColorBrush(COLOR_BTNFACE));
#ifdef TVX_GUI_TABBAR
  ::FrameRect(dc, &face, static_cast<HBRUSH>(::GetStockObject(BLACK_BRUSH)));
#endif

  // Title button with the command's cell of the title strip.
  const int E = bodyRight ? P[1].x : P[0].x;
  CRect button(E + U(6), U(4), E + U(28), U(25));
  if (m_hTitleBitmap) {
    CRect frame = button;
    ::DrawFrameControl(dc, &frame, DFC_BUTTON, DFCS_BUTTONPUSH);
    frame.DeflateRect(2, 2);
    // The last two digits select a 16-pixel cell, counted from 1: 312 gives cell 12, copied from x
    // = 176. A multiple of 100 gives 0 and leaves the button blank.
    const int cell = m_nCmdNumber % 100;
    if (cell >= 1)
      StretchBitmap(dc, m_hTitleBitmap, CRect(frame.left, frame.top, frame.left + 16, frame.top + 15),
                    16 * (cell - 1), 0, 16, 15);
  }

  // Tab label.
  if (m_nPlaceMode != 3) {
    HGDIOBJ oldFont = ::SelectObject(dc, ::GetStockObject(DEFAULT_GUI_FONT));
    ::SetTextColor(dc, RGB(0, 0, 0));
    ::SetBkMode(dc, TRANSPARENT);
    const int x = bodyRight ? P[3].x + U(20) : P[3].x - U(8);
    ::TextOutW(dc, x, P[3].y + U(2), L"コマンド", 4);
    ::SelectObject(dc, oldFont);
  }

  // Title, shadowed.
  if (m_hTitle) {
    std::wstring title = tvx_window_text(m_hTitle).substr(0, 80);
    // Surrounding brackets are stripped, so "[A]" shows as "A". Titles of one or two characters
    // are not drawn at all.
    if (title.size() > 2) {
      if (title.front() == L'[') title.erase(0, 1);
      if (!title.empty() && title.back() == L']') title.pop_back();
      HGDIOBJ oldFont = ::SelectObject(dc, m_font14.GetSafeHandle());
      SIZE extent{};
      ::GetTextExtentPoint32W(dc, title.c_str(), static_cast<int>(title.size()), &extent);
      // A title too wide for the larger font falls back to m_font12. oldFont still holds the DC's
      // original font, so the restore works in both cases.
      if (extent.cx > std::abs(P[0].x - P[1].x) - U(24) - button.left)
        ::SelectObject(dc, m_font12.GetSafeHandle());
      ::SetBkMode(dc, TRANSPARENT);
      ::SetTextColor(dc, RGB(0, 0, 0));
      ::TextOutW(dc, button.left + U(25), button.top + U(3), title.c_str(), static_cast<int>(title.size()));
      ::SetTextColor(dc, RGB(255, 255, 255));
      ::TextOutW(dc, button.left + U(24), button.top + U(2), title.c_str(), static_cast<int>(title.size()));
      ::SelectObject(dc, oldFont);
    }
  }

  // Pictures by template.
  auto tileRect = [&](int n) {
    HWND h = ::GetDlgItem(m_hWnd, kTvxTileBase + n);
    // A missing tile control gives an empty rectangle at the origin.
    return h ? ClientRectOf(h, m_hWnd) : CRect(0, 0, 0, 0);
  };
  const CSize picture = BitmapSize(m_hPicture);
  if ((m_nTemplateId == 5401 || m_nTemplateId == 5111) && m_hPicture && !m_tiles.empty() &&
      m_tiles.front()->m_bShown) {
    CRect t1 = tileRect(1);
    if (m_nTemplateId == 5401) {
      CRect t10 = tileRect(10);
      StretchBitmap(dc, m_hPicture, CRect(t1.left + 1, t1.top + 2, t10.left + 10, t10.top + 8), 0, 0,
                    picture.cx, picture.cy);
    } else {
      CRect t5 = tileRect(5);
      StretchBitmap(dc, m_hPicture, CRect(t5.left - 2, t1.top - 4, t1.right, t5.top + 14), 0, 0, picture.cx,
                    picture.cy);
    }
  } else if (m_nTemplateId == 5304 && m_hPicture) {
    HWND text2 = ::GetDlgItem(m_hWnd, kTvxTextBase + 2);
    if (text2 && ::IsWindowVisible(text2)) {
      long k = std::wcstol(tvx_window_text(text2).c_str(), nullptr, 10);
      // Non-numeric text parses as 0 and larger numbers stop at 3, so the source stays within four
      // 64-pixel cells: "2" copies from x = 128, "9" from x = 192.
      k = std::clamp(k, 0L, 3L);
      CRect dst = m_rcPreview;
      dst.DeflateRect(2, 2);
      StretchBitmap(dc, m_hPicture, dst, static_cast<int>(64 * k), 0, 64, picture.cy);
      CRect edge = m_rcPreview;
      ::DrawEdge(dc, &edge, EDGE_SUNKEN, BF_RECT);
    }
  } else if ((m_nTemplateId == 5601 || m_nTemplateId == 5634) && m_hPreviewPath) {
    const std::wstring path = tvx_window_text(m_hPreviewPath).substr(0, 255);
    std::wstring upper = path;
    for (wchar_t& ch : upper) ch = static_cast<wchar_t>(std::towupper(ch));
    // The file is opened by the path as given: the file system tells cases apart.
    if (!path.empty() && upper != L"DWGVIEW" &&
        ::GetFileAttributesW(path.c_str()) != INVALID_FILE_ATTRIBUTES && upper.size() >= 4) {
      const std::wstring ext = upper.substr(upper.size() - 4);
      if (ext == L".DWG") {
        DrawDwgPreview(&paint, path.c_str());
      } else if (ext == L".SLD") {
        auto* slide = new CSlide();
        CString error;
        // The slide is loaded again on every paint and fills the path control's own rectangle,
        // whereas the drawing preview is cached and fills m_rcPreview.
        if (slide->Load(path.c_str(), error)) slide->Draw(&paint, ClientRectOf(m_hPreviewPath, m_hWnd), TRUE);
        delete slide;
      }
    }
  }

  // Self-drawn tiles.
  for (CDlgRBtn* t : m_tiles) {
    CRect r = ClientRectOf(t->m_hWnd, m_hWnd);
    const int s = static_cast<int>(::SendMessageW(t->m_hWnd, BM_GETCHECK, 0, 0));
    const bool disabled = t->m_bDisabled != 0;
    if (t->m_nStyle == 1 || t->m_nStyle == 2) {
      if (!t->m_bShown) continue;
      // Style 1 tiles borrow the icons of the first tile, while style 2 tiles use their own. Icon
      // 1 shows the checked state, icon 0 any other.
      CDlgRBtn* owner = t->m_nStyle == 1 ? m_tiles.front() : t;
      DrawTileIcon(dc, owner->m_hIcon[s == 1 ? 1 : 0], r.left, r.top, disabled);
      continue;
    }
    // A hidden push-button tile is erased with the body colour; hidden tiles of styles 1 and 2
    // were skipped above without painting.
    if (!t->m_bShown) {
      ::FillRect(dc, &r, ::GetSysColorBrush(COLOR_BTNFACE));
      continue;
    }
    UINT state = DFCS_BUTTONPUSH;
    if (s == 1) state |= DFCS_PUSHED;
    // Check state 2 is the indeterminate one, drawn pressed and greyed.
    if (s == 2) state |= DFCS_PUSHED | DFCS_INACTIVE;
    CRect frame = r;
    ::DrawFrameControl(dc, &frame, DFC_BUTTON, state);
    int x = r.left + (r.Width() - U(32)) / 2, y = r.top + (r.Height() - U(32)) / 2;
    // The icon shifts two pixels right and down to follow the pressed frame.
    if (s == 1 || s == 2) x += 2, y += 2;
    DrawTileIcon(dc, t->m_hIcon[0], x, y, disabled);
  }
}
