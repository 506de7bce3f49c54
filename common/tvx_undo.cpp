/*
 * Lets a running command split, close or take back its undo steps by sending commands to the host.
 * The UNDOCTL bits decide which commands go out, and the quiet variants bracket them with a local
 * echo value. Tvx_UndoAutoOn and Tvx_UndoAutoRestore form a pair, linked by the flag the caller
 * keeps between them.
 */
#include "tvx_undo.h"

#include "tvx_numeric.h"

namespace {

constexpr int kUndoAuto = 4;
constexpr int kUndoGroupOpen = 8;

int UndoCtl() {
  resbuf rb;
  // An unreadable variable counts as 0, so neither bit is seen and no group is closed or begun.
  if (acedGetVar(L"UNDOCTL", &rb) != RTNORM) return 0;
  if (rb.restype == RTSHORT) return rb.resval.rint;
  if (rb.restype == RTLONG) return static_cast<int>(rb.resval.rlong);
  return 0;
}

void CancelPending() {
  acedCommandS(RTNONE);
}
void Undo(const TCHAR* option) {
  acedCommandS(RTSTR, L"._UNDO", RTSTR, option, RTNONE);
}
void UndoAuto(const TCHAR* onOff) {
  acedCommandS(RTSTR, L"._UNDO", RTSTR, L"A", RTSTR, onOff, RTNONE);
}
void UndoLastStep() {
  acedCommandS(RTSTR, L"U", RTNONE);
}

// With undoctl 12 this sends E and then BE, with 8 only E, with 4 only BE, with 0 nothing.
void NextGroup(int undoctl) {
  if (undoctl & kUndoGroupOpen) Undo(L"E");
  if (undoctl & kUndoAuto) Undo(L"BE");
}

}  // namespace

void Tvx_UndoNextGroup() {
  NextGroup(UndoCtl());
}

int Tvx_UndoNextGroupQuiet() {
  int undoctl = UndoCtl();
  int echo = 1;
  Tvx_SetCmdEcho(&echo, 0);
  NextGroup(undoctl);
  return Tvx_RestoreCmdEcho(echo);
}

void Tvx_UndoEnd() {
  if (!(UndoCtl() & kUndoGroupOpen)) return;
  CancelPending();
  Undo(L"E");
}

void Tvx_UndoEndQuiet() {
  if (!(UndoCtl() & kUndoGroupOpen)) return;
  int echo = 1;
  Tvx_SetCmdEcho(&echo, 0);
  CancelPending();
  Undo(L"E");
  Tvx_RestoreCmdEcho(echo);
}

void Tvx_UndoBack() {
  int undoctl = UndoCtl();
  int echo = 1;
  Tvx_SetCmdEcho(&echo, 0);
  if (undoctl & kUndoGroupOpen) Undo(L"E");
  UndoLastStep();
  Tvx_RestoreCmdEcho(echo);
}

void Tvx_UndoGroupEndAndBack() {
  int echo = 1;
  Tvx_SetCmdEcho(&echo, 0);
  Tvx_UndoEndQuiet();
  // U is sent even when no group was open.
  UndoLastStep();
  Tvx_RestoreCmdEcho(echo);
}

BYTE* Tvx_UndoAutoOn(BYTE* flag) {
  int undoctl = UndoCtl();
  int echo = 1;
  Tvx_SetCmdEcho(&echo, 0);
  BYTE wasOn = (undoctl & kUndoAuto) ? 1 : 0;
  if (!wasOn) UndoAuto(L"ON");
  if (flag) *flag = wasOn;
  Tvx_RestoreCmdEcho(echo);
  return flag;
}

void Tvx_UndoAutoRestore(BYTE flag) {
  if (flag) return;
  int echo = 1;
  Tvx_SetCmdEcho(&echo, 0);
  UndoAuto(L"OF");
  Tvx_RestoreCmdEcho(echo);
}
