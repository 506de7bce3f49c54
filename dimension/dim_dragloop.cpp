/*
 * Runs a drag input again for as long as each run ends without a point because the sample limit
 * was reached, snapping the cursor in between.
 */
#include "dim_dragloop.h"

#include "tvx_pick.h"

CString Dim_DragPrompt(const TCHAR* prompt) {
  CString text;
  text.Format(L"%40s%c%s ", L"", 13, prompt ? prompt : L"");
  if (text.GetLength() > 255) text = text.Left(255);
  return text;
}

int Dim_RunDragLoop(CDrag& drag, const ads_name ss, const std::function<CString()>& nextPrompt,
                    int (*sampler)(ads_point, ads_matrix), ads_point result) {
  drag.ResetAppInt();
  // Starting at the limit makes the loop run at least once.
  drag.m_nSampleCount = drag.m_nSampleLimit;
  int rc = RTNONE;
  while (drag.m_nSampleCount >= drag.m_nSampleLimit) {
    drag.m_nSampleCount = 0;
    CString prompt = Dim_DragPrompt(nextPrompt ? nextPrompt() : CString());
    rc = drag.DragGen(ss, prompt, 0, sampler, result);
    // Leaves before the snap step, so a picked point does not change m_ptSnap.
    if (rc == RTNORM) break;
    // DragGen ended without a point, so the last sampled cursor is used.
    ads_point cur = {drag.m_ptCur.x, drag.m_ptCur.y, drag.m_ptCur.z}, snapped = {0, 0, 0};
    drag.m_nSnapStatus = Tvx_OsnapPoint(cur, snapped);
    drag.m_ptSnap.set(snapped[0], snapped[1], snapped[2]);
    if (drag.ClearAppInt()) drag.m_bAppInt = 1;
  }
  return rc;
}

void Dim_EndDragLoop(CDrag& drag, const ads_point cursor, bool redraw) {
  Tvx_SetLastPoint(cursor);
  drag.FlushPreview();
  if (redraw) acedRedraw(nullptr, 0);
}
