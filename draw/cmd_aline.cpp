// TVX_ALINE: lines at a typed angle through a picked point.
#include <cmath>

#include "draw_guide.h"
#include "draw_module.h"
#include "tvx_bind.h"
#include "tvx_numeric.h"

namespace {

constexpr double kPi = 3.14159265358979323846;

// Kept while the module is loaded.
double g_dAngle = 0;
CString g_strAngle = L"0";
int g_nMode = kTvxGuidePerp;

class CFuncAngLine : public CTvxGuideDrag {
 public:
  explicit CFuncAngLine(CDrag** slot) { BeginJob(slot, 0x40B | 9); }

  void Run() {
    *m_ppCurrent = this;
    for (;;) {
      m_guide.mode = g_nMode;
      m_guide.constrained = false;
      CString prompt;
      prompt.Format(L"\n角度を入力<%s>: ", static_cast<const TCHAR*>(g_strAngle));
      ads_real angle = 0;
      // Enter alone returns RTNONE and keeps the last angle and its text; a cancel or another code
      // ends the command.
      int rc = acedGetAngle(nullptr, prompt, &angle);
      if (rc == RTNORM) {
        g_dAngle = Tvx_NormalizeAngle(angle, 6);
        TCHAR text[64] = L"";
        acdbRToS(g_dAngle * 180.0 / kPi, 2, 2, text);
        // The prompt text is in degrees and rounded to two decimals, while g_dAngle keeps the
        // radians that the direction is computed from.
        g_strAngle = text;
      } else if (rc != RTNONE) {
        return;
      }
      m_guide.constrained = Tvx_IsObliqueAngle(g_dAngle);
      // A unit vector: 30 degrees gives about (0.866, 0.5, 0).
      m_guide.dir = AcGeVector3d(std::cos(g_dAngle), std::sin(g_dAngle), 0);
      ads_point through;
      if (acedGetPoint(nullptr, L"\n通る点を指示: ", through) != RTNORM) return;
      m_guide.through.set(through[0], through[1], through[2]);
      AcGePoint3d start, end;
      if (GetGuidePoint(0, L"\r始点を指示: ", nullptr, false, start) != RTNORM) return;
      if (GetGuidePoint(1, L"\r終点を指示: ", &start, true, end) != RTNORM) return;
      if (!AppendLine(start, end, nullptr, nullptr)) return;
      // The mode is kept only once a line has been appended, so a change made in a pass that is
      // cancelled is not carried over.
      g_nMode = m_guide.mode;
    }
  }
};

}  // namespace

void Tvx_CmdALine() {
  Tvx_RunDragCommand<CFuncAngLine>(&g_pTvxGuide);
}
