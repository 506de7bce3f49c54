// Shared by the tests that load the GUI module through the host.
#pragma once

#include "host.h"

// Whether the host lists the module as loaded (name compared without case).
inline bool IsLoaded(const wchar_t* name) {
  bool found = false;
  resbuf* list = acedArxLoaded();
  for (resbuf* rb = list; rb; rb = rb->rbnext)
    if (rb->restype == RTSTR && CString(rb->resval.rstring).CompareNoCase(name) == 0) found = true;
  acutRelRb(list);
  return found;
}
