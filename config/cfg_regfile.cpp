#include "cfg_regfile.h"

#include <cstdint>
#include <cstring>
#include <cwchar>
#include <cwctype>
#include <string>
#include <vector>

#include "tvx_regkey.h"

const TvxSettingsGroup kTvxSettingsGroupTable[kTvxSettingsGroups] = {
    {L"線種･文字その他", L"cfg"},        {L"vuvevirの動作", L"TvxGUI"},      {L"ﾎﾞﾀﾝのｶｽﾀﾏｲｽﾞ", L"Settings"},
    {L"標準管理の設定", L"File"},        {L"印刷時の用紙設定", L"Plot"},     {L"Dornelの図枠取込", L"Zuwaku"},
};

namespace {

const TCHAR kHeaderStart[] = L"[HKEY_CURRENT_USER";
constexpr int kHeaderStartLength = 18;
// "[HKEY_CURRENT_USER\": the key path follows.
constexpr int kKeyPathStart = 19;
const TCHAR kProductSegment[] = L"\\Tolvex\\";
constexpr int kProductSegmentLength = 8;

bool StartsNoCase(const CString& line, const TCHAR* prefix, int length) {
  return line.GetLength() >= length && _wcsnicmp(line, prefix, length) == 0;
}

bool ReadLine(FILE* file, CString& line) {
  std::wstring text;
  if (!tvx_read_line(file, text)) return false;
  line = text.c_str();
  return true;
}

// Reads up to and including the "REGEDIT" line; false when there is none.
bool SkipToRegeditLine(FILE* file) {
  CString line;
  while (ReadLine(file, line))
    if (StartsNoCase(line, L"REGEDIT", 7)) return true;
  return false;
}

void Put(FILE* file, const CString& text) { fwprintf(file, L"%s", static_cast<const TCHAR*>(text)); }

// The text of a string value's data: up to its terminator or the end of the data.
CString StringData(const BYTE* data, DWORD size) {
  const auto* chars = reinterpret_cast<const wchar_t*>(data);
  const size_t count = size / sizeof(wchar_t);
  size_t n = 0;
  while (n < count && chars[n]) ++n;
  return CString(std::wstring(chars, n).c_str());
}

// The byte list of a "hex:" value, continued over lines that end with a backslash.
std::vector<BYTE> ReadHexBytes(CString text, FILE* file) {
  std::vector<BYTE> bytes;
  while (!text.IsEmpty()) {
    const int comma = text.Find(L',');
    const CString item = comma < 0 ? text : text.Left(comma);
    bytes.push_back(static_cast<BYTE>(Tvx_ParseHexText(item) & 0xFF));
    text = text.Mid(3);
    if (text == L"\\" && !ReadLine(file, text)) break;
    text.Trim();
  }
  return bytes;
}

// One value line of a key block; lines that name no value are passed over.
void LoadValueLine(CTvxRegKey& key, const CString& line, FILE* file) {
  CString rest = line.Mid(1);
  rest.TrimRight();
  const int quote = rest.Find(L"\"=");
  if (quote < 0) return;
  const CString name = rest.Left(quote);
  const CString data = rest.Mid(quote + 2);
  if (data.IsEmpty()) return;
  switch (data[0]) {
    case L'"': {
      CString text = data.GetLength() >= 2 ? data.Mid(1, data.GetLength() - 2) : CString();
      Tvx_UnescapeRegText(text);
      key.SetString(name, text);
      break;
    }
    case L'd':
      key.SetDword(name, static_cast<DWORD>(Tvx_ParseHexText(data.Mid(6))));
      break;
    case L'h': {
      const std::vector<BYTE> bytes = ReadHexBytes(data.Mid(4), file);
      if (!bytes.empty()) key.SetBinary(name, bytes.data(), static_cast<DWORD>(bytes.size()));
      break;
    }
    default:
      break;
  }
}

// The key path a header line loads into; false when the header is not taken.
bool MapHeader(const CString& line, bool asIs, int currentVersion, const TCHAR* target, CString& path) {
  const int segment = line.Find(kProductSegment);
  if (segment < 0) return false;
  const CString afterSegment = line.Mid(segment + kProductSegmentLength);
  const int versionEnd = afterSegment.Find(L'\\');
  if (versionEnd < 0) return false;
  const int version = _wtoi(afterSegment.Left(versionEnd));
  CString rest = afterSegment.Mid(versionEnd + 1);
  if (version >= 2017) {
    const int profileEnd = rest.Find(L'\\');
    if (profileEnd < 0) return false;
    rest = rest.Mid(profileEnd + 1);
  }
  CString text = line;
  if (!asIs)
    text.Format(L"%s%d\\%s\\%s", static_cast<const TCHAR*>(line.Left(segment + kProductSegmentLength)),
                currentVersion, target, static_cast<const TCHAR*>(rest));
  if (!text.IsEmpty() && text[text.GetLength() - 1] == L']') text = text.Left(text.GetLength() - 1);
  path = text.Mid(kKeyPathStart);
  return true;
}

}  // namespace

bool Tvx_GetCfgFolder(CString& folder) {
  TCHAR found[1024] = L"";
  if (acedFindFile(L"TVXGUI.ARX", found) != RTNORM) return false;
  CString upper = found;
  upper.MakeUpper();
  const int at = upper.Find(L"TVXGUI.ARX");
  if (at < 3) return false;
  folder.Format(L"%sCFG\\", static_cast<const TCHAR*>(CString(found).Left(at)));
  return true;
}

void Tvx_EscapeRegText(CString& text) {
  CString out;
  for (int i = 0; i < text.GetLength(); ++i) {
    const TCHAR c = text[i];
    if (c == L'\\')
      out += L"\\\\";
    else if (c == L'\n')
      out += L"\\n";
    else
      out += c;
  }
  text = out;
}

void Tvx_UnescapeRegText(CString& text) {
  CString out;
  for (int i = 0; i < text.GetLength(); ++i) {
    const TCHAR c = text[i];
    if (c == L'\\' && i + 1 < text.GetLength() && (text[i + 1] == L'\\' || text[i + 1] == L'n')) {
      out += text[i + 1] == L'n' ? L'\n' : L'\\';
      ++i;
    } else {
      out += c;
    }
  }
  text = out;
}

int Tvx_ParseHexText(const TCHAR* text) {
  CString s = text ? text : L"";
  s.Trim();
  s.MakeUpper();
  std::uint32_t sum = 0, place = 1;
  for (int i = s.GetLength() - 1; i >= 0; --i, place *= 16) {
    const TCHAR c = s[i];
    if (c >= L'0' && c <= L'9')
      sum += static_cast<std::uint32_t>(c - L'0') * place;
    else if (c >= L'A' && c <= L'F')
      sum += static_cast<std::uint32_t>(c - L'A' + 10) * place;
  }
  return static_cast<int>(sum);
}

void Tvx_WriteRegValueLine(FILE* file, const TCHAR* name, DWORD type, const BYTE* data, DWORD size) {
  CString line;
  switch (type) {
    case REG_SZ: {
      if (size == 0) {
        line.Format(L"\"%s\"=\"\"\n", name);
      } else {
        CString text = StringData(data, size);
        if (*name) {
          Tvx_EscapeRegText(text);
          line.Format(L"\"%s\"=\"%s\"\n", name, static_cast<const TCHAR*>(text));
        } else {
          line.Format(L"@=\"%s\"\n", static_cast<const TCHAR*>(text));
        }
      }
      break;
    }
    case REG_BINARY:
      if (size == 0) return;
      line.Format(L"\"%s\"=hex:", name);
      for (DWORD i = 0; i < size; ++i) {
        CString byte;
        byte.Format(L"%02x", data[i]);
        line += byte;
        if (i + 1 < size) {
          line += L",";
          if (i >= 16 && i % 16 == 0) line += L"\\\n";
        }
      }
      line += L"\n";
      break;
    case REG_DWORD: {
      DWORD value = 0;
      if (size >= sizeof value) std::memcpy(&value, data, sizeof value);
      line.Format(L"\"%s\"=dword:%08x\n", name, static_cast<unsigned>(value));
      break;
    }
    default:
      return;
  }
  Put(file, line);
}

int Tvx_WriteRegKeyText(const TCHAR* keyPath, FILE* file) {
  HKEY key = nullptr;
  const bool opened = RegOpenKeyExW(HKEY_CURRENT_USER, keyPath, 0, KEY_ALL_ACCESS, &key) == ERROR_SUCCESS;
  CString header;
  header.Format(L"\n[HKEY_CURRENT_USER\\%s]\n", keyPath);
  Put(file, header);
  if (!opened) return 0;
  DWORD subKeys = 0, longestSubKey = 0, values = 0, longestName = 0, longestData = 0;
  if (RegQueryInfoKeyW(key, nullptr, nullptr, nullptr, &subKeys, &longestSubKey, nullptr, &values, &longestName,
                       &longestData, nullptr, nullptr) != ERROR_SUCCESS) {
    RegCloseKey(key);
    return 0;
  }
  int result = 0;
  std::vector<wchar_t> name(longestName + 16);
  std::vector<BYTE> data(longestData + 16);
  for (DWORD i = 0; i < values; ++i) {
    DWORD nameChars = static_cast<DWORD>(name.size()), dataBytes = static_cast<DWORD>(data.size()), type = 0;
    if (RegEnumValueW(key, i, name.data(), &nameChars, nullptr, &type, data.data(), &dataBytes) != ERROR_SUCCESS)
      break;
    result = 1;
    Tvx_WriteRegValueLine(file, name.data(), type, data.data(), dataBytes);
  }
  std::vector<wchar_t> subKey(longestSubKey + 16);
  for (DWORD i = 0; i < subKeys; ++i) {
    DWORD chars = static_cast<DWORD>(subKey.size());
    if (RegEnumKeyExW(key, i, subKey.data(), &chars, nullptr, nullptr, nullptr, nullptr) != ERROR_SUCCESS) break;
    CString path;
    path.Format(L"%s\\%s", keyPath, subKey.data());
    if (Tvx_WriteRegKeyText(path, file)) result = 1;
  }
  RegCloseKey(key);
  return result;
}

int Tvx_ExportRegTree(const TCHAR* keyPath, const TCHAR* filePath) {
  FILE* file = _wfopen(filePath, L"wt");
  if (!file) return 0;
  Put(file, L"REGEDIT4\n");
  const int result = Tvx_WriteRegKeyText(keyPath, file);
  Put(file, L"\n");
  fclose(file);
  return result;
}

int Tvx_GetRegFileVersion(const TCHAR* path) {
  FILE* file = _wfopen(path, L"rt");
  if (!file) return -1;
  int version = -1;
  if (SkipToRegeditLine(file)) {
    CString line;
    while (ReadLine(file, line)) {
      if (!StartsNoCase(line, kHeaderStart, kHeaderStartLength)) continue;
      const int segment = line.Find(kProductSegment);
      if (segment < 0) continue;
      version = _wtoi(line.Mid(segment + kProductSegmentLength, 4));
      break;
    }
  }
  fclose(file);
  return version;
}

int Tvx_LoadRegFile(const TCHAR* path, int currentVersion, int fileVersion, const TCHAR* target,
                    const TCHAR* source) {
  FILE* file = _wfopen(path, L"rt");
  if (!file) return 0;
  if (!SkipToRegeditLine(file)) {
    fclose(file);
    return 0;
  }
  const bool asIs = fileVersion == currentVersion && CString(target).CompareNoCase(source) == 0;
  CString line;
  while (ReadLine(file, line)) {
    if (!StartsNoCase(line, kHeaderStart, kHeaderStartLength)) continue;
    CString keyPath;
    if (!MapHeader(line, asIs, currentVersion, target, keyPath)) continue;
    CTvxRegKey key;
    const bool open = key.Open(keyPath, 1) != 0;
    // The block's value lines run to the empty line before the next header.
    while (ReadLine(file, line) && !line.IsEmpty())
      if (open) LoadValueLine(key, line, file);
  }
  fclose(file);
  return 1;
}

int Tvx_ImportRegGroup(const TCHAR* path, const TCHAR* group, const TCHAR* target, const TCHAR* source) {
  const int version = Tvx_GetRegFileVersion(path);
  if (version < 2007 || version > kTvxRegCurrentVersion) return 0;
  return Tvx_LoadRegFile(path, kTvxRegCurrentVersion, version, target, source);
}
