// Registry persistence of the common settings map, below the profile's "cfg" key.
#pragma once

#include "mfc/cstring.h"

class CTvxCfg;

// "Software\VELMOR SYSTEMS Inc.\Tolvex\2019\<profile>\cfg" below HKEY_CURRENT_USER.
CString Tvx_CfgRegistryKey();
// Reads the values of the settings key (path null) or of one of its sub-keys into the map.
void Tvx_CfgLoadKey(CTvxCfg& map, const wchar_t* path);
// Replaces the map's content with the registry's; 0 when the settings key did not open or a key
// could not be read, else 1 plus the number of first-level sub-keys.
int Tvx_CfgLoad(CTvxCfg& map);
// Writes the common map; 0 (nothing touched) for a document map, while saving is not permitted, or
// after a load that met an unreadable registry. Else the number of entries.
int Tvx_CfgSave(CTvxCfg& map, bool savePermitted);
