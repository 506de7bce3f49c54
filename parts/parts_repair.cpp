// The balloon repair at a drawing's load.
#include "parts_module.h"
#include "parts_settings.h"

bool Tvx_ShouldRepairAtLoad(int cmdActive) {
  constexpr int kScriptRunning = 4;
  if (cmdActive & kScriptRunning) return false;
  return Tvx_IsBalloonRepairRequested();
}

void Tvx_RepairBalloonsAtLoad() {
  // Balloons of older drawings and copied balloons get their records rewritten here once the
  // repair itself is built; until then a load changes nothing.
}
