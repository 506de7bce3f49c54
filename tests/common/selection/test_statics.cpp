// The module's per-document record: one per open document, gone with its document.
#include "selection_fixture.h"

namespace selectiontest {
namespace {

TEST_F(SelectionTest, DocumentDataIsKeptPerDocument) {
  AcApDocument* first = acDocManager->curDocument();
  TvxModuleDocData* firstData = Tvx_GetDocData();
  ASSERT_NE(firstData, nullptr);
  EXPECT_EQ(firstData->m_pActiveSsData, nullptr);
  CSsGetData data;
  firstData->m_pActiveSsData = &data;

  AcApDocument* second = tvx_doc_new();
  ASSERT_NE(second, nullptr);
  TvxModuleDocData* secondData = Tvx_GetDocData(second);
  ASSERT_NE(secondData, nullptr);
  EXPECT_NE(secondData, firstData);
  EXPECT_EQ(secondData->m_pActiveSsData, nullptr);
  EXPECT_EQ(Tvx_GetDocData(first), firstData);
  EXPECT_EQ(Tvx_GetDocData(first)->m_pActiveSsData, &data);

  // A document opened after the old one closed starts with an empty record.
  tvx_doc_close(second);
  AcApDocument* third = tvx_doc_new();
  ASSERT_NE(third, nullptr);
  EXPECT_EQ(Tvx_GetDocData(third)->m_pActiveSsData, nullptr);
  firstData->m_pActiveSsData = nullptr;
}

}  // namespace
}  // namespace selectiontest
