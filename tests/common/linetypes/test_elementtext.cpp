// Element settings as one text, line types loaded by element name, and the two small helpers.
#include "linetypes_fixture.h"

namespace linetypestest {
namespace {

class ElementTextTest : public LinetypesTest {};

TEST_F(ElementTextTest, FieldsInOrderWithTheirDefaults) {
  SetElement(150, L"Par", L"only a name");
  EXPECT_EQ(Tvx_GetElementText(150), L"ONLY A NAME\nCONTINUOUS\n7\n既定\nTX.LIN\n\n\n\n\n");

  SetElement(151, L"Par", L"center");
  SetElement(151, L"Lin", L"cens\tCenter small ____ . ____");
  SetElement(151, L"Col", L"red");
  SetElement(151, L"Wat", L"0.25mm");
  SetElement(151, L"Fnm", L"mine");
  SetElement(151, L"Lay", L"frame");
  SetElement(151, L"Lln", L"hids");
  SetElement(151, L"Lcl", L"3");
  SetElement(151, L"Lwt", L"default");  // only the element's own weight becomes 既定
  SetElement(151, L"Lfn", L"test");
  EXPECT_EQ(Tvx_GetElementText(151),
            L"CENTER\nCENS\nRED\n0.25MM\nMINE.LIN\nFRAME\nHIDS\n3\nDEFAULT\nTEST.LIN");

  // "*" is unset for the layer fields and for Lin; a stored default weight in any case is 既定.
  SetElement(152, L"Par", L"x");
  SetElement(152, L"Lin", L"*");
  SetElement(152, L"Wat", L"Default");
  for (const wchar_t* field : {L"Lay", L"Lln", L"Lcl", L"Lwt", L"Lfn"}) SetElement(152, field, L"*");
  EXPECT_EQ(Tvx_GetElementText(152), L"X\nCONTINUOUS\n7\n既定\nTX.LIN\n\n\n\n\n");

  EXPECT_EQ(Tvx_GetElementText(153), L"");
  SetElement(153, L"Par", L"*");
  SetElement(153, L"Lin", L"HIDS");
  EXPECT_EQ(Tvx_GetElementText(153), L"");
}

TEST_F(ElementTextTest, LoadsTheLineTypesOfTheElementNamed) {
  SetElement(120, L"Par", L"細い破線");
  SetElement(120, L"Lin", L"HIDS\tHidden small");
  SetElement(120, L"Fnm", L"TEST");
  SetElement(121, L"Par", L"想像線");
  SetElement(121, L"Lin", L"PHAS");
  SetElement(121, L"Fnm", L"TEST");
  // Beyond the searched range.
  SetElement(200, L"Par", L"範囲外");
  SetElement(200, L"Lin", L"CENS");
  SetElement(200, L"Fnm", L"TEST");

  SetCmn(L"TvxLineType/Use", L"1");  // by element name
  EXPECT_EQ(Tvx_LoadLinetypesByName(L"想像線"), 1);
  EXPECT_TRUE(HasLinetype(L"PHAS"));
  EXPECT_EQ(Tvx_LoadLinetypesByName(L"HIDS"), 0);
  EXPECT_EQ(Tvx_LoadLinetypesByName(L"範囲外"), 0);
  EXPECT_EQ(Tvx_LoadLinetypesByName(L"nothing"), 0);
  EXPECT_FALSE(HasLinetype(L"HIDS"));
  EXPECT_FALSE(HasLinetype(L"CENS"));

  SetCmn(L"TvxLineType/Use", L"0");  // by line type, the part before the TAB, any case
  // The first match wins even when its load fails: element 3 draws HIDS from TX.LIN, which lacks it.
  EXPECT_EQ(Tvx_LoadLinetypesByName(L"hids"), 0);
  EXPECT_FALSE(HasLinetype(L"HIDS"));
  SetElement(3, L"Lin", L"CONTINUOUS");
  SetElement(102, L"Lin", L"CONTINUOUS");
  EXPECT_EQ(Tvx_LoadLinetypesByName(L"hids"), 1);
  EXPECT_TRUE(HasLinetype(L"HIDS"));
  EXPECT_EQ(Tvx_LoadLinetypesByName(L"細い破線"), 0);
}

TEST(StrUpperInPlace, OnlyHalfWidthLettersChange) {
  CString text(L"abc Xyz1_é中ａ");
  CString& same = Tvx_StrUpperInPlace(text);
  EXPECT_EQ(&same, &text);
  EXPECT_EQ(text, L"ABC XYZ1_é中ａ");
}

TEST_F(ElementTextTest, FindFileSearchesTheSupportPath) {
  TCHAR path[256] = L"";
  ASSERT_EQ(Tvx_FindFile(L"test.lin", path), RTNORM);
  EXPECT_EQ(tvx_to_utf8(path), tvx_to_utf8(tvx_to_windows(support_ + "/TEST.LIN")));
  EXPECT_NE(Tvx_FindFile(L"NOSUCH.LIN", path), RTNORM);
}

}  // namespace
}  // namespace linetypestest
