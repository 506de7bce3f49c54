/*
 * Checks header, animation, tracker and dialog bar controls through their messages, notifications
 * and recorded drawing. The window tests share a host that logs the commands and notifications
 * reaching it, so a test acts on a control and then asks the host what arrived. Resources a test
 * registers are dropped in teardown, after the host window and its children are gone. The tracker
 * test needs no window, as it works on coordinates and a memory device context.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "host.h"
#include "test_support.h"

namespace {

// Stands in for the owner of the controls. Both overrides record the message and report it as
// handled without calling the base class, so nothing is processed further.
class CNoteHost : public CWnd {
 public:
  std::vector<std::pair<UINT, UINT>> notes;  // (id, code) of WM_COMMAND and WM_NOTIFY
  std::vector<int> columnClicks;
  BOOL OnCommand(WPARAM w, LPARAM) override {
    notes.push_back({LOWORD(w), HIWORD(w)});
    return TRUE;
  }
  BOOL OnNotify(WPARAM, LPARAM l, LRESULT* r) override {
    auto* h = reinterpret_cast<NMHDR*>(l);
    notes.push_back({static_cast<UINT>(h->idFrom), h->code});
    // Only for this code is the structure behind the header known to be an NMLISTVIEW, so the cast
    // must stay behind the check. The column comes in iSubItem.
    if (h->code == LVN_COLUMNCLICK) columnClicks.push_back(reinterpret_cast<NMLISTVIEW*>(l)->iSubItem);
    *r = 0;
    return TRUE;
  }
  // Tells whether the pair arrived at least once since the host was made; it says nothing about
  // order or number.
  bool Saw(UINT id, UINT code) const {
    for (auto& n : notes)
      if (n.first == id && n.second == code) return true;
    return false;
  }
};

class ExtraControlTest : public ::testing::Test {
 protected:
  CNoteHost host;
  void SetUp() override {
    ASSERT_TRUE(
        host.CreateEx(0, L"AfxWnd140u", L"host", WS_POPUP | WS_VISIBLE, CRect(0, 0, 600, 400), nullptr, 0));
  }
  void TearDown() override {
    host.DestroyWindow();
    tvx_clear_resources();
  }
};

// The sortable header: items drawn by the class, the arrow kept in the item format.
class CSortHeader : public CHeaderCtrl {
 public:
  std::vector<UINT> drawn;
  // Called once for each owner-drawn item that is painted, so the log shows which items were left
  // to the class.
  void DrawItem(LPDRAWITEMSTRUCT dis) override {
    EXPECT_EQ(dis->CtlType, static_cast<UINT>(ODT_HEADER));
    drawn.push_back(dis->itemID);
  }
};

TEST_F(ExtraControlTest, HeaderItemsOwnerDrawHitTestAndClicks) {
  CListCtrl lc;
  ASSERT_TRUE(lc.Create(WS_CHILD | WS_VISIBLE | LVS_REPORT, CRect(0, 0, 400, 200), &host, 50));
  lc.InsertColumn(0, L"名前", LVCFMT_LEFT, 100);
  lc.InsertColumn(1, L"値", LVCFMT_RIGHT, 60);
  CSortHeader hdr;
  // The header window belongs to the list control and was created by it. The object only borrows
  // it and lets go at the end of the test.
  ASSERT_TRUE(hdr.SubclassWindow(lc.GetHeaderCtrl()->m_hWnd));

  HDITEMW item{};
  item.mask = HDI_FORMAT | HDI_WIDTH;
  ASSERT_TRUE(hdr.GetItem(1, &item));
  EXPECT_EQ(item.fmt, HDF_STRING | HDF_RIGHT);  // from the column
  EXPECT_EQ(item.cxy, 60);
  // The mask decides which fields are written. Width and text are not named, so the text set
  // through the column survives, while the format is replaced as a whole and loses HDF_STRING and
  // HDF_RIGHT.
  item.mask = HDI_FORMAT | HDI_LPARAM;
  item.fmt = HDF_OWNERDRAW | HDF_SORTUP;
  item.lParam = 77;
  ASSERT_TRUE(hdr.SetItem(1, &item));
  HDITEMW back{};
  back.mask = HDI_FORMAT | HDI_LPARAM | HDI_TEXT;
  wchar_t text[8];
  // The text is copied into the caller's buffer, so both the pointer and its capacity must be set
  // before the call.
  back.pszText = text;
  back.cchTextMax = 8;
  ASSERT_TRUE(hdr.GetItem(1, &back));
  EXPECT_EQ(back.fmt, HDF_OWNERDRAW | HDF_SORTUP);
  EXPECT_EQ(back.lParam, 77);
  EXPECT_STREQ(text, L"値");
  EXPECT_FALSE(hdr.GetItem(2, &back));  // no such item

  ::InvalidateRect(hdr.m_hWnd, nullptr, TRUE);
  ::UpdateWindow(hdr.m_hWnd);
  EXPECT_EQ(hdr.drawn, std::vector<UINT>{1});  // only the owner-drawn item

  // The columns are 100 and 60 wide: item 0 covers x from 0 to 99 and item 1 from 100 to 159. So
  // 120 hits item 1, 300 is past both, and -5 is to the left.
  struct Case {
    int x, y, item;
    UINT flags;
  } cases[] = {{10, 5, 0, HHT_ONHEADER},
               {120, 5, 1, HHT_ONHEADER},
               {300, 5, -1, HHT_NOWHERE},
               {-5, 5, -1, HHT_TOLEFT}};
  for (const Case& c : cases) {
    HDHITTESTINFO ht{{c.x, c.y}, 0, 0};
    EXPECT_EQ(hdr.HitTest(&ht), c.item) << c.x;
    EXPECT_EQ(ht.flags, c.flags) << c.x;
  }

  // The click is seen twice by the host: as the header's own notification, with the header's id 0,
  // and as the list's column click for column 1.
  hdr.SendMessage(WM_LBUTTONUP, 0, MAKELPARAM(120, 5));
  EXPECT_TRUE(host.Saw(0, HDN_ITEMCLICKW));  // passed on by the list
  EXPECT_EQ(host.columnClicks, std::vector<int>{1});
  hdr.SendMessage(WM_LBUTTONUP, 0, MAKELPARAM(300, 5));  // beyond the items: nothing
  EXPECT_EQ(host.columnClicks.size(), 1u);
  hdr.UnsubclassWindow();
}

TEST_F(ExtraControlTest, AnimationOpenPlayStop) {
  // The four signature bytes are enough here, as the control is only asked to find and open the
  // resource.
  tvx_register_data(L"", L"AVI", 146, std::vector<BYTE>{'R', 'I', 'F', 'F'});
  CAnimateCtrl anim;
  ASSERT_TRUE(anim.Create(WS_CHILD | WS_VISIBLE | ACS_CENTER, CRect(0, 0, 80, 50), &host, 60));
  EXPECT_FALSE(anim.Play(0, 0xFFFF, 0));  // nothing open
  EXPECT_FALSE(anim.Open(147u));          // no such resource
  ASSERT_TRUE(anim.Open(146u));
  // A repeat count of -1 means play until stopped, so the control is still playing when it is
  // asked next.
  ASSERT_TRUE(anim.Play(0, 0xFFFF, static_cast<UINT>(-1)));
  EXPECT_TRUE(anim.IsPlaying());
  EXPECT_TRUE(host.Saw(60, ACN_START));
  EXPECT_TRUE(anim.Stop());
  EXPECT_FALSE(anim.IsPlaying());
  EXPECT_TRUE(host.Saw(60, ACN_STOP));
  TvxAnimateInfo info;
  ASSERT_TRUE(tvx_animate_info(anim.m_hWnd, info));
  EXPECT_EQ(info.resourceId, 146u);
  EXPECT_EQ(info.repeat, static_cast<UINT>(-1));
  // The earlier Play with nothing open is not counted.
  EXPECT_EQ(info.plays, 1);
  EXPECT_EQ(info.stops, 1);
  EXPECT_TRUE(anim.Close());
  // Closing releases the clip but not the control, so the query still succeeds and reports that
  // nothing is open.
  ASSERT_TRUE(tvx_animate_info(anim.m_hWnd, info));
  EXPECT_FALSE(info.open);
  EXPECT_FALSE(tvx_animate_info(host.m_hWnd, info));  // not an animation control

  // With ACS_AUTOPLAY, opening the clip starts it; there is no call to Play.
  CAnimateCtrl autoplay;
  ASSERT_TRUE(autoplay.Create(WS_CHILD | ACS_AUTOPLAY, CRect(0, 0, 80, 50), &host, 61));
  ASSERT_TRUE(autoplay.Open(146u));
  EXPECT_TRUE(autoplay.IsPlaying());
}

TEST(RectTracker, HitTestByStyle) {
  CRect rc(100, 100, 200, 160);
  CRectTracker outside(&rc, CRectTracker::solidLine | CRectTracker::resizeOutside);
  CRectTracker inside(&rc, CRectTracker::dottedLine | CRectTracker::resizeInside);
  CRectTracker plain(&rc, CRectTracker::solidLine);
  // The handle position decides the result near a corner. With outer handles (97, 97) is the top
  // left one, with inner handles it is a miss and (101, 101) hits instead. Without handles (101,
  // 101) is simply the middle.
  struct Case {
    const CRectTracker* t;
    int x, y, hit;
  } cases[] = {
      {&outside, 97, 97, CRectTracker::hitTopLeft},     {&outside, 202, 162, CRectTracker::hitBottomRight},
      {&outside, 150, 97, CRectTracker::hitTop},        {&outside, 98, 130, CRectTracker::hitLeft},
      {&outside, 150, 130, CRectTracker::hitMiddle},    {&outside, 300, 300, CRectTracker::hitNothing},
      {&inside, 101, 101, CRectTracker::hitTopLeft},    {&inside, 197, 101, CRectTracker::hitTopRight},
      {&inside, 101, 157, CRectTracker::hitBottomLeft}, {&inside, 97, 97, CRectTracker::hitNothing},
      {&plain, 101, 101, CRectTracker::hitMiddle},      {&plain, 97, 97, CRectTracker::hitNothing},
  };
  for (const Case& c : cases) EXPECT_EQ(c.t->HitTest(CPoint(c.x, c.y)), c.hit) << c.x << "," << c.y;
  CRect tr;
  outside.GetTrueRect(&tr);
  // The true rectangle includes the outer handles, 6 on each side: 100 - 6 = 94, 200 + 6 = 206 and
  // 160 + 6 = 166.
  EXPECT_EQ(tr, CRect(94, 94, 206, 166));
  // A reversed rectangle hits the same way.
  CRectTracker reversed(CRect(200, 160, 100, 100), CRectTracker::resizeOutside);
  EXPECT_EQ(reversed.HitTest(CPoint(97, 97)), CRectTracker::hitTopLeft);
  // Drawing records the frame and the eight handles.
  HDC dc = CreateCompatibleDC(nullptr);
  CDC* cdc = CDC::FromHandle(dc);
  outside.Draw(cdc);
  auto ops = tvx_dc_ops(dc);
  ASSERT_EQ(ops.size(), 9u);
  EXPECT_EQ(ops[0].kind, "Rectangle");
  EXPECT_EQ(ops[1].kind, "FillRect");
  DeleteDC(dc);
  EXPECT_FALSE(outside.Track(nullptr, CPoint(0, 0)));
}

TEST_F(ExtraControlTest, DialogBarIsAChildBarFromATemplate) {
  TvxDlgTemplate t;
  t.id = 5401;
  t.caption = L"コマンド";
  t.cx = 120;
  t.cy = 60;
  t.items = {{1001, L"Button", L"実行", BS_PUSHBUTTON | WS_TABSTOP, 5, 5, 50, 14},
             {IDCANCEL, L"Button", L"閉じる", BS_PUSHBUTTON, 60, 5, 50, 14}};
  tvx_register_dialog(L"", t);
  CDialogBar bar;
  ASSERT_TRUE(bar.Create(&host, 5401u, WS_CHILD | WS_VISIBLE | CBRS_SIZE_DYNAMIC | CBRS_ALIGN_LEFT, 0xE900));
  EXPECT_EQ(::GetParent(bar.m_hWnd), host.m_hWnd);
  EXPECT_EQ(bar.GetDlgCtrlID(), 0xE900);
  EXPECT_TRUE(bar.GetStyle() & WS_CHILD);
  // The bar styles passed to Create are kept apart from the window style and come back through
  // GetBarStyle.
  EXPECT_FALSE(bar.GetStyle() & (WS_CAPTION | CBRS_ALIGN_LEFT));
  EXPECT_EQ(bar.GetBarStyle(), static_cast<DWORD>(CBRS_SIZE_DYNAMIC | CBRS_ALIGN_LEFT));
  EXPECT_TRUE(bar.IsWindowVisible());
  // Horizontal units are quarters of the base width and vertical ones eighths of the base height:
  // 120 * 6 / 4 = 180 and 60 * 12 / 8 = 90.
  EXPECT_EQ(bar.m_sizeDefault, CSize(180, 90));  // 120 x 60 dialog units at base units 6 x 12
  ASSERT_NE(bar.GetDlgItem(1001), nullptr);
  // Commands the bar does not handle reach its owner; Cancel does not end the bar.
  bar.SendMessage(WM_COMMAND, MAKEWPARAM(1001, BN_CLICKED),
                  reinterpret_cast<LPARAM>(bar.GetDlgItem(1001)->m_hWnd));
  EXPECT_TRUE(host.Saw(1001, BN_CLICKED));
  bar.SendMessage(WM_COMMAND, MAKEWPARAM(IDCANCEL, BN_CLICKED), 0);
  EXPECT_TRUE(bar.IsWindowVisible());
  CDialogBar missing;
  // No template is registered under this id, so creation fails.
  EXPECT_FALSE(missing.Create(&host, 9999u, WS_CHILD, 1));
  bar.DestroyWindow();
}

}  // namespace
