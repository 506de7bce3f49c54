// The construction palettes and the one-line input on the shipped dialog file: the numbers and
// letters the tiles return, their pictures, the shared place and the checked input.
#include <gtest/gtest.h>

#include "crendal_fixture.h"
#include "def_choice.h"
#include "def_formula.h"
#include "ed/dcl.h"
#include "mfc/ui_events.h"

namespace crendaltest {
namespace {

class Choice : public ModelTest {
 protected:
  void SetUp() override {
    ModelTest::SetUp();
    ASSERT_NE(tvx_doc_new(), nullptr);
    tvx_ui_clear_events();
    tvx_dcl_images_clear();
    tvx_transcript_clear();
    Def_ResetDialogPlace();
  }
  void TearDown() override {
    tvx_ui_clear_events();
    ModelTest::TearDown();
  }
  static void Queue(std::initializer_list<const wchar_t*> events) {
    for (const wchar_t* e : events) tvx_ui_queue_event(e);
  }
  static bool Shown(const wchar_t* image) {
    for (const std::wstring& i : tvx_dcl_images())
      if (i == image) return true;
    return false;
  }
};

TEST_F(Choice, PalettesReturnTheirTilesNumbersAndLetters) {
  struct Case {
    int (*choose)(std::wstring*);
    const wchar_t* tile;
    const wchar_t* result;
    const wchar_t* picture;
  };
  const Case cases[] = {
      {Def_ChooseCircle, L"a40_cd_imbtn_eee", L"10", L"a40_cd_imbtn_eee=a40crpdf(as40ceee)"},
      {Def_ChooseCircle, L"a40_cd_imbtn_pr", L"1", L"a40_cd_imbtn_pr=a40crpdf(as40cpr)"},
      {Def_ChooseStraight, L"a40_sd_imbtn_sd", L"8", L"a40_sd_imbtn_sd=a40crpdf(as40ssd)"},
      {Def_ChoosePoint, L"a40_pd_imbtn_c", L"6", L"a40_pd_imbtn_c=a40crpdf(as40pc)"},
      {Def_ChooseVariable, L"a40_vd_btn_sld", L"9", L"a40_vd_imbtn_rad=a40crpdf(as40vrad)"},
      {Def_ChooseAuxiliary, L"a40_hd_imbtn_9", L"9", L"a40_hd_imbtn_9=a40crpdf(as40hj9)"},
      // The tiles a and b show each other's pictures.
      {Def_ChooseAuxiliary, L"a40_hd_imbtn_a", L"A", L"a40_hd_imbtn_a=a40crpdf(as40hjb)"},
      {Def_ChooseAuxiliary, L"a40_hd_imbtn_b", L"B", L"a40_hd_imbtn_b=a40crpdf(as40hja)"},
      {Def_ChooseAuxiliary, L"a40_hd_imbtn_n", L"N", L"a40_hd_imbtn_n=a40crpdf(as40hjn)"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(tvx_to_utf8(c.tile));
    tvx_dcl_images_clear();
    tvx_ui_queue_event(std::wstring(L"press ") + c.tile);
    std::wstring choice;
    ASSERT_EQ(c.choose(&choice), kDefChoiceOk) << tvx_to_utf8(tvx_transcript());
    EXPECT_EQ(choice, c.result);
    EXPECT_TRUE(Shown(c.picture));
  }
  tvx_ui_queue_event(L"press cancel");
  std::wstring choice = L"unchanged";
  EXPECT_EQ(Def_ChooseCircle(&choice), kDefChoiceCancelled);
  EXPECT_EQ(choice, L"unchanged");
  // Unanswered.
  EXPECT_EQ(Def_ChooseStraight(&choice), kDefChoiceCancelled);
}

TEST_F(Choice, AMovedDialogOpensThereAndSoDoTheOthers) {
  Queue({L"move dialog 250,150", L"press a40_cd_imbtn_pp"});
  std::wstring choice;
  ASSERT_EQ(Def_ChooseCircle(&choice), kDefChoiceOk);
  int x = 0, y = 0;
  Def_DialogPlace(&x, &y);
  EXPECT_EQ(x, 250);
  EXPECT_EQ(y, 150);
  // Another dialog of the file opens at that place: closed unmoved, it reports the same place.
  Queue({L"press a40_sd_imbtn_pa"});
  ASSERT_EQ(Def_ChooseStraight(&choice), kDefChoiceOk);
  Def_DialogPlace(&x, &y);
  EXPECT_EQ(x, 250);
  EXPECT_EQ(y, 150);
}

TEST_F(Choice, InputAcceptsOnlyWhatItsCheckModeAllows) {
  Origin();
  VariableItem v;
  v.kind = L'H';
  v.number = 1;
  Def_AddVariableItem(v);
  std::wstring text;
  // The initial text as it is.
  Queue({L"press accept"});
  ASSERT_EQ(Def_InputText(kDefInputPlain, L"変数の定義", L"幅", L"40.000000", &text), kDefChoiceOk);
  EXPECT_EQ(text, L"40.000000");
  // No check: any text.
  Queue({L"set a40_gs1_ebx_s1 V9+", L"press accept"});
  ASSERT_EQ(Def_InputText(kDefInputPlain, L"変数の定義", L"幅", L"", &text), kDefChoiceOk);
  EXPECT_EQ(text, L"V9+");
  // A value may name V1 only; refused, the dialog stays open for the corrected text.
  Queue({L"set a40_gs1_ebx_s1 V2*2", L"press accept", L"set a40_gs1_ebx_s1 V1*2", L"press accept"});
  ASSERT_EQ(Def_InputText(kDefCheckValue, L"変数の定義", L"幅", L"0.000000", &text), kDefChoiceOk);
  EXPECT_EQ(text, L"V1*2");
  EXPECT_NE(tvx_transcript().find(L"message box \"TVXCAD\": V2*2\\n^\\nERR:この変数は定義されていません。\\n\\n -> OK"), std::wstring::npos)
      << tvx_to_utf8(tvx_transcript());
  // An offset may name the variable being defined.
  Queue({L"set a40_gs1_ebx_s1 V2/2", L"press accept"});
  ASSERT_EQ(Def_InputText(kDefCheckOffset, L"寸法線の位置", L"オフセット", L"10.000000", &text), kDefChoiceOk);
  EXPECT_EQ(text, L"V2/2");
  Queue({L"set a40_gs1_ebx_s1 V2/2", L"press cancel"});
  EXPECT_EQ(Def_InputText(kDefCheckOffset, L"寸法線の位置", L"オフセット", L"10.000000", &text),
            kDefChoiceCancelled);
}

}  // namespace
}  // namespace crendaltest
