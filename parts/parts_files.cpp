#include "parts_files.h"

#include <algorithm>
#include <vector>

#include "parts_refblock.h"
#include "tvx_framelists.h"
#include "tvx_numeric.h"
#include "tvx_objscale.h"

namespace {

struct PathParts {
  CString drive, folder, name;
};

PathParts Split(const CString& path) {
  PathParts parts;
  CString rest = path;
  if (rest.GetLength() >= 2 && rest[1] == L':') {
    parts.drive = rest.Left(2);
    rest = rest.Mid(2);
  }
  int slash = std::max(rest.ReverseFind(L'\\'), rest.ReverseFind(L'/'));
  parts.folder = rest.Left(slash + 1);
  CString file = rest.Mid(slash + 1);
  int dot = file.ReverseFind(L'.');
  parts.name = dot >= 0 ? file.Left(dot) : file;
  return parts;
}

int Compare(const CString& a, const CString& b) {
  int c = wcscmp(a, b);
  return c < 0 ? -1 : (c > 0 ? 1 : 0);
}

CString Extension(const CString& file) {
  int dot = file.ReverseFind(L'.');
  return dot >= 0 ? file.Mid(dot) : CString();
}

}  // namespace

int Tvx_ComparePathsByName(const CString& a, const CString& b) {
  PathParts x = Split(a), y = Split(b);
  if (int c = Compare(x.name, y.name)) return c;
  if (int c = Compare(x.folder, y.folder)) return c;
  return Compare(x.drive, y.drive);
}

bool Tvx_FindSupportFiles(const wchar_t* extension, CStringArray& out) {
  ACHAR support[4096] = L"";
  acedGetEnv(L"ACAD", support);
  CStringArray folders;
  Tvx_SplitString(support, L";", folders);
  std::vector<CString> found;
  for (int i = 0; i < static_cast<int>(folders.GetSize()); ++i) {
    CString folder = folders[i];
    folder.Trim();
    if (folder.IsEmpty()) continue;
    if (folder.Right(1) != L"\\") folder += L"\\";
    WIN32_FIND_DATAW data;
    HANDLE find = FindFirstFileW(folder + L"*" + extension, &data);
    if (find == INVALID_HANDLE_VALUE) continue;
    do {
      // Short-name matching lets longer extensions through: only the exact extension counts.
      if (data.dwFileAttributes != FILE_ATTRIBUTE_DIRECTORY &&
          Extension(data.cFileName).CompareNoCase(extension) == 0)
        found.push_back(folder + data.cFileName);
    } while (FindNextFileW(find, &data));
    FindClose(find);
  }
  std::stable_sort(found.begin(), found.end(),
                   [](const CString& a, const CString& b) { return Tvx_ComparePathsByName(a, b) < 0; });
  for (const CString& path : found) out.Add(path);
  return true;
}

int Tvx_FindStringNoCase(const CString& text, const CStringArray& items) {
  for (int i = 0; i < static_cast<int>(items.GetSize()); ++i)
    if (items[i].CompareNoCase(text) == 0) return i;
  return -1;
}

CString& Tvx_JoinComma(CString& out, const CStringArray& items) {
  out.Empty();
  for (int i = 0; i < static_cast<int>(items.GetSize()); ++i) {
    if (i) out += L",";
    out += items[i];
  }
  return out;
}

AcDbObjectId& Tvx_ResolveId(AcDbObjectId& out, AcDbObjectId id, const wchar_t* handle) {
  out = id;
  if (out.isNull() && handle) Tvx_HandleToId(handle, out);
  if (!out.isNull() && out.isErased()) out = AcDbObjectId::kNull;
  return out;
}

bool Tvx_AddEmptyBlock(const wchar_t* name, AcDbObjectId& id) {
  AcDbBlockTable* table = nullptr;
  if (acdbHostApplicationServices()->workingDatabase()->getBlockTable(table, AcDb::kForWrite) != Acad::eOk)
    return false;
  auto* block = new AcDbBlockTableRecord();
  AcDbObjectId added;
  bool ok = block->setName(name) == Acad::eOk && table->add(added, block) == Acad::eOk;
  if (ok) {
    block->close();
    id = added;
  } else {
    delete block;
  }
  table->close();
  return ok;
}

bool Tvx_AppendToBlock(const wchar_t* name, AcDbEntity* entity, AcDbObjectId& id, AcDbDatabase* db) {
  if (!db) {
    acutPrintf(L"\nデータベースそのものがNULLです。");
    return false;
  }
  AcDbObjectId block;
  if (Tvx_GetBlockId(block, name, db) != Acad::eOk && !Tvx_AddEmptyBlock(name, block)) return false;
  AcDbBlockTableRecord* record = nullptr;
  if (acdbOpenObject(record, block, AcDb::kForWrite) != Acad::eOk) {
    acutPrintf(L"\nブロックテーブルレコードをライトでオープン出来ませんでした。");
    return false;
  }
  bool ok = record->appendAcDbEntity(id, entity) == Acad::eOk;
  record->close();
  if (!ok) acutPrintf(L"\nブロックテーブルレコードへ図形の追加が出来ませんでした。");
  return ok;
}

void Tvx_EraseBlockIfUnreferenced(AcDbObjectId blockId) {
  AcDbBlockTableRecord* block = nullptr;
  if (acdbOpenObject(block, blockId, AcDb::kForWrite) != Acad::eOk) return;
  AcDbObjectIdArray references;
  block->getBlockReferenceIds(references, true);
  if (references.isEmpty()) {
    block->disableUndoRecording(true);
    block->erase();
  }
  block->close();
}

void Tvx_EraseBlockIfUnreferencedByName(const wchar_t* name, AcDbDatabase* db) {
  AcDbObjectId block;
  if (Tvx_GetBlockId(block, name, db) == Acad::eOk) Tvx_EraseBlockIfUnreferenced(block);
}

constexpr int kXdAppName = 1001;

AcDbTransactionManager* Tvx_CurTransactionManager() {
  return actrTransactionManager;
}

bool Tvx_CopyObjectScaleXData(AcDbObjectId target, AcDbObjectId source) {
  AcDbTransactionManager* manager = Tvx_CurTransactionManager();
  if (!manager) return false;
  manager->startTransaction();
  AcDbObject* from = nullptr;
  AcDbObject* to = nullptr;
  if (manager->getObject(from, source, AcDb::kForRead) != Acad::eOk || !from ||
      manager->getObject(to, target, AcDb::kForWrite) != Acad::eOk || !to) {
    manager->endTransaction();
    return false;
  }
  resbuf* objectScale = from->xData(TVX_XDATA_OBJSCALE);
  resbuf* drawingScale = from->xData(TVX_XDATA_DWGSCALE);
  bool copied = true;
  if (objectScale && drawingScale) {
    acdbRegApp(TVX_XDATA_OBJSCALE);
    acdbRegApp(TVX_XDATA_DWGSCALE);
    to->setXData(objectScale);
    to->setXData(drawingScale);
  } else if (!objectScale && !drawingScale) {
    // An application name without data removes that record.
    resbuf* bare = acutBuildList(kXdAppName, TVX_XDATA_OBJSCALE, RTNONE);
    to->setXData(bare);
    acutRelRb(bare);
    bare = acutBuildList(kXdAppName, TVX_XDATA_DWGSCALE, RTNONE);
    to->setXData(bare);
    acutRelRb(bare);
  } else {
    copied = false;
  }
  if (objectScale) acutRelRb(objectScale);
  if (drawingScale) acutRelRb(drawingScale);
  manager->endTransaction();
  return copied;
}
