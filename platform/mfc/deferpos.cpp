#include "mfc/deferpos.h"

#include <vector>

namespace {
struct Move {
  HWND hwnd, after;
  int x, y, cx, cy;
  UINT flags;
};
struct Batch {
  std::vector<Move> moves;
};
}  // namespace

HDWP BeginDeferWindowPos(int count) {
  if (count < 0) return nullptr;
  auto* b = new Batch;
  b->moves.reserve(static_cast<std::size_t>(count));
  return static_cast<HDWP>(b);
}

HDWP DeferWindowPos(HDWP info, HWND hwnd, HWND after, int x, int y, int cx, int cy, UINT flags) {
  auto* b = static_cast<Batch*>(info);
  if (!b) return nullptr;
  if (!IsWindow(hwnd)) {
    delete b;
    return nullptr;
  }
  b->moves.push_back({hwnd, after, x, y, cx, cy, flags});
  return info;
}

BOOL EndDeferWindowPos(HDWP info) {
  auto* b = static_cast<Batch*>(info);
  if (!b) return FALSE;
  for (const Move& m : b->moves) SetWindowPos(m.hwnd, m.after, m.x, m.y, m.cx, m.cy, m.flags);
  delete b;
  return TRUE;
}
