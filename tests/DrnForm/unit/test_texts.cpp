// The module's text helpers, the justification codes of texts and attributes, and the split of a
// fetched path for the open dialog.
#include <gtest/gtest.h>

#include "drn_module.h"
#include "drn_opendlg.h"
#include "host.h"

namespace {

TEST(DrnTexts, FieldsCountsAndFileTitles) {
  const struct {
    const wchar_t* text;
    int index;
    const wchar_t* field;
  } fields[] = {
      {L"ZUMEN.MDB,NO,TITLE", 0, L"ZUMEN.MDB"}, {L"ZUMEN.MDB,NO,TITLE", 2, L"TITLE"},
      {L"ZUMEN.MDB,NO,TITLE", 3, L""},          {L"a,,b", 1, L""},
      {L"a,,b", 2, L"b"},                       {L",", 1, L""},
      {L"", 0, L""},                            {L"abc", -1, L""},
  };
  for (const auto& f : fields) {
    SCOPED_TRACE(testing::Message() << tvx_to_utf8(f.text) << " #" << f.index);
    EXPECT_STREQ(Tvx_GetField(f.text, f.index, L','), f.field);
  }
  // A field longer than the buffers is refused whole, never cut.
  std::wstring longField(256, L'x');
  EXPECT_STREQ(Tvx_GetField((L"a," + longField).c_str(), 1, L','), L"");
  EXPECT_STREQ(Tvx_GetField((L"a," + longField.substr(1)).c_str(), 1, L','), longField.substr(1).c_str());

  EXPECT_EQ(Tvx_CountFields(L"", L','), 0);
  EXPECT_EQ(Tvx_CountFields(L"a", L','), 1);
  EXPECT_EQ(Tvx_CountFields(L"a,,b,", L','), 4);

  const struct {
    const wchar_t *path, *title;
  } titles[] = {{L"C:\\db\\ZUMEN.MDB", L"ZUMEN"}, {L"ZUMEN.MDB", L"ZUMEN"}, {L"C:\\a.b\\name", L"name"},
                {L"D:x.tar.gz", L"x.tar"},        {L"", L""}};
  for (const auto& t : titles) EXPECT_STREQ(Tvx_GetFileTitle(t.path), t.title) << tvx_to_utf8(t.path);
}

TEST(DrnTexts, SlotCountStopsAtAHundred) {
  std::wstring text = L"Z.MDB";
  for (int i = 0; i < 120; ++i) text += L",T" + std::to_wstring(i);
  EXPECT_EQ(Atr_SlotCount(text.c_str()), 100);
  EXPECT_EQ(Atr_SlotCount(L"Z.MDB,A"), 1);
  EXPECT_EQ(Atr_SlotCount(L"Z.MDB"), 0);
  EXPECT_EQ(Atr_SlotCount(L""), 0);
}

TEST(DrnTexts, SlotsMatchTagsWithCase) {
  std::vector<ATR_DT> records(3);
  records[0].tag = L"NO";
  records[1].tag = L"title";
  records[2].tag = L"NO";
  Atr_AssignSlots(L"Z.MDB,TITLE,NO,NO,,title", records);
  EXPECT_EQ(records[0].slot, 1);
  EXPECT_EQ(records[2].slot, 2);  // the second NO goes to the next record still free
  EXPECT_EQ(records[1].slot, 4);  // case counts: TITLE found none
}

TEST(DrnTexts, JustificationCodesAndTheirPoints) {
  const AcGePoint3d pos(1, 2, 0), align(5, 6, 0);
  const struct {
    AcDb::TextHorzMode h;
    AcDb::TextVertMode v;
    int code;
    const wchar_t* keyword;
  } rows[] = {
      {AcDb::kTextLeft, AcDb::kTextTop, 0, L"TL"},     {AcDb::kTextCenter, AcDb::kTextTop, 1, L"TC"},
      {AcDb::kTextRight, AcDb::kTextTop, 2, L"TR"},    {AcDb::kTextLeft, AcDb::kTextVertMid, 3, L"ML"},
      {AcDb::kTextCenter, AcDb::kTextVertMid, 4, L"MC"}, {AcDb::kTextRight, AcDb::kTextVertMid, 5, L"MR"},
      {AcDb::kTextMid, AcDb::kTextBase, 6, L"M"},      {AcDb::kTextLeft, AcDb::kTextBase, 7, L""},
      {AcDb::kTextCenter, AcDb::kTextBase, 8, L"C"},   {AcDb::kTextRight, AcDb::kTextBase, 9, L"R"},
      {AcDb::kTextLeft, AcDb::kTextBottom, 10, L"BL"}, {AcDb::kTextCenter, AcDb::kTextBottom, 11, L"BC"},
      {AcDb::kTextRight, AcDb::kTextBottom, 12, L"BR"}, {AcDb::kTextFit, AcDb::kTextBase, 13, L"F"},
      {AcDb::kTextAlign, AcDb::kTextBase, 14, L"A"},
  };
  for (const auto& r : rows) {
    SCOPED_TRACE(r.code);
    AcDbText text(pos, L"x");
    text.setHorizontalMode(r.h);
    text.setVerticalMode(r.v);
    text.setPosition(pos);
    text.setAlignmentPoint(align);
    AcGePoint3d ref, second;
    ASSERT_EQ(Atr_JustifyCode(&text, &ref, &second), r.code);
    EXPECT_STREQ(Atr_JustifyKeyword(r.code), r.keyword);
    bool positionFirst = r.code >= 13;
    if (r.code == 7) {
      EXPECT_EQ(ref, text.position());
      EXPECT_EQ(second, AcGePoint3d(0, 0, 0));
    } else {
      EXPECT_EQ(ref, positionFirst ? text.position() : text.alignmentPoint());
      EXPECT_EQ(second, positionFirst ? text.alignmentPoint() : text.position());
    }
  }
  EXPECT_EQ(Atr_JustifyCode(nullptr, nullptr, nullptr), -1);
  EXPECT_STREQ(Atr_JustifyKeyword(15), L"");
}

TEST(DrnTexts, FetchedPathSplitsAtItsLastTwoBackslashes) {
  const struct {
    const wchar_t *path, *folder, *name, *last;
  } rows[] = {
      {L"C:\\dwg\\sub\\A.DWG", L"C:\\dwg\\sub\\", L"A.DWG", L"sub"},
      {L"C:\\A.DWG", L"C:\\", L"A.DWG", L":"},
      {L"c:\\a.dwg", L"c:\\", L"a.dwg", L":"},
      {L"A.DWG", L"", L"A.DWG", L""},
  };
  for (const auto& r : rows) {
    DrnPathParts p = Drn_SplitPath(r.path);
    EXPECT_EQ(p.folder, r.folder) << tvx_to_utf8(r.path);
    EXPECT_EQ(p.name, r.name);
    EXPECT_EQ(p.lastFolder, r.last);
  }
  const struct {
    const wchar_t *path, *box;
    bool shown;
  } boxes[] = {
      {L"C:\\dwg\\sub\\A.DWG", L"SUB", true},
      {L"C:\\dwg\\sub\\A.DWG", L"dwg", false},
      {L"C:\\dwg\\sub\\A.DWG", L"", false},
      {L"C:\\A.DWG", L"ローカル ディスク (C:)", true},
      {L"C:\\A.DWG", L"ローカル ディスク (c:)", true},  // the box's text is compared in upper case
      {L"C:\\A.DWG", L"(D:)", false},
      {L"C:\\A.DWG", L"C:)", false},
      {L"c:\\a.dwg", L"ローカル ディスク (C:)", false},  // a lower-case drive never matches
  };
  for (const auto& b : boxes)
    EXPECT_EQ(Drn_FolderShown(b.box, Drn_SplitPath(b.path)), b.shown) << tvx_to_utf8(b.path) << " / "
                                                                        << tvx_to_utf8(b.box);
}

}  // namespace
