// The editors' commands, LISP functions and export.
#include <algorithm>

#include "orn_dimedit.h"
#include "orn_lineedit.h"
#include "orn_module.h"
#include "tvx_bind.h"
#include "tvx_settings.h"

namespace {

const TCHAR kEditorName[] = L"Tvx_Editor";
const TCHAR kDimEditorName[] = L"Tvx_DimEditor";

// Formats a numbered settings key: slot 7 of "TvxEd/Param%02d" gives "TvxEd/Param07".
CString Key(const TCHAR* format, int i) {
  CString key;
  key.Format(format, i);
  return key;
}

// A stored count of the current document: a text that is no number reads as the default.
int StoredCount(const TCHAR* key, int def) {
  TCHAR text[256] = L"";
  return Tvx_GetCfgCurStr(key, text, L"") ? Orn_ParseStoredCount(text, def) : def;
}

}  // namespace

// The number of registered strings to read, 99 when the setting is missing or is no number.
// Callers limit it to kOrnSlots themselves.
int Orn_TextNum() {
  TCHAR text[256] = L"";
  if (!Tvx_GetCfgCmnStr(L"TvxText/TvxTextNum", text, L"99")) return 99;
  return Orn_ParseStoredCount(text, 99);
}

// Runs the line editor on `lines` and changes them only after an accepted end. `built` separates
// the two ways to get false: -1 when the dialog could not be created, 0 when the user declined.
bool Orn_RunLineEditor(std::vector<CString>& lines, const std::vector<CString>& strings, int* built) {
  Orn_EnsureResources();
  // Makes the dialog's resources load from this module; its destructor switches back on return, so
  // it must live through DoModal.
  CAcModuleResourceOverride resources(Orn_Instance());
  CDummyDlg dlg(lines, strings, acedGetAcadFrame());
  INT_PTR rc = dlg.DoModal();
  if (built) *built = rc == -1 ? -1 : 0;
  if (rc == -1 || !dlg.m_bAccepted) return false;
  lines = dlg.m_lines;
  return true;
}

// Takes its lines from the document's settings and writes them back there, one slot per line. Lot
// says how many slots count; without any the command ends and leaves Result untouched.
void Orn_CmdTextEditor() {
  int lot = StoredCount(L"TvxEd/Lot", 0);
  if (lot <= 0) return;
  lot = std::min(lot, kOrnSlots);
  std::vector<CString> lines, strings;
  for (int i = 0; i < lot; ++i) {
    TCHAR text[256] = L"";
    Tvx_GetCfgCurStr(Key(L"TvxEd/Param%02d", i), text, L"");
    lines.push_back(text);
  }
  int count = Tvx_ClampCount(Orn_TextNum(), kOrnSlots);
  for (int i = 0; i < count; ++i) {
    TCHAR text[256] = L"";
    Tvx_GetCfgCmnStr(Key(L"TvxText/Param%02d", i), text, L"");
    strings.push_back(text);
  }
  // Set to 0 before the dialog opens, so that a declined or failed run reads as 0; only an
  // accepted one turns it to 1.
  Tvx_SetCfgCurInt(L"TvxEd/Result", 0);
  if (!Orn_RunLineEditor(lines, strings)) return;
  Tvx_SetCfgCurInt(L"TvxEd/Result", 1);
  for (int i = 0; i < lot; ++i) {
    const CString& line = lines[static_cast<size_t>(i)];
    if (line.GetLength() > kOrnMaxText) {
      acutPrintf(L"\nTvxEdｴﾗｰ:編集結果が 255文字を超えています.");
      // A line that is too long keeps the old text of its slot, while the others are still
      // written.
      continue;
    }
    Tvx_SetCfgCurStr(Key(L"TvxEd/Param%02d", i), line);
  }
}

// Arguments are the number of lines, the number of reference strings, then the lines and the
// strings themselves. A reference count of -1 takes the strings from the settings instead.
int Orn_LispEditor() {
  resbuf* arg = acedGetArgs();
  int counts[2] = {0, 0};
  for (int& count : counts) {
    OrnCount read = Orn_ReadCount(arg, &count);
    if (read == OrnCount::kMissing) {
      acutPrintf(L"TVXｴﾗｰ %s : 引き数が足りません.", kEditorName);
      return RSERR;
    }
    if (read == OrnCount::kWrong) {
      acutPrintf(L"TVXｴﾗｰ %s : 引き数が間違っています.", kEditorName);
      return RSERR;
    }
    // Moves on to the second count and, after the loop, to the first line's text.
    arg = arg->rbnext;
  }
  int n = counts[0], m = counts[1];
  if (n <= 0) {
    acutPrintf(L"TVXｴﾗｰ %s : 編集文字列は1つ以上必要です.", kEditorName);
    return RSERR;
  }
  // Below -1 there is nothing to take from the settings either: no registered strings.
  if (m < -1) m = 0;
  std::vector<CString> lines, strings;
  for (int i = 0; i < n; ++i, arg = arg->rbnext) {
    // The list may end early or hold another type, so each node is tested before its string is
    // read.
    if (!arg || arg->restype != RTSTR) {
      acutPrintf(L"TVXｴﾗｰ %s : %s文字列が足りません.", kEditorName, L"編集");
      return RSERR;
    }
    lines.push_back(arg->resval.rstring ? arg->resval.rstring : L"");
  }
  for (int i = 0; i < m; ++i, arg = arg->rbnext) {
    if (!arg || arg->restype != RTSTR) {
      acutPrintf(L"TVXｴﾗｰ %s : %s文字列が足りません.", kEditorName, L"参照");
      return RSERR;
    }
    strings.push_back(arg->resval.rstring ? arg->resval.rstring : L"");
  }
  if (m == -1) {
    // Without registered strings a message is printed, yet the editor still opens with an empty
    // reference list.
    int count = Orn_TextNum();
    if (count < 1) {
      acutPrintf(L"TVXｴﾗｰ %s : %s文字列がありません.", kEditorName, L"参照");
    } else {
      count = std::min(count, kOrnSlots);
      for (int i = 0; i < count; ++i) {
        TCHAR text[256] = L"";
        Tvx_GetCfgCurStr(Key(L"TvxText/Param%02d", i), text, L"?");
        CString s = text;
        s.Trim();
        if (!s.IsEmpty()) strings.push_back(s);
      }
    }
  }
  int built = 0;
  bool accepted = Orn_RunLineEditor(lines, strings, &built);
  if (built == -1) {
    acutPrintf(L"TVXｴﾗｰ %s : %sエディタの生成に失敗しました.", kEditorName,
               static_cast<const TCHAR*>(thunk_getTvxProductName()));
    return RSERR;
  }
  resbuf* result = nullptr;
  resbuf** tail = &result;
  // Hangs a node or chain on the end and moves `tail` to the last empty link, so the next piece
  // follows in order.
  auto append = [&](resbuf* rb) {
    *tail = rb;
    while (*tail) tail = &(*tail)->rbnext;
  };
  // Two accepted lines give (2 "a" "b"); a declined run gives (0), which the caller can tell from
  // an error.
  append(acutBuildList(RTLB, RTSHORT, static_cast<short>(accepted ? n : 0), 0));
  if (accepted)
    for (const CString& line : lines) append(acutBuildList(RTSTR, static_cast<const TCHAR*>(line), 0));
  append(acutBuildList(RTLE, 0));
  acedRetList(result);
  // The list built here still belongs to this function after it has been returned to LISP, so it
  // is released.
  acutRelRb(result);
  return RSRSLT;
}

void Orn_CmdDimTextEdit() {
  if (!Orn_RunDimEditor())
    acutPrintf(L"TVXｴﾗｰ %s : %s文字記入エディタの生成に失敗しました.", kDimEditorName,
               static_cast<const TCHAR*>(thunk_getTvxProductName()));
}

int Orn_LispDimEditor() {
  if (!Orn_RunDimEditor()) {
    acutPrintf(L"TVXｴﾗｰ %s : %s文字記入エディタの生成に失敗しました.", kDimEditorName,
               static_cast<const TCHAR*>(thunk_getTvxProductName()));
    return RSERR;
  }
  // The edited text is not returned: the dialog leaves it in the setting TvxDimDlg. Accepting and
  // cancelling both give nil.
  acedRetNil();
  return RSRSLT;
}
