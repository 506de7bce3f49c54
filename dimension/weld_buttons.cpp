/*
 * Supplies the icons of the welding dialogs and runs the two kinds of button that show them.
 * Loading an icon first makes sure the picture files are registered under the module's ids, then
 * goes through the shared picture loader. A button loads its icons up front, scales them to the
 * monitor and afterwards only switches between them as its symbol number or state changes.
 */
#include "weld_buttons.h"

#include <filesystem>
#include <string>

#include "CTvxDialog.h"
#include "tvx_dlgdpi.h"
#include "tvx_pictures.h"

namespace {

const wchar_t kModule[] = L"TvxFunc5.arx";

// The pictures are the module's own: "Wnnn.BMP" for each icon the dialogs show (the generic symbol
// picture for the numbers none shows), one strip per contour list.
constexpr int kFirstIcon = 430, kLastIcon = 556;

}  // namespace

// The highest icon id serves as the marker: once a file is found for it the whole batch counts as
// registered, so each icon load can call this cheaply.
void Weld_RegisterResources() {
  HINSTANCE inst = GetModuleHandleW(kModule);
  if (!tvx_find_icon_file(inst, kLastIcon).empty()) return;
  const std::string folder = tvx_install_dir() + "/Resource/";
  std::vector<TvxPictureFile> pictures;
  for (int id = kFirstIcon; id <= kLastIcon; ++id) {
    std::string own = "WELD/W" + std::to_string(id) + ".BMP";
    // The error_code form of exists does not throw; a folder that cannot be read simply leads to
    // the generic picture.
    std::error_code missing;
    pictures.push_back({static_cast<UINT>(id), std::filesystem::exists(folder + own, missing) ? own : "WELD/WELDSYM.BMP"});
  }
  // Id 558 gets CONTOUR4.BMP, 559 gets CONTOUR5.BMP and 560 gets CONTOUR6.BMP.
  for (UINT id : {558u, 559u, 560u})
    pictures.push_back({id, "WELD/CONTOUR" + std::to_string(id - 554) + ".BMP", true});
  Tvx_RegisterPictureFiles(inst, pictures);
}

HICON Weld_LoadIcon(int id, int cx, int cy) {
  if (id <= 0) return nullptr;
  Weld_RegisterResources();
  return Tvx_LoadIcon(static_cast<UINT>(id), cx, cy);
}

WeldSymbolEntry Weld_NoSymbolEntry() {
  WeldSymbolEntry entry = {};
  entry.number = kWeldNone;
  entry.name = L"IDI_NOWELD";
  entry.caption = L"記号なし";
  entry.paletteIcon = entry.upperIcon = entry.lowerIcon = kWeldNone;
  entry.buttonId = 20179;
  return entry;
}

// ---- CWeldSymButton --------------------------------------------------------------------------------

CWeldSymButton::~CWeldSymButton() {
  FreeIcons();
}

void CWeldSymButton::FreeIcons() {
  for (auto it = m_icons.rbegin(); it != m_icons.rend(); ++it)
    if (*it) DestroyIcon(*it);
  m_icons.clear();
}

void CWeldSymButton::LoadTable(const WeldSymbolEntry* table, int count, bool upper, int initial) {
  FreeIcons();
  m_pTable = table;
  if (!table) return;
  m_nCount = count;
  m_bUpper = upper;
  for (int i = 0; i < count; ++i) {
    HICON icon = Weld_LoadIcon(upper ? table[i].upperIcon : table[i].lowerIcon);
    if (icon) Tvx_DlgScaleIcon(icon);
    // A failed load is stored as null too, so that m_icons[i] keeps belonging to table[i].
    m_icons.push_back(icon);
  }
  m_nSymbol = initial;
  SelectSymbol(initial);
}

// Looks the number up in the loaded table; an unknown number changes nothing. Before the window
// exists only the entry and icon id are recorded, and no image is set.
void CWeldSymButton::SelectSymbol(int number) {
  if (!m_pTable || static_cast<int>(m_icons.size()) != m_nCount) return;
  for (int i = 0; i < m_nCount; ++i) {
    if (m_pTable[i].number != number) continue;
    m_entry = m_pTable[i];
    m_nSymbol = number;
    m_nIconId = m_bUpper ? m_entry.upperIcon : m_entry.lowerIcon;
    if (m_hWnd) {
      SetImage(m_icons[i]);
      Invalidate();
    }
    return;
  }
}

// ---- CWeldSwitchingButton ----------------------------------------------------------------------------

BEGIN_MESSAGE_MAP(CWeldSwitchingButton, CMFCButton)
ON_CONTROL_REFLECT_EX(BN_CLICKED, &CWeldSwitchingButton::OnClicked)
END_MESSAGE_MAP()

CWeldSwitchingButton::~CWeldSwitchingButton() {
  if (m_hOff) DestroyIcon(m_hOff);
  if (m_hOn) DestroyIcon(m_hOn);
}

void CWeldSwitchingButton::SetIcons(int off, int on) {
  m_nOffId = off;
  m_nOnId = on;
  m_hOff = Weld_LoadIcon(off);
  if (m_hOff) Tvx_DlgScaleIcon(m_hOff);
  m_hOn = Weld_LoadIcon(on);
  if (m_hOn) Tvx_DlgScaleIcon(m_hOn);
}

void CWeldSwitchingButton::Refresh() {
  if (!m_hWnd) return;
  // Only state 1 shows the "on" icon; if the wanted icon failed to load, the previous image stays.
  if (HICON icon = m_nState == 1 ? m_hOn : m_hOff) SetImage(icon);
  Invalidate();
}

void CWeldSwitchingButton::SetState(int state) {
  m_nState = state;
  Refresh();
}

// The parent dialog reads the new state from the same click.
BOOL CWeldSwitchingButton::OnClicked() {
  m_nState = m_nState ? 0 : 1;
  Refresh();
  // FALSE lets the reflected click go on to the parent, which is why the state is switched before
  // returning.
  return FALSE;
}
