#include "purge.h"

#include <cmath>
#include <vector>

#include "host_automation_calls.h"
#include "symbols_module.h"
#include "tvx_settings.h"

namespace {

struct KindRow {
  const TCHAR* name;
  const TCHAR* status;
};
// Indexed directly by TvxPurgeKind, so the rows must stay in the order of that enum. A kind added
// there needs its row at the same place here.
const KindRow kKinds[kPurgeKindCount] = {
    {L"ﾌﾞﾛｯｸ", L"処理中です．．．[ ﾌﾞﾛｯｸ ]"},
    {L"画層", L"処理中です．．．[ 画層 ]"},
    {L"文字ｽﾀｲﾙ", L"処理中です．．．[ 文字ｽﾀｲﾙ ]"},
    {L"寸法ｽﾀｲﾙ", L"処理中です．．．[ 寸法ｽﾀｲﾙ ]"},
    {L"線種", L"処理中です．．．[ 線種 ]"},
    {L"ｼｪｲﾌﾟ", L"処理中です．．．[ ｼｪｲﾌﾟ ]"},
    {L"ﾏﾙﾁﾗｲﾝ ｽﾀｲﾙ", L"処理中です．．．[ ﾏﾙﾁﾗｲﾝ ｽﾀｲﾙ ]"},
};

// Indexed by the result of Tvx_PurgeInvalidKind less one, as 0 there means keep: a leader gives 3
// and is reported with entry 2.
const TCHAR* const kInvalidNames[4] = {L"空文字ﾃﾞｰﾀ", L"無効ﾎﾟﾘﾗｲﾝ", L"無効引出し線", L"無効な点"};

constexpr TCHAR kArrowStandIn[] = L"TempArrw";

// One arrow INSERT of a dimension's block as it stood before the swap. The placement values matter
// only when the block has to be inserted again from its file; the rename back needs just the block
// name and the entity name.
struct ArrowRecord {
  CString block;
  ads_name insert;
  ads_point at;
  double xScale;
  double yScale;
  double rotation;
};
// Filled by Tvx_DetachDimensionArrows and read by Tvx_RestoreDimensionArrows. Neither empties it,
// so Tvx_PurgeDrawing clears it before and after; otherwise entity names of an earlier run would
// be used again.
std::vector<ArrowRecord> g_arrows;

void SetMessage(const TCHAR* text) {
  if (CMDIFrameWnd* frame = acedGetAcadFrame()) frame->SetMessageText(text);
}

// Returns the first match, or null for a null list, so callers may pass the result of acdbEntGet
// unchecked. The result points into the list and must not be used after acutRelRb.
const resbuf* Find(const resbuf* rb, int code) {
  for (; rb; rb = rb->rbnext)
    if (rb->restype == code) return rb;
  return nullptr;
}

CString StringOf(const resbuf* data, int code) {
  const resbuf* rb = Find(data, code);
  return rb && rb->resval.rstring ? CString(rb->resval.rstring) : CString();
}

// A record's or dictionary entry's group value; empty when it has none.
CString ObjectString(AcDbObjectId id, int code) {
  ads_name name;
  if (acdbGetAdsName(name, id) != Acad::eOk) return CString();
  resbuf* data = acdbEntGet(name);
  CString text = StringOf(data, code);
  acutRelRb(data);
  return text;
}

// Group 70 of the record, or 0 when the record has none or its data cannot be read; PurgeKind then
// takes a text style record for an ordinary style, not a shape.
int ObjectFlags(AcDbObjectId id) {
  ads_name name;
  if (acdbGetAdsName(name, id) != Acad::eOk) return 0;
  resbuf* data = acdbEntGet(name);
  const resbuf* rb = Find(data, 70);
  int flags = rb ? rb->resval.rint : 0;
  acutRelRb(data);
  return flags;
}

// Appends the ids of all records of the kind's table. Text styles and shape files share one symbol
// table, so both kinds collect the same ids and PurgeKind separates them; multiline styles live in
// a dictionary and need their own iterator. False means that the container did not open.
bool CollectTable(AcDbDatabase* db, int kind, AcDbObjectIdArray& ids) {
  AcDbObjectId tableId;
  switch (kind) {
    case kPurgeBlocks: tableId = db->blockTableId(); break;
    case kPurgeLayers: tableId = db->layerTableId(); break;
    case kPurgeTextStyles:
    case kPurgeShapes: tableId = db->textStyleTableId(); break;
    case kPurgeDimStyles: tableId = db->dimStyleTableId(); break;
    case kPurgeLinetypes: tableId = db->linetypeTableId(); break;
    default: break;
  }
  if (kind == kPurgeMlineStyles) {
    AcDbDictionary* dict = nullptr;
    if (acdbOpenObject(dict, db->mLStyleDictionaryId(), AcDb::kForRead) != Acad::eOk) return false;
    AcDbDictionaryIterator* it = dict->newIterator();
    for (; it && !it->done(); it->next()) ids.append(it->objectId());
    delete it;
    dict->close();
    return true;
  }
  AcDbSymbolTable* table = nullptr;
  if (acdbOpenObject(table, tableId, AcDb::kForRead) != Acad::eOk) return false;
  AcDbSymbolTableIterator* it = nullptr;
  if (table->newIterator(it) == Acad::eOk) {
    for (; !it->done(); it->step()) {
      AcDbObjectId id;
      if (it->getRecordId(id) == Acad::eOk) ids.append(id);
    }
    delete it;
  }
  table->close();
  return true;
}

bool Erase(AcDbObjectId id) {
  AcDbObject* obj = nullptr;
  if (acdbOpenObject(obj, id, AcDb::kForWrite) != Acad::eOk) return false;
  Acad::ErrorStatus es = obj->erase();
  obj->close();
  return es == Acad::eOk;
}

void PurgeKind(AcDbDatabase* db, int kind) {
  const KindRow& row = kKinds[kind];
  SetMessage(row.status);
  AcDbObjectIdArray ids;
  if (!CollectTable(db, kind, ids)) return;
  int printed = 0;
  // purge() strikes from the array the ids that are still referenced, so the loop below sees only
  // the unused ones; it erases nothing itself.
  if (!ids.isEmpty() && db->purge(ids) == Acad::eOk) {
    for (const AcDbObjectId& id : ids) {
      if (kind == kPurgeTextStyles || kind == kPurgeShapes) {
        // Bit 1 of group 70 marks a text style record that stands for a shape file. With flags 1
        // the record is passed over in the text style run and taken in the shape run; with flags 0
        // it is the other way round.
        bool shape = (ObjectFlags(id) & 1) != 0;
        if (shape != (kind == kPurgeShapes)) continue;
      }
      // A shape file record carries no style name in group 2, so its file name in group 3 is shown
      // instead.
      CString shown = ObjectString(id, kind == kPurgeShapes ? 3 : 2);
      acutPrintf(L"\n%s \"%s\" 削除中", row.name, static_cast<const TCHAR*>(shown));
      ++printed;
      Erase(id);
    }
  }
  if (printed > 0)
    acutPrintf(L"\n %d %s が名前削除されました", printed, row.name);
  else
    acutPrintf(L"\n名前削除する %s はありません", row.name);
}

// Vertices of the POLYLINE whose name is given: the VERTEX entities up to its SEQEND.
int PolylineVertices(const ads_name polyline) {
  // acdbEntNext steps from the POLYLINE into its own subentities. With two vertices it meets
  // VERTEX, VERTEX and SEQEND, and the count ends at 2.
  int count = 0;
  ads_name at = {polyline[0], polyline[1]};
  for (;;) {
    ads_name next;
    if (acdbEntNext(at, next) != RTNORM) break;
    resbuf* data = acdbEntGet(next);
    CString type = StringOf(data, 0);
    acutRelRb(data);
    if (type.CompareNoCase(L"VERTEX") != 0) break;
    ++count;
    at[0] = next[0];
    at[1] = next[1];
  }
  return count;
}

// Selects the candidate types over the whole drawing, lets Tvx_PurgeInvalidKind judge each one and
// deletes those with a kind above 0. The four totals are printed even when nothing was found.
void RemoveInvalidEntities() {
  resbuf* filter = acutBuildList(-4, L"<OR", RTDXF0, L"TEXT", RTDXF0, L"MTEXT", RTDXF0, L"POLYLINE", RTDXF0, L"LWPOLYLINE", RTDXF0, L"LEADER",
                                 RTDXF0, L"POINT", -4, L"OR>", RTNONE);
  ads_name ss;
  int counts[4] = {0, 0, 0, 0};
  if (acedSSGet(L"X", nullptr, nullptr, filter, ss) == RTNORM) {
    Adesk::Int32 total = 0;
    acedSSLength(ss, &total);
    for (Adesk::Int32 i = 0; i < total; ++i) {
      if (i % 100 == 0) {
        CString status;
        status.Format(L"処理中 (%d / %d)", static_cast<int>(i + 1), static_cast<int>(total));
        SetMessage(status);
      }
      ads_name ent;
      if (acedSSName(ss, i, ent) != RTNORM) continue;
      resbuf* data = acdbEntGet(ent);
      // Only the old-style POLYLINE keeps its vertices in separate entities; an LWPOLYLINE has
      // them in its own data, so it is passed with 0 and counted by the callee.
      int vertices = StringOf(data, 0).CompareNoCase(L"POLYLINE") == 0 ? PolylineVertices(ent) : 0;
      int kind = Tvx_PurgeInvalidKind(data, vertices);
      acutRelRb(data);
      if (kind > 0 && acdbEntDel(ent) == RTNORM) ++counts[kind - 1];
    }
    acedSSFree(ss);
  }
  acutRelRb(filter);
  for (int k = 0; k < 4; ++k) acutPrintf(L"\n%d 件の%sを削除しました。", counts[k], kInvalidNames[k]);
}

void EraseNamelessBlocks(AcDbDatabase* db) {
  SetMessage(L"不正ﾃﾞｰﾀ取り込み中!!  しばらくお待ち下さい");
  AcDbBlockTable* table = nullptr;
  if (db->getBlockTable(table, AcDb::kForRead) != Acad::eOk) return;
  // The ids are gathered first and erased after the iterator, the records and the table are
  // closed, because Erase has to open each record for write.
  std::vector<AcDbObjectId> nameless;
  AcDbBlockTableIterator* it = nullptr;
  if (table->newIterator(it) == Acad::eOk) {
    for (; !it->done(); it->step()) {
      AcDbBlockTableRecord* rec = nullptr;
      if (it->getRecord(rec, AcDb::kForRead) != Acad::eOk) continue;
      const ACHAR* name = nullptr;
      rec->getName(name);
      if (!name || !*name) nameless.push_back(rec->objectId());
      rec->close();
    }
    delete it;
  }
  table->close();
  for (auto id = nameless.rbegin(); id != nameless.rend(); ++id) Erase(*id);
}

// The entities of a block by its name, in order.
std::vector<AcDbObjectId> BlockEntities(AcDbDatabase* db, const TCHAR* name) {
  // Returns ids instead of open objects: everything is closed again before the caller runs
  // commands and changes these entities.
  std::vector<AcDbObjectId> out;
  AcDbBlockTable* table = nullptr;
  if (db->getBlockTable(table, AcDb::kForRead) != Acad::eOk) return out;
  AcDbBlockTableRecord* rec = nullptr;
  if (table->getAt(name, rec, AcDb::kForRead) == Acad::eOk) {
    AcDbBlockTableRecordIterator* it = nullptr;
    if (rec->newIterator(it) == Acad::eOk) {
      for (; !it->done(); it->step()) {
        AcDbObjectId id;
        if (it->getEntityId(id) == Acad::eOk) out.push_back(id);
      }
      delete it;
    }
    rec->close();
  }
  table->close();
  return out;
}

bool HasBlock(const TCHAR* name) {
  resbuf* rb = acdbTblSearch(L"BLOCK", name, 0);
  acutRelRb(rb);
  return rb != nullptr;
}

// Replaces group 2 of an entity and writes the data back.
bool RenameInsert(const ads_name ent, const TCHAR* block) {
  resbuf* data = acdbEntGet(ent);
  bool done = false;
  for (resbuf* rb = data; rb; rb = rb->rbnext)
    if (rb->restype == 2) {
      // The list owns its strings and acutRelRb frees them, so the old name is released and the
      // new one allocated with the matching acut functions. Only the first group 2 is replaced.
      acutDelString(rb->resval.rstring);
      rb->resval.rstring = acutNewString(block);
      done = acdbEntMod(data) == RTNORM;
      break;
    }
  acutRelRb(data);
  return done;
}

}  // namespace

const TCHAR* Tvx_PurgeKindName(int kind) {
  return kind >= 0 && kind < kPurgeKindCount ? kKinds[kind].name : L"";
}

// Works on the data list alone and changes nothing; the type in group 0 selects the test. Text of
// nothing but white space counts as empty, a polyline needs at least two vertices, a leader at
// least one, and types not tested here are kept.
int Tvx_PurgeInvalidKind(const resbuf* data, int polylineVertices) {
  CString type = StringOf(data, 0);
  if (type.CompareNoCase(L"TEXT") == 0 || type.CompareNoCase(L"MTEXT") == 0) {
    // A long MTEXT runs over groups 3 before its group 1: the whole contents decide.
    CString contents;
    for (const resbuf* rb = data; rb; rb = rb->rbnext)
      if ((rb->restype == 3 && type.CompareNoCase(L"MTEXT") == 0) || rb->restype == 1)
        contents += rb->resval.rstring ? rb->resval.rstring : L"";
    contents.TrimRight();
    return contents.IsEmpty() ? 1 : 0;
  }
  if (type.CompareNoCase(L"POLYLINE") == 0) return polylineVertices <= 1 ? 2 : 0;
  if (type.CompareNoCase(L"LWPOLYLINE") == 0) {
    int vertices = 0;
    for (const resbuf* rb = data; rb; rb = rb->rbnext)
      if (rb->restype == 10) ++vertices;
    return vertices <= 1 ? 2 : 0;
  }
  if (type.CompareNoCase(L"LEADER") == 0) return Find(data, 10) ? 0 : 3;
  if (type.CompareNoCase(L"POINT") == 0) {
    // A visibility group decides alone: 1 removes the point, 0 keeps it even at the origin.
    // Without that group the distance from the origin decides: (0.0003, 0.0004, 0) lies 0.0005
    // away and goes, (0.003, 0.004, 0) lies 0.005 away and stays.
    if (const resbuf* visibility = Find(data, 60)) return visibility->resval.rint == 1 ? 4 : 0;
    const resbuf* at = Find(data, 10);
    if (!at) return 0;
    const double* p = at->resval.rpoint;
    return std::sqrt(p[0] * p[0] + p[1] * p[1] + p[2] * p[2]) <= 0.001 ? 4 : 0;
  }
  return 0;
}

CString Tvx_DetachDimensionArrows() {
  TCHAR temp[MAX_PATH] = L"";
  acedGetEnv(L"TempDirectory", temp);
  CString folder = temp;
  if (!folder.IsEmpty() && folder.Right(1) != L"\\") folder += L"\\";

  resbuf* filter = acutBuildList(RTDXF0, L"DIMENSION", RTNONE);
  ads_name ss;
  int found = acedSSGet(L"X", nullptr, nullptr, filter, ss);
  acutRelRb(filter);
  if (found != RTNORM) return folder;
  Adesk::Int32 count = 0;
  acedSSLength(ss, &count);
  if (count > 0 && acedCommandS(RTSTR, L"_.INSERT", RTSTR, kArrowStandIn, RTSTR, L"S", RTREAL, 1.0, RTSTR, L"R", RTREAL,
                                0.0, RTSTR, L"0,0", RTNONE) == RTNORM) {
    acedCommandS(RTNONE);
    ads_name last;
    if (acdbEntLast(last) == RTNORM) acdbEntDel(last);
  }
  AcDbDatabase* db = acdbHostApplicationServices()->workingDatabase();
  for (Adesk::Int32 i = 0; i < count; ++i) {
    ads_name dim;
    if (acedSSName(ss, i, dim) != RTNORM) continue;
    resbuf* dimData = acdbEntGet(dim);
    CString dimBlock = StringOf(dimData, 2);
    acutRelRb(dimData);
    if (dimBlock.IsEmpty()) continue;
    // A dimension's picture lies in the block named by its group 2, and the arrows are INSERT
    // entities in there, out of reach of a selection in the drawing.
    for (AcDbObjectId id : BlockEntities(db, dimBlock)) {
      ads_name ent;
      if (acdbGetAdsName(ent, id) != Acad::eOk) continue;
      resbuf* data = acdbEntGet(ent);
      if (StringOf(data, 0).CompareNoCase(L"INSERT") != 0) {
        acutRelRb(data);
        continue;
      }
      CString arrow = StringOf(data, 2);
      resbuf* definition = acdbTblSearch(L"BLOCK", arrow, 0);
      CString layer = StringOf(definition, 8);
      acutRelRb(definition);
      if (!definition || arrow.CompareNoCase(kArrowStandIn) == 0 || layer.CompareNoCase(L"0") == 0) {
        acutRelRb(data);
        continue;
      }
      CString path = folder + arrow + L".dwg";
      // WBLOCK asks before it replaces a file, so an existing one needs the extra Y. Two inserts
      // of the same arrow show both cases: the first creates the file, the second finds it and
      // answers Y.
      int rc = GetFileAttributesW(path) != INVALID_FILE_ATTRIBUTES
                   ? acedCommandS(RTSTR, L"_.WBLOCK", RTSTR, static_cast<const TCHAR*>(path), RTSTR, L"Y", RTSTR,
                                  static_cast<const TCHAR*>(arrow), RTNONE)
                   : acedCommandS(RTSTR, L"_.WBLOCK", RTSTR, static_cast<const TCHAR*>(path), RTSTR,
                                  static_cast<const TCHAR*>(arrow), RTNONE);
      if (rc == RTNORM && acedCommandS(RTNONE) == RTNORM) {
        ArrowRecord record;
        record.block = arrow;
        record.insert[0] = ent[0];
        record.insert[1] = ent[1];
        const resbuf* at = Find(data, 10);
        for (int k = 0; k < 3; ++k) record.at[k] = at ? at->resval.rpoint[k] : 0.0;
        const resbuf* x = Find(data, 41);
        record.xScale = x ? x->resval.rreal : 1.0;
        // The Y scale counts only when it follows the X scale directly; otherwise it equals the X
        // scale, so a lone group 41 of 2.0 gives 2.0 for both.
        record.yScale = x && x->rbnext && x->rbnext->restype == 42 ? x->rbnext->resval.rreal : record.xScale;
        const resbuf* rotation = Find(data, 50);
        record.rotation = rotation ? rotation->resval.rreal : 0.0;
        g_arrows.push_back(record);
      }
      acutRelRb(data);
      // The swap comes after the block is written and the record filled, both of which need the
      // insert's original name.
      RenameInsert(ent, kArrowStandIn);
    }
  }
  acedSSFree(ss);
  return folder;
}

void Tvx_RestoreDimensionArrows(const CString& tempFolder) {
  for (const ArrowRecord& record : g_arrows) {
    // Several records may name the same block. Once it is defined, because the purge left it or an
    // earlier record brought it back, no further insertion is needed.
    if (!HasBlock(record.block)) {
      CString path = tempFolder + record.block;
      ads_name before;
      // The last entity is noted beforehand so that only one added by the insertion is deleted,
      // never an entity that was there already.
      bool hadLast = acdbEntLast(before) == RTNORM;
      if (acedCommandS(RTSTR, L"_.INSERT", RTSTR, static_cast<const TCHAR*>(path), RTSTR, L"NON", RT3DPOINT, record.at,
                       RTREAL, record.xScale, RTREAL, record.yScale, RTREAL, record.rotation, RTNONE) == RTNORM) {
        acedCommandS(RTNONE);
        // The reference the insertion leaves would be a stray insert at the arrow's place.
        ads_name last;
        if (acdbEntLast(last) == RTNORM && (!hadLast || last[0] != before[0] || last[1] != before[1]))
          acdbEntDel(last);
      }
    }
    RenameInsert(record.insert, record.block);
  }
}

void Tvx_PurgeDrawing() {
  int select = Tvx_GetCfgCmnInt(L"PurgeSelect", 0);
  AcDbDatabase* db = acdbHostApplicationServices()->workingDatabase();
  if (!db) return;
  Tvx_AuditActiveDocument();
  CString tempFolder;
  // Kind 0 first detaches the arrows and the extra round after the last kind restores them,
  // whatever the setting selects. Blocks are purged first, so a layer used only inside an erased
  // block is already free when the layers are tested.
  for (int kind = 0; kind <= kPurgeKindCount; ++kind) {
    if (kind == 0) {
      g_arrows.clear();
      tempFolder = Tvx_DetachDimensionArrows();
    }
    if (kind == kPurgeKindCount) {
      Tvx_RestoreDimensionArrows(tempFolder);
      g_arrows.clear();
      break;
    }
    // A setting of 5 has bits 0 and 2, so blocks and text styles are purged and the other kinds
    // skipped.
    if (!(select & (1 << kind))) continue;
    PurgeKind(db, kind);
  }
  // These two steps do not depend on the setting: they also run when it is 0.
  RemoveInvalidEntities();
  EraseNamelessBlocks(db);
  acedRestoreStatusBar();
}

void Tvx_CmdPurgeM() {
  Tvx_PurgeDrawing();
}
