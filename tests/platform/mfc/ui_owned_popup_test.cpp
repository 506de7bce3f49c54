// Controls of a pop-up window that a modal dialog owns (an in-place editor laid over a cell) are
// reached by the event verbs: the owned window holding the focus first, since its controls may
// share numbers with the dialog's, else the dialog, else its other shown owned windows.
#include <gtest/gtest.h>

#include "host.h"

namespace {

TvxDlgTemplate Template(const wchar_t* caption, DWORD style, std::vector<TvxDlgItem> items) {
  TvxDlgTemplate t;
  t.caption = caption;
  t.style = style;
  t.cx = 120;
  t.cy = 60;
  t.items = std::move(items);
  return t;
}

class OwnedPopupDlg : public CDialog {
 public:
  OwnedPopupDlg() {
    SetTemplate(Template(L"owner", WS_POPUP | WS_CAPTION | DS_SETFONT,
                         {{IDOK, L"Button", L"OK", BS_DEFPUSHBUTTON, 5, 40, 40, 14},
                          {60, L"Edit", L"", WS_BORDER, 5, 5, 50, 12}}));
  }
  BOOL OnInitDialog() override {
    CDialog::OnInitDialog();
    popup_.CreateIndirect(Template(L"popup", WS_POPUP | DS_SETFONT,
                                   {{50, L"Edit", L"", WS_BORDER, 0, 0, 50, 12},
                                    {60, L"Edit", L"", WS_BORDER, 0, 14, 50, 12}}),
                          this);
    if (showPopup) popup_.ShowWindow(SW_SHOW);
    return TRUE;
  }
  void OnOK() override {
    for (int id : {50, 60}) popup_.GetDlgItemText(id, popupTexts[id / 10 - 5]);
    GetDlgItemText(60, ownText);
    popup_.DestroyWindow();
    CDialog::OnOK();
  }
  CDialog popup_;
  bool showPopup = true;
  CString popupTexts[2], ownText;
};

TEST(UiOwnedPopup, ControlsOfAShownOwnedWindowAreReachedFromItsModalOwner) {
  tvx_ui_clear_events();
  // 50 only the popup has; 60 both: the dialog's while the focus is in the dialog, the popup's
  // once the focus is in the popup.
  for (const wchar_t* line : {L"set 50 only", L"focus 60", L"set 60 mine", L"focus 50", L"set 60 popup", L"ok"})
    tvx_ui_queue_event(line);
  OwnedPopupDlg dlg;
  EXPECT_EQ(dlg.DoModal(), IDOK);
  EXPECT_STREQ(dlg.popupTexts[0], L"only");
  EXPECT_STREQ(dlg.popupTexts[1], L"popup");
  EXPECT_STREQ(dlg.ownText, L"mine");
}

TEST(UiOwnedPopup, AHiddenOwnedWindowIsNotSearched) {
  tvx_ui_clear_events();
  tvx_transcript_clear();
  for (const wchar_t* line : {L"set 50 x", L"ok"}) tvx_ui_queue_event(line);
  OwnedPopupDlg dlg;
  dlg.showPopup = false;
  EXPECT_EQ(dlg.DoModal(), IDOK);
  EXPECT_STREQ(dlg.popupTexts[0], L"");
  EXPECT_NE(tvx_transcript().find(L"event not applicable to \"owner\": set 50 x"), std::wstring::npos)
      << tvx_to_utf8(tvx_transcript());
}

}  // namespace
