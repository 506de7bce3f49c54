// DTEXT: single-line texts typed line after line in the GUI's text command line, each a TEXT that
// follows the typing, with the justification, height, angle, style and line spacing of the command
// dialog "CMDTEXT", recent values, registered strings and an optional equal distribution.
#pragma once

#include <vector>

#include "cdrag.h"
#include "host.h"
#include "text_module.h"

class CFuncTEXT;

// Editor reactor of a run: a TEXTSTYLE changed by someone else refreshes the style list.
class ChkAcadFunc : public AcEditorReactor {
 public:
  void sysVarChanged(const ACHAR* name, Adesk::Boolean good) override;
  int m_bOwnChange = 0;
};

// One configured text height with its attributes.
struct TvxTextHeightEntry {
  double height;
  int color;
  int ownLayer;
  int lineWeight;  // hundredths of a millimetre; -1 by layer, -2 by block, -3 default, -100 unspecified
  int index;       // the setting's index, for its layer manager
};

// Justification rows of the dialog's tiles (tile = index + 1).
struct TvxJustification {
  const TCHAR* name;
  AcDb::TextHorzMode horizontal;
  AcDb::TextVertMode vertical;
};
constexpr int kTvxJustificationCount = 15;
constexpr int kTvxJustFit = 13;
constexpr int kTvxJustAligned = 14;
const TvxJustification* Tvx_Justifications();
// The row of a text's modes; -1 for none.
int Tvx_JustificationOf(int horizontal, int vertical);

// Line-weight text of the text-height settings as a value.
int Tvx_LineWeightOfText(const TCHAR* text);
// Rule S: the order in which list 4 shows the strings, as indexes into them.
std::vector<int> Tvx_SortedOrder(const std::vector<CString>& strings, bool sort);
// The limit of registered strings when they are loaded (and saved) from the stored count text:
// missing or empty 99, above 2 the number, else 3.
int Tvx_TextNumOnLoad(const TCHAR* stored, bool found);

// Rule P: the prompt for a pending request, the missing values, or the point or text asked for;
// *result is the step for a pending request, 0 when a value is missing, else 1.
CString Tvx_TextPrompt(int pending, int step, int secondPoint, int justification, const CString& height,
                       const CString& style, int* result);
// Rule N: how far the next line lies from a text: the spacing in drawing units (a percentage of the
// text's height when its text ends with "%"), perpendicular below the text's direction.
AcGeVector3d Tvx_NextLineStep(const CString& spacingText, double spacing, double textHeight, double rotation,
                              double dimScale);

// Rule V without the dialog: the text shown and the value of an entered height (0), angle (1) or
// line spacing (2), and 1 when the value is taken (0 for an empty text or one not above 0).
struct TvxEnteredValue {
  CString text;
  double value;
  int result;
};
TvxEnteredValue Tvx_EnteredValue(int which, const CString& input);
// A recent list after entering `shown`: an equal entry moves to the end and the oldest go while ten
// or more are held; the entries taken out, in that order.
std::vector<CString> Tvx_AddRecent(std::vector<CString>& recent, const CString& shown);

class CFuncTEXT : public CDrag {
 public:
  explicit CFuncTEXT(CDrag** slot, std::uint32_t options = 0);
  ~CFuncTEXT() override;

  int Run();
  int OnText(int item, const TCHAR* text);
  void OnTile(int tile);
  void RefreshStyles();  // rule Y

  // Rule P: the prompt for the state; 0 when a value is missing.
  int Prompt();
  // Rule V for height (0), angle (1) and line spacing (2).
  int EnterValue(int which, const CString& text);

  TvxTextRemembered m_v;
  int m_bReload = 0;
  int m_nStep = 0;
  int m_bSecondPoint = 0;
  int m_nPending = 0;
  int m_nPreviewMode = 0;
  int m_nLineCount = 0;
  int m_nCaret = 0;
  std::vector<CString> m_registered;
  int m_nLimit = 99;
  AcGePoint3d m_pt1, m_pt2;
  AcDbObjectIdArray m_created;
  AcDbObjectId m_picked;
  HWND m_hEdit = nullptr;
  ChkAcadFunc* m_pReactor = nullptr;
  std::vector<TvxTextHeightEntry> m_heights;
  int m_bBusy = 0;
  int m_bSort = 0;

 private:
  void LoadHeights();
  void ShowSettings();
  void LoadRegistered();
  void FillStrings();
  void ApplyJustification();
  void ReloadDialog();
  enum class Block { kDone, kCancel, kEnd };
  Block PointInput(bool& firstPass);
  Block TextInput();
  bool Preview(int mode);
  void NextLine(AcDbText* text, double height);
  AcDbText* NewText();
  void RunPending();
  bool TextPick();
  void Register(const CString& text);
  void Unregister(const CString& text);
  void SaveRegistered();
  void Insert(const CString& text);
  bool IsAligned() const { return m_v.justification == kTvxJustAligned; }
  bool IsFitOrAligned() const { return m_v.justification >= kTvxJustFit; }
};
