// What the drawing-frame command tests share: a support folder found as the GUI module's (its cfg
// and Template folders the sandbox's), drawings built here and saved for the console host to open,
// and the saved drawing read back.
#pragma once

#include <unistd.h>

#include <filesystem>
#include <functional>

#include "tvxcad_run.h"

namespace frametest {

using edittest::TvxcadRun;

// Builds small drawings in memory, saves them, and supplies the fixture that runs a script on them
// and reopens the result. A builder makes layers and blocks first, because entities look them up
// or refer to them by id, then appends entities and ends in Save. The saved path goes to Run as an
// extra argument, and Read opens the run's output in a fresh database for the checks. Objects
// opened here are closed before a helper returns, except OpenAll's entities, which stay open until
// CloseAll. AddLayer leaves an existing layer as it is, so `locked` counts only for a new one.
inline AcDbObjectId AddLayer(AcDbDatabase* db, const wchar_t* name, bool locked) {
  AcDbLayerTable* table = nullptr;
  db->getLayerTable(table, AcDb::kForWrite);
  AcDbObjectId id;
  if (table->getAt(name, id) != Acad::eOk) {
    auto* layer = new AcDbLayerTableRecord();
    layer->setName(name);
    layer->setIsLocked(locked);
    table->add(id, layer);
    layer->close();
  }
  table->close();
  return id;
}

// The layer has to exist already: "0", which a default drawing has, or one made by AddLayer
// before.
inline AcDbObjectId LayerId(AcDbDatabase* db, const wchar_t* name) {
  AcDbLayerTable* table = nullptr;
  db->getLayerTable(table, AcDb::kForRead);
  AcDbObjectId id;
  table->getAt(name, id);
  table->close();
  return id;
}

// Xdata is accepted only under a registered application name, so this runs before setXData. The
// has() check lets many entities share one name.
inline void RegApp(AcDbDatabase* db, const wchar_t* name) {
  AcDbRegAppTable* table = nullptr;
  db->getRegAppTable(table, AcDb::kForWrite);
  if (!table->has(name)) {
    auto* record = new AcDbRegAppTableRecord();
    record->setName(name);
    AcDbObjectId id;
    table->add(id, record);
    record->close();
  }
  table->close();
}

// The database owns the entity from here on and it is closed, so callers reopen it by the returned
// id instead of using their pointer. A null `space` means model space.
inline AcDbObjectId Append(AcDbDatabase* db, AcDbEntity* e, AcDbObjectId space = AcDbObjectId::kNull) {
  AcDbBlockTableRecord* owner = nullptr;
  acdbOpenObject(owner, space.isNull() ? db->modelSpaceId() : space, AcDb::kForWrite);
  AcDbObjectId id;
  owner->appendAcDbEntity(id, e);
  e->close();
  owner->close();
  return id;
}

// `tag` serves as the prompt too, and `value` is the default text. A constant definition gets no
// attribute in Insert.
struct AttDef {
  const wchar_t* tag;
  const wchar_t* value;
  bool constant;
};

// A block with a line, its attribute definitions and the blocks it nests (inserted at the origin).
inline AcDbObjectId AddBlock(AcDbDatabase* db, const wchar_t* name, const std::vector<AttDef>& defs,
                             const std::vector<AcDbObjectId>& nested = {}) {
  AcDbBlockTable* table = nullptr;
  db->getBlockTable(table, AcDb::kForWrite);
  auto* block = new AcDbBlockTableRecord();
  block->setName(name);
  AcDbObjectId id;
  // The block joins the table before it is filled, so that its entities go straight into the
  // database. It stays open for write after the table is closed.
  table->add(id, block);
  table->close();
  auto* line = new AcDbLine(AcGePoint3d(0, 0, 0), AcGePoint3d(100, 0, 0));
  line->setDatabaseDefaults(db);
  block->appendAcDbEntity(line);
  line->close();
  // Definitions are stacked upwards: three of them stand at y 10, 20 and 30.
  double y = 10;
  for (const AttDef& d : defs) {
    auto* def = new AcDbAttributeDefinition(AcGePoint3d(10, y, 0), d.value, d.tag, d.tag);
    def->setDatabaseDefaults(db);
    def->setHeight(2.5);
    def->setConstant(d.constant);
    block->appendAcDbEntity(def);
    def->close();
    y += 10;
  }
  // Nested blocks are given by id, so the inner ones have to be built first.
  for (AcDbObjectId n : nested) {
    auto* ref = new AcDbBlockReference(AcGePoint3d(0, 0, 0), n);
    ref->setDatabaseDefaults(db);
    block->appendAcDbEntity(ref);
    ref->close();
  }
  block->close();
  return id;
}

// A reference with an attribute for each non-constant definition, its text from `texts` by tag or
// the definition's own.
inline AcDbObjectId Insert(AcDbDatabase* db, AcDbObjectId block, const wchar_t* layer, double scale,
                           const std::map<std::wstring, std::wstring>& texts = {}) {
  auto* ref = new AcDbBlockReference(AcGePoint3d(0, 0, 0), block);
  ref->setDatabaseDefaults(db);
  ref->setLayer(LayerId(db, layer));
  ref->setScaleFactors(AcGeScale3d(scale, scale, scale));
  AcDbObjectId refId = Append(db, ref);
  AcDbBlockTableRecord* record = nullptr;
  acdbOpenObject(record, block, AcDb::kForRead);
  // Append closed the reference, so it is opened again for write to take its attributes.
  acdbOpenObject(ref, refId, AcDb::kForWrite);
  AcDbBlockTableRecordIterator* it = nullptr;
  record->newIterator(it);
  for (; !it->done(); it->step()) {
    AcDbEntity* e = nullptr;
    if (it->getEntity(e, AcDb::kForRead) != Acad::eOk) continue;
    if (auto* def = AcDbAttributeDefinition::cast(e); def && !def->isConstant()) {
      auto* attr = new AcDbAttribute();
      attr->setPropertiesFrom(ref);
      // Position, height, tag and default text come from the definition through the reference's
      // transform: at scale 2, a definition at 10,10 with height 2.5 gives an attribute at 20,20
      // with height 5.
      attr->setAttributeFromBlock(def, ref->blockTransform());
      // Tags match in exact case here, and an entry with an empty text still replaces the default.
      auto found = texts.find(def->tagConst());
      if (found != texts.end()) attr->setTextString(found->second.c_str());
      ref->appendAttribute(attr);
      attr->close();
    }
    e->close();
  }
  delete it;
  record->close();
  ref->close();
  return refId;
}

inline std::string Save(AcDbDatabase* db, const std::string& path) {
  std::filesystem::create_directories(std::filesystem::path(path).parent_path());
  // EXPECT and not ASSERT, since ASSERT can't be used in a function that returns a value. The path
  // comes back even after a failed save.
  EXPECT_EQ(db->saveAs(tvx_from_utf8(path).c_str()), Acad::eOk) << path;
  return path;
}

inline std::string Win(const std::string& posix) {
  return tvx_to_utf8(tvx_to_windows(posix));
}

// Runs from a support folder holding an empty "tvxgui.arx" (the GUI module is looked for first in
// the current folder), with its "cfg" and "Template" folders.
class FrameCommandTest : public ::testing::Test {
 protected:
  void SetUp() override {
    tvx_app_start();
    ASSERT_NE(tvx_doc_new(), nullptr);
    support_ = tvxtest::SandboxDir() + "/support";
    std::filesystem::create_directories(support_ + "/cfg");
    std::filesystem::create_directories(support_ + "/Template");
    tvxtest::WriteFile(support_ + "/tvxgui.arx", "");
    // Commands rewrite this list, so they get a copy and the shipped one stays as the tests'
    // reference.
    tvxtest::WriteFile(support_ + "/cfg/TX_SCALE.DAT", tvxtest::ReadFile(tvxtest::BinDir() + "/CFG/TX_SCALE.DAT"));
    char cwd[4096];
    // The current folder belongs to the whole process, so TearDown has to restore it for later
    // tests. If it can't be read, "." makes that step do nothing.
    saved_ = getcwd(cwd, sizeof cwd) ? cwd : ".";
    ASSERT_EQ(chdir(support_.c_str()), 0);
  }
  void TearDown() override {
    if (chdir(saved_.c_str()) != 0) ADD_FAILURE() << "chdir back";
    tvx_app_quit();
  }

  // A run that must end normally with a drawing that passes ezdxf's audit.
  TvxcadRun Run(const std::string& name, const std::string& script, const std::vector<std::string>& extra = {}) {
    // `extra` carries the drawings to open. The checks below don't stop the test, so a failed run
    // still reaches the caller.
    TvxcadRun run = edittest::RunTvxcad(name, script, extra);
    EXPECT_EQ(run.status, 0) << run.transcript;
    EXPECT_EQ(edittest::EzdxfAudit(run.dxf), "") << name;
    return run;
  }

  // Reads the saved drawing and hands it over.
  static void Read(const TvxcadRun& run, const std::function<void(AcDbDatabase*)>& look) {
    // Built without default contents, as readDwgFile requires. The database ends with this call,
    // so `look` must not keep pointers into it. If reading fails, `look` isn't called.
    AcDbDatabase db(false, true);
    ASSERT_EQ(db.readDwgFile(tvx_from_utf8(run.dxf).c_str()), Acad::eOk) << run.dxf;
    look(&db);
  }

  std::string support_, saved_;
};

// Model-space entities of one kind.
inline std::vector<AcDbEntity*> OpenAll(AcDbDatabase* db, AcRxClass* kind) {
  // Derived classes count as `kind` too, so AcDbEntity::desc() takes everything. The order is that
  // of model space, which lets a test tell entities apart by index.
  std::vector<AcDbEntity*> out;
  AcDbBlockTableRecord* ms = nullptr;
  acdbOpenObject(ms, db->modelSpaceId(), AcDb::kForRead);
  AcDbBlockTableRecordIterator* it = nullptr;
  ms->newIterator(it);
  for (; !it->done(); it->step()) {
    AcDbEntity* e = nullptr;
    if (it->getEntity(e, AcDb::kForRead) != Acad::eOk) continue;
    if (e->isKindOf(kind))
      out.push_back(e);
    else
      e->close();
  }
  delete it;
  ms->close();
  return out;
}
inline void CloseAll(std::vector<AcDbEntity*>& list) {
  for (AcDbEntity* e : list) e->close();
  list.clear();
}

inline bool HasBlock(AcDbDatabase* db, const wchar_t* name) {
  AcDbBlockTable* table = nullptr;
  db->getBlockTable(table, AcDb::kForRead);
  bool has = table->has(name);
  table->close();
  return has;
}

// A missing layer returns false just as an unlocked one does; `exists` tells the two apart.
inline bool LayerLocked(AcDbDatabase* db, const wchar_t* name, bool* exists = nullptr) {
  AcDbLayerTable* table = nullptr;
  db->getLayerTable(table, AcDb::kForRead);
  AcDbLayerTableRecord* layer = nullptr;
  bool found = table->getAt(name, layer, AcDb::kForRead) == Acad::eOk;
  table->close();
  if (exists) *exists = found;
  if (!found) return false;
  bool locked = layer->isLocked();
  layer->close();
  return locked;
}

// Follows the named-objects dictionary to the xrecord and takes its first value if that is a
// string of group code 1. The bracketed results tell where the path ended, so a stored empty name,
// "", differs from none at all.
inline std::string FrameTypeName(AcDbDatabase* db) {
  AcDbDictionary* nod = nullptr;
  db->getNamedObjectsDictionary(nod, AcDb::kForRead);
  AcDbDictionary* dict = nullptr;
  Acad::ErrorStatus es = nod->getAt(L"TVXSYSVAR", dict, AcDb::kForRead);
  nod->close();
  if (es != Acad::eOk) return "<no dictionary>";
  AcDbXrecord* rec = nullptr;
  es = dict->getAt(L"TVXPAPERFRAME", rec, AcDb::kForRead);
  dict->close();
  if (es != Acad::eOk) return "<no xrecord>";
  resbuf* chain = nullptr;
  rec->rbChain(&chain);
  rec->close();
  std::string name = chain && chain->restype == 1 ? tvx_to_utf8(chain->resval.rstring) : "<no name>";
  // The chain belongs to the caller and is freed only after the name has been copied out.
  acutRelRb(chain);
  return name;
}

// The common settings of the frame block patterns, as a script's LISP lines.
inline std::string FramePatterns(const std::string& pattern) {
  // The pattern goes into a LISP string unescaped, so it must hold no quotes or backslashes.
  return "(tvx_setcfgcmn \"TvxFrame/BlockNameLot\" \"1\")\n(tvx_setcfgcmn \"TvxFrame/BlockNameNo00\" \"" + pattern +
         "\")\n";
}

}  // namespace frametest
