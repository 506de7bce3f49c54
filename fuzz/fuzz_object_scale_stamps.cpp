// Object-scale stamps of foreign drawings: any extended data under TVXOBJSC and TVXDWGSC on a
// dimension, read as the dimension module reads it (the scale text into its fixed buffer) and as
// the scale module and the common readers read it (texts cut to the caller's buffer, factors, the
// length unscaled, the dimension's linear factor). The bytes: a byte choosing the first item's
// type, the stamp's text up to a NUL, then the drawing scale's bytes.
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <cwchar>
#include <string>

#include "db/db.h"
#include "dim_docdata.h"
#include "dim_helpers.h"
#include "fuzz_input.h"
#include "sc_module.h"
#include "tvx_objscale.h"

namespace {

AcDbDatabase* Db() {
  static AcDbDatabase* db = [] {
    __lsan_disable();
    auto* d = new AcDbDatabase(true, true);
    acdbHostApplicationServices()->setWorkingDatabase(d);
    acdbRegApp(L"TVXOBJSC");
    acdbRegApp(L"TVXDWGSC");
    __lsan_enable();
    return d;
  }();
  return db;
}

// A text read into a buffer of `size` ends inside it.
void CheckCut(const TCHAR* buffer, size_t size) {
  if (size > 0 && wmemchr(buffer, L'\0', size) == nullptr) __builtin_trap();
}

}  // namespace

// The helpers' file also holds the window-message filter of a running command, which asks the
// module's document data: there is no command here.
CDocData* Dim_GetDocData(AcApDocument*) {
  return nullptr;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  if (size == 0) return 0;
  const std::uint8_t kind = data[0];
  const std::uint8_t* rest = data + 1;
  size_t restSize = size - 1;
  const std::uint8_t* nul = static_cast<const std::uint8_t*>(std::memchr(rest, 0, restSize));
  const size_t textSize = nul ? static_cast<size_t>(nul - rest) : restSize;
  const std::wstring stamp = tvxfuzz::Text(rest, textSize);
  double drawingScale = 1.0;
  if (nul && restSize - textSize - 1 >= sizeof drawingScale) std::memcpy(&drawingScale, nul + 1, sizeof drawingScale);

  AcDbDatabase* db = Db();
  AcDbObjectId id;
  {
    auto* dim = new AcDbRotatedDimension(0, AcGePoint3d(0, 0, 0), AcGePoint3d(10, 0, 0), AcGePoint3d(5, 5, 0));
    dim->setDatabaseDefaults(db);
    resbuf* xdata = nullptr;
    switch (kind % 4) {
      case 0:
        xdata = acutBuildList(1001, L"TVXOBJSC", 1000, stamp.c_str(), 1001, L"TVXDWGSC", 1040, drawingScale, RTNONE);
        break;
      case 1:  // the stamp's text where a number should be and the other way round
        xdata = acutBuildList(1001, L"TVXOBJSC", 1040, drawingScale, 1000, stamp.c_str(), RTNONE);
        break;
      case 2:  // the application alone
        xdata = acutBuildList(1001, L"TVXOBJSC", RTNONE);
        break;
      default:
        xdata = acutBuildList(1001, L"TVXOBJSC", 1000, stamp.c_str(), 1000, stamp.c_str(), RTNONE);
        break;
    }
    dim->setXData(xdata);
    acutRelRb(xdata);
    AcDbBlockTableRecord* ms = nullptr;
    if (acdbOpenObject(ms, db->modelSpaceId(), AcDb::kForWrite) != Acad::eOk) std::abort();
    ms->appendAcDbEntity(id, dim);
    ms->close();
    dim->close();
  }

  // The dimension module: the scale text into its fixed buffer and into smaller ones.
  AcDbDimension* dim = nullptr;
  if (acdbOpenObject(dim, id, AcDb::kForRead) == Acad::eOk) {
    TCHAR scale[256] = L"DwgScale";
    Tvx_GetOpenObjectScaleText(dim, scale);
    CheckCut(scale, 256);
    for (size_t n : {1, 2, 9, 64}) {
      TCHAR small[64];
      Tvx_GetOpenObjectScaleText(dim, small, n);
      CheckCut(small, n);
    }
    Tvx_UnscaleByObjectScale(dim, 10.0);
    dim->close();
  }
  // The common readers and the scale module.
  for (size_t n : {1, 5, 32, 256}) {
    TCHAR out[256];
    Tvx_GetObjScText(id, out, n);
    CheckCut(out, n);
    Tvx_ReadObjScText(id, out, n);
    CheckCut(out, n);
  }
  TCHAR text[256];
  Tvx_GetObjScText(id, text);
  Tvx_ScaleTextToFactor(text);
  Tvx_SlashScaleToFactor(text);
  double dimlfac = 0;
  for (double s : {drawingScale, 1.0, 0.0})
    if (Sc_DimLinearFactor(text, s, &dimlfac) && !(std::isfinite(dimlfac) && dimlfac > 0)) __builtin_trap();

  AcDbEntity* e = nullptr;
  if (acdbOpenObject(e, id, AcDb::kForWrite) == Acad::eOk) {
    e->erase();
    e->close();
  }
  return 0;
}
