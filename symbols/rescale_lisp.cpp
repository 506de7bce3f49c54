// TVXADS_RescaleSape: the DIMOVERRIDE step that a deferred rescale leaves to the command line.
#include "symbols_module.h"

int Tvx_LispRescaleSape() {
  acedRetVoid();
  return RSRSLT;
}
