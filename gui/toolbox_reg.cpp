// The tool box's registry records: user sets, tab records, button definitions and tab colours.
#include "toolbox_reg.h"

#include <cstdlib>
#include <cwchar>
#include <vector>

#include "db/dbcolor.h"
#include "tvx_bind.h"
#include "tvx_cstexports.h"
#include "tvx_regkey.h"
#include "tvx_settings.h"
#include "win/registry.h"

const TCHAR* const kTvxSeparatorDef = L"3\n_SEP_\n_SEP_\n_SEP_\n_SEP_";
const TCHAR* const kTvxCancelDef = L"3\nTB_709.BMP\nｷｬﾝｾﾙ\nAutoCADにｷｬﾝｾﾙｺﾏﾝﾄﾞを送る\n^C^C^C";

namespace {

const TCHAR* const kDefaultCaptions[8] = {L"下書･上書", L"作成",      L"編集",     L"文字･情報",
                                          L"寸法",      L"便利･実用", L"ファイル", L"設定"};

const int kColorSets[4][kTvxToolTabs] = {
    {10, 40, 70, 100, 130, 160, 190, 220, 250, 26, 0, 0, 0, 0, 0, 0},
    {36, 56, 59, 119, 120, 150, 135, 135, 135, 135, 0, 0, 0, 0, 0, 0},
    {75, 95, 96, 105, 106, 115, 126, 126, 126, 126, 0, 0, 0, 0, 0, 0},
    {240, 50, 90, 109, 129, 145, 206, 206, 206, 206, 0, 0, 0, 0, 0, 0},
};

// Commands that act on the objects selected before the button press.
const TCHAR* const kPreselectCommands[] = {
    L"TVX_MIRRORC", L"TVX_ROTATEC", L"TVX_COPY",   L"TVX_ARRAY", L"TVX_MIRRORM",  L"TVX_ROTATEM",
    L"TVX_MOVE",    L"TVX_MEDITR",  L"TVX_MEDITA", L"TVX_SCALE", L".EXPLODE",     L".ERASE",
    L"TVX_DELDUP",  L"TVX_STRCH",   L".LIST",      L"TVX_JOIN",  L"TVX_TEXTEDIT", L"TVX_TXED",
    L"TVX_TRIM",    L"TVX_EXTEND",  L"PROPERTIES", L".U",        L".REDO"};

CString SettingsKey() {
  return Tvx_GetProfileRegKey() + L"\\Settings";
}

// Reads a text value into a buffer of 256 characters; a value that does not fit is refused.
bool ReadText(CTvxRegKey& key, const TCHAR* name, CString& out) {
  TCHAR buffer[256] = {};
  if (!key.GetString(name, buffer)) return false;
  buffer[255] = L'\0';
  out = buffer;
  return true;
}

int StripPairs(CString& text, const TCHAR* pair) {
  int n = 0;
  while (text.GetLength() >= 2 && text.Left(2) == pair) {
    text = text.Mid(2);
    ++n;
  }
  return n;
}

}  // namespace

// ---------------------------------------------------------------------------------------------
// Definitions.

CString Tvx_ButtonField(const TCHAR* definition, int index) {
  if (!definition || index < 0) return CString();
  const TCHAR* p = definition;
  for (int i = 0; i < index; ++i) {
    p = wcschr(p, L'\n');
    if (!p) return CString();
    ++p;
  }
  const TCHAR* end = wcschr(p, L'\n');
  int len = end ? static_cast<int>(end - p) : static_cast<int>(wcslen(p));
  if (len > kTvxFieldMax) len = kTvxFieldMax;
  return CString(p, len);
}

bool Tvx_IsSeparatorDef(const TCHAR* definition) {
  return definition && wcsncmp(definition, L"3\n_SEP_", 7) == 0;
}

int Tvx_DispatchMode(const TCHAR* definition) {
  if (!definition || !*definition) return 2;
  CString macro = Tvx_ButtonField(definition, 4);
  macro.Trim(L' ');
  macro.MakeUpper();
  int space = macro.Find(L' ');
  if (space >= 0) macro = macro.Left(space);
  int stripped = StripPairs(macro, L"^3");
  stripped += StripPairs(macro, L"^C");
  int mode = stripped > 0 ? 0 : 2;
  for (const TCHAR* cmd : kPreselectCommands) {
    if (macro.CompareNoCase(cmd) == 0) return -2;
  }
  return mode;
}

// ---------------------------------------------------------------------------------------------
// User sets and captions.

CString Tvx_GetUserSetKey(int create) {
  DWORD current = static_cast<DWORD>(-1);
  {
    CTvxRegKey key;
    if (key.Open(SettingsKey(), 0)) current = key.GetDword(L"Current", static_cast<DWORD>(-1));
  }
  if (current >= 100) {
    if (!create) return CString();
    CTvxRegKey key;
    if (key.Open(SettingsKey(), 1)) key.SetDword(L"Current", 0);
    current = 0;
  }
  CString path;
  path.Format(L"%s\\Settings\\User%02d", Tvx_GetProfileRegKey().GetString(), static_cast<int>(current));
  return path;
}

void Tvx_StoreGuiWindow(HWND window) {
  CTvxRegKey key;
  if (window && key.Open(SettingsKey(), 1))
    key.SetDword(L"HWND", static_cast<DWORD>(reinterpret_cast<ULONG_PTR>(window)));
}

void Tvx_ForgetGuiWindow(HWND window) {
  CTvxRegKey key;
  if (!window || !key.Open(SettingsKey(), 1)) return;
  if (key.GetDword(L"HWND", 0) == static_cast<DWORD>(reinterpret_cast<ULONG_PTR>(window))) key.DeleteValue(L"HWND");
}

int Tvx_GetTabLot() {
  CString setKey = Tvx_GetUserSetKey(0);
  CTvxRegKey key;
  if (setKey.IsEmpty() || !key.Open(setKey, 0)) return 7;
  DWORD lot = key.GetDword(L"TabLot", 8);
  return lot > static_cast<DWORD>(kTvxToolTabs) ? kTvxToolTabs : static_cast<int>(lot);
}

int Tvx_TabCaptionIndex(const TCHAR* caption) {
  if (!caption) return kTvxNoCaptionIndex;
  for (int i = 0; i < 8; ++i) {
    if (wcscmp(caption, kDefaultCaptions[i]) == 0) return i;
  }
  return kTvxNoCaptionIndex;
}

const TCHAR* Tvx_DefaultTabCaption(int index) {
  return (index >= 0 && index < 8) ? kDefaultCaptions[index] : nullptr;
}

void Tvx_GetTabColorSet(int set, int out[kTvxToolTabs]) {
  if (set < 0) set = 0;
  if (set > 3) set = 3;
  for (int i = 0; i < kTvxToolTabs; ++i) out[i] = kColorSets[set][i];
}

// ---------------------------------------------------------------------------------------------
// Tab colours.

void Tvx_GetTabColorsOfSet(int set, COLORREF outer[kTvxToolTabs], COLORREF inner[kTvxToolTabs]) {
  int indices[kTvxToolTabs];
  Tvx_GetTabColorSet(set, indices);
  const CColorTable& table = Tvx_ColorTable();
  for (int i = 0; i < kTvxToolTabs; ++i) table.GetTabColors(indices[i], &outer[i], &inner[i]);
}

// ---------------------------------------------------------------------------------------------
// Tab records.

int CToolCmdRecord::LoadButtons(const CString* knownSetKey) {
  m_defs.RemoveAll();
  m_bEnabled = 0;
  m_bWriteBack = 0;
  m_shortName.Empty();
  CString setKey = knownSetKey ? *knownSetKey : Tvx_GetUserSetKey(0);
  m_keyPath.Empty();
  if (!setKey.IsEmpty()) m_keyPath.Format(L"%s\\Tab%02d\\", setKey.GetString(), m_nTab);

  CTvxRegKey key;
  if (m_keyPath.IsEmpty() || !key.Open(m_keyPath, 0)) return 0;
  m_bEnabled = key.GetDword(L"Enabled", 0) != 0;
  if (!m_bEnabled) return 1;

  const CColorTable& table = Tvx_ColorTable();
  int color = static_cast<int>(key.GetDword(L"Color", 0));
  COLORREF outer = 0, inner = 0;
  // A stored index whose colours lie outside the table takes the default index 0.
  if (!table.GetTabColors(color, &outer, &inner)) table.GetTabColors(0, &outer, &inner);
  DWORD pal = key.GetDword(L"PalOuter", kTvxPalNotSet);
  m_outer = pal == kTvxPalNotSet ? outer : pal;
  pal = key.GetDword(L"PalInner", kTvxPalNotSet);
  m_inner = pal == kTvxPalNotSet ? inner : pal;

  CString caption;
  if (ReadText(key, L"TabText", caption)) {
    m_caption = caption.Left(kTvxCaptionMax);
    UpdateCaptionIndex();
  }

  DWORD lot = key.GetDword(L"BtnLot", 0);
  int wanted = lot > static_cast<DWORD>(kTvxToolButtons) ? kTvxToolButtons : static_cast<int>(lot);
  for (int i = 0; i < wanted; ++i) {
    CString name, def;
    name.Format(L"Btn%02d", i);
    if (!ReadText(key, name, def)) break;
    m_defs.Add(def);
  }
  int read = GetCount();
  // The short product name is asked for only when a definition carries the product word.
  for (int i = 0; i < read; ++i) {
    if (m_defs[i].Find(TVX_PRODUCT_WORD) < 0) continue;
    if (m_shortName.IsEmpty()) m_shortName = thunk_getTvxShortProductName();
    if (m_shortName.IsEmpty()) break;
    CString def = m_defs[i];
    def.Replace(TVX_PRODUCT_WORD, m_shortName);
    m_defs.SetAt(i, def);
  }
  while (GetCount() < 2) m_defs.Add(kTvxCancelDef);
  // Written back only when the whole record was read: a record cut short by a missing or unreadable
  // definition would otherwise lose the definitions after it.
  m_bWriteBack = (read > 0 && static_cast<DWORD>(read) == lot) ? 1 : 0;
  return read > 0 ? 1 : 0;
}

int CToolCmdRecord::WriteBack() {
  if (!m_bWriteBack || m_keyPath.IsEmpty() || !m_bEnabled || GetCount() < 2) return 0;
  TvxRegistryGroup writes;  // the tab's record written whole, in one commit
  CTvxRegKey key;
  if (!key.Open(m_keyPath, 1)) return 0;
  int ok = key.SetDword(L"PalOuter", m_outer);
  ok &= key.SetDword(L"PalInner", m_inner);
  ok &= key.SetString(L"TabText", m_caption.Left(kTvxCaptionMax));
  ok &= key.SetDword(L"BtnLot", static_cast<DWORD>(GetCount()));
  ok &= key.SetDword(L"Enabled", 1);
  for (int i = 0; i < GetCount(); ++i) {
    CString name, def = m_defs[i];
    name.Format(L"Btn%02d", i);
    if (!m_shortName.IsEmpty()) def.Replace(m_shortName, TVX_PRODUCT_WORD);
    ok &= key.SetString(name, def);
  }
  return ok ? 1 : 0;
}

void CToolCmdRecord::ComputeModes() {
  int n = GetCount() < kTvxToolButtons ? GetCount() : kTvxToolButtons;
  for (int i = 0; i < n; ++i) m_modes[i] = Tvx_DispatchMode(m_defs[i]);
}

int CToolCmdRecord::UpdateCaptionIndex() {
  return m_captionIndex = Tvx_TabCaptionIndex(m_caption);
}

// ---------------------------------------------------------------------------------------------
// First set-up and dispatch modes.

int thunk_tvx_initRegBtn(int mode, int slot, int captionIndex, int force) {
  auto fn = Tvx_Bind<PFN_dll_tvx_initRegBtn>(L"TvxCst.arx", "dll_tvx_initRegBtn", nullptr);
  return fn ? fn(mode, slot, captionIndex, force) : 0;
}

int thunk_tvx_customBtn(HWND window, int tab) {
  auto fn = Tvx_Bind<PFN_dll_tvx_customBtn>(L"TvxCst.arx", "dll_tvx_customBtn", nullptr);
  return fn ? fn(window, tab) : 0;
}

int thunk_tvx_customProf(HWND window) {
  auto fn = Tvx_Bind<PFN_dll_tvx_customProf>(L"TvxCst.arx", "dll_tvx_customProf", nullptr);
  return fn ? fn(window) : 0;
}

int Tvx_ApplyFileAndStretchModes() {
  int changed = 0;
  if (auto fileMode = Tvx_Bind<PFN_dll_tvx_changefilemode>(L"TvxCst.arx", "dll_tvx_changefilemode", nullptr))
    changed |= fileMode(!Tvx_GetCfgCmnInt(L"TvxFileMode", 0));
  if (auto strMode = Tvx_Bind<PFN_dll_tvx_changestrmode>(L"TvxCst.arx", "dll_tvx_changestrmode", nullptr))
    changed |= strMode(!Tvx_GetCfgCmnInt(L"TvxStretchMode", 0));
  return changed ? 1 : 0;
}

void Tvx_InitToolBoxTabs(int mode, CToolCmdRecord* const panels[kTvxToolTabs]) {
  if (mode == 1) {
    if (!panels) return;
    for (int t = 0; t < kTvxToolTabs; ++t) {
      if (panels[t]) panels[t]->ComputeModes();
    }
    return;
  }
  if (mode != 0) return;
  CString setKey = Tvx_GetUserSetKey(0);
  if (setKey.IsEmpty()) setKey = Tvx_GetUserSetKey(1);
  {
    CTvxRegKey key;
    if (key.Open(setKey, 0) && key.GetDword(L"InitAllTab", 0) != 0) return;
  }
  // Each tab is written in one commit (the first call loads the customisation module, which may
  // show a message).
  for (int slot = 0; slot < 8; ++slot) thunk_tvx_initRegBtn(0, slot, slot, 1);
  TvxRegistryGroup writes;
  CTvxRegKey key;
  if (!key.Open(setKey, 1)) return;
  key.SetDword(L"InitAllTab", 1);
  key.SetDword(L"TabLot", 8);
  CString name;
  name.Format(L"初期設定%02d", _wtoi(setKey.Right(2)) + 1);
  key.SetString(L"Name", name);
}
