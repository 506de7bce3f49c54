/*
 * Checks the helpers that read keyed extended data, resolve stored handles and remove data from
 * entities, and also number splitting, the calls into the file module and the background setting.
 * In a keyed list the value is the item right after its key. Most list tests build a list in
 * memory, query it and free it with acutRelRb. Tests that need a drawing or loaded modules run on
 * the EntitiesTest host; the splitting tests do not need it.
 */
#include "entities_fixture.h"
#include "tvx_xdata.h"

namespace entitiestest {
namespace {

// A keyed list as the welding and balloon code store it: application name, then key/value pairs.
resbuf* KeyedList(const wchar_t* handle) {
  // The values cover four types: text, integer (1070), real (1040) and handle (1005). The caller
  // frees the list.
  return acutBuildList(1001, L"TVX_WELD", 1000, L"WELDTYPE", 1000, L"FILLET", 1000, L"VERNUM", 1070, 3, 1000,
                       L"WELDSYMU", 1040, 2.5, 1000, L"MYHANDLE", 1005, handle, RTNONE);
}

// Values of other types are turned into text, reals with three decimals. The integer reader gives
// what the leading digits of that text say, so 2.5 reads as 2 and FILLET as 0. The default is
// returned when the key is absent, not when the value is no number.
TEST_F(EntitiesTest, KeyedValuesAsTextAndInteger) {
  resbuf* list = KeyedList(L"1F");
  EXPECT_EQ(Tvx_GetXdataString(list, L"WELDTYPE", L"x"), L"FILLET");
  EXPECT_EQ(Tvx_GetXdataString(list, L"VERNUM", L"x"), L"3");
  EXPECT_EQ(Tvx_GetXdataString(list, L"WELDSYMU", L"x"), L"2.500");
  EXPECT_EQ(Tvx_GetXdataString(list, L"MYHANDLE", L"x"), L"1F");
  EXPECT_EQ(Tvx_GetXdataString(list, L"WELDSYMD", L"dflt"), L"dflt");
  EXPECT_EQ(Tvx_GetXdataString(list, L"weldtype", nullptr), L"");  // keys keep their case

  EXPECT_EQ(Tvx_GetXdataInt(list, L"VERNUM", -1), 3);
  EXPECT_EQ(Tvx_GetXdataInt(list, L"WELDSYMU", -1), 2);  // "2.500"
  EXPECT_EQ(Tvx_GetXdataInt(list, L"WELDTYPE", -1), 0);  // no digits
  EXPECT_EQ(Tvx_GetXdataInt(list, L"WELDSYMD", -7), -7);
  // A null list behaves like a list without the key.
  EXPECT_EQ(Tvx_GetXdataInt(nullptr, L"VERNUM", 9), 9);
  acutRelRb(list);

  // Leading blanks are skipped, a sign is taken, and reading stops at the first character that is
  // no digit.
  resbuf* signs = acutBuildList(1000, L"A", 1000, L"  -42x", 1000, L"B", 1000, L"99999999999", RTNONE);
  EXPECT_EQ(Tvx_GetXdataInt(signs, L"A", 0), -42);
  EXPECT_EQ(Tvx_GetXdataInt(signs, L"B", 0), INT_MAX);  // out of range stays at the limit
  acutRelRb(signs);
}

// A stored handle resolves to an id only while its entity is live. Erased entities, unknown
// handles and absent keys all give a null id, without a message.
TEST_F(EntitiesTest, HandleValuesResolveToLiveEntities) {
  AcDbObjectId line = AddLine();
  AcDbObjectId gone = AddLine();
  AcDbObjectId attdef = Add(new AcDbAttributeDefinition(AcGePoint3d(0, 0, 0), L"部品名", L"NAME", L"P"));
  // The handles are taken before the erase, so the list can name an entity that is gone by the
  // time it is read.
  CString lineHandle = Tvx_IdToHandleText(line);
  CString goneHandle = Tvx_IdToHandleText(gone);
  CString attHandle = Tvx_IdToHandleText(attdef);
  Erase(gone);
  resbuf* list =
      acutBuildList(1000, L"LINE", 1005, lineHandle.GetString(), 1000, L"GONE", 1005, goneHandle.GetString(),
                    1000, L"ATT", 1005, attHandle.GetString(), 1000, L"NONE", 1005, L"FFFFF", RTNONE);

  EXPECT_EQ(Tvx_GetXdataHandleId(list, L"LINE"), line);
  EXPECT_TRUE(Tvx_GetXdataHandleId(list, L"GONE").isNull());
  EXPECT_TRUE(Tvx_GetXdataHandleId(list, L"NONE").isNull());
  EXPECT_TRUE(Tvx_GetXdataHandleId(list, L"ABSENT").isNull());

  // The function compares the resolved id with the given one and also copies the stored handle
  // text to the buffer. For GONE the id resolves to null, so it matches kNull but not the old id,
  // while the handle text is still delivered.
  TCHAR out[256] = L"untouched";
  EXPECT_TRUE(Tvx_XdataHandleIs(list, L"LINE", line, out));
  EXPECT_EQ(CString(out), lineHandle);
  EXPECT_FALSE(Tvx_XdataHandleIs(list, L"LINE", attdef, out));
  EXPECT_FALSE(Tvx_XdataHandleIs(list, L"GONE", gone, out));
  EXPECT_EQ(CString(out), goneHandle);
  EXPECT_TRUE(Tvx_XdataHandleIs(list, L"GONE", AcDbObjectId::kNull, out));
  // The buffer is set again so that the next two calls can show that an absent key leaves it
  // alone.
  wcscpy(out, L"untouched");
  EXPECT_TRUE(Tvx_XdataHandleIs(list, L"ABSENT", AcDbObjectId::kNull, out));
  EXPECT_FALSE(Tvx_XdataHandleIs(list, L"ABSENT", line, out));
  EXPECT_EQ(CString(out), L"untouched");

  // The text is cleared even when the entity has none, as with a line, or when nothing resolves.
  // For an attribute definition it is the text value, not the tag NAME.
  CString text = L"stale";
  EXPECT_EQ(Tvx_GetXdataTextEntity(list, L"LINE", text), line);
  EXPECT_EQ(text, L"");
  EXPECT_EQ(Tvx_GetXdataTextEntity(list, L"ATT", text), attdef);
  EXPECT_EQ(text, L"部品名");
  text = L"stale";
  EXPECT_TRUE(Tvx_GetXdataTextEntity(list, L"GONE", text).isNull());
  EXPECT_EQ(text, L"");
  acutRelRb(list);
  EXPECT_EQ(TakeTranscript(), L"");
}

// A null id gives "0", the same value the leader records use for no link. Live objects give their
// hexadecimal handle text.
TEST_F(EntitiesTest, HandleTextOfObjects) {
  EXPECT_EQ(Tvx_IdToHandleText(AcDbObjectId::kNull), L"0");
  AcDbObjectId line = AddLine();
  CString handle = Tvx_IdToHandleText(line);
  TCHAR expected[32] = L"";
  line.handle().getIntoAsciiBuffer(expected, 32);
  EXPECT_EQ(handle, expected);
  EXPECT_NE(handle, L"0");
}

TEST_F(EntitiesTest, RemoveXdataLeavesOtherApplications) {
  RegApp(L"TVX_BALLOON");
  RegApp(L"TVXLEADER");
  AcDbObjectId line = AddLine();
  {
    // The block closes the entity before the removal below, which has to open it for write itself.
    AcDbObject* o = nullptr;
    ASSERT_EQ(acdbOpenObject(o, line, AcDb::kForWrite), Acad::eOk);
    resbuf* data =
        acutBuildList(1001, L"TVX_BALLOON", 1000, L"NO", 1070, 5, 1001, L"TVXLEADER", 1000, L"K", RTNONE);
    ASSERT_EQ(o->setXData(data), Acad::eOk);
    acutRelRb(data);
    o->close();
  }
  Tvx_RemoveXdata(line, L"TVX_BALLOON");
  resbuf* balloon = XData(line, L"TVX_BALLOON");
  EXPECT_EQ(balloon, nullptr);
  acutRelRb(balloon);
  resbuf* leader = XData(line, L"TVXLEADER");
  ASSERT_NE(leader, nullptr);
  // The first item of the returned list is the application name, so the stored value K is the
  // second one.
  ASSERT_NE(leader->rbnext, nullptr);
  EXPECT_EQ(CString(leader->rbnext->resval.rstring), L"K");
  acutRelRb(leader);

  // The document is unlocked afterwards, also when nothing could be opened.
  Tvx_RemoveXdata(AcDbObjectId::kNull, L"TVXLEADER");
  Erase(line);
  Tvx_RemoveXdata(line, L"TVXLEADER");
  EXPECT_EQ(acDocManager->curDocument()->myLockMode(), AcAp::kNone);
  EXPECT_EQ(TakeTranscript(), L"");
}

// The last run of ASCII digits is the number, and one % directly before it is dropped: a%1%23x
// gives a%1, 23 and x. Without digits a % still splits the text, so A%B gives A and B, while ABC
// goes whole into the suffix. A full-width digit stays in the prefix.
TEST(SplitNumberText, Table) {
  struct Case {
    const wchar_t* text;
    const wchar_t* prefix;
    const wchar_t* number;
    const wchar_t* suffix;
  } cases[] = {
      {L"A-12B", L"A-", L"12", L"B"},    {L"12", L"", L"12", L""},
      {L"No.%5", L"No.", L"5", L""},     {L"(%1)", L"(", L"1", L")"},
      {L"A%B", L"A", L"", L"B"},         {L"ABC", L"", L"", L"ABC"},
      {L"1-2", L"1-", L"2", L""},        {L"", L"", L"", L""},
      {L"a%1%23x", L"a%1", L"23", L"x"}, {L"%", L"", L"", L""},
      {L"No.１2", L"No.１", L"2", L""},
  };
  for (const Case& c : cases) {
    TCHAR prefix[80], number[80], suffix[80];
    // The junk shows that all three buffers are written, also when a part is empty.
    wcscpy(prefix, L"junk");
    wcscpy(number, L"junk");
    wcscpy(suffix, L"junk");
    Tvx_SplitNumberText(c.text, prefix, number, suffix);
    EXPECT_STREQ(prefix, c.prefix) << tvx_to_utf8(c.text);
    EXPECT_STREQ(number, c.number) << tvx_to_utf8(c.text);
    EXPECT_STREQ(suffix, c.suffix) << tvx_to_utf8(c.text);
  }
}

// The text is 1 + 77 + 1 = 79 characters, which with the terminator is what a buffer of 80 can
// hold.
TEST(SplitNumberText, LongestText) {
  std::wstring text = L"P" + std::wstring(77, L'9') + L"Q";  // 79 characters
  TCHAR prefix[80], number[80], suffix[80];
  Tvx_SplitNumberText(text.c_str(), prefix, number, suffix);
  EXPECT_STREQ(prefix, L"P");
  EXPECT_EQ(std::wstring(number), std::wstring(77, L'9'));
  EXPECT_STREQ(suffix, L"Q");
}

// The calls look up the module and its export at run time. A missing module and a missing export
// print different messages, but both give the same defaults: -1 for the version and false for the
// file test.
TEST_F(EntitiesTest, FileModuleCalls) {
  // Not loaded: the module message and the default answers.
  EXPECT_EQ(thunk_tvx_GetAcadFileVer(L"C:\\a.dwg"), -1);
  EXPECT_EQ(TakeTranscript(), L"\n cannot found TvxFile.arx.");
  EXPECT_FALSE(thunk_tvx_IsExecutableFile(L"C:\\a.dwg", 2));
  EXPECT_EQ(TakeTranscript(), L"\n cannot found TvxFile.arx.");

  std::wstring path = tvx_from_utf8(DoublesDir() + "/TvxFile.arx");
  ASSERT_EQ(acedArxLoad(path.c_str()), RTNORM) << tvx_to_utf8(tvx_app_last_error());
  // Drops anything printed during loading, so that the check for an empty transcript covers just
  // the calls below.
  tvx_transcript_clear();
  EXPECT_EQ(thunk_tvx_GetAcadFileVer(L"C:\\a.dwg"), 2018);
  EXPECT_EQ(thunk_tvx_GetAcadFileVer(L"C:\\old.dwg"), 0);
  EXPECT_EQ(thunk_tvx_GetAcadFileVer(L"C:\\a.txt"), -1);
  EXPECT_TRUE(thunk_tvx_IsExecutableFile(L"C:\\a.dwg", 1));
  EXPECT_FALSE(thunk_tvx_IsExecutableFile(L"C:\\old.dwg", 2));
  // This export of the double reports the mode it was last called with. The preceding call passed
  // 2, so the check shows that the second argument reaches the module.
  auto lastMode =
      reinterpret_cast<int (*)()>(GetProcAddress(GetModuleHandleW(L"TvxFile.arx"), "fake_file_last_mode"));
  ASSERT_NE(lastMode, nullptr);
  EXPECT_EQ(lastMode(), 2);
  EXPECT_EQ(TakeTranscript(), L"");

  // The module stays loaded while the two names are hidden, which leads to the second kind of
  // message.
  tvx_hide_export(L"TvxFile.arx", "dll_tvx_GetAcadFileVer");
  tvx_hide_export(L"TvxFile.arx", "dll_tvx_IsExecutableFile");
  EXPECT_EQ(thunk_tvx_GetAcadFileVer(L"C:\\a.dwg"), -1);
  EXPECT_EQ(TakeTranscript(), L"\n cannot found dll_tvx_GetAcadFileVer() in TvxFile.arx.");
  EXPECT_FALSE(thunk_tvx_IsExecutableFile(L"C:\\a.dwg", 0));
  EXPECT_EQ(TakeTranscript(), L"\n cannot found dll_tvx_IsExecutableFile() in TvxFile.arx.");
  // The checks after hiding are EXPECT, so a failure there does not skip this line and leave the
  // exports hidden.
  tvx_unhide_all();
}

// The variable is set first, so the result does not depend on the machine's own setting. The text
// comes back unchanged along with RTNORM.
TEST_F(EntitiesTest, BackgroundEnvironmentValue) {
  ASSERT_EQ(acedSetEnv(L"Background", L"16777215"), RTNORM);
  TCHAR out[4000] = L"";
  EXPECT_EQ(Tvx_GetBackgroundEnv(out), RTNORM);
  EXPECT_STREQ(out, L"16777215");
}

}  // namespace
}  // namespace entitiestest
