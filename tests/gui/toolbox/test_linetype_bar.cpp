// The line-type bar: the settings hub's presets fill its list, the list marks the preset of the
// current properties (or shows "Unknown"), choosing a preset makes it current or gives it to the
// pre-selected objects, the buttons type their commands and the LISP switches act on the bar.
#include <filesystem>
#include <string>
#include <vector>

#include "pick_first.h"
#include "test_support.h"
#include "toolbar_fixture.h"

namespace {

// Drives the bar as a user would, by window messages and typed commands, and judges it by the
// list's entries, the texts it paints and the drawing's variables. SetUp finds the bar and its
// list once; Choose selects an entry and runs the command this types, and Field repaints the list
// before reading it. The preset 実線2 needs colour 1, Continuous and weight -3 together, so several
// tests set two of the three first and let the last one show whether the reactor is listening.
// Edited preset settings reach the list through TVX_InitTvx.
class LinetypeBarTest : public ToolbarTest {
 protected:
  void SetUp() override {
    ToolbarTest::SetUp();
    m_linetype = ControlOf(tvx_ui_find_window(L"線種"));
    ASSERT_NE(m_linetype, nullptr);
    m_list = GetDlgItem(m_linetype, 3324);
    ASSERT_NE(m_list, nullptr);
  }
  static AcDbDatabase* Db() { return acDocManager->curDocument()->database(); }

  std::vector<std::wstring> Items() const {
    std::vector<std::wstring> items;
    for (int i = 0, n = static_cast<int>(SendMessageW(m_list, CB_GETCOUNT, 0, 0)); i < n; ++i) {
      wchar_t text[256] = L"";
      // CB_GETLBTEXT is not told the buffer's size, so an entry has to fit in 255 characters and
      // the closing null.
      SendMessageW(m_list, CB_GETLBTEXT, static_cast<WPARAM>(i), reinterpret_cast<LPARAM>(text));
      items.push_back(text);
    }
    return items;
  }
  // Counts from zero and gives -1 (CB_ERR) when nothing is selected.
  int Current() const { return static_cast<int>(SendMessageW(m_list, CB_GETCURSEL, 0, 0)); }

  // The closed field as painted: its texts joined by "|", and whether a swatch was filled with
  // the colour.
  std::wstring Field(COLORREF swatch = CLR_INVALID, bool* filled = nullptr) const {
    // RDW_UPDATENOW makes the list paint before the call returns, so the operations read below
    // belong to its present state and not to an earlier paint.
    RedrawWindow(m_list, nullptr, nullptr, RDW_INVALIDATE | RDW_UPDATENOW);
    std::wstring texts;
    if (filled) *filled = false;
    for (const TvxGdiOp& op : tvx_window_paint_ops(m_list)) {
      if (op.kind == "DrawText") texts += (texts.empty() ? L"" : L"|") + op.text;
      // The width limit tells the swatch from a wider fill, such as a background, that happens to
      // have the same colour.
      if (filled && op.kind == "FillRect" && op.color == swatch && op.rc.right - op.rc.left < 20) *filled = true;
    }
    return texts;
  }

  // A preset chosen in the list as the user does: the list reports CBN_SELENDOK to the bar.
  void Choose(const std::wstring& item) {
    // Starting at -1 searches the whole list for the full text. A miss gives CB_ERR (-1), which
    // CB_SETCURSEL would take as a request to clear the selection, hence the assertion in between.
    int i = static_cast<int>(SendMessageW(m_list, CB_FINDSTRINGEXACT, static_cast<WPARAM>(-1),
                                          reinterpret_cast<LPARAM>(item.c_str())));
    ASSERT_GE(i, 0) << tvx_to_utf8(item);
    // CB_SETCURSEL does not notify the parent, so the bar hears of the choice only through the
    // message sent next.
    SendMessageW(m_list, CB_SETCURSEL, static_cast<WPARAM>(i), 0);
    SendMessageW(m_linetype, WM_COMMAND, MAKEWPARAM(3324, CBN_SELENDOK), reinterpret_cast<LPARAM>(m_list));
    // The choice takes effect through a typed command, so the command line must run once, with no
    // input of its own, before a test looks at the result.
    ASSERT_NO_FATAL_FAILURE(Run(L""));
  }

  // Reads a text variable. A variable of another type gives "<not text>", which fails the caller's
  // comparison; the string acedGetVar allocates is copied before it is released.
  static std::wstring Text(const wchar_t* name) {
    resbuf rb{};
    EXPECT_EQ(acedGetVar(name, &rb), RTNORM) << tvx_to_utf8(name);
    std::wstring s = rb.restype == RTSTR && rb.resval.rstring ? rb.resval.rstring : L"<not text>";
    if (rb.restype == RTSTR) acutDelString(rb.resval.rstring);
    return s;
  }
  static bool HasLinetype(const wchar_t* name) {
    resbuf* rb = acdbTblSearch(L"LTYPE", name, 0);
    if (rb) acutRelRb(rb);
    return rb != nullptr;
  }

  // Hands the new entity to the model space, which owns it from then on. Both objects are closed
  // again because a command could not open them for writing while they are still open here.
  static AcDbObjectId Append(AcDbEntity* entity) {
    AcDbBlockTableRecord* ms = nullptr;
    EXPECT_EQ(acdbOpenObject(ms, Db()->modelSpaceId(), AcDb::kForWrite), Acad::eOk);
    AcDbObjectId id;
    EXPECT_EQ(ms->appendAcDbEntity(id, entity), Acad::eOk);
    entity->close();
    ms->close();
    return id;
  }
  struct Props {
    int color;
    std::wstring linetype;
    int weight;
  };
  // The line type name is allocated for the caller, so Props takes its own copy before the
  // release. By layer reads as colour 256 and weight -1.
  static Props Read(AcDbObjectId id) {
    AcDbEntity* e = nullptr;
    EXPECT_EQ(acdbOpenObject(e, id, AcDb::kForRead), Acad::eOk);
    ACHAR* linetype = e->linetype();
    Props p{e->colorIndex(), linetype, static_cast<int>(e->lineWeight())};
    acutDelString(linetype);
    e->close();
    return p;
  }
  // The number is padded to three digits: "Par" with 110 becomes the key TvxLineType/Par110. A
  // failed assertion leaves only this helper, not the calling test.
  static void SetPreset(int n, const wchar_t* field, const wchar_t* value) {
    wchar_t key[64];
    tvx_swprintf(key, 64, L"TvxLineType/%s%03d", field, n);
    ASSERT_EQ(Tvx_SetCfgCmnStr(key, value), 1) << tvx_to_utf8(key);
  }
  bool Enabled(int id) const { return SendMessageW(m_linetype, TB_ISBUTTONENABLED, id, 0) != 0; }

  HWND m_linetype = nullptr;
  HWND m_list = nullptr;
};

const COLORREF kRed = RGB(255, 0, 0);
const COLORREF kBlue = RGB(0, 0, 255);

}  // namespace

TEST_F(LinetypeBarTest, TheHubsPresetsFillTheListAndItMarksThePresetOfTheCurrentProperties) {
  EXPECT_EQ(Items(), (std::vector<std::wstring>{L"実線1", L"実線2", L"破線1", L"破線2", L"1点鎖線1", L"1点鎖線2",
                                                L"2点鎖線1", L"2点鎖線2"}));
  EXPECT_TRUE(IsWindowEnabled(m_list));
  // A new drawing draws by layer: no preset matches.
  EXPECT_EQ(Field(), L"?|?|Unknown");
  tvx_transcript_clear();
  ASSERT_NO_FATAL_FAILURE(Run(L"TVX_AdjustLt\n"));
  EXPECT_EQ(Text(L"CECOLOR"), L"BYLAYER") << "nothing is made current while nothing matches";

  // The reactor follows each change; the third one completes 実線2.
  ASSERT_NO_FATAL_FAILURE(Run(L"(setvar \"CECOLOR\" \"1\")\n(setvar \"CELTYPE\" \"Continuous\")\n"));
  EXPECT_EQ(Field(), L"?|?|Unknown");
  ASSERT_NO_FATAL_FAILURE(Run(L"(setvar \"CELWEIGHT\" -3)\n"));
  // Positions count from zero, so 1 is the second entry, 実線2.
  EXPECT_EQ(Current(), 1);
  bool red = false;
  EXPECT_EQ(Field(kRed, &red), L"実線2");
  EXPECT_TRUE(red) << "the swatch shows colour 1";
}

TEST_F(LinetypeBarTest, ChoosingAPresetMakesItCurrentAndLoadsItsLinetype) {
  // The line type must be absent at first, or finding it afterwards would not prove that the
  // choice loaded it.
  ASSERT_FALSE(HasLinetype(L"HIDS"));
  tvx_transcript_clear();
  ASSERT_NO_FATAL_FAILURE(Choose(L"破線1"));
  EXPECT_NE(tvx_transcript().find(L"'tvx_ChgObjLt"), std::wstring::npos) << tvx_to_utf8(tvx_transcript());
  EXPECT_TRUE(HasLinetype(L"HIDS"));
  EXPECT_EQ(Text(L"CELTYPE"), L"HIDS");
  EXPECT_EQ(Text(L"CECOLOR"), L"5");
  EXPECT_EQ(Var(L"CELWEIGHT"), -3);
  bool blue = false;
  EXPECT_EQ(Field(kBlue, &blue), L"破線1");
  EXPECT_TRUE(blue);

  // Made current again by AdjustLt after the properties moved away and back.
  ASSERT_NO_FATAL_FAILURE(Run(L"(setvar \"CECOLOR\" \"2\")\n"));
  EXPECT_EQ(Field(), L"?|?|Unknown");
  ASSERT_NO_FATAL_FAILURE(Run(L"(setvar \"CECOLOR\" \"5\")\nTVX_AdjustLt\n"));
  EXPECT_EQ(Field(), L"破線1");
}

TEST_F(LinetypeBarTest, PreselectedObjectsTakeThePresetExceptAnnotationsAndTheCurrentPropertiesStay) {
  wchar_t lin[512] = L"";
  ASSERT_EQ(acedFindFile(L"TX.LIN", lin, 512), RTNORM);
  // setLinetype below refers to the line type by name, so its record has to be in the drawing
  // first.
  ASSERT_EQ(acdbLoadLineTypeFile(L"DIMENSION", lin, Db()), Acad::eOk);
  AcDbObjectId line = Append(new AcDbLine(AcGePoint3d(0, 0, 0), AcGePoint3d(10, 0, 0)));
  auto* text = new AcDbText(AcGePoint3d(0, 5, 0), L"hello", AcDbObjectId::kNull, 2.5, 0);
  AcDbObjectId textId = Append(text);
  auto* mtext = new AcDbMText;
  mtext->setContents(L"note");
  AcDbObjectId mtextId = Append(mtext);
  auto* dimLine = new AcDbLine(AcGePoint3d(0, 9, 0), AcGePoint3d(10, 9, 0));
  // This is an ordinary line like the first one, so only its line type can be what exempts it from
  // the preset.
  dimLine->setLinetype(L"DIMENSION");
  AcDbObjectId dimLineId = Append(dimLine);
  ASSERT_EQ(Read(dimLineId).linetype, L"DIMENSION");
  ASSERT_NO_FATAL_FAILURE(tvxtest::SetPickFirst({line, textId, mtextId, dimLineId}));

  ASSERT_NO_FATAL_FAILURE(Choose(L"実線2"));
  Props p = Read(line);
  EXPECT_EQ(p.color, 1);
  EXPECT_EQ(p.linetype, L"Continuous");
  EXPECT_EQ(p.weight, -3);
  for (AcDbObjectId kept : {textId, mtextId, dimLineId}) {
    Props k = Read(kept);
    // Colour 256 and weight -1 both mean by layer, where 実線2 would have left 1 and -3.
    EXPECT_EQ(k.color, 256);
    EXPECT_EQ(k.weight, -1);
  }
  EXPECT_EQ(Read(dimLineId).linetype, L"DIMENSION");
  // With a pre-selection the preset goes to the objects, so the current properties must read as
  // they did before the choice.
  EXPECT_EQ(Text(L"CECOLOR"), L"BYLAYER");
  EXPECT_EQ(Text(L"CELTYPE"), L"ByLayer");
  EXPECT_EQ(Var(L"CELWEIGHT"), -1);
  EXPECT_EQ(Field(), L"?|?|Unknown") << "the restored properties match no preset";
}

TEST_F(LinetypeBarTest, ButtonsTypeTheirCommandsAndTheLispSwitchesActOnTheBar) {
  const struct {
    int id;
    const wchar_t* typed;
  } kCases[] = {{3325, L"'_LINETYPE"}, {3326, L"TVX_LINECFG"}, {3404, L"'TVX_CHGLT"}};
  for (const auto& c : kCases) {
    tvx_transcript_clear();
    // Queued before the click, because a dialog opened inside the command loop would wait for
    // input that no later line could supply.
    tvx_events_push(L"\x03");  // a dialog the command opens is cancelled
    SendMessageW(m_handler, WM_COMMAND, MAKEWPARAM(c.id, 0), 0);
    tvx_command_loop(true);
    tvx_pump_messages();
    EXPECT_NE(tvx_transcript().find(c.typed), std::wstring::npos) << c.id << tvx_to_utf8(tvx_transcript());
  }

  ASSERT_NO_FATAL_FAILURE(Run(L"(TvxLtCmbEnabled 0)\n"));
  EXPECT_FALSE(IsWindowEnabled(m_list));
  EXPECT_FALSE(Enabled(3325));
  EXPECT_FALSE(Enabled(3326));
  // The switch covers the list and the first two buttons; 3404 stays usable.
  EXPECT_TRUE(Enabled(3404));
  ASSERT_NO_FATAL_FAILURE(Run(L"(setvar \"CECOLOR\" \"1\")\n(setvar \"CELTYPE\" \"Continuous\")\n"
                              L"(setvar \"CELWEIGHT\" -3)\n"));
  EXPECT_EQ(Field(), L"?|?|Unknown") << "a disabled list is not re-marked";
  // The host's idle pass enables the buttons again; the list stays as the switch left it.
  acedGetAcadWinApp()->OnIdle(0);
  EXPECT_TRUE(Enabled(3325));
  EXPECT_TRUE(Enabled(3326));
  EXPECT_FALSE(IsWindowEnabled(m_list));
  ASSERT_NO_FATAL_FAILURE(Run(L"(TvxLtCmbEnabled 1)\n"));
  EXPECT_TRUE(IsWindowEnabled(m_list));

  // CECOLOR is already 1 from the step above, so it goes to 5 and back to give the reactor a
  // change that completes 実線2.
  ASSERT_NO_FATAL_FAILURE(Run(L"(TvxLtFreezeReactor 0)\n(setvar \"CECOLOR\" \"5\")\n(setvar \"CECOLOR\" \"1\")\n"));
  EXPECT_EQ(Field(), L"実線2");
  ASSERT_NO_FATAL_FAILURE(Run(L"(TvxLtFreezeReactor 1)\n(setvar \"CECOLOR\" \"2\")\n"));
  EXPECT_EQ(Field(), L"実線2") << "the frozen reactor keeps the mark";
  // The colour became 2 while the reactor was frozen and the mark went stale; setting it again
  // after the release brings the list up to date.
  ASSERT_NO_FATAL_FAILURE(Run(L"(TvxLtFreezeReactor 0)\n(setvar \"CECOLOR\" \"2\")\n"));
  EXPECT_EQ(Field(), L"?|?|Unknown");
}

namespace {
// A settings command that makes colour 1 current, as the line-type settings may.
void SetColorOne() {
  resbuf rb{};
  rb.restype = RTSTR;
  rb.resval.rstring = const_cast<ACHAR*>(L"1");
  acedSetVar(L"CECOLOR", &rb);
}
}  // namespace

TEST_F(LinetypeBarTest, TheSettingsCommandsSuppressTheReactorUntilItIsReleased) {
  // Both names run the same function, so a different outcome can come only from the command's
  // name.
  for (const wchar_t* name : {L"TVXLINECFG", L"TVXTESTCFG"})
    ASSERT_EQ(acedRegCmds->addCommand(L"TEST_LTCFG", name, name, ACRX_CMD_MODAL, SetColorOne), Acad::eOk);
  ASSERT_NO_FATAL_FAILURE(Run(L"(setvar \"CELTYPE\" \"Continuous\")\n(setvar \"CELWEIGHT\" -3)\n"));
  ASSERT_EQ(Field(), L"?|?|Unknown");
  ASSERT_NO_FATAL_FAILURE(Run(L"TVXTESTCFG\n"));
  EXPECT_EQ(Field(), L"実線2") << "another command leaves the reactor on";
  // By layer first clears the mark. The command then sets colour 1, which would complete 実線2 again
  // if the reactor were listening.
  ASSERT_NO_FATAL_FAILURE(Run(L"(setvar \"CECOLOR\" \"BYLAYER\")\nTVXLINECFG\n"));
  EXPECT_EQ(Field(), L"?|?|Unknown") << "the line-type settings suppress it";
  ASSERT_NO_FATAL_FAILURE(Run(L"(TvxLtFreezeReactor 0)\n(setvar \"CECOLOR\" \"1\")\n"));
  EXPECT_EQ(Field(), L"実線2");
  acedRegCmds->removeGroup(L"TEST_LTCFG");
}

TEST_F(LinetypeBarTest, TheSettingsReloadReadsThePresetsAgain) {
  // Numbers 108 and 109 are missing: the list's ninth entry is preset 110.
  ASSERT_EQ(Tvx_SetCfgCmnStr(L"TvxLineType/Lot", L"11"), 1);
  ASSERT_EQ(Tvx_SetCfgCmnStr(L"TvxLtypeDispMode", L"1"), 1);
  SetPreset(110, L"Par", L"想像線");
  // The part before the tab is the line type's name, which becomes current as PHAL below; the rest
  // is descriptive text.
  SetPreset(110, L"Lin", L"phal\t想像線 大");
  SetPreset(110, L"Col", L"3");
  // One weight, two forms: the list shows it as the label 025, and CELWEIGHT holds hundredths of a
  // millimetre, 25.
  SetPreset(110, L"Wat", L"0.25mm");
  SetPreset(110, L"Fnm", L"TX");
  ASSERT_NO_FATAL_FAILURE(Run(L"TVX_InitTvx\n"));
  std::vector<std::wstring> items = Items();
  ASSERT_EQ(items.size(), 9u);
  EXPECT_EQ(items[0], L"Def 実線1");
  EXPECT_EQ(items[8], L"025 想像線");
  EXPECT_EQ(Current(), 0) << "without a match the first preset is shown";

  ASSERT_NO_FATAL_FAILURE(Choose(L"025 想像線"));
  EXPECT_TRUE(HasLinetype(L"PHAL")) << "the preset's own number names its line types";
  EXPECT_EQ(Text(L"CELTYPE"), L"PHAL");
  EXPECT_EQ(Var(L"CELWEIGHT"), 25);

  // A preset on its own layer, drawn by layer: the layer is made, the swatch shows its colour.
  ASSERT_EQ(Tvx_SetCfgCmnStr(L"TvxLineType/Lot", L"13"), 1);
  const wchar_t* const onLayer[][2] = {{L"Par", L"外形"}, {L"Lin", L"CONTINUOUS"}, {L"Col", L"256"},
                                       {L"Lay", L"外形線"}, {L"Lln", L"CONTINUOUS"}, {L"Lcl", L"3"},
                                       {L"Lfn", L"TX"},   {L"Fnm", L"TX"}};
  for (const auto& f : onLayer) SetPreset(111, f[0], f[1]);
  const wchar_t* const broken[][2] = {{L"Par", L"無い線"}, {L"Lin", L"NOSUCH"}, {L"Col", L"2"}, {L"Fnm", L"TX"}};
  for (const auto& f : broken) SetPreset(112, f[0], f[1]);
  ASSERT_NO_FATAL_FAILURE(Run(L"TVX_InitTvx\n"));
  ASSERT_EQ(Items().size(), 11u);
  ASSERT_NO_FATAL_FAILURE(Choose(L"Def 外形"));
  EXPECT_EQ(Text(L"CLAYER"), L"外形線");
  bool green = false;
  // Each L stands where an unmatched state paints a question mark. The preset's own colour is 256,
  // so the green comes from the layer's colour 3.
  EXPECT_EQ(Field(RGB(0, 255, 0), &green), L"L|L|Def 外形");
  EXPECT_TRUE(green) << "by layer: the layer's colour";
  // A line type that cannot be loaded: the first preset instead.
  ASSERT_NO_FATAL_FAILURE(Choose(L"Def 無い線"));
  // Colour 7 belongs to the first preset; the broken one asked for 2, so none of it may have been
  // applied.
  EXPECT_EQ(Text(L"CECOLOR"), L"7");
  EXPECT_EQ(Text(L"CELTYPE"), L"CONTINUOUS");
  EXPECT_EQ(Current(), 0);

  ASSERT_EQ(Tvx_SetCfgCmnStr(L"TvxLineType/Lot", L"0"), 1);
  ASSERT_NO_FATAL_FAILURE(Run(L"TVX_InitTvx\n"));
  EXPECT_TRUE(Items().empty());
  EXPECT_FALSE(IsWindowEnabled(m_list));
}

TEST_F(LinetypeBarTest, TheListFollowsTheActivatedDocument) {
  // Current properties are kept per drawing, so this choice must be gone in the new drawing and
  // back when the first one is activated.
  ASSERT_NO_FATAL_FAILURE(Choose(L"実線2"));
  AcApDocument* first = acDocManager->curDocument();
  ASSERT_NE(tvx_doc_new(), nullptr);
  tvx_pump_messages();
  EXPECT_EQ(Field(), L"?|?|Unknown") << "the new drawing draws by layer";
  ASSERT_EQ(acDocManager->activateDocument(first), Acad::eOk);
  tvx_pump_messages();
  EXPECT_EQ(Field(), L"実線2");
}

// Writes one picture without a match and one with 実線2 for a person to look at. Only the writing is
// checked; the pixels are not compared with anything.
TEST_F(LinetypeBarTest, PicturesForReview) {
  std::string review = tvxtest::TestBinDir() + "/../review/gui";
  std::filesystem::create_directories(review);
  EXPECT_TRUE(tvx_render_window_png(m_linetype, review + "/linetype_bar_unknown.png"));
  ASSERT_NO_FATAL_FAILURE(Choose(L"実線2"));
  EXPECT_TRUE(tvx_render_window_png(m_linetype, review + "/linetype_bar.png"));
}
