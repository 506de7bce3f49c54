// The shared owner-drawn icon button: the icons it loads, the check state of toggle and push
// buttons, and its tooltip text.
#include "CTvxBtn.h"
#include "CTvxDialog.h"
#include "dialogs_fixture.h"

namespace {

using dlgtest::DialogTest;

TEST_F(DialogTest, IconButtonIconsCheckStateAndTooltip) {
  constexpr UINT kButton = 1081;
  TvxDlgTemplate t = Template(WS_SYSMENU);
  t.items.push_back({kButton, L"Button", L"", BS_OWNERDRAW | WS_TABSTOP, 70, 70, 22, 20});
  tvx_register_dialog(L"", t);
  CTvxDialog dlg(dlgtest::kTemplate);
  ASSERT_TRUE(dlg.Create(dlgtest::kTemplate));
  CTvxBtn button;
  ASSERT_TRUE(button.SubclassDlgItem(kButton, &dlg));

  // The icon comes from the resources; an id nobody registered leaves the button without one.
  button.SetIconIds(210, 0);
  EXPECT_EQ(button.IconId(), 210);
  EXPECT_TRUE(button.HasIcon());
  button.SetIconIds(4321, 0);
  EXPECT_FALSE(button.HasIcon());

  struct Case {
    const char* name;
    bool toggle;
    int set, afterSet, afterClick;
  } const cases[] = {
      {"push button keeps no check state", false, 1, 0, 0},
      {"toggle stores any non-zero state as 1", true, 5, 1, 0},
      {"toggle cleared, then flipped by a click", true, 0, 0, 1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    button.SetCheckBox(c.toggle);
    button.SetCheck(c.set, TRUE);
    EXPECT_EQ(button.GetCheck(), c.afterSet);
    button.SendMessage(BM_CLICK);
    EXPECT_EQ(button.GetCheck(), c.afterClick);
  }

  // One tool whatever the number of texts set; a null text changes nothing.
  button.SetTooltipText(nullptr, TRUE);
  EXPECT_EQ(button.GetTooltipText(), L"");
  button.SetTooltipText(L"上へ移動", TRUE);
  button.SetTooltipText(L"下へ移動", TRUE);
  button.SetTooltipText(nullptr, TRUE);
  EXPECT_EQ(button.GetTooltipText(), L"下へ移動");
  button.UnsubclassWindow();
  dlg.DestroyWindow();
}

}  // namespace

namespace {

using dlgtest::DialogTest;

// A 4 x 2 icon of known pixels; the last one is transparent in the mask.
constexpr COLORREF kPixels[8] = {RGB(200, 100, 50), RGB(0, 0, 0),     RGB(10, 20, 30), RGB(255, 0, 0),
                                 RGB(0, 0, 1),      RGB(90, 90, 90),  RGB(1, 2, 3),   RGB(40, 50, 60)};

HICON MakeIcon() {
  uint32_t bits[8];
  for (int i = 0; i < 8; ++i)
    bits[i] = (GetRValue(kPixels[i]) << 16) | (GetGValue(kPixels[i]) << 8) | GetBValue(kPixels[i]);
  HBITMAP colour = CreateBitmap(4, 2, 1, 32, bits);
  HBITMAP mask = CreateBitmap(4, 2, 1, 1, nullptr);
  HDC dc = CreateCompatibleDC(nullptr);
  HGDIOBJ old = SelectObject(dc, mask);
  SetPixel(dc, 3, 1, RGB(255, 255, 255));
  SelectObject(dc, old);
  DeleteDC(dc);
  ICONINFO info{TRUE, 0, 0, mask, colour};
  HICON icon = CreateIconIndirect(&info);
  DeleteObject(colour);
  DeleteObject(mask);
  return icon;
}

// The icon's image as BGRA bytes, read back from its colour bitmap.
std::vector<BYTE> Pixels(HICON icon, int* w = nullptr, int* h = nullptr) {
  ICONINFO info{};
  std::vector<BYTE> bgra;
  if (!GetIconInfo(icon, &info)) return bgra;
  int width = 0, height = 0;
  tvx_bitmap_pixels(info.hbmColor, width, height, bgra);
  if (w) *w = width;
  if (h) *h = height;
  DeleteObject(info.hbmColor);
  DeleteObject(info.hbmMask);
  return bgra;
}

COLORREF At(const std::vector<BYTE>& bgra, int i) {
  const std::size_t k = static_cast<std::size_t>(i) * 4;
  return RGB(bgra[k + 2], bgra[k + 1], bgra[k]);
}

TEST(IconButtonCopies, GreyAndDarkerCopiesMapEveryPixelButBlackAndKeepTheMask) {
  HICON icon = MakeIcon();
  ASSERT_NE(icon, nullptr);
  struct Case {
    COLORREF grey, darker;
  } const expected[7] = {
      {RGB(124, 124, 124), RGB(150, 75, 37)},  // truncated, not rounded
      {RGB(0, 0, 0), RGB(0, 0, 0)},            // black stays black
      {RGB(18, 18, 18), RGB(7, 15, 22)},
      {RGB(76, 76, 76), RGB(191, 0, 0)},
      {RGB(0, 0, 0), RGB(0, 0, 0)},  // not black, but its luminance and three quarters truncate to 0
      {RGB(90, 90, 90), RGB(67, 67, 67)},
      {RGB(1, 1, 1), RGB(0, 1, 2)},
  };
  HICON grey = CTvxBtn::MakeGrayIcon(icon);
  HICON darker = CTvxBtn::MakeDarkerIcon(icon);
  ASSERT_NE(grey, nullptr);
  ASSERT_NE(darker, nullptr);
  int w = 0, h = 0;
  const std::vector<BYTE> g = Pixels(grey, &w, &h), d = Pixels(darker);
  EXPECT_EQ(w, 4);
  EXPECT_EQ(h, 2);
  for (int i = 0; i < 7; ++i) {
    SCOPED_TRACE(i);
    EXPECT_EQ(At(g, i), expected[i].grey);
    EXPECT_EQ(At(d, i), expected[i].darker);
    EXPECT_EQ(g[static_cast<std::size_t>(i) * 4 + 3], 0xFF);
  }
  // The masked pixel stays transparent in both copies.
  EXPECT_EQ(g[7 * 4 + 3], 0);
  EXPECT_EQ(d[7 * 4 + 3], 0);
  // The original is left as it was.
  EXPECT_EQ(At(Pixels(icon), 0), kPixels[0]);

  // Nothing to copy: no copy.
  EXPECT_EQ(CTvxBtn::MakeGrayIcon(nullptr), nullptr);
  HBRUSH brush = CreateSolidBrush(RGB(1, 2, 3));
  EXPECT_EQ(CTvxBtn::MakeDarkerIcon(reinterpret_cast<HICON>(brush)), nullptr);
  DeleteObject(brush);
  for (HICON i : {icon, grey, darker}) DestroyIcon(i);
}

// Records the order of the paint steps and the rectangles the icon step hands on.
class PaintProbe : public CTvxBtn {
 public:
  std::vector<std::string> steps;
  CRect caption;

 protected:
  void PaintBackground(CDC* dc, const CRect& rect) override {
    steps.push_back("background");
    CTvxBtn::PaintBackground(dc, rect);
  }
  void PaintBorder(CDC* dc, const CRect& rect) override {
    steps.push_back("border");
    CTvxBtn::PaintBorder(dc, rect);
  }
  void PaintIcon(CDC* dc, bool hasCaption, const RECT& item, CRect& rect, bool pressed, bool disabled) override {
    steps.push_back(hasCaption ? "icon+caption" : "icon");
    CTvxBtn::PaintIcon(dc, hasCaption, item, rect, pressed, disabled);
    caption = rect;
  }
  void PaintCaption(CDC* dc, const CString& text, const RECT& item, CRect& rect, bool pressed,
                    bool disabled) override {
    steps.push_back("caption");
    CTvxBtn::PaintCaption(dc, text, item, rect, pressed, disabled);
  }
};

class IconButtonPaint : public DialogTest {
 protected:
  static constexpr UINT kButton = 1082;
  void SetUp() override {
    DialogTest::SetUp();
    TvxDlgTemplate t = Template(WS_SYSMENU);
    t.items.push_back({kButton, L"Button", L"", BS_PUSHBUTTON | WS_TABSTOP, 70, 40, 22, 20});
    tvx_register_dialog(L"", t);
    ASSERT_TRUE(dlg_.Create(dlgtest::kTemplate));
    ASSERT_TRUE(button_.SubclassDlgItem(kButton, &dlg_));
    dc_ = CreateCompatibleDC(nullptr);
    bitmap_ = CreateCompatibleBitmap(nullptr, 40, 40);
    old_ = SelectObject(dc_, bitmap_);
  }
  void TearDown() override {
    SelectObject(dc_, old_);
    DeleteObject(bitmap_);
    DeleteDC(dc_);
    button_.UnsubclassWindow();
    dlg_.DestroyWindow();
    DialogTest::TearDown();
  }
  // Paints the button into the memory bitmap (item 0,0-32,32, the 24-pixel icon at 4,4) and answers
  // the pixel at (x, y).
  COLORREF Paint(UINT state, int x = 12, int y = 12) {
    button_.steps.clear();
    DRAWITEMSTRUCT dis{ODT_BUTTON, kButton, 0, ODA_DRAWENTIRE, state, button_.m_hWnd, dc_, {0, 0, 32, 32}, 0};
    button_.DrawItem(&dis);
    return GetPixel(dc_, x, y);
  }
  CTvxDialog dlg_{dlgtest::kTemplate};
  PaintProbe button_;
  HDC dc_ = nullptr;
  HBITMAP bitmap_ = nullptr;
  HGDIOBJ old_ = nullptr;
};

TEST_F(IconButtonPaint, TheInactiveCopyShowsAtRestAndTheNormalIconWhilePressed) {
  // Icon 210 is a plain square of red 210; its darker copy has red 157, its grey copy 62.
  struct Case {
    const char* name;
    int inactive;
    UINT state;
    COLORREF centre;
  } const cases[] = {
      {"no inactive icon: the normal one at rest", 0, 0, RGB(210, 0, 0)},
      {"darker copy at rest", CTvxBtn::kDarkerOfNormal, 0, RGB(157, 0, 0)},
      {"grey copy at rest", CTvxBtn::kGrayOfNormal, 0, RGB(62, 62, 62)},
      {"pressed: the normal icon", CTvxBtn::kGrayOfNormal, ODS_SELECTED, RGB(210, 0, 0)},
      {"another resource as inactive icon", 211, 0, RGB(211, 0, 0)},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    button_.SetIconIds(210, c.inactive);
    ASSERT_TRUE(button_.HasIcon());
    EXPECT_EQ(button_.InactiveIcon() != nullptr, c.inactive != 0);
    EXPECT_EQ(Paint(c.state), c.centre);
    EXPECT_EQ(button_.steps, (std::vector<std::string>{"background", "border", "icon"}));
  }
  // Around the icon, inside the frame, the button's brush.
  button_.SetBackBrushColor(RGB(10, 200, 30));
  EXPECT_EQ(Paint(0, 3, 3), RGB(10, 200, 30));

  // With a caption the icon goes left and the caption starts beside it.
  button_.SetWindowText(L"開く");
  Paint(0);
  EXPECT_EQ(button_.steps, (std::vector<std::string>{"background", "border", "icon+caption", "caption"}));
  EXPECT_EQ(button_.caption.left, 3 + 24 + 3);
}

TEST_F(IconButtonPaint, IconHandlesThatCannotBeReadLeaveTheButtonWithoutIcons) {
  HBRUSH brush = CreateSolidBrush(RGB(1, 2, 3));
  HICON bogus = reinterpret_cast<HICON>(brush);
  struct Case {
    const char* name;
    bool normal;
    HICON inactive;
    int result;
    bool icons;
  } const cases[] = {
      {"normal icon and grey copy", true, reinterpret_cast<HICON>(static_cast<INT_PTR>(CTvxBtn::kGrayOfNormal)), 0,
       true},
      {"no normal icon", false, nullptr, 0, false},
      {"an inactive handle that is no icon", true, bogus, 1, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    button_.SetIconIds(210, CTvxBtn::kDarkerOfNormal);
    HICON normal = c.normal ? Tvx_LoadIcon(212, 0, 0) : nullptr;
    EXPECT_EQ(button_.SetIconHandles(normal, c.inactive), c.result);
    EXPECT_EQ(button_.HasIcon(), c.icons);
    EXPECT_EQ(button_.InactiveIcon() != nullptr, c.icons);
  }
  EXPECT_EQ(button_.SetIconHandles(bogus, nullptr), 1);
  EXPECT_FALSE(button_.HasIcon());
  DeleteObject(brush);
}

TEST_F(IconButtonPaint, TheReflectedColourMessageAnswersWithTheButtonsBrush) {
  button_.SetBackBrushColor(RGB(12, 34, 56));
  HDC dc = CreateCompatibleDC(nullptr);
  LRESULT brush = dlg_.SendMessage(WM_CTLCOLORBTN, reinterpret_cast<WPARAM>(dc),
                                   reinterpret_cast<LPARAM>(button_.m_hWnd));
  LOGBRUSH lb{};
  ASSERT_NE(brush, 0);
  GetObject(reinterpret_cast<HBRUSH>(brush), sizeof lb, &lb);
  EXPECT_EQ(lb.lbColor, RGB(12, 34, 56));
  EXPECT_EQ(GetBkColor(dc), RGB(12, 34, 56));
  // Another control's message is the dialog's as before.
  LRESULT other = dlg_.SendMessage(WM_CTLCOLORBTN, reinterpret_cast<WPARAM>(dc),
                                   reinterpret_cast<LPARAM>(dlg_.GetDlgItem(IDOK)->m_hWnd));
  EXPECT_NE(other, brush);
  DeleteDC(dc);
}

}  // namespace

namespace {

using dlgtest::DialogTest;

// Buttons of each template type subclassed: a push button, a default button, a push-like check box.
class IconButtonStates : public DialogTest {
 protected:
  void SetUp() override {
    DialogTest::SetUp();
    TvxDlgTemplate t = Template(WS_SYSMENU);
    t.items.push_back({1082, L"Button", L"", BS_PUSHBUTTON | WS_TABSTOP, 70, 10, 22, 20});
    t.items.push_back({1083, L"Button", L"", BS_DEFPUSHBUTTON | WS_TABSTOP, 100, 10, 22, 20});
    t.items.push_back({1084, L"Button", L"", BS_AUTOCHECKBOX | BS_PUSHLIKE | WS_TABSTOP, 130, 10, 22, 20});
    tvx_register_dialog(L"", t);
    ASSERT_TRUE(dlg_.Create(dlgtest::kTemplate));
    dlg_.ShowWindow(SW_SHOW);
    for (int i = 0; i < 3; ++i) {
      ASSERT_TRUE(buttons_[i].SubclassDlgItem(1082 + i, &dlg_));
      buttons_[i].SetFlat(TRUE, FALSE);
      buttons_[i].SetIconIds(210, 0);
    }
  }
  void TearDown() override {
    for (CTvxBtn& b : buttons_) b.UnsubclassWindow();
    dlg_.DestroyWindow();
    DialogTest::TearDown();
  }
  // Paints into a memory bitmap (item 0,0-32,32) and answers the pixel at (x, y).
  static COLORREF Paint(CTvxBtn& button, UINT state, int x, int y) {
    HDC dc = CreateCompatibleDC(nullptr);
    HBITMAP bitmap = CreateCompatibleBitmap(nullptr, 40, 40);
    HGDIOBJ old = SelectObject(dc, bitmap);
    DRAWITEMSTRUCT dis{ODT_BUTTON, 0, 0, ODA_DRAWENTIRE, state, button.m_hWnd, dc, {0, 0, 32, 32}, 0};
    button.DrawItem(&dis);
    COLORREF c = GetPixel(dc, x, y);
    SelectObject(dc, old);
    DeleteObject(bitmap);
    DeleteDC(dc);
    return c;
  }
  CTvxDialog dlg_{dlgtest::kTemplate};
  CTvxBtn buttons_[3];
};

TEST_F(IconButtonStates, TemplateTypesBecomeOwnerDrawnPushButtonsOrToggles) {
  struct Case {
    bool toggle, isDefault;
    UINT dlgCode;
  } const cases[] = {{false, false, 0x20}, {false, true, 0x10}, {true, false, 0x20}};
  for (int i = 0; i < 3; ++i) {
    SCOPED_TRACE(i);
    CTvxBtn& b = buttons_[i];
    EXPECT_EQ(b.GetStyle() & 0x0F, static_cast<DWORD>(BS_OWNERDRAW));
    EXPECT_EQ(b.IsToggle(), cases[i].toggle);
    EXPECT_EQ(b.IsDefault(), cases[i].isDefault);
    EXPECT_EQ(b.SendMessage(WM_GETDLGCODE) & 0x30, cases[i].dlgCode);
  }
  // BM_SETSTYLE follows the default-button type and keeps the button owner-drawn, other bits kept.
  CTvxBtn& push = buttons_[0];
  push.SendMessage(BM_SETSTYLE, BS_DEFPUSHBUTTON | BS_NOTIFY, TRUE);
  EXPECT_TRUE(push.IsDefault());
  EXPECT_EQ(push.GetStyle() & 0x0F, static_cast<DWORD>(BS_OWNERDRAW));
  EXPECT_NE(push.GetStyle() & BS_NOTIFY, 0u);
  EXPECT_EQ(push.SendMessage(WM_GETDLGCODE) & 0x30, 0x10);
  push.SendMessage(BM_SETSTYLE, BS_PUSHBUTTON, TRUE);
  EXPECT_FALSE(push.IsDefault());
}

TEST_F(IconButtonStates, PressedPushButtonsShiftTheIconCheckedTogglesDoNot) {
  // The 24-pixel icon sits at 4,4; shifted, its first column is background.
  CTvxBtn &push = buttons_[0], &toggle = buttons_[2];
  const COLORREF icon = RGB(210, 0, 0);
  EXPECT_EQ(Paint(push, 0, 4, 4), icon);
  EXPECT_NE(Paint(push, ODS_SELECTED, 4, 4), icon);
  EXPECT_TRUE(push.IsPressedLook());
  toggle.SetCheck(1, FALSE);
  EXPECT_EQ(Paint(toggle, 0, 4, 4), icon);  // checked: pressed, without the mouse and unshifted
  EXPECT_TRUE(toggle.IsPressedLook());
  toggle.SetCheck(0, FALSE);
  Paint(toggle, 0, 4, 4);
  EXPECT_FALSE(toggle.IsPressedLook());
}

TEST_F(IconButtonStates, HoverIsMarkedOnlyWithoutAHeldButtonAndClearedOnLeaveAndDisable) {
  CTvxBtn& b = buttons_[0];
  const LPARAM middle = MAKELPARAM(5, 5);
  b.SendMessage(WM_MOUSEMOVE, MK_LBUTTON, middle);
  EXPECT_FALSE(b.IsMouseOver());
  b.SendMessage(WM_MOUSEMOVE, 0, middle);
  EXPECT_TRUE(b.IsMouseOver());
  b.SendMessage(WM_MOUSELEAVE);
  EXPECT_FALSE(b.IsMouseOver());

  // A double click comes in as a second button-down; another window's message is left alone.
  MSG dbl{b.m_hWnd, WM_LBUTTONDBLCLK, 0, middle, 0, {0, 0}};
  b.PreTranslateMessage(&dbl);
  EXPECT_EQ(dbl.message, static_cast<UINT>(WM_LBUTTONDOWN));
  MSG other{buttons_[1].m_hWnd, WM_LBUTTONDBLCLK, 0, middle, 0, {0, 0}};
  b.PreTranslateMessage(&other);
  EXPECT_EQ(other.message, static_cast<UINT>(WM_LBUTTONDBLCLK));

  // Disabled with the focus: hover cleared, the focus on the next tab stop.
  b.SendMessage(WM_MOUSEMOVE, 0, middle);
  b.SetFocus();
  b.EnableWindow(FALSE);
  EXPECT_FALSE(b.IsMouseOver());
  EXPECT_EQ(::GetFocus(), buttons_[1].m_hWnd);
}

}  // namespace
