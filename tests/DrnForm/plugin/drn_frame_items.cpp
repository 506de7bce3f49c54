#include "drn_frame_items.h"

#include "drn_module.h"

int Drn_ReadFrameItems(const TCHAR* text, std::vector<CString>& names, std::vector<CString>& types) {
  int read = 0;
  const int pairs = Tvx_CountFields(text, L',');
  for (int i = 0; i < pairs && read < kDrnMaxSlots; ++i) {
    const CString pair = Tvx_GetField(text, i, L',');
    if (Tvx_CountFields(pair, L':') != 2) continue;
    const CString name = Tvx_GetField(pair, 0, L':');
    if (name.IsEmpty()) continue;
    names.push_back(name);
    types.push_back(Tvx_GetField(pair, 1, L':'));
    ++read;
  }
  return read;
}
