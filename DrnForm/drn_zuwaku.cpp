// The "Zuwaku" record: the frame data handed over for a register, and its clearing.
#include <climits>

#include "drn_module.h"
#include "tvx_bind.h"
#include "tvx_regkey.h"
#include "tvx_settings.h"

namespace {

// Stores the attribute values of one frame in the registry as Val00, Val01 and so on, in the order
// of the comma-separated assignment text, and removes them again. Both the write and the clear
// drop the numbered slots through this helper; the write does so before it collects, so a failed
// or shorter record does not show values of an earlier one.
void DeleteSlots(CTvxRegKey& key) {
  for (int k = 0; k < kDrnMaxSlots; ++k) {
    CString name;
    name.Format(L"Val%02d", k);
    key.DeleteValue(name);
  }
}

}  // namespace

int Drn_WriteZuwaku(AcApDocument* doc) {
  if (!doc) doc = Tvx_CurDocument();
  ATR_FRAME set;
  CTvxRegKey key;
  key.Open(Drn_RegKey(L"Zuwaku"), 1);
  for (const TCHAR* name : {L"BlockName", L"FileID", L"Lot"}) key.DeleteValue(name);
  DeleteSlots(key);
  if (!set.Collect(0)) return 0;
  int n = Atr_SlotCount(set.assignText);
  if (n < 1) return 0;
  CString db = Tvx_GetField(set.assignText, 0, L',');
  if (db.IsEmpty()) return 0;
  key.SetString(L"MDB", Tvx_GetFileTitle(db));
  int written = 0;
  for (int k = 0; k < n; ++k) {
    // Field 0 names the database, so slot k reads field k + 1: with "a.mdb,T1,T2" Val00 takes T1.
    CString tag = Tvx_GetField(set.assignText, k + 1, L',');
    for (const ATR_DT& r : set.attributes) {
      if (r.tag.CompareNoCase(tag) != 0) continue;
      CString name;
      name.Format(L"Val%02d", k);
      if (key.SetString(name, r.value)) ++written;
      break;
    }
  }
  CString lot;
  lot.Format(L"%d", n);
  key.SetString(L"Lot", lot);
  TCHAR id[256] = L"";
  if (thunk_tvx_getcfgLoc(doc, L"DrnID", id, L"") == 1 && id[0] && CString(id) != L"-1") key.SetString(L"FileID", id);
  return written > 0 ? 1 : 0;
}

void Drn_ClearZuwaku() {
  CTvxRegKey key;
  if (!key.Open(Drn_RegKey(L"Zuwaku"), 1)) return;
  for (const TCHAR* name : {L"BlockName", L"FileID", L"DrnID", L"MDB", L"Lot"}) key.DeleteValue(name);
  DeleteSlots(key);
}
