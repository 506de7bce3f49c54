// The owner-drawn menu bar: the records it keeps of the host's item places, its measuring, and the
// dialog's own painting of the bar at those places.
#include <cstdlib>

#include "COwnerDrawMenu.h"
#include "CTvxDialog.h"
#include "dialogs_fixture.h"

namespace {

using dlgtest::DialogTest;

// Builds a draw request with neither a window nor a device context, so DrawItem can be checked for
// its bookkeeping alone. The item is named by its command id; the structure carries no position,
// which is why two items with the same id end up with one shared record.
DRAWITEMSTRUCT Draw(UINT id, RECT rc, UINT action = ODA_DRAWENTIRE) {
  return DRAWITEMSTRUCT{ODT_MENU, 0, id, action, 0, nullptr, nullptr, rc, 0};
}

TEST_F(DialogTest, MenuRecordsTheLastPlaceOfEachIdMovedByTheOffset) {
  COwnerDrawMenu menu;
  ASSERT_TRUE(menu.CreateMenu());
  menu.AppendMenu(MF_STRING, 10, L"A");
  menu.AppendMenu(MF_STRING, 10, L"B");  // the same command id twice
  menu.AppendMenu(MF_STRING, 11, L"C");
  menu.SetItemOffset(5);
  DRAWITEMSTRUCT first = Draw(10, RECT{0, 20, 30, 40});
  DRAWITEMSTRUCT later = Draw(10, RECT{30, 20, 60, 40});
  DRAWITEMSTRUCT select = Draw(11, RECT{60, 20, 90, 40}, ODA_SELECT);
  menu.DrawItem(&first);
  menu.DrawItem(&later);
  menu.DrawItem(&select);  // not a whole-item drawing: nothing recorded
  // The last rectangle starts with recognisable values, so that a GetItemRect which finds no
  // record shows up as four unchanged numbers.
  CRect a, b, untouched(1, 2, 3, 4);
  menu.GetItemRect(0, &a);
  menu.GetItemRect(1, &b);
  menu.GetItemRect(2, &untouched);
  // The later drawing of id 10 replaces the first, and the offset moves it down only: 20 + 5 = 25
  // and 40 + 5 = 45, with left and right kept at 30 and 60.
  EXPECT_EQ(a, CRect(30, 25, 60, 45));
  EXPECT_EQ(b, a);
  EXPECT_EQ(untouched, CRect(1, 2, 3, 4));

  // EnableMenuItem goes by command id here, while IsItemEnabled takes a position: id 11 is the
  // item at position 2.
  menu.EnableMenuItem(11, MF_GRAYED);
  EXPECT_TRUE(menu.IsItemEnabled(0));
  EXPECT_FALSE(menu.IsItemEnabled(2));
  // A menu object without a handle answers "not enabled" and leaves the caller's rectangle as it
  // was.
  COwnerDrawMenu none;
  EXPECT_FALSE(none.IsItemEnabled(0));
  none.GetItemRect(0, &untouched);
  EXPECT_EQ(untouched, CRect(1, 2, 3, 4));
}

TEST_F(DialogTest, MenuMeasuresTheBareTextOnItsOwnerWindow) {
  RegisterTemplate(WS_SYSMENU);
  CDialogEx owner(dlgtest::kTemplate);
  ASSERT_TRUE(owner.Create(dlgtest::kTemplate));
  COwnerDrawMenu menu;
  ASSERT_TRUE(menu.CreateMenu());
  menu.AppendMenu(MF_STRING, 10, L"File");
  CMenu popup;
  popup.CreatePopupMenu();
  popup.AppendMenu(MF_STRING, 20, L"x");
  // Detach hands the popup's handle over to the bar. Without it the destructor of the local CMenu
  // would destroy a menu that the bar still refers to.
  menu.AppendMenu(MF_POPUP, reinterpret_cast<UINT_PTR>(popup.Detach()), L"表示");
  struct Row {
    HWND owner;
    UINT id;
    UINT width, height;
  };
  // DEFAULT_GUI_FONT is 12 high: a half-width character advances 6, any other 12.
  const Row rows[] = {{owner.m_hWnd, 10, 24, 12},
                      {owner.m_hWnd, menu.GetItemIdAt(1), 24, 12},
                      {nullptr, 10, static_cast<UINT>(GetSystemMetrics(SM_CXMENUSIZE)),
                       static_cast<UINT>(GetSystemMetrics(SM_CYMENUSIZE))}};
  // "File" is 4 x 6 = 24 wide and "表示" is 2 x 12 = 24. The last row has no owner window to measure
  // on, so the system's menu button size is expected instead.
  for (const Row& r : rows) {
    // The owner has to be set before MeasureItem, since the same id 10 gives different sizes with
    // and without one.
    menu.SetOwnerWindow(r.owner);
    MEASUREITEMSTRUCT mis{ODT_MENU, 0, r.id, 0, 0, 0};
    menu.MeasureItem(&mis);
    EXPECT_EQ(mis.itemWidth, r.width) << r.id;
    EXPECT_EQ(mis.itemHeight, r.height) << r.id;
  }
}

// A created and activated dialog whose bar has a popup, a plain command and a greyed command, at
// positions 0, 1 and 2.
class MenuBarTest : public DialogTest {
 protected:
  void SetUp() override {
    DialogTest::SetUp();
    // The menu and the template that names it are both registered before Create, which builds the
    // window from them.
    tvx_register_menu(L"", dlgtest::kMenu,
                      {{L"ファイル(&F)", 0, 0, {{L"開く", 501}}}, {L"Help", 502}, {L"Off", 503, MF_GRAYED}});
    RegisterTemplate(WS_SYSMENU, std::to_wstring(dlgtest::kMenu));
    ASSERT_TRUE(dlg_.Create(dlgtest::kTemplate));
    // Activation matters for the colours: an inactive dialog paints its enabled items in grey too.
    dlg_.SendMessage(WM_NCACTIVATE, TRUE, 0);
  }
  // Constructed with the template id alone, before SetUp runs; the window comes into being with
  // Create.
  CTvxDialog dlg_{dlgtest::kTemplate};
};

TEST_F(MenuBarTest, TopLevelItemsBecomeOwnerDrawnAndAreRecordedWhereTheHostPutsThem) {
  HMENU bar = GetMenu(dlg_.m_hWnd);
  ASSERT_NE(bar, nullptr);
  // The dialog's menu object holds the window's own bar handle, so a change made through either is
  // seen by both.
  EXPECT_EQ(dlg_.m_menuBar.m_hMenu, bar);
  for (int pos = 0; pos < 3; ++pos) EXPECT_TRUE(GetMenuState(bar, pos, MF_BYPOSITION) & MF_OWNERDRAW) << pos;

  ASSERT_TRUE(DrawMenuBar(dlg_.m_hWnd));
  CRect cap = dlg_.GetCaptionRect();
  int top = cap.top + GetSystemMetrics(SM_CYCAPTION) + 5;  // the host's bar top plus the taller caption
  CRect file, help, off;
  dlg_.m_menuBar.GetItemRect(0, &file);
  dlg_.m_menuBar.GetItemRect(1, &help);
  dlg_.m_menuBar.GetItemRect(2, &off);
  // The item text as stored, "&" included: 4 x 12 + 4 x 6 = 72 pixels.
  EXPECT_EQ(file, CRect(cap.left, top, cap.left + 72, top + GetSystemMetrics(SM_CYMENU)));
  // Each item starts where the one before it ends: "Help" is 4 x 6 = 24 wide, so "Off" begins at
  // cap.left + 72 + 24 = cap.left + 96.
  EXPECT_EQ(help, CRect(file.right, top, file.right + 24, file.bottom));
  EXPECT_EQ(off.left, help.right);
}

TEST_F(MenuBarTest, TheBarIsPaintedInTheDialogsColoursAtTheRecordedPlaces) {
  HMENU bar = GetMenu(dlg_.m_hWnd);
  MENUITEMINFOW info{};
  info.cbSize = sizeof(info);
  // The mask limits the change to the state; the item keeps its text, its id and its owner-drawn
  // type.
  info.fMask = MIIM_STATE;
  info.fState = MFS_HILITE;
  SetMenuItemInfoW(bar, 1, TRUE, &info);  // "Help" is open
  DrawMenuBar(dlg_.m_hWnd);
  std::vector<TvxGdiOp> ops = NcPaint(dlg_);
  std::vector<TvxGdiOp> texts = OpsOf(ops, "DrawText");
  ASSERT_EQ(texts.size(), 5u);  // the caption twice, then the three items
  CRect file, help;
  dlg_.m_menuBar.GetItemRect(0, &file);
  dlg_.m_menuBar.GetItemRect(1, &help);
  EXPECT_EQ(texts[2].text, L"ファイル(&F)");
  EXPECT_EQ(CRect(texts[2].rc), file);
  EXPECT_EQ(texts[2].textColor, GetSysColor(COLOR_BTNTEXT));
  // lfHeight is negative when it gives the character height and positive for the cell height, so
  // the sign is dropped.
  EXPECT_EQ(std::abs(texts[2].font.lfHeight), 12);
  EXPECT_EQ(CRect(texts[3].rc), help);
  EXPECT_EQ(texts[4].textColor, GetSysColor(COLOR_GRAYTEXT));
  bool hilite = false;
  // Rectangle and colour must match in the same fill, because the painting holds other fills, such
  // as the band behind the items.
  for (const TvxGdiOp& op : OpsOf(ops, "FillRect"))
    if (CRect(op.rc) == help && op.color == GetSysColor(COLOR_MENUHILIGHT)) hilite = true;
  EXPECT_TRUE(hilite);
  // The band itself in the menu-bar colour of this painting.
  CRect cap = dlg_.GetCaptionRect();
  int top = cap.top + GetSystemMetrics(SM_CYCAPTION) + 5;
  // The band runs the full width of the caption and is cap.top pixels deeper than the item
  // rectangles.
  bool band = false;
  for (const TvxGdiOp& op : OpsOf(ops, "FillRect"))
    if (CRect(op.rc) == CRect(cap.left, top, cap.right, top + GetSystemMetrics(SM_CYMENU) + cap.top) &&
        op.color == dlg_.m_clrMenuBar)
      band = true;
  EXPECT_TRUE(band);

  // Inactive: every item in grey.
  dlg_.SendMessage(WM_NCACTIVATE, FALSE, 0);
  texts = OpsOf(NcPaint(dlg_), "DrawText");
  ASSERT_EQ(texts.size(), 5u);
  EXPECT_EQ(texts[2].textColor, GetSysColor(COLOR_GRAYTEXT));
}

TEST_F(MenuBarTest, AnItemTheHostHasNotDrawnDoesNotShow) {
  // The host drew the bar when the dialog was shown and activated; "Help" under a new command id is
  // an item it has not drawn yet.
  MENUITEMINFOW info{};
  info.cbSize = sizeof(info);
  info.fMask = MIIM_ID;
  // The place recorded for "Help" belongs to its former id 502, so a lookup by 599 finds none. The
  // bar must not be redrawn by the host before NcPaint, or the new id would get a record as well.
  info.wID = 599;
  ASSERT_TRUE(SetMenuItemInfoW(GetMenu(dlg_.m_hWnd), 1, TRUE, &info));
  std::vector<TvxGdiOp> texts = OpsOf(NcPaint(dlg_), "DrawText");
  // The count stays at five: the unrecorded item still reaches DrawText, but with an empty
  // rectangle, so nothing of it is visible.
  ASSERT_EQ(texts.size(), 5u);
  EXPECT_FALSE(CRect(texts[2].rc).IsRectEmpty());
  EXPECT_TRUE(CRect(texts[3].rc).IsRectEmpty());
}

TEST_F(MenuBarTest, PopupsOtherThanTheSystemMenuRepaintTheBar) {
  // Runs an action and counts the texts it added to the window's non-client painting. The log
  // keeps growing, so counting starts at its former length. A result of 3 is the three items
  // without the caption.
  auto paintedItems = [&](auto action) {
    std::size_t before = tvx_window_ncpaint_ops(dlg_.m_hWnd).size();
    action();
    std::vector<TvxGdiOp> all = tvx_window_ncpaint_ops(dlg_.m_hWnd);
    int n = 0;
    for (std::size_t i = before; i < all.size(); ++i)
      if (all[i].kind == "DrawText") ++n;
    return n;
  };
  HMENU popup = GetSubMenu(GetMenu(dlg_.m_hWnd), 0);
  EXPECT_EQ(paintedItems([&] { dlg_.SendMessage(WM_INITMENUPOPUP, reinterpret_cast<WPARAM>(popup), 0); }), 3);
  EXPECT_EQ(paintedItems([&] {
              dlg_.SendMessage(WM_INITMENUPOPUP, reinterpret_cast<WPARAM>(dlg_.m_hSysMenu), 0);
            }),
            0);
  // A non-zero high word of lParam marks the window menu, and that alone stops the repaint, even
  // for the handle that caused one above.
  EXPECT_EQ(paintedItems([&] {
              dlg_.SendMessage(WM_INITMENUPOPUP, reinterpret_cast<WPARAM>(popup), MAKELPARAM(0, 1));
            }),
            0);
  EXPECT_EQ(paintedItems([&] { dlg_.SendMessage(WM_EXITMENULOOP, FALSE, 0); }), 3);
}

}  // namespace

namespace {

// The host's own menu-bar painting of a window whose items are not owner-drawn.
TEST_F(DialogTest, TheHostDrawsPlainMenuBarItemsSideBySide) {
  tvx_register_menu(L"", dlgtest::kMenu, {{L"&Edit", 601}, {L"Off", 602, MF_GRAYED}});
  RegisterTemplate(WS_SYSMENU, std::to_wstring(dlgtest::kMenu));
  CDialogEx dlg(dlgtest::kTemplate);
  ASSERT_TRUE(dlg.Create(dlgtest::kTemplate));
  // Create may already have painted the bar, so only operations logged after this point are looked
  // at.
  std::size_t before = tvx_window_ncpaint_ops(dlg.m_hWnd).size();
  ASSERT_TRUE(DrawMenuBar(dlg.m_hWnd));
  std::vector<TvxGdiOp> all = tvx_window_ncpaint_ops(dlg.m_hWnd);
  std::vector<TvxGdiOp> texts =
      OpsOf(std::vector<TvxGdiOp>(all.begin() + static_cast<std::ptrdiff_t>(before), all.end()), "DrawText");
  ASSERT_EQ(texts.size(), 2u);
  int top = 3 + GetSystemMetrics(SM_CYCAPTION);  // below the dialog frame and the caption
  // The host's own drawing leaves out the "&", unlike the owner-drawn items above, which keep
  // their text as stored.
  EXPECT_EQ(texts[0].text, L"Edit");
  // The text takes 4 x 6 = 24 pixels and the host adds 12, so the item runs from 3 to 39.
  EXPECT_EQ(CRect(texts[0].rc), CRect(3, top, 3 + 24 + 12, top + GetSystemMetrics(SM_CYMENU)));
  EXPECT_EQ(texts[1].rc.left, texts[0].rc.right);
  EXPECT_EQ(texts[1].textColor, GetSysColor(COLOR_GRAYTEXT));
  CDialogEx noMenu(dlgtest::kTemplate);
  // Registered again without a menu. This still reaches noMenu, because the template is looked up
  // in Create and not in the constructor.
  RegisterTemplate(WS_SYSMENU);
  ASSERT_TRUE(noMenu.Create(dlgtest::kTemplate));
  EXPECT_FALSE(DrawMenuBar(noMenu.m_hWnd));
}

}  // namespace
