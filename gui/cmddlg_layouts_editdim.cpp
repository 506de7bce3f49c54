// Layouts of the dimension editing commands' dialogs: the four modes of the chain editing, the
// height and reference tile of the text height change.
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

// Text item 3 is the height; tile 1 takes it from a picked dimension or text.
TvxDlgTemplate DimTextHeight() {
  Builder b(5517, L"[寸法値高変更]", 62);
  b.Static(4102, L"文字高さ:", 8, 17, 34, 10)
      .Add(4103, L"Edit", L"", kEdit, 44, 16, 58, 11)
      .Button(4001, L"参照", kPush | WS_TABSTOP, 8, 32, 94, 14)
      .Cancel(50);
  return b.t;
}

}  // namespace

std::vector<TvxDlgTemplate> Tvx_EditDimCmdDlgLayouts() {
  return {EditDim(), DimTextHeight()};
}
