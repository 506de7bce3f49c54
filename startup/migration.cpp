// Settings migration: fills the current profile's registry tree from the standard profile of this
// version, from the previous version's standard profile or from an old version's tree.
#include <string>
#include <vector>

#include "startup.h"
#include "tvx_bind.h"
#include "tvx_regkey.h"

namespace {

// Chooses a source for the current profile's settings and copies its registry tree below
// HKEY_CURRENT_USER. Tvx_MigrateSettings prefers this version's standard profile, then that of a
// previous version, then the newest initialised tree of an old one. The profile's tree is deleted
// before the copy, so that no earlier settings mix with the new ones. Keys ending in "User Info"
// are neither deleted nor filled by a copy. The command mode adds the messages and steps needed
// while the other modules are already running.
const TCHAR* const kRoot = L"Software\\VELMOR SYSTEMS Inc.\\Tolvex\\";
const TCHAR* const kVersionKey = L"Software\\VELMOR SYSTEMS Inc.\\Tolvex\\2019";
// Kept in ascending order, because the search runs from the last entry down to find the newest
// year.
const TCHAR* const kOldYears[15] = {L"2000", L"2002", L"2004", L"2005", L"2006", L"2007", L"2008", L"2009",
                                    L"2010", L"2011", L"2012", L"2013", L"2014", L"2015", L"2016"};
// Searched from the front, so the newer year has to come first.
const TCHAR* const kPreviousYears[2] = {L"2018", L"2017"};

bool EndsWithNoCase(const std::wstring& text, const std::wstring& tail) {
  // The length test must come first; otherwise the pointer would start before the text.
  return text.size() >= tail.size() && _wcsicmp(text.c_str() + text.size() - tail.size(), tail.c_str()) == 0;
}

bool StartsWithNoCase(const std::wstring& text, const std::wstring& head) {
  return text.size() >= head.size() && _wcsnicmp(text.c_str(), head.c_str(), head.size()) == 0;
}

bool IsUserInfo(const std::wstring& path) {
  return EndsWithNoCase(path, L"USER INFO");
}

// A settings key is initialised when its TvxTextInitialized text is not empty.
bool IsInitialised(const CString& path) {
  CTvxRegKey key;
  if (!key.Open(path, 0)) return false;
  TCHAR text[256] = L"";
  return key.GetString(L"TvxTextInitialized", text) && text[0] != L'\0';
}

// The unnamed value of an earlier version's version key holds that version's install folder.
bool IsEarlierVersionKey(const std::wstring& path) {
  static const TCHAR* const kYears[] = {L"2000", L"2002", L"2004", L"2005", L"2006", L"2007",
                                        L"2008", L"2009", L"2010", L"2011", L"2012", L"2013",
                                        L"2014", L"2015", L"2016", L"2017"};
  for (const TCHAR* year : kYears)
    if (EndsWithNoCase(path, std::wstring(L"TOLVEX\\") + year)) return true;
  return false;
}

bool PathExists(const std::wstring& text) {
  std::wstring path = text;
  if (!path.empty() && path.back() == L'\\') path.pop_back();
  return GetFileAttributesW(path.c_str()) != INVALID_FILE_ATTRIBUTES;
}

std::vector<std::wstring> SubKeyNames(HKEY key) {
  // The names are collected before anything is changed, because deleting keys during an
  // enumeration shifts the indexes.
  std::vector<std::wstring> names;
  for (DWORD i = 0;; ++i) {
    TCHAR name[256] = L"";
    DWORD cch = 256;
    if (RegEnumKeyExW(key, i, name, &cch, nullptr, nullptr, nullptr, nullptr) != ERROR_SUCCESS) break;
    names.emplace_back(name);
  }
  return names;
}

// Copies the tree; skipDefaultOf names the one key whose unnamed string value is left out (the
// standard profile's own folder), or null for the earlier-version rule.
int CopyTree(const std::wstring& source, const std::wstring& target, const TCHAR* skipDefaultOf) {
  // Returns 1 when this key or a key below it had a value, and 0 when the source cannot be opened
  // or the whole tree is empty.
  HKEY src = nullptr, dst = nullptr;
  if (RegOpenKeyExW(HKEY_CURRENT_USER, source.c_str(), 0, KEY_ALL_ACCESS, &src) != ERROR_SUCCESS) return 0;
  if (RegCreateKeyExW(HKEY_CURRENT_USER, target.c_str(), 0, nullptr, 0, KEY_ALL_ACCESS, nullptr, &dst,
                      nullptr) != ERROR_SUCCESS) {
    RegCloseKey(src);
    return 0;
  }
  // The target key exists by now but receives no values. The result 1 lets the parent count the
  // branch as handled.
  if (IsUserInfo(source)) {
    RegCloseKey(src);
    RegCloseKey(dst);
    return 1;
  }
  bool hadValue = false;
  for (DWORD i = 0;; ++i) {
    TCHAR name[16384] = L"";
    DWORD cch = 16384, type = 0, size = 0;
    // Called without a data buffer, to learn the type and the size needed for the read below.
    if (RegEnumValueW(src, i, name, &cch, nullptr, &type, nullptr, &size) != ERROR_SUCCESS) break;
    hadValue = true;
    // One extra zero character ends a string that was stored without a terminator.
    std::vector<BYTE> data(size + sizeof(TCHAR), 0);
    DWORD got = size;
    if (size > 0 && RegQueryValueExW(src, name, nullptr, &type, data.data(), &got) != ERROR_SUCCESS) continue;
    // Other types, such as numbers and binary data, are copied byte for byte without the text
    // rules below.
    if (type != REG_SZ) {
      RegSetValueExW(dst, name, 0, type, data.data(), got);
      continue;
    }
    std::wstring valueName = name;
    if (valueName.empty()) {
      // The unnamed value of such a key is an install folder, which would point the profile at the
      // wrong installation.
      bool skip = skipDefaultOf ? _wcsicmp(source.c_str(), skipDefaultOf) == 0 : IsEarlierVersionKey(source);
      if (skip) continue;
    }
    // The stand-in registry hands every string back with its terminator: an empty text is the
    // value without data.
    if (got <= sizeof(TCHAR) || reinterpret_cast<const TCHAR*>(data.data())[0] == L'\0') {
      RegSetValueExW(dst, name, 0, REG_SZ, reinterpret_cast<const BYTE*>(L""), 0);
      continue;
    }
    // Named values with these prefixes are not taken over, for example "DefDir1". Empty texts have
    // already been copied above, whatever their name.
    if (StartsWithNoCase(valueName, L"DefDir") || StartsWithNoCase(valueName, L"DefLot") ||
        StartsWithNoCase(valueName, L"DefPath") || StartsWithNoCase(valueName, L"SelFile"))
      continue;
    std::wstring text(reinterpret_cast<const TCHAR*>(data.data()));
    // A drive path such as "D:\Plans" is dropped when it does not exist on this machine. Relative
    // and network paths are copied without this check.
    if (text.size() >= 3 && text[1] == L':' && text[2] == L'\\' && !PathExists(text)) continue;
    RegSetValueExW(dst, name, 0, REG_SZ, reinterpret_cast<const BYTE*>(text.c_str()),
                   static_cast<DWORD>((text.size() + 1) * sizeof(TCHAR)));
  }
  bool subCopied = false;
  // Keys below the top get the earlier-version rule, since skipDefaultOf names a single key.
  for (const std::wstring& sub : SubKeyNames(src))
    if (CopyTree(source + L"\\" + sub, target + L"\\" + sub, nullptr)) subCopied = true;
  RegCloseKey(src);
  RegCloseKey(dst);
  return hadValue || subCopied ? 1 : 0;
}

int ShowBox(const CString& text, UINT type) {
  return MessageBoxW(adsw_acadMainWnd(), text, Tvx_ProductName(), type);
}

void ShowNothingToTakeOver() {
  CString text;
  text.Format(L"引き継げる%sの設定は存在しません.", Tvx_ProductName());
  ShowBox(text, MB_OK);
}

// The GUI and the hub stop writing their settings back over the copied tree.
void CallMigOpt() {
  typedef void (*PFN_dll_tvx_MigOpt)(int);
  for (const TCHAR* module : {L"TvxGUI.ARX", L"TvxDll.ARX"}) {
    // A module that does not yield the function is passed over.
    if (PFN_dll_tvx_MigOpt fn = Tvx_Bind<PFN_dll_tvx_MigOpt>(module, "dll_tvx_MigOpt", nullptr)) fn(0);
  }
}

int ReportCopy(bool copied, const TCHAR* year, int commandMode) {
  if (!copied) {
    ShowBox(L"設定の移行に失敗しました.", MB_OK);
    return 0;
  }
  const TCHAR* product = Tvx_ProductName();
  CString text;
  text.Format(L"%s%s → %s%s に、設定を移行しました.", product, year, product, L"2019");
  // At start the other modules are not loaded yet and will read the new settings themselves. In
  // command mode they are running with the old ones, hence the restart text and the CallMigOpt
  // call.
  if (commandMode) {
    text += L"\n設定を有効にするには、一旦 ";
    text += product;
    text += L"2019";
    text += L" を再起動してください.";
    CallMigOpt();
  }
  ShowBox(text, MB_OK);
  return 1;
}

bool AskTakeOver(const TCHAR* year) {
  CString text;
  text.Format(L"%s%sの設定が存在します.\n設定を引き継ぎますか?", Tvx_ProductName(), year);
  return ShowBox(text, MB_YESNO) == IDYES;
}

}  // namespace

// Returns 1 only when settings were copied; a refusal, a missing source or a failed copy gives 0.
int Tvx_MigrateSettings(int commandMode) {
  // At start an initialised profile is left alone whatever the sources hold: they are not searched.
  if (!commandMode && IsInitialised(Tvx_GetProfileCfgRegKey())) return 0;
  CString key;
  const TCHAR* oldSource = nullptr;
  // Stops at the first hit: with 2010 and 2016 both initialised, 2016 is taken.
  for (int i = 14; i >= 0 && !oldSource; --i) {
    key.Format(L"%s%s\\cfg", kRoot, kOldYears[i]);
    if (IsInitialised(key)) oldSource = kOldYears[i];
  }
  const TCHAR* previousSource = nullptr;
  for (const TCHAR* year : kPreviousYears) {
    key.Format(L"%s%s", kRoot, year);
    // A year without subkeys counts as absent, and the next one is tried.
    if (!Tvx_HasSubKeys(key)) continue;
    key.Format(L"%s%s\\TvxStd\\cfg", kRoot, year);
    // A year that has a tree but no initialised standard profile ends the whole call.
    if (!IsInitialised(key)) {
      if (commandMode) ShowNothingToTakeOver();
      return 0;
    }
    previousSource = year;
    break;
  }
  CString profileKey = Tvx_GetProfileRegKey();
  bool targetInitialised = IsInitialised(Tvx_GetProfileCfgRegKey());
  CString standardProfile, standardSettings;
  standardProfile.Format(L"%s\\TvxStd", kVersionKey);
  standardSettings.Format(L"%s\\TvxStd\\cfg", kVersionKey);
  // The standard profile cannot be its own source: the deletion below would remove the tree that
  // is about to be copied.
  bool standardAvailable = _wcsicmp(Tvx_GetProfileName(), L"TvxStd") != 0 && IsInitialised(standardSettings);

  if (!commandMode && targetInitialised) return 0;
  if (standardAvailable) {
    // This source is used without asking the user, unlike the trees of other versions.
    Tvx_DeleteRegTree(profileKey);
    if (!Tvx_CopyStdProfileTree(standardProfile, L"TvxStd", profileKey)) {
      ShowBox(L"設定の移行に失敗しました.", MB_OK);
      return 0;
    }
    if (commandMode) CallMigOpt();
    return 1;
  }
  if (previousSource) {
    // Asked before the deletion, so answering No leaves the profile as it was.
    if (!AskTakeOver(previousSource)) return 0;
    Tvx_DeleteRegTree(profileKey);
    CString source;
    source.Format(L"%s%s\\TvxStd", kRoot, previousSource);
    return ReportCopy(Tvx_CopyRegTree(source, profileKey) != 0, previousSource, commandMode);
  }
  if (oldSource) {
    if (!AskTakeOver(oldSource)) return 0;
    Tvx_DeleteRegTree(profileKey);
    CString source;
    source.Format(L"%s%s", kRoot, oldSource);
    return ReportCopy(Tvx_CopyRegTree(source, profileKey) != 0, oldSource, commandMode);
  }
  if (commandMode) ShowNothingToTakeOver();
  return 0;
}

int Tvx_DeleteRegTree(const TCHAR* path) {
  if (!path) return 0;
  // Reported as success, so that the deletion of the neighbouring keys goes on.
  if (IsUserInfo(path)) return 1;
  HKEY key = nullptr;
  if (RegOpenKeyExW(HKEY_CURRENT_USER, path, 0, KEY_ALL_ACCESS, &key) != ERROR_SUCCESS) return 0;
  std::vector<std::wstring> subs = SubKeyNames(key);
  RegCloseKey(key);
  // Children go first, because RegDeleteKeyW does not remove a key that still has subkeys.
  for (const std::wstring& sub : subs) {
    std::wstring child = std::wstring(path) + L"\\" + sub;
    if (!Tvx_DeleteRegTree(child.c_str())) return 0;
  }
  // A key that still holds a kept "User Info" stays, with its own values.
  RegDeleteKeyW(HKEY_CURRENT_USER, path);
  return 1;
}

int Tvx_CopyRegTree(const TCHAR* source, const TCHAR* target) {
  if (!source || !target) return 0;
  return CopyTree(source, target, nullptr);
}

int Tvx_CopyStdProfileTree(const TCHAR* source, const TCHAR* profile, const TCHAR* target) {
  if (!source || !profile || !target) return 0;
  CString own;
  // When the source is this same key, CopyTree leaves out its unnamed value, so the target does
  // not inherit that folder.
  own.Format(L"%s\\%s", kVersionKey, profile);
  return CopyTree(source, target, own);
}

int Tvx_HasSubKeys(const TCHAR* path) {
  HKEY key = nullptr;
  if (!path || RegOpenKeyExW(HKEY_CURRENT_USER, path, 0, KEY_ALL_ACCESS, &key) != ERROR_SUCCESS) return 0;
  TCHAR name[256] = L"";
  DWORD cch = 256;
  // One successful read at index 0 is enough; the name itself is not used.
  int has = RegEnumKeyExW(key, 0, name, &cch, nullptr, nullptr, nullptr, nullptr) == ERROR_SUCCESS ? 1 : 0;
  RegCloseKey(key);
  return has;
}
