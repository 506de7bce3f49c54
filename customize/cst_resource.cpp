// The image-source object: the sources of button images and texts, the definitions made from the
// catalogue and the default tabs written from it.
#include "cst_module.h"
#include "tvx_bind.h"
#include "tvx_colortable.h"
#include "tvx_lines.h"
#include "tvx_regkey.h"
#include "win/registry.h"
#include "win/registry_tree.h"

namespace {

// A new tab without catalogue content holds two cancel buttons.
constexpr int kFirstNewSource = 8;

// The colours a tab slot takes by default: colour number, heading and inner colour.
struct SlotColors {
  int color;
  DWORD outer, inner;
};

SlotColors DefaultColors(int slot) {
  SlotColors c{Tvx_DefaultTabColor(slot), 0, 0};
  const CColorTable& table = Tvx_ColorTable();
  COLORREF outer = 0, inner = 0;
  table.GetEntry(c.color, &outer);
  table.GetEntry((c.color + 2) & 0xFE, &inner);
  c.outer = outer;
  c.inner = inner;
  return c;
}

}  // namespace

CMyResource::CMyResource() {
  Tvx_FindImageSources(m_sources);
  if (m_sources.loaded) {
    Tvx_ColorTable();
    m_bReady = 1;
  } else {
    Tvx_CstMessage(L"AutoCAD のﾘｿｰｽが見つかりません.");
  }
}

CMyResource::~CMyResource() {
  for (auto& group : m_sources.modules)
    for (HMODULE& m : group) m = nullptr;
}

CString CMyResource::ButtonText(int number) const {
  HMODULE gui = GuiModule();
  TCHAR text[512] = L"";
  if (!gui || LoadStringW(gui, static_cast<UINT>(2000 + number), text, 512) <= 0) return CString();
  return text;
}

CString CMyResource::MakeButtonFromRecord(const CstCatalogRecord& record) const {
  if (record.number == 0) return L"NULL";
  if (record.number == -1) return kCstSeparatorDef;
  CString text = ButtonText(record.number);
  if (text.Find(L'\n') < 0) return CString();
  CString image;
  if (record.image)
    image = record.image;
  else
    image.Format(L"TB_%03d.BMP", record.number);
  CString macro = record.command ? CString(L"^C^C") + record.command : CString(L"^C");
  return L"3\n" + image + L"\n" + Tvx_GetNthLine(text, 1) + L"\n" + Tvx_GetNthLine(text, 0) + L"\n" + macro;
}

CString CMyResource::MakeButtonFromNumber(int number) const {
  CString text = ButtonText(number);
  if (text.Find(L'\n') < 0) return CString();
  const TCHAR* command = Tvx_CatalogCommand(number);
  CString def;
  def.Format(L"3\nTB_%03d.BMP\n", number);
  def += Tvx_GetNthLine(text, 1) + L"\n" + Tvx_GetNthLine(text, 0) + L"\n";
  def += command ? CString(L"^C^C") + command : CString(L"^C");
  return def;
}

void CMyResource::GetCatalogButtons(int tab, std::vector<CString>& out) const {
  for (const CstCatalogRecord& r : Tvx_CatalogRecords(tab, thunk_getDornelSupport() != 0)) {
    CString def = MakeButtonFromRecord(r);
    if (def.IsEmpty()) return;
    if (def == L"NULL") continue;
    out.push_back(def);
  }
}

int CMyResource::InitRegBtn(int layout, int slot, int source, int force) {
  if (!GuiModule() || ImageFolder().IsEmpty()) {
    acutPrintf(L"\nDLL が初期化されていません.");
    return -1;
  }
  if (slot < -1 || slot >= kCstTabs) return 0;
  CString setKey = Tvx_GetCurrentUserKey(0);
  if (!force) {
    CTvxRegKey key;
    if (!setKey.IsEmpty() && key.Open(setKey, 0) && key.GetDword(L"InitAllTab", 0) != 0) return 0;
  }
  CString name;
  {
    CTvxRegKey key;
    if (setKey.IsEmpty() || !key.Open(setKey, 0) || !Tvx_ReadText(key.GetHandle(), L"Name", name))
      name.Format(L"初期設定%02d", _wtoi(setKey.Right(2)) + 1);
  }

  TvxRegistryGroup writes;  // the tabs written in one commit
  int written = 0;
  int first = slot < 0 ? 0 : slot, last = slot < 0 ? kCstTabs - 1 : slot;
  for (int e = first; e <= last; ++e) {
    int g = (slot >= 0 && source != -1) ? source : e;
    // What the slot becomes; nothing is deleted for a slot that is not written.
    bool write = false, drop = false;
    if (slot < 0) {
      write = force && e < 8;
      drop = force && e >= 8;
    } else {
      write = (g >= 0 && g < 8) || (g >= kFirstNewSource && force);
    }
    if (!write && !drop) continue;

    CString userKey = Tvx_GetCurrentUserKey(1);
    CString tabKey;
    tabKey.Format(L"%s\\Tab%02d", userKey.GetString(), e);
    SlotColors colors = DefaultColors(e);
    CString caption;
    if (slot >= 0) {
      CTvxRegKey old;
      if (old.Open(tabKey, 0)) {
        DWORD color = old.GetDword(L"Color", static_cast<DWORD>(-1));
        if (color <= 254) colors.color = static_cast<int>(color);
        const DWORD unset = 0x27FFFFFF;
        DWORD v = old.GetDword(L"PalOuter", unset);
        if (v != unset) colors.outer = v;
        v = old.GetDword(L"PalInner", unset);
        if (v != unset) colors.inner = v;
        if (g >= kFirstNewSource) Tvx_ReadText(old.GetHandle(), L"TabText", caption);
      }
    }
    std::vector<CString> buttons;
    if (write) {
      if (g < 8) {
        GetCatalogButtons(g, buttons);
        caption = Tvx_StandardTabCaption(g);
      } else {
        buttons = {kCstCancelDef, kCstCancelDef};
        if (caption.IsEmpty()) caption = L"新規登録";
      }
    }
    CTvxRegKey user;
    if (!user.Open(userKey, 1)) continue;
    CString sub;
    sub.Format(L"Tab%02d", e);
    LONG gone = RegDeleteTreeW(user.GetHandle(), sub);
    if (!write || (gone != ERROR_SUCCESS && gone != ERROR_FILE_NOT_FOUND)) continue;

    CTvxRegKey tab;
    if (!tab.Open(tabKey, 1)) continue;
    int n = 0;
    int ok = 1;
    for (const CString& def : buttons) {
      CString value;
      value.Format(L"Btn%02d", n++);
      ok &= tab.SetString(value, def);
    }
    ok &= tab.SetDword(L"Color", static_cast<DWORD>(colors.color));
    ok &= tab.SetDword(L"PalOuter", colors.outer);
    ok &= tab.SetDword(L"PalInner", colors.inner);
    ok &= tab.SetDword(L"BtnLot", static_cast<DWORD>(n));
    ok &= tab.SetDword(L"Enabled", n > 0 ? 1 : 0);
    ok &= tab.SetString(L"TabText", caption);
    tab.Close();
    if (!ok) continue;
    user.SetDword(L"InitAllTab", 1);
    ++written;
  }
  if (written > 0) {
    CTvxRegKey settings;
    if (settings.Open(Tvx_CstSettingsKey(), 1)) {
      if (slot < 0 && force) settings.SetDword(L"TabMode", 0);
      // Tabs written from the catalogue are of the current model: a profile whose model starts
      // here (the upgrade found no Settings key) must not be upgraded at the next start.
      if (settings.GetDword(L"Version", 0) < kCstModelVersion) settings.SetDword(L"Version", kCstModelVersion);
    }
    if (slot < 0 && force) {
      CTvxRegKey user;
      if (user.Open(Tvx_GetCurrentUserKey(1), 1)) {
        user.SetDword(L"TabLot", 8);
        user.SetString(L"Name", name.IsEmpty() ? CString(L"user") : name);
      }
    }
  }
  (void)layout;
  return written;
}
