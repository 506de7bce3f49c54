// DXF writer: the whole drawing as ASCII DXF, header first.
#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <map>
#include <set>
#include <string_view>
#include <unordered_map>

#include "db/dbdict.h"
#include "db/dbdim.h"
#include "db/dbents.h"
#include "db/dbopaque.h"
#include "db/dxffile.h"
#include "db/dxftext.h"
#include "db/internal.h"
#include "db/region_body.h"

// ---- writer ----

namespace {
struct Writer {
  std::string out;
  TvxDxfItems scratch;
  AcDbDatabase* db = nullptr;
  // Versions before R2007 are read in their code page: text outside ASCII goes as "\U+XXXX".
  bool escapeText = false;
  // From R2013 modeler bodies go to the ACDSDATA section.
  bool bodiesApart = false;
  TvxModelerBodies bodies;
  // Group codes right-aligned in three columns, as every writer does.
  void code(int c) {
    char buf[16] = {' ', ' ', ' '};
    if (c >= 0 && c < 1000) {
      buf[2] = static_cast<char>('0' + c % 10);
      if (c >= 10) buf[1] = static_cast<char>('0' + c / 10 % 10);
      if (c >= 100) buf[0] = static_cast<char>('0' + c / 100);
      buf[3] = '\r', buf[4] = '\n';
      out.append(buf, 5);
      return;
    }
    char* e = std::to_chars(buf, buf + sizeof buf, c).ptr;
    for (std::ptrdiff_t n = e - buf; n < 3; ++n) out += ' ';
    out.append(buf, static_cast<size_t>(e - buf));
    out += "\r\n";
  }
  void str(int c, std::wstring_view s) {
    code(c);
    for (wchar_t ch : s) {
      // Control characters use the caret notation of the format ("^J"); a caret itself is "^ ".
      if (ch >= 32 && ch < 0x80 && ch != L'^')
        out += static_cast<char>(ch);
      else if (ch < 32)
        out += '^', out += static_cast<char>(ch + 64);
      else if (ch == L'^')
        out += "^ ";
      else if (escapeText)
        out += tvxEscapeNonAscii(std::wstring(1, ch));
      else
        tvxAppendUtf8(out, ch);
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
    char* e = std::to_chars(buf, buf + sizeof buf, v).ptr;
    out.append(buf, static_cast<size_t>(e - buf));
    bool plain = true;
    for (const char* p = buf; p != e && plain; ++p) plain = *p != '.' && *p != 'e' && *p != 'E' && *p != 'n';
    if (plain) out += ".0";
    out += "\r\n";
  }
  void integer(int c, std::int64_t v) {
    code(c);
    char buf[24];
    out.append(buf, static_cast<size_t>(std::to_chars(buf, buf + sizeof buf, v).ptr - buf));
    out += "\r\n";
  }
  void handle(int c, std::uint64_t h) {
    code(c);
    char buf[24];
    char* e = std::to_chars(buf, buf + sizeof buf, h, 16).ptr;
    for (char* p = buf; p != e; ++p)
      if (*p >= 'a') *p = static_cast<char>(*p - 'a' + 'A');
    out.append(buf, static_cast<size_t>(e - buf));
    out += "\r\n";
  }
  bool written(AcDbObjectId id) const {
    return !id.isNull() && id.stub()->obj && !id.isErased() && !id.stub()->unappended && id.stub()->db == db;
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
void writeClasses(Writer& w, AcDbDatabase* db, AcDb::AcDbDwgVersion version) {
  TvxDatabaseImpl* impl = tvxImplOf(db);
  std::unordered_map<std::wstring_view, int> counts;
  for (AcDbStub* s : impl->order)
    if (s->obj && !s->erased && !s->unappended) ++counts[tvxDxfNameOf(s->obj)];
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
  // One list for every object: its room is kept from one to the next.
  TvxDxfItems& items = w.scratch;
  items.clear();
  o->tvxDxfOut(items);
  if (w.bodiesApart) tvxMoveBodyToSection(o, items, w.bodies);
  for (const auto& it : items) w.item(it);
  items.clear();
  writeXData(w, o);
}

void writeEntity(Writer& w, const AcDbEntity* e) {
  writeObjectHead(w, e, tvxDxfNameOf(e));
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
  tvxStoreAnnotationScale(db);
  Writer w;
  w.db = db;
  w.escapeText = version < AcDb::kDHL_AC1021;
  w.bodiesApart = version >= AcDb::kDHL_AC1027;
  // About 130 bytes an object: growing a large drawing's text step by step copies it many times.
  w.out.reserve(std::max<size_t>(1 << 16, impl->order.size() * 130));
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
    // Kept in the variable dictionary, not in the header.
    if (name == L"$CANNOSCALE") continue;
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

  writeClasses(w, db, version);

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
      auto path = impl->xrefPaths.find(id.stub());
      w.str(1, path == impl->xrefPaths.end() ? L"" : path->second.c_str());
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
    if (!*tvxDxfNameOf(o)) continue;
    if (s == db->namedObjectsDictionaryId().stub())
      objects.insert(objects.begin(), o);
    else
      objects.push_back(o);
  }
  for (AcDbObject* o : objects) {
    writeObjectHead(w, o, tvxDxfNameOf(o));
    writeObjectBody(w, o);
  }
  w.raw(0, "ENDSEC");
  for (const auto& it : tvxAcdsDataSection(w.bodies)) w.item(it);
  w.raw(0, "EOF");
  return std::move(w.out);
}

