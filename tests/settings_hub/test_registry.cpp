// Registry persistence of the common map: layout below the profile's "cfg" key, load and save rules.
#include <gtest/gtest.h>

#include <sys/wait.h>
#include <unistd.h>

#include <cstring>
#include <optional>
#include <string>
#include <vector>

#include "cfg_defaults.h"
#include "cfg_registry.h"
#include "ed/resbuf.h"
#include "ed/sysvars.h"
#include "hub_fixture.h"
#include "test_support.h"
#include "tvx_cfg.h"
#include "tvxdll_exports.h"
#include "win/registry.h"

namespace {

// Checks how the common map travels to and from the registry. The helpers write and read raw
// values below this key, so the tests see the real layout instead of trusting load and save to
// agree with each other. HubRegistry calls Tvx_CfgLoad and Tvx_CfgSave on maps of its own,
// including a damaged registry and several processes saving at once. HubLifecycle goes through the
// hub, where closing the last document triggers the save and dll_tvx_MigOpt can block it. Each
// test starts on a fresh registry, because many of them depend on keys being absent.
const std::wstring kCfg = L"Software\\VELMOR SYSTEMS Inc.\\Tolvex\\2019\\TvxStd\\cfg";

// Holds a value exactly as the registry returned it, without interpreting the type.
struct RegValue {
  DWORD type = REG_NONE;
  std::vector<BYTE> data;
  // The length comes from the byte count, so the terminating zero stays in the text. Expected
  // texts therefore count it: DRAFT is compared as six characters.
  std::wstring Text() const {
    return std::wstring(reinterpret_cast<const wchar_t*>(data.data()), data.size() / sizeof(wchar_t));
  }
};

// Missing keys along the path are created. A failed assertion here leaves only this helper; the
// calling test goes on.
void Write(const std::wstring& path, const std::wstring& name, DWORD type, const void* data, DWORD size) {
  HKEY key = nullptr;
  ASSERT_EQ(
      RegCreateKeyExW(HKEY_CURRENT_USER, path.c_str(), 0, nullptr, 0, KEY_ALL_ACCESS, nullptr, &key, nullptr),
      ERROR_SUCCESS);
  ASSERT_EQ(RegSetValueExW(key, name.c_str(), 0, type, static_cast<const BYTE*>(data), size), ERROR_SUCCESS);
  RegCloseKey(key);
}
void WriteSz(const std::wstring& path, const std::wstring& name, const std::wstring& text) {
  // The size is in bytes and includes the terminating zero: a text of one character is stored as
  // two wide characters.
  Write(path, name, REG_SZ, text.c_str(), static_cast<DWORD>((text.size() + 1) * sizeof(wchar_t)));
}
void WriteDword(const std::wstring& path, const std::wstring& name, DWORD v) {
  Write(path, name, REG_DWORD, &v, sizeof v);
}

// A missing key and a missing value both give an empty result, so a test that must tell them apart
// needs KeyExists as well.
std::optional<RegValue> Read(const std::wstring& path, const std::wstring& name) {
  HKEY key = nullptr;
  if (RegOpenKeyExW(HKEY_CURRENT_USER, path.c_str(), 0, KEY_READ, &key) != ERROR_SUCCESS) return std::nullopt;
  RegValue v;
  DWORD size = 0;
  // The first query, without a buffer, yields the size; the second one fetches the data into a
  // buffer of that size.
  LONG rc = RegQueryValueExW(key, name.c_str(), nullptr, &v.type, nullptr, &size);
  if (rc == ERROR_SUCCESS) {
    v.data.resize(size);
    rc = RegQueryValueExW(key, name.c_str(), nullptr, &v.type, v.data.data(), &size);
  }
  RegCloseKey(key);
  if (rc != ERROR_SUCCESS) return std::nullopt;
  return v;
}

// Opens without creating, so asking for a key cannot bring it into being.
bool KeyExists(const std::wstring& path) {
  HKEY key = nullptr;
  if (RegOpenKeyExW(HKEY_CURRENT_USER, path.c_str(), 0, KEY_READ, &key) != ERROR_SUCCESS) return false;
  RegCloseKey(key);
  return true;
}

// Takes the long spelling and shortens it, as the map is searched by shortened keys. The marker
// separates an absent key from an empty value.
std::wstring Stored(CTvxCfg& map, const wchar_t* key) {
  const CString* v = map.Lookup(Tvx_CfgApplyAbbreviations(key, kTvxCfgShorten));
  return v ? v->str() : L"<missing>";
}

// Each case starts on an empty registry of its own, and with the host's profile it found.
class HubRegistry : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_EQ(tvxtest::UseFreshRegistry(), ERROR_SUCCESS);
    // The profile name is kept for the whole test, because a case may replace it and TearDown has
    // to put it back.
    ASSERT_EQ(acedGetVar(L"CPROFILE", &profile_), RTNORM);
  }
  void TearDown() override {
    // The variable is restored before the string is released, since the restore still reads it.
    tvx_sysvar_set_internal(L"CPROFILE", &profile_, false);
    // acedGetVar hands out a string that the caller has to free.
    if (profile_.restype == RTSTR) acutDelString(profile_.resval.rstring);
  }
  // Zeroed at the start, so TearDown frees nothing if SetUp stops before the variable is read.
  resbuf profile_{};
};

TEST_F(HubRegistry, ProfileKeyFallsBackToTvxStd) {
  EXPECT_EQ(Tvx_CfgRegistryKey().str(), kCfg);
  resbuf rb{};
  rb.restype = RTSTR;
  // The cast is needed because a resbuf holds a non-const pointer. The text is a literal, so this
  // resbuf must not be passed to acutDelString.
  rb.resval.rstring = const_cast<wchar_t*>(L"Mech");
  ASSERT_EQ(tvx_sysvar_set_internal(L"CPROFILE", &rb, false), RTNORM);
  EXPECT_EQ(Tvx_CfgRegistryKey().str(), L"Software\\VELMOR SYSTEMS Inc.\\Tolvex\\2019\\Mech\\cfg");
}

TEST_F(HubRegistry, FirstRunGivesAllDefaultsAndCreatesNoKey) {
  CTvxCfg map(nullptr);
  // 0 means that no settings key was found, yet the map is filled: the checks below sample each of
  // the four default groups.
  EXPECT_EQ(Tvx_CfgLoad(map), 0);
  EXPECT_EQ(Stored(map, L"SnapLockMode"), L"0");
  EXPECT_EQ(Stored(map, L"TvxLineType/Lin001"), L"DRAFT");
  EXPECT_EQ(Stored(map, L"TvxTextHeight/DEFAULT"), L"3.15");
  EXPECT_EQ(Stored(map, L"TvxTextInitialized"), L"1");
  EXPECT_EQ(Stored(map, L"PartsTable/List/Lot"), L"6");
  // An absent key is a first run, not a failed load. Were the flag set, the first save would be
  // refused.
  EXPECT_FALSE(map.m_bLoadFailed);
  EXPECT_FALSE(KeyExists(kCfg));
}

TEST_F(HubRegistry, SaveWritesTheExpandedLayout) {
  CTvxCfg map(nullptr);
  Tvx_CfgSet(map, L"TvxLineType/Lin001", L"DRAFT");
  // The registry path of this key gets one more level, AppData\Tplvex, which the load has to take
  // out again.
  Tvx_CfgSet(map, L"AppData/ParallelAngleTol", L"0.0001");
  Tvx_CfgSet(map, L"SnapLockMode", L"1");
  Tvx_CfgSet(map, L"PartsTable/Type000/DispName001", L"BOM1");
  Tvx_CfgSet(map, L"A/B/C/D", L"deep");
  // One write for each of the five keys set above.
  EXPECT_EQ(Tvx_CfgSave(map, true), 5);

  auto lin = Read(kCfg + L"\\TvxLineType", L"Lin001");
  ASSERT_TRUE(lin);
  EXPECT_EQ(lin->type, static_cast<DWORD>(REG_SZ));
  EXPECT_EQ(lin->data.size(), 6 * sizeof(wchar_t));  // text and its terminating zero
  EXPECT_EQ(lin->Text(), std::wstring(L"DRAFT", 6));
  EXPECT_EQ(Read(kCfg + L"\\AppData\\Tplvex", L"ParallelAngleTol")->Text(), std::wstring(L"0.0001", 7));
  EXPECT_EQ(Read(kCfg, L"SnapLockMode")->Text(), std::wstring(L"1", 2));
  EXPECT_EQ(Read(kCfg + L"\\PartsTable\\Type000", L"DispName001")->Text(), std::wstring(L"BOM1", 5));
  // Saving has no trouble with three separators; the depth limit shows on the way back in.
  EXPECT_TRUE(Read(kCfg + L"\\A\\B\\C", L"D"));

  // Reading back: two sub-key levels; the key with three separators is not read.
  CTvxCfg again(nullptr);
  // The result counts the settings key itself and its direct sub-keys. Type000 and B lie one level
  // deeper and are not counted.
  EXPECT_EQ(Tvx_CfgLoad(again), 1 + 4);  // A, AppData, PartsTable, TvxLineType
  EXPECT_EQ(Stored(again, L"TvxLineType/Lin001"), L"DRAFT");
  // Looks for the shortened spelling directly, so the load must have abbreviated the key and not
  // stored the long form.
  EXPECT_NE(again.FindStoredKey(L"@0@qallelAngleTol"), nullptr);
  EXPECT_EQ(Stored(again, L"AppData/ParallelAngleTol"), L"0.0001");
  EXPECT_EQ(Stored(again, L"SnapLockMode"), L"1");
  EXPECT_EQ(Stored(again, L"PartsTable/Type000/DispName001"), L"BOM1");
  EXPECT_EQ(Stored(again, L"A/B/C/D"), L"<missing>");
}

TEST_F(HubRegistry, LoadReadsTextsAndDwordsAndSkipsOtherTypes) {
  WriteSz(kCfg, L"TvxScSym", L":");
  // A number is turned into decimal text, so 12 reads back as the text 12.
  WriteDword(kCfg, L"TvxHojoMode", 12);
  BYTE bin[] = {1, 2, 3};
  Write(kCfg, L"Blob", REG_BINARY, bin, sizeof bin);
  WriteSz(kCfg, L"Empty", L"");
  WriteSz(kCfg + L"\\TvxLineType", L"Lot", L"3");
  WriteSz(kCfg + L"\\Grp\\Sub", L"Val", L"x");
  // This key lies three levels below cfg, one more than a load reads.
  WriteSz(kCfg + L"\\Grp\\Sub\\Third", L"Val", L"y");
  WriteSz(kCfg, L"After", L"read");  // values after skipped ones are still read

  CTvxCfg map(nullptr);
  // The settings key plus TvxLineType and Grp; the levels below Grp add nothing.
  EXPECT_EQ(Tvx_CfgLoad(map), 1 + 2);
  EXPECT_EQ(Stored(map, L"TvxScSym"), L":");
  EXPECT_EQ(Stored(map, L"TvxHojoMode"), L"12");
  EXPECT_EQ(Stored(map, L"After"), L"read");
  EXPECT_EQ(Stored(map, L"Blob"), L"<missing>");
  EXPECT_EQ(Stored(map, L"Empty"), L"<missing>");
  EXPECT_EQ(Stored(map, L"Grp/Sub/Val"), L"x");
  EXPECT_EQ(Stored(map, L"Grp/Sub/Third/Val"), L"<missing>");
  // Group 2 is present (its marker is above 0): not rewritten; group 1 is never written by a load.
  EXPECT_EQ(Stored(map, L"TvxLineType/Lot"), L"3");
  EXPECT_EQ(Stored(map, L"TvxLineType/Lin001"), L"<missing>");
  EXPECT_EQ(Stored(map, L"SnapLockMode"), L"<missing>");
  // Groups 4 and 8 and the arrow keys were missing.
  EXPECT_EQ(Stored(map, L"TvxTextHeight/TvxTextHeightLot"), L"5");
  EXPECT_EQ(Stored(map, L"TvxTextInitialized"), L"1");
  EXPECT_EQ(Stored(map, L"DimChangeArrow/ChangeType"), L"1");
  EXPECT_EQ(Stored(map, L"DimChangeArrow/SolidType"), L".");
}

TEST_F(HubRegistry, LoadRepairsMissingGroupMarkersAndArrowKeys) {
  WriteSz(kCfg + L"\\TvxLineType", L"Lot", L"0");
  // A user's own line type under a Lot of 0. The load takes the group for missing and writes the
  // defaults over it, so DRAFT is expected below.
  WriteSz(kCfg + L"\\TvxLineType", L"Lin001", L"MINE");
  WriteSz(kCfg + L"\\TvxTextHeight", L"TvxTextHeightLot", L"0");
  // This marker makes the text templates count as present, so the load must not fill in
  // TvxText/Param00.
  WriteSz(kCfg, L"TvxTextInitialized", L"1");
  WriteSz(kCfg + L"\\DimChangeArrow", L"ChangeType", L"-1");
  // A lone star counts as unset and is replaced by the default, while the star with a letter on
  // the next key is a value and stays.
  WriteSz(kCfg + L"\\DimChangeArrow", L"SolidType", L"*");
  WriteSz(kCfg + L"\\DimChangeArrow", L"Open_Type", L"*X");
  CTvxCfg map(nullptr);
  Tvx_CfgLoad(map);
  EXPECT_EQ(Stored(map, L"TvxLineType/Lin001"), L"DRAFT");          // Lot 0: group 2 rewritten
  EXPECT_EQ(Stored(map, L"TvxTextHeight/TvxTextHeightLot"), L"0");  // only -1 counts as missing
  EXPECT_EQ(Stored(map, L"TvxText/Param00"), L"<missing>");
  EXPECT_EQ(Stored(map, L"DimChangeArrow/ChangeType"), L"1");
  EXPECT_EQ(Stored(map, L"DimChangeArrow/SolidType"), L".");
  EXPECT_EQ(Stored(map, L"DimChangeArrow/Open_Type"), L"*X");
  EXPECT_EQ(Stored(map, L"DimChangeArrow/CloseType"), L"_CLOSED");
}

TEST_F(HubRegistry, SaveDeletesManagedKeysAndKeepsOthers) {
  // The stored texts name the outcome expected after the save. This value survives because the
  // settings key has sub-keys; the next test shows the opposite case.
  WriteSz(kCfg, L"OldTop", L"kept while cfg has sub-keys");
  WriteSz(kCfg + L"\\TvxLineType", L"Stale", L"gone");
  WriteSz(kCfg + L"\\TvxText", L"Stale", L"stays: TvxText has a sub-key");
  WriteSz(kCfg + L"\\TvxText\\Inner", L"V", L"stays");
  WriteSz(kCfg + L"\\PartsTable\\Type007\\Deep", L"V", L"gone");
  WriteSz(kCfg + L"\\TableFrame", L"V", L"gone");
  WriteSz(kCfg + L"\\Other", L"Stale", L"stays");
  CTvxCfg map(nullptr);
  // The map holds just this one key, so anything else left below a managed sub-key is stale from
  // the save's point of view.
  Tvx_CfgSet(map, L"TvxLineType/Lot", L"8");
  Tvx_CfgSave(map, true);
  EXPECT_TRUE(Read(kCfg, L"OldTop"));
  EXPECT_FALSE(Read(kCfg + L"\\TvxLineType", L"Stale"));
  EXPECT_TRUE(Read(kCfg + L"\\TvxLineType", L"Lot"));
  EXPECT_TRUE(Read(kCfg + L"\\TvxText", L"Stale"));
  EXPECT_TRUE(Read(kCfg + L"\\TvxText\\Inner", L"V"));
  // PartsTable goes with all its nested levels, while TvxText above is spared because of its
  // sub-key.
  EXPECT_FALSE(KeyExists(kCfg + L"\\PartsTable"));
  EXPECT_FALSE(KeyExists(kCfg + L"\\TableFrame"));
  EXPECT_TRUE(Read(kCfg + L"\\Other", L"Stale"));
}

TEST_F(HubRegistry, SettingsKeyWithoutSubKeysIsRewrittenFromTheMap) {
  // There are no sub-keys here, so the settings key itself is cleared before the map is written
  // and a value unknown to the map disappears.
  WriteSz(kCfg, L"OldTop", L"gone");
  WriteSz(kCfg, L"Kept", L"old");
  CTvxCfg map(nullptr);
  Tvx_CfgSet(map, L"Kept", L"new");
  EXPECT_EQ(Tvx_CfgSave(map, true), 1);
  EXPECT_FALSE(Read(kCfg, L"OldTop"));
  EXPECT_EQ(Read(kCfg, L"Kept")->Text(), std::wstring(L"new", 4));
}

TEST_F(HubRegistry, EmptyValuesDeleteTheirRegistryValue) {
  WriteSz(kCfg + L"\\Grp", L"Cleared", L"old");
  WriteSz(kCfg + L"\\Grp", L"Other", L"stays");
  CTvxCfg map(nullptr);
  Tvx_CfgLoad(map);
  // An empty text in the map asks for deletion: the next save removes the registry value and
  // leaves its neighbour Other in place.
  Tvx_CfgSet(map, L"Grp/Cleared", L"");
  wchar_t out[kTvxCfgBufLen];
  Tvx_CfgGet(map, L"Grp/NeverSet", out, L"d");  // a read of a missing key stores nothing
  Tvx_CfgSave(map, true);
  EXPECT_FALSE(Read(kCfg + L"\\Grp", L"Cleared"));
  EXPECT_FALSE(Read(kCfg + L"\\Grp", L"NeverSet"));
  EXPECT_TRUE(Read(kCfg + L"\\Grp", L"Other"));
}

// A repair request lasts until the next save, which stores the flag as the empty text: after a
// restart it reads as 0, not as missing (missing would request a repair at every drawing load).
TEST_F(HubRegistry, BalloonRepairIsSavedEmptyAndReadsBackAsNoRequest) {
  struct Case {
    const wchar_t* stored;  // null: the flag was never set
  } const kCases[] = {{nullptr}, {L"1"}, {L"0"}};
  for (const Case& c : kCases) {
    SCOPED_TRACE(c.stored ? c.stored : L"(missing)");
    CTvxCfg map(nullptr);
    Tvx_CfgLoad(map);
    if (c.stored) Tvx_CfgSet(map, L"BalloonRepair", c.stored);
    Tvx_CfgSave(map, true);
    std::optional<RegValue> saved = Read(kCfg, L"BalloonRepair");
    ASSERT_TRUE(saved);
    // The value exists and holds nothing but its terminating zero, whatever the flag was before
    // the save.
    EXPECT_EQ(saved->Text(), std::wstring(L"", 1));

    CTvxCfg reloaded(nullptr);
    Tvx_CfgLoad(reloaded);
    // Neither the start value -1 nor the default 1 can be mistaken for the expected 0: a missing
    // flag would give 1.
    int value = -1;
    Tvx_CfgGetInt(reloaded, L"BalloonRepair", &value, 1);
    EXPECT_EQ(value, 0);
  }
}

TEST_F(HubRegistry, SaveRefusedForDocumentMapsAndWhileNotPermitted) {
  // The map has no key below TvxLineType, so a save that ran would delete this value. Its survival
  // shows that the refusal comes before anything is removed.
  WriteSz(kCfg + L"\\TvxLineType", L"Lot", L"8");
  CTvxCfg map(nullptr);
  Tvx_CfgSet(map, L"X", L"1");
  EXPECT_EQ(Tvx_CfgSave(map, false), 0);
  // A map with a document address is refused even when saving is permitted.
  CTvxCfg doc(reinterpret_cast<AcApDocument*>(0x10));
  Tvx_CfgSet(doc, L"X", L"1");
  EXPECT_EQ(Tvx_CfgSave(doc, true), 0);
  EXPECT_TRUE(Read(kCfg + L"\\TvxLineType", L"Lot"));
  EXPECT_FALSE(Read(kCfg, L"X"));
}

TEST_F(HubRegistry, OverlongValuesAreKeptWholeAndDoNotHideTheValuesAfterThem) {
  const std::wstring longText(400, L'z');
  const std::wstring longName(300, L'n');
  // The load keeps a text of 400 characters whole, although dll_tvx_setcfgCmn refuses one of 300.
  WriteSz(kCfg + L"\\TvxLineType", L"Par120", longText);
  WriteSz(kCfg + L"\\TvxLineType", longName, L"v");
  // Besides standing for the other values, a Lot above 0 keeps the load from writing the default
  // line types into this group.
  WriteSz(kCfg + L"\\TvxLineType", L"Lot", L"8");
  CTvxCfg map(nullptr);
  Tvx_CfgLoad(map);
  EXPECT_EQ(Stored(map, L"TvxLineType/Lot"), L"8");
  EXPECT_EQ(Stored(map, L"TvxLineType/Par120"), longText);
  Tvx_CfgSave(map, true);
  EXPECT_EQ(Read(kCfg + L"\\TvxLineType", L"Par120")->Text(), longText + L'\0');
  EXPECT_TRUE(Read(kCfg + L"\\TvxLineType", longName));
  EXPECT_TRUE(Read(kCfg + L"\\TvxLineType", L"Lot"));
}

TEST_F(HubRegistry, SaveOfDefaultsIsStableAcrossReloads) {
  CTvxCfg map(nullptr);
  Tvx_CfgLoad(map);
  int written = Tvx_CfgSave(map, true);
  // The count takes in entries with an empty text, such as the fifth name of the parts list,
  // PartsTable/List/Name004.
  EXPECT_EQ(written, map.GetCount());
  CTvxCfg again(nullptr);
  EXPECT_GT(Tvx_CfgLoad(again), 1);
  // ForEach hands out shortened keys and Stored expects long ones, so each key is expanded first.
  // Empty texts are left out because a save stores no value for them.
  map.ForEach([&](const CString& key, const CString& value) {
    if (!value.IsEmpty())
      EXPECT_EQ(Stored(again, Tvx_CfgApplyAbbreviations(key, kTvxCfgExpand)), value.str()) << key.str();
  });
}

// A registry that cannot be read at load time: the defaults serve the session, and no save writes
// them over the stored settings once the registry is readable again.
TEST_F(HubRegistry, UnreadableRegistryLosesNothing) {
  WriteSz(kCfg + L"\\TvxLineType", L"Lin001", L"MINE");
  WriteSz(kCfg + L"\\TvxLineType", L"Lot", L"8");
  // The path of the intact registry is needed to return to it after the failed opening.
  const std::string good = tvx_registry_path();
  const std::string bad = tvxtest::WriteFile(tvxtest::SandboxDir() + "/garbage.db", std::string(4096, 'x'));
  EXPECT_NE(tvx_registry_open(bad.c_str()), ERROR_SUCCESS);
  CTvxCfg map(nullptr);
  // The same answer as on a first run; only m_bLoadFailed tells the two apart, and the save
  // depends on that difference.
  EXPECT_EQ(Tvx_CfgLoad(map), 0);
  EXPECT_TRUE(map.m_bLoadFailed);
  EXPECT_EQ(Stored(map, L"TvxLineType/Lin001"), L"DRAFT");  // defaults for this session
  ASSERT_EQ(tvx_registry_open(good.c_str()), ERROR_SUCCESS);
  // Saving is permitted and the registry is readable again, but the map still holds defaults, so
  // the flag must hold the save back. Otherwise DRAFT would replace MINE.
  EXPECT_EQ(Tvx_CfgSave(map, true), 0);
  EXPECT_EQ(Read(kCfg + L"\\TvxLineType", L"Lin001")->Text(), std::wstring(L"MINE", 5));
  // A successful reload lifts the block.
  EXPECT_GT(Tvx_CfgLoad(map), 0);
  EXPECT_FALSE(map.m_bLoadFailed);
  EXPECT_EQ(Stored(map, L"TvxLineType/Lin001"), L"MINE");
  // The map now carries the stored values, so this save may run and MINE remains.
  EXPECT_GT(Tvx_CfgSave(map, true), 0);
  EXPECT_EQ(Read(kCfg + L"\\TvxLineType", L"Lin001")->Text(), std::wstring(L"MINE", 5));
}

// Eight processes load the settings, each changes one value of a sub-key that a save used to delete
// and rewrite whole, and all save at the same moment: every process's value is kept.
TEST_F(HubRegistry, ConcurrentSavesKeepEveryProcessesChange) {
  const std::string previous = tvx_registry_path();
  // The race uses a database file of its own; the previous one is opened again at the end for the
  // tests that follow.
  ASSERT_EQ(tvx_registry_open((tvxtest::SandboxDir() + "/hub-race.db").c_str()), ERROR_SUCCESS);
  {
    CTvxCfg first(nullptr);  // the settings of an earlier session
    Tvx_CfgLoad(first);
    Tvx_CfgSet(first, L"TvxText/Earlier", L"kept");
    ASSERT_GT(Tvx_CfgSave(first, true), 0);
  }
  // Closed before the fork, so that no child inherits an open registry from the parent.
  tvx_registry_close();
  const int kProcesses = 8;
  // Two pipes form a barrier: each child reports on the first that it has loaded, then waits on
  // the second for its release.
  int ready[2], go[2];
  ASSERT_EQ(pipe(ready), 0);
  ASSERT_EQ(pipe(go), 0);
  std::vector<pid_t> children;
  for (int i = 0; i < kProcesses; ++i) {
    pid_t pid = fork();
    ASSERT_GE(pid, 0);
    if (pid == 0) {
      CTvxCfg map(nullptr);
      bool loaded = Tvx_CfgLoad(map) > 0;
      char c = 1;
      // The read blocks until the parent writes, so no child can save before all of them have
      // loaded the same starting state.
      bool synced = write(ready[1], &c, 1) == 1 && read(go[0], &c, 1) == 1;
      CString key, value;
      // Each process sets a key of its own: process 3 writes TvxText/Mine3 with the text 3.
      key.Format(L"TvxText/Mine%d", i);
      value.Format(L"%d", i);
      Tvx_CfgSet(map, key, value);
      // _exit ends the child without returning into the test runner or running the exit handlers
      // copied from the parent. The outcome travels in the exit code, since a failed check in the
      // child would not reach the parent.
      _exit(loaded && synced && Tvx_CfgSave(map, true) > 0 ? 0 : 1);
    }
    children.push_back(pid);
  }
  char c = 0;
  for (int i = 0; i < kProcesses; ++i) ASSERT_EQ(read(ready[0], &c, 1), 1);  // all loaded
  char release[kProcesses] = {};
  // One byte for each child; with fewer, the remaining ones would wait forever.
  ASSERT_EQ(write(go[1], release, kProcesses), kProcesses);
  for (pid_t pid : children) {
    int status = 0;
    waitpid(pid, &status, 0);
    // A child killed by a signal has no valid exit code, so the way it ended is checked first.
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
  }
  for (int fd : {ready[0], ready[1], go[0], go[1]}) close(fd);
  CTvxCfg after(nullptr);
  EXPECT_GT(Tvx_CfgLoad(after), 0);
  // A save that wrote back its own loaded view of TvxText would drop the values of the other
  // seven.
  for (int i = 0; i < kProcesses; ++i) {
    std::wstring key = L"TvxText/Mine" + std::to_wstring(i);
    EXPECT_EQ(Stored(after, key.c_str()), std::to_wstring(i)) << key;
  }
  // The value stored before the race has to outlive all eight saves as well.
  EXPECT_EQ(Stored(after, L"TvxText/Earlier"), L"kept");
  tvx_registry_open(previous.c_str());
}

// Through the hub: only the last document saves, and not after the migration switched saving off.
class HubLifecycle : public ::testing::Test {
 protected:
  void SetUp() override { ASSERT_EQ(tvxtest::UseFreshRegistry(), ERROR_SUCCESS); }
  // Runs after a failed assertion too, so no hub is left over for the next test.
  void TearDown() override { Tvx_HubTerminate(); }
  AcApDocument doc1, doc2;
};

TEST_F(HubLifecycle, OnlyClosingTheLastDocumentSaves) {
  Tvx_HubInitialize();
  g_pTvxDocReactor->documentCreated(&doc1);
  g_pTvxDocReactor->documentCreated(&doc2);
  EXPECT_EQ(dll_tvx_setcfgCmn(L"TvxScSym", L":"), 1);
  g_pTvxDocReactor->documentToBeDestroyed(&doc1);
  // doc2 is still open, so the key must not have been created at all.
  EXPECT_FALSE(KeyExists(kCfg));
  g_pTvxDocReactor->documentToBeDestroyed(&doc2);
  EXPECT_EQ(Read(kCfg, L"TvxScSym")->Text(), std::wstring(L":", 2));
  // Unload saves nothing.
  dll_tvx_setcfgCmn(L"TvxScSym", L"/");
  Tvx_HubTerminate();
  EXPECT_EQ(Read(kCfg, L"TvxScSym")->Text(), std::wstring(L":", 2));
  // A fresh start reads what was saved.
  Tvx_HubInitialize();
  wchar_t out[kTvxCfgBufLen];
  EXPECT_EQ(dll_tvx_getcfgCmn(L"TvxScSym", out, nullptr), 1);
  EXPECT_STREQ(out, L":");
}

TEST_F(HubLifecycle, MigOptZeroLeavesTheRegistryAsTheMigrationWroteIt) {
  Tvx_HubInitialize();
  g_pTvxDocReactor->documentCreated(&doc1);
  // Written behind the hub's back, as a migration would do. The settings key has no sub-keys here,
  // so a save from the map would clear this value.
  WriteSz(kCfg, L"Migrated", L"yes");
  dll_tvx_MigOpt(0);
  dll_tvx_setcfgCmn(L"TvxScSym", L":");
  // The block covers the explicit save as well as the one triggered by closing the last document.
  EXPECT_EQ(dll_tvx_savecfgCmn(), 0);
  g_pTvxDocReactor->documentToBeDestroyed(&doc1);
  EXPECT_FALSE(Read(kCfg, L"TvxScSym"));
  EXPECT_TRUE(Read(kCfg, L"Migrated"));
  dll_tvx_MigOpt(1);
  // Once permitted again, an explicit save works even though no document is open any more.
  EXPECT_GT(dll_tvx_savecfgCmn(), 0);
  EXPECT_TRUE(Read(kCfg, L"TvxScSym"));
}

TEST_F(HubLifecycle, ReloadReplacesTheCommonMap) {
  Tvx_HubInitialize();
  // Set in memory and not saved, so the reload has to drop it instead of merging it with what the
  // registry holds.
  dll_tvx_setcfgCmn(L"Unsaved", L"1");
  WriteSz(kCfg, L"FromOutside", L"2");
  EXPECT_EQ(dll_tvx_loadcfgCmn(), 1);
  wchar_t out[kTvxCfgBufLen];
  EXPECT_EQ(dll_tvx_getcfgCmn(L"Unsaved", out, nullptr), 0);
  EXPECT_EQ(dll_tvx_getcfgCmn(L"FromOutside", out, nullptr), 1);
  EXPECT_STREQ(out, L"2");
}

}  // namespace
