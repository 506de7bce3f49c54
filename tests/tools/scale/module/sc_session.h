// TvxSc loaded into the host the way a session loads it (start-up module, settings hub, GUI), with
// drawings built in the test and the object-scale stamps read back.
#pragma once

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "host.h"
#include "module_session.h"
#include "test_support.h"

namespace sctest {

// Puts a newly allocated entity into the current drawing's model space and returns its id. Once
// closed here the entity belongs to the database, so callers reopen it by id and never keep the
// pointer. The checks are EXPECT because ASSERT can't be used in a function that returns a value.
inline AcDbObjectId Append(AcDbEntity* e) {
  AcDbBlockTableRecord* ms = nullptr;
  EXPECT_EQ(acdbOpenObject(ms, acdbCurDwg()->modelSpaceId(), AcDb::kForWrite), Acad::eOk);
  e->setDatabaseDefaults(acdbCurDwg());
  AcDbObjectId id;
  EXPECT_EQ(ms->appendAcDbEntity(id, e), Acad::eOk);
  e->close();
  ms->close();
  return id;
}

inline AcDbObjectId AddLine(double y) {
  return Append(new AcDbLine(AcGePoint3d(0, y, 0), AcGePoint3d(10, y, 0)));
}

// The dimension line runs 5 below the measured points, so y = 0 puts it through (5, -5).
inline AcDbObjectId AddDimension(double y) {
  auto* dim = new AcDbAlignedDimension(AcGePoint3d(0, y, 0), AcGePoint3d(10, y, 0), AcGePoint3d(5, y - 5, 0));
  return Append(dim);
}

inline void RegApp(const wchar_t* name) {
  acdbRegApp(name);
}

// Writes the stamp as a drawing from elsewhere would carry it.
inline void Stamp(AcDbObjectId id, const wchar_t* scale, double dimscale = 1.0) {
  // Both application names have to be registered in the drawing before xdata under them is
  // accepted.
  RegApp(L"TVXOBJSC");
  RegApp(L"TVXDWGSC");
  AcDbObject* o = nullptr;
  ASSERT_EQ(acdbOpenObject(o, id, AcDb::kForWrite), Acad::eOk);
  // Each 1001 item starts another application's section, so one chain carries both records. The
  // list is variadic, so the 1040 value must be passed as a double.
  resbuf* xd = acutBuildList(1001, L"TVXOBJSC", 1000, scale, 1001, L"TVXDWGSC", 1040, dimscale, RTNONE);
  o->setXData(xd);
  acutRelRb(xd);
  o->close();
}

// "text@dimscale" for a stamped object, "-" for none, with each record's exact items.
inline std::string StampOf(AcDbObjectId id) {
  AcDbObject* o = nullptr;
  if (acdbOpenObject(o, id, AcDb::kForRead) != Acad::eOk) return "<unopened>";
  std::string out;
  for (const wchar_t* app : {L"TVXOBJSC", L"TVXDWGSC"}) {
    resbuf* xd = o->xData(app);
    if (!xd) continue;
    // The first item is the application name itself, so reading starts at the one after it.
    for (resbuf* rb = xd->rbnext; rb; rb = rb->rbnext) {
      if (rb->restype == 1000)
        out += tvx_to_utf8(rb->resval.rstring);
      else if (rb->restype == 1040)
        out += "@" + std::to_string(rb->resval.rreal).substr(0, 4);
      else
        out += "?" + std::to_string(rb->restype);
    }
    acutRelRb(xd);
  }
  o->close();
  return out.empty() ? "-" : out;
}

// Gives -1 when the id can't be opened as a dimension, a value no test expects.
inline double DimLfac(AcDbObjectId id) {
  AcDbDimension* d = nullptr;
  if (acdbOpenObject(d, id, AcDb::kForRead) != Acad::eOk) return -1;
  double v = d->dimlfac();
  d->close();
  return v;
}

inline double DimScaleOf(AcDbObjectId id) {
  AcDbDimension* d = nullptr;
  if (acdbOpenObject(d, id, AcDb::kForRead) != Acad::eOk) return -1;
  double v = d->dimscale();
  d->close();
  return v;
}

// The drawing's TVXCURSC entry, "<none>" without it.
inline std::string CurrentEntry() {
  AcDbDictionary* nod = nullptr;
  acdbCurDwg()->getNamedObjectsDictionary(nod, AcDb::kForRead);
  AcDbDictionary* dict = nullptr;
  Acad::ErrorStatus es = nod->getAt(L"TVXSYSVAR", dict, AcDb::kForRead);
  // Closed before the result is looked at, so the early return leaves nothing open.
  nod->close();
  if (es != Acad::eOk) return "<none>";
  AcDbXrecord* rec = nullptr;
  es = dict->getAt(L"TVXCURSC", rec, AcDb::kForRead);
  dict->close();
  if (es != Acad::eOk) return "<none>";
  resbuf* chain = nullptr;
  // The chain is allocated for the caller and is released below once its text is built, for
  // example "1:1/3" for group code 1 holding "1/3".
  rec->rbChain(&chain);
  rec->close();
  std::string out;
  for (resbuf* rb = chain; rb; rb = rb->rbnext)
    out += (out.empty() ? "" : "|") + std::to_string(rb->restype) + ":" +
           (rb->restype == 1 ? tvx_to_utf8(rb->resval.rstring) : std::string("?"));
  acutRelRb(chain);
  return out;
}

inline void PickFirst(const std::vector<AcDbObjectId>& ids) {
  ads_name ss = {0, 0};
  for (AcDbObjectId id : ids) {
    ads_name e;
    acdbGetAdsName(e, id);
    // The first call gets a null set and so creates one in ss; later calls add to that set.
    acedSSAdd(e, ss[0] || ss[1] ? ss : nullptr, ss);
  }
  acedSSSetFirst(ss, nullptr);
  acedSSFree(ss);
}

class ScSession : public ::testing::Test {
 protected:
  void SetUp() override {
    tvx_events_push(L"");
    ASSERT_NE(tvx_doc_new(), nullptr);
    // A fatal failure inside LoadModules only returns from that helper, so the wrapper is what
    // stops the set-up too.
    ASSERT_NO_FATAL_FAILURE(tvxtest::LoadModules({L"TvxDll.arx", L"TvxGUI.arx", L"TvxSc.arx"}));
    tvx_transcript_clear();
  }
  void TearDown() override {
    tvx_app_quit();
    tvxtest::FreeLeftModules();
  }
  static int Run(const std::wstring& script) {
    tvx_events_push(script);
    return tvx_command_loop(false);
  }
  static std::string Transcript() { return tvx_to_utf8(tvx_transcript()); }
};

}  // namespace sctest
