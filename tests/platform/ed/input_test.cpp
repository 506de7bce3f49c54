#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "ed/ed.h"
#include "mfc/ui_events.h"

namespace {
class Input : public ::testing::Test {
 protected:
  void SetUp() override {
    tvx_doc_new();
    tvx_events_clear();
    tvx_transcript_clear();
  }
  static void Feed(const wchar_t* text) {
    tvx_events_clear();
    tvx_events_push(text);
  }
};
}  // namespace

TEST_F(Input, PointAnswerGrammar) {
  struct Case {
    const wchar_t* answer;
    double x, y, z;
  };
  // LASTPOINT is 10,20,0 before each answer.
  const Case cases[] = {
      {L"1,2", 1, 2, 0}, {L"1.5,-2,3", 1.5, -2, 3}, {L"@5,5", 15, 25, 0},   {L"@10<90", 10, 30, 0},
      {L"@", 10, 20, 0}, {L"10<0", 10, 0, 0},       {L"@1,1,1", 11, 21, 1},
  };
  for (const Case& c : cases) {
    ads_point last = {10, 20, 0};
    resbuf* lp = acutBuildList(RT3DPOINT, last, 0);
    tvx_sysvar_set_internal(L"LASTPOINT", lp, false);
    acutRelRb(lp);
    Feed(c.answer);
    ads_point p;
    ASSERT_EQ(acedGetPoint(nullptr, L"\n点: ", p), RTNORM) << c.answer;
    EXPECT_NEAR(p[0], c.x, 1e-9) << c.answer;
    EXPECT_NEAR(p[1], c.y, 1e-9) << c.answer;
    EXPECT_NEAR(p[2], c.z, 1e-9) << c.answer;
  }
}

TEST_F(Input, PointRepromptsEnterKeywordCancelAndPick) {
  Feed(L"abc 3,4");
  ads_point p;
  ASSERT_EQ(acedGetPoint(nullptr, L"\n始点: ", p), RTNORM);
  EXPECT_EQ(tvx_transcript(), L"\n始点: abc\n点またはオプション キーワードが必要です。\n始点: 3,4");
  EXPECT_EQ(tvx_sysvar_string(L"LASTPROMPT"), L"始点: ");
  resbuf lp{};
  acedGetVar(L"LASTPOINT", &lp);
  EXPECT_DOUBLE_EQ(lp.resval.rpoint[0], 0);  // a module's point input leaves LASTPOINT alone

  Feed(L"\n");
  EXPECT_EQ(acedGetPoint(nullptr, L"p", p), RTNONE);
  Feed(L"\n5,5");
  acedInitGet(RSG_NONULL, nullptr);
  EXPECT_EQ(acedGetPoint(nullptr, L"p", p), RTNORM);

  Feed(L"cl");
  acedInitGet(0, L"Close Undo");
  ASSERT_EQ(acedGetPoint(nullptr, L"p", p), RTKWORD);
  ACHAR kw[32];
  ASSERT_EQ(acedGetInput(kw), RTNORM);
  EXPECT_STREQ(kw, L"Close");

  Feed(L">> esc\n");
  EXPECT_EQ(acedGetPoint(nullptr, L"p", p), RTCAN);
  Feed(L">> move 1,1\n>> click left 7,8\n");
  ASSERT_EQ(acedGetPoint(nullptr, L"p", p), RTNORM);
  EXPECT_DOUBLE_EQ(p[0], 7);
  EXPECT_DOUBLE_EQ(p[1], 8);
  Feed(L">> click right\n");
  EXPECT_EQ(acedGetPoint(nullptr, L"p", p), RTNONE);
  Feed(L"");
  tvx_events_clear();
  EXPECT_EQ(acedGetPoint(nullptr, L"p", p), RTCAN);  // the stream ended: cancelled, never hangs
  EXPECT_TRUE(tvx_input_ended_while_waiting());
}

TEST_F(Input, KeywordMatchingRules) {
  struct Case {
    const wchar_t* list;
    const wchar_t* typed;
    const wchar_t* expected;  // null: no match
  };
  const Case cases[] = {
      {L"Text Dimension Hatch dRaft All", L"t", L"Text"},
      {L"Text Dimension Hatch dRaft All", L"dim", L"Dimension"},
      {L"Text Dimension Hatch dRaft All", L"r", L"dRaft"},
      {L"Text Dimension Hatch dRaft All", L"draft", L"dRaft"},
      {L"Text Dimension Hatch dRaft All", L"dr", nullptr},
      {L"0 1 ON OF OFF", L"of", L"OF"},
      {L"0 1 ON OF OFF", L"OFF", L"OFF"},
      {L"0 1 ON OF OFF", L"o", nullptr},
      {L"LType Color", L"lty", L"LType"},
      {L"LType Color", L"l", nullptr},
      {L"Yes No _ Yes No", L"_no", L"No"},
      {L"Hai Iie _ Yes No", L"h", L"Yes"},  // the global name is what acedGetInput gives
  };
  for (const Case& c : cases) {
    Feed(c.typed);
    acedInitGet(0, c.list);
    ACHAR out[64];
    int rc = acedGetKword(L"k", out);
    if (c.expected) {
      ASSERT_EQ(rc, RTNORM) << c.list << " / " << c.typed;
      EXPECT_STREQ(out, c.expected) << c.list << " / " << c.typed;
    } else {
      EXPECT_EQ(rc, RTCAN) << c.list << " / " << c.typed;  // re-prompted, then the stream ended
      EXPECT_NE(tvx_transcript().find(L"オプション キーワードが無効です。"), std::wstring::npos);
    }
  }
}

TEST_F(Input, NumbersWithFlagsAndReprompts) {
  Feed(L"x -1 0 2.5");
  acedInitGet(RSG_NONEG | RSG_NOZERO, nullptr);
  double r = 0;
  ASSERT_EQ(acedGetReal(L"\n値: ", &r), RTNORM);
  EXPECT_DOUBLE_EQ(r, 2.5);
  EXPECT_EQ(tvx_transcript(),
            L"\n値: x\n数値またはオプション キーワードが必要です。\n値: -1\n値は正でなければなりません。"
            L"\n値: 0\n値は 0 以外でなければなりません。\n値: 2.5");
  Feed(L"1.5 40000 12");
  int i = 0;
  ASSERT_EQ(acedGetInt(L"n", &i), RTNORM);
  EXPECT_EQ(i, 12);
  Feed(L"A");
  acedInitGet(0, L"All");
  EXPECT_EQ(acedGetInt(L"n", &i), RTKWORD);
  Feed(L"anything");
  acedInitGet(RSG_OTHER, nullptr);
  EXPECT_EQ(acedGetReal(L"n", &r), RTKWORD);
  ACHAR text[16];
  acedGetInput(text);
  EXPECT_STREQ(text, L"anything");
}

TEST_F(Input, DistancesAndAngles) {
  ads_point base = {0, 0, 0};
  double v = 0;
  Feed(L"3,4");
  ASSERT_EQ(acedGetDist(base, L"d", &v), RTNORM);
  EXPECT_DOUBLE_EQ(v, 5);
  Feed(L"1,1 4,5");  // two points when there is no base
  ASSERT_EQ(acedGetDist(nullptr, L"d", &v), RTNORM);
  EXPECT_DOUBLE_EQ(v, 5);
  Feed(L"12.5");
  ASSERT_EQ(acedGetDist(nullptr, L"d", &v), RTNORM);
  EXPECT_DOUBLE_EQ(v, 12.5);
  Feed(L"90");
  ASSERT_EQ(acedGetAngle(nullptr, L"a", &v), RTNORM);
  EXPECT_NEAR(v, M_PI / 2, 1e-12);
  Feed(L"0,1");
  ASSERT_EQ(acedGetAngle(base, L"a", &v), RTNORM);
  EXPECT_NEAR(v, M_PI / 2, 1e-12);
  Feed(L"-90");
  ASSERT_EQ(acedGetOrient(nullptr, L"a", &v), RTNORM);
  EXPECT_NEAR(v, 3 * M_PI / 2, 1e-12);
}

TEST_F(Input, StringsWithAndWithoutSpaces) {
  Feed(L"one two\nthree four\n");
  ACHAR buf[32];
  ASSERT_EQ(acedGetString(0, L"s", buf), RTNORM);
  EXPECT_STREQ(buf, L"one");
  ASSERT_EQ(acedGetString(0, L"s", buf), RTNORM);
  EXPECT_STREQ(buf, L"two");
  ASSERT_EQ(acedGetString(1, L"s", buf), RTNORM);
  EXPECT_STREQ(buf, L"three four");
  Feed(L"abcdefgh");
  ACHAR small[4];
  EXPECT_EQ(acedGetString(1, L"s", small), RTINPUTTRUNCATED);
  EXPECT_STREQ(small, L"abc");
  Feed(L"x\x03y");
  EXPECT_EQ(acedGetString(1, L"s", buf), RTCAN);  // a typed Ctrl+C cancels
}

TEST_F(Input, UserBreakSeesAPendingEsc) {
  Feed(L">> esc\nX");
  EXPECT_TRUE(acedUsrBrk());
  EXPECT_FALSE(acedUsrBrk());
}

TEST_F(Input, EscInAModuleCommandCancelsTheRequestAndTheCommandEnds) {
  struct R : AcEditorReactor {
    std::wstring log;
    void commandCancelled(const ACHAR* c) override { log += L"cancelled:" + std::wstring(c); }
    void commandEnded(const ACHAR* c) override { log += L"ended:" + std::wstring(c); }
  } r;
  acedEditor->addReactor(&r);
  acedRegCmds->addCommand(L"G", L"TVX_ASK", L"TVX_ASK", 0, [] {
    ads_point p;
    acedGetPoint(nullptr, L"\n点: ", p);
  });
  Feed(L"TVX_ASK\n>> esc\n");
  EXPECT_EQ(tvx_command_loop(true), RTNORM);
  acedEditor->removeReactor(&r);
  EXPECT_EQ(r.log, L"ended:TVX_ASK");
}

TEST_F(Input, ScriptEndingWhileACommandWaitsIsAnError) {
  acedRegCmds->addCommand(L"G", L"TVX_WAIT", L"TVX_WAIT", 0, [] {
    ads_point p;
    acedGetPoint(nullptr, L"\n点: ", p);
  });
  tvx_input_reset_ended();
  Feed(L"TVX_WAIT\n");
  EXPECT_EQ(tvx_command_loop(true), RTERROR);
  EXPECT_NE(tvx_command_loop_error().find(L"TVX_WAIT"), std::wstring::npos);
}

TEST_F(Input, KeyPressesReachTheFiltersAsKeysAndCharacters) {
  // An edit fed through a message filter (the GUI's text line) deletes on Backspace's character,
  // as the OS's translation gives it; keys without a character give none.
  static std::vector<WPARAM> chars;
  chars.clear();
  auto filter = [](MSG* m) {
    if (m->message == 0x0102) chars.push_back(m->wParam);
    return false;
  };
  ASSERT_TRUE(acedRegisterFilterWinMsg(filter));
  acedRegCmds->addCommand(L"G", L"TVX_KEYS", L"TVX_KEYS", 0, [] {
    ads_point p;
    acedGetPoint(nullptr, L"\n点: ", p);
  });
  Feed(L"TVX_KEYS\n>> key press a\n>> key press backspace\n>> key press left\n>> key press 7\n1,1\n");
  EXPECT_EQ(tvx_command_loop(true), RTNORM) << tvx_command_loop_error();
  acedRemoveFilterWinMsg(filter);
  EXPECT_EQ(chars, (std::vector<WPARAM>{L'a', 0x08, L'7'}));
}

TEST_F(Input, UiEventPostsCtrlCThroughCopyDataAndTheCommandAsksAgain) {
  // A window-message filter stands for a dialog's handler: on the F5 key it sends the main window
  // WM_COPYDATA with Ctrl+C, which cancels the waiting point request; the command then asks again.
  static int asks = 0;
  static double x = 0;
  asks = 0;
  auto filter = [](MSG* m) {
    if (m->message == 0x0100 && m->wParam == 0x74) {
      static const wchar_t text[] = L"\x03";
      COPYDATASTRUCT cds{1, static_cast<DWORD>(sizeof(text)), const_cast<wchar_t*>(text)};
      tvx_deliver_copydata(nullptr, &cds);
      return true;
    }
    return false;
  };
  ASSERT_TRUE(acedRegisterFilterWinMsg(filter));
  acedRegCmds->addCommand(L"G", L"TVX_AGAIN", L"TVX_AGAIN", 0, [] {
    for (int round = 0; round < 3; ++round) {
      ++asks;
      ads_point p;
      int rc = acedGetPoint(nullptr, L"\n点: ", p);
      if (rc == RTNORM) {
        x = p[0];
        return;
      }
      if (rc != RTCAN) return;
    }
  });
  Feed(L"TVX_AGAIN\n>> key press f5\n8,1\n");
  EXPECT_EQ(tvx_command_loop(true), RTNORM) << tvx_command_loop_error();
  acedRemoveFilterWinMsg(filter);
  EXPECT_EQ(asks, 2);
  EXPECT_DOUBLE_EQ(x, 8);
}
