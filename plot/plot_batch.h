// Batches of drawings: the choice of drawings and output folder from the plot dialog, the script
// that opens, plots and closes each drawing, the per-drawing step and the report.
#pragma once

#include <vector>

#include "host.h"
#include "plot_chooser.h"
#include "tvx_filetests.h"

class CMyPlot;

// The shell's folder browser ("保存先フォルダを選択してください") opened on the initial folder; the
// chosen folder, the initial text itself when that folder was confirmed, empty when cancelled.
CString Tvx_BrowseForFolder(const CString& initial, CWnd* owner);
// 0 the path was free (created and deleted), 1 it exists and takes writing (with overwrite it was
// replaced and deleted), 2 it cannot be written: the system's message was shown on the owner.
int Tvx_TestWritable(CWnd* owner, const TCHAR* path, int overwrite);

// The lines the script holds for one drawing (each without its line end).
struct TvxBatchDrawing {
  CString path;          // the file opened: the drawing, or the dummy drawing for code <= 0
  int code = 0;          // version code
  bool answerReadOnly = false;
  bool partsInfo = false, frame = false;
  bool fileDevice = false;
  CString outFile;       // file device: the output file
};
// No lines for a path that cannot be written as one script line.
std::vector<CString> Tvx_BatchScriptLines(const TvxBatchDrawing& d);

// Fills the plot's batch members from chosen paths (at most 1000 taken): the folder of the first
// path, the names after their last backslash. The number taken.
int Tvx_TakeBatchPaths(CMyPlot& plot, const std::vector<CString>& paths);

// Takes the list TvxFile's chooser hands over (N, the fixed-paper flag, the folder, N names) into
// the plot's batch members: the names in the list's order, at most 1000. The number taken.
int Tvx_TakeChosenList(CMyPlot& plot, const resbuf* list);

// Writes the script and the dummy drawing and sets the batch state: true when the script was
// written (TVX_PLOT then hands it to SCRIPT), false to show the dialog again.
bool Tvx_StartPlotBatch(CMyPlot& plot, CString& script);
// One TVX_PLOTLT inside a batch (a live plot object).
void Tvx_PlotBatchStep();
// The report's count line: every drawing plotted, or how many of them failed.
CString Tvx_BatchCountLine(int drawings, int failed);
