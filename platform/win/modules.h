// Modules on dlopen. A bare module file name is looked for, without regard to case, in the install
// folder (the folder of libtvxplatform.so), then the folders added with tvx_add_module_search_dir,
// then the current folder; a name without extension gets ".dll" as on the host. Loading is
// reference counted; GetModuleHandleW finds only loaded modules and never loads.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "win/wintypes.h"

#define DONT_RESOLVE_DLL_REFERENCES 0x00000001
#define LOAD_LIBRARY_AS_DATAFILE 0x00000002
#define LOAD_WITH_ALTERED_SEARCH_PATH 0x00000008
#define LOAD_LIBRARY_AS_IMAGE_RESOURCE 0x00000020
#define LOAD_LIBRARY_SEARCH_DLL_LOAD_DIR 0x00000100
#define LOAD_LIBRARY_SEARCH_DEFAULT_DIRS 0x00001000

TVX_PLATFORM_API HMODULE LoadLibraryW(LPCWSTR name);
// DONT_RESOLVE_DLL_REFERENCES maps the module and lets its exports be looked up; the editor does
// not send such a module its entry-point messages (tvx_module_is_resolved tells).
TVX_PLATFORM_API HMODULE LoadLibraryExW(LPCWSTR name, HANDLE reserved, DWORD flags);
// By file name without regard to case, with or without folder; null gives the main program.
TVX_PLATFORM_API HMODULE GetModuleHandleW(LPCWSTR name);
TVX_PLATFORM_API FARPROC GetProcAddress(HMODULE module, LPCSTR name);
TVX_PLATFORM_API BOOL FreeLibrary(HMODULE module);
// Full path in Windows form ("Z:\...\TvxDll.arx"); null gives the main program's path. Returns
// the length copied; a short buffer gets the cut path and ERROR_INSUFFICIENT_BUFFER.
TVX_PLATFORM_API DWORD GetModuleFileNameW(HMODULE module, LPWSTR buf, DWORD size);

#define LoadLibrary LoadLibraryW
#define LoadLibraryEx LoadLibraryExW
#define GetModuleHandle GetModuleHandleW
#define GetModuleFileName GetModuleFileNameW

// Search folders (POSIX paths) after the install folder.
TVX_PLATFORM_API void tvx_add_module_search_dir(const char* dir);
TVX_PLATFORM_API void tvx_clear_module_search_dirs();
// The install folder (POSIX, no trailing slash): where libtvxplatform.so lives.
TVX_PLATFORM_API std::string tvx_install_dir();
// Resolves a module name to an existing file (POSIX path), or "" when not found or hidden.
TVX_PLATFORM_API std::string tvx_find_module_file(const wchar_t* name);

// Test switches: a hidden module cannot be loaded and is not found by GetModuleHandleW (even when
// loaded); a hidden export is not found by GetProcAddress. Module names compare without case.
TVX_PLATFORM_API void tvx_hide_module(const wchar_t* moduleFileName);
TVX_PLATFORM_API void tvx_hide_export(const wchar_t* moduleFileName, const char* exportName);
TVX_PLATFORM_API void tvx_unhide_all();

// Facts about a loaded module for the editor's loader.
TVX_PLATFORM_API bool tvx_module_is_resolved(HMODULE module);
TVX_PLATFORM_API std::string tvx_module_posix_path(HMODULE module);
TVX_PLATFORM_API std::wstring tvx_module_file_name(HMODULE module);
TVX_PLATFORM_API int tvx_module_ref_count(HMODULE module);
// A count that moves on whenever a module is loaded or released or a module or export is hidden
// or shown again: an export bound by GetModuleHandleW and GetProcAddress holds while it stays.
TVX_PLATFORM_API uint64_t tvx_module_changes();
// The loaded modules in load order.
TVX_PLATFORM_API std::vector<HMODULE> tvx_loaded_modules();
