// TVX_CHGLT: the chosen line-type entry's colour, line type, line weight and layer applied to
// the pick-first objects and then to each further selection.
#include <cwchar>

#include "chglt.h"
#include "cmddlg.h"
#include "tvx_layers.h"

namespace {

constexpr const TCHAR* kUnspecified = L"(無指定)";

bool HasTableEntry(const TCHAR* table, const TCHAR* name) {
  resbuf* found = acdbTblSearch(table, name, 0);
  if (!found) return false;
  acutRelRb(found);
  return true;
}

// The colour of an entry: its leading number when it is 0 or more, else -1 (left unchanged).
int EntryColor(const CString& text) {
  const TCHAR* begin = text;
  TCHAR* end = nullptr;
  long value = std::wcstol(begin, &end, 10);
  if (end == begin || value < 0 || value > 256) return -1;
  return static_cast<int>(value);
}

struct Entry {
  CString par, lin, col, fnm, wat, lay;
};

// Gives every object of the selection the entry's properties (sub-entities too). false when the
// line-type table could not be read: the rest of that selection is skipped.
bool ApplyEntry(const ads_name ss, const Entry& e) {
  int color = EntryColor(e.col);
  bool setLinetype = e.lin != kUnspecified;
  bool setWeight = e.wat != kUnspecified;
  Adesk::Int32 count = 0;
  acedSSLength(ss, &count);
  for (Adesk::Int32 i = 0; i < count; ++i) {
    ads_name ent;
    AcDbObjectId id;
    AcDbEntity* entity = nullptr;
    if (acedSSName(ss, i, ent) != RTNORM || acdbGetObjectId(id, ent) != Acad::eOk) continue;
    if (acdbOpenObject(entity, id, AcDb::kForWrite) != Acad::eOk || !entity) continue;
    if (color >= 0) entity->setColorIndex(static_cast<Adesk::UInt16>(color), true);
    if (setLinetype) {
      AcDbLinetypeTable* table = nullptr;
      AcDbDatabase* db = entity->database();
      if (!db || db->getLinetypeTable(table, AcDb::kForRead) != Acad::eOk || !table) {
        acutPrintf(L"\n線種ﾃｰﾌﾞﾙの取得に失敗しました.");
        entity->close();
        return false;
      }
      AcDbObjectId linetype;
      if (table->getAt(e.lin, linetype) == Acad::eOk) entity->setLinetype(linetype, true);
      table->close();
    }
    if (setWeight) entity->setLineWeight(static_cast<AcDb::LineWeight>(Tvx_LineWeightFromText(e.wat)), true);
    if (!e.lay.IsEmpty()) entity->setLayer(e.lay, true);
    entity->close();
  }
  return true;
}

}  // namespace

void Tvx_ChgLtCmd() {
  ads_name ss;
  bool pickFirst = acedSSGet(L"I", nullptr, nullptr, nullptr, ss) == RTNORM;
  int chosen = -1;
  {
    CAcModuleResourceOverride resources(Tvx_GuiInstance());
    CLtDlg dlg(CWnd::FromHandle(adsw_acadMainWnd()));
    dlg.DoModal();
    chosen = dlg.m_nChosen;
  }
  if (chosen < 0) {
    if (pickFirst) acedSSFree(ss);
    return;
  }
  Entry e{Tvx_LtEntryText(L"Par", chosen, L""), Tvx_LtEntryText(L"Lin", chosen, L""), Tvx_LtEntryText(L"Col", chosen, L""),
          Tvx_LtEntryText(L"Fnm", chosen, L""), Tvx_LtEntryText(L"Wat", chosen, L""), Tvx_LtEntryText(L"Lay", chosen, L"")};
  for (;;) {
    if (!pickFirst) {
      acutPrintf(L"\n<%s>に線種変更する図形を指示 :", static_cast<const TCHAR*>(e.par));
      if (acedSSGet(nullptr, nullptr, nullptr, nullptr, ss) != RTNORM) break;
    }
    pickFirst = false;
    // "(無指定)" names no line type: there is nothing to load.
    if (e.lin != kUnspecified && !HasTableEntry(L"LTYPE", e.lin) && !e.fnm.IsEmpty())
      acedCommandS(RTSTR, L"-LINETYPE", RTSTR, L"L", RTSTR, static_cast<const TCHAR*>(e.lin), RTSTR,
                   static_cast<const TCHAR*>(e.fnm), RTSTR, L"", RTNONE);
    if (!e.lay.IsEmpty() && !HasTableEntry(L"LAYER", e.lay)) Tvx_CreateElementLayer(chosen);
    ApplyEntry(ss, e);
    acedSSFree(ss);
  }
}
