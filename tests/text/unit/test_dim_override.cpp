// The dimension override routine: the value kind of each group code, and the "DSTYLE" list it
// creates, changes or leaves alone.
#include <gtest/gtest.h>

#include <string>

#include "dim_override.h"

namespace {

// Flattens a result buffer chain into "code:value" words, so that a whole override list can be
// compared as one string. The tests then go from the inside out: the value kind of a group code,
// the list built from existing data, and the override as stored on an entity. Lists handed out by
// the routines are released here with acutRelRb.
std::string Dump(const resbuf* rb) {
  std::string out;
  for (; rb; rb = rb->rbnext) {
    if (!out.empty()) out += " ";
    out += std::to_string(rb->restype) + ":";
    switch (rb->restype) {
      case 1040:
        // Cuts by characters without rounding: 2.5 prints as 2.50 and 12.75 as 12.7.
        out += std::to_string(rb->resval.rreal).substr(0, 4);
        break;
      case 1070:
        out += std::to_string(rb->resval.rint);
        break;
      default:
        // Codes other than 1040 and 1070 are read as strings, which holds for the 1000, 1001 and
        // 1002 of these lists; a null string prints as nothing after the colon.
        out += rb->resval.rstring ? tvx_to_utf8(rb->resval.rstring) : "";
    }
  }
  return out;
}

TEST(DimOverride, ValueKindFollowsTheGroupCode) {
  // The codes sit on both sides of the range edges: 39 and 49 give 0, while 40 and 48 give 1040.
  // Kind 0 means that the code takes no override.
  const struct {
    int code, kind;
  } cases[] = {{2, 0},      {3, 1000},  {7, 1000},  {8, 0},     {39, 0},    {40, 1040}, {48, 1040}, {49, 0},
               {70, 0},     {71, 1070}, {78, 1070}, {79, 0},    {139, 0},   {140, 1040}, {147, 1040}, {148, 0},
               {169, 0},    {170, 1070}, {178, 1070}, {179, 0}, {269, 0},   {270, 1070}, {279, 1070}, {288, 1070},
               {289, 0}};
  for (const auto& c : cases) EXPECT_EQ(Tvx_DimOverrideValueCode(c.code), c.kind) << c.code;
}

TEST(DimOverride, TheListIsMadeChangedOrLeftAlone) {
  // This buffer lives on the stack and serves all the cases, so its value has to be copied into
  // the list; linking the node itself would hand stack memory to acutRelRb.
  resbuf two{};
  two.restype = 1070;
  two.resval.rint = 2;
  const struct {
    const char* name;
    resbuf* acad;  // freed here
    std::string expected;
  } cases[] = {
      {"no ACAD data makes the list", nullptr, "1001:ACAD 1000:DSTYLE 1002:{ 1070:279 1070:2 1002:}"},
      {"the pair goes before the closing brace",
       acutBuildList(1001, L"ACAD", 1000, L"DSTYLE", 1002, L"{", 1070, 271, 1070, 3, 1002, L"}", RTNONE),
       "1001:ACAD 1000:DSTYLE 1002:{ 1070:271 1070:3 1070:279 1070:2 1002:}"},
      {"the value of the pair is replaced",
       acutBuildList(1001, L"ACAD", 1000, L"DSTYLE", 1002, L"{", 1070, 279, 1070, 0, 1070, 271, 1070, 3, 1002, L"}",
                     RTNONE),
       "1001:ACAD 1000:DSTYLE 1002:{ 1070:279 1070:2 1070:271 1070:3 1002:}"},
      {"a value equal to the code is no pair",
       acutBuildList(1001, L"ACAD", 1000, L"DSTYLE", 1002, L"{", 1070, 271, 1070, 279, 1002, L"}", RTNONE),
       "1001:ACAD 1000:DSTYLE 1002:{ 1070:271 1070:279 1070:279 1070:2 1002:}"},
      {"data without DSTYLE comes back unchanged", acutBuildList(1001, L"ACAD", 1000, L"OTHER", RTNONE),
       "1001:ACAD 1000:OTHER"},
  };
  // Codes and values are both 1070, so the list must be walked in pairs. In 271, 279 the second
  // number is the value of 271, and a search node by node would wrongly take it for the wanted
  // code.
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    resbuf* out = Tvx_DimOverrideList(c.acad, 279, &two);
    EXPECT_EQ(Dump(out), c.expected);
    // Both lists are released, even where the data comes back unchanged, so the result may share
    // no node with the input.
    acutRelRb(out);
    acutRelRb(c.acad);
  }
}

TEST(DimOverride, OnEntitiesWithTheirKinds) {
  AcDbAlignedDimension dim(AcGePoint3d(0, 0, 0), AcGePoint3d(50, 0, 0), AcGePoint3d(25, 10, 0), L"",
                           AcDbObjectId::kNull);
  resbuf text{};
  text.restype = RTSTR;
  // The literal is read-only, so the upper-case ABC found in the extended data below must have
  // been made in a copy.
  text.resval.rstring = const_cast<ACHAR*>(L"abc");
  EXPECT_EQ(Tvx_SetDimOverride(&dim, 3, &text), 1);
  resbuf* x = dim.xData(L"ACAD");
  EXPECT_EQ(Dump(x), "1001:ACAD 1000:DSTYLE 1002:{ 1070:3 1000:ABC 1002:}");
  acutRelRb(x);
  resbuf real{};
  real.restype = RTREAL;
  real.resval.rreal = 2.5;
  EXPECT_EQ(Tvx_SetDimOverride(&dim, 40, &real), 1);
  EXPECT_DOUBLE_EQ(dim.dimscale(), 2.5);

  // Refused: a code of no variable, and an entity that is no dimension object; neither changes.
  EXPECT_EQ(Tvx_SetDimOverride(&dim, 8, &real), 0);
  // Code 40 was accepted for the dimension just before, so this refusal can only come from the
  // kind of entity.
  AcDbLine line(AcGePoint3d(0, 0, 0), AcGePoint3d(1, 0, 0));
  EXPECT_EQ(Tvx_SetDimOverride(&line, 40, &real), 0);
  EXPECT_EQ(line.xData(L"ACAD"), nullptr);
}

}  // namespace
