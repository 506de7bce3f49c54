// Layout of the welding-symbol command's dialog: the direction of the next symbol, the step back
// and the return to the welding dialog.
#include "cmddlg_layout.h"

namespace {

using namespace tvx_cmddlg_layout;

TvxDlgTemplate WeldSymbol() {
  Builder b(5631, L"[溶接記号作成]", 96);
  b.Group(4101, L"方向", 4, 14, 102, 26)
      .Button(4001, L"左", kRadio | WS_TABSTOP, 8, 24, 46)
      .Button(4002, L"右", kRadio, 56, 24, 46)
      .Button(4003, L"直前に戻る", kPush, 8, 44, 94, 14)
      .Button(4004, L"再設定", kPush, 8, 60, 94, 14)
      .Cancel(78);
  return b.t;
}

}  // namespace

std::vector<TvxDlgTemplate> Tvx_WeldCmdDlgLayouts() {
  return {WeldSymbol()};
}
