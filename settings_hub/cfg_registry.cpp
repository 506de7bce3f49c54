#include "cfg_registry.h"

#include <algorithm>
#include <cstring>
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

void Tvx_CfgLoadKey(CTvxCfg& map, const wchar_t* path) {
  CString keyPath = Tvx_CfgRegistryKey();
  if (path) {
    keyPath += L"\\";
    keyPath += path;
  }
  RegKey key;
  LONG rc = key.Open(HKEY_CURRENT_USER, keyPath);
  if (rc != ERROR_SUCCESS) {
    // A key that exists but cannot be read: the defaults below stand in for this session only.
    if (rc != ERROR_FILE_NOT_FOUND) map.m_bLoadFailed = true;
    WriteAllDefaults(map);
    return;
  }
  // Buffers as large as the key's longest name and data: a value longer than the callers'
  // 256-character buffers is kept whole, so that the next save does not lose it or what follows.
  DWORD maxName = 0, maxData = 0;
  RegQueryInfoKeyW(key.get(), nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, &maxName,
                   &maxData, nullptr, nullptr);
  std::vector<wchar_t> name(std::max<DWORD>(maxName + 1, kTvxCfgBufLen));
  std::vector<BYTE> data(std::max<DWORD>(maxData + sizeof(wchar_t), kTvxCfgBufLen * sizeof(wchar_t)));
  for (DWORD i = 0;; ++i) {
    DWORD nameLen = static_cast<DWORD>(name.size());
    DWORD type = REG_NONE;
    DWORD size = static_cast<DWORD>(data.size());
    if (RegEnumValueW(key.get(), i, name.data(), &nameLen, nullptr, &type, data.data(), &size) !=
        ERROR_SUCCESS)
      break;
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
    mapKey += CString(name.data(), static_cast<int>(nameLen));
    Tvx_CfgSetLong(map, mapKey, text);
  }
}

int Tvx_CfgLoad(CTvxCfg& map) {
  map.RemoveAll();
  map.m_bLoadFailed = false;
  Tvx_CfgLoadKey(map, nullptr);

  int firstLevel = 0;
  RegKey settings;
  LONG opened = settings.Open(HKEY_CURRENT_USER, Tvx_CfgRegistryKey());
  if (opened == ERROR_SUCCESS) {
    DWORD maxSub = 0;
    RegQueryInfoKeyW(settings.get(), nullptr, nullptr, nullptr, nullptr, &maxSub, nullptr, nullptr, nullptr,
                     nullptr, nullptr, nullptr);
    std::vector<wchar_t> name(std::max<DWORD>(maxSub + 1, kTvxCfgBufLen));
    for (DWORD i = 0;; ++i) {
      DWORD len = static_cast<DWORD>(name.size());
      if (RegEnumKeyExW(settings.get(), i, name.data(), &len, nullptr, nullptr, nullptr, nullptr) !=
          ERROR_SUCCESS)
        break;
      CString first(name.data(), static_cast<int>(len));
      ++firstLevel;
      Tvx_CfgLoadKey(map, first);
      RegKey sub;
      if (sub.Open(settings.get(), first) != ERROR_SUCCESS) continue;
      DWORD count = 0, maxSub2 = 0;
      RegQueryInfoKeyW(sub.get(), nullptr, nullptr, nullptr, &count, &maxSub2, nullptr, nullptr, nullptr,
                       nullptr, nullptr, nullptr);
      std::vector<wchar_t> name2(std::max<DWORD>(maxSub2 + 1, kTvxCfgBufLen));
      for (DWORD j = 0; j < count; ++j) {
        DWORD len2 = static_cast<DWORD>(name2.size());
        if (RegEnumKeyExW(sub.get(), j, name2.data(), &len2, nullptr, nullptr, nullptr, nullptr) !=
            ERROR_SUCCESS)
          continue;
        CString second = first + L"\\" + CString(name2.data(), static_cast<int>(len2));
        Tvx_CfgLoadKey(map, second);
      }
    }
  } else if (opened != ERROR_FILE_NOT_FOUND) {
    map.m_bLoadFailed = true;
  }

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

  // Fails while the key has sub-keys: then the key stays with its values.
  RegDeleteKeyW(HKEY_CURRENT_USER, settingsKey);
  for (const wchar_t* sub : kManagedKeys) RegDeleteKeyW(HKEY_CURRENT_USER, settingsKey + L"\\" + sub);
  for (const wchar_t* tree : kManagedTrees) DeleteTree(HKEY_CURRENT_USER, settingsKey + L"\\" + tree);

  int count = 0;
  map.ForEach([&](const CString& storedKey, const CString& storedValue) {
    CString expanded = Tvx_CfgNormalizeKey(map, storedKey, kTvxCfgExpand);
    expanded.Replace(L'/', L'\\');
    CString keyPath = settingsKey;
    CString valueName = expanded;
    int sep = expanded.ReverseFind(L'\\');
    if (sep >= 0) {
      keyPath += L"\\";
      keyPath += expanded.Left(sep);
      valueName = expanded.Mid(sep + 1);
    }
    // The balloon-repair request lasts until the next save, which stores it as an empty text (a
    // missing value would request the repair again at every drawing load).
    const bool repairFlag = IsBalloonRepair(valueName);
    CString value = repairFlag ? CString() : storedValue;
    RegKey key;
    if (key.Create(HKEY_CURRENT_USER, keyPath) == ERROR_SUCCESS) {
      if (!value.IsEmpty() || repairFlag) {
        RegSetValueExW(key.get(), valueName, 0, REG_SZ, reinterpret_cast<const BYTE*>(value.GetString()),
                       static_cast<DWORD>((value.GetLength() + 1) * sizeof(wchar_t)));
      } else {
        RegDeleteValueW(key.get(), valueName);
      }
    }
    ++count;
  });
  // Written even when the map never held it, so that only a fresh installation requests a repair.
  RegKey top;
  if (top.Create(HKEY_CURRENT_USER, settingsKey) == ERROR_SUCCESS &&
      RegQueryValueExW(top.get(), L"BalloonRepair", nullptr, nullptr, nullptr, nullptr) != ERROR_SUCCESS) {
    const wchar_t empty[1] = {L'\0'};
    RegSetValueExW(top.get(), L"BalloonRepair", 0, REG_SZ, reinterpret_cast<const BYTE*>(empty), sizeof empty);
  }
  return count;
}
