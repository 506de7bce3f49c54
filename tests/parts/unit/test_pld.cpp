// Parts-list files: the root, version and element rules, and the unreadable-file message.
#include <fstream>

#include "parts_unit_fixture.h"
#include "parts_xml.h"

namespace {

using partstest::PartsUnit;
using PldFile = PartsUnit;

struct Parsed {
  bool ok;
  CPartsInfoGroups groups;
};

Parsed Parse(const std::string& text) {
  Parsed out;
  out.ok = Tvx_ParsePartsInfoXml(text.data(), text.size(), out.groups);
  return out;
}

const char kGroup[] = "<Group><PartsInfo Item=\"BOM1\">A-100</PartsInfo></Group>";

TEST(PldParse, RootAndVersionRules) {
  struct Case {
    const char* name;
    std::string text;
    bool ok;
    size_t groups;
  } const kCases[] = {
      {"minimal", std::string("<PartsInfoXML FileVersion=\"1.0.0\">") + kGroup + "</PartsInfoXML>", true, 1},
      {"root name in lower case", std::string("<partsinfoxml FileVersion=\"1.0.0\">") + kGroup + "</partsinfoxml>",
       true, 1},
      {"version value in other case is fine",
       std::string("<PartsInfoXML FileVersion=\"1.0.0\">") + kGroup + "</PartsInfoXML>", true, 1},
      {"attribute name in lower case",
       std::string("<PartsInfoXML fileversion=\"1.0.0\">") + kGroup + "</PartsInfoXML>", false, 0},
      {"other version", std::string("<PartsInfoXML FileVersion=\"1.0.1\">") + kGroup + "</PartsInfoXML>", false, 0},
      {"root without children", "<PartsInfoXML FileVersion=\"1.0.0\"/>", false, 0},
      {"nested root", std::string("<a><b/><c><PartsInfoXML FileVersion=\"1.0.0\">") + kGroup + "</PartsInfoXML></c></a>",
       true, 1},
      {"no root", "<Other/>", false, 0},
      {"not xml", "<<<", false, 0},
  };
  for (const Case& c : kCases) {
    SCOPED_TRACE(c.name);
    Parsed parsed = Parse(c.text);
    EXPECT_EQ(parsed.ok, c.ok);
    EXPECT_EQ(parsed.groups.size(), c.groups);
  }
}

TEST(PldParse, GroupsAndPairs) {
  Parsed parsed = Parse(
      "<?xml version=\"1.0\" encoding=\"UTF-8\"?>"
      "<PartsInfoXML FileVersion=\"1.0.0\">"
      "<Group><PartsInfo Item=\"BOM1\">A-100</PartsInfo><PartsInfo Item=\"BOM2\">シャフト</PartsInfo></Group>"
      "<Group><Other>x</Other></Group>"
      "<Group><PartsInfo>no item</PartsInfo><PartsInfo Item=\"\">empty item</PartsInfo></Group>"
      "<p:group xmlns:p=\"urn:x\"><p:PARTSINFO Item=\"BOM3\"></p:PARTSINFO>"
      "<PartsInfo Item=\"BOM4\">a<b>b</b>c</PartsInfo></p:group>"
      "<NotAGroup><PartsInfo Item=\"BOM1\">skipped</PartsInfo></NotAGroup>"
      "</PartsInfoXML>");
  ASSERT_TRUE(parsed.ok);
  ASSERT_EQ(parsed.groups.size(), 2u);
  ASSERT_EQ(parsed.groups[0].size(), 2u);
  EXPECT_EQ(parsed.groups[0][1].first, L"BOM2");
  EXPECT_EQ(parsed.groups[0][1].second, L"シャフト");
  ASSERT_EQ(parsed.groups[1].size(), 2u);
  EXPECT_EQ(parsed.groups[1][0].first, L"BOM3");
  EXPECT_EQ(parsed.groups[1][0].second, L"");
  EXPECT_EQ(parsed.groups[1][1].second, L"abc");
}

TEST_F(PldFile, MissingFileShowsTheMessageOnce) {
  tvx_msgbox_clear_log();
  tvx_msgbox_queue_answer(IDOK);
  CPartsInfoGroups groups;
  EXPECT_FALSE(Tvx_ReadPartsInfoXml(L"/nonexistent/parts.pld", groups));
  const auto& boxes = tvx_msgbox_log();
  ASSERT_EQ(boxes.size(), 1u);
  EXPECT_EQ(boxes[0].caption, L"部品情報の読み込み");
  EXPECT_EQ(boxes[0].text, L"xmlファイルが読み込めませんでした");
}

TEST_F(PldFile, ReadsAFile) {
  tvx_msgbox_clear_log();
  std::string path = tvxtest::SandboxDir() + "/a.pld";
  std::ofstream(path) << "<PartsInfoXML FileVersion=\"1.0.0\">" << kGroup << "</PartsInfoXML>";
  CPartsInfoGroups groups;
  EXPECT_TRUE(Tvx_ReadPartsInfoXml(CString(tvx_from_utf8(path).c_str()), groups));
  ASSERT_EQ(groups.size(), 1u);
  EXPECT_EQ(groups[0][0].second, L"A-100");
  EXPECT_TRUE(tvx_msgbox_log().empty());
}

}  // namespace
