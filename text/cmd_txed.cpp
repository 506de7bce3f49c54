// TXED: the strings of selected texts, MTEXTs and dimensions edited in the outside editor
// "autoedt.exe" through the exchange file "txtedit.txt", one line per entity in the set's order.
#include <cwchar>
#include <string>
#include <vector>

#include "cdrag.h"
#include "text_lines.h"
#include "txed_lines.h"
#include "text_module.h"
#include "tvx_dlgdriver.h"
#include "tvx_settings.h"
#include "tvx_sshilite.h"
#include "win/process.h"

namespace {

constexpr int kPathChars = 256;

CString Trimmed(const TCHAR* text) {
  CString s = text;
  s.Trim(L' ');
  return s;
}

CString WithBackslash(CString s) {
  if (s.IsEmpty() || s[s.GetLength() - 1] != L'\\') s += L"\\";
  return s;
}

// AutoCAD's temporary folder with its backslash; empty when it is not a usable folder.
CString TempFolder() {
  TCHAR buf[kPathChars] = L"";
  const int rc = acedGetEnv(L"TempDirectory", buf, kPathChars);
  if (rc != RTNORM && rc != RTINPUTTRUNCATED) return CString();
  CString dir = WithBackslash(Trimmed(buf));
  if (dir.GetLength() < 3) return CString();
  const DWORD attr = GetFileAttributesW(dir);
  if (attr == INVALID_FILE_ATTRIBUTES || !(attr & FILE_ATTRIBUTE_DIRECTORY)) return CString();
  return dir;
}

// The folder holding the GUI module, with its backslash; empty when the search finds nothing.
CString GuiFolder() {
  TCHAR buf[kPathChars] = L"";
  if (acedFindFile(L"TvxGUI.ARX", buf, kPathChars) != RTNORM) return CString();
  CString path = Trimmed(buf);
  path.MakeUpper();
  path = WithBackslash(path);
  return path.GetLength() > 11 ? path.Left(path.GetLength() - 11) : CString();
}

class CFuncTXTEDIT : public CDrag {
 public:
  explicit CFuncTXTEDIT(CDrag** slot) { BeginJob(slot, 0); }
  int Run();

 private:
  void WriteRegistered();
  bool WriteExchange(const ads_name ss);
  void StartAndWait();
  void ReadBack(const ads_name ss);

  CString m_exchange, m_registered, m_editor;
};

void CFuncTXTEDIT::WriteRegistered() {
  FILE* f = _wfopen(m_registered, L"w");
  if (!f) {
    acutPrintf(L"書出しファイル[%s]がオープンできません.", static_cast<const TCHAR*>(m_registered));
    return;
  }
  const int n = Tvx_GetCfgCmnInt(L"TvxText/TvxTextNum", 99);
  for (int i = 0; i < n; ++i) {
    CString key;
    key.Format(L"TvxText/Param%02d", i);
    TCHAR buf[256] = L"";
    Tvx_GetCfgCmnStr(key, buf, L"");
    fwprintf(f, L"%s\n", buf);
  }
  fclose(f);
}

bool CFuncTXTEDIT::WriteExchange(const ads_name ss) {
  FILE* f = _wfopen(m_exchange, L"w");
  if (!f) {
    acutPrintf(L"書出しファイル[%s]がオープンできません.", static_cast<const TCHAR*>(m_exchange));
    return false;
  }
  Adesk::Int32 n = 0;
  acedSSLength(ss, &n);
  for (Adesk::Int32 i = 0; i < n; ++i) {
    std::wstring line;
    ads_name name;
    AcDbObjectId id;
    AcDbEntity* e = nullptr;
    // An entity that does not open gets an empty line, so that the lines stay in step.
    if (acedSSName(ss, i, name) == RTNORM && acdbGetObjectId(id, name) == Acad::eOk &&
        acdbOpenAcDbEntity(e, id, AcDb::kForRead) == Acad::eOk) {
      if (const AcDbText* t = AcDbText::cast(e))
        line = t->textStringConst();
      else if (const AcDbDimension* d = AcDbDimension::cast(e))
        line = Tvx_DimEditLine(d);
      else if (const AcDbMText* m = AcDbMText::cast(e))
        line = m->contentsConst();
      e->close();
    }
    fwprintf(f, L"%s\n", line.c_str());
  }
  fclose(f);
  return true;
}

void CFuncTXTEDIT::StartAndWait() {
  CString args, command;
  args.Format(L"\"%s\" \"%s\"", static_cast<const TCHAR*>(m_exchange), static_cast<const TCHAR*>(m_registered));
  command.Format(L"\"%s\" %s", static_cast<const TCHAR*>(m_editor), static_cast<const TCHAR*>(args));
  STARTUPINFOW startup{};
  startup.cb = sizeof startup;
  startup.dwFlags = STARTF_USESHOWWINDOW;
  startup.wShowWindow = SW_SHOWNORMAL;
  PROCESS_INFORMATION info{};
  std::wstring line = static_cast<const wchar_t*>(command);
  if (!CreateProcessW(m_editor, line.data(), nullptr, nullptr, FALSE, 0, nullptr, nullptr, &startup, &info))
    return;
  DWORD code = STILL_ACTIVE;
  do {
    MSG msg;
    while (PeekMessageW(&msg, nullptr, 0, 0, PM_REMOVE)) {
      TranslateMessage(&msg);
      DispatchMessageW(&msg);
    }
    if (!GetExitCodeProcess(info.hProcess, &code)) break;
  } while (code == STILL_ACTIVE);
  CloseHandle(info.hProcess);
  if (info.hThread) CloseHandle(info.hThread);
  if (HWND doc = adsw_acadDocWnd()) SetForegroundWindow(doc);
}

void CFuncTXTEDIT::ReadBack(const ads_name ss) {
  FILE* f = _wfopen(m_exchange, L"rb");
  if (!f) {
    acutPrintf(L"書出しファイル[%s]がオープンできません.", static_cast<const TCHAR*>(m_exchange));
    return;
  }
  std::string bytes;
  char chunk[4096];
  for (std::size_t got; (got = fread(chunk, 1, sizeof chunk, f)) > 0;) bytes.append(chunk, got);
  fclose(f);
  // Whole lines, however long: a line cut into pieces would shift every later entity's string.
  const std::vector<std::string> lines = Tvx_TextModeLines(bytes);
  Adesk::Int32 n = 0;
  acedSSLength(ss, &n);
  for (Adesk::Int32 i = 0; i < n; ++i) {
    ads_name name;
    AcDbObjectId id;
    AcDbEntity* e = nullptr;
    if (acedSSName(ss, i, name) != RTNORM || acdbGetObjectId(id, name) != Acad::eOk ||
        acdbOpenAcDbEntity(e, id, AcDb::kForWrite) != Acad::eOk)
      break;
    const bool has = static_cast<std::size_t>(i) < lines.size();
    std::wstring line;
    if (has) {
      const std::string& bytesOfLine = lines[static_cast<std::size_t>(i)];
      const int size = static_cast<int>(bytesOfLine.size());
      const int wide = size ? MultiByteToWideChar(CP_ACP, 0, bytesOfLine.data(), size, nullptr, 0) : 0;
      line.resize(static_cast<std::size_t>(wide));
      if (wide) MultiByteToWideChar(CP_ACP, 0, bytesOfLine.data(), size, line.data(), wide);
      line = Tvx_TrimRight(line);
    }
    if (AcDbText* t = AcDbText::cast(e)) {
      if (has)
        t->setTextString(line.c_str());
      else
        t->erase();
    } else if (AcDbDimension* d = AcDbDimension::cast(e)) {
      // Without a line of its own the dimension keeps its text.
      if (has) d->setDimensionText(Tvx_TrimRight(Tvx_DimLineBack(line)).c_str());
    } else if (AcDbMText* m = AcDbMText::cast(e)) {
      if (has)
        m->setContents(line.c_str());
      else
        m->erase();
    }
    e->close();
  }
}

int CFuncTXTEDIT::Run() {
  resbuf* filter = acutBuildList(RTDXF0, L"TEXT,MTEXT,DIMENSION", RTNONE);
  if (!filter) return RTERROR;
  const CString temp = TempFolder();
  const CString gui = GuiFolder();
  m_exchange = temp + L"txtedit.txt";
  m_registered = gui + L"CFG\\TX_TEXT.DAT";
  m_editor = gui + L"autoedt.exe";
  bool selected = false;
  ads_name ss = {0, 0};
  if (!temp.IsEmpty()) {
    WriteRegistered();
    ArxCmdSetText(L"編集する文字列を選択 :");
    ArxCmdNotifyNULL(1);
    selected = acedSSGet(nullptr, nullptr, nullptr, filter, ss) == RTNORM;
    ArxCmdNotifyNULL(0);
  }
  if (selected) {
    Tvx_HighlightSelectionSet(ss, 1);
    if (WriteExchange(ss)) {
      TCHAR found[kPathChars] = L"";
      if (acedFindFile(m_editor, found, kPathChars) == RTNORM) {
        StartAndWait();
        acedGraphScr();
        ReadBack(ss);
        if (_wremove(m_exchange) != 0)
          acutPrintf(L"ファイル[%s]が削除できません.", static_cast<const TCHAR*>(m_exchange));
      } else {
        acutPrintf(L"ｴﾃﾞｨﾀｰが登録されていません.");
      }
    }
  }
  if (!temp.IsEmpty()) {
    acedCommandS(RTNONE);
    if (selected) {
      Tvx_HighlightSelectionSet(ss, 0);
      acedSSFree(ss);
    }
  }
  acutRelRb(filter);
  acedGraphScr();
  acedRestoreStatusBar();
  return RTNORM;
}

}  // namespace

void Tvx_CmdTxEd() {
  TvxTextModuleState& state = Tvx_TextState();
  CDrag* outer = state.current;
  auto* work = new CFuncTXTEDIT(&state.current);
  state.current = work;
  work->Run();
  delete work;
  state.current = outer;
}
