// The one-time line-type update from each older layout, the standard text height snapped to the
// height list and the reset of the text candidate lists.
#include <gtest/gtest.h>

#include "cfg_fixture.h"
#include "cfg_module.h"
#include "tvx_regkey.h"

namespace cfgtest {
namespace {

class LineUpdate : public CfgHubTest {
 protected:
  // Without the hub's factory line-type group, so that what a move leaves missing shows.
  void SetUp() override {
    CfgHubTest::SetUp();
    for (int i : {0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 100, 101, 102, 103, 104, 105, 106, 107})
      for (const wchar_t* f : {L"Par", L"Lin", L"Col", L"Fnm", L"Wat", L"Lay", L"Lln", L"Lcl", L"Lfn", L"Lwt"}) {
        CString key;
        key.Format(L"TvxLineType/%s%03d", f, i);
        Del(key);
      }
  }
  // One entry in the given key layout ("%02d" or "%03d").
  static void Entry(const wchar_t* digits, int i, const wchar_t* par, const wchar_t* lin, const wchar_t* col) {
    auto key = [&](const wchar_t* field) {
      CString format, k;
      format.Format(L"TvxLineType/%s%s", field, digits);
      k.Format(format, i);
      return k;
    };
    Set(key(L"Par"), par);
    Set(key(L"Lin"), lin);
    Set(key(L"Col"), col);
  }
  // Name, line type, colour, file and weight of an entry, "|"-joined ("<none>" for missing keys).
  static std::string Fields(int i, const wchar_t* digits = L"%03d") {
    std::string out;
    for (const wchar_t* f : {L"Par", L"Lin", L"Col", L"Fnm", L"Wat"}) {
      CString format, k;
      format.Format(L"TvxLineType/%s%s", f, digits);
      k.Format(format, i);
      if (!out.empty()) out += "|";
      out += U(Get(k));
    }
    return out;
  }
  static bool CfgGroupKeyExists() {
    HKEY key = nullptr;
    CString path = Tvx_GetProfileCfgRegKey() + L"\\TvxLineType";
    if (RegOpenKeyExW(HKEY_CURRENT_USER, path, 0, KEY_READ, &key) != ERROR_SUCCESS) return false;
    RegCloseKey(key);
    return true;
  }
  static void MakeCfgGroupKey() {
    HKEY key = nullptr;
    CString path = Tvx_GetProfileCfgRegKey() + L"\\TvxLineType\\Sub";
    RegCreateKeyExW(HKEY_CURRENT_USER, path, 0, nullptr, 0, KEY_ALL_ACCESS, nullptr, &key, nullptr);
    RegCloseKey(key);
  }
};

TEST_F(LineUpdate, VersionOneWithSevenTwoDigitEntries) {
  const wchar_t* names[] = {L"c", L"d", L"h", L"s", L"m", L"user5", L"user6"};
  for (int i = 0; i < 7; ++i) Entry(L"%02d", i, names[i], L"HIDL", L"9");
  // Entry 0 has a layer: its layer fields move with defaults; entry 1 has stray layer fields only.
  Set(L"TvxLineType/Lay00", L"CL");
  Set(L"TvxLineType/Lln00", L"CENL");
  Set(L"TvxLineType/Lln01", L"STRAY");
  Set(L"TvxLineType/Fnm06", L"MY");
  Set(L"TvxLineType/Lay06", L"L6");
  Set(L"TvxLineType/Lot", L"7");
  MakeCfgGroupKey();
  tvx_transcript_clear();
  EXPECT_EQ(Tvx_UpdateLineTypeSettings(1), 1);
  // The product name of the start-up module, which this program does not load.
  EXPECT_EQ(Count(tvx_to_utf8(tvx_transcript()), "\nVELMORの線種を更新..."), 1u) << tvx_to_utf8(tvx_transcript());
  EXPECT_EQ(U(Get(L"TvxLineVer")), "4");
  EXPECT_EQ(Fields(0), "c|HIDL|9|TX|DEFAULT");
  EXPECT_EQ(Fields(4), "m|HIDL|9|TX|DEFAULT");
  EXPECT_EQ(U(Get(L"TvxLineType/Lay000")), "CL");
  EXPECT_EQ(U(Get(L"TvxLineType/Lln000")), "CENL");
  EXPECT_EQ(U(Get(L"TvxLineType/Lcl000")), "1");  // the entry's colour
  EXPECT_EQ(U(Get(L"TvxLineType/Lfn000")), "TX");
  EXPECT_EQ(U(Get(L"TvxLineType/Lwt000")), "DEFAULT");
  EXPECT_EQ(U(Get(L"TvxLineType/Lln01")), "<none>");
  EXPECT_EQ(U(Get(L"TvxLineType/Lln001")), "<none>");
  EXPECT_EQ(Fields(5), "溶接線|CONTINUOUS|3|TX|DEFAULT");
  // User entries moved without defaults: a missing field stays missing.
  EXPECT_EQ(Fields(100), "user5|HIDL|9|<none>|<none>");
  EXPECT_EQ(Fields(101), "user6|HIDL|9|MY|<none>");
  EXPECT_EQ(U(Get(L"TvxLineType/Lay101")), "L6");
  EXPECT_EQ(U(Get(L"TvxLineType/Lln101")), "<none>");
  for (int i = 0; i < 7; ++i) EXPECT_EQ(Fields(i, L"%02d"), "<none>|<none>|<none>|<none>|<none>") << i;
  EXPECT_EQ(Fields(6), "異尺寸法線|DIMENSION|-2|TX|DEFAULT");
  EXPECT_EQ(Fields(7), "偽尺寸法線|DIMENSION|-2|TX|DEFAULT");
  EXPECT_EQ(Fields(8), "部品表|CONTINUOUS|3|TX|DEFAULT");
  EXPECT_EQ(Fields(9), "部品情報図形|CONTINUOUS|4|TX|DEFAULT");
  EXPECT_FALSE(CfgGroupKeyExists());
}

TEST_F(LineUpdate, VersionsTwoAndThreeOnlyAddEntries) {
  const struct {
    int version;
    bool sixAndSeven;
  } cases[] = {{2, true}, {3, false}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.version);
    for (int i = 0; i < 10; ++i) Del(CString(L"TvxLineType/Par00") + static_cast<wchar_t>(L'0' + i));
    Entry(L"%03d", 0, L"mine", L"CENL", L"6");
    Entry(L"%02d", 0, L"two-digit", L"X", L"1");
    Set(L"TvxLineType/Lot", L"3");
    Tvx_UpdateLineTypeSettings(c.version);
    EXPECT_EQ(Fields(0), "mine|CENL|6|<none>|<none>");
    EXPECT_EQ(U(Get(L"TvxLineType/Par00")), "two-digit");
    EXPECT_EQ(U(Get(L"TvxLineType/Par006")), c.sixAndSeven ? "異尺寸法線" : "<none>");
    EXPECT_EQ(U(Get(L"TvxLineType/Par007")), c.sixAndSeven ? "偽尺寸法線" : "<none>");
    EXPECT_EQ(U(Get(L"TvxLineType/Par008")), "部品表");
    EXPECT_EQ(U(Get(L"TvxLineType/Par009")), "部品情報図形");
    EXPECT_EQ(U(Get(L"TvxLineVer")), "4");
  }
}

TEST_F(LineUpdate, NoEntriesResetsTheGroupAndStillStoresFour) {
  Del(L"TvxLineType/Lot");
  Del(L"TvxLineVer");
  Tvx_UpdateLineTypeSettings(0);
  // The factory group of the hub (which writes its own version 3) and the current version.
  EXPECT_EQ(U(Get(L"TvxLineType/Lot")), "8");
  EXPECT_EQ(U(Get(L"TvxLineType/Par100")), "実線1");
  EXPECT_EQ(U(Get(L"TvxLineVer")), "4");
}

TEST_F(LineUpdate, RegistrationRunsTheUpdateOnlyBelowFour) {
  const struct {
    const wchar_t* stored;
    bool runs;
  } cases[] = {{L"3", true}, {L"4", false}, {L"7", false}};
  for (const auto& c : cases) {
    Set(L"TvxLineVer", c.stored);
    Del(L"TvxLineType/Par008");
    tvx_transcript_clear();
    Tvx_CfgRegisterCommands();
    Tvx_CfgRemoveCommands();
    EXPECT_EQ(tvx_transcript().find(L"の線種を更新") != std::wstring::npos, c.runs) << tvx_to_utf8(c.stored);
    EXPECT_EQ(U(Get(L"TvxLineType/Par008")), c.runs ? "部品表" : "<none>");
  }
}

class TextHeightSnap : public CfgHubTest {
 protected:
  void Heights(std::initializer_list<const wchar_t*> heights) {
    int i = 0;
    for (const wchar_t* h : heights) {
      CString key;
      key.Format(L"TvxTextHeight/Par%02d", i++);
      Set(key, h);
    }
    Set(L"TvxTextHeight/TvxTextHeightLot", std::to_wstring(i).c_str());
  }
};

TEST_F(TextHeightSnap, NearestPositiveHeightWins) {
  const struct {
    const wchar_t* standard;  // null: missing
    std::initializer_list<const wchar_t*> heights;
    int result;
    const char* after;
  } cases[] = {
      {L"3.2", {L"2.5", L"3.5", L"3.15"}, 1, "3.15"},
      {nullptr, {L"2.5", L"3.150", L"4"}, 1, "3.150"},      // missing counts as 3.15; the text as stored
      {L"3", {L"2.5", L"3.5", L"-1"}, 1, "2.5"},           // a tie goes to the earlier one
      {L"3", {L"-1", L"0", L"abc"}, 0, "3"},               // nothing positive: unchanged
      {L"5", {L"4.5", L"5", L"5.0"}, 1, "5"},
  };
  for (const auto& c : cases) {
    if (c.standard)
      Set(L"TvxTextHeight/DEFAULT", c.standard);
    else
      Del(L"TvxTextHeight/DEFAULT");
    Heights(c.heights);
    EXPECT_EQ(Tvx_SnapTextHeightDefault(), c.result) << c.after;
    EXPECT_EQ(U(Get(L"TvxTextHeight/DEFAULT")), c.after);
  }
}

class TextLists : public CfgHubTest {};

TEST_F(TextLists, ResetWritesTheDefaultsAndRemovesEverySlotBeyond) {
  Set(L"TvxText/Param20", L"extra");
  Set(L"TvxTxtH/Param07", L"was here");
  Set(L"TvxTxtR/Param07", L"extra");
  Set(L"TvxTxtR/Param00", L"changed");
  Set(L"TvxText/TvxTextNum", L"20");
  Tvx_ResetTextCandidateLists();
  EXPECT_EQ(U(Get(L"TvxText/Param00")), "%%d");
  EXPECT_EQ(U(Get(L"TvxText/Param05")), "リ－マ");
  EXPECT_EQ(U(Get(L"TvxText/Param13")), "°");
  EXPECT_EQ(U(Get(L"TvxText/Param14")), "<none>");
  EXPECT_EQ(U(Get(L"TvxText/Param20")), "<none>");
  EXPECT_EQ(U(Get(L"TvxTxtH/Param06")), "☆");
  EXPECT_EQ(U(Get(L"TvxTxtH/Param07")), "<none>");  // an empty default slot is removed
  EXPECT_EQ(U(Get(L"TvxTxtR/Param00")), "%%c");
  EXPECT_EQ(U(Get(L"TvxTxtR/Param06")), "拡大図");
  EXPECT_EQ(U(Get(L"TvxTxtR/Param07")), "<none>");
  EXPECT_EQ(U(Get(L"TvxText/TvxTextNum")), "99");
}

}  // namespace
}  // namespace cfgtest
