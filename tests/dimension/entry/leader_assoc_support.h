// What the leader-annotation tests share: the parts of an annotation, its records as texts and
// the fixture that runs scripts in a drawing with the start-up module loaded.
#pragma once

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "entity_walk.h"
#include "host.h"
#include "test_support.h"
#include "tvx_settings.h"

namespace ldrtest {

struct Ids {
  AcDbObjectId leader;
  std::vector<AcDbObjectId> texts;
};

inline std::wstring Handle(AcDbObjectId id) {
  wchar_t buf[32] = L"0";
  if (!id.isNull()) id.handle().getIntoAsciiBuffer(buf);
  return buf;
}

// The record as (key, value) texts in stored order; points as "x,y" rounded to 1e-6.
inline std::vector<std::pair<std::wstring, std::wstring>> Record(AcDbObjectId id, const wchar_t* app) {
  std::vector<std::pair<std::wstring, std::wstring>> out;
  AcDbObject* obj = nullptr;
  if (acdbOpenObject(obj, id, AcDb::kForRead) != Acad::eOk) return out;
  resbuf* xdata = obj->xData(app);
  obj->close();
  std::wstring key;
  for (resbuf* rb = xdata ? xdata->rbnext : nullptr; rb; rb = rb->rbnext) {
    if (key.empty()) {
      key = rb->resval.rstring;
      continue;
    }
    wchar_t value[128] = L"";
    if (rb->restype == 1010)
      swprintf(value, 128, L"%.6f,%.6f", rb->resval.rpoint[0], rb->resval.rpoint[1]);
    else
      swprintf(value, 128, L"%ls", rb->resval.rstring);
    out.emplace_back(key, value);
    key.clear();
  }
  acutRelRb(xdata);
  return out;
}

inline std::wstring Value(const std::vector<std::pair<std::wstring, std::wstring>>& record, const wchar_t* key) {
  for (const auto& [k, v] : record)
    if (k == key) return v;
  return L"";
}

inline std::vector<AcGePoint3d> Vertices(AcDbObjectId id) {
  std::vector<AcGePoint3d> out;
  AcDbLeader* leader = nullptr;
  if (acdbOpenObject(leader, id, AcDb::kForRead) != Acad::eOk) return out;
  for (int i = 0; i < leader->numVertices(); ++i) out.push_back(leader->vertexAt(i));
  leader->close();
  return out;
}

inline std::wstring Contents(AcDbObjectId id) {
  AcDbMText* text = nullptr;
  if (acdbOpenObject(text, id, AcDb::kForRead) != Acad::eOk) return L"";
  std::wstring s = text->contentsConst();
  text->close();
  return s;
}

class LeaderAssoc : public ::testing::Test {
 protected:
  void SetUp() override {
    tvx_events_push(L"");
    ASSERT_NE(tvx_doc_new(), nullptr);
    // The object snap is an application setting, which outlives the drawing; the modules take the
    // drawing's own copy of it when they load: each test starts without one.
    resbuf osmode{};
    osmode.restype = RTSHORT;
    osmode.resval.rint = 0;
    ASSERT_EQ(acedSetVar(L"OSMODE", &osmode), RTNORM);
    ASSERT_EQ(acedArxLoad(L"TvxStartUp.arx"), RTNORM) << tvx_app_last_error();
    ASSERT_NE(GetModuleHandleW(L"TvxFunc5.arx"), nullptr);
    // The leader's choices live in the common settings, which the tests of one program share.
    Tvx_SetCfgCmnStr(L"TvxLeaderType", L"0");
    Tvx_SetCfgCmnStr(L"TvxLeaderXyCod", L"0");
  }
  void TearDown() override { tvx_app_quit(); }

  // Types the script at the command prompt (as the interactive command line: no script bit).
  static void Run(const std::wstring& script, bool asScript = false) {
    tvx_events_clear();
    tvx_events_push(script.c_str());
    tvx_command_loop(asScript);
  }
  static Ids Entities() {
    Ids ids;
    tvxtest::ForEachEntity([&](AcDbEntity* e) {
      if (AcDbLeader::cast(e)) ids.leader = e->objectId();
      if (AcDbMText::cast(e)) ids.texts.push_back(e->objectId());
    });
    return ids;
  }
  static std::vector<Ids> AllLeaders() {
    std::vector<Ids> all;
    tvxtest::ForEachEntity([&](AcDbEntity* e) {
      if (AcDbLeader::cast(e)) all.push_back({e->objectId(), {}});
    });
    return all;
  }
  static std::vector<AcDbObjectId> Lines() {
    std::vector<AcDbObjectId> out;
    tvxtest::ForEachEntity([&](AcDbEntity* e) {
      if (AcDbLine::cast(e)) out.push_back(e->objectId());
    });
    return out;
  }
  // One leader of type 0 from (0,0) over (20,10) to (30,10) with an upper text "A".
  static Ids OneLeader(const wchar_t* texts = L">> focus 4109\n>> set 4109 A\n>> focus 4111\n") {
    Run(std::wstring(L"TVX_LEADER\n") + texts + L"0,0\n20,10\n30,10\n\n>> esc\n");
    return Entities();
  }
};

// The script with the key held down while its last input is given, and released after it.
inline std::wstring HoldKeyForLastInput(std::wstring script, const wchar_t* key) {
  size_t last = script.rfind(L'\n', script.size() - 2);
  script.insert(last + 1, std::wstring(L">> key down ") + key + L"\n");
  return script + L">> key up " + key + L"\n";
}

inline double TextRotation(AcDbObjectId id) {
  AcDbMText* text = nullptr;
  if (acdbOpenObject(text, id, AcDb::kForRead) != Acad::eOk) return -1;
  double r = text->rotation();
  text->close();
  return r;
}

inline AcGePoint3d TextLowerLeft(AcDbObjectId id) {
  AcDbMText* text = nullptr;
  if (acdbOpenObject(text, id, AcDb::kForRead) != Acad::eOk) return AcGePoint3d();
  AcGePoint3dArray box;
  text->getBoundingPoints(box);
  text->close();
  return box[2];
}

}  // namespace ldrtest
