// What modules' database reactors and editor reactors see of host commands: every entity a host
// command adds reaches objectAppended while the command runs (between commandWillStart and
// commandEnded of its name; the members of a dimension's block too), and a LISP expression is announced with
// its first line.
#include "hostcmds_fixture.h"

using namespace hctest;

namespace {

struct AppendLog : AcDbDatabaseReactor, AcEditorReactor {
  std::vector<std::string> events;
  std::wstring running;
  void objectAppended(const AcDbDatabase*, const AcDbObject* o) override {
    // Only what lands in model space (a dimension's block is built of entities too).
    if (AcDbEntity::cast(o) && o->ownerId() == Db()->modelSpaceId())
      events.push_back(Narrow(running) + ":" + Narrow(o->isA()->name()));
  }
  void commandWillStart(const ACHAR* name) override {
    if (running.empty()) running = name;
  }
  void commandEnded(const ACHAR* name) override {
    if (running == name) running.clear();
  }
  void lispWillStart(const ACHAR* firstLine) override { events.push_back("lisp " + Narrow(firstLine)); }
};

TEST_F(HostCmdTest, HostCommandsAppendTheirEntitiesWhileTheyRun) {
  const struct {
    const char* name;
    std::wstring setup;
    std::wstring script;
    std::vector<std::string> events;
  } rows[] = {
      {"line", L"", L"LINE 0,0 10,0 10,10 \n", {"LINE:AcDbLine", "LINE:AcDbLine"}},
      {"point", L"", L"POINT 5,5\n", {"POINT:AcDbPoint"}},
      {"linear dimension", L"", L"DIMLINEAR 0,0 10,0 5,-5\n", {"DIMLINEAR:AcDbRotatedDimension"}},
      {"multiline text", L"", L"MTEXT 0,0 10,-10 abc\n\n", {"MTEXT:AcDbMText"}},
      {"hatch", L"RECTANG 0,0 10,10\n", L"-HATCH P SOLID 2,5\n\n", {"-HATCH:AcDbHatch"}},
      {"insert",
       L"LINE 0,0 5,0 \nBLOCK B1 0,0 ALL\n\n",
       L"-INSERT B1 20,20 1 1 0\n",
       {"-INSERT:AcDbBlockReference"}},
  };
  for (const auto& r : rows) {
    SCOPED_TRACE(r.name);
    FreshDrawing();
    Type(r.setup);
    AppendLog log;
    Db()->addReactor(&log);
    acedEditor->addReactor(&log);
    Type(r.script);
    acedEditor->removeReactor(&log);
    Db()->removeReactor(&log);
    EXPECT_EQ(log.events, r.events) << Narrow(tvx_transcript());
  }
}

TEST_F(HostCmdTest, LispExpressionsAreAnnouncedWithTheirFirstLine) {
  AppendLog log;
  acedEditor->addReactor(&log);
  Type(L"(C:TVX_INSYMBOL)\n(setq a 1)\n");
  EXPECT_EQ(tvx_lisp_eval(L"(setq b 2)\n(setq c 3)", nullptr), RTNORM);
  acedEditor->removeReactor(&log);
  EXPECT_EQ(log.events,
            (std::vector<std::string>{"lisp (C:TVX_INSYMBOL)", "lisp (setq a 1)", "lisp (setq b 2)"}));
}

}  // namespace
