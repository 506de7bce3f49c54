/*
 * Lists colours in a combo box and keeps a short list of recent colours for every such box. The
 * colour of an entry sits in m_colors at the entry's position, so entries are added through
 * AddColorEntry, which updates both. The recent list is guarded by a mutex and handed out as a
 * copy. A box reads it when it gets its window and does not follow later changes.
 */
#include "mfc/acui_truecolor.h"

#include <algorithm>
#include <mutex>

namespace {
std::mutex g_recentMutex;
std::vector<AcCmColor>& Recent() {
  static std::vector<AcCmColor> recent;
  return recent;
}
}  // namespace

void CAcUiTrueColorComboBox::AddRecentColor(const AcCmColor& color) {
  std::lock_guard<std::mutex> lock(g_recentMutex);
  std::vector<AcCmColor>& r = Recent();
  // Removing an equal colour first moves it to the front instead of listing it twice: A, B, C, D
  // plus C gives C, A, B, D.
  r.erase(std::remove(r.begin(), r.end(), color), r.end());
  r.insert(r.begin(), color);
  if (r.size() > static_cast<std::size_t>(kMaxRecent)) r.resize(kMaxRecent);
}

std::vector<AcCmColor> CAcUiTrueColorComboBox::RecentColors() {
  std::lock_guard<std::mutex> lock(g_recentMutex);
  return Recent();
}

void CAcUiTrueColorComboBox::ClearRecentColors() {
  std::lock_guard<std::mutex> lock(g_recentMutex);
  Recent().clear();
}

int CAcUiTrueColorComboBox::AddColorEntry(const AcCmColor& color) {
  int at = AddString(color.colorNameForDisplay().c_str());
  if (at < 0) return at;
  // The box chooses the position, and the clamp keeps the insertion inside the vector.
  m_colors.insert(m_colors.begin() + std::min<std::ptrdiff_t>(at, static_cast<std::ptrdiff_t>(m_colors.size())), color);
  return at;
}

void CAcUiTrueColorComboBox::PreSubclassWindow() {
  CComboBox::PreSubclassWindow();
  ResetContent();
  m_colors.clear();
  AcCmColor c;
  c.setColorIndex(256);
  AddColorEntry(c);
  c.setColorIndex(0);
  AddColorEntry(c);
  for (int i = 1; i <= 7; ++i) {
    c.setColorIndex(static_cast<Adesk::UInt16>(i));
    AddColorEntry(c);
  }
  for (const AcCmColor& r : RecentColors())
    if (FindColor(r) < 0) AddColorEntry(r);
}

int CAcUiTrueColorComboBox::FindColor(const AcCmColor& color) const {
  for (std::size_t i = 0; i < m_colors.size(); ++i)
    if (m_colors[i] == color) return static_cast<int>(i);
  return -1;
}

void CAcUiTrueColorComboBox::SetColor(const AcCmColor& color) {
  int at = FindColor(color);
  if (at < 0) at = AddColorEntry(color);
  SetCurSel(at);
}

AcCmColor CAcUiTrueColorComboBox::GetColor() const {
  int sel = GetCurSel();
  if (sel < 0 || sel >= static_cast<int>(m_colors.size())) return AcCmColor();
  return m_colors[static_cast<std::size_t>(sel)];
}

void CAcUiTrueColorComboBox::SetColorIndex(int index) {
  // The range is checked before the cast to 16 bits, where 65537 would turn into 1.
  if (index < 0 || index > 256) return;
  AcCmColor c;
  c.setColorIndex(static_cast<Adesk::UInt16>(index));
  SetColor(c);
}
