// A drawing with the real settings hub loaded (its defaults in the common store), a line-type file
// "TEST.LIN" on the support path, and helpers to set settings and system variables and to add
// entities to model space.
#pragma once

#include <gtest/gtest.h>

#include <string>

#include "common.h"
#include "module_session.h"
#include "test_support.h"

namespace draftingtest {

// Line types of the test file: CENS, HIDS, DIMENSION and PHAS.
constexpr char kTestLin[] =
    "*CENS,Center small\r\nA,10,-2,2,-2\r\n"
    "*HIDS,Hidden small\r\nA,3,-1.5\r\n"
    "*DIMENSION,Dimension\r\nA,5,-1\r\n"
    "*PHAS,Phantom small\r\nA,10,-2,2,-2,2,-2\r\n";

class DraftingTest : public ::testing::Test {
 protected:
  // Each case starts on a registry of its own (the hub keeps its common store there) with no
  // input or loaded module an earlier case left.
  void SetUp() override {
    ASSERT_EQ(tvxtest::UseFreshRegistry(), ERROR_SUCCESS);
    tvx_events_clear();
    support_ = tvxtest::SandboxDir() + "/support";
    tvxtest::WriteFile(support_ + "/TEST.LIN", kTestLin);
    tvx_app_start();
    ASSERT_NE(tvx_doc_new(), nullptr);
    ASSERT_EQ(acedSetEnv(L"ACAD", tvx_to_windows(support_).c_str()), RTNORM);
    ASSERT_EQ(acedArxLoad(L"TvxDll.arx"), RTNORM) << tvx_to_utf8(tvx_app_last_error());
    tvx_transcript_clear();
  }
  void TearDown() override {
    tvx_app_quit();
    tvxtest::FreeLeftModules();
  }

  static AcDbDatabase* Db() { return acDocManager->curDocument()->database(); }

  static void SetCmn(const std::wstring& key, const std::wstring& value) {
    ASSERT_EQ(Tvx_SetCfgCmnStr(key.c_str(), value.c_str()), 1) << tvx_to_utf8(key);
  }
  static void DelCmn(const std::wstring& key) { thunk_tvx_delcfgCmn(key.c_str()); }
  // Fields of a line-type element: SetElement(3, L"Lay", L"HIDDEN") sets "TvxLineType/Lay003".
  static void SetElement(int index, const wchar_t* field, const std::wstring& value) {
    wchar_t key[64];
    tvx_swprintf(key, 64, L"TvxLineType/%s%03d", field, index);
    SetCmn(key, value);
  }

  static std::wstring StrVar(const wchar_t* name) {
    resbuf rb{};
    if (acedGetVar(name, &rb) != RTNORM || rb.restype != RTSTR) return L"<none>";
    std::wstring value = rb.resval.rstring ? rb.resval.rstring : L"";
    acutDelString(rb.resval.rstring);
    return value;
  }
  static int ShortVar(const wchar_t* name) {
    resbuf rb{};
    if (acedGetVar(name, &rb) != RTNORM || rb.restype != RTSHORT) return -9999;
    return rb.resval.rint;
  }
  static void SetStrVar(const wchar_t* name, const wchar_t* value) {
    resbuf rb{};
    rb.restype = RTSTR;
    rb.resval.rstring = const_cast<wchar_t*>(value);
    ASSERT_EQ(acedSetVar(name, &rb), RTNORM);
  }
  static void SetShortVar(const wchar_t* name, int value) {
    resbuf rb{};
    rb.restype = RTSHORT;
    rb.resval.rint = static_cast<short>(value);
    ASSERT_EQ(acedSetVar(name, &rb), RTNORM);
  }
  static void SetRealVar(const wchar_t* name, double value) {
    resbuf rb{};
    rb.restype = RTREAL;
    rb.resval.rreal = value;
    ASSERT_EQ(acedSetVar(name, &rb), RTNORM);
  }

  static AcDbObjectId Add(AcDbEntity* e) {
    AcDbBlockTableRecord* ms = nullptr;
    EXPECT_EQ(acdbOpenObject(ms, Db()->modelSpaceId(), AcDb::kForWrite), Acad::eOk);
    AcDbObjectId id;
    EXPECT_EQ(ms->appendAcDbEntity(id, e), Acad::eOk);
    e->close();
    ms->close();
    return id;
  }
  static AcDbObjectId AddLine() { return Add(new AcDbLine(AcGePoint3d(0, 0, 0), AcGePoint3d(10, 0, 0))); }

  static bool HasLayer(const wchar_t* name, AcDbObjectId* id = nullptr) {
    AcDbLayerTable* table = nullptr;
    if (Db()->getLayerTable(table, AcDb::kForRead) != Acad::eOk) return false;
    AcDbObjectId found;
    bool ok = table->getAt(name, found) == Acad::eOk;
    table->close();
    if (id) *id = found;
    return ok;
  }
  static bool HasLinetype(const wchar_t* name) {
    AcDbObjectId id;
    return Tvx_GetLinetypeId(name, &id) == 1;
  }
  static std::wstring TakeTranscript() {
    std::wstring t = tvx_transcript();
    tvx_transcript_clear();
    return t;
  }

  std::string support_;
};

}  // namespace draftingtest
