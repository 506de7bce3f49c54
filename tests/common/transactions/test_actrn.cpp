// CAcTrn: a transaction of the current document for the time of a scope.
#include <gtest/gtest.h>

#include "host.h"
#include "tvx_actrn.h"

namespace {

class AcTrnTest : public ::testing::Test {
 protected:
  void SetUp() override { tvx_app_start(); }
  void TearDown() override { tvx_app_quit(); }
};

TEST_F(AcTrnTest, ScopeOfOneTransactionOfTheCurrentDocument) {
  AcApDocument* doc = tvx_doc_new();
  ASSERT_NE(doc, nullptr);
  AcDbTransactionManager* tm = doc->database()->transactionManager();
  {
    CAcTrn trn;
    EXPECT_NE(trn.m_pTrans, nullptr);
    EXPECT_EQ(tm->numActiveTransactions(), 1);
    // An object read through it stays open until the scope ends.
    AcDbObject* ms = nullptr;
    EXPECT_EQ(tm->getObject(ms, doc->database()->modelSpaceId(), AcDb::kForRead), Acad::eOk);
  }
  EXPECT_EQ(tm->numActiveTransactions(), 0);
}

// The transaction ends where it was started, even when another drawing became current.
TEST_F(AcTrnTest, EndsOnTheManagerItStartedOn) {
  AcApDocument* first = tvx_doc_new();
  ASSERT_NE(first, nullptr);
  AcDbTransactionManager* tm = first->database()->transactionManager();
  {
    CAcTrn trn;
    AcApDocument* second = tvx_doc_new();
    ASSERT_NE(second, nullptr);
    EXPECT_EQ(second->database()->transactionManager()->numActiveTransactions(), 0);
  }
  EXPECT_EQ(tm->numActiveTransactions(), 0);
}

}  // namespace
