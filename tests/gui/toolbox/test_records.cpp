// User sets, tab records read and written back, the first set-up and the dispatch modes of panels.
#include "toolbox_fixture.h"

namespace {

// Stores user sets and tab records in the settings, loads them through CToolCmdRecord, and
// compares both the record in memory and what WriteBack leaves behind. The value Current picks the
// set, the set holds numbered tabs, and a tab holds its buttons as Btn00, Btn01 and so on. A
// definition is five lines: image source, image name, button name, help text and macro. WriteBack
// stores a record only if it was enabled and read whole, so definitions that could not be loaded
// are not lost.
const std::wstring kLine = L"3\nTB_100.BMP\n線\n線を描きます\n^C^CTVX_LINE";
const std::wstring kMove = L"0\nICON_MOVE\n移動\n移動します\n^C^CTVX_MOVE";

// Sets run from 0 to 99. Any other number, or a value that is not a DWORD, gives an empty path,
// and with argument 0 the stored value is left as it was. The set's key need not exist: the path
// is built from the number alone.
TEST_F(ToolBoxRegTest, UserSetKeyFollowsCurrent) {
  const CString base = SettingsPath();
  EXPECT_EQ(Tvx_GetUserSetKey(0), L"");  // no Settings key at all
  PutDword(base, L"Current", 5);
  EXPECT_EQ(Tvx_GetUserSetKey(0), SetPath(5));
  PutDword(base, L"Current", 99);
  EXPECT_EQ(Tvx_GetUserSetKey(0), SetPath(99));
  PutDword(base, L"Current", 100);
  EXPECT_EQ(Tvx_GetUserSetKey(0), L"");
  PutDword(base, L"Current", 0xFFFFFFFF);
  EXPECT_EQ(Tvx_GetUserSetKey(0), L"");
  PutString(base, L"Current", L"3");  // not a DWORD: no set in use
  EXPECT_EQ(Tvx_GetUserSetKey(0), L"");
  EXPECT_EQ(GetString(base, L"Current"), L"3");
}

// With argument 1 an unusable Current is replaced by 0 and stored, while a usable one is returned
// unchanged.
TEST_F(ToolBoxRegTest, UserSetKeyWithCreateFallsBackToSetZero) {
  EXPECT_EQ(Tvx_GetUserSetKey(1), SetPath(0));
  EXPECT_EQ(GetDword(SettingsPath(), L"Current"), 0);
  EXPECT_FALSE(KeyExists(SetPath(0)));  // the set's key itself is left to the set-up
  // A set in use is kept.
  PutDword(SettingsPath(), L"Current", 7);
  EXPECT_EQ(Tvx_GetUserSetKey(1), SetPath(7));
  EXPECT_EQ(GetDword(SettingsPath(), L"Current"), 7);
}

// Two different defaults apply: 7 when the set's key cannot be opened, 8 when the key is there but
// TabLot is missing. Stored counts are capped at 16, and 0xFFFFFFFF counts as a huge number, not
// as -1.
TEST_F(ToolBoxRegTest, TabLotDefaultsAndLimit) {
  EXPECT_EQ(Tvx_GetTabLot(), 7);  // no set in use
  PutDword(SettingsPath(), L"Current", 2);
  EXPECT_EQ(Tvx_GetTabLot(), 7);  // the set's key does not open
  PutString(SetPath(2), L"Name", L"x");
  EXPECT_EQ(Tvx_GetTabLot(), 8);  // value missing
  struct Case {
    DWORD stored;
    int read;
  } cases[] = {{1, 1}, {3, 3}, {16, 16}, {17, 16}, {200, 16}, {0xFFFFFFFF, 16}};
  for (const auto& c : cases) {
    PutDword(SetPath(2), L"TabLot", c.stored);
    EXPECT_EQ(Tvx_GetTabLot(), c.read) << c.stored;
  }
}

TEST_F(ToolBoxRegTest, TabsReadAsDisabledWithoutARecord) {
  CToolCmdRecord rec(3);
  EXPECT_EQ(rec.LoadButtons(), 0);  // no user set in use
  EXPECT_FALSE(rec.m_bEnabled);
  EXPECT_EQ(rec.GetCount(), 0);
  EXPECT_EQ(rec.m_keyPath, L"");
  EXPECT_EQ(rec.WriteBack(), 0);

  PutDword(SettingsPath(), L"Current", 1);
  EXPECT_EQ(rec.LoadButtons(), 0);  // the tab key does not exist
  // The path is filled in as soon as a set is in use, even if the tab's key is missing, and ends
  // with a backslash.
  EXPECT_EQ(rec.m_keyPath, TabPath(1, 3) + L"\\");
  EXPECT_FALSE(rec.m_bEnabled);

  PutDword(TabPath(1, 3), L"Enabled", 0);
  PutDword(TabPath(1, 3), L"BtnLot", 1);
  PutString(TabPath(1, 3), L"Btn00", kLine);
  // The result tells whether a record was found, not whether the tab shows anything; callers must
  // look at m_bEnabled for that.
  EXPECT_EQ(rec.LoadButtons(), 1);  // the key exists; a disabled tab reads nothing more
  EXPECT_FALSE(rec.m_bEnabled);
  EXPECT_EQ(rec.GetCount(), 0);
  EXPECT_EQ(rec.WriteBack(), 0);
  EXPECT_EQ(GetDword(TabPath(1, 3), L"Enabled"), 0);
}

// The two cancel buttons exist in memory only. LoadButtons returns 0 although the tab is enabled,
// and the write-back flag stays off, so BtnLot remains 0 in the settings.
TEST_F(ToolBoxRegTest, EnabledTabWithoutButtonsShowsTwoCancelButtonsAndIsNotWrittenBack) {
  PutTab(0, 0, {});
  CToolCmdRecord rec(0);
  EXPECT_EQ(rec.LoadButtons(), 0);
  EXPECT_TRUE(rec.m_bEnabled);
  ASSERT_EQ(rec.GetCount(), 2);
  EXPECT_EQ(rec.GetDefinition(0), kTvxCancelDef);
  EXPECT_EQ(rec.GetDefinition(1), kTvxCancelDef);
  EXPECT_EQ(rec.m_bWriteBack, 0);
  EXPECT_EQ(rec.WriteBack(), 0);
  EXPECT_EQ(GetDword(TabPath(0, 0), L"BtnLot"), 0);
  EXPECT_EQ(GetString(TabPath(0, 0), L"Btn00"), L"<missing>");
}

TEST_F(ToolBoxRegTest, OneButtonIsFilledUpAndWrittenBackWithTwo) {
  PutTab(0, 4, {kLine});
  PutString(TabPath(0, 4), L"TabText", L"寸法");
  CToolCmdRecord rec(4);
  EXPECT_EQ(rec.LoadButtons(), 1);
  ASSERT_EQ(rec.GetCount(), 2);
  EXPECT_EQ(rec.GetDefinition(0), kLine.c_str());
  EXPECT_EQ(rec.GetDefinition(1), kTvxCancelDef);
  EXPECT_EQ(rec.m_caption, L"寸法");
  EXPECT_EQ(rec.m_captionIndex, 4);
  // Each tab has a block of 100 command ids starting at 2101, so the second button of tab 4 gets
  // 2502.
  EXPECT_EQ(rec.CommandId(1), 2101 + 400 + 1);

  rec.m_caption = L"My tab";  // the tab window's caption at destruction
  ASSERT_EQ(rec.WriteBack(), 1);
  const CString tab = TabPath(0, 4);
  EXPECT_EQ(GetDword(tab, L"BtnLot"), 2);
  EXPECT_EQ(GetDword(tab, L"Enabled"), 1);
  EXPECT_EQ(GetString(tab, L"Btn00"), kLine);
  EXPECT_EQ(GetString(tab, L"Btn01"), kTvxCancelDef);
  EXPECT_EQ(GetString(tab, L"TabText"), L"My tab");
  // The colours are stored as concrete values from now on.
  EXPECT_EQ(GetDword(tab, L"PalOuter"), static_cast<long long>(Aci(11)));
  EXPECT_EQ(GetDword(tab, L"PalInner"), static_cast<long long>(Aci(13)));

  // Reading again shows that the filler is now an ordinary stored button, and that the caption "My
  // tab" no longer carries a caption index as 寸法 did.
  CToolCmdRecord again(4);
  EXPECT_EQ(again.LoadButtons(), 1);
  EXPECT_EQ(again.GetCount(), 2);
  EXPECT_EQ(again.m_bWriteBack, 1);
  EXPECT_EQ(again.m_caption, L"My tab");
  EXPECT_EQ(again.m_captionIndex, kTvxNoCaptionIndex);
}

// Color is a base index from which both colours follow: 10 gives 11 for the outer and 13 for the
// inner, and 253 gives 254 and 255. A stored PalOuter or PalInner replaces its own colour only,
// unless it holds kTvxPalNotSet.
TEST_F(ToolBoxRegTest, TabColoursFromColorOrStoredValues) {
  struct Case {
    DWORD color;
    long long palOuter, palInner;  // -1: not stored
    COLORREF outer, inner;
  } cases[] = {
      {10, -1, -1, Aci(11), Aci(13)},
      {10, kTvxPalNotSet, kTvxPalNotSet, Aci(11), Aci(13)},
      {10, 0x00102030, -1, 0x00102030, Aci(13)},
      {10, -1, 0x00405060, Aci(11), 0x00405060},
      {253, -1, -1, Aci(254), Aci(255)},
      // Indices whose colours lie outside the table take the default index 0.
      {254, -1, -1, Aci(1), Aci(3)},
      {300, -1, -1, Aci(1), Aci(3)},
      {0xFFFFFFFF, -1, -1, Aci(1), Aci(3)},
  };
  int set = 0;
  for (const auto& c : cases) {
    // A reused set would still hold the PalOuter or PalInner of an earlier case, where this case
    // needs them absent.
    ++set;  // a fresh user set per case
    PutTab(set, 1, {kLine, kMove}, 0);
    PutDword(TabPath(set, 1), L"Color", c.color);
    if (c.palOuter >= 0) PutDword(TabPath(set, 1), L"PalOuter", static_cast<DWORD>(c.palOuter));
    if (c.palInner >= 0) PutDword(TabPath(set, 1), L"PalInner", static_cast<DWORD>(c.palInner));
    CToolCmdRecord rec(1);
    ASSERT_EQ(rec.LoadButtons(), 1);
    EXPECT_EQ(rec.m_outer, c.outer) << c.color << " " << c.palOuter;
    EXPECT_EQ(rec.m_inner, c.inner) << c.color << " " << c.palInner;
  }
}

// The word is replaced on loading, in the name and the help text, and put back on writing, so the
// settings keep the stored form whatever name is shown.
TEST_F(ToolBoxRegTest, ProductWordShowsAsTheShortProductNameAndIsStoredBack) {
  LoadDouble("TvxStartUP.arx");
  const std::wstring stored = L"3\nTB_101.BMP\nTolvex設定\nTolvexの設定を変更\n^C^CTVX_CONFIG";
  PutTab(0, 7, {stored, kLine});
  CToolCmdRecord rec(7);
  ASSERT_EQ(rec.LoadButtons(), 1);
  EXPECT_EQ(Tvx_ButtonField(rec.GetDefinition(0), 2), L"VX-Short設定");
  EXPECT_EQ(Tvx_ButtonField(rec.GetDefinition(0), 3), L"VX-Shortの設定を変更");
  EXPECT_EQ(rec.GetDefinition(1), kLine.c_str());
  ASSERT_EQ(rec.WriteBack(), 1);
  EXPECT_EQ(GetString(TabPath(0, 7), L"Btn00"), stored);
  EXPECT_EQ(GetString(TabPath(0, 7), L"Btn01"), kLine);
}

TEST_F(ToolBoxRegTest, ProductNameIsAskedForOnlyWhenADefinitionCarriesTheWord) {
  // Without the start-up module a load that needs no replacement prints nothing.
  PutTab(0, 0, {kLine, kMove});
  CToolCmdRecord rec(0);
  ASSERT_EQ(rec.LoadButtons(), 1);
  EXPECT_EQ(tvx_transcript(), L"");
  // With the word, the stub's fallback name stands in after its messages.
  PutString(TabPath(0, 0), L"Btn01", L"3\nB\nTolvex\nH\n^C^CX");
  ASSERT_EQ(rec.LoadButtons(), 1);
  EXPECT_EQ(Tvx_ButtonField(rec.GetDefinition(1), 2), L"VELMOR");
  EXPECT_NE(tvx_transcript().find(L"\n cannot found TvxStartUP.arx."), std::wstring::npos);
  // The fallback name is turned back as well, so it does not end up in the settings.
  ASSERT_EQ(rec.WriteBack(), 1);
  EXPECT_EQ(GetString(TabPath(0, 0), L"Btn01"), L"3\nB\nTolvex\nH\n^C^CX");
}

// Loading stops at the first gap or overlong value, even if good definitions follow. With the
// second of three missing, only the first is read, a cancel button fills the tab up to two, and
// BtnLot stays 3.
TEST_F(ToolBoxRegTest, ReadingStopsAtTheFirstUnreadableDefinitionAndKeepsTheRecord) {
  const std::wstring tooLong = L"3\nB\nN\nH\n" + std::wstring(300, L'A');
  struct Case {
    const char* what;
    std::vector<std::wstring> defs;  // empty text: the value is not stored
    DWORD lot;
    int read;
  } cases[] = {
      {"second missing", {kLine, L"", kMove}, 3, 1},
      {"first missing", {L"", kLine}, 2, 0},
      {"too long", {kLine, tooLong, kMove}, 3, 1},
      {"fewer than BtnLot", {kLine, kMove}, 5, 2},
  };
  int set = 0;
  for (const auto& c : cases) {
    ++set;
    PutDword(SettingsPath(), L"Current", static_cast<DWORD>(set));
    const CString tab = TabPath(set, 2);
    PutDword(tab, L"Enabled", 1);
    PutDword(tab, L"BtnLot", c.lot);
    for (size_t i = 0; i < c.defs.size(); ++i) {
      CString name;
      name.Format(L"Btn%02d", static_cast<int>(i));
      // Skipping the value leaves a real gap in the numbering, such as Btn00 and Btn02 without
      // Btn01.
      if (!c.defs[i].empty()) PutString(tab, name, c.defs[i]);
    }
    CToolCmdRecord rec(2);
    // One readable definition is enough for success; with none the tab still shows two cancel
    // buttons but the load reports 0.
    EXPECT_EQ(rec.LoadButtons(), c.read > 0 ? 1 : 0) << c.what;
    EXPECT_EQ(rec.GetCount(), c.read < 2 ? 2 : c.read) << c.what;
    for (int i = 0; i < c.read; ++i) EXPECT_EQ(rec.GetDefinition(i), c.defs[i].c_str()) << c.what;
    // A record that was not read whole is not written back: the definitions after the gap stay.
    EXPECT_EQ(rec.WriteBack(), 0) << c.what;
    EXPECT_EQ(GetDword(tab, L"BtnLot"), c.lot) << c.what;
    // A write-back would have stored the colours, so their absence shows that nothing at all was
    // written.
    EXPECT_EQ(GetString(tab, L"PalOuter"), L"<missing>") << c.what;
  }
}

TEST_F(ToolBoxRegTest, ButtonCountIsLimitedToNinetyNine) {
  std::vector<std::wstring> defs(100, kLine);
  PutTab(0, 0, defs);
  CToolCmdRecord rec(0);
  ASSERT_EQ(rec.LoadButtons(), 1);
  EXPECT_EQ(rec.GetCount(), 99);
  EXPECT_EQ(rec.WriteBack(), 0);  // writing 99 would drop the hundredth
  EXPECT_EQ(GetDword(TabPath(0, 0), L"BtnLot"), 100);
}

TEST_F(ToolBoxRegTest, CaptionIsCutToSeventyNineCharactersAndKeptWhenMissing) {
  PutTab(0, 5, {kLine, kMove});
  CToolCmdRecord rec(5);
  rec.m_caption = L"before";
  ASSERT_EQ(rec.LoadButtons(), 1);
  EXPECT_EQ(rec.m_caption, L"before");  // no TabText: the tab window keeps its caption
  PutString(TabPath(0, 5), L"TabText", std::wstring(100, L'字'));
  ASSERT_EQ(rec.LoadButtons(), 1);
  EXPECT_EQ(rec.m_caption, CString(std::wstring(79, L'字')));
  // A long caption does not make the record incomplete, so it is written back and the 21
  // characters cut off are gone from the settings too.
  ASSERT_EQ(rec.WriteBack(), 1);
  EXPECT_EQ(GetString(TabPath(0, 5), L"TabText"), std::wstring(79, L'字'));
}

// The set is marked as initialised even though no tab could be written, so InitAllTab alone does
// not prove that the tabs exist.
TEST_F(ToolBoxRegTest, FirstSetUpWithoutTheCustomisationModule) {
  Tvx_InitToolBoxTabs(0);
  EXPECT_EQ(GetDword(SettingsPath(), L"Current"), 0);
  EXPECT_EQ(GetDword(SetPath(0), L"InitAllTab"), 1);
  EXPECT_EQ(GetDword(SetPath(0), L"TabLot"), 8);
  EXPECT_EQ(GetString(SetPath(0), L"Name"), L"初期設定01");
  std::wstring t = tvx_transcript();
  EXPECT_NE(t.find(L"\n cannot found TvxCst.arx."), std::wstring::npos) << tvx_to_utf8(t);
  // Every tab stays disabled.
  for (int tab = 0; tab < 8; ++tab) {
    CToolCmdRecord rec(tab);
    EXPECT_EQ(rec.LoadButtons(), 0);
    EXPECT_FALSE(rec.m_bEnabled);
  }
}

TEST_F(ToolBoxRegTest, FirstSetUpWritesTheEightDefaultTabsOnce) {
  LoadDouble("TvxCst.arx");
  PutDword(SettingsPath(), L"Current", 41);
  Tvx_InitToolBoxTabs(0);
  // One call per tab, in tab order, with the tab number as second and third argument.
  EXPECT_EQ(CstCalls(), L"(0,0,0,1)(0,1,1,1)(0,2,2,1)(0,3,3,1)(0,4,4,1)(0,5,5,1)(0,6,6,1)(0,7,7,1)");
  EXPECT_EQ(GetDword(SetPath(41), L"InitAllTab"), 1);
  EXPECT_EQ(GetDword(SetPath(41), L"TabLot"), 8);
  // The number in the name is the set's number plus one, in two digits: set 41 gives 42, set 0
  // gives 01.
  EXPECT_EQ(GetString(SetPath(41), L"Name"), L"初期設定42");
  EXPECT_EQ(Tvx_GetTabLot(), 8);

  CToolCmdRecord rec(2);
  ASSERT_EQ(rec.LoadButtons(), 1);
  EXPECT_TRUE(rec.m_bEnabled);
  EXPECT_EQ(rec.m_caption, L"編集");
  EXPECT_EQ(rec.m_captionIndex, 2);
  EXPECT_EQ(rec.GetCount(), 3);
  EXPECT_TRUE(Tvx_IsSeparatorDef(rec.GetDefinition(1)));
  EXPECT_EQ(rec.m_outer, Aci(71));

  // Guarded by InitAllTab: a second run changes nothing.
  PutString(SetPath(41), L"Name", L"mine");
  Tvx_InitToolBoxTabs(0);
  // The eight recorded calls are equally long, so an unchanged total length means that the second
  // run made no further call.
  EXPECT_EQ(CstCalls().size(), std::wstring(L"(0,0,0,1)").size() * 8);
  EXPECT_EQ(GetString(SetPath(41), L"Name"), L"mine");
}

TEST_F(ToolBoxRegTest, FirstSetUpCreatesSetZeroWhenNoneIsInUse) {
  LoadDouble("TvxCst.arx");
  // 250 lies outside 0 to 99 and counts as no set in use, so the set-up replaces it with 0.
  PutDword(SettingsPath(), L"Current", 250);
  Tvx_InitToolBoxTabs(0);
  EXPECT_EQ(GetDword(SettingsPath(), L"Current"), 0);
  EXPECT_EQ(GetString(SetPath(0), L"Name"), L"初期設定01");
  EXPECT_EQ(GetDword(TabPath(0, 7), L"Enabled"), 1);
  EXPECT_EQ(GetString(TabPath(0, 7), L"TabText"), L"設定");
}

// The mode depends on the prefix and on the command: without ^C^C it is 2, as for the separator,
// while with it TVX_MOVE gets -2 and TVX_LINE 0. Modes belong to positions, not to definitions, so
// after a reload they may describe the previous button until they are computed again.
TEST_F(ToolBoxRegTest, DispatchModesAreComputedForEveryPanelAndSurviveAReload) {
  PutTab(0, 0, {L"3\nB\nN\nH\n^C^CTVX_MOVE", L"3\nB\nN\nH\nTVX_LINE", kTvxSeparatorDef});
  PutTab(0, 3, {L"3\nB\nN\nH\n^C^CTVX_LINE"});
  CToolCmdRecord a(0), b(3);
  ASSERT_EQ(a.LoadButtons(), 1);
  ASSERT_EQ(b.LoadButtons(), 1);
  EXPECT_EQ(a.GetMode(0), 0);  // a new panel starts with mode 0 everywhere
  EXPECT_EQ(a.GetMode(1), 0);

  // The array is indexed by tab number, and tabs without a panel stay null.
  CToolCmdRecord* panels[kTvxToolTabs] = {};
  panels[0] = &a;
  panels[3] = &b;
  Tvx_InitToolBoxTabs(1, panels);
  EXPECT_EQ(a.GetMode(0), -2);
  EXPECT_EQ(a.GetMode(1), 2);
  EXPECT_EQ(a.GetMode(2), 2);
  EXPECT_EQ(a.GetMode(3), 0);  // past the definitions
  EXPECT_EQ(b.GetMode(0), 0);
  EXPECT_EQ(b.GetMode(1), 0);  // the cancel button that fills the tab up

  // A reload keeps the modes of the positions until they are computed again.
  PutString(TabPath(0, 0), L"Btn00", L"3\nB\nN\nH\nTVX_LINE");
  ASSERT_EQ(a.LoadButtons(), 1);
  EXPECT_EQ(a.GetMode(0), -2);
  Tvx_InitToolBoxTabs(1, panels);
  // Btn00 lost its ^C^C in the edit above, which turns -2 into 2 once the modes are recomputed.
  EXPECT_EQ(a.GetMode(0), 2);
  Tvx_InitToolBoxTabs(1);  // without panels nothing happens
}

}  // namespace
