/*
 * Holds CHTEXT's fixed rules as one table and small pure functions that need neither a dialog nor
 * an open drawing. A row number of the table links them: the lookups find it from a text's modes
 * or attachment, and the two re-anchoring functions branch on it. The colour functions convert
 * between list entries and colour indexes.
 */
#include "chtext_rules.h"

// The row order is fixed by Tvx_ReanchorText and Tvx_ReanchorMText, which test row numbers; a
// moved row would change how texts are anchored again.
const TvxJustification kTvxJustifications[kTvxJustificationCount] = {
    {L"左上", 0, 3, 1},     {L"上中心", 1, 3, 2},   {L"右上", 2, 3, 3},     {L"左中央", 0, 2, 4},
    {L"中央中心", 1, 2, 21}, {L"右中央", 2, 2, 6},   {L"中央", 4, 0, 5},     {L"左寄せ", 0, 0, 10},
    {L"中心寄せ", 1, 0, 11}, {L"右寄せ", 2, 0, 12},  {L"左下", 0, 1, 7},     {L"下中心", 1, 1, 8},
    {L"右下", 2, 1, 9},     {L"フィット", 5, 0, 17}, {L"両揃え", 3, 0, 13},
};

int Tvx_JustificationOfText(int horizontal, int vertical) {
  for (int i = 0; i < kTvxJustificationCount; ++i)
    if (kTvxJustifications[i].horizontal == horizontal && kTvxJustifications[i].vertical == vertical) return i;
  return -1;
}

int Tvx_JustificationOfMText(int attachment) {
  for (int i = 0; i < kTvxJustificationCount; ++i)
    if (kTvxJustifications[i].attachment == attachment) return i;
  return -1;
}

CString Tvx_ColourEntry(int index) {
  static const TCHAR* const named[] = {L"256(ByLayer)", L"0(ByBlock)", L"1(赤)",   L"2(黄)", L"3(緑)",
                                       L"4(水色)",      L"5(青)",      L"6(紫)", L"7(白)"};
  if (index >= 0 && index < 9) return named[index];
  CString s;
  s.Format(L"%d", index - 1);
  return s;
}

int Tvx_ColourOfEntry(int index) {
  return index <= 0 ? 256 : index - 1;
}

int Tvx_EntryOfColour(int colour) {
  return colour == 256 ? 0 : colour + 1;
}

TvxTextAnchor Tvx_TextAnchorOf(const AcGePoint3d& insertion, const AcGePoint3d& alignment, double width) {
  TvxTextAnchor a;
  a.insertion = AcGePoint3d(insertion.x, insertion.y, 0);
  a.alignment = AcGePoint3d(alignment.x, alignment.y, 0);
  // An alignment point at exactly 0,0 is taken as the mark of a text placed by its insertion point
  // alone.
  a.leftJustified = alignment.x == 0 && alignment.y == 0 ? 1 : 0;
  a.anchor = a.leftJustified ? a.insertion : a.alignment;
  a.width = width;
  return a;
}

TvxReanchor Tvx_ReanchorText(int j, const TvxTextAnchor& before) {
  TvxReanchor r;
  if (j == 13 || j == 14) {
    // Insertion 10,5 and width 25 give a second point at 35,5, so the text keeps its old span.
    r.which = TvxReanchor::kAlignment;
    r.point = AcGePoint3d(before.insertion.x + before.width, before.insertion.y, 0);
  } else if (j >= 7 && j <= 9) {
    if (before.leftJustified) {
      r.which = TvxReanchor::kAlignment;
      r.point = before.anchor;
    } else {
      r.which = TvxReanchor::kInsertion;
      r.point = before.alignment;
    }
  } else {
    r.which = TvxReanchor::kAlignment;
    r.point = before.anchor;
  }
  return r;
}

bool Tvx_ReanchorMText(int j) {
  return (j >= 0 && j <= 6) || (j >= 10 && j <= 13);
}
