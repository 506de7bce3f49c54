// The command functions of the editing module and its command and LISP tables.
#pragma once

#include "host.h"

struct TvxEditCommandRow {
  const TCHAR* globalName;  // registered as "TVX_" + this
  const TCHAR* localName;   // registered as "TVX_" + this
  int flagIndex;            // into Tvx_EditCommandFlags
  void (*function)();
};
constexpr int kTvxEditCommandCount = 27;
const TvxEditCommandRow* Tvx_EditCommandTable();
Adesk::Int32 Tvx_EditCommandFlag(int index);

struct TvxEditLispRow {
  const TCHAR* name;  // defined as "TVXADS_" + this
  int (*function)();
};
// The utility LISP functions (code = position in the table).
int Tvx_EditLispCount();
const TvxEditLispRow* Tvx_EditLispTable();

void Tvx_CmdChamfer();
void Tvx_CmdBreak();
void Tvx_CmdDelDup();
void Tvx_CmdArray();
void Tvx_CmdMove();
void Tvx_CmdCopy();
void Tvx_CmdRotateM();
void Tvx_CmdRotateC();
void Tvx_CmdOffset();
void Tvx_CmdScale();
void Tvx_CmdDetail();
void Tvx_CmdStretch();
void Tvx_CmdLengthen();
void Tvx_CmdJoin();
void Tvx_CmdMirrorM();
void Tvx_CmdMirrorC();
void Tvx_CmdRvol();
void Tvx_CmdMasProp();
void Tvx_CmdInertia();
void Tvx_CmdFillet();
void Tvx_CmdFillEdit();
void Tvx_CmdChamEdit();
void Tvx_CmdTrim();
void Tvx_CmdExtend();
void Tvx_CmdSpMlMod();
void Tvx_CmdMeditR();
void Tvx_CmdMeditA();
