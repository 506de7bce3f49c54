// A CFG folder of the test's own in its install folder (the shared one stays untouched), rule
// files written into it, and fixture drawings saved for the console host.
#pragma once

#include <filesystem>
#include <string>

#include "host.h"
#include "test_support.h"

namespace cnvtest {

namespace fs = std::filesystem;

// Replaces the install folder's link to the shared CFG folder by a folder of links to its files.
inline std::string PrivateCfg() {
  const fs::path install = std::getenv("TVX_INSTALL_DIR");
  const fs::path cfg = install / "CFG";
  std::error_code ec;
  if (fs::is_symlink(cfg, ec)) {
    const fs::path shared = fs::read_symlink(cfg, ec);
    fs::remove(cfg, ec);
    fs::create_directory(cfg, ec);
    for (const auto& entry : fs::directory_iterator(shared, ec))
      fs::create_symlink(entry.path(), cfg / entry.path().filename(), ec);
  }
  return cfg.string();
}

inline std::wstring Wide(const std::string& utf8) { return tvx_utf8_to_wide(utf8); }

inline void WriteCp932(const std::string& path, const std::wstring& text) {
  FILE* f = _wfopen(Wide(path).c_str(), L"wt");
  ASSERT_NE(f, nullptr) << path;
  tvx_fputws(text.c_str(), f);
  std::fclose(f);
}

inline AcDbObjectId Append(AcDbEntity* e) {
  AcDbDatabase* db = acdbHostApplicationServices()->workingDatabase();
  AcDbBlockTableRecord* ms = nullptr;
  acdbOpenObject(ms, db->modelSpaceId(), AcDb::kForWrite);
  AcDbObjectId id;
  ms->appendAcDbEntity(id, e);
  e->close();
  ms->close();
  return id;
}

inline void AddLayer(const wchar_t* name) {
  AcDbDatabase* db = acdbHostApplicationServices()->workingDatabase();
  AcDbLayerTable* table = nullptr;
  db->getLayerTable(table, AcDb::kForWrite);
  if (!table->has(name)) {
    auto* layer = new AcDbLayerTableRecord;
    layer->setName(name);
    table->add(layer);
    layer->close();
  }
  table->close();
}

inline void AddText(const wchar_t* layer, double height) {
  AddLayer(layer);
  auto* t = new AcDbText(AcGePoint3d(10, 10, 0), L"TEXT", AcDbObjectId(), height, 0);
  t->setLayer(layer);
  Append(t);
}

// A new drawing with texts on the given layers, saved as DXF at path.
inline void SaveDrawing(const std::string& path, const std::vector<std::pair<const wchar_t*, double>>& texts) {
  ASSERT_NE(tvx_doc_new(), nullptr);
  for (const auto& [layer, height] : texts) AddText(layer, height);
  AcDbDatabase* db = acdbHostApplicationServices()->workingDatabase();
  ASSERT_EQ(db->saveAs(std::wstring(path.begin(), path.end()).c_str()), Acad::eOk);
}

}  // namespace cnvtest
