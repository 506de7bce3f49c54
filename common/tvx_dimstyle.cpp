#include "tvx_dimstyle.h"

#include <cwchar>

#include "tvx_settings.h"

namespace {

using Rec = AcDbDimStyleTableRecord;

enum class Fold { kWhenDifferent, kAlways, kNever };

// One dimension variable: its typed get and set on a style record. The header's values are read
// from a snapshot record of the header, so both sides use the same typed operations.
struct DimVarRow {
  const TCHAR* name;
  Fold fold;
  bool (*differs)(const Rec& a, const Rec& b);
  void (*copy)(Rec& to, const Rec& from);
};

template <class T>
bool Differs(const T& a, const T& b) {
  return !(a == b);  // reals exactly; a NaN never equals anything
}
bool Differs(const TCHAR* a, const TCHAR* b) {
  return std::wcscmp(a ? a : L"", b ? b : L"") != 0;
}

template <class T, T (Rec::*Get)() const, Acad::ErrorStatus (Rec::*Set)(T)>
struct Var {
  static bool differs(const Rec& a, const Rec& b) { return Differs((a.*Get)(), (b.*Get)()); }
  static void copy(Rec& to, const Rec& from) { (to.*Set)((from.*Get)()); }
};

#define TVX_ROW(NAME, T, get, set, fold) \
  { L## #NAME, Fold::fold, &Var<T, &Rec::get, &Rec::set>::differs, &Var<T, &Rec::get, &Rec::set>::copy }

using Id = AcDbObjectId;
using Text = const ACHAR*;
using Lw = AcDb::LineWeight;

// The variables the product's style takes over, in the order they are read and written: DIMFIT
// first (the host derives DIMATFIT and DIMTMOVE from it, so those must come after), then by name.
// DIMARCSYM, DIMLTYPE and the other variables not listed keep a new style's defaults.
const DimVarRow kDimVars[] = {
    TVX_ROW(DIMFIT, int, dimfit, setDimfit, kWhenDifferent),
    TVX_ROW(DIMADEC, int, dimadec, setDimadec, kWhenDifferent),
    TVX_ROW(DIMALT, bool, dimalt, setDimalt, kWhenDifferent),
    TVX_ROW(DIMALTD, int, dimaltd, setDimaltd, kWhenDifferent),
    TVX_ROW(DIMALTF, double, dimaltf, setDimaltf, kWhenDifferent),
    TVX_ROW(DIMALTRND, double, dimaltrnd, setDimaltrnd, kWhenDifferent),
    TVX_ROW(DIMALTTD, int, dimalttd, setDimalttd, kWhenDifferent),
    TVX_ROW(DIMALTTZ, int, dimalttz, setDimalttz, kWhenDifferent),
    TVX_ROW(DIMALTU, int, dimaltu, setDimaltu, kWhenDifferent),
    TVX_ROW(DIMALTZ, int, dimaltz, setDimaltz, kWhenDifferent),
    TVX_ROW(DIMAPOST, Text, dimapost, setDimapost, kWhenDifferent),
    TVX_ROW(DIMASZ, double, dimasz, setDimasz, kNever),
    TVX_ROW(DIMATFIT, int, dimatfit, setDimatfit, kWhenDifferent),
    TVX_ROW(DIMAUNIT, int, dimaunit, setDimaunit, kWhenDifferent),
    TVX_ROW(DIMAZIN, int, dimazin, setDimazin, kWhenDifferent),
    TVX_ROW(DIMBLK, Id, dimblk, setDimblk, kWhenDifferent),
    TVX_ROW(DIMBLK1, Id, dimblk1, setDimblk1, kWhenDifferent),
    TVX_ROW(DIMBLK2, Id, dimblk2, setDimblk2, kWhenDifferent),
    TVX_ROW(DIMCEN, double, dimcen, setDimcen, kWhenDifferent),
    TVX_ROW(DIMCLRD, AcCmColor, dimclrd, setDimclrd, kWhenDifferent),
    TVX_ROW(DIMCLRE, AcCmColor, dimclre, setDimclre, kWhenDifferent),
    TVX_ROW(DIMCLRT, AcCmColor, dimclrt, setDimclrt, kWhenDifferent),
    TVX_ROW(DIMDEC, int, dimdec, setDimdec, kWhenDifferent),
    TVX_ROW(DIMDLE, double, dimdle, setDimdle, kWhenDifferent),
    TVX_ROW(DIMDLI, double, dimdli, setDimdli, kWhenDifferent),
    TVX_ROW(DIMDSEP, ACHAR, dimdsep, setDimdsep, kWhenDifferent),
    TVX_ROW(DIMEXE, double, dimexe, setDimexe, kWhenDifferent),
    TVX_ROW(DIMEXO, double, dimexo, setDimexo, kWhenDifferent),
    TVX_ROW(DIMFRAC, int, dimfrac, setDimfrac, kWhenDifferent),
    TVX_ROW(DIMGAP, double, dimgap, setDimgap, kWhenDifferent),
    TVX_ROW(DIMJUST, int, dimjust, setDimjust, kWhenDifferent),
    TVX_ROW(DIMLDRBLK, Id, dimldrblk, setDimldrblk, kWhenDifferent),
    TVX_ROW(DIMLFAC, double, dimlfac, setDimlfac, kWhenDifferent),
    TVX_ROW(DIMLIM, bool, dimlim, setDimlim, kWhenDifferent),
    TVX_ROW(DIMLUNIT, int, dimlunit, setDimlunit, kWhenDifferent),
    TVX_ROW(DIMLWD, Lw, dimlwd, setDimlwd, kWhenDifferent),
    TVX_ROW(DIMLWE, Lw, dimlwe, setDimlwe, kWhenDifferent),
    TVX_ROW(DIMPOST, Text, dimpost, setDimpost, kWhenDifferent),
    TVX_ROW(DIMRND, double, dimrnd, setDimrnd, kWhenDifferent),
    TVX_ROW(DIMSAH, bool, dimsah, setDimsah, kWhenDifferent),
    TVX_ROW(DIMSCALE, double, dimscale, setDimscale, kAlways),
    TVX_ROW(DIMSD1, bool, dimsd1, setDimsd1, kWhenDifferent),
    TVX_ROW(DIMSD2, bool, dimsd2, setDimsd2, kWhenDifferent),
    TVX_ROW(DIMSE1, bool, dimse1, setDimse1, kWhenDifferent),
    TVX_ROW(DIMSE2, bool, dimse2, setDimse2, kWhenDifferent),
    TVX_ROW(DIMSOXD, bool, dimsoxd, setDimsoxd, kWhenDifferent),
    TVX_ROW(DIMTAD, int, dimtad, setDimtad, kWhenDifferent),
    TVX_ROW(DIMTDEC, int, dimtdec, setDimtdec, kWhenDifferent),
    TVX_ROW(DIMTFAC, double, dimtfac, setDimtfac, kWhenDifferent),
    TVX_ROW(DIMTIH, bool, dimtih, setDimtih, kWhenDifferent),
    TVX_ROW(DIMTIX, bool, dimtix, setDimtix, kWhenDifferent),
    TVX_ROW(DIMTM, double, dimtm, setDimtm, kWhenDifferent),
    TVX_ROW(DIMTMOVE, int, dimtmove, setDimtmove, kWhenDifferent),
    TVX_ROW(DIMTOFL, bool, dimtofl, setDimtofl, kWhenDifferent),
    TVX_ROW(DIMTOH, bool, dimtoh, setDimtoh, kWhenDifferent),
    TVX_ROW(DIMTOL, bool, dimtol, setDimtol, kWhenDifferent),
    TVX_ROW(DIMTOLJ, int, dimtolj, setDimtolj, kWhenDifferent),
    TVX_ROW(DIMTP, double, dimtp, setDimtp, kWhenDifferent),
    TVX_ROW(DIMTSZ, double, dimtsz, setDimtsz, kWhenDifferent),
    TVX_ROW(DIMTVP, double, dimtvp, setDimtvp, kWhenDifferent),
    TVX_ROW(DIMTXSTY, Id, dimtxsty, setDimtxsty, kWhenDifferent),
    TVX_ROW(DIMTXT, double, dimtxt, setDimtxt, kWhenDifferent),
    TVX_ROW(DIMTZIN, int, dimtzin, setDimtzin, kWhenDifferent),
    TVX_ROW(DIMUPT, bool, dimupt, setDimupt, kWhenDifferent),
    TVX_ROW(DIMZIN, int, dimzin, setDimzin, kWhenDifferent),
};
#undef TVX_ROW

// The header's dimension variables as an unattached record; null when the header cannot be read.
Rec* HeaderSnapshot(AcDbDatabase* db) {
  Rec* header = nullptr;
  if (db->getDimstyleData(header) != Acad::eOk) return nullptr;
  return header;
}

// Opens the style `name` through its table; null when the table or the record does not open.
Rec* OpenStyle(AcDbDatabase* db, const TCHAR* name, AcDb::OpenMode mode) {
  AcDbDimStyleTable* table = nullptr;
  if (db->getDimStyleTable(table, AcDb::kForRead) != Acad::eOk) return nullptr;
  Rec* rec = nullptr;
  if (table->getAt(name, rec, mode) != Acad::eOk) rec = nullptr;
  table->close();
  return rec;
}

// Step 1: the style is made from the header's values when the drawing lacks it. False when the
// table does not open or the record cannot be added.
bool CreateWhenMissing(AcDbDatabase* db, const TCHAR* name) {
  AcDbDimStyleTable* table = nullptr;
  if (db->getDimStyleTable(table, AcDb::kForWrite) != Acad::eOk) return false;
  if (table->has(name)) {
    table->close();
    return true;
  }
  Rec* rec = new Rec();
  if (rec->setName(name) != Acad::eOk || table->add(rec) != Acad::eOk) {
    delete rec;
    table->close();
    return false;
  }
  if (Rec* header = HeaderSnapshot(db)) {
    for (const DimVarRow& row : kDimVars) row.copy(*rec, *header);
    delete header;
  }
  rec->close();
  table->close();
  return true;
}

// Step 2: when another style is current, the header's overrides of it go into the product style.
void FoldOverrides(AcDbDatabase* db, const TCHAR* name) {
  Rec* probe = OpenStyle(db, name, AcDb::kForRead);
  if (!probe) return;
  AcDbObjectId productId = probe->objectId();
  probe->close();
  AcDbObjectId currentId = db->dimstyle();
  Rec* product = OpenStyle(db, name, AcDb::kForWrite);
  if (!product) return;
  if (productId != currentId) {
    // A current style that does not open (erased, or named by nothing) has no stored values to
    // compare with, so nothing is carried over.
    Rec* current = nullptr;
    if (acdbOpenObject(current, currentId, AcDb::kForRead) == Acad::eOk) {
      if (Rec* header = HeaderSnapshot(db)) {
        for (const DimVarRow& row : kDimVars) {
          if (row.fold == Fold::kNever) continue;
          if (row.fold == Fold::kAlways || row.differs(*current, *header)) row.copy(*product, *header);
        }
        delete header;
      }
      current->close();
    }
  }
  product->close();
}

// Step 3: a style that becomes current replaces the header's values; one that already is current
// keeps the header (and its overrides) as it is.
void MakeCurrent(AcDbDatabase* db, const TCHAR* name) {
  Rec* rec = OpenStyle(db, name, AcDb::kForRead);
  if (!rec) return;
  AcDbObjectId id = rec->objectId();
  if (id != db->dimstyle()) {
    if (db->setDimstyle(id) == Acad::eOk) db->setDimstyleData(rec);
  } else {
    db->setDimstyle(id);
  }
  rec->close();
}

}  // namespace

void Tvx_CopyCurrentDimStyle(const TCHAR* name) {
  AcDbDatabase* db = Tvx_WorkingDatabase();
  if (!db || !name || !*name) return;
  if (!CreateWhenMissing(db, name)) return;
  FoldOverrides(db, name);
  MakeCurrent(db, name);
}

void Tvx_UseCurDimStyle() {
  if (Tvx_GetCfgCmnInt(L"TvxUseDimStyle", 1) == 0) return;
  TCHAR name[256] = L"";
  Tvx_GetCfgCmnStr(L"TvxCurDimStyle", name, L"TVXSTANDARD");
  Tvx_CopyCurrentDimStyle(name);
}
