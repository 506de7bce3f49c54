// Wide file I/O with the host run time's text modes, on top of the C library's FILE through
// fopencookie: the cookie translates the file's bytes (CR LF, Ctrl-Z, BOM, UTF-16LE) into the
// bytes the stream hands out, and the wide functions below decode them in the stream's code page.
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstring>
#include <map>
#include <mutex>
#include <string>

#include "win/codepage.h"
#include "win/crt.h"
#include "win/paths.h"
#include "win/savefile.h"
#include "win/wformat.h"
#include "win/worktemp.h"

#undef fgetws
#undef fputws
#undef fgetwc
#undef fputwc
#undef fwprintf

namespace {

enum class Enc { kAnsi, kUtf8, kUtf16 };

// State of one open stream, created by Stream and deleted by CookieClose. Partial input is kept
// here between calls, because the C library may cut its reads and writes at any byte.
struct Cookie {
  int fd = -1;
  bool text = true;
  Enc enc = Enc::kAnsi;
  off_t bomSize = 0;
  bool eof = false;        // end of data (end of file or Ctrl-Z)
  bool pendingCR = false;  // a CR whose next unit has not been read yet
  std::string pendingIn;   // bytes of an incomplete UTF-16 unit pair
  std::string outBuf;      // translated bytes not yet handed out
  std::string pendingOut;  // incomplete UTF-8 sequence written to a UTF-16 stream
  TvxSaveFile save;        // a write-only stream replaces its file when it is closed
  bool saving = false;
};

// Guards the map returned by Streams.
std::mutex g_mutex;
std::map<FILE*, Enc>& Streams() {
  // Allocated once and never deleted, so streams used while static objects are being destroyed
  // still find the map.
  static auto* m = new std::map<FILE*, Enc>();
  return *m;
}

void AppendUtf8(std::string& out, char32_t c) {
  std::wstring w(1, static_cast<wchar_t>(c));
  out += tvx_wide_to_utf8(w);
}

// For a UTF-16 file u is a whole code point and leaves as UTF-8; otherwise u is one byte of the
// file and passes through unchanged, to be decoded later by ReadChar.
void EmitUnit(Cookie* c, char32_t u) {
  if (c->enc == Enc::kUtf16) {
    AppendUtf8(c->outBuf, u);
  } else {
    c->outBuf += static_cast<char>(u);
  }
}

// Turns units into output bytes, applying the text-mode rules.
void Translate(Cookie* c, const std::u32string& units) {
  for (char32_t u : units) {
    if (c->eof) return;
    if (!c->text) {
      EmitUnit(c, u);
      continue;
    }
    // A CR is held back until the next unit is known, even across calls: "a\r" followed by "\nb"
    // gives "a\nb". A CR before anything else is passed on, and that unit is then handled as
    // usual, so CR CR LF becomes CR LF.
    if (c->pendingCR) {
      c->pendingCR = false;
      if (u == U'\n') {
        EmitUnit(c, U'\n');
        continue;
      }
      EmitUnit(c, U'\r');
    }
    // Ctrl-Z ends the text: the rest of this batch is dropped and CookieRead stops reading the
    // file.
    if (u == 0x1A) {
      c->eof = true;
      return;
    }
    if (u == U'\r') {
      c->pendingCR = true;
      continue;
    }
    EmitUnit(c, u);
  }
}

// Splits raw file bytes into units for Translate. UTF-16 text is joined into code points first, as
// CR, LF and Ctrl-Z are two bytes wide there; other encodings go byte by byte. atEnd releases a CR
// still waiting for its successor.
void Feed(Cookie* c, const char* data, std::size_t n, bool atEnd) {
  std::u32string units;
  if (c->enc == Enc::kUtf16 && c->text) {
    c->pendingIn.append(data, n);
    std::size_t i = 0;
    const std::string& in = c->pendingIn;
    auto unit = [&](std::size_t k) {
      // The low byte comes first, so 42 30 is 0x3042. The unsigned casts keep bytes above 0x7F
      // from being sign-extended into the other half.
      return static_cast<char16_t>(static_cast<unsigned char>(in[k]) |
                                   (static_cast<unsigned char>(in[k + 1]) << 8));
    };
    while (i + 1 < in.size()) {
      char16_t u = unit(i);
      if (u >= 0xD800 && u < 0xDC00) {
        // The second half of a surrogate pair has not arrived yet, so the first half waits in
        // pendingIn for the next call. For D83D DE00 the line below gives 0x10000 + 0xF400 + 0x200
        // = 0x1F600.
        if (i + 3 >= in.size()) break;
        char16_t lo = unit(i + 2);
        units += static_cast<char32_t>(0x10000 + ((u - 0xD800) << 10) + (lo - 0xDC00));
        i += 4;
      } else {
        units += u;
        i += 2;
      }
    }
    // At most three bytes remain: an odd byte, or a high surrogate with perhaps one byte after it.
    c->pendingIn.erase(0, i);
  } else {
    for (std::size_t i = 0; i < n; ++i) units += static_cast<unsigned char>(data[i]);
  }
  Translate(c, units);
  if (atEnd && c->pendingCR) {
    c->pendingCR = false;
    EmitUnit(c, U'\r');
  }
}

// Fills the buffer from outBuf, reading more of the file while there is too little. Translated
// bytes beyond the requested size stay for the next call, and after the end of data outBuf is
// emptied before 0 is returned.
ssize_t CookieRead(void* cookie, char* buf, size_t size) {
  auto* c = static_cast<Cookie*>(cookie);
  char chunk[8192];
  // One read can translate to nothing, for example a chunk holding only a CR. The loop must go on
  // then, because returning 0 would tell the C library that the file has ended.
  while (c->outBuf.size() < size && !c->eof) {
    ssize_t n = ::read(c->fd, chunk, sizeof chunk);
    if (n < 0) {
      if (errno == EINTR) continue;
      return -1;
    }
    if (n == 0) {
      Feed(c, chunk, 0, true);
      c->eof = true;
      break;
    }
    Feed(c, chunk, static_cast<std::size_t>(n), false);
  }
  std::size_t n = std::min(size, c->outBuf.size());
  std::memcpy(buf, c->outBuf.data(), n);
  c->outBuf.erase(0, n);
  return static_cast<ssize_t>(n);
}

// write may take only part of the data, so the rest is offered again until all is out; an
// interruption by a signal is retried.
bool WriteAll(int fd, const std::string& s) {
  std::size_t done = 0;
  while (done < s.size()) {
    ssize_t n = ::write(fd, s.data() + done, s.size() - done);
    if (n < 0) {
      if (errno == EINTR) continue;
      return false;
    }
    done += static_cast<std::size_t>(n);
  }
  return true;
}

// Turns the stream's bytes into file bytes, LF becoming CR LF in text mode. The result counts the
// bytes taken from buf, not those written: "a\n" puts three bytes in an ANSI file but returns 2.
// Failure is 0, since fopencookie does not allow a negative result here.
ssize_t CookieWrite(void* cookie, const char* buf, size_t size) {
  auto* c = static_cast<Cookie*>(cookie);
  std::string out;
  if (!c->text) {
    out.assign(buf, size);
  } else if (c->enc != Enc::kUtf16) {
    for (std::size_t i = 0; i < size; ++i) {
      if (buf[i] == '\n') out += '\r';
      out += buf[i];
    }
  } else {
    c->pendingOut.append(buf, size);
    // Keep an incomplete UTF-8 sequence at the end for the next write.
    std::size_t keep = 0;
    // Looks back over continuation bytes for the last lead byte. Ending in E3 81, the lead at k =
    // 2 announces three bytes, so two are kept; ending in E3 81 82, the sequence is complete and
    // none are. Three steps suffice, as an unfinished sequence has at most three bytes.
    for (std::size_t k = 1; k <= 3 && k <= c->pendingOut.size(); ++k) {
      unsigned char b = static_cast<unsigned char>(c->pendingOut[c->pendingOut.size() - k]);
      if ((b & 0xC0) == 0x80) continue;
      int len = b < 0x80 ? 1 : (b >> 5) == 6 ? 2 : (b >> 4) == 14 ? 3 : (b >> 3) == 30 ? 4 : 1;
      if (static_cast<std::size_t>(len) > k) keep = k;
      break;
    }
    std::string whole = c->pendingOut.substr(0, c->pendingOut.size() - keep);
    c->pendingOut.erase(0, c->pendingOut.size() - keep);
    std::wstring w = tvx_utf8_to_wide(whole);
    std::wstring crlf;
    // The CR is added while the text is still wide, so it is written as a full UTF-16 unit like
    // the LF.
    for (wchar_t ch : w) {
      if (ch == L'\n') crlf += L'\r';
      crlf += ch;
    }
    std::u16string u = tvx_wide_to_utf16(crlf);
    out.assign(reinterpret_cast<const char*>(u.data()), u.size() * 2);
  }
  if (!WriteAll(c->fd, out)) return 0;
  return static_cast<ssize_t>(size);
}

// Positions exchanged with the C library leave out the BOM. With a three-byte BOM, seeking to 0
// goes to file byte 3 and reports 0 back.
int CookieSeek(void* cookie, off64_t* pos, int whence) {
  auto* c = static_cast<Cookie*>(cookie);
  if (whence == SEEK_CUR && *pos == 0) {
    // A position query: report the file position less what is still buffered (exact in binary mode).
    off_t cur = lseek(c->fd, 0, SEEK_CUR);
    if (cur < 0) return -1;
    *pos = cur - static_cast<off_t>(c->outBuf.size()) - c->bomSize;
    if (*pos < 0) *pos = 0;
    return 0;
  }
  off64_t target = *pos;
  if (whence == SEEK_SET) target += c->bomSize;
  off_t r = lseek(c->fd, target, whence);
  if (r < 0) return -1;
  // Everything read ahead belongs to the old position. The end mark goes too, so a stream that met
  // Ctrl-Z can be read again after a rewind.
  c->outBuf.clear();
  c->pendingIn.clear();
  c->pendingCR = false;
  c->eof = false;
  *pos = r - c->bomSize;
  return 0;
}

int CookieClose(void* cookie) {
  auto* c = static_cast<Cookie*>(cookie);
  int rc = 0;
  if (c->saving) {
    // The commit returns an error number instead of setting errno, so it is copied there; fclose
    // then fails when the new file could not take the old one's place.
    int err = tvx_save_commit(&c->save);
    if (err != 0) errno = err, rc = -1;
  } else {
    rc = close(c->fd);
  }
  // The C library does not use the cookie after this call, whatever the result, so it is freed on
  // failure as well.
  delete c;
  return rc;
}

// The parsed form of a mode string: open flags for the descriptor, and the text rules and encoding
// for the cookie.
struct Mode {
  int flags = 0;
  bool read = false, write = false, append = false, truncate = false;
  bool text = true;
  bool ccs = false;
  Enc enc = Enc::kAnsi;
  std::string cookieMode;
};

// Splits the mode at its first comma. "rt, ccs=UTF-16LE" gives base "rt", reading only, text,
// UTF-16 with ccs set. An unknown encoding or letter refuses the whole mode, and *out is written
// only on success.
bool ParseMode(const std::wstring& m, Mode* out) {
  Mode r;
  std::wstring base = m, ccs;
  std::size_t comma = m.find(L',');
  if (comma != std::wstring::npos) {
    base = m.substr(0, comma);
    std::wstring rest = m.substr(comma + 1);
    while (!rest.empty() && rest[0] == L' ') rest.erase(0, 1);
    if (rest.size() < 4 || _wcsnicmp(rest.c_str(), L"ccs=", 4) != 0) return false;
    ccs = rest.substr(4);
    while (!ccs.empty() && ccs.back() == L' ') ccs.pop_back();
    if (_wcsicmp(ccs.c_str(), L"UTF-8") == 0) {
      r.enc = Enc::kUtf8;
    } else if (_wcsicmp(ccs.c_str(), L"UTF-16LE") == 0 || _wcsicmp(ccs.c_str(), L"UNICODE") == 0) {
      r.enc = Enc::kUtf16;
    } else {
      return false;
    }
    r.ccs = true;
  }
  if (base.empty()) return false;
  bool plus = base.find(L'+') != std::wstring::npos;
  switch (base[0]) {
    case L'r':
      r.read = true;
      r.write = plus;
      r.flags = plus ? O_RDWR : O_RDONLY;
      break;
    case L'w':
      r.write = true;
      r.read = plus;
      r.truncate = true;
      r.flags = (plus ? O_RDWR : O_WRONLY) | O_CREAT | O_TRUNC;
      break;
    case L'a':
      r.write = true;
      r.read = plus;
      r.append = true;
      r.flags = (plus ? O_RDWR : O_WRONLY) | O_CREAT | O_APPEND;
      break;
    default:
      return false;
  }
  for (wchar_t c : base.substr(1)) {
    if (c == L'b')
      r.text = false;
    else if (c == L't')
      r.text = true;
    else if (c != L'+' && c != L'N' && c != L'S' && c != L'R' && c != L'T' && c != L'D' && c != L'c' &&
             c != L'n')
      return false;
  }
  // Binary mode overrides ccs=: no BOM is looked for or written, and no encoding is converted.
  if (!r.text) r.ccs = false, r.enc = Enc::kAnsi;
  // Only r, w, a and + reach fopencookie, because text and binary are handled by the cookie.
  r.cookieMode = base[0] == L'r'   ? (plus ? "r+" : "r")
                 : base[0] == L'w' ? (plus ? "w+" : "w")
                                   : (plus ? "a+" : "a");
  *out = r;
  return true;
}

// Shared first step of both ways to open. Failures are reported twice, in errno for the C
// functions and through SetLastError for callers of the OS API.
bool ParsePath(const wchar_t* path, const wchar_t* mode, Mode* m, std::string* p) {
  if (!path || !mode || !ParseMode(mode, m)) {
    errno = EINVAL;
    SetLastError(ERROR_INVALID_PARAMETER);
    return false;
  }
  *p = tvx_to_posix(path);
  if (p->empty()) {
    errno = ENOENT;
    SetLastError(ERROR_PATH_NOT_FOUND);
    return false;
  }
  return true;
}

FILE* Stream(int fd, const Mode& m, bool saving, const TvxSaveFile& save);

FILE* Open(const wchar_t* path, const wchar_t* mode) {
  Mode m;
  std::string p;
  if (!ParsePath(path, mode, &m, &p)) return nullptr;
  struct stat st;
  // Linux lets a folder be opened for reading, so without this test the failure would show only at
  // the first read.
  if (stat(p.c_str(), &st) == 0 && S_ISDIR(st.st_mode)) {
    errno = EACCES;
    SetLastError(ERROR_ACCESS_DENIED);
    return nullptr;
  }
  // A file opened only for writing is saved whole at fclose, never left half written.
  TvxSaveFile save;
  // Only plain "w" goes through the save file. "r", "a" and "w+" need the existing file or read
  // back their own, so they are given EINVAL here to take the ordinary open below.
  int saveError = m.truncate && !m.read ? tvx_save_begin(p, &save) : EINVAL;
  if (saveError != 0 && saveError != EINVAL) {  // EINVAL: not a plain file (a device), opened as it is
    errno = saveError;
    tvx_set_last_error_from_errno();
    return nullptr;
  }
  int fd = saveError == 0 ? save.fd : open(p.c_str(), m.flags | O_CLOEXEC, 0666);
  if (fd < 0) {
    tvx_set_last_error_from_errno();
    return nullptr;
  }
  return Stream(fd, m, saveError == 0, save);
}

// A file of a fixed name in a folder others can write: the name itself is opened, never followed
// as a link, and what was opened is checked before anything is read or written, so that no link or
// file planted under the name between a check and the open can take the write or give the text.
FILE* OpenShared(const wchar_t* path, const wchar_t* mode) {
  Mode m;
  std::string p;
  if (!ParsePath(path, mode, &m, &p)) return nullptr;
  // O_TRUNC is left out on purpose: a file that fails the checks below must keep its contents.
  // O_NONBLOCK keeps the open from hanging on a pipe found under the name.
  int flags = (m.read && !m.write ? O_RDONLY : m.read ? O_RDWR : O_WRONLY) | (m.write ? O_CREAT : 0) |
              (m.append ? O_APPEND : 0) | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC;
  int fd = open(p.c_str(), flags, 0600);
  if (fd < 0) {
    if (errno == ELOOP) errno = EACCES;  // the name is a link
    tvx_set_last_error_from_errno();
    return nullptr;
  }
  struct stat st {};
  // Accepted is only a regular file owned by the effective user, with a single link and no write
  // permission for group or others. ftruncate stands last, so the short-circuit empties nothing
  // before every other test has passed.
  if (fstat(fd, &st) != 0 || !S_ISREG(st.st_mode) || st.st_uid != geteuid() || st.st_nlink != 1 ||
      (st.st_mode & (S_IWGRP | S_IWOTH)) != 0 || (m.truncate && ftruncate(fd, 0) != 0)) {
    close(fd);
    errno = EACCES;
    SetLastError(ERROR_ACCESS_DENIED);
    return nullptr;
  }
  // Non-blocking mode was wanted for the open alone; the stream reads and writes normally.
  fcntl(fd, F_SETFL, fcntl(fd, F_GETFL) & ~O_NONBLOCK);
  return Stream(fd, m, false, TvxSaveFile());
}

// Wraps an open descriptor in a FILE and takes it over: CookieClose finishes it later, and if no
// stream can be made it is closed, or the save aborted, here.
FILE* Stream(int fd, const Mode& m, bool saving, const TvxSaveFile& save) {
  auto* c = new Cookie();
  c->fd = fd;
  c->saving = saving;
  if (c->saving) c->save = save;
  c->text = m.text;
  c->enc = m.enc;
  if (m.ccs) {
    // A BOM in the file decides its encoding, whatever ccs= says.
    unsigned char bom[3] = {};
    // pread leaves the file position alone, so a file without a BOM is still read from its first
    // byte.
    ssize_t n = pread(fd, bom, 3, 0);
    bool empty = n <= 0;
    if (n >= 2 && bom[0] == 0xFF && bom[1] == 0xFE) {
      c->enc = Enc::kUtf16;
      c->bomSize = 2;
    } else if (n >= 3 && bom[0] == 0xEF && bom[1] == 0xBB && bom[2] == 0xBF) {
      c->enc = Enc::kUtf8;
      c->bomSize = 3;
    }
    if (m.truncate || (m.append && empty)) {
      c->enc = m.enc;
      std::string b = m.enc == Enc::kUtf16 ? std::string("\xFF\xFE") : std::string("\xEF\xBB\xBF");
      WriteAll(fd, b);
      c->bomSize = static_cast<off_t>(b.size());
    } else if (m.read && !m.append) {
      // Skips the BOM so that it is not returned as the first character; with no BOM this stays at
      // 0.
      lseek(fd, c->bomSize, SEEK_SET);
    }
  }
  cookie_io_functions_t io{CookieRead, CookieWrite, CookieSeek, CookieClose};
  FILE* f = fopencookie(c, m.cookieMode.c_str(), io);
  if (!f) {
    if (c->saving)
      tvx_save_abort(&c->save);
    else
      close(fd);
    delete c;
    return nullptr;
  }
  std::lock_guard<std::mutex> lock(g_mutex);
  // Streams are keyed by pointer; a reused pointer gets the new stream's encoding.
  Streams()[f] = c->enc;
  return f;
}

// Streams not opened here, such as stdout, are unknown to the map and count as UTF-8.
Enc StreamEncoding(FILE* f) {
  std::lock_guard<std::mutex> lock(g_mutex);
  auto it = Streams().find(f);
  return it == Streams().end() ? Enc::kUtf8 : it->second;
}

// Decodes one character from the bytes the cookie hands out. Streams of UTF-16 files arrive here
// as UTF-8, so there are just two cases, ANSI and UTF-8.
wint_t ReadChar(FILE* f, Enc enc) {
  int c = std::getc(f);
  if (c == EOF) return WEOF;
  if (c < 0x80) return static_cast<wint_t>(c);
  std::string bytes(1, static_cast<char>(c));
  if (enc == Enc::kAnsi) {
    // These are the lead bytes of two-byte characters in Shift_JIS: 0x82 fetches a second byte,
    // while 0xB1 is converted alone.
    if ((c >= 0x81 && c <= 0x9F) || (c >= 0xE0 && c <= 0xFC)) {
      int c2 = std::getc(f);
      // A character cut off by the end of the data becomes U+30FB rather than WEOF, so the caller
      // still sees that something stood there.
      if (c2 == EOF) return 0x30FB;
      bytes += static_cast<char>(c2);
    }
    std::wstring w = tvx_ansi_to_wide(bytes);
    return w.empty() ? 0x30FB : static_cast<wint_t>(w[0]);
  }
  // The lead byte tells how many bytes follow: E3 >> 4 is 14, so two more are read, and E3 81 82
  // becomes U+3042.
  int extra = (c >> 5) == 6 ? 1 : (c >> 4) == 14 ? 2 : (c >> 3) == 30 ? 3 : 0;
  for (int i = 0; i < extra; ++i) {
    int cc = std::getc(f);
    if (cc == EOF) break;
    if ((cc & 0xC0) != 0x80) {
      // This byte starts the next character, so it goes back and only the damaged sequence is
      // lost.
      std::ungetc(cc, f);
      break;
    }
    bytes += static_cast<char>(cc);
  }
  std::wstring w = tvx_utf8_to_wide(bytes);
  return w.empty() ? 0xFFFD : static_cast<wint_t>(w[0]);
}

// A UTF-16 stream gets UTF-8 here too; CookieWrite makes the UTF-16.
std::string Encode(const std::wstring& s, Enc enc) {
  return enc == Enc::kAnsi ? tvx_wide_to_ansi(s) : tvx_wide_to_utf8(s);
}

}  // namespace

FILE* _wfopen(const wchar_t* path, const wchar_t* mode) {
  return Open(path, mode);
}

FILE* tvx_wfopen_shared(const wchar_t* path, const wchar_t* mode) {
  return OpenShared(path, mode);
}

errno_t _wfopen_s(FILE** fp, const wchar_t* path, const wchar_t* mode) {
  if (!fp) return EINVAL;
  *fp = Open(path, mode);
  // An open that failed without setting errno still must not return 0, which would mean success.
  return *fp ? 0 : (errno ? errno : EINVAL);
}

FILE* _wfsopen(const wchar_t* path, const wchar_t* mode, int shflag) {
  return Open(path, mode);
}

int _wremove(const wchar_t* path) {
  std::string p = tvx_to_posix(path);
  return p.empty() ? (errno = ENOENT, -1) : unlink(p.c_str());
}
int _wunlink(const wchar_t* path) {
  return _wremove(path);
}

int _wrename(const wchar_t* from, const wchar_t* to) {
  std::string a = tvx_to_posix(from), b = tvx_to_posix(to);
  struct stat st;
  if (a.empty() || b.empty()) return errno = ENOENT, -1;
  if (stat(b.c_str(), &st) == 0) return errno = EACCES, -1;  // the host never replaces the target
  return rename(a.c_str(), b.c_str());
}

// Bit 2 of mode asks for write access and bit 4 for read access, so 6 asks for both; 0 only asks
// whether the file exists.
int _waccess(const wchar_t* path, int mode) {
  std::string p = tvx_to_posix(path);
  if (p.empty()) return errno = ENOENT, -1;
  int m = F_OK;
  if (mode & 2) m |= W_OK;
  if (mode & 4) m |= R_OK;
  return access(p.c_str(), m);
}

int _wmkdir(const wchar_t* path) {
  std::string p = tvx_to_posix(path);
  return p.empty() ? (errno = ENOENT, -1) : mkdir(p.c_str(), 0777);
}

int _wrmdir(const wchar_t* path) {
  std::string p = tvx_to_posix(path);
  return p.empty() ? (errno = ENOENT, -1) : rmdir(p.c_str());
}

wint_t tvx_fgetwc(FILE* f) {
  return f ? ReadChar(f, StreamEncoding(f)) : WEOF;
}

// Reads up to n - 1 characters and keeps the newline. With n = 4, "hello\n" comes back as "hel"
// and then "lo\n". The encoding is looked up once per call, not once per character as in
// tvx_fgetwc.
wchar_t* tvx_fgetws(wchar_t* buf, int n, FILE* f) {
  if (!buf || n <= 0 || !f) return nullptr;
  Enc enc = StreamEncoding(f);
  int i = 0;
  while (i < n - 1) {
    wint_t c = ReadChar(f, enc);
    if (c == WEOF) break;
    buf[i++] = static_cast<wchar_t>(c);
    if (c == L'\n') break;
  }
  if (i == 0) return nullptr;
  buf[i] = 0;
  return buf;
}

bool tvx_read_line(FILE* f, std::wstring& out) {
  out.clear();
  if (!f) return false;
  Enc enc = StreamEncoding(f);
  // Separates an empty line from the end of the file: "a\n\nb" gives "a", "" and "b", each with
  // true, and then false. The newline itself is not stored.
  bool any = false;
  for (;;) {
    wint_t c = ReadChar(f, enc);
    if (c == WEOF) return any;
    any = true;
    if (c == L'\n') return true;
    out += static_cast<wchar_t>(c);
  }
}

int tvx_fputws(const wchar_t* s, FILE* f) {
  if (!s || !f) return EOF;
  std::string b = Encode(s, StreamEncoding(f));
  // Success means the stream took the bytes. They may still sit in its buffer, so a full disk can
  // show up as late as fflush or fclose.
  return std::fwrite(b.data(), 1, b.size(), f) == b.size() ? 0 : EOF;
}

wint_t tvx_fputwc(wchar_t c, FILE* f) {
  wchar_t s[2] = {c, 0};
  return tvx_fputws(s, f) == 0 ? static_cast<wint_t>(c) : WEOF;
}

int tvx_vfwprintf(FILE* f, const wchar_t* fmt, va_list ap) {
  std::wstring s = tvx_vformat(fmt, ap);
  // The result counts wide characters, not the bytes they were encoded to.
  return tvx_fputws(s.c_str(), f) == 0 ? static_cast<int>(s.size()) : -1;
}

int tvx_fwprintf(FILE* f, const wchar_t* fmt, ...) {
  va_list ap;
  va_start(ap, fmt);
  int r = tvx_vfwprintf(f, fmt, ap);
  va_end(ap);
  return r;
}
