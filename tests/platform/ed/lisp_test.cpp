/*
 * Tests the LISP evaluator, the function table behind acedInvoke, symbols, file loading, the CAL
 * calculator and the colour dialog. The fixture opens a new drawing and defines three native
 * functions in it, so a test can reach the same function through acedInvoke or through the text of
 * an expression. Results come back as resbuf chains that the caller releases with acutRelRb. Error
 * texts are read from the transcript, which a test clears first when it looks for a message.
 * Expression tables go through ExpectPrinted, calculator tables through Calculate.
 */
#include <gtest/gtest.h>

#include <string>
#include <tuple>
#include <vector>

#include "ed/ed.h"
#include "test_support.h"

namespace {
// Accepts only a short as its first argument; with no argument or another type it returns RSERR,
// which the invoking side sees as RTERROR. An argument of 21 comes back as 42.
int Twice() {
  resbuf* a = acedGetArgs();
  if (!a || a->restype != RTSHORT) return RSERR;
  acedRetInt(a->resval.rint * 2);
  return RSRSLT;
}
// Fails without giving back a value, so tests can see RSERR turn into RTERROR.
int Broken() {
  return RSERR;
}
int Pair() {
  // The closing 0 ends the variadic list of type and value pairs; without it acutBuildList would
  // read past the arguments.
  resbuf* list = acutBuildList(RTSTR, L"a", RTREAL, 1.5, 0);
  acedRetList(list);
  // Released straight after acedRetList, so the returned value must not depend on this chain:
  // (pair) still has to print ("a" 1.5).
  acutRelRb(list);
  return RSRSLT;
}

class Lisp : public ::testing::Test {
 protected:
  void SetUp() override {
    // Comes before the definitions because they go to the current document, and a new document
    // becomes current.
    doc1_ = tvx_doc_new();
    // The code ties a LISP name to its handler: acedDefun and acedRegFunc must be given the same
    // number, here 1 for twice.
    acedDefun(L"twice", 1);
    acedRegFunc(Twice, 1);
    acedDefun(L"broken", 2);
    acedRegFunc(Broken, 2);
    acedDefun(L"pair", 3);
    acedRegFunc(Pair, 3);
  }
  // Kept so that a test can make this drawing current again after opening another.
  AcApDocument* doc1_ = nullptr;
};

// Each expression evaluates and prints as given.
struct Printed {
  const wchar_t* text;
  const wchar_t* printed;
};
// Cases run in order in one document, so a symbol set by one is visible to the next. A failed
// evaluation ends this helper and skips its remaining cases, but the calling test goes on.
void ExpectPrinted(const std::vector<Printed>& cases) {
  for (const Printed& c : cases) {
    resbuf* result = nullptr;
    ASSERT_EQ(tvx_lisp_eval(c.text, &result), RTNORM) << c.text;
    EXPECT_EQ(tvx_lisp_format(result), c.printed) << c.text;
    acutRelRb(result);
  }
}

// CAL's answer: its type (0 for no value) and number.
int Calculate(const std::wstring& expr, double* value) {
  // Leaves *value untouched when CAL gives no value, so the caller has to initialise it.
  resbuf* args = acutBuildList(RTSTR, L"CAL", RTSTR, expr.c_str(), 0);
  resbuf* result = nullptr;
  // Only the first 40 characters are shown, because some tests pass expressions of 100,000
  // characters.
  EXPECT_EQ(acedInvoke(args, &result), RTNORM) << expr.substr(0, 40);
  acutRelRb(args);
  if (!result) return 0;
  // The type is copied out because the chain is released before the return; it also selects the
  // union member that may be read.
  int type = result->restype;
  *value = type == RTSHORT ? result->resval.rint : type == RTLONG ? result->resval.rlong : result->resval.rreal;
  acutRelRb(result);
  return type;
}
}  // namespace

TEST_F(Lisp, InvokeCallsAFunctionOfTheCurrentDocument) {
  // The name is in upper case although it was defined as "twice": the lookup ignores case.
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
  // A junk non-null pointer proves that a failing acedInvoke sets the result to null itself;
  // starting from nullptr, the check below would pass even if nothing were written.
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
  // One argument chain serves three invokes and is released once at the end, so acedInvoke must
  // leave its ownership with the caller.
  resbuf* args = acutBuildList(RTSTR, L"twice", RTSHORT, 1, 0);
  resbuf* result = nullptr;
  EXPECT_EQ(acedInvoke(args, &result), RTERROR);
  EXPECT_FALSE(tvx_lisp_defined(L"twice"));
  acDocManager->setCurDocument(doc1_);
  EXPECT_EQ(acedInvoke(args, &result), RTNORM);
  acutRelRb(result);
  EXPECT_EQ(acedUndef(L"twice", 1), RTNORM);
  EXPECT_EQ(acedInvoke(args, &result), RTERROR);
  // The first removal took the definition away, so a second finds nothing and fails.
  EXPECT_EQ(acedUndef(L"twice", 1), RTERROR);
  acutRelRb(args);
  (void)doc2;
}

// The same name asked again is answered for the drawing current now and its functions as they
// are now: another drawing, a definition, a removal, a drawing closed.
TEST_F(Lisp, DefinedFollowsTheCurrentDrawingAndItsFunctions) {
  EXPECT_TRUE(tvx_lisp_defined(L"twice"));
  AcApDocument* doc2 = tvx_doc_new();
  EXPECT_FALSE(tvx_lisp_defined(L"twice"));
  // Code 7 has no handler registered, yet the name counts as defined: the answer depends on the
  // definition alone.
  acedDefun(L"twice", 7);
  EXPECT_TRUE(tvx_lisp_defined(L"twice"));
  EXPECT_EQ(acedUndef(L"twice", 7), RTNORM);
  EXPECT_FALSE(tvx_lisp_defined(L"twice"));
  acDocManager->setCurDocument(doc1_);
  EXPECT_TRUE(tvx_lisp_defined(L"twice"));
  EXPECT_EQ(acedUndef(L"twice", 1), RTNORM);
  EXPECT_FALSE(tvx_lisp_defined(L"twice"));
  tvx_doc_close(doc2);
  // By now the name is gone from doc1_ and doc2 is closed. The new drawing starts without it and
  // must answer true once it is defined there, so a remembered "no" would fail the last check.
  AcApDocument* doc3 = tvx_doc_new();
  EXPECT_FALSE(tvx_lisp_defined(L"twice"));
  acedDefun(L"twice", 1);
  EXPECT_TRUE(tvx_lisp_defined(L"twice"));
  (void)doc3;
}

TEST_F(Lisp, SymbolsArePerDocumentAndCopied) {
  ads_point p = {1, 2, 3};
  resbuf* v = acutBuildList(RT3DPOINT, p, 0);
  ASSERT_EQ(acedPutSym(L"TvxGlobalPt2002", v), RTNORM);
  // Released before the symbol is read back, so the value found below must be the symbol table's
  // own copy.
  acutRelRb(v);
  resbuf* out = nullptr;
  // Symbol names ignore case too: the value was stored under a mixed-case name.
  ASSERT_EQ(acedGetSym(L"tvxglobalpt2002", &out), RTNORM);
  ASSERT_NE(out, nullptr);
  EXPECT_EQ(out->restype, RT3DPOINT);
  EXPECT_DOUBLE_EQ(out->resval.rpoint[2], 3.0);
  acutRelRb(out);
  // The new drawing becomes current. A symbol unknown there is no failure: the call returns RTNORM
  // with an RTNIL node.
  tvx_doc_new();
  ASSERT_EQ(acedGetSym(L"TvxGlobalPt2002", &out), RTNORM);
  EXPECT_EQ(out->restype, RTNIL);
  acutRelRb(out);
}

TEST_F(Lisp, EvaluatorCallsDefinedFunctionsAndBuiltins) {
  // Order matters where one case sets a symbol and the next reads it, as with _dwgscl. The texts
  // fix types as well as values: two integers divide as integers, so (/ 1 3) prints 0, while one
  // real operand makes (+ 1 2.5) a real. substr counts characters from 1, so position 5 of
  // TVX_DIMLIN starts DIMLIN, and a start just past the end gives an empty string, not an error.
  ExpectPrinted({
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
      {L"(substr \"TVX_DIMLIN\" 5)", L"\"DIMLIN\""},
      {L"(substr \"TVX_DIMLIN\" 1 3)", L"\"TVX\""},
      {L"(substr \"図面枠\" 2 1)", L"\"面\""},
      {L"(substr \"abc\" 4)", L"\"\""},
      {L"(substr \"abc\" 2 0)", L"\"\""},
      {L"(1+ 9)", L"10"},
      {L"(1- 2.5)", L"1.5"},
      {L"(1+ 2147483647)", L"-2147483648"},
      {L"(atoi \"42abc\")", L"42"},
      {L"(rtos 2.5)", L"\"2.5000\""},
      {L"(rtos 1.23456 2 2)", L"\"1.23\""},
      {L"(if (= 1 1.0) \"yes\" \"no\")", L"\"yes\""},
      {L"(if (eq \"a\" \"b\") 1)", L"nil"},
      {L"(progn (setq a 1) (+ a 1))", L"2"},
      {L"(and T nil)", L"nil"},
      {L"(equal 1.0 1.05 0.1)", L"T"},
      {L"(length '(1 2 3 4))", L"4"},
  });
}

TEST_F(Lisp, EvaluatorReportsErrors) {
  tvx_transcript_clear();
  const wchar_t* bad[] = {L"(nosuchfn 1)", L"(twice 1", L"(broken)", L"(+ 1 \"a\")", L"(/ 1 0)",
                          L"(substr \"abc\" 0)", L"(substr \"abc\" 1 -1)", L"(1+ \"a\")"};
  for (const wchar_t* text : bad) {
    resbuf* result = nullptr;
    EXPECT_EQ(tvx_lisp_eval(text, &result), RTERROR) << text;
    EXPECT_EQ(result, nullptr);
  }
  // The message shows the name in upper case though the expression has it in lower case. The
  // transcript holds the output of the whole loop, hence a search and not an exact comparison.
  EXPECT_NE(tvx_transcript().find(L"no function definition: NOSUCHFN"), std::wstring::npos);
}

TEST_F(Lisp, ListsOfTwoOrThreeNumbersTravelAsPoints) {
  // Static, so that the lambda can use it without a capture and still convert to a plain function
  // pointer.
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
  // Integers are enough to make a point: three numbers arrive as RT3DPOINT, two as RTPOINT even
  // when integer and real are mixed. One string among them keeps the list a list, which starts
  // with RTLB.
  ASSERT_EQ(tvx_lisp_eval(L"(probe '(1 2 3))", &result), RTNORM);
  EXPECT_EQ(seenType, RT3DPOINT);
  ASSERT_EQ(tvx_lisp_eval(L"(probe '(1.0 2))", &result), RTNORM);
  EXPECT_EQ(seenType, RTPOINT);
  ASSERT_EQ(tvx_lisp_eval(L"(probe '(1 \"x\"))", &result), RTNORM);
  EXPECT_EQ(seenType, RTLB);
}

TEST_F(Lisp, LoadEvaluatesAFileOnTheSupportPathAndFailsClearly) {
  std::string dir = tvxtest::SandboxDir() + "/lisp";
  // load returns the value of the last expression in the file: _tx is 5, so (twice _tx) gives 10.
  // The text after the semicolon must be skipped for the second line to be reached properly.
  tvxtest::WriteFile(dir + "/tvxinit.lsp", "(setq _tx 5) ; a comment\n(twice _tx)\n");
  acedSetEnv(L"ACAD", tvx_to_windows(dir).c_str());
  resbuf* result = nullptr;
  // The name has neither the extension nor the case of the file on disk, and must still find it.
  ASSERT_EQ(tvx_lisp_eval(L"(load \"TVXINIT\")", &result), RTNORM);
  EXPECT_EQ(tvx_lisp_format(result), L"10");
  acutRelRb(result);
  tvx_transcript_clear();
  EXPECT_EQ(tvx_lisp_eval(L"(load \"nosuch\")", &result), RTERROR);
  EXPECT_NE(tvx_transcript().find(L"LOAD failed: \"nosuch\""), std::wstring::npos);
  // With a second argument, a file that is not found yields that argument as the value, and the
  // call succeeds.
  ASSERT_EQ(tvx_lisp_eval(L"(load \"nosuch\" \"missing\")", &result), RTNORM);
  EXPECT_EQ(tvx_lisp_format(result), L"\"missing\"");
  acutRelRb(result);
  // Failed attempts are logged too: one load that found its file and two that did not.
  EXPECT_EQ(tvx_lisp_load_log().size(), 3u);
}

TEST_F(Lisp, CommandRunsHostCommandsWithTokenRules) {
  resbuf* result = nullptr;
  // The strings and numbers after the command name answer its prompts in turn: first the variable,
  // then its new value.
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
  // An integer result is RTSHORT if it fits 16 bits and RTLONG otherwise, so 100000*3 is long;
  // real operands give RTREAL. Unary minus binds tighter than ^, so -2^2 is (-2)^2 = 4, and ^
  // groups from the right, so 2^3^2 is 2^9 = 512.
  const Case cases[] = {
      {L"1/3", RTSHORT, 0},     {L"1.0/3.0", RTREAL, 1.0 / 3}, {L"10.0/4.0", RTREAL, 2.5},
      {L"2+3*4", RTSHORT, 14},  {L"(2+3)*4", RTSHORT, 20},     {L"-2^2", RTSHORT, 4},
      {L"2^3^2", RTSHORT, 512}, {L"100000*3", RTLONG, 300000}, {L"1.5e+2", RTREAL, 150},
      {L"2*0", RTSHORT, 0},     {L" 7 - -2 ", RTSHORT, 9},
  };
  for (const Case& c : cases) {
    double v = 0;
    EXPECT_EQ(Calculate(c.expr, &v), c.type) << c.expr;
    EXPECT_DOUBLE_EQ(v, c.value) << c.expr;
  }
  for (const wchar_t* bad : {L"1/0", L"2+", L"abc", L"(1"}) {
    double v = 0;
    EXPECT_EQ(Calculate(bad, &v), 0) << bad;  // succeeds without a value
  }
  // With CAL unavailable the invoke itself fails, unlike a bad expression, which returns RTNORM
  // without a value.
  tvx_set_cal_available(false);
  resbuf* args = acutBuildList(RTSTR, L"CAL", RTSTR, L"1", 0);
  resbuf* result = nullptr;
  EXPECT_EQ(acedInvoke(args, &result), RTERROR);
  acutRelRb(args);
}

TEST_F(Lisp, ColourDialogAnswersFromTheStreamOrCancels) {
  tvx_events_clear();
  // One answer is queued for two invokes: the first consumes it, the second finds the stream
  // empty.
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

TEST_F(Lisp, ColourDialogWithNilOffersNeitherByLayerNorByBlock) {
  // The extra RTNIL argument bars both special colours, whether given as a word or as 0 or 256,
  // and the dialog then answers as if cancelled. An ordinary index such as 5 still passes.
  const struct {
    bool nil;
    const wchar_t* answer;
    int colour;  // -1: nil
  } cases[] = {{false, L"bylayer", 256}, {false, L"byblock", 0}, {true, L"bylayer", -1},
               {true, L"byblock", -1},   {true, L"0", -1},        {true, L"256", -1},
               {true, L"5", 5}};
  for (const auto& c : cases) {
    tvx_events_clear();
    tvx_events_push(std::wstring(L">> color ") + c.answer + L"\n");
    resbuf* args = c.nil ? acutBuildList(RTSTR, L"acad_colordlg", RTSHORT, 7, RTNIL, 0)
                         : acutBuildList(RTSTR, L"acad_colordlg", RTSHORT, 7, 0);
    resbuf* result = nullptr;
    ASSERT_EQ(acedInvoke(args, &result), RTNORM) << c.answer;
    if (c.colour < 0) {
      EXPECT_EQ(result, nullptr) << c.answer;
    } else {
      ASSERT_NE(result, nullptr) << c.answer;
      EXPECT_EQ(result->resval.rint, c.colour) << c.answer;
    }
    acutRelRb(result);
    acutRelRb(args);
  }
}

TEST_F(Lisp, IntegersAre32BitsAndWrapLikeTheHost) {
  // Results keep the low 32 bits: 65536 * 65536 is 2^32, which leaves 0, and 3 * -1431655765 is
  // -4294967295, which leaves 1. Negating -2147483648 gives itself, as its positive counterpart
  // does not fit. atoi wraps as well: 99999999999 less 23 * 2^32 is 1215752191.
  ExpectPrinted({
      {L"(+ 2147483647 1)", L"-2147483648"},
      {L"(* 65536 65536)", L"0"},
      {L"(- -2147483648 1)", L"2147483647"},
      {L"(- -2147483648)", L"-2147483648"},
      {L"(/ -2147483648 -1)", L"-2147483648"},
      {L"(* 3 -1431655765)", L"1"},
      {L"2147483648", L"2.14748e+09"},  // too large for an integer: read as a real
      {L"(/ -9223372036854775808 -1)", L"9.22337e+18"},
      {L"(atoi \"99999999999\")", L"1215752191"},
      {L"(atof \"nan\")", L"0.0"},
      {L"(list 'nan 'inf '0x10)", L"(\"NAN\" \"INF\" \"0X10\")"},  // symbols, not numbers
      {L"(rtos 1.5 2 1e300)", L"\"1.5000000000000000\""},
  });
}

// (+ (+ ... (+ 1))) nested n deep.
static std::wstring Nested(int n) {
  // For n = 2 the text is (+ (+ 1)), which evaluates to 1 at a depth the evaluator accepts.
  std::wstring text;
  for (int k = 0; k < n; ++k) text += L"(+ ";
  return text + L"1" + std::wstring(n, L')');
}

TEST_F(Lisp, DeepNestingFailsWithTheHostsMessageInsteadOfOverflowingTheStack) {
  const std::wstring limit = L"internal stack limit reached";
  // Depth comes from calls, from quote marks and from bare parentheses, so the limit has to hold
  // while nested data is read and not only while functions are called.
  const std::wstring deep[] = {
      Nested(20000),
      std::wstring(20000, L'\'') + L"x",
      L"'" + std::wstring(20000, L'(') + std::wstring(20000, L')'),
  };
  for (const std::wstring& text : deep) {
    tvx_transcript_clear();
    resbuf* result = nullptr;
    EXPECT_EQ(tvx_lisp_eval(text, &result), RTERROR);
    EXPECT_EQ(result, nullptr);
    EXPECT_NE(tvx_transcript().find(limit), std::wstring::npos);
  }
  // Values cannot be grown past the limit one expression at a time either.
  tvx_transcript_clear();
  int failed = 0;
  // Each round wraps the previous value in one more list, so the value deepens by one level while
  // the expression text stays shallow. The test fixes no exact limit, only that it is met within
  // 1200 rounds.
  for (int k = 0; k < 1200; ++k) {
    resbuf* result = nullptr;
    if (tvx_lisp_eval(L"(setq deep (list deep))", &result) != RTNORM) ++failed;
    acutRelRb(result);
  }
  EXPECT_GT(failed, 0);
  EXPECT_NE(tvx_transcript().find(limit), std::wstring::npos);
  // Ordinary nesting still works.
  resbuf* result = nullptr;
  ASSERT_EQ(tvx_lisp_eval(Nested(200), &result), RTNORM);
  EXPECT_EQ(tvx_lisp_format(result), L"1");
  acutRelRb(result);
}

TEST_F(Lisp, CalculatorWrapsIntegersAndRefusesDeepNesting) {
  struct Case {
    std::wstring expr;
    int type;  // 0: no value
    double value;
  };
  std::wstring powers = L"2";
  for (int k = 0; k < 20000; ++k) powers += L"^2";
  // The type follows the wrapped value: 65536*65536 becomes 0 and is short, 2^31 becomes
  // -2147483648 and is long. A literal beyond 32 bits is read as a real and does not wrap.
  const Case cases[] = {
      {L"2147483647+1", RTLONG, -2147483648.0},
      {L"65536*65536", RTSHORT, 0},
      {L"(0-2147483647-1)/-1", RTLONG, -2147483648.0},
      {L"2^31", RTLONG, -2147483648.0},
      {L"(-1)^65", RTSHORT, -1},
      {L"-9223372036854775808/-1", RTREAL, 9223372036854775808.0},
      {L"4294967296", RTREAL, 4294967296.0},
      {std::wstring(20000, L'(') + L"1" + std::wstring(20000, L')'), 0, 0},
      {std::wstring(100000, L'-') + L"1", 0, 0},
      {powers, 0, 0},
  };
  for (const Case& c : cases) {
    // Stays 0 for a refused expression, which is what the cases without a value expect.
    double v = 0;
    EXPECT_EQ(Calculate(c.expr, &v), c.type) << c.expr.substr(0, 40);
    EXPECT_DOUBLE_EQ(v, c.value) << c.expr.substr(0, 40);
  }
}

// Values are copied, so doubling a value at each step would take all memory: lists and strings are
// bounded and refused with the host's messages.
TEST_F(Lisp, DoublingValuesRunOutOfNodeSpaceNotMemory) {
  for (const auto& [start, step, message] :
       {std::tuple{L"(setq a (list 1))", L"(setq a (list a a))", L"insufficient node space"},
        std::tuple{L"(setq a \"xy\")", L"(setq a (strcat a a))", L"insufficient string space"}}) {
    resbuf* result = nullptr;
    ASSERT_EQ(tvx_lisp_eval(start, &result), RTNORM);
    acutRelRb(result);
    // Cleared for each pair, so that the message found below comes from this pair's own steps.
    tvx_transcript_clear();
    // Unbounded, 24 doublings would reach 2^24 nodes; bounded, the last steps are refused. Each
    // refused step copies a value at the bound, so the run is kept short.
    int failed = 0;
    for (int k = 0; k < 24; ++k) {
      if (tvx_lisp_eval(step, &result) != RTNORM) ++failed;
      acutRelRb(result);
      // Reset after the release, so that a refused step which left the pointer alone could not
      // cause a second release.
      result = nullptr;
    }
    // Once a step is refused the value stops growing and the later steps fail as well. At least 5
    // failures in 24 therefore mean at most 19 doublings: 2^19 list elements or 2^20 characters.
    EXPECT_GT(failed, 4) << step;
    EXPECT_NE(tvx_transcript().find(message), std::wstring::npos) << step;
  }
}
