// The settings model: what Load reads from the common settings, the GUI's registry values and the
// drawing, what Save writes back, and every check with its message and its place.
#include <gtest/gtest.h>

#include <functional>

#include "cfg_fixture.h"
#include "cfg_settings.h"
#include "cfg_util.h"
#include "tvx_regkey.h"

namespace cfgtest {
namespace {

class CfgModel : public CfgHubTest {
 protected:
  // The base set-up runs first and the box log is cleared after it, so the tests count just the
  // messages they cause.
  void SetUp() override {
    CfgHubTest::SetUp();
    tvx_msgbox_clear_log();
  }
  // Reads one value under the current profile's key. Opening with 0 does not create the key; 12345
  // stands for a missing key as well as a missing value, so a test must not store that number
  // itself.
  static DWORD GuiValue(const wchar_t* sub, const wchar_t* name) {
    CTvxRegKey key;
    if (!key.Open(Tvx_GetProfileRegKey() + sub, 0)) return 12345;
    return key.GetDword(name, 12345);
  }
  // Opens with 1, so the key is created when the profile does not have it yet.
  static void SetGuiValue(const wchar_t* sub, const wchar_t* name, DWORD value) {
    CTvxRegKey key;
    ASSERT_TRUE(key.Open(Tvx_GetProfileRegKey() + sub, 1));
    key.SetDword(name, value);
  }
};

// The store holds whole tenths and the model a decimal text: 25 is shown as 2.5. Zero, a negative
// number and a missing key all show as empty.
TEST_F(CfgModel, ScaleTooltipTimeInTenths) {
  const struct {
    const wchar_t* stored;  // null: missing
    const char* shown;
  } loads[] = {{L"25", "2.5"}, {L"0", ""}, {nullptr, ""}, {L"-1", ""}, {L"99", "9.9"}};
  for (const auto& l : loads) {
    if (l.stored)
      Set(L"TvxScTime", l.stored);
    else
      Del(L"TvxScTime");
    CCfgSettings model;
    model.Load();
    EXPECT_EQ(U(model.m_strScTime), l.shown) << (l.stored ? tvx_to_utf8(l.stored) : "missing");
  }
  const struct {
    const wchar_t* time;
    // Saving multiplies by ten and stops at 99: 12.3 would be 123 and is stored as 99. An empty
    // text is stored as 0.
    const char* stored;
  } saves[] = {{L"12.3", "99"}, {L"", "0"}, {L"2.5", "25"}, {L"9.9", "99"}, {L"0.1", "1"}};
  for (const auto& s : saves) {
    CCfgSettings model;
    model.Load();
    model.m_strScTime = s.time;
    EXPECT_EQ(model.Save(), 1);
    EXPECT_EQ(U(Get(L"TvxScTime")), s.stored) << tvx_to_utf8(s.time);
  }
}

TEST_F(CfgModel, LineTypeEntriesHoldTheDefaultWeightAndTheLinExtension) {
  Set(L"TvxLineType/Wat000", L"default");
  // Only the part before the tab is the line type name; it is loaded in upper case as CENS.
  Set(L"TvxLineType/Lin000", L"cens\tcomment");
  Set(L"TvxLineType/Lay000", L"CL");
  Set(L"TvxLineType/Lln000", L"*");
  Set(L"TvxLineType/Lfn000", L"acadiso");
  Del(L"TvxLineType/Col000");
  Set(L"TvxLineType/Par104", L"*");  // "*" is a missing name: an empty entry
  CCfgSettings model;
  model.Load();
  // An entry is one string of ten lines: name, line type, colour, weight and file, then the layer
  // with its own line type, colour, weight and file. The deleted colour reads as 7, the star as an
  // empty text, and the file name gains its extension.
  EXPECT_EQ(U(model.m_arrLineTypes[0]), "中心線\nCENS\n7\n既定\nTX.LIN\nCL\n\n\n\nACADISO.LIN");
  ASSERT_EQ(model.m_arrUserLineTypes.GetSize(), 8);
  EXPECT_EQ(U(model.m_arrUserLineTypes[0]), "実線1\nCONTINUOUS\n7\n既定\nTX.LIN\n\n\n\n\n");
  // User entries are keyed from 100, so Par104 is index 4. The empty entry keeps its place in the
  // list until it is saved.
  EXPECT_EQ(U(model.m_arrUserLineTypes[4]), "");
  EXPECT_EQ(model.Save(), 1);
  // Saving undoes the display forms: the shown default weight goes back to DEFAULT and the file
  // names lose their extension.
  EXPECT_EQ(U(Get(L"TvxLineType/Wat000")), "DEFAULT");
  EXPECT_EQ(U(Get(L"TvxLineType/Fnm000")), "TX");
  EXPECT_EQ(U(Get(L"TvxLineType/Lfn000")), "ACADISO");
  EXPECT_EQ(U(Get(L"TvxLineType/Lin000")), "CENS");
  // These two keys hold positions in the fixed list, where the centre line is entry 0 and the
  // parts-info figure entry 9.
  EXPECT_EQ(U(Get(L"TvxCenterIdx")), "0");
  EXPECT_EQ(U(Get(L"TvxPartsInfoIdx")), "9");
  // The empty user entry is skipped and the rest renumbered from 100.
  EXPECT_EQ(U(Get(L"TvxLineType/Lot")), "7");
  // Of eight entries seven remain, so what was loaded from 105 is now stored under 104.
  EXPECT_EQ(U(Get(L"TvxLineType/Par104")), "1点鎖線2");
}

TEST_F(CfgModel, TextHeightRows) {
  // Four rows are announced, but those with heights -1 and 0 do not count. The valid rows move up
  // to the front and empty ones fill the list back to four.
  Set(L"TvxTextHeight/TvxTextHeightLot", L"4");
  Set(L"TvxTextHeight/Par00", L"-1");
  Set(L"TvxTextHeight/Par01", L"2.5");
  Set(L"TvxTextHeight/Wat01", L"Default");
  Set(L"TvxTextHeight/Lay01", L"TXT");
  Set(L"TvxTextHeight/Par02", L"0");
  Set(L"TvxTextHeight/Par03", L"5");
  Del(L"TvxTextHeight/Col03");
  Set(L"TvxTextHeight/Wat03", L"0.35");
  CCfgSettings model;
  model.Load();
  ASSERT_EQ(model.m_arrTextHeights.GetSize(), 4);
  // A row has six lines: height, colour, weight, layer, layer colour and layer weight.
  EXPECT_EQ(U(model.m_arrTextHeights[0]), "2.5\n4\n既定\nTXT\n\n");
  EXPECT_EQ(U(model.m_arrTextHeights[1]), "5\n4\n0.35\n\n\n");
  EXPECT_EQ(U(model.m_arrTextHeights[2]), "");
  EXPECT_EQ(U(model.m_arrTextHeights[3]), "");
  model.Save();
  // The empty rows are not counted, and the valid ones are stored under their new numbers: the row
  // read from 01 is now 00.
  EXPECT_EQ(U(Get(L"TvxTextHeight/TvxTextHeightLot")), "2");
  EXPECT_EQ(U(Get(L"TvxTextHeight/Wat00")), "DEFAULT");
  EXPECT_EQ(U(Get(L"TvxTextHeight/Par01")), "5");

  // A count of 0 makes Load build five rows of its own, with colour 7 and the default weight.
  Set(L"TvxTextHeight/TvxTextHeightLot", L"0");
  model.Load();
  ASSERT_EQ(model.m_arrTextHeights.GetSize(), 5);
  for (INT_PTR i = 0; i < 5; ++i) {
    EXPECT_EQ(U(Tvx_GetNthLine(model.m_arrTextHeights[i], 1)), "7");
    EXPECT_EQ(U(Tvx_GetNthLine(model.m_arrTextHeights[i], 2)), "既定");
  }
  EXPECT_DOUBLE_EQ(_wtof(Tvx_GetNthLine(model.m_arrTextHeights[4], 0)), 9.0);
}

TEST_F(CfgModel, GuiRegistryValuesAndTheCommandLineKey) {
  CCfgSettings model;
  Set(L"TvxScSym", L":");
  model.Load();
  // Without the GUI's keys: the four window options 0, command-line mode 0, the colon cleared.
  EXPECT_EQ(model.m_nCanFloating, 0);
  EXPECT_EQ(model.m_nCmdLineMode, 0);
  EXPECT_EQ(model.m_nCoordAuto, 1);
  // The common setting holds the colon, yet the flag stays 0 here; the same setting gives 1 below
  // once the GUI keys exist.
  EXPECT_EQ(model.m_nScSymColon, 0);
  // Creates the key with a single value in it, so the next load meets an existing key whose other
  // values are missing.
  SetGuiValue(L"\\TvxGUI", L"Bold", 1);
  SetGuiValue(L"\\TvxGUI\\CmdLine", L"Stay", 2);
  model.Load();
  EXPECT_EQ(model.m_nTitleBold, 1);
  EXPECT_EQ(model.m_nCanFloating, 1);  // missing value under an existing key
  EXPECT_EQ(model.m_nCmdLineMode, 2);
  EXPECT_EQ(model.m_nScSymColon, 1);
  model.m_nCmdTabWide = 1;
  model.m_nCoordAuto = 0;
  model.Save();
  // Save writes these options to the registry under the profile, not to the common settings.
  EXPECT_EQ(GuiValue(L"\\TvxGUI", L"CmdTabWide"), 1u);
  EXPECT_EQ(GuiValue(L"\\TvxGUI\\CmdLine", L"CoordAuto"), 0u);
  EXPECT_EQ(U(Get(L"TvxScSym")), ":");
}

TEST_F(CfgModel, DrawingTolerancesFramesAndPartsTexts) {
  resbuf value;
  value.restype = RTREAL;
  value.resval.rreal = 0.5;
  // This factor lives in the drawing's own variable: Load reads it from there and Save puts it
  // back there.
  acedSetVar(L"DIMTFAC", &value);
  Set(L"TvxFrame/LayerLot", L"0");
  Set(L"PartsTable/RowHeight", L"");
  Set(L"PartsTable/TextColorIndex", L"3");
  CCfgSettings model;
  model.Load();
  // Compared as a number, so the test does not depend on how many decimals the text shows.
  EXPECT_DOUBLE_EQ(_wtof(model.m_strDimTfac), 0.5);
  ASSERT_EQ(model.m_arrFrameLayers.GetSize(), 1);  // never empty after loading
  EXPECT_EQ(U(model.m_arrFrameLayers[0]), "1,TVXPAPERFRAME");
  EXPECT_EQ(U(model.m_strPartsRowHeight), "6.0");  // an empty text reads as the default
  EXPECT_EQ(model.m_nPartsTextColor, 3);
  EXPECT_EQ(model.m_nArrowChangeMode, 1);
  EXPECT_EQ(model.m_pPartsDef->m_items.size(), 6u);
  model.m_strDimTfac = L"0.75";
  model.m_nArrowChangeMode = 0;
  model.m_strPartsTextStyle = L"MINE";
  model.m_arrFrameBlocks.Add(L"FRAME*");
  model.Save();
  ASSERT_EQ(acedGetVar(L"DIMTFAC", &value), RTNORM);
  EXPECT_DOUBLE_EQ(value.resval.rreal, 0.75);
  EXPECT_EQ(U(Get(L"DimChangeArrow/ChangeType")), "0");
  EXPECT_EQ(U(Get(L"PartsTable/TextStyle")), "MINE");
  EXPECT_EQ(U(Get(L"TvxFrame/BlockNameNo00")), "FRAME*");
  // This test never sets the welding keys; Save writes the whole welding record along with the
  // rest, defaults included.
  EXPECT_EQ(U(Get(L"TvxWeld/ArrowName")), "ARRI");
}

TEST_F(CfgModel, TheFirstEntryNamingALayerFixesItsAttributes) {
  CCfgSettings model;
  model.Load();
  // The last five lines are the layer's part. This entry is the first to name SHARED, so its CENS,
  // 1, 0.25 and TX.LIN become the rule for that layer.
  model.m_arrLineTypes[0] = L"中心線\nCENS\n1\n既定\nTX.LIN\nSHARED\nCENS\n1\n0.25\nTX.LIN";
  // Names the same layer with a trailing blank and other attributes, which have to give way to
  // those of entry 0.
  model.m_arrLineTypes[3] = L"分割線\nHIDS\n5\n既定\nTX.LIN\nSHARED \nHIDS\n5\n0.5\nTX.LIN";
  model.m_arrUserLineTypes[0] = L"実線1\nCONTINUOUS\n7\n既定\nTX.LIN\nSHARED\ncens\n1\n0.25\ntx.lin";  // same, other case
  model.m_arrUserLineTypes[1] = L"実線2\nCONTINUOUS\n7\n既定\nTX.LIN\nOTHER\nHIDS\n5\n0.5\nTX.LIN";
  ASSERT_TRUE(model.Check(nullptr)) << (tvx_msgbox_log().empty() ? "" : tvx_to_utf8(tvx_msgbox_log()[0].text));
  // Only the four attributes after the layer name are replaced. The entry's own line type and
  // colour stay, and so does the blank after SHARED.
  EXPECT_EQ(U(model.m_arrLineTypes[3]), "分割線\nHIDS\n5\n既定\nTX.LIN\nSHARED \nCENS\n1\n0.25\nTX.LIN");
  // Attributes that differ from the first entry's in letter case alone count as equal and keep
  // their spelling.
  EXPECT_EQ(U(model.m_arrUserLineTypes[0]), "実線1\nCONTINUOUS\n7\n既定\nTX.LIN\nSHARED\ncens\n1\n0.25\ntx.lin");
  EXPECT_EQ(U(model.m_arrUserLineTypes[1]), "実線2\nCONTINUOUS\n7\n既定\nTX.LIN\nOTHER\nHIDS\n5\n0.5\nTX.LIN");
}

TEST_F(CfgModel, EveryCheckWithItsMessageAndPlace) {
  // Each case spoils one thing in a valid model. Where column and row are given, they mark a grid
  // cell: the column is the line within the entry and the row counts within that page's grid. The
  // layer weight of entry 5 is thus column 8, row 3 of the dimension page. With -1 for both, the
  // control number names a single field instead.
  const struct {
    const char* name;
    std::function<void(CCfgSettings&)> change;
    const char* message;
    CCfgErrorPlace place;
  } cases[] = {
      {"layer line type", [](CCfgSettings& m) { m.m_arrLineTypes[2] = L"ハッチング\nCONTINUOUS\n2\n既定\nTX.LIN\nH\n\n1\n0.25\nTX.LIN"; },
       "[画層の線種]を入力してください", {kPageHatch, 0, 6, 0}},
      {"layer weight", [](CCfgSettings& m) { m.m_arrLineTypes[5] = L"溶接線\nCONTINUOUS\n3\n既定\nTX.LIN\nW\nCONTINUOUS\n1\n\nTX.LIN"; },
       "[画層の線幅]を入力してください", {kPageDim, 0, 8, 3}},
      {"layer file", [](CCfgSettings& m) { m.m_arrLineTypes[9] = L"部品情報図形\nCONTINUOUS\n4\n既定\nTX.LIN\nP\nCONTINUOUS\n1\n0.25\n"; },
       "[LINﾌｧｲﾙ名]を入力してください", {kPagePartsTable, 0, 9, 1}},
      {"file of a user entry", [](CCfgSettings& m) {
         // Emptying the first user entry shows that empty entries take no grid row: the fault is
         // in entry 2 but is reported at row 1.
         m.m_arrUserLineTypes[0] = L"";
         m.m_arrUserLineTypes[2] = L"破線1\nHIDS\n5\n既定\n \n\n\n\n\n";
       },
       "[LINﾌｧｲﾙ名]を入力してください", {kPageDrawLines, 0, 4, 1}},
      {"line type missing from its file", [](CCfgSettings& m) { m.m_arrLineTypes[1] = L"下書線\nNOSUCH \n134\n既定\nTX.LIN\n\n\n\n\n"; },
       "線種ﾌｧｲﾙ TX.LIN には\n線種 NOSUCH が含まれていません", {kPageDraft, 0, 1, 0}},
      {"layer line type missing", [](CCfgSettings& m) { m.m_arrLineTypes[6] = L"異尺寸法線\nDIMENSION\n-2\n既定\nTX.LIN\nL\nnope\n1\n0.25\nTX.LIN"; },
       "線種ﾌｧｲﾙ TX.LIN には\n線種 NOPE が含まれていません", {kPageDim, 0, 6, 1}},
      {"line-type scale ratio", [](CCfgSettings& m) { m.m_strLTScaleRatio = L" 0 "; }, "[線種尺度係数]を入力してください",
       {kPageGeneral2, 2153, -1, -1}},
      {"centre ratio A alone", [](CCfgSettings& m) { m.m_strCenterRatio = L"A"; }, "[飛出比率]を入力してください",
       {kPageCenter, 4151, -1, -1}},
      {"line spacing", [](CCfgSettings& m) { m.m_strTextLineSpc = L"  "; }, "[改行幅]を入力してください", {kPageText, 9151, -1, -1}},
      {"dimension style", [](CCfgSettings& m) { m.m_strCurDimStyle = L" "; }, "[寸法ｽﾀｲﾙ名]を入力してください", {kPageDim, 8201, -1, -1}},
      {"text layer colour", [](CCfgSettings& m) { m.m_arrTextHeights[1] = L"3.15\n4\n既定\nTXT\n\n0.25"; }, "画層の色を入力してください",
       {kPageText, 0, 4, 1}},
      {"text layer weight", [](CCfgSettings& m) { m.m_arrTextHeights[2] = L"4.5\n4\n既定\nTXT\n3\n"; }, "画層の線幅値を入力してください",
       {kPageText, 0, 5, 2}},
      {"no standard height", [](CCfgSettings& m) { m.m_strTextHeightDefault = L"3.150"; }, "文字高さのﾃﾞﾌｫﾙﾄを指定してください",
       {kPageText, 0, 0, 0}},
      {"row height", [](CCfgSettings& m) { m.m_strPartsRowHeight = L"0"; }, "行高さを正の整数または、正の実数値で設定してください。",
       {kPagePartsTable, 10151, -1, -1}},
      {"horizontal margin", [](CCfgSettings& m) { m.m_strPartsHMargin = L"-1"; }, "水平余白を正の整数または、正の実数値で設定してください。",
       {kPagePartsTable, 10152, -1, -1}},
      {"vertical margin", [](CCfgSettings& m) { m.m_strPartsVMargin = L"a"; }, "垂直余白を正の整数または、正の実数値で設定してください。",
       {kPagePartsTable, 10153, -1, -1}},
      {"text height", [](CCfgSettings& m) { m.m_strPartsTextHeight = L""; }, "文字高さを正の整数または、正の実数値で設定してください。",
       {kPagePartsTable, 10154, -1, -1}},
      {"smallest row height", [](CCfgSettings& m) { m.m_strPartsRowHeight = L"5.0"; },
       "文字高さ[ 3.15 ]に対して設定できる最小行高さは [ 5.80 ]です。", {kPagePartsTable, 10151, -1, -1}},
      {"parts definition", [](CCfgSettings& m) { m.m_pPartsDef->m_items[0]->m_strName = L"BOM1"; },
       "名称[BOM1]が重複しています。(1行目と2行目)", {kPagePartsTable, 10351, -1, -1}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    // A newly loaded model for each case, so that one change cannot cause the next case's message.
    CCfgSettings model;
    model.Load();
    c.change(model);
    tvx_msgbox_clear_log();
    CCfgErrorPlace place;
    EXPECT_FALSE(model.Check(&place));
    // Exactly one box: Check stops at the first fault, and the place it returns belongs to that
    // message.
    ASSERT_EQ(tvx_msgbox_log().size(), 1u);
    EXPECT_EQ(tvx_to_utf8(tvx_msgbox_log()[0].text), c.message);
    EXPECT_EQ(tvx_to_utf8(tvx_msgbox_log()[0].caption), "VELMOR2019");
    EXPECT_EQ(place.page, c.place.page);
    EXPECT_EQ(place.control, c.place.control);
    EXPECT_EQ(place.column, c.place.column);
    EXPECT_EQ(place.row, c.place.row);
  }
}

TEST_F(CfgModel, PassingCheckTrimsUpperCasesAndStoresTheGuiOptions) {
  CCfgSettings model;
  model.Load();
  // The letter A alone is refused, as the table of failing cases shows; followed by a number it
  // passes and is kept as typed.
  model.m_strCenterRatio = L"A3";
  model.m_strCurDimStyle = L" mine ";
  model.m_strLTScaleRatio = L" 2 ";
  model.m_nUseDimStyle = 1;
  model.m_nTextFlip1 = 1;
  model.m_nCmdLineMode = 2;
  model.m_nPaletteOff = 1;
  model.m_arrTextHeights.RemoveAll();  // an empty list skips the height checks
  // No row has this height, which would be refused if the list had rows to compare it with.
  model.m_strTextHeightDefault = L"7";
  ASSERT_TRUE(model.Check(nullptr)) << (tvx_msgbox_log().empty() ? "" : tvx_to_utf8(tvx_msgbox_log()[0].text));
  EXPECT_TRUE(tvx_msgbox_log().empty());
  // Check changes the model itself: blanks are trimmed and the style name is put in upper case, so
  // callers see the cleaned texts afterwards.
  EXPECT_EQ(U(model.m_strCurDimStyle), "MINE");
  EXPECT_EQ(U(model.m_strLTScaleRatio), "2");
  EXPECT_EQ(U(model.m_strCenterRatio), "A3");
  // These values reach the store and the registry although Save has not been called.
  EXPECT_EQ(U(Get(L"TvxTextFlip1")), "1");
  EXPECT_EQ(GuiValue(L"\\TvxGUI\\CmdLine", L"Stay"), 2u);
  EXPECT_EQ(GuiValue(L"\\TvxGUI", L"PaletteOff"), 1u);
  // Nothing else is saved by the check.
  EXPECT_EQ(U(Get(L"TvxCurDimStyle")), "TVXSTANDARD");

  // With the dimension style switched off, an empty style name is no fault.
  model.m_strCurDimStyle = L"";
  model.m_nUseDimStyle = 0;
  EXPECT_TRUE(model.Check(nullptr));
}

}  // namespace
}  // namespace cfgtest
