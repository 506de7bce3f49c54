// Drawings other programs wrote (the library and hatch patterns of librecad-data, written by
// several programs, R12 to R2007): each opens, keeps its entities by kind in every block through a
// save, and the saved file resolves every reference and audits clean in ezdxf.
#include <algorithm>
#include <filesystem>

#include "corpus_helpers.h"

namespace {
constexpr int kShards = 12;
const char* kRoot = "/usr/share/librecad";

std::vector<std::string> corpusFiles() {
  std::vector<std::string> files;
  for (const char* sub : {"library", "patterns"}) {
    std::filesystem::path dir = std::filesystem::path(kRoot) / sub;
    if (!std::filesystem::is_directory(dir)) continue;
    for (const auto& e : std::filesystem::recursive_directory_iterator(dir)) {
      std::string ext = e.path().extension().string();
      std::transform(ext.begin(), ext.end(), ext.begin(), ::tolower);
      if (e.is_regular_file() && ext == ".dxf") files.push_back(e.path().string());
    }
  }
  std::sort(files.begin(), files.end());
  return files;
}

class LibrecadCorpus : public ::testing::TestWithParam<int> {};

TEST_P(LibrecadCorpus, OpensSavesAndStaysReadable) {
  std::vector<std::string> all = corpusFiles();
  if (all.empty()) GTEST_SKIP() << "librecad-data is not installed";
  std::vector<std::string> saved;
  for (size_t k = static_cast<size_t>(GetParam()); k < all.size(); k += kShards) {
    const std::string& file = all[k];
    SCOPED_TRACE(file);
    AcDbDatabase in(false, true);
    ASSERT_EQ(in.readDwgFile(corpus::widen(file).c_str()), Acad::eOk) << corpus::narrow(in.tvxLastError());
    auto before = corpus::entityCounts(&in);
    std::string out = tvxtest::SandboxDir() + "/f" + std::to_string(k) + ".dxf";
    ASSERT_EQ(in.saveAs(corpus::widen(out).c_str()), Acad::eOk);
    std::string text = tvxtest::ReadFile(out);
    auto bad = corpus::unresolvedReferences(text);
    EXPECT_TRUE(bad.empty()) << bad.front();
    AcDbDatabase again(false, true);
    ASSERT_EQ(again.readDwgFile(corpus::widen(out).c_str()), Acad::eOk) << corpus::narrow(again.tvxLastError());
    EXPECT_EQ(corpus::entityCounts(&again), before);
    saved.push_back(out);
  }
  EXPECT_EQ(corpus::ezdxfAudit(saved), "");
}

INSTANTIATE_TEST_SUITE_P(Shard, LibrecadCorpus, ::testing::Range(0, kShards));
}  // namespace
