// The variable menu's slide: the answers to its prompt, the frame scale it takes over and the
// files it leaves in the temporary folder.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "db/db.h"
#include "def_host.h"
#include "def_model.h"
#include "def_slide.h"
#include "ed/menucmd.h"
#include "ed/sysvars.h"
#include "win/paths.h"
#include "test_support.h"

namespace {

std::string Utf8Path(const std::wstring& windowsPath) {
  return tvx_to_posix(windowsPath);
}

TEST(SlideStep, AnswersScaleSymbolsAndTheFilesLeft) {
  struct Case {
    const char* name;
    const wchar_t* symbols;
    const wchar_t* answers;
    bool made;
    // The reciprocal of _dwgscl: 2.0 gives 0.5 and 4.0 gives 0.25. It stays 1 when the step is
    // cancelled or a symbol has the wrong type, as with _tx 1.0.
    double scale;  // LTSCALE and DIMSCALE afterwards
    // Combines the four flags: _dm alone gives 4, while _tx, _hc and _hj together give 11.
    int useri5;
  };
  const Case cases[] = {
      {"enter after an unknown answer", L"(setq _dwgscl 2.0 _tx 1 _dm 0 _hc 1 _hj 1)", L"x\n\n", true, 0.5, 11},
      {"D", L"(setq _dwgscl 4.0 _tx 0 _dm 1 _hc 0 _hj 0)", L"Dummy\n", true, 0.25, 4},
      {"a mistyped symbol leaves the scale", L"(setq _dwgscl 2.0 _tx 1.0 _dm 0 _hc 1 _hj 1)", L"\n", true, 1, 0},
      {"C", L"", L"C\n", false, 1, 0},
      {"lower-case c is no answer; the stream ends", L"", L"c\n", false, 1, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    ASSERT_NE(tvx_doc_new(), nullptr);
    tvx_events_clear();
    // Sets all five symbols to nil before the case's own expression, so a case with empty symbols
    // starts without values.
    tvx_events_push(L"LINE 0,0 40,20 \n(setq _dwgscl nil _tx nil _dm nil _hc nil _hj nil)\n" +
                    std::wstring(c.symbols) + L"\n");
    tvx_command_loop(false);
    const std::string raw = Utf8Path(Def_TempFile(L"pelmar2t.sld")), preview = Utf8Path(Def_TempSlide());
    // Slides of an earlier definition are never taken for this one.
    tvxtest::WriteFile(raw, "old");
    // Both names exist beforehand, so the cancelled cases show that the old files are deleted, not
    // merely that none were written.
    tvxtest::WriteFile(preview, "old");

    // Cleared after the drawing setup, so that the later checks see only what the slide step
    // itself prints and switches.
    tvx_menu_switches_clear();
    tvx_transcript_clear();
    tvx_events_clear();
    tvx_events_push(c.answers);
    EXPECT_EQ(PelmarDef_MakeSlide(), c.made ? kDefOk : kDefCancel);
    EXPECT_EQ(tvx_transcript().find(L"\n登録完了") != std::wstring::npos, c.made);
    EXPECT_EQ(std::filesystem::exists(preview), c.made);
    EXPECT_EQ(std::filesystem::exists(raw), c.made);
    if (c.made) {
      std::string rawBytes = tvxtest::ReadFile(raw), previewBytes = tvxtest::ReadFile(preview);
      ASSERT_GT(rawBytes.size(), 31u);
      // The filter replaces colour words with others of the same size, so the length and the
      // 31-byte header match the raw slide.
      EXPECT_EQ(previewBytes.size(), rawBytes.size());
      EXPECT_EQ(previewBytes.substr(0, 31), rawBytes.substr(0, 31));
    }
    EXPECT_DOUBLE_EQ(tvx_sysvar_real(L"LTSCALE"), c.scale);
    EXPECT_DOUBLE_EQ(tvx_sysvar_real(L"DIMSCALE"), c.scale);
    EXPECT_EQ(tvx_sysvar_int(L"USERI5"), c.useri5);
    std::vector<std::wstring> menus = {L"S=PELMAR_SLDSAVE", L"S=PELMAR_DEFINE"};
    // Both switches are expected in this order for the cancelled cases too.
    EXPECT_EQ(tvx_menu_switches(), menus);
    std::filesystem::remove(raw);
    std::filesystem::remove(preview);
  }
}

}  // namespace
