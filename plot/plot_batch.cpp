// 連続図面出力: the drawings and the output folder chosen from the plot dialog, the script that
// the host runs through them (open, TVX_PLOTLT, plot, close), each drawing's step and the report
// printed in the document that started the batch.
#include "plot_batch.h"

#include <cstdio>

#include "mfc/shellfolder.h"
#include "plot_dlg.h"
#include "plot_module.h"
#include "tvx_bind.h"
#include "tvx_dlgdriver.h"
#include "tvx_filetests.h"
#include "tvx_pick.h"
#include "tvx_runfiles.h"
#include "tvx_settings.h"
#include "tvx_statics.h"
#include "tvx_xdata.h"

namespace {

constexpr int kMaxBatchFiles = 1000;

CString Rule(TCHAR c) {
  CString s;
  for (int i = 0; i < 68; ++i) s += c;
  return s;
}

CString WithoutExtension(const CString& name) {
  int dot = name.ReverseFind(L'.');
  return dot < 0 ? name : name.Left(dot);
}

void ClearChoice(CMyPlot& plot) {
  plot.m_nFileCount = 0;
  plot.m_batchFiles.RemoveAll();
  plot.m_strBatchFolder.Empty();
}

int ShortVar(const TCHAR* name, int* value) {
  resbuf rb{};
  int rc = acedGetVar(name, &rb);
  if (rc == RTNORM && rb.restype == RTSHORT) *value = rb.resval.rint;
  return rc;
}

int SetShort(const TCHAR* name, int value) {
  resbuf rb{};
  rb.restype = RTSHORT;
  rb.resval.rint = static_cast<short>(value);
  return acedSetVar(name, &rb);
}

CString TempFolder() {
  TCHAR env[MAX_PATH] = L"";
  CString folder;
  if (acedGetEnv(L"TempDirectory", env, MAX_PATH) == RTNORM) folder = env;
  if (folder.Right(1) != L"\\") folder += L"\\";
  return folder;
}

using OpenPlotExFn = resbuf* (*)(HWND);

// TvxFile's chooser; false when the module or its export is missing.
bool ChooseWithTvxFile(CMyPlot& plot) {
  auto fn = Tvx_Bind<OpenPlotExFn>(TVX_MODULE_FILE, "dll_tvx_openplotex", nullptr);
  if (!fn) return false;
  resbuf* list = fn(plot.GetSafeHwnd());
  Tvx_TakeChosenList(plot, list);
  if (list) acutRelRb(list);
  return true;
}

void WriteLines(FILE* file, const std::vector<CString>& lines) {
  for (const CString& line : lines) {
    fputws(line, file);
    fputws(L"\n", file);
  }
}

}  // namespace

// ---- folder browser and write test ----

CString Tvx_BrowseForFolder(const CString& initial, CWnd* owner) {
  CString chosen = Tvx_ChooseFolder(owner ? owner->GetSafeHwnd() : nullptr, L"保存先フォルダを選択してください",
                                    BIF_RETURNONLYFSDIRS, initial);
  return !chosen.IsEmpty() && chosen.CompareNoCase(initial) == 0 ? initial : chosen;
}

int Tvx_TestWritable(CWnd* owner, const TCHAR* path, int overwrite) {
  return Tvx_TestWritablePath(path, overwrite ? TvxExistingFile::kReplace : TvxExistingFile::kOpen,
                              owner ? owner->GetSafeHwnd() : nullptr, thunk_getTvxProductName());
}

// ---- the drawing chooser ----

int Tvx_TakeChosenList(CMyPlot& plot, const resbuf* list) {
  ClearChoice(plot);
  const resbuf* rb = list;
  if (!rb || rb->restype != RTSHORT || rb->resval.rint <= 0) return 0;
  int count = rb->resval.rint;
  rb = rb->rbnext;
  if (rb && rb->restype == RTSHORT) plot.m_bFixedPaper = rb->resval.rint ? 1 : 0, rb = rb->rbnext;
  if (rb && rb->restype == RTSTR) {
    plot.m_strBatchFolder = rb->resval.rstring;
    if (plot.m_strBatchFolder.Right(1) == L"\\")
      plot.m_strBatchFolder = plot.m_strBatchFolder.Left(plot.m_strBatchFolder.GetLength() - 1);
    rb = rb->rbnext;
  }
  for (int i = 0; i < count && rb && plot.m_nFileCount < kMaxBatchFiles; ++i, rb = rb->rbnext)
    if (rb->restype == RTSTR) {
      plot.m_batchFiles.Add(rb->resval.rstring);
      ++plot.m_nFileCount;
    }
  return plot.m_nFileCount;
}

int Tvx_TakeBatchPaths(CMyPlot& plot, const std::vector<CString>& paths) {
  ClearChoice(plot);
  for (const CString& path : paths) {
    if (plot.m_nFileCount >= kMaxBatchFiles) break;
    int slash = path.ReverseFind(L'\\');
    if (plot.m_nFileCount == 0) plot.m_strBatchFolder = slash < 0 ? CString() : path.Left(slash);
    plot.m_batchFiles.Add(path.Mid(slash + 1));
    ++plot.m_nFileCount;
  }
  return plot.m_nFileCount;
}

// ---- the dialog's button ----

void CMyPlot::OnBatch() {
  ClearChoice(*this);
  m_versions.RemoveAll();
  {
    CCurDirKeeper keeper(2);
    bool chosen = false;
    if (Tvx_GetCfgCmnInt(L"TvxFileMode", 0) != 0) chosen = ChooseWithTvxFile(*this);
    if (!chosen) {
      CExDlg chooser(this);
      INT_PTR shown;
      {
        CAcModuleResourceOverride resources(Tvx_PlotInstance());
        shown = chooser.DoModal();
      }
      if (shown != IDOK) return;
    }
  }
  if (m_nFileCount <= 0 || m_strBatchFolder.IsEmpty()) return;
  CString paperText = L"図面ごとの用紙ｻｲｽﾞで出力します。";
  if (m_bFixedPaper) {
    paper* p = CurrentPaper();
    if (!p || p->label.IsEmpty()) {
      MessageBox(L"選択された用紙に、用紙名を割り当ててください。", Tvx_GetProductNameYear(), MB_OK);
      ClearChoice(*this);
      return;
    }
    paperText.Format(L"用紙は %s です。", static_cast<const TCHAR*>(p->label));
  }
  CString question;
  question.Format(L"%d 枚の図面が選択されています。\n%s\n\n連続図面出力を実行しますか？", m_nFileCount,
                  static_cast<const TCHAR*>(paperText));
  if (MessageBox(question, Tvx_GetProductNameYear(), MB_YESNO) != IDYES) {
    ClearChoice(*this);
    return;
  }
  if (Tvx_FindFileDevice(m_strDeviceName, nullptr, nullptr)) {
    CString folder = Tvx_BrowseForFolder(m_strBatchFolder, this);
    for (;;) {
      if (folder.IsEmpty()) {
        ClearChoice(*this);
        return;
      }
      TCHAR temp[MAX_PATH] = L"";
      if (GetTempFileNameW(folder + L"\\", L"", 0, temp)) {
        DeleteFileW(temp);
        break;
      }
      if (Tvx_TestWritable(this, folder + L"\\Tolvex.tmp", 1) != 2) break;
      folder = Tvx_BrowseForFolder(m_strBatchFolder, this);
    }
    m_strOutFolder = folder;
  }
  GatherValues();
  m_versions.SetSize(m_nFileCount);
  m_nResult = 4;
  EndDialog(4);
}

// ---- the script ----

bool Tvx_StartPlotBatch(CMyPlot& plot, CString& script) {
  AcApDocManager* docs = acDocManagerPtr();
  int sdi = 0;
  if (ShortVar(L"SDI", &sdi) == RTNORM) {
    plot.m_nSavedSdi = 0;
    if (sdi != 0) {
      plot.m_nSavedSdi = sdi;
      if (SetShort(L"SDI", 0) != RTNORM) {
        ::MessageBoxW(adsw_acadMainWnd(), L"連続図面出力機能は、SDI互換ﾓｰﾄﾞでは動作しません.", Tvx_GetProductNameYear(),
                      MB_OK);
        return false;
      }
    }
  }
  plot.m_bBatch = 1;
  docs->enableDocumentActivation();
  plot.m_strBatchLog.Empty();
  int paperIndex = plot.m_nCurPaper;
  CString extension;
  bool fileDevice = Tvx_FindFileDevice(plot.m_strDeviceName, &extension, nullptr);
  if (extension.Left(2) == L"*.") extension = extension.Mid(2);
  CString folder = Tvx_RunFolder(TempFolder());
  script = folder.IsEmpty() ? CString() : folder + L"DWGOPEN.SCR";
  FILE* file = _wfopen(script, L"wt,ccs=UNICODE");
  if (!file) {
    docs->disableDocumentActivation();
    if (plot.m_nSavedSdi != 0) SetShort(L"SDI", plot.m_nSavedSdi);
    plot.m_nCurPaper = paperIndex;
    plot.m_bBatch = 0;
    return false;
  }
  const CString dummy = folder + L"DummyPlot.dwg";
  {
    AcDbDatabase empty(true, false);
    empty.saveAs(dummy, true, AcDb::kDHL_AC1032);
  }
  plot.m_versions.SetSize(plot.m_nFileCount);
  for (int i = 0; i < plot.m_nFileCount && i < plot.m_batchFiles.GetSize(); ++i) {
    CString path;
    path.Format(L"%s\\%s", static_cast<const TCHAR*>(plot.m_strBatchFolder),
                static_cast<const TCHAR*>(plot.m_batchFiles[i]));
    int code = thunk_tvx_GetAcadFileVer(path);
    // A drawing of a known head that cannot be read would leave TVX_PLOTLT and CLOSE to the
    // document that started the batch: it goes the dummy's way.
    if (code > 0 && !thunk_tvx_IsExecutableFile(path, 0)) code = 0;
    CString outFile;
    if (code > 0 && fileDevice)
      outFile.Format(L"%s\\%s.%s", static_cast<const TCHAR*>(plot.m_strOutFolder),
                     static_cast<const TCHAR*>(WithoutExtension(plot.m_batchFiles[i])),
                     static_cast<const TCHAR*>(extension));
    // A name that cannot be one script line goes the dummy's way, and its report line shows it
    // on one line.
    CString fault = Tvx_ScriptNameFault(path);
    if (fault.IsEmpty() && !outFile.IsEmpty()) fault = Tvx_ScriptNameFault(outFile);
    if (!fault.IsEmpty()) {
      code = 0;
      plot.m_batchFiles[i] = Tvx_ScriptNameShown(plot.m_batchFiles[i]);
      acutPrintf(L"\n[%s] [NG] %s", static_cast<const TCHAR*>(plot.m_batchFiles[i]),
                 static_cast<const TCHAR*>(fault));
    }
    plot.m_versions[i] = code;
    TvxBatchDrawing d;
    d.code = code;
    d.path = code > 0 ? path : dummy;
    d.answerReadOnly = CheckWriteAccess(d.path) == 2 && !Tvx_IsCdromPath(d.path);
    d.partsInfo = plot.m_bPartsInfo != 0;
    d.frame = plot.m_bFrame != 0;
    d.fileDevice = fileDevice;
    if (code > 0 && fileDevice) {
      plot.m_batchFiles[i] = WithoutExtension(plot.m_batchFiles[i]);
      d.outFile.Format(L"%s\\%s.%s", static_cast<const TCHAR*>(plot.m_strOutFolder),
                       static_cast<const TCHAR*>(plot.m_batchFiles[i]), static_cast<const TCHAR*>(extension));
    }
    WriteLines(file, Tvx_BatchScriptLines(d));
  }
  std::fclose(file);
  return true;
}

// ---- each drawing and the report ----

CString Tvx_BatchCountLine(int drawings, int failed) {
  CString line;
  if (failed == 0)
    line.Format(L"\n%d件出力しました.", drawings);
  else
    line.Format(L"\n%d件中%d件 出力に失敗しました.", drawings, failed);
  return line;
}

namespace {

const TCHAR kNoPaperNote[] = L"用紙未登録...";

// The script holds this drawing's plot lines after TVX_PLOTLT: taken here, they answer nothing and
// the drawing goes on to its CLOSE unplotted.
void SkipPlotAnswers(const CMyPlot& plot) {
  TvxBatchDrawing d;
  d.code = 1;
  d.fileDevice = Tvx_FindFileDevice(plot.m_strDeviceName, nullptr, nullptr);
  d.path = d.outFile = L"-";  // only the number of lines counts; an empty name gives none
  std::vector<CString> lines = Tvx_BatchScriptLines(d);
  // Past OPEN and TVX_PLOTLT, before CLOSE and its answer.
  for (size_t i = 2; i + 2 < lines.size(); ++i) {
    TCHAR answer[512] = L"";
    if (acedGetString(1, L"", answer, 512) != RTNORM) break;
  }
}

}  // namespace

void Tvx_PlotBatchStep() {
  CMyPlot& plot = *g_pTvxPlot;
  AcApDocManager* docs = acDocManagerPtr();
  int remaining = static_cast<int>(plot.m_batchFiles.GetSize());
  if (remaining > 0) {
    int index = plot.m_nFileCount - remaining;
    int code = index >= 0 && index < plot.m_versions.GetSize() ? plot.m_versions[index] : -1;
    CString name = plot.m_batchFiles[0];
    CString line;
    if (code < 1) {
      line.Format(L"[**] [%s] [NG]\n", static_cast<const TCHAR*>(name));
      plot.m_strBatchLog += line;
    } else {
      const int logged = plot.m_strBatchLog.GetLength();
      plot.ApplyToLayout(0);
      if (plot.m_strBatchLog.Mid(logged) == kNoPaperNote) {
        // No paper fits: the drawing is not plotted on what the layout held before, and counts
        // as failed.
        plot.m_strBatchLog = plot.m_strBatchLog.Left(logged);
        line.Format(L"[**] [%s] [NG]\n", static_cast<const TCHAR*>(name));
        plot.m_versions[index] = 0;
        SkipPlotAnswers(plot);
      } else {
        line.Format(L" [%s]\n", static_cast<const TCHAR*>(name));
      }
      plot.m_strBatchLog += line;
    }
    // The script's CLOSE is followed by "Y": the drawing must count as changed for it to answer.
    int dbmod = 0;
    if (ShortVar(L"DBMOD", &dbmod) == RTNORM && dbmod == 0) {
      resbuf rb{};
      if (acedGetVar(L"PDSIZE", &rb) == RTNORM && rb.restype == RTREAL) {
        double size = rb.resval.rreal;
        rb.resval.rreal = size + 1;
        acedSetVar(L"PDSIZE", &rb);
        rb.resval.rreal = size;
        acedSetVar(L"PDSIZE", &rb);
      }
    }
    plot.m_batchFiles.RemoveAt(0);
    if (plot.m_batchFiles.GetSize() == 0 && plot.m_pStartDoc)
      docs->sendStringToExecute(plot.m_pStartDoc, L"Tvx_PlotLt\n", false, true, true);
    return;
  }
  SetShort(L"SDI", plot.m_nSavedSdi);
  if (CMDIFrameWnd* frame = acedGetAcadFrame())
    frame->RedrawWindow(nullptr, nullptr, RDW_UPDATENOW | RDW_ERASE | RDW_INVALIDATE | RDW_ALLCHILDREN);
  if (!plot.m_strBatchLog.IsEmpty() && plot.m_pStartDoc) {
    CString stars = Rule(L'*'), dashes = Rule(L'-');
    acutPrintf(L"\n%s", static_cast<const TCHAR*>(stars));
    acutPrintf(L"\n%s - 連続図面出力", static_cast<const TCHAR*>(thunk_getTvxProductName()));
    acutPrintf(L"\n%s", static_cast<const TCHAR*>(stars));
    acutPrintf(L"\nﾌｫﾙﾀﾞ:%s", static_cast<const TCHAR*>(plot.m_strBatchFolder));
    acutPrintf(L"\n[用紙] [ﾌｧｲﾙ名] [結果]");
    acutPrintf(L"\n%s", static_cast<const TCHAR*>(dashes));
    acutPrintf(L"\n");
    acutPrintf(L"%s", static_cast<const TCHAR*>(plot.m_strBatchLog));
    acutPrintf(L"%s", static_cast<const TCHAR*>(dashes));
    int failed = 0;
    for (int i = 0; i < plot.m_versions.GetSize(); ++i)
      if (plot.m_versions[i] < 1) ++failed;
    plot.m_versions.RemoveAll();
    acutPrintf(L"%s", static_cast<const TCHAR*>(Tvx_BatchCountLine(plot.m_nFileCount, failed)));
    plot.m_strBatchLog.Empty();
  }
  delete g_pTvxPlot;
  g_pTvxPlot = nullptr;
  if (AcApDocument* doc = docs->curDocument()) doc->popDbmod();
}
