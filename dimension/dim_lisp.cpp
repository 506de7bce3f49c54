// The module's utility LISP functions, for the product's LISP code and menus.
#include <cwchar>
#include <string>
#include <vector>

#include "dim_commands.h"
#include "dim_lisp.h"
#include "dimtol_text.h"
#include "tvx_bind.h"
#include "tvx_pick.h"
#include "tvx_runwait.h"

using namespace dimlisp;

namespace {

bool IsText(const resbuf* rb) { return rb && rb->restype == RTSTR && rb->resval.rstring; }
bool IsInteger(const resbuf* rb) { return rb && (rb->restype == RTSHORT || rb->restype == RTLONG); }
int IntegerOf(const resbuf* rb) { return rb->restype == RTSHORT ? rb->resval.rint : static_cast<int>(rb->resval.rlong); }

}  // namespace

namespace dimlisp {
int AnswerNil() {
  acedRetNil();
  return RSRSLT;
}
int ArgError(const wchar_t* format, const wchar_t* label) {
  acutPrintf(format, label);
  return AnswerNil();
}
}  // namespace dimlisp

int Lisp_GetDimScaleFromDwg() {
  const resbuf* args = acedGetArgs();
  if (!IsText(args)) return AnswerNil();
  auto* db = new AcDbDatabase(false, true);
  if (db->readDwgFile(args->resval.rstring, AcDbDatabase::kForReadAndAllShare) != Acad::eOk) {
    delete db;
    return AnswerNil();
  }
  double scale = db->dimscale();
  delete db;
  acedRetReal(scale);
  return RSRSLT;
}

int Lisp_LinetypeCreate() {
  const resbuf* args = acedGetArgs();
  AcDbDatabase* db = acdbHostApplicationServices()->workingDatabase();
  if (!IsText(args) || !db || !*args->resval.rstring) return AnswerNil();
  const wchar_t* name = args->resval.rstring;
  AcDbLinetypeTable* table = nullptr;
  if (db->getLinetypeTable(table, AcDb::kForWrite) != Acad::eOk) return AnswerNil();
  AcDbObjectId id;
  if (table->getAt(name, id) != Acad::eOk) {
    // Two dashes too short to show: the line type draws as continuous under any scale.
    auto* rec = new AcDbLinetypeTableRecord;
    rec->setName(name);
    rec->setNumDashes(2);
    rec->setDashLengthAt(0, 1e-15);
    rec->setDashLengthAt(1, 1e-15);
    rec->setPatternLength(2e-15);
    if (table->add(id, rec) != Acad::eOk) {
      delete rec;
      table->close();
      return AnswerNil();
    }
    rec->close();
  }
  table->close();
  db->setCeltype(id);
  return AnswerNil();
}

int Lisp_YesNoMsgDlg() {
  const resbuf* args = acedGetArgs();
  if (!args) return ArgError(L"TVXｴﾗｰ  Tvxads_YesNoMsg() : 引き数が足りません.%s", L"");
  if (!IsText(args)) return ArgError(L"TVXｴﾗｰ  Tvxads_YesNoMsg() : 引き数が間違っています.%s", L"");
  HWND owner = GetForegroundWindow();
  CString caption = thunk_getTvxProductName() + L" - ﾒｯｾｰｼﾞ";
  int answer = MessageBox(owner, args->resval.rstring, caption, MB_YESNO | MB_ICONQUESTION | MB_DEFBUTTON2);
  if (owner) SetFocus(owner);
  if (answer == IDYES) {
    acedRetT();
    return RSRSLT;
  }
  return AnswerNil();
}

int Lisp_DeleteBlockTable() {
  AcDbDatabase* db = acdbHostApplicationServices()->workingDatabase();
  AcDbBlockTable* table = nullptr;
  if (!db || db->getBlockTable(table, AcDb::kForRead) != Acad::eOk) return AnswerNil();
  std::vector<AcDbObjectId> nameless;
  AcDbBlockTableIterator* it = nullptr;
  if (table->newIterator(it) == Acad::eOk) {
    for (; !it->done(); it->step()) {
      AcDbBlockTableRecord* rec = nullptr;
      if (it->getRecord(rec, AcDb::kForRead) != Acad::eOk) continue;
      const ACHAR* name = nullptr;
      if (rec->getName(name) == Acad::eOk && (!name || !*name)) nameless.push_back(rec->objectId());
      rec->close();
    }
    delete it;
  }
  table->close();
  for (auto id = nameless.rbegin(); id != nameless.rend(); ++id) {
    AcDbObject* rec = nullptr;
    if (acdbOpenObject(rec, *id, AcDb::kForWrite) != Acad::eOk) continue;
    rec->erase();
    rec->close();
  }
  if (nameless.empty()) return AnswerNil();
  acedRetT();
  return RSRSLT;
}

int Lisp_GetMTxtTol() {
  const resbuf* args = acedGetArgs();
  if (!IsText(args) || !IsText(args->rbnext)) return AnswerNil();
  TCHAR text[256] = L"";
  Dim_BuildToleranceText(text, args->resval.rstring, args->rbnext->resval.rstring, 1, -1);
  acedRetStr(text);
  return RSRSLT;
}

int Lisp_MbStrStr() {
  const resbuf* args = acedGetArgs();
  if (!IsText(args) || !IsText(args->rbnext)) return AnswerNil();
  const wchar_t* text = args->resval.rstring;
  const wchar_t* found = wcsstr(text, args->rbnext->resval.rstring);
  if (!found) return AnswerNil();
  acedRetInt(static_cast<int>(found - text) + 1);
  return RSRSLT;
}

int Lisp_Rdrw() {
  const wchar_t* label = L"(Tvxads_Rdrw)";
  const resbuf* args = acedGetArgs();
  if (!args) return ArgError(kTooFew, label);
  if (!IsText(args)) return ArgError(kWrong, label);
  if (!args->rbnext) return ArgError(kTooFew, label);
  if (!IsInteger(args->rbnext)) return ArgError(kWrong, label);
  const wchar_t* layers = args->resval.rstring;
  int mode = IntegerOf(args->rbnext);
  if (!*layers) return AnswerNil();
  resbuf* filter = acutBuildList(8, layers, 0);
  ads_name ss;
  if (filter && acedSSGet(L"X", nullptr, nullptr, filter, ss) == RTNORM) {
    Adesk::Int32 count = 0;
    acedSSLength(ss, &count);
    for (Adesk::Int32 i = 0; i < count; ++i) {
      ads_name ent;
      if (acedSSName(ss, i, ent) == RTNORM) acedRedraw(ent, mode);
    }
    acedSSFree(ss);
  }
  acutRelRb(filter);
  return AnswerNil();
}

int Lisp_LyrList() {
  const wchar_t* label = L"(Tvxads_LyrList)";
  const resbuf* rb = acedGetArgs();
  if (!rb) return ArgError(kTooFew, label);
  if (rb->restype != RTLB || !IsText(rb->rbnext)) return ArgError(kWrong, label);
  std::vector<std::wstring> names;
  for (rb = rb->rbnext; rb && rb->restype != RTLE; rb = rb->rbnext) {
    if (!IsText(rb)) return ArgError(kWrong, label);
    names.emplace_back(rb->resval.rstring);
  }
  if (!rb) return ArgError(kWrong, label);
  rb = rb->rbnext;
  if (!rb) return ArgError(kTooFew, label);
  if (!IsText(rb)) return ArgError(kWrong, label);
  if (rb->rbnext) return ArgError(kTooMany, label);
  std::wstring extra = rb->resval.rstring;
  // Each text stays short enough to serve as a layer filter.
  if (names.front().size() + extra.size() <= 98) {
    names.front() += L"," + extra;
  } else {
    names.insert(names.begin(), extra);
  }
  // Bracketed, so that a list of one text stays a list.
  resbuf* list = acutBuildList(RTLB, 0);
  if (!list) return ArgError(kNoMemory, label);
  resbuf** tail = &list->rbnext;
  for (const std::wstring& name : names) {
    *tail = acutBuildList(RTSTR, name.c_str(), 0);
    if (!*tail) {
      acutRelRb(list);
      return ArgError(kNoMemory, label);
    }
    tail = &(*tail)->rbnext;
  }
  *tail = acutBuildList(RTLE, 0);
  if (!*tail) {
    acutRelRb(list);
    return ArgError(kNoMemory, label);
  }
  acedRetList(list);
  acutRelRb(list);
  return RSRSLT;
}

int Lisp_Shell() {
  const wchar_t* label = L"(Tvxads_Shell)";
  const resbuf* args = acedGetArgs();
  if (!args) return ArgError(kTooFew, label);
  if (!IsText(args)) return ArgError(kWrongFirst, label);
  if (!args->rbnext) return ArgError(kTooFew, label);
  if (!IsText(args->rbnext)) return ArgError(kWrongSecond, label);
  TvxRunOptions run;
  run.parameters = args->rbnext->resval.rstring;
  run.show = SW_SHOW;
  run.creationFlags = NORMAL_PRIORITY_CLASS;
  if (Tvx_StartAndWait(args->resval.rstring, run) < 0) return AnswerNil();
  acedRetT();
  return RSRSLT;
}

int Lisp_SendCmdToAutoCAD() {
  const resbuf* args = acedGetArgs();
  if (IsText(args)) Tvx_SendCommandString(args->resval.rstring);
  return AnswerNil();
}

namespace {

// The command line's key window: first child, titled "Vurar", of a child of `bar`.
HWND FindKeyHost(HWND bar) {
  for (HWND child = GetWindow(bar, GW_CHILD); child; child = GetWindow(child, GW_HWNDNEXT)) {
    HWND first = GetWindow(child, GW_CHILD);
    if (!first) continue;
    wchar_t title[64] = L"";
    GetWindowText(first, title, 64);
    if (wcscmp(title, L"Vurar") == 0) return first;
  }
  return nullptr;
}

BOOL CALLBACK FindFloatingCommandLine(HWND top, LPARAM found) {
  wchar_t title[256] = L"";
  GetWindowText(top, title, 256);
  if (wcsstr(title, L"AutoCAD - ｺﾏﾝﾄﾞ ﾗｲﾝ -"))
    if (HWND host = FindKeyHost(top)) *reinterpret_cast<HWND*>(found) = host;
  return TRUE;
}

HWND FindCommandLineKeyHost() {
  HWND host = nullptr;
  EnumWindows(FindFloatingCommandLine, reinterpret_cast<LPARAM>(&host));
  if (host) return host;
  HWND main = adsw_acadMainWnd();
  for (HWND child = main ? GetWindow(main, GW_CHILD) : nullptr; child; child = GetWindow(child, GW_HWNDNEXT)) {
    wchar_t cls[64] = L"";
    GetClassName(child, cls, 64);
    if (wcscmp(cls, L"AfxControlBar") != 0) continue;
    if ((host = FindKeyHost(child)) != nullptr) return host;
  }
  return nullptr;
}

const wchar_t* EditClassFor(const wchar_t* platform) {
  if (wcsstr(platform, L"NT")) return wcsstr(platform, L"4.0") ? L"Afx:400000:8:10009:0:0" : L"Afx:400000:8:10013:0:0";
  return L"Afx:400000:8:13ae:0:0";
}

}  // namespace

int Lisp_AltWDown() {
  HWND host = FindCommandLineKeyHost();
  if (!host) return RSRSLT;
  wchar_t platform[256] = L"";
  resbuf rb;
  if (acedGetVar(L"PLATFORM", &rb) == RTNORM && rb.restype == RTSTR && rb.resval.rstring) {
    wcsncpy(platform, rb.resval.rstring, 255);
    acutDelString(rb.resval.rstring);
  }
  HWND edit = FindWindowEx(host, nullptr, EditClassFor(platform), nullptr);
  if (!edit) return RSRSLT;
  SendMessage(edit, WM_SYSKEYDOWN, VK_MENU, 0x20380001);
  SendMessage(edit, WM_SYSKEYDOWN, 'W', 0x20110001);
  SendMessage(edit, WM_SYSCHAR, 'W', 0x20110001);
  SendMessage(edit, WM_KEYUP, VK_MENU, static_cast<LPARAM>(0xC0380001u));
  SendMessage(edit, WM_KEYUP, 'W', static_cast<LPARAM>(0xC0110001u));
  return RSRSLT;
}
