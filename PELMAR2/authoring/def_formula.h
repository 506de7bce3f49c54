// The check of a typed formula (a variable's value, a dimension line's offset) before it goes into
// the definition: the interpreter's grammar read through the common definition-file reader, so a
// formula that passes here is read the same way when the definition runs. Nothing is computed;
// only the structure, argument counts and kinds and the variable references are tested.
#pragma once

#include <set>
#include <string>

constexpr int kDefFormulaAccepted = 5100;
constexpr int kDefFormulaRefused = 0;
constexpr int kDefFormulaNoMemory = -5001;

// Check modes: a variable's value may name every numbered variable; an offset also the variable
// being defined (the count of numbered variables plus 1).
constexpr int kDefCheckValue = 1;
constexpr int kDefCheckOffset = 2;

// "(" then " V%ld" for every numbered variable of the model, in order, (offset mode) the next
// number, then ")".
std::wstring Def_FormulaDeclaration(int mode);
// The variable numbers a declaration text declares (the blank after "(" declares 0 as well).
std::set<long> Def_DeclaredVariables(const std::wstring& declaration);

struct DefFormulaFault {
  std::wstring message;  // "ERR:..." as the interpreter words it
  size_t column = 0;     // 0-based index of the character the caret points at
};
// True when the text passes with these variables declared; else the fault.
bool Def_CheckFormulaText(const std::wstring& text, const std::set<long>& declared, DefFormulaFault* fault);
// The alert text: the formula, the caret line (at most 81 blanks) and the message.
std::wstring Def_FormulaAlertText(const std::wstring& text, const DefFormulaFault& fault);

// The check over the current definition's variables, the alert shown on a fault:
// kDefFormulaAccepted, kDefFormulaRefused or kDefFormulaNoMemory.
int Def_CheckFormula(const std::wstring& text, int mode);
