// SETTMPL on scripts: the picked frame and the paper outline saved as a template on the frame
// layer, the rest erased for the save only, and the confirmation shown for that save alone.
#include "frame_run.h"

namespace frametest {
namespace {

class SetTemplateCommand : public FrameCommandTest {};

const char kConfirm[] = "現在の図面をﾃﾝﾌﾟﾚｰﾄ図面に登録しました。";

size_t Count(const std::string& text, const std::string& part) {
  size_t n = 0;
  for (size_t at = text.find(part); at != std::string::npos; at = text.find(part, at + 1)) ++n;
  return n;
}

TEST_F(SetTemplateCommand, SavesThePickWithTheOutlineAndBringsTheRestBack) {
  const std::string templ = support_ + "/Template/mine.dwt";
  const std::string later = tvxtest::SandboxDir() + "/later.dwg";
  TvxcadRun run = Run("settmpl", "FRAME\n>> check 1031 1\n>> ok\nLINE 10,10 100,10 \nLINE 10,200 100,200 \n"
                                 "CIRCLE 300,150 20\nTVX_SETTMPL\n10,10\n\n>> file " +
                                     Win(templ) + "\n_.SAVEAS 2018 " + Win(later) + "\n");
  EXPECT_EQ(Count(run.transcript, kConfirm), 1u) << run.transcript;
  Read(run, [](AcDbDatabase* db) {
    auto lines = OpenAll(db, AcDbLine::desc());
    ASSERT_EQ(lines.size(), 2u);
    EXPECT_EQ(CString(lines[0]->tvxLayerName().c_str()).CompareNoCase(L"TVXPAPERFRAME"), 0);
    EXPECT_EQ(CString(lines[1]->tvxLayerName().c_str()).CompareNoCase(L"0"), 0);
    CloseAll(lines);
    auto circles = OpenAll(db, AcDbCircle::desc());
    EXPECT_EQ(circles.size(), 1u);
    CloseAll(circles);
  });
  AcDbDatabase saved(false, true);
  ASSERT_EQ(saved.readDwgFile(tvx_from_utf8(templ).c_str()), Acad::eOk);
  auto all = OpenAll(&saved, AcDbEntity::desc());
  std::vector<std::string> kinds;
  for (AcDbEntity* e : all) kinds.push_back(tvx_to_utf8(e->isA()->name()) + " " + tvx_to_utf8(e->tvxLayerName()));
  CloseAll(all);
  EXPECT_EQ(kinds, (std::vector<std::string>{"AcDbPolyline TVXPAPERSIZE", "AcDbLine TVXPAPERFRAME"}));
}

// The save's answers meet the prompts the host's SAVEAS asks: the replacement question only when
// the template exists, then the measurement and the description; no answer is refused.
TEST_F(SetTemplateCommand, TheSaveAnswersEveryPromptOfTheHostsSaveAs) {
  const std::string templ = support_ + "/Template/twice.dwt";
  const std::string save = "TVX_SETTMPL\n10,10\n\n>> file " + Win(templ) + "\n";
  TvxcadRun run = Run("twice", "LINE 10,10 100,10 \n" + save + save);
  EXPECT_EQ(Count(run.transcript, kConfirm), 2u) << run.transcript;
  EXPECT_EQ(run.transcript.find("オプション キーワードが無効です。"), std::string::npos) << run.transcript;
  EXPECT_TRUE(std::filesystem::exists(templ));
}

TEST_F(SetTemplateCommand, CancelledFileDialogSavesNothingAndRestores) {
  TvxcadRun run = Run("cancelled", "LINE 10,10 100,10 \nCIRCLE 300,150 20\nTVX_SETTMPL\n10,10\n\n>> cancel\n");
  EXPECT_EQ(Count(run.transcript, kConfirm), 0u);
  Read(run, [](AcDbDatabase* db) {
    auto all = OpenAll(db, AcDbEntity::desc());
    EXPECT_EQ(all.size(), 2u);
    for (AcDbEntity* e : all) EXPECT_EQ(CString(e->tvxLayerName().c_str()).CompareNoCase(L"0"), 0);
    CloseAll(all);
  });
}

// Without a paper outline the pick alone is the template; the frame layer is made for it, and the
// template then serves FRAME like any other, scaled to the drawing.
TEST_F(SetTemplateCommand, TemplateOfAPickServesFrameOnANewLayer) {
  const std::string templ = support_ + "/Template/pick.dwt";
  TvxcadRun run = Run("pick", "LINE 0,0 400,0 \nCIRCLE 300,150 20\nTVX_SETTMPL\n10,0\n\n>> file " + Win(templ) + "\n");
  EXPECT_EQ(Count(run.transcript, kConfirm), 1u) << run.transcript;
  Read(run, [](AcDbDatabase* db) {
    auto circles = OpenAll(db, AcDbCircle::desc());
    EXPECT_EQ(circles.size(), 1u);
    CloseAll(circles);
  });
  {
    AcDbDatabase saved(false, true);
    ASSERT_EQ(saved.readDwgFile(tvx_from_utf8(templ).c_str()), Acad::eOk);
    auto all = OpenAll(&saved, AcDbEntity::desc());
    ASSERT_EQ(all.size(), 1u);
    EXPECT_EQ(tvx_to_utf8(all[0]->tvxLayerName()), "TVXPAPERFRAME");
    CloseAll(all);
  }
  run = Run("use", "DIMSCALE 2\nFRAME\n>> set 1051 社内標準\n>> press 1043\n>> select 1061 A3\n>> press 1045\n>> file " +
                       Win(templ) + "\n>> check 1031 1\n>> ok\n");
  Read(run, [](AcDbDatabase* db) {
    EXPECT_DOUBLE_EQ(db->limmax().x, 840);
    auto lines = OpenAll(db, AcDbLine::desc());
    ASSERT_EQ(lines.size(), 1u);
    EXPECT_DOUBLE_EQ(AcDbLine::cast(lines[0])->endPoint().x, 800);
    EXPECT_EQ(tvx_to_utf8(lines[0]->tvxLayerName()), "TVXPAPERFRAME");
    CloseAll(lines);
  });
}

}  // namespace
}  // namespace frametest
