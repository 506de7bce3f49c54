// Defaults of the settings maps: the per-document set and the reset groups of the common map.
#pragma once

class CTvxCfg;

enum {
  kTvxResetGeneral = 1,
  kTvxResetLineType = 2,
  kTvxResetTextHeight = 4,
  kTvxResetTextTemplate = 8,
  kTvxResetAll = 15,
};

// Writes the per-document defaults into a document's map; "TvxHojoMode" follows the common map's
// value at this moment (null common map: 1).
void Tvx_CfgSetDocDefaults(CTvxCfg& docMap, CTvxCfg* common);
// Writes the groups named by the bits, in the order 1, 2, 4, 8. Some keys of group 1 always go to
// `common` (null: to `map`).
void Tvx_CfgReset(CTvxCfg& map, int bits, CTvxCfg* common);
