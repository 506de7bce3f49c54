// The utility LISP functions called from LISP in a drawing with the editing module loaded: files,
// Write documents, paper formats, cut points, highlighted selections and the rubber-band box.
#include <sys/stat.h>

#include <cstring>
#include <fstream>
#include <sstream>

#include "edit_module_fixture.h"
#include "tvx_settings.h"

namespace {

using edittest::AddToModelSpace;
using edittest::EditModule;

// Calls the TVXADS_ functions through the LISP evaluator and checks the printed result, the
// transcript and what is left in files, symbols and highlighting. Each test starts with an empty
// folder that the functions see as C:\lu and the test reads through its host path. Eval clears the
// transcript before a call, so messages belong to that call alone. Functions that prompt take
// their input from the event queue, which must be filled before Eval.
class LispUtils : public EditModule {
 protected:
  // The base set-up runs first. Clearing the events keeps input queued elsewhere from answering a
  // prompt here, and recreating the folder keeps old files from satisfying an existence check.
  void SetUp() override {
    EditModule::SetUp();
    tvx_events_clear();
    dir_ = tvxtest::SandboxDir() + "/lu";
    std::system(("rm -rf '" + dir_ + "' && mkdir -p '" + dir_ + "'").c_str());
  }
  // The Windows form of a file in the test folder.
  static std::wstring W(const std::string& name) { return L"C:\\lu\\" + tvx_from_utf8(name); }
  // The host path of the file that W names in Windows form; a test passes W to the function and
  // checks the outcome through P.
  std::string P(const std::string& name) const { return dir_ + "/" + name; }

  // Evaluates the call: the printed result ("nil" for none) and the transcript.
  std::string Eval(const std::wstring& call, std::string* transcript = nullptr) {
    tvx_transcript_clear();
    resbuf* result = nullptr;
    // A return code other than RTNORM prints as "<error>", which keeps a failed call apart from
    // one that succeeds with nil.
    const int rc = tvx_lisp_eval(call, &result);
    std::string printed = rc == RTNORM ? tvx_to_utf8(tvx_lisp_format(result)) : "<error>";
    acutRelRb(result);
    if (transcript) *transcript = tvx_to_utf8(tvx_transcript());
    return printed;
  }
  // Makes a LISP string literal. Backslashes are escape characters there, so C:\lu\a.txt must be
  // written with each one doubled, and inner quotes are escaped as well.
  static std::wstring Q(const std::wstring& s) {
    std::wstring out = L"\"";
    for (wchar_t c : s) {
      if (c == L'\\' || c == L'"') out += L'\\';
      out += c;
    }
    return out + L"\"";
  }
  static void PutEntity(const wchar_t* sym, AcDbObjectId id) {
    resbuf rb{};
    rb.restype = RTENAME;
    acdbGetAdsName(rb.resval.rlname, id);
    acedPutSym(sym, &rb);
  }
  // The X mode selects without asking, so the symbol gets the objects present at this moment;
  // entities added later are not in the set.
  static void PutAll(const wchar_t* sym) {
    resbuf rb{};
    rb.restype = RTPICKS;
    acedSSGet(L"X", nullptr, nullptr, nullptr, rb.resval.rlname);
    acedPutSym(sym, &rb);
  }
  // The members of the selection set held by the symbol (or by the first element of its list);
  // -1 when it holds none.
  static int SetLength(const wchar_t* sym) {
    resbuf* value = nullptr;
    if (acedGetSym(sym, &value) != RTNORM || value == nullptr) return -1;
    // TVXADS_SSGET answers a list such as (set "Z") when a key ends the selection. The node after
    // RTLB is then the first element, while a bare set is the value itself.
    const resbuf* rb = value->restype == RTLB ? value->rbnext : value;
    // Stays -1 when the value is something other than a selection set, so an empty set (0) and no
    // set remain distinct.
    Adesk::Int32 n = -1;
    if (rb && rb->restype == RTPICKS) acedSSLength(rb->resval.rlname, &n);
    acutRelRb(value);
    return n;
  }
  static bool Exists(const std::string& path) {
    struct stat st;
    return stat(path.c_str(), &st) == 0;
  }
  std::string dir_;
};

// Checks only that the names are defined; GRAV is not called by the other tests here.
TEST_F(LispUtils, ThirteenFunctionsDefined) {
  for (const wchar_t* name : {L"BLKTRM", L"DIVIDE", L"GRAV", L"FILEDELETE", L"GETDWGFMT", L"FCOPY", L"FREN",
                              L"TXTTOWRI", L"SSGET", L"REDRAW", L"SSFREE", L"SSREDRAWADD", L"GETBOX"})
    EXPECT_TRUE(tvx_lisp_defined(std::wstring(L"TVXADS_") + name)) << tvx_to_utf8(name);
}

TEST_F(LispUtils, ArgumentChecks) {
  struct Case {
    std::wstring call;
    const char* message;
  };
  // The messages separate missing arguments from arguments of the wrong type. A nil can fall on
  // either side: DIVIDE calls a nil second argument wrong, while SSREDRAWADD with a set and nil
  // still lacks its mode.
  const Case cases[] = {
      {L"(TVXADS_FCOPY)", "TVXｴﾗｰ (Tvxads_FCopy) : 引き数が足りません."},
      {L"(TVXADS_FCOPY \"a\")", "TVXｴﾗｰ (Tvxads_FCopy) : 引き数が足りません."},
      {L"(TVXADS_FCOPY 1 \"a\")", "TVXｴﾗｰ (Tvxads_FCopy) : 引き数が間違っています."},
      {L"(TVXADS_FCOPY \"a\" 2)", "TVXｴﾗｰ (Tvxads_FCopy) : 引き数が間違っています."},
      {L"(TVXADS_FREN)", "TVXｴﾗｰ (Tvxads_FRen) : 引き数が足りません."},
      {L"(TVXADS_FREN \"a\" 2.5)", "TVXｴﾗｰ (Tvxads_FRen) : 引き数が間違っています."},
      {L"(TVXADS_FILEDELETE)", "TVXｴﾗｰ (Tvxads_FileDelete) : 引き数が足りません."},
      {L"(TVXADS_TXTTOWRI \"a\")", "TVXｴﾗｰ (Tvxads_TxtToWri) : 引き数が足りません."},
      {L"(TVXADS_TXTTOWRI 5 \"a\")", "TVXｴﾗｰ (Tvxads_TxtToWri) : 引き数が間違っています."},
      {L"(TVXADS_BLKTRM)", "TVXｴﾗｰ (Tvxads_BlkTrm) : 引き数が足りません."},
      {L"(TVXADS_DIVIDE \"a\" nil)", "TVXｴﾗｰ (Tvxads_Divide) : 引き数が間違っています."},
      {L"(TVXADS_DIVIDE \"a\" 1)", "TVXｴﾗｰ (Tvxads_Divide) : 引き数が間違っています."},
      {L"(TVXADS_REDRAW 5)", "TVXｴﾗｰ (Tvxads_redraw) : 引き数が間違っています."},
      {L"(TVXADS_REDRAW e \"3\")", "TVXｴﾗｰ (Tvxads_redraw) : 引き数が間違っています."},
      {L"(TVXADS_SSREDRAWADD)", "TVXｴﾗｰ (Tvxads_ssredrawadd) : 引き数が足りません."},
      {L"(TVXADS_SSREDRAWADD all nil)", "TVXｴﾗｰ (Tvxads_ssredrawadd) : 引き数が足りません."},
      {L"(TVXADS_SSREDRAWADD 1 nil 3)", "TVXｴﾗｰ (Tvxads_ssredrawadd) : 引き数が間違っています."},
      {L"(TVXADS_GETBOX)", "TVXｴﾗｰ (Tvxads_getbox) : 引き数が足りません."},
  };
  // The cases use the symbols e and all, so both are bound before the loop. The line is added
  // before PutAll so that the selection has something to find.
  PutEntity(L"e", AddToModelSpace(new AcDbLine(AcGePoint3d(0, 0, 0), AcGePoint3d(1, 0, 0))));
  PutAll(L"all");
  for (const Case& c : cases) {
    std::string transcript;
    const std::string result = Eval(c.call, &transcript);
    EXPECT_NE(transcript.find(c.message), std::string::npos) << tvx_to_utf8(c.call) << ": " << transcript;
    // Refused calls end with an error, except GETBOX, which answers nil.
    if (c.call.find(L"GETBOX") != std::wstring::npos)
      EXPECT_EQ(result, "nil");
    else
      EXPECT_EQ(result, "<error>") << tvx_to_utf8(c.call);
  }
}

// The steps build on one another: copy.txt from the first copy is the rename's blocked target and
// later the first file deleted.
TEST_F(LispUtils, CopyRenameDelete) {
  tvxtest::WriteFile(P("empty.txt"), "");
  // One byte more than 16384, so a copy made in blocks of 16 KB or a smaller power of two must
  // also write a short last block.
  tvxtest::WriteFile(P("big.bin"), std::string(16385, 'x'));
  // DOS format packs the years since 1980 from bit 9, the month from bit 5 and the day below; the
  // time has hours from bit 11 and seconds in units of two, so this is 8:00:04. A value built from
  // these units survives the conversion back exactly.
  const WORD date = static_cast<WORD>(((2012 - 1980) << 9) | (3 << 5) | 4), time = static_cast<WORD>((8 << 11) | 2);
  FILETIME local, utc;
  ASSERT_TRUE(DosDateTimeToFileTime(date, time, &local));
  ASSERT_TRUE(LocalFileTimeToFileTime(&local, &utc));
  // Share mode 0 locks the file while the handle is open, so it must be closed before FCOPY can
  // read it.
  HANDLE h = CreateFileW(W("empty.txt").c_str(), GENERIC_WRITE, 0, nullptr, OPEN_EXISTING, 0, nullptr);
  ASSERT_NE(h, INVALID_HANDLE_VALUE);
  SetFileTime(h, nullptr, nullptr, &utc);
  CloseHandle(h);

  EXPECT_EQ(Eval(L"(TVXADS_FCOPY " + Q(W("empty.txt")) + L" " + Q(W("copy.txt")) + L")"), "0");
  EXPECT_TRUE(Exists(P("copy.txt")));
  EXPECT_EQ(tvxtest::ReadFile(P("copy.txt")), "");
  // The copy must carry the source's last write time; a newly created file would otherwise show
  // the time of the test run.
  h = CreateFileW(W("copy.txt").c_str(), GENERIC_READ, FILE_SHARE_READ, nullptr, OPEN_EXISTING, 0, nullptr);
  FILETIME written, writtenLocal;
  GetFileTime(h, nullptr, nullptr, &written);
  CloseHandle(h);
  FileTimeToLocalFileTime(&written, &writtenLocal);
  WORD d = 0, t = 0;
  FileTimeToDosDateTime(&writtenLocal, &d, &t);
  EXPECT_EQ(d, date);
  EXPECT_EQ(t, time);
  EXPECT_EQ(Eval(L"(TVXADS_FCOPY " + Q(W("big.bin")) + L" " + Q(W("big2.bin")) + L")"), "0");
  EXPECT_EQ(tvxtest::ReadFile(P("big2.bin")), std::string(16385, 'x'));

  std::string transcript;
  EXPECT_EQ(Eval(L"(TVXADS_FCOPY " + Q(W("none.txt")) + L" " + Q(W("x.txt")) + L")", &transcript), "nil");
  EXPECT_NE(transcript.find("TVXｴﾗｰ (Tvxads_FCopy) : [C:\\lu\\none.txt]がオープンできません."), std::string::npos)
      << transcript;
  // The source exists here and the target folder does not, so the message must name the target
  // path.
  EXPECT_EQ(Eval(L"(TVXADS_FCOPY " + Q(W("big.bin")) + L" " + Q(W("no\\x.txt")) + L")", &transcript), "nil");
  EXPECT_NE(transcript.find("[C:\\lu\\no\\x.txt]がオープンできません."), std::string::npos) << transcript;

  // A rename never replaces, and says nothing when it fails.
  EXPECT_EQ(Eval(L"(TVXADS_FREN " + Q(W("big.bin")) + L" " + Q(W("copy.txt")) + L")", &transcript), "nil");
  EXPECT_EQ(transcript, "");
  // copy.txt is still empty, which shows that the 16385 bytes of big.bin did not overwrite it.
  EXPECT_EQ(tvxtest::ReadFile(P("copy.txt")), "");
  EXPECT_EQ(Eval(L"(TVXADS_FREN " + Q(W("big.bin")) + L" " + Q(W("moved.bin")) + L")"), "0");
  EXPECT_FALSE(Exists(P("big.bin")));
  EXPECT_TRUE(Exists(P("moved.bin")));

  // Deleted in order up to the first bad argument.
  EXPECT_EQ(Eval(L"(TVXADS_FILEDELETE " + Q(W("copy.txt")) + L" 5 " + Q(W("moved.bin")) + L")", &transcript),
            "<error>");
  EXPECT_NE(transcript.find("TVXｴﾗｰ (Tvxads_FileDelete) : 引き数が間違っています."), std::string::npos);
  EXPECT_FALSE(Exists(P("copy.txt")));
  EXPECT_TRUE(Exists(P("moved.bin")));
  // A file that is missing ends the call with an error as a bad argument does, but the message
  // names the path.
  EXPECT_EQ(Eval(L"(TVXADS_FILEDELETE " + Q(W("none.txt")) + L")", &transcript), "<error>");
  EXPECT_NE(transcript.find("TVXｴﾗｰ (Tvxads_FileDelete) :[C:\\lu\\none.txt]が削除できません."), std::string::npos)
      << transcript;
  EXPECT_EQ(Eval(L"(TVXADS_FILEDELETE " + Q(W("moved.bin")) + L" " + Q(W("empty.txt")) + L")"), "0");
  EXPECT_FALSE(Exists(P("moved.bin")));
  EXPECT_FALSE(Exists(P("empty.txt")));
}

// The Write document as its page table gives it, built here field by field.
std::string ExpectedWrite(const std::string& input) {
  // t is the text length including four leading bytes, and p the 128-byte pages it takes, rounded
  // up. For 124 input bytes t = 128 and p = 1; for 128 bytes t = 132 and p = 2.
  const size_t t = 4 + input.size(), p = (t + 127) / 128;
  // One header page, p text pages and five table pages, all zero until a field is set; bytes not
  // written below are therefore expected to be zero in the output too.
  std::string f((p + 6) * 128, '\0');
  auto put = [&](size_t page, size_t offset, const std::vector<unsigned>& bytes) {
    for (size_t i = 0; i < bytes.size(); ++i) f[page * 128 + offset + i] = static_cast<char>(bytes[i]);
  };
  // Numbers are stored low byte first, and a dword as its low word followed by its high word.
  auto word = [&](size_t page, size_t offset, unsigned v) { put(page, offset, {v & 0xFF, (v >> 8) & 0xFF}); };
  auto dword = [&](size_t page, size_t offset, unsigned long v) {
    word(page, offset, v & 0xFFFF);
    word(page, offset + 2, (v >> 16) & 0xFFFF);
  };
  word(0, 0, 0xBE31);
  word(0, 4, 0xAB00);
  // The end of the text as a file position: it starts after the header page, hence 128 + t.
  dword(0, 14, 128 + t);
  // Page numbers relative to p. The values 3 and 5 occur twice, so the six entries point to only
  // four different pages; the chp page p + 1 is not among them.
  const unsigned pn[] = {2, 3, 3, 4, 5, 5};
  for (int i = 0; i < 6; ++i) word(0, 18 + 2 * i, p + pn[i]);
  word(0, 96, p + 6);
  // Two CR LF pairs open the text; they are the 4 in t, and the input follows at byte 132.
  put(1, 0, {13, 10, 13, 10});
  for (size_t i = 0; i < input.size(); ++i) f[128 + 4 + i] = input[i];
  const size_t chp = p + 1, pap = p + 2, sep = p + 3, setb = p + 4, ffntb = p + 5;
  dword(chp, 0, 128);
  // Each run is an end position and an offset counted from byte 4 of the page. The first run
  // covers the two line ends and has 0xFFFF, no block; the second has 119, which leads to 4 + 119
  // = 123.
  dword(chp, 4, 132);
  word(chp, 8, 0xFFFF);
  dword(chp, 10, 128 + t);
  word(chp, 14, 119);
  // The block at 123 is a length of 3 and three bytes; the last value falls on byte 127 and is the
  // page's run count, 2.
  put(chp, 123, {3, 1, 0, 20, 2});
  dword(pap, 0, 128);
  // Offsets again count from byte 4, so 92 and 60 lead to the blocks at 96 and 64. Each of the two
  // leading line ends has its own run, and the last run ends two bytes past the text.
  const unsigned long runs[][2] = {{130, 92}, {132, 60}, {128 + t, 0xFFFF}, {130 + t, 0xFFFF}};
  for (int i = 0; i < 4; ++i) {
    dword(pap, 4 + 6 * i, runs[i][0]);
    word(pap, 8 + 6 * i, runs[i][1]);
  }
  for (size_t at : {64, 96}) {
    // The leading 17 is the number of bytes that follow: four here, six words from offset 5 and
    // the final byte at offset 17. The two blocks differ only in that final byte.
    put(pap, at, {17, 60, 0, 30, 0});
    const unsigned w[] = {1134, 1134, 0, 240, 0, 0};
    for (int i = 0; i < 6; ++i) word(pap, at + 5 + 2 * i, w[i]);
    put(pap, at + 17, {at == 64 ? 6u : 7u});
  }
  put(pap, 127, {4});
  // Length 22, for the eleven words that follow.
  put(sep, 0, {22});
  const unsigned s[] = {0, 16836, 11910, 0xFFFF, 1701, 13428, 1134, 9639, 0, 1701, 15135};
  for (int i = 0; i < 11; ++i) word(sep, 1 + 2 * i, s[i]);
  word(setb, 0, 2);
  // Two ten-byte entries start at 4 and 14. Their positions count from the start of the text, so
  // they hold t and t + 1 without the 128 of the header, while the section page is given as a file
  // position.
  dword(setb, 4, t);
  dword(setb, 10, sep * 128);
  dword(setb, 14, t + 1);
  dword(setb, 20, 0xFFFFFFFFul);
  word(ffntb, 0, 1);
  // The entry's length: one byte before the name, nine bytes of CP932 text and the closing zero
  // make 11.
  word(ffntb, 2, 11);
  put(ffntb, 4, {16, 0x82, 0x6C, 0x82, 0x72, 0x20, 0x96, 0xBE, 0x92, 0xA9, 0});  // "ＭＳ 明朝" in CP932
  return f;
}

TEST_F(LispUtils, WriteDocuments) {
  // The sizes reach the page boundaries: with the four leading bytes they give 5, 128, 132 and 304
  // bytes, so 1, 1, 2 and 3 text pages.
  for (size_t n : {1u, 124u, 128u, 300u}) {
    std::string input;
    // Lone line feeds and bytes from 0x80 to 0xE3 must arrive unchanged, so any newline or
    // character conversion shows up as a difference.
    for (size_t i = 0; i < n; ++i) input += static_cast<char>(i % 7 == 6 ? '\n' : 0x80 + i % 100);
    tvxtest::WriteFile(P("in.txt"), input);
    EXPECT_EQ(Eval(L"(TVXADS_TXTTOWRI " + Q(W("in.txt")) + L" " + Q(W("out.wri")) + L")"), "nil") << n;
    const std::string got = tvxtest::ReadFile(P("out.wri"));
    const std::string want = ExpectedWrite(input);
    // Not fatal, so that on a size mismatch the loop below still reports where the contents first
    // part.
    EXPECT_EQ(got.size(), want.size()) << n;
    for (size_t i = 0; i < std::min(got.size(), want.size()); ++i)
      if (got[i] != want[i]) {
        ADD_FAILURE() << n << " bytes: first difference at page " << i / 128 << " offset " << i % 128;
        break;
      }
  }
  // 124 bytes fill one text page exactly: fcMac 256, pnMac 7.
  tvxtest::WriteFile(P("in.txt"), std::string(124, 'a'));
  Eval(L"(TVXADS_TXTTOWRI " + Q(W("in.txt")) + L" " + Q(W("out.wri")) + L")");
  const std::string page = tvxtest::ReadFile(P("out.wri"));
  // Fatal, because the next lines index into the page and would read past a shorter result.
  ASSERT_EQ(page.size(), 7u * 128);
  EXPECT_EQ(static_cast<unsigned char>(page[14]) | static_cast<unsigned char>(page[15]) << 8, 256);
  EXPECT_EQ(page[96], 7);

  // An empty input: the read error, and no output file left.
  std::system(("rm -f '" + P("out.wri") + "'").c_str());
  tvxtest::WriteFile(P("empty.txt"), "");
  std::string transcript;
  EXPECT_EQ(Eval(L"(TVXADS_TXTTOWRI " + Q(W("empty.txt")) + L" " + Q(W("out.wri")) + L")", &transcript), "<error>");
  EXPECT_NE(transcript.find("TVXｴﾗｰ (Tvxads_TxtToWri) : 入力ファイル[C:\\lu\\empty.txt]読み込みエラー."),
            std::string::npos)
      << transcript;
  EXPECT_FALSE(Exists(P("out.wri")));
  EXPECT_EQ(Eval(L"(TVXADS_TXTTOWRI " + Q(W("none.txt")) + L" " + Q(W("out.wri")) + L")", &transcript), "<error>");
  EXPECT_NE(transcript.find("入力ファイル[C:\\lu\\none.txt]オープンエラー."), std::string::npos) << transcript;
  EXPECT_EQ(Eval(L"(TVXADS_TXTTOWRI " + Q(W("in.txt")) + L" " + Q(W("no\\out.wri")) + L")", &transcript), "<error>");
  EXPECT_NE(transcript.find("出力ファイル[C:\\lu\\no\\out.wri]オープンエラー."), std::string::npos) << transcript;
  // A failed open must not create the missing folder.
  EXPECT_FALSE(Exists(P("no")));
}

TEST_F(LispUtils, PaperFormatOfTheLimits) {
  struct Case {
    double x, y, dimscale;
    const char* result;
  };
  // The limits are divided by DIMSCALE before the match: 594 x 840 at 2 gives 297 x 420, an
  // upright A3, hence "ver". The third case allows a deviation of 0.0005, and an unknown size
  // still reports its orientation.
  const Case cases[] = {
      {420, 297, 1, "\"A3\""}, {594, 840, 2, "\"A3ver\""}, {420.0005, 297, 1, "\"A3\""},
      {400, 300, 1, "\"?\""},  {300, 400, 1, "\"?ver\""},   {14560, 10300, 10, "\"B0\""},
  };
  for (const Case& c : cases) {
    resbuf lim{}, ds{};
    lim.restype = RTPOINT;
    lim.resval.rpoint[0] = c.x;
    lim.resval.rpoint[1] = c.y;
    ASSERT_EQ(acedSetVar(L"LIMMAX", &lim), RTNORM);
    ds.restype = RTREAL;
    ds.resval.rreal = c.dimscale;
    ASSERT_EQ(acedSetVar(L"DIMSCALE", &ds), RTNORM);
    EXPECT_EQ(Eval(L"(TVXADS_GETDWGFMT 1 2)"), c.result) << c.x << "," << c.y;
  }
}

TEST_F(LispUtils, TrimAndDividePointsThroughFiles) {
  // The line from 0,0 to 10,0 is cut by the one from 5,-5 to 5,5, giving the single point 5,0.
  tvxtest::WriteFile(P("trim.dat"), "*\r\n0\r\n0\r\n10\r\n0\r\nE\r\nL\r\n5\r\n-5\r\n5\r\n5\r\n");
  EXPECT_EQ(Eval(L"(TVXADS_BLKTRM " + Q(W("trim.dat")) + L" " + Q(W("trim.ret")) + L")"), "nil");
  EXPECT_EQ(tvxtest::ReadFile(P("trim.ret")), "\r\n5.000000\r\n0.000000\r\n\r\n");
  // The byte 0x1A ends the data in the DOS manner: the incomplete record after it adds nothing to
  // the result. DIVIDE writes its points with fifteen decimals and an exponent, unlike BLKTRM's
  // six decimals.
  tvxtest::WriteFile(P("div.dat"), "U\r\nL\r\n0\r\n0\r\n10\r\n0\r\nN\r\nL\r\n5\r\n-5\r\n5\r\n5\r\n\x1a" "U\r\nL\r\n");
  EXPECT_EQ(Eval(L"(TVXADS_DIVIDE " + Q(W("div.dat")) + L" " + Q(W("div.ret")) + L")"), "nil");
  EXPECT_EQ(tvxtest::ReadFile(P("div.ret")), "\r\n\r\n5.000000000000000e+00\r\n0.000000000000000e+00\r\n\r\n");

  // Errors: the message alone in the result file and on the command line.
  std::string many = "N\r\nL\r\n0\r\n0\r\n200\r\n0\r\n";
  // Verticals at x = 1 to 101 all cross the line from 0,0 to 200,0, which makes 101 points, one
  // over the limit of 100.
  for (int i = 1; i <= 101; ++i) many += "U\r\nL\r\n" + std::to_string(i) + "\r\n-1\r\n" + std::to_string(i) + "\r\n1\r\n";
  tvxtest::WriteFile(P("many.dat"), many);
  std::string transcript;
  EXPECT_EQ(Eval(L"(TVXADS_DIVIDE " + Q(W("many.dat")) + L" " + Q(W("div.ret")) + L")", &transcript), "<error>");
  EXPECT_NE(transcript.find("TVXｴﾗｰ (Tvxads_Divide) : 一要素上の交点数が多過ぎます。(最大１００ポイント)"),
            std::string::npos)
      << transcript;
  std::string bytes = tvxtest::ReadFile(P("div.ret"));
  // The result file is in the ANSI code page, so it is widened before the comparison with the
  // UTF-8 literal.
  std::wstring text = tvx_ansi_to_wide(bytes);
  EXPECT_EQ(tvx_to_utf8(text), "一要素上の交点数が多過ぎます。(最大１００ポイント)");
  EXPECT_EQ(Eval(L"(TVXADS_BLKTRM " + Q(W("none.dat")) + L" " + Q(W("trim.ret")) + L")", &transcript), "<error>");
  EXPECT_EQ(tvx_to_utf8(tvx_ansi_to_wide(tvxtest::ReadFile(P("trim.ret")))), "読込みファイルがありません。");
  EXPECT_NE(transcript.find("TVXｴﾗｰ (Tvxads_BlkTrm) : 読込みファイルがありません。"), std::string::npos);
  EXPECT_EQ(Eval(L"(TVXADS_BLKTRM " + Q(W("trim.dat")) + L" " + Q(W("no\\x.ret")) + L")", &transcript), "<error>");
  EXPECT_NE(transcript.find("TVXｴﾗｰ (Tvxads_BlkTrm) : 書出しファイルがオープンできません."), std::string::npos)
      << transcript;
  EXPECT_EQ(Eval(L"(TVXADS_DIVIDE " + Q(W("div.dat")) + L" " + Q(W("no\\x.ret")) + L")", &transcript), "<error>");
  // With an unopenable result file DIVIDE prints the bare message, whereas BLKTRM puts its usual
  // prefix before it.
  EXPECT_EQ(transcript.find("TVXｴﾗｰ"), std::string::npos) << transcript;
  EXPECT_NE(transcript.find("書出しファイルがオープンできません。"), std::string::npos) << transcript;
}

// Also false when the entity cannot be opened. It is closed before returning, since an entity left
// open for read would block a later open for write.
bool Highlighted(AcDbObjectId id) {
  AcDbEntity* e = nullptr;
  if (acdbOpenObject(e, id, AcDb::kForRead) != Acad::eOk) return false;
  const bool on = e->tvxIsHighlighted();
  e->close();
  return on;
}

TEST_F(LispUtils, HighlightedSelections) {
  // The three objects lie apart so that each pick reaches just one of them. The sets stored in s
  // and t1 below are used again by the later steps.
  const AcDbObjectId a = AddToModelSpace(new AcDbLine(AcGePoint3d(0, 0, 0), AcGePoint3d(10, 0, 0)));
  const AcDbObjectId b = AddToModelSpace(new AcDbLine(AcGePoint3d(0, 5, 0), AcGePoint3d(10, 5, 0)));
  const AcDbObjectId c = AddToModelSpace(new AcDbCircle(AcGePoint3d(30, 0, 0), AcGeVector3d::kZAxis, 2));

  // Two picks, then Z: the set with "Z"; the objects stay highlighted.
  tvx_events_push(L"5,0\n5,5\n>> key press z\n");
  const std::string picked = Eval(L"(setq s (TVXADS_SSGET))");
  EXPECT_EQ(picked.substr(0, 1), "(") << picked;
  EXPECT_NE(picked.find("\"Z\")"), std::string::npos) << picked;
  EXPECT_EQ(SetLength(L"s"), 2);
  EXPECT_TRUE(Highlighted(a));
  EXPECT_TRUE(Highlighted(b));
  EXPECT_FALSE(Highlighted(c));
  EXPECT_EQ(Tvx_GetCfgCurInt(L"TvxCancelFlag", -1), 0);

  // Nothing picked, X typed: the text alone.
  tvx_events_push(L">> key press x\n");
  EXPECT_EQ(Eval(L"(TVXADS_SSGET)"), "\"X\"");
  // Picked and ended with Enter: the set alone.
  tvx_events_push(L"30,2\n\n");
  Eval(L"(setq t1 (TVXADS_SSGET))");
  EXPECT_EQ(SetLength(L"t1"), 1);
  EXPECT_TRUE(Highlighted(c));
  // Esc: nil and the cancel flag.
  tvx_events_push(L">> esc\n");
  // Esc and an empty selection must be told apart by the caller through the configuration flag,
  // which was 0 after the finished selection above.
  EXPECT_EQ(Eval(L"(TVXADS_SSGET)"), "nil");
  EXPECT_EQ(Tvx_GetCfgCurInt(L"TvxCancelFlag", -1), 1);

  // Everything unhighlighted, then one entity again.
  EXPECT_EQ(Eval(L"(TVXADS_REDRAW)"), "nil");
  EXPECT_FALSE(Highlighted(a) || Highlighted(b) || Highlighted(c));
  PutEntity(L"ea", a);
  EXPECT_EQ(Eval(L"(TVXADS_REDRAW ea 3)"), "nil");
  EXPECT_TRUE(Highlighted(a));
  EXPECT_FALSE(Highlighted(b));
  Eval(L"(TVXADS_REDRAW)");

  // The union of two sets, highlighted for mode 3; nil as second set gives the first back.
  Eval(L"(setq s2 (car s))");
  // s holds a list, so its first element was taken as s2. Two lines and one circle have no member
  // in common, hence three in the union.
  Eval(L"(setq u (TVXADS_SSREDRAWADD s2 t1 3))");
  EXPECT_EQ(SetLength(L"u"), 3);
  EXPECT_TRUE(Highlighted(a) && Highlighted(b) && Highlighted(c));
  // Mode 4 removes the highlight where mode 3 sets it. With nil as second set only the circle is
  // affected.
  Eval(L"(setq v (TVXADS_SSREDRAWADD t1 nil 4))");
  EXPECT_EQ(SetLength(L"v"), 1);
  EXPECT_FALSE(Highlighted(c));
  EXPECT_EQ(Eval(L"(TVXADS_SSFREE u)"), "nil");
  EXPECT_EQ(SetLength(L"u"), -1);

  // With HIGHLIGHT 0 the selection still works but nothing lights up, and REDRAW does nothing.
  Eval(L"(TVXADS_REDRAW)");
  resbuf off{};
  off.restype = RTSHORT;
  off.resval.rint = 0;
  // The highlights were cleared just before this, because REDRAW has no effect once HIGHLIGHT is 0
  // and the lines would stay lit.
  acedSetVar(L"HIGHLIGHT", &off);
  tvx_events_push(L"5,0\n\n");
  Eval(L"(setq w (TVXADS_SSGET))");
  EXPECT_EQ(SetLength(L"w"), 1);
  EXPECT_FALSE(Highlighted(a));
  EXPECT_EQ(Eval(L"(TVXADS_REDRAW ea 3)"), "nil");
  EXPECT_FALSE(Highlighted(a));
}

TEST_F(LispUtils, RubberBandBox) {
  // The moves only drag the box from the fixed corner 1,2; the pick at 10,10 ends it and is
  // returned as a 3D point with z 0.
  tvx_events_push(L">> move 5,5\n>> move 8,6\n10,10\n");
  std::string transcript;
  EXPECT_EQ(Eval(L"(TVXADS_GETBOX '(1.0 2.0))", &transcript), "(10.0 10.0 0.0)");
  EXPECT_NE(transcript.find("2 点目を指示 :"), std::string::npos) << transcript;
  tvx_events_push(L">> move 5,5\n>> esc\n");
  // The optional second argument replaces the default prompt, and Esc during the drag answers nil.
  EXPECT_EQ(Eval(L"(TVXADS_GETBOX '(1.0 2.0) \"他の角 :\")", &transcript), "nil");
  EXPECT_NE(transcript.find("他の角 :"), std::string::npos) << transcript;
}

}  // namespace
