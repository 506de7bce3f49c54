// The application started, the dialog classes' icons registered for the main program (each icon a
// plain square whose red component is its resource id, so that a recorded drawing names the icon),
// and helpers to register dialog templates and menus and to read what a window painted.
#pragma once

#include <gtest/gtest.h>

#include <cstdint>
#include <memory>
#include <ostream>
#include <string>
#include <vector>

#include "common.h"
#include "test_support.h"

inline void PrintTo(const CRect& r, std::ostream* os) {
  *os << "(" << r.left << "," << r.top << ")-(" << r.right << "," << r.bottom << ")";
}
inline void PrintTo(const CPoint& p, std::ostream* os) {
  *os << "(" << p.x << "," << p.y << ")";
}

namespace dlgtest {

constexpr UINT kTemplate = 9001;
constexpr UINT kMenu = 9100;

// An .ico file with one 32-bit image of the size, every pixel opaque RGB(red, 0, 0).
inline std::string IcoBytes(int red, int size) {
  std::string b;
  auto u8 = [&](int v) { b.push_back(static_cast<char>(v & 0xFF)); };
  auto u16 = [&](int v) { u8(v), u8(v >> 8); };
  auto u32 = [&](uint32_t v) { u16(static_cast<int>(v & 0xFFFF)), u16(static_cast<int>(v >> 16)); };
  int maskRow = ((size + 31) / 32) * 4;
  uint32_t bytes = 40 + size * size * 4 + maskRow * size;
  u16(0), u16(1), u16(1);
  u8(size), u8(size), u8(0), u8(0), u16(1), u16(32), u32(bytes), u32(22);
  u32(40), u32(size), u32(size * 2), u16(1), u16(32), u32(0), u32(size * size * 4), u32(0), u32(0), u32(0),
      u32(0);
  for (int i = 0; i < size * size; ++i) u8(0), u8(0), u8(red), u8(0xFF);
  for (int i = 0; i < maskRow * size; ++i) u8(0);
  return b;
}

class DialogTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // The module's DPI record as the module starts: a case at a higher DPI leaves it initialised.
    g_tvxDpi = CTvxDpi{};
    tvx_app_start();
    for (UINT id = 200; id <= 216; ++id) RegisterIcon(id, id == 200 ? 32 : 24);
    RegisterIcon(222, 32);
  }
  void TearDown() override { tvx_app_quit(); }

  static void RegisterIcon(UINT id, int size) {
    std::string path = tvxtest::WriteFile(tvxtest::SandboxDir() + "/icons/" + std::to_string(id) + ".ico",
                                          IcoBytes(static_cast<int>(id), size));
    tvx_register_icon_file(L"", id, path);
  }
  static TvxDlgTemplate Template(DWORD style, const std::wstring& menu = L"") {
    TvxDlgTemplate t;
    t.id = kTemplate;
    t.caption = L"テスト";
    t.style = style | WS_POPUP | WS_CAPTION | DS_MODALFRAME | DS_SETFONT;
    t.x = 100;
    t.y = 100;
    t.cx = 200;
    t.cy = 100;
    t.menu = menu;
    t.items.push_back({IDOK, L"Button", L"OK", BS_DEFPUSHBUTTON | WS_TABSTOP, 10, 70, 50, 14});
    return t;
  }
  static void RegisterTemplate(DWORD style, const std::wstring& menu = L"") {
    tvx_register_dialog(L"", Template(style, menu));
  }

  // What the window draws on its frame for one WM_NCPAINT.
  static std::vector<TvxGdiOp> NcPaint(CWnd& wnd) {
    std::size_t before = tvx_window_ncpaint_ops(wnd.m_hWnd).size();
    wnd.SendMessage(WM_NCPAINT, 1, 0);
    std::vector<TvxGdiOp> all = tvx_window_ncpaint_ops(wnd.m_hWnd);
    return std::vector<TvxGdiOp>(all.begin() + static_cast<std::ptrdiff_t>(before), all.end());
  }
  static std::vector<TvxGdiOp> OpsOf(const std::vector<TvxGdiOp>& ops, const char* kind) {
    std::vector<TvxGdiOp> out;
    for (const TvxGdiOp& op : ops)
      if (op.kind == kind) out.push_back(op);
    return out;
  }
  // The resource id of the icon a recorded icon drawing shows (the red component of its pixels).
  static int IconId(const TvxGdiOp& op) { return op.image && op.image->size() >= 4 ? (*op.image)[2] : -1; }
};

}  // namespace dlgtest
