// A drawing of the test process for the module's routines.
#pragma once

#include <gtest/gtest.h>

#include <vector>

#include "host.h"
#include "symbols_db.h"
#include "test_support.h"

namespace symtest {

inline AcDbObjectId Insert(AcDbObjectId block, AcDbObjectId space = AcDbObjectId::kNull) {
  return Append(new AcDbBlockReference(AcGePoint3d(0, 0, 0), block), space);
}

class SymbolsDrawing : public ::testing::Test {
 protected:
  void SetUp() override {
    tvx_app_start();
    ASSERT_NE(tvx_doc_new(), nullptr);
  }
  void TearDown() override { tvx_app_quit(); }
};

}  // namespace symtest
