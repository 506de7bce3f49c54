// A drawing for the welding-symbol tests: entities appended to model space, extended data set and
// read back, block references to a block of their own.
#pragma once

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <string>
#include <vector>

#include "host.h"
#include "tvx_settings.h"
#include "tvx_weldxdata.h"

// One entity as "KIND x,y ..." with coordinates rounded to 1e-6.
inline std::string Num(double v) {
  char buf[64];
  // Adding 0.0 turns a negative zero into a plain one, so -0.0000001 prints as 0 and not as -0.
  std::snprintf(buf, sizeof buf, "%.6f", std::round(v * 1e6) / 1e6 + 0.0);
  std::string s = buf;
  // The fixed six decimals guarantee a point, so zeros before it are not touched: 12.500000
  // becomes 12.5, and 10.000000 becomes 10. and then 10 once the point is removed.
  s.erase(s.find_last_not_of('0') + 1);
  if (s.back() == '.') s.pop_back();
  return s == "-0" ? "0" : s;
}
inline std::string P(const AcGePoint3d& p) {
  // The z coordinate is left out, so two points that differ only in height look the same.
  return Num(p.x) + "," + Num(p.y);
}

inline std::string Describe(AcDbEntity* e) {
  if (auto* l = AcDbLine::cast(e)) return "LINE " + P(l->startPoint()) + " " + P(l->endPoint());
  if (auto* a = AcDbArc::cast(e))
    return "ARC " + P(a->center()) + " r" + Num(a->radius()) + " " + Num(a->startAngle() * 180 / M_PI) + ">" +
           Num(a->endAngle() * 180 / M_PI);
  if (auto* c = AcDbCircle::cast(e)) return "CIRCLE " + P(c->center()) + " r" + Num(c->radius());
  if (auto* pl = AcDbPolyline::cast(e)) {
    std::string s = pl->isClosed() ? "CPOLY" : "POLY";
    for (unsigned i = 0; i < pl->numVerts(); ++i) {
      AcGePoint3d p;
      pl->getPointAt(i, p);
      s += " " + P(p);
    }
    return s;
  }
  if (auto* so = AcDbSolid::cast(e)) {
    std::string s = "SOLID";
    // Three corners are listed; a difference in the fourth does not show in the text.
    for (Adesk::UInt16 i = 0; i < 3; ++i) {
      AcGePoint3d p;
      so->getPointAt(i, p);
      s += " " + P(p);
    }
    return s;
  }
  if (auto* t = AcDbText::cast(e)) {
    // Text with another alignment is placed by its alignment point, so that is the point to
    // compare. The two digits after m are the horizontal and the vertical mode.
    AcGePoint3d at = t->isDefaultAlignment() ? t->position() : t->alignmentPoint();
    return "TEXT " + tvx_to_utf8(t->textStringConst()) + " " + P(at) + " h" + Num(t->height()) + " m" +
           std::to_string(t->horizontalMode()) + std::to_string(t->verticalMode());
  }
  return "OTHER";
}

// Finding described entities in a drawn list.
inline bool Has(const std::vector<std::string>& v, const std::string& s) {
  return std::find(v.begin(), v.end(), s) != v.end();
}
inline bool HasPrefix(const std::vector<std::string>& v, const std::string& s) {
  // Searching backwards from position 0 can match only at the start, which makes this a prefix
  // test.
  return std::any_of(v.begin(), v.end(), [&](const std::string& e) { return e.rfind(s, 0) == 0; });
}
inline std::string Join(const std::vector<std::string>& v) {
  std::string s;
  for (const std::string& e : v) s += e + "\n";
  return s;
}

// Gives each test a running host with a new document, and closes the host afterwards. The helpers
// close what they open before they return, so a test can open the same object again for writing.
// Objects are passed around as ids, and extended data as result-buffer chains that somebody has to
// release.
class WeldDrawingTest : public ::testing::Test {
 protected:
  void SetUp() override {
    tvx_app_start();
    doc_ = tvx_doc_new();
    // A fatal check, because the next line uses the pointer.
    ASSERT_NE(doc_, nullptr);
    db_ = doc_->database();
    // The settings live in the settings hub.
    ASSERT_EQ(acedArxLoad(L"TvxDll.arx"), RTNORM) << tvx_to_utf8(tvx_app_last_error());
  }
  void TearDown() override { tvx_app_quit(); }

  // Takes a newly created entity, which belongs to the database once appended. Use the returned id
  // afterwards, not the pointer.
  AcDbObjectId Append(AcDbEntity* entity) {
    AcDbBlockTableRecord* space = nullptr;
    EXPECT_EQ(acdbOpenObject(space, db_->currentSpaceId(), AcDb::kForWrite), Acad::eOk);
    AcDbObjectId id;
    EXPECT_EQ(space->appendAcDbEntity(id, entity), Acad::eOk);
    entity->close();
    space->close();
    return id;
  }
  // A block "*D" holding one line, and a reference to it.
  AcDbObjectId NewBlock() {
    AcDbBlockTable* table = nullptr;
    EXPECT_EQ(db_->getBlockTable(table, AcDb::kForWrite), Acad::eOk);
    auto* block = new AcDbBlockTableRecord();
    block->setName(L"*D");
    AcDbObjectId id;
    // The block joins the table before its line is added, so that the line goes into a record that
    // is already in the database.
    EXPECT_EQ(table->add(id, block), Acad::eOk);
    table->close();
    auto* line = new AcDbLine(AcGePoint3d(0, 0, 0), AcGePoint3d(15, 0, 0));
    block->appendAcDbEntity(line);
    line->close();
    block->close();
    return id;
  }
  AcDbObjectId Reference(AcDbObjectId block, const AcGePoint3d& at = AcGePoint3d(0, 0, 0)) {
    return Append(new AcDbBlockReference(at, block));
  }
  AcDbObjectId Leader(const std::vector<AcGePoint3d>& points) {
    auto* leader = new AcDbLeader();
    for (const AcGePoint3d& p : points) leader->appendVertex(p);
    return Append(leader);
  }
  // Takes over the chain and releases it, so the caller must not use it again. The first item must
  // be the 1001 application name.
  static void SetXdata(AcDbObjectId id, resbuf* xdata) {
    // An application name must be registered before an object accepts extended data under it.
    acdbRegApp(xdata->resval.rstring);
    AcDbObject* obj = nullptr;
    ASSERT_EQ(acdbOpenObject(obj, id, AcDb::kForWrite), Acad::eOk);
    obj->setXData(xdata);
    obj->close();
    acutRelRb(xdata);
  }
  // The caller releases the chain with acutRelRb. Null means that the object did not open or has
  // no data for this application.
  static resbuf* Xdata(AcDbObjectId id, const wchar_t* app) {
    AcDbObject* obj = nullptr;
    if (acdbOpenObject(obj, id, AcDb::kForRead) != Acad::eOk) return nullptr;
    resbuf* xdata = obj->xData(app);
    obj->close();
    return xdata;
  }
  static bool HasXdata(AcDbObjectId id, const wchar_t* app) {
    resbuf* xdata = Xdata(id, app);
    acutRelRb(xdata);
    return xdata != nullptr;
  }
  // An item list as "code:value" lines.
  static std::vector<std::wstring> Items(const resbuf* rb) {
    std::vector<std::wstring> items;
    for (; rb; rb = rb->rbnext) {
      std::wstring value;
      // The value is a union, so the group code decides which member is read: 1070 with 1 gives
      // 1070:1. Other groups are read as strings, so the lists passed in must hold only strings
      // and 1070 integers.
      if (rb->restype == 1070)
        value = std::to_wstring(rb->resval.rint);
      else if (rb->resval.rstring)
        value = rb->resval.rstring;
      items.push_back(std::to_wstring(rb->restype) + L":" + value);
    }
    return items;
  }
  static std::wstring Handle(AcDbObjectId id);
  // A symbol without the record gives an empty vector, while an empty list still gives three
  // items.
  static std::vector<std::wstring> ArrowsList(AcDbObjectId symbol) {
    resbuf* xdata = Xdata(symbol, Weld_GetArrowsListAppName());
    std::vector<std::wstring> items = Items(xdata);
    acutRelRb(xdata);
    return items;
  }

  AcApDocument* doc_ = nullptr;
  AcDbDatabase* db_ = nullptr;
};

#include "tvx_xdata.h"
// Defined inline because the header is included by several test sources, which would otherwise
// each define it.
inline std::wstring WeldDrawingTest::Handle(AcDbObjectId id) {
  return Tvx_IdToHandleText(id).GetString();
}
