// Compiled shape files and the pen that draws their shapes' codes.
#include "db/shape_file.h"

#include <algorithm>
#include <cmath>
#include <cwctype>
#include <fstream>
#include <iterator>
#include <memory>
#include <mutex>

#include "db/dbdatabase.h"
#include "win/paths.h"

namespace {

constexpr double kShapePi = 3.14159265358979323846;
constexpr double kOctant = kShapePi / 4;
constexpr int kMaxSubshapes = 8;  // a shape that holds itself
constexpr int kMaxCommands = 100000;  // subshapes called many times over, nested

// The sixteen directions of a vector code, counter-clockwise from east; the oblique ones end on
// the unit square's edge, so that a length counts along the longer axis.
constexpr double kDirection[16][2] = {{1, 0},   {1, 0.5},   {1, 1},   {0.5, 1},  {0, 1},   {-0.5, 1},
                                      {-1, 1},  {-1, 0.5},  {-1, 0},  {-1, -0.5}, {-1, -1}, {-0.5, -1},
                                      {0, -1},  {0.5, -1},  {1, -1},  {1, -0.5}};

int Signed(unsigned char b) { return static_cast<signed char>(b); }

// How many bytes the command at `i` takes, its arguments included.
std::size_t CommandLength(const std::string& codes, std::size_t i) {
  auto at = [&](std::size_t k) { return k < codes.size() ? static_cast<unsigned char>(codes[k]) : 0u; };
  unsigned c = at(i);
  if (c >= 0x10) return 1;
  switch (c) {
    case 3: case 4: case 7: return 2;
    case 8: return 3;
    case 10: return 3;
    case 11: return 6;
    case 12: return 4;
    case 9: case 13: {
      std::size_t k = i + 1, step = c == 9 ? 2 : 3;
      while (k + 1 < codes.size() && (at(k) != 0 || at(k + 1) != 0)) k += step;
      return k + 2 - i;
    }
    case 14: return 1 + CommandLength(codes, i + 1);
    default: return 1;
  }
}

struct Pen {
  const std::map<int, std::string>& shapes;
  std::vector<std::vector<AcGePoint2d>> strokes;
  AcGePoint2d at{0, 0};
  bool down = true;
  bool open = false;  // the last stroke ends at the pen and goes on with its next line
  double scale = 1;
  std::vector<AcGePoint2d> stack;
  int budget = kMaxCommands;

  void MoveTo(const AcGePoint2d& p) {
    if (down) {
      if (!open) strokes.push_back({at});
      strokes.back().push_back(p);
      open = true;
    } else {
      open = false;
    }
    at = p;
  }
  void Jump(const AcGePoint2d& p) {
    at = p;
    open = false;
  }
  // An arc about `centre` from angle a0 turning by `sweep` (counter-clockwise when positive).
  void Arc(const AcGePoint2d& centre, double r, double a0, double sweep) {
    int n = std::max(2, static_cast<int>(std::ceil(std::fabs(sweep) / (kShapePi / 16))));
    for (int k = 1; k <= n; ++k) {
      double a = a0 + sweep * k / n;
      MoveTo(AcGePoint2d(centre.x + r * std::cos(a), centre.y + r * std::sin(a)));
    }
  }
  // To the point (dx, dy) away along an arc whose bulge is the sagitta over half the chord.
  void Bulge(int dx, int dy, int bulge) {
    AcGePoint2d to(at.x + dx * scale, at.y + dy * scale);
    double d = std::hypot(to.x - at.x, to.y - at.y);
    if (bulge == 0 || d == 0) {
      MoveTo(to);
      return;
    }
    double theta = 4 * std::atan(bulge / 127.0);
    double ux = (to.x - at.x) / d, uy = (to.y - at.y) / d;
    double toCentre = d / 2 / std::tan(theta / 2);
    AcGePoint2d c(at.x + (to.x - at.x) / 2 - uy * toCentre, at.y + (to.y - at.y) / 2 + ux * toCentre);
    double r = std::hypot(at.x - c.x, at.y - c.y);
    Arc(c, r, std::atan2(at.y - c.y, at.x - c.x), theta);
    // Exactly there, not where the chords' rounding left the pen.
    if (down) strokes.back().back() = to;
    at = to;
  }

  void Run(const std::string& codes, int depth) {
    auto at8 = [&](std::size_t k) { return k < codes.size() ? static_cast<unsigned char>(codes[k]) : 0u; };
    for (std::size_t i = 0; i < codes.size() && budget > 0; --budget) {
      unsigned c = at8(i);
      std::size_t length = CommandLength(codes, i);
      if (c >= 0x10) {
        double len = (c >> 4) * scale;
        const double* d = kDirection[c & 0xF];
        MoveTo(AcGePoint2d(at.x + d[0] * len, at.y + d[1] * len));
      } else {
        switch (c) {
          case 0: return;
          case 1: down = true; break;
          case 2: down = false; open = false; break;
          case 3: if (at8(i + 1)) scale /= at8(i + 1); break;
          case 4: scale *= at8(i + 1); break;
          case 5: if (stack.size() < 4) stack.push_back(at); break;
          case 6:
            if (!stack.empty()) {
              Jump(stack.back());
              stack.pop_back();
            }
            break;
          case 7: {
            auto sub = shapes.find(static_cast<int>(at8(i + 1)));
            if (sub != shapes.end() && depth < kMaxSubshapes) Run(sub->second, depth + 1);
            break;
          }
          case 8:
            MoveTo(AcGePoint2d(at.x + Signed(at8(i + 1)) * scale, at.y + Signed(at8(i + 2)) * scale));
            break;
          case 9:
            for (std::size_t k = i + 1; k + 3 < i + length; k += 2)
              MoveTo(AcGePoint2d(at.x + Signed(at8(k)) * scale, at.y + Signed(at8(k + 1)) * scale));
            break;
          case 10: {
            // Radius, then the octant the pen starts on and how many it turns through (0: all
            // eight), clockwise when negative.
            double r = at8(i + 1) * scale;
            unsigned o = at8(i + 2);
            int start = (o >> 4) & 7, count = (o & 7) ? static_cast<int>(o & 7) : 8;
            double a0 = start * kOctant, sign = (o & 0x80) ? -1 : 1;
            AcGePoint2d centre(at.x - r * std::cos(a0), at.y - r * std::sin(a0));
            Arc(centre, r, a0, sign * count * kOctant);
            break;
          }
          case 11: {
            // As 10, from 1/256 octants past its starting octant to past the last one it reaches
            // (to that octant's end when no offset is given); the radius in two bytes.
            unsigned so = at8(i + 1), eo = at8(i + 2), o = at8(i + 5);
            double r = (at8(i + 3) * 256 + at8(i + 4)) * scale;
            int start = (o >> 4) & 7, count = (o & 7) ? static_cast<int>(o & 7) : 8;
            double sign = (o & 0x80) ? -1 : 1;
            double a0 = start * kOctant + sign * so * kOctant / 256;
            double a1 = eo ? (start + sign * (count - 1)) * kOctant + sign * eo * kOctant / 256
                           : (start + sign * count) * kOctant;
            AcGePoint2d centre(at.x - r * std::cos(a0), at.y - r * std::sin(a0));
            double sweep = a1 - a0;
            if (sign * sweep <= 0) sweep += sign * 2 * kShapePi;
            Arc(centre, r, a0, sweep);
            break;
          }
          case 12: Bulge(Signed(at8(i + 1)), Signed(at8(i + 2)), Signed(at8(i + 3))); break;
          case 13:
            for (std::size_t k = i + 1; k + 3 < i + length; k += 3)
              Bulge(Signed(at8(k)), Signed(at8(k + 1)), Signed(at8(k + 2)));
            break;
          case 14:
            // The next command draws vertical texts only.
            break;
          default: break;
        }
      }
      i += length;
    }
  }
};

}  // namespace

std::map<int, std::string> tvxParseShapeFile(const std::string& bytes) {
  std::map<int, std::string> out;
  std::size_t end = bytes.find('\x1A');
  // Fonts' files have other layouts after their signature lines.
  if (end == std::string::npos || end > 128 || bytes.substr(0, end).find("shapes") == std::string::npos) return out;
  auto u16 = [&](std::size_t k) {
    return static_cast<int>(static_cast<unsigned char>(bytes[k]) | static_cast<unsigned char>(bytes[k + 1]) << 8);
  };
  std::size_t p = end + 1;
  if (p + 6 > bytes.size()) return out;
  std::size_t count = static_cast<std::size_t>(u16(p + 4)), index = p + 6, data = index + 4 * count;
  if (data > bytes.size()) return out;
  for (std::size_t i = 0; i < count; ++i) {
    std::size_t length = static_cast<std::size_t>(u16(index + 4 * i + 2));
    if (data + length > bytes.size()) return {};
    std::string definition = bytes.substr(data, length);
    data += length;
    std::size_t name = definition.find('\0');
    if (name != std::string::npos) out[u16(index + 4 * i)] = definition.substr(name + 1);
  }
  return out;
}

std::vector<std::vector<AcGePoint2d>> tvxShapeStrokes(const std::map<int, std::string>& shapes, int number) {
  auto it = shapes.find(number);
  if (it == shapes.end()) return {};
  Pen pen{shapes, {}, {}, true, false, 1, {}, kMaxCommands};
  pen.Run(it->second, 0);
  return pen.strokes;
}

namespace {

// The bytes of the shape file `name` (".shx" added when it has no extension) on the support path.
bool ReadShapeBytes(const std::wstring& name, std::string& bytes) {
  std::wstring file = name;
  std::size_t slash = file.find_last_of(L"\\/");
  if (file.find(L'.', slash == std::wstring::npos ? 0 : slash) == std::wstring::npos) file += L".shx";
  ACHAR found[1024];
  if (acdbHostApplicationServices()->findFile(found, 1024, file.c_str()) != Acad::eOk) return false;
  std::ifstream in(tvx_to_posix(found), std::ios::binary);
  if (!in) return false;
  bytes.assign((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  return true;
}

}  // namespace

int tvxShapeNumber(const std::wstring& file, const std::wstring& name) {
  std::string bytes;
  if (!ReadShapeBytes(file, bytes) || tvxParseShapeFile(bytes).empty()) return 0;
  auto u16 = [&](std::size_t k) {
    return static_cast<int>(static_cast<unsigned char>(bytes[k]) | static_cast<unsigned char>(bytes[k + 1]) << 8);
  };
  // The index was checked whole by the parse above.
  std::size_t p = bytes.find('\x1A') + 1;
  std::size_t count = static_cast<std::size_t>(u16(p + 4)), index = p + 6, data = index + 4 * count;
  for (std::size_t i = 0; i < count; ++i) {
    std::size_t length = static_cast<std::size_t>(u16(index + 4 * i + 2));
    std::string definition = bytes.substr(data, length);
    data += length;
    std::size_t end = definition.find('\0');
    if (end == std::string::npos) continue;
    std::wstring shape;
    for (std::size_t k = 0; k < end; ++k) shape += static_cast<wchar_t>(static_cast<unsigned char>(definition[k]));
    if (shape.size() == name.size() &&
        std::equal(shape.begin(), shape.end(), name.begin(),
                   [](wchar_t a, wchar_t b) { return std::towupper(a) == std::towupper(b); }))
      return u16(index + 4 * i);
  }
  return 0;
}

const std::map<int, std::string>* tvxShapeFile(const std::wstring& name) {
  static std::mutex lock;
  static std::map<std::wstring, std::unique_ptr<std::map<int, std::string>>> files;
  std::lock_guard<std::mutex> hold(lock);
  auto known = files.find(name);
  if (known != files.end()) return known->second.get();
  std::string bytes;
  if (!ReadShapeBytes(name, bytes)) return nullptr;  // not kept: the file may come later
  auto shapes = std::make_unique<std::map<int, std::string>>(tvxParseShapeFile(bytes));
  return (files[name] = std::move(shapes)).get();
}
