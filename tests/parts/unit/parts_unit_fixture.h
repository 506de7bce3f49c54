// A drawing with the settings hub loaded, and helpers to add entities and read their data.
#pragma once

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "host.h"
#include "test_support.h"

namespace partstest {

class PartsUnit : public ::testing::Test {
 protected:
  void SetUp() override {
    tvx_app_start();
    ASSERT_NE(tvx_doc_new(), nullptr);
    ASSERT_EQ(acedArxLoad(L"TvxDll.arx"), RTNORM) << tvx_to_utf8(tvx_app_last_error());
    tvx_transcript_clear();
  }
  void TearDown() override { tvx_app_quit(); }

  static AcDbDatabase* Db() { return acDocManager->curDocument()->database(); }
};

}  // namespace partstest
