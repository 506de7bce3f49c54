// Typed accessors of the settings hub's stores, and the per-document mode flags.
//
// The hub keeps every value as text: integers travel as "%d" text and are read back with a decimal
// conversion that stops at the first character that is not part of a number ("12ab" is 12, "ab" is
// 0); reals as the text of acdbRToS in the drawing's units with LUPREC raised to 4..8; texts through
// buffers of 256 characters (cut at 255). A document argument may be null for the current document.
// With the hub missing every read answers its default (after the stubs' messages) and every write
// is lost (result 0).
#pragma once

#include "host.h"

class AcApDocument;
class AcDbDatabase;

AcApDocument* Tvx_CurDocument();
// The host's working database, or the current document's when none is set.
AcDbDatabase* Tvx_WorkingDatabase();
// Releases a text that the host allocated (acutDelBuffer) and nulls the pointer.
void Tvx_DelBuffer(TCHAR*& text);

// The hub's change count: it moves on with every change of any store, so a value read while it
// stays is still the value. 0 when the hub is missing (then nothing is to be kept).
unsigned Tvx_CfgChangeCount();

// What a caller read of the current document's settings, kept while the stores and the current
// document stay: Fresh() tells whether it still holds; after a new read, Keep() marks it so.
class CTvxKeptSetting {
 public:
  bool Fresh();
  void Keep() {
    m_changes = m_seen;
    m_doc = m_seenDoc;
  }
  void Forget() { m_changes = 0; }

 private:
  unsigned m_changes = 0, m_seen = 0;
  AcApDocument *m_doc = nullptr, *m_seenDoc = nullptr;
};

// Document scope.
int Tvx_GetCfgDocInt(AcApDocument* doc, const TCHAR* key, int def);
int Tvx_SetCfgDocInt(AcApDocument* doc, const TCHAR* key, int value);
int Tvx_SetCfgDocStr(AcApDocument* doc, const TCHAR* key, const TCHAR* text);
double Tvx_GetCfgDocReal(AcApDocument* doc, const TCHAR* key, double def);
int Tvx_SetCfgDocReal(AcApDocument* doc, const TCHAR* key, double value);
int Tvx_GetCfgDocLong(AcApDocument* doc, const TCHAR* key, int def);
int Tvx_DelCfgDoc(AcApDocument* doc, const TCHAR* key);

// Current document.
int Tvx_GetCfgCurInt(const TCHAR* key, int def);
int Tvx_SetCfgCurInt(const TCHAR* key, int value);
// 1 and the value when found; otherwise 0 and the default (an empty text for a null default).
// The text is cut to the `size` characters of out (its end included).
int Tvx_GetCfgCurStr(const TCHAR* key, TCHAR* out, size_t size, const TCHAR* def);
template <size_t N>
int Tvx_GetCfgCurStr(const TCHAR* key, TCHAR (&out)[N], const TCHAR* def) {
  return Tvx_GetCfgCurStr(key, out, N, def);
}
int Tvx_SetCfgCurStr(const TCHAR* key, const TCHAR* text);
double Tvx_GetCfgCurReal(const TCHAR* key, double def);
int Tvx_SetCfgCurReal(const TCHAR* key, double value);
int Tvx_GetCfgCurLong(const TCHAR* key, int def);
int Tvx_DelCfgCur(const TCHAR* key);
// The current document's TvxCurSc: 1 and the text when set, else 0 and an empty text.
int Tvx_GetCurScaleText(TCHAR* out, size_t size);
template <size_t N>
int Tvx_GetCurScaleText(TCHAR (&out)[N]) {
  return Tvx_GetCurScaleText(out, N);
}

// Common store.
int Tvx_GetCfgCmnInt(const TCHAR* key, int def);
// A count of numbered keys: below 0 reads as 0, above `max` (as many as the list or the keys'
// numbering allows) as `max`, so that a hostile count costs no more than a full list.
int Tvx_ClampCount(int count, int max);
int Tvx_GetCfgCmnCount(const TCHAR* key, int max);
int Tvx_SetCfgCmnInt(const TCHAR* key, int value);
// As Tvx_GetCfgCurStr.
int Tvx_GetCfgCmnStr(const TCHAR* key, TCHAR* out, size_t size, const TCHAR* def);
template <size_t N>
int Tvx_GetCfgCmnStr(const TCHAR* key, TCHAR (&out)[N], const TCHAR* def) {
  return Tvx_GetCfgCmnStr(key, out, N, def);
}
int Tvx_SetCfgCmnStr(const TCHAR* key, const TCHAR* text);
double Tvx_GetCfgCmnReal(const TCHAR* key, double def);
int Tvx_SetCfgCmnReal(const TCHAR* key, double value);
int Tvx_GetCfgCmnLong(const TCHAR* key, int def);

// Real to text as the stores keep it: out holds 256 (Buf) or 512 (Cur, unit mode -1) characters.
int Tvx_RealToTextBuf(double value, int unitMode, int precision, TCHAR* out);
int Tvx_RealToTextCur(double value, int precision, TCHAR* out);

// Per-document mode flags (getters: document or null; setters: value first, then document or null).
int Tvx_GetHojoMode(AcApDocument* doc = nullptr);  // TvxHojoMode, default 1
int Tvx_SetHojoMode(int value, AcApDocument* doc = nullptr);
int Tvx_GetIsXYFilter(AcApDocument* doc = nullptr);
int Tvx_SetIsXYFilter(int value, AcApDocument* doc = nullptr);
int Tvx_GetIsAppInt(AcApDocument* doc = nullptr);
int Tvx_SetIsAppInt(int value, AcApDocument* doc = nullptr);
int Tvx_GetIsFrom(AcApDocument* doc = nullptr);
int Tvx_SetIsFrom(int value, AcApDocument* doc = nullptr);
int Tvx_GetFreezeSnapLock(AcApDocument* doc = nullptr);
int Tvx_SetFreezeSnapLock(int value, AcApDocument* doc = nullptr);
int Tvx_GetFreezeOsMode(AcApDocument* doc = nullptr);
int Tvx_SetFreezeOsMode(int value, AcApDocument* doc = nullptr);
int Tvx_GetFreezeHighlight(AcApDocument* doc = nullptr);
int Tvx_SetFreezeHighlight(int value, AcApDocument* doc = nullptr);
int Tvx_GetFreezeDragMode(AcApDocument* doc = nullptr);
int Tvx_SetFreezeDragMode(int value, AcApDocument* doc = nullptr);
// Common SnapLockMode, default 0.
int Tvx_GetSnapLockMode();
int Tvx_SetSnapLockMode(int value);
int Tvx_SetDynSelMode(int value);

// Freezes (1) or releases (0) the running object snap of the current document: 1 stores
// FreezeOsMode 1 and sets OSMODE 0 (the old value is not kept); 0 asks the GUI to restore its
// object snaps and stores FreezeOsMode 0.
void Tvx_FreezeOsMode(int flag);
