// libFuzzer target: the batch scripts of the purge, plot, conversion and drawing-management
// modules for any names. Each name the builders take gives exactly one OPEN of that very name, and
// every other line is one of the module's own answers: no part of a name ever becomes a line.
#include <cstddef>
#include <cstdint>
#include <set>
#include <string>
#include <vector>

#include "cmd_purge.h"
#include "cnv_script.h"
#include "drn_script.h"
#include "plot_batch.h"
#include "tvx_runfiles.h"

namespace {

bool LineEnd(wchar_t c) {
  return c == L'\n' || c == L'\r' || c == 0x85 || c == 0x2028 || c == 0x2029;
}

// The script as the host reads it: any line end ends a line.
std::vector<std::wstring> Lines(const std::wstring& script) {
  std::vector<std::wstring> lines(1);
  for (wchar_t c : script) {
    if (LineEnd(c))
      lines.emplace_back();
    else
      lines.back().push_back(c);
  }
  if (lines.back().empty()) lines.pop_back();
  return lines;
}

std::wstring Quoted(const std::wstring& name) {
  return L"\"" + name + L"\"";
}

// Walks the lines: `open` starts a drawing's group, and is followed (or, with `sameLine`, ended)
// by the quoted name; a quoted line elsewhere must be the next of `extraNames`. Every other line
// is one of `answers`. Traps on anything else or on a name out of order.
void Check(const std::vector<std::wstring>& lines, const std::wstring& open, bool sameLine,
           const std::vector<std::wstring>& names, const std::vector<std::wstring>& extraNames,
           const std::set<std::wstring>& answers) {
  std::size_t opened = 0, extra = 0;
  for (std::size_t i = 0; i < lines.size(); ++i) {
    const std::wstring& line = lines[i];
    for (wchar_t c : line)
      if (c < 0x20 || c == 0x7F) __builtin_trap();
    if (sameLine && line.compare(0, open.size() + 1, open + L" ") == 0) {
      if (opened >= names.size() || line.substr(open.size() + 1) != Quoted(names[opened])) __builtin_trap();
      ++opened;
    } else if (!sameLine && line == open) {
      if (opened >= names.size() || i + 1 >= lines.size() || lines[i + 1] != Quoted(names[opened])) __builtin_trap();
      ++opened;
      ++i;
    } else if (!line.empty() && line[0] == L'"') {
      if (extra >= extraNames.size() || line != Quoted(extraNames[extra])) __builtin_trap();
      ++extra;
    } else if (!answers.count(line)) {
      __builtin_trap();
    }
  }
  if (opened != names.size() || extra != extraNames.size()) __builtin_trap();
}

}  // namespace

// The first byte chooses the answers (read-only, plottable, file device, parts information, frame);
// the rest is UTF-16 text whose NULs part the names.
extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  if (size < 1) return 0;
  const std::uint8_t flags = data[0];
  std::vector<std::wstring> names(1);
  for (std::size_t i = 1; i + 1 < size; i += 2) {
    const wchar_t c = static_cast<wchar_t>(data[i] | (data[i + 1] << 8));
    if (c == 0)
      names.emplace_back();
    else
      names.back().push_back(c);
  }
  std::vector<std::wstring> taken;
  for (const std::wstring& name : names) {
    const bool fine = Tvx_ScriptNameFault(name.c_str()).IsEmpty();
    // Whatever the check says, a name with a quote or a control character is never taken.
    for (wchar_t c : name)
      if (fine && (c == L'"' || c < 0x20 || c == 0x7F || LineEnd(c))) __builtin_trap();
    if (fine) taken.push_back(name);
  }
  const bool answerReadOnly = flags & 1;

  std::wstring purge, cnv, drn, plot;
  std::vector<std::wstring> plotNames, plotOut;
  for (const std::wstring& name : names) {
    purge += static_cast<const wchar_t*>(Tvx_PurgeScriptLines(CString(), name.c_str()));
    cnv += static_cast<const wchar_t*>(Cnv_BatchScriptLines(name.c_str(), answerReadOnly));
    drn += static_cast<const wchar_t*>(Drn_OpenScriptLines(name.c_str(), answerReadOnly));
    TvxBatchDrawing d;
    d.path = name.c_str();
    d.code = flags & 2 ? 2018 : 0;
    d.answerReadOnly = answerReadOnly;
    d.fileDevice = flags & 4;
    d.partsInfo = flags & 8;
    d.frame = flags & 16;
    d.outFile = (name + L".pdf").c_str();
    const std::vector<CString> lines = Tvx_BatchScriptLines(d);
    const bool plotted = d.code > 0 && d.fileDevice;
    const bool fine = Tvx_ScriptNameFault(d.path).IsEmpty() && (!plotted || Tvx_ScriptNameFault(d.outFile).IsEmpty());
    if (fine != !lines.empty()) __builtin_trap();
    if (fine) {
      plotNames.push_back(name);
      if (plotted) plotOut.push_back(name + L".pdf");
    }
    for (const CString& l : lines) plot += static_cast<const wchar_t*>(l) + std::wstring(L"\n");
  }
  Check(Lines(purge), L"_.OPEN", false, taken, {}, {L"TVX_PURGEM", L"_.SAVE", L"", L"_.CLOSE"});
  Check(Lines(cnv), L"_.OPEN", false, taken, {}, {L"Y", L"TVX_TOACAD2"});
  Check(Lines(drn), L"_.OPEN", false, taken, {}, {L"Y"});
  Check(Lines(plot), L"OPEN", true, plotNames, plotOut,
        {L"Y", L"TVX_PLOTLT", L"TVX_PARTSINFOON", L"TVX_PARTSINFOOFF", L"TVX_LAYERON", L"TVX_LAYEROFF", L"FILEDIA",
         L"0", L".-PLOT", L"N", L"", L"1", L"CLOSE"});
  return 0;
}
