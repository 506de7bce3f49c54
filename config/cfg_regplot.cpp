// The plot group of the settings files: paper names travel as display names, and a configuration
// is written or kept only when its device exists on this machine.
#include <memory>
#include <vector>

#include "cfg_regfile.h"
#include "cfg_util.h"
#include "db/plotvalidator.h"
#include "tvx_layout.h"
#include "tvx_regkey.h"

namespace {

const TCHAR kNotFound[] = L"NOTFUND";

AcDbPlotSettingsValidator* Validator() { return tvx_plot_settings_validator(); }

void DeviceList(CStringArray& devices) {
  devices.RemoveAll();
  AcArray<const ACHAR*> names;
  if (Validator()->plotDeviceList(names) != Acad::eOk) return;
  for (int i = 0; i < names.length(); ++i) devices.Add(names[i]);
}

bool Contains(const CStringArray& list, const CString& name) {
  for (INT_PTR i = 0; i < list.GetSize(); ++i)
    if (list[i].CompareNoCase(name) == 0) return true;
  return false;
}

CString JoinWithPaper(const CStringArray& fields, const CString& paper) {
  CString out;
  for (int i = 0; i < 9; ++i) out += fields[i] + L",";
  return out + paper;
}

// The "Device" value of a configuration key; false when it cannot be read or has no data.
bool ReadDevice(const TCHAR* subKeyPath, CString& device) {
  HKEY key = nullptr;
  if (RegOpenKeyExW(HKEY_CURRENT_USER, subKeyPath, 0, KEY_READ, &key) != ERROR_SUCCESS) return false;
  DWORD type = 0, size = 0;
  bool ok = RegQueryValueExW(key, L"Device", nullptr, &type, nullptr, &size) == ERROR_SUCCESS && size > 0;
  if (ok) {
    std::vector<BYTE> data(size + sizeof(wchar_t), 0);
    ok = RegQueryValueExW(key, L"Device", nullptr, &type, data.data(), &size) == ERROR_SUCCESS;
    if (ok) device = reinterpret_cast<const wchar_t*>(data.data());
  }
  RegCloseKey(key);
  return ok;
}

struct KeyInfo {
  DWORD subKeys = 0, longestSubKey = 0, values = 0, longestName = 0, longestData = 0;
};

LONG Query(HKEY key, KeyInfo& info) {
  return RegQueryInfoKeyW(key, nullptr, nullptr, nullptr, &info.subKeys, &info.longestSubKey, nullptr, &info.values,
                          &info.longestName, &info.longestData, nullptr, nullptr);
}

void PutHeader(FILE* file, const TCHAR* keyPath) {
  CString header;
  header.Format(L"\n[HKEY_CURRENT_USER\\%s]\n", keyPath);
  fwprintf(file, L"%s", static_cast<const TCHAR*>(header));
}

// The layout of the current space, its plot settings put back on close: switching devices for
// the paper names also changes the paper, and a drawing's device may be none this machine knows,
// which no device switch could restore.
class CLayoutScope {
 public:
  bool Open() {
    if (Tvx_OpenCurrentLayout(m_pLayout, AcDb::kForWrite) != 0 || !m_pLayout) return false;
    m_pSaved.reset(static_cast<AcDbLayout*>(m_pLayout->clone()));
    return m_pSaved != nullptr;
  }
  ~CLayoutScope() {
    if (!m_pLayout) return;
    if (m_pSaved) m_pLayout->copyFrom(m_pSaved.get());
    m_pLayout->close();
  }
  AcDbLayout* Get() const { return m_pLayout; }

 private:
  AcDbLayout* m_pLayout = nullptr;
  std::unique_ptr<AcDbLayout> m_pSaved;
};

}  // namespace

bool Tvx_SplitPaperEntry(const CString& value, CStringArray& fields) {
  fields.RemoveAll();
  int start = 0;
  for (;;) {
    const int comma = value.Find(L',', start);
    if (comma < 0) {
      fields.Add(value.Mid(start));
      break;
    }
    CString field = value.Mid(start, comma - start);
    field.Trim();
    fields.Add(field);
    start = comma + 1;
  }
  return fields.GetSize() == 10;
}

CString Tvx_ToLocaleMediaField(AcDbLayout* layout, const CString& value) {
  CStringArray fields;
  if (!Tvx_SplitPaperEntry(value, fields)) return value;
  const ACHAR* locale = nullptr;
  if (layout && Validator()->getLocaleMediaName(layout, fields[9], locale) == Acad::eOk && locale)
    return JoinWithPaper(fields, locale);
  return JoinWithPaper(fields, kNotFound);
}

CString Tvx_ToCanonicalMediaField(const CString& value, const CStringArray& canonical, const CStringArray& display) {
  CStringArray fields;
  if (!Tvx_SplitPaperEntry(value, fields)) return value;
  for (INT_PTR i = 0; i < display.GetSize() && i < canonical.GetSize(); ++i)
    if (display[i].CompareNoCase(fields[9]) == 0) return JoinWithPaper(fields, canonical[i]);
  return JoinWithPaper(fields, kNotFound);
}

bool Tvx_GetMediaNameLists(AcDbLayout* layout, CStringArray& canonical, CStringArray& display) {
  canonical.RemoveAll();
  display.RemoveAll();
  AcArray<const ACHAR*> names;
  if (!layout || Validator()->canonicalMediaNameList(layout, names) != Acad::eOk) return false;
  for (int i = 0; i < names.length(); ++i) {
    const ACHAR* locale = nullptr;
    if (Validator()->getLocaleMediaName(layout, names[i], locale) != Acad::eOk || !locale) return false;
    canonical.Add(names[i]);
    display.Add(locale);
  }
  return true;
}

int Tvx_SetLayoutPlotDevice(AcDbLayout* layout, const TCHAR* device) {
  const ACHAR* current = nullptr;
  const Acad::ErrorStatus es = layout->getPlotCfgName(current);
  if (es != Acad::eOk) return es;
  if (CString(current ? current : L"").CompareNoCase(device) == 0) return 0;
  layout->setPlotSettingsName(device);
  return Validator()->setPlotCfgName(layout, device, nullptr);
}

int Tvx_GetSubKeyPaths(HKEY root, const TCHAR* path, CStringArray& paths) {
  HKEY key = nullptr;
  if (RegOpenKeyExW(root, path, 0, KEY_READ, &key) != ERROR_SUCCESS) return -1;
  KeyInfo info;
  if (Query(key, info) != ERROR_SUCCESS) {
    RegCloseKey(key);
    return -1;
  }
  std::vector<wchar_t> name(info.longestSubKey + 16);
  for (DWORD i = 0; i < info.subKeys; ++i) {
    DWORD chars = static_cast<DWORD>(name.size());
    if (RegEnumKeyExW(key, i, name.data(), &chars, nullptr, nullptr, nullptr, nullptr) != ERROR_SUCCESS) {
      paths.RemoveAll();
      RegCloseKey(key);
      return -1;
    }
    CString full;
    full.Format(L"%s\\%s", path, name.data());
    paths.Add(full);
  }
  RegCloseKey(key);
  return static_cast<int>(paths.GetSize());
}

bool Tvx_WritePlotConfigKey(const TCHAR* subKeyPath, FILE* file, AcDbLayout* layout, const CStringArray& devices,
                            CStringArray& missing) {
  CString device;
  if (!ReadDevice(subKeyPath, device)) return false;
  if (!Contains(devices, device)) {
    missing.Add(device);
    return false;
  }
  if (Tvx_SetLayoutPlotDevice(layout, device) != 0) return false;
  HKEY key = nullptr;
  if (RegOpenKeyExW(HKEY_CURRENT_USER, subKeyPath, 0, KEY_ALL_ACCESS, &key) != ERROR_SUCCESS) return false;
  PutHeader(file, subKeyPath);
  KeyInfo info;
  bool any = false;
  if (Query(key, info) == ERROR_SUCCESS) {
    std::vector<wchar_t> name(info.longestName + 16);
    std::vector<BYTE> data(info.longestData + 16);
    for (DWORD i = 0; i < info.values; ++i) {
      DWORD chars = static_cast<DWORD>(name.size()), bytes = static_cast<DWORD>(data.size()), type = 0;
      if (RegEnumValueW(key, i, name.data(), &chars, nullptr, &type, data.data(), &bytes) != ERROR_SUCCESS) break;
      any = true;
      if (type == REG_SZ && name[0] && bytes > 0) {
        std::wstring text(reinterpret_cast<const wchar_t*>(data.data()), bytes / sizeof(wchar_t));
        CString value = text.c_str();
        Tvx_EscapeRegText(value);
        value = Tvx_ToLocaleMediaField(layout, value);
        CString line;
        line.Format(L"\"%s\"=\"%s\"\n", name.data(), static_cast<const TCHAR*>(value));
        fwprintf(file, L"%s", static_cast<const TCHAR*>(line));
      } else {
        Tvx_WriteRegValueLine(file, name.data(), type, data.data(), bytes);
      }
    }
  }
  RegCloseKey(key);
  return any;
}

int Tvx_WritePlotKeyText(const TCHAR* keyPath, FILE* file, CStringArray& missing) {
  HKEY key = nullptr;
  const LONG opened = RegOpenKeyExW(HKEY_CURRENT_USER, keyPath, 0, KEY_ALL_ACCESS, &key);
  PutHeader(file, keyPath);
  if (opened != ERROR_SUCCESS) return opened == ERROR_FILE_NOT_FOUND ? 1 : 0;
  KeyInfo info;
  const LONG queried = Query(key, info);
  if (queried != ERROR_SUCCESS) {
    RegCloseKey(key);
    return queried == ERROR_FILE_NOT_FOUND || queried == ERROR_INVALID_HANDLE ? 1 : 0;
  }
  std::vector<wchar_t> name(info.longestName + 16);
  std::vector<BYTE> data(info.longestData + 16);
  for (DWORD i = 0; i < info.values; ++i) {
    DWORD chars = static_cast<DWORD>(name.size()), bytes = static_cast<DWORD>(data.size()), type = 0;
    if (RegEnumValueW(key, i, name.data(), &chars, nullptr, &type, data.data(), &bytes) != ERROR_SUCCESS) break;
    Tvx_WriteRegValueLine(file, name.data(), type, data.data(), bytes);
  }
  CStringArray devices;
  DeviceList(devices);
  int result = 1;
  {
    CLayoutScope layout;
    if (layout.Open()) {
      std::vector<wchar_t> subKey(info.longestSubKey + 16);
      for (DWORD i = 0; i < info.subKeys; ++i) {
        DWORD subChars = static_cast<DWORD>(subKey.size());
        if (RegEnumKeyExW(key, i, subKey.data(), &subChars, nullptr, nullptr, nullptr, nullptr) != ERROR_SUCCESS) {
          result = 0;
          break;
        }
        CString path;
        path.Format(L"%s\\%s", keyPath, subKey.data());
        if (!Tvx_WritePlotConfigKey(path, file, layout.Get(), devices, missing)) result = 0;
      }
    }
  }
  RegCloseKey(key);
  return result;
}

int Tvx_ExportPlotTree(const TCHAR* keyPath, const TCHAR* filePath, CStringArray& missing) {
  Tvx_ClearLayoutRefresh();
  FILE* file = _wfopen(filePath, L"wt");
  if (!file) return 0;
  fwprintf(file, L"%s", L"REGEDIT4\n");
  const int result = Tvx_WritePlotKeyText(keyPath, file, missing);
  fwprintf(file, L"%s", L"\n");
  fclose(file);
  return result;
}

bool Tvx_ConvertPlotConfigKey(const TCHAR* subKeyPath, AcDbLayout* layout) {
  CString device;
  if (!ReadDevice(subKeyPath, device)) return false;
  if (Tvx_SetLayoutPlotDevice(layout, device) != 0) return false;
  CStringArray canonical, display;
  if (!Tvx_GetMediaNameLists(layout, canonical, display)) return false;
  HKEY key = nullptr;
  if (RegOpenKeyExW(HKEY_CURRENT_USER, subKeyPath, 0, KEY_ALL_ACCESS, &key) != ERROR_SUCCESS) return false;
  KeyInfo info;
  if (Query(key, info) != ERROR_SUCCESS) {
    RegCloseKey(key);
    return false;
  }
  std::vector<wchar_t> name(info.longestName + 16);
  std::vector<BYTE> data(info.longestData + 16);
  bool ok = true;
  for (DWORD i = 0; i < info.values && ok; ++i) {
    DWORD chars = static_cast<DWORD>(name.size()), bytes = static_cast<DWORD>(data.size()), type = 0;
    if (RegEnumValueW(key, i, name.data(), &chars, nullptr, &type, data.data(), &bytes) != ERROR_SUCCESS) {
      ok = false;
      break;
    }
    if (type != REG_SZ || !name[0] || bytes == 0) continue;
    const std::wstring text(reinterpret_cast<const wchar_t*>(data.data()), bytes / sizeof(wchar_t));
    const CString value = Tvx_ToCanonicalMediaField(CString(text.c_str()), canonical, display);
    const DWORD size = static_cast<DWORD>((value.GetLength() + 1) * sizeof(wchar_t));
    ok = RegSetValueExW(key, name.data(), 0, REG_SZ, reinterpret_cast<const BYTE*>(static_cast<const TCHAR*>(value)),
                        size) == ERROR_SUCCESS;
  }
  RegCloseKey(key);
  return ok;
}

bool Tvx_ImportPlotGroup(const TCHAR* path, const TCHAR* group, const TCHAR* target, const TCHAR* source,
                         CStringArray& missing) {
  const int version = Tvx_GetRegFileVersion(path);
  if (version < 2007 || version > kTvxRegCurrentVersion) return false;
  if (!Tvx_LoadRegFile(path, kTvxRegCurrentVersion, version, target, source)) return false;
  if (version <= 2015) return true;
  CString plotKey;
  plotKey.Format(L"%s\\%s\\Plot", static_cast<const TCHAR*>(Tvx_GetProductRegKey()), target);
  CStringArray configs;
  if (Tvx_GetSubKeyPaths(HKEY_CURRENT_USER, plotKey, configs) < 0) return false;
  CStringArray devices;
  DeviceList(devices);
  CStringArray dropped;
  {
    CLayoutScope layout;
    if (!layout.Open()) {
      Tvx_RegDeleteTree(HKEY_CURRENT_USER, plotKey);
      return false;
    }
    for (INT_PTR i = 0; i < configs.GetSize(); ++i) {
      CString device;
      bool keep = ReadDevice(configs[i], device);
      if (keep && !Contains(devices, device)) {
        missing.Add(device);
        keep = false;
      }
      if (keep) keep = Tvx_ConvertPlotConfigKey(configs[i], layout.Get());
      if (!keep) dropped.Add(configs[i]);
    }
  }
  for (INT_PTR i = 0; i < dropped.GetSize(); ++i) Tvx_RegDeleteTree(HKEY_CURRENT_USER, dropped[i]);
  return dropped.IsEmpty();
}
