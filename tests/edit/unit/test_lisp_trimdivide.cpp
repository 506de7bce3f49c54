// Cut points of TVXADS_BLKTRM and TVXADS_DIVIDE from their work-file lines.
#include <gtest/gtest.h>

#include <cmath>
#include <cwchar>
#include <sstream>

#include "lisp_trimdivide.h"
#include "host.h"
#include "test_support.h"

namespace {

constexpr double kPi = 3.14159265358979323846;

// The work file's lines from one text ("\n" separated).
std::vector<std::wstring> Lines(const std::wstring& text) {
  std::vector<std::wstring> out;
  std::wstringstream ss(text);
  std::wstring line;
  while (std::getline(ss, line)) out.push_back(line + L"\n");
  return out;
}

std::wstring Num(double v) {
  wchar_t buf[64];
  swprintf(buf, 64, L"%.17g", v);
  return buf;
}

std::wstring Line(const wchar_t* head, double x1, double y1, double x2, double y2) {
  return std::wstring(head) + L"\n" + Num(x1) + L"\n" + Num(y1) + L"\n" + Num(x2) + L"\n" + Num(y2) + L"\n";
}
std::wstring Arc(double cx, double cy, double r, double s, double e) {
  return Num(cx) + L"\n" + Num(cy) + L"\n" + Num(r) + L"\n" + Num(s) + L"\n" + Num(e) + L"\n";
}

// The result as blocks of points, one block per element (the first empty line dropped).
using Block = std::vector<std::pair<double, double>>;
std::vector<Block> Blocks(const std::wstring& text) {
  std::vector<std::wstring> lines = Lines(text);
  std::vector<Block> blocks;
  Block cur;
  for (size_t i = 1; i < lines.size(); ++i) {
    if (lines[i] == L"\n") {
      blocks.push_back(cur);
      cur.clear();
      continue;
    }
    const double x = std::wcstod(lines[i].c_str(), nullptr);
    const double y = std::wcstod(lines[++i].c_str(), nullptr);
    cur.push_back({x, y});
  }
  return blocks;
}

void ExpectBlocks(const std::vector<Block>& got, const std::vector<Block>& want, const char* name) {
  ASSERT_EQ(got.size(), want.size()) << name;
  for (size_t b = 0; b < want.size(); ++b) {
    ASSERT_EQ(got[b].size(), want[b].size()) << name << " element " << b;
    for (size_t p = 0; p < want[b].size(); ++p) {
      EXPECT_NEAR(got[b][p].first, want[b][p].first, 1e-6) << name << " element " << b << " point " << p;
      EXPECT_NEAR(got[b][p].second, want[b][p].second, 1e-6) << name << " element " << b << " point " << p;
    }
  }
}

TEST(BlkTrm, CutPoints) {
  struct Case {
    const char* name;
    std::wstring input;
    std::vector<Block> want;
  };
  const std::wstring cut = Line(L"*", 0, 0, 10, 0);
  const Case cases[] = {
      {"crossing line", cut + L"E\n" + Line(L"L", 5, -5, 5, 5), {{{5, 0}}}},
      {"own end on a boundary gives nothing", cut + L"E\n" + Line(L"L", 10, -5, 10, 5), {{}}},
      {"a boundary's end touching the middle", cut + L"E\n" + Line(L"L", 3, 0, 3, 5), {{{3, 0}}}},
      {"parallel", cut + L"E\n" + Line(L"L", 0, 1, 10, 1), {{}}},
      {"tangent arc: one point", cut + L"E\n" + Arc(5, 1, 1, 0, kPi), {{}}},
      {"tangent arc from below", cut + L"E\n" + Arc(5, -1, 1, 0, kPi), {{{5, 0}}}},
      {"full circle: the farther point first", cut + L"E\n" + Arc(5, 0, 2, 0, 2 * kPi), {{{7, 0}, {3, 0}}}},
      {"upper half arc crossed twice", cut + L"E\n" + Arc(5, -1, 2, 0, kPi),
       {{{5 + std::sqrt(3.0), 0}, {5 - std::sqrt(3.0), 0}}}},
      {"short arc below the crossings", cut + L"E\n" + Arc(5, 1, 2, 3 * kPi / 2 - 0.1, 3 * kPi / 2 + 0.1), {{}}},
      {"found order, two lines", cut + Line(L"*", 0, 2, 10, 2) + L"E\n" + Line(L"L", 7, -5, 7, 5) + Line(L"L", 2, -5, 2, 5),
       {{{7, 0}, {2, 0}}, {{7, 2}, {2, 2}}}},
      {"no E line: no boundaries", cut, {{}}},
      {"incomplete last boundary dropped", cut + L"E\n" + Line(L"L", 5, -5, 5, 5) + L"L\n1\n2\n", {{{5, 0}}}},
  };
  for (const Case& c : cases) {
    std::wstring out;
    ASSERT_TRUE(Tvx_BlkTrmText(Tvx_ParseBlkTrm(Lines(c.input)), &out)) << c.name;
    ExpectBlocks(Blocks(out), c.want, c.name);
  }
  std::wstring out;
  Tvx_BlkTrmText(Tvx_ParseBlkTrm(Lines(cut + L"E\n" + Line(L"L", 5, -5, 5, 5))), &out);
  EXPECT_EQ(tvx_to_utf8(out), "\n5.000000\n0.000000\n\n");
}

// Cut points far past the width of a line are written whole.
TEST(BlkTrm, HugeCoordinatesWrittenWhole) {
  std::wstring out;
  ASSERT_TRUE(Tvx_BlkTrmText(Tvx_ParseBlkTrm(Lines(Line(L"*", 0, 0, 2e60, 0) + L"E\n" + Line(L"L", 1e60, -5, 1e60, 5))),
                             &out));
  const std::vector<Block> blocks = Blocks(out);
  ASSERT_EQ(blocks.size(), 1u);
  ASSERT_EQ(blocks[0].size(), 1u);
  EXPECT_NEAR(blocks[0][0].first / 1e60, 1.0, 1e-12);
  EXPECT_EQ(blocks[0][0].second, 0.0);
  EXPECT_EQ(out.find(L'\0'), std::wstring::npos);
}

TEST(Divide, CutPoints) {
  struct Case {
    const char* name;
    std::wstring input;
    std::vector<Block> want;
  };
  const double a = std::atan2(3.0, 4.0);
  const Case cases[] = {
      {"a plain element cuts nothing", L"U\n" + Line(L"L", 0, 0, 10, 0) + L"N\n" + Line(L"L", 5, -5, 5, 5), {{}, {{5, 0}}}},
      {"three cutters, from the end towards the start",
       L"N\n" + Line(L"L", 0, 0, 10, 0) + L"U\n" + Line(L"L", 2, -1, 2, 1) + L"U\n" + Line(L"L", 8, -1, 8, 1) + L"U\n" +
           Line(L"L", 5, -1, 5, 1),
       {{{8, 0}, {5, 0}, {2, 0}}, {}, {}, {}}},
      {"line cut by an arc", L"N\n" + Line(L"L", -10, 3, 10, 3) + L"U\n" + Arc(0, 0, 5, 0, kPi),
       {{{4, 3}, {-4, 3}}, {}}},
      {"arc cut by a line", L"N\n" + Arc(0, 0, 5, 0, kPi) + L"U\n" + Line(L"L", -10, 3, 10, 3), {{{-4, 3}, {4, 3}}, {}}},
      {"circle cut by a circle", L"N\n" + Arc(0, 0, 5, 0, 2 * kPi) + L"U\n" + Arc(8, 0, 5, 0, 2 * kPi),
       {{{5 * std::cos(-a), 5 * std::sin(-a)}, {4, 3}}, {}}},
      {"touching circles", L"N\n" + Arc(0, 0, 5, 0, 2 * kPi) + L"U\n" + Arc(10, 0, 5, 0, 2 * kPi), {{}, {}}},
      {"arc's own end left out", L"N\n" + Arc(0, 0, 5, 0, kPi / 2) + L"U\n" + Line(L"L", -10, 5, 10, 5), {{}, {}}},
      {"line's own end left out", L"N\n" + Line(L"L", 0, 0, 10, 0) + L"U\n" + Line(L"L", 10, -1, 10, 1), {{}, {}}},
      {"incomplete last group dropped", L"N\n" + Line(L"L", 0, 0, 10, 0) + L"U\nL\n5\n", {{}}},
  };
  for (const Case& c : cases) {
    std::wstring out;
    ASSERT_TRUE(Tvx_DivideText(Tvx_ParseDivide(Lines(c.input)), &out)) << c.name;
    ExpectBlocks(Blocks(out), c.want, c.name);
  }
  std::wstring out;
  Tvx_DivideText(Tvx_ParseDivide(Lines(L"U\n" + Line(L"L", 0, 0, 10, 0) + L"N\n" + Line(L"L", 5, -5, 5, 5))), &out);
  EXPECT_EQ(tvx_to_utf8(out), "\n\n5.000000000000000e+00\n0.000000000000000e+00\n\n");
}

// At most 100 points on one element.
TEST(Divide, HundredPointLimit) {
  for (int cutters : {100, 101}) {
    std::wstring divide = L"N\n" + Line(L"L", 0, 0, 200, 0);
    std::wstring trim = Line(L"*", 0, 0, 200, 0) + L"E\n";
    for (int i = 1; i <= cutters; ++i) {
      divide += L"U\n" + Line(L"L", i, -1, i, 1);
      trim += Line(L"L", i, -1, i, 1);
    }
    std::wstring out;
    EXPECT_EQ(Tvx_DivideText(Tvx_ParseDivide(Lines(divide)), &out), cutters == 100);
    if (cutters == 100) EXPECT_EQ(Blocks(out)[0].size(), 100u);
    EXPECT_EQ(Tvx_BlkTrmText(Tvx_ParseBlkTrm(Lines(trim)), &out), cutters == 100);
    if (cutters == 100) EXPECT_EQ(Blocks(out)[0].size(), 100u);
  }
}

}  // namespace
