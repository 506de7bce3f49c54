// The editing module loaded into the host the way a session loads it: the start-up module first,
// which loads the settings hub, the GUI and the editing module.
#pragma once

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "host.h"
#include "module_session.h"
#include "test_support.h"

namespace edittest {

// Appends the entity to the current drawing's model space and closes it.
inline AcDbObjectId AddToModelSpace(AcDbEntity* e) {
  AcDbBlockTableRecord* ms = nullptr;
  EXPECT_EQ(acdbOpenObject(ms, acdbCurDwg()->modelSpaceId(), AcDb::kForWrite), Acad::eOk);
  AcDbObjectId id;
  EXPECT_EQ(ms->appendAcDbEntity(id, e), Acad::eOk);
  e->close();
  ms->close();
  return id;
}

// How many entities of the DXF type the drawing holds.
inline int CountOfType(const wchar_t* type) {
  resbuf filter{};
  filter.restype = 0;
  filter.resval.rstring = const_cast<ACHAR*>(type);
  ads_name ss;
  if (acedSSGet(L"X", nullptr, nullptr, &filter, ss) != RTNORM) return 0;
  Adesk::Int32 n = 0;
  acedSSLength(ss, &n);
  acedSSFree(ss);
  return n;
}

inline std::wstring HandleText(AcDbObjectId id) {
  wchar_t text[32] = L"";
  id.handle().getIntoAsciiBuffer(text);
  return text;
}

// The corner record TVX_MEN_XD of an object as "code:value" items.
inline std::vector<std::wstring> MenRecord(AcDbObjectId id) {
  std::vector<std::wstring> items;
  AcDbObject* object = nullptr;
  if (acdbOpenObject(object, id, AcDb::kForRead) != Acad::eOk) return items;
  resbuf* xdata = object->xData(L"TVX_MEN_XD");
  object->close();
  for (resbuf* rb = xdata; rb; rb = rb->rbnext) {
    if (rb->restype == 1070)
      items.push_back(L"1070:" + std::to_wstring(rb->resval.rint));
    else
      items.push_back(std::to_wstring(rb->restype) + L":" + rb->resval.rstring);
  }
  acutRelRb(xdata);
  return items;
}

class EditModule : public ::testing::Test {
 protected:
  void SetUp() override {
    tvx_events_push(L"");
    ASSERT_NE(tvx_doc_new(), nullptr);
    ASSERT_NO_FATAL_FAILURE(tvxtest::LoadModules({L"TvxDll.arx", L"TvxGUI.arx", L"TvxFunc3.arx"}));
  }
  void TearDown() override { tvx_app_quit(); }

  // Feeds the lines to the host's command loop, as a script would.
  static int Run(const std::wstring& script) {
    tvx_events_push(script);
    return tvx_command_loop(false);
  }
};

}  // namespace edittest
