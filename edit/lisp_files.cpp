// TVXADS_FCOPY, TVXADS_FREN, TVXADS_FILEDELETE, TVXADS_TXTTOWRI and TVXADS_GETDWGFMT.
#include <cmath>
#include <cstring>
#include <memory>

#include "lisp_filehelp.h"
#include "lisp_functions.h"
#include "tvx_numeric.h"

namespace {

const TCHAR kTagFCopy[] = L"(Tvxads_FCopy)";
const TCHAR kTagFRen[] = L"(Tvxads_FRen)";
const TCHAR kTagFileDelete[] = L"(Tvxads_FileDelete)";
const TCHAR kTagTxtToWri[] = L"(Tvxads_TxtToWri)";

constexpr size_t kCopyBuffer = 32768;
constexpr size_t kCopyBlock = 16384;

long FileLength(FILE* f) {
  if (fseek(f, 0, SEEK_END) != 0) return -1;
  const long n = ftell(f);
  fseek(f, 0, SEEK_SET);
  return n;
}

}  // namespace

int Tvx_LispFCopy() {
  const TCHAR* paths[2] = {};
  if (!Tvx_LispStringArgs(acedGetArgs(), kTagFCopy, 2, paths)) return RSERR;
  FILE* in = Tvx_OpenFileChecked(paths[0], L"rb");
  if (in == nullptr) {
    acutPrintf(L"TVXｴﾗｰ %s : [%s]がオープンできません.", kTagFCopy, paths[0]);
    acedRetNil();
    return RSRSLT;
  }
  FILE* out = Tvx_OpenFileChecked(paths[1], L"wb");
  if (out == nullptr) {
    fclose(in);
    acutPrintf(L"TVXｴﾗｰ %s : [%s]がオープンできません.", kTagFCopy, paths[1]);
    acedRetNil();
    return RSRSLT;
  }
  std::unique_ptr<unsigned char[]> buffer(new (std::nothrow) unsigned char[kCopyBuffer]);
  if (!buffer) {
    fclose(in);
    fclose(out);
    acutPrintf(L"TVXｴﾗｰ %s : メモリーが足りません.", kTagFCopy);
    acedRetNil();
    return RSRSLT;
  }
  const long length = FileLength(in);
  long copied = 0;
  bool ok = length >= 0;
  while (ok && copied < length) {
    const size_t want = static_cast<size_t>(std::min<long>(length - copied, kCopyBlock));
    const size_t got = fread(buffer.get(), 1, want, in);
    ok = got > 0 && fwrite(buffer.get(), 1, got, out) == got;
    copied += static_cast<long>(got);
  }
  fclose(in);
  ok = (fclose(out) == 0) && ok;
  if (!ok) {
    acedRetNil();
    return RSRSLT;
  }
  WORD date = 0, time = 0;
  if (Tvx_GetFileDosTime(paths[0], &date, &time) == 0) Tvx_SetFileDosTime(paths[1], date, time);
  acedRetInt(0);
  return RSRSLT;
}

int Tvx_LispFRen() {
  const TCHAR* paths[2] = {};
  if (!Tvx_LispStringArgs(acedGetArgs(), kTagFRen, 2, paths)) return RSERR;
  if (Tvx_RenameFileChecked(paths[0], paths[1]) == 0)
    acedRetInt(0);
  else
    acedRetNil();
  return RSRSLT;
}

int Tvx_LispFileDelete() {
  const resbuf* args = acedGetArgs();
  if (args == nullptr) {
    Tvx_LispMissingArgument(kTagFileDelete);
    return RSERR;
  }
  for (; args != nullptr; args = args->rbnext) {
    if (args->restype != RTSTR || args->resval.rstring == nullptr) {
      Tvx_LispWrongArgument(kTagFileDelete);
      return RSERR;
    }
    if (Tvx_DeleteFileChecked(args->resval.rstring) != 0) {
      acutPrintf(L"TVXｴﾗｰ %s :[%s]が削除できません.", kTagFileDelete, args->resval.rstring);
      return RSERR;
    }
  }
  acedRetInt(0);
  return RSRSLT;
}

// ---- Write documents ----------------------------------------------------------------------------

namespace {

constexpr size_t kPage = 128;

struct Page {
  unsigned char b[kPage] = {};
  void Word(size_t at, unsigned v) {
    b[at] = static_cast<unsigned char>(v & 0xFF);
    b[at + 1] = static_cast<unsigned char>((v >> 8) & 0xFF);
  }
  void Long(size_t at, unsigned long v) {
    Word(at, v & 0xFFFF);
    Word(at + 2, (v >> 16) & 0xFFFF);
  }
};

// The header with the text length and its page count.
Page HeaderPage(unsigned long textLength) {
  const unsigned p = static_cast<unsigned>((textLength + kPage - 1) / kPage);
  Page h;
  h.Word(0, 0xBE31);
  h.Word(4, 0xAB00);
  h.Long(14, kPage + textLength);
  h.Word(18, p + 2);  // pnPara
  h.Word(20, p + 3);  // pnFntb
  h.Word(22, p + 3);  // pnSep
  h.Word(24, p + 4);  // pnSetb
  h.Word(26, p + 5);  // pnPgtb
  h.Word(28, p + 5);  // pnFfntb
  h.Word(96, p + 6);  // pnMac
  return h;
}

// The pages behind the text: character, paragraph and section properties, section and font table.
std::vector<Page> TrailerPages(unsigned long t) {
  const unsigned long p = (t + kPage - 1) / kPage;
  std::vector<Page> pages(5);
  Page& chp = pages[0];
  chp.Long(0, 128);
  chp.Long(4, 132);
  chp.Word(8, 0xFFFF);
  chp.Long(10, 128 + t);
  chp.Word(14, 119);
  const unsigned char charProps[] = {3, 1, 0, 20};  // font 0, 10 point
  std::memcpy(chp.b + 123, charProps, sizeof charProps);
  chp.b[127] = 2;

  Page& pap = pages[1];
  pap.Long(0, 128);
  const unsigned long runs[4][2] = {{130, 92}, {132, 60}, {128 + t, 0xFFFF}, {130 + t, 0xFFFF}};
  for (int i = 0; i < 4; ++i) {
    pap.Long(4 + 6 * i, runs[i][0]);
    pap.Word(8 + 6 * i, runs[i][1]);
  }
  for (size_t at : {64u, 96u}) {
    pap.b[at] = 17;
    const unsigned char lead[] = {60, 0, 30, 0};
    std::memcpy(pap.b + at + 1, lead, sizeof lead);
    const unsigned words[] = {1134, 1134, 0, 240, 0, 0};
    for (int i = 0; i < 6; ++i) pap.Word(at + 5 + 2 * i, words[i]);
    pap.b[at + 17] = at == 64 ? 6 : 7;  // running head, then running foot, on odd and even pages
  }
  pap.b[127] = 4;

  Page& sep = pages[2];
  sep.b[0] = 22;
  const unsigned a4[] = {0, 16836, 11910, 0xFFFF, 1701, 13428, 1134, 9639, 0, 1701, 15135};
  for (int i = 0; i < 11; ++i) sep.Word(1 + 2 * i, a4[i]);

  Page& setb = pages[3];
  setb.Word(0, 2);
  setb.Long(4, t);
  setb.Long(10, (p + 3) * kPage);
  setb.Long(14, t + 1);
  setb.Long(20, 0xFFFFFFFFul);

  Page& ffntb = pages[4];
  char name[32] = {};
  const int n = WideCharToMultiByte(CP_ACP, 0, L"ＭＳ 明朝", -1, name, sizeof name, nullptr, nullptr) - 1;
  ffntb.Word(0, 1);
  ffntb.Word(2, n + 2);
  ffntb.b[4] = 16;
  std::memcpy(ffntb.b + 5, name, n + 1);
  return pages;
}

bool WritePage(FILE* f, const Page& page) {
  return fwrite(page.b, 1, kPage, f) == kPage;
}

const unsigned char kOpening[] = {0x0D, 0x0A, 0x0D, 0x0A};

}  // namespace

namespace {

// 0, or the status: 10/11 input cannot be opened/read, 20/21 output cannot be opened/written.
int WriteDocument(const TCHAR* inPath, const TCHAR* outPath) {
  FILE* in = Tvx_OpenFileChecked(inPath, L"rb");
  if (in == nullptr) return 10;
  FILE* out = Tvx_OpenFileChecked(outPath, L"wb");
  if (out == nullptr) {
    fclose(in);
    return 20;
  }
  int status = 0;
  // An empty text first; the header is written again once the text's length is known.
  if (!WritePage(out, HeaderPage(0)) || fwrite(kOpening, 1, sizeof kOpening, out) != sizeof kOpening) status = 21;
  unsigned long t = sizeof kOpening;
  unsigned char block[kPage];
  bool readAny = false;
  while (status == 0) {
    const size_t got = fread(block, 1, kPage, in);
    if (got == 0) break;
    readAny = true;
    if (fwrite(block, 1, got, out) != got) status = 21;
    t += got;
  }
  if (status == 0 && !readAny) status = 11;
  if (status == 0 && t % kPage != 0) {
    const unsigned char zeros[kPage] = {};
    const size_t pad = kPage - t % kPage;
    if (fwrite(zeros, 1, pad, out) != pad) status = 21;
  }
  if (status == 0) {
    const Page header = HeaderPage(t);
    if (fseek(out, 14, SEEK_SET) != 0 || fwrite(header.b + 14, 1, 84, out) != 84 || fseek(out, 0, SEEK_END) != 0)
      status = 21;
  }
  if (status == 0) {
    for (const Page& page : TrailerPages(t)) {
      if (!WritePage(out, page)) {
        status = 21;
        break;
      }
    }
  }
  fclose(in);
  if (fclose(out) != 0 && status == 0) status = 21;
  if (status != 0) Tvx_DeleteFileChecked(outPath);
  return status;
}

}  // namespace

int Tvx_LispTxtToWri() {
  const TCHAR* paths[2] = {};
  if (!Tvx_LispStringArgs(acedGetArgs(), kTagTxtToWri, 2, paths)) return RSERR;
  switch (WriteDocument(paths[0], paths[1])) {
    case 0:
      acedRetNil();
      return RSRSLT;
    case 10:
      acutPrintf(L"TVXｴﾗｰ %s : 入力ファイル[%s]オープンエラー.", kTagTxtToWri, paths[0]);
      break;
    case 11:
      acutPrintf(L"TVXｴﾗｰ %s : 入力ファイル[%s]読み込みエラー.", kTagTxtToWri, paths[0]);
      break;
    case 20:
      acutPrintf(L"TVXｴﾗｰ %s : 出力ファイル[%s]オープンエラー.", kTagTxtToWri, paths[1]);
      break;
    default:
      acutPrintf(L"TVXｴﾗｰ %s : 出力ファイル[%s]書き込みエラー.", kTagTxtToWri, paths[1]);
      break;
  }
  return RSERR;
}

// ---- Paper format -------------------------------------------------------------------------------

namespace {

struct PaperFormat {
  const wchar_t* name;
  double width, height;
};
const PaperFormat kPaperFormats[] = {
    {L"A0", 1189, 841}, {L"A1", 841, 594}, {L"A2", 594, 420}, {L"A3", 420, 297},
    {L"A4", 297, 210},  {L"A5", 210, 148}, {L"B0", 1456, 1030}, {L"B1", 1030, 728},
    {L"B2", 728, 515},  {L"B3", 515, 364}, {L"B4", 364, 257},   {L"B5", 257, 182},
};
constexpr double kPaperTolerance = 0.001;

bool Near(double a, double b) {
  return std::fabs(a - b) <= kPaperTolerance;
}

}  // namespace

std::wstring Tvx_PaperFormatName(double width, double height) {
  for (const PaperFormat& f : kPaperFormats) {
    if (Near(width, f.width) && Near(height, f.height)) return f.name;
    if (Near(width, f.height) && Near(height, f.width)) return std::wstring(f.name) + L"ver";
  }
  return width > height ? L"?" : L"?ver";
}

int Tvx_LispGetDwgFmt() {
  resbuf limmax{}, dimscale{};
  if (Tvx_GetVar(L"LIMMAX", &limmax) != RTNORM || Tvx_GetVar(L"DIMSCALE", &dimscale) != RTNORM) return RSERR;
  const double scale = dimscale.resval.rreal;
  acedRetStr(Tvx_PaperFormatName(limmax.resval.rpoint[0] / scale, limmax.resval.rpoint[1] / scale).c_str());
  return RSRSLT;
}
