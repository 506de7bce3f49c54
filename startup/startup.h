// Internal interface of the start-up module (TvxStartUp.arx).
#pragma once

#include "host.h"

// The module's own instance handle (the application handle of the initialisation message).
HINSTANCE Tvx_ModuleInstance();
// ACADVER begins with "23.0" (upper-cased).
bool Tvx_CheckAcadVersion();

// Product information, read once from ProductInfos.ini beside the module.
void Tvx_ReadProductInfo();
// The module's folder, always ending in a backslash.
CString Tvx_GetModuleFolder();
const TCHAR* Tvx_ProductName();

// Settings migration; returns 1 when settings were copied.
int Tvx_MigrateSettings(int commandMode);
int Tvx_DeleteRegTree(const TCHAR* path);
int Tvx_CopyRegTree(const TCHAR* source, const TCHAR* target);
int Tvx_CopyStdProfileTree(const TCHAR* source, const TCHAR* profile, const TCHAR* target);
int Tvx_HasSubKeys(const TCHAR* path);

// Command bodies and the LISP function.
void Tvx_ShowAbout();
// Registers the module's bitmaps (the About box's logo and picture) for its instance.
void Tvx_RegisterStartupPictures();
void Tvx_CmdMigrate();
void Tvx_CmdCannoSync();
void Tvx_CmdResetCanno();
int Tvx_SwitchSetting(const TCHAR* key);
int Tvx_LispTolvex(resbuf* args);
void Tvx_ExportStdProfileOnce();
// The host's profile export (its profile manager's ProfileExport): the profile's registry tree
// written as a registry export file. False when the profile or the file cannot be opened.
bool Tvx_HostProfileExport(const TCHAR* profile, const TCHAR* file);
