// TVX_PALSYMBOL: the parametric symbol placement, which the interpreter module runs.
#include "symbols_module.h"
#include "tvx_bind.h"
#include "tvx_sysvars.h"

namespace {

constexpr TCHAR kLodrane[] = L"Lodrane.arx";
typedef void (*PFN_dll_tvx_PmrPalsmb)();

}  // namespace

// The block editor and an in-place reference edit are each refused with a message before kLodrane
// is looked up.
void Tvx_CmdPalSymbol() {
  if (Tvx_VarShort(L"BLOCKEDITOR", 0) == 1) {
    acutPrintf(L"\n** ブロックエディタ内では「ﾊﾟﾗﾒﾄﾘｯｸ図形配置」ｺﾏﾝﾄﾞは使えません。 **");
    return;
  }
  if (!Tvx_VarText(L"REFEDITNAME").IsEmpty()) {
    acutPrintf(L"\n** インプレース参照編集中は「ﾊﾟﾗﾒﾄﾘｯｸ図形配置」ｺﾏﾝﾄﾞは使えません。 **");
    return;
  }
  // The pointer is tested before the call, so without an entry point the command ends silently.
  if (auto place = Tvx_Bind<PFN_dll_tvx_PmrPalsmb>(kLodrane, "dll_tvx_PmrPalsmb", nullptr)) place();
}
