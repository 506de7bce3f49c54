// On its own so that a module carrying its own copy of this helper links without a clash.
#include "tvx_framelists.h"

void Tvx_SplitString(const CString& text, const CString& separator, CStringArray& items) {
  items.RemoveAll();
  CString rest = text;
  int at = separator.IsEmpty() ? -1 : rest.Find(separator);
  while (at >= 0) {
    CString item = rest.Left(at);
    item.Trim();
    items.Add(item);
    rest = rest.Mid(at + separator.GetLength());
    at = rest.Find(separator);
  }
  items.Add(rest);
}
