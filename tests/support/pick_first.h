// The pick-first selection of the current drawing made from entity ids, as a user's pre-picking
// leaves it, for the tests that run inside the host.
#pragma once

#include <gtest/gtest.h>

#include <vector>

#include "host.h"

namespace tvxtest {

inline void SetPickFirst(const std::vector<AcDbObjectId>& ids) {
  ads_name ss = {0, 0};
  bool made = false;
  for (AcDbObjectId id : ids) {
    ads_name ent;
    ASSERT_EQ(acdbGetAdsName(ent, id), Acad::eOk);
    ASSERT_EQ(acedSSAdd(ent, made ? ss : nullptr, ss), RTNORM);
    made = true;
  }
  ASSERT_EQ(acedSSSetFirst(ss, nullptr), RTNORM);
  acedSSFree(ss);
}

}  // namespace tvxtest
