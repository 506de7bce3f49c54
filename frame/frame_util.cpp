// The services the module's commands share: variable save lists, the frame type entry of the
// drawing, words of a line, file tests and the GUI module's folder.
#include "frame_module.h"
#include "tvx_bind.h"
#include "tvx_numeric.h"
#include "tvx_sysvardict.h"

namespace {

const TCHAR kPaperFrameRecord[] = L"TVXPAPERFRAME";

AcDbDatabase* CurDb() {
  AcApDocument* doc = acDocManager ? acDocManager->curDocument() : nullptr;
  // Without a current document the host's working database is used.
  return doc ? doc->database() : acdbHostApplicationServices()->workingDatabase();
}

}  // namespace

resbuf* Tvx_SaveSysVars(const TCHAR* names) {
  if (!names || !*names) return nullptr;
  resbuf *head = nullptr, *tail = nullptr;
  CString all(names);
  int at = 0;
  while (at <= all.GetLength()) {
    int blank = all.Find(L' ', at);
    CString name = blank < 0 ? all.Mid(at) : all.Mid(at, blank - at);
    // After the last name, at becomes the length plus 1, which ends the loop. A trailing blank
    // leaves it equal to the length, which yields one more empty name that is skipped.
    at = blank < 0 ? all.GetLength() + 1 : blank + 1;
    if (name.IsEmpty()) continue;
    resbuf value{};
    if (Tvx_GetVar(name, &value) != RTNORM) continue;
    resbuf* key = acutBuildList(RTSTR, static_cast<const TCHAR*>(name), RTNONE);
    resbuf* copy = acutNewRb(value.restype);
    if (value.restype == RTSTR) {
      copy->resval.rstring = value.resval.rstring;  // ownership moves into the list
    } else {
      copy->resval = value.resval;
    }
    key->rbnext = copy;
    // The tail is a value item, so the next name links behind it and the list keeps the order
    // name, value, name, value that Tvx_RestoreSysVars steps through in twos.
    if (tail) tail->rbnext = key; else head = key;
    tail = copy;
  }
  return head;
}

void Tvx_RestoreSysVars(const resbuf* list) {
  for (const resbuf* rb = list; rb && rb->rbnext; rb = rb->rbnext->rbnext) {
    if (rb->restype != RTSTR || !rb->resval.rstring) continue;
    const resbuf* value = rb->rbnext;
    if (_wcsicmp(rb->resval.rstring, L"OSMODE") == 0) {
      Tvx_SetOsmode(value->restype == RTLONG ? static_cast<int>(value->resval.rlong) : value->resval.rint);
      continue;
    }
    resbuf one = *value;
    // The copy is cut off from the list so that acedSetVar gets a single value while the list
    // keeps its links. A string in it still belongs to the list and must not be released here.
    one.rbnext = nullptr;
    acedSetVar(rb->resval.rstring, &one);
  }
}

resbuf* Tvx_FirstString(resbuf* chain) {
  for (resbuf* rb = chain; rb; rb = rb->rbnext)
    if (rb->restype == 1) return rb;
  return nullptr;
}

CString Tvx_GetPaperFrameName() {
  CString name;
  Tvx_ReadSysVarText(CurDb(), kPaperFrameRecord, &name);
  return name;
}

int Tvx_SetPaperFrameName(const TCHAR* name) {
  AcDbDictionary* dict = Tvx_OpenSysVarDictForWrite(CurDb());
  if (!dict) return 0;
  int stored = 0;
  AcDbXrecord* rec = nullptr;
  if (dict->getAt(kPaperFrameRecord, rec, AcDb::kForWrite) == Acad::eOk) {
    resbuf* chain = nullptr;
    rec->rbChain(&chain);
    if (resbuf* item = Tvx_FirstString(chain)) {
      // The old string is freed by hand because the new one takes its place in the chain and is
      // released with it. Only this first string changes; the record's other items are written
      // back as read.
      acutDelString(item->resval.rstring);
      item->resval.rstring = acutNewString(name ? name : L"");
    }
    if (chain) {
      stored = rec->setFromRbChain(*chain) == Acad::eOk;
    } else {
      stored = 1;
    }
    acutRelRb(chain);
    rec->close();
  } else {
    rec = new AcDbXrecord();
    AcDbObjectId id;
    // Once setAt succeeds the database owns the record, which must then be closed; when it fails
    // the record is still ours and is deleted.
    if (dict->setAt(kPaperFrameRecord, rec, id) == Acad::eOk) {
      resbuf* chain = acutBuildList(1, name ? name : L"", RTNONE);
      stored = rec->setFromRbChain(*chain) == Acad::eOk;
      acutRelRb(chain);
      rec->close();
    } else {
      delete rec;
    }
  }
  dict->close();
  return stored;
}

CString Tvx_GetWord(const CString& text, int n, int rest) {
  if (text.IsEmpty() || n < 0) return CString();
  int at = 0;
  for (int i = 0; i < n; ++i) {
    int blank = text.Find(L' ', at);
    if (blank < 0) return CString();
    at = blank + 1;
  }
  // For "a b c" and n = 1, at is 2: rest 0 gives "b", rest 1 gives "b c". Each blank counts, so
  // with two blanks between a and b, word 1 is empty.
  CString tail = text.Mid(at);
  if (rest) return tail;
  int blank = tail.Find(L' ');
  return blank < 0 ? tail : tail.Left(blank);
}

int Tvx_FileExists(const TCHAR* path) {
  if (!path || !*path) return 0;
  WIN32_FIND_DATAW data{};
  HANDLE found = FindFirstFileW(path, &data);
  if (found == INVALID_HANDLE_VALUE) return 0;
  FindClose(found);
  return 1;
}

CString Tvx_GetGuiFolder(const TCHAR* fileName) {
  TCHAR found[MAX_PATH + 1] = {};
  if (acedFindFile(fileName, found, MAX_PATH) != RTNORM) return CString();
  CString folder(found);
  // C:\T\TvxGUI.ARX has 15 characters, and 15 - 10 = 5 keeps C:\T\. This relies on the path found
  // ending in the name that was passed.
  int cut = folder.GetLength() - static_cast<int>(wcslen(fileName));
  folder = cut > 0 ? folder.Left(cut) : CString();
  if (!folder.IsEmpty() && folder.Right(1) != L"\\") folder += L"\\";
  return folder;
}

CString Tvx_FrameProductName() {
  return thunk_getTvxProductName();
}

int Tvx_FrameMessage(const TCHAR* text, UINT type) {
  return MessageBoxW(adsw_acadMainWnd(), text, Tvx_FrameProductName(), type);
}

void Tvx_FrameEnsureDialog(const TvxDlgTemplate& tpl) {
  HINSTANCE inst = Tvx_FrameInstance();
  // A dialog already registered is kept, so a repeated call changes nothing.
  if (tvx_find_dialog(inst, tpl.id)) return;
  tvx_register_dialog(inst ? tvx_module_file_name(inst) : std::wstring(), tpl);
}
