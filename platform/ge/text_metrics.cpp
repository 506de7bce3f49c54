/*
 * Computes text extents by arithmetic alone, with no font consulted: a character is half or one
 * text height wide, and line, box and frame sizes are sums of such advances. Single-line text is
 * decoded by DisplayedText and then measured by TextWidth. Multi-line text goes through
 * ParseMText, whose items carry two widths: LayoutMText wraps by the one at the base height, while
 * MTextDrawnLines and MTextDrawnSize use the one at the \H height in effect. Tolerance frames
 * split their cells into gdt signs and plain stretches, and the latter are read through
 * MTextPlainText. Nothing is remembered between calls, so they may come in any order.
 */
#include "ge/text_metrics.h"

#include <algorithm>
#include <cmath>
#include <cwctype>
#include <tuple>
#include <utility>

namespace tvxge {

// Control characters lie outside both ranges and count as full width, which is why DeviceTextWidth
// treats the tab separately.
bool IsHalfWidthChar(wchar_t c) {
  return (c >= 0x20 && c <= 0x7E) || (c >= 0xFF61 && c <= 0xFF9F);
}

double CharAdvance(wchar_t c, double height, double widthFactor) {
  return (IsHalfWidthChar(c) ? 0.5 : 1.0) * height * widthFactor;
}

// Decodes in one pass and never rescans its output: in "%%%c" the first three characters give '%',
// and the 'c' after them stays a letter.
std::wstring DisplayedText(const std::wstring& s) {
  std::wstring out;
  for (size_t i = 0; i < s.size(); ++i) {
    // Two percent signs at the very end have no code letter and stay as written. So does an
    // unknown code: the first '%' is copied and the scan goes on from the second.
    if (s[i] == L'%' && i + 2 < s.size() && s[i + 1] == L'%') {
      wchar_t k = static_cast<wchar_t>(std::towlower(s[i + 2]));
      if (k == L'c') {
        out += L'\u2300';
        i += 2;
        continue;
      }
      if (k == L'd') {
        out += L'\u00B0';
        i += 2;
        continue;
      }
      if (k == L'p') {
        out += L'\u00B1';
        i += 2;
        continue;
      }
      if (k == L'%') {
        out += L'%';
        i += 2;
        continue;
      }
      if (k == L'u' || k == L'o') {
        i += 2;
        continue;
      }
      // Takes at most three digits, so "%%0655" gives character 65, 'A', followed by a plain '5'.
      // Setting i to j - 1 leaves the step past the last digit to the loop.
      if (std::iswdigit(k)) {
        size_t j = i + 2;
        int code = 0;
        while (j < s.size() && j < i + 5 && std::iswdigit(s[j])) code = code * 10 + (s[j++] - L'0');
        out += static_cast<wchar_t>(code);
        i = j - 1;
        continue;
      }
    }
    out += s[i];
  }
  return out;
}

// Expects decoded text: a raw "%%c" would measure as three half-width characters, 1.5 heights,
// where the diameter sign takes 1.0.
double TextWidth(const std::wstring& displayed, double height, double widthFactor) {
  double w = 0.0;
  for (wchar_t c : displayed) w += CharAdvance(c, height, widthFactor);
  return w;
}

// For example "%%c50" at height 10 is one full and two half advances, 10 + 5 + 5, so the box ends
// at (20, 10).
TextBox SingleLineTextBox(const std::wstring& text, double height, double widthFactor, double) {
  return {AcGePoint2d(0.0, 0.0), AcGePoint2d(TextWidth(DisplayedText(text), height, widthFactor), height)};
}

std::vector<TextBox> CharacterBoxes(const std::wstring& displayed, double height, double widthFactor) {
  std::vector<TextBox> boxes;
  double x = 0.0;
  for (wchar_t c : displayed) {
    double w = CharAdvance(c, height, widthFactor);
    if (c != L' ' && c != L'\u3000') boxes.push_back({AcGePoint2d(x, 0.0), AcGePoint2d(x + w, height)});
    x += w;
  }
  return boxes;
}

// Horizontal mode 4 fixes both axes, so the vertical mode is looked at only for the others.
// Vertical modes 0 and 1 both leave y at 0, as the box has no descender. Right and top with a 20 x
// 10 box give (-20, -10).
AcGeVector2d TextAlignmentOffset(int h, int v, double width, double height) {
  double x = 0.0, y = 0.0;
  if (h == 1 || h == 3 || h == 4 || h == 5) x = -width / 2.0;
  if (h == 2) x = -width;
  if (h == 4) {
    y = -height / 2.0;
  } else if (v == 2) {
    y = -height / 2.0;
  } else if (v == 3) {
    y = -height;
  }
  return {x, y};
}

namespace {

// One unit of a multi-line text line: a character, or a stacked fraction of two parts.
struct Item {
  // Stays 0 for a stack, so the tests for a space never match one.
  wchar_t ch = 0;
  bool stacked = false;
  std::wstring upper, lower;
  // Measured at the base height whatever \H says, though \W does count; this is the width lines
  // are wrapped by.
  double width = 0.0;
  bool breakAfter = false;  // a line may end after this item
  // As drawn: at the \H height in effect (a stack's two parts one above the other).
  double drawnWidth = 0.0, drawnHeight = 0.0, charHeight = 0.0;
  double widthFactor = 1.0;  // the \W width factor in effect
};

// Reads the argument of \H or \W after position i up to ';' (left at i): "n" sets the value,
// "nx" multiplies the one in effect; an unreadable or non-positive number changes nothing.
void ApplyFactorCode(const std::wstring& s, size_t& i, double& value) {
  // On entry i stands on the code letter. Without a ';' the argument runs to the end of the text
  // and i becomes s.size(), which ends the caller's loop. With 10 in effect, "\H0.7x;" gives 7 and
  // "\H0.7;" gives 0.7.
  size_t end = i + 1;
  while (end < s.size() && s[end] != L';') ++end;
  std::wstring arg = s.substr(i + 1, end - i - 1);
  bool relative = !arg.empty() && (arg.back() == L'x' || arg.back() == L'X');
  if (relative) arg.pop_back();
  wchar_t* stop = nullptr;
  double v = std::wcstod(arg.c_str(), &stop);
  if (stop != arg.c_str() && v > 0) value = relative ? value * v : v;
  i = end;
}

// Removes format codes and splits the contents into hard lines of items.
std::vector<std::vector<Item>> ParseMText(const std::wstring& s, double height, double wf) {
  // Starts with one line, so lines.back() is valid from the outset and empty contents still yield
  // one empty line.
  std::vector<std::vector<Item>> lines(1);
  std::wstring run;  // plain characters waiting for %% decoding
  // The \H height and \W width factor in effect, kept per group ({...}).
  double h = height, w = wf;
  std::vector<std::pair<double, double>> groups;
  // Items take h and w at the moment of flushing. It must therefore run before anything that
  // changes the height, the width factor or the line, or the waiting characters would get the new
  // values.
  auto flush = [&] {
    for (wchar_t c : DisplayedText(run)) {
      Item it;
      it.ch = c;
      it.width = CharAdvance(c, height, w);
      it.drawnWidth = CharAdvance(c, h, w);
      it.drawnHeight = h;
      it.charHeight = h;
      it.widthFactor = w;
      lines.back().push_back(it);
    }
    run.clear();
  };
  // Leaves i on the ';' itself; the increment of the main loop steps over it.
  auto skipToSemicolon = [&](size_t& i) {
    while (i < s.size() && s[i] != L';') ++i;
  };
  for (size_t i = 0; i < s.size(); ++i) {
    wchar_t c = s[i];
    if (c == L'{' || c == L'}') {
      flush();
      // A group restores what was in effect before it: in "{\H2x;A}B" at height 10, A is drawn 20
      // high and B 10. A '}' with no open group is dropped and changes nothing.
      if (c == L'{') {
        groups.emplace_back(h, w);
      } else if (!groups.empty()) {
        std::tie(h, w) = groups.back();
        groups.pop_back();
      }
      continue;
    }
    if (c == L'\n' || c == L'\r') {
      // A "\r\n" pair is one line break, not two.
      if (c == L'\r' && i + 1 < s.size() && s[i + 1] == L'\n') ++i;
      flush();
      lines.emplace_back();
      continue;
    }
    // A backslash that ends the text has no code letter and is kept as a character.
    if (c != L'\\' || i + 1 >= s.size()) {
      run += c;
      continue;
    }
    wchar_t k = s[++i];
    switch (k) {
      case L'P':
      case L'N':
        flush();
        lines.emplace_back();
        break;
      case L'~':
        run += L' ';
        break;
      case L'\\':
      case L'{':
      case L'}':
        run += k;
        break;
      // These toggles take no argument. They need their own cases because the default branch would
      // swallow the text up to the next ';'.
      case L'L':
      case L'l':
      case L'O':
      case L'o':
      case L'K':
      case L'k':
        break;
      case L'U':
        // Needs '+' and four more characters, as in "\U+2300"; i then ends on the last of them.
        // Otherwise only the backslash and the letter are dropped.
        if (i + 5 < s.size() && s[i + 1] == L'+') {
          run += static_cast<wchar_t>(std::wcstol(s.substr(i + 2, 4).c_str(), nullptr, 16));
          i += 5;
        }
        break;
      case L'S': {
        flush();
        size_t end = i + 1;
        while (end < s.size() && s[end] != L';') ++end;
        std::wstring body = s.substr(i + 1, end - i - 1);
        // Only the first separator splits the stack; later ones stay in the lower part. With none,
        // the whole body becomes the upper part and the stack is a single text height tall.
        size_t sep = body.find_first_of(L"^/#");
        Item it;
        it.stacked = true;
        it.upper = DisplayedText(sep == std::wstring::npos ? body : body.substr(0, sep));
        it.lower = sep == std::wstring::npos ? L"" : DisplayedText(body.substr(sep + 1));
        // A leading space after '^' only aligns the tolerance; it is not drawn.
        while (!it.lower.empty() && it.lower[0] == L' ') it.lower.erase(0, 1);
        // "\S1/2;" at height 10 has two parts 5 wide, so the item is 5 wide, not 10, and is drawn
        // 1.2 * 2 * 10 = 24 high.
        it.width = std::max(TextWidth(it.upper, height, w), TextWidth(it.lower, height, w));
        it.drawnWidth = std::max(TextWidth(it.upper, h, w), TextWidth(it.lower, h, w));
        // The parts stand a fifth of their height apart (and off the lines around them).
        it.drawnHeight = it.lower.empty() && sep == std::wstring::npos ? h : 1.2 * 2 * h;
        it.charHeight = h;
        it.widthFactor = w;
        lines.back().push_back(it);
        i = end;
        break;
      }
      case L'H':
        // \Hn; sets the height, \Hnx; multiplies the one in effect.
        flush();
        ApplyFactorCode(s, i, h);
        break;
      case L'W':
        // \Wn; sets the width factor (a squeezed cell text), \Wnx; multiplies the one in effect.
        flush();
        ApplyFactorCode(s, i, w);
        break;
      // If no ';' follows, the rest of the contents is consumed with the code.
      default:
        // Codes with an argument up to ';' (\A \C \c \F \f \H \Q \T \W \p ...).
        skipToSemicolon(i);
        break;
    }
  }
  flush();
  // Done after parsing because a break depends on the next item too. Full-width characters allow
  // one on either side: "ab漢c" may break after 'b' and after '漢', but not between 'a' and 'b'. A
  // stack does not count as full-width.
  for (auto& line : lines)
    for (size_t j = 0; j < line.size(); ++j) {
      bool full = !line[j].stacked && !IsHalfWidthChar(line[j].ch);
      bool nextFull = j + 1 < line.size() && !line[j + 1].stacked && !IsHalfWidthChar(line[j + 1].ch);
      line[j].breakAfter = line[j].ch == L' ' || full || nextFull;
    }
  return lines;
}

// Covers items from up to but not including to. The slash written for a stack is not part of its
// width, so this text must not be measured again to get the line's width.
std::wstring ItemsText(const std::vector<Item>& items, size_t from, size_t to) {
  std::wstring t;
  for (size_t j = from; j < to; ++j)
    t += items[j].stacked ? items[j].upper + L"/" + items[j].lower : std::wstring(1, items[j].ch);
  return t;
}

double ItemsWidth(const std::vector<Item>& items, size_t from, size_t to) {
  double w = 0.0;
  for (size_t j = from; j < to; ++j) w += items[j].width;
  return w;
}

}  // namespace

MTextLayout LayoutMText(const std::wstring& contents, double height, double refWidth, double spacing,
                        double wf) {
  MTextLayout out;
  // Keeps rounding in the summed advances from wrapping a line that fits exactly.
  const double eps = 1e-9 * std::max(1.0, refWidth);
  for (const auto& items : ParseMText(contents, height, wf)) {
    size_t start = 0;
    // Runs at least once per hard line, so an empty one still adds an empty line and its spacing.
    while (true) {
      size_t end = items.size();
      if (refWidth > 0.0 && ItemsWidth(items, start, end) > refWidth + eps) {
        // Greedy: the last break opportunity that still fits; else the first one (overflow).
        double w = 0.0;
        size_t lastFit = std::string::npos, firstBreak = std::string::npos;
        for (size_t j = start; j < items.size(); ++j) {
          w += items[j].width;
          if (items[j].breakAfter && j + 1 < items.size()) {
            if (firstBreak == std::string::npos) firstBreak = j + 1;
            // A space at the break is not shown, so it may hang over the edge. "ab cd" at height
            // 10 and reference width 10 breaks after the space: the sum there is 15, but 10
            // without it.
            double trimmed = items[j].ch == L' ' ? w - items[j].width : w;
            if (trimmed <= refWidth + eps) lastFit = j + 1;
          }
          if (w > refWidth + eps && lastFit != std::string::npos) break;
        }
        // Either candidate lies beyond start, so each round consumes at least one item. With no
        // break opportunity at all, the rest stays on one overlong line.
        size_t cut = lastFit != std::string::npos ? lastFit : firstBreak;
        if (cut != std::string::npos) end = cut;
      }
      // Trailing spaces are trimmed only where a line was wrapped; at the end of a hard line they
      // stay and count in its width.
      size_t shown = end;
      while (shown > start && !items[shown - 1].stacked && items[shown - 1].ch == L' ' && end < items.size())
        --shown;
      MTextLine line{ItemsText(items, start, shown), ItemsWidth(items, start, shown)};
      out.actualWidth = std::max(out.actualWidth, line.width);
      out.lines.push_back(line);
      if (end >= items.size()) break;
      start = end;
    }
  }
  int n = static_cast<int>(out.lines.size());
  // n is at least 1, as ParseMText returns at least one line. Two lines at height 10 and spacing 1
  // give 10 + 16.67 = 26.67.
  out.actualHeight = height + (n - 1) * 5.0 / 3.0 * height * spacing;
  return out;
}

std::vector<MTextDrawnLine> MTextDrawnLines(const std::wstring& contents, double height, double wf) {
  std::vector<MTextDrawnLine> out;
  for (const auto& items : ParseMText(contents, height, wf)) {
    MTextDrawnLine line;
    line.height = height;
    for (const Item& it : items) {
      // Exact comparison of doubles works here because neighbouring items carry copies of the same
      // parser values. A stack always gets a run of its own.
      bool join = !it.stacked && !line.runs.empty() && !line.runs.back().stacked &&
                  line.runs.back().charHeight == it.charHeight && line.runs.back().widthFactor == it.widthFactor;
      if (!join) {
        MTextDrawnRun run;
        run.stacked = it.stacked;
        run.charHeight = it.charHeight;
        run.widthFactor = it.widthFactor;
        line.runs.push_back(run);
      }
      // Taken only after the push_back above, which may move the runs in memory.
      MTextDrawnRun& run = line.runs.back();
      if (it.stacked) {
        run.text = it.upper;
        run.lower = it.lower;
      } else {
        run.text += it.ch;
      }
      run.width += it.drawnWidth;
      run.height = std::max(run.height, it.drawnHeight);
      line.width += it.drawnWidth;
      line.height = std::max(line.height, it.drawnHeight);
    }
    out.push_back(std::move(line));
  }
  return out;
}

MTextSize MTextDrawnSize(const std::wstring& contents, double height, double wf) {
  MTextSize out;
  auto lines = MTextDrawnLines(contents, height, wf);
  // The gap depends on the base height even when a line is taller. Two plain lines at height 10
  // give 10 + 6.67 + 10 = 26.67, the same as LayoutMText at spacing 1.
  for (size_t n = 0; n < lines.size(); ++n) {
    out.width = std::max(out.width, lines[n].width);
    // Lines stand 5/3 of the text height apart: 2/3 of it between one line and the next.
    out.height += lines[n].height + (n > 0 ? 2.0 / 3.0 * height : 0.0);
  }
  return out;
}

std::wstring MTextPlainText(const std::wstring& contents) {
  std::wstring t;
  // The height of 1.0 has no effect on the result: without a reference width nothing wraps, and
  // only the text is used.
  for (const auto& line : LayoutMText(contents, 1.0).lines) {
    t += line.text;
    t += L'\n';
  }
  // Removes just the separator after the last line, so contents ending in "\P" still end in '\n'.
  if (!t.empty()) t.pop_back();
  return t;
}

// FrameCellWidth recognises a character without a sign by getting it back unchanged, so no entry
// may map a letter to itself.
std::wstring GdtSign(wchar_t c) {
  switch (c) {
    case L'a': return L"\u2220";  // angularity
    case L'b': return L"\u22A5";  // perpendicularity
    case L'c': return L"\u23E5";  // flatness
    case L'd': return L"\u2313";  // profile of a surface
    case L'e': return L"\u25CB";  // circularity
    case L'f': return L"\u2225";  // parallelism
    case L'g': return L"\u232D";  // cylindricity
    case L'h': return L"\u2197";  // circular run-out
    case L'i': return L"\u232F";  // symmetry
    case L'j': return L"\u2316";  // position
    case L'k': return L"\u2312";  // profile of a line
    case L'l': return L"\u24C1";  // least material
    case L'm': return L"\u24C2";  // maximum material
    case L'n': return L"\u00D8";  // diameter
    case L'p': return L"\u24C5";  // projected tolerance zone
    case L'r': return L"\u25CE";  // concentricity
    case L's': return L"\u24C8";  // regardless of feature size
    case L't': return L"\u2330";  // total run-out
    case L'u': return L"\u2014";  // straightness
    default: return std::wstring(1, c);
  }
}

namespace {

// Walks a tolerance cell: plain(text) for the stretches between "{\Fgdt;...}" groups, format codes
// and all, letter(c) for each letter of a group.
template <class Plain, class Letter>
void WalkFrameCell(const std::wstring& cell, Plain plain, Letter letter) {
  static const std::wstring kGdt = L"{\\Fgdt;";
  std::wstring rest;
  for (std::size_t i = 0; i < cell.size();) {
    if (cell.compare(i, kGdt.size(), kGdt) == 0) {
      plain(rest);
      rest.clear();
      // A group that is never closed runs to the end of the cell. Then i becomes cell.size() + 1,
      // which still ends the loop.
      std::size_t end = std::min(cell.find(L'}', i), cell.size());
      for (std::size_t k = i + kGdt.size(); k < end; ++k) letter(cell[k]);
      i = end + 1;
      continue;
    }
    rest += cell[i++];
  }
  // Passes on what follows the last group. The callbacks come in reading order, which
  // FrameCellText needs to join its pieces; a stretch may be empty.
  plain(rest);
}

}  // namespace

std::wstring FrameCellText(const std::wstring& cell) {
  std::wstring out;
  WalkFrameCell(
      cell, [&](const std::wstring& plain) { out += MTextPlainText(plain); },
      [&](wchar_t c) { out += GdtSign(c); });
  return out;
}

// "{\Fgdt;n}0.5" at height 10 is one sign of 13.5 and three half-width characters of 5, together
// 28.5.
double FrameCellWidth(const std::wstring& cell, double height) {
  double w = 0.0;
  WalkFrameCell(
      cell, [&](const std::wstring& plain) { w += TextWidth(MTextPlainText(plain), height); },
      [&](wchar_t c) {
        w += GdtSign(c) == std::wstring(1, c) ? CharAdvance(c, height) : kFrameSignAdvance * height;
      });
  return w;
}

FrameLayout ToleranceFrameLayout(const std::wstring& text, double height, double gap) {
  // Keeps empty pieces: n separators give n + 1 parts, and an empty string gives one empty part.
  auto split = [](const std::wstring& s, const std::wstring& by) {
    std::vector<std::wstring> out;
    for (size_t start = 0;;) {
      size_t at = s.find(by, start);
      out.push_back(s.substr(start, at == std::wstring::npos ? std::wstring::npos : at - start));
      if (at == std::wstring::npos) return out;
      start = at + by.size();
    }
  };
  FrameLayout out;
  out.rowHeight = height + 2 * gap;
  std::vector<std::wstring> lines = split(text, L"^J");
  // Starts at the second line, so the first row stays even when it is empty. The resize also ends
  // the loop.
  for (size_t r = 1; r < lines.size(); ++r)
    if (lines[r].empty()) lines.resize(r);
  double sep = TextWidth(L"%%v", height);
  for (const std::wstring& line : lines) {
    std::vector<std::wstring> cells = split(line, L"%%v");
    while (cells.size() > 1 && cells.back().empty()) cells.pop_back();
    std::vector<FrameCell> row;
    double left = 0.0;
    for (size_t c = 0; c < cells.size(); ++c) {
      double w = FrameCellWidth(cells[c], height);
      // For "A%%vB" at height 10 and gap 5 the separator is 15 wide. The first cell runs from 0 to
      // 5 + 5 + 7.5 = 17.5 and the second from there to 35.
      double right = left + (c == 0 ? gap : sep / 2) + w + (c + 1 == cells.size() ? gap : sep / 2);
      row.push_back({cells[c], left, right});
      left = right;
    }
    out.width = std::max(out.width, left);
    out.rows.push_back(std::move(row));
  }
  out.height = out.rowHeight * static_cast<double>(out.rows.size());
  return out;
}

TextBox MTextBox(const MTextLayout& layout, int attachment) {
  // Anything outside 1 to 9 is treated as top left. Columns and rows then follow from counting
  // three to a row: 5 is column 1, row 1, and a 20 x 10 box spans (-10, -5) to (10, 5).
  if (attachment < 1 || attachment > 9) attachment = 1;
  int col = (attachment - 1) % 3, row = (attachment - 1) / 3;
  double w = layout.actualWidth, h = layout.actualHeight;
  double x0 = col == 0 ? 0.0 : (col == 1 ? -w / 2.0 : -w);
  double y1 = row == 0 ? 0.0 : (row == 1 ? h / 2.0 : h);
  return {AcGePoint2d(x0, y1 - h), AcGePoint2d(x0 + w, y1)};
}

DeviceFontMetrics DeviceFontMetricsFor(int h) {
  // GDI font heights may be negative, so the sign is dropped.
  h = std::abs(h);
  DeviceFontMetrics m;
  m.height = h;
  m.ascent = static_cast<int>(std::lround(0.8 * h));
  // Taken as the remainder, so ascent and descent add up to the height despite rounding: 12 gives
  // 10 and 2.
  m.descent = h - m.ascent;
  m.aveCharWidth = static_cast<int>(std::lround(h / 2.0));
  m.maxCharWidth = h;
  return m;
}

int DeviceTextWidth(const std::wstring& s, int h) {
  h = std::abs(h);
  // Rounded once per character, not on the total: at 15 pixels a half-width character is 8, so
  // three take 24.
  int half = static_cast<int>(std::lround(h / 2.0));
  int w = 0;
  for (wchar_t c : s) w += c == L'\t' ? 8 * half : (IsHalfWidthChar(c) ? half : h);
  return w;
}

}  // namespace tvxge
