// An object of its own: a module that defines this routine for itself still links the library's others.
#include "tvx_symbolsvc.h"

#include "tvx_bind.h"

CWnd* thunk_getTvxDialog() {
  using Fn = CWnd* (*)();
  auto fn = reinterpret_cast<Fn>(GetProcAddress(GetModuleHandleW(TVX_MODULE_GUI), "dll_getTvxDialog"));
  return fn ? fn() : nullptr;
}
