// In a file of its own: modules that still define this function themselves must not pull in a
// second definition with another symbol of the same object.
#include "tvx_tempblock.h"

void Tvx_ClearPickfirst() {
  acedSSSetFirst(nullptr, nullptr);
}
