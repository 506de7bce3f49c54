// Drafting helpers of the drawing and construction commands: line types of a database and the
// current one, the kind bit of an entity, calculator input, the preview colour and construction
// line, the value-suspend guard and copies of a selection record.
#include <cmath>
#include <string>

#include "drafting_fixture.h"

namespace draftingtest {
namespace {

using DraftHelpers = DraftingTest;

// A line type counts as present once the drawing holds it. Being in the file is not enough, as
// HIDS shows. Names are matched without regard to case. A null database is answered with 0 and
// eNullHandle.
TEST_F(DraftHelpers, LinetypeLookupInADatabase) {
  ASSERT_EQ(Tvx_LoadLinetypeFromFile(L"CENS", L"TEST"), 1);
  struct Row {
    const wchar_t* name;
    bool nullDb;
    int exists;
    Acad::ErrorStatus status;
  } rows[] = {
      {L"CENS", false, 1, Acad::eOk},
      {L"cens", false, 1, Acad::eOk},
      {L"Continuous", false, 1, Acad::eOk},
      {L"HIDS", false, 0, Acad::eKeyNotFound},  // in the file, not loaded
      {L"CENS", true, 0, Acad::eNullHandle},
  };
  for (const Row& r : rows) {
    SCOPED_TRACE(tvx_to_utf8(r.name) + (r.nullDb ? " (no database)" : ""));
    AcDbDatabase* db = r.nullDb ? nullptr : Db();
    EXPECT_EQ(Tvx_LinetypeExists(r.name, db), r.exists);
    AcDbObjectId id;
    EXPECT_EQ(Tvx_GetLinetypeIdInDb(&id, r.name, db), r.status);
    // Expected stays null in rows that fail, so the comparison also requires the output id to be
    // null then.
    AcDbObjectId expected;
    if (r.status == Acad::eOk) Tvx_GetLinetypeId(r.name, &expected);
    EXPECT_EQ(id, expected);
  }
}

TEST_F(DraftHelpers, CurrentLinetypeResolvesByLayerToTheCurrentLayers) {
  ASSERT_EQ(Tvx_LoadLinetypeFromFile(L"CENS", L"TEST"), 1);
  ASSERT_EQ(Tvx_LoadLinetypeFromFile(L"HIDS", L"TEST"), 1);
  AcDbObjectId cens, hids;
  Tvx_GetLinetypeId(L"CENS", &cens);
  Tvx_GetLinetypeId(L"HIDS", &hids);
  // The current layer draws HIDS.
  AcDbLayerTableRecord* layer = nullptr;
  ASSERT_EQ(acdbOpenObject(layer, Db()->clayer(), AcDb::kForWrite), Acad::eOk);
  // HIDS on the layer and CENS in the variable keep the two sources apart: BYLAYER must lead to
  // the layer's line type, while a named one wins over it.
  layer->setLinetypeObjectId(hids);
  layer->close();
  struct Row {
    const wchar_t* celtype;
    AcDbObjectId expected;
  } rows[] = {{L"BYLAYER", hids}, {L"CENS", cens}};
  for (const Row& r : rows) {
    SCOPED_TRACE(tvx_to_utf8(r.celtype));
    // CENS can be made current because it was loaded above.
    SetStrVar(L"CELTYPE", r.celtype);
    EXPECT_EQ(Tvx_GetCurrentLinetypeId(), r.expected);
  }
}

// The mask lists the kinds asked for and the answer is one bit of it, or 0 when the entity is none
// of them. An elliptical arc fits two bits: with 0x4200 it answers 0x200, and it gives 0x4000 when
// that is asked alone.
TEST_F(DraftHelpers, EntityKindBitOfEllipsesAndOthers) {
  AcDbObjectId full = Add(new AcDbEllipse(AcGePoint3d(0, 0, 0), AcGeVector3d::kZAxis, AcGeVector3d(10, 0, 0), 0.5));
  AcDbObjectId part = Add(new AcDbEllipse(AcGePoint3d(0, 0, 0), AcGeVector3d::kZAxis, AcGeVector3d(10, 0, 0), 0.5,
                                          0, M_PI));
  AcDbObjectId line = AddLine();
  struct Row {
    const char* name;
    AcDbObjectId id;
    int mask, bit;
  } rows[] = {
      {"full ellipse, arcs only", full, 0x4000, 0},
      {"elliptical arc, arcs only", part, 0x4000, 0x4000},
      {"full ellipse, ellipses and arcs", full, 0x4200, 0x200},
      {"elliptical arc, ellipses and arcs", part, 0x4200, 0x200},
      {"line, lines", line, 0x1, 0x1},
      {"line, circles and arcs", line, 0x6, 0},
      {"no object", AcDbObjectId(), 0xFFFF, 0},
  };
  for (const Row& r : rows) {
    SCOPED_TRACE(r.name);
    EXPECT_EQ(Tvx_EntityKindBit(r.id, r.mask), r.bit);
  }
}

TEST_F(DraftHelpers, CalculatorInputComputesInRealsAndAnswersZeroWithoutAValue) {
  // A value no row computes, so a failed call can be seen to leave the output alone.
  constexpr double kUnset = -12345;
  struct Row {
    const wchar_t* text;
    bool calculator;
    int result;
    double value;
    const char* message;
  } rows[] = {
      {L"7/2", true, 1, 3.5, nullptr},  // integer division would give 3
      {L"1/3", true, 1, 1.0 / 3, nullptr},
      {L"2*3", true, 1, 6, nullptr},
      {L"0", true, 1, 0, nullptr},
      {L"2.5*2", true, 1, 5, nullptr},
      {L"2*", true, 0, kUnset, "\n式が間違っています"},
      {L"2*3", false, 0, kUnset, nullptr},  // no calculator: no value to read
  };
  for (const Row& r : rows) {
    SCOPED_TRACE(tvx_to_utf8(r.text) + (r.calculator ? "" : " (no calculator)"));
    // The switch and the transcript are set anew for each row, so a message from an earlier row
    // cannot satisfy a later one.
    tvx_set_cal_available(r.calculator);
    tvx_transcript_clear();
    double value = kUnset;
    TCHAR text[64] = L"";
    EXPECT_EQ(Tvx_EvalCalText(r.text, text, 64, &value), r.result);
    EXPECT_NEAR(value, r.value, 1e-12);
    // The text buffer is filled on success and stays empty on failure.
    EXPECT_EQ(text[0] != 0, r.result == 1);
    if (r.message) {
      EXPECT_NE(TakeTranscript().find(tvx_from_utf8(r.message)), std::wstring::npos);
    }
  }
  // The calculator is switched back on so that later tests do not run without it.
  tvx_set_cal_available(true);
}

TEST_F(DraftHelpers, CalculatorInputRefusesAnExpressionBeyondItsBuffer) {
  // 400 literals "1+" grow to "1.0+": 1,600 characters after the rewrite.
  std::wstring longText;
  for (int i = 0; i < 400; ++i) longText += L"1+";
  longText += L"1";
  double value = -1;
  // The text output may be null with size 0 when the caller wants just the value.
  EXPECT_EQ(Tvx_EvalCalText(longText.c_str(), nullptr, 0, &value), 0);
  EXPECT_EQ(value, -1);
  EXPECT_NE(TakeTranscript().find(L"\n式が間違っています"), std::wstring::npos);
  // Just inside the buffer it is computed.
  std::wstring shortText;
  // 200 pairs grow to 800 characters and the last 1 to three more, 803 in all. The sum is 201.
  for (int i = 0; i < 200; ++i) shortText += L"1+";
  shortText += L"1";
  EXPECT_EQ(Tvx_EvalCalText(shortText.c_str(), nullptr, 0, &value), 1);
  EXPECT_DOUBLE_EQ(value, 201);
}

TEST_F(DraftHelpers, PreviewColourSetting) {
  struct Row {
    const wchar_t* stored;  // null: not set
    int color, flag;
  } rows[] = {{nullptr, 1, 0}, {L"5", 5, 0}, {L"255", 255, 0}, {L"256", 256, 256}, {L"300", 300, 256}};
  for (const Row& r : rows) {
    SCOPED_TRACE(r.stored ? tvx_to_utf8(r.stored) : "<unset>");
    if (r.stored)
      SetCmn(L"TvxPrevCL", r.stored);
    else
      DelCmn(L"TvxPrevCL");
    int color = -1, flag = -1;
    EXPECT_EQ(Tvx_GetPrevCL(&color, &flag), r.color);
    EXPECT_EQ(color, r.color);
    EXPECT_EQ(flag, r.flag);
  }
}

TEST_F(DraftHelpers, PreviewConstructionLineIsDrawnOnceAndNeverAdded) {
  AcGiViewportDraw draw;
  tvx_draw_trace_clear();
  // The two points differ, so they give the line a direction. The call records one drawn entity in
  // colour 3.
  Tvx_DrawPreviewXline(&draw, AcGePoint3d(1, 1, 0), AcGePoint3d(4, 5, 0), 3, AcDbObjectId());
  ASSERT_EQ(tvx_draw_trace().size(), 1u);
  EXPECT_EQ(tvx_draw_trace()[0].kind, L"entity");
  EXPECT_EQ(tvx_draw_trace()[0].color, 3);
  // Coinciding points give no direction: nothing is drawn.
  Tvx_DrawPreviewXline(&draw, AcGePoint3d(1, 1, 0), AcGePoint3d(1, 1, 0), 3, AcDbObjectId());
  EXPECT_EQ(tvx_draw_trace().size(), 1u);
  // No last entity can be found in the drawing, which proves that the line was drawn without being
  // added to it.
  ads_name last;
  EXPECT_NE(acdbEntLast(last), RTNORM);
}

TEST_F(DraftHelpers, ValueSuspendZeroesAndRestoresOnlyWhenEnabledAndNotHeld) {
  struct Row {
    bool enabled, held;
    Adesk::Int16 during;
  } rows[] = {{true, false, 0}, {false, false, 37}, {true, true, 37}};
  for (const Row& r : rows) {
    SCOPED_TRACE(std::to_string(r.enabled) + std::to_string(r.held));
    // Declared before the guard, so it outlives the guard that points to it.
    Adesk::Int16 osmode = 37;
    CTvxValueSuspend guard;
    guard.m_bEnabled = r.enabled;
    guard.m_bHeld = r.held;
    guard.m_pValue = &osmode;
    guard.Suspend();
    EXPECT_EQ(osmode, r.during);
    // In the rows where Suspend did nothing, Resume must not write either. The value stays 37 from
    // start to end.
    guard.Resume();
    EXPECT_EQ(osmode, 37);
  }
}

TEST_F(DraftHelpers, SelectionRecordCopiesKeepTheirOwnCurveOwner) {
  AcDbObjectId line = AddLine();
  TvxSelectInfo source;
  source.m_nMask = 0x5;
  source.m_idPicked = line;
  source.m_ptPick = AcGePoint3d(2, 3, 0);
  AcDbObjectIdArray path;
  path.append(line);
  source.m_path = AcDbFullSubentPath(path);
  // The curve record holds a pointer back to its selection record. A plain member-by-member copy
  // would leave that pointer aimed at source, so both the assignment and the copy constructor must
  // set it anew.
  source.m_curve.m_nKind = 1;
  source.m_curve.m_dRadius = 7;
  TvxSelectInfo copy;
  copy = source;
  EXPECT_EQ(copy.m_nMask, 0x5);
  EXPECT_EQ(copy.m_idPicked, line);
  EXPECT_EQ(copy.m_ptPick, AcGePoint3d(2, 3, 0));
  ASSERT_EQ(copy.m_path.objectIds().length(), 1);
  EXPECT_EQ(copy.m_path.objectIds()[0], line);
  EXPECT_EQ(copy.m_curve.m_dRadius, 7);
  EXPECT_EQ(copy.m_curve.m_pOwner, &copy);
  TvxSelectInfo constructed(source);
  EXPECT_EQ(constructed.m_curve.m_pOwner, &constructed);
  EXPECT_EQ(constructed.m_idPicked, line);
  // Assigning through a reference makes this a self-assignment. The contents must survive it,
  // which they would not if the target were cleared before copying.
  TvxSelectInfo& self = copy;
  copy = self;
  EXPECT_EQ(copy.m_idPicked, line);
  EXPECT_EQ(copy.m_curve.m_pOwner, &copy);
}

}  // namespace
}  // namespace draftingtest
