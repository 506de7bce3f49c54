// Per-object dimension variables as texts. Every variable of the table maps to the dimension's
// override getter and setter of the same name; the leader carries ten of them.
#include "cnv_dimvars.h"

#include <cwchar>
#include <functional>

#include "cnv_helpers.h"
#include "cnv_rules.h"

namespace {

// Reads and writes the dimension variables of one object as text, so that rule conditions and
// results can be compared and applied as strings. A name leads to a row of the shared
// dimension-variable table and, by the same index, to an accessor here that holds the kind and,
// for numbers, a getter and setter working in double. The dimension functions switch on that kind,
// since texts, arrow blocks and styles need calls of their own. The leader function uses the table
// to check the name and then follows its own chain of names.
enum class Kind { kInt, kFlag, kWhole, kColor, kReal, kText, kChar, kBlock, kStyle, kNone };

// get and set are null for the text, character, block, style and none kinds, so a caller must have
// switched on kind before calling them.
struct Accessor {
  const TCHAR* name;
  Kind kind;
  std::function<double(const AcDbDimension*)> get;
  std::function<Acad::ErrorStatus(AcDbDimension*, double)> set;
};

#define DV_CAT(a, b) a##b
// The name goes through DV_CAT so that N is turned into a string first and the L prefix is joined
// to it afterwards: DIMASZ gives L"DIMASZ".
#define DV_NAME(N) DV_CAT(L, #N)
#define DV_INT(N, g, s) \
  {DV_NAME(N), Kind::kInt, [](const AcDbDimension* d) { return double(d->g()); }, [](AcDbDimension* d, double v) { return d->s(int(v)); }}
#define DV_LW(N, g, s)                                                     \
  {DV_NAME(N), Kind::kInt, [](const AcDbDimension* d) { return double(d->g()); }, \
   [](AcDbDimension* d, double v) { return d->s(static_cast<AcDb::LineWeight>(int(v))); }}
#define DV_FLAG(N, g, s)                                                          \
  {DV_NAME(N), Kind::kFlag, [](const AcDbDimension* d) { return d->g() ? 1.0 : 0.0; }, \
   [](AcDbDimension* d, double v) { return d->s(v != 0); }}
#define DV_WHOLE(N, g, s)                                                    \
  {DV_NAME(N), Kind::kWhole, [](const AcDbDimension* d) { return double(d->g()); }, \
   [](AcDbDimension* d, double v) { return d->s(double(static_cast<long long>(v))); }}
// Colours travel as colour index numbers. The 16-bit cast keeps 256 (ByLayer), which would not fit
// in a byte.
#define DV_COLOR(N, g, s)                                                                    \
  {DV_NAME(N), Kind::kColor, [](const AcDbDimension* d) { return double(d->g().colorIndex()); }, \
   [](AcDbDimension* d, double v) {                                                          \
     AcCmColor c;                                                                            \
     c.setColorIndex(static_cast<Adesk::UInt16>(int(v)));                                    \
     return d->s(c);                                                                         \
   }}
#define DV_REAL(N, g, s) \
  {DV_NAME(N), Kind::kReal, [](const AcDbDimension* d) { return d->g(); }, [](AcDbDimension* d, double v) { return d->s(v); }}
#define DV_OTHER(N, K) {DV_NAME(N), K, nullptr, nullptr}

// Rows must stand in the same order as the table behind FindDimVarRow, whose row number is used
// here directly. A new variable goes into both tables at the same position.
const Accessor kAccessors[] = {
    DV_INT(DIMADEC, dimadec, setDimadec),       DV_FLAG(DIMALT, dimalt, setDimalt),
    DV_INT(DIMALTD, dimaltd, setDimaltd),       DV_WHOLE(DIMALTF, dimaltf, setDimaltf),
    DV_WHOLE(DIMALTRND, dimaltrnd, setDimaltrnd), DV_INT(DIMALTTD, dimalttd, setDimalttd),
    DV_INT(DIMALTTZ, dimalttz, setDimalttz),    DV_INT(DIMALTU, dimaltu, setDimaltu),
    DV_INT(DIMALTZ, dimaltz, setDimaltz),       DV_OTHER(DIMAPOST, Kind::kText),
    DV_OTHER(DIMASO, Kind::kNone),              DV_REAL(DIMASZ, dimasz, setDimasz),
    DV_INT(DIMATFIT, dimatfit, setDimatfit),    DV_INT(DIMAUNIT, dimaunit, setDimaunit),
    DV_INT(DIMAZIN, dimazin, setDimazin),       DV_OTHER(DIMBLK, Kind::kBlock),
    DV_OTHER(DIMBLK1, Kind::kBlock),            DV_OTHER(DIMBLK2, Kind::kBlock),
    DV_REAL(DIMCEN, dimcen, setDimcen),         DV_COLOR(DIMCLRD, dimclrd, setDimclrd),
    DV_COLOR(DIMCLRE, dimclre, setDimclre),     DV_COLOR(DIMCLRT, dimclrt, setDimclrt),
    DV_INT(DIMDEC, dimdec, setDimdec),          DV_REAL(DIMDLE, dimdle, setDimdle),
    DV_REAL(DIMDLI, dimdli, setDimdli),         DV_OTHER(DIMDSEP, Kind::kChar),
    DV_REAL(DIMEXE, dimexe, setDimexe),         DV_REAL(DIMEXO, dimexo, setDimexo),
    DV_INT(DIMFRAC, dimfrac, setDimfrac),       DV_REAL(DIMGAP, dimgap, setDimgap),
    DV_INT(DIMJUST, dimjust, setDimjust),       DV_OTHER(DIMLDRBLK, Kind::kBlock),
    DV_REAL(DIMLFAC, dimlfac, setDimlfac),      DV_FLAG(DIMLIM, dimlim, setDimlim),
    DV_INT(DIMLUNIT, dimlunit, setDimlunit),    DV_LW(DIMLWD, dimlwd, setDimlwd),
    DV_LW(DIMLWE, dimlwe, setDimlwe),           DV_OTHER(DIMPOST, Kind::kText),
    DV_REAL(DIMRND, dimrnd, setDimrnd),         DV_FLAG(DIMSAH, dimsah, setDimsah),
    DV_REAL(DIMSCALE, dimscale, setDimscale),   DV_FLAG(DIMSD1, dimsd1, setDimsd1),
    DV_FLAG(DIMSD2, dimsd2, setDimsd2),         DV_FLAG(DIMSE1, dimse1, setDimse1),
    DV_FLAG(DIMSE2, dimse2, setDimse2),         DV_OTHER(DIMSHO, Kind::kNone),
    DV_FLAG(DIMSOXD, dimsoxd, setDimsoxd),      DV_INT(DIMTAD, dimtad, setDimtad),
    DV_INT(DIMTDEC, dimtdec, setDimtdec),       DV_REAL(DIMTFAC, dimtfac, setDimtfac),
    DV_FLAG(DIMTIH, dimtih, setDimtih),         DV_FLAG(DIMTIX, dimtix, setDimtix),
    DV_REAL(DIMTM, dimtm, setDimtm),            DV_INT(DIMTMOVE, dimtmove, setDimtmove),
    DV_FLAG(DIMTOFL, dimtofl, setDimtofl),      DV_FLAG(DIMTOH, dimtoh, setDimtoh),
    DV_FLAG(DIMTOL, dimtol, setDimtol),         DV_INT(DIMTOLJ, dimtolj, setDimtolj),
    DV_REAL(DIMTP, dimtp, setDimtp),            DV_REAL(DIMTSZ, dimtsz, setDimtsz),
    DV_REAL(DIMTVP, dimtvp, setDimtvp),         DV_OTHER(DIMTXSTY, Kind::kStyle),
    DV_REAL(DIMTXT, dimtxt, setDimtxt),         DV_INT(DIMTZIN, dimtzin, setDimtzin),
    DV_FLAG(DIMUPT, dimupt, setDimupt),         DV_INT(DIMZIN, dimzin, setDimzin),
};
// This checks the number of rows but not their order: two swapped rows would still build and would
// then read or set each other's variable.
static_assert(sizeof(kAccessors) / sizeof(kAccessors[0]) == kCnvDimVarCount);

// The accessor of a table row (both tables share the alphabetical order).
const Accessor* FindAccessor(const TCHAR* name) {
  const int row = FindDimVarRow(name);
  return row < 0 ? nullptr : &kAccessors[row];
}

// A value text ending in "x" multiplies the current value.
double RealFromText(const CString& text, double current) {
  // wcstod stops at the "x", so "0.5x" with a current value of 3.0 gives 1.5, while "0.5" gives
  // 0.5. Empty text counts as 0.
  const double n = std::wcstod(text, nullptr);
  const TCHAR last = text.IsEmpty() ? 0 : text[text.GetLength() - 1];
  return last == L'x' || last == L'X' ? current * n : n;
}

// Looks in the working database, not in the dimension's own, so the object being changed must
// belong to the current drawing. The id stays null without a database or an open table, and the
// setters refuse a null id.
AcDbObjectId StyleIdByName(const TCHAR* name) {
  AcDbObjectId id;
  AcDbDatabase* db = acdbHostApplicationServices()->workingDatabase();
  AcDbTextStyleTable* table = nullptr;
  if (db && db->getTextStyleTable(table, AcDb::kForRead) == Acad::eOk) {
    table->getAt(name, id);
    table->close();
  }
  return id;
}

// A name other than the three tested falls through to DIMBLK, so this is meant for kBlock rows
// alone.
AcDbObjectId BlockIdOf(const AcDbDimension* dim, const CString& name) {
  if (name.CompareNoCase(L"DIMBLK1") == 0) return dim->dimblk1();
  if (name.CompareNoCase(L"DIMBLK2") == 0) return dim->dimblk2();
  if (name.CompareNoCase(L"DIMLDRBLK") == 0) return dim->dimldrblk();
  return dim->dimblk();
}

}  // namespace

// "Dot (_DOT)" has its brackets at 4 and 9, so the four characters from 5 give "_DOT". A bracket
// at position 0 is refused because a label must come before it. Empty brackets after a label
// return true with an empty block name.
bool ExtractArrowBlockName(const CString& value, CString& block) {
  block.Empty();
  const int open = value.Find(L'(');
  const int close = value.ReverseFind(L')');
  if (open < 1 || close <= open) return false;
  block = value.Mid(open + 1, close - open - 1);
  block.Trim();
  return true;
}

// Returns 1 when text holds the value, which may be empty, and 0 for an unknown name, a null
// dimension or a block whose name cannot be read. ApplyRule relies on the difference: on 0 it
// skips the condition, on an empty text it compares.
int GetDimVarText(const AcDbDimension* dim, const TCHAR* name, CString& text) {
  text.Empty();
  const Accessor* a = FindAccessor(name);
  if (!a || !dim) return 0;
  switch (a->kind) {
    case Kind::kInt:
    case Kind::kFlag:
    case Kind::kWhole:
    case Kind::kColor:
      text.Format(L"%d", static_cast<int>(a->get(dim)));
      return 1;
    case Kind::kReal:
      text = RealToText(a->get(dim));
      return 1;
    case Kind::kText:
      text = _wcsicmp(name, L"DIMPOST") == 0 ? dim->dimpost() : dim->dimapost();
      return 1;
    case Kind::kChar:
      text.Format(L"%c", dim->dimdsep());
      return 1;
    case Kind::kBlock: {
      const AcDbObjectId id = BlockIdOf(dim, name);
      // No block id means that no block is set for this arrow, which counts as a successful read
      // of an empty text.
      if (id.isNull()) return 1;
      return GetBlockNameById(id, text) > 0 ? 1 : 0;
    }
    case Kind::kStyle: {
      const AcDbObjectId id = dim->dimtxsty();
      if (id.isNull()) return 1;
      CString font, bigFont;
      GetTextStyleFiles(id, text, font, bigFont);
      return 1;
    }
    case Kind::kNone:
      return 1;
  }
  return 0;
}

bool SetDimVarOnDimension(AcDbDimension* dim, const TCHAR* name, const TCHAR* value) {
  const CString v = value ? value : L"";
  const int number = static_cast<int>(std::wcstol(v, nullptr, 10));
  const Accessor* a = FindAccessor(name);
  if (!a || !dim) return false;
  switch (a->kind) {
    case Kind::kInt:
    case Kind::kFlag:
    case Kind::kWhole:
    case Kind::kColor:
      // Parsed as a real before the fraction is dropped, so "1e3" arrives as 1000; the integer
      // parse above would stop at 1.
      if (a->kind == Kind::kWhole) return a->set(dim, std::wcstod(v, nullptr)) == Acad::eOk;
      return a->set(dim, number) == Acad::eOk;
    case Kind::kReal:
      return a->set(dim, RealFromText(v, a->get(dim))) == Acad::eOk;
    case Kind::kText:
      return (_wcsicmp(name, L"DIMPOST") == 0 ? dim->setDimpost(v) : dim->setDimapost(v)) == Acad::eOk;
    case Kind::kChar:
      return dim->setDimdsep(v.IsEmpty() ? 0 : v[0]) == Acad::eOk;
    case Kind::kBlock: {
      CString block;
      if (!ExtractArrowBlockName(v, block)) return false;
      // The table's spelling is used for the comparisons, so they can be exact whatever case the
      // caller's name has.
      const CString n = a->name;
      if (n == L"DIMBLK1") return dim->setDimblk1(block) == Acad::eOk;
      if (n == L"DIMBLK2") return dim->setDimblk2(block) == Acad::eOk;
      if (n == L"DIMLDRBLK") return dim->setDimldrblk(block) == Acad::eOk;
      return dim->setDimblk(block) == Acad::eOk;
    }
    case Kind::kStyle: {
      const AcDbObjectId id = StyleIdByName(v);
      if (id.isNull()) return false;
      return dim->setDimtxsty(id) == Acad::eOk;
    }
    // DIMASO and DIMSHO have no accessor on a dimension; setting them is accepted and changes
    // nothing.
    case Kind::kNone:
      return true;
  }
  return false;
}

// The shared table rejects an unknown name before the chain is tried. Value texts are read as for
// a dimension, including the "x" factor for the four real variables handled here.
bool SetDimVarOnLeader(AcDbLeader* leader, const TCHAR* name, const TCHAR* value) {
  const CString v = value ? value : L"";
  const int number = static_cast<int>(std::wcstol(v, nullptr, 10));
  const Accessor* a = FindAccessor(name);
  if (!a || !leader) return false;
  const CString n = a->name;
  if (n == L"DIMASZ") return leader->setDimasz(RealFromText(v, leader->dimasz())) == Acad::eOk;
  if (n == L"DIMGAP") return leader->setDimgap(RealFromText(v, leader->dimgap())) == Acad::eOk;
  if (n == L"DIMSCALE") return leader->setDimscale(RealFromText(v, leader->dimscale())) == Acad::eOk;
  if (n == L"DIMTXT") return leader->setDimtxt(RealFromText(v, leader->dimtxt())) == Acad::eOk;
  if (n == L"DIMCLRD") {
    AcCmColor c;
    c.setColorIndex(static_cast<Adesk::UInt16>(number));
    return leader->setDimclrd(c) == Acad::eOk;
  }
  if (n == L"DIMLDRBLK") {
    CString block;
    if (!ExtractArrowBlockName(v, block)) return false;
    return leader->setDimldrblk(block) == Acad::eOk;
  }
  if (n == L"DIMLWD") return leader->setDimlwd(static_cast<AcDb::LineWeight>(number)) == Acad::eOk;
  if (n == L"DIMSAH") return leader->setDimsah(number != 0) == Acad::eOk;
  if (n == L"DIMTAD") return leader->setDimtad(number) == Acad::eOk;
  if (n == L"DIMTXSTY") {
    const AcDbObjectId id = StyleIdByName(v);
    if (id.isNull()) return false;
    return leader->setDimtxsty(id) == Acad::eOk;
  }
  // Real variables a leader does not carry cannot be set on it; the others are left alone.
  if (a->kind == Kind::kReal) return false;
  return true;
}
