// VSLIDE of a slide whose fills cover its whole screen: `fills` full-screen rectangles, each in a
// colour of its own, on a screen of `rows` dot rows (and as many columns). The time grows with
// the fills times the rows they cover, the work of drawing them: per dot row it stays flat as
// either grows.
#include <benchmark/benchmark.h>

#include <cstdio>
#include <string>
#include <unistd.h>

#include "ed/ed.h"
#include "win/codepage.h"

namespace {
std::string Word(unsigned v) {
  return std::string{static_cast<char>(v & 0xFF), static_cast<char>((v >> 8) & 0xFF)};
}
std::string FillRecord(unsigned x, unsigned y) {
  return std::string{'\0', '\xFD'} + Word(x) + Word(y);
}

std::string SlideFile(int fills, unsigned dots) {
  std::string b = std::string("AutoCAD Slide\r\n\x1a", 16) + std::string(1, '\0') + "\x56\x02" + Word(dots) +
                  Word(dots) + Word(0) + Word(0) + Word(0) + Word(0x1234);
  for (int f = 0; f < fills; ++f) {
    b += std::string{static_cast<char>(1 + f % 250), '\xFF'};
    b += FillRecord(5, 0x8000) + FillRecord(0, 0) + FillRecord(dots, 0) + FillRecord(dots, dots) +
         FillRecord(0, dots) + FillRecord(0, 0x8000);
  }
  b += Word(0xFC00);
  char path[] = "/tmp/tvx-bench-vslide-XXXXXX.sld";
  int fd = mkstemps(path, 4);
  if (fd < 0) return std::string();
  bool ok = write(fd, b.data(), b.size()) == static_cast<ssize_t>(b.size());
  close(fd);
  return ok ? std::string(path) : std::string();
}

void BM_VslideFullScreenFills(benchmark::State& state) {
  const int fills = static_cast<int>(state.range(0));
  const unsigned rows = static_cast<unsigned>(state.range(1));
  std::string path = SlideFile(fills, rows);
  if (path.empty()) {
    state.SkipWithError("cannot write the slide");
    return;
  }
  AcApDocument* doc = tvx_doc_new();
  const std::wstring script = L"VSLIDE\n" + tvx_utf8_to_wide(path) + L"\n";
  for (auto _ : state) {
    tvx_events_clear();
    tvx_events_push(script.c_str());
    benchmark::DoNotOptimize(tvx_command_loop(false));
  }
  state.counters["dot_rows"] =
      benchmark::Counter(static_cast<double>(state.iterations()) * fills * rows, benchmark::Counter::kIsRate);
  tvx_doc_close(doc);
  std::remove(path.c_str());
}
BENCHMARK(BM_VslideFullScreenFills)
    ->Args({10, 4000})
    ->Args({40, 4000})
    ->Args({10, 16000})
    ->Unit(benchmark::kMillisecond);
}  // namespace
