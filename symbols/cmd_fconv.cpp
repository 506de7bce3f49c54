#include "cmd_fconv.h"

#include <vector>

#include "CTvxDialog.h"
#include "host_automation_calls.h"
#include "mfc/resources.h"
#include "symbols_module.h"
#include "tvx_bind.h"
#include "tvx_filetests.h"
#include "tvx_numeric.h"
#include "tvx_pick.h"
#include "tvx_productname.h"
#include "tvx_settings.h"
#include "tvx_sysvars.h"
#include "tvx_xdata.h"
#include "win/modules.h"

namespace {

const TvxConvRow kRows[kTvxConvRowCount] = {
    {L"2018 DWG", L".DWG", false, AcDb::kDHL_AC1032, true},  {L"2013 DWG", L".DWG", false, AcDb::kDHL_AC1027, false},
    {L"2010 DWG", L".DWG", false, AcDb::kDHL_AC1024, false}, {L"2007 DWG", L".DWG", false, AcDb::kDHL_AC1021, false},
    {L"2004 DWG", L".DWG", false, AcDb::kDHL_AC1018, false}, {L"2000 DWG", L".DWG", false, AcDb::kDHL_AC1015, false},
    {L"R14 DWG", L".DWG", false, AcDb::kDHL_AC1014, false},  {L"2018 DXF", L".DXF", true, AcDb::kDHL_AC1032, false},
    {L"2013 DXF", L".DXF", true, AcDb::kDHL_AC1027, false},  {L"2010 DXF", L".DXF", true, AcDb::kDHL_AC1024, false},
    {L"2007 DXF", L".DXF", true, AcDb::kDHL_AC1021, false},  {L"2004 DXF", L".DXF", true, AcDb::kDHL_AC1018, false},
    {L"2000 DXF", L".DXF", true, AcDb::kDHL_AC1015, false},  {L"R12 DXF", L".DXF", true, AcDb::kDHL_AC1009, false},
};

// The module's conversion state: the folders of the last run, and the running batch.
struct ConvState {
  CString lastSource, lastOutput;
  CString source, output;
  std::vector<CString> files;
  CString skips;
  int index = -1;
  bool sdiSwitched = false;
  void ClearRun() {
    source.Empty();
    output.Empty();
    files.clear();
    skips.Empty();
    index = -1;
    sdiSwitched = false;
  }
};
ConvState& State() {
  static ConvState s;
  return s;
}

HINSTANCE ModuleInstance() {
  return GetModuleHandleW(L"TvxFunc6.arx");
}

TvxDlgTemplate CnvTemplate() {
  TvxDlgTemplate t;
  t.id = CCnvDlg::IDD;
  t.caption = L"変換先ﾌｫｰﾏｯﾄ選択";
  t.style = WS_POPUP | WS_CAPTION | WS_SYSMENU | DS_MODALFRAME | DS_SETFONT;
  t.cx = 150;
  t.cy = 194;
  // The dialog narrows itself to the list's width (OnInitDialog): the buttons sit below the list.
  t.items.push_back({0xFFFF, L"Static", L"変換先ﾌｫｰﾏｯﾄ：", 0, 7, 7, 80, 8});
  t.items.push_back({CCnvDlg::kList, L"ListBox", L"", LBS_NOTIFY | WS_VSCROLL | WS_BORDER | WS_TABSTOP, 7, 18, 80, 150});
  t.items.push_back({IDOK, L"Button", L"変換実行", BS_DEFPUSHBUTTON | WS_TABSTOP, 7, 173, 38, 14});
  t.items.push_back({IDCANCEL, L"Button", L"ｷｬﾝｾﾙ", BS_PUSHBUTTON | WS_TABSTOP, 49, 173, 38, 14});
  return t;
}

// The host links a module's resources into it; here they are registered for the module's instance.
void RegisterTemplate() {
  HINSTANCE inst = ModuleInstance();
  if (tvx_find_dialog(inst, CCnvDlg::IDD)) return;
  std::wstring module = inst ? tvx_module_file_name(inst) : std::wstring();
  tvx_register_dialog(module, CnvTemplate());
  tvx_register_icon_file(module, CCnvDlg::kIcon, tvx_install_dir() + "/Resource/FUNC6/CNV114.ICO");
}

CString WithBackslash(const CString& folder) {
  return folder.IsEmpty() || folder.Right(1) == L"\\" ? folder : folder + L"\\";
}

void Box(const TCHAR* text) {
  MessageBoxW(adsw_acadMainWnd(), text, Tvx_GetProductNameYear(), MB_OK);
}

// SDI back to 1 (not to the value the run found) and the document window redrawn.
void Tvx_RestoreSdi() {
  Tvx_SetShortVar(L"SDI", 1);
  if (AcApDocument* doc = acDocManager->curDocument())
    if (HWND window = doc->window()) InvalidateRect(window, nullptr, FALSE);
}

void EndRun(bool restoreSdi) {
  if (restoreSdi && State().sdiSwitched) Tvx_RestoreSdi();
  State().ClearRun();
}

bool IsOpenInHost(const CString& path) {
  bool open = false;
  AcApDocumentIterator* it = acDocManager->newAcApDocumentIterator();
  for (; it && !it->done() && !open; it->step())
    if (AcApDocument* doc = it->document()) open = path.CompareNoCase(doc->fileName()) == 0;
  delete it;
  return open;
}

// The shell's folder browser starting in `initial`; 0 when cancelled, when the choice has no
// file-system path or when it does not fit the buffer.
int Tvx_BrowseForFolder(HWND owner, const TCHAR* initial, TCHAR* out, int size) {
  CString start = initial ? initial : L"";
  if (start.GetLength() > 3 && start.Right(1) == L"\\") start = start.Left(start.GetLength() - 1);
  CString path = Tvx_ChooseFolder(owner, L"出力先ﾌｫﾙﾀﾞを選択してください.", 0, start);
  if (path.IsEmpty() || path.GetLength() >= size) return 0;
  wcscpy_s(out, static_cast<size_t>(size), path);
  return 1;
}

CString PathWithoutExtension(const CString& name) {
  int dot = name.ReverseFind(L'.');
  int slash = name.ReverseFind(L'\\');
  return dot > slash ? name.Left(dot) : name;
}

int Tvx_OpenDrawingDocument(const CString& path) {
  if (!acDocManager->curDocument()) return 0;
  if (acDocManager->appContextOpenDocument(path) != Acad::eOk) return 0;
  acDocManager->lockDocument(acDocManager->curDocument(), AcAp::kWrite, nullptr, nullptr, true);
  return 1;
}

// The opened document goes without saving.
void Tvx_CloseActiveDocumentNoSave() {
  IDispatch* app = Tvx_AttachAcadApplication();
  if (!app) return;
  IDispatch* doc = Tvx_GetActiveDocumentProperty(app);
  app->Release();
  if (!doc) return;
  VARIANT save, name;
  VariantInit(&save);
  save.vt = VT_BOOL;
  save.boolVal = VARIANT_FALSE;
  VariantInit(&name);
  name.vt = VT_ERROR;
  name.scode = DISP_E_PARAMNOTFOUND;
  Tvx_DocInvoke58(doc, save, name);
  doc->Release();
}

int SaveWorking(const CString& target, const TvxConvRow& row) {
  AcDbDatabase* db = acdbHostApplicationServices()->workingDatabase();
  int ok = 0;
  if (db) {
    if (!row.dxf) Tvx_MakeDrawingPreview(db);
    Acad::ErrorStatus es = row.dxf ? db->dxfOut(target, 16, row.version, false) : db->saveAs(target, row.backup, row.version);
    ok = es == Acad::eOk ? 1 : 0;
  }
  if (!ok)
    acutPrintf(row.dxf ? L"DXF図面ﾌｧｲﾙに保存できません>%s" : L"DWG図面ﾌｧｲﾙに保存できません>%s",
               static_cast<const TCHAR*>(target));
  acDocManager->unlockDocument(acDocManager->curDocument());
  Tvx_CloseActiveDocumentNoSave();
  return ok;
}

void ConvertFirst() {
  ConvState& s = State();
  const TvxConvRow& row = kRows[s.index];
  CString entry = s.files.front();
  CString base = s.output + PathWithoutExtension(entry);
  CString source = s.source + entry;
  CString target = base + row.extension;
  if (target.CompareNoCase(source) == 0) {
    acutPrintf(L"\n上書不可>%s", static_cast<const TCHAR*>(entry));
    s.files.erase(s.files.begin());
    return;
  }
  if (Tvx_TestWritable(target, true) == 2) {
    acutPrintf(L"\n書込不可>%s", static_cast<const TCHAR*>(target));
    s.files.erase(s.files.begin());
    return;
  }
  s.files.erase(s.files.begin());
  if (thunk_tvx_GetAcadFileVer(source) <= 0 || !Tvx_OpenDrawingDocument(source)) {
    acutPrintf(L"\n図面ﾌｧｲﾙを開けません>%s", static_cast<const TCHAR*>(source));
    return;
  }
  if (SaveWorking(target, row)) acutPrintf(L"\n処理ﾌｧｲﾙ>%s", static_cast<const TCHAR*>(target));
  Tvx_WaitPumping(200);
}

}  // namespace

const TvxConvRow* Tvx_ConvRows() {
  return kRows;
}

int Tvx_TestWritable(const TCHAR* path, bool) {
  // Replace or not, the existing file must take writing; the conversion replaces it itself.
  return Tvx_TestWritablePath(path, TvxExistingFile::kOpen, nullptr, nullptr);
}

void Tvx_ResetConversionState() {
  State() = ConvState();
}

CCnvDlg::CCnvDlg(CWnd* parent) : CDialog(IDD, parent) {
  RegisterTemplate();
}

BOOL CCnvDlg::OnInitDialog() {
  m_initialising = true;
  CDialog::OnInitDialog();
  m_font.Attach(ModuleInstance(), m_hWnd, IDD, tvx_screen_dpi());
  CListBox* list = static_cast<CListBox*>(GetDlgItem(kList));
  for (const TvxConvRow& row : kRows) list->AddString(row.text);
  GetWindowRect(&m_rect);
  CRect item;
  list->GetWindowRect(&item);
  ScreenToClient(&item);
  SetWindowPos(nullptr, 0, 0, item.right + 2 * item.left, m_rect.Height(), SWP_NOMOVE | SWP_NOZORDER);
  m_icon = Tvx_LoadIcon(kIcon, 16, 16);
  if (m_icon) SetIcon(m_icon, FALSE);
  m_initialising = false;
  return TRUE;
}

void CCnvDlg::OnDestroy() {
  if (m_icon) DestroyIcon(m_icon);
  m_icon = nullptr;
  CDialog::OnDestroy();
}

BOOL CCnvDlg::OnCommand(WPARAM wParam, LPARAM lParam) {
  if (m_initialising) return CDialog::OnCommand(wParam, lParam);
  UINT id = LOWORD(wParam);
  if (id == kList && HIWORD(wParam) == LBN_DBLCLK) {
    PostMessage(WM_COMMAND, IDOK, 0);
    return TRUE;
  }
  if (id == IDOK && HIWORD(wParam) == 0) {
    int row = static_cast<int>(SendDlgItemMessage(kList, LB_GETCURSEL, 0, 0));
    if (row < 0) {
      MessageBox(L"変換先ﾌｫｰﾏｯﾄを選択してください。", Tvx_GetProductNameYear(), MB_OK);
      return TRUE;
    }
    m_index = row;
    EndDialog(IDOK);
    return TRUE;
  }
  if (id == IDCANCEL && HIWORD(wParam) == 0) {
    m_index = -1;
    EndDialog(IDCANCEL);
    return TRUE;
  }
  return CDialog::OnCommand(wParam, lParam);
}

void Tvx_CmdFConv() {
  ads_point origin = {0, 0, 0};
  acedCommandS(RTSTR, L".POINT", RTPOINT, origin, RTSTR, L".ERASE", RTSTR, L"L", RTSTR, L"", RTNONE);
  Tvx_SendCommandString(L"\x03TVX_FCONV2\n");
}

void Tvx_CmdFConv2() {
  ConvState& s = State();
  s.ClearRun();
  if (Tvx_VarShort(L"SDI", -1) > 0) {
    s.sdiSwitched = true;
    Tvx_SetShortVar(L"SDI", 0);
  }
  resbuf* call = s.lastSource.IsEmpty()
                     ? acutBuildList(RTSTR, L"Tvxads_TvxOpen", RTNONE)
                     : acutBuildList(RTSTR, L"Tvxads_TvxOpen", RTSTR, static_cast<const TCHAR*>(s.lastSource), RTNONE);
  AcApDocument* doc = acDocManager->curDocument();
  acDocManager->lockDocument(doc, AcAp::kWrite, nullptr, nullptr, true);
  resbuf* answer = nullptr;
  int rc = acedInvoke(call, &answer);
  acutRelRb(call);
  if (rc != RTNORM) {
    acutRelRb(answer);
    acutPrintf(L"\nError:TvxOpen()");
    acDocManager->unlockDocument(doc);
    EndRun(true);
    return;
  }
  bool first = true;
  for (const resbuf* rb = answer; rb; rb = rb->rbnext) {
    if (rb->restype != RTSTR || !rb->resval.rstring) continue;
    if (first) {
      s.lastSource = s.source = WithBackslash(rb->resval.rstring);
      first = false;
      continue;
    }
    CString name = rb->resval.rstring;
    CString path = s.source + name;
    CString line;
    if (IsOpenInHost(path)) {
      line.Format(L"\nｵｰﾌﾟﾝ中のﾌｧｲﾙをｽｷｯﾌﾟ>%s", static_cast<const TCHAR*>(path));
      s.skips += line;
      continue;
    }
    CString ext = path.Right(4).MakeUpper();
    if (ext != L".DWG" && ext != L".DWT" && ext != L".DXF") {
      line.Format(L"\n無効なﾌｧｲﾙをｽｷｯﾌﾟ>%s", static_cast<const TCHAR*>(path));
      s.skips += line;
      continue;
    }
    s.files.push_back(name);
  }
  acutRelRb(answer);
  acDocManager->unlockDocument(doc);
  if (s.files.empty()) {
    if (!s.skips.IsEmpty()) {
      acutPrintf(L"%s", static_cast<const TCHAR*>(s.skips));
      Box(L"処理を中止します");
    }
    EndRun(true);
    return;
  }
  {
    CAcModuleResourceOverride resources(ModuleInstance());
    CCnvDlg dialog(acedGetAcadFrame());
    dialog.DoModal();
    s.index = dialog.GetIndex();
  }
  if (s.index < 0 || s.index >= kTvxConvRowCount) {
    EndRun(true);
    return;
  }
  TCHAR folder[MAX_PATH] = L"";
  const CString& start = s.lastOutput.IsEmpty() ? s.lastSource : s.lastOutput;
  if (!Tvx_BrowseForFolder(acedGetAcadFrame() ? acedGetAcadFrame()->m_hWnd : nullptr, start, folder, MAX_PATH)) {
    EndRun(true);
    return;
  }
  s.lastOutput = s.output = WithBackslash(folder);
  if (Tvx_IsCdromPath(s.output)) {
    Box(L"指定された変換先には書き込めません");
    EndRun(true);
    return;
  }
  Tvx_BalloonRepairOff();
  while (!s.files.empty()) ConvertFirst();
  acutPrintf(L"\n処理終了");
  Tvx_SetCfgCmnStr(L"BalloonRepair", L"1");
  EndRun(true);
  Box(L"変換処理 終了しました");
}
