// Colour texts as colour indexes, the colour and line type of an element (loaded on demand), and the
// not-to-scale and line-type-scale readers.
#include "linetypes_fixture.h"

namespace linetypestest {
namespace {

// Blanks around the text and letter case do not matter, and digits are read up to the first other
// character, so "12abc" gives 12. Numbers are not clamped to the colour range: "300" stays 300.
// Unknown and empty texts give 0, the same index as "byblock", so a caller cannot tell them apart
// by the result.
TEST(ColorNameToIndex, NumbersNamesAndUnknownTexts) {
  struct Row {
    const wchar_t* text;
    int index;
  } rows[] = {
      {L"  red ", 1}, {L"Bylayer", 256}, {L"byblock", 0}, {L"WHITE", 7}, {L"0", 0},   {L"-1", -1},
      {L"pink", 0},   {L"300", 300},     {L"12abc", 12},  {L"", 0},      {L" 5 ", 5}, {L"magenta", 6},
  };
  for (const Row& r : rows) {
    SCOPED_TRACE(tvx_to_utf8(r.text));
    EXPECT_EQ(Tvx_ColorNameToIndex(CString(r.text)), r.index);
  }
}

class ElementColorTest : public LinetypesTest {};

// A refused call still writes both outputs. The colour starts as 7 and the line type as
// CONTINUOUS, and each is replaced only once its own setting resolves. With Col "4" and both line
// types by layer the call returns false, yet the colour is already 4.
TEST_F(ElementColorTest, RefusalsKeepThePresets) {
  AcDbObjectId continuous = LinetypeId(L"CONTINUOUS");
  ASSERT_FALSE(continuous.isNull());
  struct Row {
    const char* what;
    std::vector<std::pair<const wchar_t*, const wchar_t*>> settings;  // value null: removed
    int index;
    int color;
  } rows[] = {
      {"negative index", {}, -1, 7},
      {"colour missing", {{L"Col", nullptr}}, 150, 7},
      {"layer colour by layer too", {{L"Col", L"256"}, {L"Lcl", L"256"}, {L"Lin", L"CONTINUOUS"}}, 150, 7},
      {"layer colour missing", {{L"Col", L"256"}, {L"Lcl", nullptr}, {L"Lin", L"CONTINUOUS"}}, 150, 7},
      {"line type missing", {{L"Col", L"3"}, {L"Lin", nullptr}}, 150, 3},
      {"layer line type by layer", {{L"Col", L"4"}, {L"Lin", L"ByLayer"}, {L"Lln", L"BYLAYER"}}, 150, 4},
      {"layer line type missing", {{L"Col", L"0"}, {L"Lin", L"BYLAYER"}, {L"Lln", nullptr}}, 150, 0},
      {"not in the default file", {{L"Col", L"2"}, {L"Lin", L"PHAS"}, {L"Fnm", nullptr}}, 150, 2},
  };
  for (const Row& r : rows) {
    SCOPED_TRACE(r.what);
    // All six fields go first, so neither an earlier row nor a stored default can supply a value
    // that a row means to be missing.
    for (const wchar_t* field : {L"Col", L"Lcl", L"Lin", L"Lln", L"Fnm", L"Lfn"}) {
      DelCmn(std::wstring(L"TvxLineType/") + field + L"150");
    }
    for (const auto& s : r.settings) {
      if (s.second) SetElement(150, s.first, s.second);
    }
    // No row expects -5, so the check also proves that the colour is written on the earliest
    // refusal, the negative index.
    int color = -5;
    AcDbObjectId id;
    EXPECT_FALSE(Tvx_GetElementColorLinetype(r.index, color, id));
    EXPECT_EQ(color, r.color);
    EXPECT_EQ(id, continuous);
  }
  // Without Fnm the search goes to TX.LIN, which has no PHAS, and the failed load adds nothing to
  // the drawing.
  EXPECT_FALSE(HasLinetype(L"PHAS"));
}

TEST_F(ElementColorTest, ColoursAndLineTypesFoundOrLoaded) {
  SetElement(151, L"Col", L"256");
  SetElement(151, L"Lcl", L"6");
  SetElement(151, L"Lin", L"DASHX");  // in TX.LIN, the default file base name
  SetElement(152, L"Col", L"1");
  SetElement(152, L"Lin", L"bylayer");
  SetElement(152, L"Lln", L"HIDS");
  SetElement(152, L"Fnm", L"NOSUCHFILE");
  SetElement(152, L"Lfn", L"test");  // the layer's file key, not Fnm
  int color = 0;
  AcDbObjectId id;
  ASSERT_TRUE(Tvx_GetElementColorLinetype(151, color, id));
  EXPECT_EQ(color, 6);
  EXPECT_EQ(id, LinetypeId(L"DASHX"));
  // LinetypeId returns a null id for an unknown name, so the equality above would also hold for
  // two null ids.
  EXPECT_FALSE(id.isNull());
  ASSERT_TRUE(Tvx_GetElementColorLinetype(152, color, id));
  EXPECT_EQ(color, 1);
  EXPECT_EQ(id, LinetypeId(L"HIDS"));
  EXPECT_FALSE(id.isNull());

  // Present in the drawing: the file key is never read.
  SetElement(152, L"Lfn", L"NOSUCHFILE");
  // This relies on the call above having loaded HIDS.
  ASSERT_TRUE(Tvx_GetElementColorLinetype(152, color, id));
  EXPECT_EQ(id, LinetypeId(L"HIDS"));
}

TEST_F(ElementColorTest, AFileSettingWithAFolderIsNeverLoaded) {
  std::wstring path = tvx_to_windows(support_ + "/TEST");
  ASSERT_NE(path.find(L'\\'), std::wstring::npos);
  SetElement(153, L"Col", L"2");
  SetElement(153, L"Lin", L"CENS");
  SetElement(153, L"Fnm", path);
  int color = 0;
  AcDbObjectId id;
  EXPECT_FALSE(Tvx_GetElementColorLinetype(153, color, id));
  EXPECT_FALSE(HasLinetype(L"CENS"));
  ASSERT_EQ(Tvx_LoadLinetypeFromFile(L"CENS", L"TEST"), 1);
  // The settings are unchanged and still hold the folder; the call succeeds because CENS is now in
  // the drawing.
  EXPECT_TRUE(Tvx_GetElementColorLinetype(153, color, id));
  EXPECT_EQ(id, LinetypeId(L"CENS"));
}

TEST_F(LinetypesTest, NotToScaleAndLineTypeScaleReaders) {
  // The hub's defaults first.
  EXPECT_FALSE(Tvx_IsUseNotScaleDim());
  EXPECT_EQ(Tvx_GetLTScaleRatio(), L"1.0");
  // With the keys removed the readers use their own fallbacks, -1 and the text "1.0".
  DelCmn(L"NotScaleDimColorT");
  DelCmn(L"LTScaleRatio");
  EXPECT_EQ(Tvx_GetNotScaleDimColorT(), -1);
  EXPECT_EQ(Tvx_GetLTScaleRatio(), L"1.0");

  struct Row {
    const wchar_t* use;
    bool on;
  } rows[] = {{L"1", true}, {L"2", false}, {L"0", false}, {L"1abc", true}};
  for (const Row& r : rows) {
    SetCmn(L"UseNotScaleDim", r.use);
    EXPECT_EQ(Tvx_IsUseNotScaleDim(), r.on) << tvx_to_utf8(r.use);
  }
  SetCmn(L"NotScaleDimColorT", L"5");
  SetCmn(L"LTScaleRatio", L"0.5");
  EXPECT_EQ(Tvx_GetNotScaleDimColorT(), 5);
  EXPECT_EQ(Tvx_GetLTScaleRatio(), L"0.5");
}

}  // namespace
}  // namespace linetypestest
