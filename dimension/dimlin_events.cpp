// The linear dimension's answers to its dialog and to the cursor while the host command waits.
#include <cmath>

#include "dimlin.h"
#include "tvx_dlgdriver.h"
#include "tvx_numeric.h"
#include "tvx_pick.h"
#include "tvx_settings.h"

double Dimlin_PredictDistance(int type, double angleDegrees, const ads_point first, const ads_point second,
                              const ads_point cursor, int* direction) {
  // Both points are taken relative to first and turned into the frame. With frame 0, first (0,0)
  // and second (10,5), a cursor at (4,12) is within the x span alone and gives 10; one at (15,3)
  // is within the y span alone and gives 5.
  double frame = 0.0;
  // A type 0 pair with equal x is measured along its own line: (0,0) to (0,8) turns the frame by
  // 90 degrees, which puts the whole length on its x axis.
  if (type == 1 || (type == 0 && second[0] == first[0]))
    frame = std::atan2(second[1] - first[1], second[0] - first[0]);
  else if (type == 2)
    frame = angleDegrees * AcGe::kPi / 180.0;
  ads_point s, c;
  Tvx_RotateVector(first, frame, second, s);
  Tvx_RotateVector(first, frame, cursor, c);
  if (type == 1) return std::fabs(s[0]);
  bool inX = c[0] >= std::min(0.0, s[0]) && c[0] <= std::max(0.0, s[0]);
  bool inY = c[1] >= std::min(0.0, s[1]) && c[1] <= std::max(0.0, s[1]);
  if (inX && !inY) *direction = 1;
  if (inY && !inX) *direction = 0;
  return std::fabs(*direction ? s[0] : s[1]);
}

// m_nPredictDir goes in by address, so the last decided direction carries over from one cursor
// move to the next.
double CFuncDIMLIN::PredictSize(const ads_point cursor) {
  return Dim_RoundAsShown(Dimlin_PredictDistance(m_nType, m_dAngle, m_pt1, m_pt2, cursor, &m_nPredictDir));
}

void CFuncDIMLIN::OnCursorMove(const ads_point cursor) {
  if (!m_bTolOn) return;
  CString upper, lower;
  if (!LookUpFit(PredictSize(cursor), upper, lower) || m_nRunState != 1) return;
  // Leaving state 1 before the cancel goes out stops further cursor moves from cancelling the same
  // wait again.
  m_nRunState = 2;
  ShowDeviations(upper, lower);
  SendCancel();
}

void CFuncDIMLIN::OnText(int item, const TCHAR* text) {
  if (item == 2) {
    OnAngleText(text, m_strAngle, m_dAngle);
    return;
  }
  OnCommonText(item, text);
}

void CFuncDIMLIN::OnTile(int tile) {
  switch (tile) {
    case 1:
    case 2:
    case 3:
      m_nType = tile - 1;
      TvxDlgModeTextById(2, m_nType == 2 ? 1 : 0, 0);
      TvxDlgModeTileById(4, m_nType == 2 ? 1 : 0);
      break;
    case 4:
      if (m_bAngleRequest) return;
      m_bAngleRequest = 1;
      break;
    case 5:
    case 6:
    case 7:
      // The waiting input ends at once, whatever it is; the next pass runs the new mode.
      m_bModeChanged = 1;
      // Tiles 5 to 7 give modes 0 to 2. RestartCheck is skipped because the cancel has already
      // been sent.
      m_nMode = tile - 5;
      SendCancel();
      return;
    case 8:
      m_bUserPos = !m_bUserPos;
      break;
    case 9:
      m_bZeroSup = !m_bZeroSup;
      break;
    case 13:
      m_bTolZeroSup = !m_bTolZeroSup;
      break;
    case 10:
    case 11:
      SwitchFitList(tile - 10);
      break;
    case 12:
      ToggleTolerance();
      break;
    case 14:
      ToggleMark(L"TvxDimLineFai");
      break;
    default:
      return;
  }
  RestartCheck();
}
