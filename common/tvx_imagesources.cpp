// The search of the button image sources.
#include "tvx_imagesources.h"

#include "ed/sysvars.h"

#include <algorithm>

namespace {

const TCHAR* const kNames[TvxImageSources::kGroups][2] = {
    {L"AcadBtn.dll", L"AcadRes.dll"},
    {L"AcadM.dll", L"AcadM.mnu"},
    {L"AcadMPP.dll", L"AcadMPP.mnu"},
    {L"TvxGUI.arx", L""},
};

CString FolderOf(const CString& path) {
  int slash = std::max(path.ReverseFind(L'\\'), path.ReverseFind(L'/'));
  return slash < 0 ? CString() : path.Left(slash + 1);
}

bool FileExists(const CString& path) {
  WIN32_FIND_DATAW data{};
  HANDLE h = FindFirstFileW(path, &data);
  if (h == INVALID_HANDLE_VALUE) return false;
  FindClose(h);
  return true;
}

CString FindOnSearchPath(const TCHAR* name) {
  TCHAR found[512] = L"";
  if (acedFindFile(name, found, 512) != RTNORM) return CString();
  return found;
}

bool IsNativeCode(const TCHAR* name) {
  CString upper(name);
  upper.MakeUpper();
  return upper.Right(4) == L".ARX" || upper.Right(4) == L".DLL";
}

// Native code is taken from the install folders only (the product's, then the host program's):
// the search path begins with the drawing's folder and the current folder, where anyone who hands
// over a drawing can place a file.
CString FindInInstallFolder(const TCHAR* name) {
  for (const std::wstring& base : {tvx_to_windows(tvx_install_dir()), tvx_host_program_dir()}) {
    if (base.empty()) continue;
    for (const TCHAR* sub : {L"\\", L"\\ACADM\\"}) {
      CString candidate = CString(base.c_str()) + sub + name;
      if (FileExists(candidate)) return candidate;
    }
  }
  return CString();
}

}  // namespace

const TCHAR* Tvx_ImageSourceName(int group, int entry) {
  if (group < 0 || group >= TvxImageSources::kGroups || entry < 0 || entry > 1) return L"";
  return kNames[group][entry];
}

void Tvx_FindImageSources(TvxImageSources& out) {
  CString gui = FindInInstallFolder(L"TvxGUI.arx");
  if (!gui.IsEmpty()) {
    CString guiFolder = FolderOf(gui);
    CString acad = FindOnSearchPath(L"ACAD.EXE");
    if (!acad.IsEmpty()) out.acadFolder = FolderOf(acad);
    out.folder = guiFolder;
    if (!FileExists(out.folder + L"TB_101.bmp")) {
      out.folder = guiFolder + L"Resource\\";
      if (!FileExists(out.folder + L"TB_101.bmp")) {
        CString bmp = FindOnSearchPath(L"TB_101.bmp");
        if (!bmp.IsEmpty()) out.folder = FolderOf(bmp);
      }
    }
  }
  for (int i = 0; i < TvxImageSources::kGroups; ++i) {
    for (int j = 0; j < 2; ++j) {
      const TCHAR* name = kNames[i][j];
      if (!*name) continue;
      const bool native = IsNativeCode(name);
      // The GUI module was looked for above.
      const bool isGui = _wcsicmp(name, L"TvxGUI.arx") == 0;
      CString path = isGui ? gui : native ? FindInInstallFolder(name) : FindOnSearchPath(name);
      if (path.IsEmpty() && !native && !out.acadFolder.IsEmpty()) {
        CString candidate;
        candidate.Format(L"%sACADM\\%s", static_cast<const TCHAR*>(out.acadFolder), name);
        if (FileExists(candidate)) path = candidate;
      }
      if (path.IsEmpty()) continue;
      path.MakeUpper();
      out.paths[i][j] = path;
      if (native) out.modules[i][j] = LoadLibraryW(path);
      if (out.modules[i][j]) out.loaded = 1;
    }
  }
}
