// Registry keys of the current profile and a holder of one open key below HKEY_CURRENT_USER.
//
// Product key "Software\VELMOR SYSTEMS Inc.\Tolvex\2019"; profile key "<product>\<CPROFILE>" (the
// profile "TvxStd" when CPROFILE is empty or unreadable); settings-store key "<profile key>\cfg".
// The paths are computed afresh on every call, so a change of profile shows at the next call.
#pragma once

#include "host.h"
#include "mfc/collections.h"

CString Tvx_GetProductRegKey();
CString Tvx_GetProfileName();
CString Tvx_GetProfileRegKey();
CString Tvx_GetProfileCfgRegKey();
// Appends every sub-key name of the product key; gives the array's size afterwards (0 and the
// array untouched when the product key cannot be read).
int Tvx_EnumProfiles(CStringArray& profiles);

// Holder of one registry key. State 0 closed, 1 opened for reading (the key had to exist), 2 opened
// for writing (created when missing). Writes and deletes act only in state 2; nothing is printed,
// failures are results (1 success, 0 failure). The destructor closes.
class CTvxRegKey {
 public:
  CTvxRegKey() = default;
  ~CTvxRegKey() { Close(); }
  CTvxRegKey(const CTvxRegKey&) = delete;
  CTvxRegKey& operator=(const CTvxRegKey&) = delete;

  // Refused when already open, for a null path or one longer than 255 characters; trailing
  // backslashes are dropped (only backslashes: HKEY_CURRENT_USER itself).
  int Open(const TCHAR* path, int create);
  void Close();
  // Reads the value (null name: the key's default value) into 256 characters, whatever its type,
  // the text ending where the data ends; 0 when missing, larger than 512 bytes, or 256 characters
  // without a closing zero.
  int GetString(const TCHAR* name, TCHAR* buffer);
  // The value when it is a REG_DWORD of exactly 4 bytes, else the default.
  DWORD GetDword(const TCHAR* name, DWORD def);
  // size: capacity in, bytes read out. A value that is not REG_BINARY reads no data, sets size to
  // its stored size and gives 1.
  int GetBinary(const TCHAR* name, BYTE* buffer, DWORD* size);
  int SetString(const TCHAR* name, const TCHAR* text);
  int SetDword(const TCHAR* name, DWORD value);
  int SetBinary(const TCHAR* name, const BYTE* data, DWORD size);
  int DeleteValue(const TCHAR* name);
  // Deletes a sub-key of the parent; 0 when it has sub-keys of its own.
  static int DeleteSubKey(const TCHAR* subKey, HKEY parent);

  int GetState() const { return m_nState; }
  HKEY GetHandle() const { return m_hKey; }

 private:
  int m_nState = 0;
  HKEY m_hKey = nullptr;
};
