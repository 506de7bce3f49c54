/*
 * Collects bytes into a line until a line feed; `open` tells a last line without a break from an
 * empty rest.
 */
#include "txed_lines.h"

std::vector<std::string> Tvx_TextModeLines(const std::string& bytes) {
  std::vector<std::string> lines;
  std::string line;
  bool open = false;
  for (std::size_t i = 0; i < bytes.size(); ++i) {
    const char c = bytes[i];
    if (c == '\x1a') break;
    // A CR not followed by LF stays in the line as a character.
    if (c == '\r' && i + 1 < bytes.size() && bytes[i + 1] == '\n') continue;
    if (c == '\n') {
      lines.push_back(line);
      line.clear();
      open = false;
      continue;
    }
    line += c;
    open = true;
  }
  if (open) lines.push_back(line);
  return lines;
}
