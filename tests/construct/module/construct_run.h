// Runs the console host on a script for the construction commands and reads the saved drawing:
// the entities as text lines, the header's point style.
#pragma once

#include "tvxcad_run.h"

namespace constructtest {

struct Result {
  edittest::TvxcadRun run;
  std::vector<std::string> drawing;
  std::vector<std::string> points;  // POINT x,y
  std::vector<std::string> props;   // KIND colour line-type layer, for every entity
  int pdmode = 0;
  double pdsize = 0;
  std::string audit;
};

inline Result RunScript(const std::string& name, const std::string& script,
                        const std::vector<std::string>& options = {}) {
  Result r;
  r.run = edittest::RunTvxcad(name, script, options);
  r.drawing = edittest::ReadDrawing(r.run.dxf);
  r.audit = edittest::EzdxfAudit(r.run.dxf);
  AcDbDatabase db(false, true);
  if (db.readDwgFile(tvx_from_utf8(r.run.dxf).c_str()) != Acad::eOk) return r;
  r.pdmode = db.pdmode();
  r.pdsize = db.pdsize();
  AcDbBlockTableRecord* ms = nullptr;
  if (acdbOpenObject(ms, db.modelSpaceId(), AcDb::kForRead) != Acad::eOk) return r;
  AcDbBlockTableRecordIterator* it = nullptr;
  ms->newIterator(it);
  for (; it && !it->done(); it->step()) {
    AcDbEntity* e = nullptr;
    if (it->getEntity(e, AcDb::kForRead) != Acad::eOk) continue;
    if (auto* p = AcDbPoint::cast(e)) r.points.push_back("POINT " + edittest::Pt(p->position()));
    ACHAR* lt = e->linetype();
    ACHAR* layer = e->layer();
    r.props.push_back(tvx_to_utf8(e->isA()->name()) + " " + std::to_string(e->colorIndex()) + " " +
                      tvx_to_utf8(lt ? lt : L"") + " " + tvx_to_utf8(layer ? layer : L""));
    acutDelString(lt);
    acutDelString(layer);
    e->close();
  }
  delete it;
  ms->close();
  std::sort(r.points.begin(), r.points.end());
  std::sort(r.props.begin(), r.props.end());
  return r;
}

inline bool Has(const std::string& text, const std::string& part) {
  return text.find(part) != std::string::npos;
}


// Each test runs the console host in a process of its own; the fixture checks the run ended
// normally and the drawing passes the audit.
class ScriptTest : public ::testing::Test {
 protected:
  void SetUp() override {
    tvx_app_start();
    ASSERT_NE(tvx_doc_new(), nullptr);
  }
  void TearDown() override { tvx_app_quit(); }

  Result Run(const std::string& name, const std::string& script, const std::vector<std::string>& options = {}) {
    Result r = RunScript(name, script, options);
    EXPECT_EQ(r.run.status, 0) << r.run.transcript;
    EXPECT_EQ(r.audit, "");
    return r;
  }
};

// The command dialog of the running command, chosen by its title.
inline const char kPanel[] = ">> target Tolvexｺﾏﾝﾄﾞ\n";

}  // namespace constructtest
