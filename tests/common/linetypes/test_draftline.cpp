// The draft-line state: switching the current properties to the draft element's and back, its
// warnings out of turn, and stamping the draft properties on entities.
#include "linetypes_fixture.h"

namespace linetypestest {
namespace {

class DraftLineTest : public LinetypesTest {
 protected:
  void SetUp() override {
    LinetypesTest::SetUp();
    // Draft element: colour 1, line type CENS from TEST.LIN, 0.35 mm; no layer of its own.
    SetElement(1, L"Col", L"1");
    SetElement(1, L"Lin", L"CENS");
    SetElement(1, L"Fnm", L"TEST");
    SetElement(1, L"Wat", L"0.35 mm");
    SetStrVar(L"CECOLOR", L"5");
    SetStrVar(L"CELTYPE", L"CONTINUOUS");
    SetShortVar(L"CELWEIGHT", 25);
    TakeTranscript();
  }
  void ExpectUserValues() {
    EXPECT_EQ(StrVar(L"CECOLOR"), L"5");
    EXPECT_EQ(StrVar(L"CELTYPE"), L"CONTINUOUS");
    EXPECT_EQ(ShortVar(L"CELWEIGHT"), 25);
  }
  static AcApDocument* Doc() { return acDocManager->curDocument(); }
};

constexpr wchar_t kWarning[] = L"\nWarnning:in TvxDrager(Draft mode)";

TEST_F(DraftLineTest, BeginSwitchesAndEndRestores) {
  CTvxDraftInfo draft(Doc());
  draft.Reset();
  draft.Load();
  EXPECT_TRUE(HasLinetype(L"CENS"));
  draft.Begin();
  EXPECT_EQ(StrVar(L"CECOLOR"), L"1");
  EXPECT_EQ(StrVar(L"CELTYPE"), L"CENS");
  EXPECT_EQ(ShortVar(L"CELWEIGHT"), 35);
  EXPECT_EQ(StrVar(L"CLAYER"), L"0");
  draft.End();
  ExpectUserValues();
  EXPECT_EQ(TakeTranscript(), L"");
}

TEST_F(DraftLineTest, OutOfTurnCallsOnlyWarn) {
  CTvxDraftInfo draft(Doc());
  draft.Reset();
  draft.Load();
  draft.End();
  EXPECT_EQ(TakeTranscript(), kWarning);
  ExpectUserValues();

  draft.Begin();
  draft.Begin();  // the values saved by the first Begin stay
  EXPECT_EQ(TakeTranscript(), kWarning);
  draft.End();
  ExpectUserValues();
  EXPECT_EQ(TakeTranscript(), L"");
}

TEST_F(DraftLineTest, UnspecifiedWeightLeavesCelweightToLoadsValue) {
  SetElement(1, L"Wat", L"(無指定)");
  CTvxDraftInfo draft(Doc());
  draft.Reset();
  draft.Load();
  EXPECT_EQ(draft.m_nLineWeight, -100);
  SetShortVar(L"CELWEIGHT", 50);
  draft.Begin();
  EXPECT_EQ(ShortVar(L"CELWEIGHT"), 50);
  draft.End();
  EXPECT_EQ(ShortVar(L"CELWEIGHT"), 25);
}

TEST_F(DraftLineTest, ColourTextsOfTheElement) {
  struct Row {
    const wchar_t* stored;
    int index;
    const wchar_t* current;  // CECOLOR between Begin and End
  } rows[] = {
      {L"134", 134, L"134"}, {L"Red", 1, L"1"}, {L"", 0, L"0"}, {L"256", 256, L"5"}, {L"-1", -1, L"5"}};
  for (const Row& r : rows) {
    SCOPED_TRACE(tvx_to_utf8(r.stored));
    SetElement(1, L"Col", r.stored);
    CTvxDraftInfo draft(Doc());
    draft.Reset();
    draft.Load();
    EXPECT_EQ(draft.m_nColorIndex, r.index);
    draft.Begin();
    EXPECT_EQ(StrVar(L"CECOLOR"), r.current);
    draft.End();
    EXPECT_EQ(StrVar(L"CECOLOR"), L"5");
  }
}

TEST_F(DraftLineTest, ElementLayerIsMadeCurrentAndTheUserValuesComeBack) {
  SetElement(1, L"Lay", L"DRAFTLAY");
  SetElement(1, L"Lln", L"HIDS");
  SetElement(1, L"Lfn", L"TEST");
  SetElement(1, L"Lcl", L"2");
  CTvxDraftInfo draft(Doc());
  draft.Reset();
  draft.Load();
  ASSERT_TRUE(HasLayer(L"DRAFTLAY"));
  draft.Begin();
  EXPECT_EQ(StrVar(L"CLAYER"), L"DRAFTLAY");
  EXPECT_EQ(StrVar(L"CECOLOR"), L"1");
  EXPECT_EQ(StrVar(L"CELTYPE"), L"CENS");
  draft.End();
  // The layer manager kept the draft values at Begin: they must not win over the user's.
  EXPECT_EQ(StrVar(L"CLAYER"), L"0");
  ExpectUserValues();
}

TEST_F(DraftLineTest, DestroyedWhileActiveWarnsAndRestoresTheLayer) {
  SetElement(1, L"Lay", L"DRAFTLAY");
  SetElement(1, L"Lln", L"CONTINUOUS");
  SetElement(1, L"Lcl", L"2");
  {
    CTvxDraftInfo draft(Doc());
    draft.Reset();
    draft.Load();
    draft.Begin();
    EXPECT_EQ(StrVar(L"CLAYER"), L"DRAFTLAY");
  }
  EXPECT_EQ(TakeTranscript(), kWarning);
  EXPECT_EQ(StrVar(L"CLAYER"), L"0");
}

TEST_F(DraftLineTest, ReadHojoModeOfTheDocument) {
  CTvxDraftInfo none(nullptr);
  EXPECT_EQ(none.ReadHojoMode(), 1);
  EXPECT_EQ(none.m_nHojoMode, 0);
  CTvxDraftInfo draft(Doc());
  EXPECT_EQ(draft.ReadHojoMode(), 1);
  Tvx_SetHojoMode(0, Doc());
  EXPECT_EQ(draft.ReadHojoMode(), 0);
  EXPECT_EQ(draft.m_nHojoMode, 0);
}

TEST_F(DraftLineTest, ApplyToEntity) {
  AcDbObjectId lineId = AddLine();
  AcDbEntity* line = nullptr;
  ASSERT_EQ(acdbOpenObject(line, lineId, AcDb::kForWrite), Acad::eOk);

  // Nothing to apply: true, nothing changes.
  CTvxDraftInfo bare(Doc());
  bare.Reset();
  bare.m_nColorIndex = -1;
  EXPECT_TRUE(bare.ApplyToEntity(line));
  EXPECT_EQ(line->colorIndex(), 256);

  // A line type missing from the drawing fails as the last step; the colour is still set.
  bare.m_nColorIndex = 3;
  lstrcpynW(bare.m_szLinetype, L"NOSUCH", 256);
  EXPECT_FALSE(bare.ApplyToEntity(line));
  EXPECT_EQ(line->colorIndex(), 3);

  SetElement(1, L"Lay", L"DRAFTLAY");
  SetElement(1, L"Lln", L"CONTINUOUS");
  SetElement(1, L"Lcl", L"2");
  CTvxDraftInfo draft(Doc());
  draft.Reset();
  draft.Load();
  EXPECT_TRUE(draft.ApplyToEntity(line));
  EXPECT_EQ(line->colorIndex(), 1);
  EXPECT_EQ(line->linetypeId(), LinetypeId(L"CENS"));
  EXPECT_EQ(line->lineWeight(), 35);
  AcDbObjectId layer;
  ASSERT_TRUE(HasLayer(L"DRAFTLAY", &layer));
  EXPECT_EQ(line->layerId(), layer);
  line->close();
}

}  // namespace
}  // namespace linetypestest
