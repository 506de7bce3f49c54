// Text helpers of the module and the reading of the assignment text: no drawing, no registry.
#include "drn_module.h"

namespace {
// Longest text a registry value or field buffer holds.
constexpr int kMaxText = 255;
}  // namespace

// ---- Texts -----------------------------------------------------------------------------------

CString Tvx_GetField(const TCHAR* text, int index, TCHAR separator) {
  if (!text || !*text || index < 0) return CString();
  const TCHAR* p = text;
  for (int skipped = 0; skipped < index; ++skipped) {
    p = wcschr(p, separator);
    if (!p) return CString();
    ++p;
  }
  const TCHAR* end = wcschr(p, separator);
  size_t length = end ? static_cast<size_t>(end - p) : wcslen(p);
  // A field longer than the buffers hold is refused rather than cut.
  if (length > static_cast<size_t>(kMaxText)) return CString();
  return CString(std::wstring(p, length).c_str());
}

int Tvx_CountFields(const TCHAR* text, TCHAR separator) {
  if (!text || !*text) return 0;
  int n = 1;
  for (const TCHAR* p = text; *p; ++p)
    if (*p == separator) ++n;
  return n;
}

CString Tvx_GetFileTitle(const TCHAR* path) {
  if (!path) return CString();
  std::wstring s = path;
  size_t slash = s.find_last_of(L"\\/:");
  if (slash != std::wstring::npos) s.erase(0, slash + 1);
  size_t dot = s.rfind(L'.');
  if (dot != std::wstring::npos) s.erase(dot);
  return CString(s.c_str());
}

bool Tvx_FileExists(const TCHAR* path) {
  if (!path || !*path) return false;
  WIN32_FIND_DATAW data;
  HANDLE h = FindFirstFileW(path, &data);
  if (h == INVALID_HANDLE_VALUE) return false;
  FindClose(h);
  return true;
}

void Atr_ResetRecord(ATR_DT& record) {
  record = ATR_DT();
}

int Atr_SlotCount(const TCHAR* assignText) {
  int n = Tvx_CountFields(assignText, L',') - 1;
  if (n < 0) n = 0;
  // Slots beyond the last numbered value would be written where no clearing reaches them.
  return std::min(n, kDrnMaxSlots);
}

void Atr_AssignSlots(const CString& assignText, std::vector<ATR_DT>& records) {
  for (ATR_DT& r : records) r.slot = -1;
  int n = Atr_SlotCount(assignText);
  for (int k = 0; k < n; ++k) {
    CString tag = Tvx_GetField(assignText, k + 1, L',');
    if (tag.IsEmpty()) continue;
    for (ATR_DT& r : records) {
      if (r.slot == -1 && r.tag == tag) {
        r.slot = k;
        break;
      }
    }
  }
}

std::wstring Atr_TextAfterHeader(const std::wstring& comments, const std::wstring& header) {
  if (header.empty() || comments.compare(0, header.size(), header) != 0) return comments;
  return comments.substr(std::min(comments.size(), header.size() + 2));
}
