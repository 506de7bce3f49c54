// REGEDIT4 import into the current user's hive.
#include "win/reg_import.h"

#include <cctype>
#include <fstream>
#include <sstream>
#include <vector>

#include "win/codepage.h"
#include "win/registry.h"

namespace {

// SubKeyOf compares this as a prefix with exact case, so a root written in another case is refused
// like a foreign hive.
constexpr const char* kRoot = "HKEY_CURRENT_USER";

// Converts in two passes, one to measure and one to fill. The length is passed explicitly, so no
// terminator is counted in the result. A failed conversion gives an empty string.
std::wstring Wide(const std::string& cp932) {
  if (cp932.empty()) return std::wstring();
  int n = MultiByteToWideChar(932, 0, cp932.data(), static_cast<int>(cp932.size()), nullptr, 0);
  std::wstring out(static_cast<size_t>(n > 0 ? n : 0), L'\0');
  if (n > 0) MultiByteToWideChar(932, 0, cp932.data(), static_cast<int>(cp932.size()), &out[0], n);
  return out;
}

std::string Trim(const std::string& s) {
  size_t a = 0, b = s.size();
  while (a < b && std::isspace(static_cast<unsigned char>(s[a]))) ++a;
  while (b > a && std::isspace(static_cast<unsigned char>(s[b - 1]))) --b;
  return s.substr(a, b - a);
}

bool Fail(std::string* error, int line, const std::string& why) {
  if (error) *error = "line " + std::to_string(line) + ": " + why;
  return false;
}

// The key path below HKEY_CURRENT_USER of a "[...]" header; false for another hive.
bool SubKeyOf(const std::string& path, std::string* sub) {
  std::string p = path;
  size_t n = std::string(kRoot).size();
  if (p.size() < n || p.compare(0, n, kRoot) != 0) return false;
  p = p.substr(n);
  // The root name must end here or at a backslash: "HKEY_CURRENT_USER\A\B" gives "A\B", the bare
  // root gives an empty sub-key, and "HKEY_CURRENT_USERS" is refused.
  if (!p.empty() && p[0] != '\\') return false;
  while (!p.empty() && p[0] == '\\') p.erase(0, 1);
  *sub = p;
  return true;
}

// A quoted text starting at s[i] == '"'; i moves past the closing quote.
bool Quoted(const std::string& s, size_t& i, std::string* out) {
  if (i >= s.size() || s[i] != '"') return false;
  out->clear();
  for (++i; i < s.size(); ++i) {
    char c = s[i];
    // A backslash makes the next character literal, so an escaped quote does not end the text:
    // "a\"b" yields a"b. No escape has a special meaning; \n yields a plain n.
    if (c == '\\' && i + 1 < s.size()) {
      out->push_back(s[++i]);
    } else if (c == '"') {
      ++i;
      return true;
    } else {
      out->push_back(c);
    }
  }
  return false;
}

// Reads two-digit bytes separated by commas. Whitespace is dropped first because joined
// continuation lines may leave some between bytes. Empty text is valid and gives a value of zero
// length.
bool HexBytes(const std::string& text, std::vector<BYTE>* out) {
  out->clear();
  std::string t;
  for (char c : text)
    if (!std::isspace(static_cast<unsigned char>(c))) t.push_back(c);
  if (t.empty()) return true;
  std::stringstream ss(t);
  std::string item;
  while (std::getline(ss, item, ',')) {
    if (item.size() != 2 || !std::isxdigit(static_cast<unsigned char>(item[0])) ||
        !std::isxdigit(static_cast<unsigned char>(item[1])))
      return false;
    out->push_back(static_cast<BYTE>(std::stoi(item, nullptr, 16)));
  }
  // getline yields no item after a final comma, so "01," passes the loop and has to be refused
  // here.
  return t.back() != ',';
}

// An empty name selects the key's default value. Empty data goes as null with size 0, which
// RegSetValueExW accepts; null with a nonzero size it refuses.
bool SetValue(HKEY key, const std::wstring& name, DWORD type, const std::vector<BYTE>& data) {
  return RegSetValueExW(key, name.empty() ? nullptr : name.c_str(), 0, type, data.empty() ? nullptr : data.data(),
                        static_cast<DWORD>(data.size())) == ERROR_SUCCESS;
}

// The terminator is included, so "AB" becomes three wchar_t units.
std::vector<BYTE> WideBytes(const std::wstring& w) {
  std::vector<BYTE> b((w.size() + 1) * sizeof(wchar_t));
  std::copy(reinterpret_cast<const BYTE*>(w.c_str()), reinterpret_cast<const BYTE*>(w.c_str() + w.size() + 1),
            b.begin());
  return b;
}

// Deletes a key and everything below it.
void DeleteTree(HKEY parent, const std::wstring& sub) {
  HKEY key = nullptr;
  // A key that does not exist is no error: there is nothing to delete.
  if (RegOpenKeyExW(parent, sub.c_str(), 0, KEY_ALL_ACCESS, &key) != ERROR_SUCCESS) return;
  for (;;) {
    wchar_t name[256];
    // Reset on each round, because RegEnumKeyExW replaces the capacity with the length of the
    // name. Keys are created with at most 255 characters per part, so 256 units hold a name and
    // its terminator.
    DWORD n = 256;
    // Index 0 each time, since deleting a child moves the next one to the front.
    if (RegEnumKeyExW(key, 0, name, &n, nullptr, nullptr, nullptr, nullptr) != ERROR_SUCCESS) break;
    DeleteTree(key, name);
  }
  RegCloseKey(key);
  // Comes last because RegDeleteKeyW refuses a key that still has sub-keys. It also refuses the
  // root, so an empty sub removes the keys below the root but leaves the root and its own values.
  RegDeleteKeyW(parent, sub.c_str());
}

}  // namespace

bool tvx_registry_import_text(const std::string& text, std::string* error) {
  std::vector<std::string> lines;
  {
    std::string cur;
    for (char c : text) {
      if (c == '\n') {
        if (!cur.empty() && cur.back() == '\r') cur.pop_back();
        lines.push_back(cur);
        cur.clear();
      } else {
        cur.push_back(c);
      }
    }
    // The last line may lack a line feed.
    if (!cur.empty()) lines.push_back(cur);
  }
  // The key that value lines write to. It stays open from one header to the next, and is null
  // before the first header and after a deleting one.
  HKEY key = nullptr;
  auto closeKey = [&] {
    if (key) RegCloseKey(key);
    key = nullptr;
  };
  bool header = false;
  for (size_t n = 0; n < lines.size(); ++n) {
    // Taken before continuation lines are joined, so an error names the first line of a joined
    // entry.
    const int lineNo = static_cast<int>(n) + 1;
    std::string line = Trim(lines[n]);
    // Continued hex data.
    while (!line.empty() && line.back() == '\\' && n + 1 < lines.size()) {
      // Joining comes before the comment test below, so a comment ending in a backslash swallows
      // the next line too.
      line.pop_back();
      line += Trim(lines[++n]);
    }
    if (line.empty() || line[0] == ';') continue;
    if (!header) {
      if (line != "REGEDIT4") return Fail(error, lineNo, "the file does not begin with REGEDIT4");
      header = true;
      continue;
    }
    if (line[0] == '[') {
      // Also done for a deleting header, so values listed under one are reported as outside a key
      // instead of landing in the previous key.
      closeKey();
      if (line.back() != ']') return Fail(error, lineNo, "unclosed key name");
      std::string path = line.substr(1, line.size() - 2);
      bool remove = !path.empty() && path[0] == '-';
      if (remove) path.erase(0, 1);
      std::string sub;
      if (!SubKeyOf(path, &sub)) return Fail(error, lineNo, "only HKEY_CURRENT_USER can be imported");
      if (remove) {
        DeleteTree(HKEY_CURRENT_USER, Wide(sub));
        continue;
      }
      // Opens the key if it exists and creates missing parents on the way.
      if (RegCreateKeyExW(HKEY_CURRENT_USER, Wide(sub).c_str(), 0, nullptr, 0, KEY_ALL_ACCESS, nullptr, &key,
                          nullptr) != ERROR_SUCCESS)
        return Fail(error, lineNo, "the key cannot be created");
      continue;
    }
    if (!key) return Fail(error, lineNo, "a value outside a key");
    size_t i = 0;
    std::string name;
    // The name stays empty, which the calls below turn into the default value.
    if (line[0] == '@') {
      i = 1;
    } else if (!Quoted(line, i, &name)) {
      return Fail(error, lineNo, "a value name must be quoted");
    }
    while (i < line.size() && std::isspace(static_cast<unsigned char>(line[i]))) ++i;
    if (i >= line.size() || line[i] != '=') return Fail(error, lineNo, "'=' expected");
    std::string data = Trim(line.substr(i + 1));
    const std::wstring wname = Wide(name);
    if (data == "-") {
      // The result is ignored, so deleting a value that is not there does not stop the import.
      RegDeleteValueW(key, wname.empty() ? nullptr : wname.c_str());
      continue;
    }
    if (!data.empty() && data[0] == '"') {
      size_t j = 0;
      std::string value;
      // Only whitespace may follow the closing quote; even a ";" comment there is an error.
      if (!Quoted(data, j, &value) || Trim(data.substr(j)) != "")
        return Fail(error, lineNo, "unclosed or trailing text after a string");
      if (!SetValue(key, wname, REG_SZ, WideBytes(Wide(value)))) return Fail(error, lineNo, "the value cannot be set");
      continue;
    }
    if (data.compare(0, 6, "dword:") == 0) {
      std::string hex = data.substr(6);
      // Eight hex digits are 32 bits, so the number parsed below always fits a DWORD.
      if (hex.empty() || hex.size() > 8) return Fail(error, lineNo, "a dword takes 1 to 8 hex digits");
      for (char c : hex)
        if (!std::isxdigit(static_cast<unsigned char>(c))) return Fail(error, lineNo, "a dword takes hex digits");
      DWORD v = static_cast<DWORD>(std::stoul(hex, nullptr, 16));
      std::vector<BYTE> bytes(reinterpret_cast<BYTE*>(&v), reinterpret_cast<BYTE*>(&v) + 4);
      if (!SetValue(key, wname, REG_DWORD, bytes)) return Fail(error, lineNo, "the value cannot be set");
      continue;
    }
    if (data.compare(0, 3, "hex") == 0) {
      DWORD type = REG_BINARY;
      size_t colon = data.find(':');
      if (colon == std::string::npos) return Fail(error, lineNo, "':' expected after hex");
      // The text between "hex" and the colon: empty keeps REG_BINARY, while "(2)" gives the digits
      // "2" and so type 2. The number is read as hexadecimal.
      std::string kind = data.substr(3, colon - 3);
      if (!kind.empty()) {
        if (kind.size() < 3 || kind.front() != '(' || kind.back() != ')')
          return Fail(error, lineNo, "hex(N) expected");
        std::string digits = kind.substr(1, kind.size() - 2);
        if (digits.empty() || digits.size() > 8) return Fail(error, lineNo, "hex(N) expected");
        for (char c : digits)
          if (!std::isxdigit(static_cast<unsigned char>(c))) return Fail(error, lineNo, "hex(N) expected");
        type = static_cast<DWORD>(std::stoul(digits, nullptr, 16));
      }
      std::vector<BYTE> bytes;
      if (!HexBytes(data.substr(colon + 1), &bytes)) return Fail(error, lineNo, "bad hex bytes");
      // These bytes are code-page text, while RegSetValueExW takes wide text. They are cut at the
      // first zero, converted and terminated again: 41,42,00 becomes a wide "AB".
      if (type == REG_SZ || type == REG_EXPAND_SZ) {
        std::string ansi(bytes.begin(), bytes.end());
        size_t zero = ansi.find('\0');
        if (zero != std::string::npos) ansi.resize(zero);
        bytes = WideBytes(Wide(ansi));
      }
      if (!SetValue(key, wname, type, bytes)) return Fail(error, lineNo, "the value cannot be set");
      continue;
    }
    return Fail(error, lineNo, "unknown value form");
  }
  closeKey();
  // Reached when the text holds nothing but blank lines and comments, or is empty.
  if (!header) return Fail(error, 1, "the file does not begin with REGEDIT4");
  return true;
}

bool tvx_registry_import_file(const std::string& path, std::string* error) {
  // Binary mode hands the bytes over unchanged; the text importer strips carriage returns itself.
  std::ifstream in(path, std::ios::binary);
  if (!in) {
    if (error) *error = "cannot read " + path;
    return false;
  }
  std::ostringstream ss;
  ss << in.rdbuf();
  std::string err;
  if (tvx_registry_import_text(ss.str(), &err)) return true;
  if (error) *error = path + ": " + err;
  return false;
}
