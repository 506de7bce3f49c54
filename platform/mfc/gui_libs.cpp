// Loading the picture libraries on first use (see gui_libs.h).
#include <dlfcn.h>
#include <pango/pangocairo.h>

#include <cstdio>
#include <cstdlib>

#define TVX_GUI_LIBS_LOADER
#include "mfc/gui_libs.h"

namespace {
// The library by its version's name (the one the program was built against keeps its ABI there).
void* openLibrary(const char* soname) {
  void* lib = dlopen(soname, RTLD_NOW | RTLD_LOCAL);
  if (!lib) {
    std::fprintf(stderr, "tvxcad: cannot load %s, needed to draw pictures: %s\n", soname, dlerror());
    std::abort();
  }
  return lib;
}
void* symbol(void* lib, const char* soname, const char* name) {
  void* at = dlsym(lib, name);
  if (!at) {
    std::fprintf(stderr, "tvxcad: %s has no %s\n", soname, name);
    std::abort();
  }
  return at;
}
}  // namespace

#define TVX_GUI_LIBS_LOOK_UP(name) calls.name = reinterpret_cast<decltype(&::name)>(symbol(lib, soname, #name));

const TvxCairoCalls& tvxCairoCalls() {
  static const TvxCairoCalls loaded = [] {
    const char* soname = "libcairo.so.2";
    void* lib = openLibrary(soname);
    TvxCairoCalls calls;
    TVX_CAIRO_CALLS(TVX_GUI_LIBS_LOOK_UP)
    return calls;
  }();
  return loaded;
}

// pango's cairo layer brings pango and gobject: their calls are found through it.
const TvxPangoCalls& tvxPangoCalls() {
  static const TvxPangoCalls loaded = [] {
    const char* soname = "libpangocairo-1.0.so.0";
    void* lib = openLibrary(soname);
    TvxPangoCalls calls;
    TVX_PANGO_CALLS(TVX_GUI_LIBS_LOOK_UP)
    return calls;
  }();
  return loaded;
}
