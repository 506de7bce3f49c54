/*
 * Runs MFC-style dialogs and the system file, colour and folder choosers without a user, by
 * feeding them queued text events such as "set 1002 12" or "ok". A test registers a dialog
 * template under an id, queues its events, then calls DoModal, which works through the queue until
 * the dialog closes; the return value, the members and the transcript are then checked. Events
 * must be queued before the modal call, because a chooser or dialog that finds none ends as
 * Cancel. Queue, transcript and registered templates outlive a single dialog, so tests clear what
 * they depend on. Modeless dialogs are instead made with Create, changed directly, and examined
 * through recorded paint operations or control messages before DestroyWindow.
 */
#include <gtest/gtest.h>

#include <filesystem>

#include "host.h"
#include "mfc/shellfolder.h"
#include "test_support.h"

namespace {

// The event scripts below spell these ids as plain numbers ("set 1001 X", "press 1005"), so
// renumbering one here means changing the strings too. The two radio ids must stay adjacent and in
// order, since CheckRadioButton takes them as a range.
enum {
  IDD_TEST = 4000,
  IDC_NAME = 1001,
  IDC_COUNT = 1002,
  IDC_FLAG = 1003,
  IDC_RADIO1 = 1004,
  IDC_RADIO2 = 1005,
  IDC_KIND = 1006,
  IDC_LIST = 1007,
  IDC_COMPUTE = 1008,
  IDC_RESULT = 1009,
};

TvxDlgTemplate TestTemplate() {
  TvxDlgTemplate t;
  t.id = IDD_TEST;
  t.caption = L"部品の設定";
  t.cx = 220;
  t.cy = 150;
  // Order matters for the radio buttons: WS_GROUP on IDC_RADIO1 opens their group and WS_GROUP on
  // the combo box closes it. DDX_Radio counts positions inside that group, so pressing 1005, its
  // second button, stores 1 in m_dir. Positions and sizes are dialog units, not pixels.
  t.items = {
      {0, L"Static", L"名前:", SS_LEFT, 7, 9, 40, 8},
      {IDC_NAME, L"Edit", L"", ES_AUTOHSCROLL | WS_BORDER | WS_TABSTOP, 50, 7, 100, 14, WS_EX_CLIENTEDGE},
      {0, L"Static", L"個数:", SS_LEFT, 7, 27, 40, 8},
      {IDC_COUNT, L"Edit", L"", ES_NUMBER | WS_BORDER | WS_TABSTOP, 50, 25, 40, 14, WS_EX_CLIENTEDGE},
      {IDC_FLAG, L"Button", L"面取りあり", BS_AUTOCHECKBOX | WS_TABSTOP, 100, 27, 70, 10},
      {0, L"Button", L"向き", BS_GROUPBOX, 7, 44, 90, 36},
      {IDC_RADIO1, L"Button", L"水平", BS_AUTORADIOBUTTON | WS_GROUP | WS_TABSTOP, 14, 55, 60, 10},
      {IDC_RADIO2, L"Button", L"垂直", BS_AUTORADIOBUTTON, 14, 66, 60, 10},
      {IDC_KIND, L"ComboBox", L"", CBS_DROPDOWNLIST | WS_VSCROLL | WS_TABSTOP | WS_GROUP, 105, 48, 100, 60},
      {IDC_LIST, L"ListBox", L"", LBS_NOTIFY | WS_BORDER | WS_VSCROLL | WS_TABSTOP, 105, 66, 100, 40},
      {IDC_COMPUTE, L"Button", L"計算", BS_PUSHBUTTON | WS_TABSTOP, 7, 90, 50, 14},
      {IDC_RESULT, L"Static", L"", SS_LEFT | SS_SUNKEN, 62, 92, 140, 12},
      {IDOK, L"Button", L"OK", BS_DEFPUSHBUTTON | WS_TABSTOP, 105, 128, 50, 14},
      {IDCANCEL, L"Button", L"キャンセル", BS_PUSHBUTTON | WS_TABSTOP, 163, 128, 50, 14},
  };
  return t;
}

// Dialog with one control of each common kind. Its defaults are chosen to pass validation: m_count
// starts at 3, inside 1..99, so a test may confirm the dialog without touching the count. The two
// counters let a test prove that initialisation and the button handler ran exactly once.
class CTestDlg : public CDialog {
 public:
  CTestDlg() : CDialog(IDD_TEST) {}
  CString m_name;
  int m_count = 3;
  int m_flag = 0;
  int m_dir = 0;
  int m_kind = 1;
  CString m_item;
  CComboBox m_kindCombo;
  int computed = 0;
  int inits = 0;

  BOOL OnInitDialog() override {
    ++inits;
    // The base call runs DoDataExchange in the loading direction, which attaches m_kindCombo to
    // its window. It has to come first: before it the combo object has no control to add strings
    // to.
    CDialog::OnInitDialog();
    for (const wchar_t* s : {L"大", L"中", L"小"}) m_kindCombo.AddString(s);
    // The selection is set by hand, after the strings are in, because the exchange has already run
    // by now, when the combo was still empty. With the default m_kind of 1 this shows 中.
    m_kindCombo.SetCurSel(m_kind);
    CListBox* list = static_cast<CListBox*>(GetDlgItem(IDC_LIST));
    for (const wchar_t* s : {L"ボルト", L"ナット", L"座金"}) list->AddString(s);
    return TRUE;
  }
  void DoDataExchange(CDataExchange* dx) override {
    DDX_Control(dx, IDC_KIND, m_kindCombo);
    DDX_Text(dx, IDC_NAME, m_name);
    DDX_Text(dx, IDC_COUNT, m_count);
    // A range check belongs directly after the exchange of the same field, so that a failure is
    // tied to that edit control. A count of 0 makes OK fail here and the dialog stays open.
    DDV_MinMaxInt(dx, m_count, 1, 99);
    DDX_Check(dx, IDC_FLAG, m_flag);
    DDX_Radio(dx, IDC_RADIO1, m_dir);
    // Combo index and list string are exchanged on saving alone. On loading, both lists are still
    // empty, so there would be nothing to select; OnInitDialog fills them afterwards.
    if (dx->m_bSaveAndValidate) {
      DDX_CBIndex(dx, IDC_KIND, m_kind);
      DDX_LBString(dx, IDC_LIST, m_item);
    }
  }
  // Reads the controls themselves, not m_name and m_count, so it shows what is typed at the moment
  // without a prior exchange. Name "ボルト M8" and count "4" give "ボルト M8 × 4".
  void OnCompute() {
    ++computed;
    CString name;
    GetDlgItemText(IDC_NAME, name);
    CString s;
    s.Format(L"%s × %d", name.GetString(), static_cast<int>(GetDlgItemInt(IDC_COUNT)));
    SetDlgItemText(IDC_RESULT, s);
  }
  DECLARE_MESSAGE_MAP()
};
BEGIN_MESSAGE_MAP(CTestDlg, CDialog)
ON_BN_CLICKED(IDC_COMPUTE, &CTestDlg::OnCompute)
END_MESSAGE_MAP()

class DialogTest : public ::testing::Test {
 protected:
  void SetUp() override {
    tvx_register_dialog(L"", TestTemplate());
    tvx_ui_clear_events();
    tvx_transcript_clear();
  }
  // Drops events a test left unread, so that they can't answer a dialog of the next one.
  void TearDown() override { tvx_ui_clear_events(); }
};

TEST_F(DialogTest, ScriptedModalDialogReturnsOkWithValues) {
  // The select on 1006 picks the third string, 小, hence m_kind 2 below. "press 1008" runs
  // OnCompute while the dialog is open, and "ok" comes last because it ends the loop.
  for (const wchar_t* e : {L"set 1001 部品A", L"set 1002 12", L"check 1003", L"press 1005", L"select 1006 小",
                           L"select 1007 ナット", L"press 1008", L"ok"})
    tvx_ui_queue_event(e);
  CTestDlg dlg;
  HWND seen = nullptr;
  EXPECT_EQ(dlg.DoModal(), IDOK);
  EXPECT_EQ(dlg.inits, 1);
  EXPECT_EQ(dlg.computed, 1);
  EXPECT_EQ(dlg.m_name, L"部品A");
  EXPECT_EQ(dlg.m_count, 12);
  EXPECT_EQ(dlg.m_flag, 1);
  EXPECT_EQ(dlg.m_dir, 1);
  EXPECT_EQ(dlg.m_kind, 2);
  EXPECT_EQ(dlg.m_item, L"ナット");
  EXPECT_EQ(dlg.m_hWnd, seen);  // destroyed after the loop
  EXPECT_EQ(tvx_modal_depth(), 0);
  // No [UI] line may appear: a dialog that runs out of events writes one, so its absence shows the
  // script was enough to close this dialog.
  EXPECT_EQ(tvx_transcript().find(L"[UI]"), std::wstring::npos);
}

TEST_F(DialogTest, UnansweredDialogEndsAsCancelWithATranscriptLine) {
  CTestDlg dlg;
  dlg.m_name = L"前の値";
  EXPECT_EQ(dlg.DoModal(), IDCANCEL);
  EXPECT_EQ(dlg.m_name, L"前の値");  // Cancel keeps the members
  EXPECT_NE(tvx_transcript().find(L"[UI] dialog \"部品の設定\" not answered: Cancel"), std::wstring::npos);
}

// A command that asks again whenever its dialog is cancelled: with no input left the first dialog
// ends as Cancel, the next one cancels the command instead of going round for ever.
TEST_F(DialogTest, ACommandWhoseDialogsGetNoInputIsCancelledAtTheSecond) {
  // Static so that the lambda can count without capturing anything. It is raised before each
  // dialog opens, so the dialog that cancels the command is counted as well.
  static int shown;
  shown = 0;
  acedRegCmds->addCommand(L"TVX_DLG_TEST", L"TVX_ASK_AGAIN", L"TVX_ASK_AGAIN", 0, [] {
    for (;;) {
      ++shown;
      CTestDlg dlg;
      if (dlg.DoModal() == IDOK) return;
    }
  });
  tvx_events_clear();
  EXPECT_EQ(tvx_run_command(L"TVX_ASK_AGAIN"), RTCAN);
  EXPECT_EQ(shown, 2);
  EXPECT_EQ(tvx_modal_depth(), 0);
  std::wstring t = tvx_transcript();
  EXPECT_NE(t.find(L"not answered: Cancel"), std::wstring::npos) << t;
  EXPECT_NE(t.find(L"*キャンセル*"), std::wstring::npos) << t;

  // The next command starts afresh: its first dialog is again only cancelled.
  shown = 0;
  // The queued "cancel" answers the first dialog, the second finds no input and ends as Cancel,
  // and the third cancels the command: three in all. Had the unanswered dialogs of the previous
  // run still counted, the loop would have stopped at two.
  tvx_ui_queue_event(L"cancel");
  EXPECT_EQ(tvx_run_command(L"TVX_ASK_AGAIN"), RTCAN);
  EXPECT_EQ(shown, 3);
  // Takes the test command out again, so it doesn't stay registered for later tests.
  acedRegCmds->removeGroup(L"TVX_DLG_TEST");
}

TEST_F(DialogTest, ValidationKeepsTheDialogOpenAndBadEventsAreReported) {
  // 0 is outside 1..99: OK is refused (message box), then a good value passes.
  for (const wchar_t* e : {L"set 1002 0", L"ok", L"set 4711 x", L"select 1006 無い", L"set 1002 5", L"ok"})
    tvx_ui_queue_event(e);
  CTestDlg dlg;
  EXPECT_EQ(dlg.DoModal(), IDOK);
  EXPECT_EQ(dlg.m_count, 5);
  std::wstring t = tvx_transcript();
  EXPECT_NE(t.find(L"event not applicable to \"部品の設定\": set 4711 x"), std::wstring::npos);
  EXPECT_NE(t.find(L"event not applicable to \"部品の設定\": select 1006 無い"), std::wstring::npos);
  bool boxShown = false;
  for (auto& b : tvx_msgbox_log()) boxShown = boxShown || b.text.find(L"1 から 99") != std::wstring::npos;
  EXPECT_TRUE(boxShown);
}

TEST_F(DialogTest, KeysGoThroughTheDialogManager) {
  // Escape in an edit cancels; Enter presses the default button.
  tvx_ui_queue_event(L"set 1001 X");
  // Enter works from inside the edit because the template marks OK with BS_DEFPUSHBUTTON. The
  // untouched count of 3 passes validation, so the dialog closes with IDOK and saves the name.
  tvx_ui_queue_event(L"vkey 1001 enter");
  CTestDlg ok;
  EXPECT_EQ(ok.DoModal(), IDOK);
  EXPECT_EQ(ok.m_name, L"X");
  tvx_ui_queue_event(L"vkey 1001 esc");
  CTestDlg cancel;
  EXPECT_EQ(cancel.DoModal(), IDCANCEL);
  // The editor's own key verbs reach the focus inside the dialog.
  tvx_ui_queue_event(L"esc");
  CTestDlg esc;
  EXPECT_EQ(esc.DoModal(), IDCANCEL);
  EXPECT_EQ(tvx_transcript().find(L"[UI]"), std::wstring::npos);
}

TEST_F(DialogTest, MissingTemplateFails) {
  // Id 4999 must stay unregistered as a dialog. Creation fails before any loop starts, which gives
  // -1 instead of a button id, and the modal depth has to be back at 0 on this path too.
  CDialog dlg(4999);
  EXPECT_EQ(dlg.DoModal(), -1);
  EXPECT_EQ(tvx_modal_depth(), 0);
}

TEST_F(DialogTest, ModelessDialogPaintsToPng) {
  CTestDlg dlg;
  ASSERT_TRUE(dlg.Create(IDD_TEST, nullptr));
  // Values go straight into the controls, and the members keep their defaults. They must be set
  // before OnCompute, which builds the result text from them.
  dlg.SetDlgItemText(IDC_NAME, L"ボルト M8");
  dlg.SetDlgItemText(IDC_COUNT, L"4");
  dlg.CheckDlgButton(IDC_FLAG, BST_CHECKED);
  dlg.CheckRadioButton(IDC_RADIO1, IDC_RADIO2, IDC_RADIO1);
  static_cast<CListBox*>(dlg.GetDlgItem(IDC_LIST))->SetCurSel(1);
  dlg.OnCompute();
  std::string png = tvxtest::SandboxDir() + "/dialog.png";
  ASSERT_TRUE(tvx_render_window_png(dlg.m_hWnd, png));
  EXPECT_GT(std::filesystem::file_size(png), 1000u);
  // The picture is the recording: the edit painted its text, the static the computed result.
  bool nameDrawn = false, resultDrawn = false;
  for (auto& op : tvx_window_paint_ops(dlg.GetDlgItem(IDC_NAME)->m_hWnd))
    nameDrawn |= op.text == L"ボルト M8";
  for (auto& op : tvx_window_paint_ops(dlg.GetDlgItem(IDC_RESULT)->m_hWnd))
    resultDrawn |= op.text == L"ボルト M8 × 4";
  EXPECT_TRUE(nameDrawn);
  EXPECT_TRUE(resultDrawn);
  // 9-point dialog font at 96 DPI: base units 6 x 12; the template is 220 x 150 units.
  CRect rc;
  dlg.GetClientRect(&rc);
  // Width is 220 * 6 / 4 = 330 and height is 150 * 12 / 8 = 225, as a horizontal unit is a quarter
  // and a vertical unit an eighth of the base unit.
  EXPECT_EQ(rc.Width(), 330);
  EXPECT_EQ(rc.Height(), 225);
  EXPECT_FALSE(tvx_render_window_png(nullptr, png));
  dlg.DestroyWindow();
}

}  // namespace

namespace {

TEST(Choosers, FileAndColourAnswersFromTheStream) {
  tvx_ui_clear_events();
  tvx_transcript_clear();
  struct Case {
    const wchar_t* event;  // null: unanswered
    INT_PTR result;
    const wchar_t* path;
    int filter;
  } cases[] = {
      {L"file C:\\work\\部品表 filter=2", IDOK, L"C:\\work\\部品表.csv", 2},
      {L"file C:\\a\\b.txt", IDOK, L"C:\\a\\b.txt", 1},
      {L"cancel", IDCANCEL, L"", 1},
      {nullptr, IDCANCEL, L"", 1},
  };
  for (auto& c : cases) {
    // The events are cleared per case but the transcript is not, so the Cancel line written in
    // this loop can still be found at the end of the test.
    tvx_ui_clear_events();
    if (c.event) tvx_ui_queue_event(c.event);
    CFileDialog fd(FALSE, L"csv", L"TVX_CREATEPALCEBOM", OFN_OVERWRITEPROMPT,
                   L"CSV (*.csv)|*.csv|すべて(*.*)|*.*||");
    EXPECT_EQ(fd.DoModal(), c.result);
    EXPECT_EQ(fd.GetPathName(), c.path);
    EXPECT_EQ(static_cast<int>(fd.m_ofn.nFilterIndex), c.filter);
  }
  tvx_ui_queue_event(L"file C:\\d\\x.dwg C:\\d\\y.dwg");
  CFileDialog multi(TRUE, nullptr, nullptr, OFN_ALLOWMULTISELECT);
  // Several paths need more room than one, so the dialog gets a larger buffer; nMaxFile counts
  // characters, not bytes. GetNextPathName reads from this buffer after DoModal, so it must stay
  // alive until the paths are collected.
  std::vector<wchar_t> big(4096);
  multi.m_ofn.lpstrFile = big.data();
  multi.m_ofn.nMaxFile = 4096;
  ASSERT_EQ(multi.DoModal(), IDOK);
  std::vector<std::wstring> got;
  for (POSITION p = multi.GetStartPosition(); p;) got.push_back(multi.GetNextPathName(p).str());
  EXPECT_EQ(got, (std::vector<std::wstring>{L"C:\\d\\x.dwg", L"C:\\d\\y.dwg"}));
  EXPECT_EQ(multi.GetFolderPath(), L"C:\\d");
  tvx_ui_queue_event(L"color 10,20,30");
  CColorDialog cd;
  EXPECT_EQ(cd.DoModal(), IDOK);
  EXPECT_EQ(cd.GetColor(), RGB(10, 20, 30));
  // 300 is beyond the 0..255 of a colour component, so the event isn't accepted as an answer and
  // the chooser ends as Cancel.
  tvx_ui_queue_event(L"color 300,0,0");
  EXPECT_EQ(cd.DoModal(), IDCANCEL);
  EXPECT_NE(tvx_transcript().find(L"[UI] 名前を付けて保存 (TVX_CREATEPALCEBOM): Cancel"), std::wstring::npos);
}

// The save chooser shows the name it proposes; `ok` takes it in the folder shown, and a folder
// typed as the name opens that folder instead of being chosen.
TEST(Choosers, TheProposedNameIsShownAndOkTakesItAFolderTypedOpensIt) {
  std::string dir = tvxtest::SandboxDir() + "/chooser";
  std::filesystem::create_directories(dir + "/out");
  std::wstring w = tvx_to_windows(dir);
  struct Case {
    std::vector<std::wstring> events;
    INT_PTR result;
    std::wstring path;
    std::wstring shown;  // the chooser's last line in the transcript
  } cases[] = {
      {{L"ok"}, IDOK, w + L"\\Plan.pdf", L"[UI] 名前を付けて保存 (Plan.pdf): " + w + L"\\Plan.pdf"},
      {{L"file " + w + L"\\out", L"ok"}, IDOK, w + L"\\out\\Plan.pdf",
       L"[UI] 名前を付けて保存 (Plan.pdf): " + w + L"\\out\\Plan.pdf"},
      {{L"file out", L"file Sheet"}, IDOK, w + L"\\out\\Sheet.pdf",
       L"[UI] 名前を付けて保存 (Plan.pdf): " + w + L"\\out\\Sheet"},
      {{L"file " + w + L"\\out", L"cancel"}, IDCANCEL, L"", L"[UI] 名前を付けて保存 (Plan.pdf): Cancel"},
      {{L"file " + w + L"\\out"}, IDCANCEL, L"", L"[UI] 名前を付けて保存 (Plan.pdf): Cancel"},
  };
  for (auto& c : cases) {
    tvx_ui_clear_events();
    tvx_transcript_clear();
    for (const std::wstring& e : c.events) tvx_ui_queue_event(e);
    CFileDialog fd(FALSE, L"pdf", L"Plan.pdf", OFN_OVERWRITEPROMPT, L"PDF (*.pdf)|*.pdf||");
    fd.m_ofn.lpstrInitialDir = w.c_str();
    EXPECT_EQ(fd.DoModal(), c.result) << tvx_to_utf8(c.events.back());
    EXPECT_EQ(fd.GetPathName(), c.path);
    std::wstring t = tvx_transcript();
    // The added newline pins the end of the line: a search for "Sheet" would otherwise also match
    // "Sheet.pdf".
    EXPECT_NE(t.find(c.shown + L"\n"), std::wstring::npos) << tvx_to_utf8(t);
    // rfind with start position 0 is a prefix test. The condition picks the cases that open a
    // folder and then go on, and leaves out the plain "ok" and the single-event case.
    if (c.events.size() > 1 && c.events[0].rfind(L"file", 0) == 0)
      EXPECT_NE(t.find(L"[UI] 名前を付けて保存 (Plan.pdf): folder " + w + L"\\out\n"), std::wstring::npos) << tvx_to_utf8(t);
  }
  // Without a proposed name `ok` is refused and the chooser gives up.
  tvx_ui_clear_events();
  tvx_ui_queue_event(L"ok");
  CFileDialog none(TRUE, nullptr, nullptr, 0);
  EXPECT_EQ(none.DoModal(), IDCANCEL);
  EXPECT_NE(tvx_transcript().find(L"event not applicable to \"ファイルを開く\": ok (no file name)"), std::wstring::npos);
}

}  // namespace

namespace {

// A dialog that paints its own frame, with a caption 5 pixels taller, and answers tooltips.
class CFramedDlg : public CDialog {
 public:
  CFramedDlg() : CDialog(IDD_TEST) {}
  void OnNcCalcSize(BOOL calc, NCCALCSIZE_PARAMS* p) override {
    // Shrinks the proposed rectangle before the base class takes off its usual frame, so the 5
    // pixels come on top of that. Adding them to the caption this way leaves a client height of
    // 220 instead of 225.
    p->rgrc[0].top += 5;
    CDialog::OnNcCalcSize(calc, p);
  }
  void OnNcPaint() override {
    // A window DC has its origin at the window's top left corner, frame included. That is why the
    // fill starts at 0, 0 and the screen rectangle supplies no more than the width.
    CWindowDC dc(this);
    CRect r;
    GetWindowRect(&r);
    dc.FillSolidRect(0, 0, r.Width(), 31, RGB(99, 179, 226));
  }
  BOOL OnToolTipText(UINT, NMHDR* h, LRESULT* result) {
    auto* di = reinterpret_cast<NMTTDISPINFOW*>(h);
    // idFrom carries the control's window handle here, not its id, so it is converted first. For
    // other controls szText is left as it is, which is why the OK button's tooltip is empty.
    if (::GetDlgCtrlID(reinterpret_cast<HWND>(h->idFrom)) == IDC_COMPUTE) wcscpy(di->szText, L"計算します");
    *result = 0;
    return TRUE;
  }
  DECLARE_MESSAGE_MAP()
};
BEGIN_MESSAGE_MAP(CFramedDlg, CDialog)
ON_NOTIFY_EX_RANGE(TTN_NEEDTEXTW, 0, 0xFFFF, &CFramedDlg::OnToolTipText)
END_MESSAGE_MAP()

TEST(DialogInitData, ComboAndListLinesComeFromTheTemplateInOrder) {
  TvxDlgTemplate t;
  t.id = 4010;
  t.caption = L"初期値";
  t.items = {
      {1201, L"ComboBox", L"", CBS_DROPDOWNLIST | WS_VSCROLL, 7, 7, 80, 60, 0, false, {L"0:中心", L"1:上", L"2:外側"}},
      {1202, L"ComboBox", L"", CBS_DROPDOWN | WS_VSCROLL, 7, 27, 80, 60},
      {1203, L"ListBox", L"", LBS_NOTIFY, 90, 7, 80, 40, 0, false, {L"B", L"A"}},
  };
  tvx_register_dialog(L"", t);
  CDialog dlg(4010);
  ASSERT_TRUE(dlg.Create(4010));
  // Serves combo and list boxes alike, as the caller passes the matching count and text messages.
  // These messages take no buffer size, so template lines must stay below 64 characters. A failed
  // count is negative and yields an empty vector.
  auto lines = [&](UINT id, UINT count, UINT get) {
    std::vector<std::wstring> out;
    HWND c = dlg.GetDlgItem(id)->m_hWnd;
    LRESULT n = ::SendMessageW(c, count, 0, 0);
    for (LRESULT i = 0; i < n; ++i) {
      wchar_t buf[64] = L"";
      ::SendMessageW(c, get, static_cast<WPARAM>(i), reinterpret_cast<LPARAM>(buf));
      out.push_back(buf);
    }
    return out;
  };
  EXPECT_EQ(lines(1201, CB_GETCOUNT, CB_GETLBTEXT), (std::vector<std::wstring>{L"0:中心", L"1:上", L"2:外側"}));
  EXPECT_TRUE(lines(1202, CB_GETCOUNT, CB_GETLBTEXT).empty());
  // A list box without LBS_SORT keeps the template's order.
  EXPECT_EQ(lines(1203, LB_GETCOUNT, LB_GETTEXT), (std::vector<std::wstring>{L"B", L"A"}));
  dlg.DestroyWindow();
}

// A picture control of a template names its bitmap by id; the control loads it from the module the
// dialog is made from. A name that is no id, or an id without a bitmap, leaves it empty.
TEST(DialogInitData, PictureControlsLoadTheBitmapTheyName) {
  tvx_register_bitmap_file(L"", 4107, tvx_install_dir() + "/Resource/TB_709.BMP");
  TvxDlgTemplate t;
  t.id = 4011;
  // The cases in order: a registered bitmap id, an id with no bitmap, a name that isn't a number,
  // and a good name on a control without SS_BITMAP. The last shows that the style, not the text
  // alone, triggers loading.
  t.items = {
      {1301, L"Static", L"#4107", SS_BITMAP, 7, 7, 20, 20},
      {1302, L"Static", L"#4999", SS_BITMAP, 37, 7, 20, 20},
      {1303, L"Static", L"#41x", SS_BITMAP, 67, 7, 20, 20},
      {1304, L"Static", L"#4107", SS_LEFT, 97, 7, 20, 20},
  };
  tvx_register_dialog(L"", t);
  CDialog dlg(4011);
  ASSERT_TRUE(dlg.Create(4011));
  auto size = [&](UINT id) {
    HANDLE image = reinterpret_cast<HANDLE>(dlg.GetDlgItem(id)->SendMessage(STM_GETIMAGE, IMAGE_BITMAP, 0));
    BITMAP bm{};
    // The explicit std::string is needed: both returns of the lambda must deduce the same type.
    if (!image || !GetObjectW(image, sizeof bm, &bm)) return std::string("none");
    return std::to_string(bm.bmWidth) + "x" + std::to_string(bm.bmHeight);
  };
  EXPECT_EQ(size(1301), "16x15");
  EXPECT_EQ(size(1302), "none");
  EXPECT_EQ(size(1303), "none");
  EXPECT_EQ(size(1304), "none");
  dlg.DestroyWindow();
}

TEST(OwnFrames, NcCalcSizeNcPaintAndTooltips) {
  tvx_register_dialog(L"", TestTemplate());
  CFramedDlg dlg;
  ASSERT_TRUE(dlg.Create(IDD_TEST));
  CRect rc;
  dlg.GetClientRect(&rc);
  EXPECT_EQ(rc.Height(), 225 - 5);  // the frame took 5 more pixels
  std::string png = tvxtest::SandboxDir() + "/framed.png";
  ASSERT_TRUE(tvx_render_window_png(dlg.m_hWnd, png));
  auto nc = tvx_window_ncpaint_ops(dlg.m_hWnd);
  // OnNcPaint makes a single fill, so exactly one frame operation in its colour proves that the
  // override did the painting.
  ASSERT_EQ(nc.size(), 1u);
  EXPECT_EQ(nc[0].color, RGB(99, 179, 226));
  EXPECT_EQ(tvx_tooltip_text(dlg.GetDlgItem(IDC_COMPUTE)->m_hWnd), L"計算します");
  EXPECT_EQ(tvx_tooltip_text(dlg.GetDlgItem(IDOK)->m_hWnd), L"");
  dlg.DestroyWindow();
}

}  // namespace

namespace {

struct FolderCallbackLog {
  std::wstring start;
  std::vector<std::wstring> changes;
};

// Browse callback; data is the pointer passed in BROWSEINFOW::lParam, so the log must outlive the
// SHBrowseForFolderW call. TRUE with BFFM_SETSELECTIONW says that the argument is a path string,
// not an item list. On a selection change, OK is enabled just when the item resolves to a file
// system path.
int FolderCallback(HWND hwnd, UINT msg, LPARAM lParam, LPARAM data) {
  auto* log = reinterpret_cast<FolderCallbackLog*>(data);
  if (msg == BFFM_INITIALIZED) SendMessageW(hwnd, BFFM_SETSELECTIONW, TRUE, reinterpret_cast<LPARAM>(log->start.c_str()));
  if (msg == BFFM_SELCHANGED) {
    wchar_t path[MAX_PATH];
    BOOL fs = SHGetPathFromIDListW(reinterpret_cast<PCIDLIST_ABSOLUTE>(lParam), path);
    log->changes.push_back(fs ? path : L"(none)");
    SendMessageW(hwnd, BFFM_ENABLEOK, 0, fs);
  }
  return 0;
}

// The folder chooser: a named folder, the opening selection confirmed, a choice that is no
// folder (OK disabled: cancelled) and no answer.
TEST(ShellFolderChooser, AnswersFromTheEventStream) {
  namespace fs = std::filesystem;
  fs::create_directories(fs::path(tvxtest::SandboxDir()) / "parts" / "bolts");
  const std::wstring parts = tvx_to_windows(tvxtest::SandboxDir() + "/parts");
  struct Case {
    std::wstring event;
    std::wstring chosen;  // "" when cancelled
  } const kCases[] = {
      {L"folder " + parts + L"\\bolts", parts + L"\\bolts"},
      {L"folder", parts},
      {L"folder " + parts + L"\\missing", L""},
      {L"", L""},
  };
  for (const Case& c : kCases) {
    tvx_transcript_clear();
    // An empty event string queues nothing, which makes the last case the unanswered one.
    if (!c.event.empty()) tvx_ui_queue_event(c.event);
    FolderCallbackLog log{parts, {}};
    wchar_t name[MAX_PATH] = L"";
    BROWSEINFOW info{};
    info.lpszTitle = L"ﾌｫﾙﾀﾞを選択してください.";
    info.pszDisplayName = name;
    info.ulFlags = BIF_RETURNONLYFSDIRS;
    info.lpfn = FolderCallback;
    info.lParam = reinterpret_cast<LPARAM>(&log);
    PIDLIST_ABSOLUTE item = SHBrowseForFolderW(&info);
    wchar_t path[MAX_PATH] = L"";
    // If the call was cancelled, item is null and the path lookup is skipped, so path keeps its
    // empty initial value for the next comparison.
    EXPECT_EQ(item != nullptr && SHGetPathFromIDListW(item, path), !c.chosen.empty()) << c.event;
    EXPECT_EQ(std::wstring(path), c.chosen) << c.event;
    // The display name is the last path component: for a choice ending in \parts\bolts it is
    // "bolts".
    if (item) EXPECT_EQ(std::wstring(name), c.chosen.substr(c.chosen.rfind(L'\\') + 1));
    // One entry is expected, the final choice. With bolts chosen, the opening selection of parts
    // must not show up as a change of its own.
    if (!c.chosen.empty()) EXPECT_EQ(log.changes, (std::vector<std::wstring>{c.chosen}));
    EXPECT_NE(tvx_transcript().find(L"[UI] ﾌｫﾙﾀﾞを選択してください.: " + (c.chosen.empty() ? L"Cancel" : c.chosen)),
              std::wstring::npos)
        << c.event;
    // The returned item list belongs to the caller; CoTaskMemFree accepts the null of a cancelled
    // call.
    CoTaskMemFree(item);
  }
}

}  // namespace
