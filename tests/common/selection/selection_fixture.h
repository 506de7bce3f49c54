// A drawing with the real settings hub loaded, and helpers to set settings and system variables,
// add entities to model space and read and write extended data.
#pragma once

#include <gtest/gtest.h>

#include <string>

#include "common.h"
#include "test_support.h"

namespace selectiontest {

// Starts the host with one drawing and the settings module for each test and ends it afterwards.
// The static helpers work on the current document: the Add functions create objects and return
// their ids, and the others take such an id, open the object, use it and close it again before
// returning. Objects are therefore passed around as ids and never stay open between two helpers.
// AddChamfer builds on these to make a whole linked annotation.
class SelectionTest : public ::testing::Test {
 protected:
  void SetUp() override {
    tvx_app_start();
    ASSERT_NE(tvx_doc_new(), nullptr);
    ASSERT_EQ(acedArxLoad(L"TvxDll.arx"), RTNORM) << tvx_to_utf8(tvx_app_last_error());
    // Drops what loading the module printed, so TakeTranscript returns only what the test caused.
    tvx_transcript_clear();
  }
  void TearDown() override { tvx_app_quit(); }

  static AcDbDatabase* Db() { return acDocManager->curDocument()->database(); }

  static void SetCmn(const std::wstring& key, const std::wstring& value) {
    // A failed ASSERT here leaves only this helper; the calling test records the failure and runs
    // on.
    ASSERT_EQ(Tvx_SetCfgCmnStr(key.c_str(), value.c_str()), 1) << tvx_to_utf8(key);
  }
  static void SetShortVar(const wchar_t* name, int value) {
    resbuf rb{};
    rb.restype = RTSHORT;
    // The cast keeps 16 bits, so values must lie between -32768 and 32767.
    rb.resval.rint = static_cast<short>(value);
    ASSERT_EQ(acedSetVar(name, &rb), RTNORM);
  }
  static void SetRealVar(const wchar_t* name, double value) {
    resbuf rb{};
    rb.restype = RTREAL;
    rb.resval.rreal = value;
    ASSERT_EQ(acedSetVar(name, &rb), RTNORM);
  }

  // Takes a newly created entity. Once it is appended the database owns it, so it is closed and
  // not deleted. EXPECT is used because ASSERT cannot return from a function with a result.
  static AcDbObjectId AddTo(AcDbObjectId blockId, AcDbEntity* e) {
    AcDbBlockTableRecord* block = nullptr;
    EXPECT_EQ(acdbOpenObject(block, blockId, AcDb::kForWrite), Acad::eOk);
    AcDbObjectId id;
    EXPECT_EQ(block->appendAcDbEntity(id, e), Acad::eOk);
    e->close();
    block->close();
    return id;
  }
  static AcDbObjectId Add(AcDbEntity* e) { return AddTo(Db()->modelSpaceId(), e); }
  static AcDbObjectId AddLine(double x1, double y1, double x2, double y2) {
    return Add(new AcDbLine(AcGePoint3d(x1, y1, 0), AcGePoint3d(x2, y2, 0)));
  }

  static std::wstring Handle(AcDbObjectId id) {
    // A handle has at most 16 hexadecimal digits, so 32 characters leave room for the terminator.
    AcDbHandle h = id.handle();
    wchar_t text[32];
    h.getIntoAsciiBuffer(text);
    return text;
  }
  // Replaces the application's extended data (the list starts after the 1001 item).
  static void SetXData(AcDbObjectId id, const wchar_t* app, resbuf* items) {
    // Extended data is refused for an application name that is not registered in the drawing.
    acdbRegApp(app);
    resbuf* head = acutBuildList(1001, app, RTNONE);
    // The caller's items become the tail of head, so the release at the end frees them too; the
    // caller must not use or free them afterwards.
    head->rbnext = items;
    AcDbObject* object = nullptr;
    ASSERT_EQ(acdbOpenObject(object, id, AcDb::kForWrite), Acad::eOk);
    ASSERT_EQ(object->setXData(head), Acad::eOk);
    object->close();
    acutRelRb(head);
  }
  static bool HasXData(AcDbObjectId id, const wchar_t* app) {
    AcDbObject* object = nullptr;
    if (acdbOpenObject(object, id, AcDb::kForRead) != Acad::eOk) return false;
    // The returned list is a copy that belongs to the caller, so it stays usable after the object
    // is closed and must be released.
    resbuf* xdata = object->xData(app);
    object->close();
    if (xdata) acutRelRb(xdata);
    return xdata != nullptr;
  }
  // The 1000 text of the object's TVXOBJSC record, or "none".
  static std::wstring ObjectScale(AcDbObjectId id) {
    AcDbObject* object = nullptr;
    if (acdbOpenObject(object, id, AcDb::kForRead) != Acad::eOk) return L"<closed>";
    resbuf* xdata = object->xData(L"TVXOBJSC");
    object->close();
    std::wstring out = L"none";
    // The first item is the application name, so the value is read from the second. It is copied
    // into out before the list is released.
    if (xdata && xdata->rbnext && xdata->rbnext->restype == 1000) out = xdata->rbnext->resval.rstring;
    if (xdata) acutRelRb(xdata);
    return out;
  }
  static bool IsHighlighted(AcDbObjectId id) {
    AcDbEntity* entity = nullptr;
    if (acdbOpenObject(entity, id, AcDb::kForRead) != Acad::eOk) return false;
    bool on = entity->tvxIsHighlighted();
    entity->close();
    return on;
  }

  // A chamfer annotation: chamfer line (0,0)-(size,size), sub-line, leader, first text (MText with
  // the contents) and second text, linked as a leader group whose recorded chamfer ends are those
  // of the line.
  struct Chamfer {
    AcDbObjectId line, subLine, leader, text, second;
  };
  static AcDbObjectId AddMText(const wchar_t* contents, double x, double y) {
    auto* text = new AcDbMText;
    text->setLocation(AcGePoint3d(x, y, 0));
    text->setContents(contents);
    return Add(text);
  }
  static Chamfer AddChamfer(const wchar_t* contents, double size = 5) {
    Chamfer c;
    // With size 5 the line runs (0,0)-(5,5), the sub-line goes on to (15,5), the leader runs
    // (2.5,2.5)-(15,15) and the first text sits at (15,17). Both legs are 5, so the contents "C5"
    // agree with the geometry.
    c.line = AddLine(0, 0, size, size);
    c.subLine = AddLine(size, size, size + 10, size);
    auto* leader = new AcDbLeader;
    leader->appendVertex(AcGePoint3d(size / 2, size / 2, 0));
    leader->appendVertex(AcGePoint3d(size + 10, size + 10, 0));
    leader->setDimensionStyle(Db()->dimstyle());
    c.leader = Add(leader);
    c.text = AddMText(contents, size + 10, size + 12);
    c.second = AddMText(L"2-", size + 10, size + 40);
    ads_point start = {0, 0, 0}, end = {size, size, 0};
    // Written after all members exist, because the record holds their handles, the leader's own
    // included. It is a sequence of name and value pairs. The strings returned by Handle live
    // until the end of the whole statement, so their pointers are valid during the call.
    SetXData(c.leader, L"TVXLEADER",
             acutBuildList(1000, L"MYHANDLE", 1000, Handle(c.leader).c_str(), 1000, L"LEADERTYPE", 1000,
                           L"CHMFER", 1000, L"FIRSTTEXT", 1000, Handle(c.text).c_str(), 1000, L"SECONDTEXT",
                           1000, Handle(c.second).c_str(), 1000, L"CHMFERSUBLINE", 1000,
                           Handle(c.subLine).c_str(), 1000, L"CHMFERLINE", 1000, Handle(c.line).c_str(), 1000,
                           L"CHMSTTPOINT", 1010, start, 1000, L"CHMENDPOINT", 1010, end, RTNONE));
    for (AcDbObjectId member : {c.line, c.subLine, c.text, c.second}) SetChild(member, c.leader, member);
    return c;
  }
  // The member's TVXLEADERCHILD: its leader and the handle it believes is its own.
  static void SetChild(AcDbObjectId member, AcDbObjectId leader, AcDbObjectId self) {
    // The own handle is passed separately from member, so a test can write the record of a copied
    // object that still names its source.
    SetXData(member, L"TVXLEADERCHILD",
             acutBuildList(1000, L"LEADER", 1000, Handle(leader).c_str(), 1000, L"MYHANDLE", 1000,
                           Handle(self).c_str(), RTNONE));
  }
  static std::wstring Contents(AcDbObjectId id) {
    AcDbMText* text = nullptr;
    if (acdbOpenObject(text, id, AcDb::kForRead) != Acad::eOk) return L"<closed>";
    std::wstring out = text->contentsConst();
    text->close();
    return out;
  }
  static int ColorOf(AcDbObjectId id) {
    AcDbEntity* e = nullptr;
    // -1 is no colour index, so a failed open cannot be taken for a colour.
    if (acdbOpenObject(e, id, AcDb::kForRead) != Acad::eOk) return -1;
    int c = e->colorIndex();
    e->close();
    return c;
  }
  static void Transform(AcDbObjectId id, const AcGeMatrix3d& m) {
    AcDbEntity* e = nullptr;
    ASSERT_EQ(acdbOpenObject(e, id, AcDb::kForWrite), Acad::eOk);
    e->transformBy(m);
    e->close();
  }
  static std::wstring TakeTranscript() {
    std::wstring t = tvx_transcript();
    tvx_transcript_clear();
    return t;
  }
};

}  // namespace selectiontest
