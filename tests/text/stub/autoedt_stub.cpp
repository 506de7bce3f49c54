// A stand-in for the outside text editor of TXED: started as `autoedt "EXCHANGE" "REGISTERED"`, it
// keeps a copy of the exchange file as it came ("EXCHANGE.seen") and edits it as the variable
// TVX_TXED_STUB says: ";"-separated steps, "N=TEXT" replaces line N (from 1), "N-" deletes it,
// "+TEXT" appends a line. TEXT may use "\x" escapes of two hex digits for bytes.
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

namespace {

// A path in the host's form: "C:" is the sandbox, "Z:" the whole file system.
std::string Posix(std::string path) {
  std::string root;
  if (path.size() > 1 && path[1] == ':') {
    const char drive = static_cast<char>(path[0] & ~0x20);
    const char* sandbox = std::getenv("TVX_SANDBOX");
    root = drive == 'C' && sandbox && *sandbox ? sandbox : "";
    path = path.substr(2);
  }
  for (char& c : path)
    if (c == '\\') c = '/';
  return root + path;
}

std::string Unescape(const std::string& s) {
  std::string out;
  for (std::size_t i = 0; i < s.size(); ++i) {
    if (s[i] == '\\' && i + 3 < s.size() && s[i + 1] == 'x') {
      out += static_cast<char>(std::stoi(s.substr(i + 2, 2), nullptr, 16));
      i += 3;
    } else {
      out += s[i];
    }
  }
  return out;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc < 3) return 2;
  const std::string file = Posix(argv[1]);
  std::ifstream in(file, std::ios::binary);
  if (!in) return 3;
  std::stringstream all;
  all << in.rdbuf();
  in.close();
  const std::string bytes = all.str();
  std::ofstream(file + ".seen", std::ios::binary) << bytes;
  std::ofstream(file + ".args", std::ios::binary) << argv[1] << "\n" << argv[2] << "\n";
  std::vector<std::string> lines;
  std::string line;
  for (char c : bytes) {
    if (c == '\n') {
      if (!line.empty() && line.back() == '\r') line.pop_back();
      lines.push_back(line);
      line.clear();
    } else {
      line += c;
    }
  }
  if (!line.empty()) lines.push_back(line);
  const char* steps = std::getenv("TVX_TXED_STUB");
  std::stringstream list(steps ? steps : "");
  std::vector<bool> gone(lines.size(), false);
  for (std::string step; std::getline(list, step, ';');) {
    if (step.empty()) continue;
    if (step[0] == '+') {
      lines.push_back(Unescape(step.substr(1)));
      gone.push_back(false);
      continue;
    }
    const std::size_t eq = step.find('=');
    const std::size_t n = std::stoul(step) - 1;
    if (n >= lines.size()) continue;
    if (eq != std::string::npos)
      lines[n] = Unescape(step.substr(eq + 1));
    else
      gone[n] = true;
  }
  std::ofstream out(file, std::ios::binary | std::ios::trunc);
  for (std::size_t i = 0; i < lines.size(); ++i)
    if (!gone[i]) out << lines[i] << "\r\n";
  return 0;
}
