// Dialog 144 on its own: Enter stepping through the entries, printing through WordPad and its
// failure message, the report path.
#include <filesystem>

#include "edit_unit_fixture.h"
#include "inertia_dialog.h"

namespace {

class InertiaDialog : public edittest::EditUnit {
 protected:
  void SetUp() override {
    edittest::EditUnit::SetUp();
    tvx_shell_set_result(42);
    auto* outline = new AcDbPolyline(4);
    const AcGePoint2d corners[] = {{0, 0}, {100, 0}, {100, 50}, {0, 50}};
    for (unsigned i = 0; i < 4; ++i) outline->addVertexAt(i, corners[i]);
    outline->setClosed(true);
    AcDbVoidPtrArray curves, regions;
    curves.append(outline);
    ASSERT_EQ(AcDbRegion::createFromCurves(curves, regions), Acad::eOk);
    delete outline;
    region_ = Add(static_cast<AcDbRegion*>(regions[0]));
  }
  void TearDown() override {
    tvx_shell_set_result(42);
    edittest::EditUnit::TearDown();
  }
  // The extruded rectangle in the dialog, driven by the events.
  CString Show(const std::wstring& events, CInertiaDlg& dlg) {
    dlg.SetRegions({region_}, {}, AcGePoint3d::kOrigin);
    dlg.SetInputs(1, 1, L"1.0", L"", -1);
    tvx_events_push(events);
    dlg.DoModal();
    return dlg.GetReportPath();
  }
  AcDbObjectId region_;
};

// Enter in the thickness goes on to the density, in the density on to the results, and on a list
// does nothing; each step takes the text left behind.
TEST_F(InertiaDialog, EnterStepsThroughTheEntries) {
  CInertiaDlg dlg;
  Show(L">> focus 1074\n>> set 1074 3\n>> key return\n>> set 1075 2\n>> key return\n>> key return\n>> ok\n", dlg);
  EXPECT_EQ(std::wstring(dlg.GetThickness()), L"3");
  EXPECT_EQ(std::wstring(dlg.GetDensity()), L"2");
}

TEST_F(InertiaDialog, PrintingThroughWordPad) {
  CInertiaDlg dlg;
  const size_t before = tvx_shell_records().size();
  const CString path = Show(L">> press 1070\n>> cancel\n", dlg);
  EXPECT_EQ(std::wstring(path.Right(11)), L"\\inrt3d.txt");
  const std::vector<TvxShellRecord> records = tvx_shell_records();
  ASSERT_EQ(records.size(), before + 1);
  const TvxShellRecord& rec = records.back();
  EXPECT_EQ(rec.verb, L"open");
  EXPECT_EQ(rec.file, L"wordpad.exe");
  EXPECT_EQ(rec.parameters, L"/p \"" + std::wstring(path) + L"\"");
  EXPECT_EQ(rec.show, SW_SHOWNORMAL);
  EXPECT_TRUE(std::filesystem::exists(tvx_to_posix(std::wstring(path))));

  // A shell result of 32 or less is printed and shown with the verb and the parameters.
  tvx_shell_set_result(SE_ERR_FNF);
  CInertiaDlg failing;
  Show(L">> press 1070\n>> cancel\n", failing);
  const std::wstring message = L"wordpad.exe の起動に失敗しました(2) - [open /p \"" + std::wstring(path) + L"\"]";
  EXPECT_NE(tvx_transcript().find(message), std::wstring::npos) << tvx_to_utf8(tvx_transcript());
  EXPECT_NE(tvx_transcript().find(message + L" -> OK"), std::wstring::npos) << tvx_to_utf8(tvx_transcript());
}

}  // namespace
