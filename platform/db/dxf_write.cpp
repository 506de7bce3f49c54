// DXF writer: the whole drawing as ASCII DXF, header first.
#include <algorithm>
#include <atomic>
#include <cctype>
#include <charconv>
#include <cmath>
#include <condition_variable>
#include <cstdio>
#include <cstring>
#include <cwchar>
#include <cwctype>
#include <exception>
#include <functional>
#include <map>
#include <mutex>
#include <set>
#include <string_view>
#include <thread>
#include <typeinfo>
#include <unordered_map>

#include "db/dbdict.h"
#include "db/dbdim.h"
#include "db/dbents.h"
#include "db/dbopaque.h"
#include "db/dxffile.h"
#include "db/dxftext.h"
#include "db/internal.h"
#include "db/hatch_pattern.h"
#include "db/region_body.h"
#include "ge/text_metrics.h"

// ---- writer ----

static std::string inCodePage(std::string text, const std::wstring& name);

namespace {
struct Writer {
  // Pieces of this size go to the sink as they are made (a sink of none: all of it stays in out).
  static constexpr size_t kPiece = 1 << 17;
  std::string out;
  TvxDxfSink* sink = nullptr;
  bool sinkFailed = false;
  // The code page the header gives the text (versions before R2007 carry the page's characters as
  // its bytes): applied to each piece, which always ends between groups.
  std::wstring textPage;
  std::string inTextPage(std::string text) const {
    if (!escapeText || r12) return text;  // R12 text is written in its page already
    return inCodePage(std::move(text), textPage);
  }
  // R12 readers know no "\U+XXXX": a character is its bytes in the drawing's code page, or a
  // question mark where the page lacks it. Each character is looked up once per writer.
  std::unordered_map<wchar_t, std::string> pageBytes;
  const std::string& inPage(wchar_t ch) {
    auto found = pageBytes.find(ch);
    if (found != pageBytes.end()) return found->second;
    std::string escaped = tvxEscapeNonAscii(std::wstring(1, ch));
    std::string bytes = inCodePage(escaped, textPage);
    if (bytes.empty() || bytes.find("\\U+") != std::string::npos || bytes.find("\\M+") != std::string::npos)
      bytes = "?";
    return pageBytes.emplace(ch, std::move(bytes)).first->second;
  }
  bool flush() {
    if (sink && !out.empty()) {
      if (escapeText && !r12) {
        std::string piece = inTextPage(std::move(out));
        sinkFailed = sinkFailed || !sink->write(piece.data(), piece.size());
        out = std::string();
        out.reserve(kPiece + (1 << 16));
      } else {
        sinkFailed = sinkFailed || !sink->write(out.data(), out.size());
      }
      out.clear();
    }
    return !sinkFailed;
  }
  TvxDxfItems scratch;
  // An entity's sub-entity side: the cross cast walks the class graph, so it is made once per
  // dynamic type (the side lies at the same offset in every object of that type).
  struct ComplexSide {
    const std::type_info* type;
    std::ptrdiff_t offset;  // kNone: the type has no such side
  };
  static constexpr std::ptrdiff_t kNone = PTRDIFF_MIN;
  ComplexSide complexSides[8];
  int complexSeen = 0;
  const TvxComplexEntity* complexOf(const AcDbEntity* e) {
    const std::type_info* type = &typeid(*e);
    const char* at = reinterpret_cast<const char*>(e);
    for (int k = 0; k < complexSeen; ++k)
      if (complexSides[k].type == type)
        return complexSides[k].offset == kNone
                   ? nullptr
                   : reinterpret_cast<const TvxComplexEntity*>(at + complexSides[k].offset);
    auto* c = dynamic_cast<const TvxComplexEntity*>(e);
    if (complexSeen < static_cast<int>(std::size(complexSides)))
      complexSides[complexSeen++] = {type, c ? reinterpret_cast<const char*>(c) - at : kNone};
    return c;
  }
  // The field tables' markers written so far: their text's address, what the subclass leaves out
  // as defaults, and the group as written.
  struct TableMarker;
  std::vector<TableMarker> markers;
  // R12 writes no markers: only what each subclass leaves out, by the marker's address.
  std::vector<TableMarker> r12Markers;
  AcDbDatabase* db = nullptr;
  // Versions before R2007 are read in their code page: text outside ASCII goes as "\U+XXXX".
  bool escapeText = false;
  // From R2013 modeler bodies go to the ACDSDATA section.
  bool bodiesApart = false;
  TvxModelerBodies bodies;
  bool sawJapanese = false;  // kana, kanji or half-width kana in the text written
  // Kinds kept as their groups whose modeler body has no form in the version written, by kind.
  std::map<std::wstring, int> bodiesNotConverted;
  // R12: the handle of the next record made for it, whether the entity written is in paper space,
  // what it left out and what it wrote as other kinds ("MTEXT" "TEXT"), by kind.
  bool r12 = false;
  std::uint64_t nextHandle = 0;
  bool paper = false;
  std::map<std::wstring, int> leftOut;
  std::map<std::pair<std::wstring, std::wstring>, int> converted;
  // A worker cannot know how many records the runs before its own made: it leaves the value of
  // each made record's handle out and notes where, and the writer puts the handles in, in order.
  bool deferHandles = false;
  std::vector<size_t> madeAt;
  // R12: the text style of each font the runs of texts use, by the font's name in lower case.
  const std::map<std::wstring, std::wstring>* fontStyles = nullptr;
  void madeHandle() {
    if (!deferHandles) return handle(5, nextHandle++);
    code(5);
    madeAt.push_back(out.size());
    out += "\r\n";
  }
  // A worker's text with the handles it left out put in, the next ones of this writer.
  void spliced(std::string_view t, const std::vector<size_t>& at) {
    if (sink && !out.empty() && (out.size() >= kPiece || out.size() + t.size() + at.size() * 8 > out.capacity()))
      flush();
    size_t from = 0;
    for (size_t k : at) {
      out.append(t.substr(from, k - from));
      char buf[24];
      char* e = std::to_chars(buf, buf + sizeof buf, nextHandle++, 16).ptr;
      for (char* q = buf; q != e; ++q)
        if (*q >= 'a') *q = static_cast<char>(*q - 'a' + 'A');
      out.append(buf, static_cast<size_t>(e - buf));
      from = k;
    }
    out.append(t.substr(from));
  }
  // A group's code line at p, right-aligned in three columns as every writer does; the end.
  static char* putCode(char* p, int c) {
    if (c >= 0 && c < 1000) {
      p[0] = c >= 100 ? static_cast<char>('0' + c / 100) : ' ';
      p[1] = c >= 10 ? static_cast<char>('0' + c / 10 % 10) : ' ';
      p[2] = static_cast<char>('0' + c % 10);
      p += 3;
    } else {
      char buf[16];
      char* e = std::to_chars(buf, buf + sizeof buf, c).ptr;
      for (std::ptrdiff_t n = e - buf; n < 3; ++n) *p++ = ' ';
      std::memcpy(p, buf, static_cast<size_t>(e - buf));
      p += e - buf;
    }
    *p++ = '\r';
    *p++ = '\n';
    return p;
  }
  // A group is made in a buffer of its own and added to the text in one step: begin gives the
  // place for its value (of up to kValueRoom bytes), end adds it with its line end.
  static constexpr size_t kValueRoom = 240;
  char group[16 + kValueRoom + 2];
  char* begin(int c) {
    if (sink && out.size() >= kPiece) flush();
    return putCode(group, c);
  }
  void end(char* p) {
    *p++ = '\r';
    *p++ = '\n';
    out.append(group, static_cast<size_t>(p - group));
  }
  // Whole groups made by another writer: the text's room is not grown for them (the piece goes
  // first).
  void text(std::string_view t) {
    if (sink && !out.empty() && (out.size() >= kPiece || out.size() + t.size() > out.capacity())) flush();
    out.append(t);
  }
  void code(int c) {
    char* p = begin(c);
    out.append(group, static_cast<size_t>(p - group));
  }
  void str(int c, std::wstring_view s) {
    // Plain ASCII, nearly every text of a drawing, goes as its bytes: copied until a character
    // that is not, then written again the long way.
    if (s.size() <= kValueRoom) {
      char* p = begin(c);
      size_t k = 0, n = s.size();
      for (; k < n; ++k) {
        wchar_t ch = s[k];
        if (ch < 32 || ch >= 0x80 || ch == L'^') break;
        p[k] = static_cast<char>(ch);
      }
      if (k == n) {
        end(p + n);
        return;
      }
    }
    code(c);
    for (wchar_t ch : s) {
      // Control characters use the caret notation of the format ("^J"); a caret itself is "^ ".
      if (ch >= 32 && ch < 0x80 && ch != L'^')
        out += static_cast<char>(ch);
      else if (ch < 32)
        out += '^', out += static_cast<char>(ch + 64);
      else if (ch == L'^')
        out += "^ ";
      // R12 texts give the diameter, degree and plus-minus signs as their control codes.
      else if (r12 && c == 1 && (ch == 0x2300 || ch == 0x2205))
        out += "%%c";
      else if (r12 && c == 1 && ch == 0x00B0)
        out += "%%d";
      else if (r12 && c == 1 && ch == 0x00B1)
        out += "%%p";
      else if ((sawJapanese = sawJapanese || (ch >= 0x3040 && ch <= 0x30FF) || (ch >= 0x4E00 && ch <= 0x9FFF) ||
                              (ch >= 0xFF61 && ch <= 0xFF9F)),
               r12)
        out += inPage(ch);
      else if (escapeText)
        out += tvxEscapeNonAscii(std::wstring(1, ch));
      else
        tvxAppendUtf8(out, ch);
    }
    out += "\r\n";
  }
  void raw(int c, const char* s) {
    size_t n = std::strlen(s);
    if (n > kValueRoom) {
      code(c);
      out.append(s, n);
      out += "\r\n";
      return;
    }
    char* p = begin(c);
    std::memcpy(p, s, n);
    end(p + n);
  }
  // The shortest text that reads back as v, with ".0" where it would read as an integer.
  void real(int c, double v) {
    constexpr size_t kMost = 32;  // the longest shortest form of a double is 24 bytes
    char* p = begin(c);
    char* e;
    // Whole numbers below 100,000 are their digits in the shortest form too (from 100,000 the
    // exponent form is shorter): written as integers, which is quicker.
    if (v > -1e5 && v < 1e5 && v == std::trunc(v) && !(v == 0 && std::signbit(v))) {
      e = std::to_chars(p, p + kMost, static_cast<int>(v)).ptr;
      *e++ = '.', *e++ = '0';
      end(e);
      return;
    }
    // Sixteenths below 100,000 (halves, quarters: radii, angles, inch fractions) are exact in
    // few digits, which is their shortest form too, in fixed notation.
    double sixteenths = v * 16;
    if (v > -1e5 && v < 1e5 && sixteenths == std::trunc(sixteenths) && (v >= 0.0625 || v <= -0.0625)) {
      long k = static_cast<long>(sixteenths);
      if (k < 0) *p++ = '-', k = -k;
      e = std::to_chars(p, p + kMost, k / 16).ptr;
      *e++ = '.';
      int frac = static_cast<int>(k % 16) * 625;  // the four digits of frac/16
      char digits[4] = {static_cast<char>('0' + frac / 1000), static_cast<char>('0' + frac / 100 % 10),
                        static_cast<char>('0' + frac / 10 % 10), static_cast<char>('0' + frac % 10)};
      int used = 4;
      while (used > 1 && digits[used - 1] == '0') --used;
      std::memcpy(e, digits, static_cast<size_t>(used));
      end(e + used);
      return;
    }
    e = std::to_chars(p, p + kMost, v).ptr;
    bool plain = true;
    for (const char* q = p; q != e && plain; ++q) plain = *q != '.' && *q != 'e' && *q != 'E' && *q != 'n';
    if (plain) *e++ = '.', *e++ = '0';
    end(e);
  }
  void integer(int c, std::int64_t v) {
    char* p = begin(c);
    end(std::to_chars(p, p + 24, v).ptr);
  }
  void handle(int c, std::uint64_t h) {
    char* p = begin(c);
    char* e = std::to_chars(p, p + 24, h, 16).ptr;
    for (char* q = p; q != e; ++q)
      if (*q >= 'a') *q = static_cast<char>(*q - 'a' + 'A');
    end(e);
  }
  bool written(AcDbObjectId id) const {
    return !id.isNull() && id.stub()->obj && !id.isErased() && !id.stub()->unappended && id.stub()->database() == db;
  }
  void item(const TvxDxfItem& it) {
    switch (it.kind) {
      case TvxDxfItem::kString:
        str(it.code, it.str);
        break;
      case TvxDxfItem::kBinary:
        raw(it.code, std::string(it.str.begin(), it.str.end()).c_str());
        break;
      case TvxDxfItem::kReal:
        real(it.code, it.v[0]);
        break;
      case TvxDxfItem::kInt:
        integer(it.code, it.i);
        break;
      case TvxDxfItem::kHandle:
        handle(it.code, static_cast<std::uint64_t>(it.i));
        break;
      case TvxDxfItem::kId:
        // A reference to an object the file does not hold is left out; an owner of none is "0".
        if (written(it.id))
          handle(it.code, it.id.handle().value());
        else if (it.code == 330 || it.id.isNull())
          handle(it.code, 0);  // "none", as the file had it
        break;
      case TvxDxfItem::kPoint2:
        real(it.code, it.v[0]);
        real(it.code + 10, it.v[1]);
        break;
      case TvxDxfItem::kPoint3:
        real(it.code, it.v[0]);
        real(it.code + 10, it.v[1]);
        real(it.code + 20, it.v[2]);
        break;
    }
  }
};

bool live(AcDbObjectId id) {
  return !id.isNull() && id.stub()->obj && !id.isErased() && !id.stub()->unappended;
}

// The classes of kinds that are not in the format's base set, as the host declares them: DXF name,
// C++ name, application, proxy flags, entity or not.
const TvxDxfClassDef kClassDefs[] = {
    {L"ACDBDICTIONARYWDFLT", L"AcDbDictionaryWithDefault", L"ObjectDBX Classes", 0, 0, 0},
    {L"DICTIONARYVAR", L"AcDbDictionaryVar", L"ObjectDBX Classes", 0, 0, 0},
    {L"ACDBPLACEHOLDER", L"AcDbPlaceHolder", L"ObjectDBX Classes", 0, 0, 0},
    {L"LAYOUT", L"AcDbLayout", L"ObjectDBX Classes", 0, 0, 0},
    {L"PLOTSETTINGS", L"AcDbPlotSettings", L"ObjectDBX Classes", 0, 0, 0},
    {L"XRECORD", L"AcDbXrecord", L"ObjectDBX Classes", 0, 0, 0},
    {L"TABLESTYLE", L"AcDbTableStyle", L"ObjectDBX Classes", 4095, 0, 0},
    {L"SCALE", L"AcDbScale", L"ObjectDBX Classes", 1153, 0, 0},
    {L"MATERIAL", L"AcDbMaterial", L"ObjectDBX Classes", 1153, 0, 0},
    {L"VISUALSTYLE", L"AcDbVisualStyle", L"ObjectDBX Classes", 4095, 0, 0},
    {L"MLEADERSTYLE", L"AcDbMLeaderStyle", L"ACDB_MLEADERSTYLE_CLASS", 4095, 0, 0},
    {L"CELLSTYLEMAP", L"AcDbCellStyleMap", L"ObjectDBX Classes", 1152, 0, 0},
    {L"ARC_DIMENSION", L"AcDbArcDimension", L"ObjectDBX Classes", 1025, 0, 1},
    {L"LARGE_RADIAL_DIMENSION", L"AcDbRadialDimensionLarge", L"ObjectDBX Classes", 1025, 0, 1},
    {L"ACAD_TABLE", L"AcDbTable", L"ObjectDBX Classes", 1025, 0, 1},
    {L"MULTILEADER", L"AcDbMLeader", L"ACDB_MLEADER_CLASS", 3071, 0, 1},
    {L"WIPEOUT", L"AcDbWipeout", L"WipeOut", 127, 0, 1},
    {L"IMAGE", L"AcDbRasterImage", L"ISM", 2175, 0, 1},
    {L"IMAGEDEF", L"AcDbRasterImageDef", L"ISM", 0, 0, 0},
    {L"IMAGEDEF_REACTOR", L"AcDbRasterImageDefReactor", L"ISM", 1, 0, 0},
    {L"HELIX", L"AcDbHelix", L"ObjectDBX Classes", 4095, 0, 1},
    {L"MESH", L"AcDbSubDMesh", L"ObjectDBX Classes", 4095, 0, 1},
    {L"SUN", L"AcDbSun", L"SCENEOE", 1153, 0, 0},
};

// CLASSES: one record for every class a kind written in the file needs, the file's own records
// first (kept as they were read), with the instance count of versions from R2004.
void writeClasses(Writer& w, AcDbDatabase* db, AcDb::AcDbDwgVersion version,
                  std::unordered_map<std::wstring_view, int>& counts) {
  TvxDatabaseImpl* impl = tvxImplOf(db);
  w.raw(0, "SECTION");
  w.raw(2, "CLASSES");
  std::set<std::wstring> done;
  auto write = [&](const TvxDxfClassDef& c) {
    if (!done.insert(c.dxfName).second) return;
    w.raw(0, "CLASS");
    w.str(1, c.dxfName);
    w.str(2, c.cppName);
    w.str(3, c.appName);
    w.integer(90, c.flags);
    if (version >= AcDb::kDHL_AC1018) w.integer(91, counts[c.dxfName]);
    w.integer(280, c.wasProxy);
    w.integer(281, c.isEntity);
  };
  for (const auto& c : impl->classes)
    if (counts.count(c.dxfName)) write(c);
  for (const auto& c : kClassDefs)
    if (counts.count(c.dxfName)) write(c);
  w.raw(0, "ENDSEC");
}

void writeXData(Writer& w, const AcDbObject* o) {
  const TvxPackedItems* xdata = o->tvxPackedXData();
  if (!xdata) return;
  TvxDxfItem it;
  for (size_t pos = 0; xdata->next(pos, it);) {
    // 64-bit references are kept as group 1071 in files (read back as 160 for that application).
    if (it.code == 160) it.code = 1071;
    w.item(it);
  }
}

void writeObjectHead(Writer& w, const AcDbObject* o, const wchar_t* type, int handleCode = 5) {
  w.str(0, type);
  w.handle(handleCode, o->objectId().handle().value());
  const auto& reactors = o->tvxPersistentReactors();
  bool anyReactor = false;
  for (const auto& r : reactors) anyReactor |= live(r);
  if (anyReactor) {
    w.raw(102, "{ACAD_REACTORS");
    for (const auto& r : reactors)
      if (live(r)) w.handle(330, r.handle().value());
    w.raw(102, "}");
  }
  if (live(o->extensionDictionary())) {
    w.raw(102, "{ACAD_XDICTIONARY");
    w.handle(360, o->extensionDictionary().handle().value());
    w.raw(102, "}");
  }
  w.handle(330, live(o->ownerId()) ? o->ownerId().handle().value() : 0);
}

// Groups the host leaves out where they hold their default value, by subclass: thickness 0, the
// normal 0,0,1, scale 1, angles 0, alignments 0. Other readers take the default for a group left
// out, and some fail on a zero thickness they are given (an extrusion of nothing).
struct DefaultGroup {
  std::wstring_view marker;
  short code;
  double value;  // for 210 the normal 0,0,1
};
const DefaultGroup kDefaultGroups[] = {
    {L"AcDbPoint", 39, 0},           {L"AcDbPoint", 210, 0},          {L"AcDbPoint", 50, 0},
    {L"AcDbLine", 39, 0},            {L"AcDbLine", 210, 0},           {L"AcDbCircle", 39, 0},
    {L"AcDbCircle", 210, 0},         {L"AcDbTrace", 39, 0},           {L"AcDbTrace", 210, 0},
    {L"AcDbText", 39, 0},            {L"AcDbText", 210, 0},           {L"AcDbText", 50, 0},
    {L"AcDbText", 41, 1},            {L"AcDbText", 51, 0},            {L"AcDbText", 71, 0},
    {L"AcDbText", 72, 0},            {L"AcDbText", 73, 0},            {L"AcDbBlockReference", 41, 1},
    {L"AcDbBlockReference", 42, 1},  {L"AcDbBlockReference", 43, 1},  {L"AcDbBlockReference", 50, 0},
    {L"AcDbBlockReference", 210, 0}, {L"AcDbBlockReference", 70, 1},  {L"AcDbBlockReference", 71, 1},
    {L"AcDbBlockReference", 44, 0},  {L"AcDbBlockReference", 45, 0},  {L"AcDbPolyline", 38, 0},
    {L"AcDbPolyline", 39, 0},        {L"AcDbPolyline", 210, 0},       {L"AcDb2dPolyline", 39, 0},
    {L"AcDb2dPolyline", 40, 0},      {L"AcDb2dPolyline", 41, 0},      {L"AcDb2dPolyline", 210, 0},
    {L"AcDb2dVertex", 42, 0},        {L"AcDb2dVertex", 50, 0},        {L"AcDbFace", 70, 0},
    {L"AcDbEllipse", 210, 0},        {L"AcDbMText", 210, 0},          {L"AcDbHatch", 210, 0},
    {L"AcDbDimension", 210, 0},      {L"AcDbLeader", 210, 0},         {L"AcDbFcf", 210, 0},
};
// The codes of the table: any other group is written without a look at it.
bool mayBeDefault(int code) {
  return (code >= 38 && code <= 45) || code == 50 || code == 51 || (code >= 70 && code <= 73) || code == 210;
}
// The subclass being written and its groups of the table (they are together in it), found once
// per subclass marker rather than for every group.
struct Subclass {
  const DefaultGroup* first = nullptr;
  const DefaultGroup* last = nullptr;
  bool vertex = false;
  void enter(std::wstring_view m) {
    struct Span {
      const DefaultGroup* first;
      const DefaultGroup* last;
    };
    // The table's subclasses, each with its groups.
    static const std::vector<Span> spans = [] {
      std::vector<Span> v;
      for (const DefaultGroup* d = std::begin(kDefaultGroups); d != std::end(kDefaultGroups); ++d)
        if (v.empty() || v.back().first->marker != d->marker)
          v.push_back({d, d + 1});
        else
          v.back().last = d + 1;
      return v;
    }();
    first = last = nullptr;
    // Markers are "AcDb" and a name: its length and first letter turn nearly all others away.
    for (const Span& s : spans)
      if (s.first->marker.size() == m.size() && m.size() > 4 && s.first->marker[4] == m[4] && s.first->marker == m) {
        first = s.first;
        last = s.last;
        break;
      }
    vertex = m == L"AcDb2dVertex";
  }
  bool isDefaultGroup(const TvxDxfItem& it) const {
    if (first == last || !mayBeDefault(it.code)) return false;
    for (const DefaultGroup* d = first; d != last; ++d) {
      if (d->code != it.code) continue;
      if (it.code == 210) return it.kind == TvxDxfItem::kPoint3 && it.v[0] == 0 && it.v[1] == 0 && it.v[2] == 1;
      if (it.kind == TvxDxfItem::kReal) return it.v[0] == d->value;
      if (it.kind == TvxDxfItem::kInt) return static_cast<double>(it.i) == d->value;
      return false;
    }
    return false;
  }
  // Whether a group of a modelled kind is left out as its default: the table's, or a vertex's
  // width equal to its polyline's default width (readers take that one).
  bool leftAsDefault(const TvxDxfItem& it, bool modelled, const AcDb2dPolyline* pl) const {
    if (modelled && isDefaultGroup(it)) return true;
    return pl && vertex && it.kind == TvxDxfItem::kReal &&
           ((it.code == 40 && it.v[0] == pl->defaultStartWidth()) ||
            (it.code == 41 && it.v[0] == pl->defaultEndWidth()));
  }
};

struct Writer::TableMarker {
  const wchar_t* text;
  Subclass sub;
  std::string group;
};

// A modeler body of a kind kept as its groups (3DSOLID, BODY, SURFACE...): from R2013 in the
// ACDSDATA section, before inline as modeler text. A body read in the other form than the version
// written has is counted (the platform does not translate modeler text and binary).
void keptBody(Writer& w, const AcDbObject* o, const TvxDxfItems& items) {
  TvxDatabaseImpl* impl = tvxImplOf(w.db);
  auto binary = impl->keptBodies.find(o->objectId().stub());
  bool inlineText = false, modeler = false;
  for (const auto& it : items) {
    if (it.code == 100 && it.kind == TvxDxfItem::kString) modeler = it.str == L"AcDbModelerGeometry";
    if (modeler && (it.code == 1 || it.code == 3) && it.kind == TvxDxfItem::kString && !it.str.empty()) inlineText = true;
  }
  if (binary != impl->keptBodies.end()) {
    if (w.bodiesApart)
      w.bodies.bodies.push_back({o->objectId().handle().value(), binary->second});
    else
      ++w.bodiesNotConverted[tvxDxfNameOf(o)];
  } else if (inlineText && w.bodiesApart) {
    ++w.bodiesNotConverted[tvxDxfNameOf(o)];
  }
}

// The groups of a modelled object go to the text as the field walk makes them: markers from the
// tables' own text, each part's fields from one list kept from object to object.
struct BodySink final : TvxDxfOutSink {
  Writer& w;
  bool modelled;
  const AcDb2dPolyline* pl;
  Subclass sub;
  BodySink(Writer& writer, bool m, const AcDb2dPolyline* p) : w(writer), modelled(m), pl(p) {}
  void marker(std::wstring_view m) override {
    sub.enter(m);
    w.str(100, m);
  }
  // A table's marker is written and looked up once per save: its group's bytes and its defaults
  // are kept by its address.
  void tableMarker(const wchar_t* m) override {
    for (const auto& k : w.markers)
      if (k.text == m) {
        sub = k.sub;
        if (w.sink && w.out.size() >= Writer::kPiece) w.flush();
        w.out.append(k.group);
        return;
      }
    std::wstring_view v(m);
    bool plain = w.markers.size() < 64;
    for (wchar_t c : v) plain = plain && c >= 32 && c < 0x80 && c != L'^';
    if (!plain) return marker(v);
    if (w.sink && w.out.size() >= Writer::kPiece) w.flush();
    size_t before = w.out.size();
    marker(v);
    w.markers.push_back({m, sub, w.out.substr(before)});
  }
  void fields(TvxDxfItems& items) override {
    kept(items.data(), items.data() + items.size());
    items.clear();
  }
  void kept(const TvxDxfItem* b, const TvxDxfItem* e) override {
    for (; b != e; ++b) {
      if (b->code == 100 && b->kind == TvxDxfItem::kString) sub.enter(b->str);
      if (!sub.leftAsDefault(*b, modelled, pl)) w.item(*b);
    }
  }
};

void writeObjectBody(Writer& w, const AcDbObject* o, const AcDbObject* parent = nullptr) {
  // One list for every object: its room is kept from one to the next.
  TvxDxfItems& items = w.scratch;
  items.clear();
  // Kinds kept as their groups and regions (whose body may move to its own section) look at the
  // whole list first.
  if (!tvxIsOpaqueRecord(o) && !(w.bodiesApart && AcDbRegion::cast(o))) {
    BodySink sink(w, AcDbEntity::cast(o) != nullptr, AcDb2dPolyline::cast(parent));
    tvxDxfOutTo(o, items, sink);
    items.clear();
    writeXData(w, o);
    return;
  }
  o->tvxDxfOut(items);
  if (w.bodiesApart) tvxMoveBodyToSection(o, items, w.bodies);
  bool opaque = tvxIsOpaqueRecord(o);
  if (opaque) keptBody(w, o, items);
  // Kinds kept as their groups are written as read.
  bool modelled = !opaque && AcDbEntity::cast(o);
  auto* pl = AcDb2dPolyline::cast(parent);
  Subclass sub;
  for (const auto& it : items) {
    if (it.code == 100 && it.kind == TvxDxfItem::kString) sub.enter(it.str);
    if (!sub.leftAsDefault(it, modelled, pl)) w.item(it);
  }
  items.clear();
  writeXData(w, o);
}

void writeEntity(Writer& w, const AcDbEntity* e, const AcDbEntity* parent = nullptr) {
  writeObjectHead(w, e, tvxDxfNameOf(e));
  writeObjectBody(w, e, parent);
  if (auto* c = w.complexOf(e)) {
    if (c->tvxSubEntities().empty() && AcDbBlockReference::cast(e)) return;
    for (AcDbObjectId id : c->tvxSubEntities())
      if (live(id)) writeEntity(w, tvxPeekAs<AcDbEntity>(id), e);
    if (live(c->tvxSeqEnd())) writeEntity(w, tvxPeekAs<AcDbEntity>(c->tvxSeqEnd()));
  }
}

// Model space's entities made into text by workers, a run of entities each time, and handed to the
// writer in their order. Each worker has a writer of its own (what a writer keeps from one object
// to the next is only a cache); what the text tells the writer (Japanese text, modeler bodies) is
// kept with each run and added in order. Runs in hand are at most two a worker, so the text held
// stays a few runs whatever the drawing's size.
void writeR12Entity(Writer& w, const AcDbEntity* e);
void writeAnyEntity(Writer& w, const AcDbEntity* e) {
  if (w.r12)
    writeR12Entity(w, e);
  else
    writeEntity(w, e);
}

std::atomic<int> gWorkers{-1};
std::atomic<size_t> gPerRun{64};

class EntityRuns {
 public:
  // step(writer, k) writes the k-th of `count` pieces (an entity, a block's head or end).
  using Step = std::function<void(Writer&, size_t)>;
  EntityRuns(Writer& w, size_t count, Step step, int workers, size_t perRun)
      : w_(w), count_(count), step_(std::move(step)), perRun_(perRun), runs_((count + perRun - 1) / perRun),
        slots_(static_cast<size_t>(workers) * 2) {
    for (size_t k = 0; k < slots_.size(); ++k) slots_[k].run = k;
    for (int k = 0; k < workers; ++k) threads_.emplace_back([this] { work(); });
  }
  ~EntityRuns() {
    {
      std::lock_guard<std::mutex> lock(m_);
      stop_ = true;
    }
    for (auto& s : slots_) s.freed.notify_all();
    for (auto& t : threads_) t.join();
  }
  void writeAll() {
    for (size_t run = 0; run < runs_; ++run) {
      Slot& s = slots_[run % slots_.size()];
      // A run takes the workers tens of microseconds, about what waking a thread that went to
      // sleep takes: the writer waits that long awake before it sleeps.
      for (int k = 0; k < kSpins && !s.done.load(std::memory_order_acquire); ++k) pause();
      if (!s.done.load(std::memory_order_acquire)) {
        std::unique_lock<std::mutex> lock(m_);
        made_.wait(lock, [&] { return s.done.load(std::memory_order_acquire); });
      }
      if (s.error) std::rethrow_exception(s.error);
      if (s.madeAt.empty())
        w_.text(s.text);
      else
        w_.spliced(s.text, s.madeAt);
      w_.sawJapanese = w_.sawJapanese || s.japanese;
      for (auto& b : s.bodies) w_.bodies.bodies.push_back(std::move(b));
      for (const auto& [type, n] : s.notConverted) w_.bodiesNotConverted[type] += n;
      for (const auto& [type, n] : s.leftOut) w_.leftOut[type] += n;
      for (const auto& [kinds, n] : s.converted) w_.converted[kinds] += n;
      {
        std::lock_guard<std::mutex> lock(m_);
        s.done.store(false, std::memory_order_relaxed);
        s.run = run + slots_.size();
      }
      s.freed.notify_all();
    }
  }

 private:
  static constexpr int kSpins = 2048;
  static void pause() {
#if defined(__x86_64__) || defined(__i386__)
    __builtin_ia32_pause();
#else
    std::this_thread::yield();
#endif
  }
  struct Slot {
    size_t run = 0;                // the run the slot takes next (or holds, when done); under m_
    std::atomic<bool> done{false};  // set (under m_) once the run's text is in the slot
    std::condition_variable freed;  // the worker of the slot's next run waits here
    std::string text;
    bool japanese = false;
    std::vector<std::pair<std::uint64_t, std::string>> bodies;
    std::map<std::wstring, int> notConverted;
    std::vector<size_t> madeAt;
    std::map<std::wstring, int> leftOut;
    std::map<std::pair<std::wstring, std::wstring>, int> converted;
    std::exception_ptr error;
  };
  void work() {
    Writer mine;
    mine.db = w_.db;
    mine.escapeText = w_.escapeText;
    mine.bodiesApart = w_.bodiesApart;
    mine.r12 = w_.r12;
    mine.textPage = w_.textPage;
    mine.paper = w_.paper;
    mine.deferHandles = w_.r12;
    mine.fontStyles = w_.fontStyles;
    for (;;) {
      size_t run = next_.fetch_add(1);
      if (run >= runs_) return;
      Slot& s = slots_[run % slots_.size()];
      {
        std::unique_lock<std::mutex> lock(m_);
        s.freed.wait(lock, [&] { return stop_ || (s.run == run && !s.done.load(std::memory_order_relaxed)); });
        if (stop_) return;
      }
      mine.out.swap(s.text);
      mine.out.clear();
      mine.sawJapanese = false;
      mine.bodies.bodies.clear();
      mine.bodiesNotConverted.clear();
      mine.madeAt.swap(s.madeAt);
      mine.madeAt.clear();
      mine.leftOut.clear();
      mine.converted.clear();
      s.error = nullptr;
      try {
        size_t end = std::min(count_, (run + 1) * perRun_);
        for (size_t k = run * perRun_; k < end; ++k) step_(mine, k);
      } catch (...) {
        s.error = std::current_exception();
      }
      mine.out.swap(s.text);
      s.japanese = mine.sawJapanese;
      s.bodies.swap(mine.bodies.bodies);
      s.notConverted.swap(mine.bodiesNotConverted);
      s.madeAt.swap(mine.madeAt);
      s.leftOut.swap(mine.leftOut);
      s.converted.swap(mine.converted);
      {
        std::lock_guard<std::mutex> lock(m_);
        s.done.store(true, std::memory_order_release);
      }
      made_.notify_one();  // only the writer waits for made runs
    }
  }
  Writer& w_;
  size_t count_;
  Step step_;
  size_t perRun_, runs_;
  std::vector<Slot> slots_;
  std::vector<std::thread> threads_;
  std::atomic<size_t> next_{0};
  std::mutex m_;
  std::condition_variable made_;
  bool stop_ = false;
};

void writeSteps(Writer& w, size_t count, const EntityRuns::Step& step) {
  int workers = tvxSaveWorkers();
  size_t perRun = tvxSaveRun();
  if (workers > 0 && count > perRun) {
    EntityRuns runs(w, count, step, workers, perRun);
    runs.writeAll();
    return;
  }
  for (size_t k = 0; k < count; ++k) step(w, k);
}

void writeEntities(Writer& w, const std::vector<AcDbObjectId>& ids) {
  writeSteps(w, ids.size(), [&ids](Writer& mine, size_t k) {
    tvxFetchAhead(ids, k);
    if (live(ids[k])) writeAnyEntity(mine, tvxPeekAs<AcDbEntity>(ids[k]));
  });
}

// The extended data a file gave a block's BLOCK record.
void blockBeginXData(Writer& w, TvxDatabaseImpl* impl, AcDbObjectId block) {
  auto found = impl->blockBeginXData.find(block.stub());
  if (found == impl->blockBeginXData.end()) return;
  for (const auto& it : found->second) w.item(it);
}

// ---- R12 (AC1009) ----

constexpr double kDegToRadR12 = 3.14159265358979323846 / 180.0;

// A multi-line text's contents as R12 texts can hold them: lines of runs of one colour, font,
// height and width factor; a stack as its two parts.
struct R12Run {
  std::wstring text, lower;  // lower: a stack's lower part
  bool stacked = false;
  double height = 0, widthFactor = 1;
  int color = -1;     // -1: the entity's own
  std::wstring font;  // empty: the text's style
};
// The character of the "\U+XXXX" at i, -1 where the four hex digits are not all there.
long r12UnicodeAt(const std::wstring& s, size_t i) {
  if (i + 7 > s.size() || s[i] != L'\\' || s[i + 1] != L'U' || s[i + 2] != L'+') return -1;
  for (size_t k = i + 3; k < i + 7; ++k)
    if (!std::iswxdigit(s[k])) return -1;
  return std::wcstol(s.substr(i + 3, 4).c_str(), nullptr, 16);
}
// A TEXT's contents as R12 holds them: "\U+XXXX" as its character (written in the code page), a
// NUL dropped, a code cut short kept as written.
std::wstring r12DecodedText(const std::wstring& s) {
  if (s.find(L"\\U+") == std::wstring::npos) return s;
  std::wstring out;
  for (size_t i = 0; i < s.size(); ++i) {
    long v = s[i] == L'\\' ? r12UnicodeAt(s, i) : -1;
    if (v < 0) {
      out += s[i];
      continue;
    }
    if (v != 0) out += static_cast<wchar_t>(v);
    i += 6;
  }
  return out;
}
std::vector<std::vector<R12Run>> r12Runs(const std::wstring& s, double height, double widthFactor) {
  std::vector<std::vector<R12Run>> lines(1);
  struct State {
    double h, wf;
    int color;
    std::wstring font;
  };
  State cur{height, widthFactor, -1, L""};
  std::vector<State> groups;
  std::wstring run;
  auto flush = [&] {
    if (run.empty()) return;
    R12Run r;
    r.text = std::move(run);
    r.height = cur.h, r.widthFactor = cur.wf, r.color = cur.color, r.font = cur.font;
    lines.back().push_back(std::move(r));
    run.clear();
  };
  auto argument = [&](size_t& i) {  // from i + 1 up to ';', i left on it
    size_t end = s.find(L';', i + 1);
    if (end == std::wstring::npos) end = s.size();
    std::wstring a = s.substr(i + 1, end - i - 1);
    i = end;
    return a;
  };
  auto factor = [](const std::wstring& a, double& v) {
    std::wstring t = a;
    bool rel = !t.empty() && (t.back() == L'x' || t.back() == L'X');
    if (rel) t.pop_back();
    wchar_t* stop = nullptr;
    double f = std::wcstod(t.c_str(), &stop);
    double made = rel ? v * f : f;
    // A size beyond any drawing's would reach the file as a number no reader takes.
    if (stop != t.c_str() && f > 0 && std::isfinite(made) && made < 1e12) v = made;
  };
  for (size_t i = 0; i < s.size(); ++i) {
    wchar_t c = s[i];
    if (c == L'{') {
      flush();
      groups.push_back(cur);
      continue;
    }
    if (c == L'}') {
      flush();
      if (!groups.empty()) cur = groups.back(), groups.pop_back();
      continue;
    }
    if (c == L'\r' || c == L'\n') {
      if (c == L'\r' && i + 1 < s.size() && s[i + 1] == L'\n') ++i;
      flush();
      lines.emplace_back();
      continue;
    }
    if (c != L'\\' || i + 1 >= s.size()) {
      run += c;
      continue;
    }
    wchar_t k = s[++i];
    switch (k) {
      case L'P':
      case L'N':
        flush();
        lines.emplace_back();
        break;
      case L'~':
        run += L' ';
        break;
      case L'\\':
      case L'{':
      case L'}':
        run += k;
        break;
      case L'L':
      case L'l':
      case L'O':
      case L'o':
      case L'K':
      case L'k':
        break;
      case L'U': {
        // A code cut short is the text as written; a NUL is dropped, not the text after it.
        long v = r12UnicodeAt(s, i - 1);
        if (v < 0) {
          run += L"\\U";
          break;
        }
        if (v != 0) run += static_cast<wchar_t>(v);
        i += 5;
        break;
      }
      case L'S': {
        flush();
        std::wstring body = argument(i);
        size_t sep = body.find_first_of(L"^/#");
        R12Run r;
        r.stacked = sep != std::wstring::npos;
        r.text = r.stacked ? body.substr(0, sep) : body;
        if (r.stacked) r.lower = body.substr(sep + 1);
        // A leading space after '^' only aligns the tolerance.
        while (!r.lower.empty() && r.lower[0] == L' ') r.lower.erase(0, 1);
        r.height = cur.h, r.widthFactor = cur.wf, r.color = cur.color, r.font = cur.font;
        if (!r.text.empty() || !r.lower.empty()) lines.back().push_back(std::move(r));
        break;
      }
      case L'H':
        flush();
        factor(argument(i), cur.h);
        break;
      case L'W':
        flush();
        factor(argument(i), cur.wf);
        break;
      case L'C': {
        flush();
        std::wstring a = argument(i);
        wchar_t* stop = nullptr;
        long v = std::wcstol(a.c_str(), &stop, 10);
        if (stop != a.c_str() && v >= 0 && v <= 256) cur.color = static_cast<int>(v);
        break;
      }
      case L'F':
      case L'f': {
        flush();
        std::wstring a = argument(i);
        std::wstring name = a.substr(0, a.find(L'|'));
        // A face (\f) is its TrueType file; a file given without its kind a shape font.
        if (k == L'f' && !name.empty()) name += L".ttf";
        else if (!name.empty() && name.find(L'.') == std::wstring::npos) name += L".shx";
        cur.font = name;
        break;
      }
      default: {
        // Codes with an argument up to ';' (\A \c \Q \T \p ...).
        argument(i);
        break;
      }
    }
  }
  flush();
  return lines;
}
// Whether an MTEXT's contents need the runs (otherwise its lines are the texts it explodes to).
bool r12NeedsRuns(const std::wstring& s) {
  for (size_t i = 0; i + 1 < s.size(); ++i)
    if (s[i] == L'\\') {
      wchar_t k = s[i + 1];
      if (k == L'S' || k == L'C' || k == L'F' || k == L'f' || k == L'H' || k == L'W' || k == L'U') return true;
      ++i;
    }
  return false;
}
// Whether an MTEXT's contents have no character to show (codes and line breaks only).
bool r12ShowsNothing(const std::wstring& s) {
  for (const auto& line : r12Runs(s, 1, 1))
    for (const auto& r : line)
      if (!r.text.empty() || !r.lower.empty()) return false;
  return true;
}
std::wstring r12FontKey(std::wstring f) {
  for (auto& c : f) c = static_cast<wchar_t>(std::towlower(c));
  return f;
}
// The fonts of an MTEXT's or a frame's runs, lower case.
void r12Fonts(const std::wstring& s, std::set<std::wstring>& fonts) {
  if (s.find(L"\\F") == std::wstring::npos && s.find(L"\\f") == std::wstring::npos) return;
  for (const auto& line : r12Runs(s, 1, 1))
    for (const auto& r : line)
      if (!r.font.empty()) fonts.insert(r12FontKey(r.font));
}
// No subclass markers, owners, reactors, extension dictionaries or OBJECTS; only the group codes
// that version has. Kinds R12 lacks go as the plain kinds it has where there is one (MTEXT as
// texts, curves as polylines of their points, hatches as their lines or fills), otherwise they are
// left out and counted.
struct R12 {
  Writer& w;
  int depth = 0;  // explosions within explosions

  static bool code(int c) { return c < 90 || (c >= 210 && c <= 239) || c == 999; }
  static bool isR12Kind(std::wstring_view t) {
    // Asked for every entity: the names' lengths turn nearly all of them away.
    static constexpr std::wstring_view kKinds[] = {L"LINE",     L"POINT",    L"CIRCLE", L"ARC",    L"TRACE",
                                                   L"SOLID",    L"TEXT",     L"SHAPE",  L"INSERT", L"ATTDEF",
                                                   L"ATTRIB",   L"POLYLINE", L"VERTEX", L"SEQEND", L"3DFACE",
                                                   L"VIEWPORT", L"DIMENSION"};
    for (std::wstring_view k : kKinds)
      if (t == k) return true;
    return false;
  }
  // The kinds written for the entity being converted (null: the entity is written as itself).
  std::set<std::wstring>* made = nullptr;
  void head(std::wstring_view type, std::uint64_t handle) {
    // A polyline's vertices and end are the polyline.
    if (made && type != L"VERTEX" && type != L"SEQEND") made->insert(std::wstring(type));
    w.str(0, type);
    if (handle)
      w.handle(5, handle);
    else
      w.madeHandle();
  }
  // Layer, line type, colour and space of an entity, for the records made from it.
  // color: the records' own (a run's), -1 the entity's. The groups of the entity being written
  // are made once for all its records (a polyline's vertices, a hatch's lines).
  const AcDbEntity* commonOf = nullptr;
  bool commonPaper = false;
  std::string commonText;
  void common(const AcDbEntity* e, int color = -1) {
    bool cache = color < 0 && !w.sink;  // (a writer with a sink may hand its text on midway)
    if (cache && e == commonOf && w.paper == commonPaper) return w.text(commonText);
    size_t from = w.out.size();
    auto nameOf = [](AcDbObjectId id, const std::wstring& asRead) -> const wchar_t* {
      auto* r = tvxPeekAs<AcDbSymbolTableRecord>(id);
      return r ? r->getName() : asRead.c_str();
    };
    if (w.paper) w.integer(67, 1);
    w.str(8, nameOf(e->layerId(), e->tvxLayerName()));
    const wchar_t* lt = nameOf(e->linetypeId(), e->tvxLinetypeName());
    if (!tvxNameEqual(lt, L"ByLayer")) w.str(6, lt);
    int c = color < 0 ? e->colorIndex() : color;
    if (c != 256) w.integer(62, c);
    if (!cache) return;
    commonOf = e, commonPaper = w.paper;
    commonText.assign(w.out, from, std::string::npos);
  }
  // The groups of a kind R12 has, as the writer gives them, less what R12 does not know.
  // R12 viewports have their frame (10, 40, 41, 68, 69) only: the view is in their extended data.
  void body(const AcDbObject* o, const AcDbObject* parent = nullptr, bool frameOnly = false) {
    // The groups as the field walk makes them, through a filter of what R12 knows (the walk's
    // markers and lists need no text of their own: kinds R12 has are most of a drawing).
    struct Filter final : TvxDxfOutSink {
      Writer& w;
      const AcDb2dPolyline* pl;
      Subclass sub;
      bool modelled, frameOnly, ltype, embedded = false, complex = false;
      bool text = false;  // a TEXT, ATTRIB or ATTDEF: R12 has no "\U+" codes
      Filter(Writer& writer, const AcDb2dPolyline* p, bool m, bool f, bool l)
          : w(writer), pl(p), modelled(m), frameOnly(f), ltype(l) {}
      void marker(std::wstring_view m) override {
        sub.enter(m);
        embedded = false;
      }
      // A table's marker is looked up once per save, by its address.
      void tableMarker(const wchar_t* m) override {
        embedded = false;
        for (const auto& k : w.r12Markers)
          if (k.text == m) {
            sub = k.sub;
            return;
          }
        sub.enter(m);
        if (w.r12Markers.size() < 64) w.r12Markers.push_back({m, sub, std::string()});
      }
      void fields(TvxDxfItems& items) override {
        kept(items.data(), items.data() + items.size());
        items.clear();
      }
      void kept(const TvxDxfItem* b, const TvxDxfItem* e) override {
        for (; b != e; ++b) one(*b);
      }
      void one(const TvxDxfItem& it) {
        if (it.code == 100 && it.kind == TvxDxfItem::kString) return marker(it.str);
        // An embedded object (101) has no form in R12.
        if (it.code == 101) embedded = true;
        // An R12 line type is dashes only: the shapes and texts of a complex one (74 and what it
        // announces) are left out, their room kept as the dashes' gaps.
        if (ltype && (it.code == 74 || it.code == 75 || it.code == 9 || (it.code >= 44 && it.code <= 46) || it.code == 50)) {
          complex = complex || (it.code == 74 && it.kind == TvxDxfItem::kInt && it.i != 0);
          return;
        }
        if (embedded || !code(it.code) || it.code == 5 || it.code == 67 || it.code == 48 || it.code == 60) return;
        if (frameOnly && it.code != 8 && it.code != 6 && it.code != 62 && it.code != 10 && it.code != 40 &&
            it.code != 41 && it.code != 68 && it.code != 69)
          return;
        if (sub.leftAsDefault(it, modelled, pl)) return;
        if (text && it.kind == TvxDxfItem::kString && it.code >= 1 && it.code <= 3 &&
            it.str.find(L"\\U+") != std::wstring::npos) {
          TvxDxfItem decoded = it;
          decoded.str = r12DecodedText(it.str);
          return w.item(decoded);
        }
        w.item(it);
      }
    };
    bool opaque = tvxIsOpaqueRecord(o);
    Filter filter(w, AcDb2dPolyline::cast(parent), !opaque, frameOnly, AcDbLinetypeTableRecord::cast(o) != nullptr);
    filter.text = AcDbText::cast(o) != nullptr;
    if (w.paper && AcDbEntity::cast(o)) w.integer(67, 1);
    TvxDxfItems& items = w.scratch;
    items.clear();
    if (opaque) {
      o->tvxDxfOut(items);
      for (const auto& it : items) filter.one(it);
    } else {
      tvxDxfOutTo(o, items, filter);
    }
    items.clear();
    writeXData(w, o);
    if (filter.complex) ++w.converted[{L"LTYPE of shapes or texts", L"LTYPE of dashes"}];
  }
  void polylineHead(const AcDbEntity* e, std::uint64_t handle, int flags, double elevation, const AcGeVector3d& n,
                    double constWidth) {
    head(L"POLYLINE", handle);
    common(e);
    w.integer(66, 1);
    w.item(TvxDxfItem::P(10, 0, 0, elevation));
    w.integer(70, flags);
    if (constWidth != 0) w.real(40, constWidth), w.real(41, constWidth);
    if (n != AcGeVector3d::kZAxis) w.item(TvxDxfItem::P(210, n.x, n.y, n.z));
  }
  void seqend(const AcDbEntity* e) {
    head(L"SEQEND", 0);
    common(e);
  }
  // Points in world coordinates as a 3D polyline.
  void points(const AcDbEntity* e, std::uint64_t handle, const std::vector<AcGePoint3d>& pts, bool closed) {
    polylineHead(e, handle, 8 | (closed ? 1 : 0), 0, AcGeVector3d::kZAxis, 0);
    writeXData(w, e);
    for (const auto& p : pts) {
      head(L"VERTEX", 0);
      common(e);
      w.item(TvxDxfItem::P(10, p.x, p.y, p.z));
      w.integer(70, 32);
    }
    seqend(e);
  }
  void lwpolyline(const AcDbPolyline* pl) {
    double cw = 0;
    bool constant = pl->getConstantWidth(cw) == Acad::eOk;
    polylineHead(pl, pl->objectId().handle().value(), (pl->isClosed() ? 1 : 0) | (pl->hasPlinegen() ? 128 : 0),
                 pl->elevation(), pl->normal(), constant ? cw : 0);
    if (pl->thickness() != 0) w.real(39, pl->thickness());
    writeXData(w, pl);
    for (unsigned i = 0; i < pl->numVerts(); ++i) {
      AcGePoint2d p;
      double b = 0, sw = 0, ew = 0;
      pl->getPointAt(i, p);
      pl->getBulgeAt(i, b);
      pl->getWidthsAt(i, sw, ew);
      head(L"VERTEX", 0);
      common(pl);
      w.item(TvxDxfItem::P(10, p.x, p.y, pl->elevation()));
      if (!constant) w.real(40, sw), w.real(41, ew);
      if (b != 0) w.real(42, b);
    }
    seqend(pl);
  }
  // R12 keeps a viewport's view in the "ACAD" "MVIEW" list of its extended data.
  void viewport(const AcDbEntity* e, std::uint64_t handle) {
    TvxDxfItems items;
    e->tvxDxfOut(items);
    auto find = [&](int code) -> const TvxDxfItem* {
      for (const auto& it : items)
        if (it.code == code) return &it;
      return nullptr;
    };
    auto real = [&](int code, double def) {
      const TvxDxfItem* it = find(code);
      return it && it->kind == TvxDxfItem::kReal ? it->v[0] : def;
    };
    auto integer = [&](int code, std::int64_t def) {
      const TvxDxfItem* it = find(code);
      return it && it->kind == TvxDxfItem::kInt ? it->i : def;
    };
    auto point = [&](int code, double x, double y, double z) {
      const TvxDxfItem* it = find(code);
      if (it && (it->kind == TvxDxfItem::kPoint3 || it->kind == TvxDxfItem::kPoint2))
        return TvxDxfItem::P(code, it->v[0], it->v[1], it->kind == TvxDxfItem::kPoint3 ? it->v[2] : 0);
      return TvxDxfItem::P(code, x, y, z);
    };
    head(L"VIEWPORT", handle);
    body(e, nullptr, true);
    bool hasView = false;
    for (const auto& it : e->tvxXData()) hasView |= it.code == 1000 && it.str == L"MVIEW";
    if (hasView) return;
    std::int64_t flags = integer(90, 0);
    TvxDxfItem target = point(17, 0, 0, 0), dir = point(16, 0, 0, 1), center = point(12, 0, 0, 0);
    TvxDxfItem snapBase = point(13, 0, 0, 0), snap = point(14, 10, 10, 0), grid = point(15, 10, 10, 0);
    auto x = [&](short c, const TvxDxfItem& p) { w.item(TvxDxfItem::P(c, p.v[0], p.v[1], p.v[2])); };
    w.raw(1001, "ACAD");
    w.raw(1000, "MVIEW");
    w.raw(1002, "{");
    w.integer(1070, 16);
    x(1010, target);
    x(1010, dir);
    w.real(1040, real(51, 0));
    w.real(1040, real(45, real(41, 1)));
    w.real(1040, center.v[0]);
    w.real(1040, center.v[1]);
    w.real(1040, real(42, 50));
    w.real(1040, real(43, 0));
    w.real(1040, real(44, 0));
    // The status flags (90): view mode in the low five bits, then the switches R12 lists apart.
    w.integer(1070, flags & 0x1F);
    w.integer(1070, integer(72, 1000));
    w.integer(1070, (flags & 0x80) ? 1 : 0);  // fast zoom
    w.integer(1070, integer(74, 3));
    w.integer(1070, (flags & 0x100) ? 1 : 0);  // snap
    w.integer(1070, (flags & 0x200) ? 1 : 0);  // grid
    w.integer(1070, (flags & 0x400) ? 1 : 0);  // isometric snap
    w.integer(1070, (flags & 0x1000) ? 1 : (flags & 0x2000) ? 2 : 0);  // isometric plane
    w.real(1040, real(50, 0));
    w.real(1040, snapBase.v[0]);
    w.real(1040, snapBase.v[1]);
    w.real(1040, snap.v[0]);
    w.real(1040, snap.v[1]);
    w.real(1040, grid.v[0]);
    w.real(1040, grid.v[1]);
    w.integer(1070, (flags & 0x800) ? 1 : 0);  // hidden in plots
    w.raw(1002, "{");
    for (const auto& it : items)
      if (it.code == 331 && it.kind == TvxDxfItem::kId)
        if (auto* layer = tvxPeekAs<AcDbSymbolTableRecord>(it.id)) w.str(1003, layer->getName());
    w.raw(1002, "}");
    w.raw(1002, "}");
  }
  // A hatch's fill as strips of SOLIDs, or its pattern as lines, inside its loops (even-odd).
  void hatch(const AcDbHatch* h);
  // A TEXT of a run at p (world) on the plane of normal n, turned by rot in it.
  void runText(const AcDbEntity* e, const R12Run& r, const std::wstring& text, const AcGePoint3d& p,
               const AcGeVector3d& n, double rot, const std::wstring& style) {
    head(L"TEXT", 0);
    common(e, r.color >= 0 && r.color != e->colorIndex() ? r.color : -1);
    AcGePoint3d q = AcGeMatrix3d::worldToPlane(n) * p;
    w.item(TvxDxfItem::P(10, q.x, q.y, q.z));
    w.real(40, r.height);
    w.str(1, text);
    if (rot != 0) w.real(50, rot / kDegToRadR12);
    if (r.widthFactor != 1) w.real(41, r.widthFactor);
    std::wstring runStyle = style;
    if (!r.font.empty() && w.fontStyles) {
      auto f = w.fontStyles->find(r12FontKey(r.font));
      if (f != w.fontStyles->end()) runStyle = f->second;
    }
    if (!runStyle.empty() && !tvxNameEqual(runStyle, L"STANDARD")) w.str(7, runStyle);
    if (n != AcGeVector3d::kZAxis) w.item(TvxDxfItem::P(210, n.x, n.y, n.z));
  }
  static double runWidth(const R12Run& r) {
    double up = tvxge::TextWidth(tvxge::DisplayedText(r.text), r.height, r.widthFactor);
    return r.stacked ? std::max(up, tvxge::TextWidth(tvxge::DisplayedText(r.lower), r.height, r.widthFactor)) : up;
  }
  // One line of runs from p along x (y up): a stack's parts one above the other, ending together.
  void runLine(const AcDbEntity* e, const std::vector<R12Run>& line, AcGePoint3d p, const AcGeVector3d& x,
               const AcGeVector3d& y, const AcGeVector3d& n, double rot, const std::wstring& style) {
    for (const auto& r : line) {
      double wd = runWidth(r);
      if (r.stacked) {
        auto part = [&](const std::wstring& t) { return tvxge::TextWidth(tvxge::DisplayedText(t), r.height, r.widthFactor); };
        if (!r.text.empty()) runText(e, r, r.text, p + x * (wd - part(r.text)) + y * (1.2 * r.height), n, rot, style);
        if (!r.lower.empty()) runText(e, r, r.lower, p + x * (wd - part(r.lower)), n, rot, style);
      } else {
        runText(e, r, r.text, p, n, rot, style);
      }
      p += x * wd;
    }
  }
  // An MTEXT as TEXTs: a line per paragraph, a TEXT per run, placed by its attachment.
  void mtext(const AcDbMText* m) {
    double h = m->textHeight(), rot = m->rotation(), wf = 1;
    std::wstring style;
    if (auto* st = tvxPeekAs<AcDbTextStyleTableRecord>(m->textStyle())) {
      wf = st->xScale() > 0 ? st->xScale() : 1;
      style = st->getName();
    }
    auto lines = r12Runs(m->contentsConst(), h, wf);
    AcGeVector3d n = m->normal(), x = m->direction().normal(), y = n.crossProduct(x).normal();
    auto twoParts = [](const R12Run& r) { return r.stacked; };
    std::vector<double> widths, heights;
    double total = 0;
    for (size_t k = 0; k < lines.size(); ++k) {
      double wd = 0, ht = h;
      for (const auto& r : lines[k]) wd += runWidth(r), ht = std::max(ht, twoParts(r) ? 2.4 * r.height : r.height);
      widths.push_back(wd);
      heights.push_back(ht);
      total += ht + (k > 0 ? 2.0 / 3.0 * h : 0.0);
    }
    int a = m->attachment(), col = (a - 1) % 3, row = (a - 1) / 3;
    double top = row == 0 ? 0 : row == 1 ? total / 2 : total;
    for (size_t k = 0; k < lines.size(); ++k) {
      double left = col == 0 ? 0 : col == 1 ? -widths[k] / 2 : -widths[k];
      double ascent = lines[k].empty() ? h : 0;
      for (const auto& r : lines[k]) ascent = std::max(ascent, twoParts(r) ? 2.3 * r.height : r.height);
      runLine(m, lines[k], m->location() + x * left + y * (top - ascent), x, y, n, rot, style);
      top -= heights[k] + 2.0 / 3.0 * h;
    }
  }
  // A tolerance frame as the lines of its compartments and a text per run of each one's text.
  bool tolerance(const AcDbFcf* f) {
    double h = f->dimtxt() * f->dimscale();
    AcGePoint3dArray box;
    f->getBoundingPoints(box);
    if (box.length() != 4 || !(h > 0)) return false;
    AcGeVector3d n = f->normal(), x = f->direction().normal(), y = n.crossProduct(x).normal();
    // The direction's angle in the plane's own system.
    AcGeVector3d d = AcGeMatrix3d::worldToPlane(n) * x;
    double rot = std::atan2(d.y, d.x);
    std::wstring style;
    if (auto* st = tvxPeekAs<AcDbTextStyleTableRecord>(f->dimtxsty())) style = st->getName();
    auto color = [&](const AcCmColor& c) {
      int i = c.colorIndex();
      return i >= 1 && i <= 255 ? i : -1;
    };
    int lineColor = color(f->dimclrd()), textColor = color(f->dimclrt());
    tvxge::FrameLayout layout = tvxge::ToleranceFrameLayout(f->tvxText(), h, f->dimgap() * f->dimscale());
    double rh = layout.rowHeight;
    auto line = [&](const AcGePoint3d& p, const AcGePoint3d& q) {
      head(L"LINE", 0);
      common(f, lineColor >= 0 && lineColor != f->colorIndex() ? lineColor : -1);
      w.item(TvxDxfItem::P(10, p.x, p.y, p.z));
      w.item(TvxDxfItem::P(11, q.x, q.y, q.z));
    };
    for (size_t r = 0; r < layout.rows.size(); ++r) {
      AcGePoint3d top = box[3] - y * (rh * static_cast<double>(r));
      for (const tvxge::FrameCell& cell : layout.rows[r]) {
        AcGePoint3d q[4] = {top + x * cell.left, top + x * cell.right, top + x * cell.right - y * rh,
                            top + x * cell.left - y * rh};
        for (int k = 0; k < 4; ++k) line(q[k], q[(k + 1) % 4]);
        auto runs = r12Runs(cell.text, h, 1);
        if (runs.empty()) continue;
        std::vector<R12Run> all;
        for (auto& l : runs)
          for (auto& run : l) all.push_back(run);
        double wd = 0;
        for (auto& run : all) {
          if (textColor >= 0 && run.color < 0) run.color = textColor;
          wd += runWidth(run);
        }
        runLine(f, all, top + x * ((cell.left + cell.right - wd) / 2) - y * ((rh + h) / 2), x, y, n, rot, style);
      }
    }
    return true;
  }
  void entity(const AcDbEntity* e, const AcDbEntity* parent = nullptr) {
    std::wstring_view type = tvxDxfNameOf(e);
    if (made || isR12Kind(type) || AcDbPolyline::cast(e)) return write(e, parent, type);
    // An entity R12 has no kind for: what it was written as is said, or that it was left out.
    std::set<std::wstring> kinds;
    made = &kinds;
    write(e, parent, type);
    made = nullptr;
    if (!kinds.empty()) {
      std::wstring as;
      for (const auto& k : kinds) as += (as.empty() ? L"" : L" and ") + k;
      ++w.converted[{std::wstring(type), as}];
    } else if (!left) {
      ++w.leftOut[std::wstring(type)];
    }
    left = false;
  }
  bool left = false;  // the entity converted was left out and counted
  // type: tvxDxfNameOf(e).
  void write(const AcDbEntity* e, const AcDbEntity* parent, std::wstring_view type) {
    commonOf = nullptr;  // a part made by an explosion may take the place of one deleted
    std::uint64_t handle = e->objectId().isNull() ? 0 : e->objectId().handle().value();
    if (type == L"VIEWPORT") return viewport(e, handle);
    if (isR12Kind(type)) {
      head(type, handle);
      body(e, parent);
      if (auto* c = w.complexOf(e)) {
        if (c->tvxSubEntities().empty() && AcDbBlockReference::cast(e)) return;
        for (AcDbObjectId id : c->tvxSubEntities())
          if (live(id)) entity(tvxPeekAs<AcDbEntity>(id), e);
        if (live(c->tvxSeqEnd()))
          entity(tvxPeekAs<AcDbEntity>(c->tvxSeqEnd()), e);
        else
          seqend(e);
      }
      return;
    }
    if (auto* pl = AcDbPolyline::cast(e)) return lwpolyline(pl);
    if (auto* h = AcDbHatch::cast(e)) return hatch(h);
    if (auto* m = AcDbMText::cast(e)) {
      // A text with nothing to show is no record at all, however its codes or lines are made.
      if (r12ShowsNothing(m->contentsConst())) {
        if (depth > 0) return;  // a part of another entity's: that entity is what is said
        ++w.converted[{L"MTEXT of no text", L"nothing"}];
        left = true;
        return;
      }
      if (r12NeedsRuns(m->contentsConst())) return mtext(m);
    }
    if (auto* f = AcDbFcf::cast(e); f && tolerance(f)) return;
    if (AcDbEllipse::cast(e) || AcDbSpline::cast(e)) {
      tvxge::Curve c;
      if (static_cast<const AcDbCurve*>(e)->tvxCurve(c)) {
        std::vector<AcGePoint3d> pts = c.sample(AcDbEllipse::cast(e) ? 64 : 16);
        bool closed = c.isClosed() && pts.size() > 2;
        if (closed && pts.front().isEqualTo(pts.back())) pts.pop_back();
        return points(e, handle, pts, closed);
      }
    }
    // Texts, leaders, tables and the like as the entities they explode to.
    if (!tvxIsOpaqueRecord(e) && depth < 4) {
      AcArray<AcDbEntity*> parts;
      if (e->explode(parts) == Acad::eOk && parts.length() > 0) {
        ++depth;
        for (int i = 0; i < parts.length(); ++i) {
          entity(parts[i]);
          delete parts[i];
        }
        --depth;
        return;
      }
      for (int i = 0; i < parts.length(); ++i) delete parts[i];
    }
    ++w.leftOut[std::wstring(type)];
    left = left || !made || depth == 0;
  }
};

void R12::hatch(const AcDbHatch* h) {
  double z = h->elevation();
  auto solidHead = [&]() {
    head(L"SOLID", 0);
    common(h);
    if (h->normal() != AcGeVector3d::kZAxis) {
      AcGeVector3d n = h->normal();
      w.item(TvxDxfItem::P(210, n.x, n.y, n.z));
    }
  };
  if (h->isSolidFill()) {
    std::vector<std::vector<AcGePoint2d>> polys = tvxHatchLoopPolygons(h);
    // Strips between the corners' heights: in each, the pairs of crossings at its middle make a
    // trapezoid between the edges' crossings at its top and bottom.
    std::vector<double> ys;
    for (const auto& poly : polys)
      for (const auto& p : poly) ys.push_back(p.y);
    std::sort(ys.begin(), ys.end());
    ys.erase(std::unique(ys.begin(), ys.end()), ys.end());
    for (size_t k = 0; k + 1 < ys.size(); ++k) {
      double y0 = ys[k], y1 = ys[k + 1], ym = (y0 + y1) / 2;
      struct Edge {
        double xm, x0, x1;
      };
      std::vector<Edge> edges;
      for (const auto& poly : polys)
        for (size_t i = 0; i < poly.size(); ++i) {
          const AcGePoint2d &a = poly[i], &b = poly[(i + 1) % poly.size()];
          if ((a.y > ym) == (b.y > ym)) continue;
          auto at = [&](double y) { return a.x + (b.x - a.x) * (y - a.y) / (b.y - a.y); };
          edges.push_back({at(ym), at(y0), at(y1)});
        }
      std::sort(edges.begin(), edges.end(), [](const Edge& a, const Edge& b) { return a.xm < b.xm; });
      for (size_t i = 0; i + 1 < edges.size(); i += 2) {
        // Host SOLID corner order: 1 2 on one side, 3 4 on the other (a Z).
        AcGePoint3d c[4] = {AcGePoint3d(edges[i].x0, y0, z), AcGePoint3d(edges[i + 1].x0, y0, z),
                            AcGePoint3d(edges[i].x1, y1, z), AcGePoint3d(edges[i + 1].x1, y1, z)};
        solidHead();
        for (int j = 0; j < 4; ++j) w.item(TvxDxfItem::P(10 + j, c[j].x, c[j].y, c[j].z));
      }
    }
    return;
  }
  for (const auto& [q0, q1] : tvxHatchPatternPieces(h, 200000)) {
    if (q0.isEqualTo(q1)) {
      head(L"POINT", 0);
      common(h);
      w.item(TvxDxfItem::P(10, q0.x, q0.y, q0.z));
    } else {
      head(L"LINE", 0);
      common(h);
      w.item(TvxDxfItem::P(10, q0.x, q0.y, q0.z));
      w.item(TvxDxfItem::P(11, q1.x, q1.y, q1.z));
    }
  }
}

void writeR12Entity(Writer& w, const AcDbEntity* e) {
  R12{w}.entity(e);
}

struct TableDef {
  const wchar_t* name;
  AcDbObjectId (AcDbDatabase::*id)() const;
};
const TableDef kTables[] = {
    {L"VPORT", &AcDbDatabase::viewportTableId},     {L"LTYPE", &AcDbDatabase::linetypeTableId},
    {L"LAYER", &AcDbDatabase::layerTableId},        {L"STYLE", &AcDbDatabase::textStyleTableId},
    {L"VIEW", &AcDbDatabase::viewTableId},          {L"UCS", &AcDbDatabase::UCSTableId},
    {L"APPID", &AcDbDatabase::regAppTableId},       {L"DIMSTYLE", &AcDbDatabase::dimStyleTableId},
    {L"BLOCK_RECORD", &AcDbDatabase::blockTableId},
};

void writeHeaderVar(Writer& w, const std::wstring& name, const TvxDxfItem& v) {
  w.str(9, name);
  w.item(v);
}
}  // namespace

namespace {
// Header variables R12 has a form for: group codes of that version, no references by handle.
bool r12HeaderValue(const std::wstring& name, const TvxDxfItem& v) {
  if (name == L"$HANDSEED" || name == L"$CANNOSCALE") return false;
  if (v.kind == TvxDxfItem::kHandle) return false;
  return R12::code(v.code) || v.kind == TvxDxfItem::kId;
}
}  // namespace

// Text of versions before R2007 in the drawing's code page: each character the page has as its
// bytes there, as the host writes them (readers of those versions show escapes as they stand);
// only the others stay escaped.
static std::string inCodePage(std::string text, const std::wstring& name) {
  std::string narrow;
  for (wchar_t c : name) narrow += static_cast<char>(c < 0x80 ? c : '?');
  return tvxEscapesToCodePage(std::move(text), tvxDxfCodePage(narrow));
}

namespace {
// The header variables R12 has.
bool r12HeaderName(std::wstring_view name) {
  static const std::set<std::wstring_view> names = {
      L"$ACADVER",   L"$DWGCODEPAGE", L"$INSBASE",   L"$EXTMIN",     L"$EXTMAX",    L"$LIMMIN",    L"$LIMMAX",
      L"$ORTHOMODE", L"$REGENMODE",   L"$FILLMODE",  L"$DRAGMODE",   L"$QTEXTMODE", L"$MIRRTEXT",  L"$OSMODE",
      L"$LTSCALE",   L"$ATTMODE",     L"$TEXTSIZE",  L"$TRACEWID",   L"$TEXTSTYLE", L"$CLAYER",    L"$CELTYPE",
      L"$CECOLOR",   L"$DIMSCALE",    L"$DIMASZ",    L"$DIMEXO",     L"$DIMDLI",    L"$DIMRND",    L"$DIMDLE",
      L"$DIMEXE",    L"$DIMTP",       L"$DIMTM",     L"$DIMTXT",     L"$DIMCEN",    L"$DIMTSZ",    L"$DIMTOL",
      L"$DIMLIM",    L"$DIMTIH",      L"$DIMTOH",    L"$DIMSE1",     L"$DIMSE2",    L"$DIMTAD",    L"$DIMZIN",
      L"$DIMBLK",    L"$DIMASO",      L"$DIMSHO",    L"$DIMPOST",    L"$DIMAPOST",  L"$DIMALT",    L"$DIMALTD",
      L"$DIMALTF",   L"$DIMLFAC",     L"$DIMTOFL",   L"$DIMTVP",     L"$DIMTIX",    L"$DIMSOXD",   L"$DIMSAH",
      L"$DIMBLK1",   L"$DIMBLK2",     L"$DIMSTYLE",  L"$DIMCLRD",    L"$DIMCLRE",   L"$DIMCLRT",   L"$DIMTFAC",
      L"$DIMGAP",    L"$COORDS",      L"$ATTDIA",    L"$ATTREQ",     L"$LUNITS",    L"$LUPREC",    L"$SKETCHINC",
      L"$FILLETRAD", L"$AUNITS",      L"$AUPREC",    L"$MENU",       L"$ELEVATION", L"$PELEVATION", L"$THICKNESS",
      L"$LIMCHECK",  L"$BLIPMODE",    L"$CHAMFERA",  L"$CHAMFERB",   L"$SKPOLY",    L"$TDCREATE",  L"$TDUPDATE",
      L"$TDINDWG",   L"$TDUSRTIMER",  L"$USRTIMER",  L"$ANGBASE",    L"$ANGDIR",    L"$PDMODE",    L"$PDSIZE",
      L"$PLINEWID",  L"$SPLFRAME",    L"$SPLINETYPE", L"$SPLINESEGS", L"$SURFTAB1", L"$SURFTAB2",  L"$SURFTYPE",
      L"$SURFU",     L"$SURFV",       L"$UCSNAME",   L"$UCSORG",     L"$UCSXDIR",   L"$UCSYDIR",   L"$PUCSNAME",
      L"$PUCSORG",   L"$PUCSXDIR",    L"$PUCSYDIR",  L"$USERI1",     L"$USERI2",    L"$USERI3",    L"$USERI4",
      L"$USERI5",    L"$USERR1",      L"$USERR2",    L"$USERR3",     L"$USERR4",    L"$USERR5",    L"$WORLDVIEW",
      L"$SHADEDGE",  L"$SHADEDIF",    L"$TILEMODE",  L"$MAXACTVP",   L"$PINSBASE",  L"$PLIMCHECK", L"$PEXTMIN",
      L"$PEXTMAX",   L"$PLIMMIN",     L"$PLIMMAX",   L"$UNITMODE",   L"$VISRETAIN", L"$PLINEGEN",  L"$PSLTSCALE"};
  return names.count(name) != 0;
}

// A first guess at the handle seed of an R12 file: the drawing's, past the records the save will
// make. Exact for the kinds R12 has and for polylines; kinds made into others are given room. A
// guess too low is found at the end of the pass, which is then made again with the true seed.
bool hasJapanese(const wchar_t* s) {
  for (; *s; ++s)
    if ((*s >= 0x3040 && *s <= 0x30FF) || (*s >= 0x4E00 && *s <= 0x9FFF) || (*s >= 0xFF61 && *s <= 0xFF9F)) return true;
  return false;
}
// The texts seen on the way tell whether the drawing's text is Japanese (the header's code page),
// so that a Japanese drawing is not written twice.
std::uint64_t r12SeedGuess(AcDbDatabase* db, std::set<std::wstring>& fonts, bool& japanese) {
  std::uint64_t made = 1024;
  Writer probe;  // for its look-up of the kinds with sub-entities
  // What the guess asks of an entity hangs on its class alone (but for a kept kind's name): it is
  // asked once a class.
  enum Kind : unsigned char { kPolyline, kMText, kFcf, kNotR12, kText, kOther };
  struct Seen {
    const AcRxClass* cls;
    Kind kind;
    bool complex;
  };
  std::vector<Seen> seen;
  auto seenOf = [&](const AcDbEntity* e) -> Seen {
    const AcRxClass* cls = e->isA();
    for (const Seen& s : seen)
      if (s.cls == cls) return s;
    Kind kind = AcDbPolyline::cast(e)              ? kPolyline
                : AcDbMText::cast(e)               ? kMText
                : AcDbFcf::cast(e)                 ? kFcf
                : !R12::isR12Kind(tvxDxfNameOf(e)) ? kNotR12
                : AcDbText::cast(e)                ? kText
                                                   : kOther;
    Seen s{cls, kind, probe.complexOf(e) != nullptr};
    if (!tvxIsOpaqueRecord(e)) seen.push_back(s);
    return s;
  };
  auto* bt = tvxPeekAs<AcDbBlockTable>(db->blockTableId());
  if (!bt) return tvxImplOf(db)->handseed + made;
  for (AcDbObjectId bid : bt->tvxRecords()) {
    auto* rec = tvxPeekAs<AcDbBlockTableRecord>(bid);
    if (!rec || !live(bid)) continue;
    const std::vector<AcDbObjectId>& ids = rec->tvxEntities();
    for (size_t k = 0; k < ids.size(); ++k) {
      tvxFetchAhead(ids, k);
      if (!live(ids[k])) continue;
      auto* e = tvxPeekAs<AcDbEntity>(ids[k]);
      Seen s = seenOf(e);
      // A reader believes a seed near what the file holds (it sizes its lists by it): a guess of
      // room kept small.
      if (s.kind == kPolyline) {
        made += static_cast<const AcDbPolyline*>(e)->numVerts() + 1;
      } else if (s.kind == kMText) {
        auto* mt = static_cast<const AcDbMText*>(e);
        made += 2 + std::wcslen(mt->contentsConst()) / 2;  // a text per run
        r12Fonts(mt->contentsConst(), fonts);
        japanese = japanese || hasJapanese(mt->contentsConst());
      } else if (s.kind == kFcf) {
        auto* f = static_cast<const AcDbFcf*>(e);
        made += 16 + std::wcslen(f->tvxText()) * 2;
        r12Fonts(f->tvxText(), fonts);
      } else if (s.kind == kNotR12) {
        made += 72;  // an ellipse's points
      } else if (s.kind == kText && !japanese) {
        japanese = hasJapanese(static_cast<const AcDbText*>(e)->textStringConst());
      } else if (s.complex) {
        made += 1;  // a SEQEND the entity may lack
      }
    }
  }
  return tvxImplOf(db)->handseed + made;
}

// Names of blocks R12 readers keep for the layouts after the first: the layout's name, in the
// characters R12 names have, unique among the blocks.
// By block: the layout's name and the block's.
std::map<AcDbStub*, std::pair<std::wstring, std::wstring>> r12LayoutBlocks(AcDbDatabase* db) {
  std::map<AcDbStub*, std::pair<std::wstring, std::wstring>> out;
  auto* bt = tvxPeekAs<AcDbBlockTable>(db->blockTableId());
  if (!bt) return out;
  std::set<std::wstring> taken;
  for (AcDbObjectId id : bt->tvxRecords())
    if (auto* rec = tvxPeekAs<AcDbBlockTableRecord>(id)) taken.insert(tvxUpper(rec->getName()));
  for (AcDbObjectId id : bt->tvxRecords()) {
    auto* rec = tvxPeekAs<AcDbBlockTableRecord>(id);
    if (!rec || !live(id) || id == db->modelSpaceId() || id == db->paperSpaceId() || !rec->isLayout()) continue;
    const ACHAR* layoutName = nullptr;
    auto* layout = tvxPeekAs<AcDbLayout>(rec->getLayoutId());
    if (!layout || layout->getLayoutName(layoutName) != Acad::eOk || !layoutName || !*layoutName)
      layoutName = L"LAYOUT";
    std::wstring base;
    for (const ACHAR* c = layoutName; *c && base.size() < 28; ++c)
      base += (iswalnum(*c) && *c < 0x80) || *c == L'-' || *c == L'_' || *c == L'$' ? *c : L'_';
    std::wstring name = base;
    for (int k = 2; taken.count(tvxUpper(name)); ++k) name = base + L"_" + std::to_wstring(k);
    taken.insert(tvxUpper(name));
    out[id.stub()] = {layoutName, name};
  }
  return out;
}

// One pass of the R12 writer. The header comes first but says what only the rest can tell: the
// code page of Japanese text and the handle seed past the records made. False when the pass took
// either wrong (it is then made again with what this one found).
bool writeR12(Writer& w, AcDbDatabase* db, bool japanese, std::uint64_t seed,
              const std::vector<std::pair<std::wstring, std::wstring>>& extraStyles) {
  TvxDatabaseImpl* impl = tvxImplOf(db);
  w.r12 = true;
  w.escapeText = true;
  w.nextHandle = impl->handseed;
  R12 r{w};

  // The page every text is written in, the header's too.
  std::wstring codePage;
  {
    TvxDxfItem v;
    if (db->tvxGetHeaderVar(L"$DWGCODEPAGE", v) && v.kind == TvxDxfItem::kString)
      codePage = japanese && tvxNameEqual(v.str, L"ANSI_1252") ? L"ANSI_932" : v.str;
  }
  w.textPage = codePage;
  w.raw(0, "SECTION");
  w.raw(2, "HEADER");
  for (const auto& name : db->tvxHeaderVarNames()) {
    TvxDxfItem v;
    if (!r12HeaderName(name) || name == L"$HANDSEED") continue;
    if (!db->tvxGetHeaderVar(name.c_str(), v) || !r12HeaderValue(name, v)) continue;
    if (name == L"$ACADVER") v.str = L"AC1009";
    if (name == L"$DWGCODEPAGE" && v.kind == TvxDxfItem::kString) v.str = codePage;
    if (v.kind == TvxDxfItem::kId) {
      auto* rec = tvxPeekAs<AcDbSymbolTableRecord>(v.id);
      bool isStyle = name == L"$DIMTXSTY";
      v = TvxDxfItem::S(isStyle ? 7 : 1, rec && !v.id.isErased() ? rec->getName() : L"");
    } else if (v.kind == TvxDxfItem::kInt && (v.code >= 170 || (v.code >= 69 && v.code <= 79))) {
      v.code = 70;
    } else if (v.kind == TvxDxfItem::kReal && name.rfind(L"$DIM", 0) == 0) {
      v.code = 40;
    } else if (v.kind == TvxDxfItem::kString && name.rfind(L"$DIM", 0) == 0 && name != L"$DIMSTYLE") {
      v.code = 1;
    }
    if (!R12::code(v.code)) continue;
    writeHeaderVar(w, name, v);
  }
  writeHeaderVar(w, L"$HANDLING", TvxDxfItem::I(70, 1));
  writeHeaderVar(w, L"$HANDSEED", TvxDxfItem::H(5, seed));
  w.raw(0, "ENDSEC");
  w.sawJapanese = false;  // the drawing's text decides, not the header's own

  // TABLES: the version's tables, records without handles or owners.
  w.raw(0, "SECTION");
  w.raw(2, "TABLES");
  for (const auto& t : kTables) {
    if (std::wstring_view(t.name) == L"BLOCK_RECORD") continue;
    auto* table = tvxPeekAs<AcDbSymbolTable>((db->*t.id)());
    if (!table) continue;
    std::vector<AcDbObjectId> recs;
    for (auto id : table->tvxRecords())
      if (live(id)) recs.push_back(id);
    bool styles = std::wstring_view(t.name) == L"STYLE";
    w.raw(0, "TABLE");
    w.str(2, t.name);
    w.integer(70, static_cast<std::int64_t>(recs.size() + (styles ? extraStyles.size() : 0)));
    bool dimstyle = std::wstring_view(t.name) == L"DIMSTYLE";
    for (auto id : recs) {
      AcDbObject* rec = tvxPeek(id);
      w.str(0, t.name);
      if (dimstyle) {
        // Arrow blocks and the text style by name, as R12 gives them (5, 6, 7 and 340 are handles
        // from R13 on).
        TvxDxfItems& items = w.scratch;
        items.clear();
        rec->tvxDxfOut(items);
        auto name = [&](AcDbObjectId bid) -> std::wstring {
          auto* b = tvxPeekAs<AcDbSymbolTableRecord>(bid);
          return b ? b->getName() : L"";
        };
        TvxDxfItems out;
        std::wstring blk, blk1, blk2;
        for (const auto& it : items) {
          if (it.kind == TvxDxfItem::kId) {
            if (it.code == 342) blk = name(it.id);
            if (it.code == 343) blk1 = name(it.id);
            if (it.code == 344) blk2 = name(it.id);
            continue;
          }
          if (!R12::code(it.code) || it.code == 100) continue;
          out.push_back(it);
        }
        items.clear();
        for (auto& it : out) {
          w.item(it);
          if (it.code == 4) {
            w.str(5, blk);
            w.str(6, blk1);
            w.str(7, blk2);
          }
        }
        continue;
      }
      r.body(rec);
    }
    // Styles for the fonts of runs that no style of the drawing has.
    if (styles)
      for (const auto& [name, file] : extraStyles) {
        w.raw(0, "STYLE");
        w.str(2, name);
        w.integer(70, 0);
        w.real(40, 0);
        w.real(41, 1);
        w.real(50, 0);
        w.integer(71, 0);
        w.real(42, 2.5);
        w.str(3, file);
        w.raw(4, "");
      }
    w.raw(0, "ENDTAB");
  }
  w.raw(0, "ENDSEC");

  // BLOCKS: the layouts after the first as blocks of their own names (R12 has one paper space).
  std::map<AcDbStub*, std::pair<std::wstring, std::wstring>> layoutBlocks = r12LayoutBlocks(db);
  // Each block's head, entities and end are steps the workers make as they make model space's
  // entities (the blocks of dimensions are many). A block's steps are numbered from its first:
  // the head, one for each of its entities (an erased one writes nothing), the end; the two spaces'
  // entities are not in their blocks. One entry a block, not a step.
  struct BlockSteps {
    size_t first;
    AcDbBlockTableRecord* rec;
    size_t entities;
  };
  std::vector<BlockSteps> blocks;
  size_t stepCount = 0;
  AcDbObjectId ms = db->modelSpaceId(), ps = db->paperSpaceId();
  if (auto* bt = tvxPeekAs<AcDbBlockTable>(db->blockTableId()))
    for (AcDbObjectId id : bt->tvxRecords()) {
      if (!live(id)) continue;
      auto* rec = tvxPeekAs<AcDbBlockTableRecord>(id);
      size_t entities = id != ms && id != ps ? rec->tvxEntities().size() : 0;
      blocks.push_back({stepCount, rec, entities});
      stepCount += entities + 2;
    }
  w.raw(0, "SECTION");
  w.raw(2, "BLOCKS");
  w.paper = false;
  writeSteps(w, stepCount, [&](Writer& mine, size_t k) {
    const BlockSteps& block = *std::prev(std::upper_bound(
        blocks.begin(), blocks.end(), k, [](size_t at, const BlockSteps& b) { return at < b.first; }));
    size_t at = k - block.first;
    AcDbBlockTableRecord* rec = block.rec;
    AcDbObjectId id = rec->objectId();
    // Null: the block's head; the block's own id: its end.
    AcDbObjectId entity = at == 0 ? AcDbObjectId() : at > block.entities ? id : rec->tvxEntities()[at - 1];
    if (!entity.isNull() && entity != id && !live(entity)) return;
    auto layout = layoutBlocks.find(id.stub());
    bool layoutBlock = layout != layoutBlocks.end();
    if (entity == id) {
      mine.raw(0, "ENDBLK");
      if (id == ps) mine.integer(67, 1);
      mine.raw(8, "0");
    } else if (!entity.isNull()) {
      auto* e = tvxPeekAs<AcDbEntity>(entity);
      // A viewport is paper space's only: in a block it is nothing.
      if (layoutBlock && std::wstring_view(tvxDxfNameOf(e)) == L"VIEWPORT")
        ++mine.leftOut[L"VIEWPORT of another layout"];
      else
        writeR12Entity(mine, e);
    } else {
      std::wstring name = id == ms      ? L"$MODEL_SPACE"
                          : id == ps    ? L"$PAPER_SPACE"
                          : layoutBlock ? layout->second.second
                                        : std::wstring(rec->getName());
      mine.raw(0, "BLOCK");
      if (id == ps) mine.integer(67, 1);
      mine.raw(8, "0");
      mine.str(2, name);
      mine.integer(70, layoutBlock ? 0 : rec->tvxFlags());
      AcGePoint3d o = rec->origin();
      mine.item(TvxDxfItem::P(10, o.x, o.y, o.z));
      mine.str(3, name);
      auto path = impl->xrefPaths.find(id.stub());
      if (path != impl->xrefPaths.end()) mine.str(1, path->second.c_str());
      blockBeginXData(mine, impl, id);
      if (layoutBlock) ++mine.converted[{L"layout " + layout->second.first, L"block " + name}];
    }
  });
  w.raw(0, "ENDSEC");

  // ENTITIES: model space, then paper space, by the workers as R2018's.
  w.raw(0, "SECTION");
  w.raw(2, "ENTITIES");
  for (AcDbObjectId space : {ms, ps})
    if (auto* rec = tvxPeekAs<AcDbBlockTableRecord>(space)) {
      w.paper = space == ps;
      writeEntities(w, rec->tvxEntities());
    }
  w.paper = false;
  w.raw(0, "ENDSEC");
  w.raw(0, "EOF");
  return (w.sawJapanese == japanese || !tvxNameEqual(codePage, L"ANSI_1252")) && w.nextHandle <= seed;
}

// What an R12 save wrote as other kinds and what it left out, for the last error.
std::wstring r12Note(const Writer& w) {
  std::wstring converted, leftOut;
  for (const auto& [kinds, n] : w.converted)
    converted += (converted.empty() ? L"" : L", ") + std::to_wstring(n) + L" " + kinds.first + L" to " + kinds.second;
  for (const auto& [type, n] : w.leftOut)
    leftOut += (leftOut.empty() ? L"" : L", ") + std::to_wstring(n) + L" " + type;
  std::wstring note;
  if (!converted.empty()) note = L"converted for R12: " + converted;
  if (!leftOut.empty()) note += (note.empty() ? L"" : L"; ") + (L"R12 has no form for " + leftOut + L": left out");
  return note;
}

// The R12 text whole (sink: none) or to the sink, in as many passes as the header needs.
bool saveR12(AcDbDatabase* db, TvxDxfSink* sink, std::string* whole) {
  TvxDatabaseImpl* impl = tvxImplOf(db);
  db->updateExt();
  std::set<std::wstring> fonts;
  bool japanese = false;
  std::uint64_t seed = r12SeedGuess(db, fonts, japanese);
  // The runs' fonts by the styles of the drawing that have them, or by styles of their own.
  std::map<std::wstring, std::wstring> fontStyles;
  std::vector<std::pair<std::wstring, std::wstring>> extraStyles;
  if (!fonts.empty()) {
    std::set<std::wstring> names;
    if (auto* table = tvxPeekAs<AcDbSymbolTable>(db->textStyleTableId()))
      for (AcDbObjectId id : table->tvxRecords()) {
        auto* st = tvxPeekAs<AcDbTextStyleTableRecord>(id);
        if (!st || !live(id)) continue;
        names.insert(tvxUpper(st->getName()));
        const ACHAR* file = nullptr;
        if (st->fileName(file) != Acad::eOk || !file || !*file) continue;
        std::wstring key = r12FontKey(file);
        if (key.find(L'.') == std::wstring::npos) key += L".shx";
        fontStyles.emplace(key, st->getName());
      }
    for (const auto& f : fonts) {
      if (fontStyles.count(f)) continue;
      std::wstring base;
      for (wchar_t c : f.substr(0, f.find(L'.')))
        if (base.size() < 28) base += (std::iswalnum(c) && c < 0x80) || c == L'-' || c == L'_' ? std::towupper(c) : L'_';
      if (base.empty()) base = L"FONT";
      std::wstring name = base;
      for (int k = 2; names.count(name); ++k) name = base + L"_" + std::to_wstring(k);
      names.insert(name);
      fontStyles[f] = name;
      extraStyles.emplace_back(name, f);
    }
  }
  for (int pass = 0; pass < 3; ++pass) {
    if (pass > 0 && sink && !sink->restart()) return false;
    Writer w;
    w.db = db;
    w.sink = sink;
    w.out.reserve(sink ? Writer::kPiece + (1 << 16) : std::max<size_t>(1 << 16, impl->order.size() * 100));
    w.fontStyles = &fontStyles;
    bool held = writeR12(w, db, japanese, seed, extraStyles);
    if (sink && !w.flush()) return false;
    if (!held) {
      japanese = w.sawJapanese;
      seed = std::max(seed, w.nextHandle);
      continue;
    }
    impl->lastError = r12Note(w);
    if (whole) *whole = w.inTextPage(std::move(w.out));
    return true;
  }
  return false;
}
}  // namespace

const char* tvxVersionId(AcDb::AcDbDwgVersion v) {
  switch (v) {
    case AcDb::kDHL_AC1009:
      return "AC1009";
    case AcDb::kDHL_AC1012:
      return "AC1012";
    case AcDb::kDHL_AC1014:
      return "AC1014";
    case AcDb::kDHL_AC1015:
      return "AC1015";
    case AcDb::kDHL_AC1018:
      return "AC1018";
    case AcDb::kDHL_AC1021:
      return "AC1021";
    case AcDb::kDHL_AC1024:
      return "AC1024";
    case AcDb::kDHL_AC1027:
      return "AC1027";
    default:
      return "AC1032";
  }
}

AcDb::AcDbDwgVersion tvxVersionOfId(std::string_view id) {
  // A file of no version named is taken as the current one; one older than R12 is written as R12.
  if (id.empty()) return AcDb::kDHL_CURRENT;
  if (id <= "AC1009") return AcDb::kDHL_AC1009;
  for (auto v : {AcDb::kDHL_AC1012, AcDb::kDHL_AC1014, AcDb::kDHL_AC1015, AcDb::kDHL_AC1018, AcDb::kDHL_AC1021,
                 AcDb::kDHL_AC1024, AcDb::kDHL_AC1027})
    if (id == tvxVersionId(v)) return v;
  return AcDb::kDHL_CURRENT;
}

namespace {
// What every pass of the writer of R13 and later needs done first, once.
void prepareModern(AcDbDatabase* db) {
  TvxDatabaseImpl* impl = tvxImplOf(db);
  tvxStoreAnnotationScale(db);
  db->updateExt();
  // BLOCK and ENDBLK need handles of their own.
  if (auto* bt = tvxPeekAs<AcDbBlockTable>(db->blockTableId()))
    for (AcDbObjectId id : bt->tvxRecords())
      if (auto* r = tvxPeekAs<AcDbBlockTableRecord>(id))
        if (r->tvxBlockBeginId().isNull())
          r->tvxSetBlockBeginEnd(AcDbObjectId(impl->newStub()), AcDbObjectId(impl->newStub()));
}

// The objects written, by kind, in one pass (a visit of every object is a cache miss each on a
// large drawing) with the class tests made once per class: the count of each DXF name (CLASSES)
// and the objects of the OBJECTS section, the named-object dictionary first.
struct WrittenObjects {
  std::unordered_map<std::wstring_view, int> counts;
  std::vector<AcDbObject*> objects;
};
bool ownerWritten(const AcDbObject* o) {
  if (!AcDbEntity::cast(o)) return true;
  AcDbObjectId owner = o->ownerId();
  if (owner.isNull()) return true;
  if (!live(owner)) return false;
  // A vertex or an attribute: its entity's block too.
  AcDbObject* parent = owner.stub()->obj;
  return !AcDbEntity::cast(parent) || parent->ownerId().isNull() || live(parent->ownerId());
}

WrittenObjects writtenObjects(AcDbDatabase* db) {
  TvxDatabaseImpl* impl = tvxImplOf(db);
  struct Kind {
    const wchar_t* dxfName;  // null: the object's own (kinds kept as their groups)
    bool object;             // an object of the OBJECTS section (no entity, table or record)
    int count = 0;
  };
  std::unordered_map<const AcRxClass*, Kind> kinds;
  WrittenObjects w;
  AcDbStub* named = db->namedObjectsDictionaryId().stub();
  for (AcDbStub* s : impl->order) {
    if (!s->obj || s->erased || s->unappended) continue;
    AcDbObject* o = s->obj;
    auto found = kinds.find(o->isA());
    if (found == kinds.end()) {
      bool opaque = o->isA() == TvxOpaqueEntity::desc() || o->isA() == TvxOpaqueObject::desc();
      bool object = !AcDbEntity::cast(o) && !AcDbSymbolTable::cast(o) && !AcDbSymbolTableRecord::cast(o);
      found = kinds.emplace(o->isA(), Kind{opaque ? nullptr : tvxDxfNameOf(o), object}).first;
    }
    Kind& k = found->second;
    // An entity of a block no longer in the drawing (or of an entity no longer in it) is not
    // written: CLASSES counts what the file holds.
    if (!k.object && !ownerWritten(o)) continue;
    const wchar_t* name = k.dxfName;
    if (name)
      ++k.count;
    else
      ++w.counts[name = tvxDxfNameOf(o)];
    if (!k.object || !*name) continue;
    if (s == named)
      w.objects.insert(w.objects.begin(), o);
    else
      w.objects.push_back(o);
  }
  for (const auto& [cls, k] : kinds)
    if (k.dxfName) w.counts[k.dxfName] += k.count;
  return w;
}

// One pass of the writer of R13 and later, in the file's order. The header comes first but says
// one thing only the rest can tell, the code page of Japanese text: `japanese` is what the pass
// takes it to be. False when the text written proved it wrong (the pass is then done again).
bool writeModern(Writer& w, AcDbDatabase* db, AcDb::AcDbDwgVersion version, bool japanese) {
  TvxDatabaseImpl* impl = tvxImplOf(db);
  std::wstring codePage;
  // HEADER: $ACADVER first so that the first 128 bytes identify the version.
  w.raw(0, "SECTION");
  w.raw(2, "HEADER");
  for (const auto& name : db->tvxHeaderVarNames()) {
    TvxDxfItem v;
    // Kept in the variable dictionary, not in the header.
    if (name == L"$CANNOSCALE") continue;
    if (!db->tvxGetHeaderVar(name.c_str(), v)) continue;
    if (name == L"$ACADVER") v.str = std::wstring(tvxVersionId(version), tvxVersionId(version) + 6);
    // Japanese text is the Japanese host's code page, as that host writes it.
    if (name == L"$DWGCODEPAGE") codePage = v.str;
    if (name == L"$DWGCODEPAGE" && japanese && tvxNameEqual(v.str, L"ANSI_1252")) v.str = L"ANSI_932";
    if (name == L"$DWGCODEPAGE" && v.kind == TvxDxfItem::kString) w.textPage = v.str;
    if (v.kind == TvxDxfItem::kId) {
      // Block and style references of the header are written by name.
      // None set is written as empty text, as the host does (read back as none).
      auto* r = tvxPeekAs<AcDbSymbolTableRecord>(v.id);
      bool isStyle = name == L"$DIMTXSTY";
      bool isLtype = name == L"$DIMLTYPE" || name == L"$DIMLTEX1" || name == L"$DIMLTEX2";
      v = TvxDxfItem::S(isStyle ? 7 : isLtype ? 6 : 1, r && !v.id.isErased() ? r->getName() : L"");
    } else if (v.kind == TvxDxfItem::kInt && v.code >= 170 && v.code != 290) {
      v.code = 70;
    } else if (v.kind == TvxDxfItem::kInt && (v.code == 69 || v.code == 71 || v.code == 72 || v.code == 73 ||
                                              v.code == 74 || v.code == 75 || v.code == 76 || v.code == 77 ||
                                              v.code == 78 || v.code == 79 || v.code == 90)) {
      v.code = 70;
    } else if (v.kind == TvxDxfItem::kReal && name.rfind(L"$DIM", 0) == 0) {
      v.code = 40;
    } else if (v.kind == TvxDxfItem::kString && name.rfind(L"$DIM", 0) == 0 && name != L"$DIMSTYLE") {
      v.code = 1;
    }
    writeHeaderVar(w, name, v);
  }
  // Variables of another program's file the platform does not know, kept as they were (but for
  // one that refers to an object no longer written).
  for (const auto& [name, items] : impl->foreignHeader) {
    if (items.empty() || std::any_of(items.begin(), items.end(), [&](const TvxDxfItem& it) {
          return it.kind == TvxDxfItem::kId && !it.id.isNull() && !w.written(it.id);
        }))
      continue;
    w.str(9, name);
    for (const auto& it : items) w.item(it);
  }
  writeHeaderVar(w, L"$HANDSEED", TvxDxfItem::H(5, impl->handseed));
  w.raw(0, "ENDSEC");
  w.sawJapanese = false;  // the drawing's text decides, not the header's own
  WrittenObjects written = writtenObjects(db);
  writeClasses(w, db, version, written.counts);

  // TABLES
  w.raw(0, "SECTION");
  w.raw(2, "TABLES");
  for (const auto& t : kTables) {
    auto* table = tvxPeekAs<AcDbSymbolTable>((db->*t.id)());
    if (!table) continue;
    std::vector<AcDbObjectId> recs;
    for (auto id : table->tvxRecords())
      if (live(id)) recs.push_back(id);
    w.raw(0, "TABLE");
    w.str(2, t.name);
    w.handle(5, table->objectId().handle().value());
    if (live(table->extensionDictionary())) {
      w.raw(102, "{ACAD_XDICTIONARY");
      w.handle(360, table->extensionDictionary().handle().value());
      w.raw(102, "}");
    }
    w.handle(330, 0);
    w.raw(100, "AcDbSymbolTable");
    w.integer(70, static_cast<std::int64_t>(recs.size()));
    if (std::wstring(t.name) == L"DIMSTYLE") w.raw(100, "AcDbDimStyleTable");
    for (auto id : recs) {
      AcDbObject* r = tvxPeek(id);
      bool dimstyle = std::wstring(t.name) == L"DIMSTYLE";
      writeObjectHead(w, r, t.name, dimstyle ? 105 : 5);
      writeObjectBody(w, r);
    }
    w.raw(0, "ENDTAB");
  }
  w.raw(0, "ENDSEC");

  // BLOCKS
  w.raw(0, "SECTION");
  w.raw(2, "BLOCKS");
  AcDbObjectId ms = db->modelSpaceId(), ps = db->paperSpaceId();
  if (auto* bt = tvxPeekAs<AcDbBlockTable>(db->blockTableId())) {
    for (AcDbObjectId id : bt->tvxRecords()) {
      if (!live(id)) continue;
      auto* r = tvxPeekAs<AcDbBlockTableRecord>(id);
      bool space = id == ms || id == ps;
      // Every paper-space layout's block is in paper space ("*Paper_Space0" too).
      bool paper = id == ps || (id != ms && r->isLayout());
      w.raw(0, "BLOCK");
      w.handle(5, r->tvxBlockBeginId().handle().value());
      w.handle(330, id.handle().value());
      w.raw(100, "AcDbEntity");
      if (paper) w.integer(67, 1);
      w.raw(8, "0");
      w.raw(100, "AcDbBlockBegin");
      w.str(2, r->getName());
      w.integer(70, r->tvxFlags());
      w.item(TvxDxfItem::P(10, r->origin().x, r->origin().y, r->origin().z));
      w.str(3, r->getName());
      auto path = impl->xrefPaths.find(id.stub());
      w.str(1, path == impl->xrefPaths.end() ? L"" : path->second.c_str());
      if (*r->comments()) w.str(4, r->comments());
      blockBeginXData(w, impl, id);
      if (!space)
        for (AcDbObjectId eid : r->tvxEntities())
          if (live(eid)) writeEntity(w, tvxPeekAs<AcDbEntity>(eid));
      w.raw(0, "ENDBLK");
      w.handle(5, r->tvxBlockEndId().handle().value());
      w.handle(330, id.handle().value());
      w.raw(100, "AcDbEntity");
      if (paper) w.integer(67, 1);
      w.raw(8, "0");
      w.raw(100, "AcDbBlockEnd");
    }
  }
  w.raw(0, "ENDSEC");

  // ENTITIES: model space, then paper space.
  w.raw(0, "SECTION");
  w.raw(2, "ENTITIES");
  for (AcDbObjectId space : {ms, ps})
    if (auto* r = tvxPeekAs<AcDbBlockTableRecord>(space)) writeEntities(w, r->tvxEntities());
  w.raw(0, "ENDSEC");

  // OBJECTS: the named-object dictionary first, then every other object in creation order.
  w.raw(0, "SECTION");
  w.raw(2, "OBJECTS");
  for (AcDbObject* o : written.objects) {
    writeObjectHead(w, o, tvxDxfNameOf(o));
    writeObjectBody(w, o);
  }
  w.raw(0, "ENDSEC");
  for (const auto& it : tvxAcdsDataSection(w.bodies)) w.item(it);
  w.raw(0, "EOF");
  return w.sawJapanese == japanese || !tvxNameEqual(codePage, L"ANSI_1252");
}

// The note of a save that kept modeler bodies a reader of the version cannot read, or nothing.
void noteBodiesNotConverted(const Writer& w, TvxDatabaseImpl* impl, AcDb::AcDbDwgVersion version) {
  std::wstring note;
  for (const auto& [type, n] : w.bodiesNotConverted)
    note += (note.empty() ? L"" : L", ") + std::to_wstring(n) + L" " + type;
  impl->lastError = note.empty() ? L""
                                 : L"modeler bodies kept in the form they were read, which readers of " +
                                       std::wstring(tvxVersionId(version), tvxVersionId(version) + 6) +
                                       L" cannot read: " + note;
}

Writer modernWriter(AcDbDatabase* db, AcDb::AcDbDwgVersion version) {
  Writer w;
  w.db = db;
  w.escapeText = version < AcDb::kDHL_AC1021;
  w.bodiesApart = version >= AcDb::kDHL_AC1027;
  return w;
}
}  // namespace

std::string tvxWriteDxf(AcDbDatabase* db, AcDb::AcDbDwgVersion version) {
  TvxDatabaseImpl* impl = tvxImplOf(db);
  if (version == AcDb::kDHL_AC1009) {
    // What R12 cannot hold is said in the last error (the save itself succeeds).
    std::string text;
    saveR12(db, nullptr, &text);
    return text;
  }
  prepareModern(db);
  for (bool japanese : {false, true}) {
    Writer w = modernWriter(db, version);
    // About 130 bytes an object: growing a large drawing's text step by step copies it many times.
    w.out.reserve(std::max<size_t>(1 << 16, impl->order.size() * 130));
    if (!writeModern(w, db, version, japanese)) continue;
    noteBodiesNotConverted(w, impl, version);
    return w.inTextPage(std::move(w.out));
  }
  return std::string();  // the second pass takes the code page the first one found
}

bool tvxWriteDxfTo(AcDbDatabase* db, AcDb::AcDbDwgVersion version, TvxDxfSink& sink) {
  if (version == AcDb::kDHL_AC1009) return saveR12(db, &sink, nullptr);
  TvxDatabaseImpl* impl = tvxImplOf(db);
  prepareModern(db);
  for (bool japanese : {false, true}) {
    if (japanese && !sink.restart()) return false;
    Writer w = modernWriter(db, version);
    w.sink = &sink;
    w.out.reserve(Writer::kPiece + (1 << 16));
    bool held = writeModern(w, db, version, japanese);
    if (!w.flush()) return false;
    if (!held) continue;
    noteBodiesNotConverted(w, impl, version);
    return true;
  }
  return false;
}

int tvxSaveWorkers() {
  int workers = gWorkers.load();
  return workers >= 0 ? workers : static_cast<int>(std::min(6u, std::max(1u, std::thread::hardware_concurrency()) - 1));
}
size_t tvxSaveRun() {
  return std::max<size_t>(1, gPerRun.load());
}

void tvxSetDxfWriteWorkers(int workers, size_t perRun) {
  gWorkers = workers;
  gPerRun = perRun;
}
