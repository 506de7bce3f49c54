// The drawing step: the annotation-scale sync of the common library, and Tvx_ReadIniString.
#include "startup_fixture.h"
#include "tvx_readini.h"
#include "tvx_scale.h"

namespace startuptest {
namespace {

using SetCmn = int (*)(const wchar_t*, const wchar_t*);
using GetLoc = int (*)(AcApDocument*, const wchar_t*, wchar_t*, const wchar_t*);

void SetCmnText(const wchar_t* key, const wchar_t* value) {
  auto set = reinterpret_cast<SetCmn>(
      reinterpret_cast<void*>(GetProcAddress(GetModuleHandleW(L"TvxDll.arx"), "dll_tvx_setcfgCmn")));
  ASSERT_NE(set, nullptr);
  set(key, value);
}

std::wstring Loc(AcApDocument* doc, const wchar_t* key) {
  auto get = reinterpret_cast<GetLoc>(
      reinterpret_cast<void*>(GetProcAddress(GetModuleHandleW(L"TvxDll.arx"), "dll_tvx_getcfgLoc")));
  wchar_t out[256] = L"";
  if (!get) return L"(no hub)";
  get(doc, key, out, L"(unset)");
  return out;
}

// A drawing with a title block ("A3-TITLE" with a GEN-TITLE-SCALE attribute) referenced at X scale 5.
std::wstring WriteTitleDrawing(const std::string& path) {
  AcApDocument* doc = tvx_doc_new();
  AcDbDatabase* db = doc->database();
  AcDbBlockTable* bt = nullptr;
  EXPECT_EQ(db->getBlockTable(bt, AcDb::kForWrite), Acad::eOk);
  auto* title = new AcDbBlockTableRecord();
  title->setName(L"A3-Title");
  AcDbObjectId titleId;
  bt->add(titleId, title);
  auto* def = new AcDbAttributeDefinition(AcGePoint3d(0, 0, 0), L"1/5", L"gen-title-scale", L"scale");
  title->appendAcDbEntity(def);
  def->close();
  title->close();
  AcDbBlockTableRecord* model = nullptr;
  bt->getAt(ACDB_MODEL_SPACE, model, AcDb::kForWrite);
  bt->close();
  auto* ref = new AcDbBlockReference(AcGePoint3d(0, 0, 0), titleId);
  ref->setScaleFactors(AcGeScale3d(5, 5, 1));
  model->appendAcDbEntity(ref);
  ref->close();
  model->close();
  std::wstring file = W(path);
  EXPECT_TRUE(tvx_doc_save(doc, file));
  tvx_doc_close(doc);
  return file;
}

TEST_F(StartupTest, SyncSetsDimscaleAndAnnotationScaleFromTheTitleBlock) {
  std::wstring file = WriteTitleDrawing(tvxtest::SandboxDir() + "/title.dxf");
  ASSERT_EQ(Start(), RTNORM);
  SetCmnText(L"CannoScaleSync", L"1");
  AcApDocument* doc = tvx_doc_open(file);
  ASSERT_NE(doc, nullptr);
  EXPECT_DOUBLE_EQ(tvx_sysvar_real(L"DIMSCALE"), 5.0);
  EXPECT_EQ(tvx_sysvar_string(L"CANNOSCALE"), L"1:5");
  EXPECT_EQ(Loc(doc, L"SetScale"), L"1");
  EXPECT_EQ(tvx_sysvar_int(L"DBMOD"), 0);
}

TEST_F(StartupTest, SyncOffLeavesTheDrawingAlone) {
  std::wstring file = WriteTitleDrawing(tvxtest::SandboxDir() + "/title.dxf");
  ASSERT_EQ(Start(), RTNORM);
  AcApDocument* doc = tvx_doc_open(file);
  ASSERT_NE(doc, nullptr);
  EXPECT_DOUBLE_EQ(tvx_sysvar_real(L"DIMSCALE"), 1.0);
  EXPECT_EQ(tvx_sysvar_string(L"CANNOSCALE"), L"1:1");
  EXPECT_EQ(Loc(doc, L"SetScale"), L"(unset)");
}

TEST_F(StartupTest, ResetNotesThatTheScaleWasAlreadyOneToOne) {
  ASSERT_EQ(Start(), RTNORM);
  SetCmnText(L"ResetCannoSclae", L"1");
  AcApDocument* doc = tvx_doc_new();
  ASSERT_NE(doc, nullptr);
  EXPECT_EQ(Loc(doc, L"ResetSetScale"), L"1");
  EXPECT_EQ(tvx_sysvar_string(L"CANNOSCALE"), L"1:1");
}

// A drawing that comes in with another annotation scale is set back to 1:1 once; later loads of
// the same document leave it.
TEST_F(StartupTest, ResetSetsAnotherScaleBackToOneToOneOnce) {
  ASSERT_EQ(Start(), RTNORM);
  SetCmnText(L"ResetCannoSclae", L"1");
  AcApDocument* doc = tvx_doc_new();
  ASSERT_NE(doc, nullptr);
  auto setLoc = reinterpret_cast<int (*)(AcApDocument*, const wchar_t*, const wchar_t*)>(
      reinterpret_cast<void*>(GetProcAddress(GetModuleHandleW(L"TvxDll.arx"), "dll_tvx_setcfgLoc")));
  ASSERT_NE(setLoc, nullptr);
  auto setScale = [](const wchar_t* name) {
    resbuf* v = acutBuildList(RTSTR, name, 0);
    ASSERT_EQ(acedSetVar(L"CANNOSCALE", v), RTNORM);
    acutRelRb(v);
  };
  setScale(L"1:50");
  setLoc(doc, L"ResetSetScale", L"0");  // as the document's settings are when it is opened
  Tvx_SyncScaleOnLoad();  // what every module runs on the drawing's load
  EXPECT_EQ(tvx_sysvar_string(L"CANNOSCALE"), L"1:1");
  EXPECT_EQ(Loc(doc, L"ResetSetScale"), L"2");
  setScale(L"1:50");
  Tvx_SyncScaleOnLoad();  // what every module runs on the drawing's load
  EXPECT_EQ(tvx_sysvar_string(L"CANNOSCALE"), L"1:50");
}

TEST(ReadIniString, MissingFileLeavesTheBufferAndExpandsOtherwise) {
  wchar_t out[16] = L"untouched";
  std::wstring missing = W(tvxtest::SandboxDir() + "/none.ini");
  EXPECT_EQ(Tvx_ReadIniString(missing.c_str(), L"S", L"K", out, 16), 0);
  EXPECT_STREQ(out, L"untouched");

  SetEnvironmentVariableW(L"TVX_TEST_LONG", L"0123456789ABCDEF");
  std::wstring ini = W(tvxtest::WriteFile(tvxtest::SandboxDir() + "/a.ini", "[S]\r\nK=%TVX_TEST_LONG%\r\n"));
  EXPECT_EQ(Tvx_ReadIniString(ini.c_str(), L"S", L"K", out, 16), 1);
  EXPECT_STREQ(out, L"0123456789ABCDE");  // cut at the buffer's size
  EXPECT_EQ(Tvx_ReadIniString(ini.c_str(), L"S", L"Missing", out, 16), 1);
  EXPECT_STREQ(out, L"");
}

}  // namespace
}  // namespace startuptest
