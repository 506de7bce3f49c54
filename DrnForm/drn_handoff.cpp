// The hand-off flow: saving the drawing, calling the product's automation object, the fetch
// script and the register values of the documents.
#include <climits>

#include "drn_module.h"
#include "drn_script.h"
#include "mfc/host_windows.h"
#include "mfc/menu.h"
#include "tvx_bind.h"
#include "tvx_dlgdriver.h"
#include "tvx_filetests.h"
#include "tvx_numeric.h"
#include "tvx_pick.h"
#include "tvx_regkey.h"
#include "tvx_runfiles.h"
#include "tvx_settings.h"
#include "win/com.h"

const TCHAR kDrnRegRoot[] = L"Software\\VB and VBA Program Settings\\Dornel2019";

namespace {

const TCHAR kProgId[] = L"Dornel.DrnLS2019";
const TCHAR kBusy[] = L"選択中";
const TCHAR* const kSteps[5] = {L"ｺﾏﾝﾄﾞ :", L"Dornelで登録する図面を保存してください.", L"Dornelを起動中です . . .",
                                L"読み込むﾌｧｲﾙを選択してください.", L"ﾃﾞｰﾀを登録してください."};
const TCHAR kFetchTitle[] = L"Dornel - 呼び出す図面ﾌｧｲﾙの選択";
const TCHAR kRegisterTitle[] = L"Dornel - 登録先ﾌｫﾙﾀﾞの選択";
const TCHAR kOverwriteTitle[] = L"Dornel - 上書き登録するﾌｧｲﾙの選択";

int ReadShortVar(const TCHAR* name, int def, bool* ok = nullptr) {
  resbuf rb;
  rb.restype = RTSHORT;
  rb.resval.rint = static_cast<short>(def);
  int rc = Tvx_GetVar(name, &rb);
  if (ok) *ok = rc == RTNORM;
  if (rc != RTNORM) return def;
  if (rb.restype == RTSHORT) return rb.resval.rint;
  if (rb.restype == RTLONG) return rb.resval.rlong;
  if (rb.restype == RTSTR) acutDelString(rb.resval.rstring);
  return def;
}

void SetShortVar(const TCHAR* name, int value) {
  resbuf rb;
  rb.restype = RTSHORT;
  rb.resval.rint = static_cast<short>(value);
  acedSetVar(name, &rb);
}

CString ReadStringVar(const TCHAR* name, bool* ok) {
  resbuf rb;
  rb.restype = RTNONE;
  *ok = false;
  CString s;
  if (Tvx_GetVar(name, &rb) != RTNORM) return s;
  if (rb.restype == RTSTR) {
    s = rb.resval.rstring ? rb.resval.rstring : L"";
    acutDelString(rb.resval.rstring);
    *ok = true;
  }
  return s;
}

// The text after the first comma of a fetched-file entry (the whole entry without one).
CString PathPart(const CString& entry) {
  int comma = entry.Find(L',');
  return comma < 0 ? entry : entry.Mid(comma + 1);
}

void Say(const TCHAR* text) {
  MessageBoxW(adsw_acadMainWnd(), text, thunk_getTvxProductName(), MB_OK);
}

void BringForward(int mode) {
  HWND w = nullptr;
  if (mode == 0) w = FindWindowW(nullptr, kFetchTitle);
  if (mode == 1) w = FindWindowW(nullptr, kRegisterTitle);
  if (mode == 2) {
    w = FindWindowW(nullptr, kOverwriteTitle);
    if (!w) w = FindWindowW(nullptr, kRegisterTitle);
  }
  if (!w) return;
  if (HMENU menu = GetSystemMenu(w, FALSE)) RemoveMenu(menu, SC_CLOSE, MF_BYCOMMAND);
  FlashWindow(w, TRUE);
  BringWindowToTop(w);
  SetActiveWindow(w);
  FlashWindow(w, TRUE);
  SetFocus(w);
}

HRESULT Call(IDispatch* app, DISPID id, WORD flags, DISPPARAMS* params, VARIANT* result) {
  EXCEPINFO excep{};
  UINT argErr = 0;
  HRESULT hr = app->Invoke(id, IID_NULL, LOCALE_SYSTEM_DEFAULT, flags, params, result, &excep, &argErr);
  SysFreeString(excep.bstrSource);
  SysFreeString(excep.bstrDescription);
  SysFreeString(excep.bstrHelpFile);
  return hr;
}

bool Resolve(IDispatch* app, const TCHAR* name, DISPID* id) {
  OLECHAR* n = const_cast<OLECHAR*>(name);
  return SUCCEEDED(app->GetIDsOfNames(IID_NULL, &n, 1, LOCALE_SYSTEM_DEFAULT, id));
}

}  // namespace

CString Drn_RegKey(const TCHAR* sub) {
  CString key = kDrnRegRoot;
  if (sub && *sub) key += CString(L"\\") + sub;
  return key;
}

DrnState& Drn_State() {
  static DrnState state;
  return state;
}

void Drn_ShowStep(int index) {
  if (index < 0 || index > 4) return;
  ArxCmdSetText(kSteps[index]);
  if (index != 0) acutPrintf(L"\n%s\n", kSteps[index]);
}

CString Tvx_GetDrawingPath() {
  bool ok1 = false, ok2 = false;
  CString prefix = ReadStringVar(L"DWGPREFIX", &ok1);
  CString name = ReadStringVar(L"DWGNAME", &ok2);
  if (!ok1 || !ok2) return CString();
  if (!prefix.IsEmpty() && prefix.Right(1) != L"\\") prefix += L"\\";
  // A path longer than the product's buffers hold is no path: handing over a cut one would name
  // another file.
  if (prefix.GetLength() + name.GetLength() > 255) return CString();
  return prefix + name;
}

bool Drn_IsInstalled() {
  CTvxRegKey root;
  if (!root.Open(kDrnRegRoot, 0)) return false;
  TCHAR folder[256] = L"";
  if (!root.GetString(nullptr, folder)) {
    CTvxRegKey settings;
    if (!settings.Open(Drn_RegKey(L"Settings"), 0) || !settings.GetString(L"ExePath", folder)) return false;
  }
  CString dir = folder;
  if (dir.IsEmpty()) return false;
  if (dir.Right(1) != L"\\") dir += L"\\";
  for (int year = 2000; year <= 2019; ++year) {
    if (year == 2001 || year == 2003) continue;
    CString exe;
    exe.Format(L"%sDrn%d.exe", static_cast<const TCHAR*>(dir), year);
    if (Tvx_FileExists(exe)) return true;
  }
  return false;
}

int Drn_CallAutomation(int mode, const CString& path) {
  DrnState& st = Drn_State();
  int drnId = -1;
  TCHAR mdb[256] = L"";
  if (mode != 0) {
    drnId = Tvx_GetCfgCurInt(L"DrnID", -1);
    Tvx_GetCfgCurStr(L"DrnMDB", mdb, L"");
  }
  Drn_ShowStep(2);
  CoInitialize(nullptr);
  IDispatch* app = nullptr;
  int failed = 0;
  CLSID clsid;
  IClassFactory* factory = nullptr;
  if (FAILED(CLSIDFromProgID(kProgId, &clsid))) {
    failed = 1;
  } else if (FAILED(CoGetClassObject(clsid, CLSCTX_LOCAL_SERVER, nullptr, IID_IClassFactory,
                                     reinterpret_cast<void**>(&factory)))) {
    failed = 2;
  } else {
    HRESULT hr = factory->CreateInstance(nullptr, IID_IDispatch, reinterpret_cast<void**>(&app));
    factory->Release();
    if (FAILED(hr) || !app) {
      app = nullptr;
      failed = 3;
    }
  }
  if (!failed) {
    const TCHAR* member = mode == 0 ? L"LoadFile" : mode == 1 ? L"SaveFile" : L"OvwFile";
    DISPID id = 0;
    if (!Resolve(app, member, &id)) {
      failed = 4;
    } else {
      VARIANT args[3];
      for (VARIANT& v : args) VariantInit(&v);
      DISPPARAMS params{args, nullptr, 0, 0};
      if (mode == 1) {
        args[0].vt = VT_BSTR;
        args[0].bstrVal = SysAllocString(path);
        params.cArgs = 1;
      } else if (mode == 2) {
        args[0].vt = VT_I4;
        args[0].lVal = drnId;
        args[1].vt = VT_BSTR;
        args[1].bstrVal = SysAllocString(path);
        args[2].vt = VT_BSTR;
        args[2].bstrVal = SysAllocString(mdb);
        params.cArgs = 3;
      }
      if (mode == 0) params.rgvarg = nullptr;
      if (FAILED(Call(app, id, DISPATCH_METHOD, &params, nullptr))) failed = 5;
      for (VARIANT& v : args) VariantClear(&v);
    }
  }
  BringForward(mode);
  DISPID resultId = 0;
  if (failed || !Resolve(app, L"Result", &resultId)) {
    if (app) app->Release();
    CoUninitialize();
    return 0;
  }
  Drn_ShowStep(mode == 0 ? 3 : 4);
  CString resultText;
  bool done = false, cancelled = false, broken = false;
  DWORD last = GetTickCount();
  while (!done) {
    if (Drn_PumpOnce(true)) {
      cancelled = true;
      break;
    }
    if (GetTickCount() - last > 500) {
      VARIANT v;
      VariantInit(&v);
      DISPPARAMS none{nullptr, nullptr, 0, 0};
      if (FAILED(Call(app, resultId, DISPATCH_PROPERTYGET, &none, &v))) {
        broken = true;
        break;
      }
      const BSTR* text = nullptr;
      if (v.vt == VT_BSTR) text = &v.bstrVal;
      if (v.vt == (VT_BYREF | VT_BSTR) && v.pbstrVal) text = v.pbstrVal;
      if (text) {
        std::wstring s = *text ? *text : L"";
        if (s.empty()) {
          cancelled = true;
          done = true;
        } else if (s != kBusy) {
          // A result longer than the buffers hold counts as none.
          if (s.size() > 255) s.clear();
          resultText = s.c_str();
          done = true;
          if (s.empty()) cancelled = true;
        }
      }
      VariantClear(&v);
      last = GetTickCount();
    }
    if (!done) tvx_wait_pumping(50);
  }
  if (broken) {
    app->Release();
    CoUninitialize();
    return 0;
  }
  int result = !cancelled && !resultText.IsEmpty() ? 1 : 0;
  if (result && mode == 0 && Tvx_FileExists(resultText)) st.fetchedPath = resultText;
  if (!(result == 1 && mode != 0 && (st.ovwFlags & 8))) {
    DISPID endId = 0;
    if (Resolve(app, L"EndFunc", &endId)) {
      DISPPARAMS none{nullptr, nullptr, 0, 0};
      Call(app, endId, DISPATCH_METHOD, &none, nullptr);
    }
  }
  app->Release();
  CoUninitialize();
  return result;
}

int Drn_HandOff(int mode) {
  DrnState& st = Drn_State();
  if (!Drn_IsInstalled()) {
    Say(L"Dornelが正しくｲﾝｽﾄｰﾙされていません.");
    return 0;
  }
  st.fetched.clear();
  st.sendType = Tvx_GetCfgCmnInt(L"DrnSendType", 0);
  st.ovwFlags = Tvx_GetCfgCmnInt(L"DrnOvwFlg", 0);
  st.stepDelay = std::max(200, Tvx_GetCfgCmnInt(L"DrnWait", 500));
  int filedia = ReadShortVar(L"FILEDIA", 1);
  CString path;
  if (mode != 0) {
    st.saved = 0;
    bool qsave = false;
    if (mode == 2) {
      path = Tvx_GetDrawingPath();
      if (!path.IsEmpty()) {
        path.MakeUpper();
        bool ok = false;
        int writestat = ReadShortVar(L"WRITESTAT", 0, &ok);
        // An untitled drawing has a prefix and a default name too, but no file to save in place.
        bool titledOk = false;
        int titled = ReadShortVar(L"DWGTITLED", 1, &titledOk);
        qsave = path.Right(4) == L".DWG" && ok && writestat == 1 && !(titledOk && titled == 0);
      }
    }
    int rc;
    if (qsave) {
      rc = acedCommandS(RTSTR, L"QSAVE", RTNONE);
      acedCommandS(RTNONE);
    } else {
      if (filedia == 0) SetShortVar(L"FILEDIA", 1);
      Drn_ShowStep(1);
      rc = acedCommandS(RTSTR, L"SAVEAS", RTSTR, L"", RTSTR, L"~", RTNONE);
      acedCommandS(RTNONE);
      SetShortVar(L"FILEDIA", filedia);
    }
    if (rc == RTNORM) {
      CString now = Tvx_GetDrawingPath();
      if (!now.IsEmpty()) {
        if (st.saved == 1) {
          path = now;
          if (mode == 2) path.MakeUpper();
          Drn_WriteZuwaku(nullptr);
        } else {
          if (CMDIFrameWnd* frame = acedGetAcadFrame()) frame->SetMessageText(L"Dornel での登録を中止します.");
          Drn_ShowStep(0);
          return 0;
        }
      }
    }
  }
  st.mode = mode;
  Drn_ShowStep(2);
  Drn_WaitPumping(500, true);
  return Drn_CallAutomation(mode, path);
}

void Drn_StoreRegisteredIds() {
  CTvxRegKey key;
  if (!key.Open(Drn_RegKey(L"ActiveX"), 0)) return;
  TCHAR value[256];
  if (key.GetString(L"DbName", value)) Tvx_SetCfgDocStr(nullptr, L"DrnMDB", value);
  if (key.GetString(L"FileName", value)) Tvx_SetCfgDocStr(nullptr, L"DrnFN", value);
  if (key.GetString(L"FileID", value)) Tvx_SetCfgDocStr(nullptr, L"DrnID", value);
}

void Drn_AssignFetchedIds() {
  DrnState& st = Drn_State();
  if (st.fetched.size() < 2) return;
  AcApDocManager* manager = acDocManagerPtr();
  if (!manager) return;
  AcApDocumentIterator* it = manager->newAcApDocumentIterator();
  for (; it && !it->done() && st.fetched.size() >= 2; it->step()) {
    AcApDocument* doc = it->document();
    if (Tvx_GetCfgDocInt(doc, L"DrnID", -1) != -1) continue;
    CString file = doc->fileName();
    for (size_t i = 1; i < st.fetched.size(); ++i) {
      if (PathPart(st.fetched[i]).CompareNoCase(file) != 0) continue;
      CString id = st.fetched[i].Left(std::max(0, st.fetched[i].Find(L',')));
      Tvx_SetCfgDocInt(doc, L"DrnID", _wtoi(id));
      Tvx_SetCfgDocStr(doc, L"DrnMDB", st.fetched[0]);
      Tvx_SetCfgDocStr(doc, L"DrnFN", file);
      st.fetched.erase(st.fetched.begin() + static_cast<long>(i));
      break;
    }
  }
  delete it;
}

void Drn_CmdOpen() {
  DrnState& st = Drn_State();
  Drn_StopOpenDialogDriver();
  int rc = Drn_HandOff(0);
  Drn_ShowStep(0);
  if (!rc) return;
  if (st.sendType != 0) {
    bool ok = false;
    int filedia = ReadShortVar(L"FILEDIA", 1, &ok);
    CString text = L"open\n";
    bool cmdOk = false;
    int active = ReadShortVar(L"CMDACTIVE", 0, &cmdOk);
    if (ok && filedia == 0) {
      text += L"~\n";
    } else if (cmdOk && (active & 4)) {
      // While a script runs, OPEN asks for the file on the command line and shows no dialog to
      // drive: the path the driver would have typed into it is the answer there.
      const CString file = st.fetchedPath;
      text += L"\"" + file + L"\"\n";
      if (Tvx_FileExists(file) && CheckWriteAccess(file) != 1 && !IsOnCdRomDrive(file)) text += L"Y\n";
      Tvx_SendCommandString(text);
      Drn_ClearZuwaku();
      return;
    }
    Drn_StartOpenDialogDriver();
    Tvx_SendCommandString(text);
    Drn_ClearZuwaku();
    return;
  }
  st.fetched.clear();
  CString script;
  {
    CTvxRegKey key;
    if (key.Open(Drn_RegKey(L"ActiveX"), 1)) {
      TCHAR value[256] = L"";
      if (!key.GetString(L"DbName", value)) value[0] = 0;
      st.fetched.push_back(value);
      int count = 0;
      bool listed = key.GetString(L"Lot", value) && _wtoi(value) != -99;
      if (listed) {
        count = _wtoi(value);
      } else {
        CString entry;
        if (key.GetString(L"FileID", value))
          entry.Format(L"%s,%s", value, static_cast<const TCHAR*>(st.fetchedPath));
        else
          entry.Format(L"0,%s", static_cast<const TCHAR*>(st.fetchedPath));
        key.SetString(L"FileName00", entry);
        count = 1;
      }
      bool sdiOk = false;
      if (ReadShortVar(L"SDI", 0, &sdiOk) > 0 && sdiOk) count = std::min(count, 1);
      count = std::min(count, 100);
      for (int i = 0; i < count; ++i) {
        CString name;
        name.Format(L"FileName%02d", i);
        if (!key.GetString(name, value)) continue;
        st.fetched.push_back(value);
        CString file = PathPart(value);
        const CString fault = Tvx_ScriptNameFault(file);
        if (!fault.IsEmpty()) {
          acutPrintf(L"\n[%s] [NG] %s", static_cast<const TCHAR*>(Tvx_ScriptNameShown(file)),
                     static_cast<const TCHAR*>(fault));
          continue;
        }
        script += Drn_OpenScriptLines(
            file, Tvx_FileExists(file) && CheckWriteAccess(file) != 1 && !IsOnCdRomDrive(file));
      }
    }
  }
  TCHAR temp[256] = L"";
  if (acedGetEnv(L"TempDirectory", temp, 256) != RTNORM || !temp[0]) {
    bool ok = false;
    CString prefix = ReadStringVar(L"TEMPPREFIX", &ok);
    wcsncpy(temp, prefix, 255);
    temp[255] = 0;
  }
  const CString scriptPath = Tvx_RunFilePath(temp, L"DWGOPEN.SCR");
  if (FILE* f = _wfopen(scriptPath, L"wt,ccs=UNICODE")) {
    fwprintf(f, L"%s", static_cast<const TCHAR*>(script));
    fclose(f);
    acedCommandS(RTSTR, L"SCRIPT", RTSTR, static_cast<const TCHAR*>(scriptPath), RTNONE);
    acedCommandS(RTNONE);
  }
  Drn_ClearZuwaku();
}

void Drn_CmdSave() {
  Drn_HandOff(1);
  Drn_StoreRegisteredIds();
  Drn_ClearZuwaku();
  Drn_ShowStep(0);
}

void Drn_CmdOverwrite() {
  Drn_HandOff(2);
  Drn_StoreRegisteredIds();
  Drn_ClearZuwaku();
  Drn_ShowStep(0);
}
