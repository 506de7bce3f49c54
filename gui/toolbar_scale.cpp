// The scale toolbar of both GUIs (bar 5, "尺度"): the drawing's paper size and scale ratio,
// the object-scale buttons.
#include "gui_app.h"
#include "scale_texts.h"
#include "toolbars.h"
#include "tvx_numeric.h"
#include "tvx_pick.h"
#include "tvx_settings.h"

// Callers get a separator that is never empty: the setting is trimmed, and a blank one falls back
// to "/".
CString Tvx_ScaleSeparator() {
  TCHAR sep[64] = L"";
  Tvx_GetCfgCmnStr(L"TvxScSym", sep, L"/");
  CString s(sep);
  s.Trim();
  return s.IsEmpty() ? CString(L"/") : s;
}

namespace {

// Sets *ok to false and returns 0.0 when the variable cannot be read or is not a real, so callers
// must test ok rather than the value.
double ReadReal(const TCHAR* name, bool* ok) {
  resbuf rb{};
  *ok = Tvx_GetVar(name, &rb) == RTNORM && rb.restype == RTREAL;
  return *ok ? rb.resval.rreal : 0.0;
}

}  // namespace

// Returns 1 when the paper size was matched, else 0. If a variable cannot be read, the
// placeholders "?ver" and 1:1 are still stored in the members and the settings.
int CAToolBar5::UpdateScaleDisplay() {
  CString sep = Tvx_ScaleSeparator();
  CString paper = L"?ver";
  CString scale = L"1" + sep + L"1";
  int found = 0;
  bool ok = false;
  double d = ReadReal(L"DIMSCALE", &ok);
  resbuf lim{};
  if (ok && Tvx_GetVar(L"LIMMAX", &lim) == RTNORM) {
    // A zero or negative DIMSCALE counts as 1, which keeps the divisions below valid. With
    // DIMSCALE 50, limits of 21000 by 14850 become 420 by 297.
    if (d <= 1e-8) d = 1.0;
    bool match = false;
    paper = Tvx_PaperSizeText(lim.resval.rpoint[0] / d, lim.resval.rpoint[1] / d, &match);
    found = match ? 1 : 0;
    scale = Tvx_ScaleRatioText(d, sep);
  }
  m_strPaper = paper;
  m_strScale = scale;
  Tvx_SetCfgCurStr(L"TvxPaperSize", paper);
  Tvx_SetCfgCurStr(L"TvxDwgScaleStr", scale);
  return found;
}

bool CAToolBar5::ReadDrawingTexts() {
  bool both = true;
  CString* members[2] = {&m_strPaper, &m_strScale};
  const TCHAR* keys[2] = {L"TvxPaperSize", L"TvxDwgScaleStr"};
  for (int i = 0; i < 2; ++i) {
    TCHAR text[256] = L"";
    Tvx_GetCfgCurStr(keys[i], text, L"*");
    CString value(text);
    if (value.IsEmpty() || value == L"*") {
      members[i]->Empty();
      both = false;
    } else {
      *members[i] = value;
    }
  }
  // The stored ratio may carry the other separator: "1/50" becomes "1:50" when ":" is set.
  // Separators other than these two leave the text alone.
  CString sep = Tvx_ScaleSeparator();
  if (sep == L"/") {
    int at = m_strScale.Find(L':');
    if (at >= 0) m_strScale.SetAt(at, L'/');
  } else if (sep == L":") {
    int at = m_strScale.Find(L'/');
    if (at >= 0) m_strScale.SetAt(at, L':');
  }
  return both;
}

void CAToolBar5::EnableScaleTools(int flag) {
  // Called at every command's start and end: the mask is written again only when the stores or
  // the current document may have changed since it was written.
  static CTvxKeptSetting kept;
  static int keptMask = -1;
  // The mask is the inverse of the flag, 1 meaning disabled; UpdateForDocument inverts it again
  // when reading.
  int mask = flag ? 0 : 1;
  if (!kept.Fresh() || keptMask != mask) {
    Tvx_SetCfgCurInt(L"TvxTbMask", mask);
    kept.Keep();
    keptMask = mask;
  }
  if (!GetSafeHwnd()) return;
  // Enabling is skipped only for the same two windows; a recreated bar or combo has a new handle
  // and is enabled again.
  if (flag && m_hToolsEnabledOn == m_hWnd && m_hComboEnabledOn == m_combo.GetSafeHwnd()) return;
  if (m_combo.GetSafeHwnd()) m_combo.EnableWindow(flag != 0);
  for (int id = 3204; id <= 3206; ++id) EnableButton(id, flag != 0);
  m_hToolsEnabledOn = flag ? m_hWnd : nullptr;
  m_hComboEnabledOn = flag ? m_combo.GetSafeHwnd() : nullptr;
}

void CAToolBar5::OnButton(UINT id) {
  static const TCHAR* kTexts[3] = {L"'Tvx_RefObjSc\n", L"'Tvx_SetObjScVal\n", L"'Tvx_ChkObjSc\n"};
  if (id < 3204 || id > 3206) return;
  Tvx_SendCommandString(kTexts[id - 3204]);
  if (CWinApp* app = acedGetAcadWinApp()) app->OnIdle(0);
}
