// What the open dialog (TvxFileMode 1) does to its entries in the console host: embedding remarks,
// refreshing the drawings' information, renaming, the shell's context menu and the thumbnails.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <string>

#include "host.h"
#include "test_support.h"
#include "tvxcad_run.h"

namespace {

namespace fs = std::filesystem;
using edittest::EzdxfAudit;
using edittest::RunTvxcad;
using edittest::TvxcadRun;

const std::string kOpenHere = "(tvx_setcfgcmn \"TvxFileMode\" \"1\")\nTVX_OPEN\n>> set 112 C:\\acts\n>> ok\n";

// Creation, last access, last write. The last access is left out of the comparison: showing a
// drawing's remarks when it is selected reads the file, which moves it on this file system.
struct Times {
  FILETIME t[3]{};
  bool operator==(const Times& o) const {
    for (int i : {0, 2})
      if (t[i].dwLowDateTime != o.t[i].dwLowDateTime || t[i].dwHighDateTime != o.t[i].dwHighDateTime) return false;
    return true;
  }
};

class FileDialogEntries : public ::testing::Test {
 protected:
  void SetUp() override {
    // The thumbnail dialog opens in the view an earlier case's run left in the registry.
    fs::remove(tvxtest::SandboxDir() + "/tvxcad-registry.db");
    tvx_app_start();
    ASSERT_NE(tvx_doc_new(), nullptr);
    folder_ = tvxtest::SandboxDir() + "/acts";
    fs::remove_all(folder_);
    fs::create_directories(folder_);
  }
  void TearDown() override { tvx_app_quit(); }

  // An A3 drawing at 1:1 whose times lie in the past.
  std::string MakeDrawing(const std::string& name, const std::string& folder = "") {
    std::string path = (folder.empty() ? folder_ : folder) + "/" + name;
    AcDbDatabase db(true, true);
    db.setLimmax(AcGePoint2d(420, 297));
    db.setDimscale(1.0);
    EXPECT_EQ(db.saveAs(tvx_from_utf8(path).c_str(), false), Acad::eOk);
    HANDLE h = CreateFileW(tvx_to_windows(path).c_str(), FILE_WRITE_ATTRIBUTES, 0, nullptr, OPEN_EXISTING, 0, nullptr);
    FILETIME old[3] = {{0x10000000, 0x01D00000}, {0x20000000, 0x01D10000}, {0x30000000, 0x01D20000}};
    EXPECT_TRUE(SetFileTime(h, &old[0], &old[1], &old[2]));
    CloseHandle(h);
    return path;
  }
  static Times TimesOf(const std::string& path) {
    Times out;
    HANDLE h = CreateFileW(tvx_to_windows(path).c_str(), GENERIC_READ, FILE_SHARE_READ, nullptr, OPEN_EXISTING, 0,
                           nullptr);
    EXPECT_TRUE(GetFileTime(h, &out.t[0], &out.t[1], &out.t[2]));
    CloseHandle(h);
    return out;
  }
  static std::string Show(const Times& t) {
    std::string s;
    for (const FILETIME& f : t.t) s += std::to_string(f.dwHighDateTime) + ":" + std::to_string(f.dwLowDateTime) + " ";
    return s;
  }
  static bool Has(const std::string& text, const std::string& part) { return text.find(part) != std::string::npos; }
  // Whether the summary stream beside the file holds the text (its properties are UTF-16).
  static bool StreamHas(const std::string& path, const std::string& text) {
    std::wstring wide = tvx_from_utf8(text);
    std::string bytes;
    for (wchar_t c : wide) {
      bytes += static_cast<char>(c & 0xFF);
      bytes += static_cast<char>((c >> 8) & 0xFF);
    }
    return Has(tvxtest::ReadFile(path + ":\x05SummaryInformation"), bytes);
  }
  // The remarks record's group-300 text as ezdxf reads it from the drawing saved as DXF; "" without
  // ezdxf.
  std::string EzdxfRecord(const std::string& drawing) {
    TvxcadRun run = RunTvxcad("readback", "", {drawing});
    EXPECT_EQ(run.status, 0) << run.transcript;
    EXPECT_EQ(EzdxfAudit(run.dxf), "");
    if (tvxtest::EzdxfPython().empty()) return "";
    std::string out;
    int rc = tvxtest::RunEzdxf("record",
                               "import sys, ezdxf\n"
                               "doc = ezdxf.readfile(sys.argv[1])\n"
                               "x = doc.rootdict['TVXSYSVAR']['TVX_SUMMARY']\n"
                               "t = [v for c, v in x.tags if c == 300][0]\n"
                               "sys.stdout.buffer.write(t.rstrip().encode('utf-8'))\n",
                               run.dxf, out);
    EXPECT_EQ(rc, 0) << out;
    return out;
  }
  std::string folder_;
};

TEST_F(FileDialogEntries, EmbeddingWritesTheRecordAndTheStreamAndKeepsTheFile) {
  const std::string plan = MakeDrawing("plan.dwg");
  const Times before = TimesOf(plan);
  TvxcadRun run = RunTvxcad("embed", kOpenHere + ">> select 110 plan.dwg\n>> set 118 \"埋め込んだ備考\"\n>> press 124\n"
                                                 ">> select 110 plan.dwg\n>> inspect \"TVX標準管理 - 図面を選択\"\n"
                                                 ">> cancel\n");
  ASSERT_EQ(run.status, 0) << run.transcript;
  // Selected again, the drawing shows what it now holds.
  EXPECT_TRUE(Has(run.transcript, "\"埋め込んだ備考\" id 118")) << run.transcript;
  EXPECT_TRUE(before == TimesOf(plan)) << Show(before) << " / " << Show(TimesOf(plan));
  EXPECT_FALSE(fs::exists(folder_ + "/plan.bak"));
  EXPECT_TRUE(StreamHas(plan, "埋め込んだ備考"));
  EXPECT_TRUE(StreamHas(plan, "A3横 1/1"));
  const std::string record = EzdxfRecord(plan);
  if (!record.empty()) EXPECT_EQ(record, "TVX2000BIKOU>>A3横 1/1" + std::string(8, ' ') + "<<埋め込んだ備考");

  // A drawing that cannot be read keeps its bytes and times, and gets neither stream nor backup.
  tvxtest::WriteFile(folder_ + "/junk.dwg", "AC1032 but nothing else");
  const Times junkBefore = TimesOf(folder_ + "/junk.dwg");
  run = RunTvxcad("embedjunk", kOpenHere + ">> select 110 junk.dwg\n>> set 118 \"備考\"\n>> press 124\n>> cancel\n");
  ASSERT_EQ(run.status, 0) << run.transcript;
  EXPECT_EQ(tvxtest::ReadFile(folder_ + "/junk.dwg"), "AC1032 but nothing else");
  EXPECT_TRUE(junkBefore == TimesOf(folder_ + "/junk.dwg"));
  EXPECT_FALSE(fs::exists(folder_ + "/junk.bak"));
  EXPECT_FALSE(fs::exists(folder_ + "/junk.dwg:\x05SummaryInformation"));
}

TEST_F(FileDialogEntries, RefreshFillsTheStreamsOfReadableDrawingsOnly) {
  const std::string plan = MakeDrawing("plan.dwg");
  tvxtest::WriteFile(folder_ + "/junk.dwg", "AC1032 but nothing else");
  ASSERT_FALSE(fs::exists(plan + ":\x05SummaryInformation"));
  TvxcadRun run = RunTvxcad("refresh", kOpenHere + ">> select 110 plan.dwg\n>> press 131\n"
                                                   ">> select 110 junk.dwg\n>> press 131\n>> cancel\n");
  ASSERT_EQ(run.status, 0) << run.transcript;
  EXPECT_TRUE(StreamHas(plan, "A3横 1/1")) << run.transcript;
  EXPECT_FALSE(fs::exists(folder_ + "/junk.dwg:\x05SummaryInformation"));
}

TEST_F(FileDialogEntries, ALabelEditRenamesTheFileUnlessOnlyTheCaseChanges) {
  MakeDrawing("plan.dwg");
  fs::create_directories(folder_ + "/Sub");
  MakeDrawing("inner.dwg", folder_ + "/Sub");
  // Rows: the folder, then the drawing. The tree knows the folder from the visit before the
  // rename, and opens it under its new name.
  TvxcadRun run = RunTvxcad("rename", kOpenHere + ">> dblclick 110 Sub\n>> press 115\n"
                                                  ">> edit 110 1 0 PLAN.DWG\n>> edit 110 1 0 \" renamed.dwg \"\n"
                                                  ">> edit 110 0 0 Parts\n>> dblclick 110 Parts\n"
                                                  ">> set 112 inner.dwg\n>> ok\n(getvar \"DWGPREFIX\")\n");
  ASSERT_EQ(run.status, 0) << run.transcript;
  std::vector<std::string> names;
  for (const auto& e : fs::directory_iterator(folder_)) names.push_back(e.path().filename().string());
  std::sort(names.begin(), names.end());
  EXPECT_EQ(names, (std::vector<std::string>{"Parts", "renamed.dwg"}));
  EXPECT_TRUE(Has(run.transcript, "\"C:\\\\acts\\\\Parts\\\\\"")) << run.transcript;
}

TEST_F(FileDialogEntries, TheShellsOpenOnADrawingClosesTheDialogAsCancel) {
  MakeDrawing("plan.dwg");
  tvxtest::WriteFile(folder_ + "/notes.txt", "text");
  // On a text file the dialog stays and opens what is chosen next.
  TvxcadRun run = RunTvxcad("menus", kOpenHere + ">> set 120 \"すべてのﾌｧｲﾙ(*.*)\"\n>> rclick 110 notes.txt\n>> menu 開く(O)\n"
                                                 ">> rclick 111\n>> menu プロパティ(R)\n"
                                                 ">> rclick 110 plan.dwg\n>> menu 開く(O)\n"
                                                 "(getvar \"DWGNAME\")\n");
  ASSERT_EQ(run.status, 0) << run.transcript;
  EXPECT_TRUE(Has(run.transcript, "[UI] shell open \"C:\\acts\\notes.txt\"")) << run.transcript;
  EXPECT_TRUE(Has(run.transcript, "[UI] shell properties \"C:\\acts\"")) << run.transcript;
  EXPECT_TRUE(Has(run.transcript, "[UI] shell open \"C:\\acts\\plan.dwg\"")) << run.transcript;
  EXPECT_FALSE(Has(run.transcript, "TVX_MDIOPEN")) << run.transcript;
  EXPECT_FALSE(Has(run.transcript, "\"plan.dwg\"")) << run.transcript;
}

TEST_F(FileDialogEntries, AThumbnailChosenByDoubleClickOpensItsDrawing) {
  MakeDrawing("a.dwg");
  MakeDrawing("plan.dwg");
  fs::create_directories(folder_ + "/Sub");
  MakeDrawing("inner.dwg", folder_ + "/Sub");
  // Tiles in the list's order: Sub, a.dwg, plan.dwg. A folder tile chosen with OK goes into it.
  const std::string picture = tvxtest::SandboxDir() + "/tiles.png";
  TvxcadRun run = RunTvxcad("thumbs", kOpenHere + ">> press 151\n>> press 179\n>> snapshot ｻﾑﾈｲﾙで選択 " + picture +
                                                  "\n>> select 177 0\n>> inspect ｻﾑﾈｲﾙで選択\n>> ok\n"
                                                  ">> press 151\n>> press 179\n>> dblclick 178 0\n"
                                                  "(getvar \"DWGNAME\")\n");
  ASSERT_EQ(run.status, 0) << run.transcript;
  EXPECT_TRUE(Has(run.transcript, "\"Sub\" id 175")) << run.transcript;
  EXPECT_TRUE(Has(run.transcript, "\"inner.dwg\"")) << run.transcript;
  // In the compact view the folder tile shows the folder icon's yellow, the drawing tiles their
  // previews fitted into black image boxes (128 x 90, black left at both sides of each preview) left
  // of their texts.
  const std::string check = tvxtest::WriteFile(tvxtest::SandboxDir() + "/tiles.py",
                                               "from PIL import Image\n"
                                               "im = Image.open('" + picture + "').convert('RGB')\n"
                                               "px = list(im.getdata())\n"
                                               "boxes = list(im.crop((0, 0, 146, 340)).getdata())\n"
                                               "print('folder', px.count((240, 200, 80)) > 0, 'images', "
                                               "boxes.count((0, 0, 0)) >= 2 * 2 * 90)\n");
  std::string out;
  if (FILE* p = popen(("/usr/bin/python3 " + check + " 2>&1").c_str(), "r")) {
    char buf[256];
    while (fgets(buf, sizeof buf, p)) out += buf;
    pclose(p);
  }
  EXPECT_EQ(out, "folder True images True\n");

  // The dialog opens in the view it was left in, and a switch of the view keeps the chosen tile.
  run = RunTvxcad("thumbs2", kOpenHere + ">> press 151\n>> select 178 2\n>> press 179\n>> ok\n"
                                         "(getvar \"DWGNAME\")\n");
  ASSERT_EQ(run.status, 0) << run.transcript;
  EXPECT_TRUE(Has(run.transcript, "\"plan.dwg\"")) << run.transcript;
  // Cancel hands nothing over.
  run = RunTvxcad("thumbs3", kOpenHere + ">> press 151\n>> select 178 2\n>> cancel\n>> cancel\n"
                                         "(getvar \"DWGNAME\")\n");
  ASSERT_EQ(run.status, 0) << run.transcript;
  EXPECT_FALSE(Has(run.transcript, "\"plan.dwg\"")) << run.transcript;
}

}  // namespace

// The preview pane shows the selected drawing's own preview: what the drawing held when it was saved.
TEST_F(FileDialogEntries, ThePreviewPaneShowsTheSelectedDrawingsPicture) {
  {
    AcDbDatabase db(true, true);
    AcDbBlockTableRecord* ms = nullptr;
    ASSERT_EQ(acdbOpenObject(ms, db.modelSpaceId(), AcDb::kForWrite), Acad::eOk);
    auto* c = new AcDbCircle(AcGePoint3d(200, 150, 0), AcGeVector3d::kZAxis, 100);
    c->setColorIndex(1);
    EXPECT_EQ(ms->appendAcDbEntity(c), Acad::eOk);
    c->close();
    ms->close();
    ASSERT_EQ(db.saveAs(tvx_from_utf8(folder_ + "/round.dwg").c_str(), false), Acad::eOk);
  }
  const std::string picture = tvxtest::SandboxDir() + "/pane.png";
  TvxcadRun run = RunTvxcad("pane", kOpenHere + ">> select 110 round.dwg\n>> snapshot \"TVX標準管理 - 図面を選択\" " +
                                                picture + "\n>> cancel\n");
  ASSERT_EQ(run.status, 0) << run.transcript;
  const std::string check = tvxtest::WriteFile(tvxtest::SandboxDir() + "/pane.py",
                                               "from PIL import Image\n"
                                               "px = list(Image.open('" + picture + "').convert('RGB').getdata())\n"
                                               "print('red', px.count((255, 0, 0)) > 100, 'black', "
                                               "px.count((0, 0, 0)) > 5000)\n");
  std::string out;
  if (FILE* p = popen(("/usr/bin/python3 " + check + " 2>&1").c_str(), "r")) {
    char buf[256];
    while (fgets(buf, sizeof buf, p)) out += buf;
    pclose(p);
  }
  EXPECT_EQ(out, "red True black True\n");
}
