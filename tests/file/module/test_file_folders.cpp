// The open and save dialog's folder tools in the console host (TvxFileMode 1): the new-folder
// dialog, the registered folders and the import of an older remarks file.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "host.h"
#include "test_support.h"
#include "tvxcad_run.h"

namespace {

namespace fs = std::filesystem;
using edittest::RunTvxcad;
using edittest::TvxcadRun;

const std::string kOpen = "(tvx_setcfgcmn \"TvxFileMode\" \"1\")\nTVX_OPEN\n>> set 112 C:\\fld\n>> ok\n";
// A click on the folder-jump button's arrow part (its right 16 pixels; the button spans x 1010 to
// 1074 and y 3 to 27 of the dialog's client area).
const std::string kArrowClick = ">> mouse left \"TVX標準管理 - 図面を選択\" 1066,15\n";

class FolderToolCommands : public ::testing::Test {
 protected:
  void SetUp() override {
    // The registered folders of earlier cases' runs would shift the jump menu's commands.
    fs::remove(tvxtest::SandboxDir() + "/tvxcad-registry.db");
    tvx_app_start();
    ASSERT_NE(tvx_doc_new(), nullptr);
    folder_ = tvxtest::SandboxDir() + "/fld";
    fs::remove_all(folder_);
    fs::create_directories(folder_);
  }
  void TearDown() override { tvx_app_quit(); }
  std::string MakeDrawing(const std::string& name) {
    std::string path = folder_ + "/" + name;
    AcDbDatabase db(true, true);
    db.setLimmax(AcGePoint2d(420, 297));
    db.setDimscale(1.0);
    EXPECT_EQ(db.saveAs(tvx_from_utf8(path).c_str(), false), Acad::eOk);
    return path;
  }
  static bool Has(const std::string& text, const std::string& part) { return text.find(part) != std::string::npos; }
  std::string folder_;
};

TEST_F(FolderToolCommands, TheNewFolderDialogRefusesBadNamesAndCreatesTheFolder) {
  std::string plan = MakeDrawing("plan.dwg");
  TvxcadRun run = RunTvxcad("newfolder",
                            kOpen +
                                ">> press 116\n>> ok\n>> set 150 a<b\n>> ok\n>> set 150 plan.dwg\n>> ok\n"
                                ">> set 150 図面\n>> key enter\n>> esc\n>> ok\n>> cancel\n",
                            {plan});
  ASSERT_EQ(run.status, 0) << run.transcript;
  const std::string refusal = "[UI] message box \"新規フォルダ作成エラー\": ";
  EXPECT_TRUE(Has(run.transcript, refusal + "ファイル名には次の文字は使えません\\n\\/:*?\"<>| -> OK")) << run.transcript;
  EXPECT_TRUE(Has(run.transcript, refusal + "すでに同一フォルダ名が存在しています。 -> OK")) << run.transcript;
  // Enter and Escape left the dialog open: OK made the folder, Cancel then closed the file dialog.
  EXPECT_TRUE(fs::is_directory(folder_ + "/図面")) << run.transcript;
  EXPECT_FALSE(fs::exists(folder_ + "/a<b"));
  EXPECT_FALSE(Has(run.transcript, "DWGOPEN")) << run.transcript;
}

TEST_F(FolderToolCommands, RegisteredFoldersAreJumpedToAndMissingOnesGreyedAndRemoved) {
  fs::create_directories(folder_ + "/A");
  fs::create_directories(folder_ + "/Gone");
  std::string only = MakeDrawing("A/only.dwg");
  std::string plan = MakeDrawing("plan.dwg");
  TvxcadRun run = RunTvxcad("register",
                            kOpen + ">> set 112 C:\\fld\\A\n>> ok\n" + kArrowClick + ">> menu 32769\n" +
                                ">> set 112 C:\\fld\\Gone\n>> ok\n" + kArrowClick + ">> menu 32769\n>> cancel\n",
                            {plan});
  ASSERT_EQ(run.status, 0) << run.transcript;
  fs::remove_all(folder_ + "/Gone");

  run = RunTvxcad("jump",
                  kOpen + ">> press 133\n>> menu 32774\n" + kArrowClick + ">> menu 32771\n" +
                      ">> press 133\n>> menu 32773\n>> set 112 only.dwg\n>> ok\n(getvar \"DWGNAME\")\n",
                  {plan});
  ASSERT_EQ(run.status, 0) << run.transcript;
  EXPECT_TRUE(Has(run.transcript, "[UI] menu item greyed: 32774")) << run.transcript;
  EXPECT_TRUE(Has(run.transcript, "\"only.dwg\"")) << run.transcript;

  // The removal was kept: the jump menu holds A alone.
  run = RunTvxcad("after", kOpen + ">> press 133\n>> menu 32774\n>> cancel\n", {plan});
  ASSERT_EQ(run.status, 0) << run.transcript;
  EXPECT_TRUE(Has(run.transcript, "[UI] menu item not found: 32774")) << run.transcript;
}

// CP932 bytes of a text.
std::string Ansi(const wchar_t* text) {
  char buffer[300] = {};
  WideCharToMultiByte(932, 0, text, -1, buffer, sizeof(buffer), nullptr, nullptr);
  return buffer;
}

TEST_F(FolderToolCommands, AnOlderRemarksFileIsImportedIntoTheFolderDrawings) {
  std::string plan = MakeDrawing("plan.dwg");
  MakeDrawing("Side.dwg");
  auto record = [](const std::string& name, const std::string& remarks) {
    std::string r(309, '\0');
    r.replace(0, name.size(), name);
    r.replace(268, remarks.size(), remarks);
    return r;
  };
  const std::string file = std::string(309, '\0') + record("plan.dwg", Ansi(L"一階平面")) + record("side.DWG", Ansi(L"側面"));
  ASSERT_EQ(file.size(), 927u);
  tvxtest::WriteFile(folder_ + "/dbl_data.tx6", file);
  TvxcadRun run = RunTvxcad("legacy", kOpen + ">> press 126\n>> msgbox yes\n>> cancel\n", {plan});
  ASSERT_EQ(run.status, 0) << run.transcript;
  EXPECT_TRUE(Has(run.transcript, "備考ﾌｧｲﾙ内の備考ﾃﾞｰﾀを, このﾌｫﾙﾀﾞ内の各図面に埋め込みます.\\nよろしいですか? -> Yes"))
      << run.transcript;
  EXPECT_TRUE(Has(run.transcript, "処理終了しました (2 件) -> OK")) << run.transcript;
  // The summary streams hold the remarks (UTF-16), beside the file under its own name.
  const std::string side = tvxtest::ReadFile(folder_ + "/Side.dwg:\x05SummaryInformation");
  EXPECT_TRUE(Has(side, std::string("\x74\x50\x62\x97", 4))) << side.size();  // 側面
  EXPECT_EQ(tvxtest::ReadFile(folder_ + "/dbl_data.tx6"), file);  // never written
}

}  // namespace
