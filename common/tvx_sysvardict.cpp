#include "tvx_sysvardict.h"

AcDbDictionary* Tvx_OpenSysVarDictForWrite(AcDbDatabase* db) {
  AcDbDictionary* nod = nullptr;
  if (!db || db->getNamedObjectsDictionary(nod, AcDb::kForWrite) != Acad::eOk) return nullptr;
  AcDbDictionary* dict = nullptr;
  if (nod->getAt(TVX_SYSVAR_DICT, dict, AcDb::kForWrite) != Acad::eOk) {
    dict = new AcDbDictionary();
    AcDbObjectId id;
    if (nod->setAt(TVX_SYSVAR_DICT, dict, id) != Acad::eOk) {
      delete dict;
      dict = nullptr;
    }
  }
  nod->close();
  return dict;
}

bool Tvx_ReadSysVarText(AcDbDatabase* db, const TCHAR* record, CString* text) {
  AcDbDictionary* nod = nullptr;
  if (!db || db->getNamedObjectsDictionary(nod, AcDb::kForRead) != Acad::eOk) return false;
  AcDbDictionary* dict = nullptr;
  Acad::ErrorStatus es = nod->getAt(TVX_SYSVAR_DICT, dict, AcDb::kForRead);
  nod->close();
  if (es != Acad::eOk) return false;
  AcDbXrecord* rec = nullptr;
  es = dict->getAt(record, rec, AcDb::kForRead);
  dict->close();
  if (es != Acad::eOk) return false;
  resbuf* chain = nullptr;
  bool found = false;
  if (rec->rbChain(&chain) == Acad::eOk) {
    for (resbuf* rb = chain; rb && !found; rb = rb->rbnext) {
      if (rb->restype != 1) continue;
      if (text) *text = rb->resval.rstring ? rb->resval.rstring : L"";
      found = true;
    }
  }
  acutRelRb(chain);
  rec->close();
  return found;
}

bool Tvx_WriteSysVarText(AcDbDatabase* db, const TCHAR* record, const TCHAR* text) {
  AcDbDictionary* dict = Tvx_OpenSysVarDictForWrite(db);
  if (!dict) return false;
  bool stored = false;
  resbuf* chain = acutBuildList(1, text ? text : L"", RTNONE);
  AcDbXrecord* rec = nullptr;
  if (dict->getAt(record, rec, AcDb::kForWrite) == Acad::eOk) {
    stored = chain && rec->setFromRbChain(*chain) == Acad::eOk;
    rec->close();
  } else {
    rec = new AcDbXrecord();
    AcDbObjectId id;
    if (dict->setAt(record, rec, id) == Acad::eOk) {
      stored = chain && rec->setFromRbChain(*chain) == Acad::eOk;
      rec->close();
    } else {
      delete rec;
    }
  }
  if (chain) acutRelRb(chain);
  dict->close();
  return stored;
}
