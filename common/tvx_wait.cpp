#include <algorithm>
#include <cwchar>

#include "mfc/winuser.h"
#include "tvx_numeric.h"
#include "win/clock.h"

// Waiting and colours ----------------------------------------------------------------------------

namespace {
void Pump() {
  MSG msg;
  while (PeekMessageW(&msg, nullptr, 0, 0, PM_REMOVE)) {
    TranslateMessage(&msg);
    DispatchMessageW(&msg);
  }
}
}  // namespace

DWORD Tvx_WaitPumping(DWORD milliseconds) {
  DWORD start = GetTickCount();
  Pump();
  // The clock moves only when advanced: the wait advances it, timers fire, their messages are
  // dispatched.
  DWORD elapsed = GetTickCount() - start;
  if (elapsed < milliseconds) Sleep(milliseconds - elapsed);
  Pump();
  return GetTickCount() - start;
}

COLORREF Tvx_GetFadedGray(COLORREF* colour) {
  TCHAR text[64] = L"0";
  if (acedGetEnv(L"Background", text, 64) != RTNORM) text[0] = L'\0';
  COLORREF background = static_cast<COLORREF>(std::wcstoul(text, nullptr, 10));
  int r = GetRValue(background), g = GetGValue(background), b = GetBValue(background);
  int high = std::max(r, std::max(g, b)), low = std::min(r, std::min(g, b));
  // Lightness on the 0..240 scale of the hue-luminance-saturation conversion, then a percentage.
  int lightness = ((high + low) * 240 + 255) / (2 * 255);
  int percent = static_cast<int>(lightness * 100.0 / 240.0 + 0.5);
  COLORREF grey = percent >= 27 ? RGB(188, 188, 188) : RGB(51, 51, 51);
  if (colour) *colour = grey;
  return grey;
}
