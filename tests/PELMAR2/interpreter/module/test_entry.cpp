// Lodrane as the host sees it: its LISP functions in every drawing until the module unloads, and the
// string prompt of PelmarAds_GetString.
#include "lodrane_fixture.h"

using lodtest::LodraneTest;

namespace {

bool Defined(const wchar_t* name) {
  resbuf* call = acutBuildList(RTSTR, name, RTSTR, L"", RTNONE);
  resbuf* result = nullptr;
  tvx_events_clear();
  tvx_events_push(L">> esc\n");
  int rc = acedInvoke(call, &result);
  acutRelRb(call);
  acutRelRb(result);
  tvx_events_clear();
  return rc == RTNORM;
}

TEST_F(LodraneTest, DefinesItsLispFunctionsInEveryDrawing) {
  for (const wchar_t* name : {L"PelmarAds_GetString", L"PelmarAds_"}) EXPECT_TRUE(Defined(name));
  AcApDocument* second = tvx_doc_new();
  ASSERT_NE(second, nullptr);
  EXPECT_TRUE(Defined(L"PelmarAds_GetString"));
  tvx_doc_close(second);
  EXPECT_TRUE(Defined(L"PelmarAds_"));
  ASSERT_EQ(acedArxUnload(L"Lodrane.arx"), RTNORM);
  EXPECT_FALSE(Defined(L"PelmarAds_GetString"));
}

TEST_F(LodraneTest, GetStringAnswersTheTextOrNil) {
  const struct {
    const char* name;
    std::wstring typed;
    std::string value;
  } rows[] = {
      {"a word", L"(PelmarAds_GetString \"名前: \")\nABC\n", "\"ABC\""},
      {"the second name", L"(PelmarAds_ \"名前: \")\nxyz\n", "\"xyz\""},
      {"a blank ends the answer", L"(PelmarAds_GetString \"名前: \")\nab cd\n", "\"ab\""},
      {"not a string", L"(PelmarAds_GetString 5)\n", "nil"},
      {"Esc", L"(PelmarAds_GetString \"名前: \")\n>> esc\n", "nil"},
  };
  for (const auto& r : rows) {
    SCOPED_TRACE(r.name);
    tvx_events_clear();
    tvx_events_push(r.typed);
    tvx_transcript_clear();
    tvx_command_loop(false);
    std::string out = tvx_to_utf8(tvx_transcript());
    EXPECT_NE(out.find("\n" + r.value), std::string::npos) << out;
  }
}

// A name the module defined under a code its table lacks reaches the entry point all the same.
TEST_F(LodraneTest, AnUnknownFunctionCodeFailsWithoutRunningAHandler) {
  {
    TvxModuleScope scope(GetModuleHandleW(L"Lodrane.arx"));
    ASSERT_EQ(acedDefun(L"PELMARADS_NONE", 3), RTNORM);
  }
  resbuf* call = acutBuildList(RTSTR, L"PelmarAds_None", RTSTR, L"名前: ", RTNONE);
  resbuf* result = nullptr;
  tvx_events_clear();
  tvx_events_push(L"ABC\n");
  tvx_transcript_clear();
  acedInvoke(call, &result);
  acutRelRb(call);
  std::string out = tvx_to_utf8(tvx_transcript());
  EXPECT_NE(out.find("Received nonexistent function code."), std::string::npos) << out;
  // No prompt was put and no answer given.
  EXPECT_EQ(out.find("名前: "), std::string::npos) << out;
  EXPECT_EQ(result, nullptr);
  acutRelRb(result);
  tvx_events_clear();
}

}  // namespace
