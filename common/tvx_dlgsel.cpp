/*
 * Selects a line in a dialog list by invoking the GUI's LISP function with the id as text and the
 * line as a number.
 */
#include "tvx_dlgsel.h"

int TvxDlgSelCmbItem(int id, int line) {
  CString item;
  item.Format(L"%d", id);
  resbuf* args = acutBuildList(RTSTR, L"Tvxads_SelCmbItem", RTSTR, item.GetString(), RTSHORT, line, RTNONE);
  resbuf* result = nullptr;
  int status = acedInvoke(args, &result);
  if (result) acutRelRb(result);
  acutRelRb(args);
  if (status == RTNORM) return 1;
  acutPrintf(L"%s", L"\nError:TvxDlgSelCmbItem()");
  return 0;
}
