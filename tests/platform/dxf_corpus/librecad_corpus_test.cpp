// Drawings other programs wrote (the library and hatch patterns of librecad-data, written by
// several programs, R12 to R2007): each opens, keeps its entities by kind in every block through a
// save, and the saved file resolves every reference and audits clean in ezdxf.
#include <algorithm>
#include <filesystem>

#include "corpus_helpers.h"

namespace {
constexpr int kShards = 12;

class LibrecadCorpus : public ::testing::TestWithParam<int> {};

TEST_P(LibrecadCorpus, OpensSavesAndStaysReadable) {
  std::vector<std::string> all = corpus::librecadFiles();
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
