// Slide files as the host writes them: little-endian; a 17-byte identification beginning with
// "AutoCAD Slide", type (17), level (18), high x and y dots (19, 21), aspect ratio x 10,000,000 (23),
// hardware fill and byte-order words (27, 29, not read), then records from offset 31. Each record
// begins with a 16-bit word whose high byte is its type.
#include "tvx_slide.h"

#include <cmath>
#include <cstdint>
#include <cstring>
#include <cwchar>
#include <memory>
#include <vector>

namespace {

const int kMinFileSize = 34;
const int kRecordsAt = 31;

int Word(const BYTE* p, int at) {
  return p[at] | (p[at + 1] << 8);
}

int Offset(const BYTE* p, int at) {
  return static_cast<signed char>(p[at]);
}

// The RGB of a colour index of the host's palette.
COLORREF IndexColor(int index) {
  Adesk::UInt32 rgb = AcCmEntityColor::lookUpRGB(static_cast<Adesk::UInt8>(index));
  return RGB((rgb >> 16) & 0xFF, (rgb >> 8) & 0xFF, rgb & 0xFF);
}

// The host's drawing-area background: the environment value "Background", a decimal COLORREF.
COLORREF BackgroundColor() {
  TCHAR text[256] = L"";
  if (acedGetEnv(L"Background", text, 256) != RTNORM) return 0;
  return static_cast<COLORREF>(std::wcstoul(text, nullptr, 10));
}

// Maps slide dots to device pixels: y grows upwards on the slide.
struct Mapping {
  int x0, y0;
  double s;
  POINT operator()(int x, int y) const {
    return POINT{x0 + static_cast<int>(x * s), y0 - static_cast<int>(y * s)};
  }
};

// A solid fill in progress: a start record announces n - 1 vertex records, the record after them
// closes it.
struct Fill {
  int verticesLeft = 0;
  bool awaitingClose = false;
  std::vector<POINT> points;
};

}  // namespace

CSlide::~CSlide() {
  Clear();
}

void CSlide::Clear() {
  if (m_hContent) GlobalFree(m_hContent);
  m_hContent = nullptr;
  m_nSize = m_nLevel = m_nType = m_nHighX = m_nHighY = m_nAspect = 0;
  m_dScaleX = m_dScaleY = 0;
  m_rcPlace.SetRectEmpty();
}

bool CSlide::Load(const TCHAR* path, CString& error) {
  error.Empty();
  Clear();
  CString file(path ? path : L"");
  HANDLE h = CreateFileW(file, GENERIC_READ, FILE_SHARE_READ, nullptr, OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL,
                         nullptr);
  if (h == INVALID_HANDLE_VALUE) {
    error.Format(L"[ %s ]\nﾌｧｲﾙ の ｵｰﾌﾟﾝ に失敗しました。", static_cast<const TCHAR*>(file));
    return false;
  }
  DWORD size = GetFileSize(h, nullptr);
  if (size == INVALID_FILE_SIZE || size < static_cast<DWORD>(kMinFileSize)) {
    CloseHandle(h);
    error = L"何か ﾌｧｲﾙｻｲｽﾞ小さくない？";
    return false;
  }
  m_hContent = GlobalAlloc(GMEM_MOVEABLE | GMEM_ZEROINIT, size);
  if (!m_hContent) {
    CloseHandle(h);
    error = L"ﾒﾓﾘの確保に失敗しました。";
    return false;
  }
  // After a failed read or a wrong identification the block stays allocated with a size of 0, so
  // the slide draws as empty until the next Load or Clear frees it.
  auto* bytes = static_cast<BYTE*>(GlobalLock(m_hContent));
  DWORD read = 0;
  bool ok = bytes && ReadFile(h, bytes, size, &read, nullptr) && read == size;
  CloseHandle(h);
  if (!ok) {
    if (bytes) GlobalUnlock(m_hContent);
    error.Format(L"[ %s ]\nﾌｧｲﾙ 内容の取得に失敗しました。", static_cast<const TCHAR*>(file));
    return false;
  }
  if (std::memcmp(bytes, "AutoCAD Slide", 13) != 0) {
    GlobalUnlock(m_hContent);
    error.Format(L"[ %s ]\nｽﾗｲﾄﾞﾌｧｲﾙ ではありません。", static_cast<const TCHAR*>(file));
    return false;
  }
  m_nType = bytes[17];
  m_nLevel = bytes[18];
  m_nHighX = Word(bytes, 19);
  m_nHighY = Word(bytes, 21);
  m_nAspect = static_cast<int>(static_cast<std::uint32_t>(Word(bytes, 23)) |
                               (static_cast<std::uint32_t>(Word(bytes, 25)) << 16));
  m_nSize = static_cast<int>(size);
  m_rcPlace.SetRectEmpty();
  GlobalUnlock(m_hContent);
  return true;
}

int CSlide::Draw(CDC* dc, CRect rect, BOOL framed) {
  if (!dc) return 0;
  CBrush background(BackgroundColor());
  dc->FillRect(&rect, &background);
  if (framed) rect.DeflateRect(2, 2);
  if (!m_hContent || rect.Width() <= 2 || rect.Height() <= 2) return 0;

  // One scale for both axes; a slide without extent (both high dots 0) has nothing to scale.
  double s = HUGE_VAL;
  if (m_nHighX > 0) s = static_cast<double>(rect.Width()) / m_nHighX;
  if (m_nHighY > 0) s = std::fmin(s, static_cast<double>(rect.Height()) / m_nHighY);
  bool scalable = std::isfinite(s);
  if (!scalable) s = 0;
  Mapping map{rect.left + static_cast<int>((rect.Width() - m_nHighX * s) * 0.5),
              rect.bottom - static_cast<int>((rect.Height() - m_nHighY * s) * 0.5), s};
  m_dScaleX = m_dScaleY = s;
  m_rcPlace =
      CRect(map.x0, map.y0 - static_cast<int>(m_nHighY * s), map.x0 + static_cast<int>(m_nHighX * s), map.y0);

  int complete = 0;
  auto* bytes = static_cast<const BYTE*>(GlobalLock(m_hContent));
  if (bytes) {
    std::unique_ptr<CPen> pen;  // none until the first colour record: the DC's own pen draws
    COLORREF fillColor = IndexColor(7);
    POINT last{0, 0};  // in slide dots
    Fill fill;
    auto line = [&](int x1, int y1, int x2, int y2) {
      dc->MoveTo(map(x1, y1));
      dc->LineTo(map(x2, y2));
    };
    const int size = scalable && m_nSize >= 32 ? m_nSize : 0;
    int at = kRecordsAt;
    // A record that does not fit in the file ends the walk like an unknown record.
    auto fits = [&](int length) { return at + length <= size; };
    auto fillPolygon = [&] {
      CBrush brush(fillColor);
      CBrush* old = dc->SelectObject(&brush);
      dc->Polygon(fill.points.data(), static_cast<int>(fill.points.size()));
      dc->SelectObject(old);
      fill = Fill{};
    };
    while (fits(2)) {
      const int low = bytes[at];
      const int type = bytes[at + 1];
      // Another record in the middle of a fill ends it with the vertices read so far, as the host's
      // own slide viewer reads it.
      if (type != 0xFD && (fill.verticesLeft > 0 || fill.awaitingClose)) fillPolygon();
      if (type <= 0x7F) {
        if (!fits(8)) break;
        int fx = Word(bytes, at), fy = Word(bytes, at + 2);
        line(fx, fy, Word(bytes, at + 4), Word(bytes, at + 6));
        last = POINT{fx, fy};
        at += 8;
      } else if (type == 0xFB) {
        if (!fits(5)) break;
        POINT from{last.x + Offset(bytes, at), last.y + Offset(bytes, at + 2)};
        POINT to{last.x + Offset(bytes, at + 3), last.y + Offset(bytes, at + 4)};
        line(from.x, from.y, to.x, to.y);
        last = from;
        at += 5;
      } else if (type == 0xFC) {
        complete = 1;
        break;
      } else if (type == 0xFD) {
        if (!fits(6)) break;
        int x = Word(bytes, at + 2), y = Word(bytes, at + 4);
        if (fill.verticesLeft > 0) {
          fill.points.push_back(map(x, y));
          fill.awaitingClose = --fill.verticesLeft == 0;
        } else if (fill.awaitingClose) {
          fillPolygon();
        } else if ((y & 0x8000) && x > 1) {
          fill.verticesLeft = x - 1;
          fill.points.clear();
        }
        at += 6;
      } else if (type == 0xFE) {
        if (!fits(3)) break;
        POINT to{last.x + static_cast<signed char>(low), last.y + Offset(bytes, at + 2)};
        line(last.x, last.y, to.x, to.y);
        last = to;
        at += 3;
      } else if (type == 0xFF) {
        auto next = std::make_unique<CPen>(PS_SOLID, 1, IndexColor(low));
        dc->SelectObject(next.get());
        pen = std::move(next);  // the previous pen is deleted now that it is no longer selected
        fillColor = IndexColor(low);
        at += 2;
      } else {
        break;  // 0x80 to 0xFA are not part of the format
      }
    }
    dc->SelectStockObject(NULL_PEN);
    pen.reset();
    GlobalUnlock(m_hContent);
  }
  if (framed) {
    rect.InflateRect(2, 2);
    dc->DrawEdge(&rect, EDGE_SUNKEN, BF_RECT);
  }
  return complete;
}
