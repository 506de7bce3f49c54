// The dialog base class: its colour model, frame geometry, caption buttons (layout, enabling,
// pressing, hot tracking), the system menu on a right click, and its frame and menu-bar painting as
// recorded by the window DC.
#include <cmath>
#include <cstdlib>

#include "CTvxDialog.h"
#include "dialogs_fixture.h"
#include "tvx_statics.h"

namespace {

using dlgtest::DialogTest;

// Exercises the dialog class through window messages and then inspects its button records, state
// fields and recorded drawing operations. The tests register a template, create the dialog from it
// and, where painting matters, activate it before NcPaint collects the operations of one frame
// paint. Those operations are checked by position in the list, so the tests depend on the painting
// order as well as on the rectangles and colours. Expected colours are computed with the same HLS
// conversions that the first test checks against fixed values. Lightness reduces a colour to its l
// component for comparing gradient rows.
int Lightness(COLORREF c) {
  int h = 0, l = 0, s = 0;
  Tvx_RGBtoHLS(c, h, l, s);
  return l;
}

TEST(TvxColourModel, ConvertsLikeThePublishedHlsModel) {
  struct Row {
    COLORREF rgb;
    int h, l, s;
  };
  // The components run up to 252, so green, a third of the way round the hue circle, has hue 84.
  // Greys have saturation 0 and the fixed hue 168.
  const Row rows[] = {
      {RGB(255, 0, 0), 0, 126, 252},     {RGB(0, 255, 0), 84, 126, 252}, {RGB(128, 128, 128), 168, 126, 0},
      {RGB(255, 255, 255), 168, 252, 0}, {RGB(0, 0, 0), 168, 0, 0},
  };
  for (const Row& r : rows) {
    // No expected component is negative, so an output left unwritten shows up as -1.
    int h = -1, l = -1, s = -1;
    Tvx_RGBtoHLS(r.rgb, h, l, s);
    EXPECT_EQ(h, r.h) << std::hex << r.rgb;
    EXPECT_EQ(l, r.l) << std::hex << r.rgb;
    EXPECT_EQ(s, r.s) << std::hex << r.rgb;
  }
  EXPECT_EQ(Tvx_HLStoRGB(0, 126, 252), RGB(255, 0, 0));
  // Lightness 126 scales to 126 * 255 / 252 = 127.5 and is cut to 127, so the grey 128 above does
  // not come back exactly.
  EXPECT_EQ(Tvx_HLStoRGB(168, 126, 0), RGB(127, 127, 127));
  // The caption colour comes back within the model's rounding.
  int h = 0, l = 0, s = 0;
  Tvx_RGBtoHLS(RGB(99, 179, 226), h, l, s);
  COLORREF back = Tvx_HLStoRGB(h, l, s);
  EXPECT_LE(std::abs(GetRValue(back) - 99), 2);
  EXPECT_LE(std::abs(GetGValue(back) - 179), 2);
  EXPECT_LE(std::abs(GetBValue(back) - 226), 2);
}

TEST_F(DialogTest, CaptionIsFivePixelsTallerAndTheSystemMenuIsKept) {
  RegisterTemplate(WS_SYSMENU);
  // A standard dialog from the same template gives the baseline sizes, which keeps the test
  // independent of font and template units.
  CDialogEx plain(dlgtest::kTemplate);
  ASSERT_TRUE(plain.Create(dlgtest::kTemplate));
  CTvxDialog dlg(dlgtest::kTemplate);
  ASSERT_TRUE(dlg.Create(dlgtest::kTemplate));
  CRect pw, pc, w, c;
  plain.GetWindowRect(&pw);
  plain.GetClientRect(&pc);
  dlg.GetWindowRect(&w);
  dlg.GetClientRect(&c);
  EXPECT_EQ(w.Height(), pw.Height() + 5);
  EXPECT_EQ(w.Width(), pw.Width());
  // With equal client heights, the five extra pixels can only have gone to the frame and caption.
  EXPECT_EQ(c.Height(), pc.Height());
  // The style bit is gone from the window, yet the menu itself lives on in m_hSysMenu, so code
  // that needs it must ask the member and not the style.
  EXPECT_EQ(dlg.GetStyle() & WS_SYSMENU, 0u);
  ASSERT_NE(dlg.m_hSysMenu, nullptr);
  EXPECT_TRUE(IsMenu(dlg.m_hSysMenu));
  CRect cap = dlg.GetCaptionRect();
  // The rectangle is relative to the window's corner: it starts inside the 3-pixel frame and ends
  // at 25, a height of 22.
  EXPECT_EQ(cap, CRect(3, 3, w.Width() - 3, 3 + 23 - 1));
}

TEST_F(DialogTest, CaptionButtonsFollowTheWindowStyle) {
  struct Row {
    DWORD style;
    bool visible[4];  // close, maximise, restore, minimise
    int state[4];
  };
  // With just one of the two box styles, the buttons of the other still show but are in state 4. A
  // minimise box alone gives maximise and restore state 4, and restore is also hidden.
  const Row rows[] = {
      {0, {false, false, false, false}, {0, 0, 0, 0}},
      {WS_SYSMENU, {true, false, false, false}, {0, 0, 0, 0}},
      {WS_SYSMENU | WS_MINIMIZEBOX, {true, true, false, true}, {0, 4, 4, 0}},
      {WS_SYSMENU | WS_MAXIMIZEBOX, {true, true, false, true}, {0, 0, 0, 4}},
      {WS_SYSMENU | WS_MINIMIZEBOX | WS_MAXIMIZEBOX, {true, true, false, true}, {0, 0, 0, 0}},
  };
  for (const Row& r : rows) {
    SCOPED_TRACE(r.style);
    RegisterTemplate(r.style);
    CTvxDialog dlg(dlgtest::kTemplate);
    ASSERT_TRUE(dlg.Create(dlgtest::kTemplate));
    // The loop below indexes the array directly, so the count has to be right first.
    ASSERT_EQ(dlg.m_arrButtons.GetSize(), 4);
    const int ids[] = {kTvxCmdClose, kTvxCmdMaximize, kTvxCmdRestore, kTvxCmdMinimize};
    for (int i = 0; i < 4; ++i) {
      auto* b = static_cast<tagTvxBUTTON*>(dlg.m_arrButtons[i]);
      EXPECT_EQ(dlg.FindCaptionButton(ids[i]), i);
      EXPECT_EQ(b->bVisible != 0, r.visible[i]) << i;
      EXPECT_EQ(b->nState, r.state[i]) << i;
      EXPECT_EQ(b->nWidth, 21);
    }
    EXPECT_EQ(dlg.m_hSysMenu != nullptr, (r.style & WS_SYSMENU) != 0);
    // The window goes before the next row registers another template under the same id.
    dlg.DestroyWindow();
  }
}

TEST_F(DialogTest, VisibleButtonsStandFromTheRightInArrayOrder) {
  RegisterTemplate(WS_SYSMENU | WS_MINIMIZEBOX | WS_MAXIMIZEBOX);
  CTvxDialog dlg(dlgtest::kTemplate);
  ASSERT_TRUE(dlg.Create(dlgtest::kTemplate));
  CRect cap = dlg.GetCaptionRect();
  // The caption runs from 3 to 25, so y is 2 + 27 * 0.5 - 10.5 = 5.
  int y = static_cast<int>(2 + (cap.bottom + 5 - cap.top) * 0.5 - 21 * 0.5);
  // Each place is 23 pixels wide, a 21-pixel button and a gap of 2, which gives the offsets 23, 46
  // and 69.
  EXPECT_EQ(dlg.GetCaptionButtonPos(kTvxBtnClose), CPoint(cap.right - 23, y));
  EXPECT_EQ(dlg.GetCaptionButtonPos(kTvxBtnMaximize), CPoint(cap.right - 46, y));
  // The restore button is hidden: the minimise button takes the next place.
  EXPECT_EQ(dlg.GetCaptionButtonPos(kTvxBtnMinimize), CPoint(cap.right - 69, y));
  EXPECT_EQ(dlg.HitTestButton(CPoint(cap.right - 23 + 5, y + 5)), kTvxBtnClose);
  // Offset 20 is the last pixel inside a 21-pixel button, so this checks the far edge of the hit
  // area.
  EXPECT_EQ(dlg.HitTestButton(CPoint(cap.right - 69 + 20, y + 20)), kTvxBtnMinimize);
  EXPECT_EQ(dlg.HitTestButton(CPoint(cap.left + 40, y + 5)), -1);
  EXPECT_EQ(dlg.FindCaptionButton(4711), -1);
  bool thrown = false;
  try {
    // The four buttons have indexes 0 to 3, so 4 is the first one out of range and has to throw.
    dlg.EnableCaptionButton(4, TRUE);
  } catch (CException* e) {
    thrown = true;
    // MFC exceptions caught by pointer are released with Delete, not with the delete operator.
    e->Delete();
  }
  EXPECT_TRUE(thrown);
}

// Holds one visible dialog with all caption buttons and turns button indexes into mouse input.
// Button and caption positions are relative to the window, while the cursor and the non-client
// messages use screen coordinates, so Screen does the conversion for the other helpers.
class CaptionMouseTest : public DialogTest {
 protected:
  void SetUp() override {
    DialogTest::SetUp();
    RegisterTemplate(WS_SYSMENU | WS_MINIMIZEBOX | WS_MAXIMIZEBOX);
    ASSERT_TRUE(dlg_.Create(dlgtest::kTemplate));
    dlg_.ShowWindow(SW_SHOW);
  }
  // A point of a button (or of the caption's left part for -1), in screen coordinates.
  CPoint Screen(int button) {
    CRect wr;
    dlg_.GetWindowRect(&wr);
    // Ten pixels in from the corner is near the middle of a 21-pixel button.
    CPoint p = button >= 0 ? dlg_.GetCaptionButtonPos(button) + CSize(10, 10)
                           : dlg_.GetCaptionRect().TopLeft() + CSize(40, 8);
    return p + wr.TopLeft();
  }
  void MoveTo(CPoint screen) {
    // The message that follows carries zero coordinates, so the cursor position is what tells the
    // dialog where the mouse is.
    SetCursorPos(screen.x, screen.y);
    dlg_.SendMessage(WM_MOUSEMOVE, 0, 0);
  }
  int State(int button) { return static_cast<tagTvxBUTTON*>(dlg_.m_arrButtons[button])->nState; }
  void Press(int button) {
    CPoint p = Screen(button);
    SetCursorPos(p.x, p.y);
    dlg_.SendMessage(WM_NCLBUTTONDOWN, HTCAPTION, MAKELPARAM(p.x, p.y));
  }
  // No position is sent, so whether the release counts as inside the button depends on where the
  // cursor was last put.
  void Release() { dlg_.SendMessage(WM_LBUTTONUP, 0, 0); }
  CTvxDialog dlg_{dlgtest::kTemplate};
};

TEST_F(CaptionMouseTest, ReleasingOutsideTheButtonSendsNoCommand) {
  Press(kTvxBtnMaximize);
  // The press takes the mouse capture, which is how the dialog still hears of moves and the
  // release once the cursor has left the button.
  EXPECT_EQ(GetCapture(), dlg_.m_hWnd);
  EXPECT_EQ(State(kTvxBtnMaximize), kTvxBtnPressed);
  MoveTo(Screen(-1));
  EXPECT_EQ(State(kTvxBtnMaximize), kTvxBtnNormal);
  MoveTo(Screen(kTvxBtnMaximize));
  EXPECT_EQ(State(kTvxBtnMaximize), kTvxBtnPressed);
  // The cursor leaves a second time, so the release happens outside although the button had been
  // pressed again in between.
  MoveTo(Screen(-1));
  Release();
  EXPECT_EQ(GetCapture(), nullptr);
  EXPECT_EQ(dlg_.m_nPressedButton, -1);
  EXPECT_FALSE(dlg_.IsZoomed());

  // The same button released without leaving it does maximise, which shows that the abandoned
  // press left nothing behind.
  Press(kTvxBtnMaximize);
  Release();
  EXPECT_TRUE(dlg_.IsZoomed());
}

TEST_F(CaptionMouseTest, CloseButtonEndsTheDialogWithCancel) {
  Press(kTvxBtnClose);
  Release();
  EXPECT_FALSE(dlg_.IsWindowVisible());  // a modeless dialog that ends is hidden
}

TEST_F(CaptionMouseTest, DisabledButtonsIgnoreTheMouse) {
  dlg_.EnableCaptionButton(kTvxBtnMinimize, FALSE);
  Press(kTvxBtnMinimize);
  EXPECT_EQ(GetCapture(), nullptr);
  EXPECT_EQ(State(kTvxBtnMinimize), kTvxBtnDisabled);
  CPoint p = Screen(kTvxBtnMinimize);
  SetCursorPos(p.x, p.y);
  // For an enabled button this hit test would set the hot state; the disabled state must survive
  // it.
  dlg_.SendMessage(WM_NCHITTEST, 0, MAKELPARAM(p.x, p.y));
  EXPECT_EQ(State(kTvxBtnMinimize), kTvxBtnDisabled);
  Release();
  EXPECT_FALSE(dlg_.IsIconic());
}

TEST_F(CaptionMouseTest, HoverMakesAButtonHotExceptAHeldOne) {
  CPoint p = Screen(kTvxBtnClose);
  SetCursorPos(p.x, p.y);
  dlg_.SendMessage(WM_NCHITTEST, 0, MAKELPARAM(p.x, p.y));
  EXPECT_EQ(State(kTvxBtnClose), kTvxBtnHot);
  EXPECT_EQ(State(kTvxBtnMaximize), kTvxBtnNormal);
  // The held state is written straight into the button record, as no mouse action in these tests
  // produces it.
  static_cast<tagTvxBUTTON*>(dlg_.m_arrButtons[kTvxBtnMaximize])->nState = kTvxBtnHeld;
  p = Screen(kTvxBtnMaximize);
  SetCursorPos(p.x, p.y);
  dlg_.SendMessage(WM_NCHITTEST, 0, MAKELPARAM(p.x, p.y));
  // One hit test updates both buttons: the one the cursor left loses its hot state, while the held
  // one under the cursor is not made hot.
  EXPECT_EQ(State(kTvxBtnClose), kTvxBtnNormal);
  EXPECT_EQ(State(kTvxBtnMaximize), kTvxBtnHeld);
  // A held button pressed stays held.
  Press(kTvxBtnMaximize);
  EXPECT_EQ(State(kTvxBtnMaximize), kTvxBtnHeld);
}

TEST_F(DialogTest, RightClickInTheCaptionShowsTheSystemMenu) {
  struct Row {
    DWORD style;
    int button;  // -1: the caption's free part
    bool shown;
  };
  // The menu needs both a click on the free part of the caption and a dialog created with a system
  // menu; the second and third rows each lack one of these.
  const Row rows[] = {{WS_SYSMENU, -1, true}, {WS_SYSMENU, kTvxBtnClose, false}, {0, -1, false}};
  for (const Row& r : rows) {
    SCOPED_TRACE(testing::Message() << r.style << " " << r.button);
    RegisterTemplate(r.style);
    CTvxDialog dlg(dlgtest::kTemplate);
    ASSERT_TRUE(dlg.Create(dlgtest::kTemplate));
    CRect wr;
    dlg.GetWindowRect(&wr);
    CPoint p = (r.button >= 0 ? dlg.GetCaptionButtonPos(r.button) + CSize(5, 5)
                              : dlg.GetCaptionRect().TopLeft() + CSize(40, 8)) +
               wr.TopLeft();
    // An event left from an earlier step would look like an unanswered popup, so the queue is
    // emptied first.
    tvx_ui_clear_events();
    tvx_ui_queue_event(L"menu 0");  // the popup, when shown, takes this answer
    dlg.SendMessage(WM_NCRBUTTONDOWN, HTCAPTION, MAKELPARAM(p.x, p.y));
    dlg.SendMessage(WM_NCRBUTTONUP, HTCAPTION, MAKELPARAM(p.x, p.y));
    std::wstring verb;
    std::vector<std::wstring> args;
    // If the popup appeared it has used up the queued answer, and the queue is empty. An answer
    // still waiting means that no menu was shown.
    EXPECT_EQ(!tvx_ui_next_event(verb, args), r.shown);
    // Without a system menu the flag stays set until a right button goes up in the client area.
    EXPECT_EQ(dlg.m_bRButtonPending, r.style == 0 ? 1 : 0);
    dlg.DestroyWindow();
  }
}

TEST_F(DialogTest, SizingSwapsTheMaximiseAndRestoreButtons) {
  RegisterTemplate(WS_SYSMENU | WS_MINIMIZEBOX | WS_MAXIMIZEBOX);
  CTvxDialog dlg(dlgtest::kTemplate);
  ASSERT_TRUE(dlg.Create(dlgtest::kTemplate));
  auto visible = [&](int i) { return static_cast<tagTvxBUTTON*>(dlg.m_arrButtons[i])->bVisible != 0; };
  dlg.SendMessage(WM_SIZE, SIZE_MAXIMIZED, 0);  // invisible: nothing changes
  EXPECT_TRUE(visible(kTvxBtnMaximize));
  dlg.ShowWindow(SW_SHOW);
  struct Step {
    UINT type;
    bool min, max, restore;
  };
  // SIZE_RESTORED comes after both the maximised and the minimised state, since the buttons have
  // to return to the same layout from either.
  const Step steps[] = {{SIZE_MAXIMIZED, true, false, true},
                        {SIZE_RESTORED, true, true, false},
                        {SIZE_MINIMIZED, false, true, true},
                        {SIZE_RESTORED, true, true, false}};
  for (const Step& s : steps) {
    // Cleared before each message so that the check at the end proves WM_SIZE itself set it.
    dlg.m_bActive = 0;
    dlg.SendMessage(WM_SIZE, s.type, 0);
    EXPECT_EQ(visible(kTvxBtnMinimize), s.min) << s.type;
    EXPECT_EQ(visible(kTvxBtnMaximize), s.max) << s.type;
    EXPECT_EQ(visible(kTvxBtnRestore), s.restore) << s.type;
    EXPECT_EQ(dlg.m_bActive, 1);
  }
}

TEST_F(DialogTest, ActivationRepaintsOnlyOnAChangeAndDisabledWindowsPaintInactive) {
  RegisterTemplate(WS_SYSMENU);
  CTvxDialog dlg(dlgtest::kTemplate);
  ASSERT_TRUE(dlg.Create(dlgtest::kTemplate));
  EXPECT_EQ(dlg.SendMessage(WM_NCACTIVATE, TRUE, 0), 1);
  EXPECT_EQ(dlg.m_bActive, 1);
  // The recorded operations accumulate, so an unchanged count means the repeated activation
  // painted nothing.
  std::size_t before = tvx_window_ncpaint_ops(dlg.m_hWnd).size();
  dlg.SendMessage(WM_NCACTIVATE, TRUE, 0);
  EXPECT_EQ(tvx_window_ncpaint_ops(dlg.m_hWnd).size(), before);
  tvx_set_stay_active(dlg.m_hWnd, true);
  dlg.SendMessage(WM_NCACTIVATE, FALSE, 0);
  EXPECT_EQ(dlg.m_bActive, 1);
  // The stay-active mark is still on and the message says TRUE, so the 0 below shows that being
  // disabled outweighs both.
  dlg.EnableWindow(FALSE);
  dlg.SendMessage(WM_NCACTIVATE, TRUE, 0);
  EXPECT_EQ(dlg.m_bActive, 0);
  tvx_set_stay_active(dlg.m_hWnd, false);
}

TEST_F(DialogTest, CaptionGradientRunsFromDarkToPaleInTheCaptionHue) {
  RegisterTemplate(WS_SYSMENU);
  CTvxDialog dlg(dlgtest::kTemplate);
  ASSERT_TRUE(dlg.Create(dlgtest::kTemplate));
  dlg.SendMessage(WM_NCACTIVATE, TRUE, 0);
  std::vector<TvxGdiOp> fills = OpsOf(NcPaint(dlg), "FillRect");
  CRect empty(0, 0, 0, 0);
  // Adjusting an empty rectangle leaves just the non-client part, so its height is the number of
  // gradient rows in the caption.
  AdjustWindowRectEx(&empty, dlg.GetStyle(), FALSE, dlg.GetExStyle());
  const int n = empty.Height();
  ASSERT_GT(static_cast<int>(fills.size()), n);
  CRect wr;
  dlg.GetWindowRect(&wr);
  int hc = dlg.GetCaptionRect().Height() + 5;
  EXPECT_EQ(CRect(fills[0].rc), CRect(0, 0, wr.Width(), hc + 4));
  // Each fill starts lower than the one before but reaches the same bottom, so later fills cover
  // all but the top row of earlier ones. Painting them in another order would lose the gradient.
  EXPECT_EQ(CRect(fills[n - 1].rc), CRect(0, n - 1, wr.Width(), hc + 4));
  int h = 0, l = 0, s = 0;
  Tvx_RGBtoHLS(RGB(99, 179, 226), h, l, s);
  EXPECT_EQ(fills[0].color, Tvx_HLStoRGB(h, 10, s));  // dark blue at the top
  EXPECT_GT(Lightness(fills[n - 1].color), 200);      // pale blue at the bottom
  // Converting to RGB and back can lose a step of lightness, so a drop of 1 between neighbouring
  // rows is allowed.
  for (int i = 1; i < n; ++i) EXPECT_GE(Lightness(fills[i].color), Lightness(fills[i - 1].color) - 1);
  EXPECT_GT(GetBValue(fills[0].color), GetRValue(fills[0].color));
  EXPECT_EQ(dlg.m_clrMenuBar, fills[n - 1].color);

  // Inactive: the same rows 25 steps lighter.
  dlg.SendMessage(WM_NCACTIVATE, FALSE, 0);
  std::vector<TvxGdiOp> pale = OpsOf(NcPaint(dlg), "FillRect");
  // The top row has lightness 10 when active, and 10 + 25 gives the 35 expected here.
  EXPECT_EQ(pale[0].color, Tvx_HLStoRGB(h, 35, s));
  EXPECT_EQ(dlg.m_clrFrame, fills[n - 1].color);  // the frame colour ignores the lightening

  // A grey caption colour gives grey gradients everywhere.
  dlg.m_clrCaption = RGB(128, 128, 128);
  for (const TvxGdiOp& op : OpsOf(NcPaint(dlg), "FillRect")) {
    EXPECT_EQ(GetRValue(op.color), GetGValue(op.color));
    EXPECT_EQ(GetGValue(op.color), GetBValue(op.color));
  }
}

TEST_F(DialogTest, CaptionIconButtonsAndTextArePaintedInPlace) {
  RegisterTemplate(WS_SYSMENU | WS_MINIMIZEBOX);
  CTvxDialog dlg(dlgtest::kTemplate);
  ASSERT_TRUE(dlg.Create(dlgtest::kTemplate));
  dlg.SendMessage(WM_NCACTIVATE, TRUE, 0);
  std::vector<TvxGdiOp> ops = NcPaint(dlg);
  std::vector<TvxGdiOp> icons = OpsOf(ops, "DrawIcon");
  // Caption icon, close (normal), maximise (disabled), minimise (normal).
  ASSERT_EQ(icons.size(), 4u);
  int hc = dlg.GetCaptionRect().Height() + 5;
  // With hc at 27 the top is 13.5 - 9 + 2.5 = 7, so the icon occupies (5,7)-(21,23).
  EXPECT_EQ(CRect(icons[0].rc), CRect(5, static_cast<int>(hc * 0.5 - 9 + 2.5), 5 + 16,
                                      16 + static_cast<int>(hc * 0.5 - 9 + 2.5)));
  EXPECT_EQ(IconId(icons[0]), 200);
  EXPECT_EQ(IconId(icons[1]), 201);
  EXPECT_EQ(IconId(icons[2]), 212);
  EXPECT_EQ(IconId(icons[3]), 205);
  CPoint minPos = dlg.GetCaptionButtonPos(kTvxBtnMinimize);
  EXPECT_EQ(CRect(icons[3].rc), CRect(minPos, CSize(21, 21)));

  std::vector<TvxGdiOp> texts = OpsOf(ops, "DrawText");
  // The title is drawn twice: a dark copy first, then the white one a pixel up and to the left, so
  // the dark copy shows as a shadow. Swapping the two would put the shadow on top.
  ASSERT_EQ(texts.size(), 2u);
  EXPECT_EQ(texts[0].text, L"テスト");
  EXPECT_EQ(texts[0].textColor, RGB(10, 10, 10));
  EXPECT_EQ(texts[1].textColor, RGB(255, 255, 255));
  EXPECT_EQ(texts[1].rc.left, texts[0].rc.left - 1);
  EXPECT_EQ(texts[1].rc.top, texts[0].rc.top - 1);
  EXPECT_EQ(texts[0].rc.left, 3 + 33);
  // The text ends where the leftmost visible button begins, so a long title cannot run under the
  // buttons.
  EXPECT_EQ(texts[0].rc.right, minPos.x);
  EXPECT_EQ(texts[0].bkMode, TRANSPARENT);
  EXPECT_EQ(std::wstring(texts[0].font.lfFaceName), L"MS 明朝");
  EXPECT_EQ(texts[0].font.lfWeight, 700);
  EXPECT_EQ(texts[0].font.lfHeight, 12 + 4);

  // Inactive: every visible button shows its disabled image.
  dlg.SendMessage(WM_NCACTIVATE, FALSE, 0);
  icons = OpsOf(NcPaint(dlg), "DrawIcon");
  ASSERT_EQ(icons.size(), 4u);
  // Close changes from 201 to 204 and minimise from 205 to 208. Maximise was already disabled and
  // keeps 212.
  EXPECT_EQ(IconId(icons[1]), 204);
  EXPECT_EQ(IconId(icons[2]), 212);
  EXPECT_EQ(IconId(icons[3]), 208);
}

TEST_F(DialogTest, AFrameWindowRendersToPng) {
  RegisterTemplate(WS_SYSMENU | WS_MINIMIZEBOX | WS_MAXIMIZEBOX);
  CTvxDialog dlg(dlgtest::kTemplate);
  ASSERT_TRUE(dlg.Create(dlgtest::kTemplate));
  dlg.ShowWindow(SW_SHOW);
  std::string path = tvxtest::SandboxDir() + "/dialog.png";
  EXPECT_TRUE(tvx_render_window_png(dlg.m_hWnd, path));
  // The content is not compared; the test asks just for a file that has been written and is not
  // empty.
  EXPECT_FALSE(tvxtest::ReadFile(path).empty());
}

}  // namespace

namespace {

TEST_F(DialogTest, AtAHigherDpiButtonsAndIconsGrowWithTheModulesRecord) {
  tvx_set_screen_dpi(144);
  // The record is filled after the screen DPI is set and before the dialog is created, because the
  // button sizes are checked right after creation.
  g_tvxDpi.Init(nullptr);  // 150 percent
  RegisterTemplate(WS_SYSMENU);
  CTvxDialog dlg(dlgtest::kTemplate);
  ASSERT_TRUE(dlg.Create(dlgtest::kTemplate));
  dlg.SendMessage(WM_NCACTIVATE, TRUE, 0);
  auto* close = static_cast<tagTvxBUTTON*>(dlg.m_arrButtons[kTvxBtnClose]);
  // 21 pixels at 150 percent is 31.5, rounded up to 32.
  EXPECT_EQ(close->nWidth, 32);
  EXPECT_EQ(close->nHeight, 32);
  ICONINFO info{};
  ASSERT_TRUE(GetIconInfo(dlg.m_hCaptionIcon, &info));
  BITMAP bm{};
  GetObject(info.hbmColor, sizeof(bm), &bm);
  EXPECT_EQ(bm.bmWidth, 48);  // 32 at 150 percent
  std::vector<TvxGdiOp> icons = OpsOf(NcPaint(dlg), "DrawIcon");
  // This style has no minimise or maximise box, so just the caption icon and the close button are
  // drawn.
  ASSERT_EQ(icons.size(), 2u);
  EXPECT_EQ(icons[0].rc.right - icons[0].rc.left, 24);
  EXPECT_EQ(IconId(icons[0]), 200);
  EXPECT_EQ(icons[1].rc.right - icons[1].rc.left, 32);
  EXPECT_EQ(icons[1].imageW, 36);  // the 24-pixel image scaled before it is drawn
  CRect cap = dlg.GetCaptionRect();
  // The gap of 2 beside the button grows to 3 at 150 percent.
  EXPECT_EQ(dlg.GetCaptionButtonPos(kTvxBtnClose).x, cap.right - 32 - 3);
}

}  // namespace

namespace {

TEST_F(DialogTest, FrameBandsAndGradientsFollowTheFrameThickness) {
  struct Row {
    DWORD style;
    int frame;  // SM_CXFRAME for a resizing frame, else SM_CXDLGFRAME
  };
  const Row rows[] = {{WS_SYSMENU, 3}, {WS_SYSMENU | WS_THICKFRAME, 4}};
  for (const Row& r : rows) {
    SCOPED_TRACE(r.frame);
    RegisterTemplate(r.style);
    CTvxDialog dlg(dlgtest::kTemplate);
    ASSERT_TRUE(dlg.Create(dlgtest::kTemplate));
    dlg.SendMessage(WM_NCACTIVATE, TRUE, 0);
    std::vector<TvxGdiOp> fills = OpsOf(NcPaint(dlg), "FillRect");
    CRect empty(0, 0, 0, 0);
    AdjustWindowRectEx(&empty, dlg.GetStyle(), FALSE, dlg.GetExStyle());
    const int n = empty.Height(), fx = r.frame;
    CRect wr;
    dlg.GetWindowRect(&wr);
    const int w = wr.Width(), hw = wr.Height();
    // Counts the fills read below: n caption rows, 3 bands, a left and a right strip for each
    // frame pixel, and one bottom strip for each.
    ASSERT_GE(static_cast<int>(fills.size()), n + 3 + 2 * fx + fx);
    int h = 0, l = 0, s = 0;
    Tvx_RGBtoHLS(dlg.m_clrCaption, h, l, s);
    // The bands follow directly after the caption rows, and the side and bottom strips after them,
    // so these pointers rely on that painting order.
    const TvxGdiOp* band = &fills[static_cast<std::size_t>(n)];
    EXPECT_EQ(CRect(band[0].rc), CRect(0, n - 1, fx, hw));
    EXPECT_EQ(CRect(band[1].rc), CRect(w - fx, n - 1, w, hw));
    EXPECT_EQ(CRect(band[2].rc), CRect(0, hw - fx, w, hw));
    EXPECT_EQ(band[0].color, Tvx_HLStoRGB(h, 220, s));
    const TvxGdiOp* side = band + 3;
    for (int i = 0; i < fx; ++i) {
      // The strips start lower towards the inside: with a 3-pixel frame at 0, half of n + 4, and n
      // + 4. The division needs a frame at least 2 pixels thick.
      int f = (n + 4) * i / (fx - 1);
      EXPECT_EQ(CRect(side[2 * i].rc), CRect(i, f, i + 1, hw)) << i;
      EXPECT_EQ(CRect(side[2 * i + 1].rc), CRect(w - i - 1, f, w - i, hw)) << i;
    }
    EXPECT_EQ(side[0].color, Tvx_HLStoRGB(h, 10, s));            // the outer edge is dark
    // Strips come in left and right pairs, so 2 * fx - 2 is the left strip of the innermost pair,
    // index 4 for a 3-pixel frame.
    EXPECT_EQ(side[2 * fx - 2].color, Tvx_HLStoRGB(h, 230, s));  // the inner edge pale
    const TvxGdiOp* bottom = side + 2 * fx;
    // Each bottom strip is one pixel higher and one pixel shorter at both ends than the one
    // before, which mitres the corners with the side strips.
    for (int i = 0; i < fx; ++i) EXPECT_EQ(CRect(bottom[i].rc), CRect(i, hw - i - 1, w - i, hw - i)) << i;
    dlg.DestroyWindow();
  }
}

}  // namespace
