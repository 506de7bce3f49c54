// What the section-property command tests share: a sandbox folder found as the GUI module's (so that
// the material table is the sandbox's), the ANSI report files read back, the report's placed lines
// counted, and drawings whose profiles carry an object scale of their own.
#pragma once

#include <unistd.h>

#include <filesystem>
#include <fstream>

#include "tvxcad_run.h"

namespace edittest {

// Work and report files are in the ANSI code page; CR LF read as LF.
inline std::string ReadCp932(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  std::wstring wide(bytes.size() + 1, L'\0');
  const int n = MultiByteToWideChar(932, 0, bytes.data(), static_cast<int>(bytes.size()), wide.data(),
                                    static_cast<int>(wide.size()));
  wide.resize(n > 0 ? n : 0);
  std::string text = tvx_to_utf8(wide), lf;
  for (size_t i = 0; i < text.size(); ++i)
    if (!(text[i] == '\r' && i + 1 < text.size() && text[i + 1] == '\n')) lf += text[i];
  return lf;
}

// The report's lines that hold more than blanks: one TEXT each when placed.
inline size_t PlacedLineCount(const std::string& report) {
  size_t lines = 0;
  for (size_t at = 0, next; at < report.size(); at = next + 1) {
    next = report.find('\n', at);
    if (next == std::string::npos) next = report.size();
    lines += report.find_first_not_of(' ', at) < next;
  }
  return lines;
}

// Runs from a support folder holding an empty "tvxgui.arx": the GUI module is looked for first in
// the current folder, so the cfg folder beside it is the sandbox's.
class SectionCommandTest : public TvxcadTest {
 protected:
  void SetUp() override {
    TvxcadTest::SetUp();
    support_ = tvxtest::SandboxDir() + "/support";
    std::filesystem::create_directories(support_ + "/cfg");
    tvxtest::WriteFile(support_ + "/tvxgui.arx", "");
    char cwd[4096];
    saved_ = getcwd(cwd, sizeof cwd) ? cwd : ".";
    ASSERT_EQ(chdir(support_.c_str()), 0);
    temp_ = tvxtest::SandboxDir() + "/tmp";
  }
  void TearDown() override {
    if (chdir(saved_.c_str()) != 0) ADD_FAILURE() << "chdir back";
    TvxcadTest::TearDown();
  }

  // A work or report file of the runs, in the temporary folder itself.
  std::string WorkFile(const std::string& name) const { return temp_ + "/" + name; }
  // Forgets the work files of earlier runs.
  void ClearWork() const {
    std::error_code ec;
    for (const char* name : {"inrt.txt", "inrt3d.txt", "inrt.dat", "inrt.ret", "result.dat"})
      std::filesystem::remove(WorkFile(name), ec);
  }
  // The folders the runs left in the temporary folder, each with a trailing "/".
  std::vector<std::string> LeftInTemp() const {
    std::vector<std::string> left;
    std::error_code ec;
    for (const auto& e : std::filesystem::directory_iterator(temp_, ec))
      if (e.is_directory()) left.push_back(e.path().filename().string() + "/");
    return left;
  }

  std::string support_, saved_, temp_;
};

// Model space of the current drawing gets the rectangle with the object-scale text (the
// application registered on first use); the caller adds more and saves.
inline void AddScaledRectangle(double x0, double y0, double x1, double y1, const wchar_t* scale) {
  AcDbDatabase* db = acDocManager->curDocument()->database();
  AcDbRegAppTable* table = nullptr;
  ASSERT_EQ(db->getRegAppTable(table, AcDb::kForWrite), Acad::eOk);
  if (!table->has(L"TVXOBJSC")) {
    auto* record = new AcDbRegAppTableRecord();
    record->setName(L"TVXOBJSC");
    AcDbObjectId appId;
    EXPECT_EQ(table->add(appId, record), Acad::eOk);
    record->close();
  }
  table->close();
  auto* rect = new AcDbPolyline();
  const double corners[4][2] = {{x0, y0}, {x1, y0}, {x1, y1}, {x0, y1}};
  for (int i = 0; i < 4; ++i) rect->addVertexAt(i, AcGePoint2d(corners[i][0], corners[i][1]));
  rect->setClosed(true);
  resbuf* xdata = acutBuildList(1001, L"TVXOBJSC", 1000, scale, RTNONE);
  rect->setXData(xdata);
  acutRelRb(xdata);
  AcDbBlockTableRecord* ms = nullptr;
  ASSERT_EQ(acdbOpenObject(ms, db->modelSpaceId(), AcDb::kForWrite), Acad::eOk);
  ms->appendAcDbEntity(rect);
  rect->close();
  ms->close();
}

}  // namespace edittest
