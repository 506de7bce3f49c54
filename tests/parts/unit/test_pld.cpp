// Parts-list files: the root, version and element rules, and the unreadable-file message.
#include <fstream>

#include "parts_unit_fixture.h"
#include "tvx_partsxml.h"

namespace {

using partstest::PartsUnit;
using PldFile = PartsUnit;

// Checks the parts-list reader at two levels: Parse feeds text straight to the parser and keeps
// its result together with the groups, while the PldFile tests write real files and look at the
// recorded message boxes. Accepted text becomes a list of groups, each a list of pairs with the
// item name first and the value second. The message log is shared, so each file test clears it
// before calling the reader.
struct Parsed {
  bool ok;
  CPartsInfoGroups groups;
};

Parsed Parse(const std::string& text) {
  Parsed out;
  out.ok = Tvx_ParsePartsInfoXml(text.data(), text.size(), out.groups);
  return out;
}

// The smallest group that yields a pair. Wrapped in different roots, it makes the group count show
// whether the root was accepted.
const char kGroup[] = "<Group><PartsInfo Item=\"BOM1\">A-100</PartsInfo></Group>";

// The root name matches in any case and at any depth, but the attribute name must be written
// exactly as FileVersion and its value must be 1.0.0. A matching root without children is refused
// too.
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
    // Checked for refused texts as well: they must leave no groups behind.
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
  // Of the five children of the root, the second has no PartsInfo and the third has only pairs
  // with a missing or empty Item, so both are dropped, and NotAGroup is skipped. The first and the
  // fourth remain.
  ASSERT_EQ(parsed.groups.size(), 2u);
  ASSERT_EQ(parsed.groups[0].size(), 2u);
  EXPECT_EQ(parsed.groups[0][1].first, L"BOM2");
  EXPECT_EQ(parsed.groups[0][1].second, L"シャフト");
  ASSERT_EQ(parsed.groups[1].size(), 2u);
  // The names p:group and p:PARTSINFO match because the prefix and the letter case are ignored.
  EXPECT_EQ(parsed.groups[1][0].first, L"BOM3");
  // An empty value is kept as a pair, unlike an empty Item.
  EXPECT_EQ(parsed.groups[1][0].second, L"");
  // Text inside nested elements is joined in document order: a, then b from the inner element,
  // then c.
  EXPECT_EQ(parsed.groups[1][1].second, L"abc");
}

// Nesting far deeper than the stack could follow is read like any other file.
TEST(PldParse, DeeplyNestedElements) {
  // A recursive walk, or a recursive release of the element tree, would take one stack frame for
  // each of these levels.
  const size_t kDepth = 300000;
  auto nest = [&](const std::string& tag, const std::string& inner) {
    std::string text;
    text.reserve((tag.size() * 2 + 3) * kDepth + inner.size());
    for (size_t i = 0; i < kDepth; ++i) text += "<" + tag + ">";
    text += inner;
    for (size_t i = 0; i < kDepth; ++i) text += "</" + tag + ">";
    return text;
  };
  // There is no root to find here, so the whole depth is searched before the text is refused.
  Parsed none = Parse(nest("a", "x"));
  EXPECT_FALSE(none.ok);
  EXPECT_TRUE(none.groups.empty());

  Parsed deepRoot = Parse(nest("a", std::string("<PartsInfoXML FileVersion=\"1.0.0\">") + kGroup + "</PartsInfoXML>"));
  ASSERT_TRUE(deepRoot.ok);
  ASSERT_EQ(deepRoot.groups.size(), 1u);
  EXPECT_EQ(deepRoot.groups[0][0].second, L"A-100");

  // Here the depth lies inside the value: A stands directly in PartsInfo and -100 lies under all
  // the b elements, and together they must give A-100. Collecting a value may therefore not
  // recurse either.
  Parsed deepValue = Parse("<PartsInfoXML FileVersion=\"1.0.0\"><Group><PartsInfo Item=\"BOM1\">A" +
                           nest("b", "-100") + "</PartsInfo></Group><!-- end --></PartsInfoXML>");
  ASSERT_TRUE(deepValue.ok);
  ASSERT_EQ(deepValue.groups.size(), 1u);
  EXPECT_EQ(deepValue.groups[0][0].second, L"A-100");
}

// The text as the file's declaration or byte-order mark says; bytes that do not decode refuse
// the file instead of giving garbage values.
TEST(PldParse, DeclaredEncodings) {
  // Written as byte escapes because the Japanese literals in this file serve as UTF-8 text.
  const std::string sjisShaft = "\x83\x56\x83\x83\x83\x74\x83\x67";  // "シャフト" in Shift_JIS
  auto file = [](const std::string& declaration, const std::string& value) {
    return declaration + "<PartsInfoXML FileVersion=\"1.0.0\"><Group><PartsInfo Item=\"BOM2\">" + value +
           "</PartsInfo></Group></PartsInfoXML>";
  };
  auto utf16 = [](const std::string& utf8) {
    std::wstring wide = tvx_from_utf8(utf8);
    std::string bytes = "\xFF\xFE";
    // Writes the low byte first, as the FF FE mark announces: U+30B7 becomes B7 30. Only 16 bits
    // of a character are kept, so the helper suits characters up to U+FFFF.
    for (wchar_t c : wide) bytes += {static_cast<char>(c & 0xFF), static_cast<char>((c >> 8) & 0xFF)};
    return bytes;
  };
  // A refused row has no value to compare. In the broken Shift_JIS row 83 opens a two-byte
  // character that 20 cannot complete, and the EUC-JP row is refused for its encoding. In Latin-1
  // the byte is the code point, so C4 gives U+00C4.
  struct Case {
    const char* name;
    std::string bytes;
    bool ok;
    const wchar_t* value;
  } const kCases[] = {
      {"Shift_JIS", file("<?xml version=\"1.0\" encoding=\"Shift_JIS\"?>", sjisShaft), true, L"シャフト"},
      {"shift_jis in other case, single quotes", file("<?xml version='1.0' encoding='SHIFT_JIS'?>", sjisShaft), true,
       L"シャフト"},
      {"CP932 alias", file("<?xml version=\"1.0\" encoding=\"windows-31j\"?>", sjisShaft), true, L"シャフト"},
      {"UTF-8 declared", file("<?xml version=\"1.0\" encoding=\"UTF-8\"?>", "シャフト"), true, L"シャフト"},
      {"UTF-8 with a byte-order mark", "\xEF\xBB\xBF" + file("", "シャフト"), true, L"シャフト"},
      {"UTF-16 with a byte-order mark", utf16(file("<?xml version=\"1.0\" encoding=\"UTF-16\"?>", "シャフト")), true,
       L"シャフト"},
      {"Latin-1", file("<?xml version=\"1.0\" encoding=\"ISO-8859-1\"?>", "\xC4"), true, L"\u00C4"},
      {"Shift_JIS bytes declared as UTF-8", file("<?xml version=\"1.0\" encoding=\"UTF-8\"?>", sjisShaft), false,
       nullptr},
      {"Shift_JIS bytes without a declaration", file("", sjisShaft), false, nullptr},
      {"broken Shift_JIS", file("<?xml version=\"1.0\" encoding=\"Shift_JIS\"?>", "\x83\x20"), false, nullptr},
      {"an encoding not read", file("<?xml version=\"1.0\" encoding=\"EUC-JP\"?>", "\xA5\xB7"), false, nullptr},
  };
  for (const Case& c : kCases) {
    SCOPED_TRACE(c.name);
    Parsed parsed = Parse(c.bytes);
    EXPECT_EQ(parsed.ok, c.ok);
    // Leaves the row here because a refused text has no first group to look into.
    if (!c.ok) {
      EXPECT_TRUE(parsed.groups.empty());
      continue;
    }
    ASSERT_EQ(parsed.groups.size(), 1u);
    ASSERT_EQ(parsed.groups[0].size(), 1u);
    EXPECT_EQ(parsed.groups[0][0].second, c.value);
  }
}

TEST_F(PldFile, AFileThatDoesNotDecodeShowsTheMessage) {
  tvx_msgbox_clear_log();
  // The answer has to be waiting before the reader runs, since the message box comes up inside the
  // call.
  tvx_msgbox_queue_answer(IDOK);
  std::string path = tvxtest::SandboxDir() + "/sjis-as-utf8.pld";
  // Binary mode keeps the bytes as they are. Without a declaration the file is read as UTF-8,
  // where 83 cannot begin a character.
  std::ofstream(path, std::ios::binary) << "<PartsInfoXML FileVersion=\"1.0.0\"><Group><PartsInfo Item=\"BOM2\">"
                                           "\x83\x56\x83\x83</PartsInfo></Group></PartsInfoXML>";
  CPartsInfoGroups groups;
  EXPECT_FALSE(Tvx_ReadPartsInfoXml(CString(tvx_from_utf8(path).c_str()), groups));
  EXPECT_TRUE(groups.empty());
  ASSERT_EQ(tvx_msgbox_log().size(), 1u);
  EXPECT_EQ(tvx_msgbox_log()[0].text, L"xmlファイルが読み込めませんでした");
}

TEST_F(PldFile, MissingFileShowsTheMessageOnce) {
  tvx_msgbox_clear_log();
  tvx_msgbox_queue_answer(IDOK);
  CPartsInfoGroups groups;
  EXPECT_FALSE(Tvx_ReadPartsInfoXml(L"/nonexistent/parts.pld", groups));
  const auto& boxes = tvx_msgbox_log();
  // Exactly one box: a failure to open the file must not be reported a second time as a failure to
  // parse it.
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
  // No answer was queued, as a file that is read must not bring up a message.
  EXPECT_TRUE(tvx_msgbox_log().empty());
}

}  // namespace
