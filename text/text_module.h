// The text module's frame: its command table and the state that outlives one command run.
#pragma once

#include <vector>

#include "host.h"

class CDrag;

struct TvxTextCommandRow {
  const TCHAR* name;   // the global name is "TVX_" + this
  const TCHAR* local;  // registered as it stands
  void (*function)();
};
constexpr int kTvxTextCommandCount = 11;
inline constexpr TCHAR kTvxTextPrefix[] = L"TVX_";
const TvxTextCommandRow* Tvx_TextCommandTable();
// "TVX_DLL_COMMANDS4".
CString Tvx_TextGroupName();

// The command handlers, one per row.
void Tvx_CmdDText();
void Tvx_CmdInitText();
void Tvx_CmdPrefix();
void Tvx_CmdSuffix();
void Tvx_CmdTxtSpc();
void Tvx_CmdDelText();
void Tvx_CmdMoveText();
void Tvx_CmdRepChar();
void Tvx_CmdChText();
void Tvx_CmdTxEd();
void Tvx_CmdTextEdit();

// The values the text entry keeps from one run to the next; a new run copies them in and its end
// copies them back.
struct TvxTextRemembered {
  CString height, angle, style, spacing, line;
  double dHeight = -1.0;
  double dAngle = 0.0;
  double dSpacing = 0.0;
  CString preview;
  std::vector<CString> recentHeights, styles, recentSpacings;
  int justification = 7;
  int equalDistribution = 0;
};

struct TvxTextModuleState {
  // 1 makes the next text entry read its settings from the store.
  int reload = 1;
  TvxTextRemembered remembered;
  // The texts of a finished block of the text entry, for the text spacing command to treat.
  AcDbObjectIdArray collected;
  // The running command object, for the GUI's handlers; cleared by the object's destructor.
  CDrag* current = nullptr;
};
TvxTextModuleState& Tvx_TextState();
// Back to the values the module starts with (the module's load).
void Tvx_TextResetState();
