// The parts module's settings: clamping, dialog rectangles and the balloon-repair request.
#include "parts_module.h"
#include "parts_settings.h"
#include "parts_unit_fixture.h"
#include "tvx_settings.h"

namespace {

using partstest::PartsUnit;
using PartsSettings = PartsUnit;

// Reads the raw stored text, past the getters' clamping. The marker default keeps an absent key
// from matching an expected value.
CString Stored(const wchar_t* key) {
  TCHAR value[256] = L"";
  Tvx_GetCfgCmnStr(key, value, L"<missing>");
  return value;
}

TEST_F(PartsSettings, PlaceBomValuesAreClampedOnReadAndWrite) {
  struct Case {
    const wchar_t* key;
    // Holding the getter and setter as pointers lets one loop drive all four settings.
    int (*get)();
    void (*set)(int);
    const wchar_t* stored;  // null: missing
    int read;
    int written;
    // Checked in storage, not through the getter, so that clamping on write is proved apart from
    // clamping on read. With the base type, a stored 7 reads as 3, and writing 5 leaves "3"
    // behind.
    const wchar_t* storedAfterWrite;
  } const kCases[] = {
      {L"PartsTable/PlaceBomBaseType", Tvx_GetPlaceBomBaseType, Tvx_SetPlaceBomBaseType, L"7", 3, 5, L"3"},
      {L"PartsTable/PlaceBomBaseType", Tvx_GetPlaceBomBaseType, Tvx_SetPlaceBomBaseType, L"-2", 0, -1, L"0"},
      {L"PartsTable/PlaceBomBaseType", Tvx_GetPlaceBomBaseType, Tvx_SetPlaceBomBaseType, nullptr, 0, 2, L"2"},
      {L"PartsTable/PlaceBomDirection", Tvx_GetPlaceBomDirection, Tvx_SetPlaceBomDirection, L"4", 1, 9, L"1"},
      {L"PartsTable/PlaceBomVisibleHead", Tvx_GetPlaceBomVisibleHead, Tvx_SetPlaceBomVisibleHead, nullptr, 1, 0,
       L"0"},
      {L"PartsTable/PlaceBomWrapRowVal", Tvx_GetPlaceBomWrapRowVal, Tvx_SetPlaceBomWrapRowVal, L"25", 25, -1,
       L"0"},
      {L"PartsTable/PlaceBomWrapRowVal", Tvx_GetPlaceBomWrapRowVal, Tvx_SetPlaceBomWrapRowVal, nullptr, 0, 40,
       L"40"},
  };
  for (const Case& c : kCases) {
    SCOPED_TRACE(c.key);
    SCOPED_TRACE(c.stored ? c.stored : L"(missing)");
    // Empty text stands for a missing value here. Rows share keys, so each one must first replace
    // what the row before it wrote.
    Tvx_SetCfgCmnStr(c.key, c.stored ? c.stored : L"");
    // The read comes before the write, which overwrites the stored value under test.
    EXPECT_EQ(c.get(), c.read);
    c.set(c.written);
    EXPECT_EQ(Stored(c.key), c.storedAfterWrite);
  }
}

TEST_F(PartsSettings, TableLayoutDefaultsWhenMissing) {
  for (const wchar_t* key : {L"PartsTable/DefDisplayType", L"PartsTable/RowHeight", L"PartsTable/TextColorIndex",
                             L"PartsTable/TextStyle", L"PartsTable/LastSelePldFine"})
    Tvx_SetCfgCmnStr(key, L"");
  // Empty entries make the getters fall back to their defaults. Row height is text, so "6.0" must
  // keep its decimal, while the colour index is a number.
  EXPECT_EQ(Tvx_GetPartsDefDisplayType(), L"Default");
  EXPECT_EQ(Tvx_GetPartsRowHeight(), L"6.0");
  EXPECT_EQ(Tvx_GetPartsTextColorIndex(), 4);
  EXPECT_EQ(Tvx_GetPartsTextStyle(), L"Std");
  EXPECT_EQ(Tvx_GetPartsLastPld(), L"");
  Tvx_SetPartsLastPld(L"C:\\parts\\a.pld");
  EXPECT_EQ(Stored(L"PartsTable/LastSelePldFine"), L"C:\\parts\\a.pld");
}

// A dialog never closed opens at its default place; one closed once reopens where it was.
TEST_F(PartsSettings, DialogRectangleRoundTrip) {
  for (const wchar_t* key : {L"PartsTable/InfoInsDlgSizeX", L"PartsTable/InfoInsDlgSizeY",
                             L"PartsTable/InfoInsDlgPosX", L"PartsTable/InfoInsDlgPosY"})
    Tvx_SetCfgCmnStr(key, L"");
  // Starts with a width of 2, so the zero width below shows that a failed load empties the
  // caller's rectangle.
  CRect rect(1, 2, 3, 4);
  EXPECT_FALSE(Tvx_LoadInfoInsDlgRect(rect));
  EXPECT_EQ(rect.Width(), 0);

  Tvx_SaveInfoInsDlgRect(CRect());  // an empty rectangle stores nothing
  EXPECT_FALSE(Tvx_LoadInfoInsDlgRect(rect));

  // The rectangle is kept as size and position: 310 - 10 gives 300 and 220 - 20 gives 200. Loading
  // adds them back to get the right and bottom edges.
  Tvx_SaveInfoInsDlgRect(CRect(10, 20, 310, 220));
  EXPECT_EQ(Stored(L"PartsTable/InfoInsDlgSizeX"), L"300");
  EXPECT_EQ(Stored(L"PartsTable/InfoInsDlgSizeY"), L"200");
  EXPECT_EQ(Stored(L"PartsTable/InfoInsDlgPosX"), L"10");
  EXPECT_EQ(Stored(L"PartsTable/InfoInsDlgPosY"), L"20");
  ASSERT_TRUE(Tvx_LoadInfoInsDlgRect(rect));
  EXPECT_EQ(rect.left, 10);
  EXPECT_EQ(rect.top, 20);
  EXPECT_EQ(rect.right, 310);
  EXPECT_EQ(rect.bottom, 220);

  // One entry that is not a number is enough to make the load fail, even with the other three
  // still good.
  Tvx_SetCfgCmnStr(L"PartsTable/InfoInsDlgPosX", L"*");
  EXPECT_FALSE(Tvx_LoadInfoInsDlgRect(rect));
}

// The load-time repair: requested when the flag is missing or "1", never while a script runs.
TEST_F(PartsSettings, RepairAtLoadNeedsTheRequestAndNoScript) {
  struct Case {
    const wchar_t* flag;  // null: missing
    // A bit mask, as in CMDACTIVE, where bit 4 marks a running script. 5 is 4 + 1, so it blocks
    // the repair; 1 alone does not.
    int cmdActive;
    bool repair;
  } const kCases[] = {
      {nullptr, 0, true}, {L"1", 0, true},   {L"0", 0, false}, {L"2", 0, false},
      {L"1", 4, false},   {nullptr, 5, false}, {L"1", 1, true},
  };
  for (const Case& c : kCases) {
    SCOPED_TRACE(c.flag ? c.flag : L"(missing)");
    SCOPED_TRACE(c.cmdActive);
    Tvx_SetCfgCmnStr(L"BalloonRepair", c.flag ? c.flag : L"");
    EXPECT_EQ(Tvx_ShouldRepairAtLoad(c.cmdActive), c.repair);
  }
  // Starting from "0" makes the request itself responsible for the "1" read back.
  Tvx_SetCfgCmnStr(L"BalloonRepair", L"0");
  Tvx_RequestBalloonRepair();
  EXPECT_EQ(Stored(L"BalloonRepair"), L"1");
  EXPECT_TRUE(Tvx_IsBalloonRepairRequested());
}

TEST_F(PartsSettings, IndexedKeysAndCurrentDrawingCopies) {
  Tvx_SetCfgCmnStr(L"PartsTable/Type002/DispPromp011", L"名称");
  // The numbers fill the pattern in order, padded to three digits: 2 and 11 give
  // Type002/DispPromp011. Swapped, they name Type011/DispPromp002, which holds nothing, so the
  // result is empty.
  EXPECT_EQ(Tvx_GetCfgCmnIndexed2(L"PartsTable/Type%03d/DispPromp%03d", 2, 11), L"名称");
  EXPECT_EQ(Tvx_GetCfgCmnIndexed2(L"PartsTable/Type%03d/DispPromp%03d", 11, 2), L"");
  Tvx_SetCfgCmnStr(L"PartsTable/List/Name004", L"BOM3");
  EXPECT_EQ(Tvx_GetCfgCmnIndexed(L"PartsTable/List/Name%03d", 4), L"BOM3");

  Tvx_SetCfgCmnStr(L"PartsTestKey", L"");
  // With the common value empty, the default is used and lands in both the common settings and the
  // current drawing's.
  Tvx_InitCfgCurFromCmn(L"PartsTestKey", L"A-1");
  EXPECT_EQ(Stored(L"PartsTestKey"), L"A-1");
  TCHAR cur[256] = L"";
  Tvx_GetCfgCurStr(L"PartsTestKey", cur, L"");
  EXPECT_STREQ(cur, L"A-1");
  // Only the drawing's copy changes here; the save that follows must carry it over to the common
  // settings.
  Tvx_SetCfgCurStr(L"PartsTestKey", L"B-7");
  Tvx_SaveCfgCurToCmn(L"PartsTestKey");
  EXPECT_EQ(Stored(L"PartsTestKey"), L"B-7");
}

// Stored widths are used only when both were saved.
TEST_F(PartsSettings, ListColumnsFromStoredWidths) {
  struct Case {
    const wchar_t* nameWidth;
    const wchar_t* valueWidth;
    // Expected width of the first column. With only "120" stored the pair is incomplete, so the
    // default 200 applies; with "150" beside it, 120 is used.
    int column0;
  } const kCases[] = {{L"", L"", 200}, {L"120", L"", 200}, {L"120", L"150", 120}};
  for (const Case& c : kCases) {
    SCOPED_TRACE(c.nameWidth);
    Tvx_SetCfgCmnStr(L"PartsTable/InfoInsDlgNameColW", c.nameWidth);
    Tvx_SetCfgCmnStr(L"PartsTable/InfoInsDlgValueColW", c.valueWidth);
    // The list is a child window and needs a parent. Each row builds a new pair, so no columns
    // carry over from the row before.
    CWnd host;
    ASSERT_TRUE(host.CreateEx(0, L"AfxWnd140u", L"host", WS_POPUP, CRect(0, 0, 600, 400), nullptr, 0));
    CListCtrl list;
    ASSERT_TRUE(list.Create(WS_CHILD | LVS_REPORT, CRect(0, 0, 400, 200), &host, 50));
    Tvx_InitInfoInsDlgColumns(&list);
    EXPECT_EQ(list.GetHeaderCtrl()->GetItemCount(), 2);
    EXPECT_EQ(list.GetColumnWidth(0), c.column0);
    // 77 matches no row's stored width, so finding it in the settings proves that the save read
    // the control.
    list.SetColumnWidth(1, 77);
    Tvx_SaveInfoInsDlgColumns(&list);
    EXPECT_EQ(Stored(L"PartsTable/InfoInsDlgValueColW"), L"77");
    Tvx_InitInfoInsDlgColumns(nullptr);  // nothing without a control
    // Destroying the host also destroys its child list.
    host.DestroyWindow();
  }
}

}  // namespace
