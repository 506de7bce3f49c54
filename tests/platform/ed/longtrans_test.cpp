#include <gtest/gtest.h>

#include "db/db.h"
#include "ed/ed.h"
#include "test_support.h"

// Without in-place reference editing there is no long transaction: nothing joins a work set.
TEST(LongTransactions, NoDocumentHasAnActiveOne) {
  AcApDocument* doc = tvx_doc_new();
  ASSERT_NE(doc, nullptr);
  AcApLongTransactionManager* manager = acapLongTransactionManagerPtr();
  ASSERT_NE(manager, nullptr);
  EXPECT_TRUE(manager->currentLongTransactionFor(doc).isNull());
  AcDbObjectId layer0 = doc->database()->layerZero();
  EXPECT_NE(manager->addToWorkSet(doc, layer0), Acad::eOk);
  EXPECT_FALSE(manager->workSetHas(doc, layer0));
  tvx_app_quit();
}
