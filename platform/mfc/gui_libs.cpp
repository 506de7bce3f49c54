// Loading the picture libraries on first use (see gui_libs.h).
#include <dlfcn.h>
#include <pango/pangocairo.h>

#include <pthread.h>

#include <atomic>
#include <cstdio>
#include <cstdlib>
#include <mutex>
#include <thread>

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

namespace {
std::mutex g_setUpMutex;
std::thread* g_setUp = nullptr;  // never destroyed: joined before a fork and at exit
std::atomic<PangoFontMap*> g_setUpMap{nullptr};


// What the first text drawn would wait for: the libraries, fontconfig's set-up and the faces the
// drawing's texts take (render.cpp's families), measured once each.
void SetUpFonts() {
  tvxCairoCalls();
  const TvxPangoCalls& p = tvxPangoCalls();
  PangoFontMap* map = p.pango_cairo_font_map_new();
  PangoContext* context = p.pango_font_map_create_context(map);
  PangoLayout* layout = p.pango_layout_new(context);
  for (const char* families : {"IPAGothic,IPAMincho,sans-serif", "IPAMincho,IPAGothic,serif"}) {
    PangoFontDescription* desc = p.pango_font_description_from_string(families);
    p.pango_font_description_set_absolute_size(desc, 12 * PANGO_SCALE);
    p.pango_layout_set_font_description(layout, desc);
    p.pango_layout_set_text(layout, "A\xE3\x81\x82", -1);
    PangoRectangle ink{}, logical{};
    p.pango_layout_get_extents(layout, &ink, &logical);
    p.pango_font_description_free(desc);
  }
  p.g_object_unref(layout);
  p.g_object_unref(context);
  g_setUpMap.store(map);
}
}  // namespace

void tvxFinishFontSetUp() {
  std::lock_guard<std::mutex> lock(g_setUpMutex);
  if (g_setUp && g_setUp->joinable()) g_setUp->join();
}

void tvxStartFontSetUp() {
  std::lock_guard<std::mutex> lock(g_setUpMutex);
  if (g_setUp) return;
  g_setUp = new std::thread(SetUpFonts);
  pthread_atfork(tvxFinishFontSetUp, nullptr, nullptr);
}

PangoFontMap* tvxTakeSetUpFontMap() {
  {
    std::lock_guard<std::mutex> lock(g_setUpMutex);
    if (!g_setUp) return nullptr;
  }
  tvxFinishFontSetUp();
  return g_setUpMap.exchange(nullptr);
}
