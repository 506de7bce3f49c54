// A drawing with the settings hub loaded, and helpers to add entities and read their data.
#pragma once

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "host.h"
#include "test_support.h"

namespace edittest {

// Gives each unit test a fresh application with one drawing and TvxDll.arx loaded, and static
// helpers that work on whichever drawing is current. Tests add entities with Add and keep only the
// ids, since the objects are closed again at once. Those ids then go to the xdata, handle and
// selection set helpers, which open the objects themselves where needed.
class EditUnit : public ::testing::Test {
 protected:
  void SetUp() override {
    tvx_app_start();
    ASSERT_NE(tvx_doc_new(), nullptr);
    ASSERT_EQ(acedArxLoad(L"TvxDll.arx"), RTNORM) << tvx_to_utf8(tvx_app_last_error());
    // Drops what loading wrote, so a test sees only its own output.
    tvx_transcript_clear();
  }
  void TearDown() override { tvx_app_quit(); }

  // Looked up at each call, so after a test makes another drawing current the helpers work on that
  // one.
  static AcDbDatabase* Db() { return acDocManager->curDocument()->database(); }

  // Once appended, the entity belongs to the database: it is closed here, not deleted, and the
  // caller must not use its pointer any more.
  static AcDbObjectId Add(AcDbEntity* e) {
    AcDbBlockTableRecord* ms = nullptr;
    EXPECT_EQ(acdbOpenObject(ms, Db()->modelSpaceId(), AcDb::kForWrite), Acad::eOk);
    AcDbObjectId id;
    EXPECT_EQ(ms->appendAcDbEntity(id, e), Acad::eOk);
    e->close();
    ms->close();
    return id;
  }

  static std::wstring Handle(AcDbObjectId id) {
    wchar_t text[32] = L"";
    id.handle().getIntoAsciiBuffer(text);
    return text;
  }

  // The application's data as "code:value" items (points as "x,y,z" with 4 decimals).
  static std::vector<std::wstring> Xdata(AcDbObjectId id, const wchar_t* app) {
    std::vector<std::wstring> items;
    AcDbObject* object = nullptr;
    if (acdbOpenObject(object, id, AcDb::kForRead) != Acad::eOk) return {L"<unopenable>"};
    // The returned list is a copy the caller owns, so the object can be closed before the walk and
    // the list is released at the end.
    resbuf* list = object->xData(app);
    object->close();
    for (resbuf* rb = list; rb; rb = rb->rbnext) {
      wchar_t text[128] = L"";
      if (rb->restype == 1010 || rb->restype == 10)
        tvx_swprintf(text, 128, L"%d:%.4f,%.4f,%.4f", rb->restype, rb->resval.rpoint[0], rb->resval.rpoint[1],
                     rb->resval.rpoint[2]);
      else if (rb->restype == 1040)
        tvx_swprintf(text, 128, L"%d:%.4f", rb->restype, rb->resval.rreal);
      else if (rb->restype == 1070)
        tvx_swprintf(text, 128, L"%d:%d", rb->restype, rb->resval.rint);
      else
        tvx_swprintf(text, 128, L"%d:%s", rb->restype, rb->resval.rstring ? rb->resval.rstring : L"");
      items.push_back(text);
    }
    acutRelRb(list);
    return items;
  }

  // Takes over the list and releases it, so the caller must not use it afterwards. The application
  // names are registered first, because setXData refuses data of an unregistered application.
  static void SetXdata(AcDbObjectId id, resbuf* list) {
    for (resbuf* rb = list; rb; rb = rb->rbnext)
      if (rb->restype == 1001) acdbRegApp(rb->resval.rstring);
    AcDbObject* object = nullptr;
    ASSERT_EQ(acdbOpenObject(object, id, AcDb::kForWrite), Acad::eOk);
    EXPECT_EQ(object->setXData(list), Acad::eOk);
    object->close();
    acutRelRb(list);
  }

  // A selection set of the entities in the given order (null when empty).
  static bool MakeSet(const std::vector<AcDbObjectId>& ids, ads_name ss) {
    bool made = false;
    for (AcDbObjectId id : ids) {
      ads_name en;
      acdbGetAdsName(en, id);
      // A null set makes acedSSAdd create a new one in ss; later calls name ss as source and
      // result, so the same set grows. Without ids ss is never written, and the caller learns it
      // from the false.
      if (!made) {
        if (acedSSAdd(en, nullptr, ss) != RTNORM) return false;
        made = true;
      } else {
        acedSSAdd(en, ss, ss);
      }
    }
    return made;
  }

  // Spelled like a 1010 item from Xdata, so the two compare directly: the point 1,2.5,0 gives
  // "1010:1.0000,2.5000,0.0000".
  static std::wstring Pt(const AcGePoint3d& p) {
    wchar_t text[128];
    tvx_swprintf(text, 128, L"1010:%.4f,%.4f,%.4f", p.x, p.y, p.z);
    return text;
  }
};

}  // namespace edittest
