// The plot dialog's choices written into the current layout's plot settings through the host's
// plot-settings validator, and the per-drawing paper search of a batch.
#include <algorithm>
#include <cmath>

#include "db/plotvalidator.h"
#include "plot_dlg.h"
#include "tvx_dlgdriver.h"
#include "tvx_layout.h"
#include "tvx_numeric.h"

namespace {

void StatusText(const TCHAR* text) {
  if (CMDIFrameWnd* frame = acedGetAcadFrame()) frame->SetMessageText(text);
}

AcGePoint2d Point2d(const TCHAR* name) {
  resbuf rb;
  if (Tvx_GetVar(name, &rb) != RTNORM) return AcGePoint2d(0, 0);
  return AcGePoint2d(rb.resval.rpoint[0], rb.resval.rpoint[1]);
}

// A null name equals nothing, so a layout with no current name is treated as different and gets
// set.
bool SameNoCase(const ACHAR* a, const TCHAR* b) {
  return a && b && CString(a).CompareNoCase(b) == 0;
}

}  // namespace

// Answers 0 when the layout has the device, otherwise the error status after telling the user.
// Each step runs only if the one before succeeded, and a layout already on the device is left
// untouched.
int Tvx_SetLayoutDevice(AcDbLayout* layout, const TCHAR* device) {
  const ACHAR* cfg = nullptr;
  Acad::ErrorStatus es = layout->getPlotCfgName(cfg);
  if (es == Acad::eOk && SameNoCase(cfg, device)) return 0;
  if (es == Acad::eOk) es = layout->setPlotSettingsName(device);
  if (es == Acad::eOk) es = tvx_plot_settings_validator()->setPlotCfgName(layout, device, nullptr);
  if (es == Acad::eOk) return 0;
  CString text;
  text.Format(L"ﾌﾟﾛｯﾀﾄﾞﾗｲﾊﾞの切り替えに失敗しました.\n[ %s ]", device);
  ::MessageBoxW(adsw_acadMainWnd(), text, Tvx_GetProductNameYear(), MB_OK);
  return es;
}

// Answers 1 only after a preview; 0 covers both a refusal and settings written without one. The
// layout is open for writing from early on, so each return after that must close it.
int CMyPlot::ApplyToLayout(int preview) {
  AcDbPlotSettingsValidator* v = tvx_plot_settings_validator();
  resbuf rot;
  rot.restype = RTSHORT;
  rot.resval.rint = 1;
  acedSetVar(L"PLOTROTMODE", &rot);
  AcDbLayout* layout = nullptr;
  if (Tvx_OpenCurrentLayout(layout, AcDb::kForWrite) != 0) {
    ::MessageBoxW(adsw_acadMainWnd(), L"印刷ｵﾌﾞｼﾞｪｸﾄの取得に失敗しました.", Tvx_GetProductNameYear(), MB_OK);
    return 0;
  }
  PlotDevice* dev = CurrentDevice();
  if (!dev) {
    layout->close();
    return 0;
  }
  if (!preview) StatusText(L"印刷実行中につき, お待ちください...");
  AcGePoint2d limMin = Point2d(L"LIMMIN"), limMax = Point2d(L"LIMMAX");
  if (m_bBatch && m_bFixedPaper) {
    m_dDwgWidth = limMax.x - limMin.x;
    m_dDwgHeight = limMax.y - limMin.y;
  }
  m_bLimitsPortrait = m_dDwgHeight > m_dDwgWidth ? 1 : 0;
  if (Tvx_SetLayoutDevice(layout, dev->name) != 0) {
    layout->close();
    StatusText(L"");
    return 0;
  }
  if (m_bBatch && !m_bFixedPaper) {
    AcDbDatabase* db = acdbHostApplicationServices()->workingDatabase();
    // Dividing by the dimension scale brings the limits to paper size: 42000 x 29700 at 100
    // becomes 420 x 297.
    double s = db ? db->dimscale() : 1;
    // Written as a negation so that a NaN also falls back to 1, along with a scale of zero.
    if (!(std::fabs(s) > 1e-12)) s = 1;
    double X = limMax.x / s, Y = limMax.y / s;
    // Cleared so that the paper of an earlier drawing is not carried over when none fits this one.
    m_nCurPaper = -1;
    int best = -1;
    double bestDistance = 9999.9999;
    for (int i = 0; i < dev->papers.GetSize(); ++i) {
      paper& p = dev->papers[i];
      if (p.media.IsEmpty()) continue;
      // Sizes are held in hundredths of a millimetre, 297 mm as 29700. One that is not filled in
      // yet is asked from the device by setting the medium on the layout, then kept in p for later
      // drawings.
      if (p.width < 10 && p.height < 10) {
        double w = 0, h = 0;
        if (v->setCanonicalMediaName(layout, p.media) == Acad::eOk && layout->getPlotPaperSize(w, h) == Acad::eOk) {
          p.width = static_cast<int>(w * 100);
          p.height = static_cast<int>(h * 100);
        } else {
          acutPrintf(L"\nActiveXｴﾗｰ:[%s]", static_cast<const TCHAR*>(p.media));
        }
      }
      double w = p.width / 100.0, h = p.height / 100.0;
      double d1 = std::fabs(Y - h) + std::fabs(X - w);
      if (Tvx_IsPositive(bestDistance - d1, 6)) {
        bestDistance = d1, best = i, m_dPaperWidth = w, m_dPaperHeight = h;
      }
      // The paper is also tried turned. For limits of 420 x 297 and a 297 x 420 paper, d1 is 246
      // but d2 is 0.
      double d2 = std::fabs(X - h) + std::fabs(Y - w);
      if (Tvx_IsPositive(bestDistance - d2, 6)) {
        bestDistance = d2, best = i, m_dPaperWidth = w, m_dPaperHeight = h;
      }
    }
    // The two sides together may be off by less than 20 mm, otherwise no paper is chosen.
    if (best >= 0 && bestDistance < 20.0) {
      m_nCurPaper = best;
      m_dDwgWidth = limMax.x - limMin.x;
      m_dDwgHeight = limMax.y - limMin.y;
      m_bLimitsPortrait = m_dDwgWidth < m_dDwgHeight ? 1 : 0;
      // Papers are treated as pairs, an even index and the odd one after it. An upright drawing
      // that matched index 4 takes 5; an odd match stays.
      if (best % 2 == 0 && m_bLimitsPortrait && best + 1 < dev->papers.GetSize()) m_nCurPaper = best + 1;
    }
  }
  paper* pp = CurrentPaper();
  if (!pp || pp->media.IsEmpty()) {
    // A batch notes the problem in its log, where a message box would hold up the run.
    if (m_bBatch)
      m_strBatchLog += L"用紙未登録...";
    else
      ::MessageBoxW(adsw_acadMainWnd(), L"用紙が割り当てられていません.", Tvx_GetProductNameYear(), MB_OK);
    layout->close();
    StatusText(L"");
    return 0;
  }
  paper& p = *pp;
  v->refreshLists(layout);
  const ACHAR* media = nullptr;
  layout->getCanonicalMediaName(media);
  // The search above may have left another medium on the layout, so the chosen one is set here. A
  // failure is reported but does not stop the method.
  if (!SameNoCase(media, p.media) && v->setCanonicalMediaName(layout, p.media) != Acad::eOk)
    acutPrintf(L"\nActiveXｴﾗｰ:[%s]", static_cast<const TCHAR*>(p.media));
  if (layout->plotPaperUnits() != AcDbPlotSettings::kMillimeters)
    v->setPlotPaperUnits(layout, AcDbPlotSettings::kMillimeters);
  double P = 0, Q = 0;
  layout->getPlotPaperSize(P, Q);
  if (!layout->plotPlotStyles()) layout->setPlotPlotStyles(true);
  const ACHAR* sheet = nullptr;
  layout->getCurrentStyleSheet(sheet);
  if (!SameNoCase(sheet, dev->penDef) && v->setCurrentStyleSheet(layout, dev->penDef) != Acad::eOk)
    acutPrintf(L"\nActiveXｴﾗｰ:[%s]", static_cast<const TCHAR*>(dev->penDef));

  double L, D, R, U;
  if (p.autoMargin) {
    layout->getPlotPaperMargins(L, D, R, U);
  } else if (m_nRange == 0) {
    L = p.marginL / 100.0, D = p.marginD / 100.0, R = p.marginR / 100.0, U = p.marginU / 100.0;
  } else {
    L = m_areaMargin[0] / 100.0, D = m_areaMargin[1] / 100.0, R = m_areaMargin[2] / 100.0, U = m_areaMargin[3] / 100.0;
  }
  double offX = p.offsetX / 100.0, offY = p.offsetY / 100.0;
  // Makes P the longer side for orientation 1 and Q for orientation 0: 297 x 420 with orientation
  // 1 becomes P 420, Q 297.
  if ((p.orientation == 1 && P < Q) || (p.orientation == 0 && P >= Q)) std::swap(P, Q);
  int r;
  if (m_dPaperHeight > m_dPaperWidth)
    r = p.orientation == 1 ? 1 : 0;
  else
    r = p.orientation == 1 ? 0 : 3;
  // r counts quarter turns, so reversing adds two: 3 becomes 1.
  if (p.reverse) r = (r + 2) % 4;
  v->setPlotRotation(layout, static_cast<AcDbPlotSettings::PlotRotation>(r));

  double N = m_dDwgWidth, M = m_dDwgHeight, O;
  if (m_bFitScale) {
    double pw = P - (L + R), ph = Q - (D + U);
    // The scale follows the side that loses the larger share of its length to margins.
    O = ph / Q > pw / P ? N / pw : M / ph;
  } else {
    // Long side is compared with long side, so orientation does not matter; 42000 x 29700 on 420 x
    // 297 gives 100. A ratio of 1:50 entered for an area replaces this with 50.
    O = std::min(std::max(N, M) / std::max(P, Q), std::min(N, M) / std::min(P, Q));
    if (m_nRange == 1 && m_nScaleA > 0 && m_nScaleB > 0) O = static_cast<double>(m_nScaleB) / m_nScaleA;
    // Margins turn from millimetres into drawing units, 5 mm at 100 becoming 500, because the
    // window below is in drawing units.
    L *= O, R *= O, U *= O, D *= O;
  }
  // The margins that narrow min x, min y, max x and max y at each rotation.
  const double table[4][4] = {{L, D, R, U}, {U, L, D, R}, {R, U, L, D}, {D, R, U, L}};
  double x0, y0, x1, y1;
  if (m_nRange == 1 && !m_bFitScale) {
    x0 = m_ptArea.x, y0 = m_ptArea.y;
    // At a quarter turn the paper's height runs along x, so the sides change places.
    if (r == 1 || r == 3) {
      x1 = x0 + O * m_dPaperHeight - (D + U);
      y1 = y0 + O * m_dPaperWidth - (L + R);
    } else {
      x1 = x0 + O * m_dPaperWidth - (L + R);
      y1 = y0 + O * m_dPaperHeight - (D + U);
    }
  } else if (!m_bFitScale) {
    x0 = limMin.x + table[r][0], y0 = limMin.y + table[r][1];
    x1 = limMax.x - table[r][2], y1 = limMax.y - table[r][3];
  } else {
    x0 = 0, y0 = 0, x1 = limMax.x, y1 = limMax.y;
  }
  v->setPlotWindowArea(layout, x0, y0, x1, y1);
  v->setPlotType(layout, AcDbPlotSettings::kWindow);
  v->setUseStandardScale(layout, false);
  // The negated test also stops a NaN. The scale means 1 mm on paper for O drawing units.
  if (!(O > 0) || !std::isfinite(O) || v->setCustomPrintScale(layout, 1.0, O) != Acad::eOk)
    acutPrintf(L"\nActiveXｴﾗｰ:[%s]", static_cast<const TCHAR*>(p.media));
  if (layout->plotCentered()) v->setPlotCentered(layout, false);
  v->setPlotOrigin(layout, offX, offY);
  // Fitting replaces the window and the custom scale set just above.
  if (m_bFitScale) {
    v->setStdScaleType(layout, AcDbPlotSettings::kScaleToFit);
    v->setPlotType(layout, AcDbPlotSettings::kLimits);
  }
  if (m_bCentre) {
    v->setPlotCentered(layout, true);
    double x = 0, y = 0;
    // Centring has worked out an origin, and the offsets are added to it. For orientation 0 they
    // turn by a quarter: offsets (2, 3) move the origin by (-3, 2).
    layout->getPlotOrigin(x, y);
    if (p.orientation == 0)
      v->setPlotOrigin(layout, x - offY, y + offX);
    else
      v->setPlotOrigin(layout, x + offX, y + offY);
  }
  // Closed before the preview command runs, since the command needs the layout that is held open
  // for writing here.
  layout->close();
  int result = 0;
  if (preview) {
    ArxCmdSetText(L"※ﾌﾟﾚﾋﾞｭｰを終了するには、作図領域でﾏｳｽを右ｸﾘｯｸしてください.");
    acedCommandS(RTSTR, L".PREVIEW", RTNONE);
    result = 1;
  } else {
    ArxCmdSetText(L"※図面を出力しています...");
  }
  if (m_bBatch) {
    CString label;
    label.Format(L"[%s]", static_cast<const TCHAR*>(p.label));
    m_strBatchLog += label;
  }
  StatusText(L"");
  return result;
}
