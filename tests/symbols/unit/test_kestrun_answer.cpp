// The symbol save tool's answer: only a full path of a drawing, climbing nowhere, is a place to
// write the block.
#include <gtest/gtest.h>

#include "kestrun_answer.h"
#include "win/codepage.h"

TEST(KestrunSaveTarget, OnlyAFullPathOfADrawingThatClimbsNowhere) {
  for (const wchar_t* kept : {L"C:\\Prog\\Tvx\\BLOCK\\PARTS\\shaft.DWG", L"d:\\lib\\a.dwg", L"C:\\a.b.Dwg"})
    EXPECT_STREQ(Tvx_KestrunSaveTarget(kept), kept);
  for (const wchar_t* refused :
       {L"", L"shaft.DWG", L"..\\x.DWG", L"\\\\srv\\share\\x.DWG", L"C:x.DWG", L"C:\\lib\\..\\..\\etc\\x.DWG",
        L"C:\\lib\\.\\x.DWG", L"C:\\lib\\.. \\x.DWG", L"C:\\lib\\\\x.DWG", L"C:\\lib\\x.txt", L"C:\\lib/../x.DWG",
        L"C:\\lib\\a\nQUIT\\x.DWG", L"C:\\lib\\x:y.DWG", L"C:\\.DWG", L"1:\\lib\\x.DWG"})
    EXPECT_STREQ(Tvx_KestrunSaveTarget(refused), L"") << tvx_to_utf8(refused);
}
