// Scripted runs of the host commands: each run types a script at the command prompt and the
// drawing is compared as text (entity kind, geometry rounded to 1e-9, layer, colour, line type).
#pragma once
#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <string>
#include <vector>

#include "db/db.h"
#include "ed/ed.h"
#include "entity_walk.h"
#include "test_support.h"

namespace hctest {

inline std::string N(double v) {
  char buf[64];
  if (std::fabs(v) < 5e-10) v = 0;
  std::snprintf(buf, sizeof buf, "%.9f", v);
  std::string s = buf;
  while (s.back() == '0') s.pop_back();
  if (s.back() == '.') s.pop_back();
  return s;
}
inline std::string P(const AcGePoint3d& p) {
  return N(p.x) + "," + N(p.y) + "," + N(p.z);
}
inline std::string Narrow(const std::wstring& w) {
  return tvx_to_utf8(w);
}

inline std::string Describe(AcDbEntity* e) {
  std::string s;
  if (auto* l = AcDbLine::cast(e)) {
    s = "LINE " + P(l->startPoint()) + " " + P(l->endPoint());
  } else if (auto* c = AcDbCircle::cast(e)) {
    s = "CIRCLE " + P(c->center()) + " r=" + N(c->radius());
    if (!c->normal().isEqualTo(AcGeVector3d::kZAxis)) s += " n=" + P(AcGePoint3d::kOrigin + c->normal());
  } else if (auto* a = AcDbArc::cast(e)) {
    s = "ARC " + P(a->center()) + " r=" + N(a->radius()) + " a=" + N(a->startAngle()) + ".." +
        N(a->endAngle());
    if (!a->normal().isEqualTo(AcGeVector3d::kZAxis)) s += " n=" + P(AcGePoint3d::kOrigin + a->normal());
  } else if (auto* pl = AcDbPolyline::cast(e)) {
    s = std::string("PLINE") + (pl->isClosed() ? " closed" : "");
    for (unsigned i = 0; i < pl->numVerts(); ++i) {
      AcGePoint3d p;
      double b, w0, w1;
      pl->getPointAt(i, p);
      pl->getBulgeAt(i, b);
      pl->getWidthsAt(i, w0, w1);
      s += " " + N(p.x) + "," + N(p.y);
      if (b != 0) s += " b=" + N(b);
      if (w0 != 0 || w1 != 0) s += " w=" + N(w0) + "/" + N(w1);
    }
  } else if (auto* t = AcDbText::cast(e)) {
    s = "TEXT \"" + Narrow(t->textStringConst()) + "\" " + P(t->position()) + " h=" + N(t->height()) +
        " rot=" + N(t->rotation()) + " j=" + std::to_string(int(t->horizontalMode())) + "/" +
        std::to_string(int(t->verticalMode()));
    if (!t->isDefaultAlignment()) s += " al=" + P(t->alignmentPoint());
  } else if (auto* el = AcDbEllipse::cast(e)) {
    s = "ELLIPSE " + P(el->center()) + " major=" + P(AcGePoint3d::kOrigin + el->majorAxis()) +
        " ratio=" + N(el->radiusRatio());
  } else if (auto* x = AcDbXline::cast(e)) {
    s = "XLINE " + P(x->basePoint()) + " dir=" + P(AcGePoint3d::kOrigin + x->unitDir());
  } else if (auto* ray = AcDbRay::cast(e)) {
    s = "RAY " + P(ray->basePoint()) + " dir=" + P(AcGePoint3d::kOrigin + ray->unitDir());
  } else if (auto* so = AcDbSolid::cast(e)) {
    s = "SOLID";
    for (Adesk::UInt16 i = 0; i < 4; ++i) {
      AcGePoint3d q;
      so->getPointAt(i, q);
      s += " " + N(q.x) + "," + N(q.y);
    }
  } else if (auto* br = AcDbBlockReference::cast(e)) {
    AcDbBlockTableRecord* r = nullptr;
    std::string name;
    if (acdbOpenObject(r, br->blockTableRecord(), AcDb::kForRead) == Acad::eOk) {
      const ACHAR* n = nullptr;
      r->getName(n);
      name = Narrow(n ? n : L"");
      r->close();
    }
    AcGeScale3d sc = br->scaleFactors();
    s = "INSERT " + name + " " + P(br->position()) + " s=" + N(sc.sx) + "," + N(sc.sy) + "," + N(sc.sz) +
        " rot=" + N(br->rotation());
  } else if (auto* p = AcDbPoint::cast(e)) {
    s = "POINT " + P(p->position());
  } else {
    s = Narrow(e->isA()->name());
  }
  ACHAR* layer = e->layer();
  s += " [" + Narrow(layer) + " " + std::to_string(e->colorIndex());
  acutDelString(layer);
  ACHAR* lt = e->linetype();
  s += " " + Narrow(lt) + "]";
  acutDelString(lt);
  return s;
}

inline std::vector<std::string> Drawing(AcDbDatabase* db) {
  std::vector<std::string> out;
  tvxtest::ForEachEntity(db, [&](AcDbEntity* e) { out.push_back(Describe(e)); });
  return out;
}

inline AcDbDatabase* Db() {
  return acDocManager->curDocument()->database();
}
inline std::vector<std::string> Drawing() {
  return Drawing(Db());
}

// An entity's text with the properties of a new entity on layer 0.
inline std::string E(const std::string& s, const char* props = " [0 256 ByLayer]") {
  return s + props;
}

// Closes the current drawing and starts a new one with an empty transcript.
inline void FreshDrawing() {
  if (AcApDocument* d = acDocManager->curDocument()) tvx_doc_close(d);
  tvx_doc_new();
  tvx_transcript_clear();
}

// Types a script at the command prompt; the result of the command loop.
inline int Type(const std::wstring& script) {
  tvx_events_clear();
  tvx_events_push(script.c_str());
  return tvx_command_loop(false);
}

// Saves the drawing and reads it into a fresh database; `view` of what came back.
inline std::vector<std::string> SavedAndReloaded(const char* ext = ".dwg",
                                                 std::vector<std::string> (*view)(AcDbDatabase*) = Drawing) {
  std::string path = tvxtest::SandboxDir() + "/saved" + ext;
  std::wstring win = tvx_from_utf8(path);
  EXPECT_EQ(Db()->saveAs(win.c_str()), Acad::eOk);
  AcDbDatabase other(false, true);
  EXPECT_EQ(other.readDwgFile(win.c_str()), Acad::eOk);
  return view(&other);
}

class HostCmdTest : public ::testing::Test {
 protected:
  void SetUp() override {
    tvx_doc_new();
    tvx_events_clear();
    tvx_transcript_clear();
  }
  // Runs a script; the result of the command loop.
  static int Run(const std::wstring& script) { return Type(script); }
  // Saves the drawing and reads it into a fresh database: the same entities come back.
  static std::vector<std::string> SavedAndReloaded(const char* ext = ".dwg") {
    return hctest::SavedAndReloaded(ext);
  }
  static std::string Transcript() { return Narrow(tvx_transcript()); }
};

// A row whose script adds entities to what the setup drew.
struct Case {
  const char* name;
  std::wstring setup;              // run first (its result kept in the drawing before)
  std::wstring script;             // the command under test
  std::vector<std::string> added;  // the drawing after = before + these
};

// How RunRows checks a table.
struct TableOptions {
  std::vector<std::string> (*view)(AcDbDatabase*) = Drawing;  // the drawing as text
  std::vector<const char*> formats = {".dwg"};                // saved in each and read back
  // False: a row whose script changed nothing is not undone (such a run leaves no undo group).
  bool undoUnchanged = true;
  // Further state of the current drawing that the script changes and U restores; a row gives it
  // after the script as `more`.
  std::vector<std::string> (*more)() = nullptr;
};

// Runs each row on a fresh drawing: its setup, then its script (the transcript keeps only the
// script's output). The drawing after is the row's `after` (or the drawing before followed by its
// `added`), its `message` if any is in the transcript; saving and reading back keeps the drawing;
// U gives the drawing before back.
template <class Row>
void RunRows(const std::vector<Row>& rows, const TableOptions& opt = {}) {
  for (const Row& r : rows) {
    SCOPED_TRACE(r.name);
    FreshDrawing();
    Type(r.setup);
    std::vector<std::string> before = opt.view(Db());
    std::vector<std::string> moreBefore = opt.more ? opt.more() : std::vector<std::string>{};
    tvx_transcript_clear();
    Type(r.script);
    std::vector<std::string> after = opt.view(Db());
    std::string log = Narrow(tvx_transcript());
    if constexpr (requires { r.added; }) {
      std::vector<std::string> expected = before;
      expected.insert(expected.end(), r.added.begin(), r.added.end());
      EXPECT_EQ(after, expected) << log;
    } else {
      EXPECT_EQ(after, r.after) << log;
    }
    if constexpr (requires { r.more; }) {
      EXPECT_EQ(opt.more(), r.more) << log;
    }
    if constexpr (requires { r.message; }) {
      if (r.message) {
        EXPECT_NE(log.find(r.message), std::string::npos) << log;
      }
    }
    for (const char* ext : opt.formats) EXPECT_EQ(SavedAndReloaded(ext, opt.view), after) << ext;
    if (!opt.undoUnchanged && after == before && (!opt.more || opt.more() == moreBefore)) continue;
    Type(L"U\n");
    EXPECT_EQ(opt.view(Db()), before);
    if (opt.more) {
      EXPECT_EQ(opt.more(), moreBefore);
    }
  }
}

}  // namespace hctest
