// System variables as the parts module's commands read and set them.
#pragma once

#include "host.h"

inline CString Tvx_ReadTextVar(const wchar_t* name) {
  resbuf rb{};
  CString text;
  if (acedGetVar(name, &rb) != RTNORM) return text;
  if (rb.restype == RTSTR && rb.resval.rstring) {
    text = rb.resval.rstring;
    acutDelString(rb.resval.rstring);
  }
  return text;
}

inline int Tvx_ReadIntVar(const wchar_t* name, int def = 0) {
  resbuf rb{};
  if (acedGetVar(name, &rb) != RTNORM) return def;
  if (rb.restype == RTSHORT) return rb.resval.rint;
  if (rb.restype == RTLONG) return static_cast<int>(rb.resval.rlong);
  if (rb.restype == RTSTR && rb.resval.rstring) acutDelString(rb.resval.rstring);
  return def;
}

inline double Tvx_ReadRealVar(const wchar_t* name, double def) {
  resbuf rb{};
  if (acedGetVar(name, &rb) != RTNORM) return def;
  if (rb.restype == RTREAL) return rb.resval.rreal;
  if (rb.restype == RTSTR && rb.resval.rstring) acutDelString(rb.resval.rstring);
  return def;
}

inline void Tvx_SetIntVar(const wchar_t* name, int value) {
  resbuf rb{};
  rb.restype = RTSHORT;
  rb.resval.rint = static_cast<short>(value);
  acedSetVar(name, &rb);
}

inline void Tvx_SetRealVar(const wchar_t* name, double value) {
  resbuf rb{};
  rb.restype = RTREAL;
  rb.resval.rreal = value;
  acedSetVar(name, &rb);
}

inline void Tvx_SetTextVar(const wchar_t* name, const CString& value) {
  resbuf rb{};
  rb.restype = RTSTR;
  rb.resval.rstring = const_cast<wchar_t*>(value.GetString());
  acedSetVar(name, &rb);
}

// The two refusals of the commands on balloons and parts: in-place reference editing and the block
// editor; true after the message when one applies.
inline bool Tvx_RefusedInEditors() {
  if (!Tvx_ReadTextVar(L"REFEDITNAME").IsEmpty()) {
    acutPrintf(L"\n インプレース編集中は実行できません。");
    return true;
  }
  if (Tvx_ReadIntVar(L"BLOCKEDITOR") == 1) {
    acutPrintf(L"\n ブロック編集中は実行できません。");
    return true;
  }
  return false;
}
