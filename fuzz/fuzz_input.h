// What the fuzz targets share: the bytes as a file in a private temporary folder (readers that
// take a path), and as wide text.
#pragma once

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>

#include <sanitizer/lsan_interface.h>

#include "ed/ed.h"
#include "win/codepage.h"
#include "win/paths.h"

namespace tvxfuzz {

inline const std::string& Folder() {
  static const std::string dir = [] {
    char tmpl[] = "/tmp/tvxfuzz.XXXXXX";
    const char* made = mkdtemp(tmpl);
    if (!made) std::abort();
    return std::string(made);
  }();
  return dir;
}

// Writes the bytes to Folder()/name; returns the path in the host's (Windows) form.
inline std::wstring WriteInput(const char* name, const std::uint8_t* data, std::size_t size) {
  std::string path = Folder() + "/" + name;
  FILE* f = std::fopen(path.c_str(), "wb");
  if (!f) std::abort();
  if (size) std::fwrite(data, 1, size, f);
  std::fclose(f);
  return tvx_to_windows(path);
}

// The bytes as UTF-8 text (invalid sequences decoded as the reader decodes them).
inline std::wstring Text(const std::uint8_t* data, std::size_t size) {
  return tvx_utf8_to_wide(std::string(reinterpret_cast<const char*>(data), size));
}

// A drawing for the editor's readers, made once before the first input. The platform keeps its
// window for the whole run; the leak checker is not to count it against an input.
inline void OpenDrawing() {
  __lsan_disable();
  tvx_doc_new();
  __lsan_enable();
}

}  // namespace tvxfuzz
