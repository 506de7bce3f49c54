// The catalogue of the ".LIN" files on the support path and the line types each one defines.
#include <cstdio>
#include <string>

#include "cfg_settings.h"
#include "lin_headers.h"

namespace {

constexpr size_t kLinReadBytes = 8192;

// The first bytes of the file: at most 8 KB, none after a short read or for a file under 8 bytes.
std::string ReadHead(const CString& path) {
  std::string posix = tvx_to_posix(static_cast<const wchar_t*>(path));
  FILE* f = std::fopen(posix.c_str(), "rb");
  if (!f) return std::string();
  std::fseek(f, 0, SEEK_END);
  const long length = std::ftell(f);
  std::fseek(f, 0, SEEK_SET);
  const size_t wanted = length < 0 ? 0 : (static_cast<size_t>(length) < kLinReadBytes ? length : kLinReadBytes);
  std::string bytes(wanted, '\0');
  const size_t got = wanted ? std::fread(bytes.data(), 1, wanted, f) : 0;
  std::fclose(f);
  if (got < 8 || got + 8 < wanted) return std::string();
  bytes.resize(got);
  return bytes;
}

}  // namespace

int Tvx_ScanLinFiles(CCfgSettings& model) {
  for (CStringArray& list : model.m_arrLinFiles) list.RemoveAll();
  model.m_nLinFileCount = 0;
  TCHAR support[4096] = L"";
  if (acedGetEnv(L"ACAD", support, 4096) != RTNORM) support[0] = 0;
  CString path = support;
  int at = 0;
  while (at < path.GetLength() && model.m_nLinFileCount < kTvxLinFileMax) {
    int semicolon = path.Find(L';', at);
    if (semicolon < 0) semicolon = path.GetLength();
    CString folder = path.Mid(at, semicolon - at);
    at = semicolon + 1;
    if (folder.Right(1) != L"\\") folder += L"\\";
    WIN32_FIND_DATAW found;
    HANDLE find = FindFirstFileW(folder + L"*.LIN", &found);
    if (find == INVALID_HANDLE_VALUE) continue;
    do {
      if (model.m_nLinFileCount >= kTvxLinFileMax) break;
      CString name = found.cFileName;
      name.MakeUpper();
      model.m_arrLinFiles[model.m_nLinFileCount++].Add(name);
    } while (FindNextFileW(find, &found));
    FindClose(find);
  }
  for (int i = 0; i < model.m_nLinFileCount; ++i) {
    CStringArray& list = model.m_arrLinFiles[i];
    TCHAR where[MAX_PATH * 4] = L"";
    if (acedFindFile(list[0], where, MAX_PATH * 4) != RTNORM) continue;
    const std::string bytes = ReadHead(where);
    Tvx_ScanLinHeaders(Tvx_LinBytesToText(bytes.data(), bytes.size()), list);
  }
  return model.m_nLinFileCount;
}

int CCfgSettings::FindLineTypeInFile(const CString& file, const CString& lineType) const {
  for (int i = 0; i < m_nLinFileCount; ++i) {
    const CStringArray& list = m_arrLinFiles[i];
    if (list.GetSize() == 0 || list[0].CompareNoCase(file) != 0) continue;
    for (INT_PTR k = 1; k < list.GetSize(); ++k) {
      const int open = list[k].Find(L'(');
      const CString name = open >= 0 ? list[k].Left(open) : list[k];
      if (name.CompareNoCase(lineType) == 0) return static_cast<int>(k);
    }
    return -1;
  }
  return -2;
}
