#include <gtest/gtest.h>

#include "db/db.h"
#include "ed/ed.h"
#include "ed/longtrans_edit.h"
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

// A test's in-place edit: its work set answers membership and grows, REFEDITNAME names it, and it
// ends when asked or with its drawing.
TEST(LongTransactions, AnEditStartedByATestHasItsWorkSet) {
  AcApDocument* doc = tvx_doc_new();
  ASSERT_NE(doc, nullptr);
  AcDbDatabase* db = doc->database();
  AcDbObjectId inSet = db->layerZero(), outside = db->modelSpaceId(), ref = db->paperSpaceId();
  AcApLongTransactionManager* manager = acapLongTransactionManagerPtr();
  tvx_longtrans_begin(doc, L"VALVE", ref, {inSet});
  EXPECT_EQ(manager->currentLongTransactionFor(doc), ref);
  EXPECT_TRUE(manager->workSetHas(doc, inSet));
  EXPECT_FALSE(manager->workSetHas(doc, outside));
  EXPECT_EQ(manager->addToWorkSet(doc, outside), Acad::eOk);
  EXPECT_TRUE(manager->workSetHas(doc, outside));
  EXPECT_EQ(tvx_sysvar_string(L"REFEDITNAME"), L"VALVE");
  tvx_longtrans_end(doc);
  EXPECT_TRUE(manager->currentLongTransactionFor(doc).isNull());
  EXPECT_FALSE(manager->workSetHas(doc, inSet));
  EXPECT_EQ(tvx_sysvar_string(L"REFEDITNAME"), L"");

  tvx_longtrans_begin(doc, L"VALVE", ref, {inSet});
  tvx_doc_close(doc);
  EXPECT_TRUE(manager->currentLongTransactionFor(doc).isNull());
  tvx_app_quit();
}
