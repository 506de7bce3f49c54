// Real-valued settings: stored as acdbRToS text of the drawing's units, LUPREC clamped to 4..8.
#include <string>

#include "client_fixture.h"
#include "db/dbdatabase.h"

namespace clienttest {
namespace {

std::wstring Stored(AcApDocument* doc, const wchar_t* key) {
  TCHAR buf[256] = L"";
  return thunk_tvx_getcfgLoc(doc, key, buf, L"<none>") ? buf : L"<none>";
}

class SettingsRealTest : public ClientTest {
 protected:
  AcDbDatabase* Db() { return doc_->database(); }
};

TEST_F(SettingsRealTest, MissingKeyGivesTheDefaultExactly) {
  ASSERT_TRUE(LoadDouble("TvxDll.arx"));
  EXPECT_EQ(Tvx_GetCfgCurReal(L"Gap", 2.5), 2.5);
  EXPECT_EQ(Tvx_GetCfgCurReal(L"Gap", 1.0 / 3.0), 1.0 / 3.0);  // not the rounded default text
  EXPECT_EQ(Tvx_SetCfgCurReal(L"Gap", 2.5), 1);
  EXPECT_EQ(Tvx_GetCfgCurReal(L"Gap", 0.0), 2.5);
}

TEST_F(SettingsRealTest, PrecisionIsLuprecClampedToFourToEight) {
  ASSERT_TRUE(LoadDouble("TvxDll.arx"));
  Db()->setLunits(2);
  struct Row {
    int luprec;
    const wchar_t* text;
  } rows[] = {{2, L"3.1416"}, {4, L"3.1416"}, {6, L"3.141593"}, {8, L"3.14159265"}};
  for (const Row& r : rows) {
    Db()->setLuprec(static_cast<Adesk::Int16>(r.luprec));
    Db()->setDimzin(0);
    EXPECT_EQ(Tvx_SetCfgDocReal(nullptr, L"Pi", 3.14159265358979), 1);
    // LUPREC 2 is raised to four decimals, so its row expects the same 3.1416 as LUPREC 4.
    EXPECT_EQ(Stored(doc_, L"Pi"), r.text) << r.luprec;
    Tvx_SetCfgCmnReal(L"Pi", 3.14159265358979);
    TCHAR buf[256];
    Tvx_GetCfgCmnStr(L"Pi", buf, nullptr);
    EXPECT_STREQ(buf, r.text);
  }
}

TEST_F(SettingsRealTest, ArchitecturalTextReadsItsLeadingNumber) {
  ASSERT_TRUE(LoadDouble("TvxDll.arx"));
  Db()->setLunits(4);
  Db()->setLuprec(4);
  Tvx_SetCfgCurReal(L"Len", 30.0);
  std::wstring text = Stored(doc_, L"Len");
  EXPECT_NE(text.find(L'\''), std::wstring::npos) << tvx_to_utf8(text);  // feet and inches
  // 30 inches is stored as 2 feet 6 inches, and wcstod stops at the foot mark, so the value read
  // back is 2, not 30.
  EXPECT_EQ(Tvx_GetCfgCurReal(L"Len", 0.0), std::wcstod(text.c_str(), nullptr));
}

TEST_F(SettingsRealTest, RealHubKeepsRealsAsText) {
  if (!RealHubBuilt()) GTEST_SKIP() << "the settings hub is not built";
  ASSERT_TRUE(LoadRealHub());
  Db()->setLunits(2);
  Db()->setLuprec(2);
  EXPECT_EQ(Tvx_GetCfgCurReal(L"NoSuchReal", 2.5), 2.5);
  EXPECT_EQ(Tvx_SetCfgCurReal(L"NoSuchReal", 0.125), 1);
  // LUPREC 2 is raised to 4 here too, hence the fourth decimal in 0.1250.
  EXPECT_EQ(Stored(doc_, L"NoSuchReal"), L"0.1250");
  EXPECT_EQ(Tvx_GetCfgCurReal(L"NoSuchReal", 0.0), 0.125);
  EXPECT_EQ(Tvx_SetCfgCmnReal(L"NoSuchCmnReal", -1.5), 1);
  EXPECT_EQ(Tvx_GetCfgCmnReal(L"NoSuchCmnReal", 0.0), -1.5);
}

TEST_F(SettingsRealTest, WithoutTheHubRealsGiveTheDefault) {
  EXPECT_EQ(Tvx_GetCfgCmnReal(L"Scale", 1.0), 1.0);
  EXPECT_EQ(TakeTranscript(), L"\n cannot found TvxDll.arx.\n thunk_tvx_getcfgCmn");
  EXPECT_EQ(Tvx_SetCfgCurReal(L"Scale", 2.0), 0);
  EXPECT_EQ(TakeTranscript(), L"\n cannot found TvxDll.arx.\n thunk_tvx_setcfgLoc");
}

TEST_F(SettingsRealTest, RToSSuppressesTrailingZerosAndRestoresDimzin) {
  for (int dimzin : {0, 1, 8, 12}) {
    Db()->setDimzin(static_cast<Adesk::Int16>(dimzin));
    TCHAR out[64];
    EXPECT_EQ(Tvx_RToS(1.5, 2, 4, out, 64), RTNORM);
    // Four decimals are asked for, so without zero suppression the text would be 1.5000; the
    // result must not depend on the drawing's own DIMZIN.
    EXPECT_STREQ(out, L"1.5") << dimzin;
    EXPECT_EQ(Db()->dimzin(), dimzin);
  }
}

}  // namespace
}  // namespace clienttest
