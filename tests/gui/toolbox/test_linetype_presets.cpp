// The line-type presets: which preset the current colour, line type, layer and line weight match,
// and the weight label shown before a preset's name.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "linetype_presets.h"

namespace {

TvxLinePreset Preset(const wchar_t* linetype, int color, const wchar_t* weight, const wchar_t* layer = L"") {
  TvxLinePreset p;
  p.linetype = linetype;
  p.color = color;
  p.weight = weight;
  p.layer = layer;
  return p;
}

TvxLineState State(const wchar_t* linetype, int color, int weight, const wchar_t* layer = L"0") {
  TvxLineState s;
  s.linetype = linetype;
  s.color = color;
  s.weight = weight;
  s.layer = layer;
  return s;
}

}  // namespace

TEST(LinePresets, EachLevelNamesWhatAPresetLeavesUnspecified) {
  const TvxLineState current = State(L"HIDS", 5, 25);
  const struct {
    TvxLinePreset preset;
    int level;
  } kCases[] = {
      {Preset(L"hids", 5, L"0.25mm"), 7},    // exact, line types compared without case
      {Preset(L"HIDS", 5, L"(無指定)"), 6},  // the weight left as it is
      {Preset(L"HIDS", -1, L"0.25MM"), 5},   // the colour left as it is
      {Preset(L"", 5, L"0.25mm"), 4},        // the line type left as it is
      {Preset(L"HIDS", -1, L"(無指定)"), 3},
      {Preset(L"", 5, L"(無指定)"), 2},
      {Preset(L"", -1, L"0.25mm"), 1},
      {Preset(L"HIDS", 5, L"DEFAULT"), 0},     // a given weight that differs
      {Preset(L"CENS", -1, L"(無指定)"), 0},   // a given line type that differs
      {Preset(L"", -1, L"(無指定)"), 0},       // nothing given matches nothing
      {Preset(L"(無指定)", 5, L"0.25mm"), 0},  // only an empty line type is unspecified here
  };
  for (const auto& c : kCases)
    EXPECT_EQ(Tvx_LinePresetLevel(c.preset, current), c.level)
        << tvx_to_utf8(c.preset.linetype.GetString()) << " " << c.preset.color << " "
        << tvx_to_utf8(c.preset.weight.GetString());
}

TEST(LinePresets, TheSearchTakesAnExactMatchAnywhereElseTheBestEarliestPartialOne) {
  const TvxLineState current = State(L"CONTINUOUS", 1, -3);
  const struct {
    std::vector<TvxLinePreset> presets;
    int found;
    const char* why;
  } kCases[] = {
      {{Preset(L"CONTINUOUS", 7, L"DEFAULT"), Preset(L"CONTINUOUS", 1, L"Default")}, 2, "exact"},
      {{Preset(L"CONTINUOUS", 1, L"(無指定)"), Preset(L"HIDS", 1, L"DEFAULT")}, -1, "level 6"},
      {{Preset(L"CONTINUOUS", 1, L"(無指定)"), Preset(L"CONTINUOUS", 1, L"DEFAULT")}, 2,
       "an exact match later in the list wins over level 6"},
      {{Preset(L"", -1, L"DEFAULT"), Preset(L"CONTINUOUS", -1, L"(無指定)"), Preset(L"CONTINUOUS", -1, L"(無指定)")},
       -2, "the higher level, and on equal levels the earlier preset"},
      {{Preset(L"HIDS", 5, L"DEFAULT")}, 0, "no match"},
      {{}, 0, "no presets"},
  };
  for (const auto& c : kCases) EXPECT_EQ(Tvx_FindLinePreset(c.presets, current), c.found) << c.why;
}

TEST(LinePresets, PresetsOfTheCurrentLayerComeBeforeThoseWithoutALayer) {
  const std::vector<TvxLinePreset> presets = {
      Preset(L"CONTINUOUS", 1, L"(無指定)"),           // no layer, level 6
      Preset(L"CONTINUOUS", -1, L"(無指定)", L"外形"),  // layer 外形, level 3
      Preset(L"CONTINUOUS", 1, L"DEFAULT", L"寸法"),    // another layer: never compared
      Preset(L"CONTINUOUS", 1, L"DEFAULT", L"0"),       // layer "0" counts as no layer
  };
  EXPECT_EQ(Tvx_FindLinePreset(presets, State(L"CONTINUOUS", 1, -3, L"外形")), 4)
      << "the exact match of the layerless pass ends the search";
  EXPECT_EQ(Tvx_FindLinePreset(presets, State(L"CONTINUOUS", 1, -1, L"外形")), -1)
      << "the layerless pass's higher level replaces the layer pass's candidate";
  EXPECT_EQ(Tvx_FindLinePreset(presets, State(L"CONTINUOUS", 3, -1, L"外形")), -2)
      << "only the layer pass matched";
  EXPECT_EQ(Tvx_FindLinePreset(presets, State(L"CONTINUOUS", 1, -3, L"0")), 4)
      << "current layer 0: the layerless presets";
  EXPECT_EQ(Tvx_FindLinePreset(presets, State(L"CONTINUOUS", 1, -3, L"寸法")), 3);
}

TEST(LinePresets, WeightLabels) {
  const struct {
    const wchar_t* weight;
    const wchar_t* label;
  } kCases[] = {{L"BYLAYER", L"ByL"}, {L"byblock", L"ByB"}, {L"Default", L"Def"}, {L"(無指定)", L"Non"},
                {L"0.25mm", L"025"},  {L" 2.11 MM", L"211"}, {L"0", L"0"}};
  for (const auto& c : kCases)
    EXPECT_EQ(std::wstring(Tvx_LineWeightLabel(c.weight).GetString()), c.label) << tvx_to_utf8(c.weight);
}
