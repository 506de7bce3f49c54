// The definition steps' questions through the dialogs of "a40crpdf.dcl": the construction palettes
// and the one-line input. Each operation answers kDefChoiceOk with its result, kDefChoiceCancelled
// when the user cancelled, kDefChoiceFailed when the file or the dialog cannot be shown (after its
// alert). The file is loaded for one dialog at a time; every dialog opens where the user last left
// any of them.
#pragma once

#include <string>

constexpr int kDefChoiceOk = 5100;
constexpr int kDefChoiceCancelled = -5002;
constexpr int kDefChoiceFailed = -5001;

// The pressed tile's number as "%d".
int Def_ChooseCircle(std::wstring* choice);    // a40_cirdef: "1".."10"
int Def_ChooseStraight(std::wstring* choice);  // a40_strdef: "1".."8"
int Def_ChoosePoint(std::wstring* choice);     // a40_pntdef: "1".."6" (the drawing redrawn first)
int Def_ChooseVariable(std::wstring* choice);  // a40_vardef: "1".."9"
// a40_hojdef: "1".."9", then "A".."N" for the numbers 10 to 23.
int Def_ChooseAuxiliary(std::wstring* choice);

// Check modes of the input: none, a value over the defined variables, an offset that may also
// name the variable being defined.
constexpr int kDefInputPlain = 0;
// a40_getst1 with its title, label and initial text; an accepted text of up to 132 characters.
// A text the check refuses keeps the dialog open (the check shows why).
int Def_InputText(int mode, const std::wstring& title, const std::wstring& label, const std::wstring& initial,
                  std::wstring* text);

// The remembered place of the dialogs (0, 0 until one was moved and closed).
void Def_DialogPlace(int* x, int* y);
void Def_ResetDialogPlace();
