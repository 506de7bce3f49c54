// Small drawings for the conversion's tests: texts, multiline texts, dimensions and block
// references on named layers, and rule files written in the stored encoding.
#pragma once

#include <gtest/gtest.h>

#include <string>

#include "cnv_module.h"
#include "host.h"
#include "test_support.h"

namespace cnvtest {

inline AcDbDatabase* Db() { return acdbHostApplicationServices()->workingDatabase(); }

// A null space means model space; a block's id puts the entity into that block instead. The entity
// is closed here, so callers go on with the returned id and reopen it, never with the old pointer.
inline AcDbObjectId Append(AcDbEntity* e, AcDbObjectId space = AcDbObjectId()) {
  AcDbBlockTableRecord* owner = nullptr;
  acdbOpenObject(owner, space.isNull() ? Db()->modelSpaceId() : space, AcDb::kForWrite);
  AcDbObjectId id;
  owner->appendAcDbEntity(id, e);
  e->close();
  owner->close();
  return id;
}

// The layer call comes first because setLayer takes a name that must already be in the drawing's
// layer table.
inline AcDbObjectId AddText(const wchar_t* layer, double height = 2.5, double rotation = 0,
                            const wchar_t* text = L"T", AcDbObjectId space = AcDbObjectId()) {
  CreateOrUpdateLayer(layer, nullptr, -1);
  auto* t = new AcDbText(AcGePoint3d(0, 0, 0), text, AcDbObjectId::kNull, height, rotation);
  t->setLayer(layer);
  return Append(t, space);
}

inline AcDbObjectId AddMText(const wchar_t* layer, double height, const wchar_t* contents = L"M") {
  CreateOrUpdateLayer(layer, nullptr, -1);
  auto* m = new AcDbMText;
  m->setContents(contents);
  m->setTextHeight(height);
  m->setLayer(layer);
  return Append(m);
}

// An unrotated dimension between (0,0) and (10,0), so it measures 10, with its dimension line
// through (5,5).
inline AcDbObjectId AddDimension(const wchar_t* layer = L"0") {
  CreateOrUpdateLayer(layer, nullptr, -1);
  auto* d = new AcDbRotatedDimension(0, AcGePoint3d(0, 0, 0), AcGePoint3d(10, 0, 0), AcGePoint3d(5, 5, 0));
  d->setLayer(layer);
  return Append(d);
}

// The definition starts empty. Its id serves both as the space argument that fills it and as the
// block that AddReference inserts.
inline AcDbObjectId AddBlock(const wchar_t* name) {
  AcDbBlockTable* table = nullptr;
  Db()->getBlockTable(table, AcDb::kForWrite);
  auto* block = new AcDbBlockTableRecord();
  block->setName(name);
  AcDbObjectId id;
  table->add(id, block);
  block->close();
  table->close();
  return id;
}

inline AcDbObjectId AddReference(AcDbObjectId block, AcDbObjectId space = AcDbObjectId()) {
  return Append(new AcDbBlockReference(AcGePoint3d(0, 0, 0), block), space);
}

// A file in the rule files' encoding (CP932, CR LF) from UTF-16 lines.
inline std::string WriteRuleFile(const std::string& path, const std::wstring& text) {
  FILE* f = _wfopen(std::wstring(path.begin(), path.end()).c_str(), L"wt");
  EXPECT_NE(f, nullptr);
  // EXPECT_NE records a failure but does not return, so this check keeps a null file from being
  // written to. The path comes back either way.
  if (f) {
    tvx_fputws(text.c_str(), f);
    std::fclose(f);
  }
  return path;
}

// Widens byte by byte without decoding UTF-8, so only ASCII text comes through unchanged.
inline CString W(const std::string& s) {
  return CString(std::wstring(s.begin(), s.end()).c_str());
}

class Drawing : public ::testing::Test {
 protected:
  void SetUp() override {
    tvx_app_start();
    ASSERT_NE(tvx_doc_new(), nullptr);
  }
  void TearDown() override { tvx_app_quit(); }
};

}  // namespace cnvtest
