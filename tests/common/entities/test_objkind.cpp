/*
 * Checks how entities are matched against a bit mask of kinds, how the second filter leaves out
 * entities by line type and colour, and how the numeric helpers treat matrices and text. The
 * entity tests run on the started host: they create entities, keep their ids and pass those to
 * both filters. The numeric tests need no drawing and use plain TEST. Most checks are tables whose
 * rows print their label or text on failure.
 */
#include "entities_fixture.h"
#include "tvx_objkind.h"

namespace entitiestest {
namespace {

constexpr double kPi = 3.14159265358979323846;

class ObjKindTest : public EntitiesTest {
 protected:
  // The parameter range is left out here, so the ellipse is closed. EllipticalArc() differs just
  // in its range of 0 to pi/2, which lets the tests tell the two apart.
  AcDbObjectId FullEllipse() {
    return Add(new AcDbEllipse(AcGePoint3d(0, 0, 0), AcGeVector3d::kZAxis, AcGeVector3d(10, 0, 0), 0.5));
  }
  AcDbObjectId EllipticalArc() {
    return Add(
        new AcDbEllipse(AcGePoint3d(0, 0, 0), AcGeVector3d::kZAxis, AcGeVector3d(10, 0, 0), 0.5, 0, kPi / 2));
  }
  AcDbObjectId Dimension() {
    return Add(
        new AcDbRotatedDimension(0, AcGePoint3d(0, 0, 0), AcGePoint3d(10, 0, 0), AcGePoint3d(5, 5, 0)));
  }
};

// The result is the one bit of the mask that fits the entity, or 0. Mask 6 is 2 + 4, so an arc
// gives 4 and a circle 2. Mask 0x4200 holds 512 and 0x4000; an elliptical arc fits both and gives
// 512, so the ellipse bit is answered first. With 0x4000 alone a closed ellipse gives 0.
TEST_F(ObjKindTest, KindBitsAgainstMasks) {
  AcDbObjectId line = AddLine();
  AcDbObjectId arc = Add(new AcDbArc(AcGePoint3d(0, 0, 0), 5, 0, kPi));
  AcDbObjectId circle = Add(new AcDbCircle(AcGePoint3d(0, 0, 0), AcGeVector3d::kZAxis, 5));
  AcDbObjectId text = Add(new AcDbText(AcGePoint3d(0, 0, 0), L"T"));
  AcDbObjectId attdef = Add(new AcDbAttributeDefinition(AcGePoint3d(0, 0, 0), L"V", L"TAG", L"P"));
  AcDbObjectId mtext = Add(new AcDbMText);
  AcDbObjectId pline = Add(new AcDbPolyline);
  AcDbObjectId full = FullEllipse();
  AcDbObjectId part = EllipticalArc();
  AcDbObjectId dim = Dimension();
  struct Case {
    const char* what;
    AcDbObjectId id;
    int mask;
    int kind;
    int kindExcept;
  } cases[] = {
      {"line, all bits", line, 0xFFFF, 1, 1},
      {"line, circle only", line, 2, 0, 0},
      {"arc, line only", arc, 1, 0, 0},
      {"arc, circle or arc", arc, 6, 4, 4},
      {"circle, circle or arc", circle, 6, 2, 2},
      {"text", text, 64, 64, 64},
      {"attribute definition counts as text", attdef, 64, 64, 64},
      {"mtext is not text", mtext, 64, 0, 0},
      {"mtext", mtext, 2048, 2048, 2048},
      {"lightweight polyline", pline, 128, 128, 128},
      {"full ellipse, arc bit only", full, 0x4000, 0, 0},
      {"elliptical arc, arc bit only", part, 0x4000, 0x4000, 0x4000},
      {"full ellipse, both bits", full, 0x4200, 512, 512},
      {"elliptical arc, both bits", part, 0x4200, 512, 512},
      {"elliptical arc, ellipse bit", part, 512, 512, 512},
      {"dimension", dim, 4096, 4096, 0},
      {"dimension, all bits", dim, 0xFFFF, 4096, 0},
      {"dimension, line only", dim, 1, 0, 0},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(Tvx_MatchObjectKind(c.mask, c.id), c.kind) << c.what;
    // A null line type and a colour of -1 turn the style exclusion off. What remains is the
    // difference for dimensions: this filter gives 0 for them even when the mask has their bit
    // 4096.
    EXPECT_EQ(Tvx_MatchObjectKindExcept(c.mask, nullptr, c.id, -1), c.kindExcept) << c.what;
  }
}

// Objects that cannot be opened give 0 without printing anything, also when a line type and colour
// are passed.
TEST_F(ObjKindTest, ErasedOrNullObjectGivesZero) {
  AcDbObjectId line = AddLine();
  Erase(line);
  EXPECT_EQ(Tvx_MatchObjectKind(0xFFFF, line), 0);
  EXPECT_EQ(Tvx_MatchObjectKindExcept(0xFFFF, nullptr, line, -1), 0);
  EXPECT_EQ(Tvx_MatchObjectKind(0xFFFF, AcDbObjectId::kNull), 0);
  EXPECT_EQ(Tvx_MatchObjectKindExcept(0xFFFF, L"CENTER", AcDbObjectId::kNull, 1), 0);
  EXPECT_EQ(TakeTranscript(), L"");
}

// The line carries BYLAYER for both properties, so the filter has to take CENTER and colour 1 from
// the layer AXES to find a match. Both must match for the entity to be left out; one difference is
// enough to keep it.
TEST_F(ObjKindTest, ExceptSkipsEntitiesThatAlreadyHaveLinetypeAndColour) {
  // The layer has to exist before setLayer() can find it by name.
  AddLayer(L"AXES", L"CENTER", 1);
  auto* byLayer = new AcDbLine(AcGePoint3d(0, 0, 0), AcGePoint3d(10, 0, 0));
  byLayer->setLayer(L"AXES");
  byLayer->setLinetype(L"BYLAYER");
  // Colour index 256 stands for ByLayer.
  byLayer->setColorIndex(256);
  AcDbObjectId line = Add(byLayer);
  struct Case {
    const char* what;
    const wchar_t* ltype;
    int color;
    int result;
  } cases[] = {
      {"same line type and colour", L"CENTER", 1, 0},
      {"line type compared without case", L"center", 1, 0},
      {"negative colour never excludes", L"CENTER", -1, 1},
      {"other colour", L"CENTER", 2, 1},
      {"other line type", L"HIDDEN", 1, 1},
      {"no line type", nullptr, 1, 1},
  };
  for (const Case& c : cases)
    EXPECT_EQ(Tvx_MatchObjectKindExcept(1, c.ltype, line, c.color), c.result) << c.what;
  // The plain filter never looks at line type or colour.
  EXPECT_EQ(Tvx_MatchObjectKind(1, line), 1);
}

// The transformed point is added to what the array already holds, so callers who want the plain
// result must zero it first. With the identity matrix, (1, 1, 1) + (2, 3, 4) gives (3, 4, 5).
TEST(ObjKindNumeric, TransformAddsToTheOutput) {
  AcGeMatrix3d m;  // identity
  double p[3] = {1, 1, 1};
  Tvx_TransformPointAdd(m, p, 2, 3, 4);
  EXPECT_DOUBLE_EQ(p[0], 3);
  EXPECT_DOUBLE_EQ(p[1], 4);
  EXPECT_DOUBLE_EQ(p[2], 5);

  // Rotation by 90 degrees about z, then a move by (10, 20, 30).
  AcGeMatrix3d r = AcGeMatrix3d::translation(AcGeVector3d(10, 20, 30)) *
                   AcGeMatrix3d::rotation(kPi / 2, AcGeVector3d::kZAxis);
  // The right-hand factor acts first: (1, 0, 0) turns into (0, 1, 0) and then moves to (10, 21,
  // 30). In the opposite order the move itself would be turned too.
  double q[3] = {0, 0, 0};
  Tvx_TransformPointAdd(r, q, 1, 0, 0);
  EXPECT_NEAR(q[0], 10, 1e-12);
  EXPECT_NEAR(q[1], 21, 1e-12);
  EXPECT_NEAR(q[2], 30, 1e-12);
  // Vectors are turned but not moved, so the translation of (10, 20, 30) leaves no trace in the
  // result.
  double v[3] = {0, 0, 0};
  Tvx_TransformVectorAdd(r, v, 1, 0, 0);
  EXPECT_NEAR(v[0], 0, 1e-12);
  EXPECT_NEAR(v[1], 1, 1e-12);
  EXPECT_NEAR(v[2], 0, 1e-12);
  // (0, 2, 0) turns into (-2, 0, 0), and added to (5, 5, 5) this gives (3, 5, 5).
  double w[3] = {5, 5, 5};
  Tvx_TransformVectorAdd(r, w, 0, 2, 0);
  EXPECT_NEAR(w[0], 3, 1e-12);
  EXPECT_NEAR(w[1], 5, 1e-12);
  EXPECT_NEAR(w[2], 5, 1e-12);
}

// Digits, points and minus signs pass in any order and number, so 1.2.3 and -- count as numeric
// although they are not numbers. Empty text passes because no character fails. A true result
// therefore does not promise that the text can be converted.
TEST(ObjKindNumeric, NumericTextTestsCharactersOnly) {
  struct Case {
    const wchar_t* text;
    bool numeric;
  } cases[] = {
      {L"12.5", true}, {L"-3", true},  {L"1.2.3", true}, {L"--", true},   {L"", true},
      {L" 12", false}, {L"+1", false}, {L"1e5", false},  {L"12a", false}, {L"１２", false},
  };
  for (const Case& c : cases) EXPECT_EQ(Tvx_IsNumericText(c.text), c.numeric) << tvx_to_utf8(c.text);
}

}  // namespace
}  // namespace entitiestest
