// The transcript shows what a user would see: a prompt cleared with blanks and a carriage return
// and written again shows once, and a status text that changes many times within one step shows
// as its last value (or a few times a second of the clock).
#include <gtest/gtest.h>

#include <string>

#include "ed/ed.h"
#include "win/clock.h"

namespace {

size_t Count(const std::wstring& text, const std::wstring& part) {
  size_t n = 0;
  for (size_t at = text.find(part); at != std::wstring::npos; at = text.find(part, at + 1)) ++n;
  return n;
}

TEST(TranscriptNoise, APromptRewrittenAfterACarriageReturnShowsOnce) {
  tvx_transcript_clear();
  acutPrintf(L"\n点を指定: ");
  acutPrintf(L"                                        %c%s", L'\r', L"点を指定: ");
  EXPECT_EQ(tvx_transcript(), L"\n点を指定: ");
  tvx_transcript_echo(L"10,20");
  acutPrintf(L"\n");
  EXPECT_EQ(tvx_transcript(), L"\n点を指定: 10,20\n");
  // Other text after a carriage return keeps what the line held; "\r\n" is a line break.
  acutPrintf(L"sclRet=0.5                    \r目的点を指示: ");
  acutPrintf(L"1,1\r\nnext");
  EXPECT_EQ(tvx_transcript(), L"\n点を指定: 10,20\nsclRet=0.5\n目的点を指示: 1,1\nnext");
  TvxTerminalText out;
  out.Write(L"a\nprompt: ");
  out.Write(L"          \rprompt: ");
  EXPECT_EQ(out.TakeLines(), L"a\n");
  EXPECT_EQ(out.Shown(), L"prompt: ");
}

TEST(TranscriptNoise, AStatusTextChangingManyTimesInOneStepShowsItsLastValue) {
  tvx_transcript_clear();
  tvx_status_set(L"開始");
  for (int i = 1; i <= 5000; ++i) tvx_status_set(L"重複を検索中 " + std::to_wstring(i) + L"/5000");
  acutPrintf(L"\n完了");
  std::wstring t = tvx_transcript();
  EXPECT_LE(Count(t, L"[UI] status:"), 2u) << tvx_to_utf8(t);
  EXPECT_NE(t.find(L"[UI] status: 重複を検索中 5000/5000\n\n完了"), std::wstring::npos) << tvx_to_utf8(t);
  EXPECT_EQ(t.find(L"4999/5000"), std::wstring::npos);
  // As the command's own time passes, a few lines a second.
  tvx_transcript_clear();
  for (int i = 0; i < 3; ++i) {
    tvx_clock_advance(300);
    tvx_status_set(L"段階 " + std::to_wstring(i));
  }
  t = tvx_transcript();
  EXPECT_EQ(Count(t, L"[UI] status: 段階"), 3u) << tvx_to_utf8(t);
  // Set back to the text shown last before anyone saw the change: nothing new.
  tvx_transcript_clear();
  tvx_status_set(L"別");
  tvx_status_set(L"段階 2");
  EXPECT_EQ(tvx_transcript().find(L"[UI] status:"), std::wstring::npos) << tvx_to_utf8(tvx_transcript());
}

}  // namespace
