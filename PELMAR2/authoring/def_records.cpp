// The record writer, its table and the record texts.
#include "def_records.h"

#include <cwchar>

#include "def_options.h"

// Writes construction records and turns them back into text, both led by the kind and function
// name of a record. Def_WriteRecord looks its function up in this table, checks the group and
// operands against the row, builds the argument pieces, obtains the option letters from
// Def_LettersFor, and numbers the group only once the record is appended. The text functions then
// read pieces and numbers from the model. A new row whose construction has several solutions also
// needs a branch in Def_LettersFor, or its record carries no letters.
const DefRecordKind kDefRecordKinds[] = {
    {L"CCCC", L'C', L"CCC", false}, {L"CCCR", L'C', L"CC", true},  {L"CPC", L'C', L"PC", false},
    {L"CPCC", L'C', L"PCC", false}, {L"CPCR", L'C', L"PC", true},  {L"CPP", L'C', L"PP", false},
    {L"CPPC", L'C', L"PPC", false}, {L"CPPP", L'C', L"PPP", false}, {L"CPPR", L'C', L"PP", true},
    {L"CPPS", L'C', L"PPS", false}, {L"CPR", L'C', L"P", true},    {L"CPS", L'C', L"PS", false},
    {L"CPSC", L'C', L"PSC", false}, {L"CPSR", L'C', L"PS", true},  {L"CPSS", L'C', L"PSS", false},
    {L"CSCC", L'C', L"SCC", false}, {L"CSCR", L'C', L"SC", true},  {L"CSSC", L'C', L"SSC", false},
    {L"CSSR", L'C', L"SS", true},   {L"CSSS", L'C', L"SSS", false}, {L"SCA", L'S', L"C", true},
    {L"SCC", L'S', L"CC", false},   {L"SPA", L'S', L"P", true},    {L"SPC", L'S', L"PC", false},
    {L"SPP", L'S', L"PP", false},   {L"SPS", L'S', L"PS", false},  {L"SPSA", L'S', L"PS", true},
    {L"SSD", L'S', L"S", true},     {L"PC", L'P', L"C", false},    {L"PCC", L'P', L"CC", false},
    {L"PDA", L'P', L"", true},      {L"PPDA", L'P', L"P", true},   {L"PPXY", L'P', L"P", true},
    {L"PSC", L'P', L"SC", false},   {L"PSS", L'P', L"SS", false},  {L"PXY", L'P', L"", true},
    {nullptr, 0, nullptr, false}};

// An exact, case-sensitive search that stops at the null function name, so that row must stay
// last. Null for an unknown name.
const DefRecordKind* Def_FindRecordKind(const std::wstring& function) {
  for (const DefRecordKind* k = kDefRecordKinds; k->function; ++k)
    if (function == k->function) return k;
  return nullptr;
}

int Def_WriteRecord(const wchar_t* function, const PieceList& group, const std::vector<DefElement>& operands,
                    const std::wstring& value) {
  // Tested before the name is looked up, so an empty group succeeds whatever the function.
  if (group.empty()) return kDefOk;
  const DefRecordKind* kind = Def_FindRecordKind(function);
  if (!kind || group.front().kind != kind->defines) return kDefError;
  // The operand string fixes both count and order: CPCR has "PC", so exactly a point and then a
  // circle are accepted.
  size_t nops = std::wcslen(kind->operands);
  if (operands.size() != nops) return kDefError;
  for (size_t i = 0; i < nops; ++i)
    if (operands[i].kind != kind->operands[i] || Def_IsEnd(operands[i].item)) return kDefError;

  // Operands are joined by ", " and the value follows a bare ",": P3, C2 and the value 25 give
  // "P3, C2,25". Without operands, as for PXY, the value stands alone. The pieces are local, so an
  // early return leaves the model unchanged.
  PieceList pieces;
  for (size_t i = 0; i < nops; ++i) {
    if (i) Def_AppendPieces(pieces, {{L'O', L", "}});
    Def_AppendPieces(pieces, {{operands[i].kind, operands[i].item}});
  }
  if (kind->value) {
    if (nops) Def_AppendPieces(pieces, {{L'O', L","}});
    if (Def_SplitGeometryText(pieces, value) != kDefOk) return kDefError;
  }

  DefShape defined;
  std::vector<DefShape> shapes(nops);
  // The first item supplies the geometry for the whole group, whose members are expected to share
  // one line or circle.
  if (!Def_ElementShape({group.front().kind, group.front().item}, &defined)) return kDefError;
  for (size_t i = 0; i < nops; ++i)
    if (!Def_ElementShape(operands[i], &shapes[i])) return kDefError;
  std::wstring letters;
  if (Def_LettersFor(function, defined, shapes, &letters) != kDefOk) return kDefError;

  // The record takes over the pieces, which must not be used afterwards. This is the last step
  // that can fail, so numbering comes after it and an error uses up no number.
  if (Def_AppendRecord(kind->defines, group.front().item, function, std::move(pieces), letters) != kDefOk)
    return kDefError;

  DefinitionModel& m = Def_Model();
  // A reference, so the increment below reaches the model. The whole group shares one number: with
  // nextStraight at 4, three straights on one line all become 4 and the next group gets 5.
  int& counter = kind->defines == L'P' ? m.nextPoint : kind->defines == L'S' ? m.nextStraight : m.nextCircle;
  for (const ArgumentPiece& item : group) {
    switch (item.kind) {
      case L'P': static_cast<PointItem*>(item.item)->number = counter; break;
      case L'S': static_cast<StraightItem*>(item.item)->number = counter; break;
      case L'C': static_cast<CircleItem*>(item.item)->number = counter; break;
      default: break;
    }
  }
  ++counter;
  return kDefOk;
}

int Def_WritePointRecord(const wchar_t* function, PointItem* point, const std::vector<DefElement>& operands,
                         const std::wstring& value) {
  if (!point || Def_IsEnd(point)) return kDefError;
  PieceList group = {{L'P', point, std::wstring()}};
  return Def_WriteRecord(function, group, operands, value);
}

std::wstring Def_PiecesText(const PieceList& pieces, bool output, const wchar_t* kinds) {
  std::wstring out;
  wchar_t buf[32];
  for (const ArgumentPiece& piece : pieces) {
    if (piece.kind == L'O') {
      out += piece.text;
      continue;
    }
    // A reference of a kind not listed is dropped without trace, while the literal text around it
    // stays.
    if (!std::wcschr(kinds, piece.kind)) continue;
    int n = output ? Def_ItemOut(piece.kind, piece.item) : Def_ItemNumber(piece.kind, piece.item);
    // A reference that found no item points at an end record and is written with number 0, such as
    // V0.
    if (Def_IsEnd(piece.item)) n = 0;
    std::swprintf(buf, 32, L"%lc%ld", static_cast<wint_t>(piece.kind), static_cast<long>(n));
    out += buf;
  }
  return out;
}

namespace {

std::wstring RecordText(const ConstructionRecord* r, bool output) {
  if (!r) return std::wstring();
  int n = output ? Def_ItemOut(r->kind, r->item) : Def_ItemNumber(r->kind, r->item);
  wchar_t head[64];
  bool variable = r->kind == L'V';
  // A variable given by a value or formula has no function name and is written bare, as in "V00002
  // = 35.5". Other records take the call form: "C00003 = CPCR(P3, C2,25, O, A)".
  bool call = !variable || !r->function.empty();
  std::swprintf(head, 64, L"%lc%05ld = ", static_cast<wint_t>(r->kind), static_cast<long>(n));
  std::wstring out = head;
  if (call) out += r->function + L"(";
  // The number in front is padded to five digits, those in the arguments are not. Option letters
  // are added for points, straights and circles only.
  out += Def_PiecesText(r->pieces, output, variable && output ? L"V" : L"PSCV");
  if (!variable)
    for (wchar_t letter : r->letters) {
      out += L", ";
      out += letter;
    }
  if (call) out += L")";
  return out;
}

}  // namespace

std::wstring Def_RecordStatement(const ConstructionRecord* record) {
  return RecordText(record, true);
}

std::wstring Def_RecordDisplayText(const ConstructionRecord* record) {
  return RecordText(record, false);
}
