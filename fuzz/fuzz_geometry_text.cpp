// libFuzzer target: the authoring module's value texts. The bytes, read once as UTF-8 and once as
// one wide character per byte (so that every value U+0080..U+00FF occurs), are split into the
// pieces of a construction record whose display text and file statement are then built. Nothing
// may crash, hang or read past the text, and no character may be lost: the literal pieces and the
// references together cover the text.
#include <cstddef>
#include <cstdint>
#include <cstdlib>

#include "def_model.h"
#include "def_records.h"
#include "fuzz_input.h"

namespace {

void Check(const std::wstring& text) {
  Def_FreeLists();
  if (Def_InitLists() != kDefOk) std::abort();
  DefinitionModel& m = Def_Model();
  PointItem* origin = Def_FindOrAddPoint(0, 0);
  m.origin = m.base = origin;
  if (Def_WritePointRecord(L"PXY", origin, {}, L"0.0, 0.0") != kDefOk) std::abort();
  VariableItem v;
  v.kind = L'H';
  v.number = 1;
  Def_AddVariableItem(v);
  PointItem* centre = Def_FindOrAddPoint(5, 5);
  CircleItem* c = Def_AddCircleItem(centre, 2, nullptr, nullptr);
  PieceList group = {{L'C', c, std::wstring()}};
  centre->number = 2;
  if (Def_WriteRecord(L"CPR", group, {{L'P', centre}}, text) != kDefOk) std::abort();
  ConstructionRecord* r = Def_FindRecordOfItem({L'C', c});
  if (Def_IsEnd(r)) std::abort();
  // Every character is in a literal piece or in a reference (its letter and digits).
  size_t covered = 0;
  for (size_t i = 2; i < r->pieces.size(); ++i) {
    const ArgumentPiece& p = r->pieces[i];
    if (p.kind == L'O') {
      covered += p.text.size();
    } else {
      size_t at = covered + 1;
      if (at > text.size()) std::abort();
      wchar_t letter = text[covered];
      if (letter >= L'a' && letter <= L'z') letter = static_cast<wchar_t>(letter - L'a' + L'A');
      if (letter != p.kind) std::abort();
      while (at < text.size() && text[at] >= L'0' && text[at] <= L'9') ++at;
      covered = at;
    }
  }
  if (covered != text.size()) std::abort();
  Def_RecordDisplayText(r);
  Def_MarkUsedItems();
  Def_RecordStatement(r);
  PieceList variable;
  Def_SplitVariableText(variable, text);
  Def_PiecesText(variable, false);
  Def_FreeLists();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  Check(tvxfuzz::Text(data, size));
  std::wstring bytes;
  for (size_t i = 0; i < size; ++i) bytes += static_cast<wchar_t>(data[i]);
  Check(bytes);
  return 0;
}
