// The picture files the host links into a module: registered for the module's instance on first
// use, from the install folder's "Resource/".
#pragma once

#include <string>
#include <vector>

#include "host.h"

struct TvxPictureFile {
  UINT id;
  std::string file;     // under "Resource/" of the install folder, e.g. "FILE/FILE113.ICO"
  bool bitmap = false;  // a bitmap resource, else an icon
};

// Registers each picture the instance does not hold yet, for the instance's module file (`fallback`
// when there is no instance).
void Tvx_RegisterPictureFiles(HINSTANCE inst, const std::vector<TvxPictureFile>& files,
                              const std::wstring& fallback = std::wstring());
