// DrnForm's shared declarations: the frame attribute records, the registry records shared with the
// drawing-management product, the hand-off flow and its module state.
#pragma once

#include <string>
#include <vector>

#include "host.h"

class AcApDocument;

// ---- Texts -----------------------------------------------------------------------------------

// Field `index` (from 0) of `text` split at `separator`; empty when there is none.
CString Tvx_GetField(const TCHAR* text, int index, TCHAR separator);
// Separators + 1; 0 for an empty text.
int Tvx_CountFields(const TCHAR* text, TCHAR separator);
// The file name without folder and extension.
CString Tvx_GetFileTitle(const TCHAR* path);
// True when a file search for the path finds a match.
bool Tvx_FileExists(const TCHAR* path);

// Registers the dialogs' icons (files of the install folder) with the current resource module
// once: the frame attribute dialogs run from DrnForm and from the modules built of its objects.
void Drn_EnsurePictures();

// ---- Registry records shared with the product --------------------------------------------------

extern const TCHAR kDrnRegRoot[];  // below HKEY_CURRENT_USER
CString Drn_RegKey(const TCHAR* sub);  // the root, or "<root>\<sub>"
// Most slots one assignment hands over ("Val00" to "Val99").
constexpr int kDrnMaxSlots = 100;
constexpr int kDrnMaxDefs = 100;

// ---- Frame attribute records ---------------------------------------------------------------------

extern const TCHAR kAtrBlockName[];  // "TVXATR_BLOCK"

struct ATR_DEF {
  CString tag, prompt;
  AcGePoint3d position;
};

struct ATR_DT {
  CString tag, prompt, value, styleName;
  int kind = -1;
  double height = 3.15;
  double rotation = 0;
  int colour = 256;
  int justify = 7;
  AcDbObjectId styleId;
  AcGePoint3d refPoint, secondPoint;
  AcDbObjectId entity;
  int slot = -1;
};

struct T_STYLE {
  CString name;
  AcDbObjectId id;
};

struct ATR_ASSIGN {
  int flags[6] = {0, 0, 0, 0, 0, 0};  // prompt, justification, height, colour, angle, style
  int autoBlock = 1;
  int dbPosition = 0;
  CString blockName;
  CString justifyText, heightText, styleText;  // Val1, Val2, Val5
  CString colourText, angleText;               // Val3, Val4
  std::vector<CString> list;  // the assignment dialog's row texts
  int count = 0;
  int hasRows = 0;
  int curRow = 0, curCol = 0;
};

class ATR_FRAME {
 public:
  ATR_FRAME() = default;
  ATR_FRAME(const ATR_FRAME&) = delete;
  ATR_FRAME& operator=(const ATR_FRAME&) = delete;

  int Collect(int explode);
  AcDbObjectId FindFrameReference();
  int ReadAttributes();
  CString ReadAssignText();
  int StyleNameOf(ATR_DT& record) const;
  void LoadAssignSettings();

  std::vector<CString> databases;
  CString dbPath, dbName;
  CString assignText;
  int state = 0;
  AcDbObjectId frameRef;
  std::vector<ATR_DT> attributes;
  std::vector<T_STYLE> styles;
  std::vector<AcDbObjectId> exploded;
  std::vector<CString> list1, list2;
  bool hasAssign = false;
  ATR_ASSIGN assign;
};

// Flags of Atr_ReadTextRecord.
constexpr int kAtrOnlyAttributes = 1, kAtrReadText = 2, kAtrReset = 4;
int Atr_ReadTextRecord(ATR_DT& record, AcDbObjectId entity, int flags);
void Atr_ResetRecord(ATR_DT& record);
// -1 when the entity is no text.
int Atr_JustifyCode(const AcDbText* text, AcGePoint3d* refPoint, AcGePoint3d* secondPoint);
// An attribute definition made from the record through the host's -ATTDEF, coloured as the record;
// it becomes the record's entity. 1 when a new entity was made.
int Atr_MakeAttDef(ATR_DT& record);
// The keyword of a justification code ("" for 7 and codes outside 0..14).
const TCHAR* Atr_JustifyKeyword(int code);
// The assignment text of block comments: what follows the header and its line end, or the whole
// comments when they do not begin with the header.
std::wstring Atr_TextAfterHeader(const std::wstring& comments, const std::wstring& header);
// The header of the block comments: full product name and the marker.
CString Atr_CommentHeader();
// Read (flag 1) or write (flag 0) the assignment text of the frame block.
int Atr_BlockComments(int read, const TCHAR* write, CString* out);
int Atr_WriteAssignText(const TCHAR* text);
int Atr_SaveAssignSettings(const ATR_ASSIGN& record);
// Tags in the reading text's slots: slot k names field k+1 (case-sensitive); at most kDrnMaxSlots.
void Atr_AssignSlots(const CString& assignText, std::vector<ATR_DT>& records);
// The number of slots an assignment text names, at most kDrnMaxSlots.
int Atr_SlotCount(const TCHAR* assignText);

// ---- Exchange records ------------------------------------------------------------------------------

int Drn_WriteZuwaku(AcApDocument* doc);
void Drn_ClearZuwaku();

// ---- Hand-off ---------------------------------------------------------------------------------------

struct DrnState {
  int sendType = 0;
  int ovwFlags = 0;
  int stepDelay = 500;
  int mode = 0;
  int saved = 0;
  std::vector<CString> fetched;
  CString fetchedPath;
};
DrnState& Drn_State();

void Drn_ShowStep(int index);
bool Drn_IsInstalled();
int Drn_HandOff(int mode);
int Drn_CallAutomation(int mode, const CString& path);
void Drn_StoreRegisteredIds();
void Drn_AssignFetchedIds();
// DWGPREFIX (with a closing backslash) and DWGNAME; empty when either cannot be read as a text or
// the path is longer than 255 characters.
CString Tvx_GetDrawingPath();

void Drn_CmdOpen();
void Drn_CmdSave();
void Drn_CmdOverwrite();

// Waits `ms` on the tick count while pumping; true when an Escape key-down ended it early.
bool Drn_WaitPumping(DWORD ms, bool escapeEnds);
// One pumping round: takes key directives, pumps the queue; true when an Escape key-down came
// (dispatched when `dispatchEscape`).
bool Drn_PumpOnce(bool dispatchEscape);

// ---- Open-dialog driver --------------------------------------------------------------------------

void Drn_StartOpenDialogDriver();
// Stops a driver still running and waits for it (a new fetch, unload).
void Drn_StopOpenDialogDriver();
void Drn_ReleaseOpenDialogHook();
