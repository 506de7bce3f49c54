#include "gear_draw.h"

void Tvx_CmdInvGearDraw() {
  CAcModuleResourceOverride resources(GetModuleHandleW(L"TvxUtil01.arx"));
  Gear_EnsureResources();
  auto* dialog = new CInvGearDrawDialog(nullptr);
  if (dialog->DoModal() == IDOK) {
    CInvGearData data;
    data.kind = dialog->m_nKind;
    data.group = dialog->m_bGroup;
    data.results = dialog->Page(dialog->m_nKind)->m_results;
    delete dialog;
    Gear_Draw(data);
  } else {
    delete dialog;
  }
}

void Gear_Draw(const CInvGearData&) {}
