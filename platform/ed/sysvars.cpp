/*
 * Reads and writes system variables by name, and beside them serves environment values kept in the
 * registry and the search for files on the support path. One constant table gives each variable
 * its type, default, read-only flag and scope, and a variable's row there is also its index in the
 * value lists. A read by name takes the first source that answers: a value computed now, the
 * drawing's header, the stored list, then the table's default. A write by name goes through
 * SetVar, which converts the value, updates the drawing and the stored list, and can raise the
 * events around the change. The file search takes its support folders from the same lookup that
 * answers acedGetEnv.
 */
#include "ed/sysvars.h"

#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <cwchar>
#include <cwctype>
#include <iterator>
#include <map>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "db/dbdatabase.h"
#include "db/dbsymtb.h"
#include "db/undo_steps.h"
#include "db/value_range.h"
#include "ed/cmdproc.h"
#include "ed/docs.h"
#include "ed/editor.h"
#include "ed/internal.h"
#include "ed/sysvars_reset.h"
#include "ed/transcript.h"
#include "win/modules.h"
#include "win/paths.h"
#include "win/registry.h"

namespace {
// A real taken as an integer: truncated and held to the int range (a drawing may carry any real),
// nan as 0.
int IntOfReal(double r) {
  // Nan is the one value that differs from itself. It must go first, since it fails both range
  // tests below and would reach the cast.
  if (!(r == r)) return 0;
  // Converting a real outside the int range is undefined in C++, so both ends are cut off before
  // the cast: 1e20 gives 2147483647.
  if (r >= 2147483647.0) return 2147483647;
  // Written as a subtraction because 2147483648 does not fit an int, so its negation would not be
  // an int constant.
  if (r <= -2147483648.0) return -2147483647 - 1;
  // The cast drops the fraction towards zero: 2.9 gives 2 and -2.9 gives -2.
  return static_cast<int>(r);
}

// Tests all three coordinates, so a caller with a 2D point must set the third one first, as
// FromResbuf does with 0.
bool FinitePoint(const double* p) { return tvxFinite(p[0]) && tvxFinite(p[1]) && tvxFinite(p[2]); }

constexpr bool kRO = true;
constexpr bool kRW = false;
constexpr TvxVarScope kDoc = TvxVarScope::kDocument;
constexpr TvxVarScope kApp = TvxVarScope::kApplication;

// One row of the table. The type is a result-buffer code that decides which member of TvxVarValue
// holds the value: i for RTSHORT and RTLONG, r for RTREAL, s for RTSTR, p for points. Names must
// be in upper case, because look-ups fold the caller's text to upper case before searching.
struct VarDef {
  const wchar_t* name;
  int type;
  // Read by Parse according to the type; an empty text gives 0 for a number and an empty string
  // for RTSTR.
  const wchar_t* def;  // default in text form ("x,y,z" for points)
  bool readOnly;
  TvxVarScope scope;
};

// The stand-in's new drawing. Computed variables (CMDNAMES, DWGNAME...) have an empty default.
const VarDef kVars[] = {
    {L"ACADVER", RTSTR, L"23.0s", kRO, kApp},
    {L"ANGBASE", RTREAL, L"0", kRW, kDoc},
    {L"ANGDIR", RTSHORT, L"0", kRW, kDoc},
    {L"APERTURE", RTSHORT, L"10", kRW, kApp},
    {L"AREA", RTREAL, L"0", kRO, kDoc},
    {L"ATTDIA", RTSHORT, L"0", kRW, kApp},
    {L"ATTREQ", RTSHORT, L"1", kRW, kApp},
    {L"AUNITS", RTSHORT, L"0", kRW, kDoc},
    {L"AUPREC", RTSHORT, L"0", kRW, kDoc},
    {L"AUTOSNAP", RTSHORT, L"63", kRW, kApp},
    {L"BACKZ", RTREAL, L"0", kRO, kDoc},
    {L"BLIPMODE", RTSHORT, L"0", kRW, kApp},
    {L"BLOCKEDITOR", RTSHORT, L"0", kRO, kDoc},
    {L"CANNOSCALE", RTSTR, L"1:1", kRW, kDoc},
    {L"CANNOSCALEVALUE", RTREAL, L"1", kRO, kDoc},
    {L"CECOLOR", RTSTR, L"BYLAYER", kRW, kDoc},
    {L"CELTSCALE", RTREAL, L"1", kRW, kDoc},
    {L"CIRCLERAD", RTREAL, L"0", kRW, kDoc},
    {L"CELTYPE", RTSTR, L"BYLAYER", kRW, kDoc},
    {L"CELWEIGHT", RTSHORT, L"-1", kRW, kDoc},
    {L"CETRANSPARENCY", RTSTR, L"ByLayer", kRW, kDoc},
    {L"CHAMFERA", RTREAL, L"0", kRW, kDoc},
    {L"CHAMFERB", RTREAL, L"0", kRW, kDoc},
    {L"CHAMFERC", RTREAL, L"0", kRW, kDoc},
    {L"CHAMFERD", RTREAL, L"0", kRW, kDoc},
    {L"CHAMMODE", RTSHORT, L"0", kRW, kApp},
    {L"CLAYER", RTSTR, L"0", kRW, kDoc},
    {L"CMDACTIVE", RTSHORT, L"0", kRO, kDoc},
    {L"CMDECHO", RTSHORT, L"1", kRW, kApp},
    {L"CMDNAMES", RTSTR, L"", kRO, kDoc},
    {L"COLORTHEME", RTSHORT, L"0", kRW, kApp},
    {L"CPROFILE", RTSTR, L"", kRO, kApp},
    {L"CVPORT", RTSHORT, L"2", kRW, kDoc},
    {L"DBMOD", RTSHORT, L"0", kRO, kDoc},
    {L"DIASTAT", RTSHORT, L"0", kRO, kApp},
    {L"DRAGMODE", RTSHORT, L"2", kRW, kDoc},
    {L"DWGNAME", RTSTR, L"", kRO, kDoc},
    {L"DWGPREFIX", RTSTR, L"", kRO, kDoc},
    {L"DWGTITLED", RTSHORT, L"0", kRO, kDoc},
    {L"DYNMODE", RTSHORT, L"3", kRW, kApp},
    {L"ERRNO", RTSHORT, L"0", kRW, kDoc},
    {L"EXPERT", RTSHORT, L"0", kRW, kApp},
    {L"EXTMAX", RT3DPOINT, L"-1e20,-1e20,-1e20", kRO, kDoc},
    {L"EXTMIN", RT3DPOINT, L"1e20,1e20,1e20", kRO, kDoc},
    {L"FILEDIA", RTSHORT, L"1", kRW, kApp},
    {L"FILLETRAD", RTREAL, L"0", kRW, kDoc},
    {L"FILLMODE", RTSHORT, L"1", kRW, kDoc},
    {L"FRONTZ", RTREAL, L"0", kRO, kDoc},
    {L"GRIDMODE", RTSHORT, L"0", kRW, kDoc},
    {L"HIGHLIGHT", RTSHORT, L"1", kRW, kApp},
    {L"HPANG", RTREAL, L"0", kRW, kApp},
    {L"HPBOUND", RTSHORT, L"1", kRW, kApp},
    {L"HPCOLOR", RTSTR, L".", kRW, kDoc},
    {L"HPDOUBLE", RTSHORT, L"0", kRW, kApp},
    {L"HPNAME", RTSTR, L"ANSI31", kRW, kApp},
    {L"HPSPACE", RTREAL, L"1", kRW, kApp},
    {L"HQGEOM", RTSHORT, L"1", kRW, kApp},
    {L"LASTANGLE", RTREAL, L"0", kRO, kDoc},
    {L"LASTPOINT", RT3DPOINT, L"0,0,0", kRW, kDoc},
    {L"LASTPROMPT", RTSTR, L"", kRO, kApp},
    {L"LENSLENGTH", RTREAL, L"50", kRO, kDoc},
    {L"LIMCHECK", RTSHORT, L"0", kRW, kDoc},
    {L"LIMMAX", RTPOINT, L"420,297", kRW, kDoc},
    {L"LIMMIN", RTPOINT, L"0,0", kRW, kDoc},
    {L"LTSCALE", RTREAL, L"1", kRW, kDoc},
    {L"LUNITS", RTSHORT, L"2", kRW, kDoc},
    {L"LUPREC", RTSHORT, L"4", kRW, kDoc},
    {L"MEASUREMENT", RTSHORT, L"1", kRW, kDoc},
    {L"MENUECHO", RTSHORT, L"0", kRW, kApp},
    {L"MIRRTEXT", RTSHORT, L"0", kRW, kDoc},
    {L"OFFSETERASE", RTSHORT, L"0", kRW, kApp},
    {L"ORTHOMODE", RTSHORT, L"0", kRW, kDoc},
    {L"OSMODE", RTSHORT, L"0", kRW, kApp},
    {L"PDMODE", RTSHORT, L"0", kRW, kDoc},
    {L"PDSIZE", RTREAL, L"0", kRW, kDoc},
    {L"PERIMETER", RTREAL, L"0", kRO, kDoc},
    {L"PEXTMAX", RT3DPOINT, L"-1e20,-1e20,-1e20", kRO, kDoc},
    {L"PEXTMIN", RT3DPOINT, L"1e20,1e20,1e20", kRO, kDoc},
    {L"PICKBOX", RTSHORT, L"3", kRW, kApp},
    {L"PICKFIRST", RTSHORT, L"1", kRW, kApp},
    {L"PICKSTYLE", RTSHORT, L"1", kRW, kDoc},
    {L"PLATFORM", RTSTR, L"Microsoft Windows NT Version 10.0 (x64)", kRO, kApp},
    {L"PLINETYPE", RTSHORT, L"2", kRW, kApp},
    {L"PLINEWID", RTREAL, L"0", kRW, kDoc},
    {L"PLOTROTMODE", RTSHORT, L"2", kRW, kDoc},
    {L"PROJMODE", RTSHORT, L"1", kRW, kApp},
    {L"PSTYLEMODE", RTSHORT, L"1", kRO, kDoc},
    {L"REFEDITNAME", RTSTR, L"", kRO, kDoc},
    {L"REGENMODE", RTSHORT, L"1", kRW, kDoc},
    {L"SCREENSIZE", RTPOINT, L"1000,700", kRO, kApp},
    {L"SDI", RTSHORT, L"0", kRW, kApp},
    {L"SELECTIONPREVIEW", RTSHORT, L"3", kRW, kApp},
    {L"SHORTCUTMENU", RTSHORT, L"11", kRW, kApp},
    {L"SNAPISOPAIR", RTSHORT, L"0", kRW, kDoc},
    {L"SNAPMODE", RTSHORT, L"0", kRW, kDoc},
    {L"SNAPSTYL", RTSHORT, L"0", kRW, kDoc},
    {L"SORTENTS", RTSHORT, L"127", kRW, kDoc},
    {L"SPLINESEGS", RTSHORT, L"8", kRW, kDoc},
    {L"SPLINETYPE", RTSHORT, L"6", kRW, kDoc},
    {L"TARGET", RT3DPOINT, L"0,0,0", kRO, kDoc},
    {L"TEMPPREFIX", RTSTR, L"", kRO, kApp},
    {L"TEXTEVAL", RTSHORT, L"0", kRW, kApp},
    {L"TEXTSIZE", RTREAL, L"2.5", kRW, kDoc},
    {L"TEXTSTYLE", RTSTR, L"Standard", kRW, kDoc},
    {L"TILEMODE", RTSHORT, L"1", kRW, kDoc},
    {L"TRIMMODE", RTSHORT, L"1", kRW, kApp},
    {L"EDGEMODE", RTSHORT, L"0", kRW, kApp},
    {L"UCSORG", RT3DPOINT, L"0,0,0", kRO, kDoc},
    {L"UCSXDIR", RT3DPOINT, L"1,0,0", kRO, kDoc},
    {L"UCSYDIR", RT3DPOINT, L"0,1,0", kRO, kDoc},
    {L"UNDOCTL", RTSHORT, L"21", kRO, kDoc},
    {L"UNDOMARKS", RTSHORT, L"0", kRO, kDoc},
    {L"USERI1", RTSHORT, L"0", kRW, kDoc},
    {L"USERI2", RTSHORT, L"0", kRW, kDoc},
    {L"USERI3", RTSHORT, L"0", kRW, kDoc},
    {L"USERI4", RTSHORT, L"0", kRW, kDoc},
    {L"USERI5", RTSHORT, L"0", kRW, kDoc},
    {L"USERR1", RTREAL, L"0", kRW, kDoc},
    {L"USERR2", RTREAL, L"0", kRW, kDoc},
    {L"USERR3", RTREAL, L"0", kRW, kDoc},
    {L"USERR4", RTREAL, L"0", kRW, kDoc},
    {L"USERR5", RTREAL, L"0", kRW, kDoc},
    {L"USERS1", RTSTR, L"", kRW, kApp},
    {L"USERS2", RTSTR, L"", kRW, kApp},
    {L"USERS3", RTSTR, L"", kRW, kApp},
    {L"USERS4", RTSTR, L"", kRW, kApp},
    {L"USERS5", RTSTR, L"", kRW, kApp},
    {L"VIEWCTR", RT3DPOINT, L"210,148.5,0", kRO, kDoc},
    {L"VIEWDIR", RT3DPOINT, L"0,0,1", kRO, kDoc},
    {L"VIEWMODE", RTSHORT, L"0", kRO, kDoc},
    {L"VIEWSIZE", RTREAL, L"297", kRO, kDoc},
    {L"VIEWTWIST", RTREAL, L"0", kRO, kDoc},
    {L"VSMAX", RT3DPOINT, L"634.285714285714,445.5,0", kRO, kDoc},
    {L"VSMIN", RT3DPOINT, L"-214.285714285714,-148.5,0", kRO, kDoc},
    {L"WRITESTAT", RTSHORT, L"", kRO, kDoc},
    // Dimension variables.
    {L"DIMADEC", RTSHORT, L"0", kRW, kDoc},
    {L"DIMALT", RTSHORT, L"0", kRW, kDoc},
    {L"DIMALTD", RTSHORT, L"2", kRW, kDoc},
    {L"DIMALTF", RTREAL, L"25.4", kRW, kDoc},
    {L"DIMALTRND", RTREAL, L"0", kRW, kDoc},
    {L"DIMALTTD", RTSHORT, L"2", kRW, kDoc},
    {L"DIMALTTZ", RTSHORT, L"0", kRW, kDoc},
    {L"DIMALTU", RTSHORT, L"2", kRW, kDoc},
    {L"DIMALTZ", RTSHORT, L"0", kRW, kDoc},
    {L"DIMAPOST", RTSTR, L"", kRW, kDoc},
    {L"DIMARCSYM", RTSHORT, L"0", kRW, kDoc},
    {L"DIMASO", RTSHORT, L"1", kRW, kDoc},
    {L"DIMASZ", RTREAL, L"2.5", kRW, kDoc},
    {L"DIMATFIT", RTSHORT, L"3", kRW, kDoc},
    {L"DIMAUNIT", RTSHORT, L"0", kRW, kDoc},
    {L"DIMAZIN", RTSHORT, L"0", kRW, kDoc},
    {L"DIMBLK", RTSTR, L"", kRW, kDoc},
    {L"DIMBLK1", RTSTR, L"", kRW, kDoc},
    {L"DIMBLK2", RTSTR, L"", kRW, kDoc},
    {L"DIMCEN", RTREAL, L"2.5", kRW, kDoc},
    {L"DIMCLRD", RTSHORT, L"0", kRW, kDoc},
    {L"DIMCLRE", RTSHORT, L"0", kRW, kDoc},
    {L"DIMCLRT", RTSHORT, L"0", kRW, kDoc},
    {L"DIMDEC", RTSHORT, L"2", kRW, kDoc},
    {L"DIMDLE", RTREAL, L"0", kRW, kDoc},
    {L"DIMDLI", RTREAL, L"3.75", kRW, kDoc},
    {L"DIMDSEP", RTSTR, L".", kRW, kDoc},
    {L"DIMEXE", RTREAL, L"1.25", kRW, kDoc},
    {L"DIMEXO", RTREAL, L"0.625", kRW, kDoc},
    {L"DIMFIT", RTSHORT, L"3", kRW, kDoc},
    {L"DIMFRAC", RTSHORT, L"0", kRW, kDoc},
    {L"DIMGAP", RTREAL, L"0.625", kRW, kDoc},
    {L"DIMJUST", RTSHORT, L"0", kRW, kDoc},
    {L"DIMLDRBLK", RTSTR, L"", kRW, kDoc},
    {L"DIMLFAC", RTREAL, L"1", kRW, kDoc},
    {L"DIMLIM", RTSHORT, L"0", kRW, kDoc},
    {L"DIMLTEX1", RTSTR, L"BYBLOCK", kRW, kDoc},
    {L"DIMLTEX2", RTSTR, L"BYBLOCK", kRW, kDoc},
    {L"DIMLTYPE", RTSTR, L"BYBLOCK", kRW, kDoc},
    {L"DIMLUNIT", RTSHORT, L"2", kRW, kDoc},
    {L"DIMLWD", RTSHORT, L"-2", kRW, kDoc},
    {L"DIMLWE", RTSHORT, L"-2", kRW, kDoc},
    {L"DIMPOST", RTSTR, L"", kRW, kDoc},
    {L"DIMRND", RTREAL, L"0", kRW, kDoc},
    {L"DIMSAH", RTSHORT, L"0", kRW, kDoc},
    {L"DIMSCALE", RTREAL, L"1", kRW, kDoc},
    {L"DIMSD1", RTSHORT, L"0", kRW, kDoc},
    {L"DIMSTYLE", RTSTR, L"Standard", kRO, kDoc},
    {L"DIMSD2", RTSHORT, L"0", kRW, kDoc},
    {L"DIMSE1", RTSHORT, L"0", kRW, kDoc},
    {L"DIMSE2", RTSHORT, L"0", kRW, kDoc},
    {L"DIMSHO", RTSHORT, L"1", kRW, kDoc},
    {L"DIMSOXD", RTSHORT, L"0", kRW, kDoc},
    {L"DIMTAD", RTSHORT, L"0", kRW, kDoc},
    {L"DIMTDEC", RTSHORT, L"2", kRW, kDoc},
    {L"DIMTFAC", RTREAL, L"1", kRW, kDoc},
    {L"DIMTIH", RTSHORT, L"1", kRW, kDoc},
    {L"DIMTIX", RTSHORT, L"0", kRW, kDoc},
    {L"DIMTM", RTREAL, L"0", kRW, kDoc},
    {L"DIMTMOVE", RTSHORT, L"0", kRW, kDoc},
    {L"DIMTOFL", RTSHORT, L"0", kRW, kDoc},
    {L"DIMTOH", RTSHORT, L"1", kRW, kDoc},
    {L"DIMTOL", RTSHORT, L"0", kRW, kDoc},
    {L"DIMTOLJ", RTSHORT, L"1", kRW, kDoc},
    {L"DIMTP", RTREAL, L"0", kRW, kDoc},
    {L"DIMTSZ", RTREAL, L"0", kRW, kDoc},
    {L"DIMTVP", RTREAL, L"0", kRW, kDoc},
    {L"DIMTXSTY", RTSTR, L"Standard", kRW, kDoc},
    {L"DIMTXT", RTREAL, L"2.5", kRW, kDoc},
    {L"DIMTZIN", RTSHORT, L"0", kRW, kDoc},
    {L"DIMUNIT", RTSHORT, L"2", kRW, kDoc},
    {L"DIMUPT", RTSHORT, L"0", kRW, kDoc},
    {L"DIMZIN", RTSHORT, L"0", kRW, kDoc},
    {L"DISTANCE", RTREAL, L"0", kRO, kDoc},
};

// Looked up by name for every read and write of a variable (several for each point typed); the keys
// are the table's own names, so a look-up by a caller's text copies nothing.
const std::unordered_map<std::wstring_view, const VarDef*>& Defs() {
  // Built at the first call and kept. The keys and pointers refer to string literals and to kVars,
  // which live as long as the program, so nothing here can dangle.
  static const std::unordered_map<std::wstring_view, const VarDef*> defs = [] {
    std::unordered_map<std::wstring_view, const VarDef*> m;
    for (const VarDef& d : kVars) m[d.name] = &d;
    return m;
  }();
  return defs;
}

// The name as the table spells it: the caller's own text when it has no lower-case letter (the
// names in the code), else an upper-cased copy held in `folded`.
std::wstring_view UpperName(std::wstring_view raw, std::wstring& folded) {
  // The first lower-case or non-ASCII letter sends the whole name through tvx_upper: "cmdecho"
  // becomes "CMDECHO" in `folded`, while "CMDECHO" comes back as it was. The result is a view into
  // either text, so both the caller's text and `folded` must outlive it.
  for (wchar_t c : raw)
    if (c >= 0x80 || (c >= L'a' && c <= L'z')) {
      folded = tvx_upper(std::wstring(raw));
      return folded;
    }
  return raw;
}

// Found by pointer distance from the start of the table, so the argument must be a reference to an
// element of kVars. A copied VarDef would give a meaningless index.
size_t Row(const VarDef& d) {
  return static_cast<size_t>(&d - kVars);
}

// Turns the default text into a value, filling just the member that belongs to the type.
TvxVarValue Parse(const VarDef& d) {
  TvxVarValue v;
  v.type = d.type;
  switch (d.type) {
    case RTSHORT:
    case RTLONG:
      v.i = std::wcstol(d.def, nullptr, 10);
      break;
    case RTREAL:
      v.r = std::wcstod(d.def, nullptr);
      break;
    case RTSTR:
      v.s = d.def;
      break;
    default: {
      const wchar_t* p = d.def;
      // Reads up to three numbers separated by commas and stops at the end of the text: "420,297"
      // sets p[0] to 420 and p[1] to 297 and leaves p[2] untouched.
      for (int k = 0; k < 3 && *p; ++k) {
        wchar_t* end = nullptr;
        v.p[k] = std::wcstod(p, &end);
        // Steps over a comma; at any other character the next round goes on from where the number
        // ended.
        p = (*end == L',') ? end + 1 : end;
      }
      break;
    }
  }
  return v;
}

// Values by the variable's row in the table (the drawing's rows of the application's list unused).
std::vector<TvxVarValue> DefaultVars(TvxVarScope scope) {
  // The list covers the whole table, rows of the other scope included, so that Row gives the right
  // index in the application's list and in a drawing's list alike.
  std::vector<TvxVarValue> m(std::size(kVars));
  for (const VarDef& d : kVars)
    if (d.scope == scope) m[Row(d)] = Parse(d);
  return m;
}

std::vector<TvxVarValue>& AppVars() {
  // Filled from the table at the first use; tvx_sysvars_reset_application later replaces the
  // contents of this same list.
  static std::vector<TvxVarValue> vars = DefaultVars(kApp);
  return vars;
}

// Drawing variables that are header variables of the drawing live in its database, so that the
// drawing file and the database API see the same values.
AcDbDatabase* HeaderDb(const VarDef& d, TvxDxfItem* item) {
  // Gives the current drawing's database when the variable is kept in its header in a form that
  // suits the table's type, and fills `item` with the present value. A null result sends the
  // caller on to the stored list, and `item` should then not be used.
  if (d.scope != kDoc) return nullptr;
  // Every drawing has the same header variables: one that is none is not looked for again (most
  // drawing variables read and written for each point typed are none).
  static std::vector<signed char> inHeader(std::size(kVars), -1);
  // The memory per row is -1 for not yet asked, 0 for no header variable and 1 for found. A row at
  // 1 is still fetched each time, because the value and the current drawing may have changed.
  size_t index = static_cast<size_t>(&d - kVars);
  if (inHeader[index] == 0) return nullptr;
  AcApDocument* doc = acDocManager->curDocument();
  AcDbDatabase* db = doc ? doc->database() : nullptr;
  // Leaves before the answer is remembered: without a database nothing is learnt, and a 0 stored
  // here would cut the variable off from the header of every later drawing.
  if (!db) return nullptr;
  bool found = db->tvxGetHeaderVar(d.name, *item);
  inHeader[index] = found ? 1 : 0;
  if (!found) return nullptr;
  // The header's kind must suit the table's type. Reals and integers stand in for each other, as
  // do 2D and 3D points, and DbRead and DbWrite convert between them. A record id passes for a
  // text variable, which takes the record's name.
  switch (item->kind) {
    case TvxDxfItem::kString:
      return d.type == RTSTR ? db : nullptr;
    case TvxDxfItem::kReal:
    case TvxDxfItem::kInt:
      return (d.type == RTSHORT || d.type == RTLONG || d.type == RTREAL) ? db : nullptr;
    case TvxDxfItem::kPoint2:
    case TvxDxfItem::kPoint3:
      return (d.type == RTPOINT || d.type == RT3DPOINT) ? db : nullptr;
    case TvxDxfItem::kId:
      return d.type == RTSTR ? db : nullptr;
    default:
      return nullptr;
  }
}

// Header variables that hold a record (DIMTXSTY 340, the arrow blocks 341-344, the dimension line
// types 345-347) are read and written by the record's name. No record reads as the default
// ("" closed filled, "BYBLOCK", "Standard"); an arrow name makes its block; an unknown name is refused.
std::wstring RecordName(const VarDef& d, const AcDbObjectId& id) {
  AcDbSymbolTableRecord* r = nullptr;
  // A null id and a record that cannot be opened both read as the table's default text, so a read
  // of such a variable still succeeds.
  if (id.isNull() || acdbOpenObject(r, id, AcDb::kForRead) != Acad::eOk) return d.def;
  std::wstring n = r->getName();
  r->close();
  // Puts these two names in one spelling however the record writes them, so "ByLayer" reads as
  // "BYLAYER". Other names keep their own case.
  if (tvx_upper(n) == L"BYBLOCK" || tvx_upper(n) == L"BYLAYER") n = tvx_upper(n);
  return n;
}

// The reverse of RecordName: finds the record for a name, with the header item's group code
// choosing where to look. False means the name was not resolved, and DbWrite then refuses the
// value.
bool RecordId(AcDbDatabase* db, short code, const std::wstring& name, AcDbObjectId& id) {
  id.setNull();
  if (code >= 341 && code <= 344) return tvxArrowBlockId(db, name.c_str(), id) == Acad::eOk;
  // An empty line type name succeeds with a null id, which RecordName later reads as the default.
  // An empty text style name gets no such treatment and goes on to the table look-up.
  if (code != 340 && name.empty()) return true;
  AcDbSymbolTable* t = nullptr;
  if (acdbOpenObject(t, code == 340 ? db->textStyleTableId() : db->linetypeTableId(), AcDb::kForRead) !=
      Acad::eOk)
    return false;
  bool found = t->getAt(name.c_str(), id) == Acad::eOk;
  // The table is closed before returning whether or not the name was found; the id remains usable
  // after that.
  t->close();
  return found;
}

// Gives the header's value in the variable's own type. False means the variable is not kept in the
// current drawing's header, and acedGetVar then goes on to the stored value.
bool DbRead(const VarDef& d, TvxVarValue* v) {
  TvxDxfItem item;
  if (!HeaderDb(d, &item)) return false;
  v->type = d.type;
  switch (item.kind) {
    case TvxDxfItem::kString:
      v->s = item.str;
      break;
    case TvxDxfItem::kReal:
      // Both number members are set because the header's kind may differ from the table's type. A
      // short variable kept as the real 3.0 is later taken from i, a real variable from r.
      v->r = item.v[0];
      v->i = IntOfReal(item.v[0]);
      break;
    case TvxDxfItem::kInt:
      v->i = static_cast<int>(item.i);
      v->r = static_cast<double>(item.i);
      break;
    case TvxDxfItem::kId:
      v->s = RecordName(d, item.id);
      break;
    default:
      // Copies three coordinates for 2D points too; ToResbuf puts 0 in the third one when the
      // variable is an RTPOINT.
      for (int k = 0; k < 3; ++k) v->p[k] = item.v[k];
      break;
  }
  return true;
}

// Writes through to the database; false when the variable is not kept there.
bool DbWrite(const VarDef& d, const TvxVarValue& v, bool* ok) {
  // Starts from the item as the header holds it and replaces just its value, so that the kind and
  // group code handed back to tvxSetHeaderVar remain those of the header.
  TvxDxfItem item;
  AcDbDatabase* db = HeaderDb(d, &item);
  if (!db) return false;
  switch (item.kind) {
    case TvxDxfItem::kString:
      item.str = v.s;
      break;
    case TvxDxfItem::kReal:
      // FromResbuf filled the member for the table's type alone, so the type and not the header's
      // kind decides which one is read. The other would still hold its initial value.
      item.v[0] = d.type == RTREAL ? v.r : v.i;
      break;
    case TvxDxfItem::kInt:
      // A real variable kept as an integer loses its fraction here: 2.7 is written as 2.
      item.i = d.type == RTREAL ? IntOfReal(v.r) : v.i;
      break;
    case TvxDxfItem::kId:
      if (!RecordId(db, item.code, v.s, item.id)) {
        *ok = false;
        // The return value says where the variable lives and `ok` whether the write worked. True
        // with `ok` false keeps SetVar from storing a refused name in the list.
        return true;
      }
      break;
    default:
      for (int k = 0; k < 3; ++k) item.v[k] = v.p[k];
      break;
  }
  *ok = db->tvxSetHeaderVar(d.name, item) == Acad::eOk;
  return true;
}

// CECOLOR is text as it was set ("BYLAYER", "BYBLOCK", "red".."white", a number 0-256), while the
// drawing keeps the colour number that new entities take ($CECOLOR): a write sets both, and a
// read gives the drawing's colour when the two no longer agree (a drawing read from a file, the
// database API).
AcDbDatabase* CurrentDb() {
  AcApDocument* doc = acDocManager->curDocument();
  return doc ? doc->database() : nullptr;
}

// Corrects the stored text only when it stands for another colour than the drawing's. With drawing
// colour 1 the text "red" stays as typed; with drawing colour 3 it is replaced by "3".
void ReadCurrentColor(TvxVarValue* v) {
  AcDbDatabase* db = CurrentDb();
  if (!db) return;
  int index = db->cecolor().colorIndex();
  if (tvx_color_index_of_text(v->s) != index)
    v->s = index == 256 ? L"BYLAYER" : index == 0 ? L"BYBLOCK" : std::to_wstring(index);
}

// Sets the drawing's colour half of CECOLOR; SetVar stores the text afterwards. Text that names no
// colour is refused before the drawing is touched.
bool WriteCurrentColor(const TvxVarValue& v) {
  int index = tvx_color_index_of_text(v.s);
  if (index < 0) return false;
  AcDbDatabase* db = CurrentDb();
  // Without a database there is no colour to set, which is no error here. Whether the text itself
  // can be stored is settled by SetVar.
  if (!db) return true;
  AcCmColor c;
  c.setColorIndex(static_cast<Adesk::UInt16>(index));
  return db->setCecolor(c) == Acad::eOk;
}

// Where a variable's value lives, or null (no document for a drawing variable).
TvxVarValue* Storage(const VarDef& d) {
  // The pointer goes into a vector, so it holds only until that list is replaced by a reset, by
  // tvx_sysvars_init_document or by the refill below. Fetch it again for each access.
  if (d.scope == kApp) return &AppVars()[Row(d)];
  AcApDocument* doc = acDocManager->curDocument();
  if (!doc || !doc->state()) return nullptr;
  auto& vars = doc->state()->vars;
  // A list of the wrong length, such as one never filled, is replaced by the defaults before it is
  // indexed, so the row is within bounds.
  if (vars.size() != std::size(kVars)) vars = DefaultVars(kDoc);
  return &vars[Row(d)];
}

// Keeps the closing separator so that a file name can be appended directly: "C:\Work\a.dwg" gives
// "C:\Work\" and a bare name gives an empty text.
std::wstring WindowsDirOf(const std::wstring& windowsPath) {
  size_t slash = windowsPath.find_last_of(L"\\/");
  return slash == std::wstring::npos ? L"" : windowsPath.substr(0, slash + 1);
}

std::wstring CurrentDirWindows() {
  char buf[4096];
  // An unreadable working directory, or one whose path does not fit the buffer, falls back to the
  // root of drive C.
  if (!getcwd(buf, sizeof buf)) return L"C:\\";
  std::wstring w = tvx_to_windows(buf);
  // The closing backslash is added when missing, because callers append a file name or return the
  // text as DWGPREFIX.
  if (w.empty() || w.back() != L'\\') w += L'\\';
  return w;
}

// Values computed from the platform's state at each read.
bool Computed(std::wstring_view name, TvxVarValue* v) {
  // Names are compared exactly, so the caller must pass the upper-case form. False means the name
  // is not computed in the present state, and acedGetVar then tries the header and the stored
  // value. Since this is asked first, a computed value hides anything stored under the same name.
  AcApDocument* doc = acDocManager->curDocument();
  if (name == L"CMDNAMES") {
    v->type = RTSTR;
    v->s = tvx_cmdnames();
    return true;
  }
  if (name == L"DIMSTYLE") {
    // The current dimension style's name.
    v->type = RTSTR;
    // Stands when there is no drawing or its style record cannot be opened.
    v->s = L"Standard";
    AcDbDatabase* cur = doc ? doc->database() : nullptr;
    AcDbSymbolTableRecord* r = nullptr;
    if (cur && acdbOpenObject(r, cur->dimstyle(), AcDb::kForRead) == Acad::eOk) {
      v->s = r->getName();
      r->close();
    }
    return true;
  }
  if (name == L"CMDACTIVE") {
    v->type = RTSHORT;
    v->i = tvx_cmdactive();
    return true;
  }
  if (name == L"DWGNAME" || name == L"DWGPREFIX" || name == L"DWGTITLED") {
    // With no drawing open, these three still answer as an untitled "Drawing1.dwg" in the current
    // directory.
    std::wstring file = doc ? doc->fileName() : L"Drawing1.dwg";
    bool titled = doc && doc->titled();
    if (name == L"DWGTITLED") {
      v->type = RTSHORT;
      v->i = titled ? 1 : 0;
    } else if (name == L"DWGNAME") {
      v->type = RTSTR;
      size_t slash = file.find_last_of(L"\\/");
      v->s = slash == std::wstring::npos ? file : file.substr(slash + 1);
    } else {
      v->type = RTSTR;
      // An untitled drawing has no folder of its own, so its prefix is the process's current
      // directory.
      v->s = titled ? WindowsDirOf(file) : CurrentDirWindows();
    }
    return true;
  }
  if (name == L"WRITESTAT") {
    // 0 for a drawing opened read-only or whose file cannot be written (its read-only attribute);
    // an untitled drawing has no file yet and counts as writable.
    v->type = RTSHORT;
    bool writable = !(doc && doc->isReadOnly());
    // The disk is consulted for a titled drawing not already opened read-only. If the file cannot
    // be found by stat, the drawing still counts as writable.
    if (writable && doc && doc->titled()) {
      std::string path = tvx_to_posix(std::wstring(doc->fileName()));
      struct stat st {};
      // The mode bits as well: a privileged process may write whatever access() says.
      if (stat(path.c_str(), &st) == 0) writable = (st.st_mode & S_IWUSR) != 0 && access(path.c_str(), W_OK) == 0;
    }
    v->i = writable ? 1 : 0;
    return true;
  }
  // The variables tested with `db` below need an open drawing. Without one they fall through to
  // the end and are answered from the table's default.
  AcDbDatabase* db = doc ? doc->database() : nullptr;
  if (db && name == L"UNDOMARKS") {
    v->type = RTSHORT;
    v->i = tvx_undo_mark_count(db);
    return true;
  }
  if (db && (name == L"DBMOD" || name == L"UNDOCTL")) {
    v->type = RTSHORT;
    TvxDocState* st = doc->state();
    // UNDOCTL is put together from three parts: the low three bits of the database's value, the
    // document's extra bits when bit 1 is set, and 8 while an explicit group is open. With
    // undoctl() at 5, extra bits 16 and one open group, the result is 5 | 16 | 8 = 29.
    v->i = name == L"DBMOD" ? (db->tvxIsModified() ? 1 : 0)
                            : (db->undoctl() & 7) | ((db->undoctl() & 1) ? st->undoExtraBits : 0) |
                                  (st->undoExplicitGroups > 0 ? 8 : 0);
    return true;
  }
  if (db && (name == L"EXTMIN" || name == L"EXTMAX" || name == L"PEXTMIN" || name == L"PEXTMAX")) {
    // The host keeps the extents current as the drawing changes: read from the entities of model
    // space (the P pair: paper space) now; an empty space gives the host's 1e20 pair.
    AcDbExtents ext;
    AcDbBlockTableRecord* space = nullptr;
    // The first letter tells the pairs apart: of the four names that reach this point, those of
    // paper space begin with P.
    AcDbObjectId spaceId = name[0] == L'P' ? db->paperSpaceId() : db->modelSpaceId();
    if (acdbOpenObject(space, spaceId, AcDb::kForRead) == Acad::eOk) {
      AcDbBlockTableRecordIterator* it = nullptr;
      if (space->newIterator(it, true, true) == Acad::eOk && it) {
        for (; !it->done(); it->step()) {
          AcDbEntity* e = nullptr;
          // An entity that cannot be opened is passed over, and one that gives no extents adds
          // nothing, so neither spoils the result for the rest.
          if (it->getEntity(e, AcDb::kForRead) != Acad::eOk || !e) continue;
          AcDbExtents ee;
          if (e->getGeomExtents(ee) == Acad::eOk) ext.addExt(ee);
          e->close();
        }
        // The caller owns the iterator from newIterator, so it is deleted here, before the space
        // it walks is closed.
        delete it;
      }
      space->close();
    }
    bool low = name.find(L"MIN") != std::wstring::npos;
    // If nothing was added, or the space could not be opened, the extents are invalid and the
    // minimum reads larger than the maximum. A caller can recognise an empty space by that.
    AcGePoint3d p = ext.isValidExtents() ? (low ? ext.minPoint() : ext.maxPoint())
                                         : (low ? AcGePoint3d(1e20, 1e20, 1e20) : AcGePoint3d(-1e20, -1e20, -1e20));
    v->type = RT3DPOINT;
    v->p[0] = p.x;
    v->p[1] = p.y;
    v->p[2] = p.z;
    return true;
  }
  if (name == L"CANNOSCALEVALUE") {
    // The current annotation scale "paper:drawing" as paper units per drawing unit (1:50 is 0.02);
    // a name that is no such pair reads as 1.
    v->type = RTREAL;
    v->r = 1.0;
    resbuf rb{};
    // Asks through acedGetVar so that a value in the drawing's header counts as well. CANNOSCALE
    // is not computed in this function, so the call does not come back here.
    if (acedGetVar(L"CANNOSCALE", &rb) == RTNORM && rb.restype == RTSTR && rb.resval.rstring) {
      std::wstring scale = rb.resval.rstring;
      // The buffer holds a copy made for this caller; it is freed once the text has been taken
      // over.
      acutDelString(rb.resval.rstring);
      size_t colon = scale.find(L':');
      if (colon != std::wstring::npos) {
        double paper = std::wcstod(scale.substr(0, colon).c_str(), nullptr);
        double drawing = std::wcstod(scale.substr(colon + 1).c_str(), nullptr);
        // Both parts must be above zero, which also keeps the division defined: "2:1" gives 2,
        // while "1:0" leaves the 1 set above.
        if (paper > 0 && drawing > 0) v->r = paper / drawing;
      }
    }
    return true;
  }
  if (name == L"TEMPPREFIX") {
    v->type = RTSTR;
    wchar_t buf[MAX_PATH * 4];
    DWORD n = GetTempPathW(static_cast<DWORD>(std::size(buf)), buf);
    // A result of 0 means the call failed, and a fixed folder is used instead. The closing
    // backslash is then ensured for either case, since callers append file names.
    v->s = n ? std::wstring(buf, n) : L"C:\\TEMP\\";
    if (v->s.empty() || v->s.back() != L'\\') v->s += L'\\';
    return true;
  }
  return false;
}

// Fills the buffer according to v.type. The previous content of the buffer is overwritten and not
// freed.
void ToResbuf(const TvxVarValue& v, resbuf* out) {
  out->restype = static_cast<short>(v.type);
  switch (v.type) {
    case RTSHORT:
      out->resval.rint = static_cast<short>(v.i);
      break;
    case RTLONG:
      out->resval.rlong = v.i;
      break;
    case RTREAL:
      out->resval.rreal = v.r;
      break;
    case RTSTR:
      // A fresh copy that now belongs to whoever reads the variable, who must release it with
      // acutDelString. The readers at the end of this group do so on their fallback paths too.
      out->resval.rstring = acutNewString(v.s.c_str());
      break;
    default:
      out->resval.rpoint[0] = v.p[0];
      out->resval.rpoint[1] = v.p[1];
      out->resval.rpoint[2] = v.type == RTPOINT ? 0.0 : v.p[2];
      break;
  }
}

// Converts a written value to the variable's type as the host does (a real for a short variable
// must be integral; a short for a real variable is widened; 2D and 3D points interchange).
bool FromResbuf(int type, const resbuf* in, TvxVarValue* v) {
  // Sets only the member that belongs to the type. After a false result `v` may be half filled and
  // must not be stored.
  v->type = type;
  switch (type) {
    case RTSHORT:
    case RTLONG:
      if (in->restype == RTSHORT) {
        v->i = in->resval.rint;
      } else if (in->restype == RTLONG) {
        v->i = in->resval.rlong;
        // A long that does not fit a short is refused rather than cut: 40000 fails, 32767 passes.
        if (type == RTSHORT && (v->i < -32768 || v->i > 32767)) return false;
      } else if (in->restype == RTREAL) {
        double r = in->resval.rreal;
        // Takes 3.0 as 3 and refuses 3.5. Nan fails the first test because it never equals its
        // floor, and infinity fails the second, so the cast below has a value it can hold.
        if (r != std::floor(r) || std::fabs(r) > 2147483647.0) return false;
        v->i = static_cast<int>(r);
        if (type == RTSHORT && (v->i < -32768 || v->i > 32767)) return false;
      } else {
        return false;
      }
      return true;
    case RTREAL:
      if (in->restype == RTREAL || in->restype == RTANG || in->restype == RTORINT) {
        v->r = in->resval.rreal;
      } else if (in->restype == RTSHORT) {
        v->r = in->resval.rint;
      } else if (in->restype == RTLONG) {
        v->r = in->resval.rlong;
      } else {
        return false;
      }
      // Products of a few such values (a size by a scale) must stay finite, as the drawing's are.
      return tvxFinite(v->r);
    case RTSTR:
      // A null string is refused, since assigning it to a wide string would be undefined; an empty
      // one is a valid value.
      if (in->restype != RTSTR || !in->resval.rstring) return false;
      v->s = in->resval.rstring;
      return true;
    default:
      if (in->restype != RTPOINT && in->restype != RT3DPOINT) return false;
      v->p[0] = in->resval.rpoint[0];
      v->p[1] = in->resval.rpoint[1];
      // The third coordinate is taken when both sides are 3D. In every other pairing it becomes 0,
      // so that the finite test never sees a leftover value of a 2D buffer.
      v->p[2] = (type == RT3DPOINT && in->restype == RT3DPOINT) ? in->resval.rpoint[2] : 0.0;
      return FinitePoint(v->p);
  }
}

// The one route for writes by name. `checkReadOnly` is set for acedSetVar and cleared for the
// platform's own updates of read-only variables; `notify` turns both events on or off together. An
// unknown name or null value returns before any event is raised.
int SetVar(std::wstring_view rawName, const resbuf* value, bool checkReadOnly, bool notify) {
  std::wstring folded;
  std::wstring_view name = UpperName(rawName, folded);
  auto it = Defs().find(name);
  if (it == Defs().end() || !value) return RTERROR;
  const VarDef& d = *it->second;
  TvxVarValue v;
  // Raised before the value is examined, so a refused write is announced too; the closing event
  // then carries ok as false. Each announcement is thus followed by its result.
  if (notify) tvx_fire_sysvar_will_change(std::wstring(name));
  bool ok = !(checkReadOnly && d.readOnly) && FromResbuf(d.type, value, &v);
  // Must come before the text is stored: a colour that the drawing refuses then leaves the old
  // text in place.
  if (ok && name == L"CECOLOR") ok = WriteCurrentColor(v);
  if (ok) {
    bool dbOk = false;
    TvxVarValue* slot = Storage(d);
    // True means the header holds this variable, and `dbOk` then tells whether the write was
    // accepted. The list is updated as well after a success, though reads ask the header first;
    // after a failure it keeps its old value.
    if (DbWrite(d, v, &dbOk)) {
      ok = dbOk;
      if (ok && slot) *slot = std::move(v);
    } else if (!slot) {
      // Neither a header nor a list to write to: a drawing variable with no document open.
      ok = false;
    } else {
      *slot = std::move(v);
    }
  }
  if (notify) tvx_fire_sysvar_changed(std::wstring(name), ok);
  return ok ? RTNORM : RTERROR;
}

// Kept as it was given, in POSIX or Windows form; empty means no folder has been set and the file
// search leaves it out.
std::wstring g_hostProgramDir;

}  // namespace

void tvx_sysvars_reset_application() {
  // Brings the application's variables back to the table's defaults without raising change events.
  // Drawing variables are untouched.
  AppVars() = DefaultVars(kApp);
}

void tvx_sysvars_init_document(TvxDocState* state) {
  // Replaces the whole list, so pointers from Storage into the earlier one are no longer valid.
  // The database header is not changed here.
  state->vars = DefaultVars(kDoc);
}

// Reads a variable into the caller's buffer, trying each source in a fixed order: computed,
// header, list, default. A text result is a copy that the caller must free.
int acedGetVar(const ACHAR* rawName, resbuf* result) {
  if (!rawName || !result) return RTERROR;
  std::wstring folded;
  std::wstring_view name = UpperName(rawName, folded);
  auto it = Defs().find(name);
  if (it == Defs().end()) return RTERROR;
  TvxVarValue computed;
  if (Computed(name, &computed)) {
    ToResbuf(computed, result);
    return RTNORM;
  }
  TvxVarValue fromDb;
  if (DbRead(*it->second, &fromDb)) {
    ToResbuf(fromDb, result);
    return RTNORM;
  }
  TvxVarValue* slot = Storage(*it->second);
  // Taken as a copy, so the colour correction below changes the answer and not the stored text. A
  // drawing variable read with no document open gives its table default.
  TvxVarValue value = slot ? *slot : Parse(*it->second);
  if (name == L"CECOLOR") ReadCurrentColor(&value);
  ToResbuf(value, result);
  return RTNORM;
}

// The public write: read-only variables are refused and both events are raised. Code that must
// update a read-only variable goes through tvx_sysvar_set_internal.
int acedSetVar(const ACHAR* name, const resbuf* value) {
  if (!name) return RTERROR;
  return SetVar(name, value, true, true);
}

// The virtual screen (VSMIN/VSMAX) follows the view: the visible area around VIEWCTR, one more
// visible width and height on every side.
void UpdateVirtualScreen() {
  // The box reaches one view height above and below the centre, and one view width to each side.
  // With height 297 and a 1000 by 700 screen the width is 297 * 1000 / 700 = 424.2857, so around
  // the centre 210,148.5 it runs from -214.2857,-148.5 to 634.2857,445.5, which are the table's
  // defaults.
  resbuf ctr{}, screen{};
  if (acedGetVar(L"VIEWCTR", &ctr) != RTNORM || acedGetVar(L"SCREENSIZE", &screen) != RTNORM) return;
  double h = tvx_sysvar_real(L"VIEWSIZE", 297);
  // A screen height of 0 would divide by zero, so the view is then taken as square.
  double aspect = screen.resval.rpoint[1] > 0 ? screen.resval.rpoint[0] / screen.resval.rpoint[1] : 1.0;
  double w = h * aspect;
  resbuf lo{}, hi{};
  lo.restype = hi.restype = RT3DPOINT;
  lo.resval.rpoint[0] = ctr.resval.rpoint[0] - w;
  lo.resval.rpoint[1] = ctr.resval.rpoint[1] - h;
  hi.resval.rpoint[0] = ctr.resval.rpoint[0] + w;
  hi.resval.rpoint[1] = ctr.resval.rpoint[1] + h;
  // Both corners are read-only to users, hence the write with the check off. Events are raised
  // even when the view itself was set silently.
  SetVar(L"VSMIN", &lo, false, true);
  SetVar(L"VSMAX", &hi, false, true);
}

namespace {
// The name against an upper-case one, as tvx_upper would make it, without a copy: the prompts and
// points of every command set variables.
bool NameIs(std::wstring_view name, const wchar_t* upper) {
  // Compares letter by letter and stops at the first difference or at the end of either text. The
  // second argument must already be in upper case.
  size_t i = 0;
  for (; i < name.size() && upper[i]; ++i)
    if (static_cast<wchar_t>(std::towupper(name[i])) != upper[i]) return false;
  // Both texts must have ended together; otherwise "VIEW" would pass for "VIEWSIZE".
  return i == name.size() && !upper[i];
}
}  // namespace

// Writes without the read-only check, for values the platform itself maintains. Type and range are
// still tested as for any other write.
int tvx_sysvar_set_internal(std::wstring_view name, const resbuf* value, bool notify) {
  int rc = SetVar(name, value, false, notify);
  // Done after a successful write, because the virtual screen is worked out by reading these
  // variables back.
  if (rc == RTNORM && (NameIs(name, L"VIEWCTR") || NameIs(name, L"VIEWSIZE"))) UpdateVirtualScreen();
  return rc;
}

// Tells whether the name exists, in any letter case. `info` may be null when that answer is
// enough.
bool tvx_sysvar_info(const std::wstring& name, TvxSysVarInfo* info) {
  std::wstring folded;
  auto it = Defs().find(UpperName(name, folded));
  if (it == Defs().end()) return false;
  if (info) *info = {it->second->name, it->second->type, it->second->readOnly, it->second->scope};
  return true;
}

std::vector<std::wstring> tvx_sysvar_names() {
  std::vector<std::wstring> names;
  for (auto& [n, d] : Defs()) names.emplace_back(n);
  // The hash map has no useful order, so the names are sorted to give the same list each time.
  std::sort(names.begin(), names.end());
  return names;
}

// Reads a number as an int whatever its numeric type, with reals cut by IntOfReal. The fallback
// covers unknown names, texts and points.
int tvx_sysvar_int(const std::wstring& name, int fallback) {
  resbuf rb{};
  if (acedGetVar(name.c_str(), &rb) != RTNORM) return fallback;
  if (rb.restype == RTSHORT) return rb.resval.rint;
  if (rb.restype == RTLONG) return rb.resval.rlong;
  if (rb.restype == RTREAL) return IntOfReal(rb.resval.rreal);
  // Even an unwanted text was allocated for this call, so it is freed before the fallback is
  // returned.
  if (rb.restype == RTSTR) acutDelString(rb.resval.rstring);
  return fallback;
}

// The counterpart of tvx_sysvar_int: integers are widened without loss, and texts and points give
// the fallback.
double tvx_sysvar_real(const std::wstring& name, double fallback) {
  resbuf rb{};
  if (acedGetVar(name.c_str(), &rb) != RTNORM) return fallback;
  if (rb.restype == RTREAL) return rb.resval.rreal;
  if (rb.restype == RTSHORT) return rb.resval.rint;
  if (rb.restype == RTLONG) return rb.resval.rlong;
  if (rb.restype == RTSTR) acutDelString(rb.resval.rstring);
  return fallback;
}

std::wstring tvx_sysvar_string(const std::wstring& name) {
  resbuf rb{};
  // An unknown name and a variable that is not text both give an empty result, which looks the
  // same as an empty value. No other type allocates, so nothing is left to free on this path.
  if (acedGetVar(name.c_str(), &rb) != RTNORM || rb.restype != RTSTR) return L"";
  std::wstring s = rb.resval.rstring ? rb.resval.rstring : L"";
  acutDelString(rb.resval.rstring);
  return s;
}

// Maps colour text in any letter case to an index from 0 to 256, with -1 for text that names no
// colour. WriteCurrentColor relies on the -1 to refuse a value.
int tvx_color_index_of_text(const std::wstring& text) {
  std::wstring c = tvx_upper(text);
  if (c == L"BYLAYER") return 256;
  if (c == L"BYBLOCK") return 0;
  static const wchar_t* const kNames[] = {L"RED",  L"YELLOW",  L"GREEN", L"CYAN",
                                          L"BLUE", L"MAGENTA", L"WHITE"};
  // The list is in index order, so a name's place plus one is its colour: RED is 1 and WHITE is 7.
  for (int i = 0; i < 7; ++i)
    if (c == kNames[i]) return i + 1;
  wchar_t* end = nullptr;
  long n = std::wcstol(c.c_str(), &end, 10);
  // The whole text must be a number in range: "12" gives 12, while "12x" and "300" give -1. Empty
  // text needs its own test, since wcstol reads it as 0 with the end pointer at the terminator.
  return !c.empty() && *end == 0 && n >= 0 && n <= 256 ? static_cast<int>(n) : -1;
}

// ---- Environment values --------------------------------------------------------------------

namespace {
// The key under the current user that both acedSetEnv and ReadEnv open. They must use the same
// one, or written values would not be found again.
const wchar_t kEnvKey[] = L"Software\\TvxCad\\R23.0\\Profiles\\<<Unnamed Profile>>\\General";

std::wstring InstallDirWindows() {
  return tvx_to_windows(tvx_install_dir());
}

// Host defaults of environment values nobody has written yet.
bool EnvDefault(const std::wstring& upper, std::wstring* out) {
  // The name must already be in upper case. A name with no default returns false and leaves `out`
  // alone.
  if (upper == L"BACKGROUND") {
    *out = L"0";
  } else if (upper == L"ACAD") {
    // The installation puts its "CFG" folder (arrow-head drawings) on the support path.
    *out = InstallDirWindows() + L";" + InstallDirWindows() + L"\\CFG";
  } else if (upper == L"TEMPDIRECTORY") {
    // The folder is given without its closing backslashes, but never cut below three characters,
    // so that a drive root such as "C:\" keeps its own.
    wchar_t buf[MAX_PATH * 4];
    DWORD n = GetTempPathW(static_cast<DWORD>(std::size(buf)), buf);
    *out = std::wstring(buf, n);
    while (out->size() > 3 && out->back() == L'\\') out->pop_back();
  } else if (upper == L"TEMPLATEPATH") {
    *out = InstallDirWindows() + L"\\Template";
  } else if (upper == L"SDIMODE") {
    *out = L"0";
  } else if (upper == L"WINDIR") {
    *out = L"C:\\WINDOWS";
  } else {
    return false;
  }
  return true;
}

// A value in the registry wins over the built-in default. The name goes to the registry as the
// caller wrote it and is folded to upper case just for the defaults.
bool ReadEnv(const std::wstring& name, std::wstring* out) {
  HKEY key = nullptr;
  if (RegOpenKeyExW(HKEY_CURRENT_USER, kEnvKey, 0, KEY_READ, &key) == ERROR_SUCCESS) {
    DWORD type = 0, size = 0;
    // The first query asks for type and size alone. A value that is not text is passed over, and
    // the default, if there is one, is used instead.
    if (RegQueryValueExW(key, name.c_str(), nullptr, &type, nullptr, &size) == ERROR_SUCCESS &&
        (type == REG_SZ || type == REG_EXPAND_SZ)) {
      // The size is in bytes, hence the division. One more character is reserved because registry
      // text may be stored without a terminator; the zero already in the buffer then ends it.
      std::wstring buf(size / sizeof(wchar_t) + 1, L'\0');
      DWORD size2 = static_cast<DWORD>(buf.size() * sizeof(wchar_t));
      if (RegQueryValueExW(key, name.c_str(), nullptr, &type, reinterpret_cast<LPBYTE>(buf.data()), &size2) ==
          ERROR_SUCCESS) {
        // Cuts the buffer at the first terminator, so that neither the stored one nor the spare
        // character counts in the length.
        buf.resize(std::wcslen(buf.c_str()));
        *out = buf;
        RegCloseKey(key);
        return true;
      }
    }
    RegCloseKey(key);
  }
  return EnvDefault(tvx_upper(name), out);
}
}  // namespace

int acedGetEnv(const ACHAR* name, ACHAR* buf, size_t len) {
  if (!name || !*name || !buf || len == 0) return RTERROR;
  std::wstring value;
  if (!ReadEnv(name, &value)) return RTERROR;
  // The length counts the terminator: a value of three characters needs a buffer of four. A
  // shorter buffer gets as much as fits, still terminated, and the return code says it was cut.
  if (value.size() + 1 > len) {
    std::wmemcpy(buf, value.c_str(), len - 1);
    buf[len - 1] = 0;
    return RTINPUTTRUNCATED;
  }
  std::wmemcpy(buf, value.c_str(), value.size() + 1);
  return RTNORM;
}

int acedSetEnv(const ACHAR* name, const ACHAR* value) {
  if (!name || !*name || !value) return RTERROR;
  HKEY key = nullptr;
  // Creates the key when it is missing, so the first value written on a new profile succeeds.
  if (RegCreateKeyExW(HKEY_CURRENT_USER, kEnvKey, 0, nullptr, 0, KEY_ALL_ACCESS, nullptr, &key, nullptr) !=
      ERROR_SUCCESS)
    return RTERROR;
  // The registry wants bytes, terminator included. An empty value is stored as one terminator and
  // reads back as empty, hiding any default.
  DWORD size = static_cast<DWORD>((std::wcslen(value) + 1) * sizeof(wchar_t));
  LONG rc = RegSetValueExW(key, name, 0, REG_SZ, reinterpret_cast<const BYTE*>(value), size);
  RegCloseKey(key);
  return rc == ERROR_SUCCESS ? RTNORM : RTERROR;
}

// ---- Support-path search -----------------------------------------------------------------

void tvx_set_host_program_dir(const std::wstring& dir) {
  g_hostProgramDir = dir;
}

std::wstring tvx_host_program_dir() {
  // Also guards the look at the first character below.
  if (g_hostProgramDir.empty()) return std::wstring();
  std::wstring dir = g_hostProgramDir;
  // A leading slash marks a POSIX path, which is turned into Windows form so that callers see one
  // style. Trailing separators are then removed; the stored text keeps its form.
  if (dir[0] == L'/') dir = tvx_to_windows(tvx_to_utf8(dir));
  while (!dir.empty() && (dir.back() == L'\\' || dir.back() == L'/')) dir.pop_back();
  return dir;
}

// Finds a regular file and returns its full Windows path. The folders are tried in this order: the
// titled drawing's own, the current directory, those in the ACAD value, the host program's, and
// the installation's. The first match wins, so a file beside the drawing hides one of the same
// name further on.
int acedFindFile(const ACHAR* name, ACHAR* result, size_t len) {
  if (!name || !*name || !result || len == 0) return RTERROR;
  std::wstring file = name;
  std::vector<std::wstring> dirs;
  // A name that starts with a separator or has a drive letter is looked for as it stands, through
  // a single empty folder, and the search folders are not used.
  bool absolute = file[0] == L'/' || file[0] == L'\\' || (file.size() > 1 && file[1] == L':');
  if (absolute) {
    dirs.push_back(L"");
  } else {
    AcApDocument* doc = acDocManager->curDocument();
    if (doc && doc->titled()) dirs.push_back(WindowsDirOf(doc->fileName()));
    dirs.push_back(CurrentDirWindows());
    std::wstring support;
    if (ReadEnv(L"ACAD", &support)) {
      size_t start = 0;
      // Splits the list at semicolons and skips empty parts: "A;;B" gives A and B. The last part
      // has no semicolon after it and ends the loop.
      while (start <= support.size()) {
        size_t semi = support.find(L';', start);
        std::wstring dir =
            support.substr(start, semi == std::wstring::npos ? std::wstring::npos : semi - start);
        if (!dir.empty()) dirs.push_back(dir + L"\\");
        if (semi == std::wstring::npos) break;
        start = semi + 1;
      }
    }
    if (!g_hostProgramDir.empty()) dirs.push_back(g_hostProgramDir + L"\\");
    dirs.push_back(InstallDirWindows() + L"\\");
  }
  for (const std::wstring& dir : dirs) {
    std::string posix = tvx_to_posix(dir + file);
    struct stat st {};
    // Folders and other special files of the same name do not count, and the search goes on to the
    // next place.
    if (posix.empty() || stat(posix.c_str(), &st) != 0 || !S_ISREG(st.st_mode)) continue;
    std::wstring found = tvx_to_windows(posix);
    // A path too long for the buffer is an error, not cut short and not passed over for a later
    // match; the buffer is left unwritten.
    if (found.size() + 1 > len) return RTERROR;
    std::wmemcpy(result, found.c_str(), found.size() + 1);
    return RTNORM;
  }
  return RTERROR;
}
