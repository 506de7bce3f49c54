// Drawing-file inspection: the release from the first 128 bytes, the save-format number of the
// file list, the trial read, and the paper size and scale of a drawing.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "file_inspect.h"
#include "file_unit_fixture.h"

namespace {

namespace fs = std::filesystem;

// Writes small files whose leading bytes are chosen per row, then compares what the inspection
// functions report with the row's expected value. File() makes files that carry just the tested
// bytes and blank filling, while the fixture's Drawing() makes ones the trial read and the paper
// column can open. The checks go from the release code, through the list's save format, to the
// trial read and the paper match. The paper rows need no file: they fill a TvxPaperSize, let
// Tvx_MatchPaperSize set its name and orientation, and then format that same record.
class InspectTest : public filetest::FileUnitTest {
 protected:
  InspectTest() : FileUnitTest("inspect") {}
  // A file of `head` filled up to `size` bytes; its Windows path.
  std::wstring File(const std::string& name, const std::string& head, std::size_t size = 128) {
    std::string bytes = head;
    // Filling goes up only: a head longer than `size` is kept whole. The blanks bring a short head
    // to the 128 bytes the release check needs, and a smaller `size` makes a file that is refused
    // for its length.
    if (bytes.size() < size) bytes.append(size - bytes.size(), ' ');
    return tvx_to_windows(tvxtest::WriteFile(dir_ + "/" + name, bytes));
  }
};

TEST_F(InspectTest, EveryVersionRowGivesItsCode) {
  const struct {
    const char* id;
    int code;
  } rows[] = {
      {"MC0.0", 100},   {"AC1.2", 120},   {"AC1.40", 140},  {"AC1.50", 205},  {"AC2.10", 210},
      {"AC2.21", 221},  {"AC2.22", 222},  {"AC1001", 223},  {"AC1002", 250},  {"AC1003", 260},
      {"AC1004", 900},  {"AC1006", 1000}, {"AC1009", 1200}, {"AC1012", 1300}, {"AC1014", 1400},
      {"AC1015", 2000}, {"AC1018", 2004}, {"AC1021", 2007}, {"AC1024", 2010}, {"AC1027", 2013},
      {"AC1032", 2018},
  };
  for (const auto& row : rows) {
    SCOPED_TRACE(row.id);
    // The NUL is added as a string of its own because a literal would end at it. It closes the
    // five-letter ids such as "MC0.0" before "rest" begins.
    std::string head = std::string(row.id) + std::string(1, '\0') + "rest";
    EXPECT_EQ(dll_tvx_GetAcadFileVer(File("v.dwg", head).c_str()), row.code);
    EXPECT_EQ(dll_tvx_GetAcadFileVer(File("v.DWT", head).c_str()), row.code);
    // In a DXF the release is the value after $ACADVER and its group code 1, so the id stands well
    // inside the file and not at its start.
    std::string dxf = std::string("  0\r\nSECTION\r\n  2\r\nHEADER\r\n  9\r\n$ACADVER\r\n  1\r\n") + row.id + "\r\n";
    EXPECT_EQ(dll_tvx_GetAcadFileVer(File("v.dxf", dxf).c_str()), row.code);
  }
}

TEST_F(InspectTest, UnknownShortAndForeignFilesGiveZeroOrMinusOne) {
  const struct {
    const char* name;
    std::string head;
    std::size_t size;
    // 0 means a well-formed release that the table lacks, such as AC1040; -1 means no release
    // could be taken. The extension counts too: plan.BAK holds a known AC1032 and still gives -1.
    // The length limit is exact, as 127 bytes give -1.
    int code;
  } cases[] = {
      {"new.dwg", "AC1040", 128, 0},
      {"foreign.dwg", "XY1032", 128, -1},
      {"letters.dwg", "AC10x2", 128, -1},
      {"plan.BAK", "AC1032", 128, -1},
      {"short.dwg", "AC1032", 100, -1},
      {"exact.dwg", "AC1032", 127, -1},
      {"empty.dwg", "", 0, -1},
      {"lf.dxf", "  9\n$ACADVER\n  1\nAC1024\n", 128, 2010},
      {"later.dxf", "  9\r\n$ACADVER\r\n  1\r\nAC1099\r\n", 128, 0},
      {"nover.dxf", "  0\r\nSECTION\r\n  2\r\nHEADER\r\n  9\r\n$INSBASE\r\n", 128, -1},
      {"binary.dxf", std::string("AutoCAD Binary DXF\r\n\x1a\0\0\x02HEADER\0", 30) + "$ACADVER", 128, -1},
      {"short.dxf", "  9\r\n$ACADVER\r\n  1\r\nAC1024\r\n", 60, -1},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(dll_tvx_GetAcadFileVer(File(c.name, c.head, c.size).c_str()), c.code);
  }
  EXPECT_EQ(dll_tvx_GetAcadFileVer(tvx_to_windows(dir_ + "/missing.dwg").c_str()), -1);
  // Asked directly, the DXF reader looks for $ACADVER, which this blank-filled DWG head does not
  // contain.
  EXPECT_EQ(dll_tvx_GetAcadFileVerTypeDXF(File("v.dwg", "AC1032").c_str()), -1);
  EXPECT_EQ(dll_tvx_GetAcadFileVer(nullptr), -1);
}

TEST_F(InspectTest, ListVersionCodeIsTheSaveFormatOfTheFile) {
  const struct {
    const char* name;
    const char* head;
    // The code depends on release and extension together: AC1032 gives 64, 65 or 66 as .dwg, .dxf
    // or .dwt. 0 covers a release without a save format (AC1006), a backup and a foreign file.
    int code;
  } cases[] = {
      {"a.dwg", "AC1032", 64}, {"a.dxf", "  9\r\n$ACADVER\r\n  1\r\nAC1032\r\n", 65}, {"a.dwt", "AC1032", 66},
      {"b.dxf", "  9\r\n$ACADVER\r\n  1\r\nAC1009\r\n", 1}, {"c.dwg", "AC1006", 0}, {"d.dwg", "AC1027", 60},
      {"e.DWG", "AC1014", 8}, {"f.bak", "AC1032", 0}, {"g.dwg", "XY", 0},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(Tvx_GetListVersionCode(File(c.name, c.head).c_str()), c.code);
  }
}

TEST_F(InspectTest, TrialReadReportsByMode) {
  std::wstring good = Drawing("good.dwg", 420, 297, 1);
  // Its release is known, so it passes the version test and fails in the reading. That is why its
  // message differs from the one for `future`, whose release is refused.
  std::wstring broken = File("broken.dwg", "AC1032 but nothing a reader takes", 400);
  std::wstring future = File("future.dwg", "AC1040");
  EXPECT_EQ(dll_tvx_IsExecutableFile(good.c_str(), 2), 1);
  EXPECT_EQ(tvx_transcript(), L"");
  const struct {
    std::wstring path;
    // Mode 0 stays silent, 1 shows an alert and 2 prints a line; the result is 0 in each case.
    int mode;
    std::wstring printed;
    bool alert;
  } cases[] = {
      {broken, 0, L"", false},
      {broken, 2, L"\n図面ファイルが無効です.", false},
      {future, 2, L"\n未対応のファイルバージョンが選択されています.", false},
      {tvx_to_windows(dir_ + "/none.dwg"), 1, L"", true},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(tvx_to_utf8(c.path));
    // The transcript accumulates, so the previous row's message would spoil the exact comparison
    // below.
    tvx_transcript_clear();
    EXPECT_EQ(dll_tvx_IsExecutableFile(c.path.c_str(), c.mode), 0);
    std::wstring t = tvx_transcript();
    if (c.alert) {
      EXPECT_NE(t.find(L"図面ファイルが無効です."), std::wstring::npos) << tvx_to_utf8(t);
    } else {
      EXPECT_EQ(t, c.printed);
    }
  }
}

TEST_F(InspectTest, PaperSizeAndScaleText) {
  // Limits are divided by the scale before matching: 840/2 by 594/2 is 420 by 297, A3 landscape,
  // while 841/2 = 420.5 fits nothing. A scale of 0.5 enlarges, so 297 by 210 becomes 594 by 420,
  // A2, printed as 2/1. Zero and negative scales match no paper and leave the scale out of the
  // text.
  const struct {
    double x, y, scale;
    const wchar_t* name;
    int orientation;
    const wchar_t* text;
    bool match;
  } cases[] = {
      {840, 594, 2, L"A3", 0, L"A3横 1/2", true},
      {841, 594, 2, L"?", 0, L"?    1/2", false},
      {297, 420, 1, L"A3", 1, L"A3縦 1/1", true},
      {594, 420, 0.5, L"?", 0, L"?    2/1", false},
      {297, 210, 0.5, L"A2", 0, L"A2横 2/1", true},
      {148.5, 105, 0.5, L"A4", 0, L"A4横 2/1", true},
      {1456, 1030, 1, L"B0", 0, L"B0横 1/1", true},
      {840, 594, 0, L"?", 0, L"?    ", false},
      {840, 594, -1, L"?", 0, L"?    ", false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(tvx_to_utf8(c.text));
    TvxPaperSize record;
    record.limits[0] = c.x;
    record.limits[1] = c.y;
    record.scale = c.scale;
    EXPECT_EQ(Tvx_MatchPaperSize(record), c.match);
    EXPECT_EQ(record.paperName, CString(c.name));
    // Without a match the row's orientation is just a filler.
    if (c.match) {
      EXPECT_EQ(record.orientation, c.orientation);
    }
    EXPECT_EQ(Tvx_PaperSummaryText(record), CString(c.text));
  }
  TvxPaperSize record;
  record.separator = L":";
  record.limits[0] = 2100;
  record.limits[1] = 1485;
  record.scale = 5;
  Tvx_MatchPaperSize(record);
  EXPECT_EQ(Tvx_PaperSummaryText(record), CString(L"A3横 1:5"));
}

TEST_F(InspectTest, PaperColumnOfADrawingFile) {
  std::wstring a3 = Drawing("a3.dwg", 840, 594, 2);
  TCHAR text[17] = L"x";
  EXPECT_EQ(Tvx_GetPaperScaleText(a3.c_str(), text, 17), 1);
  EXPECT_STREQ(text, L"A3横 1/2");
  // `text` still holds the A3 result here, so the empty string expected next shows that a failed
  // call clears the buffer.
  EXPECT_EQ(Tvx_GetPaperScaleText(File("junk.dwg", "AC1032").c_str(), text, 17), 0);
  EXPECT_STREQ(text, L"");
}

}  // namespace
