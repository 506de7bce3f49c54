#include "tvx_curscale.h"

#include "tvx_objscale.h"
#include "tvx_settings.h"

void Tvx_SetCurScaleText(const TCHAR* scaleText) {
  TvxScAddCmbList(scaleText, 1);
  Tvx_SetCfgCurStr(L"TvxCurSc", scaleText ? scaleText : L"");
}
