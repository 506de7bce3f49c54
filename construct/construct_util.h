// Small services the construction commands share: typed values, coordinate systems, the draft
// colour of previews and the construction lines they append to model space.
#pragma once

#include <vector>

#include "host.h"
#include "tvx_symtab.h"

class CTvxDraftInfo;

// A typed expression through the host calculator; false when it gives no value.
bool Con_EvalText(const TCHAR* text, double* value);
// The current drawing scale: TvxCurSc's ratio times DIMSCALE.
double Con_CurScale();
// A value as the command line writes it (decimal, current precision).
CString Con_RealText(double value);
// A value with up to ten decimals, trailing zeros dropped.
CString Con_RealText10(double value);

AcGePoint3d Con_UcsToWcs(const AcGePoint3d& p);
AcGePoint3d Con_WcsToUcs(const AcGePoint3d& p);
AcGeVector3d Con_UcsToWcsVector(const AcGeVector3d& v);

// The fallback colour of draft previews: TvxLineType/Col001, or Lcl001 when that is ByLayer.
int Con_DraftFallbackColor();

// The prompt on the command panel and, after a line break, on the command line.
void Con_ShowPrompt(const TCHAR* prompt);

// Appends an infinite construction line through the UCS point at the UCS angle (radians) to model
// space, with the draft properties when draft is set. True when appended.
bool Con_AppendXline(CTvxDraftInfo* draft, bool applyDraft, const AcGePoint3d& baseUcs, double angle);

// Draws a temporary construction line through p1 and p2 (WCS) in the colour and line type of
// line-type element 1, or in the fallback colour.
void Con_DrawDraftXline(AcGiWorldDraw* draw, const AcGePoint3d& p1, const AcGePoint3d& p2, int fallbackColor);

// Runs a host command from a token list ended by RTNONE; the status of acedCmdS.
int Con_HostCommand(resbuf* tokens);
// Finishes the pending host command input.
void Con_FinishHostInput();

// A point as the ads functions take it.
struct ConAdsPoint {
  ads_point v;
  explicit ConAdsPoint(const AcGePoint3d& p) : v{p.x, p.y, p.z} {}
  operator double*() { return v; }
};

// A text in the host's status bar.
void Con_StatusText(const TCHAR* text);

// Result bits of the settings hub's picks.
enum : int { kConSelObject = 0x1, kConSelPoint = 0x2, kConSelKeyword = 0x8, kConSelCancel = 0x100 };

struct ConElement;
// An object as a construction element in the UCS: a line, construction line or ray as its line, a
// circle or arc as its circle, with the pick point (UCS). False for other objects.
bool Con_ReadElement(AcDbObjectId id, const AcGePoint3d& pickUcs, ConElement* out);

struct ConXline;
// Appends construction lines (UCS) as one undo step, with the draft properties when the document's
// draft mode is on. False when one could not be appended.
bool Con_AppendXlineStep(CTvxDraftInfo* draft, const ConXline* lines, int count);
// Draws a construction line (UCS) as a preview reaching the view's diagonal to each side.
void Con_PreviewXline(AcGiWorldDraw* draw, const ConXline& line, int fallbackColor);

// The values typed into a command dialog's list 1 (angles, radii, spacings): at most 128, each
// with its text as typed.
class ConValueList {
 public:
  // False with "\n入力項目は 128 個までです" when the list is full.
  bool Add(const CString& text, double value);
  // Removes the first entry of the text; false when there is none.
  bool Remove(const CString& text);
  void Clear();
  // Takes kept texts back, each evaluated again (0, or the plain number when asked, when one does
  // not evaluate).
  void Restore(const CStringArray& kept, bool plainNumber = false);
  void Keep(CStringArray& kept) const;
  bool empty() const { return text.empty(); }

  std::vector<CString> text;
  std::vector<double> value;
};

// The angle-line dialogs in a mode (0..3): the list only in mode 3, the pair of lines only in
// modes 0 and 1.
void Con_AngleDialogMode(int mode, bool pair, bool listEmpty);
struct ConAngleLineKept;
// Opens an angle-line dialog's run: the mode's tile, the kept list (sets *keepList), the mode's
// items, the spacing text when one is set, and the pair tile.
void Con_OpenAngleDialog(int mode, const ConAngleLineKept& kept, bool* keepList, ConValueList* list,
                         double spacing, const CString& spacingText, bool pair);
// Keeps the list for the next run, or forgets it.
void Con_KeepAngleList(bool keepList, const ConValueList& list, ConAngleLineKept* kept);
// The directions (degrees) of a mode: 0, 90, both, or those of the list.
std::vector<double> Con_ModeDirections(int mode, const std::vector<double>& list);
