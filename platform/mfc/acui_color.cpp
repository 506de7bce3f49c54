/*
 * Lists colour indexes in a combo box and keeps one recent-colour list for the whole process,
 * shared by its instances. Each entry stores its index as item data, and lookups go by that, not
 * by name or position.
 */
#include "mfc/acui_color.h"

#include <algorithm>
#include <mutex>

#include "db/dbcolor.h"

namespace {
// Guards the list returned by Recent(); hold it for as long as the reference is in use.
std::mutex g_recentMutex;
std::vector<int>& Recent() {
  static std::vector<int> recent;
  return recent;
}
bool IsColorIndex(int index) {
  return index >= 0 && index <= 256;
}
}  // namespace

void CAcUiColorComboBox::AddRecentColor(int index) {
  if (!IsColorIndex(index)) return;
  std::lock_guard<std::mutex> lock(g_recentMutex);
  std::vector<int>& r = Recent();
  // Removing the index first moves a repeated colour to the front instead of listing it twice.
  r.erase(std::remove(r.begin(), r.end(), index), r.end());
  r.insert(r.begin(), index);
  if (r.size() > static_cast<std::size_t>(kMaxRecent)) r.resize(kMaxRecent);
}

std::vector<int> CAcUiColorComboBox::RecentColors() {
  std::lock_guard<std::mutex> lock(g_recentMutex);
  // Returns a copy, so callers can loop over it without the lock.
  return Recent();
}

void CAcUiColorComboBox::ClearRecentColors() {
  std::lock_guard<std::mutex> lock(g_recentMutex);
  Recent().clear();
}

int CAcUiColorComboBox::AddColorEntry(int index) {
  AcCmColor c;
  c.setColorIndex(static_cast<Adesk::UInt16>(index));
  const int at = AddString(c.colorNameForDisplay().c_str());
  if (at >= 0) SetItemData(at, static_cast<DWORD_PTR>(index));
  return at;
}

void CAcUiColorComboBox::PreSubclassWindow() {
  CComboBox::PreSubclassWindow();
  ResetContent();
  AddColorEntry(256);
  AddColorEntry(0);
  for (int i = 1; i <= 7; ++i) AddColorEntry(i);
  // Recent colours already among the fixed entries are skipped.
  for (int r : RecentColors())
    if (FindColorIndex(r) < 0) AddColorEntry(r);
}

int CAcUiColorComboBox::FindColorIndex(int index) const {
  for (int i = 0; i < GetCount(); ++i)
    if (static_cast<int>(GetItemData(i)) == index) return i;
  return -1;
}

void CAcUiColorComboBox::SetColorIndex(int index) {
  if (!IsColorIndex(index)) return;
  int at = FindColorIndex(index);
  if (at < 0) at = AddColorEntry(index);
  SetCurSel(at);
}

int CAcUiColorComboBox::GetColorIndex() const {
  const int sel = GetCurSel();
  // With nothing selected the answer is 256, the entry listed first.
  if (sel < 0) return 256;
  return static_cast<int>(GetItemData(sel));
}

void CAcUiColorComboBox::AddRecentColorIndex(int index) {
  if (!IsColorIndex(index)) return;
  AddRecentColor(index);
  if (FindColorIndex(index) < 0) AddColorEntry(index);
}
