// The tab-bar GUI's rules for its toolbars in their host toolbars: the dock side read from the
// host's dock bar, the host's items fitted to a bar, and the tooltip part of a button's text.
#include "tabbar.h"

int Tvx_HostDockSide(HWND from) {
  HWND h = from;
  for (int i = 0; i < 3 && h; ++i, h = ::GetParent(h)) {
    TCHAR cls[64] = L"";
    ::GetClassNameW(h, cls, 64);
    if (_wcsicmp(cls, L"AfxControlBar") != 0) continue;
    LONG_PTR style = ::GetWindowLongPtrW(h, GWL_STYLE);
    if (style & CBRS_ALIGN_LEFT) return 1;
    if (style & CBRS_ALIGN_RIGHT) return 2;
    if (style & CBRS_ALIGN_TOP) return 3;
    if (style & CBRS_ALIGN_BOTTOM) return 4;
    return 0;
  }
  return 0;
}

namespace {

// The host's object model fails now and then: every call is tried up to 100 times, with the next
// index or name after a failure.
constexpr int kAttempts = 100;

bool DeleteLastItem(int host) {
  for (int k = 0; k < kAttempts; ++k) {
    int count = static_cast<int>(tvx_toolbar_info(host).items.size());
    int index = count - 1 - k;
    if (index < 0) return false;
    if (tvx_toolbar_delete_item(host, index)) return true;
  }
  return false;
}

bool AddDummyItem(int host, int itemSize, int& serial) {
  for (int k = 0; k < kAttempts; ++k, ++serial) {
    TvxToolbarItem item;
    wchar_t name[16];
    swprintf(name, 16, L"dmy%d", serial);
    item.name = name;
    item.help = L" ";
    item.macro = L" ";
    item.smallBitmap = item.largeBitmap = L"tb_spc.bmp";
    item.width = itemSize;
    int count = static_cast<int>(tvx_toolbar_info(host).items.size());
    if (tvx_toolbar_add_item(host, count, item)) {
      ++serial;
      return true;
    }
  }
  return false;
}

}  // namespace

int Tvx_FitHostItems(int host, int extent, int itemSize) {
  TvxToolbarInfo info = tvx_toolbar_info(host);
  if (!info.id || itemSize <= 0) return 0;
  if (info.dock == TvxToolbarDock::kLeft || info.dock == TvxToolbarDock::kRight) return 0;
  // Each pass is bounded: a host whose length does not follow its items cannot hang the fitting.
  const int bound = kAttempts * 10;
  int changes = 0;
  for (int n = 0; n < bound && tvx_toolbar_length(host) > extent && !tvx_toolbar_info(host).items.empty() &&
                  DeleteLastItem(host);
       ++n)
    ++changes;
  int serial = 1;
  for (int n = 0; n < bound && extent - tvx_toolbar_length(host) >= itemSize && AddDummyItem(host, itemSize, serial);
       ++n)
    ++changes;
  for (int n = 0; n < bound && tvx_toolbar_length(host) - extent > 2 && !tvx_toolbar_info(host).items.empty() &&
                  DeleteLastItem(host);
       ++n)
    ++changes;
  return changes;
}

CString Tvx_ToolbarTipText(const TCHAR* resource) {
  CString text = resource ? resource : L"";
  int newline = text.Find(L'\n');
  if (newline < 2) return CString();
  return text.Mid(newline + 1).Left(79);
}
