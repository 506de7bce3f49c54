// Drawing-file inspection: identification of the release from the first 128 bytes, the save
// format, the exports other modules call through the common stubs, and the module's paper-size record.
#include "file_inspect.h"

#include <cmath>
#include <cstring>
#include <string_view>

#include "file_module.h"
#include "tvx_numeric.h"
#include "tvx_settings.h"

namespace {

struct VersionRow {
  const char* id;
  int code;
};
// In search order: a prefix match takes the first row.
constexpr VersionRow kVersions[] = {
    {"MC0.0", 100},   {"AC1.2", 120},   {"AC1.40", 140},  {"AC1.50", 205},  {"AC2.10", 210},
    {"AC2.21", 221},  {"AC2.22", 222},  {"AC1001", 223},  {"AC1002", 250},  {"AC1003", 260},
    {"AC1004", 900},  {"AC1006", 1000}, {"AC1009", 1200}, {"AC1012", 1300}, {"AC1014", 1400},
    {"AC1015", 2000}, {"AC1018", 2004}, {"AC1021", 2007}, {"AC1024", 2010}, {"AC1027", 2013},
    {"AC1032", 2018},
};

struct SaveFormatRow {
  const char* id;
  int base;
};
constexpr SaveFormatRow kSaveFormats[] = {
    {"AC1009", 0},  {"AC1012", 4},  {"AC1014", 8},  {"AC1015", 12}, {"AC1018", 24},
    {"AC1021", 36}, {"AC1024", 48}, {"AC1027", 60}, {"AC1032", 64},
};

// The block as an 8-bit text: up to its first zero byte, at most 127 characters.
std::string_view HeaderText(const unsigned char* block, std::size_t size) {
  std::size_t limit = size < kTvxHeaderBlockSize - 1 ? size : kTvxHeaderBlockSize - 1;
  std::size_t n = 0;
  while (n < limit && block[n] != 0) ++n;
  return std::string_view(reinterpret_cast<const char*>(block), n);
}

bool IsDigit(char c) {
  return c >= '0' && c <= '9';
}

// "AC" or any two characters at `at`, then four digits: an identification the table may not know.
bool FourDigitsAfter(std::string_view text, std::size_t at) {
  if (text.size() < at + 6) return false;
  for (std::size_t i = at + 2; i < at + 6; ++i)
    if (!IsDigit(text[i])) return false;
  return true;
}

int TableCode(std::string_view piece, bool whole) {
  for (const VersionRow& row : kVersions) {
    std::string_view id(row.id);
    if (whole ? piece == id : piece.substr(0, id.size()) == id) return row.code;
  }
  return -1;
}

int ExtensionOffset(const CString& ext) {
  if (ext == L".DWG") return 0;
  if (ext == L".DXF") return 1;
  if (ext == L".DWT") return 2;
  return -1;
}

}  // namespace

bool Tvx_ReadHeaderBlock(const TCHAR* path, unsigned char (&block)[kTvxHeaderBlockSize]) {
  if (!path || !*path) return false;
  HANDLE file = CreateFileW(path, GENERIC_READ, FILE_SHARE_READ | FILE_SHARE_WRITE, nullptr, OPEN_EXISTING,
                            FILE_ATTRIBUTE_NORMAL, nullptr);
  if (file == INVALID_HANDLE_VALUE) return false;
  DWORD read = 0;
  BOOL ok = ReadFile(file, block, kTvxHeaderBlockSize, &read, nullptr);
  CloseHandle(file);
  return ok && read == kTvxHeaderBlockSize;
}

int Tvx_DwgHeaderVersion(const unsigned char* block, std::size_t size) {
  if (!block || size < kTvxHeaderBlockSize) return -1;
  std::string_view text = HeaderText(block, size);
  int code = TableCode(text, false);
  if (code != -1) return code;
  return text.substr(0, 2) == "AC" && FourDigitsAfter(text, 0) ? 0 : -1;
}

int Tvx_DxfHeaderVersion(const unsigned char* block, std::size_t size) {
  if (!block || size < kTvxHeaderBlockSize) return -1;
  std::string_view text = HeaderText(block, size);
  std::size_t var = text.find("$ACADVER");
  if (var == std::string_view::npos) return -1;
  std::string_view rest = text.substr(var);
  while (!rest.empty()) {
    std::size_t end = rest.find_first_of("\r\n");
    std::string_view piece = rest.substr(0, end);
    if (piece.size() > 4) {
      int code = TableCode(piece, true);
      if (code != -1) return code;
    }
    if (end == std::string_view::npos) break;
    rest = rest.substr(end + 1);
  }
  std::size_t ac = text.find("AC10");
  return ac != std::string_view::npos && FourDigitsAfter(text, ac) ? 0 : -1;
}

int Tvx_ListVersionCodeOfHeader(const unsigned char* block, std::size_t size, int offset) {
  if (!block || size < kTvxHeaderBlockSize) return 0;
  std::string_view text = HeaderText(block, size);
  std::size_t ac = text.find("AC10");
  if (ac == std::string_view::npos || text.size() < ac + 6) return 0;
  std::string_view id = text.substr(ac, 6);
  for (const SaveFormatRow& row : kSaveFormats)
    if (id == row.id) return row.base + offset;
  return 0;
}

int Tvx_GetListVersionCode(const TCHAR* path) {
  int offset = ExtensionOffset(Tvx_UpperExtension4(path));
  if (offset < 0) return 0;
  unsigned char block[kTvxHeaderBlockSize];
  if (!Tvx_ReadHeaderBlock(path, block)) return 0;
  return Tvx_ListVersionCodeOfHeader(block, sizeof block, offset);
}

TVX_EXPORT int dll_tvx_GetAcadFileVerTypeDXF(const TCHAR* path) {
  if (Tvx_UpperExtension4(path) != L".DXF") return -1;
  unsigned char block[kTvxHeaderBlockSize];
  if (!Tvx_ReadHeaderBlock(path, block)) return -1;
  return Tvx_DxfHeaderVersion(block, sizeof block);
}

TVX_EXPORT int dll_tvx_GetAcadFileVer(const TCHAR* path) {
  CString ext = Tvx_UpperExtension4(path);
  if (ext == L".DXF") return dll_tvx_GetAcadFileVerTypeDXF(path);
  if (ext != L".DWG" && ext != L".DWT") return -1;
  unsigned char block[kTvxHeaderBlockSize];
  if (!Tvx_ReadHeaderBlock(path, block)) return -1;
  return Tvx_DwgHeaderVersion(block, sizeof block);
}

TVX_EXPORT int dll_tvx_IsExecutableFile(const TCHAR* path, int reportMode) {
  const TCHAR* message = nullptr;
  int code = dll_tvx_GetAcadFileVer(path);
  if (code == -1) {
    message = L"図面ファイルが無効です.";
  } else if (code == 0) {
    message = L"未対応のファイルバージョンが選択されています.";
  } else {
    TCHAR drive[_MAX_DRIVE], dir[_MAX_DIR], name[_MAX_FNAME], ext[_MAX_EXT];
    if (_wsplitpath_s(path, drive, _MAX_DRIVE, dir, _MAX_DIR, name, _MAX_FNAME, ext, _MAX_EXT) != 0) {
      message = L"図面ファイルが無効です.";
    } else {
      auto* db = new AcDbDatabase(false, true);
      Acad::ErrorStatus es = CString(ext).CompareNoCase(L".dxf") == 0
                                 ? db->dxfIn(path)
                                 : db->readDwgFile(path, AcDbDatabase::kForReadAndAllShare);
      delete db;
      if (es != Acad::eOk) message = L"図面ファイルが無効です.";
    }
  }
  if (!message) return 1;
  if (reportMode == 1)
    acedAlert(message);
  else if (reportMode == 2)
    acutPrintf(L"\n%s", message);
  return 0;
}

int Tvx_GetWorkingDocFileName(CString& out) {
  AcDbDatabase* working = acdbHostApplicationServices()->workingDatabase();
  AcApDocumentIterator* it = acDocManager->newAcApDocumentIterator();
  for (; it && !it->done(); it->step()) {
    AcApDocument* doc = it->document();
    if (doc->database() == working) out = doc->fileName();
  }
  delete it;
  return out.IsEmpty() ? 0 : 1;
}

TvxPaperSize& Tvx_ModulePaperSize() {
  static TvxPaperSize record = [] {
    TvxPaperSize r;
    Tvx_LoadScaleSeparator(r);
    return r;
  }();
  return record;
}

int Tvx_GetPaperScaleText(const TCHAR* path, TCHAR* out, std::size_t size) {
  if (out && size) out[0] = 0;
  TvxPaperSize& record = Tvx_ModulePaperSize();
  if (!Tvx_DetectPaperSizeOfFile(path, record)) return 0;
  CString text = Tvx_PaperSummaryText(record).Left(16);
  if (out && size) {
    wcsncpy(out, text, size - 1);
    out[size - 1] = 0;
  }
  return 1;
}
