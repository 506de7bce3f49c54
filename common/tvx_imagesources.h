// Where button images come from: the host's image and menu modules, the GUI module and the folder
// of the system's own bitmap files. The GUI and the customisation module search them alike.
#pragma once

#include "host.h"

// Group g (0..3) holds two entries: 0 AcadBtn.dll / AcadRes.dll, 1 AcadM.dll / AcadM.mnu,
// 2 AcadMPP.dll / AcadMPP.mnu, 3 TvxGUI.arx / none.
struct TvxImageSources {
  static constexpr int kGroups = 4;
  CString folder;      // the image folder, with its closing separator; empty without the GUI module
  CString acadFolder;  // the host's program folder; found only beside the GUI module
  CString paths[kGroups][2];            // full paths in upper case, empty when not found
  HMODULE modules[kGroups][2] = {};     // the loaded ".DLL" and ".ARX" entries
  int loaded = 0;                       // 1 when at least one module was loaded
};

// The file names of the groups ("" for none).
const TCHAR* Tvx_ImageSourceName(int group, int entry);
// Takes the GUI module from the install folders; the image folder is its folder when "TB_101.bmp"
// lies there, else its "Resource\" sub-folder, else the folder in which the search path finds
// "TB_101.bmp". A module entry (".dll", ".arx") is taken only from the install folder or the host's
// program folder (each or its "ACADM\"), and loaded (it stays loaded); a menu entry from the search
// path, else from "ACADM\" in the host's program folder.
void Tvx_FindImageSources(TvxImageSources& out);
