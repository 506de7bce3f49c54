// The registry: one hive per user in an SQLite database (WAL mode), shared safely by the plug-ins,
// the stand-alone programs and test doubles of outside programs. Location: env TVX_REGISTRY, else
// $XDG_DATA_HOME (or ~/.local/share) + "/tvxcad/registry.db". Every write is durable when the call
// returns. Key and value names compare without regard to case and keep their creation case;
// sub-keys enumerate sorted by name (case-insensitive), values in creation order. String sizes are
// bytes = characters * sizeof(wchar_t), terminator included.
#pragma once

#include <string>

#include "win/wintypes.h"

#define HKEY_CLASSES_ROOT (reinterpret_cast<HKEY>(static_cast<ULONG_PTR>(0x80000000u)))
#define HKEY_CURRENT_USER (reinterpret_cast<HKEY>(static_cast<ULONG_PTR>(0x80000001u)))
#define HKEY_LOCAL_MACHINE (reinterpret_cast<HKEY>(static_cast<ULONG_PTR>(0x80000002u)))
#define HKEY_USERS (reinterpret_cast<HKEY>(static_cast<ULONG_PTR>(0x80000003u)))
#define HKEY_PERFORMANCE_DATA (reinterpret_cast<HKEY>(static_cast<ULONG_PTR>(0x80000004u)))
#define HKEY_CURRENT_CONFIG (reinterpret_cast<HKEY>(static_cast<ULONG_PTR>(0x80000005u)))

// Value types. Types other than the string types, REG_DWORD and REG_QWORD are kept as opaque bytes.
#define REG_NONE 0
#define REG_SZ 1
#define REG_EXPAND_SZ 2
#define REG_BINARY 3
#define REG_DWORD 4
#define REG_DWORD_LITTLE_ENDIAN 4
#define REG_DWORD_BIG_ENDIAN 5
#define REG_LINK 6
#define REG_MULTI_SZ 7
#define REG_RESOURCE_LIST 8
#define REG_QWORD 11

// Access masks (accepted; every handle has full access to the user's hive).
#define KEY_QUERY_VALUE 0x0001
#define KEY_SET_VALUE 0x0002
#define KEY_CREATE_SUB_KEY 0x0004
#define KEY_ENUMERATE_SUB_KEYS 0x0008
#define KEY_NOTIFY 0x0010
#define KEY_CREATE_LINK 0x0020
#define KEY_WOW64_64KEY 0x0100
#define KEY_WOW64_32KEY 0x0200
#define KEY_READ 0x20019
#define KEY_WRITE 0x20006
#define KEY_EXECUTE 0x20019
#define KEY_ALL_ACCESS 0xF003F

#define REG_OPTION_RESERVED 0x0000
#define REG_OPTION_NON_VOLATILE 0x0000
#define REG_OPTION_VOLATILE 0x0001
#define REG_CREATED_NEW_KEY 0x00000001
#define REG_OPENED_EXISTING_KEY 0x00000002

TVX_PLATFORM_API LONG RegOpenKeyExW(HKEY key, LPCWSTR subKey, DWORD options, REGSAM sam, PHKEY result);
TVX_PLATFORM_API LONG RegOpenKeyW(HKEY key, LPCWSTR subKey, PHKEY result);
TVX_PLATFORM_API LONG RegCreateKeyExW(HKEY key, LPCWSTR subKey, DWORD reserved, LPWSTR keyClass,
                                      DWORD options, REGSAM sam, const SECURITY_ATTRIBUTES* security,
                                      PHKEY result, LPDWORD disposition);
TVX_PLATFORM_API LONG RegCreateKeyW(HKEY key, LPCWSTR subKey, PHKEY result);
TVX_PLATFORM_API LONG RegQueryValueExW(HKEY key, LPCWSTR name, LPDWORD reserved, LPDWORD type, LPBYTE data,
                                       LPDWORD cbData);
TVX_PLATFORM_API LONG RegSetValueExW(HKEY key, LPCWSTR name, DWORD reserved, DWORD type, const BYTE* data,
                                     DWORD cbData);
TVX_PLATFORM_API LONG RegDeleteValueW(HKEY key, LPCWSTR name);
// Fails with ERROR_ACCESS_DENIED while the key has sub-keys (as the host does).
TVX_PLATFORM_API LONG RegDeleteKeyW(HKEY key, LPCWSTR subKey);
TVX_PLATFORM_API LONG RegEnumKeyExW(HKEY key, DWORD index, LPWSTR name, LPDWORD cchName, LPDWORD reserved,
                                    LPWSTR keyClass, LPDWORD cchClass, FILETIME* lastWriteTime);
TVX_PLATFORM_API LONG RegEnumKeyW(HKEY key, DWORD index, LPWSTR name, DWORD cchName);
TVX_PLATFORM_API LONG RegEnumValueW(HKEY key, DWORD index, LPWSTR name, LPDWORD cchName, LPDWORD reserved,
                                    LPDWORD type, LPBYTE data, LPDWORD cbData);
TVX_PLATFORM_API LONG RegQueryInfoKeyW(HKEY key, LPWSTR keyClass, LPDWORD cchClass, LPDWORD reserved,
                                       LPDWORD subKeys, LPDWORD maxSubKeyLen, LPDWORD maxClassLen,
                                       LPDWORD values, LPDWORD maxValueNameLen, LPDWORD maxValueLen,
                                       LPDWORD cbSecurityDescriptor, FILETIME* lastWriteTime);
TVX_PLATFORM_API LONG RegFlushKey(HKEY key);
TVX_PLATFORM_API LONG RegCloseKey(HKEY key);

#define RegOpenKeyEx RegOpenKeyExW
#define RegOpenKey RegOpenKeyW
#define RegCreateKeyEx RegCreateKeyExW
#define RegCreateKey RegCreateKeyW
#define RegQueryValueEx RegQueryValueExW
#define RegSetValueEx RegSetValueExW
#define RegDeleteValue RegDeleteValueW
#define RegDeleteKey RegDeleteKeyW
#define RegEnumKeyEx RegEnumKeyExW
#define RegEnumKey RegEnumKeyW
#define RegEnumValue RegEnumValueW
#define RegQueryInfoKey RegQueryInfoKeyW

// Switches the hive to another database file (the console's --registry option); a null or empty
// path goes back to the default location. Open handles of the previous hive become invalid.
// Returns ERROR_SUCCESS, or an error code when the file cannot be opened as a registry.
TVX_PLATFORM_API LONG tvx_registry_open(const char* path);
// The database file in use (POSIX path).
TVX_PLATFORM_API std::string tvx_registry_path();
// Closes the database (the next registry call reopens it).
TVX_PLATFORM_API void tvx_registry_close();
// Makes the calls of this thread up to the matching commit one transaction: other processes see
// all of them or none, and wait meanwhile. Begins nest (an inner pair joins the outer one). A
// failed begin needs no commit.
TVX_PLATFORM_API LONG tvx_registry_begin();
// Ends the innermost begin; the outermost one writes everything to disk, or nothing when it fails.
TVX_PLATFORM_API LONG tvx_registry_commit();
// Ends the innermost begin, dropping what was written since it.
TVX_PLATFORM_API void tvx_registry_rollback();

// A burst of writes as one transaction, with one commit where each write alone pays its own: the
// first write after the group's begin begins it (a group that writes nothing takes no write lock),
// the group's end commits it and answers the commit's result. Groups nest (the outermost one
// commits). Other processes' writes wait while a group's transaction is open, and the calling
// thread holds the registry from the group's begin to its end: keep a group to code that neither
// waits for the user nor starts another process.
TVX_PLATFORM_API void tvx_registry_group_begin();
TVX_PLATFORM_API LONG tvx_registry_group_end();

class TvxRegistryGroup {
 public:
  TvxRegistryGroup() { tvx_registry_group_begin(); }
  ~TvxRegistryGroup() { tvx_registry_group_end(); }
  TvxRegistryGroup(const TvxRegistryGroup&) = delete;
  TvxRegistryGroup& operator=(const TvxRegistryGroup&) = delete;
};

// VB-style settings: HKCU\Software\VB and VBA Program Settings\<app>\<section>, value <key>, REG_SZ.
TVX_PLATFORM_API std::wstring GetSetting(const std::wstring& app, const std::wstring& section,
                                         const std::wstring& key, const std::wstring& defaultValue = L"");
TVX_PLATFORM_API void SaveSetting(const std::wstring& app, const std::wstring& section,
                                  const std::wstring& key, const std::wstring& value);
TVX_PLATFORM_API void DeleteSetting(const std::wstring& app, const std::wstring& section,
                                    const std::wstring& key);
