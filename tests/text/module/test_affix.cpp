// PREFIX and SUFFIX in the console host: the string typed in the text command line goes in front of
// or after the strings of the selected texts and dimensions; Escape puts them back; the remembered
// strings are loaded and stored with their limits.
#include <gtest/gtest.h>

#include "text_run.h"

namespace texttest {
namespace {

std::string Keys(const std::string& keys) {
  std::string s;
  for (char c : keys) s += std::string(">> key press ") + c + "\n";
  return s;
}

// Past the moment in which an Enter is taken for the end of the selection.
constexpr char kLater[] = ">> wait 600\n";
// Enter applies the string; the next input after it is dropped, and an empty selection ends.
constexpr char kEnter[] = ">> key press enter\n>> move 0,0\n\n";

std::wstring DimensionText(const std::string& path) {
  AcDbDatabase db(false, true);
  std::wstring text = L"<none>";
  if (db.readDwgFile(tvx_from_utf8(path).c_str()) != Acad::eOk) return text;
  AcDbBlockTableRecord* ms = nullptr;
  acdbOpenObject(ms, db.modelSpaceId(), AcDb::kForRead);
  AcDbBlockTableRecordIterator* it = nullptr;
  ms->newIterator(it);
  for (; !it->done(); it->step()) {
    AcDbEntity* e = nullptr;
    if (it->getEntity(e, AcDb::kForRead) != Acad::eOk) continue;
    if (auto* d = AcDbDimension::cast(e)) {
      ACHAR* s = d->dimensionText();
      text = s ? s : L"";
      acutDelString(s);
    }
    e->close();
  }
  delete it;
  ms->close();
  return text;
}

class Affix : public TextCommandTest {
 protected:
  static void Two(AcDbDatabase* db) {
    AddText(db, 0, 0, L"10", 5);
    AddText(db, 0, 20, L"20", 5);
  }
  static std::vector<std::wstring> Strings(const Saved& s) {
    std::vector<std::wstring> out;
    for (const SavedText& t : s.texts) out.push_back(t.text);
    std::sort(out.begin(), out.end());
    return out;
  }
};

TEST_F(Affix, SuffixOnTwoTextsAndEscapePutsThemBack) {
  Saved done = Run("suffix", Two, std::string("SU\n-5,-5\n20,30\n\n") + kLater + Keys("mm") + kEnter);
  EXPECT_EQ(Strings(done), (std::vector<std::wstring>{L"10mm", L"20mm"})) << run_.transcript;
  Saved back = Run("suffix_escape", Two, std::string("SU\n-5,-5\n20,30\n\n") + kLater + Keys("mm") + ">> key press esc\n>> move 0,0\n");
  EXPECT_EQ(Strings(back), (std::vector<std::wstring>{L"10", L"20"})) << run_.transcript;
}

TEST_F(Affix, AStringLongerThanTheBuffersIsCutTo255Characters) {
  Saved s = Run("suffix_long", Two, std::string("SU\n-5,-5\n20,30\n\n") + kLater + Keys(std::string(300, 'x')) + kEnter);
  EXPECT_EQ(Strings(s), (std::vector<std::wstring>{L"10" + std::wstring(255, L'x'), L"20" + std::wstring(255, L'x')}))
      << run_.transcript;
}

TEST_F(Affix, PrefixOnADimensionKeepsItsMeasurement) {
  // Typed in the text command line, or double-clicked or chosen in the remembered strings (which is
  // how a "φ" that no key gives arrives).
  // The dimension's block shows the new text too.
  const struct {
    const char* name;
    std::string input;
    const wchar_t* text;
    const wchar_t* shown;
  } cases[] = {
      {"typed", Keys("d"), L"d<>", L"d50.00"},
      // The first row of the list.
      {"double_clicked", ">> mouse dblclick SysTreeView32 5,5\n", L"φ<>", L"φ50.00"},
      // The second row, chosen by a single selection.
      {"selected", ">> select 4201 A\n", L"A<>", L"A50.00"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    Run(std::string("prefix_dimension_") + c.name,
        [](AcDbDatabase* db) {
          Append(db, new AcDbAlignedDimension(AcGePoint3d(0, 0, 0), AcGePoint3d(50, 0, 0), AcGePoint3d(25, 10, 0),
                                              L"", AcDbObjectId::kNull));
        },
        std::string("(TVX_SETCFGCMN \"TvxTxtH/Param00\" \"φ\")\n(TVX_SETCFGCMN \"TvxTxtH/Param01\" \"A\")\n") +
            "PR\n-5,-5\n60,20\n\n" + kLater + c.input + kEnter);
    EXPECT_EQ(DimensionText(run_.dxf), c.text) << run_.transcript;
    EXPECT_EQ(ReadShownDimension(run_.dxf).text, c.shown);
  }
}

TEST_F(Affix, AnEnterRightAfterTheSelectionIsIgnored) {
  Saved s = Run("early_enter", Two,
                std::string("PR\n-5,-5\n20,30\n\n") + Keys("a") + ">> key press enter\n" + kLater + kEnter);
  EXPECT_EQ(Strings(s), (std::vector<std::wstring>{L"a10", L"a20"})) << run_.transcript;
}

TEST_F(Affix, RememberedStringsAreLoadedAndStoredWithTheirLimits) {
  // A count below 3 loads every stored string but keeps only the newest three; "登録" appends.
  std::string setup = "(TVX_SETCFGCMN \"TvxText/TvxTextNum\" \"2\")\n";
  for (int i = 0; i < 100; ++i) {
    char line[80];
    std::snprintf(line, sizeof line, "(TVX_SETCFGCMN \"TvxTxtR/Param%02d\" \"%s\")\n", i,
                  i < 5 ? ("s" + std::to_string(i)).c_str() : "");
    setup += line;
  }
  Run("candidates", Two,
      setup + "SU\n-5,-5\n20,30\n\n" + kLater + Keys("mm") + ">> press 4001\n" + kEnter +
          "(list (TVX_GETCFGCMN \"TvxTxtR/Param00\") (TVX_GETCFGCMN \"TvxTxtR/Param01\") (TVX_GETCFGCMN "
          "\"TvxTxtR/Param02\") (TVX_GETCFGCMN \"TvxTxtR/Param03\"))\n");
  EXPECT_TRUE(Said("(\"s3\" \"s4\" \"mm\" \"\")")) << run_.transcript;
}

}  // namespace
}  // namespace texttest
