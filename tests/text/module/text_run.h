// What the text command tests share: drawings built here and saved for the console host to open,
// the host run on a script, and the texts of the saved drawing read back.
#pragma once

#include <filesystem>
#include <functional>

#include "tvxcad_run.h"

namespace texttest {

using edittest::TvxcadRun;

inline AcDbObjectId Append(AcDbDatabase* db, AcDbEntity* e) {
  e->setDatabaseDefaults(db);
  AcDbBlockTableRecord* ms = nullptr;
  acdbOpenObject(ms, db->modelSpaceId(), AcDb::kForWrite);
  AcDbObjectId id;
  ms->appendAcDbEntity(id, e);
  e->close();
  ms->close();
  return id;
}

inline AcDbObjectId AddText(AcDbDatabase* db, double x, double y, const wchar_t* text, double height,
                            AcDb::TextHorzMode mode = AcDb::kTextLeft, double x2 = 0) {
  auto* t = new AcDbText(AcGePoint3d(x, y, 0), text, AcDbObjectId::kNull, height, 0);
  if (mode != AcDb::kTextLeft) {
    t->setHorizontalMode(mode);
    t->setAlignmentPoint(AcGePoint3d(x2, y, 0));
  }
  return Append(db, t);
}

inline AcDbObjectId AddMText(AcDbDatabase* db, double x, double y, const wchar_t* contents, double height) {
  auto* m = new AcDbMText();
  m->setLocation(AcGePoint3d(x, y, 0));
  m->setTextHeight(height);
  m->setAttachment(AcDbMText::kBottomLeft);
  m->setContents(contents);
  return Append(db, m);
}

inline AcDbObjectId AddOutline(AcDbDatabase* db, const std::vector<AcGePoint2d>& points) {
  auto* pl = new AcDbPolyline(static_cast<unsigned int>(points.size()));
  for (unsigned int i = 0; i < points.size(); ++i) pl->addVertexAt(i, points[i]);
  pl->setClosed(true);
  return Append(db, pl);
}

// A TEXT of the saved drawing as the checks need it.
struct SavedText {
  std::wstring text;
  AcGePoint3d position, alignment;
  double height;
  int horizontal;
};

struct Saved {
  std::vector<SavedText> texts;  // left to right by position
  int mtexts = 0;
  int polylines = 0;
};

// What the saved drawing's first dimension shows: the text of its "*D" block and where it sits,
// and where the dimension says its text is.
struct ShownDimension {
  std::wstring text = L"<none>";
  AcGePoint3d at, textPosition;
};
inline ShownDimension ReadShownDimension(const std::string& path) {
  ShownDimension out;
  AcDbDatabase db(false, true);
  if (db.readDwgFile(tvx_from_utf8(path).c_str()) != Acad::eOk) return out;
  AcDbBlockTableRecord* ms = nullptr;
  acdbOpenObject(ms, db.modelSpaceId(), AcDb::kForRead);
  AcDbBlockTableRecordIterator* it = nullptr;
  ms->newIterator(it);
  AcDbObjectId block;
  for (; !it->done() && block.isNull(); it->step()) {
    AcDbEntity* e = nullptr;
    if (it->getEntity(e, AcDb::kForRead) != Acad::eOk) continue;
    if (auto* d = AcDbDimension::cast(e)) block = d->dimBlockId(), out.textPosition = d->textPosition();
    e->close();
  }
  delete it;
  ms->close();
  AcDbBlockTableRecord* rec = nullptr;
  if (acdbOpenObject(rec, block, AcDb::kForRead) != Acad::eOk) return out;
  for (AcDbObjectId id : rec->tvxEntities()) {
    AcDbMText* m = nullptr;
    if (acdbOpenObject(m, id, AcDb::kForRead) != Acad::eOk) continue;
    out.text = m->contentsConst();
    out.at = m->location();
    m->close();
  }
  rec->close();
  return out;
}

class TextCommandTest : public ::testing::Test {
 protected:
  void SetUp() override {
    tvx_app_start();
    ASSERT_NE(tvx_doc_new(), nullptr);
  }
  void TearDown() override { tvx_app_quit(); }

  // Builds a drawing with `build` (nothing when null), runs the script on it and reads the result.
  // Each run starts from the factory settings unless `keepSettings`.
  Saved Run(const std::string& name, const std::function<void(AcDbDatabase*)>& build, const std::string& script,
            bool keepSettings = false) {
    if (!keepSettings) std::filesystem::remove(tvxtest::SandboxDir() + "/tvxcad-registry.db");
    std::vector<std::string> extra;
    if (build) {
      AcDbDatabase db(true, false);
      build(&db);
      std::string path = tvxtest::SandboxDir() + "/" + name + "-in.dxf";
      EXPECT_EQ(db.saveAs(tvx_from_utf8(path).c_str()), Acad::eOk);
      extra.push_back(path);
    }
    run_ = edittest::RunTvxcad(name, script, extra, 60);
    EXPECT_EQ(run_.status, 0) << run_.transcript;
    EXPECT_EQ(edittest::EzdxfAudit(run_.dxf), "") << name;
    return Read(run_.dxf);
  }

  static Saved Read(const std::string& path) {
    Saved out;
    AcDbDatabase db(false, true);
    if (db.readDwgFile(tvx_from_utf8(path).c_str()) != Acad::eOk) {
      ADD_FAILURE() << "unreadable " << path;
      return out;
    }
    AcDbBlockTableRecord* ms = nullptr;
    acdbOpenObject(ms, db.modelSpaceId(), AcDb::kForRead);
    AcDbBlockTableRecordIterator* it = nullptr;
    ms->newIterator(it);
    for (; !it->done(); it->step()) {
      AcDbEntity* e = nullptr;
      if (it->getEntity(e, AcDb::kForRead) != Acad::eOk) continue;
      if (auto* t = AcDbText::cast(e))
        out.texts.push_back({t->textStringConst(), t->position(), t->alignmentPoint(), t->height(),
                             static_cast<int>(t->horizontalMode())});
      else if (AcDbMText::cast(e))
        ++out.mtexts;
      else if (AcDbPolyline::cast(e))
        ++out.polylines;
      e->close();
    }
    delete it;
    ms->close();
    std::stable_sort(out.texts.begin(), out.texts.end(),
                     [](const SavedText& a, const SavedText& b) { return a.position.x < b.position.x; });
    return out;
  }

  bool Said(const std::string& text) const { return run_.transcript.find(text) != std::string::npos; }

  TvxcadRun run_;
};

}  // namespace texttest
