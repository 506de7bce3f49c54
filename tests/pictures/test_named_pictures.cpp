// Every icon and bitmap that the modules' dialogs name loads from its module once the module is
// loaded (named_pictures.txt, made by scripts/named_pictures.py).
#include <gtest/gtest.h>

#include <fstream>
#include <map>
#include <sstream>

#include "host.h"
#include "test_support.h"

namespace {

struct Picture {
  std::string module, kind;
  unsigned id = 0;
};

// Each row holds a module, a kind and a number, separated by blanks. Rows that do not parse are
// skipped, and a file that cannot be opened gives an empty list.
std::vector<Picture> NamedPictures() {
  std::vector<Picture> out;
  std::ifstream in(tvxtest::SourceDir() + "/tests/pictures/named_pictures.txt");
  for (std::string line; std::getline(in, line);) {
    std::istringstream row(line);
    Picture p;
    if (row >> p.module >> p.kind >> p.id) out.push_back(p);
  }
  return out;
}

TEST(NamedPictures, EveryPictureLoadsFromItsModule) {
  tvx_app_start();
  std::vector<Picture> pictures = NamedPictures();
  // Without this, an unreadable or nearly empty list would pass with little or nothing checked.
  ASSERT_GT(pictures.size(), 100u);
  // Handles are cached by module name, null ones included, so a module that fails to load is tried
  // once and each of its pictures is then reported.
  std::map<std::string, HMODULE> modules;
  for (const Picture& p : pictures) {
    auto found = modules.find(p.module);
    if (found == modules.end()) {
      std::wstring name = tvx_from_utf8(p.module);
      if (!GetModuleHandleW(name.c_str())) EXPECT_EQ(acedArxLoad(name.c_str()), RTNORM) << p.module;
      found = modules.emplace(p.module, GetModuleHandleW(name.c_str())).first;
    }
    bool bitmap = p.kind == "bitmap";
    // Zero sizes without LR_DEFAULTSIZE ask for the resource's own size.
    HANDLE h = found->second ? LoadImageW(found->second, MAKEINTRESOURCE(p.id), bitmap ? IMAGE_BITMAP : IMAGE_ICON, 0,
                                          0, 0)
                             : nullptr;
    EXPECT_NE(h, nullptr) << p.module << " " << p.kind << " " << p.id;
    // Bitmaps and icons are released by different calls.
    if (h && bitmap) DeleteObject(h);
    if (h && !bitmap) DestroyIcon(static_cast<HICON>(h));
  }
  tvx_app_quit();
}

}  // namespace
