// The platform's one deterministic text-extents model (drawing texts, multi-line texts, device
// fonts). Tests state their expected figures in this model; README.md documents it.
//
// Drawing texts: a half-width character (U+0020-007E, U+FF61-FF9F) advances 0.5 * height * width
// factor, every other character 1.0 * height * width factor. The box runs from the baseline to the
// height (no descender); the oblique angle does not change it.
// Multi-line texts: format codes are removed, "\P" and line breaks split lines; with a reference
// width > 0 a line wraps at the last space or full-width character that keeps it inside the width.
// Actual width = widest line; actual height = height + (lines - 1) * 5/3 * height * line-spacing factor.
// Device fonts of H pixels: half-width characters round(H/2) wide, others H; ascent round(0.8 H).
#pragma once
#include <string>
#include <vector>

#include "ge/gevec.h"

namespace tvxge {

// True for the characters the model draws half as wide as they are high.
TVX_PLATFORM_API bool IsHalfWidthChar(wchar_t c);
// Advance of one character (height and width factor applied).
TVX_PLATFORM_API double CharAdvance(wchar_t c, double height, double widthFactor = 1.0);

// Text of a TEXT entity as displayed: the control codes %%c (diameter sign U+2300),
// %%d (U+00B0), %%p (U+00B1), %%% ('%'), %%nnn (character number nnn) are replaced; the
// underline/overline toggles %%u and %%o are removed.
TVX_PLATFORM_API std::wstring DisplayedText(const std::wstring& text);

// Width of a single line of already-displayed text.
TVX_PLATFORM_API double TextWidth(const std::wstring& displayed, double height, double widthFactor = 1.0);

// Box of a single-line TEXT relative to its insertion point in the text's own (unrotated)
// system: lower left (0, 0), upper right (width, height). Control codes are decoded first.
// obliqueAngle is accepted and ignored: the model keeps the box upright.
struct TextBox {
  AcGePoint2d lowerLeft;
  AcGePoint2d upperRight;
};
TVX_PLATFORM_API TextBox SingleLineTextBox(const std::wstring& text, double height, double widthFactor = 1.0,
                                           double obliqueAngle = 0.0);

// The text engine's tessellation: one box (its outline) per drawn character of displayed text,
// in the text's own system; blanks (U+0020, U+3000) take their advance but have no outline.
TVX_PLATFORM_API std::vector<TextBox> CharacterBoxes(const std::wstring& displayed, double height,
                                                     double widthFactor = 1.0);

// Lower-left corner of a TEXT's box relative to its alignment point, for the horizontal mode
// (0 left, 1 centre, 2 right, 4 middle; 3 aligned and 5 fit are measured as centre) and the
// vertical mode (0 baseline, 1 bottom, 2 middle, 3 top). Left/baseline is relative to the
// insertion point itself.
TVX_PLATFORM_API AcGeVector2d TextAlignmentOffset(int horizontalMode, int verticalMode, double width,
                                                  double height);

// One line of a laid-out multi-line text: its characters (format codes removed; a stacked fraction
// kept as "upper/lower") and its width.
struct MTextLine {
  std::wstring text;
  double width = 0.0;
};
struct MTextLayout {
  std::vector<MTextLine> lines;
  double actualWidth = 0.0;
  double actualHeight = 0.0;
};
// Lays out MText contents. referenceWidth 0 means no wrapping. A stacked fraction (\Sa^b; \Sa/b;
// \Sa#b;) is as wide as the wider of its two parts.
TVX_PLATFORM_API MTextLayout LayoutMText(const std::wstring& contents, double height,
                                         double referenceWidth = 0.0, double lineSpacingFactor = 1.0,
                                         double widthFactor = 1.0);
// The size MText contents are drawn at (a dimension's text box): characters at the \H height in
// effect (\Hn; or \Hnx; relative, kept per {} group), a stack (\Sa^b; \Sa/b; \Sa#b;) its two
// parts one above the other at that height, 1.2 x their heights high, as wide as the wider; a line as high as its highest
// item (at least the text height), lines 5/3 of the text height apart; no wrapping.
struct MTextSize {
  double width = 0.0;
  double height = 0.0;
};
TVX_PLATFORM_API MTextSize MTextDrawnSize(const std::wstring& contents, double height, double widthFactor = 1.0);
// The same drawing, piece by piece: per line its runs of characters at one \H height and width
// factor (the one given, or \W's in effect) and its stacks
// (upper and lower part), each with its drawn width and height, and the line's width and height.
struct MTextDrawnRun {
  bool stacked = false;
  std::wstring text;         // the characters; a stack's upper part
  std::wstring lower;        // a stack's lower part
  double charHeight = 0.0;   // the \H height in effect
  double widthFactor = 1.0;  // the width factor in effect
  double width = 0.0, height = 0.0;
};
struct MTextDrawnLine {
  std::vector<MTextDrawnRun> runs;
  double width = 0.0, height = 0.0;
};
TVX_PLATFORM_API std::vector<MTextDrawnLine> MTextDrawnLines(const std::wstring& contents, double height,
                                                             double widthFactor = 1.0);
// Contents without format codes, lines joined by '\n' (what explode and "plain text" give).
TVX_PLATFORM_API std::wstring MTextPlainText(const std::wstring& contents);

// A tolerance frame's signs are the gdt font's letters. The sign a letter stands for (the letter
// itself when it stands for none); a cell's text as it reads, "{\Fgdt;...}" groups as their signs
// and the rest without format codes; and its width as the plot draws it: a sign full-width at the
// plot font's size, kFrameSignAdvance text heights, the rest as the model measures it.
inline constexpr double kFrameSignAdvance = 1.35;
TVX_PLATFORM_API std::wstring GdtSign(wchar_t letter);
TVX_PLATFORM_API std::wstring FrameCellText(const std::wstring& cell);
TVX_PLATFORM_API double FrameCellWidth(const std::wstring& cell, double height);

// A tolerance frame's compartments at text height h and gap g, in the frame's own system from its
// upper left corner (x along its direction, rows downwards), for its extents and its drawing alike:
// a row per "^J" line of its text up to the first empty one, h + 2g high; a compartment per
// "%%v"-separated cell but the empty ones that end a row, as wide as its text (FrameCellWidth; a
// separator counting as "%%v"), the dividers in the middle of the separators, the gap outside the
// first and last one. The frame is as wide as its widest row.
struct FrameCell {
  std::wstring text;  // as written, format codes and all
  double left = 0.0, right = 0.0;
};
struct FrameLayout {
  std::vector<std::vector<FrameCell>> rows;
  double rowHeight = 0.0, width = 0.0, height = 0.0;
};
TVX_PLATFORM_API FrameLayout ToleranceFrameLayout(const std::wstring& text, double height, double gap);

// Box of a multi-line text relative to its location for the attachment (1 top left ... 9 bottom
// right): top attachments hang the box below the location, bottom ones put the last baseline on it.
TVX_PLATFORM_API TextBox MTextBox(const MTextLayout& layout, int attachment);

// Device-font metrics of a font whose character height is H pixels (|lfHeight|).
struct DeviceFontMetrics {
  int height = 0;           // tmHeight
  int ascent = 0;           // tmAscent
  int descent = 0;          // tmDescent
  int internalLeading = 0;  // tmInternalLeading
  int externalLeading = 0;  // tmExternalLeading
  int aveCharWidth = 0;     // tmAveCharWidth
  int maxCharWidth = 0;     // tmMaxCharWidth
};
TVX_PLATFORM_API DeviceFontMetrics DeviceFontMetricsFor(int pixelHeight);
// Width in pixels of a string drawn in a font of H pixels (tabs count as 8 half-width characters).
TVX_PLATFORM_API int DeviceTextWidth(const std::wstring& s, int pixelHeight);
// Character height of DEFAULT_GUI_FONT at 96 DPI and the dialog base units.
inline constexpr int kDefaultGuiFontHeight = 12;
inline constexpr int kDialogBaseUnitX = 6;
inline constexpr int kDialogBaseUnitY = 12;

}  // namespace tvxge
