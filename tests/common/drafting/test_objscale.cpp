// Object and drawing scale records, scale-text factors and the reciprocal of the current scale.
#include <cmath>
#include <limits>
#include <string>
#include <vector>

#include "drafting_fixture.h"

namespace draftingtest {
namespace {

// What the scale toolbar's list was handed (the GUI's LISP function, defined here).
std::vector<std::wstring> g_scaleList;

// Flattens the call's argument list into one string: the text argument, then a comma and the short
// if one follows, so ("1/2" 0) is stored as "1/2,0". No arguments, or a first one that is not
// text, gives "?".
int RecordScaleList() {
  const resbuf* args = acedGetArgs();
  std::wstring line = args && args->restype == RTSTR ? args->resval.rstring : L"?";
  if (args && args->rbnext && args->rbnext->restype == RTSHORT)
    line += L"," + std::to_wstring(args->rbnext->resval.rint);
  g_scaleList.push_back(line);
  acedRetNil();
  return RSRSLT;
}

class ObjectScaleTest : public DraftingTest {
 protected:
  // The list outlives a single test, so it is emptied here. acedDefun and acedRegFunc must use the
  // same code, 7: the first publishes the LISP name under it, the second ties it to the handler.
  void SetUp() override {
    DraftingTest::SetUp();
    g_scaleList.clear();
    ASSERT_EQ(acedDefun(L"TvxScAddCmbList", 7), RTNORM);
    ASSERT_EQ(acedRegFunc(RecordScaleList, 7), RTNORM);
  }
  // The application's record as "code:value" items after its head, or "none".
  static std::wstring Record(AcDbObjectId id, const wchar_t* app) {
    // xData hands back a list the caller owns, which is why the object can be closed before the
    // list is walked and why acutRelRb has to follow.
    AcDbObject* object = nullptr;
    if (acdbOpenObject(object, id, AcDb::kForRead) != Acad::eOk) return L"<closed>";
    resbuf* xdata = object->xData(app);
    object->close();
    if (!xdata) return L"none";
    std::wstring out;
    // Starts after the head, the 1001 application name. Group codes other than 1000 and 1040 show
    // only as "code:?", for example "1070:?".
    for (resbuf* rb = xdata->rbnext; rb; rb = rb->rbnext) {
      if (!out.empty()) out += L" ";
      if (rb->restype == 1000)
        out += L"1000:" + std::wstring(rb->resval.rstring);
      else if (rb->restype == 1040)
        out += L"1040:" + std::to_wstring(rb->resval.rreal);
      else
        out += std::to_wstring(rb->restype) + L":?";
    }
    acutRelRb(xdata);
    return out;
  }
  // The buffer is filled beforehand, so a call that writes nothing comes back as "untouched" and
  // differs from one that writes an empty text.
  static std::wstring Read(AcDbObjectId id, int* result = nullptr) {
    TCHAR out[256] = L"untouched";
    int r = Tvx_GetObjectScale(id, out);
    if (result) *result = r;
    return out;
  }
};

TEST_F(ObjectScaleTest, WritingAndRemovingBothRecords) {
  AcDbObjectId id = AddLine();
  Tvx_SetObjectScale(id, L"1/2", 1.0);
  // The repeated write must replace the record; an appended one would read "1000:1/2 1000:1/2".
  Tvx_SetObjectScale(id, L"1/2", 1.0);
  EXPECT_EQ(Record(id, L"TVXOBJSC"), L"1000:1/2");
  EXPECT_EQ(Record(id, L"TVXDWGSC"), L"1040:" + std::to_wstring(1.0));
  Tvx_SetObjectScale(id, L"2:1", 5.0);
  // The first colon comes from Record, the second belongs to the scale text "2:1".
  EXPECT_EQ(Record(id, L"TVXOBJSC"), L"1000:2:1");
  EXPECT_EQ(Record(id, L"TVXDWGSC"), L"1040:" + std::to_wstring(5.0));
  Tvx_SetObjectScale(id, L"dwgscale", 1.0);
  EXPECT_EQ(Record(id, L"TVXOBJSC"), L"none");
  EXPECT_EQ(Record(id, L"TVXDWGSC"), L"none");
  // DwgScale on an object without records adds none.
  AcDbObjectId plain = AddLine();
  Tvx_SetObjectScale(plain, L"DwgScale", 1.0);
  EXPECT_EQ(Record(plain, L"TVXOBJSC"), L"none");
  EXPECT_EQ(Record(plain, L"TVXDWGSC"), L"none");
}

// A line without records still reads successfully, as "DwgScale" with result 1. Each of the two
// reads adds one list entry, with 0 as its second argument.
TEST_F(ObjectScaleTest, ReadingHandsTheScaleToTheScaleList) {
  AcDbObjectId id = AddLine();
  int result = 0;
  EXPECT_EQ(Read(id, &result), L"DwgScale");
  EXPECT_EQ(result, 1);
  Tvx_SetObjectScale(id, L"1/2", 1.0);
  EXPECT_EQ(Read(id, &result), L"1/2");
  EXPECT_EQ(result, 1);
  EXPECT_EQ(g_scaleList, (std::vector<std::wstring>{L"DwgScale,0", L"1/2,0"}));
  // Comes after the list comparison, so only the return value for a null buffer is checked here,
  // not what the list receives.
  EXPECT_EQ(Tvx_GetObjectScale(id, nullptr), 1);
  EXPECT_EQ(TakeTranscript(), L"");
}

TEST_F(ObjectScaleTest, ARecordWithoutTextInSecondPlaceReadsAsDrawingScale) {
  AcDbObjectId id = AddLine();
  // setXData accepts only registered application names, so this must come first.
  acdbRegApp(L"TVXOBJSC");
  // The short sits where the text is expected and "1/2" comes third. Reading "DwgScale" shows that
  // the text is not searched for further along the list.
  resbuf* xdata = acutBuildList(1001, L"TVXOBJSC", 1070, 2, 1000, L"1/2", RTNONE);
  AcDbObject* object = nullptr;
  ASSERT_EQ(acdbOpenObject(object, id, AcDb::kForWrite), Acad::eOk);
  ASSERT_EQ(object->setXData(xdata), Acad::eOk);
  object->close();
  acutRelRb(xdata);
  EXPECT_EQ(Read(id), L"DwgScale");
  AcDbEntity* entity = nullptr;
  ASSERT_EQ(acdbOpenObject(entity, id, AcDb::kForRead), Acad::eOk);
  EXPECT_DOUBLE_EQ(Tvx_UnscaleByObjectScale(entity, 10.0), 10.0);
  entity->close();
}

TEST_F(ObjectScaleTest, ObjectThatDoesNotOpen) {
  AcDbObjectId id = AddLine();
  AcDbEntity* busy = nullptr;
  // Holding the line open for write makes every other open of it fail until busy is closed.
  ASSERT_EQ(acdbOpenObject(busy, id, AcDb::kForWrite), Acad::eOk);
  // Starts at 1 so that the 0 expected below must have been written by the call.
  int result = 1;
  EXPECT_EQ(Read(id, &result), L"untouched");
  EXPECT_EQ(result, 0);
  EXPECT_EQ(TakeTranscript(), L"\nacdbOpenEntity failed");
  // The writer changes nothing either.
  Tvx_SetObjectScale(id, L"1/2", 1.0);
  // Must precede Record, which would otherwise return "<closed>" instead of "none".
  busy->close();
  EXPECT_EQ(Record(id, L"TVXOBJSC"), L"none");
  EXPECT_EQ(Read(AcDbObjectId::kNull, &result), L"untouched");
  EXPECT_EQ(result, 0);
  EXPECT_TRUE(g_scaleList.empty());
}

TEST_F(ObjectScaleTest, MissingScaleListIsReportedButTheScaleIsRead) {
  // Takes back the definition made in SetUp, so the call to the list function fails while the
  // record itself stays readable.
  ASSERT_EQ(acedUndef(L"TvxScAddCmbList", 7), RTNORM);
  AcDbObjectId id = AddLine();
  Tvx_SetObjectScale(id, L"1/5", 1.0);
  EXPECT_EQ(Read(id), L"1/5");
  EXPECT_EQ(TakeTranscript(), L"\nError:TvxScAddCmbList()");
}

TEST_F(ObjectScaleTest, UnscaleByTheObjectScale) {
  // The expected value is length / (factor * dimscale): "1/2" at 2 gives 10 / (0.5 * 2) = 10, and
  // "2/3:4" gives 12 / 0.5 = 24. A zero or negative scale, a text without separator or no record
  // leaves the length as it is, and so does a length as small as 1e-9.
  struct Row {
    const wchar_t* scale;  // null: no records
    double dimscale;
    double length;
    double expected;
  } rows[] = {
      {L"2/1", 1, 10, 5},    {L"2:1", 1, 10, 5},   {L"1/2", 1, 10, 20},     {L"1/2", 2, 10, 10},
      {L"2/3:4", 1, 12, 24}, {L"0/1", 1, 10, 10},  {L"1/0", 1, 10, 10},     {L"2", 1, 10, 10},
      {L"-2/1", 1, 10, 10},  {nullptr, 1, 10, 10}, {L"2/1", 1, 1e-9, 1e-9},
  };
  for (const Row& r : rows) {
    SCOPED_TRACE(testing::Message() << (r.scale ? tvx_to_utf8(r.scale) : "none") << " at " << r.dimscale);
    SetRealVar(L"DIMSCALE", r.dimscale);
    AcDbObjectId id = AddLine();
    if (r.scale) Tvx_SetObjectScale(id, r.scale, r.dimscale);
    AcDbEntity* entity = nullptr;
    ASSERT_EQ(acdbOpenObject(entity, id, AcDb::kForRead), Acad::eOk);
    EXPECT_DOUBLE_EQ(Tvx_UnscaleByObjectScale(entity, r.length), r.expected);
    entity->close();
  }
}

// A text without a separator, the empty one included, gives -1. "3:1/2" splits at the slash, so
// "3:1" reads as 3 and the factor is 3 / 2 = 1.5.
TEST(ScaleTextTest, FactorsOfScaleTexts) {
  // A text holding both separators splits at the later one: "2/3:4" is "2/3" (read as 2) over 4.
  struct Row {
    const wchar_t* text;
    double factor;
    double slash;  // NaN: not asked (the text holds no "/")
  } rows[] = {
      {L"1/2", 0.5, 0.5},   {L"1:2", 0.5, std::nan("")}, {L"2/3:4", 0.5, std::nan("")}, {L"3:1/2", 1.5, 1.5},
      {L"1/2.5", 0.4, 0.4}, {L"125", -1, std::nan("")},  {L"", -1, std::nan("")},
  };
  for (const Row& r : rows) {
    SCOPED_TRACE(tvx_to_utf8(r.text));
    EXPECT_DOUBLE_EQ(Tvx_ScaleTextToFactor(r.text), r.factor);
    // NaN never equals itself, so the marker has to be tested with isnan.
    if (!std::isnan(r.slash)) {
      EXPECT_DOUBLE_EQ(Tvx_SlashScaleToFactor(r.text), r.slash);
    }
  }
}

class InvCurScaleTest : public DraftingTest {};

TEST_F(InvCurScaleTest, ReciprocalOfTheCurrentScale) {
  // The expected value is 1 / (factor * dimscale): "1/2" at 2 gives 1 / (0.5 * 2) = 1. The drawing
  // scale in either spelling and the empty text give 1 even at DIMSCALE 4; zero parts and "abc"
  // also give 1.
  struct Row {
    const wchar_t* current;
    double dimscale;
    double expected;
  } rows[] = {
      {L"1/2", 1, 2}, {L"1/2", 2, 1}, {L"2/1", 1, 0.5}, {L"DwgScale", 4, 1}, {L"DWGSCALE", 4, 1},
      {L"", 4, 1},    {L"1:2", 1, 2}, {L"1/0", 1, 1},   {L"0/1", 1, 1},      {L"abc", 1, 1},
  };
  for (const Row& r : rows) {
    SCOPED_TRACE(testing::Message() << tvx_to_utf8(r.current) << " at " << r.dimscale);
    ASSERT_EQ(Tvx_SetCfgCurStr(L"TvxCurSc", r.current), 1);
    SetRealVar(L"DIMSCALE", r.dimscale);
    EXPECT_DOUBLE_EQ(Tvx_GetInvCurScale(), r.expected);
  }
}

}  // namespace
}  // namespace draftingtest
