// Drawing-file inspection: identification of the release from the first 128 bytes, the save
// format, the exports other modules call through the common stubs, and the paper size and scale.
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

struct PaperRow {
  const TCHAR* name;
  int longSide, shortSide;
};
constexpr PaperRow kPapers[] = {
    {L"A0", 1189, 841}, {L"A1", 841, 594},  {L"A2", 594, 420},  {L"A3", 420, 297},
    {L"A4", 297, 210},  {L"A5", 210, 148},  {L"B0", 1456, 1030}, {L"B1", 1030, 728},
    {L"B2", 728, 515},  {L"B3", 515, 364},  {L"B4", 364, 257},  {L"B5", 257, 182},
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

CString Tvx_UpperExtension4(const TCHAR* path) {
  CString p(path ? path : L"");
  p.MakeUpper();
  return p.GetLength() >= 4 ? p.Right(4) : p;
}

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

AcDbDatabase* Tvx_ReadScratchDatabase(const TCHAR* path) {
  CString ext = Tvx_UpperExtension4(path);
  auto* db = new AcDbDatabase(false, true);
  Acad::ErrorStatus es = ext == L".DWG" || ext == L".DWT" ? db->readDwgFile(path, AcDbDatabase::kForReadAndAllShare)
                                                          : db->dxfIn(path);
  if (es == Acad::eOk) return db;
  delete db;
  return nullptr;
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

AcDbDatabase* Tvx_FindOpenDatabase(const TCHAR* path) {
  if (!path) return nullptr;
  AcDbDatabase* found = nullptr;
  AcApDocumentIterator* it = acDocManager->newAcApDocumentIterator();
  for (; it && !it->done() && !found; it->step())
    if (CString(it->document()->fileName()).CompareNoCase(path) == 0) found = it->document()->database();
  delete it;
  return found;
}

TvxPaperSize& Tvx_ModulePaperSize() {
  static TvxPaperSize record = [] {
    TvxPaperSize r;
    Tvx_LoadScaleSeparator(r);
    return r;
  }();
  return record;
}

void Tvx_LoadScaleSeparator(TvxPaperSize& record) {
  TCHAR separator[256] = L"";
  Tvx_GetCfgCmnStr(L"TvxScSym", separator, L"/");
  record.separator = separator;
}

bool Tvx_MatchPaperSize(TvxPaperSize& record) {
  record.scaleText.Empty();
  record.paperName.Empty();
  double a = record.limits[0] / record.scale;
  double b = record.limits[1] / record.scale;
  for (int i = 0; i < static_cast<int>(std::size(kPapers)); ++i) {
    const PaperRow& row = kPapers[i];
    bool landscape = std::fabs(a - row.longSide) < 0.001 && std::fabs(b - row.shortSide) < 0.001;
    bool portrait = std::fabs(a - row.shortSide) < 0.001 && std::fabs(b - row.longSide) < 0.001;
    if (!landscape && !portrait) continue;
    record.index = i;
    record.orientation = landscape ? 0 : 1;
    record.width = landscape ? row.longSide : row.shortSide;
    record.height = landscape ? row.shortSide : row.longSide;
    record.paperName = row.name;
    break;
  }
  if (record.index < 0) record.paperName = L"?";
  if (record.scale != 0.0 && record.scale > -1.0) {
    TCHAR number[64] = L"";
    if (record.scale >= 1.0) {
      Tvx_RToS(record.scale, -1, 10, number, 64);
      record.scaleText.Format(L"1%s%s", static_cast<const TCHAR*>(record.separator), number);
    } else {
      Tvx_RToS(1.0 / record.scale, -1, 10, number, 64);
      record.scaleText.Format(L"%s%s1", number, static_cast<const TCHAR*>(record.separator));
    }
  }
  return record.index >= 0;
}

int Tvx_DetectPaperSize(TvxPaperSize& record, AcDbDatabase* db) {
  if (!db) db = acdbHostApplicationServices()->workingDatabase();
  if (!db) return 0;
  record.index = -1;
  record.orientation = record.width = record.height = 0;
  record.scale = 0.0;
  AcGePoint2d limmax = db->limmax();
  record.limits[0] = limmax.x;
  record.limits[1] = limmax.y;
  record.scale = db->dimscale();
  return Tvx_MatchPaperSize(record) ? 1 : 0;
}

CString Tvx_PaperSummaryText(const TvxPaperSize& record) {
  CString text;
  if (record.index >= 0)
    text.Format(L"%s%s %s", static_cast<const TCHAR*>(record.paperName), record.orientation == 0 ? L"横" : L"縦",
                static_cast<const TCHAR*>(record.scaleText));
  else
    text.Format(L"?    %s", static_cast<const TCHAR*>(record.scaleText));
  return text;
}

int Tvx_GetPaperScaleText(const TCHAR* path, TCHAR* out, std::size_t size) {
  if (out && size) out[0] = 0;
  AcDbDatabase* db = Tvx_FindOpenDatabase(path);
  AcDbDatabase* scratch = nullptr;
  if (!db) db = scratch = Tvx_ReadScratchDatabase(path);
  if (!db) return 0;
  AcApDocument* owner = scratch ? nullptr : acDocManager->document(db);
  if (owner) acDocManager->lockDocument(owner, AcAp::kWrite, nullptr, nullptr, true);
  TvxPaperSize& record = Tvx_ModulePaperSize();
  Tvx_DetectPaperSize(record, db);
  CString text = Tvx_PaperSummaryText(record).Left(16);
  if (out && size) {
    wcsncpy(out, text, size - 1);
    out[size - 1] = 0;
  }
  if (owner) acDocManager->unlockDocument(owner);
  delete scratch;
  return 1;
}
