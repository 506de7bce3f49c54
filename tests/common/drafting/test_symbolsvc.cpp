// The services the parts placement shares with the symbol placement: trailing backslashes, the
// symbol scale from DIMSCALE and the current scale text, and the drawing's user blocks.
#include <string>

#include "drafting_fixture.h"
#include "tvx_symbolsvc.h"

namespace draftingtest {
namespace {

class SymbolServices : public DraftingTest {};

TEST_F(SymbolServices, TrailingBackslashesAreRemoved) {
  const std::pair<const wchar_t*, const wchar_t*> rows[] = {
      {L"C:\\parts\\\\", L"C:\\parts"}, {L"C:\\parts", L"C:\\parts"}, {L"\\\\", L""}, {L"", L""}, {L"a\\b", L"a\\b"}};
  for (auto [in, out] : rows) {
    wchar_t buffer[64];
    wcscpy(buffer, in);
    EXPECT_EQ(Tvx_StripTrailingBackslash(buffer), static_cast<int>(wcslen(out))) << tvx_to_utf8(in);
    EXPECT_EQ(std::wstring(buffer), out);
  }
  EXPECT_EQ(Tvx_StripTrailingBackslash(nullptr), 0);
}

TEST_F(SymbolServices, TheSymbolScaleIsDimscaleTimesTheCurrentScale) {
  struct Row {
    const wchar_t* current;
    double dimscale, scale;
  } const rows[] = {
      {L"", 2, 2},     {L"DWGSCALE", 2, 2}, {L"dwgscale", 3, 3}, {L"1/2", 2, 1},
      {L"2/1", 2, 4},  {L"1/2", 0, 0.5},    // DIMSCALE 0 counts as 1
  };
  for (const Row& r : rows) {
    SCOPED_TRACE(tvx_to_utf8(r.current));
    SetRealVar(L"DIMSCALE", r.dimscale);
    ASSERT_EQ(Tvx_SetCfgCurStr(L"TvxCurSc", r.current), 1);
    wchar_t text[80] = L"x";
    double dim = 0;
    EXPECT_DOUBLE_EQ(Tvx_GetSymbolScale(text, &dim), r.scale);
    EXPECT_EQ(std::wstring(text), r.current);
    EXPECT_DOUBLE_EQ(dim, r.dimscale > 1e-8 ? r.dimscale : 1.0);
  }
}

TEST_F(SymbolServices, UserBlocksLeaveOutTheStarBlocks) {
  AcDbBlockTable* table = nullptr;
  ASSERT_EQ(Db()->getBlockTable(table, AcDb::kForWrite), Acad::eOk);
  auto* block = new AcDbBlockTableRecord();
  block->setName(L"Bolt");
  AcDbObjectId bolt;
  ASSERT_EQ(table->add(bolt, block), Acad::eOk);
  block->close();
  table->close();
  AcDbObjectIdArray ids;
  ASSERT_TRUE(Tvx_GetUserBlockIds(nullptr, ids));
  ASSERT_EQ(ids.length(), 1);  // *Model_Space and *Paper_Space are left out
  EXPECT_EQ(ids[0], bolt);
}

}  // namespace
}  // namespace draftingtest
