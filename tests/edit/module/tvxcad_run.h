// Runs the console host on a script with the whole system loaded and reads back the drawing it
// saved: as text lines (our reader) and through ezdxf's audit.
#pragma once

#include <fcntl.h>
#include <gtest/gtest.h>
#include <spawn.h>
#include <sys/wait.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <map>
#include <string>
#include <vector>

#include "host.h"
#include "test_support.h"

extern char** environ;

namespace edittest {

struct TvxcadRun {
  int status = -1;
  std::string transcript;
  std::string dxf;  // the saved drawing's path
};

// `extra`: further arguments (options, or a drawing to open). With `timeoutSeconds` the host is
// killed after that long and the run's status is 124, so that a command that never ends fails.
inline TvxcadRun RunTvxcad(const std::string& name, const std::string& script,
                           const std::vector<std::string>& extra = {}, int timeoutSeconds = 0) {
  TvxcadRun run;
  std::string dir = tvxtest::SandboxDir();
  std::string scriptPath = tvxtest::WriteFile(dir + "/" + name + ".scr", script);
  run.dxf = dir + "/" + name + ".dxf";
  std::string outFile = dir + "/" + name + ".out";
  std::string exe = tvxtest::BinDir() + "/tvxcad";
  std::vector<std::string> args = {exe, "--registry", dir + "/tvxcad-registry.db", "--script", scriptPath, "--save",
                                   run.dxf};
  args.insert(args.end(), extra.begin(), extra.end());
  if (timeoutSeconds > 0) args.insert(args.begin(), {"timeout", "-k", "5", std::to_string(timeoutSeconds)});
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_addopen(&actions, 0, "/dev/null", O_RDONLY, 0);
  posix_spawn_file_actions_addopen(&actions, 1, outFile.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
  posix_spawn_file_actions_addopen(&actions, 2, outFile.c_str(), O_WRONLY | O_APPEND, 0644);
  std::vector<char*> argv;
  for (std::string& a : args) argv.push_back(a.data());
  argv.push_back(nullptr);
  pid_t pid = 0;
  if (posix_spawnp(&pid, argv[0], &actions, nullptr, argv.data(), environ) == 0) {
    int wstatus = 0;
    waitpid(pid, &wstatus, 0);
    run.status = WIFEXITED(wstatus) ? WEXITSTATUS(wstatus) : 128;
  }
  posix_spawn_file_actions_destroy(&actions);
  run.transcript = tvxtest::ReadFile(outFile);
  return run;
}

// Text typed into a command-dialog field and handed over by leaving the field.
inline std::string Typed(const char* item, const std::string& text) {
  return std::string(">> focus ") + item + "\n>> set " + item + " " + text + "\n>> focus 4001\n";
}

inline std::string Num(double v) {
  char buf[64];
  if (std::fabs(v) < 5e-7) v = 0;
  std::snprintf(buf, sizeof buf, "%.4f", v);
  std::string s = buf;
  while (s.back() == '0') s.pop_back();
  if (s.back() == '.') s.pop_back();
  return s;
}
inline std::string Pt(const AcGePoint3d& p) {
  return Num(p.x) + "," + Num(p.y);
}
inline std::string Deg(double radians) {
  return Num(radians * 180.0 / 3.14159265358979323846);
}

// The model-space entities of a saved drawing, one line each: kind, geometry, line type; the handle
// in a map when asked.
inline std::vector<std::string> ReadDrawing(const std::string& path, std::map<std::string, std::string>* byHandle = nullptr) {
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
    std::string s;
    if (auto* l = AcDbLine::cast(e)) {
      s = "LINE " + Pt(l->startPoint()) + " " + Pt(l->endPoint());
    } else if (auto* a = AcDbArc::cast(e)) {
      s = "ARC " + Pt(a->center()) + " r" + Num(a->radius()) + " " + Deg(a->startAngle()) + ".." + Deg(a->endAngle());
    } else if (auto* c = AcDbCircle::cast(e)) {
      s = "CIRCLE " + Pt(c->center()) + " r" + Num(c->radius());
    } else if (auto* x = AcDbXline::cast(e)) {
      s = "XLINE " + Pt(x->basePoint()) + " " + Pt(AcGePoint3d::kOrigin + x->unitDir());
    } else if (auto* r = AcDbRay::cast(e)) {
      s = "RAY " + Pt(r->basePoint()) + " " + Pt(AcGePoint3d::kOrigin + r->unitDir());
    } else if (!AcDbPoint::cast(e)) {
      s = tvx_to_utf8(e->isA()->name());
    }
    if (!s.empty()) {
      ACHAR* lt = e->linetype();
      std::string ltype = lt ? tvx_to_utf8(lt) : "";
      acutDelString(lt);
      if (ltype != "ByLayer" && ltype != "BYLAYER") s += " [" + ltype + "]";
      out.push_back(s);
      if (byHandle) {
        wchar_t h[32] = L"";
        e->objectId().handle().getIntoAsciiBuffer(h);
        (*byHandle)[tvx_to_utf8(h)] = s;
      }
    }
    e->close();
  }
  delete it;
  ms->close();
  std::sort(out.begin(), out.end());
  return out;
}

// ezdxf's audit of the file: empty when it passes (or ezdxf is missing), else its messages.
inline std::string EzdxfAudit(const std::string& path) {
  std::string py = tvxtest::EzdxfPython();
  if (py.empty()) return "";
  std::string script = tvxtest::WriteFile(tvxtest::SandboxDir() + "/audit.py",
                                          "import sys, ezdxf\n"
                                          "doc = ezdxf.readfile(sys.argv[1])\n"
                                          "a = doc.audit()\n"
                                          "for e in a.errors: print('ERROR', e.message)\n"
                                          "sys.exit(1 if a.has_errors else 0)\n");
  std::string report = tvxtest::SandboxDir() + "/audit.txt";
  int rc = std::system((py + " " + script + " " + path + " > " + report + " 2>&1").c_str());
  return rc == 0 ? "" : tvxtest::ReadFile(report);
}

// A test that runs scripts through the console host: each run must end normally and its drawing
// pass the audit.
class TvxcadTest : public ::testing::Test {
 protected:
  void SetUp() override {
    tvx_app_start();
    ASSERT_NE(tvx_doc_new(), nullptr);
  }
  void TearDown() override { tvx_app_quit(); }

  std::vector<std::string> Run(const std::string& name, const std::string& script) {
    run_ = RunTvxcad(name, script);
    EXPECT_EQ(run_.status, 0) << run_.transcript;
    EXPECT_EQ(EzdxfAudit(run_.dxf), "");
    return ReadDrawing(run_.dxf);
  }

  TvxcadRun run_;
};

}  // namespace edittest
