// Which entity data the purge's invalid-entity step removes, on lists of any shape: the whole
// contents of a long MTEXT, the vertex counts, leaders without vertices, hidden and stray points.
#include <gtest/gtest.h>

#include "host.h"
#include "cmd_purge.h"
#include "purge.h"

namespace {

// An entity's data as acdbEntGet gives it: the type in group 0 (built as RTDXF0).
struct Rb {
  explicit Rb(resbuf* list) : list(list) {
    if (list && list->restype == RTDXF0) list->restype = 0;
  }
  ~Rb() { acutRelRb(list); }
  resbuf* list;
};

TEST(PurgeRules, InvalidEntityKinds) {
  ads_point origin = {0, 0, 0}, near = {0.0005, 0, 0}, away = {0.002, 0, 0}, p = {5, 5, 0};
  const struct {
    const char* what;
    resbuf* data;
    int vertices;  // of a POLYLINE
    int kind;
  } cases[] = {
      {"blank text", acutBuildList(RTDXF0, L"TEXT", 1, L" \t ", RTNONE), 0, 1},
      {"text", acutBuildList(RTDXF0, L"TEXT", 1, L" a ", RTNONE), 0, 0},
      {"empty mtext", acutBuildList(RTDXF0, L"MTEXT", 1, L"", RTNONE), 0, 1},
      // The contents run over group 3; only group 1 is blank.
      {"long mtext", acutBuildList(RTDXF0, L"MTEXT", 3, L"MMMM", 1, L"   ", RTNONE), 0, 0},
      {"blank long mtext", acutBuildList(RTDXF0, L"MTEXT", 3, L"  ", 1, L"   ", RTNONE), 0, 1},
      {"polyline of one vertex", acutBuildList(RTDXF0, L"POLYLINE", RTNONE), 1, 2},
      {"polyline without vertices", acutBuildList(RTDXF0, L"POLYLINE", RTNONE), 0, 2},
      {"polyline", acutBuildList(RTDXF0, L"POLYLINE", RTNONE), 2, 0},
      {"lwpolyline of one vertex", acutBuildList(RTDXF0, L"LWPOLYLINE", 90, 1, 10, p, RTNONE), 0, 2},
      {"lwpolyline", acutBuildList(RTDXF0, L"LWPOLYLINE", 90, 2, 10, p, 10, origin, RTNONE), 0, 0},
      {"leader without vertices", acutBuildList(RTDXF0, L"LEADER", 76, 0, RTNONE), 0, 3},
      {"leader", acutBuildList(RTDXF0, L"LEADER", 10, p, 10, origin, RTNONE), 0, 0},
      {"hidden point", acutBuildList(RTDXF0, L"POINT", 60, 1, 10, p, RTNONE), 0, 4},
      {"point near the origin", acutBuildList(RTDXF0, L"POINT", 10, near, RTNONE), 0, 4},
      {"point at the origin", acutBuildList(RTDXF0, L"POINT", 10, origin, RTNONE), 0, 4},
      {"point off the origin", acutBuildList(RTDXF0, L"POINT", 10, away, RTNONE), 0, 0},
      // A visibility given as visible keeps even a point at the origin.
      {"visible point at the origin", acutBuildList(RTDXF0, L"POINT", 60, 0, 10, origin, RTNONE), 0, 0},
      {"line", acutBuildList(RTDXF0, L"LINE", 10, p, 11, origin, RTNONE), 0, 0},
  };
  for (const auto& c : cases) {
    Rb data(c.data);
    EXPECT_EQ(Tvx_PurgeInvalidKind(data.list, c.vertices), c.kind) << c.what;
  }
}

TEST(PurgeRules, KindNamesInPurgeOrder) {
  const wchar_t* names[] = {L"ﾌﾞﾛｯｸ", L"画層", L"文字ｽﾀｲﾙ", L"寸法ｽﾀｲﾙ", L"線種", L"ｼｪｲﾌﾟ", L"ﾏﾙﾁﾗｲﾝ ｽﾀｲﾙ"};
  for (int kind = 0; kind < kPurgeKindCount; ++kind) EXPECT_STREQ(Tvx_PurgeKindName(kind), names[kind]);
  EXPECT_STREQ(Tvx_PurgeKindName(kPurgeKindCount), L"");
}

// A name with a line end or a quote would start a script line of its own: it gets no lines.
TEST(PurgeScript, ANameThatIsNoSingleScriptLineGivesNoLines) {
  EXPECT_EQ(std::wstring(Tvx_PurgeScriptLines(L"C:\\d\\", L"a.dwg")),
            L"_.OPEN\n\"C:\\d\\a.dwg\"\nTVX_PURGEM\n_.SAVE\n\n_.CLOSE\n");
  for (const wchar_t* name : {L"a\n(command \"SHELL\").dwg", L"a\".dwg", L"a\rb.dwg", L"a\x1b.dwg"})
    EXPECT_EQ(std::wstring(Tvx_PurgeScriptLines(L"C:\\d\\", name)), L"") << tvx_to_utf8(name);
  EXPECT_EQ(std::wstring(Tvx_PurgeScriptLines(L"C:\\d\"\n\\", L"a.dwg")), L"");
}

}  // namespace
