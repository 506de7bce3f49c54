#include "ed/cfg.h"

#include <cstdlib>
#include <cwchar>
#include <filesystem>
#include <fstream>
#include <map>
#include <sstream>

#include "ed/transcript.h"
#include "win/savefile.h"

namespace {
std::map<std::wstring, std::wstring> Load() {
  std::map<std::wstring, std::wstring> values;
  std::ifstream in(tvx_cfg_path(), std::ios::binary);
  std::string line;
  while (std::getline(in, line)) {
    size_t eq = line.find('=');
    if (eq == std::string::npos) continue;
    values[tvx_from_utf8(line.substr(0, eq))] = tvx_from_utf8(line.substr(eq + 1));
  }
  return values;
}

bool Save(const std::map<std::wstring, std::wstring>& values) {
  std::string path = tvx_cfg_path();
  std::error_code ec;
  std::filesystem::create_directories(std::filesystem::path(path).parent_path(), ec);
  std::string text;
  for (const auto& [k, v] : values) text += tvx_to_utf8(k) + '=' + tvx_to_utf8(v) + '\n';
  return tvx_save_file(path, text) == 0;
}

// Names live under "AppData/"; values have no line breaks.
bool ValidName(const ACHAR* sym) {
  return sym && std::wcsncmp(sym, L"AppData/", 8) == 0 && sym[8] && !std::wcspbrk(sym, L"=\n\r");
}
}  // namespace

std::string tvx_cfg_path() {
  if (const char* sandbox = std::getenv("TVX_SANDBOX")) return std::string(sandbox) + "/acad.cfg";
  if (const char* data = std::getenv("XDG_DATA_HOME")) return std::string(data) + "/tvxcad/acad.cfg";
  const char* home = std::getenv("HOME");
  return std::string(home ? home : "/tmp") + "/.local/share/tvxcad/acad.cfg";
}

int acedGetCfg(const ACHAR* sym, ACHAR* val, size_t len) {
  if (!ValidName(sym) || !val || len == 0) return RTERROR;
  auto values = Load();
  auto it = values.find(sym);
  if (it == values.end()) return RTERROR;
  std::wcsncpy(val, it->second.c_str(), len - 1);
  val[len - 1] = 0;
  return RTNORM;
}

int acedSetCfg(const ACHAR* sym, const ACHAR* val) {
  if (!ValidName(sym) || !val || std::wcspbrk(val, L"\n\r")) return RTERROR;
  auto values = Load();
  values[sym] = val;
  return Save(values) ? RTNORM : RTERROR;
}
