// The placement cycle with the library tool: the hand-over file pelmar.ret2 and the registry values,
// the launcher's four entries (bound by name at the moment of the call), the distance pick, and
// the exports the menu module and the symbol module call.
#include <cwchar>
#include <cwctype>
#include <string>

#include "ed/getfiled.h"
#include "pdf_place.h"
#include "tvx_bind.h"
#include "tvx_numeric.h"
#include "tvx_regkey.h"
#include "win/worktemp.h"

namespace {

const TCHAR kSettingsKey[] = L"Software\\VB and VBA Program Settings\\Tolvex2019\\Pelmar2\\Settings";
const TCHAR kLauncher[] = L"pmrocx.arx";
const wchar_t kUserLibrary[] = L"NO SELECT\nPELMAR\n";
const wchar_t kSystemLibrary[] = L"NO SELECT\nZIDIVUV\n";
constexpr int kDistanceMode = 4;

// A launcher entry; a missing launcher or entry gives 0 after its message and the cycle goes on.
int CallLauncher(const char* entry) {
  auto fn = Tvx_Bind<int (*)()>(kLauncher, entry, nullptr);
  return fn ? fn() : 0;
}

bool TempPrefix(std::wstring& prefix) {
  resbuf rb;
  rb.restype = RTNONE;
  if (Tvx_GetVar(L"TEMPPREFIX", &rb) != RTNORM || rb.restype != RTSTR || !rb.resval.rstring) return false;
  prefix = rb.resval.rstring;
  acutDelString(rb.resval.rstring);
  return true;
}

std::wstring Ret2Path() {
  std::wstring prefix;
  TempPrefix(prefix);
  return prefix + L"pelmar.ret2";
}

bool WriteRet2(const std::wstring& text) {
  std::wstring prefix;
  if (!TempPrefix(prefix)) {
    acutPrintf(L"\n選択結果格納ﾌｧｲﾙ(PELMAR.RET2)が作成できません。");
    return false;
  }
  std::wstring path = prefix + L"pelmar.ret2";
  // A fixed name in the temporary folder: never written through a link or into another's file.
  FILE* f = tvx_wfopen_shared(path.c_str(), L"wt");
  bool written = f && fputws(text.c_str(), f) >= 0;
  if (f && fclose(f) != 0) written = false;
  if (!written) acutPrintf(L"\n選択結果格納ﾌｧｲﾙ(%s)が作成できません。", path.c_str());
  return written;
}

// Line 1 of pelmar.ret2 with its trailing white space cut; false after the message when the file
// cannot be read.
bool ReadRet2(std::wstring& first) {
  std::wstring path = Ret2Path();
  FILE* f = tvx_wfopen_shared(path.c_str(), L"rt");
  if (!f) {
    acutPrintf(L"\n選択結果格納ﾌｧｲﾙ(%s)の読み込みに失敗しました。", path.c_str());
    return false;
  }
  wchar_t line[256] = L"";
  if (!fgetws(line, 256, f)) line[0] = L'\0';
  fclose(f);
  first = line;
  while (!first.empty() && std::iswspace(first.back())) first.pop_back();
  return true;
}

// What the tool leaves behind in pelmar.ret2, to tell whether it ran at all.
struct Ret2Stamp {
  bool exists = false;
  FILETIME written{};
  std::string bytes;
  bool operator==(const Ret2Stamp& o) const {
    return exists == o.exists && written.dwLowDateTime == o.written.dwLowDateTime &&
           written.dwHighDateTime == o.written.dwHighDateTime && bytes == o.bytes;
  }
};

Ret2Stamp StampRet2() {
  Ret2Stamp s;
  std::wstring path = Ret2Path();
  WIN32_FIND_DATAW data;
  HANDLE find = FindFirstFileW(path.c_str(), &data);
  if (find == INVALID_HANDLE_VALUE) return s;
  FindClose(find);
  s.exists = true;
  s.written = data.ftLastWriteTime;
  if (FILE* f = _wfopen(path.c_str(), L"rb")) {
    char buf[512];
    size_t n;
    while ((n = fread(buf, 1, sizeof buf, f)) > 0) s.bytes.append(buf, n);
    fclose(f);
  }
  return s;
}

int ReadPmrMode() {
  CTvxRegKey key;
  TCHAR text[256] = L"";
  if (!key.Open(kSettingsKey, 0) || !key.GetString(L"PmrMode", text)) return 2;
  return static_cast<int>(std::wcstol(text, nullptr, 10));
}

void WritePmrDist(double distance) {
  CTvxRegKey key;
  if (!key.Open(kSettingsKey, 1)) return;
  wchar_t text[64];
  std::swprintf(text, 64, L"%f", distance);
  key.SetString(L"PMRDIST", text);
}

// The distance the tool asked for; 0 when the pick did not end normally.
double Pdf_PickDistance() {
  double distance = 0;
  if (acedGetDist(nullptr, L"１点目を指定", &distance) != RTNORM) distance = 0;
  return distance;
}

std::wstring CurrentLayer() {
  std::wstring layer;
  resbuf rb;
  rb.restype = RTNONE;
  if (Tvx_GetVar(L"CLAYER", &rb) == RTNORM && rb.restype == RTSTR && rb.resval.rstring) {
    layer = rb.resval.rstring;
    acutDelString(rb.resval.rstring);
  }
  return layer;
}

// From the tool's first answer on: place what it chose until it is cancelled or the user ends.
int HandOverLoop() {
  for (;;) {
    std::wstring chosen;
    if (!ReadRet2(chosen) || _wcsicmp(chosen.c_str(), L"NO SELECT") == 0) return RTCAN;
    if (ReadPmrMode() == kDistanceMode) {
      Ret2Stamp before = StampRet2();
      WritePmrDist(Pdf_PickDistance());
      CallLauncher("dll_tvx_PmrDist");
      // The tool rewrites pelmar.ret2 or PmrMode on every way it ends: when neither changed it never
      // ran, and asking again would repeat this round forever.
      if (ReadPmrMode() == kDistanceMode && StampRet2() == before) return RTCAN;
      continue;
    }
    if (Pdf_LoadPdf(CurrentLayer().c_str(), chosen.c_str(), L"1") != kPdfNextSymbol) return RTCAN;
    CallLauncher("dll_tvx_PmrNxt");
  }
}

int Placement(const wchar_t* request) {
  if (!WriteRet2(request)) return RTCAN;
  CallLauncher("dll_tvx_PmrDlg");
  return HandOverLoop();
}

// The menu module's data folder: beside "pmr2win.arx", else relative.
std::wstring DataFolder() {
  TCHAR found[MAX_PATH + 1] = L"";
  if (acedFindFile(L"pmr2win.arx", found, MAX_PATH + 1) != RTNORM) return L"data\\";
  std::wstring folder = found;
  size_t slash = folder.find_last_of(L"\\/");
  folder.erase(slash == std::wstring::npos ? 0 : slash + 1);
  return folder + L"zidivuv\\data\\";
}

int ChooseDefinition(const wchar_t* title, std::wstring& path) {
  resbuf rb;
  rb.restype = RTNONE;
  int rc = acedGetFileD(title, DataFolder().c_str(), L"pdf", 0, &rb);
  if (rc != RTNORM) return rc;
  if (rb.restype != RTSTR || !rb.resval.rstring) return RTERROR;
  path = rb.resval.rstring;
  acutDelString(rb.resval.rstring);
  return RTNORM;
}

std::wstring NotepadPath() {
  wchar_t folder[MAX_PATH] = L"";
  acedGetEnv(L"WinDir", folder, MAX_PATH);
  if (!*folder) {
    GetWindowsDirectoryW(folder, MAX_PATH);
    size_t n = std::wcslen(folder);
    if (n == 3 && folder[2] == L'\\') folder[2] = L'\0';
  }
  return std::wstring(folder) + L"\\notepad.exe";
}

}  // namespace

TVX_EXPORT int dll_tvx_PmrLod() {
  return Placement(kUserLibrary);
}

TVX_EXPORT int dll_tvx_PmrPalsmb() {
  return Placement(kSystemLibrary);
}

// A definition chosen here goes straight to the tool's variable input.
TVX_EXPORT int dll_tvx_PmrSmbLod() {
  if (!WriteRet2(kUserLibrary)) return RTCAN;
  std::wstring path;
  if (ChooseDefinition(L"ＰＤＦファイル名を入力", path) != RTNORM) return RTCAN;
  if (!WriteRet2(path + L"\nPELMAR\n")) return RTCAN;
  CallLauncher("dll_tvx_PmrNxt");
  return HandOverLoop();
}

TVX_EXPORT int dll_tvx_PmrTblEdt() {
  if (!WriteRet2(kUserLibrary)) return RTCAN;
  return CallLauncher("dll_tvx_PmrTbl");
}

TVX_EXPORT int dll_tvx_PmrPdfEdt() {
  std::wstring path;
  int rc = ChooseDefinition(L"ＰＤＦファイル編集", path);
  if (rc != RTNORM) return rc;
  std::wstring command = NotepadPath() + L" " + path;
  return acedCommandS(RTSTR, L"Shell", RTSTR, command.c_str(), RTNONE);
}
