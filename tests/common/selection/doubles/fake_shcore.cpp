// The OS's per-monitor DPI query, answering 120 x 132 DPI for every monitor.
#include "host.h"

TVX_EXPORT HRESULT GetDpiForMonitor(HMONITOR monitor, int dpiType, UINT* dpiX, UINT* dpiY) {
  if (!monitor || dpiType != 0 || !dpiX || !dpiY) return E_INVALIDARG;
  *dpiX = 120;
  *dpiY = 132;
  return S_OK;
}
