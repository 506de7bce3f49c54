// Layouts of the arrow-head change's two dialogs: tile n (control 4000 + n) chooses arrow type
// n - 1; the standard-arrow dialog's list (text item 101) names the host arrow of the chosen type.
#include "cmddlg_layout.h"

namespace {

using namespace tvx_cmddlg_layout;

// The host's arrows under the names the settings hub converts to and from.
const std::vector<std::wstring> kHostArrows = {
    L"塗り潰し矢印", L"空矢印",   L"閉矢印",     L"黒丸",       L"ティック(太)",     L"ティック", L"開矢印",
    L"白丸 1",       L"白丸 2",   L"直角矢印",   L"30度開矢印", L"小黒丸",           L"空白丸",   L"小空白丸",
    L"四角",         L"塗り潰し四角", L"空白データム", L"塗り潰しデータム", L"波形", L"なし"};

// `count` tiles in two columns, each painted with its arrow's picture.
TvxDlgTemplate Tiles(UINT id, int count, int extra) {
  const int rows = (count + 1) / 2;
  Builder b(id, L"[端末記号変更]", 30 + 16 * rows + extra);
  b.Group(4101, L"矢印", 4, 14, 102, 12 + 16 * rows);
  for (int i = 0; i < count; ++i) b.Tile(static_cast<UINT>(4001 + i), i % 2 ? 56 : 8, 24 + 16 * (i / 2), 46, 14, i == 0);
  return b.t;
}

TvxDlgTemplate ProductArrows() {
  // none, open, closed, filled, dot, slash, civil 1, civil 2, outside
  TvxDlgTemplate t = Tiles(5516, 9, 18);
  t.items.push_back({kTvxCancelId, L"Button", L"ｷｬﾝｾﾙ", kPush, 30, t.cy - 18, 50, 14, 0, false});
  return t;
}

TvxDlgTemplate StandardArrows() {
  // none, open, closed, filled, dot, tick, flipped
  TvxDlgTemplate t = Tiles(5520, 7, 34);
  int y = t.cy - 34;
  t.items.push_back({4201, L"ComboBox", L"", kDropList, 8, y, 94, 80, 0, false});
  t.items.back().lines = kHostArrows;
  t.items.push_back({kTvxCancelId, L"Button", L"ｷｬﾝｾﾙ", kPush, 30, y + 16, 50, 14, 0, false});
  return t;
}

}  // namespace

std::vector<TvxDlgTemplate> Tvx_ArrowCmdDlgLayouts() {
  return {ProductArrows(), StandardArrows()};
}
