/*
 * Purges unused names from the current drawing, hands over to the host's own PURGE, or writes a
 * script that does several drawings in turn. The dialog is built in memory and only records which
 * way was chosen; the work starts after it has closed. The ticked kinds are kept in the
 * PurgeSelect setting as a bit mask, and no purge call here receives them as an argument. A batch
 * asks for a folder and names, drops what cannot be processed and may switch SDI off, which the
 * countdown in the module's shared state records.
 */
#include "cmd_purge.h"

#include <vector>

#include "purge.h"
#include "symbols_module.h"
#include "tvx_bind.h"
#include "tvx_filetests.h"
#include "tvx_pick.h"
#include "tvx_productname.h"
#include "tvx_runfiles.h"
#include "tvx_settings.h"
#include "tvx_sysvars.h"
#include "tvx_xdata.h"

namespace {

// The index of a kind gives its label, its box id and its bit in PurgeSelect, so reordering the
// kinds would change what stored selections mean.
constexpr int kKinds = 7;

// The folder of the last batch, with its trailing backslash.
CString g_batchFolder;

// Null while no module of this name is loaded; RegisterTemplate then uses an empty module name.
HINSTANCE ModuleInstance() {
  return GetModuleHandleW(L"TvxFunc6.arx");
}

TvxDlgTemplate PurgeTemplate() {
  TvxDlgTemplate t;
  t.id = CPurgeDlg::IDD;
  t.caption = L"一括名前削除";
  t.style = WS_POPUP | WS_CAPTION | WS_SYSMENU | DS_MODALFRAME | DS_SETFONT;
  t.cx = 186;
  t.cy = 170;
  t.items.push_back({0xFFFF, L"Button", L"名前削除する項目", BS_GROUPBOX, 7, 7, 100, 120});
  const wchar_t* boxes[kKinds] = {L"B=ﾌﾞﾛｯｸ",   L"LA=画層", L"ST=文字ｽﾀｲﾙ",     L"D=寸法ｽﾀｲﾙ",
                                  L"LT=線種",    L"SH=ｼｪｲﾌﾟ", L"M=ﾏﾙﾁﾗｲﾝ ｽﾀｲﾙ"};
  // Each box stands 14 units below the one before. The last, i = 6, gets id 1217 and y = 104,
  // still inside the group box, which ends at 127.
  for (int i = 0; i < kKinds; ++i)
    t.items.push_back({static_cast<WORD>(CPurgeDlg::kFirstBox + i), L"Button", boxes[i],
                       BS_AUTOCHECKBOX | WS_TABSTOP, 14, 20 + 14 * i, 88, 10});
  t.items.push_back({CPurgeDlg::kAll, L"Button", L"ALL=すべてを選択", BS_PUSHBUTTON | WS_TABSTOP, 14, 130, 88, 14});
  t.items.push_back({IDOK, L"Button", L"現在図面に実行", BS_DEFPUSHBUTTON | WS_TABSTOP, 114, 12, 65, 14});
  t.items.push_back({CPurgeDlg::kSeveral, L"Button", L"複数図面に実行", BS_PUSHBUTTON | WS_TABSTOP, 114, 30, 65, 14});
  t.items.push_back({IDCANCEL, L"Button", L"ｷｬﾝｾﾙ", BS_PUSHBUTTON | WS_TABSTOP, 114, 48, 65, 14});
  t.items.push_back(
      {CPurgeDlg::kHostPurge, L"Button", L"PURGEｺﾏﾝﾄﾞ起動", BS_PUSHBUTTON | WS_TABSTOP, 114, 130, 65, 14});
  return t;
}

// Called from the dialog's constructor, so the template exists before DoModal looks for it. One
// that is already found is not registered again.
void RegisterTemplate() {
  HINSTANCE inst = ModuleInstance();
  if (!tvx_find_dialog(inst, CPurgeDlg::IDD)) tvx_register_dialog(inst ? tvx_module_file_name(inst) : L"", PurgeTemplate());
}

// An empty folder stays empty, since a lone backslash would mean the root of the drive.
CString WithBackslash(const CString& folder) {
  return folder.IsEmpty() || folder.Right(1) == L"\\" ? folder : folder + L"\\";
}

bool IsOpenInHost(const CString& path) {
  bool open = false;
  // The iterator belongs to the caller and is deleted below. The loop stops at the first match, so
  // a later document cannot overwrite the result.
  AcApDocumentIterator* it = acDocManager->newAcApDocumentIterator();
  for (; it && !it->done() && !open; it->step())
    if (AcApDocument* doc = it->document()) open = path.CompareNoCase(doc->fileName()) == 0;
  delete it;
  return open;
}

// Share mode 0 asks for exclusive use, so a file held open elsewhere fails just as a read-only one
// does. OPEN_EXISTING keeps the test from creating a missing file.
bool IsWritable(const CString& path) {
  HANDLE file = CreateFileW(path, GENERIC_WRITE, 0, nullptr, OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr);
  if (file == INVALID_HANDLE_VALUE) return false;
  CloseHandle(file);
  return true;
}

// Turns SDI off for a batch and remembers whether it did. Destruction restores nothing: every
// early return in RunBatch after this point must call Back(), while a batch that starts leaves SDI
// at 0.
class CSdiSwitch {
 public:
  CSdiSwitch() {
    int sdi = Tvx_VarShort(L"SDI", -1);
    if (sdi > 0) m_switched = Tvx_SetShortVar(L"SDI", 0) == RTNORM;
  }
  bool Switched() const { return m_switched; }
  // A batch that does not start puts SDI back to 1.
  void Back() const {
    if (m_switched) Tvx_SetShortVar(L"SDI", 1);
  }

 private:
  bool m_switched = false;
};

void RunBatch() {
  TvxSymbolsState& state = Tvx_SymbolsState();
  CSdiSwitch sdi;
  CCurDirKeeper keeper(1);
  // The folder of the last batch is sent along only when there is one. The list builder is
  // variadic, so the CString has to be cast to a plain pointer.
  resbuf* call = g_batchFolder.IsEmpty()
                     ? acutBuildList(RTSTR, L"Tvxads_TvxOpen", RTNONE)
                     : acutBuildList(RTSTR, L"Tvxads_TvxOpen", RTSTR, static_cast<const TCHAR*>(g_batchFolder), RTNONE);
  resbuf* answer = nullptr;
  int rc = acedInvoke(call, &answer);
  acutRelRb(call);
  if (rc != RTNORM) {
    acutRelRb(answer);
    acutPrintf(L"\nError:TvxOpen()");
    sdi.Back();
    return;
  }
  std::vector<CString> strings;
  for (const resbuf* rb = answer; rb; rb = rb->rbnext)
    if (rb->restype == RTSTR && rb->resval.rstring) strings.emplace_back(rb->resval.rstring);
  acutRelRb(answer);
  std::vector<CString> kept;
  bool skippedOpen = false, skippedVersion = false;
  if (!strings.empty()) {
    // The first string is the folder and the others are names in it: "C:\work" and "a.dwg" give
    // "C:\work\a.dwg". The folder is remembered even if all its files are rejected below.
    g_batchFolder = WithBackslash(strings.front());
    for (size_t i = 1; i < strings.size(); ++i) {
      CString path = g_batchFolder + strings[i];
      // The order of the tests matters. A faulty name is reported before any file is touched, and
      // the host's open documents are checked before IsWritable, which could otherwise drop such a
      // drawing without the notice.
      const CString fault = Tvx_ScriptNameFault(path);
      if (!fault.IsEmpty()) {
        acutPrintf(L"\n[%s] [NG] %s", static_cast<const TCHAR*>(Tvx_ScriptNameShown(strings[i])),
                   static_cast<const TCHAR*>(fault));
      } else if (IsOpenInHost(path)) {
        skippedOpen = true;
      } else if (!IsWritable(path)) {
        // Left out without a notice.
      } else if (thunk_tvx_GetAcadFileVer(path) < 1) {
        skippedVersion = true;
      } else {
        kept.push_back(strings[i]);
      }
    }
  }
  // Reached with an empty answer as well as when all names were rejected. If at least one name is
  // left, the batch runs without this box.
  if (kept.empty()) {
    CString text = L"変換するﾌｧｲﾙを選択してください。";
    if (skippedOpen) text += L"\n（※現在ｵｰﾌﾟﾝ中のﾌｧｲﾙは指定できません）";
    if (skippedVersion) text += L"\n（※未対応ﾊﾞｰｼﾞｮﾝのﾌｧｲﾙは指定できません）";
    MessageBoxW(adsw_acadMainWnd(), text, Tvx_GetProductNameYear(), MB_OK);
    sdi.Back();
    return;
  }
  TCHAR temp[MAX_PATH] = L"";
  acedGetEnv(L"TempDirectory", temp);
  CString script = Tvx_RunFilePath(temp, L"DWGOPEN.SCR");
  // This mode writes UTF-16 with a byte order mark, so Japanese file names survive in the script.
  FILE* file = _wfopen(script, L"wt, ccs=UNICODE");
  if (!file) {
    // Without a folder of its own the name is the temporary folder's, where nothing was written.
    if (script.IsEmpty()) script = WithBackslash(temp) + L"DWGOPEN.SCR";
    acutPrintf(L"\nｽｸﾘﾌﾟﾄﾌｧｲﾙの生成に失敗しました[%s]", static_cast<const TCHAR*>(script));
    sdi.Back();
    return;
  }
  for (const CString& name : kept) fputws(Tvx_PurgeScriptLines(g_batchFolder, name), file);
  // Closing flushes the buffer; SCRIPT must not read the file before that.
  fclose(file);
  // Set only when SDI was changed here; otherwise the count stays at the 0 that Tvx_CmdPurge gave
  // it.
  if (sdi.Switched()) state.purgeCountdown = static_cast<int>(kept.size());
  Tvx_SetRealVar(L"USERR1", Tvx_VarReal(L"USERR1", 0.0));
  acedCommandS(RTSTR, L"SCRIPT", RTSTR, static_cast<const TCHAR*>(script), RTNONE);
  acedCommandS(RTNONE);
}

}  // namespace

CPurgeDlg::CPurgeDlg(CWnd* parent) : CDialog(IDD, parent) {
  RegisterTemplate();
}

BOOL CPurgeDlg::OnInitDialog() {
  CDialog::OnInitDialog();
  m_font.Attach(ModuleInstance(), m_hWnd, IDD, tvx_screen_dpi());
  // Bit i stands for box i: a stored 5 (binary 101) ticks B and ST. The default 0 ticks nothing.
  int select = Tvx_GetCfgCmnInt(L"PurgeSelect", 0);
  for (int i = 0; i < kKinds; ++i) CheckDlgButton(kFirstBox + i, (select & (1 << i)) ? BST_CHECKED : BST_UNCHECKED);
  // Until here OnCommand passes everything to the base class, so no message sent during set-up can
  // store a half-filled selection.
  m_initialising = false;
  SetWindowText(thunk_getTvxProductName() + L" - 一括名前削除");
  return TRUE;
}

// Builds the same mask that OnInitDialog reads back: box 0 adds 1, box 6 adds 64.
void CPurgeDlg::StoreSelection() {
  int select = 0;
  for (int i = 0; i < kKinds; ++i)
    if (IsDlgButtonChecked(kFirstBox + i) == BST_CHECKED) select |= 1 << i;
  Tvx_SetCfgCmnInt(L"PurgeSelect", select);
}

BOOL CPurgeDlg::OnCommand(WPARAM wParam, LPARAM lParam) {
  // The high word is the notification code, and 0 is a button click. Enter and Esc arrive the same
  // way, as IDOK and IDCANCEL.
  if (HIWORD(wParam) != 0 || m_initialising) return CDialog::OnCommand(wParam, lParam);
  switch (LOWORD(wParam)) {
    // Only ticks the boxes; nothing is stored until one of the two run buttons is pressed.
    case kAll:
      for (int i = 0; i < kKinds; ++i) CheckDlgButton(kFirstBox + i, BST_CHECKED);
      return TRUE;
    case IDOK:
      StoreSelection();
      m_result = kCurrent;
      EndDialog(IDOK);
      return TRUE;
    case kSeveral:
      StoreSelection();
      m_result = kBatch;
      EndDialog(IDOK);
      return TRUE;
    // Ticks changed in the dialog are not stored on this way out, nor on a cancel.
    case kHostPurge:
      m_result = kHostCommand;
      EndDialog(IDOK);
      return TRUE;
    case IDCANCEL:
      m_result = kCancelled;
      EndDialog(IDCANCEL);
      return TRUE;
    default:
      return CDialog::OnCommand(wParam, lParam);
  }
}

void Tvx_CmdPurge() {
  if (Tvx_VarShort(L"BLOCKEDITOR", 0) == 1) {
    acutPrintf(L"\n** ブロックエディタ内では「名前削除」ｺﾏﾝﾄﾞは使えません。 **");
    return;
  }
  if (!Tvx_VarText(L"REFEDITNAME").IsEmpty()) {
    acutPrintf(L"\n** インプレース参照編集中は「名前削除」ｺﾏﾝﾄﾞは使えません。 **");
    return;
  }
  TvxSymbolsState& state = Tvx_SymbolsState();
  // Cleared before the dialog opens, so the count of an earlier batch cannot carry over into a run
  // that is cancelled or handles one drawing.
  state.purgeCountdown = 0;
  state.purgeDoc = acDocManager->curDocument();
  int result;
  {
    // The inner block ends the resource override and the dialog before any purge starts, which is
    // why the result is copied out.
    CAcModuleResourceOverride resources(ModuleInstance());
    CPurgeDlg dialog(acedGetAcadFrame());
    dialog.DoModal();
    result = dialog.GetResult();
  }
  switch (result) {
    case CPurgeDlg::kCurrent: Tvx_PurgeDrawing(); break;
    // The leading Ctrl+C cancels a running command, and the dot calls the built-in PURGE even
    // where the name has been redefined.
    case CPurgeDlg::kHostCommand: Tvx_SendCommandString(L"\x03.PURGE\n"); break;
    case CPurgeDlg::kBatch: RunBatch(); break;
    default: break;
  }
}
