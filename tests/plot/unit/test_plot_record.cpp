// The plot settings record: paper values, the registry record as the dialog loads and saves it,
// the migration of old records and the scale list.
#include <gtest/gtest.h>

#include "plot_dlg.h"
#include "plot_record.h"
#include "test_support.h"
#include "tvx_regkey.h"

namespace {

CString Key(const TCHAR* sub = nullptr) {
  CString k = Tvx_GetPlotRegKey();
  if (sub) k += CString(L"\\") + sub;
  return k;
}

void SetString(const TCHAR* sub, const TCHAR* name, const TCHAR* value) {
  CTvxRegKey key;
  ASSERT_TRUE(key.Open(Key(sub), 1));
  ASSERT_TRUE(key.SetString(name, value));
}

void SetDword(const TCHAR* sub, const TCHAR* name, DWORD value) {
  CTvxRegKey key;
  ASSERT_TRUE(key.Open(Key(sub), 1));
  ASSERT_TRUE(key.SetDword(name, value));
}

CString GetString(const TCHAR* sub, const TCHAR* name) {
  CTvxRegKey key;
  if (!key.Open(Key(sub), 0)) return L"<no key>";
  TCHAR buf[256] = L"";
  return key.GetString(name, buf) ? CString(buf) : CString(L"<none>");
}

bool HasKey(const TCHAR* sub) {
  CTvxRegKey key;
  return key.Open(Key(sub), 0) != 0;
}

TEST(PaperValue, FieldsAndMediaNameAsStored) {
  const struct {
    const wchar_t* text;
    int fields[9];
    const wchar_t* media;
  } cases[] = {
      {L"500,300,1,0,1,10,20,30,40,A3_420x297", {500, 300, 1, 0, 1, 10, 20, 30, 40}, L"A3_420x297"},
      {L"0,0,0,1,1,0,0,0,0,ISO full bleed A3 (420.00 x 297.00, MM)",
       {0, 0, 0, 1, 1, 0, 0, 0, 0},
       L"ISO full bleed A3 (420.00 x 297.00, MM)"},  // commas stay in the media name
      {L"-150,25,1,0,0,0,0,0,0,", {-150, 25, 1, 0, 0, 0, 0, 0, 0}, L""},
      {L"7,8,1", {7, 8, 1, 0, 0, 0, 0, 0, 0}, L""},  // fewer fields: the rest 0, no medium
      {L"", {0, 0, 0, 0, 0, 0, 0, 0, 0}, L""},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(tvx_to_utf8(c.text));
    paper p;
    p.media = L"old";
    Tvx_ParsePaperValue(c.text, p);
    const int got[9] = {p.offsetX, p.offsetY, p.orientation, p.autoMargin, p.reverse,
                        p.marginL, p.marginD, p.marginR,     p.marginU};
    for (int i = 0; i < 9; ++i) EXPECT_EQ(got[i], c.fields[i]) << "field " << i;
    EXPECT_STREQ(p.media, c.media);
  }
  paper p;
  Tvx_ParsePaperValue(L"1,2,1,0,1,3,4,5,6,A,B,C", p);
  EXPECT_STREQ(Tvx_FormatPaperValue(p), L"1,2,1,0,1,3,4,5,6,A,B,C");
}

TEST(PaperValue, NamesOfStandardAndUserPapers) {
  EXPECT_STREQ(Tvx_PaperValueName(0), L"A0横");
  EXPECT_STREQ(Tvx_PaperValueName(7), L"A3縦");
  EXPECT_STREQ(Tvx_PaperValueName(23), L"B5縦");
  EXPECT_STREQ(Tvx_PaperValueName(24), L"User01");
  EXPECT_STREQ(Tvx_PaperValueName(99), L"User76");
}

TEST(PlotRecord, MigrationOfAnOldRecordRewritesItsPaperValues) {
  SetDword(nullptr, L"PlotLot", 1);
  SetDword(nullptr, L"Version", 3101);
  SetString(L"Plot00", L"Device", L"DWG To PDF.pc3");
  SetString(L"Plot00", L"OffsetX", L"5");
  SetDword(L"Plot00", L"Reverse", 1);
  SetString(L"Plot00", L"A3横", L"A3_420x297");
  SetString(L"Plot00", L"A4横", L"");
  EXPECT_EQ(Tvx_MigratePlotSettings(), 1);
  EXPECT_STREQ(GetString(L"Plot00", L"A3横"), L"5,0,0,0,1,0,0,0,0,A3_420x297");
  EXPECT_STREQ(GetString(L"Plot00", L"A4横"), L"");
  for (const wchar_t* old : {L"OffsetX", L"Reverse", L"AutoMargin", L"MarginU"})
    EXPECT_STREQ(GetString(L"Plot00", old), L"<none>") << tvx_to_utf8(old);
  CTvxRegKey key;
  ASSERT_TRUE(key.Open(Key(), 0));
  EXPECT_EQ(key.GetDword(L"Version", 0), 3501u);
  key.Close();
  // A current record is left alone.
  EXPECT_EQ(Tvx_MigratePlotSettings(), 0);
  EXPECT_STREQ(GetString(L"Plot00", L"A3横"), L"5,0,0,0,1,0,0,0,0,A3_420x297");
}

class PlotLoad : public ::testing::Test {
 protected:
  void SetUp() override {
    tvx_app_start();
    ASSERT_NE(tvx_doc_new(), nullptr);
  }
  void TearDown() override { tvx_app_quit(); }
};

TEST_F(PlotLoad, DevicesFromTheCatalogueTakeTheirRecordByExactName) {
  SetDword(nullptr, L"PlotLot", 3);
  SetString(nullptr, L"PlotDef", L"PublishToWeb PNG.pc3");
  SetString(L"Plot00", L"Device", L"dwg to pdf.pc3");  // another case: not this device's
  SetString(L"Plot00", L"A3横", L"0,0,1,0,0,0,0,0,0,A3_420x297");
  SetString(L"Plot01", L"Device", L"PublishToWeb PNG.pc3");
  SetDword(L"Plot01", L"PaperLot", 10);
  SetString(L"Plot01", L"PenDef", L"monochrome.ctb");
  SetString(L"Plot01", L"A4縦", L"100,0,0,1,0,0,0,0,0,A4_297x210");
  SetString(L"Plot02", L"Device", L"TVX Printer");
  SetDword(L"Plot02", L"PaperLot", 150);
  SetString(nullptr, L"WithFrame", L"0");  // a string where a DWORD belongs: the default
  CMyPlot plot(nullptr);
  ASSERT_EQ(plot.LoadSettings(), 1);
  ASSERT_EQ(plot.m_devices.GetSize(), 3);
  EXPECT_STREQ(plot.m_devices[0]->name, L"DWG To PDF.pc3");
  EXPECT_STREQ(plot.m_devices[1]->name, L"PublishToWeb PNG.pc3");
  EXPECT_STREQ(plot.m_devices[2]->name, L"TVX Printer");
  EXPECT_EQ(plot.m_nCurDevice, 1);
  EXPECT_EQ(plot.m_bFrame, 1);
  EXPECT_TRUE(plot.m_devices[0]->papers[6].media.IsEmpty());
  EXPECT_EQ(plot.m_devices[0]->papers.GetSize(), 24);
  EXPECT_STREQ(plot.m_devices[0]->penDef, L"acad.ctb");
  const PlotDevice& png = *plot.m_devices[1];
  EXPECT_EQ(png.paperCount, 24);  // 10 is raised to the 24 standard papers
  EXPECT_STREQ(png.penDef, L"monochrome.ctb");
  EXPECT_STREQ(png.papers[9].media, L"A4_297x210");
  EXPECT_EQ(png.papers[9].offsetX, 100);
  EXPECT_EQ(png.papers[9].autoMargin, 1);
  EXPECT_EQ(plot.m_devices[2]->paperCount, 100);
  EXPECT_EQ(plot.m_devices[2]->papers.GetSize(), 100);
  // The shipped scale file beside the modules, its blank turned into the scale symbol.
  ASSERT_GT(plot.m_scales.GetSize(), 3);
  EXPECT_STREQ(plot.m_scales[0], L"1/1");
  EXPECT_STREQ(plot.m_scales[1], L"1/2");
}

// A switch stored in any other shape than a four-byte DWORD reads as its default.
TEST_F(PlotLoad, SwitchesOfAnotherTypeOrSizeReadAsDefault) {
  const DWORD one = 1;
  const unsigned long long wide = 1;
  const struct {
    const char* what;
    DWORD type;
    const void* data;
    DWORD size;
    int centre;
  } cases[] = {
      {"dword", REG_DWORD, &one, 4, 1},
      {"qword", REG_QWORD, &wide, 8, 0},
      {"binary of four bytes", REG_BINARY, &one, 4, 0},
      {"big-endian dword", REG_DWORD_BIG_ENDIAN, &one, 4, 0},
      {"short dword", REG_DWORD, &one, 2, 0},
      {"string", REG_SZ, L"1", 4, 0},
  };
  for (const auto& c : cases) {
    CTvxRegKey key;
    ASSERT_TRUE(key.Open(Key(), 1));
    ASSERT_EQ(RegSetValueExW(key.GetHandle(), L"AutoCenter", 0, c.type, static_cast<const BYTE*>(c.data), c.size),
              ERROR_SUCCESS)
        << c.what;
    key.Close();
    CMyPlot plot(nullptr);
    ASSERT_EQ(plot.LoadSettings(), 1) << c.what;
    EXPECT_EQ(plot.m_bCentre, c.centre) << c.what;
  }
}

TEST_F(PlotLoad, SavingWritesEveryDeviceAndDeletesTheSubKeysBeyondThem) {
  for (int i = 0; i < 6; ++i) {
    CString sub;
    sub.Format(L"Plot%02d", i);
    SetString(sub, L"Device", L"gone");
  }
  CMyPlot plot(nullptr);
  ASSERT_EQ(plot.LoadSettings(), 1);
  plot.m_nCurDevice = 2;
  plot.m_bCentre = 1;
  plot.m_devices[0]->papers[6].media = L"A3_420x297";
  plot.m_devices[0]->papers[6].offsetX = 500;
  plot.m_devices[0]->papers[6].orientation = 1;
  ASSERT_TRUE(plot.SaveSettings());
  EXPECT_STREQ(GetString(nullptr, L"PlotDef"), L"TVX Printer");
  EXPECT_STREQ(GetString(L"Plot00", L"Device"), L"DWG To PDF.pc3");
  EXPECT_STREQ(GetString(L"Plot00", L"A3横"), L"500,0,1,0,0,0,0,0,0,A3_420x297");
  EXPECT_STREQ(GetString(L"Plot00", L"A3縦"), L"<none>");
  EXPECT_STREQ(GetString(L"Plot02", L"Device"), L"TVX Printer");
  EXPECT_TRUE(HasKey(L"Plot02"));
  for (const wchar_t* gone : {L"Plot03", L"Plot04", L"Plot05"}) EXPECT_FALSE(HasKey(gone)) << tvx_to_utf8(gone);
  CTvxRegKey key;
  ASSERT_TRUE(key.Open(Key(), 0));
  EXPECT_EQ(key.GetDword(L"PlotLot", 0), 3u);
  EXPECT_EQ(key.GetDword(L"AutoCenter", 0), 1u);
  key.Close();
  // And it loads back as saved.
  CMyPlot again(nullptr);
  ASSERT_EQ(again.LoadSettings(), 1);
  EXPECT_EQ(again.m_nCurDevice, 2);
  EXPECT_EQ(again.m_devices[0]->papers[6].offsetX, 500);
  EXPECT_EQ(again.m_bCentre, 1);
}

TEST(ScaleList, LinesOfTheScaleFile) {
  CStringArray out;
  Tvx_ParseScaleList("1 2\r\n1 10\n100 1\n", L'/', out);
  ASSERT_EQ(out.GetSize(), 3);
  EXPECT_STREQ(out[0], L"1/2");
  EXPECT_STREQ(out[1], L"1/10");
  EXPECT_STREQ(out[2], L"100/1");
  out.RemoveAll();
  Tvx_ParseScaleList("1 5", L':', out);  // no line end
  ASSERT_EQ(out.GetSize(), 1);
  EXPECT_STREQ(out[0], L"1:5");
}

// A damaged scale file gives lines, never a crash: a line beyond the reader's 256-character buffer
// comes in pieces, and bytes that are no text end a line after its first three characters.
TEST(ScaleList, DamagedScaleFile) {
  CStringArray out;
  Tvx_ParseScaleList(std::string(600, '1'), L'/', out);
  ASSERT_EQ(out.GetSize(), 3);
  EXPECT_EQ(out[0].GetLength(), 255);
  EXPECT_EQ(out[2].GetLength(), 90);
  out.RemoveAll();
  const char raw[] = "1 50\x01\x02junk\n\x81\n\xff\xfe\x00\x00 7\n";
  Tvx_ParseScaleList(std::string(raw, sizeof raw - 1), L'/', out);
  ASSERT_EQ(out.GetSize(), 3);
  EXPECT_STREQ(out[0], L"1/50");
}

}  // namespace
