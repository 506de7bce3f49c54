/*
 * Fills gaps in the picture lookup; pictures that already resolve are left alone.
 */
#include "tvx_pictures.h"

void Tvx_RegisterPictureFiles(HINSTANCE inst, const std::vector<TvxPictureFile>& files,
                              const std::wstring& fallback) {
  // The lookup goes by instance, registration by module file name, so both must mean the same
  // module.
  const std::wstring module = inst ? tvx_module_file_name(inst) : fallback;
  const std::string folder = tvx_install_dir() + "/Resource/";
  for (const TvxPictureFile& f : files) {
    if (f.bitmap) {
      if (tvx_find_bitmap_file(inst, f.id).empty()) tvx_register_bitmap_file(module, f.id, folder + f.file);
    } else if (tvx_find_icon_file(inst, f.id).empty()) {
      tvx_register_icon_file(module, f.id, folder + f.file);
    }
  }
}
