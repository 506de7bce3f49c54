// The material table file, the section commands' settings and their number texts.
#include "edit_unit_fixture.h"
#include "section_material.h"
#include "tvx_settings.h"

namespace {

using edittest::EditUnit;

// Starts every test with an empty mat folder, so a table file saved by one test cannot be read by
// the next. File() and cfg_ name the same place in two ways: the sandbox path for the checks, the
// C: path for the code under test.
class Material : public EditUnit {
 protected:
  void SetUp() override {
    EditUnit::SetUp();
    std::system(("rm -rf '" + tvxtest::SandboxDir() + "/mat' && mkdir -p '" + tvxtest::SandboxDir() + "/mat'").c_str());
  }
  static std::string File() { return tvxtest::SandboxDir() + "/mat/TX_STMAT.DAT"; }
  // The doubled separator of a folder that ends with one is harmless.
  const CString cfg_ = L"C:\\mat\\";
};

TEST_F(Material, FirstRunWritesTheDefaults) {
  TvxMaterialTable t;
  EXPECT_EQ(TvxLoadMaterials(cfg_, &t), 11);
  EXPECT_EQ(t.selected, 0);
  EXPECT_EQ(tvx_to_utf8((LPCTSTR)t.names[0]), "硬鋼");
  EXPECT_EQ(tvx_to_utf8((LPCTSTR)t.densities[0]), "7.86");
  EXPECT_EQ(tvx_to_utf8((LPCTSTR)t.names[10]), "亜鉛");
  const std::string bytes = tvxtest::ReadFile(File());
  // The file holds ANSI bytes, so they are converted before comparing. The index line comes first,
  // then name, one blank and density, with CR LF line ends.
  EXPECT_EQ(tvx_to_utf8(tvx_ansi_to_wide(bytes)),
            "0\r\n硬鋼 7.86\r\n軟鋼 7.86\r\nバネ鋼 7.86\r\n鋳鋼 7.96\r\n鋳鉄 6.8\r\nアルミニウム 2.7\r\n"
            "ジュラルミン 2.8\r\n銅 8.65\r\n黄銅 8.65\r\nチタン 4.51\r\n亜鉛 7.13\r\n");
}

// A number alone on its line is taken as the index wherever it stands, so it may also follow
// materials. An index that fits no material becomes 0: 99 with three materials, or -1.
TEST_F(Material, ReadingRules) {
  struct Case {
    const char* name;
    std::vector<std::wstring> lines;
    int count, selected;
    const char* first;
  };
  const Case cases[] = {
      {"index out of range", {L"99", L"A 1", L"B 2", L"C 3"}, 3, 0, "A"},
      {"the last index line wins", {L"2", L"A 1", L"B 2", L"1", L"C 3"}, 3, 1, "A"},
      {"trimmed, empty lines skipped, name before the first blank",
       {L"  ", L" 1 ", L"steel  7.8 x", L"", L"B 2"}, 2, 1, "steel"},
      {"negative index", {L"-1", L"A 1"}, 1, 0, "A"},
  };
  for (const Case& c : cases) {
    TvxMaterialTable t;
    Tvx_ParseMaterials(c.lines, &t);
    EXPECT_EQ(static_cast<int>(t.names.size()), c.count) << c.name;
    EXPECT_EQ(t.selected, c.selected) << c.name;
    EXPECT_EQ(tvx_to_utf8((LPCTSTR)t.names[0]), c.first) << c.name;
  }
  TvxMaterialTable t;
  Tvx_ParseMaterials({L"steel  7.8 x"}, &t);
  // Only the first of the two blanks separates; the rest of the line is kept as the density,
  // second blank and trailing x included.
  EXPECT_EQ(tvx_to_utf8((LPCTSTR)t.densities[0]), " 7.8 x");
}

TEST_F(Material, SaveAndReadBackAndAnEmptyFile) {
  TvxMaterialTable t;
  t.names = {L"鉄", L"鉛"};
  t.densities = {L"7.8", L"11.3"};
  t.selected = 1;
  ASSERT_TRUE(Tvx_SaveMaterials(cfg_, t));
  EXPECT_EQ(tvx_to_utf8(tvx_ansi_to_wide(tvxtest::ReadFile(File()))), "1\r\n鉄 7.8\r\n鉛 11.3\r\n");
  TvxMaterialTable back;
  EXPECT_EQ(TvxLoadMaterials(cfg_, &back), 2);
  EXPECT_EQ(back.selected, 1);
  // Only an index: the defaults for the run, the file left alone.
  tvxtest::WriteFile(File(), "3\r\n");
  // The file exists, so unlike on the first run the defaults are not written over it.
  EXPECT_EQ(TvxLoadMaterials(cfg_, &back), 11);
  EXPECT_EQ(tvxtest::ReadFile(File()), "3\r\n");
  EXPECT_FALSE(Tvx_SaveMaterials(L"C:\\mat\\nofolder", t));
}

// A refused material leaves both lists and the index is moved to suit: with index 2 on A, B, C,
// dropping B leaves C at index 1. If the indexed material itself goes, the index falls back to 0.
TEST_F(Material, StoredDensitiesThatCannotWeighAreRefused) {
  struct Case {
    const char* file;
    int count;
    const char* selected;  // the material the index names after the refusal
    bool refused;
  };
  const Case cases[] = {
      {"1\nA 1.0\nB abc\nC 3.0\n", 2, "A", true},      // its own material refused: the first
      {"2\nA 1.0\nB nan\nC 3.0\n", 2, "C", true},      // the index follows its material
      {"1\nA inf\nB 2\n", 1, "B", true},
      {"0\nA 0\nB -2\nC 1e308\n", 11, "硬鋼", true},  // none left: the defaults for the run
      {"1\nA 1.0\nB 2.5\n", 2, "B", false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.file);
    tvxtest::WriteFile(File(), c.file);
    tvx_transcript_clear();
    TvxMaterialTable t;
    EXPECT_EQ(TvxLoadMaterials(cfg_, &t), c.count);
    // Names and densities are matched by position, so a refusal must shorten both; the assertions
    // stop the test before the indexing below.
    ASSERT_EQ(t.names.size(), t.densities.size());
    ASSERT_LT(t.selected, static_cast<int>(t.names.size()));
    EXPECT_EQ(tvx_to_utf8((LPCTSTR)t.names[static_cast<size_t>(t.selected)]), c.selected);
    for (const CString& d : t.densities) EXPECT_TRUE(Tvx_IsDensityText(d)) << tvx_to_utf8((LPCTSTR)d);
    EXPECT_EQ(tvx_to_utf8(tvx_transcript()).find("材質または比重が設定されていません") != std::string::npos, c.refused);
    EXPECT_EQ(tvxtest::ReadFile(File()), c.file);  // the file is left as it is
  }
}

TEST_F(Material, SettingsAndLimits) {
  EXPECT_EQ(TvxReadPropertyUnit(), 1.0);
  TCHAR text[256] = L"";
  Tvx_GetCfgCmnStr(L"PropertyUnit", text, L"");
  EXPECT_EQ(tvx_to_utf8(text), "1.0");
  EXPECT_EQ(TvxTogglePropertyUnit(), 10.0);
  EXPECT_EQ(TvxReadPropertyUnit(), 10.0);
  EXPECT_EQ(TvxTogglePropertyUnit(), 1.0);

  CString upper, lower;
  TvxLoadDetectionLimits(&upper, &lower);
  EXPECT_EQ(tvx_to_utf8((LPCTSTR)upper), "1.0e-2");
  EXPECT_EQ(tvx_to_utf8((LPCTSTR)lower), "1.0e-8");
  // The larger value is always the upper limit.
  EXPECT_TRUE(TvxStoreDetectionLimits(L"1.0e-8", L" 1.0e-2 "));
  TvxLoadDetectionLimits(&upper, &lower);
  EXPECT_EQ(tvx_to_utf8((LPCTSTR)upper), "1.0e-2");
  EXPECT_EQ(tvx_to_utf8((LPCTSTR)lower), "1.0e-8");
  EXPECT_FALSE(TvxStoreDetectionLimits(L"", L"1"));
}

// A lone sign or point passes, so the check accepts a text that could still grow into a number. A
// sign may stand only in front, a second point is refused, and so is an exponent.
TEST(SectionNumbers, Texts) {
  struct Case {
    const wchar_t* text;
    int ok;
  };
  const Case cases[] = {{L"", 1}, {L"+", 1}, {L".", 1}, {L"-1.5", 1}, {L"12.", 1}, {L"1-", 0},
                        {L"--1", 0}, {L"1.2.3", 0}, {L"abc", 0}, {L".5+", 0}, {L"1e5", 0}};
  for (const Case& c : cases) EXPECT_EQ(Tvx_IsSignedRealText(c.text), c.ok) << tvx_to_utf8(c.text);
  // The cut lies between 5e-9 and 2e-8 and goes by magnitude, otherwise -3.0 would become 0 too.
  EXPECT_EQ(Tvx_ZeroIfTiny(5e-9), 0);
  EXPECT_EQ(Tvx_ZeroIfTiny(2e-8), 2e-8);
  EXPECT_EQ(Tvx_ZeroIfTiny(-3.0), -3.0);
}

}  // namespace
