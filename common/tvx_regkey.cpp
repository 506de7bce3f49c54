#include "tvx_regkey.h"

#include <cwchar>
#include <vector>

namespace {
const TCHAR kProductKey[] = L"Software\\VELMOR SYSTEMS Inc.\\Tolvex\\2019";
}

CString Tvx_GetProductRegKey() {
  return CString(kProductKey);
}

CString Tvx_GetProfileName() {
  CString name;
  resbuf rb;
  if (acedGetVar(L"CPROFILE", &rb) == RTNORM && rb.restype == RTSTR) {
    if (rb.resval.rstring) {
      name = rb.resval.rstring;
      acutDelString(rb.resval.rstring);
    }
  }
  if (name.IsEmpty()) name = L"TvxStd";
  return name;
}

CString Tvx_GetProfileRegKey() {
  CString key;
  key.Format(L"%s\\%s", kProductKey, static_cast<const TCHAR*>(Tvx_GetProfileName()));
  return key;
}

CString Tvx_GetProfileCfgRegKey() {
  CString key;
  key.Format(L"%s\\cfg", static_cast<const TCHAR*>(Tvx_GetProfileRegKey()));
  return key;
}

int Tvx_EnumProfiles(CStringArray& profiles) {
  HKEY key = nullptr;
  if (RegOpenKeyExW(HKEY_CURRENT_USER, kProductKey, 0, KEY_READ, &key) != ERROR_SUCCESS) return 0;
  DWORD subKeys = 0, longest = 0;
  if (RegQueryInfoKeyW(key, nullptr, nullptr, nullptr, &subKeys, &longest, nullptr, nullptr, nullptr, nullptr,
                       nullptr, nullptr) != ERROR_SUCCESS) {
    RegCloseKey(key);
    return 0;
  }
  for (DWORD i = 0; i < subKeys; ++i) {
    std::vector<TCHAR> name(longest + 16, L'\0');
    DWORD capacity = longest + 1;
    if (RegEnumKeyExW(key, i, name.data(), &capacity, nullptr, nullptr, nullptr, nullptr) == ERROR_SUCCESS) {
      profiles.Add(CString(name.data()));
    }
  }
  RegCloseKey(key);
  return static_cast<int>(profiles.GetSize());
}

int CTvxRegKey::Open(const TCHAR* path, int create) {
  if (m_nState != 0 || !path) return 0;
  if (std::wcslen(path) > 255) return 0;
  TCHAR buffer[256];
  std::wcscpy(buffer, path);
  size_t length = std::wcslen(buffer);
  while (length > 0 && buffer[length - 1] == L'\\') buffer[--length] = L'\0';
  m_hKey = nullptr;
  LONG rc;
  if (create) {
    DWORD disposition = 0;
    rc = RegCreateKeyExW(HKEY_CURRENT_USER, buffer, 0, const_cast<TCHAR*>(L""), REG_OPTION_NON_VOLATILE,
                         KEY_ALL_ACCESS, nullptr, &m_hKey, &disposition);
  } else {
    rc = RegOpenKeyExW(HKEY_CURRENT_USER, buffer, 0, KEY_ALL_ACCESS, &m_hKey);
  }
  if (rc != ERROR_SUCCESS) {
    m_hKey = nullptr;
    return 0;
  }
  m_nState = create ? 2 : 1;
  return 1;
}

void CTvxRegKey::Close() {
  if (m_nState != 0 && m_hKey) {
    RegFlushKey(m_hKey);
    RegCloseKey(m_hKey);
  }
  m_hKey = nullptr;
  m_nState = 0;
}

int CTvxRegKey::GetString(const TCHAR* name, TCHAR* buffer) {
  if (!m_hKey || !buffer) return 0;
  // One query into the buffer (its capacity in bytes): a longer value gives ERROR_MORE_DATA and
  // leaves the buffer as it was.
  DWORD type = 0, size = 256 * sizeof(TCHAR);
  if (RegQueryValueExW(m_hKey, name, nullptr, &type, reinterpret_cast<BYTE*>(buffer), &size) != ERROR_SUCCESS)
    return 0;
  // Data of another type (a number, bytes another program left there) need not end in a zero.
  size_t length = size / sizeof(TCHAR);
  if (length < 256)
    buffer[length] = 0;
  else if (buffer[255] != 0)
    return 0;
  return 1;
}

DWORD CTvxRegKey::GetDword(const TCHAR* name, DWORD def) {
  if (!m_hKey) return def;
  DWORD type = 0, value = 0, size = sizeof(DWORD);
  if (RegQueryValueExW(m_hKey, name, nullptr, &type, reinterpret_cast<BYTE*>(&value), &size) != ERROR_SUCCESS)
    return def;
  if (type != REG_DWORD || size != 4) return def;
  return value;
}

int CTvxRegKey::GetBinary(const TCHAR* name, BYTE* buffer, DWORD* size) {
  if (!m_hKey || !size) return 0;
  DWORD type = 0, stored = 0;
  if (RegQueryValueExW(m_hKey, name, nullptr, &type, nullptr, &stored) != ERROR_SUCCESS) return 0;
  if (type != REG_BINARY) {
    *size = stored;
    return 1;
  }
  if (stored > *size) return 0;
  DWORD read = *size;
  if (RegQueryValueExW(m_hKey, name, nullptr, &type, buffer, &read) != ERROR_SUCCESS) return 0;
  *size = read;
  return 1;
}

int CTvxRegKey::SetString(const TCHAR* name, const TCHAR* text) {
  if (m_nState != 2 || !text) return 0;
  DWORD bytes = static_cast<DWORD>((std::wcslen(text) + 1) * sizeof(TCHAR));
  return RegSetValueExW(m_hKey, name, 0, REG_SZ, reinterpret_cast<const BYTE*>(text), bytes) == ERROR_SUCCESS;
}

int CTvxRegKey::SetDword(const TCHAR* name, DWORD value) {
  if (m_nState != 2) return 0;
  return RegSetValueExW(m_hKey, name, 0, REG_DWORD, reinterpret_cast<const BYTE*>(&value), sizeof(DWORD)) ==
         ERROR_SUCCESS;
}

int CTvxRegKey::SetBinary(const TCHAR* name, const BYTE* data, DWORD size) {
  if (m_nState != 2) return 0;
  return RegSetValueExW(m_hKey, name, 0, REG_BINARY, data, size) == ERROR_SUCCESS;
}

int CTvxRegKey::DeleteValue(const TCHAR* name) {
  if (m_nState != 2) return 0;
  return RegDeleteValueW(m_hKey, name) == ERROR_SUCCESS;
}

int CTvxRegKey::DeleteSubKey(const TCHAR* subKey, HKEY parent) {
  return RegDeleteKeyW(parent, subKey) == ERROR_SUCCESS;
}
