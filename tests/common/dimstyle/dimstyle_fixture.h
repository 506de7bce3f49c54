// A drawing with the real settings hub loaded (its defaults in the common store), and helpers to
// read and write the dimension variables of the header and of named dimension styles.
#pragma once

#include <gtest/gtest.h>

#include <string>

#include "common.h"
#include "test_support.h"
#include "tvx_dimstyle.h"
#include "tvx_isoview.h"

namespace dimstyletest {

class DimStyleTest : public ::testing::Test {
 protected:
  void SetUp() override {
    tvx_app_start();
    ASSERT_NE(tvx_doc_new(), nullptr);
    ASSERT_EQ(acedArxLoad(L"TvxDll.arx"), RTNORM) << tvx_to_utf8(tvx_app_last_error());
    tvx_transcript_clear();
  }
  void TearDown() override { tvx_app_quit(); }

  static AcDbDatabase* Db() { return acDocManager->curDocument()->database(); }

  static int Index(const wchar_t* var) { return TvxDimVarSet::indexOfName(var); }

  // The header's variables.
  static TvxDimVarSet Header() {
    AcDbDimStyleTableRecord* rec = nullptr;
    EXPECT_EQ(Db()->getDimstyleData(rec), Acad::eOk);
    TvxDimVarSet vars = rec ? rec->tvxVars() : TvxDimVarSet();
    delete rec;
    return vars;
  }
  static void SetHeader(const TvxDimVarSet& vars) {
    AcDbDimStyleTableRecord rec;
    rec.tvxSetVars(vars);
    ASSERT_EQ(Db()->setDimstyleData(&rec), Acad::eOk);
  }

  static AcDbObjectId StyleId(const wchar_t* name) {
    AcDbDimStyleTable* table = nullptr;
    AcDbObjectId id;
    if (Db()->getDimStyleTable(table, AcDb::kForRead) != Acad::eOk) return id;
    table->getAt(name, id);
    table->close();
    return id;
  }
  static bool HasStyle(const wchar_t* name) { return !StyleId(name).isNull(); }
  static std::wstring CurrentStyle() {
    AcDbDimStyleTableRecord* rec = nullptr;
    if (acdbOpenObject(rec, Db()->dimstyle(), AcDb::kForRead) != Acad::eOk) return L"<none>";
    std::wstring name = rec->getName();
    rec->close();
    return name;
  }
  // A style's stored variables (the defaults when the style is missing).
  static TvxDimVarSet Style(const wchar_t* name) {
    AcDbDimStyleTableRecord* rec = nullptr;
    TvxDimVarSet vars;
    if (acdbOpenObject(rec, StyleId(name), AcDb::kForRead) != Acad::eOk) return vars;
    vars = rec->tvxVars();
    rec->close();
    return vars;
  }
  static void SetStyle(const wchar_t* name, const TvxDimVarSet& vars) {
    AcDbDimStyleTableRecord* rec = nullptr;
    ASSERT_EQ(acdbOpenObject(rec, StyleId(name), AcDb::kForWrite), Acad::eOk);
    rec->tvxSetVars(vars);
    rec->close();
  }
  // Adds a style with the platform's defaults of a new record.
  static void AddStyle(const wchar_t* name) {
    AcDbDimStyleTable* table = nullptr;
    ASSERT_EQ(Db()->getDimStyleTable(table, AcDb::kForWrite), Acad::eOk);
    auto* rec = new AcDbDimStyleTableRecord();
    ASSERT_EQ(rec->setName(name), Acad::eOk);
    ASSERT_EQ(table->add(rec), Acad::eOk);
    rec->close();
    table->close();
  }
  static void MakeCurrent(const wchar_t* name) {
    ASSERT_EQ(Db()->setDimstyle(StyleId(name)), Acad::eOk);
    ASSERT_EQ(Db()->setDimstyleData(StyleId(name)), Acad::eOk);
  }

  static void SetCmn(const std::wstring& key, const std::wstring& value) {
    ASSERT_EQ(Tvx_SetCfgCmnStr(key.c_str(), value.c_str()), 1) << tvx_to_utf8(key);
  }

  // Sets a common setting, or removes it for a null value (the hub then answers its default).
  static void SetOrDelete(const std::wstring& key, const wchar_t* value) {
    if (value)
      SetCmn(key, value);
    else
      thunk_tvx_delcfgCmn(key.c_str());
  }

  static void SetShortVar(const wchar_t* name, int value) {
    resbuf rb{};
    rb.restype = RTSHORT;
    rb.resval.rint = static_cast<short>(value);
    ASSERT_EQ(acedSetVar(name, &rb), RTNORM) << tvx_to_utf8(name);
  }
};

}  // namespace dimstyletest
