// Drawings ezdxf writes, one per entity kind and DXF version (R12 to R2018), and one with layouts,
// viewports, groups, xrecords and dictionaries with defaults and variables: each opens and saves;
// entities keep their kind, handle and count; kinds kept as their groups keep every group; the
// saved file resolves every reference and audits clean, and so does each drawing saved as R12.
#include <filesystem>

#include "corpus_helpers.h"

namespace {
// The groups of each entity and object of a file by handle: type, then (code, value) pairs.
struct Record {
  std::string type;
  std::vector<std::pair<int, std::string>> groups;
};
std::map<std::string, Record> recordsOf(const std::string& text) {
  std::map<std::string, Record> out;
  std::istringstream in(text);
  std::string c, v, section;
  Record cur;
  std::string handle;
  auto trim = [](std::string& s) {
    while (!s.empty() && (s.back() == '\r' || s.back() == ' ')) s.pop_back();
    size_t b = s.find_first_not_of(' ');
    s = b == std::string::npos ? "" : s.substr(b);
  };
  auto flush = [&]() {
    if (!handle.empty() && (section == "ENTITIES" || section == "OBJECTS")) out[handle] = cur;
    handle.clear();
    cur = Record();
  };
  while (std::getline(in, c) && std::getline(in, v)) {
    trim(c);
    trim(v);
    int code = std::atoi(c.c_str());
    if (code == 0) {
      flush();
      cur.type = v;
      continue;
    }
    if (code == 2 && cur.type == "SECTION") section = v;
    if ((code == 5 || code == 105) && handle.empty()) {
      handle = v;
      continue;
    }
    cur.groups.push_back({code, v});
  }
  flush();
  return out;
}
// Groups from the first subclass after the common ones ("AcDbEntity"), as values.
std::vector<std::pair<int, std::string>> ownGroups(const Record& r) {
  std::vector<std::pair<int, std::string>> g;
  bool in = false;
  for (const auto& [code, value] : r.groups) {
    if (code == 100 && value != "AcDbEntity") in = true;
    if (!in) continue;
    char* end = nullptr;
    double d = std::strtod(value.c_str(), &end);
    bool number = !value.empty() && end && *end == 0 && code != 1 && code != 3 && code != 100 && code != 300;
    g.push_back({code, number ? std::to_string(d) : value});
    // The normal 0,0,1 is every reader's default: it may be left out.
    size_t n = g.size();
    if (n >= 3 && g[n - 3] == std::pair<int, std::string>{210, std::to_string(0.0)} &&
        g[n - 2] == std::pair<int, std::string>{220, std::to_string(0.0)} &&
        g[n - 1] == std::pair<int, std::string>{230, std::to_string(1.0)})
      g.resize(n - 3);
  }
  return g;
}

// Modelled kinds whose every group other readers rely on is kept as the file had it: hatches
// (boundary edges of every kind, pattern lines, seeds, gradients) and meshes with their vertices
// and faces.
bool keptExactly(const Record& r) {
  if (r.type == "HATCH") return true;
  for (const auto& [code, value] : r.groups)
    if (code == 100 && (value == "AcDbPolyFaceMesh" || value == "AcDbPolygonMesh" || value == "AcDbFaceRecord" ||
                        value == "AcDbPolyFaceMeshVertex" || value == "AcDbPolygonMeshVertex"))
      return true;
  return false;
}

class GeneratedCorpus : public ::testing::TestWithParam<const char*> {};

TEST_P(GeneratedCorpus, EveryKindOpensAndSavesWhole) {
  std::string py = tvxtest::EzdxfPython();
  if (py.empty()) GTEST_SKIP() << "python3 with ezdxf is not installed";
  std::string dir = tvxtest::SandboxDir() + "/made";
  std::filesystem::create_directories(dir);
  std::string cmd = py + " " + tvxtest::SourceDir() + "/tests/platform/dxf_corpus/fixtures/make_corpus.py " + dir +
                    " " + GetParam();
  ASSERT_EQ(std::system(cmd.c_str()), 0);
  std::vector<std::string> files, saved;
  // This version's drawings, not what earlier versions' runs saved in the same folder.
  for (const auto& e : std::filesystem::directory_iterator(dir)) {
    std::string name = e.path().filename().string();
    if (name.rfind(std::string(GetParam()) + "_", 0) == 0 && name.find(".saved.") == std::string::npos &&
        name.find(".r12.") == std::string::npos)
      files.push_back(e.path().string());
  }
  std::sort(files.begin(), files.end());
  ASSERT_FALSE(files.empty());
  for (const auto& file : files) {
    SCOPED_TRACE(file);
    AcDbDatabase in(false, true);
    ASSERT_EQ(in.readDwgFile(corpus::widen(file).c_str()), Acad::eOk) << corpus::narrow(in.tvxLastError());
    auto before = corpus::entityCounts(&in);
    std::string out = file.substr(0, file.size() - 4) + ".saved.dxf";
    ASSERT_EQ(in.saveAs(corpus::widen(out).c_str(), false), Acad::eOk);
    std::string text = tvxtest::ReadFile(out);
    auto bad = corpus::unresolvedReferences(text);
    EXPECT_TRUE(bad.empty()) << bad.front();
    AcDbDatabase again(false, true);
    ASSERT_EQ(again.readDwgFile(corpus::widen(out).c_str()), Acad::eOk) << corpus::narrow(again.tvxLastError());
    EXPECT_EQ(corpus::entityCounts(&again), before);
    // Every entity and object keeps its handle and kind; kinds kept as groups keep every group.
    auto original = recordsOf(tvxtest::ReadFile(file)), written = recordsOf(text);
    for (const auto& [handle, rec] : original) {
      auto w = written.find(handle);
      if (w == written.end()) {
        ADD_FAILURE() << rec.type << " " << handle << " was not written";
        continue;
      }
      EXPECT_EQ(w->second.type, rec.type) << handle;
      AcDbObjectId id;
      if (in.getAcDbObjectId(id, false, AcDbHandle(corpus::widen(handle).c_str())) != Acad::eOk) continue;
      AcDbObject* o = nullptr;
      if (acdbOpenObject(o, id, AcDb::kForRead) != Acad::eOk) continue;
      bool kept = TvxOpaqueEntity::cast(o) || TvxOpaqueObject::cast(o);
      o->close();
      if (kept || keptExactly(rec)) EXPECT_EQ(ownGroups(w->second), ownGroups(rec)) << rec.type << " " << handle;
    }
    saved.push_back(out);
    // Saved as R12: the kinds R12 has keep their count in every block, the rest become kinds R12
    // has or are named as left out; the file reads back here and in ezdxf.
    std::string r12 = file.substr(0, file.size() - 4) + ".r12.dxf";
    ASSERT_EQ(in.saveAs(corpus::widen(r12).c_str(), false, AcDb::kDHL_AC1009), Acad::eOk);
    std::string note = corpus::narrow(in.tvxLastError());
    AcDbDatabase back(false, true);
    ASSERT_EQ(back.readDwgFile(corpus::widen(r12).c_str()), Acad::eOk) << corpus::narrow(back.tvxLastError());
    auto after = corpus::entityCounts(&back);
    for (const auto& [key, n] : before) {
      std::string kind = key.substr(key.find('|') + 1);
      bool r12Kind = false;
      for (const char* k : {"LINE", "POINT", "CIRCLE", "ARC", "TRACE", "SOLID", "TEXT", "SHAPE", "INSERT", "ATTDEF",
                            "POLYLINE", "3DFACE", "DIMENSION"})
        r12Kind |= kind == k;
      // Spaces are R12's own blocks; other paper-space layouts are blocks there.
      if (r12Kind && key.rfind("*Paper_Space", 0) != 0)
        EXPECT_GE(after[key], n) << key;
      else if (!r12Kind && (kind == "XLINE" || kind == "RAY" || kind == "IMAGE" || kind == "WIPEOUT"))
        EXPECT_NE(note.find(kind), std::string::npos) << key << ": " << note;
    }
    saved.push_back(r12);
  }
  EXPECT_EQ(corpus::ezdxfAudit(saved), "");
}

INSTANTIATE_TEST_SUITE_P(Version, GeneratedCorpus,
                         ::testing::Values("R12", "R2000", "R2004", "R2007", "R2010", "R2013", "R2018"));
}  // namespace
