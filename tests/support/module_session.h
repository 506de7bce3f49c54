// Modules loaded into the host the way a session loads them, for the tests that run inside it.
#pragma once

#include <gtest/gtest.h>

#include <initializer_list>

#include "host.h"

namespace tvxtest {

// Whether the host lists the module as loaded (name compared without case).
inline bool IsLoaded(const wchar_t* name) {
  bool found = false;
  resbuf* list = acedArxLoaded();
  for (resbuf* rb = list; rb; rb = rb->rbnext)
    if (rb->restype == RTSTR && CString(rb->resval.rstring).CompareNoCase(name) == 0) found = true;
  acutRelRb(list);
  return found;
}

// The start-up module first, as in a real session, then each of `modules` it did not load itself.
// Fatal failures: call it through ASSERT_NO_FATAL_FAILURE.
inline void LoadModules(std::initializer_list<const wchar_t*> modules) {
  ASSERT_EQ(acedArxLoad(L"TvxStartUp.arx"), RTNORM) << tvx_app_last_error();
  for (const wchar_t* name : modules) {
    if (!IsLoaded(name)) {
      ASSERT_EQ(acedArxLoad(name), RTNORM) << tvx_app_last_error();
    }
  }
}

// After the host's exit (tvx_app_quit), the modules still mapped are let go: the GUI keeps a handle
// on its own file (its resource modules), which only the end of the host process drops. Without
// this, the next case's load of TvxGUI.arx gets the variant an earlier case loaded, whatever the
// start-up module copied over the file since.
inline void FreeLeftModules() {
  for (HMODULE m : tvx_loaded_modules())
    while (tvx_module_ref_count(m) > 0 && FreeLibrary(m)) {
    }
}

}  // namespace tvxtest
