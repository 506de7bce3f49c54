/*
 * Extends the arrow-head combo box with recently used block names and a last entry for picking a
 * block. The recent names are shared by every such box under a mutex and compared without regard
 * to case. A box copies them into its list when it gets its window; AddRecentArrowHead updates
 * both the shared list and this box.
 */
#include "mfc/acui_userarrow.h"

#include <mutex>

namespace {
std::mutex g_recentMutex;
std::vector<CString>& Recent() {
  static std::vector<CString> recent;
  return recent;
}
}  // namespace

void CAcUiUserArrowHeadComboBox::AddRecentName(const wchar_t* name) {
  if (!name || !*name) return;
  std::lock_guard<std::mutex> lock(g_recentMutex);
  std::vector<CString>& r = Recent();
  for (auto it = r.begin(); it != r.end();)
    it = it->CompareNoCase(name) == 0 ? r.erase(it) : it + 1;
  r.insert(r.begin(), CString(name));
  if (r.size() > static_cast<std::size_t>(kMaxRecent)) r.resize(kMaxRecent);
}

std::vector<CString> CAcUiUserArrowHeadComboBox::RecentNames() {
  std::lock_guard<std::mutex> lock(g_recentMutex);
  return Recent();
}

void CAcUiUserArrowHeadComboBox::ClearRecentNames() {
  std::lock_guard<std::mutex> lock(g_recentMutex);
  Recent().clear();
}

void CAcUiUserArrowHeadComboBox::PreSubclassWindow() {
  CAcUiArrowHeadComboBox::PreSubclassWindow();
  for (const CString& name : RecentNames())
    if (FindArrowHead(name) < 0) AddString(name);
  // Added last, since AddRecentArrowHead puts new names in front of it.
  AddString(kUserArrow);
}

int CAcUiUserArrowHeadComboBox::FindArrowHead(const wchar_t* name) const {
  if (!name) return -1;
  for (int i = 0; i < GetCount(); ++i) {
    CString item;
    GetLBText(i, item);
    if (item.CompareNoCase(name) == 0) return i;
  }
  return -1;
}

int CAcUiUserArrowHeadComboBox::AddRecentArrowHead(const wchar_t* name) {
  if (!name || !*name) return -1;
  AddRecentName(name);
  const int found = FindArrowHead(name);
  if (found >= 0) return found;
  const int user = FindArrowHead(kUserArrow);
  // Inserting at the entry's own position pushes it down by one, so it stays last.
  return user >= 0 ? InsertString(user, name) : AddString(name);
}
