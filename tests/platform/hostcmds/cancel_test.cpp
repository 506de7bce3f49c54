// Esc at any prompt of a host command leaves the drawing exactly as it was: the whole DXF text of
// the drawing (tables, objects, header) is compared, not only the entities, and the command
// stack and undo journal are left clean.
#include <fstream>
#include <sstream>

#include "hostcmds_fixture.h"

using namespace hctest;

namespace {

// The whole drawing as DXF text, without the handle seed: a cancelled command may use up
// handles, as the host does, without changing anything else.
std::string DxfText() {
  std::string path = tvxtest::SandboxDir() + "/cancel.dxf";
  std::wstring win = tvx_from_utf8(path);
  EXPECT_EQ(Db()->dxfOut(win.c_str()), Acad::eOk);
  std::ifstream in(path, std::ios::binary);
  std::stringstream buf;
  buf << in.rdbuf();
  std::string text = buf.str();
  size_t at = text.find("$HANDSEED\r\n");
  if (at != std::string::npos) {
    size_t end = text.find("\r\n", text.find("\r\n", text.find("\r\n", at) + 2) + 2);
    text.erase(at, end - at);
  }
  return text;
}

std::vector<std::wstring> Words(const std::wstring& s) {
  std::vector<std::wstring> out;
  std::wstring cur;
  for (wchar_t c : s) {
    if (c == L'\n') {
      out.push_back(cur);
      cur.clear();
    } else {
      cur += c;
    }
  }
  return out;
}

// The first line where two DXF texts differ, with the group code before it.
std::string FirstDifference(const std::string& a, const std::string& b) {
  std::istringstream ia(a), ib(b);
  std::string la, lb, prev;
  for (int line = 1;; ++line) {
    bool ea = !std::getline(ia, la), eb = !std::getline(ib, lb);
    if (ea && eb) return "";
    if (ea || eb || la != lb)
      return "line " + std::to_string(line) + " after \"" + prev + "\": \"" + (ea ? "<end>" : la) + "\" != \"" +
             (eb ? "<end>" : lb) + "\"";
    prev = la;
  }
}

struct CancelCase {
  const char* name;
  std::wstring setup;
  std::wstring script;  // one answer per line; the work lands on the last line
  std::wstring finish;  // what ends the command after its work (Enter for repeating prompts)
};

const std::wstring kSquare = L"LINE\n0,0\n10,0\n10,10\n0,10\nC\n";
const std::wstring kCorner = L"LINE\n0,0\n10,0\n\nLINE\n0,0\n0,10\n\n";
const std::wstring kCross = L"LINE\n-5,0\n10,0\n\nLINE\n0,-5\n0,10\n\n";
const std::wstring kTwoLines = L"LINE\n0,0\n10,0\n\nLINE\n0,5\n10,5\n\n";

// Every command whose work only lands on its last answer.
const std::vector<CancelCase> kCases = {
    {"circle", L"", L"CIRCLE\n0,0\n5\n"},
    {"circle 3p", L"", L"CIRCLE\n3P\n0,0\n10,0\n5,5\n"},
    {"arc", L"", L"ARC\n0,0\n5,5\n10,0\n"},
    {"rectang", L"", L"RECTANG\n0,0\n10,5\n"},
    {"polygon", L"", L"POLYGON\n6\n0,0\nI\n5\n"},
    {"ellipse", L"", L"ELLIPSE\n0,0\n10,0\n3\n"},
    {"donut", L"", L"DONUT\n1\n2\n0,0\n", L"\n"},
    {"solid", L"", L"SOLID\n0,0\n10,0\n0,10\n10,10\n", L"\n"},
    {"text", L"", L"TEXT\n0,0\n2.5\n0\nHello\n"},
    {"move", kTwoLines, L"MOVE\n5,0\n\n0,0\n10,10\n"},
    {"copy", kTwoLines, L"COPY\n5,0\n\n0,0\n10,10\n", L"\n"},
    {"rotate", kTwoLines, L"ROTATE\n5,0\n\n0,0\n90\n"},
    {"scale", kTwoLines, L"SCALE\n5,0\n\n0,0\n2\n"},
    {"mirror", kTwoLines, L"MIRROR\n5,0\n\n0,0\n0,10\nY\n"},
    {"offset", kTwoLines, L"OFFSET\n2\n5,0\n5,-5\n", L"\n"},
    {"fillet", kCorner + L"FILLETRAD\n2\n", L"FILLET\n5,0\n0,5\n"},
    {"chamfer", kCorner + L"CHAMFERA\n1\nCHAMFERB\n1\n", L"CHAMFER\n5,0\n0,5\n"},
    {"array", kTwoLines, L"ARRAY\n5,0\n\nR\n2\n2\n20\n20\n"},
    {"stretch", kTwoLines, L"STRETCH\nC\n8,-1\n12,6\n\n0,0\n5,0\n"},
    {"break", kTwoLines, L"BREAK\n2,0\n6,0\n"},
    {"erase", kTwoLines, L"ERASE\n5,0\n\n"},
    {"explode", kSquare + L"PEDIT\n5,0\nY\nJ\nALL\n\nX\n", L"EXPLODE\n5,0\n", L""},
    {"pedit", kSquare, L"PEDIT\n5,0\nY\n", L"X\n"},
    {"hatch", kSquare, L"-HATCH\n5,5\n\n", L""},
    {"boundary", kSquare, L"-BOUNDARY\n5,5\n\n"},
    {"block", kTwoLines, L"-BLOCK\nB1\n0,0\n5,0\n\n"},
    {"insert", kTwoLines + L"-BLOCK\nB1\n0,0\n5,0\n\n", L"-INSERT\nB1\n20,20\n1\n1\n0\n"},
    {"layer", L"", L"-LAYER\nN\nL1\n", L"\n"},
    {"dimlinear", L"", L"DIMLINEAR\n0,0\n10,0\n5,5\n"},
    {"chprop", kTwoLines, L"CHPROP\n5,0\n\nC\n1\n\n"},
    {"xline", L"", L"XLINE\n0,0\n10,5\n", L"\n"},
    {"point", L"", L"POINT\n1,1\n"},
    {"divide", kTwoLines, L"DIVIDE\n5,0\n4\n"},
    {"measure", kTwoLines, L"MEASURE\n5,0\n2\n"},
    {"trim", kCross, L"TRIM\n\n8,0\n", L"\n"},
    {"lengthen", kTwoLines, L"LENGTHEN\nDE\n2\n9,0\n", L"\n"},
    {"join", L"LINE\n0,0\n5,0\n\nLINE\n5,0\n10,0\n\n", L"JOIN\n2,0\n7,0\n\n"},
    {"rename", L"-LAYER\nN\nL1\n\n", L"-RENAME\nLA\nL1\nL2\n"},
    {"group", kTwoLines, L"-GROUP\nC\nG1\n\n5,0\n\n"},
    {"dimaligned", L"", L"DIMALIGNED\n0,0\n10,5\n5,10\n"},
    {"dimradius", L"CIRCLE\n0,0\n5\n", L"DIMRADIUS\n5,0\n8,8\n"},
    {"mtext", L"", L"MTEXT\n0,0\n20,10\nabc\n\n"},
};

}  // namespace

TEST_F(HostCmdTest, EscAtAnyPromptLeavesTheDrawingAsItWas) {
  for (const auto& c : kCases) {
    std::vector<std::wstring> words = Words(c.script);
    // Esc after every proper prefix of the answers (the command name is the first word).
    for (size_t k = 1; k < words.size(); ++k) {
      std::wstring prefix;
      for (size_t i = 0; i < k; ++i) prefix += words[i] + L"\n";
      SCOPED_TRACE(std::string(c.name) + " after: " + Narrow(prefix));
      tvx_doc_new();
      Run(c.setup);
      std::string before = DxfText();
      Run(prefix + L">> esc\n");
      EXPECT_EQ(tvx_cmdnames(), L"");
      EXPECT_FALSE(Db()->tvxUndoGroupOpen());
      EXPECT_EQ(FirstDifference(DxfText(), before), "") << Transcript();
    }
  }
}

TEST_F(HostCmdTest, EachCaseOfTheCancelTableRunsToItsEnd) {
  // The table above must describe complete commands, or the prefixes would prove nothing.
  for (const auto& c : kCases) {
    SCOPED_TRACE(c.name);
    tvx_doc_new();
    Run(c.setup);
    std::string before = DxfText();
    Run(c.script + c.finish);
    EXPECT_EQ(tvx_cmdnames(), L"");
    EXPECT_NE(DxfText(), before) << Transcript();
  }
}
