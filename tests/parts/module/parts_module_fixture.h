// The parts module loaded into the host the way a session loads it: the start-up module first,
// which loads the settings hub, the GUI and the parts module.
#pragma once

#include <gtest/gtest.h>

#include <string>

#include "host.h"
#include "test_support.h"

namespace partstest {

inline bool IsLoaded(const wchar_t* name) {
  bool found = false;
  resbuf* list = acedArxLoaded();
  for (resbuf* rb = list; rb; rb = rb->rbnext)
    if (rb->restype == RTSTR && CString(rb->resval.rstring).CompareNoCase(name) == 0) found = true;
  acutRelRb(list);
  return found;
}

class PartsModule : public ::testing::Test {
 protected:
  void SetUp() override {
    tvx_events_push(L"");
    ASSERT_NE(tvx_doc_new(), nullptr);
    ASSERT_EQ(acedArxLoad(L"TvxStartUp.arx"), RTNORM) << tvx_app_last_error();
    for (const wchar_t* name : {L"TvxDll.arx", L"TvxGUI.arx", L"TvxUtil02.arx"}) {
      if (!IsLoaded(name)) {
        ASSERT_EQ(acedArxLoad(name), RTNORM) << tvx_app_last_error();
      }
    }
  }
  void TearDown() override { tvx_app_quit(); }

  static int Run(const std::wstring& script) {
    tvx_events_push(script);
    return tvx_command_loop(false);
  }
};

}  // namespace partstest
