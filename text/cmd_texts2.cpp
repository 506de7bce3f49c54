// PREFIX and SUFFIX: a string typed in the GUI's text command line, or picked from the remembered
// strings of the mode, put in front of or after the strings of selected texts and dimensions, shown
// live while typing; Escape puts the old strings back.
#include <algorithm>
#include <cwchar>
#include <vector>

#include "cdrag.h"
#include "text_module.h"
#include "tvx_dlgdriver.h"
#include "tvx_pick.h"
#include "tvx_settings.h"
#include "tvx_sshilite.h"

namespace {

constexpr int kIgnoreEnterMs = 500;

class CFuncTEXTS2 : public CDrag {
 public:
  CFuncTEXTS2(CDrag** slot, int mode) : m_nMode(mode) {
    m_strDlgKey = L"CMDTEXTS2";
    BeginJob(slot, kDragUsePrompt | kDragCmdDialog | kDragCmdLineCoord);
  }
  ~CFuncTEXTS2() override {
    if (Tvx_TextState().current == this) Tvx_TextState().current = nullptr;
  }

  int Run();
  int OnText(int item, const TCHAR* text);

 private:
  const TCHAR* KeyFormat() const { return m_nMode == 0 ? L"TvxTxtH/Param%02d" : L"TvxTxtR/Param%02d"; }
  void LoadCandidates();
  void StoreCandidates();
  void Remember(const CString& text);
  void Forget(const CString& text);
  void SaveStrings();
  void Apply(const CString& text);
  bool Enter();
  void SetString(const CString& text);

  int m_nState = 1;
  ads_name m_ss = {0, 0};
  bool m_bHasSet = false;
  int m_nMode;
  CString m_current;
  std::vector<CString> m_candidates;
  std::vector<CString> m_saved;
  int m_nLimit = 99;
};

CString Cut(const CString& s) {
  return s.GetLength() > 255 ? s.Left(255) : s;
}

CString Doc(const TCHAR* key) {
  TCHAR buf[256] = L"";
  Tvx_GetCfgCurStr(key, buf, L"");
  return buf;
}

// The stored number of remembered strings; `missing` when there is none.
int StoredCount(bool& missing) {
  TCHAR buf[256] = L"";
  missing = Tvx_GetCfgCmnStr(L"TvxText/TvxTextNum", buf, L"") == 0 || !*buf;
  return missing ? 0 : static_cast<int>(std::wcstol(buf, nullptr, 10));
}

void CFuncTEXTS2::LoadCandidates() {
  bool missing = false;
  int n = StoredCount(missing);
  m_nLimit = !missing && n >= 3 ? std::min(n, 100) : 99;
  for (int i = 0; i < m_nLimit; ++i) {
    CString key;
    key.Format(KeyFormat(), i);
    TCHAR buf[256] = L"";
    Tvx_GetCfgCmnStr(key, buf, L"");
    CString value = buf;
    CString trimmed = value;
    trimmed.Trim(L' ');
    if (trimmed.IsEmpty()) continue;
    m_candidates.push_back(value);
    TvxDlgAddCmbList(1, value);
  }
}

void CFuncTEXTS2::StoreCandidates() {
  bool missing = false;
  int n = StoredCount(missing);
  const int limit = missing ? 99 : n < 3 ? 3 : std::min(n, 100);
  while (static_cast<int>(m_candidates.size()) > limit) m_candidates.erase(m_candidates.begin());
  for (int i = 0; i < 100; ++i) {
    CString key;
    key.Format(KeyFormat(), i);
    if (i < static_cast<int>(m_candidates.size())) {
      Tvx_SetCfgCmnStr(key, m_candidates[static_cast<std::size_t>(i)]);
      continue;
    }
    TCHAR buf[256] = L"";
    Tvx_GetCfgCmnStr(key, buf, L"");
    if (*buf) Tvx_SetCfgCmnStr(key, L"");
  }
  m_candidates.clear();
}

void CFuncTEXTS2::Remember(const CString& text) {
  auto same = std::find(m_candidates.begin(), m_candidates.end(), text);
  if (same != m_candidates.end()) {
    m_candidates.erase(same);
    TvxDlgDelCmbListById(1, text);
  }
  while (static_cast<int>(m_candidates.size()) >= m_nLimit) {
    TvxDlgDelCmbListById(1, m_candidates.front());
    m_candidates.erase(m_candidates.begin());
  }
  m_candidates.push_back(text);
  TvxDlgAddCmbList(1, text);
}

void CFuncTEXTS2::Forget(const CString& text) {
  auto same = std::find(m_candidates.begin(), m_candidates.end(), text);
  if (same == m_candidates.end()) return;
  m_candidates.erase(same);
  TvxDlgDelCmbListById(1, text);
}

// The string of every entity of the set before the change, in the set's order.
void CFuncTEXTS2::SaveStrings() {
  m_saved.clear();
  Adesk::Int32 n = 0;
  acedSSLength(m_ss, &n);
  for (Adesk::Int32 i = 0; i < n; ++i) {
    ads_name name;
    AcDbObjectId id;
    AcDbEntity* e = nullptr;
    CString text;
    if (acedSSName(m_ss, i, name) == RTNORM && acdbGetObjectId(id, name) == Acad::eOk &&
        acdbOpenAcDbEntity(e, id, AcDb::kForRead) == Acad::eOk) {
      if (const AcDbText* t = AcDbText::cast(e)) {
        text = t->textStringConst();
      } else if (const AcDbDimension* d = AcDbDimension::cast(e)) {
        ACHAR* s = d->dimensionText();
        text = s && *s ? s : L"<>";
        acutDelString(s);
      } else if (const AcDbMText* m = AcDbMText::cast(e)) {
        text = m->contentsConst();
      }
      e->close();
    }
    m_saved.push_back(text);
  }
}

void CFuncTEXTS2::Apply(const CString& text) {
  Adesk::Int32 n = 0;
  acedSSLength(m_ss, &n);
  for (Adesk::Int32 i = 0; i < n && i < static_cast<Adesk::Int32>(m_saved.size()); ++i) {
    ads_name name;
    AcDbObjectId id;
    AcDbEntity* e = nullptr;
    if (acedSSName(m_ss, i, name) != RTNORM || acdbGetObjectId(id, name) != Acad::eOk ||
        acdbOpenAcDbEntity(e, id, AcDb::kForWrite) != Acad::eOk)
      continue;
    const CString& old = m_saved[static_cast<std::size_t>(i)];
    CString result = text.IsEmpty() ? old : m_nMode == 0 ? text + old : old + text;
    if (AcDbText* t = AcDbText::cast(e))
      t->setTextString(result);
    else if (AcDbDimension* d = AcDbDimension::cast(e))
      d->setDimensionText(result);
    else if (AcDbMText* m = AcDbMText::cast(e))
      m->setContents(result);
    e->close();
  }
}

void CFuncTEXTS2::SetString(const CString& text) {
  m_current = Cut(text);
  ArxCmdSetTextById(3, m_current);
}

// The string input of one selection; false when it was cancelled.
bool CFuncTEXTS2::Enter() {
  Tvx_SetCfgCurStr(L"TvxText/arg1", L"");
  Tvx_SetCfgCurStr(L"TvxText/tmp", L"");
  m_current.Empty();
  TvxDlgModeTextById(2, 1, 1);
  ArxCmdLoadDlg(1);
  ArxCmdSetText(L"文字列を入力 :");
  TCHAR handle[256] = L"";
  HWND edit = ArxCmdGetHWnd(4103, handle)
                  ? reinterpret_cast<HWND>(static_cast<UINT_PTR>(std::wcstoul(handle, nullptr, 10)))
                  : nullptr;
  acutPrintf(L"\n");
  acutPrintf(L"文字列を入力 :");
  ArxCmdSetFocusText(3);
  Tvx_SetCfgCurStr(L"TvxText/Notify", L"1");
  const DWORD started = GetTickCount();
  bool cancelled = false;
  for (bool done = false; !done;) {
    Tvx_HighlightSelectionSet(m_ss, 1);
    Tvx_SetCfgCurStr(L"TvxText/cmd", L"");
    int type = 0;
    resbuf rb{};
    if (acedGrRead(15, &type, &rb) != RTNORM) {
      cancelled = true;
      break;
    }
    CString cmd = Doc(L"TvxText/cmd");
    if (cmd.IsEmpty()) continue;
    CString arg = Cut(Doc(L"TvxText/arg1"));
    const bool live = Tvx_GetDragMode() != 0;
    switch (std::wcstol(cmd, nullptr, 10)) {
      case 802:
        m_current = Cut(Doc(L"TvxText/tmp"));
        if (live) Apply(m_current);
        if (!m_current.IsEmpty() && edit) {
          const WPARAM caret = static_cast<WPARAM>(std::wcstol(arg, nullptr, 10));
          ::SendMessageW(edit, EM_SETSEL, caret, static_cast<LPARAM>(caret));
        }
        break;
      case 803:
      case 805:
        // An Enter that comes with the start of the input is the one that ended the selection.
        if (GetTickCount() - started < static_cast<DWORD>(kIgnoreEnterMs)) break;
        m_current = Cut(Doc(L"TvxText/tmp"));
        ArxCmdSetTextById(3, L"");
        done = true;
        break;
      case 804:
        SetString(m_current + arg);
        if (live) Apply(m_current);
        break;
      case 806:
        SetString(arg);
        if (live) Apply(m_current);
        break;
      case 807:
        m_current = Cut(Doc(L"TvxText/tmp"));
        if (!m_current.IsEmpty()) {
          Remember(m_current);
          TvxDlgSelCmbItemById(1, static_cast<int>(m_candidates.size()));
        }
        break;
      case 808:
        if (!arg.IsEmpty()) Forget(arg);
        break;
      case 810:
        m_current.Empty();
        cancelled = true;
        done = true;
        break;
      default:
        break;
    }
  }
  Tvx_SetCfgCurStr(L"TvxText/Notify", L"0");
  if (cancelled) {
    m_current.Empty();
    m_nState = 0;
  }
  Apply(m_current);
  Tvx_HighlightSelectionSet(m_ss, 0);
  acedSSFree(m_ss);
  m_bHasSet = false;
  m_saved.clear();
  ArxCmdLoadDlg(2);
  int type = 0;
  resbuf rb{};
  acedGrRead(15, &type, &rb);
  return !cancelled;
}

int CFuncTEXTS2::OnText(int item, const TCHAR* text) {
  if (item == 101) SetString(text ? text : L"");
  return 1;
}

int CFuncTEXTS2::Run() {
  TvxDlgModeTextById(2, 0, 1);
  if (m_nMode == 1) TvxDlgSetTextById(1, L"[接尾語]");
  m_candidates.clear();
  m_saved.clear();
  LoadCandidates();
  resbuf* filter = acutBuildList(RTDXF0, L"TEXT,MTEXT,DIMENSION", RTNONE);
  if (!filter) return RTERROR;
  acedCommandS(RTSTR, L"UNDO", RTSTR, L"BE", RTNONE);
  acedCommandS(RTNONE);
  m_nState = 1;
  while (m_nState == 1 || m_nState == 2) {
    Tvx_TextState().current = this;
    m_nState = m_bHasSet ? 2 : 1;
    if (m_nState == 1) {
      ArxCmdSetText(L"ｵﾌﾞｼﾞｪｸﾄを選択 :");
      TvxDlgModeTextById(2, 0, 1);
      ArxCmdNotifyNULL(1);
      int rc = acedSSGet(nullptr, nullptr, nullptr, filter, m_ss);
      ArxCmdNotifyNULL(0);
      if (rc != RTNORM) break;
      Adesk::Int32 n = 0;
      acedSSLength(m_ss, &n);
      if (n == 0) {
        acedSSFree(m_ss);
        continue;
      }
      m_bHasSet = true;
      SaveStrings();
      m_nState = 2;
    }
    Enter();
  }
  acedCommandS(RTNONE);
  acedCommandS(RTSTR, L"UNDO", RTSTR, L"E", RTNONE);
  StoreCandidates();
  if (m_bHasSet) acedSSFree(m_ss);
  acutRelRb(filter);
  acedRestoreStatusBar();
  TvxDlgUnload();
  return RTNORM;
}

CFuncTEXTS2* Current() {
  return dynamic_cast<CFuncTEXTS2*>(Tvx_TextState().current);
}

int Texts2Text(int item, const TCHAR* text) {
  CFuncTEXTS2* work = Current();
  return work ? work->OnText(item, text) : 1;
}

void Texts2Tile(int) {}

void RunAffix(int mode) {
  TvxTextModuleState& state = Tvx_TextState();
  auto* work = new CFuncTEXTS2(&state.current, mode);
  state.current = work;
  TvxDlgFpText(&Texts2Text);
  TvxDlgFpTile(&Texts2Tile);
  work->Run();
  delete work;
}

}  // namespace

void Tvx_CmdPrefix() {
  RunAffix(0);
}

void Tvx_CmdSuffix() {
  RunAffix(1);
}
