/*
 * Fills a combo box with a fixed list of arrow head names as soon as the control is attached to
 * its window.
 */
#include "mfc/acui_arrowhead.h"

const std::vector<const wchar_t*>& CAcUiArrowHeadComboBox::ArrowHeadNames() {
  // Built on the first call and kept until the program ends, so the returned reference stays
  // valid. Names are added in this order, so a new one in the middle moves those after it.
  static const std::vector<const wchar_t*> names = {L"塗り潰し閉矢印",
                                                    L"中抜き閉矢印",
                                                    L"閉矢印",
                                                    L"黒丸",
                                                    L"建築用ティック",
                                                    L"斜線",
                                                    L"開矢印",
                                                    L"原点表示",
                                                    L"原点表示 2",
                                                    L"直角",
                                                    L"開矢印 30",
                                                    L"小さい黒丸",
                                                    L"中抜き丸",
                                                    L"小さい中抜き丸",
                                                    L"中抜き四角",
                                                    L"塗り潰し四角",
                                                    L"中抜きデータム三角",
                                                    L"塗り潰しデータム三角",
                                                    L"積分記号",
                                                    L"なし"};
  return names;
}

void CAcUiArrowHeadComboBox::PreSubclassWindow() {
  CComboBox::PreSubclassWindow();
  // Drops whatever the window already lists, so the names do not appear twice. The base class goes
  // first, before any message is sent to the list.
  ResetContent();
  for (const wchar_t* name : ArrowHeadNames()) AddString(name);
}
