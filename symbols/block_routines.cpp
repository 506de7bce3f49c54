#include "block_routines.h"

#include <cwchar>
#include <memory>

#include "tvx_numeric.h"
#include "tvx_scale.h"
#include "tvx_settings.h"
#include "tvx_sysvars.h"

CString Tvx_FileTitle(const TCHAR* path) {
  if (!path) return CString();
  TCHAR fname[_MAX_FNAME] = L"";
  _wsplitpath(path, nullptr, nullptr, fname, nullptr);
  return CString(fname);
}

namespace {

AcDbDatabase* WorkingDb() {
  return acdbHostApplicationServices()->workingDatabase();
}

bool HasExtension(const TCHAR* path, const TCHAR* ext) {
  TCHAR e[_MAX_EXT] = L"";
  _wsplitpath(path, nullptr, nullptr, nullptr, e);
  return _wcsicmp(e, ext) == 0;
}

// A drawing file read into a database of its own.
std::unique_ptr<AcDbDatabase> ReadDrawing(const TCHAR* path) {
  auto db = std::make_unique<AcDbDatabase>(false, true);
  Acad::ErrorStatus es = HasExtension(path, L".dxf") ? db->dxfIn(path)
                                                      : db->readDwgFile(path, AcDbDatabase::kForReadAndAllShare);
  if (es != Acad::eOk) db.reset();
  return db;
}

bool BlockIdOf(const TCHAR* name, AcDbObjectId& id) {
  AcDbDatabase* db = WorkingDb();
  AcDbBlockTable* table = nullptr;
  if (!db || !name || db->getBlockTable(table, AcDb::kForRead) != Acad::eOk) return false;
  bool found = table->getAt(name, id) == Acad::eOk;
  table->close();
  return found;
}

bool BlockName(AcDbObjectId id, CString& name) {
  AcDbBlockTableRecord* record = nullptr;
  if (acdbOpenObject(record, id, AcDb::kForRead) != Acad::eOk) return false;
  const ACHAR* text = nullptr;
  bool ok = record->getName(text) == Acad::eOk && text;
  if (ok) name = text;
  record->close();
  return ok;
}

// Visits the references among the block's entities; the visitor gets each opened reference.
template <typename Visit>
bool ForEachReference(AcDbObjectId blockId, Visit visit) {
  AcDbBlockTableRecord* record = nullptr;
  if (acdbOpenObject(record, blockId, AcDb::kForRead) != Acad::eOk) return false;
  AcDbBlockTableRecordIterator* it = nullptr;
  if (record->newIterator(it) != Acad::eOk || !it) {
    record->close();
    return false;
  }
  for (; !it->done(); it->step()) {
    AcDbEntity* entity = nullptr;
    if (it->getEntity(entity, AcDb::kForRead) != Acad::eOk) continue;
    if (auto* ref = AcDbBlockReference::cast(entity)) visit(ref);
    entity->close();
  }
  delete it;
  record->close();
  return true;
}

int CountIn(AcDbObjectId blockId, const CString& name, int depth) {
  int count = 0;
  // A block cannot hold itself; the bound only guards against a damaged drawing.
  if (depth > 64) return 0;
  ForEachReference(blockId, [&](AcDbBlockReference* ref) {
    AcDbObjectId own = ref->blockTableRecord();
    CString refName;
    if (BlockName(Tvx_DynamicBlockOf(ref), refName) && refName.CompareNoCase(name) == 0)
      ++count;
    else
      count += CountIn(own, name, depth + 1);
  });
  return count;
}

// Depth first, each name once; the block is closed before its nested blocks are walked.
void CollectNested(AcDbObjectId blockId, CStringArray& names, int depth) {
  if (depth > 64) return;
  CStringArray found;
  ForEachReference(blockId, [&](AcDbBlockReference* ref) {
    CString name;
    if (BlockName(ref->blockTableRecord(), name)) found.Add(name);
  });
  for (INT_PTR i = 0; i < found.GetSize(); ++i) {
    if (Tvx_FindNoCase(found[i], names) >= 0) continue;
    names.Add(found[i]);
    AcDbObjectId nested;
    if (BlockIdOf(found[i], nested)) CollectNested(nested, names, depth + 1);
  }
}

}  // namespace

bool Tvx_BlockHasAttdefs(const TCHAR* blockName, bool* hasAttdefs) {
  AcDbObjectId id;
  if (!BlockIdOf(blockName, id)) return false;
  AcDbBlockTableRecord* record = nullptr;
  if (acdbOpenObject(record, id, AcDb::kForRead) != Acad::eOk) return false;
  if (hasAttdefs) *hasAttdefs = record->hasAttributeDefinitions();
  record->close();
  return true;
}

AcDbObjectId Tvx_DefineBlockFromFile(const TCHAR* path, TCHAR* name, size_t nameSize) {
  CString title = Tvx_FileTitle(path);
  AcDbObjectId id;
  if (title.IsEmpty()) return id;
  if (!BlockIdOf(title, id)) {
    std::unique_ptr<AcDbDatabase> source = ReadDrawing(path);
    AcDbDatabase* db = WorkingDb();
    if (!source || !db || db->insert(id, title, source.get(), true) != Acad::eOk) id = AcDbObjectId();
  }
  if (!id.isNull() && name && nameSize > 0) wcsncpy_s(name, nameSize, title, _TRUNCATE);
  return id;
}

bool Tvx_PrepareSymbolBlock(const TCHAR* path, bool redefine, bool* hasAttributes) {
  CString title = Tvx_FileTitle(path);
  if (title.IsEmpty()) return false;
  if (!redefine) {
    CString trimmed = title;
    trimmed.Trim(L" \x3000");
    AcDbObjectId id;
    if (BlockIdOf(trimmed, id)) return Tvx_BlockHasAttdefs(trimmed, hasAttributes);
  }
  auto source = std::make_unique<AcDbDatabase>(false, true);
  if (source->readDwgFile(path, AcDbDatabase::kForReadAndAllShare) != Acad::eOk) return false;
  bool found = false;
  AcDbBlockTableRecord* space = nullptr;
  if (acdbOpenObject(space, source->modelSpaceId(), AcDb::kForRead) == Acad::eOk) {
    AcDbBlockTableRecordIterator* it = nullptr;
    space->newIterator(it);
    for (; it && !it->done() && !found; it->step()) {
      AcDbEntity* entity = nullptr;
      if (it->getEntity(entity, AcDb::kForRead) != Acad::eOk) continue;
      found = AcDbAttributeDefinition::cast(entity) != nullptr;
      entity->close();
    }
    delete it;
    space->close();
  }
  if (hasAttributes) *hasAttributes = found;
  return true;
}

int Tvx_CountBlockReferences(const TCHAR* blockName) {
  AcDbDatabase* db = WorkingDb();
  AcDbBlockTable* table = nullptr;
  if (!db || db->getBlockTable(table, AcDb::kForRead) != Acad::eOk) return -1;
  AcDbObjectId model;
  Acad::ErrorStatus es = table->getAt(ACDB_MODEL_SPACE, model);
  table->close();
  if (es != Acad::eOk) return -1;
  AcDbBlockTableRecord* record = nullptr;
  if (acdbOpenObject(record, model, AcDb::kForRead) != Acad::eOk) return -1;
  record->close();
  return CountIn(model, CString(blockName), 0);
}

void Tvx_CollectNestedBlockNames(const TCHAR* blockName, CStringArray& names) {
  if (!blockName || Tvx_FindNoCase(blockName, names) >= 0) return;
  AcDbObjectId id;
  if (BlockIdOf(blockName, id)) CollectNested(id, names, 0);
}

int Tvx_FindNoCase(const TCHAR* text, const CStringArray& names) {
  for (INT_PTR i = 0; text && i < names.GetSize(); ++i)
    if (names[i].CompareNoCase(text) == 0) return static_cast<int>(i);
  return -1;
}

AcDbObjectId Tvx_DynamicBlockOf(const AcDbBlockReference* ref) {
  AcDbObjectId dynamic = ref->dynamicBlockTableRecord();
  AcDbBlockTableRecord* record = nullptr;
  if (acdbOpenObject(record, dynamic, AcDb::kForRead) != Acad::eOk) return dynamic;
  bool anonymous = record->isAnonymous();
  resbuf* tag = anonymous ? record->xData(L"AcDbBlockRepBTag") : nullptr;
  record->close();
  for (resbuf* rb = tag; rb; rb = rb->rbnext) {
    if (rb->restype != 1005 || !rb->resval.rstring) continue;
    AcDbObjectId target;
    if (Tvx_HandleToId(rb->resval.rstring, target) && !target.isNull()) dynamic = target;
    break;
  }
  acutRelRb(tag);
  return dynamic;
}

namespace symbols {

void GetCurScaleText(TCHAR* text) {
  TCHAR value[256] = L"";
  Tvx_GetCurScaleText(value);
  wcsncpy_s(text, kTvxScaleTextLen, value[0] ? value : L"DwgScale", _TRUNCATE);
}

double GetSymbolScale(TCHAR* scaleText, double* dimScale) {
  double dim = Tvx_VarReal(L"DIMSCALE", 1.0);
  if (dim <= 1e-8) dim = 1.0;
  TCHAR text[kTvxScaleTextLen] = L"";
  GetCurScaleText(text);
  if (scaleText) wcscpy(scaleText, text);
  if (dimScale) *dimScale = dim;
  if (!text[0] || _wcsicmp(text, L"DWGSCALE") == 0) return 1.0;
  return dim * Tvx_GetScaleFactor(text);
}

}  // namespace symbols
