// The variable menu ("1. 変数の定義") and its entries.
#pragma once

#include "def_model.h"

// The palette again and again: kDefCancel when it is cancelled, kDefError when an entry failed.
int PelmarDef_VariableMenu();
// One entry: 1 to 6 a variable on a dimension drawn for it, 7 a variable on a dimension of the
// figure, 8 a variable's cancellation, 9 the preview slide. kDefOk, kDefCancel or kDefError.
int PelmarDef_VariableStep(int item);
// A variable on the linear dimension of the figure, prompted or given by a formula: the prompt or
// value, the base point of the offset and the offset. Other kinds do nothing (kDefOk).
int Def_BindExistingDimension(VariableItem* variable, bool prompted);
