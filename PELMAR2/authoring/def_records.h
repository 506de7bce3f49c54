// Construction records: one writer, driven by a table with a row per construction kind, appends
// the record that defines a point, a straight group or a circle group and numbers it.
#pragma once

#include <string>
#include <vector>

#include "def_model.h"

struct DefRecordKind {
  const wchar_t* function;
  wchar_t defines;         // 'P', 'S' or 'C'
  const wchar_t* operands;  // kind letters in record order
  bool value;               // takes a value text (radius, angle, distance, coordinates)
};
// The table, ended by a null function name.
extern const DefRecordKind kDefRecordKinds[];
const DefRecordKind* Def_FindRecordKind(const std::wstring& function);

// Writes the record `function` for the group (pieces of the defined kind; a point is a group of
// one) from the operands and, for the kinds with a value, the value text. An empty group writes
// nothing. kDefOk, or kDefError (wrong operands, geometry that does not fit the letters, memory)
// with no record and no number given.
int Def_WriteRecord(const wchar_t* function, const PieceList& group, const std::vector<DefElement>& operands,
                    const std::wstring& value = std::wstring());
// Shorthand for a point.
int Def_WritePointRecord(const wchar_t* function, PointItem* point, const std::vector<DefElement>& operands,
                         const std::wstring& value = std::wstring());

// The record as the file writes it (output numbers, V references only in a variable record) or
// as the definition information shows it (current numbers), without a line end.
std::wstring Def_RecordStatement(const ConstructionRecord* record);
std::wstring Def_RecordDisplayText(const ConstructionRecord* record);
// The pieces one after the other: literal text as it is, references as the letter and the
// number (output numbers or current ones); `kinds` names the references written.
std::wstring Def_PiecesText(const PieceList& pieces, bool output, const wchar_t* kinds = L"PSCV");
