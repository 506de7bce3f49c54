// The frame block's assignment text as stored in its comments: the header cut off, the slot count
// and the tags of the slots matched to the frame's attributes. The first byte picks how many
// attribute records there are; their tags are the first fields of the text itself, so that matches
// happen. The rest is UTF-8 text. No more than the record's hundred slots are ever named, each slot
// goes to one attribute at most and only to one whose tag is that slot's field, case for case.
#include <cstdint>
#include <cstdlib>
#include <set>
#include <string>
#include <vector>

#include "drn_module.h"
#include "fuzz_input.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  if (size == 0) return 0;
  const int records = data[0] % 8;
  const std::wstring header = L"TVX/図枠の割り当て情報(重要)";
  const std::wstring comments = tvxfuzz::Text(data + 1, size - 1);
  const std::wstring text = Atr_TextAfterHeader(comments, header);
  if (text.size() > comments.size()) std::abort();
  if (comments.compare(0, header.size(), header) != 0 && text != comments) std::abort();
  const CString assign(text.c_str());

  const int slots = Atr_SlotCount(assign);
  if (slots < 0 || slots > kDrnMaxSlots) std::abort();
  std::vector<ATR_DT> attributes(records);
  for (int i = 0; i < records; ++i) {
    attributes[i].tag = Tvx_GetField(assign, i % 3 + 1, L',');
    if (i % 2) attributes[i].tag.MakeLower();
  }
  Atr_AssignSlots(assign, attributes);
  std::set<int> taken;
  for (const ATR_DT& r : attributes) {
    if (r.slot == -1) continue;
    if (r.slot < 0 || r.slot >= slots || !taken.insert(r.slot).second) std::abort();
    if (r.tag.IsEmpty() || r.tag != Tvx_GetField(assign, r.slot + 1, L',')) std::abort();
  }
  const int fields = Tvx_CountFields(assign, L',');
  for (int k = 0; k < fields && k < 4; ++k)
    if (Tvx_GetField(assign, k, L',').GetLength() > 255) std::abort();
  return 0;
}
