// Resources as data, per module: string tables, dialog templates, menus, bitmaps and icons (from
// files of the project's own making). A module registers its tables under its module file name
// (e.g. L"TvxDll.arx", compared without case) or under its instance handle; lookups go to the
// module whose resources are current (AfxSetResourceHandle / CAcModuleResourceOverride).
#pragma once

#include <map>
#include <string>
#include <vector>

#include "mfc/afxwin.h"
#include "mfc/menu.h"

#define RT_CURSOR MAKEINTRESOURCE(1)
#define RT_BITMAP MAKEINTRESOURCE(2)
#define RT_ICON MAKEINTRESOURCE(3)
#define RT_MENU MAKEINTRESOURCE(4)
#define RT_DIALOG MAKEINTRESOURCE(5)
#define RT_STRING MAKEINTRESOURCE(6)
#define RT_RCDATA MAKEINTRESOURCE(10)
#define RT_GROUP_ICON MAKEINTRESOURCE(14)
#define RT_TOOLBAR MAKEINTRESOURCE(241)
using HRSRC = HANDLE;

// Registration. `module` is a module file name ("TvxDll.arx"); an empty name is the main program.
TVX_PLATFORM_API void tvx_register_strings(const std::wstring& module,
                                           const std::map<UINT, std::wstring>& table);
TVX_PLATFORM_API void tvx_register_dialog(const std::wstring& module, const TvxDlgTemplate& tpl);
TVX_PLATFORM_API void tvx_register_menu(const std::wstring& module, UINT id,
                                        const std::vector<TvxMenuItem>& items);
// A bitmap (.bmp) or icon (.ico, .bmp) file under the install folder's data files.
TVX_PLATFORM_API void tvx_register_bitmap_file(const std::wstring& module, UINT id, const std::string& path);
TVX_PLATFORM_API void tvx_register_icon_file(const std::wstring& module, UINT id, const std::string& path);
// Raw data resources (RT_RCDATA and custom types).
TVX_PLATFORM_API void tvx_register_data(const std::wstring& module, LPCWSTR type, UINT id,
                                        const std::vector<BYTE>& data);
TVX_PLATFORM_API void tvx_clear_resources();

// Lookups in the resources of a module (null: the current resource module).
TVX_PLATFORM_API bool tvx_find_string(HINSTANCE inst, UINT id, std::wstring& out);
TVX_PLATFORM_API const TvxDlgTemplate* tvx_find_dialog(HINSTANCE inst, UINT id);
TVX_PLATFORM_API const std::vector<TvxMenuItem>* tvx_find_menu(HINSTANCE inst, UINT id);
TVX_PLATFORM_API std::string tvx_find_bitmap_file(HINSTANCE inst, UINT id);
TVX_PLATFORM_API std::string tvx_find_icon_file(HINSTANCE inst, UINT id);

// The binary dialog template (the extended form, DLGTEMPLATEEX) of a template given as data.
TVX_PLATFORM_API std::vector<BYTE> tvx_dialog_template_bytes(const TvxDlgTemplate& tpl);

// The module whose resources are current. A null handle is the main program.
TVX_PLATFORM_API HINSTANCE AfxGetResourceHandle();
TVX_PLATFORM_API void AfxSetResourceHandle(HINSTANCE inst);
TVX_PLATFORM_API HINSTANCE AfxFindResourceHandle(LPCWSTR name, LPCWSTR type);

TVX_PLATFORM_API int LoadStringW(HINSTANCE inst, UINT id, LPWSTR buf, int max);
inline int LoadString(HINSTANCE inst, UINT id, LPWSTR buf, int max) {
  return LoadStringW(inst, id, buf, max);
}
TVX_PLATFORM_API HRSRC FindResourceW(HMODULE module, LPCWSTR name, LPCWSTR type);
#define FindResource FindResourceW
TVX_PLATFORM_API HGLOBAL LoadResource(HMODULE module, HRSRC res);
TVX_PLATFORM_API LPVOID LockResource(HGLOBAL res);
TVX_PLATFORM_API DWORD SizeofResource(HMODULE module, HRSRC res);
TVX_PLATFORM_API BOOL FreeResource(HGLOBAL res);

// The host UI library's resource switch: current resources are those of `inst` for the scope.
class TVX_PLATFORM_API CAcModuleResourceOverride {
 public:
  CAcModuleResourceOverride();
  explicit CAcModuleResourceOverride(HINSTANCE inst);
  ~CAcModuleResourceOverride();
  static HINSTANCE ResourceInstance();
  static void SetDefaultResourceInstance(HINSTANCE inst);

 private:
  HINSTANCE m_previous;
};
