#include "layerview/lv_layernames.h"

#include "layerview/lv_layers.h"

bool Tvx_LvIsValidLayerName(const CString& name, bool referencesAccepted) {
  if (referencesAccepted && name.Find(L'|') > 0) return true;
  return acdbSNValid(name, 0) == RTNORM;
}

CString Tvx_LvMakeNewLayerName(AcDbDatabase* db, const CString& format) {
  AcDbLayerTable* table = nullptr;
  if (!db || db->getLayerTable(table, AcDb::kForRead) != Acad::eOk) return CString();
  CString found;
  for (int i = 1; i <= 9999 && found.IsEmpty(); ++i) {
    CString name;
    name.Format(i <= 999 ? L"%s%03d" : L"%s%d", static_cast<const wchar_t*>(format), i);
    if (!table->has(name)) found = name;
  }
  table->close();
  return found;
}

TvxLvNameCheck Tvx_LvCheckLayerName(const CLayerItem* entry, const CString& name, const CLayerList* layers) {
  if (entry) {
    const CString& old = entry->GetName();
    if ((old == L"0" && name != L"0") || (old.Find(L'|') >= 0 && old.CompareNoCase(name) != 0))
      return kLvNameNotRenamable;
  }
  if ((!entry || entry->GetName().Find(L'|') < 0) && !Tvx_LvIsValidLayerName(name, false)) return kLvNameInvalid;
  if (!entry || entry->GetName().CompareNoCase(name) != 0) {
    for (int i = 0; layers && i < layers->GetCount(); ++i)
      if (layers->GetAt(i)->GetName().CompareNoCase(name) == 0) return kLvNameTaken;
  }
  return kLvNameOk;
}

CString Tvx_LvLayerNameMessage(TvxLvNameCheck check, const CString& name) {
  switch (check) {
    case kLvNameNotRenamable:
      return L"選択した画層は名前の変更はできません。\r\n次の画層は名前変更できません:\r\n　・画層0\r\n　・外部参照の従属画層";
    case kLvNameInvalid:
      return L"画層名に無効な文字があります。\r\n 画層名に次の文字は使用できません:\r\n <>/\\\"\":;?*|,='";
    case kLvNameTaken: {
      CString text;
      text.Format(L"選択した画層名[%s]は既に存在しています。", static_cast<const wchar_t*>(name));
      return text;
    }
    default:
      return CString();
  }
}

TvxLvExcludedAdd Tvx_LvAddExcludedName(CStringArray& names, const CString& name) {
  if (!Tvx_LvIsValidLayerName(name, true)) return kLvExcludedInvalid;
  if (names.GetSize() >= 100) return kLvExcludedFull;
  for (INT_PTR i = 0; i < names.GetSize(); ++i)
    if (names[i].CompareNoCase(name) == 0) return kLvExcludedKnown;
  names.Add(name);
  return kLvExcludedAdded;
}
