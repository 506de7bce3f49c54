// Layout of the dimension chain editing command's dialog: the four editing modes.
#include "cmddlg_layout.h"

namespace {

using namespace tvx_cmddlg_layout;

TvxDlgTemplate EditDim() {
  Builder b(5630, L"[寸法図形編集]", 80);
  b.Group(4101, L"編集モード", 4, 14, 102, 50)
      .Button(4001, L"挿入", kRadio | WS_TABSTOP, 8, 24)
      .Button(4002, L"分割", kRadio, 8, 34)
      .Button(4003, L"結合", kRadio, 8, 44)
      .Button(4004, L"寸法線移動", kRadio, 8, 54)
      .Cancel(68);
  return b.t;
}

}  // namespace

std::vector<TvxDlgTemplate> Tvx_EditDimCmdDlgLayouts() {
  return {EditDim()};
}
