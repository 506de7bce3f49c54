// The start of KestrunSav: home folder, mode, start folder and the drives of the tree.
#include <cwchar>
#include <cwctype>

#include "kestrun_sav.h"
#include "win/win.h"

const wchar_t kKestrunApp[] = L"Tolvex2019\\TVXKESTRUNSEL";
const wchar_t kKestrunSection[] = L"Settings";

namespace {

bool EndsWithSlash(const std::wstring& s) {
  return !s.empty() && s.back() == L'\\';
}

bool FolderExists(const std::wstring& path) {
  DWORD a = GetFileAttributesW(path.c_str());
  return a != INVALID_FILE_ATTRIBUTES && (a & FILE_ATTRIBUTE_DIRECTORY);
}

// The text up to and including its next-to-last "\"; a root has no parent (empty).
std::wstring ParentFolder(const std::wstring& folder) {
  if (folder.size() < 2) return L"";
  size_t at = folder.rfind(L'\\', folder.size() - 2);
  return at == std::wstring::npos ? L"" : folder.substr(0, at + 1);
}

}  // namespace

std::wstring KestrunSav_Setting(const wchar_t* key, size_t limit) {
  std::wstring value = vb::GetSetting(kKestrunApp, kKestrunSection, key, L"");
  return value.size() > limit ? std::wstring() : value;
}

std::wstring KestrunSav_HomeFolder(const std::wstring& blockHome, const std::wstring& programFolder) {
  std::wstring own = programFolder;
  if (!EndsWithSlash(own)) own += L'\\';
  std::wstring home = blockHome.empty() ? own : blockHome;
  if (!EndsWithSlash(home)) home += L'\\';
  while (!home.empty() && !vb::FileExists(home + L"KestrunSav.exe")) home = ParentFolder(home);
  return home.empty() ? own : home;
}

bool KestrunSav_PlainName(const std::wstring& name) {
  bool bare = true;
  for (wchar_t c : name) {
    if (c < 0x20 || c == 0x7F || std::wcschr(L"\\/:*?\"<>|", c)) return false;
    if (c != L'.' && c != L' ') bare = false;
  }
  return !bare;
}

int KestrunSav_Mode(const std::wstring& partsFlg) {
  if (partsFlg.empty()) return 2;
  wchar_t* end = nullptr;
  long flag = std::wcstol(partsFlg.c_str(), &end, 10);
  if (end == partsFlg.c_str()) flag = 1;
  return flag == 1 ? 2 : 1;
}

std::wstring KestrunSav_StartFolder(const std::wstring& stored, const std::wstring& home, int mode) {
  std::wstring folder = stored;
  if (!folder.empty() && !FolderExists(folder)) folder.clear();
  if (folder.empty()) {
    std::wstring own = home + (mode == 1 ? L"BLOCK\\SYMBOL" : L"BLOCK\\PARTS");
    if (FolderExists(own))
      folder = own;
    else if (FolderExists(home + L"BLOCK"))
      folder = home + L"BLOCK";
    else
      folder = home;
  }
  if (!EndsWithSlash(folder)) folder += L'\\';
  return folder;
}

std::vector<std::wstring> KestrunSav_DriveEntries() {
  std::vector<std::wstring> entries;
  for (wchar_t letter = L'A'; letter <= L'Z'; ++letter) {
    std::wstring root = std::wstring(1, letter) + L":\\";
    UINT type = GetDriveTypeW(root.c_str());
    if (type == DRIVE_UNKNOWN || type == DRIVE_NO_ROOT_DIR) continue;
    std::wstring label;
    if (type == DRIVE_REMOVABLE) {
    } else if (type == DRIVE_REMOTE) {
      wchar_t remote[256] = L"";
      DWORD length = 255;
      std::wstring local = std::wstring(1, letter) + L":";
      if (WNetGetConnectionW(local.c_str(), remote, &length) == NO_ERROR) {
        remote[255] = L'\0';
        label = remote;
      } else {
        label = L"NET DRIVE";
      }
    } else {
      wchar_t volume[256] = L"";
      if (GetVolumeInformationW(root.c_str(), volume, 256, nullptr, nullptr, nullptr, nullptr, 0)) label = volume;
    }
    entries.push_back(label.empty() ? root : root + L" [" + label + L"]");
  }
  return entries;
}
