// Fields of button definitions (line-feed separated) and of comma-separated lines.
#include "gui_resources.h"

bool Tvx_SplitFirstField(const TCHAR* line, CString& first, CString& rest) {
  first.Empty();
  rest.Empty();
  CString text(line ? line : L"");
  text.Trim();
  if (text.IsEmpty() || text[0] != L'"') {
    int comma = text.Find(L',');
    if (comma < 0) {
      first = text;
      return false;
    }
    first = text.Left(comma);
    rest = text.Mid(comma + 1);
    return true;
  }
  // The closing quote is one not preceded by another quote (a doubled quote belongs to the field),
  // or the one right after the opening quote.
  for (int at = text.Find(L"\",", 1); at >= 0; at = text.Find(L"\",", at + 1)) {
    if (at == 1 || text[at - 1] != L'"') {
      first = text.Mid(1, at - 1);
      rest = text.Mid(at + 2);
      return true;
    }
  }
  if (text.GetLength() > 1 && text[text.GetLength() - 1] == L'"')
    first = text.Mid(1, text.GetLength() - 2);
  else
    first = text;
  return false;
}
