/*
 * Checks the calls that read and write named settings: system variables, environment values,
 * configuration values and the search along the support path. The fixture opens a new document
 * before a test body runs, so drawing variables start from their defaults. Values go in through
 * the aced calls and come back through the typed tvx readers, the drawing database or the stored
 * file, which shows where a value lives as well as what it is. Lists from acutBuildList stay with
 * the caller, which releases them after the set. Several tests depend on order: a bad value
 * follows a good one, so that the good one can be seen to survive.
 */
#include <gtest/gtest.h>

#include <limits>
#include <string>
#include <vector>

#include "db/dbdatabase.h"
#include "ed/ed.h"
#include "test_support.h"

namespace {
// Copies the name into a std::wstring, so the recorded events can be compared after the callback
// has returned and its pointer may no longer hold.
struct VarRecorder : AcEditorReactor {
  std::vector<std::pair<std::wstring, bool>> events;
  void sysVarChanged(const ACHAR* name, bool ok) override { events.emplace_back(name, ok); }
};

class SysVars : public ::testing::Test {
 protected:
  // A fatal failure here makes GoogleTest skip the test body, so no test goes on without a current
  // document.
  void SetUp() override { ASSERT_NE(tvx_doc_new(), nullptr); }
};
}  // namespace

TEST_F(SysVars, HostDefaultsAndTypes) {
  // The number column serves both the short and the real rows; text is read only for RTSTR rows
  // and may be null elsewhere.
  struct Case {
    const wchar_t* name;
    int type;
    double number;
    const wchar_t* text;
  };
  const Case cases[] = {
      {L"ACADVER", RTSTR, 0, L"23.0s"},
      {L"CPROFILE", RTSTR, 0, L""},
      {L"DIMSCALE", RTREAL, 1.0, nullptr},
      {L"LUNITS", RTSHORT, 2, nullptr},
      {L"DRAGMODE", RTSHORT, 2, nullptr},
      {L"OSMODE", RTSHORT, 0, nullptr},
      {L"UNDOCTL", RTSHORT, 21, nullptr},
      {L"CLAYER", RTSTR, 0, L"0"},
      {L"PLATFORM", RTSTR, 0, L"Microsoft Windows NT Version 10.0 (x64)"},
      {L"DWGNAME", RTSTR, 0, L"Drawing1.dwg"},
      {L"DWGTITLED", RTSHORT, 0, nullptr},
      {L"cmdnames", RTSTR, 0, L""},
      {L"VIEWSIZE", RTREAL, 297, nullptr},
  };
  for (const Case& c : cases) {
    resbuf rb{};
    ASSERT_EQ(acedGetVar(c.name, &rb), RTNORM) << c.name;
    EXPECT_EQ(rb.restype, c.type) << c.name;
    if (c.type == RTSTR) {
      EXPECT_STREQ(rb.resval.rstring, c.text) << c.name;
      // The string result belongs to the caller, so each RTSTR row has to free it.
      acutDelString(rb.resval.rstring);
    } else if (c.type == RTREAL) {
      EXPECT_DOUBLE_EQ(rb.resval.rreal, c.number) << c.name;
    } else {
      EXPECT_EQ(rb.resval.rint, c.number) << c.name;
    }
  }
  resbuf rb{};
  EXPECT_EQ(acedGetVar(L"NO_SUCH_VAR", &rb), RTERROR);
}

TEST_F(SysVars, SetVarConvertsNumbersAndRefusesBadValues) {
  resbuf* real = acutBuildList(RTSHORT, 4, 0);
  // The caller keeps the list after the set, which is why each list in these tests is released by
  // hand.
  EXPECT_EQ(acedSetVar(L"DIMSCALE", real), RTNORM);  // a short widens to a real variable
  EXPECT_DOUBLE_EQ(tvx_sysvar_real(L"DIMSCALE"), 4.0);
  acutRelRb(real);
  resbuf* frac = acutBuildList(RTREAL, 1.5, 0);
  // The 1.5 must not be cut to 1: the check of LUNITS further down still finds its default of 2.
  EXPECT_EQ(acedSetVar(L"LUNITS", frac), RTERROR);  // not integral
  acutRelRb(frac);
  resbuf* text = acutBuildList(RTSTR, L"x", 0);
  EXPECT_EQ(acedSetVar(L"OSMODE", text), RTERROR);
  // ACADVER holds a string, so the type fits and the refusal can only come from the variable being
  // read-only.
  EXPECT_EQ(acedSetVar(L"ACADVER", text), RTERROR);  // read-only
  EXPECT_EQ(acedSetVar(L"NO_SUCH_VAR", text), RTERROR);
  acutRelRb(text);
  EXPECT_EQ(tvx_sysvar_int(L"LUNITS"), 2);
  // nan and inf never reach a variable (nor the drawing it is saved with), as reals or in points.
  const double inf = std::numeric_limits<double>::infinity();
  const double nan = std::numeric_limits<double>::quiet_NaN();
  // Only the second coordinate is bad, so a check that stops at the first one would let this point
  // through.
  ads_point bad = {1, nan, 0};
  // The three lists are built before the loop starts, and each pass releases its own. The checks
  // inside are non-fatal, so a failing one does not skip the release.
  for (resbuf* v : {acutBuildList(RTREAL, inf, 0), acutBuildList(RTREAL, nan, 0), acutBuildList(RTREAL, -inf, 0)}) {
    EXPECT_EQ(acedSetVar(L"DIMTP", v), RTERROR);
    EXPECT_EQ(acedSetVar(L"DIMSCALE", v), RTERROR);
    EXPECT_EQ(acedSetVar(L"LUNITS", v), RTERROR);
    acutRelRb(v);
  }
  resbuf* point = acutBuildList(RT3DPOINT, bad, 0);
  EXPECT_EQ(acedSetVar(L"LASTPOINT", point), RTERROR);
  acutRelRb(point);
  // DIMSCALE still holds the 4 set at the start, so none of the refused values was stored, not
  // even in part.
  EXPECT_DOUBLE_EQ(tvx_sysvar_real(L"DIMSCALE"), 4.0);
  EXPECT_DOUBLE_EQ(tvx_sysvar_real(L"DIMTP"), 0.0);
  // A real too large for products of it to stay finite is refused; a huge real read as an integer
  // is held to the int range.
  resbuf* tooLarge = acutBuildList(RTREAL, 1e300, 0);
  // 1e300 is finite, so the inf and nan check alone would pass it, yet its square would overflow a
  // double (limit about 1.8e308). 1e50 below is accepted, as its square is only 1e100.
  EXPECT_EQ(acedSetVar(L"DIMSCALE", tooLarge), RTERROR);
  acutRelRb(tooLarge);
  resbuf* huge = acutBuildList(RTREAL, 1e50, 0);
  ASSERT_EQ(acedSetVar(L"DIMSCALE", huge), RTNORM);
  acutRelRb(huge);
  // Converting 1e50 straight to int is undefined in C++, so the reader has to clamp; the result is
  // the largest 32-bit int.
  EXPECT_EQ(tvx_sysvar_int(L"DIMSCALE"), 2147483647);
}

TEST_F(SysVars, SysVarChangedFiresAlsoForAnUnchangedValue) {
  VarRecorder rec;
  // The editor is handed a pointer to a local object, so the reactor must be removed before this
  // function returns.
  acedEditor->addReactor(&rec);
  resbuf* v = acutBuildList(RTREAL, 0.0, 0);
  EXPECT_EQ(acedSetVar(L"USERR5", v), RTNORM);
  // Same value, other spelling: the change is reported again, and under the name USERR5 rather
  // than the name as written.
  EXPECT_EQ(acedSetVar(L"userr5", v), RTNORM);
  acutRelRb(v);
  resbuf* bad = acutBuildList(RTSTR, L"x", 0);
  acedSetVar(L"USERR5", bad);
  acutRelRb(bad);
  // Removal comes before the ASSERT below, because a failing ASSERT returns at once and would
  // leave the editor with a pointer to a dead object.
  acedEditor->removeReactor(&rec);
  ASSERT_EQ(rec.events.size(), 3u);
  EXPECT_EQ(rec.events[0], std::make_pair(std::wstring(L"USERR5"), true));
  EXPECT_EQ(rec.events[1], std::make_pair(std::wstring(L"USERR5"), true));
  // A refused set is reported too, with false as its flag.
  EXPECT_EQ(rec.events[2], std::make_pair(std::wstring(L"USERR5"), false));
}

TEST_F(SysVars, ANameIsTheSameVariableWhateverItsCase) {
  // Drawing and application variables, a read-only one set from inside, a computed one.
  struct Case {
    const wchar_t* written;
    const wchar_t* read;
  };
  const Case cases[] = {
      {L"userr3", L"USERR3"}, {L"USERI1", L"useri1"}, {L"DimScale", L"dImScAlE"}, {L"mirrtext", L"MirrText"}, {L"aperture", L"Aperture"},
  };
  // Each row gets its own number, 3 for userr3 up to 7 for aperture, so a value left by another
  // row cannot pass for the right one.
  short n = 2;
  for (const Case& c : cases) {
    resbuf* v = acutBuildList(RTSHORT, ++n, 0);
    EXPECT_EQ(acedSetVar(c.written, v), RTNORM) << c.written;
    acutRelRb(v);
    EXPECT_EQ(tvx_sysvar_int(c.read), n) << c.read;
    TvxSysVarInfo info;
    ASSERT_TRUE(tvx_sysvar_info(c.read, &info)) << c.read;
    // The name given in the info is a third way to spell the variable and must lead to the same
    // value.
    EXPECT_EQ(tvx_sysvar_int(info.name), n) << c.read;
  }
  resbuf prompt{};
  prompt.restype = RTSTR;
  // rstring is not const, hence the cast. The resbuf is on the stack and points to a literal, so
  // it must not go to acutRelRb.
  prompt.resval.rstring = const_cast<ACHAR*>(L"始点を指定:");
  EXPECT_EQ(tvx_sysvar_set_internal(L"lastPrompt", &prompt, false), RTNORM);
  EXPECT_EQ(tvx_sysvar_string(L"LASTPROMPT"), L"始点を指定:");
  EXPECT_EQ(tvx_sysvar_int(L"cmdactive"), tvx_sysvar_int(L"CMDACTIVE"));
  resbuf rb{};
  EXPECT_EQ(acedGetVar(L"NOSUCHVAR", &rb), RTERROR);
  EXPECT_EQ(acedGetVar(L"ｕｓｅｒｒ３", &rb), RTERROR);  // full-width letters name no variable
}

TEST_F(SysVars, DrawingVariablesArePerDocumentApplicationVariablesShared) {
  AcApDocument* first = curDoc();
  resbuf* v = acutBuildList(RTREAL, 10.0, 0);
  acedSetVar(L"DIMSCALE", v);
  acutRelRb(v);
  resbuf* sdi = acutBuildList(RTSHORT, 1, 0);
  acedSetVar(L"SDI", sdi);
  acutRelRb(sdi);
  AcApDocument* second = tvx_doc_new();
  ASSERT_NE(second, first);
  // The new document has become the current one, and its DIMSCALE is the default 1, not the 10 set
  // in the first.
  EXPECT_DOUBLE_EQ(tvx_sysvar_real(L"DIMSCALE"), 1.0);
  EXPECT_EQ(tvx_sysvar_int(L"SDI"), 1);
  EXPECT_EQ(tvx_sysvar_string(L"DWGNAME"), L"Drawing2.dwg");
  // Switching back must bring the first document's own value back.
  acDocManager->setCurDocument(first);
  EXPECT_DOUBLE_EQ(tvx_sysvar_real(L"DIMSCALE"), 10.0);
}

TEST_F(SysVars, AnnotationScaleValueFollowsTheCurrentScale) {
  // The expected value is the left number divided by the right: 1:50 gives 0.02 and 1:2.5 gives
  // 0.4. A name that is no ratio gives 1, and so does 0:5, whose quotient would be 0.
  struct Row {
    const wchar_t* scale;
    double value;
  } rows[] = {{L"1:1", 1}, {L"1:50", 0.02}, {L"2:1", 2}, {L"1:2.5", 0.4}, {L"Custom", 1}, {L"0:5", 1}};
  for (const Row& r : rows) {
    resbuf* v = acutBuildList(RTSTR, r.scale, 0);
    ASSERT_EQ(acedSetVar(L"CANNOSCALE", v), RTNORM) << tvx_to_utf8(r.scale);
    acutRelRb(v);
    EXPECT_DOUBLE_EQ(tvx_sysvar_real(L"CANNOSCALEVALUE"), r.value) << tvx_to_utf8(r.scale);
  }
}

TEST_F(SysVars, EnvironmentValuesLiveInTheRegistry) {
  ACHAR buf[64];
  ASSERT_EQ(acedGetEnv(L"Background", buf), RTNORM);
  EXPECT_STREQ(buf, L"0");
  EXPECT_EQ(acedGetEnv(L"NoSuchEnvValue", buf), RTERROR);
  ASSERT_EQ(acedSetEnv(L"Osmode", L"4133"), RTNORM);
  // Written as Osmode and read as OSMODE: environment names ignore case as well.
  ASSERT_EQ(acedGetEnv(L"OSMODE", buf), RTNORM);
  EXPECT_STREQ(buf, L"4133");
  tvx_registry_close();  // a new connection sees the stored value
  ASSERT_EQ(acedGetEnv(L"Osmode", buf), RTNORM);
  EXPECT_STREQ(buf, L"4133");
  ACHAR small[3];
  // "4133" needs five characters with its terminator. Three hold "41" and the null, so the cut
  // result is still a terminated string.
  EXPECT_EQ(acedGetEnv(L"Osmode", small), RTINPUTTRUNCATED);
  EXPECT_STREQ(small, L"41");
}

TEST_F(SysVars, FindFileSearchesTheSupportPathWithoutCase) {
  std::string dir = tvxtest::SandboxDir() + "/support";
  tvxtest::WriteFile(dir + "/CFG/Tolerance.dat", "x");
  std::wstring winDir = tvx_to_windows(dir);
  // The first folder does not exist, so the search has to go on to the next entry after the
  // semicolon.
  ASSERT_EQ(acedSetEnv(L"ACAD", (L"C:\\no\\such;" + winDir).c_str()), RTNORM);
  ACHAR found[MAX_PATH];
  ASSERT_EQ(acedFindFile(L"cfg\\TOLERANCE.DAT", found), RTNORM);
  // The result carries the names as they stand on disk, not the case that was asked for.
  EXPECT_EQ(tvx_to_posix(found), dir + "/CFG/Tolerance.dat");
  EXPECT_EQ(acedFindFile(L"missing.dat", found), RTERROR);
  // The install folder is always searched (the modules live there).
  EXPECT_EQ(acedFindFile(L"libtvxplatform.so", found), RTNORM);
}

TEST_F(SysVars, DefaultSupportPathHoldsTheInstallFolderAndItsCfgFolder) {
  ACHAR support[1024];
  ASSERT_EQ(acedGetEnv(L"ACAD", support), RTNORM);
  std::wstring install = tvx_to_windows(tvx_install_dir());
  // Two entries, the install folder first and its CFG folder second, joined by a semicolon.
  EXPECT_EQ(std::wstring(support), install + L";" + install + L"\\CFG");
}

TEST_F(SysVars, HeaderVariablesLiveInTheDrawingDatabase) {
  resbuf* v = acutBuildList(RTREAL, 20.0, 0);
  ASSERT_EQ(acedSetVar(L"DIMSCALE", v), RTNORM);
  acutRelRb(v);
  // Read straight from the database, which proves that the set did not stop at a copy held beside
  // it.
  EXPECT_DOUBLE_EQ(curDoc()->database()->dimscale(), 20.0);
  resbuf* lt = acutBuildList(RTSHORT, 3, 0);
  ASSERT_EQ(acedSetVar(L"LTSCALE", lt), RTNORM);
  acutRelRb(lt);
  EXPECT_DOUBLE_EQ(curDoc()->database()->ltscale(), 3.0);
  EXPECT_DOUBLE_EQ(tvx_sysvar_real(L"LTSCALE"), 3.0);
}

TEST_F(SysVars, ConfigurationValuesPersistInTheConfigFile) {
  ACHAR buf[31];
  // A key that was never written is an error, not an empty value.
  EXPECT_EQ(acedGetCfg(L"AppData/ParallelAngleTol", buf), RTERROR);
  ASSERT_EQ(acedSetCfg(L"AppData/ParallelAngleTol", L"0.001"), RTNORM);
  ASSERT_EQ(acedSetCfg(L"AppData/OuterGearProps/Module", L"歯車 2.5"), RTNORM);
  ASSERT_EQ(acedGetCfg(L"AppData/ParallelAngleTol", buf), RTNORM);
  EXPECT_STREQ(buf, L"0.001");
  ASSERT_EQ(acedGetCfg(L"AppData/OuterGearProps/Module", buf), RTNORM);
  EXPECT_STREQ(buf, L"歯車 2.5");
  // The section before the first slash decides: AppData is accepted, General is not.
  EXPECT_EQ(acedSetCfg(L"General/Other", L"x"), RTERROR);
  // The file holds key=value text, as the last check reads it, and a line break would split an
  // entry.
  EXPECT_EQ(acedSetCfg(L"AppData/Bad", L"two\nlines"), RTERROR);
  EXPECT_NE(tvxtest::ReadFile(tvx_cfg_path()).find("AppData/ParallelAngleTol=0.001"), std::string::npos);
}

TEST_F(SysVars, CurrentColourKeepsItsTextAndSetsTheDrawingsColourNumber) {
  struct Row {
    const wchar_t* set;
    int index;  // the drawing's colour number after it; -1: refused
  } rows[] = {{L"red", 1}, {L"BYBLOCK", 0}, {L"0", 0}, {L"bylayer", 256}, {L"134", 134},
              {L"256", 256}, {L"257", -1},  {L"", -1},  {L"pink", -1}};
  AcDbDatabase* db = acDocManager->curDocument()->database();
  for (const Row& r : rows) {
    SCOPED_TRACE(tvx_to_utf8(r.set));
    resbuf value{};
    value.restype = RTSTR;
    value.resval.rstring = const_cast<wchar_t*>(L"5");
    // Each row starts again from 5, so a refused text shows up as 5 still in place, in the
    // database as well as in the variable.
    ASSERT_EQ(acedSetVar(L"CECOLOR", &value), RTNORM);
    value.resval.rstring = const_cast<wchar_t*>(r.set);
    EXPECT_EQ(acedSetVar(L"CECOLOR", &value), r.index < 0 ? RTERROR : RTNORM);
    EXPECT_EQ(db->cecolor().colorIndex(), r.index < 0 ? 5 : r.index);
    EXPECT_EQ(tvx_sysvar_string(L"CECOLOR"), r.index < 0 ? L"5" : r.set);
  }
  // The drawing's colour changed through the database (a drawing read from a file, a module).
  AcCmColor green;
  green.setColorIndex(3);
  ASSERT_EQ(db->setCecolor(green), Acad::eOk);
  // The text last stored was 5; once the database holds another colour the variable must follow it
  // and give the number as text. Index 256 comes back as BYLAYER.
  EXPECT_EQ(tvx_sysvar_string(L"CECOLOR"), L"3");
  green.setColorIndex(256);
  ASSERT_EQ(db->setCecolor(green), Acad::eOk);
  EXPECT_EQ(tvx_sysvar_string(L"CECOLOR"), L"BYLAYER");
}
