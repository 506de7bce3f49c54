// The constructions the user defines one item with: the circle and straight palettes' procedures
// and the point methods, and the steps of the step menu that run them.
#pragma once

#include <functional>
#include <string>
#include <vector>

#include "def_model.h"

// One question of a definition: a pick (a point, a line or circle, a straight, a circle) checked
// against what is being defined, or a number typed in the value input.
struct DefQuestion {
  wchar_t what = 0;  // 'P' point, 'E' line or circle, 'S' straight, 'C' circle, 'N' number
  std::wstring prompt;
  std::vector<const wchar_t*> menus;  // screen menus shown before the question
  // A pick: the alert that refuses it (null accepts), given the operands accepted before it.
  std::function<const wchar_t*(DefElement, const std::vector<DefElement>&)> check;
  // A number: the label, the default shown "%f" and the check mode of the input.
  std::wstring label;
  std::function<double()> value;
  int mode = 1;
};
// Asks the questions in order: Esc goes back one question (the first one cancels), a refused pick
// shows its alert and asks again. Accepted operands stay highlighted until the end. kDefOk with an
// element per pick and a text per number (at the question's index), kDefCancel or kDefError.
int Def_AskQuestions(const std::vector<DefQuestion>& questions, std::vector<DefElement>* picks,
                     std::vector<std::wstring>* texts);

// The palette choices 1 to 10 (circle) and 1 to 8 (straight) on the group of the item, the point
// methods 1 to 6 on the point: kDefOk after the record and the marking, kDefCancel, kDefError.
int Def_DefineCircle(int choice, CircleItem* circle);
int Def_DefineStraight(int choice, StraightItem* straight);
int Def_DefinePoint(int key, PointItem* point);

// The value input: the one-line input in check mode 1 with the value written "%f".
int Def_InputValue(const std::wstring& title, const std::wstring& label, double value, std::wstring* text);
// The offset input: as the value input in check mode 2.
int Def_InputOffset(const std::wstring& title, const std::wstring& label, double value, std::wstring* text);

// "3. 要素の定義" and "2. 点の定義": kDefCancel when the user ends the step, kDefError, and for the
// point step kDefRestart after the origin's cancellation.
int PelmarDef_ElementStep();
int PelmarDef_PointStep();
// A Y/N answer (any case; empty is N) to the question: 1 yes, 0 no, -1 another answer, RTCAN or
// an error code of the input otherwise (as a negative host code).
int Def_AskYesNo(const wchar_t* prompt, int* answer);
