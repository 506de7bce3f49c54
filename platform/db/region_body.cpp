// Modeler bodies of regions (region_body.h). One lump, one shell, one double-sided face on a plane
// surface; each loop a ring of coedges over edges on straight or circular curves, every vertex a
// point. Record layouts are those of modeler version 7.0 and later (each record: attribute
// pointer, id, pattern pointer, then its data).
#include "db/region_body.h"

#include <cctype>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <cwchar>

#include "db/internal.h"
#include "win/clock.h"

namespace {
// Turns planar regions, stored as loops of vertices with bulges, into a modeler's graph of
// numbered records and back, in a text and a binary form. Both writers serialize the graph made by
// buildRecords. Both parsers fill a Parsed, which interpret walks from body down to coedges
// through a Cursor, so field order in buildRecords and interpret must stay in step. Records refer
// to each other by position in the record list, which makes the order of creation part of the
// format. The last functions serve the drawing file: tvxMoveBodyToSection collects binary bodies
// by handle, and must have run for the regions before tvxAcdsDataSection writes them out.
constexpr double kPi = 3.14159265358979323846;
constexpr int kTextVersion = 700;
constexpr int kBinaryVersion = 21800;
const char kProduct[] = "tvxcad";
// The reader compares the same number of bytes for this and for its second accepted signature;
// both are 15 characters long.
const char kBinarySignature[] = "ACIS BinaryFile";
const char kAsmVersion[] = "208.0.4.7009";

// Value tags of the binary form (the text form writes the same values as words).
enum Tag : unsigned char {
  kInt = 0x04,
  kDouble = 0x06,
  kStr = 0x07,
  kTrue = 0x0A,
  kFalse = 0x0B,
  kPtr = 0x0C,
  kType = 0x0D,
  kTypeEx = 0x0E,
  kSubStart = 0x0F,
  kSubEnd = 0x10,
  kEnd = 0x11,
  kLiteral = 0x12,
  kLoc = 0x13,
  kDir = 0x14,
  kEnum = 0x15,
  kReal17 = 0x17,
};

// The tag decides which member counts: i for pointers and integers, v[0] for a real, all of v for
// a position or direction, s for strings and flag words.
struct Tok {
  Tag tag = kInt;
  std::int64_t i = 0;
  double v[3] = {0, 0, 0};
  std::string s;            // strings; the text form's word of a flag; a raw word read from text
  bool binaryOnly = false;  // counts the text form leaves out
};
// A record carries no number of its own; its index in the record list is what pointer tokens hold.
struct Rec {
  std::string name;
  std::vector<Tok> toks;  // attribute pointer, id, then the record's data
};

// A value of -1 stands for a null pointer; the reader treats other out-of-range indexes the same
// way.
Tok ptr(int n) {
  Tok t;
  t.tag = kPtr;
  t.i = n;
  return t;
}
Tok integer(std::int64_t n, bool binaryOnly = false) {
  Tok t;
  t.tag = kInt;
  t.i = n;
  t.binaryOnly = binaryOnly;
  return t;
}
Tok real(double x) {
  Tok t;
  t.tag = kDouble;
  t.v[0] = x;
  return t;
}
Tok vec(Tag tag, const AcGeVector3d& v) {
  Tok t;
  t.tag = tag;
  t.v[0] = v.x, t.v[1] = v.y, t.v[2] = v.z;
  return t;
}
Tok loc(const AcGePoint3d& p) {
  return vec(kLoc, p.asVector());
}
// Keeps both spellings: the binary writer emits the tag alone, the text writer the word in s.
Tok flag(bool on, const char* yes, const char* no) {
  Tok t;
  t.tag = on ? kTrue : kFalse;
  t.s = on ? yes : no;
  return t;
}
Tok str(const std::string& s) {
  Tok t;
  t.tag = kStr;
  t.s = s;
  return t;
}
// An unbounded end of a curve's or surface's range.
Tok unbounded() {
  return flag(false, "F", "I");
}

// The sweep of an arc of bulge b as the two parameters of its edge: the start carries the rounding
// of the end, so that the bulge comes back exactly from their difference.
void sweepParams(double b, double& start, double& end) {
  // A bulge is the tangent of a quarter of the sweep, so b = 1 gives pi. Rounded to double, end
  // falls about 1.2e-16 short of pi, and start takes that difference (about -1.2e-16) where long
  // double is wider than double. The sign of b is dropped here; buildRecords puts it into the
  // circle's normal.
  long double t = 4 * std::atan(static_cast<long double>(std::fabs(b)));
  end = static_cast<double>(t);
  start = static_cast<double>(static_cast<long double>(end) - t);
}
// Inverse of sweepParams. The subtraction is done in long double, since doing it in double would
// lose the tiny correction held in start. The direction is lost in fabs, so the caller applies the
// sign.
double bulgeOfSweep(double start, double end) {
  long double t = std::fabs(static_cast<long double>(end) - static_cast<long double>(start));
  return static_cast<double>(std::tan(t / 4));
}

// Signed area of a loop about the normal (counter-clockwise positive), arcs included.
double signedArea(const AcDbRegion::Loop& l, const AcGeVector3d& n) {
  // Projects onto two axes in the plane; n must have unit length, or v and with it the area would
  // be scaled. Two vertices 2 apart, each with bulge 1, make a full circle: the chord terms
  // cancel, r is 1 and each arc adds pi/2, in total pi.
  AcGeVector3d u = n.perpVector().normal(), v = n.crossProduct(u);
  size_t k = l.vertices.size();
  double a = 0;
  for (size_t i = 0; i < k; ++i) {
    const AcGePoint3d &p = l.vertices[i], &q = l.vertices[(i + 1) % k];
    double px = p.asVector().dotProduct(u), py = p.asVector().dotProduct(v);
    double qx = q.asVector().dotProduct(u), qy = q.asVector().dotProduct(v);
    a += (px * qy - qx * py) / 2;
    // The bulge list may be shorter than the vertex list; missing entries count as straight
    // segments.
    double b = i < l.bulges.size() ? l.bulges[i] : 0;
    if (b == 0) continue;
    double th = 4 * std::atan(b), c = p.distanceTo(q), s = std::sin(th / 2);
    // Keeps the radius below from dividing by zero.
    if (s == 0) continue;
    double r = c / (2 * std::fabs(s));
    // Area between chord and arc. th has the sign of the bulge and th - sin(th) follows it, so a
    // clockwise arc subtracts its segment.
    a += r * r / 2 * (th - std::sin(th));
  }
  return a;
}

std::vector<Rec> buildRecords(const TvxRegionShape& shape, int base) {
  // The area test and the arc centres below need a unit normal; a zero one falls back to the Z
  // axis.
  const AcGeVector3d n = shape.normal.isZeroLength() ? AcGeVector3d::kZAxis : shape.normal.normal();
  std::vector<Rec> recs;
  // Starts a record with the three leading fields that Cursor skips for version 700 and up, and
  // returns its index in the file. The base shifts the indexes when other records come first: with
  // base 1 the body is record 1 although it sits at recs[0].
  auto add = [&](const char* name) {
    recs.push_back({name, {ptr(-1), integer(-1), ptr(-1)}});
    return base + static_cast<int>(recs.size()) - 1;
  };
  // The reference is good until the next add, which may reallocate the vector. Hence a loop's
  // records are all added before one of them is held by reference.
  auto at = [&](int index) -> Rec& { return recs[index - base]; };
  int body = add("body"), lump = add("lump"), shell = add("shell"), face = add("face");
  int plane = add("plane-surface");
  std::vector<int> loops;
  // Loop records are created together up front, so that each can point to the next before that one
  // is filled in.
  for (size_t k = 0; k < shape.loops.size(); ++k) loops.push_back(add("loop"));
  // From here on each insert appends fields in the order interpret reads them; moving one shifts
  // the fields after it.
  at(body).toks.insert(at(body).toks.end(), {ptr(lump), ptr(-1), ptr(-1)});
  at(lump).toks.insert(at(lump).toks.end(), {ptr(-1), ptr(shell), ptr(body)});
  at(shell).toks.insert(at(shell).toks.end(), {ptr(-1), ptr(-1), ptr(face), ptr(-1), ptr(lump)});
  at(face).toks.insert(at(face).toks.end(),
                       {ptr(-1), ptr(loops.empty() ? -1 : loops[0]), ptr(shell), ptr(-1), ptr(plane),
                        flag(false, "reversed", "forward"), flag(true, "double", "single"), flag(false, "in", "out")});
  // A region is planar, so its first vertex serves as the plane's origin.
  AcGePoint3d origin = shape.loops.empty() || shape.loops[0].vertices.empty() ? AcGePoint3d::kOrigin
                                                                               : shape.loops[0].vertices[0];
  at(plane).toks.insert(at(plane).toks.end(), {loc(origin), vec(kDir, n), vec(kDir, n.perpVector().normal()),
                                               flag(false, "reverse_v", "forward_v"), unbounded(), unbounded(),
                                               unbounded(), unbounded()});
  for (size_t k = 0; k < shape.loops.size(); ++k) {
    const AcDbRegion::Loop& l = shape.loops[k];
    const int m = static_cast<int>(l.vertices.size());
    // The outer loop runs counter-clockwise about the face, holes clockwise; a loop stored the other
    // way round is walked backwards over its edges (coedges reversed).
    bool backwards = (signedArea(l, n) > 0) != (k == 0);
    // Coedges, edges, vertices, points and curves follow as five runs of m records, so item i of a
    // run is its first index plus i. For one triangle at base 0 the loop is record 5, the coedges
    // 6 to 8, edges 9 to 11, vertices 12 to 14, points 15 to 17 and curves 18 to 20.
    int coedge0 = add("coedge");
    for (int i = 1; i < m; ++i) add("coedge");
    int edge0 = add("edge");
    for (int i = 1; i < m; ++i) add("edge");
    int vertex0 = add("vertex");
    for (int i = 1; i < m; ++i) add("vertex");
    int point0 = add("point");
    for (int i = 1; i < m; ++i) add("point");
    // Taken before the first curve is added, because the name of each curve record depends on its
    // bulge.
    int curve0 = static_cast<int>(recs.size()) + base;
    for (int i = 0; i < m; ++i) {
      double b = i < static_cast<int>(l.bulges.size()) ? l.bulges[i] : 0;
      add(b == 0 ? "straight-curve" : "ellipse-curve");
    }
    int next = k + 1 < shape.loops.size() ? loops[k + 1] : -1;
    // A backwards ring starts at the last coedge, so that turning the pieces round on reading
    // begins at vertex 0 again.
    at(loops[k]).toks.insert(at(loops[k]).toks.end(),
                             {ptr(next), ptr(coedge0 + (backwards ? m - 1 : 0)), ptr(face)});
    for (int i = 0; i < m; ++i) {
      const AcGePoint3d &p = l.vertices[i], &q = l.vertices[(i + 1) % m];
      double b = i < static_cast<int>(l.bulges.size()) ? l.bulges[i] : 0;
      int after = (i + 1) % m, before = (i + m - 1) % m;
      // Edges and vertices keep the stored order; going backwards changes just the ring's links
      // and the coedge flag. With m = 4, coedge 0 then has 3 as next and 1 as previous.
      if (backwards) std::swap(after, before);
      // The partner pointer is null, as no other face shares the edge. The integer goes to the
      // binary form alone.
      at(coedge0 + i).toks.insert(at(coedge0 + i).toks.end(),
                                  {ptr(coedge0 + after), ptr(coedge0 + before), ptr(-1), ptr(edge0 + i),
                                   flag(backwards, "reversed", "forward"), ptr(loops[k]), integer(0, true),
                                   ptr(-1)});
      // A straight edge runs from parameter 0 to its length; an arc replaces both values below.
      double s = 0, e = p.distanceTo(q);
      Rec& curve = at(curve0 + i);
      if (b == 0) {
        AcGeVector3d d = q - p;
        // Coinciding vertices give no direction, so a vector in the plane stands in rather than
        // normalizing a zero one.
        d = d.isZeroLength() ? n.perpVector().normal() : d.normal();
        curve.toks.insert(curve.toks.end(), {loc(p), vec(kDir, d), unbounded(), unbounded()});
      } else {
        // A circle about the normal (or against it for a clockwise arc), its major axis through p.
        double th = 4 * std::atan(b), c = p.distanceTo(q);
        // Unit vector in the plane, a quarter turn counter-clockwise from the chord.
        AcGeVector3d left = c > 0 ? n.crossProduct((q - p) / c) : n.perpVector().normal();
        // The centre lies off the chord's midpoint by half the chord over tan(th / 2). From (0,0)
        // to (2,0) about Z with th = pi/2 the offset is 1 and the centre (1,1). The tangent turns
        // negative for a clockwise arc up to a half turn and for a counter-clockwise one beyond
        // it, which moves the centre to the other side.
        AcGePoint3d centre = p + (q - p) / 2 + left * (c / 2 / std::tan(th / 2));
        // With the major axis pointing at p, parameter 0 falls on the start vertex. The axis
        // length is the radius, and the ratio 1 makes the ellipse a circle.
        curve.toks.insert(curve.toks.end(), {loc(centre), vec(kDir, b > 0 ? n : -n), vec(kDir, p - centre),
                                             real(1), unbounded(), unbounded()});
        sweepParams(b, s, e);
      }
      // The end vertex wraps round, so the last edge closes the loop at vertex 0. The edge runs
      // along its curve even for clockwise arcs, because their circle has the opposite normal.
      at(edge0 + i).toks.insert(at(edge0 + i).toks.end(),
                                {ptr(vertex0 + i), real(s), ptr(vertex0 + (i + 1) % m), real(e),
                                 ptr(coedge0 + i), ptr(curve0 + i), flag(false, "reversed", "forward"),
                                 str("unknown")});
      at(vertex0 + i).toks.insert(at(vertex0 + i).toks.end(),
                                  {ptr(edge0 + i), integer(0, true), ptr(point0 + i)});
      at(point0 + i).toks.push_back(loc(p));
    }
  }
  return recs;
}

// 17 significant digits are enough for strtod to give back the same double.
std::string number(double x) {
  char buf[40];
  std::snprintf(buf, sizeof buf, "%.17g", x);
  return buf;
}
// The platform's clock, as every other date the system writes: fixed in tests, so that two saves
// of one drawing are the same bytes.
std::string creationDate() {
  // Broken down as UTC, so the text doesn't depend on the machine's time zone.
  std::time_t t = static_cast<std::time_t>(tvx_clock_unix_ms() / 1000);
  char buf[64];
  std::tm tm{};
  gmtime_r(&t, &tm);
  std::strftime(buf, sizeof buf, "%a %b %d %H:%M:%S %Y", &tm);
  return buf;
}
// Text strings carry their length in front: "unknown" becomes "@7 unknown". parseText splits this
// into two words, which interpret doesn't reach, since it stops at the edge's flag.
std::string counted(const std::string& s) {
  return "@" + std::to_string(s.size()) + " " + s;
}

// ---- reading ----

struct Parsed {
  int version = 0;
  bool text = true;
  std::vector<Rec> recs;
};

// Walks one record's data.
struct Cursor {
  // Both are references, so the parsed file must outlive the cursor. A failed read clears ok and
  // nothing sets it again, which lets a caller read several fields and test once.
  const Parsed& f;
  const Rec& r;
  size_t k = 0;
  bool ok = true;
  Cursor(const Parsed& file, const Rec& rec) : f(file), r(rec) {
    // Attribute pointer, then from version 7.0 the id and the pattern pointer.
    k = f.version >= 700 ? 3 : 1;
  }
  const Tok* next() {
    if (k >= r.toks.size()) {
      ok = false;
      return nullptr;
    }
    return &r.toks[k++];
  }
  // Returns -1 on failure, the same as a null pointer; ok tells the two apart.
  int pointer() {
    const Tok* t = next();
    if (!t || t->tag != kPtr) return ok = false, -1;
    return static_cast<int>(t->i);
  }
  // An integer token is accepted as a real. A word from text must be a number to its last
  // character, so "12x" fails.
  double number() {
    const Tok* t = next();
    if (!t) return 0;
    if (t->tag == kDouble) return t->v[0];
    if (t->tag == kInt) return static_cast<double>(t->i);
    if (f.text && t->tag == kStr) {
      char* end = nullptr;
      double d = std::strtod(t->s.c_str(), &end);
      if (end == t->s.c_str() || *end) ok = false;
      return d;
    }
    ok = false;
    return 0;
  }
  // The text form spells a vector as three words, the binary form as one token. Separate
  // declarators are evaluated left to right, which keeps x, y and z in order.
  AcGeVector3d vector() {
    if (f.text) {
      double x = number(), y = number(), z = number();
      return AcGeVector3d(x, y, z);
    }
    const Tok* t = next();
    if (!t || (t->tag != kLoc && t->tag != kDir)) return ok = false, AcGeVector3d();
    return AcGeVector3d(t->v[0], t->v[1], t->v[2]);
  }
  // In text a word other than yes reads as false without an error; in binary the token must be a
  // flag, and yes plays no part.
  bool word(const char* yes) {
    const Tok* t = next();
    if (!t) return false;
    if (f.text) return t->s == yes;
    if (t->tag != kTrue && t->tag != kFalse) ok = false;
    return t->tag == kTrue;
  }
  // Counts the binary form has and the text form has not.
  void binaryCount() {
    // Steps over the integer between a vertex's edge and point pointers, if there is one; without
    // this the point would be misread.
    if (!f.text && k < r.toks.size() && r.toks[k].tag == kInt) ++k;
  }
};

bool parseText(const std::vector<std::string>& lines, Parsed& out) {
  // Three header lines and at least one line of records.
  if (lines.size() < 4) return false;
  out.text = true;
  // atoi stops at the first space, so "700 0 1 0 " gives 700. The second and third lines are not
  // examined.
  out.version = std::atoi(lines[0].c_str());
  if (out.version <= 0) return false;
  // Records end at '#', not at line ends, so the lines are joined with a space and a record may
  // span several.
  std::string all;
  for (size_t i = 3; i < lines.size(); ++i) {
    if (lines[i].rfind("End-of-", 0) == 0 || lines[i].rfind("Begin-of-ACIS-History", 0) == 0) break;
    all += lines[i];
    all += ' ';
  }
  size_t at = 0;
  while (at < all.size()) {
    size_t hash = all.find('#', at);
    if (hash == std::string::npos) break;
    std::vector<std::string> words;
    size_t p = at;
    while (p < hash) {
      while (p < hash && all[p] == ' ') ++p;
      size_t e = p;
      while (e < hash && all[e] != ' ') ++e;
      if (e > p) words.push_back(all.substr(p, e - p));
      p = e;
    }
    at = hash + 1;
    if (words.empty()) continue;
    // A record may start with its sequence number ("-12").
    if (words[0].size() > 1 && words[0][0] == '-' && std::isdigit(static_cast<unsigned char>(words[0][1])))
      words.erase(words.begin());
    // A sequence number with no name after it makes the whole body invalid.
    if (words.empty()) return false;
    Rec r;
    r.name = words[0];
    for (size_t i = 1; i < words.size(); ++i) {
      Tok t;
      // Pointer words are decoded here ("$-1" gives -1). Others stay raw, since their meaning
      // depends on the field; Cursor converts them when asked.
      if (words[i][0] == '$') {
        t.tag = kPtr;
        t.i = std::atoll(words[i].c_str() + 1);
      } else {
        t.tag = kStr;
        t.s = words[i];
      }
      r.toks.push_back(std::move(t));
    }
    out.recs.push_back(std::move(r));
  }
  return !out.recs.empty();
}

bool parseBinary(const std::string& b, Parsed& out) {
  size_t sig = std::strlen(kBinarySignature);
  // The signature is followed by four 32-bit integers: the version read below and the 12 bytes
  // skipped after it.
  if (b.size() < sig + 16) return false;
  if (b.compare(0, sig, kBinarySignature) != 0 && b.compare(0, sig, "ASM BinaryFile4") != 0) return false;
  size_t p = sig;
  // i32 and f64 copy without a bounds check, so each use has to be covered by a length test first.
  auto left = [&](size_t n) { return p + n <= b.size(); };
  auto i32 = [&]() {
    std::int32_t v;
    std::memcpy(&v, b.data() + p, 4);
    p += 4;
    return v;
  };
  auto f64 = [&]() {
    double v;
    std::memcpy(&v, b.data() + p, 8);
    p += 8;
    return v;
  };
  out.text = false;
  out.version = i32();
  p += 12;  // record and body counts, flags
  // Product, modeler version and date (strings), units and tolerances (reals).
  for (int i = 0; i < 3; ++i) {
    // A tag byte, a length byte, then the characters: "tvxcad" takes 8 bytes.
    if (!left(2) || b[p] != kStr) return false;
    p += 2 + static_cast<unsigned char>(b[p + 1]);
  }
  for (int i = 0; i < 3; ++i) {
    if (!left(9) || b[p] != kDouble) return false;
    p += 9;
  }
  Rec r;
  bool named = false;
  while (p < b.size()) {
    Tag tag = static_cast<Tag>(static_cast<unsigned char>(b[p++]));
    Tok t;
    t.tag = tag;
    switch (tag) {
      case kInt:
      case kPtr:
      case kEnum:
        if (!left(4)) return false;
        t.i = i32();
        break;
      case kDouble:
      case kReal17:
        if (!left(8)) return false;
        t.v[0] = f64();
        break;
      // Length in one byte, read as unsigned so that 128 to 255 don't turn negative.
      case kStr:
      case kType:
      case kTypeEx: {
        if (!left(1)) return false;
        size_t n = static_cast<unsigned char>(b[p++]);
        if (!left(n)) return false;
        t.s = b.substr(p, n);
        p += n;
        break;
      }
      // Length in four signed bytes; a negative one must be refused before the cast makes it huge.
      case kLiteral: {
        if (!left(4)) return false;
        std::int32_t n = i32();
        if (n < 0 || !left(static_cast<size_t>(n))) return false;
        t.s = b.substr(p, static_cast<size_t>(n));
        p += static_cast<size_t>(n);
        break;
      }
      case kLoc:
      case kDir:
        if (!left(24)) return false;
        for (double& v : t.v) v = f64();
        break;
      case kTrue:
      case kFalse:
      case kSubStart:
      case kSubEnd:
        break;
      case kEnd:
        // A record is stored when its end tag arrives, so one cut off by the end of the data is
        // dropped.
        out.recs.push_back(std::move(r));
        r = Rec();
        named = false;
        continue;
      // The size of an unknown value can't be told, so there is no way to step past it.
      default:
        return false;
    }
    // The name comes first, its parts joined by '-'; the end marker is a name alone.
    if (!named && (tag == kTypeEx || tag == kType)) {
      // "plane" tagged kTypeEx and "surface" tagged kType become "plane-surface". The kType part
      // completes the name; later type tokens in the record are kept as data.
      r.name += t.s;
      if (tag == kTypeEx) r.name += '-';
      named = tag == kType;
      // Outside the switch, so this leaves the reading loop.
      if (named && r.name.rfind("End-of-", 0) == 0) break;
      continue;
    }
    r.toks.push_back(std::move(t));
  }
  return !out.recs.empty();
}

// One directed piece of a loop.
struct Piece {
  // Runs from a to b. Going the other way swaps the ends and negates the bulge, as is done twice
  // in interpret.
  AcGePoint3d a, b;
  double bulge = 0;
};

bool interpret(const Parsed& f, TvxRegionShape& shape) {
  const int count = static_cast<int>(f.recs.size());
  // Gives null for -1 and for an index outside the file, so the walks below end on either.
  auto rec = [&](int i) -> const Rec* { return i >= 0 && i < count ? &f.recs[i] : nullptr; };
  int body = -1;
  for (int i = 0; i < count && body < 0; ++i)
    if (f.recs[i].name == "body") body = i;
  if (body < 0) return false;
  shape.loops.clear();
  bool haveNormal = false;
  Cursor bc(f, f.recs[body]);
  int lump = bc.pointer();
  // A chain can't hold more distinct records than the file has, so the counter ends one that links
  // back on itself. The nested loops are bounded the same way.
  for (int guard = 0; lump >= 0 && rec(lump) && guard < count; ++guard) {
    Cursor lc(f, *rec(lump));
    int nextLump = lc.pointer(), shell = lc.pointer();
    for (int g2 = 0; shell >= 0 && rec(shell) && g2 < count; ++g2) {
      Cursor sc(f, *rec(shell));
      int nextShell = sc.pointer();
      sc.pointer();  // subshell
      int face = sc.pointer();
      for (int g3 = 0; face >= 0 && rec(face) && g3 < count; ++g3) {
        Cursor fc(f, *rec(face));
        int nextFace = fc.pointer(), loop = fc.pointer();
        fc.pointer(), fc.pointer();  // shell, subshell
        int surface = fc.pointer();
        bool faceReversed = fc.word("reversed");
        if (!fc.ok) return false;
        // The first plane with a usable normal sets it for the whole shape. This comes before the
        // face's loops are read, because the direction of their arcs is judged against it.
        if (!haveNormal && rec(surface) && rec(surface)->name == "plane-surface") {
          Cursor pc(f, *rec(surface));
          pc.vector();
          AcGeVector3d nn = pc.vector();
          if (pc.ok && !nn.isZeroLength()) {
            shape.normal = faceReversed ? -nn.normal() : nn.normal();
            haveNormal = true;
          }
        }
        for (int g4 = 0; loop >= 0 && rec(loop) && g4 < count; ++g4) {
          Cursor oc(f, *rec(loop));
          int nextLoop = oc.pointer(), first = oc.pointer();
          if (!oc.ok) return false;
          std::vector<Piece> pieces;
          bool allReversed = true;
          int coedge = first;
          // The ring normally ends on returning to its first coedge; a null next pointer ends it
          // too.
          for (int g5 = 0; coedge >= 0 && rec(coedge) && g5 < count; ++g5) {
            Cursor cc(f, *rec(coedge));
            int next = cc.pointer();
            cc.pointer(), cc.pointer();  // previous, partner
            int edge = cc.pointer();
            bool coReversed = cc.word("reversed");
            if (!cc.ok || !rec(edge)) return false;
            Cursor ec(f, *rec(edge));
            int v1 = ec.pointer();
            // From version 500 a parameter follows each vertex pointer; in older files reading one
            // would shift the later fields.
            double s = f.version >= 500 ? ec.number() : 0;
            int v2 = ec.pointer();
            double e = f.version >= 500 ? ec.number() : 0;
            ec.pointer();
            int curve = ec.pointer();
            bool edgeReversed = ec.word("reversed");
            if (!ec.ok) return false;
            // Goes from vertex to point to coordinates. Both calls share one ok, so a failure at
            // either end rejects the body.
            auto pointOf = [&](int v, bool& ok) {
              if (!rec(v)) return ok = false, AcGePoint3d();
              Cursor vc(f, *rec(v));
              vc.pointer();
              vc.binaryCount();
              int pt = vc.pointer();
              if (!vc.ok || !rec(pt)) return ok = false, AcGePoint3d();
              Cursor pc(f, *rec(pt));
              AcGeVector3d xyz = pc.vector();
              if (!pc.ok) ok = false;
              return AcGePoint3d::kOrigin + xyz;
            };
            bool ok = true;
            AcGePoint3d pa = pointOf(v1, ok), pb = pointOf(v2, ok);
            if (!ok) return false;
            // Pieces along the edge, from its start to its end.
            std::vector<Piece> along;
            const Rec* cr = rec(curve);
            if (cr && cr->name == "ellipse-curve") {
              Cursor kc(f, *cr);
              AcGeVector3d centre = kc.vector(), cn = kc.vector(), major = kc.vector();
              double ratio = kc.number();
              if (!kc.ok) return false;
              // Arcs run counter-clockwise about the curve's normal unless the edge runs against it.
              double turn = (cn.dotProduct(shape.normal) >= 0 ? 1 : -1) * (edgeReversed ? -1 : 1);
              // The sweep is a plain size; turn holds its direction. An arc of bulge -0.5 is
              // written about the reversed normal, so it reads back as turn -1 times 0.5.
              double sweep = std::fabs(e - s);
              // A full circle starts and ends at one vertex, and the tangent of a quarter of 2 pi
              // has no finite value, so no single bulge can describe it. It is split at the
              // opposite point into two half circles of bulge 1 or -1.
              if (std::fabs(ratio - 1) < 1e-12 && sweep > 2 * kPi - 1e-9) {
                // Twice the centre minus the start: centre (1,1) and start (2,1) give (0,1).
                AcGePoint3d opposite = AcGePoint3d::kOrigin + centre * 2 - pa.asVector();
                along.push_back({pa, opposite, turn});
                along.push_back({opposite, pa, turn});
              } else if (std::fabs(ratio - 1) < 1e-12) {
                along.push_back({pa, pb, turn * bulgeOfSweep(s, e)});
              } else {
                // A bulge describes circular arcs, so a true ellipse is approximated by 16 chords.
                // The minor axis is the major one turned a quarter about the normal and scaled by
                // the ratio.
                AcGeVector3d minor = cn.normal().crossProduct(major) * ratio;
                AcGePoint3d prev = pa;
                const int steps = 16;
                for (int i = 1; i <= steps; ++i) {
                  double t = s + (e - s) * i / steps;
                  if (edgeReversed) t = -t;
                  // The last chord ends on the vertex itself, not on a computed point, so the next
                  // edge joins without a gap.
                  AcGePoint3d q = i == steps ? pb : AcGePoint3d::kOrigin + centre + major * std::cos(t) + minor * std::sin(t);
                  along.push_back({prev, q, 0});
                  prev = q;
                }
              }
            } else {
              // Lines, and curves not modelled here, by their chord.
              along.push_back({pa, pb, 0});
            }
            // Against the edge, the pieces are taken last to first with each one turned round.
            if (coReversed) {
              for (auto it = along.rbegin(); it != along.rend(); ++it) pieces.push_back({it->b, it->a, -it->bulge});
            } else {
              pieces.insert(pieces.end(), along.begin(), along.end());
            }
            allReversed &= coReversed;
            coedge = next;
            if (coedge == first) break;
          }
          // Undoes a backwards walk. Coedges 2, 1, 0 of a triangle give its edges reversed;
          // turning the list yields edges 0, 1, 2 starting at vertex 0, with their original bulge
          // signs. A loop with mixed coedge directions stays in ring order.
          if (allReversed) {
            std::vector<Piece> turned;
            for (auto it = pieces.rbegin(); it != pieces.rend(); ++it) turned.push_back({it->b, it->a, -it->bulge});
            pieces.swap(turned);
          }
          AcDbRegion::Loop l;
          // Only the start of each piece is kept: its end is the start of the next, and the last
          // piece closes the loop.
          for (const Piece& p : pieces) {
            l.vertices.push_back(p.a);
            l.bulges.push_back(p.bulge);
          }
          if (!l.vertices.empty()) shape.loops.push_back(std::move(l));
          loop = nextLoop;
        }
        face = nextFace;
      }
      shell = nextShell;
    }
    lump = nextLump;
  }
  return !shape.loops.empty();
}
}  // namespace

std::vector<std::string> tvxRegionSatLines(const TvxRegionShape& shape) {
  std::vector<std::string> out;
  if (shape.loops.empty()) return out;
  std::vector<Rec> recs = buildRecords(shape, 0);
  // Starts with the version, from which the reader derives the record layout.
  out.push_back(std::to_string(kTextVersion) + " 0 1 0 ");
  out.push_back(counted(kProduct) + " " + counted("ACIS 7.00 NT") + " " + counted(creationDate()) + " ");
  out.push_back("1 9.9999999999999995e-007 1e-010 ");
  for (const Rec& r : recs) {
    std::string line = r.name;
    for (const Tok& t : r.toks) {
      // Skipped before the separating space is added, so no gap is left in the line.
      if (t.binaryOnly) continue;
      line += ' ';
      switch (t.tag) {
        case kPtr:
          line += "$" + std::to_string(t.i);
          break;
        case kInt:
          line += std::to_string(t.i);
          break;
        case kDouble:
          line += number(t.v[0]);
          break;
        case kLoc:
        case kDir:
          line += number(t.v[0]) + " " + number(t.v[1]) + " " + number(t.v[2]);
          break;
        case kStr:
          line += counted(t.s);
          break;
        default:
          line += t.s;  // flags by their words
          break;
      }
    }
    out.push_back(line + " #");
  }
  out.push_back("End-of-ACIS-data ");
  return out;
}

std::string tvxRegionSab(const TvxRegionShape& shape) {
  std::string b;
  if (shape.loops.empty()) return b;
  // The binary form leads with a header record of the modeler's own version.
  std::vector<Rec> recs = {{"asmheader", {ptr(-1), integer(-1), str(kAsmVersion)}}};
  // The header record takes index 0, hence base 1: pointers then match the positions in the file.
  for (Rec& r : buildRecords(shape, 1)) recs.push_back(std::move(r));
  auto i32 = [&](std::int32_t v) { b.append(reinterpret_cast<const char*>(&v), 4); };
  auto f64 = [&](double v) { b.append(reinterpret_cast<const char*>(&v), 8); };
  // The length must fit in one byte; the strings passed here are short names, labels and a date.
  auto text = [&](Tag tag, const std::string& s) {
    b += static_cast<char>(tag);
    b += static_cast<char>(s.size());
    b += s;
  };
  b += kBinarySignature;
  // The reader takes the first integer as the version and skips the other three.
  i32(kBinaryVersion), i32(0), i32(2), i32(12);
  text(kStr, kProduct);
  text(kStr, "ACIS 218.00 NT");
  text(kStr, creationDate());
  for (double d : {1.0, 9.9999999999999995e-7, 1e-10}) b += static_cast<char>(kDouble), f64(d);
  for (const Rec& r : recs) {
    size_t from = 0, dash;
    // Splits the name at its dashes, the last part tagged kType: the reverse of how parseBinary
    // joins it.
    while ((dash = r.name.find('-', from)) != std::string::npos) {
      text(kTypeEx, r.name.substr(from, dash - from));
      from = dash + 1;
    }
    text(kType, r.name.substr(from));
    for (const Tok& t : r.toks) {
      switch (t.tag) {
        case kPtr:
        case kInt:
          b += static_cast<char>(t.tag);
          i32(static_cast<std::int32_t>(t.i));
          break;
        case kDouble:
          b += static_cast<char>(kDouble);
          f64(t.v[0]);
          break;
        case kLoc:
        case kDir:
          b += static_cast<char>(t.tag);
          for (double v : t.v) f64(v);
          break;
        case kStr:
          text(kStr, t.s);
          break;
        // A flag is its tag byte alone, its word being for text.
        default:
          b += static_cast<char>(t.tag);
          break;
      }
    }
    b += static_cast<char>(kEnd);
  }
  // The closing marker is a name without an end tag; parseBinary stops on it and doesn't count it
  // as a record.
  text(kTypeEx, "End"), text(kTypeEx, "of"), text(kTypeEx, "ASM"), text(kType, "data");
  return b;
}

bool tvxRegionFromSatLines(const std::vector<std::string>& lines, TvxRegionShape& shape) {
  Parsed f;
  TvxRegionShape s;
  // Everything is read into a local shape, so the caller's stays untouched on failure.
  if (!parseText(lines, f) || !interpret(f, s)) return false;
  shape = std::move(s);
  return true;
}

bool tvxRegionFromSab(const std::string& bytes, TvxRegionShape& shape) {
  Parsed f;
  TvxRegionShape s;
  // As with the text form, the caller's shape is replaced only once the whole body has been read.
  if (!parseBinary(bytes, f) || !interpret(f, s)) return false;
  shape = std::move(s);
  return true;
}

std::string tvxSatTransform(const std::string& line) {
  std::string out = line;
  for (char& c : out) {
    auto u = static_cast<unsigned char>(c);
    // Mirrors the printable characters 33 to 126 onto themselves: 'A' (65) becomes '^' (94), and
    // 94 gives 65 again. Spaces and other bytes pass unchanged.
    if (u >= 33 && u <= 126) c = static_cast<char>(159 - u);
  }
  return out;
}

// ---- the drawing file ----

void tvxMoveBodyToSection(const AcDbObject* o, TvxDxfItems& items, TvxModelerBodies& out) {
  auto* region = AcDbRegion::cast(o);
  if (!region) return;
  size_t at = 0;
  while (at < items.size() && !(items[at].code == 100 && items[at].str == L"AcDbModelerGeometry")) ++at;
  // Without the geometry marker the items are left alone and no body is collected.
  if (at == items.size()) return;
  size_t end = at + 1;
  while (end < items.size() && (items[end].code == 70 || items[end].code == 1 || items[end].code == 3)) ++end;
  std::uint64_t handle = o->objectId().handle().value();
  wchar_t uid[64];
  // The identifier is derived from the handle, so saving again gives the same one: handle 2F
  // yields {0000002F-0000-0000-0000-000000000000}.
  std::swprintf(uid, 64, L"{%08llX-0000-0000-0000-000000000000}", static_cast<unsigned long long>(handle));
  TvxDxfItem flags = TvxDxfItem::I(290, 0);
  // Removes the run of 70, 1 and 3 groups right after the marker. The marker stays, so the same
  // index serves for the insertion.
  items.erase(items.begin() + static_cast<long>(at) + 1, items.begin() + static_cast<long>(end));
  items.insert(items.begin() + static_cast<long>(at) + 1, {flags, TvxDxfItem::S(2, uid)});
  std::string body = region->tvxModelerBinary();
  // The items have been changed by now even if the region has no binary body; in that case the
  // section gets no record for it.
  if (!body.empty()) out.bodies.push_back({handle, std::move(body)});
}

TvxDxfItems tvxAcdsDataSection(const TvxModelerBodies& bodies) {
  TvxDxfItems out;
  if (bodies.bodies.empty()) return out;
  using It = TvxDxfItem;
  auto S = [&](short c, const wchar_t* s) { out.push_back(It::S(c, s)); };
  auto I = [&](short c, std::int64_t v) { out.push_back(It::I(c, v)); };
  S(0, L"SECTION"), S(2, L"ACDSDATA"), I(70, 2), I(71, 2);
  // The schemas a modeler record refers to: thumbnail (0), modeler data (1) and the four of the
  // data store's own (2 to 5).
  S(0, L"ACDSSCHEMA"), I(90, 0), S(1, L"AcDb_Thumbnail_Schema");
  S(2, L"AcDbDs::ID"), I(280, 10), I(91, 8), S(2, L"Thumbnail_Data"), I(280, 15), I(91, 0);
  // Schemas 0 and 1 carry the same four records, differing in group 95, which repeats the schema's
  // number.
  for (int pass = 0; pass < 2; ++pass) {
    if (pass == 1) {
      S(0, L"ACDSSCHEMA"), I(90, 1), S(1, L"AcDb3DSolid_ASM_Data");
      S(2, L"AcDbDs::ID"), I(280, 10), I(91, 8), S(2, L"ASM_Data"), I(280, 15), I(91, 0);
    }
    S(101, L"ACDSRECORD"), I(95, pass), I(90, 2), S(2, L"AcDbDs::TreatedAsObjectData"), I(280, 1), I(291, 1);
    S(101, L"ACDSRECORD"), I(95, pass), I(90, 3), S(2, L"AcDbDs::Legacy"), I(280, 1), I(291, 1);
    S(101, L"ACDSRECORD"), S(1, L"AcDbDs::ID"), I(90, 4), S(2, L"AcDs:Indexable"), I(280, 1), I(291, 1);
    S(101, L"ACDSRECORD"), S(1, L"AcDbDs::ID"), I(90, 5), S(2, L"AcDbDs::HandleAttribute"), I(280, 7),
        I(282, 1);
  }
  // The row order matters: row i becomes schema 2 + i, the number used in group 90 of the records
  // above.
  const wchar_t* own[][2] = {{L"AcDbDs::TreatedAsObjectDataSchema", L"AcDbDs::TreatedAsObjectData"},
                             {L"AcDbDs::LegacySchema", L"AcDbDs::Legacy"},
                             {L"AcDbDs::IndexedPropertySchema", L"AcDs:Indexable"},
                             {L"AcDbDs::HandleAttributeSchema", L"AcDbDs::HandleAttribute"}};
  for (int i = 0; i < 4; ++i) {
    S(0, L"ACDSSCHEMA"), I(90, 2 + i), S(1, own[i][0]), S(2, own[i][1]), I(280, i == 3 ? 7 : 1), I(91, i == 3);
    if (i == 3) I(284, 1);
  }
  static const char hex[] = "0123456789ABCDEF";
  for (const auto& [handle, data] : bodies.bodies) {
    wchar_t h[24];
    std::swprintf(h, 24, L"%llX", static_cast<unsigned long long>(handle));
    // Group 90 names schema 1, the modeler data; group 320 holds the handle in hexadecimal, which
    // ties the body to its entity.
    S(0, L"ACDSRECORD"), I(90, 1), S(2, L"AcDbDs::ID"), I(280, 10), S(320, h);
    S(2, L"ASM_Data"), I(280, 15), I(94, static_cast<std::int64_t>(data.size()));
    // Binary chunks of 127 bytes.
    for (size_t at = 0; at < data.size(); at += 127) {
      It chunk;
      chunk.code = 310;
      chunk.kind = It::kBinary;
      for (size_t k = at; k < data.size() && k < at + 127; ++k) {
        // Unsigned, so that the shift of a byte above 127 gives a table index from 0 to 15.
        auto u = static_cast<unsigned char>(data[k]);
        chunk.str += static_cast<wchar_t>(hex[u >> 4]);
        chunk.str += static_cast<wchar_t>(hex[u & 15]);
      }
      out.push_back(std::move(chunk));
    }
  }
  S(0, L"ENDSEC");
  return out;
}

void tvxSetModelerBody(AcDbObject* o, const std::string& bytes) {
  // An object that is not a region is left as it is.
  if (auto* region = AcDbRegion::cast(o)) region->tvxSetModelerBinary(bytes);
}
