// TVX_PURGE's batch from the console host with the file module's stand-in: the script it writes,
// the drawings purged and saved in place, SDI switched for the batch and set back once after the
// last drawing, and the message box when no chosen file can be purged.
#include <sys/stat.h>

#include "symbols_console.h"

namespace {

constexpr char kMake[] = R"PY(
import sys, ezdxf
doc = ezdxf.new("R2018", setup=False)
doc.layers.add("UNUSEDLAY")
doc.modelspace().add_line((0, 0), (1, 1))
doc.saveas(sys.argv[1])
)PY";

constexpr char kLayers[] = R"PY(
import sys, ezdxf
from ezdxf import recover
doc, auditor = recover.readfile(sys.argv[1])
if auditor.has_errors or doc.audit().has_errors:
    print("audit errors"); sys.exit(1)
print(" ".join(sorted(l.dxf.name for l in doc.layers)), len(doc.modelspace()))
)PY";

class PurgeBatchConsole : public ::testing::Test {
 protected:
  void SetUp() override {
    if (tvxtest::EzdxfPython().empty()) GTEST_SKIP() << "no ezdxf";
    tvx_app_start();
  }
  void TearDown() override { tvx_app_quit(); }

  std::string Drawing(const std::string& name) {
    std::string path = tvxtest::SandboxDir() + "/" + name, out;
    EXPECT_EQ(tvxtest::RunEzdxf("make_" + name, kMake, path, out), 0) << out;
    return path;
  }
  static std::string Win(const std::string& posix) { return tvx_to_utf8(tvx_to_windows(posix)); }

  // TVX_PURGE with "複数図面に実行" on the chosen files, SDI first set to `sdi`.
  std::string Batch(const std::string& name, int sdi, const std::string& files, const std::string& more = "") {
    std::string file = tvxtest::TestBinDir() + "/symbols/TvxFile.arx";
    return symcon::Run(name,
                       "SDI\n" + std::to_string(sdi) + "\n(tvx_setcfgcmn \"PurgeSelect\" 2)\nTVX_PURGE\n>> press 1022\n" +
                           ">> file " + files + "\n(getvar \"SDI\")\n",
                       tvxtest::SandboxDir() + "/" + name + "_out.dxf", "--load '" + file + "' " + more);
  }

  static size_t Count(const std::string& text, const std::string& what) {
    size_t n = 0;
    for (size_t at = text.find(what); at != std::string::npos; at = text.find(what, at + 1)) ++n;
    return n;
  }
};

std::string Utf16Le(const std::string& ascii) {
  std::string out = "\xFF\xFE";
  for (char c : ascii) {
    if (c == '\n') out += std::string("\r\0", 2);
    out += c;
    out += '\0';
  }
  return out;
}

TEST_F(PurgeBatchConsole, TwoDrawingsArePurgedAndSavedInPlaceThenSdiIsOneAgain) {
  std::string a = Drawing("first.dxf"), b = Drawing("second.dxf");
  std::string transcript = Batch("batch", 2, Win(a) + " " + Win(b));
  // The script: its path is the temporary folder's.
  const std::string prompt = "スクリプト ファイル名を入力: ";
  size_t at = transcript.find(prompt);
  ASSERT_NE(at, std::string::npos) << transcript;
  std::string scriptPath = transcript.substr(at + prompt.size(), transcript.find('\n', at) - at - prompt.size());
  EXPECT_NE(scriptPath.find("DWGOPEN.SCR"), std::string::npos) << scriptPath;
  std::string expected;
  for (const std::string& path : {a, b})
    expected += "_.OPEN\n\"" + Win(path) + "\"\nTVX_PURGEM\n_.SAVE\n\n_.CLOSE\n";
  EXPECT_EQ(tvxtest::ReadFile(tvx_to_posix(tvx_from_utf8(scriptPath).c_str())), Utf16Le(expected));
  for (const std::string& path : {a, b}) {
    std::string layers;
    EXPECT_EQ(tvxtest::RunEzdxf("layers", kLayers, path, layers), 0) << layers;
    EXPECT_EQ(layers, "0 Defpoints 1\n") << path;
  }
  EXPECT_EQ(Count(transcript, "\n画層 \"UNUSEDLAY\" 削除中"), 2u) << transcript;
  // SDI 0 for the batch, and after the last drawing is closed the starting document's "SDI 1".
  EXPECT_EQ(Count(transcript, "コマンド: SDI\n"), 2u) << transcript;
  EXPECT_NE(transcript.find("_.CLOSE\nコマンド: SDI\nSDI の新しい値を入力 <0>: 1"), std::string::npos) << transcript;
  // A batch a command started gives the script back: its next line runs after the batch.
  size_t closed = transcript.rfind("_.CLOSE\n");
  EXPECT_NE(transcript.find("(getvar \"SDI\")\n1\n", closed), std::string::npos) << transcript;
}

TEST_F(PurgeBatchConsole, SdiZeroIsLeftAlone) {
  std::string a = Drawing("only.dxf");
  std::string transcript = Batch("sdi0", 0, Win(a));
  EXPECT_NE(transcript.find("\n画層 \"UNUSEDLAY\" 削除中"), std::string::npos) << transcript;
  EXPECT_EQ(Count(transcript, "コマンド: SDI\n"), 1u) << transcript;
}

TEST_F(PurgeBatchConsole, NoFileLeftShowsWhyAndSetsSdiBack) {
  std::string open = Drawing("open.dxf"), readOnly = Drawing("readonly.dxf");
  std::string unknown = tvxtest::WriteFile(tvxtest::SandboxDir() + "/unknown.dxf", "no drawing\n");
  ASSERT_EQ(chmod(readOnly.c_str(), 0444), 0);
  const struct {
    const char* name;
    std::string files;
    const char* box;
  } cases[] = {
      // A read-only file is left out without a word.
      {"open", Win(open) + " " + Win(readOnly),
       "[UI] message box \"VELMOR2019\": 変換するﾌｧｲﾙを選択してください。\\n（※現在ｵｰﾌﾟﾝ中のﾌｧｲﾙは指定できません） -> OK"},
      {"unknown", Win(unknown),
       "[UI] message box \"VELMOR2019\": 変換するﾌｧｲﾙを選択してください。\\n（※未対応ﾊﾞｰｼﾞｮﾝのﾌｧｲﾙは指定できません） -> OK"},
      {"both", Win(open) + " " + Win(unknown),
       "[UI] message box \"VELMOR2019\": 変換するﾌｧｲﾙを選択してください。\\n（※現在ｵｰﾌﾟﾝ中のﾌｧｲﾙは指定できません）\\n"
       "（※未対応ﾊﾞｰｼﾞｮﾝのﾌｧｲﾙは指定できません） -> OK"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    std::string transcript = Batch(std::string("none_") + c.name, 2, c.files, "'" + open + "'");
    EXPECT_NE(transcript.find(c.box), std::string::npos) << transcript;
    EXPECT_NE(transcript.find("(getvar \"SDI\")\n1\n"), std::string::npos) << transcript;
  }
}

}  // namespace
