#include "cfg_registry.h"

#include <algorithm>
#include <cstring>
#include <cwchar>
#include <iterator>
#include <map>
#include <set>
#include <vector>

#include "cfg_defaults.h"
#include "hub_host.h"
#include "tvx_cfg.h"
#include "win/registry.h"
#include "win/wformat.h"

namespace {

constexpr const wchar_t* kProductKey = L"Software\\VELMOR SYSTEMS Inc.\\Tolvex\\2019\\";

// Sub-keys rewritten by every save: deleted first (when they have no sub-keys of their own).
constexpr const wchar_t* kManagedKeys[] = {L"TvxLineType", L"TvxTextHeight", L"TvxText",  L"TvxTxtH",
                                           L"TvxTxtR",     L"TvxLayerView",  L"TvxFrame", L"DimChangeArrow"};
// Sub-keys deleted with everything below them before a save.
constexpr const wchar_t* kManagedTrees[] = {L"PartsTable", L"TableFrame"};

class RegKey {
 public:
  RegKey() = default;
  ~RegKey() {
    if (m_h) RegCloseKey(m_h);
  }
  RegKey(const RegKey&) = delete;
  RegKey& operator=(const RegKey&) = delete;
  LONG Open(HKEY parent, const wchar_t* path) { return RegOpenKeyExW(parent, path, 0, KEY_ALL_ACCESS, &m_h); }
  LONG Create(HKEY parent, const wchar_t* path) {
    DWORD disposition = 0;
    return RegCreateKeyExW(parent, path, 0, nullptr, REG_OPTION_NON_VOLATILE, KEY_ALL_ACCESS, nullptr, &m_h,
                           &disposition);
  }
  HKEY get() const { return m_h; }

 private:
  HKEY m_h = nullptr;
};

// Deletes a key with everything below it; a key that does not exist counts as deleted.
LONG DeleteTree(HKEY parent, const wchar_t* path) {
  LONG rc = RegDeleteKeyW(parent, path);
  if (rc == ERROR_SUCCESS || rc == ERROR_FILE_NOT_FOUND) return ERROR_SUCCESS;
  RegKey key;
  rc = key.Open(parent, path);
  if (rc == ERROR_FILE_NOT_FOUND) return ERROR_SUCCESS;
  if (rc != ERROR_SUCCESS) return rc;
  for (;;) {
    wchar_t name[kTvxCfgBufLen];
    DWORD len = kTvxCfgBufLen;
    if (RegEnumKeyExW(key.get(), 0, name, &len, nullptr, nullptr, nullptr, nullptr) != ERROR_SUCCESS) break;
    if (DeleteTree(key.get(), name) != ERROR_SUCCESS) break;
  }
  return RegDeleteKeyW(parent, path);
}

// After ERROR_MORE_DATA from an enumeration: the data buffer grows to the size reported, or, when
// the data fitted, the name buffer doubles (up to the longest name a key can hold). False when
// neither can grow.
bool GrowFor(DWORD dataSize, std::vector<wchar_t>* name, std::vector<BYTE>* data) {
  constexpr std::size_t kLongestName = 32768;
  if (data && dataSize > data->size()) {
    data->resize(dataSize + sizeof(wchar_t));
    return true;
  }
  if (name->size() >= kLongestName) return false;
  name->resize(std::min(name->size() * 2, kLongestName));
  return true;
}

// One sub-key's name by index, the buffer grown to fit.
LONG EnumSubKey(HKEY key, DWORD index, std::vector<wchar_t>* name, DWORD* len) {
  LONG got;
  do {
    *len = static_cast<DWORD>(name->size());
    got = RegEnumKeyExW(key, index, name->data(), len, nullptr, nullptr, nullptr, nullptr);
  } while (got == ERROR_MORE_DATA && GrowFor(0, name, nullptr));
  return got;
}

// Text of a value as the store keeps it: REG_SZ data, REG_DWORD in decimal; false for other types,
// for a REG_DWORD of another size, and for empty texts.
bool ValueText(DWORD type, const BYTE* data, DWORD size, CString* text) {
  if (type == REG_SZ) {
    const auto* chars = reinterpret_cast<const wchar_t*>(data);
    std::size_t n = size / sizeof(wchar_t);
    std::size_t len = 0;
    while (len < n && chars[len]) ++len;
    *text = CString(chars, static_cast<int>(len));
    return len > 0;
  }
  if (type == REG_DWORD && size == sizeof(DWORD)) {
    DWORD v;
    std::memcpy(&v, data, sizeof v);
    text->Format(L"%ld", static_cast<LONG>(v));
    return true;
  }
  return false;
}

std::wstring StoredName(const CString& subKey, const CString& name) {
  std::wstring fold;
  fold.reserve(static_cast<std::size_t>(subKey.GetLength()) + 1 + static_cast<std::size_t>(name.GetLength()));
  fold.append(subKey.str()).append(1, L'\\').append(name.str());
  fold.resize(std::wcslen(fold.c_str()));  // the name as a C text, up to a stray null
  for (auto& c : fold) c = tvx_upper_case(c);
  return fold;
}

CString KeyPath(const CString& settingsKey, const CString& subKey) {
  return subKey.IsEmpty() ? settingsKey : settingsKey + L"\\" + subKey;
}

void WriteValue(const CString& settingsKey, const CTvxCfg::StoredValue& v) {
  RegKey key;
  if (key.Create(HKEY_CURRENT_USER, KeyPath(settingsKey, v.subKey)) != ERROR_SUCCESS) return;
  RegSetValueExW(key.get(), v.name, 0, REG_SZ, reinterpret_cast<const BYTE*>(v.value.GetString()),
                 static_cast<DWORD>((v.value.GetLength() + 1) * sizeof(wchar_t)));
}

void DeleteValue(const CString& settingsKey, const CTvxCfg::StoredValue& v) {
  RegKey key;
  if (key.Open(HKEY_CURRENT_USER, KeyPath(settingsKey, v.subKey)) == ERROR_SUCCESS)
    RegDeleteValueW(key.get(), v.name);
}

// A sub-key left with no values and no sub-keys goes, and so do the parents it leaves empty.
void DeleteIfEmpty(const CString& settingsKey, CString subKey) {
  while (!subKey.IsEmpty()) {
    DWORD subKeys = 1, values = 1;
    {
      RegKey key;
      if (key.Open(HKEY_CURRENT_USER, KeyPath(settingsKey, subKey)) != ERROR_SUCCESS) return;
      if (RegQueryInfoKeyW(key.get(), nullptr, nullptr, nullptr, &subKeys, nullptr, nullptr, &values, nullptr,
                           nullptr, nullptr, nullptr) != ERROR_SUCCESS)
        return;
    }
    if (subKeys || values || RegDeleteKeyW(HKEY_CURRENT_USER, KeyPath(settingsKey, subKey)) != ERROR_SUCCESS)
      return;
    int sep = subKey.ReverseFind(L'\\');
    subKey = sep < 0 ? CString() : subKey.Left(sep);
  }
}

bool IsBalloonRepair(const wchar_t* valueName) {
  return CString(valueName).CompareNoCase(L"BalloonRepair") == 0;
}

void WriteAllDefaults(CTvxCfg& map) {
  Tvx_CfgReset(map, kTvxResetAll, &map);
}

}  // namespace

CString Tvx_CfgRegistryKey() {
  CString key(kProductKey);
  key += Tvx_HostProfileName();
  key += L"\\cfg";
  return key;
}

namespace {

// A key of the settings that did not open.
void KeyNotOpened(CTvxCfg& map, LONG rc) {
  // A key that exists but cannot be read: the defaults stand in for this session only.
  if (rc != ERROR_FILE_NOT_FOUND) map.m_bLoadFailed = true;
  WriteAllDefaults(map);
}

// The values of an open key: the settings key itself (path null) or one of its sub-keys.
void LoadValues(CTvxCfg& map, const wchar_t* path, HKEY key) {
  // Buffers grow to the longest name and data met (asking the key for its longest ones first
  // would read all of its values twice): a value longer than the callers' 256-character buffers is
  // kept whole, so that the next save does not lose it or what follows.
  std::vector<wchar_t> name(kTvxCfgBufLen);
  std::vector<BYTE> data(kTvxCfgBufLen * sizeof(wchar_t));
  for (DWORD i = 0;; ++i) {
    DWORD nameLen = 0, type = REG_NONE, size = 0;
    LONG got;
    do {
      nameLen = static_cast<DWORD>(name.size());
      type = REG_NONE;
      size = static_cast<DWORD>(data.size());
      got = RegEnumValueW(key, i, name.data(), &nameLen, nullptr, &type, data.data(), &size);
    } while (got == ERROR_MORE_DATA && GrowFor(size, &name, &data));
    if (got != ERROR_SUCCESS) break;
    CString text;
    if (!ValueText(type, data.data(), size, &text)) {
      // The balloon-repair request is stored empty at every save, and an empty request reads as
      // none; the map keeps no empty texts, so it holds the "0" that the empty text stands for.
      if (type != REG_SZ || !IsBalloonRepair(name.data())) continue;
      text = L"0";
    }
    CString mapKey;
    if (path) {
      mapKey = path;
      mapKey.Replace(L'\\', L'/');
      mapKey += L"/";
    }
    CString valueName(name.data(), static_cast<int>(nameLen));
    mapKey += valueName;
    Tvx_CfgSetLong(map, mapKey, text);
    CString subKey = path ? CString(path) : CString();
    map.m_stored[StoredName(subKey, valueName)] = {subKey, valueName, text};
  }
}

}  // namespace

void Tvx_CfgLoadKey(CTvxCfg& map, const wchar_t* path) {
  CString keyPath = Tvx_CfgRegistryKey();
  if (path) {
    keyPath += L"\\";
    keyPath += path;
  }
  RegKey key;
  LONG rc = key.Open(HKEY_CURRENT_USER, keyPath);
  if (rc != ERROR_SUCCESS) {
    KeyNotOpened(map, rc);
    return;
  }
  LoadValues(map, path, key.get());
}

int Tvx_CfgLoad(CTvxCfg& map) {
  map.RemoveAll();
  map.m_bLoadFailed = false;
  map.m_stored.clear();
  map.m_bStoredKnown = false;

  // Each key is opened once, below the key above it.
  int firstLevel = 0;
  RegKey settings;
  LONG opened = settings.Open(HKEY_CURRENT_USER, Tvx_CfgRegistryKey());
  if (opened != ERROR_SUCCESS)
    KeyNotOpened(map, opened);
  else
    LoadValues(map, nullptr, settings.get());
  if (opened == ERROR_SUCCESS) {
    std::vector<wchar_t> name(kTvxCfgBufLen), name2(kTvxCfgBufLen);
    for (DWORD i = 0;; ++i) {
      DWORD len = 0;
      if (EnumSubKey(settings.get(), i, &name, &len) != ERROR_SUCCESS) break;
      CString first(name.data(), static_cast<int>(len));
      ++firstLevel;
      RegKey sub;
      LONG rc = sub.Open(settings.get(), first);
      if (rc != ERROR_SUCCESS) {
        KeyNotOpened(map, rc);
        continue;
      }
      LoadValues(map, first, sub.get());
      // A sub-key that cannot be read is passed over; the key's count of sub-keys, asked for only
      // then, bounds the walk.
      DWORD count = 0;
      bool counted = false;
      for (DWORD j = 0; !counted || j < count; ++j) {
        DWORD len2 = 0;
        LONG got = EnumSubKey(sub.get(), j, &name2, &len2);
        if (got == ERROR_NO_MORE_ITEMS) break;
        if (got != ERROR_SUCCESS) {
          if (!counted && RegQueryInfoKeyW(sub.get(), nullptr, nullptr, nullptr, &count, nullptr, nullptr,
                                           nullptr, nullptr, nullptr, nullptr, nullptr) != ERROR_SUCCESS)
            break;
          counted = true;
          continue;
        }
        CString leafName(name2.data(), static_cast<int>(len2));
        RegKey leaf;
        rc = leaf.Open(sub.get(), leafName);
        if (rc != ERROR_SUCCESS)
          KeyNotOpened(map, rc);
        else
          LoadValues(map, first + L"\\" + leafName, leaf.get());
      }
    }
  } else if (opened != ERROR_FILE_NOT_FOUND) {
    map.m_bLoadFailed = true;
  }
  map.m_bStoredKnown = !map.m_bLoadFailed;
  map.m_storedKey = Tvx_CfgRegistryKey();

  // Groups whose marker keys are missing get their defaults; group 1 only on a first run.
  int value = -1;
  Tvx_CfgGetInt(map, L"TvxLineType/Lot", &value, -1);
  if (value <= 0) Tvx_CfgReset(map, kTvxResetLineType, &map);
  Tvx_CfgGetInt(map, L"TvxTextHeight/TvxTextHeightLot", &value, -1);
  if (value == -1) Tvx_CfgReset(map, kTvxResetTextHeight, &map);
  Tvx_CfgGetInt(map, L"TvxTextInitialized", &value, -1);
  if (value <= 0) Tvx_CfgReset(map, kTvxResetTextTemplate, &map);
  Tvx_CfgGetInt(map, L"DimChangeArrow/ChangeType", &value, -1);
  if (value < 0) Tvx_CfgSet(map, L"DimChangeArrow/ChangeType", L"1");
  static constexpr struct {
    const wchar_t* key;
    const wchar_t* value;
  } kArrows[] = {
      {L"DimChangeArrow/None_Type", L"_NONE"},   {L"DimChangeArrow/Open_Type", L"_OPEN30"},
      {L"DimChangeArrow/CloseType", L"_CLOSED"}, {L"DimChangeArrow/SolidType", L"."},
      {L"DimChangeArrow/Dot__Type", L"_DOT"},    {L"DimChangeArrow/ObliqType", L"_OBLIQUE"},
  };
  for (const auto& arrow : kArrows) {
    CString current = Tvx_CfgGetText(map, arrow.key, L"");
    if (current.IsEmpty() || current == L"*") Tvx_CfgSet(map, arrow.key, arrow.value);
  }
  // A registry that could not be read counts as not loaded.
  return opened == ERROR_SUCCESS && !map.m_bLoadFailed ? 1 + firstLevel : 0;
}

int Tvx_CfgSave(CTvxCfg& map, bool savePermitted) {
  if (!map.IsCommon() || !savePermitted || map.m_bLoadFailed) return 0;
  const CString settingsKey = Tvx_CfgRegistryKey();
  // The map in the registry's layout; an empty value deletes its registry value.
  std::map<std::wstring, CTvxCfg::StoredValue> wanted;
  int count = 0;
  map.ForEach([&](const CString& storedKey, const CString& storedValue) {
    CString expanded = Tvx_CfgNormalizeKey(map, storedKey, kTvxCfgExpand);
    expanded.Replace(L'/', L'\\');
    CString subKey, valueName = expanded;
    int sep = expanded.ReverseFind(L'\\');
    if (sep >= 0) {
      subKey = expanded.Left(sep);
      valueName = expanded.Mid(sep + 1);
    }
    // The balloon-repair request lasts until the next save, which stores it as an empty text (a
    // missing value would request the repair again at every drawing load).
    CString value = IsBalloonRepair(valueName) ? CString() : storedValue;
    wanted[StoredName(subKey, valueName)] = {subKey, valueName, value};
    ++count;
  });

  // One transaction: other processes' saves come wholly before or after this one.
  if (tvx_registry_begin() != ERROR_SUCCESS) return count;
  bool known = map.m_bStoredKnown && map.m_storedKey.CompareNoCase(settingsKey) == 0;
  if (known) {
    // Only what this process changed since it loaded: values it set, and values it removed.
    std::set<std::wstring> emptied;
    for (const auto& [fold, w] : wanted) {
      if (IsBalloonRepair(w.name)) continue;
      auto old = map.m_stored.find(fold);
      bool had = old != map.m_stored.end();
      if (!w.value.IsEmpty() && (!had || old->second.value != w.value)) {
        WriteValue(settingsKey, w);
      } else if (w.value.IsEmpty() && had) {
        DeleteValue(settingsKey, w);
        emptied.insert(w.subKey.GetString());
      }
    }
    for (const auto& [fold, old] : map.m_stored) {
      if (wanted.count(fold)) continue;
      DeleteValue(settingsKey, old);
      emptied.insert(old.subKey.GetString());
    }
    for (const std::wstring& subKey : emptied) DeleteIfEmpty(settingsKey, subKey.c_str());
  } else {
    // A map that never read the registry replaces what it manages. Fails while the key has
    // sub-keys: then the key stays with its values.
    RegDeleteKeyW(HKEY_CURRENT_USER, settingsKey);
    for (const wchar_t* sub : kManagedKeys) RegDeleteKeyW(HKEY_CURRENT_USER, settingsKey + L"\\" + sub);
    for (const wchar_t* tree : kManagedTrees) DeleteTree(HKEY_CURRENT_USER, settingsKey + L"\\" + tree);
    for (const auto& [fold, w] : wanted) {
      if (IsBalloonRepair(w.name)) continue;
      if (w.value.IsEmpty())
        DeleteValue(settingsKey, w);
      else
        WriteValue(settingsKey, w);
    }
  }
  for (const auto& [fold, w] : wanted)
    if (IsBalloonRepair(w.name)) WriteValue(settingsKey, w);
  // Written even when the map never held it, so that only a fresh installation requests a repair.
  RegKey top;
  if (top.Create(HKEY_CURRENT_USER, settingsKey) == ERROR_SUCCESS &&
      RegQueryValueExW(top.get(), L"BalloonRepair", nullptr, nullptr, nullptr, nullptr) != ERROR_SUCCESS) {
    const wchar_t empty[1] = {L'\0'};
    RegSetValueExW(top.get(), L"BalloonRepair", 0, REG_SZ, reinterpret_cast<const BYTE*>(empty), sizeof empty);
  }
  if (tvx_registry_commit() == ERROR_SUCCESS) {
    for (auto it = wanted.begin(); it != wanted.end();)
      it = it->second.value.IsEmpty() ? wanted.erase(it) : std::next(it);
    map.m_stored = std::move(wanted);
    map.m_bStoredKnown = true;
    map.m_storedKey = settingsKey;
  }
  return count;
}
