// Per-document records and maps, the selection-work stack and the store exports.
#include <gtest/gtest.h>

#include <cstdint>
#include <string>

#include "arrows.h"
#include "ed/transcript.h"
#include "hub_fixture.h"
#include "tvxdll_exports.h"

namespace {

// Drives the hub inside the test process by sending the document events to g_pTvxDocReactor
// directly. documentCreated adds a record and a map, documentToBeDestroyed removes them, and the
// exports find their map by document address, with null standing for the common map in FindCfg.
// The selection work of a document is kept as a small stack in its record. The HubAbsent tests use
// no fixture, so every export there has to answer its failure value.
class HubDocuments : public HubFixture {
 protected:
  // doc3 is never announced to the hub in these tests and serves as the unknown document.
  AcApDocument doc1, doc2, doc3;
  // Gives distinct non-null addresses without objects behind them; Work(2) is 0x1020. They may be
  // stored and compared, but not dereferenced.
  CDrag* Work(int i) { return reinterpret_cast<CDrag*>(static_cast<std::uintptr_t>(0x1000 + 16 * i)); }
};

TEST_F(HubDocuments, EachDocumentHasItsOwnMap) {
  g_pTvxDocReactor->documentCreated(&doc1);
  g_pTvxDocReactor->documentCreated(&doc2);
  g_pTvxDocReactor->documentCreated(&doc1);  // known already: nothing happens
  ASSERT_EQ(g_pTvxDocReactor->m_records.size(), 2u);
  // Two documents make three maps because the common map takes index 0, which is also why doc2 is
  // found at 2 in the maps but at 1 in the records.
  ASSERT_EQ(g_pTvxDocReactor->m_maps.size(), 3u);
  EXPECT_EQ(g_pTvxDocReactor->FindCfg(nullptr), 0);
  EXPECT_EQ(g_pTvxDocReactor->FindCfg(&doc2), 2);

  wchar_t out[256];
  EXPECT_EQ(dll_tvx_setcfgLoc(&doc1, L"TvxCurSc", L"1/2"), 1);
  EXPECT_EQ(dll_tvx_getcfgLoc(&doc1, L"TvxCurSc", out, L"x"), 1);
  EXPECT_STREQ(out, L"1/2");
  EXPECT_EQ(dll_tvx_getcfgLoc(&doc2, L"TvxCurSc", out, L"x"), 1);
  EXPECT_STREQ(out, L"DwgScale");
  // A key set for one document must not show in the common map: the answer is 0 and the caller's
  // default is copied.
  EXPECT_EQ(dll_tvx_getcfgCmn(L"TvxCurSc", out, L"x"), 0);
  EXPECT_STREQ(out, L"x");
  // A document the hub does not know.
  EXPECT_EQ(dll_tvx_getcfgLoc(&doc3, L"TvxCurSc", out, L"d"), 0);
  EXPECT_STREQ(out, L"d");
  EXPECT_EQ(dll_tvx_setcfgLoc(&doc3, L"TvxCurSc", L"v"), 0);
  EXPECT_EQ(dll_tvx_delcfgLoc(&doc3, L"TvxCurSc"), 0);
  // Deleting answers 1 on a document map whether or not the key existed.
  EXPECT_EQ(dll_tvx_delcfgLoc(&doc1, L"TvxCurSc"), 1);
  EXPECT_EQ(dll_tvx_delcfgLoc(&doc1, L"TvxCurSc"), 1);
  EXPECT_EQ(dll_tvx_getcfgLoc(&doc1, L"TvxCurSc", out, L"gone"), 0);
  EXPECT_STREQ(out, L"gone");

  g_pTvxDocReactor->documentToBeDestroyed(&doc1);
  EXPECT_EQ(g_pTvxDocReactor->m_maps.size(), 2u);
  // With two maps left, the former index 2 of doc2 is no longer valid, so its map has to be found
  // again by address.
  EXPECT_EQ(dll_tvx_getcfgLoc(&doc2, L"TvxCurSc", out, L"x"), 1);
  EXPECT_STREQ(out, L"DwgScale");
  EXPECT_EQ(dll_tvx_getcfgLoc(&doc1, L"TvxCurSc", out, L"d"), 0);
}

TEST_F(HubDocuments, CommonExportsAndTheirResults) {
  wchar_t out[256];
  EXPECT_EQ(dll_tvx_setcfgCmn(L"", L"v"), 1);  // nothing stored, still 1
  EXPECT_EQ(Common().GetCount(), 0);
  EXPECT_EQ(dll_tvx_setcfgCmn(L"TvxScSym", L":"), 1);
  // The key is found although its case differs from the one used to store it.
  EXPECT_EQ(dll_tvx_getcfgCmn(L"tvxscsym", out, L"/"), 1);
  EXPECT_STREQ(out, L":");
  EXPECT_EQ(dll_tvx_delcfgCmn(L"TvxScSym"), 1);
  // On the common map the answer tells whether a key was removed, so the second delete gives 0; a
  // document map answers 1 in both cases.
  EXPECT_EQ(dll_tvx_delcfgCmn(L"TvxScSym"), 0);
  EXPECT_EQ(dll_tvx_delcfgCmn(L""), 0);
  // Refused input answers 0 and keeps the stored value.
  dll_tvx_setcfgCmn(L"Keep", L"old");
  EXPECT_EQ(dll_tvx_setcfgCmn(L"Keep", std::wstring(300, L'v').c_str()), 0);
  EXPECT_EQ(dll_tvx_setcfgCmn(std::wstring(300, L'k').c_str(), L"v"), 0);
  EXPECT_EQ(dll_tvx_getcfgCmn(L"Keep", out, nullptr), 1);
  EXPECT_STREQ(out, L"old");
}

TEST_F(HubDocuments, ResetOfTextGroupsFlagsEveryDocumentMap) {
  g_pTvxDocReactor->documentCreated(&doc1);
  g_pTvxDocReactor->documentCreated(&doc2);
  // Group 4 writes the heights into the common map and sets TvxTextHeightInit in each document
  // map, not in the common one.
  EXPECT_EQ(dll_tvx_resetcfgCmn(4), 1);
  wchar_t out[256];
  EXPECT_EQ(dll_tvx_getcfgLoc(&doc1, L"TvxTextHeightInit", out, nullptr), 1);
  EXPECT_STREQ(out, L"1");
  EXPECT_EQ(dll_tvx_getcfgLoc(&doc2, L"TvxTextHeightInit", out, nullptr), 1);
  EXPECT_EQ(dll_tvx_getcfgCmn(L"TvxTextHeightInit", out, nullptr), 0);
  EXPECT_EQ(dll_tvx_getcfgCmn(L"TvxTextHeight/TvxTextHeightLot", out, nullptr), 1);
  EXPECT_STREQ(out, L"5");
  // Group 2 alone does not flag the documents.
  dll_tvx_delcfgLoc(&doc1, L"TvxTextHeightInit");
  EXPECT_EQ(dll_tvx_resetcfgCmn(2), 1);
  EXPECT_EQ(dll_tvx_getcfgLoc(&doc1, L"TvxTextHeightInit", out, nullptr), 0);
}

TEST_F(HubDocuments, NewDocumentTakesTheCommonHojoModeOfItsCreation) {
  dll_tvx_setcfgCmn(L"TvxHojoMode", L"2");
  g_pTvxDocReactor->documentCreated(&doc1);
  // Changing the common mode later must not reach doc1, which took its copy at creation and still
  // reads 2.
  dll_tvx_setcfgCmn(L"TvxHojoMode", L"0");
  g_pTvxDocReactor->documentCreated(&doc2);
  wchar_t out[256];
  dll_tvx_getcfgLoc(&doc1, L"TvxHojoMode", out, nullptr);
  EXPECT_STREQ(out, L"2");
  dll_tvx_getcfgLoc(&doc2, L"TvxHojoMode", out, nullptr);
  EXPECT_STREQ(out, L"0");
}

TEST_F(HubDocuments, SelectionWorkStackIsFourDeepPerDocument) {
  g_pTvxDocReactor->documentCreated(&doc1);
  g_pTvxDocReactor->documentCreated(&doc2);
  tvx_transcript_clear();
  // The last argument 1 pushes a work and 0 pops the newest one.
  for (int i = 0; i < 4; ++i) EXPECT_EQ(dll_tvx_DrgSw(&doc2, Work(i), 1), 1);
  EXPECT_EQ(tvx_transcript(), L"");
  // The fifth push is refused with -2 and a message. The depth stays 4 and the top slot still
  // holds the fourth work.
  EXPECT_EQ(dll_tvx_DrgSw(&doc2, Work(4), 1), -2);
  EXPECT_EQ(tvx_transcript(), L"\nTvxDllｴﾗｰ:図形選択処理の深さは4ﾚﾍﾞﾙまでです.");
  CDocData* rec = g_pTvxDocReactor->DocData(&doc2);
  EXPECT_EQ(rec->depth, 4);
  EXPECT_EQ(rec->works[3], Work(3));
  EXPECT_EQ(g_pTvxDocReactor->FindDocData(&doc2, Work(2)), 1);
  // The work must belong to the document asked for: Work(2) lies on the stack of doc2, so the
  // search for doc1 gives -1.
  EXPECT_EQ(g_pTvxDocReactor->FindDocData(&doc1, Work(2)), -1);
  EXPECT_EQ(g_pTvxDocReactor->DocData(&doc1)->depth, 0);

  for (int i = 0; i < 4; ++i) EXPECT_EQ(dll_tvx_DrgSw(&doc2, nullptr, 0), 1);
  // Popping has to clear the slot as well as lower the depth, or a finished work would stay in the
  // record.
  EXPECT_EQ(rec->works[0], nullptr);
  tvx_transcript_clear();
  // A pop on an empty stack gives -2 too, and the depth must not fall below 0.
  EXPECT_EQ(dll_tvx_DrgSw(&doc2, nullptr, 0), -2);
  EXPECT_EQ(tvx_transcript(), L"\nTvxDllｴﾗｰ:解除する図形選択処理はありません.");
  EXPECT_EQ(rec->depth, 0);

  // A missing or unknown document gives -1, which callers can tell from the -2 of a full or empty
  // stack.
  EXPECT_EQ(dll_tvx_DrgSw(nullptr, Work(0), 1), -1);
  EXPECT_EQ(dll_tvx_DrgSw(&doc3, Work(0), 1), -1);
}

TEST(HubAbsent, EveryExportAnswersItsFailureValue) {
  wchar_t out[256] = L"untouched";
  // With a null default the caller's buffer is left as it was; with a default text it is filled
  // even though the call fails.
  EXPECT_EQ(dll_tvx_getcfgCmn(L"K", out, nullptr), 0);
  EXPECT_STREQ(out, L"untouched");
  EXPECT_EQ(dll_tvx_getcfgCmn(L"K", out, L"def"), 0);
  EXPECT_STREQ(out, L"def");
  EXPECT_EQ(dll_tvx_getcfgLoc(nullptr, L"K", out, L"d2"), 0);
  EXPECT_STREQ(out, L"d2");
  EXPECT_EQ(dll_tvx_setcfgCmn(L"K", L"v"), 0);
  EXPECT_EQ(dll_tvx_setcfgLoc(nullptr, L"K", L"v"), 0);
  EXPECT_EQ(dll_tvx_delcfgCmn(L"K"), 0);
  EXPECT_EQ(dll_tvx_delcfgLoc(nullptr, L"K"), 0);
  EXPECT_EQ(dll_tvx_loadcfgCmn(), 0);
  EXPECT_EQ(dll_tvx_savecfgCmn(), 0);
  // 15 is 1+2+4+8, all four reset groups at once.
  EXPECT_EQ(dll_tvx_resetcfgCmn(15), 0);
  dll_tvx_MigOpt(0);
  EXPECT_EQ(dll_tvx_DrgSw(nullptr, nullptr, 1), -1);
}

// Draft values live outside the hub fixture, so this holds only while no earlier test in the
// process leaves them set.
TEST(HubAbsent, DraftValuesBeforeTheFirstDrawingLoad) {
  EXPECT_EQ(Tvx_GetDraftLineType().str(), L"");
  EXPECT_EQ(Tvx_GetDraftColor(), -1);
}

}  // namespace
