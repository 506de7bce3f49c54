// Dragging a list's column header from the event stream: the order array changes as the user's
// drag changes it, with the header's begin and end notifications to the list's parent, which may
// refuse the move; a list without header drag-and-drop refuses the event.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "host.h"
#include "mfc/header_drag.h"
#include "mfc/ui_events.h"
#include "test_support.h"

namespace {

class CDragHost : public CWnd {
 public:
  std::vector<UINT> codes;
  int item = -1, order = -1;
  UINT refuse = 0;  // the notification answered TRUE
  BOOL OnNotify(WPARAM, LPARAM l, LRESULT* r) override {
    auto* h = reinterpret_cast<NMHEADERW*>(l);
    *r = 0;
    if (h->hdr.code != HDN_BEGINDRAG && h->hdr.code != HDN_ENDDRAG) return TRUE;
    codes.push_back(h->hdr.code);
    item = h->iItem;
    order = h->pitem && (h->pitem->mask & HDI_ORDER) ? h->pitem->iOrder : -1;
    if (h->hdr.code == refuse) *r = TRUE;
    return TRUE;
  }
};

std::vector<int> Order(CListCtrl& list) {
  std::vector<int> order(3);
  list.GetColumnOrderArray(order.data(), 3);
  return order;
}

TEST(HeaderDrag, AColumnMovesToTheDroppedPositionUnlessRefused) {
  struct Case {
    const wchar_t* from;
    const wchar_t* to;
    UINT refuse;
    bool dragDrop;
    bool accepted;
    std::vector<int> order;
  } const cases[] = {
      {L"0", L"2", 0, true, true, {1, 2, 0}},
      {L"2", L"0", 0, true, true, {2, 0, 1}},
      {L"1", L"1", 0, true, true, {0, 1, 2}},
      {L"0", L"2", HDN_ENDDRAG, true, true, {0, 1, 2}},
      {L"0", L"2", HDN_BEGINDRAG, true, true, {0, 1, 2}},
      {L"0", L"3", 0, true, false, {0, 1, 2}},  // no such position
      {L"0", L"2", 0, false, false, {0, 1, 2}},
  };
  for (const Case& c : cases) {
    CDragHost host;
    ASSERT_TRUE(host.CreateEx(0, L"AfxWnd140u", L"host", WS_POPUP | WS_VISIBLE, CRect(0, 0, 400, 300), nullptr, 0));
    CListCtrl list;
    ASSERT_TRUE(list.Create(WS_CHILD | WS_VISIBLE | LVS_REPORT, CRect(0, 0, 300, 200), &host, 50));
    for (int col = 0; col < 3; ++col) list.InsertColumn(col, std::to_wstring(col).c_str(), LVCFMT_LEFT, 50);
    if (c.dragDrop) list.SetExtendedStyle(LVS_EX_HEADERDRAGDROP);
    host.refuse = c.refuse;
    ASSERT_TRUE(tvx_ui_dispatch(L"target", {std::to_wstring(reinterpret_cast<UINT_PTR>(host.m_hWnd))}));
    EXPECT_EQ(tvx_ui_dispatch(L"coldrag", {L"50", c.from, c.to}), c.accepted);
    EXPECT_EQ(Order(list), c.order) << tvx_to_utf8(c.from) << ">" << tvx_to_utf8(c.to);
    if (c.accepted && c.refuse != HDN_BEGINDRAG) {
      EXPECT_EQ(host.codes, (std::vector<UINT>{HDN_BEGINDRAG, HDN_ENDDRAG}));
      EXPECT_EQ(host.item, _wtoi(c.from));
      EXPECT_EQ(host.order, _wtoi(c.to));
    }
    host.DestroyWindow();
  }
}

}  // namespace
