// TVX_TOACAD: the conversion dialog kept in an input loop, then the conversion of the current
// drawing or the start of a batch through a script; and the batch report.
#include "cnv_dialog.h"
#include "cnv_dimvars.h"
#include "cnv_script.h"
#include "cnv_seldlg.h"
#include "cnv_helpers.h"
#include "cnv_module.h"
#include "cnv_rulefile.h"
#include "tvx_bind.h"
#include "tvx_filetests.h"
#include "tvx_runfiles.h"
#include "tvx_settings.h"
#include "tvx_xdata.h"

// Runs the conversion dialog modelessly inside a command's input loop and acts on the outcome the
// dialog leaves behind. One outcome converts the current drawing and closes the dialog; the other
// picks files, checks them and hands a script to the command line. A batch outlives the command
// that starts it, so the dialog, the folders and the report are globals: the next TVX_TOACAD finds
// the hidden dialog, prints the report and shows the dialog again. Entity picks asked for by the
// condition and result dialogs are served from the same loop.
CCnvDlg* g_pCnvDlg = nullptr;
// Zero means that no pick is pending. Values 1 to 9 index kPickRows and select the case in
// GetPickedEntityValues; the command loop sees them and calls ServePick, which sets zero again.
int g_nPickKind = 0;
CStringArray g_aPickValues;
CString g_strPickDimVar;
CString g_strWorkCvtPath;
CString g_strOutputFolder;
CString g_strBatchFolder;
int g_nOutFileType = 0;
AcApDocument* g_pBatchStartDoc = nullptr;
long long g_nBatchRemaining = 0;
// Null means no report. AddBatchReportEntry creates the list on its first entry and
// FreeBatchReport returns it to null.
std::vector<TvxBatchReportEntry>* g_aBatchReport = nullptr;
CRect g_rcCnvDlg;

namespace {

const TCHAR kCaption[] = L"ﾌｧｲﾙ変換ﾕｰﾃｨﾘﾃｨ";
// Character 3 cancels whatever the command line is doing, so the command name that follows starts
// at a clear prompt.
const TCHAR kRestart[] = L"\x03TVX_TOACAD\n";

// Accepts both separators: in "C:\a/b.dwg" the later one is at 4 and "b.dwg" is returned. With no
// separator both searches give -1 and the whole text comes back.
CString FileNamePart(const CString& path) {
  const int slash = std::max(path.ReverseFind(L'\\'), path.ReverseFind(L'/'));
  return slash >= 0 ? path.Mid(slash + 1) : path;
}

CString Repeat(TCHAR c, int n) {
  CString s;
  for (int i = 0; i < n; ++i) s += c;
  return s;
}

using OpenMultiFn = resbuf* (*)(HWND, const TCHAR*);

// TvxFile's chooser; false when the module or its export is missing (the platform's dialog is
// then taken).
bool ChooseWithTvxFile(std::vector<CString>& names) {
  auto fn = Tvx_Bind<OpenMultiFn>(TVX_MODULE_FILE, "dll_tvx_openmulti", nullptr);
  if (!fn) return false;
  resbuf* list = fn(nullptr, L"変換するﾌｧｲﾙを選択");
  // The list is laid out as count, file type, save version, folder and then the names. A cancelled
  // choice adds no names but still returns true, so the caller does not open a second dialog.
  if (list && list->restype == RTSHORT && list->resval.rint > 0) {
    const int count = list->resval.rint;
    resbuf* rb = list->rbnext;
    if (rb && rb->restype == RTSHORT) g_nOutFileType = rb->resval.rint;
    rb = rb ? rb->rbnext : nullptr;  // the save-version index is not used
    rb = rb ? rb->rbnext : nullptr;
    if (rb && rb->restype == RTSTR) {
      g_strBatchFolder = rb->resval.rstring;
      AppendBackslash(g_strBatchFolder);
      rb = rb->rbnext;
    }
    // The count limits the nodes walked, not the names added; a node that is not a string uses up
    // one step.
    for (int i = 0; i < count && rb; ++i, rb = rb->rbnext)
      if (rb->restype == RTSTR) names.push_back(rb->resval.rstring);
  }
  if (list) acutRelRb(list);
  return true;
}

void ChooseWithOpenDialog(std::vector<CString>& names) {
  TCHAR saved[256];
  // The file dialog can change the process's current directory, so it is put back at the end
  // whether or not files were chosen.
  SaveCurrentDirectory(saved, nullptr);
  CFileDialog dialog(TRUE, nullptr, nullptr, OFN_ALLOWMULTISELECT | OFN_EXPLORER | OFN_FILEMUSTEXIST | OFN_PATHMUSTEXIST,
                     L"図面 (*.dwg)|*.dwg|すべてのﾌｧｲﾙ(*.*)|*.*||", acedGetAcadFrame());
  // A multiple selection returns the folder and all the names in one buffer, which needs far more
  // than one path's length. GetNextPathName reads from it too, so it has to live until the loop is
  // done.
  std::vector<TCHAR> buffer(32768, 0);
  dialog.m_ofn.lpstrFile = buffer.data();
  dialog.m_ofn.nMaxFile = 32768;
  dialog.m_ofn.lpstrTitle = L"ﾌｧｲﾙを選択";
  if (dialog.DoModal() == IDOK) {
    POSITION pos = dialog.GetStartPosition();
    bool first = true;
    while (pos) {
      const CString path = dialog.GetNextPathName(pos);
      if (first) {
        // The selected files share one folder, so it is taken from the first path and the list
        // keeps bare names.
        TCHAR drive[MAX_PATH] = L"", dir[MAX_PATH] = L"";
        _wsplitpath(path, drive, dir, nullptr, nullptr);
        g_strBatchFolder = CString(drive) + dir;
        AppendBackslash(g_strBatchFolder);
        first = false;
      }
      names.push_back(FileNamePart(path));
    }
  }
  RestoreCurrentDirectory(saved);
}

CString TempFolder() {
  TCHAR env[MAX_PATH] = L"";
  CString folder;
  if (acedGetEnv(L"TempDirectory", env, MAX_PATH) == RTNORM) folder = env;
  if (folder.Right(1) != L"\\" && folder.Right(1) != L"/") folder += L"\\";
  return folder;
}

bool WriteScript(const CString& path, const std::vector<CString>& names) {
  // The ccs flag makes the file UTF-16 with a byte-order mark, so Japanese path names do not
  // depend on the code page.
  FILE* file = _wfopen(path, L"wt,ccs=UNICODE");
  if (!file) return false;
  for (const CString& name : names) {
    const CString full = g_strBatchFolder + name;
    const bool answerReadOnly = CheckWriteAccess(full) == 2 && !IsOnCdRomDrive(full);
    fwprintf(file, L"%s", (LPCTSTR)Cnv_BatchScriptLines(full, answerReadOnly));
  }
  std::fclose(file);
  return true;
}

// Leads from the choice of files to the running script. When there is nothing to run, it restarts
// TVX_TOACAD, which brings the hidden dialog back.
void StartBatch() {
  g_nOutFileType = 0;
  g_strBatchFolder.Empty();
  g_strOutputFolder.Empty();
  std::vector<CString> names;
  bool chosen = false;
  if (Tvx_GetCfgCmnInt(L"TvxFileMode", 0) != 0) chosen = ChooseWithTvxFile(names);
  if (!chosen) ChooseWithOpenDialog(names);
  if (names.empty()) {
    SendTextToAcad(kRestart);
    return;
  }
  std::vector<CString> kept;
  for (const CString& name : names) {
    const CString full = g_strBatchFolder + name;
    int version = thunk_tvx_GetAcadFileVer(full);
    // A file of a known header that cannot be read would leave the next TVX_TOACAD2 to run in
    // whatever document is current: it is left out like a file of no drawing.
    if (version > 0 && !thunk_tvx_IsExecutableFile(full, 0)) version = 0;
    const CString fault = Tvx_ScriptNameFault(full);
    if (!fault.IsEmpty()) version = 0;
    // Rejected files are entered too, with version 0, so the report lists the whole choice while
    // the script receives the kept names alone.
    AddBatchReportEntry(full, version);
    if (!fault.IsEmpty()) g_aBatchReport->back().reason = fault;
    if (version > 0) kept.push_back(name);
  }
  // The report is left in place here, so the restarted command prints why the files were refused.
  if (kept.empty()) {
    SendTextToAcad(kRestart);
    return;
  }
  CString start = g_strBatchFolder;
  if (start.Right(1) == L"\\") start = start.Left(start.GetLength() - 1);
  const CString folder = ChooseOutputFolder(adsw_acadMainWnd(), start);
  if (folder.IsEmpty()) {
    // Cancelled: the dialog comes back at once, without a report.
    FreeBatchReport();
    g_pBatchStartDoc = nullptr;
    g_nBatchRemaining = 0;
    SendTextToAcad(kRestart);
    return;
  }
  g_strOutputFolder = folder;
  AppendBackslash(g_strOutputFolder);
  const CString script = Tvx_RunFilePath(TempFolder(), L"DWGOPEN.SCR");
  g_pBatchStartDoc = acDocManager->curDocument();
  g_nBatchRemaining = static_cast<long long>(kept.size());
  if (!WriteScript(script, kept)) return;
  resbuf value;
  if (acedGetVar(L"USERR1", &value) == RTNORM) acedSetVar(L"USERR1", &value);
  acedCommandS(RTSTR, L"SCRIPT", RTSTR, (LPCTSTR)script, RTNONE);
  acedCommandS(RTNONE);
}

// Row n belongs to pick kind n, and row 0 is a filler because kinds start at 1. The word completes
// the prompt and the mask goes to PickEntityForProperty.
struct PickRow {
  const TCHAR* word;
  int mask;
};
const PickRow kPickRows[] = {{L"", 0},           {L"画層", 0xFFFF},     {L"線種", 0xFFDF},
                             {L"色", 0xFFDF},    {L"字体", 0x40},       {L"文字高さ", 0x40},
                             {L"文字角度", 0x40}, {L"文字幅高比", 0x40}, {L"ﾌﾞﾛｯｸ図形", 0x20},
                             {L"寸法設定", 0xFFFF}};


}  // namespace

// Replaces g_aPickValues with the values of one kind and returns whether there are any. Kind 1 can
// give three values: layer name, layer colour and layer linetype. Kinds 4 to 7 give nothing when
// the entity is not an AcDbText.
bool GetPickedEntityValues(AcDbObjectId id, int kind, const CString& dimVar) {
  g_aPickValues.RemoveAll();
  AcDbEntity* entity = nullptr;
  if (acdbOpenObject(entity, id, AcDb::kForRead) != Acad::eOk || !entity) return false;
  auto* text = AcDbText::cast(entity);
  switch (kind) {
    case 1: {
      ACHAR* layer = entity->layer();
      g_aPickValues.Add(layer ? layer : L"");
      // layer() hands out an allocated string that the caller must free; the array already has its
      // own copy.
      acutDelString(layer);
      AcDbLayerTableRecord* record = nullptr;
      if (acdbOpenObject(record, entity->layerId(), AcDb::kForRead) == Acad::eOk && record) {
        g_aPickValues.Add(ColorDisplayText(record->color().colorIndex()));
        AcDbLinetypeTableRecord* linetype = nullptr;
        if (acdbOpenObject(linetype, record->linetypeObjectId(), AcDb::kForRead) == Acad::eOk && linetype) {
          const ACHAR* name = nullptr;
          linetype->getName(name);
          // The name pointer belongs to the linetype record, so it is copied before the record is
          // closed.
          g_aPickValues.Add(name ? name : L"");
          linetype->close();
        }
        record->close();
      }
      break;
    }
    case 2: {
      ACHAR* name = entity->linetype();
      if (name && *name) g_aPickValues.Add(name);
      acutDelString(name);
      break;
    }
    case 3: g_aPickValues.Add(ColorDisplayText(entity->colorIndex())); break;
    case 4:
      if (text) {
        CString style, font, bigFont;
        GetTextStyleFiles(text->textStyle(), style, font, bigFont);
        for (const CString* v : {&style, &font, &bigFont})
          if (!v->IsEmpty()) g_aPickValues.Add(*v);
      }
      break;
    case 5:
      if (text) g_aPickValues.Add(RealToText(text->height()));
      break;
    case 6:
      // The angle is held in radians and shown in degrees, so a quarter turn of 1.5708 becomes 90.
      if (text) g_aPickValues.Add(RealToText(NormalizeAngle(text->rotation()) * 180.0 / 3.14159265358979323846));
      break;
    case 7:
      if (text) g_aPickValues.Add(RealToText(text->widthFactor()));
      break;
    case 8: {
      CString block;
      if (GetBlockNameById(entity->blockId(), block) && !block.IsEmpty()) g_aPickValues.Add(block);
      break;
    }
    case 9:
      if (auto* dim = AcDbDimension::cast(entity)) {
        CString value;
        if (GetDimVarText(dim, dimVar, value)) g_aPickValues.Add(value);
      }
      break;
    default: break;
  }
  entity->close();
  return g_aPickValues.GetSize() > 0;
}

// The pick that a condition or result dialog requested, then that dialog back with the values.
void ServePick() {
  const int kind = g_nPickKind;
  if (kind >= 1 && kind <= 9) {
    CString prompt;
    prompt.Format(L"\n%sを指示:", kPickRows[kind].word);
    if (CWnd* frame = acedGetAcadFrame()) frame->SetFocus();
    // Cleared before the pick, so a missed or cancelled pick returns an empty list and not the
    // values of the previous one.
    g_aPickValues.RemoveAll();
    AcDbObjectId picked;
    if (PickEntityForProperty(prompt, kPickRows[kind].mask, picked)) GetPickedEntityValues(picked, kind, g_strPickDimVar);
  }
  // Reset before the dialogs return, or the command loop would ask for the same pick again after
  // its next input.
  g_nPickKind = 0;
  if (!g_pCnvDlg) return;
  g_pCnvDlg->ShowWindow(SW_SHOW);
  // Slots are tried from 5 down to 0 and the first one with a live window takes the values; the
  // others stay as they are.
  for (int slot : {5, 4, 3, 2, 1, 0}) {
    auto* dialog = static_cast<CSelBase*>(g_pCnvDlg->m_pSlots[slot]);
    if (!dialog || !::IsWindow(dialog->GetSafeHwnd())) continue;
    dialog->OnPickResult();
    dialog->ShowWindow(SW_SHOW);
    dialog->SetFocus();
    return;
  }
  g_aPickValues.RemoveAll();
}

// A version of 0 or less marks a file as failed. A null path gives an empty name, and a reason can
// be added to the new last entry.
void AddBatchReportEntry(const TCHAR* path, int version) {
  if (!g_aBatchReport) g_aBatchReport = new std::vector<TvxBatchReportEntry>;
  g_aBatchReport->push_back({FileNamePart(path ? path : L""), version});
}

void FreeBatchReport() {
  delete g_aBatchReport;
  g_aBatchReport = nullptr;
}

// Prints one line for each entry and then a total. Three entries with one failure end in "3件中1件",
// while a run without failures prints the count alone. It leaves the list for the caller to free.
void PrintBatchReport() {
  if (!g_aBatchReport) return;
  const CString stars = Repeat(L'*', 68), dashes = Repeat(L'-', 68);
  acutPrintf(L"\n%s", (LPCTSTR)stars);
  acutPrintf(L"\n%s - %s", (LPCTSTR)thunk_getTvxProductName(), kCaption);
  acutPrintf(L"\n%s", (LPCTSTR)stars);
  acutPrintf(L"\nﾌｫﾙﾀﾞ:%s", (LPCTSTR)g_strBatchFolder);
  acutPrintf(L"\n[ﾌｧｲﾙ名] [結果]");
  acutPrintf(L"\n%s", (LPCTSTR)dashes);
  int ng = 0;
  for (const TvxBatchReportEntry& e : *g_aBatchReport) {
    if (e.version > 0) {
      acutPrintf(L"\n[%s]", (LPCTSTR)e.name);
    } else {
      if (e.reason.IsEmpty())
        acutPrintf(L"\n[%s] [NG]", (LPCTSTR)e.name);
      else
        acutPrintf(L"\n[%s] [NG] %s", (LPCTSTR)Tvx_ScriptNameShown(e.name), (LPCTSTR)e.reason);
      ++ng;
    }
  }
  acutPrintf(L"\n%s", (LPCTSTR)dashes);
  const int count = static_cast<int>(g_aBatchReport->size());
  if (ng == 0)
    acutPrintf(L"\n%d件変換しました.", count);
  else
    acutPrintf(L"\n%d件中%d件 変換に失敗しました.", count, ng);
}

void Tvx_CmdToAcad() {
  CCurDirKeeper keeper(0);
  g_nPickKind = 0;
  g_aPickValues.RemoveAll();
  g_pBatchStartDoc = nullptr;
  g_nBatchRemaining = 0;
  // A window that still exists was hidden when a batch started, so its tree is shown again as it
  // was. The report has to be printed before it is freed.
  if (g_pCnvDlg && ::IsWindow(g_pCnvDlg->GetSafeHwnd())) {
    PrintBatchReport();
    FreeBatchReport();
    g_pCnvDlg->ShowWindow(SW_SHOW);
  } else {
    delete g_pCnvDlg;
    FreeBatchReport();
    Tvx_EnsureCnvTemplates();
    // Makes resource lookups go to this module while the dialog is created, and ends with the
    // enclosing block.
    CAcModuleResourceOverride resources(Tvx_CnvInstance());
    g_pCnvDlg = new CCnvDlg(acedGetAcadFrame());
    if (!g_pCnvDlg->Create(CCnvDlg::IDD, acedGetAcadFrame())) {
      delete g_pCnvDlg;
      g_pCnvDlg = nullptr;
      return;
    }
  }
  tvx_input_reset_ended();
  // The loop ends when the dialog is destroyed, as on cancel, or hidden, as when a conversion
  // starts. The dialog sends character 3 in both cases, because acedGrRead would otherwise keep
  // waiting for input.
  while (g_pCnvDlg && ::IsWindow(g_pCnvDlg->GetSafeHwnd())) {
    if (!g_pCnvDlg->IsWindowVisible()) break;
    int type = 0;
    resbuf rb;
    const int rc = acedGrRead(15, &type, &rb);
    // With the input at its end nothing can close the dialog any more: it ends as cancelled.
    if (rc == RTCAN && tvx_input_ended_while_waiting()) {
      g_pCnvDlg->m_nOutcome = 0;
      g_pCnvDlg->DestroyWindow();
      break;
    }
    if (g_nPickKind >= 1) ServePick();
  }
  if (!g_pCnvDlg) return;
  // A destroyed window counts as cancelled, whatever outcome the object still holds.
  const int outcome = ::IsWindow(g_pCnvDlg->GetSafeHwnd()) ? g_pCnvDlg->m_nOutcome : 0;
  if (outcome == 0) {
    if (::IsWindow(g_pCnvDlg->GetSafeHwnd())) g_pCnvDlg->DestroyWindow();
    delete g_pCnvDlg;
    g_pCnvDlg = nullptr;
    return;
  }
  int block = g_pCnvDlg->m_nBlockMode;
  block = block < 0 ? 0 : block > 2 ? 2 : block;
  Tvx_SetCfgCmnInt(L"TvxBlock", block);
  // This is the work file the dialog wrote from its tree just before it hid, so unsaved edits take
  // part in the conversion.
  g_strWorkCvtPath = g_pCnvDlg->m_strCfgFolder + CNV_WORK_FILE_NAME;
  g_pCnvDlg->ShowWindow(SW_HIDE);
  if (outcome == 1) {
    g_strOutputFolder.Empty();
    ConvertDrawing();
    CString caption;
    if (acedGetAcadWinApp() && acedGetAcadWinApp()->m_pszAppName) caption = acedGetAcadWinApp()->m_pszAppName;
    ::MessageBoxW(adsw_acadMainWnd(), L"変換を完了しました", caption, MB_OK);
    g_pCnvDlg->DestroyWindow();
    delete g_pCnvDlg;
    g_pCnvDlg = nullptr;
    return;
  }
  // Unlike the single conversion, this path keeps the dialog object and its hidden window for the
  // command that follows the batch.
  StartBatch();
}
