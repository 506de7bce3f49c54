// The module's LISP functions. Until their bodies are written each answers nil, so that programs
// that test for them find them defined.
#include "dim_commands.h"

namespace {
int AnswerNil() {
  acedRetNil();
  return RSRSLT;
}
}  // namespace

int Lisp_GetDimScaleFromDwg() { return AnswerNil(); }
int Lisp_LinetypeCreate() { return AnswerNil(); }
int Lisp_YesNoMsgDlg() { return AnswerNil(); }
int Lisp_DeleteBlockTable() { return AnswerNil(); }
int Lisp_GetMTxtTol() { return AnswerNil(); }
int Lisp_MbStrStr() { return AnswerNil(); }
int Lisp_Rdrw() { return AnswerNil(); }
int Lisp_LyrList() { return AnswerNil(); }
int Lisp_Shell() { return AnswerNil(); }
int Lisp_SendCmdToAutoCAD() { return AnswerNil(); }
int Lisp_AltWDown() { return AnswerNil(); }
int Lisp_MakeGroup() { return AnswerNil(); }
int Lisp_GroupPurge() { return AnswerNil(); }
int Lisp_RemoveGroup() { return AnswerNil(); }
int Lisp_ExplodeGroup() { return AnswerNil(); }
int Lisp_GetGNameFromEntity() { return AnswerNil(); }
