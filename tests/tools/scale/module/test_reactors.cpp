// The stamping reactors: what the watched commands append gets the document's current object
// scale at the command's end, by the collection rules of the command's name.
#include "entity_walk.h"
#include "sc_session.h"

namespace {

using sctest::ScSession;

// The stamps of the model space's entities in drawing order, "KIND stamp".
std::vector<std::string> Stamps() {
  std::vector<std::string> out;
  tvxtest::ForEachEntity([&](AcDbEntity* e) {
    out.push_back(tvx_to_utf8(e->isA()->name()) + " " + sctest::StampOf(e->objectId()));
  });
  return out;
}

struct Case {
  const char* name;
  const wchar_t* script;
  std::vector<std::string> stamps;
};

TEST_F(ScSession, WatchedCommandsStampWhatTheirRuleNotes) {
  const Case cases[] = {
      {"curves, points and dimensions at 1/2",
       L"LINE 0,0 10,0 \nPOINT 5,5\nDIMLINEAR 0,0 10,0 5,-5\nCIRCLE 0,0 3\n",
       {"AcDbLine 1/2@2.00", "AcDbPoint 1/2@2.00", "AcDbRotatedDimension 1/2@2.00", "AcDbCircle 1/2@2.00"}},
      // A command that is not watched stamps nothing.
      {"multiline text", L"MTEXT 0,0 10,-10 abc\n\n", {"AcDbMText 1/2@2.00"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    ASSERT_NE(tvx_doc_new(), nullptr);
    Run(L"DIMSCALE 2\n(tvx_setcfgloc \"TvxCurSc\" \"1/2\")\n");
    Run(c.script);
    EXPECT_EQ(Stamps(), c.stamps) << Transcript();
  }
  // Outside any watched command nothing is noted.
  AcDbObjectId line = sctest::AddLine(20);
  EXPECT_EQ(sctest::StampOf(line), "-");
}

// The scale is the one current when the object is appended: a change between two commands and
// another document's own scale are both seen.
TEST_F(ScSession, EachAppendTakesTheScaleCurrentThen) {
  AcApDocument* first = acDocManager->curDocument();
  Run(L"DIMSCALE 2\n(tvx_setcfgloc \"TvxCurSc\" \"1/2\")\nLINE 0,0 10,0 \n");
  Run(L"(tvx_setcfgloc \"TvxCurSc\" \"1/5\")\nLINE 0,5 10,5 \n");
  EXPECT_EQ(Stamps(), (std::vector<std::string>{"AcDbLine 1/2@2.00", "AcDbLine 1/5@2.00"})) << Transcript();
  AcApDocument* second = tvx_doc_new();
  ASSERT_NE(second, nullptr);
  Run(L"DIMSCALE 2\n(tvx_setcfgloc \"TvxCurSc\" \"1/3\")\nLINE 0,0 10,0 \n");
  EXPECT_EQ(Stamps(), (std::vector<std::string>{"AcDbLine 1/3@2.00"})) << Transcript();
  ASSERT_EQ(acDocManager->activateDocument(first), Acad::eOk);
  Run(L"LINE 0,9 10,9 \n");
  EXPECT_EQ(Stamps(), (std::vector<std::string>{"AcDbLine 1/2@2.00", "AcDbLine 1/5@2.00", "AcDbLine 1/5@2.00"}))
      << Transcript();
}

TEST_F(ScSession, DrawingScaleStampsOnlyDimensionsAndStripsTheirStamps) {
  Run(L"(tvx_setcfgloc \"TvxCurSc\" \"DwgScale\")\nLINE 0,0 10,0 \nDIMLINEAR 0,0 10,0 5,-5\n");
  EXPECT_EQ(Stamps(), (std::vector<std::string>{"AcDbLine -", "AcDbRotatedDimension -"}));
}

// The LISP and nesting rules, through the editor's own events around objects a module appends.
TEST_F(ScSession, LispStartsAreNormalisedAndNestedStartsIgnored) {
  Run(L"(tvx_setcfgloc \"TvxCurSc\" \"1/5\")\n");
  const struct {
    const char* name;
    const wchar_t* start;  // a LISP first line, or a command name after "cmd:"
    bool stamped;          // a point appended meanwhile
  } rows[] = {
      {"insert symbol by LISP notes everything", L"(C:TVX_INSYMBOL)", true},
      {"lower-case prefix is not removed", L"(c:TVX_INSYMBOL)", false},
      {"curve rule leaves points", L"(C:TVX_PT)", false},
      {"POINT notes points", L"cmd:POINT", true},
      {"watched names match without regard to case", L"cmd:Tvx_InSymbol", true},
      {"balloon notes nothing", L"(C:TVX_BALLOON)", false},
  };
  for (const auto& r : rows) {
    SCOPED_TRACE(r.name);
    std::wstring start = r.start;
    bool lisp = start.rfind(L"cmd:", 0) != 0;
    if (lisp)
      tvx_fire_lisp_will_start(start);
    else
      tvx_fire_command_will_start(start.substr(4));
    AcDbObjectId point = sctest::Append(new AcDbPoint(AcGePoint3d(1, 1, 0)));
    if (lisp)
      tvx_fire_lisp_ended();
    else
      tvx_fire_command_ended(start.substr(4));
    EXPECT_EQ(sctest::StampOf(point), r.stamped ? "1/5@1.00" : "-");
  }

  // A nested start is ignored: the outer name's rule applies and only its own end stamps.
  tvx_fire_command_will_start(L"POINT");
  tvx_fire_command_will_start(L"LINE");
  AcDbObjectId point = sctest::Append(new AcDbPoint(AcGePoint3d(2, 2, 0)));
  AcDbObjectId line = sctest::AddLine(3);
  tvx_fire_command_ended(L"LINE");
  EXPECT_EQ(sctest::StampOf(point), "-");
  // A LISP end does not end what a command started.
  tvx_fire_lisp_ended();
  EXPECT_EQ(sctest::StampOf(point), "-");
  tvx_fire_command_ended(L"POINT");
  EXPECT_EQ(sctest::StampOf(point), "1/5@1.00");
  EXPECT_EQ(sctest::StampOf(line), "-");
}

}  // namespace
