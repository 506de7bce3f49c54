// MSLIDE and VSLIDE: slide files (".sld", read by ed/slide.h). The bytes are little-endian: a
// 17-byte identification, type, level, high x and y dots, aspect ratio x 10,000,000, hardware fill,
// the byte-order test word 0x1234, then records (vectors of four dot words, colour, solid fills,
// end). MSLIDE writes the
// drawing's vectors (texts as the strokes of their glyphs, ed/plotengine.h) fitted to the slide's
// dots (the view zoomed to the extents); VSLIDE draws a
// slide's vectors into the graphics trace in slide dots, a solid fill as one horizontal vector per
// dot row inside its polygon.
//
// VSLIDE also reads "library(name)" from a slide library (".slb", found as given or on the support
// path): the 32-byte identification "AutoCAD Slide Library 1.0" CR LF 0x1A padded with zeros, then a
// directory of 36-byte entries (the slide's name in 32 bytes padded with zeros, the 4-byte offset of
// its slide from the start of the library, low byte first) ended by an entry with an empty name,
// then the slides themselves. Names compare without case.
#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <string>
#include <vector>

#include "db/db.h"
#include "ed/cmdproc.h"
#include "ed/graphics.h"
#include "ed/hostcmd_util.h"
#include "ed/plotengine.h"
#include "ed/slide.h"
#include "ed/sysvars.h"
#include "ed/transcript.h"
#include "win/paths.h"
#include "win/savefile.h"
#include "win/wformat.h"

namespace {
using namespace tvxhost;

const char kIdent[] = "AutoCAD Slide\r\n\x1a";  // 16 characters + the terminating 0 = 17 bytes
const int kDots = 2000;                         // the longer side of a written slide

struct Vec {
  AcGePoint3d a, b;
  int color;
};

std::wstring SlidePath(std::wstring name) {
  if (name.size() >= 2 && name.front() == L'"' && name.back() == L'"') name = name.substr(1, name.size() - 2);
  size_t slash = name.find_last_of(L"\\/");
  if (name.find(L'.', slash == std::wstring::npos ? 0 : slash) == std::wstring::npos) name += L".sld";
  return name;
}

int AskPath(const wchar_t* prompt, std::wstring& path) {
  wchar_t buf[1024] = L"";
  int rc = acedGetString(1, prompt, buf);
  if (rc != RTNORM) return rc;
  if (!buf[0]) return RTNONE;
  path = SlidePath(buf);
  return RTNORM;
}

// The current space as the screen shows it, in drawing units: curves sampled, texts as the strokes
// of their glyphs, block references and dimensions by their contents, fills by their outlines.
class SlideVectors : public TvxDrawingPieces {
 public:
  void Stroke(const std::vector<AcGePoint2d>& pts, bool closed, int color) override {
    for (std::size_t i = 1; i < pts.size(); ++i) Add(pts[i - 1], pts[i], color);
    if (closed && pts.size() > 2) Add(pts.back(), pts.front(), color);
  }
  void Fill(const std::vector<AcGePoint2d>& pts, int color) override { Stroke(pts, true, color); }
  std::vector<Vec> out;

 private:
  void Add(const AcGePoint2d& a, const AcGePoint2d& b, int color) {
    if (std::isfinite(a.x) && std::isfinite(a.y) && std::isfinite(b.x) && std::isfinite(b.y))
      out.push_back({AcGePoint3d(a.x, a.y, 0), AcGePoint3d(b.x, b.y, 0), color});
  }
};

std::vector<Vec> DrawingVectors() {
  SlideVectors v;
  tvx_draw_current_space(CurDb(), AcGeMatrix3d(), v);
  return std::move(v.out);
}

void Word(std::vector<unsigned char>& b, unsigned v) {
  b.push_back(static_cast<unsigned char>(v & 0xFF));
  b.push_back(static_cast<unsigned char>((v >> 8) & 0xFF));
}

std::vector<unsigned char> MakeSlide(const std::vector<Vec>& vecs) {
  double minx = 0, miny = 0, maxx = 1, maxy = 1;
  if (!vecs.empty()) {
    minx = maxx = vecs[0].a.x;
    miny = maxy = vecs[0].a.y;
    for (const Vec& v : vecs)
      for (const AcGePoint3d& p : {v.a, v.b}) {
        minx = std::min(minx, p.x), maxx = std::max(maxx, p.x);
        miny = std::min(miny, p.y), maxy = std::max(maxy, p.y);
      }
  }
  double w = std::max(maxx - minx, 1e-12), h = std::max(maxy - miny, 1e-12);
  double s = kDots / std::max(w, h);
  unsigned hx = std::max(1u, static_cast<unsigned>(std::lround(w * s)));
  unsigned hy = std::max(1u, static_cast<unsigned>(std::lround(h * s)));
  std::vector<unsigned char> b(kIdent, kIdent + 17);
  b.push_back(0x56);  // type
  b.push_back(2);     // level
  Word(b, hx);
  Word(b, hy);
  uint32_t aspect = static_cast<uint32_t>(std::lround(static_cast<double>(hx) / hy * 1e7));
  Word(b, aspect & 0xFFFF);
  Word(b, aspect >> 16);
  Word(b, 0);       // hardware fill
  Word(b, 0x1234);  // byte-order test: 0x34 first when words are low byte first
  int pen = -1;
  auto dot = [&](double v, double lo, unsigned hi) {
    return static_cast<unsigned>(std::clamp<long>(std::lround((v - lo) * s), 0, static_cast<long>(hi)));
  };
  for (const Vec& v : vecs) {
    if (v.color != pen) {
      b.push_back(static_cast<unsigned char>(v.color));
      b.push_back(0xFF);
      pen = v.color;
    }
    Word(b, dot(v.a.x, minx, hx));
    Word(b, dot(v.a.y, miny, hy));
    Word(b, dot(v.b.x, minx, hx));
    Word(b, dot(v.b.y, miny, hy));
  }
  Word(b, 0xFC00);
  return b;
}

int Mslide() {
  std::wstring path;
  int rc = AskPath(L"\nスライド ファイル名を入力: ", path);
  if (rc != RTNORM) return rc == RTCAN ? RTCAN : RTNORM;
  std::vector<unsigned char> bytes = MakeSlide(DrawingVectors());
  if (tvx_save_file(tvx_to_posix(path), std::string(bytes.begin(), bytes.end())) != 0) {
    Say(L"[ " + path + L" ]\nファイルを作成できません。");
    return RTERROR;
  }
  return RTNORM;
}

bool ReadFile(const std::wstring& path, std::vector<unsigned char>& out) {
  FILE* f = std::fopen(tvx_to_posix(path).c_str(), "rb");
  if (!f) return false;
  unsigned char chunk[4096];
  size_t n;
  while ((n = std::fread(chunk, 1, sizeof chunk, f)) > 0) out.insert(out.end(), chunk, chunk + n);
  std::fclose(f);
  return true;
}

// A file as given, else found on the support path.
bool ReadFound(std::wstring& path, std::vector<unsigned char>& out) {
  if (ReadFile(path, out)) return true;
  wchar_t found[1024] = L"";
  if (acedFindFile(path.c_str(), found) != RTNORM) return false;
  path = found;
  return ReadFile(path, out);
}

const char kLibIdent[] = "AutoCAD Slide Library 1.0\r\n\x1a";

// The slide of that name in a library's bytes; false with a message when it is not there.
bool LibrarySlide(const std::vector<unsigned char>& lib, const std::wstring& path, const std::wstring& name,
                  std::vector<unsigned char>& out) {
  size_t identLen = sizeof kLibIdent - 1;
  if (lib.size() < 32 || std::string(lib.begin(), lib.begin() + static_cast<long>(identLen)) != kLibIdent) {
    Say(L"[ " + path + L" ]\nｽﾗｲﾄﾞ ﾗｲﾌﾞﾗﾘ ではありません。");
    return false;
  }
  std::string want = tvx_to_utf8(Upper(name));
  for (size_t at = 32; at + 36 <= lib.size() && lib[at] != 0; at += 36) {
    std::string entry(reinterpret_cast<const char*>(&lib[at]), 32);
    entry = entry.substr(0, entry.find('\0'));
    for (auto& c : entry) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    if (entry != want) continue;
    size_t offset =
        lib[at + 32] | lib[at + 33] << 8 | lib[at + 34] << 16 | static_cast<size_t>(lib[at + 35]) << 24;
    if (offset >= lib.size()) break;
    out.assign(lib.begin() + static_cast<long>(offset), lib.end());
    return true;
  }
  Say(L"[ " + path + L" ]\nｽﾗｲﾄﾞ " + name + L" が見つかりません。");
  return false;
}

// A filled polygon in slide dots: the part of each dot row inside it (even-odd), in the colour,
// clipped to the slide's screen of width x height dots.
void Fill(const std::vector<std::pair<double, double>>& poly, int color, double width, double height) {
  if (poly.size() < 3) return;
  double lo = poly[0].second, hi = lo;
  for (const auto& p : poly) lo = std::min(lo, p.second), hi = std::max(hi, p.second);
  lo = std::max(lo, 0.0), hi = std::min(hi, height);
  for (double y = std::ceil(lo); y <= hi; ++y) {
    // Crossings of the row (an edge counts from its lower end up to below its upper end), paired
    // even-odd, and the edges lying on the row; overlapping pieces are drawn once (the trace is XOR).
    std::vector<double> xs;
    std::vector<std::pair<double, double>> spans;
    for (size_t i = 0; i < poly.size(); ++i) {
      const auto &a = poly[i], &b = poly[(i + 1) % poly.size()];
      if ((a.second > y) != (b.second > y))
        xs.push_back(a.first + (y - a.second) * (b.first - a.first) / (b.second - a.second));
      else if (a.second == y && b.second == y)
        spans.push_back({std::min(a.first, b.first), std::max(a.first, b.first)});
    }
    std::sort(xs.begin(), xs.end());
    for (size_t k = 0; k + 1 < xs.size(); k += 2) spans.push_back({xs[k], xs[k + 1]});
    std::sort(spans.begin(), spans.end());
    for (size_t k = 0; k < spans.size();) {
      double x0 = spans[k].first, x1 = spans[k].second;
      for (++k; k < spans.size() && spans[k].first <= x1; ++k) x1 = std::max(x1, spans[k].second);
      x0 = std::max(x0, 0.0), x1 = std::min(x1, width);
      if (x0 > x1) continue;
      ads_point from = {x0, y, 0}, to = {x1, y, 0};
      acedGrDraw(from, to, color, 0);
    }
  }
}

int Vslide() {
  wchar_t buf[1024] = L"";
  int rc = acedGetString(1, L"\nスライド ファイル名を入力: ", buf);
  if (rc != RTNORM) return rc == RTCAN ? RTCAN : RTNORM;
  if (!buf[0]) return RTNORM;
  std::wstring answer = buf, path, member;
  if (answer.size() >= 2 && answer.front() == L'"' && answer.back() == L'"')
    answer = answer.substr(1, answer.size() - 2);
  size_t open = answer.rfind(L'(');
  bool library = !answer.empty() && answer.back() == L')' && open != std::wstring::npos && open > 0;
  if (library) {
    member = answer.substr(open + 1, answer.size() - open - 2);
    path = answer.substr(0, open);
    size_t slash = path.find_last_of(L"\\/");
    if (path.find(L'.', slash == std::wstring::npos ? 0 : slash) == std::wstring::npos) path += L".slb";
  } else {
    path = SlidePath(answer);
  }
  std::vector<unsigned char> b;
  if (!ReadFound(path, b)) {
    Say(L"[ " + path + L" ]\nﾌｧｲﾙ の ｵｰﾌﾟﾝ に失敗しました。");
    return RTERROR;
  }
  if (library) {
    std::vector<unsigned char> lib;
    lib.swap(b);
    if (!LibrarySlide(lib, path, member, b)) return RTERROR;
    path += L"(" + member + L")";
  }
  if (b.size() < 34) {
    Say(L"何か ﾌｧｲﾙｻｲｽﾞ小さくない？");
    return RTERROR;
  }
  if (std::string(b.begin(), b.begin() + 13) != "AutoCAD Slide") {
    Say(L"[ " + path + L" ]\nｽﾗｲﾄﾞﾌｧｲﾙ ではありません。");
    return RTERROR;
  }
  TvxSlide slide;
  tvx_read_slide(b, &slide);
  acedRedraw(nullptr, 0);
  for (const TvxSlideItem& item : slide.items) {
    if (item.fill) {
      std::vector<std::pair<double, double>> poly;
      for (const POINT& p : item.pts) poly.push_back({double(p.x), double(p.y)});
      Fill(poly, item.color, slide.width, slide.height);
    } else {
      ads_point from = {double(item.pts[0].x), double(item.pts[0].y), 0},
                to = {double(item.pts[1].x), double(item.pts[1].y), 0};
      acedGrDraw(from, to, item.color, 0);
    }
  }
  return RTNORM;
}

struct Registrar {
  Registrar() {
    tvx_register_host_command(L"MSLIDE", Mslide);
    tvx_register_host_command(L"VSLIDE", Vslide);
  }
} g_registrar;

}  // namespace
