/*
 * Turns the tab-separated device text into one process-wide catalogue and answers name lookups
 * from it. The first request for the catalogue or its error loads the file under g_mutex; later
 * requests reuse that result until another file is set. Lookups hand out pointers into the shared
 * catalogue, so these hold only until the next load replaces it.
 */
#include "db/plotdevices.h"

#include <cerrno>
#include <cmath>
#include <cstdlib>
#include <fstream>
#include <mutex>
#include <sstream>

#include "win/codepage.h"
#include "win/crt.h"
#include "win/modules.h"

namespace {

// Keeps empty fields, so the field counts checked by the parser are exact: "a", tab, tab, "b"
// gives three fields. An empty line gives one empty field, so f[0] exists for every result.
std::vector<std::string> SplitTabs(const std::string& line) {
  std::vector<std::string> out;
  std::size_t start = 0;
  for (;;) {
    std::size_t tab = line.find('\t', start);
    out.push_back(line.substr(start, tab == std::string::npos ? std::string::npos : tab - start));
    if (tab == std::string::npos) break;
    start = tab + 1;
  }
  return out;
}

// Accepts a number from 0 to 100000 that takes up the whole text; "12mm" fails because strtod
// stops at the "m". out is written only on success.
bool ReadMm(const std::string& text, double* out) {
  if (text.empty() || text.size() > 32) return false;
  // strtod sets errno on overflow but does not clear it, so an older error would otherwise refuse
  // a good number.
  errno = 0;
  char* end = nullptr;
  double v = std::strtod(text.c_str(), &end);
  if (errno != 0 || !end || *end != '\0' || !std::isfinite(v) || v < 0 || v > 100000) return false;
  *out = v;
  return true;
}

// Guards the four variables below.
std::mutex g_mutex;
std::string g_file;  // empty: the shipped file
bool g_loaded = false;
TvxPlotCatalogue g_catalogue;
std::string g_error;

TvxPlotCatalogue NoDevices() {
  TvxPlotCatalogue c;
  c.devices.push_back({L"なし", TvxPlotDeviceKind::kNone, {}});
  return c;
}

// The caller holds g_mutex. The loaded mark is set before reading, so a file that fails is not
// tried again on each call.
void LoadLocked() {
  if (g_loaded) return;
  g_loaded = true;
  std::string path = g_file.empty() ? tvx_install_dir() + "/plotdevices.txt" : g_file;
  std::ifstream in(path, std::ios::binary);
  g_error.clear();
  if (!in) {
    g_error = path + ": cannot be read";
    g_catalogue = NoDevices();
    return;
  }
  std::stringstream text;
  text << in.rdbuf();
  std::string error;
  TvxPlotCatalogue c;
  if (tvx_plot_parse_catalogue(text.str(), &c, &error)) {
    g_catalogue = std::move(c);
  } else {
    g_error = path + ": " + error;
    g_catalogue = NoDevices();
  }
}

}  // namespace

// Builds a local catalogue and moves it to out only after the last line has passed. error may be
// null.
bool tvx_plot_parse_catalogue(const std::string& text, TvxPlotCatalogue* out, std::string* error) {
  TvxPlotCatalogue c;
  auto fail = [&](int line, const std::string& why) {
    if (error) *error = "line " + std::to_string(line) + ": " + why;
    return false;
  };
  std::size_t pos = 0;
  int number = 0;
  while (pos < text.size()) {
    std::size_t nl = text.find('\n', pos);
    std::string line = text.substr(pos, nl == std::string::npos ? std::string::npos : nl - pos);
    // A last line without a newline ends the loop here.
    pos = nl == std::string::npos ? text.size() : nl + 1;
    ++number;
    if (!line.empty() && line.back() == '\r') line.pop_back();
    // Skipped lines are already counted, so error messages give the line's true place in the file.
    if (line.empty() || line[0] == '#') continue;
    std::vector<std::string> f = SplitTabs(line);
    if (f[0] == "style") {
      if (f.size() != 2 || f[1].empty()) return fail(number, "a style line holds one name");
      c.styles.push_back(tvx_utf8_to_wide(f[1]));
    } else if (f[0] == "device") {
      if (f.size() != 3 || f[1].empty()) return fail(number, "a device line holds a name and a kind");
      TvxPlotDevice d;
      d.name = tvx_utf8_to_wide(f[1]);
      if (f[2] == "none")
        d.kind = TvxPlotDeviceKind::kNone;
      else if (f[2] == "pdf")
        d.kind = TvxPlotDeviceKind::kPdf;
      else if (f[2] == "png")
        d.kind = TvxPlotDeviceKind::kPng;
      else if (f[2] == "printer")
        d.kind = TvxPlotDeviceKind::kPrinter;
      else
        return fail(number, "unknown device kind \"" + f[2] + "\"");
      for (const TvxPlotDevice& other : c.devices)
        if (_wcsicmp(other.name.c_str(), d.name.c_str()) == 0) return fail(number, "device named twice");
      c.devices.push_back(std::move(d));
    } else if (f[0] == "media") {
      if (c.devices.empty()) return fail(number, "a medium before any device");
      // Nine with the record word itself.
      if (f.size() != 9 || f[1].empty() || f[2].empty()) return fail(number, "a media line holds eight fields");
      TvxPlotMedium m;
      m.canonical = tvx_utf8_to_wide(f[1]);
      m.locale = tvx_utf8_to_wide(f[2]);
      // In the order of the file's columns: f[3] is the width, f[8] the top margin.
      double* values[] = {&m.width, &m.height, &m.left, &m.bottom, &m.right, &m.top};
      for (int i = 0; i < 6; ++i)
        if (!ReadMm(f[3 + i], values[i])) return fail(number, "\"" + f[3 + i] + "\" is no length");
      if (m.width <= 0 || m.height <= 0) return fail(number, "a medium has no size");
      // Margins of 210 left and 210 right on a 420 wide medium are refused, as nothing is left
      // between them.
      if (m.left + m.right >= m.width || m.bottom + m.top >= m.height)
        return fail(number, "the margins leave no printable area");
      // Medium names need to be unique only within their own device.
      for (const TvxPlotMedium& other : c.devices.back().media)
        if (_wcsicmp(other.canonical.c_str(), m.canonical.c_str()) == 0) return fail(number, "medium named twice");
      c.devices.back().media.push_back(std::move(m));
    } else {
      return fail(number, "unknown record \"" + f[0] + "\"");
    }
  }
  *out = std::move(c);
  return true;
}

const TvxPlotCatalogue& tvx_plot_catalogue() {
  std::lock_guard<std::mutex> lock(g_mutex);
  LoadLocked();
  return g_catalogue;
}

// Loads first as well, so an empty text means that the load succeeded.
std::string tvx_plot_catalogue_error() {
  std::lock_guard<std::mutex> lock(g_mutex);
  LoadLocked();
  return g_error;
}

// Only marks the catalogue as stale; the next request reads the file.
void tvx_plot_set_catalogue_file(const std::string& path) {
  std::lock_guard<std::mutex> lock(g_mutex);
  g_file = path;
  g_loaded = false;
}

const TvxPlotDevice* tvx_plot_find_device(const std::wstring& name) {
  const TvxPlotCatalogue& c = tvx_plot_catalogue();
  for (const TvxPlotDevice& d : c.devices)
    if (d.name == name) return &d;
  for (const TvxPlotDevice& d : c.devices)
    if (_wcsicmp(d.name.c_str(), name.c_str()) == 0) return &d;
  return nullptr;
}

const TvxPlotMedium* tvx_plot_find_medium(const TvxPlotDevice& device, const std::wstring& canonical) {
  for (const TvxPlotMedium& m : device.media)
    if (_wcsicmp(m.canonical.c_str(), canonical.c_str()) == 0) return &m;
  return nullptr;
}
