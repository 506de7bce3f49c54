// DXF R2018 writer and reader, the native container, and the database's file functions.
#include <unistd.h>
#include <cerrno>
#include <charconv>
#include <cstdio>
#include <cstring>
#include <fstream>
#include <sstream>

#include "db/dbdict.h"
#include "db/dbdim.h"
#include "db/dbents.h"
#include "db/dxffile.h"
#include "db/internal.h"
#include "win/paths.h"
#include "win/savefile.h"

// ---- text encoding ----

static void appendUtf8(std::string& out, wchar_t c) {
  unsigned u = static_cast<unsigned>(c);
  if (u < 0x80)
    out += static_cast<char>(u);
  else if (u < 0x800)
    out += char(0xC0 | (u >> 6)), out += char(0x80 | (u & 0x3F));
  else if (u < 0x10000)
    out += char(0xE0 | (u >> 12)), out += char(0x80 | ((u >> 6) & 0x3F)), out += char(0x80 | (u & 0x3F));
  else
    out += char(0xF0 | (u >> 18)), out += char(0x80 | ((u >> 12) & 0x3F)),
        out += char(0x80 | ((u >> 6) & 0x3F)), out += char(0x80 | (u & 0x3F));
}
static bool fromUtf8(const char* s, size_t n, std::wstring& out) {
  out.clear();
  for (size_t i = 0; i < n;) {
    unsigned char c = static_cast<unsigned char>(s[i]);
    unsigned u;
    int extra;
    if (c < 0x80)
      u = c, extra = 0;
    else if ((c & 0xE0) == 0xC0)
      u = c & 0x1F, extra = 1;
    else if ((c & 0xF0) == 0xE0)
      u = c & 0x0F, extra = 2;
    else if ((c & 0xF8) == 0xF0)
      u = c & 0x07, extra = 3;
    else
      return false;
    ++i;
    for (int k = 0; k < extra; ++k, ++i) {
      if (i >= n || (static_cast<unsigned char>(s[i]) & 0xC0) != 0x80) return false;
      u = (u << 6) | (static_cast<unsigned char>(s[i]) & 0x3F);
    }
    out += static_cast<wchar_t>(u);
  }
  return true;
}

// ---- writer ----

namespace {
struct Writer {
  std::string out;
  void code(int c) {
    char buf[16];
    int n = std::snprintf(buf, sizeof buf, "%3d\r\n", c);
    out.append(buf, static_cast<size_t>(n));
  }
  void str(int c, const std::wstring& s) {
    code(c);
    for (wchar_t ch : s) {
      // Control characters use the caret notation of the format ("^J"); a caret itself is "^ ".
      if (ch < 32)
        out += '^', out += static_cast<char>(ch + 64);
      else if (ch == L'^')
        out += "^ ";
      else
        appendUtf8(out, ch);
    }
    out += "\r\n";
  }
  void raw(int c, const char* s) {
    code(c);
    out += s;
    out += "\r\n";
  }
  void real(int c, double v) {
    code(c);
    char buf[40];
    auto r = std::to_chars(buf, buf + sizeof buf, v);
    std::string s(buf, r.ptr);
    if (s.find_first_of(".eEn") == std::string::npos) s += ".0";
    out += s;
    out += "\r\n";
  }
  void integer(int c, std::int64_t v) {
    code(c);
    out += std::to_string(v);
    out += "\r\n";
  }
  void handle(int c, std::uint64_t h) {
    char buf[24];
    std::snprintf(buf, sizeof buf, "%llX", static_cast<unsigned long long>(h));
    raw(c, buf);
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
        handle(it.code, it.id.isNull() || !it.id.stub()->obj ? 0 : it.id.handle().value());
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
  return !id.isNull() && id.stub()->obj && !id.isErased();
}

void writeXData(Writer& w, const AcDbObject* o) {
  std::wstring app;
  for (const auto& it : o->tvxXData()) {
    if (it.code == 1001) app = it.str;
    if (it.code == 160) {
      // 64-bit references are kept as group 1071 in files (read back as 160 for that application).
      TvxDxfItem c = it;
      c.code = 1071;
      w.item(c);
      continue;
    }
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

void writeObjectBody(Writer& w, const AcDbObject* o) {
  TvxDxfItems items;
  o->tvxDxfOut(items);
  for (const auto& it : items) w.item(it);
  writeXData(w, o);
}

const wchar_t* dxfNameOf(const AcDbObject* o) {
  if (AcDb3dPolyline::cast(o)) return L"POLYLINE";
  const wchar_t* n = o->isA()->dxfName();
  return n;
}

void writeEntity(Writer& w, const AcDbEntity* e) {
  writeObjectHead(w, e, dxfNameOf(e));
  writeObjectBody(w, e);
  if (auto* c = dynamic_cast<const TvxComplexEntity*>(e)) {
    if (c->tvxSubEntities().empty() && AcDbBlockReference::cast(e)) return;
    for (AcDbObjectId id : c->tvxSubEntities())
      if (live(id)) writeEntity(w, tvxPeekAs<AcDbEntity>(id));
    if (live(c->tvxSeqEnd())) writeEntity(w, tvxPeekAs<AcDbEntity>(c->tvxSeqEnd()));
  }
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

std::string tvxWriteDxf(AcDbDatabase* db, AcDb::AcDbDwgVersion version) {
  TvxDatabaseImpl* impl = tvxImplOf(db);
  Writer w;
  w.out.reserve(1 << 20);
  db->updateExt();
  // BLOCK and ENDBLK need handles of their own.
  if (auto* bt = tvxPeekAs<AcDbBlockTable>(db->blockTableId()))
    for (AcDbObjectId id : bt->tvxRecords())
      if (auto* r = tvxPeekAs<AcDbBlockTableRecord>(id))
        if (r->tvxBlockBeginId().isNull())
          r->tvxSetBlockBeginEnd(AcDbObjectId(impl->newStub()), AcDbObjectId(impl->newStub()));

  // HEADER: $ACADVER first so that the first 128 bytes identify the version.
  w.raw(0, "SECTION");
  w.raw(2, "HEADER");
  for (const auto& name : db->tvxHeaderVarNames()) {
    TvxDxfItem v;
    if (!db->tvxGetHeaderVar(name.c_str(), v)) continue;
    if (name == L"$ACADVER") v.str = std::wstring(tvxVersionId(version), tvxVersionId(version) + 6);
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
  writeHeaderVar(w, L"$HANDSEED", TvxDxfItem::H(5, impl->handseed + 1));
  w.raw(0, "ENDSEC");

  w.raw(0, "SECTION");
  w.raw(2, "CLASSES");
  w.raw(0, "ENDSEC");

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
      w.raw(0, "BLOCK");
      w.handle(5, r->tvxBlockBeginId().handle().value());
      w.handle(330, id.handle().value());
      w.raw(100, "AcDbEntity");
      if (id == ps) w.integer(67, 1);
      w.raw(8, "0");
      w.raw(100, "AcDbBlockBegin");
      w.str(2, r->getName());
      w.integer(70, r->tvxFlags());
      w.item(TvxDxfItem::P(10, r->origin().x, r->origin().y, r->origin().z));
      w.str(3, r->getName());
      w.raw(1, "");
      if (*r->comments()) w.str(4, r->comments());
      if (!space)
        for (AcDbObjectId eid : r->tvxEntities())
          if (live(eid)) writeEntity(w, tvxPeekAs<AcDbEntity>(eid));
      w.raw(0, "ENDBLK");
      w.handle(5, r->tvxBlockEndId().handle().value());
      w.handle(330, id.handle().value());
      w.raw(100, "AcDbEntity");
      if (id == ps) w.integer(67, 1);
      w.raw(8, "0");
      w.raw(100, "AcDbBlockEnd");
    }
  }
  w.raw(0, "ENDSEC");

  // ENTITIES: model space, then paper space.
  w.raw(0, "SECTION");
  w.raw(2, "ENTITIES");
  for (AcDbObjectId space : {ms, ps})
    if (auto* r = tvxPeekAs<AcDbBlockTableRecord>(space))
      for (AcDbObjectId eid : r->tvxEntities())
        if (live(eid)) writeEntity(w, tvxPeekAs<AcDbEntity>(eid));
  w.raw(0, "ENDSEC");

  // OBJECTS: the named-object dictionary first, then every other object in creation order.
  w.raw(0, "SECTION");
  w.raw(2, "OBJECTS");
  std::vector<AcDbObject*> objects;
  for (AcDbStub* s : impl->order) {
    if (!s->obj || s->erased || s->unappended) continue;
    AcDbObject* o = s->obj;
    if (AcDbEntity::cast(o) || AcDbSymbolTable::cast(o) || AcDbSymbolTableRecord::cast(o)) continue;
    if (!o->isA()->dxfName() || !*o->isA()->dxfName()) continue;
    if (s == db->namedObjectsDictionaryId().stub())
      objects.insert(objects.begin(), o);
    else
      objects.push_back(o);
  }
  for (AcDbObject* o : objects) {
    writeObjectHead(w, o, o->isA()->dxfName());
    writeObjectBody(w, o);
  }
  w.raw(0, "ENDSEC");
  w.raw(0, "EOF");
  return std::move(w.out);
}

// ---- reader ----

namespace {
struct Group {
  int code;
  std::string value;
  int line;
};

struct Reader {
  std::vector<Group> groups;
  size_t pos = 0;
  std::wstring error;
  AcDbDatabase* db = nullptr;
  TvxDatabaseImpl* impl = nullptr;

  bool fail(int line, const std::wstring& what) {
    if (error.empty()) error = L"line " + std::to_wstring(line) + L": " + what;
    return false;
  }

  bool tokenize(const std::string& text) {
    size_t i = 0, n = text.size();
    int line = 0;
    auto nextLine = [&](std::string& out) {
      if (i >= n) return false;
      size_t e = text.find('\n', i);
      if (e == std::string::npos) e = n;
      out.assign(text, i, e - i);
      if (!out.empty() && out.back() == '\r') out.pop_back();
      i = e + 1;
      ++line;
      return true;
    };
    std::string c, v;
    while (nextLine(c)) {
      int codeLine = line;
      size_t b = c.find_first_not_of(" \t");
      size_t e = c.find_last_not_of(" \t");
      std::string t = b == std::string::npos ? "" : c.substr(b, e - b + 1);
      int code = 0;
      auto r = std::from_chars(t.data(), t.data() + t.size(), code);
      if (t.empty() || r.ec != std::errc() || r.ptr != t.data() + t.size()) {
        std::wstring shown;
        fromUtf8(t.data(), std::min<size_t>(t.size(), 40), shown);
        return fail(codeLine, L"bad group code '" + shown + L"'");
      }
      if (!nextLine(v))
        return fail(codeLine, L"unexpected end of file after group code " + std::to_wstring(code));
      groups.push_back({code, v, codeLine + 1});
      if (code == 0 && v == "EOF") return true;
    }
    return fail(line, L"unexpected end of file (no EOF)");
  }

  bool parseReal(const Group& g, double& d) {
    const char* s = g.value.data();
    const char* e = s + g.value.size();
    while (s < e && *s == ' ') ++s;
    while (e > s && e[-1] == ' ') --e;
    auto r = std::from_chars(s, e, d);
    if (r.ec != std::errc() || r.ptr != e)
      return fail(g.line, L"bad value for group " + std::to_wstring(g.code));
    return true;
  }
  bool parseInt(const Group& g, std::int64_t& v) {
    const char* s = g.value.data();
    const char* e = s + g.value.size();
    while (s < e && *s == ' ') ++s;
    while (e > s && e[-1] == ' ') --e;
    auto r = std::from_chars(s, e, v);
    if (r.ec != std::errc() || r.ptr != e)
      return fail(g.line, L"bad value for group " + std::to_wstring(g.code));
    return true;
  }
  bool decode(const Group& g, std::wstring& s) {
    std::wstring raw;
    if (!fromUtf8(g.value.data(), g.value.size(), raw)) return fail(g.line, L"text is not UTF-8");
    s.clear();
    for (size_t k = 0; k < raw.size(); ++k) {
      if (raw[k] == L'^' && k + 1 < raw.size()) {
        wchar_t c = raw[k + 1];
        s += c == L' ' ? L'^' : static_cast<wchar_t>(c - 64);
        ++k;
      } else {
        s += raw[k];
      }
    }
    return true;
  }

  // The item of the group at pos (points take their y and z groups too); lines[i] is its line.
  bool item(TvxDxfItem& it, int& line, const std::wstring& app = L"") {
    const Group& g = groups[pos];
    line = g.line;
    it = TvxDxfItem();
    it.code = static_cast<short>(g.code);
    TvxGroupType t = tvxGroupType(g.code);
    ++pos;
    switch (t) {
      case TvxGroupType::kString: {
        it.kind = TvxDxfItem::kString;
        return decode(g, it.str);
      }
      case TvxGroupType::kBinary:
        it.kind = TvxDxfItem::kBinary;
        it.str.assign(g.value.begin(), g.value.end());
        return true;
      case TvxGroupType::kReal:
        it.kind = TvxDxfItem::kReal;
        return parseReal(g, it.v[0]);
      case TvxGroupType::kPoint: {
        it.kind = TvxDxfItem::kPoint2;
        if (!parseReal(g, it.v[0])) return false;
        if (pos >= groups.size() || groups[pos].code != g.code + 10)
          return fail(g.line, L"point group " + std::to_wstring(g.code) + L" without its y value");
        if (!parseReal(groups[pos], it.v[1])) return false;
        ++pos;
        if (pos < groups.size() && groups[pos].code == g.code + 20) {
          if (!parseReal(groups[pos], it.v[2])) return false;
          ++pos;
          it.kind = TvxDxfItem::kPoint3;
        }
        return true;
      }
      case TvxGroupType::kInt16:
      case TvxGroupType::kInt32:
      case TvxGroupType::kInt64:
      case TvxGroupType::kBool:
        it.kind = TvxDxfItem::kInt;
        if (!parseInt(g, it.i)) return false;
        if (g.code == 1071 && app == L"Auto_Tolvex_PELMAR_Ver2") it.code = 160;
        return true;
      case TvxGroupType::kHandle: {
        std::wstring h;
        if (!decode(g, h)) return false;
        bool ok = true;
        for (wchar_t c : h) ok &= std::iswxdigit(c) != 0;
        if (!ok || h.size() > 16) return fail(g.line, L"bad handle '" + h + L"'");
        std::uint64_t v = AcDbHandle(h.c_str()).value();
        if (g.code == 5 || g.code == 105 || g.code == 1005) {
          it.kind = TvxDxfItem::kHandle;
          it.i = static_cast<std::int64_t>(v);
        } else {
          it.kind = TvxDxfItem::kId;
          if (v) it.id = AcDbObjectId(impl->stubForHandle(v, true));
        }
        return true;
      }
      case TvxGroupType::kUnknown:
        return fail(g.line, L"unknown group code " + std::to_wstring(g.code));
    }
    return false;
  }

  bool at(int code, const char* value) const {
    return pos < groups.size() && groups[pos].code == code && groups[pos].value == value;
  }
  int line() const {
    return pos < groups.size() ? groups[pos].line : (groups.empty() ? 0 : groups.back().line);
  }

  // Reads the groups of one object up to the next 0 group: handle, reactors, extension
  // dictionary, owner, fields and extended data.
  struct Raw {
    std::uint64_t handle = 0;
    AcDbObjectId owner;
    bool hasOwner = false;
    AcDbObjectIdArray reactors;
    AcDbObjectId xdict;
    TvxDxfItems body;
    std::vector<int> lines;
    TvxDxfItems xdata;
  };
  bool readRaw(Raw& r) {
    r = Raw();
    bool bodyStarted = false;
    std::wstring app;
    while (pos < groups.size() && groups[pos].code != 0) {
      TvxDxfItem it;
      int ln;
      if (groups[pos].code == 102) {
        std::string v = groups[pos].value;
        ++pos;
        if (v == "{ACAD_REACTORS" || v == "{ACAD_XDICTIONARY" || (!v.empty() && v[0] == '{')) {
          while (pos < groups.size() && groups[pos].code != 102 && groups[pos].code != 0) {
            if (!item(it, ln)) return false;
            if (v == "{ACAD_REACTORS" && it.kind == TvxDxfItem::kId) r.reactors.append(it.id);
            if (v == "{ACAD_XDICTIONARY" && it.kind == TvxDxfItem::kId) r.xdict = it.id;
          }
          if (pos < groups.size() && groups[pos].code == 102) ++pos;
        }
        continue;
      }
      if (groups[pos].code >= 1000) {
        if (groups[pos].code == 1001) {
          std::wstring a;
          if (!decode(groups[pos], a)) return false;
          app = a;
        }
        if (!item(it, ln, app)) return false;
        r.xdata.push_back(it);
        continue;
      }
      if (!item(it, ln)) return false;
      if (!bodyStarted && (it.code == 5 || it.code == 105) && r.handle == 0) {
        r.handle = static_cast<std::uint64_t>(it.i);
        continue;
      }
      if (!bodyStarted && it.code == 330 && !r.hasOwner) {
        r.owner = it.id;
        r.hasOwner = true;
        continue;
      }
      if (it.code == 100) bodyStarted = true;
      r.body.push_back(it);
      r.lines.push_back(ln);
    }
    return true;
  }

  static int valueOf(const TvxDxfItems& body, int code, int def) {
    for (const auto& it : body)
      if (it.code == code && it.kind == TvxDxfItem::kInt) return static_cast<int>(it.i);
    return def;
  }
  static std::wstring stringOf(const TvxDxfItems& body, int code) {
    for (const auto& it : body)
      if (it.code == code && it.kind == TvxDxfItem::kString) return it.str;
    return L"";
  }

  // Makes, binds and fills one object.
  AcDbObject* make(const std::wstring& type, Raw& r, int typeLine, AcDbObject* context) {
    AcRxClass* cls = nullptr;
    if (type == L"POLYLINE")
      cls = (valueOf(r.body, 70, 0) & 8) ? AcDb3dPolyline::desc() : AcDb2dPolyline::desc();
    else if (type == L"VERTEX")
      cls = AcDb3dPolyline::cast(context) ? AcDb3dPolylineVertex::desc() : AcDb2dVertex::desc();
    else if (type == L"INSERT")
      cls = (valueOf(r.body, 70, 1) > 1 || valueOf(r.body, 71, 1) > 1) ? AcDbMInsertBlock::desc()
                                                                       : AcDbBlockReference::desc();
    else if (type == L"DIMENSION")
      cls = tvxDimensionClassFor(valueOf(r.body, 70, 0));
    else
      cls = tvxFindClassByDxfName(type.c_str());
    if (!cls || !cls->tvxCanCreate()) {
      fail(typeLine, L"unknown object type '" + type + L"'");
      return nullptr;
    }
    AcDbObject* o = static_cast<AcDbObject*>(cls->create());
    if (r.handle && impl->stubForHandle(r.handle, false) && impl->stubForHandle(r.handle, false)->obj) {
      delete o;
      fail(typeLine, L"handle " + std::wstring(AcDbHandle(r.handle).value() ? L"" : L"") + L"used twice");
      return nullptr;
    }
    impl->bind(o, r.owner, r.handle);
    o->tvxSetPersistentReactorsRaw(r.reactors);
    o->tvxSetExtDictRaw(r.xdict);
    size_t p = 0;
    std::wstring err;
    if (o->tvxDxfIn(r.body, p, &err) != Acad::eOk) {
      fail(p < r.lines.size() ? r.lines[p] : typeLine, err);
      return nullptr;
    }
    o->tvxSetXDataRaw(r.xdata);
    return o;
  }

  bool readHeader() {
    while (pos < groups.size() && !at(0, "ENDSEC")) {
      if (groups[pos].code != 9) {
        ++pos;
        continue;
      }
      std::wstring name;
      if (!decode(groups[pos], name)) return false;
      ++pos;
      while (pos < groups.size() && groups[pos].code != 9 && groups[pos].code != 0) {
        TvxDxfItem v;
        int ln;
        if (!item(v, ln)) return false;
        if (name == L"$HANDSEED") {
          if (v.kind == TvxDxfItem::kHandle)
            impl->handseed = std::max<std::uint64_t>(impl->handseed, static_cast<std::uint64_t>(v.i));
          continue;
        }
        int dv = TvxDimVarSet::indexOfName(name.c_str());
        if (dv >= 0) {
          const TvxDxfItem& cur = impl->dimvars.item(dv);
          if (cur.kind == TvxDxfItem::kId) {
            pendingDimNames.push_back({dv, v.str});
            continue;
          }
          TvxDxfItem x = v;
          x.code = cur.code;
          if (cur.kind == TvxDxfItem::kReal && x.kind == TvxDxfItem::kInt)
            x.kind = TvxDxfItem::kReal, x.v[0] = double(x.i);
          if (x.kind == cur.kind) impl->dimvars.m_items[dv] = x;
          continue;
        }
        auto h = impl->header.find(name);
        if (h == impl->header.end()) continue;
        TvxDxfItem x = v;
        x.code = h->second.code;
        if (h->second.kind == TvxDxfItem::kPoint2 && x.kind == TvxDxfItem::kPoint3)
          x.kind = TvxDxfItem::kPoint2;
        if (h->second.kind == TvxDxfItem::kPoint3 && x.kind == TvxDxfItem::kPoint2)
          x.kind = TvxDxfItem::kPoint3, x.v[2] = 0;
        if (h->second.kind == TvxDxfItem::kReal && x.kind == TvxDxfItem::kInt)
          x.kind = TvxDxfItem::kReal, x.v[0] = double(x.i);
        if (x.kind != h->second.kind) return fail(ln, L"bad value for header variable " + name);
        h->second = x;
      }
    }
    return true;
  }
  std::vector<std::pair<int, std::wstring>> pendingDimNames;

  bool readTables() {
    while (pos < groups.size() && !at(0, "ENDSEC")) {
      if (!at(0, "TABLE")) return fail(line(), L"TABLE expected");
      ++pos;
      Raw tr;
      if (!readRaw(tr)) return false;
      std::wstring name = stringOf(tr.body, 2);
      AcDbSymbolTable* table = nullptr;
      AcRxClass* tcls = nullptr;
      AcDbObjectId* slot = nullptr;
      if (name == L"BLOCK_RECORD")
        tcls = AcDbBlockTable::desc(), slot = &impl->blockTable;
      else if (name == L"LAYER")
        tcls = AcDbLayerTable::desc(), slot = &impl->layerTable;
      else if (name == L"LTYPE")
        tcls = AcDbLinetypeTable::desc(), slot = &impl->linetypeTable;
      else if (name == L"STYLE")
        tcls = AcDbTextStyleTable::desc(), slot = &impl->textStyleTable;
      else if (name == L"DIMSTYLE")
        tcls = AcDbDimStyleTable::desc(), slot = &impl->dimStyleTable;
      else if (name == L"UCS")
        tcls = AcDbUCSTable::desc(), slot = &impl->ucsTable;
      else if (name == L"VIEW")
        tcls = AcDbViewTable::desc(), slot = &impl->viewTable;
      else if (name == L"VPORT")
        tcls = AcDbViewportTable::desc(), slot = &impl->viewportTable;
      else if (name == L"APPID")
        tcls = AcDbRegAppTable::desc(), slot = &impl->regAppTable;
      else
        return fail(line(), L"unknown table '" + name + L"'");
      table = static_cast<AcDbSymbolTable*>(tcls->create());
      *slot = impl->bind(table, AcDbObjectId(), tr.handle);
      while (pos < groups.size() && !at(0, "ENDTAB")) {
        int typeLine = groups[pos].line;
        std::wstring type;
        if (!decode(groups[pos], type)) return false;
        if (groups[pos].code != 0) return fail(typeLine, L"record expected");
        ++pos;
        Raw r;
        if (!readRaw(r)) return false;
        r.owner = table->objectId();
        AcDbObject* o = make(type, r, typeLine, nullptr);
        if (!o) return false;
        auto* rec = AcDbSymbolTableRecord::cast(o);
        if (!rec || !rec->isKindOf(table->tvxRecordClass()))
          return fail(typeLine, L"record '" + type + L"' in table " + name);
        table->tvxAddRaw(o->objectId(), rec->getName());
      }
      if (pos >= groups.size()) return fail(line(), L"ENDTAB expected");
      ++pos;
      Raw skip;
      if (!readRaw(skip)) return false;
    }
    return true;
  }

  // Entities of one block (or of the ENTITIES section) up to ENDBLK or ENDSEC.
  bool readEntities(AcDbBlockTableRecord* block) {
    AcDbEntity* complex = nullptr;
    while (pos < groups.size() && !at(0, "ENDSEC") && !at(0, "ENDBLK")) {
      int typeLine = groups[pos].line;
      if (groups[pos].code != 0) return fail(typeLine, L"entity expected");
      std::wstring type;
      if (!decode(groups[pos], type)) return false;
      ++pos;
      Raw r;
      if (!readRaw(r)) return false;
      bool sub = type == L"VERTEX" || type == L"ATTRIB" || type == L"SEQEND";
      AcDbBlockTableRecord* owner = block;
      if (sub) {
        if (!complex) return fail(typeLine, type + L" without its POLYLINE or INSERT");
        r.owner = complex->objectId();
      } else if (!block) {
        bool paper = valueOf(r.body, 67, 0) == 1;
        AcDbObjectId space = r.hasOwner && tvxPeekAs<AcDbBlockTableRecord>(r.owner) ? r.owner
                             : paper                                                ? db->paperSpaceId()
                                                                                    : db->modelSpaceId();
        owner = tvxPeekAs<AcDbBlockTableRecord>(space);
        if (!owner) return fail(typeLine, L"no block for the entity");
        r.owner = space;
      } else {
        r.owner = block->objectId();
      }
      AcDbObject* o = make(type, r, typeLine, complex);
      if (!o) return false;
      auto* e = AcDbEntity::cast(o);
      if (!e) return fail(typeLine, L"'" + type + L"' is not an entity");
      if (sub) {
        auto* c = dynamic_cast<TvxComplexEntity*>(complex);
        std::vector<AcDbObjectId> subs = c->tvxSubEntities();
        AcDbObjectId seq = c->tvxSeqEnd();
        if (type == L"SEQEND") {
          seq = o->objectId();
          complex = nullptr;
        } else {
          subs.push_back(o->objectId());
        }
        c->tvxSetSubEntitiesRaw(std::move(subs), seq);
        continue;
      }
      if (complex) return fail(typeLine, L"SEQEND expected");
      owner->tvxAppendRaw(o->objectId());
      bool hasSubs = (type == L"POLYLINE") || (type == L"INSERT" && valueOf(r.body, 66, 0) == 1);
      if (hasSubs) complex = e;
    }
    if (complex) return fail(line(), L"SEQEND expected");
    return true;
  }

  bool readBlocks() {
    while (pos < groups.size() && !at(0, "ENDSEC")) {
      if (!at(0, "BLOCK")) return fail(line(), L"BLOCK expected");
      ++pos;
      Raw r;
      if (!readRaw(r)) return false;
      std::wstring name = stringOf(r.body, 2);
      auto* bt = tvxPeekAs<AcDbBlockTable>(impl->blockTable);
      if (!bt) return fail(line(), L"BLOCKS before the BLOCK_RECORD table");
      AcDbObjectId id;
      if (bt->getAt(name.c_str(), id) != Acad::eOk)
        return fail(line(), L"block '" + name + L"' has no record");
      auto* rec = tvxPeekAs<AcDbBlockTableRecord>(id);
      for (const auto& it : r.body) {
        if (it.code == 10 && (it.kind == TvxDxfItem::kPoint3 || it.kind == TvxDxfItem::kPoint2))
          rec->tvxSetOriginRaw(AcGePoint3d(it.v[0], it.v[1], it.kind == TvxDxfItem::kPoint3 ? it.v[2] : 0));
        if (it.code == 70 && it.kind == TvxDxfItem::kInt) rec->tvxSetFlags(static_cast<Adesk::Int16>(it.i));
        if (it.code == 4 && it.kind == TvxDxfItem::kString) rec->tvxSetCommentsRaw(it.str);
      }
      AcDbObjectId begin(impl->stubForHandle(r.handle ? r.handle : impl->handseed, true));
      bool space = id == db->modelSpaceId() || id == db->paperSpaceId();
      if (!readEntities(space ? nullptr : rec)) return false;
      if (!at(0, "ENDBLK")) return fail(line(), L"ENDBLK expected");
      ++pos;
      Raw e;
      if (!readRaw(e)) return false;
      rec->tvxSetBlockBeginEnd(begin,
                               AcDbObjectId(impl->stubForHandle(e.handle ? e.handle : impl->handseed, true)));
    }
    return true;
  }

  bool readObjects() {
    bool first = true;
    while (pos < groups.size() && !at(0, "ENDSEC")) {
      int typeLine = groups[pos].line;
      std::wstring type;
      if (!decode(groups[pos], type)) return false;
      ++pos;
      Raw r;
      if (!readRaw(r)) return false;
      AcRxClass* cls = tvxFindClassByDxfName(type.c_str());
      if (!cls || !cls->tvxCanCreate() || !cls->isDerivedFrom(AcDbObject::desc()) ||
          cls->isDerivedFrom(AcDbEntity::desc()))
        continue;  // objects the platform does not model are left out
      AcDbObject* o = make(type, r, typeLine, nullptr);
      if (!o) return false;
      if (first && AcDbDictionary::cast(o)) impl->namedDict = o->objectId();
      first = false;
    }
    return true;
  }

  bool run() {
    while (pos < groups.size()) {
      if (at(0, "EOF")) return true;
      if (!at(0, "SECTION")) return fail(line(), L"SECTION expected");
      ++pos;
      if (pos >= groups.size() || groups[pos].code != 2) return fail(line(), L"section name expected");
      std::string name = groups[pos].value;
      ++pos;
      bool ok = true;
      if (name == "HEADER")
        ok = readHeader();
      else if (name == "TABLES")
        ok = readTables();
      else if (name == "BLOCKS")
        ok = readBlocks();
      else if (name == "ENTITIES")
        ok = readEntities(nullptr);
      else if (name == "OBJECTS")
        ok = readObjects();
      else
        while (pos < groups.size() && !at(0, "ENDSEC")) ++pos;
      if (!ok) return false;
      if (!at(0, "ENDSEC")) return fail(line(), L"ENDSEC expected");
      ++pos;
    }
    return fail(line(), L"unexpected end of file (no EOF)");
  }

  // Links that need the whole drawing.
  bool finish() {
    if (impl->blockTable.isNull() || impl->layerTable.isNull() || impl->linetypeTable.isNull() ||
        impl->textStyleTable.isNull() || impl->dimStyleTable.isNull() || impl->regAppTable.isNull())
      return fail(line(), L"the drawing lacks a symbol table");
    if (db->modelSpaceId().isNull() || db->paperSpaceId().isNull())
      return fail(line(), L"the drawing lacks its spaces");
    if (impl->namedDict.isNull()) {
      impl->namedDict = impl->bind(new AcDbDictionary(), AcDbObjectId());
    }
    for (auto& [dv, name] : pendingDimNames) {
      AcDbObjectId id;
      AcDbObjectId table = dv == kTvxDim_DIMTXSTY ? impl->textStyleTable
                           : (dv == kTvxDim_DIMLTYPE || dv == kTvxDim_DIMLTEX1 || dv == kTvxDim_DIMLTEX2)
                               ? impl->linetypeTable
                               : impl->blockTable;
      if (auto* t = tvxPeekAs<AcDbSymbolTable>(table)) t->getAt(name.c_str(), id);
      impl->dimvars.setId(dv, id);
    }
    // Every referenced handle must be an object of the file.
    for (auto& s : impl->stubs)
      if (s->obj) s->obj->tvxAfterRead();
    return true;
  }
};
}  // namespace

Acad::ErrorStatus tvxReadDxf(AcDbDatabase* db, const std::string& text, std::wstring& error) {
  AcDbDatabase fresh(false, true);
  Reader r;
  r.db = &fresh;
  r.impl = tvxImplOf(&fresh);
  r.impl->loading = true;
  bool ok = r.tokenize(text) && (r.pos = 0, r.run()) && r.finish();
  r.impl->loading = false;
  if (!ok) {
    error = r.error.empty() ? L"malformed drawing file" : r.error;
    return Acad::eDwgNeedsRecovery;
  }
  // Take the new contents over wholesale.
  TvxDatabaseImpl* target = tvxImplOf(db);
  TvxDatabaseImpl* src = r.impl;
  target->clear();
  std::swap(target->stubs, src->stubs);
  std::swap(target->order, src->order);
  std::swap(target->byHandle, src->byHandle);
  std::swap(target->header, src->header);
  std::swap(target->dimvars, src->dimvars);
  target->handseed = src->handseed;
  target->blockTable = src->blockTable, target->layerTable = src->layerTable;
  target->linetypeTable = src->linetypeTable, target->textStyleTable = src->textStyleTable;
  target->dimStyleTable = src->dimStyleTable, target->ucsTable = src->ucsTable,
  target->viewTable = src->viewTable;
  target->viewportTable = src->viewportTable, target->regAppTable = src->regAppTable;
  target->namedDict = src->namedDict;
  for (auto& s : target->stubs) {
    s->db = db;
    if (s->obj) s->obj->tvxBind(db, s.get());
  }
  if (target->ucsTable.isNull()) target->ucsTable = target->bind(new AcDbUCSTable(), AcDbObjectId());
  if (target->viewTable.isNull()) target->viewTable = target->bind(new AcDbViewTable(), AcDbObjectId());
  if (target->viewportTable.isNull())
    target->viewportTable = target->bind(new AcDbViewportTable(), AcDbObjectId());
  target->modified = false;
  return Acad::eOk;
}

// ---- native container ----

namespace {
constexpr size_t kHeaderSize = 128;
constexpr size_t kDirAddress = 128;
constexpr char kMarker[8] = {'T', 'V', 'X', 'D', 'W', 'G', '1', 0};
void put32(std::string& b, size_t at, std::uint32_t v) {
  for (int i = 0; i < 4; ++i) b[at + i] = static_cast<char>((v >> (8 * i)) & 0xFF);
}
void put64(std::string& b, size_t at, std::uint64_t v) {
  for (int i = 0; i < 8; ++i) b[at + i] = static_cast<char>((v >> (8 * i)) & 0xFF);
}
std::uint64_t get64(const std::string& b, size_t at) {
  std::uint64_t v = 0;
  for (int i = 0; i < 8; ++i) v |= std::uint64_t(static_cast<unsigned char>(b[at + i])) << (8 * i);
  return v;
}
// A plain preview: a white 64 x 48 picture, 24 bits, as a device-independent bitmap.
std::string blankDib() {
  const int w = 64, h = 48;
  const int stride = w * 3;
  std::string d(40 + stride * h, '\xFF');
  std::memset(&d[0], 0, 40);
  put32(d, 0, 40);
  put32(d, 4, w);
  put32(d, 8, h);
  d[12] = 1, d[13] = 0;   // planes
  d[14] = 24, d[15] = 0;  // bits
  put32(d, 20, stride * h);
  return d;
}
}  // namespace

std::string tvxWriteContainer(AcDbDatabase* db, AcDb::AcDbDwgVersion version) {
  std::string dxf = tvxWriteDxf(db, version);
  std::string dib = db->tvxThumbnailDib().empty() ? blankDib() : db->tvxThumbnailDib();
  const size_t dirSize = 21 + 2 * 9;
  const size_t headerEntryAt = kDirAddress + 48;
  const size_t headerEntrySize = 80;
  const size_t dibAt = headerEntryAt + headerEntrySize;
  const size_t dxfAt = (dibAt + dib.size() + 15) / 16 * 16;
  std::string b(dxfAt, '\0');
  std::memcpy(&b[0], tvxVersionId(version), 6);
  put32(b, 13, static_cast<std::uint32_t>(kDirAddress));
  std::memcpy(&b[32], kMarker, 8);
  put64(b, 40, dxfAt);
  put64(b, 48, dxf.size());
  // Preview directory: 16 sentinel bytes, its size, the entry count, then 9-byte entries.
  static const unsigned char sentinel[16] = {0x1F, 0x25, 0x6D, 0x07, 0xD4, 0x36, 0x28, 0x28,
                                             0x9D, 0x57, 0xCA, 0x3F, 0x9D, 0x44, 0x10, 0x2B};
  std::memcpy(&b[kDirAddress], sentinel, 16);
  put32(b, kDirAddress + 16, static_cast<std::uint32_t>(dirSize));
  b[kDirAddress + 20] = 2;
  b[kDirAddress + 21] = 1;
  put32(b, kDirAddress + 22, static_cast<std::uint32_t>(headerEntryAt));
  put32(b, kDirAddress + 26, static_cast<std::uint32_t>(headerEntrySize));
  b[kDirAddress + 30] = 2;
  put32(b, kDirAddress + 31, static_cast<std::uint32_t>(dibAt));
  put32(b, kDirAddress + 35, static_cast<std::uint32_t>(dib.size()));
  std::memcpy(&b[dibAt], dib.data(), dib.size());
  b += dxf;
  (void)kHeaderSize;
  return b;
}

bool tvxContainerDxf(const std::string& bytes, std::string& dxf, std::wstring& error) {
  if (bytes.size() >= 56 && bytes.compare(0, 4, "AC10") == 0) {
    if (std::memcmp(&bytes[32], kMarker, 8) != 0) {
      error = L"unsupported drawing format";
      return false;
    }
    std::uint64_t at = get64(bytes, 40), len = get64(bytes, 48);
    if (at > bytes.size() || len > bytes.size() - at) {
      error = L"the drawing file is truncated";
      return false;
    }
    dxf.assign(bytes, at, len);
    return true;
  }
  if (bytes.size() >= 4 && bytes.compare(0, 4, "AC10") == 0) {
    error = L"unsupported drawing format";
    return false;
  }
  error = L"not a drawing file";
  return false;
}

// ---- files ----

static bool readFile(const std::string& path, std::string& out) {
  std::ifstream in(path, std::ios::binary);
  if (!in) return false;
  std::ostringstream ss;
  ss << in.rdbuf();
  out = ss.str();
  return true;
}

static bool endsWithNoCase(const std::wstring& s, const wchar_t* suffix) {
  size_t n = std::wcslen(suffix);
  return s.size() >= n && tvxNameEqual(s.substr(s.size() - n), suffix);
}

Acad::ErrorStatus AcDbDatabase::readDwgFile(const ACHAR* fileName, OpenMode, bool, const wchar_t*) {
  if (!fileName || !*fileName) return Acad::eInvalidInput;
  std::string path = tvx_to_posix(fileName);
  std::string bytes;
  if (!readFile(path, bytes)) {
    m_impl->lastError = L"cannot open " + std::wstring(fileName);
    return Acad::eFileNotFound;
  }
  std::string dxf;
  std::wstring err;
  bool isDxfText = bytes.compare(0, 3, "  0") == 0 || bytes.compare(0, 1, "0") == 0 ||
                   bytes.compare(0, 3, "999") == 0 || bytes.compare(0, 2, " 0") == 0;
  if (isDxfText) {
    dxf = std::move(bytes);
  } else if (!tvxContainerDxf(bytes, dxf, err)) {
    m_impl->lastError = err;
    return err == L"unsupported drawing format" ? Acad::eUnsupportedDrawingFormat : Acad::eDwgNeedsRecovery;
  }
  Acad::ErrorStatus es = tvxReadDxf(this, dxf, err);
  if (es != Acad::eOk) {
    m_impl->lastError = err;
    return es;
  }
  if (!isDxfText && bytes.size() > 140) {
    // Keep the stored preview.
    std::uint32_t dibAt = 0, dibSize = 0;
    for (int i = 0; i < 4; ++i)
      dibAt |= std::uint32_t(static_cast<unsigned char>(bytes[128 + 31 + i])) << (8 * i);
    for (int i = 0; i < 4; ++i)
      dibSize |= std::uint32_t(static_cast<unsigned char>(bytes[128 + 35 + i])) << (8 * i);
    if (dibAt + static_cast<std::uint64_t>(dibSize) <= bytes.size())
      m_impl->thumbnail.assign(bytes, dibAt, dibSize);
  }
  m_impl->fileName = fileName;
  m_impl->lastError.clear();
  return Acad::eOk;
}

Acad::ErrorStatus AcDbDatabase::dxfIn(const ACHAR* dxfFilename, const ACHAR*) {
  return readDwgFile(dxfFilename);
}

// Writes a file safely: a temporary file in the same folder, the old file kept as ".bak", then the
// rename, so that a crash never leaves the drawing half written.
// The old file stays whole until the new one is on disk (see win/savefile.h); the previous
// drawing is kept as "<name>.bak".
static Acad::ErrorStatus writeSafely(const std::wstring& fileName, const std::string& bytes, bool keepBak,
                                     std::wstring& error) {
  std::string path = tvx_to_posix(fileName.c_str());
  std::string bak;
  if (keepBak) {
    bak = path;
    size_t dot = bak.find_last_of('.');
    size_t slash = bak.find_last_of('/');
    if (dot != std::string::npos && (slash == std::string::npos || dot > slash)) bak.erase(dot);
    bak += ".bak";
  }
  int rc = tvx_save_file(path, bytes, bak);
  if (rc == 0) return Acad::eOk;
  error = L"cannot write " + fileName + (rc == EACCES ? L": read-only" : rc == EISDIR ? L": a folder" : L"");
  return Acad::eFileAccessErr;
}

Acad::ErrorStatus AcDbDatabase::saveAs(const ACHAR* fileName, bool bak, AcDb::AcDbDwgVersion ver,
                                       const void*) {
  if (!fileName || !*fileName) return Acad::eInvalidInput;
  std::wstring name = fileName;
  std::string bytes = endsWithNoCase(name, L".dxf") ? tvxWriteDxf(this, ver) : tvxWriteContainer(this, ver);
  Acad::ErrorStatus es = writeSafely(name, bytes, bak, m_impl->lastError);
  if (es != Acad::eOk) return es;
  m_impl->fileName = name;
  m_impl->modified = false;
  return Acad::eOk;
}

Acad::ErrorStatus AcDbDatabase::save() {
  if (m_impl->fileName.empty()) return Acad::eNoDatabase;
  return saveAs(m_impl->fileName.c_str());
}

Acad::ErrorStatus AcDbDatabase::dxfOut(const ACHAR* fileName, int, AcDb::AcDbDwgVersion ver, bool) {
  if (!fileName || !*fileName) return Acad::eInvalidInput;
  return writeSafely(fileName, tvxWriteDxf(this, ver), false, m_impl->lastError);
}

bool acdbGetPreviewBitmapFromDwg(const ACHAR* name, void*, void*) {
  if (!name) return false;
  std::string bytes;
  if (!readFile(tvx_to_posix(name), bytes) || bytes.size() < 170 || bytes.compare(0, 4, "AC10") != 0)
    return false;
  std::size_t at = 0;  // wide enough that the bound checks below cannot wrap
  for (int i = 0; i < 4; ++i) at |= std::size_t(static_cast<unsigned char>(bytes[13 + i])) << (8 * i);
  if (at + 39 > bytes.size()) return false;
  int count = static_cast<unsigned char>(bytes[at + 20]);
  for (int k = 0; k < count && at + 21 + 9 * (k + 1) <= bytes.size(); ++k)
    if (bytes[at + 21 + 9 * k] == 2 || bytes[at + 21 + 9 * k] == 6) return true;
  return false;
}

Acad::ErrorStatus acdbMakeDrawingPreview(AcDbDatabase* db, const void*) {
  if (!db) return Acad::eNoDatabase;
  db->tvxSetThumbnailDib(blankDib());
  return Acad::eOk;
}
