// CHTEXT in the console host: the dialog's ticked attributes given to the selected texts, what an
// MTEXT cannot take counted and reported, texts anchored where they stood after a justification
// change, values taken from a picked text, and the stored check states.
#include <gtest/gtest.h>

#include "text_run.h"

namespace texttest {
namespace {

struct Attr {
  std::string kind, text;
  AcGePoint3d position, alignment;
  int colour = 0, horizontal = 0, attachment = 0;
  double height = 0, oblique = 0;
  bool mirroredY = false;
};

std::vector<Attr> ReadAttrs(const std::string& path) {
  std::vector<Attr> out;
  AcDbDatabase db(false, true);
  if (db.readDwgFile(tvx_from_utf8(path).c_str()) != Acad::eOk) return out;
  AcDbBlockTableRecord* ms = nullptr;
  acdbOpenObject(ms, db.modelSpaceId(), AcDb::kForRead);
  AcDbBlockTableRecordIterator* it = nullptr;
  ms->newIterator(it);
  for (; !it->done(); it->step()) {
    AcDbEntity* e = nullptr;
    if (it->getEntity(e, AcDb::kForRead) != Acad::eOk) continue;
    Attr a;
    a.colour = e->colorIndex();
    if (auto* t = AcDbText::cast(e)) {
      a = {"TEXT", tvx_to_utf8(t->textStringConst()), t->position(), t->alignmentPoint(), a.colour,
           static_cast<int>(t->horizontalMode()), 0, t->height(), t->oblique(), t->isMirroredInY()};
    } else if (auto* m = AcDbMText::cast(e)) {
      a = {"MTEXT", tvx_to_utf8(m->contentsConst()), m->location(), AcGePoint3d(), a.colour, 0,
           static_cast<int>(m->attachment()), m->textHeight(), 0, false};
    } else {
      a.kind = tvx_to_utf8(e->isA()->name());
    }
    out.push_back(a);
    e->close();
  }
  delete it;
  ms->close();
  std::sort(out.begin(), out.end(), [](const Attr& x, const Attr& y) { return x.text < y.text; });
  return out;
}

void Colour(AcDbDatabase* db, AcDbObjectId id, int colour) {
  AcDbEntity* e = nullptr;
  acdbOpenAcDbEntity(e, id, AcDb::kForWrite);
  e->setColorIndex(static_cast<Adesk::UInt16>(colour));
  e->close();
}

const std::string kAll = "-5,-5\n200,100\n\n";

class ChText : public TextCommandTest {
 protected:
  std::vector<Attr> RunCt(const std::string& name, const std::function<void(AcDbDatabase*)>& build,
                          const std::string& script) {
    Run(name, build, script);
    return ReadAttrs(run_.dxf);
  }
};

TEST_F(ChText, ColourOnlyOnAMixedSelection) {
  auto a = RunCt("chtext_colour",
                 [](AcDbDatabase* db) {
                   Colour(db, AddText(db, 0, 0, L"A", 5), 1);
                   Colour(db, AddMText(db, 50, 0, L"B", 4), 3);
                 },
                 "CT\n>> check 1000 1\n>> select 1020 256(ByLayer)\n>> ok\n" + kAll);
  ASSERT_EQ(a.size(), 2u) << run_.transcript;
  EXPECT_EQ(a[0].colour, 256) << run_.transcript;
  EXPECT_EQ(a[1].colour, 256);
  EXPECT_DOUBLE_EQ(a[0].height, 5);
  EXPECT_EQ(a[1].attachment, 7);
}

TEST_F(ChText, WhatMTextsCannotTakeIsCountedAndReported) {
  auto a = RunCt("chtext_mtext_skips",
                 [](AcDbDatabase* db) {
                   for (int i = 0; i < 3; ++i) AddMText(db, i * 40.0, 0, i == 0 ? L"A" : i == 1 ? L"B" : L"C", 5);
                 },
                 "CT\n>> check 1005 1\n>> set 1025 15\n>> check 1008 1\n>> ok\n" + kAll);
  ASSERT_EQ(a.size(), 3u);
  EXPECT_TRUE(Said("MTEXTで傾斜角は変更できません. <<対象　3個>>")) << run_.transcript;
  EXPECT_TRUE(Said("MTEXTで上下は変更できません. <<対象　3個>>"));
  EXPECT_FALSE(Said("幅・高さ比は変更できません"));
  // An attachment the host refuses is counted under the entry's name; the MTEXT stays put.
  a = RunCt("chtext_mtext_attachment", [](AcDbDatabase* db) { AddMText(db, 10, 20, L"M", 5); },
            "CT\n>> check 1002 1\n>> select 1022 中央中心\n>> ok\n" + kAll);
  EXPECT_TRUE(Said("MTEXTで<<中央中心>>変換はできません. <<対象　1個>>")) << run_.transcript;
  ASSERT_EQ(a.size(), 1u);
  EXPECT_EQ(a[0].attachment, 7);
  EXPECT_EQ(a[0].position, AcGePoint3d(10, 20, 0));
}

TEST_F(ChText, JustificationKeepsTheTextWhereItStood) {
  auto a = RunCt("chtext_left", [](AcDbDatabase* db) { AddText(db, 0, 0, L"RIGHT", 5, AcDb::kTextRight, 60); },
                 "CT\n>> check 1002 1\n>> select 1022 左寄せ\n>> ok\n" + kAll);
  ASSERT_EQ(a.size(), 1u) << run_.transcript;
  EXPECT_EQ(a[0].horizontal, 0);
  EXPECT_TRUE(a[0].position.isEqualTo(AcGePoint3d(60, 0, 0))) << edittest::Pt(a[0].position);
  // Fit: from the insertion point to one text width (two half-width characters of 5: 5) right.
  a = RunCt("chtext_fit", [](AcDbDatabase* db) { AddText(db, 10, 10, L"AB", 5); },
            "CT\n>> check 1002 1\n>> select 1022 フィット\n>> ok\n" + kAll);
  ASSERT_EQ(a.size(), 1u) << run_.transcript;
  EXPECT_EQ(a[0].horizontal, 5);
  EXPECT_TRUE(a[0].position.isEqualTo(AcGePoint3d(10, 10, 0))) << edittest::Pt(a[0].position);
  EXPECT_TRUE(a[0].alignment.isEqualTo(AcGePoint3d(15, 10, 0))) << edittest::Pt(a[0].alignment);
}

TEST_F(ChText, ReferenceAllTakesThePickedTextsValues) {
  // Height 7 at DIMSCALE 2 is 3.5 on paper, given back to the other text as 7. A miss asks again.
  auto a = RunCt("chtext_reference",
                 [](AcDbDatabase* db) {
                   AddText(db, 0, 0, L"REF", 7);
                   AddText(db, 0, 50, L"TO", 3);
                 },
                 "DIMSCALE 2\nCT\n>> check 1003 1\n>> press 1019\n500,500\n2,2\n>> ok\n40,45\n-5,60\n\n");
  ASSERT_EQ(a.size(), 2u) << run_.transcript;
  EXPECT_TRUE(Said("文字列を選択してください．")) << run_.transcript;
  EXPECT_DOUBLE_EQ(a[0].height, 7) << run_.transcript;  // REF
  EXPECT_DOUBLE_EQ(a[1].height, 7);                     // TO
}

TEST_F(ChText, OnlyOkStoresTheCheckStates) {
  Run("chtext_cancel", nullptr,
      "(TVX_SETCFGCMN \"TvxCHTXTStatus\" \"5\")\nCT\n>> check 1003 1\n>> press 1013\n>> esc\n>> cancel\n"
      "(TVX_GETCFGCMN \"TvxCHTXTStatus\")\nCT\n>> check 1000 0\n>> check 1003 1\n>> ok\n\n"
      "(TVX_GETCFGCMN \"TvxCHTXTStatus\")\n");
  const std::size_t first = run_.transcript.find("\"5\"");
  EXPECT_NE(first, std::string::npos) << run_.transcript;
  EXPECT_NE(run_.transcript.find("\"12\"", first), std::string::npos) << run_.transcript;
}

}  // namespace
}  // namespace texttest
