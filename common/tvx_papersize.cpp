// The paper size and scale of a drawing from its limits and DIMSCALE, shared by the file module's
// list and remarks and the batch plot's chooser.
#include "tvx_papersize.h"

#include <cmath>
#include <iterator>

#include "tvx_numeric.h"
#include "tvx_settings.h"

namespace {

// Sides in millimetres, the longer one first; Tvx_MatchPaperSize relies on that order to tell
// landscape from portrait.
struct PaperRow {
  const TCHAR* name;
  int longSide, shortSide;
};
// The position of a row is the index stored in TvxPaperSize, so inserting or reordering rows
// changes the meaning of that number. No two rows share both sides, so at most one can match.
constexpr PaperRow kPapers[] = {
    {L"A0", 1189, 841}, {L"A1", 841, 594},  {L"A2", 594, 420},  {L"A3", 420, 297},
    {L"A4", 297, 210},  {L"A5", 210, 148},  {L"B0", 1456, 1030}, {L"B1", 1030, 728},
    {L"B2", 728, 515},  {L"B3", 515, 364},  {L"B4", 364, 257},  {L"B5", 257, 182},
};

}  // namespace

// Always four characters when the path has them, whether or not they start with a dot: "a.dwg"
// gives ".DWG", "a.jpeg" gives "JPEG".
CString Tvx_UpperExtension4(const TCHAR* path) {
  CString p(path ? path : L"");
  p.MakeUpper();
  return p.GetLength() >= 4 ? p.Right(4) : p;
}

// The database stays the property of its document and must not be deleted, unlike one from
// Tvx_ReadScratchDatabase.
AcDbDatabase* Tvx_FindOpenDatabase(const TCHAR* path) {
  if (!path) return nullptr;
  AcDbDatabase* found = nullptr;
  AcApDocumentIterator* it = acDocManager->newAcApDocumentIterator();
  for (; it && !it->done() && !found; it->step())
    if (CString(it->document()->fileName()).CompareNoCase(path) == 0) found = it->document()->database();
  delete it;
  return found;
}

AcDbDatabase* Tvx_ReadScratchDatabase(const TCHAR* path) {
  CString ext = Tvx_UpperExtension4(path);
  // Built without a default drawing, as reading a file into it requires, and without a tie to any
  // document.
  auto* db = new AcDbDatabase(false, true);
  Acad::ErrorStatus es = ext == L".DWG" || ext == L".DWT" ? db->readDwgFile(path, AcDbDatabase::kForReadAndAllShare)
                                                          : db->dxfIn(path);
  if (es == Acad::eOk) return db;
  delete db;
  return nullptr;
}

// Call this before detecting: the separator is built into scaleText during the match, and
// detection itself never loads it.
void Tvx_LoadScaleSeparator(TvxPaperSize& record) {
  TCHAR separator[256] = L"";
  Tvx_GetCfgCmnStr(L"TvxScSym", separator, L"/");
  record.separator = separator;
}

// Expects index to be -1 on entry, as Tvx_DetectPaperSize sets it; it is only written on a match,
// so an older value would count as one. Limits 1682 x 1188 at scale 2 give 841 x 594, which is A1
// landscape with the text "1/2".
bool Tvx_MatchPaperSize(TvxPaperSize& record) {
  record.scaleText.Empty();
  record.paperName.Empty();
  // A scale of 0 gives infinity or NaN here; neither passes the tolerance tests, so no row
  // matches.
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
      // Enlargements are shown by the inverse: scale 0.5 becomes 2 and the text "2/1".
      Tvx_RToS(1.0 / record.scale, -1, 10, number, 64);
      record.scaleText.Format(L"%s%s1", number, static_cast<const TCHAR*>(record.separator));
    }
  }
  return record.index >= 0;
}

// Everything but the separator is set anew. Only LIMMAX is read, so the size is measured from the
// origin whatever LIMMIN is.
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

// The result 1 means that the drawing could be read, not that a size matched; that is told by
// record.index. On 0 the record is unchanged.
int Tvx_DetectPaperSizeOfFile(const TCHAR* path, TvxPaperSize& record) {
  AcDbDatabase* db = Tvx_FindOpenDatabase(path);
  AcDbDatabase* scratch = nullptr;
  if (!db) db = scratch = Tvx_ReadScratchDatabase(path);
  if (!db) return 0;
  // Only an open document needs the lock; a scratch database has no document and is deleted at the
  // end.
  AcApDocument* owner = scratch ? nullptr : acDocManager->document(db);
  if (owner) acDocManager->lockDocument(owner, AcAp::kWrite, nullptr, nullptr, true);
  Tvx_DetectPaperSize(record, db);
  if (owner) acDocManager->unlockDocument(owner);
  delete scratch;
  return 1;
}
