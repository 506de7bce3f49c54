#include <gtest/gtest.h>

#include "ed/ed.h"
#include "test_support.h"

namespace {
int Twice() {
  resbuf* a = acedGetArgs();
  if (!a || a->restype != RTSHORT) return RSERR;
  acedRetInt(a->resval.rint * 2);
  return RSRSLT;
}
int Broken() {
  return RSERR;
}
int Pair() {
  resbuf* list = acutBuildList(RTSTR, L"a", RTREAL, 1.5, 0);
  acedRetList(list);
  acutRelRb(list);
  return RSRSLT;
}

class Lisp : public ::testing::Test {
 protected:
  void SetUp() override {
    doc1_ = tvx_doc_new();
    acedDefun(L"twice", 1);
    acedRegFunc(Twice, 1);
    acedDefun(L"broken", 2);
    acedRegFunc(Broken, 2);
    acedDefun(L"pair", 3);
    acedRegFunc(Pair, 3);
  }
  AcApDocument* doc1_ = nullptr;
};
}  // namespace

TEST_F(Lisp, InvokeCallsAFunctionOfTheCurrentDocument) {
  resbuf* args = acutBuildList(RTSTR, L"TWICE", RTSHORT, 21, 0);
  resbuf* result = nullptr;
  ASSERT_EQ(acedInvoke(args, &result), RTNORM);
  ASSERT_NE(result, nullptr);
  EXPECT_EQ(result->restype, RTSHORT);
  EXPECT_EQ(result->resval.rint, 42);
  acutRelRb(result);
  acutRelRb(args);
}

TEST_F(Lisp, InvokeFailsForUnknownOrFailingFunctions) {
  resbuf* result = reinterpret_cast<resbuf*>(1);
  resbuf* unknown = acutBuildList(RTSTR, L"nosuch", 0);
  EXPECT_EQ(acedInvoke(unknown, &result), RTERROR);
  EXPECT_EQ(result, nullptr);
  resbuf* broken = acutBuildList(RTSTR, L"broken", 0);
  EXPECT_EQ(acedInvoke(broken, &result), RTERROR);
  acutRelRb(unknown);
  acutRelRb(broken);
  EXPECT_EQ(acedGetFunCode(), RTERROR);  // no function runs
  EXPECT_EQ(acedRetInt(1), RTERROR);
}

TEST_F(Lisp, FunctionsArePerDocument) {
  AcApDocument* doc2 = tvx_doc_new();  // current now; nothing defined in it
  resbuf* args = acutBuildList(RTSTR, L"twice", RTSHORT, 1, 0);
  resbuf* result = nullptr;
  EXPECT_EQ(acedInvoke(args, &result), RTERROR);
  EXPECT_FALSE(tvx_lisp_defined(L"twice"));
  acDocManager->setCurDocument(doc1_);
  EXPECT_EQ(acedInvoke(args, &result), RTNORM);
  acutRelRb(result);
  EXPECT_EQ(acedUndef(L"twice", 1), RTNORM);
  EXPECT_EQ(acedInvoke(args, &result), RTERROR);
  EXPECT_EQ(acedUndef(L"twice", 1), RTERROR);
  acutRelRb(args);
  (void)doc2;
}

TEST_F(Lisp, SymbolsArePerDocumentAndCopied) {
  ads_point p = {1, 2, 3};
  resbuf* v = acutBuildList(RT3DPOINT, p, 0);
  ASSERT_EQ(acedPutSym(L"TvxGlobalPt2002", v), RTNORM);
  acutRelRb(v);
  resbuf* out = nullptr;
  ASSERT_EQ(acedGetSym(L"tvxglobalpt2002", &out), RTNORM);
  ASSERT_NE(out, nullptr);
  EXPECT_EQ(out->restype, RT3DPOINT);
  EXPECT_DOUBLE_EQ(out->resval.rpoint[2], 3.0);
  acutRelRb(out);
  tvx_doc_new();
  ASSERT_EQ(acedGetSym(L"TvxGlobalPt2002", &out), RTNORM);
  EXPECT_EQ(out->restype, RTNIL);
  acutRelRb(out);
}

TEST_F(Lisp, EvaluatorCallsDefinedFunctionsAndBuiltins) {
  struct Case {
    const wchar_t* text;
    const wchar_t* printed;
  };
  const Case cases[] = {
      {L"(twice 4)", L"8"},
      {L"(TWICE (+ 1 2))", L"6"},
      {L"(pair)", L"(\"a\" 1.5)"},
      {L"(+ 1 2.5)", L"3.5"},
      {L"(/ 1 3)", L"0"},
      {L"(setq _dwgscl 50)", L"50"},
      {L"!_dwgscl", L"50"},
      {L"(list 1 \"a b\" nil T)", L"(1 \"a b\" nil T)"},
      {L"'(1 2)", L"(1 2)"},
      {L"(getvar \"LUNITS\")", L"2"},
      {L"(car '(1 2 3))", L"1"},
      {L"(cdr '(1 2 3))", L"(2 3)"},
      {L"(nth 2 '(\"a\" \"b\" \"c\"))", L"\"c\""},
      {L"(strcat \"TVX\" \"_\" (itoa 12))", L"\"TVX_12\""},
      {L"(atoi \"42abc\")", L"42"},
      {L"(rtos 2.5)", L"\"2.5000\""},
      {L"(rtos 1.23456 2 2)", L"\"1.23\""},
      {L"(if (= 1 1.0) \"yes\" \"no\")", L"\"yes\""},
      {L"(if (eq \"a\" \"b\") 1)", L"nil"},
      {L"(progn (setq a 1) (+ a 1))", L"2"},
      {L"(and T nil)", L"nil"},
      {L"(equal 1.0 1.05 0.1)", L"T"},
      {L"(length '(1 2 3 4))", L"4"},
  };
  for (const Case& c : cases) {
    resbuf* result = nullptr;
    ASSERT_EQ(tvx_lisp_eval(c.text, &result), RTNORM) << c.text;
    EXPECT_EQ(tvx_lisp_format(result), c.printed) << c.text;
    acutRelRb(result);
  }
}

TEST_F(Lisp, EvaluatorReportsErrors) {
  tvx_transcript_clear();
  const wchar_t* bad[] = {L"(nosuchfn 1)", L"(twice 1", L"(broken)", L"(+ 1 \"a\")", L"(/ 1 0)"};
  for (const wchar_t* text : bad) {
    resbuf* result = nullptr;
    EXPECT_EQ(tvx_lisp_eval(text, &result), RTERROR) << text;
    EXPECT_EQ(result, nullptr);
  }
  EXPECT_NE(tvx_transcript().find(L"no function definition: NOSUCHFN"), std::wstring::npos);
}

TEST_F(Lisp, ListsOfTwoOrThreeNumbersTravelAsPoints) {
  static int seenType = 0;
  acedDefun(L"probe", 9);
  acedRegFunc(
      [] {
        resbuf* a = acedGetArgs();
        seenType = a ? a->restype : 0;
        acedRetNil();
        return RSRSLT;
      },
      9);
  resbuf* result = nullptr;
  ASSERT_EQ(tvx_lisp_eval(L"(probe '(1 2 3))", &result), RTNORM);
  EXPECT_EQ(seenType, RT3DPOINT);
  ASSERT_EQ(tvx_lisp_eval(L"(probe '(1.0 2))", &result), RTNORM);
  EXPECT_EQ(seenType, RTPOINT);
  ASSERT_EQ(tvx_lisp_eval(L"(probe '(1 \"x\"))", &result), RTNORM);
  EXPECT_EQ(seenType, RTLB);
}

TEST_F(Lisp, LoadEvaluatesAFileOnTheSupportPathAndFailsClearly) {
  std::string dir = tvxtest::SandboxDir() + "/lisp";
  tvxtest::WriteFile(dir + "/tvxinit.lsp", "(setq _tx 5) ; a comment\n(twice _tx)\n");
  acedSetEnv(L"ACAD", tvx_to_windows(dir).c_str());
  resbuf* result = nullptr;
  ASSERT_EQ(tvx_lisp_eval(L"(load \"TVXINIT\")", &result), RTNORM);
  EXPECT_EQ(tvx_lisp_format(result), L"10");
  acutRelRb(result);
  tvx_transcript_clear();
  EXPECT_EQ(tvx_lisp_eval(L"(load \"nosuch\")", &result), RTERROR);
  EXPECT_NE(tvx_transcript().find(L"LOAD failed: \"nosuch\""), std::wstring::npos);
  ASSERT_EQ(tvx_lisp_eval(L"(load \"nosuch\" \"missing\")", &result), RTNORM);
  EXPECT_EQ(tvx_lisp_format(result), L"\"missing\"");
  acutRelRb(result);
  EXPECT_EQ(tvx_lisp_load_log().size(), 3u);
}

TEST_F(Lisp, CommandRunsHostCommandsWithTokenRules) {
  resbuf* result = nullptr;
  ASSERT_EQ(tvx_lisp_eval(L"(command \"_.SETVAR\" \"USERI4\" 9)", &result), RTNORM);
  EXPECT_EQ(tvx_sysvar_int(L"USERI4"), 9);
  EXPECT_EQ(tvx_lisp_eval(L"(command \"NOSUCH\")", &result), RTERROR);
}

TEST_F(Lisp, CalculatorThroughInvoke) {
  struct Case {
    const wchar_t* expr;
    int type;
    double value;
  };
  const Case cases[] = {
      {L"1/3", RTSHORT, 0},     {L"1.0/3.0", RTREAL, 1.0 / 3}, {L"10.0/4.0", RTREAL, 2.5},
      {L"2+3*4", RTSHORT, 14},  {L"(2+3)*4", RTSHORT, 20},     {L"-2^2", RTSHORT, 4},
      {L"2^3^2", RTSHORT, 512}, {L"100000*3", RTLONG, 300000}, {L"1.5e+2", RTREAL, 150},
      {L"2*0", RTSHORT, 0},     {L" 7 - -2 ", RTSHORT, 9},
  };
  for (const Case& c : cases) {
    resbuf* args = acutBuildList(RTSTR, L"CAL", RTSTR, c.expr, 0);
    resbuf* result = nullptr;
    ASSERT_EQ(acedInvoke(args, &result), RTNORM) << c.expr;
    acutRelRb(args);
    ASSERT_NE(result, nullptr) << c.expr;
    EXPECT_EQ(result->restype, c.type) << c.expr;
    double v = result->restype == RTSHORT  ? result->resval.rint
               : result->restype == RTLONG ? result->resval.rlong
                                           : result->resval.rreal;
    EXPECT_DOUBLE_EQ(v, c.value) << c.expr;
    acutRelRb(result);
  }
  for (const wchar_t* bad : {L"1/0", L"2+", L"abc", L"(1"}) {
    resbuf* args = acutBuildList(RTSTR, L"cal", RTSTR, bad, 0);
    resbuf* result = reinterpret_cast<resbuf*>(1);
    EXPECT_EQ(acedInvoke(args, &result), RTNORM) << bad;  // succeeds without a value
    EXPECT_EQ(result, nullptr) << bad;
    acutRelRb(args);
  }
  tvx_set_cal_available(false);
  resbuf* args = acutBuildList(RTSTR, L"CAL", RTSTR, L"1", 0);
  resbuf* result = nullptr;
  EXPECT_EQ(acedInvoke(args, &result), RTERROR);
  acutRelRb(args);
}

TEST_F(Lisp, ColourDialogAnswersFromTheStreamOrCancels) {
  tvx_events_clear();
  tvx_events_push(L">> color 3\n");
  resbuf* args = acutBuildList(RTSTR, L"acad_colordlg", RTSHORT, 1, 0);
  resbuf* result = nullptr;
  ASSERT_EQ(acedInvoke(args, &result), RTNORM);
  ASSERT_NE(result, nullptr);
  EXPECT_EQ(result->restype, RTSHORT);
  EXPECT_EQ(result->resval.rint, 3);
  acutRelRb(result);
  result = nullptr;
  ASSERT_EQ(acedInvoke(args, &result), RTNORM);  // no answer: cancelled, nil
  EXPECT_EQ(result, nullptr);
  acutRelRb(args);
}
