// DRNOPEN's script branch: the script it writes, the read-only answer, and the register values
// the opened documents take.
#include <fstream>

#include "drn_session.h"
#include "win/worktemp.h"

namespace {

using drntest::DrnSession;

std::string Script() {
  wchar_t temp[256] = L"";
  acedGetEnv(L"TempDirectory", temp, 256);
  // The script lies in the run's own folder inside the temporary folder.
  return tvxtest::ReadFile(drntest::Posix(tvx_private_work_folder(temp) + L"\\DWGOPEN.SCR"));
}

std::string Utf16(const std::string& utf8) {
  std::wstring w = tvx_from_utf8(utf8);
  std::string out = "\xFF\xFE";
  for (wchar_t c : w) {
    if (c == L'\n') {
      out += std::string("\r\0", 2);
    }
    out += static_cast<char>(c & 0xFF);
    out += static_cast<char>((c >> 8) & 0xFF);
  }
  return out;
}

void SaveDrawing(const std::wstring& path) {
  AcDbDatabase db(true, true);
  ASSERT_EQ(db.saveAs(path.c_str(), false), Acad::eOk);
}

class DrnFetch : public DrnSession {
 protected:
  void SetUp() override {
    DrnSession::SetUp();
    drntest::Install();
    std::filesystem::create_directories(drntest::Posix(L"C:\\dwg"));
    drntest::SetValue(L"ActiveX", L"DbName", L"ZUMEN");
  }
};

TEST_F(DrnFetch, WithoutAListTheResultIsTheOneDrawing) {
  SaveDrawing(L"C:\\dwg\\A.dwg");
  drntest::SetValue(L"ActiveX", L"Lot", L"-99");
  drntest::SetValue(L"ActiveX", L"FileID", L"7");
  Server("LoadFile: 選択中 | C:\\dwg\\A.dwg\n");
  Run(L"DRNOPEN\n");
  EXPECT_EQ(Script(), Utf16("_.OPEN\n\"C:\\dwg\\A.dwg\"\n"));
  EXPECT_EQ(drntest::Values(L"ActiveX", {L"FileName00"}), "FileName00=7,C:\\dwg\\A.dwg");
  AcApDocument* doc = acDocManager->curDocument();
  EXPECT_STREQ(doc->fileName(), L"C:\\dwg\\A.dwg") << Transcript();
  EXPECT_EQ(DocValue(doc, L"DrnID"), "7");
  EXPECT_EQ(DocValue(doc, L"DrnMDB"), "ZUMEN");
  EXPECT_EQ(DocValue(doc, L"DrnFN"), "C:\\dwg\\A.dwg");
}

// The server's names go into the script between quotes: one with a line end or a quote would
// start a line of its own there, run as a command. It is reported NG and left out.
TEST_F(DrnFetch, ANameThatIsNoSingleScriptLineIsLeftOut) {
  SaveDrawing(L"C:\\dwg\\A.dwg");
  drntest::SetValue(L"ActiveX", L"Lot", L"3");
  drntest::SetValue(L"ActiveX", L"FileName00", L"11,C:\\dwg\\A.dwg");
  drntest::SetValue(L"ActiveX", L"FileName01", L"12,C:\\dwg\\B.dwg\n(command \"SHELL\" \"x\")\n");
  drntest::SetValue(L"ActiveX", L"FileName02", L"13,C:\\dwg\\C\".dwg");
  Server("LoadFile: C:\\dwg\\A.dwg\n");
  Run(L"DRNOPEN\n");
  EXPECT_EQ(Script(), Utf16("_.OPEN\n\"C:\\dwg\\A.dwg\"\n"));
  for (const char* line : {"\n[C:\\dwg\\B.dwg?(command \"SHELL\" \"x\")?] [NG] ﾌｧｲﾙ名に改行が含まれています",
                           "\n[C:\\dwg\\C\".dwg] [NG] ﾌｧｲﾙ名に\"が含まれています"})
    EXPECT_NE(Transcript().find(line), std::string::npos) << line << "\n" << Transcript();
}

TEST_F(DrnFetch, AListOpensEachWithItsAnswerAndItsOwnId) {
  SaveDrawing(L"C:\\dwg\\A.dwg");
  SaveDrawing(L"C:\\dwg\\B.dwg");
  chmod(drntest::Posix(L"C:\\dwg\\B.dwg").c_str(), 0444);
  drntest::SetValue(L"ActiveX", L"Lot", L"3");
  drntest::SetValue(L"ActiveX", L"FileName00", L"11,C:\\dwg\\A.dwg");
  drntest::SetValue(L"ActiveX", L"FileName01", L"12,C:\\dwg\\B.dwg");
  drntest::SetValue(L"ActiveX", L"FileName02", L"13,C:\\dwg\\gone.dwg");
  Server("LoadFile: C:\\dwg\\A.dwg\n");
  Run(L"DRNOPEN\n");
  EXPECT_EQ(Script(), Utf16("_.OPEN\n\"C:\\dwg\\A.dwg\"\n_.OPEN\n\"C:\\dwg\\B.dwg\"\nY\n_.OPEN\n\"C:\\dwg\\gone.dwg\"\n"));
  std::map<std::string, std::string> ids;
  AcApDocumentIterator* it = acDocManager->newAcApDocumentIterator();
  for (; !it->done(); it->step()) ids[tvx_to_utf8(it->document()->fileName())] = DocValue(it->document(), L"DrnID");
  delete it;
  EXPECT_EQ(ids["C:\\dwg\\A.dwg"], "11") << Transcript();
  EXPECT_EQ(ids["C:\\dwg\\B.dwg"], "12");
  // SDI takes only the first (one no document holds open).
  SaveDrawing(L"C:\\dwg\\C.dwg");
  drntest::SetValue(L"ActiveX", L"FileName00", L"14,C:\\dwg\\C.dwg");
  Run(L"SDI 1\n");
  Server("LoadFile: C:\\dwg\\C.dwg\n");
  Run(L"DRNOPEN\n");
  EXPECT_EQ(Script(), Utf16("_.OPEN\n\"C:\\dwg\\C.dwg\"\n"));
}

}  // namespace
