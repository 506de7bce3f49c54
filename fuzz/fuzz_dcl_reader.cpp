// libFuzzer target: any bytes as a dialog description file loaded by load_dialog. Nothing may
// crash, hang or read past the text; a file that loads gives its dialogs by name until it is
// unloaded, and one that is refused leaves nothing loaded.
#include <cstddef>
#include <cstdint>
#include <cstdlib>

#include "ed/dcl.h"
#include "ed/script_text.h"
#include "fuzz_input.h"

namespace {

size_t Count(const TvxDclTile& tile, int depth) {
  if (depth > 64) std::abort();
  size_t n = 1;
  for (const TvxDclTile& c : tile.children) n += Count(c, depth + 1);
  return n;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  static const bool ready = [] {
    tvxfuzz::OpenDrawing();
    return true;
  }();
  (void)ready;
  std::wstring path = tvxfuzz::WriteInput("input.dcl", data, size);
  std::vector<TvxDclDialog> dialogs;
  bool readable = tvx_dcl_read(tvx_script_text(std::string(reinterpret_cast<const char*>(data), size)), &dialogs,
                               nullptr, nullptr);
  int id = 0;
  int rc = load_dialog(path.c_str(), &id);
  if ((rc == RTNORM) != readable) std::abort();
  if (rc != RTNORM) return 0;
  for (const TvxDclDialog& d : dialogs) {
    const TvxDclDialog* found = tvx_dcl_dialog(id, d.name);
    if (!found || found->tile.type != L"dialog") std::abort();
    Count(found->tile, 0);
  }
  if (unload_dialog(id) != RTNORM) std::abort();
  if (!dialogs.empty() && tvx_dcl_dialog(id, dialogs.front().name)) std::abort();
  return 0;
}
