// LOAD_PDF: the symbol built once as a block and placed as exploded copies at the user's points
// and angles; what ends the placement, and the runs that must leave the user's entities alone.
#include "lodrane_fixture.h"
#include "tvx_settings.h"

using lodtest::LodraneTest;

namespace {

const char kBlock[] = "PELMARV2_LOAD_PDF_INITIAL_BLOCK";

const char kSquare[] =
    "$VAR\n"
    "V00001 = PRO(\"幅\", 10)\n"
    "$GEO\n"
    "P00001 = PXY(0, 0)\n"
    "P00002 = PPXY(P1, V1, 0)\n"
    "P00003 = PPXY(P1, 0, V1)\n"
    "$CON\n"
    "LIN(P00001, P00002, \"1\", \"BYLAYER\")\n"
    "LIN(P00001, P00003, \"2\", \"BYLAYER\")\n";

class LoadPdfTest : public LodraneTest {
 protected:
  // Types (LOAD_PDF layer file mode) with the answers that follow; the value it gave to LISP.
  std::string Place(const std::wstring& file, const std::wstring& answers, const wchar_t* mode = L"0") {
    tvx_events_clear();
    std::wstring call = L"(LOAD_PDF \"0\" \"" + Escaped(file) + L"\" \"" + mode + L"\")\n";
    tvx_events_push(call + answers);
    tvx_transcript_clear();
    tvx_command_loop(false);
    transcript_ = tvx_to_utf8(tvx_transcript());
    return Value(transcript_);
  }
  // The last line of a transcript that is a number: what the LISP call gave.
  static std::string Value(const std::string& transcript) {
    std::string value;
    size_t start = 0;
    while (start <= transcript.size()) {
      size_t end = transcript.find('\n', start);
      if (end == std::string::npos) end = transcript.size();
      std::string line = transcript.substr(start, end - start);
      if (!line.empty() && line.find_first_not_of("-0123456789") == std::string::npos) value = line;
      start = end + 1;
    }
    return value;
  }
  static std::wstring Escaped(const std::wstring& path) {
    std::wstring out;
    for (wchar_t c : path) {
      if (c == L'\\') out += L'\\';
      out += c;
    }
    return out;
  }
  // The entities of the placement block, as text.
  static std::vector<std::string> Block() {
    std::vector<std::string> out;
    AcDbBlockTable* bt = nullptr;
    AcDbObjectId id;
    if (hctest::Db()->getBlockTable(bt, AcDb::kForRead) != Acad::eOk) return out;
    bt->getAt(tvx_from_utf8(kBlock).c_str(), id);
    bt->close();
    if (id.isNull()) return {"<none>"};
    tvxtest::ForEachEntityOfBlock(id, [&](AcDbEntity* e) { out.push_back(hctest::Describe(e)); });
    return out;
  }
  static std::vector<std::string> Drawing() { return hctest::Drawing(); }
  std::string transcript_;
};

TEST_F(LoadPdfTest, BuildsTheBlockAndPlacesExplodedCopiesUntilEsc) {
  std::wstring file = Definition("sq.pdf", kSquare);
  // Default width; Enter at the angle, a point; then 90 degrees and another point; then Esc.
  EXPECT_EQ(Place(file, L"\n\n20,10\n90\n0,0\n>> esc\n"), "-5002") << transcript_;
  EXPECT_EQ(Drawing(), (std::vector<std::string>{
                           "LINE 20,10,0 30,10,0 [0 1 ByLayer]",
                           "LINE 20,10,0 20,20,0 [0 2 ByLayer]",
                           "LINE 0,0,0 0,10,0 [0 1 ByLayer]",
                           "LINE 0,0,0 -10,0,0 [0 2 ByLayer]",
                       }));
  EXPECT_EQ(Block(), (std::vector<std::string>{"LINE 0,0,0 10,0,0 [0 1 ByLayer]", "LINE 0,0,0 0,10,0 [0 2 ByLayer]"}));
  const std::string prompt = "\n角度を入力(または２点を指示)<0.000000> (R=変数再設定/[ESC]=終了)";
  EXPECT_NE(transcript_.find(prompt), std::string::npos) << transcript_;
  EXPECT_NE(transcript_.find("\n目的点を指示:"), std::string::npos) << transcript_;
}

TEST_F(LoadPdfTest, RAtTheAngleAsksForTheNextSymbolAndABlockIsRedefined) {
  std::wstring file = Definition("sq.pdf", kSquare);
  EXPECT_EQ(Place(file, L"\nr\n"), "-6002") << transcript_;
  EXPECT_TRUE(Drawing().empty());
  // A second build with another width replaces the block's entities.
  EXPECT_EQ(Place(file, L"5\n>> esc\n"), "-5002") << transcript_;
  EXPECT_EQ(Block(), (std::vector<std::string>{"LINE 0,0,0 5,0,0 [0 1 ByLayer]", "LINE 0,0,0 0,5,0 [0 2 ByLayer]"}));
  EXPECT_TRUE(Drawing().empty());
}

TEST_F(LoadPdfTest, TheInsertionBasePointLandsOnThePickedPoint) {
  std::wstring file = Definition("ins.pdf", std::string(kSquare) + "INS(PXY(10, 5))\n");
  EXPECT_EQ(Place(file, L"\n\n100,100\n>> esc\n"), "-5002") << transcript_;
  EXPECT_EQ(Drawing(), (std::vector<std::string>{"LINE 90,95,0 100,95,0 [0 1 ByLayer]",
                                                 "LINE 90,95,0 90,105,0 [0 2 ByLayer]"}));
}

TEST_F(LoadPdfTest, TheScaleTextAndDimscaleGiveTheInsertScale) {
  SetDimscale(10);
  ASSERT_EQ(Tvx_SetCfgCurStr(L"TvxCurSc", L"1/2"), 1);
  std::wstring file = Definition("sq.pdf", kSquare);
  EXPECT_EQ(Place(file, L"1\n\n0,0\n>> esc\n"), "-5002") << transcript_;
  EXPECT_EQ(Drawing(), (std::vector<std::string>{"LINE 0,0,0 5,0,0 [0 1 ByLayer]", "LINE 0,0,0 0,5,0 [0 2 ByLayer]"}));
  bool logged = false;
  for (const std::wstring& c : tvx_command_log())
    if (c.find(L".-INSERT") != std::wstring::npos && c.find(L"PS 5") != std::wstring::npos) logged = true;
  EXPECT_TRUE(logged);
}

TEST_F(LoadPdfTest, ARightClickAtTheInsertionPointEndsWithoutExploding) {
  std::wstring file = Definition("sq.pdf", kSquare);
  // The preview follows the cursor; the right button under the watch counts as cancel.
  EXPECT_EQ(Place(file, L"\n\n>> move 30,30\n>> click right\n"), "-5002") << transcript_;
  EXPECT_TRUE(Drawing().empty());
  EXPECT_EQ(Tvx_GetCfgCurInt(L"ResultButton", -1), 0);
  EXPECT_EQ(Tvx_GetCfgCurInt(L"CheckRButton", -1), 0);
}

TEST_F(LoadPdfTest, FailedOrEmptyBuildsLeaveTheUsersEntitiesAlone) {
  // The user's own block reference is the drawing's last entity.
  ASSERT_EQ(acedCommandS(RTSTR, L"CIRCLE", RTSTR, L"0,0", RTSTR, L"3", RTNONE), RTNORM);
  ASSERT_EQ(acedCommandS(RTSTR, L"-BLOCK", RTSTR, L"MINE", RTSTR, L"0,0", RTSTR, L"L", RTSTR, L"", RTNONE), RTNORM);
  ASSERT_EQ(acedCommandS(RTSTR, L"-INSERT", RTSTR, L"MINE", RTSTR, L"50,50", RTSTR, L"1", RTSTR, L"1", RTSTR, L"0",
                         RTNONE),
            RTNORM);
  const std::vector<std::string> mine = Drawing();
  ASSERT_EQ(mine.size(), 1u);
  const struct {
    const char* name;
    std::string file;
    std::vector<std::string> added;
  } rows[] = {
      {"nothing drawn", "INS(PXY(1, 1))\n", {}},
      {"a failing statement", "LIN(PXY(0, 0), PXY(1, 0), \"1\", \"BYLAYER\")\nV1 = V2\n",
       {"LINE 0,0,0 1,0,0 [0 1 ByLayer]"}},
  };
  for (const auto& r : rows) {
    SCOPED_TRACE(r.name);
    EXPECT_EQ(Place(Definition("bad.pdf", r.file), L"\n\n0,0\n>> esc\n"), "-5001") << transcript_;
    std::vector<std::string> expected = mine;
    expected.insert(expected.end(), r.added.begin(), r.added.end());
    EXPECT_EQ(Drawing(), expected);
    EXPECT_EQ(Block(), std::vector<std::string>{"<none>"});
    EXPECT_EQ(transcript_.find("目的点"), std::string::npos) << transcript_;
  }
}

TEST_F(LoadPdfTest, AMissingFileOrMissingArgumentsRunNothing) {
  EXPECT_EQ(Place(L"C:\\none\\x.pdf", L""), "-5001") << transcript_;
  EXPECT_NE(transcript_.find("読み込みファイルをオープンできません。"), std::string::npos) << transcript_;
  tvx_events_clear();
  tvx_events_push(L"(LOAD_PDF \"0\" \"x.pdf\")\n");
  tvx_transcript_clear();
  tvx_command_loop(false);
  std::string out = tvx_to_utf8(tvx_transcript());
  EXPECT_EQ(Value(out), "-5001") << out;
  EXPECT_EQ(out.find("読み込み"), std::string::npos) << out;
}

}  // namespace
