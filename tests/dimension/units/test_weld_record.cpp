// Welding-symbol records: the edition tables, the tail note, TVX_WELDSYM written in its stored order
// and read back by key name.
#include <gtest/gtest.h>

#include "weld_data.h"
#include "weld_fixture.h"
#include "weld_tables.h"

namespace {

// Names the editions that the tests use as lookup keys, then checks the symbol and contour tables,
// the tail note, and a record's way into extended data and back. The spelling matters: the ISO key
// has two spaces before 2553, and the same text with one space is used below as an unknown
// edition.
const wchar_t* const kE1981 = L"JIS Z3021:1981";
const wchar_t* const kE1987 = L"JIS Z3021:1987";
const wchar_t* const kE2000 = L"JIS Z3021:2000";
const wchar_t* const kISO = L"ISO  2553:1992";
const wchar_t* const kE2010 = L"JIS Z3021:2010";

TEST(WeldTables, RowCountsAndOrder) {
  const int counts[] = {29, 27, 29, 35, 34};
  for (int i = 0; i < kWeldEditionCount; ++i) EXPECT_EQ(Weld_EditionTable(i)->count, counts[i]) << i;
  EXPECT_EQ(Weld_EditionTable(kWeldZ2000)->rows[27].number, 491);
  // Row 34 exists only in a table of 35 rows, so this pins the last row of that edition.
  EXPECT_EQ(Weld_EditionTable(kWeldISO2553)->rows[34].number, 481);
  EXPECT_EQ(Weld_EditionTable(kWeldZ2010)->rows[2].number, 505);
  // Edition names match without regard to case, but spacing counts, so the one-space ISO name
  // gives -1.
  EXPECT_EQ(Weld_EditionIndex(L"jis z3021:2010"), kWeldZ2010);
  EXPECT_EQ(Weld_EditionIndex(L"ISO 2553:1992"), -1);
}

TEST(WeldTables, NameAndNumberConversions) {
  struct Case {
    int number;
    const wchar_t* edition;
    const wchar_t* name;
    int readBack;
  };
  // The way from number to name and back is not always a round trip. 525 gives IDI_VGATA, which
  // reads back as 520, because several numbers can share a name. A number that the edition lacks,
  // or an unknown edition, gives IDI_NOWELD, which reads back as 467.
  const Case cases[] = {
      {525, kE2010, L"IDI_VGATA", 520},       {457, kE1981, L"IDI_IGATA", 456},
      {504, kISO, L"IDI_SUMINIKU", 502},      {431, kE1981, L"IDI_ARCSPOT", 431},
      {431, kE1987, L"IDI_NOWELD", 467},      {491, kE2000, L"IDI_SPOT2010", 491},
      {491, kE1987, L"IDI_NOWELD", 467},      {436, kISO, L"IDI_EDGE", 436},
      {436, kE1981, L"IDI_NOWELD", 467},      {448, kISO, L"IDI_HOLDJOINT", 448},
      {523, kISO, L"IDI_VGATABROAD", 521},    {462, kE2010, L"IDI_KEYHOLE", 462},
      {520, L"ISO 2553:1992", L"IDI_NOWELD", 467}, {467, kE2010, L"IDI_NOWELD", 467},
      {444, kISO, L"IDI_NOWELD", 467},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(Weld_SymbolName(c.number, c.edition), c.name) << c.number << " " << c.edition;
    EXPECT_EQ(Weld_SymbolNumber(c.name, c.edition), c.readBack) << c.number << " " << c.edition;
  }
  EXPECT_EQ(Weld_SymbolNumber(L"idi_vgata", kE1981), 520);
  // A valid name still gives 467 when the chosen edition has no such symbol.
  EXPECT_EQ(Weld_SymbolNumber(L"IDI_EDGE", kE1981), 467);
  EXPECT_EQ(Weld_SymbolNumber(L"IDI_VGATA", L"ISO 2553:1992"), 467);
}

TEST(WeldTables, ContourConversions) {
  struct Case {
    const wchar_t* name;
    const wchar_t* edition;
    const wchar_t* code;
  };
  // The same contour name can have a code in one edition and none in another: 止端 is T in the 2010
  // edition but empty in the 1987 one. An unknown edition gives an empty code as well.
  const Case cases[] = {
      {L"平ら", kE1981, L"F"}, {L"凸", kE2000, L"V"},  {L"凹", kE2010, L"C"},  {L"止端", kE1987, L""},
      {L"止端", kISO, L"T"},   {L"止端", kE2010, L"T"}, {L"同一", kISO, L"S"},  {L"同一", kE2010, L""},
      {L"なし", kISO, L""},    {L"平ら", L"ISO 2553:1992", L""},
  };
  for (const Case& c : cases) EXPECT_EQ(Weld_SurfaceCode(c.name, c.edition), c.code) << c.name << c.edition;
  EXPECT_EQ(Weld_SurfaceName(L"T", kISO), L"止端");
  EXPECT_EQ(Weld_SurfaceName(L"T", kE1987), L"");
  EXPECT_EQ(Weld_SurfaceName(L"S", kISO), L"同一");
  EXPECT_EQ(Weld_SurfaceName(L"F", L"ISO 2553:1992"), L"");
  // Contour codes are case-sensitive, unlike the symbol names above.
  EXPECT_EQ(Weld_SurfaceName(L"f", kE1981), L"");
}

TEST(WeldSymInfo, TailNoteJoinAndSplit) {
  CWeldSymInfo info;
  // Only the first two line breaks split the text; the third stays inside INSTRUCT3. LINEFEED
  // counts the breaks used for splitting, so it is 2 and not 3.
  info.SplitInstruct(L"A\r\nB\r\nC\r\nD");
  EXPECT_EQ(info.INSTRUCT1, L"A");
  EXPECT_EQ(info.INSTRUCT2, L"B");
  EXPECT_EQ(info.INSTRUCT3, L"C\r\nD");
  EXPECT_EQ(info.LINEFEED, 2);
  info.SplitInstruct(L"only");
  EXPECT_EQ(info.INSTRUCT1, L"only");
  EXPECT_EQ(info.LINEFEED, 0);
  info.SplitInstruct(L"x\r\n");
  EXPECT_EQ(info.INSTRUCT2, L"");
  // The count keeps a trailing break that an empty second line alone could not show.
  EXPECT_EQ(info.LINEFEED, 1);

  struct Join {
    const wchar_t *l1, *l2, *l3;
    int feed;
    const wchar_t* text;
  };
  // LINEFEED is a minimum number of breaks. With A and a count of 2, both breaks are written after
  // it. With A, an empty line and C, both breaks appear even at a count of 0, as C has to stay on
  // the third line.
  const Join joins[] = {
      {L"A", L"", L"", 1, L"A\r\n"},       {L"A", L"", L"", 0, L"A"},
      {L"A", L"", L"", 2, L"A\r\n\r\n"},   {L"A", L"", L"C", 0, L"A\r\n\r\nC"},
      {L"A", L"B", L"", 0, L"A\r\nB"},
  };
  for (const Join& j : joins) {
    info.INSTRUCT1 = j.l1;
    info.INSTRUCT2 = j.l2;
    info.INSTRUCT3 = j.l3;
    info.LINEFEED = j.feed;
    EXPECT_EQ(info.JoinInstruct(), j.text);
  }
}

class WeldRecord : public WeldDrawingTest {};

TEST_F(WeldRecord, NewRecordTakesTheEditionSetting) {
  EXPECT_EQ(CWeldSymInfo().m_standard, L"JIS Z3021:2010");
  Tvx_SetCfgCmnStr(L"TvxWeld/WeldType", kISO);
  CWeldSymInfo info;
  EXPECT_EQ(info.m_standard, kISO);
  info.m_standard = kE1981;
  // Reset reads the setting again, so it drops the edition assigned just before and does not go
  // back to the built-in default.
  info.Reset();
  EXPECT_EQ(info.m_standard, kISO);
  Tvx_SetCfgCmnStr(L"TvxWeld/WeldType", kE2010);
  CWeldSettings settings;
  // The constructor leaves -1 here; the configured value arrives only with Load().
  EXPECT_EQ(settings.m_nLineWeight, -1);
  settings.Load();
  EXPECT_EQ(settings.Text(CWeldSettings::kArrowName), L"ARRI");
  EXPECT_EQ(settings.Text(CWeldSettings::kTextHight), L"3.0");
  EXPECT_EQ(settings.Text(CWeldSettings::kLineTypeName), L"寸法線");
  EXPECT_EQ(settings.m_nLineWeight, -3);
}

TEST_F(WeldRecord, WriteThenReadGivesTheStoredItemList) {
  AcDbObjectId ref = Reference(NewBlock());
  CWeldSymInfo info;
  info.m_standard = kISO;
  info.SITEWORK = 1;
  info.TAIL = 1;
  info.INSTRUCT1 = L"note";
  info.LINEFEED = 1;
  // 525 is chosen because it does not survive storage: the record holds the name IDI_VGATA, and
  // reading gives 520.
  info.m_upper.symbol = 525;
  info.m_upper.SIZE = L"6";
  info.m_upper.SURFACED = L"止端";
  info.m_upper.PORTION = 1;
  info.m_lower.symbol = 448;
  info.m_lower.ADDPITCH = L"150";
  info.m_lower.ISOSUBLINE = 1;
  CWeldData data;
  ASSERT_TRUE(data.StoreSymInfo(info, true, ref));
  resbuf* xdata = Xdata(ref, Weld_GetSymAppName());
  std::vector<std::wstring> items = Items(xdata);
  // After the application name come pairs of a key under 1000 and a value, whose group is 1005 for
  // the handle, 1070 for integers and 1000 for text. The order is part of what is checked.
  std::vector<std::wstring> expected = {
      L"1001:TVX_WELDSYM", L"1000:MYHANDLE", L"1005:" + Handle(ref), L"1000:VERNUM", L"1000:1.0",
      L"1000:WELDTYPE", std::wstring(L"1000:") + kISO, L"1000:RIGHTLEFT", L"1070:1", L"1000:SITEWORK",
      L"1070:1", L"1000:AROUND", L"1070:0", L"1000:TAIL", L"1070:1", L"1000:INSTRUCT1", L"1000:note",
      L"1000:INSTRUCT2", L"1000:", L"1000:INSTRUCT3", L"1000:", L"1000:LINEFEED", L"1070:1",
      L"1000:CLOSENOTE", L"1070:0"};
  const wchar_t* sideKeys[] = {L"DEEPORLEGLEN", L"SIZE", L"GAP", L"ANG", L"LENGTH", L"LOT", L"PITCH",
                               L"FINISHED", L"SURFACED", L"PORTION", L"WELDSYM", L"SUMINIKUADD",
                               L"ADDDEEPORLEGLEN", L"ADDSIZE", L"ADDLENGTH", L"ADDLOT", L"ADDPITCH", L"ISOSUBLINE"};
  const wchar_t* upper[] = {L"1000:", L"1000:6", L"1000:", L"1000:", L"1000:", L"1000:", L"1000:", L"1000:",
                            L"1000:T", L"1070:1", L"1000:IDI_VGATA", L"1070:0", L"1000:", L"1000:", L"1000:",
                            L"1000:", L"1000:", L"1070:0"};
  const wchar_t* lower[] = {L"1000:", L"1000:", L"1000:", L"1000:", L"1000:", L"1000:", L"1000:", L"1000:",
                            L"1000:", L"1070:0", L"1000:IDI_HOLDJOINT", L"1070:0", L"1000:", L"1000:", L"1000:",
                            L"1000:", L"1000:150", L"1070:1"};
  // Both sides use the same 18 keys in the same order, told apart by a final U for upper and D for
  // lower.
  for (int side = 0; side < 2; ++side)
    for (int i = 0; i < 18; ++i) {
      expected.push_back(std::wstring(L"1000:") + sideKeys[i] + (side == 0 ? L"U" : L"D"));
      expected.push_back(side == 0 ? upper[i] : lower[i]);
    }
  // The 48 pairs are 12 for the whole symbol and 18 for each side. With the application name that
  // makes 97 items.
  EXPECT_EQ(items.size(), 1u + 48 * 2);
  EXPECT_EQ(items, expected);

  CWeldData back;
  CWeldSymInfo read;
  // Starts as false so that the true found below must come from the stored RIGHTLEFT.
  bool right = false;
  ASSERT_TRUE(back.ToSymInfo(xdata, &read, &right));
  EXPECT_TRUE(right);
  EXPECT_EQ(read.m_standard, kISO);
  EXPECT_EQ(read.m_upper.symbol, 520);
  EXPECT_EQ(read.m_upper.SURFACED, L"止端");
  EXPECT_EQ(read.m_lower.symbol, 448);
  EXPECT_EQ(read.m_lower.ADDPITCH, L"150");
  EXPECT_EQ(read.INSTRUCT1, L"note");
  EXPECT_EQ(back.Handle(), Handle(ref).c_str());
  EXPECT_FALSE(back.ToSymInfo(nullptr, &read, &right));
  EXPECT_FALSE(back.ToSymInfo(xdata, nullptr, &right));
  acutRelRb(xdata);
}

TEST_F(WeldRecord, StoreRefusesWhatIsNoBlockReference) {
  AcDbObjectId line = Append(new AcDbLine(AcGePoint3d(0, 0, 0), AcGePoint3d(1, 0, 0)));
  CWeldData data;
  // Both a line and a null id are refused, and the line must be left without a record.
  EXPECT_FALSE(data.StoreSymInfo(CWeldSymInfo(), true, line));
  EXPECT_FALSE(HasXdata(line, Weld_GetSymAppName()));
  EXPECT_FALSE(data.StoreSymInfo(CWeldSymInfo(), true, AcDbObjectId()));
}

TEST_F(WeldRecord, ReadingByKeyNameWithDefaults) {
  struct Case {
    resbuf* xdata;
    bool right;
    const wchar_t* handle;
    const wchar_t* version;
    int upper;
  };
  // In the first case the symbol name comes before WELDTYPE, yet it is looked up in the 1981
  // edition and gives 467; the 2010 edition would give 436. So the edition is settled before the
  // names are converted. RIGHTLEFT is true only for 1 once it is an integer: 2 reads false, while
  // a text value is ignored and the default of true stays.
  Case cases[] = {
      // No RIGHTLEFT reads true; keys in any order; "myhandle" is not MYHANDLE; VERNUM kept.
      {acutBuildList(1001, L"TVX_WELDSYM", 1000, L"WELDSYMU", 1000, L"IDI_EDGE", 1000, L"myhandle", 1005, L"1A",
                     1000, L"VERNUM", 1000, L"0.9", 1000, L"WELDTYPE", 1000, L"JIS Z3021:1981", RTNONE),
       true, L"", L"0.9", 467},
      {acutBuildList(1001, L"TVX_WELDSYM", 1000, L"RIGHTLEFT", 1070, 2, 1000, L"MYHANDLE", 1005, L"2B", 1000,
                     L"WELDSYMU", 1000, L"IDI_EDGE", RTNONE),
       false, L"2B", L"1.0", 436},  // WELDTYPE missing: the setting's edition (2010)
      {acutBuildList(1001, L"TVX_WELDSYM", 1000, L"RIGHTLEFT", 1000, L"1", RTNONE), true, L"", L"1.0", 467},
  };
  for (Case& c : cases) {
    CWeldData data;
    data.ReadXdata(c.xdata);
    EXPECT_EQ(data.m_bRightLeft, c.right);
    EXPECT_EQ(data.Handle(), c.handle);
    EXPECT_EQ(data.m_strVersion, c.version);
    EXPECT_EQ(data.m_upper.symbol, c.upper);
    // None of the cases has WELDSYMD, so the lower side must fall back to 467.
    EXPECT_EQ(data.m_lower.symbol, 467);
    resbuf* rebuilt = data.BuildXdata();
    // Index 4 is the VERNUM value, after the application name, the MYHANDLE pair and the VERNUM
    // key. A version of 0.9 must be written back as read.
    EXPECT_EQ(Items(rebuilt)[4], std::wstring(L"1000:") + c.version);
    acutRelRb(rebuilt);
    acutRelRb(c.xdata);
  }
}

}  // namespace
