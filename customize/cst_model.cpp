// The registry walks over the user sets: the current set, the one-time upgrade of stored buttons,
// the removal of the drawing-management buttons and the file and stretch modes.
#include "cst_module.h"
#include "tvx_lines.h"
#include "tvx_regkey.h"
#include "tvx_settings.h"

namespace {

// The button values of a tab key, Btn00 up to BtnLot (unreadable values are empty).
std::vector<CString> ReadButtons(HKEY tab, int count) {
  std::vector<CString> out(static_cast<size_t>(count));
  for (int i = 0; i < count; ++i) {
    CString name;
    name.Format(L"Btn%02d", i);
    Tvx_ReadText(tab, name, out[static_cast<size_t>(i)]);
  }
  return out;
}

CString UserSetKey(int set) {
  CString path;
  path.Format(L"%s\\Settings\\User%02d", Tvx_GetProfileRegKey().GetString(), set);
  return path;
}

// Calls fn(tab key, set number) for each tab below TabLot of every existing user set 00..09.
template <class Fn>
void ForEachTab(Fn fn) {
  for (int set = 0; set < kCstUserSets; ++set) {
    CString setKey = UserSetKey(set);
    int tabs = 0;
    {
      CTvxRegKey user;
      if (!user.Open(setKey, 0)) continue;
      tabs = Tvx_ReadCount(user.GetHandle(), L"TabLot", kCstTabs);
    }
    for (int t = 0; t < tabs; ++t) {
      CString tabKey;
      tabKey.Format(L"%s\\Tab%02d", setKey.GetString(), t);
      CTvxRegKey tab;
      if (!tab.Open(tabKey, 1)) continue;
      fn(tab, set);
    }
  }
}

// A mode switch over every stored button; 1 when a definition changed.
int SwitchButtons(bool (*rewrite)(const CString&, int, CString&), int flag) {
  int changed = 0;
  ForEachTab([&](CTvxRegKey& tab, int) {
    int count = Tvx_ReadCount(tab.GetHandle(), L"BtnLot", kCstButtons);
    for (int i = 0; i < count; ++i) {
      CString name, def, out;
      name.Format(L"Btn%02d", i);
      if (!Tvx_ReadText(tab.GetHandle(), name, def) || !rewrite(def, flag, out) || out == def) continue;
      if (tab.SetString(name, out)) changed = 1;
    }
  });
  return changed;
}

struct AppendRow {
  const TCHAR* caption;
  const TCHAR* command;
  int number;
};
// Buttons that later versions added to the standard tabs, in the order they are offered.
const AppendRow kAppendRows[] = {
    {L"作成", L"TVX_BHAT", 215},          {L"作成", L"TVX_PARA1", 216},        {L"作成", L"TVX_PARA2", 217},
    {L"作成", L"TVX_PERP1", 218},         {L"作成", L"TVX_PERP2", 219},        {L"作成", L"TVX_HLINE", 220},
    {L"作成", L"TVX_VLINE", 221},         {L"作成", L"TVX_ALINE", 222},        {L"編集", L"TVX_DELDUP", 325},
    {L"文字･情報", L"TVX_CHTEXT", 409},   {L"文字･情報", L"TVX_TXTSPC", 410},  {L"文字･情報", L"TVX_DIST", 411},
    {L"文字･情報", L"TVX_PDIST", 412},    {L"寸法", L"TVX_CHDIM", 518},        {L"寸法", L"TVX_DIMPAR", 519},
    {L"ファイル", L"TVX_FCONV", 616},     {L"寸法", L"TVX_SETLEADER", 520},    {L"編集", L"TVX_SPMLMOD", 331},
    {L"文字･情報", L"TVX_EDIST", 417},    {L"文字･情報", L"TVX_INERTIA", 418}, {L"ファイル", L"TVX_DSGCEN", 623},
    {L"寸法", L"TVX_EDITDIM", 521},       {L"寸法", L"TVX_WELDSYM", 522},      {L"寸法", L"TVX_WELDMOD", 523},
    {L"寸法", L"TVX_BALLOONEDIT", 524},
};

}  // namespace

CString Tvx_CstSettingsKey() {
  return Tvx_GetProfileRegKey() + L"\\Settings";
}

CString Tvx_GetCurrentUserKey(int create) {
  CString result;
  {
    CTvxRegKey key;
    if (key.Open(Tvx_CstSettingsKey(), 0)) {
      DWORD current = key.GetDword(L"Current", static_cast<DWORD>(-1));
      if (current < 100) result = UserSetKey(static_cast<int>(current));
    }
  }
  if (create && result.IsEmpty()) {
    {
      CTvxRegKey key;
      if (key.Open(Tvx_CstSettingsKey(), 1)) key.SetDword(L"Current", 0);
    }
    result = UserSetKey(0);
    CTvxRegKey user;
    if (user.Open(result, 1)) {
      CString name;
      name.Format(L"初期設定%02d", 1);
      user.SetString(L"Name", name);
    }
  }
  return result;
}

int Tvx_ReadCount(HKEY key, const TCHAR* name, int limit) {
  DWORD value = 0, type = 0, size = sizeof(value);
  if (!key || RegQueryValueExW(key, name, nullptr, &type, reinterpret_cast<BYTE*>(&value), &size) != ERROR_SUCCESS ||
      type != REG_DWORD || size != sizeof(value))
    return 0;
  int n = static_cast<int>(value);
  if (n < 0) return 0;
  return n > limit ? limit : n;
}

bool Tvx_ReadText(HKEY key, const TCHAR* name, CString& out) {
  if (!key) return false;
  // Most texts fit this buffer and take one query; a longer one is read again at its own size.
  wchar_t text[512] = {};
  DWORD type = 0, size = sizeof text - sizeof(wchar_t);
  LONG r = RegQueryValueExW(key, name, nullptr, &type, reinterpret_cast<BYTE*>(text), &size);
  if (r == ERROR_SUCCESS) {
    if (type != REG_SZ && type != REG_EXPAND_SZ) return false;
    out = text;
    return true;
  }
  if (r != ERROR_MORE_DATA || (type != REG_SZ && type != REG_EXPAND_SZ)) return false;
  std::vector<wchar_t> buffer(size / sizeof(wchar_t) + 1, L'\0');
  size = static_cast<DWORD>((buffer.size() - 1) * sizeof(wchar_t));
  if (RegQueryValueExW(key, name, nullptr, &type, reinterpret_cast<BYTE*>(buffer.data()), &size) != ERROR_SUCCESS)
    return false;
  out = buffer.data();
  return true;
}

int Tvx_UpgradeQuickTabButtons() {
  {
    // A profile without the GUI's model has nothing to upgrade; the first default tabs mark it.
    CTvxRegKey settings;
    if (!settings.Open(Tvx_CstSettingsKey(), 0)) return 0;
    if (settings.GetDword(L"Version", 0) >= kCstModelVersion) return 0;
  }
  {
    CTvxRegKey settings;
    if (!settings.Open(Tvx_CstSettingsKey(), 1) || !settings.SetDword(L"Version", kCstModelVersion)) return 0;
  }
  CMyResource* resource = Tvx_CstResource();
  const int fileMode = Tvx_GetCfgCmnInt(L"TvxFileMode", 0);
  int rewritten = 0;
  int usedSet = -1;
  bool used[std::size(kAppendRows)] = {};
  ForEachTab([&](CTvxRegKey& tab, int set) {
    if (set != usedSet) {
      usedSet = set;
      for (bool& u : used) u = false;
    }
    HKEY h = tab.GetHandle();
    int count = Tvx_ReadCount(h, L"BtnLot", kCstButtons);
    std::vector<CString> buttons = ReadButtons(h, count);
    for (int i = 0; i < count; ++i) {
      CString out;
      if (!Tvx_UpgradeDefinition(buttons[static_cast<size_t>(i)], fileMode, out)) continue;
      CString name;
      name.Format(L"Btn%02d", i);
      if (tab.SetString(name, out)) {
        buttons[static_cast<size_t>(i)] = out;
        ++rewritten;
      }
    }
    CString caption;
    if (!Tvx_ReadText(h, L"TabText", caption) || caption.IsEmpty() || !resource) return;
    int n = count;
    for (size_t r = 0; r < std::size(kAppendRows); ++r) {
      if (caption.CompareNoCase(kAppendRows[r].caption) != 0) continue;
      if (used[r] || n >= kCstButtons) break;
      bool present = false;
      for (const CString& def : buttons)
        if (Tvx_NormalizeMacroCommand(Tvx_GetNthLine(def, 4)) == kAppendRows[r].command) present = true;
      if (present) continue;
      // Without the GUI's text for it there is no button to add.
      CString def = resource->MakeButtonFromNumber(kAppendRows[r].number);
      if (def.IsEmpty()) continue;
      CString name;
      name.Format(L"Btn%02d", n);
      if (!tab.SetString(name, def)) continue;
      buttons.push_back(def);
      ++n;
      used[r] = true;
    }
    if (n != count) tab.SetDword(L"BtnLot", static_cast<DWORD>(n));
  });
  return rewritten;
}

void Tvx_RemoveDornelButtons() {
  ForEachTab([&](CTvxRegKey& tab, int) {
    HKEY h = tab.GetHandle();
    int count = Tvx_ReadCount(h, L"BtnLot", kCstButtons);
    std::vector<CString> list;
    for (int i = 0; i < count; ++i) {
      CString name, def;
      name.Format(L"Btn%02d", i);
      if (Tvx_ReadText(h, name, def)) list.push_back(def);
    }
    if (!Tvx_RemoveDornelFromList(list)) return;
    // The kept list first: a failed write leaves the tail where it was.
    bool ok = true;
    for (size_t k = 0; k < list.size(); ++k) {
      CString name;
      name.Format(L"Btn%02d", static_cast<int>(k));
      ok = tab.SetString(name, list[k]) && ok;
    }
    if (!ok) return;
    for (int k = static_cast<int>(list.size()); k < count; ++k) {
      CString name;
      name.Format(L"Btn%02d", k);
      tab.DeleteValue(name);
    }
  });
}

int Tvx_ChangeFileMode(int flag) {
  return SwitchButtons(&Tvx_FileModeDefinition, flag);
}

int Tvx_ChangeStretchMode(int flag) {
  return SwitchButtons(&Tvx_StretchModeDefinition, flag);
}
