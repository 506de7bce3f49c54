/*
 * Empties the current pickfirst selection by setting both sets to null.
 */
#include "tvx_tempblock.h"

void Tvx_ClearPickfirst() {
  acedSSSetFirst(nullptr, nullptr);
}
