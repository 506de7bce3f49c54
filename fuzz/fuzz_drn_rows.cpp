// The frame attribute dialogs' readers: an assignment row text (eleven "\n"-separated cells) read
// into a record, and the frame items "name:type,name:type". Bytes become UTF-16 units; both readers
// get the same text.
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <vector>

#include "drn_atrdlg.h"
#include "drn_frame_items.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  std::wstring text;
  for (size_t i = 0; i + 1 < size; i += 2) {
    wchar_t c = static_cast<wchar_t>(data[i] | (data[i + 1] << 8));
    if (c == 0) break;
    text += c;
  }
  ATR_DT record;
  const int parsed = CAfDlg::ParseAttributeRow(text.c_str(), record);
  if (Tvx_CountFields(text.c_str(), L'\n') < 11 && parsed) std::abort();
  if (parsed) {
    if (record.justify < 0 || record.justify > 14) std::abort();
    if (!std::isfinite(record.height) || !std::isfinite(record.rotation)) std::abort();
    if (!std::isfinite(record.refPoint.x) || !std::isfinite(record.secondPoint.y)) std::abort();
  }
  std::vector<CString> names, types;
  const int items = Drn_ReadFrameItems(text.c_str(), names, types);
  if (items != static_cast<int>(names.size()) || names.size() != types.size()) std::abort();
  for (const CString& n : names)
    if (n.IsEmpty() || n.Find(L',') >= 0 || n.Find(L':') >= 0) std::abort();
  return 0;
}
