// The batch's drawing chooser: its template in the open dialog, the stored preview drawn into the
// preview area, the paper-size column, the paper choice kept between openings and the list that
// the file module's chooser hands over.
#include <gtest/gtest.h>

#include <cstring>
#include <filesystem>

#include "mfc/commctrl.h"
#include "plot_chooser.h"
#include "plot_dlg.h"
#include "plot_module.h"
#include "test_support.h"

namespace {

namespace fs = std::filesystem;

void Put32(std::string& b, std::size_t at, std::uint32_t v) {
  if (b.size() < at + 4) b.resize(at + 4, '\0');
  for (int i = 0; i < 4; ++i) b[at + i] = static_cast<char>((v >> (8 * i)) & 0xFF);
}

// A drawing file that holds only a stored preview: 16 x 8 pixels of 8 bits, the left half colour 0
// (black), the right half colour 1 (white).
std::string PreviewFile(const char* release) {
  std::string b(64, '\0');
  std::memcpy(b.data(), release, 6);
  Put32(b, 13, 20);
  std::string pic(40 + 256 * 4 + 16 * 8, '\0');
  Put32(pic, 0, 40);
  Put32(pic, 4, 16);
  Put32(pic, 8, 8);
  pic[12] = 1;
  pic[14] = 8;
  pic[40 + 4] = pic[40 + 5] = pic[40 + 6] = static_cast<char>(255);
  for (int row = 0; row < 8; ++row)
    for (int col = 8; col < 16; ++col) pic[40 + 1024 + row * 16 + col] = 1;
  Put32(b, 51, static_cast<std::uint32_t>(b.size()));
  Put32(b, 55, static_cast<std::uint32_t>(pic.size()));
  return b + pic;
}

void SaveDrawing(const std::string& path, double x, double y, double scale) {
  AcDbDatabase db(true, false);
  db.setLimmax(AcGePoint2d(x, y));
  db.setDimscale(scale);
  ASSERT_EQ(db.saveAs(tvx_to_windows(path).c_str()), Acad::eOk);
}

struct Seen {
  bool previewShown = false;
  std::vector<TvxGdiOp> previewOps;
  RECT previewClient{};
  std::vector<std::string> buttonOps;  // what the template drew at the paper-size button
  std::vector<std::wstring> sizes;  // the paper-size column per item
  int again = -2;
  bool details = false;
  std::wstring ok, cancel;
};

// Takes what the chooser shows each time the user confirms; the first confirmation is refused.
class SeeingChooser : public CExDlg {
 public:
  explicit SeeingChooser(CMyPlot* plot) : CExDlg(plot) {}
  BOOL OnFileNameOK() override {
    Seen s;
    HWND host = ::GetParent(m_hWnd);
    s.previewShown = ::IsWindowVisible(m_hPreview) != FALSE;
    s.previewOps = tvx_window_paint_ops(m_hPreview);
    ::GetClientRect(m_hPreview, &s.previewClient);
    for (const TvxGdiOp& op : tvx_window_paint_ops(m_hWnd))
      if (op.kind == "DrawFrameControl" || op.kind == "DrawIcon")
        s.buttonOps.push_back(op.kind + " " + std::to_string(op.rc.left) + "," + std::to_string(op.rc.top));
    HWND list = ::GetDlgItem(::GetDlgItem(host, kFileDlgView), kFileDlgList);
    s.details = ::IsWindowVisible(::GetWindow(list, GW_CHILD)) != FALSE;
    int columns = static_cast<int>(::SendMessageW(::GetWindow(list, GW_CHILD), HDM_GETITEMCOUNT, 0, 0));
    for (int i = 0; i < static_cast<int>(::SendMessageW(list, LVM_GETITEMCOUNT, 0, 0)); ++i) {
      wchar_t text[64] = L"";
      LVITEMW it{};
      it.iSubItem = columns - 1;
      it.pszText = text;
      it.cchTextMax = 64;
      ::SendMessageW(list, LVM_GETITEMTEXTW, static_cast<WPARAM>(i), reinterpret_cast<LPARAM>(&it));
      s.sizes.push_back(text);
    }
    s.again = ShowPaperSizeColumn();
    s.ok = tvx_window_text(::GetDlgItem(host, IDOK));
    s.cancel = tvx_window_text(::GetDlgItem(host, IDCANCEL));
    seen.push_back(s);
    return seen.size() == 1;
  }
  std::vector<Seen> seen;
};

class PlotChooser : public ::testing::Test {
 protected:
  void SetUp() override {
    tvx_app_start();
    ASSERT_NE(tvx_doc_new(), nullptr);
    dir_ = tvxtest::SandboxDir() + "/chooser";
    fs::create_directories(dir_);
    tvxtest::WriteFile(dir_ + "/pic.dwg", PreviewFile("AC1015"));
    tvxtest::WriteFile(dir_ + "/old.dwg", PreviewFile("AC1009"));
    SaveDrawing(dir_ + "/sheet.dwg", 840, 594, 2);
    SaveDrawing(dir_ + "/square.dwg", 100, 100, 2);
    folder_ = tvx_to_windows(dir_);
    SetCurrentDirectoryW(folder_.c_str());
    tvx_ui_clear_events();
    tvx_transcript_clear();
  }
  void TearDown() override { tvx_app_quit(); }
  std::string dir_;
  std::wstring folder_;
};

TEST_F(PlotChooser, PreviewPaperColumnAndChoiceOfTheChosenDrawings) {
  Tvx_ChooserPaperChoice() = 1;
  CMyPlot plot(nullptr);
  SeeingChooser chooser(&plot);
  // The paper-size button sits where the toolbar's right end was.
  for (const wchar_t* e : {L"select 1120 pic.dwg", L"mouse left 出力する図面を選択（※複数選択可） 400,16", L"ok",
                           L"select 1120 old.dwg", L"press 1052", L"ok"})
    tvx_ui_queue_event(e);
  ASSERT_EQ(chooser.DoModal(), IDOK) << tvx_to_utf8(tvx_transcript());
  ASSERT_EQ(chooser.seen.size(), 2u) << tvx_to_utf8(tvx_transcript());
  const Seen& first = chooser.seen[0];
  EXPECT_EQ(first.ok, L"出力");
  EXPECT_EQ(first.cancel, L"戻る");
  // Fitted to the preview's width, centred, black and white swapped.
  ASSERT_TRUE(first.previewShown);
  const TvxGdiOp* picture = nullptr;
  for (const TvxGdiOp& op : first.previewOps)
    if (op.kind == "StretchDIBits") picture = &op;
  ASSERT_NE(picture, nullptr);
  const RECT& client = first.previewClient;
  ASSERT_GT(client.right, 16);
  EXPECT_EQ(picture->rc.left, 0);
  EXPECT_EQ(picture->rc.right, client.right);
  EXPECT_EQ(picture->rc.bottom - picture->rc.top, MulDiv(8, client.right, 16));
  EXPECT_EQ(picture->rc.top, (client.bottom - (picture->rc.bottom - picture->rc.top)) / 2);
  ASSERT_TRUE(picture->image);
  ASSERT_EQ(picture->imageW, 16);
  const std::vector<BYTE>& px = *picture->image;
  EXPECT_EQ(px[0], 255);          // left half: black shown white
  EXPECT_EQ(px[15 * 4], 0);       // right half: white shown black
  // The column: "A3横 1/2" for 840 x 594 at scale 2, no size for 100 x 100, nothing for files that
  // are no drawings; a second press fills nothing more.
  EXPECT_TRUE(first.details);
  EXPECT_EQ(first.sizes, (std::vector<std::wstring>{L"", L"", L"A3横 1/2", L"?    1/2"}));
  EXPECT_EQ(first.again, 0);
  // The button and its icon, 4 right of and 2 below its corner.
  EXPECT_EQ(first.buttonOps, (std::vector<std::string>{"DrawFrameControl 388,5", "DrawIcon 392,7"}));
  // A drawing older than the stored previews shows none.
  EXPECT_FALSE(chooser.seen[1].previewShown);

  EXPECT_EQ(plot.m_nFileCount, 1);
  EXPECT_EQ(std::wstring(plot.m_strBatchFolder), folder_);
  EXPECT_EQ(std::wstring(plot.m_batchFiles[0]), L"old.dwg");
  EXPECT_EQ(plot.m_bFixedPaper, 0);
  // The next chooser starts with the choice made in this one.
  EXPECT_EQ(CExDlg(&plot).m_nPaperChoice, 0);
  Tvx_ChooserPaperChoice() = 1;
}

}  // namespace
