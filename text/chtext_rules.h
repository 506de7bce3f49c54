// CHTEXT's tables: the justification entries with their TEXT modes and MTEXT attachments, the
// colour list, the check-state bits, and where a text is anchored again after its justification
// changed.
#pragma once

#include "host.h"

struct TvxJustification {
  const TCHAR* name;
  int horizontal;  // TEXT horizontal mode
  int vertical;    // TEXT vertical mode
  int attachment;  // MTEXT attachment requested (values of 10 and above are refused by the host)
};
constexpr int kTvxJustificationCount = 15;
extern const TvxJustification kTvxJustifications[kTvxJustificationCount];

// The first row with those TEXT modes, or -1.
int Tvx_JustificationOfText(int horizontal, int vertical);
// The first row with that attachment, or -1.
int Tvx_JustificationOfMText(int attachment);

// The colour list: entry 0 stands for ByLayer (256), entry i for colour index i - 1.
constexpr int kTvxColourEntries = 257;
CString Tvx_ColourEntry(int index);
int Tvx_ColourOfEntry(int index);
int Tvx_EntryOfColour(int colour);

// The nine check states and the attribute each stands for, in the order of the stored bits.
enum TvxCtAttribute {
  kCtColour,
  kCtStyle,
  kCtJustification,
  kCtHeight,
  kCtAngle,
  kCtOblique,
  kCtWidth,
  kCtBackward,
  kCtUpsideDown,
  kCtCount
};

// What a TEXT looked like before the change.
struct TvxTextAnchor {
  AcGePoint3d insertion, alignment, anchor;  // z 0
  int leftJustified = 0;                     // the anchor is the insertion point
  double width = 0;                          // of the string at its height
};
TvxTextAnchor Tvx_TextAnchorOf(const AcGePoint3d& insertion, const AcGePoint3d& alignment, double width);

// Which point of a TEXT to set after justification j, and to what.
struct TvxReanchor {
  enum Which { kNone, kAlignment, kInsertion } which = kNone;
  AcGePoint3d point;
};
TvxReanchor Tvx_ReanchorText(int j, const TvxTextAnchor& before);
// An MTEXT gets its recorded location back for these justifications.
bool Tvx_ReanchorMText(int j);
