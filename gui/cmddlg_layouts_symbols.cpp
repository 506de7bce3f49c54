// Layout of the drawing insertion's dialog.
#include "cmddlg_layout.h"

namespace {

using namespace tvx_cmddlg_layout;

// Text 3 the scale, text 5 the rotation in degrees.
TvxDlgTemplate DrawingInsert() {
  Builder b(5625, L"[図形配置]", 80);
  b.Group(0xFFFF, L"倍率/回転角", 4, 14, 102, 36)
      .Static(4102, L"倍率:", 8, 25, 30, 10)
      .Add(4103, L"Edit", L"", kEdit, 40, 24, 62, 11)
      .Static(4104, L"回転角:", 8, 38, 30, 10)
      .Add(4105, L"Edit", L"", kEdit, 40, 37, 62, 11)
      .Cancel(56);
  return b.t;
}

}  // namespace

std::vector<TvxDlgTemplate> Tvx_SymbolsCmdDlgLayouts() {
  return {DrawingInsert()};
}
