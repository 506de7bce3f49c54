// Runs the console host on a script for the shape commands and reads the saved drawing back with
// the geometry those commands make: lines, arcs, circles, polylines with their vertices, solids and
// hatches, one text line each, sorted.
#pragma once

#include <string>
#include <vector>

#include "tvxcad_run.h"

namespace shapetest {

using edittest::Num;
using edittest::Pt;

inline std::string ReadEntity(AcDbEntity* e) {
  std::string s;
  if (auto* l = AcDbLine::cast(e)) {
    s = "LINE " + Pt(l->startPoint()) + " " + Pt(l->endPoint());
  } else if (auto* a = AcDbArc::cast(e)) {
    s = "ARC " + Pt(a->center()) + " r" + Num(a->radius()) + " " + edittest::Deg(a->startAngle()) + ".." +
        edittest::Deg(a->endAngle());
  } else if (auto* c = AcDbCircle::cast(e)) {
    s = "CIRCLE " + Pt(c->center()) + " r" + Num(c->radius());
  } else if (auto* p = AcDbPolyline::cast(e)) {
    s = "LWPOLYLINE";
    for (unsigned i = 0; i < p->numVerts(); ++i) {
      AcGePoint3d v;
      p->getPointAt(i, v);
      double b = 0;
      p->getBulgeAt(i, b);
      double w0 = 0, w1 = 0;
      p->getWidthsAt(i, w0, w1);
      s += " " + Pt(v);
      if (b != 0) s += "b" + Num(b);
      if (w0 != 0 || w1 != 0) s += "w" + Num(w0) + "/" + Num(w1);
    }
    if (p->isClosed()) s += " closed";
  } else if (auto* p2 = AcDb2dPolyline::cast(e)) {
    s = "POLYLINE2D";
    AcDbObjectIterator* it = p2->vertexIterator();
    for (; it && !it->done(); it->step()) {
      AcDb2dVertex* v = nullptr;
      if (p2->openVertex(v, it->objectId(), AcDb::kForRead) != Acad::eOk) continue;
      s += " " + Pt(p2->vertexPosition(*v));
      v->close();
    }
    delete it;
    if (p2->isClosed()) s += " closed";
  } else if (auto* so = AcDbSolid::cast(e)) {
    s = "SOLID";
    for (Adesk::UInt16 i = 0; i < 4; ++i) {
      AcGePoint3d v;
      so->getPointAt(i, v);
      s += " " + Pt(v);
    }
  } else if (auto* h = AcDbHatch::cast(e)) {
    s = std::string("HATCH ") + tvx_to_utf8(h->patternName()) + " a" + edittest::Deg(h->patternAngle()) + " s" +
        Num(h->patternSpace()) + " st" + std::to_string(static_cast<int>(h->hatchStyle())) +
        (h->patternDouble() ? " double" : "");
  } else if (!AcDbPoint::cast(e)) {
    s = tvx_to_utf8(e->isA()->name());
  }
  if (s.empty()) return s;
  ACHAR* layer = e->layer();
  std::string lay = layer ? tvx_to_utf8(layer) : "";
  acutDelString(layer);
  if (lay != "0") s += " {" + lay + "}";
  ACHAR* lt = e->linetype();
  std::string ltype = lt ? tvx_to_utf8(lt) : "";
  acutDelString(lt);
  if (ltype != "ByLayer" && ltype != "BYLAYER") s += " [" + ltype + "]";
  if (e->colorIndex() != 256) s += " c" + std::to_string(e->colorIndex());
  return s;
}

// Reads the saved drawing and hands each model-space entity to the reader; the non-empty lines it
// gives, in drawing order.
template <typename Reader>
std::vector<std::string> ReadEach(const std::string& path, Reader reader) {
  std::vector<std::string> out;
  AcDbDatabase db(false, true);
  if (db.readDwgFile(tvx_from_utf8(path).c_str()) != Acad::eOk) return {"<unreadable>"};
  AcDbBlockTableRecord* ms = nullptr;
  if (acdbOpenObject(ms, db.modelSpaceId(), AcDb::kForRead) != Acad::eOk) return {"<no model space>"};
  AcDbBlockTableRecordIterator* it = nullptr;
  ms->newIterator(it);
  for (; it && !it->done(); it->step()) {
    AcDbEntity* e = nullptr;
    if (it->getEntity(e, AcDb::kForRead) != Acad::eOk) continue;
    std::string s = reader(e);
    if (!s.empty()) out.push_back(s);
    e->close();
  }
  delete it;
  ms->close();
  return out;
}

inline std::vector<std::string> ReadShapes(const std::string& path) {
  std::vector<std::string> out = ReadEach(path, ReadEntity);
  std::sort(out.begin(), out.end());
  return out;
}

inline const char kPanel[] = ">> target Tolvexｺﾏﾝﾄﾞ\n";

// Types a value into a text item of the command dialog and moves the focus on to the control
// `next` (a text item number, or a control id from 4000), so that the command hears of it.
inline std::string Type(int item, const std::string& text, int next) {
  if (next < 4000) next += 4100;
  std::string id = std::to_string(4100 + item);
  return ">> focus " + id + "\n>> set " + id + " " + text + "\n>> focus " + std::to_string(next) + "\n";
}

struct Case {
  const char* name;
  std::string script;
  std::vector<std::string> drawing;
  const char* message = nullptr;  // in the transcript, or null
};

class ShapeCommands : public ::testing::Test {
 protected:
  void SetUp() override {
    tvx_app_start();
    ASSERT_NE(tvx_doc_new(), nullptr);
  }
  void TearDown() override { tvx_app_quit(); }

  // Runs the script, audits the saved drawing and compares what `read` gives of it (a sorted
  // reader is compared with the sorted expectation).
  template <typename Read>
  edittest::TvxcadRun RunCaseWith(const Case& c, Read read, bool sorted, const std::vector<std::string>& options = {}) {
    SCOPED_TRACE(c.name);
    edittest::TvxcadRun run = edittest::RunTvxcad("shape" + std::to_string(++m_n), c.script, options);
    EXPECT_EQ(run.status, 0) << run.transcript;
    EXPECT_EQ(edittest::EzdxfAudit(run.dxf), "");
    std::vector<std::string> expected = c.drawing;
    if (sorted) std::sort(expected.begin(), expected.end());
    EXPECT_EQ(read(run.dxf), expected) << run.transcript;
    if (c.message) EXPECT_NE(run.transcript.find(c.message), std::string::npos) << run.transcript;
    return run;
  }
  edittest::TvxcadRun RunCase(const Case& c, const std::vector<std::string>& options = {}) {
    return RunCaseWith(c, ReadShapes, true, options);
  }
  void RunCases(const std::vector<Case>& cases) {
    for (const Case& c : cases) RunCase(c);
  }
  // The same scripts give the same drawing when the host's commands are driven by pauses.
  void RunCasesInBothModels(const std::vector<Case>& cases) {
    for (const Case& c : cases) {
      RunCase(c);
      SCOPED_TRACE("fiber model");
      RunCase(c, {"--fiber-world"});
    }
  }

  int m_n = 0;
};

}  // namespace shapetest
