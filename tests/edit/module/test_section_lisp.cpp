// TVXADS_GRAV called from LISP in a drawing with the editing module loaded.
#include <fstream>
#include <sstream>

#include "edit_module_fixture.h"

namespace {

using edittest::EditModule;

// Runs the LISP function TVXADS_GRAV in a drawing with the editing module loaded and judges it by
// the files and messages it leaves. Each test writes a boundary file into a directory of its
// process, calls the function with that path and a result path, and reads the result back byte for
// byte. Bad argument lists are told apart by the transcript, unusable numbers by the text in the
// result file.
class GravLisp : public EditModule {
 protected:
  // The process id keeps test processes that run at the same time out of each other's files. Tests
  // in one process share the directory, which mkdir -p accepts.
  std::string Dir() const {
    return ::testing::TempDir() + "grav_" + std::to_string(::getpid());
  }
  // Binary mode keeps the \r\n line ends, so the expected texts must spell them out. A file that
  // can't be opened gives an empty string.
  static std::string Read(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    std::stringstream ss;
    ss << in.rdbuf();
    return ss.str();
  }
};

TEST_F(GravLisp, GoodAndBadArguments) {
  const std::string dir = Dir();
  ASSERT_EQ(std::system(("mkdir -p '" + dir + "'").c_str()), 0);
  // A 4 x 2 rectangle, clockwise.
  std::ofstream(dir + "/b.dat", std::ios::binary) << "0\r\n0\r\n0\r\n2\r\n0\r\n0\r\n2\r\n4\r\n2\r\n0\r\n"
                                                     "4\r\n2\r\n4\r\n0\r\n0\r\n4\r\n0\r\n0\r\n0\r\n0\r\n";
  // The temporary stream above is destroyed at the end of its statement, so the boundary is
  // complete on disk before the function opens it.
  const std::wstring in = tvx_from_utf8(dir + "/b.dat"), out = tvx_from_utf8(dir + "/b.ret");
  ASSERT_TRUE(tvx_lisp_defined(L"TVXADS_GRAV"));
  resbuf* result = nullptr;
  tvx_transcript_clear();
  EXPECT_EQ(tvx_lisp_eval(L"(TVXADS_GRAV \"" + in + L"\" \"" + out + L"\")", &result), RTNORM);
  EXPECT_EQ(result, nullptr);
  acutRelRb(result);
  // The centre x, the centre y and the area, one to a line: 4 / 2 = 2, 2 / 2 = 1 and 4 * 2 = 8.
  // The area is positive although the boundary runs clockwise.
  EXPECT_EQ(Read(dir + "/b.ret"), "2.000000000000\r\n1.000000000000\r\n8.000000000000\r\n");

  struct Case {
    std::wstring call;
    const char* message;
  };
  const Case cases[] = {
      {L"(TVXADS_GRAV)", "TVXｴﾗｰ (Tvxads_Grav) : 引き数が足りません."},
      {L"(TVXADS_GRAV 1 \"x\")", "TVXｴﾗｰ (Tvxads_Grav) : 引き数が間違っています."},
      {L"(TVXADS_GRAV \"" + in + L"\")", "TVXｴﾗｰ (Tvxads_Grav) : 引き数が足りません."},
  };
  for (const Case& c : cases) {
    // Cleared for each call, so a message left by the case before can't satisfy the search.
    tvx_transcript_clear();
    result = nullptr;
    tvx_lisp_eval(c.call, &result);
    acutRelRb(result);
    EXPECT_NE(tvx_to_utf8(tvx_transcript()).find(c.message), std::string::npos)
        << tvx_to_utf8(c.call) << ": " << tvx_to_utf8(tvx_transcript());
  }
}

// A boundary that holds numbers no drawing holds gets the message of a missing one in its result
// file, never a result that is no number.
TEST_F(GravLisp, BoundaryWithUnusableNumbersIsRefused) {
  const std::string dir = Dir();
  ASSERT_EQ(std::system(("mkdir -p '" + dir + "'").c_str()), 0);
  // The bad value replaces the x at which the second edge ends, 4 in the good file. 1e308 is still
  // a finite double, but multiplying it by a coordinate of 2 already overflows.
  for (const char* bad : {"nan", "inf", "-inf", "1e308"}) {
    SCOPED_TRACE(bad);
    std::ofstream(dir + "/n.dat", std::ios::binary) << "0\r\n0\r\n0\r\n2\r\n0\r\n0\r\n2\r\n" << bad
                                                       << "\r\n2\r\n0\r\n4\r\n2\r\n4\r\n0\r\n0\r\n4\r\n0\r\n0\r\n0\r\n0\r\n";
    const std::wstring in = tvx_from_utf8(dir + "/n.dat"), out = tvx_from_utf8(dir + "/n.ret");
    resbuf* result = nullptr;
    tvx_lisp_eval(L"(TVXADS_GRAV \"" + in + L"\" \"" + out + L"\")", &result);
    acutRelRb(result);
    EXPECT_EQ(Read(dir + "/n.ret"), tvx_wide_to_ansi(L"読込みファイルがありません。"));
  }
}

}  // namespace
