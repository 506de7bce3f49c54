// The plot batch's script lines for one drawing.
#include "plot_batch.h"
#include "tvx_runfiles.h"

std::vector<CString> Tvx_BatchScriptLines(const TvxBatchDrawing& d) {
  std::vector<CString> lines;
  CString quoted;
  if (!Tvx_QuotedScriptLine(d.path, &quoted)) return lines;
  lines.push_back(L"OPEN " + quoted);
  if (d.answerReadOnly) lines.push_back(L"Y");
  lines.push_back(L"TVX_PLOTLT");
  if (d.code > 0) {
    lines.push_back(d.partsInfo ? L"TVX_PARTSINFOON" : L"TVX_PARTSINFOOFF");
    lines.push_back(d.frame ? L"TVX_LAYERON" : L"TVX_LAYEROFF");
    if (d.fileDevice) {
      for (const TCHAR* t : {L"FILEDIA", L"0", L".-PLOT", L"N", L"", L"", L""}) lines.push_back(t);
      if (!Tvx_QuotedScriptLine(d.outFile, &quoted)) return {};
      lines.push_back(quoted);
      for (const TCHAR* t : {L"N", L"Y", L"FILEDIA", L"1"}) lines.push_back(t);
    } else {
      // The plotter's answers as one block of text: ".-PLOT\nN\n\n\n\nN\n\nY\n".
      for (const TCHAR* t : {L".-PLOT", L"N", L"", L"", L"", L"N", L""}) lines.push_back(t);
      lines.push_back(L"Y");
    }
  }
  lines.push_back(L"CLOSE");
  lines.push_back(L"Y");
  return lines;
}
