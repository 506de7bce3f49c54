// The native container and the database's file functions.
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>
#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <optional>

#include "db/dxffile.h"
#include "db/internal.h"
#include "win/paths.h"
#include "win/savefile.h"

// ---- native container ----

namespace {
constexpr size_t kHeaderSize = 128;
constexpr size_t kDirAddress = 128;
constexpr char kMarker[8] = {'T', 'V', 'X', 'D', 'W', 'G', '1', 0};
void put32(std::string& b, size_t at, std::uint32_t v) {
  for (int i = 0; i < 4; ++i) b[at + i] = static_cast<char>((v >> (8 * i)) & 0xFF);
}
void put64(std::string& b, size_t at, std::uint64_t v) {
  for (int i = 0; i < 8; ++i) b[at + i] = static_cast<char>((v >> (8 * i)) & 0xFF);
}
std::uint64_t get64(const std::string& b, size_t at) {
  std::uint64_t v = 0;
  for (int i = 0; i < 8; ++i) v |= std::uint64_t(static_cast<unsigned char>(b[at + i])) << (8 * i);
  return v;
}
}  // namespace

std::string tvxWriteContainer(AcDbDatabase* db, AcDb::AcDbDwgVersion version) {
  std::string dxf = tvxWriteDxf(db, version);
  // What the drawing holds now, not the preview it was read with.
  std::string dib = tvxDrawingPreviewDib(db);
  const size_t dirSize = 21 + 2 * 9;
  const size_t headerEntryAt = kDirAddress + 48;
  const size_t headerEntrySize = 80;
  const size_t dibAt = headerEntryAt + headerEntrySize;
  const size_t dxfAt = (dibAt + dib.size() + 15) / 16 * 16;
  std::string b(dxfAt, '\0');
  std::memcpy(&b[0], tvxVersionId(version), 6);
  put32(b, 13, static_cast<std::uint32_t>(kDirAddress));
  std::memcpy(&b[32], kMarker, 8);
  put64(b, 40, dxfAt);
  put64(b, 48, dxf.size());
  // Preview directory: 16 sentinel bytes, its size, the entry count, then 9-byte entries.
  static const unsigned char sentinel[16] = {0x1F, 0x25, 0x6D, 0x07, 0xD4, 0x36, 0x28, 0x28,
                                             0x9D, 0x57, 0xCA, 0x3F, 0x9D, 0x44, 0x10, 0x2B};
  std::memcpy(&b[kDirAddress], sentinel, 16);
  put32(b, kDirAddress + 16, static_cast<std::uint32_t>(dirSize));
  b[kDirAddress + 20] = 2;
  b[kDirAddress + 21] = 1;
  put32(b, kDirAddress + 22, static_cast<std::uint32_t>(headerEntryAt));
  put32(b, kDirAddress + 26, static_cast<std::uint32_t>(headerEntrySize));
  b[kDirAddress + 30] = 2;
  put32(b, kDirAddress + 31, static_cast<std::uint32_t>(dibAt));
  put32(b, kDirAddress + 35, static_cast<std::uint32_t>(dib.size()));
  std::memcpy(&b[dibAt], dib.data(), dib.size());
  b += dxf;
  (void)kHeaderSize;
  return b;
}

bool tvxContainerDxf(const std::string& bytes, std::string& dxf, std::wstring& error) {
  if (bytes.size() >= 56 && bytes.compare(0, 4, "AC10") == 0) {
    if (std::memcmp(&bytes[32], kMarker, 8) != 0) {
      error = L"unsupported drawing format";
      return false;
    }
    std::uint64_t at = get64(bytes, 40), len = get64(bytes, 48);
    if (at > bytes.size() || len > bytes.size() - at) {
      error = L"the drawing file is truncated";
      return false;
    }
    dxf.assign(bytes, at, len);
    return true;
  }
  if (bytes.size() >= 4 && bytes.compare(0, 4, "AC10") == 0) {
    error = L"unsupported drawing format";
    return false;
  }
  error = L"not a drawing file";
  return false;
}

// ---- files ----

static bool readFile(const std::string& path, std::string& out) {
  // A folder opens as a stream whose size reads as the largest offset.
  std::error_code ec;
  if (!std::filesystem::is_regular_file(path, ec)) return false;
  std::ifstream in(path, std::ios::binary | std::ios::ate);
  if (!in) return false;
  // Read at once into its size: a stream copy doubles the time and memory of large drawings.
  std::streamoff size = in.tellg();
  if (size < 0) return false;
  out.resize(static_cast<size_t>(size));
  in.seekg(0);
  in.read(out.data(), size);
  out.resize(static_cast<size_t>(in.gcount()));
  return !in.bad();
}

namespace {
// A regular file open for reading, with its first bytes: enough to tell what it holds, and the
// rest read by the reader as it comes to it.
class OpenFile {
 public:
  OpenFile() = default;
  OpenFile(const OpenFile&) = delete;
  OpenFile& operator=(const OpenFile&) = delete;
  ~OpenFile() {
    if (m_fd >= 0) ::close(m_fd);
  }
  bool open(const std::string& path) {
    m_fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
    if (m_fd < 0) return false;
    struct stat st;
    if (fstat(m_fd, &st) != 0 || !S_ISREG(st.st_mode) || st.st_size <= 0) return false;
    m_size = static_cast<std::uint64_t>(st.st_size);
    m_head.resize(static_cast<size_t>(std::min<std::uint64_t>(m_size, kHead)));
    size_t got = 0;
    while (got < m_head.size()) {
      ssize_t n = pread(m_fd, m_head.data() + got, m_head.size() - got, static_cast<off_t>(got));
      if (n < 0 && errno == EINTR) continue;
      if (n <= 0) break;
      got += static_cast<size_t>(n);
    }
    m_head.resize(got);
    return true;
  }
  int fd() const { return m_fd; }
  std::uint64_t size() const { return m_size; }
  // The file's first bytes; the whole file when it is no longer.
  const std::string& head() const { return m_head; }
  bool whole() const { return m_head.size() >= m_size; }

 private:
  static constexpr std::uint64_t kHead = 1 << 12;
  int m_fd = -1;
  std::uint64_t m_size = 0;
  std::string m_head;
};

// Whether bytes begin as a DXF text does: a group code, digits padded with blanks to any width
// (writers differ), after a UTF-8 byte-order mark of some editors. Unknown (no answer) when the
// bytes end before the answer and more may follow.
std::optional<bool> startsAsDxfText(std::string_view all, bool complete, size_t& bom) {
  bom = all.compare(0, 3, "\xEF\xBB\xBF") == 0 ? 3 : 0;
  size_t code = all.find_first_not_of(" \t", bom);
  size_t codeEnd = code == std::string::npos ? code : all.find_first_not_of("0123456789", code);
  size_t after = codeEnd == std::string::npos ? codeEnd : all.find_first_not_of(" \t", codeEnd);
  if (after == std::string::npos && !complete) return std::nullopt;
  return after != std::string::npos && codeEnd > code && (all[after] == '\r' || all[after] == '\n');
}
}  // namespace

static bool endsWithNoCase(const std::wstring& s, const wchar_t* suffix) {
  size_t n = std::wcslen(suffix);
  return s.size() >= n && tvxNameEqual(s.substr(s.size() - n), suffix);
}

Acad::ErrorStatus AcDbDatabase::readDwgFile(const ACHAR* fileName, OpenMode, bool, const wchar_t*) {
  if (!fileName || !*fileName) return Acad::eInvalidInput;
  std::string path = tvx_to_posix(fileName);
  OpenFile file;
  std::string bytes;
  std::string_view all;
  bool whole = false;
  if (file.open(path)) {
    whole = file.whole();
    all = whole ? (bytes = file.head()) : file.head();
  } else if (readFile(path, bytes)) {
    all = bytes;
    whole = true;
  } else {
    m_impl->lastError = L"cannot open " + std::wstring(fileName);
    return Acad::eFileNotFound;
  }
  // The rest of the file: needed whole by every kind but DXF text.
  auto readWhole = [&] {
    if (whole) return true;
    whole = readFile(path, bytes);
    all = bytes;
    return whole;
  };
  size_t bom = 0;
  std::optional<bool> dxfText = startsAsDxfText(all, whole, bom);
  if (!dxfText && readWhole()) dxfText = startsAsDxfText(all, true, bom);
  bool isDxfText = dxfText.value_or(false);
  std::string dxf;
  std::wstring err;
  int errLine = 0;
  Acad::ErrorStatus es;
  if (isDxfText) {
    es = whole ? tvxReadDxf(this, all.substr(bom), err, &errLine)
               : tvxReadDxfFile(this, file.fd(), file.size(), bom, err, &errLine);
  } else if (all.compare(0, 18, "AutoCAD Binary DXF") == 0) {
    m_impl->lastError = L"binary DXF is not supported: save the drawing as DXF text";
    return Acad::eUnsupportedDrawingFormat;
  } else {
    if (!readWhole()) {
      m_impl->lastError = L"cannot open " + std::wstring(fileName);
      return Acad::eFileNotFound;
    }
    if (!tvxContainerDxf(bytes, dxf, err)) {
      m_impl->lastError = err;
      return err == L"unsupported drawing format" ? Acad::eUnsupportedDrawingFormat : Acad::eDwgNeedsRecovery;
    }
    es = tvxReadDxf(this, dxf, err, &errLine);
  }
  if (es != Acad::eOk) {
    m_impl->lastError = err;
    m_impl->lastErrorLine = errLine;
    return es;
  }
  if (!isDxfText && bytes.size() > 140) {
    // Keep the stored preview.
    std::uint32_t dibAt = 0, dibSize = 0;
    for (int i = 0; i < 4; ++i)
      dibAt |= std::uint32_t(static_cast<unsigned char>(bytes[128 + 31 + i])) << (8 * i);
    for (int i = 0; i < 4; ++i)
      dibSize |= std::uint32_t(static_cast<unsigned char>(bytes[128 + 35 + i])) << (8 * i);
    if (dibAt + static_cast<std::uint64_t>(dibSize) <= bytes.size())
      m_impl->thumbnail.assign(bytes, dibAt, dibSize);
  }
  m_impl->fileName = fileName;
  // What the reading changed (names the host refuses), or nothing.
  m_impl->lastError = err;
  m_impl->lastErrorLine = 0;
  return Acad::eOk;
}

Acad::ErrorStatus AcDbDatabase::dxfIn(const ACHAR* dxfFilename, const ACHAR*) {
  return readDwgFile(dxfFilename);
}

// The old file stays whole until the new one is on disk (see win/savefile.h); the previous
// drawing is kept as "<name>.bak".
static std::string backupPath(const std::string& path) {
  std::string bak = path;
  size_t dot = bak.find_last_of('.');
  size_t slash = bak.find_last_of('/');
  if (dot != std::string::npos && (slash == std::string::npos || dot > slash)) bak.erase(dot);
  return bak + ".bak";
}

static std::wstring saveError(const std::wstring& fileName, int rc) {
  return L"cannot write " + fileName + (rc == EACCES ? L": read-only" : rc == EISDIR ? L": a folder" : L"");
}

static Acad::ErrorStatus writeSafely(const std::wstring& fileName, const std::string& bytes, bool keepBak,
                                     std::wstring& error) {
  std::string path = tvx_to_posix(fileName.c_str());
  int rc = tvx_save_file(path, bytes, keepBak ? backupPath(path) : std::string());
  if (rc == 0) return Acad::eOk;
  error = saveError(fileName, rc);
  return Acad::eFileAccessErr;
}

namespace {
// The DXF text straight into the save's file, a piece at a time.
struct SaveSink : TvxDxfSink {
  TvxSaveFile* save;
  int error = 0;
  explicit SaveSink(TvxSaveFile* s) : save(s) {}
  bool write(const char* data, size_t size) override { return (error = tvx_save_write(save, data, size)) == 0; }
  bool restart() override { return (error = tvx_save_rewind(save)) == 0; }
};
}  // namespace

// writeSafely of the DXF text, made while it is written.
static Acad::ErrorStatus writeDxfSafely(AcDbDatabase* db, AcDb::AcDbDwgVersion ver, const std::wstring& fileName,
                                        bool keepBak, std::wstring& error) {
  std::string path = tvx_to_posix(fileName.c_str());
  TvxSaveFile save;
  int rc = tvx_save_begin(path, &save);
  if (rc == 0) {
    SaveSink sink(&save);
    if (tvxWriteDxfTo(db, ver, sink)) {
      rc = tvx_save_commit(&save, keepBak ? backupPath(path) : std::string());
    } else {
      rc = sink.error ? sink.error : EIO;
      tvx_save_abort(&save);
    }
  }
  if (rc == 0) return Acad::eOk;
  error = saveError(fileName, rc);
  return Acad::eFileAccessErr;
}

Acad::ErrorStatus AcDbDatabase::saveAs(const ACHAR* fileName, bool bak, AcDb::AcDbDwgVersion ver,
                                       const void*) {
  if (!fileName || !*fileName) return Acad::eInvalidInput;
  std::wstring name = fileName;
  m_impl->lastError.clear();
  Acad::ErrorStatus es =
      endsWithNoCase(name, L".dxf")
          ? writeDxfSafely(this, ver, name, bak, m_impl->lastError)
          : writeSafely(name, tvxWriteContainer(this, ver), bak, m_impl->lastError);
  if (es != Acad::eOk) return es;
  m_impl->fileName = name;
  m_impl->modified = false;
  return Acad::eOk;
}

Acad::ErrorStatus AcDbDatabase::save() {
  if (m_impl->fileName.empty()) return Acad::eNoDatabase;
  return saveAs(m_impl->fileName.c_str());
}

Acad::ErrorStatus AcDbDatabase::dxfOut(const ACHAR* fileName, int, AcDb::AcDbDwgVersion ver, bool) {
  if (!fileName || !*fileName) return Acad::eInvalidInput;
  m_impl->lastError.clear();
  return writeDxfSafely(this, ver, fileName, false, m_impl->lastError);
}

bool acdbGetPreviewBitmapFromDwg(const ACHAR* name, void*, void*) {
  if (!name) return false;
  std::string bytes;
  if (!readFile(tvx_to_posix(name), bytes) || bytes.size() < 170 || bytes.compare(0, 4, "AC10") != 0)
    return false;
  std::size_t at = 0;  // wide enough that the bound checks below cannot wrap
  for (int i = 0; i < 4; ++i) at |= std::size_t(static_cast<unsigned char>(bytes[13 + i])) << (8 * i);
  if (at + 39 > bytes.size()) return false;
  int count = static_cast<unsigned char>(bytes[at + 20]);
  for (int k = 0; k < count && at + 21 + 9 * (k + 1) <= bytes.size(); ++k)
    if (bytes[at + 21 + 9 * k] == 2 || bytes[at + 21 + 9 * k] == 6) return true;
  return false;
}

Acad::ErrorStatus acdbMakeDrawingPreview(AcDbDatabase* db, const void*) {
  if (!db) return Acad::eNoDatabase;
  db->tvxSetThumbnailDib(tvxDrawingPreviewDib(db));
  return Acad::eOk;
}
