// TVX_DIMTOL typed in a script: the dialog's choice written into picked dimensions with their
// overrides, a second run replacing the first, radial sizes doubled, angular tolerances in degrees,
// the typed deviations, a cancelled dialog and the pick filter.
#include "dimlin_support.h"

namespace {

struct TolSeen {
  std::string text;
  int tol = -1, tolj = -1, tzin = -1;
  double tp = 0, tm = 0, tfac = 0, tvp = 0;
};

std::vector<TolSeen> ReadTolerances(const std::string& path) {
  std::vector<TolSeen> out;
  dimtest::ForEachDimension(path, [&](AcDbDimension* d) {
    TolSeen s;
    ACHAR* text = d->dimensionText();
    s.text = text ? tvx_to_utf8(text) : "";
    acutDelString(text);
    s.tol = d->dimtol() ? 1 : 0;
    s.tolj = d->dimtolj();
    s.tzin = d->dimtzin();
    s.tp = d->dimtp();
    s.tm = d->dimtm();
    s.tfac = d->dimtfac();
    s.tvp = d->dimtvp();
    out.push_back(s);
  });
  return out;
}

struct TolRun {
  edittest::TvxcadRun run;
  std::vector<TolSeen> dims;
};

TolRun RunDimtol(const std::string& name, const std::string& script, const std::vector<std::string>& extra = {}) {
  TolRun r;
  r.run = edittest::RunTvxcad(name, script, extra);
  EXPECT_EQ(r.run.status, 0) << r.run.transcript;
  EXPECT_EQ(edittest::EzdxfAudit(r.run.dxf), "") << name;
  r.dims = ReadTolerances(r.run.dxf);
  return r;
}

const char* const kLinear50 = "DIMLINEAR 0,0 50,0 25,10\n";
// The dialog answered, one pick, Enter to apply it and Esc at the next selection.
std::string Tol(const std::string& dialog, const std::string& pick) {
  return "TVX_DIMTOL\n" + dialog + ">> ok\n>> click left " + pick + "\n\n>> esc\n";
}

TEST(DimTolConsole, AMeasuredDimensionWithAHoleFit) {
  TolRun r = RunDimtol("hole", std::string(kLinear50) + Tol(">> press 20222\n>> select 20224 H7\n", "25,10"));
  ASSERT_EQ(r.dims.size(), 1u) << r.run.transcript;
  const TolSeen& d = r.dims[0];
  EXPECT_EQ(d.text, "<>H7{\\H1.0000000000x;\\S+0.025^ 0;}");
  EXPECT_EQ(d.tol, 0);
  EXPECT_NEAR(d.tp, 0.025, 1e-12);
  EXPECT_NEAR(d.tm, 0.0, 1e-12);
  EXPECT_EQ(d.tzin, 8);
  EXPECT_NEAR(d.tfac, 1.0, 1e-12);
  EXPECT_NEAR(d.tvp, 0.427716, 1e-12);
  EXPECT_EQ(d.tolj, 1);
  // The switches come from the configuration module, off on a fresh profile.
  EXPECT_EQ(r.run.transcript.find(" cannot found TvxCfg.arx."), std::string::npos);
}

TEST(DimTolConsole, ASecondRunReplacesTheFitAndTheTolerance) {
  TolRun r = RunDimtol("again", std::string(kLinear50) + Tol(">> press 20222\n>> select 20224 H7\n", "25,10") +
                                    Tol(">> select 20224 g6\n", "25,10"));
  ASSERT_EQ(r.dims.size(), 1u) << r.run.transcript;
  EXPECT_EQ(r.dims[0].text, "<>g6{\\H1.0000000000x;\\S-0.009^-0.025;}");
  EXPECT_NEAR(r.dims[0].tp, -0.009, 1e-12);
  EXPECT_NEAR(r.dims[0].tm, 0.025, 1e-12);
}

TEST(DimTolConsole, ARadialDimensionIsLookedUpAtTwiceItsSize) {
  // H7: +0.018 for 10..18 mm, +0.021 for 18..30 mm.
  TolRun r = RunDimtol("radial", "CIRCLE 0,0 10\nDIMRADIUS 10,0 15,5\n" +
                                     Tol(">> press 20222\n>> select 20224 H7\n", "12.2,4.07"));
  ASSERT_EQ(r.dims.size(), 1u) << r.run.transcript;
  EXPECT_EQ(r.dims[0].text, "<>H7{\\H1.0000000000x;\\S+0.021^ 0;}");
}

TEST(DimTolConsole, TypedDeviations) {
  struct Case {
    const char* name;
    const char* before;
    const char* plus;
    const char* minus;
    const char* pick;
    const char* text;
    double tvp;
  } cases[] = {
      // An angular dimension gets degree signs and no fit symbol.
      {"angular, equal", "DIMANGULAR\n\n0,0\n10,0\n0,10\n5,5\n", "0.5", "0.5", "5,5", "<>{\\H0.7x;±0.5°}", 1 / 0.7},
      {"a plus value alone", kLinear50, "0.02", "", "25,10", "<>{\\H0.7x;±0.02}", 1 / 0.7},
      {"different", kLinear50, "0.02", "-0.01", "25,10", "<>{\\H1.0000000000x;\\S+0.02^+0.01;}", 0.427716},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    TolRun r = RunDimtol("typed", std::string(c.before) +
                                      Tol(std::string(">> press 20220\n>> set 20228 ") + c.plus + "\n>> set 20230 \"" +
                                              c.minus + "\"\n",
                                          c.pick));
    ASSERT_EQ(r.dims.size(), 1u) << r.run.transcript;
    EXPECT_EQ(r.dims[0].text, c.text);
    EXPECT_NEAR(r.dims[0].tvp, c.tvp, 1e-9);
  }
}

// The minus edit starts from DIMTM with the sign of a lower deviation.
TEST(DimTolConsole, TheDialogStartsFromTheDrawingsDeviations) {
  TolRun r = RunDimtol("start", std::string("DIMTP\n0.02\nDIMTM\n-0.01\n") + kLinear50 + Tol(">> press 20220\n", "25,10"));
  ASSERT_EQ(r.dims.size(), 1u) << r.run.transcript;
  EXPECT_EQ(r.dims[0].text, "<>{\\H1.0000000000x;\\S+0.02^-0.01;}");
}

TEST(DimTolConsole, ACancelledDialogChangesNothing) {
  TolRun r = RunDimtol("cancel", std::string(kLinear50) + "TVX_DIMTOL\n>> cancel\n");
  ASSERT_EQ(r.dims.size(), 1u) << r.run.transcript;
  EXPECT_EQ(r.dims[0].text, "");
}

// With fit and tolerance on, angular dimensions cannot be picked.
TEST(DimTolConsole, TheFilterKeepsOutAngularDimensionsWithAFit) {
  TolRun r = RunDimtol("filter", "DIMANGULAR\n\n0,0\n10,0\n0,10\n5,5\nTVX_DIMTOL\n>> ok\n>> click left 5,5\n\n");
  ASSERT_EQ(r.dims.size(), 1u) << r.run.transcript;
  EXPECT_EQ(r.dims[0].text, "");
}

const char* const kTyped01 = ">> press 20220\n>> set 20228 0.1\n>> set 20230 0.1\n";

// With fit and tolerance on, ordinate and arc-length dimensions are kept out as well (the selection
// "L", the last object). With typed deviations alone the ordinate one is taken; an arc-length
// dimension never is: its entity type is not among "TEXT,MTEXT,DIMENSION".
TEST(DimTolConsole, TheFilterKeepsOutArcLengthAndOrdinateDimensionsWithAFit) {
  struct Case {
    const char* name;
    std::string drawing;
    const char* typedText;  // the text after a run with typed deviations
  } cases[] = {
      {"arclength", "ARC C 0,0 10,0 0,10\nDIMARC\n7.0711,7.0711\n12,12\n", ""},
      {"ordinate", "DIMORDINATE\n50,0\n50,20\n", "<>{\\H0.7x;±0.1}"},
  };
  auto last = [](const std::string& dialog) { return "TVX_DIMTOL\n" + dialog + ">> ok\nL\n\n>> esc\n"; };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    TolRun refused = RunDimtol(std::string("filterfit_") + c.name, c.drawing + last(""));
    ASSERT_EQ(refused.dims.size(), 1u) << refused.run.transcript;
    EXPECT_EQ(refused.dims[0].text, "");
    TolRun typed = RunDimtol(std::string("filtertyped_") + c.name, c.drawing + last(kTyped01));
    ASSERT_EQ(typed.dims.size(), 1u) << typed.run.transcript;
    EXPECT_EQ(typed.dims[0].text, c.typedText) << typed.run.transcript;
  }
}

// The configuration module's three switches turned on from the dialog's "設定" (its options dialog
// 142): texts, multi-line texts and fixed-text dimensions can be picked.
const char* const kSwitchesOn = ">> press 20233\n>> check 432 1\n>> check 433 1\n>> check 434 1\n>> ok\n";

struct TextSeen {
  std::string kind, text;
  double height = 0;
  AcGePoint3d position;
};

std::vector<TextSeen> ReadTexts(const std::string& path) {
  std::vector<TextSeen> out;
  tvxtest::ForEachEntity(path, [&](AcDbEntity* e) {
    if (auto* mt = AcDbMText::cast(e)) {
      ACHAR* c = mt->contents();
      out.push_back({"MTEXT", tvx_to_utf8(c), mt->textHeight(), mt->location()});
      acutDelString(c);
    } else if (auto* tx = AcDbText::cast(e)) {
      ACHAR* c = tx->textString();
      out.push_back({"TEXT", tvx_to_utf8(c), tx->height(), tx->position()});
      acutDelString(c);
    }
  });
  return out;
}


TEST(DimTolWithCfg, AMultiLineTextGetsTheAlignmentAndTheTolerance) {
  TolRun r = RunDimtol("cfgmtext", "MTEXT\n0,0\n30,10\n50\n\n" + Tol(std::string(kSwitchesOn) + kTyped01, "1.5,8.8"));
  std::vector<TextSeen> texts = ReadTexts(r.run.dxf);
  ASSERT_EQ(texts.size(), 1u) << r.run.transcript;
  EXPECT_EQ(texts[0].text, "\\A1;50{\\H0.7x;±0.1}") << r.run.transcript;
  // The start-up may look for the module before it is loaded; the command finds it.
  EXPECT_EQ(r.run.transcript.find(" cannot found TvxCfg.arx.", r.run.transcript.find("TVX_DIMTOL")), std::string::npos);
}

TEST(DimTolWithCfg, ATextGetsASymmetricToleranceBesideIt) {
  TolRun r = RunDimtol("cfgtext", "TEXT\n0,30\n5\n0\n50\n" + Tol(std::string(kSwitchesOn) + kTyped01, "3,32"));
  std::vector<TextSeen> texts = ReadTexts(r.run.dxf);
  ASSERT_EQ(texts.size(), 2u) << r.run.transcript;
  EXPECT_EQ(texts[0].text, "50");
  EXPECT_EQ(texts[1].text, "%%p0.1");
  // 0.7 of the height, centred on the text's height, after the text's advance.
  EXPECT_NEAR(texts[1].height, 3.5, 1e-9);
  EXPECT_NEAR(texts[1].position.y, 30 + (5 - 3.5) / 2, 1e-9);
  EXPECT_GT(texts[1].position.x, 0.0);
}

TEST(DimTolWithCfg, AFixedTextWithoutANumberKeepsItsTextAndGetsTheStack) {
  TolRun r = RunDimtol("cfgfixed", std::string(kLinear50) + "DIM\nN\nABC\nL\n\nEXIT\n" + Tol(std::string(kSwitchesOn) + kTyped01, "25,10"));
  ASSERT_EQ(r.dims.size(), 1u) << r.run.transcript;
  EXPECT_EQ(r.dims[0].text, "ABC{\\H0.7x;±0.1}");
}

}  // namespace
