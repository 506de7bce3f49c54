// DXF reader: every section, all or nothing.
#include <sys/mman.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <array>
#include <bit>
#include <charconv>
#include <cmath>
#include <cstdio>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <cwchar>
#include <map>
#include <string_view>
#include <unordered_map>

#include "db/blockgraph.h"
#include "db/dbdict.h"
#include "db/dbdim.h"
#include "db/dbents.h"
#include "db/dbopaque.h"
#include "db/dxffile.h"
#include "db/dxftext.h"
#include "db/internal.h"
#include "db/region_body.h"

// ---- reader ----

using namespace std::literals;

namespace {
// A group as an offset into the text: drawings hold millions of them.
struct Group {
  std::uint32_t at;    // the value's first byte
  std::uint32_t size;  // the value's length
  int code;
  int line;  // of the value
};

// Layer names with characters the host refuses in names ("????" of writers that lost the text's
// encoding) are read with "_" for them; each rename is noted once.
void mendLayerNames(TvxDxfItems& body, short code, std::vector<std::wstring>* notes = nullptr) {
  for (auto& it : body)
    if (it.code == code && it.kind == TvxDxfItem::kString) {
      std::wstring before = it.str;
      for (auto& c : it.str)
        if (c && std::wcschr(L"<>/\\\":;?*=`", c)) c = L'_';
      if (notes && it.str != before) {
        std::wstring note = L"layer \"" + before + L"\" read as \"" + it.str + L"\"";
        if (std::find(notes->begin(), notes->end(), note) == notes->end()) notes->push_back(note);
      }
    }
}

// The group code a line (its blanks taken off) is wholly, as std::from_chars reads it: the codes
// of files (one to four digits) without a call.
bool wholeCode(std::string_view c, int& code) {
  if (!c.empty() && c.size() <= 4) {
    int v = 0;
    size_t k = 0;
    for (; k < c.size() && c[k] >= '0' && c[k] <= '9'; ++k) v = v * 10 + (c[k] - '0');
    if (k == c.size()) {
      code = v;
      return true;
    }
  }
  auto r = std::from_chars(c.data(), c.data() + c.size(), code);
  return !c.empty() && r.ec == std::errc() && r.ptr == c.data() + c.size();
}

bool isHandleCode(int code) {
  return code == 5 || code == 105;
}

// The memory page and a length rounded down and up to whole pages.
size_t pageSize() {
  static const size_t page = static_cast<size_t>(sysconf(_SC_PAGESIZE));
  return page;
}
size_t pageFloor(size_t n) {
  return n / pageSize() * pageSize();
}
size_t pageCeil(size_t n) {
  return pageFloor(n + pageSize() - 1);
}

// The walks over every object after a read: the objects lie apart in memory, so the one a few
// stubs on is fetched while stub k's is visited.
void fetchObjectAhead(const TvxStubList& stubs, size_t k) {
  constexpr size_t kAhead = 8;
  if (k + kAhead < stubs.size())
    if (AcDbObject* o = stubs[k + kAhead]->obj) __builtin_prefetch(o);
}

// A file's text read into memory as the reading comes to it, by pread into pages reserved for the
// whole file, not mapped: a file another program cuts short while it is read then gives a read
// error where a mapping would fault. The pages the reading has passed are given back (a page let
// go reads as zeros until the text is read again from its start).
struct FileWindow {
  int fd = -1;
  char* pages = nullptr;  // the file's byte 0
  size_t size = 0;        // of the file when it was opened
  size_t read = 0;        // bytes read so far
  bool cut = false;       // the file ended before `size`
  size_t placed = 0;      // pages given back were moved ahead of the reading up to here
  static constexpr size_t kChunk = 1 << 18;
  // Gives back the pages [from, to) the reading has passed (page-aligned, below `read`). They are
  // moved to where the next pieces of the file will be read, their old place left as a page let go,
  // so that the reading fills pages it already holds instead of faulting in and clearing a fresh
  // page for each. What finds no room ahead, or a kernel that cannot move them, is let go.
  void giveBack(size_t from, size_t to) {
    size_t end = pageCeil(size);
    size_t at = std::max(pageCeil(read), placed);
    size_t moved = at < end ? std::min(to - from, end - at) : 0;
    if (moved > 0 && mremap(pages + from, moved, moved, MREMAP_MAYMOVE | MREMAP_FIXED | MREMAP_DONTUNMAP,
                            pages + at) != MAP_FAILED)
      placed = at + moved;
    else
      moved = 0;
    if (to - from > moved) madvise(pages + from + moved, to - from - moved, MADV_DONTNEED);
  }
  // Reads the next piece; false when nothing more can be read.
  bool more() {
    if (read >= size || cut) return false;
    if (tvxDxfFileReadHook) tvxDxfFileReadHook(read);
    size_t want = std::min(kChunk, size - read);
    while (want > 0) {
      ssize_t got = pread(fd, pages + read, want, static_cast<off_t>(read));
      if (got < 0 && errno == EINTR) continue;
      if (got <= 0) {
        cut = true;
        break;
      }
      read += static_cast<size_t>(got);
      want -= static_cast<size_t>(got);
    }
    return !cut || want == 0;
  }
};

// The lines of a text, one at a time, without their line ends.
struct LineSplitter {
  const char* text = nullptr;
  size_t n = 0;
  size_t i = 0;  // where the next line begins
  int line = 0;  // lines taken so far
  // Text read from a file (from its byte `skip`) as the lines come to it, the pages behind the
  // reading let go as it goes, so that a large file is never whole in memory.
  FileWindow* window = nullptr;
  size_t skip = 0;
  size_t avail = 0;          // bytes of the text in memory (from its start; at most n)
  size_t dropped = 0;        // the file's bytes before it are let go (a page boundary)
  size_t dropAt = SIZE_MAX;  // where the next pages are let go
  size_t dropLimit = 0;      // the text from here on is still wanted (set by the caller)
  static constexpr size_t kKeep = 1 << 19;  // kept behind the reading (the reader's last groups)
  static constexpr size_t kStep = 1 << 18;
  void windowed(FileWindow* w, size_t from) {
    window = w;
    skip = from;
    restart();
  }
  void restart() {
    i = 0;
    line = 0;
    dropped = 0;
    dropLimit = 0;
    if (!window) return;
    // A text split again from its start is read again: its first pages were let go.
    window->read = 0;
    window->cut = false;
    window->placed = 0;
    avail = 0;
    dropAt = kKeep + kStep;
  }
  // Splits on from where `from` is, reading the text into a window of its own.
  void continueFrom(const LineSplitter& from, FileWindow* own) {
    *this = from;
    window = own;
    text = own->pages + skip;
    own->read = i + skip;
    own->placed = 0;
    avail = i;
    dropped = pageFloor(i + skip);
    dropLimit = SIZE_MAX;
    dropAt = i + kStep;
  }
  // Whether the file ended before its size: the text ends where the reading stopped.
  bool cut() const { return window && window->cut; }
  void dropBehind() {
    size_t to = pageFloor(std::min(i - kKeep, dropLimit) + skip);
    if (to > dropped) {
      window->giveBack(dropped, to);
      dropped = to;
    }
    dropAt = i + kStep;
  }
  // More of the file's text in memory; false when there is none (the file was cut short: the text
  // ends where it was).
  [[gnu::noinline]] bool readMore() {
    size_t before = avail;
    window->more();
    avail = window->read > skip ? window->read - skip : 0;
    if (window->cut) n = avail;
    return avail > before;
  }
  [[gnu::always_inline]] bool next(std::string_view& out) {
    if (i >= n) return false;
    if (i >= dropAt) dropBehind();
    // Lines of a drawing are short: a scan here is quicker than a call per line. Eight bytes are
    // looked at a time (a byte of the word equal to '\n' shows as its top bit; the lowest one
    // marked is the first in the text), the last few one by one.
    static_assert(std::endian::native == std::endian::little);
    size_t e = i;
    for (;;) {
      const size_t end = avail;
      std::uint64_t found = 0;
      for (; e + 8 <= end; e += 8) {
        std::uint64_t word;
        std::memcpy(&word, text + e, 8);
        std::uint64_t x = word ^ 0x0A0A0A0A0A0A0A0AULL;
        found = (x - 0x0101010101010101ULL) & ~x & 0x8080808080808080ULL;
        if (found) break;
      }
      if (found) {
        e += static_cast<size_t>(std::countr_zero(found)) / 8;
        break;
      }
      while (e < end && text[e] != '\n') ++e;
      if (e < end || end >= n) break;
      // The line goes on past the text in memory: more is read (a file cut short ends there).
      if (!readMore()) {
        if (i >= n) return false;
        break;
      }
    }
    out = std::string_view(text + i, e - i);
    if (!out.empty() && out.back() == '\r') out.remove_suffix(1);
    i = e + 1;
    ++line;
    return true;
  }
};

// What the check of the whole text finds: the highest handle (records without one get theirs
// above it) and the first fault of the text's own form.
struct TextCheck {
  std::uint64_t maxHandle = 0;
  std::wstring fault;  // "line 12: bad group code 'x'"; empty while none was met
  int faultLine = 0;
  int prevCode = -1;
  bool failed(int line, const std::wstring& what) {
    fault = L"line " + std::to_wstring(line) + L": " + what;
    faultLine = line;
    return false;
  }
};

constexpr const wchar_t* kCutShort = L"the file became shorter while it was read";

// The next group of a text split by `split`, checked: false at a fault (in check.fault). A comment
// (999) comes as code 999; eof tells the EOF group.
[[gnu::always_inline]] inline bool checkedGroup(LineSplitter& split, TextCheck& check, bool count, int& code,
                                                std::string_view& v, int& codeLine, bool& eof) {
  std::string_view c;
  if (!split.next(c)) return check.failed(split.line, split.cut() ? kCutShort : L"unexpected end of file (no EOF)");
  codeLine = split.line;
  code = 0;
  // Nearly every code line is one to four digits between blanks: read in one walk.
  const char* p = c.data();
  const char* e = p + c.size();
  while (p != e && (*p == ' ' || *p == '\t')) ++p;
  const char* digits = p;
  for (; p != e && p - digits < 4 && *p >= '0' && *p <= '9'; ++p) code = code * 10 + (*p - '0');
  bool plainCode = p != digits;
  for (; p != e && plainCode; ++p) plainCode = *p == ' ' || *p == '\t';
  if (!plainCode) {
    code = 0;
    while (!c.empty() && (c.front() == ' ' || c.front() == '\t')) c.remove_prefix(1);
    while (!c.empty() && (c.back() == ' ' || c.back() == '\t')) c.remove_suffix(1);
    // A file cut off in the middle of its last line.
    if (c.empty() && split.i >= split.n)
      return check.failed(codeLine, split.cut() ? kCutShort : L"unexpected end of file (no EOF)");
    if (!wholeCode(c, code)) {
      if (codeLine == 1 && std::string_view(split.text, split.n).compare(0, 6, "AC10") == 0)
        return check.failed(1, L"not a DXF file (a DWG drawing)");
      std::wstring shown;
      for (char ch : c.substr(0, 40)) shown += static_cast<wchar_t>(static_cast<unsigned char>(ch) < 0x80 ? ch : '?');
      return check.failed(codeLine, L"bad group code '" + shown + L"'");
    }
  }
  if (!split.next(v))
    return check.failed(codeLine, split.cut() ? std::wstring(kCutShort)
                                              : L"unexpected end of file after group code " + std::to_wstring(code));
  eof = false;
  if (code == 999) return true;
  if (count) {
    if (isHandleCode(code) && check.prevCode != 9) {
      std::uint64_t h = 0;
      auto hr = std::from_chars(v.data(), v.data() + v.size(), h, 16);
      if (hr.ec == std::errc() && h > check.maxHandle) check.maxHandle = h;
    }
    check.prevCode = code;
  }
  eof = code == 0 && v == "EOF";
  return true;
}

// The groups of a text, split and checked as the reader comes to them: the millions of groups of
// a large drawing are never all in memory, only the last ones asked for. Comments (999) are left
// out. The text ends at its first EOF group or at its first fault; the check of what the reader
// did not come to is made on its own (checkRest), so that a fault anywhere in the text is the
// one reported, as when the whole text was checked before the reading.
class GroupList {
 public:
  void start(const char* text, size_t n, FileWindow* window, size_t skip) {
    m_split = LineSplitter{text, n};
    m_split.avail = n;
    if (window) m_split.windowed(window, skip);
    m_ring.assign(kKept, Group{});
    m_end = m_seen = m_low = 0;
    m_done = m_checked = false;
    m_check = TextCheck{};
  }
  // Whether the text has group k.
  bool has(size_t k) const {
    if (k < m_end) return true;
    if (m_done) return false;
    fill(k);
    return k < m_end;
  }
  // The line of the EOF group's value: where the reading ends.
  int lastLine() const { return m_lastLine; }
  // Group k (has(k)). A reference stays good while fewer than kKept - kAhead later groups are
  // asked for.
  const Group& operator[](size_t k) const {
    // The reader asks for each group several times: one already split is a compare and an index.
    if (k < m_end && k >= m_low) return m_ring[k & (kKept - 1)];
    return fill(k);
  }
  // Checks the text from the last group split to its end (once): afterwards check() holds what
  // the check of the whole text found.
  void checkRest() const {
    if (m_checked) return;
    m_checked = true;
    if (m_done) return;
    LineSplitter split = m_split;
    // A file's text is read into pages of the check's own: the reader's stay as they are.
    FileWindow own;
    if (m_split.window) {
      own = *m_split.window;
      own.pages = static_cast<char*>(
          mmap(nullptr, own.size, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS | MAP_NORESERVE, -1, 0));
      if (own.pages == MAP_FAILED) {
        m_check.failed(split.line, L"not enough memory to read the file");
        return;
      }
      split.continueFrom(m_split, &own);
    }
    struct Unmap {
      FileWindow& w;
      bool mine;
      ~Unmap() {
        if (mine) munmap(w.pages, w.size);
      }
    } unmap{own, m_split.window != nullptr};
    int code = 0, codeLine = 0;
    bool eof = false;
    std::string_view v;
    // Past the groups counted already (the split may have been rewound).
    for (size_t at = m_end; at < m_seen;)
      if (checkedGroup(split, m_check, false, code, v, codeLine, eof)) at += code != 999;
    while (checkedGroup(split, m_check, true, code, v, codeLine, eof) && !eof) {
    }
  }
  const TextCheck& check() const { return m_check; }

 private:
  // Group k once it is split: a group let go is split again from the start (the reader never goes
  // back so far).
  [[gnu::noinline]] const Group& fill(size_t k) const {
    if (k < m_low) rewind();
    // The text of the last groups split stays in memory: the reader may hold them.
    m_split.dropLimit = m_end >= 16 ? m_ring[(m_end - 16) & (kKept - 1)].at : 0;
    // A run of groups ahead is split in one call: a call for each group cost as much as its split.
    // The run stops short of a step of text, so that the text kept for the last groups stays within
    // the window whatever the length of the lines.
    size_t upto = k + kAhead, from = m_split.i;
    while (!m_done && (m_end <= k || (m_end < upto && m_split.i - from < LineSplitter::kStep))) splitOne();
    // Groups whose text was let go are split again when asked for.
    m_low = std::max(m_low, m_end > kKept ? m_end - kKept : 0);
    while (m_low < m_end && m_ring[m_low & (kKept - 1)].at + m_split.skip < m_split.dropped) ++m_low;
    return m_ring[k & (kKept - 1)];
  }
  // The last kKept groups split, in a ring (group k at k mod kKept).
  static constexpr size_t kKept = 1 << 15;
  static constexpr size_t kAhead = 256;
  void rewind() const {
    m_split.restart();
    m_end = m_low = 0;
    m_done = false;
  }
  void splitOne() const {
    int code = 0, codeLine = 0;
    bool eof = false;
    std::string_view v;
    do {
      // Counted once: a text split again from its start after a rewind adds nothing.
      if (!checkedGroup(m_split, m_check, m_end >= m_seen && !m_checked, code, v, codeLine, eof)) {
        m_done = m_checked = true;
        return;
      }
    } while (code == 999);
    m_ring[m_end++ & (kKept - 1)] = {static_cast<std::uint32_t>(v.data() - m_split.text),
                                     static_cast<std::uint32_t>(v.size()), code, codeLine + 1};
    m_seen = std::max(m_seen, m_end);
    if (eof) {
      m_done = m_checked = true;
      m_lastLine = codeLine + 1;
    }
  }
  mutable LineSplitter m_split;
  mutable std::vector<Group> m_ring;
  mutable size_t m_end = 0;   // the groups split so far
  mutable size_t m_seen = 0;  // the most groups ever split (counted in m_check)
  mutable size_t m_low = 0;   // the first group still in the ring with its text
  mutable bool m_done = false;     // the split met the text's end (its EOF group or a fault)
  mutable bool m_checked = false;  // m_check covers the whole text
  mutable TextCheck m_check;
  mutable int m_lastLine = 0;
};

struct Reader {
  GroupList groups;
  const char* text = nullptr;  // what the groups are in
  std::string_view val(const Group& g) const { return {text + g.at, g.size}; }
  size_t pos = 0;
  std::wstring error;
  int errorLine = 0;
  AcDbDatabase* db = nullptr;
  TvxDatabaseImpl* impl = nullptr;
  // The file's version and code page: text of versions before R2007 is in the code page.
  std::string version;
  unsigned codePage = 1252;
  bool utf8 = true;
  size_t textSize = 0;
  std::uint64_t seedHint = 0;  // the file's $HANDSEED
  // Records of the DIMSTYLE table: their handle is 105; 5 is an old arrow block name (R12).
  bool dimStyleRecords = false;
  bool oldArrowNames = false;
  struct PendingArrow {
    AcDbObjectId style;
    int index;
    std::wstring name;
  };
  std::vector<PendingArrow> pendingArrows;
  // What the reading changed, said after a read that succeeded.
  std::vector<std::wstring> notes;

  bool fail(int line, const std::wstring& what) {
    if (error.empty()) {
      error = L"line " + std::to_wstring(line) + L": " + what;
      errorLine = line;
    }
    return false;
  }

  // The lists of the drawing sized for its objects before they are made (a list grown by doubling
  // leaves up to half of it unused, and the copy of the last growth comes at the end of the
  // reading, when the drawing is largest): by the file's $HANDSEED, which writers give as one
  // above their highest handle. A seed far beyond what the text could hold is not believed.
  void sizeListsBySeed() {
    std::uint64_t seed = seedHint;
    if (seed <= 1 || seed > textSize / 32 + 65536) return;
    impl->byHandle.presize(seed + 1024);
    impl->order.reserve(seed + seed / 16 + 1024);
  }
  // The check of the rest of the text, at the end of the reading; then the records the file gave
  // no handle (R12 tables, records a drawing must have) get theirs, in the order they were made,
  // above every handle of the file.
  void checkWhole(std::vector<AcDbStub*>& unnumbered) {
    impl->unnumbered = nullptr;
    groups.checkRest();
    impl->handseed = std::max<std::uint64_t>(impl->handseed, groups.check().maxHandle + 1);
    impl->byHandle.presizeFor(impl->handseed, unnumbered.size());
    for (AcDbStub* s : unnumbered) {
      s->handle = impl->handseed++;
      impl->byHandle.set(s->handle, s);
    }
  }

  // $ACADVER and $DWGCODEPAGE, before any text is read.
  void findEncoding() {
    for (size_t k = 0; k < 4000 && groups.has(k + 1); ++k) {
      if (groups[k].code == 0 && val(groups[k]) == "ENDSEC") break;
      if (groups[k].code != 9) continue;
      if (val(groups[k]) == "$ACADVER") version = std::string(val(groups[k + 1]));
      if (val(groups[k]) == "$DWGCODEPAGE") {
        unsigned cp = tvxDxfCodePage(std::string(val(groups[k + 1])));
        if (cp) codePage = cp;
      }
    }
    while (!version.empty() && version.back() == ' ') version.pop_back();
    utf8 = version.empty() || version >= "AC1021";
    impl->loadingDecodesEscapes = !utf8;
  }

  static std::string_view trimmed(std::string_view v) {
    while (!v.empty() && v.front() == ' ') v.remove_prefix(1);
    while (!v.empty() && (v.back() == ' ' || v.back() == '\t')) v.remove_suffix(1);
    return v;
  }
  // A decimal of at most 15 digits without an exponent (nearly every value of a drawing): its
  // digits and the power of ten are both exact in a double, so their one quotient is the correctly
  // rounded value std::from_chars gives. Others are left to it.
  static bool shortDecimal(std::string_view v, double& d) {
    static constexpr double kTens[] = {1e0, 1e1, 1e2,  1e3,  1e4,  1e5,  1e6,  1e7,
                                       1e8, 1e9, 1e10, 1e11, 1e12, 1e13, 1e14, 1e15};
    const char* p = v.data();
    const char* e = p + v.size();
    bool negative = p != e && *p == '-';
    p += negative;
    std::uint64_t m = 0;
    int digits = 0, fraction = 0;
    for (; p != e && *p >= '0' && *p <= '9'; ++p, ++digits) m = m * 10 + static_cast<unsigned>(*p - '0');
    if (digits == 0) return false;
    if (p != e && *p == '.')
      for (++p; p != e && *p >= '0' && *p <= '9'; ++p, ++digits, ++fraction)
        m = m * 10 + static_cast<unsigned>(*p - '0');
    if (p != e || digits > 15) return false;
    d = static_cast<double>(m) / kTens[fraction];
    if (negative) d = -d;
    return true;
  }
  bool parseReal(const Group& g, double& d) {
    std::string_view v = trimmed(val(g));
    if (shortDecimal(v, d)) return true;
    auto r = std::from_chars(v.data(), v.data() + v.size(), d);
    if (r.ec != std::errc() || r.ptr != v.data() + v.size())
      return fail(g.line, L"bad value for group " + std::to_wstring(g.code));
    if (!std::isfinite(d)) return fail(g.line, L"value of group " + std::to_wstring(g.code) + L" is not a finite number");
    return true;
  }
  bool parseInt(const Group& g, std::int64_t& v) {
    std::string_view t = trimmed(val(g));
    if (!t.empty() && t.front() == '+') t.remove_prefix(1);
    auto r = std::from_chars(t.data(), t.data() + t.size(), v);
    if (r.ec == std::errc() && r.ptr == t.data() + t.size()) return true;
    // Some writers put a real where an integer belongs ("1.0").
    double d = 0;
    auto rd = std::from_chars(t.data(), t.data() + t.size(), d);
    if (rd.ec == std::errc() && rd.ptr == t.data() + t.size() && std::isfinite(d) && std::fabs(d) < 9.2e18) {
      v = static_cast<std::int64_t>(d);
      return true;
    }
    return fail(g.line, L"bad value for group " + std::to_wstring(g.code));
  }
  bool decode(const Group& g, std::wstring& s) {
    // Plain ASCII (nearly every group of a drawing) needs neither decoding nor unescaping.
    bool plain = true;
    for (char c : val(g))
      if (static_cast<unsigned char>(c) >= 0x80 || c == '^' || (c == '\\' && !utf8)) {
        plain = false;
        break;
      }
    if (plain) {
      // Widened in place: an assign from the bytes would make a temporary string first, so the
      // room the string already has would not spare the allocation.
      std::string_view v = val(g);
      s.resize(v.size());
      for (size_t k = 0; k < v.size(); ++k) s[k] = static_cast<wchar_t>(v[k]);
      return true;
    }
    std::wstring raw;
    // Text that is not UTF-8 in a file that should be is read in the code page, as other readers do.
    if (!(utf8 && tvxFromUtf8(val(g).data(), val(g).size(), raw)) &&
        !tvxDecodeCodePage(codePage, val(g).data(), val(g).size(), raw) &&
        !tvxDecodeCodePage(1252, val(g).data(), val(g).size(), raw))
      return fail(g.line, L"text is not in the drawing's code page");
    if (!utf8) tvxDecodeDxfEscapes(raw);
    if (raw.find(L'^') == std::wstring::npos) {
      s = std::move(raw);
      return true;
    }
    s.clear();
    for (size_t k = 0; k < raw.size(); ++k) {
      // Only "^ " and a control character's letter ("^J") are the format's escapes: a caret
      // before anything else is itself, as other writers leave a tolerance stack's "+0.1^-0.2".
      wchar_t c = k + 1 < raw.size() ? raw[k + 1] : 0;
      if (raw[k] == L'^' && (c == L' ' || (c >= L'@' && c <= L'_'))) {
        s += c == L' ' ? L'^' : static_cast<wchar_t>(c - 64);
        ++k;
      } else {
        s += raw[k];
      }
    }
    return true;
  }

  // The item of the group at pos (points take their y and z groups too); lines[i] is its line.
  // Groups outside extended data have no application: one empty name for all, not a string made
  // for every group.
  static const std::wstring& noApp() {
    static const std::wstring none;
    return none;
  }
  bool item(TvxDxfItem& it, int& line, const std::wstring& app = noApp()) {
    const Group& g = groups[pos];
    line = g.line;
    // As a new item, but for the room of its text (the reader hands its strings on, see readRaw).
    it.kind = TvxDxfItem::kInt;
    it.str.clear();
    it.v[0] = it.v[1] = it.v[2] = 0;
    it.i = 0;
    it.id = AcDbObjectId();
    it.code = static_cast<short>(g.code);
    // The codes of files are below 1072: their types from a table made once.
    static const auto kTypes = [] {
      std::array<TvxGroupType, 1072> t;
      for (int c = 0; c < static_cast<int>(t.size()); ++c) t[static_cast<size_t>(c)] = tvxGroupType(c);
      return t;
    }();
    TvxGroupType t = g.code >= 0 && g.code < static_cast<int>(kTypes.size()) ? kTypes[static_cast<size_t>(g.code)]
                                                                              : tvxGroupType(g.code);
    ++pos;
    switch (t) {
      case TvxGroupType::kString: {
        it.kind = TvxDxfItem::kString;
        return decode(g, it.str);
      }
      case TvxGroupType::kBinary:
        it.kind = TvxDxfItem::kBinary;
        it.str.assign(val(g).begin(), val(g).end());
        return true;
      case TvxGroupType::kReal:
        it.kind = TvxDxfItem::kReal;
        return parseReal(g, it.v[0]);
      case TvxGroupType::kPoint: {
        it.kind = TvxDxfItem::kPoint2;
        if (!parseReal(g, it.v[0])) return false;
        if (!groups.has(pos) || groups[pos].code != g.code + 10)
          return fail(g.line, L"point group " + std::to_wstring(g.code) + L" without its y value");
        if (!parseReal(groups[pos], it.v[1])) return false;
        ++pos;
        if (groups.has(pos) && groups[pos].code == g.code + 20) {
          if (!parseReal(groups[pos], it.v[2])) return false;
          ++pos;
          it.kind = TvxDxfItem::kPoint3;
        }
        return true;
      }
      case TvxGroupType::kInt16:
      case TvxGroupType::kInt32:
      case TvxGroupType::kInt64:
      case TvxGroupType::kBool:
        it.kind = TvxDxfItem::kInt;
        if (!parseInt(g, it.i)) return false;
        if (g.code == 1071 && app == L"Auto_Tolvex_PELMAR_Ver2") it.code = 160;
        return true;
      case TvxGroupType::kHandle: {
        std::string_view hv = trimmed(val(g));
        std::uint64_t v = 0;
        auto r = std::from_chars(hv.data(), hv.data() + hv.size(), v, 16);
        bool hex = !hv.empty() && hv.size() <= 16 && r.ec == std::errc() && r.ptr == hv.data() + hv.size();
        if (g.code == 5 || g.code == 105) {
          if (!hex) {
            std::wstring h;
            decode(g, h);
            return fail(g.line, L"bad handle '" + h + L"'");
          }
          it.kind = TvxDxfItem::kHandle;
          it.i = static_cast<std::int64_t>(v);
        } else if (g.code == 1005) {
          it.kind = TvxDxfItem::kHandle;
          it.i = hex ? static_cast<std::int64_t>(v) : 0;
        } else {
          it.kind = TvxDxfItem::kId;
          if (hex) {
            if (v) it.id = AcDbObjectId(impl->stubForHandle(v, true));
          } else {
            // Some writers put a record's name where its handle belongs (DIMSTYLE 340 "Standard").
            std::wstring name;
            if (!decode(g, name)) return false;
            it.id = recordNamed(name);
          }
        }
        return true;
      }
      case TvxGroupType::kUnknown:
        // A code the format does not define: kept as text.
        it.kind = TvxDxfItem::kString;
        return decode(g, it.str);
    }
    return false;
  }

  // A symbol record by name: text styles, line types, blocks, layers, dimension styles.
  AcDbObjectId recordNamed(const std::wstring& name) {
    for (AcDbObjectId t : {impl->textStyleTable, impl->linetypeTable, impl->blockTable, impl->layerTable,
                           impl->dimStyleTable}) {
      AcDbObjectId id;
      if (auto* table = tvxPeekAs<AcDbSymbolTable>(t))
        if (table->getAt(name.c_str(), id) == Acad::eOk) return id;
    }
    return AcDbObjectId();
  }

  bool at(int code, const char* value) const {
    return groups.has(pos) && groups[pos].code == code && trimmed(val(groups[pos])) == value;
  }
  int line() const {
    return groups.has(pos) ? groups[pos].line : groups.lastLine();
  }

  // Reads the groups of one object up to the next 0 group: handle, reactors, extension
  // dictionary, owner, fields and extended data.
  struct Raw {
    std::uint64_t handle = 0;
    AcDbObjectId owner;
    bool hasOwner = false;
    AcDbObjectIdArray reactors;
    AcDbObjectId xdict;
    TvxDxfItems body;
    std::vector<int> lines;
    TvxDxfItems xdata;
    std::vector<std::pair<int, std::wstring>> arrows;  // R12 DIMSTYLE: 5, 6, 7 and the block name
    // The text room of the last object's groups, for the next one's (no heap string per group).
    std::vector<std::wstring> spare;
  };
  // r is reused from object to object: its lists keep their room.
  bool readRaw(Raw& r) {
    r.arrows.clear();
    r.handle = 0;
    r.owner = r.xdict = AcDbObjectId();
    r.hasOwner = false;
    if (!r.reactors.isEmpty()) r.reactors = AcDbObjectIdArray();
    for (auto& b : r.body)
      if (b.str.capacity() > std::wstring().capacity()) r.spare.push_back(std::move(b.str));
    r.body.clear();
    r.lines.clear();
    r.xdata.clear();
    bool bodyStarted = false;
    bool xrecordPart = false;  // an XRECORD's data may hold 1000.. groups before any 1001
    std::wstring app;
    TvxDxfItem it;
    while (groups.has(pos) && groups[pos].code != 0) {
      int ln;
      if (it.str.capacity() <= std::wstring().capacity() && !r.spare.empty()) {
        it.str.swap(r.spare.back());
        r.spare.pop_back();
      }
      if (dimStyleRecords && groups[pos].code == 5 && !oldArrowNames) {
        ++pos;
        continue;
      }
      if (dimStyleRecords && oldArrowNames && groups[pos].code >= 5 && groups[pos].code <= 7) {
        // DIMBLK, DIMBLK1, DIMBLK2 by name, resolved once the blocks are read.
        std::wstring n;
        if (!decode(groups[pos], n)) return false;
        r.arrows.push_back({groups[pos].code, n});
        ++pos;
        continue;
      }
      if (groups[pos].code == 102) {
        std::string_view v = trimmed(val(groups[pos]));
        bool reactors = v == "{ACAD_REACTORS", xdict = v == "{ACAD_XDICTIONARY";
        if (!reactors && !xdict) {
          // Groups of an application inside the object: kept with the body as they are.
          if (!item(it, ln)) return false;
          it.kind = TvxDxfItem::kString;
          r.body.push_back(std::move(it));
          r.lines.push_back(ln);
          continue;
        }
        ++pos;
        while (groups.has(pos) && groups[pos].code != 102 && groups[pos].code != 0) {
          if (!item(it, ln)) return false;
          if (reactors && it.kind == TvxDxfItem::kId && !it.id.isNull()) r.reactors.append(it.id);
          if (xdict && it.kind == TvxDxfItem::kId) r.xdict = it.id;
        }
        if (groups.has(pos) && groups[pos].code == 102) ++pos;
        continue;
      }
      if (groups[pos].code >= 1000 && !(xrecordPart && app.empty() && groups[pos].code != 1001)) {
        if (groups[pos].code == 1001) {
          std::wstring a;
          if (!decode(groups[pos], a)) return false;
          app = a;
        }
        if (!item(it, ln, app)) return false;
        r.xdata.push_back(std::move(it));
        continue;
      }
      if (!item(it, ln)) return false;
      if (!bodyStarted && (it.code == 5 || it.code == 105) && r.handle == 0) {
        r.handle = static_cast<std::uint64_t>(it.i);
        continue;
      }
      if (!bodyStarted && it.code == 330 && !r.hasOwner) {
        r.owner = it.id;
        r.hasOwner = true;
        continue;
      }
      if (it.code == 100) {
        bodyStarted = true;
        xrecordPart = it.str == L"AcDbXrecord";
      }
      r.body.push_back(std::move(it));
      r.lines.push_back(ln);
    }
    return true;
  }

  static int valueOf(const TvxDxfItems& body, int code, int def) {
    for (const auto& it : body)
      if (it.code == code && it.kind == TvxDxfItem::kInt) return static_cast<int>(it.i);
    return def;
  }
  static std::wstring stringOf(const TvxDxfItems& body, int code) {
    for (const auto& it : body)
      if (it.code == code && it.kind == TvxDxfItem::kString) return it.str;
    return L"";
  }

  // The class of a type name, looked up once per name of the file.
  std::unordered_map<std::wstring, AcRxClass*> classes;
  AcRxClass* classNamed(const std::wstring& type) {
    auto found = classes.find(type);
    if (found != classes.end()) return found->second;
    return classes[type] = tvxFindClassByDxfName(type.c_str());
  }

  // Makes, binds and fills one object. A kind the platform does not model is kept as its groups.
  AcDbObject* make(const std::wstring& type, Raw& r, int typeLine, AcDbObject* context, bool entity) {
    AcRxClass* cls = nullptr;
    if (type == L"POLYLINE"sv)
      cls = (valueOf(r.body, 70, 0) & 8) ? AcDb3dPolyline::desc() : AcDb2dPolyline::desc();
    else if (type == L"VERTEX"sv)
      cls = AcDb3dPolyline::cast(context) ? AcDb3dPolylineVertex::desc() : AcDb2dVertex::desc();
    else if (type == L"INSERT"sv)
      cls = (valueOf(r.body, 70, 1) > 1 || valueOf(r.body, 71, 1) > 1) ? AcDbMInsertBlock::desc()
                                                                       : AcDbBlockReference::desc();
    else if (type == L"DIMENSION"sv)
      cls = tvxDimensionClassFor(valueOf(r.body, 70, 0));
    else
      cls = classNamed(type);
    if (cls && (!cls->tvxCanCreate() || cls->isDerivedFrom(AcDbEntity::desc()) != entity)) cls = nullptr;
    AcDbObject* o = nullptr;
    if (cls) {
      o = static_cast<AcDbObject*>(cls->create());
    } else if (entity) {
      auto* e = new TvxOpaqueEntity();
      e->tvxSetTypeName(type);
      o = e;
    } else {
      auto* x = new TvxOpaqueObject();
      x->tvxSetTypeName(type);
      o = x;
    }
    // A handle used twice: the second object gets a new one, as other readers' recovery does.
    if (r.handle && impl->stubForHandle(r.handle, false) && impl->stubForHandle(r.handle, false)->obj) r.handle = 0;
    impl->bind(o, r.owner, r.handle);
    o->tvxSetPersistentReactorsRaw(r.reactors);
    o->tvxSetExtDictRaw(r.xdict);
    size_t p = 0;
    std::wstring err;
    // A vertex without widths of its own takes its polyline's default widths, as the host does.
    if (auto* pl = AcDb2dPolyline::cast(context); pl && AcDb2dVertex::cast(o) &&
                                                  (pl->defaultStartWidth() != 0 || pl->defaultEndWidth() != 0)) {
      TvxDxfItems widths = {TvxDxfItem::R(40, pl->defaultStartWidth()), TvxDxfItem::R(41, pl->defaultEndWidth())};
      size_t q = 0;
      o->tvxDxfIn(widths, q, nullptr);
    }
    if (o->tvxDxfIn(r.body, p, &err) != Acad::eOk) {
      fail(p < r.lines.size() ? r.lines[p] : typeLine, err);
      return nullptr;
    }
    balanceXDataLists(type, r.xdata);
    limitXData(type, r.xdata);
    o->tvxSetXDataRaw(std::move(r.xdata));
    r.xdata.clear();
    return o;
  }

  // A list opened in an application's extended data and not closed makes other readers refuse the
  // whole file: a stray "}" is left out, and lists still open are closed where the application's
  // data ends; counted by object type and application.
  std::map<std::wstring, size_t> xdataListsMended;
  void balanceXDataLists(const std::wstring& type, TvxDxfItems& xdata) {
    bool lists = false;
    for (const auto& it : xdata) lists |= it.code == 1002;
    if (!lists) return;
    TvxDxfItems out;
    out.reserve(xdata.size() + 2);
    int depth = 0;
    bool mended = false;
    std::wstring app;
    auto endApp = [&] {
      for (; depth > 0; --depth) out.push_back(TvxDxfItem::S(1002, L"}")), mended = true;
      if (mended) ++xdataListsMended[type + L" " + app];
      mended = false;
    };
    for (auto& it : xdata) {
      if (it.code == 1001) {
        endApp();
        app = it.str;
      } else if (it.code == 1002 && it.str == L"{") {
        ++depth;
      } else if (it.code == 1002 && it.str == L"}") {
        if (depth == 0) {
          mended = true;
          continue;
        }
        --depth;
      }
      out.push_back(std::move(it));
    }
    endApp();
    xdata.swap(out);
  }

  // The host keeps at most 16 KB of extended data per application: an application's data beyond
  // that is left out (the object stays) and counted by object type and application.
  std::map<std::wstring, size_t> xdataLeftOut;
  void limitXData(const std::wstring& type, TvxDxfItems& xdata) {
    if (tvxXDataSize(xdata) <= kTvxXDataLimit) return;
    TvxDxfItems kept;
    for (size_t at = 0; at < xdata.size();) {
      size_t end = at + 1;
      while (end < xdata.size() && xdata[end].code != 1001) ++end;
      TvxDxfItems one(xdata.begin() + static_cast<long>(at), xdata.begin() + static_cast<long>(end));
      if (tvxXDataSize(one) <= kTvxXDataLimit)
        kept.insert(kept.end(), one.begin(), one.end());
      else
        ++xdataLeftOut[type + L" " + (xdata[at].code == 1001 ? xdata[at].str : std::wstring())];
      at = end;
    }
    xdata.swap(kept);
  }

  bool readHeader() {
    while (groups.has(pos) && !at(0, "ENDSEC")) {
      if (groups[pos].code != 9) {
        ++pos;
        continue;
      }
      std::wstring name;
      if (!decode(groups[pos], name)) return false;
      ++pos;
      bool known = name == L"$HANDSEED" || TvxDimVarSet::indexOfName(name.c_str()) >= 0 || impl->header.count(name);
      if (!known) impl->foreignHeader.push_back({name, {}});
      while (groups.has(pos) && groups[pos].code != 9 && groups[pos].code != 0) {
        TvxDxfItem v;
        int ln;
        if (!item(v, ln)) return false;
        if (!known) {
          impl->foreignHeader.back().second.push_back(std::move(v));
          continue;
        }
        if (name == L"$HANDSEED") {
          if (v.kind == TvxDxfItem::kHandle) {
            impl->handseed = std::max<std::uint64_t>(impl->handseed, static_cast<std::uint64_t>(v.i));
            seedHint = static_cast<std::uint64_t>(v.i);
          }
          continue;
        }
        int dv = TvxDimVarSet::indexOfName(name.c_str());
        if (dv >= 0) {
          const TvxDxfItem& cur = impl->dimvars.item(dv);
          if (cur.kind == TvxDxfItem::kId) {
            pendingDimNames.push_back({dv, v.str});
            continue;
          }
          TvxDxfItem x = v;
          x.code = cur.code;
          if (cur.kind == TvxDxfItem::kReal && x.kind == TvxDxfItem::kInt)
            x.kind = TvxDxfItem::kReal, x.v[0] = double(x.i);
          if (x.kind == cur.kind) impl->dimvars.m_items[dv] = x;
          continue;
        }
        auto h = impl->header.find(name);
        if (h == impl->header.end()) continue;
        if (name == L"$CLAYER") {
          TvxDxfItems one{v};
          mendLayerNames(one, v.code, &notes);
          v = one[0];
        }
        TvxDxfItem x = v;
        x.code = h->second.code;
        if (h->second.kind == TvxDxfItem::kPoint2 && x.kind == TvxDxfItem::kPoint3)
          x.kind = TvxDxfItem::kPoint2;
        if (h->second.kind == TvxDxfItem::kPoint3 && x.kind == TvxDxfItem::kPoint2)
          x.kind = TvxDxfItem::kPoint3, x.v[2] = 0;
        if (h->second.kind == TvxDxfItem::kReal && x.kind == TvxDxfItem::kInt)
          x.kind = TvxDxfItem::kReal, x.v[0] = double(x.i);
        // A value of another type than the variable's is left out, as other readers do.
        if (x.kind == h->second.kind) h->second = x;
      }
    }
    return true;
  }
  std::vector<std::pair<int, std::wstring>> pendingDimNames;

  bool readTables() {
    while (groups.has(pos) && !at(0, "ENDSEC")) {
      if (!at(0, "TABLE")) return fail(line(), L"TABLE expected");
      ++pos;
      Raw tr;
      if (!readRaw(tr)) return false;
      std::wstring name = stringOf(tr.body, 2);
      AcDbSymbolTable* table = nullptr;
      AcRxClass* tcls = nullptr;
      AcDbObjectId* slot = nullptr;
      if (name == L"BLOCK_RECORD")
        tcls = AcDbBlockTable::desc(), slot = &impl->blockTable;
      else if (name == L"LAYER")
        tcls = AcDbLayerTable::desc(), slot = &impl->layerTable;
      else if (name == L"LTYPE")
        tcls = AcDbLinetypeTable::desc(), slot = &impl->linetypeTable;
      else if (name == L"STYLE")
        tcls = AcDbTextStyleTable::desc(), slot = &impl->textStyleTable;
      else if (name == L"DIMSTYLE")
        tcls = AcDbDimStyleTable::desc(), slot = &impl->dimStyleTable;
      else if (name == L"UCS")
        tcls = AcDbUCSTable::desc(), slot = &impl->ucsTable;
      else if (name == L"VIEW")
        tcls = AcDbViewTable::desc(), slot = &impl->viewTable;
      else if (name == L"VPORT")
        tcls = AcDbViewportTable::desc(), slot = &impl->viewportTable;
      else if (name == L"APPID")
        tcls = AcDbRegAppTable::desc(), slot = &impl->regAppTable;
      if (!tcls) {
        // A table the format does not define: left out.
        while (groups.has(pos) && !at(0, "ENDTAB") && !at(0, "ENDSEC")) ++pos;
        if (at(0, "ENDTAB")) ++pos;
        Raw skip;
        if (!readRaw(skip)) return false;
        continue;
      }
      table = static_cast<AcDbSymbolTable*>(tcls->create());
      *slot = impl->bind(table, AcDbObjectId(), tr.handle);
      table->tvxSetExtDictRaw(tr.xdict);  // the LAYER table's layer states, for one
      dimStyleRecords = name == L"DIMSTYLE";
      // Before R13 the arrow blocks of a dimension style are named in 5, 6 and 7.
      oldArrowNames = !version.empty() && version <= "AC1009";
      while (groups.has(pos) && !at(0, "ENDTAB")) {
        int typeLine = groups[pos].line;
        std::wstring type;
        if (!decode(groups[pos], type)) return false;
        if (groups[pos].code != 0) return fail(typeLine, L"record expected");
        ++pos;
        Raw r;
        if (!readRaw(r)) return false;
        r.owner = table->objectId();
        AcRxClass* rc = tvxFindClassByDxfName(type.c_str());
        if (!rc || !rc->isDerivedFrom(table->tvxRecordClass())) continue;  // a stray record is left out
        if (name == L"LAYER") mendLayerNames(r.body, 2, &notes);
        AcDbObject* o = make(type, r, typeLine, nullptr, false);
        if (!o) return false;
        auto* rec = AcDbSymbolTableRecord::cast(o);
        table->tvxAddRaw(o->objectId(), rec->getName());
        for (const auto& [code, n] : r.arrows)
          pendingArrows.push_back({o->objectId(), code == 5 ? kTvxDim_DIMBLK : code == 6 ? kTvxDim_DIMBLK1 : kTvxDim_DIMBLK2, n});
      }
      dimStyleRecords = false;
      if (!groups.has(pos)) return fail(line(), L"ENDTAB expected");
      ++pos;
      Raw skip;
      if (!readRaw(skip)) return false;
    }
    return true;
  }

  // A plain 2D polyline of an R12 file (no curve or spline fitting, no mesh, vertices with a
  // place, widths and a bulge only) is read as a lightweight polyline, as the host converts old
  // polylines on opening: one object where the file has one per vertex. Null, with pos past what
  // was read, when the polyline is not plain (error set when the text is bad).
  Raw vertexRaw;
  // The polyline's groups as made and its vertices: their room is kept from one polyline to the next.
  struct LightVertex {
    double x, y, sw, ew, bulge;
  };
  TvxDxfItems lightBody;
  std::vector<LightVertex> lightVertices;
  AcDbObject* readLightweight(Raw& r, int typeLine) {
    int flags = valueOf(r.body, 70, 0);
    if ((flags & ~(1 | 128)) != 0 || valueOf(r.body, 75, 0) != 0 || valueOf(r.body, 66, 1) != 1) return nullptr;
    if (!r.reactors.isEmpty() || !r.xdict.isNull()) return nullptr;
    double elevation = 0, startWidth = 0, endWidth = 0;
    TvxDxfItems& body = lightBody;
    body.clear();
    const TvxDxfItem *thickness = nullptr, *normal = nullptr;
    for (const auto& it : r.body) {
      if (it.code == 10 && (it.kind == TvxDxfItem::kPoint3 || it.kind == TvxDxfItem::kPoint2)) {
        if (it.kind == TvxDxfItem::kPoint3) elevation = it.v[2];
      } else if (it.code == 40 && it.kind == TvxDxfItem::kReal) {
        startWidth = it.v[0];
      } else if (it.code == 41 && it.kind == TvxDxfItem::kReal) {
        endWidth = it.v[0];
      } else if (it.code == 39) {
        thickness = &it;
      } else if (it.code == 210) {
        normal = &it;
      } else if (it.code == 30 || it.code == 66 || it.code == 70 || (it.code >= 71 && it.code <= 75)) {
      } else if (it.code == 100 || (it.code >= 10 && it.code <= 59)) {
        return nullptr;  // a group of the polyline this reading does not carry over
      } else {
        body.push_back(it);
      }
    }
    std::vector<LightVertex>& vertices = lightVertices;
    vertices.clear();
    while (groups.has(pos) && at(0, "VERTEX")) {
      ++pos;
      if (!readRaw(vertexRaw)) return nullptr;
      LightVertex v{0, 0, startWidth, endWidth, 0};
      if (valueOf(vertexRaw.body, 70, 0) != 0 || !vertexRaw.xdata.empty() || !vertexRaw.reactors.isEmpty() ||
          !vertexRaw.xdict.isNull())
        return nullptr;
      for (const auto& it : vertexRaw.body) {
        if (it.code == 10 && (it.kind == TvxDxfItem::kPoint3 || it.kind == TvxDxfItem::kPoint2))
          v.x = it.v[0], v.y = it.v[1];
        else if (it.code == 40 && it.kind == TvxDxfItem::kReal)
          v.sw = it.v[0];
        else if (it.code == 41 && it.kind == TvxDxfItem::kReal)
          v.ew = it.v[0];
        else if (it.code == 42 && it.kind == TvxDxfItem::kReal)
          v.bulge = it.v[0];
        else if (it.code == 50 || it.code == 71 || it.code == 72 || it.code == 73 || it.code == 74 || it.code == 91)
          return nullptr;
      }
      if (!std::isfinite(v.x) || !std::isfinite(v.y) || !std::isfinite(v.sw) || !std::isfinite(v.ew) ||
          !std::isfinite(v.bulge))
        return nullptr;
      vertices.push_back(v);
    }
    if (vertices.empty()) return nullptr;
    if (groups.has(pos) && at(0, "SEQEND")) {
      ++pos;
      if (!readRaw(vertexRaw)) return nullptr;
    }
    bool constant = true;
    for (const auto& v : vertices) constant = constant && v.sw == vertices[0].sw && v.ew == vertices[0].sw;
    body.push_back(TvxDxfItem::I(90, static_cast<std::int64_t>(vertices.size())));
    body.push_back(TvxDxfItem::I(70, flags & (1 | 128)));
    if (constant && vertices[0].sw != 0) body.push_back(TvxDxfItem::R(43, vertices[0].sw));
    if (elevation != 0) body.push_back(TvxDxfItem::R(38, elevation));
    if (thickness) body.push_back(*thickness);
    for (const auto& v : vertices) {
      body.push_back(TvxDxfItem::P2(10, v.x, v.y));
      if (!constant) body.push_back(TvxDxfItem::R(40, v.sw)), body.push_back(TvxDxfItem::R(41, v.ew));
      if (v.bulge != 0) body.push_back(TvxDxfItem::R(42, v.bulge));
    }
    if (normal) body.push_back(*normal);
    r.body.swap(body);
    r.lines.clear();
    static const std::wstring kLightweight = L"LWPOLYLINE";
    AcDbObject* o = make(kLightweight, r, typeLine, nullptr, true);
    r.body.swap(body);
    return o;
  }

  // Entities of one block (or of the ENTITIES section) up to ENDBLK or ENDSEC.
  bool readEntities(AcDbBlockTableRecord* block) {
    AcDbEntity* complex = nullptr;
    // Its vertices or attributes, given to it at its end (not one by one: polylines of many
    // thousand vertices).
    std::vector<AcDbObjectId> subs;
    // A POLYLINE or INSERT whose SEQEND is missing gets one, so that it is written whole.
    auto closeComplex = [&]() {
      if (!complex) return;
      auto* c = dynamic_cast<TvxComplexEntity*>(complex);
      AcDbObjectId seq = impl->bind(new AcDbSequenceEnd(), complex->objectId());
      static_cast<AcDbEntity*>(tvxPeek(seq))->tvxSetLayerRaw(complex->layerId(), complex->tvxLayerName());
      c->tvxSetSubEntitiesRaw(std::move(subs), seq);
      subs.clear();
      complex = nullptr;
    };
    Raw r;
    std::wstring type;
    // The spaces by name once, not once per entity (R12 entities name no owner).
    AcDbObjectId ms, ps;
    auto spaceOf = [&](bool paper) {
      if (ms.isNull()) ms = db->modelSpaceId(), ps = db->paperSpaceId();
      return paper ? ps : ms;
    };
    while (groups.has(pos) && !at(0, "ENDSEC") && !at(0, "ENDBLK")) {
      int typeLine = groups[pos].line;
      if (groups[pos].code != 0) return fail(typeLine, L"entity expected");
      if (!decode(groups[pos], type)) return false;
      ++pos;
      if (!readRaw(r)) return false;
      bool sub = type == L"VERTEX"sv || type == L"ATTRIB"sv || type == L"SEQEND"sv;
      if (sub && complex && (type == L"VERTEX"sv) != (AcDbBlockReference::cast(complex) == nullptr) &&
          type != L"SEQEND")
        closeComplex();
      if (sub && !complex) continue;  // a VERTEX, ATTRIB or SEQEND of nothing is left out
      if (!sub) closeComplex();
      AcDbBlockTableRecord* owner = block;
      if (sub) {
        r.owner = complex->objectId();
      } else if (!block) {
        bool paper = valueOf(r.body, 67, 0) == 1;
        AcDbObjectId space = r.hasOwner && tvxPeekAs<AcDbBlockTableRecord>(r.owner) ? r.owner : spaceOf(paper);
        owner = tvxPeekAs<AcDbBlockTableRecord>(space);
        if (!owner) return fail(typeLine, L"no block for the entity");
        r.owner = space;
      } else {
        r.owner = block->objectId();
      }
      mendLayerNames(r.body, 8, &notes);
      if (!sub && type == L"POLYLINE"sv && !version.empty() && version <= "AC1009") {
        size_t back = pos;
        if (AcDbObject* light = readLightweight(r, typeLine)) {
          owner->tvxAppendRaw(light->objectId());
          continue;
        }
        if (!error.empty()) return false;
        pos = back;  // a vertex a lightweight polyline cannot hold: read as it is
      }
      AcDbObject* o = make(type, r, typeLine, complex, true);
      if (!o) return false;
      auto* e = AcDbEntity::cast(o);
      if (sub) {
        if (type == L"SEQEND"sv) {
          dynamic_cast<TvxComplexEntity*>(complex)->tvxSetSubEntitiesRaw(std::move(subs), o->objectId());
          subs.clear();
          complex = nullptr;
        } else {
          subs.push_back(o->objectId());
        }
        continue;
      }
      owner->tvxAppendRaw(o->objectId());
      bool hasSubs = (type == L"POLYLINE"sv) || (type == L"INSERT"sv && valueOf(r.body, 66, 0) == 1);
      if (hasSubs) complex = e, subs.clear();
    }
    closeComplex();
    return true;
  }

  // The tables and records every drawing has, made where the file has none (R12 files have no
  // BLOCK_RECORD table; minimal files have no TABLES at all).
  void ensureEssentials() {
    auto table = [&](AcDbObjectId& slot, AcDbSymbolTable* fresh) {
      if (slot.isNull())
        slot = impl->bind(fresh, AcDbObjectId());
      else
        delete fresh;
      return tvxPeekAs<AcDbSymbolTable>(slot);
    };
    auto record = [&](AcDbSymbolTable* t, const wchar_t* name, AcDbSymbolTableRecord* rec) {
      AcDbObjectId id;
      if (t->getAt(name, id) == Acad::eOk) {
        delete rec;
        return id;
      }
      rec->tvxSetNameAsRead(name);
      id = impl->bind(rec, t->objectId());
      t->tvxAddRaw(id, name);
      return id;
    };
    AcDbSymbolTable* lt = table(impl->linetypeTable, new AcDbLinetypeTable());
    record(lt, L"ByBlock", new AcDbLinetypeTableRecord());
    record(lt, L"ByLayer", new AcDbLinetypeTableRecord());
    AcDbObjectId cont = record(lt, L"Continuous", new AcDbLinetypeTableRecord());
    AcDbSymbolTable* la = table(impl->layerTable, new AcDbLayerTable());
    AcDbObjectId layer0;
    if (la->getAt(L"0", layer0) != Acad::eOk) {
      auto* l = new AcDbLayerTableRecord();
      l->setLinetypeObjectId(cont);
      AcCmColor white;
      white.setColorIndex(7);
      l->setColor(white);
      record(la, L"0", l);
    }
    AcDbSymbolTable* st = table(impl->textStyleTable, new AcDbTextStyleTable());
    AcDbObjectId standard;
    if (st->getAt(L"Standard", standard) != Acad::eOk && st->tvxRecords().empty()) {
      auto* ts = new AcDbTextStyleTableRecord();
      ts->setFileName(L"txt");
      ts->setBigFontFileName(L"extfont2.shx");
      record(st, L"Standard", ts);
    }
    AcDbSymbolTable* ds = table(impl->dimStyleTable, new AcDbDimStyleTable());
    if (ds->tvxRecords().empty()) record(ds, L"Standard", new AcDbDimStyleTableRecord());
    record(table(impl->regAppTable, new AcDbRegAppTable()), L"ACAD", new AcDbRegAppTableRecord());
    AcDbSymbolTable* bt = table(impl->blockTable, new AcDbBlockTable());
    record(bt, ACDB_MODEL_SPACE, new AcDbBlockTableRecord());
    record(bt, ACDB_PAPER_SPACE, new AcDbBlockTableRecord());
  }

  bool readBlocks() {
    ensureEssentials();
    auto* bt = tvxPeekAs<AcDbBlockTable>(impl->blockTable);
    while (groups.has(pos) && !at(0, "ENDSEC")) {
      if (!at(0, "BLOCK")) return fail(line(), L"BLOCK expected");
      ++pos;
      Raw r;
      if (!readRaw(r)) return false;
      std::wstring name = stringOf(r.body, 2);
      // The spaces of R12 files.
      if (tvxNameEqual(name, L"$MODEL_SPACE")) name = ACDB_MODEL_SPACE;
      if (tvxNameEqual(name, L"$PAPER_SPACE")) name = ACDB_PAPER_SPACE;
      AcDbObjectId id;
      if (bt->getAt(name.c_str(), id) != Acad::eOk) {
        // No BLOCK_RECORD table (R12): the record is made and the block linked to it.
        if (name.empty()) return fail(line(), L"block without a name");
        auto* made = new AcDbBlockTableRecord();
        made->tvxSetNameAsRead(name.c_str());
        id = impl->bind(made, bt->objectId());
        bt->tvxAddRaw(id, name);
      }
      auto* rec = tvxPeekAs<AcDbBlockTableRecord>(id);
      for (const auto& it : r.body) {
        if (it.code == 10 && (it.kind == TvxDxfItem::kPoint3 || it.kind == TvxDxfItem::kPoint2))
          rec->tvxSetOriginRaw(AcGePoint3d(it.v[0], it.v[1], it.kind == TvxDxfItem::kPoint3 ? it.v[2] : 0));
        if (it.code == 70 && it.kind == TvxDxfItem::kInt) rec->tvxSetFlags(static_cast<Adesk::Int16>(it.i));
        if (it.code == 4 && it.kind == TvxDxfItem::kString) rec->tvxSetCommentsRaw(it.str);
        if (it.code == 1 && it.kind == TvxDxfItem::kString && !it.str.empty()) impl->xrefPaths[id.stub()] = it.str;
      }
      if (!r.xdata.empty()) impl->blockBeginXData[id.stub()] = r.xdata;
      auto handleOf = [&](std::uint64_t h) {
        AcDbStub* st = h ? impl->stubForHandle(h, true) : nullptr;
        return AcDbObjectId(st && !st->obj ? st : impl->newStub());
      };
      AcDbObjectId begin = handleOf(r.handle);
      bool space = id == db->modelSpaceId() || id == db->paperSpaceId();
      if (!readEntities(space ? nullptr : rec)) return false;
      if (!at(0, "ENDBLK")) return fail(line(), L"ENDBLK expected");
      ++pos;
      Raw e;
      if (!readRaw(e)) return false;
      rec->tvxSetBlockBeginEnd(begin, handleOf(e.handle));
    }
    return true;
  }

  bool readObjects() {
    bool first = true;
    while (groups.has(pos) && !at(0, "ENDSEC")) {
      int typeLine = groups[pos].line;
      if (groups[pos].code != 0) return fail(typeLine, L"object expected");
      std::wstring type;
      if (!decode(groups[pos], type)) return false;
      ++pos;
      Raw r;
      if (!readRaw(r)) return false;
      AcRxClass* cls = classNamed(type);
      if (cls && cls->isDerivedFrom(AcDbEntity::desc())) continue;  // an entity among the objects
      AcDbObject* o = make(type, r, typeLine, nullptr, false);
      if (!o) return false;
      if (first && AcDbDictionary::cast(o)) impl->namedDict = o->objectId();
      first = false;
    }
    return true;
  }

  // CLASSES: kept, so that a kind kept as its groups is declared as the file declared it.
  bool readClasses() {
    while (groups.has(pos) && at(0, "CLASS")) {
      ++pos;
      TvxDxfClassDef c;
      while (groups.has(pos) && groups[pos].code != 0) {
        const Group& g = groups[pos];
        std::wstring value;
        std::int64_t v = 0;
        if (g.code >= 1 && g.code <= 3) {
          if (!decode(g, value)) return false;
          (g.code == 1 ? c.dxfName : g.code == 2 ? c.cppName : c.appName) = value;
        } else if (g.code == 90 || g.code == 280 || g.code == 281) {
          if (!parseInt(g, v)) return false;
          (g.code == 90 ? c.flags : g.code == 280 ? c.wasProxy : c.isEntity) = static_cast<int>(v);
        }
        ++pos;
      }
      if (!c.dxfName.empty()) impl->classes.push_back(c);
    }
    return true;
  }

  bool run() {
    while (groups.has(pos)) {
      if (at(0, "EOF")) return true;
      if (!at(0, "SECTION")) return fail(line(), L"SECTION expected");
      ++pos;
      if (!groups.has(pos) || groups[pos].code != 2) return fail(line(), L"section name expected");
      std::string name(trimmed(val(groups[pos])));
      ++pos;
      bool ok = true;
      if (name == "HEADER") {
        ok = readHeader();
        // Some writers end the HEADER early and go on with its variables.
        while (ok && at(0, "ENDSEC") && groups.has(pos + 1) && groups[pos + 1].code == 9) {
          ++pos;
          ok = readHeader();
        }
        sizeListsBySeed();
      }
      else if (name == "CLASSES")
        ok = readClasses();
      else if (name == "TABLES")
        ok = readTables();
      else if (name == "BLOCKS")
        ok = readBlocks();
      else if (name == "ENTITIES")
        ok = (ensureEssentials(), readEntities(nullptr));
      else if (name == "OBJECTS")
        ok = readObjects();
      else if (name == "ACDSDATA")
        readModelerBodies();
      else
        while (groups.has(pos) && !at(0, "ENDSEC")) ++pos;
      if (!ok) return false;
      if (!at(0, "ENDSEC")) return fail(line(), L"ENDSEC expected");
      ++pos;
    }
    return fail(line(), L"unexpected end of file (no EOF)");
  }

  // Files without OBJECTS (R12) or without layouts get the dictionaries and layouts of a drawing.
  void ensureLayouts() {
    auto* nod = tvxPeekAs<AcDbDictionary>(impl->namedDict);
    auto sub = [&](const wchar_t* name) {
      AcDbObject* o = nullptr;
      AcDbObjectId id;
      if (nod->getAt(name, id) == Acad::eOk && (o = tvxPeek(id)) && AcDbDictionary::cast(o))
        return AcDbDictionary::cast(o);
      id = impl->bind(new AcDbDictionary(), impl->namedDict);
      nod->tvxSetRaw(name, id);
      return AcDbDictionary::cast(tvxPeek(id));
    };
    sub(L"ACAD_GROUP");
    impl->ensureTableStyles();
    AcDbDictionary* layouts = sub(L"ACAD_LAYOUT");
    int order = 0;
    for (AcDbObjectId space : {db->modelSpaceId(), db->paperSpaceId()}) {
      auto* rec = tvxPeekAs<AcDbBlockTableRecord>(space);
      if (rec && (rec->getLayoutId().isNull() || !tvxPeek(rec->getLayoutId()))) {
        const wchar_t* name = order == 0 ? L"Model" : L"Layout1";
        AcDbObjectId existing;
        if (layouts->getAt(name, existing) != Acad::eOk) {
          auto* lo = new AcDbLayout();
          lo->setLayoutName(name);
          lo->setTabOrder(order);
          lo->setBlockTableRecordId(space);
          if (order == 0) lo->tvxSetFlag(1024, true);
          AcDbObjectId id = impl->bind(lo, layouts->objectId());
          layouts->tvxSetRaw(name, id);
          rec->setLayoutIdRaw(id);
        }
      }
      ++order;
    }
  }

  // ACDSDATA: the binary modeler bodies of entities (records with "ASM_Data"), by the entity's handle.
  std::vector<std::pair<std::uint64_t, std::string>> modelerBodies;
  static int hexDigit(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    return -1;
  }
  void readModelerBodies() {
    std::uint64_t handle = 0;
    bool inBody = false;
    std::string bytes;
    auto flush = [&] {
      if (inBody && handle) modelerBodies.push_back({handle, bytes});
      inBody = false, handle = 0, bytes.clear();
    };
    for (; groups.has(pos) && !at(0, "ENDSEC"); ++pos) {
      const Group& g = groups[pos];
      std::string_view v = trimmed(val(g));
      if (g.code == 0) flush();
      if (g.code == 320) handle = std::strtoull(std::string(v).c_str(), nullptr, 16);
      if (g.code == 2) inBody = v == "ASM_Data";
      if (g.code == 310 && inBody)
        for (size_t k = 0; k + 1 < v.size(); k += 2) {
          int hi = hexDigit(v[k]), lo = hexDigit(v[k + 1]);
          // A damaged chunk spoils the body: the entity is read without it.
          if (hi < 0 || lo < 0) {
            handle = 0;
            break;
          }
          bytes += static_cast<char>(hi * 16 + lo);
        }
    }
    flush();
  }

  // Columns of an MTEXT before R2018: the layout in the "ACAD" extended data of the first column
  // (ACAD_MTEXT_COLUMN_INFO, the other columns' handles in ACAD_MTEXT_COLUMNS), each further
  // column an MTEXT of its own. They become the one MTEXT with its embedded column object, its
  // text the columns' texts joined by column breaks.
  void oldMTextColumns(AcDbMText* m) {
    using It = TvxDxfItem;
    TvxDxfItems xdata = m->tvxXData();
    size_t app = xdata.size();
    for (size_t k = 0; k < xdata.size() && app == xdata.size(); ++k)
      if (xdata[k].code == 1001 && xdata[k].str == L"ACAD") app = k;
    if (app == xdata.size()) return;
    size_t appEnd = app + 1;
    while (appEnd < xdata.size() && xdata[appEnd].code != 1001) ++appEnd;
    auto span = [&](const wchar_t* name, size_t& b, size_t& e) {
      std::wstring begin = std::wstring(name) + L"_BEGIN", end = std::wstring(name) + L"_END";
      for (b = app + 1; b < appEnd && !(xdata[b].code == 1000 && xdata[b].str == begin); ++b) {
      }
      for (e = b; e < appEnd && !(xdata[e].code == 1000 && xdata[e].str == end); ++e) {
      }
      return b < appEnd && e < appEnd;
    };
    size_t ib = 0, ie = 0;
    if (!span(L"ACAD_MTEXT_COLUMN_INFO", ib, ie)) return;
    std::int64_t type = 0, autoHeight = 0, count = 0, reversed = 0;
    double width = 0, gutter = 0, defined = 0;
    std::vector<double> heights;
    for (size_t k = ib + 1; k + 1 < ie; k += 2) {
      if (xdata[k].code != 1070) break;
      const It& v = xdata[k + 1];
      std::int64_t n = v.kind == It::kInt ? v.i : 0;
      double r = v.kind == It::kReal ? v.v[0] : 0;
      switch (xdata[k].i) {
        case 75: type = n; break;
        case 79: autoHeight = n; break;
        case 76: count = n; break;
        case 78: reversed = n; break;
        case 48: width = r; break;
        case 49: gutter = r; break;
        case 50:
          for (std::int64_t h = 0; h < n && k + 2 < ie && xdata[k + 2].code == 1040; ++h, ++k)
            heights.push_back(xdata[k + 2].v[0]);
          break;
        default: break;
      }
    }
    std::vector<std::pair<size_t, size_t>> drop{{ib, ie}};
    std::wstring text = m->contentsConst();
    size_t cb = 0, ce = 0;
    if (span(L"ACAD_MTEXT_COLUMNS", cb, ce)) {
      drop.push_back({cb, ce});
      for (size_t k = cb; k < ce; ++k) {
        if (xdata[k].code != 1005 || xdata[k].kind != It::kHandle) continue;
        AcDbStub* found = impl->byHandle.find(static_cast<std::uint64_t>(xdata[k].i));
        auto* column = found ? AcDbMText::cast(found->obj) : nullptr;
        if (!column || column == m) continue;
        // One column break between columns: a column's text may end in its own.
        size_t slashes = 0;
        if (!text.empty() && text.back() == L'N')
          while (slashes + 1 < text.size() && text[text.size() - 2 - slashes] == L'\\') ++slashes;
        bool endsInBreak = slashes % 2 == 1;
        if (!endsInBreak) text += L"\\N";
        text += column->contentsConst();
        found->erased = true;
      }
    }
    size_t hb = 0, he = 0;
    if (span(L"ACAD_MTEXT_DEFINED_HEIGHT", hb, he)) {
      drop.push_back({hb, he});
      for (size_t k = hb; k < he; ++k)
        if (xdata[k].code == 1040) defined = xdata[k].v[0];
    }
    // The extended data less the column lists (the application's name too when nothing is left).
    std::sort(drop.begin(), drop.end());
    TvxDxfItems rest;
    for (size_t k = 0; k < xdata.size(); ++k) {
      bool dropped = false;
      for (const auto& [b, e] : drop) dropped |= k >= b && k <= e;
      if (!dropped) rest.push_back(xdata[k]);
    }
    size_t left = 0;
    for (size_t k = app + 1; k < appEnd; ++k) {
      bool dropped = false;
      for (const auto& [b, e] : drop) dropped |= k >= b && k <= e;
      left += !dropped;
    }
    if (left == 0) rest.erase(rest.begin() + static_cast<long>(app));
    m->tvxSetXDataRaw(std::move(rest));
    TvxDxfItems contents{It::S(1, text)};
    size_t q = 0;
    m->tvxDxfIn(contents, q, nullptr);

    TvxDxfItems kept = m->tvxKeptGroups();
    bool hasRun = false;
    for (const auto& it : kept) {
      if (it.code == 101) return;  // the file has the embedded form already
      hasRun |= it.code == 100 && it.kind == It::kString && it.str == L"AcDbMText";
    }
    // The defined height: the extended data's, or the text's own 46.
    for (const auto& it : kept)
      if (it.code == 46 && it.kind == It::kReal && defined == 0) defined = it.v[0];
    double totalWidth = count > 0 ? static_cast<double>(count) * width + static_cast<double>(count - 1) * gutter : 0;
    double totalHeight = defined;
    if (type == 2 && !autoHeight && !heights.empty()) totalHeight = *std::max_element(heights.begin(), heights.end());
    if (!hasRun) kept.push_back(It::S(100, L"AcDbMText"));
    AcGeVector3d d = m->direction();
    AcGePoint3d at = m->location();
    kept.push_back(It::S(101, L"Embedded Object"));
    kept.push_back(It::I(70, 1));
    kept.push_back(It::P(10, d.x, d.y, d.z));
    kept.push_back(It::P(11, at.x, at.y, at.z));
    kept.push_back(It::R(40, m->width()));
    kept.push_back(It::R(41, defined));
    kept.push_back(It::R(42, totalWidth));
    kept.push_back(It::R(43, totalHeight));
    kept.push_back(It::I(71, type));
    kept.push_back(It::I(72, type == 2 && autoHeight ? 0 : count));
    kept.push_back(It::R(44, width));
    kept.push_back(It::R(45, gutter));
    kept.push_back(It::I(73, autoHeight));
    kept.push_back(It::I(74, reversed));
    for (double h : heights) kept.push_back(It::R(46, h));
    m->tvxSetKeptGroups(std::move(kept));
  }

  void r12Viewport(TvxOpaqueEntity* vp) {
    using It = TvxDxfItem;
    for (const auto& it : vp->tvxKeptGroups())
      if (it.code == 100) return;
    // The "MVIEW" list: numbers (1070), reals (1040) and points (1010) each in their order, frozen
    // layers (1003) in the inner braces.
    TvxDxfItems xdata = vp->tvxXData();
    std::vector<std::int64_t> n;
    std::vector<double> r;
    std::vector<AcGeVector3d> p;
    std::vector<std::wstring> frozen;
    size_t begin = xdata.size(), end = xdata.size();
    for (size_t k = 0; k < xdata.size(); ++k) {
      if (xdata[k].code != 1001 || xdata[k].str != L"ACAD" || k + 1 >= xdata.size() || xdata[k + 1].str != L"MVIEW")
        continue;
      begin = k;
      for (end = k + 1; end < xdata.size() && xdata[end].code != 1001; ++end) {
        const It& it = xdata[end];
        if (it.code == 1070) n.push_back(it.i);
        if (it.code == 1040) r.push_back(it.v[0]);
        if (it.code == 1010) p.emplace_back(it.v[0], it.v[1], it.v[2]);
        if (it.code == 1003) frozen.push_back(it.str);
      }
      break;
    }
    if (begin < xdata.size()) xdata.erase(xdata.begin() + static_cast<long>(begin), xdata.begin() + static_cast<long>(end));
    auto num = [&](size_t i, std::int64_t d) { return i < n.size() ? n[i] : d; };
    auto real = [&](size_t i, double d) { return i < r.size() ? r[i] : d; };
    auto vec = [&](size_t i, const AcGeVector3d& d) { return i < p.size() ? p[i] : d; };
    std::int64_t flags = (num(1, 0) & 0x1F) | 0x8000;
    if (num(3, 1)) flags |= 0x80;  // fast zoom
    if (num(5, 0)) flags |= 0x100;  // snap
    if (num(6, 0)) flags |= 0x200;  // grid
    if (num(7, 0)) flags |= 0x400;  // isometric snap
    if (num(8, 0) == 1) flags |= 0x1000;
    if (num(8, 0) == 2) flags |= 0x2000;
    if (num(9, 0)) flags |= 0x800;  // hidden in plots
    if (num(4, 3) & 1) flags |= 0x20;
    if (num(4, 3) & 2) flags |= 0x40;
    AcGeVector3d target = vec(0, AcGeVector3d(0, 0, 0)), dir = vec(1, AcGeVector3d::kZAxis);
    TvxDxfItems kept{It::S(100, L"AcDbViewport")};
    for (const auto& it : vp->tvxKeptGroups()) kept.push_back(it);
    kept.push_back(It::P2(12, real(2, 0), real(3, 0)));
    kept.push_back(It::P2(13, real(8, 0), real(9, 0)));
    kept.push_back(It::P2(14, real(10, 10), real(11, 10)));
    kept.push_back(It::P2(15, real(12, 10), real(13, 10)));
    kept.push_back(It::P(16, dir.x, dir.y, dir.z));
    kept.push_back(It::P(17, target.x, target.y, target.z));
    kept.push_back(It::R(42, real(4, 50)));
    kept.push_back(It::R(43, real(5, 0)));
    kept.push_back(It::R(44, real(6, 0)));
    kept.push_back(It::R(45, real(1, 1)));
    kept.push_back(It::R(50, real(7, 0)));
    kept.push_back(It::R(51, real(0, 0)));
    kept.push_back(It::I(72, num(2, 1000)));
    auto* layers = tvxPeekAs<AcDbSymbolTable>(impl->layerTable);
    for (const auto& name : frozen) {
      AcDbObjectId id;
      if (layers && layers->getAt(name.c_str(), id) == Acad::eOk) kept.push_back(It::Id(331, id));
    }
    kept.push_back(It::I(90, flags));
    kept.push_back(It::S(1, L""));
    kept.push_back(It::I(281, 0));
    kept.push_back(It::I(71, 1));
    kept.push_back(It::I(74, num(4, 3)));
    kept.push_back(It::P(110, 0, 0, 0));
    kept.push_back(It::P(111, 1, 0, 0));
    kept.push_back(It::P(112, 0, 1, 0));
    kept.push_back(It::I(79, 0));
    kept.push_back(It::R(146, 0));
    kept.push_back(It::I(170, 0));
    vp->tvxSetKeptGroups(std::move(kept));
    vp->tvxSetXDataRaw(std::move(xdata));
  }

  // Links that need the whole drawing.
  bool finish() {
    for (const auto& [what, count] : xdataLeftOut)
      notes.push_back(L"extended data over 16 KB left out: " + what + L" (" + std::to_wstring(count) + L")");
    for (const auto& [what, count] : xdataListsMended)
      notes.push_back(L"extended data lists not closed in the file closed: " + what + L" (" + std::to_wstring(count) + L")");
    ensureEssentials();
    if (db->modelSpaceId().isNull() || db->paperSpaceId().isNull())
      return fail(line(), L"the drawing lacks its spaces");
    if (impl->namedDict.isNull()) impl->namedDict = impl->bind(new AcDbDictionary(), AcDbObjectId());
    ensureLayouts();
    for (auto& [dv, name] : pendingDimNames) {
      AcDbObjectId id;
      AcDbObjectId table = dv == kTvxDim_DIMTXSTY ? impl->textStyleTable
                           : (dv == kTvxDim_DIMLTYPE || dv == kTvxDim_DIMLTEX1 || dv == kTvxDim_DIMLTEX2)
                               ? impl->linetypeTable
                               : impl->blockTable;
      if (auto* t = tvxPeekAs<AcDbSymbolTable>(table)) t->getAt(name.c_str(), id);
      impl->dimvars.setId(dv, id);
    }
    // Arrow blocks named by R12 dimension styles: the file's block, or the predefined arrow made.
    for (const auto& a : pendingArrows) {
      auto* style = tvxPeekAs<AcDbDimStyleTableRecord>(a.style);
      AcDbObjectId id;
      if (!style || a.name.empty() || tvxArrowBlockId(db, a.name.c_str(), id) != Acad::eOk) continue;
      TvxDimVarSet v = style->tvxVars();
      v.setId(a.index, id);
      style->tvxSetVars(v);
    }
    for (const auto& [handle, bytes] : modelerBodies) {
      AcDbStub* found = impl->byHandle.find(handle);
      if (!found || !found->obj) continue;
      if (tvxIsOpaqueRecord(found->obj))
        impl->keptBodies[found] = bytes;  // written back in the section
      else
        tvxSetModelerBody(found->obj, bytes);
    }
    // One pass over every object (each visit costs a cache miss on a large drawing), with the
    // class tests made once per class. The objects made on the way (a table's block) are not visited.
    struct Kind {
      bool dictionary, mtext, opaqueEntity;
    };
    std::unordered_map<const AcRxClass*, Kind> kinds;
    for (size_t k = 0, n = impl->stubs.size(); k < n; ++k) {
      fetchObjectAhead(impl->stubs, k);
      AcDbStub* st = impl->stubs[k].get();
      AcDbObject* o = st->obj;
      if (!o) continue;
      auto known = kinds.find(o->isA());
      if (known == kinds.end())
        known = kinds.emplace(o->isA(), Kind{AcDbDictionary::cast(o) != nullptr, AcDbMText::cast(o) != nullptr,
                                             TvxOpaqueEntity::cast(o) != nullptr})
                    .first;
      const Kind& kind = known->second;
      // Objects a file gives no owner (dictionaries other writers leave without their 330) belong
      // to the dictionary that holds them or to the object whose extension dictionary they are.
      auto adopt = [&](AcDbObjectId child) {
        AcDbObject* c = child.isNull() ? nullptr : child.stub()->obj;
        if (c && c->ownerId().isNull() && child != impl->namedDict && c != o) c->tvxSetOwnerRaw(o->objectId());
      };
      if (kind.dictionary)
        for (const auto& e : static_cast<AcDbDictionary*>(o)->tvxEntries()) adopt(e.second);
      adopt(o->extensionDictionary());
      // Viewports of R12 files (no subclass marker, the view in the "ACAD" "MVIEW" extended data)
      // take the form of the version written.
      if (kind.opaqueEntity) {
        auto* v = static_cast<TvxOpaqueEntity*>(o);
        if (v->tvxTypeName() == L"VIEWPORT") r12Viewport(v);
      }
      if (kind.mtext && !st->erased) oldMTextColumns(static_cast<AcDbMText*>(o));
      // Every referenced handle must be an object of the file.
      o->tvxAfterRead();
    }
    return true;
  }
};

// Whether the block references of a drawing could make a loop: the graph of each reference's
// owner to the block it inserts, from the index of references (every insert a block's entities
// make is one of its edges), has a cycle.
bool referencesMayLoop(TvxDatabaseImpl* impl) {
  std::unordered_map<AcDbStub*, std::vector<AcDbStub*>> inserts;  // owner -> blocks
  for (const auto& [block, refs] : impl->refsByBlock)
    for (const auto& [slot, ref] : refs) {
      AcDbStub* owner = ref->obj ? ref->obj->ownerId().stub() : nullptr;
      if (!owner) continue;
      auto& to = inserts[owner];
      if (to.empty() || to.back() != block) to.push_back(block);
    }
  // Depth first without recursion: 1 while a block is on the path, 2 once it is done.
  std::unordered_map<AcDbStub*, int> state;
  for (const auto& [root, unused] : inserts) {
    if (state[root]) continue;
    std::vector<std::pair<AcDbStub*, size_t>> path{{root, 0}};
    state[root] = 1;
    while (!path.empty()) {
      auto& [at, next] = path.back();
      auto found = inserts.find(at);
      if (found == inserts.end() || next >= found->second.size()) {
        state[at] = 2;
        path.pop_back();
        continue;
      }
      AcDbStub* child = found->second[next++];
      int& s = state[child];
      if (s == 1) return true;
      if (s == 0) {
        s = 1;
        path.emplace_back(child, 0);
      }
    }
  }
  return false;
}
}  // namespace

namespace {
Acad::ErrorStatus readDxf(AcDbDatabase* db, std::string_view text, FileWindow* window, size_t skip,
                          std::wstring& error, int* errorLine) {
  AcDbDatabase fresh(false, true);
  Reader r;
  r.db = &fresh;
  r.impl = tvxImplOf(&fresh);
  r.impl->loading = true;
  bool ok = true;
  // Offsets of 32 bits: a text of 4 GB and more is refused, not misread.
  if (text.size() > UINT32_MAX) ok = r.fail(0, L"the file is too large (4 GB or more)");
  if (ok) {
    r.text = text.data();
    r.textSize = text.size();
    r.groups.start(text.data(), text.size(), window, skip);
    r.findEncoding();
    std::vector<AcDbStub*> unnumbered;
    r.impl->unnumbered = &unnumbered;
    TvxNameHits nameHits;
    r.impl->nameHits = &nameHits;
    r.pos = 0;
    ok = r.run();
    r.checkWhole(unnumbered);
    // A fault of the text's form is the one reported, wherever the reading stopped.
    if (const TextCheck& c = r.groups.check(); !c.fault.empty()) {
      r.error = c.fault;
      r.errorLine = c.faultLine;
      ok = false;
    }
    ok = ok && r.finish();
    r.impl->nameHits = nullptr;
  }
  r.impl->loading = false;
  r.impl->loadingDecodesEscapes = false;
  if (!ok) {
    error = r.error.empty() ? L"malformed drawing file" : r.error;
    if (errorLine) *errorLine = r.errorLine;
    return Acad::eDwgNeedsRecovery;
  }
  if (errorLine) *errorLine = 0;
  // Take the new contents over wholesale.
  TvxDatabaseImpl* target = tvxImplOf(db);
  TvxDatabaseImpl* src = r.impl;
  target->clear();
  std::swap(target->stubs, src->stubs);
  std::swap(target->order, src->order);
  std::swap(target->byHandle, src->byHandle);
  std::swap(target->header, src->header);
  std::swap(target->classes, src->classes);
  std::swap(target->xrefPaths, src->xrefPaths);
  std::swap(target->blockBeginXData, src->blockBeginXData);
  std::swap(target->keptBodies, src->keptBodies);
  std::swap(target->foreignHeader, src->foreignHeader);
  std::swap(target->dimvars, src->dimvars);
  target->handseed = src->handseed;
  target->originalVersion = tvxVersionOfId(r.version);
  target->blockTable = src->blockTable, target->layerTable = src->layerTable;
  target->linetypeTable = src->linetypeTable, target->textStyleTable = src->textStyleTable;
  target->dimStyleTable = src->dimStyleTable, target->ucsTable = src->ucsTable,
  target->viewTable = src->viewTable;
  target->viewportTable = src->viewportTable, target->regAppTable = src->regAppTable;
  target->namedDict = src->namedDict;
  // Binding and the index of block references in one pass: a visit of every object is a cache
  // miss each on a large drawing.
  target->refsByBlock.clear();
  target->stubs.setDatabase(db);
  for (size_t k = 0, n = target->stubs.size(); k < n; ++k) {
    fetchObjectAhead(target->stubs, k);
    AcDbStub* s = target->stubs[k].get();
    if (!s->obj) continue;
    s->obj->tvxBind(db, s);
    target->noteBlockReference(s->obj);
  }
  if (target->ucsTable.isNull()) target->ucsTable = target->bind(new AcDbUCSTable(), AcDbObjectId());
  if (target->viewTable.isNull()) target->viewTable = target->bind(new AcDbViewTable(), AcDbObjectId());
  if (target->viewportTable.isNull())
    target->viewportTable = target->bind(new AcDbViewportTable(), AcDbObjectId());
  tvxLoadAnnotationScale(db);
  target->modified = false;
  // On success the error text says what the reading changed ("" for nothing).
  error.clear();
  for (const auto& n : r.notes) error += (error.empty() ? L"" : L"; ") + n;
  // The walk of every block's entities is made only where the references could make a loop.
  if (referencesMayLoop(target))
    for (const auto& n : tvxBlockLoops(db)) error += (error.empty() ? L"" : L"; ") + n;
  return Acad::eOk;
}
}  // namespace

void (*tvxDxfFileReadHook)(std::uint64_t) = nullptr;

Acad::ErrorStatus tvxReadDxf(AcDbDatabase* db, std::string_view text, std::wstring& error, int* errorLine) {
  return readDxf(db, text, nullptr, 0, error, errorLine);
}

Acad::ErrorStatus tvxReadDxfFile(AcDbDatabase* db, int fd, std::uint64_t size, size_t from, std::wstring& error,
                                 int* errorLine) {
  FileWindow window;
  window.fd = fd;
  window.size = static_cast<size_t>(size);
  // Room for the whole file that takes memory only where the reading is.
  void* pages = mmap(nullptr, window.size, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS | MAP_NORESERVE, -1, 0);
  if (pages == MAP_FAILED || from > window.size) {
    if (pages != MAP_FAILED) munmap(pages, window.size);
    error = L"not enough memory to read the file";
    if (errorLine) *errorLine = 0;
    return Acad::eOutOfMemory;
  }
  window.pages = static_cast<char*>(pages);
  Acad::ErrorStatus es =
      readDxf(db, std::string_view(window.pages + from, window.size - from), &window, from, error, errorLine);
  munmap(pages, window.size);
  return es;
}
