// The drawing frame's layer and block-name lists in the common store, and the split helper.
#include "linetypes_fixture.h"

namespace linetypestest {
namespace {

// Covers the string splitter and the frame's layer and block-name lists, which sit in the common
// store as a count key plus numbered member keys. The cases write members by key or through the
// writers, read them back into an array, and compare both the array and the stored keys. Layer
// entries are text of the form flag,name, while block entries are bare names. The two lists differ
// when empty: the layer list is filled with a default entry, the block list stays empty. The last
// test runs without the settings fixture, so it starts and quits the application itself.
std::vector<std::wstring> Items(const CStringArray& list) {
  std::vector<std::wstring> items;
  for (INT_PTR i = 0; i < list.GetSize(); ++i) items.emplace_back(list[i].GetString());
  return items;
}

// Also used with a single "stale" item to fill an output array beforehand, so that a function
// which appends instead of replacing fails the comparison.
CStringArray List(std::initializer_list<const wchar_t*> items) {
  CStringArray list;
  for (const wchar_t* item : items) list.Add(item);
  return list;
}

using Strings = std::vector<std::wstring>;

// The item count is the number of separators plus one, so an empty text gives one empty item and
// "a\nb\n" ends with an empty third one. " a , b " becomes "a" and " b ": the first item loses its
// blanks on both sides, the last keeps them.
TEST(SplitString, TrimsEveryItemButTheLast) {
  struct Row {
    const wchar_t* text;
    const wchar_t* separator;
    Strings items;
  } rows[] = {
      {L"a,b", L",", {L"a", L"b"}},
      {L"abc", L",", {L"abc"}},
      {L"", L",", {L""}},
      {L"1, X", L",", {L"1", L" X"}},
      {L" a , b ", L",", {L"a", L" b "}},
      {L",", L",", {L"", L""}},
      {L"1.1.0", L".", {L"1", L"1", L"0"}},
      {L"a\nb\n", L"\n", {L"a", L"b", L""}},
  };
  for (const Row& r : rows) {
    SCOPED_TRACE(tvx_to_utf8(r.text));
    CStringArray items = List({L"stale"});
    Tvx_SplitString(r.text, r.separator, items);
    EXPECT_EQ(Items(items), r.items);
  }
}

class FrameListTest : public LinetypesTest {
 protected:
  // Clears both counts and the members 0 to 7 of each list. A case that stores more than eight
  // members needs a larger bound here, or its later members stay behind.
  void ClearFrameKeys() {
    DelCmn(L"TvxFrame/LayerLot");
    for (int i = 0; i < 8; ++i) {
      DelCmn(L"TvxFrame/LayerNo0" + std::to_wstring(i));
      DelCmn(L"TvxFrame/BlockNameNo0" + std::to_wstring(i));
    }
    DelCmn(L"TvxFrame/BlockNameLot");
  }
  void StoreLayers(std::initializer_list<const wchar_t*> entries) {
    ClearFrameKeys();
    int i = 0;
    // The key is the fixed text No0 plus the index, so it has two digits only for indexes below
    // 10. After the loop i equals the number of entries, which is the count stored next.
    for (const wchar_t* e : entries) SetCmn(L"TvxFrame/LayerNo0" + std::to_wstring(i++), e);
    SetCmn(L"TvxFrame/LayerLot", std::to_wstring(i));
  }
};

// Reading the layers can change the store: when no usable entry is found, the reader writes the
// default member and a count of 1 as well as returning it.
TEST_F(FrameListTest, AnEmptyStoreGetsTheDefaultLayerWritten) {
  ClearFrameKeys();
  CStringArray entries = List({L"stale"});
  Tvx_GetFrameLayers(entries);
  EXPECT_EQ(Items(entries), Strings{L"1,TVXPAPERFRAME"});
  EXPECT_EQ(Cmn(L"TvxFrame/LayerLot"), L"1");
  EXPECT_EQ(Cmn(L"TvxFrame/LayerNo00"), L"1,TVXPAPERFRAME");

  // Only skipped members ("*" or empty) count as empty too.
  StoreLayers({L"*", L""});
  // The array still holds the default from the first read, so one item here also shows that reads
  // do not accumulate. The stored count drops from 2 to 1.
  Tvx_GetFrameLayers(entries);
  EXPECT_EQ(Items(entries), Strings{L"1,TVXPAPERFRAME"});
  EXPECT_EQ(Cmn(L"TvxFrame/LayerLot"), L"1");
}

// The flag before the comma decides whether a name is in the first list; the second takes names
// with either flag. With addPaperSize set, TVXPAPERSIZE joins the first list even where its entry
// is 0, but it is not added twice: an existing "tvxpapersize" counts as the same name and keeps
// its spelling.
TEST_F(FrameListTest, LayerNamesOnOrAll) {
  struct Row {
    std::initializer_list<const wchar_t*> entries;
    bool addPaperSize;
    Strings on;
    Strings all;
  } rows[] = {
      {{L"1,FRAME", L"0,TITLE", L"1,TVXPAPERSIZE"},
       false,
       {L"FRAME", L"TVXPAPERSIZE"},
       {L"FRAME", L"TITLE", L"TVXPAPERSIZE"}},
      {{L"1,FRAME", L"0,TITLE", L"1,tvxpapersize"},
       true,
       {L"FRAME", L"tvxpapersize"},
       {L"FRAME", L"TITLE", L"tvxpapersize"}},
      {{L"1,FRAME", L"0,TVXPAPERSIZE"}, true, {L"FRAME", L"TVXPAPERSIZE"}, {L"FRAME", L"TVXPAPERSIZE"}},
      {{L"1,FRAME", L"0,TVXPAPERSIZE"}, false, {L"FRAME"}, {L"FRAME", L"TVXPAPERSIZE"}},
      // No comma or two commas: no name; a blank after the comma stays with the name.
      {{L"1FRAME", L"1,A,B", L"1, C", L"*"}, false, {L" C"}, {L" C"}},
  };
  for (const Row& r : rows) {
    SCOPED_TRACE(testing::Message() << r.entries.size() << " entries, flag " << r.addPaperSize);
    StoreLayers(r.entries);
    CStringArray names;
    Tvx_GetFrameLayerNames(names, r.addPaperSize);
    EXPECT_EQ(Items(names), r.on);
    // The array is reused while still full of the first result, so this call has to replace its
    // contents.
    Tvx_GetAllFrameLayerNames(names, r.addPaperSize);
    EXPECT_EQ(Items(names), r.all);
  }
}

TEST_F(FrameListTest, WritersRemoveMembersBeyondTheNewCount) {
  ClearFrameKeys();
  Tvx_SetFrameBlockNames(List({L"A", L"B", L"C", L"D", L"E"}));
  // Going from five names to two must delete members 2, 3 and 4, not merely lower the count.
  Tvx_SetFrameBlockNames(List({L"X", L"Y"}));
  EXPECT_EQ(Cmn(L"TvxFrame/BlockNameLot"), L"2");
  for (const wchar_t* gone :
       {L"TvxFrame/BlockNameNo02", L"TvxFrame/BlockNameNo03", L"TvxFrame/BlockNameNo04"})
    EXPECT_EQ(Cmn(gone), L"<missing>") << tvx_to_utf8(gone);
  CStringArray names;
  Tvx_GetFrameBlockNames(names);
  EXPECT_EQ(Items(names), (Strings{L"X", L"Y"}));

  // An empty block list is stored as it is, with count 0 and no members.
  Tvx_SetFrameBlockNames(CStringArray());
  EXPECT_EQ(Cmn(L"TvxFrame/BlockNameLot"), L"0");
  EXPECT_EQ(Cmn(L"TvxFrame/BlockNameNo00"), L"<missing>");
  Tvx_GetFrameBlockNames(names);
  EXPECT_TRUE(names.IsEmpty());

  Tvx_SetFrameLayers(List({L"1,A", L"0,B", L"1,C"}));
  // An empty layer list is not stored as empty: the default entry takes member 0, the count is 1,
  // and the old members 1 and 2 are removed.
  Tvx_SetFrameLayers(CStringArray());
  EXPECT_EQ(Cmn(L"TvxFrame/LayerLot"), L"1");
  EXPECT_EQ(Cmn(L"TvxFrame/LayerNo00"), L"1,TVXPAPERFRAME");
  EXPECT_EQ(Cmn(L"TvxFrame/LayerNo01"), L"<missing>");
  EXPECT_EQ(Cmn(L"TvxFrame/LayerNo02"), L"<missing>");
}

TEST_F(FrameListTest, BlockNamesSkipUnsetMembers) {
  ClearFrameKeys();
  CStringArray names = List({L"stale"});
  Tvx_GetFrameBlockNames(names);
  EXPECT_TRUE(names.IsEmpty());
  EXPECT_EQ(Cmn(L"TvxFrame/BlockNameLot"), L"<missing>");  // no default is written for blocks
  // The count of 3 covers a "*" at 0, a member 1 that is never set, and a name at 2. Only the name
  // comes back, so the count is an upper bound for the index and not the number of results.
  SetCmn(L"TvxFrame/BlockNameLot", L"3");
  SetCmn(L"TvxFrame/BlockNameNo00", L"*");
  SetCmn(L"TvxFrame/BlockNameNo02", L"TITLEBLOCK");
  Tvx_GetFrameBlockNames(names);
  EXPECT_EQ(Items(names), Strings{L"TITLEBLOCK"});
}

}  // namespace
}  // namespace linetypestest

namespace linetypestest {
namespace {

// Without the settings hub every read gives its default and the writers only print.
TEST(FrameListsWithoutHub, ReadersGiveTheDefaultsAndWritersReportTheMissingModule) {
  tvx_app_start();
  ASSERT_NE(tvx_doc_new(), nullptr);
  tvx_transcript_clear();
  CStringArray names;
  // The default layer entry is used and, because the flag is set, the paper-size layer is appended
  // after it.
  Tvx_GetFrameLayerNames(names, true);
  EXPECT_EQ(Items(names), (Strings{L"TVXPAPERFRAME", L"TVXPAPERSIZE"}));
  Tvx_GetFrameBlockNames(names);
  EXPECT_TRUE(names.IsEmpty());

  // Clearing again leaves only the writer's own output to be searched.
  tvx_transcript_clear();
  Tvx_SetFrameBlockNames(List({L"A"}));
  std::wstring transcript = tvx_transcript();
  EXPECT_NE(transcript.find(L"\n cannot found TvxDll.arx."), std::wstring::npos);
  EXPECT_NE(transcript.find(L"\n thunk_tvx_setcfgCmn"), std::wstring::npos);
  tvx_app_quit();
}

}  // namespace
}  // namespace linetypestest
