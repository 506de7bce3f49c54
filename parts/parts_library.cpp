/*
 * Reads and writes the parts information embedded in drawings, finds parts folders and files, and
 * brings library drawings into the working drawing as blocks. The embedded data is an extension
 * record of name and value strings, reached through a dictionary under the drawing's named
 * objects. Access to it goes through CDrawingAccess, which works on the open document's database
 * if the drawing is open and otherwise on a private one read from the file. Block insertion and
 * purging work on the current working database instead.
 */
#include "parts_library.h"

#include <memory>

#include "mfc/shellfolder.h"

namespace {

constexpr wchar_t kInfoDict[] = L"TVXPARTSINFO";
constexpr wchar_t kInfoList[] = L"TVX_PARTSINFXLIST";

// Slash direction and case do not matter: "C:/Lib/a.dwg" equals "c:\lib\A.DWG". Relative paths are
// not resolved.
bool SamePath(const CString& a, const CString& b) {
  CString x = a, y = b;
  x.Replace(L'/', L'\\');
  y.Replace(L'/', L'\\');
  return x.CompareNoCase(y) == 0;
}

// The extension with its dot. A dot before the last backslash belongs to a folder, so
// "C:\v1.2\part" gives an empty string.
CString ExtensionOf(const CString& name) {
  int slash = name.ReverseFind(L'\\');
  int dot = name.ReverseFind(L'.');
  return dot > slash ? name.Mid(dot) : CString();
}

// A drawing opened for a call: the document locked while it is changed, a database read from a
// file deleted at the end.
class CDrawingAccess {
 public:
  explicit CDrawingAccess(const wchar_t* path) : m_db(Tvx_OpenDrawingDatabase(path, m_open)) {}
  // An open document's database belongs to the document and is left alone; only one read from the
  // file is deleted here.
  ~CDrawingAccess() {
    if (m_doc) acDocManager->unlockDocument(m_doc);
    if (!m_open) delete m_db;
  }
  CDrawingAccess(const CDrawingAccess&) = delete;
  CDrawingAccess& operator=(const CDrawingAccess&) = delete;
  AcDbDatabase* Db() const { return m_db; }
  bool IsOpenDoc() const { return m_open; }
  // Needed only for an open document. When the lock is refused m_doc goes back to null, so that
  // the destructor does not unlock what was never locked.
  void Lock() {
    if (!m_open || !m_db) return;
    m_doc = acDocManager->document(m_db);
    if (m_doc && acDocManager->lockDocument(m_doc, AcAp::kWrite) != Acad::eOk) m_doc = nullptr;
  }

 private:
  // Must stay declared before m_db: members are initialised in this order, and the call that
  // initialises m_db sets this flag. The other way round, the default value would overwrite the
  // result.
  bool m_open = false;
  AcDbDatabase* m_db = nullptr;
  AcApDocument* m_doc = nullptr;
};

// The entry of the dictionary, made (empty) when missing; null when it cannot be got.
template <class T>
T* GetOrAdd(AcDbDictionary* dict, const wchar_t* key) {
  AcDbObject* found = nullptr;
  if (dict->getAt(key, found, AcDb::kForWrite) == Acad::eOk) {
    if (T* entry = T::cast(found)) return entry;
    // An entry of another class under this key is left as it is and reported as null.
    found->close();
    return nullptr;
  }
  // The entry is returned open for write, like a found one, and the caller has to close it. If
  // setAt fails the dictionary has not taken it over, so it is deleted.
  auto* entry = new T();
  AcDbObjectId id;
  if (dict->setAt(key, entry, id) != Acad::eOk) {
    delete entry;
    return nullptr;
  }
  return entry;
}

// Builds name, value, name, value as strings of code 1000: two items give four nodes. The list
// head lives on the stack and is not part of the result. The caller releases the chain, which is
// null when there are no items.
resbuf* PairChain(const CPartsItemList& items) {
  resbuf head{};
  resbuf* tail = &head;
  auto append = [&](const CString& text) {
    tail->rbnext = acutNewRb(1000);
    tail = tail->rbnext;
    tail->resval.rstring = acutNewString(text.GetString());
  };
  for (const CPartsInfoItem* item : items) {
    if (!item) continue;
    append(item->Name);
    append(item->Value);
  }
  return head.rbnext;
}

int BrowseCallback(HWND hwnd, UINT msg, LPARAM lParam, LPARAM start) {
  // The start folder arrives as the callback data and can be selected only once the dialog exists.
  if (msg == BFFM_INITIALIZED) {
    SendMessageW(hwnd, BFFM_SETSELECTIONW, TRUE, start);
  } else if (msg == BFFM_SELCHANGED) {
    wchar_t path[MAX_PATH];
    // OK is enabled only while the selected entry has a real file system path.
    SendMessageW(hwnd, BFFM_ENABLEOK, 0, SHGetPathFromIDListW(reinterpret_cast<PCIDLIST_ABSOLUTE>(lParam), path));
  }
  return 0;
}

}  // namespace

AcDbDatabase* Tvx_OpenDrawingDatabase(const wchar_t* path, bool& isOpenDoc) {
  isOpenDoc = false;
  if (!path || !*path) return nullptr;
  std::unique_ptr<AcApDocumentIterator> docs(acDocManager->newAcApDocumentIterator());
  for (; docs && !docs->done(); docs->step()) {
    AcApDocument* doc = docs->document();
    if (doc && doc->database() && SamePath(doc->fileName(), path)) {
      isOpenDoc = true;
      return doc->database();
    }
  }
  // The database is made without default contents and without a document, as reading a drawing
  // file into it requires.
  auto* db = new AcDbDatabase(false, true);
  if (db->readDwgFile(path, AcDbDatabase::kForReadAndWriteNoShare) != Acad::eOk) {
    delete db;
    return nullptr;
  }
  return db;
}

bool Tvx_WritePartsInfoToDwg(const wchar_t* path, const CPartsItemList& items, bool& isOpenDoc) {
  CDrawingAccess drawing(path);
  AcDbDatabase* db = drawing.Db();
  if (!db) return false;
  // The document lock has to be held before anything in its database is opened for write.
  drawing.Lock();
  AcDbDictionary* nod = nullptr;
  if (db->getNamedObjectsDictionary(nod, AcDb::kForWrite) != Acad::eOk) return false;
  AcDbDictionary* info = GetOrAdd<AcDbDictionary>(nod, kInfoDict);
  nod->close();
  if (!info) return false;
  AcDbXrecord* list = GetOrAdd<AcDbXrecord>(info, kInfoList);
  info->close();
  if (!list) return false;
  resbuf* chain = PairChain(items);
  resbuf none{};
  none.restype = RTNONE;  // an empty item list leaves an empty record
  Acad::ErrorStatus es = list->setFromRbChain(chain ? *chain : none);
  if (chain) acutRelRb(chain);
  list->close();
  if (es != Acad::eOk) return false;
  if (!drawing.IsOpenDoc() && db->saveAs(path, true) != Acad::eOk) return false;
  // Set only on success; after a false return the caller's flag is unchanged.
  isOpenDoc = drawing.IsOpenDoc();
  return true;
}

// The values are cleared before the drawing is opened, so a failure cannot leave those of a
// previous drawing. False means only that the drawing could not be opened; one without embedded
// information returns true with all values empty.
bool Tvx_ReadPartsInfoFromDwg(const wchar_t* path, const CPartsItemList& items) {
  for (CPartsInfoItem* item : items)
    if (item) item->SetValue(L"");
  CDrawingAccess drawing(path);
  AcDbDatabase* db = drawing.Db();
  if (!db) return false;
  AcDbDictionary* nod = nullptr;
  if (db->getNamedObjectsDictionary(nod, AcDb::kForRead) != Acad::eOk) return true;
  AcDbDictionary* info = nullptr;
  Acad::ErrorStatus es = nod->getAt(kInfoDict, info, AcDb::kForRead);
  nod->close();
  if (es != Acad::eOk || !info) return true;
  AcDbXrecord* list = nullptr;
  es = info->getAt(kInfoList, list, AcDb::kForRead);
  info->close();
  if (es != Acad::eOk || !list) return true;
  resbuf* chain = nullptr;
  list->rbChain(&chain);
  list->close();
  // Takes the strings two at a time and stops at another code or an unpaired rest: from A, 1, B
  // only A gets a value.
  for (const resbuf* rb = chain; rb && rb->restype == 1000 && rb->rbnext && rb->rbnext->restype == 1000;
       rb = rb->rbnext->rbnext) {
    CString name = rb->resval.rstring, value = rb->rbnext->resval.rstring;
    for (CPartsInfoItem* item : items) {
      if (!item || item->Name.CompareNoCase(name) != 0) continue;
      item->SetValue(value);
      // Of several items with the same name only the first is filled.
      break;
    }
  }
  if (chain) acutRelRb(chain);
  return true;
}

CString& Tvx_GetPartsFolder(CString& out) {
  ACHAR found[MAX_PATH] = L"";
  CString module;
  if (acedFindFile(L"TvxGUI.ARX", found) == RTNORM) {
    module = found;
  } else {
    wchar_t own[MAX_PATH] = L"";
    GetModuleFileNameW(GetModuleHandleW(L"TvxUtil02.arx"), own, MAX_PATH);
    module = own;
  }
  wchar_t drive[_MAX_DRIVE] = L"", dir[_MAX_DIR] = L"";
  _wsplitpath(module, drive, dir, nullptr, nullptr);
  out.Format(L"%s%sBLOCK\\PARTS\\", drive, dir);
  return out;
}

bool Tvx_PatternHasFiles(const wchar_t* pattern) {
  if (!pattern || !*pattern) return false;
  const CString wanted = ExtensionOf(pattern);
  WIN32_FIND_DATAW data;
  HANDLE find = FindFirstFileW(pattern, &data);
  if (find == INVALID_HANDLE_VALUE) return false;
  bool any = false;
  do {
    // The short-name matching lets "x.dwgbak" through "*.dwg": the extension must be the same.
    any = data.dwFileAttributes != FILE_ATTRIBUTE_DIRECTORY && ExtensionOf(data.cFileName).CompareNoCase(wanted) == 0;
  } while (!any && FindNextFileW(find, &data));
  FindClose(find);
  return any;
}

// For C:\Lib\Bolts\M10.dwg the directory part is \Lib\Bolts\, which is trimmed to \Lib\Bolts and
// cut after its last backslash. A path that ends in a backslash gives its own last folder.
CString& Tvx_GetLastFolderName(CString& out, const wchar_t* path) {
  wchar_t drive[_MAX_DRIVE] = L"", dir[_MAX_DIR] = L"";
  _wsplitpath(path ? path : L"", drive, dir, nullptr, nullptr);
  CString folder = dir;
  folder.TrimRight(L'\\');
  int slash = folder.ReverseFind(L'\\');
  out = slash >= 0 ? folder.Mid(slash + 1) : CString();
  return out;
}

bool Tvx_BrowseFolder(HWND owner, const wchar_t* start, wchar_t* buffer, int length) {
  CString from = start ? start : L"";
  // A start folder D:\Parts\ opens at D:\Parts; a drive root keeps its backslash.
  if (from.GetLength() >= 4 && from[1] == L':' && from[2] == L'\\') from.TrimRight(L'\\');
  wchar_t name[MAX_PATH] = L"";
  BROWSEINFOW info{};
  info.hwndOwner = owner;
  info.pszDisplayName = name;
  info.lpszTitle = L"ﾌｫﾙﾀﾞを選択してください.";
  info.ulFlags = BIF_RETURNONLYFSDIRS;
  info.lpfn = BrowseCallback;
  info.lParam = reinterpret_cast<LPARAM>(from.GetString());
  PIDLIST_ABSOLUTE item = SHBrowseForFolderW(&info);
  if (!item) return false;
  wchar_t path[MAX_PATH] = L"";
  BOOL ok = SHGetPathFromIDListW(item, path);
  // The item list from the shell belongs to the caller and must be freed whether or not it gave a
  // path.
  CoTaskMemFree(item);
  if (!ok || !buffer) return false;
  CString chosen = path;
  if (chosen.Right(1) != L"\\") chosen += L"\\";
  // The length includes the terminating null: a path of 259 characters needs a buffer of 260. On
  // failure the buffer is not touched.
  if (chosen.GetLength() >= length) return false;
  wcscpy(buffer, chosen);
  return true;
}

bool Tvx_InsertPartsDrawingBlock(const wchar_t* file, bool redefine, AcDbObjectId existing, AcDbObjectId& block) {
  if (!redefine && !existing.isNull()) {
    block = existing;
    return true;
  }
  CString name = file ? file : L"", path;
  // A bare name is searched for on the support path and stays the block name. A name with a
  // backslash must be an existing file, and its base name becomes the block name: C:\Lib\M10.dwg
  // gives M10.
  if (name.Find(L'\\') < 0) {
    ACHAR found[MAX_PATH] = L"";
    if (acedFindFile(name, found) != RTNORM) return false;
    path = found;
  } else {
    WIN32_FIND_DATAW data;
    HANDLE find = FindFirstFileW(name, &data);
    if (find == INVALID_HANDLE_VALUE) return false;
    FindClose(find);
    path = name;
    wchar_t fname[_MAX_FNAME] = L"";
    _wsplitpath(path, nullptr, nullptr, fname, nullptr);
    name = fname;
  }
  AcDbDatabase* target = acdbHostApplicationServices()->workingDatabase();
  if (!target) return false;
  // The file is read before the old definition goes, so that a file that cannot be read leaves
  // the drawing as it was.
  auto source = std::make_unique<AcDbDatabase>(false, true);
  if (source->readDwgFile(path, AcDbDatabase::kForReadAndWriteNoShare) != Acad::eOk) return false;
  // The references are collected while the old definition still exists, because they are pointed
  // at the new one further down.
  AcDbObjectIdArray refs;
  if (!existing.isNull()) {
    AcDbBlockTableRecord* old = nullptr;
    if (acdbOpenObject(old, existing, AcDb::kForWrite) != Acad::eOk) return false;
    old->getBlockReferenceIds(refs);
    old->erase();
    old->close();
  }
  // The second character trimmed is the full-width space.
  name.Trim(L" \x3000");
  AcDbObjectId made;
  if (target->insert(made, name, source.get(), false) != Acad::eOk) {
    // The old definition comes back: its references still insert it.
    AcDbBlockTableRecord* old = nullptr;
    // The last argument allows an erased object to be opened, which is needed to take the erasure
    // back.
    if (!existing.isNull() && acdbOpenObject(old, existing, AcDb::kForWrite, true) == Acad::eOk) {
      old->erase(false);
      old->close();
    }
    return false;
  }
  source.reset();
  for (int i = refs.length() - 1; i >= 0; --i) {
    AcDbBlockReference* ref = nullptr;
    if (acdbOpenObject(ref, refs[i], AcDb::kForWrite) != Acad::eOk) return false;
    ref->setBlockTableRecord(made);
    ref->close();
  }
  block = made;
  return true;
}

void Tvx_PurgeAddedObjects(int before, const AcDbObjectIdArray& ids) {
  AcDbDatabase* db = acdbHostApplicationServices()->workingDatabase();
  if (!db) return;
  AcDbObjectIdArray candidates;
  // Only what was added counts: with before 3 and five ids, the candidates are the fourth and the
  // fifth. A negative start means the whole list.
  for (int i = before < 0 ? 0 : before; i < ids.length(); ++i) candidates.append(ids[i]);
  while (!candidates.isEmpty()) {
    // A copy is passed because purge removes from the array every id that is still in use, and
    // those must stay candidates: erasing one object can free another that only it used. Each pass
    // takes at least one id out of the candidates, so the loop ends.
    AcDbObjectIdArray purgeable = candidates;
    if (db->purge(purgeable) != Acad::eOk || purgeable.isEmpty()) break;
    for (AcDbObjectId id : purgeable) {
      AcDbObject* object = nullptr;
      if (acdbOpenObject(object, id, AcDb::kForWrite) == Acad::eOk) {
        object->erase();
        object->close();
      }
      // Taken out also when it would not erase: the next pass must not offer it again.
      candidates.remove(id);
    }
  }
}
