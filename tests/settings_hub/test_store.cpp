// One settings map: reading, writing and deleting, and what it does with bad input.
#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "tvx_cfg.h"

namespace {

// Reads add nothing: a loop over numbered keys up to a hostile count must not fill the map.
TEST(HubStore, ReadingAMissingKeyAnswersTheDefaultAndStoresNothing) {
  CTvxCfg map(nullptr);
  wchar_t out[kTvxCfgBufLen] = L"junk";
  EXPECT_EQ(Tvx_CfgGet(map, L"TvxScSym", out, L"/"), 0);
  EXPECT_STREQ(out, L"/");
  EXPECT_EQ(map.Lookup(L"@aScSym"), nullptr);
  int number = 0;
  for (int i = 0; i < 1000; ++i) Tvx_CfgGetInt(map, (L"CmdLine/HistStr" + std::to_wstring(i)).c_str(), &number, 0);
  EXPECT_EQ(map.GetCount(), 0);
  // A null default gives the empty text.
  EXPECT_EQ(Tvx_CfgGet(map, L"Other", out, nullptr), 0);
  EXPECT_STREQ(out, L"");
}

TEST(HubStore, SetGetDeleteAndEmptyValues) {
  CTvxCfg map(nullptr);
  wchar_t out[kTvxCfgBufLen];
  EXPECT_EQ(Tvx_CfgSet(map, L"TvxCurSc", L"1/2"), 1);
  EXPECT_EQ(Tvx_CfgGet(map, L"tvxcursc", out, L"x"), 1);
  EXPECT_STREQ(out, L"1/2");
  // Empty value: the key stays, reads as not set.
  EXPECT_EQ(Tvx_CfgSet(map, L"TvxCurSc", L""), 1);
  EXPECT_EQ(Tvx_CfgGet(map, L"TvxCurSc", out, L"d"), 0);
  EXPECT_STREQ(out, L"d");
  EXPECT_EQ(map.GetCount(), 1);
  EXPECT_EQ(Tvx_CfgSet(map, L"TvxCurSc", nullptr), 1);
  EXPECT_EQ(Tvx_CfgDel(map, L"TVXCURSC"), 1);
  EXPECT_EQ(map.GetCount(), 0);
  EXPECT_EQ(Tvx_CfgDel(map, L"TvxCurSc"), 0);
  EXPECT_EQ(Tvx_CfgDel(map, L""), 0);
}

// Readers keep what they read while the count stays: every change must move it, and only a change.
TEST(HubStore, TheChangeCountMovesWithEveryChangeAndOnlyThen) {
  CTvxCfg map(nullptr);
  wchar_t out[kTvxCfgBufLen];
  const struct {
    const char* name;
    std::function<void()> step;
    bool moves;
  } steps[] = {
      {"new key", [&] { Tvx_CfgSet(map, L"TvxCurSc", L"1/2"); }, true},
      {"same value, other spelling", [&] { Tvx_CfgSet(map, L"tvxcursc", L"1/2"); }, false},
      {"other value", [&] { Tvx_CfgSet(map, L"TvxCurSc", L"1/5"); }, true},
      {"read", [&] { Tvx_CfgGet(map, L"TvxCurSc", out, L""); }, false},
      {"refused value", [&] { Tvx_CfgSet(map, L"TvxCurSc", std::wstring(300, L'x').c_str()); }, false},
      {"new key with an empty value", [&] { Tvx_CfgSet(map, L"Other", L""); }, true},
      {"removal", [&] { Tvx_CfgDel(map, L"TvxCurSc"); }, true},
      {"removal of a missing key", [&] { Tvx_CfgDel(map, L"TvxCurSc"); }, false},
      {"clearing", [&] { map.RemoveAll(); }, true},
      {"clearing an empty map", [&] { map.RemoveAll(); }, false},
      {"another map made", [&] { CTvxCfg other(nullptr); }, true},
  };
  for (const auto& s : steps) {
    SCOPED_TRACE(s.name);
    unsigned before = Tvx_CfgMapChanges();
    s.step();
    EXPECT_EQ(Tvx_CfgMapChanges() != before, s.moves);
    EXPECT_NE(Tvx_CfgMapChanges(), 0u);
  }
}

TEST(HubStore, EmptyKeysAreNeverStored) {
  CTvxCfg map(nullptr);
  wchar_t out[kTvxCfgBufLen];
  EXPECT_EQ(Tvx_CfgSet(map, L"", L"v"), 0);
  EXPECT_EQ(Tvx_CfgSet(map, L"   ", L"v"), 0);
  EXPECT_EQ(Tvx_CfgGet(map, L"", out, L"d"), 0);
  EXPECT_STREQ(out, L"d");
  EXPECT_EQ(map.GetCount(), 0);
}

TEST(HubStore, IntegersAreDecimalText) {
  CTvxCfg map(nullptr);
  int v = 99;
  Tvx_CfgSetInt(map, L"N", -12);
  EXPECT_EQ(*map.Lookup(L"N"), L"-12");
  EXPECT_EQ(Tvx_CfgGetInt(map, L"N", &v, 5), 1);
  EXPECT_EQ(v, -12);
  Tvx_CfgSet(map, L"N", L"abc");
  Tvx_CfgGetInt(map, L"N", &v, 5);
  EXPECT_EQ(v, 0);
  Tvx_CfgGetInt(map, L"Missing", &v, -1);
  EXPECT_EQ(v, -1);
}

TEST(HubStore, OverlongKeysAndValuesAreRefusedAndKeepTheOldValue) {
  CTvxCfg map(nullptr);
  wchar_t out[kTvxCfgBufLen];
  const std::wstring longValue(kTvxCfgBufLen, L'v');
  const std::wstring longKey(kTvxCfgBufLen, L'k');
  const std::wstring fitting(kTvxCfgMaxText, L'f');
  Tvx_CfgSet(map, L"Key", L"old");
  EXPECT_EQ(Tvx_CfgSet(map, L"Key", longValue.c_str()), -1);
  EXPECT_EQ(*map.Lookup(L"Key"), L"old");
  EXPECT_EQ(Tvx_CfgSet(map, longKey.c_str(), L"x"), -1);
  EXPECT_EQ(Tvx_CfgGet(map, longKey.c_str(), out, L"d"), 0);
  EXPECT_STREQ(out, L"d");
  EXPECT_EQ(map.GetCount(), 1);
  // 255 characters fit the callers' buffers.
  EXPECT_EQ(Tvx_CfgSet(map, L"Key", fitting.c_str()), 1);
  EXPECT_EQ(Tvx_CfgGet(map, L"Key", out, nullptr), 1);
  EXPECT_EQ(std::wstring(out), fitting);
}

TEST(HubStore, ALongValueHeldWholeIsCutToTheCallersBuffer) {
  CTvxCfg map(nullptr);
  const std::wstring longValue(400, L'v');
  ASSERT_EQ(Tvx_CfgSetLong(map, L"FromRegistry", longValue.c_str()), 1);
  wchar_t out[kTvxCfgBufLen + 8];
  std::wmemset(out, L'#', kTvxCfgBufLen + 8);
  EXPECT_EQ(Tvx_CfgGet(map, L"FromRegistry", out, nullptr), 1);
  EXPECT_EQ(std::wcslen(out), static_cast<std::size_t>(kTvxCfgMaxText));
  EXPECT_EQ(out[kTvxCfgBufLen], L'#');
  EXPECT_EQ(map.Lookup(L"FromRegistry")->GetLength(), 400);
}

TEST(HubStore, IterationVisitsEveryEntryOnceAfterRemovals) {
  CTvxCfg map(nullptr);
  for (int i = 0; i < 1000; ++i) Tvx_CfgSetInt(map, (L"K" + std::to_wstring(i)).c_str(), i);
  for (int i = 0; i < 1000; i += 2) Tvx_CfgDel(map, (L"k" + std::to_wstring(i)).c_str());
  int count = 0;
  long sum = 0;
  map.ForEach([&](const CString& key, const CString& value) {
    ++count;
    sum += Tvx_CfgToInt(value);
    EXPECT_EQ(key[0], L'K');
  });
  EXPECT_EQ(count, 500);
  EXPECT_EQ(sum, 250000L);
  map.RemoveAll();
  EXPECT_EQ(map.GetCount(), 0);
}

}  // namespace
